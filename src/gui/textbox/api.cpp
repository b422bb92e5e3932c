// What a program calls on a text box: its text, caret and selection, the
// password mask, the placeholder, search and replace, and the clipboard.
// Every operation refuses a widget that is not a text box and leaves
// everything as it was when it refuses.
#include <algorithm>
#include <string>

#include "gui/textbox/textboxinternal.h"
#include "platform/clipboard.h"

namespace {

// In bytes. Checked against the resulting length in insertOverSelection and TEXTBOX_REPLACEALL,
// not against the length of the inserted piece.
constexpr int64_t MAXTEXT = 2097152;
constexpr int64_t MAXPLACEHOLDER = 4096;

// The loosest of three gates: enabledBox adds the enabled test and editableBox adds the read-only
// one. Which gate a procedure uses decides whether it works on a disabled or read-only box.
TEXTBOXDATA* boxOf(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != TEXTBOX_DESTROY) return nullptr;
  return TEXTBOX_DATA(w);
}

TEXTBOXDATA* enabledBox(const WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = boxOf(w);
  return d && w->ENABLED ? d : nullptr;
}

TEXTBOXDATA* editableBox(const WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = enabledBox(w);
  return d && !d->READONLY ? d : nullptr;
}

int64_t lengthOf(const TEXTBOXDATA* d) { return d->TEXT.LENGTH; }

// Puts the observed state back to a given serial with no line recorded. TEXTBOX_SETTEXT passes the
// serial from before its change, while the tracking switch passes the current one.
void resetObservation(TEXTBOXDATA* d, uint32_t serial) {
  d->OBSERVEDSERIAL = serial;
  d->OBSERVEDMETRICSSERIAL = serial;
  d->OBSERVEDSINGLELINEEDIT = 0;
  d->OBSERVEDLINECONTEXT = 0;
  d->OBSERVEDLINESTART = d->OBSERVEDLINEEND = d->OBSERVEDLINEWIDTH = -1;
}

// Letters A..Z fold to a..z; every other byte stays, so positions agree.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string foldedCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = folded(c);
  return out;
}

// Gives -1 for no match, also when from lies past the end.
int64_t findFrom(std::string_view hay, std::string_view needle, int64_t from) {
  const size_t p = hay.find(needle, static_cast<size_t>(from));
  return p == std::string_view::npos ? -1 : static_cast<int64_t>(p);
}

// Looks at bytes from..to - 1, so the one at to does not count.
bool hasBreak(std::string_view t, int64_t from, int64_t to) {
  for (int64_t i = from; i < to; ++i)
    if (t[static_cast<size_t>(i)] == '\r' || t[static_cast<size_t>(i)] == '\n') return true;
  return false;
}

// Inserts the constrained text over the selection inside one undo step;
// false, with text and selection as they were, when the insertion fails.
bool insertOverSelection(WIDGET_STRUCT_* w, TEXTBOXDATA* d, std::string text) {
  if (!text.empty()) {
    if (!TEXTBOX_CONSTRAININPUT(d, text)) return false;
    if (TEXTBOX_INSERTIONRESULTLENGTH(d, static_cast<int64_t>(text.size())) > MAXTEXT) return false;
  }
  // The tests above come first, so text that is refused opens no undo step.
  if (!TEXTBOX_BEGINEDIT(w, TEXTBOXEDITGROUP_NONE)) return false;
  // Empty text means deletion: the selection goes and nothing replaces it.
  if (text.empty()) {
    TEXTBOX_DELETESELECTION(d);
  } else if (!TEXTBOX_INSERTTEXT(d, text)) {
    return false;
  }
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  return true;
}

}  // namespace

std::string TEXTBOX_GETTEXT(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = boxOf(w);
  return d ? std::string(TEXTBOX_TEXT(d)) : std::string();
}

int64_t TEXTBOX_GETTEXTLENGTH(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = boxOf(w);
  return d ? lengthOf(d) : 0;
}

uint32_t TEXTBOX_GETCHANGESERIAL(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = boxOf(w);
  return d ? d->CHANGESERIAL : 0;
}

bool TEXTBOX_TEXTEQUALS(const WIDGET_STRUCT_* w, std::string_view text) {
  const TEXTBOXDATA* d = boxOf(w);
  return d && TEXTBOX_TEXT(d) == text;
}

int64_t TEXTBOX_GETPASSWORDCHAR(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = boxOf(w);
  return d ? d->MASKCHAR : 0;
}

