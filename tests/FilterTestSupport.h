// Shared by the filter's tests: the entry states that a caller may be in
// (each rounding mode, with and without flushed subnormals, and in the
// mode-free back end each hardware mode beside the library's), the whole
// control state read without the library, the inputs that a filter meets
// badly, and, where GMP exists for the target, the exact sign over the
// reals.
#ifndef NUXEXP_TESTS_FILTER_TEST_SUPPORT_H_
#define NUXEXP_TESTS_FILTER_TEST_SUPPORT_H_

#include <algorithm>
#include <array>
#include <cfenv>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "DifferentialSupport.h"
#include "NUXExpExact.h"
#include "NUXExpFilter.h"

#if defined(NUXEXP_FILTER_EXACT_ORACLE)
#include <gmpxx.h>
#endif

namespace nuxexp_filter {

using nuxexp_differential::Random;

// ---- Entry states -------------------------------------------------------

// The flush bits a caller may have set (RoundingTestSupport.h): on x86 FTZ
// and DAZ alone and together, on aarch64 FZ. Elsewhere there is nothing to
// set.
#if defined(__x86_64__) || defined(__i386__)
inline constexpr std::uint64_t kFlushSettings[] = {0, kFlushToZero, kDenormalsAreZero,
                                                   kAllFlushBits};
#elif defined(__aarch64__)
inline constexpr std::uint64_t kFlushSettings[] = {0, kAllFlushBits};
#else
inline constexpr std::uint64_t kFlushSettings[] = {0};
#endif

// The hardware's rounding modes that a caller may be in beside the
// library's. In the mode-free back end the library's mode is a field of its
// own (SetModeDirectly), and the hardware's is whatever the caller's plain
// arithmetic rounds in: the first pass rounds in it, and the second's exact
// errors must hold in it too, so every pair is a state. Elsewhere the two
// are one mode, set together.
#if defined(NUXEXP_SOFT_ROUNDING)
inline constexpr Mode kHardwareModes[] = {
    NUXExpRounding::NearestMode, NUXExpRounding::TowardZeroMode, NUXExpRounding::MinusInfinityMode,
    NUXExpRounding::PlusInfinityMode};
#else
inline constexpr Mode kHardwareModes[] = {NUXExpRounding::NearestMode};  // the library's own
#endif

struct EntryState {
  Mode mode;
  std::uint64_t flush;
  // Apart from `mode` in the mode-free back end only.
  Mode hardware = NUXExpRounding::NearestMode;
};

// Every mode with every flush setting (and every hardware mode, where that
// is a mode of its own).
inline std::vector<EntryState> AllEntryStates() {
  std::vector<EntryState> states;
  for (Mode mode : kAllModes) {
    for (Mode hardware : kHardwareModes) {
      for (std::uint64_t flush : kFlushSettings) {
#if defined(NUXEXP_SOFT_ROUNDING)
        states.push_back({mode, flush, hardware});
#else
        static_cast<void>(hardware);
        states.push_back({mode, flush, mode});
#endif
      }
    }
  }
  return states;
}

// Those with nothing flushed.
inline std::vector<EntryState> UnflushedEntryStates() {
  std::vector<EntryState> states = AllEntryStates();
  states.erase(std::remove_if(states.begin(), states.end(),
                              [](const EntryState& state) { return state.flush != 0; }),
               states.end());
  return states;
}

// "PlusInfinityMode, DAZ"; in the mode-free back end with the hardware's
// mode between.
inline std::string StateName(const EntryState& state) {
  std::string name = ModeName(state.mode);
#if defined(NUXEXP_SOFT_ROUNDING)
  name += std::string(", hardware ") + ModeName(state.hardware);
#endif
  return name + ", " + FlushName(state.flush);
}

// The caller's whole state as the tests see it without the library: the
// library's view (ReadControlState: MXCSR and the x87 word, the direction,
// or the mode-free back end's field), the hardware's control register, and
// the hardware's direction.
struct CallerState {
  ControlState library;
  std::uint64_t hardware = 0;
  int direction = 0;
  bool operator==(const CallerState& other) const {
    return library == other.library && hardware == other.hardware && direction == other.direction;
  }
};

inline CallerState ReadCallerState() {
  CallerState state;
  state.library = ReadControlState();
  state.hardware = HardwareControl();
#if !defined(__wasm__)
  state.direction = std::fegetround();
#endif
  return state;
}

inline void Enter(const EntryState& state) {
  SetModeDirectly(state.mode);
#if defined(NUXEXP_SOFT_ROUNDING)
  SetPlainArithmeticMode(state.hardware);
#endif
  SetFlushBits(state.flush);
}

// Back to round-to-nearest with nothing flushed, the hardware's too, where
// the generators, the operator form's reference and the oracle run.
inline void Leave() {
  SetFlushBits(0);
  SetPlainArithmeticMode(NUXExpRounding::NearestMode);
  SetModeDirectly(NUXExpRounding::NearestMode);
}

// ---- Results ------------------------------------------------------------

inline const char* SignName(int sign) {
  switch (sign) {
    case NUXExpNegative:
      return "Negative";
    case NUXExpZero:
      return "Zero";
    case NUXExpPositive:
      return "Positive";
    case NUXExpUndetermined:
      return "Undetermined";
  }
  return "?";
}

inline bool IsCertain(int sign) { return sign != NUXExpUndetermined; }

// The arguments of a case are an array of one type: doubles, floats or
// integers, each passed as it is, to NUXExpFilter::Sign or to the exact
// stage behind it, NUXExpExact::Sign.
template <typename Stage, typename Argument, std::size_t count, typename Formula>
NUXExpSign_t SignOfStage(const Formula& formula, const std::array<Argument, count>& arguments) {
  return std::apply([&](const auto&... a) { return Stage::Sign(formula, a...); }, arguments);
}

template <typename Argument, std::size_t count, typename Formula>
NUXExpSign_t FilterSign(const Formula& formula, const std::array<Argument, count>& arguments) {
  return SignOfStage<NUXExpFilter>(formula, arguments);
}

template <typename Argument, std::size_t count, typename Formula>
NUXExpSign_t ExactStageSign(const Formula& formula, const std::array<Argument, count>& arguments) {
  return SignOfStage<NUXExpExact>(formula, arguments);
}

// Whether the arguments lie well inside the exact stage's range for the
// formulas here (degree 5 at most, a few terms): every nonzero one of
// magnitude in [2^-120, 2^120), so that its lowest set bit is at 2^-172 or
// above. There NUXExpExact::Sign must give the exact sign, never
// Undetermined.
template <typename Argument, std::size_t count>
bool WellInsideExactRange(const std::array<Argument, count>& arguments) {
  return std::all_of(arguments.begin(), arguments.end(), [](Argument x) {
    if constexpr (std::is_floating_point_v<Argument>) {
      const double magnitude = std::fabs(static_cast<double>(x));
      return magnitude == 0 || (magnitude >= 0x1p-120 && magnitude < 0x1p120);
    } else {
      return true;  // integers of 128 bits at most
    }
  });
}

// The operator form: the formula on NUXExpInterval under a guard, in the
// mode and flush state in force (the tests call it in round-to-nearest with
// nothing flushed, the hardware's mode too). A float converts to double
// exactly there, and an integer is enclosed by NUXExpInterval's own
// constructor.
template <typename Formula, typename Argument, std::size_t count, std::size_t... indices>
NUXExpSign_t OperatorFormSignOf(const Formula& formula, const std::array<Argument, count>& a,
                                std::index_sequence<indices...>) {
  NUXExpRounding guard;
  return formula(NUXExpInterval(a[indices])...).Sign();
}

template <typename Argument, std::size_t count, typename Formula>
NUXExpSign_t OperatorFormSign(const Formula& formula,
                              const std::array<Argument, count>& arguments) {
  return OperatorFormSignOf(formula, arguments, std::make_index_sequence<count>());
}

template <typename Argument, std::size_t count>
bool AllFinite(const std::array<Argument, count>& arguments) {
  if constexpr (std::is_floating_point_v<Argument>) {
    return std::all_of(arguments.begin(), arguments.end(),
                       [](Argument x) { return std::isfinite(x); });
  } else {
    return true;
  }
}

// In decimal, digit by digit (C++ division truncates, so the most negative
// value works too); a 128-bit one in hexadecimal, by shifts: its division
// is a call to the compiler's runtime, whose unsigned modulo WebAssembly's
// cannot link (it needs a stack protector that wasi-libc does not define).
template <typename Integer>
std::string Decimal(Integer value) {
  std::string text;
#if defined(__SIZEOF_INT128__)
  if constexpr (std::numeric_limits<Integer>::digits > 64) {
    bool negative = false;
    if constexpr (std::numeric_limits<Integer>::is_signed) negative = value < 0;
    __extension__ typedef unsigned __int128 Magnitude;
    auto magnitude = static_cast<Magnitude>(value);
    if (negative) magnitude = ~magnitude + 1;
    do {
      text.insert(text.begin(), "0123456789abcdef"[static_cast<int>(magnitude & 15)]);
      magnitude >>= 4;
    } while (magnitude != 0);
    return (negative ? "-0x" : "0x") + text;
  } else
#endif
  {
    Integer rest = value;
    do {
      const int digit = static_cast<int>(rest % 10);
      text.insert(text.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
      rest /= 10;
    } while (rest != 0);
    if constexpr (std::numeric_limits<Integer>::is_signed) {
      if (value < 0) text.insert(text.begin(), '-');
    }
    return text;
  }
}

// Doubles in hexadecimal, floats the same with an f, integers in decimal.
template <typename Argument, std::size_t count>
std::string Describe(const std::array<Argument, count>& arguments) {
  std::string text = "(";
  for (std::size_t i = 0; i < count; ++i) {
    text += i == 0 ? "" : ", ";
    if constexpr (std::is_floating_point_v<Argument>) {
      char number[40];
      std::snprintf(number, sizeof number, "%a%s", static_cast<double>(arguments[i]),
                    std::is_same_v<Argument, float> ? "f" : "");
      text += number;
    } else {
      text += Decimal(arguments[i]);
    }
  }
  return text + ")";
}

// A number that the formulas can be called with, each operation the plain
// double operation in the mode in force: what the formula's own values
// raise, as a caller's plain double formula would (a double in the formula
// converts implicitly, as to NUXExpInterval).
struct PlainDouble {
  PlainDouble(double x) : value(x) {}
  double value;
};
inline PlainDouble operator+(PlainDouble a, PlainDouble b) { return a.value + b.value; }
inline PlainDouble operator-(PlainDouble a, PlainDouble b) { return a.value - b.value; }
// Each product stored before it is used: a compiler that contracts a * b + c
// into one fused operation (GCC does where the target has one, as RISC-V
// and aarch64 do) would round the product away, and with it the underflow
// of a tiny product that the formula computes.
inline PlainDouble operator*(PlainDouble a, PlainDouble b) {
  volatile double product = a.value * b.value;
  return product;
}
inline PlainDouble operator/(PlainDouble a, PlainDouble b) { return a.value / b.value; }
inline PlainDouble operator-(PlainDouble a) { return -a.value; }
inline PlainDouble Square(PlainDouble a) { return a.value * a.value; }
inline PlainDouble Sqrt(PlainDouble a) { return std::sqrt(a.value); }
inline PlainDouble Abs(PlainDouble a) { return std::fabs(a.value); }
inline PlainDouble Min(PlainDouble a, PlainDouble b) { return std::fmin(a.value, b.value); }
inline PlainDouble Max(PlainDouble a, PlainDouble b) { return std::fmax(a.value, b.value); }

template <typename Formula, std::size_t count, std::size_t... indices>
double PlainValueOf(const Formula& formula, const std::array<double, count>& a,
                    std::index_sequence<indices...>) {
  return formula(PlainDouble(a[indices])...).value;
}

template <std::size_t count, typename Formula>
double PlainValue(const Formula& formula, const std::array<double, count>& arguments) {
  return PlainValueOf(formula, arguments, std::make_index_sequence<count>());
}

// ---- The exact oracle ---------------------------------------------------

#if defined(NUXEXP_FILTER_EXACT_ORACLE)
// A rational that the formulas can be called with: every operation exact,
// doubles converted implicitly on either side. (Not mpq_class itself: its
// expression templates would outlive the lambdas' by-value parameters.)
class Exact {
 public:
  Exact(double x) : _Value(x) {}
  explicit Exact(mpq_class value) : _Value(std::move(value)) {}
  const mpq_class& Value() const { return _Value; }
  int Sign() const { return sgn(_Value); }

  friend Exact operator+(const Exact& a, const Exact& b) {
    return Exact(mpq_class(a._Value + b._Value));
  }
  friend Exact operator-(const Exact& a, const Exact& b) {
    return Exact(mpq_class(a._Value - b._Value));
  }
  friend Exact operator*(const Exact& a, const Exact& b) {
    return Exact(mpq_class(a._Value * b._Value));
  }
  friend Exact operator/(const Exact& a, const Exact& b) {
    return Exact(mpq_class(a._Value / b._Value));
  }
  friend Exact operator-(const Exact& a) { return Exact(mpq_class(-a._Value)); }
  friend Exact Square(const Exact& a) { return a * a; }
  friend Exact Abs(const Exact& a) { return Exact(mpq_class(abs(a._Value))); }
  friend Exact Min(const Exact& a, const Exact& b) { return a._Value < b._Value ? a : b; }
  friend Exact Max(const Exact& a, const Exact& b) { return a._Value > b._Value ? a : b; }

 private:
  mpq_class _Value;
};

// An integer of any width, exactly: its base-2^16 digits, which carry its
// sign (C++ division truncates), so that the most negative value works too.
template <typename Integer>
Exact ExactInteger(Integer value) {
  mpz_class sum = 0, scale = 1;
  for (Integer rest = value; rest != 0; rest /= 65536) {
    sum += scale * static_cast<long>(rest % 65536);
    scale *= 65536;
  }
  return Exact(mpq_class(sum));
}

// An argument of any type, exactly: a float converts to double exactly.
template <typename Argument>
Exact ExactArgument(Argument argument) {
  if constexpr (std::is_floating_point_v<Argument>) {
    return Exact(static_cast<double>(argument));
  } else {
    return ExactInteger(argument);
  }
}

template <typename Formula, typename Argument, std::size_t count, std::size_t... indices>
int ExactSignOf(const Formula& formula, const std::array<Argument, count>& a,
                std::index_sequence<indices...>) {
  return formula(ExactArgument(a[indices])...).Sign();
}

// The sign over the reals of the formula at finite arguments.
template <typename Argument, std::size_t count, typename Formula>
int ExactSign(const Formula& formula, const std::array<Argument, count>& arguments) {
  return ExactSignOf(formula, arguments, std::make_index_sequence<count>());
}
#endif

// ---- Inputs that a filter meets badly -----------------------------------

// The points a formula is given: three or four in the plane, four or five
// in space, as their coordinates one after another.
enum class Kind { kPlane3, kPlane4, kSpace4, kSpace5 };

inline int DimensionOf(Kind kind) { return kind == Kind::kPlane3 || kind == Kind::kPlane4 ? 2 : 3; }
inline int PointsOf(Kind kind) { return kind == Kind::kPlane3 ? 3 : kind == Kind::kSpace5 ? 5 : 4; }

inline double Uniform(Random& random) {  // in [-1, 1)
  return static_cast<double>(random.Next() >> 11) * 0x1p-52 - 1.0;
}
inline double Unit(Random& random) {  // in [0, 1)
  return static_cast<double>(random.Next() >> 11) * 0x1p-53;
}

using Coordinates = std::vector<double>;

inline Coordinates RandomPoints(Kind kind, Random& random) {
  Coordinates c(static_cast<std::size_t>(DimensionOf(kind) * PointsOf(kind)));
  for (double& x : c) x = Uniform(random);
  return c;
}

// Points on one line, circle, plane or sphere, computed in doubles: the
// exact value is tiny, of either sign or zero, and rounding decides what the
// computed one is.
inline Coordinates RoundedDegenerate(Kind kind, Random& random) {
  constexpr double kPi = 3.14159265358979323846;
  Coordinates c;
  switch (kind) {
    case Kind::kPlane3: {  // collinear: c = a + t (b - a)
      const double ax = Uniform(random), ay = Uniform(random);
      const double bx = Uniform(random), by = Uniform(random);
      const double t = 1.5 * Uniform(random) + 0.5;
      c = {ax, ay, bx, by, ax + t * (bx - ax), ay + t * (by - ay)};
      break;
    }
    case Kind::kPlane4: {  // cocircular
      const double cx = Uniform(random), cy = Uniform(random), r = 0.1 + Unit(random);
      for (int i = 0; i < 4; ++i) {
        const double angle = 2 * kPi * Unit(random);
        c.push_back(cx + r * std::cos(angle));
        c.push_back(cy + r * std::sin(angle));
      }
      break;
    }
    case Kind::kSpace4: {  // coplanar: d = a + s (b - a) + t (c - a)
      c = RandomPoints(Kind::kSpace4, random);
      const double s = Uniform(random), t = Uniform(random);
      for (int k = 0; k < 3; ++k) c[9 + k] = c[k] + s * (c[3 + k] - c[k]) + t * (c[6 + k] - c[k]);
      break;
    }
    case Kind::kSpace5: {  // cospherical
      const double cx = Uniform(random), cy = Uniform(random), cz = Uniform(random);
      const double r = 0.1 + Unit(random);
      for (int i = 0; i < 5; ++i) {
        const double z = Uniform(random), angle = 2 * kPi * Unit(random);
        const double ring = std::sqrt(1 - z * z);
        c.push_back(cx + r * ring * std::cos(angle));
        c.push_back(cy + r * ring * std::sin(angle));
        c.push_back(cz + r * z);
      }
      break;
    }
  }
  return c;
}

// A few ulps on one coordinate.
inline void Nudge(Coordinates& c, Random& random) {
  double& x = c[random.Below(c.size())];
  const double toward = random.Coin() ? DBL_MAX : -DBL_MAX;
  for (int i = 1 + static_cast<int>(random.Below(4)); i > 0; --i) x = std::nextafter(x, toward);
}

// Exactly degenerate points on an integer grid about the origin, each
// coordinate below 2^12 in magnitude: collinear along an integer direction,
// on a circle of radius 5k through the lattice points (3, 4) and the like,
// coplanar in an integer plane, on a sphere of radius 3k through (1, 2, 2)
// and the like. Translated or scaled by integers they stay degenerate.
inline std::vector<std::int64_t> SmallGrid(Kind kind, Random& random) {
  const auto small = [&](int bound) {
    return static_cast<std::int64_t>(random.Below(2 * bound + 1)) - bound;
  };
  std::vector<std::int64_t> c;
  switch (kind) {
    case Kind::kPlane3: {
      const std::int64_t p = small(16), q = small(16);
      c = {0, 0};
      for (int i = 0; i < 2; ++i) {
        const std::int64_t t = small(64);
        c.push_back(t * p);
        c.push_back(t * q);
      }
      break;
    }
    case Kind::kPlane4: {
      std::vector<std::pair<int, int>> lattice;
      for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
          lattice.push_back({3 * sx, 4 * sy});
          lattice.push_back({4 * sx, 3 * sy});
        }
        lattice.push_back({5 * sx, 0});
        lattice.push_back({0, 5 * sx});
      }
      const std::int64_t k = 1 + static_cast<std::int64_t>(random.Below(64));
      for (int i = 0; i < 4; ++i) {
        std::swap(lattice[i], lattice[i + random.Below(lattice.size() - i)]);
        c.push_back(k * lattice[i].first);
        c.push_back(k * lattice[i].second);
      }
      break;
    }
    case Kind::kSpace4: {
      std::int64_t u[3], v[3];
      for (int k = 0; k < 3; ++k) u[k] = small(16), v[k] = small(16);
      c = {0, 0, 0};
      for (int i = 0; i < 3; ++i) {
        const std::int64_t s = small(8), t = small(8);
        for (int k = 0; k < 3; ++k) c.push_back(s * u[k] + t * v[k]);
      }
      break;
    }
    case Kind::kSpace5: {
      std::vector<std::array<int, 3>> lattice;
      for (int axis = 0; axis < 3; ++axis) {
        for (int s : {-3, 3}) {
          std::array<int, 3> p{0, 0, 0};
          p[axis] = s;
          lattice.push_back(p);
        }
        for (int s1 : {-2, 2}) {
          for (int s2 : {-2, 2}) {
            for (int s0 : {-1, 1}) {
              std::array<int, 3> p{};
              p[axis] = s0;
              p[(axis + 1) % 3] = s1;
              p[(axis + 2) % 3] = s2;
              lattice.push_back(p);
            }
          }
        }
      }
      const std::int64_t k = 1 + static_cast<std::int64_t>(random.Below(64));
      for (int i = 0; i < 5; ++i) {
        std::swap(lattice[i], lattice[i + random.Below(lattice.size() - i)]);
        for (int a = 0; a < 3; ++a) c.push_back(k * lattice[i][a]);
      }
      break;
    }
  }
  return c;
}

