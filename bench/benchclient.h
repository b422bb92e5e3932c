// The whole program on the headless host for a benchmark: a clock that moves a
// millisecond a reading and never sleeps, no frame limit, the real screens
// installed. `BENCHCLIENTINSTALL` leaves the start-up to the caller, so that a
// benchmark can put a stand-in into a hook slot first; `BENCHCLIENTSTOP` shuts
// the program down and gives the host and clock back.
#pragma once
#include <cstdint>

#include "client/client.h"
#include "client/clienthooks.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host.h"

inline double BENCHCLIENTCLOCK() {
  static double now = 1000.0;
  now += 0.001;
  if (now >= 86000.0) now = 1000.0;
  return now;
}

inline void BENCHCLIENTNOSLEEP(int64_t) {}

inline void BENCHCLIENTINSTALL() {
  HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
  BACKEND_SETCLOCKSOURCE(BENCHCLIENTCLOCK, BENCHCLIENTNOSLEEP);
  BACKEND_SETFRAMELIMIT(0);
  CLIENTHOOK = CLIENTHOOKSEMPTY();
  CLIENTINSTALLSCREENS();
}

inline void BENCHCLIENTSTOP() {
  CLIENTSHUTDOWN();
  BACKEND_SETCLOCKSOURCE(nullptr, nullptr);
  HOST_SELECTWINDOWHOST(nullptr);
}
