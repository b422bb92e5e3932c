#include "client/presentation/leaveconfirm.h"

#include <algorithm>
#include <cstdint>

#include "gui/widgets/confirmdialog.h"
#include "platform/display.h"

// The confirm dialog refuses a narrower width.
constexpr int64_t LEAVEMINIMUMWIDTH = 320;
constexpr int64_t LEAVEWIDTH = 440;
constexpr int64_t LEAVEMARGIN = 24;
constexpr int64_t LEAVEHEIGHTGUESS = 180;  // centres the dialog before its height is known

WIDGET_STRUCT_* CLIENTCONFIRMLEAVE(std::string_view id, std::string_view title, std::string_view message,
                                   std::string_view keep, std::string_view leave) {
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  CONFIRMDIALOGOPTIONS options;
  options.WIDTH = std::max(LEAVEMINIMUMWIDTH, std::min(w - LEAVEMARGIN, LEAVEWIDTH));
  // On a canvas narrower than the floor the dialog starts at its left edge:
  // both choices then lie on the canvas.
  const int64_t x = std::max<int64_t>((w - options.WIDTH) / 2, 0);
  const int64_t y = (h - LEAVEHEIGHTGUESS) / 2;
  return CONFIRMDIALOG_CREATECHOICESEX(id, title, message, x, y, &options, keep, -1, leave, 1, "", 0, -1);
}
