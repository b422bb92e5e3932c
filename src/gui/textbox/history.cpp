// Undo and redo: whole-text snapshots, coalesced by edit kind, at most 16 a
// stack and 2 MiB of text a box.
#include <algorithm>

#include "gui/textbox/textboxinternal.h"

namespace {

// Records the state of a text box before an edit and swaps it back on request. TEXTBOX_BEGINEDIT
// has to run before the text changes, because it captures the box as it stands and pushes that on
// the undo stack. TEXTBOX_UNDO and TEXTBOX_REDO capture the present state for one stack and
// restore the newest entry of the other. Both stacks draw on the one byte total in HISTORYBYTES,
// so a push on either can cost the other its oldest entries. Each stored text has a single owning
// entry.
struct Stack {
  TEXTBOXHISTORYENTRY* ENTRIES;
  int64_t* COUNT;
};
Stack undoStack(TEXTBOXDATA* d) { return {d->UNDOSTACK, &d->UNDOCOUNT}; }
Stack redoStack(TEXTBOXDATA* d) { return {d->REDOSTACK, &d->REDOCOUNT}; }

void clearStack(TEXTBOXDATA* d, Stack s) {
  for (int64_t i = 0; i < *s.COUNT; ++i) {
    // The length is subtracted before the entry is cleared, since clearing resets it to zero.
    d->HISTORYBYTES -= s.ENTRIES[i].TEXT.LENGTH;
    TEXTBOXHISTORY_CLEARENTRY(s.ENTRIES[i]);
  }
  *s.COUNT = 0;
}

void dropOldest(TEXTBOXDATA* d, Stack s) {
  if (*s.COUNT < 1) return;
  d->HISTORYBYTES -= s.ENTRIES[0].TEXT.LENGTH;
  TEXTBOXHISTORY_CLEARENTRY(s.ENTRIES[0]);
  for (int64_t i = 1; i < *s.COUNT; ++i) s.ENTRIES[i - 1] = s.ENTRIES[i];  // the text moves with its entry
  // After the shift the last two slots share one text: A B C has become B C C. The last slot is
  // blanked without a release, because the text now belongs to the slot before it.
  s.ENTRIES[*s.COUNT - 1] = TEXTBOXHISTORYENTRY{};
  *s.COUNT -= 1;
}

// Moves the snapshot's text into the stack (the caller's copy is emptied).
bool push(TEXTBOXDATA* d, Stack s, TEXTBOXHISTORYENTRY& e) {
  if (*s.COUNT >= TEXTBOX_HISTORYDEPTH) dropOldest(d, s);
  // Making room may drop entries of this same stack, so the slot index is read from the count only
  // afterwards. On failure the caller still owns the text.
  if (!TEXTBOXHISTORY_MAKEROOM(d, e.TEXT.LENGTH)) return false;
  s.ENTRIES[*s.COUNT] = e;
  e = TEXTBOXHISTORYENTRY{};
  *s.COUNT += 1;
  d->HISTORYBYTES += s.ENTRIES[*s.COUNT - 1].TEXT.LENGTH;
  return true;
}

bool pushCopy(TEXTBOXDATA* d, Stack s, const TEXTBOXHISTORYENTRY& e) {
  TEXTBOXHISTORYENTRY copy = e;
  // The struct copy shares the caller's text. Detaching it first makes the assignment build a
  // separate one, so the caller's entry stays intact.
  copy.TEXT = GUITEXT{};
  if (!GUITEXT_ASSIGN(copy.TEXT, GUITEXT_VIEW(e.TEXT))) return false;
  const bool ok = push(d, s, copy);
  TEXTBOXHISTORY_CLEARENTRY(copy);
  return ok;
}

// A read-only box is treated like no box at all, so edits, undo and redo all end at the same null
// test.
TEXTBOXDATA* editable(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d && !d->READONLY ? d : nullptr;
}

// Undo and redo are one step with the stacks exchanged.
int64_t step(TEXTBOXDATA* d, Stack from, Stack to) {
  if (*from.COUNT < 1 || d->TEXT.LENGTH > TEXTBOX_HISTORYBUDGET) return 0;
  TEXTBOXHISTORYENTRY current{};
  if (!TEXTBOXHISTORY_CAPTURE(d, current)) return 0;
  // The snapshot leaves its stack before the current state is pushed, so that push cannot drop it
  // while making room.
  TEXTBOXHISTORYENTRY taken = from.ENTRIES[*from.COUNT - 1];
  from.ENTRIES[*from.COUNT - 1] = TEXTBOXHISTORYENTRY{};
  *from.COUNT -= 1;
  d->HISTORYBYTES -= taken.TEXT.LENGTH;
  if (!push(d, to, current)) {
    TEXTBOXHISTORY_CLEARENTRY(current);
    // Its bytes were counted a moment ago, so the room is there unless the
    // push above dropped snapshots of this stack to make its own.
    if (!push(d, from, taken)) TEXTBOXHISTORY_CLEARENTRY(taken);
    return 0;
  }
  if (!TEXTBOXHISTORY_RESTORE(d, taken)) {
    // The current state is on the other stack already: take it back and
    // keep the snapshot where it was.
    TEXTBOXHISTORYENTRY back = to.ENTRIES[*to.COUNT - 1];
    to.ENTRIES[*to.COUNT - 1] = TEXTBOXHISTORYENTRY{};
    *to.COUNT -= 1;
    d->HISTORYBYTES -= back.TEXT.LENGTH;
    TEXTBOXHISTORY_CLEARENTRY(back);
    if (!push(d, from, taken)) TEXTBOXHISTORY_CLEARENTRY(taken);
    return 0;
  }
  TEXTBOXHISTORY_CLEARENTRY(taken);
  // Closing the edit group makes the next edit take its own snapshot, even if it is of the same
  // kind as the last one.
  d->EDITGROUPKIND = TEXTBOXEDITGROUP_NONE;
  d->EDITGROUPIDLE = 0;
  return 1;
}

}  // namespace

