// The multiplayer code's clock: the system's own source against local time,
// and a replaced source.
#include "multiplayer/netclock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

double localSecondsNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

double noonClock() { return 43200.5; }

TEST(NetClock, TheSystemSourceIsLocalSecondsSinceMidnight) {
  MULTIPLAYERSETCLOCKSOURCE(nullptr);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const double before = localSecondsNow();
    const double clock = MULTIPLAYERCLOCKSECONDS();
    const double after = localSecondsNow();
    if (after < before) continue;  // midnight passed between the readings: read again
    ASSERT_GE(clock, 0.0);
    ASSERT_LT(clock, 86400.0);
    // Whole seconds on either side; the clock carries the fraction.
    EXPECT_GE(clock, before);
    EXPECT_LT(clock, after + 1.0);
    return;
  }
  FAIL() << "midnight passed on every attempt";
}

TEST(NetClock, AReplacedSourceAnswersUntilItIsTakenBack) {
  MULTIPLAYERSETCLOCKSOURCE(noonClock);
  EXPECT_EQ(MULTIPLAYERCLOCKSECONDS(), 43200.5);
  MULTIPLAYERSETCLOCKSOURCE(nullptr);
  // Back on the system's clock: within two seconds of local time, counted
  // round midnight.
  double apart = MULTIPLAYERCLOCKSECONDS() - localSecondsNow();
  if (apart < 0) apart = -apart;
  if (apart > 43200.0) apart = 86400.0 - apart;
  EXPECT_LT(apart, 2.0);
}

}  // namespace
