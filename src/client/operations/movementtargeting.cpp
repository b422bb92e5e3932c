/*
 * Movement targeting turns the active ship's two movement ranges into an armed mode, a prompt and
 * rings on the map. Arming reads the ranges from the match and records the mode and the ship in
 * the shared operations state, from which the rings also take the map's origin and scales. The
 * prompt and ring functions don't look the ranges up themselves, so a caller must hand both the
 * same pair for the text to match the drawing.
 */
#include "client/operations/movementtargeting.h"

#include <cmath>
#include <numbers>

#include "client/operations/availability.h"
#include "client/operations/commandbar.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/shiptheme.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "gui/widgets/themeframe.h"
#include "platform/draw.h"
#include "rules/rules.h"
#include "ships/interfacetheme.h"

namespace {

const char* const PROMPTIDS[] = {"movement_target_panel_fill", "movement_target_panel_border",
                                 "movement_target_prompt", "movement_target_detail"};

// Halves to even, as the map projects every other point.
int64_t screenX(double wx) {
  // The scaled offset is rounded before the origin is added: an offset of 2.5 becomes 2, and 3.5
  // becomes 4.
  return OPERATIONSSTATE.OPERATIONSORIGINX +
         static_cast<int64_t>(std::nearbyint(wx * OPERATIONSSTATE.OPERATIONSMAPXSCALE));
}
int64_t screenY(double wy) {
  return OPERATIONSSTATE.OPERATIONSORIGINY +
         static_cast<int64_t>(std::nearbyint(wy * OPERATIONSSTATE.OPERATIONSMAPYSCALE));
}

}  // namespace

void CLIENTCLEARMOVEMENTTARGETING() {
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = -1;
}

void CLIENTGETMOVEMENTRANGES(const GAMESTATE& match, int64_t& impulserange, int64_t& actionrange) {
  // Both outputs start at zero, so any check that fails below leaves its range reading as no such
  // move.
  impulserange = 0;
  actionrange = 0;
  if (GAMECANACTIVESHIPIMPULSEMOVE(match)) {
    // A local takes the result, so whatever a failed query leaves there never reaches the caller.
    int64_t reach = 0;
    if (GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(match, reach)) impulserange = reach;
  }
  if (GAMECANACTIVESHIPMOVE(match)) {
    const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
    // The index is checked against both the match's ship count and the array limit before it is
    // used; an index of -1 leaves the range at 0.
    if (ship >= 0 && ship < match.SHIPCOUNT && ship < GAMEMAXSHIPS)
      actionrange = MOVEMENTMAXIMUMACTIONDISTANCE(match.SHIPS[ship].MOVEMENT);
  }
}

bool CLIENTBEGINMOVEMENTTARGETING(const GAMESTATE& match, std::string& status) {
  // Clearing comes first, so a refusal also ends any targeting that was already armed.
  CLIENTCLEARMOVEMENTTARGETING();
  int64_t impulse = 0, action = 0;
  CLIENTGETMOVEMENTRANGES(match, impulse, action);
  if (impulse == 0 && action == 0) {
    status = "No movement is available this subturn.";
    return false;
  }
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
  status = "Select a destination within movement range.";
  return true;
}

std::string CLIENTMOVEMENTTARGETDETAIL(int64_t impulserange, int64_t actionrange, bool earlier) {
  std::string text;
  if (impulserange > 0) text = std::string(earlier ? "Impulse" : "Maneuver") + " (amber) " + std::to_string(impulserange);
  // The same strict test decides whether the outer ring is drawn: ranges 40 and 40 name only the
  // amber part, while 0 and 40 name only the cyan one, without leading spaces.
  if (impulserange < actionrange) {
    if (!text.empty()) text += "   ";
    text += std::string(earlier ? "Warp" : "Transit") + " (cyan) " + std::to_string(actionrange);
  }
  return text;
}

void UPDATEMOVEMENTTARGETWIDGETS(int64_t impulserange, int64_t actionrange, bool earlier,
                                 const INTERFACETHEMEPROFILE& profile, bool phone) {
  INTERFACETHEMEPROFILE copy = profile;
  if (earlier) {
    INTERFACETHEMEBUILDCOMPATIBILITYPROFILE(copy);
    copy.THEME.PANEL = 0xFFAA0000;
    copy.THEME.BORDER = 0xFFFFFFFF;
    THEMEFRAME_SETCLASSICCOLOR(GUI_FINDWIDGET("movement_target_panel_fill"), 0xFFAA0000);
    THEMEFRAME_SETCLASSICCOLOR(GUI_FINDWIDGET("movement_target_panel_border"), 0xFFFFFFFF);
    SETLABELCOLOR("movement_target_prompt", 0xFFFFFFFF);
    SETLABELCOLOR("movement_target_detail", 0xFFFFFFFF);
  } else {
    SETLABELCOLOR("movement_target_prompt", CLIENTTHEMEACCENT(profile));
    SETLABELCOLOR("movement_target_detail", profile.SECONDARYTEXT);
  }
  const std::string detail = CLIENTMOVEMENTTARGETDETAIL(impulserange, actionrange, earlier);
  for (const char* id : PROMPTIDS) CLIENTSETWIDGETTHEME(id, copy);
  SETLABELCAPTION("movement_target_prompt", "Select destination");
  if (phone) {
    // On a phone this blanks the caption set just above, leaving only the ranges.
    SETLABELCAPTION("movement_target_prompt", "");
    SETLABELCAPTION("movement_target_detail", detail);
  } else {
    SETLABELCAPTION("movement_target_detail", detail + "   Cancel Move exits targeting");
  }
  for (const char* id : PROMPTIDS) SETWIDGETACTIVE(id, -1);
}

void CLIENTDRAWMOVEMENTRING(double cx, double cy, double radius, uint32_t colour) {
  // The pen starts at angle zero and step 64 comes back to it, which closes the ring; step 16 is a
  // quarter turn, at cy + radius.
  int64_t px = screenX(cx + radius), py = screenY(cy);
  for (int i = 1; i <= 64; ++i) {
    const double a = 2.0 * std::numbers::pi * static_cast<double>(i) / 64.0;
    const int64_t x = screenX(cx + radius * std::cos(a)), y = screenY(cy + radius * std::sin(a));
    BACKEND_LINE(px, py, x, y, colour);
    px = x;
    py = y;
  }
}

void CLIENTDRAWMOVEMENTRINGS(double cx, double cy, int64_t impulserange, int64_t actionrange) {
  // The wider ring goes first, so the impulse ring is painted over it wherever their pixels meet.
  if (actionrange > impulserange)
    CLIENTDRAWMOVEMENTRING(cx, cy, static_cast<double>(actionrange), CLIENTACTIONRINGCOLOUR);
  if (impulserange > 0) CLIENTDRAWMOVEMENTRING(cx, cy, static_cast<double>(impulserange), CLIENTIMPULSERINGCOLOUR);
}
