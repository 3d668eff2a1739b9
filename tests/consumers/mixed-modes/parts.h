// What the two parts of the program share: plain doubles, and across the
// modes one declaration that names an interval.
#ifndef MIXED_MODES_PARTS_H_
#define MIXED_MODES_PARTS_H_

#include "../orientation.h"

OrientationResult OrientationInCompiledPart();

#if defined(MIXED_MODES_CROSSING)
// Defined in the compiled part for its NUXExpInterval; the header-only part
// calls it with its own, a different class of the same written name.
double WidthOf(const NUXExpInterval& interval);
#endif

#endif  // MIXED_MODES_PARTS_H_
