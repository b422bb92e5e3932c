// The back end's clock: seconds since midnight for frame pacing, key repeats
// and gesture timing, and the sleep of the presentation cadence.
#pragma once
#include <cstdint>

// Length of the clock's day: elapsed times add it when the clock wrapped.
constexpr double BACKEND_DAYSECONDS = 86400.0;

// The clock: seconds since midnight, 0 <= t < 86,400, with sub-millisecond
// resolution. It is read from a monotonic clock and folded onto the day at
// the first reading, so that a step of the wall clock never disturbs frame
// pacing or key repeats; it still wraps at "midnight" (86,400 s after the
// day's start), which every elapsed-time test allows for.
double BACKEND_CLOCK();
// Sleeps the given milliseconds (nothing for 0 or less, beyond yielding).
void BACKEND_SLEEPMS(int64_t milliseconds);
// Sleeps a time shorter than the millisecond steps allow, to finish a wait
// without spinning on the clock; nothing for 0 or less. With a test's clock
// and sleep in place it does not sleep (the test's clock moves as it is read).
void BACKEND_SLEEPMICROSECONDS(int64_t microseconds);
// Tests replace the clock and the sleep; null puts the real ones back.
typedef double (*BACKENDCLOCKPROC)();
typedef void (*BACKENDSLEEPPROC)(int64_t milliseconds);
void BACKEND_SETCLOCKSOURCE(BACKENDCLOCKPROC clock, BACKENDSLEEPPROC sleep);
