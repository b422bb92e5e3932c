// The lobby record and its 143-byte payload; see lobby.h.
#include "multiplayer/lobby.h"

#include "common/bytecodec.h"

namespace {

// Truth is -1 in the record but 1 in the payload. flagByte and readFlag convert between the two,
// so neither form should be copied across directly.
constexpr int64_t TRUTH = -1;
// A space fills the whole payload before anything is written, which is what pads a short name.
// readText takes the trailing ones off again.
constexpr uint8_t PADDING = 0x20;
// One unsigned byte cannot hold the -1 of "no slot assigned", so 255 stands for it.
constexpr uint8_t NOSLOTBYTE = 255;

// Payload positions (1-based).
constexpr int64_t AT_VERSION = 1, AT_SLOTCOUNT = 3, AT_MAPHASH = 5, AT_MAPTAG = 9;
// Each name field is 32 bytes: the host name fills positions 13 to 44, the map name 45 to 76, and
// the two single bytes follow at 77 and 78.
constexpr int64_t AT_HOSTNAME = 13, AT_MAPNAME = 45, AT_STARTED = 77, AT_ASSIGNED = 78;
// Slot i starts at 79 + 8 * i. Slot 2 starts at 95, with its team at 97 and 98 and its value at
// 101 and 102.
constexpr int64_t AT_SLOTS = 79, SLOTSTRIDE = 8;
constexpr int64_t SLOT_ACTIVE = 0, SLOT_CONTROLLER = 1, SLOT_TEAM = 2, SLOT_READY = 4, SLOT_CONNECTED = 5,
                  SLOT_VALUE = 6;

// A plain 1 is refused. Callers must pass -1 or 0.
bool isTruth(int64_t flag) { return flag == TRUTH || flag == 0; }
bool nameLengthFits(std::string_view name) {
  return !name.empty() && static_cast<int64_t>(name.size()) <= MULTIPLAYERLOBBYNAMELIMIT;
}
// -1 is the team of a slot that has none yet, as INITIALIZE sets it, so it has to pass.
bool teamFits(int64_t team) { return team >= -1 && team <= MULTIPLAYERLOBBYTEAMLIMIT; }
bool valueFits(int64_t value) { return value >= 0 && value <= MULTIPLAYERLOBBYVALUELIMIT; }

uint8_t flagByte(int64_t flag) { return flag ? 1 : 0; }

void writeText(std::vector<uint8_t>& payload, int64_t position, const std::string& text) {
  for (size_t i = 0; i < text.size() && i < static_cast<size_t>(MULTIPLAYERLOBBYNAMELIMIT); ++i)
    payload[static_cast<size_t>(position - 1) + i] = static_cast<uint8_t>(text[i]);
}

// The 32-byte field without its trailing spaces.
std::string readText(const std::vector<uint8_t>& payload, int64_t position) {
  // No length test is made here. DECODE checks the exact payload size before it calls this, and
  // any other caller must do so as well.
  const auto first = payload.begin() + (position - 1);
  std::string text(first, first + MULTIPLAYERLOBBYNAMELIMIT);
  // A field of spaces alone finds no last character and becomes an empty text, which the name
  // setters then refuse.
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// The byte at a 1-based position; false when the payload ends before it.
bool readByte(const std::vector<uint8_t>& payload, int64_t position, uint8_t& byte) {
  uint64_t value = 0;
  // The position is tested before 1 is taken off, because 0 would turn into a huge unsigned
  // offset.
  if (position < 1 || !BYTECODECPEEKLE(payload.data(), payload.size(), static_cast<size_t>(position - 1), 1, value))
    return false;
  byte = static_cast<uint8_t>(value);
  return true;
}

// A byte that must be 0 or 1, as a truth value.
bool readFlag(const std::vector<uint8_t>& payload, int64_t position, int64_t& flag) {
  uint8_t byte = 0;
  // A byte of 2 or more fails the read, and flag keeps its earlier value.
  if (!readByte(payload, position, byte) || byte > 1) return false;
  flag = byte ? TRUTH : 0;
  return true;
}

// A field that does not fit is left out: the payload stays as it was.
void writeLittleEndian(std::vector<uint8_t>& payload, int64_t position, uint64_t value, int width) {
  if (position < 1) return;
  (void)BYTECODECSTORELE(payload.data(), payload.size(), static_cast<size_t>(position - 1), value, width);
}

bool readLittleEndian(const std::vector<uint8_t>& payload, int64_t position, int width, uint32_t& value) {
  uint64_t word = 0;
  if (position < 1 || !BYTECODECPEEKLE(payload.data(), payload.size(), static_cast<size_t>(position - 1), width, word))
    return false;
  // The callers ask for widths of 2 or 4 bytes, so the value fits 32 bits without loss.
  value = static_cast<uint32_t>(word);
  return true;
}

}  // namespace

// Gives every slot a value, not only those in use. STATEVALID and ENCODE go over all seats
// whatever SLOTCOUNT says.
void MULTIPLAYERLOBBYINITIALIZE(MULTIPLAYERLOBBYSTATE& lobby) {
  lobby.VERSION = MULTIPLAYERLOBBYVERSIONNUMBER;
  lobby.SLOTCOUNT = 0;
  lobby.MAPHASH = 0;
  lobby.MAPTAG = 0;
  lobby.STARTED = 0;
  lobby.ASSIGNEDSLOT = -1;
  lobby.HOSTNAME = MULTIPLAYERLOBBYDEFAULTHOSTNAME;
  lobby.MAPNAME = MULTIPLAYERLOBBYTRAININGMAP;
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i) {
    lobby.SLOTACTIVE[i] = 0;
    lobby.SLOTCONTROLLER[i] = MULTIPLAYERLOBBYOPEN;
    lobby.SLOTTEAM[i] = -1;
    lobby.SLOTREADY[i] = 0;
    lobby.SLOTCONNECTED[i] = 0;
    lobby.SLOTVALUE[i] = 0;
  }
}

