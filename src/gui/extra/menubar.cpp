// The menu bar: record, headings, items, the open state, the hand-over of
// the keyboard to an application popup, notification and shortcuts.
#include "gui/extra/menubar.h"

#include <algorithm>

#include "gui/core/focus.h"
#include "gui/core/update.h"
#include "gui/widgets/menu.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {

// Flags are kept as -1 or 0. Setters compare the normalised value with the stored one, so 1 and 5
// both count as "already on" when -1 is stored.
int64_t truth(int64_t v) { return v ? -1 : 0; }

// Items of all headings share flat arrays with a fixed stretch of MENUBAR_MAXITEMS per heading:
// item 3 of heading 2 lies at 2 * MENUBAR_MAXITEMS + 3. It checks no range, so callers test the
// indices first.
int64_t slot(int64_t heading, int64_t item) { return heading * MENUBAR_MAXITEMS + item; }

bool headingInUse(const MENUBARDATA* d, int64_t heading) { return heading >= 0 && heading < d->HEADINGCOUNT; }

bool itemInUse(const MENUBARDATA* d, int64_t heading, int64_t item) {
  return headingInUse(d, heading) && item >= 0 && item < d->ITEMCOUNT[heading];
}

// Used for headings, items and the bar's own name. An empty text is refused here, while a shortcut
// text may be empty.
bool acceptableCaption(std::string_view label) {
  return !label.empty() && MENU_LABELCHARACTERCOUNT(label) <= MENU_MAXLABELCHARACTERS;
}

bool acceptableShortcutText(std::string_view text) { return MENU_LABELCHARACTERCOUNT(text) <= MENU_MAXLABELCHARACTERS; }

// Takes -1 as well, so the open heading can be passed without asking first whether one is open.
WIDGET_STRUCT_* popupOf(const MENUBARDATA* d, int64_t heading) {
  return headingInUse(d, heading) ? d->HEADINGPOPUP[heading] : nullptr;
}

void clearItemSlot(MENUBARDATA* d, int64_t s) {
  GUITEXT_RELEASE(d->ITEMLABEL[s]);
  GUITEXT_RELEASE(d->ITEMSHORTCUTTEXT[s]);
  d->ITEMCHECKED[s] = 0;
  d->ITEMENABLED[s] = 0;
  d->ITEMVISIBLE[s] = 0;
  d->ITEMSHORTCUTKEY[s] = 0;
  d->ITEMSHORTCUTMODIFIERS[s] = 0;
}

// Texts move by their bytes' owner, so the slot left behind is emptied
// without freeing what the new place now holds.
void moveItemSlot(MENUBARDATA* d, int64_t to, int64_t from) {
  d->ITEMLABEL[to] = d->ITEMLABEL[from];
  d->ITEMSHORTCUTTEXT[to] = d->ITEMSHORTCUTTEXT[from];
  d->ITEMLABEL[from] = GUITEXT{};
  d->ITEMSHORTCUTTEXT[from] = GUITEXT{};
  d->ITEMCHECKED[to] = d->ITEMCHECKED[from];
  d->ITEMENABLED[to] = d->ITEMENABLED[from];
  d->ITEMVISIBLE[to] = d->ITEMVISIBLE[from];
  d->ITEMSHORTCUTKEY[to] = d->ITEMSHORTCUTKEY[from];
  d->ITEMSHORTCUTMODIFIERS[to] = d->ITEMSHORTCUTMODIFIERS[from];
}

// The target's texts are released before they are overwritten, or their bytes would leak. The
// source keeps its popup pointer, counts and flags, so the caller must overwrite or clear it
// afterwards, as MENUBAR_REMOVEMENU does.
void moveHeading(MENUBARDATA* d, int64_t to, int64_t from) {
  GUITEXT_RELEASE(d->HEADINGLABEL[to]);
  d->HEADINGLABEL[to] = d->HEADINGLABEL[from];
  d->HEADINGLABEL[from] = GUITEXT{};
  d->HEADINGCOMMAND[to] = d->HEADINGCOMMAND[from];
  d->HEADINGPOPUP[to] = d->HEADINGPOPUP[from];
  d->HEADINGX[to] = d->HEADINGX[from];
  d->HEADINGWIDTH[to] = d->HEADINGWIDTH[from];
  d->POPUPWIDTH[to] = d->POPUPWIDTH[from];
  d->ITEMCOUNT[to] = d->ITEMCOUNT[from];
  d->HEADINGENABLED[to] = d->HEADINGENABLED[from];
  d->HEADINGVISIBLE[to] = d->HEADINGVISIBLE[from];
  for (int64_t i = 0; i < MENUBAR_MAXITEMS; ++i) {
    clearItemSlot(d, slot(to, i));
    moveItemSlot(d, slot(to, i), slot(from, i));
  }
}

// Leaves the place as MENUBAR_ADDMENU and MENUBAR_ADDITEM count on finding it: MENUBAR_ADDITEM,
// for one, does not reset the shortcut text of the slot it takes. The popup is only forgotten
// here; its widget must have been removed before.
void clearHeading(MENUBARDATA* d, int64_t heading) {
  GUITEXT_RELEASE(d->HEADINGLABEL[heading]);
  d->HEADINGPOPUP[heading] = nullptr;
  d->HEADINGX[heading] = 0;
  d->HEADINGWIDTH[heading] = 0;
  d->POPUPWIDTH[heading] = MENUBAR_MINIMUMLISTWIDTH;
  d->ITEMCOUNT[heading] = 0;
  d->HEADINGENABLED[heading] = 0;
  d->HEADINGVISIBLE[heading] = 0;
  d->HEADINGCOMMAND[heading] = 0;
  for (int64_t i = 0; i < MENUBAR_MAXITEMS; ++i) clearItemSlot(d, slot(heading, i));
}

