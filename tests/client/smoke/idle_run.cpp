// Idle screens in the real window, run under a virtual X server beside the
// other window runs: with the game's own content in a folder of its own, each
// screen a player can leave alone is reached through its buttons at 1280 x
// 720 (the main menu, options, the lobby, the campaign editor, the custom
// game, the map inspection, the map editor, a campaign's briefing and chart,
// and the debrief of its first mission). On each, a second of frames left
// alone draws none and hands the window nothing; the window resized is
// drawn; then the screen rests again. The lobby draws every frame
// while it hosts (the network worker is running), and the chart while a
// network match is on, since a peer's message can change them at any time.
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
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

struct TALLY {
  int64_t DRAWN, RESTED;
};
TALLY tally() { return TALLY{CLIENT.FRAMESSHOWN, CLIENT.FRAMESRESTED}; }

// The screen left alone: 60 frames (a second at the display's pace), none
// drawn; then the window resized, drawn; then alone again, resting.
bool rests(const std::string& name, CLIENTSCREEN screen) {
  if (!check(CLIENT.CURRENTSCREEN == screen, "The " + name + " was not reached (screen " +
                                                 std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)) + ")."))
    return false;
  frames(10);  // whatever the way in left to draw
  const TALLY idle = tally();
  frames(60);
  const TALLY after = tally();
  check(after.DRAWN == idle.DRAWN && after.RESTED == idle.RESTED + 60,
        "Left alone, the " + name + " drew " + std::to_string(after.DRAWN - idle.DRAWN) + " of 60 frames.");
  // The window a row taller: drawn at its new size, then back.
  if (!sizeWindow(1280, 721)) return false;
  check(tally().DRAWN > after.DRAWN, "The " + name + " was not drawn at its new size.");
  if (!sizeWindow(1280, 720)) return false;
  frames(10);
  const TALLY settled = tally();
  frames(30);
  return check(tally().DRAWN == settled.DRAWN, "After the resize the " + name + " did not rest again (" +
                                                   std::to_string(tally().DRAWN - settled.DRAWN) + " of 30 drawn).");
}

// Every one of 30 frames drawn, for a screen that must not rest now.
bool drawsEveryFrame(const std::string& what) {
  frames(3);
  const TALLY before = tally();
  frames(30);
  return check(tally().DRAWN == before.DRAWN + 30, what + " drew " + std::to_string(tally().DRAWN - before.DRAWN) +
                                                       " of 30 frames.");
}

bool installContent() { return windowrun::installContent(VARDANE_OPENDATA, CONTENTLIBRARYCAMPAIGNCATALOGPATH()); }

bool run() {
  if (!enterRunFolder("idle_run", "1280x720") || !installContent()) return false;
  if (!open(1280, 720) || !on(SCREENMAINMENU, "Start-up did not enter the main menu.")) return false;
  if (!rests("main menu", SCREENMAINMENU)) return false;

  reach("main_options", SCREENOPTIONS);
  if (!rests("options", SCREENOPTIONS)) return false;
  key(XK_Escape);
  if (CLIENT.CURRENTSCREEN != SCREENMAINMENU) reach("exit", SCREENMAINMENU);

  reach("main_multiplayer", SCREENMULTIPLAYERLOBBY);
  if (!rests("lobby", SCREENMULTIPLAYERLOBBY)) return false;
  // Hosting on loopback: the worker runs, and the lobby is drawn every frame.
  click("multiplayer_host_button", true);
  if (!check(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted != 0,
             "The lobby did not start hosting: " + CLIENT.LOBBYSTATUSTEXT))
    return false;
  if (!drawsEveryFrame("The hosting lobby")) return false;
  if (!reach("multiplayer_back_button", SCREENMAINMENU)) return check(false, "The lobby did not close.");

  reach("main_campaign_editor", SCREENCAMPAIGNEDITOR);
  if (!rests("campaign editor", SCREENCAMPAIGNEDITOR)) return false;
  if (!reach("campaign_edit_button_6", SCREENMAINMENU)) return check(false, "The campaign editor did not close.");

  reach("main_custom_game", SCREENCUSTOMGAME);
  click("scenario_0");
  if (!rests("custom game", SCREENCUSTOMGAME)) return false;
  reach("inspect_selected_map", SCREENMAPINSPECTION);
  if (!rests("map inspection", SCREENMAPINSPECTION)) return false;
  key(XK_Escape);
  frames(3);
  reach("open_editor", SCREENEDITOR);
  if (!rests("map editor", SCREENEDITOR)) return false;
  if (!reach("editor_return", SCREENCUSTOMGAME) && !reach("editor_leave_choice_1", SCREENCUSTOMGAME))
    return check(false, "The map editor did not close.");
  if (!reach("exit", SCREENMAINMENU)) return check(false, "Custom Game did not close.");

  reach("main_new_campaign", SCREENCAMPAIGNBRIEFING);
  if (!rests("briefing", SCREENCAMPAIGNBRIEFING)) return false;
  reach("campaign_briefing_begin", SCREENCAMPAIGNCHART);
  if (!rests("chart", SCREENCAMPAIGNCHART)) return false;
  // A network match on: a peer may change the chart at any frame.
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  const bool networkDrawn = drawsEveryFrame("The chart of a network match");
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  if (!networkDrawn) return false;
  // The mission's orders done: its debrief.
  reach("campaign_chart_power", SCREENENERGYALLOCATION);
  PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
  for (int64_t i = 0; i < PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT; ++i)
    PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i] = 2;
  frames(5);
  if (!rests("debrief", SCREENCAMPAIGNDEBRIEF)) return false;
  return quit();
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!run()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    if (CLIENT.CLIENTRUNNING) CLIENTSHUTDOWN();
    return 1;
  }
  std::printf("Every idle screen rests, draws what changes, and the hosting lobby and a network chart draw every "
              "frame.\n");
  return 0;
}
