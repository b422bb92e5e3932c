// Positions, selection, the two edit primitives and the source-change record
// of a text box.
#include <algorithm>
#include <cstring>

#include "gui/textbox/textboxinternal.h"

namespace {

// Text edits go through two primitives, one deleting the selection and one putting given bytes in
// its place. Both snap stored positions to whole UTF-8 characters and measure what the change
// record needs while the old bytes still stand, then move bytes in place, raise CHANGESERIAL,
// record the edit and collapse the selection. A position is a byte offset from 0, paired with a
// count of virtual columns past a line end. The line/column cache is tied to the serial and the
// caret, so it has to be recorded after both have their new values.
constexpr int64_t MAXVIRTUAL = 4096;
// The largest length TEXTBOX_INSERTTEXT accepts, 2^31 - 1 bytes; the single-line tracking test
// refuses results above the same bound.
constexpr int64_t MAXTEXT = 2147483647;

bool isBreak(char c) { return c == '\n' || c == '\r'; }
// The parameter is unsigned because a plain char may be signed, and bytes from 0x80 up would then
// compare as negative.
bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }
std::string_view textOf(const TEXTBOXDATA* d) { return d ? GUITEXT_VIEW(d->TEXT) : std::string_view(); }
int64_t len(std::string_view s) { return static_cast<int64_t>(s.size()); }
// There is no bounds check: callers keep i within 0..size-1.
unsigned char at(std::string_view s, int64_t i) { return static_cast<unsigned char>(s[static_cast<size_t>(i)]); }

// The selection's ends snapped, their columns limited, in order.
struct Ends {
  int64_t S, SV, E, EV;
};
// The box must not be null, as its fields are read unchecked.
Ends orderedEnds(const TEXTBOXDATA* d) {
  Ends r{TEXTBOX_CLAMPCHARACTERPOSITION(d, d->SELSTART), 0, TEXTBOX_CLAMPCHARACTERPOSITION(d, d->SELEND), 0};
  r.SV = TEXTBOX_CLAMPVIRTUALSPACE(d, r.S, d->SELSTARTVIRTUAL);
  r.EV = TEXTBOX_CLAMPVIRTUALSPACE(d, r.E, d->SELENDVIRTUAL);
  // Equal positions are ordered by their columns: a selection from position 10, column 5 back to
  // position 10, column 2 comes out as columns 2 to 5.
  if (TEXTBOX_COMPAREPOSITIONS(r.E, r.EV, r.S, r.SV) < 0) {
    std::swap(r.S, r.E);
    std::swap(r.SV, r.EV);
  }
  return r;
}

// Both from and to are inclusive and name the first byte of a pair, so the byte at to + 1 is read
// as well.
bool hasDelimiterIn(std::string_view a, std::string_view b, std::string_view c, int64_t from, int64_t to) {
  // the three pieces read as one text
  const int64_t n = len(a) + len(b) + len(c);
  // Reads the joined text without building it. With pieces of 3, 2 and 4 bytes, index 4 is byte 1
  // of b and index 6 is byte 1 of c.
  auto byte = [&](int64_t i) -> char {
    if (i < len(a)) return a[static_cast<size_t>(i)];
    i -= len(a);
    if (i < len(b)) return b[static_cast<size_t>(i)];
    return c[static_cast<size_t>(i - len(b))];
  };
  from = std::max<int64_t>(from, 0);
  // The last pair starts at n - 2; with fewer than two bytes the loop does not run.
  to = std::min<int64_t>(to, n - 2);
  for (int64_t i = from; i <= to; ++i) {
    const char x = byte(i), y = byte(i + 1);
    if ((x == '/' && y == '\'') || (x == '\'' && y == '/')) return true;
  }
  return false;
}

constexpr int64_t MAXMEASUREDLINE = 4096;

