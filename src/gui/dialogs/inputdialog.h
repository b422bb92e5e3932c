// The input dialog: a modal question for one or two lines of text and up to
// three yes/no options, answered by accept (GUI_DIALOGACCEPTED), an
// optional alternate answer (GUI_DIALOGALTERNATE) or cancel
// (GUI_DIALOGCANCELLED: the Cancel button, the close button or Escape).
// The caller polls INPUTDIALOG_GETRESULTSTATE, reads the texts and options
// (readable in every state) and removes the dialog; it never closes itself.
// Creation is all or nothing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"

struct INPUTDIALOGDATA {
  WIDGET_STRUCT_* WINDOW;
  WIDGET_STRUCT_* PROMPTLABELS[2];
  WIDGET_STRUCT_* FIELDS[2];
  WIDGET_STRUCT_* OPTIONS[3];
  WIDGET_STRUCT_* ACCEPTBUTTON;
  WIDGET_STRUCT_* ALTERNATEBUTTON;
  WIDGET_STRUCT_* CANCELBUTTON;
  GUIDIALOGRESULT RESULTSTATE;
  // The dialog's own line under its buttons, empty until a field refuses a
  // letter it cannot take.
  WIDGET_STRUCT_* STATUSLABEL;
};

// Captions, the title and the prompts lose their outer spaces; the initial
// texts are kept as given. None for a blank first prompt.
WIDGET_STRUCT_* INPUTDIALOG_CREATE(std::string_view name, std::string_view title, std::string_view prompt1,
                                   std::string_view text1, std::string_view prompt2, std::string_view text2,
                                   std::string_view option1, int64_t checked1, std::string_view option2,
                                   int64_t checked2, int64_t x, int64_t y, std::string_view acceptcaption,
                                   std::string_view option3, int64_t checked3, std::string_view alternatecaption);
// Each answers only for a root made by INPUTDIALOG_CREATE: 0, "", false or
// none for any other widget.
GUIDIALOGRESULT INPUTDIALOG_GETRESULTSTATE(const WIDGET_STRUCT_* dialog);
std::string INPUTDIALOG_GETTEXT(const WIDGET_STRUCT_* dialog, int64_t index);
[[nodiscard]] bool INPUTDIALOG_GETOPTION(const WIDGET_STRUCT_* dialog, int64_t index);
[[nodiscard]] bool INPUTDIALOG_SETCOLORS(WIDGET_STRUCT_* dialog, uint32_t text, uint32_t background);
WIDGET_STRUCT_* INPUTDIALOG_GETFIELDWIDGET(const WIDGET_STRUCT_* dialog, int64_t index);
// 0 the accept button, 1 the Cancel button; never the alternate one.
WIDGET_STRUCT_* INPUTDIALOG_GETACTIONBUTTON(const WIDGET_STRUCT_* dialog, int64_t index);
void INPUTDIALOG_DESTROY(WIDGET_STRUCT_* root);

WIDGET_STRUCT_* INPUTDIALOG_GETROOT(WIDGET_STRUCT_* w);
void INPUTDIALOG_ONACCEPT(WIDGET_STRUCT_* w);
void INPUTDIALOG_ONALTERNATE(WIDGET_STRUCT_* w);
void INPUTDIALOG_ONCANCEL(WIDGET_STRUCT_* w);
// The window's update: the sub-window's own, then a letter a field refused
// said on the dialog's status line.
void INPUTDIALOG_WINDOWUPDATE(WIDGET_STRUCT_* window);
