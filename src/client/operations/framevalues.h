// The per-frame values of the operations screen's input stage: zeroed at the
// start of every operations frame, filled by the stage (halt keys, command
// shortcuts, the map's pointer and click) and read by the map targeting and
// the command handlers later in the same frame. Main thread only.
#pragma once
#include <cstdint>

#include "platform/scancodes.h"

// Command shortcuts (COMMANDSHORTCUT): the number OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS
// gives the command key that went down this frame, 0 none.
enum : int64_t {
  OPERATIONSSHORTCUTNONE = 0,
  OPERATIONSSHORTCUTMOVE = 1,
  OPERATIONSSHORTCUTIMPULSE = 2,  // also a move
  OPERATIONSSHORTCUTPULSER = 3,
  OPERATIONSSHORTCUTDISRUPTOR = 4,
  OPERATIONSSHORTCUTPHOTON = 5,
  OPERATIONSSHORTCUTSCAN = 6,
  OPERATIONSSHORTCUTPLASMA = 7,
  OPERATIONSSHORTCUTDAMAGECONTROL = 8,
  OPERATIONSSHORTCUTDRONE = 9,
  OPERATIONSSHORTCUTTRANSPORTER = 10,  // the transporter teams, only while no weapon control runs
  OPERATIONSSHORTCUTTRACTOR = 11,
  OPERATIONSSHORTCUTRELINQUISH = 12,
  OPERATIONSSHORTCUTSKIP = 13,
  OPERATIONSSHORTCUTRETURN = 14,
  OPERATIONSSHORTCUTCOUNT = 14,
};

// The key of each shortcut, OPERATIONSSHORTCUTKEYS[shortcut - 1]; W is a
// second key of the move.
constexpr int64_t OPERATIONSSHORTCUTKEYS[OPERATIONSSHORTCUTCOUNT] = {
    SCANCODE_M, SCANCODE_I, SCANCODE_P, SCANCODE_D, SCANCODE_T, SCANCODE_S, SCANCODE_L,
    SCANCODE_C, SCANCODE_O, SCANCODE_N, SCANCODE_A, SCANCODE_R, SCANCODE_K, SCANCODE_Q};
constexpr int64_t OPERATIONSSHORTCUTMOVEKEY2 = SCANCODE_W;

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
