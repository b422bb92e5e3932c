// Destruction, self-destruct and blasts: a ship that dies explodes. The blast
// is centred on its world object and hits every other active object whose
// rounded distance is below 40, with a strength that falls off with distance
// and grows with the ship's main power; ships it destroys explode in turn,
// depth first, every explosion of a chain credited to the same responsible
// object. Ships die by weapon damage (the damage route calls the blast of
// its wreck), inside a blast, or by the self-destruct they armed while
// allocating energy, which goes off when operations begin.
//
// The blast itself works in place: a false result may leave the match partly
// changed, and the operation that owns the snapshot (a weapon commit, or the
// self-destruct below) restores it. GAMERESOLVESELFDESTRUCTBLAST and
// GAMERESOLVEQUEUEDSELFDESTRUCTS are all-or-nothing, random words included.
// The report tells why a blast was refused; nothing in the rules reads it back.
#pragma once
#include <cstdint>

#include "rules/records.h"

// What one damage application or blast did; the caller's scratch record.
struct GAMEDAMAGEREPORT {
  int64_t STATUS = 0;       // GAMEDAMAGESTATUS
  int64_t LASTOUTCOME = 0;  // resolution code of the last incoming damage applied to a ship
  int64_t LASTSHIP = 0;     // the last ship a blast damaged, -1 none
  int64_t LASTAPPLIED = 0;  // residual points that reached that ship
  int64_t BLASTS = 0;       // explosions resolved, chain included
  int64_t OBJECTSHIT = 0;   // objects inside a blast, over all explosions
  int64_t STRENGTHSUM = 0;  // blast strengths dealt
  int64_t DAMAGESUM = 0;    // residual points that reached ships
};

enum GAMEDAMAGESTATUS : int64_t {
  GAMEDAMAGE_UNFINISHED = 0,
  GAMEDAMAGE_DONE = 1,
  GAMEDAMAGE_REFUSED = 2,
  GAMEDAMAGE_BADINDEX = 3,
  GAMEDAMAGE_REMOVALFAILED = 4,
  GAMEDAMAGE_STRENGTHFAILED = 5,
  GAMEDAMAGE_OBJECTFAILED = 6,
};

// Modes of one explosion: the ship blows itself up, or it is a wreck already
// out of play.
constexpr int64_t BLASTSELFDESTRUCT = 0;
constexpr int64_t BLASTWRECK = -1;

constexpr int64_t BLASTRADIUS = 40;  // rounded distances 0..39 are inside

// STATUS 0, LASTOUTCOME 0, LASTSHIP -1, every count 0.
void GAMEDAMAGEREPORTSTART(GAMEDAMAGEREPORT& report);

// 0 <= distance <= 39.
[[nodiscard]] bool SELFDESTRUCTTARGETISINBLAST(int64_t distance);
// min(100, 10 * magnitude / (distance + 1)), 0 from 40 on or for magnitude 0.
// False (strength 0) for a negative magnitude or distance.
[[nodiscard]] bool SELFDESTRUCTCALCULATEBLASTSTRENGTH(int64_t magnitude, int64_t distance, int64_t& strength);

// Explodes one ship and resolves its blast, chain included, in place. The
// words are the caller's working generator words; everything the blast
// destroys is credited to `responsible` (score and loss mask).
[[nodiscard]] bool GAMERESOLVESELFDESTRUCTBLASTINTERNAL(GAMESTATE& game, int64_t ship, int64_t mode, RANDOMWORDS& words,
                                          GAMEDAMAGEREPORT& report, int64_t responsible);

// The self-destruct of one active ship during operations, all-or-nothing. It
// clears the two presentation batches first, refused or not.
[[nodiscard]] bool GAMERESOLVESELFDESTRUCTBLAST(GAMESTATE& game, int64_t ship, GAMEDAMAGEREPORT& report);

// Every armed self-destruct, in ship order, when operations begin; the
// presentation batches end up holding all of their effects and notices.
// All-or-nothing: false leaves the match as it was.
[[nodiscard]] bool GAMERESOLVEQUEUEDSELFDESTRUCTS(GAMESTATE& game);

// Marks the victim in the command's kill mask when the responsible object is
// a human ship (in play or not) of team 0.
void GAMERECORDCAMPAIGNPLAYERLOSS(GAMESTATE& game, int64_t responsible, int64_t victim);
