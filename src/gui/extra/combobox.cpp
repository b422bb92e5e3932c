// The combo box's record: creation, items, selection, text, the open state
// and style, and the steps that keep the record consistent for its input.
#include "gui/extra/combobox.h"

#include "gui/core/owncolour.h"
#include "gui/core/update.h"
#include "platform/input.h"

// Keeps the record behind each combo box and the rules its fields obey. The public procedures find
// the record through dataOf, refuse bad input before they change anything, and then bring
// selection, highlight, scroll and edit text back in step. Program calls end there; the user's
// choices and edits come in through COMBOBOX_NOTIFYSELECTION and COMBOBOX_NOTIFYEDITTEXT, which
// also count and call ONCHANGE last. PENDINGINDEX is the highlighted row, SELECTEDINDEX the chosen
// one, and COMBOBOX_SETOPENSTATE sets the first from the second on opening and closing.
int64_t COMBOBOX_KEY_EVENT_DEPTH = 0;

namespace {

COMBOBOXDATA* dataOf(const WIDGET_STRUCT_* w) {
  if (!w || !w->DATA) return nullptr;
  auto* d = static_cast<COMBOBOXDATA*>(w->DATA);
  // A count outside 0..256 is treated as no record at all, so the loops and index checks that
  // follow can rely on it.
  return d->ITEMCOUNT >= 0 && d->ITEMCOUNT <= COMBOBOX_MAXITEMS ? d : nullptr;
}

bool isItem(const COMBOBOXDATA* d, int64_t index) { return index >= 0 && index < d->ITEMCOUNT; }
bool editableStyle(const COMBOBOXDATA* d) { return d->EDITABLE != 0; }

// Whether the other items (all but `skip`, -1 for none) and a text of the
// given length stay within the budget.
bool withinBudget(const COMBOBOXDATA* d, int64_t length, int64_t skip) {
  // Testing the length alone first keeps the sum below small. Replacing a 10-byte item when the
  // texts total 4194304 leaves others at 4194294, and a new text of 10 bytes just fits.
  if (length > COMBOBOX_TEXTBUDGET) return false;
  const int64_t others = d->TEXTLENGTH - (isItem(d, skip) ? d->ITEMS[skip].LENGTH : 0);
  return others + length <= COMBOBOX_TEXTBUDGET;
}

bool hasLowByte(std::string_view text) {
  // Read as unsigned, so bytes of 128 and above, as in UTF-8 text, do not count as low; a tab or a
  // line break does.
  for (unsigned char c : text)
    if (c < 32) return true;
  return false;
}

// The edit text and its caret at the end; false (nothing changed) when the
// copy cannot be allocated.
bool setEditText(COMBOBOXDATA* d, std::string_view text) {
  if (!GUITEXT_ASSIGN(d->EDITTEXT, text)) return false;
  d->CARET = d->EDITTEXT.LENGTH;
  return true;
}

// A press that began before now is remembered without a target, so that its
// release chooses nothing.
void forgetPress(COMBOBOXDATA* d) {
  // With the button still held, POINTERDOWN stays set, so the next update does not take the old
  // press for a new one.
  d->POINTERDOWN = (INPUT_UNMASKEDMOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) ? -1 : 0;
  d->PRESSTARGET = COMBOBOXTARGET_NONE;
}

void releaseRecord(COMBOBOXDATA* d) {
  // Walks all 256 slots and not just the first ITEMCOUNT, so a slot past the count must never
  // share its text with a live item. The record itself goes last.
  for (GUITEXT& t : d->ITEMS) GUITEXT_RELEASE(t);
  GUITEXT_RELEASE(d->EDITTEXT);
  GUITEXT_RELEASE(d->TYPEAHEADTEXT);
  GUI_RELEASE(d);
}

// Makes the box editable or not without touching the open state.
bool applyEditable(COMBOBOXDATA* d, bool editable) {
  // The edit text starts as the selected item's text, or empty with no selection. This copy is the
  // one step that can fail, so it comes before the style fields change.
  if (editable && !setEditText(d, isItem(d, d->SELECTEDINDEX) ? GUITEXT_VIEW(d->ITEMS[d->SELECTEDINDEX]) : ""))
    return false;
  // Style 1 is left here in either case; COMBOBOX_SETSTYLE sets the flag again afterwards when it
  // wants that style.
  d->SIMPLESTYLE = 0;
  d->EDITABLE = editable ? -1 : 0;
  COMBOBOX_RESETTYPEAHEAD(d);
  return true;
}

}  // namespace

