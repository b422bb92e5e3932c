// The menu bar's frame: shortcuts and Alt mnemonics first, then hovering,
// the primary button's press and release, and the bar's own keys while it
// holds the focus. A heading opens on release, never on press.
#include "gui/extra/menubar.h"

#include "gui/core/focus.h"
#include "gui/widgets/menu.h"
#include "platform/display.h"
#include "platform/input.h"

namespace {

// Headings are tried in index order and the first match wins, so of two headings sharing an Alt
// letter only the lower index answers. The result is true even when the activation is refused, and
// MENUBAR_UPDATE then ends the frame.
bool mnemonicFired(WIDGET_STRUCT_* w, MENUBARDATA* d) {
  for (int64_t h = 0; h < d->HEADINGCOUNT; ++h) {
    if (!MENUBAR_HEADINGAVAILABLE(d, h)) continue;
    int64_t scancode = 0;
    if (MENUBAR_MNEMONICDISPLAYINDEX(GUITEXT_VIEW(d->HEADINGLABEL[h]), &scancode) < 0 || scancode == 0) continue;
    if (!INPUT_ALTSHORTCUTPRESSED(scancode)) continue;
    (void)MENUBAR_ACTIVATEMENU(w, h);  // a heading without a menu opens nothing
    return true;
  }
  return false;
}

// While a list is open, moving onto another heading switches to it, except for a command heading,
// which has nothing to show. Moving off every target keeps the list and its selection.
void hover(WIDGET_STRUCT_* w, MENUBARDATA* d, int64_t heading, int64_t item) {
  if (d->OPENHEADING >= 0) {
    if (heading >= 0 && item == -1) {
      if (heading != d->OPENHEADING && !d->HEADINGCOMMAND[heading]) MENUBAR_SETOPENSTATE(w, d, heading);
    } else if (heading >= 0) {
      d->SELECTEDITEM = MENUBAR_ISSELECTABLE(d, heading, item) ? item : -1;
    }
    return;
  }
  // With the focus, the hot heading is also the keyboard's position, so a pointer leaving the
  // strip must not clear it.
  if (heading < 0 && w->HASFOCUS) return;
  d->HOTHEADING = heading;
}

// The press and release of the primary button; true when something was
// chosen, which the caller then notifies.
bool pressAndRelease(WIDGET_STRUCT_* w, MENUBARDATA* d, int64_t buttons, int64_t heading, int64_t item,
                     int64_t* chosenheading, int64_t* chosenitem) {
  const bool down = (buttons & MOUSEBUTTON_PRIMARY) != 0;
  // Only the change from up to down records a press; later frames with the button held change
  // nothing.
  if (down && !d->POINTERDOWN) {
    d->POINTERDOWN = -1;
    d->PRESSHEADING = heading;
    d->PRESSITEM = item;
    d->PRESSOPENHEADING = d->OPENHEADING;
    return false;
  }
  if (down || !d->POINTERDOWN) return false;
  bool chosen = false;
  // A release counts only on the target that was pressed. Sliding elsewhere cancels the press and
  // closes an open list.
  if (heading == d->PRESSHEADING && item == d->PRESSITEM) {
    if (heading >= 0 && item >= 0) {
      chosen = true;
    } else if (heading >= 0 && d->HEADINGCOMMAND[heading]) {
      chosen = true;
    } else if (heading >= 0) {
      // The comparison uses the heading open at press time, because hover may already have
      // switched lists in the release frame. With 1 open at the press on 2, 2 stays open; with 2
      // open, it closes.
      MENUBAR_SETOPENSTATE(w, d, heading == d->PRESSOPENHEADING ? -1 : heading);
    }
  } else if (d->OPENHEADING >= 0) {
    MENUBAR_SETOPENSTATE(w, d, -1);
  }
  // The press is cleared before the caller notifies, since the handler may remove the bar and its
  // record.
  d->POINTERDOWN = 0;
  d->PRESSHEADING = -1;
  d->PRESSITEM = -1;
  d->PRESSOPENHEADING = -1;
  *chosenheading = heading;
  *chosenitem = item;
  return chosen;
}

void keys(WIDGET_STRUCT_* w, MENUBARDATA* d) {
  if (INPUT_KEYPRESSEVENT(SCANCODE_ESCAPE)) {
    MENUBAR_SETOPENSTATE(w, d, -1);
    return;
  }
  const bool left = INPUT_KEYPRESSEVENT(SCANCODE_LEFT) != 0;
  const bool right = INPUT_KEYPRESSEVENT(SCANCODE_RIGHT) != 0;
  if (d->OPENHEADING < 0) {
    if (INPUT_KEYPRESSEVENT(SCANCODE_ENTER) || INPUT_KEYPRESSEVENT(SCANCODE_SPACE) || INPUT_KEYPRESSEVENT(SCANCODE_DOWN)) {
      // The hot heading may be -1, hidden or disabled, so the search restarts before the first
      // heading.
      if (!MENUBAR_HEADINGAVAILABLE(d, d->HOTHEADING)) d->HOTHEADING = MENUBAR_NEXTHEADING(d, -1, +1);
      (void)MENUBAR_ACTIVATEMENU(w, d->HOTHEADING);  // a heading without a menu opens nothing
    } else if (left) {
      d->HOTHEADING = MENUBAR_NEXTHEADING(d, d->HOTHEADING < 0 ? 0 : d->HOTHEADING, -1);
    } else if (right) {
      d->HOTHEADING = MENUBAR_NEXTHEADING(d, d->HOTHEADING, +1);
    }
    return;
  }
  if (left || right) {
    MENUBAR_SETOPENSTATE(w, d, MENUBAR_NEXTHEADING(d, d->OPENHEADING, left ? -1 : +1));
  } else if (INPUT_KEYPRESSEVENT(SCANCODE_UP) || INPUT_KEYPRESSEVENT(SCANCODE_DOWN)) {
    const int64_t step = INPUT_KEYPRESSEVENT(SCANCODE_UP) ? -1 : +1;
    d->SELECTEDITEM = MENUBAR_MOVESELECTABLEITEM(d, d->OPENHEADING, d->SELECTEDITEM, step);
  } else if (INPUT_KEYPRESSEVENT(SCANCODE_HOME)) {
    d->SELECTEDITEM = MENUBAR_FIRSTSELECTABLEITEM(d, d->OPENHEADING);
  } else if (INPUT_KEYPRESSEVENT(SCANCODE_END)) {
    d->SELECTEDITEM = MENUBAR_LASTSELECTABLEITEM(d, d->OPENHEADING);
  } else if (INPUT_KEYPRESSEVENT(SCANCODE_ENTER) || INPUT_KEYPRESSEVENT(SCANCODE_SPACE)) {
    // Nothing may touch the record after this call, as the handler can remove the bar.
    if (d->SELECTEDITEM >= 0) MENUBAR_NOTIFYSELECTION(w, d, d->OPENHEADING, d->SELECTEDITEM);
  }
}

}  // namespace

