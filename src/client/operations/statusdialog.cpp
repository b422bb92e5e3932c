// The operations status dialog (see statusdialog.h).
#include "client/operations/statusdialog.h"

#include <algorithm>
#include <string>

#include "client/clientshared.h"
#include "client/operations/damagecontrol.h"
#include "client/operations/operationsstate.h"
#include "client/operations/sensorreport.h"
#include "client/operations/statusreport.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "platform/display.h"
#include "rules/rules.h"
#include "ships/interfacetheme.h"

namespace {

// Opening, closing, visibility, colouring and layout all find the score list by this one id.
constexpr const char* SCORES = "operations_status_scores";

// The canvas, rows and anchor stamp of the last layout.
CLIENTDIALOGLAYOUT LAID;

// The three labels of a system row share one index suffix and are switched together, so a row is
// never half visible.
void showRow(int64_t i, bool show) {
  for (const char* p : {"operations_status_name_", "operations_status_condition_", "operations_status_current_"})
    SETWIDGETACTIVE(CLIENTROWID(p, i), show ? -1 : 0);
}

// Both the phone layout and the return to the wide layout come through here, since the anchor pass
// leaves the column and row height as they were last set.
void listShape(int64_t rightcolumn, int64_t rowheight) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(SCORES)) {
    (void)LISTBOX_SETRIGHTCOLUMN(w, rightcolumn);  // found just before
    LISTBOX_SETROWHEIGHT(w, rowheight);
  }
}

// Takes off the wrap width the phone layout gave the label, leaving it one line.
void unwrap(const char* id) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) LABEL_SETWORDWRAP(w, 0, 1);
}

// The ship's line ends `gap` pixels before the score on its right: a long
// name is cut with "..." there rather than running into "Score: ".
void shipBeforeScore(int64_t gap, int64_t lines) {
  // Reads the X of both labels, so they must be placed before the call. With the ship at 20, the
  // score at 277 and a gap of 10, the name gets 247 pixels; the minimum of 8 keeps the width
  // positive when the two nearly meet.
  WIDGET_STRUCT_* ship = GUI_FINDWIDGET("operations_status_ship");
  const WIDGET_STRUCT_* score = GUI_FINDWIDGET("operations_status_active_score");
  if (ship && score && LABEL_ISLABEL(ship))
    LABEL_SETWORDWRAP(ship, std::max<int64_t>(8, score->X - ship->X - gap), lines);
}

}  // namespace

// A name of up to 42 bytes passes whole; a longer one is cut to 39 and the dots bring it back to
// 42. The tab divides the name from the score, which the list shows in its right column.
std::string OPERATIONSSTATUSSCORECAPTION(const OPERATIONSSTATUSSCORE& row) {
  // Texts are byte strings; a long name is cut between whole characters.
  std::string name = row.SHIPNAME.size() > 42 ? CLIENTCUTTEXT(row.SHIPNAME, 39) + "..." : row.SHIPNAME;
  return name + "\t" + std::to_string(row.COMBATSCORE);
}

// Takes the snapshot and fills the list first and raises the modal flag last, so a failed attempt
// does not raise it. The labels get their text later, from UPDATEOPERATIONSSTATUSWIDGETS.
bool OPERATIONSSTATUSOPEN(const GAMESTATE& match, OPERATIONSSTATUSRETURN returnmode) {
  // Returning to the repair plan makes sense only while that plan is open, so the request is
  // refused otherwise.
  if (returnmode == OPERATIONSSTATUSRETURNREPAIRPLAN && !OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE) return false;
  if (!OPERATIONSSTATUSBUILD(match, OPERATIONSSTATE.OPERATIONSSTATUSREPORT)) return false;
  WIDGET_STRUCT_* list = GUI_FINDWIDGET(SCORES);
  if (!list) {
    // The report was just built; without a list to show it, it is emptied again.
    OPERATIONSSTATUSCLEAR(OPERATIONSSTATE.OPERATIONSSTATUSREPORT);
    return false;
  }
  // Rows from an earlier opening would otherwise stay above the new ones.
  LISTBOX_CLEAR(list);
  // A full list shows the rows it holds.
  for (int64_t i = 0; i < OPERATIONSSTATE.OPERATIONSSTATUSREPORT.SCOREROWCOUNT; ++i)
    (void)LISTBOX_ADDITEM(list, OPERATIONSSTATUSSCORECAPTION(OPERATIONSSTATE.OPERATIONSSTATUSREPORT.SCOREROWS[i]));
  OPERATIONSSTATE.OPERATIONSSTATUSRETURNMODE = returnmode;
  // Opening and closing both reset this flag, so an armed dismissal does not carry over from one
  // showing to the next.
  OPERATIONSSTATE.OPERATIONSSTATUSDISMISSARMED = 0;
  OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE = -1;
  return true;
}

