// The popup menu: record, items, measuring and the tree.
#include "gui/widgets/menu.h"

#include "gui/core/focus.h"
#include "gui/core/render.h"
#include "gui/core/themes.h"
#include "gui/core/update.h"
#include "gui/core/wide.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {

// Folds any non-zero value to -1, the form in which the flag fields of the record are stored and
// handed back by the getters.
int64_t truth(int64_t v) { return v ? -1 : 0; }

// Null for a null widget, for a widget of another kind and for a menu whose record MENU_DESTROY
// has taken away, so callers need to test only this one result.
MENUDATA* dataOf(const WIDGET_STRUCT_* w) { return MENU_ISMENU(w) ? static_cast<MENUDATA*>(w->DATA) : nullptr; }

bool isIndex(const MENUDATA* d, int64_t index) { return index >= 0 && index < d->ITEMCOUNT; }

// The limit is counted in characters and not in bytes, so a caption in a multi-byte script gets
// the same room as one in plain ASCII.
bool acceptableText(std::string_view text) {
  return MENU_LABELCHARACTERCOUNT(text) <= MENU_MAXLABELCHARACTERS && text.find('\0') == std::string_view::npos;
}

// Puts a slot back to its blank state, where enabled and visible are -1 and not 0. The submenu
// link is merely dropped here: a caller that wants the submenu deleted has to do that itself.
void clearSlot(MENUDATA* d, int64_t i) {
  GUITEXT_RELEASE(d->CAPTION[i]);
  GUITEXT_RELEASE(d->SHORTCUTTEXT[i]);
  d->PROCEDURE[i] = nullptr;
  d->SEPARATOR[i] = 0;
  d->SHORTCUTKEY[i] = 0;
  d->SHORTCUTMODIFIERS[i] = 0;
  d->ITEMENABLED[i] = -1;
  d->ITEMVISIBLE[i] = -1;
  d->ITEMCHECKED[i] = 0;
  d->HASSUBMENU[i] = 0;
  d->COMMAND[i] = 0;
  d->SUBMENU[i] = nullptr;
}

// The text records are assigned as they stand, without GUITEXT_ASSIGN. The caller therefore
// releases the text of the slot being overwritten first, and blanks the records of the last source
// slot afterwards, as MENU_REMOVEITEM does.
void moveSlot(MENUDATA* d, int64_t to, int64_t from) {
  d->CAPTION[to] = d->CAPTION[from];
  d->SHORTCUTTEXT[to] = d->SHORTCUTTEXT[from];
  d->PROCEDURE[to] = d->PROCEDURE[from];
  d->SEPARATOR[to] = d->SEPARATOR[from];
  d->SHORTCUTKEY[to] = d->SHORTCUTKEY[from];
  d->SHORTCUTMODIFIERS[to] = d->SHORTCUTMODIFIERS[from];
  d->ITEMENABLED[to] = d->ITEMENABLED[from];
  d->ITEMVISIBLE[to] = d->ITEMVISIBLE[from];
  d->ITEMCHECKED[to] = d->ITEMCHECKED[from];
  d->HASSUBMENU[to] = d->HASSUBMENU[from];
  d->COMMAND[to] = d->COMMAND[from];
  d->SUBMENU[to] = d->SUBMENU[from];
}

// A submenu this menu may delete: still a registered menu that names this
// menu as its holder. Anything else is not this menu's to free.
bool ownedSubmenu(const WIDGET_STRUCT_* menu, WIDGET_STRUCT_* sub) {
  // The registry is asked before dataOf reads through the pointer, so a widget that is no longer
  // registered is turned away without being looked into.
  if (!sub || !GUI_ISWIDGETREGISTERED(sub)) return false;
  const MENUDATA* s = dataOf(sub);
  return s && s->PARENTMENU == menu;
}

// Deletes the submenu by its reference (never by its name, which another
// widget may share) when it is this menu's own.
void deleteSubmenu(WIDGET_STRUCT_* menu, WIDGET_STRUCT_* sub) {
  if (ownedSubmenu(menu, sub)) (void)GUI_REMOVEWIDGETPTR(sub);  // an owned submenu is registered
}

// Used before a submenu is replaced: the root's HOVERNODE may point into the branch that is about
// to go. The root's record needs no test, as MENU_GETROOT returns only a widget that has one.
void cancelRoot(WIDGET_STRUCT_* menu) {
  WIDGET_STRUCT_* root = MENU_GETROOT(menu);
  if (!root) return;
  MENU_CANCELINPUT(root);
  dataOf(root)->HOVERNODE = nullptr;
}

// An item was hidden or disabled: its open branch closes, its selection moves.
void itemWithdrawn(MENUDATA* d, int64_t index) {
  // The caller must have written the new ITEMVISIBLE or ITEMENABLED flag already. Otherwise
  // MENU_FIRSTENABLED below could pick the withdrawn item again.
  if (d->OPENINDEX == index) {
    if (MENU_ISMENU(d->SUBMENU[index])) MENU_HIDEBRANCH(d->SUBMENU[index], 0);
    d->OPENINDEX = -1;
  }
  if (d->SELECTED == index) d->SELECTED = MENU_FIRSTENABLED(d);
}

// The level of a menu counted from its root: a root gives 1, its direct submenu 2. The cut-off
// ends the walk on a chain that is too long or circular, with a result above MENU_MAXDEPTH.
int64_t menuDepth(WIDGET_STRUCT_* menu) {
  int64_t levels = 1;
  for (WIDGET_STRUCT_* at = menu; dataOf(at) && dataOf(at)->PARENTMENU; at = dataOf(at)->PARENTMENU) {
    if (++levels > MENU_MAXDEPTH + 1) break;
  }
  return levels;
}

// The sizes are zeroed first, so that they are defined even if BACKEND_GETSIZE writes nothing.
void screenSize(int64_t* w, int64_t* h) {
  *w = 0;
  *h = 0;
  BACKEND_GETSIZE(w, h);
}

}  // namespace

int64_t MENU_LABELCHARACTERCOUNT(std::string_view text) {
  int64_t n = 0;
  for (int64_t pos = 0; pos < static_cast<int64_t>(text.size()); ++n) {
    const int64_t before = pos;
    BACKEND_READUTF8CODEPOINT(text, &pos);
    // Moves on by at least one byte where the reader did not advance; without this the loop would
    // not end.
    if (pos <= before) pos = before + 1;
  }
  return n;
}

// The render procedure serves as the type tag. It stays in place when MENU_SETSUBMENU turns a menu
// into a submenu, so both kinds pass this test.
bool MENU_ISMENU(const WIDGET_STRUCT_* w) { return w && w->RENDER == MENU_RENDER && w->DATA; }

