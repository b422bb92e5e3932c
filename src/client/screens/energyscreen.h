// The energy allocation screen (screen 4): its per-frame presentation, which
// writes every caption afresh from the client's match for the ship the rules
// wait for, takes at most one network message and lays the screen out; its
// input, which turns the plus and minus buttons, DONE, the pager, the
// campaign pacing buttons and the self-destruct prompt into commands; and the
// frame's show and hide of its groups. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "client/operations/networkstep.h"
#include "multiplayer/clientmatch.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/worker.h"
#include "rules/rules.h"

// What the screen calls of the network and the host's disconnect decision;
// the real set holds the real procedures in every slot, and tests hand in
// fakes. The operations entry, the pacing rule and the mission's power plan
// are called directly.
struct ENERGYSCREENSERVICES {
  // The shared network step's calls, also the cues and the batches the
  // screen plays itself; the operations screen's network step runs with the
  // same set.
  CLIENTNETWORKSERVICES NET;
  // The host's decision on a disconnected peer: 2 to the computer, 3 end.
  bool (*DISCONNECTDECISION)(int64_t decision);
};

const ENERGYSCREENSERVICES& ENERGYSCREENREALSERVICES();
// What the screen's network step says and does beyond the shared road.
extern const CLIENTNETWORKSTEPTEXTS ENERGYSCREENNETWORKTEXTS;
// Null puts the real services back.
void ENERGYSCREENSETSERVICES(const ENERGYSCREENSERVICES* services);

// The frame's blocks.
void CLIENTENERGYSCREENSHOWWIDGETS(bool current);
void CLIENTENERGYSCREENPRESENT();
void CLIENTENERGYSCREENINPUT();

// Installs the creation groups, the screen's blocks and the shared dialogs'
// start-up steps into the client's hooks.
void CLIENTINSTALLENERGYSCREEN();
