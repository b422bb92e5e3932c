// The campaign report screens' entry and decisions; see campaignreport.h.
#include "client/screens/campaignreport.h"

#include <memory>

#include "campaign/campaignsave.h"
#include "campaign/factions.h"
#include "campaign/missionperformance.h"
#include "client/campaign/bridgematch.h"
#include "client/campaign/briefing.h"
#include "client/campaign/debrief.h"
#include "client/campaign/missionprep.h"
#include "client/campaign/reportlayout.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/mapcamera.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/presentation/textfit.h"
#include "client/operations/networkstep.h"
#include "client/screens/energymodel.h"
#include "client/screens/leavematch.h"
#include "client/screens/mainmenu.h"
#include "client/screens/matchstart.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "maps/mapcatalog.h"

namespace {

// The decisions' sentences, shown in the screen's status label.
constexpr const char* NOTACKNOWLEDGED = "The mission briefing could not be acknowledged.";
constexpr const char* CHECKPOINTNOTSAVED = "The launch checkpoint could not be saved.";
constexpr const char* ASSIGNMENTGONE = "The mission assignment is no longer available.";
constexpr const char* CAMPAIGNNOTSAVED = "The campaign could not be saved.";
constexpr const char* NOTCONFIRMED = "Campaign progression could not confirm this report.";
constexpr const char* COMPLETENOTSAVED = "The completed campaign could not be saved.";
constexpr const char* NEXTNOTPREPARED = "The next campaign mission could not be prepared.";
constexpr const char* NEXTNOTSAVED = "The next mission checkpoint could not be saved.";
constexpr const char* RETRYNOTPREPARED = "The mission retry could not be initialized.";
constexpr const char* RETRYNOTSAVED = "The retry checkpoint could not be saved.";
constexpr const char* REPORTNOTSAVED = "The mission report could not be saved.";

// Why the last save failed, where the file system said; the failure texts
// below carry it after their own sentence.
std::string saveReason;

bool saved(const CAMPAIGNSTATE& state, const GAMESTATE& match, const CAMPAIGNMISSIONRUNTIME& runtime,
           const std::string& path) {
  return CAMPAIGNSAVERUNTIME(state, match, runtime, path, &saveReason) != 0;
}

std::string notSaved(const char* sentence) { return CLIENTSAVEFAILURETEXT(sentence, saveReason); }

// Leaving the campaign for the main menu after a save: the save can be
// resumed, so Continue Campaign is offered again once the menu is entered.
void leaveForMainMenu(CLIENTSCREEN& currentscreen, int64_t& campaignactive, std::string& menustatus,
                      const std::string& text) {
  campaignactive = 0;
  menustatus = text;
  ENTERMAINMENU(currentscreen);
  SETWIDGETENABLED("main_continue_campaign", -1);
}

// The records a debrief decision works on, taken over together.
struct CAMPAIGNCOPIES {
  CAMPAIGNSTATE STATE;
  std::unique_ptr<GAMESTATE> MATCH = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONRUNTIME RUNTIME;
  GAMEEVENTBATCH EVENTS;
};

void takeOver(CAMPAIGNCOPIES& copies, GAMESTATE& match, CAMPAIGNSTATE& state, CAMPAIGNMISSIONRUNTIME& runtime) {
  state = copies.STATE;
  match = *copies.MATCH;
  runtime = std::move(copies.RUNTIME);
}

// Prepares the copies' current mission and saves them as its checkpoint;
// false, with the step's sentence in the status, when either fails.
bool prepareCheckpoint(CAMPAIGNCOPIES& c, const std::string& savepath, const char* notprepared,
                       const char* notsaved, CAMPAIGNMISSIONDEFINITION& definition) {
  if (!CLIENTPREPARECAMPAIGNMISSION(*c.MATCH, c.STATE, c.RUNTIME, c.EVENTS) ||
      !CAMPAIGNGETMISSIONFORFACTION(c.STATE.FACTION, c.STATE.CURRENTMISSION, definition)) {
    CLIENTFITLABELCAUSE("campaign_debrief_status", CLIENTCAMPAIGNMISSIONFAULTTEXT(*c.MATCH, c.STATE, notprepared));
    return false;
  }
  if (!saved(c.STATE, *c.MATCH, c.RUNTIME, savepath)) {
    CLIENTFITLABELCAUSE("campaign_debrief_status", notSaved(notsaved));
    return false;
  }
  return true;
}

// The saved copies become the live records and their briefing opens.
void briefCheckpoint(CAMPAIGNCOPIES& c, GAMESTATE& match, CAMPAIGNSTATE& state, CAMPAIGNMISSIONRUNTIME& runtime,
                     GAMEEVENTBATCH& startevents, const SCENARIOCATALOG& scenarios, CLIENTSCREEN& currentscreen,
                     int64_t& allocatingship) {
  takeOver(c, match, state, runtime);
  startevents = c.EVENTS;
  allocatingship = 0;
  ENTERCAMPAIGNREPORTSCREEN(scenarios, currentscreen, SCREENCAMPAIGNBRIEFING);
}

void debriefContinue(GAMESTATE& match, CAMPAIGNSTATE& state, CAMPAIGNMISSIONRUNTIME& runtime,
                     GAMEEVENTBATCH& startevents, const std::string& savepath, const SCENARIOCATALOG& scenarios,
                     CLIENTSCREEN& currentscreen, std::string& matchtitle, int64_t& allocatingship,
                     int64_t& campaignactive, std::string& menustatus) {
  CAMPAIGNCOPIES c;
  c.STATE = state;
  *c.MATCH = match;
  c.RUNTIME = runtime;
  GAMEEVENTBATCHINITIALIZE(c.EVENTS);
  if (!CAMPAIGNMISSIONCOMPLETE(c.RUNTIME, c.STATE)) {
    CLIENTFITLABELCAUSE("campaign_debrief_status", NOTCONFIRMED);
    return;
  }
  if (CAMPAIGNISCOMPLETE(c.STATE)) {
    if (!saved(c.STATE, *c.MATCH, c.RUNTIME, savepath)) {
      CLIENTFITLABELCAUSE("campaign_debrief_status", notSaved(COMPLETENOTSAVED));
      return;
    }
    takeOver(c, match, state, runtime);
    leaveForMainMenu(currentscreen, campaignactive, menustatus,
                     "Campaign complete for " + CAMPAIGNGETFACTIONNAME(state.FACTION) + ".");
    return;
  }
  CAMPAIGNMISSIONDEFINITION next;
  if (!prepareCheckpoint(c, savepath, NEXTNOTPREPARED, NEXTNOTSAVED, next)) return;
  matchtitle = next.TITLE;
  briefCheckpoint(c, match, state, runtime, startevents, scenarios, currentscreen, allocatingship);
}

// A retry replays the checkpoint mission: only Continue completes one, so
// the campaign's current mission is still the one just flown. The title
// stays.
void debriefRetry(GAMESTATE& match, CAMPAIGNSTATE& state, CAMPAIGNMISSIONRUNTIME& runtime,
                  GAMEEVENTBATCH& startevents, const std::string& savepath, const SCENARIOCATALOG& scenarios,
                  CLIENTSCREEN& currentscreen, int64_t& allocatingship) {
  CAMPAIGNCOPIES c;
  c.STATE = state;
  GAMEEVENTBATCHINITIALIZE(c.EVENTS);
  CAMPAIGNMISSIONDEFINITION same;
  if (!prepareCheckpoint(c, savepath, RETRYNOTPREPARED, RETRYNOTSAVED, same)) return;
  briefCheckpoint(c, match, state, runtime, startevents, scenarios, currentscreen, allocatingship);
}

// The frame's match watch: a failed or finished campaign mission opens the
// debrief; any other match that moved on under the screen shown (a network
// match's host or a peer, a standalone mission's shared bridge) is followed
// to the screen it needs.
void matchWatch() {
  if (PRESENTATION.CAMPAIGNACTIVE && PRESENTATION.MISSIONRUNTIME.FAILED) {
    ENTERCAMPAIGNREPORTSCREEN(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, SCREENCAMPAIGNDEBRIEF);
  } else if (PRESENTATION.CAMPAIGNACTIVE &&
             CAMPAIGNMISSIONISCOMPLETE(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN)) {
    PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
    ENTERCAMPAIGNREPORTSCREEN(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, SCREENCAMPAIGNDEBRIEF);
  } else {
    (void)CLIENTFOLLOWMATCH();  // false: the screen shown is the one the match needs
  }
}

}  // namespace

