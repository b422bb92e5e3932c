/*
 * Runs small parsed scripts against a campaign state and a batch of events, and checks which rules
 * fire and what their actions change. A run takes one trigger, which the batch must answer, and
 * goes through the rules in script order, testing conditions and applying actions. Fired marks,
 * markers, queued requests and the action total stay in the runtime between runs, so many tests
 * run the same fixture repeatedly. A run returns -1 even when nothing fires, and 0 when it fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "campaign/missionscriptrun.h"

namespace {

struct ScriptRun {
  std::unique_ptr<MISSIONSCRIPT> script = std::make_unique<MISSIONSCRIPT>();
  MISSIONSCRIPTRUNTIME run;
  CAMPAIGNSTATE state;
  GAMEEVENTBATCH batch;

  // ASSERT cannot be used in a constructor, so a text that fails to parse is reported here and the
  // test carries on.
  explicit ScriptRun(const std::string& text) {
    EXPECT_EQ(MISSIONSCRIPTPARSE(*script, text), -1) << text;
    MISSIONSCRIPTRUNTIMEINITIALIZE(run);
    GAMEEVENTBATCHINITIALIZE(batch);
  }
  // Appends with no check against the batch's 32 slots, so a test must not add more than that.
  // Events stay in the batch for later runs.
  void event(int64_t kind, int64_t value1 = 0, int64_t value2 = 0) {
    GAMEEVENT& e = batch.EVENTS[batch.COUNT++];
    e.KIND = kind;
    e.VALUE1 = value1;
    e.VALUE2 = value2;
  }
  int64_t runFor(int64_t trigger) { return MISSIONSCRIPTRUN(*script, run, state, trigger, batch); }
};

// Each rule has one action and no condition, so count is also the number of actions a matching run
// attempts.
std::string oneActionRules(int count, const char* trigger, const char* action) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "r" + std::to_string(i) + "|" + trigger + "||" + action + "|0|0|x\n";
  return text;
}

}  // namespace

TEST(MissionScriptRun, RepeatingAndOnceRules) {
  ScriptRun s("once|turn_changed||adjust_counter|0|1|x\nagain|turn_changed|repeat|adjust_counter|1|1|x");
  s.event(5);
  for (int turn = 1; turn <= 3; ++turn) {
    SCOPED_TRACE(turn);
    ASSERT_EQ(s.runFor(2), -1);
    EXPECT_EQ(s.state.COUNTERS[0], 1);
    EXPECT_EQ(s.state.COUNTERS[1], turn);
  }
  // FIRED is set for a repeating rule as well, but holds back just the once rule. The total is 4:
  // two actions in the first run, then one in each of the next two.
  EXPECT_EQ(s.run.FIRED[0], -1);
  EXPECT_EQ(s.run.FIRED[1], -1);
  EXPECT_EQ(s.run.ACTIONSRUN, 4);
}

TEST(MissionScriptRun, TriggersMatchTheirEventKinds) {
  // Trigger t of 2..11 answers kind t + 3; mission start answers anything.
  for (int64_t trigger = 2; trigger <= 11; ++trigger) {
    SCOPED_TRACE(trigger);
    GAMEEVENTBATCH batch;
    GAMEEVENTBATCHINITIALIZE(batch);
    EXPECT_EQ(MISSIONSCRIPTEVENTMATCHES(trigger, batch), 0);
    // One kind below and one above the right one: for trigger 5 these are 7 and 9, and neither may
    // match, since it answers 8.
    batch.EVENTS[0].KIND = trigger + 2;
    batch.EVENTS[1].KIND = trigger + 4;
    batch.COUNT = 2;
    EXPECT_EQ(MISSIONSCRIPTEVENTMATCHES(trigger, batch), 0);
    batch.EVENTS[2].KIND = trigger + 3;
    EXPECT_EQ(MISSIONSCRIPTEVENTMATCHES(trigger, batch), 0) << "an event past the count";
    batch.COUNT = 3;
    EXPECT_EQ(MISSIONSCRIPTEVENTMATCHES(trigger, batch), -1);
  }
  GAMEEVENTBATCH empty;
  GAMEEVENTBATCHINITIALIZE(empty);
  EXPECT_EQ(MISSIONSCRIPTEVENTMATCHES(1, empty), -1);
  EXPECT_EQ(MISSIONSCRIPTEVENTMATCHES(12, empty), 0);
  empty.COUNT = 1000;  // a count past the batch reads no further than its 32 events
  EXPECT_EQ(MISSIONSCRIPTEVENTMATCHES(5, empty), 0);
}

TEST(MissionScriptRun, BatchWithoutTheKindFiresNothingButMissionStartAlwaysRuns) {
  ScriptRun s("h|hail||set_flag|1|1|x\n"
              "start|mission_start||set_flag|2|1|x\n"
              "startgated|mission_start||set_flag|3|1||flag_set|9|0");
  // Kind 6 answers trigger 3, so the hail run finds no event, yet it still succeeds.
  s.event(6);
  ASSERT_EQ(s.runFor(5), -1);
  EXPECT_EQ(s.state.FLAGS[1], 0);
  ASSERT_EQ(s.runFor(1), -1);
  EXPECT_EQ(s.state.FLAGS[2], -1);
  EXPECT_EQ(s.state.FLAGS[3], 0) << "its condition still applies";
  // A rule held back by its condition is not marked as fired, so it can still fire later.
  EXPECT_EQ(s.run.FIRED[2], 0);
  EXPECT_EQ(s.runFor(0), 0);
  EXPECT_EQ(s.runFor(12), 0);
}

TEST(MissionScriptRun, EachRunSeesTheWholeBatch) {
  ScriptRun s("scan|scan_progress|repeat|adjust_counter|0|1|x");
  s.event(6);
  s.event(6);
  // The caller runs once per scan-stage event; each run matches.
  ASSERT_EQ(s.runFor(3), -1);
  ASSERT_EQ(s.runFor(3), -1);
  // A run fires a rule once however many events match, and uses none of them up: two runs over two
  // events add 2, not 4.
  EXPECT_EQ(s.state.COUNTERS[0], 2);
}

TEST(MissionScriptRun, AtMost32ActionsInOneRun) {
  ScriptRun s(oneActionRules(33, "hail", "add_marker"));
  s.event(8);
  // Failure does not undo earlier work: the first 32 rules stay fired and their markers stay,
  // while the rule that went over the limit is not marked.
  EXPECT_EQ(s.runFor(5), 0);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(s.run.FIRED[i], -1) << i;
  EXPECT_EQ(s.run.FIRED[32], 0);
  EXPECT_EQ(s.run.MARKERCOUNT, 32);
  EXPECT_EQ(s.run.ACTIONSRUN, 0) << "a failed run adds nothing to the total";
  ScriptRun exact(oneActionRules(32, "hail", "complete"));
  exact.event(8);
  EXPECT_EQ(exact.runFor(5), -1);
  EXPECT_EQ(exact.run.ACTIONSRUN, 32);
}

TEST(MissionScriptRun, QueuesAndMarkersHaveLimits) {
  ScriptRun spawn("s|hail|repeat|spawn_object|4|2|Outpost\n"
                  "a|hail|repeat|activate_object|6|0||none|0|0\n"
                  "r|hail|repeat|change_relationship|7|3||none|0|0");
  spawn.event(8);
  // Each round queues two object requests, one spawn and one activation, and one relationship
  // request, so four rounds fill the object queue to 8 and bring the other to 4.
  for (int round = 0; round < 4; ++round) ASSERT_EQ(spawn.runFor(5), -1) << round;
  ASSERT_EQ(spawn.run.OBJECTREQUESTCOUNT, 8);
  ASSERT_EQ(spawn.run.RELATIONSHIPREQUESTCOUNT, 4);
  const MISSIONSCRIPTOBJECTREQUEST& first = spawn.run.OBJECTREQUESTS[0];
  EXPECT_EQ(first.ACTIONKIND, 12);
  // A spawn has no object index yet, so OBJECT is -1 and the action's A and B go to SPAWNKIND and
  // RELATIONSHIP. The activation below puts its A in OBJECT instead.
  EXPECT_EQ(first.OBJECT, -1);
  EXPECT_EQ(first.SPAWNKIND, 4);
  EXPECT_EQ(first.RELATIONSHIP, 2);
  EXPECT_EQ(first.NAME, "Outpost");
  const MISSIONSCRIPTOBJECTREQUEST& second = spawn.run.OBJECTREQUESTS[1];
  EXPECT_EQ(second.ACTIONKIND, 11);
  EXPECT_EQ(second.OBJECT, 6);
  EXPECT_EQ(second.SPAWNKIND, 0);
  EXPECT_EQ(second.RELATIONSHIP, 0);
  EXPECT_EQ(spawn.run.RELATIONSHIPREQUESTS[3].OBJECT, 7);
  EXPECT_EQ(spawn.run.RELATIONSHIPREQUESTS[3].TEAM, 3);
  // A ninth object request fails the run.
  EXPECT_EQ(spawn.runFor(5), 0);
  // Requests pile up across runs until this call. It resets the slots as well as the counts, so no
  // old object or name remains, and the next run has room again.
  MISSIONSCRIPTCLEARPENDINGREQUESTS(spawn.run);
  EXPECT_EQ(spawn.run.OBJECTREQUESTCOUNT, 0);
  EXPECT_EQ(spawn.run.OBJECTREQUESTS[0].OBJECT, -1);
  EXPECT_EQ(spawn.run.OBJECTREQUESTS[0].RELATIONSHIP, -1);
  EXPECT_EQ(spawn.run.OBJECTREQUESTS[0].NAME, "");
  EXPECT_EQ(spawn.run.RELATIONSHIPREQUESTCOUNT, 0);
  EXPECT_EQ(spawn.run.RELATIONSHIPREQUESTS[0].TEAM, -1);
  EXPECT_EQ(spawn.runFor(5), -1);

  // The relationship queue alone, filled to its eight: the ninth fails the run.
  ScriptRun relation("r|hail|repeat|change_relationship|5|1||none|0|0");
  relation.event(8);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(relation.runFor(5), -1) << i;
  EXPECT_EQ(relation.run.RELATIONSHIPREQUESTCOUNT, 8);
  EXPECT_EQ(relation.run.RELATIONSHIPREQUESTS[7].OBJECT, 5);
  EXPECT_EQ(relation.run.RELATIONSHIPREQUESTS[7].TEAM, 1);
  EXPECT_EQ(relation.runFor(5), 0) << "a ninth relationship request";
  EXPECT_EQ(relation.run.RELATIONSHIPREQUESTCOUNT, 8);

  ScriptRun marker("m|hail|repeat|add_marker|0|0|x");
  marker.event(8);
  // One marker per run stays far below the limit of 32 actions in a run, so the 33rd is refused
  // because of the total kept in the runtime.
  for (int i = 0; i < 32; ++i) ASSERT_EQ(marker.runFor(5), -1) << i;
  EXPECT_EQ(marker.run.MARKERCOUNT, 32);
  EXPECT_EQ(marker.runFor(5), 0) << "the 33rd marker of the mission";
}

TEST(MissionScriptRun, EveryAction) {
  ScriptRun s("d|hail||dialogue|0|0|Hello there.\n"
              "o|hail||set_objective|2|3|x\n"
              "f|hail||set_flag|4|9|x\n"
              "c|hail||adjust_counter|5|-3|x\n"
              "u|hail||unlock_control|4|0|x\n"
              "u2|hail||unlock_control|1|0|x\n"
              "k|hail||checkpoint|0|0|x\n"
              "p|hail||promote|3|0|x\n"
              "w|hail||complete|0|0|x\n"
              "l|hail||fail|0|0|x\n"
              "n|hail||wave|7|7|x");
  s.state.CURRENTMISSION = 8;
  s.state.CHECKPOINTMISSION = 2;
  s.event(8);
  ASSERT_EQ(s.runFor(5), -1);
  EXPECT_EQ(s.run.DIALOGUE, "Hello there.");
  EXPECT_EQ(s.state.OBJECTIVES[2], 3);
  // The script gives 9, but a flag that is set is stored as -1.
  EXPECT_EQ(s.state.FLAGS[4], -1);
  EXPECT_EQ(s.state.COUNTERS[5], -3);
  // Controls 4 and 1 combine to 5; the second unlock does not replace the first.
  EXPECT_EQ(s.run.UNLOCKEDCONTROLS, 5);
  EXPECT_EQ(s.state.CHECKPOINTMISSION, 8);
  EXPECT_EQ(s.state.RANKTIER, 3);
  EXPECT_EQ(s.run.COMPLETE, -1);
  EXPECT_EQ(s.run.FAILED, -1);
  // Neither complete nor fail ends the run: the rules after them still act, and the unknown action
  // wave is counted in the 11.
  EXPECT_EQ(s.run.ACTIONSRUN, 11);
}

TEST(MissionScriptRun, CheckpointAfterTheCampaignFails) {
  ScriptRun s("k|hail||checkpoint|0|0|x");
  // A checkpoint is refused at mission 24, and one refused action fails the whole run.
  s.state.CURRENTMISSION = 24;
  s.state.CHECKPOINTMISSION = 24;
  s.event(8);
  EXPECT_EQ(s.runFor(5), 0);
}

TEST(MissionScriptRun, Conditions) {
  struct Case { const char* what; const char* condition; int64_t fires; };
  const Case cases[] = {
      {"flag set", "flag_set|3|0", -1},
      {"flag clear", "flag_set|4|0", 0},
      {"counter at least, equal", "counter_at_least|1|6", -1},
      {"counter at least, below", "counter_at_least|1|7", 0},
      {"objective state", "objective_state|2|1", -1},
      {"objective state differs", "objective_state|2|2", 0},
      {"event values at least", "event_value_at_least|5|-1", -1},
      {"event values too high", "event_value_at_least|5|0", 0},
      {"none", "none|0|0", -1},
      {"flag 0, the first, set", "flag_set|0|0", -1},
      {"flag 63, the last, set", "flag_set|63|0", -1},
      {"counter 0, the first", "counter_at_least|0|2", -1},
      {"counter 31, the last", "counter_at_least|31|-4", -1},
      {"objective 0, the first", "objective_state|0|3", -1},
      {"objective 31, the last", "objective_state|31|2", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptRun s(std::string("r|hail||complete|0|0||") + c.condition);
    s.state.FLAGS[3] = -1;
    s.state.COUNTERS[1] = 6;
    s.state.OBJECTIVES[2] = 1;
    s.state.FLAGS[0] = s.state.FLAGS[63] = -1;
    s.state.COUNTERS[0] = 2;
    s.state.COUNTERS[31] = -4;
    s.state.OBJECTIVES[0] = 3;
    s.state.OBJECTIVES[31] = 2;
    // A single event must meet both values. For 5|-1 the first event does. For 5|0 it falls short
    // with -1, and the second falls short with 2, although 5 and 9 taken across the two would be
    // enough.
    s.event(8, 5, -1);
    s.event(6, 2, 9);
    ASSERT_EQ(s.runFor(5), -1);
    EXPECT_EQ(s.run.COMPLETE, c.fires);
  }
  // Zero and zero: any event with both values not negative, none in an empty batch.
  ScriptRun zero("r|mission_start|repeat|add_marker|0|0||event_value_at_least|0|0");
  // Mission start matches an empty batch, but this condition still needs an event, so the run
  // succeeds without adding a marker.
  ASSERT_EQ(zero.runFor(1), -1);
  EXPECT_EQ(zero.run.MARKERCOUNT, 0);
  zero.event(3, -1, 4);
  ASSERT_EQ(zero.runFor(1), -1);
  EXPECT_EQ(zero.run.MARKERCOUNT, 0);
  zero.event(3, 0, 0);
  ASSERT_EQ(zero.runFor(1), -1);
  EXPECT_EQ(zero.run.MARKERCOUNT, 1);
}

TEST(MissionScriptRun, LaterRulesSeeEarlierChangesOfTheSameRun) {
  // Conditions are tested rule by rule during the run, not all beforehand. late comes before set
  // and finds flag 7 clear; after follows set and finds it set.
  ScriptRun s("late|hail||complete|0|0||flag_set|7|0\n"
              "set|hail||set_flag|7|1|x\n"
              "after|hail||dialogue|0|0|seen|flag_set|7|0");
  s.event(8);
  ASSERT_EQ(s.runFor(5), -1);
  EXPECT_EQ(s.run.COMPLETE, 0) << "the rule before the flag was judged before it was set";
  EXPECT_EQ(s.run.DIALOGUE, "seen");
  ASSERT_EQ(s.runFor(5), -1);
  EXPECT_EQ(s.run.COMPLETE, -1) << "it has not fired, so it may on the next run";
}

TEST(MissionScriptRun, UnknownActionChangesNothingAndInvalidScriptsNeverRun) {
  ScriptRun s("n|hail||wave|7|7|x");
  s.event(8);
  const CAMPAIGNSTATE before = s.state;
  ASSERT_EQ(s.runFor(5), -1);
  EXPECT_EQ(s.run.FIRED[0], -1);
  EXPECT_EQ(s.run.ACTIONSRUN, 1);
  EXPECT_EQ(s.state.RANKTIER, before.RANKTIER);
  EXPECT_EQ(s.run.DIALOGUE, "");
  EXPECT_EQ(s.run.COMPLETE, 0);
  // A script broken after parsing does not run at all.
  s.script->RULES[0].ACTIONS[0].KIND = MISSIONACTIONSETFLAG;
  // The last flag is 63. The run validates the script again each time, so one that ran well before
  // is refused after this change.
  s.script->RULES[0].ACTIONS[0].A = 64;
  // Cleared so that the once rule could fire again; otherwise its earlier firing alone would be a
  // reason for it to do nothing.
  s.run.FIRED[0] = 0;
  EXPECT_EQ(s.runFor(5), 0);
  EXPECT_EQ(s.run.FIRED[0], 0);
}

TEST(MissionScriptRun, PromoteTakesEveryRankAndNoOther) {
  struct Case {
    int64_t rank;
    int64_t result, after;
  };
  // Ranks run from 0 to 5. The tier starts at 3, so a refused rank must leave 3, and the accepted
  // ranks here differ from it to show the change.
  const Case cases[] = {{-1, 0, 3}, {0, -1, 0}, {5, -1, 5}, {6, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("rank " + std::to_string(c.rank));
    MISSIONSCRIPTRUNTIME run;
    MISSIONSCRIPTRUNTIMEINITIALIZE(run);
    CAMPAIGNSTATE state;
    state.RANKTIER = 3;
    MISSIONSCRIPTACTION action;
    action.KIND = MISSIONACTIONPROMOTE;
    action.A = c.rank;
    // Applied directly, with no script validation before it, so the refusal of -1 and 6 comes from
    // the action call itself.
    EXPECT_EQ(MISSIONSCRIPTAPPLYACTION(action, run, state), c.result);
    EXPECT_EQ(state.RANKTIER, c.after);
  }
}
