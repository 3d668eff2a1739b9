// The demo's built-in workload: deterministic, seeded point sets that put
// the filter through easy and hard cases at scales from 1e-300 to 1e300.
#ifndef NUXEXP_EXAMPLES_WORKLOAD_H_
#define NUXEXP_EXAMPLES_WORKLOAD_H_

#include <string>
#include <vector>

#include "QueryParser.h"

namespace nuxexp_examples {

struct Workload {
  std::string name;
  std::vector<Query> queries;
};

// Random points (both predicates), points exactly and nearly on a line
// (orient), points exactly and nearly on a circle (incircle). Each at every
// scale, `perScale` queries each.
std::vector<Workload> DefaultWorkloads(int perScale);

}  // namespace nuxexp_examples

#endif  // NUXEXP_EXAMPLES_WORKLOAD_H_
