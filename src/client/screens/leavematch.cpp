// The one decision every way out of a match goes through; see leavematch.h.
#include "client/screens/leavematch.h"

#include "client/clientstate.h"
#include "client/operations/departures.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/screens/operationsflow.h"
#include "gui/core/widget.h"
#include "gui/widgets/confirmdialog.h"
#include "rules/rules.h"

namespace {

constexpr std::string_view QUESTIONID = CLIENTLEAVEQUESTIONID;
constexpr std::string_view KEEPPLAYING = "Keep playing";

// What a way out asks, before the decision adds where it leads.
struct QUESTION {
  CLIENTLEAVESTEP STEP;
  std::string_view TITLE, TEXT, KEEP, LEAVE;
};

constexpr QUESTION ATONCE{LEAVEATONCE, {}, {}, {}, {}};
constexpr QUESTION SCENARIOEXIT{LEAVESCENARIOEXIT, {}, {}, {}, {}};
// A campaign's mission: saved first; asked only when that fails, the
// text then the save's failure and its cause.
constexpr QUESTION KEEPCAMPAIGN{LEAVEKEEPCAMPAIGN, "Leave the mission?",
                                           "Your current watch could not be saved.", KEEPPLAYING,
                                           "Leave without saving"};
constexpr QUESTION UNSAVED{LEAVEASK, "Leave the match?", "It is not saved.", KEEPPLAYING, "Leave"};
// A standalone mission keeps no save: leaving it loses what was done.
constexpr QUESTION MISSIONUNSAVED{LEAVEASK, "Leave the mission?", "A standalone mission is not saved.",
                                             KEEPPLAYING, "Leave"};
constexpr QUESTION ENDFORALL{LEAVEASK, "End the match for every player?",
                                        "Every other player's match ends with it.", KEEPPLAYING, "End Match"};
constexpr QUESTION LEAVENETWORK{LEAVEASK, "Leave the match?",
                                           "The other players play on without you.", KEEPPLAYING, "Leave"};
// Closing the window quits the program: the decision says only what is
// lost, and the quit question (the frame's) words the rest.
constexpr std::string_view ENDSSESSION = "Quitting will end this session.";
constexpr QUESTION QUITUNSAVED{LEAVEASK, {}, "The match is not saved.", {}, {}};
constexpr QUESTION QUITENDFORALL{LEAVEASK, {}, "The match ends for every player.", {}, {}};
constexpr QUESTION QUITNETWORK{LEAVEASK, {}, "You leave the match; the other players play on.", {}, {}};
constexpr QUESTION QUITSESSION{LEAVEASK, {}, ENDSSESSION, {}, {}};

// The campaign's branch of the leave: the mission saved as the checkpoint
// does; a failed save asks whether to leave without it, saying why. False
// when the caller leaves now (saved, or the question could not be made).
bool askWhenCampaignUnsaved(const CLIENTLEAVEDECISION& d) {
  std::string reason;
  if (OPERATIONSKEEPCAMPAIGN(reason)) return false;
  const std::string text = CLIENTSAVEFAILURETEXT(d.TEXT, reason);
  if (!CLIENTCONFIRMLEAVE(QUESTIONID, d.TITLE, text, d.KEEP, d.LEAVE) &&
      !CLIENTCONFIRMLEAVE(QUESTIONID, d.TITLE, d.TEXT, d.KEEP, d.LEAVE))
    return false;
  CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITASKLEAVE;
  return true;
}

}  // namespace

