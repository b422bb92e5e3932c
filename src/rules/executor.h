// Command executor: the one door through which a match changes on behalf of a
// player, the campaign or a peer. GAMEAPPLYCOMMAND clears the per-command
// fields, checks the command (kind, seed marker, player slot, phase, then the
// kind's own phase, ship and arguments) in a fixed order, calls the one rules
// procedure of its kind and reports a coded result, a message and a batch of
// events ending with the closing event of kind 1.
//
// The executor takes no snapshot: each rules procedure it calls is
// all-or-nothing on its own, and the executor writes the interaction bytes
// (scan stages, hail, dialogue choice, tow, transfer and dock locks) only
// after every check has passed. A refused command leaves the match as it was
// apart from the cleared per-command fields, and leaves an empty batch. The
// robot command is the exception: a robot keeps the actions it completed
// before the one that failed.
//
// Seed words: a command may carry generator words for an earlier-game ship's
// pulser, disruptor or photon commit and for a robot's sub-turn. Only a
// trusted local caller's words are drawn from. GAMEAPPLYCOMMANDFROMPEER makes
// exactly the same checks (a malformed marker is refused the same way, so a
// peer's command is accepted or refused as a local one would be) but never
// draws from the command's words: the commit or the robot then draws from the
// match's own words, as every other command does. Words a peer chose could
// otherwise pick its own hit rolls.
#pragma once
#include <cstdint>

#include "rules/commands.h"
#include "rules/records.h"

// The ranges of the survey and communications arrays and of the tow field,
// the transfer shuttle and docking, in map units.
constexpr double COMMANDARRAYRANGE = 1200;
constexpr double COMMANDFIELDRANGE = 600;

// Applies one command from a trusted local caller (its seed words may be
// used). bridge (non-zero true) says a campaign mission consumes the events;
// only transporter sabotage looks at it. True when accepted; result.ACCEPTED
// is then 1.
[[nodiscard]] bool GAMEAPPLYCOMMAND(GAMESTATE& game, const GAMECOMMAND& command, GAMECOMMANDRESULT& result,
                      GAMEEVENTBATCH& events, int64_t bridge);
// The same for a command that came from a peer: its seed words are never
// drawn from (see above).
[[nodiscard]] bool GAMEAPPLYCOMMANDFROMPEER(GAMESTATE& game, const GAMECOMMAND& command, GAMECOMMANDRESULT& result,
                              GAMEEVENTBATCH& events, int64_t bridge);

// The command's phase is -1 (any) or the match's phase.
[[nodiscard]] bool GAMECOMMANDPHASEMATCHES(const GAMESTATE& game, const GAMECOMMAND& command);
// The command's ship is the acting participant of the operations phase and
// in play; always false during allocation.
[[nodiscard]] bool GAMECOMMANDACTIVESHIPMATCHES(const GAMESTATE& game, const GAMECOMMAND& command);
// The command's slot 0..7, which is its team; -1 outside that range.
int64_t GAMECOMMANDPLAYERTEAM(const GAMECOMMAND& command);

// The target is an active world slot below the world count that is not a
// static hazard (kinds 0..5).
[[nodiscard]] bool GAMECOMMANDTARGETISVALID(const GAMESTATE& game, const GAMECOMMAND& command);
// The target lies within range of the command's ship (the rim counts); false
// when the ship or its world slot is not in the match. The target's validity
// is the caller's test.
[[nodiscard]] bool GAMECOMMANDTARGETINRANGE(const GAMESTATE& game, const GAMECOMMAND& command, double range);
// The ship's bank holds what it needs; false for a ship or bank outside the match.
[[nodiscard]] bool GAMECOMMANDUTILITYOPERATIONAL(const GAMESTATE& game, int64_t ship, int64_t bank);
// The stage the team's next scan of the slot reaches: its stage plus one, or
// 0 when the scan is complete, the team is outside 0..7 or the slot is not an
// active world slot.
int64_t GAMECOMMANDNEXTSCANSTAGE(const GAMESTATE& game, int64_t team, int64_t slot);
// The command's seed words apply: a seed marker, and a ship of an
// earlier-game class. words is set only when true.
[[nodiscard]] bool GAMECOMMANDRESOLVERRANDOMSEED(const GAMESTATE& game, const GAMECOMMAND& command, RANDOMWORDS& words);

// The one weapon dispatch: the fire-control procedures of a weapon kind
// (WEAPONKIND), shared by the executor's weapon branch, the robot driver and
// a local match's fire orders, so that every fire order takes the same step.
// Begin and commit give false (0) and cancel does nothing for a kind outside
// 0..4. The commit is all-or-nothing as a whole (one copy of the match serves
// every shot, its damage and the destructions it causes) and gives the rounds
// fired; only the pulser, disruptor and photon commits take words (nullptr:
// the match's own).
[[nodiscard]] bool GAMECOMMANDBEGINWEAPON(GAMESTATE& game, WEAPONKIND kind);
int64_t GAMECOMMANDCOMMITWEAPON(GAMESTATE& game, WEAPONKIND kind, const RANDOMWORDS* words);
void GAMECOMMANDCANCELWEAPON(GAMESTATE& game, WEAPONKIND kind);

// The ship's plan of a weapon kind, nullptr for a kind outside 0..4.
const FIRECONTROLRECORD* GAMECOMMANDFIREPLAN(const CLONESHIP& ship, WEAPONKIND kind);
// Adds to aimed the bit of every active slot the ship's plan of that kind
// gives a round, and to friendly those of them that are ships, planets or
// starbases of the ship's own team. Adds nothing for a plan, ship or world
// slot the match cannot hold.
void GAMECOMMANDREADAIM(const GAMESTATE& game, int64_t ship, WEAPONKIND kind, uint32_t& aimed, uint32_t& friendly);

// The player's message for a sabotage outcome (SABOTAGEOUTCOME) and for a
// tractor result other than 1 (TRACTORRESULT), with the result code the
// executor gives a tractor refusal.
const char* GAMECOMMANDSABOTAGEMESSAGE(int64_t outcome);
const char* GAMECOMMANDTRACTORFAILUREMESSAGE(int64_t code);
GAMERESULTCODE GAMECOMMANDTRACTORFAILURECODE(int64_t code);
