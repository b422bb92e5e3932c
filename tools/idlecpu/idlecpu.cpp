// The game's own processor time while a screen sits untouched in a real
// window under a virtual X server, on the program's own clock: every frame
// sleeps and keeps the display's pace as the game does when a player runs
// it. With the game's own content (OpenData) in a folder of its own, each
// screen a player can leave alone is reached through its buttons and left
// for SECONDS (the first argument, 5 by default): the main menu, options, the
// lobby, the campaign editor, the custom game, the map inspection, the map
// editor, a campaign's briefing, chart, energy screen and debrief, and a
// training match's energy and operations screens. One line a screen: the
// frames drawn and rested per second and the process's user and system time
// as a percent of one core. Run it through tools/idle-cpu.sh. Exit code 1
// when a screen was not reached, with the reason.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "campaign/contentlibrary.h"
#include "client/client.h"
#include "client/clientstate.h"
#include "rules/schedule.h"
#include "support/xwindow.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

double processSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void measure(const char* screen, double seconds) {
  frames(10);  // whatever the way in left to draw
  using clock = std::chrono::steady_clock;
  const int64_t drawn = CLIENT.FRAMESSHOWN, rested = CLIENT.FRAMESRESTED;
  const double cpu = processSeconds();
  const clock::time_point start = clock::now();
  double wall = 0;
  while (wall < seconds && CLIENT.CLIENTRUNNING) {
    CLIENTRUNFRAME();
    wall = std::chrono::duration<double>(clock::now() - start).count();
  }
  std::printf("%-15s %5.1f drawn/s %5.1f rested/s %6.2f %% of a core\n", screen,
              static_cast<double>(CLIENT.FRAMESSHOWN - drawn) / wall,
              static_cast<double>(CLIENT.FRAMESRESTED - rested) / wall, 100.0 * (processSeconds() - cpu) / wall);
  std::fflush(stdout);
}

bool humanActing() {
  const GAMESTATE& g = CLIENT.CLIENTGAMESTATE;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  return ship >= 0 && ship < g.SHIPCOUNT && !g.SHIPS[ship].ROBOT;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "idle-cpu: %s %s\n", message.c_str(), failure.c_str());
  if (CLIENT.CLIENTRUNNING) CLIENTSHUTDOWN();
  return 1;
}

// The game's own content copied into the run's folder.
bool installContent() {
  std::error_code error;
  const std::filesystem::path from(VARDANE_OPENDATA);
  std::filesystem::copy(from, "OpenData", std::filesystem::copy_options::recursive, error);
  return !error && std::filesystem::exists(CONTENTLIBRARYCAMPAIGNCATALOGPATH());
}

// A button of the screen clicked; true when the screen then is `screen`.
bool reach(const char* id, int64_t screen) {
  click(id);
  frames(3);
  return CLIENT.CURRENTSCREEN == screen;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  if (!(seconds > 0)) return fail("SECONDS must be above 0.");
  if (!enterRunFolder("idle-cpu", "1280x720") || !installContent()) return fail("The content could not be set up.");
  // The program's own clock and sleeps.
  start(true);
  if (!sizeWindow(1280, 720)) return fail("The window did not open.");
  frames(5);
  if (CLIENT.CURRENTSCREEN != SCREENMAINMENU) return fail("Start-up did not enter the main menu.");
  measure("main menu", seconds);

  if (!reach("main_options", SCREENOPTIONS)) return fail("Options did not open.");
  measure("options", seconds);
  key(XK_Escape);
  if (CLIENT.CURRENTSCREEN != SCREENMAINMENU && !reach("exit", SCREENMAINMENU)) return fail("Options did not close.");

  if (!reach("main_multiplayer", SCREENMULTIPLAYERLOBBY)) return fail("The lobby did not open.");
  measure("lobby", seconds);
  if (!reach("multiplayer_back_button", SCREENMAINMENU)) return fail("The lobby did not close.");

  if (!reach("main_campaign_editor", SCREENCAMPAIGNEDITOR)) return fail("The campaign editor did not open.");
  measure("campaign editor", seconds);
  if (!reach("campaign_edit_button_6", SCREENMAINMENU)) return fail("The campaign editor did not close.");

  if (!reach("main_custom_game", SCREENCUSTOMGAME)) return fail("Custom Game did not open.");
  click("scenario_0");
  frames(3);
  measure("custom game", seconds);
  if (!reach("inspect_selected_map", SCREENMAPINSPECTION)) return fail("No map to inspect.");
  measure("map inspection", seconds);
  key(XK_Escape);
  if (CLIENT.CURRENTSCREEN != SCREENCUSTOMGAME) return fail("The inspection did not close.");
  if (!reach("open_editor", SCREENEDITOR)) return fail("The map editor did not open.");
  measure("map editor", seconds);
  // A new map counts as unsaved: leaving asks, and its edits are let go.
  if (!reach("editor_return", SCREENCUSTOMGAME) && !reach("editor_leave_choice_1", SCREENCUSTOMGAME))
    return fail("The map editor did not close.");

  // A training match: its energy screen, then operations with the human
  // ship to act. Exit leaves the match for the main menu.
  if (!click("start_training") || CLIENT.CURRENTSCREEN != SCREENENERGYALLOCATION)
    return fail("No training match reached the energy screen.");
  measure("energy", seconds);
  for (int i = 0; i < 20 && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION; ++i)
    if (!click("energy_begin_ops")) break;
  for (int i = 0; i < 100 && !humanActing(); ++i) frames(1);
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS || !humanActing())
    return fail("The operations screen did not come to the human ship.");
  measure("operations", seconds);
  key(XK_F1);
  if (!reach("ops_halt_exit", SCREENCUSTOMGAME) || !reach("exit", SCREENMAINMENU))
    return fail("The match did not end for the main menu.");

  // The first campaign: briefing, chart, the mission's energy screen and,
  // its orders done, the debrief.
  if (!reach("main_new_campaign", SCREENCAMPAIGNBRIEFING)) return fail("New Campaign did not open the briefing.");
  measure("briefing", seconds);
  if (!reach("campaign_briefing_begin", SCREENCAMPAIGNCHART)) return fail("The chart did not open.");
  measure("chart", seconds);
  if (!reach("campaign_chart_power", SCREENENERGYALLOCATION)) return fail("The mission's energy screen did not open.");
  measure("mission energy", seconds);
  CAMPAIGNMISSIONRUNTIME_.SUCCEEDED = -1;
  for (int64_t i = 0; i < CAMPAIGNMISSIONRUNTIME_.OBJECTIVECOUNT; ++i) CAMPAIGNSTATE_.OBJECTIVES[i] = 2;
  frames(5);
  if (CLIENT.CURRENTSCREEN != SCREENCAMPAIGNDEBRIEF) return fail("The completed mission did not open its debrief.");
  measure("debrief", seconds);
  CLIENTSHUTDOWN();
  return failure.empty() ? 0 : fail("A step failed on the way:");
}