// The width of the line around [from, to) as it is now, for the metrics
// patch after an edit there; -1 when the box is one line, has no metrics or
// no checkpoints to patch (a short text), the range or the inserted bytes
// hold a line break, or the line is long.
int64_t editedLineWidth(const TEXTBOXDATA* d, int64_t from, int64_t to, std::string_view inserted) {
  if (!d->MULTILINE || !d->METRICSVALID || d->TEXT.LENGTH < 4096) return -1;
  const std::string_view t = textOf(d);
  for (char c : inserted)
    if (isBreak(c)) return -1;
  for (int64_t i = from; i < to; ++i)
    if (isBreak(t[static_cast<size_t>(i)])) return -1;
  // The range grows left, then right, to the nearest breaks. Growth stops at 4097 bytes, one over
  // the limit, so a very long line is recognised without being scanned to its ends.
  int64_t s = from, e = to;
  while (s > 0 && !isBreak(t[static_cast<size_t>(s - 1)]) && e - s <= MAXMEASUREDLINE) --s;
  while (e < len(t) && !isBreak(t[static_cast<size_t>(e)]) && e - s <= MAXMEASUREDLINE) ++e;
  if (e - s > MAXMEASUREDLINE) return -1;
  return TEXTBOX_TEXTWIDTH(d, t.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)));
}

// Reads CHANGESERIAL and STAMP as the values after the edit, so it must run once both have moved
// on; the caller saves the earlier values.
void recordEdit(TEXTBOXDATA* d, uint32_t serialbefore, uint64_t stampbefore, int64_t position, int64_t removed,
                int64_t inserted, int64_t linewidth) {
  d->LASTEDITSERIALBEFORE = serialbefore;
  d->LASTEDITSERIALAFTER = d->CHANGESERIAL;
  d->LASTEDITSTAMPBEFORE = stampbefore;
  d->LASTEDITSTAMPAFTER = d->TEXT.STAMP;
  d->LASTEDITPOSITION = position;
  d->LASTEDITREMOVED = removed;
  d->LASTEDITINSERTED = inserted;
  d->LASTEDITLINEWIDTH = linewidth;
}

}  // namespace

// The source-change record.

bool TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(const TEXTBOXDATA* d, int64_t position, int64_t removed,
                                                     std::string_view inserted) {
  // Judges an edit before it is made: position and removed refer to the text as it stands, and the
  // result is worked out from them.
  if (!d || !d->OBSERVESERIALS) return false;
  if (d->WORDWRAP || d->HSCROLLBARSHOWN || d->TEXTDISPLAYHANDLER || d->TEXTCOLORHANDLER || d->TEXTSTYLEHANDLER ||
      d->TEXTINDICATORHANDLER || d->FOLDHANDLER || d->LINEVISIBILITYHANDLER || d->RENDERSTATEHANDLER ||
      d->SEMANTICLOOKUP || d->MASKCHAR != 0 ||
      (d->SYNTAXMODE != TEXTBOXSYNTAXPLAIN && d->SYNTAXMODE != TEXTBOXSYNTAXDIALECT))
    return false;
  const std::string_view t = textOf(d);
  const int64_t n = len(t);
  // Testing the sizes first keeps the scans below to at most 256 bytes each.
  if (removed >= 257 || len(inserted) >= 257) return false;
  // Comparing removed with n - position avoids adding two unchecked numbers, which could overflow.
  if (position < 0 || position > n || removed < 0 || removed > n - position) return false;
  const int64_t newlen = n - removed + len(inserted);
  if (newlen >= (int64_t{1} << 31)) return false;
  for (int64_t i = position; i < position + removed; ++i)
    if (isBreak(static_cast<char>(at(t, i)))) return false;
  for (char c : inserted)
    if (isBreak(c)) return false;
  // Inserting between a CR and its LF would split one break into two: "a\r\nb" has two lines, but
  // with an x between the break bytes it has three.
  if (position > 0 && position < n && at(t, position - 1) == '\r' && at(t, position) == '\n') return false;
  // emptying the bytes between a CR and an LF joins two breaks into one
  if (inserted.empty() && removed > 0 && position > 0 && position + removed < n && at(t, position - 1) == '\r' &&
      at(t, position + removed) == '\n')
    return false;
  if (d->SYNTAXMODE == TEXTBOXSYNTAXDIALECT) {
    // Refuses an edit that touches an existing pair. The range starts one byte early to catch a
    // pair straddling the edit: at position 5 with 2 bytes removed, pairs starting at 4 to 7 are
    // tested.
    if (hasDelimiterIn(t, {}, {}, position - 1, position + removed)) return false;
    const std::string_view before = t.substr(0, static_cast<size_t>(position));
    const std::string_view after = t.substr(static_cast<size_t>(position + removed));
    // Refuses an edit that forms a new pair. Inserting ' at position 2 of "a/b" gives "a/'b", and
    // the pair starting at byte 1 is found.
    if (hasDelimiterIn(before, inserted, after, position - 1, position + len(inserted))) return false;
  }
  return true;
}

