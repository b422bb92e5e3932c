// The list box: record, items, selection, styles and the geometry its input
// and painting share.
#include "gui/widgets/listbox.h"

#include <string>

#include "gui/core/owncolour.h"
#include "gui/core/themes.h"
#include "gui/core/wide.h"
#include "gui/widgets/scrollbar.h"
#include "platform/input.h"

// Every list box state lives in one LISTBOXDATA record hung from the widget: item texts, item
// data, selected flags and check flags are parallel arrays, valid from 0 to COUNT - 1, with -1
// standing for no item. Calls that take only the widget fetch the record through LISTBOX_DATA and
// answer with a failure or a neutral value when it gives null. Adding, removing and clearing items
// drop the pending press and click, then run LISTBOX_SYNCHRONIZESCROLLBAR, which clamps TOPINDEX
// and copies the range to the private scroll bar. The geometry functions derive rows and columns
// from the widget's current size, so hit testing, item bounds and scrolling agree.
int64_t LISTBOX_KEY_EVENT_DEPTH = 0;

namespace {

constexpr int64_t SB = LISTBOX_SCROLLBARSIZE;

int64_t clampTo(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Also serves as the test for a selection: SELECTED is -1 when nothing is selected, which fails
// here like any other bad index.
bool isItem(const LISTBOXDATA* d, int64_t index) { return index >= 0 && index < d->COUNT; }
// A COLUMNCOUNT of 0 is the ordinary list with a vertical bar; 1 is already the multi-column
// layout, which scrolls sideways by whole columns.
bool multiColumn(const LISTBOXDATA* d) { return d->COLUMNCOUNT >= 1; }
bool isTable(const LISTBOXDATA* d) { return d->TABLECOLUMNCOUNT >= 1; }

// Forgets which item was pressed but leaves PRESSING set, unlike LISTBOX_CANCELPOINTER, which ends
// the press itself.
void cancelPress(LISTBOXDATA* d) {
  if (d->PRESSING) d->PRESSITEM = -1;
}

// PRESSITEM and LASTCLICKITEM are plain indexes, so after an edit they could name a different
// item. Dropping both keeps a press or a first click from being completed on the wrong one.
void interrupt(LISTBOXDATA* d) {
  cancelPress(d);
  LISTBOX_RESETCLICKTRACKING(d);
}

// The texts go first because their records lie inside d. The loops cover the whole arrays, not
// just the used part, so a slot beyond COUNT must never keep a text that another slot also holds.
void releaseRecord(LISTBOXDATA* d) {
  for (GUITEXT& t : d->ITEMS) GUITEXT_RELEASE(t);
  for (GUITEXT& t : d->TABLECOLUMNTITLES) GUITEXT_RELEASE(t);
  GUI_RELEASE(d);
}

// Whether the other items (all but `skip`, -1 for none) and the new text
// stay within the text budget.
bool withinBudget(const LISTBOXDATA* d, int64_t length, int64_t skip) {
  // Testing the length alone first keeps the sum below from overflowing on a huge text.
  if (length > LISTBOX_TEXTBUDGET) return false;
  // A replaced item's old text does not count against the new one: with 100 bytes in total and 30
  // in item `skip`, a 50-byte text is judged as 70 + 50 = 120.
  const int64_t others = d->TEXTLENGTH - (isItem(d, skip) ? d->ITEMS[skip].LENGTH : 0);
  return others + length <= LISTBOX_TEXTBUDGET;
}

}  // namespace

// The DESTROY pointer doubles as the type tag, so a widget whose DESTROY is changed stops being a
// list box for all these calls. A COUNT outside its range is refused too, which lets the callers
// index the arrays by COUNT without checking it again.
LISTBOXDATA* LISTBOX_DATA(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != LISTBOX_DESTROY || !w->DATA) return nullptr;
  auto* d = static_cast<LISTBOXDATA*>(w->DATA);
  return d->COUNT >= 0 && d->COUNT <= LISTBOX_MAXITEMS ? d : nullptr;
}

WIDGET_STRUCT_* LISTBOX_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height) {
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width, height);
  auto* d = static_cast<LISTBOXDATA*>(GUI_ALLOCATE(sizeof(LISTBOXDATA)));
  // The bar is made last and only when both other allocations worked, so the failure path below
  // never has a bar to dispose of.
  WIDGET_STRUCT_* bar = w && d ? SCROLLBAR_CREATEPRIVATE(name, x, y, width, height, SB) : nullptr;
  if (!w || !d || !bar) {
    if (d) GUI_RELEASE(d);
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  // These fields need a start value other than zero, mostly -1 for none; the rest stay as
  // GUI_ALLOCATE delivers them.
  d->SELECTED = -1;
  d->PRESSITEM = -1;
  d->LASTCLICKITEM = -1;
  d->SCROLLBAR = bar;
  d->RIGHTCOLUMN = -1;
  d->ANCHOR = -1;
  d->TEXTINSET = 4;
  d->CONTEXTCLICKX = -1;
  d->CONTEXTCLICKY = -1;
  d->HEADERCLICKCOLUMN = -1;
  d->PRESSHEADERCOLUMN = -1;
  d->CELLCLICKROW = -1;
  d->CELLCLICKCOLUMN = -1;
  d->PRESSCELLCOLUMN = -1;
  w->UPDATE = LISTBOX_UPDATE;
  w->RENDER = LISTBOX_RENDER;
  w->DESTROY = LISTBOX_DESTROY;
  w->VISIBLE = -1;
  w->ENABLED = -1;
  w->FOCUSABLE = -1;
  w->CONSUMESENTER = -1;
  w->DATA = d;
  return w;
}

