// Render damage of a text box: from a kept observation and the present one,
// the small rectangle that covers everything that looks different, so that a
// retained render pass repaints only that. Three situations are known: only
// the caret's blink phase changed, the caret moved without a selection within
// its line or by one or two rows, and an edit stayed inside the caret's line.
// Anything else answers false: repaint the whole box. Both observations are
// the caller's bytes; every length and offset in them is checked before it
// is read.
#include <algorithm>

#include "gui/core/wide.h"
#include "gui/textbox/observationbytes.h"
#include "gui/textbox/textboxinternal.h"
#include "platform/bytes.h"

namespace {

// FIELDS is where the leading block of 8-byte fields ends and the cue's length begins; FIXED is
// what an observation measures with an empty cue and no text, so subtracting it leaves the bytes
// those two share.
constexpr int64_t FIELDS = TEXTBOX_OBSERVATIONFIELDBYTES;
constexpr int64_t FIXED = TEXTBOX_OBSERVATIONFIXEDBYTES;
constexpr int64_t MOVEMENT = TEXTBOX_OBSERVATIONMOVEMENTBYTES;
// Byte offsets of two neighbouring 8-byte fields: the change serial, and the value that is
// compared with OBSERVESERIALS. Because they adjoin, comparing [0, 568) and then from 576 onward
// leaves out exactly the serial.
constexpr int64_t SERIALAT = 568, SERIALSAT = 576;
// Offsets of the six positions counted back from the observation's end.
constexpr int64_t CARETBACK = 49, SELSTARTBACK = 41, SELENDBACK = 33, CARETVBACK = 25, SELSTARTVBACK = 17,
                  SELENDVBACK = 9;
// Six positions of 8 bytes. CARETBACK is 49 rather than 48 because one more byte, the caret's
// drawn state, follows them at the very end.
constexpr int64_t POSITIONBYTES = 48;

bool isBreak(char c) { return c == '\n' || c == '\r'; }
int64_t len(std::string_view s) { return static_cast<int64_t>(s.size()); }
char at(std::string_view s, int64_t i) { return s[static_cast<size_t>(i)]; }

// The parts of an observation whose lengths agree with each other.
struct Parts {
  // TEXTLENGTH is the length the observation claims, TEXTBYTES what it really carries. They differ
  // when serials stand in for the text: then TEXTBYTES is 0 while TEXTLENGTH still tells the
  // length. Both views borrow the observation's bytes.
  int64_t N = 0, CUELENGTH = 0, TEXTLENGTH = 0, TEXTBYTES = 0;
  std::string_view CUE, TEXT;
};

// Splits an observation without judging whether TEXTLENGTH and TEXTBYTES agree, which each caller
// tests for its own mode. With a cue of 5 bytes and a text of 10, N is FIXED + 15 and TEXTBYTES
// comes out as 10.
bool partsOf(std::string_view s, Parts& p) {
  p.N = len(s);
  if (p.N < FIXED) return false;
  p.CUELENGTH = TEXTBOXOBSERVATION_READ(s, FIELDS);
  // This bound makes the later reads and substr calls stay inside s; the difference cannot be
  // negative, since N was tested against FIXED first.
  if (p.CUELENGTH < 0 || p.CUELENGTH > p.N - FIXED) return false;
  p.CUE = s.substr(static_cast<size_t>(FIELDS + 8), static_cast<size_t>(p.CUELENGTH));
  p.TEXTLENGTH = TEXTBOXOBSERVATION_READ(s, FIELDS + 8 + p.CUELENGTH);
  p.TEXTBYTES = p.N - FIXED - p.CUELENGTH;
  p.TEXT = s.substr(static_cast<size_t>(FIELDS + 16 + p.CUELENGTH), static_cast<size_t>(p.TEXTBYTES));
  return true;
}

// The observation must hold at least fromend bytes, so callers test its size beforehand, mostly
// through partsOf.
int64_t back(std::string_view s, int64_t fromend) { return TEXTBOXOBSERVATION_READ(s, len(s) - fromend); }

bool noVirtualColumns(std::string_view s) {
  return back(s, CARETVBACK) == 0 && back(s, SELSTARTVBACK) == 0 && back(s, SELENDVBACK) == 0;
}

// The fields blocks, the change serial left out.
bool fieldsEqualButSerial(std::string_view a, std::string_view b) {
  return ZIB_BYTESEQUAL(a.data(), b.data(), SERIALAT) &&
         ZIB_BYTESEQUAL(a.data() + SERIALSAT, b.data() + SERIALSAT, FIELDS - SERIALSAT);
}

// Handlers that paint a line from more than its own bytes.
bool paintsFromHandlers(const TEXTBOXDATA* d) {
  // With one of these set, equal bytes in the other rows do not prove that those rows look the
  // same, so both edit paths give up.
  return d->TEXTDISPLAYHANDLER || d->TEXTCOLORHANDLER || d->TEXTSTYLEHANDLER || d->TEXTINDICATORHANDLER ||
         d->FOLDHANDLER || d->LINEVISIBILITYHANDLER || d->RENDERSTATEHANDLER;
}

// Zeroes the rectangle before the real tests, so an early refusal leaves it empty. Some paths fill
// it and test its size afterwards, so the figures count only when the answer is true.
bool outputs(int64_t* x, int64_t* y, int64_t* width, int64_t* height) {
  if (!x || !y || !width || !height) return false;
  *x = *y = *width = *height = 0;
  return true;
}

void put(int64_t* x, int64_t* y, int64_t* width, int64_t* height, int64_t a, int64_t b, int64_t c, int64_t e) {
  *x = a;
  *y = b;
  *width = c;
  *height = e;
}

bool caretRectangle(const TEXTBOXDATA* d, int64_t* x, int64_t* y, int64_t* width, int64_t* height) {
  put(x, y, width, height, d->RENDERDAMAGEX, d->RENDERDAMAGEY, d->RENDERDAMAGEW, d->RENDERDAMAGEH);
  return d->RENDERDAMAGEW > 0 && d->RENDERDAMAGEH > 0;
}

// A line that starts between a CR and its LF is empty, and an edit there
// splits or joins a break: the rows below move.
bool startsInsideCrLf(std::string_view s, int64_t linestart) {
  // In "a\r\nb" offset 2 is such a start: CR alone counts as a break for the backward walk, which
  // therefore stops between the two bytes.
  return linestart > 0 && linestart < len(s) && at(s, linestart - 1) == '\r' && at(s, linestart) == '\n';
}

// Both ends are included, because a caret may stand behind the last byte of a line or of the text.
bool inRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

bool selectionEmpty(std::string_view s) { return back(s, SELSTARTBACK) == back(s, SELENDBACK); }

}  // namespace