// The three outputs must not be null, as they are set to -1 before anything is checked. They get
// their values together at the end, so a false answer leaves all three at -1. A line of up to 4096
// bytes is measured.
bool TEXTBOX_RENDEROBSERVATIONGETMETRICLINECONTEXT(const TEXTBOXDATA* d, int64_t position, int64_t* linestart,
                                                   int64_t* lineend, int64_t* linewidth) {
  *linestart = *lineend = *linewidth = -1;
  if (!d) return false;
  const std::string_view t = textOf(d);
  if (position < 0 || position > len(t)) return false;
  int64_t s = position, e = position;
  while (s > 0 && !isBreak(t[static_cast<size_t>(s - 1)])) --s;
  while (e < len(t) && !isBreak(t[static_cast<size_t>(e)])) ++e;
  if (e - s > 4096) return false;
  const int64_t w = TEXTBOX_TEXTWIDTH(d, t.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)));
  if (w < 0) return false;
  *linestart = s;
  *lineend = e;
  *linewidth = w;
  return true;
}

// Called after the edit with line values measured before it. When context is 0, the callers here
// pass -1 for all three line values.
void TEXTBOX_RENDEROBSERVATIONRECORDSOURCECHANGE(TEXTBOXDATA* d, uint32_t serialbefore, int64_t singleline,
                                                 int64_t context, int64_t linestart, int64_t lineend,
                                                 int64_t linewidth) {
  if (!d || !d->OBSERVESERIALS) return;
  d->OBSERVEDSERIAL = d->OBSERVEDMETRICSSERIAL = serialbefore;
  d->OBSERVEDSINGLELINEEDIT = singleline != 0 ? -1 : 0;
  d->OBSERVEDLINECONTEXT = context != 0 ? -1 : 0;
  d->OBSERVEDLINESTART = linestart;
  d->OBSERVEDLINEEND = lineend;
  d->OBSERVEDLINEWIDTH = linewidth;
}

// Characters.

int64_t TEXTBOX_CLAMPPOSITION(std::string_view text, int64_t position) {
  return std::clamp<int64_t>(position, 0, len(text));
}

// The answer is 0 outside the text and at least 1 inside it, so a walk that adds it moves forward
// even through malformed bytes.
int64_t TEXTBOX_UTF8LENGTHAT(std::string_view t, int64_t p) {
  const int64_t n = len(t);
  if (p < 0 || p >= n) return 0;
  const unsigned char c = at(t, p);
  int64_t need = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) need = 1;
  else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
    // encode a surrogate.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
    // U+10FFFF.
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    // A stray continuation byte, C0, C1 or F5 and above counts as a one-byte character.
    return 1;
  }
  // A sequence cut off by the text end counts byte by byte: for E2 82 as the last two bytes, p + 2
  // equals n and the answer is 1.
  if (p + need >= n) return 1;
  const unsigned char second = at(t, p + 1);
  if (second < lo || second > hi) return 1;
  for (int64_t i = 2; i <= need; ++i)
    if (!isContinuation(at(t, p + i))) return 1;
  return need + 1;
}

int64_t TEXTBOX_CLAMPCHARACTERPOSITION(std::string_view t, int64_t position) {
  const int64_t p = TEXTBOX_CLAMPPOSITION(t, position);
  if (p == 0 || p == len(t) || !isContinuation(at(t, p))) return p;
  // A lead byte can stand at most three bytes before its last continuation byte, so the search
  // back goes no further.
  int64_t q = p;
  while (q > 0 && p - q < 3 && isContinuation(at(t, q))) --q;
  // The move back holds only if the character found covers p. In E2 82 AC position 2 becomes 0; in
  // "a" followed by a stray 82, position 1 stays, as "a" ends there.
  return q + TEXTBOX_UTF8LENGTHAT(t, q) > p ? q : p;
}
int64_t TEXTBOX_CLAMPCHARACTERPOSITION(const TEXTBOXDATA* d, int64_t position) {
  return TEXTBOX_CLAMPCHARACTERPOSITION(textOf(d), position);
}

