// The two checks write fixed texts to the real standard streams: capture
// file descriptors 1 and 2 and compare the bytes.
#if defined(_WIN32)
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <string>

#include "DiagnosticTexts.h"
#include "RoundingTestSupport.h"

namespace {

// Everything written to the file so far, through any descriptor.
std::string ReadFromStart(FILE* file) {
  std::string text;
  // The descriptor pointed at this file by `dup2` shares its offset, so this seek moves where
  // descriptor 1 or 2 writes as well. Reading on to the end puts the offset back there, and text
  // flushed later is appended, not written over the start.
  std::fseek(file, 0, SEEK_SET);
  char chunk[256];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  return text;
}

struct Captured {
  std::string out;
  std::string err;
  // Standard output already held everything before the test flushed it.
  bool outFlushedByTheCall = false;
};

// Runs `action` with descriptors 1 and 2 pointing at temporary files.
Captured CaptureStandardStreams(void (*action)()) {
  // Text still buffered from earlier output would otherwise be flushed into the temporary files
  // and counted as the action's.
  std::fflush(stdout);
  std::fflush(stderr);
  FILE* outFile = std::tmpfile();
  FILE* errFile = std::tmpfile();
  const int savedOut = dup(1);
  const int savedErr = dup(2);
  dup2(fileno(outFile), 1);
  dup2(fileno(errFile), 2);
  action();
  // Read before the flush below, to tell what the action flushed itself from what it left in the
  // buffer: a header still buffered gives "" here and the full text afterwards, so
  // `outFlushedByTheCall` is false.
  const std::string outBeforeFlush = ReadFromStart(outFile);
  std::fflush(stdout);
  std::fflush(stderr);
  Captured captured;
  captured.out = ReadFromStart(outFile);
  captured.err = ReadFromStart(errFile);
  captured.outFlushedByTheCall = outBeforeFlush == captured.out;
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  close(savedOut);
  close(savedErr);
  std::fclose(outFile);
  std::fclose(errFile);
  return captured;
}

struct CheckCase {
  const char* name;
  void (*check)();
  // The one mode under which the check must stay silent; the other three must each produce both
  // texts.
  Mode accepted;
  const char* header;
};

using RoundingCheckTest = RoundingModeTest;

TEST_F(RoundingCheckTest, ReportExactlyTheWrongModes) {
  const CheckCase checks[] = {
      {"interval", NUXExpRounding::CheckRoundingForInterval, NUXExpRounding::MinusInfinityMode,
       kIntervalHeader},
      {"rational", NUXExpRounding::CheckRoundingForRational, NUXExpRounding::NearestMode,
       kRationalHeader},
  };
  for (const CheckCase& check : checks) {
    for (Mode mode : kAllModes) {
      SCOPED_TRACE(::testing::Message() << check.name << " check under " << ModeName(mode));
      SetModeDirectly(mode);
      const ControlState before = ReadControlState();
      const Captured captured = CaptureStandardStreams(check.check);
      const ControlState after = ReadControlState();
      // Back to nearest before any expectation runs, as both control states are already stored.
      SetModeDirectly(NUXExpRounding::NearestMode);
      EXPECT_EQ(after, before) << "a check changed the control state";
      if (mode == check.accepted) {
        EXPECT_EQ(captured.out, "");
        EXPECT_EQ(captured.err, "");
      } else {
        EXPECT_EQ(captured.out, check.header);
        EXPECT_EQ(captured.err, kDescriptionOfMode[mode]);
        EXPECT_TRUE(captured.outFlushedByTheCall) << "standard output was left unflushed";
      }
    }
  }
}

}  // namespace
