// The class table of the earlier game's ships and the robot plan value sets.
#include "robots/relationships.h"

#include "common/ascii.h"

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
  return strategy == 0 || strategy == 1 || strategy == 2 || strategy == 4 || strategy == 5;
}

bool GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(const CLONESHIP& ship) {
  // Only the length decides; case does not change it, so no copy is upper-cased.
  return VDTRIM(ship.CLASSCODE.VIEW()).size() != 3;
}
