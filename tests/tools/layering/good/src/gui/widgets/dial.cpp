// What the codes rule lets through: none (0) and -1 beside the names of a
// family that gives 0 no name, a field no named code ever meets, arithmetic
// and order on a coded field (against a name, or against none), a mask, a
// file-local helper's arguments (a range helper takes codes and bounds in
// one place; bounds of a count beside no named code), a count compared with
// a capacity that is also measured, a truth value in a comment, numbers in
// strings and comments, a quantity's default, a quantity field given a
// number in a designated or a positional record literal, and a macro that
// writes a quantity.
enum : int64_t { DIALLEVELLOW = 1, DIALLEVELHIGH = 2 };
constexpr int64_t DIALMAXSTOPS = 8;
#define DIALSPIN(d) ((d).TURNS = 3)
struct DIAL {
  int64_t LEVEL = 0;
  int64_t SHOWN = 0;  // -1 shown, 0 hidden
  int64_t TURNS = 0;  // counting from 1; 0 before the first
};
static bool inRange(int64_t v, int64_t low, int64_t high) { return v >= low && v <= high; }
bool named(const DIAL& d) { return d.LEVEL == DIALLEVELHIGH || d.LEVEL == 0 || d.LEVEL != -1; }
void reset(DIAL& d) { d.LEVEL = 0; }
bool turned(const DIAL& d) { return d.TURNS == 3 && d.SHOWN == -1; }
bool above(const DIAL& d) { return d.LEVEL > DIALLEVELLOW || d.LEVEL + 1 == DIALLEVELHIGH || (d.LEVEL & 1) != 0; }
bool set(const DIAL& d) { return d.LEVEL > 0 && d.LEVEL >= -1; }
bool valid(const DIAL& d) { return inRange(d.LEVEL, DIALLEVELLOW, DIALLEVELHIGH) && inRange(d.TURNS, 1, 99); }
bool full(int64_t stops) { return stops == DIALMAXSTOPS || (stops < DIALMAXSTOPS && stops == 5); }
const char* text() { return "d.LEVEL == 2"; }  // d.LEVEL == 2 in a comment
DIAL turnedDial() { return DIAL{.LEVEL = DIALLEVELLOW, .SHOWN = -1, .TURNS = 4}; }
DIAL plainDial() { return DIAL{DIALLEVELHIGH, 0, 7}; }
int64_t pad(int64_t count = 3);
int64_t level(const DIAL& d) { return d.SHOWN == -1 ? DIALLEVELHIGH : 0; }