// A position inside a character is first taken back to its start, so the answer is the end of that
// same character.
int64_t TEXTBOX_NEXTCHARACTERPOSITION(std::string_view t, int64_t position) {
  const int64_t p = TEXTBOX_CLAMPCHARACTERPOSITION(t, position);
  return p >= len(t) ? len(t) : p + TEXTBOX_UTF8LENGTHAT(t, p);
}
int64_t TEXTBOX_NEXTCHARACTERPOSITION(const TEXTBOXDATA* d, int64_t position) {
  return TEXTBOX_NEXTCHARACTERPOSITION(textOf(d), position);
}

int64_t TEXTBOX_PREVIOUSCHARACTERPOSITION(std::string_view t, int64_t position) {
  const int64_t p = TEXTBOX_CLAMPCHARACTERPOSITION(t, position);
  if (p == 0) return 0;
  int64_t q = p - 1;
  while (q > 0 && p - q < 4 && isContinuation(at(t, q))) --q;
  // The candidate must end exactly at p. From 3 in E2 82 AC the answer is 0; after "a" and a stray
  // 82, position 2 steps back one byte to 1.
  return q + TEXTBOX_UTF8LENGTHAT(t, q) == p ? q : p - 1;
}
int64_t TEXTBOX_PREVIOUSCHARACTERPOSITION(const TEXTBOXDATA* d, int64_t position) {
  return TEXTBOX_PREVIOUSCHARACTERPOSITION(textOf(d), position);
}

// Lines.

int64_t TEXTBOX_LINESTART(const TEXTBOXDATA* d, int64_t position) {
  const std::string_view t = textOf(d);
  // A byte clamp is enough, because CR and LF never occur inside a multi-byte UTF-8 character. A
  // position between CR and LF is its own line start.
  int64_t p = TEXTBOX_CLAMPPOSITION(t, position);
  while (p > 0 && !isBreak(t[static_cast<size_t>(p - 1)])) --p;
  return p;
}

int64_t TEXTBOX_LINEEND(const TEXTBOXDATA* d, int64_t position) {
  const std::string_view t = textOf(d);
  int64_t p = TEXTBOX_CLAMPPOSITION(t, position);
  while (p < len(t) && !isBreak(t[static_cast<size_t>(p)])) ++p;
  return p;
}

// Lines count from 0. An index of 0 or less gives 0, and one past the last line gives the text
// length.
int64_t TEXTBOX_LINESTARTBYINDEX(const TEXTBOXDATA* d, int64_t index) {
  const std::string_view t = textOf(d);
  const int64_t n = len(t);
  int64_t p = 0;
  for (int64_t line = 0; line < index; ++line) {
    while (p < n && !isBreak(t[static_cast<size_t>(p)])) ++p;
    if (p >= n) return n;
    if (t[static_cast<size_t>(p)] == '\r' && p + 1 < n && t[static_cast<size_t>(p + 1)] == '\n') ++p;
    ++p;
  }
  return p;
}

int64_t TEXTBOX_LINEFORPOSITION(const TEXTBOXDATA* d, int64_t position) {
  const std::string_view t = textOf(d);
  const int64_t p = TEXTBOX_CLAMPPOSITION(t, position);
  int64_t lines = 0;
  for (int64_t i = 0; i < p; ++i) {
    const char c = t[static_cast<size_t>(i)];
    if (c == '\r') ++lines;
    else if (c == '\n' && !(i > 0 && t[static_cast<size_t>(i - 1)] == '\r')) ++lines;
  }
  return lines;
}

std::string TEXTBOX_GETLEADINGINDENT(const TEXTBOXDATA* d, int64_t position) {
  const std::string_view t = textOf(d);
  // The whole indent is taken, even when the position lies inside it: position 2 of a line with
  // six leading spaces gives all six.
  int64_t s = TEXTBOX_LINESTART(d, position), e = s;
  while (e < len(t) && (t[static_cast<size_t>(e)] == ' ' || t[static_cast<size_t>(e)] == '\t')) ++e;
  return std::string(t.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)));
}

