// Earlier-game fixtures: synthetic scenario files (".MV") and ship files
// (".SHP") of the earlier game, written byte by byte from this program's own
// description of their layout, so the compatibility readers are tested
// without any file of the earlier game being read, fetched or shipped.
//
// A scenario file is the signature (the byte 16 and "MV Scenario File"),
// the description (length byte at 256, text from 257), the object count at
// 512, thirty 473-byte record slots from 514 and, when the file is longer
// than 14,825 bytes, the saved sub-turn at 14,824. A ship file is one such
// record on its own, 473 bytes, whose first two bytes are 1 and 20. Integers
// are little-endian. The regions no reader looks at (file bytes 17-255, the
// rest of the description field, 14,704-14,823; record bytes 0-1 of a
// scenario slot, 32-35, 445-447, 466-468) take a fill pattern, so one fixture
// can show that no reader depends on them.
//
// The writers refuse a name over 20 characters and a description over 255
// (false, nothing written); every other value is stored as given, so a
// fixture can carry a count of 31 or a code length of 3 on purpose.
//
// The fixture sets are lists of files (name, what the file shows, bytes)
// that a test writes into its own scratch "Data" folder with
// `EARLIERGAMEFIXTUREWRITE`; tools/earliergame_fixtures writes them all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scenarioworld/scenarioworld.h"

constexpr int EARLIERGAMERECORDSIZE = 473;
constexpr int EARLIERGAMESLOTS = 30;
constexpr int EARLIERGAMECELLS = 225;
constexpr int64_t EARLIERGAMEFILEWITHOUTSUBTURN = 14824;  // header, thirty slots and the unread tail
constexpr int64_t EARLIERGAMEFILEWITHSUBTURN = 14826;

// The two fills of the unread regions: zero bytes, and a pattern that
// changes with the offset and is never zero.
enum EARLIERGAMEFILL { EARLIERGAMEFILLPLAIN = 0, EARLIERGAMEFILLNOISE = 1 };

// One object record as the earlier game stores it.
struct EARLIERGAMERECORD {
  uint8_t LEAD[2] = {1, 20};  // a ship file's first two bytes; a scenario slot takes the fill there
  std::string NAME;           // at most 20 characters; padded with spaces
  uint8_t CLASSCHAR = 0;
  uint8_t CODELENGTH = 0;     // 1 or 2 in a valid record
  char CODE[2] = {' ', ' '};
  int16_t SPEED = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  uint8_t CELLS[EARLIERGAMECELLS] = {};  // row by row, 15 by 15
  // -1: the five transient values are written, the damage over the last two
  // cells; 0: the cells stand and the other four values are written as 0.
  int64_t TRANSIENT = 0;
  int16_t DAMAGE = 0;
  int16_t STRENGTH = 0;
  int16_t LINK = 0;  // 1-based record slot
  int16_t DISTANCE = 0;
  int16_t RANGE = 0;
  SCENARIOSHIPPROFILE PROFILE;
};

// A whole scenario file.
struct EARLIERGAMESCENARIO {
  std::string DESCRIPTION;  // at most 255 characters
  uint16_t COUNT = 0;       // stored as given
  EARLIERGAMERECORD SLOTS[EARLIERGAMESLOTS];  // slots at and beyond COUNT are written too: stale records
  int64_t HASSUBTURN = 0;
  uint16_t SUBTURN = 0;
  // 0: the natural length (14,824 bytes, 14,826 with the sub-turn); else the
  // file is cut to this length or padded with the fill.
  int64_t LENGTH = 0;
  EARLIERGAMEFILL FILL = EARLIERGAMEFILLPLAIN;
};

// One file of a fixture set.
struct EARLIERGAMEFIXTURE {
  std::string FILENAME;
  std::string WHAT;  // the edge case the file shows, for a test's trace
  std::vector<uint8_t> BYTES;
};

// The fill byte at `offset` of a file.
uint8_t EARLIERGAMEFILLBYTE(EARLIERGAMEFILL fill, int64_t offset);

// A record of the given name, class character and code (one or two
// characters, its length stored as the code length) at x, y; the rest 0.
EARLIERGAMERECORD EARLIERGAMERECORDMAKE(const std::string& name, char classChar, const std::string& code,
                                        uint16_t x, uint16_t y);

// A warship record: EARLIERGAMERECORDMAKE with the profile of
// EARLIERGAMEPROFILEMAKE(seed) and speed 4.
EARLIERGAMERECORD EARLIERGAMEWARSHIPMAKE(const std::string& name, char classChar, const std::string& code, uint16_t x,
                                         uint16_t y, int seed);

