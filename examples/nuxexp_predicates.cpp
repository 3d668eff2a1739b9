// nuxexp-predicates: filtered orientation, in-circle and in-sphere
// predicates, and a picture of why they need an exact fallback.
//
//   nuxexp-predicates [--queries N]      the built-in workloads, as a table
//   nuxexp-predicates [--compare] FILE   answer the queries in FILE ('-': stdin)
//   nuxexp-predicates picture OUT.png    the robustness picture ('-': stdout)
//
// Each query line gets one answer line, "<sign> <stage>", where the stage is
// "filter" when the interval filter certified the sign, "exact" when the
// library's exact stage decided it, and "rational" when GMP's rationals did
// (beyond the exact stage's range). A bad line stops the run with a message on
// standard error and exit status 2, after the lines before it were answered;
// so does a failed write of the answers or the picture.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "FilteredPredicates.h"
#include "NUXExpRounding.h"
#include "NUXExpVersion.h"
#include "QueryParser.h"
#include "RobustnessPicture.h"
#include "Workload.h"

namespace {

using nuxexp_examples::PredicateResult;
using nuxexp_examples::Query;
using nuxexp_examples::QueryKind;
using nuxexp_examples::Stage;

constexpr const char* kUsage =
    "usage: nuxexp-predicates [--queries N]       run the built-in workloads, print a table\n"
    "                                             (N queries a 2D row, N/4 a 3D one; 20000)\n"
    "       nuxexp-predicates [--compare] FILE    answer the queries in FILE ('-': standard "
    "input)\n"
    "       nuxexp-predicates picture OUT.png [--p X,Y] [--u U] [--q X,Y] [--r X,Y]\n"
    "                                             draw orient(p, q, r) near the line qr\n"
    "                                             (OUT.png '-': standard output)\n"
    "       nuxexp-predicates -h | --help | --version\n"
    "\n"
    "Queries, one a line ('#' starts a comment):\n"
    "  orient ax ay bx by cx cy\n"
    "  incircle ax ay bx by cx cy dx dy\n"
    "  orient3d ax ay az bx by bz cx cy cz dx dy dz\n"
    "  insphere ax ay az bx by bz cx cy cz dx dy dz ex ey ez\n"
    "Each gets the line '<sign> <stage>': the sign -1, 0 or 1, and 'filter', 'exact'\n"
    "(the library's exact stage) or 'rational' (GMP, beyond that stage's range).\n"
    "--compare also evaluates every query on GMP's rationals alone and reports the\n"
    "speed-up on standard error.\n";

// Standard output in messages, as "<stdin>" is standard input.
constexpr const char* kStandardOutputName = "<stdout>";

// What was wrong, and where the whole usage is: the usage itself would bury
// the one line that matters.
int UsageError(const std::string& what) {
  std::fprintf(stderr,
               "nuxexp-predicates: %s\n"
               "nuxexp-predicates: see 'nuxexp-predicates --help' for the usage\n",
               what.c_str());
  return 2;
}

// "NAME: WHAT", with the system's reason where the call that failed left
// one in errno.
void ReportFailure(const char* name, const char* what) {
  if (errno != 0) {
    std::fprintf(stderr, "nuxexp-predicates: %s: %s: %s\n", name, what, std::strerror(errno));
  } else {
    std::fprintf(stderr, "nuxexp-predicates: %s: %s\n", name, what);
  }
}

// Whether everything written to standard output so far reached it, flushed
// now. Output is buffered: a write that failed (a full disk) shows in the
// stream's error flag, or in this flush. Otherwise says so, as echo does,
// once: the flag is cleared again.
bool StandardOutputWritten() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  ReportFailure(kStandardOutputName, "write error");
  std::clearerr(stdout);
  return false;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Times one pass of `evaluate` over the batch, collecting its answers.
template <typename Evaluate, typename Answer>
double TimedPass(const std::vector<Query>& batch, Evaluate evaluate, std::vector<Answer>& answers) {
  answers.clear();
  answers.reserve(batch.size());
  const auto start = std::chrono::steady_clock::now();
  for (const Query& q : batch) answers.push_back(evaluate(q));
  return Seconds(start);
}

// ---- The built-in workloads -------------------------------------------------

struct RowResult {
  long queries = 0, certified = 0, wrongInDouble = 0, disagreements = 0;
  double doubleSeconds = 0, filteredSeconds = 0, exactSeconds = 0;
};

RowResult RunRow(const std::vector<Query>& queries) {
  RowResult row;
  std::vector<int> inDouble, exact;
  std::vector<PredicateResult> filtered;
  row.doubleSeconds = TimedPass(queries, nuxexp_examples::EvaluateInDouble, inDouble);
  row.filteredSeconds = TimedPass(queries, nuxexp_examples::Evaluate, filtered);
  row.exactSeconds = TimedPass(queries, nuxexp_examples::EvaluateExactly, exact);
  row.queries = static_cast<long>(queries.size());
  for (size_t i = 0; i < queries.size(); ++i) {
    row.certified += filtered[i].stage == Stage::kFilter ? 1 : 0;
    row.wrongInDouble += inDouble[i] != exact[i] ? 1 : 0;
    row.disagreements += filtered[i].sign != exact[i] ? 1 : 0;
  }
  return row;
}

double NanosecondsEach(double seconds, long count) { return count > 0 ? seconds / count * 1e9 : 0; }

int RunDefaultWorkloads(int queries) {
  std::printf(
      "Filtered predicates on the built-in workloads: the share the interval filter\n"
      "certified, ns per predicate in plain double, filtered (NUXExpExact::Sign: the\n"
      "filter and its exact stage) and exact-only (GMP's rationals, which check every\n"
      "answer), and how many signs plain double gets wrong.\n\n");
  std::printf("%-9s %-26s %7s %9s %8s %9s %9s %8s %8s\n", "predicate", "workload", "queries",
              "certified", "double", "filtered", "exact", "speed-up", "double");
  std::printf("%-9s %-26s %7s %9s %8s %9s %9s %8s %8s\n", "", "", "", "", "ns", "ns", "ns",
              "vs exact", "wrong");
  long disagreements = 0;
  for (const auto& workload : nuxexp_examples::DefaultWorkloads(queries)) {
    const RowResult r = RunRow(workload.queries);
    std::printf(
        "%-9s %-26s %7ld %8.1f%% %8.1f %9.1f %9.1f %7.1fx %8ld\n",
        nuxexp_examples::FormOf(workload.queries.front().kind).word, workload.name.c_str(),
        r.queries, 100.0 * r.certified / r.queries, NanosecondsEach(r.doubleSeconds, r.queries),
        NanosecondsEach(r.filteredSeconds, r.queries), NanosecondsEach(r.exactSeconds, r.queries),
        r.filteredSeconds > 0 ? r.exactSeconds / r.filteredSeconds : 0.0, r.wrongInDouble);
    disagreements += r.disagreements;
  }
  std::printf("\n%s\n", disagreements == 0 ? "0 disagreements with exact-only evaluation"
                                           : "DISAGREEMENTS with exact-only evaluation");
  return disagreements == 0 ? 0 : 1;
}

// ---- Queries from a file ----------------------------------------------------

const char* StageName(Stage stage) {
  switch (stage) {
    case Stage::kFilter:
      return "filter";
    case Stage::kExact:
      return "exact";
    case Stage::kRational:
      break;
  }
  return "rational";
}

struct FileTally {
  long queries = 0, certified = 0, disagreements = 0;
  double filteredSeconds = 0, exactSeconds = 0;
};

int RunQueries(std::istream& in, const std::string& name, bool compare) {
  constexpr size_t kBatch = 1 << 16;
  constexpr long kProgressEvery = 1000000;
  FileTally tally;
  std::vector<Query> batch;
  std::vector<PredicateResult> answers;
  std::vector<int> exact;
  std::string line, error;
  long lineNumber = 0, nextProgress = kProgressEvery;

  auto flush = [&] {
    tally.filteredSeconds += TimedPass(batch, nuxexp_examples::Evaluate, answers);
    if (compare) tally.exactSeconds += TimedPass(batch, nuxexp_examples::EvaluateExactly, exact);
    for (size_t i = 0; i < answers.size(); ++i) {
      std::printf("%d %s\n", answers[i].sign, StageName(answers[i].stage));
      tally.certified += answers[i].stage == Stage::kFilter ? 1 : 0;
      if (compare) tally.disagreements += answers[i].sign != exact[i] ? 1 : 0;
    }
    tally.queries += static_cast<long>(batch.size());
    if (tally.queries >= nextProgress) {
      std::fprintf(stderr, "nuxexp-predicates: %ld queries answered\n", tally.queries);
      nextProgress += kProgressEvery;
    }
    batch.clear();
  };

  // Stopped early where the answers cannot be written (a full disk), which
  // is reported below.
  while (!std::ferror(stdout) && std::getline(in, line)) {
    ++lineNumber;
    const nuxexp_examples::ParsedLine parsed = nuxexp_examples::ParseQueryLine(line);
    if (parsed.status == nuxexp_examples::LineStatus::kError) {
      error = name + ":" + std::to_string(lineNumber) + ": " + parsed.error;
      break;
    }
    if (parsed.status == nuxexp_examples::LineStatus::kNothing) continue;
    batch.push_back(parsed.query);
    if (batch.size() == kBatch) flush();
  }
  flush();
  // The answers before any message about them.
  const bool written = StandardOutputWritten();
  if (!error.empty()) {
    std::fprintf(stderr, "nuxexp-predicates: %s\n", error.c_str());
    return 2;
  }
  if (in.bad()) {
    std::fprintf(stderr, "nuxexp-predicates: %s: read error\n", name.c_str());
    return 2;
  }
  if (!written) return 2;
  if (compare && tally.queries > 0) {
    // Standard output stays one line per query, for other programs to read.
    std::fprintf(stderr,
                 "nuxexp-predicates: %ld queries, %.1f%% certified by the filter, %ld "
                 "disagreements; %.1f ns filtered, %.1f ns exact-only, %.1fx faster\n",
                 tally.queries, 100.0 * tally.certified / tally.queries, tally.disagreements,
                 NanosecondsEach(tally.filteredSeconds, tally.queries),
                 NanosecondsEach(tally.exactSeconds, tally.queries),
                 tally.filteredSeconds > 0 ? tally.exactSeconds / tally.filteredSeconds : 0.0);
  }
  return tally.disagreements == 0 ? 0 : 1;
}

// ---- The picture ------------------------------------------------------------

bool ParseNumber(const std::string& text, double& value) {
  const nuxexp_examples::ParsedLine parsed =
      nuxexp_examples::ParseQueryLine("orient " + text + " 0 0 0 0 0");
  if (parsed.status != nuxexp_examples::LineStatus::kQuery) return false;
  value = parsed.query.coordinates[0];
  return true;
}

bool ParsePoint(const std::string& text, nuxexp_examples::Point& point) {
  const size_t comma = text.find(',');
  return comma != std::string::npos && ParseNumber(text.substr(0, comma), point.x) &&
         ParseNumber(text.substr(comma + 1), point.y);
}

int DrawPicture(int argc, char** argv) {
  if (argc < 3 || (argv[2][0] == '-' && argv[2][1] != '\0')) {
    return UsageError("picture needs an output file");
  }
  nuxexp_examples::PictureParameters parameters;
  for (int i = 3; i < argc; i += 2) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return UsageError(option + " needs a value");
    const std::string value = argv[i + 1];
    bool ok = false;
    if (option == "--p") ok = ParsePoint(value, parameters.p);
    if (option == "--q") ok = ParsePoint(value, parameters.q);
    if (option == "--r") ok = ParsePoint(value, parameters.r);
    if (option == "--u") ok = ParseNumber(value, parameters.u);
    if (option != "--p" && option != "--q" && option != "--r" && option != "--u") {
      return UsageError("unknown option " + option);
    }
    if (!ok) return UsageError("bad value for " + option + ": " + value);
  }
  const nuxexp_examples::SignGrids grids = nuxexp_examples::ComputeSignGrids(parameters);
  const bool toStandardOutput = std::strcmp(argv[2], "-") == 0;
  const char* const name = toStandardOutput ? kStandardOutputName : argv[2];
  const std::string failure = nuxexp_examples::WritePicture(grids, argv[2]);
  if (!failure.empty()) {
    std::fprintf(stderr, "nuxexp-predicates: %s: %s\n", name, failure.c_str());
    return 2;
  }
  // Beside a PNG on standard output, the summary goes to standard error.
  std::fprintf(toStandardOutput ? stderr : stdout,
               "%s: %d x %d points; plain double gets %ld signs wrong, the filter %ld\n", name,
               nuxexp_examples::kGridSize, nuxexp_examples::kGridSize, grids.wrongInDouble,
               grids.wrongInFiltered);
  return 0;
}

