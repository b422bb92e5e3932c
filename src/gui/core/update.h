// The per-frame update pass: the input snapshot, pointer routing (capture
// from press to release, bring-to-front on a click, focus by click), Tab,
// the dialog keys and mnemonics, and every live widget's update callback
// under the dispatch mask, restarting when a callback removes its widget.
// Also layout resolution (screen positions and effective flags), the
// viewport the GUI lays out against, bringing a window to the front, the
// pointer hit tests and the read-only pointer queries.
#pragma once
#include <cstdint>
#include <string>

#include "gui/core/widget.h"

using GUIINPUTROUTEPROC = void (*)(int64_t context);

extern int64_t GUI_PREVIOUSMOUSEBUTTONS;
extern WIDGET_STRUCT_* GUI_LASTUPDATECURSORTARGET;
extern int64_t GUI_LASTUPDATEPOINTERDETAILSVALID;
extern int64_t GUI_LASTUPDATEPOINTERX, GUI_LASTUPDATEPOINTERY;
extern GUIINPUTROUTEPROC GUI_INPUTROUTEHANDLER;
extern int64_t GUI_INPUTROUTECONTEXT;
extern int64_t GUI_VIEWPORTWIDTH, GUI_VIEWPORTHEIGHT;
extern int64_t GUI_PREPAREDVIEWPORTVALID;
extern int64_t GUI_PREPAREDVIEWPORTCHANGED;
// Restarts of the widget walk in the last pass, for the tests and benchmarks.
extern int64_t GUI_UPDATERESTARTCOUNT;

// The frame.
bool GUI_PREPAREUPDATEFRAME();
void GUI_UPDATEALL(int64_t a1, int64_t a2, int64_t useprepared, int64_t a4);
void GUI_UPDATEALLWITHKEYBOARDLAYOUTSKIP(int64_t a1, int64_t a2, int64_t useprepared, int64_t a4, int64_t a5);
void GUI_SETINPUTROUTEHANDLER(GUIINPUTROUTEPROC handler, int64_t context);

// Layout and the viewport.
void GUI_RESOLVELAYOUT();
void GUI_SYNCHRONIZELAYOUT();
void GUI_REFRESHLAYOUT();
void GUI_SETVIEWPORTSIZE(int64_t width, int64_t height);
void GUI_GETVIEWPORTSIZE(int64_t* width, int64_t* height);
void GUI_BRINGTOFRONT(WIDGET_STRUCT_* w);

// Hit tests and pointer queries.
[[nodiscard]] bool GUI_POINTWITHINWIDGET(const WIDGET_STRUCT_* w, int64_t x, int64_t y);
[[nodiscard]] bool GUI_POINTWITHINPARENTCLIENTS(WIDGET_STRUCT_* w, int64_t x, int64_t y);
WIDGET_STRUCT_* GUI_FINDTOPMOSTWINDOWAT(int64_t x, int64_t y);
void GUI_FINDTOPMOSTPOINTERTARGETS(int64_t x, int64_t y, WIDGET_STRUCT_** pointer, WIDGET_STRUCT_** cursor,
                                   bool wantpointer, bool wantcursor);
WIDGET_STRUCT_* GUI_FINDTOPMOSTPOINTERWIDGET(int64_t x, int64_t y);
WIDGET_STRUCT_* GUI_FINDTOPMOSTCURSORWIDGET(int64_t x, int64_t y);
WIDGET_STRUCT_* GUI_FINDGLOBALKEYBOARDWIDGET(WIDGET_STRUCT_* scope);
[[nodiscard]] bool GUI_ISPOINTERTARGET(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_ISPOINTERTARGETAT(const WIDGET_STRUCT_* w, int64_t x, int64_t y);
std::string GUI_GETPOINTERWIDGETNAMEAT(int64_t x, int64_t y);
void GUI_GETPOINTERDETAILSAT(int64_t x, int64_t y, std::string* name, int64_t* style, bool resolved);
[[nodiscard]] bool GUI_GETLASTUPDATEPOINTERDETAILS(std::string* name, int64_t* style);
void GUI_INVALIDATELASTUPDATEPOINTERDETAILS();
void GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
std::string GUI_GETPOINTERCAPTURENAME();
