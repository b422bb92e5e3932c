// Earlier-game fixtures: the writers and the fixture sets of earliergame.h.
#include "support/earliergame.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/bytecodec.h"
#include "ships/definitions.h"
#include "ships/scenariosetup.h"

namespace {

// Builds scenario and ship files in the earlier game's binary layout, both well-formed ones and
// ones that sit on or past a limit. The maker functions fill plain records, the set functions
// adjust single fields, and scenarioFixture and shipFixture turn the result into bytes; both paths
// store each record through EARLIERGAMERECORDSTORE. EARLIERGAMEFIXTUREWRITE then puts a finished
// set on disk. Object count, sub-turn and code length are written without a check, because the
// sets need files with bad values. Nothing is shared between calls except the constant offsets.
constexpr const char EARLIERGAMESIGNATURE[] = "\x10MV Scenario File";
// One length byte (0x10, that is 16) and the sixteen characters after it. The literal's closing
// NUL is not part of the file.
constexpr int64_t SIGNATURESIZE = 17;
constexpr int64_t DESCRIPTIONLENGTHAT = 256;
constexpr int64_t DESCRIPTIONAT = 257;
// The text runs from 257 up to the count at 512, which leaves exactly 255 bytes, also the most
// that its single length byte can express.
constexpr int64_t DESCRIPTIONCAPACITY = 255;
constexpr int64_t COUNTAT = 512;
constexpr int64_t FIRSTSLOTAT = 514;
constexpr int64_t SUBTURNAT = 14824;
// The name takes bytes 2 to 21 of a record and has no length byte, so the class character follows
// directly at 22.
constexpr size_t NAMECAPACITY = 20;

// Offsets within a record.
constexpr int64_t NAMEAT = 2;
constexpr int64_t CLASSAT = 22;
constexpr int64_t CODELENGTHAT = 23;
constexpr int64_t CODEAT = 24;
constexpr int64_t SPEEDAT = 26;
constexpr int64_t XAT = 28;
constexpr int64_t YAT = 30;
constexpr int64_t CELLSAT = 36;
// This lies inside the terrain cells, which run from 36 up to the strength at 261, so the order of
// the two writes matters.
constexpr int64_t DAMAGEAT = 259;
constexpr int64_t STRENGTHAT = 261;
constexpr int64_t LINKAT = 263;
constexpr int64_t DISTANCEAT = 265;
constexpr int64_t RANGEAT = 267;
constexpr int64_t DEVICEAT = 269;
// Twelve devices of ten bytes fill 269 to 388, so the weapons begin at 389. A change to either
// stride shifts everything behind it.
constexpr int64_t DEVICESTRIDE = 10;
constexpr int64_t WEAPONAT = 389;
constexpr int64_t WEAPONSTRIDE = 14;
constexpr int64_t PLASMAAT = 431;
constexpr int64_t SEEKERAT = 452;

// The record bytes no reader looks at: [from, to).
struct UNREADSPAN { int64_t FROM, TO; };
// Both launcher gaps are bytes 14 to 16 of their block, between capacity and speed. A field placed
// in one of these spans must leave the list, or the noise fill would no longer be harmless to a
// reader.
constexpr UNREADSPAN RECORDUNREAD[] = {{0, 2}, {32, 36}, {PLASMAAT + 14, PLASMAAT + 17}, {SEEKERAT + 14, SEEKERAT + 17}};

// The offset must not be negative: the cast to size_t would turn it into a huge one. The store's
// result is dropped, so a bad offset is not reported.
void put8(std::vector<uint8_t>& bytes, int64_t at, uint64_t value) {
  (void)BYTECODECSTORELE(bytes.data(), bytes.size(), static_cast<size_t>(at), value, 1);  // caller sized the bytes
}
// The cast keeps the low sixteen bits, so a negative cost survives in two's complement: -2 is
// stored as 65534.
void put16(std::vector<uint8_t>& bytes, int64_t at, int64_t value) {
  (void)BYTECODECSTORELE(bytes.data(), bytes.size(), static_cast<size_t>(at), static_cast<uint16_t>(value), 2);
}

void fillSpan(std::vector<uint8_t>& bytes, int64_t from, int64_t to, EARLIERGAMEFILL fill) {
  // The end is exclusive, and the loop also stops at the end of the bytes. The pattern follows the
  // offset in the whole buffer, so the same gap in two slots gets different bytes.
  for (int64_t at = from; at < to && at < static_cast<int64_t>(bytes.size()); ++at)
    bytes[static_cast<size_t>(at)] = EARLIERGAMEFILLBYTE(fill, at);
}

// The fields of a plasma projector or seeker rack, in their record order.
void storeLauncher(std::vector<uint8_t>& bytes, int64_t at, const SCENARIOPROFILELAUNCHER& l) {
  put8(bytes, at, l.INSTALLED);
  put16(bytes, at + 1, l.ALLOCATED);
  put16(bytes, at + 3, l.ENERGY);
  put16(bytes, at + 5, l.PAYLOADDAMAGE);
  put16(bytes, at + 7, l.PAYLOADSTRENGTH);
  put8(bytes, at + 9, l.DAMAGE);
  put8(bytes, at + 10, l.RELIABILITY);
  put16(bytes, at + 11, l.UNITS);
  put8(bytes, at + 13, l.CAPACITY);
  // Speed sits at 17 and not at 14, past the three unread bytes. With endurance at 19 and 20 the
  // block is 21 bytes long, the distance from PLASMAAT to SEEKERAT.
  put16(bytes, at + 17, l.SPEED);
  put16(bytes, at + 19, l.ENDURANCE);
}

void storeProfile(std::vector<uint8_t>& bytes, int64_t base, const SCENARIOSHIPPROFILE& p) {
  for (int j = 0; j < SCENARIOPROFILEDEVICES; ++j) {
    // Offsets are relative to the record, so base places them in the file: device 1 of the first
    // slot begins at 514 + 269 + 10 = 793.
    const int64_t at = base + DEVICEAT + DEVICESTRIDE * j;
    const SCENARIOPROFILEDEVICE& d = p.DEVICES[j];
    put8(bytes, at, d.INSTALLED);
    put16(bytes, at + 1, d.ALLOCATED);
    put16(bytes, at + 3, d.ENERGY);
    put16(bytes, at + 5, d.UNITS);
    put8(bytes, at + 7, d.DAMAGE);
    put8(bytes, at + 8, d.RELIABILITY);
    put8(bytes, at + 9, d.RATING);
  }
  for (int w = 0; w < SCENARIOPROFILEWEAPONS; ++w) {
    // Three weapons of fourteen bytes reach from 389 to 430, just up to the plasma launcher at
    // 431.
    const int64_t at = base + WEAPONAT + WEAPONSTRIDE * w;
    const SCENARIOPROFILEWEAPON& x = p.WEAPONS[w];
    put8(bytes, at, x.INSTALLED);
    put16(bytes, at + 1, x.ALLOCATED);
    put16(bytes, at + 3, x.ENERGY);
    put16(bytes, at + 5, x.FIRSTVALUE);
    put8(bytes, at + 7, x.DAMAGE);
    put8(bytes, at + 8, x.RELIABILITY);
    put16(bytes, at + 9, x.UNITS);
    put16(bytes, at + 11, x.SPARE);
    put8(bytes, at + 13, x.PERCENT);
  }
  storeLauncher(bytes, base + PLASMAAT, p.PLASMA);
  storeLauncher(bytes, base + SEEKERAT, p.SEEKER);
}

EARLIERGAMEFIXTURE scenarioFixture(const std::string& file, const std::string& what, const EARLIERGAMESCENARIO& s) {
  EARLIERGAMEFIXTURE f{file, what, {}};
  // A failed build is only reported. The fixture is still returned, with empty BYTES, since the
  // builder clears them before its first check.
  if (!EARLIERGAMESCENARIOBYTES(s, f.BYTES)) std::fprintf(stderr, "earliergame: fixture %s cannot be written\n", file.c_str());
  return f;
}

EARLIERGAMEFIXTURE shipFixture(const std::string& file, const std::string& what, const EARLIERGAMERECORD& r) {
  EARLIERGAMEFIXTURE f{file, what, {}};
  if (!EARLIERGAMESHIPBYTES(r, f.BYTES)) std::fprintf(stderr, "earliergame: fixture %s cannot be written\n", file.c_str());
  return f;
}

// Two ships of different classes facing each other.
EARLIERGAMESCENARIO duel(const std::string& description) {
  EARLIERGAMESCENARIO s;
  s.DESCRIPTION = description;
  // COUNT is set by hand and does not follow from the slots filled. A caller that adds a third
  // ship must raise it, or that record is written but lies past the count.
  s.COUNT = 2;
  s.SLOTS[0] = EARLIERGAMEWARSHIPMAKE("Valiant", 'F', "BB", 1000, 1200, 1);
  s.SLOTS[1] = EARLIERGAMEWARSHIPMAKE("Korak", 'K', "BB", 3000, 1400, 2);
  return s;
}

// Five objects: three ships, a planet and a drone in slot 4 linked to `link`.
EARLIERGAMESCENARIO fiveWithDrone(int16_t link) {
  // The link counts slots from 1, so 3 names SLOTS[2]. A value above COUNT points at a record that
  // the scenario no longer counts.
  EARLIERGAMESCENARIO s;
  s.DESCRIPTION = "Drone links";
  s.COUNT = 5;
  s.SLOTS[0] = EARLIERGAMEWARSHIPMAKE("Valiant", 'F', "BB", 1000, 1000, 1);
  s.SLOTS[1] = EARLIERGAMEWARSHIPMAKE("Korak", 'K', "BB", 2000, 1000, 2);
  s.SLOTS[2] = EARLIERGAMEWARSHIPMAKE("Vesh", 'R', "BC", 3000, 1000, 3);
  s.SLOTS[3] = EARLIERGAMERECORDMAKE("Tarsis", 'F', "P", 4000, 4000);
  s.SLOTS[4] = EARLIERGAMETRANSIENTMAKE("Drone", 'K', "dr", 2100, 1100, link);
  return s;
}

}  // namespace

