// The gate over the operations map: each thing that can stand open over it
// shows in its own part and in no other, and the named parts of the gate the
// frame's steps ask take exactly the parts they name.
#include "client/operations/overmap.h"

#include <gtest/gtest.h>

#include "client/operations/effectqueue.h"
#include "client/operations/framevalues.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/prompts.h"

namespace {

// Two table-driven tests check the gate in two stages. The first sets fields of the program-wide
// OPERATIONSSTATE, has OPERATIONSREADGATE turn them and an exit step into a gate, and compares
// that gate flattened into a PARTS row. The second builds gates by hand and asks the named
// questions of them, so it does not depend on how the state is read. Because OPERATIONSSTATE
// outlives a test, the fixture clears the fields used here both before and after each one.
class OverMap : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
    OPERATIONSSTATE.OPERATIONSFEEDBACK = OPERATIONSFEEDBACKSTATE{};
    OPERATIONSSTATE.OPERATIONSCONFIRMATION = OPERATIONSCONFIRMATIONSTATE{};
    OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE = OPERATIONSSTATE.SENSORREPORTMODALACTIVE = 0;
    OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE = OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE = 0;
    OPERATIONSSTATE.OPERATIONSHALTED = 0;
    // Peer 0 counts as a real departure, as the "a departure waits" row shows, so the empty value
    // must be -1; a zero here would leave DEPARTURE at -1 in rows that expect 0.
    OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = -1;
  }
};

// The parts as a row: notice, effect, prompt, dialog, exiting, leave asked,
// halted, departure.
struct PARTS {
  // The tables fill these by position, so reordering them changes the meaning of each row. A part
  // holds -1 when open and 0 when closed.
  int64_t NOTICE, EFFECT, PROMPT, DIALOG, EXITING, LEAVE, HALTED, DEPARTURE;
};
PARTS partsOf(const OPERATIONSGATE& g) {
  return {g.NOTICEWAITING, g.EFFECTWAITING, g.PROMPTOPEN, g.DIALOGOPEN, g.EXITING, g.LEAVEASKED, g.HALTED,
          g.DEPARTUREWAITING};
}
// Compares exact values, so a part reading 1 instead of -1 counts as different. A part added to
// PARTS must be added here too, or a mismatch in it goes unnoticed.
bool operator==(const PARTS& a, const PARTS& b) {
  return a.NOTICE == b.NOTICE && a.EFFECT == b.EFFECT && a.PROMPT == b.PROMPT && a.DIALOG == b.DIALOG &&
         a.EXITING == b.EXITING && a.LEAVE == b.LEAVE && a.HALTED == b.HALTED && a.DEPARTURE == b.DEPARTURE;
}

