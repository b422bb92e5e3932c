// The damage control dialog (see damagecontrol.h).
#include "client/operations/damagecontrol.h"

#include <algorithm>
#include <string>

#include "client/operations/operationsstate.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/vocabulary.h"
#include "client/operations/sensorreport.h"
#include "client/operations/prompts.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "platform/display.h"

namespace {

// Edits a repair plan held in the shared operations state and redraws the dialog from it. Opening
// resets the plan and the row table; each update then closes the dialog if its ship is gone, or
// lists the repairable devices, records which device each row shows, and lays the rows out. An
// adjustment looks its device up in that table, so it has an effect only after an update has
// filled it. Flags passed to widgets use -1 for on and 0 for off.
constexpr int64_t ROWS = 16;
const char* const ROWPARTS[5] = {"damage_control_name_", "damage_control_condition_", "damage_control_minus_",
                                 "damage_control_points_", "damage_control_plus_"};

void setEnabled(const std::string& id, bool flag) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) (void)GUI_SETENABLED(w, flag ? -1 : 0);  // found just before
}
void setActive(const std::string& id, bool flag) { SETWIDGETACTIVE(id, flag ? -1 : 0); }

// -1 marks a row without a device, which an adjustment refuses.
void clearRowKinds() {
  std::fill(std::begin(OPERATIONSSTATE.DAMAGECONTROLROWKINDS), std::end(OPERATIONSSTATE.DAMAGECONTROLROWKINDS), -1);
}

// The roster entry of an installed device, or -1.
int64_t rosterEntry(const CLONESHIP& ship, int64_t kind) {
  // There is no range check on kind here: callers must pass 0 to GAMEDEVICEKINDS - 1.
  const DEVICECONDITION& c = ship.CONDITION[kind];
  if (c.INSTALLED == 0) return -1;
  // The clamp keeps a wrong roster count from admitting a slot beyond the roster array.
  const int64_t count = std::clamp<int64_t>(ship.REPAIR.ROSTERCOUNT, 0, GAMEMAXROSTER);
  return c.ROSTERSLOT >= 0 && c.ROSTERSLOT < count ? c.ROSTERSLOT : -1;
}

// The canvas, rows and anchor stamp of the last compact layout.
CLIENTDIALOGLAYOUT LAID;

}  // namespace

// 192 is the 168 pixels the panel needs around its rows plus the 24 the canvas keeps free around
// the panel. Ten rows of 32 therefore need a height of 512.
int64_t CLIENTSYSTEMSMINIMUMHEIGHT(int64_t rows, int64_t rowheight) { return rows * rowheight + 192; }

bool DAMAGECONTROLOPEN(const GAMESTATE& match, int64_t ship) {
  // Checked before anything is written, so a refusal leaves a plan already in progress as it was.
  if (GAMEGETDAMAGECONTROLAVAILABILITY(match, ship) != DAMAGECONTROL_AVAILABLE) return false;
  GAMEREPAIRPLANINITIALIZE(OPERATIONSSTATE.DAMAGECONTROLPLAN);
  OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX = ship;
  OPERATIONSSTATE.DAMAGECONTROLRESUMEINPUTBLOCKED = 0;
  OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE = -1;
  clearRowKinds();
  return true;
}

void DAMAGECONTROLCLOSE() {
  OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE = 0;
  OPERATIONSSTATE.DAMAGECONTROLRESUMEINPUTBLOCKED = 0;
  // With no ship selected and the modal flag off, adjustments are refused even though the row
  // table keeps its old entries.
  OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX = -1;
  GAMEREPAIRPLANINITIALIZE(OPERATIONSSTATE.DAMAGECONTROLPLAN);
  SETDAMAGECONTROLWIDGETSACTIVE(false);
}

int64_t DAMAGECONTROLSELECTIONTOTAL() {
  int64_t total = 0;
  // A plan that cannot be totalled counts as 0 points.
  return GAMEREPAIRPLANTOTAL(OPERATIONSSTATE.DAMAGECONTROLPLAN, total) ? total : 0;
}

