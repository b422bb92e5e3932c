#include "client/operations/orderpath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "campaign/campaignsave.h"
#include "campaign/missionbridge.h"
#include "campaign/missionruntime.h"
#include "campaign/missionscript.h"
#include "client/operations/captions.h"
#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "multiplayer/hostmatch.h"
#include "client/presentation/soundeffects.h"
#include "orderpathfakes.h"
#include "support/executor_fixture.h"

namespace {

using PATHFAKES = ORDERPATHFAKES;

bool sameQueues(const OPERATIONSTACTICALEFFECTQUEUE& effects, const OPERATIONSCRITICALNOTICEQUEUE& notices) {
  return std::memcmp(&effects, &OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, sizeof effects) == 0 &&
         std::memcmp(&notices, &OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, sizeof notices) == 0;
}

void addEvent(GAMEEVENTBATCH& batch, int64_t kind, int64_t ship, int64_t target, int64_t v1, int64_t v2, int64_t v3,
              int64_t v4) {
  GAMEEVENT& e = batch.EVENTS[batch.COUNT++];
  e.KIND = kind;
  e.SHIP = ship;
  e.TARGET = target;
  e.VALUE1 = v1;
  e.VALUE2 = v2;
  e.VALUE3 = v3;
  e.VALUE4 = v4;
}

// Vega's pulsers planned at Altair and Rigel (turned to team 1): the commit
// that follows is accepted and reports pulser effects.
std::unique_ptr<GAMESTATE> pulserCommitMatch() {
  auto game = FIXTUREEXECUTORMATCH();
  game->TEAM[2] = 1;
  GAMECOMMAND begin = FIXTUREORDER(COMMAND_WEAPON);
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  EXPECT_TRUE(GAMEAPPLYCOMMAND(*game, begin, result, events, 0)) << result.MESSAGE.CSTR();
  EXPECT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 1, WEAPON_PULSER, CONTACT_CLEAR));
  EXPECT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 2, WEAPON_PULSER, CONTACT_CLEAR));
  return game;
}

// One order of a test mission: the event kind it counts, how many it needs,
// the progress it already has and the object it is about (-1: any).
struct ORDER {
  int64_t KIND, REQUIRED, PROGRESS = 0, TARGET = -1;
};
// The closing event of every accepted command (a weapon command adds one of
// its own), and one that none of these commands reports.
constexpr int64_t COUNTED = GAMEEVENT_COMMAND;
constexpr int64_t IDLE = GAMEEVENT_HAIL;
const ORDER IDLEORDER = {IDLE, 3};

// The mission's scripts: one that only speaks at the start; and three that
// act once an order is done: one wins the mission, one fails it, and one
// wakes an object the match does not have, which the campaign cannot carry
// out.
constexpr const char* QUIET = "idle|mission_start|0|dialogue|0|0|Under way\n";
constexpr const char* WINS = "won|objective_changed|0|complete|0|0|Well flown\n";
constexpr const char* FAILS = "lost|objective_changed|0|fail|0|0|Lost\n";
constexpr const char* WAKESNOTHING = "wake|objective_changed|0|activate_object|20|0||none|0|0\n";

// A running mission on the executor's match: Vega its one fleet ship, the
// orders all open with their progress, the scene after the third order,
// and the script.
void runMission(CAMPAIGNMISSIONRUNTIME& mission, CAMPAIGNSTATE& campaign, std::initializer_list<ORDER> orders,
                const char* script = QUIET) {
  CAMPAIGNMISSIONRESETRUNTIME(mission);
  campaign = CAMPAIGNSTATE{};
  mission.MISSION = campaign.CURRENTMISSION = 12;
  mission.FLEETCOUNT = 1;
  mission.SITECOUNT = 0;
  int64_t i = 0;
  for (const ORDER& o : orders) {
    CAMPAIGNMISSIONSETOBJECTIVE(mission, i, "o" + std::to_string(i), "Order.", o.KIND, o.REQUIRED, o.TARGET, 0);
    mission.PROGRESS[i] = o.PROGRESS;
    campaign.OBJECTIVES[i] = CAMPAIGNOBJECTIVEOPEN;
    ++i;
  }
  mission.OBJECTIVECOUNT = i;
  mission.SCENETEXT = "A beacon lights on the far rim.";
  mission.SCENEORDER = 3;
  MISSIONSCRIPT parsed;
  EXPECT_EQ(MISSIONSCRIPTPARSE(parsed, script), -1) << script;
  MISSIONSCRIPTSHAREDSET(mission.SCRIPT, parsed);
  mission.ACTIVE = VDTRUE;
}

class OrderPath : public OrderPathTest {};

// ---- the way out ----------------------------------------------------------

// What a recorder in the seam was handed.
struct HANDED {
  int64_t CALLS = 0;
  ORDERPATHORDER ORDER{};
  const GAMESTATE* MATCH = nullptr;
  const int64_t* SEQUENCE = nullptr;
  const CAMPAIGNSTATE* CAMPAIGN = nullptr;
  const CAMPAIGNMISSIONRUNTIME* MISSION = nullptr;
  const std::string* SAVEPATH = nullptr;
  int64_t CAMPAIGNACTIVE = 0;
  const int64_t* ATTENTION = nullptr;
};
HANDED RECORDED;
bool recordOrder(const ORDERPATHORDER& order, std::string& status, const ORDERPATHBOOKS& books) {
  ++RECORDED.CALLS;
  RECORDED.ORDER = order;
  RECORDED.MATCH = &books.MATCH;
  RECORDED.SEQUENCE = &books.SEQUENCE;
  RECORDED.CAMPAIGN = &books.CAMPAIGN;
  RECORDED.MISSION = &books.MISSION;
  RECORDED.SAVEPATH = &books.SAVEPATH;
  RECORDED.CAMPAIGNACTIVE = books.CAMPAIGNACTIVE;
  RECORDED.ATTENTION = books.ATTENTION;
  status = "recorded";
  return false;
}

// Every order leaves through the seam's slot: a recorder there is handed
// the order as given with the caller's own match, status line and counter
// and the program's campaign books (the player's campaign, the running
// mission, its save path and the campaign flag), answers for it, and nothing
// reaches the rules; CLIENTSEAMRESET puts the real way out back.
TEST_F(OrderPath, TheOrderLeavesThroughTheSeam) {
  auto game = pulserCommitMatch();
  auto before = std::make_unique<GAMESTATE>(*game);
  RECORDED = HANDED{};
  CLIENTSEAM.ORDERPATHSEND = recordOrder;
  int64_t attention = -1;
  EXPECT_FALSE(send(*game, COMMAND_WEAPON, 3, 2, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_COMMIT, &attention, -1, 40.5, -12.25));
  ASSERT_EQ(RECORDED.CALLS, 1);
  const ORDERPATHORDER& o = RECORDED.ORDER;
  EXPECT_EQ(o.KIND, COMMAND_WEAPON);
  EXPECT_EQ(o.SHIP, 3);
  EXPECT_EQ(o.X, 40.5);
  EXPECT_EQ(o.Y, -12.25);
  EXPECT_EQ(o.TARGET, 2);
  EXPECT_EQ(o.VALUE1, WEAPONKINDNUMBER(WEAPON_PULSER));
  EXPECT_EQ(o.VALUE2, WEAPONACTION_COMMIT);
  EXPECT_EQ(RECORDED.MATCH, game.get());
  EXPECT_EQ(RECORDED.SEQUENCE, &sequence);
  EXPECT_EQ(RECORDED.CAMPAIGN, &PRESENTATION.PLAYERCAMPAIGN);
  EXPECT_EQ(RECORDED.MISSION, &PRESENTATION.MISSIONRUNTIME);
  EXPECT_EQ(RECORDED.SAVEPATH, &OPERATIONSSTATE.CAMPAIGNSAVEPATH);
  EXPECT_EQ(RECORDED.CAMPAIGNACTIVE, -1);
  EXPECT_EQ(RECORDED.ATTENTION, &attention);
  EXPECT_EQ(attention, 0) << "the flag is cleared before the order leaves";
  EXPECT_EQ(status, "recorded");
  EXPECT_EQ(sequence, 7);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  EXPECT_TRUE(CUERECORDER::HEARD().empty());

  CLIENTSEAMRESET();
  EXPECT_EQ(CLIENTSEAM.ORDERPATHSEND, ORDERPATHSEND);
  ASSERT_TRUE(send(*game, COMMAND_WEAPON, -1, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_COMMIT));
  EXPECT_EQ(RECORDED.CALLS, 1);
  EXPECT_EQ(sequence, 8) << "the real way out reaches the rules";
}