WIDGET_STRUCT_* MENU_CREATE(std::string_view name, int64_t x, int64_t y) {
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, 100, 0);
  auto* d = static_cast<MENUDATA*>(GUI_ALLOCATE(sizeof(MENUDATA)));
  // Either allocation can fail alone, so both results are handed back. The record is not yet
  // attached to the widget at this point and has to be released separately.
  if (!w || !d) {
    GUI_RELEASE(d);
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  // Index fields use -1 for "none" because 0 is the first item. Fields not set here, ITEMCOUNT
  // among them, count on GUI_ALLOCATE returning zeroed memory.
  d->HOVERINDEX = -1;
  d->OPENINDEX = -1;
  d->SELECTED = -1;
  d->ITEMHEIGHT = 20;
  d->MARGIN = 2;
  d->TEXTINSET = 28;
  d->SHORTCUTINSET = 20;
  d->SEPARATORINSET = 6;
  d->PRESSINDEX = MENUPRESS_NONE;
  w->VISIBLE = 0;
  w->ENABLED = -1;
  w->FOCUSABLE = -1;
  // A new menu is set up as a root. MENU_SETSUBMENU later takes ISWINDOW, POINTEREVERYWHERE and
  // UPDATE away from a submenu, which leaves the root as the one menu of the tree with an update
  // procedure.
  w->ISWINDOW = -1;
  w->POINTEREVERYWHERE = -1;
  w->UNCLIPPED = -1;
  w->HITTEST = MENU_POINTERTEST;
  w->RENDER = MENU_RENDER;
  w->UPDATE = MENU_UPDATE;
  w->DESTROY = MENU_DESTROY;
  w->CANCELINPUT = MENU_CANCELINPUT;
  w->RENDEROBSERVATION = MENU_GETRENDEROBSERVATION;
  w->DATA = d;
  GUI_SETRENDERBOUNDSHANDLER(w, MENU_GETRENDERBOUNDS);
  GUI_SETOPAQUERENDERBOUNDSHANDLER(w, MENU_GETOPAQUEBOUNDS);
  return w;
}

// Submenus are not deleted here, only cut loose: with PARENTMENU cleared each of them counts as a
// root again.
void MENU_DESTROY(WIDGET_STRUCT_* w) {
  MENUDATA* d = dataOf(w);
  if (!d) return;
  // No link outlives the record: a holder forgets this submenu, and the
  // submenus still listed forget their holder.
  if (MENUDATA* holder = GUI_ISWIDGETREGISTERED(d->PARENTMENU) ? dataOf(d->PARENTMENU) : nullptr) {
    // A menu is held in a slot of its holder, so the slot's pointer, its arrow flag and the open
    // index are cleared together; a leftover OPENINDEX would name an item with no branch.
    for (int64_t i = 0; i < MENU_MAXITEMS; ++i) {
      if (holder->SUBMENU[i] != w) continue;
      holder->SUBMENU[i] = nullptr;
      holder->HASSUBMENU[i] = 0;
      if (holder->OPENINDEX == i) holder->OPENINDEX = -1;
    }
  }
  for (int64_t i = 0; i < MENU_MAXITEMS; ++i) {
    if (ownedSubmenu(w, d->SUBMENU[i])) dataOf(d->SUBMENU[i])->PARENTMENU = nullptr;
    GUITEXT_RELEASE(d->CAPTION[i]);
    GUITEXT_RELEASE(d->SHORTCUTTEXT[i]);
  }
  GUI_RELEASE(d);
  // With DATA null the widget no longer passes MENU_ISMENU, and a second call returns at the top.
  w->DATA = nullptr;
}

// Passes the caption through GUI_TRANSFORMTEXT first; MENU_ADDDISPLAYITEM is the entry for text
// that is to be stored as given.
void MENU_ADDITEM(WIDGET_STRUCT_* menu, std::string_view caption, MENUITEMPROC procedure) {
  if (!MENU_ISMENU(menu)) return;
  MENU_ADDDISPLAYITEM(menu, GUI_TRANSFORMTEXT(caption), procedure);
}

void MENU_ADDDISPLAYITEM(WIDGET_STRUCT_* menu, std::string_view caption, MENUITEMPROC procedure) {
  MENUDATA* d = dataOf(menu);
  if (!d || d->ITEMCOUNT >= MENU_MAXITEMS || d->ITEMCOUNT < 0) return;
  const int64_t i = d->ITEMCOUNT;
  // The caption is stored before ITEMCOUNT grows, so a failed assignment adds no item. Nothing is
  // returned, which is why callers compare ITEMCOUNT before and after to learn whether the item
  // was added.
  if (!GUITEXT_ASSIGN(d->CAPTION[i], caption)) return;
  // ITEMCHECKED, COMMAND, SUBMENU and the shortcut text are not set here: a slot past ITEMCOUNT is
  // blank, either from creation or through clearSlot.
  d->PROCEDURE[i] = procedure;
  d->ITEMENABLED[i] = -1;
  d->ITEMVISIBLE[i] = -1;
  d->SHORTCUTKEY[i] = 0;
  d->SHORTCUTMODIFIERS[i] = 0;
  d->SEPARATOR[i] = 0;
  d->ITEMCOUNT += 1;
  MENU_UPDATEHEIGHT(menu);
  MENU_UPDATEWIDTH(menu);
}

// A separator is stored as a disabled item, so selection and activation pass over it. It takes a
// full row, hence the new height, but has no text to measure, so the width is left alone.
void MENU_ADDSEPARATOR(WIDGET_STRUCT_* menu) {
  MENUDATA* d = dataOf(menu);
  if (!d || d->ITEMCOUNT >= MENU_MAXITEMS || d->ITEMCOUNT < 0) return;
  const int64_t i = d->ITEMCOUNT;
  GUITEXT_RELEASE(d->CAPTION[i]);
  d->PROCEDURE[i] = nullptr;
  d->SEPARATOR[i] = 1;
  d->ITEMVISIBLE[i] = -1;
  d->ITEMENABLED[i] = 0;
  d->SHORTCUTKEY[i] = 0;
  d->SHORTCUTMODIFIERS[i] = 0;
  d->ITEMCOUNT += 1;
  MENU_UPDATEHEIGHT(menu);
}

void MENU_ADDCOMMAND(WIDGET_STRUCT_* menu, std::string_view caption, int64_t command) {
  if (!MENU_ISMENU(menu)) return;
  MENU_ADDDISPLAYCOMMAND(menu, GUI_TRANSFORMTEXT(caption), command);
}

