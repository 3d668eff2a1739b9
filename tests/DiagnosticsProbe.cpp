// The two rounding checks, run in one mode in a program of their own, for a
// target where a test cannot redirect its own standard streams (WASI has no
// dup): the program writes what each stream should receive to two files,
// runs both checks on the real streams, and CheckDiagnostics.cmake compares.
//   nuxexp_diagnostics_probe MODE PREFIX    (MODE a NUXExpRounding::RoundingMode)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DiagnosticTexts.h"
#include "ModeSetters.h"
#include "NUXExpRounding.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int mode = std::atoi(argv[1]);
  if (mode < 0 || mode > 3) return 2;
  const std::string prefix = argv[2];
  std::string out, err;
  if (mode != NUXExpRounding::MinusInfinityMode) {
    out += kIntervalHeader;
    err += kDescriptionOfMode[mode];
  }
  if (mode != NUXExpRounding::NearestMode) {
    out += kRationalHeader;
    err += kDescriptionOfMode[mode];
  }
  for (const auto& [suffix, text] : {std::pair{".out", out}, std::pair{".err", err}}) {
    FILE* file = std::fopen((prefix + suffix).c_str(), "wb");
    if (file == nullptr || std::fputs(text.c_str(), file) < 0 || std::fclose(file) != 0) return 2;
  }
  NUXExpRounding guard;
  kPublicSetters[mode]();
  NUXExpRounding::CheckRoundingForInterval();
  NUXExpRounding::CheckRoundingForRational();
  return 0;
}
