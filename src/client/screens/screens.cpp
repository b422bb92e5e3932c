// The screens the program is built with: each screen's part installs its
// exports (its widget creation and removal, its show and hide of widget
// groups, its layout, its input, whether it rests and what closing the
// window loses on it) into the client's hooks here, once, before start-up.
#include "client/campaign/briefing.h"
#include "client/campaign/chart.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/capture.h"
#include "client/operations/damagecontrol.h"
#include "client/operations/orderpath.h"
#include "client/operations/sensorreport.h"
#include "client/operations/transporterteam.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/scenariolibrary.h"
#include "client/screens/campaignchart.h"
#include "client/screens/campaigneditorscreen.h"
#include "client/screens/campaignreport.h"
#include "client/screens/customgame.h"
#include "client/screens/departuredecisions.h"
#include "client/screens/energylayout.h"
#include "client/screens/energyscreen.h"
#include "client/screens/energywidgets.h"
#include "client/screens/editor.h"
#include "client/screens/lobby.h"
#include "client/screens/mainmenu.h"
#include "client/screens/mapinspection.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "gui/core/widget.h"
#include "platform/display.h"

namespace {

// Start-up hides every screen's widget groups before the main menu is
// entered; without this the operations screen's prompts stand over the menus
// until operations is first visited.
void hideScreenGroups() {
  SETMOVEMENTTARGETWIDGETSACTIVE(false);
  SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(false);
  SETOPERATIONSFEEDBACKWIDGETSACTIVE(false);
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  SETOPERATIONSHALTWIDGETSACTIVE(false);
  SETTRANSPORTERTEAMWIDGETSACTIVE(false);
  SETDAMAGECONTROLWIDGETSACTIVE(false);
  SETSENSORREPORTWIDGETSACTIVE(false);
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  SETSCENARIOEXITWIDGETSACTIVE(false);
  SETCAMPAIGNWIDGETSACTIVE(false);
  CLIENTSETCAMPAIGNCHARTWIDGETS(false, false, false);
  // The side panel's hide leaves the phone's action toggle and pop-up to
  // the frame; before the first frame they are hidden with the rest.
  for (const char* id : {"campaign_actions_toggle", "campaign_phone_actions_fill", "campaign_phone_actions_border"})
    SETWIDGETACTIVE(id, 0);
  SETCAMPAIGNREPORTWIDGETSACTIVE(false, false);
  SETENERGYCONFIRMATIONWIDGETSACTIVE(false);
  SETMATCHRESULTWIDGETSACTIVE(false);
  SETENERGYALLOCATIONWIDGETSACTIVE(false);
}

}  // namespace

void CLIENTFITFRAMELAYOUT(CLIENTSCREEN screen, OPERATIONSDIALOGKIND dialog, int64_t selfdestructprompt) {
  CLIENTFRAMEVALUES& v = CLIENT.FRAME;
  const CLIENTLAYOUTFITOUTPUTS outputs{&v.ENERGYCOMPACTLAYOUT,  &v.CUSTOMGAMECOMPACTLAYOUT,  &v.OPERATIONSPHONEWIDTH,
                                       &v.OPERATIONSLANDSCAPEWIDTH, &v.ENERGYPHONELAYOUT, &v.CUSTOMGAMELAYOUTMODE,
                                       &v.LOBBYLAYOUTMODE,      &v.EDITORCOMPACTLAYOUT,     &v.CAMPAIGNEDITORLAYOUTMODE};
  // The designs only the screens can work out, for the screen that needs them.
  CLIENTLAYOUTFITDESIGNS designs;
  int64_t W = 0, H = 0, depth = 0;
  BACKEND_GETDRAWSCREENINFO(&W, &H, &depth);
  if (screen == SCREENENERGYALLOCATION) CLIENTENERGYLAYOUTDESIGN(W, H, designs);
  else if (screen == SCREENOPERATIONS) OPERATIONSLAYOUTDESIGN(dialog, W, H, designs);
  CLIENTFITAUTHOREDLAYOUT(screen, selfdestructprompt != 0, CUSTOMGAMEENTRYCOUNT(), designs, outputs);
}

// Each part fills the slots of its own screens and dialogs, and no slot is
// filled by two parts.
void (*const CLIENTSCREENPARTS[CLIENTSCREENPARTCOUNT])() = {
    [] { CLIENTHOOK.HIDESCREENGROUPS = hideScreenGroups; },
    // The main menu and the options screen.
    MAINMENUINSTALL,
    // The campaign editor, made with the main menu and entered from it.
    CLIENTINSTALLCAMPAIGNEDITOR,
    // The lobby and the disconnect dialog, with the main menu's way in; the
    // dialog answers over whichever screen it stands on.
    CLIENTINSTALLLOBBYSCREEN,
    [] { CLIENTHOOK.DEPARTUREDIALOG = CLIENTDEPARTUREDIALOGSTEP; },
    CUSTOMGAMEINSTALL,
    // The briefing and the debrief, with the main menu's and the custom
    // game's ways into them and the frame's campaign watch.
    CLIENTINSTALLCAMPAIGNREPORTSCREENS,
    CLIENTINSTALLENERGYSCREEN,
    CLIENTINSTALLCAMPAIGNCHART,
    // The full map the custom game screen opens, with its preview's drawing.
    MAPINSPECTIONINSTALL,
    // The editor screen, entered from the custom game screen.
    EDITORINSTALL,
    // The operations screen.
    OPERATIONSINSTALL,
};

void CLIENTINSTALLSCREENS() {
  for (void (*part)() : CLIENTSCREENPARTS) part();
}
