// Seconds since midnight, local time, with a replaceable source; see netclock.h.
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
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

}  // namespace

double MULTIPLAYERCLOCKSECONDS() {
  const MULTIPLAYERCLOCKSOURCE source = clockSource.load();
  return source != nullptr ? source() : systemSeconds();
}

void MULTIPLAYERSETCLOCKSOURCE(MULTIPLAYERCLOCKSOURCE source) { clockSource.store(source); }