EARLIERGAMERECORD EARLIERGAMEWARSHIPMAKE(const std::string& name, char classChar, const std::string& code, uint16_t x, uint16_t y,
                                         int seed) {
  // A warship is a plain record plus a fitted profile and a speed. TRANSIENT is left alone, so
  // DAMAGE is not written over its terrain cells.
  EARLIERGAMERECORD r = EARLIERGAMERECORDMAKE(name, classChar, code, x, y);
  r.PROFILE = EARLIERGAMEPROFILEMAKE(seed);
  r.SPEED = 4;
  return r;
}

EARLIERGAMERECORD EARLIERGAMETRANSIENTMAKE(const std::string& name, char classChar, const std::string& code, uint16_t x, uint16_t y,
                                           int16_t link) {
  EARLIERGAMERECORD r = EARLIERGAMERECORDMAKE(name, classChar, code, x, y);
  // Any nonzero value marks the object as transient, and this is what lets EARLIERGAMERECORDSTORE
  // write DAMAGE.
  r.TRANSIENT = -1;
  r.SPEED = 6;
  r.DAMAGE = 12;
  r.STRENGTH = 8;
  r.LINK = link;
  r.DISTANCE = 2;
  r.RANGE = 30;
  return r;
}

uint8_t EARLIERGAMEFILLBYTE(EARLIERGAMEFILL fill, int64_t offset) {
  if (fill == EARLIERGAMEFILLPLAIN) return 0;
  // The remainder lies in 0..254, so adding 1 gives 1..255 and never the zero of the plain fill.
  // Offset 0 gives 91 + 1 = 92. The result depends on nothing but the offset, so every run writes
  // the same file.
  return static_cast<uint8_t>((offset * 37 + 0x5B) % 255 + 1);
}

