// Robot turn plan: once per turn, after the human ships have allocated, each
// robot ship works out how threatened it is (its posture: 0 engaged, 1
// alerted, 2 unalerted) and how it will move (its strategy 1, 2, 4 or 5), and
// stores the two numbers in its record. The plan draws no random numbers.
//
// The measurements the plan is built from live here too, because the energy
// allocation, the weapon use, the utility actions and the movement of the
// robots read the same ones: damage sums, the damage-reduced sensor radius,
// weapon potentials, guided records closing on a ship, the nearest hostile
// objects, and the free slots left for new drones and plasma torpedoes.
// Every measurement only reads the match; out-of-range indices give the
// neutral answer (0, -1 for "no object"). A refused plan writes nothing.
#pragma once
#include <cstdint>

#include "rules/records.h"

// The most a weapon potential counts to.
constexpr int64_t ROBOTPOTENTIALCAP = 2147483647;

// The strategy a class character takes in a posture before any override;
// 0 for a posture outside 0..2 or a class that is none of the nine.
int64_t GAMEROBOTPLANNERBASESTRATEGY(int64_t classChar, int64_t posture);

// DAMAGE of an installed device of kind 0..16, else 0.
int64_t GAMEROBOTPLANNERCONDITIONDAMAGE(const CLONESHIP& ship, int64_t kind);
// Damage of warp, sensors, impulse, tractor, transporter and the five weapons;
// power, deflectors, damage control, hull, CIC and masking do not count.
int64_t GAMEROBOTPLANNERTOTALDAMAGE(const CLONESHIP& ship);
// SENSORRADIUS less its sensor damage percent, never negative; 0 without
// sensors. It ignores what the sensor bank holds.
double GAMEROBOTPLANNERSENSORRADIUS(const CLONESHIP& ship);

// Whole rounds the energy already in a bank pays for; 0 for an invalid bank,
// no energy per round, or a device the ship may not spend energy on.
int64_t GAMEROBOTPLANNERPOTENTIALROUNDS(const CLONESHIP& ship, int64_t bank, int64_t energyPerRound, int64_t kind);
// potential + x, saturating at ROBOTPOTENTIALCAP; an x below 1 adds nothing.
int64_t GAMEROBOTPLANNERADDPOTENTIAL(int64_t potential, int64_t x);
int64_t GAMEROBOTPLANNERPULSERPOTENTIAL(const CLONESHIP& ship);
// Photon and disruptor rounds, plasma and drone launches left this turn.
int64_t GAMEROBOTPLANNEROTHERWEAPONPOTENTIAL(const CLONESHIP& ship);

// Drones and plasma torpedoes in flight whose target is the ship's world object.
int64_t GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(const GAMESTATE& game, int64_t ship);
// Plasma torpedoes in flight whose target is the slot.
int64_t GAMEROBOTPLANNERINCOMINGPLASMACOUNT(const GAMESTATE& game, int64_t slot);
// Whether the object at `target` would notice the guided record at `record`:
// anything but a ship with a sensor bank does; such a ship sees it within
// 1.2 times its sensor radius.
[[nodiscard]] bool GAMEROBOTTARGETDETECTSGUIDEDRECORD(const GAMESTATE& game, int64_t target, int64_t record);
// Guided records closing on the slot that are nearer than 40 and seen by it.
int64_t GAMECOUNTNEARBYINCOMINGROBOTGUIDEDRECORDS(const GAMESTATE& game, int64_t slot);

// The nearest hostile world object within the ship's full sensor radius that
// the robot may attack; with the filter, objects already swarmed by more than
// one nearby guided record are passed over. -1 when none.
int64_t GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECTFILTERED(const GAMESTATE& game, int64_t ship, bool filter);
int64_t GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(const GAMESTATE& game, int64_t ship);
// The same among objects that are no drone, plasma torpedo or hazard, at any
// distance.
int64_t GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(const GAMESTATE& game, int64_t ship, bool filter);
// The ship's nearest hostile ordinary object and its distance; -1 (distance
// 0) when there is none or the ship is not in play.
int64_t GAMEROBOTPLANNERORDINARYCONTACT(const GAMESTATE& game, int64_t ship, double& distance);
// The nearest plasma torpedo (and with `drones`, drone) homing on the ship.
int64_t GAMEFINDNEARESTINCOMINGROBOTPROJECTILE(const GAMESTATE& game, int64_t ship, bool drones);

// World slots 0..28 a new drone, plasma torpedo or hazard record could take.
int64_t GAMECOUNTFREEGUIDEDRECORDS(const GAMESTATE& game);
// Half the rounds, rounded up, at most 4; 0 below 1.
int64_t GAMEROBOTPRIMARYTARGETROUNDS(int64_t rounds);
// Trims the rounds planned at a primary slot and a secondary slot to the free
// guided slots; the lower slot is served first.
void GAMELIMITROBOTGUIDEDTARGETPLAN(int64_t primary, int64_t& primaryRounds, int64_t secondary,
                                    int64_t& secondaryRounds, int64_t freeSlots);

// Plans one active robot ship's turn: POSTURE and STRATEGY. False, with
// nothing written, for a ship not in play, not a robot, of no known class or
// without a world object.
[[nodiscard]] bool GAMEPLANROBOTTACTICS(GAMESTATE& game, int64_t ship);
