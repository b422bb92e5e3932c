// The campaign save file: the player's campaign state, the saved part of the
// running mission and the whole match as an embedded session file, closed by
// an FNV-1a checksum over the session bytes. Version 7 is written; versions
// 3..7 are read. The save goes through the shared crash-safe writer (a
// unique temporary file beside the path, read back with this reader before
// it replaces anything, the old save kept as ".bak"); a load falls back to
// ".bak" whenever the save itself cannot be used. Nothing reaches the
// caller's records unless everything succeeded. A save that the file system
// refuses says why in `message` (when given), as a full sentence naming the
// path; a refused campaign state leaves it empty, for the caller to word.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"
#include "rules/rules.h"

constexpr int64_t CAMPAIGNSAVEVERSION = 7;
constexpr int64_t CAMPAIGNSAVESESSIONLIMIT = 8388608;
// The fixed part of a version-7 save (without callsign, dialogue and session
// bytes) plus the largest callsign and dialogue.
constexpr int64_t CAMPAIGNSAVEFIXEDSIZE = 1027 + 24 + 192;

[[nodiscard]] int64_t CAMPAIGNSAVERUNTIME(const CAMPAIGNSTATE& campaign, const GAMESTATE& game,
                            const CAMPAIGNMISSIONRUNTIME& runtime, std::string_view path,
                            std::string* message = nullptr);
[[nodiscard]] int64_t CAMPAIGNSAVE(const CAMPAIGNSTATE& campaign, const GAMESTATE& game, std::string_view path,
                                   std::string* message = nullptr);
[[nodiscard]] int64_t CAMPAIGNLOADRUNTIME(CAMPAIGNSTATE& campaign, GAMESTATE& game, CAMPAIGNMISSIONRUNTIME& runtime,
                            std::string_view path);
[[nodiscard]] int64_t CAMPAIGNLOAD(CAMPAIGNSTATE& campaign, GAMESTATE& game, std::string_view path);

// The pieces, named so tests and the fuzzer can reach them.
void CAMPAIGNSAVEINITIALIZEMISSIONSTATE(CAMPAIGNMISSIONPERSISTEDSTATE& state);
uint32_t CAMPAIGNSAVECHECKSUM(const uint8_t* bytes, size_t size);
[[nodiscard]] int64_t CAMPAIGNSAVESTATEISVALID(const CAMPAIGNSTATE& campaign);
// Makes the "build" folder a save goes to when it is missing; true when the
// path's folder is there. False, with the reason in `message` when given,
// when the folder is missing, a file stands in its place or it cannot be made.
[[nodiscard]] int64_t CAMPAIGNSAVEENSUREPARENTDIRECTORY(std::string_view path, std::string* message = nullptr);
// The bytes of a version-7 save; false for an invalid campaign state, a
// callsign or dialogue too long, or a match the session file refuses.
[[nodiscard]] int64_t CAMPAIGNSAVEENCODE(const CAMPAIGNSTATE& campaign, const GAMESTATE& game,
                           const CAMPAIGNMISSIONPERSISTEDSTATE& state, std::vector<uint8_t>& bytes);
// Reads a save of versions 3..7 from bytes; the outputs change only on
// success (state may be partly written on a refusal).
[[nodiscard]] int64_t CAMPAIGNSAVEDECODE(const uint8_t* bytes, size_t size, CAMPAIGNSTATE& campaign, GAMESTATE& game,
                           CAMPAIGNMISSIONPERSISTEDSTATE& state);
[[nodiscard]] int64_t CAMPAIGNSAVEPREPAREMISSIONRUNTIME(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& campaign, GAMESTATE& game,
                                         const CAMPAIGNMISSIONPERSISTEDSTATE& state);
