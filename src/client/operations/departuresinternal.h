// Internal to the departure files: departures.cpp (the dialog's words and
// buttons, the queue of departures and a joined player's notice) and
// departurewatch.cpp (when a player is asked about for silence or for taking
// no action, and a joined player about a silent host). Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "client/operations/operationsstate.h"

namespace departures {

// The dialog's backdrop, which shows and hides the whole dialog.
inline constexpr const char* DEPARTUREBACKDROP = "multiplayer_disconnect_backdrop_fill";

// The dialog's state, in the operations floor's record.
OPERATIONSDEPARTURESTATE& departureState();
// This program hosts the network match.
bool hostedMatch();
// No result is shown: the match is still being played.
bool matchUndecided();
// "Player 3" for connection 1.
std::string playerOf(int64_t peer);
// Whole seconds since `since` on the steady clock, at least 1.
int64_t secondsSince(int64_t since);
// "Player 3 has not answered for 31 s." (who is "Player 3" or "The host").
std::string silenceText(const std::string& who, int64_t seconds);
// "Player 7 has not acted for 45 s." under a minute, then whole minutes.
std::string idleText(int64_t peer, int64_t seconds);
// The player is asked about (or waits its turn) for its silence, or for
// taking no action.
bool silentPeer(int64_t peer);
bool idlePeer(int64_t peer);
// The dialog shown for the peer asked about, or for the joined player's
// silent host.
void askAboutDeparture();
void askAboutHost();
// The peer drops out of the departures without a decision.
void withdrawDeparture(int64_t peer);
// The ship whose player the match waits on now: the human ship allocating, or
// the acting ship of a turn not yet complete; -1 when none.
int64_t shipWaitedOn(const GAMESTATE& match);

}  // namespace departures