void DAMAGECONTROLADJUSTSELECTION(const GAMESTATE& match, int64_t r, int64_t delta) {
  if (!OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE) return;
  if (OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX < 0 || OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX >= match.SHIPCOUNT) return;
  if (r < 0 || r >= ROWS) return;
  const int64_t kind = OPERATIONSSTATE.DAMAGECONTROLROWKINDS[r];
  if (kind < 0 || kind >= GAMEDEVICEKINDS) return;
  const CLONESHIP& ship = match.SHIPS[OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX];
  // Looked up again rather than taken from the last drawing, because the device may have lost its
  // roster entry since then.
  const int64_t entry = rosterEntry(ship, kind);
  if (entry < 0) return;
  int64_t& points = OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[kind];
  // Only the sign of delta counts: one call moves at most one point, and 0 changes nothing.
  if (delta < 0) {
    if (points > 0) points -= 1;
  } else if (delta >= 1) {
    // Two limits apply: the whole plan stays within the budget, and a device gets no more than it
    // misses to 100. With a budget of 5 and a device at 97 percent, that device stops at 3 points
    // and 2 remain for others.
    if (DAMAGECONTROLSELECTIONTOTAL() < ship.REPAIR.BUDGET && points < 100 - ship.REPAIR.ROSTER[entry]) points += 1;
  }
}

OPERATIONSFEEDBACKKIND CLIENTDAMAGECONTROLFEEDBACKKIND(GAMEDAMAGECONTROLAVAILABILITY availability) {
  switch (availability) {
    case DAMAGECONTROL_NONE: return OPERATIONSPROMPTNOREPAIRCONTROL;
    case DAMAGECONTROL_NOCAPACITY: return OPERATIONSPROMPTNOREPAIRCAPACITY;
    case DAMAGECONTROL_TOODAMAGED: return OPERATIONSPROMPTREPAIRDAMAGED;
    default: return OPERATIONSPROMPTNOFEEDBACK;
  }
}

void SETDAMAGECONTROLWIDGETSACTIVE(bool active) {
  CLIENTSETBACKDROPDIALOGACTIVE("damage_control_backdrop", active, true);
  for (const char* id : {"damage_control_panel_fill", "damage_control_panel_border", "damage_control_title",
                         "damage_control_ship", "damage_control_budget", "damage_control_assigned",
                         "damage_control_remaining", "damage_control_system_heading",
                         "damage_control_condition_heading", "damage_control_assignment_heading"})
    setActive(id, active);
  // These headings are only switched off here. CLIENTLAYOUTREPAIRSYSTEMS switches them on, as it
  // alone knows whether there is a second column.
  if (!active)
    for (const char* id : {"damage_control_second_system_heading", "damage_control_second_condition_heading",
                           "damage_control_second_assignment_heading"})
      setActive(id, false);
  for (const char* id : {"damage_control_footer", "damage_control_commit", "damage_control_cancel"})
    setActive(id, active);
  for (int64_t r = 0; r < ROWS; ++r)
    for (const char* part : ROWPARTS) setActive(CLIENTROWID(part, r), active);
}