// The crew reading a report is asked the same about a departed player as on
// allocation.
const CLIENTNETWORKSTEPSCREEN CAMPAIGNREPORTNETWORKSTEP = {
    "A player disconnected. Host decision required.",
    "Host accepted a network command.",
    "Authoritative state synchronized.",
    0,
    -1,
};

namespace {

// A report's way out, as a match screen's: asked where the decision asks.
void leaveByDecision(CLIENTLEAVEWAY way) {
  if (!CLIENTLEAVEASKED(way)) OPERATIONSLEAVE();
}

// The leave question over a report takes the screen's input while it asks;
// true while it is open or was answered this frame.
bool leaveQuestionAnswered() {
  const CLIENTLEAVEANSWER answer = CLIENTLEAVEQUESTIONSTEP();
  if (answer == LEAVEQUESTIONNONE) return false;
  if (answer == LEAVEQUESTIONGO) OPERATIONSLEAVE();
  return true;
}

void briefingFrame() {
  CLIENTLAYOUTCAMPAIGNREPORT(SCREENCAMPAIGNBRIEFING);
  UPDATECAMPAIGNBRIEFINGWIDGETS(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN);
}

void debriefFrame() {
  CLIENTLAYOUTCAMPAIGNREPORT(SCREENCAMPAIGNDEBRIEF);
  // A standalone mission's review returns where the mission was started.
  const CLIENTLEAVECAPTION back = CLIENTLEAVERETURNCAPTION(CLIENTLEAVEMATCHKIND());
  UPDATECAMPAIGNDEBRIEFWIDGETS(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN, back.LONG, back.SHORT);
}

}  // namespace

