// The popup menu's input: the root's update reads the frame's keys (acting
// on the open leaf) and the pointer (acting on whichever menu of the tree
// lies under it), and the hover timer opens and closes submenus.
#include "gui/core/focus.h"
#include "gui/core/wide.h"
#include "gui/widgets/menu.h"
#include "platform/clock.h"
#include "platform/input.h"

namespace {

// Seconds the pointer must rest on one row before MENU_UPDATE opens that row's submenu or closes
// an open sibling.
constexpr double HOVERDELAY = 0.18;
// The hover delay is compared with a little slack so that 0.18 s measured
// across midnight or as a difference of two clock readings still counts.
constexpr double HOVERSLACK = 1e-9;

MENUDATA* dataOf(const WIDGET_STRUCT_* w) { return MENU_ISMENU(w) ? static_cast<MENUDATA*>(w->DATA) : nullptr; }

bool isIndex(const MENUDATA* d, int64_t index) { return index >= 0 && index < d->ITEMCOUNT && index < MENU_MAXITEMS; }

// The clock restarts at midnight, so a negative difference gains one day of 86400 seconds. With a
// start of 86399.9 and a reading of 0.08, -86399.82 becomes 0.18.
double elapsedSince(double then) {
  double e = BACKEND_CLOCK() - then;
  if (e < 0) e += 86400.0;
  return e;
}

// The right and bottom edges are exclusive, and they are summed in GUIWIDE so that a position near
// the int64_t limit does not overflow.
bool holds(const WIDGET_STRUCT_* w, int64_t x, int64_t y) {
  return x >= w->ABSX && static_cast<GUIWIDE>(x) < static_cast<GUIWIDE>(w->ABSX) + w->WIDTH && y >= w->ABSY &&
         static_cast<GUIWIDE>(y) < static_cast<GUIWIDE>(w->ABSY) + w->HEIGHT;
}

// Returns a selectable item index, -1 on the menu but on no selectable row (margin, separator,
// disabled item), or MENUPRESS_OUTSIDE. The two negative results must stay distinct.
int64_t MENU_HITTEST(const WIDGET_STRUCT_* node, const MENUDATA* d, int64_t x, int64_t y) {
  if (!holds(node, x, y)) return MENUPRESS_OUTSIDE;
  const GUIWIDE yy = static_cast<GUIWIDE>(y) - node->ABSY - d->MARGIN;
  if (yy < 0 || yy >= static_cast<GUIWIDE>(node->HEIGHT) - 2 * d->MARGIN || d->ITEMHEIGHT < 1) return -1;
  // With ABSY 100, MARGIN 2, ITEMHEIGHT 20 and TOPROW 3, a pointer at y 145 gives yy 43, so 43 /
  // 20 + 3 is visible row 5, which is then mapped to an item index.
  const int64_t i = MENU_INDEXATVISIBLEROW(d, GUI_NARROW(yy / d->ITEMHEIGHT + d->TOPROW));
  if (i < 0 || d->SEPARATOR[i] || !d->ITEMENABLED[i]) return -1;
  return i;
}

// Follows the open submenus down from the root and keeps the last hit, so where menus overlap the
// deeper one wins, matching the paint order. The first hidden menu ends the walk.
WIDGET_STRUCT_* MENU_NODEATPOINT(WIDGET_STRUCT_* root, int64_t x, int64_t y) {
  WIDGET_STRUCT_* found = nullptr;
  WIDGET_STRUCT_* at = root;
  for (int64_t n = 0; at && n < MENU_MAXDEPTH; ++n) {
    const MENUDATA* d = dataOf(at);
    if (!d || !at->VISIBLE) break;
    if (holds(at, x, y)) found = at;
    at = isIndex(d, d->OPENINDEX) ? d->SUBMENU[d->OPENINDEX] : nullptr;
  }
  return found;
}

// Steps with wrap-around over rows that cannot be selected. From -1, a step of +1 starts at item 0
// and a step of -1 at the last item. After count tries without a hit, SELECTED is unchanged.
void MENU_MOVESELECTION(MENUDATA* d, int64_t step) {
  const int64_t count = d->ITEMCOUNT < MENU_MAXITEMS ? d->ITEMCOUNT : MENU_MAXITEMS;
  if (count < 1) return;
  int64_t at = d->SELECTED;
  for (int64_t n = 0; n < count; ++n) {
    at += step;
    if (at < 0) at = count - 1;
    if (at >= count) at = 0;
    if (!d->SEPARATOR[at] && d->ITEMENABLED[at] && d->ITEMVISIBLE[at]) {
      d->SELECTED = at;
      MENU_ENSURESELECTIONVISIBLE(d);
      return;
    }
  }
}

// When several items share a mnemonic, the lowest index wins. Hidden, disabled and separator rows
// do not answer to a key.
int64_t MENU_FINDMNEMONIC(const WIDGET_STRUCT_* menu, int64_t key) {
  const MENUDATA* d = dataOf(menu);
  if (!d) return -1;
  for (int64_t i = 0; i < d->ITEMCOUNT && i < MENU_MAXITEMS; ++i) {
    if (d->SEPARATOR[i] || !d->ITEMVISIBLE[i] || !d->ITEMENABLED[i]) continue;
    std::string display;
    int64_t code = 0, position = -1;
    // A caption without a mnemonic has no key.
    (void)GUI_PARSEMNEMONICCAPTION(GUITEXT_VIEW(d->CAPTION[i]), &display, &code, &position);
    if (code == key && code != 0 && !display.empty()) return i;
  }
  return -1;
}

// Closes the open leaf L, a submenu, back to its holder; resting the
// pointer does not reopen it at once.
void closeLeaf(WIDGET_STRUCT_* root, WIDGET_STRUCT_* leaf) {
  MENUDATA* l = dataOf(leaf);
  WIDGET_STRUCT_* holder = l->PARENTMENU;
  MENU_HIDEBRANCH(leaf, 0);
  if (MENUDATA* h = dataOf(holder)) h->OPENINDEX = -1;
  MENUDATA* r = dataOf(root);
  // With no hover node, the rest test in MENU_UPDATE fails until the pointer moves or the button
  // goes down.
  r->HOVERNODE = nullptr;
  r->HOVERTIME = BACKEND_CLOCK();
}

// Returns -1 when the key was used and 0 when it was not. An activated item's handler may remove
// the menus, so nothing of them is read after MENU_ACTIVATEITEM.
int64_t MENU_PROCESSKEYBOARD(WIDGET_STRUCT_* root, int64_t key) {
  WIDGET_STRUCT_* leaf = MENU_GETOPENLEAF(root);
  MENUDATA* l = dataOf(leaf);
  MENUDATA* r = dataOf(root);
  if (!l || !r) return 0;
  switch (key) {
    case SCANCODE_UP:
      MENU_MOVESELECTION(l, -1);
      return -1;
    case SCANCODE_DOWN:
      MENU_MOVESELECTION(l, +1);
      return -1;
    case SCANCODE_HOME:
      l->SELECTED = MENU_FIRSTENABLED(l);
      MENU_ENSURESELECTIONVISIBLE(l);
      return -1;
    case SCANCODE_END: {
      const int64_t before = l->SELECTED;
      // Starting at 0 and stepping back wraps to the last item and then searches upward. With five
      // items and the last disabled, it tries 4 and settles on 3.
      l->SELECTED = 0;
      MENU_MOVESELECTION(l, -1);
      // Nothing selectable: the selection stays where it was.
      if (l->SELECTED == 0 && (l->ITEMCOUNT < 1 || l->SEPARATOR[0] || !l->ITEMENABLED[0] || !l->ITEMVISIBLE[0]))
        l->SELECTED = before;
      return -1;
    }
    case SCANCODE_RIGHT:
      // Only when no submenu opened does the key pass to the menu bar, as a move to the next
      // heading.
      if (!MENU_OPENSUBMENU(leaf, l->SELECTED, -1) && r->MENUBARHANDLER) r->MENUBARHANDLER(r->MENUBARCONTEXT, +1);
      return -1;
    case SCANCODE_LEFT:
      // A submenu closes one level; at the root the key goes to the previous heading, or closes
      // the tree when there is no menu bar handler.
      if (l->PARENTMENU)
        closeLeaf(root, leaf);
      else if (r->MENUBARHANDLER)
        r->MENUBARHANDLER(r->MENUBARCONTEXT, -1);
      else
        MENU_CLOSETREE(root);
      return -1;
    case SCANCODE_ESCAPE:
      if (l->PARENTMENU)
        closeLeaf(root, leaf);
      else
        MENU_CLOSETREE(root);
      return -1;
    case SCANCODE_ENTER:
    case SCANCODE_SPACE:
      if (l->SELECTED < 0) l->SELECTED = MENU_FIRSTENABLED(l);
      MENU_ACTIVATEITEM(leaf, l->SELECTED);
      return -1;
    default: {
      const int64_t a = MENU_FINDMNEMONIC(leaf, key);
      if (a < 0) return 0;
      l->SELECTED = a;
      MENU_ENSURESELECTIONVISIBLE(l);
      if (MENU_ISMENU(l->SUBMENU[a]))
        MENU_OPENSUBMENU(leaf, a, -1);
      else
        MENU_ACTIVATEITEM(leaf, a);
      return -1;
    }
  }
}

bool navigationKey(int64_t key) {
  switch (key) {
    case SCANCODE_UP:
    case SCANCODE_DOWN:
    case SCANCODE_LEFT:
    case SCANCODE_RIGHT:
    case SCANCODE_HOME:
    case SCANCODE_END:
    case SCANCODE_ESCAPE:
    case SCANCODE_ENTER:
    case SCANCODE_SPACE:
      return true;
    default:
      return false;
  }
}

bool stillShown(const WIDGET_STRUCT_* root) { return GUI_ISWIDGETREGISTERED(root) && root->VISIBLE; }

}  // namespace

