// The campaign played alone from the main menu, under a virtual X server
// (xvfb-run), through the real window with synthetic pointer events, once
// in each of three window shapes (1280 x 720, a phone held upright 390 x 844
// and a short landscape 844 x 390), with the test catalog and script bundle
// installed as OpenData in the run's own scratch folder: New Campaign opens
// the first briefing, Begin the mission chart, Launch the energy screen with
// the side panel; a failed mission opens its debrief and Retry the same
// briefing again; launched with Set power, powered and begun, the mission
// completes while the movement prompt is up and its debrief shows no part of
// the prompt; its Continue opens the next briefing, which is launched with
// Set power and Mission Power allocates the turn; the game is quit in
// mid-mission and Continue Campaign resumes the match where it was, with the
// side panel filled; Escape on the energy screen, Q on operations and the
// halt's exit each save the mission, lead to the main menu that says so, and
// Continue Campaign resumes it again; New Campaign then asks before
// starting over, and keeping the campaign stays on the menu. The briefing, chart, energy screen,
// debriefs and the resumed match of every shape are saved as screenshots
// (binary PPM images) under out/screenshots, each compared with the page the
// client presented. Exit code 0 when every step holds, 1 with a message.
#include <filesystem>
#include <string>

#include "client/client.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "support/xwindow.h"
#include "client/smoke/testcontent.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

