// The confirmation and feedback prompts: opening, arming, answering, expiry
// and their texts in both wordings.
#include <gtest/gtest.h>

#include "client/operations/prompts.h"

namespace {

// One frame of input: which keys and buttons are down or pressed.
struct FRAMEINPUT {
  // Not worked out from the letter keys: a frame with Y, N or Esc down has to set this as well, as
  // the keyboard rows below do.
  bool ANYKEY = false;
  // Zero means no mouse button is down and the tests use 1 for a held one. YES and NO report a hit
  // on the prompt's own buttons separately, so a click beside them is MOUSE = 1 with both false.
  int64_t MOUSE = 0;
  bool Y = false, N = false, ESC = false, YES = false, NO = false;
};

// Plays one frame. The state is taken by reference and keeps what the frame did to it, so two
// calls in a row are two consecutive frames. `active` is the ship acting in that frame and
// `earlier` picks the earlier wording with its looser cancel rule.
OPERATIONSCONFIRMATIONRESULT confirm(OPERATIONSCONFIRMATIONSTATE& s, int64_t active, bool earlier, const FRAMEINPUT& in) {
  return OPERATIONSCONFIRMATIONPROCESSINPUT(s, active, earlier, in.ANYKEY, in.MOUSE, in.Y, in.N, in.ESC, in.YES,
                                            in.NO);
}

// Serves both prompt types, since each has KIND, SHIP and ARMED; a type lacking one of them would
// not compile here.
template <typename STATE>
void expectClosed(const STATE& s) {
  // The kind of a default-constructed state stands for closed, which spares naming the enumerator
  // of either type.
  EXPECT_EQ(s.KIND, STATE{}.KIND);
  EXPECT_EQ(s.SHIP, -1);
  EXPECT_EQ(s.ARMED, 0);
}

// A prompt opens only with a real kind and a ship in range: 29 is accepted, 30 and -1 are refused.
// A refused open leaves the state closed instead of keeping whatever prompt was there.
TEST(OperationsPrompts, OpeningChecksKindAndShip) {
  // Each row opens a confirmation and a feedback of the same rank.
  const struct {
    OPERATIONSCONFIRMATIONKIND CONFIRMATIONKIND;
    OPERATIONSFEEDBACKKIND FEEDBACKKIND;
    int64_t SHIP;
    bool OPENS;
  } cases[] = {{OPERATIONSPROMPTRELINQUISH, OPERATIONSPROMPTNOREPAIRCONTROL, 0, true},
               {OPERATIONSPROMPTSKIP, OPERATIONSPROMPTNOREPAIRCAPACITY, 29, true},
               {OPERATIONSPROMPTWATCH, OPERATIONSPROMPTREPAIRDAMAGED, 5, true},
               {OPERATIONSPROMPTNOCONFIRMATION, OPERATIONSPROMPTNOFEEDBACK, 5, false},
               {OPERATIONSPROMPTRELINQUISH, OPERATIONSPROMPTNOREPAIRCONTROL, 30, false},
               {OPERATIONSPROMPTRELINQUISH, OPERATIONSPROMPTNOREPAIRCONTROL, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.CONFIRMATIONKIND) << " ship " << c.SHIP);
    // Starts from a prompt already armed for ship 7. Opening must overwrite all three fields and a
    // refusal must clear them; from a fresh state a forgotten ARMED or SHIP would go unnoticed.
    OPERATIONSCONFIRMATIONSTATE s{OPERATIONSPROMPTSKIP, 255, 7};
    EXPECT_EQ(OPERATIONSCONFIRMATIONOPEN(s, c.CONFIRMATIONKIND, c.SHIP), c.OPENS);
    EXPECT_EQ(OPERATIONSCONFIRMATIONISACTIVE(s), c.OPENS);
    if (c.OPENS) {
      EXPECT_EQ(s.KIND, c.CONFIRMATIONKIND);
      EXPECT_EQ(s.SHIP, c.SHIP);
      EXPECT_EQ(s.ARMED, 0) << "opens unarmed";
    } else {
      expectClosed(s);
    }
    // The same stale start for the feedback, so that a refusal has something to clear.
    OPERATIONSFEEDBACKSTATE f{OPERATIONSPROMPTNOREPAIRCONTROL, 255, 7};
    EXPECT_EQ(OPERATIONSFEEDBACKOPEN(f, c.FEEDBACKKIND, c.SHIP), c.OPENS);
    EXPECT_EQ(OPERATIONSFEEDBACKISACTIVE(f), c.OPENS);
    if (!c.OPENS) expectClosed(f);
  }
}

