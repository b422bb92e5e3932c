// The screen a joined player's match needs, for the test programs that play
// a network match: when the screen shown lags behind the host's state (the
// allocation shown once operations began, or operations shown once the next
// allocation began), the program enters the screen that state needs. Where
// the screens follow the match themselves this finds nothing to do.
#pragma once
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/screens/operationsflow.h"
#include "rules/rules.h"

namespace followmatch {

inline void follow() {
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const bool allocation = g.PHASE == PHASE_ALLOCATION && !g.TURNCOMPLETE;
  if ((CLIENT.CURRENTSCREEN == SCREENOPERATIONS && allocation) ||
      (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION && !allocation))
    ENTERLOADEDSESSIONSCREEN(g, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS, OPERATIONSSTATE.WEAPONCONTROLMODE,
                             OPERATIONSSTATE.SCANTARGETING, OPERATIONSSTATE.OPERATIONSHALTED);
}

}  // namespace followmatch
