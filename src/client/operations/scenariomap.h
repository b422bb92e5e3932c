// A whole scenario world drawn into one rectangle, fitted so that every
// object shows: ship symbols, terrain, stars, hazards, nebulae, the mission's
// site rings and a tag with a leader line for every visible object. It serves
// the map inspection screen and the campaign mission chart; a world of the
// earlier game's scenario files shows only its tags, in two colours. Nothing
// is kept between calls. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "client/clientshared.h"
#include "client/operations/mapcamera.h"
#include "maps/mapinspection.h"

struct SCENARIOWORLDSTATE;
struct INTERFACETHEMEPROFILE;

// The inspection transform's builder, projection and tag text, and the
// chart's scale bar, which live with the map inspection and the campaign
// chart; unset, the transform fails (the map "could not be projected") and
// the chart draws no scale bar.
struct CLIENTSCENARIOMAPSERVICES {
  bool (*BUILDTRANSFORM)(const SCENARIOWORLDSTATE& world, bool fixedFrame, int64_t left, int64_t top, int64_t width,
                         int64_t height, int64_t margin, SCENARIOMAPINSPECTIONTRANSFORM& transform) = nullptr;
  bool (*PROJECT)(const SCENARIOMAPINSPECTIONTRANSFORM& transform, double x, double y, int64_t& screenX,
                  int64_t& screenY) = nullptr;
  std::string (*TAGTEXT)(std::string_view text) = nullptr;
  void (*DRAWCHARTSCALE)(const CLIENTRECT& rectangle, double scale, uint32_t colour) = nullptr;
};
extern CLIENTSCENARIOMAPSERVICES CLIENTSCENARIOMAPSERVICE;

// `chart` null: the inspection screen, in the rectangle of its layout.
// `camera` and `viewOut` both given: the camera's zoom and pan apply, the
// view rectangle is handed back and "map_fit" shows away from the fit.
// `earlierGame` is the inspection's earlier-game (fixed frame) flag.
void CLIENTDRAWSCENARIOMAPINSPECTION(const SCENARIOWORLDSTATE& world, bool earlierGame,
                                     const INTERFACETHEMEPROFILE& profile, const CLIENTRECT* chart, int64_t selected,
                                     int64_t hazardSite, int64_t workSite, int64_t workRadius,
                                     const CLIENTMAPCAMERA* camera, CLIENTMAPRECTANGLE* viewOut,
                                     int64_t secondWorkSite);