bool MULTIPLAYERLOBBYSETHOSTNAME(MULTIPLAYERLOBBYSTATE& lobby, std::string_view name) {
  if (!nameLengthFits(name)) return false;
  // Stored as given, spaces and letter case included, unlike the map name.
  lobby.HOSTNAME = name;
  return true;
}

bool MULTIPLAYERLOBBYSETMAPNAME(MULTIPLAYERLOBBYSTATE& lobby, std::string_view name) {
  // The length is tested before the spaces are taken off, so a name that is too long only because
  // of its spaces is still refused.
  if (!nameLengthFits(name)) return false;
  const size_t first = name.find_first_not_of(' ');
  const size_t last = name.find_last_not_of(' ');
  std::string stored = first == std::string_view::npos ? std::string() : std::string(name.substr(first, last - first + 1));
  // A text of spaces alone is refused like any other: the name it would
  // replace stays.
  if (stored.empty()) return false;
  // Only a to z are raised. Other bytes stay as they are, so " Delta 4 " is stored as "DELTA 4".
  for (char& c : stored)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  lobby.MAPNAME = stored;
  return true;
}

bool MULTIPLAYERLOBBYSETSLOT(MULTIPLAYERLOBBYSTATE& lobby, int64_t slot, MULTIPLAYERLOBBYCONTROLLER controller,
                             int64_t team, int64_t ready, int64_t connected, int64_t value) {
  // Everything is checked before the first write, so a refused call leaves the slot and SLOTCOUNT
  // unchanged.
  if (slot < 0 || slot >= MULTIPLAYERSEATS || !MULTIPLAYERLOBBYCONTROLLERVALID(controller) || !teamFits(team) ||
      !isTruth(ready) || !isTruth(connected) || !valueFits(value))
    return false;
  lobby.SLOTCONTROLLER[slot] = controller;
  // Derived from the controller and not passed in, which keeps the two in the agreement that
  // STATEVALID demands.
  lobby.SLOTACTIVE[slot] = controller != MULTIPLAYERLOBBYOPEN ? TRUTH : 0;
  lobby.SLOTTEAM[slot] = team;
  lobby.SLOTREADY[slot] = ready;
  lobby.SLOTCONNECTED[slot] = connected;
  lobby.SLOTVALUE[slot] = value;
  // With a count of 2, setting slot 4 gives 5, and slots 2 and 3 count with whatever they hold.
  // Setting a slot back to open does not lower the count.
  if (slot >= lobby.SLOTCOUNT) lobby.SLOTCOUNT = slot + 1;
  return true;
}

