// The debrief's contents; see debrief.h.
#include "client/campaign/debrief.h"

#include <algorithm>
#include <string>

#include "campaign/factions.h"
#include "campaign/missionperformance.h"
#include "client/campaign/reportbutton.h"
#include "client/campaign/reportlayout.h"
#include "client/campaign/reportrows.h"
#include "client/clientshared.h"
#include "client/presentation/presentationstate.h"

using campaignrows::detailRoom;
using campaignrows::setCaption;
using campaignrows::setThreeRows;
using campaignrows::setTwoRows;

namespace {

constexpr uint32_t RATEDCOLOUR = 0xFF78F5A0, UNRATEDCOLOUR = 0xFFB4C3D7;

}  // namespace

namespace {

// The three groups differ in what shows them: SCREENGROUP follows the screen, CAMPAIGNGROUP also
// needs a mission that is not standalone, and DETAILGROUP follows the details flag alone.
enum DEBRIEFGROUP { SCREENGROUP, CAMPAIGNGROUP, DETAILGROUP };

struct DEBRIEFWIDGET {
  const char* ID;
  DEBRIEFGROUP GROUP;
};
// SETCAMPAIGNDEBRIEFWIDGETSACTIVE switches just the widgets listed here, so a new debrief widget
// needs a row or that method leaves it as it was.
const DEBRIEFWIDGET DEBRIEFWIDGETS[] = {
    {"campaign_debrief_title", SCREENGROUP},
    {"campaign_debrief_mission", SCREENGROUP},
    {"campaign_debrief_rating", DETAILGROUP},
    {"campaign_debrief_score", DETAILGROUP},
    {"campaign_debrief_performance_heading", DETAILGROUP},
    {"campaign_debrief_objectives", DETAILGROUP},
    {"campaign_debrief_commands", DETAILGROUP},
    {"campaign_debrief_navigation", DETAILGROUP},
    {"campaign_debrief_science", DETAILGROUP},
    {"campaign_debrief_service", DETAILGROUP},
    {"campaign_debrief_damage", DETAILGROUP},
    {"campaign_debrief_review_heading", DETAILGROUP},
    {"campaign_debrief_review_1", DETAILGROUP},
    {"campaign_debrief_review_2", DETAILGROUP},
    {"campaign_debrief_review_3", DETAILGROUP},
    {"campaign_debrief_progress_heading", DETAILGROUP},
    {"campaign_debrief_progress_1", DETAILGROUP},
    {"campaign_debrief_progress_2", DETAILGROUP},
    {"campaign_debrief_next_heading", DETAILGROUP},
    {"campaign_debrief_next_1", DETAILGROUP},
    {"campaign_debrief_next_2", DETAILGROUP},
    {"campaign_debrief_next_3", DETAILGROUP},
    {"campaign_debrief_status", SCREENGROUP},
    {"campaign_debrief_continue", SCREENGROUP},
    {"campaign_debrief_retry", CAMPAIGNGROUP},
    {"campaign_debrief_exit", CAMPAIGNGROUP},
};

// The six performance rows, in the order the reading text lists them.
const char* const PERFORMANCEROWS[6] = {"campaign_debrief_objectives", "campaign_debrief_commands",
                                        "campaign_debrief_navigation", "campaign_debrief_science",
                                        "campaign_debrief_service",    "campaign_debrief_damage"};

// Missions count from zero, so a count of 24 makes 23 the last.
constexpr int64_t LASTMISSION = CAMPAIGNMISSIONCOUNT - 1;

std::string num(int64_t v) { return std::to_string(v); }

// What comes after the mission, by case.
struct NEXTSTEP {
  // NEXTTITLE is filled only when a further mission follows; an empty one keeps the Next line out
  // of the progress rows.
  std::string PROGRESS, HEADING, TEXT, NEXTTITLE;
};

// Besides returning the texts it sets up the Continue button. Each case sets both caption and
// enabled state, so nothing carries over from an earlier debrief.
NEXTSTEP nextStep(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                  const CAMPAIGNFACTIONPROFILE& profile, std::string_view back, std::string_view backshort) {
  const bool failed = runtime.FAILED != 0;
  NEXTSTEP next;
  // Tested before failure, so a lost standalone mission still leaves by an enabled button with the
  // caller's caption instead of being sent to Retry, which is hidden there.
  if (PRESENTATION.STANDALONEACTIVE) {
    next = {"Standalone mission", "MISSION REPORT",
            failed ? "The crew lost this assignment." : "The crew completed this assignment.", ""};
    CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("campaign_debrief_continue", back, backshort);
    SETWIDGETENABLED("campaign_debrief_continue", -1);
  } else if (failed) {
    next = {"The crew can retry this assignment.", "RETRY", "Retry Mission returns you to the checkpoint.", ""};
    CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("campaign_debrief_continue", "Mission Incomplete", "Incomplete");
    // Blocks the way onward after a failure; Retry and Exit remain for a campaign mission.
    SETWIDGETENABLED("campaign_debrief_continue", 0);
  } else if (runtime.MISSION >= LASTMISSION) {
    // This case is taken before the branch that looks up the mission number plus one, which would
    // lie past the last mission.
    next = {"Promotion to Commodore.", "CAMPAIGN COMPLETE",
            profile.PROTAGONIST + " has finished " + profile.STORYTITLE + ".", ""};
    CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("campaign_debrief_continue", "Complete Campaign", "Finish Campaign");
    SETWIDGETENABLED("campaign_debrief_continue", -1);
  } else {
    // The rank the next mission calls for is compared with the one held: equal means retained, any
    // difference is worded as a promotion.
    const int64_t rank = CAMPAIGNGETMISSIONRANK(runtime.MISSION + 1);
    next.PROGRESS = state.RANKTIER == rank ? "Rank retained: " + CAMPAIGNGETRANKCAPTION(state.RANKTIER) + "."
                                           : "Promotion recommended: " + CAMPAIGNGETRANKCAPTION(rank) + ".";
    next.HEADING = "NEXT ASSIGNMENT";
    CAMPAIGNMISSIONDEFINITION following;
    // If the lookup fails the title stays empty, and with it the text and the Next line.
    if (CAMPAIGNGETMISSIONFORFACTION(state.FACTION, runtime.MISSION + 1, following)) next.NEXTTITLE = following.TITLE;
    next.TEXT = next.NEXTTITLE;
    CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("campaign_debrief_continue", "Continue Campaign", "Continue");
    SETWIDGETENABLED("campaign_debrief_continue", -1);
  }
  return next;
}

}  // namespace

