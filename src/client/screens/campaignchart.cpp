// The mission chart screen (SCREENCAMPAIGNCHART) in the frame: its widgets
// created with the energy screen's, shown and captioned every frame, the chart
// world built, laid out and drawn on its screen, and its buttons: back to
// where it was opened from, and from the briefing the launch.
#include "client/screens/campaignchart.h"

#include "client/campaign/chart.h"
#include "client/campaign/sidepanel.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/operationsstate.h"
#include "client/operations/scenariomap.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/widgetaccess.h"
#include "client/presentation/textfit.h"
#include "client/screens/campaignreport.h"
#include "client/screens/energywidgets.h"
#include "client/screens/leavematch.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "maps/mapinspection.h"
#include "platform/input.h"
#include "platform/scancodes.h"

namespace {

// Runs as the screen's LAYOUT hook. The order matters: the chart is built before the orders are
// added to it, the layout supplies the map rectangle, and the drawing comes last because it uses
// both.
void chartPresent() {
  SETOPERATIONSACTIONWIDGETSACTIVE(false);
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  SETCAMPAIGNWIDGETSACTIVE(false);
  const GAMESTATE& match = OPERATIONSSTATE.CLIENTGAMESTATE;
  int64_t ship = GAMEGETENERGYALLOCATIONSHIPINDEX(match);
  // Opened from operations, the chart follows the active participant there; otherwise it keeps the
  // ship whose energy is being allocated.
  if (SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN == SCREENOPERATIONS)
    ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
  // The range test comes before the array access, since either source may give an index that names
  // no ship; the focus is then -1.
  const int64_t focus = ship >= 0 && ship < GAMEMAXSHIPS ? match.SHIPS[ship].WORLDOBJECT : -1;
  static SCENARIOWORLDSTATE chart;  // rebuilt from nothing every frame; kept off the stack for its size
  CLIENTBUILDCAMPAIGNCHART(match, chart);
  CLIENTSETCAMPAIGNCHARTORDERS(match, chart, PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN, ship);
  // The mission is asked about its scene only when a scene order is set; the answer goes to the
  // layout.
  const bool revealed = PRESENTATION.MISSIONRUNTIME.SCENEORDER != 0 &&
                        CAMPAIGNMISSIONSCENEREVEALED(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN);
  CLIENTRECT map;
  CLIENTLAYOUTCAMPAIGNCHART(map, SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN == SCREENCAMPAIGNBRIEFING, revealed);
  std::string status = CLIENT.CAMPAIGNCHARTSTATUS;
  // A status already set takes precedence. The hint fills an empty line only when the chart was
  // opened from the briefing, the one case in which chartInput answers the launch button.
  if (status.empty() && SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN == SCREENCAMPAIGNBRIEFING)
    status = "Launch sets mission power for each ship.";
  CLIENTFITLABELCAUSE("campaign_chart_status", status);
  const int64_t hazard = CAMPAIGNMISSIONACTIVEHAZARDSITE(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN);
  int64_t amount = 0;
  const int64_t work = CAMPAIGNMISSIONWORKSITE(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN, amount, 0);
  const int64_t second = CAMPAIGNMISSIONWORKSITE(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN, amount, -1);
  // Touch input gets the same camera the drawing below uses, so that both work on one view of the
  // chart.
  CLIENT.FRAME.MAPTOUCHCAMERA = &OPERATIONSSTATE.CHARTCAMERA;
  CLIENTMAPRECTANGLE view;
  CLIENTDRAWSCENARIOMAPINSPECTION(chart, false, CLIENT.SHELLTHEMEPROFILE, &map, focus, hazard, work, amount,
                                  &OPERATIONSSTATE.CHARTCAMERA, &view, second);
  // Read only after the drawing call, which receives view by address. The touch area is therefore
  // taken from view and not from the layout's map rectangle.
  CLIENT.FRAME.MAPTOUCHAREA = CLIENTRECT{view.LEFT, view.TOP, view.WIDTH, view.HEIGHT};
}

void chartInput() {
  // Going back is tested first and returns, so a frame with both a back and a launch press starts
  // nothing.
  if (GUI_BUTTONPRESSED("campaign_chart_back") || INPUT_KEYPRESSED(SCANCODE_ESCAPE)) {
    if (SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN == SCREENCAMPAIGNBRIEFING) {
      ENTERCAMPAIGNREPORTSCREEN(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
    } else if (SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN == SCREENOPERATIONS) {
      CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
    } else {
      // Any return screen other than the briefing or operations ends up here. The energy widgets
      // are switched on along with the screen change, a step the operations branch does not take.
      CLIENT.CURRENTSCREEN = SCREENENERGYALLOCATION;
      SETENERGYALLOCATIONWIDGETSACTIVE(true);
    }
    return;
  }
  if (SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN != SCREENCAMPAIGNBRIEFING) return;
  // Launch is kept in a variable because it is needed again after the briefing handler has run. If
  // both buttons report a press in one frame, it counts as a launch.
  const bool launch = GUI_BUTTONPRESSED("campaign_chart_launch");
  if (!launch && !GUI_BUTTONPRESSED("campaign_chart_power")) return;
  // The handler is given CURRENTSCREEN, which is compared again afterwards: the flag becomes -1
  // only for a launch that ends on the energy screen. The power button, or a launch that ends
  // elsewhere, stores 0 and so clears what an earlier press left.
  HANDLECAMPAIGNBRIEFINGINPUT(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.PLAYERCAMPAIGN, PRESENTATION.MISSIONRUNTIME,
                              OPERATIONSSTATE.CAMPAIGNSAVEPATH, CLIENT.CURRENTSCREEN, PRESENTATION.CAMPAIGNACTIVE,
                              OPERATIONSSTATE.MAINMENUSTATUSTEXT, true);
  // Launch lets the energy screen power and begin every ship by itself.
  CLIENT.ENERGYFROMBRIEFING = launch && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION ? -1 : 0;
}

}  // namespace

void CLIENTINSTALLCAMPAIGNCHART() {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATECAMPAIGNCHART] = CLIENTCREATECAMPAIGNCHARTWIDGETS;
  // The return screen is read at each call and not at installation, so the widgets shown match the
  // place the chart was last opened from.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNCHART)].SHOWWIDGETS = [](bool current) {
    CLIENTSETCAMPAIGNCHARTWIDGETS(current, SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN == SCREENCAMPAIGNBRIEFING,
                                  SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN == SCREENOPERATIONS);
  };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNCHART)].LAYOUT = chartPresent;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNCHART)].INPUT = chartInput;
  // Evaluated at each call, so the answer changes as soon as a multiplayer match starts or ends.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNCHART)].RESTS = [] { return !PRESENTATION.MULTIPLAYERMATCHACTIVE; };
  // The quit question calls this entry without testing it, so it must be set. While a plain
  // campaign mission is on this screen, the quit tries a save instead and does not ask here.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNCHART)].QUITLOSS = CLIENTSESSIONQUITLOSS;
}
