// The pointer in a text box: a left press places the caret, Shift extends,
// a drag follows the pointer; a press in the gutter goes to its hook; a
// right click opens the menu all text boxes share (Copy, Cut, Paste).
#include <algorithm>

#include "gui/core/focus.h"
#include "gui/core/update.h"
#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/menu.h"
#include "platform/input.h"

namespace {

// The shared menu's registry id, kept with the reference: a reset of the
// GUI or a removal frees the menu, and the reference is then stale.
int64_t CONTEXTMENUID = 0;

// The box last made ACTIVE_TEXTBOX, with its registry id. A click on the
// shared menu gives the menu the focus, and the box's next render, without
// focus, clears ACTIVE_TEXTBOX before the item is chosen; the menu's items
// then act on this box while it is still the same registered widget.
WIDGET_STRUCT_* LASTACTIVE = nullptr;
int64_t LASTACTIVEID = 0;

WIDGET_STRUCT_* menuTarget() {
  if (ACTIVE_TEXTBOX) return ACTIVE_TEXTBOX;
  return GUI_ISSAMEREGISTEREDWIDGET(LASTACTIVE, LASTACTIVEID) ? LASTACTIVE : nullptr;
}

// True when the press went to a gutter hook (which is then the last access).
bool gutterPress(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t x, int64_t y) {
  const int64_t g = TEXTBOX_TOTALGUTTERWIDTH(d);
  const int64_t pad = TEXTBOX_TEXTPADDING(d);
  if (g < 1 || x >= w->ABSX + g + 2 || y < w->ABSY + pad) return false;
  const bool fold = d->FOLDGUTTERWIDTH >= 1 && x >= w->ABSX + d->LINENUMBERGUTTERWIDTH + 2;
  TEXTBOXHANDLER hook = fold ? d->FOLDCLICKHANDLER : d->GUTTERCLICKHANDLER;
  if (!hook) return false;
  const int64_t row = d->SCROLLY + (y - w->ABSY - pad) / std::max<int64_t>(1, TEXTBOX_LINEHEIGHT(d));
  int64_t start = 0, end = 0;
  if (!TEXTBOX_VISUALLINEBOUNDS(TEXTBOX_VISUALTEXT(d), row, d->WORDWRAP, TEXTBOX_CONTENTWIDTH(w, d), start, end, d))
    return false;
  const int64_t line = TEXTBOX_LINEFORPOSITION(d, start);
  const int64_t linestart = TEXTBOX_LINESTARTBYINDEX(d, line);
  d->DRAGSELECTING = 0;
  reinterpret_cast<TEXTBOXGUTTERCLICKHOOK>(hook)(w, line, linestart);
  return true;
}

// The shared menu while it is still the widget registered for it; a stale
// reference (freed with the registry) is dropped.
WIDGET_STRUCT_* sharedMenu() {
  if (TEXTBOX_CONTEXT_MENU && !GUI_ISSAMEREGISTEREDWIDGET(TEXTBOX_CONTEXT_MENU, CONTEXTMENUID)) {
    TEXTBOX_CONTEXT_MENU = nullptr;
    CONTEXTMENUID = 0;
  }
  return TEXTBOX_CONTEXT_MENU;
}

void openSharedMenu(int64_t x, int64_t y) {
  if (!sharedMenu()) {
    WIDGET_STRUCT_* menu = MENU_CREATE("tb_ctx", x, y);
    if (!menu) return;
    MENU_ADDITEM(menu, "Copy", CTX_COPY);
    MENU_ADDITEM(menu, "Cut", CTX_CUT);
    MENU_ADDITEM(menu, "Paste", CTX_PASTE);
    GUI_ADDWIDGET(menu);
    TEXTBOX_CONTEXT_MENU = menu;
    CONTEXTMENUID = menu->REGISTRYID;
  }
  TEXTBOX_CONTEXT_MENU->X = x;
  TEXTBOX_CONTEXT_MENU->Y = y;
  TEXTBOX_CONTEXT_MENU->VISIBLE = 1;
  GUI_BRINGTOFRONT(TEXTBOX_CONTEXT_MENU);
}

}  // namespace

void textBoxMakeActive(WIDGET_STRUCT_* w) {
  ACTIVE_TEXTBOX = w;
  LASTACTIVE = w;
  LASTACTIVEID = w ? w->REGISTRYID : 0;
}

void textBoxHideMenuFor(WIDGET_STRUCT_* w) {
  if (w && menuTarget() == w)
    if (WIDGET_STRUCT_* menu = sharedMenu()) menu->VISIBLE = 0;
}

void CTX_COPY(int64_t) {
  if (WIDGET_STRUCT_* w = menuTarget()) (void)TEXTBOX_COPY(w);  // a refused clipboard step leaves the box as it was
}
void CTX_CUT(int64_t) {
  if (WIDGET_STRUCT_* w = menuTarget()) (void)TEXTBOX_CUT(w);  // a refused clipboard step leaves the box as it was
}
void CTX_PASTE(int64_t) {
  if (WIDGET_STRUCT_* w = menuTarget()) (void)TEXTBOX_PASTE(w);  // a refused clipboard step leaves the box as it was
}

void TEXTBOX_HANDLEMOUSEINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t x, int64_t y, int64_t buttons) {
  if (!w || !d) return;
  const bool inside = x >= w->ABSX && x < w->ABSX + w->WIDTH && y >= w->ABSY && y < w->ABSY + w->HEIGHT;
  if (buttons & MOUSEBUTTON_PRIMARY) {
    if (!d->MOUSEDOWN) {
      d->MOUSEDOWN = -1;
      TEXTBOX_ENDEDITGROUP(w);
      if (!inside) {
        d->ACTIVE = 0;
        d->DRAGSELECTING = 0;
        if (ACTIVE_TEXTBOX == w) ACTIVE_TEXTBOX = nullptr;
      } else {
        d->ACTIVE = 1;
        textBoxMakeActive(w);
        if (gutterPress(w, d, x, y)) return;
        int64_t columns = 0;
        const int64_t p = TEXTBOX_POSITIONFROMPOINT(w, d, x, y, &columns);
        if (TEXTBOX_SHIFTPRESSED())
          TEXTBOX_EXTENDSELECTIONAT(d, p, columns);
        else
          TEXTBOX_COLLAPSESELECTIONAT(d, p, columns);
        d->DRAGSELECTING = -1;
      }
    } else if (d->DRAGSELECTING) {
      int64_t columns = 0;
      const int64_t p = TEXTBOX_POSITIONFROMPOINT(w, d, x, y, &columns);
      TEXTBOX_EXTENDSELECTIONAT(d, p, columns);
    }
  } else {
    if (d->READONLY && d->MOUSEDOWN && inside && GUI_ISPOINTERTARGET(w) && !w->HASFOCUS) GUI_SETFOCUS(w);
    d->MOUSEDOWN = 0;
    d->DRAGSELECTING = 0;
  }
  if (buttons & MOUSEBUTTON_SECONDARY) {
    if (!inside || d->RIGHTBUTTONDOWN) return;
    d->RIGHTBUTTONDOWN = -1;
    if (TEXTBOX_ISMASKED(d)) return;
    d->ACTIVE = 1;
    textBoxMakeActive(w);
    if (d->CONTEXTMENUHANDLER) {
      reinterpret_cast<TEXTBOXCONTEXTMENUHOOK>(d->CONTEXTMENUHANDLER)(w, x, y);
      return;
    }
    openSharedMenu(x, y);
  } else {
    d->RIGHTBUTTONDOWN = 0;
  }
}
