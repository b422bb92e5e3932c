// The steps the window runs share under a virtual X server: the first
// failure kept, frames run, keys and clicks sent through the real window,
// screenshots saved under out/screenshots (each one also looked at: the
// window's pixels are the presented page, and no widget of another screen
// shows), a session handed to the client as a loaded one, the client started
// and its window sized, and every window shape run in turn.
#pragma once
#include <errno.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/operationsflow.h"
#include "client/smoke/drawntext.h"
#include "client/smoke/screendigest.h"
#include "client/smoke/screenlook.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/input.h"
#include "support/xwindow.h"

namespace windowrun {

inline std::string failure;

inline bool check(bool condition, const std::string& message) {
  if (!condition && failure.empty()) failure = message;
  return condition;
}

// The screen whose first settled frame was last compared with the window.
inline CLIENTSCREEN lookedAt = SCREENNONE;

// Every frame that began and ended on one screen is looked at: no widget of
// another screen may show, and every frame it presented shows each caption
// inside its box (screenlook::captionFaults); on the first such frame of a
// screen the window's pixels must also be the presented page.
inline void frames(int count) {
  for (int i = 0; i < count && CLIENT.CLIENTRUNNING; ++i) {
    const int64_t shownBefore = CLIENT.FRAMESSHOWN;
    DRAWRECORD_START();
    CLIENTRUNFRAME();
    DRAWRECORD_STOP();
    const CLIENTSCREEN screen = CLIENT.CURRENTSCREEN;
    if (!CLIENT.CLIENTRUNNING || CLIENT.FRAME.FRAMESTARTSCREEN != screen) continue;
    const std::string strays = screenlook::strayWidgets();
    check(strays.empty(), "After a frame: " + strays);
    if (CLIENT.FRAMESSHOWN != shownBefore) {
      // Each new fault is also told on standard error, so that one run lists
      // them all.
      static std::set<std::string> told;
      const std::string cramped = screenlook::captionFaults() + drawntext::frameFaults();
      check(cramped.empty(), "After a frame: " + cramped);
      if (!cramped.empty() && told.insert(cramped).second) {
        std::fprintf(stderr, "%s\n", cramped.c_str());
        // The frame is kept for a look: out/screenshots/caption_fault_<n>.ppm.
        std::vector<uint32_t> pixels;
        int64_t w = 0, h = 0;
        std::error_code error;
        std::filesystem::create_directories(VARDANE_SCREENSHOT_DIR, error);
        const std::string path = std::string(VARDANE_SCREENSHOT_DIR) + "/caption_fault_" + std::to_string(::getpid()) +
                                 "_" + std::to_string(told.size()) + ".ppm";
        if (screenlook::windowMatchesPage(pixels, w, h).empty() && xwindow::savePpm(path, pixels, w, h))
          std::fprintf(stderr, "  (the frame: %s)\n", path.c_str());
      }
    }
    if (screen == lookedAt) continue;
    lookedAt = screen;
    std::vector<uint32_t> pixels;
    int64_t w = 0, h = 0;
    const std::string mismatch = screenlook::windowMatchesPage(pixels, w, h);
    check(mismatch.empty(), "On reaching the " + screenlook::screenName(screen) + " screen: " + mismatch);
  }
}

// Three frames, and more until a frame has seen the keyboard change: on a
// busy machine the window system may hand a key over after the three, and
// a check made then would find the key not yet taken. Bounded: a key never
// seen is left to the caller's check of what it should have done.
inline void framesUntilKeyboard() {
  constexpr int64_t KEYBOARDACTIVITY = 16;  // the frame activity bit of a key's press or release
  bool seen = false;
  for (int i = 0; i < 3 && CLIENT.CLIENTRUNNING; ++i) {
    frames(1);
    seen = seen || (INPUT_FRAMEACTIVITYFLAGS() & KEYBOARDACTIVITY) != 0;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!seen && CLIENT.CLIENTRUNNING && std::chrono::steady_clock::now() < until) {
    frames(1);
    seen = (INPUT_FRAMEACTIVITYFLAGS() & KEYBOARDACTIVITY) != 0;
  }
}

// A key pressed and released through the window, three frames each and
// more until the program has seen each; false when the press did not reach
// the window. With `explain` that is kept as the failure and nothing more
// is sent.
inline bool key(KeySym sym, bool explain = false) {
  const bool sent = xwindow::sendKey(sym, true);
  if (explain && !check(sent, "The key could not reach the window.")) return false;
  framesUntilKeyboard();
  xwindow::sendKey(sym, false);
  framesUntilKeyboard();
  return sent;
}

// The window's pixels per logical pixel, each way, where the canvas is shown.
inline void scale(double& sx, double& sy) {
  sx = static_cast<double>(ZIBGUI_NAV_VIEW_W) / static_cast<double>(ZIBGUI_NAV_LOGICAL_W);
  sy = static_cast<double>(ZIBGUI_NAV_VIEW_H) / static_cast<double>(ZIBGUI_NAV_LOGICAL_H);
}

// A logical point of the canvas as a window pixel: a window larger than the
// canvas shows it in its middle.
inline void windowPoint(double x, double y, int64_t& wx, int64_t& wy) {
  double sx = 1, sy = 1;
  scale(sx, sy);
  wx = static_cast<int64_t>(x * sx + 0.5) + ZIBGUI_NAV_OFFSET_X;
  wy = static_cast<int64_t>(y * sy + 0.5) + ZIBGUI_NAV_OFFSET_Y;
}

// Three frames, and more until the program has seen the left button down
// (or up): on a busy machine the window system may hand the click over
// after the three. Bounded: a button never seen is left to the caller's
// check of what the click should have done.
inline void framesUntilButton(bool down) {
  frames(3);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (CLIENT.CLIENTRUNNING && ((INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) != 0) != down &&
         std::chrono::steady_clock::now() < until)
    frames(1);
}

// A click in the middle of the widget, as the user's pointer gives it; false
// when the widget is not shown or the pointer cannot reach the window, and
// with `explain` that reason kept as the failure.
inline bool click(const char* id, bool explain = false) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  const bool found = w && w->EFFECTIVEVISIBLE;
  if (explain) check(found, std::string("No button \"") + id + "\" to click.");
  if (!found) return false;
  int64_t x = 0, y = 0;
  windowPoint(static_cast<double>(w->ABSX + w->WIDTH / 2), static_cast<double>(w->ABSY + w->HEIGHT / 2), x, y);
  const bool pressed = xwindow::sendButton(x, y, true);
  if (explain) check(pressed, "The pointer could not reach the window.");
  if (!pressed) return false;
  framesUntilButton(true);
  xwindow::sendButton(x, y, false);
  framesUntilButton(false);
  return true;
}

