// The lobby tried as players would, in the real window under a virtual X
// server, in each window shape: the main menu's Multiplayer button opens the
// lobby; Host starts the host on 127.0.0.1; a player (a client worker of
// this program) joins, readies and drops out, and the host's disconnect
// dialog offers the decisions over the lobby, where "Remove Player" closes
// the slot; the player joins again, the host starts a training match and the
// player's drop brings the dialog over the match screen, where "End Match"
// returns to the Multiplayer screen as the host's other endings do; then
// Join shows the lobby a joined player sees.
// Every screenshot is compared with the page the client presented. Only
// loopback is used, and the adapter list is loopback only.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/lobby.h"
#include "client/smoke/windowrun.h"
#include "gui/core/widget.h"
#include "common/netguard.h"
#include "multiplayer/adapters.h"
#include "multiplayer/nettest.h"
#include "multiplayer/wire.h"

namespace {

using namespace windowrun;

bool loopbackOnly(std::vector<std::string>& addresses) {
  addresses = {"127.0.0.1"};
  return true;
}

// Frames until the condition holds or about ten seconds of frames passed.
bool until(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < limit) {
    frames(1);
    if (done()) return true;
  }
  return false;
}

struct PLAYER {
  MULTIPLAYERNETWORKWORKER worker;
  PLAYER() { MULTIPLAYERNETWORKWORKERINITIALIZE(worker); }
  ~PLAYER() { MULTIPLAYERNETWORKWORKERSTOP(worker); }
  bool join(int64_t port) {
    const std::string request = "discovery host=Vardane Command slots=8";
    return MULTIPLAYERNETWORKWORKERSTARTCLIENT(worker, "127.0.0.1", port) &&
           nettest::waitFor([&] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(worker) > 0; }) &&
           MULTIPLAYERNETWORKWORKERSEND(worker, NETWIREKINDDISCOVERY, -1,
                                        std::vector<uint8_t>(request.begin(), request.end()));
  }
  bool ready() {
    MULTIPLAYERLOBBYSTATE lobby = PRESENTATION.MULTIPLAYERLOBBY;
    std::vector<uint8_t> payload;
    return MULTIPLAYERLOBBYSETSLOT(lobby, 1, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0) &&
           MULTIPLAYERLOBBYENCODE(lobby, payload) && MULTIPLAYERNETWORKWORKERSEND(worker, NETWIREKINDLOBBY, -1, payload);
  }
};

bool dialogShown() { return shown("multiplayer_disconnect_remove") && OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER >= 0; }

