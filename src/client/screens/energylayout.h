// The energy allocation screen's layout for the current logical canvas, in
// four arrangements: desktop (at least 1280 x 720: the design positions,
// centred on a wider canvas), compact side by side, stacked, and the paged
// phone table; the design sizes the screen fit chooses from; the phone page;
// and the self-destruct prompt's layout (the table's measures, with the top
// of the campaign mission panel, are energymetrics.h). Integer arithmetic in logical pixels. Main thread only.
#pragma once
#include <cstdint>

#include "client/clientstate.h"
#include "client/operations/energymetrics.h"
#include "client/presentation/layoutfit.h"

[[nodiscard]] bool CLIENTENERGYCOMPACT(int64_t width, int64_t height, bool stacked);
// The narrow (520 wide) and wide (800 wide) designs, and the choice.
void CLIENTFITENERGYALLOCATION(int64_t width, int64_t height, int64_t rows, bool campaign, bool& narrow,
                               int64_t& designwidth, int64_t& designheight);
// The allocation screen's part of the frame's layout fit: its design for a
// canvas of width x height and the client's match (its rows, a campaign's
// panel), stacked or not.
void CLIENTENERGYLAYOUTDESIGN(int64_t width, int64_t height, CLIENTLAYOUTFITDESIGNS& designs);
void CLIENTMEASUREENERGYPHONEPAGE(int64_t height, int64_t fittedmask, bool campaign, int64_t requestedfirst,
                                  ENERGYPHONEPAGE& page);
void CLIENTSETENERGYPAGERACTIVE(bool active);
void CLIENTLAYOUTENERGYPAGER(int64_t width, const ENERGYPHONEPAGE& page);
void CLIENTLAYOUTENERGYTABLE(int64_t width, int64_t height, bool stacked, bool compact, int64_t xoffset, int64_t mask,
                             bool campaign, const ENERGYPHONEPAGE* page);
// Every frame; the full placement only when the canvas size, mask, campaign
// flag, stacked flag or page height changed since the last one.
void CLIENTLAYOUTENERGYALLOCATION(int64_t mask, bool campaign, bool stacked, const ENERGYPHONEPAGE* page);
void CLIENTAPPLYPHONEENERGYROWS(int64_t mask);
void CLIENTLAYOUTENERGYCONFIRMATION();
// Forgets the last full layout (the next one places everything again).
void CLIENTENERGYLAYOUTFORGET();
