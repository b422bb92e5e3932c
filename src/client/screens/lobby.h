// The multiplayer lobby screen (SCREENMULTIPLAYERLOBBY): a host opens a lobby,
// others find it by LAN scan or by address and join, the host sets slots and
// map and starts the match on the training fleet or an authored map, and when
// a player drops out the host decides what becomes of the slot.
//
// The widget bridge copies the lobby record into the slot widgets and back,
// enables the slot controls by role, sends each connected peer its own copy
// (peer connection c plays slot c + 1), builds the host's LAN advertisement,
// and shows or hides the screen. The frame blocks run the presentation, the
// buttons and at most one inbound message a frame.
//
// Only what the host can vouch for opens a slot: a connection whose only
// message is the LAN scan's request opens none and raises no dialog when it
// ends; a peer's lobby copy changes its sender's ready flag and nothing else;
// a connection on the index of a departed player waiting for the host's
// decision is refused. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "client/clientshared.h"
#include "maps/mapfile.h"
#include "scenarioworld/scenarioworld.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/lobby.h"
#include "multiplayer/worker.h"

// The slot widgets' ids: "multiplayer_slot_" + slot + suffix.
std::string CLIENTLOBBYSLOTID(int64_t slot, std::string_view suffix);

[[nodiscard]] bool MULTIPLAYERRADIOSELECTED(std::string_view id);
[[nodiscard]] bool MULTIPLAYERCHECKBOXCHECKED(std::string_view id);
void MULTIPLAYERSETRADIOSELECTED(std::string_view id, int64_t value);
void MULTIPLAYERAPPLYLOBBYWIDGETS(const MULTIPLAYERLOBBYSTATE& lobby);
// Writes one slot's team field from the lobby (team 0 for a slot without
// one); nothing for a slot outside 0..7.
void MULTIPLAYERSHOWLOBBYTEAM(const MULTIPLAYERLOBBYSTATE& lobby, int64_t slot);
// Only a player can be ready: a human slot nobody has joined is not, and
// READ unticks its box first (the host's tick taken back at once).
void MULTIPLAYERREADLOBBYWIDGETS(MULTIPLAYERLOBBYSTATE& lobby);
// Unticks the ready box of every slot shown human that the lobby has no
// player joined to.
void MULTIPLAYERUNTICKUNJOINEDSLOTS(const MULTIPLAYERLOBBYSTATE& lobby);
void MULTIPLAYERCONFIGUREDISCOVERYADVERTISEMENT(MULTIPLAYERNETWORKWORKER& worker);
void SETMULTIPLAYERLOBBYCONTROLSENABLED(bool enabled);
void SETMULTIPLAYERWIDGETSACTIVE(bool active);
// Enters the lobby from the main menu: SCREENMULTIPLAYERLOBBY, the lobby
// shown, the local /24 range in the address field when an adapter has one, and
// the status.
void ENTERMULTIPLAYERMENU(CLIENTSCREEN& screen, std::string& status);
// Offline (no worker running), the slots show the lobby a new host would
// start with on the map in the map field, not the last match's players.
void CLIENTRESETOFFLINELOBBY();

// The leading decimal number of a text rounded to the nearest whole number,
// halves to even; `fallback` when the text starts with none.
int64_t CLIENTLOBBYLEADINGNUMBER(std::string_view text, int64_t fallback);

// The host's decision (1 remove, 2 CPU, 3 end) on the peer in
// OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, applied to the lobby, the worker and, during a
// hosted match, the host match. All or nothing: every precondition of both
// sides holds before anything changes, so a refused decision leaves the host
// free to pick another.
// During a hosted match a decision other than the end reaches every player
// in the frame it is made: the lobby with the slot closed or the computer's,
// then the host's checksum, after which each player's copy asks for the
// host's state.
[[nodiscard]] bool APPLYMULTIPLAYERDISCONNECTDECISION(MULTIPLAYERDECISION decision);

// Ends this program's network: a host leaving a running match tells its
// players that the host ended it and closes the connections once that is
// sent; anyone else's worker simply stops.
void CLIENTLEAVENETWORK();

// The widgets of the lobby (with its eight slot rows) and of the disconnect
// dialog, made as start-up makes them.
void CLIENTCREATELOBBYWIDGETS();
void CLIENTCREATEDISCONNECTWIDGETS();

// The frame's blocks of the lobby.
void CLIENTLOBBYPRESENT();
void CLIENTLOBBYINPUT();

// Installs the creation groups, the screen's blocks and the disconnect
// dialog's layout.
void CLIENTINSTALLLOBBYSCREEN();