// Reads DATA directly instead of through LISTBOX_DATA, so a record with a COUNT out of range is
// still released. The bar goes before the record that holds its pointer, and clearing DATA makes a
// second call harmless. The widget itself is not freed here.
void LISTBOX_DESTROY(WIDGET_STRUCT_* w) {
  if (!w || !w->DATA) return;
  auto* d = static_cast<LISTBOXDATA*>(w->DATA);
  SCROLLBAR_DISPOSEPRIVATE(&d->SCROLLBAR);
  releaseRecord(d);
  w->DATA = nullptr;
}

void LISTBOX_CANCELPOINTER(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return;
  d->PRESSING = 0;
  d->DRAGGED = 0;
  d->PRESSITEM = -1;
}

// ---- items ----

bool LISTBOX_ADDITEM(WIDGET_STRUCT_* w, std::string_view text) { return LISTBOX_INSERTITEM(w, text, -1); }

// Inserts before `index`, or at the end for -1. All checks and the text copy come before the first
// change, so a false result leaves the list as it was.
bool LISTBOX_INSERTITEM(WIDGET_STRUCT_* w, std::string_view text, int64_t index) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return false;
  if (index == -1) index = d->COUNT;
  if (d->COUNT >= LISTBOX_MAXITEMS || (d->DROPDOWN && d->COUNT >= LISTBOX_MAXDROPDOWNITEMS)) return false;
  if (index < 0 || index > d->COUNT) return false;
  if (!withinBudget(d, static_cast<int64_t>(text.size()), -1)) return false;
  GUITEXT copy{};
  // The copy is made before the shift; if it fails, no gap has been opened yet.
  if (!GUITEXT_ASSIGN(copy, text)) return false;
  // Runs from the end downwards so that each slot is copied before it is overwritten: with 3 items
  // and index 1, slot 3 takes 2, then slot 2 takes 1. COUNT is below the maximum here, so slot
  // COUNT exists.
  for (int64_t i = d->COUNT; i > index; --i) {
    d->ITEMS[i] = d->ITEMS[i - 1];
    d->ITEMDATA[i] = d->ITEMDATA[i - 1];
    d->SELECTEDFLAGS[i] = d->SELECTEDFLAGS[i - 1];
    d->CHECKEDFLAGS[i] = d->CHECKEDFLAGS[i - 1];
  }
  // The slot takes over the text, which is why `copy` is not released.
  d->ITEMS[index] = copy;
  d->TEXTLENGTH += copy.LENGTH;
  // The slot still holds the values of the item that moved up, so they must be reset.
  d->ITEMDATA[index] = 0;
  d->SELECTEDFLAGS[index] = 0;
  d->CHECKEDFLAGS[index] = 0;
  d->COUNT += 1;
  // Rises even when the same item stays selected, because the indexes may have moved.
  d->SELECTIONCHANGECOUNT += 1;
  // The selection follows its item: with item 2 selected, an insertion at 1 or at 2 makes it 3. A
  // selection of -1 is never reached, since index is at least 0 here.
  if (d->SELECTED >= index) d->SELECTED += 1;
  if (d->ANCHOR >= index) d->ANCHOR += 1;
  interrupt(d);
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
  return true;
}

bool LISTBOX_REMOVEITEM(WIDGET_STRUCT_* w, int64_t index) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || !isItem(d, index)) return false;
  // The length has to be read before the release below.
  d->TEXTLENGTH -= d->ITEMS[index].LENGTH;
  GUITEXT_RELEASE(d->ITEMS[index]);
  for (int64_t i = index; i + 1 < d->COUNT; ++i) {
    d->ITEMS[i] = d->ITEMS[i + 1];
    d->ITEMDATA[i] = d->ITEMDATA[i + 1];
    d->SELECTEDFLAGS[i] = d->SELECTEDFLAGS[i + 1];
    d->CHECKEDFLAGS[i] = d->CHECKEDFLAGS[i + 1];
  }
  const int64_t last = d->COUNT - 1;
  // The last text record has moved down one slot; without blanking this one, releaseRecord would
  // release the same text twice.
  d->ITEMS[last] = GUITEXT{};
  d->ITEMDATA[last] = 0;
  d->SELECTEDFLAGS[last] = 0;
  d->CHECKEDFLAGS[last] = 0;
  d->COUNT -= 1;
  d->SELECTIONCHANGECOUNT += 1;
  // Removing the selected item selects nothing rather than its neighbour; a selection further down
  // moves up with its item.
  if (d->SELECTED == index)
    d->SELECTED = -1;
  else if (d->SELECTED > index)
    d->SELECTED -= 1;
  if (d->ANCHOR == index)
    d->ANCHOR = -1;
  else if (d->ANCHOR > index)
    d->ANCHOR -= 1;
  interrupt(d);
  // Also pulls TOPINDEX back when the list got too short for it: with 4 rows and 10 items cut to
  // 9, a TOPINDEX of 6 becomes 5.
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
  return true;
}

