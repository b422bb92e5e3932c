// Seconds since midnight, local time, with a replaceable source, and the
// steady milliseconds; see netclock.h.
#include "multiplayer/netclock.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<MULTIPLAYERCLOCKSOURCE> clockSource{nullptr};

double systemSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  // At 01:02:03.5 this is 3600 + 120 + 3 + 0.5 = 3723.5; it falls back to 0 at midnight.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

}  // namespace

double MULTIPLAYERCLOCKSECONDS() {
  // Loaded once, so the pointer tested is the one called even if another thread replaces it in
  // between.
  const MULTIPLAYERCLOCKSOURCE source = clockSource.load();
  return source != nullptr ? source() : systemSeconds();
}

void MULTIPLAYERSETCLOCKSOURCE(MULTIPLAYERCLOCKSOURCE source) { clockSource.store(source); }

int64_t MULTIPLAYERSTEADYMS() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Nanoseconds are cut to whole milliseconds: 2 s and 345678901 ns give 2345.
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