void ENTERCAMPAIGNTRAININGSESSION(const CAMPAIGNMISSIONDEFINITION& definition) {
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
  CLIENTSTARTMATCH(definition.TITLE, CLIENTMATCHMISSION);
}

void ENTERCAMPAIGNREPORTSCREEN(const SCENARIOCATALOG&, CLIENTSCREEN& currentscreen, CLIENTSCREEN kind) {
  if (kind != SCREENCAMPAIGNBRIEFING && kind != SCREENCAMPAIGNDEBRIEF) return;
  currentscreen = kind;
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
  // The screen left behind is hidden by the frame, which shows only the
  // current screen's widgets.
  CLIENTSETCAMPAIGNREPORTTEXT("");
  SETCAMPAIGNREPORTWIDGETSACTIVE(kind == SCREENCAMPAIGNBRIEFING, kind == SCREENCAMPAIGNDEBRIEF);
  if (kind == SCREENCAMPAIGNBRIEFING) {
    CLIENTFITMAP(OPERATIONSSTATE.BRIDGECAMERA);
    CLIENTFITMAP(OPERATIONSSTATE.CHARTCAMERA);
    SETBUTTONCAPTION("campaign_briefing_begin", CLIENTUSESCAMPAIGNPACING() ? "View Chart" : "Begin Mission");
    SETBUTTONCAPTION("campaign_briefing_return", CLIENTMATCHRETURNCAPTION());
    CLIENTFITLABELCAUSE("campaign_briefing_status", "");
  } else {
    CLIENTFITLABELCAUSE("campaign_debrief_status", "");
  }
}

