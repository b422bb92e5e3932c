// The session file's framing, primitives and match-level sections. The ship
// record is in sessionship.cpp, the validation in sessionvalidate.cpp.
#include "ships/session.h"

#include <bit>
#include <cstring>

#include "common/atomicfile.h"
#include "common/bytecodec.h"
#include "rules/gamestate.h"
#include "ships/sessionbytes.h"

// ---- Primitives -----------------------------------------------------------

void SESSIONWRITELONG(SESSIONWRITER& writer, int64_t value) {
  SESSIONSPAN span = sessionGrow(*writer.BYTES, 4);
  sessionPutLong(span, value);
  if (span.LOST) writer.LOST = true;
}

void SESSIONWRITETEXT(SESSIONWRITER& writer, std::string_view text) {
  SESSIONSPAN span = sessionGrow(*writer.BYTES, sessionTextBytes(text));
  sessionPutText(span, text);
  if (span.LOST) writer.LOST = true;
}

bool SESSIONCANREAD(size_t position, size_t count, size_t size) {
  return count <= size && position <= size - count;
}

bool SESSIONREADLONG(SESSIONREADER& reader, int64_t& value) { return sessionReadLong(reader, value); }

bool SESSIONREADMOVEMENTVALUE(SESSIONREADER& reader, int32_t& value) {
  int64_t v = 0;
  if (!SESSIONREADLONG(reader, v)) return false;
  value = static_cast<int32_t>(v);  // a long always fits the 4-byte field
  return true;
}

bool SESSIONREADDOUBLE(SESSIONREADER& reader, double& value) {
  uint64_t bits = 0;
  if (!BYTECODECPEEKLE(reader.BYTES, reader.SIZE, reader.POSITION, 8, bits)) return false;
  const double v = std::bit_cast<double>(bits);
  if (!SESSIONVALUEISFINITE(v)) return false;
  value = v;
  reader.POSITION += 8;
  return true;
}

bool SESSIONREADTEXT(SESSIONREADER& reader, int64_t maximum, std::string_view& text) {
  if (maximum < 0 || !SESSIONCANREAD(reader.POSITION, 1, reader.SIZE)) return false;
  const size_t length = reader.BYTES[reader.POSITION];
  if (static_cast<int64_t>(length) > maximum) return false;
  if (!SESSIONCANREAD(reader.POSITION + 1, length, reader.SIZE)) return false;
  text = std::string_view(reinterpret_cast<const char*>(reader.BYTES + reader.POSITION + 1), length);
  reader.POSITION += 1 + length;
  return true;
}

// ---- Writing a match --------------------------------------------------------

static void writeOperations(SESSIONSPAN& w, const GAMESTATE& s) {
  const OPERATIONSSCHEDULE& o = s.OPERATIONS;
  sessionPutLongs(w, {GAMEPHASENUMBER(s.PHASE), s.SUBTURN, s.OBJECTCOUNT, o.PARTICIPANTCOUNT, o.ACTIVEPARTICIPANT});
  // One group per ship; a valid state has as many participants as ships.
  for (int64_t i = 0; i < s.SHIPCOUNT; ++i)
    sessionPutLongs(w, {o.ORDER[i], o.AVAILABLE[i], o.TURNDONE[i], o.SUBTURNDONE[i]});
  sessionPutLong(w, o.CURRENTRECORD);
  for (int64_t r : o.RECORDORDER) sessionPutLong(w, r);
}

static size_t operationsBytes(const GAMESTATE& s) {
  return 4 * (5 + 4 * static_cast<size_t>(s.SHIPCOUNT) + 1 + GAMEMAXOBJECTS);
}

