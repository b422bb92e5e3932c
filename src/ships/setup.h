// Match setup: the building blocks that turn a caller-owned GAMESTATE into a
// ready match. Every procedure returns true on success and false on failure;
// the building blocks leave the records they were given unchanged when they
// refuse. Setup touches nothing outside the record it is handed: no files, no
// globals, no clock.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/setup.h"
#include "ships/definitions.h"

// The interaction reset: reserved world slots 6; per world slot team 0, scan
// limit 0, tow, transfer and dock locks free (-1) and every team's scan stage
// 0; per team no hailed object and no dialogue choice (-1).
void GAMEINITIALIZEINTERACTION(GAMESTATE& state);

// The world metadata reset: rules mode 0, the interaction reset, the hazard
// records cleared, both presentation batches emptied, both kill masks 0, and
// per world slot an empty name, class character -1, combat score 0 and a
// terrain record for no terrain.
void GAMEINITIALIZEWORLDMETADATA(GAMESTATE& state);

// The frame every setup shares. The preamble clears the match to an empty
// world with no ships (phase 0, sub-turn 0, allocating ship 0, no turn
// complete, the world metadata, projectile and hazard records reset) and
// seeds the generator with the two words given. The close counts the world's
// objects into the simulation and lists the ships in the schedule in index
// order; it refuses a match without a ship.
void MATCHSETUPPREAMBLE(GAMESTATE& state, int64_t firstSeed, int64_t secondSeed);
[[nodiscard]] bool MATCHSETUPCLOSE(GAMESTATE& state);

// Clear the 30 drone, plasma torpedo and environmental hazard records.
void GAMEINITIALIZEDRONEPROJECTILES(GAMESTATE& state);
void GAMEINITIALIZEPLASMAPROJECTILES(GAMESTATE& state);
void GAMEINITIALIZEENVIRONMENTALHAZARDS(GAMESTATE& state);

// Makes an existing bank a limited bank holding at most step x units. Refused
// for a bank outside the pool, step or units below 1, a product above
// 2147483647, or whatever the limited-bank rule refuses (the bank's
// requirement must equal step).
[[nodiscard]] bool GAMECONFIGUREMEASUREDENERGYBANK(ENERGYPOOL& pool, int64_t bank, int64_t step, int64_t units);

// Adds a bank only for a device that needs energy: bank is -1 and the result
// true when requirement < 1 (the ship has no such device); otherwise bank is
// the new bank, and the result false only when the pool already holds 64.
[[nodiscard]] bool GAMEADDOPTIONALENERGYDEVICE(ENERGYPOOL& pool, int64_t requirement, int64_t& bank);

// Device kind k from a definition: nothing to do (true) when not installed;
// otherwise installed at the definition's reliability with the given damage.
[[nodiscard]] bool GAMECONFIGURECONDITION(CLONESHIP& ship, const SHIPDEFINITION& definition, int64_t kind, int64_t installed,
                            int64_t damage);

// All 17 device conditions from a definition, each with the same damage. With
// no definition (or one never filled) every device is absent. Device kind 10
// is installed whatever the definition says. Refused when a kind refuses the
// damage or its reliability; the conditions are then left as they were.
[[nodiscard]] bool GAMEINITIALIZESCENARIODEVICECONDITIONS(CLONESHIP& ship, bool hasDefinition, const SHIPDEFINITION& definition,
                                            int64_t damage);

// The energy part of a training ship: the pool from the main power alone,
// reduced by powerDamage percent; sensor, transporter and tractor banks of one
// unit each, filled; a filled deflector bank; an empty photon bank. Sets the
// five bank indices of the ship and deflectorBank. Refused when the utility
// requirement is below 1 or any bank step is refused; the ship is then left
// as it was.
[[nodiscard]] bool GAMEINITIALIZETRAININGENERGY(CLONESHIP& ship, int64_t powerDamage, int64_t sensorRequirement,
                                  int64_t utilityRequirement, int64_t deflectorRequirement,
                                  int64_t photonRequirement, int64_t& deflectorBank);

