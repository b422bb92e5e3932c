// The keyboard and controller navigation layer.
#include "gui/core/navigation.h"

#include <cctype>
#include <string>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/kinds.h"
#include "gui/core/update.h"
#include "gui/core/widget.h"
#include "platform/input.h"
#include "platform/theme.h"

// Turns controller and keyboard input into focus moves, list steps and widget activation.
// GUI_NAVIGATIONPREPARE moves the focus and the list selection at once, but only remembers the
// widget to activate; GUI_NAVIGATIONDISPATCH, called after it, activates that widget. The
// remembered target and the active scope are each kept as a pointer with a registry id, so a
// widget that has since gone is noticed before use. While a scope is active, only widgets within
// its tree can be activated. Flags use -1 for on and 0 for off.
WIDGET_STRUCT_* ZIBGUI_NAV_ACTION_TARGET = nullptr;
int64_t ZIBGUI_NAV_ACTION_ID = 0;
WIDGET_STRUCT_* ZIBGUI_NAV_SCOPE = nullptr;
int64_t ZIBGUI_NAV_SCOPE_ID = 0;
int64_t ZIBGUI_NAV_BUILDING_SCOPE = 0;
int64_t ZIBGUI_NAV_DIRECTIONAL = 0;
int64_t NAVIGATIONDEFAULTBUTTONSTYLE = -1;

namespace {
// Navigation actions.
constexpr int64_t ACTIONUP = 0, ACTIONDOWN = 1, ACTIONACCEPT = 4, ACTIONBACK = 5, ACTIONPAGEUP = 6,
                  ACTIONPAGEDOWN = 7;
constexpr int64_t DEFAULTROWHEIGHT = 40;

// List boxes are left out even when they have an ACTIVATE procedure.
bool activatable(WIDGET_STRUCT_* w) { return w && w->ACTIVATE && !GUI_ISLISTBOX(w); }

// The first widget along the registry list with the action flag, in scope.
WIDGET_STRUCT_* firstInScope(bool wantdefault) {
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT)
    if ((wantdefault ? q->DEFAULTACTION : q->CANCELACTION) && GUI_WIDGETISINACTIVESCOPE(q)) return q;
  return nullptr;
}

// Moves the selection of a focused list box by at most one action per call. Up and down wrap round
// the ends, while paging stops at them.
void stepList(WIDGET_STRUCT_* f) {
  if (!GUI_ISLISTBOX(f) || !GUI_KINDS.LISTBOX_NAVIGATIONSTATE || !GUI_KINDS.LISTBOX_SETSELECTEDINDEX) return;
  int64_t count = 0, selected = -1, rowheight = 0, dropdown = 0;
  if (!GUI_KINDS.LISTBOX_NAVIGATIONSTATE(f, &count, &selected, &rowheight, &dropdown) || count < 1) return;
  struct STEP {
    int64_t ACTION, KEY;
  };
  constexpr STEP steps[4] = {{ACTIONUP, GUI_KEYUP}, {ACTIONDOWN, GUI_KEYDOWN}, {ACTIONPAGEUP, GUI_KEYPAGEUP},
                             {ACTIONPAGEDOWN, GUI_KEYPAGEDOWN}};
  for (const STEP& s : steps) {
    // An action whose own key is pressed is passed over, so a key press is not handled here as
    // well; what remains comes from another source.
    if (!INPUT_ACTIONPRESSED(s.ACTION) || INPUT_KEYPRESSED(s.KEY)) continue;
    // With height 100 and no explicit row height a page is 100 / 40 = 2 rows. In a list of 5, page
    // down from row 3 stops at 4 and page up goes to 1. A list lower than one row still moves by
    // 1.
    int64_t page = f->HEIGHT / (rowheight > 0 ? rowheight : DEFAULTROWHEIGHT);
    if (page < 1) page = 1;
    // With nothing selected the step starts at -1, so down gives row 0 and up gives -2, which
    // wraps to the last row.
    const int64_t from = selected < 0 ? -1 : selected;
    int64_t index = from;
    if (s.ACTION == ACTIONUP || s.ACTION == ACTIONDOWN) {
      index += s.ACTION == ACTIONUP ? -1 : 1;
      if (index < 0) index = count - 1;
      if (index >= count) index = 0;
    } else {
      index += s.ACTION == ACTIONPAGEUP ? -page : page;
      if (index > count - 1) index = count - 1;
      if (index < 0) index = 0;
    }
    GUI_KINDS.LISTBOX_SETSELECTEDINDEX(f, index);
    INPUT_CONSUMEACTION(s.ACTION);
    return;
  }
}