bool MULTIPLAYERLOBBYSETASSIGNEDSLOT(MULTIPLAYERLOBBYSTATE& lobby, int64_t slot) {
  if (slot < -1 || slot >= MULTIPLAYERSEATS) return false;
  lobby.ASSIGNEDSLOT = slot;
  return true;
}

bool MULTIPLAYERLOBBYCONTROLLERVALID(MULTIPLAYERLOBBYCONTROLLER controller) {
  // Only receives the converted value and is not read. The answer is whether the controller's
  // number converts back to a controller.
  MULTIPLAYERLOBBYCONTROLLER known = MULTIPLAYERLOBBYOPEN;
  return MULTIPLAYERLOBBYCONTROLLERFROMNUMBER(MULTIPLAYERLOBBYCONTROLLERNUMBER(controller), known);
}

bool MULTIPLAYERLOBBYSTATEVALID(const MULTIPLAYERLOBBYSTATE& lobby) {
  if (lobby.VERSION != MULTIPLAYERLOBBYVERSIONNUMBER || lobby.SLOTCOUNT < 0 || lobby.SLOTCOUNT > MULTIPLAYERSEATS ||
      !nameLengthFits(lobby.HOSTNAME) || !nameLengthFits(lobby.MAPNAME) || !isTruth(lobby.STARTED) ||
      lobby.ASSIGNEDSLOT < -1 || lobby.ASSIGNEDSLOT >= MULTIPLAYERSEATS)
    return false;
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i) {
    if (!isTruth(lobby.SLOTACTIVE[i]) || !MULTIPLAYERLOBBYCONTROLLERVALID(lobby.SLOTCONTROLLER[i]) ||
        !teamFits(lobby.SLOTTEAM[i]) || !isTruth(lobby.SLOTREADY[i]) || !isTruth(lobby.SLOTCONNECTED[i]) ||
        !valueFits(lobby.SLOTVALUE[i]))
      return false;
    // Active means a controller: an open slot counted as active, or a
    // player's slot left out of the count, would seat the wrong players.
    if ((lobby.SLOTACTIVE[i] != 0) != (lobby.SLOTCONTROLLER[i] != MULTIPLAYERLOBBYOPEN)) return false;
    // No active slot may lie beyond the count, so the loops in READY and ACTIVESLOTCOUNT can stop
    // at SLOTCOUNT without missing one.
    if (i >= lobby.SLOTCOUNT && lobby.SLOTACTIVE[i]) return false;
  }
  return true;
}

bool MULTIPLAYERLOBBYREADY(const MULTIPLAYERLOBBYSTATE& lobby, uint32_t mapHash, uint32_t mapTag) {
  // The caller's map must match the lobby's in both hash and tag, or nobody counts as ready
  // whatever the slots say.
  if (!MULTIPLAYERLOBBYSTATEVALID(lobby) || mapHash != lobby.MAPHASH || mapTag != lobby.MAPTAG) return false;
  // Only active human slots have to be ready. A lobby without any passes, and SLOTCONNECTED is not
  // looked at.
  for (int64_t i = 0; i < lobby.SLOTCOUNT; ++i)
    if (lobby.SLOTACTIVE[i] && lobby.SLOTCONTROLLER[i] == MULTIPLAYERLOBBYHUMAN && !lobby.SLOTREADY[i]) return false;
  return true;
}

