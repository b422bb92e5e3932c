// The generated constant glyph data of the built-in faces, the shared Latin-1
// table and the 8x8 byte font (src/platform/facedata/facedata_*.cpp, written by
// tools/fontgen). The glyph lookup copies the SOURCE tables into the
// start-up tables of text.h; nothing else reads them. Internal to src/platform.
#pragma once
#include <cstdint>

#include "platform/text.h"

extern const FONTCHARDATA* const FONT_CHARSSOURCE[95];
extern const FONTCHARDATA* const FONT_ARIAL_10_REGULAR_CHARSSOURCE[95];
extern const FONTCHARDATA* const FONT_ARIAL_12_BOLD_CHARSSOURCE[95];
extern const FONTCHARDATA* const FONT_LIBERATION_SANS_18_BOLD_CHARSSOURCE[95];
extern const FONTCHARDATA* const FONT_LIBERATION_SERIF_18_REGULAR_CHARSSOURCE[95];
extern const FONTCHARDATA* const FONT_LATIN1_SOURCE[95];

// Each byte value's 8 rows, top first; bit 7 is the left column.
extern const uint8_t FONT_BYTEFONT8X8[256][8];