// Strings are not told apart from code, so a delimiter inside a literal also answers true; that
// merely costs a full repaint.
bool TEXTBOX_LINEHASBLOCKCOMMENTDELIMITER(std::string_view bytes, int64_t from, int64_t to) {
  if (!bytes.data() || from < 0 || to < from) return false;
  to = std::min(to, len(bytes));
  // Both bytes of a pair must lie inside [from, to), hence i + 1. In "x /' y" the pair is found at
  // i = 2.
  for (int64_t i = from; i + 1 < to; ++i) {
    const char a = at(bytes, i), b = at(bytes, i + 1);
    if ((a == '/' && b == '\'') || (a == '\'' && b == '/')) return true;
  }
  return false;
}

bool TEXTBOX_GETRENDERDAMAGE(WIDGET_STRUCT_* w, std::string_view previous, std::string_view current, int64_t* x,
                             int64_t* y, int64_t* width, int64_t* height) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || !outputs(x, y, width, height)) return false;
  const int64_t n = len(previous);
  // Only the last byte may differ, and it need not: two identical observations also yield the
  // caret's rectangle. The test for n < 1 keeps n - 1 from going negative.
  if (n < 1 || len(current) != n || !ZIB_BYTESEQUAL(previous.data(), current.data(), n - 1)) return false;
  return caretRectangle(d, x, y, width, height);
}

