// The network step of the screens that run during a network match (energy
// allocation and operations): at most one message a frame taken from the
// worker and answered as host or client, the match copied back into the
// client's own. What the screens say differs (each its own words), and only
// the operations screen feeds accepted batches to the tactical effects;
// everything else is one road. The matches' answers go through the
// client's seam (they send to the peers); the cues and the batches play
// through the sound layer.
//
// The step never refuses: a peer's message the host refuses is told in the
// status line as that player's ("Player 3's order was refused: ..."),
// without the refusal cue of the host's own orders; one the client refuses
// changes nothing, and a kind neither side answers is dropped. Main thread
// only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "multiplayer/clientmatch.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/worker.h"
#include "rules/rules.h"

// What one screen's step says and does beyond the shared road.
struct CLIENTNETWORKSTEPSCREEN {
  const char* DISCONNECTSTATUS;  // the status line when the host must decide
  const char* HOSTACCEPTED;      // the host took a peer's message
  const char* SYNCHRONIZED;      // the client took the host's message
  int64_t CAPTUREEVENTS;         // -1: accepted batches feed the tactical effects
  int64_t ANSWERSCOMMANDS;       // -1: the host answers a peer's command (0: only its checksum requests)
};

// Results of CLIENTNETWORKSTEP.
enum : int64_t {
  CLIENTNETWORKIDLE = 0,      // no match, or no message this frame
  CLIENTNETWORKTAKEN = 1,     // one message taken (answered or dropped)
  CLIENTNETWORKHOSTLOST = 2,  // the client's host connection closed: the match ended, the main menu shows why
                              // (on a decided match the network ends and the result stays up: CLIENTNETWORKTAKEN)
};

// Takes at most one message while a network match runs and answers it.
int64_t CLIENTNETWORKSTEP(const CLIENTNETWORKSTEPSCREEN& screen);

// A joined player's answer to its silent host, read from the departure
// dialog that asks it: CLIENTNETWORKHOSTLOST once it chose to leave (the
// match's local side ended, the main menu to say why, which the caller
// enters), else CLIENTNETWORKIDLE ("Keep Waiting" closes the question).
int64_t CLIENTHOSTSILENCESTEP();

// The one line every screen of a network match gives first to what the
// player must be told of the others (a departure, the host's decision on
// it), in place of its own words: the allocation's subtitle ("Waiting for
// Player 3 to allocate."), the turn completion's detail, the operations
// status line. `own` when there is nothing to tell.
std::string CLIENTMATCHNOTICEOR(std::string_view own);

// The host's line for a peer's order it refused: "Player 3's order was
// refused: " and the reason (player 2 is peer 0).
std::string CLIENTOTHERSREFUSALTEXT(int64_t peer, std::string_view reason);
