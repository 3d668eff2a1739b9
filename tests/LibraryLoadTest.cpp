// Loading the library runs nothing of its own: the calling thread's control
// state is the same before and after dlopen. Deliberately not linked
// against the library.
#include <dlfcn.h>

#include "RoundingTestSupport.h"

namespace {

TEST(LibraryLoad, ChangesNothingInTheControlStateAndTheMarkerAnswersOne) {
  EXPECT_EQ(ModeInForce(), NUXExpRounding::NearestMode) << "a new process rounds to nearest";
  const ControlState before = ReadControlState();
  void* library = dlopen(NUXEXP_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  EXPECT_EQ(ReadControlState(), before);
  using Marker = int (*)();
  const auto marker =
      reinterpret_cast<Marker>(dlsym(library, "VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic"));
  ASSERT_NE(marker, nullptr) << "the marker must be exported under its plain name";
  EXPECT_EQ(marker(), 1);
  EXPECT_EQ(marker(), 1);
  EXPECT_EQ(ReadControlState(), before);
  EXPECT_EQ(dlclose(library), 0);
  EXPECT_EQ(ReadControlState(), before);
}

}  // namespace