void LISTBOX_CLEAR(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return;
  // Counts once for the whole list, and not at all when it was already empty. The flags below are
  // therefore zeroed directly instead of through LISTBOX_SETSELECTEDFLAG, which would count each
  // one.
  if (d->COUNT > 0) d->SELECTIONCHANGECOUNT += 1;
  for (int64_t i = 0; i < d->COUNT; ++i) {
    GUITEXT_RELEASE(d->ITEMS[i]);
    d->ITEMDATA[i] = 0;
    d->SELECTEDFLAGS[i] = 0;
    d->CHECKEDFLAGS[i] = 0;
  }
  d->COUNT = 0;
  d->TEXTLENGTH = 0;
  d->SELECTED = -1;
  d->TOPINDEX = 0;
  d->ANCHOR = -1;
  interrupt(d);
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
}

// Replaces only the text; the item's data, check mark and selection stay. The scroll range depends
// on COUNT, not on the texts, so no synchronising is needed.
bool LISTBOX_SETITEM(WIDGET_STRUCT_* w, int64_t index, std::string_view text) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || !isItem(d, index) || !withinBudget(d, static_cast<int64_t>(text.size()), index)) return false;
  // Taken before the assignment so that TEXTLENGTH can be moved by the difference alone.
  const int64_t before = d->ITEMS[index].LENGTH;
  if (!GUITEXT_ASSIGN(d->ITEMS[index], text)) return false;
  d->TEXTLENGTH += d->ITEMS[index].LENGTH - before;
  interrupt(d);
  return true;
}

bool LISTBOX_GETITEM(const WIDGET_STRUCT_* w, int64_t index, std::string* text) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  // Cleared before the checks, so a failed call leaves an empty string. An empty item gives the
  // same string but returns true.
  text->clear();
  if (!d || !isItem(d, index)) return false;
  text->assign(GUITEXT_VIEW(d->ITEMS[index]));
  return true;
}

int64_t LISTBOX_GETITEMCOUNT(const WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  return d ? d->COUNT : 0;
}

bool LISTBOX_SETITEMDATA(WIDGET_STRUCT_* w, int64_t index, int64_t value) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || !isItem(d, index)) return false;
  d->ITEMDATA[index] = value;
  return true;
}

bool LISTBOX_GETITEMDATA(const WIDGET_STRUCT_* w, int64_t index, int64_t* value) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  *value = 0;
  if (!d || !isItem(d, index)) return false;
  *value = d->ITEMDATA[index];
  return true;
}

void LISTBOX_SETCHECKED(WIDGET_STRUCT_* w, int64_t index, int64_t flag) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (d && isItem(d, index)) d->CHECKEDFLAGS[index] = flag ? 1 : 0;
}

// The flag is stored as 1 but reported as -1, the truth value used across the widget's interface.
int64_t LISTBOX_ISCHECKED(const WIDGET_STRUCT_* w, int64_t index) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  return d && isItem(d, index) && d->CHECKEDFLAGS[index] ? -1 : 0;
}

// ---- selection and scrolling ----

void LISTBOX_SETSELECTEDFLAG(LISTBOXDATA* d, int64_t index, int64_t flag) {
  if (!isItem(d, index)) return;
  // Reduced to 0 or 1 first, so that two different nonzero flags do not count as a change.
  const uint8_t v = flag ? 1 : 0;
  if (d->SELECTEDFLAGS[index] != v) d->SELECTIONCHANGECOUNT += 1;
  d->SELECTEDFLAGS[index] = v;
}

// Goes through the setter, so the change counter rises by one for each flag that was set: clearing
// three selected items adds 3.
void LISTBOX_CLEARSELECTEDFLAGS(LISTBOXDATA* d) {
  for (int64_t i = 0; i < d->COUNT; ++i) LISTBOX_SETSELECTEDFLAG(d, i, 0);
}

void LISTBOX_RESETCLICKTRACKING(LISTBOXDATA* d) {
  d->CLICKTRACKING = 0;
  d->LASTCLICKITEM = -1;
  d->LASTCLICKTIME = 0;
}

// In single mode SELECTED is the selection. In the other modes the flags are, and setting an index
// here moves SELECTED without touching them; only -1 clears the flags as well.
bool LISTBOX_SETSELECTEDINDEX(WIDGET_STRUCT_* w, int64_t index) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return false;
  if (index == -1) {
    // In the other modes the counting is left to the flag clearing below.
    if (d->SELECTIONMODE == LISTBOXSELECTSINGLE && d->SELECTED != -1) d->SELECTIONCHANGECOUNT += 1;
    d->SELECTED = -1;
    LISTBOX_CLEARSELECTEDFLAGS(d);
    d->ANCHOR = -1;
    return true;
  }
  if (!isItem(d, index)) return false;
  if (d->SELECTIONMODE == LISTBOXSELECTSINGLE && index != d->SELECTED) d->SELECTIONCHANGECOUNT += 1;
  d->SELECTED = index;
  // Scrolling comes first, so that the synchronising after it hands the new position to the bar.
  LISTBOX_ENSUREVISIBLE(w, d, index);
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
  return true;
}

