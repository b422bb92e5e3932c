// Every authored map of the game's own content (OpenData/maps) played from
// Custom Game in the real window under a virtual X server, by pointer and
// keys, at 1280 x 720: each map is selected with the list keys and started
// with "Start Selected Scenario"; it must reach a screen where play goes on
// (a human ship allocating, with DONE offered, or robots acting, one command
// a frame). A map with a human ship hands its allocations on with DONE to
// operations and leaves by the halt's Exit Match; a map whose ships are all
// robots plays, its turns continued, to its result or to the run's turn
// limit, and leaves by "Return to Custom Game" or the turn's Exit; the first
// of them is started again and left by the halt's Exit Match while its
// robots act. Where a match changed since it started, each way out asks
// "Leave the match?" first and its "Leave" is taken. Each first play screen is saved as a screenshot and compared
// with the presented page.
// Exit code 0 when every step holds, 1 with a message.
#include <filesystem>
#include <string>

#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/screens/leavequestion.h"
#include "client/smoke/windowrun.h"
#include "rules/rules.h"

namespace {

using namespace windowrun;

// Turns an all-robot map plays before the run calls it played.
constexpr int64_t TURNLIMIT = 3;

GAMESTATE& game() { return OPERATIONSSTATE.CLIENTGAMESTATE; }

bool humanAllocating() {
  const int64_t ship = GAMEGETENERGYALLOCATIONSHIPINDEX(game());
  return CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION && ship >= 0 && ship < game().SHIPCOUNT &&
         game().SHIPS[ship].ROBOT == 0 && shown("energy_begin_ops");
}

bool everyShipARobot() {
  for (int64_t i = 0; i < game().SHIPCOUNT; ++i)
    if (game().SHIPS[i].ROBOT == 0) return false;
  return true;
}

// The map's files in a fresh folder of the run's own, where the game looks.
int64_t installMaps() {
  if (!enterRunFolder("maps_run", "1280x720")) return 0;
  std::filesystem::create_directories("OpenData/maps");
  int64_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VARDANE_OPENDATA) + "/maps")) {
    std::error_code error;
    std::filesystem::copy_file(entry.path(), "OpenData/maps" / entry.path().filename(), error);
    if (check(!error, "The map " + entry.path().string() + " could not be copied.")) ++count;
  }
  return count;
}

// The list keys move the selection to `entry`.
bool select(int64_t entry) {
  for (int i = 0; i < 40 && CLIENT.SELECTEDSCENARIOINDEX != entry; ++i)
    key(CLIENT.SELECTEDSCENARIOINDEX < entry ? XK_Down : XK_Up);
  return check(CLIENT.SELECTEDSCENARIOINDEX == entry, "The list keys did not reach map " + std::to_string(entry) + ".");
}

void settle() {
  for (int i = 0; i < 900 && (OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0 ||
                              OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT > 0);
       ++i)
    frames(1);
  frames(2);
}

// A way out of an unsaved match clicked: where the match changed since it
// started, the leave question asks first and its "Leave" leaves.
bool leaveBy(const char* name, const std::string& map) {
  click(name, true);
  const WIDGET_STRUCT_* go = LEAVEQUESTION::CHOICE(1);
  if (go == nullptr) return true;
  if (!check(LEAVEQUESTION::TITLE() == "Leave the match?" && LEAVEQUESTION::TEXT() == "It is not saved.",
             map + ": " + name + " asked \"" + LEAVEQUESTION::TITLE() + "\"."))
    return false;
  clickAt(go->ABSX + go->WIDTH / 2, go->ABSY + go->HEIGHT / 2);
  return true;
}

// The halt, then its Exit Match: back on Custom Game. F1 is pressed again
// when its press fell in a frame that does not take it (a robot's shot
// queued a notice in that frame), as a player presses it again.
bool leaveByTheHalt(const std::string& map) {
  for (int i = 0; i < 20 && OPERATIONSSTATE.OPERATIONSHALTED == 0; ++i) {
    settle();
    key(XK_F1);
  }
  if (!check(OPERATIONSSTATE.OPERATIONSHALTED != 0 && shown("ops_halt_exit"),
             map + ": F1 did not halt the match (notices " +
                 std::to_string(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT) + ", effects " +
                 std::to_string(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT) + ", screen " +
                 std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)) + ", turn complete " + std::to_string(game().TURNCOMPLETE) +
                 ")."))
    return false;
  if (!leaveBy("ops_halt_exit", map)) return false;
  return check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, map + ": Exit Match did not lead back to Custom Game.");
}

// Robots acting: the command count rises once the effects of the last one
// have played.
bool robotsAct(const std::string& map) {
  const int64_t before = OPERATIONSSTATE.COMMANDSEQUENCE;
  for (int i = 0; i < 900 && OPERATIONSSTATE.COMMANDSEQUENCE == before && !game().TURNCOMPLETE; ++i) frames(1);
  return check(OPERATIONSSTATE.COMMANDSEQUENCE > before || game().TURNCOMPLETE,
               map + ": the robots gave no command on the operations screen.");
}

