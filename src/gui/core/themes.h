// Per-widget colour themes (an own copy, or a record shared by reference;
// both apply to the widget and its descendants without a theme of their
// own), the one program-wide caption transform, and radio groups.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"
#include "platform/theme.h"

using GUITEXTTRANSFORMPROC = std::string (*)(std::string_view text);

extern GUITEXTTRANSFORMPROC GUI_TEXTTRANSFORMHANDLER;

// Stores the theme as THEME_SETCURRENT would install it; CURRENT_THEME is the
// same before and after.
void GUI_SETWIDGETTHEME(WIDGET_STRUCT_* w, const THEMECOLORS& theme);
void GUI_CLEARWIDGETTHEME(WIDGET_STRUCT_* w);
// The own or shared theme of the widget or its nearest ancestor with one,
// else the current theme; false (output untouched) for none.
[[nodiscard]] bool GUI_GETEFFECTIVEWIDGETTHEME(WIDGET_STRUCT_* w, THEMECOLORS* out);
// The nearest own or shared theme of the widget and its ancestors (at most
// 64 widgets), none when there is none.
const THEMECOLORS* GUI_FINDWIDGETTHEME(WIDGET_STRUCT_* w);

void GUI_SETTEXTTRANSFORMHANDLER(GUITEXTTRANSFORMPROC handler);
std::string GUI_TRANSFORMTEXT(std::string_view text);

// Clears the selected flag of every radio button of the group but keep.
void GUI_DESELECTRADIOGROUP(int64_t group, WIDGET_STRUCT_* keep);
