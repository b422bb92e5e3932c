// Main menu screenshot, run under a virtual X server (xvfb-run) beside the
// window smoke test: starts the client in the real window, steps frames
// through its one-frame entry to the main menu at the display's cadence,
// saves the window as the X server shows it as a screenshot (a binary PPM
// image) under out/screenshots, checked against the page the client
// presented and against the main menu's widgets; shows that this look
// catches an operations prompt's panel over the menu and one pixel off the
// page; then asks the window manager protocol to close the window, as its
// close button does, and checks that the client ends at once and shuts down
// with exit code 0.
// Exit code 0 when all of that holds, 1 with a message otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "gui/core/widget.h"
#include "gui/widgets/listbox.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/displaypage.h"
#include "platform/host.h"
#include "support/xwindow.h"
#include "client/smoke/windowrun.h"

namespace {

int fail(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  return 1;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!windowrun::enterOwnFolder()) return fail(windowrun::failure.c_str());
  // The pace is checked in real time, so this run keeps the real clock.
  windowrun::start(true);
  if (CLIENT.CURRENTSCREEN != SCREENMAINMENU) return fail("Start-up did not enter the main menu.");

  // Frames at the display's cadence: 30 presented frames take about half a
  // second at 60 frames per second.
  const double start = BACKEND_CLOCK();
  constexpr int FRAMES = 30;
  for (int i = 0; i < FRAMES && CLIENT.CLIENTRUNNING; ++i) CLIENTRUNFRAME();
  const double elapsed = BACKEND_PRESENTATIONELAPSEDSECONDS(start, BACKEND_CLOCK());
  if (!CLIENT.CLIENTRUNNING) return fail("The client stopped on its own.");
  if (elapsed < (FRAMES - 2) / 60.0) {
    std::fprintf(stderr, "%d frames took %.3f s: faster than 60 frames per second.\n", FRAMES, elapsed);
    return 1;
  }

  if (!windowrun::screenshot("main_menu")) return fail(windowrun::failure.c_str());
  std::printf("main menu: %d frames in %.3f s, renderer %s\n", FRAMES, elapsed, HOST_SDLRENDERERNAME());

  // The look can fail: an operations prompt's panel over the main menu is
  // named, and a page pixel that the screen does not show is counted.
  SETWIDGETACTIVE("ops_confirmation_panel_fill", -1);
  CLIENTRUNFRAME();
  const std::string strays = screenlook::strayWidgets();
  SETWIDGETACTIVE("ops_confirmation_panel_fill", 0);
  if (strays.find("\"ops_confirmation_panel_fill\"") == std::string::npos ||
      strays.find("made by the operations group") == std::string::npos)
    return fail("A prompt's panel shown over the main menu was not seen.");
  CLIENTRUNFRAME();
  if (!screenlook::strayWidgets().empty()) return fail("The prompt's panel did not go again.");
  std::vector<uint32_t> shown;
  int64_t w = 0, h = 0, depth = 0;
  PAGE_INFO(&w, &h, &depth);
  uint32_t* page = const_cast<uint32_t*>(PAGE_VISIBLEPIXELS());
  page[w * 10 + 20] ^= 0x000100u;
  const std::string mismatch = screenlook::windowMatchesPage(shown, w, h);
  page[w * 10 + 20] ^= 0x000100u;
  if (mismatch.rfind("1 of ", 0) != 0 || mismatch.find(" at 20,10 ") == std::string::npos)
    return fail("A page pixel that the screen does not show was not counted.");

  // The caption check can fail too: list rows drawn twice as large, which
  // the list cuts at its edge without "...", and a label laid over a
  // button's caption, are named. They are read off the widgets as they
  // stand, before a layout puts them back.
  WIDGET_STRUCT_* list = GUI_FINDWIDGET("campaign_faction_list");
  WIDGET_STRUCT_* label = GUI_FINDWIDGET("campaign_callsign_label");
  const WIDGET_STRUCT_* exit = GUI_FINDWIDGET("main_exit");
  if (!list || !LISTBOX_DATA(list) || !label || !exit) return fail("The main menu has no campaign list.");
  if (const std::string faults = screenlook::captionFaults(); !faults.empty()) return fail(faults.c_str());
  LISTBOXDATA* rows = LISTBOX_DATA(list);
  // Started where no content is, the list is empty: it is lent a row.
  const bool lent = rows->COUNT == 0;
  if (lent && !LISTBOX_ADDITEM(list, "9. The Long Watch of the Outer Lanes")) return fail("No row could be lent.");
  const int64_t textScale = rows->TEXTSCALE;
  rows->TEXTSCALE = 2;
  const int64_t labelX = label->ABSX, labelY = label->ABSY;
  label->ABSX = exit->ABSX + exit->WIDTH / 2 - 20;
  label->ABSY = exit->ABSY + exit->HEIGHT / 2 - 6;
  const std::string cramped = screenlook::captionFaults();
  std::string rowFaults;
  const auto collect = [&](const std::string& what) { rowFaults += what + "\n"; };
  screenlook::listRowFaults(list, collect);
  rows->TEXTSCALE = textScale;
  if (lent) LISTBOX_CLEAR(list);
  label->ABSX = labelX;
  label->ABSY = labelY;
  if (rowFaults.find("the list \"campaign_faction_list\" row") == std::string::npos ||
      rowFaults.find("cut without \"...\"") == std::string::npos)
    return fail(("List rows cut at the list's edge were not seen: " + rowFaults).c_str());
  if (cramped.find("covers the button \"main_exit\"") == std::string::npos)
    return fail("A label over a button's caption was not seen.");
  windowrun::frames(3);

  // The other window shapes, each looked at as it settles.
  for (const auto& shape : {std::pair{390, 844}, std::pair{844, 390}}) {
    if (!windowrun::sizeWindow(shape.first, shape.second)) return fail(windowrun::failure.c_str());
    windowrun::frames(10);
    if (!windowrun::screenshot("main_menu_" + std::to_string(shape.first) + "x" + std::to_string(shape.second)))
      return fail(windowrun::failure.c_str());
  }
  if (!windowrun::failure.empty()) return fail(windowrun::failure.c_str());

  if (!xwindow::sendCloseRequest()) return fail("No window titled \"Vardane\" took the close request.");
  // The request reaches the client's snapshot within a few frames; on the
  // main menu it ends the loop at once.
  int frames = 0;
  for (; frames < 200 && CLIENT.CLIENTRUNNING; ++frames) windowrun::frames(1);
  if (CLIENT.CLIENTRUNNING) return fail("The close request did not end the client.");
  if (CLIENT.QUITDIALOG) return fail("The main menu asked before quitting.");
  const int status = CLIENTSHUTDOWN();
  std::printf("closed after %d frames, exit code %d\n", frames, status);
  return status;
}
