// libFuzzer target: any bytes as one input line. The parser must answer
// without crashing, give finite coordinates for a query, and describe an
// error in one printable line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "QueryParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nuxexp_examples::LineStatus;
  const nuxexp_examples::ParsedLine parsed =
      nuxexp_examples::ParseQueryLine(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed.status == LineStatus::kQuery) {
    for (double c : parsed.query.coordinates) {
      if (!std::isfinite(c)) std::abort();
    }
  }
  if (parsed.status == LineStatus::kError) {
    if (parsed.error.empty()) std::abort();
    for (char c : parsed.error) {
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
  }
  return 0;
}