void UPDATEDAMAGECONTROLWIDGETS(const GAMESTATE& match) {
  if (!OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE) {
    SETDAMAGECONTROLWIDGETSACTIVE(false);
    return;
  }
  const int64_t s = OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX;
  // The ship can leave play while the dialog is open, and its index must be valid before the ship
  // is read below.
  if (s < 0 || s >= match.SHIPCOUNT || !GAMEISSHIPACTIVE(match, s)) {
    DAMAGECONTROLCLOSE();
    return;
  }
  SETDAMAGECONTROLWIDGETSACTIVE(true);
  const CLONESHIP& ship = match.SHIPS[s];
  const int64_t capacity = ship.REPAIR.BUDGET, assigned = DAMAGECONTROLSELECTIONTOTAL();
  const int64_t remaining = capacity - assigned;
  SETLABELCAPTION("damage_control_ship", "Active ship: " + ship.NAME.STR());
  SETLABELCAPTION("damage_control_budget", "Capacity " + std::to_string(capacity));
  SETLABELCAPTION("damage_control_assigned", "Assigned " + std::to_string(assigned));
  SETLABELCAPTION("damage_control_remaining", "Remaining " + std::to_string(remaining));
  SETLABELCAPTION("damage_control_title", CLIENTPRESENTATIONTERM("REPAIR SYSTEMS", "DAMAGE CONTROL"));
  clearRowKinds();
  // Activating the dialog has just shown all the rows, so they are hidden again and only those
  // filled below come back.
  for (int64_t r = 0; r < ROWS; ++r)
    for (const char* part : ROWPARTS) setActive(CLIENTROWID(part, r), false);
  int64_t rows = 0, repairable = 0;
  // position walks the repair order while rows counts what is shown, so skipped devices leave no
  // gaps. Since rows never exceeds position, it stays within the row table.
  for (int64_t position = 0; position < ROWS; ++position) {
    int64_t kind = 0;
    if (!DEVICECONDITIONGETREPAIRORDERKIND(position, kind) || kind < 0 || kind >= GAMEDEVICEKINDS) continue;
    const int64_t entry = rosterEntry(ship, kind);
    if (entry < 0) continue;
    const int64_t percent = ship.REPAIR.ROSTER[entry], missing = 100 - percent;
    const int64_t points = OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[kind];
    OPERATIONSSTATE.DAMAGECONTROLROWKINDS[rows] = kind;
    if (missing > 0) repairable += 1;
    SETLABELCAPTION(CLIENTROWID("damage_control_name_", rows), CLIENTDEVICECONDITIONCAPTION(kind));
    SETLABELCAPTION(CLIENTROWID("damage_control_condition_", rows), std::to_string(percent) + "%");
    SETLABELCAPTION(CLIENTROWID("damage_control_points_", rows), std::to_string(points));
    for (const char* part : ROWPARTS) setActive(CLIENTROWID(part, rows), true);
    setEnabled(CLIENTROWID("damage_control_minus_", rows), points >= 1);
    // The same limits as in DAMAGECONTROLADJUSTSELECTION, so the button is enabled only when a
    // press can add a point. A device at 100 percent is still listed, with its plus disabled.
    setEnabled(CLIENTROWID("damage_control_plus_", rows), remaining >= 1 && points < missing);
    rows += 1;
  }
  CLIENTLAYOUTREPAIRSYSTEMS(rows);
  // The order of the cases matters: a ship with no rows also has nothing repairable and nothing
  // assigned, so the most specific reason is tested first.
  SETLABELCAPTION("damage_control_footer", rows == 0         ? "This ship has no repairable installed systems."
                                           : repairable == 0 ? "All installed systems are fully operational."
                                           : assigned == 0   ? "Use + to assign repair points."
                                                             : "Commit to apply the assigned repairs.");
  SETBUTTONCAPTION("damage_control_commit", "Commit " + std::to_string(assigned));
  setEnabled("damage_control_commit", assigned >= 1);
}