EARLIERGAMERECORD EARLIERGAMERECORDMAKE(const std::string& name, char classChar, const std::string& code, uint16_t x,
                                        uint16_t y) {
  EARLIERGAMERECORD r;
  r.NAME = name;
  r.CLASSCHAR = static_cast<uint8_t>(classChar);
  // The length is that of the whole code even though only two characters are kept, so a longer
  // code yields a record whose length disagrees with its bytes.
  r.CODELENGTH = static_cast<uint8_t>(code.size());
  for (size_t k = 0; k < 2 && k < code.size(); ++k) r.CODE[k] = code[k];
  r.X = x;
  r.Y = y;
  return r;
}

SCENARIOSHIPPROFILE EARLIERGAMEPROFILEMAKE(int seed) {
  SCENARIOSHIPPROFILE p;
  // The seed shifts a few values so that ships can be told apart. Seed 3 gives warp 8 units and
  // reliability 93, and main power 33. It repeats every seven, so seeds 1 and 8 make equal
  // profiles.
  const int16_t s = static_cast<int16_t>(seed % 7);
  const uint8_t r = static_cast<uint8_t>(s);
  // installed, allocated, energy (a cost below 0, a power source's capacity),
  // units, damage, reliability, rating; masking is not fitted
  p.DEVICES[SCENARIOPROFILEWARP] = {1, 2, -2, static_cast<int16_t>(5 + s), 0, static_cast<uint8_t>(90 + r), 0};
  p.DEVICES[SCENARIOPROFILEIMPULSE] = {1, 1, -1, 4, 0, 91, 0};
  p.DEVICES[SCENARIOPROFILEMAINPOWER] = {1, 0, static_cast<int16_t>(30 + s), static_cast<int16_t>(30 + s), 0, 95, 0};
  p.DEVICES[SCENARIOPROFILEAUXPOWER] = {1, 0, 6, 6, 0, 94, 0};
  p.DEVICES[SCENARIOPROFILESENSORS] = {1, 1, -1, 300, 0, 92, 90};
  p.DEVICES[SCENARIOPROFILETRACTOR] = {1, 0, -2, 3, 0, 93, 0};
  p.DEVICES[SCENARIOPROFILETRANSPORTER] = {1, 0, -1, 2, 0, 93, 4};
  p.DEVICES[SCENARIOPROFILEDEFLECTORS] = {1, 5, -5, 100, 0, 96, 90};
  p.DEVICES[SCENARIOPROFILEDAMCON] = {1, 1, -1, 6, 0, 97, 0};
  p.DEVICES[SCENARIOPROFILEHULL] = {1, 0, 0, 40, 0, 98, 0};
  p.DEVICES[SCENARIOPROFILEINTERNAL] = {1, 0, 0, 0, 0, 90, 0};
  // installed, allocated, energy, first value, damage, reliability, units,
  // spare, percent; no disruptors
  p.WEAPONS[SCENARIOPROFILEPULSERS] = {1, 2, -1, 10, 0, 92, 4, 0, 80};
  p.WEAPONS[SCENARIOPROFILEPHOTONS] = {1, 3, -3, 16, 0, 91, 2, 0, 90};
  // installed, allocated, energy, payload damage and strength, damage,
  // reliability, units, capacity, speed, endurance; no plasma projector
  p.SEEKER = {1, 0, -2, 10, 8, 0, 93, static_cast<int16_t>(3 + s), 6, 5, 160};
  return p;
}