// Walks the whole arrays rather than the places in use, which works because unused places hold
// empty texts. Attached popups are widgets of their own and are not released here.
void releaseRecord(MENUBARDATA* d) {
  for (GUITEXT& t : d->HEADINGLABEL) GUITEXT_RELEASE(t);
  for (GUITEXT& t : d->ITEMLABEL) GUITEXT_RELEASE(t);
  for (GUITEXT& t : d->ITEMSHORTCUTTEXT) GUITEXT_RELEASE(t);
  GUI_RELEASE(d);
}

// After an own item's caption or visibility changed: a highlight that is no
// longer selectable moves to the first selectable item.
void recheckSelection(MENUBARDATA* d, int64_t heading) {
  // A highlight of -1 fails the test too, so an item that has just become selectable can take the
  // highlight in an open list that had none.
  if (heading == d->OPENHEADING && !MENUBAR_ISSELECTABLE(d, heading, d->SELECTEDITEM))
    d->SELECTEDITEM = MENUBAR_FIRSTSELECTABLEITEM(d, heading);
}

// Ends only the open state. The hot heading and the press fields stay as they are, unlike in
// MENUBAR_CANCELINPUT, and closing a popup is left to the caller.
void closeState(WIDGET_STRUCT_* w, MENUBARDATA* d) {
  d->OPENHEADING = -1;
  d->SELECTEDITEM = -1;
  w->POINTEREVERYWHERE = 0;
}

// The bar still the same one it was before a call-out: the same registered
// widget holding the same record.
bool stillTheBar(WIDGET_STRUCT_* w, int64_t id, const MENUBARDATA* d) {
  // The registry test must come first: w is read only once it is known to be the same live widget.
  return GUI_ISSAMEREGISTEREDWIDGET(w, id) && w->DATA == d;
}

// Stores a shortcut on an own item or hands it to the heading's popup; the
// text-only setter passes key 0 and keeps the item's own key.
bool storeShortcut(WIDGET_STRUCT_* w, int64_t heading, int64_t item, bool withkey, int64_t key, int64_t modifiers,
                   std::string_view text) {
  // An attached popup owns the items, so the index is then the popup's and is checked there, not
  // against the bar's own count.
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d || !acceptableShortcutText(text)) return false;
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_SETITEMSHORTCUT(popup, item, key, modifiers, text);
  if (!itemInUse(d, heading, item)) return false;
  const int64_t s = slot(heading, item);
  if (MENUBAR_ISSEPARATOR(GUITEXT_VIEW(d->ITEMLABEL[s]))) return false;
  // The text is stored first because it is the step that can fail; a failure then leaves the old
  // key and modifiers in place.
  if (!GUITEXT_ASSIGN(d->ITEMSHORTCUTTEXT[s], text)) return false;
  if (withkey) {
    d->ITEMSHORTCUTKEY[s] = key;
    d->ITEMSHORTCUTMODIFIERS[s] = modifiers;
  }
  // The shortcut text takes room in the list, so the width must follow it.
  MENUBAR_RECALCULATEPOPUPWIDTH(d, heading);
  return true;
}

}  // namespace

// The destroy callback marks a widget as a menu bar. The result is also null once MENUBAR_DESTROY
// has cleared DATA.
MENUBARDATA* MENUBAR_DATA(WIDGET_STRUCT_* w) {
  return w && w->DESTROY == MENUBAR_DESTROY ? static_cast<MENUBARDATA*>(w->DATA) : nullptr;
}

// The common guard of the heading and item procedures: a record comes back only for a menu bar
// with that heading in use, so they may index the heading arrays without a further check.
MENUBARDATA* MENUBAR_HEADINGDATA(WIDGET_STRUCT_* w, int64_t heading) {
  MENUBARDATA* d = MENUBAR_DATA(w);
  return d && headingInUse(d, heading) ? d : nullptr;
}

WIDGET_STRUCT_* MENUBAR_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width) {
  if (!acceptableCaption(name)) return nullptr;
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width < 40 ? 40 : width, MENUBAR_HEIGHT);
  if (!w) return nullptr;
  // No constructor runs, and HEADINGCOUNT, the texts and the handler are not set below, so the
  // record relies on GUI_ALLOCATE handing out zeroed memory. Only the fields whose idle value is
  // -1 are filled in.
  auto* d = static_cast<MENUBARDATA*>(GUI_ALLOCATE(sizeof(MENUBARDATA)));
  if (!d) {
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  d->OPENHEADING = -1;
  d->HOTHEADING = -1;
  d->SELECTEDITEM = -1;
  d->PRESSHEADING = -1;
  d->PRESSITEM = -1;
  d->PRESSOPENHEADING = -1;
  w->VISIBLE = -1;
  w->ENABLED = -1;
  w->FOCUSABLE = -1;
  w->CONSUMESENTER = -1;
  w->CONSUMESESCAPE = -1;
  w->GLOBALKEYBOARD = -1;  // keys reach the bar without the focus
  w->RENDER = MENUBAR_RENDER;
  w->UPDATE = MENUBAR_UPDATE;
  w->ACTIVATE = MENUBAR_ACTIVATE;
  w->DESTROY = MENUBAR_DESTROY;
  w->CANCELINPUT = MENUBAR_CANCELINPUT;
  w->DATA = d;
  return w;
}

// Clearing DATA makes a second call harmless and lets procedures that hold the old record across a
// call-out notice, through their comparison with w->DATA, that it is gone.
void MENUBAR_DESTROY(WIDGET_STRUCT_* w) {
  if (!w || !w->DATA) return;
  releaseRecord(static_cast<MENUBARDATA*>(w->DATA));
  w->DATA = nullptr;
}