// Selection.

int64_t TEXTBOX_CLAMPVIRTUALSPACE(const TEXTBOXDATA* d, int64_t position, int64_t columns) {
  // Virtual columns exist only at a line end, with VIRTUALSPACE on and word wrap off; elsewhere
  // the count becomes 0. At a line end 5000 columns become 4096.
  if (!d || !d->VIRTUALSPACE || d->WORDWRAP) return 0;
  const int64_t p = TEXTBOX_CLAMPCHARACTERPOSITION(d, position);
  if (p != TEXTBOX_LINEEND(d, p) || columns < 0) return 0;
  return std::min(columns, MAXVIRTUAL);
}

int64_t TEXTBOX_COMPAREPOSITIONS(int64_t p1, int64_t v1, int64_t p2, int64_t v2) {
  if (p1 != p2) return p1 < p2 ? -1 : 1;
  if (v1 != v2) return v1 < v2 ? -1 : 1;
  return 0;
}

// Compares the stored ends unsnapped; a selection made of virtual columns alone counts, though it
// holds no bytes.
bool TEXTBOX_HASSELECTIONDATA(const TEXTBOXDATA* d) {
  return d && (d->SELSTART != d->SELEND || d->SELSTARTVIRTUAL != d->SELENDVIRTUAL);
}

void TEXTBOX_COLLAPSESELECTIONAT(TEXTBOXDATA* d, int64_t position, int64_t columns) {
  if (!d) return;
  // Snapping reads the present text, so an edit must be finished before its new caret position is
  // passed in.
  const int64_t p = TEXTBOX_CLAMPCHARACTERPOSITION(d, position);
  const int64_t v = TEXTBOX_CLAMPVIRTUALSPACE(d, p, columns);
  d->CARET = d->SELSTART = d->SELEND = d->ANCHOR = p;
  d->CARETVIRTUAL = d->SELSTARTVIRTUAL = d->SELENDVIRTUAL = d->ANCHORVIRTUAL = v;
}
void TEXTBOX_COLLAPSESELECTION(TEXTBOXDATA* d, int64_t position) { TEXTBOX_COLLAPSESELECTIONAT(d, position, 0); }

void TEXTBOX_EXTENDSELECTIONAT(TEXTBOXDATA* d, int64_t position, int64_t columns) {
  if (!d) return;
  const int64_t p = TEXTBOX_CLAMPCHARACTERPOSITION(d, position);
  // The anchor is snapped again, since the text may have changed after it was stored.
  d->ANCHOR = TEXTBOX_CLAMPCHARACTERPOSITION(d, d->ANCHOR);
  d->ANCHORVIRTUAL = TEXTBOX_CLAMPVIRTUALSPACE(d, d->ANCHOR, d->ANCHORVIRTUAL);
  const int64_t v = TEXTBOX_CLAMPVIRTUALSPACE(d, p, columns);
  d->CARET = p;
  d->CARETVIRTUAL = v;
  // Keeps SELSTART at or before SELEND, whichever way the caret went: anchor 10 and caret 4 give a
  // selection of 4 to 10 with the caret at 4.
  if (TEXTBOX_COMPAREPOSITIONS(p, v, d->ANCHOR, d->ANCHORVIRTUAL) < 0) {
    d->SELSTART = p, d->SELSTARTVIRTUAL = v;
    d->SELEND = d->ANCHOR, d->SELENDVIRTUAL = d->ANCHORVIRTUAL;
  } else {
    d->SELSTART = d->ANCHOR, d->SELSTARTVIRTUAL = d->ANCHORVIRTUAL;
    d->SELEND = p, d->SELENDVIRTUAL = v;
  }
}
void TEXTBOX_EXTENDSELECTION(TEXTBOXDATA* d, int64_t position) { TEXTBOX_EXTENDSELECTIONAT(d, position, 0); }

