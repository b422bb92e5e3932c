// The main menu (SCREENMAINMENU) and the options screen (SCREENOPTIONS): their
// widgets, entering them, the content library's variant of the menu, the
// campaign list and the selected campaign's story, the per-frame blocks the
// frame loop runs for them, and their layouts for every canvas.
//
// The menu calls the screens it leads to and hides (the campaign screens, the
// lobby, the custom game, the campaign editor) and the campaign's rules on
// a loaded campaign directly, and prepares a new campaign's first mission
// directly (client/campaign/missionprep.h); the campaign store, the
// checkpoint file and the clock through the client's seam
// (client/clientseam.h).
//
// "main_campaign_editor" and "main_multiplayer" are shown only while their
// screens are built (MAINMENUOFFERSCAMPAIGNEDITOR, MAINMENUOFFERSMULTIPLAYER),
// so that no button leads to a screen without widgets. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "client/clientshared.h"
#include "campaign/catalogrecords.h"

constexpr bool MAINMENUOFFERSCAMPAIGNEDITOR = true;
constexpr bool MAINMENUOFFERSMULTIPLAYER = true;

// The menu's state (its fields of SCREENSTATE) and layout caches back to
// their start values.
void MAINMENURESET();

// Installs the main menu's and the options screen's creation, removal,
// layout and input into the client's hooks.
void MAINMENUINSTALL();

// Widget creation (start-up groups CLIENTCREATEMAINMENU and
// CLIENTCREATEOPTIONS) and removal.
void MAINMENUCREATEWIDGETS();
void OPTIONSCREATEWIDGETS();

// The 37 main menu widgets and the 14 options widgets, in creation order.
constexpr int64_t MAINMENUWIDGETCOUNT = 37;
constexpr int64_t OPTIONSWIDGETCOUNT = 14;
extern const char* const MAINMENUWIDGETIDS[MAINMENUWIDGETCOUNT];
extern const char* const OPTIONSWIDGETIDS[OPTIONSWIDGETCOUNT];

void ENTERMAINMENU(CLIENTSCREEN& currentscreen);
// ENTERMAINMENU from the client's current screen: the screen's export, and
// what a screen that leaves for the menu calls.
void MAINMENUENTER();
// Leaves a standalone mission for Custom Game, where it was started: the
// mission ends and its record closes as on entering the main menu.
void LEAVESTANDALONEMISSION(CLIENTSCREEN& currentscreen);
void SETMAINMENUWIDGETSACTIVE(bool flag);
void APPLYMAINMENUCONTENTLIBRARY();
void CLIENTREFRESHCAMPAIGNLIST(int64_t selected);
void UPDATEMAINCAMPAIGNSELECTION(int64_t& faction, std::string& savepath, bool force);
void CLIENTUPDATECAMPAIGNBACKSTORY(const CAMPAIGNFACTIONPROFILE& profile);

// The per-frame blocks of the main menu.
void MAINMENULAYOUTBLOCK();
void MAINMENUINPUT();

// Layout (every frame; it places only when its inputs changed).
void CLIENTLAYOUTMAINMENU(int64_t selectedfaction);
void CLIENTLAYOUTCOMPACTORIGINALMENU(int64_t width, int64_t height);
void MAINMENULAYOUTRESET();

// The options screen.
void ENTEROPTIONSMENU(CLIENTSCREEN& currentscreen);
void SETOPTIONSWIDGETSACTIVE(bool flag);
void CLIENTSELECTOPTIONSLIBRARY(int64_t kind);
void CLIENTPLACEOPTIONSLIBRARY(std::string_view id, int64_t x, int64_t y, int64_t width, int64_t height);
void CLIENTLAYOUTOPTIONS();
void OPTIONSLAYOUTRESET();
void OPTIONSINPUT();

// The shared sound switch of both screens: off plays SOUNDCUECANCEL while
// sound is still on, on plays SOUNDCUEACKNOWLEDGE once it is on; the setting
// is not stored.
void MAINMENUTOGGLESOUND(std::string_view buttonid);

// Messages of the main menu.
constexpr std::string_view MAINMENUCALLSIGNREFUSED = "Use 1 to 24 printable characters for the callsign.";
