// The list box's input: the private bar, the wheel, touch-like row drags,
// clicks and double clicks, context and table clicks, the navigation keys
// of every selection mode and the drop-down style.
#include <string>

#include "gui/core/focus.h"
#include "gui/core/wide.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/menu.h"
#include "gui/widgets/scrollbar.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"

namespace {

constexpr int64_t SB = LISTBOX_SCROLLBARSIZE;
// Covers the six vertical bits (1 to 32, 0x3F) and Left and Right (256 and 512, 0x300). Enter and
// Space stay out because they act on an item without moving the selection.
constexpr int64_t NAVIGATIONKEYS = 0x33F;
constexpr double DOUBLECLICKSECONDS = 0.5;

int64_t clampTo(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
bool isItem(const LISTBOXDATA* d, int64_t index) { return index >= 0 && index < d->COUNT; }
bool multiColumn(const LISTBOXDATA* d) { return d->COLUMNCOUNT >= 1; }
bool shiftHeld() { return INPUT_KEYPRESSED(SCANCODE_LEFTSHIFT) || INPUT_KEYPRESSED(SCANCODE_RIGHTSHIFT); }
bool ctrlHeld() { return INPUT_KEYPRESSED(SCANCODE_CTRL) != 0; }

// The zone of the wheel and the context click: the rows, without the bar
// of a single-column list and below a table's header.
bool inRowZone(const WIDGET_STRUCT_* w, const LISTBOXDATA* d, int64_t x, int64_t y) {
  // The edges are summed in GUIWIDE so that a large position plus a size isn't cut to int64_t. The
  // right and bottom edges lie outside the zone.
  const GUIWIDE left = w->ABSX, top = static_cast<GUIWIDE>(w->ABSY) + LISTBOX_HEADERHEIGHT(d);
  const GUIWIDE right = left + w->WIDTH - (multiColumn(d) ? 0 : SB);
  const GUIWIDE bottom = top + LISTBOX_ROWAREAHEIGHT(w, d);
  return x >= left && x < right && y >= top && y < bottom;
}

void synchronize(WIDGET_STRUCT_* w, LISTBOXDATA* d) { LISTBOX_SYNCHRONIZESCROLLBAR(w, d); }

// The menu made at the first opening, while it is still this list's menu.
WIDGET_STRUCT_* ownMenu(WIDGET_STRUCT_* w, LISTBOXDATA* d) {
  WIDGET_STRUCT_* m = d->DROPDOWNMENU;
  if (!m) return nullptr;
  // Registration is asked first, before anything reads through a pointer whose widget may be gone.
  // A failed check forgets the menu, and the next opening then makes a new one.
  if (!GUI_ISWIDGETREGISTERED(m) || !MENU_ISMENU(m) || m->PARENT != w) {
    d->DROPDOWNMENU = nullptr;
    return nullptr;
  }
  return m;
}

// One frame of pointer input: wheel, then context button, then the primary button as press, drag
// and release. Clicks count on release, by comparing what lies under the pointer with what was
// stored at the press.
void pointerStep(WIDGET_STRUCT_* w, LISTBOXDATA* d, int64_t x, int64_t y, int64_t buttons, int64_t wheel) {
  if (wheel != 0 && inRowZone(w, d, x, y)) {
    // The clamp bounds the products below; a single column moves at most 4096 * 3 = 12288 rows.
    const int64_t notches = clampTo(wheel, -4096, 4096);
    const int64_t step = multiColumn(d) ? notches * LISTBOX_ROWSPERCOLUMN(w, d) : notches * 3;
    // A positive wheel scrolls towards the top: in a single column one notch takes TOPINDEX from
    // 10 to 7, and from 2 to 0.
    d->TOPINDEX = clampTo(d->TOPINDEX - step, 0, d->COUNT);
    synchronize(w, d);
  }
  const int64_t item = LISTBOX_INDEXATPOINT(w, d, x, y);
  const int64_t header = LISTBOX_HEADERCOLUMNATPOINT(w, d, x, y);
  const int64_t cell = LISTBOX_TABLECOLUMNATX(w, d, x);

  if (buttons & MOUSEBUTTON_SECONDARY) {
    // The latch allows one count per hold. It is set only together with a count, so a button
    // pressed outside the rows counts when the pointer enters them.
    if (!d->CONTEXTLATCH && inRowZone(w, d, x, y)) {
      d->CONTEXTLATCH = -1;
      d->CONTEXTCLICKCOUNT += 1;
      d->CONTEXTCLICKX = x;
      d->CONTEXTCLICKY = y;
    }
  } else {
    d->CONTEXTLATCH = 0;
  }

  if (buttons & MOUSEBUTTON_PRIMARY) {
    // Only the first frame of a hold stores the start. Shift and Ctrl are kept from the press, so
    // letting go of them before the button doesn't change the click.
    if (!d->PRESSING) {
      d->PRESSING = -1;
      d->PRESSITEM = item;
      d->PRESSHEADERCOLUMN = header;
      d->PRESSCELLCOLUMN = cell;
      d->PRESSY = y;
      d->PRESSTOP = d->TOPINDEX;
      d->DRAGGED = 0;
      d->PRESSSHIFT = shiftHeld() ? -1 : 0;
      d->PRESSCTRL = ctrlHeld() ? -1 : 0;
    }
    if (d->PRESSITEM != -1) {
      const GUIWIDE dy = static_cast<GUIWIDE>(y) - d->PRESSY;
      // Up to 5 units of movement still count as a click; the sixth starts a drag.
      if (dy < -5 || dy > 5) {
        // Counted from the top index at the press, not the current one, so repeated frames don't
        // add up. With rows of 20 and PRESSTOP 10, dy 45 gives 10 - 2 = 8 and dy -45 gives 12.
        const GUIWIDE top = static_cast<GUIWIDE>(d->PRESSTOP) - dy / LISTBOX_ROWHEIGHT(d);
        d->TOPINDEX = top < 0 ? 0 : (top > d->COUNT ? d->COUNT : static_cast<int64_t>(top));
        // Stays set until release, even if the pointer comes back to its start, so a drag never
        // ends as an item click.
        d->DRAGGED = -1;
        synchronize(w, d);
      }
    }
    return;
  }
  if (!d->PRESSING) return;
  // The release.
  if (d->DRAGGED) d->PRESSITEM = -1;
  d->DRAGGED = 0;
  // The test against -1 matters: without it a press and release both off the header would match as
  // -1 == -1.
  if (d->PRESSHEADERCOLUMN != -1 && d->PRESSHEADERCOLUMN == header) {
    d->HEADERCLICKCOUNT += 1;
    d->HEADERCLICKCOLUMN = header;
  } else if (d->PRESSITEM != -1 && d->PRESSITEM == item) {
    // Must run before SELECTED is overwritten, or the change could not be seen.
    if (d->SELECTIONMODE == LISTBOXSELECTSINGLE && item != d->SELECTED) d->SELECTIONCHANGECOUNT += 1;
    d->SELECTED = item;
    LISTBOX_APPLYSELECTION(d, item, d->PRESSSHIFT != 0, d->PRESSCTRL != 0, true);
    LISTBOX_REGISTERCLICK(d, item);
    if (d->CHECKLIST) d->CHECKEDFLAGS[item] = d->CHECKEDFLAGS[item] ? 0 : 1;
    // The row is already known to match here, so the same column at press and release makes it the
    // same cell.
    if (d->TABLECOLUMNCOUNT >= 1 && d->PRESSCELLCOLUMN != -1 && d->PRESSCELLCOLUMN == cell) {
      d->CELLCLICKCOUNT += 1;
      d->CELLCLICKROW = item;
      d->CELLCLICKCOLUMN = cell;
    }
  } else {
    // A drag or a release elsewhere breaks a double click in progress; a header click leaves it
    // alone.
    LISTBOX_RESETCLICKTRACKING(d);
  }
  d->PRESSING = 0;
  d->PRESSITEM = -1;
  d->PRESSHEADERCOLUMN = -1;
  d->PRESSCELLCOLUMN = -1;
}

}  // namespace

// Does nothing while LISTBOX_KEY_EVENT_DEPTH is nonzero. The counter is global, so this holds for
// every list box, not just the one whose handler is running.
void LISTBOX_UPDATE(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || LISTBOX_KEY_EVENT_DEPTH != 0) return;
  CONTROL_UPDATEWITHKEYNOTIFICATIONS(w, d, d->KEYDOWNHANDLER, d->KEYUPHANDLER, LISTBOX_KEY_EVENT_DEPTH,
                                     LISTBOX_UPDATEBODY);
}

