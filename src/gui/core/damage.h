// Damage tracking and retained frames: a list of damaged screen rectangles,
// a flag for the whole screen, and a per-frame preparation that compares
// every widget with what it painted last time and damages only what
// changed. The game never prepares a retained frame: it paints a frame in
// full, and rests (paints nothing) while nothing was damaged since the last
// frame it painted.
#pragma once
#include <cstdint>
#include <string>

#include "gui/core/widget.h"
#include "platform/theme.h"

constexpr int64_t GUI_DAMAGECAPACITY = 64;
constexpr int64_t GUI_PALETTEKEYBYTES = 368, GUI_THEMEKEYBYTES = 392;
constexpr int64_t GUI_PREFIXKEYBYTES = 64, GUI_THEMEDPREFIXKEYBYTES = 432;

extern int64_t GUI_DAMAGE[GUI_DAMAGECAPACITY][4];
extern int64_t GUI_DAMAGECOUNT;
extern int64_t GUI_DAMAGEFULL;
extern int64_t GUI_RETAINEDWIDTH, GUI_RETAINEDHEIGHT;
extern GUITEXT GUI_RETAINEDTHEME;
extern int64_t GUI_RETAINEDCURSORVALID, GUI_RETAINEDCURSORX, GUI_RETAINEDCURSORY, GUI_RETAINEDCURSORSTYLE;

void GUI_INVALIDATEALL();
void GUI_INVALIDATERECT(int64_t x, int64_t y, int64_t width, int64_t height);
// Outputs zeroed, then rectangle index; reading the last one empties the list.
void GUI_GETDAMAGERECT(int64_t index, int64_t* x, int64_t* y, int64_t* width, int64_t* height);
// Resolves the layout and fills the damage list; answers its count.
int64_t GUI_PREPARERETAINEDFRAME();
void GUI_SETRENDEROBSERVATIONMATCHER(WIDGET_STRUCT_* w, WIDGETMATCHERPROC matcher);

// Keys: byte strings of little-endian 64-bit values.
void GUI_RETAINEDFILLPALETTE(const THEMECOLORS& theme, int64_t block[46]);
std::string GUI_RETAINEDPALETTEKEY(const THEMECOLORS& theme);
[[nodiscard]] bool GUI_RETAINEDTHEMEMATCHES(const GUITEXT& stored);
void GUI_RETAINEDFILLPREFIX(WIDGET_STRUCT_* w, int64_t cx, int64_t cy, int64_t cw, int64_t ch, int64_t values[8]);
std::string GUI_RETAINEDPREFIXKEY(WIDGET_STRUCT_* w, const THEMECOLORS* theme, int64_t cx, int64_t cy, int64_t cw,
                                  int64_t ch);
[[nodiscard]] bool GUI_RETAINEDPREFIXMATCHES(WIDGET_STRUCT_* w, const THEMECOLORS* theme, int64_t cx, int64_t cy, int64_t cw,
                               int64_t ch, int64_t prefixlength);
// True when anything was damaged (a rectangle or the whole screen) since the
// damage was last discarded or prepared.
bool GUI_DAMAGEPENDING();
// Forgets the damage marked so far, keeping the retained frame: a frame that
// painted the whole screen has shown it.
void GUI_DISCARDDAMAGE();
// Back to no damage and no retained frame (the cursor record invalid).
void GUI_RESETDAMAGE();