// ---- headings ----

int64_t MENUBAR_ADDMENU(WIDGET_STRUCT_* w, std::string_view label) {
  MENUBARDATA* d = MENUBAR_DATA(w);
  if (!d || !acceptableCaption(label) || d->HEADINGCOUNT >= MENUBAR_MAXHEADINGS) return -1;
  const int64_t h = d->HEADINGCOUNT;
  // The label goes into the first unused place, and HEADINGCOUNT grows only after it is stored.
  // When memory runs out the bar therefore still has its old headings.
  if (!GUITEXT_ASSIGN(d->HEADINGLABEL[h], label)) return -1;
  d->HEADINGVISIBLE[h] = -1;
  d->HEADINGENABLED[h] = -1;
  d->HEADINGCOMMAND[h] = 0;
  d->HEADINGPOPUP[h] = nullptr;
  d->ITEMCOUNT[h] = 0;
  d->POPUPWIDTH[h] = MENUBAR_MINIMUMLISTWIDTH;
  d->HEADINGCOUNT = h + 1;
  MENUBAR_RECALCULATEHEADINGS(d);
  return h;
}

// Closing and removing a popup can call out to code that changes or destroys the bar. The registry
// id and the record pointer are therefore taken first and compared again after each such step,
// before the arrays are touched.
bool MENUBAR_REMOVEMENU(WIDGET_STRUCT_* w, int64_t heading) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  const bool registered = GUI_ISWIDGETREGISTERED(w);
  const int64_t id = w->REGISTRYID;
  // A bar that is not registered cannot pass the identity test after the popup's removal, so this
  // case is refused before anything changes.
  if (!registered && d->HEADINGPOPUP[heading]) return false;
  MENUBAR_CANCELINPUT(w);
  if (w->DATA != d) return false;
  if (d->HEADINGPOPUP[heading]) {
    if (!MENUBAR_CLEARMENUPOPUP(w, heading)) return false;
    // The bar itself left the registry during the popup's removal. Its record must not be touched
    // any more, and the heading counts as removed.
    if (!GUI_ISWIDGETREGISTERED(w)) return true;
    if (!stillTheBar(w, id, d)) return false;
  }
  // Later headings close up by one place. Removing heading 1 of 4 moves 2 to 1 and 3 to 2, then
  // clears place 3, which still holds leftovers of the last move. Callers' indices above the
  // removed heading drop by one.
  for (int64_t h = heading; h + 1 < d->HEADINGCOUNT; ++h) moveHeading(d, h, h + 1);
  clearHeading(d, d->HEADINGCOUNT - 1);
  d->HEADINGCOUNT -= 1;
  MENUBAR_RECALCULATEHEADINGS(d);
  return true;
}

int64_t MENUBAR_GETMENUCOUNT(WIDGET_STRUCT_* w) {
  MENUBARDATA* d = MENUBAR_DATA(w);
  return d ? d->HEADINGCOUNT : -1;
}

std::string MENUBAR_GETMENULABEL(WIDGET_STRUCT_* w, int64_t heading) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  return d ? std::string(GUITEXT_VIEW(d->HEADINGLABEL[heading])) : std::string();
}

bool MENUBAR_SETMENULABEL(WIDGET_STRUCT_* w, int64_t heading, std::string_view label) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d || !acceptableCaption(label)) return false;
  // The new text is copied before the old one is given up, so a lack of memory changes neither the
  // label nor the open state. The copy's bytes then pass to the record and must not be released
  // here.
  GUITEXT copy{};
  if (!GUITEXT_ASSIGN(copy, label)) return false;
  MENUBAR_CANCELINPUT(w);
  GUITEXT_RELEASE(d->HEADINGLABEL[heading]);
  d->HEADINGLABEL[heading] = copy;
  MENUBAR_RECALCULATEHEADINGS(d);
  return true;
}

bool MENUBAR_GETMENUVISIBLE(WIDGET_STRUCT_* w, int64_t heading) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  return d && d->HEADINGVISIBLE[heading];
}

bool MENUBAR_SETMENUVISIBLE(WIDGET_STRUCT_* w, int64_t heading, int64_t flag) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  // Setting the value already stored leaves an open menu alone. A real change cancels the input
  // first, because the headings to the right shift when the widths are laid out again.
  if (truth(flag) != d->HEADINGVISIBLE[heading]) {
    MENUBAR_CANCELINPUT(w);
    d->HEADINGVISIBLE[heading] = truth(flag);
    MENUBAR_RECALCULATEHEADINGS(d);
  }
  return true;
}

bool MENUBAR_GETMENUENABLED(WIDGET_STRUCT_* w, int64_t heading) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  return d && d->HEADINGENABLED[heading];
}

bool MENUBAR_SETMENUENABLED(WIDGET_STRUCT_* w, int64_t heading, int64_t flag) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  // Only the state changes, not the layout: a disabled heading keeps its place, so nothing is
  // measured again.
  if (truth(flag) != d->HEADINGENABLED[heading]) {
    MENUBAR_CANCELINPUT(w);
    d->HEADINGENABLED[heading] = truth(flag);
  }
  return true;
}

bool MENUBAR_GETMENUCOMMAND(WIDGET_STRUCT_* w, int64_t heading) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  return d && d->HEADINGCOMMAND[heading];
}

bool MENUBAR_SETMENUCOMMAND(WIDGET_STRUCT_* w, int64_t heading, int64_t flag) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  // A command heading reports a selection itself and may have neither items nor a popup.
  // MENUBAR_ADDITEM and MENUBAR_SETMENUPOPUP keep the same rule from their side.
  if (flag && (d->ITEMCOUNT[heading] > 0 || d->HEADINGPOPUP[heading])) return false;
  MENUBAR_CANCELINPUT(w);
  d->HEADINGCOMMAND[heading] = truth(flag);
  return true;
}