static void writeWorldObject(SESSIONSPAN& w, const GAMESTATE& s, int i) {
  const WORLDOBJECT& o = s.WORLD.OBJECTS[i];
  sessionPutLongs(w, {o.ACTIVE, WORLDKINDNUMBER(o.KIND)});
  sessionPutDouble(w, o.X);
  sessionPutDouble(w, o.Y);
  sessionPutDouble(w, o.VX);
  sessionPutDouble(w, o.VY);
  sessionPutText(w, s.OBJECTNAME[i].VIEW());
  sessionPutLongs(w, {s.CLASSCHAR[i], s.COMBATSCORE[i], s.TEAM[i], s.SCANLIMIT[i], s.TOWLOCK[i], s.TRANSFERLOCK[i],
                      s.DOCKLOCK[i]});
  for (int t = 0; t < GAMEMAXTEAMS; ++t) sessionPutLong(w, s.SCANSTAGE[t * GAMEMAXOBJECTS + i]);
  const TERRAINRECORD& terrain = s.TERRAIN[i];
  sessionPutLongs(w, {TERRAINSTATENUMBER(terrain.STATE), terrain.EROSION, terrain.DEBRIS});
  if (sessionRoom(w, 4 * sizeof terrain.CELLS)) {
    for (uint8_t cell : terrain.CELLS) {
      BYTECODECPUTLE(w.AT, cell, 4);
      w.AT += 4;
    }
  }
  const DRONEPROJECTILERECORD& d = s.DRONES[i];
  sessionPutLongs(w, {d.ACTIVE, d.OWNER, d.TARGET, d.SLOT, d.DAMAGE, d.STRENGTH, d.SPEED, d.FLOWN, d.RANGE});
  const PLASMAPROJECTILERECORD& p = s.PLASMAS[i];
  sessionPutLongs(w, {p.ACTIVE, p.OWNER, p.TARGET, p.SLOT, p.DAMAGE, p.STRENGTH, p.SPEED, p.FLOWN, p.RANGE});
  const ENVIRONMENTALHAZARDRECORD& h = s.HAZARDS[i];
  sessionPutLongs(w, {h.ACTIVE, h.KIND, h.OWNER, h.SLOT, h.DAMAGE, h.STRENGTH});
}

static void writeWorld(SESSIONSPAN& w, const GAMESTATE& s) {
  sessionPutLong(w, s.WORLD.COUNT);
  for (int i = 0; i < s.WORLD.COUNT; ++i) writeWorldObject(w, s, i);
  sessionPutLong(w, s.INTERACTIONBYTE);
  for (int t = 0; t < GAMEMAXTEAMS; ++t) sessionPutLongs(w, {s.HAIL[t], s.CHOICE[t]});
}

static size_t worldBytes(const GAMESTATE& s) {
  size_t bytes = 4 + 4 + 8 * GAMEMAXTEAMS;
  for (int i = 0; i < s.WORLD.COUNT; ++i)
    bytes += SESSIONWORLDOBJECTFIXEDBYTES + sessionTextBytes(s.OBJECTNAME[i].VIEW()) - 1;
  return bytes;
}

static void writeParticipants(SESSIONSPAN& w, const GAMESTATE& s) {
  // Word 1 is the low word of the generator, as the rules store it.
  sessionPutLongs(w, {s.SHIPCOUNT, s.ALLOCATINGSHIP, s.TURNCOMPLETE, GAMERULESMODENUMBER(s.RULESMODE), s.RANDOMWORDS.LOW,
                      s.RANDOMWORDS.HIGH});
  for (int64_t i = 0; i < s.SHIPCOUNT; ++i) sessionPutShip(w, s.SHIPS[i]);
}

static size_t participantsBytes(const GAMESTATE& s) {
  size_t bytes = 6 * 4;
  for (int64_t i = 0; i < s.SHIPCOUNT; ++i) bytes += sessionShipBytes(s.SHIPS[i]);
  return bytes;
}

// The ranges the loader checks while reading that the validation of the whole
// state does not repeat (the terrain cells it does: each world record's
// terrain must hold only 0 and 1). A state outside them would be written and
// then refused by every load, so the encoder refuses it instead.
static bool loaderAccepts(const GAMESTATE& s) {
  for (int64_t j = 0; j < s.SHIPCOUNT; ++j)
    for (int64_t r = 0; r < s.SHIPS[j].REPAIR.ROSTERCOUNT; ++r)
      if (s.SHIPS[j].REPAIR.ROSTER[r] < 0 || s.SHIPS[j].REPAIR.ROSTER[r] > 100) return false;
  return true;
}

bool SESSIONENCODE(const GAMESTATE& state, std::vector<uint8_t>& bytes) {
  if (!SESSIONGAMEISVALID(state) || !loaderAccepts(state)) return false;
  // The whole match is sized first and the output grown once; every field
  // is then written in place.
  const size_t start = bytes.size();
  SESSIONSPAN w = sessionGrow(bytes, SESSIONHEADERBYTES + operationsBytes(state) + worldBytes(state) +
                                         participantsBytes(state));
  std::memcpy(w.AT, SESSIONMAGIC, 4);
  w.AT[4] = SESSIONVERSION;
  w.AT += SESSIONHEADERBYTES;
  writeOperations(w, state);
  writeWorld(w, state);
  writeParticipants(w, state);
  // A span not filled to its end means the sizes and the writers disagree.
  if (w.LOST || w.AT != w.END) {
    bytes.resize(start);
    return false;
  }
  return true;
}

