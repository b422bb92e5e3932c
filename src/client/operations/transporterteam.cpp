// The transporter team dialog (see transporterteam.h).
#include "client/operations/transporterteam.h"

#include <algorithm>
#include <string>

#include "client/operations/dialogselect.h"
#include "client/operations/operationsstate.h"
#include "client/operations/repairpoints.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "rules/rules.h"

namespace {

void setActive(const char* id, bool flag) { SETWIDGETACTIVE(id, flag ? -1 : 0); }

// Sets both states together, so a hidden field cannot stay enabled. An id without a widget is
// skipped.
void setShownEnabled(const char* id, bool flag) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) {
    // The widget was found above.
    (void)GUI_SETENABLED(w, flag ? -1 : 0);
    (void)GUI_SETVISIBLE(w, flag ? -1 : 0);
  }
}

// Besides telling whether a ship is acting, this is the bounds check that allows SHIPS to be
// indexed with the active participant later on.
bool acting(const GAMESTATE& match) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
  return ship >= 0 && ship < match.SHIPCOUNT;
}

// A failed query counts as no capacity, whatever it may have left in `c`.
int64_t capacityOf(const GAMESTATE& match) {
  int64_t c = 0;
  if (!GAMEGETACTIVEDAMCONTRANSFERCAPACITY(match, c)) c = 0;
  return c;
}

void unwrap(const char* id) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) LABEL_SETWORDWRAP(w, 0, 1);
}

}  // namespace

// Refuses without changing anything when there is no transporter range or no acting ship. On
// success it only fills the points field and raises the flag; UPDATETRANSPORTERTEAMWIDGETS shows
// the widgets.
bool TRANSPORTERTEAMOPEN(const GAMESTATE& match) {
  int64_t range = 0;
  if (!GAMEGETACTIVETRANSPORTERRANGE(match, range) || !acting(match)) return false;
  const int64_t c = capacityOf(match);
  // Proposes half the capacity, rounded down, but keeps 1 from becoming 0: capacity 5 gives "2", 1
  // gives "1" and none gives "0".
  SETTEXTBOXTEXT("transporter_team_points", c < 1 ? "0" : c == 1 ? "1" : std::to_string(c / 2));
  OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE = -1;
  return true;
}

void TRANSPORTERTEAMCLOSE() {
  OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE = 0;
  SETTRANSPORTERTEAMWIDGETSACTIVE(false);
}

void SETTRANSPORTERTEAMWIDGETSACTIVE(bool show) {
  CLIENTSETBACKDROPDIALOGACTIVE("transporter_team_backdrop", show, true);
  for (const char* id : {"transporter_team_panel_fill", "transporter_team_panel_border", "transporter_team_title",
                         "transporter_team_ship", "transporter_team_range", "transporter_team_guidance",
                         "transporter_team_damcon", "transporter_team_sabotage", "transporter_team_cancel"})
    setActive(id, show);
}

void UPDATETRANSPORTERTEAMWIDGETS(const GAMESTATE& match) {
  if (!OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE) {
    SETTRANSPORTERTEAMWIDGETSACTIVE(false);
    return;
  }
  int64_t range = 0;
  // The match can change while the dialog is open, so the conditions of opening are tested again
  // and the dialog closes itself once they fail. The range read here also fills the label below.
  if (!acting(match) || !GAMEGETACTIVETRANSPORTERRANGE(match, range)) {
    TRANSPORTERTEAMCLOSE();
    return;
  }
  const int64_t c = capacityOf(match);
  const bool shown = c > 0;
  setShownEnabled("transporter_team_points", shown);
  setShownEnabled("transporter_team_points_label", shown);
  SETTRANSPORTERTEAMWIDGETSACTIVE(true);
  CLIENTLAYOUTTRANSPORTTEAM(shown);
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
  SETLABELCAPTION("transporter_team_title", CLIENTPRESENTATIONTERM("TRANSPORT TEAM CONTROL", "TRANSPORTER CONTROL"));
  SETLABELCAPTION("transporter_team_ship", "Active ship: " + match.SHIPS[ship].NAME.STR());
  SETLABELCAPTION("transporter_team_range",
                  "Range " + std::to_string(range) + "   Repair capacity " + std::to_string(c));
  SETBUTTONCAPTION("transporter_team_damcon", CLIENTPRESENTATIONTERM("Transfer Repair", "DamCon Team"));
  SETBUTTONCAPTION("transporter_team_sabotage", CLIENTPRESENTATIONTERM("Boarding Team", "Sabotage Team"));
  // One reading for the button's state and for its press.
  const int64_t p = CLIENTPARSEREPAIRPOINTS(GETTEXTBOXTEXT("transporter_team_points"));
  // With a capacity of 5, entries from 1 to 5 enable the repair button while 0 and 6 disable it.
  // The sabotage button does not depend on the entry.
  const bool valid = c > 0 && p >= 1 && p <= c;
  // Found just before.
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET("transporter_team_damcon")) (void)GUI_SETENABLED(w, valid ? -1 : 0);
  SETLABELCAPTION("transporter_team_guidance",
                  c <= 0  ? std::string("No repair points are available to transfer.")
                  : valid ? std::string("Choose a team, then select a destination on the map.")
                          : "Enter between 1 and " + std::to_string(c) + " repair points.");
}

// The compact placement is used as soon as either side is too small, so 1280 x 700 still gets it.
// On a larger canvas only the word wrap is taken off the two labels that the compact layout wraps.
void CLIENTLAYOUTTRANSPORTTEAM(bool pointsshown) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  if (W >= 1280 && H >= 720) {
    unwrap("transporter_team_ship");
    unwrap("transporter_team_guidance");
    return;
  }
  // The 44 pixels of difference are the points row. With it the buttons start at y + 180, just
  // below the field that ends at y + 174; without it they move up to y + 136 into its place.
  const int64_t h = pointsshown ? 244 : 200;
  int64_t x = 0, y = 0, w = 0;
  // Centred in the canvas: the map rectangle is the whole canvas here.
  CLIENTPLACETACTICALPROMPT("transporter_team_panel", W, H, 0, 0, 0, h, x, y, w);
  const int64_t L = x + 18, IW = w - 36;
  SETWIDGETBOUNDS("transporter_team_title", L, y + 16, 0, 0);
  CLIENTPLACEWRAPPEDLABEL("transporter_team_ship", L, y + 42, IW, 2);
  SETWIDGETBOUNDS("transporter_team_range", L, y + 77, 0, 0);
  CLIENTPLACEWRAPPEDLABEL("transporter_team_guidance", L, y + 100, IW, 2);
  SETWIDGETBOUNDS("transporter_team_points_label", L, y + 146, 0, 0);
  SETWIDGETBOUNDS("transporter_team_points", L + 125, y + 136, 112, 38);
  // Three equal buttons with gaps of 8. For a panel 360 wide, IW is 324 and BW is 308 / 3 = 102,
  // so the third ends at L + 322, inside the margin. Their lower edge lies 18 above the panel's,
  // matching the side margins.
  const int64_t BW = (IW - 16) / 3, by = y + h - 64;
  SETWIDGETBOUNDS("transporter_team_damcon", L, by, BW, 46);
  SETWIDGETBOUNDS("transporter_team_sabotage", L + BW + 8, by, BW, 46);
  SETWIDGETBOUNDS("transporter_team_cancel", L + 2 * BW + 16, by, BW, 46);
}
