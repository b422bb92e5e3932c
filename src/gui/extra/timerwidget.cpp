// The interval timer's clock reading, counting and tick.
#include "gui/extra/timerwidget.h"

#include <cmath>

#include "gui/extra/extrawidget.h"
#include "platform/clock.h"

namespace {

constexpr double SECONDSADAY = 86400.0;
// Compared with the gap between two clock readings in TIMERWIDGET_UPDATE.
constexpr double LONGGAP = 3600.0;  // seconds; a longer gap counts as one interval

TIMERWIDGETDATA* dataOf(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != TIMERWIDGET_DESTROY || !w->DATA) return nullptr;
  return static_cast<TIMERWIDGETDATA*>(w->DATA);
}

bool validInterval(int64_t interval) { return interval >= 1 && interval <= TIMERWIDGET_MAXINTERVAL; }

}  // namespace

// A null handler is accepted: ticks are then counted but call nothing. Flags are stored as -1 or
// 0, whatever nonzero value was passed.
WIDGET_STRUCT_* TIMERWIDGET_CREATE(std::string_view name, int64_t interval, int64_t enabled, WIDGETPROC handler) {
  if (!validInterval(interval)) return nullptr;
  WIDGET_STRUCT_* w = extraCreateWidget(name, 0, 0, 0, 0, sizeof(TIMERWIDGETDATA));
  if (!w) return nullptr;
  auto* d = static_cast<TIMERWIDGETDATA*>(w->DATA);
  d->INTERVAL = interval;
  d->ENABLED = enabled ? -1 : 0;
  d->HANDLER = handler;
  w->UPDATE = TIMERWIDGET_UPDATE;
  w->DESTROY = TIMERWIDGET_DESTROY;
  return w;
}

void TIMERWIDGET_DESTROY(WIDGET_STRUCT_* w) {
  if (!dataOf(w)) return;
  GUI_RELEASE(w->DATA);
  w->DATA = nullptr;
}

bool TIMERWIDGET_ADVANCE(WIDGET_STRUCT_* w, double milliseconds) {
  TIMERWIDGETDATA* d = dataOf(w);
  if (!d || std::isnan(milliseconds) || milliseconds < 0 ||
      milliseconds > static_cast<double>(TIMERWIDGET_MAXINTERVAL) || !d->ENABLED)
    return false;
  // Time adds up over calls until it reaches the interval. With an interval of 100, a step of 350
  // from zero takes off trunc(3.5) * 100 = 300, leaves 50 and gives one tick.
  d->ELAPSED += milliseconds;
  const double interval = static_cast<double>(d->INTERVAL);
  if (d->ELAPSED < interval) return false;
  d->ELAPSED -= std::trunc(d->ELAPSED / interval) * interval;
  d->TICKCOUNT += 1;
  // The last step: the procedure may remove the timer.
  if (d->HANDLER) d->HANDLER(w);
  return true;
}

void TIMERWIDGET_UPDATE(WIDGET_STRUCT_* w) {
  TIMERWIDGETDATA* d = dataOf(w);
  if (!d) return;
  const double now = BACKEND_CLOCK();
  // The first update after creation, a reset or SETENABLED just takes a reading, so time from
  // before it is not counted.
  if (!d->STARTED) {
    d->LASTCLOCK = now;
    d->STARTED = -1;
    return;
  }
  double elapsed = now - d->LASTCLOCK;
  // Stored before the advance, because the handler called there may remove the timer. It also
  // moves on while the timer is disabled.
  d->LASTCLOCK = now;
  // Midnight passed between the readings: from 86390 to 10 gives -86380, and adding a day makes it
  // 20 seconds.
  if (elapsed < 0) elapsed += SECONDSADAY;
  if (elapsed > LONGGAP) elapsed = static_cast<double>(d->INTERVAL) / 1000.0;
  (void)TIMERWIDGET_ADVANCE(w, elapsed * 1000.0);
}

bool TIMERWIDGET_SETINTERVAL(WIDGET_STRUCT_* w, int64_t interval) {
  TIMERWIDGETDATA* d = dataOf(w);
  if (!d || !validInterval(interval)) return false;
  d->INTERVAL = interval;
  // Progress toward the next tick is dropped, but LASTCLOCK stays, so the next update still counts
  // from the last reading.
  d->ELAPSED = 0;
  return true;
}

int64_t TIMERWIDGET_GETINTERVAL(const WIDGET_STRUCT_* w) {
  const TIMERWIDGETDATA* d = dataOf(w);
  return d ? d->INTERVAL : 0;
}

bool TIMERWIDGET_SETENABLED(WIDGET_STRUCT_* w, int64_t flag) {
  TIMERWIDGETDATA* d = dataOf(w);
  if (!d) return false;
  d->ENABLED = flag ? -1 : 0;
  d->ELAPSED = 0;
  // Forces a fresh reading, so the time spent disabled does not count.
  d->STARTED = 0;
  return true;
}

bool TIMERWIDGET_GETENABLED(const WIDGET_STRUCT_* w) {
  const TIMERWIDGETDATA* d = dataOf(w);
  return d && d->ENABLED;
}

int64_t TIMERWIDGET_GETTICKCOUNT(const WIDGET_STRUCT_* w) {
  const TIMERWIDGETDATA* d = dataOf(w);
  return d ? d->TICKCOUNT : 0;
}

// Interval, enabled flag and handler stay as they are.
void TIMERWIDGET_RESET(WIDGET_STRUCT_* w) {
  TIMERWIDGETDATA* d = dataOf(w);
  if (!d) return;
  d->ELAPSED = 0;
  d->TICKCOUNT = 0;
  d->STARTED = 0;
}