void SETCAMPAIGNDEBRIEFWIDGETSACTIVE(bool active, bool details) {
  for (const DEBRIEFWIDGET& w : DEBRIEFWIDGETS) {
    bool on = active;
    if (w.GROUP == CAMPAIGNGROUP) on = active && !PRESENTATION.STANDALONEACTIVE;
    // Details does not depend on active here, so a caller hiding the whole screen must pass false
    // for both.
    if (w.GROUP == DETAILGROUP) on = details;
    SETWIDGETACTIVE(w.ID, on ? -1 : 0);
  }
}

void UPDATECAMPAIGNDEBRIEFWIDGETS(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                  std::string_view back, std::string_view backshort) {
  CAMPAIGNMISSIONDEFINITION definition;
  // A failed lookup, here or for the profile, returns before any caption changes, so the widgets
  // keep what they showed.
  if (!CAMPAIGNGETMISSIONFORFACTION(state.FACTION, runtime.MISSION, definition)) return;
  CAMPAIGNFACTIONPROFILE profile;
  if (!CAMPAIGNGETFACTIONPROFILE(state.FACTION, profile)) return;
  const bool failed = runtime.FAILED != 0;
  // Keeps the index inside the state array when the stored count is out of range.
  const int64_t count = std::clamp<int64_t>(runtime.OBJECTIVECOUNT, 0, CAMPAIGNOBJECTIVESTATECOUNT);
  int64_t done = 0;
  for (int64_t n = 0; n < count; ++n)
    if (state.OBJECTIVES[n] == CAMPAIGNOBJECTIVEDONE) ++done;

  const CAMPAIGNMISSIONPERFORMANCE& p = runtime.PERFORMANCE;
  setCaption("campaign_debrief_title", failed ? "MISSION REVIEW" : "MISSION DEBRIEF");
  setCaption("campaign_debrief_mission", definition.TITLE);
  setCaption("campaign_debrief_rating", CAMPAIGNMISSIONGETPERFORMANCERATING(runtime));
  // A rating is a success's green; a mission without one is not.
  SETLABELCOLOR("campaign_debrief_rating", CAMPAIGNMISSIONGETPERFORMANCESCORE(runtime) >= 1 ? RATEDCOLOUR : UNRATEDCOLOUR);
  setCaption("campaign_debrief_score",
             "PERFORMANCE SCORE " + num(CAMPAIGNMISSIONGETPERFORMANCESCORE(runtime)) + " / 100");
  setCaption("campaign_debrief_objectives", "Objectives completed: " + num(done) + " / " + num(runtime.OBJECTIVECOUNT));
  setCaption("campaign_debrief_commands", "Tactical actions: " + num(CAMPAIGNMISSIONGETACTIONCOUNT(runtime)) +
                                              "    Turns continued: " + num(p.TURNCHANGES));
  setCaption("campaign_debrief_navigation",
             "Movement actions: " + num(p.MOVES) + "    Power adjustments: " + num(p.ALLOCATIONS));
  setCaption("campaign_debrief_science", "Scan stages: " + num(p.SCANSTAGES) + "    Hails / choices: " +
                                             num(p.HAILS) + " / " + num(p.CHOICES));
  setCaption("campaign_debrief_service",
             "Tow / transfer / dock: " + num(p.TOWS) + " / " + num(p.TRANSFERS) + " / " + num(p.DOCKS));
  setCaption("campaign_debrief_damage", "Damage: " + num(p.DAMAGE) + "    Above allowance: " +
                                            num(CAMPAIGNMISSIONGETEXCESSDAMAGE(runtime)) + "    Repairs: " +
                                            num(p.REPAIRS));
  // Held whole because the three rows and the reading text both take it.
  const std::string review = CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(runtime);
  setThreeRows("campaign_debrief_review_1", "campaign_debrief_review_2", "campaign_debrief_review_3", review,
               detailRoom("campaign_debrief_review_1"));
  setCaption("campaign_debrief_progress_heading", PRESENTATION.STANDALONEACTIVE ? "ASSIGNMENT" : "CAREER PROGRESSION");
  CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("campaign_debrief_exit", "Save and Main Menu", "Save & Menu");

  // Has to come before the changes below, which overwrite its heading and text but still use its
  // title.
  NEXTSTEP next = nextStep(runtime, state, profile, back, backshort);
  std::string first, second;
  CLIENTWRAPLABELTOROOM(next.PROGRESS, detailRoom("campaign_debrief_progress_1"), 0, 100, first, second);
  // A mission with words of its own for its success tells them in place of
  // the next assignment, and names that assignment under the progress.
  const bool aftertext = !failed && !definition.DEBRIEF.empty();
  // A success with closing words of its own and a following mission shows those words under AFTER
  // THE MISSION and moves the title to the progress rows. After the last mission the title is
  // empty, so only the heading and text change.
  const bool nextline = aftertext && !next.NEXTTITLE.empty();
  if (aftertext) {
    next.HEADING = "AFTER THE MISSION";
    next.TEXT = definition.DEBRIEF;
  }
  // Takes the second progress row over from whatever the wrap put there. The reading text below is
  // not affected, since it starts from the unwrapped sentence.
  if (nextline) second = "Next: " + next.NEXTTITLE;
  setCaption("campaign_debrief_progress_1", first);
  setCaption("campaign_debrief_progress_2", second);
  setCaption("campaign_debrief_next_heading", next.HEADING);
  setThreeRows("campaign_debrief_next_1", "campaign_debrief_next_2", "campaign_debrief_next_3", next.TEXT,
               detailRoom("campaign_debrief_next_1"));

  // The captions must be set before this point, as much of the reading text is put together by
  // reading them back.
  if (!CLIENTCAMPAIGNREPORTTEXTVISIBLE()) return;
  std::string progress = next.PROGRESS;
  if (nextline) progress += "\nNext: " + next.NEXTTITLE;
  std::string text;
  text += CLIENTCAMPAIGNREPORTCAPTION("campaign_debrief_rating") + "\n" +
          CLIENTCAMPAIGNREPORTCAPTION("campaign_debrief_score") + "\n\n";
  // This heading and the review heading are not set in this method; their captions are taken as
  // they stand.
  text += CLIENTCAMPAIGNREPORTCAPTION("campaign_debrief_performance_heading");
  // Reusing the finished captions keeps the figures the same in both views.
  for (const char* row : PERFORMANCEROWS) text += "\n" + CLIENTCAMPAIGNREPORTCAPTION(row);
  text += "\n\n";
  text += CLIENTCAMPAIGNREPORTCAPTION("campaign_debrief_review_heading") + "\n" + review + "\n\n";
  text += CLIENTCAMPAIGNREPORTCAPTION("campaign_debrief_progress_heading") + "\n" + progress + "\n\n";
  // Taken from the record after the override above, so a mission's closing words appear here in
  // full, not as wrapped rows.
  text += next.HEADING + "\n" + next.TEXT;
  CLIENTSETCAMPAIGNREPORTTEXT(text);
}