void TEXTBOXHISTORY_CLEARENTRY(TEXTBOXHISTORYENTRY& e) {
  GUITEXT_RELEASE(e.TEXT);
  e = TEXTBOXHISTORYENTRY{};
}

bool TEXTBOXHISTORY_CAPTURE(const TEXTBOXDATA* d, TEXTBOXHISTORYENTRY& e) {
  TEXTBOXHISTORY_CLEARENTRY(e);
  if (!d || !GUITEXT_ASSIGN(e.TEXT, GUITEXT_VIEW(d->TEXT))) return false;
  e.CARET = d->CARET;
  e.SELSTART = d->SELSTART;
  e.SELEND = d->SELEND;
  e.ANCHOR = d->ANCHOR;
  e.CARETVIRTUAL = d->CARETVIRTUAL;
  e.SELSTARTVIRTUAL = d->SELSTARTVIRTUAL;
  e.SELENDVIRTUAL = d->SELENDVIRTUAL;
  e.ANCHORVIRTUAL = d->ANCHORVIRTUAL;
  e.SCROLLX = d->SCROLLX;
  e.SCROLLY = d->SCROLLY;
  return true;
}

// Positions are held within the present text: with 5 bytes, 9 becomes 5 and -1 becomes 0. A null
// box gives 0.
int64_t TEXTBOXHISTORY_CLAMPPOSITION(const TEXTBOXDATA* d, int64_t position) {
  return d ? std::clamp<int64_t>(position, 0, d->TEXT.LENGTH) : 0;
}

bool TEXTBOXHISTORY_RESTORE(TEXTBOXDATA* d, const TEXTBOXHISTORYENTRY& e) {
  if (!d) return false;
  const std::string_view text = GUITEXT_VIEW(e.TEXT);
  // An equal text is left alone, so the change serial and the line caches stay valid when only the
  // caret or scroll position differs.
  if (text != GUITEXT_VIEW(d->TEXT)) {
    if (!GUITEXT_ASSIGN(d->TEXT, text)) return false;
    const uint32_t before = d->CHANGESERIAL;
    d->CHANGESERIAL += 1u;
    // Both observed serials are left one step behind the new change serial, and the single-line
    // edit details are reset, because the whole text may have been replaced.
    d->OBSERVEDSERIAL = d->OBSERVEDMETRICSSERIAL = before;
    d->OBSERVEDSINGLELINEEDIT = d->OBSERVEDLINECONTEXT = 0;
    d->OBSERVEDLINESTART = d->OBSERVEDLINEEND = d->OBSERVEDLINEWIDTH = -1;
    d->LINECOLVALID = 0;
  }
  // The positions follow the text because they are clamped to its new length. Each virtual column
  // is in turn clamped against its position already set here.
  d->CARET = TEXTBOXHISTORY_CLAMPPOSITION(d, e.CARET);
  d->SELSTART = TEXTBOXHISTORY_CLAMPPOSITION(d, e.SELSTART);
  d->SELEND = TEXTBOXHISTORY_CLAMPPOSITION(d, e.SELEND);
  d->ANCHOR = TEXTBOXHISTORY_CLAMPPOSITION(d, e.ANCHOR);
  d->CARETVIRTUAL = TEXTBOX_CLAMPVIRTUALSPACE(d, d->CARET, e.CARETVIRTUAL);
  d->SELSTARTVIRTUAL = TEXTBOX_CLAMPVIRTUALSPACE(d, d->SELSTART, e.SELSTARTVIRTUAL);
  d->SELENDVIRTUAL = TEXTBOX_CLAMPVIRTUALSPACE(d, d->SELEND, e.SELENDVIRTUAL);
  d->ANCHORVIRTUAL = TEXTBOX_CLAMPVIRTUALSPACE(d, d->ANCHOR, e.ANCHORVIRTUAL);
  d->LASTCARET = d->CARET;
  d->LASTCARETVIRTUAL = d->CARETVIRTUAL;
  d->SCROLLX = std::max<int64_t>(0, e.SCROLLX);
  d->SCROLLY = std::max<int64_t>(0, e.SCROLLY);
  return true;
}