// Resets the return mode as well, so a caller that needs to know where to go back to must read it
// before closing. It also runs when the update finds that the snapshot no longer fits the match.
void OPERATIONSSTATUSCLOSE() {
  OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE = 0;
  OPERATIONSSTATE.OPERATIONSSTATUSRETURNMODE = OPERATIONSSTATUSRETURNOPERATIONS;
  OPERATIONSSTATE.OPERATIONSSTATUSDISMISSARMED = 0;
  OPERATIONSSTATUSCLEAR(OPERATIONSSTATE.OPERATIONSSTATUSREPORT);
  if (WIDGET_STRUCT_* list = GUI_FINDWIDGET(SCORES)) LISTBOX_CLEAR(list);
  // Hides the widgets at once instead of waiting for the next update.
  SETOPERATIONSSTATUSWIDGETSACTIVE(false);
}

// Switches all the system rows, filled or not. When showing, the caller has to hide the unused
// ones afterwards, as the update does.
void SETOPERATIONSSTATUSWIDGETSACTIVE(bool show) {
  CLIENTSETBACKDROPDIALOGACTIVE("operations_status_backdrop", show, true);
  for (const char* id :
       {"operations_status_panel_fill", "operations_status_panel_border", "operations_status_title",
        "operations_status_ship", "operations_status_active_score", "operations_status_detail",
        "operations_status_system_heading", "operations_status_condition_heading", "operations_status_current_heading",
        "operations_status_score_heading", "operations_status_score_name_heading",
        "operations_status_score_value_heading", SCORES, "operations_status_footer", "operations_status_close"})
    SETWIDGETACTIVE(id, show ? -1 : 0);
  for (int64_t i = 0; i < OPERATIONSSTATUSSYSTEMROWS; ++i) showRow(i, show);
}

