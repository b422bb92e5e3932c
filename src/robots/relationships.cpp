// The class table of the earlier game's ships and the robot plan value sets.
#include "robots/relationships.h"
#include "robots/relationshipsinternal.h"

#include "common/ascii.h"
#include "robots/robotslots.h"
#include "rules/status.h"
#include "rules/world.h"
#include "rules/opponents.h"

static constexpr char CLASSORDER[9] = {'B', 'C', 'F', 'G', 'K', 'O', 'R', 'X', 'Z'};

// Rows: the class that is looked at; columns: the class of the ship that asks.
static constexpr int8_t CLASSTABLE[9][9] = {
    /* B */ {0, 1, 1, 1, 1, 1, 1, 2, 1},
    /* C */ {1, 0, 2, 2, 2, 1, 2, 2, 2},
    /* F */ {1, 2, 0, 0, 1, 1, 1, 2, 0},
    /* G */ {1, 2, 0, 0, 1, 1, 1, 2, 0},
    /* K */ {1, 2, 1, 1, 0, 1, 0, 2, 1},
    /* O */ {1, 1, 1, 1, 1, 0, 1, 2, 1},
    /* R */ {1, 2, 1, 1, 0, 1, 0, 2, 1},
    /* X */ {1, 2, 2, 2, 2, 2, 2, 2, 2},
    /* Z */ {1, 2, 0, 0, 1, 1, 1, 2, 0},
};

// The row or column of a class in the table, -1 for an unknown class.
static int classIndex(int64_t classChar) {
  const char c = static_cast<char>(static_cast<uint64_t>(classChar) & 0xFF);
  for (int i = 0; i < 9; ++i)
    if (CLASSORDER[i] == c) return i;
  return -1;
}

bool ROBOTCLASSCODEISKNOWN(int64_t classChar) { return classIndex(classChar) >= 0; }

int64_t ROBOTRELATIONSHIPFORCLASSES(int64_t other, int64_t own) {
  const int row = classIndex(other);
  const int column = classIndex(own);
  if (row < 0 || column < 0) return ROBOTNEUTRAL;
  return CLASSTABLE[row][column];
}

bool ROBOTTACTICALPOSTUREISVALID(int64_t posture) { return posture >= 0 && posture <= 2; }

bool ROBOTMOVEMENTSTRATEGYISVALID(int64_t strategy) {
  return strategy == STRATEGYUNPLANNED || strategy == STRATEGYCLOSE || strategy == STRATEGYSTANDOFF ||
         strategy == STRATEGYWITHDRAW || strategy == STRATEGYNOTHREAT;
}

bool GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(const CLONESHIP& ship) {
  // Only the length decides; case does not change it, so no copy is upper-cased.
  return VDTRIM(ship.CLASSCODE.VIEW()).size() != 3;
}

static bool slotInWorld(const GAMESTATE& game, int64_t slot) { return slot >= 0 && slot < game.WORLD.COUNT; }

static bool classInByte(int64_t classChar) { return classChar >= 0 && classChar <= 255; }

// How ship a regards ship b, or -1 when the pair has no relationship.
static int64_t shipPair(const GAMESTATE& game, int64_t a, int64_t b) {
  if (a == b || !GAMEISSHIPACTIVE(game, a) || !GAMEISSHIPACTIVE(game, b)) return -1;
  const CLONESHIP& sa = game.SHIPS[a];
  const CLONESHIP& sb = game.SHIPS[b];
  if (!slotInWorld(game, sa.WORLDOBJECT) || !slotInWorld(game, sb.WORLDOBJECT)) return -1;
  if (GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(sa))
    return game.TEAM[sa.WORLDOBJECT] == game.TEAM[sb.WORLDOBJECT] ? ROBOTFRIENDLY : ROBOTHOSTILE;
  if (!classInByte(sa.CLASSCHAR) || !classInByte(sb.CLASSCHAR)) return -1;
  return ROBOTRELATIONSHIPFORCLASSES(sb.CLASSCHAR, sa.CLASSCHAR);
}

bool GAMEROBOTSHIPSAREFRIENDLY(const GAMESTATE& game, int64_t a, int64_t b) {
  return shipPair(game, a, b) == ROBOTFRIENDLY;
}

bool GAMEROBOTSHIPSAREHOSTILE(const GAMESTATE& game, int64_t a, int64_t b) {
  return shipPair(game, a, b) == ROBOTHOSTILE;
}

void ROBOTVIEWREAD(ROBOTVIEW& view, const GAMESTATE& game, int64_t ship) {
  view = ROBOTVIEW{};
  if (!GAMEISSHIPACTIVE(game, ship)) return;
  const CLONESHIP& s = game.SHIPS[ship];
  if (!slotInWorld(game, s.WORLDOBJECT)) return;
  view.OWN = s.WORLDOBJECT;
  view.OPPONENT = GAMESHIPISCAMPAIGNOPPONENT(s) != 0 ? VDTRUE : VDFALSE;
  view.AUTHORED = GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(s) ? VDTRUE : VDFALSE;
  view.CLASSCHAR = s.CLASSCHAR;
}

int64_t ROBOTVIEWRELATIONSHIP(const ROBOTVIEW& view, const GAMESTATE& game, int64_t slot) {
  if (view.OWN < 0 || !slotInWorld(game, slot)) return ROBOTNEUTRAL;
  const WORLDOBJECT& object = game.WORLD.OBJECTS[slot];
  if (object.ACTIVE == 0) return ROBOTNEUTRAL;
  if (WORLDSTATICHAZARDRADIUS(object.KIND) > 0) return ROBOTNEUTRAL;
  // A campaign opponent only ever fights ships and projectiles.
  if (view.OPPONENT != 0 && object.KIND != WORLDKIND_SHIP && object.KIND != WORLDKIND_PROJECTILE) return ROBOTNEUTRAL;
  if (view.AUTHORED != 0) return game.TEAM[slot] == game.TEAM[view.OWN] ? ROBOTFRIENDLY : ROBOTHOSTILE;
  int64_t c = game.CLASSCHAR[slot];
  // A drone or plasma torpedo whose own class is unknown takes its launcher's.
  if (!classInByte(c) || !ROBOTCLASSCODEISKNOWN(c)) c = ROBOTLAUNCHERCLASS(game, slot, c);
  if (!classInByte(c) || !ROBOTCLASSCODEISKNOWN(c)) return ROBOTNEUTRAL;
  return ROBOTRELATIONSHIPFORCLASSES(c, view.CLASSCHAR);
}

int64_t GAMEROBOTRELATIONSHIPFOROBJECT(const GAMESTATE& game, int64_t ship, int64_t slot) {
  ROBOTVIEW view;
  ROBOTVIEWREAD(view, game, ship);
  return ROBOTVIEWRELATIONSHIP(view, game, slot);
}