void MENU_ADDDISPLAYCOMMAND(WIDGET_STRUCT_* menu, std::string_view caption, int64_t command) {
  MENUDATA* d = dataOf(menu);
  if (!d || d->ITEMCOUNT >= MENU_MAXITEMS) return;
  const int64_t before = d->ITEMCOUNT;
  MENU_ADDDISPLAYITEM(menu, caption, nullptr);
  // The new item sits at the old count. If the count did not grow, no slot was filled and the
  // command is dropped.
  if (d->ITEMCOUNT > before) d->COMMAND[before] = command;
}

// Returns the index of the new item, or -1. The item is appended first because MENU_SETSUBMENU
// accepts only an index that already exists; if the link is refused, the item is taken back below.
int64_t MENU_ADDSUBMENU(WIDGET_STRUCT_* menu, std::string_view caption, WIDGET_STRUCT_* submenu) {
  MENUDATA* d = dataOf(menu);
  if (!d || !submenu || d->ITEMCOUNT >= MENU_MAXITEMS) return -1;
  const int64_t index = d->ITEMCOUNT;
  MENU_ADDITEM(menu, caption, nullptr);
  if (d->ITEMCOUNT != index + 1) return -1;
  if (MENU_SETSUBMENU(menu, index, submenu)) {
    // Turns on the arrow, keeps the item enabled and unchecked, and remeasures the width, since
    // the detailed layout is wider.
    MENU_SETITEMDETAILS(menu, index, "", -1, 0, -1);
    return index;
  }
  GUITEXT_RELEASE(d->CAPTION[index]);
  clearSlot(d, index);
  d->ITEMCOUNT -= 1;
  MENU_UPDATEHEIGHT(menu);
  return -1;
}

// The depth passed in is the level of the menu itself: started with 1, a menu without submenus
// gives 1 and one with a single level below gives 2. Recursion stops at MENU_MAXDEPTH + 1, which
// is already enough for MENU_SETSUBMENU to refuse.
int64_t MENU_SUBTREEDEPTH(const WIDGET_STRUCT_* menu, int64_t depth) {
  if (depth >= MENU_MAXDEPTH + 1) return depth;
  const MENUDATA* d = dataOf(menu);
  int64_t deepest = depth;
  if (!d) return deepest;
  for (int64_t i = 0; i < d->ITEMCOUNT && i < MENU_MAXITEMS; ++i) {
    if (!MENU_ISMENU(d->SUBMENU[i])) continue;
    const int64_t below = MENU_SUBTREEDEPTH(d->SUBMENU[i], depth + 1);
    if (below > deepest) deepest = below;
  }
  return deepest;
}

// Links a submenu to an item, or with null removes the present one. A submenu that is replaced is
// deleted if this menu owns it, so a caller must not go on using it. Returns -1 when the link
// stands as asked, 0 when it is refused.
int64_t MENU_SETSUBMENU(WIDGET_STRUCT_* menu, int64_t index, WIDGET_STRUCT_* submenu) {
  MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index) || d->SEPARATOR[index]) return 0;
  if (d->SUBMENU[index] == submenu) return -1;
  if (submenu) {
    // A submenu that already has a parent widget is refused, which keeps one menu from hanging
    // under two items.
    if (submenu == menu || !MENU_ISMENU(submenu) || submenu->PARENT) return 0;
    int64_t steps = 0;
    // Walks from this menu up to the root. Meeting the submenu on the way would mean that it is an
    // ancestor, and linking it would close the tree into a ring.
    for (WIDGET_STRUCT_* at = menu; at; at = dataOf(at) ? dataOf(at)->PARENTMENU : nullptr) {
      if (at == submenu || ++steps > MENU_MAXDEPTH) return 0;
    }
    // Both counts start at 1, so their sum is the number of levels after linking: a root (1) given
    // a submenu that has one level below it (2) makes 3.
    if (menuDepth(menu) + MENU_SUBTREEDEPTH(submenu, 1) > MENU_MAXDEPTH) return 0;
  }
  if (WIDGET_STRUCT_* old = d->SUBMENU[index]) {
    cancelRoot(menu);
    // The slot is emptied before the deletion, so that it does not point at the old submenu while
    // that is being destroyed.
    d->SUBMENU[index] = nullptr;
    deleteSubmenu(menu, old);
  }
  d->SUBMENU[index] = submenu;
  d->OPENINDEX = -1;
  d->HASSUBMENU[index] = truth(submenu != nullptr);
  d->DETAILED = -1;
  if (submenu) {
    MENUDATA* s = dataOf(submenu);
    // PARENTMENU is the link the menu code follows, GUI_SETPARENT the one of the widget tree. Both
    // must name the same menu, because MENU_OPENSUBMENU places the submenu relative to it.
    s->PARENTMENU = menu;
    submenu->ISWINDOW = 0;
    submenu->POINTEREVERYWHERE = 0;
    submenu->UPDATE = nullptr;
    submenu->VISIBLE = 0;
    GUI_SETPARENT(submenu, menu);
    if (!GUI_ISWIDGETREGISTERED(submenu)) GUI_ADDGENERATEDWIDGET(submenu);
  }
  return -1;
}

int64_t MENU_REMOVEITEM(WIDGET_STRUCT_* menu, int64_t index) {
  MENUDATA* d = dataOf(menu);
  if (!d || d->ITEMCOUNT < 0 || d->ITEMCOUNT > MENU_MAXITEMS || !isIndex(d, index)) return 0;
  WIDGET_STRUCT_* root = MENU_GETROOT(menu);
  WIDGET_STRUCT_* sub = d->SUBMENU[index];
  // A submenu in the slot that is not this menu's own blocks the removal before anything has been
  // changed.
  if (!root || (sub && !ownedSubmenu(menu, sub))) return 0;
  // Input is cancelled while the indexes still name the old items; the shift below would make a
  // held press or hover mean another item.
  MENU_CANCELINPUT(root);
  MENUDATA* r = dataOf(root);
  r->HOVERNODE = nullptr;
  r->HOVERINDEX = -1;
  r->HOVERTIME = BACKEND_CLOCK();
  // Indexes follow their items. When item 2 is removed, an OPENINDEX of 2 becomes -1, a SELECTED
  // of 4 becomes 3, and an index of 1 stays.
  for (int64_t* field : {&d->OPENINDEX, &d->SELECTED, &d->HOVERINDEX}) {
    if (*field == index)
      *field = -1;
    else if (*field > index)
      *field -= 1;
  }
  if (sub) {
    MENU_HIDEBRANCH(sub, 0);
    d->SUBMENU[index] = nullptr;
    d->HASSUBMENU[index] = 0;
    // If the submenu cannot be removed, its link is put back and the item stays in the menu.
    if (!GUI_REMOVEWIDGETPTR(sub)) {
      d->SUBMENU[index] = sub;
      d->HASSUBMENU[index] = -1;
      return 0;
    }
  }
  GUITEXT_RELEASE(d->CAPTION[index]);
  GUITEXT_RELEASE(d->SHORTCUTTEXT[index]);
  for (int64_t i = index; i + 1 < d->ITEMCOUNT; ++i) moveSlot(d, i, i + 1);
  // After the shift the slot before the last holds these same text records. They are blanked here
  // so that clearSlot does not release text that is still in use.
  d->CAPTION[d->ITEMCOUNT - 1] = GUITEXT{};
  d->SHORTCUTTEXT[d->ITEMCOUNT - 1] = GUITEXT{};
  clearSlot(d, d->ITEMCOUNT - 1);
  d->ITEMCOUNT -= 1;
  if (d->SELECTED > d->ITEMCOUNT - 1) d->SELECTED = d->ITEMCOUNT - 1;
  if (d->OPENINDEX >= d->ITEMCOUNT) d->OPENINDEX = -1;
  // With a viewport in use, TOPROW may now lie too far down and must be clamped along with the
  // height; without one the height is enough.
  if (d->VIEWROWS >= 1)
    MENU_CONFIGUREVIEWPORT(menu);
  else
    MENU_UPDATEHEIGHT(menu);
  MENU_UPDATEWIDTH(menu);
  return -1;
}