bool TEXTBOX_GETCARETMOVEMENTDAMAGE(WIDGET_STRUCT_* w, int64_t oldcaret, int64_t newcaret, int64_t* x, int64_t* y,
                                    int64_t* width, int64_t* height) {
  if (!outputs(x, y, width, height)) return false;
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || d->WORDWRAP || d->RENDERDAMAGEW < 1 || d->RENDERDAMAGEH < 1) return false;
  const std::string_view text = GUITEXT_VIEW(d->TEXT);
  if (!inRange(oldcaret, 0, len(text)) || !inRange(newcaret, 0, len(text))) return false;
  // The old and new caret share a row, so its recorded top and height serve for both, and the full
  // width covers either column.
  if (TEXTBOX_LINESTART(d, oldcaret) == TEXTBOX_LINESTART(d, newcaret)) {
    put(x, y, width, height, w->ABSX, d->RENDERDAMAGEY, w->WIDTH, d->RENDERDAMAGEH);
    return w->WIDTH > 0;
  }
  const int64_t content = TEXTBOX_CONTENTWIDTH(w, d);
  if (content <= 0) return false;
  const int64_t ra = TEXTBOX_VISUALLINEFORPOSITION(text, oldcaret, 0, content, d);
  const int64_t rb = TEXTBOX_VISUALLINEFORPOSITION(text, newcaret, 0, content, d);
  const int64_t rows = rb > ra ? rb - ra : ra - rb;
  // Different line starts can still give the same visual row, which is refused here too. Going
  // from row 4 to 6 passes; going from 4 to 7 does not.
  if (rows < 1 || rows > 2) return false;
  const int64_t lh = TEXTBOX_LINEHEIGHT(d);
  if (lh <= 0) return false;
  const GUIWIDE top0 = static_cast<GUIWIDE>(w->ABSY), bottom0 = top0 + w->HEIGHT;
  // SCROLLY counts rows. With ABSY 100, padding 4, line height 16, row 5 and SCROLLY 2 the new top
  // is 100 + 4 + 48 - 2 = 150. The new row borrows the recorded rectangle's height.
  const GUIWIDE newtop = top0 + TEXTBOX_TEXTPADDING(d) + static_cast<GUIWIDE>(lh) * (static_cast<GUIWIDE>(rb) - d->SCROLLY) - 2;
  const GUIWIDE oldtop = d->RENDERDAMAGEY, h = d->RENDERDAMAGEH;
  if (top0 >= newtop + h || newtop >= bottom0) return false;
  // The band spans both rows and whatever lies between, cut to the box. With an old top of 134, a
  // new top of 150 and a height of 20 it runs from 134 to 170. Values are narrowed only after this
  // cut.
  const GUIWIDE top = std::max(std::min(newtop, oldtop), top0);
  const GUIWIDE bottom = std::min(std::max(newtop, oldtop) + h, bottom0);
  const GUIWIDE band = bottom - top;
  if (band < 1 || band > w->HEIGHT) return false;
  put(x, y, width, height, w->ABSX, GUI_NARROW(top), w->WIDTH, GUI_NARROW(band));
  return w->WIDTH > 0;
}

