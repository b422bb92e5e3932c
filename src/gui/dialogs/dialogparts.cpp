// The building steps the dialogs share.
#include "gui/dialogs/dialogparts.h"

#include "gui/core/focus.h"
#include "gui/core/guialloc.h"
#include "gui/textbox/textbox.h"
#include "platform/input.h"

void dialogOwn(WIDGET_STRUCT_* child, WIDGET_STRUCT_* parent) {
  if (!child) return;
  GUI_ADDGENERATEDWIDGET(child);
  GUI_SETPARENT(child, parent);
}

std::string_view dialogTrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

WIDGET_STRUCT_* dialogTopmost(WIDGET_STRUCT_* w) {
  WIDGET_STRUCT_* top = nullptr;
  const GUIPARENTWALKEND end = GUI_WALKPARENTS(w, true, [&top](WIDGET_STRUCT_* a) {
    top = a;
    return false;
  });
  return end == GUIWALK_TOODEEP ? nullptr : top;
}

bool dialogFieldRefusedLetter(WIDGET_STRUCT_* root) {
  // Peeked: the keyboard is the focused field's alone during the walk, and
  // the dialog reads the note in its own update.
  if (!root || !INPUT_PEEKTEXTREFUSED()) return false;
  WIDGET_STRUCT_* field = GUI_GETFOCUS();
  return field && field != root && TEXTBOX_DATA(field) && !TEXTBOX_GETREADONLY(field) && dialogTopmost(field) == root;
}