bool EARLIERGAMERECORDSTORE(std::vector<uint8_t>& bytes, int64_t base, const EARLIERGAMERECORD& record,
                            EARLIERGAMEFILL fill) {
  // Checked before anything is written, so a name that is too long leaves the buffer untouched.
  // The name is never cut short.
  if (record.NAME.size() > NAMECAPACITY) return false;
  // The whole record must fit behind base. From here on the writes rely on this check and do not
  // test the size again.
  if (base < 0 || static_cast<int64_t>(bytes.size()) - base < EARLIERGAMERECORDSIZE) return false;
  for (const UNREADSPAN& span : RECORDUNREAD) fillSpan(bytes, base + span.FROM, base + span.TO, fill);
  // Short names are padded with blanks, so "Kirk" is followed by sixteen of them, and trailing
  // blanks of a name cannot be told from padding.
  for (size_t k = 0; k < NAMECAPACITY; ++k)
    bytes[static_cast<size_t>(base + NAMEAT) + k] = k < record.NAME.size() ? static_cast<uint8_t>(record.NAME[k]) : ' ';
  put8(bytes, base + CLASSAT, record.CLASSCHAR);
  put8(bytes, base + CODELENGTHAT, record.CODELENGTH);
  put8(bytes, base + CODEAT, static_cast<uint8_t>(record.CODE[0]));
  put8(bytes, base + CODEAT + 1, static_cast<uint8_t>(record.CODE[1]));
  put16(bytes, base + SPEEDAT, record.SPEED);
  put16(bytes, base + XAT, record.X);
  put16(bytes, base + YAT, record.Y);
  // The cells go first because a transient's damage then replaces cells 223 and 224 (259 - 36 =
  // 223). The other way round, the terrain would wipe out the damage.
  for (int k = 0; k < EARLIERGAMECELLS; ++k) put8(bytes, base + CELLSAT + k, record.CELLS[k]);
  // The earlier game keeps a transient object's damage where the last two
  // terrain cells lie: a projectile has no terrain.
  if (record.TRANSIENT) put16(bytes, base + DAMAGEAT, record.DAMAGE);
  put16(bytes, base + STRENGTHAT, record.STRENGTH);
  put16(bytes, base + LINKAT, record.LINK);
  put16(bytes, base + DISTANCEAT, record.DISTANCE);
  put16(bytes, base + RANGEAT, record.RANGE);
  storeProfile(bytes, base, record.PROFILE);
  return true;
}

