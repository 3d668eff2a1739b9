// NUXExpFilter::Sign compiled header-only into a caller built with -O3
// -ffast-math -march=native (HostileHeaderOnlyKernel.cpp) decides the
// predicates as the contract says, on the differential's hard inputs, from
// every entry mode, with and without flushed subnormals (which such a
// caller's startup sets on x86): never a wrong sign against GMP, where it
// exists for the target; the operator form's answer wherever that is
// certain and wherever an argument is infinite or NaN; the same answer as
// the filter compiled with the suite's own flags; and the caller's control
// state as it was. NUXExpExact::Sign compiled there too: never a wrong
// sign, and the same answer as compiled with the suite's own flags.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "FilterFormulas.h"
#include "FilterTestSupport.h"
#include "HostileKernel.h"

namespace {

using namespace nuxexp_filter;

constexpr Kind kKinds[nuxexp_hostile::kFilterFormulaCount] = {
    Kind::kPlane3, Kind::kPlane4, Kind::kSpace4, Kind::kSpace5, Kind::kPlane4};
const char* const kNames[nuxexp_hostile::kFilterFormulaCount] = {"Orient2d", "InCircle", "Orient3d",
                                                                 "InSphere", "FourProducts"};

// The same formula's answers in this, the ordinary build: the filter, the
// operator form and the exact sign (2 where the oracle cannot tell).
struct Reference {
  int filter, operatorForm, exact, exactStage;
};

template <std::size_t count, typename Formula>
Reference ReferenceOf(const Formula& formula, const Coordinates& c, const EntryState& state) {
  std::array<double, count> a{};
  for (std::size_t i = 0; i < count; ++i) a[i] = c[i];
  Reference reference{0, OperatorFormSign(formula, a), 2, 0};
#if defined(NUXEXP_FILTER_EXACT_ORACLE)
  if (AllFinite(a)) reference.exact = ExactSign(formula, a);
#endif
  Enter(state);
  reference.filter = FilterSign(formula, a);
  reference.exactStage = ExactStageSign(formula, a);
  Leave();
  return reference;
}

Reference ReferenceFor(int formula, const Coordinates& c, const EntryState& state) {
  switch (formula) {
    case 0:
      return ReferenceOf<6>(kOrient2d, c, state);
    case 1:
      return ReferenceOf<8>(kInCircle, c, state);
    case 2:
      return ReferenceOf<12>(kOrient3d, c, state);
    case 3:
      return ReferenceOf<15>(kInSphere, c, state);
    default:
      return ReferenceOf<8>(kFourProducts, c, state);
  }
}

class HostileHeaderOnlyFilter : public RoundingModeTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    SetFlushBits(0);
    RoundingModeTest::TearDown();
  }
};

TEST_P(HostileHeaderOnlyFilter, DecidesAsTheContractSaysOnHardInputs) {
  const int formula = GetParam();
  const long cases = 256;
  int failures = 0;
  for (Generator generator : kGenerators) {
    Random random(0x40571Eu + 256u * static_cast<unsigned>(formula) +
                  static_cast<unsigned>(generator));
    for (long i = 0; i < cases && failures < 10; ++i) {
      Leave();
      const Coordinates c = Generate(kKinds[formula], generator, random);
      bool finite = true;
      for (int k = 0; k < nuxexp_hostile::kFilterArgumentCounts[formula]; ++k) {
        finite = finite && std::isfinite(c[static_cast<std::size_t>(k)]);
      }
      for (const EntryState& state : AllEntryStates()) {
        const Reference reference = ReferenceFor(formula, c, state);
        Enter(state);
        const CallerState before = ReadCallerState();
        const nuxexp_hostile::FilterOutcome hostile =
            nuxexp_hostile::FilterSignHeaderOnly(formula, c.data(), state.mode);
        const CallerState after = ReadCallerState();
        Leave();
        const char* problem = nullptr;
        if (!(after == before) || hostile.fieldAfter != hostile.fieldBefore) {
          problem = "the control state changed";
        } else if (hostile.sign != reference.filter) {
          problem = "not the ordinary build's answer";
        } else if (!finite && hostile.sign != reference.operatorForm) {
          problem = "with a non-finite argument, not the operator form's answer";
        } else if (IsCertain(reference.operatorForm) && hostile.sign != reference.operatorForm) {
          problem = "not the operator form's certain answer";
        } else if (reference.exact != 2 && IsCertain(hostile.sign) &&
                   hostile.sign != reference.exact) {
          problem = "WRONG: not the exact sign";
        } else if (reference.exact != 2 && IsCertain(hostile.exactStage) &&
                   hostile.exactStage != reference.exact) {
          problem = "WRONG: the exact stage: not the exact sign";
        } else if (hostile.exactStage != reference.exactStage) {
          problem = "the exact stage: not the ordinary build's answer";
        }
        if (problem == nullptr) continue;
        ++failures;
        std::array<double, 15> shown{};
        for (int k = 0; k < nuxexp_hostile::kFilterArgumentCounts[formula]; ++k) {
          shown[static_cast<std::size_t>(k)] = c[static_cast<std::size_t>(k)];
        }
        ADD_FAILURE() << kNames[formula] << " [" << GeneratorName(generator) << "] "
                      << Describe(shown) << " from " << ModeName(state.mode) << ", "
                      << FlushName(state.flush) << ": " << problem << "; header-only "
                      << SignName(hostile.sign) << ", ordinary build " << SignName(reference.filter)
                      << ", operator form " << SignName(reference.operatorForm) << ", exact "
                      << (reference.exact == 2 ? "unknown" : SignName(reference.exact))
                      << ", exact stage header-only " << SignName(hostile.exactStage)
                      << ", ordinary build " << SignName(reference.exactStage);
      }
    }
  }
}

// The hand-made traps, where a directed mode makes the computed value's
// sign wrong: never decided wrongly.
TEST_F(HostileHeaderOnlyFilter, HandMadeTrapsAreNeverDecidedWrongly) {
  for (const Trap& trap : kTraps) {
    for (const EntryState& state : AllEntryStates()) {
      Enter(state);
      const nuxexp_hostile::FilterOutcome hostile =
          nuxexp_hostile::FilterSignHeaderOnly(4, trap.arguments.data(), state.mode);
      Leave();
      EXPECT_TRUE(hostile.sign == trap.exact || hostile.sign == NUXExpUndetermined)
          << trap.what << " from " << ModeName(state.mode) << ", " << FlushName(state.flush)
          << ": got " << SignName(hostile.sign) << ", exact " << SignName(trap.exact);
      // Beyond the exact stage's range (products below 2^-968, results
      // beyond 2^995): certain only where a stage decides.
      EXPECT_TRUE(hostile.exactStage == trap.exact || hostile.exactStage == NUXExpUndetermined)
          << trap.what << " from " << ModeName(state.mode) << ", " << FlushName(state.flush)
          << ": the exact stage gives " << SignName(hostile.exactStage);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formulas, HostileHeaderOnlyFilter,
                         ::testing::Range(0, nuxexp_hostile::kFilterFormulaCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kNames[info.param]);
                         });

}  // namespace
