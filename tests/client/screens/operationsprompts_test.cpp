// The confirmation prompt in the operations frame: relinquish and skip open
// it for the acting ship, the press that opened it does not answer it, a
// confirmed handoff sends its command and ends the targeting sub-modes, and
// another acting ship expires it without sending anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/operations/availability.h"
#include "client/operations/maptargeting.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/prompts.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "gui/widgets/label.h"
#include "gui/widgets/themeframe.h"
#include "operationsfixture.h"
#include "platform/input.h"
#include "rules/rules.h"
#include "rules/schedule.h"
#include "ships/setup.h"

namespace {

// A training match in its operations, every ship available.
class OperationsPrompt : public OperationsTest {
 protected:
  // Puts the training match straight into its operations phase, without playing up to it. Every
  // ship takes part and is marked available, so an acting ship can be found; the assertion stops
  // the set-up if none is, since the tests compare against that index.
  void setUpMatch() override {
    GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
    ASSERT_TRUE(GAMEINITIALIZETRAINING(g));
    g.PHASE = PHASE_OPERATIONS;
    g.OPERATIONS.PARTICIPANTCOUNT = g.SHIPCOUNT;
    // Availability is a flag with -1 for true. A later test writes 0 to the same fields, which
    // leaves no acting ship.
    for (int64_t i = 0; i < g.SHIPCOUNT; ++i) g.OPERATIONS.AVAILABLE[i] = -1;
    ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
    ASSERT_GE(ship, 0);
  }
  // Index of the acting ship found by the set-up, -1 until then.
  int64_t ship = -1;
};

// Follows one prompt from opening to sending. R opens it while Y is already down, the release of
// all keys arms it, and a fresh Y confirms.
TEST_F(OperationsPrompt, RelinquishOpensAndYHeldConfirmsOnlyAfterARelease) {
  INPUT_MOCKKEY(SCANCODE_R, 1);  // R, the relinquish shortcut
  // Both keys go down before the same frame, so Y is held at the moment the prompt opens. If held
  // keys counted as an answer, the frames below would send the command.
  INPUT_MOCKKEY(SCANCODE_Y, 1);  // Y held from the opening frame on
  frame();
  INPUT_MOCKKEY(SCANCODE_R, 0);
  EXPECT_EQ(status(), "Confirm ending this ship's current action.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEACKNOWLEDGE}));
  EXPECT_TRUE(OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION));
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCONFIRMATION.SHIP, ship);
  EXPECT_TRUE(shown("ops_confirmation_yes"));
  EXPECT_EQ(caption("ops_confirmation_prompt"), "Confirm ending this ship's current action?");
  frame();
  frame();
  EXPECT_TRUE(SENT.empty()) << "Y held since the prompt opened does not answer it";
  INPUT_MOCKKEY(SCANCODE_Y, 0);
  frame();  // nothing held: arms
  EXPECT_TRUE(SENT.empty());
  // The targeting sub-modes are set only now, after the prompt opened and armed, so that finding
  // them reset below shows the confirmation ended them and not the opening.
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTMINE;
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSEDESTINATION;
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = 3;
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMREPAIR;
  INPUT_MOCKKEY(SCANCODE_Y, 1);
  frame();
  INPUT_MOCKKEY(SCANCODE_Y, 0);
  // Exactly one command goes out, for the ship that opened the prompt.
  ASSERT_EQ(SENT.size(), 1u);
  EXPECT_EQ(SENT[0].KIND, COMMAND_RELINQUISH);
  EXPECT_EQ(SENT[0].SHIP, ship);
  EXPECT_FALSE(OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION));
  EXPECT_FALSE(shown("ops_confirmation_yes"));
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSDEPLOYMENTNONE);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRACTORMODE, OPERATIONSTRACTORNONE);
  // The chosen tractor object goes back to -1 along with its mode, so no stale target is left for
  // the next tow.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX, -1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE, OPERATIONSTEAMNONE);
}

// Content selection 0 gives the prompt the earlier game's wording and colours. Once armed, a key
// other than Y cancels: nothing is sent and the status line says so.
TEST_F(OperationsPrompt, SkipInTheEarlierGameWordingCancelsOnAnyKey) {
  PRESENTATION.CONTENTSELECTION = 0;
  INPUT_MOCKKEY(SCANCODE_K, 1);  // K, the skip shortcut
  frame();
  INPUT_MOCKKEY(SCANCODE_K, 0);
  EXPECT_EQ(status(), "CONFIRM Skip remainder of turn");
  EXPECT_EQ(caption("ops_confirmation_yes"), "[ YES ]");
  EXPECT_EQ(caption("ops_confirmation_no"), "[ NO ]");
  frame();  // arms; the frame keeps the earlier game's look
  EXPECT_TRUE(shown("ops_confirmation_no"));
  // The colours are read after a second frame, so a later frame that put the usual panel colours
  // back would be caught here.
  EXPECT_EQ(static_cast<const THEMEFRAMEDATA*>(W("ops_confirmation_panel_fill")->DATA)->COLOR, 0xFFAA0000u);
  EXPECT_EQ(static_cast<const THEMEFRAMEDATA*>(W("ops_confirmation_panel_border")->DATA)->COLOR, 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<const LABELDATA*>(W("ops_confirmation_prompt")->DATA)->TEXTCOLOR, 0xFFFFFFFFu);
  INPUT_MOCKKEY(SCANCODE_A, 1);  // some key other than Y
  frame();
  INPUT_MOCKKEY(SCANCODE_A, 0);
  EXPECT_TRUE(SENT.empty());
  EXPECT_FALSE(OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION));
  EXPECT_EQ(status(), "Command handoff cancelled.");
}