// A left click at a logical point of the canvas through the real window.
inline void clickAt(int64_t x, int64_t y) {
  int64_t wx = 0, wy = 0;
  windowPoint(static_cast<double>(x), static_cast<double>(y), wx, wy);
  check(xwindow::sendButton(wx, wy, true), "The map could not be clicked.");
  framesUntilButton(true);
  xwindow::sendButton(wx, wy, false);
  framesUntilButton(false);
}

// The widget clicked and three frames run; true when the client is then on
// `screen`.
inline bool reach(const char* id, CLIENTSCREEN screen) {
  click(id);
  frames(3);
  return CLIENT.CURRENTSCREEN == screen;
}

// The game's own content copied from `from` into the run's folder as
// OpenData; false (with the failure kept) when the campaign catalog is not
// there afterwards.
inline bool installContent(const char* from, const std::filesystem::path& catalog) {
  std::error_code error;
  std::filesystem::copy(from, "OpenData", std::filesystem::copy_options::recursive, error);
  return check(!error && std::filesystem::exists(catalog), "The content was not copied.");
}

// The caption of a button or label; "" for anything else.
inline std::string caption(const std::string& id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w) return "";
  if (BUTTON_ISBUTTON(w)) return std::string(BUTTON_GETTEXT(w));
  return LABEL_ISLABEL(w) ? LABEL_GETTEXT(w) : "";
}

// A fresh folder "<run>.<pid>/<shape>" under the working folder, entered;
// false (with the failure kept) when it cannot be made.
inline bool enterRunFolder(const std::string& run, const std::string& shape) {
  const std::filesystem::path folder = std::filesystem::current_path() / (run + "." + std::to_string(::getpid())) / shape;
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  return check(!error && ::chdir(folder.c_str()) == 0, "The run's folder could not be made.");
}

