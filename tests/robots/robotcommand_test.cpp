#include <gtest/gtest.h>

#include <memory>

#include "robots/driver_fixture.h"
#include "rules/gamestateinternal.h"
#include "support/executor_fixture.h"

// The robot command as the executor takes it: from the acting robot of the
// armed scene, in operations.
static GAMECOMMAND robotCommand() {
  GAMECOMMAND c = FIXTUREORDER(COMMAND_ROBOT);
  c.TARGET = -1;
  return c;
}

TEST(RobotCommand, Refusals) {
  struct Case {
    const char* what;
    void (*setup)(DRIVERSCENE&, GAMECOMMAND&);
    GAMERESULTCODE code;
    const char* message;
  };
  const Case cases[] = {
      {"in allocation", [](DRIVERSCENE& s, GAMECOMMAND&) { s.game->PHASE = PHASE_ALLOCATION; }, GAMERESULT_NOTNOW, "Robot actions require Operations."},
      {"a human ship acting", [](DRIVERSCENE& s, GAMECOMMAND&) { s.game->SHIPS[0].ROBOT = 0; }, GAMERESULT_WRONGSHIP,
       "The selected ship is not a CPU-controlled actor."},
      {"not the acting ship", [](DRIVERSCENE& s, GAMECOMMAND& c) { s.game->SHIPS[1].ROBOT = VDTRUE; c.SHIP = 1; }, GAMERESULT_WRONGSHIP,
       "The selected ship is not a CPU-controlled actor."},
      {"seed words for a robot of this game's rules", [](DRIVERSCENE&, GAMECOMMAND& c) { c.SEEDMARKER = -1; }, GAMERESULT_BADARGUMENT,
       "Only imported compatibility Robots use resolver reseeding."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = DRIVERARMEDROBOT();
    scene.BEGINSCHEDULED();
    GAMECOMMAND command = robotCommand();
    c.setup(scene, command);
    FIXTUREEXPECTREFUSED(*scene.game, command, c.code, c.message);
  }
}

// The robot's sub-turn in one command: its own event, carrying the driver's
// true, comes first, then the effects of its shots, then the closing event;
// the sub-turn has gone on to ship 1.
TEST(RobotCommand, AcceptedWithTheRobotsEvents) {
  DRIVERSCENE scene = DRIVERARMEDROBOT();
  scene.BEGINSCHEDULED();
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*scene.game, robotCommand(), "Command accepted.", events);
  ASSERT_GE(events.COUNT, 3);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 1, 0, -1, -1, 0);
  for (int64_t i = 1; i < events.COUNT - 1; ++i) EXPECT_EQ(events.EVENTS[i].KIND, 27) << "a shot's effect, event " << i;
  EXPECT_EQ(scene.game->OPERATIONS.ACTIVEPARTICIPANT, 1);
  EXPECT_EQ(scene.game->WORLD.OBJECTS[scene.SLOT(0)].X, 40);
}

// When the driver cannot hand the sub-turn on (its relinquish cannot take a
// snapshot) the command is refused with no events, but the robot's shots
// and its step stay done and it still holds the sub-turn.
TEST(RobotCommand, ARefusedDriverKeepsWhatTheRobotDid) {
  int needed = 0;
  {
    DRIVERSCENE scene = DRIVERARMEDROBOT();
    scene.BEGINSCHEDULED();
    SNAPSHOTFAILGUARD count(1000);
    GAMECOMMANDRESULT result;
    GAMEEVENTBATCH events;
    ASSERT_TRUE(GAMEAPPLYCOMMAND(*scene.game, robotCommand(), result, events, 0));
    needed = SNAPSHOTFAILGUARD::ALLOCATIONS;
  }
  DRIVERSCENE scene = DRIVERARMEDROBOT();
  scene.BEGINSCHEDULED();
  SNAPSHOTFAILGUARD failLast(needed - 1);
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  EXPECT_FALSE(GAMEAPPLYCOMMAND(*scene.game, robotCommand(), result, events, 0));
  EXPECT_EQ(result.CODE, GAMERESULT_REFUSED);
  EXPECT_EQ(result.MESSAGE.STR(), "The CPU actor could not complete its action.");
  EXPECT_EQ(events.COUNT, 0);
  EXPECT_EQ(scene.game->WORLD.OBJECTS[scene.SLOT(0)].X, 40);
  EXPECT_EQ(scene.game->OPERATIONS.ACTIVEPARTICIPANT, 0);
}

// An earlier-game robot plays its commits from a local caller's seed words;
// a peer's words are checked alike but never drawn from, so a peer's
// command plays as the unseeded one does.
TEST(RobotCommand, SeedWordsFromLocalCallersOnly) {
  auto scene = [] {
    DRIVERSCENE s = DRIVERARMEDROBOT();
    EXPECT_TRUE(s.game->SHIPS[0].CLASSCODE.SET("KCR"));
    s.game->CLASSCHAR[s.SLOT(1)] = 'F';
    s.BEGINSCHEDULED();
    return s;
  };
  GAMECOMMAND seeded = robotCommand();
  seeded.SEEDMARKER = -1;
  ORIGINALRANDOMSEEDWORDS(seeded.SEEDWORDS, 1234, 4321);
  DRIVERSCENE plain = scene();
  DRIVERSCENE local = scene();
  DRIVERSCENE peer = scene();
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*plain.game, robotCommand(), "Command accepted.", events);
  FIXTUREEXPECTACCEPTED(*local.game, seeded, "Command accepted.", events);
  FIXTUREEXPECTACCEPTED(*peer.game, seeded, "Command accepted.", events, true);
  EXPECT_TRUE(GAMESTATEEQUAL(*peer.game, *plain.game));
  EXPECT_FALSE(GAMESTATEEQUAL(*local.game, *plain.game));
}

// A robot's whole sub-turn copies the match once: its commits, its utility
// actions and its hand-over each take a snapshot, and all of them are served
// by the one copy the sub-turn holds. The sub-turn still plays out in full.
TEST(RobotCommand, CopiesTheMatchOnce) {
  struct Case { const char* what; bool earlierGame; };
  const Case cases[] = {{"a robot of this game's rules", false}, {"an earlier-game robot with seed words", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = DRIVERARMEDROBOT();
    if (c.earlierGame) {
      ASSERT_TRUE(scene.game->SHIPS[0].CLASSCODE.SET("KCR"));
    }
    scene.BEGINSCHEDULED();
    GAMECOMMAND command = robotCommand();
    if (c.earlierGame) {
      command.SEEDMARKER = -1;
      ORIGINALRANDOMSEEDWORDS(command.SEEDWORDS, 1234, 4321);
    }
    GAMECOMMANDRESULT result;
    GAMEEVENTBATCH events;
    const int64_t before = snapshotCopyCount();
    ASSERT_TRUE(GAMEAPPLYCOMMAND(*scene.game, command, result, events, 0)) << result.MESSAGE.STR();
    EXPECT_EQ(snapshotCopyCount() - before, 1);
    EXPECT_GE(events.COUNT, 2);
    EXPECT_EQ(scene.game->OPERATIONS.ACTIVEPARTICIPANT, 1);
  }
}