inline Coordinates IntegerGrid(Kind kind, Random& random, double offset) {
  const std::vector<std::int64_t> grid = SmallGrid(kind, random);
  const int dimension = DimensionOf(kind);
  std::vector<double> shift(static_cast<std::size_t>(dimension));
  for (double& s : shift) s = offset + static_cast<double>(random.Below(2049)) - 1024;
  Coordinates c;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    c.push_back(static_cast<double>(grid[i]) + shift[i % static_cast<std::size_t>(dimension)]);
  }
  return c;
}

inline Coordinates Scaled(Coordinates c, int exponent) {
  for (double& x : c) x = std::ldexp(x, exponent);
  return c;
}

// A box far from the origin, where a mesh or a scan placed in the world
// has its points: on each axis about an offset of either sign, of magnitude
// 2^exponent to 1.5 times that, the exponent from 5 to 50, and as wide as a
// power of two from 1 down to four ulps of the offset. The coordinates are
// large beside their differences, which are exact (no two coordinates of
// an axis are a factor of two apart): a bound that follows the
// coordinates' magnitudes leaves nearly every input here to the second
// pass, and one that follows the differences' must still cover the
// products' and sums' rounding, on inputs as degenerate as the box allows.
struct Box {
  int exponent;  // of the offsets
  std::array<double, 3> offsets;
  double width;
};

