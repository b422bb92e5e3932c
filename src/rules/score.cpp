// Combat score values, hostility for scoring and the score transfer.
#include "rules/score.h"
#include "rules/scoreinternal.h"

#include <string>
#include <string_view>

#include "common/ascii.h"
#include "robots/relationships.h"
#include "rules/status.h"

// Prices a ship from its class code, decides whether its destroyer has earned that price, and
// moves the points between two scores. A destruction passes through the hostility test, the value
// lookup and COMBATSCOREAPPLY in that order, and each of the first two can end it without a
// transfer. Scores sit in game.COMBATSCORE by world object, not by ship, so a ship's score is
// reached through its WORLDOBJECT. The limits are those of a signed 32-bit number, although the
// arithmetic is done in 64 bits.
static constexpr int64_t SCOREMAXIMUM = 2147483647;
static constexpr int64_t SCOREMINIMUM = -2147483647 - 1;
// Twice this is 2147483646, which still fits; one more would double to 2147483648, just past
// SCOREMAXIMUM.
static constexpr int64_t SCOREDOUBLELIMIT = 1073741823;  // the largest value that may still be doubled
static constexpr int64_t STARBASEVALUE = 1000;
static constexpr int64_t UNNAMEDTEMPLATEVALUE = 50;

// Earlier-game classes by the last two letters of their code.
struct CLASSVALUE {
  const char* letters;
  int64_t value;
};
static constexpr CLASSVALUE CLASSVALUES[] = {
    {"FF", 25}, {"DD", 50}, {"CL", 75}, {"CA", 100}, {"CS", 110}, {"BC", 120}, {"BB", 200}, {"SB", 1000},
};

// This game's templates by words in their code; the first row that matches
// decides, so a scout carrier is valued as a scout.
struct TEMPLATEVALUE {
  const char* words[3];
  int64_t value;
};
static constexpr TEMPLATEVALUE TEMPLATEVALUES[] = {
    {{"SHUTTLE", "SKIFF", nullptr}, 25},   {{"RELAY", "SURVEY", "SCOUT"}, 75},
    {{"ESCORT", "GUARD", nullptr}, 100},   {{"TENDER", nullptr, nullptr}, 110},
    {{"COMMAND", nullptr, nullptr}, 120},  {{"CARRIER", "ARK", nullptr}, 200},
};

static std::string normalisedCode(std::string_view code) { return VDUPPER(VDTRIM(code)); }

// A string_view must not be built from a null pointer, so null becomes an empty view here.
static std::string_view viewOf(const char* code) { return code == nullptr ? std::string_view() : code; }

static int64_t compatibilityValue(std::string_view classCode) {
  const std::string code = normalisedCode(classCode);
  // The length is tested after trimming, so " kca " is read as KCA and its letters CA give 100,
  // while a two-letter CA gives 0.
  if (code.size() != 3) return 0;
  const std::string_view letters = std::string_view(code).substr(1, 2);
  for (const CLASSVALUE& row : CLASSVALUES)
    if (letters == row.letters) return row.value;
  return 0;
}

static int64_t openDataValue(std::string_view templateCode, int64_t starbase) {
  // The starbase flag wins before the code is read at all.
  if (starbase != 0) return STARBASEVALUE;
  const std::string code = normalisedCode(templateCode);
  // Words match anywhere in the code, even inside a longer word, and the row order settles codes
  // with several: one holding both ESCORT and COMMAND is worth 100, not 120.
  for (const TEMPLATEVALUE& row : TEMPLATEVALUES)
    for (const char* word : row.words)
      if (word != nullptr && code.find(word) != std::string::npos) return row.value;
  return UNNAMEDTEMPLATEVALUE;
}

int64_t COMBATSCORECOMPATIBILITYVALUE(const char* classCode) { return compatibilityValue(viewOf(classCode)); }

int64_t COMBATSCORECOMPATIBILITYVALUE(const CLASSCODETEXT& classCode) { return compatibilityValue(classCode.VIEW()); }

int64_t COMBATSCOREOPENDATAVALUE(const char* templateCode, int64_t starbase) {
  return openDataValue(viewOf(templateCode), starbase);
}

int64_t COMBATSCOREOPENDATAVALUE(const CLASSCODETEXT& templateCode, int64_t starbase) {
  return openDataValue(templateCode.VIEW(), starbase);
}

