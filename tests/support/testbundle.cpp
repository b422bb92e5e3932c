/*
 * Builds the script text by plain string joining; the bundle joins the sections, and each section
 * sizes its rule chain from the objective count.
 */
#include "support/testbundle.h"

int64_t TESTBUNDLEOBJECTIVECOUNT(int64_t mission) {
  if (mission == 2 || mission == 6) return 2;
  // Two ships or more from mission 12 on give a fleet objective, but the test
  // catalog's mission 20 flies its solo ship alone.
  return mission >= 12 && mission != 20 ? 4 : 3;
}

std::string TESTBUNDLESECTION(int64_t mission) {
  // Every section reuses names such as "start" and "done", so the mission number keeps them
  // distinct within the bundle.
  const std::string prefix = "m" + std::to_string(mission) + ".";
  const int64_t count = TESTBUNDLEOBJECTIVECOUNT(mission);
  std::string text = "# opens, chains and completes\n";
  text += prefix + "start|mission_start|0|set_objective|0|1|@objective\n";
  text += prefix + "radio|mission_start|0|dialogue|0|0|@radio\n";
  // Starts at 1 because the start rule opens objective 0; a count of 3 adds open1 and open2,
  // waiting on objectives 0 and 1.
  for (int64_t i = 1; i < count; ++i) {
    const std::string before = std::to_string(i - 1);
    text += prefix + "open" + std::to_string(i) + "|objective_changed|0|set_objective|" + std::to_string(i) +
            "|1|@objective|objective_state|" + before + "|2\n";
  }
  // Objectives count from 0, so mission 2, with two, completes on objective 1.
  text += prefix + "done|objective_changed|0|complete|0|0|@outcome|objective_state|" + std::to_string(count - 1) +
          "|2\n";
  return text;
}

std::string TESTBUNDLETEXT() {
  std::string text = "# test mission scripts\n";
  for (int64_t m = 0; m < 24; ++m) text += "# mission=" + std::to_string(m) + "\n" + TESTBUNDLESECTION(m);
  return text;
}
