// The disconnect dialog; see disconnectdialog.h.
#include "client/screens/disconnectdialog.h"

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
constexpr std::string_view CHILDREN[] = {"panel_fill", "panel_border", "title", "detail", "remove", "cpu", "end"};
constexpr std::string_view BUTTONS[] = {"multiplayer_disconnect_remove", "multiplayer_disconnect_cpu",
                                        "multiplayer_disconnect_end"};
// Each keeps the margin below its last button that the side-by-side row keeps
// (18), clear of the frame's inner line.
constexpr int64_t STACKEDHEIGHT = 252, SIDEBYSIDEHEIGHT = 144;

// The canvas the dialog was last laid out for.
int64_t laidWidth = 0, laidHeight = 0;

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

int64_t CLIENTMULTIPLAYERDISCONNECTHEIGHT(int64_t width) {
  return width - 36 > 563 ? SIDEBYSIDEHEIGHT : STACKEDHEIGHT;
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
  if (W == laidWidth && H == laidHeight) return;
  laidWidth = W;
  laidHeight = H;
  const int64_t PW = std::min<int64_t>(W - 36, 740);
  const int64_t PH = CLIENTMULTIPLAYERDISCONNECTHEIGHT(W);
  const bool stacked = PH == STACKEDHEIGHT;
  const int64_t PX = (W - PW) / 2, PY = (H - PH) / 2;
  const int64_t CX = PX + 18;
  SETWIDGETBOUNDS(BACKDROP, 0, 0, W, H);
  CLIENTPLACEFRAME("multiplayer_disconnect_panel", PX, PY, PW, PH);
  SETWIDGETBOUNDS("multiplayer_disconnect_title", CX, PY + 16, 0, 0);
  CLIENTPLACEWRAPPEDLABEL("multiplayer_disconnect_detail", CX, PY + 44, PW - 36, 2);
  const int64_t BW = stacked ? PW - 36 : (PW - 52) / 3;
  for (int64_t k = 0; k < 3; ++k) {
    const int64_t x = stacked ? CX : CX + k * (BW + 8);
    const int64_t y = stacked ? PY + 80 + k * 54 : PY + 80;
    SETWIDGETBOUNDS(BUTTONS[k], x, y, BW, 46);
  }
}