int64_t LISTBOX_GETSELECTEDINDEX(const WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  return d ? d->SELECTED : -1;
}

std::string LISTBOX_GETSELECTEDITEM(const WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || !isItem(d, d->SELECTED)) return {};
  return std::string(GUITEXT_VIEW(d->ITEMS[d->SELECTED]));
}

bool LISTBOX_SETSELECTIONMODE(WIDGET_STRUCT_* w, int64_t mode) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || mode < LISTBOXSELECTSINGLE || mode > LISTBOXSELECTEXTENDED) return false;
  if (mode == d->SELECTIONMODE) return true;
  // Leaving single mode turns the one selected index into a flag. A change between the two flag
  // modes takes neither branch and keeps the flags.
  if (d->SELECTIONMODE == LISTBOXSELECTSINGLE) {
    LISTBOX_CLEARSELECTEDFLAGS(d);
    if (isItem(d, d->SELECTED)) LISTBOX_SETSELECTEDFLAG(d, d->SELECTED, 1);
  } else if (mode == 0) {
    // Back in single mode one item survives: SELECTED if it is flagged, otherwise the first
    // flagged one. With flags on 2 and 5 and SELECTED at 7, item 2 is kept; with no flags the
    // result is -1.
    int64_t keep = -1;
    if (isItem(d, d->SELECTED) && d->SELECTEDFLAGS[d->SELECTED]) {
      keep = d->SELECTED;
    } else {
      for (int64_t i = 0; i < d->COUNT && keep < 0; ++i)
        if (d->SELECTEDFLAGS[i]) keep = i;
    }
    d->SELECTED = keep;
    LISTBOX_CLEARSELECTEDFLAGS(d);
  }
  d->SELECTIONMODE = mode;
  d->SELECTIONCHANGECOUNT += 1;
  d->ANCHOR = d->SELECTED;
  // A space bar that is down at this moment is recorded in PREVKEYS as already held.
  if (INPUT_KEYPRESSED(SCANCODE_SPACE)) d->PREVKEYS |= LISTBOXKEY_SPACE;
  interrupt(d);
  return true;
}

int64_t LISTBOX_GETSELECTIONMODE(const WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  return d ? d->SELECTIONMODE : -1;
}

bool LISTBOX_SETITEMSELECTED(WIDGET_STRUCT_* w, int64_t index, int64_t flag) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || !isItem(d, index)) return false;
  if (d->SELECTIONMODE != LISTBOXSELECTSINGLE) {
    LISTBOX_SETSELECTEDFLAG(d, index, flag);
    return true;
  }
  if (flag) return LISTBOX_SETSELECTEDINDEX(w, index);
  // In single mode, clearing the selected item clears the selection; clearing any other item
  // succeeds and changes nothing.
  if (index == d->SELECTED) return LISTBOX_SETSELECTEDINDEX(w, -1);
  return true;
}

bool LISTBOX_GETITEMSELECTED(const WIDGET_STRUCT_* w, int64_t index, int64_t* flag) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  *flag = 0;
  if (!d || !isItem(d, index)) return false;
  // Single mode reads SELECTED and ignores the flags.
  const bool on = d->SELECTIONMODE != LISTBOXSELECTSINGLE ? d->SELECTEDFLAGS[index] != 0 : index == d->SELECTED;
  *flag = on ? -1 : 0;
  return true;
}

int64_t LISTBOX_GETSELECTEDCOUNT(const WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return 0;
  if (d->SELECTIONMODE == LISTBOXSELECTSINGLE) return isItem(d, d->SELECTED) ? 1 : 0;
  int64_t n = 0;
  for (int64_t i = 0; i < d->COUNT; ++i) n += d->SELECTEDFLAGS[i] ? 1 : 0;
  return n;
}

bool LISTBOX_SETTOPINDEX(WIDGET_STRUCT_* w, int64_t index) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || !isItem(d, index)) return false;
  const int64_t before = d->TOPINDEX;
  d->TOPINDEX = index;
  // May change the index just set: with 10 items and 4 rows, 9 becomes 6, and in a multi-column
  // list it is rounded down to the start of its column. The comparison with `before` must follow
  // this, so that a request that ends where it began does not interrupt a click.
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
  if (d->TOPINDEX != before) interrupt(d);
  return true;
}

// Synchronises before answering, since a resize may have made the stored TOPINDEX too large; hence
// the widget is not const.
int64_t LISTBOX_GETTOPINDEX(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return -1;
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
  return d->TOPINDEX;
}

