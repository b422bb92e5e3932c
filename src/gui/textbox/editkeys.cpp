// The keyboard commands of a text box: control shortcuts, Tab, Backspace
// and Delete, Enter and the caret keys, each read through the key latch.
#include <algorithm>
#include <cstring>
#include <string>

#include "gui/core/focus.h"
#include "gui/textbox/textboxinternal.h"
#include "platform/input.h"
#include "platform/responsive.h"

namespace {

// Turns key presses into edits, caret moves and commands, with separate handlers for control
// shortcuts, Tab, deletion, and Enter with the caret keys. Each handler acts on at most one key
// per call. Tab and Enter first cut their text to the input limit, then open an edit group and
// insert; deletions open a group and go through the core's selection delete. Undo, redo, select
// all, the clipboard commands and caret moves close the running group before they act. The control
// and Tab handlers also tell the caller whether the key was used.
bool hasBreak(std::string_view t, int64_t from, int64_t to) {
  for (int64_t i = from; i < to; ++i)
    if (t[static_cast<size_t>(i)] == '\r' || t[static_cast<size_t>(i)] == '\n') return true;
  return false;
}

// Removes bytes from..to-1 through the core's selection delete, and keeps
// the line/column cache when it held the old caret on the same line.
void removeRange(TEXTBOXDATA* d, int64_t from, int64_t to, int64_t caretAfter) {
  // The cache is read before the deletion, which clears it and raises the serial it is matched
  // against.
  const bool cacheHeld = TEXTBOX_LINECOLUMNCACHEMATCHES(d, d->CARET);
  const bool lineBreak = hasBreak(TEXTBOX_TEXT(d), from, to);
  const int64_t line = d->LINECOLLINE;
  // Backspace shifts the column by the bytes removed before the caret: caret 8, column 5, going
  // back over a two-byte character gives caret 6, column 3. Delete leaves the caret, and so the
  // column, unchanged. This holds only within one line, hence the break test.
  const int64_t column = d->LINECOLCOLUMN - (caretAfter < d->CARET ? d->CARET - caretAfter : 0);
  TEXTBOX_COLLAPSESELECTION(d, from);
  TEXTBOX_EXTENDSELECTION(d, to);
  TEXTBOX_DELETESELECTION(d);
  TEXTBOX_COLLAPSESELECTION(d, caretAfter);
  d->LINECOLVALID = 0;
  // Comes after the caret is set to caretAfter, since the cache refuses a position other than the
  // caret.
  if (cacheHeld && !lineBreak && column >= 1) TEXTBOX_LINECOLUMNCACHERECORD(d, caretAfter, line, column);
}

// Opens or extends the edit group of a deletion or of Enter. The edit goes
// on when no undo snapshot can be taken (a text over the history's budget):
// the key acts, only its undo is lost.
void openGroup(WIDGET_STRUCT_* w, int64_t kind) { static_cast<void>(TEXTBOX_BEGINEDIT(w, kind)); }

struct SHORTCUT {
  int64_t SCANCODE;
  int64_t BIT;
};

// Tried in this order; the first one pressed ends the call, so two shortcuts pressed together do
// not both run.
constexpr SHORTCUT SHORTCUTS[] = {{SCANCODE_Z, TEXTBOXLATCH_UNDO}, {SCANCODE_Y, TEXTBOXLATCH_REDO},
                                   {SCANCODE_A, TEXTBOXLATCH_SELECTALL}, {SCANCODE_C, TEXTBOXLATCH_COPY},
                                   {SCANCODE_X, TEXTBOXLATCH_CUT}, {SCANCODE_V, TEXTBOXLATCH_PASTE}};

}  // namespace

