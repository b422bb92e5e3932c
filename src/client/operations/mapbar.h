// The operations map's buttons: "ops_map_view" switches the map-only view,
// "map_fit" shows while the view differs from the fitted one, and in the
// map-only view a bar of large buttons along the bottom edge takes the place
// of the control panel. Main thread only.
#pragma once
#include <cstdint>

// True for a point on the tactical map rectangle of the frame.
int64_t CLIENTONBRIDGEPLOT(int64_t x, int64_t y);

// The map-view and fit buttons and, while map only, the bar: weapon touch is
// true while a weapon is being targeted by touch. The campaign side panel,
// which the map-only view hides as well, lies above this floor: the
// operations screen hides it before it calls this.
void CLIENTLAYOUTMAPBAR(bool maponly, int64_t width, int64_t height, bool weapontouch);
