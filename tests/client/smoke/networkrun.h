// What the window runs of several programs on loopback share: one program
// is both the conductor and its players. Run as a player ("player NAME") it
// runs the real client frame after frame in its window under its own
// virtual X server, in its own folder, and carries out each line the
// conductor writes into the named pipe "commands" there, answering on
// "replies" with "ok" and its words or "fail" and why; the conductor starts
// each player under tools/with-xvfb.sh, asks, waits (every wait bounded, its
// failure naming what it awaited), and kills a player where a run wants one
// gone. Loopback only.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/smoke/windowrun.h"
#include "common/netguard.h"
#include "multiplayer/adapters.h"

namespace networkrun {

using namespace windowrun;
using Clock = std::chrono::steady_clock;

// ---- The player ----

inline GAMESTATE& game() { return OPERATIONSSTATE.CLIENTGAMESTATE; }

inline bool loopbackOnly(std::vector<std::string>& addresses) {
  addresses = {"127.0.0.1"};
  return true;
}

// Frames until the condition holds; false after `seconds`, with the failure
// naming what was awaited.
inline bool frameUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
  const auto limit = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < limit && CLIENT.CLIENTRUNNING) {
    frames(1);
    if (done()) return true;
    // The runs' clock does not sleep: a program waiting on the others
    // leaves them the machine's cores.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return check(false, "Timed out waiting for " + what + ".");
}

inline bool usable(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && w->EFFECTIVEVISIBLE && w->ENABLED;
}


inline bool openLobby(int64_t port) {
  if (!check(click("main_multiplayer", true) && CLIENT.CURRENTSCREEN == SCREENMULTIPLAYERLOBBY,
             "Multiplayer did not open the lobby."))
    return false;
  frames(3);
  SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
  SETTEXTBOXTEXT("multiplayer_port", std::to_string(port));
  return true;
}

inline bool host(int64_t port, const std::string& map) {
  if (!openLobby(port)) return false;
  if (map != "training") SETTEXTBOXTEXT("multiplayer_map", map);
  if (!check(click("multiplayer_host_button", true) && OPERATIONSSTATE.MULTIPLAYERWORKER.mode == MULTIPLAYERWORKERHOST,
             "Host did not start the host."))
    return false;
  return frameUntil([] { return OPERATIONSSTATE.MULTIPLAYERWORKER.listening != 0; }, 5, "the host to listen");
}

inline bool join(int64_t port) {
  if (!openLobby(port)) return false;
  if (!check(
          click("multiplayer_join_button", true) && OPERATIONSSTATE.MULTIPLAYERWORKER.mode == MULTIPLAYERWORKERCLIENT,
          "Join did not start the client."))
    return false;
  if (!frameUntil([] { return usable("multiplayer_ready_button"); }, 10, "the joined player's Ready"))
    return false;
  return check(click("multiplayer_ready_button", true), "Ready could not be clicked.");
}

// Every joined player of the first `players` slots ready in the host's
// lobby, then its Start Match pressed.
inline bool startMatch(int64_t players) {
  const auto readyAll = [players] {
    for (int64_t slot = 1; slot < players; ++slot)
      if (!PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[slot] || !PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[slot])
        return false;
    return true;
  };
  if (!frameUntil(readyAll, 10, "every joined player to be ready in the host's lobby")) return false;
  frames(3);
  return check(click("multiplayer_start_button", true) && PRESENTATION.MULTIPLAYERMATCHACTIVE != 0,
               "Start Match did not start: \"" + CLIENT.LOBBYSTATUSTEXT + "\"" +
                   (usable("multiplayer_start_button") ? "." : " (the button is not usable)."));
}

// A joined player's wait for the host's start, its lobby polled meanwhile,
// until the match runs on a screen `there` accepts.
inline bool awaitStart(const std::function<bool()>& there, const std::string& what) {
  return frameUntil(
      [&there] {
        if (CLIENT.CURRENTSCREEN == SCREENMULTIPLAYERLOBBY && usable("multiplayer_poll_button") &&
            CLIENT.FRAMESSHOWN % 30 == 0)
          click("multiplayer_poll_button");
        return PRESENTATION.MULTIPLAYERMATCHACTIVE != 0 && there();
      },
      15, what);
}

