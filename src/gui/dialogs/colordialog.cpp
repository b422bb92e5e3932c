// The colour dialog: building it, the palette, the choice, accept and
// cancel, and its colours.
#include "gui/dialogs/colordialog.h"

#include <string>

#include "gui/core/button.h"
#include "gui/core/guialloc.h"
#include "gui/dialogs/dialogparts.h"
#include "gui/widgets/label.h"
#include "gui/widgets/subwindow.h"
#include "gui/widgets/themeframe.h"
#include "gui/widgets/standardkinds.h"

namespace {

// Builds a modal palette dialog and keeps its state in one record hung on an invisible-sized root
// widget, with the window under the root and every other control under the window. Creation makes
// all parts unregistered first, so a failure can dispose of them one by one, and only then
// registers them and takes the modal root. A press reaches its handler with the pressed widget;
// the handler climbs to the topmost ancestor, checks that it is a colour dialog, and changes the
// choice or the result there.
constexpr std::string_view DEFAULTTITLE = "Color Palette";
// The label names the choice by the palette's own numbering.
constexpr std::string_view SELECTIONCAPTION = "Selected palette color: ";
constexpr uint32_t LABELCOLOUR = 0xFF000000u;

// The address in DESTROY proves the kind before DATA is cast, so a root must keep that callback to
// be recognised.
COLORDIALOGDATA* recordOf(const WIDGET_STRUCT_* root) {
  return root && root->DESTROY == COLORDIALOG_DESTROY ? static_cast<COLORDIALOGDATA*>(root->DATA) : nullptr;
}

}  // namespace

