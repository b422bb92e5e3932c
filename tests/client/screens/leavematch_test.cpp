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
  int64_t STEP;
  const char* TITLE;
  const char* TEXT;
  const char* LEAVE;
};

constexpr EXPECTED ATONCE{LEAVEATONCE, "", "", ""};
constexpr EXPECTED KEEPCAMPAIGN{LEAVEKEEPCAMPAIGN, "Leave the mission?", "Your current watch could not be saved.",
                                "Leave without saving"};

// What the player is asked, by kind of match, for an undecided match that
// is not saved, and for one that is; the window's way gives only what is
// lost, which the quit question asks with its own title and buttons.
struct ROW {
  const char* what;
  int64_t kind;
  EXPECTED unsaved, saved, window, savedwindow;
};

const ROW ROWS[] = {
    {"solo or hot-seat", LEAVEMATCHLOCAL, {LEAVEASK, "Leave the match?", "It is not saved.", "Leave"}, ATONCE,
     {LEAVEASK, "", "The match is not saved.", ""}, ATONCE},
    {"earlier content", LEAVEMATCHEARLIER, {LEAVEASK, "Leave the match?", "It is not saved.", "Leave"}, ATONCE,
     {LEAVEASK, "", "The match is not saved.", ""}, ATONCE},
    // A campaign is saved on the way out (the quit question saves it
    // itself); only a failed save asks, in the words below.
    {"campaign", LEAVEMATCHCAMPAIGN, KEEPCAMPAIGN, KEEPCAMPAIGN, ATONCE, ATONCE},
    // A standalone mission keeps no save: saved or not, it asks.
    {"campaign mission", LEAVEMATCHMISSION,
     {LEAVEASK, "Leave the mission?", "A standalone mission is not saved.", "Leave"},
     {LEAVEASK, "Leave the mission?", "A standalone mission is not saved.", "Leave"},
     {LEAVEASK, "", "Quitting will end this session.", ""},
     {LEAVEASK, "", "Quitting will end this session.", ""}},
    {"network host", LEAVEMATCHHOST,
     {LEAVEASK, "End the match for every player?", "Every other player's match ends with it.", "End Match"},
     {LEAVEASK, "End the match for every player?", "Every other player's match ends with it.", "End Match"},
     {LEAVEASK, "", "The match ends for every player.", ""},
     {LEAVEASK, "", "The match ends for every player.", ""}},
    {"network joined", LEAVEMATCHJOINED,
     {LEAVEASK, "Leave the match?", "The other players play on without you.", "Leave"},
     {LEAVEASK, "Leave the match?", "The other players play on without you.", "Leave"},
     {LEAVEASK, "", "You leave the match; the other players play on.", ""},
     {LEAVEASK, "", "You leave the match; the other players play on.", ""}},
};

void expectDecision(const CLIENTLEAVEDECISION& d, const EXPECTED& e) {
  EXPECT_EQ(d.STEP, e.STEP);
  EXPECT_EQ(std::string(d.TITLE), e.TITLE);
  EXPECT_EQ(std::string(d.TEXT), e.TEXT);
  EXPECT_EQ(std::string(d.LEAVE), e.LEAVE);
  // The leave question's own keep button; the quit question words its own.
  EXPECT_EQ(std::string(d.KEEP), d.STEP != LEAVEATONCE && *e.LEAVE ? "Keep playing" : "");
}

TEST(LeaveDecision, EveryWayOutOfEveryKindOfMatch) {
  for (const ROW& r : ROWS) {
    for (int64_t way = 0; way < LEAVEWAYS; ++way) {
      SCOPED_TRACE(std::string(r.what) + ", way " + std::to_string(way));
      const bool window = way == LEAVEWAYWINDOW;
      // The earlier game's command bar return asks its own two questions.
      if (r.kind == LEAVEMATCHEARLIER && way == LEAVEWAYCOMMAND) {
        EXPECT_EQ(CLIENTDECIDELEAVE(r.kind, false, false, way).STEP, LEAVESCENARIOEXIT);
        EXPECT_EQ(CLIENTDECIDELEAVE(r.kind, true, false, way).STEP, LEAVESCENARIOEXIT);
      } else {
        expectDecision(CLIENTDECIDELEAVE(r.kind, false, false, way), window ? r.window : r.unsaved);
        expectDecision(CLIENTDECIDELEAVE(r.kind, true, false, way), window ? r.savedwindow : r.saved);
      }
      // A decided match has nothing left to lose, whatever the way; a
      // campaign still keeps what its mission achieved.
      const EXPECTED& decided = r.kind == LEAVEMATCHCAMPAIGN && !window ? KEEPCAMPAIGN : ATONCE;
      expectDecision(CLIENTDECIDELEAVE(r.kind, false, true, way), decided);
      expectDecision(CLIENTDECIDELEAVE(r.kind, true, true, way), decided);
    }
  }
  // A kind the table does not know leaves at once.
  expectDecision(CLIENTDECIDELEAVE(LEAVEMATCHKINDS, false, false, LEAVEWAYKEY), ATONCE);
}

TEST(LeaveDecision, TheMultiplayerScreenSaysWhatBecameOfTheMatch) {
  EXPECT_EQ(CLIENTLEFTMATCHTEXT(LEAVEMATCHHOST, false),
            "You ended the match for every player. You are back in Multiplayer.");
  EXPECT_EQ(CLIENTLEFTMATCHTEXT(LEAVEMATCHJOINED, false), "You left the match. You are back in Multiplayer.");
  for (const int64_t kind : {LEAVEMATCHHOST, LEAVEMATCHJOINED, LEAVEMATCHLOCAL})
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
    int64_t way;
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
    CLIENTCLOSELEAVEQUESTION();
  }
}

}  // namespace