// ---- filling the command -------------------------------------------------

TEST_F(OrderPath, TheShipOfAnOrder) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = VDTRUE;  // the host fake shows the command as sent
  PRESENTATION.MULTIPLAYERHOSTROLE = VDTRUE;
  auto game = FIXTUREEXECUTORMATCH();
  game->OPERATIONS.ACTIVEPARTICIPANT = 2;
  const int64_t acting = OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game);
  ASSERT_GE(acting, 0);
  struct Case { const char* what; GAMECOMMANDKIND kind; int64_t ship, sent; };
  const Case cases[] = {
      {"continue keeps -1", COMMAND_CONTINUE, -1, -1},
      {"relinquish without a ship is the acting one's", COMMAND_RELINQUISH, -1, acting},
      {"a weapon plan without a ship", COMMAND_WEAPON, -1, acting},
      {"any negative ship", COMMAND_DEPLOY, -5, acting},
      {"a given ship stays", COMMAND_RELINQUISH, 1, 1},
      {"continue with a ship keeps it", COMMAND_CONTINUE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(send(*game, c.kind, c.ship, 3, 4, -1, nullptr, 0, 12.5, -8));
    const GAMECOMMAND& sent = PATHFAKES::HOSTCOMMAND;
    EXPECT_EQ(sent.KIND, c.kind);
    EXPECT_EQ(sent.SHIP, c.ship < 0 && c.kind != COMMAND_CONTINUE ? acting : c.sent);
    EXPECT_EQ(sent.PHASE, game->PHASE);
    EXPECT_EQ(sent.TARGET, 3);
    EXPECT_EQ(sent.VALUE1, 4);
    EXPECT_EQ(sent.VALUE2, -1);
    EXPECT_DOUBLE_EQ(sent.X, 12.5);
    EXPECT_DOUBLE_EQ(sent.Y, -8);
    EXPECT_EQ(sent.SLOT, 0);
    EXPECT_EQ(sent.SHIPIDENTITY, 0);
  }
}

TEST_F(OrderPath, TheSequenceAndTheRepairPlanAreCarried) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = VDTRUE;
  PRESENTATION.MULTIPLAYERHOSTROLE = VDTRUE;
  auto game = FIXTUREEXECUTORMATCH();
  GAMEREPAIRPLAN plan;
  plan.POINTS[3] = 5;
  plan.POINTS[16] = 2;
  sequence = 19;
  ASSERT_TRUE(
      APPLYCLIENTCOMMAND(*game, {.KIND = COMMAND_REPAIR, .SHIP = 0, .VALUE1 = 7, .VALUE2 = -1}, status, sequence, &plan));
  EXPECT_EQ(PATHFAKES::HOSTCOMMAND.SEQUENCE, 19);
  EXPECT_EQ(std::memcmp(&PATHFAKES::HOSTCOMMAND.REPAIRPLAN, &plan, sizeof plan), 0);
}