bool LISTBOX_GETITEMBOUNDS(WIDGET_STRUCT_* w, int64_t index, int64_t* x, int64_t* y, int64_t* width,
                           int64_t* height) {
  *x = *y = *width = *height = 0;
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || d->DROPDOWN || !isItem(d, index) || w->WIDTH < 1 || w->HEIGHT < 1) return false;
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
  const int64_t r = index - d->TOPINDEX;
  // Items scrolled off above have no bounds.
  if (r < 0) return false;
  const int64_t rows = LISTBOX_ROWSPERCOLUMN(w, d), rowheight = LISTBOX_ROWHEIGHT(d);
  const int64_t area = LISTBOX_ROWAREAHEIGHT(w, d);
  int64_t col = 0, row = r, wide = w->WIDTH - SB;
  const int64_t colwidth = LISTBOX_COLUMNWIDTH(w, d);
  if (multiColumn(d)) {
    const int64_t visible = LISTBOX_VISIBLECOLUMNCOUNT(w, d);
    col = r / rows;
    if (col >= visible) return false;
    row = r % rows;
    // The last visible column takes the pixels the division left over: a width of 100 in 3 columns
    // gives 33, 33 and 34.
    wide = col == visible - 1 ? w->WIDTH - col * colwidth : colwidth;
  }
  const GUIWIDE offset = static_cast<GUIWIDE>(row) * rowheight;
  // In a single-column list the row was not limited before, so this test rejects items below the
  // area. A row that is partly visible is reported with its cut height: in an area of 50 with
  // 16-pixel rows, row 3 starts at 48 and is 2 high.
  if (offset >= area || wide < 1) return false;
  *x = GUI_NARROW(static_cast<GUIWIDE>(w->ABSX) + static_cast<GUIWIDE>(col) * colwidth);
  *y = GUI_NARROW(static_cast<GUIWIDE>(w->ABSY) + LISTBOX_HEADERHEIGHT(d) + offset);
  *width = wide;
  *height = static_cast<int64_t>(offset + rowheight > area ? area - offset : rowheight);
  return true;
}

// ---- counters ----

int64_t LISTBOX_GETSELECTIONCHANGECOUNT(const WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  return d ? d->SELECTIONCHANGECOUNT : 0;
}
int64_t LISTBOX_GETACTIVATIONCOUNT(const WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  return d ? d->ACTIVATIONCOUNT : 0;
}
int64_t LISTBOX_GETKEYBOARDACTIVATIONCOUNT(const WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  return d ? d->KEYBOARDACTIVATIONCOUNT : 0;
}
int64_t LISTBOX_GETDOUBLEACTIVATIONCOUNT(const WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  return d ? d->DOUBLEACTIVATIONCOUNT : 0;
}
int64_t LISTBOX_GETCONTEXTCLICKCOUNT(const WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  return d ? d->CONTEXTCLICKCOUNT : 0;
}

bool LISTBOX_GETLASTCONTEXTCLICK(const WIDGET_STRUCT_* w, int64_t* x, int64_t* y) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  *x = -1;
  *y = -1;
  if (!d || d->CONTEXTCLICKCOUNT == 0) return false;
  *x = d->CONTEXTCLICKX;
  *y = d->CONTEXTCLICKY;
  return true;
}

bool LISTBOX_GETTABLEHEADERCLICK(const WIDGET_STRUCT_* w, int64_t* count, int64_t* column) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  *count = 0;
  *column = -1;
  // The column is checked against the present number of columns, and a failed call leaves count 0
  // and column -1.
  if (!d || d->HEADERCLICKCOUNT == 0 || d->HEADERCLICKCOLUMN < 0 || d->HEADERCLICKCOLUMN >= d->TABLECOLUMNCOUNT)
    return false;
  *count = d->HEADERCLICKCOUNT;
  *column = d->HEADERCLICKCOLUMN;
  return true;
}

bool LISTBOX_GETTABLECELLCLICK(const WIDGET_STRUCT_* w, int64_t* count, int64_t* row, int64_t* column) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  *count = 0;
  *row = -1;
  *column = -1;
  // The row is checked against the present COUNT, so a click on a row that has since dropped off
  // the end is no longer reported.
  if (!d || !isTable(d) || d->CELLCLICKCOUNT == 0 || !isItem(d, d->CELLCLICKROW) || d->CELLCLICKCOLUMN < 0 ||
      d->CELLCLICKCOLUMN >= d->TABLECOLUMNCOUNT)
    return false;
  *count = d->CELLCLICKCOUNT;
  *row = d->CELLCLICKROW;
  *column = d->CELLCLICKCOLUMN;
  return true;
}

bool LISTBOX_ACTIVATESELECTED(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || !isItem(d, d->SELECTED)) return false;
  // ACTIVATIONCOUNT is the total over the kinds; the second counter tells which kind it was.
  d->ACTIVATIONCOUNT += 1;
  d->KEYBOARDACTIVATIONCOUNT += 1;
  return true;
}

bool LISTBOX_DOUBLEACTIVATESELECTED(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || !isItem(d, d->SELECTED)) return false;
  d->ACTIVATIONCOUNT += 1;
  d->DOUBLEACTIVATIONCOUNT += 1;
  // Forgets the first click, so the next one starts a new pair instead of completing another
  // double click.
  LISTBOX_RESETCLICKTRACKING(d);
  return true;
}

// ---- styles and appearance ----

void LISTBOX_SETROWHEIGHT(WIDGET_STRUCT_* w, int64_t height) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  // Values outside 16 to 96 are ignored, so a height once set cannot be returned to the style's
  // default with 0.
  if (!d || d->DROPDOWN || height < 16 || height > 96) return;
  d->ROWHEIGHT = height;
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
}

void LISTBOX_SETTEXTINSET(WIDGET_STRUCT_* w, int64_t inset) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (d && inset >= 0 && inset <= 128) d->TEXTINSET = inset;
}

