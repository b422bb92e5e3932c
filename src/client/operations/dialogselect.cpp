// The current operations dialog, the dialogs' minimum canvases and the small
// prompts' layouts (see dialogselect.h).
#include "client/operations/dialogselect.h"

#include <algorithm>
#include <cstdlib>

#include "client/operations/damagecontrol.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/sensorreport.h"
#include "client/operations/statusdialog.h"
#include "client/operations/statusreport.h"
#include "client/operations/transporterteam.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "rules/rules.h"

namespace {

// Entries of the damage control ship's repair roster, none without a ship.
int64_t rosterRows(const GAMESTATE& match) {
  const int64_t s = OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX;
  if (s < 0 || s >= match.SHIPCOUNT || s >= GAMEMAXSHIPS) return 0;
  return std::clamp<int64_t>(match.SHIPS[s].REPAIR.ROSTERCOUNT, 0, 16);
}

// The disconnect dialog's panel: 240 high up to 599 wide, else 144.
int64_t disconnectDialogHeight(int64_t windowwidth) { return windowwidth <= 599 ? 240 : 144; }

void wrapOff(std::string_view id) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) LABEL_SETWORDWRAP(w, 0, 1);
}

// The halt's dialog: transparent and open to the map beside the box on the
// full canvas; shaded over the whole window, and the modal root, below it.
void haltBackdrop(bool shaded, int64_t W, int64_t H) {
  SETWIDGETBOUNDS("ops_halt_shade", 0, 0, W, H);
  SETWIDGETACTIVE("ops_halt_shade", shaded ? -1 : 0);
  WIDGET_STRUCT_* b = GUI_FINDWIDGET("ops_halt_backdrop_fill");
  if (!b) return;
  const bool modal = GUI_MODALROOTSTACKINDEX(b) >= 0;
  // A question asked over the pause on the full canvas ("Leave the match?")
  // keeps the input when the window shrinks: the pause takes the modal root
  // only once nothing stands over it, or the question would show and answer
  // nothing, Escape included.
  if (shaded && !modal && GUI_GETVISIBLE(b) && !GUI_ISMODALOPEN())
    (void)GUI_SETMODALROOT(b);  // a full stack leaves it open, as before
  if (!shaded && modal) GUI_CLEARMODALROOT(b);
}

}  // namespace

OPERATIONSDIALOGKIND CLIENTCURRENTOPERATIONSDIALOG(int64_t haltopen, int64_t turncomplete, bool resultshown) {
  if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER >= 0) return OPERATIONSDIALOGDISCONNECT;
  if (OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT > 0) return OPERATIONSDIALOGCRITICALNOTICE;
  if (haltopen) return OPERATIONSDIALOGHALT;
  if (resultshown) return OPERATIONSDIALOGMATCHRESULT;
  if (turncomplete) return OPERATIONSDIALOGTURNEND;
  if (OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE) return OPERATIONSDIALOGSTATUS;
  if (OPERATIONSSTATE.SENSORREPORTMODALACTIVE) return OPERATIONSDIALOGSENSORREPORT;
  if (OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE) return OPERATIONSDIALOGDAMAGECONTROL;
  if (OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE) return OPERATIONSDIALOGTRANSPORTERTEAM;
  return OPERATIONSDIALOGNONE;
}

int64_t CLIENTSTATUSPHONEMINIMUMHEIGHT(int64_t systemrows) { return 18 * systemrows + 288; }

void CLIENTOPERATIONSDIALOGMINIMUMSIZE(OPERATIONSDIALOGKIND dialog, int64_t windowwidth, int64_t windowheight,
                                       const GAMESTATE& match, int64_t& width, int64_t& height) {
  const bool small = windowwidth < 1280 || windowheight < 720;
  switch (dialog) {
    case OPERATIONSDIALOGDISCONNECT:
      width = 380, height = disconnectDialogHeight(windowwidth) + 32;
      return;
    case OPERATIONSDIALOGMATCHRESULT:
      width = 380, height = 216;
      return;
    case OPERATIONSDIALOGTURNEND:
      width = 380, height = 202;
      return;
    case OPERATIONSDIALOGSTATUS:
      if (!small) {
        width = 1096 + 32, height = 632 + std::abs(720 - (2 * 44 + 632)) + 32;
      } else if (windowwidth < windowheight) {
        width = 560, height = 680;
        if (windowwidth < 560)
          width = 380, height = CLIENTSTATUSPHONEMINIMUMHEIGHT(
                           std::max<int64_t>(OPERATIONSSTATE.OPERATIONSSTATUSREPORT.SYSTEMROWCOUNT, 0));
      } else {
        width = 880, height = 560;
      }
      return;
    case OPERATIONSDIALOGSENSORREPORT:
      width = 380,
      height = 20 * std::max<int64_t>(OPERATIONSSTATE.SENSORREPORTSTATE.COUNT, 0) + 192 + (windowwidth <= 499 ? 14 : 0);
      return;
    case OPERATIONSDIALOGDAMAGECONTROL: {
      const int64_t r = rosterRows(match);
      const int64_t h = 32 * r + 192;
      width = 380, height = h;
      // Two columns only where the layout lays out two (W above 789).
      if (r >= 2 && windowheight < h && windowwidth > 789 &&
          static_cast<double>(h) * static_cast<double>(windowwidth) > 790.0 * static_cast<double>(windowheight))
        width = 790, height = 32 * ((r + 1) / 2) + 192;
      return;
    }
    case OPERATIONSDIALOGTRANSPORTERTEAM:
      width = 380, height = 276;
      return;
    default:
      return;
  }
}