bool clickButton(const char* id) { return click(id, true); }

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  std::filesystem::remove_all("build");
  if (!open(width, height)) return false;
  frames(5);
  if (!clickButton("main_new_campaign")) return false;
  if (!on(SCREENCAMPAIGNBRIEFING, "New Campaign did not open the first briefing")) return false;
  check(caption("campaign_briefing_mission") == "Mission 0-0", "The briefing names \"" +
                                                                   caption("campaign_briefing_mission") + "\".");
  check(caption("campaign_briefing_begin") == "View Chart", "Begin is not captioned for the chart.");
  screenshot("campaign_" + shape + "_briefing", true);

  if (!clickButton("campaign_briefing_begin")) return false;
  if (!on(SCREENCAMPAIGNCHART, "Begin did not open the mission chart")) return false;
  check(PRESENTATION.MISSIONRUNTIME.BRIEFINGACKNOWLEDGED == 0, "The chart acknowledged the briefing.");
  screenshot("campaign_" + shape + "_chart", true);

  if (!clickButton("campaign_chart_launch")) return false;
  frames(6);
  check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION || CLIENT.CURRENTSCREEN == SCREENOPERATIONS,
        "Launch did not lead into the match.");
  check(PRESENTATION.MISSIONRUNTIME.BRIEFINGACKNOWLEDGED != 0, "Launch did not acknowledge the briefing.");
  check(caption("campaign_mission_title") == "Mission 1: Mission 0-0",
        "The side panel reads \"" + caption("campaign_mission_title") + "\".");
  screenshot("campaign_" + shape + "_launched", true);

  // The mission fails: its debrief, then Retry replays it.
  PRESENTATION.MISSIONRUNTIME.FAILED = -1;
  if (!on(SCREENCAMPAIGNDEBRIEF, "A failed mission did not open its debrief")) return false;
  check(caption("campaign_debrief_title") == "MISSION REVIEW", "The failed debrief is not a review.");
  screenshot("campaign_" + shape + "_debrief_failed", true);
  if (!clickButton("campaign_debrief_retry")) return false;
  if (!on(SCREENCAMPAIGNBRIEFING, "Retry did not open the briefing again")) return false;
  check(PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION == 0 && PRESENTATION.MISSIONRUNTIME.FAILED == 0,
        "Retry is not the same mission.");

  // Launched again and completed: Continue leads to the next briefing.
  clickButton("campaign_briefing_begin");
  if (!on(SCREENCAMPAIGNCHART, "Begin did not open the chart again")) return false;
  clickButton("campaign_chart_power");
  frames(3);
  // Powered and begun, the ship's Move shows the movement prompt; the
  // mission completes under it, as a move that completes the last order
  // does, and no frame of the debrief may show the prompt.
  if (!clickButton("energy_mission_power") || !clickButton("energy_begin_ops") ||
      !on(SCREENOPERATIONS, "Begin Operations did not lead to the operations screen"))
    return false;
  if (!clickButton("move_control")) return false;
  frames(2);
  check(shown("movement_target_panel_fill"), "Move did not show the movement prompt.");
  PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
  for (int64_t i = 0; i < PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT; ++i)
    PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i] = 2;
  if (!on(SCREENCAMPAIGNDEBRIEF, "A completed mission did not open its debrief")) return false;
  screenshot("campaign_" + shape + "_debrief", true);
  if (!clickButton("campaign_debrief_continue")) return false;
  if (!on(SCREENCAMPAIGNBRIEFING, "Continue did not open the next briefing")) return false;
  check(caption("campaign_briefing_mission") == "Mission 0-1", "The next briefing names \"" +
                                                                   caption("campaign_briefing_mission") + "\".");

  // Launched from the chart's power button, Mission Power allocates the
  // turn; the game is quit in mid-mission and Continue Campaign resumes the
  // match where it was, with the side panel filled.
  clickButton("campaign_briefing_begin");
  if (!on(SCREENCAMPAIGNCHART, "Begin did not open the second mission's chart")) return false;
  clickButton("campaign_chart_power");
  if (!check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION, "Set power did not open the energy screen")) return false;
  screenshot("campaign_" + shape + "_energy", true);
  if (!clickButton("energy_mission_power")) return false;
  check(OPERATIONSSTATE.OPERATIONSSTATUSTEXT == "Mission power is ready.",
        "Mission power says \"" + OPERATIONSSTATE.OPERATIONSSTATUSTEXT + "\".");
  if (!quit()) return false;
  if (!open(width, height)) return false;
  frames(5);
  if (!clickButton("main_continue_campaign")) return false;
  frames(3);
  check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION || CLIENT.CURRENTSCREEN == SCREENOPERATIONS,
        "Continue Campaign in mid-mission did not resume the match.");
  check(shown("campaign_panel_fill") && caption("campaign_mission_title") == "Mission 2: Mission 0-1",
        "The resumed match's side panel reads \"" + caption("campaign_mission_title") + "\".");
  screenshot("campaign_" + shape + "_resumed", true);

  // Every way out of the mission keeps it as the quit does: Escape on the
  // energy screen, Q on operations and the halt's exit each save it and
  // lead to the main menu, which says so; Resume goes on from there.
  const std::string savedLine = "Saved campaign checkpoint: " + OPERATIONSSTATE.CAMPAIGNSAVEPATH;
  const auto leftAndResumed = [&](const char* way, KeySym first, KeySym second) {
    const auto before = std::filesystem::last_write_time(OPERATIONSSTATE.CAMPAIGNSAVEPATH);
    key(first);
    if (second) key(second);
    if (!on(SCREENMAINMENU, std::string(way) + " did not lead to the main menu")) return false;
    check(caption("main_campaign_status") == savedLine,
          std::string(way) + ": the menu reads \"" + caption("main_campaign_status") + "\".");
    check(std::filesystem::last_write_time(OPERATIONSSTATE.CAMPAIGNSAVEPATH) != before,
          std::string(way) + " did not save the campaign.");
    if (!clickButton("main_continue_campaign")) return false;
    frames(3);
    return check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION || CLIENT.CURRENTSCREEN == SCREENOPERATIONS,
                 std::string("Resume after ") + way + " did not go on with the mission.") &&
           check(caption("campaign_mission_title") == "Mission 2: Mission 0-1",
                 std::string("Resume after ") + way + " is another mission.");
  };
  if (!check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION, "The mission quit on its energy screen resumed elsewhere."))
    return false;
  if (!leftAndResumed("Escape on the energy screen", XK_Escape, 0)) return false;
  if (!check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION, "The mission left by Escape resumed elsewhere.") ||
      !clickButton("energy_mission_power") || !clickButton("energy_begin_ops"))
    return false;
  if (!on(SCREENOPERATIONS, "Begin Operations did not lead to the resumed mission's operations")) return false;
  if (!leftAndResumed("Q on operations", XK_q, 0)) return false;
  if (!on(SCREENOPERATIONS, "The mission left by Q did not resume on operations")) return false;
  if (!leftAndResumed("The halt's exit", XK_F1, XK_e)) return false;
  if (!quit()) return false;

  // With the campaign saved, New Campaign asks before starting over; keeping
  // it stays on the menu with the save in place.
  if (!open(width, height)) return false;
  frames(5);
  if (!clickButton("main_new_campaign")) return false;
  frames(2);
  if (!check(shown("career_restart_choice_0") && shown("career_restart_choice_1"),
             "New Campaign over a saved campaign did not ask first."))
    return false;
  screenshot("campaign_" + shape + "_restart_question", true);
  if (!clickButton("career_restart_choice_0")) return false;
  check(CLIENT.CURRENTSCREEN == SCREENMAINMENU && !shown("career_restart_choice_0") &&
            std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH),
        "Keeping the campaign did not stay on the menu with its save.");
  return quit();
}

}  // namespace

int main() {
  installTestContent("campaign_run");
  return windowrun::runShapes(run, "the campaign run held in all three window shapes", true);
}
