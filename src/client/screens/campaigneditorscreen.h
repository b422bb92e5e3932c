// The campaign editor screen in the client's frame (see
// client/campaign/campaigneditor.h for the editor itself): made with the
// main menu, entered from its "Campaign Editor" button, laid out and polled
// every frame of the campaign editor, and on "Back" the way to the main menu
// with the last exported map ready in the lobby's map field. Main thread only.
#pragma once
#include "client/clienthooks.h"

// The editor's widgets, made inside the main menu's creation group (between
// its campaign buttons and the rest of the menu) and owned by the editor's
// screen.
void CAMPAIGNEDITORSCREENCREATEWIDGETS();

// Installs the screen's layout and input and what closing the window loses.
void CLIENTINSTALLCAMPAIGNEDITOR();
// What closing the window loses on the screen: the assignment's unsaved
// changes, when there are any.
[[nodiscard]] CLIENTQUITLOSS CAMPAIGNEDITORQUITLOSS();