// ---- Reading a match --------------------------------------------------------

bool SESSIONREADHEADER(SESSIONREADER& r) {
  if (!SESSIONCANREAD(r.POSITION, SESSIONHEADERBYTES, r.SIZE)) return false;
  if (std::memcmp(r.BYTES + r.POSITION, SESSIONMAGIC, 4) != 0) return false;
  if (r.BYTES[r.POSITION + 4] != SESSIONVERSION) return false;
  r.POSITION += SESSIONHEADERBYTES;
  return true;
}

bool SESSIONREADOPERATIONSSTATE(SESSIONREADER& r, GAMESTATE& s) {
  OPERATIONSSCHEDULE& o = s.OPERATIONS;
  // The phase is read as the rest of the header is, and judged with it by
  // the match's validation: a number no phase has is read as PHASE_ANY,
  // which no match state holds.
  int64_t phase = 0;
  if (!SESSIONREADLONG(r, phase) || !SESSIONREADLONG(r, s.SUBTURN) || !SESSIONREADLONG(r, s.OBJECTCOUNT))
    return false;
  if (!GAMEPHASEFROMNUMBER(phase, s.PHASE)) s.PHASE = PHASE_ANY;
  if (!sessionReadLongInRange(r, 1, GAMEMAXSHIPS, o.PARTICIPANTCOUNT)) return false;
  if (!SESSIONREADLONG(r, o.ACTIVEPARTICIPANT)) return false;
  for (int64_t i = 0; i < o.PARTICIPANTCOUNT; ++i) {
    if (!SESSIONREADLONG(r, o.ORDER[i]) || !SESSIONREADLONG(r, o.AVAILABLE[i]) ||
        !SESSIONREADLONG(r, o.TURNDONE[i]) || !SESSIONREADLONG(r, o.SUBTURNDONE[i]))
      return false;
  }
  if (!SESSIONREADLONG(r, o.CURRENTRECORD)) return false;
  for (int64_t& record : o.RECORDORDER)
    if (!SESSIONREADLONG(r, record)) return false;
  o.ADVANCING = 0;
  return true;
}

// Reads a long that must fit a byte field of the match state.
template <typename BYTE>
static bool readByte(SESSIONREADER& r, int64_t lo, int64_t hi, BYTE& field) {
  int64_t v = 0;
  if (!sessionReadLongInRange(r, lo, hi, v)) return false;
  field = static_cast<BYTE>(v);
  return true;
}

// The terrain cells, each a long that must be 0 or 1. The run is checked
// against the end once; a short run is read cell by cell so that a refusal
// stands at the cell that was short or out of range, as one read would.
static bool readCells(SESSIONREADER& r, uint8_t (&cells)[TERRAINCELLCOUNT]) {
  if (!SESSIONCANREAD(r.POSITION, 4 * TERRAINCELLCOUNT, r.SIZE)) {
    for (uint8_t& cell : cells)
      if (!readByte(r, 0, 1, cell)) return false;
    return true;
  }
  const uint8_t* p = r.BYTES + r.POSITION;
  for (int i = 0; i < TERRAINCELLCOUNT; ++i) {
    const uint32_t v = BYTECODECLOADU32LE(p + 4 * i);
    if (v > 1) {
      r.POSITION += 4 * static_cast<size_t>(i);
      return false;
    }
    cells[i] = static_cast<uint8_t>(v);
  }
  r.POSITION += 4 * TERRAINCELLCOUNT;
  return true;
}

bool SESSIONREADDRONEPROJECTILE(SESSIONREADER& r, DRONEPROJECTILERECORD& d) {
  return sessionReadLongs(r, {&d.ACTIVE, &d.OWNER, &d.TARGET, &d.SLOT, &d.DAMAGE, &d.STRENGTH, &d.SPEED, &d.FLOWN, &d.RANGE});
}

bool SESSIONREADPLASMAPROJECTILE(SESSIONREADER& r, PLASMAPROJECTILERECORD& p) {
  return sessionReadLongs(r, {&p.ACTIVE, &p.OWNER, &p.TARGET, &p.SLOT, &p.DAMAGE, &p.STRENGTH, &p.SPEED, &p.FLOWN, &p.RANGE});
}