// Emptying a root closes the whole tree, with the focus and menu bar steps of MENU_CLOSETREE.
// Emptying a submenu hides only its own branch and lets its holder forget that it was open.
// UPDATEDEPTH is kept, so a batch begun before the call still needs its MENU_ENDUPDATE.
void MENU_CLEARITEMS(WIDGET_STRUCT_* menu) {
  MENUDATA* d = dataOf(menu);
  if (!d) return;
  if (!d->PARENTMENU) {
    MENU_CLOSETREE(menu);
  } else {
    MENU_HIDEBRANCH(menu, 0);
    if (MENUDATA* holder = dataOf(d->PARENTMENU);
        holder && isIndex(holder, holder->OPENINDEX) && holder->SUBMENU[holder->OPENINDEX] == menu)
      holder->OPENINDEX = -1;
  }
  for (int64_t i = 0; i < MENU_MAXITEMS; ++i) {
    WIDGET_STRUCT_* sub = d->SUBMENU[i];
    d->SUBMENU[i] = nullptr;
    if (sub) deleteSubmenu(menu, sub);
    clearSlot(d, i);
  }
  d->ITEMCOUNT = 0;
  d->SELECTED = -1;
  d->PRESSED = 0;
  d->PRESSINDEX = MENUPRESS_NONE;
  d->DETAILED = 0;
  d->OPENINDEX = -1;
  d->HOVERNODE = nullptr;
  d->PRESSNODE = nullptr;
  d->HOVERINDEX = -1;
  d->TOPROW = 0;
  d->VIEWROWS = 0;
  d->HEIGHTPENDING = 0;
  d->WIDTHPENDING = 0;
  // MENU_UPDATEWIDTH can only widen a menu, so the starting width has to be restored by hand for
  // the next set of items.
  menu->WIDTH = 100;
  menu->HEIGHT = 0;
}

// ---- item getters and setters ----

int64_t MENU_GETITEMCOUNT(const WIDGET_STRUCT_* menu) {
  const MENUDATA* d = dataOf(menu);
  return d ? d->ITEMCOUNT : 0;
}

int64_t MENU_GETVISIBLEITEMCOUNT(const WIDGET_STRUCT_* menu) {
  const MENUDATA* d = dataOf(menu);
  return d ? MENU_VISIBLEITEMCOUNT(d) : 0;
}

// A separator reads as "-", although its stored caption is empty. Other captions come back as
// stored, without the mnemonic parsing done by MENU_DISPLAYTEXT.
std::string MENU_GETITEMLABEL(const WIDGET_STRUCT_* menu, int64_t index) {
  const MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index)) return {};
  if (d->SEPARATOR[index]) return "-";
  return std::string(GUITEXT_VIEW(d->CAPTION[index]));
}

int64_t MENU_SETITEMLABEL(WIDGET_STRUCT_* menu, int64_t index, std::string_view text) {
  MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index) || d->SEPARATOR[index] || !acceptableText(text)) return 0;
  if (!GUITEXT_ASSIGN(d->CAPTION[index], GUI_TRANSFORMTEXT(text))) return 0;
  MENU_UPDATEWIDTH(menu);
  return -1;
}

// An invalid index also gives 0, so the result alone does not tell a hidden item from a missing
// one. The two getters below work the same way.
int64_t MENU_GETITEMVISIBLE(const WIDGET_STRUCT_* menu, int64_t index) {
  const MENUDATA* d = dataOf(menu);
  return d && isIndex(d, index) ? d->ITEMVISIBLE[index] : 0;
}

int64_t MENU_GETITEMENABLED(const WIDGET_STRUCT_* menu, int64_t index) {
  const MENUDATA* d = dataOf(menu);
  return d && isIndex(d, index) ? d->ITEMENABLED[index] : 0;
}

int64_t MENU_GETITEMCHECKED(const WIDGET_STRUCT_* menu, int64_t index) {
  const MENUDATA* d = dataOf(menu);
  return d && isIndex(d, index) ? d->ITEMCHECKED[index] : 0;
}

// Separators may be hidden too, unlike in the setters below, which refuse them.
int64_t MENU_SETITEMVISIBLE(WIDGET_STRUCT_* menu, int64_t index, int64_t flag) {
  MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index)) return 0;
  d->ITEMVISIBLE[index] = truth(flag);
  if (!flag) itemWithdrawn(d, index);
  // A menu on the screen needs its viewport and TOPROW fitted to the new row count at once. For a
  // hidden one the height will do, as the viewport is worked out again when the menu is opened.
  if (menu->VISIBLE)
    MENU_CONFIGUREVIEWPORT(menu);
  else
    MENU_UPDATEHEIGHT(menu);
  MENU_ENSURESELECTIONVISIBLE(d);
  return -1;
}

int64_t MENU_SETITEMENABLED(WIDGET_STRUCT_* menu, int64_t index, int64_t flag) {
  MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index) || d->SEPARATOR[index]) return 0;
  d->ITEMENABLED[index] = truth(flag);
  if (!flag) itemWithdrawn(d, index);
  MENU_ENSURESELECTIONVISIBLE(d);
  return -1;
}

int64_t MENU_SETITEMCHECKED(WIDGET_STRUCT_* menu, int64_t index, int64_t flag) {
  MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index) || d->SEPARATOR[index]) return 0;
  d->DETAILED = -1;
  d->ITEMCHECKED[index] = truth(flag);
  return -1;
}

