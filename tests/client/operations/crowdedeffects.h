// The worst frame's 30 tactical effects, every third an explosion of 400
// particles: laid by the page test, the tactical map's window run and the
// client's benchmark alike, so that all three draw one frame.
#pragma once
#include <cstdint>

#include "client/operations/effectqueue.h"

inline void FIXTURELAYCROWDEDEFFECTS(OPERATIONSTACTICALEFFECTQUEUE& queue) {
  OPERATIONSTACTICALEFFECTINITIALIZE(queue);
  for (int64_t i = 0; i < 30; ++i)
    queue.EFFECTS[queue.COUNT++] =
        OPERATIONSTACTICALEFFECT{i % 3 == 0 ? GAMEEFFECT_ORIGINALEXPLOSION : GAMEEFFECT_PHOTONSHOT,
                                 i,
                                 (i + 1) % 30,
                                 100,
                                 500,
                                 400,
                                 static_cast<int32_t>(i * 7919),
                                 50,
                                 120};
}