// Moves the focus for the first pressed direction. Text boxes and list boxes keep the direction
// actions for themselves.
void directionalFocus(WIDGET_STRUCT_* f) {
  if (!ZIBGUI_NAV_DIRECTIONAL || !f || GUI_ISTEXTBOX(f) ||
      (GUI_KINDS.LISTBOX_UPDATE && f->UPDATE == GUI_KINDS.LISTBOX_UPDATE))
    return;
  for (int64_t d = 0; d < 4; ++d) {
    if (!INPUT_ACTIONPRESSED(d)) continue;
    WIDGET_STRUCT_* n = f->FOCUSNEIGHBORS[d];
    // The stored id guards against a neighbour that was removed after it was set. If it is gone or
    // cannot take focus, directions 0 and 2 go to the previous widget and 1 and 3 to the next.
    if (n && GUI_ISSAMEREGISTEREDWIDGET(n, f->FOCUSNEIGHBORIDS[d]) && GUI_CANFOCUS(n))
      GUI_SETFOCUS(n);
    else
      (void)GUI_FOCUSNEXT(d == 0 || d == 2 ? -1 : 1);  // with nothing else to focus, the focus stays
    GUI_KEYBOARDFOCUSVISIBLE = -1;
    // Consumed so that stepList, which runs next, does not apply the same action to a list box
    // that has just received the focus.
    INPUT_CONSUMEACTION(d);
    return;
  }
}
}  // namespace

void GUI_NAVIGATIONPREPARE() {
  // Dropped first, so a target that was never dispatched does not carry over.
  ZIBGUI_NAV_ACTION_TARGET = nullptr;
  ZIBGUI_NAV_ACTION_ID = 0;
  // Must come before stepList, so that a Tab press does not also page the focused list.
  if (INPUT_KEYPRESSEVENT(GUI_KEYTAB)) INPUT_CONSUMEACTION(ACTIONPAGEDOWN);
  directionalFocus(WIDGET_FOCUS);
  stepList(WIDGET_FOCUS);
  // Read again, because directionalFocus may have moved the focus.
  WIDGET_STRUCT_* f = WIDGET_FOCUS;
  WIDGET_STRUCT_* target = nullptr;
  // On a controller, accept goes to the focused widget or else to the default one, and is consumed
  // only when one is found; back is consumed either way. For other devices these actions are
  // consumed without naming a target, and only a typed shortcut sets one.
  if (INPUT_LASTDEVICE() == INPUTDEVICECONTROLLER) {
    if (INPUT_ACTIONPRESSED(ACTIONACCEPT)) {
      target = activatable(f) ? f : firstInScope(true);
      if (target) INPUT_CONSUMEACTION(ACTIONACCEPT);
    } else if (INPUT_ACTIONPRESSED(ACTIONBACK)) {
      target = firstInScope(false);
      INPUT_CONSUMEACTION(ACTIONBACK);
    }
  } else {
    if (INPUT_ACTIONPRESSED(ACTIONACCEPT) && activatable(f)) INPUT_CONSUMEACTION(ACTIONACCEPT);
    if (INPUT_ACTIONPRESSED(ACTIONBACK) && firstInScope(false)) INPUT_CONSUMEACTION(ACTIONBACK);
    std::string typed = INPUT_PEEKTEXTINPUT();
    if (!typed.empty()) {
      // Shortcut keys are stored in upper case, so the typed text is raised to match: "xs" becomes
      // "XS" and finds the key "S". The first match in registry order wins.
      for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) {
        const std::string_view key = GUITEXT_VIEW(q->SHORTCUTKEY);
        if (!key.empty() && typed.find(key) != std::string::npos && GUI_CANFOCUS(q)) {
          target = q;
          break;
        }
      }
    }
  }
  if (target) {
    ZIBGUI_NAV_ACTION_TARGET = target;
    ZIBGUI_NAV_ACTION_ID = target->REGISTRYID;
  }
}

void GUI_NAVIGATIONDISPATCH() {
  WIDGET_STRUCT_* target = ZIBGUI_NAV_ACTION_TARGET;
  const int64_t id = ZIBGUI_NAV_ACTION_ID;
  // Cleared before the activation, so the target runs once and whatever its procedure stores here
  // is kept.
  ZIBGUI_NAV_ACTION_TARGET = nullptr;
  ZIBGUI_NAV_ACTION_ID = 0;
  // Checked as registered just before.
  if (target && GUI_ISSAMEREGISTEREDWIDGET(target, id)) (void)GUI_ACTIVATEWIDGET(target);
}

