// NUXExpInterval's rounded members, compiled once into the shared library.
// Header-only callers compile the same definitions inline.
#include "NUXExpInterval.h"

#include "NUXExpInternal/NUXExpIntervalImpl.h"
