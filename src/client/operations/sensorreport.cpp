// The tactical sensor report dialog and the device captions (see sensorreport.h).
#include "client/operations/sensorreport.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/operations/operationsstate.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"

namespace {

// The canvas, rows and anchor stamp of the last small-canvas layout.
CLIENTDIALOGLAYOUT LAID;

// Switches the three cells of one row together; -1 is the shown state and 0 the hidden one.
void showRow(int64_t i, bool show) {
  for (const char* p : {"sensor_report_name_", "sensor_report_condition_", "sensor_report_power_"})
    SETWIDGETACTIVE(CLIENTROWID(p, i), show ? -1 : 0);
}

}  // namespace

// The names of the energy screen's rows, word for word ("AUX" there is the
// auxiliary reactor), so that a system reads the same in every report.
std::string CLIENTDEVICECONDITIONCAPTION(int64_t kind) {
  switch (kind) {
    case WARPDRIVE: return CLIENTPRESENTATIONTERM("Transit Drive", "Warp Drive");
    case IMPULSEENGINES: return CLIENTPRESENTATIONTERM("Maneuver Drive", "Impulse Engines");
    case MAINPOWER: return CLIENTPRESENTATIONTERM("Main Reactor", "Main Power");
    case AUXILIARYPOWER: return CLIENTPRESENTATIONTERM("Auxiliary Reactor", "Auxiliary Power");
    case SENSORS: return CLIENTPRESENTATIONTERM("Survey Array", "Sensors");
    case TRACTORBEAM: return CLIENTPRESENTATIONTERM("Tow Field", "Tractor Beam");
    case TRANSPORTERS: return CLIENTPRESENTATIONTERM("Transfer Shuttles", "Transporters");
    case DEFLECTORS: return CLIENTPRESENTATIONTERM("Shields", "Deflectors");
    case DAMAGECONTROL: return CLIENTPRESENTATIONTERM("Repair Crews", "Damage Control");
    case HULLSTRUCTURE: return "Hull Structure";
    case PULSERS: return CLIENTPRESENTATIONTERM("Pulse Cannons", "Pulsers");
    case PHOTONTORPEDOES: return CLIENTPRESENTATIONTERM("Burst Missiles", "Photon Torpedoes");
    case DISRUPTORS: return CLIENTPRESENTATIONTERM("Arc Cannons", "Disruptors");
    case PLASMATORPEDOES: return CLIENTPRESENTATIONTERM("Plasma Launcher", "Plasma Torpedoes");
    case DRONES: return CLIENTPRESENTATIONTERM("Seeker Drones", "Drones");
    case SIGNALMASKING: return CLIENTPRESENTATIONTERM("Signal Masking", "Cloak");
    default: return "Unknown System";
  }
}

// The report is built straight into the shared state, and the dialog is flagged open only after
// that succeeds. A failure leaves the flag as it was. No widget is touched here; the next
// UPDATESENSORREPORTWIDGETS shows them.
bool SENSORREPORTOPEN(const GAMESTATE& match, int64_t targetship) {
  if (!GAMEBUILDACTIVESENSORREPORT(match, targetship, OPERATIONSSTATE.SENSORREPORTSTATE)) return false;
  OPERATIONSSTATE.SENSORREPORTMODALACTIVE = -1;
  return true;
}

// Hides the widgets at once instead of waiting for the next update. The ship index of -1 would
// fail the update's check, so a cleared report cannot be shown even if the flag were raised again.
void SENSORREPORTCLOSE() {
  OPERATIONSSTATE.SENSORREPORTMODALACTIVE = 0;
  OPERATIONSSTATE.SENSORREPORTSTATE.SHIP = -1;
  OPERATIONSSTATE.SENSORREPORTSTATE.OBJECT = -1;
  OPERATIONSSTATE.SENSORREPORTSTATE.COUNT = 0;
  SETSENSORREPORTWIDGETSACTIVE(false);
}