// Checks the snapshot against the current match, then shows, lays out, colours and fills the
// widgets. The score rows are not refilled here: they stay as they were when the dialog opened.
void UPDATEOPERATIONSSTATUSWIDGETS(const GAMESTATE& match, const INTERFACETHEMEPROFILE& profile) {
  if (!OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE) {
    SETOPERATIONSSTATUSWIDGETSACTIVE(false);
    return;
  }
  const OPERATIONSSTATUSREPORTRECORD& r = OPERATIONSSTATE.OPERATIONSSTATUSREPORT;
  // The match moves on while the snapshot stays, so its ship may have become inactive or its index
  // may no longer fit. The row counts are checked because they bound the array reads below.
  if (r.SHIPINDEX < 0 || r.SHIPINDEX >= match.SHIPCOUNT || !GAMEISSHIPACTIVE(match, r.SHIPINDEX) ||
      r.SYSTEMROWCOUNT < 0 || r.SYSTEMROWCOUNT > OPERATIONSSTATUSSYSTEMROWS || r.SCOREROWCOUNT < 0 ||
      r.SCOREROWCOUNT > OPERATIONSSTATUSSCOREROWS) {
    // This empties the record that r refers to, so nothing may read r afterwards.
    OPERATIONSSTATUSCLOSE();
    return;
  }
  SETOPERATIONSSTATUSWIDGETSACTIVE(true);
  CLIENTLAYOUTOPERATIONSSTATUS(r.SYSTEMROWCOUNT);
  if (WIDGET_STRUCT_* list = GUI_FINDWIDGET(SCORES)) {
    // The original data set has fixed list colours; otherwise they follow the theme passed in.
    if (CLIENTUSESORIGINALDATA()) {
      LISTBOX_SETCOLORS(list, 0xFF121826, 0xFF5F7DA5, 0xFFE1E6EE, 0xFF284669, 0xFFFFFFFF);
    } else {
      const THEMECOLORS& t = profile.THEME;
      LISTBOX_SETCOLORS(list, t.PANEL, t.BORDER, t.TEXT, t.HIGHLIGHT, t.HIGHLIGHTTEXT);
    }
  }
  SETLABELCAPTION("operations_status_title", CLIENTPRESENTATIONTERM("OPERATIONS STATUS", "MORVEK OPERATIONS STATUS"));
  SETLABELCAPTION("operations_status_ship", "Ship: " + r.SHIPNAME);
  SETLABELCAPTION("operations_status_active_score", "Score: " + std::to_string(r.COMBATSCORE));
  SETLABELCAPTION("operations_status_detail",
                  CLIENTPRESENTATIONTERM("Installed systems and current command-state values.",
                                         "Installed devices, percent operational, and current ON values."));
  SETLABELCAPTION("operations_status_system_heading", CLIENTPRESENTATIONTERM("SYSTEM", "DEVICE"));
  SETLABELCAPTION("operations_status_condition_heading", CLIENTPRESENTATIONTERM("OPERATIONAL", "%OP"));
  SETLABELCAPTION("operations_status_current_heading", CLIENTPRESENTATIONTERM("CURRENT", "ON?"));
  SETLABELCAPTION("operations_status_score_heading", CLIENTPRESENTATIONTERM("FLEET SCORES", "PLAYER SCORES"));
  SETLABELCAPTION("operations_status_footer",
                  OPERATIONSSTATE.OPERATIONSSTATUSRETURNMODE == OPERATIONSSTATUSRETURNREPAIRPLAN
                      ? std::string("Press any key to return to the repair plan.")
                      : CLIENTPRESENTATIONTERM("Press any key to return to Operations.",
                                               "Strike any key to return to Operations."));
  // All the rows were shown above, so those past the count are hidden again: with 11 systems, rows
  // 11 to 15 go.
  for (int64_t i = 0; i < OPERATIONSSTATUSSYSTEMROWS; ++i) {
    if (i >= r.SYSTEMROWCOUNT) {
      showRow(i, false);
      continue;
    }
    const OPERATIONSSTATUSSYSTEM& s = r.SYSTEMROWS[i];
    SETLABELCAPTION(CLIENTROWID("operations_status_name_", i), CLIENTDEVICECONDITIONCAPTION(s.KIND));
    SETLABELCAPTION(CLIENTROWID("operations_status_condition_", i), std::to_string(s.PERCENT) + "%");
    std::string current;
    // A row without a value stays blank, which tells it apart from a real 0. The two power sources
    // carry a plus sign because they supply power, while the other values are allocations or
    // stock.
    if (s.HASVALUE != 0) current = (s.KIND == MAINPOWER || s.KIND == AUXILIARYPOWER ? "+" : "") + std::to_string(s.VALUE);
    SETLABELCAPTION(CLIENTROWID("operations_status_current_", i), current);
    showRow(i, true);
  }
}

