// Every screen at every window size, in the real window under a virtual X
// server large enough for the largest: with the game's own content in a
// folder of its own, each screen is reached through its buttons at 1280 x
// 720 (the main menu, options, the lobby, the campaign editor, the custom
// game, the map inspection, the map editor, a custom match's energy and
// operations screens, a campaign's briefing, chart, energy screen, tactical
// screen and the debrief of its first mission), and then the window takes
// each of seven sizes in turn: 1280 x 720, a phone upright (390 x 844) and
// on its side (844 x 390), 640 x 360, 1000 x 1000, 2560 x 1440 and the
// screen's own design size. At each size every caption fits its box, every
// control stands inside the window and the design block and over no other
// (screenlook::controlFaults), and the window shows the page the client
// presented, saved under out/screenshots/sizes_<screen>_<size>.ppm.
// Exit code 0 when all of that holds, 1 with a message otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "campaign/campaignstate.h"
#include "campaign/contentlibrary.h"
#include "campaign/missionruntime.h"
#include "client/client.h"
#include "client/clientstate.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/presentationstate.h"
#include "client/smoke/windowrun.h"
#include "gui/widgets/confirmdialog.h"

namespace {

using namespace windowrun;

bool fitsAt(const std::string& name, int64_t width, int64_t height) {
  if (!sizeWindow(width, height)) return false;
  frames(4);
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  const std::string captions = screenlook::captionFaults();
  const std::string controls = screenlook::controlFaults();
  if (!captions.empty()) std::fprintf(stderr, "%s\n", captions.c_str());
  if (!controls.empty()) std::fprintf(stderr, "%s\n", controls.c_str());
  check(captions.empty(), captions);
  check(controls.empty(), controls);
  screenshot("sizes_" + name + "_" + shape, true);
  return true;
}

// The screen at the seven sizes, then back at 1280 x 720 on the same screen.
bool everySize(const std::string& name, int64_t screen) {
  if (!check(CLIENT.CURRENTSCREEN == screen, "The " + name + " screen was not reached (screen " +
                                                 std::to_string(CLIENT.CURRENTSCREEN) + ")."))
    return false;
  frames(4);
  int64_t dw = 0, dh = 0;
  CLIENTLASTDESIGNSIZE(dw, dh);
  const int64_t sizes[7][2] = {{1280, 720}, {390, 844}, {844, 390}, {640, 360},
                               {1000, 1000}, {2560, 1440}, {dw, dh}};
  for (const auto& s : sizes) {
    if (!fitsAt(name, s[0], s[1])) return false;
    if (!check(CLIENT.CURRENTSCREEN == screen, "At " + std::to_string(s[0]) + "x" + std::to_string(s[1]) + " the " +
                                                   name + " screen was left."))
      return false;
  }
  if (!sizeWindow(1280, 720)) return false;
  frames(4);
  return true;
}

bool installContent() { return windowrun::installContent(VARDANE_OPENDATA, CONTENTLIBRARYCAMPAIGNCATALOGPATH()); }

bool run() {
  if (!enterRunFolder("sizes_run", "all") || !installContent()) return false;
  if (!open(1280, 720) || !on(SCREENMAINMENU, "Start-up did not enter the main menu.")) return false;
  if (!everySize("main_menu", SCREENMAINMENU)) return false;

  reach("main_options", SCREENOPTIONS);
  if (!everySize("options", SCREENOPTIONS)) return false;
  key(XK_Escape);
  if (CLIENT.CURRENTSCREEN != SCREENMAINMENU) reach("exit", SCREENMAINMENU);

  reach("main_multiplayer", SCREENMULTIPLAYERLOBBY);
  if (!everySize("lobby", SCREENMULTIPLAYERLOBBY)) return false;
  if (!reach("multiplayer_back_button", SCREENMAINMENU)) return check(false, "The lobby did not close.");

  reach("main_campaign_editor", SCREENCAMPAIGNEDITOR);
  if (!everySize("campaign_editor", SCREENCAMPAIGNEDITOR)) return false;
  if (!reach("campaign_edit_button_6", SCREENMAINMENU)) return check(false, "The campaign editor did not close.");

  reach("main_custom_game", SCREENCUSTOMGAME);
  click("scenario_0");
  if (!everySize("custom_game", SCREENCUSTOMGAME)) return false;
  reach("inspect_selected_map", SCREENMAPINSPECTION);
  if (!everySize("map_inspection", SCREENMAPINSPECTION)) return false;
  key(XK_Escape);
  frames(3);
  reach("open_editor", SCREENEDITOR);
  if (!everySize("map_editor", SCREENEDITOR)) return false;
  if (!reach("editor_return", SCREENCUSTOMGAME) && !reach("editor_leave_choice_1", SCREENCUSTOMGAME))
    return check(false, "The map editor did not close.");
  reach("start_training", SCREENENERGYALLOCATION);
  if (!everySize("custom_energy", SCREENENERGYALLOCATION)) return false;
  reach("energy_begin_ops", SCREENOPERATIONS);
  if (!everySize("custom_operations", SCREENOPERATIONS)) return false;
  key(XK_q);
  frames(3);
  // The allocation changed the match, so Q asks before it leaves it.
  if (const WIDGET_STRUCT_* question = GUI_FINDWIDGET("ops_leave_question")) {
    const WIDGET_STRUCT_* leave = CONFIRMDIALOG_GETACTIONBUTTON(question, 1);
    if (leave) clickAt(leave->ABSX + leave->WIDTH / 2, leave->ABSY + leave->HEIGHT / 2);
  }
  if (CLIENT.CURRENTSCREEN != SCREENMAINMENU) reach("exit", SCREENMAINMENU);
  if (!check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "The custom match did not lead back to the main menu."))
    return false;

  reach("main_new_campaign", SCREENCAMPAIGNBRIEFING);
  if (!everySize("briefing", SCREENCAMPAIGNBRIEFING)) return false;
  reach("campaign_briefing_begin", SCREENCAMPAIGNCHART);
  if (!everySize("chart", SCREENCAMPAIGNCHART)) return false;
  reach("campaign_chart_power", SCREENENERGYALLOCATION);
  if (!everySize("campaign_energy", SCREENENERGYALLOCATION)) return false;
  reach("energy_begin_ops", SCREENOPERATIONS);
  if (!everySize("campaign_operations", SCREENOPERATIONS)) return false;
  // The mission's orders done: its debrief.
  PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
  for (int64_t i = 0; i < PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT; ++i)
    PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i] = 2;
  frames(5);
  if (!everySize("debrief", SCREENCAMPAIGNDEBRIEF)) return false;
  return quit();
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const bool held = run();
  if (!held || !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    if (CLIENT.CLIENTRUNNING) CLIENTSHUTDOWN();
    return 1;
  }
  std::printf("Every screen holds its captions and controls in place at all seven window sizes.\n");
  return 0;
}