static bool objectInWorld(const GAMESTATE& game, int64_t object) {
  return object >= 0 && object < game.WORLD.COUNT && object < GAMEMAXOBJECTS;
}

int64_t GAMECOMBATSCOREVALUEFORTARGET(const GAMESTATE& game, int64_t object) {
  // This lookup also finds ships out of play, which matters because the wreck may already have
  // been deactivated when it is valued.
  const int64_t ship = GAMEFINDSHIPBYWORLDOBJECT(game, object);
  if (ship < 0) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  if (GAMEISEARLIERGAMESHIP(s)) return compatibilityValue(s.CLASSCODE.VIEW());
  return openDataValue(s.CLASSCODE.VIEW(), s.STARBASE);
}

bool GAMECOMBATSCOREOBJECTSAREHOSTILE(const GAMESTATE& game, int64_t victim, int64_t destroyer) {
  // Mines, projectiles, terrain and wrecks earn nothing.
  const int64_t ship = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, destroyer);
  if (ship < 0) return false;
  // The victim's slot must be checked before it indexes TEAM and CLASSCHAR. A ship that destroys
  // itself earns nothing.
  if (!objectInWorld(game, victim) || victim == destroyer) return false;
  // The destroyer alone decides which rule applies: teams for this game's ships, class
  // relationships for earlier-game ones.
  if (!GAMEISEARLIERGAMESHIP(game.SHIPS[ship])) return game.TEAM[victim] != game.TEAM[destroyer];
  const int64_t victimClass = game.CLASSCHAR[victim];
  const int64_t destroyerClass = game.CLASSCHAR[destroyer];
  if (victimClass < 0 || victimClass > 255 || destroyerClass < 0 || destroyerClass > 255) return false;
  if (!ROBOTCLASSCODEISKNOWN(victimClass) || !ROBOTCLASSCODEISKNOWN(destroyerClass)) return false;
  return ROBOTRELATIONSHIPFORCLASSES(victimClass, destroyerClass) == ROBOTHOSTILE;
}

bool COMBATSCOREAPPLY(int64_t& destroyerScore, int64_t& victimScore, int64_t value, int64_t mode) {
  // Compared by address: with one score on both sides the gain and the loss would cancel out, yet
  // be reported as a transfer.
  if (&destroyerScore == &victimScore || value <= 0) return false;
  int64_t amount = value;
  if (mode == COMBATSCOREHALF) {
    // Integer division drops the half point: 25 moves 12, and 1 moves 0, which is refused below.
    amount = value / 2;
  } else if (mode == COMBATSCOREDOUBLE) {
    if (value > SCOREDOUBLELIMIT) return false;
    amount = 2 * value;
  } else if (mode != COMBATSCOREFULL) {
    return false;
  }
  // amount is at least 1 below, so neither limit expression can overflow.
  if (amount < 1) return false;
  // Both limits are tested before either score is written, so a refusal changes neither. With an
  // amount of 100, a destroyer's score above 2147483547 is refused.
  if (destroyerScore > SCOREMAXIMUM - amount) return false;
  if (victimScore < SCOREMINIMUM + amount) return false;
  destroyerScore += amount;
  victimScore -= amount;
  return true;
}

bool GAMEAPPLYCOMBATSCOREFORDESTRUCTION(GAMESTATE& game, int64_t victim, int64_t destroyer, int64_t mode) {
  if (!GAMECOMBATSCOREOBJECTSAREHOSTILE(game, victim, destroyer)) return true;
  const int64_t value = GAMECOMBATSCOREVALUEFORTARGET(game, victim);
  // COMBATSCOREAPPLY refuses a value of 0, so a worthless wreck has to be answered here; otherwise
  // it would count as a failed destruction.
  if (value <= 0) return true;
  return COMBATSCOREAPPLY(game.COMBATSCORE[destroyer], game.COMBATSCORE[victim], value, mode);
}

int64_t GAMEGETCOMBATSCOREFOROBJECT(const GAMESTATE& game, int64_t object) {
  return objectInWorld(game, object) ? game.COMBATSCORE[object] : 0;
}

int64_t GAMEGETCOMBATSCOREFORSHIP(const GAMESTATE& game, int64_t ship) {
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return 0;
  return GAMEGETCOMBATSCOREFOROBJECT(game, game.SHIPS[ship].WORLDOBJECT);
}
