// The "emulator" of a build for a processor feature that the machine
// running the tests may lack (NUXEXP_CPU_FEATURE, a name that
// __builtin_cpu_supports knows, given when this is compiled for the host):
//   run-where-cpu-has PROGRAM [ARGUMENT...]
// Where the processor has the feature, it runs the program. Elsewhere the
// program's instructions would fault, so it stands in for a GoogleTest
// program with one test, PROGRAM.Needs_FEATURE, which it reports as
// skipped, with the reason: listed when asked for the list
// (--gtest_list_tests), and run otherwise.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#ifndef NUXEXP_CPU_FEATURE
#error "compile with -DNUXEXP_CPU_FEATURE=\"the feature\""
#endif

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: run-where-cpu-has PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  __builtin_cpu_init();
  if (__builtin_cpu_supports(NUXEXP_CPU_FEATURE)) {
    execv(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
  }
  const char* slash = std::strrchr(argv[1], '/');
  const char* program = slash != nullptr ? slash + 1 : argv[1];
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
      std::printf("%s.\n  Needs_" NUXEXP_CPU_FEATURE "\n", program);
      return 0;
    }
  }
  std::printf("[  SKIPPED ] %s: this processor has no " NUXEXP_CPU_FEATURE
              ", which the build targets; its tests run only where it has it\n",
              program);
  return 0;
}
