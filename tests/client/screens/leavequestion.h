// Test-only: what the leave question of a match ("ops_leave_question")
// shows, read from the dialog as the player sees it.
#pragma once
#include <cstdint>
#include <string>

#include "gui/core/widget.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/subwindow.h"

struct LEAVEQUESTION {
  // The title, empty while no question asks.
  static std::string TITLE() {
    const WIDGET_STRUCT_* question = GUI_FINDWIDGET("ops_leave_question");
    const WIDGET_STRUCT_* window = question ? CONFIRMDIALOG_GETWINDOW(question) : nullptr;
    return window ? std::string(GUITEXT_VIEW(static_cast<const SUBWINDOWDATA*>(window->DATA)->TITLE)) : std::string();
  }
  static std::string TEXT() {
    const WIDGET_STRUCT_* question = GUI_FINDWIDGET("ops_leave_question");
    const WIDGET_STRUCT_* message = question ? CONFIRMDIALOG_GETMESSAGELABEL(question) : nullptr;
    return message ? std::string(GUITEXT_VIEW(*static_cast<const GUITEXT*>(message->DATA))) : std::string();
  }
  // The choice's button (0 keep, 1 leave), none while no question asks.
  static const WIDGET_STRUCT_* CHOICE(int64_t choice) {
    const WIDGET_STRUCT_* question = GUI_FINDWIDGET("ops_leave_question");
    return question ? CONFIRMDIALOG_GETACTIONBUTTON(question, choice) : nullptr;
  }
};