// Refuses a bad row count before allocating, and raises a width or height below the minimum to it:
// a width of 10 becomes 40.
WIDGET_STRUCT_* COMBOBOX_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                int64_t rows, WIDGETPROC onchange) {
  if (rows < 1 || rows > COMBOBOX_MAXROWS) return nullptr;
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width < COMBOBOX_MINWIDTH ? COMBOBOX_MINWIDTH : width,
                                            height < COMBOBOX_MINHEIGHT ? COMBOBOX_MINHEIGHT : height);
  auto* d = w ? static_cast<COMBOBOXDATA*>(GUI_ALLOCATE(sizeof(COMBOBOXDATA))) : nullptr;
  if (!d) {
    if (w) {
      GUI_FREEUNREGISTEREDWIDGET(w);
    }
    return nullptr;
  }
  // Indexes start at -1 because 0 would name the first item. The fields not set here, ITEMCOUNT
  // and EDITABLE among them, have to come zeroed from GUI_ALLOCATE; with both style flags 0 a new
  // box has style 2.
  d->SELECTEDINDEX = -1;
  d->PENDINGINDEX = -1;
  d->DROPDOWNROWS = rows;
  d->PRESSTARGET = COMBOBOXTARGET_NONE;
  d->ONCHANGE = onchange;
  w->VISIBLE = -1;
  w->ENABLED = -1;
  w->FOCUSABLE = -1;
  w->CONSUMESENTER = -1;
  w->RENDER = COMBOBOX_RENDER;
  w->UPDATE = COMBOBOX_UPDATE;
  w->ACTIVATE = COMBOBOX_ACTIVATE;
  w->DESTROY = COMBOBOX_DESTROY;
  w->CANCELINPUT = COMBOBOX_CANCELINPUT;
  w->DATA = d;
  return w;
}

// Goes to DATA directly and not through dataOf, so the record is released whatever its count
// holds. Clearing DATA makes a second call do nothing and lets the input code notice that the
// record is gone.
void COMBOBOX_DESTROY(WIDGET_STRUCT_* w) {
  if (!w || !w->DATA) return;
  releaseRecord(static_cast<COMBOBOXDATA*>(w->DATA));
  w->DATA = nullptr;
}

// Closes the list, which also drops the type-ahead and puts the highlight back on the selection,
// then forgets a press under way. Adding, removing and clearing items end with it because rows may
// have moved under the pointer.
void COMBOBOX_CANCELINPUT(WIDGET_STRUCT_* w) {
  COMBOBOXDATA* d = dataOf(w);
  if (!d) return;
  COMBOBOX_SETOPENSTATE(w, d, false);
  forgetPress(d);
}

// ---- items ----

bool COMBOBOX_ADDITEM(WIDGET_STRUCT_* w, std::string_view text) { return COMBOBOX_INSERTITEM(w, text, -1); }