TEST_F(OrderPath, ResolverWordsForEarlierGameShips) {
  auto game = FIXTUREEXECUTORMATCH();
  struct Case { const char* what; const char* code; GAMECOMMANDKIND kind; int64_t value1, value2; bool seeded; };
  const Case cases[] = {
      {"robot turn of an FBB", "FBB", COMMAND_ROBOT, 0, 0, true},
      {"robot turn of a padded FBB", " FBB  ", COMMAND_ROBOT, 0, 0, true},
      {"robot turn of a longer class", "FBBX", COMMAND_ROBOT, 0, 0, false},
      {"robot turn of a shorter class", "FB", COMMAND_ROBOT, 0, 0, false},
      {"photon commit", "FBB", COMMAND_WEAPON, WEAPONKINDNUMBER(WEAPON_PHOTON), WEAPONACTION_COMMIT, true},
      {"pulser commit", "FBB", COMMAND_WEAPON, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_COMMIT, true},
      {"disruptor commit", "FBB", COMMAND_WEAPON, WEAPONKINDNUMBER(WEAPON_DISRUPTOR), WEAPONACTION_COMMIT, true},
      {"drone commit", "FBB", COMMAND_WEAPON, WEAPONKINDNUMBER(WEAPON_DRONE), WEAPONACTION_COMMIT, false},
      {"plasma commit", "FBB", COMMAND_WEAPON, WEAPONKINDNUMBER(WEAPON_PLASMA), WEAPONACTION_COMMIT, false},
      {"photon round added", "FBB", COMMAND_WEAPON, WEAPONKINDNUMBER(WEAPON_PHOTON), WEAPONACTION_ALLOCATE, false},
      {"a move", "FBB", COMMAND_WARP, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(game->SHIPS[0].CLASSCODE.SET(c.code));
    EXPECT_EQ(CLIENTCOMMANDNEEDSRESOLVERRANDOMSEED(*game, c.kind, 0, c.value1, c.value2), c.seeded);
  }
  EXPECT_FALSE(CLIENTCOMMANDNEEDSRESOLVERRANDOMSEED(*game, COMMAND_ROBOT, -1, 0, 0));
  EXPECT_FALSE(CLIENTCOMMANDNEEDSRESOLVERRANDOMSEED(*game, COMMAND_ROBOT, game->SHIPCOUNT, 0, 0));

  // Through the host route the words and the marker show on the command.
  PRESENTATION.MULTIPLAYERMATCHACTIVE = VDTRUE;
  PRESENTATION.MULTIPLAYERHOSTROLE = VDTRUE;
  PATHFAKES::NOW = 13 * 3600 + 7 * 60 + 30.25;  // 13:07:30.25
  ASSERT_TRUE(game->SHIPS[0].CLASSCODE.SET("FBB"));
  ASSERT_TRUE(send(*game, COMMAND_ROBOT, 0));
  EXPECT_EQ(PATHFAKES::HOSTCOMMAND.SEEDMARKER, -1);
  EXPECT_EQ(PATHFAKES::HOSTCOMMAND.SEEDWORDS.LOW, 13 * 256 + 7);
  EXPECT_EQ(PATHFAKES::HOSTCOMMAND.SEEDWORDS.HIGH, 30 * 256 + 25);
  ASSERT_TRUE(game->SHIPS[0].CLASSCODE.SET("FBBX"));
  ASSERT_TRUE(send(*game, COMMAND_ROBOT, 0));
  EXPECT_EQ(PATHFAKES::HOSTCOMMAND.SEEDMARKER, 0);
  EXPECT_EQ(PATHFAKES::HOSTCOMMAND.SEEDWORDS.LOW, 0);
  EXPECT_EQ(PATHFAKES::HOSTCOMMAND.SEEDWORDS.HIGH, 0);
  // A clock that gives no words (a reading outside the day has no time
  // text) leaves the command without them.
  ASSERT_TRUE(game->SHIPS[0].CLASSCODE.SET("FBB"));
  PATHFAKES::NOW = -1.0;
  ASSERT_TRUE(send(*game, COMMAND_WEAPON, -1, -1, WEAPONKINDNUMBER(WEAPON_PHOTON), WEAPONACTION_COMMIT));
  EXPECT_EQ(PATHFAKES::HOSTCOMMAND.SEEDMARKER, 0);
}

// ---- host clock ----------------------------------------------------------

TEST_F(OrderPath, HostClockWords) {
  struct Case { const char* what; double clock; bool ok; uint16_t low, high; };
  const Case cases[] = {
      {"one second before midnight, fraction .999", 86399.999, true, 23 * 256 + 59, 59 * 256 + 99},
      {"midnight", 0.0, true, 0, 0},
      {"a whole second", 45296.0, true, 12 * 256 + 34, 56 * 256 + 0},
      {"before midnight: no text", -0.5, false, 0x1111, 0x2222},
      {"a day's end: no text", 86400.0, false, 0x1111, 0x2222},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PATHFAKES::NOW = c.clock;
    PATHFAKES::CLOCKREADS = 0;
    RANDOMWORDS words;
    words.LOW = 0x1111;
    words.HIGH = 0x2222;
    EXPECT_EQ(CAPTUREHOSTCLOCKRANDOMSTATE(words), c.ok);
    EXPECT_EQ(words.LOW, c.low);
    EXPECT_EQ(words.HIGH, c.high);
    EXPECT_EQ(PATHFAKES::CLOCKREADS, 1);  // both words from one reading
  }
}

// The words from a time text, well formed or not, and its reading.
TEST_F(OrderPath, ClockTextWords) {
  struct Case { const char* what; double clock; const char* text; bool ok; uint16_t low, high; };
  const Case cases[] = {
      {"the text of the reading", 100.5, "00:01:40", true, 0 * 256 + 1, 40 * 256 + 50},
      {"seven characters", 100.5, "12:34:5", false, 0x1111, 0x2222},
      {"empty text", 100.5, "", false, 0x1111, 0x2222},
      {"hour 24", 100.5, "24:00:00", false, 0x1111, 0x2222},
      {"minute 60", 100.5, "00:60:00", false, 0x1111, 0x2222},
      {"second 60", 100.5, "00:00:60", false, 0x1111, 0x2222},
      {"letters", 100.5, "1a:00:00", false, 0x1111, 0x2222},
      {"a sign", 100.5, "-1:00:00", false, 0x1111, 0x2222},
      {"a longer text reads its first eight", 100.5, "01:02:03 PM", true, 1 * 256 + 2, 3 * 256 + 50},
      {"a reading that is no number", std::nan(""), "00:01:40", false, 0x1111, 0x2222},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RANDOMWORDS words;
    words.LOW = 0x1111;
    words.HIGH = 0x2222;
    EXPECT_EQ(CLIENTCLOCKTEXTRANDOMWORDS(c.text, c.clock, words), c.ok);
    EXPECT_EQ(words.LOW, c.low);
    EXPECT_EQ(words.HIGH, c.high);
  }
}

TEST_F(OrderPath, TheRealTimeText) {
  const auto real = CLIENTTIMEOFDAYTEXT;
  EXPECT_EQ(real(0.0), "00:00:00");
  EXPECT_EQ(real(86399.999), "23:59:59");
  EXPECT_EQ(real(3723.9), "01:02:03");
  EXPECT_EQ(real(-1.0), "");
  EXPECT_EQ(real(86400.0), "");
}

TEST_F(OrderPath, SeedingANewMatch) {
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZETRAINING(*game));
  PATHFAKES::NOW = -1.0;
  const auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(SEEDGAMERANDOMFROMHOSTCLOCK(*game));  // no clock text: no words
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  PATHFAKES::NOW = 10 * 3600 + 20 * 60 + 30.4;
  auto expected = std::make_unique<GAMESTATE>(*game);
  const bool rules = GAMESEEDRANDOMDOSCLOCK(*expected, 10, 20, 30, 40);
  EXPECT_EQ(SEEDGAMERANDOMFROMHOSTCLOCK(*game), rules);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
  EXPECT_TRUE(rules);
  EXPECT_EQ(game->RANDOMWORDS.LOW, 10 * 256 + 20);
  EXPECT_EQ(game->RANDOMWORDS.HIGH, 30 * 256 + 40);
  // The rules refuse during operations, while the turn awaits its continue
  // and once a ship has armed self-destruct; the match stays as it was.
  struct Case { const char* what; void (*spoil)(GAMESTATE&); };
  const Case cases[] = {
      {"operations", [](GAMESTATE& g) { g.PHASE = PHASE_OPERATIONS; }},
      {"turn awaiting its continue", [](GAMESTATE& g) { g.TURNCOMPLETE = VDTRUE; }},
      {"self-destruct armed", [](GAMESTATE& g) { g.SHIPS[g.SHIPCOUNT - 1].SELFDESTRUCT = VDTRUE; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto spoilt = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(GAMEINITIALIZETRAINING(*spoilt));
    c.spoil(*spoilt);
    auto unchanged = std::make_unique<GAMESTATE>(*spoilt);
    EXPECT_FALSE(SEEDGAMERANDOMFROMHOSTCLOCK(*spoilt));
    EXPECT_TRUE(GAMESTATEEQUAL(*spoilt, *unchanged));
  }
}

// ---- the local route -----------------------------------------------------

TEST_F(OrderPath, ALocalRefusalChangesNothing) {
  auto game = FIXTUREEXECUTORMATCH();
  ASSERT_TRUE(OPERATIONSTACTICALEFFECTADD(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, 1, 0, 1, 10, 0, 0, 0, 0));
  ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, 1, 0, -1, 0, 0));
  const OPERATIONSTACTICALEFFECTQUEUE effects = OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS;
  const OPERATIONSCRITICALNOTICEQUEUE notices = OPERATIONSSTATE.OPERATIONSCRITICALNOTICES;
  auto expected = std::make_unique<GAMESTATE>(*game);
  GAMECOMMAND order = FIXTUREORDER(COMMAND_WEAPON);
  order.VALUE1 = 5;  // no such weapon
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  ASSERT_FALSE(GAMEAPPLYCOMMAND(*expected, order, result, events, 0));
  ASSERT_FALSE(send(*game, COMMAND_WEAPON, -1, -1, 5, 0));
  EXPECT_EQ(status, result.MESSAGE.STR());
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
  EXPECT_EQ(sequence, 7);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
  EXPECT_TRUE(sameQueues(effects, notices));
}

