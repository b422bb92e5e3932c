// The canvas: a widget whose drawing and per-frame work the application
// supplies, a draw procedure called inside a clip of its rectangle and an
// update procedure called every frame, both with a context pointer. The
// canvas tracks the pointer relative to its rectangle (position and buttons
// of this and the previous frame) and, when clickable, counts clicks whose
// press and release both fell inside. Made focusable, its update procedure
// receives the keyboard through the GUI core's routing.
//
// A widget is a canvas when it has a record and its destroy callback is
// CANVAS_DESTROY; every procedure here checks that before it touches a
// record, and answers -1, 0 or none for any other widget.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/core/widget.h"

using CANVASPROC = void (*)(WIDGET_STRUCT_* w, void* context);

struct CANVASDATA {
  CANVASPROC DRAWPROC;
  CANVASPROC UPDATEPROC;
  void* CONTEXT;
  int64_t POINTERX, POINTERY;  // from the resolved top-left, -1 while outside
  int64_t BUTTONS;
  int64_t PREVIOUSBUTTONS;
  int64_t CLICKABLE;
  int64_t ARMED;
  int64_t LASTBUTTONS;
  int64_t ACTIVATIONCOUNT;
};

// None for a width or height of 0 or less, or when memory runs out
// (nothing is left allocated).
WIDGET_STRUCT_* CANVAS_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                              CANVASPROC draw, CANVASPROC update, void* context);
void CANVAS_DESTROY(WIDGET_STRUCT_* w);
void CANVAS_RENDER(WIDGET_STRUCT_* w);
void CANVAS_UPDATE(WIDGET_STRUCT_* w);
void CANVAS_CANCELINPUT(WIDGET_STRUCT_* w);

// A click under way when this is called does not count.
[[nodiscard]] bool CANVAS_SETCLICKABLE(WIDGET_STRUCT_* w, int64_t flag);
int64_t CANVAS_GETACTIVATIONCOUNT(const WIDGET_STRUCT_* w);
int64_t CANVAS_GETPOINTERX(const WIDGET_STRUCT_* w);
int64_t CANVAS_GETPOINTERY(const WIDGET_STRUCT_* w);
int64_t CANVAS_GETPOINTERBUTTONS(const WIDGET_STRUCT_* w);
int64_t CANVAS_GETPREVIOUSPOINTERBUTTONS(const WIDGET_STRUCT_* w);
void* CANVAS_GETCONTEXT(const WIDGET_STRUCT_* w);
void CANVAS_SETCONTEXT(WIDGET_STRUCT_* w, void* context);
// Switching it off while the canvas holds the focus clears the focus.
void CANVAS_SETFOCUSABLE(WIDGET_STRUCT_* w, int64_t flag);
