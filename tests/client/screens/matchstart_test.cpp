// The match screens following the match: which screen a match needs, the
// step that goes there from the screen shown (and from nowhere else), and a
// continue that waits for the host's answer while the state it brings moves
// the screen; on "RIDGE" (a human ship against a robot starbase's side).
#include "client/screens/matchstart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/screens/operations.h"
#include "client/screens/operationsfixture.h"
#include "client/screens/operationsflow.h"
#include "maps/mapfixture.h"
#include "maps/maploader.h"
#include "scenarioworld/scenarioworld.h"
#include "ships/scenariosetup.h"

namespace {

// The RIDGE match, allocating, on the operations screen after one frame.
class MatchFollow : public OperationsTest {
 protected:
  void setUpMatch() override {
    auto world = std::make_unique<SCENARIOWORLDSTATE>();
    ASSERT_TRUE(VARDANEMAPBUILDSCENARIO(*MAPFIXTURE(), *world));
    ASSERT_TRUE(GAMEINITIALIZESCENARIO(game(), *world));
    ASSERT_EQ(game().PHASE, PHASE_ALLOCATION);
    ALLOCATING = std::make_unique<GAMESTATE>(game());
  }
  bool recordsCommands() const override { return false; }

  static inline std::unique_ptr<GAMESTATE> ALLOCATING;

  // The match in each state a test asks for.
  // DECIDED: allocating, with every ship but the first out of play (its
  // last foe lost as the turn ended).
  enum : int64_t { ALLOCATION, OPERATIONS, TURNCOMPLETE, DECIDED };
  static void matchIn(int64_t kind) {
    game() = *ALLOCATING;
    GAMESTATE& g = game();
    if (kind == OPERATIONS) {
      ASSERT_TRUE(OPERATIONSFIXTUREBEGINOPERATIONS(g));
    } else if (kind == TURNCOMPLETE) {
      g.TURNCOMPLETE = -1;
    } else if (kind == DECIDED) {
      for (int64_t ship = 1; ship < g.SHIPCOUNT; ++ship) g.WORLD.OBJECTS[g.SHIPS[ship].WORLDOBJECT].ACTIVE = 0;
      ASSERT_NE(GAMEGETMATCHOUTCOME(g), MATCHOUTCOME_UNDECIDED);
    }
  }
};

TEST_F(MatchFollow, TheScreenEachMatchNeeds) {
  struct Case {
    const char* what;
    int64_t kind;
    CLIENTSCREEN screen;
  };
  const Case cases[] = {
      {"a ship allocates", ALLOCATION, SCREENENERGYALLOCATION},
      {"the ships act", OPERATIONS, SCREENOPERATIONS},
      {"the turn awaits its continue", TURNCOMPLETE, SCREENOPERATIONS},
      {"a decided match shows its result", DECIDED, SCREENOPERATIONS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    matchIn(c.kind);
    EXPECT_EQ(CLIENTMATCHSCREEN(game()), c.screen);
  }
}

TEST_F(MatchFollow, TheStepGoesWhereTheMatchIsFromTheMatchScreensOnly) {
  struct Case {
    const char* what;
    CLIENTSCREEN shown;
    int64_t kind;
    bool moves;
    CLIENTSCREEN after;
  };
  const Case cases[] = {
      {"operations after anyone's continue: allocation", SCREENOPERATIONS, ALLOCATION, true,
       SCREENENERGYALLOCATION},
      {"allocation once every ship allocated: operations", SCREENENERGYALLOCATION, OPERATIONS, true,
       SCREENOPERATIONS},
      {"allocation at the turn's end: its dialog", SCREENENERGYALLOCATION, TURNCOMPLETE, true, SCREENOPERATIONS},
      {"allocation once the match is decided: its result", SCREENENERGYALLOCATION, DECIDED, true,
       SCREENOPERATIONS},
      {"operations while the ships act stays", SCREENOPERATIONS, OPERATIONS, false, SCREENOPERATIONS},
      {"operations at the turn's end stays", SCREENOPERATIONS, TURNCOMPLETE, false, SCREENOPERATIONS},
      {"allocation while a ship allocates stays", SCREENENERGYALLOCATION, ALLOCATION, false, SCREENENERGYALLOCATION},
      {"the main menu is not a match screen", SCREENMAINMENU, OPERATIONS, false, SCREENMAINMENU},
      {"nor the briefing", SCREENCAMPAIGNBRIEFING, OPERATIONS, false, SCREENCAMPAIGNBRIEFING},
      {"nor the custom game screen", SCREENCUSTOMGAME, ALLOCATION, false, SCREENCUSTOMGAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    matchIn(c.kind);
    CLIENT.CURRENTSCREEN = c.shown;
    CLIENT.SELFDESTRUCTPROMPTSHIP = c.shown == SCREENENERGYALLOCATION ? 0 : -1;
    OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_PULSER;
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    EXPECT_EQ(CLIENTFOLLOWMATCH(), c.moves);
    EXPECT_EQ(CLIENT.CURRENTSCREEN, c.after);
    if (c.moves) {
      EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE) << "every sub-mode reset";
      EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1);
      EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT,
                c.after == SCREENENERGYALLOCATION ? "Continuing to Energy Allocation." : "before");
    } else {
      EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_PULSER) << "nothing touched";
      EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "before");
    }
  }
  OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
}

