#include "QueryParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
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

// strtod over the whole word: decimal or hexadecimal, finite only.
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
  if (!std::isfinite(value)) {
    error = (errno == ERANGE ? "number out of range: " : "not a finite number: ") + Quoted(word);
    return false;
  }
  // A literal below the smallest subnormal sets ERANGE too: it is finite and
  // strtod already rounded it, so it is kept.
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
