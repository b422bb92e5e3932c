// Network matches on authored maps (the report screens of a shared bridge
// take their messages as the match screens do, campaignreport.h). A network
// match on a standalone mission map (version 2) is a shared bridge: host and
// clients all start the map's mission on their copy of the match, the host's
// match takes every slot's orders for every ship and reports the mission in
// each batch (sharedbridge.h), and both sides name the world objects of the
// mission's own match, which holds the design's opponents the map does not
// carry. A version-1 map is a plain network match.
//
// Main thread only; no message of its own (the lobby words a failure).
#pragma once
#include <cstdint>

#include "maps/mapfile.h"
#include "scenarioworld/scenarioworld.h"
#include "rules/rules.h"

// Sets up the host match (host true) or the client match for `slot` on the
// map's scenario world; on a version-2 map it also starts the standalone
// mission on that match, names its world objects 1..n on that side and
// installs the side's per-batch hook (the host also goes shared-bridge).
// False when a step fails; a mission started before the failure is ended
// again.
[[nodiscard]] bool CLIENTPREPAREAUTHOREDMATCH(const VARDANEMAPSTATE& map, const SCENARIOWORLDSTATE& world,
                                              bool host, int64_t slot);
