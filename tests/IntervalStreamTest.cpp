// Stream output: the text of an interval, read back to the same doubles,
// and the stream left as it was found.
#include <charconv>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>

#include "DifferentialSupport.h"
#include "NUXExpIntervalStream.h"

namespace {

std::string TextOf(const NUXExpInterval& x) {
  std::ostringstream out;
  out << x;
  return out.str();
}

TEST(IntervalStreamTest, WritesBothBoundsInBrackets) {
  const struct {
    NUXExpInterval interval;
    const char* text;
  } cases[] = {
      {NUXExpInterval(1, 2), "[1, 2]"},
      {NUXExpInterval(0.1, 0.30000000000000004), "[0.1, 0.30000000000000004]"},
      {NUXExpInterval(-0.0, 0.0), "[-0, 0]"},
      {NUXExpInterval(), "[666, -666]"},
      {NUXExpInterval(-std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::infinity()),
       "[-inf, inf]"},
      {NUXExpInterval(4.9406564584124654e-324, 1e300), "[5e-324, 1e+300]"},
      {NUXExpInterval(-2.2250738585072014e-308, -1.7976931348623157e308),
       "[-2.2250738585072014e-308, -1.7976931348623157e+308]"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(c.interval), c.text);
}

// A double read back from text: std::from_chars, correctly rounded
// everywhere, where the C++ library has it for doubles (libc++ does not
// yet); else strtod, which is on those targets (musl, wasi-libc) but not
// on every one (mingw-w64's is off by one unit now and then).
double Read(const char* text, const char** end) {
#if defined(_LIBCPP_VERSION)
  char* stop = nullptr;
  const double value = std::strtod(text, &stop);
  *end = stop;
#else
  double value = 0;
  *end = std::from_chars(text, text + std::char_traits<char>::length(text), value).ptr;
#endif
  return value;
}

TEST(IntervalStreamTest, ReadsBackAsTheSameDoubles) {
  nuxexp_differential::Random random(0x57BEA3u);
  for (int i = 0; i < 20000; ++i) {
    const NUXExpInterval x = nuxexp_differential::AdversarialInterval(random);
    const std::string text = TextOf(x);
    ASSERT_EQ(text.front(), '[');
    const char* end = nullptr;
    const double readLower = Read(text.c_str() + 1, &end);
    ASSERT_EQ(std::string(end, 2), ", ") << text;
    const double readUpper = Read(end + 2, &end);
    EXPECT_EQ(std::string(end), "]") << text;
    EXPECT_EQ(Bits(readLower), Bits(x.LowerBound())) << text;
    EXPECT_EQ(Bits(readUpper), Bits(x.UpperBound())) << text;
  }
}

TEST(IntervalStreamTest, WidthAppliesToTheWholeTextAndTheFormatStays) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(2);
  out << std::setw(12) << NUXExpInterval(1, 2) << ' ' << 0.125;
  EXPECT_EQ(out.str(), "      [1, 2] 0.12");
  EXPECT_EQ(out.precision(), 2);
  EXPECT_TRUE(out.flags() & std::ios_base::fixed);
}

}  // namespace