void HANDLECAMPAIGNBRIEFINGINPUT(GAMESTATE& match, CAMPAIGNSTATE& state, CAMPAIGNMISSIONRUNTIME& runtime,
                                 const std::string& savepath, CLIENTSCREEN& currentscreen, int64_t& campaignactive,
                                 std::string& menustatus, bool forced) {
  const bool begin = forced || GUI_BUTTONPRESSED("campaign_briefing_begin");
  if (begin && !forced && CLIENTUSESCAMPAIGNPACING()) {
    // The chart launches through a forced begin; the briefing stays
    // unacknowledged until then.
    SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN = SCREENCAMPAIGNBRIEFING;
    CLIENT.CAMPAIGNCHARTSTATUS.clear();
    currentscreen = SCREENCAMPAIGNCHART;
    return;
  }
  if (begin) {
    std::string failure;
    CAMPAIGNMISSIONDEFINITION definition;
    if (!CAMPAIGNMISSIONACKNOWLEDGEBRIEFING(runtime, state))
      failure = NOTACKNOWLEDGED;
    else if (!PRESENTATION.STANDALONEACTIVE && !saved(state, match, runtime, savepath))
      failure = notSaved(CHECKPOINTNOTSAVED);
    else if (!CAMPAIGNGETMISSIONFORFACTION(state.FACTION, state.CURRENTMISSION, definition))
      failure = ASSIGNMENTGONE;
    if (!failure.empty()) {
      CLIENT.CAMPAIGNCHARTSTATUS = failure;
      CLIENTFITLABELCAUSE("campaign_briefing_status", failure);
    } else {
      // The menu's line told of the mission being started ("Starting ...
      // mission 1: ..."); under way, the next visit to the menu, by whatever
      // way out, must not say so again.
      menustatus.clear();
      ENTERCAMPAIGNTRAININGSESSION(definition);
    }
  }
  if (!GUI_BUTTONPRESSED("campaign_briefing_return")) return;
  if (PRESENTATION.STANDALONEACTIVE) {
    // A standalone mission, alone or on a shared bridge, leaves by the
    // decision every match's way out takes.
    leaveByDecision(LEAVEWAYBRIEFING);
  } else if (saved(state, match, runtime, savepath)) {
    leaveForMainMenu(currentscreen, campaignactive, menustatus, "Campaign saved before mission launch.");
  } else {
    CLIENTFITLABELCAUSE("campaign_briefing_status", notSaved(CAMPAIGNNOTSAVED));
  }
}

void HANDLECAMPAIGNDEBRIEFINPUT(GAMESTATE& match, CAMPAIGNSTATE& state, CAMPAIGNMISSIONRUNTIME& runtime,
                                GAMEEVENTBATCH& startevents, const std::string& savepath,
                                const SCENARIOCATALOG& scenarios, CLIENTSCREEN& currentscreen, std::string& matchtitle,
                                int64_t& allocatingship, int64_t& campaignactive, std::string& menustatus) {
  if (PRESENTATION.STANDALONEACTIVE) {
    // A standalone mission neither saves nor retries: both ways lead where
    // it was started from, Custom Game or, on a shared bridge, Multiplayer.
    if (GUI_BUTTONPRESSED("campaign_debrief_exit") || GUI_BUTTONPRESSED("campaign_debrief_continue"))
      leaveByDecision(LEAVEWAYREVIEW);
    return;
  }
  if (GUI_BUTTONPRESSED("campaign_debrief_continue"))
    debriefContinue(match, state, runtime, startevents, savepath, scenarios, currentscreen, matchtitle,
                    allocatingship, campaignactive, menustatus);
  if (GUI_BUTTONPRESSED("campaign_debrief_retry"))
    debriefRetry(match, state, runtime, startevents, savepath, scenarios, currentscreen, allocatingship);
  if (GUI_BUTTONPRESSED("campaign_debrief_exit")) {
    if (saved(state, match, runtime, savepath))
      leaveForMainMenu(currentscreen, campaignactive, menustatus,
                       runtime.FAILED ? "Failed assignment saved for review."
                                      : "Completed mission report saved for review.");
    else
      CLIENTFITLABELCAUSE("campaign_debrief_status", notSaved(REPORTNOTSAVED));
  }
}

