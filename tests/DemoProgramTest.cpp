// The demo program end to end: input file in, answer lines, messages and
// exit status out.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "DemoSubnormalQueries.h"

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

// The program's standard output goes to `standardOutput` where one is named
// (a device such as /dev/full, not read back), else to a file that is.
DemoRun RunDemo(const std::string& input, const std::string& arguments,
                const char* program = NUXEXP_DEMO_PATH, const std::string& standardOutput = "") {
  // Named by test and process, so that builds testing side by side on one
  // machine do not share files.
  const std::string base = ::testing::TempDir() + "nuxexp_demo_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(getpid());
  {
    std::ofstream in(base + ".in", std::ios::binary);
    in << input;
  }
  const std::string out = standardOutput.empty() ? base + ".out" : standardOutput;
  const std::string command = std::string(program) + " " + arguments + " < " + base + ".in > " +
                              out + " 2> " + base + ".err";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, standardOutput.empty() ? Slurp(out) : "",
          Slurp(base + ".err")};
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
       "orient 0 0 1 0 0 1\n# comment\n\norient 0 0 0 1 1 0\nincircle 1 0 0 1 -1 0 0 -1\n"
       "orient3d 0 0 0 1 0 0 0 1 0 0 0 -1\ninsphere 0 0 0 1 0 0 0 1 0 0 0 -1 5 5 5\n",
       0, "1 filter\n-1 filter\n0 filter\n1 filter\n-1 filter\n", ""},
      {"hard case goes to the exact stage", "orient 0.5 0.5 12 12 24 24.000000000000004\n", 0,
       "1 exact\n", ""},
      {"answers the good lines, then stops at a bad one",
       "orient 0 0 1 0 0 1\norient 0 0 1\norient 0 0 1 0 0 1\n", 2, "1 filter\n",
       "<stdin>:2: orient takes 6 numbers, got 3"},
      {"non-finite coordinate", "orient 0 0 1 0 inf 1\n", 2, "",
       "<stdin>:1: not a finite number: 'inf'"},
      {"overflowing literal", "incircle 0 0 1 0 0 1 1e999 0\n", 2, "",
       "<stdin>:1: number out of range"},
      // Read as 0, each would make the query a degenerate one.
      {"literal underflowing to zero", "orient 0 0 1 0 0 1e-400\n", 2, "",
       "<stdin>:1: number out of range: '1e-400'"},
      {"underflow stops the run at its line", "orient 0 0 1 0 0 1\norient 0 0 1 0 0 2e-324\n", 2,
       "1 filter\n", "<stdin>:2: number out of range: '2e-324'"},
      {"hexadecimal literal underflowing to zero", "orient -0x1p-1100 0 1 0 0 1\n", 2, "",
       "<stdin>:1: number out of range: '-0x1p-1100'"},
      // The first's products fall below the exact stage's range: GMP decides.
      {"subnormals and zeros written with any exponent are kept",
       "orient 0 0 1e-310 0 0 1e-310\norient 0 0 1 0 3e-324 0e-400\n"
       "orient 0x0p-2000 -0.0e-999 1 0 0 1\n",
       0, "1 rational\n0 filter\n1 filter\n", ""},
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

struct CommandLineCase {
  const char* arguments;
  int status;
  const char* outContains;
  const char* errContains;
};

