// The shared bridge: the host's mission report in its event batches.
#include "client/campaign/sharedbridge.h"

#include "campaign/campaignstate.h"
#include "campaign/missionbridge.h"
#include "campaign/missionruntime.h"
#include "client/clientstate.h"

namespace {

constexpr int64_t BRIDGEACCEPTEDEVENT = 1;  // the rules' last event of every accepted command
constexpr int64_t BRIDGEPROGRESSBITS = 6;   // a counter of at most 32
constexpr int64_t BRIDGEPICKUPEXPIRED = -1;

// An objective out of use counts 0.
int64_t progressOf(int64_t objective) {
  const CAMPAIGNMISSIONRUNTIME& runtime = CAMPAIGNMISSIONRUNTIME_;
  if (objective >= runtime.OBJECTIVECOUNT) return 0;
  return runtime.PROGRESS[objective] & ((1 << BRIDGEPROGRESSBITS) - 1);
}

int64_t packedProgress(int64_t low, int64_t high) { return progressOf(low) | (progressOf(high) << BRIDGEPROGRESSBITS); }

}  // namespace

bool CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS() { return CAMPAIGNMISSIONRUNTIME_.DESIGNID != 0; }

bool CLIENTHOSTMISSIONEVENTS(GAMESTATE& match, GAMEEVENTBATCH& batch) {
  if (!STANDALONEACTIVE || batch.COUNT < 1 || batch.COUNT > GAMEMAXEVENTS) return false;
  const int64_t position = batch.COUNT;
  if (batch.EVENTS[position - 1].KIND != BRIDGEACCEPTEDEVENT) return false;
  CAMPAIGNMISSIONRUNTIME& runtime = CAMPAIGNMISSIONRUNTIME_;
  if (!CAMPAIGNMISSIONAPPLYEVENTSTOGAME(runtime, CAMPAIGNSTATE_, match, batch)) return false;
  // The mission may have appended its own events (hazard hits) after it.
  GAMEEVENT& report = batch.EVENTS[position - 1];
  if (runtime.MISCONDUCTKIND != 0) {
    report.VALUE1 = runtime.MISCONDUCTKIND;
    report.VALUE2 = runtime.MISCONDUCTOBJECT;
  } else if (runtime.FAILED && CAMPAIGNMISSIONPICKUPWATCHESLEFT(runtime, CAMPAIGNSTATE_) == 0) {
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