bool LISTBOX_SETRIGHTCOLUMN(WIDGET_STRUCT_* w, int64_t x) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  // The column must start left of the strip kept for the scroll bar.
  if (!d || x < 0 || static_cast<GUIWIDE>(x) >= static_cast<GUIWIDE>(w->WIDTH) - SB) return false;
  d->RIGHTCOLUMN = x;
  return true;
}

void LISTBOX_SETNAVIGATIONSTYLE(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  // The special layouts exclude one another, and the first one set wins: a later request for
  // another is silently ignored.
  if (!d || multiColumn(d) || isTable(d) || d->DROPDOWN || d->CHECKLIST) return;
  d->NAVIGATIONSTYLE = -1;
  // The default row height differs in this style, so the number of visible rows may have changed.
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
}

void LISTBOX_SETCHECKLISTSTYLE(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || multiColumn(d) || isTable(d) || d->NAVIGATIONSTYLE || d->DROPDOWN) return;
  d->CHECKLIST = -1;
}

void LISTBOX_SETDROPDOWNSTYLE(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || d->COUNT > LISTBOX_MAXDROPDOWNITEMS || multiColumn(d) || isTable(d) || d->NAVIGATIONSTYLE || d->CHECKLIST)
    return;
  d->DROPDOWN = -1;
  w->HEIGHT = 24;
}

void LISTBOX_SETCOLUMN(WIDGET_STRUCT_* w, int64_t column, std::string_view title, int64_t width) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  // Columns are defined in order without gaps: with 2 columns, 0 and 1 can be redefined and 2
  // appended, but 3 is refused.
  if (!d || column < 0 || column >= LISTBOX_MAXTABLECOLUMNS || column > d->TABLECOLUMNCOUNT || width < 16 ||
      width > 4096 || multiColumn(d) || d->NAVIGATIONSTYLE || d->DROPDOWN || d->CHECKLIST)
    return;
  // The title is assigned first because it is the step that can fail; width and count are then
  // still unchanged.
  if (!GUITEXT_ASSIGN(d->TABLECOLUMNTITLES[column], GUI_TRANSFORMTEXT(title))) return;
  d->TABLECOLUMNWIDTHS[column] = width;
  if (d->TABLECOLUMNCOUNT < column + 1) d->TABLECOLUMNCOUNT = column + 1;
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
}

bool LISTBOX_SETCOLUMNCOUNT(WIDGET_STRUCT_* w, int64_t count) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || count < 0 || count > 32767) return false;
  // Only turning columns on conflicts with the other styles; a count of 0 is accepted with any of
  // them.
  if (count >= 1 && (isTable(d) || d->NAVIGATIONSTYLE || d->DROPDOWN || d->CHECKLIST)) return false;
  if (count == d->COLUMNCOUNT) return true;
  d->COLUMNCOUNT = count;
  cancelPress(d);
  // The bar may be about to swap between vertical and horizontal, so a drag begun on the old
  // layout is ended.
  SCROLLBAR_CANCELPOINTER(d->SCROLLBAR);
  LISTBOX_RESETCLICKTRACKING(d);
  // As in LISTBOX_SETSELECTIONMODE, arrow keys already down are recorded as held before the layout
  // changes.
  if (INPUT_KEYPRESSED(SCANCODE_LEFT)) d->PREVKEYS |= LISTBOXKEY_LEFT;
  if (INPUT_KEYPRESSED(SCANCODE_RIGHT)) d->PREVKEYS |= LISTBOXKEY_RIGHT;
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
  LISTBOX_LAYOUTSCROLLBAR(w, d);
  return true;
}

int64_t LISTBOX_GETCOLUMNCOUNT(const WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  return d ? d->COLUMNCOUNT : -1;
}

void LISTBOX_SETCOLORS(WIDGET_STRUCT_* w, uint32_t background, uint32_t border, uint32_t text, uint32_t selection,
                       uint32_t selectedtext) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return;
  d->BACKGROUNDCOLOR = background;
  d->BORDERCOLOR = border;
  d->TEXTCOLOR = text;
  d->SELECTIONCOLOR = selection;
  d->SELECTEDTEXTCOLOR = selectedtext;
  // Whether a colour was set is kept apart from its value, so every value, 0 included, can be a
  // chosen colour.
  d->BACKGROUNDCOLORSET = d->BORDERCOLORSET = d->TEXTCOLORSET = d->SELECTIONCOLORSET = d->SELECTEDTEXTCOLORSET = -1;
}

bool LISTBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(LISTBOX_DATA(w), &LISTBOXDATA::BACKGROUNDCOLORSET, &LISTBOXDATA::BACKGROUNDCOLOR, colour);
}

bool LISTBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(LISTBOX_DATA(w), &LISTBOXDATA::TEXTCOLORSET, &LISTBOXDATA::TEXTCOLOR, colour);
}

bool LISTBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w) {
  return ownColourClear(LISTBOX_DATA(w), &LISTBOXDATA::BACKGROUNDCOLORSET);
}

bool LISTBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w) { return ownColourClear(LISTBOX_DATA(w), &LISTBOXDATA::TEXTCOLORSET); }

bool LISTBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(LISTBOX_DATA(w), &LISTBOXDATA::BACKGROUNDCOLORSET, &LISTBOXDATA::BACKGROUNDCOLOR, colour);
}

