// Random command and batch records through the repair-plan total and the
// event-batch procedures: no crash, no sanitizer report, and the batch never
// holds more than 32 events or loses one without counting it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "rules/rulesinternal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GAMECOMMAND command;
  GAMECOMMANDINITIALIZE(command, COMMAND_WARP);
  GAMEREPAIRPLAN plan;
  const size_t planBytes = sizeof plan.POINTS;
  if (size >= planBytes) {
    std::memcpy(plan.POINTS, data, planBytes);
    data += planBytes;
    size -= planBytes;
  }
  int64_t total = 0;
  if (GAMEREPAIRPLANTOTAL(plan, total) && (total < 0 || total > 2147483647)) std::abort();

  static GAMESTATE game;
  GAMETACTICALEFFECTBATCHINITIALIZE(game.TACTICALEFFECTS);
  GAMECRITICALNOTICEBATCHINITIALIZE(game.CRITICALNOTICES);
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  int64_t offered = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    switch (b % 4) {
      // A refused add is counted in LOST, which the sum below checks.
      case 0: (void)GAMECOMMANDADDEVENT(batch, b >> 2, command, i, -1, b, 0); offered += 1; break;
      case 1: (void)GAMEEVENTBATCHADDLAYEREVENT(batch, 14, command, i, -1, b, 0); offered += 1; break;
      case 2: game.TACTICALEFFECTS.COUNT = b >> 2; offered += game.TACTICALEFFECTS.COUNT > 30 ? 30 : game.TACTICALEFFECTS.COUNT;
              GAMECOMMANDADDTACTICALEFFECTS(game, command, batch); break;
      default: game.CRITICALNOTICES.COUNT = b >> 2; offered += game.CRITICALNOTICES.COUNT > 30 ? 30 : game.CRITICALNOTICES.COUNT;
               GAMECOMMANDADDCRITICALNOTICES(game, command, batch); break;
    }
    if (batch.COUNT < 0 || batch.COUNT > 32) std::abort();
  }
  if (batch.COUNT + batch.LOST != offered) std::abort();
  return 0;
}
