// One player's program in the lobby, headless, for the multi-process lobby
// tests on 127.0.0.1: the client main program with every screen built, its
// buttons pressed as the keyboard presses them and its fields filled as a
// player types them, its adapter list loopback only.
//
//   lobbypeer host PORT [MAP]  hosts (on MAP, an authored map under
//                              OpenData/maps, when given), starts the match
//                              once the joined player is ready, prints
//                              "screen N" on reaching the match, then
//                              "dialog" once the host is asked about a
//                              departed player, and exits 0
//   lobbypeer join PORT        joins 127.0.0.1, readies, prints "screen N"
//                              on reaching the match and goes on running
//   lobbypeer scan PORT        scans 127.0.0.0/24, prints "found ADDRESS"
//                              for the host it selects, and exits 0
// Every role exits 1 with a line on standard error after 60 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/lobby.h"
#include "client/screens/mainmenu.h"
#include "common/netguard.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "multiplayer/adapters.h"
#include "platform/display.h"
#include "platform/host.h"

namespace {

constexpr auto LIMIT = std::chrono::seconds(60);

bool loopbackOnly(std::vector<std::string>& addresses) {
  addresses = {"127.0.0.1"};
  return true;
}

// The button to press in the next frame. It is pressed after the frame's
// input pass, as a key press lands, right before the screen reads its
// buttons.
const char* pending = nullptr;

void pressPending(std::string_view step) {
  if (!pending || step != "BACKEND_WINDOWCLOSEREQUESTED") return;
  BUTTON_ACTIVATE(GUI_FINDWIDGET(pending));
  pending = nullptr;
}

void press(const char* id) {
  pending = id;
  CLIENTRUNFRAME();
}

bool shown(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && w->VISIBLE && w->ENABLED;
}

bool inMatch() {
  return CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION || CLIENT.CURRENTSCREEN == SCREENOPERATIONS;
}

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int fail(const char* role) {
  std::fprintf(stderr, "%s: nothing happened within the time limit; status: %s\n", role,
               CLIENT.LOBBYSTATUSTEXT.c_str());
  return 1;
}

// Every status line the lobby shows goes to standard error, so that a failed
// run tells what it saw.
void traceStatus() {
  static std::string shown;
  if (CLIENT.LOBBYSTATUSTEXT == shown) return;
  shown = CLIENT.LOBBYSTATUSTEXT;
  std::fprintf(stderr, "status: %s\n", shown.c_str());
}

template <class STEP>
bool runUntil(STEP done) {
  const auto until = std::chrono::steady_clock::now() + LIMIT;
  while (std::chrono::steady_clock::now() < until) {
    CLIENTRUNFRAME();
    traceStatus();
    if (done()) return true;
  }
  return false;
}

int host(const std::string& map) {
  if (!map.empty()) SETTEXTBOXTEXT("multiplayer_map", map);
  press("multiplayer_host_button");
  if (MULTIPLAYERWORKER.mode != MULTIPLAYERWORKERHOST) return fail("host");
  say("hosting");
  // The joined player, not a CPU slot the map put there, must be ready.
  if (!runUntil([] {
        return MULTIPLAYERLOBBY.SLOTCONTROLLER[1] == MULTIPLAYERLOBBYHUMAN && MULTIPLAYERLOBBY.SLOTCONNECTED[1] &&
               MULTIPLAYERLOBBY.SLOTREADY[1];
      }))
    return fail("host");
  press("multiplayer_start_button");
  if (!runUntil(inMatch)) return fail("host");
  say("screen " + std::to_string(CLIENT.CURRENTSCREEN));
  if (!runUntil([] { return MULTIPLAYERDISCONNECTPEER >= 0 && shown("multiplayer_disconnect_backdrop_fill"); }))
    return fail("host");
  say("dialog " + LABEL_GETTEXT(GUI_FINDWIDGET("multiplayer_disconnect_detail")));
  return 0;
}

int join() {
  press("multiplayer_join_button");
  if (MULTIPLAYERWORKER.mode != MULTIPLAYERWORKERCLIENT) return fail("join");
  if (!runUntil([] { return shown("multiplayer_ready_button"); })) return fail("join");
  press("multiplayer_ready_button");
  if (!runUntil(inMatch)) return fail("join");
  say("screen " + std::to_string(CLIENT.CURRENTSCREEN));
  runUntil([] { return false; });  // the test ends it
  return 0;
}

int scan() {
  SETTEXTBOXTEXT("multiplayer_host", "127.0.0.0/24");
  press("multiplayer_scan_button");
  if (!runUntil([] { return CLIENT.LOBBYSTATUSTEXT.rfind("Found ", 0) == 0; })) return fail("scan");
  say("found " + GETTEXTBOXTEXT("multiplayer_host"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  NETGUARDSETLOOPBACKONLY(true);
  if (argc < 3) {
    std::fprintf(stderr, "usage: lobbypeer host PORT [MAP] | join PORT | scan PORT\n");
    return 1;
  }
  const std::string role = argv[1];
  MULTIPLAYERADAPTERSETSOURCE(loopbackOnly);
  HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
  CLIENTINSTALLSCREENS();
  CLIENTHOOK.OBSERVE = pressPending;
  CLIENTSTARTUP();
  BACKEND_SETFRAMELIMIT(0);
  MAINMENUSERVICE.ENTERMULTIPLAYERMENU();
  CLIENTRUNFRAME();
  SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
  SETTEXTBOXTEXT("multiplayer_port", argv[2]);
  int status = 1;
  if (role == "host") status = host(argc > 3 ? argv[3] : "");
  if (role == "join") status = join();
  if (role == "scan") status = scan();
  CLIENTSHUTDOWN();
  return status;
}