// Inserts before the item at index, with -1 or ITEMCOUNT appending. Everything that can fail, the
// copy included, happens before the first slot moves, so a refusal leaves the list whole.
bool COMBOBOX_INSERTITEM(WIDGET_STRUCT_* w, std::string_view text, int64_t index) {
  COMBOBOXDATA* d = dataOf(w);
  if (!d || d->ITEMCOUNT >= COMBOBOX_MAXITEMS) return false;
  if (index == -1) index = d->ITEMCOUNT;
  if (index < 0 || index > d->ITEMCOUNT) return false;
  if (!withinBudget(d, static_cast<int64_t>(text.size()), -1)) return false;
  GUITEXT copy{};
  if (!GUITEXT_ASSIGN(copy, text)) return false;
  // Runs from the end down so that no slot is overwritten before it has been moved: with 3 items
  // and index 1, slot 2 goes to 3, then slot 1 to 2. The structs are copied as they are, so
  // ownership of the text moves along.
  for (int64_t i = d->ITEMCOUNT; i > index; --i) {
    d->ITEMS[i] = d->ITEMS[i - 1];
    d->ITEMDATA[i] = d->ITEMDATA[i - 1];
  }
  d->ITEMS[index] = copy;
  d->ITEMDATA[index] = 0;
  d->ITEMCOUNT += 1;
  d->TEXTLENGTH += copy.LENGTH;
  // Keeps the selection on the same item: with item 2 selected, an insert at 0, 1 or 2 makes it 3.
  // This must precede COMBOBOX_CANCELINPUT, which copies SELECTEDINDEX into PENDINGINDEX.
  if (d->SELECTEDINDEX >= 0 && index <= d->SELECTEDINDEX) d->SELECTEDINDEX += 1;
  COMBOBOX_CANCELINPUT(w);
  COMBOBOX_CLAMPSCROLL(w, d);
  return true;
}

// Releases the item and closes the gap. A removed selection becomes none, but the edit text stays
// and ONCHANGE is not called.
bool COMBOBOX_REMOVEITEM(WIDGET_STRUCT_* w, int64_t index) {
  COMBOBOXDATA* d = dataOf(w);
  if (!d || !isItem(d, index)) return false;
  // The length has to be read before the text is released.
  d->TEXTLENGTH -= d->ITEMS[index].LENGTH;
  GUITEXT_RELEASE(d->ITEMS[index]);
  for (int64_t i = index; i + 1 < d->ITEMCOUNT; ++i) {
    d->ITEMS[i] = d->ITEMS[i + 1];
    d->ITEMDATA[i] = d->ITEMDATA[i + 1];
  }
  d->ITEMCOUNT -= 1;
  // After the shift the last slot still holds the same text as the one before it; emptying it
  // keeps releaseRecord from releasing that text twice.
  d->ITEMS[d->ITEMCOUNT] = GUITEXT{};
  d->ITEMDATA[d->ITEMCOUNT] = 0;
  // Removing item 1 while 3 is selected makes the selection 2, still the same item.
  if (d->SELECTEDINDEX == index)
    d->SELECTEDINDEX = -1;
  else if (index < d->SELECTEDINDEX)
    d->SELECTEDINDEX -= 1;
  COMBOBOX_CANCELINPUT(w);
  COMBOBOX_CLAMPSCROLL(w, d);
  return true;
}

// Replaces one text in place; the budget check leaves out the old text of this item. The list may
// stay open and neither the selection nor the edit text changes, but a press under way and the
// type-ahead prefix are dropped.
bool COMBOBOX_SETITEM(WIDGET_STRUCT_* w, int64_t index, std::string_view text) {
  COMBOBOXDATA* d = dataOf(w);
  if (!d || !isItem(d, index) || !withinBudget(d, static_cast<int64_t>(text.size()), index)) return false;
  const int64_t before = d->ITEMS[index].LENGTH;
  if (!GUITEXT_ASSIGN(d->ITEMS[index], text)) return false;
  d->TEXTLENGTH += d->ITEMS[index].LENGTH - before;
  COMBOBOX_RESETTYPEAHEAD(d);
  forgetPress(d);
  return true;
}

// On failure a given text is emptied, so an empty string alone does not tell an empty item from a
// refused index.
bool COMBOBOX_GETITEM(const WIDGET_STRUCT_* w, int64_t index, std::string* text) {
  const COMBOBOXDATA* d = dataOf(w);
  const bool ok = d && isItem(d, index);
  if (text) *text = ok ? std::string(GUITEXT_VIEW(d->ITEMS[index])) : std::string();
  return ok;
}