void LISTBOX_UPDATEBODY(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return;
  if (d->DROPDOWN) {
    LISTBOX_UPDATEDROPDOWN(w);
    return;
  }
  const int64_t x = INPUT_MOUSEX(), y = INPUT_MOUSEY(), buttons = INPUT_MOUSEBUTTONS(), wheel = INPUT_MOUSEWHEEL();
  const int64_t page = LISTBOX_ROWSPERCOLUMN(w, d) * LISTBOX_VISIBLECOLUMNCOUNT(w, d);
  if (WIDGET_STRUCT_* bar = d->SCROLLBAR) {
    // The bar's value replaces TOPINDEX below, so the bar is brought into step first; otherwise
    // scrolling done since its last update would be lost.
    synchronize(w, d);
    LISTBOX_LAYOUTSCROLLBAR(w, d);
    SCROLLBAR_UPDATE(bar);
    // The bar's update may have run a key handler that replaced the record.
    if (LISTBOX_DATA(w) != d || !bar->DATA) return;
    const int64_t value = static_cast<SCROLLBARDATA*>(bar->DATA)->VALUE;
    // In multi-column lists the bar counts columns: value 3 with 10 rows per column gives TOPINDEX
    // 30.
    d->TOPINDEX = multiColumn(d) ? value * LISTBOX_ROWSPERCOLUMN(w, d) : value;
    synchronize(w, d);
  }
  pointerStep(w, d, x, y, buttons, wheel);
  // Without focus PREVKEYS is zeroed, so a key already held when focus arrives counts as newly
  // pressed.
  if (w->HASFOCUS)
    LISTBOX_KEYBOARDINPUT(w, d, page);
  else
    d->PREVKEYS = 0;
}