// A network client's continue is only sent: the turn's dialog stays with the
// command's line; the host's next state, however late and whoever pressed
// continue, takes the client to allocation in the frame it arrives.
TEST_F(MatchFollow, AContinueWaitsForTheHostAndItsStateMovesTheScreen) {
  CLIENTSEAM.ORDERPATHSEND = record;
  RECORDERTEXT = "Command sent. Waiting for the host authority.";
  matchIn(TURNCOMPLETE);
  frame();
  ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  ASSERT_TRUE(visible("turn_continue"));
  key(SCANCODE_C);
  ASSERT_EQ(SENT.size(), 1u);
  EXPECT_EQ(SENT[0].KIND, COMMAND_CONTINUE);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS) << "the client's match still awaits its continue";
  EXPECT_EQ(status(), "Command sent. Waiting for the host authority.");
  frame();
  EXPECT_TRUE(shown("turn_continue"));
  // The host's state arrives (here straight into the match record, as the
  // network step copies it); the same frame leaves the operations screen.
  game() = *ALLOCATING;
  OPERATIONSINPUTSTAGE();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_EQ(status(), "Continuing to Energy Allocation.");
  CLIENTSEAM.ORDERPATHSEND = ORDERPATHSEND;
}

// A hot-seat match that reaches allocation decided (its last foe lost as
// the turn ended) shows its result at once: nobody allocates for a match
// that is over.
TEST_F(MatchFollow, ADecidedMatchShowsItsResultInsteadOfTheNextAllocation) {
  matchIn(ALLOCATION);
  CLIENT.CURRENTSCREEN = SCREENENERGYALLOCATION;
  frame();
  ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  matchIn(DECIDED);
  CLIENTFOLLOWMATCH();
  frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  EXPECT_NE(OPERATIONSSTATE.MATCHRESULTSHOWN, MATCHOUTCOME_UNDECIDED) << "the result is shown";
  EXPECT_TRUE(shown("match_result_return"));
  EXPECT_FALSE(shown("energy_begin_ops"));
}

// A tactical effect or a critical notice of the turn that ended (a CPU
// ship's last shot, while the host's continue arrives) does not stay over
// allocation.
TEST_F(MatchFollow, LeavingOperationsDropsTheEndedTurnsEffectsAndNotices) {
  matchIn(ALLOCATION);
  CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
  OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT = 1;
  OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT = 1;
  SETCRITICALNOTICEWIDGETSACTIVE(true);
  ASSERT_TRUE(shown("ops_critical_panel_fill"));
  EXPECT_TRUE(CLIENTFOLLOWMATCH());
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 0);
  EXPECT_FALSE(shown("ops_critical_panel_fill"));
}

}  // namespace