WIDGET_STRUCT_* MENUBAR_GETMENUPOPUP(WIDGET_STRUCT_* w, int64_t heading) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  return d ? d->HEADINGPOPUP[heading] : nullptr;
}

// Attaches an application's menu to the heading, after which the item procedures pass on to it.
// Attaching the same menu again succeeds without change, but another one is refused until
// MENUBAR_CLEARMENUPOPUP has run. The menu must be the root of its tree, without a parent, and
// have at least one item.
bool MENUBAR_SETMENUPOPUP(WIDGET_STRUCT_* w, int64_t heading, WIDGET_STRUCT_* menu) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d || !menu || d->HEADINGCOMMAND[heading]) return false;
  if (d->HEADINGPOPUP[heading] == menu) return true;
  if (d->HEADINGPOPUP[heading] || !MENU_ISMENU(menu) || menu->PARENT || MENU_GETROOT(menu) != menu ||
      MENU_GETITEMCOUNT(menu) < 1)
    return false;
  if (!GUI_ISWIDGETREGISTERED(menu)) GUI_ADDWIDGET(menu);
  if (!GUI_ISWIDGETREGISTERED(menu)) return false;
  GUI_SETPARENT(menu, w);
  // GUI_SETPARENT's effect is read back from PARENT. The heading takes the popup only at the very
  // end, so a refusal on the way leaves it without one.
  if (menu->PARENT != w) return false;
  MENU_SETMENUBAROWNER(menu, w);
  MENU_SETMENUBARHANDLER(menu, MENUBAR_POPUPNAVIGATION, w);
  d->HEADINGPOPUP[heading] = menu;
  return true;
}

bool MENUBAR_CLEARMENUPOPUP(WIDGET_STRUCT_* w, int64_t heading) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading];
  if (!popup) return true;
  // The id is read while the bar is known to exist; closing and removing the popup may call out,
  // and stillTheBar needs it afterwards.
  const int64_t id = w->REGISTRYID;
  // The popup is closed while the heading still points to it, since MENUBAR_SETOPENSTATE finds it
  // through HEADINGPOPUP.
  if (d->OPENHEADING == heading) MENUBAR_SETOPENSTATE(w, d, -1);
  if (!GUI_REMOVEWIDGETPTR(popup)) return false;
  if (stillTheBar(w, id, d)) d->HEADINGPOPUP[heading] = nullptr;
  return true;
}

// ---- items ----

int64_t MENUBAR_ADDITEM(WIDGET_STRUCT_* w, int64_t heading, std::string_view label) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d || !acceptableCaption(label) || d->HEADINGCOMMAND[heading] || d->HEADINGPOPUP[heading] ||
      d->ITEMCOUNT[heading] >= MENUBAR_MAXITEMS)
    return -1;
  const int64_t item = d->ITEMCOUNT[heading];
  const int64_t s = slot(heading, item);
  // As with headings, the count grows only after the label is stored, so a failure adds nothing. A
  // new item starts visible, enabled, unchecked and without a shortcut key.
  if (!GUITEXT_ASSIGN(d->ITEMLABEL[s], label)) return -1;
  d->ITEMVISIBLE[s] = -1;
  d->ITEMENABLED[s] = -1;
  d->ITEMCHECKED[s] = 0;
  d->ITEMSHORTCUTKEY[s] = 0;
  d->ITEMSHORTCUTMODIFIERS[s] = 0;
  d->ITEMCOUNT[heading] = item + 1;
  MENUBAR_RECALCULATEPOPUPWIDTH(d, heading);
  return item;
}

int64_t MENUBAR_GETITEMCOUNT(WIDGET_STRUCT_* w, int64_t heading) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return 0;
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_GETITEMCOUNT(popup);
  return d->ITEMCOUNT[heading];
}

std::string MENUBAR_GETITEMLABEL(WIDGET_STRUCT_* w, int64_t heading, int64_t item) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return std::string();
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_GETITEMLABEL(popup, item);
  return itemInUse(d, heading, item) ? std::string(GUITEXT_VIEW(d->ITEMLABEL[slot(heading, item)])) : std::string();
}

bool MENUBAR_SETITEMLABEL(WIDGET_STRUCT_* w, int64_t heading, int64_t item, std::string_view label) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d || !acceptableCaption(label)) return false;
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_SETITEMLABEL(popup, item, label);
  // Relabelling may turn an item into a separator or back. That changes the list's width and may
  // take the highlight away, so both are worked out again below.
  if (!itemInUse(d, heading, item) || !GUITEXT_ASSIGN(d->ITEMLABEL[slot(heading, item)], label)) return false;
  MENUBAR_RECALCULATEPOPUPWIDTH(d, heading);
  recheckSelection(d, heading);
  return true;
}

bool MENUBAR_GETITEMVISIBLE(WIDGET_STRUCT_* w, int64_t heading, int64_t item) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_GETITEMVISIBLE(popup, item);
  return itemInUse(d, heading, item) && d->ITEMVISIBLE[slot(heading, item)];
}

bool MENUBAR_SETITEMVISIBLE(WIDGET_STRUCT_* w, int64_t heading, int64_t item, int64_t flag) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_SETITEMVISIBLE(popup, item, flag);
  if (!itemInUse(d, heading, item)) return false;
  d->ITEMVISIBLE[slot(heading, item)] = truth(flag);
  MENUBAR_RECALCULATEPOPUPWIDTH(d, heading);
  recheckSelection(d, heading);
  // Hiding the last visible item would leave an empty list open. Separators and disabled items
  // count as visible here, so a list of nothing else stays open without a highlight.
  if (heading == d->OPENHEADING && MENUBAR_VISIBLEITEMCOUNT(d, heading) == 0) MENUBAR_SETOPENSTATE(w, d, -1);
  return true;
}