// A drone, plasma, mine or pod record (by its code) in flight: speed 6,
// damage 12, strength 8, distance 2, range 30, linked to the 1-based slot
// `link`.
EARLIERGAMERECORD EARLIERGAMETRANSIENTMAKE(const std::string& name, char classChar, const std::string& code,
                                           uint16_t x, uint16_t y, int16_t link);

// The profile of a plausible warship that match setup accepts: every system
// but masking, pulsers, photon torpedoes and a seeker rack fitted, a few
// energy allocations made; `seed` varies the warp speed, main power, seeker
// units and warp reliability from ship to ship.
SCENARIOSHIPPROFILE EARLIERGAMEPROFILEMAKE(int seed);

// The record's 473 bytes at `base` of `bytes` (which must hold them), unread
// bytes from the fill; the lead bytes come from the record. False for a name
// over 20 characters or a base too near the end, `bytes` unchanged.
[[nodiscard]] bool EARLIERGAMERECORDSTORE(std::vector<uint8_t>& bytes, int64_t base, const EARLIERGAMERECORD& record,
                                          EARLIERGAMEFILL fill);

// The bytes of a scenario file; false (and `bytes` empty) when a name or the
// description is too long.
[[nodiscard]] bool EARLIERGAMESCENARIOBYTES(const EARLIERGAMESCENARIO& scenario, std::vector<uint8_t>& bytes);

// The 473 bytes of a ship file; false (and `bytes` empty) for a name over 20.
[[nodiscard]] bool EARLIERGAMESHIPBYTES(const EARLIERGAMERECORD& record, std::vector<uint8_t>& bytes);

// Writes every fixture into `folder` (created when missing). False, with
// `error` naming the file, when a file cannot be written or two fixtures of
// the set share a name (nothing is written then).
[[nodiscard]] bool EARLIERGAMEFIXTUREWRITE(const std::string& folder, const std::vector<EARLIERGAMEFIXTURE>& fixtures,
                                           std::string& error);

// Two ships (a human FBB at speed 6 and the robot "ROBOT Korak", a KBB at
// speed 0, both with profiles) and a drone of class K ("dr") in flight toward
// slot 1, saved at sub-turn 3: a scenario match setup resumes in operations.
EARLIERGAMESCENARIO EARLIERGAMERESUMABLE();

// The scenario edge cases, one file each: lengths 513, 514, 14,825 and
// 14,826; a wrong signature; count 31; sub-turns 11 and 255 255; code length 3; "DR" and "dr";
// robot names and a padded four-letter name; a drone linking within the count,
// one linking a stale slot with one and with two matching objects; mines with
// and without an owner of their class; a resumable scenario; and one
// scenario in both fills.
std::vector<EARLIERGAMEFIXTURE> EARLIERGAMESCENARIOEDGES();

// The ship-file edge cases, one file each: 472, 473 and 474 bytes, byte 1 of
// 19, code lengths 0 and 3, lower-case code bytes with code length 2 and 1,
// a class code without a built-in definition.
std::vector<EARLIERGAMEFIXTURE> EARLIERGAMESHIPEDGES();

// A valid palette: ship classes and starbases the built-in table knows (FBB,
// KBB, RSB, KSB, FSB from lower-case code bytes) and the class codes that need no definition
// (FP, XP, KP, XA, XN), under upper-, lower- and mixed-case file names.
std::vector<EARLIERGAMEFIXTURE> EARLIERGAMEPALETTE();

// `count` valid ship files of distinct class codes ("SHIP01.SHP" ...), or
// two valid files of the same class code when `count` is 0. The first
// EARLIERGAMEPALETTECODES are the codes a palette takes (the built-in
// definitions a ship file can name, then FP, XP, KP, XA, XN); the files past
// them are of codes "ZAA", "ZAB" ... that no definition knows.
constexpr int EARLIERGAMEPALETTECODES = 29;
std::vector<EARLIERGAMEFIXTURE> EARLIERGAMESHIPMANY(int count);

// `count` valid two-object scenarios "SCEN001.MV" ... in listing order.
std::vector<EARLIERGAMEFIXTURE> EARLIERGAMESCENARIOMANY(int count);

// Scenario and ship files whose names and extensions differ in case, in
// this order: "b.mv", "A.MV", "c.Mv", "c.Shp", "d.shp", "E.SHP".
std::vector<EARLIERGAMEFIXTURE> EARLIERGAMECASENAMES();