// Showing turns on every possible row, whatever the report holds; the caller has to hide the
// surplus afterwards, as the update does.
void SETSENSORREPORTWIDGETSACTIVE(bool show) {
  CLIENTSETBACKDROPDIALOGACTIVE("sensor_report_backdrop", show, true);
  for (const char* id : {"sensor_report_panel_fill", "sensor_report_panel_border", "sensor_report_title",
                         "sensor_report_ship", "sensor_report_detail", "sensor_report_system_heading",
                         "sensor_report_condition_heading", "sensor_report_power_heading", "sensor_report_footer",
                         "sensor_report_close"})
    SETWIDGETACTIVE(id, show ? -1 : 0);
  for (int64_t i = 0; i < GAMESENSORREPORTSYSTEMS; ++i) showRow(i, show);
}

// Refreshes the dialog from the stored report: it hides or closes first, then shows, lays out and
// fills. The systems come from the report as built, while the ship's name is read from the match
// each time.
void UPDATESENSORREPORTWIDGETS(const GAMESTATE& match) {
  if (!OPERATIONSSTATE.SENSORREPORTMODALACTIVE) {
    SETSENSORREPORTWIDGETSACTIVE(false);
    return;
  }
  const GAMESENSORREPORT& r = OPERATIONSSTATE.SENSORREPORTSTATE;
  // The report outlives the moment it was built, so its ship is checked against the current match
  // on each update. The index range is tested before the ship is looked up, and COUNT before it
  // bounds the reading of SYSTEMS. A ship that is no longer active closes the dialog.
  if (r.SHIP < 0 || r.SHIP >= match.SHIPCOUNT || !GAMEISSHIPACTIVE(match, r.SHIP) || r.COUNT < 0 ||
      r.COUNT > GAMESENSORREPORTSYSTEMS) {
    SENSORREPORTCLOSE();
    return;
  }
  SETSENSORREPORTWIDGETSACTIVE(true);
  CLIENTLAYOUTSENSORREPORT(r.COUNT);
  SETLABELCAPTION("sensor_report_title", CLIENTPRESENTATIONTERM("TACTICAL SURVEY REPORT", "TACTICAL SENSOR REPORT"));
  // Halves go to the even integer (12.5 reads 12, 13.5 reads 14).
  const auto range = static_cast<int64_t>(std::nearbyint(r.DISTANCE));
  SETLABELCAPTION("sensor_report_ship",
                  "Contact: " + match.SHIPS[r.SHIP].NAME.STR() + "    Range " + std::to_string(range));
  const bool power = r.ALLOCATIONSSHOWN != 0;
  if (power) {
    SETLABELCAPTION("sensor_report_detail", "Showing remaining reactor output and allocated power.");
    SETLABELCAPTION("sensor_report_footer", "N/A means the system has no energy bank.");
  } else {
    SETLABELCAPTION("sensor_report_detail", CLIENTPRESENTATIONTERM("Power analysis requires survey accuracy 80.",
                                                                   "Power analysis requires sensor accuracy 80."));
    SETLABELCAPTION("sensor_report_footer", "System condition is confirmed. Power is unresolved.");
  }
  for (int64_t i = 0; i < GAMESENSORREPORTSYSTEMS; ++i) {
    // All rows were switched on above, so those past the report's count are hidden again here.
    if (i >= r.COUNT) {
      showRow(i, false);
      continue;
    }
    const GAMESENSORREPORTSYSTEM& s = r.SYSTEMS[i];
    SETLABELCAPTION(CLIENTROWID("sensor_report_name_", i), CLIENTDEVICECONDITIONCAPTION(s.KIND));
    SETLABELCAPTION(CLIENTROWID("sensor_report_condition_", i), std::to_string(s.PERCENT) + "%");
    // "--" stands for power not resolved and takes precedence; "N/A" appears only when power is
    // shown and the system has no energy. An energy of 0 still reads "0".
    SETLABELCAPTION(CLIENTROWID("sensor_report_power_", i),
                    !power ? "--" : s.HASENERGY != 0 ? std::to_string(s.ENERGY) : std::string("N/A"));
    showRow(i, true);
  }
}

