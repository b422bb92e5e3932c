// Who commands which ship in a network match. The host's authority owns the
// answer (its owner table); a joined player's program rebuilds the same table
// from the lobby the match started with, by the rule the host assigned the
// ships: ship 0 to the host's slot, then one ship to each CPU or connected
// slot in slot order. On a shared bridge every crew member commands every
// ship the computer does not.
//
// The screens give their controls only for a ship of the local player's
// slot and say whose turn it is otherwise; the order path refuses an order
// the host would refuse before it is sent. Outside a network match, and
// while this side's network match is not set up, the local player commands
// every ship but the robots'. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "multiplayer/lobby.h"
#include "rules/rules.h"

// The ship the host gives a lobby slot: 0 for slot 0, the next ship for each
// active CPU or connected slot after it; -1 for a slot that gets none.
int64_t CLIENTLOBBYSLOTSHIP(const MULTIPLAYERLOBBYSTATE& lobby, int64_t slot);
// The slot whose player commands the ship in the running network match; -1
// for a ship no slot owns and outside a network match.
int64_t CLIENTNETWORKSHIPSLOT(int64_t ship);
// The local player's slot: 0 on the host, the joined slot on a client.
int64_t CLIENTNETWORKLOCALSLOT();
// Whether the local player may give the ship its orders now: the one gate
// every way of giving an order passes (buttons, keys, map clicks, dialog
// answers, the energy controls). A robot ship is the computer's in every
// match. On the host it includes finishing the allocation of a ship whose
// player was handed to the computer during it.
[[nodiscard]] bool CLIENTLOCALCOMMANDSSHIP(const GAMESTATE& match, int64_t ship);
// Whether this side's match takes a self-destruct at all: every match but a
// network one off a shared campaign bridge, where the host refuses it.
[[nodiscard]] bool CLIENTSELFDESTRUCTOFFERED();
// Why the local player may not give the ship an order, in the words the
// status line shows: "The computer commands that ship." or "That ship
// belongs to Player N."; empty when the gate lets the order through, and
// for no ship (-1), which the order itself refuses.
std::string CLIENTCOMMANDREFUSAL(const GAMESTATE& match, int64_t ship);
// Whose turn it is, for a ship the local player does not command:
// "Waiting for Player N to allocate." during allocation, "Waiting for Player
// N to give orders." during operations, "Waiting for the computer." for a
// ship the computer plays.
std::string CLIENTNETWORKWAITINGTEXT(const GAMESTATE& match, int64_t ship);
// Why the host would refuse the local order, before it is sent: another
// slot's ship, then on a joined player's program the rules' own answer on a
// copy of the match when it is the wrong phase or a ship that is not acting
// (every other refusal the host gives itself). Empty when it may be sent,
// and while this side's match is not set up.
std::string CLIENTNETWORKORDERREFUSAL(const GAMESTATE& match, const GAMECOMMAND& command);
