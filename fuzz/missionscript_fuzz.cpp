// An outside mission script (scripts also arrive inside the standalone
// records of network maps), parsed, validated and run once against a batch
// taken from the input's first bytes: no crash, no sanitizer report; an
// accepted script always validates, and a run keeps every count within its
// limits.
//
// Input: byte 0 the trigger, byte 1 the event count (mod 33), then three
// bytes an event (kind, first value, second value, the values signed), then
// the script text.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "campaign/missionscriptrun.h"
#include "decodemark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto* script = new MISSIONSCRIPT;
  if (size < 2) return 0;
  const int64_t trigger = data[0] % 13;
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  size_t at = 2;
  const int64_t events = data[1] % 33;
  for (int64_t i = 0; i < events && at + 3 <= size; ++i, at += 3) {
    GAMEEVENT& e = batch.EVENTS[batch.COUNT++];
    e.KIND = data[at] % 32;
    e.VALUE1 = static_cast<int8_t>(data[at + 1]);
    e.VALUE2 = static_cast<int8_t>(data[at + 2]);
  }
  const std::string_view text(reinterpret_cast<const char*>(data + at), size - at);
  const int64_t parsed = MISSIONSCRIPTPARSE(*script, text);
  const int64_t valid = MISSIONSCRIPTVALIDATE(*script);
  if (parsed && !valid) std::abort();
  if (parsed) FUZZNOTEDECODED();
  if (script->RULECOUNT < 0 || script->RULECOUNT > MISSIONSCRIPTMAXRULES) std::abort();

  MISSIONSCRIPTRUNTIME run;
  MISSIONSCRIPTRUNTIMEINITIALIZE(run);
  CAMPAIGNSTATE state;
  state.CURRENTMISSION = data[0] % 25;
  const int64_t ran = MISSIONSCRIPTRUN(*script, run, state, trigger, batch);
  if (ran && (!valid || trigger < 1 || trigger > 11)) std::abort();
  if (ran && (run.ACTIONSRUN < 0 || run.ACTIONSRUN > MISSIONSCRIPTMAXRUNACTIONS)) std::abort();
  if (run.MARKERCOUNT < 0 || run.MARKERCOUNT > MISSIONSCRIPTMAXMARKERS) std::abort();
  if (run.OBJECTREQUESTCOUNT < 0 || run.OBJECTREQUESTCOUNT > MISSIONSCRIPTMAXREQUESTS) std::abort();
  if (run.RELATIONSHIPREQUESTCOUNT < 0 || run.RELATIONSHIPREQUESTCOUNT > MISSIONSCRIPTMAXREQUESTS) std::abort();
  if (state.RANKTIER < 0 || state.RANKTIER > 5) std::abort();
  for (const int64_t objective : state.OBJECTIVES)
    if (objective < 0 || objective > 3) std::abort();
  for (const int64_t counter : state.COUNTERS)
    if (counter < -2147483647 || counter > 2147483647) std::abort();
  return 0;
}