TEST_F(OverMap, EachThingOpenShowsInItsOwnPart) {
  struct Case {
    const char* what;
    void (*open)();
    // The exit step is handed to the gate reader as an argument, which is why the exit rows have
    // an empty open function.
    OPERATIONSEXITSTEP exitstep;
    PARTS parts;
  };
  // Several sources may share one part: the four modal flags all show as DIALOG, and both prompts
  // as PROMPT. The leave question sets two parts, EXITING and LEAVE, while the other exit steps
  // set EXITING alone.
  const Case cases[] = {
      {"nothing", [] {}, OPERATIONSEXITCLOSED, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"a critical notice", [] { OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT = 1; }, OPERATIONSEXITCLOSED,
       {-1, 0, 0, 0, 0, 0, 0, 0}},
      {"a tactical effect", [] { OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT = 1; }, OPERATIONSEXITCLOSED,
       {0, -1, 0, 0, 0, 0, 0, 0}},
      {"the feedback prompt",
       [] {
         OPERATIONSSTATE.OPERATIONSFEEDBACK.KIND = OPERATIONSPROMPTNOREPAIRCONTROL;
         OPERATIONSSTATE.OPERATIONSFEEDBACK.SHIP = 0;
       },
       OPERATIONSEXITCLOSED, {0, 0, -1, 0, 0, 0, 0, 0}},
      {"the confirmation prompt",
       [] {
         // A prompt counts as open only with both a kind and a ship, and ship 0 is a valid one.
         // The last row sets this same kind but keeps the cleared ship, and expects PROMPT to stay
         // 0.
         OPERATIONSSTATE.OPERATIONSCONFIRMATION.KIND = OPERATIONSPROMPTSKIP;
         OPERATIONSSTATE.OPERATIONSCONFIRMATION.SHIP = 0;
       },
       OPERATIONSEXITCLOSED, {0, 0, -1, 0, 0, 0, 0, 0}},
      {"the status dialog", [] { OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE = -1; }, OPERATIONSEXITCLOSED,
       {0, 0, 0, -1, 0, 0, 0, 0}},
      {"the sensor report", [] { OPERATIONSSTATE.SENSORREPORTMODALACTIVE = -1; }, OPERATIONSEXITCLOSED,
       {0, 0, 0, -1, 0, 0, 0, 0}},
      {"the repair plan", [] { OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE = -1; }, OPERATIONSEXITCLOSED,
       {0, 0, 0, -1, 0, 0, 0, 0}},
      {"the transporter team", [] { OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE = -1; }, OPERATIONSEXITCLOSED,
       {0, 0, 0, -1, 0, 0, 0, 0}},
      {"the exit dialog asks to quit", [] {}, OPERATIONSEXITASKQUIT, {0, 0, 0, 0, -1, 0, 0, 0}},
      {"the exit dialog asks to save", [] {}, OPERATIONSEXITASKSAVE, {0, 0, 0, 0, -1, 0, 0, 0}},
      {"the leave question", [] {}, OPERATIONSEXITASKLEAVE, {0, 0, 0, 0, -1, -1, 0, 0}},
      {"the halt", [] { OPERATIONSSTATE.OPERATIONSHALTED = -1; }, OPERATIONSEXITCLOSED, {0, 0, 0, 0, 0, 0, -1, 0}},
      {"a departure waits", [] { OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = 0; }, OPERATIONSEXITCLOSED,
       {0, 0, 0, 0, 0, 0, 0, -1}},
      {"a prompt without a ship", [] { OPERATIONSSTATE.OPERATIONSCONFIRMATION.KIND = OPERATIONSPROMPTSKIP; },
       OPERATIONSEXITCLOSED, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, rows would pile up: the notice count of 1 would survive into the effect row,
    // which would then read {-1, -1, ...} instead of {0, -1, ...}.
    clear();
    c.open();
    EXPECT_TRUE(partsOf(OPERATIONSREADGATE(c.exitstep)) == c.parts);
  }
}

// The named parts, each over a gate with one part open.
TEST_F(OverMap, TheNamedPartsTakeWhatTheyName) {
  struct Case {
    const char* what;
    void (*open)(OPERATIONSGATE&);
    bool held, asks, robot, clicks, save, orders, free, paused;
  };
  // Not free does not mean paused: a prompt, for example, gives free false and paused false, and
  // only the halt row pauses. An effect answers just like an empty gate, and a departure differs
  // from that only in asks.
  const Case cases[] = {
      {"nothing", [](OPERATIONSGATE&) {}, false, false, true, true, true, true, true, false},
      {"a notice", [](OPERATIONSGATE& g) { g.NOTICEWAITING = -1; }, true, true, false, true, false, true, false, false},
      {"an effect", [](OPERATIONSGATE& g) { g.EFFECTWAITING = -1; }, false, false, true, true, true, true, true, false},
      {"a prompt", [](OPERATIONSGATE& g) { g.PROMPTOPEN = -1; }, true, true, true, false, false, true, false, false},
      {"a dialog", [](OPERATIONSGATE& g) { g.DIALOGOPEN = -1; }, true, true, true, false, true, false, false, false},
      {"the exit dialog", [](OPERATIONSGATE& g) { g.EXITING = -1; }, false, false, true, false, true, false, false, false},
      {"the leave question",
       [](OPERATIONSGATE& g) {
         // Both parts are set because the gate reader reports the leave question that way;
         // compared with the plain exit dialog, only the robot's answer changes.
         g.EXITING = -1;
         g.LEAVEASKED = -1;
       },
       false, false, false, false, true, false, false, false},
      {"the halt", [](OPERATIONSGATE& g) { g.HALTED = -1; }, false, false, false, true, true, false, false, true},
      {"a departure", [](OPERATIONSGATE& g) { g.DEPARTUREWAITING = -1; }, false, true, true, true, true, true, true, false},
  };
  // Neither halted at the keys nor commanded by a robot, so the last three answers below depend on
  // the gate alone.
  const OPERATIONSFRAMEVALUES playersframe{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs a new gate with its parts closed, since open sets only the ones it names.
    OPERATIONSGATE g;
    c.open(g);
    EXPECT_EQ(OPERATIONSINPUTHELD(g), c.held);
    EXPECT_EQ(OPERATIONSSOMETHINGASKS(g), c.asks);
    EXPECT_EQ(OPERATIONSROBOTMAYACT(g), c.robot);
    EXPECT_EQ(OPERATIONSMAPTAKESCLICKS(g), c.clicks);
    EXPECT_EQ(OPERATIONSSAVEMAYRUN(g), c.save);
    EXPECT_EQ(OPERATIONSORDERSMAYRUN(g, playersframe), c.orders);
    EXPECT_EQ(OPERATIONSFRAMEFREE(g, playersframe), c.free);
    EXPECT_EQ(OPERATIONSFRAMEPAUSED(g, playersframe), c.paused);
  }
  // The frame is not the player's after the halt keys or a robot's command,
  // whatever the gate says.
  OPERATIONSFRAMEVALUES halted{};
  halted.HALTEDATKEYS = -1;
  OPERATIONSFRAMEVALUES robot{};
  robot.ROBOTCOMMANDISSUED = -1;
  // Each frame has one field set, proving that either is enough. With an empty gate the "nothing"
  // row gave paused false, free true and orders true; here all three flip.
  for (const OPERATIONSFRAMEVALUES& f : {halted, robot}) {
    EXPECT_TRUE(OPERATIONSFRAMEPAUSED(OPERATIONSGATE{}, f));
    EXPECT_FALSE(OPERATIONSFRAMEFREE(OPERATIONSGATE{}, f));
    EXPECT_FALSE(OPERATIONSORDERSMAYRUN(OPERATIONSGATE{}, f));
  }
}

}  // namespace
