// The leave decision's table: every way out of every kind of match, and the
// acknowledgement of the question a match screen's way asks.
#include "client/screens/leavematch.h"

#include <gtest/gtest.h>

#include <string>

#include "client/clientfixture.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/soundeffects.h"
#include "client/screens/operationsflow.h"

namespace {

struct EXPECTED {
  CLIENTLEAVESTEP STEP;
  const char* TITLE;
  const char* TEXT;
  const char* LEAVE;
};

constexpr EXPECTED ATONCE{LEAVEATONCE, "", "", ""};
constexpr EXPECTED KEEPCAMPAIGN{LEAVEKEEPCAMPAIGN, "Leave the mission?", "Your current watch could not be saved.",
                                "Leave without saving"};

// What the player is asked, by kind of match, for an undecided match that
// is not saved, and for one that is; the window's way gives only what is
// lost, which the quit question asks with its own title and buttons. The
// two report ways (a mission's briefing and review) ask as `report` says.
struct ROW {
  const char* what;
  CLIENTLEAVEKIND kind;
  EXPECTED unsaved, saved, window, savedwindow, report;
  CLIENTLEAVEPLACE leadsto;
  const char* caption;
};

constexpr EXPECTED ENDFORALL{LEAVEASK, "End the match for every player?", "Every other player's match ends with it.",
                             "End Match"};
constexpr EXPECTED QUITENDFORALL{LEAVEASK, "", "The match ends for every player.", ""};
constexpr EXPECTED LEAVENETWORK{LEAVEASK, "Leave the match?", "The other players play on without you.", "Leave"};
constexpr EXPECTED QUITNETWORK{LEAVEASK, "", "You leave the match; the other players play on.", ""};
constexpr EXPECTED MISSIONUNSAVED{LEAVEASK, "Leave the mission?", "A standalone mission is not saved.", "Leave"};
constexpr EXPECTED QUITSESSION{LEAVEASK, "", "Quitting will end this session.", ""};

const ROW ROWS[] = {
    {"solo or hot-seat", LEAVEMATCHLOCAL, {LEAVEASK, "Leave the match?", "It is not saved.", "Leave"}, ATONCE,
     {LEAVEASK, "", "The match is not saved.", ""}, ATONCE,
     {LEAVEASK, "Leave the match?", "It is not saved.", "Leave"}, LEAVETOCUSTOMGAME, "Return to Custom Game"},
    {"earlier content", LEAVEMATCHEARLIER, {LEAVEASK, "Leave the match?", "It is not saved.", "Leave"}, ATONCE,
     {LEAVEASK, "", "The match is not saved.", ""}, ATONCE,
     {LEAVEASK, "Leave the match?", "It is not saved.", "Leave"}, LEAVETOCUSTOMGAME, "Scenario Control"},
    // A campaign is saved on the way out (the quit question saves it
    // itself); only a failed save asks, in the words below.
    {"campaign", LEAVEMATCHCAMPAIGN, KEEPCAMPAIGN, KEEPCAMPAIGN, ATONCE, ATONCE, KEEPCAMPAIGN, LEAVETOMAINMENU,
     "Save and Main Menu"},
    // A standalone mission keeps no save: saved or not, it asks, but not on
    // its briefing (nothing played yet) or its review (nothing left).
    {"campaign mission", LEAVEMATCHMISSION, MISSIONUNSAVED, MISSIONUNSAVED, QUITSESSION, QUITSESSION, ATONCE,
     LEAVETOMISSIONS, "Return to Custom Game"},
    {"network host", LEAVEMATCHHOST, ENDFORALL, ENDFORALL, QUITENDFORALL, QUITENDFORALL, ENDFORALL,
     LEAVETOMULTIPLAYER, "Return to Multiplayer"},
    {"network joined", LEAVEMATCHJOINED, LEAVENETWORK, LEAVENETWORK, QUITNETWORK, QUITNETWORK, LEAVENETWORK,
     LEAVETOMULTIPLAYER, "Return to Multiplayer"},
    // A campaign mission hosted over the network is a network match first,
    // on its briefing and review too.
    {"shared bridge host", LEAVEMATCHBRIDGEHOST, ENDFORALL, ENDFORALL, QUITENDFORALL, QUITENDFORALL, ENDFORALL,
     LEAVETOMULTIPLAYER, "Return to Multiplayer"},
    {"shared bridge joined", LEAVEMATCHBRIDGEJOINED, LEAVENETWORK, LEAVENETWORK, QUITNETWORK, QUITNETWORK,
     LEAVENETWORK, LEAVETOMULTIPLAYER, "Return to Multiplayer"},
};

void expectDecision(const CLIENTLEAVEDECISION& d, const EXPECTED& e) {
  EXPECT_EQ(d.STEP, e.STEP);
  EXPECT_EQ(std::string(d.TITLE), e.TITLE);
  EXPECT_EQ(std::string(d.TEXT), e.TEXT);
  EXPECT_EQ(std::string(d.LEAVE), e.LEAVE);
  // The leave question's own keep button; the quit question words its own.
  EXPECT_EQ(std::string(d.KEEP), d.STEP != LEAVEATONCE && *e.LEAVE ? "Keep playing" : "");
}

// Every way out, in the order of their numbers.
const CLIENTLEAVEWAY WAYS[] = {LEAVEWAYCOMMAND, LEAVEWAYKEY,    LEAVEWAYHALT,     LEAVEWAYTURNEXIT,
                               LEAVEWAYRESULT,  LEAVEWAYWINDOW, LEAVEWAYBRIEFING, LEAVEWAYREVIEW};

TEST(LeaveDecision, EveryWayOutOfEveryKindOfMatch) {
  static_assert(sizeof ROWS / sizeof ROWS[0] == LEAVEMATCHKINDS, "a kind of match the table does not try");
  static_assert(sizeof WAYS / sizeof WAYS[0] == LEAVEWAYS, "a way out the table does not try");
  for (const ROW& r : ROWS) {
    for (int64_t i = 0; i < LEAVEWAYS; ++i) {
      const CLIENTLEAVEWAY way = WAYS[i];
      SCOPED_TRACE(std::string(r.what) + ", way " + std::to_string(i));
      const bool window = way == LEAVEWAYWINDOW;
      const bool report = way == LEAVEWAYBRIEFING || way == LEAVEWAYREVIEW;
      // The earlier game's command bar return asks its own two questions.
      if (r.kind == LEAVEMATCHEARLIER && way == LEAVEWAYCOMMAND) {
        EXPECT_EQ(CLIENTDECIDELEAVE(r.kind, false, false, way).STEP, LEAVESCENARIOEXIT);
        EXPECT_EQ(CLIENTDECIDELEAVE(r.kind, true, false, way).STEP, LEAVESCENARIOEXIT);
      } else if (report) {
        expectDecision(CLIENTDECIDELEAVE(r.kind, false, false, way), r.report);
      } else {
        expectDecision(CLIENTDECIDELEAVE(r.kind, false, false, way), window ? r.window : r.unsaved);
        expectDecision(CLIENTDECIDELEAVE(r.kind, true, false, way), window ? r.savedwindow : r.saved);
      }
      // A decided match has nothing left to lose, whatever the way; a
      // campaign still keeps what its mission achieved.
      const EXPECTED& decided = r.kind == LEAVEMATCHCAMPAIGN && !window ? KEEPCAMPAIGN : ATONCE;
      expectDecision(CLIENTDECIDELEAVE(r.kind, false, true, way), decided);
      expectDecision(CLIENTDECIDELEAVE(r.kind, true, true, way), decided);
      // Every way of a kind leads to one place, and its returns say so.
      const CLIENTLEAVEDECISION d = CLIENTDECIDELEAVE(r.kind, false, false, way);
      EXPECT_EQ(d.LEADSTO, r.leadsto);
      EXPECT_EQ(std::string(d.CAPTION.LONG), r.caption);
      EXPECT_FALSE(d.CAPTION.SHORT.empty());
      EXPECT_LE(d.CAPTION.SHORT.size(), d.CAPTION.LONG.size());
    }
  }
}

TEST(LeaveDecision, TheMultiplayerScreenSaysWhatBecameOfTheMatch) {
  EXPECT_EQ(CLIENTLEFTMATCHTEXT(LEAVEMATCHHOST, false),
            "You ended the match for every player. You are back in Multiplayer.");
  EXPECT_EQ(CLIENTLEFTMATCHTEXT(LEAVEMATCHJOINED, false), "You left the match. You are back in Multiplayer.");
  EXPECT_EQ(CLIENTLEFTMATCHTEXT(LEAVEMATCHBRIDGEHOST, false),
            "You ended the match for every player. You are back in Multiplayer.");
  EXPECT_EQ(CLIENTLEFTMATCHTEXT(LEAVEMATCHBRIDGEJOINED, false), "You left the match. You are back in Multiplayer.");
  for (const CLIENTLEAVEKIND kind : {LEAVEMATCHHOST, LEAVEMATCHJOINED, LEAVEMATCHBRIDGEHOST, LEAVEMATCHLOCAL})
    EXPECT_EQ(CLIENTLEFTMATCHTEXT(kind, true), "The match is over. You are back in Multiplayer.");
}

}  // namespace