std::string TEXTBOX_SELECTEDTEXT(const TEXTBOXDATA* d) {
  if (!d) return {};
  const Ends r = orderedEnds(d);
  // A selection within virtual space reads as spaces: columns 2 to 5 give three.
  if (r.S == r.E) return std::string(static_cast<size_t>(std::max<int64_t>(0, r.EV - r.SV)), ' ');
  std::string out(textOf(d).substr(static_cast<size_t>(r.S), static_cast<size_t>(r.E - r.S)));
  // Columns at the end are selected and become spaces; those at the start lie left of the
  // selection and add nothing.
  out.append(static_cast<size_t>(r.EV), ' ');
  return out;
}

void TEXTBOX_DELETESELECTION(TEXTBOXDATA* d) {
  if (!d) return;
  const Ends r = orderedEnds(d);
  // A selection of virtual columns alone changes no bytes, so the serial and the edit record stay
  // as they are.
  if (r.S != r.E) {
    const std::string_view t = textOf(d);
    // This test, the line context and the line width all read the old bytes, so they must come
    // before the memmove.
    const bool single = TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(d, r.S, r.E - r.S, {});
    int64_t ls = -1, le = -1, lw = -1;
    const bool context = single && d->METRICSVALID && TEXTBOX_RENDEROBSERVATIONGETMETRICLINECONTEXT(d, r.S, &ls, &le, &lw);
    const int64_t linewidth = editedLineWidth(d, r.S, r.E, {});
    const uint64_t stampBefore = d->TEXT.STAMP;
    // removing never grows the text: the bytes after the range move down
    // within the same block
    char* bytes = d->TEXT.BYTES;
    // The extra byte carries the closing zero along. Deleting 3..5 from 10 bytes moves 6 bytes
    // down to offset 3 and leaves a length of 8.
    std::memmove(bytes + r.S, bytes + r.E, static_cast<size_t>(len(t) - r.E) + 1);
    d->TEXT.LENGTH -= r.E - r.S;
    GUITEXT_TOUCH(d->TEXT);
    if (d->TEXT.LENGTH == 0) GUITEXT_RELEASE(d->TEXT);
    const uint32_t before = d->CHANGESERIAL;
    d->CHANGESERIAL += 1u;
    TEXTBOX_RENDEROBSERVATIONRECORDSOURCECHANGE(d, before, single, context, ls, le, lw);
    recordEdit(d, before, stampBefore, r.S, r.E - r.S, 0, linewidth);
    d->LINECOLVALID = 0;
  }
  // The clamp drops the start columns when the deletion leaves text behind them: removing the
  // break of "ab\ncd" from position 2, column 3 leaves the caret at 2 with column 0.
  TEXTBOX_COLLAPSESELECTIONAT(d, r.S, r.SV);
}

// Shortens text to what INPUTLIMIT leaves room for; false means there is nothing to insert. A
// limit of 0 means none.
bool TEXTBOX_CONSTRAININPUT(const TEXTBOXDATA* d, std::string& text) {
  if (!d || text.empty()) return false;
  if (d->INPUTLIMIT == 0) return true;
  const Ends r = orderedEnds(d);
  const bool sel = TEXTBOX_HASSELECTIONDATA(d);
  const int64_t v = sel ? r.SV : TEXTBOX_CLAMPVIRTUALSPACE(d, TEXTBOX_CLAMPCHARACTERPOSITION(d, d->CARET), d->CARETVIRTUAL);
  // Selected bytes free their room, while virtual columns use it up as padding: limit 10, length
  // 8, 3 bytes selected and 1 column leave 4.
  const int64_t room = int64_t{d->INPUTLIMIT} - (d->TEXT.LENGTH - (r.E - r.S)) - v;
  if (room < 1) return false;
  if (room >= len(text)) return true;
  // Cuts between characters: with room for 2 bytes, "a" followed by a three-byte character keeps
  // just the "a". If even the first character does not fit, the cut is 0 and the input is refused.
  const int64_t cut = TEXTBOX_CLAMPCHARACTERPOSITION(std::string_view(text), room);
  if (cut <= 0) return false;
  text.resize(static_cast<size_t>(cut));
  return true;
}