std::string MENU_GETITEMSHORTCUTTEXT(const WIDGET_STRUCT_* menu, int64_t index) {
  const MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index)) return {};
  return std::string(GUITEXT_VIEW(d->SHORTCUTTEXT[index]));
}

// Both outputs are zeroed first, so they are defined on failure as well. The result is -1 only
// when a key is set, even if the item has a shortcut text.
int64_t MENU_GETITEMSHORTCUT(const WIDGET_STRUCT_* menu, int64_t index, int64_t* key, int64_t* modifiers) {
  *key = 0;
  *modifiers = 0;
  const MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index)) return 0;
  *key = d->SHORTCUTKEY[index];
  *modifiers = d->SHORTCUTMODIFIERS[index];
  return *key ? -1 : 0;
}

int64_t MENU_SETITEMSHORTCUT(WIDGET_STRUCT_* menu, int64_t index, int64_t key, int64_t modifiers,
                             std::string_view text) {
  MENUDATA* d = dataOf(menu);
  // A key is 0 to 255 and the modifiers 0 to 7; modifiers need a key, and an item with a submenu
  // takes no key. Key 0 with a text is allowed: the text is shown, but shortcutIn skips the item.
  if (!d || !isIndex(d, index) || d->SEPARATOR[index] || key < 0 || key > 255 || modifiers < 0 || modifiers > 7 ||
      (modifiers && !key) || !acceptableText(text) || (key && d->SUBMENU[index]))
    return 0;
  // The text is the one step that can fail, so it comes before the key and modifiers; on failure
  // the old shortcut stays whole.
  if (!GUITEXT_ASSIGN(d->SHORTCUTTEXT[index], text)) return 0;
  d->SHORTCUTKEY[index] = key;
  d->SHORTCUTMODIFIERS[index] = modifiers;
  MENU_UPDATEWIDTH(menu);
  return -1;
}

int64_t MENU_SETITEMSEPARATOR(WIDGET_STRUCT_* menu, int64_t index, int64_t flag) {
  MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index)) return 0;
  if ((d->SEPARATOR[index] != 0) == (flag != 0)) return -1;
  // An item that still has a submenu, a check mark or a shortcut is refused rather than stripped
  // of them.
  if (flag && (d->SUBMENU[index] || d->ITEMCHECKED[index] || d->SHORTCUTTEXT[index].LENGTH > 0 ||
               d->SHORTCUTKEY[index]))
    return 0;
  MENU_CANCELINPUT(menu);
  d->SEPARATOR[index] = flag ? 1 : 0;
  // Keeps a separator disabled. An item turned back from a separator is enabled, with an empty
  // caption until MENU_SETITEMLABEL gives it one.
  d->ITEMENABLED[index] = flag ? 0 : -1;
  if (flag) GUITEXT_RELEASE(d->CAPTION[index]);  // a separator has an empty caption
  MENU_UPDATEHEIGHT(menu);
  MENU_UPDATEWIDTH(menu);
  return -1;
}

// The arrow is just a flag for the item's look: SUBMENU is not touched, so an arrow may be shown
// without a submenu behind it.
void MENU_SETITEMDETAILS(WIDGET_STRUCT_* menu, int64_t index, std::string_view shortcut, int64_t enabled,
                         int64_t checked, int64_t arrow) {
  MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index)) return;
  if (!GUITEXT_ASSIGN(d->SHORTCUTTEXT[index], shortcut)) return;
  d->DETAILED = -1;
  d->ITEMENABLED[index] = truth(enabled);
  d->ITEMCHECKED[index] = truth(checked);
  d->HASSUBMENU[index] = truth(arrow);
  MENU_UPDATEWIDTH(menu);
}

// ---- appearance, batching, handlers ----

void MENU_SETITEMHEIGHT(WIDGET_STRUCT_* menu, int64_t height) {
  MENUDATA* d = dataOf(menu);
  if (!d) return;
  // The lower bound also keeps the height off zero, by which MENU_CONFIGUREVIEWPORT divides.
  d->ITEMHEIGHT = height < 16 ? 16 : (height > 96 ? 96 : height);
  MENU_UPDATEHEIGHT(menu);
}

void MENU_SETINSETS(WIDGET_STRUCT_* menu, int64_t margin, int64_t textinset, int64_t shortcutinset,
                    int64_t separatorinset) {
  MENUDATA* d = dataOf(menu);
  if (!d) return;
  // All four values are checked before the first is stored, so one bad value leaves the menu as it
  // was.
  for (int64_t v : {margin, textinset, shortcutinset, separatorinset})
    if (v < 1 || v > 128) return;
  d->MARGIN = margin;
  d->TEXTINSET = textinset;
  d->SHORTCUTINSET = shortcutinset;
  d->SEPARATORINSET = separatorinset;
  MENU_UPDATEHEIGHT(menu);
  MENU_UPDATEWIDTH(menu);
}

int64_t MENU_SETTEXTYOFFSET(WIDGET_STRUCT_* menu, int64_t offset) {
  MENUDATA* d = dataOf(menu);
  if (!d || offset < -32 || offset > 32) return 0;
  d->TEXTYOFFSET = offset;
  return -1;
}

// Calls may be nested, up to MENU_MAXDEPTH deep. While a batch is open, the height and width
// updates only note that they are due; every successful call needs its own MENU_ENDUPDATE.
int64_t MENU_BEGINUPDATE(WIDGET_STRUCT_* menu) {
  MENUDATA* d = dataOf(menu);
  if (!d || d->UPDATEDEPTH < 0 || d->UPDATEDEPTH > MENU_MAXDEPTH - 1) return 0;
  d->UPDATEDEPTH += 1;
  return -1;
}

int64_t MENU_ENDUPDATE(WIDGET_STRUCT_* menu) {
  MENUDATA* d = dataOf(menu);
  if (!d || d->UPDATEDEPTH < 1 || d->UPDATEDEPTH > MENU_MAXDEPTH) return 0;
  d->UPDATEDEPTH -= 1;
  // Only the outermost end measures, and only what was asked for meanwhile. The depth has to be 0
  // by now, or the two updates would just mark themselves as pending again.
  if (d->UPDATEDEPTH == 0) {
    const bool height = d->HEIGHTPENDING != 0, width = d->WIDTHPENDING != 0;
    d->HEIGHTPENDING = 0;
    d->WIDTHPENDING = 0;
    if (height) MENU_UPDATEHEIGHT(menu);
    if (width) MENU_UPDATEWIDTH(menu);
  }
  return -1;
}

