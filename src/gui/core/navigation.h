// The keyboard and controller navigation layer: a focused list box steps
// with the direction and page actions, a game pad's accept and back reach
// the focused widget or the dialog's default and cancel widgets, a typed
// character activates the widget carrying it as its shortcut, and (when
// switched on) the directions move the focus. It also adapts widgets at
// registration and offers input scopes that confine input to one subtree.
// Every remembered widget is used only while it is the same registered
// widget (its registry id is kept with it).
#pragma once
#include <cstdint>
#include <string_view>

struct WIDGET_STRUCT_;

extern WIDGET_STRUCT_* ZIBGUI_NAV_ACTION_TARGET;
extern int64_t ZIBGUI_NAV_ACTION_ID;
extern WIDGET_STRUCT_* ZIBGUI_NAV_SCOPE;
extern int64_t ZIBGUI_NAV_SCOPE_ID;
extern int64_t ZIBGUI_NAV_BUILDING_SCOPE;
extern int64_t ZIBGUI_NAV_DIRECTIONAL;
extern int64_t NAVIGATIONDEFAULTBUTTONSTYLE;

void GUI_NAVIGATIONATTACH(WIDGET_STRUCT_* w);
void GUI_NAVIGATIONPREPARE();
void GUI_NAVIGATIONDISPATCH();
// Clears scope, target, the building and the directional flag; the
// restyling flag stays as the client set it.
void GUI_NAVIGATIONRESET();

[[nodiscard]] bool GUI_ACTIVATEWIDGET(WIDGET_STRUCT_* w);
void GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(bool on);
void LISTBOX_NAVIGATIONCANCELINPUT(WIDGET_STRUCT_* listbox);

// Input scopes.
WIDGET_STRUCT_* GUI_BEGININPUTSCOPE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height);
void GUI_ENDINPUTSCOPEBUILD();
void GUI_SETACTIVESCOPE(WIDGET_STRUCT_* w);
WIDGET_STRUCT_* GUI_GETACTIVESCOPE();
[[nodiscard]] bool GUI_WIDGETISINACTIVESCOPE(WIDGET_STRUCT_* w);
void GUI_SHUTDOWN();

// Focus and queries.
void GUI_SETFOCUSABLE(WIDGET_STRUCT_* w, int64_t taborder);
[[nodiscard]] bool GUI_ISFOCUSED(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_SHOULDSHOWFOCUS(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_WIDGETHASNAVIGATION(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_WIDGETHASPOINTER(const WIDGET_STRUCT_* w);
WIDGET_STRUCT_* GUI_GETPOINTERCAPTURE();
[[nodiscard]] bool GUI_FOCUSFIRST();
[[nodiscard]] bool GUI_FOCUSNEXT(int64_t direction);
void GUI_SETDIRECTIONALFOCUS(bool on);
void GUI_SETFOCUSNEIGHBOR(WIDGET_STRUCT_* w, int64_t direction, WIDGET_STRUCT_* neighbour);
[[nodiscard]] bool GUI_SETDEFAULTBUTTON(WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_SETCANCELBUTTON(WIDGET_STRUCT_* w);

// Button helpers of the layer.
void BUTTON_SETKEYBOARDFOCUSORDER(WIDGET_STRUCT_* button, int64_t taborder);
void BUTTON_SETKEYBOARDSELECTED(WIDGET_STRUCT_* button, int64_t flag);
void BUTTON_SETKEYBOARDSHORTCUT(WIDGET_STRUCT_* button, std::string_view text);
