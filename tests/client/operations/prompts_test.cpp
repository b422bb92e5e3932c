// The confirmation and feedback prompts: opening, arming, answering, expiry
// and their texts in both wordings.
#include <gtest/gtest.h>

#include "client/operations/prompts.h"

namespace {

// One frame of input: which keys and buttons are down or pressed.
struct FRAMEINPUT {
  bool ANYKEY = false;
  int64_t MOUSE = 0;
  bool Y = false, N = false, ESC = false, YES = false, NO = false;
};

int64_t confirm(OPERATIONSPROMPTSTATE& s, int64_t active, bool earlier, const FRAMEINPUT& in) {
  return OPERATIONSCONFIRMATIONPROCESSINPUT(s, active, earlier, in.ANYKEY, in.MOUSE, in.Y, in.N, in.ESC, in.YES,
                                            in.NO);
}

void expectClosed(const OPERATIONSPROMPTSTATE& s) {
  EXPECT_EQ(s.KIND, 0);
  EXPECT_EQ(s.SHIP, -1);
  EXPECT_EQ(s.ARMED, 0);
}

TEST(OperationsPrompts, OpeningChecksKindAndShip) {
  const struct {
    int64_t KIND, SHIP;
    bool CONFIRMATION, FEEDBACK;
  } cases[] = {{1, 0, true, true},    {2, 29, true, true},   {3, 5, true, true},    {0, 5, false, false},
               {4, 5, false, false},  {1, 30, false, false}, {1, -1, false, false}, {-1, 3, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.KIND << " ship " << c.SHIP);
    OPERATIONSPROMPTSTATE s{2, 255, 7};
    EXPECT_EQ(OPERATIONSCONFIRMATIONOPEN(s, c.KIND, c.SHIP), c.CONFIRMATION);
    EXPECT_EQ(OPERATIONSCONFIRMATIONISACTIVE(s), c.CONFIRMATION);
    if (c.CONFIRMATION) {
      EXPECT_EQ(s.KIND, c.KIND);
      EXPECT_EQ(s.SHIP, c.SHIP);
      EXPECT_EQ(s.ARMED, 0) << "opens unarmed";
    } else {
      expectClosed(s);
    }
    OPERATIONSPROMPTSTATE f{1, 255, 7};
    EXPECT_EQ(OPERATIONSFEEDBACKOPEN(f, c.KIND, c.SHIP), c.FEEDBACK);
    EXPECT_EQ(OPERATIONSFEEDBACKISACTIVE(f), c.FEEDBACK);
    if (!c.FEEDBACK) expectClosed(f);
  }
}

// Y held from the frame that opened the prompt confirms only after a frame
// with nothing held.
TEST(OperationsPrompts, TheOpeningPressDoesNotAnswer) {
  OPERATIONSPROMPTSTATE s;
  ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(s, 1, 4));
  const FRAMEINPUT y{.ANYKEY = true, .Y = true};
  EXPECT_EQ(confirm(s, 4, false, y), OPERATIONSCONFIRMATIONNOTHING);
  EXPECT_EQ(confirm(s, 4, false, y), OPERATIONSCONFIRMATIONNOTHING);
  EXPECT_EQ(confirm(s, 4, false, FRAMEINPUT{.MOUSE = 1}), OPERATIONSCONFIRMATIONNOTHING) << "a button still down";
  EXPECT_EQ(s.ARMED, 0);
  EXPECT_EQ(confirm(s, 4, false, FRAMEINPUT{}), OPERATIONSCONFIRMATIONNOTHING) << "arms, answers nothing";
  EXPECT_EQ(s.ARMED, 255);
  EXPECT_EQ(confirm(s, 4, false, y), OPERATIONSCONFIRMATIONCONFIRMED);
}

TEST(OperationsPrompts, ArmedConfirmationAnswers) {
  const struct {
    const char* NAME;
    FRAMEINPUT IN;
    bool EARLIER;
    int64_t RESULT;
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
    OPERATIONSPROMPTSTATE s;
    ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(s, 2, 0));
    ASSERT_EQ(confirm(s, 0, c.EARLIER, FRAMEINPUT{}), OPERATIONSCONFIRMATIONNOTHING);
    EXPECT_EQ(confirm(s, 0, c.EARLIER, c.IN), c.RESULT);
  }
}

