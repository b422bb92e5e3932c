// Steps every dialog of this folder takes while it builds itself: freeing a
// widget it made but never registered, registering a child without renaming
// under its parent, and trimming the spaces of a caption or a typed text.
#pragma once
#include <string_view>

#include "gui/core/widget.h"

// Runs the widget's destroy slot and frees its name and record; none is
// nothing.
void dialogFreeUnregistered(WIDGET_STRUCT_* w);
// Registers the child under its own name and makes the parent its parent.
void dialogOwn(WIDGET_STRUCT_* child, WIDGET_STRUCT_* parent);
// The text without leading and trailing spaces (other blanks are kept).
std::string_view dialogTrimSpaces(std::string_view text);