bool MENUBAR_GETITEMCHECKED(WIDGET_STRUCT_* w, int64_t heading, int64_t item) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_GETITEMCHECKED(popup, item);
  return itemInUse(d, heading, item) && d->ITEMCHECKED[slot(heading, item)];
}

bool MENUBAR_SETITEMCHECKED(WIDGET_STRUCT_* w, int64_t heading, int64_t item, int64_t flag) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_SETITEMCHECKED(popup, item, flag);
  if (!itemInUse(d, heading, item) || MENUBAR_ISSEPARATOR(GUITEXT_VIEW(d->ITEMLABEL[slot(heading, item)])))
    return false;
  d->ITEMCHECKED[slot(heading, item)] = truth(flag);
  return true;
}

bool MENUBAR_GETITEMENABLED(WIDGET_STRUCT_* w, int64_t heading, int64_t item) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_GETITEMENABLED(popup, item);
  return itemInUse(d, heading, item) && d->ITEMENABLED[slot(heading, item)];
}

bool MENUBAR_SETITEMENABLED(WIDGET_STRUCT_* w, int64_t heading, int64_t item, int64_t flag) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_SETITEMENABLED(popup, item, flag);
  if (!itemInUse(d, heading, item) || MENUBAR_ISSEPARATOR(GUITEXT_VIEW(d->ITEMLABEL[slot(heading, item)])))
    return false;
  d->ITEMENABLED[slot(heading, item)] = truth(flag);
  // The highlight goes on to the next selectable item, wrapping at the end, where hiding an item
  // sends it to the first one. It becomes -1 when nothing selectable is left.
  if (!flag && heading == d->OPENHEADING && item == d->SELECTEDITEM)
    d->SELECTEDITEM = MENUBAR_MOVESELECTABLEITEM(d, heading, item, +1);
  return true;
}

std::string MENUBAR_GETITEMSHORTCUTTEXT(WIDGET_STRUCT_* w, int64_t heading, int64_t item) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return std::string();
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_GETITEMSHORTCUTTEXT(popup, item);
  return itemInUse(d, heading, item) ? std::string(GUITEXT_VIEW(d->ITEMSHORTCUTTEXT[slot(heading, item)]))
                                     : std::string();
}

bool MENUBAR_SETITEMSHORTCUTTEXT(WIDGET_STRUCT_* w, int64_t heading, int64_t item, std::string_view text) {
  return storeShortcut(w, heading, item, false, 0, 0, text);
}

bool MENUBAR_GETITEMSHORTCUT(WIDGET_STRUCT_* w, int64_t heading, int64_t item, int64_t* key, int64_t* modifiers) {
  // Both results are zeroed before any check, so a caller never reads old values after false.
  // False also means that the item exists but has no key.
  if (key) *key = 0;
  if (modifiers) *modifiers = 0;
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d || !key || !modifiers) return false;
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) return MENU_GETITEMSHORTCUT(popup, item, key, modifiers);
  if (!itemInUse(d, heading, item)) return false;
  *key = d->ITEMSHORTCUTKEY[slot(heading, item)];
  *modifiers = d->ITEMSHORTCUTMODIFIERS[slot(heading, item)];
  return *key != 0;
}

bool MENUBAR_SETITEMSHORTCUT(WIDGET_STRUCT_* w, int64_t heading, int64_t item, int64_t key, int64_t modifiers,
                             std::string_view text) {
  // Key and text go together: a key needs a text to show, and key 0 is accepted only with no
  // modifiers and an empty text, which removes the shortcut.
  if (key < 0 || key > 255 || modifiers < 0 || modifiers > 7) return false;
  if (key == 0 && (modifiers != 0 || !text.empty())) return false;
  if (key != 0 && text.empty()) return false;
  return storeShortcut(w, heading, item, true, key, modifiers, text);
}

// ---- notification and the open state ----

void MENUBAR_SETSELECTIONHANDLER(WIDGET_STRUCT_* w, MENUBARSELECTIONPROC handler, int64_t context) {
  // One handler per bar: a new one replaces the old, and null ends the notification while
  // selections still close the list.
  MENUBARDATA* d = MENUBAR_DATA(w);
  if (!d) return;
  d->SELECTIONHANDLER = handler;
  d->SELECTIONCONTEXT = context;
}

// Opens the given heading, or closes the bar for -1. True means the request was accepted:
// MENUBAR_SETOPENSTATE still closes the bar instead when the heading is hidden or disabled, or
// when its own items are all hidden.
bool MENUBAR_SETOPENMENU(WIDGET_STRUCT_* w, int64_t heading) {
  MENUBARDATA* d = MENUBAR_DATA(w);
  if (!d || heading < -1 || heading >= d->HEADINGCOUNT) return false;
  if (heading >= 0) {
    WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading];
    if (popup && MENU_GETVISIBLEITEMCOUNT(popup) < 1) return false;
    if (!popup && d->ITEMCOUNT[heading] == 0) return false;
  }
  MENUBAR_SETOPENSTATE(w, d, heading);
  return true;
}

int64_t MENUBAR_GETOPENMENU(WIDGET_STRUCT_* w) {
  MENUBARDATA* d = MENUBAR_DATA(w);
  return d ? d->OPENHEADING : -1;
}

int64_t MENUBAR_GETHOTMENU(WIDGET_STRUCT_* w) {
  MENUBARDATA* d = MENUBAR_DATA(w);
  return d ? d->HOTHEADING : -1;
}

