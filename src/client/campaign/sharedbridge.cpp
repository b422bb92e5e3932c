// The shared bridge: the host's mission report in its event batches.
#include "client/campaign/sharedbridge.h"

#include <memory>

#include "campaign/campaignstate.h"
#include "campaign/missionbridge.h"
#include "campaign/missionconduct.h"
#include "campaign/missionevents.h"
#include "campaign/missionruntime.h"
#include "client/clientshared.h"
#include "client/presentation/presentationstate.h"

namespace {

constexpr int64_t BRIDGEACCEPTEDEVENT = GAMEEVENT_COMMAND;  // the rules' last event of every accepted command
constexpr int64_t BRIDGEPROGRESSBITS = 6;   // a counter of at most 32
constexpr int64_t BRIDGEPROGRESSMASK = (1 << BRIDGEPROGRESSBITS) - 1;
constexpr int64_t BRIDGEPACKEDMAX = 4095;   // two six-bit counters
constexpr int64_t BRIDGEPICKUPEXPIRED = -1;
constexpr int64_t BRIDGEREPORTEDOBJECTIVES = 4;
constexpr const char* BRIDGEHOSTFAILURE = "The host reported an assignment failure.";

// An objective out of use counts 0.
int64_t progressOf(int64_t objective) {
  const CAMPAIGNMISSIONRUNTIME& runtime = PRESENTATION.MISSIONRUNTIME;
  if (objective >= runtime.OBJECTIVECOUNT) return 0;
  return runtime.PROGRESS[objective] & BRIDGEPROGRESSMASK;
}

int64_t packedProgress(int64_t low, int64_t high) { return progressOf(low) | (progressOf(high) << BRIDGEPROGRESSBITS); }

// Only a mission with pickup watches can run out of them; a failure of any
// other mission must reach the client as a plain failure, which it can
// always show.
bool pickupExpired(const CAMPAIGNMISSIONRUNTIME& runtime) {
  return runtime.PICKUPWATCHES >= 1 && CAMPAIGNMISSIONPICKUPWATCHESLEFT(runtime, PRESENTATION.PLAYERCAMPAIGN) == 0;
}

// The report is the last accepted event that names its own position: events
// after it are the host mission's own.
int64_t reportPosition(const GAMEEVENTBATCH& batch) {
  for (int64_t n = batch.COUNT; n >= 1; --n) {
    const GAMEEVENT& e = batch.EVENTS[n - 1];
    if (e.KIND == BRIDGEACCEPTEDEVENT && e.VALUE3 == n) return n;
  }
  return 0;
}

// The events the host's mission judged: those up to the report, and the
// local hazard hits it appended after it, which the client's mission must
// see to count them alike.
void judgedEvents(const GAMEEVENTBATCH& batch, int64_t position, GAMEEVENTBATCH& working) {
  GAMEEVENTBATCHINITIALIZE(working);
  for (int64_t i = 0; i < position; ++i) working.EVENTS[working.COUNT++] = batch.EVENTS[i];
  for (int64_t i = position; i < batch.COUNT; ++i)
    if (batch.EVENTS[i].KIND == CAMPAIGNEVENTLOCALHAZARDHIT) working.EVENTS[working.COUNT++] = batch.EVENTS[i];
}

// The report applied to the client's copies of the mission and campaign.
bool applyReport(const GAMEEVENT& report, GAMEEVENTBATCH& working, CAMPAIGNMISSIONRUNTIME& runtime,
                 CAMPAIGNSTATE& state) {
  const bool failed = report.VALUE4 != 0;
  if (failed && report.VALUE1 == BRIDGEPICKUPEXPIRED) {
    if (runtime.PICKUPWATCHES < 1) return false;
    return CAMPAIGNMISSIONAPPLYEVENTS(runtime, state, working, nullptr) != 0 && runtime.FAILED != 0;
  }
  if (failed) {
    if (CAMPAIGNMISSIONFAILMISCONDUCT(runtime, PRESENTATION.CLIENTMATCH.STATE, report.VALUE1, report.VALUE2) == 0) {
      runtime.SCRIPTSTATE.FAILED = VDTRUE;
      runtime.SCRIPTSTATE.COMPLETE = VDFALSE;
      runtime.SCRIPTSTATE.DIALOGUE = BRIDGEHOSTFAILURE;
    }
    return true;
  }
  if (CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS()) {
    if (report.VALUE1 < 0 || report.VALUE1 > BRIDGEPACKEDMAX || report.VALUE2 < 0 || report.VALUE2 > BRIDGEPACKEDMAX)
      return false;
    const int64_t reported[BRIDGEREPORTEDOBJECTIVES] = {
        report.VALUE1 & BRIDGEPROGRESSMASK, report.VALUE1 >> BRIDGEPROGRESSBITS,
        report.VALUE2 & BRIDGEPROGRESSMASK, report.VALUE2 >> BRIDGEPROGRESSBITS};
    return CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(runtime, state, working, reported, BRIDGEREPORTEDOBJECTIVES) != 0;
  }
  return CAMPAIGNMISSIONAPPLYEVENTS(runtime, state, working, nullptr) != 0;
}

}  // namespace