// The conventions of a command-line tool: help and version on standard
// output with status 0, usage errors on standard error with status 2, and
// in file mode nothing but the answers unless --compare asks for more.
TEST(DemoProgram, FollowsCommandLineConventions) {
  const std::string queries = "orient 0 0 1 0 0 1\n";
  const CommandLineCase cases[] = {
      {"--help", 0, "usage: nuxexp-predicates", ""},
      {"-h", 0, "nuxexp-predicates -h | --help | --version", ""},
      {"--version", 0, "NUXExpIntervalArithmetic 1.", ""},
      {"--bogus", 2, "", "unknown option --bogus"},
      {"-x -", 2, "", "unknown option -x"},
      {"- -", 2, "", "one input file at most"},
      {"--compare", 2, "", "--compare needs an input file"},
      {"--queries", 2, "", "--queries needs a whole number"},
      {"--queries 2.5", 2, "", "--queries needs a whole number"},
      {"--queries 8 -", 2, "", "--queries is for the built-in workloads"},
      {"-", 0, "1 filter\n", ""},
      {"--compare -", 0, "1 filter\n",
       "1 queries, 100.0% certified by the filter, 0 disagreements"},
      {"picture", 2, "", "picture needs an output file"},
      {"picture --u 3", 2, "", "picture needs an output file"},
      {"picture out.png --w 3", 2, "", "unknown option --w"},
      {"picture out.png --u", 2, "", "--u needs a value"},
      {"picture out.png --q 1", 2, "", "bad value for --q: 1"},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const DemoRun run = RunDemo(queries, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.out.find(c.outContains), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.errContains), std::string::npos) << run.err;
    // A usage error: what was wrong, and where the usage is, not all of it.
    if (c.status == 2) {
      EXPECT_EQ(run.err.rfind(std::string("nuxexp-predicates: ") + c.errContains, 0), 0u)
          << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
      const std::string pointer =
          "\nnuxexp-predicates: see 'nuxexp-predicates --help' for the usage\n";
      EXPECT_EQ(run.err.find(pointer), run.err.size() - pointer.size()) << run.err;
    }
  }
  // Answers alone: nothing on standard error.
  EXPECT_EQ(RunDemo(queries, "-").err, "");
  EXPECT_EQ(RunDemo(queries, "-h").out, RunDemo(queries, "--help").out);
}

#if NUXEXP_DEMO_HAVE_PNG
TEST(DemoProgram, DrawsThePicture) {
  const std::string path =
      ::testing::TempDir() + "nuxexp_demo_picture_" + std::to_string(getpid()) + ".png";
  const DemoRun run = RunDemo("", "picture " + path + " --p 0.5,0.5 --u 0x1p-53");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("the filter 0"), std::string::npos) << run.out;
  EXPECT_EQ(Slurp(path).substr(1, 3), "PNG");
  // '-': the same picture on standard output, and the summary beside it on
  // standard error.
  const DemoRun toStandardOutput = RunDemo("", "picture - --p 0.5,0.5 --u 0x1p-53");
  EXPECT_EQ(toStandardOutput.status, 0) << toStandardOutput.err;
  EXPECT_TRUE(toStandardOutput.out == Slurp(path)) << toStandardOutput.out.size() << " bytes";
  EXPECT_NE(toStandardOutput.err.find("<stdout>: 256 x 256 points"), std::string::npos)
      << toStandardOutput.err;
}
#endif

struct WriteFailureCase {
  const char* arguments;
  const char* errContains;
};

// A write that fails, to a full disk, is an error like any other: a message
// on standard error, once, and exit status 2, whichever output it was.
TEST(DemoProgram, ReportsAFailedWrite) {
  const std::string standardOutputFull = "<stdout>: write error: No space left on device";
  const WriteFailureCase cases[] = {
    {"-", standardOutputFull.c_str()},
    {"--compare -", standardOutputFull.c_str()},
    {"--help", standardOutputFull.c_str()},
    {"-h", standardOutputFull.c_str()},
    {"--version", standardOutputFull.c_str()},
    {"--queries 8", standardOutputFull.c_str()},
#if NUXEXP_DEMO_HAVE_PNG
    {"picture -", "<stdout>: cannot write the PNG: No space left on device"},
#endif
  };
  for (const WriteFailureCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const DemoRun run = RunDemo("orient 0 0 1 0 0 1\n", c.arguments, NUXEXP_DEMO_PATH, "/dev/full");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(std::string("nuxexp-predicates: ") + c.errContains), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("write"), run.err.rfind("write")) << run.err;
  }
  // A bad line after the answers: both reported, the answers' write first.
  const DemoRun badLine =
      RunDemo("orient 0 0 1 0 0 1\nhello\n", "-", NUXEXP_DEMO_PATH, "/dev/full");
  EXPECT_EQ(badLine.status, 2);
  EXPECT_LT(badLine.err.find(standardOutputFull), badLine.err.find("<stdin>:2: unknown query"))
      << badLine.err;
