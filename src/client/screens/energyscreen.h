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

// What the screen calls of the network, the campaign screens and the
// operations entry; the defaults are the real procedures where they exist,
// and empty (the step refuses) where their screens are not built yet.
// Tests hand in fakes.
struct ENERGYSCREENSERVICES {
  bool (*POLL)(MULTIPLAYERNETWORKWORKER& worker, MULTIPLAYERQUEUEMESSAGE& message);
  bool (*HOSTPROCESS)(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                      const MULTIPLAYERQUEUEMESSAGE& message);
  // For a closed connection: true when it was bound to an active slot of
  // the host match (the host must decide); false for any other connection.
  bool (*HOSTPEERDISCONNECTED)(MULTIPLAYERHOSTMATCH& match, int64_t peer);
  bool (*CLIENTPROCESS)(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                        const MULTIPLAYERQUEUEMESSAGE& message);
  void (*STOPWORKER)(MULTIPLAYERNETWORKWORKER& worker);
  // The host's decision on a disconnected peer: 2 to the computer, 3 end.
  bool (*DISCONNECTDECISION)(int64_t decision);
  // Enters the screen the client's match needs (operations once it is in
  // its operations phase) and resets the sub-modes.
  void (*ENTERLOADEDSESSION)();
  void (*ENTERMAINMENU)();
  // The running mission's power plan as allocation commands.
  bool (*APPLYMISSIONPOWER)(GAMESTATE& match, int64_t ship, std::string& status, int64_t& sequence);
  bool (*USESCAMPAIGNPACING)();
  void (*PLAYCUE)(int64_t cue);
  void (*PLAYEVENTBATCH)(const GAMEEVENTBATCH& batch);
};

const ENERGYSCREENSERVICES& ENERGYSCREENREALSERVICES();
// The network calls of a set, for the shared network step (the operations
// screen runs it with the same set).
CLIENTNETWORKSERVICES ENERGYSCREENNETWORKSERVICES(const ENERGYSCREENSERVICES& services);
// Null puts the real services back.
void ENERGYSCREENSETSERVICES(const ENERGYSCREENSERVICES* services);

// The frame's blocks.
void CLIENTENERGYSCREENSHOWWIDGETS(bool current);
void CLIENTENERGYSCREENPRESENT();
void CLIENTENERGYSCREENINPUT();

// Installs the creation groups, the screen's blocks and the shared dialogs'
// start-up steps into the client's hooks.
void CLIENTINSTALLENERGYSCREEN();
