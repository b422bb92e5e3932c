// Ship symbols: one ship, station or ship-like object drawn at a point of the
// logical canvas from straight lines, quadratic curves, circles, rectangles
// and single pixels, legible from 4 to 32 pixels: an optional shield, the
// faction's hull outline, a structure mark for the hull kind, the faction's
// motif, the engine marks and, for the selected ship, four corner brackets.
// Nothing is cached: every call builds the visual profile again in a local
// record and draws with integer arithmetic (apart from the curves).
#pragma once
#include <cstdint>
#include <string_view>

#include "ships/shipvisual.h"

// Shield modes are the deflectors' display states (DEFLECTORDISPLAY_DOWN draws
// none, _UP a shield, _WEAKENED one below half; any other value draws none).
void SHIPVISUALDRAW(int64_t x, int64_t y, int64_t size, std::string_view templateCode, int64_t classChar,
                    int64_t objectIndex, bool station, int64_t shieldMode, bool plainShield, bool selected);

// The same drawing from a profile already built (the size clamped to 4..32,
// nothing drawn for an outline of fewer than 3 or more than 16 points).
void SHIPVISUALDRAWPROFILE(int64_t x, int64_t y, int64_t size, const SHIPVISUALPROFILE& profile,
                           int64_t shieldMode, bool plainShield, bool selected);

// Opaque ARGB words of the profile's three colours.
uint32_t SHIPVISUALPRIMARYCOLOR(const SHIPVISUALPROFILE& profile);
uint32_t SHIPVISUALSECONDARYCOLOR(const SHIPVISUALPROFILE& profile);
uint32_t SHIPVISUALENGINECOLOR(const SHIPVISUALPROFILE& profile);

// n * size / 100, truncated toward zero.
int64_t SHIPVISUALSCALE(int64_t n, int64_t size);
void SHIPVISUALLINENORMALIZED(int64_t x, int64_t y, int64_t size, int64_t nx1, int64_t ny1, int64_t nx2,
                              int64_t ny2, uint32_t colour);
void SHIPVISUALCURVENORMALIZED(int64_t x, int64_t y, int64_t size, int64_t nx1, int64_t ny1, int64_t ncx,
                               int64_t ncy, int64_t nx2, int64_t ny2, uint32_t colour);

void SHIPVISUALDRAWSHIELD(int64_t x, int64_t y, int64_t size, const SHIPVISUALPROFILE& profile,
                          int64_t shieldMode, bool plainShield);
void SHIPVISUALDRAWOUTLINE(int64_t x, int64_t y, int64_t size, const SHIPVISUALPROFILE& profile);
void SHIPVISUALDRAWHULLSTRUCTURE(int64_t x, int64_t y, int64_t size, const SHIPVISUALPROFILE& profile);
void SHIPVISUALDRAWFACTIONMOTIF(int64_t x, int64_t y, int64_t size, const SHIPVISUALPROFILE& profile);
void SHIPVISUALDRAWENGINES(int64_t x, int64_t y, int64_t size, const SHIPVISUALPROFILE& profile);
void SHIPVISUALDRAWSELECTION(int64_t x, int64_t y, int64_t size);
