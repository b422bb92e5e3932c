// Robot sub-turn driver and weapon use: how a computer-controlled ship plays
// its operations sub-turn. The driver runs a fixed sequence for the acting
// robot: plasma torpedoes, photon torpedoes, disruptors, the utility actions
// (tractor, transporter mine, countermeasure pod, damage-control transfer or
// else sabotage), pulsers, drones and movement, and then hands the sub-turn
// on. The weapons go through the same begin, allocate, commit and cancel
// cycle as a player's orders; only the robot's drones skip the weapon's
// contact-class rule when they are allocated. The campaign's escort, while
// it sails on the player's team, only hands its sub-turn on.
//
// Target choice: the nearest hostile object, a second round or two at the
// last hostile ship whose deflectors are badly damaged, guided projectiles
// homing on the robot shot down while they are close, and a clear line
// (nothing in the way that the line of fire would strike first) before any
// round but a drone is planned. The clear-line test draws from the match's
// own words, never from seed words, and keeps its draws only when it can be
// answered.
//
// Seed words, when an earlier-game robot is given them, start every photon,
// disruptor and pulser commit of the sub-turn afresh; plasma and drone
// launches always draw from the match's words. A robot of this game's own
// rules drops any seed words it is given.
//
// Failure: the actions are not undone as a whole: what fired before a later
// step failed stays fired. The weapon routines answer with the rounds fired or launched, 0
// when they did nothing; a routine that gives up after opening a plan
// cancels it, so no plan stays open. The queries change nothing but the
// draws of a clear-line test, and give 0 or -1 for indices out of range.
#pragma once
#include <cstdint>

#include "rules/records.h"

// The sub-turn of the acting robot ship: true when the ship gave up its
// sub-turn (the relinquish succeeded, or the ship left play during its own
// actions); false, with nothing changed, when the acting participant is not
// an active robot ship, and false too when the relinquish was refused (the
// ship then keeps its sub-turn, and whatever it did before stays done).
[[nodiscard]] bool GAMERUNACTIVEROBOT(GAMESTATE& game);
// The same with the command's seed words for an earlier-game robot.
[[nodiscard]] bool GAMERUNACTIVEROBOTSEEDED(GAMESTATE& game, const RANDOMWORDS& seedWords);
// seedWords nullptr: none.
[[nodiscard]] bool GAMERUNACTIVEROBOTINTERNAL(GAMESTATE& game, const RANDOMWORDS* seedWords);

// The weapon routines of the acting robot ship `ship`; each returns the
// rounds fired or launched, 0 when it did nothing (also for a ship that is
// not the acting one).
// Seed words (nullptr: none) start every photon, disruptor and pulser commit
// afresh.
int64_t GAMERUNACTIVEROBOTPLASMA(GAMESTATE& game, int64_t ship);
int64_t GAMERUNACTIVEROBOTPHOTON(GAMESTATE& game, int64_t ship, const RANDOMWORDS* seedWords);
int64_t GAMERUNACTIVEROBOTDISRUPTOR(GAMESTATE& game, int64_t ship, const RANDOMWORDS* seedWords);
int64_t GAMERUNACTIVEROBOTPULSER(GAMESTATE& game, int64_t ship, int64_t target, const RANDOMWORDS* seedWords);
int64_t GAMERUNACTIVEROBOTDRONE(GAMESTATE& game, int64_t ship, int64_t target);

// Photons and disruptors against the plasma torpedoes (and with `drones`,
// also the drones) homing on the ship, one round at a time while they are
// close (photons: no farther than 29; disruptors: nearer than 40 + 40 x the
// earlier game's sub-turn number), and then at ordinary targets.
int64_t GAMERUNACTIVEROBOTPHOTONPROJECTILEPHASE(GAMESTATE& game, int64_t ship, bool drones,
                                                const RANDOMWORDS* seedWords);
int64_t GAMERUNACTIVEROBOTDISRUPTORPROJECTILEPHASE(GAMESTATE& game, int64_t ship, bool drones,
                                                   const RANDOMWORDS* seedWords);
int64_t GAMERUNACTIVEROBOTPHOTONORDINARYPHASE(GAMESTATE& game, int64_t ship, const RANDOMWORDS* seedWords);
int64_t GAMERUNACTIVEROBOTDISRUPTORORDINARYPHASE(GAMESTATE& game, int64_t ship, const RANDOMWORDS* seedWords);
// One round of the acting ship at the object: begin, allocate, commit, and a
// cancel on any failure. The rounds fired.
int64_t GAMERUNACTIVEROBOTPHOTONROUND(GAMESTATE& game, int64_t object, const RANDOMWORDS* seedWords);
int64_t GAMERUNACTIVEROBOTDISRUPTORROUND(GAMESTATE& game, int64_t object, const RANDOMWORDS* seedWords);

// One round of the acting ship's open plan of `kind` at the object. An
// earlier-game ship allocates with the contact class it is given; a ship of
// this game's rules with its contact class of the object now. False for a
// ship index out of range and whatever the allocation refuses.
[[nodiscard]] bool GAMEALLOCATEROBOTWEAPONROUND(GAMESTATE& game, int64_t ship, int64_t object, int64_t contactClass, WEAPONKIND kind);
// One drone of the ship's open drone plan at the object, with the ship's
// contact class of it but without the drone's contact-class rule (the plan
// still takes only classes 1, 2 and 4). False for indices out of range, a
// plan that is not open, or an inactive object.
[[nodiscard]] bool GAMEALLOCATEACTIVEROBOTDRONEROUND(GAMESTATE& game, int64_t ship, int64_t object);

// Rounds for a second target beside the primary `primary` at `primaryDistance`
// from the ship's own object `own`: 1 when 2 or 3 rounds are available, 2
// when 4 or 5 are, 0 otherwise, and 0 too when the primary is 40 or nearer,
// the candidate lies beyond the sensor radius or beyond `limit` (-1: no
// limit), or the line to it is not clear (which may draw). `secondary` is
// the candidate: the last hostile ship with damaged deflectors, or else the
// primary itself.
int64_t GAMEROBOTSECONDARYTARGETROUNDS(GAMESTATE& game, int64_t ship, int64_t own, int64_t primary,
                                       double primaryDistance, int64_t available, int64_t limit, int64_t& secondary);
// The world object of the last active hostile ship (by world slot) whose
// fitted deflectors carry more than 50 damage, and that a ship of this
// game's rules may attack; `fallback` when there is none. -1 for a ship out
// of range or an earlier-game ship whose class character is no byte.
int64_t GAMEFINDLASTHOSTILEROBOTDAMAGEDDEFLECTORTARGET(const GAMESTATE& game, int64_t ship, int64_t fallback);
// Drones to launch: none below 1 drone or 4 free guided records, half of
// them (rounded down) at a projectile, else all of them.
int64_t ROBOTDRONEROUNDSFORTARGET(int64_t available, int64_t freeRecords, bool projectileTarget);
