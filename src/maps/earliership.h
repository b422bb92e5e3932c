// Earlier-game ship files: one ".SHP" file per placeable object class in the
// earlier game's "Data" folder (ship classes, starbases, planets, asteroid
// fields, neutron stars), each exactly one 473-byte object record of the
// scenario file (earlierscenario.h) whose first two bytes are 1 and 20 and
// whose code length is 1 or 2. The compatibility palette reads the class
// code; the stat readers give a class's fixed characteristics.
//
// The stat readers fill the profile entry records of the scenario world with
// every field of their block but the energy allocation and the condition
// damage, which stay 0: those belong to a ship in play, not to its class.
// Every reader goes through the byte source (earlierfile.h), answers false
// with its output cleared, and reports nothing in words.
#pragma once
#include <cstdint>
#include <string>

#include "scenarioworld/scenarioworld.h"

constexpr uint64_t SHIPASSETFILESIZE = 473;

struct SHIPASSETMETADATA {
  std::string CLASSCODE;  // class character and code, upper case
};

// The content library's resolver, through the byte source.
[[nodiscard]] bool SHIPASSETRESOLVEPATH(const std::string& name, std::string& path);

[[nodiscard]] bool SHIPASSETREADMETADATA(const std::string& name, SHIPASSETMETADATA& metadata);

// Device block j (0 to 11), weapon block w (0 to 2), the plasma and the seeker
// block of a valid ship file.
[[nodiscard]] bool SHIPASSETREADCOMMONDEVICESTATS(const std::string& name, int64_t j, SCENARIOPROFILEDEVICE& out);
[[nodiscard]] bool SHIPASSETREADCOMMONWEAPONSTATS(const std::string& name, int64_t w, SCENARIOPROFILEWEAPON& out);
[[nodiscard]] bool SHIPASSETREADPLASMAWEAPONSTATS(const std::string& name, SCENARIOPROFILELAUNCHER& out);
[[nodiscard]] bool SHIPASSETREADSEEKERWEAPONSTATS(const std::string& name, SCENARIOPROFILELAUNCHER& out);