// Another acting ship expires either prompt, armed or not; a closed prompt
// reports nothing.
TEST(OperationsPrompts, AnotherActingShipExpiresThem) {
  for (bool arm : {false, true}) {
    SCOPED_TRACE(arm ? "armed" : "unarmed");
    OPERATIONSPROMPTSTATE c, f;
    ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(c, 1, 3));
    ASSERT_TRUE(OPERATIONSFEEDBACKOPEN(f, 2, 3));
    if (arm) {
      confirm(c, 3, false, FRAMEINPUT{});
      OPERATIONSFEEDBACKPROCESSINPUT(f, 3, false, 0);
    }
    EXPECT_EQ(confirm(c, 4, false, FRAMEINPUT{.ANYKEY = true, .Y = true}), OPERATIONSCONFIRMATIONEXPIRED);
    EXPECT_EQ(confirm(c, -1, false, FRAMEINPUT{}), OPERATIONSCONFIRMATIONEXPIRED);
    EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(f, 4, true, 0), OPERATIONSFEEDBACKEXPIRED);
  }
  OPERATIONSPROMPTSTATE closed;
  EXPECT_EQ(confirm(closed, -1, true, FRAMEINPUT{.ANYKEY = true, .Y = true}), OPERATIONSCONFIRMATIONNOTHING);
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(closed, -1, true, 1), OPERATIONSFEEDBACKNOTHING);
}

TEST(OperationsPrompts, FeedbackClosesOnAnyKeyOrClickOnceArmed) {
  OPERATIONSPROMPTSTATE f;
  ASSERT_TRUE(OPERATIONSFEEDBACKOPEN(f, 1, 0));
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(f, 0, false, 1), OPERATIONSFEEDBACKNOTHING) << "the opening click";
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(f, 0, false, 0), OPERATIONSFEEDBACKNOTHING) << "arms";
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(f, 0, false, 0), OPERATIONSFEEDBACKNOTHING);
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(f, 0, false, 1), OPERATIONSFEEDBACKCLOSED);
  OPERATIONSPROMPTSTATE k;
  ASSERT_TRUE(OPERATIONSFEEDBACKOPEN(k, 3, 0));
  OPERATIONSFEEDBACKPROCESSINPUT(k, 0, false, 0);
  EXPECT_EQ(OPERATIONSFEEDBACKPROCESSINPUT(k, 0, true, 0), OPERATIONSFEEDBACKCLOSED);
  OPERATIONSFEEDBACKINITIALIZE(k);
  expectClosed(k);
}

TEST(OperationsPrompts, TextsInBothWordings) {
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(1, true), "CONFIRM Relinquish Ops");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(1, false), "Confirm ending this ship's current action?");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(2, true), "CONFIRM Skip remainder of turn");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(2, false), "Confirm skipping this ship's remaining turn?");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(3, false), "End the watch? Every ship gives up the rest of its turn.");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(3, true), "End the watch? Every ship gives up the rest of its turn.");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(4, false), "");
  EXPECT_EQ(OPERATIONSCONFIRMATIONPROMPT(0, true), "");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(1, true), "Player ship not equipped with Damage Control...");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(1, false), "Repair control is not installed on this ship.");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(2, true), "No energy allocated to Damage Control...");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(2, false), "Repair crews have no powered or transferred capacity.");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(3, true), "Damage Control not responding...");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(3, false), "Repair control is too damaged to respond.");
  EXPECT_EQ(OPERATIONSFEEDBACKMESSAGE(4, false), "");
  EXPECT_EQ(OPERATIONSFEEDBACKFOOTER(false), "ANY KEY OR CLICK TO RETURN");
  EXPECT_EQ(OPERATIONSFEEDBACKFOOTER(true), "");
}

}  // namespace