TEST_F(OrderPath, ALocalAcceptanceCapturesPlaysAndCounts) {
  auto game = pulserCommitMatch();
  // The same commit on a copy: the batch the order path had to capture and
  // play.
  auto copy = std::make_unique<GAMESTATE>(*game);
  GAMECOMMAND commit = FIXTUREORDER(COMMAND_WEAPON);
  commit.SEQUENCE = sequence;
  commit.SHIP = OPERATIONSGETACTIVEPARTICIPANT(copy->OPERATIONS, *copy);
  commit.PHASE = copy->PHASE;
  commit.TARGET = -1;
  commit.VALUE2 = WEAPONACTION_COMMIT;
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH batch;
  ASSERT_TRUE(GAMEAPPLYCOMMAND(*copy, commit, result, batch, 0)) << result.MESSAGE.CSTR();
  ASSERT_TRUE(send(*game, COMMAND_WEAPON, -1, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_COMMIT));
  EXPECT_EQ(status, "before");  // outside a campaign the caller writes its own text
  EXPECT_EQ(sequence, 8);
  ASSERT_NE(SOUNDEFFECTSCUEFOREVENTBATCH(batch), SOUNDCUENONE);
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDEFFECTSCUEFOREVENTBATCH(batch)});
  ASSERT_GE(batch.COUNT, 2);
  EXPECT_EQ(batch.EVENTS[batch.COUNT - 1].KIND, GAMEEVENT_COMMAND);
  int64_t effects = 0;
  for (int64_t i = 0; i < batch.COUNT; ++i) effects += batch.EVENTS[i].KIND == GAMEEVENT_TACTICALEFFECT;
  ASSERT_GT(effects, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, effects);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0].SOURCE, 0);
}

TEST_F(OrderPath, TheAttentionFlag) {
  struct Case { const char* what; GAMECOMMANDKIND kind; int64_t target; int64_t attention; };
  const Case cases[] = {
      {"a plan cancel: its closing event only", COMMAND_WEAPON, -1, 0},
      {"a tow lock is news", COMMAND_TOW, 1, VDTRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PATHFAKES::RESET();
    auto game = FIXTUREEXECUTORMATCH();
    int64_t attention = 5;
    ASSERT_TRUE(send(*game, c.kind, -1, c.target, 0, c.kind == COMMAND_WEAPON ? int64_t{WEAPONACTION_CANCEL} : int64_t{0}, &attention))
        << status;
    EXPECT_EQ(attention, c.attention);
    EXPECT_TRUE(CUERECORDER::PLAYED.empty());  // an ordinary command is silent for the watch
    EXPECT_EQ(sequence, 8);
    sequence = 7;
  }
  // A refusal resets the flag too.
  auto game = FIXTUREEXECUTORMATCH();
  int64_t attention = VDTRUE;
  ASSERT_FALSE(send(*game, COMMAND_WEAPON, -1, -1, 5, 0, &attention));
  EXPECT_EQ(attention, 0);
}

// ---- the network routes --------------------------------------------------

TEST_F(OrderPath, TheHostRoute) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = VDTRUE;
  PRESENTATION.MULTIPLAYERHOSTROLE = VDTRUE;
  auto game = FIXTUREEXECUTORMATCH();
  // A running mission whose order counts the host's closing event.
  runMission(*mission, *campaign, {{COUNTED, 3}});
  addEvent(PATHFAKES::HOSTEVENTS, GAMEEVENT_TACTICALEFFECT, 0, 1, 3, 20, 60, 0);
  addEvent(PATHFAKES::HOSTEVENTS, GAMEEVENT_CRITICALNOTICE, 1, -1, 1, -1, 0, 0);
  addEvent(PATHFAKES::HOSTEVENTS, GAMEEVENT_COMMAND, 0, -1, 0, 0, 0, 0);
  ASSERT_TRUE(send(*game, COMMAND_RELINQUISH, -1, -1, 0, 0, nullptr, VDTRUE));
  EXPECT_EQ(status, "Command accepted by the host authority.");
  EXPECT_EQ(sequence, 41);
  EXPECT_EQ(game->INTERACTIONBYTE, 42);  // the authoritative state was copied back
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0].FRAMECOUNT, 31);  // 60 units from Vega
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 1);
  // The host's batch is played, not the command's own cue.
  ASSERT_NE(SOUNDEFFECTSCUEFOREVENTBATCH(PATHFAKES::HOSTEVENTS), SOUNDCUEACKNOWLEDGE);
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDEFFECTSCUEFOREVENTBATCH(PATHFAKES::HOSTEVENTS)});
  EXPECT_EQ(mission->PROGRESS[0], 0);  // no campaign books on this route
}

TEST_F(OrderPath, TheHostRouteShowsARevealedSceneInAStandaloneMission) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = VDTRUE;
  PRESENTATION.MULTIPLAYERHOSTROLE = VDTRUE;
  auto game = FIXTUREEXECUTORMATCH();
  mission->SCENETEXT = "The derelict answers.";
  // The scene follows the first order, which this command completes (the
  // host fake cannot, so the command's host route completes it).
  mission->OBJECTIVECOUNT = 3;
  mission->SCENEORDER = 1;
  static CAMPAIGNSTATE* books = nullptr;
  books = campaign;
  struct Stage {
    static bool HOST(MULTIPLAYERHOSTMATCH& m, MULTIPLAYERNETWORKWORKER& w, GAMECOMMAND c) {
      books->OBJECTIVES[0] = CAMPAIGNOBJECTIVEDONE;
      return PATHFAKES::HOST(m, w, c);
    }
  };
  CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND = Stage::HOST;
  PRESENTATION.STANDALONEACTIVE = 0;
  ASSERT_TRUE(send(*game, COMMAND_RELINQUISH, -1));
  EXPECT_EQ(status, "Command accepted by the host authority.");
  campaign->OBJECTIVES[0] = CAMPAIGNOBJECTIVEOPEN;
  PRESENTATION.STANDALONEACTIVE = VDTRUE;
  ASSERT_TRUE(send(*game, COMMAND_RELINQUISH, -1));
  EXPECT_EQ(status, "The derelict answers.");
  // Already revealed before the command: the ordinary text.
  ASSERT_TRUE(send(*game, COMMAND_RELINQUISH, -1));
  EXPECT_EQ(status, "Command accepted by the host authority.");
}

TEST_F(OrderPath, TheHostRefuses) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = VDTRUE;
  PRESENTATION.MULTIPLAYERHOSTROLE = VDTRUE;
  PATHFAKES::HOSTACCEPTS = false;
  auto game = FIXTUREEXECUTORMATCH();
  const auto before = std::make_unique<GAMESTATE>(*game);
  ASSERT_FALSE(send(*game, COMMAND_RELINQUISH, -1));
  EXPECT_EQ(status, "The ship does not belong to this player.");
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
  EXPECT_EQ(sequence, 7);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0);
}

// The real host match refusing before its authority: the screen's status
// line gets the host's reason, not an empty line.
TEST_F(OrderPath, TheRealHostsRefusalReachesTheStatusLine) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = VDTRUE;
  PRESENTATION.MULTIPLAYERHOSTROLE = VDTRUE;
  CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND = MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND;
  MULTIPLAYERHOSTMATCHRESET(PRESENTATION.HOSTMATCH);
  auto game = FIXTUREEXECUTORMATCH();
  const auto before = std::make_unique<GAMESTATE>(*game);
  ASSERT_FALSE(send(*game, COMMAND_RELINQUISH, -1));
  EXPECT_EQ(status, "The host match is not set up.");
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
  EXPECT_EQ(sequence, 7);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  MULTIPLAYERHOSTMATCHRESET(PRESENTATION.HOSTMATCH);
}

