// The status bar: a strip 18 to 64 pixels high divided into up to 8 text
// panels from left to right, each of a fixed width or flexible (width 0);
// flexible panels share what the fixed ones leave, and the last panel
// always takes what remains. Texts that do not fit end in "...". It only
// draws.
//
// A widget is a status bar when its destroy callback is STATUSBAR_DESTROY;
// every procedure refuses any other widget with its failure value and
// leaves the record as it was. Texts count characters as the popup menu
// does (a well-formed UTF-8 sequence or one stray byte), at most 512.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"

constexpr int64_t STATUSBAR_MAXPANELS = 8;
constexpr int64_t STATUSBAR_MAXTEXTCHARACTERS = 512;
constexpr int64_t STATUSBAR_MAXPANELWIDTH = 4096;

struct STATUSBARDATA {
  GUITEXT PANELTEXT[STATUSBAR_MAXPANELS];
  int64_t PANELWIDTH[STATUSBAR_MAXPANELS];      // a fixed width up to 4,096, or 0 for flexible
  int64_t PANELALIGNMENT[STATUSBAR_MAXPANELS];  // a TEXTALIGN code
  int64_t PANELCOUNT;
};

WIDGET_STRUCT_* STATUSBAR_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height);
void STATUSBAR_DESTROY(WIDGET_STRUCT_* w);
void STATUSBAR_RENDER(WIDGET_STRUCT_* w);

// The index of the new left-aligned panel, or -1.
int64_t STATUSBAR_ADDPANEL(WIDGET_STRUCT_* w, std::string_view text, int64_t width);
[[nodiscard]] bool STATUSBAR_SETPANELTEXT(WIDGET_STRUCT_* w, int64_t panel, std::string_view text);
[[nodiscard]] bool STATUSBAR_SETPANELALIGNMENT(WIDGET_STRUCT_* w, int64_t panel, int64_t alignment);
std::string STATUSBAR_GETPANELTEXT(const WIDGET_STRUCT_* w, int64_t panel);
int64_t STATUSBAR_GETPANELALIGNMENT(const WIDGET_STRUCT_* w, int64_t panel);
int64_t STATUSBAR_GETPANELCOUNT(const WIDGET_STRUCT_* w);
// The panel's rectangle on the screen; false (all zero) when it has no room.
[[nodiscard]] bool STATUSBAR_GETPANELBOUNDS(const WIDGET_STRUCT_* w, int64_t panel, int64_t* x, int64_t* y, int64_t* width,
                              int64_t* height);
// The text shortened to the width in the default face, ending in as much of
// "..." as fits; whole characters are dropped, and the joined width is kept
// by taking off each dropped character, so one pass serves any length.
std::string STATUSBAR_FITTEXT(std::string_view text, int64_t width);
