// The per-frame values of the operations screen's input stage: zeroed at the
// start of every operations frame, filled by the stage (halt keys, command
// shortcuts, the map's pointer and click) and read by the map targeting and
// the command handlers later in the same frame. Main thread only.
#pragma once
#include <cstdint>

// Command shortcuts (COMMANDSHORTCUT): the number OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS
// gives the command key that went down this frame, 0 none.
enum : int64_t {
  OPERATIONSSHORTCUTNONE = 0,
  OPERATIONSSHORTCUTMOVE = 1,           // M or W
  OPERATIONSSHORTCUTIMPULSE = 2,        // I, also a move
  OPERATIONSSHORTCUTPULSER = 3,         // P
  OPERATIONSSHORTCUTDISRUPTOR = 4,      // D
  OPERATIONSSHORTCUTPHOTON = 5,         // T
  OPERATIONSSHORTCUTSCAN = 6,           // S
  OPERATIONSSHORTCUTPLASMA = 7,         // L
  OPERATIONSSHORTCUTDAMAGECONTROL = 8,  // C
  OPERATIONSSHORTCUTDRONE = 9,          // O
  OPERATIONSSHORTCUTCOMMIT = 10,        // N
  OPERATIONSSHORTCUTTRACTOR = 11,       // A
  OPERATIONSSHORTCUTRELINQUISH = 12,    // R
  OPERATIONSSHORTCUTSKIP = 13,          // K
  OPERATIONSSHORTCUTRETURN = 14,        // Q
};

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
