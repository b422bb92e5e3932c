// The operations screen's two display options (the identification tag drawn
// beside each ship and the square grid over the map), the latches that make
// its keys act once per press, the captions of the two option buttons and the
// grid spacing in pixels. Every key acts on the frame it goes down and must be
// released before it acts again. Main thread only.
#pragma once
#include <cstdint>
#include <string>

struct OPERATIONSDISPLAYSTATE {
  uint8_t TAGMODE;        // one of the tag modes below
  uint8_t GRID;           // 255 while the grid is drawn, else 0
  int8_t TAGKEYHELD;      // 0 or -1
  int8_t GRIDKEYHELD;
  int8_t STATUSKEYHELD;
  int8_t HALTSHORTCUTHELD;
  uint8_t HALTKEYSHELD;   // bit 1 F1, bit 2 C, bit 4 S, bit 8 E
  uint32_t COMMANDKEYSHELD;  // bits 0 to 13
};

// Tag modes: what the identification tag beside each ship and contact shows.
enum : int64_t { OPERATIONSTAGNUMBER = 0, OPERATIONSTAGNAME = 1, OPERATIONSTAGCONFIGURATION = 2, OPERATIONSTAGOFF = 3 };

// Results of OPERATIONSDISPLAYPROCESSHALTKEYS.
enum : int64_t {
  OPERATIONSHALTNONE = 0,
  OPERATIONSHALTOPEN = 1,
  OPERATIONSHALTCONTINUE = 2,
  OPERATIONSHALTSAVE = 3,
  OPERATIONSHALTEXIT = 4
};

void OPERATIONSDISPLAYINITIALIZE(OPERATIONSDISPLAYSTATE& state);
// The tag mode after `mode` in the order above, back to the number after off
// (and after anything that is no tag mode).
int64_t OPERATIONSDISPLAYNEXTTAGMODE(int64_t mode);
void OPERATIONSDISPLAYADVANCETAG(OPERATIONSDISPLAYSTATE& state);
void OPERATIONSDISPLAYTOGGLEGRID(OPERATIONSDISPLAYSTATE& state);
std::string OPERATIONSDISPLAYTAGCAPTION(int64_t mode);
std::string OPERATIONSDISPLAYGRIDCAPTION(int64_t grid);
// True when the tag mode or the grid changed.
bool OPERATIONSDISPLAYPROCESSSHORTCUTS(OPERATIONSDISPLAYSTATE& state, bool tagkeydown, bool gridkeydown);
[[nodiscard]] bool OPERATIONSDISPLAYSTATUSSHORTCUTPRESSED(OPERATIONSDISPLAYSTATE& state, bool keydown);
[[nodiscard]] bool OPERATIONSDISPLAYHALTSHORTCUTPRESSED(OPERATIONSDISPLAYSTATE& state, bool keydown);
// Stores the three key states without acting, so that a key held while a
// prompt closes does not act afterwards.
void OPERATIONSDISPLAYDISCARDPRESENTATIONSHORTCUTS(OPERATIONSDISPLAYSTATE& state, bool tagkeydown, bool gridkeydown,
                                                   bool statuskeydown);
// 0 nothing, 1 open the halt prompt, 2 continue, 3 save, 4 exit. The robot
// sequence halt is the earlier game's halt of its robot turn sequence: F1
// halts only in a frame in which a robot ship acted, and only C continues.
int64_t OPERATIONSDISPLAYPROCESSHALTKEYS(OPERATIONSDISPLAYSTATE& state, bool haltpromptopen, bool robotsequencehalt,
                                         bool robotacted, bool f1down, bool cdown, bool sdown, bool edown);
// The number 1 to 14 of the lowest command key that went down, or 0; keys
// going down with it are latched and act only after a new press.
int64_t OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(OPERATIONSDISPLAYSTATE& state, uint32_t keymask);
// The spacing in whole pixels (halves to even), or 0 when there is no
// drawable grid.
int64_t OPERATIONSDISPLAYGRIDSPACING(int64_t cells, double scale);
