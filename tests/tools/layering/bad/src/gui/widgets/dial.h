// A dial whose level is coded only in its comment, and one whose levels
// have names; a truth value and a count beside them are no codes.
#pragma once
#include <cstdint>
enum : int64_t { DIALLEVELOFF = 0, DIALLEVELLOW = 1, DIALLEVELHIGH = 2 };
constexpr int64_t DIALMAXSTOPS = 8;
struct DIAL {
  int64_t SETTING;     // 0 off, 1 low, 2 high
  int64_t LEVEL = DIALLEVELOFF;
  int64_t SHOWN = 0;   // -1 shown, 0 hidden
  int64_t STOPS = 0;   // 1..8, 0 before the first turn
};
extern int64_t DIALDEFAULT;  // 1 low, 2 high
bool DIALSET(DIAL& dial, int64_t level);