void MENU_UPDATE(WIDGET_STRUCT_* w) {
  MENUDATA* d = dataOf(w);
  // Submenus return here, because their root handles input for the whole tree and a second pass
  // would apply it twice.
  if (!d || d->PARENTMENU) return;
  d->KEYBOARDHANDLED = 0;
  bool tookkey = false;
  if (w->HASFOCUS) {
    const int64_t count = INPUT_KEYEVENTCOUNT();
    for (int64_t e = 0; e < count; ++e) {
      KEYEVENTRECORD ev{};
      if (!INPUT_READKEYEVENT(e, &ev) || ev.KIND == KEYEVENT_RELEASE || ev.MODIFIERS != 0) continue;
      const int64_t key = ev.SCANCODE;
      // The leaf is looked up again for each event, since an earlier key in the same frame may
      // have opened or closed a submenu.
      if (!navigationKey(key) && MENU_FINDMNEMONIC(MENU_GETOPENLEAF(w), key) < 0) continue;
      tookkey = true;
      d->KEYBOARDHANDLED = -1;
      MENU_PROCESSKEYBOARD(w, key);
      // The handler may have removed the menu: nothing of it is touched then.
      if (!stillShown(w)) return;
    }
  }
  // A frame with a used key ignores the pointer. LASTPOINTERX and LASTPOINTERY keep their old
  // values, so motion in that frame is noticed in the next one.
  if (tookkey) return;

  const int64_t x = INPUT_MOUSEX(), y = INPUT_MOUSEY(), buttons = INPUT_MOUSEBUTTONS();
  WIDGET_STRUCT_* node = MENU_NODEATPOINT(w, x, y);
  MENUDATA* n = dataOf(node);
  int64_t c = n ? MENU_HITTEST(node, n, x, y) : MENUPRESS_OUTSIDE;
  bool moved = x != d->LASTPOINTERX || y != d->LASTPOINTERY;
  d->LASTPOINTERX = x;
  d->LASTPOINTERY = y;
  const bool left = (buttons & MOUSEBUTTON_PRIMARY) != 0;

  if (n) {
    const int64_t wheel = INPUT_MOUSEWHEEL();
    if (wheel != 0 && n->VIEWROWS > 0) {
      n->TOPROW -= 3 * wheel;
      MENU_CONFIGUREVIEWPORT(node);
      // Scrolling puts another row under a still pointer, so the hit is taken again and counted as
      // movement.
      c = MENU_HITTEST(node, n, x, y);
      moved = true;
    }
    // A resting pointer leaves SELECTED alone, so it does not undo a selection made with the keys.
    // Each movement also restarts the hover time.
    if (moved || left) {
      n->SELECTED = c >= 0 ? c : -1;
      d->HOVERNODE = node;
      d->HOVERINDEX = c;
      d->HOVERTIME = BACKEND_CLOCK();
    }
    if (!d->PRESSED && d->HOVERNODE == node && d->HOVERINDEX == c &&
        elapsedSince(d->HOVERTIME) + HOVERSLACK >= HOVERDELAY) {
      if (c >= 0 && MENU_ISMENU(n->SUBMENU[c])) {
        // Resting on a submenu row opens it; resting on another place in the same menu closes the
        // submenu open there.
        MENU_OPENSUBMENU(node, c, 0);
      } else if (isIndex(n, n->OPENINDEX)) {
        if (MENU_ISMENU(n->SUBMENU[n->OPENINDEX])) MENU_HIDEBRANCH(n->SUBMENU[n->OPENINDEX], 0);
        n->OPENINDEX = -1;
      }
    }
  }

  if (left) {
    // Only the first frame of a press is recorded; later frames with the button held change
    // neither PRESSNODE nor PRESSINDEX.
    if (d->PRESSED) return;
    d->PRESSED = -1;
    d->PRESSNODE = node;
    d->PRESSINDEX = c;
    if (n && c >= 0) MENU_OPENSUBMENU(node, c, 0);
    return;
  }
  if (!d->PRESSED) return;
  // The press is copied and cleared before acting, because activation can run a handler that
  // removes this menu.
  WIDGET_STRUCT_* pressnode = d->PRESSNODE;
  const int64_t pressindex = d->PRESSINDEX;
  d->PRESSED = 0;
  d->PRESSNODE = nullptr;
  d->PRESSINDEX = MENUPRESS_NONE;
  // Activation needs press and release on the same row. Pressing row 2 and releasing on row 3 does
  // nothing, while a press or release outside the whole tree closes it.
  if (n && node == pressnode && c == pressindex && c >= 0) {
    if (!MENU_ISMENU(n->SUBMENU[c])) MENU_ACTIVATEITEM(node, c);
  } else if (!n || !pressnode) {
    MENU_CLOSETREE(w);
  }
}

// Forgets the press, so the button release that follows activates nothing and closes nothing.
void MENU_CANCELINPUT(WIDGET_STRUCT_* w) {
  MENUDATA* d = dataOf(w);
  if (!d) return;
  d->PRESSED = 0;
  d->PRESSINDEX = MENUPRESS_NONE;
  d->PRESSNODE = nullptr;
}

// Claims points outside the menus too, so that a click there reaches MENU_UPDATE and closes the
// tree. The menu bar's own area is left out, so the bar still gets its pointer input.
bool MENU_POINTERTEST(WIDGET_STRUCT_* w, int64_t x, int64_t y) {
  const MENUDATA* d = dataOf(w);
  if (!d) return false;
  if (GUI_ISWIDGETREGISTERED(d->MENUBAROWNER) && holds(d->MENUBAROWNER, x, y)) return false;
  return true;
}
