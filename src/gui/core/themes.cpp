// Widget themes, the caption transform and radio groups.
#include "gui/core/themes.h"

#include "gui/core/damage.h"
#include "gui/core/kinds.h"

// Finds the colour theme that applies to a widget by searching upwards from it, passes captions
// through one optional handler, and clears radio selections across the whole widget list. Setting
// or clearing an own theme invalidates everything, since descendants may inherit it.
GUITEXTTRANSFORMPROC GUI_TEXTTRANSFORMHANDLER = nullptr;

void GUI_SETWIDGETTHEME(WIDGET_STRUCT_* w, const THEMECOLORS& theme) {
  if (!w) return;
  // THEME_SETCURRENT works on the global, so the global is borrowed to obtain the installed form
  // and then put back.
  const THEMECOLORS saved = CURRENT_THEME;
  THEME_SETCURRENT(theme);
  w->OWNTHEME = CURRENT_THEME;
  CURRENT_THEME = saved;
  w->HASOWNTHEME = -1;
  GUI_INVALIDATEALL();
}

void GUI_CLEARWIDGETTHEME(WIDGET_STRUCT_* w) {
  if (!w) return;
  w->HASOWNTHEME = 0;
  GUI_INVALIDATEALL();
}

const THEMECOLORS* GUI_FINDWIDGETTHEME(WIDGET_STRUCT_* w) {
  const THEMECOLORS* found = nullptr;
  if (GUI_WALKPARENTS(w, true, [&found](WIDGET_STRUCT_* a) {
        // On the same widget an own theme wins over a shared one.
        if (a->HASOWNTHEME)
          found = &a->OWNTHEME;
        else if (a->THEME)
          found = a->THEME;
        return found != nullptr;
      }) != GUIWALK_STOPPED)
    return nullptr;
  return found;
}

bool GUI_GETEFFECTIVEWIDGETTHEME(WIDGET_STRUCT_* w, THEMECOLORS* out) {
  if (!w || !out) return false;
  if (const THEMECOLORS* found = GUI_FINDWIDGETTHEME(w))
    *out = *found;
  else
    THEME_GETCURRENT(*out);
  return true;
}

void GUI_SETTEXTTRANSFORMHANDLER(GUITEXTTRANSFORMPROC handler) { GUI_TEXTTRANSFORMHANDLER = handler; }

std::string GUI_TRANSFORMTEXT(std::string_view text) {
  if (GUI_TEXTTRANSFORMHANDLER) return GUI_TEXTTRANSFORMHANDLER(text);
  return std::string(text);
}

void GUI_DESELECTRADIOGROUP(int64_t group, WIDGET_STRUCT_* keep) {
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) {
    // The kind test must come before the cast, because DATA is read as radio fields.
    if (q == keep || !GUI_ISRADIOBOX(q)) continue;
    auto* fields = static_cast<GUIRADIOBOXFIELDS*>(q->DATA);
    if (fields->GROUP == group) fields->SELECTED = 0;
  }
}
