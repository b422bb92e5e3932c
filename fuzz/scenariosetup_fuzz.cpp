// Random scenario worlds through the scenario setup: no crash, no sanitizer
// report; a refused scenario leaves the caller's match exactly as it was;
// every accepted one is a valid match that survives the session file. Each
// object's embedded ship profile is decoded from the input in the earlier
// game's 232-byte layout, so every field ranges over all the record can
// carry.
//
// Input: three header bytes (object count, flags, saved sub-turn), then per
// object a fixed block (see readObject); bytes past the end read as 0.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rules/gamestate.h"
#include "ships/scenariosetup.h"
#include "ships/session.h"
#include "ships/setup.h"

namespace {

struct BYTES {
  const uint8_t* DATA;
  size_t SIZE;
  size_t AT = 0;
  uint8_t u8() { return AT < SIZE ? DATA[AT++] : 0; }
  int16_t i16() {
    const uint8_t lo = u8();
    const uint8_t hi = u8();
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
  }
};

// The 232-byte record: 12 system entries of 12 bytes, 3 weapons of 16, then
// the plasma and drone launchers of 20 each.
void readProfile(BYTES& in, SCENARIOSHIPPROFILE& p) {
  uint8_t raw[232];
  for (uint8_t& b : raw) b = in.u8();
  const auto at16 = [&](size_t o) { return static_cast<int16_t>(static_cast<uint16_t>(raw[o] | (raw[o + 1] << 8))); };
  for (int e = 0; e < 12; ++e) {
    const size_t o = static_cast<size_t>(e) * 12;
    p.DEVICES[e] = {raw[o], at16(o + 2), at16(o + 4), at16(o + 6), raw[o + 8], raw[o + 9], raw[o + 10]};
  }
  for (int e = 0; e < 3; ++e) {
    const size_t o = 144 + static_cast<size_t>(e) * 16;
    p.WEAPONS[e] = {raw[o],      at16(o + 2), at16(o + 4),  at16(o + 6), raw[o + 8],
                    raw[o + 9], at16(o + 10), at16(o + 12), raw[o + 14]};
  }
  for (int e = 0; e < 2; ++e) {
    const size_t o = 192 + static_cast<size_t>(e) * 20;
    SCENARIOPROFILELAUNCHER& l = e == 0 ? p.PLASMA : p.SEEKER;
    l = {raw[o],       at16(o + 2),  at16(o + 4), at16(o + 6),  at16(o + 8), raw[o + 10],
         raw[o + 11], at16(o + 12), raw[o + 14], at16(o + 16), at16(o + 18)};
  }
}

const char* templateCode(uint8_t pick, std::string& scratch) {
  const int64_t index = pick % 32;
  if (index < SHIPDEFINITIONCOUNT) {
    scratch = std::string(SHIPDEFINITIONCODEAT(index));
    if (pick & 0x80) scratch = "  " + scratch + " ";
    return scratch.c_str();
  }
  static const char* const others[] = {"UNLISTED", "", "ABCDEFGHIJKLMNOPQ", "svc-shuttle"};
  return others[index - SHIPDEFINITIONCOUNT];
}

void readObject(BYTES& in, SCENARIOWORLDSTATE& w, int64_t i) {
  const uint8_t kind = in.u8();
  const uint8_t classChar = in.u8();
  const uint8_t team = in.u8();
  const uint8_t scan = in.u8();
  const uint8_t flags = in.u8();
  const uint8_t code = in.u8();
  const int16_t speed = in.i16();
  const uint16_t stable = static_cast<uint16_t>(in.i16());
  SCENARIOTEMPORARYRECORD& t = w.TEMPORARYRECORDS[i];
  t.KIND = in.u8() % 6;
  t.DAMAGE = in.i16();
  t.STRENGTH = in.i16();
  t.LINK = in.i16();
  t.TARGET = in.i16();
  t.OWNER = in.i16();
  t.DISTANCE = in.i16();
  t.RANGE = in.i16();
  readProfile(in, w.SHIPPROFILES[i]);
  const uint8_t terrain = in.u8();
  const uint8_t x = in.u8();
  const uint8_t y = in.u8();

  w.WORLD.OBJECTS[i] = WORLDOBJECT{-1, WORLDKINDLIST[kind % 12], 4.0 * x, 4.0 * y, 0, 0};
  w.NAMES[i] = (flags & 0x20) ? std::string() : "Object " + std::to_string(i + 1);
  std::string scratch;
  w.TEMPLATECODES[i] = templateCode(code, scratch);
  w.CLASSCHARS[i] = classChar;
  w.ROBOTCONTROLLED[i] = (flags & 0x01) ? -1 : 0;
  w.NONPARTICIPANT[i] = (flags & 0x02) ? -1 : 0;
  w.HASSHIPPROFILE[i] = (flags & 0x04) ? -1 : 0;
  w.ORIGINALRECORD[i] = (flags & 0x08) ? -1 : 0;
  w.HASTERRAINCELLS[i] = (flags & 0x10) ? -1 : 0;
  w.TEAMS[i] = team % 10;
  w.SCANPROFILES[i] = scan % 5;
  w.SPEEDS[i] = speed;
  w.STABLEIDS[i] = stable;
  for (int c = 0; c < TERRAINCELLCOUNT; ++c) w.TERRAINCELLS[i][c] = (terrain >> (c % 8)) & 1;
  if (terrain == 0xFF) w.TERRAINCELLS[i][112] = 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GAMESTATE* live = [] {
    auto* g = new GAMESTATE;
    if (!GAMEINITIALIZETRAINING(*g)) std::abort();
    return g;
  }();
  static GAMESTATE* before = new GAMESTATE;
  static GAMESTATE* loaded = new GAMESTATE;
  static std::vector<uint8_t> bytes;
  BYTES in{data, size};
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*world);
  const int64_t count = 1 + in.u8() % SCENARIOMAXOBJECTS;
  const uint8_t flags = in.u8();
  world->SAVEDSUBTURN = in.u8() % 12;
  world->HASSAVEDSUBTURN = (flags & 1) ? -1 : 0;
  for (int64_t i = 0; i < count; ++i) readObject(in, *world, i);
  world->WORLD.COUNT = count;
  world->OBJECTCOUNT = (flags & 2) ? count - 1 : count;

  // The profile procedures on their own never disagree with each other.
  for (int64_t i = 0; i < count; ++i) {
    SHIPDEFINITION d;
    const bool valid = GAMESCENARIOPROFILEISVALID(world->SHIPPROFILES[i]);
    if (GAMEBUILDEMBEDDEDSCENARIODEFINITION(world->SHIPPROFILES[i], "FUZ", d) != valid) std::abort();
  }

  std::memcpy(static_cast<void*>(before), live, sizeof(GAMESTATE));
  if (!GAMEINITIALIZESCENARIO(*live, *world)) {
    if (!GAMESTATEEQUAL(*live, *before)) std::abort();
    return 0;
  }
  if (!SESSIONGAMEISVALID(*live)) std::abort();
  bytes.clear();
  if (!SESSIONENCODE(*live, bytes)) std::abort();
  if (!SESSIONDECODE(*loaded, bytes.data(), bytes.size())) std::abort();
  return 0;
}