// The open disconnect dialog resized through the window shapes a player
// gives it: after each, every part of it that shows lies inside the window;
// back at the run's own shape after.
bool disconnectThroughShapes(int64_t width, int64_t height) {
  const WIDGET_STRUCT_* root = GUI_FINDWIDGET("multiplayer_disconnect_backdrop_fill");
  const int64_t shapes[][2] = {{844, 390}, {640, 360}, {1000, 1000}, {390, 844}, {1280, 720}};
  for (const auto& s : shapes) {
    if (!sizeWindow(s[0], s[1])) return false;
    frames(3);
    const std::string shape = std::to_string(s[0]) + "x" + std::to_string(s[1]);
    if (!check(root && root->EFFECTIVEVISIBLE && dialogShown(), "The disconnect dialog is not shown at " + shape + "."))
      return false;
    const int64_t W = ZIBGUI_NAV_LOGICAL_W, H = ZIBGUI_NAV_LOGICAL_H;
    for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
      if (!w->EFFECTIVEVISIBLE || w->WIDTH <= 0 || w->HEIGHT <= 0 || !screenlook::withinTree(w, root)) continue;
      if (!check(w->ABSX >= 0 && w->ABSY >= 0 && w->ABSX + w->WIDTH <= W && w->ABSY + w->HEIGHT <= H,
                 "The disconnect dialog at " + shape + ": \"" + std::string(GUITEXT_VIEW(w->NAME)) +
                     "\" leaves the canvas."))
        return false;
    }
    if (s[0] == 640) screenshot("lobby_disconnect_resized_" + shape);
  }
  return sizeWindow(width, height) && (frames(3), true);
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  MULTIPLAYERADAPTERSETSOURCE(loopbackOnly);
  if (!open(width, height)) return false;
  frames(3);
  if (!click("main_multiplayer", true)) return false;
  if (!check(CLIENT.CURRENTSCREEN == SCREENMULTIPLAYERLOBBY, "Multiplayer did not open the lobby.")) return false;
  frames(3);
  screenshot("lobby_" + shape);

  // The host.
  const int64_t port = nettest::freePort();
  SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
  SETTEXTBOXTEXT("multiplayer_port", std::to_string(port));
  if (!click("multiplayer_host_button", true)) return false;
  if (!check(OPERATIONSSTATE.MULTIPLAYERWORKER.mode == MULTIPLAYERWORKERHOST, "Host did not start the host."))
    return false;
  check(nettest::waitFor([] { return OPERATIONSSTATE.MULTIPLAYERWORKER.listening != 0; }), "The host never listened.");
  {
    PLAYER player;
    // The seat and the connection both shown, whichever the frames took first.
    check(player.join(port) && until([] {
            return PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[1] != 0 &&
                   MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER) > 0;
          }),
          "The player's join did not open slot 2.");
    frames(3);
    screenshot("lobby_host_" + shape);
  }
  check(until(dialogShown), "The player's drop did not bring up the host's dialog in the lobby.");
  frames(2);
  screenshot("lobby_disconnect_" + shape);
  // Resized while it waits, the dialog still answers the click below.
  if (width == 1280 && !disconnectThroughShapes(width, height)) return false;
  check(click("multiplayer_disconnect_remove", true) && !dialogShown() &&
            PRESENTATION.MULTIPLAYERLOBBY.SLOTACTIVE[1] == 0,
        "Remove Player did not close the slot.");

  // A training match, and the player's drop during it.
  {
    PLAYER player;
    check(player.join(port) && until([] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[1] != 0; }),
          "The player could not join again.");
    check(player.ready() && until([] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[1] != 0; }),
          "The player's ready was lost.");
    frames(3);
    check(click("multiplayer_start_button", true) && PRESENTATION.MULTIPLAYERMATCHACTIVE != 0,
          "Start Match did not start.");
    frames(5);
  }
  check(until(dialogShown), "The player's drop did not bring up the host's dialog over the match.");
  frames(2);
  screenshot("match_disconnect_" + shape);
  check(click("multiplayer_disconnect_end", true) && CLIENT.CURRENTSCREEN == SCREENMULTIPLAYERLOBBY &&
            CLIENT.LOBBYSTATUSTEXT == "You ended the match for every player. You are back in Multiplayer.",
        "End Match did not end the match as the host's other endings do: \"" + CLIENT.LOBBYSTATUSTEXT + "\".");

  // A joined player's lobby: a host of this program's own answers the join.
  MULTIPLAYERNETWORKWORKER remote;
  MULTIPLAYERNETWORKWORKERINITIALIZE(remote);
  const int64_t remotePort = nettest::freePort();
  check(MULTIPLAYERNETWORKWORKERSTARTHOST(remote, "127.0.0.1", remotePort) &&
            nettest::waitFor([&] { return remote.listening != 0; }),
        "The other host did not listen.");
  frames(3);
  SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
  SETTEXTBOXTEXT("multiplayer_port", std::to_string(remotePort));
  check(click("multiplayer_join_button", true) && OPERATIONSSTATE.MULTIPLAYERWORKER.mode == MULTIPLAYERWORKERCLIENT,
        "Join did not start the client.");
  MULTIPLAYERQUEUEMESSAGE message;
  check(nettest::waitFor(
            [&] { return MULTIPLAYERNETWORKWORKERPOLL(remote, message) && message.kind == NETWIREKINDDISCOVERY; }),
        "The join never reached the other host.");
  MULTIPLAYERLOBBYSTATE lobby;
  MULTIPLAYERLOBBYINITIALIZE(lobby);
  std::vector<uint8_t> payload;
  check(MULTIPLAYERLOBBYSETSLOT(lobby, 0, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0) &&
            MULTIPLAYERLOBBYSETSLOT(lobby, 1, MULTIPLAYERLOBBYHUMAN, 1, 0, -1, 0) &&
            MULTIPLAYERLOBBYSETASSIGNEDSLOT(lobby, 1) && MULTIPLAYERLOBBYENCODE(lobby, payload) &&
            MULTIPLAYERNETWORKWORKERSEND(remote, NETWIREKINDLOBBY, 0, payload),
        "The other host's lobby could not be sent.");
  check(until([] { return shown("multiplayer_ready_button") && GUI_FINDWIDGET("multiplayer_ready_button")->ENABLED; }),
        "The joined player's Ready did not become available.");
  frames(2);
  screenshot("lobby_client_" + shape);
  MULTIPLAYERNETWORKWORKERSTOP(remote);
  CLIENTSHUTDOWN();
  MULTIPLAYERADAPTERSETSOURCE(nullptr);
  return failure.empty();
}

}  // namespace

int main() {
  NETGUARDSETLOOPBACKONLY(true);
  // The port is picked afresh each run and shows in its field.
  screendigest::leftOut.insert("multiplayer_port");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  return windowrun::runShapes(run, "the lobby run held in all three window shapes");
}
