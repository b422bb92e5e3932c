// Snapshots: the host's whole match state sent to a client whose copy
// differs (NETWIREKINDSNAPSHOT). The payload is exactly the bytes of a session
// file ("MVS1", the system's one serialisation of a match), made and read in
// memory by the session codec: no temporary file is written, so nothing can
// collide between programs and nothing is left behind.
//
// Both procedures hold the run-time I/O lock for their whole run; the match
// records call them from message handling that already holds it.
#pragma once
#include <cstdint>
#include <vector>

#include "rules/rules.h"

constexpr int64_t MULTIPLAYERSNAPSHOTMINBYTES = 5;
constexpr int64_t MULTIPLAYERSNAPSHOTMAXBYTES = 262144;

// 5..262,144 bytes beginning with "MVS1".
[[nodiscard]] bool MULTIPLAYERSNAPSHOTPAYLOADVALID(const std::vector<uint8_t>& payload);
// True and the session bytes of the state; false and an empty payload when
// the state cannot be saved or its bytes break the payload bounds.
[[nodiscard]] bool MULTIPLAYERSNAPSHOTENCODE(const GAMESTATE& state, std::vector<uint8_t>& payload);
// True when the payload was a valid session file and replaced the state;
// false with the state untouched otherwise.
[[nodiscard]] bool MULTIPLAYERSNAPSHOTDECODE(const std::vector<uint8_t>& payload, GAMESTATE& state);