// Gives a widget its navigation defaults: flat theme colours for a button, row height and pointer
// cancelling for a list box, and the scope as parent while one is being built.
void GUI_NAVIGATIONATTACH(WIDGET_STRUCT_* w) {
  if (!w) return;
  if (NAVIGATIONDEFAULTBUTTONSTYLE && BUTTON_ISBUTTON(w)) {
    const THEMECOLORS& t = CURRENT_THEME;
    BUTTON_SETFLATSTYLE(w, t.FLATFACE, t.TEXT, t.HIGHLIGHT, t.HIGHLIGHTTEXT, t.HIGHLIGHT, t.HIGHLIGHTTEXT);
  }
  if (GUI_ISLISTBOX(w)) {
    int64_t count = 0, selected = -1, rowheight = 0, dropdown = 0;
    const bool known = GUI_KINDS.LISTBOX_NAVIGATIONSTATE &&
                       GUI_KINDS.LISTBOX_NAVIGATIONSTATE(w, &count, &selected, &rowheight, &dropdown);
    // A list known to be a drop-down keeps its own row height.
    if (!(known && dropdown) && GUI_KINDS.LISTBOX_SETROWHEIGHT) GUI_KINDS.LISTBOX_SETROWHEIGHT(w, DEFAULTROWHEIGHT);
    w->CANCELINPUT = LISTBOX_NAVIGATIONCANCELINPUT;
  }
  WIDGET_STRUCT_* scope = GUI_GETACTIVESCOPE();
  // A widget that already has a parent keeps it, and the scope is never made its own parent.
  if (ZIBGUI_NAV_BUILDING_SCOPE && scope && w != scope && !w->PARENT) GUI_SETPARENT(w, scope);
}

void GUI_NAVIGATIONRESET() {
  ZIBGUI_NAV_SCOPE = nullptr;
  ZIBGUI_NAV_SCOPE_ID = 0;
  ZIBGUI_NAV_ACTION_TARGET = nullptr;
  ZIBGUI_NAV_ACTION_ID = 0;
  ZIBGUI_NAV_BUILDING_SCOPE = 0;
  ZIBGUI_NAV_DIRECTIONAL = 0;
}

// Every condition is checked at the moment of the call, so a target hidden or disabled after it
// was chosen is refused. True means the procedure was called.
bool GUI_ACTIVATEWIDGET(WIDGET_STRUCT_* w) {
  if (!GUI_ISWIDGETREGISTERED(w) || !w->EFFECTIVEVISIBLE || !w->EFFECTIVEENABLED || !w->ACTIVATE ||
      !GUI_WIDGETISINACTIVESCOPE(w))
    return false;
  w->ACTIVATE(w);
  return true;
}

void GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(bool on) { NAVIGATIONDEFAULTBUTTONSTYLE = on ? -1 : 0; }

void LISTBOX_NAVIGATIONCANCELINPUT(WIDGET_STRUCT_* listbox) {
  if (listbox && listbox->DATA && GUI_KINDS.LISTBOX_CANCELPOINTER) GUI_KINDS.LISTBOX_CANCELPOINTER(listbox);
}

// Input scopes.

WIDGET_STRUCT_* GUI_BEGININPUTSCOPE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height) {
  // Answers none for an empty area or a failed creation or registration; in the last case the
  // widget is freed here. On success the scope stays in building mode until
  // GUI_ENDINPUTSCOPEBUILD.
  if (width < 1 || height < 1) return nullptr;
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width, height);
  if (!w) return nullptr;
  GUI_ADDWIDGET(w);
  if (!GUI_ISWIDGETREGISTERED(w)) {
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  GUI_SETACTIVESCOPE(w);
  ZIBGUI_NAV_BUILDING_SCOPE = -1;
  return w;
}

void GUI_ENDINPUTSCOPEBUILD() { ZIBGUI_NAV_BUILDING_SCOPE = 0; }

void GUI_SETACTIVESCOPE(WIDGET_STRUCT_* w) {
  // An unregistered widget leaves the current scope in place; none clears it.
  if (w && !GUI_ISWIDGETREGISTERED(w)) return;
  ZIBGUI_NAV_SCOPE = w;
  ZIBGUI_NAV_SCOPE_ID = w ? w->REGISTRYID : 0;
  (void)GUI_SETMODALROOT(w);  // no scope clears the modal root
}