// An order the host would refuse is refused before it is sent, its reason on
// the status line: another slot's ship (on either side), the wrong phase or a
// ship that is not acting (on a joined player's program, whose match the
// rules try on a copy). Slot s commands ship s here, as the lobby assigns;
// the joined player has slot 1.
TEST_F(OrderPath, AnOrderTheHostWouldRefuseIsNotSent) {
  struct Case {
    const char* what;
    bool host;
    int64_t acting;
    GAMECOMMANDKIND kind;
    int64_t ship;
    const char* refusal;  // nullptr: sent
  };
  const Case cases[] = {
      {"the joined player's own acting ship", false, 1, COMMAND_RELINQUISH, 1, nullptr},
      {"the host's ship from a joined player", false, 0, COMMAND_RELINQUISH, 0, "That ship belongs to Player 1."},
      {"an allocation during operations", false, 1, COMMAND_ALLOCATE, 1,
       "Energy allocation requires the allocation phase."},
      {"its own ship while another acts", false, 2, COMMAND_RELINQUISH, 1,
       "The selected ship is not the active participant."},
      {"a joined player's ship from the host", true, 1, COMMAND_RELINQUISH, 1, "That ship belongs to Player 2."},
      {"the host's own ship", true, 0, COMMAND_RELINQUISH, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PATHFAKES::RESET();
    PRESENTATION.MULTIPLAYERMATCHACTIVE = VDTRUE;
    PRESENTATION.MULTIPLAYERHOSTROLE = c.host ? VDTRUE : VDFALSE;
    auto game = FIXTUREEXECUTORMATCH();
    game->OPERATIONS.ACTIVEPARTICIPANT = c.acting;
    ASSERT_EQ(OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game), c.acting);
    PRESENTATION.HOSTMATCH.INITIALIZED = VDTRUE;
    for (int64_t ship = 0; ship < 3; ++ship) PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[ship] = ship;
    PRESENTATION.CLIENTMATCH.INITIALIZED = VDTRUE;
    PRESENTATION.CLIENTMATCH.LOCALSLOT = 1;
    MULTIPLAYERLOBBYINITIALIZE(PRESENTATION.MULTIPLAYERLOBBY);
    for (int64_t slot = 0; slot < 3; ++slot)
      ASSERT_TRUE(
          MULTIPLAYERLOBBYSETSLOT(PRESENTATION.MULTIPLAYERLOBBY, slot, MULTIPLAYERLOBBYHUMAN, slot + 1, -1, -1, 0));
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(send(*game, c.kind, c.ship), c.refusal == nullptr);
    EXPECT_EQ(PATHFAKES::HOSTCALLS + PATHFAKES::CLIENTCALLS, c.refusal ? 0 : 1);
    if (c.refusal) {
      EXPECT_EQ(status, c.refusal);
      EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
  }
  MULTIPLAYERHOSTMATCHRESET(PRESENTATION.HOSTMATCH);
}

TEST_F(OrderPath, TheClientRoute) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = VDTRUE;
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  auto game = FIXTUREEXECUTORMATCH();
  ASSERT_TRUE(game->SHIPS[0].CLASSCODE.SET("FBB"));
  PATHFAKES::NOW = 1 * 3600 + 2 * 60 + 3.5;
  const auto before = std::make_unique<GAMESTATE>(*game);
  int64_t attention = 3;
  ASSERT_TRUE(send(*game, COMMAND_WEAPON, -1, -1, WEAPONKINDNUMBER(WEAPON_PHOTON), WEAPONACTION_COMMIT, &attention));
  EXPECT_EQ(status, "Command sent. Waiting for the host authority.");
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEACKNOWLEDGE});
  EXPECT_EQ(sequence, 7);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  EXPECT_TRUE(GAMESTATEEQUAL(PRESENTATION.CLIENTMATCH.STATE, *before));
  EXPECT_EQ(PATHFAKES::CLIENTKIND, COMMAND_WEAPON);
  EXPECT_EQ(PATHFAKES::CLIENTSHIP, 0);
  ASSERT_TRUE(PATHFAKES::CLIENTHADWORDS);
  EXPECT_EQ(PATHFAKES::CLIENTWORDS.LOW, 1 * 256 + 2);
  EXPECT_EQ(PATHFAKES::CLIENTWORDS.HIGH, 3 * 256 + 50);
  EXPECT_EQ(attention, 0);  // written only on the local route (after its reset)

  CUERECORDER::PLAYED.clear();
  PATHFAKES::CLIENTQUEUES = false;
  ASSERT_FALSE(send(*game, COMMAND_RELINQUISH, -1));
  EXPECT_EQ(status, "The command could not be queued for the host.");
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
  EXPECT_FALSE(PATHFAKES::CLIENTHADWORDS);
  EXPECT_EQ(sequence, 7);

  // Waiting for the host's whole state, the refusal says so.
  CUERECORDER::PLAYED.clear();
  PRESENTATION.CLIENTMATCH.SNAPSHOTPENDING = -1;
  ASSERT_FALSE(send(*game, COMMAND_RELINQUISH, -1));
  EXPECT_EQ(status, "The host's state is still arriving: give the order again.");
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
  EXPECT_EQ(sequence, 7);
  PRESENTATION.CLIENTMATCH.SNAPSHOTPENDING = 0;
}

// ---- the campaign's books ------------------------------------------------

class CampaignBooks : public OrderPathTest {
 protected:
  void SetUp() override {
    OrderPathTest::SetUp();
    PRESENTATION.CAMPAIGNACTIVE = VDTRUE;
    runMission(*mission, *campaign, {IDLEORDER, IDLEORDER, IDLEORDER});
    game = FIXTUREEXECUTORMATCH();
  }
  bool order(GAMECOMMANDKIND kind, int64_t target = -1, int64_t value1 = 0, int64_t value2 = 0) {
    return send(*game, kind, -1, target, value1, value2, nullptr, PRESENTATION.CAMPAIGNACTIVE);
  }
  std::unique_ptr<GAMESTATE> game;
};

// A pulser plan cancelled: a weapon command, so two counted events.
TEST_F(CampaignBooks, OrderProgressUnderPacing) {
  struct Case {
    const char* what;
    ORDER first, second;
    int64_t standalone;
    const char* text;
    SOUNDCUE cue;  // none: the command's result cue plays
  };
  const Case cases[] = {
      {"order 2 from 1 to 3 of 5", IDLEORDER, {COUNTED, 5, 1}, 0, "Order 2 progress 3/5.", SOUNDCUENONE},
      {"order 2 complete", IDLEORDER, {COUNTED, 3, 1}, 0, "Order 2 complete.", SOUNDCUECOMPLETE},
      {"two orders advance: the first is reported", {COUNTED, 5}, {COUNTED, 5, 1}, 0, "Order 1 progress 2/5.", SOUNDCUENONE},
      {"no pacing in a standalone mission", IDLEORDER, {COUNTED, 5, 1}, VDTRUE, "before", SOUNDCUENONE},
      {"nothing changes", IDLEORDER, IDLEORDER, 0, "before", SOUNDCUENONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PATHFAKES::RESET();
    PRESENTATION.STANDALONEACTIVE = c.standalone;
    runMission(*mission, *campaign, {c.first, c.second, IDLEORDER});
    status = "before";
    sequence = 7;
    game = FIXTUREEXECUTORMATCH();
    ASSERT_TRUE(order(COMMAND_WEAPON, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_CANCEL)) << status;
    EXPECT_EQ(mission->PROGRESS[0], c.first.KIND == COUNTED ? c.first.PROGRESS + 2 : 0) << "the mission's books";
    EXPECT_EQ(status, c.text);
    // No campaign cue: the cancel's own result plays.
    EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{c.cue != SOUNDCUENONE ? c.cue : SOUNDCUECANCEL});
    EXPECT_EQ(sequence, 8);
  }
}