#if NUXEXP_DEMO_HAVE_PNG
  // The picture's own file.
  const DemoRun pictureFile = RunDemo("", "picture /dev/full");
  EXPECT_EQ(pictureFile.status, 2);
  EXPECT_NE(pictureFile.err.find("/dev/full: cannot write the PNG: No space left on device"),
            std::string::npos)
      << pictureFile.err;
#endif
}

struct NamedFileCase {
  const char* name;
  const char* command;  // what comes before the file's path
  const char* content;  // written to the file first; none: no file there
  const char* suffix;   // after the file's path
  const char* out;
  const char* errAfterPath;
};

// Messages about a file name it and, for a line of it, the line; where the
// system refused to open it, its reason.
TEST(DemoProgram, NamesTheFileInItsMessages) {
  const NamedFileCase cases[] = {
    {"a bad line", "", "orient 0 0 1 0 0 1\nincircle 1 2\n", "", "1 filter\n",
     ":2: incircle takes 8 numbers, got 2"},
    {"a number underflowing to zero", "", "orient 0 0 1 0 0 1\norient 0 0 1 0 0 1e-400\n", "",
     "1 filter\n", ":2: number out of range: '1e-400'"},
    {"a missing file", "", nullptr, "", "", ": cannot open: No such file or directory"},
    // Refused for root too, unlike a file without read permission.
    {"a path through a file", "", "orient 0 0 1 0 0 1\n", "/queries", "",
     "/queries: cannot open: Not a directory"},
#if NUXEXP_DEMO_HAVE_PNG
    {"the picture's file", "picture ", "", "/out.png", "",
     "/out.png: cannot open for writing: Not a directory"},
#endif
  };
  int index = 0;
  for (const NamedFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = ::testing::TempDir() + "nuxexp_demo_named_" +
                             std::to_string(getpid()) + "_" + std::to_string(index++) + ".txt";
    std::remove(path.c_str());
    if (c.content != nullptr) std::ofstream(path) << c.content;
    const DemoRun run = RunDemo("", c.command + path + c.suffix);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "nuxexp-predicates: " + path + c.errAfterPath + "\n");
  }
}

TEST(DemoProgram, BuiltInWorkloadHasNoDisagreements) {
  const DemoRun run = RunDemo("", "--queries 2000");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("insphere  near a sphere, rounded"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0 disagreements with exact-only evaluation"), std::string::npos)
      << run.out;
}

#if defined(NUXEXP_DEMO_FAST_MATH_PATH)
// Linked with -ffast-math, the program runs with the flush bits set from
// its start: its answers, queries with subnormal coordinates and products
// among them, must be those of the program without them, and agree with
// exact evaluation.
TEST(DemoProgram, LinkedWithFastMathAnswersAsWithout) {
  const std::string queries = kDemoSubnormalQueries;
  const DemoRun plain = RunDemo(queries, "--compare -");
  const DemoRun fastMath = RunDemo(queries, "--compare -", NUXEXP_DEMO_FAST_MATH_PATH);
  EXPECT_EQ(fastMath.status, 0) << fastMath.err;
  EXPECT_EQ(fastMath.out, plain.out);
  EXPECT_NE(fastMath.err.find(" 0 disagreements"), std::string::npos) << fastMath.err;
  const DemoRun workload = RunDemo("", "--queries 2000", NUXEXP_DEMO_FAST_MATH_PATH);
  EXPECT_EQ(workload.status, 0) << workload.err;
  EXPECT_NE(workload.out.find("0 disagreements with exact-only evaluation"), std::string::npos)
      << workload.out;
}
#endif

}  // namespace
