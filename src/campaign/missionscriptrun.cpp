/*
 * Runs one mission's script against a batch of game events. MISSIONSCRIPTRUN walks the rules in
 * order, tests each against its trigger, fired mark and conditions, and hands the actions of a
 * firing rule to MISSIONSCRIPTAPPLYACTION, which writes to the campaign state, the run state or
 * one of the two request queues. The int64_t answers are -1 for yes or done and 0 for no or
 * refused. MISSIONSCRIPTRUNTIMEINITIALIZE has to come before a mission's first run, since fired
 * marks, markers and queued requests carry over from run to run.
 */
#include "campaign/missionscriptrun.h"

namespace {

// The events a batch really holds, whatever its count field says.
int64_t eventsInBatch(const GAMEEVENTBATCH& batch) {
  if (batch.COUNT < 0) return 0;
  return batch.COUNT > GAMEMAXEVENTS ? GAMEMAXEVENTS : batch.COUNT;
}

// The trigger number of the first event kind, 5 (turn continued), is 2.
constexpr int64_t MISSIONTRIGGEREVENTOFFSET = 3;

// An index outside its table makes the condition false instead of reading past the array, so a
// rule with such an index does not fire.
bool conditionHolds(const MISSIONSCRIPTCONDITION& c, const CAMPAIGNSTATE& state, const GAMEEVENTBATCH& batch) {
  switch (c.KIND) {
    case MISSIONCONDITIONNONE: return true;
    case MISSIONCONDITIONFLAGSET:
      return c.A >= 0 && c.A < CAMPAIGNFLAGCOUNT && state.FLAGS[c.A] != 0;
    case MISSIONCONDITIONCOUNTERATLEAST:
      return c.A >= 0 && c.A < CAMPAIGNCOUNTERCOUNT && state.COUNTERS[c.A] >= c.B;
    case MISSIONCONDITIONOBJECTIVESTATE:
      return c.A >= 0 && c.A < CAMPAIGNOBJECTIVESTATECOUNT && state.OBJECTIVES[c.A] == c.B;
    case MISSIONCONDITIONEVENTVALUEATLEAST: {
      const int64_t count = eventsInBatch(batch);
      // One event has to meet both bounds: with A = 2 and B = 5, the events (3, 1) and (1, 9)
      // together do not hold, while (2, 5) does.
      for (int64_t i = 0; i < count; ++i)
        if (batch.EVENTS[i].VALUE1 >= c.A && batch.EVENTS[i].VALUE2 >= c.B) return true;
      return false;
    }
    default: return false;
  }
}

}  // namespace

void MISSIONSCRIPTCLEARPENDINGREQUESTS(MISSIONSCRIPTRUNTIME& run) {
  run.OBJECTREQUESTCOUNT = 0;
  // All slots are wiped, not just the counted ones, so no name or number of an earlier request
  // stays behind a count of 0.
  for (MISSIONSCRIPTOBJECTREQUEST& request : run.OBJECTREQUESTS) request = {0, -1, 0, -1, std::string()};
  run.RELATIONSHIPREQUESTCOUNT = 0;
  for (MISSIONSCRIPTRELATIONSHIPREQUEST& request : run.RELATIONSHIPREQUESTS) request = {-1, -1};
}

void MISSIONSCRIPTRUNTIMEINITIALIZE(MISSIONSCRIPTRUNTIME& run) {
  for (int64_t& fired : run.FIRED) fired = 0;
  run.ACTIONSRUN = 0;
  run.DIALOGUE.clear();
  run.UNLOCKEDCONTROLS = 0;
  run.MARKERCOUNT = 0;
  run.COMPLETE = 0;
  run.FAILED = 0;
  MISSIONSCRIPTCLEARPENDINGREQUESTS(run);
}

int64_t MISSIONSCRIPTEVENTMATCHES(int64_t trigger, const GAMEEVENTBATCH& batch) {
  if (trigger == MISSIONTRIGGERSTART) return -1;
  if (!MISSIONSCRIPTVALIDTRIGGER(trigger)) return 0;
  const int64_t kind = trigger + MISSIONTRIGGEREVENTOFFSET;
  const int64_t count = eventsInBatch(batch);
  for (int64_t i = 0; i < count; ++i)
    if (batch.EVENTS[i].KIND == kind) return -1;
  return 0;
}

int64_t MISSIONSCRIPTCONDITIONSMATCH(const MISSIONSCRIPTRULE& rule, const CAMPAIGNSTATE& state,
                                     const GAMEEVENTBATCH& batch) {
  // Clamped because callers may pass a rule that was not validated: a count of 12 reads 8
  // conditions, and -1 reads none, which matches.
  const int64_t count = rule.CONDITIONCOUNT < 0                             ? 0
                        : rule.CONDITIONCOUNT > MISSIONSCRIPTMAXCONDITIONS ? MISSIONSCRIPTMAXCONDITIONS
                                                                            : rule.CONDITIONCOUNT;
  for (int64_t i = 0; i < count; ++i)
    if (!conditionHolds(rule.CONDITIONS[i], state, batch)) return 0;
  return -1;
}