// Y held from the frame that opened the prompt confirms only after a frame
// with nothing held.
TEST(OperationsPrompts, TheOpeningPressDoesNotAnswer) {
  OPERATIONSCONFIRMATIONSTATE s;
  ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(s, OPERATIONSPROMPTRELINQUISH, 4));
  const FRAMEINPUT y{.ANYKEY = true, .Y = true};
  // Two frames with Y held: neither answers, and neither arms, because arming needs a frame with
  // no key and no button down.
  EXPECT_EQ(confirm(s, 4, false, y), OPERATIONSCONFIRMATIONNOTHING);
  EXPECT_EQ(confirm(s, 4, false, y), OPERATIONSCONFIRMATIONNOTHING);
  // The key is up but a mouse button is down, which blocks arming just as a key does.
  EXPECT_EQ(confirm(s, 4, false, FRAMEINPUT{.MOUSE = 1}), OPERATIONSCONFIRMATIONNOTHING) << "a button still down";
  EXPECT_EQ(s.ARMED, 0);
  EXPECT_EQ(confirm(s, 4, false, FRAMEINPUT{}), OPERATIONSCONFIRMATIONNOTHING) << "arms, answers nothing";
  // The armed mark is 255, not 1, so code that reads it must not compare with 1.
  EXPECT_EQ(s.ARMED, 255);
  EXPECT_EQ(confirm(s, 4, false, y), OPERATIONSCONFIRMATIONCONFIRMED);
}

// Each row is a single frame given to a freshly opened and armed prompt. Yes is looked at before
// no, so Y with N confirms. The wording matters for a key that is neither: it is ignored in the
// own wording and cancels in the earlier one, while Y confirms in both.
TEST(OperationsPrompts, ArmedConfirmationAnswers) {
  const struct {
    const char* NAME;
    FRAMEINPUT IN;
    bool EARLIER;
    OPERATIONSCONFIRMATIONRESULT RESULT;
  } cases[] = {
      {"Y", {.ANYKEY = true, .Y = true}, false, OPERATIONSCONFIRMATIONCONFIRMED},
      {"yes button", {.MOUSE = 1, .YES = true}, false, OPERATIONSCONFIRMATIONCONFIRMED},
      {"Y beats N", {.ANYKEY = true, .Y = true, .N = true}, false, OPERATIONSCONFIRMATIONCONFIRMED},
      {"N", {.ANYKEY = true, .N = true}, false, OPERATIONSCONFIRMATIONCANCELLED},
      {"Esc", {.ANYKEY = true, .ESC = true}, false, OPERATIONSCONFIRMATIONCANCELLED},
      {"no button", {.NO = true}, false, OPERATIONSCONFIRMATIONCANCELLED},
      {"other key, own wording", {.ANYKEY = true}, false, OPERATIONSCONFIRMATIONNOTHING},
      {"other key, earlier wording", {.ANYKEY = true}, true, OPERATIONSCONFIRMATIONCANCELLED},
      {"Y, earlier wording", {.ANYKEY = true, .Y = true}, true, OPERATIONSCONFIRMATIONCONFIRMED},
      {"a click off the buttons", {.MOUSE = 1}, false, OPERATIONSCONFIRMATIONNOTHING},
      {"nothing", {}, true, OPERATIONSCONFIRMATIONNOTHING},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.NAME);
    OPERATIONSCONFIRMATIONSTATE s;
    ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(s, OPERATIONSPROMPTSKIP, 0));
    // The empty frame arms the prompt. Without it every row would answer nothing and the
    // confirming and cancelling rows would fail.
    ASSERT_EQ(confirm(s, 0, c.EARLIER, FRAMEINPUT{}), OPERATIONSCONFIRMATIONNOTHING);
    EXPECT_EQ(confirm(s, 0, c.EARLIER, c.IN), c.RESULT);
  }
}

