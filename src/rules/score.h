// Combat score: every world object carries a score, and when a ship is
// destroyed by an active ship hostile to it, the destroyer gains the wreck's
// value and the wreck loses the same amount, so the sum of all scores never
// changes. A ship's value comes from its class code: an earlier-game class by
// its last two letters, this game's templates by words in the code, a
// starbase at a fixed 1000.
//
// The value tables and the queries never fail (unknown codes and out-of-range
// objects are worth 0). A transfer that would leave the signed 32-bit score
// range is refused with false and changes nothing; the damage step that
// destroyed the ship then fails and restores its snapshot.
#pragma once
#include <cstdint>

#include "rules/records.h"

// Transfer modes of COMBATSCOREAPPLY; the rules use the full value only.
constexpr int64_t COMBATSCOREHALF = 1;
constexpr int64_t COMBATSCOREFULL = 2;
constexpr int64_t COMBATSCOREDOUBLE = 3;

// The value of an earlier-game class by characters 2 and 3 of its code
// (trimmed, upper-cased): FF 25, DD 50, CL 75, CA 100, CS 110, BC 120, BB 200,
// SB 1000; 0 for anything else and for codes not three characters long.
// A null code is worth 0.
int64_t COMBATSCORECOMPATIBILITYVALUE(const char* classCode);
int64_t COMBATSCORECOMPATIBILITYVALUE(const CLASSCODETEXT& classCode);

// The value of one of this game's templates: 1000 for a starbase, otherwise
// the first word row found anywhere in the trimmed, upper-cased code, 50 when
// none is. A null code counts as empty.
int64_t COMBATSCOREOPENDATAVALUE(const char* templateCode, int64_t starbase);
int64_t COMBATSCOREOPENDATAVALUE(const CLASSCODETEXT& templateCode, int64_t starbase);

// The value of the ship standing on the object (in play or not), by the table
// its class code belongs to; 0 when no ship stands there.
int64_t GAMECOMBATSCOREVALUEFORTARGET(const GAMESTATE& game, int64_t object);

// Whether destroying the victim earns the destroyer score: only an active
// ship can earn; authored-team destroyers earn from other teams, earlier-game
// classes from the classes their own class regards as hostile.
[[nodiscard]] bool GAMECOMBATSCOREOBJECTSAREHOSTILE(const GAMESTATE& game, int64_t victim, int64_t destroyer);

// Moves value (halved, whole or doubled by mode) from the victim's score to
// the destroyer's. False, nothing changed, when both are the same score, the
// value or the mode is unusable, or either score would leave 32 bits.
[[nodiscard]] bool COMBATSCOREAPPLY(int64_t& destroyerScore, int64_t& victimScore, int64_t value, int64_t mode);

// 0 for an object or ship outside the match.
int64_t GAMEGETCOMBATSCOREFOROBJECT(const GAMESTATE& game, int64_t object);
int64_t GAMEGETCOMBATSCOREFORSHIP(const GAMESTATE& game, int64_t ship);