void LISTBOX_COLLECTKEY(int64_t scancode, int64_t bit, int64_t& held, int64_t& pressed) {
  if (INPUT_KEYPRESSED(scancode)) held |= bit;
  if (INPUT_KEYPRESSEVENT(scancode)) pressed |= bit;
}

// True on a press event, or when the bit is held now but wasn't in the previous frame. A key that
// is merely still held doesn't trigger again.
bool LISTBOX_KEYTRIGGERED(int64_t held, int64_t pressed, int64_t previous, int64_t bit) {
  return (pressed & bit) != 0 || ((held & bit) != 0 && (previous & bit) == 0);
}

// Updates the flags of the multiple modes. Clicks and Space pass toggle as true, navigation keys
// as false, so in toggle mode, or with Ctrl alone in extended mode, the keys move SELECTED and
// leave the flags as they are.
void LISTBOX_APPLYSELECTION(LISTBOXDATA* d, int64_t index, bool range, bool add, bool toggle) {
  if (!isItem(d, index) || d->SELECTIONMODE == LISTBOXSELECTSINGLE) return;
  if (d->SELECTIONMODE == LISTBOXSELECTTOGGLE) {
    if (toggle) LISTBOX_SETSELECTEDFLAG(d, index, d->SELECTEDFLAGS[index] ? 0 : 1);
    return;
  }
  if (range) {
    // An anchor that is unset or beyond the items falls back to the target, giving a range of one.
    // Otherwise it stays put, so successive ranges pivot on the same item: anchor 5 and index 2
    // select 2 to 5.
    if (!isItem(d, d->ANCHOR)) d->ANCHOR = index;
    const int64_t lo = d->ANCHOR < index ? d->ANCHOR : index, hi = d->ANCHOR < index ? index : d->ANCHOR;
    for (int64_t i = 0; i < d->COUNT; ++i) {
      if (i >= lo && i <= hi)
        LISTBOX_SETSELECTEDFLAG(d, i, 1);
      else if (!add)
        LISTBOX_SETSELECTEDFLAG(d, i, 0);
    }
    return;
  }
  if (add) {
    if (!toggle) return;
    LISTBOX_SETSELECTEDFLAG(d, index, d->SELECTEDFLAGS[index] ? 0 : 1);
    d->ANCHOR = index;
    return;
  }
  for (int64_t i = 0; i < d->COUNT; ++i) LISTBOX_SETSELECTEDFLAG(d, i, i == index ? 1 : 0);
  d->ANCHOR = index;
}

