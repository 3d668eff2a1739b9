// Compiled alone by the WebAssembly cells, without NUXEXP_SOFT_ROUNDING on
// the command line: the library's headers must pick the mode-free back end
// by themselves there, where fesetround cannot round (Emscripten's answers
// success and changes nothing).
#include "NUXExpInterval.h"

#if !defined(NUXEXP_SOFT_ROUNDING)
#error "the mode-free back end was not picked for WebAssembly"
#endif
