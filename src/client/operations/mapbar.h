// The operations map's buttons: "ops_map_view" switches the map-only view,
// "map_fit" shows while the view differs from the fitted one, and in the
// map-only view a bar of large buttons along the bottom edge takes the place
// of the control panel. Main thread only.
#pragma once
#include <cstdint>

// True for a point on the tactical map rectangle of the frame.
int64_t CLIENTONBRIDGEPLOT(int64_t x, int64_t y);

// The campaign side panel's objectives and mission actions, which the
// map-only view hides; null until the campaign screens install them.
struct CLIENTMAPBARSERVICES {
  void (*SETCAMPAIGNOBJECTIVEWIDGETSACTIVE)(bool active) = nullptr;
  void (*SETCAMPAIGNACTIONWIDGETSACTIVE)(bool active) = nullptr;
};
extern CLIENTMAPBARSERVICES CLIENTMAPBARSERVICE;

// The map-view and fit buttons and, while map only, the bar: weapon touch is
// true while a weapon is being targeted by touch.
void CLIENTLAYOUTMAPBAR(bool maponly, int64_t width, int64_t height, bool weapontouch);
