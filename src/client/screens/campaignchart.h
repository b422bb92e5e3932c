// The mission chart screen in the client's frame (see client/campaign/chart.h
// for the chart itself). Main thread only.
#pragma once

// Installs the chart's widgets (created with the energy screen's), its show
// and hide, per-frame presentation and input, and the map drawing's scale
// bar. After CLIENTINSTALLENERGYSCREEN.
void CLIENTINSTALLCAMPAIGNCHART();
