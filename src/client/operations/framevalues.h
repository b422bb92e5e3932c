// The per-frame values of the operations screen's input stage: zeroed at the
// start of every operations frame, filled by the stage (halt keys, command
// shortcuts, the map's pointer and click) and read by the map targeting and
// the command handlers later in the same frame. Main thread only.
#pragma once
#include <cstdint>

// Truth values -1/0.
struct OPERATIONSFRAMEVALUES {
  int64_t LEAVEREQUEST;
  int64_t HALTEDATKEYS;
  int64_t HALTKEYACTION;
  int64_t HALTSAVEREQUEST;
  int64_t HALTBUTTONPRESSED;
  int64_t ROBOTHALTSTYLE;
  int64_t ROBOTCOMMANDISSUED;
  int64_t INPUTACTIVESHIP;
  int64_t COMMANDSHORTCUTKEYS;
  int64_t COMMANDSHORTCUT;
  int64_t MAPPOINTERX, MAPPOINTERY;
  int64_t MAPCLICK;
  int64_t MAPCLICKALLOWED;
};
extern OPERATIONSFRAMEVALUES OPERATIONSFRAME;
