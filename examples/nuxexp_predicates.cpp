// nuxexp-predicates: filtered orientation and in-circle predicates.
//
//   nuxexp-predicates            run the built-in workload, print a summary
//   nuxexp-predicates FILE       answer the queries in FILE ('-': stdin)
//
// Each query line gets one answer line, "<sign> <stage>", where the stage is
// "filter" when the interval filter certified the sign and "exact" when the
// rational fallback decided it. A bad line stops the run with a message on
// standard error and exit status 2, after the lines before it were answered.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "FilteredPredicates.h"
#include "NUXExpRounding.h"
#include "QueryParser.h"
#include "Workload.h"

namespace {

using nuxexp_examples::PredicateResult;
using nuxexp_examples::Query;
using nuxexp_examples::QueryKind;
using nuxexp_examples::Stage;

struct Tally {
  long evaluations = 0;
  long certified = 0;
  long exact = 0;
  long disagreements = 0;
  double filteredSeconds = 0;
  double exactSeconds = 0;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs a batch filtered and then exact-only, timing each pass; `answers`
// receives the filtered results.
void RunBatch(const std::vector<Query>& batch, Tally& tally,
              std::vector<PredicateResult>& answers) {
  answers.clear();
  answers.reserve(batch.size());
  auto start = std::chrono::steady_clock::now();
  for (const Query& q : batch) answers.push_back(nuxexp_examples::Evaluate(q));
  tally.filteredSeconds += Seconds(start);
  std::vector<int> exact;
  exact.reserve(batch.size());
  start = std::chrono::steady_clock::now();
  for (const Query& q : batch) exact.push_back(nuxexp_examples::EvaluateExactly(q));
  tally.exactSeconds += Seconds(start);
  for (size_t i = 0; i < batch.size(); ++i) {
    ++tally.evaluations;
    ++(answers[i].stage == Stage::kFilter ? tally.certified : tally.exact);
    if (answers[i].sign != exact[i]) ++tally.disagreements;
  }
}

double Rate(long count, double seconds) { return seconds > 0 ? count / seconds / 1e6 : 0.0; }

void PrintHeader(std::FILE* out) {
  std::fprintf(out, "%-9s %-20s %11s %9s %9s %8s %12s %12s %8s\n", "predicate", "workload",
               "evaluations", "filter", "exact", "disagree", "filtered", "exact-only", "speed-up");
  std::fprintf(out, "%-9s %-20s %11s %9s %9s %8s %12s %12s %8s\n", "", "", "", "", "", "",
               "Mpred/s", "Mpred/s", "");
}

void PrintRow(std::FILE* out, const char* predicate, const std::string& workload, const Tally& t) {
  const double filtered = Rate(t.evaluations, t.filteredSeconds);
  const double exact = Rate(t.evaluations, t.exactSeconds);
  std::fprintf(out, "%-9s %-20s %11ld %9ld %9ld %8ld %12.2f %12.2f %7.1fx\n", predicate,
               workload.c_str(), t.evaluations, t.certified, t.exact, t.disagreements, filtered,
               exact, exact > 0 ? filtered / exact : 0.0);
}

const char* PredicateName(QueryKind kind) {
  return kind == QueryKind::kOrient ? "orient" : "incircle";
}

int RunDefaultWorkload() {
  const std::vector<nuxexp_examples::Workload> workloads = nuxexp_examples::DefaultWorkloads(20000);
  std::printf("Filtered predicates on the built-in workload (scales 1e-300 to 1e300)\n\n");
  PrintHeader(stdout);
  long disagreements = 0;
  std::vector<PredicateResult> answers;
  for (const auto& workload : workloads) {
    Tally tally;
    RunBatch(workload.queries, tally, answers);
    PrintRow(stdout, PredicateName(workload.queries.front().kind), workload.name, tally);
    disagreements += tally.disagreements;
  }
  std::printf("\n%s\n", disagreements == 0 ? "0 disagreements with exact-only evaluation"
                                           : "DISAGREEMENTS with exact-only evaluation");
  return disagreements == 0 ? 0 : 1;
}

int RunQueries(std::istream& in, const std::string& name) {
  constexpr size_t kBatch = 1 << 16;
  constexpr long kProgressEvery = 1000000;
  Tally tallies[2];  // by QueryKind
  std::vector<Query> batches[2];
  std::vector<QueryKind> order;  // kind of each pending answer, in input order
  std::vector<PredicateResult> answers[2];
  std::string line;
  long lineNumber = 0, answered = 0, nextProgress = kProgressEvery;
  std::string error;

  auto flush = [&] {
    for (int kind = 0; kind < 2; ++kind) RunBatch(batches[kind], tallies[kind], answers[kind]);
    size_t next[2] = {0, 0};
    for (QueryKind kind : order) {
      const PredicateResult& r = answers[static_cast<int>(kind)][next[static_cast<int>(kind)]++];
      std::printf("%d %s\n", r.sign, r.stage == Stage::kFilter ? "filter" : "exact");
    }
    answered += static_cast<long>(order.size());
    if (answered >= nextProgress) {
      std::fprintf(stderr, "nuxexp-predicates: %ld queries answered\n", answered);
      nextProgress += kProgressEvery;
    }
    for (auto& batch : batches) batch.clear();
    order.clear();
  };

  while (std::getline(in, line)) {
    ++lineNumber;
    const nuxexp_examples::ParsedLine parsed = nuxexp_examples::ParseQueryLine(line);
    if (parsed.status == nuxexp_examples::LineStatus::kError) {
      error = name + ":" + std::to_string(lineNumber) + ": " + parsed.error;
      break;
    }
    if (parsed.status == nuxexp_examples::LineStatus::kNothing) continue;
    batches[static_cast<int>(parsed.query.kind)].push_back(parsed.query);
    order.push_back(parsed.query.kind);
    if (order.size() == kBatch) flush();
  }
  flush();
  std::fflush(stdout);
  if (!error.empty()) {
    std::fprintf(stderr, "nuxexp-predicates: %s\n", error.c_str());
    return 2;
  }
  if (in.bad()) {
    std::fprintf(stderr, "nuxexp-predicates: %s: read error\n", name.c_str());
    return 2;
  }
  if (answered == 0) return 0;
  // The summary goes to standard error: standard output stays one line per
  // query, for other programs to read.
  std::fprintf(stderr, "\n");
  PrintHeader(stderr);
  for (int kind = 0; kind < 2; ++kind) {
    if (tallies[kind].evaluations == 0) continue;
    PrintRow(stderr, PredicateName(static_cast<QueryKind>(kind)), "from " + name, tallies[kind]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: nuxexp-predicates [FILE | -]\n");
    return 2;
  }
  // Parsing and point generation round to nearest; the predicates put the
  // mode back after each evaluation, and the check says if anything did not.
  NUXExpRounding::SetNearestMode();
  int status = 0;
  if (argc == 1) {
    status = RunDefaultWorkload();
  } else if (std::string(argv[1]) == "-") {
    status = RunQueries(std::cin, "<stdin>");
  } else {
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "nuxexp-predicates: %s: cannot open\n", argv[1]);
      return 2;
    }
    status = RunQueries(file, argv[1]);
  }
  NUXExpRounding::CheckRoundingForRational();
  return status;
}