namespace {

// What is asked, by kind, before the decision says where it leads.
QUESTION askedFor(CLIENTLEAVEKIND kind, bool saved, bool decided, CLIENTLEAVEWAY way) {
  const bool window = way == LEAVEWAYWINDOW;
  switch (kind) {
    case LEAVEMATCHHOST:
    case LEAVEMATCHBRIDGEHOST:
      if (decided) return ATONCE;
      return window ? QUITENDFORALL : ENDFORALL;
    case LEAVEMATCHJOINED:
    case LEAVEMATCHBRIDGEJOINED:
      if (decided) return ATONCE;
      return window ? QUITNETWORK : LEAVENETWORK;
    case LEAVEMATCHEARLIER:
      // The earlier game's command bar asks its own two questions, the
      // second of which saves.
      if (way == LEAVEWAYCOMMAND && !decided) return SCENARIOEXIT;
      [[fallthrough]];
    case LEAVEMATCHLOCAL:
      if (decided || saved) return ATONCE;
      return window ? QUITUNSAVED : UNSAVED;
    case LEAVEMATCHMISSION:
      // A mission is replayed from Custom Game, but it keeps no save: every
      // way out of an undecided one asks, quitting the program in its words.
      // Its briefing has nothing played yet to lose, its review nothing left.
      if (decided || way == LEAVEWAYBRIEFING || way == LEAVEWAYREVIEW) return ATONCE;
      return window ? QUITSESSION : MISSIONUNSAVED;
    case LEAVEMATCHCAMPAIGN:
      // The quit question saves the campaign itself; every other way out,
      // decided or not, saves it here, so that no objective or turn since
      // the last checkpoint is lost.
      return window ? ATONCE : KEEPCAMPAIGN;
    default:
      return ATONCE;
  }
}

}  // namespace

CLIENTLEAVEDECISION CLIENTDECIDELEAVE(CLIENTLEAVEKIND kind, bool saved, bool decided, CLIENTLEAVEWAY way) {
  const QUESTION q = askedFor(kind, saved, decided, way);
  return {q.STEP, q.TITLE, q.TEXT, q.KEEP, q.LEAVE, CLIENTLEAVEDESTINATION(kind), CLIENTLEAVERETURNCAPTION(kind)};
}

CLIENTLEAVEPLACE CLIENTLEAVEDESTINATION(CLIENTLEAVEKIND kind) {
  if (CLIENTLEAVEKINDISNETWORK(kind)) return LEAVETOMULTIPLAYER;
  if (kind == LEAVEMATCHMISSION) return LEAVETOMISSIONS;
  if (kind == LEAVEMATCHCAMPAIGN) return LEAVETOMAINMENU;
  return LEAVETOCUSTOMGAME;
}

CLIENTLEAVECAPTION CLIENTLEAVERETURNCAPTION(CLIENTLEAVEKIND kind) {
  switch (CLIENTLEAVEDESTINATION(kind)) {
    case LEAVETOMULTIPLAYER: return {"Return to Multiplayer", "Multiplayer"};
    case LEAVETOMAINMENU: return {"Save and Main Menu", "Main Menu"};
    default:
      if (kind == LEAVEMATCHEARLIER) return {"Scenario Control", "Scenario Control"};
      return {"Return to Custom Game", "Custom Game"};
  }
}

bool CLIENTLEAVEKINDISNETWORK(CLIENTLEAVEKIND kind) {
  return kind == LEAVEMATCHHOST || kind == LEAVEMATCHJOINED || kind == LEAVEMATCHBRIDGEHOST ||
         kind == LEAVEMATCHBRIDGEJOINED;
}

bool CLIENTLEAVEKINDISHOST(CLIENTLEAVEKIND kind) { return kind == LEAVEMATCHHOST || kind == LEAVEMATCHBRIDGEHOST; }

CLIENTLEAVEKIND CLIENTLEAVEMATCHKIND() {
  // A match started in Multiplayer stays a network match when its network
  // has gone (a host that left a decided match leaves its players' result
  // up): it still leads back to Multiplayer.
  if (PRESENTATION.MULTIPLAYERMATCHACTIVE || CLIENT.MATCHFROMLOBBY) {
    if (PRESENTATION.STANDALONEACTIVE)
      return PRESENTATION.MULTIPLAYERHOSTROLE ? LEAVEMATCHBRIDGEHOST : LEAVEMATCHBRIDGEJOINED;
    return PRESENTATION.MULTIPLAYERHOSTROLE ? LEAVEMATCHHOST : LEAVEMATCHJOINED;
  }
  if (PRESENTATION.STANDALONEACTIVE) return LEAVEMATCHMISSION;
  if (PRESENTATION.CAMPAIGNACTIVE) return LEAVEMATCHCAMPAIGN;
  return CLIENTUSESORIGINALDATA() ? LEAVEMATCHEARLIER : LEAVEMATCHLOCAL;
}