int64_t MULTIPLAYERLOBBYACTIVESLOTCOUNT(const MULTIPLAYERLOBBYSTATE& lobby) {
  // An invalid lobby also gives 0, so the caller cannot tell it from a lobby with no active slot
  // by this number alone.
  if (!MULTIPLAYERLOBBYSTATEVALID(lobby)) return 0;
  int64_t count = 0;
  for (int64_t i = 0; i < lobby.SLOTCOUNT; ++i)
    if (lobby.SLOTACTIVE[i]) ++count;
  return count;
}

bool MULTIPLAYERLOBBYENCODE(const MULTIPLAYERLOBBYSTATE& lobby, std::vector<uint8_t>& payload) {
  // Cleared before the check, so after a false the caller holds an empty payload and not an older
  // one.
  payload.clear();
  if (!MULTIPLAYERLOBBYSTATEVALID(lobby)) return false;
  // The full size is set up front because the write helpers store into existing bytes and do not
  // make the vector longer.
  payload.assign(MULTIPLAYERLOBBYPAYLOADBYTES, PADDING);
  MULTIPLAYERLOBBYWRITEU16(payload, AT_VERSION, static_cast<uint64_t>(lobby.VERSION));
  MULTIPLAYERLOBBYWRITEU16(payload, AT_SLOTCOUNT, static_cast<uint64_t>(lobby.SLOTCOUNT));
  MULTIPLAYERLOBBYWRITEU32(payload, AT_MAPHASH, lobby.MAPHASH);
  MULTIPLAYERLOBBYWRITEU32(payload, AT_MAPTAG, lobby.MAPTAG);
  writeText(payload, AT_HOSTNAME, lobby.HOSTNAME);
  writeText(payload, AT_MAPNAME, lobby.MAPNAME);
  writeLittleEndian(payload, AT_STARTED, flagByte(lobby.STARTED), 1);
  writeLittleEndian(payload, AT_ASSIGNED, lobby.ASSIGNEDSLOT < 0 ? NOSLOTBYTE : static_cast<uint64_t>(lobby.ASSIGNEDSLOT), 1);
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i) {
    const int64_t at = AT_SLOTS + SLOTSTRIDE * i;
    writeLittleEndian(payload, at + SLOT_ACTIVE, flagByte(lobby.SLOTACTIVE[i]), 1);
    writeLittleEndian(payload, at + SLOT_CONTROLLER,
                      static_cast<uint64_t>(MULTIPLAYERLOBBYCONTROLLERNUMBER(lobby.SLOTCONTROLLER[i])), 1);
    // The cast turns team -1 into a value whose low 16 bits are 65535. DECODE folds that back to
    // -1.
    MULTIPLAYERLOBBYWRITEU16(payload, at + SLOT_TEAM, static_cast<uint64_t>(lobby.SLOTTEAM[i]));
    writeLittleEndian(payload, at + SLOT_READY, flagByte(lobby.SLOTREADY[i]), 1);
    writeLittleEndian(payload, at + SLOT_CONNECTED, flagByte(lobby.SLOTCONNECTED[i]), 1);
    MULTIPLAYERLOBBYWRITEU16(payload, at + SLOT_VALUE, static_cast<uint64_t>(lobby.SLOTVALUE[i]));
  }
  return true;
}