int64_t TEXTBOX_INSERTIONRESULTLENGTH(const TEXTBOXDATA* d, int64_t count) {
  if (!d) return 0;
  const Ends r = orderedEnds(d);
  int64_t result = d->TEXT.LENGTH - (r.E - r.S) + count;
  // Padding is added only along with text: length 8, 3 bytes selected, 4 to insert and 2 columns
  // give 11, while a count of 0 gives 5.
  if (count != 0) {
    const bool sel = TEXTBOX_HASSELECTIONDATA(d);
    result += sel ? r.SV : TEXTBOX_CLAMPVIRTUALSPACE(d, TEXTBOX_CLAMPCHARACTERPOSITION(d, d->CARET), d->CARETVIRTUAL);
  }
  return result;
}

// Replaces the selection, or inserts at the caret, in one step. The last refusal, a failed
// reserve, comes before any byte is moved.
bool TEXTBOX_INSERTTEXT(TEXTBOXDATA* d, std::string_view text) {
  if (!d || text.empty()) return false;
  const std::string_view t = textOf(d);
  const int64_t n = len(t);
  const bool sel = TEXTBOX_HASSELECTIONDATA(d);
  const Ends r = orderedEnds(d);
  const int64_t caret = TEXTBOX_CLAMPCHARACTERPOSITION(d, d->CARET);
  // Where the text goes and how many virtual columns it is padded with, as
  // deleting the selection first would leave them.
  const int64_t p = sel ? r.S : caret;
  const int64_t q = sel ? r.E : caret;
  const int64_t wanted = sel ? r.SV : d->CARETVIRTUAL;
  // Tested at q, not p: what follows the removed range decides whether the insertion point will be
  // a line end and so may be padded.
  const bool lineEndAfter = q >= n || isBreak(t[static_cast<size_t>(q)]);
  const int64_t pad = (d->VIRTUALSPACE && !d->WORDWRAP && lineEndAfter && wanted > 0) ? std::min(wanted, MAXVIRTUAL) : 0;
  const int64_t removed = q - p;
  const int64_t inserted = pad + len(text);
  const int64_t newlen = n - removed + inserted;
  if (newlen < 0 || newlen > MAXTEXT || (d->INPUTLIMIT > 0 && newlen > d->INPUTLIMIT)) return false;

  int64_t cachedLine = 0, cachedColumn = 0, before = -1;
  // Checked before the edit, while the cached serial still matches. With a selection the cache is
  // given up, as the insertion may start on another line than the caret's.
  const bool keepCache = !sel && TEXTBOX_LINECOLUMNCACHEMATCHES(d, caret);
  if (keepCache) {
    cachedLine = d->LINECOLLINE;
    cachedColumn = d->LINECOLCOLUMN;
    // Saved now because a leading LF in the new text would join a CR standing here; -1 stands for
    // the text start.
    before = caret > 0 ? at(t, caret - 1) : -1;
  }
  // Offered as the deletion and then the insertion would be.
  bool single = true;
  if (removed > 0) single = TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(d, p, removed, {});
  std::string padded(static_cast<size_t>(pad), ' ');
  padded.append(text);
  int64_t ls = -1, le = -1, lw = -1;
  bool context = false;
  if (d->OBSERVESERIALS) {
    // the insertion is judged on the text the deletion would leave
    single = single && TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(d, p, removed, padded);
    if (single && !sel && d->METRICSVALID) context = TEXTBOX_RENDEROBSERVATIONGETMETRICLINECONTEXT(d, p, &ls, &le, &lw);
  } else {
    single = false;
  }
  // A replacement takes its context here, an insertion without a selection above. A selection of
  // virtual columns alone gets none.
  if (removed > 0 && d->OBSERVESERIALS && single && d->METRICSVALID)
    context = TEXTBOX_RENDEROBSERVATIONGETMETRICLINECONTEXT(d, p, &ls, &le, &lw);

  // The text keeps its block while it has room: typing into a long
  // document moves the bytes after the caret instead of copying them all.
  // The view t is not read past this point, as the block may move.
  const int64_t linewidth = editedLineWidth(d, p, q, padded);
  const uint64_t stampBefore = d->TEXT.STAMP;
  if (!GUITEXT_RESERVE(d->TEXT, newlen)) return false;
  char* bytes = d->TEXT.BYTES;
  // The tail is moved first, or the new bytes would overwrite it. Replacing 3..5 of 10 bytes with
  // 4 moves the 5 bytes at 5 up to 7, for a length of 12.
  if (n - q > 0) std::memmove(bytes + p + inserted, bytes + q, static_cast<size_t>(n - q));
  // Copies from padded, which was filled before the block could move, so text may itself be a view
  // into this box.
  std::memcpy(bytes + p, padded.data(), padded.size());
  bytes[newlen] = 0;
  d->TEXT.LENGTH = newlen;
  GUITEXT_TOUCH(d->TEXT);
  const uint32_t serialBefore = d->CHANGESERIAL;
  // A replacement counts as a deletion plus an insertion, so serial 7 becomes 9 rather than 8.
  d->CHANGESERIAL += removed > 0 ? 2u : 1u;
  TEXTBOX_RENDEROBSERVATIONRECORDSOURCECHANGE(d, serialBefore, single, context, ls, le, lw);
  recordEdit(d, serialBefore, stampBefore, p, removed, inserted, linewidth);
  d->LINECOLVALID = 0;
  TEXTBOX_COLLAPSESELECTIONAT(d, p + inserted, 0);
  // Must follow the collapse: the cache accepts a position only if it equals CARET, and it stores
  // the raised serial.
  if (keepCache) TEXTBOX_LINECOLUMNCACHEAFTERINSERTION(d, p + inserted, before, padded, cachedLine, cachedColumn);
  return true;
}