// Adds one non-ship world object in the first free world slot: its name, its
// class character as given (a character code, or -1 for none), scan limit 3
// and the terrain record of its kind, whose cell image is seeded with the
// slot number plus one. Refused when the world is full or the name is longer
// than a world name; nothing is written then. The slot stays on team 0.
[[nodiscard]] bool GAMEADDCAMPAIGNCONTACT(GAMESTATE& state, std::string_view name, WORLDKIND kind, double x, double y,
                            int64_t classChar);

// Adds the training ship as the next ship, in the next free world slot at
// (x, y): the one fixed ship of the matches that read no ship definition
// (power 15, photons, deflector 5, impulse only). classChar is kept as one
// byte. Refused, with nothing written, when 30 ships are placed, the world is
// full or the name is longer than a ship name.
[[nodiscard]] bool GAMEADDTRAININGSHIP(GAMESTATE& state, std::string_view name, double x, double y, bool robot,
                         int64_t classChar);

// The campaign's lookup of a mission contact's display name (faction,
// mission, site); empty when the campaign has none. The academy shuttle setup
// is handed it so that match setup does not depend on the campaign catalog.
using GAMECAMPAIGNCONTACTNAMEPROC = std::string (*)(int64_t faction, int64_t mission, int64_t site);

// The match setups. Each builds the whole match on a copy and replaces the
// caller's state only when it succeeds: a refused setup leaves the caller's
// state exactly as it was. A new match is in energy allocation, allocating
// ship 0, with the schedule listing the ships in index order.

// "Training Alpha" (human, team 0) against "Training Beta" (robot, team 1).
[[nodiscard]] bool GAMEINITIALIZETRAINING(GAMESTATE& state);
// "Player One" against "Player Two", both human, on teams 0 and 1.
[[nodiscard]] bool GAMEINITIALIZELOCALDUEL(GAMESTATE& state);
// "Academy Shuttle" (class code "SVC-SHUTTLE") beside a starbase named by the
// campaign's contact of faction 0, mission 0, site 0. Refused without a
// lookup or when the lookup gives no usable name.
[[nodiscard]] bool GAMEINITIALIZEACADEMYSHUTTLE(GAMESTATE& state, GAMECAMPAIGNCONTACTNAMEPROC contactName);
// shipCount (1..30) human ships on team 0, "Multiplayer Ship 1" onwards.
[[nodiscard]] bool GAMEINITIALIZEMULTIPLAYERFLEET(GAMESTATE& state, int64_t shipCount);

// Turns a closed match whose every ship is a robot into one that waits for
// the continue of its first turn, as a completed turn waits: nobody
// allocating, nobody acting, the turn complete, and the generator seeded
// with the low and high 16 bits of `seed`. With no human ship nobody
// allocates by command; the continue lets the robots plan and allocate and
// begins operations, as the turn cycle does for every later turn.
void MATCHSETUPAWAITFIRSTTURN(GAMESTATE& state, uint32_t seed);

// A robot-only match from the multiplayer fleet: `ships` (2..30) training
// ships, every one a robot, ship i on team i mod `teams` (2..8), waiting for
// the continue of its first turn (MATCHSETUPAWAITFIRSTTURN with `seed`).
// Refused with the caller's match unchanged for counts out of range or when
// the fleet setup refuses.
[[nodiscard]] bool MATCHSETUPROBOTFLEET(GAMESTATE& state, int64_t ships, int64_t teams, uint32_t seed);

// The headless program's robot match: `ships` (2..30) robot ships of the
// game's own guard template ("KST-GUARD"), named "Robot Ship " and i + 1,
// ship i on team i mod `teams` (2..8) at (100 + 80 i, 100 + 40 i), so that
// four of them start within one another's sensor radius, class F for even i
// and K for odd i. The training ships of the robot
// fleet cannot decide a small match: each fires two photon rounds of 16 a
// turn into a deflector reserve of 100 that comes back every turn, so fewer
// than four of them never wear one down. Built by the scenario setup, so with
// no human ship the first turn's energy is allocated and its operations have
// begun; then the generator is seeded with the low and high 16 bits of
// `seed`. Refused with the caller's match unchanged for counts out of range
// or when the scenario setup refuses.
[[nodiscard]] bool MATCHSETUPROBOTSKIRMISH(GAMESTATE& state, int64_t ships, int64_t teams, uint32_t seed);
