// One line of the predicate program's input:
//   orient ax ay bx by cx cy
//   incircle ax ay bx by cx cy dx dy
// Numbers are decimal or hexadecimal floating-point literals and must be
// finite. '#' starts a comment; blank lines are allowed.
//
//   ParsedLine p = ParseQueryLine("orient 0 0 1 0 0x1p-1 1");
//   // p.status == LineStatus::kQuery, p.query.kind == QueryKind::kOrient
#ifndef NUXEXP_EXAMPLES_QUERY_PARSER_H_
#define NUXEXP_EXAMPLES_QUERY_PARSER_H_

#include <string>
#include <string_view>

namespace nuxexp_examples {

enum class QueryKind { kOrient, kInCircle };

struct Query {
  QueryKind kind = QueryKind::kOrient;
  double coordinates[8] = {};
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
