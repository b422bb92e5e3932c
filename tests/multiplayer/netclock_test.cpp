// The multiplayer code's clock: the system's own source against local time,
// and a replaced source.
#include "multiplayer/netclock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Local seconds since midnight by the same real-time clock the source reads.
// time() will not do: it reads the coarse clock, which can lag the real-time
// clock by a tick and so stand a whole second behind it at a second's edge.
double localSecondsNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

double noonClock() { return 43200.5; }

// A zone five and a half hours off UTC for one test, so that local time and
// UTC differ in hours and minutes alike; the zone before is put back.
class NetClockZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    hadZone = zone != nullptr;
    if (hadZone) zoneBefore = zone;
    ::setenv("TZ", "VDN-5:30", 1);
    ::tzset();
  }
  void TearDown() override {
    if (hadZone)
      ::setenv("TZ", zoneBefore.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  bool hadZone = false;
  std::string zoneBefore;
};

TEST_F(NetClockZone, TheSystemSourceIsLocalSecondsSinceMidnight) {
  MULTIPLAYERSETCLOCKSOURCE(nullptr);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const double before = localSecondsNow();
    const double clock = MULTIPLAYERCLOCKSECONDS();
    const double after = localSecondsNow();
    if (after < before) continue;  // midnight passed between the readings: read again
    ASSERT_GE(clock, 0.0);
    ASSERT_LT(clock, 86400.0);
    // Read between the two readings of the same clock.
    EXPECT_GE(clock, before);
    EXPECT_LE(clock, after);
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

// The steady milliseconds are the monotonic clock's whole milliseconds: read
// between two readings of that clock, they fall between them.
TEST(NetClock, SteadyMillisecondsAreTheMonotonicClocks) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  const int64_t before = duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  const int64_t steady = MULTIPLAYERSTEADYMS();
  const int64_t after = duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  EXPECT_LE(before, steady);
  EXPECT_LE(steady, after);
}
