// The earlier game's random generator: a 32-bit linear congruential generator
// (x' = x * 134775813 + 1 mod 2^32) whose whole state is two 16-bit words kept
// in the match state, so it is copied, saved and rolled back with the match.
// Every random decision of the rules is a draw from it, in a fixed order.
#pragma once
#include "rules/records.h"

// Stores the two words, each taken modulo 65536.
void ORIGINALRANDOMSEEDWORDS(RANDOMWORDS& state, int64_t low, int64_t high);

// Seeds from a clock reading: LOW = hour*256 + minute, HIGH = second*256 +
// hundredths. False, and no change, when hour 0..23, minute 0..59, second
// 0..59 or hundredths 0..99 fails (tested in that order).
[[nodiscard]] bool ORIGINALRANDOMSEEDDOSCLOCK(RANDOMWORDS& state, int64_t hour, int64_t minute, int64_t second,
                                int64_t hundredths);

// One step; the new 32-bit state value.
uint32_t ORIGINALRANDOMNEXT(RANDOMWORDS& state);

// A value 0..bound-1 from one step (the high 32 bits of bound * x'); false and
// no step when bound is outside 1..65535.
[[nodiscard]] bool ORIGINALRANDOMNEXTBOUNDED(RANDOMWORDS& state, int64_t bound, int64_t& out);

// Seeds the match's words from a clock reading, only at the start of an
// energy-allocation phase: refused during operations, while the turn awaits
// its continue command, and once any ship has armed self-destruct.
[[nodiscard]] bool GAMESEEDRANDOMDOSCLOCK(GAMESTATE& game, int64_t hour, int64_t minute, int64_t second, int64_t hundredths);
