// NUXExpRounding's members, compiled once into the shared library.
// Header-only callers compile the same definitions inline.
#include "NUXExpRounding.h"

#include "NUXExpInternal/NUXExpRoundingImpl.h"