inline Box RandomBox(Random& random) {
  Box box;
  box.exponent = 5 + static_cast<int>(random.Below(46));
  for (double& offset : box.offsets) {
    const double magnitude =
        std::ldexp(1.0 + static_cast<double>(random.Below(512)) * 0x1p-10, box.exponent);
    offset = random.Coin() ? -magnitude : magnitude;
  }
  // 2^0 down to 2^(exponent - 50), four ulps of the offset.
  box.width = std::ldexp(1.0, -static_cast<int>(random.Below(51 - box.exponent)));
  return box;
}

// Points about the origin, of coordinates near [-1, 1), moved into the box:
// scaled by half its width (exactly) and each rounded to a double there.
inline Coordinates Translated(Coordinates c, Kind kind, const Box& box) {
  const std::size_t dimension = static_cast<std::size_t>(DimensionOf(kind));
  for (std::size_t i = 0; i < c.size(); ++i) {
    c[i] = box.offsets[i % dimension] + 0.5 * box.width * c[i];
  }
  return c;
}

// The small grid's exact degeneracy in the box, every coordinate exact: the
// grid scaled by a power of two, the box's width over 2^11 but no finer than
// an ulp of the offset, and moved there. Every coordinate is a multiple of
// that ulp and below 2^(exponent + 1) in magnitude, and so a double; the
// differences are the grid's, scaled, and what the formulas make of them is
// as exact as on the grid.
inline Coordinates TranslatedGrid(Kind kind, const Box& box, Random& random) {
  const std::vector<std::int64_t> grid = SmallGrid(kind, random);
  const double step = std::max(std::ldexp(box.width, -11), std::ldexp(1.0, box.exponent - 52));
  const std::size_t dimension = static_cast<std::size_t>(DimensionOf(kind));
  Coordinates c(grid.size());
  for (std::size_t i = 0; i < grid.size(); ++i) {
    c[i] = box.offsets[i % dimension] + static_cast<double>(grid[i]) * step;
  }
  return c;
}

