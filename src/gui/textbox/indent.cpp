// Block indent: whole lines of a multi-line box move right by four spaces
// or left by one indent level, in one undo step, with caret, anchor and
// selection kept on the same characters.
#include <algorithm>
#include <cstring>
#include <string>

#include "gui/textbox/textboxinternal.h"

namespace {

constexpr int64_t STEP = 4;
constexpr int64_t MAXTEXT = 2097152;

char at(const TEXTBOXDATA* d, int64_t i) { return d->TEXT.BYTES[i]; }

}  // namespace

// The destroy callback serves as the type check: a widget with another one yields null, and the
// public functions below then do nothing.
TEXTBOXDATA* TEXTBOXINDENT_DATA(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != TEXTBOX_DESTROY) return nullptr;
  return TEXTBOX_DATA(w);
}

int64_t TEXTBOXINDENT_CLAMP(int64_t position, int64_t length) { return std::clamp<int64_t>(position, 0, length); }

int64_t TEXTBOXINDENT_LINESTART(const TEXTBOXDATA* d, int64_t position) {
  const int64_t n = d->TEXT.LENGTH;
  int64_t p = TEXTBOXINDENT_CLAMP(position, n);
  // between the CR and the LF of a pair: the CR's line
  if (p > 0 && p < n && at(d, p - 1) == '\r' && at(d, p) == '\n') p -= 1;
  while (p > 0 && at(d, p - 1) != '\n' && at(d, p - 1) != '\r') --p;
  return p;
}

// Takes CR, LF and CR LF as one break each. Without a further break it returns the text length, so
// a result equal to the length does not tell whether the text ends in a break.
int64_t TEXTBOXINDENT_NEXTLINE(const TEXTBOXDATA* d, int64_t position) {
  const int64_t n = d->TEXT.LENGTH;
  for (int64_t i = TEXTBOXINDENT_CLAMP(position, n); i < n; ++i) {
    if (at(d, i) == '\r') return i + 1 < n && at(d, i + 1) == '\n' ? i + 2 : i + 1;
    if (at(d, i) == '\n') return i + 1;
  }
  return n;
}

// Counts the bytes one unindent removes, stopping at four columns. A tab fills up to the next
// multiple of four: two spaces and a tab are 2, then 4 columns, so 3 bytes go; of six spaces only
// 4 go.
int64_t TEXTBOXINDENT_PREFIXLENGTH(const TEXTBOXDATA* d, int64_t linestart) {
  const int64_t n = d->TEXT.LENGTH;
  int64_t columns = 0;
  int64_t i = linestart;
  while (columns < STEP && i < n) {
    if (at(d, i) == ' ')
      columns += 1;
    else if (at(d, i) == '\t')
      columns = (columns / STEP + 1) * STEP;
    else
      break;
    ++i;
  }
  return i - linestart;
}

// The test uses the position in the old text, while the shifts add up in mapped. Indenting lines
// at 0 and 10 takes a point at 12 to 16 and then to 20. A point inside a removed prefix falls back
// to the line start: with edit 10, change -4 and before 12, only 2 is subtracted.
void TEXTBOXINDENT_MAPPOINT(int64_t before, int64_t& mapped, int64_t edit, int64_t change) {
  if (before < edit) return;
  if (change >= 0)
    mapped += change;
  else
    mapped -= std::min(-change, before - edit);
}

void TEXTBOXINDENT_MAPSELECTION(const int64_t before[4], int64_t mapped[4], int64_t edit, int64_t change) {
  for (int i = 0; i < 4; ++i) TEXTBOXINDENT_MAPPOINT(before[i], mapped[i], edit, change);
}

bool TEXTBOXINDENT_COPYSPAN(std::string& target, int64_t& index, const TEXTBOXDATA* d, int64_t start, int64_t end) {
  const int64_t size = static_cast<int64_t>(target.size());
  // Comparing against size - index, after index is known to lie within the target, keeps the test
  // free of overflow.
  if (start < 0 || end < start || end > d->TEXT.LENGTH || index < 0 || index > size || end - start > size - index)
    return false;
  if (end > start) std::memcpy(target.data() + index, d->TEXT.BYTES + start, static_cast<size_t>(end - start));
  index += end - start;
  return true;
}

// Measures the result before anything is built. It gives -1 if the text would grow past MAXTEXT,
// if the walk does not arrive exactly at last, or if no line would change, so unindenting lines
// without leading blanks opens no undo step.
int64_t TEXTBOXINDENT_RESULTLENGTH(const TEXTBOXDATA* d, int64_t first, int64_t last, bool unindent) {
  int64_t total = d->TEXT.LENGTH;
  int64_t changed = 0;
  for (int64_t line = first;;) {
    const int64_t change = unindent ? -TEXTBOXINDENT_PREFIXLENGTH(d, line) : STEP;
    total += change;
    if (total > MAXTEXT) return -1;
    if (change != 0) changed += 1;
    if (line == last) return changed > 0 ? total : -1;
    const int64_t next = TEXTBOXINDENT_NEXTLINE(d, line);
    if (next <= line || next > last) return -1;
    line = next;
  }
}