int Run(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::printf("%s", kUsage);
    return 0;
  }
  if (first == "--version") {
    std::printf("nuxexp-predicates, NUXExpIntervalArithmetic %d.%d.%d\n", NUXEXP_VERSION_MAJOR,
                NUXEXP_VERSION_MINOR, NUXEXP_VERSION_PATCH);
    return 0;
  }
  if (first == "picture") return DrawPicture(argc, argv);
  bool compare = false;
  long queries = 0;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--compare") {
      compare = true;
    } else if (argument == "--queries") {
      double value = 0;
      if (i + 1 >= argc || !ParseNumber(argv[i + 1], value) || value < 4 || value > 1e8 ||
          value != static_cast<long>(value)) {
        return UsageError("--queries needs a whole number from 4 to 100000000");
      }
      queries = static_cast<long>(value);
      ++i;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return UsageError("unknown option " + argument);
    } else if (!file.empty()) {
      return UsageError("one input file at most");
    } else {
      file = argument;
    }
  }
  if (file.empty()) {
    if (compare) return UsageError("--compare needs an input file");
    return RunDefaultWorkloads(queries > 0 ? static_cast<int>(queries) : 20000);
  }
  if (queries > 0) return UsageError("--queries is for the built-in workloads, not a file");
  if (file == "-") return RunQueries(std::cin, "<stdin>", compare);
  errno = 0;  // the stream opens the file through the C library, which leaves its reason there
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ReportFailure(file.c_str(), "cannot open");
    return 2;
  }
  return RunQueries(in, file, compare);
}

}  // namespace

int main(int argc, char** argv) {
  // Parsing and point generation round to nearest; the predicates put the
  // mode back after each evaluation, and the check says if anything did not.
  NUXExpRounding::SetNearestMode();
  const int status = Run(argc, argv);
  NUXExpRounding::CheckRoundingForRational();
  return StandardOutputWritten() ? status : 2;
}