// F1 while the robots act (a turn's end continued, a notice let go), then
// the halt's Exit Match: back on Custom Game.
bool haltWhileRobotsAct(const std::string& map) {
  for (int i = 0; i < 200 && OPERATIONSSTATE.OPERATIONSHALTED == 0; ++i) {
    if (!check(OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED,
               map + ": the match ended before F1 could halt it."))
      return false;
    if (shown("turn_continue")) {
      click("turn_continue", true);
      continue;
    }
    if (OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT > 0) {
      key(XK_space);
      continue;
    }
    if (!robotsAct(map)) return false;
    key(XK_F1);
  }
  if (!check(OPERATIONSSTATE.OPERATIONSHALTED != 0 && shown("ops_halt_exit"), map + ": F1 did not halt the robots."))
    return false;
  screenshot("maps_" + map + "_halted");
  const int64_t sequence = OPERATIONSSTATE.COMMANDSEQUENCE;
  frames(10);
  if (!check(OPERATIONSSTATE.COMMANDSEQUENCE == sequence, map + ": the robots acted in the halt.")) return false;
  if (!leaveBy("ops_halt_exit", map)) return false;
  return check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME && OPERATIONSSTATE.OPERATIONSHALTED == 0,
               map + ": Exit Match did not lead back to Custom Game.");
}

// An all-robot map: the turns continued until its result or the limit.
bool playRobots(const std::string& map) {
  int64_t turns = 0;
  for (int step = 0; step < 60000 && failure.empty(); ++step) {
    if (OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED && shown("match_result_return")) {
      // The last effects and notices play out over the result first.
      settle();
      if (!check(OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED && shown("match_result_return"),
                 map + ": the result did not stay."))
        return false;
      screenshot("maps_" + map + "_result");
      click("match_result_return", true);
      return check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, map + ": the result did not lead back to Custom Game.");
    }
    if (!check(CLIENT.CURRENTSCREEN == SCREENOPERATIONS, map + ": an all-robot match left the operations screen (" +
                                                             std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)) + ")."))
      return false;
    if (shown("turn_continue")) {
      if (++turns >= TURNLIMIT) break;
      click("turn_continue", true);
      if (!robotsAct(map)) return false;
      continue;
    }
    frames(1);
  }
  if (!check(turns >= TURNLIMIT, map + ": the robots did not finish " + std::to_string(TURNLIMIT) + " turns.")) return false;
  // At the turn's end the way out is the dialog's Exit.
  if (!leaveBy("turn_exit", map)) return false;
  return check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, map + ": the turn's Exit did not lead back to Custom Game.");
}

// A map with a human ship: every allocation handed on with DONE, then
// operations go on.
bool playHumans(const std::string& map) {
  for (int i = 0; i < 16 && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION; ++i) {
    if (!check(humanAllocating(), map + ": the energy screen offers no human ship's DONE.")) return false;
    click("energy_begin_ops", true);
  }
  if (!check(CLIENT.CURRENTSCREEN == SCREENOPERATIONS, map + ": DONE did not lead to operations.")) return false;
  frames(3);
  return leaveByTheHalt(map);
}

bool run(int64_t width, int64_t height) {
  const int64_t files = installMaps();
  if (!check(files > 0, "No authored map was found under " + std::string(VARDANE_OPENDATA) + "/maps.")) return false;
  if (!open(width, height)) return false;
  frames(3);
  if (!check(click("main_custom_game", true) && CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "Custom Game did not open."))
    return false;
  if (!check(CLIENT.MAPCATALOG.COUNT == files, "Custom Game lists " + std::to_string(CLIENT.MAPCATALOG.COUNT) +
                                                   " maps of " + std::to_string(files) + "."))
    return false;
  int64_t robotMaps = 0;
  for (int64_t entry = 0; entry < files && failure.empty(); ++entry) {
    if (!select(entry)) return false;
    const std::string map = CLIENT.MAPCATALOG.MAPNAME[entry];
    click("start_selected_scenario", true);
    frames(2);
    if (!check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION || CLIENT.CURRENTSCREEN == SCREENOPERATIONS,
               map + ": Start Selected Scenario reached no match screen (" + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)) +
                   ")."))
      return false;
    screenshot("maps_" + map);
    if (everyShipARobot()) {
      ++robotMaps;
      if (!check(CLIENT.CURRENTSCREEN == SCREENOPERATIONS, map + ": every ship is a robot, yet the energy screen shows."))
        return false;
      if (!robotsAct(map) || !playRobots(map)) return false;
      // The first such map once more, left while its robots act by the
      // halt's Exit Match.
      if (robotMaps == 1) {
        if (!select(entry)) return false;
        click("start_selected_scenario", true);
        frames(2);
        if (!check(CLIENT.CURRENTSCREEN == SCREENOPERATIONS, map + ": the second start reached no operations screen."))
          return false;
        if (!haltWhileRobotsAct(map)) return false;
      }
    } else if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION) {
      if (!playHumans(map)) return false;
    } else {
      if (!robotsAct(map) || !leaveByTheHalt(map)) return false;
    }
    frames(3);
  }
  check(robotMaps > 0, "No authored map has every ship a robot: the run no longer tries the all-robot start.");
  return quit();
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  if (run(1280, 720)) {
    std::printf("every authored map was played from Custom Game\n");
    return 0;
  }
  std::fprintf(stderr, "1280 x 720: %s\n", failure.c_str());
  if (CLIENT.CLIENTRUNNING) CLIENTSHUTDOWN();
  return 1;
}
