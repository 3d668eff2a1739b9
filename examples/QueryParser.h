// One line of the predicate program's input:
//   orient ax ay bx by cx cy
//   incircle ax ay bx by cx cy dx dy
//   orient3d ax ay az bx by bz cx cy cz dx dy dz
//   insphere ax ay az bx by bz cx cy cz dx dy dz ex ey ez
// Numbers are decimal or hexadecimal floating-point literals and must be
// finite and in range: one that rounds to infinity or, nonzero, to zero is
// refused (subnormals are kept). '#' starts a comment; blank lines are allowed.
//
//   ParsedLine p = ParseQueryLine("orient 0 0 1 0 0x1p-1 1");
//   // p.status == LineStatus::kQuery, p.query.kind == QueryKind::kOrient
#ifndef NUXEXP_EXAMPLES_QUERY_PARSER_H_
#define NUXEXP_EXAMPLES_QUERY_PARSER_H_

#include <string>
#include <string_view>

namespace nuxexp_examples {

enum class QueryKind { kOrient, kInCircle, kOrient3d, kInSphere };
inline constexpr int kQueryKinds = 4;

// Each kind's word and number of coordinates, indexed by QueryKind.
struct QueryForm {
  const char* word;
  int numbers;
};
inline constexpr QueryForm kQueryForms[kQueryKinds] = {
    {"orient", 6}, {"incircle", 8}, {"orient3d", 12}, {"insphere", 15}};

inline const QueryForm& FormOf(QueryKind kind) { return kQueryForms[static_cast<int>(kind)]; }

struct Query {
  QueryKind kind = QueryKind::kOrient;
  double coordinates[15] = {};
};

enum class LineStatus { kQuery, kNothing, kError };

struct ParsedLine {
  LineStatus status = LineStatus::kNothing;
  Query query;
  std::string error;  // what is wrong, when status is kError
};

// Never fails on any bytes: anything that is not a query, a comment or a
// blank line is reported as an error. Reads numbers as in the "C" locale,
// rounded to nearest; call it with round-to-nearest in force.
ParsedLine ParseQueryLine(std::string_view line);

}  // namespace nuxexp_examples

#endif  // NUXEXP_EXAMPLES_QUERY_PARSER_H_