// The list is pushed left to stay on screen: at 700 with width 200 in an 800 area it moves to 600.
// One wider than the area starts at 0.
int64_t MENUBAR_POPUPLEFT(WIDGET_STRUCT_* w, const MENUBARDATA* d, int64_t heading) {
  int64_t left = w->ABSX + d->HEADINGX[heading];
  int64_t areawidth = 0, areaheight = 0;
  BACKEND_GETSIZE(&areawidth, &areaheight);
  if (left + d->POPUPWIDTH[heading] > areawidth) left = areawidth - d->POPUPWIDTH[heading];
  return left < 0 ? 0 : left;
}

// Hidden items take no row, and 2 pixels are for the border: three visible items give 62.
int64_t MENUBAR_POPUPHEIGHT(const MENUBARDATA* d, int64_t heading) {
  if (heading < 0 || heading >= d->HEADINGCOUNT) return 0;
  return MENUBAR_ROWHEIGHT * MENUBAR_VISIBLEITEMCOUNT(d, heading) + 2;
}

void MENUBAR_POINTERTARGET(WIDGET_STRUCT_* w, const MENUBARDATA* d, int64_t x, int64_t y, int64_t* heading,
                           int64_t* item) {
  *heading = -1;
  *item = -1;
  const int64_t left = w->ABSX, top = w->ABSY;
  if (y >= top && y < top + MENUBAR_HEIGHT) {
    for (int64_t h = 0; h < d->HEADINGCOUNT; ++h) {
      if (!MENUBAR_HEADINGAVAILABLE(d, h)) continue;
      if (x >= left + d->HEADINGX[h] && x < left + d->HEADINGX[h] + d->HEADINGWIDTH[h]) {
        *heading = h;
        return;
      }
    }
    return;
  }
  const int64_t open = d->OPENHEADING;
  if (open < 0 || d->HEADINGPOPUP[open]) return;
  const int64_t listleft = MENUBAR_POPUPLEFT(w, d, open);
  if (x < listleft || x >= listleft + d->POPUPWIDTH[open]) return;
  // Rows start at 23, below the strip and the border. Three rows accept offsets 23 to 82, and
  // offset 45 gives row (45 - 23) / 20 = 1.
  if (y < top + 23 || y >= top + 21 + MENUBAR_POPUPHEIGHT(d, open)) return;
  const int64_t found = MENUBAR_ITEMATVISIBLEROW(d, open, (y - top - 23) / MENUBAR_ROWHEIGHT);
  if (found < 0) return;
  *heading = open;
  *item = found;
}

void MENUBAR_UPDATE(WIDGET_STRUCT_* w) {
  MENUBARDATA* d = MENUBAR_DATA(w);
  if (!d) return;
  const int64_t buttons = INPUT_MOUSEBUTTONS();
  const int64_t x = INPUT_MOUSEX(), y = INPUT_MOUSEY();
  bool moved = false;
  // Negative coordinates are not stored and never count as movement.
  if (x >= 0 && y >= 0) {
    moved = x != d->POINTERX || y != d->POINTERY;
    d->POINTERX = x;
    d->POINTERY = y;
  }
  int64_t heading = -1, item = -1;
  MENUBAR_POINTERTARGET(w, d, x, y, &heading, &item);
  // A shortcut's handler may remove the bar, so the frame ends here without another look at the
  // record.
  if (MENUBAR_ACTIVATESHORTCUT(w, d)) return;
  if (mnemonicFired(w, d)) return;
  // Requiring movement stops a resting pointer from overriding a selection made with the keys.
  if (moved && !(buttons & MOUSEBUTTON_PRIMARY)) hover(w, d, heading, item);
  int64_t chosenheading = -1, chosenitem = -1;
  if (pressAndRelease(w, d, buttons, heading, item, &chosenheading, &chosenitem)) {
    MENUBAR_NOTIFYSELECTION(w, d, chosenheading, chosenitem);
    return;
  }
  if (w->HASFOCUS) keys(w, d);
}
