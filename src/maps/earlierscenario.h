// Earlier-game scenario files: the ".MV" files of the earlier game's "Data"
// folder, which this game only reads. Three readers (the header, one object
// record, one record slot) and SCENARIOWORLDLOAD, which turns a whole file
// into a scenario world ready for match setup, repairing the links between
// transient objects and their targets or owners on the way.
//
// The layout as read (offsets from 0, little-endian): the byte 16 and "MV
// Scenario File" at 0; the description length at 256 and the description
// from 257; the object count at 512 (at most 30); thirty 473-byte record
// slots from 514; the saved sub-turn at 14,824 (at most 10), present only in
// a file longer than 14,825 bytes. A file must be longer than 513 bytes. A
// record holds the name (20 bytes, space padded) at 2, the class character
// at 22, the code length (1 or 2) at 23, the code at 24, speed (signed) at
// 26, x and y (unsigned) at 28 and 30, the 15 x 15 terrain cells from 36,
// a transient object's damage, strength, target link, distance and range
// (signed) from 259 (over the last two cells), and the embedded ship
// profile's twelve device blocks from 269, three weapon blocks from 389 and
// the plasma and seeker blocks at 431 and 452.
//
// Every reader resolves the name through the byte source (earlierfile.h),
// opens the file, reads at fixed positions and closes it before it returns.
// A refusal leaves the output cleared (the world initialised); nothing is
// reported in words.
#pragma once
#include <cstdint>
#include <string>

#include "maps/earlierfile.h"
#include "scenarioworld/scenarioworld.h"

constexpr int64_t SCENARIOFILEMAXOBJECTS = 30;
// Where the plasma and seeker blocks lie within a record (a ship file is one
// record).
constexpr uint64_t SCENARIORECORDPLASMAAT = 431;
constexpr uint64_t SCENARIORECORDSEEKERAT = 452;
constexpr int64_t SCENARIOFILEMAXSUBTURN = 10;

// The header as read.
struct SCENARIOMETADATA {
  std::string DESCRIPTION;
  uint16_t OBJECTCOUNT = 0;
  int64_t HASSAVEDSUBTURN = 0;
  uint16_t SAVEDSUBTURN = 0;
};

// One object record as read.
struct SCENARIOOBJECTPREVIEW {
  std::string NAME;          // trailing spaces removed
  uint8_t CLASSCHAR = 0;
  std::string TEMPLATECODE;  // class character and code, upper case
  int16_t SPEED = 0;
  int64_t X = 0;
  int64_t Y = 0;
  uint8_t TERRAINCELLS[TERRAINCELLCOUNT] = {};  // a filled cell holds 1, an empty one 0
  SCENARIOSHIPPROFILE SHIPPROFILE;
  SCENARIOTEMPORARYRECORD TEMPORARY;
};

// Clears the metadata, then reads the header; true when it is valid.
[[nodiscard]] bool SCENARIOREADMETADATA(const std::string& name, SCENARIOMETADATA& metadata);

// Record i of the scenario, i below its object count.
[[nodiscard]] bool SCENARIOREADOBJECTPREVIEW(const std::string& name, int64_t i, SCENARIOOBJECTPREVIEW& preview);
// Record slot i, 0 to 29, whatever the object count (a stale record beyond it).
[[nodiscard]] bool SCENARIOREADOBJECTSLOTPREVIEW(const std::string& name, int64_t i, SCENARIOOBJECTPREVIEW& preview);

// The profile part of the record at `base` of an open file: the twelve
// device blocks, the three weapon blocks, the plasma block into PLASMA and
// the seeker block into SEEKER. False when a block is not in the file.
[[nodiscard]] bool SCENARIOREADSHIPPROFILE(const EARLIERFILE& file, uint64_t base, SCENARIOSHIPPROFILE& profile);
[[nodiscard]] bool SCENARIOREADCOMMONDEVICEPROFILE(const EARLIERFILE& file, uint64_t base, int64_t j,
                                                   SCENARIOPROFILEDEVICE& entry);
[[nodiscard]] bool SCENARIOREADCOMMONWEAPONPROFILE(const EARLIERFILE& file, uint64_t base, int64_t w,
                                                   SCENARIOPROFILEWEAPON& entry);
// The plasma or seeker block at `position` within the record.
[[nodiscard]] bool SCENARIOREADSPECIALWEAPONPROFILE(const EARLIERFILE& file, uint64_t base, uint64_t position,
                                                    SCENARIOPROFILELAUNCHER& entry);

// The transient kind of the first `length` code characters as stored, compared
// case-sensitively: "dr" drone, "pl" plasma torpedo, "mn" mine, "ew"
// countermeasure pod, anything else none.
int64_t SCENARIOTEMPORARYKINDFORCONFIGURATION(const char* code, int64_t length);

// The world kind of a record: a projectile for every transient record, else
// by template code (asteroid, planet, neutron star, starbase, or a ship).
WORLDKIND SCENARIOWORLDKINDFORPREVIEW(const SCENARIOOBJECTPREVIEW& preview);

// True when the name begins with "robot " in any case.
[[nodiscard]] bool SCENARIOWORLDNAMEMARKSROBOT(const std::string& name);

// A drone's or plasma torpedo's target from its stored record slot: within
// the object count as it stands, beyond it through the one object equal to
// the stale record in that slot.
[[nodiscard]] bool SCENARIOWORLDRESOLVECOMPACTEDLINK(SCENARIOWORLDSTATE& world, const std::string& name, int64_t i);

// A mine's or pod's owner: the nearest ship or starbase of its class
// character, the lower index on equal distance.
[[nodiscard]] bool SCENARIOWORLDINFERHAZARDOWNER(SCENARIOWORLDSTATE& world, int64_t i);

// Object j equals the record: name, template code, class character, transient
// kind and position.
[[nodiscard]] bool SCENARIOWORLDPREVIEWMATCHESACTIVEOBJECT(const SCENARIOWORLDSTATE& world, int64_t j,
                                             const SCENARIOOBJECTPREVIEW& preview);

// The whole file into `world`; false leaves it initialised.
[[nodiscard]] bool SCENARIOWORLDLOAD(SCENARIOWORLDSTATE& world, const std::string& name);
