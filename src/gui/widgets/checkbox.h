// The check box: a 12 x 12 box and a caption, toggled by a click anywhere on
// the widget, by Space while focused and by the GUI core's activation
// paths. Besides checked and unchecked a program may set a third,
// indeterminate value. Each activation is counted for callers to poll. A
// widget is a check box when its destroy callback is CHECKBOX_DESTROY.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "gui/core/widget.h"

// The lobby reads and writes CHECKED directly: the caption stays first and
// the checked flag second.
struct CHECKBOXDATA {
  GUITEXT CAPTION;
  int64_t CHECKED;
  int64_t INDETERMINATE;
  int64_t BUTTONWASDOWN;
  int64_t PRESSEDINSIDE;
  int64_t ACTIVATIONCOUNT;
  int64_t HASBACKGROUND;
  int64_t HASCAPTIONCOLOR;
  uint32_t BACKGROUNDCOLOR;
  uint32_t CAPTIONCOLOR;
};
static_assert(std::is_standard_layout_v<CHECKBOXDATA>);
static_assert(offsetof(CHECKBOXDATA, CAPTION) == 0 && offsetof(CHECKBOXDATA, CHECKED) == sizeof(GUITEXT),
              "the check box's caption and checked flag keep their places");

// Copies the record, the caption deeply; false (and the copy untouched) when
// the caption cannot be allocated.
[[nodiscard]] bool CHECKBOXDATA_COPY(CHECKBOXDATA& to, const CHECKBOXDATA& from);
void CHECKBOXDATA_RELEASE(CHECKBOXDATA& d);

WIDGET_STRUCT_* CHECKBOX_CREATE(std::string_view name, std::string_view caption, int64_t x, int64_t y,
                                int64_t checked);
[[nodiscard]] bool CHECKBOX_SETCHECKED(WIDGET_STRUCT_* w, int64_t flag);
int64_t CHECKBOX_GETCHECKED(const WIDGET_STRUCT_* w);
[[nodiscard]] bool CHECKBOX_SETVALUE(WIDGET_STRUCT_* w, int64_t value);
int64_t CHECKBOX_GETVALUE(const WIDGET_STRUCT_* w);
int64_t CHECKBOX_GETACTIVATIONCOUNT(const WIDGET_STRUCT_* w);
[[nodiscard]] bool CHECKBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view caption);
std::string CHECKBOX_GETTEXT(const WIDGET_STRUCT_* w);
[[nodiscard]] bool CHECKBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool CHECKBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool CHECKBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
[[nodiscard]] bool CHECKBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool CHECKBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool CHECKBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
void CHECKBOX_ACTIVATE(WIDGET_STRUCT_* w);
void CHECKBOX_UPDATE(WIDGET_STRUCT_* w);
void CHECKBOX_RENDER(WIDGET_STRUCT_* w);
void CHECKBOX_DESTROY(WIDGET_STRUCT_* w);