// Another acting ship expires either prompt, armed or not; a closed prompt
// reports nothing.
TEST(OperationsPrompts, AnotherActingShipExpiresThem) {
  // Both passes expect the same results, because the check of the acting ship does not depend on
  // arming.
  for (bool arm : {false, true}) {
    SCOPED_TRACE(arm ? "armed" : "unarmed");
    OPERATIONSCONFIRMATIONSTATE c;
    OPERATIONSFEEDBACKSTATE f;
    ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(c, OPERATIONSPROMPTRELINQUISH, 3));
    ASSERT_TRUE(OPERATIONSFEEDBACKOPEN(f, OPERATIONSPROMPTNOREPAIRCAPACITY, 3));
    if (arm) {
      // One frame without input arms each prompt; the results are of no interest here.
      confirm(c, 3, false, FRAMEINPUT{});
      OPERATIONSFEEDBACKPROCESSINPUT(f, 3, false, 0);
    }
    // Y is down in the same frame in which ship 4 replaces ship 3. Even when armed this must not
    // confirm: expiry comes before the answer, or the order would go to the wrong ship.
    EXPECT_EQ(confirm(c, 4, false, FRAMEINPUT{.ANYKEY = true, .Y = true}), OPERATIONSCONFIRMATIONEXPIRED);
    // The prompt is not reopened in between, so a second expiry also shows that reporting it does
    // not close the state. Here -1 means that no ship acts.
    EXPECT_EQ(confirm(c, -1, false, FRAMEINPUT{}), OPERATIONSCONFIRMATIONEXPIRED);
    // A key is down as well, and expiry again wins over closing.
    EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(f, 4, true, 0), OPERATIONSFEEDBACKEXPIRED);
  }
  // Never opened, so neither the missing acting ship nor the pressed Y may produce an expiry or an
  // answer.
  OPERATIONSCONFIRMATIONSTATE closed;
  EXPECT_EQ(confirm(closed, -1, true, FRAMEINPUT{.ANYKEY = true, .Y = true}), OPERATIONSCONFIRMATIONNOTHING);
  OPERATIONSFEEDBACKSTATE closedFeedback;
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(closedFeedback, -1, true, 1), OPERATIONSFEEDBACKNOTHING);
}

// The feedback takes the acting ship, the any-key flag and the mouse buttons. It arms like the
// confirmation, but afterwards one key or click of whatever sort closes it.
TEST(OperationsPrompts, FeedbackClosesOnAnyKeyOrClickOnceArmed) {
  OPERATIONSFEEDBACKSTATE f;
  ASSERT_TRUE(OPERATIONSFEEDBACKOPEN(f, OPERATIONSPROMPTNOREPAIRCONTROL, 0));
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(f, 0, false, 1), OPERATIONSFEEDBACKNOTHING) << "the opening click";
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(f, 0, false, 0), OPERATIONSFEEDBACKNOTHING) << "arms";
  // A second empty frame: once armed, the message stays up until there is input.
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(f, 0, false, 0), OPERATIONSFEEDBACKNOTHING);
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(f, 0, false, 1), OPERATIONSFEEDBACKCLOSED);
  // A second prompt covers the key, as the first was closed by the click.
  OPERATIONSFEEDBACKSTATE k;
  ASSERT_TRUE(OPERATIONSFEEDBACKOPEN(k, OPERATIONSPROMPTREPAIRDAMAGED, 0));
  OPERATIONSFEEDBACKPROCESSINPUT(k, 0, false, 0);
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(k, 0, true, 0), OPERATIONSFEEDBACKCLOSED);
  // The reset is called after the closing result, so the check below covers the reset and not what
  // processing leaves behind.
  OPERATIONSFEEDBACKINITIALIZE(k);
  expectClosed(k);
}

// The flag true asks for the earlier wording. The watch question reads the same in both, and a
// prompt without a kind gives an empty text instead of failing.
TEST(OperationsPrompts, TextsInBothWordings) {
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(OPERATIONSPROMPTRELINQUISH, true), "CONFIRM Relinquish Ops");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(OPERATIONSPROMPTRELINQUISH, false), "Confirm ending this ship's current action?");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(OPERATIONSPROMPTSKIP, true), "CONFIRM Skip remainder of turn");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(OPERATIONSPROMPTSKIP, false), "Confirm skipping this ship's remaining turn?");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(OPERATIONSPROMPTWATCH, false), "End the watch? Every ship gives up the rest of its turn.");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(OPERATIONSPROMPTWATCH, true), "End the watch? Every ship gives up the rest of its turn.");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(OPERATIONSPROMPTNOCONFIRMATION, true), "");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(OPERATIONSPROMPTNOREPAIRCONTROL, true), "Player ship not equipped with Damage Control...");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(OPERATIONSPROMPTNOREPAIRCONTROL, false), "Repair control is not installed on this ship.");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(OPERATIONSPROMPTNOREPAIRCAPACITY, true), "No energy allocated to Damage Control...");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(OPERATIONSPROMPTNOREPAIRCAPACITY, false), "Repair crews have no powered or transferred capacity.");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(OPERATIONSPROMPTREPAIRDAMAGED, true), "Damage Control not responding...");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(OPERATIONSPROMPTREPAIRDAMAGED, false), "Repair control is too damaged to respond.");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(OPERATIONSPROMPTNOFEEDBACK, false), "");
  EXPECT_EQ(OPERATIONSFEEDBACKFOOTER(false), "ANY KEY OR CLICK TO RETURN");
  // The earlier wording has no footer line, so a caller has to cope with an empty text here.
  EXPECT_EQ(OPERATIONSFEEDBACKFOOTER(true), "");
}

}  // namespace
