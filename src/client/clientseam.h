// The client's one seam to what lies outside its own code: the network
// worker, the savers and loaders of files, the campaign store and the clock.
// Every slot holds the real procedure from the start; a test that must not
// reach the outside puts its fake into a slot, and CLIENTSEAMRESET puts the
// real ones back. Everything else the client calls is a direct call to a
// header of its own floor or of a floor below it, so a search for a name
// finds every call.
//
// Open to every floor of the client. Main thread only.
#pragma once

struct MULTIPLAYERHOSTMATCH;
struct MULTIPLAYERNETWORKWORKER;

struct CLIENTSEAMS {
  // The network worker.
  // The host's CPU step: true when a turn was played, the host match then
  // holding the new state and its events, which it has sent to every player.
  bool (*MULTIPLAYERHOSTMATCHPROCESSCPUTURN)(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker);

  // The savers and loaders of files.

  // The campaign store.

  // The clock.
};

extern CLIENTSEAMS CLIENTSEAM;

// Puts the real procedure back into every slot.
void CLIENTSEAMRESET();
