// The HTML viewer widget: a read-only, vertically scrolling view of one HTML
// document laid out as a flat list of display items, with its own private
// scroll bar (placed, updated and painted by the viewer, never registered),
// drag, wheel and keyboard scrolling, named anchors and link activation.
// The viewer never navigates: an activated link goes to the application's
// link handler and waits in a one-target slot for HTMLVIEW_POPLINK.
//
// A link handler may remove the viewer (close the window holding it): the
// frame has finished with the record before the handler runs. Loading is in
// htmlload.h. Operations take the viewer widget first; a null widget or one
// without a record gives the neutral result and changes nothing. Main thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/viewers/htmlload.h"

// An unregistered viewer (the caller adds it), or null with nothing left
// allocated.
WIDGET_STRUCT_* HTMLVIEW_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height);
void HTMLVIEW_DESTROY(WIDGET_STRUCT_* w);
void HTMLVIEW_UPDATE(WIDGET_STRUCT_* w);
void HTMLVIEW_RENDER(WIDGET_STRUCT_* w);
void HTMLVIEW_CLEAR(WIDGET_STRUCT_* w);

[[nodiscard]] bool HTMLVIEW_SETCOLORS(WIDGET_STRUCT_* w, uint32_t background, uint32_t text, uint32_t link);
[[nodiscard]] bool HTMLVIEW_SETBASEPATH(WIDGET_STRUCT_* w, std::string_view path);
std::string HTMLVIEW_GETBASEPATH(const WIDGET_STRUCT_* w);
void HTMLVIEW_SETLINKHANDLER(WIDGET_STRUCT_* w, HTMLVIEWLINKHANDLER handler, int64_t userdata);
[[nodiscard]] bool HTMLVIEW_SETIMAGEHANDLER(WIDGET_STRUCT_* w, HTMLVIEWIMAGEHANDLER handler, int64_t userdata);
void HTMLVIEW_SETRESOURCEHANDLER(WIDGET_STRUCT_* w, HTMLVIEWRESOURCEHANDLER handler, int64_t userdata);
std::string HTMLVIEW_GETTITLE(const WIDGET_STRUCT_* w);
std::string HTMLVIEW_GETPLAINTEXT(const WIDGET_STRUCT_* w);
std::string HTMLVIEW_GETLASTERROR(const WIDGET_STRUCT_* w);
int64_t HTMLVIEW_GETCONTENTHEIGHT(const WIDGET_STRUCT_* w);
int64_t HTMLVIEW_GETSCROLL(const WIDGET_STRUCT_* w);
void HTMLVIEW_SETSCROLL(WIDGET_STRUCT_* w, int64_t y);
// Letter case ignored, the name otherwise exact ("#x" is not "x"). An empty
// name (a link of a bare "#"), and "top" where no anchor has that name, go
// to the top of the page.
[[nodiscard]] bool HTMLVIEW_GOTOANCHOR(WIDGET_STRUCT_* w, std::string_view name);
// The last activated link, once; out is emptied first.
[[nodiscard]] bool HTMLVIEW_POPLINK(WIDGET_STRUCT_* w, std::string* target);

// The link under a screen point, empty for none.
std::string HTMLVIEW_LINKAT(const WIDGET_STRUCT_* w, int64_t x, int64_t y);
void HTMLVIEW_ACTIVATELINK(WIDGET_STRUCT_* w, const std::string& target);
// Key bits of the six scrolling keys.
constexpr int64_t HTMLVIEW_KEYUP = 1, HTMLVIEW_KEYDOWN = 2, HTMLVIEW_KEYHOME = 4, HTMLVIEW_KEYEND = 8,
                  HTMLVIEW_KEYPAGEUP = 16, HTMLVIEW_KEYPAGEDOWN = 32;
void HTMLVIEW_UPDATEKEYBOARD(HTMLVIEWDATA* d, int64_t viewport);
void HTMLVIEW_READKEYSTATE(int64_t scancode, int64_t bit, int64_t* held, int64_t* pressed);
[[nodiscard]] bool HTMLVIEW_KEYACTIVATED(int64_t held, int64_t pressed, int64_t previousheld, int64_t bit);