void CLIENTPLACETACTICALPROMPT(std::string_view stem, int64_t canvaswidth, int64_t canvasheight, int64_t mapwidth,
                               int64_t maptop, int64_t mapheight, int64_t panelheight, int64_t& x, int64_t& y,
                               int64_t& width) {
  const int64_t R = mapwidth > 459 ? mapwidth : canvaswidth;
  width = std::min<int64_t>(R - 32, 520);
  x = (R - width) / 2;
  y = (canvasheight - panelheight) / 2;
  if (mapheight >= panelheight + 32) y = maptop + (mapheight - panelheight) / 2;
  CLIENTPLACEFRAME(stem, x, y, width, panelheight);
}

bool CLIENTLAYOUTTURNEND(bool saveoffered) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  if (W >= 1280 && H >= 720) {
    wrapOff("turn_detail");
    return false;
  }
  int64_t x = 0, y = 0, w = 0;
  CLIENTPLACETACTICALPROMPT("turn_panel", W, H, 0, 0, 0, 170, x, y, w);
  const int64_t L = x + 16, IW = w - 32;
  // Title and detail stand centred over the panel, as on the full canvas.
  CLIENTCENTRELABELOVER("turn_title", "turn_panel_fill", 16);
  CLIENTCENTRELABELOVER("turn_detail", "turn_panel_fill", 42);
  const int64_t n = saveoffered ? 3 : 2;
  const int64_t BW = (IW - 8 * n + 8) / n;
  SETWIDGETBOUNDS("turn_continue", L, y + 102, BW, 46);
  SETWIDGETBOUNDS("turn_save", L + (BW + 8), y + 102, BW, 46);
  SETWIDGETBOUNDS("turn_exit", L + (n - 1) * (BW + 8), y + 102, BW, 46);
  return true;
}

void CLIENTLAYOUTTACTICALPAUSE(bool saveoffered, int64_t mapwidth, int64_t /*maptop*/, int64_t /*mapheight*/) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  if (W >= 1280 && H >= 720) {
    haltBackdrop(false, W, H);
    wrapOff("ops_halt_detail");
    // Beside a campaign's side panel the box keeps to the map, so that it
    // neither covers the panel nor stands under the panel's buttons.
    CLIENTPLACEFRAME("ops_halt_panel", 20, 125, mapwidth > 480 && mapwidth < W ? mapwidth - 40 : 1240, 150);
    return;
  }
  // Below the full canvas the map leaves the box no room clear of the side
  // panel, the map's buttons and the command bar: it stands centred on the
  // window over its backdrop, as the turn completion does, so that nothing
  // shows in pieces beside it and nothing behind it takes a click.
  haltBackdrop(true, W, H);
  int64_t x = 0, y = 0, w = 0;
  CLIENTPLACETACTICALPROMPT("ops_halt_panel", W, H, 0, 0, 0, 160, x, y, w);
  const int64_t L = x + 18;
  SETWIDGETBOUNDS("ops_halt_title", L, y + 20, 0, 0);
  CLIENTPLACEWRAPPEDLABEL("ops_halt_detail", L, y + 50, w - 36, 2);
  const int64_t n = saveoffered ? 3 : 2;
  const int64_t BW = (w - 12 * n - 24) / n;
  SETWIDGETBOUNDS("ops_halt_continue", L, y + 92, BW, 46);
  SETWIDGETBOUNDS("ops_halt_save", L + (BW + 12), y + 92, BW, 46);
  SETWIDGETBOUNDS("ops_halt_exit", L + (n - 1) * (BW + 12), y + 92, BW, 46);
}

void CLIENTLAYOUTSCENARIOEXIT() {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  int64_t x = 36, y = 500, w = 470;
  // Below the full canvas the question stands centred on the window, as
  // every other question does, as wide as the window lets it be.
  if (W < 1280 || H < 720) {
    w = std::min<int64_t>(W - 24, 470);
    x = (W - w) / 2;
    y = (H - 84) / 2;
  }
  CLIENTPLACEFRAME("scenario_exit", x, y, w, 84);
  SETWIDGETBOUNDS("scenario_exit_title", x + 20, y + 12, 0, 0);
  SETWIDGETBOUNDS("scenario_exit_no", x + w - 132, y + 42, 108, 32);
  SETWIDGETBOUNDS("scenario_exit_yes", x + w - 260, y + 42, 108, 32);
}