bool TEXTBOX_SETPLACEHOLDER(WIDGET_STRUCT_* w, std::string_view text) {
  TEXTBOXDATA* d = boxOf(w);
  if (!d || static_cast<int64_t>(text.size()) > MAXPLACEHOLDER) return false;
  return GUITEXT_ASSIGN(d->PLACEHOLDER, text);
}

std::string TEXTBOX_GETPLACEHOLDER(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = boxOf(w);
  return d ? std::string(GUITEXT_VIEW(d->PLACEHOLDER)) : std::string();
}

bool TEXTBOX_SETHIDESELECTION(WIDGET_STRUCT_* w, bool hide) {
  TEXTBOXDATA* d = boxOf(w);
  if (!d) return false;
  d->HIDESELECTION = hide ? -1 : 0;
  return true;
}

bool TEXTBOX_GETHIDESELECTION(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = boxOf(w);
  return d && d->HIDESELECTION;
}

// False for a disabled box, while the selection start, length and text can still be read from one.
bool TEXTBOX_HASSELECTION(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = enabledBox(w);
  return d && TEXTBOX_HASSELECTIONDATA(d);
}

int64_t TEXTBOX_GETCURSORPOSITION(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = boxOf(w);
  // The stored caret is clamped to the text, so callers can use the result as a byte position
  // without a check.
  return d ? std::clamp<int64_t>(d->CARET, 0, lengthOf(d)) : 0;
}

int64_t TEXTBOX_GETSELECTIONSTART(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = boxOf(w);
  // The selection may run backwards, with SELEND before SELSTART, so the smaller end is its start.
  return d ? std::clamp<int64_t>(std::min(d->SELSTART, d->SELEND), 0, lengthOf(d)) : 0;
}

int64_t TEXTBOX_GETSELECTIONLENGTH(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = boxOf(w);
  if (!d || !TEXTBOX_HASSELECTIONDATA(d)) return 0;
  return static_cast<int64_t>(TEXTBOX_SELECTEDTEXT(d).size());
}

std::string TEXTBOX_GETSELECTEDTEXT(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = boxOf(w);
  return d ? TEXTBOX_SELECTEDTEXT(d) : std::string();
}

bool TEXTBOX_SETRENDEROBSERVATIONSERIALTRACKING(WIDGET_STRUCT_* w, bool on) {
  TEXTBOXDATA* d = boxOf(w);
  if (!d) return false;
  const int64_t flag = on ? -1 : 0;
  // Setting the same state again keeps what has been observed so far; a real switch starts over
  // from the current serial.
  if (flag != d->OBSERVESERIALS) {
    resetObservation(d, d->CHANGESERIAL);
    d->OBSERVEDMETRICSTRACKED = 0;
    d->OBSERVESERIALS = flag;
  }
  return true;
}

// Replaces the whole text and puts the caret at its end with nothing selected and the scroll at
// zero. Equal text still moves the caret, resets the scroll and clears the history if asked, but
// leaves the change serial alone. It works on disabled and read-only boxes, and gives 0 for a
// foreign widget or a failed allocation.
int64_t TEXTBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view text, bool clearhistory) {
  TEXTBOXDATA* d = boxOf(w);
  if (!d) return 0;
  const bool differs = TEXTBOX_TEXT(d) != text;
  if (differs) {
    GUITEXT replacement{};
    // The new text is allocated before anything is changed, so a failure leaves the box as it was.
    if (!text.empty() && !GUITEXT_ASSIGN(replacement, text)) return 0;
    // Must come before the old text is released, so that the undo step starts from it.
    if (!clearhistory) TEXTBOX_BEGINEDIT(w, TEXTBOXEDITGROUP_NONE);
    const uint32_t before = d->CHANGESERIAL;
    d->CHANGESERIAL += 1;
    resetObservation(d, before);
    d->LINECOLVALID = 0;
    GUITEXT_RELEASE(d->TEXT);
    // Ownership of the storage passes to the box here, so replacement is not released.
    d->TEXT = replacement;
  }
  const int64_t n = lengthOf(d);
  d->CARET = d->SELSTART = d->SELEND = d->ANCHOR = n;
  d->CARETVIRTUAL = d->SELSTARTVIRTUAL = d->SELENDVIRTUAL = d->ANCHORVIRTUAL = 0;
  d->SCROLLX = d->SCROLLY = 0;
  d->LAYOUTDIRTY = -1;
  if (clearhistory) TEXTBOX_CLEARHISTORY(w);
  return 1;
}

