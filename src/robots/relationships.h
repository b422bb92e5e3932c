// Robot relationships: the fixed table by which ships of the earlier game's
// classes regard one another, and the validity of the two robot plan values
// a ship carries. Relationship codes: 0 friendly, 1 hostile, 2 neutral.
// The table and the plan-value checks read no match; the procedures at the
// end ask how one ship regards another ship or a world object. Ships of the
// earlier game's classes (a class code of exactly three characters) read the
// table from their own point of view; every other ship follows the authored
// team bytes. The ship that asks chooses the rule set.
#pragma once
#include <cstdint>

#include "rules/records.h"

constexpr int64_t ROBOTFRIENDLY = 0;
constexpr int64_t ROBOTHOSTILE = 1;
constexpr int64_t ROBOTNEUTRAL = 2;

// True for the nine known classes B, C, F, G, K, O, R, X, Z; only the low 8
// bits of the value are looked at (callers that need 0..255 check it first).
[[nodiscard]] bool ROBOTCLASSCODEISKNOWN(int64_t classChar);

// How a ship of class `own` regards a ship or object of class `other`; both
// taken as 8-bit character codes. An unknown class on either side gives 2.
// Not symmetric: a B ship regards X as hostile, an X ship regards B as neutral.
int64_t ROBOTRELATIONSHIPFORCLASSES(int64_t other, int64_t own);

// Robot tactical postures (CLONESHIP.POSTURE), from the turn plan.
constexpr int64_t POSTUREENGAGED = 0;
constexpr int64_t POSTUREALERTED = 1;
constexpr int64_t POSTUREUNALERTED = 2;
// Robot movement strategies (CLONESHIP.STRATEGY); 3 is none. A ship set up
// and not yet planned has the first; the planner gives the last when no
// hostile object is anywhere for any ship of its class.
constexpr int64_t STRATEGYUNPLANNED = 0;
constexpr int64_t STRATEGYCLOSE = 1;
constexpr int64_t STRATEGYSTANDOFF = 2;
constexpr int64_t STRATEGYWITHDRAW = 4;
constexpr int64_t STRATEGYNOTHREAT = 5;

// Posture 0 engaged, 1 alerted, 2 unalerted.
[[nodiscard]] bool ROBOTTACTICALPOSTUREISVALID(int64_t posture);
// Movement strategies 0, 1, 2, 4 and 5 (3 is not one).
[[nodiscard]] bool ROBOTMOVEMENTSTRATEGYISVALID(int64_t strategy);

// True for a ship of this game's own rules, false for one of the earlier
// game's classes (a class code of exactly three characters once blanks are
// trimmed): it picks between authored teams and the class table, and between
// the two rule sets of the transporter and the robots' utility actions.
[[nodiscard]] bool GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(const CLONESHIP& ship);

// Seen from ship a; both false unless a and b are distinct active ships.
[[nodiscard]] bool GAMEROBOTSHIPSAREFRIENDLY(const GAMESTATE& game, int64_t a, int64_t b);
[[nodiscard]] bool GAMEROBOTSHIPSAREHOSTILE(const GAMESTATE& game, int64_t a, int64_t b);

// How `ship` regards world slot `slot`: 0, 1 or 2.
int64_t GAMEROBOTRELATIONSHIPFOROBJECT(const GAMESTATE& game, int64_t ship, int64_t slot);

