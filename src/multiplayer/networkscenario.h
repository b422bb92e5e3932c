// A network match on an authored map: host and clients load the same map
// (the host by the lobby's map name, a client from the bytes the host sent as
// NETWIREKINDMAPBYTES), build its scenario world and give each participating
// ship or starbase of it to the next active lobby slot in slot order, so that
// both sides set up the same match.
#pragma once
#include <cstdint>
#include <vector>

#include "maps/mapfile.h"
#include "scenarioworld/scenarioworld.h"
#include "multiplayer/lobby.h"

// True when the map was loaded, matches the lobby (received bytes must carry
// the lobby's map hash) and its ships were given to the lobby's slots; a
// version 2 map (a standalone mission, whose players share one bridge)
// refuses a CPU slot and gives no ships out. On success the lobby's map hash
// becomes the map's; on failure the lobby is untouched and the map and world
// hold what the failing step left.
[[nodiscard]] bool CLIENTPREPARENETWORKSCENARIO(MULTIPLAYERLOBBYSTATE& lobby, VARDANEMAPSTATE& map,
                                                SCENARIOWORLDSTATE& world, bool fromBytes,
                                                const std::vector<uint8_t>& bytes);