// x and y with p x + q y = gcd(p, q), by Euclid's algorithm: every value
// stays below |p| + |q| in magnitude.
inline std::int64_t Bezout(std::int64_t p, std::int64_t q, std::int64_t& x, std::int64_t& y) {
  std::int64_t r0 = p, r1 = q, x0 = 1, x1 = 0, y0 = 0, y1 = 1;
  while (r1 != 0) {
    const std::int64_t quotient = r0 / r1;
    r0 = std::exchange(r1, r0 - quotient * r1);
    x0 = std::exchange(x1, x0 - quotient * x1);
    y0 = std::exchange(y1, y0 - quotient * y1);
  }
  x = x0;
  y = y0;
  return r0;
}

// Points in the box nearly degenerate below the spacing of its doubles,
// which rounding to them never makes (that moves a point by an ulp, and a
// determinant by an ulp times the box's width to a power). Every point is
// a small integer combination of the rows of an integer matrix of long
// rows and determinant 1, in ulps of the offset: in the plane the rows are
// (p, q) and Euclid's (-y, x), in space those with a third row (r, s, 1),
// its columns then sheared. So every 2 x 2 (3 x 3) minor of the points'
// differences is a small integer in ulps squared (cubed), and each
// predicate cancels to a few of them, or to the lifts times a few, while
// its terms are near the box's width to the predicate's degree: far below
// the products' rounding errors, where only a sound bound keeps the first
// pass from the computed sign.
inline Coordinates SkewLattice(Kind kind, const Box& box, Random& random) {
  // Entries below 2^bits, so that the combinations stay in the box.
  const int bits = std::max(1, std::ilogb(box.width) - (box.exponent - 52) - 7);
  const auto entry = [&] {
    const std::int64_t magnitude =
        1 + static_cast<std::int64_t>(random.Below((std::uint64_t{1} << bits) - 1));
    return random.Coin() ? -magnitude : magnitude;
  };
  std::int64_t p, q, x, y, divisor;
  do {
    p = entry();
    q = entry();
    divisor = Bezout(p, q, x, y);
  } while (divisor != 1 && divisor != -1);
  x *= divisor;  // p x + q y = 1
  y *= divisor;
  const std::size_t dimension = static_cast<std::size_t>(DimensionOf(kind));
  std::int64_t rows[3][3] = {{p, q, 0}, {-y, x, 0}, {0, 0, 1}};  // of determinant 1
  if (dimension == 3) {
    rows[2][0] = entry();
    rows[2][1] = entry();
    const auto small = [&](int bound) {
      return static_cast<std::int64_t>(random.Below(2 * bound + 1)) - bound;
    };
    const std::int64_t a = small(3), b = small(3), c = small(1);
    for (auto& row : rows) {
      row[2] += a * row[0] + b * row[1];
      row[0] += c * row[2];
    }
  }
  const double ulp = std::ldexp(1.0, box.exponent - 52);
  Coordinates coordinates;
  for (int point = 0; point < PointsOf(kind); ++point) {
    std::int64_t sum[3] = {0, 0, 0};
    for (std::size_t row = 0; row < dimension; ++row) {
      const std::int64_t factor = static_cast<std::int64_t>(random.Below(5)) - 2;
      for (std::size_t k = 0; k < dimension; ++k) sum[k] += factor * rows[row][k];
    }
    for (std::size_t k = 0; k < dimension; ++k) {
      coordinates.push_back(box.offsets[k] + static_cast<double>(sum[k]) * ulp);
    }
  }
  return coordinates;
}

