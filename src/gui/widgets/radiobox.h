// The radio box: a 12-pixel circle and a caption, one of a group of
// mutually exclusive choices (any 64-bit group id). Selecting one, by a
// click anywhere on the widget, by Space while focused or through the GUI
// core's activation paths, clears every other registered radio box of the
// group. Each activation is counted for callers to poll. A widget is a radio
// box when its destroy callback is RADIOBOX_DESTROY; the GUI core's group
// walk knows it by its render callback RADIOBOX_RENDER.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "gui/core/kinds.h"
#include "gui/core/widget.h"

// The lobby and the GUI core read and write GROUP and SELECTED directly:
// caption first, group second, selected third. SELECTED holds 1 or 0 here;
// readers test non-zero.
struct RADIOBOXDATA {
  GUITEXT CAPTION;
  int64_t GROUP;
  int64_t SELECTED;
  int64_t BUTTONWASDOWN;
  int64_t PRESSEDINSIDE;
  int64_t ACTIVATIONCOUNT;
  int64_t HASBACKGROUND;
  int64_t HASCAPTIONCOLOR;
  uint32_t BACKGROUNDCOLOR;
  uint32_t CAPTIONCOLOR;
};
static_assert(std::is_standard_layout_v<RADIOBOXDATA>);
static_assert(offsetof(RADIOBOXDATA, CAPTION) == offsetof(GUIRADIOBOXFIELDS, CAPTION) &&
                  offsetof(RADIOBOXDATA, GROUP) == offsetof(GUIRADIOBOXFIELDS, GROUP) &&
                  offsetof(RADIOBOXDATA, SELECTED) == offsetof(GUIRADIOBOXFIELDS, SELECTED),
              "the radio box record begins with the fields the GUI core reads");

[[nodiscard]] bool RADIOBOXDATA_COPY(RADIOBOXDATA& to, const RADIOBOXDATA& from);
void RADIOBOXDATA_RELEASE(RADIOBOXDATA& d);

WIDGET_STRUCT_* RADIOBOX_CREATE(std::string_view name, std::string_view caption, int64_t x, int64_t y, int64_t group,
                                int64_t selected);
[[nodiscard]] bool RADIOBOX_SETSELECTED(WIDGET_STRUCT_* w, int64_t flag);
int64_t RADIOBOX_GETSELECTED(const WIDGET_STRUCT_* w);
int64_t RADIOBOX_GETACTIVATIONCOUNT(const WIDGET_STRUCT_* w);
[[nodiscard]] bool RADIOBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view caption);
std::string RADIOBOX_GETTEXT(const WIDGET_STRUCT_* w);
[[nodiscard]] bool RADIOBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool RADIOBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool RADIOBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
[[nodiscard]] bool RADIOBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool RADIOBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool RADIOBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
void RADIOBOX_ACTIVATE(WIDGET_STRUCT_* w);
void RADIOBOX_UPDATE(WIDGET_STRUCT_* w);
void RADIOBOX_RENDER(WIDGET_STRUCT_* w);
void RADIOBOX_DESTROY(WIDGET_STRUCT_* w);
