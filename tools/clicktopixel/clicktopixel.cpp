// Click to pixel: how long after the host's click its order shows on the
// host's own screen and on two joined players' screens, on 127.0.0.1, each
// program in its own window under its own virtual X server, at the game's
// own frame pace (the real clock). A measurement, not a test.
//
//   clicktopixel [ORDERS]          the host (10 orders by default): hosts a
//                                  training match, starts two players, then
//                                  relinquishes its ship ORDERS times
//   clicktopixel client PORT       a player: joins, readies, plays its own
//                                  ship, and prints "seen N T" once its
//                                  window shows the match after command N
//
// The host's click is the confirming click's release sent to its window; a
// program's pixel is the first frame after the command's state arrived whose
// window pixels equal the page it presented. Times are the monotonic clock,
// which the three processes share. Prints one line an order (milliseconds
// after the click) and the medians; exit code 1 with the reason when the
// match could not be played. Run it through tools/click-to-pixel.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "client/operations/commandslots.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/lobby.h"
#include "client/peer/followmatch.h"
#include "client/smoke/windowrun.h"
#include "common/netguard.h"
#include "multiplayer/adapters.h"
#include "multiplayer/nettest.h"
#include "support/childprocess.h"
#include "support/xwindow.h"

namespace {

using namespace windowrun;
using steady = std::chrono::steady_clock;

bool loopbackOnly(std::vector<std::string>& addresses) {
  addresses = {"127.0.0.1"};
  return true;
}

int64_t nowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(steady::now().time_since_epoch()).count();
}

int quitWith(const std::string& message) {
  std::fprintf(stderr, "click-to-pixel: %s %s\n", message.c_str(), failure.c_str());
  if (CLIENT.CLIENTRUNNING) CLIENTSHUTDOWN();
  return 1;
}

// Frames at the game's pace until the condition holds or the limit passed.
bool until(const std::function<bool()>& done, std::chrono::seconds limit, const std::function<void()>& step = {}) {
  const auto end = steady::now() + limit;
  while (steady::now() < end && CLIENT.CLIENTRUNNING) {
    CLIENTRUNFRAME();
    if (done()) return true;
    if (step) step();
  }
  return false;
}

// Frames until the window shows the page presented last; the time then.
int64_t pixelTime() {
  std::vector<uint32_t> shown;
  int64_t w = 0, h = 0;
  for (int i = 0; i < 40; ++i) {
    if (screenlook::windowMatchesPage(shown, w, h).empty()) return nowMicroseconds();
    CLIENTRUNFRAME();
  }
  return -1;
}

// A click's press and release through the window; the release's time.
int64_t clickTime(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !w->EFFECTIVEVISIBLE) return -1;
  double sx = 1, sy = 1;
  scale(sx, sy);
  const int64_t x = static_cast<int64_t>((w->ABSX + w->WIDTH / 2) * sx);
  const int64_t y = static_cast<int64_t>((w->ABSY + w->HEIGHT / 2) * sy);
  if (!xwindow::sendButton(x, y, true)) return -1;
  CLIENTRUNFRAME();
  CLIENTRUNFRAME();
  const int64_t at = nowMicroseconds();
  return xwindow::sendButton(x, y, false) ? at : -1;
}

// A player's own part: DONE on its ship's allocation, Relinquish
// (confirmed) when it acts; and the screen its match needs when the screen
// lags behind the host's state.
void playOwnShip() {
  followmatch::follow();
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  if (shown("ops_confirmation_yes")) {
    (void)clickTime("ops_confirmation_yes");
    return;
  }
  if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION) {
    const int64_t ship = GAMEGETENERGYALLOCATIONSHIPINDEX(g);
    if (ship >= 0 && CLIENTLOCALCOMMANDSSHIP(g, ship)) (void)clickTime("energy_begin_ops");
    return;
  }
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS || g.TURNCOMPLETE) return;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  if (ship >= 0 && CLIENTLOCALCOMMANDSSHIP(g, ship)) (void)clickTime("relinquish");
}

bool openLobby() {
  MULTIPLAYERADAPTERSETSOURCE(loopbackOnly);
  start(true);
  if (!sizeWindow(1280, 720)) return false;
  frames(3);
  return click("main_multiplayer", true);
}

int client(const std::string& port) {
  if (!openLobby()) return quitWith("The lobby did not open.");
  SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
  SETTEXTBOXTEXT("multiplayer_port", port);
  if (!click("multiplayer_join_button", true)) return quitWith("Join could not be clicked.");
  if (!until([] { return shown("multiplayer_ready_button") && GUI_FINDWIDGET("multiplayer_ready_button")->ENABLED; },
             std::chrono::seconds(20)))
    return quitWith("No lobby came.");
  if (!click("multiplayer_ready_button", true)) return quitWith("Ready could not be clicked.");
  if (!until([] { return PRESENTATION.MULTIPLAYERMATCHACTIVE != 0; }, std::chrono::seconds(30)))
    return quitWith("No match.");
  int64_t told = PRESENTATION.CLIENTMATCH.NEXTSEQUENCE;
  while (CLIENT.CLIENTRUNNING && CLIENT.CURRENTSCREEN != SCREENMAINMENU) {
    CLIENTRUNFRAME();
    if (PRESENTATION.CLIENTMATCH.NEXTSEQUENCE != told) {
      told = PRESENTATION.CLIENTMATCH.NEXTSEQUENCE;
      const int64_t at = pixelTime();
      std::printf("seen %lld %lld\n", static_cast<long long>(told), static_cast<long long>(at));
      std::fflush(stdout);
    }
    playOwnShip();
  }
  CLIENTSHUTDOWN();
  return 0;
}