// The generators: each aims at one way of being hard for a filter.
enum class Generator {
  kRandom,             // easy: the first pass decides nearly all
  kRoundedDegenerate,  // degenerate but for rounding
  kNudged,             // the same, a few ulps off
  kIntegerGrid,        // exactly degenerate: the first pass must fail, the second gives Zero
  kLargeOffset,        // 1e15 plus points within a few units, degenerate but for rounding
  kLargeOffsetGrid,    // exactly degenerate at 1e15
  kTiny,               // scaled down to 2^-1074 (subnormal and underflowing products)
  kHuge,               // scaled up towards overflow
  kMixedMagnitudes,    // each coordinate of its own scale, 2^-1000 to 2^1000
  kSignedZeros,        // +0, -0 and small exact values
  kNonFinite,          // +-inf, NaN and the extremes among the coordinates
  // In a box far from the origin (Box):
  kTranslated,             // random points
  kTranslatedDegenerate,   // degenerate but for rounding to the box's doubles
  kTranslatedNudged,       // the same, a few ulps off
  kTranslatedGrid,         // exactly degenerate there: the second pass gives Zero
  kTranslatedSkewLattice,  // nearly degenerate there below the spacing of its doubles
};

inline constexpr Generator kGenerators[] = {Generator::kRandom,
                                            Generator::kRoundedDegenerate,
                                            Generator::kNudged,
                                            Generator::kIntegerGrid,
                                            Generator::kLargeOffset,
                                            Generator::kLargeOffsetGrid,
                                            Generator::kTiny,
                                            Generator::kHuge,
                                            Generator::kMixedMagnitudes,
                                            Generator::kSignedZeros,
                                            Generator::kNonFinite,
                                            Generator::kTranslated,
                                            Generator::kTranslatedDegenerate,
                                            Generator::kTranslatedNudged,
                                            Generator::kTranslatedGrid,
                                            Generator::kTranslatedSkewLattice};