bool LISTBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(LISTBOX_DATA(w), &LISTBOXDATA::TEXTCOLORSET, &LISTBOXDATA::TEXTCOLOR, colour);
}

void LISTBOX_SETSCROLLBARCOLORS(WIDGET_STRUCT_* w, uint32_t track, uint32_t thumb, uint32_t border) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (d) SCROLLBAR_SETCOLORS(d->SCROLLBAR, track, thumb, border);
}

bool LISTBOX_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return false;
  d->KEYDOWNHANDLER = handler;
  return true;
}

bool LISTBOX_SETKEYUPHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return false;
  d->KEYUPHANDLER = handler;
  return true;
}

// ---- geometry ----

int64_t LISTBOX_ROWHEIGHT(const LISTBOXDATA* d) {
  if (d->ROWHEIGHT > 0) return d->ROWHEIGHT;
  return d->NAVIGATIONSTYLE ? 18 : 16;
}

// LISTBOX_HEADERCOLUMNATPOINT uses the same 20 as a literal; the two must change together.
int64_t LISTBOX_HEADERHEIGHT(const LISTBOXDATA* d) { return isTable(d) ? 20 : 0; }

int64_t LISTBOX_ROWAREAHEIGHT(const WIDGET_STRUCT_* w, const LISTBOXDATA* d) {
  GUIWIDE h = static_cast<GUIWIDE>(w->HEIGHT) - LISTBOX_HEADERHEIGHT(d);
  // The horizontal bar lies below the rows and takes its height from them; the vertical one takes
  // width instead.
  if (multiColumn(d)) h = h <= SB ? 0 : h - SB;
  return h < 0 ? 0 : GUI_NARROW(h);
}

int64_t LISTBOX_ROWSPERCOLUMN(const WIDGET_STRUCT_* w, const LISTBOXDATA* d) {
  // Counts whole rows only, 3 for an area of 50 and rows of 16. The lower limit of 1 matters
  // because other functions divide by this result.
  return clampTo(LISTBOX_ROWAREAHEIGHT(w, d) / LISTBOX_ROWHEIGHT(d), 1, LISTBOX_MAXITEMS);
}

int64_t LISTBOX_VISIBLECOLUMNCOUNT(const WIDGET_STRUCT_* w, const LISTBOXDATA* d) {
  if (!multiColumn(d)) return 1;
  int64_t n = d->COLUMNCOUNT;
  // No more columns than pixels, so that each is at least one pixel wide.
  if (n > w->WIDTH) n = w->WIDTH;
  return n < 1 ? 1 : n;
}

int64_t LISTBOX_COLUMNWIDTH(const WIDGET_STRUCT_* w, const LISTBOXDATA* d) {
  const int64_t c = w->WIDTH / LISTBOX_VISIBLECOLUMNCOUNT(w, d);
  return c < 1 ? 1 : c;
}

// Moves TOPINDEX by the least that shows the item. It does not update the bar, so the caller has
// to synchronise afterwards.
void LISTBOX_ENSUREVISIBLE(const WIDGET_STRUCT_* w, LISTBOXDATA* d, int64_t index) {
  if (!isItem(d, index)) return;
  const int64_t rows = LISTBOX_ROWSPERCOLUMN(w, d);
  if (!multiColumn(d)) {
    // With 4 rows and TOPINDEX 0, item 6 gives TOPINDEX 3, which puts it on the last whole row.
    if (index < d->TOPINDEX)
      d->TOPINDEX = index;
    else if (index >= d->TOPINDEX + rows)
      d->TOPINDEX = index - rows + 1;
    return;
  }
  // The same in columns: with 4 rows, 2 visible columns and TOPINDEX 0, item 9 is in column 2, so
  // TOPINDEX becomes (2 - 2 + 1) * 4 = 4.
  const int64_t c = index / rows, t = d->TOPINDEX / rows, v = LISTBOX_VISIBLECOLUMNCOUNT(w, d);
  if (c < t)
    d->TOPINDEX = c * rows;
  else if (c >= t + v)
    d->TOPINDEX = (c - v + 1) * rows;
}

int64_t LISTBOX_INDEXATPOINT(const WIDGET_STRUCT_* w, const LISTBOXDATA* d, int64_t x, int64_t y) {
  // Only the vertical bar takes width from the items; the horizontal one is already left out of
  // the row area's height.
  const GUIWIDE usable = static_cast<GUIWIDE>(w->WIDTH) - (multiColumn(d) ? 0 : SB);
  const GUIWIDE rx = static_cast<GUIWIDE>(x) - w->ABSX;
  const GUIWIDE ry = static_cast<GUIWIDE>(y) - w->ABSY - LISTBOX_HEADERHEIGHT(d);
  if (rx < 0 || rx >= usable || ry < 0 || ry >= LISTBOX_ROWAREAHEIGHT(w, d)) return -1;
  const int64_t rows = LISTBOX_ROWSPERCOLUMN(w, d);
  int64_t row = static_cast<int64_t>(ry / LISTBOX_ROWHEIGHT(d));
  if (multiColumn(d)) {
    // The strip below the last whole row belongs to no item here, while in a single-column list a
    // partly visible row can still be hit.
    if (row >= rows) return -1;
    int64_t col = static_cast<int64_t>(rx / LISTBOX_COLUMNWIDTH(w, d));
    const int64_t visible = LISTBOX_VISIBLECOLUMNCOUNT(w, d);
    // The leftover pixels belong to the last column: at width 100 with 3 columns, x 99 gives 99 /
    // 33 = 3, which is taken back to 2.
    if (col > visible - 1) col = visible - 1;
    row += col * rows;
  }
  const int64_t item = row + d->TOPINDEX;
  return isItem(d, item) ? item : -1;
}