// Opens the prompt directly for a ship that is not acting, which stands in for the acting ship
// changing while the prompt is up.
TEST_F(OperationsPrompt, ANewActingShipExpiresItUnarmedAndSendsNothing) {
  ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(OPERATIONSSTATE.OPERATIONSCONFIRMATION, OPERATIONSPROMPTSKIP, ship + 1));
  // Forgets the cues so far, so that the list checked below holds the expiry's cue alone.
  CUERECORDER::PLAYED.clear();
  // Y is down in the very frame that finds the mismatch, yet the expiry wins and no command is
  // sent.
  INPUT_MOCKKEY(SCANCODE_Y, 1);
  frame();
  INPUT_MOCKKEY(SCANCODE_Y, 0);
  EXPECT_TRUE(SENT.empty());
  EXPECT_EQ(status(), "Command handoff expired because the active ship changed.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
  // An expired prompt is emptied, kind and ship both, so it cannot come back if that ship acts
  // later.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCONFIRMATION.KIND, OPERATIONSPROMPTNOCONFIRMATION);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCONFIRMATION.SHIP, -1);
}

TEST_F(OperationsPrompt, NoActingShipRefusesTheConfirmation) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  // With nobody available the search for the acting ship returns a negative index, which the next
  // line confirms before the order is tried.
  for (int64_t i = 0; i < g.SHIPCOUNT; ++i) g.OPERATIONS.AVAILABLE[i] = 0;
  ASSERT_LT(OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g), 0);
  // The order is called directly, without a key or a frame, so the status and cue come from its
  // own refusal.
  OPERATIONSHANDOFFORDER(OPERATIONSPROMPTRELINQUISH);
  EXPECT_EQ(status(), "Relinquish confirmation is unavailable for this ship.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
  EXPECT_FALSE(OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION));
}

// A queued notice shows over the map in the frame, and the frame after the
// queue empties it is gone; meanwhile the handoff orders wait.
TEST_F(OperationsPrompt, AQueuedCriticalNoticeShowsAndHoldsTheOrders) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  // The notice names the world object of ship 1, and the caption checked below is built from that
  // ship's name.
  OPERATIONSCRITICALNOTICEAPPENDCUE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, CRITICALNOTICE_DEVICEHIT,
                                    g.SHIPS[1].WORLDOBJECT, 2, 5, 0, 0, 100);
  // The same key opened the confirmation in the first test; here the queued notice must keep it
  // shut.
  INPUT_MOCKKEY(SCANCODE_R, 1);
  frame();
  INPUT_MOCKKEY(SCANCODE_R, 0);
  EXPECT_TRUE(shown("ops_critical_backdrop_fill"));
  EXPECT_EQ(caption("ops_critical_ship"), "CONTACT: " + g.SHIPS[1].NAME.STR());
  EXPECT_FALSE(OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION))
      << "no order while a notice is queued";
  // Emptying the queue does not itself hide the panel; the frame after it does.
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  frame();
  EXPECT_FALSE(shown("ops_critical_backdrop_fill"));
}

// The feedback prompt shows its message and footer, and a click once armed
// dismisses it with cue 3 and an empty status line.
TEST_F(OperationsPrompt, FeedbackShowsAndAClickDismissesIt) {
  ASSERT_TRUE(OPERATIONSFEEDBACKOPEN(OPERATIONSSTATE.OPERATIONSFEEDBACK, OPERATIONSPROMPTNOREPAIRCAPACITY, ship));
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Damage Control is unavailable.";
  // The button is already down in the prompt's first frame, as it would be after the click that
  // led there.
  INPUT_MOCKMOUSE(5, 5, MOUSEBUTTON_PRIMARY, 0);
  frame();
  EXPECT_TRUE(OPERATIONSFEEDBACKISACTIVE(OPERATIONSSTATE.OPERATIONSFEEDBACK))
      << "the click that led to it does not close it";
  INPUT_MOCKMOUSE(5, 5, 0, 0);
  frame();  // arms
  EXPECT_TRUE(shown("ops_feedback_message"));
  EXPECT_EQ(caption("ops_feedback_message"), "Repair crews have no powered or transferred capacity.");
  EXPECT_EQ(caption("ops_feedback_footer"), "ANY KEY OR CLICK TO RETURN");
  // Only the cue of the dismissing click is to be counted.
  CUERECORDER::PLAYED.clear();
  INPUT_MOCKMOUSE(5, 5, MOUSEBUTTON_PRIMARY, 0);
  frame();
  INPUT_MOCKMOUSE(5, 5, 0, 0);
  EXPECT_FALSE(OPERATIONSFEEDBACKISACTIVE(OPERATIONSSTATE.OPERATIONSFEEDBACK));
  EXPECT_EQ(status(), "");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUECANCEL}));
  // The prompt's state ends in the frame of the click; its widgets are checked one frame later.
  frame();
  EXPECT_FALSE(shown("ops_feedback_message"));
}

}  // namespace