bool EARLIERGAMESCENARIOBYTES(const EARLIERGAMESCENARIO& scenario, std::vector<uint8_t>& bytes) {
  // Clearing first means that every failing return leaves the caller with no bytes, never with
  // half a scenario.
  bytes.clear();
  if (static_cast<int64_t>(scenario.DESCRIPTION.size()) > DESCRIPTIONCAPACITY) return false;
  // The buffer always has room for the sub-turn. The wanted length is applied at the end, so the
  // steps in between need no special case for short files.
  std::vector<uint8_t> out(static_cast<size_t>(EARLIERGAMEFILEWITHSUBTURN), 0);
  for (int64_t k = 0; k < SIGNATURESIZE; ++k) out[static_cast<size_t>(k)] = static_cast<uint8_t>(EARLIERGAMESIGNATURE[k]);
  fillSpan(out, SIGNATURESIZE, DESCRIPTIONLENGTHAT, scenario.FILL);
  const int64_t d = static_cast<int64_t>(scenario.DESCRIPTION.size());
  put8(out, DESCRIPTIONLENGTHAT, static_cast<uint64_t>(d));
  for (int64_t k = 0; k < d; ++k) out[static_cast<size_t>(DESCRIPTIONAT + k)] = static_cast<uint8_t>(scenario.DESCRIPTION[k]);
  // The fill starts right behind the text, so a four-letter description leaves 261 to 511 to it.
  fillSpan(out, DESCRIPTIONAT + d, COUNTAT, scenario.FILL);
  put16(out, COUNTAT, scenario.COUNT);
  for (int i = 0; i < EARLIERGAMESLOTS; ++i) {
    // Every slot is stored, whatever COUNT says. The stale-link fixtures depend on this, since
    // their old target lies past the count.
    if (!EARLIERGAMERECORDSTORE(out, FIRSTSLOTAT + EARLIERGAMERECORDSIZE * i, scenario.SLOTS[i], scenario.FILL))
      return false;
  }
  fillSpan(out, FIRSTSLOTAT + EARLIERGAMERECORDSIZE * EARLIERGAMESLOTS, SUBTURNAT, scenario.FILL);
  put16(out, SUBTURNAT, scenario.SUBTURN);
  // A positive LENGTH overrides HASSUBTURN, which makes files possible that end in the middle of a
  // field.
  int64_t length = scenario.HASSUBTURN ? EARLIERGAMEFILEWITHSUBTURN : EARLIERGAMEFILEWITHOUTSUBTURN;
  if (scenario.LENGTH > 0) length = scenario.LENGTH;
  const size_t natural = out.size();
  // This cuts or extends the finished image. A length of 14825 keeps only the first of the two
  // sub-turn bytes, at 14824.
  out.resize(static_cast<size_t>(length), 0);
  // Only a file longer than the full layout gets here. The bytes the resize added as zeros then
  // take the scenario's fill.
  if (static_cast<size_t>(length) > natural) fillSpan(out, static_cast<int64_t>(natural), length, scenario.FILL);
  bytes = std::move(out);
  return true;
}

bool EARLIERGAMESHIPBYTES(const EARLIERGAMERECORD& record, std::vector<uint8_t>& bytes) {
  bytes.assign(EARLIERGAMERECORDSIZE, 0);
  if (!EARLIERGAMERECORDSTORE(bytes, 0, record, EARLIERGAMEFILLPLAIN)) {
    bytes.clear();
    return false;
  }
  // The lead bytes belong to an unread span that the record store fills with zeros, so they have
  // to be set after it. Scenario files do not carry LEAD.
  bytes[0] = record.LEAD[0];
  bytes[1] = record.LEAD[1];
  return true;
}

