// The back end's clock and sleep: seconds since midnight from a monotonic
// clock, and a sleep that signals do not cut short. Tests replace both.
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

// The real clock: monotonic seconds, placed on the day by one reading of the
// local wall clock at the first call.
static double realClock() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  static const double dayoffset = [] {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<double>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  }();
  const double since = duration<double>(steady_clock::now() - start).count();
  return std::fmod(dayoffset + since, BACKEND_DAYSECONDS);
}

static void realSleep(int64_t milliseconds) {
  if (milliseconds <= 0) {
    std::this_thread::yield();
    return;
  }
  // sleep_for resumes after a signal on its own, so nothing cuts it short.
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

static BACKENDCLOCKPROC CLOCK_READ = realClock;
static BACKENDSLEEPPROC CLOCK_SLEEP = realSleep;

double BACKEND_CLOCK() { return CLOCK_READ(); }
void BACKEND_SLEEPMS(int64_t milliseconds) { CLOCK_SLEEP(milliseconds); }

void BACKEND_SLEEPMICROSECONDS(int64_t microseconds) {
  if (microseconds <= 0 || CLOCK_SLEEP != realSleep) return;
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void BACKEND_SETCLOCKSOURCE(BACKENDCLOCKPROC clock, BACKENDSLEEPPROC sleep) {
  CLOCK_READ = clock ? clock : realClock;
  CLOCK_SLEEP = sleep ? sleep : realSleep;
}