inline const char* GeneratorName(Generator generator) {
  switch (generator) {
    case Generator::kRandom:
      return "Random";
    case Generator::kRoundedDegenerate:
      return "RoundedDegenerate";
    case Generator::kNudged:
      return "Nudged";
    case Generator::kIntegerGrid:
      return "IntegerGrid";
    case Generator::kLargeOffset:
      return "LargeOffset";
    case Generator::kLargeOffsetGrid:
      return "LargeOffsetGrid";
    case Generator::kTiny:
      return "Tiny";
    case Generator::kHuge:
      return "Huge";
    case Generator::kMixedMagnitudes:
      return "MixedMagnitudes";
    case Generator::kSignedZeros:
      return "SignedZeros";
    case Generator::kNonFinite:
      return "NonFinite";
    case Generator::kTranslated:
      return "Translated";
    case Generator::kTranslatedDegenerate:
      return "TranslatedDegenerate";
    case Generator::kTranslatedNudged:
      return "TranslatedNudged";
    case Generator::kTranslatedGrid:
      return "TranslatedGrid";
    case Generator::kTranslatedSkewLattice:
      return "TranslatedSkewLattice";
  }
  return "?";
}

// In a box far from the origin (Box).
inline bool InTranslatedBox(Generator generator) {
  switch (generator) {
    case Generator::kTranslated:
    case Generator::kTranslatedDegenerate:
    case Generator::kTranslatedNudged:
    case Generator::kTranslatedGrid:
    case Generator::kTranslatedSkewLattice:
      return true;
    default:
      return false;
  }
}