// Bits 4, 2 and 1 switch red, green and blue on at 0xAA, and bit 8 adds 0x55 to all three, so a
// channel peaks at 0xFF. Index 9 gives 0xFF5555FF.
uint32_t COLORDIALOG_GETCLASSICCOLOR(int64_t index) {
  if (index < 0 || index > 15) return 0xFF000000u;
  if (index == 6) return 0xFFAA5500u;  // brown, not dark yellow
  const uint32_t bright = (index & 8) ? 0x55u : 0u;
  const uint32_t red = ((index & 4) ? 0xAAu : 0u) + bright;
  const uint32_t green = ((index & 2) ? 0xAAu : 0u) + bright;
  const uint32_t blue = ((index & 1) ? 0xAAu : 0u) + bright;
  return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

WIDGET_STRUCT_* COLORDIALOG_CREATE(std::string_view name, std::string_view title, int64_t x, int64_t y,
                                   int64_t index) {
  if (index < 0 || index > 15) index = 0;
  title = dialogTrimSpaces(title);
  if (title.empty()) title = DEFAULTTITLE;
  WIDGET_STRUCT_* root = GUI_CREATENAMEDWIDGET(name, x, y, 0, 0);
  // Slots are not cleared here, yet the failure path reads all of them and RESULTSTATE must start
  // as open (0), so both depend on zeroed memory.
  auto* d = root ? static_cast<COLORDIALOGDATA*>(GUI_ALLOCATE(sizeof(COLORDIALOGDATA))) : nullptr;
  if (!d) {
    STANDARDWIDGETS_DISPOSE(root);
    return nullptr;
  }
  root->VISIBLE = root->ENABLED = -1;
  root->DESTROY = COLORDIALOG_DESTROY;
  root->DATA = d;
  d->SELECTEDINDEX = index;

  const std::string base(name);
  WIDGET_STRUCT_* swatches[16] = {};
  d->WINDOW = SUBWINDOW_CREATE(base + "_window", title, 0, 0, 486, 238, -1);
  bool made = d->WINDOW != nullptr;
  for (int64_t i = 0; made && i < 16; ++i) {
    // Two rows of eight: index 10 is column 2, row 1, so its swatch sits at 130, 96 and its button
    // at 159, 95.
    const int64_t sx = 18 + 56 * (i % 8), sy = 48 + 48 * (i / 8);
    const std::string number = std::to_string(i);
    swatches[i] = RECTWIDGET_CREATE(base + "_swatch_" + number, sx, sy, 28, 28, COLORDIALOG_GETCLASSICCOLOR(i), -1);
    // The digits ending this name are what COLORDIALOG_ONCOLOR reads back, so the two must change
    // together.
    d->COLORBUTTONS[i] = BUTTON_CREATE(base + "_color_" + number, number, sx + 29, sy - 1, 26, 30, COLORDIALOG_ONCOLOR);
    made = swatches[i] && d->COLORBUTTONS[i];
  }
  if (made) {
    d->SELECTIONLABEL = LABEL_CREATE(base + "_selection", "", 18, 154, LABELCOLOUR, 1);
    d->ACCEPTBUTTON = BUTTON_CREATE(base + "_accept", "OK", 284, 190, 84, 30, COLORDIALOG_ONACCEPT);
    d->CANCELBUTTON = BUTTON_CREATE(base + "_cancel", "Cancel", 378, 190, 84, 30, COLORDIALOG_ONCANCEL);
    made = d->SELECTIONLABEL && d->ACCEPTBUTTON && d->CANCELBUTTON;
  }
  if (!made) {
    for (int64_t i = 0; i < 16; ++i) {
      STANDARDWIDGETS_DISPOSE(swatches[i]);
      STANDARDWIDGETS_DISPOSE(d->COLORBUTTONS[i]);
    }
    for (WIDGET_STRUCT_* w : {d->SELECTIONLABEL, d->ACCEPTBUTTON, d->CANCELBUTTON, d->WINDOW}) STANDARDWIDGETS_DISPOSE(w);
    STANDARDWIDGETS_DISPOSE(root);
    return nullptr;
  }
  SUBWINDOW_SETCLOSEHANDLER(d->WINDOW, COLORDIALOG_ONCANCEL);
  dialogOwn(d->WINDOW, root);
  for (int64_t i = 0; i < 16; ++i) {
    dialogOwn(swatches[i], d->WINDOW);
    dialogOwn(d->COLORBUTTONS[i], d->WINDOW);
  }
  for (WIDGET_STRUCT_* w : {d->SELECTIONLABEL, d->ACCEPTBUTTON, d->CANCELBUTTON}) dialogOwn(w, d->WINDOW);
  GUI_ADDWIDGET(root);
  // The parts are registered by now, so a refusal is undone through registry removal, which takes
  // the whole subtree.
  if (!GUI_TRYSETMODALROOT(root)) {
    (void)GUI_REMOVEWIDGETPTR(root);  // a dialog already gone has nothing to remove
    return nullptr;
  }
  COLORDIALOG_REFRESHSELECTION(root);
  return root;
}

// Does not climb to the root: the dialog's own window or buttons read as open.
GUIDIALOGRESULT COLORDIALOG_GETRESULTSTATE(const WIDGET_STRUCT_* dialog) {
  const COLORDIALOGDATA* d = recordOf(dialog);
  return d ? d->RESULTSTATE : GUI_DIALOGOPEN;
}

int64_t COLORDIALOG_GETSELECTEDINDEX(const WIDGET_STRUCT_* dialog) {
  const COLORDIALOGDATA* d = recordOf(dialog);
  return d ? d->SELECTEDINDEX : -1;
}

// Stops at the first refusal, leaving earlier parts recoloured. Swatches and numbered buttons are
// not touched.
bool COLORDIALOG_SETCOLORS(WIDGET_STRUCT_* dialog, uint32_t text, uint32_t background) {
  COLORDIALOGDATA* d = recordOf(dialog);
  if (!d || !d->WINDOW) return false;
  return SUBWINDOW_SETCLIENTCOLOR(d->WINDOW, background) && SUBWINDOW_SETTITLECOLORS(d->WINDOW, background, text) &&
         LABEL_SETTEXTCOLORLITERAL(d->SELECTIONLABEL, text) && LABEL_SETBACKGROUNDCOLOR(d->SELECTIONLABEL, background) &&
         BUTTON_SETBACKGROUNDCOLOR(d->ACCEPTBUTTON, background) && BUTTON_SETBACKGROUNDCOLOR(d->CANCELBUTTON, background);
}

// Frees the record alone; the controls it points to are widgets of the registry.
void COLORDIALOG_DESTROY(WIDGET_STRUCT_* root) {
  if (!root) return;
  GUI_RELEASE(root->DATA);
  root->DATA = nullptr;
}

WIDGET_STRUCT_* COLORDIALOG_GETROOT(WIDGET_STRUCT_* w) {
  return dialogTopmost(w);
}

void COLORDIALOG_REFRESHSELECTION(WIDGET_STRUCT_* root) {
  COLORDIALOGDATA* d = recordOf(root);
  if (!d) return;
  // The captions are written as they are, past the caption transform.
  for (int64_t i = 0; i < 16; ++i) {
    WIDGET_STRUCT_* b = d->COLORBUTTONS[i];
    // The cast of DATA below holds only for a real button.
    if (!BUTTON_ISBUTTON(b)) continue;
    const std::string number = std::to_string(i);
    // A caption that cannot be allocated keeps the text it had.
    (void)GUITEXT_ASSIGN(static_cast<BUTTONDATA*>(b->DATA)->CAPTION, i == d->SELECTEDINDEX ? "[" + number + "]" : number);
  }
  if (LABEL_ISLABEL(d->SELECTIONLABEL))
    (void)GUITEXT_ASSIGN(static_cast<LABELDATA*>(d->SELECTIONLABEL->DATA)->TEXT,
                         std::string(SELECTIONCAPTION) + std::to_string(d->SELECTEDINDEX));  // as the captions
}

void COLORDIALOG_ONCOLOR(WIDGET_STRUCT_* button) {
  WIDGET_STRUCT_* root = COLORDIALOG_GETROOT(button);
  COLORDIALOGDATA* d = recordOf(root);
  if (!d) return;
  const std::string_view name = GUITEXT_VIEW(button->NAME);
  // The last underscore is sought because the dialog's own name may contain some.
  const size_t underscore = name.rfind('_');
  if (underscore == std::string_view::npos) return;
  int64_t number = 0;
  // Stopping once the number passes 15 prevents overflow: "123" ends at 123 and is refused.
  for (size_t k = underscore + 1; k < name.size() && name[k] >= '0' && name[k] <= '9' && number <= 15; ++k)
    number = number * 10 + (name[k] - '0');
  if (number > 15) return;
  d->SELECTEDINDEX = number;
  COLORDIALOG_REFRESHSELECTION(root);
}

void COLORDIALOG_ONACCEPT(WIDGET_STRUCT_* button) {
  if (COLORDIALOGDATA* d = recordOf(COLORDIALOG_GETROOT(button))) d->RESULTSTATE = GUI_DIALOGACCEPTED;
}

// Also the window's close handler.
void COLORDIALOG_ONCANCEL(WIDGET_STRUCT_* w) {
  if (COLORDIALOGDATA* d = recordOf(COLORDIALOG_GETROOT(w))) d->RESULTSTATE = GUI_DIALOGCANCELLED;
}