namespace {

// A way out taken from a match screen's key or button: where the decision
// asks, the question opens and its cue acknowledges it; where nothing would
// be lost, the caller leaves and nothing is heard.
using LeaveAsked = ClientTest;

TEST_F(LeaveAsked, TheQuestionIsAcknowledgedByItsCue) {
  startClient();
  struct Case {
    const char* what;
    CLIENTLEAVEWAY way;
    bool saved;
    bool asks;
  };
  const Case cases[] = {
      {"the allocation screen's key, unsaved", LEAVEWAYKEY, false, true},
      {"the command bar's return, unsaved", LEAVEWAYCOMMAND, false, true},
      {"the halt's exit, unsaved", LEAVEWAYHALT, false, true},
      {"the turn completion's exit, unsaved", LEAVEWAYTURNEXIT, false, true},
      {"the allocation screen's key, saved", LEAVEWAYKEY, true, false},
      {"the halt's exit, saved", LEAVEWAYHALT, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPERATIONSNOTEMATCHSAVED();
    if (!c.saved) OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN += 1;
    const int64_t heard = SOUNDEFFECTSPLAYEDCOUNT;
    EXPECT_EQ(CLIENTLEAVEASKED(c.way), c.asks);
    EXPECT_EQ(CLIENTLEAVEQUESTIONSTEP(), c.asks ? LEAVEQUESTIONOPEN : LEAVEQUESTIONNONE);
    EXPECT_EQ(SOUNDEFFECTSPLAYEDCOUNT - heard, c.asks ? 1 : 0);
    if (c.asks) {
      // The same way out again while the question is open still waits for it.
      EXPECT_TRUE(CLIENTASKBEFORELEAVING(c.way));
      EXPECT_EQ(CLIENTLEAVEQUESTIONSTEP(), LEAVEQUESTIONOPEN);
    }
    CLIENTCLOSELEAVEQUESTION();
  }
}

// The frame hides the operations screen's widgets on every other screen,
// every frame: a question asked on a mission's briefing or review, or on
// the allocation screen, must stay open there, and one left behind on any
// screen outside the match closes.
TEST_F(LeaveAsked, TheQuestionStaysOnTheScreensThatAskIt) {
  startClient();
  struct Case {
    const char* what;
    CLIENTSCREEN screen;
    bool stays;
  };
  const Case cases[] = {
      {"the allocation screen", SCREENENERGYALLOCATION, true},
      {"a mission's briefing", SCREENCAMPAIGNBRIEFING, true},
      {"a mission's review", SCREENCAMPAIGNDEBRIEF, true},
      {"the main menu", SCREENMAINMENU, false},
      {"the Multiplayer screen", SCREENMULTIPLAYERLOBBY, false},
      {"Custom Game", SCREENCUSTOMGAME, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPERATIONSNOTEMATCHSAVED();
    OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN += 1;
    ASSERT_TRUE(CLIENTLEAVEASKED(LEAVEWAYKEY));
    CLIENT.CURRENTSCREEN = c.screen;
    OPERATIONSSHOWWIDGETS(false);
    EXPECT_EQ(CLIENTLEAVEQUESTIONSTEP(), c.stays ? LEAVEQUESTIONOPEN : LEAVEQUESTIONNONE);
    CLIENTCLOSELEAVEQUESTION();
  }
}

}  // namespace

namespace {

using LeaveDestination = ClientTest;

// A match started in Multiplayer leads back there when its network has gone
// before the player leaves: a host that left a decided match leaves its
// players' result up, and its return still leads to Multiplayer.
TEST_F(LeaveDestination, ANetworkMatchWhoseHostLeftStillLeadsToMultiplayer) {
  startClient();
  CLIENT.MATCHFROMLOBBY = -1;
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;  // the host has gone
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_ONETEAM;
  EXPECT_EQ(CLIENTLEAVEMATCHKIND(), LEAVEMATCHJOINED);
  EXPECT_EQ(CLIENTMATCHRETURNCAPTION(), "Return to Multiplayer");
  OPERATIONSLEAVE();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
  EXPECT_EQ(CLIENT.LOBBYSTATUSTEXT, "The match is over. You are back in Multiplayer.");
  EXPECT_EQ(CLIENT.MATCHFROMLOBBY, 0);
  // Left, the next match is the player's own again.
  EXPECT_EQ(CLIENTLEAVEMATCHKIND(), LEAVEMATCHLOCAL);
}

}  // namespace
