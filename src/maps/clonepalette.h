// Compatibility palette: the objects the compatibility editor can place, one
// entry per earlier-game ship file found in "Data" ("Data/*.SHP", the
// extension without regard to case): ship classes, starbases, planets,
// asteroid fields and neutron stars, each with its class code, world kind,
// default name and whether placing it takes the player's name.
//
// The build is all or nothing: more than 32 ship files, none at all, one
// that does not read, two of one class code, or a ship or starbase class
// without a built-in ship definition leave the palette empty (the editor
// then says that no validated compatibility objects are available). The
// entries are in the upper-case order of their file names, "_" after the
// letters. Nothing is reported in words. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "maps/clonescenario.h"

constexpr int64_t CLONESCENARIOPALETTECAPACITY = 32;

struct CLONESCENARIOPALETTEENTRY {
  std::string CODE;         // the ship file's class code, upper case
  WORLDKIND KIND = WORLDKIND_SHIP;  // world kind by code
  std::string DEFAULTNAME;  // the name of a placed object that takes no name from the player
  int64_t NEEDSNAME = 0;    // -1 for ships and starbases
};

struct CLONESCENARIOPALETTE {
  int64_t COUNT = 0;
  CLONESCENARIOPALETTEENTRY ENTRIES[CLONESCENARIOPALETTECAPACITY];
};

void CLONESCENARIOPALETTEINITIALIZE(CLONESCENARIOPALETTE& palette);
// Rebuilds the palette from the ship files; false leaves it empty.
[[nodiscard]] bool CLONESCENARIOPALETTELOADORIGINAL(CLONESCENARIOPALETTE& palette);
// The first entry in use whose code equals `code` in upper case, or -1.
int64_t CLONESCENARIOPALETTEFINDASSET(const CLONESCENARIOPALETTE& palette, const std::string& code);
[[nodiscard]] bool CLONESCENARIOPALETTEHASASSET(const CLONESCENARIOPALETTE& palette, const std::string& code);
// "XA" asteroid field; "FP", "XP", "KP" planet; "XN" neutron star; "FSB",
// "KSB", "RSB" starbase; anything else a ship (the code in upper case).
WORLDKIND CLONESCENARIOPALETTEKINDFORASSET(const std::string& code);
// "Asteroid Field", "Planet", "Neutron Star", or empty for other kinds.
std::string CLONESCENARIOPALETTEDEFAULTNAME(WORLDKIND kind);
// The code, two blanks and the kind word; empty for an index not in use.
std::string CLONESCENARIOPALETTEENTRYCAPTION(const CLONESCENARIOPALETTE& palette, int64_t i);
// Places entry i into the scenario: the player's name (trimmed) for a ship
// or starbase, else the entry's default name. The new object's index, or -1
// with the scenario unchanged.
[[nodiscard]] int64_t CLONESCENARIOPALETTEADDOBJECT(const CLONESCENARIOPALETTE& palette, int64_t i,
                                                    CLONESCENARIO& scenario, const std::string& name, int64_t x,
                                                    int64_t y);
