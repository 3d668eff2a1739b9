// The demo program end to end: input file in, answer lines, messages and
// exit status out.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct DemoRun {
  int status;
  std::string out;
  std::string err;
};

DemoRun RunDemo(const std::string& input, const std::string& arguments) {
  const std::string base = ::testing::TempDir() + "nuxexp_demo_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  {
    std::ofstream in(base + ".in", std::ios::binary);
    in << input;
  }
  const std::string command = std::string(NUXEXP_DEMO_PATH) + " " + arguments + " < " + base +
                              ".in > " + base + ".out 2> " + base + ".err";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(base + ".out"), Slurp(base + ".err")};
}

struct ProgramCase {
  const char* name;
  std::string input;
  int status;
  std::string out;
  const char* errContains;
};

TEST(DemoProgram, AnswersQueriesAndReportsTheFirstBadLine) {
  const ProgramCase cases[] = {
      {"answers with sign and stage",
       "orient 0 0 1 0 0 1\n# comment\n\norient 0 0 0 1 1 0\nincircle 1 0 0 1 -1 0 0 -1\n", 0,
       "1 filter\n-1 filter\n0 filter\n", "filter"},
      {"hard case goes to the exact stage", "orient 0.5 0.5 12 12 24 24.000000000000004\n", 0,
       "1 exact\n", "exact"},
      {"answers the good lines, then stops at a bad one",
       "orient 0 0 1 0 0 1\norient 0 0 1\norient 0 0 1 0 0 1\n", 2, "1 filter\n",
       "<stdin>:2: orient takes 6 numbers, got 3"},
      {"non-finite coordinate", "orient 0 0 1 0 inf 1\n", 2, "",
       "<stdin>:1: not a finite number: 'inf'"},
      {"overflowing literal", "incircle 0 0 1 0 0 1 1e999 0\n", 2, "",
       "<stdin>:1: number out of range"},
      {"unknown word", "hello\n", 2, "", "<stdin>:1: unknown query 'hello'"},
      {"binary garbage",
       std::string("\x7f"
                   "ELF\x02\x01\x00\x00\xff\n",
                   10),
       2, "", "<stdin>:1: unknown query"},
      {"empty input", "", 0, "", ""},
      {"last line without a line end", "orient 0 0 1 0 0 1", 0, "1 filter\n", ""},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DemoRun run = RunDemo(c.input, "-");
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_NE(run.err.find(c.errContains), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Bad current rounding mode"), std::string::npos) << run.err;
  }
}

TEST(DemoProgram, NamesTheFileInItsMessages) {
  const std::string path = ::testing::TempDir() + "nuxexp_demo_named.txt";
  {
    std::ofstream file(path);
    file << "orient 0 0 1 0 0 1\nincircle 1 2\n";
  }
  const DemoRun run = RunDemo("", path);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "1 filter\n");
  EXPECT_NE(run.err.find(path + ":2: incircle takes 8 numbers, got 2"), std::string::npos)
      << run.err;
  EXPECT_EQ(RunDemo("", path + ".missing").status, 2);
}

TEST(DemoProgram, BuiltInWorkloadHasNoDisagreements) {
  const DemoRun run = RunDemo("", "");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("0 disagreements with exact-only evaluation"), std::string::npos)
      << run.out;
}

}  // namespace
