// The toolbar's items, its pointer tracking and its painting.
//
// The selection procedure may remove the toolbar (or the window holding
// it): the release clears the press before it calls out, and the update
// touches nothing of the record afterwards.
#include "gui/extra/toolbar.h"

#include <algorithm>

#include "gui/extra/extrawidget.h"
#include "gui/widgets/menu.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/theme.h"

namespace {

// A null result covers a foreign widget, a released record and an item count outside 0..32, so the
// callers can index the item arrays by any value below ITEMCOUNT.
TOOLBARDATA* dataOf(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != TOOLBAR_DESTROY || !w->DATA) return nullptr;
  auto* d = static_cast<TOOLBARDATA*>(w->DATA);
  return d->ITEMCOUNT >= 0 && d->ITEMCOUNT <= TOOLBAR_MAXITEMS ? d : nullptr;
}

bool validCaption(std::string_view text) {
  const int64_t n = MENU_LABELCHARACTERCOUNT(text);
  return n >= 1 && n <= TOOLBAR_MAXCAPTIONCHARACTERS;
}

}  // namespace

// Separators share the index space with buttons, so an index in range may still be no button.
// Procedures that take an item index refuse a separator through this test.
static bool TOOLBAR_ITEMISBUTTON(const TOOLBARDATA* d, int64_t item) {
  return item >= 0 && item < d->ITEMCOUNT && d->ITEMKIND[item] == TOOLBARITEM_BUTTON;
}

// The first item starts 4 pixels in and each later one 2 pixels after its neighbour: a 28-pixel
// button at 4 puts the next item at 34. It reads the last counted item, so it must be called
// before ITEMCOUNT is raised.
static int64_t TOOLBAR_NEXTITEMLEFT(const TOOLBARDATA* d) {
  if (d->ITEMCOUNT == 0) return 4;
  const int64_t last = d->ITEMCOUNT - 1;
  return d->ITEMX[last] + d->ITEMWIDTH[last] + 2;
}

// Left and top edges belong to the area, right and bottom ones do not. A button answers over the
// full height of the strip, while separators and the 2-pixel gaps give -1. Disabled buttons are
// returned too; TOOLBAR_UPDATE filters them out.
static int64_t TOOLBAR_POINTERITEM(const WIDGET_STRUCT_* w, const TOOLBARDATA* d, int64_t x, int64_t y) {
  if (x < w->ABSX || x >= w->ABSX + w->WIDTH || y < w->ABSY || y >= w->ABSY + w->HEIGHT) return -1;
  for (int64_t i = 0; i < d->ITEMCOUNT; ++i)
    if (TOOLBAR_ITEMISBUTTON(d, i) && w->ABSX + d->ITEMX[i] <= x && x < w->ABSX + d->ITEMX[i] + d->ITEMWIDTH[i])
      return i;
  return -1;
}

WIDGET_STRUCT_* TOOLBAR_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height) {
  if (!validCaption(name)) return nullptr;
  if (height <= 23) height = 24;
  if (height > 48) height = 48;
  WIDGET_STRUCT_* w = extraCreateWidget(name, x, y, width < 40 ? 40 : width, height, sizeof(TOOLBARDATA));
  if (!w) return nullptr;
  auto* d = static_cast<TOOLBARDATA*>(w->DATA);
  // -1 stands for no item; zero would name the first one.
  d->HOTITEM = -1;
  d->PRESSEDITEM = -1;
  w->UPDATE = TOOLBAR_UPDATE;
  w->RENDER = TOOLBAR_RENDER;
  w->DESTROY = TOOLBAR_DESTROY;
  return w;
}

void TOOLBAR_DESTROY(WIDGET_STRUCT_* w) {
  TOOLBARDATA* d = dataOf(w);
  if (!d) return;
  for (GUITEXT& t : d->ITEMLABEL) GUITEXT_RELEASE(t);
  GUI_RELEASE(d);
  w->DATA = nullptr;
}

int64_t TOOLBAR_ADDBUTTON(WIDGET_STRUCT_* w, std::string_view label, int64_t width) {
  TOOLBARDATA* d = dataOf(w);
  if (!d || !validCaption(label) || width < 0 || width > TOOLBAR_MAXBUTTONWIDTH || d->ITEMCOUNT >= TOOLBAR_MAXITEMS)
    return -1;
  // A zero width is replaced before the minimum is applied, so a caption 5 pixels wide gives 25
  // and is stored as 28.
  if (width == 0) width = BACKEND_GETTEXTWIDTH(label) + 20;
  if (width < TOOLBAR_MINBUTTONWIDTH) width = TOOLBAR_MINBUTTONWIDTH;
  const int64_t i = d->ITEMCOUNT;
  // The step that can fail comes before the other fields and the count, so a failure adds no item.
  if (!GUITEXT_ASSIGN(d->ITEMLABEL[i], label)) return -1;
  d->ITEMKIND[i] = TOOLBARITEM_BUTTON;
  d->ITEMX[i] = TOOLBAR_NEXTITEMLEFT(d);
  d->ITEMWIDTH[i] = width;
  d->ITEMENABLED[i] = -1;
  d->ITEMCOUNT += 1;
  return i;
}