void CLIENTLAYOUTREPAIRSYSTEMS(int64_t rows) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const bool compact = W < 1280 || H < 720;
  // Two columns are used when a single one would squeeze the rows below 32 pixels and the canvas
  // is wide enough. Ten rows on 800 by 480 qualify, because 480 is less than 512.
  const bool two = compact && rows > 1 && W > 789 && H < CLIENTSYSTEMSMINIMUMHEIGHT(rows, 32);
  for (const char* id : {"damage_control_second_system_heading", "damage_control_second_condition_heading",
                         "damage_control_second_assignment_heading"})
    setActive(id, two);
  if (!compact) return;
  const WIDGET_STRUCT_* fill = GUI_FINDWIDGET("damage_control_panel_fill");
  if (!fill) return;
  // Bounds are set again only when the canvas, the row count or the panel's layout generation
  // differs from the last placement. The headings above are switched on every call, before this
  // exit.
  if (!CLIENTDIALOGLAYOUTCHANGED(LAID, W, H, rows, fill->LAYOUTGENERATION)) return;
  // Rounded up, so the first column takes the odd row: 9 rows split into 5 and 4.
  const int64_t columns = two ? 2 : 1, per = (rows + columns - 1) / columns;
  const int64_t pw = std::min<int64_t>(W - 24, 820), ph = std::min<int64_t>(per * 45 + 168, H - 24);
  const int64_t px = (W - pw) / 2, py = (H - ph) / 2;
  const int64_t left = px + 12, right = px + pw - 12, bottom = py + ph - 68, top = py + 100;
  int64_t step = 45;
  // Rows shrink when the panel is cut to the canvas. Ten rows in one column on 700 by 480 leave
  // 288 pixels, so the step is 28 instead of 45. The test on per avoids dividing by zero when
  // there are no rows.
  if (per > 0 && (bottom - top) / per < step) step = (bottom - top) / per;
  const int64_t buttonHeight = step - 3, textOffset = (step - 15) / 2;
  CLIENTPLACEFRAME("damage_control_panel", px, py, pw, ph);
  SETWIDGETBOUNDS("damage_control_title", left, py + 12, 0, 0);
  SETWIDGETBOUNDS("damage_control_ship", left, py + 34, 0, 0);
  SETWIDGETBOUNDS("damage_control_budget", left, py + 55, 0, 0);
  SETWIDGETBOUNDS("damage_control_assigned", left + pw / 3, py + 55, 0, 0);
  SETWIDGETBOUNDS("damage_control_remaining", right - 106, py + 55, 0, 0);
  // Adding one gap and subtracting one per column leaves only the gaps between columns. An inner
  // width of 752 gives two columns of (752 + 20 - 40) / 2 = 366, and the second ends exactly at
  // the right edge.
  const int64_t cw = (right - left + 20 - 20 * columns) / columns;
  for (int64_t c = 0; c < columns; ++c) {
    const int64_t x0 = left + (cw + 20) * c, xr = x0 + cw;
    // Measured from the column's right edge, so the controls keep their spacing and only the room
    // for the name varies with the width.
    const int64_t plusX = xr - 48, minusX = xr - 138, pointsX = xr - 75, conditionX = xr - 213;
    const std::string stem = c == 0 ? "damage_control_" : "damage_control_second_";
    SETWIDGETBOUNDS(stem + "system_heading", x0, py + 78, 0, 0);
    SETWIDGETBOUNDS(stem + "condition_heading", conditionX, py + 78, 0, 0);
    SETWIDGETBOUNDS(stem + "assignment_heading", minusX, py + 78, 0, 0);
    // r counts through both columns, so the second starts at row per; the last bound keeps r to
    // rows that have widgets.
    for (int64_t r = c * per; r < std::min((c + 1) * per, rows) && r < ROWS; ++r) {
      const int64_t y = top + (r - c * per) * step;
      SETWIDGETBOUNDS(CLIENTROWID("damage_control_name_", r), x0, y + textOffset, 0, 0);
      SETWIDGETBOUNDS(CLIENTROWID("damage_control_condition_", r), conditionX, y + textOffset, 0, 0);
      SETWIDGETBOUNDS(CLIENTROWID("damage_control_minus_", r), minusX, y, 48, buttonHeight);
      SETWIDGETBOUNDS(CLIENTROWID("damage_control_points_", r), pointsX, y + textOffset, 0, 0);
      SETWIDGETBOUNDS(CLIENTROWID("damage_control_plus_", r), plusX, y, 48, buttonHeight);
    }
  }
  SETWIDGETBOUNDS("damage_control_footer", left, bottom + 3, 0, 0);
  // Both buttons are 158 wide with 12 pixels between them, and they end 6 pixels above the panel's
  // lower edge.
  SETWIDGETBOUNDS("damage_control_commit", right - 328, bottom + 20, 158, 42);
  SETWIDGETBOUNDS("damage_control_cancel", right - 158, bottom + 20, 158, 42);
}
