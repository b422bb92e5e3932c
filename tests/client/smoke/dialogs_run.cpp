// The operations screen's four tactical dialogs under a virtual X server
// (xvfb-run), through the real window, in three window shapes (1280 x 720,
// 390 x 844 and 844 x 390), on a match of two fixture cruisers handed to the
// client the way a loaded session is: F4 opens the status and a key closes
// it, the sensor report closes by Escape, a repair point is assigned and
// committed, a boarding team is made ready; after each close a click on the
// command bar is taken. Screenshots (binary PPM) of each dialog are saved
// under out/screenshots for review.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <string>

#include "client/clienthooks.h"
#include "client/operations/availability.h"
#include "client/operations/damagecontrol.h"
#include "client/operations/maptargeting.h"
#include "client/operations/operationsstate.h"
#include "client/operations/sensorreport.h"
#include "client/operations/statusdialog.h"
#include "client/operations/transporterteam.h"
#include "client/smoke/windowrun.h"
#include "gui/core/button.h"
#include "gui/widgets/label.h"
#include "rules/rules.h"
#include "support/match_builder.h"

namespace {

using namespace windowrun;

std::string captionOf(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && BUTTON_ISBUTTON(w) ? std::string(BUTTON_GETTEXT(w)) : std::string();
}

// The command bar takes a click after a dialog closed: "ops_tag" advances
// its caption (where the shape shows it).
void commandBarTakesAClick(const std::string& after) {
  if (!shown("ops_tag")) return;
  const std::string before = captionOf("ops_tag");
  click("ops_tag");
  check(captionOf("ops_tag") != before, "After the " + after + " closed, a click did not reach the command bar.");
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  if (!open(width, height)) return false;
  auto m = FIXTURECRUISERPAIRUNDERREPAIR();
  if (!check(m != nullptr, "The fixture match could not be set up.")) return false;
  OPERATIONSSTATE.CLIENTGAMESTATE = *m;
  enter();
  frames(3);
  if (!check(CLIENT.CURRENTSCREEN == SCREENOPERATIONS, "The fixture match did not open on the operations screen."))
    return false;

  // The status: F4 opens it, the key held does not close it, the next one does.
  key(XK_F4);
  check(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE != 0 && shown("operations_status_close"),
        "F4 did not open the status.");
  screenshot("dialogs_" + shape + "_status");
  key(XK_x);
  check(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE == 0 && !shown("operations_status_close"),
        "A key did not close the status.");
  commandBarTakesAClick("status");

  // The sensor report of the other cruiser, closed by Escape.
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  check(SENSORREPORTOPEN(g, 1), "The sensor report did not open.");
  frames(3);
  check(shown("sensor_report_close"), "The sensor report is not shown.");
  screenshot("dialogs_" + shape + "_sensor_report");
  key(XK_Escape);
  check(OPERATIONSSTATE.SENSORREPORTMODALACTIVE == 0 && !shown("sensor_report_close"),
        "Escape did not close the sensor report.");
  commandBarTakesAClick("sensor report");

  // The repair plan: one point on the sensors, committed.
  check(DAMAGECONTROLOPEN(g, 0), "Damage control did not open.");
  frames(3);
  int64_t row = -1;
  for (int64_t r = 0; r < 16; ++r)
    if (OPERATIONSSTATE.DAMAGECONTROLROWKINDS[r] == SENSORS) row = r;
  const std::string plus = "damage_control_plus_" + std::to_string(row);
  check(row >= 0 && click(plus.c_str()), "The sensors' plus could not be clicked.");
  frames(2);
  screenshot("dialogs_" + shape + "_damage_control");
  check(click("damage_control_commit"), "The commit could not be clicked.");
  check(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE == 0 &&
            OPERATIONSSTATE.OPERATIONSSTATUSTEXT == "Damage Control committed 1 repair points.",
        "The repair plan was not committed: " + OPERATIONSSTATE.OPERATIONSSTATUSTEXT);
  check(OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[0].CONDITION[SENSORS].DAMAGE == 39, "The committed point did not mend.");
  commandBarTakesAClick("repair plan");

  // The transporter team: a boarding team made ready.
  check(TRANSPORTERTEAMOPEN(OPERATIONSSTATE.CLIENTGAMESTATE), "The transporter team dialog did not open.");
  frames(3);
  screenshot("dialogs_" + shape + "_transporter_team");
  check(click("transporter_team_sabotage") && OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE == OPERATIONSTEAMSABOTAGE &&
            OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE == 0,
        "The boarding team was not made ready.");
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
  frames(2);
  commandBarTakesAClick("transporter team");

  CLIENTSHUTDOWN();
  return failure.empty();
}

}  // namespace

int main() { return windowrun::runShapes(run, "the dialogs run held in all three window shapes"); }
