// The module marker, compiled once into the shared library.
#include "NUXExpInternal/NUXExpModuleMarkerImpl.h"
