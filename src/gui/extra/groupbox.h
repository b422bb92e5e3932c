// The group box: a frame with a caption set into its top edge, grouping
// other widgets by look alone. It takes no input and no focus and does not
// clip or move the widgets over it. The caption is drawn as it stands; its
// underline comes only from the widget's own mnemonic (GUI_SETMNEMONIC).
//
// A widget is a group box when its destroy callback is GROUPBOX_DESTROY;
// every procedure refuses any other widget with false.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/core/widget.h"

struct GROUPBOXDATA {
  GUITEXT CAPTION;
  int64_t BACKCOLORSET;
  uint32_t BACKCOLOR;
  int64_t FORECOLORSET;
  uint32_t FORECOLOR;
};

// Sides below 8 are raised to 8; none when memory runs out (nothing is left
// allocated).
WIDGET_STRUCT_* GROUPBOX_CREATE(std::string_view name, std::string_view caption, int64_t x, int64_t y, int64_t width,
                                int64_t height);
void GROUPBOX_DESTROY(WIDGET_STRUCT_* w);
void GROUPBOX_RENDER(WIDGET_STRUCT_* w);
[[nodiscard]] bool GROUPBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view caption);
[[nodiscard]] bool GROUPBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool GROUPBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool GROUPBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool GROUPBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool GROUPBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
[[nodiscard]] bool GROUPBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
