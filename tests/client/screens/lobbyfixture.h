// The lobby tests' fixture: the client started with the lobby screen and the
// disconnect dialog installed (and nothing else), a loopback-only adapter
// list, canvases of any size, and what a widget shows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "../clientfixture.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/presentation/disconnectdialog.h"
#include "client/screens/lobby.h"
#include "client/screens/lobbylayout.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "gui/widgets/label.h"
#include "multiplayer/adapters.h"

struct LOBBYADAPTERS {
  static inline std::vector<std::string> LIST = {"127.0.0.1"};
  static bool SOURCE(std::vector<std::string>& addresses) {
    addresses = LIST;
    return true;
  }
};

struct LOBBYRECT {
  int64_t X, Y, WIDTH, HEIGHT;
  bool operator==(const LOBBYRECT&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LOBBYRECT& r) {
  return out << "(" << r.X << ", " << r.Y << ", " << r.WIDTH << ", " << r.HEIGHT << ")";
}

class LobbyTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    LOBBYADAPTERS::LIST = {"127.0.0.1"};
    MULTIPLAYERADAPTERSETSOURCE(LOBBYADAPTERS::SOURCE);
    CLIENTINSTALLLOBBYSCREEN();
    startClient();
    forgetLayouts();
  }
  // The layouts remember their last canvas for the whole run: one made on a
  // canvas no test uses lets every test start from a first layout.
  static void forgetLayouts() {
    setCanvas(999, 999);
    int64_t first = -1, size = 0;
    CLIENTLAYOUTMULTIPLAYERLOBBY(0, first, size);
    SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(true);
    CLIENTLAYOUTMULTIPLAYERDISCONNECT();
    SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(false);
    setCanvas(1280, 720);
  }
  void TearDown() override {
    MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
    MULTIPLAYERDISCOVERYSCANSTOP(SCREENSTATE.MULTIPLAYERDISCOVERY);
    ClientTest::TearDown();
    MULTIPLAYERADAPTERSETSOURCE(nullptr);
  }
  static void setCanvas(int64_t width, int64_t height) {
    ZIBGUI_NAV_LOGICAL_W = width;
    ZIBGUI_NAV_LOGICAL_H = height;
  }
  static const WIDGET_STRUCT_* widget(std::string_view id) { return GUI_FINDWIDGET(id); }
  static LOBBYRECT bounds(std::string_view id) {
    const WIDGET_STRUCT_* w = widget(id);
    if (!w) return {-1, -1, -1, -1};
    return {w->X, w->Y, w->WIDTH, w->HEIGHT};
  }
  static std::string text(std::string_view id) {
    const WIDGET_STRUCT_* w = widget(id);
    if (!w) return "<none>";
    if (LABEL_ISLABEL(w)) return LABEL_GETTEXT(w);
    return GETTEXTBOXTEXT(id);
  }
  static bool visibleFlag(std::string_view id) {
    const WIDGET_STRUCT_* w = widget(id);
    return w && w->VISIBLE;
  }
  static bool enabled(std::string_view id) {
    const WIDGET_STRUCT_* w = widget(id);
    return w && w->ENABLED;
  }
  static std::string slot(int64_t i, std::string_view suffix) { return CLIENTLOBBYSLOTID(i, suffix); }
};