// Picks one of four arrangements: the anchored one on a large canvas, systems and scores side by
// side in landscape, or the scores below the systems in portrait and on a phone. The row count
// matters for the stacked forms, where it decides how far down the scores begin.
void CLIENTLAYOUTOPERATIONSSTATUS(int64_t rows) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  // Both limits must hold: a canvas of 1280 by 700 is still placed by hand below.
  if (W >= 1280 && H >= 720) {
    // The anchor pass has put every widget back; what it does not restore
    // is the phone variant's wrapping and list shape.
    if (LAID.WIDTH >= 1 && LAID.WIDTH <= 559) {
      for (const char* id : {"operations_status_detail", "operations_status_footer"}) unwrap(id);
      listShape(296, 24);
    }
    shipBeforeScore(16, 1);
    // Recording the wide size also ends the phone state tested above, so the unwrapping is done
    // once and not on every call.
    LAID.WIDTH = W;
    LAID.HEIGHT = H;
    return;
  }
  const WIDGET_STRUCT_* fill = GUI_FINDWIDGET("operations_status_panel_fill");
  const int64_t stamp = fill ? fill->LAYOUTGENERATION : 0;
  // Nothing is moved while the canvas, the row count and the stamp are the same as at the last
  // layout.
  if (!CLIENTDIALOGLAYOUTCHANGED(LAID, W, H, rows, stamp)) return;
  // Width alone makes a phone, so 559 by 300 counts as one although it is wider than tall. A
  // square canvas above that width is landscape.
  const bool phone = W <= 559, landscape = !phone && W >= H;
  const int64_t m = phone ? 10 : 16, L = 2 * m;
  const int64_t titleTop = phone ? 20 : 32, shipTop = phone ? 42 : 56, detailTop = phone ? 72 : 79;
  const int64_t headingTop = phone ? 96 : 103, firstRow = phone ? 118 : 128, step = phone ? 18 : 22;
  // Landscape uses fixed offsets from the left edge, the stacked forms a share of the width: at
  // 360 wide the columns start at 180 and 277.
  const int64_t condX = landscape ? L + 225 : W * (phone ? 50 : 54) / 100;
  const int64_t curX = landscape ? L + 351 : W * (phone ? 77 : 79) / 100;
  // Landscape pins the scores to the right: at 1024 wide they start at 636 and end 32 pixels
  // before the edge.
  const int64_t scoresLeft = landscape ? W - 2 * m - 356 : L;
  const int64_t scoresWidth = landscape ? 356 : W - 4 * m;
  // Stacked, the scores start one margin below the last system row: 8 rows on a phone give 8 * 18
  // + 118 + 10 = 272.
  const int64_t scoresTop = landscape ? 56 : rows * step + firstRow + m;
  // The score column stays where its heading and the widest scores end
  // before the scroll bar.
  const int64_t rightColumn = phone ? scoresWidth - 96 : std::min<int64_t>(296, scoresWidth - 96);
  const int64_t rowHeight = phone ? 24 : 16;
  // Top of the close button, which is 44 high and ends two margins above the bottom; the list and
  // the footer are measured from it.
  const int64_t F = H - 2 * m - 44;
  CLIENTPLACEFRAME("operations_status_panel", m, m, W - 2 * m, H - 2 * m);
  SETWIDGETBOUNDS("operations_status_title", L, titleTop, 0, 0);
  SETWIDGETBOUNDS("operations_status_ship", L, shipTop, 0, 0);
  SETWIDGETBOUNDS("operations_status_active_score", curX, shipTop, 0, 0);
  // Two lines fit above the detail on a phone only.
  shipBeforeScore(m, phone ? 2 : 1);
  CLIENTPLACEWRAPPEDLABEL("operations_status_detail", L, detailTop, phone ? W - 4 * m : 0, 1);
  SETWIDGETBOUNDS("operations_status_system_heading", L, headingTop, 0, 0);
  SETWIDGETBOUNDS("operations_status_condition_heading", condX, headingTop, 0, 0);
  SETWIDGETBOUNDS("operations_status_current_heading", curX, headingTop, 0, 0);
  // Rows past the count are hidden, so their old places do not matter.
  for (int64_t i = 0; i < rows && i < OPERATIONSSTATUSSYSTEMROWS; ++i) {
    const int64_t y = firstRow + i * step;
    SETWIDGETBOUNDS(CLIENTROWID("operations_status_name_", i), L, y, 0, 0);
    SETWIDGETBOUNDS(CLIENTROWID("operations_status_condition_", i), condX, y, 0, 0);
    SETWIDGETBOUNDS(CLIENTROWID("operations_status_current_", i), curX, y, 0, 0);
  }
  SETWIDGETBOUNDS("operations_status_score_heading", scoresLeft, scoresTop, 0, 0);
  SETWIDGETBOUNDS("operations_status_score_name_heading", scoresLeft + 4, scoresTop + 22, 0, 0);
  SETWIDGETBOUNDS("operations_status_score_value_heading", scoresLeft + rightColumn, scoresTop + 22, 0, 0);
  // The list takes the height left between its headings and one margin above the button: on a
  // phone 640 high with 8 rows that is 576 - 10 - 310 = 256.
  SETWIDGETBOUNDS(SCORES, scoresLeft, scoresTop + 38, scoresWidth, F - m - (scoresTop + 38));
  listShape(rightColumn, rowHeight);
  // On a phone the footer wraps beside the button: at 360 wide it gets 152 pixels from 20 to 172,
  // and the button starts at 182.
  CLIENTPLACEWRAPPEDLABEL("operations_status_footer", L, F + (phone ? 5 : 14), phone ? W - 5 * m - 158 : 0, 2);
  SETWIDGETBOUNDS("operations_status_close", W - 2 * m - 158, F, 158, 44);
}