WIDGET_STRUCT_* GUI_GETACTIVESCOPE() {
  // A scope that is no longer registered counts as none, which lifts the restriction.
  return ZIBGUI_NAV_SCOPE && GUI_ISSAMEREGISTEREDWIDGET(ZIBGUI_NAV_SCOPE, ZIBGUI_NAV_SCOPE_ID) ? ZIBGUI_NAV_SCOPE
                                                                                               : nullptr;
}

bool GUI_WIDGETISINACTIVESCOPE(WIDGET_STRUCT_* w) {
  if (!GUI_ISWIDGETREGISTERED(w)) return false;
  WIDGET_STRUCT_* scope = GUI_GETACTIVESCOPE();
  return !scope || GUI_ISWITHINTREE(w, scope);
}

void GUI_SHUTDOWN() { GUI_RESETFORTEST(); }

// Focus and queries.

void GUI_SETFOCUSABLE(WIDGET_STRUCT_* w, int64_t taborder) {
  if (!w) return;
  w->FOCUSABLE = -1;
  (void)GUI_SETTABORDER(w, taborder);  // the widget was checked above
}

bool GUI_ISFOCUSED(const WIDGET_STRUCT_* w) { return w && w == WIDGET_FOCUS; }
bool GUI_SHOULDSHOWFOCUS(const WIDGET_STRUCT_* w) { return GUI_ISFOCUSED(w) && GUI_KEYBOARDFOCUSVISIBLE; }
bool GUI_WIDGETHASNAVIGATION(const WIDGET_STRUCT_* w) { return GUI_ISFOCUSED(w); }
bool GUI_WIDGETHASPOINTER(const WIDGET_STRUCT_* w) { return w && w == WIDGET_LAST_POINTER_TARGET; }
WIDGET_STRUCT_* GUI_GETPOINTERCAPTURE() { return WIDGET_POINTER_CAPTURE; }

bool GUI_FOCUSFIRST() {
  // Dropping the focus first makes the forward move start from nothing instead of from the old
  // widget.
  GUI_SETFOCUS(nullptr);
  GUI_MOVEFOCUS(false);
  return WIDGET_FOCUS != nullptr;
}

bool GUI_FOCUSNEXT(int64_t direction) {
  // Only a negative direction goes backwards; 0 counts as forwards.
  GUI_MOVEFOCUS(direction < 0);
  return WIDGET_FOCUS != nullptr;
}

void GUI_SETDIRECTIONALFOCUS(bool on) { ZIBGUI_NAV_DIRECTIONAL = on ? -1 : 0; }

void GUI_SETFOCUSNEIGHBOR(WIDGET_STRUCT_* w, int64_t direction, WIDGET_STRUCT_* neighbour) {
  if (!w || direction < 0 || direction > 3) return;
  if (neighbour && !GUI_ISWIDGETREGISTERED(neighbour)) return;
  w->FOCUSNEIGHBORS[direction] = neighbour;
  // The id is stored with the pointer for the check in directionalFocus; passing none removes the
  // neighbour.
  w->FOCUSNEIGHBORIDS[direction] = neighbour ? neighbour->REGISTRYID : 0;
}

bool GUI_SETDEFAULTBUTTON(WIDGET_STRUCT_* w) { return GUI_SETDEFAULTACTION(w, -1); }
bool GUI_SETCANCELBUTTON(WIDGET_STRUCT_* w) { return GUI_SETCANCELACTION(w, -1); }

void BUTTON_SETKEYBOARDFOCUSORDER(WIDGET_STRUCT_* button, int64_t taborder) { GUI_SETFOCUSABLE(button, taborder); }
void BUTTON_SETKEYBOARDSELECTED(WIDGET_STRUCT_* button, int64_t flag) { BUTTON_SETSELECTED(button, flag); }

void BUTTON_SETKEYBOARDSHORTCUT(WIDGET_STRUCT_* button, std::string_view text) {
  if (!BUTTON_ISBUTTON(button)) return;
  // Only the first non-blank byte is kept, in upper case: " save" gives "S". Blank text gives an
  // empty key, which clears the shortcut.
  const size_t first = text.find_first_not_of(" \t\r\n");
  std::string key;
  if (first != std::string_view::npos)
    key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text[first]))));
  // A key that cannot be stored leaves none rather than the one before.
  if (!GUITEXT_ASSIGN(button->SHORTCUTKEY, key)) GUITEXT_RELEASE(button->SHORTCUTKEY);
}