// The window's close request; a match asks first ("Quit game?"), and the
// question's Quit is clicked.
inline bool leaveGame() {
  if (!check(xwindow::sendCloseRequest(), "No game window took the close request.")) return false;
  for (int i = 0; i < 200 && CLIENT.CLIENTRUNNING; ++i) {
    frames(1);
    if (!CLIENT.QUITDIALOG) continue;
    for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
      if (!w->EFFECTIVEVISIBLE || !screenlook::withinTree(w, CLIENT.QUITDIALOG) || !BUTTON_ISBUTTON(w) ||
          std::string(BUTTON_GETTEXT(w)) != "Quit")
        continue;
      int64_t x = 0, y = 0;
      windowPoint(static_cast<double>(w->ABSX + w->WIDTH / 2), static_cast<double>(w->ABSY + w->HEIGHT / 2), x, y);
      xwindow::sendButton(x, y, true);
      framesUntilButton(true);
      xwindow::sendButton(x, y, false);
      framesUntilButton(false);
      break;
    }
  }
  check(!CLIENT.CLIENTRUNNING, "The close request did not end the game.");
  CLIENTSHUTDOWN();
  return failure.empty();
}


// A command's reply: "ok", or "fail" and the failure kept (which is then
// forgotten, so that the next command starts clean).
inline std::string reply(bool done) {
  if (done && failure.empty()) return "ok";
  const std::string why = failure.empty() ? "the step did not hold" : failure;
  failure.clear();
  return "fail " + why;
}

// The player: its window of `width` x `height`, then the conductor's lines
// carried out by `perform`, one reply each, until "quit" or the game ends.
inline int player(const std::string& name, const std::function<std::string(const std::string&)>& perform,
                  int64_t width = 1280, int64_t height = 720) {
  NETGUARDSETLOOPBACKONLY(true);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  MULTIPLAYERADAPTERSETSOURCE(loopbackOnly);
  const int commands = ::open("commands", O_RDONLY | O_NONBLOCK);
  const int replies = ::open("replies", O_WRONLY | O_NONBLOCK);
  if (commands < 0 || replies < 0) {
    std::fprintf(stderr, "%s: the pipes to the conductor could not be opened\n", name.c_str());
    return 1;
  }
  (void)::fcntl(replies, F_SETFL, 0);
  if (!open(width, height)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), failure.c_str());
    return 1;
  }
  std::string buffer;
  while (CLIENT.CLIENTRUNNING) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    char chunk[512];
    const ssize_t n = ::read(commands, chunk, sizeof chunk);
    if (n > 0) buffer.append(chunk, static_cast<size_t>(n));
    for (size_t end = buffer.find('\n'); end != std::string::npos; end = buffer.find('\n')) {
      const std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      std::string answer = perform(line);
      std::replace(answer.begin(), answer.end(), '\n', '|');
      answer += "\n";
      if (::write(replies, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) return 1;
      if (line == "quit") return 0;
    }
  }
  return 0;
}

// ---- The conductor ----

struct ROLE {
  std::string NAME;
  std::filesystem::path FOLDER;  // its working folder
  pid_t WRAPPER = -1;  // with-xvfb.sh
  pid_t GAME = -1;     // the game process inside it
  int COMMANDS = -1, REPLIES = -1;
  std::string PENDING;
  bool ALIVE = true;
};

inline std::string conductorFailure;

inline bool fail(const std::string& message) {
  if (conductorFailure.empty()) conductorFailure = message;
  return false;
}