// Answers 1 when a shortcut was used, even if its command changed nothing, and 0 otherwise.
int64_t TEXTBOX_HANDLECONTROLINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
  if (!w || !d) return 0;
  if (d->BLOCKINDENT) {
    // Brackets pressed with Alt are left alone, because many keyboard layouts type them with
    // AltGr, which can arrive as Ctrl and Alt together.
    const bool alt = INPUT_KEYPRESSED(SCANCODE_ALT) != 0;
    if (!alt && !INPUT_MODIFIEDKEYPRESSEVENT(SCANCODE_RIGHTBRACKET, GUI_MODALT) &&
        TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(d, SCANCODE_RIGHTBRACKET, TEXTBOXLATCH_INDENT)) {
      (void)TEXTBOX_INDENTSELECTION(w);  // an empty or read-only selection stays as it is
      return 1;
    }
    if (!alt && !INPUT_MODIFIEDKEYPRESSEVENT(SCANCODE_LEFTBRACKET, GUI_MODALT) &&
        TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(d, SCANCODE_LEFTBRACKET, TEXTBOXLATCH_UNINDENT)) {
      (void)TEXTBOX_UNINDENTSELECTION(w);  // an empty or read-only selection stays as it is
      return 1;
    }
  }
  for (const SHORTCUT& s : SHORTCUTS) {
    if (!TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(d, s.SCANCODE, s.BIT)) continue;
    // A nonzero answer takes the place of the built-in command, and the edit group stays open.
    if (TEXTBOX_CONTROLOVERRIDE(w, d, s.SCANCODE) != 0) return 1;
    TEXTBOX_ENDEDITGROUP(w);
    switch (s.SCANCODE) {
      case SCANCODE_Z: TEXTBOX_UNDO(w); break;
      case SCANCODE_Y: TEXTBOX_REDO(w); break;
      case SCANCODE_A:
        // Collapsing at 0 sets the anchor there, so extending to the text end selects everything
        // and leaves the caret at the end.
        TEXTBOX_COLLAPSESELECTION(d, 0);
        TEXTBOX_EXTENDSELECTION(d, d->TEXT.LENGTH);
        break;
      case SCANCODE_C: (void)TEXTBOX_COPY(w); break;  // a refused clipboard step leaves the box as it was
      case SCANCODE_X: (void)TEXTBOX_CUT(w); break;
      default: (void)TEXTBOX_PASTE(w); break;
    }
    TEXTBOX_ENSURECURSORVISIBLE(w, d);
    return 1;
  }
  return 0;
}

// Answers -1 when Tab was used and 0 when it was not.
int64_t TEXTBOX_HANDLETABINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
  if (!w || !d || !d->ACCEPTSTAB || !d->MULTILINE || d->READONLY) return 0;
  if (!INPUT_KEYPRESSEVENT(SCANCODE_TAB)) return 0;
  if (INPUT_MODIFIEDKEYPRESSEVENT(SCANCODE_TAB, GUI_MODCTRL) || INPUT_MODIFIEDKEYPRESSEVENT(SCANCODE_TAB, GUI_MODALT) ||
      INPUT_MODIFIEDKEYPRESSEVENT(SCANCODE_TAB, GUI_MODSHIFT))
    return 0;
  // With a selection, Tab indents its lines instead of replacing it, and the key counts as used
  // even if nothing could be indented.
  if (d->BLOCKINDENT && TEXTBOX_HASSELECTION(w)) {
    (void)TEXTBOX_INDENTSELECTION(w);  // an empty or read-only selection stays as it is
    return -1;
  }
  int64_t line = 0, column = 0;
  if (!TEXTBOX_GETLINECOLUMN(w, &line, &column)) return 0;
  // Falling back to 4 also keeps the modulo below from dividing by zero.
  const int64_t width = d->INDENTWIDTH > 0 ? d->INDENTWIDTH : 4;
  // Spaces fill up to the next stop, with columns counted from 1: width 4 at column 6 gives 4 - 5
  // % 4 = 3 spaces and ends at column 9; at column 5 it gives 4.
  std::string text = d->USETABCHARACTER ? std::string("\t")
                                        : std::string(static_cast<size_t>(width - (column - 1) % width), ' ');
  // With no room left the key still counts as used, though nothing is inserted.
  if (!TEXTBOX_CONSTRAININPUT(d, text)) return -1;
  // Unlike deletion and Enter, Tab does not go on without an edit group: it inserts nothing and
  // reports the key as unused.
  if (!TEXTBOX_BEGINEDIT(w, TEXTBOXEDITGROUP_TAB)) return 0;
  (void)TEXTBOX_INSERTTEXT(d, text);  // a refused insertion leaves the box as it was
  return -1;
}