void CLIENTREPORTNETWORKSTEP(bool acceptCommands) {
  CLIENTNETWORKSTEPSCREEN step = CAMPAIGNREPORTNETWORKSTEP;
  step.ANSWERSCOMMANDS = acceptCommands ? -1 : 0;
  const CLIENTSCREEN screen = CLIENT.CURRENTSCREEN;
  const std::string before = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  (void)CLIENTMATCHNETWORKSTEP(step);  // a lost host has taken the client to the main menu
  // What the crew is told of the others (a departure, the host's silence and
  // its end) shows on the report's own line; the routine words do not.
  const std::string& said = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  if (CLIENT.CURRENTSCREEN != screen || said == before || said == step.HOSTACCEPTED || said == step.SYNCHRONIZED)
    return;
  CLIENTFITLABELCAUSE(screen == SCREENCAMPAIGNBRIEFING ? "campaign_briefing_status" : "campaign_debrief_status", said);
}

void CLIENTINSTALLCAMPAIGNREPORTSCREENS() {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATECAMPAIGNREPORT] = CLIENTCREATECAMPAIGNREPORTWIDGETS;
  // One call shows the report panels with whichever of the two screens is
  // current; the debrief's slot makes it, after the briefing's in the show
  // order.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNDEBRIEF)].SHOWWIDGETS = [](bool) {
    SETCAMPAIGNREPORTWIDGETSACTIVE(CLIENT.CURRENTSCREEN == SCREENCAMPAIGNBRIEFING,
                                   CLIENT.CURRENTSCREEN == SCREENCAMPAIGNDEBRIEF);
  };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNBRIEFING)].LAYOUT = briefingFrame;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNDEBRIEF)].LAYOUT = debriefFrame;
  // A shared bridge goes on while its crew reads: the briefing still takes
  // the others' orders, the debrief only keeps them in step; a lost host
  // ends the match for a client here too. A departure is asked about and
  // decided over these screens as over the match screens (the dialog
  // answers itself).
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNBRIEFING)].INPUT = [] {
    CLIENTREPORTNETWORKSTEP(true);
    if (CLIENT.CURRENTSCREEN != SCREENCAMPAIGNBRIEFING || leaveQuestionAnswered()) return;
    HANDLECAMPAIGNBRIEFINGINPUT(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.PLAYERCAMPAIGN,
                                PRESENTATION.MISSIONRUNTIME, OPERATIONSSTATE.CAMPAIGNSAVEPATH, CLIENT.CURRENTSCREEN,
                                PRESENTATION.CAMPAIGNACTIVE, OPERATIONSSTATE.MAINMENUSTATUSTEXT, false);
  };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNDEBRIEF)].INPUT = [] {
    CLIENTREPORTNETWORKSTEP(false);
    if (CLIENT.CURRENTSCREEN != SCREENCAMPAIGNDEBRIEF || leaveQuestionAnswered()) return;
    HANDLECAMPAIGNDEBRIEFINPUT(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.PLAYERCAMPAIGN,
                               PRESENTATION.MISSIONRUNTIME, CLIENT.MISSIONSTARTEVENTS, OPERATIONSSTATE.CAMPAIGNSAVEPATH,
                               PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, OPERATIONSSTATE.MATCHTITLE,
                               CLIENT.ENERGYSHIPINDEX, PRESENTATION.CAMPAIGNACTIVE, OPERATIONSSTATE.MAINMENUSTATUSTEXT);
  };
  // Read alone, a report has nothing that moves by itself; a shared bridge
  // keeps drawing the others' orders.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNBRIEFING)].RESTS = [] { return !PRESENTATION.MULTIPLAYERMATCHACTIVE; };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNDEBRIEF)].RESTS = [] { return !PRESENTATION.MULTIPLAYERMATCHACTIVE; };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNBRIEFING)].QUITLOSS = CLIENTSESSIONQUITLOSS;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNDEBRIEF)].QUITLOSS = CLIENTSESSIONQUITLOSS;
  CLIENTHOOK.MATCHWATCH = matchWatch;
}