bool SESSIONREADENVIRONMENTALHAZARD(SESSIONREADER& r, ENVIRONMENTALHAZARDRECORD& h) {
  return sessionReadLongs(r, {&h.ACTIVE, &h.KIND, &h.OWNER, &h.SLOT, &h.DAMAGE, &h.STRENGTH});
}

// A code of one family, read through the family's conversion; a number the
// family does not hold is refused where it stands.
template <typename CODE>
static bool readCode(SESSIONREADER& r, CODE& code, bool (*fromNumber)(int64_t, CODE&)) {
  SESSIONREADER ahead = r;
  int64_t number = 0;
  if (!SESSIONREADLONG(ahead, number) || !fromNumber(number, code)) return false;
  r = ahead;
  return true;
}

bool SESSIONREADWORLDOBJECT(SESSIONREADER& r, GAMESTATE& s, int64_t i) {
  WORLDOBJECT& o = s.WORLD.OBJECTS[i];
  if (!SESSIONREADLONG(r, o.ACTIVE) || !readCode(r, o.KIND, WORLDKINDFROMNUMBER)) return false;
  if (!SESSIONREADDOUBLE(r, o.X) || !SESSIONREADDOUBLE(r, o.Y) || !SESSIONREADDOUBLE(r, o.VX) ||
      !SESSIONREADDOUBLE(r, o.VY))
    return false;
  std::string_view name;
  if (!SESSIONREADTEXT(r, OBJECTNAMETEXT::CAPACITY, name) || !s.OBJECTNAME[i].SET(name)) return false;
  if (!SESSIONREADLONG(r, s.CLASSCHAR[i]) || !SESSIONREADLONG(r, s.COMBATSCORE[i])) return false;
  if (!readByte(r, 0, GAMEMAXTEAMS - 1, s.TEAM[i]) || !readByte(r, 0, 3, s.SCANLIMIT[i])) return false;
  if (!readByte(r, -1, GAMEMAXSHIPS - 1, s.TOWLOCK[i]) || !readByte(r, -1, GAMEMAXSHIPS - 1, s.TRANSFERLOCK[i]) ||
      !readByte(r, -1, GAMEMAXSHIPS - 1, s.DOCKLOCK[i]))
    return false;
  for (int t = 0; t < GAMEMAXTEAMS; ++t)
    if (!readByte(r, 0, 3, s.SCANSTAGE[t * GAMEMAXOBJECTS + i])) return false;
  TERRAINRECORD& terrain = s.TERRAIN[i];
  if (!readCode(r, terrain.STATE, TERRAINSTATEFROMNUMBER) || !sessionReadLongs(r, {&terrain.EROSION, &terrain.DEBRIS}))
    return false;
  if (!readCells(r, terrain.CELLS)) return false;
  return SESSIONREADDRONEPROJECTILE(r, s.DRONES[i]) && SESSIONREADPLASMAPROJECTILE(r, s.PLASMAS[i]) &&
         SESSIONREADENVIRONMENTALHAZARD(r, s.HAZARDS[i]);
}

bool SESSIONREADINTERACTIONSTATE(SESSIONREADER& r, GAMESTATE& s) {
  if (!readByte(r, 0, GAMEMAXOBJECTS - 1, s.INTERACTIONBYTE)) return false;
  for (int t = 0; t < GAMEMAXTEAMS; ++t)
    if (!readByte(r, -1, GAMEMAXOBJECTS - 1, s.HAIL[t]) || !readByte(r, -1, 3, s.CHOICE[t])) return false;
  return true;
}

bool SESSIONREADWORLDSTATE(SESSIONREADER& r, GAMESTATE& s) {
  if (!sessionReadLongInRange(r, 0, GAMEMAXOBJECTS, s.WORLD.COUNT)) return false;
  for (int i = 0; i < s.WORLD.COUNT; ++i)
    if (!SESSIONREADWORLDOBJECT(r, s, i)) return false;
  return SESSIONREADINTERACTIONSTATE(r, s);
}

bool SESSIONREADPARTICIPANTS(SESSIONREADER& r, GAMESTATE& s) {
  if (!sessionReadLongInRange(r, 1, GAMEMAXSHIPS, s.SHIPCOUNT)) return false;
  if (!SESSIONREADLONG(r, s.ALLOCATINGSHIP) || !SESSIONREADLONG(r, s.TURNCOMPLETE)) return false;
  if (!readCode(r, s.RULESMODE, GAMERULESMODEFROMNUMBER)) return false;
  if (!readByte(r, 0, 65535, s.RANDOMWORDS.LOW) || !readByte(r, 0, 65535, s.RANDOMWORDS.HIGH)) return false;
  for (int64_t i = 0; i < s.SHIPCOUNT; ++i)
    if (!SESSIONREADSHIP(r, s.SHIPS[i])) return false;
  return true;
}

