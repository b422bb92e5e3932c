// What the codes rule lets through: none (0) and -1 beside the names of a
// family, a field no named code ever meets, arithmetic and order on a coded
// field, a mask, a file-local helper's arguments (a range helper takes codes
// and bounds in one place), a count compared with a capacity that is also
// measured, a truth value in a comment, and numbers in strings and comments.
enum : int64_t { DIALLEVELOFF = 0, DIALLEVELLOW = 1, DIALLEVELHIGH = 2 };
constexpr int64_t DIALMAXSTOPS = 8;
struct DIAL {
  int64_t LEVEL = DIALLEVELOFF;
  int64_t SHOWN = 0;  // -1 shown, 0 hidden
  int64_t TURNS = 0;  // counting from 1; 0 before the first
};
static bool inRange(int64_t v, int64_t low, int64_t high) { return v >= low && v <= high; }
bool named(const DIAL& d) { return d.LEVEL == DIALLEVELHIGH || d.LEVEL == 0 || d.LEVEL != -1; }
void reset(DIAL& d) { d.LEVEL = 0; }
bool turned(const DIAL& d) { return d.TURNS == 3 && d.SHOWN == -1; }
bool above(const DIAL& d) { return d.LEVEL > DIALLEVELLOW || d.LEVEL + 1 == DIALLEVELHIGH || (d.LEVEL & 1) != 0; }
bool valid(const DIAL& d) { return inRange(d.LEVEL, DIALLEVELOFF, DIALLEVELHIGH) && inRange(d.TURNS, 1, 99); }
bool full(int64_t stops) { return stops == DIALMAXSTOPS || (stops < DIALMAXSTOPS && stops == 5); }
const char* text() { return "d.LEVEL == 2"; }  // d.LEVEL == 2 in a comment