bool TEXTBOX_GETSINGLELINEEDITRENDERDAMAGE(WIDGET_STRUCT_* w, std::string_view previous, std::string_view current,
                                           int64_t* x, int64_t* y, int64_t* width, int64_t* height) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || !outputs(x, y, width, height)) return false;
  // A shown horizontal bar follows the widest line, which the edit may change,
  // and it lies outside the caret's row.
  if (d->WORDWRAP || d->HSCROLLBARSHOWN || paintsFromHandlers(d) || d->SEMANTICLOOKUP || d->MASKCHAR != 0) return false;
  Parts a, b;
  if (!partsOf(previous, a) || !partsOf(current, b)) return false;
  if (!fieldsEqualButSerial(previous, current) || a.CUELENGTH != b.CUELENGTH || a.CUE != b.CUE) return false;
  // This path compares the texts themselves, so both observations must carry them in full.
  if (a.TEXTBYTES != a.TEXTLENGTH || b.TEXTBYTES != b.TEXTLENGTH) return false;
  const std::string_view o = a.TEXT, t = b.TEXT;
  if (o == t) return false;
  const int64_t lo = len(o), ln = len(t);
  int64_t p = 0;
  while (p < lo && p < ln && at(o, p) == at(t, p)) ++p;
  // The common tail may not reach back over the common head. For "aa" becoming "aaa" the head
  // takes 2 bytes, which leaves an empty old range and [2, 3) as the new one.
  int64_t oldend = lo, newend = ln;
  while (oldend > p && newend > p && at(o, oldend - 1) == at(t, newend - 1)) --oldend, --newend;
  if (!TEXTBOX_CHANGEDRANGEHASNONEWLINES(o, t, p, oldend, newend)) return false;
  // Searching the old text is enough, since both texts agree before p. The ends are sought
  // separately: for "ab\ncd" becoming "ab\ncXd", p is 4, the line starts at 3 and ends at 5 and 6.
  int64_t ls = p;
  while (ls > 0 && !isBreak(at(o, ls - 1))) --ls;
  int64_t oldlineend = p, newlineend = p;
  while (oldlineend < lo && !isBreak(at(o, oldlineend))) ++oldlineend;
  while (newlineend < ln && !isBreak(at(t, newlineend))) ++newlineend;
  // Both texts are asked because inserting between CR and LF shows only in the old one, and
  // deleting what stood between them only in the new one.
  if (startsInsideCrLf(o, ls) || startsInsideCrLf(t, ls)) return false;
  // opening or closing a block comment repaints the lines below as well
  if (TEXTBOX_LINEHASBLOCKCOMMENTDELIMITER(o, ls, oldlineend) || TEXTBOX_LINEHASBLOCKCOMMENTDELIMITER(t, ls, newlineend))
    return false;
  if (!noVirtualColumns(previous) || !noVirtualColumns(current)) return false;
  // A caret or selection end on another line would change the look of a second row, so all three
  // must lie on the edited line before and after.
  for (int64_t off : {CARETBACK, SELSTARTBACK, SELENDBACK}) {
    if (!inRange(back(previous, off), ls, oldlineend) || !inRange(back(current, off), ls, newlineend)) return false;
  }
  put(x, y, width, height, w->ABSX, d->RENDERDAMAGEY, w->WIDTH, d->RENDERDAMAGEH);
  return d->RENDERDAMAGEW >= 1 && d->RENDERDAMAGEH >= 1 && w->WIDTH > 0;
}