// Exactly degenerate on a lattice that doubles hold, with every difference
// and product that the predicates make of it: there the operator form is
// exact, and a formula that vanishes on degenerate points is Zero.
inline bool OnExactLattice(Generator generator) {
  return generator == Generator::kIntegerGrid || generator == Generator::kTranslatedGrid;
}

// Degenerate or not, by a coin.
inline Coordinates EitherPoints(Kind kind, Random& random) {
  return random.Coin() ? RoundedDegenerate(kind, random) : RandomPoints(kind, random);
}

inline Coordinates Generate(Kind kind, Generator generator, Random& random) {
  switch (generator) {
    case Generator::kRandom:
      return RandomPoints(kind, random);
    case Generator::kRoundedDegenerate:
      return RoundedDegenerate(kind, random);
    case Generator::kNudged: {
      Coordinates c = RoundedDegenerate(kind, random);
      Nudge(c, random);
      return c;
    }
    case Generator::kIntegerGrid:
      return IntegerGrid(kind, random, 0.0);
    case Generator::kLargeOffset: {
      Coordinates c = Scaled(EitherPoints(kind, random), 3);
      if (random.Coin()) Nudge(c, random);
      for (double& x : c) x += 1e15;
      return c;
    }
    case Generator::kLargeOffsetGrid:
      return IntegerGrid(kind, random, 1e15);
    case Generator::kTiny: {
      Coordinates c = random.Coin() ? EitherPoints(kind, random) : IntegerGrid(kind, random, 0.0);
      return Scaled(std::move(c), -1074 + static_cast<int>(random.Below(700)));
    }
    case Generator::kHuge:
      return Scaled(EitherPoints(kind, random), 300 + static_cast<int>(random.Below(722)));
    case Generator::kMixedMagnitudes: {
      Coordinates c = EitherPoints(kind, random);
      for (double& x : c) {
        if (random.Coin()) x = std::ldexp(x, static_cast<int>(random.Below(2001)) - 1000);
      }
      return c;
    }
    case Generator::kSignedZeros: {
      constexpr double kValues[] = {0.0, -0.0, 0.0, -0.0, 1.0, -1.0, 0.5, 2.0};
      Coordinates c(static_cast<std::size_t>(DimensionOf(kind) * PointsOf(kind)));
      for (double& x : c) x = kValues[random.Below(8)];
      return c;
    }
    case Generator::kNonFinite: {
      const double inf = std::numeric_limits<double>::infinity();
      const double kValues[] = {inf,     -inf,     std::numeric_limits<double>::quiet_NaN(),
                                DBL_MAX, -DBL_MAX, 0x1p-1074,
                                -0.0,    inf};
      Coordinates c = EitherPoints(kind, random);
      for (int i = 1 + static_cast<int>(random.Below(2)); i > 0; --i) {
        c[random.Below(c.size())] = kValues[random.Below(8)];
      }
      return c;
    }
    case Generator::kTranslated:
    case Generator::kTranslatedDegenerate:
    case Generator::kTranslatedNudged: {
      // The box first, in its own statement: the order in which a call's
      // arguments draw from the generator is the compiler's.
      const Box box = RandomBox(random);
      Coordinates c =
          Translated(generator == Generator::kTranslated ? RandomPoints(kind, random)
                                                         : RoundedDegenerate(kind, random),
                     kind, box);
      if (generator == Generator::kTranslatedNudged) Nudge(c, random);
      return c;
    }
    case Generator::kTranslatedGrid:
      return TranslatedGrid(kind, RandomBox(random), random);
    case Generator::kTranslatedSkewLattice: {
      // The widest box, where the rows are longest and the cancellation
      // deepest.
      Box box = RandomBox(random);
      box.width = 1.0;
      return SkewLattice(kind, box, random);
    }
  }
  return {};
}

