// The menu bar's painting: the strip, its headings with their mnemonics
// underlined, and the open heading's own drop-down list. An application
// popup paints itself; the bar only highlights its heading. Colours are the
// current theme's classic slots, read at drawing time.
#include "gui/extra/menubar.h"

#include "gui/widgets/menu.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/theme.h"

namespace {

constexpr int64_t SLOTBORDER = 2, SLOTDISABLED = 4, SLOTFACE = 5, SLOTTEXT = 6,
                  SLOTHIGHLIGHT = 7, SLOTHIGHLIGHTTEXT = 8;
constexpr int64_t DEFAULTFONT = 0;
constexpr int64_t ALIGNSTART = 0, ALIGNCENTRE = 1, ALIGNEND = 2;

uint32_t colour(int64_t slot) { return THEME_GETCLASSICCOLOR(slot); }

// Hidden headings are skipped, while disabled ones are still drawn, in the disabled colour.
void renderHeadings(WIDGET_STRUCT_* w, const MENUBARDATA* d) {
  const int64_t left = w->ABSX, top = w->ABSY;
  for (int64_t h = 0; h < d->HEADINGCOUNT; ++h) {
    if (!d->HEADINGVISIBLE[h]) continue;
    // An open heading takes the highlight alone; the hot heading shows only while nothing is open.
    const bool highlighted = h == d->OPENHEADING || (d->OPENHEADING < 0 && h == d->HOTHEADING);
    const int64_t boxx = left + d->HEADINGX[h], boxwidth = d->HEADINGWIDTH[h];
    // The box fills pixel rows 1 to 20 of the strip and leaves the dividing line at 21 uncovered.
    if (highlighted) BACKEND_RECT(boxx, top + 1, boxwidth, 20, colour(SLOTHIGHLIGHT), true);
    int64_t textslot = highlighted ? SLOTHIGHLIGHTTEXT : SLOTTEXT;
    if (!d->HEADINGENABLED[h]) textslot = SLOTDISABLED;
    const std::string_view caption = GUITEXT_VIEW(d->HEADINGLABEL[h]);
    const std::string display = MENUBAR_DISPLAYTEXT(caption);
    BACKEND_PRINTALIGNED(boxx, top, boxwidth, 21, colour(textslot), display, DEFAULTFONT, ALIGNCENTRE, ALIGNCENTRE);
    // The underline must start where the centred text does. The width is taken without the "&"
    // marker: a 40 pixel text in a 60 pixel box starts 10 pixels in.
    MENUBAR_RENDERMNEMONIC(caption, boxx + (boxwidth - BACKEND_GETTEXTWIDTH(display)) / 2, top, 21);
  }
}

void renderRow(const MENUBARDATA* d, int64_t heading, int64_t item, int64_t listleft, int64_t listwidth,
               int64_t y) {
  // Items of all headings share flat arrays, 32 slots each, so heading 2, item 5 is slot 69.
  const int64_t s = heading * MENUBAR_MAXITEMS + item;
  const std::string_view caption = GUITEXT_VIEW(d->ITEMLABEL[s]);
  if (MENUBAR_ISSEPARATOR(caption)) {
    BACKEND_LINE(listleft + 6, y + 10, listleft + listwidth - 7, y + 10, colour(SLOTBORDER));
    return;
  }
  int64_t textslot = SLOTDISABLED;
  // A disabled item is never highlighted, even when it is the selected one.
  if (d->ITEMENABLED[s] && item == d->SELECTEDITEM) {
    BACKEND_RECT(listleft + 1, y, listwidth - 2, MENUBAR_ROWHEIGHT, colour(SLOTHIGHLIGHT), true);
    textslot = SLOTHIGHLIGHTTEXT;
  } else if (d->ITEMENABLED[s]) {
    textslot = SLOTTEXT;
  }
  const uint32_t textcolour = colour(textslot);
  if (d->ITEMCHECKED[s]) {
    // The two strokes of the check mark meet at offset 9, 13 and end at 15, clear of the label at
    // 22.
    BACKEND_LINE(listleft + 6, y + 10, listleft + 9, y + 13, textcolour);
    BACKEND_LINE(listleft + 9, y + 13, listleft + 15, y + 6, textcolour);
  }
  const std::string_view shortcut = GUITEXT_VIEW(d->ITEMSHORTCUTTEXT[s]);
  const int64_t shortcutwidth = BACKEND_GETTEXTWIDTH(shortcut);
  // The 54 is 22 for the check column, 8 at the right edge and a gap of 24. In a list 200 wide
  // with a shortcut of 40, the label spans 22 to 128 and the shortcut starts at 152.
  int64_t labelwidth = shortcutwidth > 0 ? listwidth - shortcutwidth - 54 : listwidth - 30;
  if (labelwidth < 1) labelwidth = 1;
  BACKEND_PRINTALIGNED(listleft + 22, y, labelwidth, MENUBAR_ROWHEIGHT, textcolour, MENUBAR_DISPLAYTEXT(caption),
                       DEFAULTFONT, ALIGNSTART, ALIGNCENTRE);
  MENUBAR_RENDERMNEMONIC(caption, listleft + 22, y, MENUBAR_ROWHEIGHT);
  if (shortcutwidth > 0)
    BACKEND_PRINTALIGNED(listleft + listwidth - shortcutwidth - 8, y, shortcutwidth, MENUBAR_ROWHEIGHT, textcolour,
                         shortcut, DEFAULTFONT, ALIGNEND, ALIGNCENTRE);
}

void renderOwnList(WIDGET_STRUCT_* w, const MENUBARDATA* d) {
  const int64_t open = d->OPENHEADING;
  if (open < 0 || open >= d->HEADINGCOUNT || d->HEADINGPOPUP[open]) return;
  const int64_t listleft = MENUBAR_POPUPLEFT(w, d, open), listwidth = d->POPUPWIDTH[open];
  const int64_t listtop = w->ABSY + MENUBAR_HEIGHT, listheight = MENUBAR_POPUPHEIGHT(d, open);
  BACKEND_RECT(listleft, listtop, listwidth, listheight, colour(SLOTFACE), true);
  // The outline follows the fill, which would otherwise cover it.
  BACKEND_RECT(listleft, listtop, listwidth, listheight, colour(SLOTBORDER), false);
  int64_t row = 0;
  // Rows count visible items only, which must agree with the hit test in MENUBAR_POINTERTARGET, or
  // a click would choose a different item from the one drawn there.
  for (int64_t i = 0; i < d->ITEMCOUNT[open]; ++i) {
    if (!d->ITEMVISIBLE[open * MENUBAR_MAXITEMS + i]) continue;
    renderRow(d, open, i, listleft, listwidth, w->ABSY + 23 + MENUBAR_ROWHEIGHT * row);
    ++row;
  }
}

}  // namespace

// The position is an index into the text without markers, so that text, not the caption, goes to
// the underline call. A mnemonic without a scancode gets no underline, matching mnemonicFired,
// which ignores it.
void MENUBAR_RENDERMNEMONIC(std::string_view caption, int64_t x, int64_t y, int64_t height) {
  int64_t scancode = 0;
  const int64_t position = MENUBAR_MNEMONICDISPLAYINDEX(caption, &scancode);
  if (position < 0 || scancode == 0) return;
  MENU_RENDERMNEMONICUNDERLINE(MENUBAR_DISPLAYTEXT(caption), position, x, y, height);
}

void MENUBAR_RENDER(WIDGET_STRUCT_* w) {
  MENUBARDATA* d = MENUBAR_DATA(w);
  if (!d) return;
  const int64_t left = w->ABSX, top = w->ABSY;
  // The strip's fill comes first because the headings are painted over it.
  BACKEND_RECT(left, top, w->WIDTH, MENUBAR_HEIGHT, colour(SLOTFACE), true);
  BACKEND_LINE(left, top + 21, left + w->WIDTH - 1, top + 21, colour(SLOTBORDER));
  renderHeadings(w, d);
  renderOwnList(w, d);
}