bool MENUBAR_GETHEADINGBOUNDS(WIDGET_STRUCT_* w, int64_t heading, int64_t* x, int64_t* y, int64_t* width,
                              int64_t* height) {
  if (x) *x = 0;
  if (y) *y = 0;
  if (width) *width = 0;
  if (height) *height = 0;
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d || !x || !y || !width || !height) return false;
  if (!w->EFFECTIVEVISIBLE || w->WIDTH < 1 || w->HEIGHT < 1 || !d->HEADINGVISIBLE[heading] ||
      d->HEADINGWIDTH[heading] <= 0)
    return false;
  // The box is cut to the bar's own sides. With the bar at 100 and 200 wide, a heading at 180 with
  // width 50 would span 280 to 330; it is reported as x 280, width 20. One wholly beyond the edge
  // gives false.
  const int64_t edge = w->ABSX;
  const int64_t left = std::max(edge, edge + d->HEADINGX[heading]);
  const int64_t right = std::min(edge + w->WIDTH, edge + d->HEADINGX[heading] + d->HEADINGWIDTH[heading]);
  if (left >= right) return false;
  *x = left;
  *y = w->ABSY;
  *width = right - left;
  *height = w->HEIGHT;
  return true;
}

bool MENUBAR_ACTIVATEMENU(WIDGET_STRUCT_* w, int64_t heading) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d || !MENUBAR_HEADINGAVAILABLE(d, heading)) return false;
  // A command heading has no list to open, so its selection is reported at once with item -1.
  if (d->HEADINGCOMMAND[heading]) {
    MENUBAR_NOTIFYSELECTION(w, d, heading, -1);
    return true;
  }
  return MENUBAR_SETOPENMENU(w, heading);
}

bool MENUBAR_ACTIVATEITEM(WIDGET_STRUCT_* w, int64_t heading, int64_t item) {
  MENUBARDATA* d = MENUBAR_HEADINGDATA(w, heading);
  if (!d) return false;
  if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading])
    return MENUBAR_HEADINGAVAILABLE(d, heading) && MENU_ACTIVATEITEM(popup, item);
  if (!MENUBAR_ISSELECTABLE(d, heading, item)) return false;
  MENUBAR_NOTIFYSELECTION(w, d, heading, item);
  return true;
}

// Works as a toggle: an open bar closes, a closed one opens its first available heading, found by
// stepping on from -1.
void MENUBAR_ACTIVATE(WIDGET_STRUCT_* w) {
  MENUBARDATA* d = MENUBAR_DATA(w);
  if (!d) return;
  if (d->OPENHEADING >= 0) {
    MENUBAR_SETOPENSTATE(w, d, -1);
    return;
  }
  if (d->HEADINGCOUNT > 0) MENUBAR_SETOPENSTATE(w, d, MENUBAR_NEXTHEADING(d, -1, +1));
}

void MENUBAR_CANCELINPUT(WIDGET_STRUCT_* w) {
  MENUBARDATA* d = MENUBAR_DATA(w);
  if (!d) return;
  // The popup must be looked up before OPENHEADING is cleared, or it could no longer be found. It
  // is closed last, so that its call-back meets a bar already idle and the fields are not written
  // after the call-out.
  WIDGET_STRUCT_* popup = popupOf(d, d->OPENHEADING);
  d->OPENHEADING = -1;
  d->HOTHEADING = -1;
  d->SELECTEDITEM = -1;
  d->POINTERDOWN = 0;
  d->PRESSHEADING = -1;
  d->PRESSITEM = -1;
  d->PRESSOPENHEADING = -1;
  w->POINTEREVERYWHERE = 0;
  if (popup) MENU_CLOSETREE(popup);
}

// The one place where a heading opens; other procedures pass through here. It closes the old
// popup, then opens the new heading's popup or own list, or ends closed when the heading cannot
// open. A heading of -1 simply closes.
void MENUBAR_SETOPENSTATE(WIDGET_STRUCT_* w, MENUBARDATA* d, int64_t heading) {
  const int64_t old = d->OPENHEADING;
  WIDGET_STRUCT_* oldpopup = popupOf(d, old);
  // A popup already on show is left as it is. If it was hidden meanwhile, the code goes on and
  // shows it again.
  if (heading == old && oldpopup && oldpopup->VISIBLE) return;
  if (heading != old && oldpopup) {
    // The popup's call-back with 0 then finds the bar already closed.
    closeState(w, d);
    MENU_CLOSETREE(oldpopup);
  }
  // Something must be there to show: a heading whose items are all hidden ends in the closed state
  // below.
  const bool openable = headingInUse(d, heading) && d->HEADINGVISIBLE[heading] && d->HEADINGENABLED[heading] &&
                        (d->HEADINGPOPUP[heading] ? MENU_GETVISIBLEITEMCOUNT(d->HEADINGPOPUP[heading]) > 0
                                                  : MENUBAR_VISIBLEITEMCOUNT(d, heading) > 0);
  if (openable) {
    d->OPENHEADING = heading;
    d->HOTHEADING = heading;
    d->SELECTEDITEM = MENUBAR_FIRSTSELECTABLEITEM(d, heading);
    w->POINTEREVERYWHERE = -1;
    if (WIDGET_STRUCT_* popup = d->HEADINGPOPUP[heading]) {
      // The popup hangs from the heading's left edge, directly under the bar.
      MENU_SHOWAT(popup, w->ABSX + d->HEADINGX[heading], w->ABSY + MENUBAR_HEIGHT, -1);
      // Shown inside the update pass, the popup would still count as hidden
      // when the pass ends and lose the focus it has just taken.
      GUI_REFRESHLAYOUT();
    } else {
      // An own list is part of the bar, so the bar itself takes the focus and comes to the front;
      // a popup is a widget of its own.
      GUI_SETFOCUS(w);
      GUI_BRINGTOFRONT(w);
    }
    return;
  }
  closeState(w, d);
  // A command heading never passes the openable test, as it has no items. Moving to it closes the
  // list but marks the heading hot and focuses the bar, so the user still sees where the selection
  // stands.
  if (headingInUse(d, heading) && d->HEADINGCOMMAND[heading] && d->HEADINGVISIBLE[heading] &&
      d->HEADINGENABLED[heading]) {
    d->HOTHEADING = heading;
    GUI_SETFOCUS(w);
  }
}

