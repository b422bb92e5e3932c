// The energy allocation screen (SCREENENERGYALLOCATION): its per-frame
// presentation, which writes every caption afresh from the client's match for
// the ship the rules wait for, takes at most one network message and lays the
// screen out; its input, which turns the plus and minus buttons, DONE, the
// pager, the campaign pacing buttons and the self-destruct prompt into
// commands; and the frame's show and hide of its groups. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "client/operations/networkstep.h"
#include "multiplayer/clientmatch.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/worker.h"
#include "rules/rules.h"

// What the screen's network step says and does beyond the shared road.
extern const CLIENTNETWORKSTEPSCREEN ENERGYSCREENNETWORKSTEP;

// The frame's blocks.
void CLIENTENERGYSCREENSHOWWIDGETS(bool current);
void CLIENTENERGYSCREENPRESENT();
void CLIENTENERGYSCREENINPUT();

// Installs the creation groups, the screen's blocks and the shared dialogs'
// start-up steps into the client's hooks.
void CLIENTINSTALLENERGYSCREEN();