bool EARLIERGAMEFIXTUREWRITE(const std::string& folder, const std::vector<EARLIERGAMEFIXTURE>& fixtures,
                             std::string& error) {
  error.clear();
  // A name written twice would leave one file where the set promises two.
  for (size_t k = 0; k < fixtures.size(); ++k)
    for (size_t j = 0; j < k; ++j)
      if (fixtures[j].FILENAME == fixtures[k].FILENAME) {
        // This is found before the folder is created, so a set with a repeated name writes
        // nothing. The comparison is exact, and names that differ only in case count as different.
        error = "two files of the set are named " + fixtures[k].FILENAME;
        return false;
      }
  // With an error code given, a failure here does not throw. A folder that is still missing shows
  // up when the first file cannot be written.
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  for (const EARLIERGAMEFIXTURE& f : fixtures) {
    const std::string path = folder + "/" + f.FILENAME;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.BYTES.data()), static_cast<std::streamsize>(f.BYTES.size()));
    // Closing flushes the buffered bytes, so the check below also catches a write that fails only
    // at that point. Files written before a failure stay on disk.
    out.close();
    if (!out) {
      error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

EARLIERGAMESCENARIO EARLIERGAMERESUMABLE() {
  EARLIERGAMESCENARIO s = duel("Resumed battle");
  s.COUNT = 3;
  // Without this flag the file would take the length that has no sub-turn, and the 3 set below
  // would be cut off.
  s.HASSUBTURN = -1;
  s.SUBTURN = 3;
  s.SLOTS[0].SPEED = 6;
  // Overrides the speed of 4 from the warship maker, so a standing ship and a moving one are both
  // saved.
  s.SLOTS[1].SPEED = 0;
  s.SLOTS[1].NAME = "ROBOT Korak";
  s.SLOTS[2] = EARLIERGAMETRANSIENTMAKE("Drone", 'K', "dr", 1500, 1250, 1);
  return s;
}

std::vector<EARLIERGAMEFIXTURE> EARLIERGAMESCENARIOEDGES() {
  std::vector<EARLIERGAMEFIXTURE> set;
  EARLIERGAMESCENARIO empty;
  // The object count takes bytes 512 and 513. A file of 513 bytes holds only the first of them,
  // while 514 bytes complete it and hold no records.
  empty.LENGTH = 513;
  set.push_back(scenarioFixture("SHORT513.MV", "513 bytes: one too few for a scenario", empty));
  empty.LENGTH = 514;
  set.push_back(scenarioFixture("EMPTY514.MV", "514 bytes, no description, no objects", empty));

  EARLIERGAMESCENARIO s = duel("Cut before the sub-turn");
  s.HASSUBTURN = -1;
  s.SUBTURN = 5;
  s.LENGTH = 14825;
  set.push_back(scenarioFixture("LEN14825.MV", "14,825 bytes: the sub-turn's first byte only, so none", s));
  s.DESCRIPTION = "With a sub-turn";
  // The scenario is reused, so the sub-turn of 5 carries over. The one byte more completes its
  // second half.
  s.LENGTH = 14826;
  set.push_back(scenarioFixture("LEN14826.MV", "14,826 bytes: sub-turn 5", s));

  set.push_back(scenarioFixture("BADSIG.MV", "signature ends in a capital E", duel("Bad signature")));
  // The signature is a constant of the builder, so it can only be spoiled in the finished bytes.
  // Index 16 is its last character.
  set.back().BYTES[16] = 'E';

  s = duel("Too many objects");
  s.COUNT = 31;
  set.push_back(scenarioFixture("COUNT31.MV", "object count 31", s));
  s = duel("Sub-turn eleven");
  s.HASSUBTURN = -1;
  s.SUBTURN = 11;
  set.push_back(scenarioFixture("TURN11.MV", "sub-turn 11", s));
  s.DESCRIPTION = "Sub-turn bytes 255 255";
  // Both bytes are 255. A reader that took the field as signed would see -1 and could let it pass
  // an upper limit.
  s.SUBTURN = 0xFFFF;
  set.push_back(scenarioFixture("TURNFFFF.MV", "sub-turn bytes 255 255, unsigned", s));

  s = duel("Code of three");
  s.COUNT = 3;
  s.SLOTS[2] = EARLIERGAMERECORDMAKE("Odd", 'F', "BB", 500, 500);
  // Set after the maker, which had stored 2. The code bytes stay BB, so the length is the only
  // thing wrong.
  s.SLOTS[2].CODELENGTH = 3;
  set.push_back(scenarioFixture("CODE3.MV", "the third record's code length is 3", s));

  s = duel("Capital DR");
  s.COUNT = 3;
  // Made as a warship, so only the capitals of the code separate it from the drone in the next
  // fixture.
  s.SLOTS[2] = EARLIERGAMEWARSHIPMAKE("Dreadnought", 'F', "DR", 1500, 1500, 3);
  set.push_back(scenarioFixture("DRUPPER.MV", "code DR in capitals: a ship of class FDR, not a drone", s));
  s = duel("Lower-case dr");
  s.COUNT = 3;
  s.SLOTS[2] = EARLIERGAMETRANSIENTMAKE("Drone", 'K', "dr", 2900, 1400, 1);
  set.push_back(scenarioFixture("DRLOWER.MV", "code dr with class K: drone KDR linked to slot 1", s));

  s = duel("Robots and names");
  s.COUNT = 4;
  s.SLOTS[0].NAME = "ROBOT Hunter";
  s.SLOTS[1].NAME = "Robotics Lab";
  s.SLOTS[2] = EARLIERGAMEWARSHIPMAKE("robot Vesh", 'R', "BC", 2000, 3000, 3);
  s.SLOTS[3] = EARLIERGAMEWARSHIPMAKE("Kirk", 'F', "CA", 500, 3000, 4);  // four letters and sixteen spaces
  set.push_back(scenarioFixture("ROBOTS.MV", "ROBOT and robot mark robots, Robotics does not; a padded four-letter name", s));

  set.push_back(scenarioFixture("LINKIN.MV", "a drone of five objects linking slot 3", fiveWithDrone(3)));
  s = fiveWithDrone(7);
  // Link 7 names SLOTS[6], past the count of 5. The copy of SLOTS[1] there lets a reader find the
  // target again by comparing records.
  s.SLOTS[6] = s.SLOTS[1];  // the target before the records were closed up
  s.SLOTS[5] = EARLIERGAMEWARSHIPMAKE("Gone", 'F', "FF", 100, 100, 5);
  set.push_back(scenarioFixture("LINKSTALE.MV", "a drone linking stale slot 7, which matches object 2 alone", s));
  s.COUNT = 6;
  // Replaces the unrelated ship with a second copy of Korak and counts it, so the stale record now
  // matches two live objects and the target is ambiguous.
  s.SLOTS[5] = s.SLOTS[1];
  set.push_back(scenarioFixture("LINKTWICE.MV", "a drone linking stale slot 7, which matches objects 2 and 6", s));

  s = duel("Mines");
  s.COUNT = 5;
  // The starbase stands about 141 from the mine at 2000, 2000 and the other F ship about 1281, so
  // distance decides between two owners of the same class.
  s.SLOTS[2] = EARLIERGAMERECORDMAKE("Outpost", 'F', "SB", 1900, 1900);
  s.SLOTS[2].PROFILE = EARLIERGAMEPROFILEMAKE(3);
  s.SLOTS[3] = EARLIERGAMETRANSIENTMAKE("Mine", 'F', "mn", 2000, 2000, 0);
  s.SLOTS[4] = EARLIERGAMETRANSIENTMAKE("Pod", 'K', "ew", 2900, 1300, 0);
  set.push_back(scenarioFixture("MINEOWNED.MV", "a mine owned by the nearer F starbase, a pod by the K ship", s));
  s.DESCRIPTION = "Orphan mine";
  // The other objects have class F or K, so changing just this letter leaves the mine without an
  // owner. The pod still has the K ship.
  s.SLOTS[3].CLASSCHAR = 'R';
  set.push_back(scenarioFixture("MINEORPHAN.MV", "a mine of class R that no ship or starbase shares", s));

  set.push_back(scenarioFixture("RESUME.MV", "saved sub-turn 3, profiles, speeds and a drone aimed at slot 1",
                                EARLIERGAMERESUMABLE()));

  s = duel("Fill");
  // Slot 4 is past the count of 2, so both files carry a leftover record. It is the same in each
  // and adds no difference between them.
  s.SLOTS[4] = EARLIERGAMEWARSHIPMAKE("Stale", 'R', "FF", 10, 10, 6);
  set.push_back(scenarioFixture("FILLPLAIN.MV", "unread regions zero", s));
  // Nothing but the fill changes, so a reader that gives different results for the two files has
  // looked at a byte it should ignore.
  s.FILL = EARLIERGAMEFILLNOISE;
  set.push_back(scenarioFixture("FILLNOISE.MV", "the same scenario with the unread regions patterned", s));
  return set;
}

std::vector<EARLIERGAMEFIXTURE> EARLIERGAMESHIPEDGES() {
  std::vector<EARLIERGAMEFIXTURE> set;
  EARLIERGAMERECORD r = EARLIERGAMEWARSHIPMAKE("Valiant", 'F', "BB", 0, 0, 1);
  EARLIERGAMEFIXTURE exact = shipFixture("FBB.SHP", "473 bytes, valid", r);
  EARLIERGAMEFIXTURE shorter = exact;
  shorter.FILENAME = "SHORT.SHP";
  shorter.WHAT = "472 bytes";
  // Cut from the finished bytes, since the builder makes records of one size only. All but the
  // missing byte equals the valid file.
  shorter.BYTES.pop_back();
  EARLIERGAMEFIXTURE longer = exact;
  longer.FILENAME = "LONG.SHP";
  longer.WHAT = "474 bytes";
  longer.BYTES.push_back(0);
  set.push_back(shorter);
  set.push_back(exact);
  set.push_back(longer);

  EARLIERGAMERECORD b = r;
  b.LEAD[1] = 19;
  set.push_back(shipFixture("BYTE19.SHP", "byte 1 is 19", b));
  // Starts again from the valid record, so the 19 in the lead byte does not carry over and each
  // file has one deviation.
  b = r;
  b.CODELENGTH = 0;
  set.push_back(shipFixture("CODE0.SHP", "code length 0", b));
  b.CODELENGTH = 3;
  set.push_back(shipFixture("CODE3.SHP", "code length 3", b));
  b = EARLIERGAMERECORDMAKE("Outpost", 'F', "sb", 0, 0);
  set.push_back(shipFixture("fsb.SHP", "class F, code bytes s and b, length 2: FSB", b));
  // The bytes s and b both stay in the record. Only the length tells a reader to stop after the
  // first, giving FS instead of FSB.
  b.CODELENGTH = 1;
  set.push_back(shipFixture("fs.SHP", "the same bytes with code length 1: FS", b));
  b = EARLIERGAMEWARSHIPMAKE("Nameless", 'Q', "ZZ", 0, 0, 4);
  set.push_back(shipFixture("QZZ.SHP", "class code QZZ, which no built-in definition knows", b));
  return set;
}

std::vector<EARLIERGAMEFIXTURE> EARLIERGAMEPALETTE() {
  struct Entry { const char* file; const char* name; char classChar; const char* code; };
  const Entry entries[] = {
      {"FBB.SHP", "Valiant", 'F', "BB"}, {"kbb.shp", "Korak", 'K', "BB"}, {"Rsb.Shp", "Bastion", 'R', "SB"},
      {"fsb.SHP", "Outpost", 'F', "sb"}, {"FP.SHP", "Planet", 'F', "P"},  {"xp.shp", "Planet", 'X', "P"},
      {"KP.SHP", "Planet", 'K', "P"},    {"XA.SHP", "Asteroids", 'X', "A"}, {"Xn.sHp", "Neutron", 'X', "N"},
      {"KSB.SHP", "Fortress", 'K', "SB"},
  };
  std::vector<EARLIERGAMEFIXTURE> set;
  int seed = 0;
  for (const Entry& e : entries) {
    EARLIERGAMERECORD r = EARLIERGAMERECORDMAKE(e.name, e.classChar, e.code, 0, 0);
    // Counting up gives neighbouring entries different profiles, planets and asteroids included.
    // The eighth entry equals the first again.
    r.PROFILE = EARLIERGAMEPROFILEMAKE(++seed);
    set.push_back(shipFixture(e.file, std::string("palette entry ") + e.classChar + e.code, r));
  }
  return set;
}

std::vector<EARLIERGAMEFIXTURE> EARLIERGAMESHIPMANY(int count) {
  std::vector<EARLIERGAMEFIXTURE> set;
  if (count <= 0) {
    const EARLIERGAMERECORD r = EARLIERGAMEWARSHIPMAKE("Valiant", 'F', "BB", 0, 0, 1);
    set.push_back(shipFixture("FBB.SHP", "class FBB", r));
    // The same record under a second file name, so the two files agree byte for byte and only the
    // name differs.
    set.push_back(shipFixture("FBB2.SHP", "class FBB again", r));
    return set;
  }
  // The class codes a palette takes: every built-in definition a ship file
  // can name (a class character and one or two code bytes), then the codes
  // that need none.
  std::vector<std::string> codes;
  for (int64_t i = 0; i < SHIPDEFINITIONCOUNT; ++i) {
    const std::string_view code = SHIPDEFINITIONCODEAT(i);
    // One class character and one or two code bytes is all a ship record can hold, so longer
    // definition codes are left out.
    if (code.size() >= 2 && code.size() <= 3) codes.emplace_back(code);
  }
  for (const char* code : {"FP", "XP", "KP", "XA", "XN"}) codes.emplace_back(code);
  for (int k = 0; k < count; ++k) {
    char file[32];
    std::snprintf(file, sizeof file, "SHIP%02d.SHP", k + 1);
    // Negative while the collected codes last, then the number of codes to invent, counted from 0.
    const int past = k - static_cast<int>(codes.size());
    // Invented codes begin with Z and count through two letters: past 0 gives ZAA, 27 gives ZBB.
    // After 676 of them they repeat.
    const std::string code = past < 0 ? codes[static_cast<size_t>(k)]
                                      : std::string{'Z', static_cast<char>('A' + past / 26 % 26),
                                                    static_cast<char>('A' + past % 26)};
    // The first character goes into the class field and the rest into the code bytes, so ZBB is
    // stored as Z and BB.
    set.push_back(shipFixture(file, "class " + code, EARLIERGAMEWARSHIPMAKE("Ship", code[0], code.substr(1), 0, 0, k)));
  }
  return set;
}

std::vector<EARLIERGAMEFIXTURE> EARLIERGAMESCENARIOMANY(int count) {
  std::vector<EARLIERGAMEFIXTURE> set;
  for (int k = 0; k < count; ++k) {
    char file[32];
    // Three digits keep the names in numeric order when sorted as text, up to 999.
    std::snprintf(file, sizeof file, "SCEN%03d.MV", k + 1);
    set.push_back(scenarioFixture(file, "valid scenario " + std::to_string(k + 1), duel("Duel " + std::to_string(k + 1))));
  }
  return set;
}

std::vector<EARLIERGAMEFIXTURE> EARLIERGAMECASENAMES() {
  std::vector<EARLIERGAMEFIXTURE> set;
  // The set is not in name order and mixes cases, so a listing has to do its own sorting and match
  // extensions in any case. The two files with the stem c differ in their extension, so the
  // writer's check for repeated names accepts them.
  set.push_back(scenarioFixture("b.mv", "lower-case name and extension", duel("Lower")));
  set.push_back(scenarioFixture("A.MV", "upper-case name and extension", duel("Upper")));
  set.push_back(scenarioFixture("c.Mv", "mixed-case extension", duel("Mixed")));
  set.push_back(shipFixture("c.Shp", "mixed-case extension", EARLIERGAMEWARSHIPMAKE("Valiant", 'F', "BB", 0, 0, 1)));
  set.push_back(shipFixture("d.shp", "lower-case extension", EARLIERGAMEWARSHIPMAKE("Korak", 'K', "BB", 0, 0, 2)));
  set.push_back(shipFixture("E.SHP", "upper-case extension", EARLIERGAMERECORDMAKE("Planet", 'F', "P", 0, 0)));
  return set;
}
