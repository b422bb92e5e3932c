#pragma once
#include <cstdint>
// The commands a side gives: each kind has its name.
enum : int64_t { COMMANDNONE = 0, COMMANDMOVE = 1, COMMANDFIRE = 2, COMMANDREPAIR = 3, COMMANDSCAN = 4 };
struct COMMAND {
  int64_t KIND = COMMANDNONE;
  int64_t AMOUNT = 0;
};
