// The interval timer: an invisible widget that calls a procedure every
// INTERVAL milliseconds of the clock in seconds since midnight, inside the
// GUI core's update pass, so it ticks only while registered and live and at
// most once a frame. A pass over midnight counts as the time it was; a gap
// above an hour counts as exactly one interval; several intervals between
// two updates give one tick, the remainder below an interval carried on.
//
// A widget is a timer when its destroy callback is TIMERWIDGET_DESTROY;
// every procedure refuses any other widget with its failure value. The
// procedure may remove its own timer.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/core/widget.h"

constexpr int64_t TIMERWIDGET_MAXINTERVAL = 86400000;  // milliseconds, one day

struct TIMERWIDGETDATA {
  int64_t INTERVAL;  // milliseconds
  double ELAPSED;    // milliseconds toward the next tick
  double LASTCLOCK;  // seconds since midnight at the last update
  int64_t STARTED;
  int64_t ENABLED;
  int64_t TICKCOUNT;
  WIDGETPROC HANDLER;
};

WIDGET_STRUCT_* TIMERWIDGET_CREATE(std::string_view name, int64_t interval, int64_t enabled, WIDGETPROC handler);
void TIMERWIDGET_DESTROY(WIDGET_STRUCT_* w);
void TIMERWIDGET_UPDATE(WIDGET_STRUCT_* w);
[[nodiscard]] bool TIMERWIDGET_SETINTERVAL(WIDGET_STRUCT_* w, int64_t interval);
int64_t TIMERWIDGET_GETINTERVAL(const WIDGET_STRUCT_* w);
[[nodiscard]] bool TIMERWIDGET_SETENABLED(WIDGET_STRUCT_* w, int64_t flag);
[[nodiscard]] bool TIMERWIDGET_GETENABLED(const WIDGET_STRUCT_* w);
int64_t TIMERWIDGET_GETTICKCOUNT(const WIDGET_STRUCT_* w);
void TIMERWIDGET_RESET(WIDGET_STRUCT_* w);
// Counts the milliseconds as if they had passed; true when a tick was
// delivered. Refused (false, nothing changed) for a value that is not a
// number, below 0 or above one day, and while the timer is disabled.
[[nodiscard]] bool TIMERWIDGET_ADVANCE(WIDGET_STRUCT_* w, double milliseconds);