// A handler set here takes the place of the items' own procedures in MENU_ACTIVATEITEM. It belongs
// to this menu alone; submenus need their own.
void MENU_SETSELECTIONHANDLER(WIDGET_STRUCT_* menu, MENUSELECTIONHANDLERPROC handler, void* context) {
  MENUDATA* d = dataOf(menu);
  if (!d) return;
  d->SELECTIONHANDLER = handler;
  d->SELECTIONCONTEXT = context;
}

// MENU_CLOSETREE calls the handler of the root, and only while the widget set with
// MENU_SETMENUBAROWNER is registered, so both have to be set.
void MENU_SETMENUBARHANDLER(WIDGET_STRUCT_* menu, MENUBARHANDLERPROC handler, void* context) {
  MENUDATA* d = dataOf(menu);
  if (!d) return;
  d->MENUBARHANDLER = handler;
  d->MENUBARCONTEXT = context;
}

void MENU_SETMENUBAROWNER(WIDGET_STRUCT_* menu, WIDGET_STRUCT_* owner) {
  MENUDATA* d = dataOf(menu);
  if (d) d->MENUBAROWNER = owner;
}

// ---- measuring and rows ----

int64_t MENU_VISIBLEITEMCOUNT(const MENUDATA* d) {
  int64_t n = 0;
  for (int64_t i = 0; i < d->ITEMCOUNT && i < MENU_MAXITEMS; ++i) n += d->ITEMVISIBLE[i] ? 1 : 0;
  return n;
}

// Rows count visible items only, separators included. With item 1 of three hidden, row 1 is item
// 2.
int64_t MENU_INDEXATVISIBLEROW(const MENUDATA* d, int64_t row) {
  if (row < 0) return -1;
  for (int64_t i = 0; i < d->ITEMCOUNT && i < MENU_MAXITEMS; ++i) {
    if (!d->ITEMVISIBLE[i]) continue;
    if (row-- == 0) return i;
  }
  return -1;
}

// The inverse of MENU_INDEXATVISIBLEROW: with item 1 hidden, item 2 gives row 1 and item 1 gives
// -1.
int64_t MENU_VISIBLEROWOFINDEX(const MENUDATA* d, int64_t index) {
  if (!isIndex(d, index) || index >= MENU_MAXITEMS || !d->ITEMVISIBLE[index]) return -1;
  int64_t row = 0;
  for (int64_t i = 0; i < index; ++i) row += d->ITEMVISIBLE[i] ? 1 : 0;
  return row;
}

// Scrolls no further than needed. With 5 rows in view from row 0, a selection in row 7 moves
// TOPROW to 3, which makes it the last row shown.
void MENU_ENSURESELECTIONVISIBLE(MENUDATA* d) {
  if (d->SELECTED < 0 || d->VIEWROWS < 1) return;
  const int64_t r = MENU_VISIBLEROWOFINDEX(d, d->SELECTED);
  if (r < 0) return;
  if (r < d->TOPROW)
    d->TOPROW = r;
  else if (r >= d->TOPROW + d->VIEWROWS)
    d->TOPROW = r - d->VIEWROWS + 1;
}

int64_t MENU_FIRSTENABLED(const MENUDATA* d) {
  for (int64_t i = 0; i < d->ITEMCOUNT && i < MENU_MAXITEMS; ++i)
    if (!d->SEPARATOR[i] && d->ITEMENABLED[i] && d->ITEMVISIBLE[i]) return i;
  return -1;
}

std::string MENU_DISPLAYTEXT(std::string_view caption) {
  std::string display;
  (void)GUI_PARSEMNEMONICCAPTION(caption, &display, nullptr, nullptr);  // a caption without a mnemonic is shown as it is
  return display;
}

// Five visible items of height 20 with a margin of 2 give 104; with VIEWROWS at 3 the height stops
// at 64. A VIEWROWS of 0 means that no viewport limits the rows.
void MENU_UPDATEHEIGHT(WIDGET_STRUCT_* menu) {
  MENUDATA* d = dataOf(menu);
  if (!d) return;
  if (d->UPDATEDEPTH >= 1) {
    d->HEIGHTPENDING = -1;
    return;
  }
  int64_t rows = MENU_VISIBLEITEMCOUNT(d);
  if (d->VIEWROWS >= 1 && rows > d->VIEWROWS) rows = d->VIEWROWS;
  menu->HEIGHT = rows * d->ITEMHEIGHT + 2 * d->MARGIN;
}

void MENU_UPDATEWIDTH(WIDGET_STRUCT_* menu) {
  MENUDATA* d = dataOf(menu);
  if (!d) return;
  if (d->UPDATEDEPTH >= 1) {
    d->WIDTHPENDING = -1;
    return;
  }
  int64_t c = 0, s = 0;
  for (int64_t i = 0; i < d->ITEMCOUNT && i < MENU_MAXITEMS; ++i) {
    if (d->SEPARATOR[i]) continue;
    // Measured without the mnemonic marks, as the caption is displayed.
    const int64_t cw = BACKEND_GETTEXTWIDTH(MENU_DISPLAYTEXT(GUITEXT_VIEW(d->CAPTION[i])));
    const int64_t sw = BACKEND_GETTEXTWIDTH(GUITEXT_VIEW(d->SHORTCUTTEXT[i]));
    if (cw > c) c = cw;
    if (sw > s) s = sw;
  }
  // Captions and shortcuts form two columns, so the widest of each counts, even from different
  // items. With 80 and 40 and the default insets a detailed menu needs 80 + 40 + 28 + 20 + 36 =
  // 204, a plain one 80 + 20 = 100.
  const int64_t needed = d->DETAILED ? c + s + d->TEXTINSET + d->SHORTCUTINSET + 36 : c + 20;
  if (needed > menu->WIDTH) menu->WIDTH = needed;
}

// Limits the rows to what the screen can hold. On a height of 600 with the default margin and item
// height, 596 / 20 gives 29 rows; of 40 visible items 11 are then out of view, so TOPROW may run
// from 0 to 11.
void MENU_CONFIGUREVIEWPORT(WIDGET_STRUCT_* menu) {
  MENUDATA* d = dataOf(menu);
  if (!d) return;
  int64_t sw, sh;
  screenSize(&sw, &sh);
  const int64_t visible = MENU_VISIBLEITEMCOUNT(d);
  int64_t rows = (sh - 2 * d->MARGIN) / d->ITEMHEIGHT;
  if (rows < 1) rows = 1;
  if (rows > visible) rows = visible;
  d->VIEWROWS = rows;
  if (menu->WIDTH > sw) menu->WIDTH = sw;
  const int64_t top = visible - d->VIEWROWS > 0 ? visible - d->VIEWROWS : 0;
  d->TOPROW = d->TOPROW < 0 ? 0 : (d->TOPROW > top ? top : d->TOPROW);
  MENU_UPDATEHEIGHT(menu);
}