// Called by an attached popup: -1 and +1 ask for the neighbouring heading, 0 says the popup has
// closed. The context is a bare widget pointer, so the registry is asked before anything is read
// through it.
void MENUBAR_POPUPNAVIGATION(void* context, int64_t direction) {
  auto* w = static_cast<WIDGET_STRUCT_*>(context);
  if (!GUI_ISWIDGETREGISTERED(w)) return;
  MENUBARDATA* d = MENUBAR_DATA(w);
  if (!d) return;
  if (direction == -1 || direction == +1) {
    const int64_t next = MENUBAR_NEXTHEADING(d, d->OPENHEADING, direction);
    // With a single available heading the search wraps round to the one already open, and nothing
    // needs to change.
    if (next != d->OPENHEADING) MENUBAR_SETOPENSTATE(w, d, next);
  } else if (direction == 0 && d->OPENHEADING >= 0) {
    MENUBAR_SETOPENSTATE(w, d, -1);
  }
}

// Every selection of an own item or command heading is reported through here. The checks are made
// again, so a hidden, disabled or separator item is never reported.
void MENUBAR_NOTIFYSELECTION(WIDGET_STRUCT_* w, MENUBARDATA* d, int64_t heading, int64_t item) {
  if (!headingInUse(d, heading)) return;
  if (item == -1) {
    if (!d->HEADINGCOMMAND[heading] || !MENUBAR_HEADINGAVAILABLE(d, heading)) return;
  } else if (!MENUBAR_ISSELECTABLE(d, heading, item)) {
    return;
  }
  // Handler and context are copied before closing, since that may call out. The handler runs last,
  // with the list already closed, and neither w nor d is used after it, so it may remove the bar.
  const MENUBARSELECTIONPROC handler = d->SELECTIONHANDLER;
  const int64_t context = d->SELECTIONCONTEXT;
  MENUBAR_SETOPENSTATE(w, d, -1);
  if (handler) handler(context, heading, item);
}

// Own items come first, in heading and item order, then the attached popups; the first match ends
// the search. It must return straight after the notification, because the handler may have changed
// or freed the record being walked.
bool MENUBAR_ACTIVATESHORTCUT(WIDGET_STRUCT_* w, MENUBARDATA* d) {
  for (int64_t h = 0; h < d->HEADINGCOUNT; ++h) {
    for (int64_t i = 0; i < d->ITEMCOUNT[h]; ++i) {
      const int64_t s = slot(h, i);
      if (d->ITEMSHORTCUTKEY[s] == 0 || !MENUBAR_ISSELECTABLE(d, h, i)) continue;
      if (!INPUT_EXACTMODIFIEDKEYPRESSEVENT(d->ITEMSHORTCUTKEY[s], d->ITEMSHORTCUTMODIFIERS[s])) continue;
      MENUBAR_NOTIFYSELECTION(w, d, h, i);
      return true;
    }
  }
  for (int64_t h = 0; h < d->HEADINGCOUNT; ++h) {
    if (d->HEADINGPOPUP[h] && MENUBAR_HEADINGAVAILABLE(d, h) && MENU_ACTIVATESHORTCUT(d->HEADINGPOPUP[h])) return true;
  }
  return false;
}

// ---- queries over the record ----

bool MENUBAR_HEADINGAVAILABLE(const MENUBARDATA* d, int64_t heading) {
  if (!d || !headingInUse(d, heading) || !d->HEADINGVISIBLE[heading] || !d->HEADINGENABLED[heading]) return false;
  return !d->HEADINGPOPUP[heading] || MENU_GETVISIBLEITEMCOUNT(d->HEADINGPOPUP[heading]) > 0;
}

// The heading must be visible and enabled too, so switching a heading off also silences its items'
// shortcuts.
bool MENUBAR_ISSELECTABLE(const MENUBARDATA* d, int64_t heading, int64_t item) {
  if (!d || !itemInUse(d, heading, item) || !d->HEADINGVISIBLE[heading] || !d->HEADINGENABLED[heading]) return false;
  const int64_t s = slot(heading, item);
  return d->ITEMVISIBLE[s] && d->ITEMENABLED[s] && !MENUBAR_ISSEPARATOR(GUITEXT_VIEW(d->ITEMLABEL[s]));
}

// A separator is a single dash with any number of spaces around it: " - " is one, while "--", an
// empty caption and one of spaces alone are not.
bool MENUBAR_ISSEPARATOR(std::string_view caption) {
  const size_t first = caption.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const size_t last = caption.find_last_not_of(' ');
  return last == first && caption[first] == '-';
}

std::string MENUBAR_DISPLAYTEXT(std::string_view caption) {
  std::string display;
  int64_t scancode = 0, position = -1;
  // A caption without a mnemonic is shown as it is.
  (void)GUI_PARSEMNEMONICCAPTION(caption, &display, &scancode, &position);
  return display;
}