// Every click on an item counts as an activation, including the second of a double click. The pair
// then clears the tracking, so a third quick click starts a new pair.
void LISTBOX_REGISTERCLICK(LISTBOXDATA* d, int64_t index) {
  if (!isItem(d, index)) {
    LISTBOX_RESETCLICKTRACKING(d);
    return;
  }
  d->ACTIVATIONCOUNT += 1;
  const double now = BACKEND_CLOCK();
  if (d->CLICKTRACKING && d->LASTCLICKITEM == index) {
    double dt = now - d->LASTCLICKTIME;
    // The clock restarts each day: a click 0.1 s before the wrap and one 0.2 s after it give 0.3 s
    // once the day's length is added.
    if (dt < 0) dt += BACKEND_DAYSECONDS;
    if (dt >= 0 && dt <= DOUBLECLICKSECONDS) {
      d->DOUBLEACTIVATIONCOUNT += 1;
      LISTBOX_RESETCLICKTRACKING(d);
      return;
    }
  }
  d->CLICKTRACKING = -1;
  d->LASTCLICKITEM = index;
  d->LASTCLICKTIME = now;
}

void LISTBOX_KEYBOARDINPUT(WIDGET_STRUCT_* w, LISTBOXDATA* d, int64_t page) {
  const int64_t s0 = d->SELECTED, n = d->COUNT;
  int64_t held = 0, pressed = 0;
  LISTBOX_COLLECTKEY(SCANCODE_UP, LISTBOXKEY_UP, held, pressed);
  LISTBOX_COLLECTKEY(SCANCODE_DOWN, LISTBOXKEY_DOWN, held, pressed);
  LISTBOX_COLLECTKEY(SCANCODE_HOME, LISTBOXKEY_HOME, held, pressed);
  LISTBOX_COLLECTKEY(SCANCODE_END, LISTBOXKEY_END, held, pressed);
  LISTBOX_COLLECTKEY(SCANCODE_PAGEUP, LISTBOXKEY_PAGEUP, held, pressed);
  LISTBOX_COLLECTKEY(SCANCODE_PAGEDOWN, LISTBOXKEY_PAGEDOWN, held, pressed);
  LISTBOX_COLLECTKEY(SCANCODE_ENTER, LISTBOXKEY_ENTER, held, pressed);
  // In a plain single-selection list Space is never collected, so its bit can't trigger below.
  if (d->SELECTIONMODE == LISTBOXSELECTTOGGLE || d->SELECTIONMODE == LISTBOXSELECTEXTENDED || d->CHECKLIST)
    LISTBOX_COLLECTKEY(SCANCODE_SPACE, LISTBOXKEY_SPACE, held, pressed);
  if (multiColumn(d)) {
    LISTBOX_COLLECTKEY(SCANCODE_LEFT, LISTBOXKEY_LEFT, held, pressed);
    LISTBOX_COLLECTKEY(SCANCODE_RIGHT, LISTBOXKEY_RIGHT, held, pressed);
  }
  int64_t triggered = 0;
  for (int64_t bit = 1; bit <= LISTBOXKEY_RIGHT; bit <<= 1)
    if (LISTBOX_KEYTRIGGERED(held, pressed, d->PREVKEYS, bit)) triggered |= bit;

  const int64_t rows = LISTBOX_ROWSPERCOLUMN(w, d);
  // A reference, so each key writes the record directly; s0 keeps the old selection for the anchor
  // and the change count.
  int64_t& s = d->SELECTED;
  // Keys triggered together apply in turn, each to the result of the last. With nothing selected,
  // Up, Down, Left and Right all land on item 0.
  if (n >= 1) {
    if (triggered & LISTBOXKEY_UP) s = s < 0 ? 0 : (s > 0 ? s - 1 : s);
    if (triggered & LISTBOXKEY_DOWN) s = s < 0 ? 0 : (s < n - 1 ? s + 1 : s);
    if (triggered & LISTBOXKEY_HOME) s = 0;
    if (triggered & LISTBOXKEY_END) s = n - 1;
    if (triggered & LISTBOXKEY_PAGEUP) s = clampTo((s < 0 ? 0 : s) - page, 0, n - 1);
    if (triggered & LISTBOXKEY_PAGEDOWN) s = clampTo((s < 0 ? 0 : s) + page, 0, n - 1);
    if (triggered & LISTBOXKEY_LEFT) s = clampTo(s - rows, 0, n - 1);
    if (triggered & LISTBOXKEY_RIGHT) s = s < 0 ? 0 : clampTo(s + rows, 0, n - 1);
  }
  const bool navigated = (triggered & NAVIGATIONKEYS) != 0;
  const bool space = (triggered & LISTBOXKEY_SPACE) != 0;
  if (d->SELECTIONMODE == LISTBOXSELECTTOGGLE || d->SELECTIONMODE == LISTBOXSELECTEXTENDED) {
    const bool shift = shiftHeld(), ctrl = ctrlHeld();
    if (navigated) {
      // Starts a range at the item left behind: Shift+Down from item 4 without an anchor selects 4
      // and 5.
      if (d->ANCHOR < 0) d->ANCHOR = s0;
      LISTBOX_APPLYSELECTION(d, s, shift, ctrl, false);
    }
    if (space) {
      if (s < 0 && n > 0) s = 0;
      LISTBOX_APPLYSELECTION(d, s, shift, ctrl, true);
      if (isItem(d, s)) {
        d->ACTIVATIONCOUNT += 1;
        d->KEYBOARDACTIVATIONCOUNT += 1;
      }
    }
  }
  if (d->CHECKLIST && space && isItem(d, s)) d->CHECKEDFLAGS[s] = d->CHECKEDFLAGS[s] ? 0 : 1;
  // Compared after all keys, so several moves in one frame count as one change.
  if (d->SELECTIONMODE == LISTBOXSELECTSINGLE && s != s0) d->SELECTIONCHANGECOUNT += 1;
  if ((triggered & LISTBOXKEY_ENTER) && isItem(d, s)) {
    d->ACTIVATIONCOUNT += 1;
    d->KEYBOARDACTIVATIONCOUNT += 1;
  }
  if (navigated && isItem(d, s)) LISTBOX_ENSUREVISIBLE(w, d, s);
  // Saved last, since the trigger test above needs the previous frame's keys.
  d->PREVKEYS = held;
  synchronize(w, d);
}

