// The operations screen's display options and key latches (see display.h).
#include "client/operations/display.h"

#include <cmath>

#include "client/operations/framevalues.h"

// Keeps the display options and turns raw key states into single actions, all on a state object
// the caller owns. Callers pass whether each key is down now; a function compares that with the
// stored latch, stores the new state and reports only fresh presses. Single keys share one helper,
// while the halt and command keys are latched as bit masks.
void OPERATIONSDISPLAYINITIALIZE(OPERATIONSDISPLAYSTATE& state) { state = OPERATIONSDISPLAYSTATE{}; }

int64_t OPERATIONSDISPLAYNEXTTAGMODE(int64_t mode) {
  return mode >= OPERATIONSTAGNUMBER && mode < OPERATIONSTAGOFF ? mode + 1 : OPERATIONSTAGNUMBER;
}

void OPERATIONSDISPLAYADVANCETAG(OPERATIONSDISPLAYSTATE& state) {
  state.TAGMODE = static_cast<uint8_t>(OPERATIONSDISPLAYNEXTTAGMODE(state.TAGMODE));
}

void OPERATIONSDISPLAYTOGGLEGRID(OPERATIONSDISPLAYSTATE& state) { state.GRID = state.GRID ? 0 : 255; }

std::string OPERATIONSDISPLAYTAGCAPTION(int64_t mode) {
  switch (mode) {
    case OPERATIONSTAGNUMBER: return "ID Tag: Number";
    case OPERATIONSTAGNAME: return "ID Tag: Name";
    case OPERATIONSTAGCONFIGURATION: return "ID Tag: Config";
    default: return "ID Tag: Off";
  }
}

std::string OPERATIONSDISPLAYGRIDCAPTION(int64_t grid) { return grid ? "Grid: On" : "Grid: Off"; }

// Acts when the key is down now and was not held; then the latch follows the key.
static bool edge(int8_t& held, bool down) {
  // The old latch must be read before the next line overwrites it, or no press would ever be seen.
  const bool pressed = down && held == 0;
  held = down ? -1 : 0;
  return pressed;
}

bool OPERATIONSDISPLAYPROCESSSHORTCUTS(OPERATIONSDISPLAYSTATE& state, bool tagkeydown, bool gridkeydown) {
  bool changed = false;
  if (edge(state.TAGKEYHELD, tagkeydown)) {
    OPERATIONSDISPLAYADVANCETAG(state);
    changed = true;
  }
  // Tested independently of the tag key, so both latches stay current and one call can change both
  // options.
  if (edge(state.GRIDKEYHELD, gridkeydown)) {
    OPERATIONSDISPLAYTOGGLEGRID(state);
    changed = true;
  }
  return changed;
}

bool OPERATIONSDISPLAYSTATUSSHORTCUTPRESSED(OPERATIONSDISPLAYSTATE& state, bool keydown) {
  return edge(state.STATUSKEYHELD, keydown);
}

bool OPERATIONSDISPLAYHALTSHORTCUTPRESSED(OPERATIONSDISPLAYSTATE& state, bool keydown) {
  return edge(state.HALTSHORTCUTHELD, keydown);
}

void OPERATIONSDISPLAYDISCARDPRESENTATIONSHORTCUTS(OPERATIONSDISPLAYSTATE& state, bool tagkeydown, bool gridkeydown,
                                                   bool statuskeydown) {
  state.TAGKEYHELD = tagkeydown ? -1 : 0;
  state.GRIDKEYHELD = gridkeydown ? -1 : 0;
  state.STATUSKEYHELD = statuskeydown ? -1 : 0;
}

int64_t OPERATIONSDISPLAYPROCESSHALTKEYS(OPERATIONSDISPLAYSTATE& state, bool haltpromptopen, bool robotsequencehalt,
                                         bool robotacted, bool f1down, bool cdown, bool sdown, bool edown) {
  const uint8_t current = static_cast<uint8_t>((f1down ? 1 : 0) | (cdown ? 2 : 0) | (sdown ? 4 : 0) | (edown ? 8 : 0));
  // With F1 still held (1) and C newly pressed, current is 3 and edges is 2, so only C counts.
  const uint8_t edges = static_cast<uint8_t>(current & ~state.HALTKEYSHELD);
  // Stored before any return, so a key pressed while it has no effect is used up and cannot act
  // later without a release.
  state.HALTKEYSHELD = current;
  if (!haltpromptopen) {
    if (!(edges & 1)) return OPERATIONSHALTNONE;
    return robotsequencehalt && !robotacted ? OPERATIONSHALTNONE : OPERATIONSHALTOPEN;
  }
  // When several keys go down together the first match wins, in the order C, S, E, F1.
  if (edges & 2) return OPERATIONSHALTCONTINUE;
  if (edges & 4) return OPERATIONSHALTSAVE;
  if (edges & 8) return OPERATIONSHALTEXIT;
  if (!robotsequencehalt && (edges & 1)) return OPERATIONSHALTCONTINUE;
  return OPERATIONSHALTNONE;
}

int64_t OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(OPERATIONSDISPLAYSTATE& state, uint32_t keymask) {
  const uint32_t mask = keymask & ((1u << OPERATIONSSHORTCUTCOUNT) - 1u);
  // If bits 2 and 5 go down together, the loop returns the command for bit 2 and bit 5 is already
  // latched.
  const uint32_t edges = mask & ~state.COMMANDKEYSHELD;
  state.COMMANDKEYSHELD = mask;
  for (int64_t bit = 0; bit < OPERATIONSSHORTCUTCOUNT; ++bit)
    if (edges & (1u << bit)) return OPERATIONSSHORTCUTMOVE + bit;
  return OPERATIONSSHORTCUTNONE;
}

int64_t OPERATIONSDISPLAYGRIDSPACING(int64_t cells, double scale) {
  // Written as a negated comparison so that a NaN scale is refused too.
  if (cells < 1 || !(scale > 0.0)) return 0;
  const double p = static_cast<double>(cells) * scale;
  if (p < 1.0 || p > 2147483647.0) return 0;
  // 5 cells at scale 0.5 give 2.5, which rounds to 2; 7 cells give 3.5, which rounds to 4.
  return static_cast<int64_t>(std::nearbyint(p));
}
