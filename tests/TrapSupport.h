// Shared by the tests that unmask floating-point traps: where they can run
// (glibc, not WebAssembly, and not under ThreadSanitizer, which takes the
// signals itself: the program would die of the signal instead), the SIGFPE
// handler that leaves the trapping call, the trap that an operation
// raised, and the scope that installs the handler for a test and gives the
// masks and the previous handler back.
#ifndef NUXEXP_TESTS_TRAP_SUPPORT_H_
#define NUXEXP_TESTS_TRAP_SUPPORT_H_

#include <cfenv>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define NUXEXP_TEST_UNDER_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define NUXEXP_TEST_UNDER_THREAD_SANITIZER 1
#endif
#if defined(__GLIBC__) && !defined(__wasm__) && !defined(NUXEXP_TEST_UNDER_THREAD_SANITIZER)
#define NUXEXP_TEST_TRAPS 1
#endif

#if defined(NUXEXP_TEST_TRAPS)
#include <setjmp.h>
#include <signal.h>

namespace nuxexp_traps {

inline sigjmp_buf trapReturn;
inline volatile sig_atomic_t trapCode = 0;

// Leaves the trapping call for good: its result does not matter. Installed
// with SA_NODEFER, so that SIGFPE is not left blocked and sigsetjmp need
// not save the signal mask (a system call per case).
inline void OnTrap(int, siginfo_t* info, void*) {
  trapCode = info->si_code;
  siglongjmp(trapReturn, 1);
}

inline const char* TrapName(int code) {
  switch (code) {
    case FPE_FLTOVF:
      return "overflow";
    case FPE_FLTUND:
      return "underflow";
    case FPE_FLTDIV:
      return "division by zero";
    case FPE_FLTINV:
      return "invalid";
  }
  return "another SIGFPE";
}

// The SIGFPE's si_code that `operation` raised with `traps` unmasked, or
// 0. Afterwards the traps are masked and the flags clear, whatever
// happened; a jump out of the library leaves its state behind it, which
// the caller puts right.
template <typename Operation>
int TrapOf(int traps, const Operation& operation) {
  std::feclearexcept(FE_ALL_EXCEPT);
  trapCode = 0;
  if (sigsetjmp(trapReturn, 0) == 0) {
    feenableexcept(traps);
    operation();
  }
  fedisableexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  return trapCode;
}

// The handler for one test, and the masks as they were before it, given
// back when it ends, by a failed expectation's return too. Whether this
// processor traps `traps` at all (some that qemu emulates do not:
// feenableexcept fails there).
class TrapScope {
 public:
  explicit TrapScope(int traps) : _MasksBefore(fegetexcept()) {
    struct sigaction action = {};
    action.sa_sigaction = OnTrap;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, &_Previous);
    _Available = feenableexcept(traps) != -1;
    fedisableexcept(FE_ALL_EXCEPT);
  }
  ~TrapScope() {
    fedisableexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    if (_MasksBefore > 0) feenableexcept(_MasksBefore);
    sigaction(SIGFPE, &_Previous, nullptr);
  }
  TrapScope(const TrapScope&) = delete;
  TrapScope& operator=(const TrapScope&) = delete;
  bool Available() const { return _Available; }

 private:
  int _MasksBefore;
  struct sigaction _Previous = {};
  bool _Available = false;
};

}  // namespace nuxexp_traps

#endif  // NUXEXP_TEST_TRAPS

#endif  // NUXEXP_TESTS_TRAP_SUPPORT_H_