int64_t MENUBAR_MNEMONICDISPLAYINDEX(std::string_view caption, int64_t* scancode) {
  std::string display;
  int64_t code = 0, position = -1;
  // Code and position are reset on failure, so whatever the parser left in them is not taken for a
  // mnemonic. The caller then gets -1 and scancode 0.
  if (!GUI_PARSEMNEMONICCAPTION(caption, &display, &code, &position)) {
    code = 0;
    position = -1;
  }
  if (scancode) *scancode = code;
  return position;
}

int64_t MENUBAR_VISIBLEITEMCOUNT(const MENUBARDATA* d, int64_t heading) {
  if (!d || !headingInUse(d, heading)) return 0;
  int64_t n = 0;
  for (int64_t i = 0; i < d->ITEMCOUNT[heading]; ++i)
    if (d->ITEMVISIBLE[slot(heading, i)]) ++n;
  return n;
}

// Turns a row of the drawn list into an item index by counting down over visible items. With item
// 1 of three hidden, row 1 passes item 0, skips item 1 and gives item 2. A row past the end gives
// -1.
int64_t MENUBAR_ITEMATVISIBLEROW(const MENUBARDATA* d, int64_t heading, int64_t row) {
  if (!d || !headingInUse(d, heading) || row < 0) return -1;
  for (int64_t i = 0; i < d->ITEMCOUNT[heading]; ++i) {
    if (!d->ITEMVISIBLE[slot(heading, i)]) continue;
    if (row-- == 0) return i;
  }
  return -1;
}

int64_t MENUBAR_FIRSTSELECTABLEITEM(const MENUBARDATA* d, int64_t heading) {
  if (!d || !headingInUse(d, heading)) return -1;
  for (int64_t i = 0; i < d->ITEMCOUNT[heading]; ++i)
    if (MENUBAR_ISSELECTABLE(d, heading, i)) return i;
  return -1;
}

int64_t MENUBAR_LASTSELECTABLEITEM(const MENUBARDATA* d, int64_t heading) {
  if (!d || !headingInUse(d, heading)) return -1;
  for (int64_t i = d->ITEMCOUNT[heading] - 1; i >= 0; --i)
    if (MENUBAR_ISSELECTABLE(d, heading, i)) return i;
  return -1;
}

// Steps from `from` in the direction of `step`, wrapping at both ends, for at most as many steps
// as there are items. The start itself is tried last, so a sole selectable item is returned again.
int64_t MENUBAR_MOVESELECTABLEITEM(const MENUBARDATA* d, int64_t heading, int64_t from, int64_t step) {
  if (!d || !headingInUse(d, heading) || d->ITEMCOUNT[heading] == 0) return -1;
  const int64_t count = d->ITEMCOUNT[heading];
  int64_t at = from;
  for (int64_t n = 0; n < count; ++n) {
    at += step;
    if (at < 0) at = count - 1;
    if (at >= count) at = 0;
    if (MENUBAR_ISSELECTABLE(d, heading, at)) return at;
  }
  return -1;
}

// Starting at -1 with +1 tries heading 0 first; with three headings, going on from 2 gives 3 and
// wraps to 0. The start is tried last, so the result may equal `from`; -1 means none is available.
int64_t MENUBAR_NEXTHEADING(const MENUBARDATA* d, int64_t from, int64_t direction) {
  if (!d || d->HEADINGCOUNT == 0) return -1;
  int64_t at = from;
  for (int64_t n = 0; n < d->HEADINGCOUNT; ++n) {
    at += direction;
    if (at < 0) at = d->HEADINGCOUNT - 1;
    if (at >= d->HEADINGCOUNT) at = 0;
    if (MENUBAR_HEADINGAVAILABLE(d, at)) return at;
  }
  return -1;
}

// Must run after any change of labels, visibility or number of headings. A hidden heading gets a
// position and width but does not move the next one on: widths 66, 36 (hidden) and 40 start at 0,
// 66 and 66.
void MENUBAR_RECALCULATEHEADINGS(MENUBARDATA* d) {
  int64_t x = 0;
  for (int64_t h = 0; h < d->HEADINGCOUNT; ++h) {
    int64_t width = BACKEND_GETTEXTWIDTH(MENUBAR_DISPLAYTEXT(GUITEXT_VIEW(d->HEADINGLABEL[h]))) + 16;
    // Short labels are widened to 36: a text 10 wide gives 26 and is raised, one 50 wide gives 66
    // and stays.
    if (width <= 35) width = 36;
    d->HEADINGX[h] = x;
    d->HEADINGWIDTH[h] = width;
    if (d->HEADINGVISIBLE[h]) x += width;
  }
}

// Finds the widest visible item. A caption 60 wide with a shortcut 40 wide needs 60 + 40 + 40 + 24
// = 164, which counts only above MENUBAR_MINIMUMLISTWIDTH. Hidden items and separators are passed
// over, so hiding the widest item narrows the list.
void MENUBAR_RECALCULATEPOPUPWIDTH(MENUBARDATA* d, int64_t heading) {
  int64_t widest = MENUBAR_MINIMUMLISTWIDTH;
  for (int64_t i = 0; i < d->ITEMCOUNT[heading]; ++i) {
    const int64_t s = slot(heading, i);
    const std::string_view caption = GUITEXT_VIEW(d->ITEMLABEL[s]);
    if (!d->ITEMVISIBLE[s] || MENUBAR_ISSEPARATOR(caption)) continue;
    int64_t width = BACKEND_GETTEXTWIDTH(MENUBAR_DISPLAYTEXT(caption)) + 40;
    const std::string_view shortcut = GUITEXT_VIEW(d->ITEMSHORTCUTTEXT[s]);
    if (!shortcut.empty()) width += BACKEND_GETTEXTWIDTH(shortcut) + 24;
    if (width > widest) widest = width;
  }
  d->POPUPWIDTH[heading] = widest;
}
