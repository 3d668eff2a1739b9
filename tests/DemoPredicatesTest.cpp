// The demo's filtered predicates and its query parser.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "DemoSubnormalQueries.h"
#include "FilteredPredicates.h"
#include "QueryParser.h"
#include "RobustnessPicture.h"
#include "RoundingTestSupport.h"
#include "Workload.h"

namespace {

using nuxexp_examples::LineStatus;
using nuxexp_examples::ParsedLine;
using nuxexp_examples::ParseQueryLine;
using nuxexp_examples::Point;
using nuxexp_examples::QueryKind;
using nuxexp_examples::Stage;

using DemoPredicatesTest = RoundingModeTest;

TEST_F(DemoPredicatesTest, FollowTheUsualSignConventions) {
  EXPECT_EQ(nuxexp_examples::Orient2d({0, 0}, {1, 0}, {0, 1}).sign, 1);
  EXPECT_EQ(nuxexp_examples::Orient2d({0, 0}, {0, 1}, {1, 0}).sign, -1);
  EXPECT_EQ(nuxexp_examples::Orient2d({0, 0}, {1, 1}, {3, 3}).sign, 0);
  EXPECT_EQ(nuxexp_examples::InCircle({1, 0}, {0, 1}, {-1, 0}, {0, 0}).sign, 1);
  EXPECT_EQ(nuxexp_examples::InCircle({1, 0}, {0, 1}, {-1, 0}, {2, 2}).sign, -1);
  EXPECT_EQ(nuxexp_examples::InCircle({1, 0}, {0, 1}, {-1, 0}, {0, -1}).sign, 0);
}

// 3D queries in the program's own syntax, with the sign GMP gives: exact
// zeros, signs within an ulp of zero, and the scales where the filter has
// to hand over.
struct SignCase {
  const char* line;
  int sign;
};

TEST_F(DemoPredicatesTest, ThreeDimensionalPredicatesAgreeWithGmp) {
  const SignCase cases[] = {
      // d below the plane of a, b, c (counterclockwise seen from +z), above, on it
      {"orient3d 0 0 0  1 0 0  0 1 0  0 0 -1", 1},
      {"orient3d 0 0 0  1 0 0  0 1 0  0 0 1", -1},
      {"orient3d 0 0 0  1 0 0  0 1 0  0.3 0.7 0", 0},
      {"orient3d 1 2 3  4 6 5  2 7 4  5 11 6", 0},  // d = b + c - a
      {"orient3d 0 0 0  1 0 0  0 1 0  0.3 0.7 4.9e-324", -1},
      {"orient3d 0.1 0.2 0.3  0.4 0.5 0.6  0.7 0.8 0.9  0.2 0.1 0.30000000000000004", -1},
      {"orient3d 0 0 0  1e-300 0 0  0 1e-300 0  0 0 -1e-300", 1},
      {"orient3d 0 0 0  1e300 0 0  0 1e300 0  0 0 1e300", -1},
      // e inside the sphere through a positively oriented a, b, c, d, outside, on it
      {"insphere 0 0 0  1 0 0  0 1 0  0 0 -1  0.25 0.25 -0.25", 1},
      {"insphere 0 0 0  1 0 0  0 1 0  0 0 -1  5 5 5", -1},
      {"insphere 3 0 0  0 3 0  -3 0 0  0 0 -3  2 2 1", 0},
      {"insphere 3 0 0  0 3 0  -3 0 0  0 0 -3  2 2 1.0000000000000002", -1},
      {"insphere 3 0 0  0 3 0  -3 0 0  0 0 -3  2 2 0.9999999999999999", 1},
      {"insphere 0 0 0  1e-200 0 0  0 1e-200 0  0 0 -1e-200  2.5e-201 2.5e-201 -2.5e-201", 1},
      {"insphere 0 0 0  1e100 0 0  0 1e100 0  0 0 -1e100  5e100 5e100 5e100", -1},
  };
  for (const SignCase& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedLine parsed = ParseQueryLine(c.line);
    ASSERT_EQ(parsed.status, LineStatus::kQuery) << parsed.error;
    EXPECT_EQ(nuxexp_examples::EvaluateExactly(parsed.query), c.sign);
    EXPECT_EQ(nuxexp_examples::Evaluate(parsed.query).sign, c.sign);
    EXPECT_EQ(ModeInForce(), NUXExpRounding::NearestMode);
  }
}

TEST_F(DemoPredicatesTest, FilterDefersTheCasesItCannotCertify) {
  // Nearly collinear, with rounded differences: the interval straddles 0.
  const auto nearly = nuxexp_examples::Orient2d({0.5, 0.5}, {12, 12}, {24, 24.000000000000004});
  EXPECT_EQ(nearly.sign, 1);
  EXPECT_EQ(nearly.stage, Stage::kExact);
  const auto easy = nuxexp_examples::Orient2d({0, 0}, {1, 0}, {0, 1});
  EXPECT_EQ(easy.stage, Stage::kFilter);
}

// Also for a caller whose flush bits are set, as a program built with
// -ffast-math has them: there only the filtered predicate runs with them,
// and its answers are judged against exact signs computed with subnormals
// kept. The extreme-scale workloads are full of subnormal products.
class DemoAgreementTest : public RoundingModeTest, public ::testing::WithParamInterface<Flush> {};

TEST_P(DemoAgreementTest, FilteredAgreesWithExactOnTheBuiltInWorkload) {
  std::vector<nuxexp_examples::Workload> workloads = nuxexp_examples::DefaultWorkloads(300);
  workloads.push_back({"subnormal queries", {}});
  std::istringstream lines(kDemoSubnormalQueries);
  for (std::string line; std::getline(lines, line);) {
    workloads.back().queries.push_back(ParseQueryLine(line).query);
  }
  for (const auto& workload : workloads) {
    for (const auto& q : workload.queries) {
      const int exact = nuxexp_examples::EvaluateExactly(q);
      const CallerFlushBits caller(GetParam());
      ASSERT_EQ(nuxexp_examples::Evaluate(q).sign, exact) << workload.name;
      ASSERT_EQ(ModeInForce(), NUXExpRounding::NearestMode) << "a predicate leaked its mode";
      ASSERT_TRUE(caller.Kept()) << "a predicate changed the caller's flush bits";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CallerFlushStates, DemoAgreementTest,
                         ::testing::ValuesIn(AllFlushStates()), FlushTestName);

// The classic picture: near the line through (12, 12) and (24, 24), plain
// doubles give wrong signs in places, the filtered predicate none.
TEST_F(DemoPredicatesTest, RobustnessPictureShowsExactSignsBesideWrongOnes) {
  const nuxexp_examples::SignGrids grids =
      nuxexp_examples::ComputeSignGrids(nuxexp_examples::PictureParameters{});
  const size_t points =
      static_cast<size_t>(nuxexp_examples::kGridSize) * nuxexp_examples::kGridSize;
  ASSERT_EQ(grids.filtered.size(), points);
  EXPECT_EQ(grids.filtered, grids.exact);
  EXPECT_NE(grids.plainDouble, grids.exact);
  EXPECT_GT(grids.wrongInDouble, 0);
  EXPECT_EQ(grids.wrongInFiltered, 0);
  // All three signs occur in the exact panel: the line runs through it.
  for (int sign : {-1, 0, 1}) {
    EXPECT_NE(std::find(grids.exact.begin(), grids.exact.end(), sign), grids.exact.end()) << sign;
  }
#if NUXEXP_DEMO_HAVE_PNG
  const std::string path =
      ::testing::TempDir() + "nuxexp_picture_" + std::to_string(getpid()) + ".png";
  ASSERT_EQ(nuxexp_examples::WritePicture(grids, path), "");
  std::ifstream png(path, std::ios::binary);
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 12, 4), "IHDR");
  const int width = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
  EXPECT_GT(width, 2 * nuxexp_examples::kGridSize);
  EXPECT_NE(nuxexp_examples::WritePicture(grids, ::testing::TempDir() + "no/such/folder.png"), "");
#endif
}

struct ParseCase {
  std::string line;
  LineStatus status;
  const char* errorContains;
};

TEST(QueryParser, AcceptsQueriesAndNamesWhatIsWrong) {
  const ParseCase cases[] = {
      {"orient 0 0 1 0 0 1", LineStatus::kQuery, ""},
      {"  incircle 0x1p-3 -0x1.8p1 1e-310 4 5 6 7 8   # note", LineStatus::kQuery, ""},
      {"", LineStatus::kNothing, ""},
      {"   \t  ", LineStatus::kNothing, ""},
      {"# only a comment", LineStatus::kNothing, ""},
      {"orient 1 2 3", LineStatus::kError, "orient takes 6 numbers, got 3"},
      {"orient 1 2 3 4 5 6 7", LineStatus::kError, "orient takes 6 numbers, got 7"},
      {"incircle 1 2 3 4 5 6", LineStatus::kError, "incircle takes 8 numbers, got 6"},
      {"orient3d 1 2 3 4 5 6 7 8 9 10 11 12", LineStatus::kQuery, ""},
      {"insphere 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", LineStatus::kQuery, ""},
      {"orient3d 1 2 3 4 5 6", LineStatus::kError, "orient3d takes 12 numbers, got 6"},
      {"insphere 1 2 3 4 5 6 7 8 9 10 11 12", LineStatus::kError,
       "insphere takes 15 numbers, got 12"},
      {"orbit 1 2 3 4 5 6", LineStatus::kError,
       "unknown query 'orbit' (expected 'orient', 'incircle', 'orient3d' or 'insphere')"},
      {"orient 0 0 1 0 nan 1", LineStatus::kError, "not a finite number: 'nan'"},
      {"orient 0 0 1 0 -inf 1", LineStatus::kError, "not a finite number: '-inf'"},
      {"orient 0 0 1 0 1e400 1", LineStatus::kError, "number out of range: '1e400'"},
      {"orient 0 0 1 0 1.5x 1", LineStatus::kError, "not a number: '1.5x'"},
      {std::string("orient 0 0 1 0 1\0 1", 20), LineStatus::kError, "not a number: '1\\x00'"},
      {"orient 0 0 1 0 \xff\xfe 1", LineStatus::kError, "not a number: '\\xff\\xfe'"},
      {"orient " + std::string(100000, '7') + " 0 1 0 0 1", LineStatus::kError,
       "number out of range: '7777"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    const ParsedLine parsed = ParseQueryLine(c.line);
    EXPECT_EQ(parsed.status, c.status) << parsed.error;
    EXPECT_NE(parsed.error.find(c.errorContains), std::string::npos) << parsed.error;
  }
  const ParsedLine hex = ParseQueryLine("incircle 0x1p-3 -0x1.8p1 1e-310 4 5 6 7 8");
  EXPECT_EQ(hex.query.kind, QueryKind::kInCircle);
  EXPECT_EQ(hex.query.coordinates[0], 0.125);
  EXPECT_EQ(hex.query.coordinates[1], -3.0);
  EXPECT_EQ(hex.query.coordinates[2], 1e-310);
}

// Random bytes and mutated queries: the parser must answer every line, with
// finite coordinates for a query and a one-line printable message for an
// error. (A libFuzzer target over the same function is in examples/.)
TEST(QueryParser, SurvivesArbitraryBytes) {
  std::uint64_t state = 12345;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned>(state >> 33);
  };
  const std::string seeds[] = {"orient 0 0 1 0 0 1", "incircle 1 2 3 4 5 6 7 8 # x",
                               "orient 0x1p3 1e5 -2 .5 3. 1e-320",
                               "insphere 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"};
  for (int i = 0; i < 50000; ++i) {
    std::string line = seeds[next() % 4];
    const int edits = 1 + next() % 6;
    for (int e = 0; e < edits; ++e) {
      const size_t at = line.empty() ? 0 : next() % line.size();
      switch (next() % 3) {
        case 0:
          line.insert(at, 1, static_cast<char>(next() & 0xFF));
          break;
        case 1:
          if (!line.empty()) line.erase(at, 1 + next() % 4);
          break;
        default:
          if (!line.empty()) line[at] = static_cast<char>(next() & 0xFF);
          break;
      }
    }
    const ParsedLine parsed = ParseQueryLine(line);
    if (parsed.status == LineStatus::kQuery) {
      for (double c : parsed.query.coordinates) ASSERT_TRUE(std::isfinite(c)) << line;
    }
    if (parsed.status == LineStatus::kError) {
      ASSERT_FALSE(parsed.error.empty());
      for (char c : parsed.error) ASSERT_GE(static_cast<unsigned char>(c), 0x20u) << line;
    }
  }
}

}  // namespace