TEST_F(CampaignBooks, TheFirstStepThatAppliesEndsTheBooks) {
  struct Case {
    const char* what;
    std::vector<ORDER> orders;
    const char* script;
    int64_t complete, standalone;
    GAMECOMMANDKIND kind;
    int64_t target;
    const char* text;
    SOUNDCUE cue;
    int64_t saves;
  };
  const ORDER done = {COUNTED, 1};
  const Case cases[] = {
      {"mission failed", {done, IDLEORDER, IDLEORDER}, FAILS, 0, 0, COMMAND_WEAPON, -1,
       "Mission failed. Retry is available.", SOUNDCUEMISSIONFAILED, 0},
      {"mission complete in a campaign: saved", {done, {COUNTED, 2}, {COUNTED, 2}}, WINS, VDTRUE, 0, COMMAND_WEAPON,
       -1, "Mission complete. Debrief ready.", SOUNDCUEMISSIONCOMPLETE, 1},
      {"mission complete standalone: no save", {done, {COUNTED, 2}, {COUNTED, 2}}, WINS, VDTRUE, VDTRUE,
       COMMAND_WEAPON, -1, "Mission complete. Debrief ready.", SOUNDCUEMISSIONCOMPLETE, 0},
      {"every order done without the script's word: not won", {done, {COUNTED, 2}, {COUNTED, 2}}, QUIET, 0, 0,
       COMMAND_WEAPON, -1, "A beacon lights on the far rim.", SOUNDCUECOMPLETE, 0},
      {"the scene revealed", {IDLEORDER, IDLEORDER, {COUNTED, 2}}, QUIET, 0, 0, COMMAND_WEAPON, -1,
       "A beacon lights on the far rim.", SOUNDCUECOMPLETE, 0},
      {"a tow still open", {{GAMEEVENT_TOWLOCK, 2, 0, 1}, IDLEORDER, IDLEORDER}, QUIET, 0, 0, COMMAND_TOW, 1,
       "Tow order still open. Check the assigned ships.", SOUNDCUENONE, 0},
      {"a tow that holds falls through to pacing", {IDLEORDER, {COUNTED, 5, 1}, IDLEORDER}, QUIET, 0, 0,
       COMMAND_TOW, 1, "Order 2 progress 2/5.", SOUNDCUENONE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PATHFAKES::RESET();
    PRESENTATION.STANDALONEACTIVE = c.standalone;
    runMission(*mission, *campaign, {c.orders[0], c.orders[1], c.orders[2]}, c.script);
    status = "before";
    sequence = 7;
    game = FIXTUREEXECUTORMATCH();
    ASSERT_TRUE(order(c.kind, c.target, 0, c.kind == COMMAND_WEAPON ? int64_t{WEAPONACTION_CANCEL} : int64_t{0})) << status;
    EXPECT_EQ(status, c.text);
    // No campaign cue: the command's own result plays.
    const SOUNDCUE resultCue = c.kind == COMMAND_TOW ? SOUNDCUETOW : SOUNDCUECANCEL;
    EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{c.cue != SOUNDCUENONE ? c.cue : resultCue});
    EXPECT_EQ(PATHFAKES::SAVES, c.saves);
    EXPECT_EQ(mission->SUCCEEDED, c.complete != 0 ? VDTRUE : 0);
    EXPECT_EQ(mission->FAILED != 0, c.script == FAILS);
    // The tow the open order still needs is released for another try.
    if (c.kind == COMMAND_TOW) {
      EXPECT_EQ(game->TOWLOCK[1] < 0, c.orders[0].KIND == GAMEEVENT_TOWLOCK);
    }
    EXPECT_EQ(sequence, 8);
  }
}

// A volley says at once what it did: the rounds resolved and the hits on
// each hostile ship, or that it hit none.
TEST_F(CampaignBooks, AVolleyPresetsItsText) {
  struct Case {
    const char* what;
    const char* altairClass;  // Altair, the first target
    const char* text;
  };
  const Case cases[] = {
      {"no hostile ship among the targets", "", "2 pulser shot(s) resolved: no hostile ship hit."},
      {"a hostile raider among them", "vdc-raider", "2 pulser shot(s) resolved: 1 hit on Altair."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game = pulserCommitMatch();
    if (*c.altairClass != 0) {
      ASSERT_TRUE(game->SHIPS[1].CLASSCODE.SET(c.altairClass));
    }
    ASSERT_TRUE(order(COMMAND_WEAPON, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_COMMIT)) << status;
    EXPECT_EQ(status, c.text);
  }
  // A later step replaces it.
  game = pulserCommitMatch();
  runMission(*mission, *campaign, {IDLEORDER, {COUNTED, 5, 1}, IDLEORDER});
  ASSERT_TRUE(order(COMMAND_WEAPON, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_COMMIT)) << status;
  EXPECT_EQ(status, "Order 2 progress 3/5.");
}

TEST_F(CampaignBooks, NoBooksWithoutAStartedMission) {
  runMission(*mission, *campaign, {IDLEORDER, {COUNTED, 5, 1}, IDLEORDER});
  mission->ACTIVE = 0;
  ASSERT_TRUE(order(COMMAND_WEAPON, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_CANCEL));
  EXPECT_EQ(mission->PROGRESS[1], 1);
  EXPECT_EQ(status, "before");
  mission->ACTIVE = VDTRUE;
  ASSERT_TRUE(send(*game, COMMAND_WEAPON, -1, -1, 0, WEAPONACTION_CANCEL));  // the campaign flag cleared
  EXPECT_EQ(mission->PROGRESS[1], 1);
  // With both, the same order counts.
  PRESENTATION.CAMPAIGNACTIVE = VDTRUE;
  ASSERT_TRUE(order(COMMAND_WEAPON, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_CANCEL));
  EXPECT_EQ(mission->PROGRESS[1], 3);
}

// The mission and the match are one transaction: a mission that cannot take
// an accepted command leaves the match, the queues and the counter as they
// were before the command, with a refusal the player can trust.
TEST_F(CampaignBooks, AMissionRefusalUndoesTheCommand) {
  // The volley reports effects: a mission that takes it keeps them.
  game = pulserCommitMatch();
  ASSERT_TRUE(order(COMMAND_WEAPON, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_COMMIT)) << status;
  ASSERT_GT(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0);
  OPERATIONSPRESENTATIONQUEUESCLEAR();
  PATHFAKES::RESET();
  sequence = 7;
  // The first order done, the script asks for an object the match lacks.
  runMission(*mission, *campaign, {{COUNTED, 1}, IDLEORDER, IDLEORDER}, WAKESNOTHING);
  const CAMPAIGNMISSIONRUNTIME missionBefore = *mission;
  const CAMPAIGNSTATE campaignBefore = *campaign;
  game = pulserCommitMatch();
  ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, 1, 2, -1, 0, 0));
  const OPERATIONSTACTICALEFFECTQUEUE effects = OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS;
  const OPERATIONSCRITICALNOTICEQUEUE notices = OPERATIONSSTATE.OPERATIONSCRITICALNOTICES;
  auto before = std::make_unique<GAMESTATE>(*game);
  ASSERT_FALSE(order(COMMAND_WEAPON, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_COMMIT));
  EXPECT_EQ(status, "The campaign mission could not consume the command event.");
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
  EXPECT_EQ(sequence, 7);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  EXPECT_TRUE(sameQueues(effects, notices));
  EXPECT_EQ(mission->PROGRESS[0], missionBefore.PROGRESS[0]);
  EXPECT_EQ(mission->SCRIPTSTATE.FIRED[0], 0);
  EXPECT_EQ(campaign->OBJECTIVES[0], campaignBefore.OBJECTIVES[0]);
  // Without memory for the copy the command is refused before it runs.
  {
    SNAPSHOTFAILGUARD guard(0);
    PATHFAKES::RESET();
    runMission(*mission, *campaign, {{COUNTED, 1}, IDLEORDER, IDLEORDER}, WINS);
    ASSERT_FALSE(order(COMMAND_WEAPON, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_COMMIT));
    EXPECT_EQ(mission->PROGRESS[0], 0) << "the mission never saw it";
    EXPECT_EQ(campaign->OBJECTIVES[0], CAMPAIGNOBJECTIVEOPEN);
    EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// A completed mission whose report cannot be saved keeps its command: the
// match changed, the mission is won and the debrief saves again.
TEST_F(CampaignBooks, AnUnsavedReportStillCountsTheCommand) {
  game = pulserCommitMatch();
  runMission(*mission, *campaign, {{COUNTED, 1}}, WINS);
  PATHFAKES::SAVEWORKS = 0;
  auto before = std::make_unique<GAMESTATE>(*game);
  PATHFAKES::SAVEREASON = "Could not write build/vardane_campaign.vdc: No space left on device.";
  ASSERT_TRUE(order(COMMAND_WEAPON, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_COMMIT));
  EXPECT_EQ(status, "The completed mission report could not be saved. Could not write build/vardane_campaign.vdc: "
                    "No space left on device.");
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
  EXPECT_EQ(PATHFAKES::SAVES, 1);
  EXPECT_EQ(mission->SUCCEEDED, VDTRUE);
  EXPECT_EQ(sequence, 8);
  EXPECT_FALSE(GAMESTATEEQUAL(*game, *before));
  EXPECT_GT(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0);
}

TEST_F(CampaignBooks, AttentionWithMissionCues) {
  runMission(*mission, *campaign, {IDLEORDER, {COUNTED, 3, 2}, IDLEORDER});
  int64_t attention = 0;
  ASSERT_TRUE(send(*game, COMMAND_TOW, -1, 1, 0, 0, &attention, PRESENTATION.CAMPAIGNACTIVE));
  EXPECT_EQ(campaign->OBJECTIVES[1], CAMPAIGNOBJECTIVEDONE);
  EXPECT_EQ(attention, VDTRUE);
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUECOMPLETE});  // the mission's cue only
}