int64_t TOOLBAR_ADDSEPARATOR(WIDGET_STRUCT_* w) {
  TOOLBARDATA* d = dataOf(w);
  if (!d || d->ITEMCOUNT >= TOOLBAR_MAXITEMS) return -1;
  const int64_t i = d->ITEMCOUNT;
  d->ITEMKIND[i] = TOOLBARITEM_SEPARATOR;
  d->ITEMX[i] = TOOLBAR_NEXTITEMLEFT(d);
  d->ITEMWIDTH[i] = TOOLBAR_SEPARATORWIDTH;
  d->ITEMCOUNT += 1;
  return i;
}

bool TOOLBAR_SETITEMENABLED(WIDGET_STRUCT_* w, int64_t item, int64_t flag) {
  TOOLBARDATA* d = dataOf(w);
  if (!d || !TOOLBAR_ITEMISBUTTON(d, item)) return false;
  d->ITEMENABLED[item] = flag ? -1 : 0;
  // Forgetting the press keeps the coming release from counting as a click, even if the button is
  // enabled again before the pointer is let go.
  if (!flag) {
    if (d->HOTITEM == item) d->HOTITEM = -1;
    if (d->PRESSEDITEM == item) d->PRESSEDITEM = -1;
  }
  return true;
}

bool TOOLBAR_GETITEMENABLED(const WIDGET_STRUCT_* w, int64_t item) {
  const TOOLBARDATA* d = dataOf(w);
  return d && TOOLBAR_ITEMISBUTTON(d, item) && d->ITEMENABLED[item];
}

int64_t TOOLBAR_GETITEMCOUNT(const WIDGET_STRUCT_* w) {
  const TOOLBARDATA* d = dataOf(w);
  return d ? d->ITEMCOUNT : 0;
}

int64_t TOOLBAR_GETHOTITEM(const WIDGET_STRUCT_* w) {
  const TOOLBARDATA* d = dataOf(w);
  return d ? d->HOTITEM : -1;
}

std::string TOOLBAR_GETITEMLABEL(const WIDGET_STRUCT_* w, int64_t item) {
  const TOOLBARDATA* d = dataOf(w);
  return d && TOOLBAR_ITEMISBUTTON(d, item) ? std::string(GUITEXT_VIEW(d->ITEMLABEL[item])) : std::string();
}

// The button is clipped to the strip: in a toolbar 100 wide, a button at 80 with width 40 reports
// 20. Outputs are zeroed first and may be null. An invisible toolbar, a separator or a button
// wholly past the right edge gives false.
bool TOOLBAR_GETITEMBOUNDS(const WIDGET_STRUCT_* w, int64_t item, int64_t* x, int64_t* y, int64_t* width,
                           int64_t* height) {
  for (int64_t* out : {x, y, width, height})
    if (out) *out = 0;
  const TOOLBARDATA* d = dataOf(w);
  if (!d || !w->EFFECTIVEVISIBLE || w->WIDTH < 1 || w->HEIGHT < 1 || !TOOLBAR_ITEMISBUTTON(d, item) ||
      d->ITEMWIDTH[item] <= 0)
    return false;
  const int64_t left = std::max(w->ABSX, w->ABSX + d->ITEMX[item]);
  const int64_t right = std::min(w->ABSX + w->WIDTH, w->ABSX + d->ITEMX[item] + d->ITEMWIDTH[item]);
  if (left >= right) return false;
  if (x) *x = left;
  if (y) *y = w->ABSY;
  if (width) *width = right - left;
  if (height) *height = w->HEIGHT;
  return true;
}

void TOOLBAR_SETSELECTIONHANDLER(WIDGET_STRUCT_* w, TOOLBARSELECTIONPROC handler, int64_t context) {
  TOOLBARDATA* d = dataOf(w);
  if (!d) return;
  d->SELECTIONHANDLER = handler;
  d->SELECTIONCONTEXT = context;
}

// True means the button was enabled, whether or not a handler is set. Nothing of the record is
// read after the handler returns, since it may have removed the toolbar.
bool TOOLBAR_ACTIVATEITEM(WIDGET_STRUCT_* w, int64_t item) {
  TOOLBARDATA* d = dataOf(w);
  if (!d || !TOOLBAR_ITEMISBUTTON(d, item) || !d->ITEMENABLED[item]) return false;
  if (d->SELECTIONHANDLER) d->SELECTIONHANDLER(d->SELECTIONCONTEXT, item);
  return true;
}