bool MULTIPLAYERLOBBYDECODE(const std::vector<uint8_t>& payload, MULTIPLAYERLOBBYSTATE& lobby) {
  // Resets the caller's record before the payload is looked at. After a false it holds defaults,
  // possibly mixed with fields already read, and must not be used.
  MULTIPLAYERLOBBYINITIALIZE(lobby);
  // The size must match exactly: a longer payload is refused like a shorter one.
  if (static_cast<int64_t>(payload.size()) != MULTIPLAYERLOBBYPAYLOADBYTES) return false;
  uint32_t word = 0;
  if (!MULTIPLAYERLOBBYREADU16(payload, AT_VERSION, word)) return false;
  lobby.VERSION = word;
  if (!MULTIPLAYERLOBBYREADU16(payload, AT_SLOTCOUNT, word)) return false;
  // Taken as read here. A count above MULTIPLAYERSEATS is caught by the check at the end, and the
  // slot loop does not depend on it.
  lobby.SLOTCOUNT = word;
  if (!MULTIPLAYERLOBBYREADU32(payload, AT_MAPHASH, lobby.MAPHASH)) return false;
  if (!MULTIPLAYERLOBBYREADU32(payload, AT_MAPTAG, lobby.MAPTAG)) return false;
  if (!MULTIPLAYERLOBBYSETHOSTNAME(lobby, readText(payload, AT_HOSTNAME))) return false;
  // Going through the setter trims and raises the received name by the same rules as one set
  // locally, and refuses an empty one.
  if (!MULTIPLAYERLOBBYSETMAPNAME(lobby, readText(payload, AT_MAPNAME))) return false;
  if (!readFlag(payload, AT_STARTED, lobby.STARTED)) return false;
  uint8_t assigned = 0;
  if (!readByte(payload, AT_ASSIGNED, assigned)) return false;
  // 255 means no slot, a number below MULTIPLAYERSEATS is taken as the slot, and anything between
  // them fails the decode.
  if (assigned == NOSLOTBYTE)
    lobby.ASSIGNEDSLOT = -1;
  else if (assigned < MULTIPLAYERSEATS)
    lobby.ASSIGNEDSLOT = assigned;
  else
    return false;
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i) {
    const int64_t at = AT_SLOTS + SLOTSTRIDE * i;
    if (!readFlag(payload, at + SLOT_ACTIVE, lobby.SLOTACTIVE[i])) return false;
    uint8_t controller = 0;
    if (!readByte(payload, at + SLOT_CONTROLLER, controller) ||
        !MULTIPLAYERLOBBYCONTROLLERFROMNUMBER(controller, lobby.SLOTCONTROLLER[i]))
      return false;
    if (!MULTIPLAYERLOBBYREADU16(payload, at + SLOT_TEAM, word)) return false;
    // Restores the sign of the 16-bit field: 65535 becomes -1, while 32767 and below stay as they
    // are. teamFits judges the result in the final check.
    lobby.SLOTTEAM[i] = word > 32767 ? static_cast<int64_t>(word) - 65536 : word;
    if (!readFlag(payload, at + SLOT_READY, lobby.SLOTREADY[i])) return false;
    if (!readFlag(payload, at + SLOT_CONNECTED, lobby.SLOTCONNECTED[i])) return false;
    if (!MULTIPLAYERLOBBYREADU16(payload, at + SLOT_VALUE, word)) return false;
    lobby.SLOTVALUE[i] = word;
  }
  // Rules that span several fields, such as active agreeing with the controller, can be tested
  // only once all slots are read.
  return MULTIPLAYERLOBBYSTATEVALID(lobby);
}

// Positions count from 1, as in the table at the top. A position below 1 writes nothing and gives
// the caller no sign of it.
void MULTIPLAYERLOBBYWRITEU16(std::vector<uint8_t>& payload, int64_t position, uint64_t value) {
  writeLittleEndian(payload, position, value, 2);
}
void MULTIPLAYERLOBBYWRITEU32(std::vector<uint8_t>& payload, int64_t position, uint64_t value) {
  writeLittleEndian(payload, position, value, 4);
}
// On false value is left alone, so a caller must test the answer before using it.
bool MULTIPLAYERLOBBYREADU16(const std::vector<uint8_t>& payload, int64_t position, uint32_t& value) {
  return readLittleEndian(payload, position, 2, value);
}
bool MULTIPLAYERLOBBYREADU32(const std::vector<uint8_t>& payload, int64_t position, uint32_t& value) {
  return readLittleEndian(payload, position, 4, value);
}
