// What the codes rule lets through of assignments and returns: a reader's
// result that a caller compares with a format's mark passes no codes on, a
// local's name that holds a code in one procedure counts in another, a
// procedure that returns a code or none returns 0 or -1, one that returns a
// quantity returns numbers, and a list of colour constants goes on over a
// line beside a field of the same name that holds codes.
#include <cstdint>
enum : int64_t { FILEMARK = 0x4D56, LOOKSTATUSPLAIN = 0, LOOKSTATUSLIT = 1, LOOKSTATUSDIM = 2 };
struct POINT { int64_t X = 0, Y = 0; };
struct LOOK { int64_t STATUS = LOOKSTATUSPLAIN; };
constexpr uint32_t TITLE = 0xFFEBEBEB,
                   STATUS = 0xFFFFDC78;
int64_t READU16(const uint8_t* p);
bool marked(const uint8_t* p) { return READU16(p) == FILEMARK; }
void place(POINT& at, const uint8_t* p) {
  at.X = READU16(p + 2);
  at.Y = 360;
  if (at.X == 640) at.Y = 480;
}
int64_t LOOKSTATUSOF(const LOOK& look, bool lit) {
  if (look.STATUS == LOOKSTATUSPLAIN) return 0;
  if (lit) return LOOKSTATUSLIT;
  return -1;
}
bool dim(bool lit) {
  int64_t c = LOOKSTATUSDIM;
  if (lit) c = LOOKSTATUSLIT;
  return c == LOOKSTATUSDIM;
}
int64_t columns() {
  int64_t n = 0;
  for (int64_t c = 1; c < 6; ++c) n += c;
  return n;
}
int64_t width(bool wide) {
  if (wide) return 640;
  return 320;
}
// A parameter of one procedure that meets a code says nothing of a
// parameter of the same name in another; a choice between a code and a
// quantity, a list of quantities and a list of codes with none beside them
// teach nothing and are no faults.
bool plainLook(int64_t status) { return status == LOOKSTATUSPLAIN; }
bool wide(int64_t status) { return status == 3; }
int64_t chosen(bool lit) {
  const int64_t widths[] = {320, 640};
  const int64_t q = lit ? LOOKSTATUSLIT : widths[1];
  const int64_t looks[] = {LOOKSTATUSLIT, LOOKSTATUSDIM, 0};
  return q == 320 ? widths[1] : looks[0];
}