// Code 0 removes the mask; otherwise it must lie in 33..126, and a multiline box refuses it. The
// stored text is untouched, so the change serial stays.
bool TEXTBOX_SETPASSWORDCHAR(WIDGET_STRUCT_* w, int64_t code) {
  TEXTBOXDATA* d = boxOf(w);
  if (!d || (code != 0 && (code < 33 || code > 126)) || (code != 0 && d->MULTILINE)) return false;
  if (code == d->MASKCHAR) return true;
  // Word wrap is saved just on going from unmasked to masked. Changing the mask from 42 to 35 must
  // not save again, or the 0 set by the first mask would replace the user's setting.
  if (d->MASKCHAR == 0) d->MASKSAVEDWORDWRAP = d->WORDWRAP;
  d->MASKCHAR = code;
  // Built for the former mask character, so it cannot be kept.
  GUITEXT_RELEASE(d->MASKEDTEXT);
  d->WORDWRAP = code != 0 ? 0 : d->MASKSAVEDWORDWRAP;
  d->SCROLLX = d->SCROLLY = 0;
  d->LAYOUTDIRTY = -1;
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  textBoxHideMenuFor(w);
  return true;
}

bool TEXTBOX_CLEARHADFOCUS(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = boxOf(w);
  if (!d) return false;
  d->HADFOCUS = 0;
  return true;
}

// Collapsing to 0 and then extending leaves the anchor at the start and the caret at the end. A
// disabled box is accepted, unlike in TEXTBOX_SETCURSORPOSITION.
bool TEXTBOX_SELECTALL(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = boxOf(w);
  if (!d) return false;
  TEXTBOX_ENDEDITGROUP(w);
  TEXTBOX_COLLAPSESELECTION(d, 0);
  TEXTBOX_EXTENDSELECTION(d, lengthOf(d));
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  return true;
}

bool TEXTBOX_SETCURSORPOSITION(WIDGET_STRUCT_* w, int64_t position, bool extend) {
  TEXTBOXDATA* d = enabledBox(w);
  if (!d) return false;
  TEXTBOX_ENDEDITGROUP(w);
  position = std::clamp<int64_t>(position, 0, lengthOf(d));
  if (extend)
    TEXTBOX_EXTENDSELECTION(d, position);
  else
    TEXTBOX_COLLAPSESELECTION(d, position);
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  return true;
}

bool TEXTBOX_SETSELECTIONRANGE(WIDGET_STRUCT_* w, int64_t start, int64_t length) {
  TEXTBOXDATA* d = boxOf(w);
  if (!d || start < 0 || length < 0) return false;
  TEXTBOX_ENDEDITGROUP(w);
  start = std::min(start, lengthOf(d));
  // Limits the length by what follows start, so the sum below cannot overflow: with 10 bytes of
  // text, start 8 and length 5 select 8..10.
  length = std::min(length, lengthOf(d) - start);
  TEXTBOX_COLLAPSESELECTION(d, start);
  TEXTBOX_EXTENDSELECTION(d, start + length);
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  return true;
}

bool TEXTBOX_GOTOLINE(WIDGET_STRUCT_* w, int64_t line, int64_t column) {
  TEXTBOXDATA* d = enabledBox(w);
  if (!d || line < 1 || column < 1) return false;
  const std::string_view t = TEXTBOX_TEXT(d);
  const int64_t n = static_cast<int64_t>(t.size());
  int64_t start = 0;
  for (int64_t l = 1; l < line; ++l) {
    int64_t i = start;
    while (i < n && t[static_cast<size_t>(i)] != '\r' && t[static_cast<size_t>(i)] != '\n') ++i;
    if (i >= n) return false;
    // A CR LF pair is one break; a lone CR or LF is one too. A text ending in a break has one
    // more, empty line.
    i += (t[static_cast<size_t>(i)] == '\r' && i + 1 < n && t[static_cast<size_t>(i + 1)] == '\n') ? 2 : 1;
    start = i;
  }
  int64_t end = start;
  while (end < n && t[static_cast<size_t>(end)] != '\r' && t[static_cast<size_t>(end)] != '\n') ++end;
  // Compares before adding, so a huge column cannot overflow the sum.
  const int64_t target = column - 1 > end - start ? end : start + column - 1;
  return TEXTBOX_SETCURSORPOSITION(w, target, false);
}

