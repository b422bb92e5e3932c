// Map loading and scenario building: a map file by path, by bare map name or
// from bytes a network host sent, always all or nothing; and the scenario
// world that match setup (GAMEINITIALIZESCENARIO) builds a match from.
//
// Map files live in the open-map directory "OpenData/maps". A name from
// outside (what a user typed, the map name a host announces) reaches the file
// system only through the name rule of VARDANEMAPRESOLVEPATH: 1 to 31 of the
// characters A-Z 0-9 _ - . after the spaces around it are trimmed and it is
// upper-cased (ASCII only), so it is always one file name inside that
// directory. Maps meant to be loaded by name are therefore stored under
// upper-case file names.
//
// Every failure is a plain false; the callers word the message.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maps/mapfile.h"
#include "scenarioworld/scenarioworld.h"

// Reads and parses a map file; on false `map` is the empty state.
[[nodiscard]] bool VARDANEMAPLOAD(VARDANEMAPSTATE& map, std::string_view path);

// Parses bytes into a scratch state and copies it only on success; on false
// `map` is the empty state.
[[nodiscard]] bool VARDANEMAPLOADBYTES(VARDANEMAPSTATE& map, std::span<const uint8_t> bytes);

// The path of a bare map name ("ridge-7" -> "OpenData/maps/RIDGE-7.VDM");
// `path` is emptied first and set only on success.
[[nodiscard]] bool VARDANEMAPRESOLVEPATH(std::string_view name, std::string& path);

// The bytes of the map of that name (a host reads them to load and to send).
[[nodiscard]] bool VARDANEMAPREADBYTESBYNAME(std::string_view name, std::vector<uint8_t>& bytes);

// Loads the map of that name. A name the rule refuses leaves `map` as it was;
// a name that resolves but names no valid file empties it.
[[nodiscard]] bool VARDANEMAPLOADBYNAME(VARDANEMAPSTATE& map, std::string_view name);

// Fills `world` from the map: object i of the map becomes object i of the
// world. A map of version or object count out of range leaves the world
// untouched; any other failure leaves it empty.
[[nodiscard]] bool VARDANEMAPBUILDSCENARIO(const VARDANEMAPSTATE& map, SCENARIOWORLDSTATE& world);