// Compares the button state with POINTERDOWN from the last update to find the moments of press and
// release. Between the two, PRESSEDITEM stays while HOTITEM follows the pointer, so dragging off a
// button and back still clicks.
void TOOLBAR_UPDATE(WIDGET_STRUCT_* w) {
  TOOLBARDATA* d = dataOf(w);
  if (!d) return;
  const int64_t item = TOOLBAR_POINTERITEM(w, d, INPUT_MOUSEX(), INPUT_MOUSEY());
  d->HOTITEM = item >= 0 && d->ITEMENABLED[item] ? item : -1;
  const bool down = (INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) != 0;
  if (down && !d->POINTERDOWN) {
    d->POINTERDOWN = -1;
    // A press that starts away from an enabled button stores -1, so sliding onto a button and
    // releasing there does nothing.
    d->PRESSEDITEM = d->HOTITEM;
  } else if (!down && d->POINTERDOWN) {
    // Worked out before PRESSEDITEM is cleared, as it needs both values.
    const bool click = d->HOTITEM >= 0 && d->HOTITEM == d->PRESSEDITEM;
    d->POINTERDOWN = 0;
    d->PRESSEDITEM = -1;
    // The last thing the update does: the procedure may remove the toolbar.
    if (click) (void)TOOLBAR_ACTIVATEITEM(w, d->HOTITEM);
  }
}

// The frame is drawn just for the hot button. Swapping the light and dark edges makes it look
// sunken, and the caption moves down one pixel with it; a pressed button the pointer has left is
// drawn flat.
static void TOOLBAR_RENDERBUTTON(const WIDGET_STRUCT_* w, const TOOLBARDATA* d, int64_t i, int64_t x, int64_t bw) {
  if (bw < 2) return;
  const int64_t top = w->ABSY, h = w->HEIGHT;
  const THEMECOLORS& theme = CURRENT_THEME;
  const bool pressed = d->POINTERDOWN && d->PRESSEDITEM == i && d->HOTITEM == i;
  if (d->HOTITEM == i) {
    const uint32_t light = pressed ? theme.SHADOW : theme.WINDOW, dark = pressed ? theme.WINDOW : theme.SHADOW;
    BACKEND_RECT(x, top + 3, bw, h - 6, theme.FACE, true);
    BACKEND_LINE(x, top + 3, x + bw - 1, top + 3, light);
    BACKEND_LINE(x, top + 3, x, top + h - 4, light);
    BACKEND_LINE(x, top + h - 4, x + bw - 1, top + h - 4, dark);
    BACKEND_LINE(x + bw - 1, top + 3, x + bw - 1, top + h - 4, dark);
  }
  const uint32_t caption = THEME_GETCLASSICCOLOR(d->ITEMENABLED[i] ? 3 : 4);
  if (bw > 8)
    BACKEND_PRINTALIGNED(x + 4, pressed ? top + 3 : top + 2, bw - 8, h - 4, caption, GUITEXT_VIEW(d->ITEMLABEL[i]), 0,
                         TEXTALIGNCENTRE, TEXTALIGNCENTRE);
}

void TOOLBAR_RENDER(WIDGET_STRUCT_* w) {
  const TOOLBARDATA* d = dataOf(w);
  if (!d) return;
  const int64_t left = w->ABSX, top = w->ABSY, width = w->WIDTH, height = w->HEIGHT;
  const THEMECOLORS& theme = CURRENT_THEME;
  BACKEND_RECT(left, top, width, height, theme.FACE, true);
  BACKEND_LINE(left, top + height - 1, left + width - 1, top + height - 1, theme.SHADOW);
  for (int64_t i = 0; i < d->ITEMCOUNT; ++i) {
    const int64_t x = left + d->ITEMX[i];
    const int64_t room = left + width - x;
    // ITEMX grows from item to item, so once one starts past the right edge the rest do too.
    if (room <= 0) break;
    const int64_t bw = std::min(d->ITEMWIDTH[i], room);
    if (d->ITEMKIND[i] == TOOLBARITEM_SEPARATOR) {
      const int64_t cx = x + bw / 2;
      BACKEND_LINE(cx, top + 6, cx, top + height - 7, theme.SHADOW);
      // The second line of the groove may fall outside a separator cut off by the right edge: with
      // one pixel of room, cx is the last column and cx + 1 is skipped.
      if (cx + 1 < left + width) BACKEND_LINE(cx + 1, top + 6, cx + 1, top + height - 7, theme.WINDOW);
    } else {
      TOOLBAR_RENDERBUTTON(w, d, i, x, bw);
    }
  }
}
