// Robot utility actions: what a computer-controlled ship does in its
// operations sub-turn after its heavy weapons have fired and before its
// pulsers, drones and movement: a tractor push or pull on the nearest hostile
// object, a proximity mine laid in the path of a guided projectile homing on
// it, a countermeasure pod dropped between itself and the nearest hostile
// ship, and a hand-over of half its damage-control capacity to a more damaged
// friend, or, when there is no hand-over, a boarding party sent to a hostile
// ship.
//
// The robots act on the rules records directly, behind gates of their own
// that differ from the human orders: their transporter reaches as far as
// their deploy stock (earlier-game classes) or their sensor accuracy less the
// transporter's damage (own rules), a ship's deflectors hold a robot's
// tractor only from a reserve of 10, and a boarding party or damage-control
// team beams only through a reserve of at most 4.
//
// The queries change nothing. Each action answers true when it acted and
// false when it did not; a false leaves the match exactly as it was, random
// words included: the tractor tests everything before its one change, the
// hazard, transfer and sabotage actions restore the whole match on a late
// failure.
#pragma once
#include <cstdint>

#include "rules/records.h"

// Reach of the robot's transporter: the deploy stock (1..127) of an
// earlier-game class, or the sensor accuracy less the transporter's damage
// percent of it for an own-rules ship. An empty stock reaches nothing, for
// transfers and sabotage as well. reach is 0 when false.
[[nodiscard]] bool GAMEROBOTTRANSPORTERMAXIMUMDISTANCE(const CLONESHIP& ship, int64_t& reach);

// The same once the transporter is powered for one action and usable.
[[nodiscard]] bool GAMEROBOTTRANSPORTERCANOPERATE(const CLONESHIP& ship, int64_t& reach);

// The active ship sees the active slot within its sensor radius, and no
// countermeasure pod covers the slot.
[[nodiscard]] bool GAMEROBOTHASCLEARCONTACT(const GAMESTATE& game, int64_t ship, int64_t slot);

// The nearest object a robot's boarding party may go for: for an
// earlier-game class the robots' nearest hostile object; for an own-rules
// ship any object of another team within its full sensor radius that it may
// attack. With skipSwarmed, objects with more than one guided record closing
// in nearby are passed over. A world slot, or -1.
int64_t GAMEFINDROBOTTRANSPORTERHOSTILETARGET(const GAMESTATE& game, int64_t ship, bool skipSwarmed);

// Every robot transporter action needs this: the transporter can operate, and
// a hostile object is a clear contact within its reach. reach and ownSlot are
// 0 and -1 when false.
[[nodiscard]] bool GAMEROBOTTRANSPORTERACTIONGATE(const GAMESTATE& game, int64_t ship, int64_t& reach, int64_t& ownSlot);

// The nearest active hostile ship the robot may attack and sees clearly.
int64_t GAMEFINDNEARESTORDINARYHOSTILEROBOTWORLDOBJECT(const GAMESTATE& game, int64_t ship);

// Guided record kinds the pod test asks about.
constexpr int64_t ROBOTGUIDEDDRONE = 3;
constexpr int64_t ROBOTGUIDEDPLASMA = 4;

// A drone (ROBOTGUIDEDDRONE) or plasma torpedo (ROBOTGUIDEDPLASMA) launched by
// a ship of the robot's class character lies nearer than distance. True as well
// for every question that cannot be answered, so that a pod is never dropped on
// it.
[[nodiscard]] bool GAMEROBOTHASNEARBYSAMECLASSGUIDEDRECORD(const GAMESTATE& game, int64_t ship, int64_t kind, double distance);

// Own-rules ships always may; earlier-game classes only with "BB", "CA",
// "BC" or "DD" as the second and third characters of their class code.
[[nodiscard]] bool GAMEROBOTMAYDEPLOYCOUNTERMEASURE(const CLONESHIP& ship);

// Beams a mine (HAZARDKINDMINE) or pod (HAZARDKINDPOD) to (x, y) for the ship,
// at any distance: an own-rules ship spends one of its stock (and refuses with
// an empty one), an earlier-game ship keeps its stock; one transporter cost is
// spent.
[[nodiscard]] bool GAMEROBOTDEPLOYTRANSPORTERHAZARD(GAMESTATE& game, int64_t ship, int64_t kind, double x, double y);

// The point 15 units from slot b toward slot a.
[[nodiscard]] bool GAMECALCULATEROBOTTRANSPORTERMINEPOSITION(const GAMESTATE& game, int64_t a, int64_t b, double& x, double& y);

// The friendly ship the robot would help: the nearest of ever more damaged
// friends (total damage above 200) within its sensor radius, each later
// choice both nearer and more damaged than the one before. A ship index, or -1.
int64_t GAMEFINDROBOTDAMCONTRANSFERTARGET(const GAMESTATE& game, int64_t ship);

// The robot's tractor may grip what is in the slot: no active ship, shields
// suppressed there, an unpowered deflector bank, or a reserve below 10.
[[nodiscard]] bool GAMEROBOTTRACTORTARGETHASLOWDEFLECTORS(const GAMESTATE& game, int64_t slot);
// A wreck, projectile or hazard, or a ship whose class code has at most one
// character: the robot pushes it away rather than pulling it in.
[[nodiscard]] bool GAMEROBOTTRACTORTARGETHASEMPTYCONFIGURATION(const GAMESTATE& game, int64_t slot);
// Where the robot in slot a puts the target in slot b: 40 units beyond it,
// away from the robot (push), or 25 units from the robot (pull).
[[nodiscard]] bool GAMECALCULATEROBOTTRACTORPOSITION(const GAMESTATE& game, int64_t a, int64_t b, bool push, double& x,
                                       double& y);

// The five actions, in the order the robot tries them.
[[nodiscard]] bool GAMERUNACTIVEROBOTTRACTOR(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMERUNACTIVEROBOTTRANSPORTERMINE(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMERUNACTIVEROBOTTRANSPORTERCOUNTERMEASURE(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMERUNACTIVEROBOTDAMCONTRANSFER(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMERUNACTIVEROBOTSABOTAGE(GAMESTATE& game, int64_t ship);