// A fresh folder "<program>.<pid>" under the working folder, entered, for the
// whole run: what other runs leave in the working folder they share (a saved
// session, a map) never shows on this run's screens, so what its screenshots
// show does not hang on which runs went before. False (with the failure
// kept) when it cannot be made.
inline bool enterOwnFolder() {
  const std::filesystem::path folder =
      std::filesystem::current_path() / (std::string(program_invocation_short_name) + "." + std::to_string(::getpid()));
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  return check(!error && ::chdir(folder.c_str()) == 0, "The run's own folder could not be made.");
}

// Options, the earlier game's library and Apply, back on the main menu.
inline bool chooseEarlierLibrary() {
  click("main_options", true);
  if (!check(CLIENT.CURRENTSCREEN == SCREENOPTIONS, "Options did not open.")) return false;
  frames(3);
  click("options_original", true);
  click("options_apply", true);
  frames(2);
  if (!check(PRESENTATION.CONTENTSELECTION == 0, "Apply did not choose the earlier game's library: \"" +
                                        caption("options_status") + "\"."))
    return false;
  if (CLIENT.CURRENTSCREEN != SCREENMAINMENU) key(XK_Escape);
  return check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "The main menu did not come back after Apply.");
}

// The editor's phone layout keeps the text fields and property buttons on a
// page of their own: the page asked for, when its button is there to press.
inline void editorPage(bool properties) {
  const char* page = properties ? "editor_phone_properties" : "editor_phone_map";
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(page);
  if (w && w->EFFECTIVEVISIBLE && w->ENABLED) click(page, true);
}

// An editor button pressed on its page; true when the status line then
// reads `status` (the failure kept otherwise).
inline bool editorPress(const char* id, bool propertiesPage, const std::string& status) {
  editorPage(propertiesPage);
  if (!click(id, true)) return false;
  return check(CLIENT.EDITORSTATUSTEXT == status,
               std::string("After ") + id + " the status reads \"" + CLIENT.EDITORSTATUSTEXT + "\".");
}

inline bool shown(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && w->EFFECTIVEVISIBLE;
}

// The frame on the screen saved as out/screenshots/<name>.ppm and its size
// printed, with the logical canvas beside it when `canvas` is set. The
// picture is what the X server shows; it must be the page the client
// presented, pixel for pixel, every widget that shows must belong to the
// current screen or an open question, and it must show what was recorded
// for it (screendigest.h).
inline bool screenshot(const std::string& name, bool canvas = false) {
  std::vector<uint32_t> pixels;
  int64_t w = 0, h = 0;
  const std::string mismatch = screenlook::windowMatchesPage(pixels, w, h);
  std::error_code error;
  std::filesystem::create_directories(VARDANE_SCREENSHOT_DIR, error);
  const std::string path = std::string(VARDANE_SCREENSHOT_DIR) + "/" + name + ".ppm";
  // A window that could not be read leaves no pixels to save.
  const bool saved = w > 0 && h > 0 && !error && pixels.size() == static_cast<size_t>(w * h) &&
                     xwindow::savePpm(path, pixels, w, h);
  check(mismatch.empty(), "The screenshot " + name + ": " + mismatch);
  check(saved, "The screenshot " + path + " could not be saved.");
  const std::string strays = screenlook::strayWidgets();
  check(strays.empty(), "The screenshot " + name + ": " + strays);
  const std::string changed = saved ? screendigest::compare(name, pixels, w, h) : std::string();
  check(changed.empty(), "The screenshot " + path + ": " + changed);
  if (!changed.empty()) std::fprintf(stderr, "The screenshot %s: %s\n", path.c_str(), changed.c_str());
  if (canvas)
    std::printf("%s: %lld x %lld (canvas %lld x %lld)\n", path.c_str(), static_cast<long long>(w),
                static_cast<long long>(h), static_cast<long long>(ZIBGUI_NAV_LOGICAL_W),
                static_cast<long long>(ZIBGUI_NAV_LOGICAL_H));
  else
    std::printf("%s: %lld x %lld\n", path.c_str(), static_cast<long long>(w), static_cast<long long>(h));
  return mismatch.empty() && saved && strays.empty() && changed.empty();
}