bool COMBOBOX_SETITEMDATA(WIDGET_STRUCT_* w, int64_t index, int64_t value) {
  COMBOBOXDATA* d = dataOf(w);
  if (!d || !isItem(d, index)) return false;
  d->ITEMDATA[index] = value;
  return true;
}

bool COMBOBOX_GETITEMDATA(const WIDGET_STRUCT_* w, int64_t index, int64_t* value) {
  const COMBOBOXDATA* d = dataOf(w);
  const bool ok = d && isItem(d, index);
  // A failed call stores 0, which may also be a real value; the result tells them apart.
  if (value) *value = ok ? d->ITEMDATA[index] : 0;
  return ok;
}

int64_t COMBOBOX_GETITEMCOUNT(const WIDGET_STRUCT_* w) {
  const COMBOBOXDATA* d = dataOf(w);
  return d ? d->ITEMCOUNT : 0;
}

// Empties the list and, in the editable styles, the edit text. The counters, style, colours and
// handlers stay.
void COMBOBOX_CLEAR(WIDGET_STRUCT_* w) {
  COMBOBOXDATA* d = dataOf(w);
  if (!d) return;
  for (int64_t i = 0; i < d->ITEMCOUNT; ++i) {
    GUITEXT_RELEASE(d->ITEMS[i]);
    d->ITEMDATA[i] = 0;
  }
  d->ITEMCOUNT = 0;
  d->TEXTLENGTH = 0;
  d->SELECTEDINDEX = -1;
  d->PENDINGINDEX = -1;
  d->TOPINDEX = 0;
  if (editableStyle(d)) {
    GUITEXT_RELEASE(d->EDITTEXT);
    d->CARET = 0;
  }
  COMBOBOX_CANCELINPUT(w);
}

// ---- selection and text ----

int64_t COMBOBOX_GETSELECTEDINDEX(const WIDGET_STRUCT_* w) {
  const COMBOBOXDATA* d = dataOf(w);
  return d ? d->SELECTEDINDEX : -1;
}

// Accepts -1 for no selection. In the editable styles the edit text is replaced even when the
// index stays the same, and its copy comes first because it can fail. An open list moves its
// highlight along and scrolls to it.
bool COMBOBOX_SETSELECTEDINDEX(WIDGET_STRUCT_* w, int64_t index) {
  COMBOBOXDATA* d = dataOf(w);
  if (!d || index < -1 || index >= d->ITEMCOUNT) return false;
  if (editableStyle(d) && !setEditText(d, index >= 0 ? GUITEXT_VIEW(d->ITEMS[index]) : "")) return false;
  d->SELECTEDINDEX = index;
  d->PENDINGINDEX = index;
  COMBOBOX_RESETTYPEAHEAD(d);
  COMBOBOX_REVEALPENDING(w, d);
  return true;
}

std::string COMBOBOX_GETSELECTEDITEM(const WIDGET_STRUCT_* w) {
  const COMBOBOXDATA* d = dataOf(w);
  if (!d || !isItem(d, d->SELECTEDINDEX)) return std::string();
  return std::string(GUITEXT_VIEW(d->ITEMS[d->SELECTEDINDEX]));
}

std::string COMBOBOX_GETTEXT(const WIDGET_STRUCT_* w) {
  const COMBOBOXDATA* d = dataOf(w);
  if (!d) return std::string();
  if (editableStyle(d)) return std::string(GUITEXT_VIEW(d->EDITTEXT));
  return COMBOBOX_GETSELECTEDITEM(w);
}

// In style 2 the text must equal an item, which is then selected. The editable styles take any
// text within the budget, and the selection becomes the matching item or -1.
bool COMBOBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view text) {
  COMBOBOXDATA* d = dataOf(w);
  if (!d || hasLowByte(text) || static_cast<int64_t>(text.size()) > COMBOBOX_TEXTBUDGET) return false;
  const int64_t match = COMBOBOX_EXACTITEMINDEX(d, text);
  if (!editableStyle(d)) return match >= 0 && COMBOBOX_SETSELECTEDINDEX(w, match);
  if (!setEditText(d, text)) return false;
  d->SELECTEDINDEX = match;
  d->PENDINGINDEX = match;
  return true;
}

