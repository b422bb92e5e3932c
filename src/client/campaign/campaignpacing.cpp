// Campaign pacing; see campaignpacing.h.
#include "client/campaign/campaignpacing.h"

#include <algorithm>

#include "campaign/campaignwatch.h"
#include "client/clientshared.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "rules/rules.h"

// Plays one command per round for whichever participant is up, then tests the outcome in a fixed
// order: refusal, attention or mission end, shield loss, turn complete, drive ready. Without
// pacing it returns before touching the match.
bool CLIENTADVANCECAMPAIGNWATCH(GAMESTATE& match, std::string& status, int64_t& sequence, bool waitfordrive) {
  if (!CLIENTUSESCAMPAIGNPACING()) return true;
  if (waitfordrive && CAMPAIGNDRIVEREADY(match)) return true;
  // Runs before status is written and before the count bounds the deflector array and the ship
  // index.
  if (match.SHIPCOUNT < 1 || match.SHIPCOUNT > GAMEMAXSHIPS) return false;
  // Caps the loop if no stop condition comes up: three ships allow 30 commands.
  const int64_t limit = match.SHIPCOUNT * 10;
  const std::string watchtext = waitfordrive ? "Waiting for a drive opening." : "Finishing the watch.";
  status = watchtext;
  for (int64_t round = 0; round < limit; ++round) {
    const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
    const bool robot = ship >= 0 && ship < match.SHIPCOUNT && match.SHIPS[ship].ROBOT != 0;
    int64_t deflectors[GAMEMAXSHIPS] = {};
    // Taken before the command so that only a loss during this round pauses the watch: 5 falling
    // to 4 does, 4 rising to 5 does not.
    for (int64_t i = 0; i < match.SHIPCOUNT; ++i) deflectors[i] = match.SHIPS[i].DEFLECTOR.OPERATIONAL;
    int64_t attention = 0;
    if (!APPLYCLIENTCOMMAND(match, {.KIND = robot ? COMMAND_ROBOT : COMMAND_RELINQUISH, .SHIP = ship}, status,
                            sequence, nullptr, &attention))
      return false;
    if (attention || PRESENTATION.MISSIONRUNTIME.SUCCEEDED || PRESENTATION.MISSIONRUNTIME.FAILED) {
      // A status written by a command is kept; the general text only replaces the unchanged watch
      // text.
      if (status == watchtext) status = "Watch paused for your orders.";
      return false;
    }
    for (int64_t i = 0; i < match.SHIPCOUNT; ++i)
      if (match.SHIPS[i].DEFLECTOR.OPERATIONAL < deflectors[i]) {
        status = "Watch paused. Shields damaged on " + match.SHIPS[i].NAME.STR() + ".";
        return false;
      }
    // Tested before the drive, so a turn that completes in the same round returns false even if
    // the drive has become ready.
    if (match.TURNCOMPLETE) {
      status = "Watch complete. Continue when ready.";
      return false;
    }
    if (waitfordrive && CAMPAIGNDRIVEREADY(match)) return true;
  }
  return false;
}

bool CLIENTWATCHENDSOTHERSTURNS(const GAMESTATE& match, int64_t acting) {
  if (match.SHIPCOUNT < 1 || match.SHIPCOUNT > GAMEMAXSHIPS || match.TURNCOMPLETE) return false;
  for (int64_t ship = 0; ship < match.SHIPCOUNT; ++ship)
    if (ship != acting && GAMEISSHIPACTIVE(match, ship) && match.SHIPS[ship].ROBOT == 0 &&
        match.OPERATIONS.TURNDONE[ship] == 0)
      return true;
  return false;
}

bool CLIENTAPPLYMISSIONPOWER(GAMESTATE& match, int64_t ship, std::string& status, int64_t& sequence) {
  CAMPAIGNPOWERPLAN plan;
  // Built once from the state before the first step; the steps below do not recompute it. A bank
  // listed twice gets two separate allocation commands.
  CAMPAIGNBUILDPOWERPLAN(match, PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN, plan);
  const int64_t count = std::clamp<int64_t>(plan.COUNT, 0, CAMPAIGNPOWERPLANMAX);
  for (int64_t i = 0; i < count; ++i) {
    // The attention flag keeps the per-step allocation cue quiet: one cue
    // closes the whole plan.
    int64_t attention = 0;
    // One step up on the plan's bank.
    if (!APPLYCLIENTCOMMAND(match, {COMMAND_ALLOCATE, ship, 0, 0, -1, plan.BANKS[i], 1}, status, sequence, nullptr,
                            &attention))
      return false;
    if (PRESENTATION.MISSIONRUNTIME.SUCCEEDED || PRESENTATION.MISSIONRUNTIME.FAILED) return false;
  }
  status = "Mission power is ready.";
  SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
  return true;
}

bool CLIENTREPLYONCAMPAIGNCHANNEL(GAMESTATE& match, std::string& status, int64_t& sequence) {
  const int64_t channel = match.HAIL[0];
  const int64_t objects = std::clamp<int64_t>(match.WORLD.COUNT, 0, GAMEMAXOBJECTS);
  // The range test comes first because the channel indexes the object array; a contact no longer
  // active counts as no channel.
  if (channel < 0 || channel >= objects || !match.WORLD.OBJECTS[channel].ACTIVE) {
    status = "Hail the contact to open a channel.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return false;
  }
  // The contact an active dialogue order expects, unless one order takes any
  // contact or this one.
  const CAMPAIGNMISSIONRUNTIME& mission = PRESENTATION.MISSIONRUNTIME;
  const int64_t count = std::clamp<int64_t>(mission.OBJECTIVECOUNT, 0, CAMPAIGNMISSIONMAXOBJECTIVES);
  int64_t expected = -1;
  bool settled = false;
  // Keeps the first named target but lets a later match win. On channel 4, open orders for 7 and
  // then 4 settle it and the reply goes out; orders for 7 and 9 refuse it and name 7.
  for (int64_t i = 0; i < count && !settled; ++i) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = mission.OBJECTIVES[i];
    if (PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i] != CAMPAIGNOBJECTIVEOPEN || o.EVENTKIND != GAMEEVENT_CHOICE) continue;
    if (o.TARGET < 0 || o.TARGET == channel) settled = true;
    else if (expected < 0) expected = o.TARGET;
  }
  // With no open dialogue order expected stays -1, so the reply is still sent.
  if (!settled && expected >= 0) {
    status = "Hail " + GAMEGETWORLDOBJECTTARGETNAME(match, expected) + " to answer this order.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return false;
  }
  // Written before the command, which gets the same string and can replace it with its own text.
  status = "Reply sent to " + GAMEGETWORLDOBJECTTARGETNAME(match, channel) + ".";
  // The acting ship answers with dialogue choice 1.
  return APPLYCLIENTCOMMAND(match, {COMMAND_HAIL, -1, 0, 0, channel, 1, 0}, status, sequence);
}
