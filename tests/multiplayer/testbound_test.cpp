// Every test of this program ends within a bound far above any test's own
// run, the sanitizer builds' included. One that has not has hung in a wait
// without a bound of its own (a join of a worker that can never end, a lock
// that a thread kept): the program ends there, failed, naming the test, long
// before CTest's limit would stop it with nothing said.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "nettest.h"

namespace {

// The hundred-turn match between programs takes seconds here and has taken
// minutes under a sanitizer on a loaded two-core machine; its own waits fail
// within seconds of silence, so the bound only catches a wait that has none.
constexpr unsigned TESTBOUNDSECONDS = 600;

char runningTest[512];

void testHung(int) {
  static const char said[] = "\nthe test did not end within the program's bound, hung in a wait: ";
  ssize_t written = ::write(STDERR_FILENO, said, sizeof said - 1);
  written = ::write(STDERR_FILENO, runningTest, std::strlen(runningTest));
  written = ::write(STDERR_FILENO, "\n", 1);
  (void)written;
  ::_exit(EXIT_FAILURE);
}

class TestBound : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& test) override {
    std::snprintf(runningTest, sizeof runningTest, "%s.%s", test.test_suite_name(), test.name());
    nettest::HUNG = false;
    std::signal(SIGALRM, testHung);
    ::alarm(TESTBOUNDSECONDS);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { ::alarm(0); }
};

// Registered at start-up, before main runs the tests.
[[maybe_unused]] const bool testBound = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestBound);
  nettest::SHORTENAFTERHANG = true;
  return true;
}();

}  // namespace

// A call that never returns ends the program within its limit, failed,
// naming what it waited for; one that returns in time goes on as usual.
TEST(NetTestBoundDeathTest, ACallThatNeverReturnsEndsTheProgramNamingItsWait) {
  EXPECT_EXIT(nettest::returnsWithin(
                  "a join that never ends", [] { std::this_thread::sleep_for(std::chrono::hours(1)); },
                  std::chrono::milliseconds(50)),
              ::testing::ExitedWithCode(EXIT_FAILURE), "gave up after 50 ms waiting for a join that never ends");
  int calls = 0;
  nettest::returnsWithin("a call that returns", [&] { ++calls; }, std::chrono::milliseconds(50));
  EXPECT_EQ(calls, 1);
}

// Once a wait of a test has run out, its later waits look once: a test
// whose other end never comes fails within one safety time. The next test
// waits in full again.
TEST(NetTestBound, AWaitThatRanOutShortensTheTestsLaterWaits) {
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(nettest::waitWithin(std::chrono::milliseconds(200), [] { return false; }));
  EXPECT_TRUE(nettest::HUNG.load());
  const auto later = std::chrono::steady_clock::now();
  EXPECT_FALSE(nettest::waitFor([] { return false; }));
  EXPECT_LT(std::chrono::steady_clock::now() - later, std::chrono::seconds(1)) << "the later wait took its whole time";
  EXPECT_GE(later - started, std::chrono::milliseconds(200)) << "the first wait was cut short";
  // A condition that already holds is still seen.
  EXPECT_TRUE(nettest::waitFor([] { return true; }));
  nettest::HUNG = false;  // this test's failures were its own checks
}

// A test still running at the program's bound ends the program, failed,
// naming itself.
TEST(NetTestBoundDeathTest, ATestPastTheBoundEndsTheProgramNamingIt) {
  EXPECT_EXIT(
      {
        ::alarm(1);  // the bound, brought forward
        std::this_thread::sleep_for(std::chrono::seconds(30));
      },
      ::testing::ExitedWithCode(EXIT_FAILURE),
      "hung in a wait: NetTestBoundDeathTest.ATestPastTheBoundEndsTheProgramNamingIt");
}
