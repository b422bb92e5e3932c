// The graphic shape as a control: value, items and selection, change
// reports, the per-frame pointer, wheel and key rules, and the drop-down
// list of the combo-box kinds.
//
// The change procedure may remove the shape (an "OK" button closing its
// window). Every rule therefore finishes its own writes before it reports,
// and the update stops at once after a report unless the shape is still the
// same registered widget with the same record.
#include <algorithm>
#include <string>

#include "gui/core/focus.h"
#include "gui/core/update.h"
#include "gui/extra/graphicshape.h"
#include "gui/widgets/menu.h"
#include "platform/input.h"
#include "platform/scancodes.h"

namespace {

int64_t clampTo(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// For these kinds the wheel moves the selected index instead of changing VALUE by a step of its
// own.
bool isListKind(int64_t kind) {
  return kind == GRAPHICSHAPEKIND_COMBOBOX || kind == GRAPHICSHAPEKIND_LISTBOX || kind == GRAPHICSHAPEKIND_DROPDOWN ||
         kind == GRAPHICSHAPEKIND_RADIOGROUP || kind == GRAPHICSHAPEKIND_ALARMLIST;
}
bool isComboKind(int64_t kind) { return kind == GRAPHICSHAPEKIND_COMBOBOX || kind == GRAPHICSHAPEKIND_DROPDOWN; }
bool isLevelKind(int64_t kind) { return kind == GRAPHICSHAPEKIND_LEVEL || kind == GRAPHICSHAPEKIND_TRENDLEVEL; }
bool isTextKind(int64_t kind) { return kind == GRAPHICSHAPEKIND_TEXTFIELD || kind == GRAPHICSHAPEKIND_LABELFIELD; }

// The drop-down made at an earlier opening, while it is still a registered
// menu of this shape; forgotten otherwise, so the next opening makes a new one.
WIDGET_STRUCT_* ownDropDown(const WIDGET_STRUCT_* w, GRAPHICSHAPEDATA* d) {
  WIDGET_STRUCT_* m = d->DROPDOWN;
  if (!m) return nullptr;
  // The registry is asked first, so the menu's type and PARENT are read only through a pointer it
  // still knows. The PARENT test rejects a menu that has since been hung under another widget.
  if (!GUI_ISWIDGETREGISTERED(m) || !MENU_ISMENU(m) || m->PARENT != w) {
    d->DROPDOWN = nullptr;
    return nullptr;
  }
  return m;
}

}  // namespace

// The right and bottom edges are outside: a shape at ABSX 10 with WIDTH 20 covers 10 to 29.
static bool GRAPHICSHAPE_POINTINSIDE(const WIDGET_STRUCT_* w, int64_t px, int64_t py) {
  return px >= w->ABSX && px < w->ABSX + w->WIDTH && py >= w->ABSY && py < w->ABSY + w->HEIGHT;
}

// Counts the change and calls the change procedure; true while the shape
// is still there with its record afterwards.
static bool GRAPHICSHAPE_NOTIFYCHANGE(WIDGET_STRUCT_* w, GRAPHICSHAPEDATA* d) {
  // The count rises even when no change procedure is set.
  d->CHANGECOUNT += 1;
  if (!d->ONCHANGE) return true;
  // The id is taken before the call, because w may no longer be readable afterwards.
  const int64_t id = w->REGISTRYID;
  d->ONCHANGE(w);
  // The order matters: w->DATA is read only once the registry has confirmed that w is the same
  // widget.
  return GUI_ISSAMEREGISTEREDWIDGET(w, id) && w->DATA == d;
}

// Splits the height into equal bands, one per item. With 4 items, HEIGHT 80 and a point 45 below
// the top, 4 * 45 / 80 gives index 2. Clamping the offset to HEIGHT - 1 keeps the result below
// ITEMCOUNT. The result is -1 when there are no items or no height.
static int64_t GRAPHICSHAPE_CHOICEINDEXFROMPOINT(const WIDGET_STRUCT_* w, const GRAPHICSHAPEDATA* d, int64_t py) {
  if (d->ITEMCOUNT < 1 || w->HEIGHT < 1) return -1;
  const int64_t dy = clampTo(py - w->ABSY, 0, w->HEIGHT - 1);
  return d->ITEMCOUNT * dy / w->HEIGHT;
}

// An index past either end stops at the first or last item, and choosing the current item again
// reports nothing. True means the shape is still there, not that the selection changed.
static bool GRAPHICSHAPE_CHANGESELECTION(WIDGET_STRUCT_* w, GRAPHICSHAPEDATA* d, int64_t index) {
  if (d->ITEMCOUNT < 1) return true;
  index = clampTo(index, 0, d->ITEMCOUNT - 1);
  if (index == d->SELECTEDINDEX) return true;
  d->SELECTEDINDEX = d->VALUE = index;
  return GRAPHICSHAPE_NOTIFYCHANGE(w, d);
}

// Only hides the menu; it stays stored in DROPDOWN and is refilled at the next opening.
static void GRAPHICSHAPE_CLOSEDROPDOWN(WIDGET_STRUCT_* w, GRAPHICSHAPEDATA* d) {
  if (WIDGET_STRUCT_* m = ownDropDown(w, d)) m->VISIBLE = 0;
}

// The menu calls this with the shape as context, as registered in GRAPHICSHAPE_OPENDROPDOWN. The
// shape's registration is checked before its record is fetched.
static void GRAPHICSHAPE_DROPDOWNSELECTED(void* context, int64_t index) {
  auto* w = static_cast<WIDGET_STRUCT_*>(context);
  GRAPHICSHAPEDATA* d = GUI_ISWIDGETREGISTERED(w) ? GRAPHICSHAPE_DATA(w) : nullptr;
  if (!d) return;
  GRAPHICSHAPE_CLOSEDROPDOWN(w, d);
  GUI_SETFOCUS(w);
  // The report comes last: the change procedure may remove the shape.
  (void)GRAPHICSHAPE_CHANGESELECTION(w, d, index);
}

static void GRAPHICSHAPE_OPENDROPDOWN(WIDGET_STRUCT_* w, GRAPHICSHAPEDATA* d) {
  if (d->ITEMCOUNT < 1) return;
  WIDGET_STRUCT_* m = ownDropDown(w, d);
  if (!m) {
    m = MENU_CREATE(std::string(GUITEXT_VIEW(w->NAME)) + "_dropdown", 0, w->HEIGHT);
    if (!m) return;
    // The update closes the list once focus is on neither the shape nor the menu, so the menu must
    // be able to hold focus itself.
    m->FOCUSABLE = -1;
    MENU_SETSELECTIONHANDLER(m, GRAPHICSHAPE_DROPDOWNSELECTED, w);
    GUI_ADDWIDGET(m);
    // ownDropDown accepts the menu only while the shape is its parent, and the X and Y set below
    // are relative to the shape.
    GUI_SETPARENT(m, w);
    d->DROPDOWN = m;
  }
  // The items are copied in afresh at each opening, so a reused menu shows the current list.
  MENU_CLEARITEMS(m);
  m->WIDTH = w->WIDTH;
  for (int64_t i = 0; i < d->ITEMCOUNT; ++i) MENU_ADDITEM(m, GUITEXT_VIEW(d->ITEMS[i]), nullptr);
  m->X = 0;
  m->Y = w->HEIGHT;
  // Inside a parent that clips its children the list opens upward when it
  // would end below the client area but fits above the shape.
  const WIDGET_STRUCT_* p = w->PARENT;
  // Example: with a client bottom of 200 and top of 0, a shape at ABSY 170 with HEIGHT 20 and a
  // list 60 high would end at 250. The list fits above, since 0 <= 110, so Y becomes -60.
  if (p && p->CLIPCHILDREN) {
    const int64_t bottom = p->ABSY + p->HEIGHT - p->CLIENTINSETS[3];
    const int64_t top = p->ABSY + p->CLIENTINSETS[1];
    if (bottom < w->ABSY + w->HEIGHT + m->HEIGHT && top <= w->ABSY - m->HEIGHT) m->Y = -m->HEIGHT;
  }
  m->VISIBLE = -1;
  GUI_BRINGTOFRONT(m);
}

static void GRAPHICSHAPE_TOGGLEDROPDOWN(WIDGET_STRUCT_* w, GRAPHICSHAPEDATA* d) {
  WIDGET_STRUCT_* m = ownDropDown(w, d);
  if (m && m->VISIBLE)
    GRAPHICSHAPE_CLOSEDROPDOWN(w, d);
  else
    GRAPHICSHAPE_OPENDROPDOWN(w, d);
}

// The press rule of the kind; false when a report removed the shape.
static bool GRAPHICSHAPE_APPLYPOINTERVALUE(WIDGET_STRUCT_* w, GRAPHICSHAPEDATA* d, int64_t px, int64_t py) {
  const int64_t x = w->ABSX, y = w->ABSY, width = w->WIDTH, h = w->HEIGHT;
  switch (d->KIND) {
    case GRAPHICSHAPEKIND_TEXTFIELD:
    case GRAPHICSHAPEKIND_LABELFIELD:
      return true;
    case GRAPHICSHAPEKIND_LEVEL:
    case GRAPHICSHAPEKIND_TRENDLEVEL:
      // Dividing by width - 1 lets the last pixel reach 100, and needs a width of at least 2. With
      // width 101, a point 50 pixels in gives 50.
      if (width < 2) return true;
      d->VALUE = clampTo((px - x) * 100 / (width - 1), 0, 100);
      return GRAPHICSHAPE_NOTIFYCHANGE(w, d);
    case GRAPHICSHAPEKIND_CHECKBOX:
      d->VALUE = d->VALUE == 0 ? -1 : 0;
      return GRAPHICSHAPE_NOTIFYCHANGE(w, d);
    case GRAPHICSHAPEKIND_COMBOBOX:
    case GRAPHICSHAPEKIND_DROPDOWN:
      GRAPHICSHAPE_TOGGLEDROPDOWN(w, d);
      return true;
    case GRAPHICSHAPEKIND_LISTBOX:
    case GRAPHICSHAPEKIND_ALARMLIST:
      // With no items the index is -1, which GRAPHICSHAPE_CHANGESELECTION never uses because it
      // returns first.
      return GRAPHICSHAPE_CHANGESELECTION(w, d, GRAPHICSHAPE_CHOICEINDEXFROMPOINT(w, d, py));
    case GRAPHICSHAPEKIND_CALENDAR: {
      // The top 12 pixels lie above the day grid of 7 columns by 5 rows; a press there counts as
      // the first row. In a 70 by 62 shape, a point 25 across and 35 down gives column 2, row 2
      // and so day 17. The grid has 35 cells, so the last ones are capped at 31.
      if (width < 1 || h < 13) return true;
      const int64_t column = clampTo((px - x) * 7 / width, 0, 6);
      const int64_t row = clampTo((py - y - 12) * 5 / (h - 12), 0, 4);
      d->VALUE = std::min<int64_t>(column + 7 * row + 1, 31);
      return GRAPHICSHAPE_NOTIFYCHANGE(w, d);
    }
    case GRAPHICSHAPEKIND_RADIOGROUP: {
      // Without items the group acts as three choices, placed below the top 16 pixels. With h 76,
      // a point 50 down gives 3 * 34 / 60, index 1.
      const int64_t n = d->ITEMCOUNT > 0 ? d->ITEMCOUNT : 3;
      if (h < 17) return true;
      const int64_t i = clampTo(n * (py - y - 16) / (h - 16), 0, n - 1);
      if (d->ITEMCOUNT > 0) return GRAPHICSHAPE_CHANGESELECTION(w, d, i);
      // Set directly, because GRAPHICSHAPE_CHANGESELECTION does nothing without items.
      d->SELECTEDINDEX = d->VALUE = i;
      return GRAPHICSHAPE_NOTIFYCHANGE(w, d);
    }
    default:
      // Kinds without a rule of their own count their presses in VALUE. Buttons do not come here
      // from the update, which handles them itself.
      d->VALUE += 1;
      return GRAPHICSHAPE_NOTIFYCHANGE(w, d);
  }
}

// A positive delta moves towards the first item or an earlier day, but raises a level by 5 per
// step: 98 becomes 100, not 103. Other kinds keep their value and report nothing.
static bool GRAPHICSHAPE_APPLYWHEEL(WIDGET_STRUCT_* w, GRAPHICSHAPEDATA* d, int64_t delta) {
  if (delta == 0) return true;
  if (isListKind(d->KIND)) {
    if (d->ITEMCOUNT > 0) return GRAPHICSHAPE_CHANGESELECTION(w, d, d->SELECTEDINDEX - delta);
    return true;
  }
  int64_t next = d->VALUE;
  if (d->KIND == GRAPHICSHAPEKIND_CALENDAR)
    next = clampTo(d->VALUE - delta, 1, 31);
  else if (isLevelKind(d->KIND))
    next = clampTo(d->VALUE + 5 * delta, 0, 100);
  if (next == d->VALUE) return true;
  d->VALUE = next;
  return GRAPHICSHAPE_NOTIFYCHANGE(w, d);
}

static bool GRAPHICSHAPE_APPLYKEYBOARD(WIDGET_STRUCT_* w, GRAPHICSHAPEDATA* d) {
  struct LATCHKEY {
    int64_t SCANCODE, BIT;
  };
  static const LATCHKEY keys[] = {{SCANCODE_BACKSPACE, GRAPHICSHAPELATCH_BACKSPACE},
                                  {SCANCODE_DOWN, GRAPHICSHAPELATCH_DOWN},
                                  {SCANCODE_ENTER, GRAPHICSHAPELATCH_ENTER},
                                  {SCANCODE_UP, GRAPHICSHAPELATCH_UP}};
  // Released keys lose their latch before any key rule runs, so the next press can act again.
  for (const LATCHKEY& k : keys)
    if (!INPUT_KEYPRESSED(k.SCANCODE)) d->KEYLATCH &= ~k.BIT;
  // A key acts once per press: the first frame it is seen held.
  const auto acts = [d](int64_t scancode, int64_t bit) {
    if (!INPUT_KEYPRESSED(scancode) || (d->KEYLATCH & bit)) return false;
    d->KEYLATCH |= bit;
    return true;
  };

  if (isTextKind(d->KIND)) {
    bool changed = false;
    // Typed text is polled only by the text kinds; other kinds leave it unread.
    const std::string typed = INPUT_POLLTEXTINPUT();
    std::string text(GUITEXT_VIEW(d->TEXT));
    if (!typed.empty() && static_cast<int64_t>(text.size()) < GRAPHICSHAPE_MAXTEXTBYTES) {
      // Only as many bytes as still fit are taken; the rest of the typed text is dropped.
      text += typed.substr(0, static_cast<size_t>(GRAPHICSHAPE_MAXTEXTBYTES) - text.size());
      changed = true;
    }
    // The key is tested before the text, so a press on an empty text is latched too and does not
    // delete what is typed while it stays held.
    if (acts(SCANCODE_BACKSPACE, GRAPHICSHAPELATCH_BACKSPACE) && !text.empty()) {
      text.pop_back();
      changed = true;
    }
    // A text that cannot be copied stays as it was, and nothing is reported.
    if (!changed || !GUITEXT_ASSIGN(d->TEXT, text)) return true;
    return GRAPHICSHAPE_NOTIFYCHANGE(w, d);
  }

  if (acts(SCANCODE_ENTER, GRAPHICSHAPELATCH_ENTER)) {
    if (d->KIND == GRAPHICSHAPEKIND_BUTTON) {
      if (!GRAPHICSHAPE_NOTIFYCHANGE(w, d)) return false;
    } else if (d->KIND == GRAPHICSHAPEKIND_CHECKBOX) {
      d->VALUE = d->VALUE == 0 ? -1 : 0;
      if (!GRAPHICSHAPE_NOTIFYCHANGE(w, d)) return false;
    } else if (isComboKind(d->KIND)) {
      GRAPHICSHAPE_TOGGLEDROPDOWN(w, d);
    }
  }
  if (d->ITEMCOUNT > 0) {
    // Up returns at once, so if both arrows go down in one frame, Down is not latched yet and acts
    // in the next frame if still held.
    if (acts(SCANCODE_UP, GRAPHICSHAPELATCH_UP)) return GRAPHICSHAPE_CHANGESELECTION(w, d, d->SELECTEDINDEX - 1);
    if (acts(SCANCODE_DOWN, GRAPHICSHAPELATCH_DOWN)) return GRAPHICSHAPE_CHANGESELECTION(w, d, d->SELECTEDINDEX + 1);
  }
  return true;
}

void GRAPHICSHAPE_UPDATE(WIDGET_STRUCT_* w) {
  GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  if (!d || !d->INTERACTIVE) return;
  if (WIDGET_STRUCT_* m = ownDropDown(w, d)) {
    WIDGET_STRUCT_* focus = GUI_GETFOCUS();
    if (m->VISIBLE && focus != w && focus != m) GRAPHICSHAPE_CLOSEDROPDOWN(w, d);
  }
  const int64_t px = INPUT_MOUSEX(), py = INPUT_MOUSEY();
  const bool primary = (INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) != 0;
  const bool inside = GRAPHICSHAPE_POINTINSIDE(w, px, py);
  if (d->KIND == GRAPHICSHAPEKIND_BUTTON) {
    if (primary) {
      // Sliding off a held button clears PRESSED, and sliding back sets it again, so only a
      // release inside counts as a click.
      if (inside) d->PRESSED = d->POINTERHELD = -1;
      else d->PRESSED = 0;
    } else {
      // The click is worked out before the flags it depends on are cleared.
      const bool click = d->POINTERHELD && d->PRESSED && inside;
      d->PRESSED = d->POINTERHELD = 0;
      if (click && !GRAPHICSHAPE_NOTIFYCHANGE(w, d)) return;
    }
  } else if (!primary) {
    d->POINTERHELD = 0;
  } else if (inside && !d->POINTERHELD) {
    // Marks the press as used, so holding the button down applies the value once and does not
    // follow the pointer.
    d->POINTERHELD = -1;
    if (!GRAPHICSHAPE_APPLYPOINTERVALUE(w, d, px, py)) return;
  }
  if (inside && !GRAPHICSHAPE_APPLYWHEEL(w, d, INPUT_MOUSEWHEEL())) return;
  (void)GRAPHICSHAPE_APPLYKEYBOARD(w, d);
}

// ---- the control procedures ----

void GRAPHICSHAPE_SETINTERACTIVE(WIDGET_STRUCT_* w, int64_t flag, WIDGETPROC onchange) {
  GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  if (!d) return;
  d->INTERACTIVE = flag ? -1 : 0;
  d->ONCHANGE = onchange;
  // Pointer and key state from an earlier interactive spell must not carry over.
  d->PRESSED = d->POINTERHELD = d->KEYLATCH = 0;
  if (flag) {
    w->UPDATE = GRAPHICSHAPE_UPDATE;
    w->FOCUSABLE = -1;
    return;
  }
  GRAPHICSHAPE_CLOSEDROPDOWN(w, d);
  w->UPDATE = nullptr;
  w->FOCUSABLE = 0;
  if (GUI_GETFOCUS() == w) GUI_SETFOCUS(nullptr);
}

bool GRAPHICSHAPE_ISINTERACTIVE(const WIDGET_STRUCT_* w) {
  const GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  return d && d->INTERACTIVE;
}

// Sets the value without reporting or counting a change. If there are items, the value is also
// held to their range and becomes the selection: 7 with 3 items gives 2 for both.
void GRAPHICSHAPE_SETVALUE(WIDGET_STRUCT_* w, int64_t value) {
  GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  if (!d) return;
  if (d->KIND == GRAPHICSHAPEKIND_CHECKBOX)
    value = value ? -1 : 0;
  else if (d->KIND == GRAPHICSHAPEKIND_CALENDAR)
    value = clampTo(value, 1, 31);
  else if (isLevelKind(d->KIND))
    value = clampTo(value, 0, 100);
  d->VALUE = value;
  if (d->ITEMCOUNT > 0) {
    d->VALUE = clampTo(d->VALUE, 0, d->ITEMCOUNT - 1);
    d->SELECTEDINDEX = d->VALUE;
  }
}

int64_t GRAPHICSHAPE_GETVALUE(const WIDGET_STRUCT_* w) {
  const GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  return d ? d->VALUE : 0;
}

void GRAPHICSHAPE_CLEARITEMS(WIDGET_STRUCT_* w) {
  GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  if (!d) return;
  for (GUITEXT& t : d->ITEMS) GUITEXT_RELEASE(t);
  d->ITEMCOUNT = 0;
  // -1 marks that nothing is selected; GRAPHICSHAPE_ADDITEM looks for it to select the first new
  // item.
  d->SELECTEDINDEX = -1;
  d->VALUE = 0;
  GRAPHICSHAPE_CLOSEDROPDOWN(w, d);
}

bool GRAPHICSHAPE_ADDITEM(WIDGET_STRUCT_* w, std::string_view text) {
  GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  if (!d || d->ITEMCOUNT >= GRAPHICSHAPE_MAXITEMS) return false;
  // The text goes into the first free slot before the count is raised, so a failed copy leaves the
  // list as it was.
  if (!GUITEXT_ASSIGN(d->ITEMS[d->ITEMCOUNT], text)) return false;
  d->ITEMCOUNT += 1;
  if (d->SELECTEDINDEX < 0) d->SELECTEDINDEX = d->VALUE = 0;
  // An open list would still show the items from its opening, so it is closed and refilled next
  // time.
  GRAPHICSHAPE_CLOSEDROPDOWN(w, d);
  return true;
}

int64_t GRAPHICSHAPE_GETSELECTEDINDEX(const WIDGET_STRUCT_* w) {
  const GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  return d ? d->SELECTEDINDEX : -1;
}

std::string GRAPHICSHAPE_GETSELECTEDITEM(const WIDGET_STRUCT_* w) {
  const GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  // The upper bound matters too: a radio group without items can hold index 0 to 2 while ITEMCOUNT
  // is 0.
  if (!d || d->SELECTEDINDEX < 0 || d->SELECTEDINDEX >= d->ITEMCOUNT) return std::string();
  return std::string(GUITEXT_VIEW(d->ITEMS[d->SELECTEDINDEX]));
}

// Counts reported changes only; GRAPHICSHAPE_SETVALUE and the item procedures do not raise it.
int64_t GRAPHICSHAPE_GETCHANGECOUNT(const WIDGET_STRUCT_* w) {
  const GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  return d ? d->CHANGECOUNT : 0;
}

bool GRAPHICSHAPE_ISDROPDOWNOPEN(const WIDGET_STRUCT_* w) {
  GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  if (!d) return false;
  // Although w is const, this lookup may clear a stored DROPDOWN that is no longer the shape's
  // menu.
  const WIDGET_STRUCT_* m = ownDropDown(w, d);
  return m && m->VISIBLE;
}