// ---- weapon control and targeting ---------------------------------------

// In a match of one program a weapon's begin and cancel are the weapon plan
// commands of a network or a campaign match, through the executor: its
// refusal and its words, its cue, and the counter.
TEST_F(OrderPath, WeaponControlInAMatchOfOneProgramIsACommand) {
  for (const WEAPONKIND weapon : WEAPONKINDLIST) {
    SCOPED_TRACE(WEAPONKINDNUMBER(weapon));
    for (const int64_t action : {WEAPONACTION_BEGIN, WEAPONACTION_CANCEL}) {
      PATHFAKES::RESET();
      CUERECORDER::PLAYED.clear();
      status = "before";
      sequence = 7;
      auto game = FIXTUREEXECUTORMATCH();
      auto expected = std::make_unique<GAMESTATE>(*game);
      GAMECOMMAND command;
      GAMECOMMANDINITIALIZE(command, COMMAND_WEAPON);
      command.SEQUENCE = 7;
      command.SHIP = 0;
      command.PHASE = expected->PHASE;
      command.TARGET = -1;
      command.VALUE1 = WEAPONKINDNUMBER(weapon);
      command.VALUE2 = action;
      GAMECOMMANDRESULT result;
      GAMEEVENTBATCH events;
      const bool rules = GAMEAPPLYCOMMAND(*expected, command, result, events, 0);
      const bool begin = action == WEAPONACTION_BEGIN;
      EXPECT_EQ(begin ? BEGINSELECTEDWEAPONCONTROL(*game, weapon, status, sequence)
                      : CANCELSELECTEDWEAPONCONTROL(*game, weapon, status, sequence),
                rules);
      // Vega's pulsers alone are powered; every weapon's plan may close.
      EXPECT_EQ(rules, !begin || weapon == WEAPON_PULSER);
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
      EXPECT_EQ(CUERECORDER::HEARD(),
                std::vector<SOUNDCUE>{!rules ? SOUNDCUEREFUSED : begin ? SOUNDCUEFIRECONTROL : SOUNDCUECANCEL});
      EXPECT_EQ(status, rules ? "before" : result.MESSAGE.STR());
      EXPECT_EQ(sequence, rules ? 8 : 7);
    }
  }
}

TEST_F(OrderPath, WeaponControlInsideNetworksAndCampaignsIsACommand) {
  struct Case { const char* what; int64_t network, campaign; };
  const Case cases[] = {{"network host", VDTRUE, 0}, {"network host in a campaign", VDTRUE, VDTRUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.MULTIPLAYERMATCHACTIVE = c.network;
    PRESENTATION.MULTIPLAYERHOSTROLE = VDTRUE;
    PRESENTATION.CAMPAIGNACTIVE = c.campaign;
    auto game = FIXTUREEXECUTORMATCH();
    ASSERT_TRUE(BEGINSELECTEDWEAPONCONTROL(*game, WEAPON_DISRUPTOR, status, sequence));
    EXPECT_EQ(PATHFAKES::HOSTCOMMAND.KIND, COMMAND_WEAPON);
    EXPECT_EQ(PATHFAKES::HOSTCOMMAND.VALUE1, WEAPONKINDNUMBER(WEAPON_DISRUPTOR));
    EXPECT_EQ(PATHFAKES::HOSTCOMMAND.VALUE2, WEAPONACTION_BEGIN);
    EXPECT_EQ(PATHFAKES::HOSTCOMMAND.TARGET, -1);
    EXPECT_EQ(PATHFAKES::HOSTCOMMAND.SHIP, 0);
    ASSERT_TRUE(CANCELSELECTEDWEAPONCONTROL(*game, WEAPON_PLASMA, status, sequence));
    EXPECT_EQ(PATHFAKES::HOSTCOMMAND.VALUE1, WEAPONKINDNUMBER(WEAPON_PLASMA));
    EXPECT_EQ(PATHFAKES::HOSTCOMMAND.VALUE2, WEAPONACTION_CANCEL);
    EXPECT_EQ(status, "Command accepted by the host authority.");
    EXPECT_EQ(sequence, 41);
  }
  // In a local campaign the begin goes through the executor and counts.
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  PRESENTATION.CAMPAIGNACTIVE = VDTRUE;
  auto game = FIXTUREEXECUTORMATCH();
  sequence = 7;
  ASSERT_TRUE(BEGINSELECTEDWEAPONCONTROL(*game, WEAPON_PULSER, status, sequence));
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN, VDTRUE);
  EXPECT_EQ(sequence, 8);
}