void TEXTBOXHISTORY_CLEARUNDO(TEXTBOXDATA* d) {
  if (d) clearStack(d, undoStack(d));
}
void TEXTBOXHISTORY_CLEARREDO(TEXTBOXDATA* d) {
  if (d) clearStack(d, redoStack(d));
}
void TEXTBOXHISTORY_DROPOLDESTUNDO(TEXTBOXDATA* d) {
  if (d) dropOldest(d, undoStack(d));
}
void TEXTBOXHISTORY_DROPOLDESTREDO(TEXTBOXDATA* d) {
  if (d) dropOldest(d, redoStack(d));
}

bool TEXTBOXHISTORY_MAKEROOM(TEXTBOXDATA* d, int64_t bytes) {
  if (!d || bytes > TEXTBOX_HISTORYBUDGET) return false;
  // Undo entries go first, oldest first, and redo entries only when no undo is left. With a 2 MiB
  // budget (2097152), 2000000 bytes held and 150000 wanted, entries are dropped until at most
  // 1947152 remain.
  while (bytes + d->HISTORYBYTES > TEXTBOX_HISTORYBUDGET) {
    if (d->UNDOCOUNT > 0)
      TEXTBOXHISTORY_DROPOLDESTUNDO(d);
    else if (d->REDOCOUNT > 0)
      TEXTBOXHISTORY_DROPOLDESTREDO(d);
    else
      return false;
  }
  return true;
}

bool TEXTBOXHISTORY_PUSHUNDO(TEXTBOXDATA* d, const TEXTBOXHISTORYENTRY& e) {
  return d && pushCopy(d, undoStack(d), e);
}
bool TEXTBOXHISTORY_PUSHREDO(TEXTBOXDATA* d, const TEXTBOXHISTORYENTRY& e) {
  return d && pushCopy(d, redoStack(d), e);
}

int64_t TEXTBOX_BEGINEDIT(WIDGET_STRUCT_* w, int64_t kind) {
  TEXTBOXDATA* d = editable(w);
  if (!d) return 0;
  if (kind < 0) kind = TEXTBOXEDITGROUP_NONE;
  // Further edits of the running kind rely on the snapshot taken at the group's start, so one undo
  // takes back the whole group. Kind NONE never joins a group.
  if (kind != TEXTBOXEDITGROUP_NONE && kind == d->EDITGROUPKIND) {
    d->EDITGROUPIDLE = 0;
    return 1;
  }
  TEXTBOXHISTORYENTRY snapshot{};
  bool pushed = false;
  if (d->TEXT.LENGTH <= TEXTBOX_HISTORYBUDGET && TEXTBOXHISTORY_CAPTURE(d, snapshot)) {
    // Redo is emptied before the push, so its bytes are free and do not force older undo entries
    // out.
    TEXTBOXHISTORY_CLEARREDO(d);
    pushed = push(d, undoStack(d), snapshot);
  } else {
    TEXTBOXHISTORY_CLEARREDO(d);
  }
  TEXTBOXHISTORY_CLEARENTRY(snapshot);
  if (!pushed) {
    // Without a snapshot of this state, an older entry would undo this edit together with earlier
    // ones, so the undo stack is emptied too.
    TEXTBOXHISTORY_CLEARUNDO(d);
    d->EDITGROUPKIND = TEXTBOXEDITGROUP_NONE;
    d->EDITGROUPIDLE = 0;
    return 0;
  }
  d->EDITGROUPKIND = kind;
  d->EDITGROUPIDLE = 0;
  return 1;
}

void TEXTBOX_ENDEDITGROUP(WIDGET_STRUCT_* w) {
  if (TEXTBOXDATA* d = TEXTBOX_DATA(w)) {
    d->EDITGROUPKIND = TEXTBOXEDITGROUP_NONE;
    d->EDITGROUPIDLE = 0;
  }
}

void TEXTBOX_CLEARHISTORY(WIDGET_STRUCT_* w) {
  if (TEXTBOXDATA* d = TEXTBOX_DATA(w)) {
    TEXTBOXHISTORY_CLEARUNDO(d);
    TEXTBOXHISTORY_CLEARREDO(d);
    d->HISTORYBYTES = 0;
    d->EDITGROUPKIND = TEXTBOXEDITGROUP_NONE;
    d->EDITGROUPIDLE = 0;
  }
}

bool TEXTBOX_CANUNDO(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  // The null test comes first, so the widget is read only once it is known to be a text box.
  return d && w->ENABLED && !d->READONLY && d->UNDOCOUNT > 0;
}
bool TEXTBOX_CANREDO(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d && w->ENABLED && !d->READONLY && d->REDOCOUNT > 0;
}

// Returns 1 only after a state was restored. If "a" was edited to "ab", undo brings back "a" and
// keeps "ab" for redo.
int64_t TEXTBOX_UNDO(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = editable(w);
  return d ? step(d, undoStack(d), redoStack(d)) : 0;
}
int64_t TEXTBOX_REDO(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = editable(w);
  return d ? step(d, redoStack(d), undoStack(d)) : 0;
}