// ---- open state and style ----

bool COMBOBOX_SETOPEN(WIDGET_STRUCT_* w, int64_t flag) {
  COMBOBOXDATA* d = dataOf(w);
  if (!d) return false;
  // The list of style 1 is always shown, so either flag succeeds without effect.
  if (d->SIMPLESTYLE) return true;
  // An empty list cannot be opened, but closing it succeeds. Opening from here does not raise
  // DROPDOWNCOUNT.
  if (flag && d->ITEMCOUNT == 0) return false;
  COMBOBOX_SETOPENSTATE(w, d, flag != 0);
  return true;
}

bool COMBOBOX_ISOPEN(const WIDGET_STRUCT_* w) {
  const COMBOBOXDATA* d = dataOf(w);
  return d && (d->SIMPLESTYLE || d->ISOPEN);
}

bool COMBOBOX_SETEDITABLE(WIDGET_STRUCT_* w, int64_t flag) {
  COMBOBOXDATA* d = dataOf(w);
  if (!d) return false;
  const bool editable = flag != 0;
  // Style 1 is editable too, so the second test lets a call with a flag set turn it into style 0.
  // That change reloads the edit text from the selected item.
  if (editable == editableStyle(d) && !d->SIMPLESTYLE) return true;
  return applyEditable(d, editable);
}

bool COMBOBOX_ISEDITABLE(const WIDGET_STRUCT_* w) {
  const COMBOBOXDATA* d = dataOf(w);
  return d && d->EDITABLE;
}

// Choosing style 0 or 1, even the current one, reloads the edit text from the selected item, so
// text typed without a match is lost.
bool COMBOBOX_SETSTYLE(WIDGET_STRUCT_* w, int64_t style) {
  COMBOBOXDATA* d = dataOf(w);
  if (!d || style < 0 || style > 2) return false;
  if (!applyEditable(d, style != 2)) return false;
  if (style == 1) {
    // Set before the reveal below, which counts rows by the widget's height in this style. ISOPEN
    // stays 0 here, since the list needs no opening.
    d->SIMPLESTYLE = -1;
    d->ISOPEN = 0;
    w->POINTEREVERYWHERE = 0;
    w->CONSUMESESCAPE = 0;
    d->PENDINGINDEX = d->SELECTEDINDEX;
    COMBOBOX_REVEALPENDING(w, d);
  } else {
    COMBOBOX_SETOPENSTATE(w, d, false);
  }
  return true;
}

int64_t COMBOBOX_GETSTYLE(const WIDGET_STRUCT_* w) {
  const COMBOBOXDATA* d = dataOf(w);
  if (!d) return -1;
  return d->SIMPLESTYLE ? 1 : (d->EDITABLE ? 0 : 2);
}

// ---- counters, colours and key handlers ----

int64_t COMBOBOX_GETACTIVATIONCOUNT(const WIDGET_STRUCT_* w) {
  const COMBOBOXDATA* d = dataOf(w);
  return d ? d->ACTIVATIONCOUNT : 0;
}

int64_t COMBOBOX_GETDROPDOWNCOUNT(const WIDGET_STRUCT_* w) {
  const COMBOBOXDATA* d = dataOf(w);
  return d ? d->DROPDOWNCOUNT : 0;
}

// The four pairs of colour procedures share helpers and differ in the flag and value fields they
// point to; clearing touches the flag alone.
bool COMBOBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(dataOf(w), &COMBOBOXDATA::BACKCOLORSET, &COMBOBOXDATA::BACKCOLOR, colour);
}
bool COMBOBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(dataOf(w), &COMBOBOXDATA::FORECOLORSET, &COMBOBOXDATA::FORECOLOR, colour);
}
bool COMBOBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w) {
  return ownColourClear(dataOf(w), &COMBOBOXDATA::BACKCOLORSET);
}
bool COMBOBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w) {
  return ownColourClear(dataOf(w), &COMBOBOXDATA::FORECOLORSET);
}
bool COMBOBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(dataOf(w), &COMBOBOXDATA::BACKCOLORSET, &COMBOBOXDATA::BACKCOLOR, colour);
}
bool COMBOBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(dataOf(w), &COMBOBOXDATA::FORECOLORSET, &COMBOBOXDATA::FORECOLOR, colour);
}

