// The popup menu's painting: the root paints itself and the chain of its
// open submenus in one call, over everything else; the three hooks tell the
// render pass what the root paints.
#include <algorithm>
#include <cstring>
#include <string>

#include "gui/core/focus.h"
#include "gui/core/wide.h"
#include "gui/widgets/menu.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/theme.h"

namespace {

MENUDATA* dataOf(const WIDGET_STRUCT_* w) { return MENU_ISMENU(w) ? static_cast<MENUDATA*>(w->DATA) : nullptr; }

// Guards the loops that index the item arrays directly: a count outside 0 to MENU_MAXITEMS is not
// painted or observed.
bool countInRange(const MENUDATA* d) { return d->ITEMCOUNT >= 0 && d->ITEMCOUNT <= MENU_MAXITEMS; }

bool isIndex(const MENUDATA* d, int64_t index) { return index >= 0 && index < d->ITEMCOUNT && index < MENU_MAXITEMS; }

// The open submenu a menu paints after itself, or none.
WIDGET_STRUCT_* openSubmenu(const MENUDATA* d) {
  if (!isIndex(d, d->OPENINDEX)) return nullptr;
  WIDGET_STRUCT_* sub = d->SUBMENU[d->OPENINDEX];
  return sub && sub->VISIBLE ? sub : nullptr;
}

void paintSeparator(const WIDGET_STRUCT_* n, const MENUDATA* d, int64_t cy) {
  const int64_t x1 = n->ABSX + d->SEPARATORINSET;
  // The last pixel is inclusive. With ABSX 100, WIDTH 80 and SEPARATORINSET 4, the line runs from
  // 104 to 175.
  const int64_t x2 = GUI_NARROW(static_cast<GUIWIDE>(n->ABSX) + n->WIDTH - d->SEPARATORINSET - 1);
  if (x2 < x1) return;
  BACKEND_LINE(x1, cy, x2, cy, CURRENT_THEME.MENUSEPARATOR);
  // The plain style adds a second line below the first, unless that line would fall on the menu's
  // bottom border.
  if (!d->DETAILED && static_cast<GUIWIDE>(cy) + 1 < static_cast<GUIWIDE>(n->ABSY) + n->HEIGHT - 1)
    BACKEND_LINE(x1, cy + 1, x2, cy + 1, CURRENT_THEME.WINDOW);
}

// Paints one row with its top at y; th is the measured text height. DETAILED chooses between a
// plain caption and a row with disabled colour, shortcut, check mark and arrow.
void paintRow(const WIDGET_STRUCT_* n, const MENUDATA* d, int64_t i, int64_t y, int64_t th) {
  const int64_t ih = d->ITEMHEIGHT;
  const int64_t cy = y + ih / 2;
  if (d->SEPARATOR[i]) {
    paintSeparator(n, d, cy);
    return;
  }
  std::string display;
  int64_t scancode = 0, position = -1;
  // A caption without a mnemonic is drawn as it is.
  (void)GUI_PARSEMNEMONICCAPTION(GUITEXT_VIEW(d->CAPTION[i]), &display, &scancode, &position);
  const bool selected = i == d->SELECTED;
  if (!d->DETAILED) {
    // The plain style centres on a fixed height of 8, not on th: a row of 20 puts the text 6 below
    // its top, plus TEXTYOFFSET.
    const int64_t ty = y + (ih - 8) / 2 + d->TEXTYOFFSET;
    uint32_t c = CURRENT_THEME.MENUTEXT;
    if (selected) {
      BACKEND_RECT(n->ABSX + 2, y, n->WIDTH - 4, ih, CURRENT_THEME.MENUHIGHLIGHT, true);
      c = CURRENT_THEME.MENUHIGHLIGHTTEXT;
    }
    BACKEND_PRINT(n->ABSX + 5, ty, c, display);
    MENU_RENDERMNEMONICUNDERLINE(display, position, n->ABSX + 5, ty, th);
    return;
  }
  const int64_t ty = y + (ih - th) / 2 + d->TEXTYOFFSET;
  uint32_t c = CURRENT_THEME.MENUTEXT;
  if (!d->ITEMENABLED[i]) {
    c = CURRENT_THEME.MENUDISABLEDTEXT;  // never highlighted
  } else if (selected) {
    BACKEND_RECT(n->ABSX + 2, y, n->WIDTH - 4, ih, CURRENT_THEME.MENUHIGHLIGHT, true);
    c = CURRENT_THEME.MENUHIGHLIGHTTEXT;
  }
  BACKEND_PRINT(n->ABSX + d->TEXTINSET, ty, c, display);
  MENU_RENDERMNEMONICUNDERLINE(display, position, n->ABSX + d->TEXTINSET, ty, th);
  const std::string_view shortcut = GUITEXT_VIEW(d->SHORTCUTTEXT[i]);
  // Right-aligned by its measured width: with ABSX 100, WIDTH 200, SHORTCUTINSET 24 and a text 40
  // wide, it starts at 236.
  if (!shortcut.empty())
    BACKEND_PRINT(GUI_NARROW(static_cast<GUIWIDE>(n->ABSX) + n->WIDTH - d->SHORTCUTINSET -
                             BACKEND_GETTEXTWIDTH(shortcut)),
                  ty, c, shortcut);
  if (d->ITEMCHECKED[i]) {
    BACKEND_LINE(n->ABSX + 9, cy, n->ABSX + 12, cy + 3, c);
    BACKEND_LINE(n->ABSX + 12, cy + 3, n->ABSX + 18, cy - 3, c);
  }
  // The arrow follows the HASSUBMENU flag, not the SUBMENU pointer, and points right whatever
  // DIRECTION says.
  if (d->HASSUBMENU[i]) {
    const int64_t ax = GUI_NARROW(static_cast<GUIWIDE>(n->ABSX) + n->WIDTH - 12);
    BACKEND_LINE(ax - 2, cy - 3, ax + 1, cy, c);
    BACKEND_LINE(ax + 1, cy, ax - 2, cy + 3, c);
  }
}

// The rectangle's intersection with the clip in force; false when empty.
bool clipTo(const WIDGET_STRUCT_* n, int64_t* x, int64_t* y, int64_t* w, int64_t* h) {
  int64_t cx = 0, cy = 0, cw = 0, ch = 0;
  BACKEND_GETCLIP(&cx, &cy, &cw, &ch);
  // A menu spanning x 50 to 250 under a clip from 100 to 200 gives left 100 and width 100. When
  // nothing overlaps, the outputs are left unset.
  const GUIWIDE left = std::max<GUIWIDE>(n->ABSX, cx), top = std::max<GUIWIDE>(n->ABSY, cy);
  const GUIWIDE right = std::min<GUIWIDE>(static_cast<GUIWIDE>(n->ABSX) + n->WIDTH, static_cast<GUIWIDE>(cx) + cw);
  const GUIWIDE bottom =
      std::min<GUIWIDE>(static_cast<GUIWIDE>(n->ABSY) + n->HEIGHT, static_cast<GUIWIDE>(cy) + ch);
  if (right <= left || bottom <= top) return false;
  *x = GUI_NARROW(left);
  *y = GUI_NARROW(top);
  *w = GUI_NARROW(right - left);
  *h = GUI_NARROW(bottom - top);
  return true;
}

// Writes eight bytes, lowest first, so each number has a fixed width: 258 becomes 2, 1 and six
// zero bytes.
void appendNumber(std::string* out, int64_t v) {
  const auto u = static_cast<uint64_t>(v);
  for (int b = 0; b < 8; ++b) out->push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
}

// The length goes first so that neighbouring texts cannot run together: "ab" then "c" differs from
// "a" then "bc".
void appendText(std::string* out, std::string_view text) {
  appendNumber(out, static_cast<int64_t>(text.size()));
  out->append(text);
}

int64_t referenceNumber(const void* p) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

void MENU_RENDER(WIDGET_STRUCT_* w) {
  const MENUDATA* d = dataOf(w);
  // A submenu paints nothing from its own callback; the root reaches it through MENU_RENDERNODE.
  if (!d || d->PARENTMENU) return;
  MENU_RENDERNODE(w, 0);
}

void MENU_RENDERNODE(WIDGET_STRUCT_* n, int64_t depth) {
  const MENUDATA* d = dataOf(n);
  // Depth runs from 0 to MENU_MAXDEPTH - 1, which also ends the recursion if the submenu links
  // form a loop.
  if (!d || n->WIDTH < 2 || n->HEIGHT < 2 || depth > MENU_MAXDEPTH - 1 || !countInRange(d)) return;
  // The theme is restored only after the submenu has been painted, so a submenu without a theme of
  // its own takes its holder's colours.
  const THEMECOLORS saved = CURRENT_THEME;
  if (const THEMECOLORS* own = n->HASOWNTHEME ? &n->OWNTHEME : n->THEME) CURRENT_THEME = *own;
  int64_t cx, cy, cw, ch;
  if (clipTo(n, &cx, &cy, &cw, &ch)) {
    BACKEND_SETCLIP(cx, cy, cw, ch);
    BACKEND_RECT(n->ABSX, n->ABSY, n->WIDTH, n->HEIGHT, CURRENT_THEME.BORDER, false);
    BACKEND_RECT(n->ABSX + 1, n->ABSY + 1, n->WIDTH - 2, n->HEIGHT - 2, CURRENT_THEME.MENUFACE, true);
    const int64_t th = BACKEND_GETTEXTHEIGHT();
    int64_t last = MENU_VISIBLEITEMCOUNT(d) - 1;
    // With 30 visible rows, TOPROW 5 and VIEWROWS 10, rows 5 to 14 are painted. A VIEWROWS below 1
    // sets no limit.
    if (d->VIEWROWS >= 1) last = std::min(last, d->TOPROW + d->VIEWROWS - 1);
    for (int64_t r = std::max<int64_t>(d->TOPROW, 0); r <= last; ++r) {
      const int64_t i = MENU_INDEXATVISIBLEROW(d, r);
      if (i < 0) continue;
      // This must agree with MENU_HITTEST, or clicks land on another row than the one seen. With
      // ABSY 100, MARGIN 2, ITEMHEIGHT 20 and TOPROW 5, row 7 starts at 142.
      const int64_t y = GUI_NARROW(static_cast<GUIWIDE>(n->ABSY) + d->MARGIN +
                                   static_cast<GUIWIDE>(d->ITEMHEIGHT) * (r - d->TOPROW));
      paintRow(n, d, i, y, th);
    }
    // Reset before the submenu is painted: clipTo starts from the clip in force, and this menu's
    // rectangle would cut off a submenu lying beside it.
    BACKEND_RESETCLIP();
  }
  // Done even when this menu is clipped away entirely, since its submenu may still be in view.
  if (WIDGET_STRUCT_* sub = openSubmenu(d)) MENU_RENDERNODE(sub, depth + 1);
  CURRENT_THEME = saved;
}

void MENU_RENDERMNEMONICUNDERLINE(std::string_view text, int64_t position, int64_t x, int64_t y, int64_t height) {
  // The position is a byte offset into the displayed text. A height below 3 would put the line
  // above the text's top.
  if (position < 0 || position >= static_cast<int64_t>(text.size()) || height < 3) return;
  int64_t after = position;
  BACKEND_READUTF8CODEPOINT(text, &after);
  // Takes at least one byte, so the measured piece is not empty even if decoding does not advance.
  if (after <= position) after = position + 1;
  const int64_t x0 = x + BACKEND_GETTEXTWIDTH(text.substr(0, static_cast<size_t>(position)));
  const int64_t w = BACKEND_GETTEXTWIDTH(text.substr(static_cast<size_t>(position), static_cast<size_t>(after - position)));
  if (w < 1) return;
  BACKEND_LINE(x0, y + height - 3, x0 + w - 1, y + height - 3, THEME_GETCLASSICCOLOR(0));
}

// Gives the smallest rectangle around the on-screen parts of the root and its open submenus. It
// returns false, with the outputs untouched, when the chain is not in a state it can vouch for.
bool MENU_GETRENDERBOUNDS(WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* width, int64_t* height) {
  if (!dataOf(w)) return false;
  int64_t sw = 0, sh = 0;
  BACKEND_GETSIZE(&sw, &sh);
  if (sw < 1 || sh < 1) return false;
  GUIWIDE left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  WIDGET_STRUCT_* at = w;
  for (int64_t n = 0;; ++n) {
    const MENUDATA* d = dataOf(at);
    // Besides the size and count limits that painting has, this refuses a menu between
    // MENU_BEGINUPDATE and MENU_ENDUPDATE, when UPDATEDEPTH is not 0.
    if (n >= MENU_MAXDEPTH || !d || at->DESTROY != MENU_DESTROY || at->WIDTH < 2 || at->HEIGHT < 2 ||
        !countInRange(d) || d->UPDATEDEPTH != 0)
      return false;
    const GUIWIDE l = std::max<GUIWIDE>(at->ABSX, 0), t = std::max<GUIWIDE>(at->ABSY, 0);
    const GUIWIDE r = std::min<GUIWIDE>(static_cast<GUIWIDE>(at->ABSX) + at->WIDTH, sw);
    const GUIWIDE b = std::min<GUIWIDE>(static_cast<GUIWIDE>(at->ABSY) + at->HEIGHT, sh);
    // A menu wholly off screen adds nothing, but the walk goes on to its submenu.
    if (r > l && b > t) {
      if (!any) {
        left = l, top = t, right = r, bottom = b;
      } else {
        // A root from x 10 to 110 and a submenu from 108 to 208 join to 10 to 208.
        left = std::min(left, l), top = std::min(top, t), right = std::max(right, r), bottom = std::max(bottom, b);
      }
      any = true;
    }
    WIDGET_STRUCT_* sub = openSubmenu(d);
    if (!sub) break;
    const MENUDATA* s = GUI_ISWIDGETREGISTERED(sub) ? dataOf(sub) : nullptr;
    // The submenu must name this menu as its holder in both PARENT and PARENTMENU; otherwise no
    // bounds are given.
    if (!s || sub->PARENT != at || s->PARENTMENU != at) return false;
    at = sub;
  }
  if (!any) return false;
  *x = GUI_NARROW(left);
  *y = GUI_NARROW(top);
  *width = GUI_NARROW(right - left);
  *height = GUI_NARROW(bottom - top);
  return true;
}

// Reports the root's own rectangle only, which its border and face fill completely. The joined
// bounds of the tree would not do, as they can include corners that no menu covers.
bool MENU_GETOPAQUEBOUNDS(WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* width, int64_t* height) {
  const MENUDATA* d = dataOf(w);
  if (!d || w->WIDTH < 2 || w->HEIGHT < 2 || d->PARENTMENU || !countInRange(d)) return false;
  *x = w->ABSX;
  *y = w->ABSY;
  *width = w->WIDTH;
  *height = w->HEIGHT;
  return true;
}

// Packs the state the painting reads into one byte string, so that comparing two strings shows
// whether this menu's own content changed. Anything new that paintRow depends on must be added
// here.
bool MENU_GETRENDEROBSERVATION(WIDGET_STRUCT_* w, GUITEXT* observation) {
  const MENUDATA* d = dataOf(w);
  std::string out;
  if (d && countInRange(d)) {
    for (int64_t v : {d->ITEMCOUNT, d->SELECTED, d->DETAILED, d->ITEMHEIGHT, d->MARGIN, d->TEXTINSET,
                      d->SHORTCUTINSET, d->SEPARATORINSET, d->TEXTYOFFSET, d->TOPROW, d->VIEWROWS, d->OPENINDEX})
      appendNumber(&out, v);
    appendNumber(&out, referenceNumber(d->PARENTMENU));
    // The submenu's address serves only as an identity, so another submenu at the same index still
    // changes the string.
    if (isIndex(d, d->OPENINDEX)) appendNumber(&out, referenceNumber(d->SUBMENU[d->OPENINDEX]));
    for (int64_t i = 0; i < d->ITEMCOUNT; ++i) {
      appendText(&out, GUITEXT_VIEW(d->CAPTION[i]));
      appendText(&out, GUITEXT_VIEW(d->SHORTCUTTEXT[i]));
      for (int64_t v : {d->SEPARATOR[i], d->ITEMENABLED[i], d->ITEMVISIBLE[i], d->ITEMCHECKED[i], d->HASSUBMENU[i]})
        appendNumber(&out, v);
    }
  }
  return GUITEXT_ASSIGN(*observation, out);
}
