// The setters that install a program's hooks on a text box. Every setter
// refuses a widget that is not a text box (null, no record, another kind) and
// changes nothing then; a null hook removes the one installed. The setters
// whose hook decides the displayed text, the hidden lines or the metrics
// cache also throw away what depended on the old hook.
#include "gui/textbox/textboxinternal.h"

namespace {

template <class HOOK>
TEXTBOXHANDLER slot(HOOK hook) {
  return reinterpret_cast<TEXTBOXHANDLER>(hook);
}

// Stores the hook in the slot chosen by the member pointer; false when the
// widget is not a text box.
template <class HOOK>
bool install(WIDGET_STRUCT_* w, TEXTBOXHANDLER TEXTBOXDATA::*field, HOOK hook) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return false;
  d->*field = slot(hook);
  return true;
}

// The layout depends on the hook: recompute it and keep the caret in view.
void relayout(WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
  d->LAYOUTDIRTY = -1;
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
}

}  // namespace

bool TEXTBOX_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYDOWNHOOK hook) {
  return install(w, &TEXTBOXDATA::KEYDOWNHANDLER, hook);
}

bool TEXTBOX_SETKEYPRESSHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYPRESSHOOK hook) {
  return install(w, &TEXTBOXDATA::KEYPRESSHANDLER, hook);
}

bool TEXTBOX_SETKEYUPHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYDOWNHOOK hook) {
  return install(w, &TEXTBOXDATA::KEYUPHANDLER, hook);
}

void TEXTBOX_SETKEYEVENTHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYEVENTHOOK hook) {
  install(w, &TEXTBOXDATA::KEYEVENTHANDLER, hook);
}

void TEXTBOX_SETTYPEDTEXTHANDLER(WIDGET_STRUCT_* w, TEXTBOXTYPEDTEXTHOOK hook) {
  install(w, &TEXTBOXDATA::TYPEDTEXTHANDLER, hook);
}

void TEXTBOX_SETNAVIGATIONHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYHANDLER hook) {
  install(w, &TEXTBOXDATA::NAVIGATIONHANDLER, hook);
}

void TEXTBOX_SETCONTROLSHORTCUTHANDLER(WIDGET_STRUCT_* w, TEXTBOXKEYHANDLER hook) {
  install(w, &TEXTBOXDATA::CONTROLSHORTCUTHANDLER, hook);
}

void TEXTBOX_SETCONTEXTMENUHANDLER(WIDGET_STRUCT_* w, TEXTBOXCONTEXTMENUHOOK hook) {
  install(w, &TEXTBOXDATA::CONTEXTMENUHANDLER, hook);
}

void TEXTBOX_SETGUTTERCLICKHANDLER(WIDGET_STRUCT_* w, TEXTBOXGUTTERCLICKHOOK hook) {
  install(w, &TEXTBOXDATA::GUTTERCLICKHANDLER, hook);
}

// The cached display text was made by the old hook: it is emptied, and the
// next use of the visual text builds it again.
void TEXTBOX_SETTEXTDISPLAYHANDLER(WIDGET_STRUCT_* w, TEXTBOXDISPLAYHANDLER hook) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  d->TEXTDISPLAYHANDLER = hook;
  GUITEXT_RELEASE(d->DISPLAYTEXT);
  d->DISPLAYTEXTLENGTH = 0;
  d->DISPLAYTEXTVALID = 0;
  relayout(w, d);
}

void TEXTBOX_SETTEXTCOLORHANDLER(WIDGET_STRUCT_* w, TEXTBOXTEXTCOLORHOOK hook) {
  install(w, &TEXTBOXDATA::TEXTCOLORHANDLER, hook);
}

void TEXTBOX_SETTEXTSTYLEHANDLER(WIDGET_STRUCT_* w, TEXTBOXTEXTSTYLEHOOK hook) {
  install(w, &TEXTBOXDATA::TEXTSTYLEHANDLER, hook);
}

void TEXTBOX_SETTEXTINDICATORHANDLER(WIDGET_STRUCT_* w, TEXTBOXTEXTINDICATORHOOK hook) {
  install(w, &TEXTBOXDATA::TEXTINDICATORHANDLER, hook);
}

// At most one of the two marker hooks is installed: each removes the other.
void TEXTBOX_SETGUTTERMARKERHANDLER(WIDGET_STRUCT_* w, TEXTBOXGUTTERMARKERHOOK hook) {
  if (install(w, &TEXTBOXDATA::GUTTERMARKERHANDLER, hook)) TEXTBOX_DATA(w)->GUTTERMARKERSTYLEHANDLER = nullptr;
}

void TEXTBOX_SETGUTTERMARKERSTYLEHANDLER(WIDGET_STRUCT_* w, TEXTBOXGUTTERMARKERSTYLEHOOK hook) {
  if (install(w, &TEXTBOXDATA::GUTTERMARKERSTYLEHANDLER, hook)) TEXTBOX_DATA(w)->GUTTERMARKERHANDLER = nullptr;
}

// The fold column leaves at least 24 pixels of the box beside the gutter.
void TEXTBOX_SETFOLDGUTTER(WIDGET_STRUCT_* w, int64_t width, TEXTBOXFOLDHOOK fold, TEXTBOXGUTTERCLICKHOOK foldclick) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  int64_t room = w->WIDTH - d->LINENUMBERGUTTERWIDTH - 24;
  if (room < 0) room = 0;
  if (width < 0) width = 0;
  if (width > room) width = room;
  d->FOLDGUTTERWIDTH = width;
  d->FOLDHANDLER = slot(fold);
  d->FOLDCLICKHANDLER = slot(foldclick);
  relayout(w, d);
}

void TEXTBOX_SETFOLDCOLORS(WIDGET_STRUCT_* w, uint32_t background, uint32_t outline, uint32_t fill) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  d->FOLDCOLOR1 = background;
  d->FOLDCOLOR2 = outline;
  d->FOLDCOLOR3 = fill;
}

void TEXTBOX_SETLINEVISIBILITYHANDLER(WIDGET_STRUCT_* w, TEXTBOXLINEVISIBILITYHANDLER hook) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  d->LINEVISIBILITYHANDLER = hook;
  relayout(w, d);
}

void TEXTBOX_SETRENDERSTATEHANDLER(WIDGET_STRUCT_* w, TEXTBOXRENDERSTATEHOOK hook) {
  install(w, &TEXTBOXDATA::RENDERSTATEHANDLER, hook);
}

// The cached metrics were kept under the old hook's state string.
void TEXTBOX_SETMETRICSSTATEHANDLER(WIDGET_STRUCT_* w, TEXTBOXMETRICSSTATEHANDLER hook) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  d->METRICSSTATEHANDLER = hook;
  d->METRICSVALID = 0;
}
