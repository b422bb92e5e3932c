// Steps the dialogs of this folder share: registering a child without
// renaming under its parent, finding a dialog's root as the topmost ancestor,
// trimming the spaces of a caption or a typed text, and hearing a letter one
// of a dialog's fields refused.
#pragma once
#include <string_view>

#include "gui/core/widget.h"

// Registers the child under its own name and makes the parent its parent.
void dialogOwn(WIDGET_STRUCT_* child, WIDGET_STRUCT_* parent);
// The topmost ancestor of the widget (itself without a parent); none for
// none, or for a chain past the core's bound on parent walks (a cycle).
WIDGET_STRUCT_* dialogTopmost(WIDGET_STRUCT_* w);
// The text without leading and trailing spaces (other blanks are kept).
std::string_view dialogTrimSpaces(std::string_view text);
// True in a frame in which the focused field, an editable text box of the
// dialog under this root, was typed a letter it cannot take.
[[nodiscard]] bool dialogFieldRefusedLetter(WIDGET_STRUCT_* root);