// The generators' inputs for float arguments, each a float held in a
// double. Where a generator aims at the ends of the doubles' range it aims
// at the floats' instead: tiny ones scaled down to the floats' subnormals
// (below 2^-126, which a conversion to double under denormals-are-zero
// reads as zero), huge ones up towards the floats' overflow, mixed ones
// each of its own scale from 2^-150 to 2^100, so that a subnormal float
// sits beside normal ones; a subnormal double among the non-finite ones is
// the least subnormal float. The others are rounded to floats as they are:
// exactly degenerate where their grid's values are floats.
inline Coordinates GenerateFloats(Kind kind, Generator generator, Random& random) {
  Coordinates c;
  switch (generator) {
    case Generator::kTiny: {
      c = random.Coin() ? EitherPoints(kind, random) : IntegerGrid(kind, random, 0.0);
      c = Scaled(std::move(c), -150 + static_cast<int>(random.Below(50)));
      break;
    }
    case Generator::kHuge:
      c = Scaled(EitherPoints(kind, random), 100 + static_cast<int>(random.Below(28)));
      break;
    case Generator::kMixedMagnitudes:
      c = EitherPoints(kind, random);
      for (double& x : c) {
        if (random.Coin()) x = std::ldexp(x, static_cast<int>(random.Below(251)) - 150);
      }
      break;
    default:
      c = Generate(kind, generator, random);
      for (double& x : c) {
        if (x == 0x1p-1074) x = 0x1p-149;
        if (x == DBL_MAX) x = FLT_MAX;
        if (x == -DBL_MAX) x = -FLT_MAX;
      }
      break;
  }
  for (double& x : c) x = static_cast<double>(static_cast<float>(x));
  return c;
}

// Inputs built so that the computed value has the wrong sign: where the
// products saturate alike (overflow rounded to DBL_MAX, toward zero or
// down) or round up from below the least subnormal (rounding up), the
// difference of the first two vanishes and the rest decides. Their exact
// sign is known by construction. Arguments of FilterFormulas.h's kFourProducts.
struct Trap {
  std::array<double, 8> arguments;
  int exact;
  const char* what;
};

inline const Trap kTraps[] = {
    {{0x1p-600, 0x1p-600, 0x1p-537, 0x1p-537, 0x1p-600, 0x1p-600, 0x1p-600, 0x1p-600},
     NUXExpNegative,
     "2^-1200 - 2^-1074 + 2^-1200 + 2^-1200: rounded up, 2^-1074 - 2^-1074 + 2^-1074 + 2^-1074"},
    {{-0x1p-600, 0x1p-600, -0x1p-537, 0x1p-537, -0x1p-600, 0x1p-600, -0x1p-600, 0x1p-600},
     NUXExpPositive,
     "the same negated: rounded down"},
    {{0x1p550, 0x1p550, 0x1p555, 0x1p555, 0x1p500, 0x1p500, 0.0, 0.0},
     NUXExpNegative,
     "2^1100 - 2^1110 + 2^1000: toward zero or down, DBL_MAX - DBL_MAX + 2^1000"},
    {{-0x1p550, 0x1p550, -0x1p555, 0x1p555, -0x1p500, 0x1p500, 0.0, 0.0},
     NUXExpPositive,
     "the same negated: toward zero or up"},
    {{0x1p511, 0x1p511, 0x1p511, 0x1p511, 1.0, 1.0, 0x1p-600, 0x1p-600},
     NUXExpPositive,
     "2^1022 - 2^1022 + 1 + 2^-1200: nothing overflows"},
};

}  // namespace nuxexp_filter

#endif  // NUXEXP_TESTS_FILTER_TEST_SUPPORT_H_
