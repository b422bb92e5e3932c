// A whole scenario world drawn into one rectangle, fitted so that every
// object shows: ship symbols, terrain, stars, hazards, nebulae, the mission's
// site rings and a tag with a leader line for every visible object. It serves
// the map inspection screen and the campaign mission chart; a world of the
// earlier game's scenario files shows only its tags, in two colours. The
// fitting transform and the tag text are the map inspection's
// (maps/mapinspection.h). Nothing is kept between calls. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "client/clientshared.h"
#include "client/operations/mapcamera.h"
#include "maps/mapinspection.h"

struct SCENARIOWORLDSTATE;
struct INTERFACETHEMEPROFILE;

// The campaign chart's scale bar: the longest bar of 1, 2, 5 ... 20,000
// units that fits 132 pixels at the scale (pixels per world unit), at the
// map's bottom left; nothing for a scale that is not positive or at which 1
// unit is already too long.
void CLIENTDRAWCAMPAIGNCHARTSCALE(const CLIENTRECT& map, double scale, uint32_t colour);

// `chart` null: the inspection screen, in the rectangle of its layout.
// `camera` and `viewOut` both given: the camera's zoom and pan apply, the
// view rectangle is handed back and "map_fit" shows away from the fit.
// `earlierGame` is the inspection's earlier-game (fixed frame) flag.
void CLIENTDRAWSCENARIOMAPINSPECTION(const SCENARIOWORLDSTATE& world, bool earlierGame,
                                     const INTERFACETHEMEPROFILE& profile, const CLIENTRECT* chart, int64_t selected,
                                     int64_t hazardSite, int64_t workSite, int64_t workRadius,
                                     const CLIENTMAPCAMERA* camera, CLIENTMAPRECTANGLE* viewOut,
                                     int64_t secondWorkSite);