// The line/column cache.

bool TEXTBOX_LINECOLUMNCACHEMATCHES(const TEXTBOXDATA* d, int64_t position) {
  // The serial comparison makes an entry from before an edit fail. Lines and columns count from 1,
  // so 0 is no entry.
  return d && d->LINECOLVALID && position >= 0 && position <= d->TEXT.LENGTH && position == d->LINECOLPOSITION &&
         d->LINECOLSERIAL == d->CHANGESERIAL && d->LINECOLLINE >= 1 && d->LINECOLCOLUMN >= 1;
}

// A position that is not the caret, or a line or column below 1, clears the cache instead of
// leaving the older entry in place.
void TEXTBOX_LINECOLUMNCACHERECORD(TEXTBOXDATA* d, int64_t position, int64_t line, int64_t column) {
  if (!d) return;
  if (position >= 0 && position <= d->TEXT.LENGTH && position == d->CARET && line >= 1 && column >= 1) {
    d->LINECOLVALID = -1;
    d->LINECOLPOSITION = position;
    d->LINECOLSERIAL = d->CHANGESERIAL;
    d->LINECOLLINE = line;
    d->LINECOLCOLUMN = column;
  } else {
    d->LINECOLVALID = 0;
  }
}

void TEXTBOX_LINECOLUMNCACHEAFTERINSERTION(TEXTBOXDATA* d, int64_t caret, int64_t before, std::string_view inserted,
                                           int64_t line, int64_t column) {
  int64_t prev = before;
  for (char ch : inserted) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\r') {
      ++line, column = 1;
    } else if (c == '\n') {
      if (prev != '\r') ++line, column = 1;
    } else {
      ++column;
    }
    prev = c;
  }
  TEXTBOX_LINECOLUMNCACHERECORD(d, caret, line, column);
}

// The password mask.

bool TEXTBOX_ISMASKED(const TEXTBOXDATA* d) { return d && d->MASKCHAR != 0; }
int64_t TEXTBOX_MASKCHARACTER(const TEXTBOXDATA* d) { return d ? d->MASKCHAR : 0; }

// Holds one mask byte per text byte, so byte positions in the text fit the masked text too. A
// failed assignment gives an empty view.
std::string_view TEXTBOX_MASKEDTEXT(TEXTBOXDATA* d) {
  if (!d) return {};
  // Rebuilt only when the length or the mask byte differs; the first byte speaks for the rest, as
  // all are equal.
  if (d->MASKEDTEXT.LENGTH != d->TEXT.LENGTH ||
      (d->MASKEDTEXT.LENGTH > 0 && static_cast<unsigned char>(d->MASKEDTEXT.BYTES[0]) != (d->MASKCHAR & 0xFF))) {
    if (!GUITEXT_ASSIGN(d->MASKEDTEXT, std::string(static_cast<size_t>(d->TEXT.LENGTH), static_cast<char>(d->MASKCHAR))))
      return {};
  }
  return GUITEXT_VIEW(d->MASKEDTEXT);
}
