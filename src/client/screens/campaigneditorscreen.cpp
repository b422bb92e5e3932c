// The campaign editor screen: its frame blocks and the way back to the main
// menu (see campaigneditorscreen.h).
#include "client/screens/campaigneditorscreen.h"

#include "client/campaign/campaigneditor.h"
#include "client/campaign/campaignscreenstate.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/mainmenu.h"
#include "client/widgetowners.h"
#include "maps/mapcatalog.h"

namespace {

void editorLayout() { CAMPAIGNEDITORLAYOUT(CLIENT.FRAME.CAMPAIGNEDITORLAYOUTMODE != 0); }

// Leaving the editor: the custom game lists the authored maps afresh (an
// exported one among them) with nothing selected, the lobby's map field
// names the last export, and the main menu shows the campaigns as the
// player edition now tells them.
void editorInput() {
  if (!CAMPAIGNEDITORUPDATE()) return;
  VARDANEMAPCATALOGINITIALIZE(CLIENT.MAPCATALOG);
  CLIENT.SELECTEDSCENARIOINDEX = -1;
  if (!CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP.empty())
    SETTEXTBOXTEXT("multiplayer_map", CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP);
  ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  CLIENTREFRESHCAMPAIGNLIST(CLIENT.SELECTEDCAMPAIGN);
  UPDATEMAINCAMPAIGNSELECTION(CLIENT.SELECTEDCAMPAIGN, OPERATIONSSTATE.CAMPAIGNSAVEPATH, true);
}

}  // namespace

// The menu's widgets made before the editor's are marked first, so that
// each group's removal finds its own.
void CAMPAIGNEDITORSCREENCREATEWIDGETS() {
  CLIENTMARKNEWWIDGETS(CLIENTCREATEMAINMENU);
  CAMPAIGNEDITORCREATE();
  CLIENTMARKNEWWIDGETS(CLIENTMAKEROFSCREEN(SCREENCAMPAIGNEDITOR));
}

void CLIENTINSTALLCAMPAIGNEDITOR() {
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNEDITOR)].LAYOUT = editorLayout;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNEDITOR)].INPUT = editorInput;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNEDITOR)].RESTS = [] { return true; };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNEDITOR)].QUITLOSS = CAMPAIGNEDITORQUITLOSS;
}

CLIENTQUITLOSS CAMPAIGNEDITORQUITLOSS() {
  if (!CAMPAIGNEDITORDIRTY()) return {};
  return {"Your changes to this assignment have not been saved.", -1};
}