// Counts from the last recorded position when it can and scans from the start of the text
// otherwise. The answer is recorded either way, so a caret moving along one line stays cheap.
bool TEXTBOX_GETLINECOLUMN(WIDGET_STRUCT_* w, int64_t* line, int64_t* column) {
  if (line) *line = 0;
  if (column) *column = 0;
  TEXTBOXDATA* d = boxOf(w);
  if (!d) return false;
  const std::string_view t = TEXTBOX_TEXT(d);
  const int64_t caret = TEXTBOX_GETCURSORPOSITION(w);
  int64_t l = 1, c = 1;
  const int64_t cached = d->LINECOLPOSITION;
  // The record holds for one change serial, so any edit that raises the serial makes it useless
  // even if LINECOLVALID is still set.
  const bool valid = d->LINECOLVALID && d->LINECOLSERIAL == d->CHANGESERIAL && cached >= 0 &&
                     cached <= lengthOf(d) && d->LINECOLLINE >= 1 && d->LINECOLCOLUMN >= 1;
  bool found = false;
  if (valid && caret == cached) {
    l = d->LINECOLLINE;
    c = d->LINECOLCOLUMN;
    found = true;
  } else if (valid && caret > cached && !hasBreak(t, cached, caret)) {
    l = d->LINECOLLINE;
    c = d->LINECOLCOLUMN + (caret - cached);
    found = true;
  } else if (valid && caret < cached && !hasBreak(t, caret, cached) && d->LINECOLCOLUMN - (cached - caret) >= 1) {
    l = d->LINECOLLINE;
    c = d->LINECOLCOLUMN - (cached - caret);
    found = true;
  }
  if (!found) {
    for (int64_t i = 0; i < caret; ++i) {
      const char b = t[static_cast<size_t>(i)];
      if (b == '\r') {
        l += 1;
        c = 1;
        if (i + 1 < caret && t[static_cast<size_t>(i + 1)] == '\n') ++i;
      } else if (b == '\n') {
        l += 1;
        c = 1;
      } else {
        c += 1;
      }
    }
  }
  TEXTBOX_LINECOLUMNCACHERECORD(d, caret, l, c);
  if (line) *line = l;
  if (column) *column = c;
  return true;
}

// Returns the byte position of the match and selects it, or -1 with the selection untouched. A
// read-only box can be searched, a disabled one cannot.
int64_t TEXTBOX_FINDTEXT(WIDGET_STRUCT_* w, std::string_view needle, int64_t start, bool matchcase, bool wrap) {
  TEXTBOXDATA* d = enabledBox(w);
  if (!d || needle.empty()) return -1;
  start = std::clamp<int64_t>(start, 0, lengthOf(d));
  // Folding keeps the length, so a position in the copy is also one in the real text.
  const std::string hay = matchcase ? std::string(TEXTBOX_TEXT(d)) : foldedCopy(TEXTBOX_TEXT(d));
  const std::string pin = matchcase ? std::string(needle) : foldedCopy(needle);
  int64_t p = findFrom(hay, pin, start);
  // The second search covers the whole text, so a match that straddles start is found too.
  if (p < 0 && wrap && start > 0) p = findFrom(hay, pin, 0);
  if (p < 0) return -1;
  TEXTBOX_ENDEDITGROUP(w);
  // The caret lands behind the match, so a search started from the caret goes on after it.
  d->ANCHOR = d->SELSTART = p;
  d->SELEND = d->CARET = p + static_cast<int64_t>(needle.size());
  d->ANCHORVIRTUAL = d->SELSTARTVIRTUAL = d->SELENDVIRTUAL = d->CARETVIRTUAL = 0;
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  return p;
}

// Accepts a disabled box, unlike TEXTBOX_REPLACESELECTION, and needs no selection: the text then
// goes in at the caret.
bool TEXTBOX_INSERTATSELECTION(WIDGET_STRUCT_* w, std::string_view text) {
  TEXTBOXDATA* d = boxOf(w);
  if (!d || d->READONLY) return false;
  return insertOverSelection(w, d, std::string(text));
}

bool TEXTBOX_REPLACESELECTION(WIDGET_STRUCT_* w, std::string& text) {
  TEXTBOXDATA* d = editableBox(w);
  if (!d || !TEXTBOX_HASSELECTIONDATA(d)) return false;
  // Works on the caller's string, which is why the parameter is a reference and not a view.
  if (!text.empty() && !TEXTBOX_CONSTRAININPUT(d, text)) return false;
  return insertOverSelection(w, d, text);
}