// ---- tree, showing, closing ----

WIDGET_STRUCT_* MENU_GETROOT(WIDGET_STRUCT_* menu) {
  WIDGET_STRUCT_* at = menu;
  for (int64_t steps = 0; steps <= MENU_MAXDEPTH; ++steps) {
    const MENUDATA* d = dataOf(at);
    if (!d) return nullptr;
    if (!d->PARENTMENU) return at;
    at = d->PARENTMENU;
  }
  return nullptr;
}

// Starts at the root, whichever menu of the tree is given, and follows the open items down to the
// last submenu that is actually visible.
WIDGET_STRUCT_* MENU_GETOPENLEAF(WIDGET_STRUCT_* menu) {
  WIDGET_STRUCT_* at = MENU_GETROOT(menu);
  if (!at) return nullptr;
  for (int64_t steps = 0; steps < MENU_MAXDEPTH; ++steps) {
    const MENUDATA* d = dataOf(at);
    if (!isIndex(d, d->OPENINDEX)) break;
    WIDGET_STRUCT_* sub = d->SUBMENU[d->OPENINDEX];
    if (!MENU_ISMENU(sub) || !sub->VISIBLE) break;
    at = sub;
  }
  return at;
}

// Adds up the offsets along the parent chain instead of reading ABSX and ABSY. The sums are wide
// and are narrowed once at the end.
void MENU_ABSOLUTEPOSITION(const WIDGET_STRUCT_* w, int64_t* x, int64_t* y) {
  GUIWIDE sx = 0, sy = 0;
  int64_t n = 0;
  for (const WIDGET_STRUCT_* at = w; at && n < GUI_MAXPARENTWALK; at = at->PARENT, ++n) {
    sx += at->X;
    sy += at->Y;
  }
  *x = GUI_NARROW(sx);
  *y = GUI_NARROW(sy);
}

// Hides the submenus before the menu itself and resets the selection, press and hover state. The
// OPENINDEX of the menu's holder is not changed, so a caller that closes one branch has to see to
// that.
void MENU_HIDEBRANCH(WIDGET_STRUCT_* menu, int64_t depth) {
  MENUDATA* d = dataOf(menu);
  if (!d || depth > MENU_MAXDEPTH - 1) return;
  for (int64_t i = 0; i < d->ITEMCOUNT && i < MENU_MAXITEMS; ++i)
    if (ownedSubmenu(menu, d->SUBMENU[i])) MENU_HIDEBRANCH(d->SUBMENU[i], depth + 1);
  menu->VISIBLE = 0;
  d->OPENINDEX = -1;
  d->SELECTED = -1;
  d->PRESSED = 0;
  d->PRESSNODE = nullptr;
  d->HOVERNODE = nullptr;
  d->HOVERINDEX = -1;
}

void MENU_SHOWAT(WIDGET_STRUCT_* menu, int64_t x, int64_t y, int64_t selectfirst) {
  MENUDATA* d = dataOf(menu);
  if (!d || d->PARENTMENU || MENU_VISIBLEITEMCOUNT(d) == 0) return;
  // The focus is noted only when the menu was hidden and did not hold it, so showing an open menu
  // at another place keeps the first note. This has to come before MENU_HIDEBRANCH, which clears
  // VISIBLE.
  if (!menu->VISIBLE && GUI_GETFOCUS() != menu) d->PREVIOUSFOCUS = GUI_GETFOCUS();
  MENU_HIDEBRANCH(menu, 0);
  MENU_CONFIGUREVIEWPORT(menu);
  int64_t sw, sh;
  screenSize(&sw, &sh);
  // Shifts the menu back onto the screen: at x 700 on a width of 800, a menu 150 wide moves to
  // 650. The tests against 0 come last, so a menu too large for the screen shows its top left
  // corner.
  if (static_cast<GUIWIDE>(x) + menu->WIDTH > sw) x = sw - menu->WIDTH;
  if (static_cast<GUIWIDE>(y) + menu->HEIGHT > sh) y = sh - menu->HEIGHT;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  int64_t px = 0, py = 0;
  if (menu->PARENT) MENU_ABSOLUTEPOSITION(menu->PARENT, &px, &py);
  // X and Y are relative to the parent, while ABSX and ABSY are set directly so that they are
  // right at once.
  menu->X = GUI_NARROW(static_cast<GUIWIDE>(x) - px);
  menu->Y = GUI_NARROW(static_cast<GUIWIDE>(y) - py);
  menu->ABSX = x;
  menu->ABSY = y;
  menu->VISIBLE = -1;
  menu->POINTEREVERYWHERE = -1;
  d->DIRECTION = MENUDIRECTION_RIGHT;
  d->LASTPOINTERX = INPUT_MOUSEX();
  d->LASTPOINTERY = INPUT_MOUSEY();
  d->SELECTED = selectfirst ? MENU_FIRSTENABLED(d) : -1;
  GUI_SETFOCUS(menu);
  GUI_BRINGTOFRONT(menu);
}

