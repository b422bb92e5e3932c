// The disconnect dialog; see disconnectdialog.h.
#include "client/presentation/disconnectdialog.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "client/presentation/widgetaccess.h"
#include "gui/core/update.h"
#include "gui/core/widget.h"
#include "platform/display.h"

namespace {

constexpr std::string_view BACKDROP = "multiplayer_disconnect_backdrop_fill";
constexpr std::string_view PREFIX = "multiplayer_disconnect_";
constexpr std::string_view CHILDREN[] = {"panel_fill", "panel_border", "title", "detail",
                                         "remove",     "cpu",          "end",   "wait"};
constexpr std::string_view BUTTONS[] = {"multiplayer_disconnect_remove", "multiplayer_disconnect_cpu",
                                        "multiplayer_disconnect_end", "multiplayer_disconnect_wait"};
constexpr int64_t BUTTONCOUNT = 4;
// Each keeps the margin below its last button that the side-by-side row keeps
// (18), clear of the frame's inner line: the stacked panel is its top and
// margin and one step a row.
constexpr int64_t SIDEBYSIDEHEIGHT = 144, STACKEDTOP = 90, ROWSTEP = 54;
constexpr int64_t STACKEDWIDEST = 563;  // a panel this wide or narrower stacks

int64_t countOf(int64_t mask) {
  int64_t count = 0;
  for (int64_t k = 0; k < BUTTONCOUNT; ++k) count += (mask >> k) & 1;
  return count;
}

// Stacked, up to three go one under the other and four two by two.
int64_t stackedColumns(int64_t count) { return count > 3 ? 2 : 1; }

// The canvas the dialog was last laid out for, and which buttons it showed.
int64_t laidWidth = 0, laidHeight = 0, laidButtons = -1;

// The buttons shown, one bit each in the order above.
int64_t shownButtons() {
  int64_t mask = 0;
  for (int64_t k = 0; k < BUTTONCOUNT; ++k) {
    const WIDGET_STRUCT_* button = GUI_FINDWIDGET(BUTTONS[k]);
    if (button && button->VISIBLE) mask |= int64_t{1} << k;
  }
  return mask;
}

}  // namespace

void CLIENTATTACHMULTIPLAYERDISCONNECT() {
  WIDGET_STRUCT_* backdrop = GUI_FINDWIDGET(BACKDROP);
  if (!backdrop) return;
  for (const std::string_view child : CHILDREN)
    GUI_SETPARENT(GUI_FINDWIDGET(std::string(PREFIX) + std::string(child)), backdrop);
}

void SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(bool active) {
  WIDGET_STRUCT_* backdrop = GUI_FINDWIDGET(BACKDROP);
  if (!backdrop) return;
  // The backdrop was found above.
  (void)GUI_SETVISIBLE(backdrop, active ? -1 : 0);
  if (active) {
    GUI_BRINGTOFRONT(backdrop);
    (void)GUI_SETMODALROOT(backdrop);
    // Laid out for the canvas before the frame that shows it is drawn.
    laidWidth = laidHeight = 0;
    CLIENTLAYOUTMULTIPLAYERDISCONNECT();
  } else {
    SETWIDGETENABLED(BUTTONS[0], -1);
  }
}

int64_t CLIENTMULTIPLAYERDISCONNECTHEIGHT(int64_t width, int64_t buttons) {
  if (width - 36 > STACKEDWIDEST) return SIDEBYSIDEHEIGHT;
  const int64_t count = std::max<int64_t>(buttons, 1), columns = stackedColumns(count);
  return STACKEDTOP + (count + columns - 1) / columns * ROWSTEP;
}

void CLIENTLAYOUTMULTIPLAYERDISCONNECT() {
  WIDGET_STRUCT_* backdrop = GUI_FINDWIDGET(BACKDROP);
  // Hidden, the dialog forgets its layout: however it is shown next, it is
  // laid out for the canvas again.
  if (!backdrop || !backdrop->VISIBLE) {
    laidWidth = laidHeight = 0;
    return;
  }
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const int64_t buttons = shownButtons();
  if (W == laidWidth && H == laidHeight && buttons == laidButtons) return;
  laidWidth = W;
  laidHeight = H;
  laidButtons = buttons;
  const int64_t PW = std::min<int64_t>(W - 36, 740);
  const int64_t count = countOf(buttons);
  const int64_t PH = CLIENTMULTIPLAYERDISCONNECTHEIGHT(W, count);
  const bool stacked = W - 36 <= STACKEDWIDEST;
  const int64_t PX = (W - PW) / 2, PY = (H - PH) / 2;
  const int64_t CX = PX + 18;
  SETWIDGETBOUNDS(BACKDROP, 0, 0, W, H);
  CLIENTPLACEFRAME("multiplayer_disconnect_panel", PX, PY, PW, PH);
  SETWIDGETBOUNDS("multiplayer_disconnect_title", CX, PY + 16, 0, 0);
  CLIENTPLACEWRAPPEDLABEL("multiplayer_disconnect_detail", CX, PY + 44, PW - 36, 2);
  // The shown buttons share the row side by side; stacked, up to three go
  // one under the other, and four (the choice to keep waiting beside the
  // decisions) two by two, the panel as high as their rows.
  const int64_t columns = stacked ? stackedColumns(count) : std::max<int64_t>(count, 1);
  const int64_t BW = (PW - 36 - 8 * (columns - 1)) / columns;
  int64_t place = 0;
  for (int64_t k = 0; k < BUTTONCOUNT; ++k) {
    if (((buttons >> k) & 1) == 0) continue;
    const int64_t column = place % columns, row = place / columns;
    SETWIDGETBOUNDS(BUTTONS[k], CX + column * (BW + 8), PY + 80 + row * ROWSTEP, BW, 46);
    ++place;
  }
}
