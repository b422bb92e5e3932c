/*
 * Arranges the buttons that lie on the operations map, either beside the normal controls or as a
 * bar in the map-only view. CLIENTLAYOUTMAPBAR works on widgets whose visibility was settled
 * before the call: it hides what the map-only view drops, then counts what is still visible and
 * shares the bottom edge among those. Hiding must therefore come before counting. The map
 * rectangle comes from OPERATIONSSTATE, and CLIENTONBRIDGEPLOT tests points against that same
 * rectangle.
 */
#include "client/operations/mapbar.h"

#include <string>
#include <string_view>

#include "client/operations/commandbar.h"
#include "client/operations/mapcamera.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"

namespace {

const char* const BARORDER[] = {"ops_map_view", "move_control", "photon_commit", "weapon_touch_remove",
                                "relinquish",   "ops_campaign_chart", "return_simcon"};
// What the map-only view takes away besides the commands.
const char* const PANELIDS[] = {"ops_control_panel_fill", "ops_control_panel_border", "ops_movement",
                                "ops_active_name",        "ops_turn_speed",           "ops_tag",
                                "ops_grid",               "ops_status",               "ops_halt",
                                "ops_save",               "campaign_actions_toggle",  "campaign_phone_actions_fill",
                                "campaign_phone_actions_border", "skip_remaining"};

// Decides only what may stay. A kept command that was already hidden is not switched on, so the
// bar shows fewer buttons when fewer commands apply.
bool keptCommand(std::string_view id, bool weapontouch) {
  if (id == "photon_commit" || id == "weapon_touch_remove") return weapontouch;
  return id == "move_control" || id == "relinquish" || id == "ops_campaign_chart" || id == "return_simcon";
}

}  // namespace

int64_t CLIENTONBRIDGEPLOT(int64_t x, int64_t y) {
  // Left and top edges belong to the map, right and bottom edges do not.
  return (0 <= x && x < OPERATIONSSTATE.OPERATIONSMAPWIDTH && OPERATIONSSTATE.OPERATIONSMAPTOP <= y &&
          y < OPERATIONSSTATE.OPERATIONSMAPTOP + OPERATIONSSTATE.OPERATIONSMAPHEIGHT)
             ? -1
             : 0;
}

void CLIENTLAYOUTMAPBAR(bool maponly, int64_t width, int64_t height, bool weapontouch) {
  SETWIDGETACTIVE("ops_map_view", -1);
  SETBUTTONCAPTION("ops_map_view", maponly ? "Controls" : "Map view");
  CLIENTLAYOUTFITBUTTON(CLIENTMAPRECTANGLE{0, OPERATIONSSTATE.OPERATIONSMAPTOP, OPERATIONSSTATE.OPERATIONSMAPWIDTH,
                                           OPERATIONSSTATE.OPERATIONSMAPHEIGHT},
                        OPERATIONSSTATE.BRIDGECAMERA);
  if (!maponly) {
    SETWIDGETBOUNDS("ops_map_view", width - 94, 2, 90, 46);
    // Puts back the wording that the map-only branch shortens to "Pass".
    SETBUTTONCAPTION("relinquish", "Relinquish");
    return;
  }
  for (const char* id : PANELIDS) SETWIDGETACTIVE(id, 0);
  for (int64_t slot = 0; slot < 16; ++slot) {
    const std::string id = CLIENTOPERATIONSCOMMANDNAME(slot);
    if (!id.empty() && !keptCommand(id, weapontouch)) SETWIDGETACTIVE(id, 0);
  }
  // The round removal sits in no command slot; it goes with "photon_commit".
  if (!weapontouch) SETWIDGETACTIVE("weapon_touch_remove", 0);
  SETBUTTONCAPTION("relinquish", "Pass");
  SETBUTTONCAPTION("ops_campaign_chart", "Chart");
  int64_t n = 0;
  for (const char* id : BARORDER) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    if (w != nullptr && w->VISIBLE) ++n;
  }
  if (n <= 0) return;
  int64_t i = 0;
  for (const char* id : BARORDER) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    if (w == nullptr || !w->VISIBLE) continue;
    // Both edges are computed from the slot number, so rounding never adds up along the bar. With
    // width 1280 and n = 3, the second button runs from 426 + 3 = 429 to 853 - 3 = 850.
    const int64_t left = i * width / n + 3, right = (i + 1) * width / n - 3;
    SETWIDGETBOUNDS(id, left, height - 50, right - left, 46);
    ++i;
  }
}