int64_t MISSIONSCRIPTQUEUEOBJECTREQUEST(const MISSIONSCRIPTACTION& action, MISSIONSCRIPTRUNTIME& run) {
  // A full queue refuses the ninth request, and through MISSIONSCRIPTAPPLYACTION that refusal ends
  // the whole run.
  if (run.OBJECTREQUESTCOUNT < 0 || run.OBJECTREQUESTCOUNT >= MISSIONSCRIPTMAXREQUESTS) return 0;
  MISSIONSCRIPTOBJECTREQUEST& request = run.OBJECTREQUESTS[run.OBJECTREQUESTCOUNT];
  if (action.KIND == MISSIONACTIONSPAWNOBJECT)
    request = {MISSIONACTIONSPAWNOBJECT, -1, action.A, action.B, action.TEXT};
  else
    request = {MISSIONACTIONACTIVATEOBJECT, action.A, 0, action.B, action.TEXT};
  run.OBJECTREQUESTCOUNT += 1;
  return -1;
}

int64_t MISSIONSCRIPTQUEUERELATIONSHIPREQUEST(const MISSIONSCRIPTACTION& action, MISSIONSCRIPTRUNTIME& run) {
  if (run.RELATIONSHIPREQUESTCOUNT < 0 || run.RELATIONSHIPREQUESTCOUNT >= MISSIONSCRIPTMAXREQUESTS) return 0;
  run.RELATIONSHIPREQUESTS[run.RELATIONSHIPREQUESTCOUNT] = {action.A, action.B};
  run.RELATIONSHIPREQUESTCOUNT += 1;
  return -1;
}

int64_t MISSIONSCRIPTAPPLYACTION(const MISSIONSCRIPTACTION& action, MISSIONSCRIPTRUNTIME& run,
                                 CAMPAIGNSTATE& state) {
  switch (action.KIND) {
    case MISSIONACTIONDIALOGUE: run.DIALOGUE = action.TEXT; return -1;
    case MISSIONACTIONSETOBJECTIVE: return CAMPAIGNSETOBJECTIVE(state, action.A, action.B);
    case MISSIONACTIONSETFLAG: return CAMPAIGNSETFLAG(state, action.A, action.B);
    case MISSIONACTIONADJUSTCOUNTER: return CAMPAIGNADJUSTCOUNTER(state, action.A, action.B);
    // Bits add up over the mission; no action here takes an unlocked control away.
    case MISSIONACTIONUNLOCKCONTROL: run.UNLOCKEDCONTROLS |= action.A; return -1;
    case MISSIONACTIONADDMARKER:
      if (run.MARKERCOUNT > MISSIONSCRIPTMAXMARKERS - 1) return 0;
      run.MARKERCOUNT += 1;
      return -1;
    case MISSIONACTIONCHECKPOINT: return CAMPAIGNSETCHECKPOINT(state);
    case MISSIONACTIONPROMOTE:
      // A valid script promotes within 0..5; a rank outside that is one no
      // save could carry, so an action built around the validator is refused.
      if (action.A < 0 || action.A > 5) return 0;
      state.RANKTIER = action.A;
      return -1;
    case MISSIONACTIONCOMPLETE: run.COMPLETE = -1; return -1;
    case MISSIONACTIONFAIL: run.FAILED = -1; return -1;
    case MISSIONACTIONACTIVATEOBJECT:
    case MISSIONACTIONSPAWNOBJECT: return MISSIONSCRIPTQUEUEOBJECTREQUEST(action, run);
    case MISSIONACTIONCHANGERELATIONSHIP: return MISSIONSCRIPTQUEUERELATIONSHIPREQUEST(action, run);
    // An unknown kind counts as applied, so it still uses up one of the run's 32 actions.
    default: return -1;
  }
}

int64_t MISSIONSCRIPTRUN(const MISSIONSCRIPT& script, MISSIONSCRIPTRUNTIME& run, CAMPAIGNSTATE& state,
                         int64_t trigger, const GAMEEVENTBATCH& batch) {
  if (!MISSIONSCRIPTVALIDATE(script) || !MISSIONSCRIPTVALIDTRIGGER(trigger)) return 0;
  // The batch stays the same during a run, so one test serves all rules.
  const bool matches = MISSIONSCRIPTEVENTMATCHES(trigger, batch) != 0;
  int64_t applied = 0;
  for (int64_t i = 0; i < script.RULECOUNT; ++i) {
    const MISSIONSCRIPTRULE& rule = script.RULES[i];
    if (rule.TRIGGER != trigger || (rule.REPEAT != MISSIONRULEREPEATS && run.FIRED[i] != 0)) continue;
    // Conditions are judged when the rule's turn comes, so a rule sees what
    // the rules before it in this run have changed.
    if (!matches || !MISSIONSCRIPTCONDITIONSMATCH(rule, state, batch)) continue;
    for (int64_t a = 0; a < rule.ACTIONCOUNT; ++a) {
      // Tested before applying, so the 32nd action still passes.
      if (applied == MISSIONSCRIPTMAXRUNACTIONS) return 0;
      if (!MISSIONSCRIPTAPPLYACTION(rule.ACTIONS[a], run, state)) return 0;
      applied += 1;
    }
    // Set only after the last action, so a rule whose action fails stays unmarked. Repeating rules
    // get the mark too, but the test above ignores it for them.
    run.FIRED[i] = -1;
  }
  run.ACTIONSRUN += applied;
  return -1;
}