TEST_F(OrderPath, CancelTargetingOrScan) {
  PRESENTATION.CONTENTSELECTION = 0;
  // A weapon's cancel is a command and counts; the scan's is the screen's own.
  struct Case {
    const char* what;
    WEAPONCONTROL mode;
    int64_t scan;
    const char* text;
    std::vector<SOUNDCUE> cues;
    int64_t scanAfter, sequenceAfter;
  };
  const Case cases[] = {
      {"neither", WEAPONCONTROL_NONE, 0, "before", {}, 0, 7},
      {"a mode only a cast makes", static_cast<WEAPONCONTROL>(9), 0, "before", {}, 0, 7},
      {"pulser targeting", WEAPONCONTROL_PULSER, 0, "Pulser control cancelled.", {SOUNDCUECANCEL}, 0, 8},
      {"pulser targeting wins over scan", WEAPONCONTROL_PULSER, VDTRUE, "Pulser control cancelled.", {SOUNDCUECANCEL}, VDTRUE, 8},
      {"scan targeting", WEAPONCONTROL_NONE, VDTRUE, "Sensor scan cancelled.", {SOUNDCUECANCEL}, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PATHFAKES::RESET();
    auto game = FIXTUREEXECUTORMATCH();
    status = "before";
    sequence = 7;
    WEAPONCONTROL mode = c.mode;
    int64_t scan = c.scan;
    CLIENTCANCELTARGETINGORSCAN(*game, mode, scan, status, sequence);
    EXPECT_EQ(status, c.text);
    EXPECT_EQ(CUERECORDER::HEARD(), c.cues);
    EXPECT_EQ(mode, WEAPONCONTROL_NONE);
    EXPECT_EQ(scan, c.scanAfter);
    EXPECT_EQ(sequence, c.sequenceAfter);
  }
}

TEST_F(OrderPath, AvailabilityOnRealMatches) {
  auto training = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZETRAINING(*training));
  auto duel = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*duel));
  // Energy allocation: nobody acts.
  for (const GAMESTATE* match : {training.get(), duel.get()}) {
    for (const WEAPONKIND weapon : WEAPONKINDLIST) EXPECT_FALSE(CLIENTACTIVESHIPCANFIREWEAPON(*match, weapon));
    EXPECT_FALSE(CLIENTACTIVESHIPCANSCAN(*match));
    EXPECT_FALSE(CLIENTACTIVESHIPCANTRACTOR(*match));
  }
  // In operations, every answer is the rules' own per object.
  for (GAMESTATE* match : {training.get(), duel.get()}) {
    CLONESHIP& acting = match->SHIPS[0];
    for (const int64_t bank : {acting.SENSORBANK, acting.TRACTORBANK, acting.PHOTONBANK, acting.PULSERBANK})
      // The pool cannot fill every bank twice over: a bank it runs short for
      // stays as it was, and the answers compared below are the rules' own
      // for whatever the banks then hold.
      if (bank >= 0) (void)ENERGYASSIGN(acting.ENERGY, bank, acting.ENERGY.BANKS[bank].REQUIRED * 2);
    ASSERT_TRUE(OPERATIONSBEGIN(match->OPERATIONS, *match));
    const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match->OPERATIONS, *match);
    ASSERT_GE(ship, 0);
    for (const WEAPONKIND weapon : WEAPONKINDLIST) {
      SCOPED_TRACE(WEAPONKINDNUMBER(weapon));
      bool any = false;
      for (int64_t o = 0; o < match->WORLD.COUNT; ++o) any = any || GAMECANACTIVESHIPTARGETWORLDOBJECT(*match, o, weapon);
      int64_t rounds = 0;
      switch (weapon) {
        case WEAPON_PULSER: rounds = GAMEPULSERROUNDSAVAILABLE(*match, ship); break;
        case WEAPON_DISRUPTOR: rounds = GAMEDISRUPTORROUNDSAVAILABLE(*match, ship); break;
        case WEAPON_PHOTON: rounds = GAMEPHOTONROUNDSAVAILABLE(*match, ship); break;
        case WEAPON_DRONE: rounds = GAMEDRONEROUNDSAVAILABLE(*match, ship); break;
        case WEAPON_PLASMA: rounds = GAMEPLASMAROUNDSAVAILABLE(*match, ship); break;
      }
      EXPECT_EQ(CLIENTACTIVESHIPCANFIREWEAPON(*match, weapon), rounds > 0 && any);
    }
    bool scan = false;
    for (int64_t s = 0; s < match->SHIPCOUNT; ++s) scan = scan || GAMECANACTIVESHIPSCAN(*match, s);
    EXPECT_EQ(CLIENTACTIVESHIPCANSCAN(*match), scan);
    int64_t range = 0;
    bool tractor = false;
    if (GAMEGETACTIVETRACTORRANGE(*match, range) && range >= 1)
      for (int64_t o = 0; o < match->WORLD.COUNT; ++o) tractor = tractor || GAMECANACTIVESHIPTRACTORTARGET(*match, o);
    EXPECT_EQ(CLIENTACTIVESHIPCANTRACTOR(*match), tractor);
  }
  // The training ship carries photons only: its photon answer is the one
  // that can be true.
  EXPECT_FALSE(CLIENTACTIVESHIPCANFIREWEAPON(*training, WEAPON_PULSER));
}

TEST_F(OrderPath, TheWrappers) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = VDTRUE;
  PRESENTATION.MULTIPLAYERHOSTROLE = VDTRUE;
  auto game = FIXTUREEXECUTORALLOCATION();
  ASSERT_TRUE(APPLYENERGYALLOCATIONCOMMAND(*game, 2, 4, -1, status, sequence));
  const GAMECOMMAND& c = PATHFAKES::HOSTCOMMAND;
  EXPECT_EQ(c.KIND, COMMAND_ALLOCATE);
  EXPECT_EQ(c.SHIP, 2);
  EXPECT_EQ(c.TARGET, -1);
  EXPECT_EQ(c.VALUE1, 4);
  EXPECT_EQ(c.VALUE2, -1);
  ASSERT_TRUE(APPLYWEAPONPLANCOMMAND(*game, WEAPON_DRONE, 3, WEAPONACTION_ALLOCATE, status, sequence));
  EXPECT_EQ(c.KIND, COMMAND_WEAPON);
  EXPECT_EQ(c.TARGET, 3);
  EXPECT_EQ(c.VALUE1, WEAPONKINDNUMBER(WEAPON_DRONE));
  EXPECT_EQ(c.VALUE2, WEAPONACTION_ALLOCATE);
}

// The local route end to end, sound off: the scene test of the real
// campaign library on an unstarted mission, the cue choice.
TEST_F(OrderPath, TheLocalRouteWithTheSoundOff) {
  SOUNDEFFECTSINITIALIZE(false);
  auto game = FIXTUREEXECUTORMATCH();
  EXPECT_TRUE(send(*game, COMMAND_WEAPON, -1, -1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_BEGIN));
  EXPECT_EQ(sequence, 8);
  EXPECT_FALSE(send(*game, COMMAND_WEAPON, -1, -1, 5, 0));
  EXPECT_EQ(sequence, 8);
  SOUNDEFFECTSRESET();
}
}  // namespace