double median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int host(int64_t orders, const char* self) {
  if (!openLobby()) return quitWith("The lobby did not open.");
  const int64_t port = nettest::freePort();
  SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
  SETTEXTBOXTEXT("multiplayer_port", std::to_string(port));
  if (!click("multiplayer_host_button", true)) return quitWith("Host could not be clicked.");
  childprocess::Peer players[2];
  const std::string xvfb = VARDANE_WITH_XVFB;
  for (int64_t i = 0; i < 2; ++i) {
    if (!childprocess::start(players[i], xvfb.c_str(), {"1920x1080x24", self, "client", std::to_string(port)}))
      return quitWith("A player could not be started.");
    if (!until([i] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[i + 1] != 0; }, std::chrono::seconds(20)))
      return quitWith("A player did not join.");
  }
  if (!until([] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[1] && PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[2]; },
             std::chrono::seconds(20)))
    return quitWith("The players did not ready.");
  if (!click("multiplayer_start_button", true)) return quitWith("Start could not be clicked.");
  struct ORDER {
    int64_t sequence, click, host;
  };
  std::vector<ORDER> measured;
  const auto hostStep = [] {
    const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
    if (CLIENT.CURRENTSCREEN == SCREENOPERATIONS && g.TURNCOMPLETE) (void)clickTime("turn_continue");
    else if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION) playOwnShip();
  };
  while (static_cast<int64_t>(measured.size()) < orders) {
    const bool acting = until(
        [] {
          const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
          const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
          return CLIENT.CURRENTSCREEN == SCREENOPERATIONS && !g.TURNCOMPLETE && ship >= 0 &&
                 CLIENTLOCALCOMMANDSSHIP(g, ship) && shown("relinquish");
        },
        std::chrono::seconds(30), hostStep);
    if (!acting) return quitWith("The host's ship never came to act.");
    // A click that landed while the bar was being laid out again is given
    // once more.
    bool asked = false;
    for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
      (void)clickTime("relinquish");
      asked = until([] { return shown("ops_confirmation_yes"); }, std::chrono::seconds(2));
    }
    if (!asked) return quitWith("Relinquish asked nothing.");
    const int64_t before = PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE;
    const int64_t clicked = clickTime("ops_confirmation_yes");
    if (!until([before] { return PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE != before; }, std::chrono::seconds(5)))
      return quitWith("The host's order was not taken.");
    const int64_t shownAt = pixelTime();
    measured.push_back(ORDER{PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE, clicked, shownAt});
  }
  // The players' lines for the host's orders.
  std::map<int64_t, int64_t> seen[2];
  (void)until(
      [&] {
        for (int64_t i = 0; i < 2; ++i) {
          childprocess::collect(players[i]);
          for (const std::string& line : players[i].lines) {
            long long n = 0, t = 0;
            if (std::sscanf(line.c_str(), "seen %lld %lld", &n, &t) == 2) seen[i][n] = t;
          }
        }
        return seen[0].count(measured.back().sequence) && seen[1].count(measured.back().sequence);
      },
      std::chrono::seconds(10));
  std::vector<double> hostMs, clientMs[2], behindMs[2];
  std::printf("order  host ms  client 1 ms  client 2 ms  (after the click)\n");
  for (const ORDER& o : measured) {
    const double h = (o.host - o.click) / 1000.0;
    hostMs.push_back(h);
    double c[2] = {-1, -1};
    for (int64_t i = 0; i < 2; ++i) {
      const auto found = seen[i].find(o.sequence);
      if (found == seen[i].end() || found->second < 0) continue;
      c[i] = (found->second - o.click) / 1000.0;
      clientMs[i].push_back(c[i]);
      behindMs[i].push_back(c[i] - h);
    }
    std::printf("%5lld  %7.1f  %11.1f  %11.1f\n", static_cast<long long>(o.sequence), h, c[0], c[1]);
  }
  std::printf("median: host %.1f ms, client 1 %.1f ms (%.1f ms after the host), client 2 %.1f ms (%.1f ms after "
              "the host)\n",
              median(hostMs), median(clientMs[0]), median(behindMs[0]), median(clientMs[1]), median(behindMs[1]));
  // The host's end takes each player back to its main menu, where it ends
  // and its virtual X server with it.
  CLIENTSHUTDOWN();
  (void)nettest::waitFor([&] {
    for (childprocess::Peer& p : players) childprocess::collect(p);
    return players[0].exited && players[1].exited;
  });
  for (childprocess::Peer& p : players)
    if (p.pid > 0 && !p.exited) std::fprintf(stderr, "click-to-pixel: player %d did not end\n", p.pid);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  NETGUARDSETLOOPBACKONLY(true);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (argc > 2 && std::string(argv[1]) == "client") return client(argv[2]);
  const int64_t orders = argc > 1 ? std::atoll(argv[1]) : 10;
  if (orders < 1) return quitWith("ORDERS must be 1 or more.");
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error || self.empty()) return quitWith("The program's own path could not be read.");
  return host(orders, self.c_str());
}