void TEXTBOX_HANDLEDELETIONINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
  if (!w || !d || d->READONLY) return;
  // Backspace is read first and ends the call even at the text start, so Delete is not looked at
  // in the same call.
  if (TEXTBOX_KEYJUSTPRESSED(d, SCANCODE_BACKSPACE, TEXTBOXLATCH_BACKSPACE)) {
    if (TEXTBOX_HASSELECTIONDATA(d)) {
      openGroup(w, TEXTBOXEDITGROUP_BACKSPACE);
      TEXTBOX_DELETESELECTION(d);
      return;
    }
    const int64_t p = TEXTBOX_CLAMPCHARACTERPOSITION(d, d->CARET);
    // In virtual space Backspace takes the caret one column back; no bytes change, so no edit
    // group is opened.
    if (d->CARETVIRTUAL > 0) {
      TEXTBOX_COLLAPSESELECTIONAT(d, p, d->CARETVIRTUAL - 1);
      return;
    }
    if (p > 0) {
      openGroup(w, TEXTBOXEDITGROUP_BACKSPACE);
      const int64_t q = TEXTBOX_PREVIOUSCHARACTERPOSITION(d, p);
      removeRange(d, q, p, q);
    }
    return;
  }
  if (TEXTBOX_KEYJUSTPRESSED(d, SCANCODE_DELETE, TEXTBOXLATCH_DELETE)) {
    if (TEXTBOX_HASSELECTIONDATA(d)) {
      openGroup(w, TEXTBOXEDITGROUP_DELETE);
      TEXTBOX_DELETESELECTION(d);
      return;
    }
    const int64_t p = TEXTBOX_CLAMPCHARACTERPOSITION(d, d->CARET);
    // In virtual space or at the text end there is nothing to remove, and no edit group is opened.
    if (d->CARETVIRTUAL == 0 && p < d->TEXT.LENGTH) {
      openGroup(w, TEXTBOXEDITGROUP_DELETE);
      const int64_t n = TEXTBOX_NEXTCHARACTERPOSITION(d, p);
      // removeRange works out the column shift from CARET, so it is put on the snapped position
      // first and the shift is 0.
      d->CARET = p;
      removeRange(d, p, n, p);
    }
  }
}

