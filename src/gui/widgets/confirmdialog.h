// The confirm dialog: a modal question box (a sub-window with a title, a
// word-wrapped message, optionally a round icon or a bordered block of
// ASCII lines, and one to three push buttons, each with a non-zero result
// code). Creation builds, lays out, registers it and makes it the modal
// root, or answers none and leaves nothing behind. The caller polls
// CONFIRMDIALOG_GETRESULTSTATE each frame and removes the dialog with
// GUI_REMOVEWIDGETPTR once it answers a code.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"

// The round icon beside the message: none, an error "X", a question "?", a
// warning "!" or an information "i".
enum : int64_t {
  CONFIRMICONNONE = 0,
  CONFIRMICONERROR = 1,
  CONFIRMICONQUESTION = 2,
  CONFIRMICONWARNING = 3,
  CONFIRMICONINFORMATION = 4,
};

struct CONFIRMDIALOGOPTIONS {
  int64_t WIDTH = 400;           // 320 .. 4096
  int64_t MAXIMUMHEIGHT = 600;   // 150 .. 4096
  int64_t ICONKIND = CONFIRMICONNONE;  // CONFIRMICON*
  int64_t DEFAULTCHOICE = 0;     // index of the choice Enter activates
  std::string ILLUSTRATION;      // up to 32 lines of printable ASCII, at most 2048 bytes
};

struct CONFIRMDIALOGDATA {
  WIDGET_STRUCT_* WINDOW;
  WIDGET_STRUCT_* MESSAGE;
  WIDGET_STRUCT_* BUTTONS[3];
  int64_t CODES[3];
  int64_t COUNT;
  int64_t CANCELCODE;
  int64_t RESULT;
  WIDGET_STRUCT_* ICON;
  WIDGET_STRUCT_* ILLUSTRATION;
  int64_t MAXIMUMHEIGHT;  // 0 for a dialog made without options: its layout is fixed
  int64_t CONFIRMFORM;
};

struct CONFIRMDIALOGICON {
  int64_t KIND;
};

WIDGET_STRUCT_* CONFIRMDIALOG_CREATE(std::string_view name, std::string_view title, std::string_view message,
                                     int64_t x, int64_t y, std::string_view confirmcaption);
WIDGET_STRUCT_* CONFIRMDIALOG_CREATECHOICES(std::string_view name, std::string_view title, std::string_view message,
                                            int64_t x, int64_t y, std::string_view caption1, int64_t code1,
                                            std::string_view caption2, int64_t code2, std::string_view caption3,
                                            int64_t code3, int64_t cancelcode);
WIDGET_STRUCT_* CONFIRMDIALOG_CREATECHOICESEX(std::string_view name, std::string_view title, std::string_view message,
                                              int64_t x, int64_t y, const CONFIRMDIALOGOPTIONS* options,
                                              std::string_view caption1, int64_t code1, std::string_view caption2,
                                              int64_t code2, std::string_view caption3, int64_t code3,
                                              int64_t cancelcode);
WIDGET_STRUCT_* CONFIRMDIALOG_CREATECONFIGURED(std::string_view name, std::string_view title, std::string_view message,
                                               int64_t x, int64_t y, std::string_view caption1, int64_t code1,
                                               std::string_view caption2, int64_t code2, std::string_view caption3,
                                               int64_t code3, int64_t cancelcode, int64_t confirmform,
                                               const CONFIRMDIALOGOPTIONS* options);

[[nodiscard]] bool CONFIRMDIALOG_ISCONFIRMDIALOG(const WIDGET_STRUCT_* w);
int64_t CONFIRMDIALOG_GETRESULTSTATE(const WIDGET_STRUCT_* dialog);
WIDGET_STRUCT_* CONFIRMDIALOG_GETACTIONBUTTON(const WIDGET_STRUCT_* dialog, int64_t index);
WIDGET_STRUCT_* CONFIRMDIALOG_GETWINDOW(const WIDGET_STRUCT_* dialog);
WIDGET_STRUCT_* CONFIRMDIALOG_GETMESSAGELABEL(const WIDGET_STRUCT_* dialog);
WIDGET_STRUCT_* CONFIRMDIALOG_GETILLUSTRATIONLABEL(const WIDGET_STRUCT_* dialog);
void CONFIRMDIALOG_SETDIALOGSTYLE(WIDGET_STRUCT_* dialog);
// Lays a dialog made with options out anew at `width` (320 .. 4096), as its
// creation would have: the message wrapped to the new width, the window as
// high as that needs, the choices on their row again. False, and the dialog
// as it was, for a dialog made without options or with an illustration, a
// width out of range, or a message that would no longer fit the dialog's
// maximum height.
[[nodiscard]] bool CONFIRMDIALOG_SETWIDTH(WIDGET_STRUCT_* dialog, int64_t width);

void CONFIRMDIALOG_DESTROY(WIDGET_STRUCT_* w);
void CONFIRMDIALOG_ONCHOICE(WIDGET_STRUCT_* button);
void CONFIRMDIALOG_ONCANCEL(WIDGET_STRUCT_* window);
WIDGET_STRUCT_* CONFIRMDIALOG_GETROOT(WIDGET_STRUCT_* w);
void CONFIRMDIALOG_RENDERICON(WIDGET_STRUCT_* w);
void CONFIRMDIALOG_DESTROYICON(WIDGET_STRUCT_* w);
int64_t CONFIRMDIALOG_ILLUSTRATIONLINECOUNT(std::string_view text);
