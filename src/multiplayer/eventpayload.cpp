// Event batch and checksum report codecs.
#include "multiplayer/eventpayload.h"

#include "common/bytecodec.h"
#include "multiplayer/command.h"
#include "multiplayer/wire.h"

// Turns event batches and checksum reports into little-endian bytes and back, refusing values
// outside the layout's rules. The event encoder sizes the whole payload first and stores each
// field at a 1-based position; the decoder checks the exact size, then reads the same positions
// and restores the signs. Both directions share the kind and 16-bit range checks, so a change to
// either rule or to a position affects both. A checksum report is simply two appended 32-bit
// words.
bool MULTIPLAYEREVENTKINDVALID(int64_t kind) { return kind >= 1 && kind <= 30; }

// Of the negative values only -1 is allowed, although 16 bits could hold more; it travels as
// 65535.
bool MULTIPLAYEREVENTSIGNED16VALID(int64_t value) { return value >= -1 && value <= 32767; }

// The test for 1 or more comes before the subtraction, since position 0 would otherwise wrap to a
// huge offset. The unsigned cast keeps the low bits of a negative value, so -1 is stored as
// 0xFFFF.
bool MULTIPLAYEREVENTWRITEU16(std::vector<uint8_t>& payload, int64_t position, int64_t value) {
  return position >= 1 &&
         BYTECODECSTORELE(payload.data(), payload.size(), static_cast<size_t>(position - 1), static_cast<uint64_t>(value), 2);
}

bool MULTIPLAYEREVENTWRITEU32(std::vector<uint8_t>& payload, int64_t position, int64_t value) {
  return position >= 1 &&
         BYTECODECSTORELE(payload.data(), payload.size(), static_cast<size_t>(position - 1), static_cast<uint64_t>(value), 4);
}

bool MULTIPLAYEREVENTREADU16(const std::vector<uint8_t>& payload, int64_t position, int64_t& out) {
  return MULTIPLAYERREADU16(payload, position, out);
}

bool MULTIPLAYEREVENTREADU32(const std::vector<uint8_t>& payload, int64_t position, int64_t& out) {
  return MULTIPLAYERREADU32(payload, position, out);
}

int64_t MULTIPLAYEREVENTSIGNED32(int64_t word) { return MULTIPLAYERSIGNED32(word); }

int64_t MULTIPLAYEREVENTUNSIGNED32(int64_t value) { return MULTIPLAYERUNSIGNED32(value); }

// The payload is complete or empty: one bad event discards the events already written. Three
// events take 2 + 26 x 3 = 80 bytes, and the size is held against the wire limit before anything
// is allocated.
bool MULTIPLAYEREVENTENCODE(const GAMEEVENTBATCH& batch, std::vector<uint8_t>& payload) {
  payload.clear();
  if (batch.COUNT < 0 || batch.COUNT > GAMEMAXEVENTS) return false;
  const int64_t size = 2 + MULTIPLAYEREVENTBYTES * batch.COUNT;
  if (size > NETWIREMAXPAYLOAD) return false;
  payload.assign(static_cast<size_t>(size), 0);
  (void)MULTIPLAYEREVENTWRITEU16(payload, 1, batch.COUNT);  // the payload was sized for the count and every event
  for (int64_t i = 0; i < batch.COUNT; ++i) {
    const GAMEEVENT& event = batch.EVENTS[i];
    // Event 0 starts at position 3, just after the count, and event 1 at 29.
    const int64_t at = 3 + MULTIPLAYEREVENTBYTES * i;
    if (!MULTIPLAYEREVENTKINDVALID(event.KIND) || event.SEQUENCE < 0 || event.SEQUENCE > INT32_MAX ||
        !MULTIPLAYEREVENTSIGNED16VALID(event.SHIP) || !MULTIPLAYEREVENTSIGNED16VALID(event.TARGET) ||
        !MULTIPLAYEREVENTSIGNED16VALID(event.VALUE1) || !MULTIPLAYEREVENTSIGNED16VALID(event.VALUE2)) {
      payload.clear();
      return false;
    }
    // The widths add up to the 26 bytes of an event: 2 + 4 + four times 2 + three times 4. VALUE3,
    // VALUE4 and MASK have no range check, so just their low 32 bits travel.
    const bool written =
        MULTIPLAYEREVENTWRITEU16(payload, at, event.KIND) && MULTIPLAYEREVENTWRITEU32(payload, at + 2, event.SEQUENCE) &&
        MULTIPLAYEREVENTWRITEU16(payload, at + 6, event.SHIP) && MULTIPLAYEREVENTWRITEU16(payload, at + 8, event.TARGET) &&
        MULTIPLAYEREVENTWRITEU16(payload, at + 10, event.VALUE1) &&
        MULTIPLAYEREVENTWRITEU16(payload, at + 12, event.VALUE2) &&
        MULTIPLAYEREVENTWRITEU32(payload, at + 14, event.VALUE3) &&
        MULTIPLAYEREVENTWRITEU32(payload, at + 18, event.VALUE4) && MULTIPLAYEREVENTWRITEU32(payload, at + 22, event.MASK);
    if (!written) {
      payload.clear();
      return false;
    }
  }
  return true;
}