void LISTBOX_UPDATEDROPDOWN(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return;
  const int64_t x = INPUT_MOUSEX(), y = INPUT_MOUSEY(), buttons = INPUT_MOUSEBUTTONS();
  const GUIWIDE left = w->ABSX, top = w->ABSY;
  const bool inside = x >= left && x < left + w->WIDTH && y >= top && y < top + w->HEIGHT;
  if (buttons & MOUSEBUTTON_PRIMARY) {
    // Tested on every held frame, so a press begun outside also arms the box once the pointer
    // moves in. Opening waits for a release inside.
    if (inside) d->PRESSING = -1;
  } else if (d->PRESSING) {
    d->PRESSING = 0;
    if (inside) {
      LISTBOX_OPENDROPDOWN(w);
      // Opening shows a menu and may replace the record, so d is checked before further use.
      if (LISTBOX_DATA(w) != d) return;
    }
  }
  if (!w->HASFOCUS) return;
  const int64_t n = d->COUNT;
  if (INPUT_MODIFIEDKEYPRESSEVENT(SCANCODE_UP, 0) && d->SELECTED > 0) {
    (void)LISTBOX_SETSELECTEDINDEX(w, d->SELECTED - 1);  // an index past either end is refused and the selection stays
  } else if (INPUT_MODIFIEDKEYPRESSEVENT(SCANCODE_DOWN, 0) && d->SELECTED < n - 1) {
    // An index past either end is refused and the selection stays.
    (void)LISTBOX_SETSELECTEDINDEX(w, d->SELECTED < 0 ? 0 : d->SELECTED + 1);
  }
  if (INPUT_MODIFIEDKEYPRESSEVENT(SCANCODE_DOWN, GUI_MODALT) || INPUT_KEYPRESSEVENT(SCANCODE_SPACE)) LISTBOX_OPENDROPDOWN(w);
}