// The destroy callback is compared before dataOf reads DATA as a combo box record, so another kind
// of widget gets false.
bool COMBOBOX_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler) {
  COMBOBOXDATA* d = w && w->DESTROY == COMBOBOX_DESTROY ? dataOf(w) : nullptr;
  if (!d) return false;
  d->KEYDOWNHANDLER = handler;
  return true;
}

bool COMBOBOX_SETKEYUPHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler) {
  COMBOBOXDATA* d = w && w->DESTROY == COMBOBOX_DESTROY ? dataOf(w) : nullptr;
  if (!d) return false;
  d->KEYUPHANDLER = handler;
  return true;
}

// ---- shared steps ----

int64_t COMBOBOX_VISIBLEROWS(const COMBOBOXDATA* d, const WIDGET_STRUCT_* w) {
  if (!d) return 0;
  int64_t rows = d->ITEMCOUNT < d->DROPDOWNROWS ? d->ITEMCOUNT : d->DROPDOWNROWS;
  if (d->SIMPLESTYLE) {
    if (!w) return 0;
    // Style 1 shows whole rows in the height left after 20 pixels: a height of 100 gives 80 / 18 =
    // 4 rows, and a height of 30 gives none.
    const int64_t fit = (w->HEIGHT > 20 ? w->HEIGHT - 20 : 0) / COMBOBOX_ROWHEIGHT;
    if (fit < rows) rows = fit;
  }
  return rows;
}

void COMBOBOX_CLAMPSCROLL(WIDGET_STRUCT_* w, COMBOBOXDATA* d) {
  if (!w || !d) return;
  const int64_t rows = COMBOBOX_VISIBLEROWS(d, w);
  // The last row may not rise above the bottom of the list: 10 items in 4 rows allow a TOPINDEX of
  // at most 6.
  int64_t largest = rows < 1 ? 0 : d->ITEMCOUNT - rows;
  if (largest < 0) largest = 0;
  if (d->TOPINDEX < 0) d->TOPINDEX = 0;
  if (d->TOPINDEX > largest) d->TOPINDEX = largest;
}

// Scrolls by the least that shows the highlighted row: with 4 rows from TOPINDEX 0, a highlight at
// 7 moves TOPINDEX to 4. With no highlight it only clamps.
void COMBOBOX_REVEALPENDING(WIDGET_STRUCT_* w, COMBOBOXDATA* d) {
  if (!w || !d) return;
  const int64_t rows = COMBOBOX_VISIBLEROWS(d, w);
  if (d->PENDINGINDEX >= 0 && rows >= 1) {
    if (d->PENDINGINDEX < d->TOPINDEX)
      d->TOPINDEX = d->PENDINGINDEX;
    else if (d->PENDINGINDEX >= d->TOPINDEX + rows)
      d->TOPINDEX = d->PENDINGINDEX - rows + 1;
  }
  COMBOBOX_CLAMPSCROLL(w, d);
}

void COMBOBOX_RESETTYPEAHEAD(COMBOBOXDATA* d) {
  if (!d) return;
  GUITEXT_RELEASE(d->TYPEAHEADTEXT);
  d->TYPEAHEADTIME = 0;
  d->TYPEAHEADACTIVE = 0;
}