namespace {
// Undoes the 16-bit wrap: 65535 becomes -1 and is accepted, 65534 becomes -2 and is refused. `out`
// changes only on success.
bool readSigned16Field(const std::vector<uint8_t>& payload, int64_t position, int64_t& out) {
  int64_t word = 0;
  if (!MULTIPLAYEREVENTREADU16(payload, position, word)) return false;
  if (word > 32767) word -= 65536;
  if (!MULTIPLAYEREVENTSIGNED16VALID(word)) return false;
  out = word;
  return true;
}
}  // namespace

bool MULTIPLAYEREVENTDECODE(const std::vector<uint8_t>& payload, GAMEEVENTBATCH& batch) {
  GAMEEVENTBATCHINITIALIZE(batch);
  if (payload.size() <= 1) return false;
  int64_t count = 0;
  if (!MULTIPLAYEREVENTREADU16(payload, 1, count) || count > GAMEMAXEVENTS) return false;
  // An exact match refuses both cut-off and overlong payloads before any event is read.
  if (static_cast<int64_t>(payload.size()) != 2 + MULTIPLAYEREVENTBYTES * count) return false;
  // The count is set before the events are checked, so after a false result it may exceed the
  // events filled in; callers must go by the result.
  batch.COUNT = count;
  for (int64_t i = 0; i < count; ++i) {
    GAMEEVENT& event = batch.EVENTS[i];
    const int64_t at = 3 + MULTIPLAYEREVENTBYTES * i;
    int64_t word = 0;
    if (!MULTIPLAYEREVENTREADU16(payload, at, word) || !MULTIPLAYEREVENTKINDVALID(word)) return false;
    event.KIND = word;
    // The upper half of the 32-bit range is refused, so a decoded sequence is never negative,
    // matching the encoder's rule.
    if (!MULTIPLAYEREVENTREADU32(payload, at + 2, word) || word > INT32_MAX) return false;
    event.SEQUENCE = word;
    if (!readSigned16Field(payload, at + 6, event.SHIP) || !readSigned16Field(payload, at + 8, event.TARGET) ||
        !readSigned16Field(payload, at + 10, event.VALUE1) || !readSigned16Field(payload, at + 12, event.VALUE2))
      return false;
    if (!MULTIPLAYEREVENTREADU32(payload, at + 14, word)) return false;
    event.VALUE3 = MULTIPLAYEREVENTSIGNED32(word);
    if (!MULTIPLAYEREVENTREADU32(payload, at + 18, word)) return false;
    event.VALUE4 = MULTIPLAYEREVENTSIGNED32(word);
    if (!MULTIPLAYEREVENTREADU32(payload, at + 22, word)) return false;
    event.MASK = static_cast<int32_t>(MULTIPLAYEREVENTSIGNED32(word));
  }
  return true;
}

// Turns past 32 bits wrap: 4294967301 becomes 5.
int64_t MULTIPLAYERCHECKSUMREPORTUNSIGNEDTURN(int64_t turn) {
  return turn < 0 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(turn) & 0xFFFFFFFFu);
}

bool MULTIPLAYERCHECKSUMREPORTREADU32(const std::vector<uint8_t>& payload, int64_t position, int64_t& out) {
  return MULTIPLAYERREADU32(payload, position, out);
}

bool MULTIPLAYERCHECKSUMREPORTENCODE(const MULTIPLAYERCHECKSUMREPORT& report, std::vector<uint8_t>& payload) {
  payload.clear();
  // Refused here because the helper below would turn a negative turn into 0, which the receiver
  // could not tell from a real turn 0.
  if (report.TURN < 0) return false;
  MULTIPLAYERAPPENDU32(payload, MULTIPLAYERCHECKSUMREPORTUNSIGNEDTURN(report.TURN));
  MULTIPLAYERAPPENDU32(payload, report.CHECKSUM);
  return true;
}

bool MULTIPLAYERCHECKSUMREPORTDECODE(const std::vector<uint8_t>& payload, MULTIPLAYERCHECKSUMREPORT& report) {
  // These values stay when decoding fails; -1 is a turn the encoder never sends.
  report.TURN = -1;
  report.CHECKSUM = 0;
  int64_t turn = 0;
  int64_t checksum = 0;
  if (static_cast<int64_t>(payload.size()) != MULTIPLAYERCHECKSUMREPORTBYTES ||
      !MULTIPLAYERCHECKSUMREPORTREADU32(payload, 1, turn) || !MULTIPLAYERCHECKSUMREPORTREADU32(payload, 5, checksum))
    return false;
  report.TURN = turn;
  report.CHECKSUM = static_cast<uint32_t>(checksum);
  return true;
}