// Judges an edit without having the text: serials, lengths and the box's own record of its last
// edit take the place of comparing bytes. The caret's old and new offsets then give the rectangle.
bool TEXTBOX_GETTRACKEDSINGLELINEEDITRENDERDAMAGE(WIDGET_STRUCT_* w, std::string_view previous,
                                                  std::string_view current, int64_t* x, int64_t* y, int64_t* width,
                                                  int64_t* height) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || !outputs(x, y, width, height)) return false;
  if (!d->OBSERVESERIALS || !d->OBSERVEDSINGLELINEEDIT || d->WORDWRAP || d->HSCROLLBARSHOWN || paintsFromHandlers(d) ||
      d->SEMANTICLOOKUP || d->MASKCHAR != 0 ||
      (d->SYNTAXMODE != TEXTBOXSYNTAXPLAIN && d->SYNTAXMODE != TEXTBOXSYNTAXDIALECT))
    return false;
  Parts a, b;
  if (!partsOf(previous, a) || !partsOf(current, b) || a.N != b.N || a.TEXTBYTES != 0 || b.TEXTBYTES != 0) return false;
  if (!fieldsEqualButSerial(previous, current) || a.CUELENGTH != b.CUELENGTH || a.CUE != b.CUE ||
      b.CUE != GUITEXT_VIEW(d->CUEBANNER))
    return false;
  // exactly the recorded edit lies between the two
  const int64_t before = TEXTBOXOBSERVATION_READ(previous, SERIALAT), now = TEXTBOXOBSERVATION_READ(current, SERIALAT);
  if (before == now || now != static_cast<int64_t>(d->CHANGESERIAL) ||
      static_cast<int64_t>(d->OBSERVEDSERIAL) != before)
    return false;
  // No bytes back the old length, so it is checked for range only, while the new one must equal
  // the box's present length.
  if (!inRange(a.TEXTLENGTH, 0, 2147483647) || b.TEXTLENGTH != d->TEXT.LENGTH) return false;
  if (back(previous, MOVEMENT) != a.TEXTLENGTH || back(current, MOVEMENT) != b.TEXTLENGTH) return false;
  // The current observation must describe the box as it is now; a stale one would pair the
  // recorded edit with the wrong carets.
  if (!TEXTBOXOBSERVATION_FIELDSMATCH(d, current)) return false;
  int64_t positions[TEXTBOXOBSERVATION_POSITIONS];
  TEXTBOXOBSERVATION_FILLPOSITIONS(d, positions);
  // Index 1 is read 49 bytes before the end, index 2 at 41, and so on in steps of 8.
  for (int64_t i = 1; i < TEXTBOXOBSERVATION_POSITIONS; ++i)
    if (back(current, CARETBACK - 8 * (i - 1)) != positions[i]) return false;
  for (std::string_view s : {previous, current})
    if (s.back() != 0 && s.back() != 1) return false;
  if (!selectionEmpty(previous) || !selectionEmpty(current) || !noVirtualColumns(previous) ||
      !noVirtualColumns(current))
    return false;
  return TEXTBOX_GETCARETMOVEMENTDAMAGE(w, back(previous, CARETBACK), back(current, CARETBACK), x, y, width, height);
}

bool TEXTBOX_GETCURSORROWRENDERDAMAGE(WIDGET_STRUCT_* w, std::string_view previous, std::string_view current,
                                      int64_t* x, int64_t* y, int64_t* width, int64_t* height) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || !outputs(x, y, width, height)) return false;
  const int64_t n = len(previous);
  // A shorter observation would make n - CARETBACK negative below; at 49 bytes that length is
  // exactly 0.
  if (n <= POSITIONBYTES) return TEXTBOX_GETRENDERDAMAGE(w, previous, current, x, y, width, height);
  const bool differ = len(current) != n || !ZIB_BYTESEQUAL(previous.data(), current.data(), n - CARETBACK);
  if (differ && d->OBSERVESERIALS)
    return TEXTBOX_GETTRACKEDSINGLELINEEDITRENDERDAMAGE(w, previous, current, x, y, width, height);
  if (differ) return TEXTBOX_GETSINGLELINEEDITRENDERDAMAGE(w, previous, current, x, y, width, height);
  // head, text and length copy are equal
  if (ZIB_BYTESEQUAL(previous.data() + n - CARETBACK, current.data() + n - CARETBACK, POSITIONBYTES)) {
    put(x, y, width, height, d->RENDERDAMAGEX, d->RENDERDAMAGEY, d->RENDERDAMAGEW, d->RENDERDAMAGEH);
    return d->RENDERDAMAGEW >= 1 && d->RENDERDAMAGEH > 0;
  }
  if (d->WORDWRAP || d->RENDERDAMAGEH < 1) return false;
  // The old selection comes from the kept bytes, the new one from the box itself. If either is not
  // empty, rows beyond the caret's may change.
  const bool keptEmpty = selectionEmpty(previous) && back(previous, SELSTARTVBACK) == back(previous, SELENDVBACK);
  const bool boxEmpty = d->SELSTART == d->SELEND && d->SELSTARTVIRTUAL == d->SELENDVIRTUAL;
  if (!keptEmpty || !boxEmpty) return false;
  return TEXTBOX_GETCARETMOVEMENTDAMAGE(w, back(previous, CARETBACK), d->CARET, x, y, width, height);
}

