// White-box: the library's sources are compiled into this test with a seam
// that counts every read and write of the control state, to prove the
// "one read, at most one write" contract of every member.
#include "RoundingTestSupport.h"

NUXEXP_BEGIN_NAMESPACE
namespace NUXExpPlatform {
thread_local unsigned long controlReads = 0;
thread_local unsigned long controlWrites = 0;
}  // namespace NUXExpPlatform
NUXEXP_END_NAMESPACE

namespace {

struct Accesses {
  unsigned long reads;
  unsigned long writes;
  bool operator==(const Accesses& other) const {
    return reads == other.reads && writes == other.writes;
  }
};

std::ostream& operator<<(std::ostream& out, const Accesses& accesses) {
  return out << accesses.reads << " read(s), " << accesses.writes << " write(s)";
}

template <typename Action>
Accesses Count(Action action) {
  NUXExpPlatform::controlReads = 0;
  NUXExpPlatform::controlWrites = 0;
  action();
  return {NUXExpPlatform::controlReads, NUXExpPlatform::controlWrites};
}

using ControlAccessTest = RoundingModeTest;

TEST_F(ControlAccessTest, PublicSettersReadOnceAndWriteOnlyWhenTheModeDiffers) {
  for (Mode from : kAllModes) {
    for (Mode to : kAllModes) {
      NUXExpRounding guard;
      SetModeDirectly(from);
      const Accesses accesses = Count(kPublicSetters[to]);
      EXPECT_EQ(accesses, (Accesses{1, from == to ? 0ul : 1ul}))
          << ModeName(from) << " -> " << ModeName(to);
      EXPECT_EQ(ModeInForce(), to);
    }
  }
}

TEST_F(ControlAccessTest, GetRoundingModeReadsOnce) {
  EXPECT_EQ(Count([] { NUXExpRoundingTestPeer::GetRoundingMode(); }), (Accesses{1, 0}));
}

TEST_F(ControlAccessTest, ARunOfOperatorsWritesOnlyOnTheFirst) {
  NUXExpRounding guard;
  NUXExpInterval t(Opaque(1.0)), u(Opaque(2.0)), s(Opaque(3.0)), v(Opaque(5.0));
  EXPECT_EQ(Count([&] { t -= u; }), (Accesses{1, 1}));
  EXPECT_EQ(Count([&] { s -= v; }), (Accesses{1, 0}));
  EXPECT_EQ(Count([&] { t *= s; }), (Accesses{1, 0}));
  EXPECT_EQ(Count([&] { t += s; }), (Accesses{1, 0}));
  EXPECT_EQ(Count([&] { t /= s; }), (Accesses{1, 0}));
}

TEST_F(ControlAccessTest, QueriesAndNegationDoNotTouchTheControlState) {
  const NUXExpInterval x(Opaque(1.0), Opaque(2.0));
  EXPECT_EQ(Count([&] {
              (void)x.Sign();
              (void)x.Estimate();
              (void)-x;
            }),
            (Accesses{0, 0}));
}

TEST_F(ControlAccessTest, GuardReadsOnConstructionAndRestoresLazily) {
  NUXExpRounding* guard = nullptr;
  EXPECT_EQ(Count([&] { guard = new NUXExpRounding; }), (Accesses{1, 0}));
  NUXExpRounding* copy = nullptr;
  EXPECT_EQ(Count([&] { copy = new NUXExpRounding(*guard); }), (Accesses{0, 0}));
  EXPECT_EQ(Count([&] { *copy = *guard; }), (Accesses{0, 0}));
  NUXExpRounding::SetPlusInfinityMode();
  EXPECT_EQ(Count([&] { guard->ResetOriginalMode(); }), (Accesses{1, 1}));
  EXPECT_EQ(Count([&] { guard->ResetOriginalMode(); }), (Accesses{1, 0}));
  EXPECT_EQ(Count([&] { delete copy; }), (Accesses{1, 0}));
  EXPECT_EQ(Count([&] { delete guard; }), (Accesses{1, 0}));
}

TEST_F(ControlAccessTest, ChecksReadOnceAndNeverWrite) {
  EXPECT_EQ(Count(NUXExpRounding::CheckRoundingForRational), (Accesses{1, 0}));
  NUXExpRounding guard;
  NUXExpRounding::SetMinusInfinityMode();
  EXPECT_EQ(Count(NUXExpRounding::CheckRoundingForInterval), (Accesses{1, 0}));
}

}  // namespace