// One line from the player, within `seconds`.
inline bool readLine(ROLE& r, std::string& line, double seconds, const std::string& what) {
  const auto limit = Clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    const size_t end = r.PENDING.find('\n');
    if (end != std::string::npos) {
      line = r.PENDING.substr(0, end);
      r.PENDING.erase(0, end + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
    if (left <= 0) return fail(r.NAME + ": no answer within " + std::to_string(seconds) + " s to " + what + ".");
    pollfd p{r.REPLIES, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[512];
    const ssize_t n = ::read(r.REPLIES, chunk, sizeof chunk);
    if (n == 0) return fail(r.NAME + ": the player ended while asked " + what + ".");
    if (n > 0) r.PENDING.append(chunk, static_cast<size_t>(n));
  }
}

// The host's status line, for a failure's message (set once the host runs).
inline std::function<std::string()> HOSTSTATUS = [] { return std::string(); };

// A command and its answer; the answer's words after "ok".
inline bool ask(ROLE& r, const std::string& command, std::vector<std::string>& words, double seconds = 30) {
  words.clear();
  if (std::getenv("VARDANE_NETWORK_RUN_TRACE") && command != "state") std::fprintf(stderr, "%s <- %s\n", r.NAME.c_str(), command.c_str());
  const std::string line = command + "\n";
  if (::write(r.COMMANDS, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    return fail(r.NAME + ": \"" + command + "\" could not be sent.");
  std::string reply;
  if (!readLine(r, reply, seconds, "\"" + command + "\"")) return false;
  std::istringstream in(reply);
  std::string word;
  in >> word;
  if (word != "ok")
    return fail(r.NAME + ": \"" + command + "\" failed: " + reply.substr(reply.find(' ') + 1) + HOSTSTATUS());
  while (in >> word) words.push_back(word);
  return true;
}

inline bool ask(ROLE& r, const std::string& command, double seconds = 30) {
  std::vector<std::string> words;
  return ask(r, command, words, seconds);
}

// Starts one player in its folder under its own virtual X server, the
// game's own maps in its maps folder and whatever `prepare` puts there
// before the game starts (false from it: the player is not started).
inline bool launch(ROLE& r, const std::filesystem::path& folder, const char* self,
                   const std::function<bool(const std::filesystem::path&)>& prepare = nullptr) {
  std::error_code error;
  r.FOLDER = folder;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  const std::string commands = (folder / "commands").string(), replies = (folder / "replies").string();
  if (error || ::mkfifo(commands.c_str(), 0600) != 0 || ::mkfifo(replies.c_str(), 0600) != 0)
    return fail(r.NAME + ": its folder and pipes could not be made.");
  // The game's own maps where each program looks for them.
  std::filesystem::create_directories(folder / "OpenData" / "maps", error);
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VARDANE_OPENDATA) + "/maps", error))
    std::filesystem::copy_file(entry.path(), folder / "OpenData" / "maps" / entry.path().filename(), error);
  if (error) return fail(r.NAME + ": the game's maps could not be copied into its folder.");
  if (prepare && !prepare(folder)) return false;
  r.REPLIES = ::open(replies.c_str(), O_RDONLY | O_NONBLOCK);
  r.WRAPPER = ::fork();
  if (r.WRAPPER == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(2);
    ::execl(VARDANE_WITH_XVFB_SCRIPT, VARDANE_WITH_XVFB_SCRIPT, "1920x1080x24", self, "player", r.NAME.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(2);
  }
  // The command pipe opens once the player has opened its end.
  const auto limit = Clock::now() + std::chrono::seconds(30);
  while ((r.COMMANDS = ::open(commands.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && Clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (r.COMMANDS < 0) return fail(r.NAME + ": the player did not start within 30 s.");
  (void)::fcntl(r.COMMANDS, F_SETFL, 0);
  std::vector<std::string> w;
  if (!ask(r, "pid", w, 30) || w.empty()) return false;
  r.GAME = static_cast<pid_t>(std::stoll(w[0]));
  return true;
}

inline void reap(ROLE& r) {
  if (r.WRAPPER <= 0) return;
  int status = 0;
  const auto limit = Clock::now() + std::chrono::seconds(10);
  while (::waitpid(r.WRAPPER, &status, WNOHANG) == 0) {
    if (Clock::now() >= limit) {
      ::kill(r.WRAPPER, SIGKILL);
      if (r.GAME > 0) ::kill(r.GAME, SIGKILL);
      (void)::waitpid(r.WRAPPER, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  r.WRAPPER = -1;
  if (r.COMMANDS >= 0) ::close(r.COMMANDS);
  if (r.REPLIES >= 0) ::close(r.REPLIES);
  r.COMMANDS = r.REPLIES = -1;
}

inline void killGame(ROLE& r) {
  if (r.GAME > 0) ::kill(r.GAME, SIGKILL);
  r.ALIVE = false;
}


// Asks until the reply's words are `want`, within `seconds`.
inline bool until(ROLE& r, const std::string& command, const std::string& want, double seconds, const std::string& what) {
  const auto limit = Clock::now() + std::chrono::duration<double>(seconds);
  std::string last;
  while (Clock::now() < limit) {
    std::vector<std::string> w;
    if (!ask(r, command, w, 10)) return false;
    last.clear();
    for (const std::string& word : w) last += (last.empty() ? "" : " ") + word;
    if (last == want) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return fail(r.NAME + ": timed out waiting for " + what + " (\"" + command + "\" said \"" + last + "\").");
}


}  // namespace networkrun