int64_t MENU_OPENSUBMENU(WIDGET_STRUCT_* menu, int64_t index, int64_t selectfirst) {
  MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index) || !d->ITEMENABLED[index] || !d->ITEMVISIBLE[index]) return 0;
  WIDGET_STRUCT_* sub = d->SUBMENU[index];
  MENUDATA* s = dataOf(sub);
  if (!s) return 0;
  // An open submenu is left as it is, its selection included, even when selectfirst is set.
  if (d->OPENINDEX == index && sub->VISIBLE) return -1;
  if (isIndex(d, d->OPENINDEX) && d->OPENINDEX != index && MENU_ISMENU(d->SUBMENU[d->OPENINDEX]))
    MENU_HIDEBRANCH(d->SUBMENU[d->OPENINDEX], 0);
  MENU_HIDEBRANCH(sub, 0);
  // Sizes the submenu before it is placed, since the tests against the screen edges use its width
  // and height.
  MENU_CONFIGUREVIEWPORT(sub);
  int64_t ax, ay, sw, sh;
  MENU_ABSOLUTEPOSITION(menu, &ax, &ay);
  screenSize(&sw, &sh);
  // A submenu opens on the side its holder opened on, so a cascade that has turned left goes on to
  // the left.
  int64_t dir = d->DIRECTION == 0 ? MENUDIRECTION_RIGHT : d->DIRECTION;
  const int64_t r = MENU_VISIBLEROWOFINDEX(d, index);
  // An item scrolled out of the viewport has no row to place the submenu beside.
  if (r < d->TOPROW || r >= d->TOPROW + d->VIEWROWS) return 0;
  // Either side overlaps the holder by 2 pixels. With the holder at 200 and 150 wide, and a
  // submenu 120 wide, right is 348 and left is 82; on a screen 400 wide, 348 + 120 runs over, so
  // 82 is taken.
  const GUIWIDE right = static_cast<GUIWIDE>(ax) + menu->WIDTH - 2, left = static_cast<GUIWIDE>(ax) - sub->WIDTH + 2;
  GUIWIDE x = dir > 0 ? right : left;
  // Lines the submenu's top up with the item's row as it is currently scrolled.
  GUIWIDE y = static_cast<GUIWIDE>(ay) + d->MARGIN + static_cast<GUIWIDE>(d->ITEMHEIGHT) * (r - d->TOPROW);
  if (x + sub->WIDTH > sw) {
    x = left;
    dir = MENUDIRECTION_LEFT;
  } else if (x < 0) {
    x = right;
    dir = MENUDIRECTION_RIGHT;
  }
  if (x < 0) x = 0;
  if (y + sub->HEIGHT > sh) y = static_cast<GUIWIDE>(sh) - sub->HEIGHT;
  if (y < 0) y = 0;
  sub->X = GUI_NARROW(x - ax);
  sub->Y = GUI_NARROW(y - ay);
  sub->ABSX = GUI_NARROW(x);
  sub->ABSY = GUI_NARROW(y);
  sub->VISIBLE = -1;
  s->DIRECTION = dir;
  d->OPENINDEX = index;
  d->SELECTED = index;
  if (selectfirst) s->SELECTED = MENU_FIRSTENABLED(s);
  return -1;
}

void MENU_CLOSETREE(WIDGET_STRUCT_* menu) {
  WIDGET_STRUCT_* root = MENU_GETROOT(menu);
  MENUDATA* r = dataOf(root);
  if (!r) return;
  // All that is needed from the record is copied before anything is hidden or called, so the steps
  // after that do not read it again.
  WIDGET_STRUCT_* previous = r->PREVIOUSFOCUS;
  WIDGET_STRUCT_* owner = r->MENUBAROWNER;
  const MENUBARHANDLERPROC handler = r->MENUBARHANDLER;
  void* context = r->MENUBARCONTEXT;
  const bool wasvisible = root->VISIBLE != 0;
  // The focus is given back only if the root holds it or nothing does. If it has moved to another
  // widget, it stays there.
  const bool restore = GUI_GETFOCUS() == root || GUI_GETFOCUS() == nullptr;
  const bool rootfocused = GUI_GETFOCUS() == root;
  r->PREVIOUSFOCUS = nullptr;
  MENU_HIDEBRANCH(root, 0);
  if (restore) {
    // The remembered widget may have been removed while the menu was open, so it is checked before
    // it gets the focus.
    if (previous && GUI_ISWIDGETREGISTERED(previous))
      GUI_SETFOCUS(previous);
    else if (rootfocused)
      GUI_SETFOCUS(nullptr);
  }
  // Calling this on a tree that is already closed does not notify the menu bar again.
  if (wasvisible && handler && GUI_ISWIDGETREGISTERED(owner)) handler(context, 0);
}

// Returns -1 when the item was accepted, even if it has neither a handler nor a procedure behind
// it, and 0 when it cannot be chosen.
int64_t MENU_ACTIVATEITEM(WIDGET_STRUCT_* menu, int64_t index) {
  MENUDATA* d = dataOf(menu);
  if (!d || !isIndex(d, index) || d->SEPARATOR[index] || !d->ITEMVISIBLE[index] || !d->ITEMENABLED[index]) return 0;
  // An item with a submenu opens it with its first usable item selected; the tree stays open and
  // no handler runs.
  if (MENU_ISMENU(d->SUBMENU[index])) {
    MENU_OPENSUBMENU(menu, index, -1);
    return -1;
  }
  // Copied before the tree closes, so that the handler runs after the menu is gone from view and
  // nothing of the menu is read once it has been called.
  const MENUSELECTIONHANDLERPROC handler = d->SELECTIONHANDLER;
  void* context = d->SELECTIONCONTEXT;
  const MENUITEMPROC procedure = d->PROCEDURE[index];
  MENU_CLOSETREE(menu);
  if (handler)
    handler(context, index);
  else if (procedure)
    procedure(index);
  return -1;
}

namespace {

// Tries a menu's own items before going into its submenus, so of two items with the same shortcut
// the holder's wins over the one below it.
WIDGET_STRUCT_* shortcutIn(WIDGET_STRUCT_* menu, int64_t depth, int64_t* index) {
  MENUDATA* d = dataOf(menu);
  if (!d || depth >= MENU_MAXDEPTH) return nullptr;
  for (int64_t i = 0; i < d->ITEMCOUNT && i < MENU_MAXITEMS; ++i) {
    if (d->SEPARATOR[i] || !d->ITEMVISIBLE[i] || !d->ITEMENABLED[i] || !d->SHORTCUTKEY[i]) continue;
    if (INPUT_EXACTMODIFIEDKEYPRESSEVENT(d->SHORTCUTKEY[i], d->SHORTCUTMODIFIERS[i])) {
      *index = i;
      return menu;
    }
  }
  for (int64_t i = 0; i < d->ITEMCOUNT && i < MENU_MAXITEMS; ++i) {
    // A hidden or disabled item shuts off its whole branch: shortcuts below it are not found.
    if (!d->ITEMVISIBLE[i] || !d->ITEMENABLED[i] || !ownedSubmenu(menu, d->SUBMENU[i])) continue;
    if (WIDGET_STRUCT_* found = shortcutIn(d->SUBMENU[i], depth + 1, index)) return found;
  }
  return nullptr;
}

}  // namespace

// Searches the whole tree from its root, whichever menu is passed, and activates the item through
// the menu that holds it, so that menu's handler is the one called. Submenus need not be open.
int64_t MENU_ACTIVATESHORTCUT(WIDGET_STRUCT_* menu) {
  int64_t index = -1;
  WIDGET_STRUCT_* holder = shortcutIn(MENU_GETROOT(menu), 0, &index);
  return holder ? MENU_ACTIVATEITEM(holder, index) : 0;
}

// Reads the flag and clears it in one step, so a key that was handled is reported once.
int64_t MENU_TAKEKEYBOARDHANDLED(WIDGET_STRUCT_* menu) {
  if (!GUI_ISWIDGETREGISTERED(menu)) return 0;
  MENUDATA* d = dataOf(menu);
  if (!d) return 0;
  const int64_t handled = d->KEYBOARDHANDLED;
  d->KEYBOARDHANDLED = 0;
  return handled;
}