// Brings a kept observation up to date in place, for changes that leave text and cue alone. True
// means the bytes were advanced, even if the rectangle stayed zero. The refusals all come before
// the first write, so false leaves the observation untouched.
bool TEXTBOX_ADVANCERENDEROBSERVATION(WIDGET_STRUCT_* w, GUITEXT* observation, int64_t* x, int64_t* y,
                                      int64_t* width, int64_t* height) {
  if (!outputs(x, y, width, height)) return false;
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  std::string_view s;
  if (!d || !TEXTBOXOBSERVATION_VIEW(observation, s)) return false;
  Parts p;
  if (!partsOf(s, p) || TEXTBOXOBSERVATION_READ(s, SERIALSAT) != d->OBSERVESERIALS) return false;
  const std::string_view text = GUITEXT_VIEW(d->TEXT);
  const int64_t n = p.N;
  if (p.TEXTLENGTH != len(text) || back(s, MOVEMENT) != len(text) || p.CUELENGTH != d->CUEBANNER.LENGTH ||
      p.TEXTBYTES != (d->OBSERVESERIALS ? 0 : len(text)))
    return false;
  if (p.CUE != GUITEXT_VIEW(d->CUEBANNER)) return false;
  if (d->OBSERVESERIALS ? TEXTBOXOBSERVATION_READ(s, SERIALAT) != static_cast<int64_t>(d->CHANGESERIAL) : p.TEXT != text)
    return false;
  if (s.back() != 0 && s.back() != 1) return false;
  const bool fields = TEXTBOXOBSERVATION_FIELDSMATCH(d, s);
  // The kept caret must be read here, before the loop further down writes the present one over it.
  if (fields && !d->WORDWRAP && selectionEmpty(s) && d->SELSTART == d->SELEND && noVirtualColumns(s) &&
      d->CARETVIRTUAL == 0 && d->SELSTARTVIRTUAL == 0 && d->SELENDVIRTUAL == 0 &&
      inRange(back(s, CARETBACK), 0, len(text)) && inRange(d->CARET, 0, len(text)) && d->RENDERDAMAGEW > 0 &&
      d->RENDERDAMAGEH > 0)
    // Without a caret rectangle the damage stays as it was.
    (void)TEXTBOX_GETCARETMOVEMENTDAMAGE(w, back(s, CARETBACK), d->CARET, x, y, width, height);
  char* bytes = observation->BYTES;
  if (!fields) {
    // the extent of repainting is left to the caller
    int64_t block[TEXTBOX_OBSERVATIONFIELDS];
    TEXTBOX_RENDERFILLFIELDS(d, block);
    for (int64_t i = 0; i < TEXTBOX_OBSERVATIONFIELDS; ++i) TEXTBOXOBSERVATION_PUT(bytes + 8 * i, block[i]);
  }
  int64_t positions[TEXTBOXOBSERVATION_POSITIONS];
  TEXTBOXOBSERVATION_FILLPOSITIONS(d, positions);
  // Starts at 1 and writes forward from n - 49. The copy of the text length in front of the
  // positions was already found equal above, so it needs no rewriting.
  for (int64_t i = 1; i < TEXTBOXOBSERVATION_POSITIONS; ++i)
    TEXTBOXOBSERVATION_PUT(bytes + n - CARETBACK + 8 * (i - 1), positions[i]);
  bytes[n - 1] = TEXTBOXOBSERVATION_CARETDRAWN(d) ? 1 : 0;
  return true;
}