void SESSIONREPLACEGAMESTATE(GAMESTATE& live, const GAMESTATE& loaded) {
  if (&live == &loaded) return;
  std::memcpy(static_cast<void*>(&live), &loaded, sizeof(GAMESTATE));
  // The block copy carries whatever lies past each text's length as it was;
  // the live state gets clean texts of its own, the tail all NUL.
  for (int64_t i = 0; i < GAMEMAXOBJECTS; ++i) live.OBJECTNAME[i] = SESSIONCOPYTEXT(loaded.OBJECTNAME[i]);
  for (int64_t j = 0; j < GAMEMAXSHIPS; ++j) {
    live.SHIPS[j].NAME = SESSIONCOPYTEXT(loaded.SHIPS[j].NAME);
    live.SHIPS[j].CLASSCODE = SESSIONCOPYTEXT(loaded.SHIPS[j].CLASSCODE);
  }
}

// An all-zero match, never changed once made: the start of every load.
static const GAMESTATE& zeroState() {
  static const GAMESTATE* const zero = [] {
    static GAMESTATE blank;
    std::memset(static_cast<void*>(&blank), 0, sizeof(GAMESTATE));
    return &blank;
  }();
  return *zero;
}

bool SESSIONDECODE(GAMESTATE& state, const uint8_t* bytes, size_t size) {
  if (bytes == nullptr && size != 0) return false;
  if (size > SESSIONMAXBYTES) return false;
  // The fresh state comes from the rules' one allocator of whole states, so a
  // failed allocation is the same refusal everywhere (and tests can force it).
  // It is taken from an all-zero state, so every field the file does not
  // carry reads 0 without a second pass over the block, and it is never the
  // snapshot of a command that may be open on the live state.
  GAMESTATE* fresh = GAMESNAPSHOTTAKE(zeroState());
  if (fresh == nullptr) return false;
  SESSIONREADER r{bytes, size, 0};
  const bool ok = SESSIONREADHEADER(r) && SESSIONREADOPERATIONSSTATE(r, *fresh) && SESSIONREADWORLDSTATE(r, *fresh) &&
                  SESSIONREADPARTICIPANTS(r, *fresh) && r.POSITION == r.SIZE && SESSIONGAMEISVALID(*fresh);
  // The live state is replaced only after everything is checked, and the
  // answer is true exactly when it was.
  if (ok) SESSIONREPLACEGAMESTATE(state, *fresh);
  GAMESNAPSHOTRELEASE(fresh);
  return ok;
}

bool CLONESESSIONSAVE(const GAMESTATE& state, std::string_view path, std::string* message) {
  if (message != nullptr) message->clear();
  if (path.empty()) return false;
  std::vector<uint8_t> bytes;
  bytes.reserve(SESSIONMAXBYTES);
  if (!SESSIONENCODE(state, bytes)) return false;
  return ATOMICFILEWRITE(path, bytes.data(), bytes.size(), message);
}

bool CLONESESSIONLOAD(GAMESTATE& state, std::string_view path, std::string* reason) {
  const auto refuse = [reason](std::string_view why) {
    if (reason != nullptr) *reason = why;
    return false;
  };
  if (path.empty()) return refuse("no file is named");
  std::vector<uint8_t> bytes;
  std::string message;
  ATOMICFILEREADFAILURE failure = ATOMICFILEREADFAILURE::NONE;
  if (!ATOMICFILEREAD(path, SESSIONMAXBYTES, bytes, &message, &failure)) {
    switch (failure) {
      case ATOMICFILEREADFAILURE::NOTAFILE: return refuse("it is not a file");
      case ATOMICFILEREADFAILURE::SIZE: return refuse("the file is larger than any saved session");
      default: break;
    }
    // The file system's own words follow the path in the reader's sentence.
    const size_t colon = message.rfind(": ");
    if (colon == std::string::npos) return refuse("the file could not be read");
    std::string why = message.substr(colon + 2);
    if (!why.empty() && why.back() == '.') why.pop_back();
    return refuse(why);
  }
  if (!SESSIONDECODE(state, bytes.data(), bytes.size())) return refuse("the file is damaged or is no saved session");
  return true;
}
