// Earlier-game ship file bytes, as a player's Data folder may hold them,
// through the class code and every stat reader, read from memory through the
// readers' byte source: no crash, no sanitizer report; the class code is
// accepted exactly for a 473-byte file that leads with 1 and 20 and has a
// code length of 1 or 2, and it is that code in upper case; every stat
// reader accepts exactly the files the class code accepts, and a refusal
// leaves its output cleared; an accepted block is the scenario record's
// profile block at offset 0 with its energy allocation and condition damage
// cleared. Seeds: earliergame_fixtures --seeds.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "maps/earlierfile.h"
#include "maps/earlierscenario.h"
#include "maps/earliership.h"
#include "decodemark.h"

namespace {

bool sameDevice(const SCENARIOPROFILEDEVICE& a, const SCENARIOPROFILEDEVICE& b) {
  return a.INSTALLED == b.INSTALLED && a.ALLOCATED == b.ALLOCATED && a.ENERGY == b.ENERGY && a.UNITS == b.UNITS &&
         a.DAMAGE == b.DAMAGE && a.RELIABILITY == b.RELIABILITY && a.RATING == b.RATING;
}

bool sameWeapon(const SCENARIOPROFILEWEAPON& a, const SCENARIOPROFILEWEAPON& b) {
  return a.INSTALLED == b.INSTALLED && a.ALLOCATED == b.ALLOCATED && a.ENERGY == b.ENERGY &&
         a.FIRSTVALUE == b.FIRSTVALUE && a.DAMAGE == b.DAMAGE && a.RELIABILITY == b.RELIABILITY &&
         a.UNITS == b.UNITS && a.SPARE == b.SPARE && a.PERCENT == b.PERCENT;
}

bool sameLauncher(const SCENARIOPROFILELAUNCHER& a, const SCENARIOPROFILELAUNCHER& b) {
  return a.INSTALLED == b.INSTALLED && a.ALLOCATED == b.ALLOCATED && a.ENERGY == b.ENERGY &&
         a.PAYLOADDAMAGE == b.PAYLOADDAMAGE && a.PAYLOADSTRENGTH == b.PAYLOADSTRENGTH && a.DAMAGE == b.DAMAGE &&
         a.RELIABILITY == b.RELIABILITY && a.UNITS == b.UNITS && a.CAPACITY == b.CAPACITY && a.SPEED == b.SPEED &&
         a.ENDURANCE == b.ENDURANCE;
}

// What a stat reader gives for a block of the record: the block without the
// values of a ship in play.
template <typename Entry>
Entry asClassStats(Entry entry) {
  entry.ALLOCATED = 0;
  entry.DAMAGE = 0;
  return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EARLIERFILEUSEMEMORY(data, size);
  const std::string name = "FUZZ.SHP";
  SHIPASSETMETADATA metadata;
  metadata.CLASSCODE = "stale";
  const bool valid = SHIPASSETREADMETADATA(name, metadata);
  const bool expected = size == SHIPASSETFILESIZE && data[0] == 1 && data[1] == 20 && (data[23] == 1 || data[23] == 2);
  if (valid != expected) std::abort();
  if (!valid) {
    if (!metadata.CLASSCODE.empty()) std::abort();
  } else {
    std::string code(1, static_cast<char>(data[22]));
    for (uint8_t k = 0; k < data[23]; ++k) code.push_back(static_cast<char>(data[24 + k]));
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (metadata.CLASSCODE != code) std::abort();
    FUZZNOTEDECODED();
  }

  // The whole record's profile, read as the scenario loader reads a record.
  SCENARIOSHIPPROFILE profile;
  EARLIERFILE file;
  std::string path;
  if (!SHIPASSETRESOLVEPATH(name, path) || !EARLIERFILESERVICE.OPEN(path, file)) std::abort();
  const bool whole = SCENARIOREADSHIPPROFILE(file, 0, profile);
  EARLIERFILESERVICE.CLOSE(file);
  if (valid && !whole) std::abort();

  for (int64_t j = -1; j <= SCENARIOPROFILEDEVICES; ++j) {
    SCENARIOPROFILEDEVICE device;
    device.UNITS = 77;
    const bool read = SHIPASSETREADCOMMONDEVICESTATS(name, j, device);
    const bool inRange = j >= 0 && j < SCENARIOPROFILEDEVICES;
    if (read != (valid && inRange)) std::abort();
    if (!read && !sameDevice(device, SCENARIOPROFILEDEVICE{})) std::abort();
    if (read && !sameDevice(device, asClassStats(profile.DEVICES[j]))) std::abort();
  }
  for (int64_t w = -1; w <= SCENARIOPROFILEWEAPONS; ++w) {
    SCENARIOPROFILEWEAPON weapon;
    weapon.UNITS = 77;
    const bool read = SHIPASSETREADCOMMONWEAPONSTATS(name, w, weapon);
    const bool inRange = w >= 0 && w < SCENARIOPROFILEWEAPONS;
    if (read != (valid && inRange)) std::abort();
    if (!read && !sameWeapon(weapon, SCENARIOPROFILEWEAPON{})) std::abort();
    if (read && !sameWeapon(weapon, asClassStats(profile.WEAPONS[w]))) std::abort();
  }
  SCENARIOPROFILELAUNCHER plasma, seeker;
  plasma.UNITS = seeker.UNITS = 77;
  const bool plasmaRead = SHIPASSETREADPLASMAWEAPONSTATS(name, plasma);
  const bool seekerRead = SHIPASSETREADSEEKERWEAPONSTATS(name, seeker);
  if (plasmaRead != valid || seekerRead != valid) std::abort();
  if (!sameLauncher(plasma, valid ? asClassStats(profile.PLASMA) : SCENARIOPROFILELAUNCHER{})) std::abort();
  if (!sameLauncher(seeker, valid ? asClassStats(profile.SEEKER) : SCENARIOPROFILELAUNCHER{})) std::abort();
  return 0;
}