// Places the dialog by hand on canvases below 1280 by 720. All positions derive from the panel's
// size, which in turn follows from the number of rows.
void CLIENTLAYOUTSENSORREPORT(int64_t rows) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  // On a large canvas nothing is placed. The size is still stored, so that going back to a small
  // one compares as a change.
  if (W >= 1280 && H >= 720) {
    // A stored width of 1 to 499 means the last layout was the phone one, which wraps the
    // contact's line over two lines; that wrapping is undone here.
    if (LAID.WIDTH >= 1 && LAID.WIDTH <= 499)
      if (WIDGET_STRUCT_* w = GUI_FINDWIDGET("sensor_report_ship")) LABEL_SETWORDWRAP(w, 0, 1);
    LAID.WIDTH = W;
    LAID.HEIGHT = H;
    return;
  }
  const WIDGET_STRUCT_* fill = GUI_FINDWIDGET("sensor_report_panel_fill");
  // The panel's stamp joins the size and row count in the change test, so an unchanged layout
  // returns early; a missing panel counts as 0.
  const int64_t stamp = fill ? fill->LAYOUTGENERATION : 0;
  if (!CLIENTDIALOGLAYOUTCHANGED(LAID, W, H, rows, stamp)) return;
  const bool phone = W <= 499;
  // Distance from the panel's top to the first row. A phone adds 14 pixels for the second line of
  // the contact's label.
  const int64_t T = 100 + (phone ? 14 : 0);
  // Rows are 20 pixels high, with 68 below them for footer and button. Ten rows on a wide canvas
  // give 200 + 100 + 68 = 368, and the footer at PH - 68 = 300 starts right under the last row.
  const int64_t PW = std::min<int64_t>(W - 24, 820), PH = 20 * rows + T + 68;
  const int64_t PX = (W - PW) / 2, PY = (H - PH) / 2;
  CLIENTPLACEFRAME("sensor_report_panel", PX, PY, PW, PH);
  // Left edges of the three columns. At W = 400 the panel is 376 wide at 12, so conditions start
  // at 188 + 12 = 200 and power at 300 + 12 = 312.
  const int64_t L = PX + 12, C = PW * (phone ? 50 : 56) / 100 + PX, P = PW * 80 / 100 + PX;
  SETWIDGETBOUNDS("sensor_report_title", L, PY + 12, 0, 0);
  // The contact's line ends inside the panel: a long name is cut with "...".
  CLIENTPLACEWRAPPEDLABEL("sensor_report_ship", L, PY + 34, PW - 24, phone ? 2 : 1);
  SETWIDGETBOUNDS("sensor_report_detail", L, PY + T - 45, 0, 0);
  SETWIDGETBOUNDS("sensor_report_system_heading", L, PY + T - 21, 0, 0);
  SETWIDGETBOUNDS("sensor_report_condition_heading", C, PY + T - 21, 0, 0);
  SETWIDGETBOUNDS("sensor_report_power_heading", P, PY + T - 21, 0, 0);
  for (int64_t i = 0; i < rows && i < GAMESENSORREPORTSYSTEMS; ++i) {
    const int64_t y = PY + T + 20 * i;
    SETWIDGETBOUNDS(CLIENTROWID("sensor_report_name_", i), L, y, 0, 0);
    SETWIDGETBOUNDS(CLIENTROWID("sensor_report_condition_", i), C, y, 0, 0);
    SETWIDGETBOUNDS(CLIENTROWID("sensor_report_power_", i), P, y, 0, 0);
  }
  SETWIDGETBOUNDS("sensor_report_footer", L, PY + PH - 68, 0, 0);
  // The offset of 170 is the width of 158 plus a 12 pixel margin, matching the left side; changing
  // the width means changing both.
  SETWIDGETBOUNDS("sensor_report_close", PX + PW - 170, PY + PH - 48, 158, 42);
}