bool CLIENTLEAVEMATCHDECIDED() {
  return OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED ||
         GAMEGETMATCHOUTCOME(OPERATIONSSTATE.CLIENTGAMESTATE) != MATCHOUTCOME_UNDECIDED;
}

CLIENTLEAVEDECISION CLIENTLEAVEDECISIONNOW(CLIENTLEAVEWAY way) {
  return CLIENTDECIDELEAVE(CLIENTLEAVEMATCHKIND(), OPERATIONSMATCHASSAVED(), CLIENTLEAVEMATCHDECIDED(), way);
}

bool CLIENTASKBEFORELEAVING(CLIENTLEAVEWAY way) {
  if (GUI_FINDWIDGET(QUESTIONID)) return true;  // already asking
  // The departure dialog (or a joined player's "No answer") takes input
  // while it is open: the leave waits until it is answered.
  if (CLIENTDEPARTUREDIALOGSHOWN()) return true;
  const CLIENTLEAVEDECISION d = CLIENTLEAVEDECISIONNOW(way);
  if (d.STEP == LEAVEKEEPCAMPAIGN) return askWhenCampaignUnsaved(d);
  if (d.STEP != LEAVEASK) return false;
  if (!CLIENTCONFIRMLEAVE(QUESTIONID, d.TITLE, d.TEXT, d.KEEP, d.LEAVE)) return false;
  CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITASKLEAVE;
  return true;
}

bool CLIENTLEAVEASKED(CLIENTLEAVEWAY way) {
  if (!CLIENTASKBEFORELEAVING(way)) return false;
  SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
  return true;
}

CLIENTLEAVEANSWER CLIENTLEAVEQUESTIONSTEP() {
  WIDGET_STRUCT_* question = GUI_FINDWIDGET(QUESTIONID);
  if (!question) {
    if (CLIENT.SCENARIOEXITSTEP == OPERATIONSEXITASKLEAVE) CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITCLOSED;
    return LEAVEQUESTIONNONE;
  }
  const int64_t answer = CONFIRMDIALOG_GETRESULTSTATE(question);
  if (answer == 0) return LEAVEQUESTIONOPEN;
  CLIENTCLOSELEAVEQUESTION();
  return answer == 1 ? LEAVEQUESTIONGO : LEAVEQUESTIONKEEP;
}

void CLIENTCLOSELEAVEQUESTION() {
  if (WIDGET_STRUCT_* q = GUI_FINDWIDGET(QUESTIONID)) (void)GUI_REMOVEWIDGETPTR(q);  // found just before
  if (CLIENT.SCENARIOEXITSTEP == OPERATIONSEXITASKLEAVE) CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITCLOSED;
}

bool CLIENTLEAVEASKSON(CLIENTSCREEN screen) {
  return screen == SCREENENERGYALLOCATION || screen == SCREENOPERATIONS || screen == SCREENCAMPAIGNBRIEFING ||
         screen == SCREENCAMPAIGNDEBRIEF;
}

std::string CLIENTMATCHRETURNCAPTION() { return std::string(CLIENTLEAVERETURNCAPTION(CLIENTLEAVEMATCHKIND()).LONG); }

std::string_view CLIENTLEFTMATCHTEXT(CLIENTLEAVEKIND kind, bool decided) {
  if (decided) return "The match is over. You are back in Multiplayer.";
  return CLIENTLEAVEKINDISHOST(kind) ? "You ended the match for every player. You are back in Multiplayer."
                                : "You left the match. You are back in Multiplayer.";
}

CLIENTQUITLOSS CLIENTMATCHQUITLOSS() {
  const CLIENTLEAVEDECISION d = CLIENTLEAVEDECISIONNOW(LEAVEWAYWINDOW);
  return {d.STEP == LEAVEASK ? d.TEXT : std::string_view{}};
}

CLIENTQUITLOSS CLIENTSESSIONQUITLOSS() {
  if (CLIENTLEAVEKINDISNETWORK(CLIENTLEAVEMATCHKIND())) return CLIENTMATCHQUITLOSS();
  return {ENDSSESSION};
}