void COMBOBOX_SETOPENSTATE(WIDGET_STRUCT_* w, COMBOBOXDATA* d, bool open) {
  if (!w || !d) return;
  COMBOBOX_RESETTYPEAHEAD(d);
  // A request to open style 1 or an empty list falls through to the closing steps.
  if (!d->SIMPLESTYLE && open && d->ITEMCOUNT > 0) {
    d->ISOPEN = -1;
    w->POINTEREVERYWHERE = -1;
    w->CONSUMESESCAPE = -1;
    // With nothing selected the highlight starts on row 0, so Enter right after opening chooses
    // the first item.
    d->PENDINGINDEX = d->SELECTEDINDEX < 0 ? 0 : d->SELECTEDINDEX;
    COMBOBOX_REVEALPENDING(w, d);
    GUI_BRINGTOFRONT(w);
    return;
  }
  d->ISOPEN = 0;
  w->POINTEREVERYWHERE = 0;
  w->CONSUMESESCAPE = 0;
  // Closing discards the highlight; a caller that wants the highlighted row must read it first.
  d->PENDINGINDEX = d->SELECTEDINDEX;
}

void COMBOBOX_OPENFORUSER(WIDGET_STRUCT_* w, COMBOBOXDATA* d) {
  if (!w || !d || d->ISOPEN) return;
  COMBOBOX_SETOPENSTATE(w, d, true);
  // Checked again because an empty list stays closed, and only a real opening counts.
  if (d->ISOPEN) d->DROPDOWNCOUNT += 1;
}

bool COMBOBOX_NOTIFYSELECTION(WIDGET_STRUCT_* w, COMBOBOXDATA* d, int64_t index) {
  if (!w || !d || !isItem(d, index)) return false;
  // Choosing the selected item again counts as an activation though not as a change.
  d->ACTIVATIONCOUNT += 1;
  bool textchanged = false;
  if (editableStyle(d)) {
    const std::string_view item = GUITEXT_VIEW(d->ITEMS[index]);
    // The edit text can differ from the selected item after COMBOBOX_SETITEM rewrote that item;
    // choosing it again is then a change.
    textchanged = item != GUITEXT_VIEW(d->EDITTEXT);
    // A text that cannot be copied leaves the old one: the choice still holds.
    if (textchanged && !setEditText(d, item)) textchanged = false;
    d->CARET = d->EDITTEXT.LENGTH;
  }
  if (index == d->SELECTEDINDEX && !textchanged) return false;
  d->SELECTEDINDEX = index;
  d->PENDINGINDEX = index;
  d->CHANGECOUNT += 1;
  if (!d->ONCHANGE) return false;
  d->ONCHANGE(w);
  return true;
}

bool COMBOBOX_NOTIFYEDITTEXT(WIDGET_STRUCT_* w, COMBOBOXDATA* d, std::string_view text, int64_t caret) {
  if (!w || !d || !editableStyle(d) || text == GUITEXT_VIEW(d->EDITTEXT)) return false;
  if (!GUITEXT_ASSIGN(d->EDITTEXT, text)) return false;
  // A caret outside the new text goes to its end.
  d->CARET = caret < 0 || caret > d->EDITTEXT.LENGTH ? d->EDITTEXT.LENGTH : caret;
  // Typing an item's exact text selects it; any other text leaves no selection.
  d->SELECTEDINDEX = COMBOBOX_EXACTITEMINDEX(d, text);
  d->PENDINGINDEX = d->SELECTEDINDEX;
  d->CHANGECOUNT += 1;
  if (!d->ONCHANGE) return false;
  d->ONCHANGE(w);
  return true;
}

// Compares bytes, so case matters, unlike in the type-ahead. Of equal items the first wins.
int64_t COMBOBOX_EXACTITEMINDEX(const COMBOBOXDATA* d, std::string_view text) {
  if (!d) return -1;
  for (int64_t i = 0; i < d->ITEMCOUNT; ++i)
    if (GUITEXT_VIEW(d->ITEMS[i]) == text) return i;
  return -1;
}

// Drops bytes below 32 instead of refusing the text as COMBOBOX_SETTEXT does: a, tab, b becomes
// ab.
std::string COMBOBOX_FILTEREDITTEXT(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 32) out.push_back(c);
  return out;
}
