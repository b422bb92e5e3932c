// The operations status report: a snapshot of the acting ship's installed
// systems (condition and current value) and every ship's combat score, built
// when the status dialog opens. Main thread only.
#pragma once
#include <cstdint>
#include <string>

struct GAMESTATE;
struct CLONESHIP;

constexpr int OPERATIONSSTATUSSYSTEMROWS = 16;
constexpr int OPERATIONSSTATUSSCOREROWS = 30;

struct OPERATIONSSTATUSSCORE {
  int64_t SHIPINDEX = 0;
  int64_t WORLDOBJECTINDEX = 0;
  std::string SHIPNAME;
  int64_t COMBATSCORE = 0;
};

struct OPERATIONSSTATUSSYSTEM {
  int64_t KIND = 0;
  int64_t PERCENT = 0;
  int64_t HASVALUE = 0; // -1 / 0
  int64_t VALUE = 0;
};

struct OPERATIONSSTATUSREPORTRECORD {
  int64_t SHIPINDEX = 0;
  int64_t WORLDOBJECTINDEX = 0;
  std::string SHIPNAME;
  int64_t COMBATSCORE = 0;
  int64_t SYSTEMROWCOUNT = 0;
  OPERATIONSSTATUSSYSTEM SYSTEMROWS[OPERATIONSSTATUSSYSTEMROWS] = {};
  int64_t SCOREROWCOUNT = 0;
  OPERATIONSSTATUSSCORE SCOREROWS[OPERATIONSSTATUSSCOREROWS] = {};
};

void OPERATIONSSTATUSCLEAR(OPERATIONSSTATUSREPORTRECORD& report);
// False when there is no acting ship, the ship count is outside 0 to 30 or an
// installed device has no operational percent; the report may then hold part.
[[nodiscard]] bool OPERATIONSSTATUSBUILD(const GAMESTATE& match, OPERATIONSSTATUSREPORTRECORD& report);
[[nodiscard]] bool OPERATIONSSTATUSKINDAT(int64_t position, int64_t& kind);
int64_t OPERATIONSSTATUSBANKINDEX(const CLONESHIP& ship, int64_t kind);
[[nodiscard]] bool OPERATIONSSTATUSREADCURRENTVALUE(const CLONESHIP& ship, int64_t kind, int64_t& value);
[[nodiscard]] bool OPERATIONSSTATUSADDSYSTEM(const CLONESHIP& ship, int64_t kind, OPERATIONSSTATUSREPORTRECORD& report);
