// The lobby screen's layouts for the logical canvas: desktop
// (CLIENTLAYOUTDESKTOP, all eight slot rows), phone (CLIENTLAYOUTPHONE) and
// short landscape (CLIENTLAYOUTSHORT), where the
// slot table is paged and the pager and the slot range caption show. The
// dispatcher remembers the canvas, mode and page it laid out last and places
// nothing while they stay the same, unless a negative first slot forces it.
// Integer arithmetic in logical pixels; a missing widget is skipped. Main
// thread only, inside the frame before the GUI's input pass.
#pragma once
#include <cstdint>

#include "client/presentation/layoutfit.h"  // the layout variants

// A CLIENTLAYOUT* variant (any other lays out as desktop); first slot in and out
// (negative: forced, then the player's own slot `ownslot`, or 0 when that is
// negative, so that the first page shown holds the player's own row; clamped
// to 7 when paged); page size out (8 means no paging). True when it placed
// the widgets.
bool CLIENTLAYOUTMULTIPLAYERLOBBY(int64_t mode, int64_t& firstslot, int64_t& pagesize, int64_t ownslot = -1);
void CLIENTLAYOUTPHONELOBBY(int64_t width, int64_t height, int64_t pagestart, int64_t pagesize);
void CLIENTLAYOUTSHORTLOBBY(int64_t width, int64_t height, int64_t pagestart, int64_t pagesize);
int64_t CLIENTLOBBYPHONEPAGESIZE(int64_t height);
int64_t CLIENTLOBBYSHORTPAGESIZE(int64_t height);
// Column headings, then the eight rows: those on the page shown and placed,
// the others hidden where they stand (their enabled flags untouched).
void CLIENTPLACELOBBYSLOTS(int64_t x, int64_t width, int64_t headingy, int64_t firstrowy, int64_t rowheight,
                           int64_t firstslot, int64_t count);
void CLIENTSETLOBBYPAGERACTIVE(bool active);
void CLIENTPLACELOBBYPAGER(int64_t pagestart, int64_t pagesize, int64_t summaryx, int64_t rightedge, int64_t y,
                           int64_t buttonwidth);
void CLIENTPLACELOBBYFOOTER(int64_t x, int64_t y, int64_t width, int64_t buttonheight);
