#include "QueryParser.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace nuxexp_examples {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A printable rendering of a word for messages: long or binary words are
// shortened and escaped so that the message stays one readable line.
std::string Quoted(std::string_view word) {
  constexpr size_t kMaxShown = 40;
  std::string shown = "'";
  for (size_t i = 0; i < word.size() && i < kMaxShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 15];
    }
  }
  if (word.size() > kMaxShown) shown += "...";
  return shown + "'";
}

// Whether a literal that strtod took whole has a digit other than 0 before
// its exponent: whether the number written is nonzero, whatever it rounds to.
bool HasNonzeroDigit(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;  // as strtod
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const bool hex = text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0;
  for (i += hex ? 2 : 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'p' || c == 'P' || (!hex && (c == 'e' || c == 'E'))) break;
    const bool digit =
        (c >= '1' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    if (digit) return true;
  }
  return false;
}

// Whether x is +0 or -0, by its bits: compared as a double, a subnormal is
// zero in a program whose denormals-are-zero is set (-ffast-math sets it at
// startup), and would be refused there.
bool IsZero(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return (bits << 1) == 0;
}

// strtod over the whole word: decimal or hexadecimal, finite and in range.
bool ParseFinite(std::string_view word, double& value, std::string& error) {
  const std::string text(word);  // NUL-terminated copy for strtod
  if (text.find('\0') != std::string::npos) {
    error = "not a number: " + Quoted(word);
    return false;
  }
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || text.empty()) {
    error = "not a number: " + Quoted(word);
    return false;
  }
  // A nonzero literal that rounds to zero is as far out of range as one that
  // rounds to infinity: read as 0, it would silently turn a query into a
  // degenerate one. C leaves ERANGE on underflow to the library, so the
  // digits decide. A subnormal result sets ERANGE too, but it is the double
  // nearest to the literal, and the predicates take subnormals exactly: it
  // is kept.
  const bool underflowed = IsZero(value) && HasNonzeroDigit(text);
  if (!std::isfinite(value) || underflowed) {
    error = (errno == ERANGE || underflowed ? "number out of range: " : "not a finite number: ") +
            Quoted(word);
    return false;
  }
  return true;
}

}  // namespace

ParsedLine ParseQueryLine(std::string_view line) {
  ParsedLine parsed;
  const size_t comment = line.find('#');
  if (comment != std::string_view::npos) line = line.substr(0, comment);
  const std::vector<std::string_view> words = Words(line);
  if (words.empty()) return parsed;

  int kind = 0;
  while (kind < kQueryKinds && words[0] != kQueryForms[kind].word) ++kind;
  if (kind == kQueryKinds) {
    parsed.status = LineStatus::kError;
    parsed.error = "unknown query " + Quoted(words[0]) + " (expected ";
    for (int k = 0; k < kQueryKinds; ++k) {
      parsed.error += std::string(k == 0                ? "'"
                                  : k + 1 < kQueryKinds ? ", '"
                                                        : " or '") +
                      kQueryForms[k].word + "'";
    }
    parsed.error += ")";
    return parsed;
  }
  parsed.query.kind = static_cast<QueryKind>(kind);
  const size_t expected = static_cast<size_t>(kQueryForms[kind].numbers);
  if (words.size() - 1 != expected) {
    parsed.status = LineStatus::kError;
    parsed.error = std::string(words[0]) + " takes " + std::to_string(expected) + " numbers, got " +
                   std::to_string(words.size() - 1);
    return parsed;
  }
  for (size_t i = 0; i < expected; ++i) {
    if (!ParseFinite(words[i + 1], parsed.query.coordinates[i], parsed.error)) {
      parsed.status = LineStatus::kError;
      return parsed;
    }
  }
  parsed.status = LineStatus::kQuery;
  return parsed;
}

}  // namespace nuxexp_examples