void LISTBOX_OPENDROPDOWN(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  // An empty list, or one with more than 64 items, doesn't open.
  if (!d || d->COUNT < 1 || d->COUNT > LISTBOX_MAXDROPDOWNITEMS) return;
  WIDGET_STRUCT_* menu = ownMenu(w, d);
  if (!menu) {
    std::string name(GUITEXT_VIEW(w->NAME));
    name += "_choices";
    menu = MENU_CREATE(name, 0, w->HEIGHT);
    if (!menu) return;
    // Both registration and parent are needed: ownMenu drops a menu lacking either, and each
    // opening would then create another.
    GUI_ADDGENERATEDWIDGET(menu);
    GUI_SETPARENT(menu, w);
    MENU_SETSELECTIONHANDLER(menu, LISTBOX_ONDROPDOWNCHOICE, w);
    d->DROPDOWNMENU = menu;
  }
  // Refilled at each opening, so changes to the items since the last one show up.
  MENU_CLEARITEMS(menu);
  MENU_SETITEMHEIGHT(menu, 20);
  for (int64_t i = 0; i < d->COUNT; ++i) MENU_ADDITEM(menu, GUITEXT_VIEW(d->ITEMS[i]), nullptr);
  menu->WIDTH = w->WIDTH;
  GUIWIDE offset = w->HEIGHT;
  int64_t screenwidth = 0, screenheight = 0;
  BACKEND_GETSIZE(&screenwidth, &screenheight);
  GUIWIDE limit = screenheight;
  int64_t walked = 0;
  // Finds the lowest edge the menu may reach: the screen's, or that of a clipping ancestor if
  // higher. An ancestor at 100 with height 300 and inset 10 gives 390. The step count bounds the
  // walk even if the parent chain loops.
  for (WIDGET_STRUCT_* a = w->PARENT; a && walked < GUI_MAXPARENTWALK; a = a->PARENT, ++walked) {
    if (!a->CLIPCHILDREN) continue;
    const GUIWIDE bottom = static_cast<GUIWIDE>(a->ABSY) + a->HEIGHT - a->CLIENTINSETS[3];
    if (bottom < limit) limit = bottom;
  }
  // Flips the menu above the box when it won't fit below: with limit 390, a box at 370 of height
  // 24 and a menu of 80 would end at 474, so the menu starts at 290.
  if (static_cast<GUIWIDE>(w->ABSY) + w->HEIGHT + menu->HEIGHT > limit) offset = -static_cast<GUIWIDE>(menu->HEIGHT);
  menu->Y = GUI_NARROW(offset);
  MENU_SHOWAT(menu, w->ABSX, GUI_NARROW(static_cast<GUIWIDE>(w->ABSY) + offset), -1);
  if (LISTBOX_DATA(w) != d || !MENU_ISMENU(menu)) return;
  auto* m = static_cast<MENUDATA*>(menu->DATA);
  if (isItem(d, d->SELECTED) && d->SELECTED < m->ITEMCOUNT) {
    m->SELECTED = d->SELECTED;
    // Makes the selected row the last one in view: with 8 visible rows and item 10 selected,
    // TOPROW is 3.
    if (m->VIEWROWS > 0 && d->SELECTED >= m->VIEWROWS) m->TOPROW = d->SELECTED - m->VIEWROWS + 1;
  }
}

void LISTBOX_ONDROPDOWNCHOICE(void* context, int64_t index) {
  auto* w = static_cast<WIDGET_STRUCT_*>(context);
  // The context is a bare pointer, so its registration is checked before the record is read.
  LISTBOXDATA* d = GUI_ISWIDGETREGISTERED(w) ? LISTBOX_DATA(w) : nullptr;
  if (!d || !isItem(d, index)) return;
  (void)LISTBOX_SETSELECTEDINDEX(w, index);  // an index past either end is refused and the selection stays
  // The drop-down reads keys only while it has focus, so this lets the arrows work again after a
  // choice.
  GUI_SETFOCUS(w);
}
