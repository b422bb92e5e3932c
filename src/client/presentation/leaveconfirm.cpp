#include "client/presentation/leaveconfirm.h"

#include <algorithm>
#include <cstdint>

#include "gui/core/focus.h"
#include "gui/core/widget.h"
#include "gui/widgets/confirmdialog.h"
#include "platform/display.h"

namespace {

// The confirm dialog refuses a narrower width.
constexpr int64_t LEAVEMINIMUMWIDTH = 320;
constexpr int64_t LEAVEWIDTH = 440;
constexpr int64_t LEAVEMARGIN = 24;

// An open dialog kept with its registry id: the record's memory is reused
// once the caller removes it.
struct OPENCONFIRM {
  WIDGET_STRUCT_* DIALOG;
  int64_t REGISTRYID;
};

OPENCONFIRM OPEN[CLIENTCONFIRMCAPACITY];
int64_t OPENCOUNT = 0;

int64_t widthFor(int64_t canvaswidth) {
  return std::max(LEAVEMINIMUMWIDTH, std::min(canvaswidth - LEAVEMARGIN, LEAVEWIDTH));
}

// The dialog at the width the canvas gives it and centred on it. A width
// the message no longer fits in keeps the width it has.
void place(WIDGET_STRUCT_* dialog, int64_t w, int64_t h) {
  (void)CONFIRMDIALOG_SETWIDTH(dialog, widthFor(w));
  const WIDGET_STRUCT_* window = CONFIRMDIALOG_GETWINDOW(dialog);
  if (!window) return;
  dialog->X = std::max<int64_t>((w - window->WIDTH) / 2, 0);
  dialog->Y = std::max<int64_t>((h - window->HEIGHT) / 2, 0);
}

void dropRemoved() {
  int64_t kept = 0;
  for (int64_t i = 0; i < OPENCOUNT; ++i)
    if (GUI_ISSAMEREGISTEREDWIDGET(OPEN[i].DIALOG, OPEN[i].REGISTRYID)) OPEN[kept++] = OPEN[i];
  OPENCOUNT = kept;
}

}  // namespace

WIDGET_STRUCT_* CLIENTCONFIRMLEAVE(std::string_view id, std::string_view title, std::string_view message,
                                   std::string_view keep, std::string_view leave) {
  dropRemoved();
  if (OPENCOUNT >= CLIENTCONFIRMCAPACITY) return nullptr;
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  CONFIRMDIALOGOPTIONS options;
  options.WIDTH = widthFor(w);
  WIDGET_STRUCT_* dialog = CONFIRMDIALOG_CREATECHOICESEX(id, title, message, 0, 0, &options, keep, -1, leave, 1, "", 0, -1);
  if (!dialog) return nullptr;
  place(dialog, w, h);
  // The question opens on its keep choice, focused and drawn so: Enter and
  // Space keep, once the question has been seen.
  GUI_KEYBOARDFOCUSVISIBLE = -1;
  OPEN[OPENCOUNT++] = OPENCONFIRM{dialog, dialog->REGISTRYID};
  return dialog;
}

void CLIENTPLACECONFIRMDIALOGS() {
  dropRemoved();
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  for (int64_t i = 0; i < OPENCOUNT; ++i) place(OPEN[i].DIALOG, w, h);
}

void CLIENTRESETCONFIRMDIALOGS() { OPENCOUNT = 0; }

void CLIENTKEEPQUESTIONSONTOP() {
  dropRemoved();
  // Oldest first, so that the newest question stays the one on top.
  for (int64_t i = 0; i < OPENCOUNT; ++i) {
    GUI_CLEARMODALROOT(OPEN[i].DIALOG);
    (void)GUI_TRYSETMODALROOT(OPEN[i].DIALOG);  // it was on the stack a moment ago: there is room
  }
}

bool CLIENTQUESTIONOPEN() {
  dropRemoved();
  return OPENCOUNT > 0;
}

void CLIENTCLOSEQUESTION(std::string_view id) {
  dropRemoved();
  for (int64_t i = 0; i < OPENCOUNT; ++i)
    if (GUITEXT_VIEW(OPEN[i].DIALOG->NAME) == id) (void)GUI_REMOVEWIDGETPTR(OPEN[i].DIALOG);  // registered: checked above
  dropRemoved();
}
