// The demo's built-in workloads: deterministic, seeded point sets, one per
// predicate, kind of data and scale, the common case first: random points,
// the same at a large and a small scale, points near and exactly on a
// degenerate configuration, and the extreme scales where underflow or
// overflow leaves the filter nothing to certify.
#ifndef NUXEXP_EXAMPLES_WORKLOAD_H_
#define NUXEXP_EXAMPLES_WORKLOAD_H_

#include <string>
#include <vector>

#include "QueryParser.h"

namespace nuxexp_examples {

struct Workload {
  std::string name;
  std::vector<Query> queries;  // all of one kind
};

// `queries` per workload for the 2D predicates, a quarter of that for the
// 3D ones (whose exact stage costs more).
std::vector<Workload> DefaultWorkloads(int queries);

}  // namespace nuxexp_examples

#endif  // NUXEXP_EXAMPLES_WORKLOAD_H_