// Goes over the matches twice: once to count them and find the final length, then to build the new
// text. Matches do not overlap ("aa" is found once in "aaa"), and inserted text is not searched,
// as the search runs on a copy of the old text. Returns the number of replacements, or 0 with the
// text unchanged.
int64_t TEXTBOX_REPLACEALL(WIDGET_STRUCT_* w, std::string_view needle, std::string_view replacement, bool matchcase) {
  TEXTBOXDATA* d = editableBox(w);
  if (!d || needle.empty()) return 0;
  const std::string_view t = TEXTBOX_TEXT(d);
  const std::string hay = matchcase ? std::string(t) : foldedCopy(t);
  const std::string pin = matchcase ? std::string(needle) : foldedCopy(needle);
  const int64_t nl = static_cast<int64_t>(needle.size());
  const int64_t rl = static_cast<int64_t>(replacement.size());
  int64_t count = 0;
  int64_t result = lengthOf(d);
  for (int64_t p = findFrom(hay, pin, 0); p >= 0; p = findFrom(hay, pin, p + nl)) {
    count += 1;
    // Each match shifts the length by the same amount: "aXbX" with "X" replaced by "yy" goes from
    // 4 to 6.
    result += rl - nl;
    if (result < 0 || result > MAXTEXT) return 0;
  }
  if (count == 0) return 0;
  // A box already over its limit may still be shortened or keep its length; growth past the limit
  // is refused.
  if (d->INPUTLIMIT > 0 && result > d->INPUTLIMIT && result > lengthOf(d)) return 0;
  std::string built;
  built.reserve(static_cast<size_t>(result));
  int64_t from = 0;
  for (int64_t p = findFrom(hay, pin, 0); p >= 0; p = findFrom(hay, pin, p + nl)) {
    built.append(t.substr(static_cast<size_t>(from), static_cast<size_t>(p - from)));
    built.append(replacement);
    from = p + nl;
  }
  built.append(t.substr(static_cast<size_t>(from)));
  if (static_cast<int64_t>(built.size()) != result) return 0;
  GUITEXT replaced{};
  // Allocated before the undo step is opened, so running out of memory changes neither text nor
  // history.
  if (!built.empty() && !GUITEXT_ASSIGN(replaced, built)) return 0;
  if (!TEXTBOX_BEGINEDIT(w, TEXTBOXEDITGROUP_NONE)) {
    GUITEXT_RELEASE(replaced);
    return 0;
  }
  GUITEXT_RELEASE(d->TEXT);
  d->TEXT = replaced;
  const uint32_t before = d->CHANGESERIAL;
  d->CHANGESERIAL += 1;
  TEXTBOX_RENDEROBSERVATIONRECORDSOURCECHANGE(d, before, 0, 0, -1, -1, -1);
  d->LINECOLVALID = 0;
  TEXTBOX_COLLAPSESELECTION(d, result);
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  return count;
}

// A masked box refuses, so the hidden text does not reach the clipboard. Disabled and read-only
// boxes can be copied from.
bool TEXTBOX_COPY(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = boxOf(w);
  if (!d || TEXTBOX_ISMASKED(d)) return false;
  const std::string selected = TEXTBOX_SELECTEDTEXT(d);
  if (selected.empty()) return false;
  CLIPBOARD_SETTEXT(selected);
  return true;
}

bool TEXTBOX_CUT(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = editableBox(w);
  if (!d || TEXTBOX_ISMASKED(d)) return false;
  const std::string selected = TEXTBOX_SELECTEDTEXT(d);
  // The undo step is opened before the clipboard is written, so a refused edit leaves the
  // clipboard's content alone.
  if (selected.empty() || !TEXTBOX_BEGINEDIT(w, TEXTBOXEDITGROUP_NONE)) return false;
  CLIPBOARD_SETTEXT(selected);
  TEXTBOX_DELETESELECTION(d);
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  return true;
}

bool TEXTBOX_PASTE(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = editableBox(w);
  if (!d) return false;
  std::string text = CLIPBOARD_GETTEXT();
  // An empty clipboard is a refusal here, so pasting nothing does not delete the selection.
  if (text.empty() || !TEXTBOX_CONSTRAININPUT(d, text)) return false;
  if (!TEXTBOX_BEGINEDIT(w, TEXTBOXEDITGROUP_NONE)) return false;
  if (!TEXTBOX_INSERTTEXT(d, text)) return false;
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  return true;
}