bool CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS() { return PRESENTATION.MISSIONRUNTIME.DESIGNID != 0; }

bool CLIENTHOSTMISSIONEVENTS(GAMESTATE& match, GAMEEVENTBATCH& batch) {
  if (!PRESENTATION.STANDALONEACTIVE || batch.COUNT < 1 || batch.COUNT > GAMEMAXEVENTS) return false;
  const int64_t position = batch.COUNT;
  if (batch.EVENTS[position - 1].KIND != BRIDGEACCEPTEDEVENT) return false;
  CAMPAIGNMISSIONRUNTIME& runtime = PRESENTATION.MISSIONRUNTIME;
  if (!CAMPAIGNMISSIONAPPLYEVENTSTOGAME(runtime, PRESENTATION.PLAYERCAMPAIGN, match, batch)) return false;
  // The mission may have appended its own events (hazard hits) after it.
  GAMEEVENT& report = batch.EVENTS[position - 1];
  if (runtime.MISCONDUCTKIND != 0) {
    report.VALUE1 = runtime.MISCONDUCTKIND;
    report.VALUE2 = runtime.MISCONDUCTOBJECT;
  } else if (runtime.FAILED && pickupExpired(runtime)) {
    report.VALUE1 = BRIDGEPICKUPEXPIRED;
  } else if (CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS() && !runtime.FAILED) {
    report.VALUE1 = packedProgress(0, 1);
    report.VALUE2 = packedProgress(2, 3);
  }
  report.VALUE3 = position;
  report.VALUE4 = runtime.FAILED ? VDTRUE : VDFALSE;
  report.MASK = runtime.SUCCEEDED ? 1 : 0;
  return true;
}

bool CLIENTREADMISSIONEVENTS(GAMEEVENTBATCH& batch) {
  if (!PRESENTATION.STANDALONEACTIVE || batch.COUNT < 1 || batch.COUNT > GAMEMAXEVENTS) return false;
  const int64_t position = reportPosition(batch);
  if (position == 0) return false;
  const GAMEEVENT report = batch.EVENTS[position - 1];
  if ((report.VALUE4 != 0 && report.VALUE4 != VDTRUE) || (report.MASK != 0 && report.MASK != 1)) return false;
  auto working = std::make_unique<GAMEEVENTBATCH>();
  judgedEvents(batch, position, *working);
  // The mission steps leave their records half changed when they refuse:
  // the report is applied to copies that replace the live ones only whole.
  auto runtime = std::make_unique<CAMPAIGNMISSIONRUNTIME>(PRESENTATION.MISSIONRUNTIME);
  auto state = std::make_unique<CAMPAIGNSTATE>(PRESENTATION.PLAYERCAMPAIGN);
  if (!applyReport(report, *working, *runtime, *state)) return false;
  // The script's object and relationship requests are the host's to carry
  // out; their effects reach the client through the host's events and state.
  runtime->SCRIPTSTATE.OBJECTREQUESTCOUNT = 0;
  runtime->SCRIPTSTATE.RELATIONSHIPREQUESTCOUNT = 0;
  runtime->SUCCEEDED = report.MASK != 0 ? VDTRUE : VDFALSE;
  runtime->FAILED = report.VALUE4 != 0 ? VDTRUE : VDFALSE;
  PRESENTATION.MISSIONRUNTIME = std::move(*runtime);
  PRESENTATION.PLAYERCAMPAIGN = *state;
  return true;
}