void TEXTBOX_HANDLENAVIGATIONINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
  if (!w || !d) return;
  const bool shift = TEXTBOX_SHIFTPRESSED() != 0;
  if (TEXTBOX_KEYJUSTPRESSED(d, SCANCODE_ENTER, TEXTBOXLATCH_ENTER)) {
    if (TEXTBOX_NAVIGATIONOVERRIDE(w, d, SCANCODE_ENTER) != 0) return;
    if (!d->MULTILINE) {
      // In a one-line box Enter ends the editing instead of adding a break, and hides the soft
      // keyboard if the box has focus.
      d->ACTIVE = 0;
      if (w->HASFOCUS) BACKEND_SETSOFTKEYBOARD(false);
      return;
    }
    if (d->READONLY) return;
    std::string text = "\n";
    // The indent joins the break before the limit is applied, so the limit may shorten it: with
    // room for 3 bytes, a break and four spaces become a break and two.
    if (d->AUTOINDENT) text += TEXTBOX_GETLEADINGINDENT(d, d->CARET);
    // Tested before the group is opened, so an Enter that does not fit leaves the edit groups
    // alone.
    if (TEXTBOX_CONSTRAININPUT(d, text)) {
      openGroup(w, TEXTBOXEDITGROUP_ENTER);
      (void)TEXTBOX_INSERTTEXT(d, text);  // a refused insertion leaves the box as it was
    }
    return;
  }
  struct MOVE {
    int64_t SCANCODE;
    int64_t BIT;
  };
  static constexpr MOVE MOVES[] = {{SCANCODE_LEFT, TEXTBOXLATCH_LEFT}, {SCANCODE_RIGHT, TEXTBOXLATCH_RIGHT},
                                   {SCANCODE_HOME, TEXTBOXLATCH_HOME}, {SCANCODE_END, TEXTBOXLATCH_END},
                                   {SCANCODE_UP, TEXTBOXLATCH_UP},     {SCANCODE_DOWN, TEXTBOXLATCH_DOWN}};
  for (const MOVE& m : MOVES) {
    // Skipped before the latch is read, so a one-line box does not take Up or Down here.
    if ((m.SCANCODE == SCANCODE_UP || m.SCANCODE == SCANCODE_DOWN) && !d->MULTILINE) continue;
    if (!TEXTBOX_KEYJUSTPRESSED(d, m.SCANCODE, m.BIT)) continue;
    if (TEXTBOX_NAVIGATIONOVERRIDE(w, d, m.SCANCODE) != 0) return;
    TEXTBOX_ENDEDITGROUP(w);
    const int64_t caret = d->CARET;
    switch (m.SCANCODE) {
      case SCANCODE_LEFT:
        // Without Shift, Left on a selection goes to its earlier end rather than one character on:
        // with 3 to 8 selected the caret lands on 3, and Right lands on 8.
        if (!shift && TEXTBOX_HASSELECTIONDATA(d)) {
          const bool startFirst = TEXTBOX_COMPAREPOSITIONS(d->SELSTART, d->SELSTARTVIRTUAL, d->SELEND,
                                                           d->SELENDVIRTUAL) <= 0;
          TEXTBOX_COLLAPSESELECTIONAT(d, startFirst ? d->SELSTART : d->SELEND,
                                      startFirst ? d->SELSTARTVIRTUAL : d->SELENDVIRTUAL);
        } else if (d->CARETVIRTUAL > 0) {
          if (shift)
            TEXTBOX_EXTENDSELECTIONAT(d, caret, d->CARETVIRTUAL - 1);
          else
            TEXTBOX_COLLAPSESELECTIONAT(d, caret, d->CARETVIRTUAL - 1);
        } else if (shift) {
          TEXTBOX_EXTENDSELECTION(d, TEXTBOX_PREVIOUSCHARACTERPOSITION(d, caret));
        } else {
          TEXTBOX_COLLAPSESELECTION(d, TEXTBOX_PREVIOUSCHARACTERPOSITION(d, caret));
        }
        break;
      case SCANCODE_RIGHT: {
        // At a line end Right moves out into virtual columns instead of on to the next line; the
        // selection functions cap the count at 4096.
        const bool virtualStep = d->VIRTUALSPACE && !d->WORDWRAP && TEXTBOX_LINEEND(d, caret) == caret;
        if (!shift && TEXTBOX_HASSELECTIONDATA(d)) {
          const bool endLast = TEXTBOX_COMPAREPOSITIONS(d->SELSTART, d->SELSTARTVIRTUAL, d->SELEND,
                                                        d->SELENDVIRTUAL) <= 0;
          TEXTBOX_COLLAPSESELECTIONAT(d, endLast ? d->SELEND : d->SELSTART,
                                      endLast ? d->SELENDVIRTUAL : d->SELSTARTVIRTUAL);
        } else if (virtualStep) {
          if (shift)
            TEXTBOX_EXTENDSELECTIONAT(d, caret, d->CARETVIRTUAL + 1);
          else
            TEXTBOX_COLLAPSESELECTIONAT(d, caret, d->CARETVIRTUAL + 1);
        } else if (shift) {
          TEXTBOX_EXTENDSELECTION(d, TEXTBOX_NEXTCHARACTERPOSITION(d, caret));
        } else {
          TEXTBOX_COLLAPSESELECTION(d, TEXTBOX_NEXTCHARACTERPOSITION(d, caret));
        }
        break;
      }
      case SCANCODE_HOME:
      case SCANCODE_END: {
        // The target is passed without a column count, so Home and End also bring the caret back
        // from virtual space.
        const int64_t target = m.SCANCODE == SCANCODE_HOME ? TEXTBOX_LINESTART(d, caret) : TEXTBOX_LINEEND(d, caret);
        if (shift)
          TEXTBOX_EXTENDSELECTION(d, target);
        else
          TEXTBOX_COLLAPSESELECTION(d, target);
        break;
      }
      default:
        // Only Up and Down reach this case.
        TEXTBOX_MOVECURSORVERTICAL(w, d, m.SCANCODE == SCANCODE_UP ? -1 : 1, shift);
        break;
    }
    return;
  }
}

// Both indexes count from 1. The answer is -1 when the bytes were copied and 0 when the range does
// not fit, with destination unchanged.
int64_t TEXTBOX_COPYTEXTRANGE(std::string& destination, int64_t destindex, std::string_view source,
                              int64_t sourceindex, int64_t count) {
  if (count < 0 || destindex <= 0 || sourceindex <= 0) return 0;
  // Bytes from the index to the end are size - (index - 1): a size of 10 and index 8 leave room
  // for 3. A count of 0 passes even one past the end.
  if (static_cast<int64_t>(destination.size()) - (destindex - 1) < count ||
      static_cast<int64_t>(source.size()) - (sourceindex - 1) < count)
    return 0;
  if (count > 0)
    std::memmove(destination.data() + destindex - 1, source.data() + sourceindex - 1, static_cast<size_t>(count));
  return -1;
}