// Everything that can be refused is settled on a separate copy first; the box's text is replaced
// only after TEXTBOX_BEGINEDIT has agreed.
bool TEXTBOXINDENT_APPLY(WIDGET_STRUCT_* w, bool unindent) {
  TEXTBOXDATA* d = TEXTBOXINDENT_DATA(w);
  if (!d || !w->ENABLED || d->READONLY || !d->MULTILINE || d->TEXT.LENGTH > MAXTEXT) return false;
  const int64_t n = d->TEXT.LENGTH;
  // The order is caret, anchor, selection start, selection end, and the indices below rely on it.
  // These stay in old text positions throughout the loop.
  const int64_t before[4] = {TEXTBOXINDENT_CLAMP(d->CARET, n), TEXTBOXINDENT_CLAMP(d->ANCHOR, n),
                             TEXTBOXINDENT_CLAMP(d->SELSTART, n), TEXTBOXINDENT_CLAMP(d->SELEND, n)};
  int64_t mapped[4] = {before[0], before[1], before[2], before[3]};
  int64_t first = 0, last = 0;
  if (before[2] == before[3]) {
    first = last = TEXTBOXINDENT_LINESTART(d, before[0]);
  } else {
    const int64_t lo = std::min(before[2], before[3]);
    const int64_t hi = std::max(before[2], before[3]);
    first = TEXTBOXINDENT_LINESTART(d, lo);
    // With hi - 1 a selection that ends at the start of a line leaves that line alone: in
    // "ab\ncd", selecting 0 to 3 changes only the first line.
    last = std::max(first, TEXTBOXINDENT_LINESTART(d, hi - 1));
  }
  const int64_t length = TEXTBOXINDENT_RESULTLENGTH(d, first, last, unindent);
  if (length < 0) return false;
  // The limit refuses growth only, so a text already above it can still be unindented.
  if (d->INPUTLIMIT > 0 && length > d->INPUTLIMIT && length > n) return false;
  // Filled with spaces from the start, so an indent is written by merely moving index on by STEP.
  std::string built(static_cast<size_t>(length), ' ');
  int64_t index = 0;
  if (!TEXTBOXINDENT_COPYSPAN(built, index, d, 0, first)) return false;
  for (int64_t line = first;;) {
    const int64_t next = TEXTBOXINDENT_NEXTLINE(d, line);
    int64_t from = line;
    if (!unindent) {
      if (index + STEP > length) return false;
      index += STEP;
      TEXTBOXINDENT_MAPSELECTION(before, mapped, line, STEP);
    } else {
      const int64_t prefix = TEXTBOXINDENT_PREFIXLENGTH(d, line);
      TEXTBOXINDENT_MAPSELECTION(before, mapped, line, -prefix);
      from += prefix;
    }
    if (line == last) {
      if (!TEXTBOXINDENT_COPYSPAN(built, index, d, from, n)) return false;
      break;
    }
    if (!TEXTBOXINDENT_COPYSPAN(built, index, d, from, next)) return false;
    line = next;
  }
  // Both passes must agree on the length; otherwise the box is left as it was.
  if (index != length) return false;
  GUITEXT replaced{};
  // An empty result, such as a lone line of up to four spaces unindented, skips the assignment and
  // keeps the empty GUITEXT.
  if (length > 0 && !GUITEXT_ASSIGN(replaced, built)) return false;
  if (!TEXTBOX_BEGINEDIT(w, TEXTBOXEDITGROUP_NONE)) {
    GUITEXT_RELEASE(replaced);
    return false;
  }
  GUITEXT_RELEASE(d->TEXT);
  // The box takes over the new bytes here, so replaced is not released on this path.
  d->TEXT = replaced;
  // The new serial also makes TEXTBOX_VISUALTEXT rebuild its mapped copy, even where the length is
  // unchanged.
  d->CHANGESERIAL += 1;
  d->LINECOLVALID = 0;
  d->ANCHOR = mapped[1];
  d->ANCHORVIRTUAL = 0;
  (void)TEXTBOX_SETCURSORPOSITION(w, mapped[0], true);  // the mapped caret lies within the new text
  // Set after the caret call, so the mapped ends stand whatever that call does to the selection.
  d->SELSTART = mapped[2];
  d->SELEND = mapped[3];
  d->LAYOUTDIRTY = -1;
  return true;
}

bool TEXTBOX_INDENTSELECTION(WIDGET_STRUCT_* w) { return TEXTBOXINDENT_APPLY(w, false); }
bool TEXTBOX_UNINDENTSELECTION(WIDGET_STRUCT_* w) { return TEXTBOXINDENT_APPLY(w, true); }

bool TEXTBOX_SETBLOCKINDENT(WIDGET_STRUCT_* w, bool on) {
  TEXTBOXDATA* d = TEXTBOXINDENT_DATA(w);
  // Switching on needs a multi-line box; switching off works for any text box.
  if (!d || (on && !d->MULTILINE)) return false;
  d->BLOCKINDENT = on ? -1 : 0;
  return true;
}

int64_t TEXTBOX_GETBLOCKINDENT(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOXINDENT_DATA(w);
  return d ? d->BLOCKINDENT : 0;
}