inline void enter() {
  ENTERLOADEDSESSIONSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS,
                           OPERATIONSSTATE.WEAPONCONTROLMODE, OPERATIONSSTATE.SCANTARGETING,
                           OPERATIONSSTATE.OPERATIONSHALTED);
}

// The runs' clock. A run steps through thousands of frames, and each frame
// sleeps and keeps the presentation's pace: this clock counts every sleep the
// game asks for as time passed, without sleeping it, so the game sees time
// pass as it would (animations, the caret's blink, double clicks, the pace
// itself) while the run costs only its processor time. Every reading moves
// the clock on by a few microseconds as well, so that a wait which reads the
// clock until its time has come ends.
inline double sleptSeconds = 0.0;
inline double runClock() {
  static const auto begun = std::chrono::steady_clock::now();
  sleptSeconds += 0.00002;
  const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  return std::fmod(1000.0 + since + sleptSeconds, BACKEND_DAYSECONDS);
}
inline void runSleep(int64_t milliseconds) {
  if (milliseconds > 0) sleptSeconds += static_cast<double>(milliseconds) / 1000.0;
}

// Starts the client on its first screen, every widget marked with the step
// that made it, on the runs' clock; with realTime on the real clock, for a
// run that checks the pace in real time.
inline void start(bool realTime = false) {
  BACKEND_SETCLOCKSOURCE(realTime ? nullptr : runClock, realTime ? nullptr : runSleep);
  // Installed into the table as the program makes it: a run started again
  // wraps the screens' own procedures, not the last run's wrappers.
  CLIENTHOOK = CLIENTHOOKSEMPTY();
  CLIENTINSTALLSCREENS();
  screenlook::watchMakers();
  lookedAt = SCREENNONE;
  CLIENTSTARTUP();
}

// Sizes the started client's window after its first frames; false (with the
// failure kept) when the window does not take the size.
inline bool sizeWindow(int64_t width, int64_t height) {
  frames(2);
  if (!check(xwindow::resize(width, height), "The window could not be resized.")) return false;
  int64_t pw = 0, ph = 0;
  for (int i = 0; i < 300 && (pw != width || ph != height); ++i) {
    frames(1);
    BACKEND_GETDRAWABLESIZE(&pw, &ph);
  }
  return check(pw == width && ph == height,
               "The window did not take the size " + std::to_string(width) + "x" + std::to_string(height) + ".");
}

// Starts the client and sizes its window.
inline bool open(int64_t width, int64_t height) {
  start();
  return sizeWindow(width, height);
}

// Three frames, then the client must be on `screen`; `what` is the failure.
inline bool on(CLIENTSCREEN screen, const std::string& what) {
  frames(3);
  return check(CLIENT.CURRENTSCREEN == screen, what + " (screen " + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)) + ")");
}

// The window's close request, which must end the game; the client is shut
// down and true returned when no step failed so far.
inline bool quit() {
  if (!check(xwindow::sendCloseRequest(), "No game window took the close request.")) return false;
  for (int count = 0; count < 200 && CLIENT.CLIENTRUNNING; ++count) frames(1);
  check(!CLIENT.CLIENTRUNNING, "The close request did not end the game.");
  CLIENTSHUTDOWN();
  return failure.empty();
}

// Runs every window shape in turn, in a folder of the run's own unless it
// has made one already (`made`); the exit code of the program.
template <class RUN>
int runShapes(RUN run, const char* held, bool made = false) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!made && !enterOwnFolder()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  const int64_t shapes[3][2] = {{1280, 720}, {390, 844}, {844, 390}};
  for (const auto& s : shapes) {
    if (!run(s[0], s[1])) {
      std::fprintf(stderr, "%lld x %lld: %s\n", static_cast<long long>(s[0]), static_cast<long long>(s[1]),
                   failure.c_str());
      if (CLIENT.CLIENTRUNNING) CLIENTSHUTDOWN();
      return 1;
    }
  }
  std::printf("%s\n", held);
  return 0;
}

}  // namespace windowrun
