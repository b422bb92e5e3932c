// The event batch and checksum report payloads. After each command it
// accepts, the host sends the command's events (NETWIREKINDEVENTS) and then
// its turn and game checksum (NETWIREKINDCHECKSUMREPORT); a client whose
// checksum differs answers with its own report (NETWIREKINDCHECKSUMREQUEST).
// Positions are 1-based, little-endian.
//
// The batch's LOST count does not travel: the payload has no place for it, and
// a client learns of the events it carries, never of those that found no room.
#pragma once
#include <cstdint>
#include <vector>

#include "rules/rules.h"

struct MULTIPLAYERCHECKSUMREPORT {
  int64_t TURN = 0;
  uint32_t CHECKSUM = 0;
};

constexpr int64_t MULTIPLAYEREVENTBYTES = 26;
constexpr int64_t MULTIPLAYERCHECKSUMREPORTBYTES = 8;

[[nodiscard]] bool MULTIPLAYEREVENTKINDVALID(int64_t kind);
// -1..32,767.
[[nodiscard]] bool MULTIPLAYEREVENTSIGNED16VALID(int64_t value);
// Overwrite the low 16 or 32 bits at a 1-based position; false, nothing
// written, when the field does not fit.
[[nodiscard]] bool MULTIPLAYEREVENTWRITEU16(std::vector<uint8_t>& payload, int64_t position, int64_t value);
[[nodiscard]] bool MULTIPLAYEREVENTWRITEU32(std::vector<uint8_t>& payload, int64_t position, int64_t value);
[[nodiscard]] bool MULTIPLAYEREVENTREADU16(const std::vector<uint8_t>& payload, int64_t position, int64_t& out);
[[nodiscard]] bool MULTIPLAYEREVENTREADU32(const std::vector<uint8_t>& payload, int64_t position, int64_t& out);
int64_t MULTIPLAYEREVENTSIGNED32(int64_t word);
int64_t MULTIPLAYEREVENTUNSIGNED32(int64_t value);

// 2 + 26 x count bytes; false (payload emptied) when the count or an event
// breaks the layout's rules.
[[nodiscard]] bool MULTIPLAYEREVENTENCODE(const GAMEEVENTBATCH& batch, std::vector<uint8_t>& payload);
// The batch is cleared first; false at the first rule broken, the events
// before it left filled.
[[nodiscard]] bool MULTIPLAYEREVENTDECODE(const std::vector<uint8_t>& payload, GAMEEVENTBATCH& batch);

// The turn's low 32 bits, 0 for a negative turn.
int64_t MULTIPLAYERCHECKSUMREPORTUNSIGNEDTURN(int64_t turn);
[[nodiscard]] bool MULTIPLAYERCHECKSUMREPORTREADU32(const std::vector<uint8_t>& payload, int64_t position, int64_t& out);
// 8 bytes; false and an empty payload for a negative turn.
[[nodiscard]] bool MULTIPLAYERCHECKSUMREPORTENCODE(const MULTIPLAYERCHECKSUMREPORT& report, std::vector<uint8_t>& payload);
// The report is first turn -1, checksum 0; true for exactly 8 bytes.
[[nodiscard]] bool MULTIPLAYERCHECKSUMREPORTDECODE(const std::vector<uint8_t>& payload, MULTIPLAYERCHECKSUMREPORT& report);
