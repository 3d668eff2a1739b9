// Every public header, and a use of each member template and inline
// function they declare, so that all of their code is compiled here under
// the caller's warnings (the CMake project beside it gives them as errors).
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "NUXExpExport.h"
#include "NUXExpFilter.h"
#include "NUXExpInterval.h"
#include "NUXExpIntervalFunctions.h"
#include "NUXExpIntervalStream.h"
#include "NUXExpRounding.h"
#include "NUXExpVersion.h"

namespace {

#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 Int128;
#else
typedef std::int64_t Int128;
#endif

// Each kind of argument that the filter and the constructors take: doubles,
// floats, and integers of one part and of several.
template <typename Integer>
NUXExpSign_t SignOfIntegerFormula(Integer n) {
  const auto formula = [](auto a, auto b, auto c) {
    return Max(Abs(a - b), Min(a, b)) * Square(c) - a * 2.0 + (-c) / b + Sqrt(Square(b));
  };
  return NUXExpFilter::Sign(formula, n, 0.75, 3.5f);
}

template <typename Integer>
NUXExpInterval FromIntegers(Integer n) {
  return Hull(NUXExpInterval(n), NUXExpInterval(n, 0.5)) + NUXExpInterval(-1.5f, n);
}

}  // namespace

int main() {
  NUXExpInterval x(0.1, 0.3);
  {
    NUXExpRounding guard;
    NUXExpRounding copy(guard);
    copy = guard;
    copy.ResetOriginalMode();
    x = -((x + 1.0) * (x - 2.0) / (x + 3.0));
    x += NUXExpInterval(1.0);
    x -= NUXExpInterval(2.0);
    x *= NUXExpInterval(3.0);
    x /= NUXExpInterval(4.0);
    x = Hull(Sqrt(Square(x)), Abs(x));
    x = Min(x, Max(x, FromIntegers(7) + FromIntegers(std::int64_t{1} << 60)));
    x = x + FromIntegers(~std::uint64_t{0}) + FromIntegers(short{-3}) +
        FromIntegers(Int128{1} << 60);
  }
  const int signs = SignOfIntegerFormula(2) + SignOfIntegerFormula(-(std::int64_t{1} << 62) - 1) +
                    SignOfIntegerFormula(std::uint64_t{5}) + SignOfIntegerFormula(char{1}) +
                    SignOfIntegerFormula(-(Int128{1} << 62) * 3);
  std::ostringstream text;
  text << x << ' ' << x.Estimate() << ' ' << x.Sign() << ' ' << x.IsPositive() << x.IsNegative()
       << x.IsZero();
  NUXExpRounding::SetNearestMode();
  NUXExpRounding::CheckRoundingForRational();
  std::printf("strict: %s %d (version %d.%d.%d)\n", text.str().c_str(), signs, NUXEXP_VERSION_MAJOR,
              NUXEXP_VERSION_MINOR, NUXEXP_VERSION_PATCH);
  return 0;
}