namespace {

// Adds up the column widths from `start` until one contains x. With widths 50 and 60, an x 70
// pixels past the start falls in column 1; one past the last column gives -1, as does anything
// outside the widget.
int64_t columnWalk(const WIDGET_STRUCT_* w, const LISTBOXDATA* d, GUIWIDE start, int64_t x) {
  const GUIWIDE right = static_cast<GUIWIDE>(w->ABSX) + w->WIDTH;
  if (x < start || x >= right) return -1;
  GUIWIDE left = start;
  for (int64_t c = 0; c < d->TABLECOLUMNCOUNT && c < LISTBOX_MAXTABLECOLUMNS; ++c) {
    const GUIWIDE end = left + d->TABLECOLUMNWIDTHS[c];
    if (x >= left && x < end) return c;
    // This column already reaches the widget's right edge, so the ones after it cannot be seen.
    if (end >= right) break;
    left = end;
  }
  return -1;
}

}  // namespace

int64_t LISTBOX_HEADERCOLUMNATPOINT(const WIDGET_STRUCT_* w, const LISTBOXDATA* d, int64_t x, int64_t y) {
  if (!isTable(d) || y < w->ABSY || static_cast<GUIWIDE>(y) >= static_cast<GUIWIDE>(w->ABSY) + 20) return -1;
  return columnWalk(w, d, w->ABSX, x);
}

int64_t LISTBOX_TABLECOLUMNATX(const WIDGET_STRUCT_* w, const LISTBOXDATA* d, int64_t x) {
  if (!isTable(d)) return -1;
  // Cells begin one pixel further right than the header titles do. Only x is looked at; the row
  // has to be found separately.
  return columnWalk(w, d, static_cast<GUIWIDE>(w->ABSX) + 1, x);
}

// Only places the bar; its range and direction come from LISTBOX_SYNCHRONIZESCROLLBAR. Positions
// are absolute, so they go stale when the list moves or is resized.
void LISTBOX_LAYOUTSCROLLBAR(WIDGET_STRUCT_* w, LISTBOXDATA* d) {
  WIDGET_STRUCT_* bar = d->SCROLLBAR;
  if (!bar) return;
  if (!multiColumn(d)) {
    const int64_t header = LISTBOX_HEADERHEIGHT(d);
    bar->ABSX = GUI_NARROW(static_cast<GUIWIDE>(w->ABSX) + w->WIDTH - SB);
    bar->ABSY = GUI_NARROW(static_cast<GUIWIDE>(w->ABSY) + header);
    bar->WIDTH = SB;
    bar->HEIGHT = GUI_NARROW(static_cast<GUIWIDE>(w->HEIGHT) - header);
  } else {
    bar->ABSX = w->ABSX;
    bar->ABSY = GUI_NARROW(static_cast<GUIWIDE>(w->ABSY) + LISTBOX_ROWAREAHEIGHT(w, d));
    bar->WIDTH = w->WIDTH;
    bar->HEIGHT = w->HEIGHT < SB ? w->HEIGHT : SB;
  }
}

// Has to run after any change to the item count, TOPINDEX, the size or the layout. It is safe to
// repeat: a TOPINDEX already in range and on a column start is left as it is.
void LISTBOX_SYNCHRONIZESCROLLBAR(WIDGET_STRUCT_* w, LISTBOXDATA* d) {
  const int64_t rows = LISTBOX_ROWSPERCOLUMN(w, d);
  int64_t maximum, page, position;
  if (!multiColumn(d)) {
    maximum = d->COUNT - rows;
    page = rows;
    position = d->TOPINDEX;
  } else {
    const int64_t visible = LISTBOX_VISIBLECOLUMNCOUNT(w, d);
    // Rounds up to count a part-filled last column: 10 items in 4 rows make 3 columns, and with 2
    // visible the maximum is 1.
    maximum = (d->COUNT + rows - 1) / rows - visible;
    page = visible;
    position = d->TOPINDEX / rows;
  }
  // Negative when everything fits; the position is then forced to 0 as well.
  if (maximum < 0) maximum = 0;
  if (position < 0) position = 0;
  if (position > maximum) position = maximum;
  // Keeps TOPINDEX at the head of a column, which the hit test and the item bounds rely on: with 4
  // rows, 6 becomes 4.
  d->TOPINDEX = multiColumn(d) ? position * rows : position;
  if (WIDGET_STRUCT_* bar = d->SCROLLBAR; bar && bar->DATA) {
    auto* s = static_cast<SCROLLBARDATA*>(bar->DATA);
    s->MAXIMUM = maximum;
    s->PAGE = page;
    s->VALUE = position;
    s->VERTICAL = multiColumn(d) ? 0 : -1;
  }
}
