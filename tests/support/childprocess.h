// Test programs run as children: started with arguments, their standard
// output read line by line without blocking, their exit reaped, a short
// wait on whatever they print next, and a bounded wait for a condition that
// fails with what it waited for.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace childprocess {

struct Peer {
  pid_t pid = -1;
  int output = -1;
  std::string buffer;
  std::vector<std::string> lines;
  int status = -1;
  bool exited = false;
  bool closed = false;  // its output reached its end
};

// The program with the arguments, its standard output on a pipe of ours.
inline bool start(Peer& peer, const char* program, const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  std::vector<std::string> all{program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int failed = ::posix_spawn(&peer.pid, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  peer.output = pipeEnds[0];
  ::fcntl(peer.output, F_SETFL, O_NONBLOCK);
  return failed == 0;
}

inline void readLines(Peer& peer) {
  char chunk[4096];
  ssize_t got = 0;
  while ((got = ::read(peer.output, chunk, sizeof chunk)) > 0) {
    peer.buffer.append(chunk, static_cast<size_t>(got));
    size_t end = 0;
    while ((end = peer.buffer.find('\n')) != std::string::npos) {
      peer.lines.push_back(peer.buffer.substr(0, end));
      peer.buffer.erase(0, end + 1);
    }
  }
  if (got == 0) peer.closed = true;
}

// Reads what the peer printed and reaps it when it has exited.
inline void collect(Peer& peer) {
  readLines(peer);
  if (peer.pid > 0 && !peer.exited && ::waitpid(peer.pid, &peer.status, WNOHANG) == peer.pid) {
    peer.exited = true;
    readLines(peer);
  }
}

// Waits until a peer that still writes has printed something, and at most a
// few milliseconds, so that a peer's exit is reaped soon too.
inline void waitForOutput(const std::vector<Peer*>& peers) {
  std::vector<pollfd> waiting;
  for (const Peer* peer : peers)
    if (peer->output >= 0 && !peer->closed) waiting.push_back(pollfd{peer->output, POLLIN, 0});
  ::poll(waiting.data(), waiting.size(), 5);
}

// Reads and reaps until `done` holds. A peer that hangs makes the others
// wait on it in silence: the wait fails once no peer has printed a new line
// (or exited) for `quiet`, or once `cap` has passed altogether, and says what
// it waited for and what each peer printed last; once no peer runs any more
// nothing can come, and it fails at once. While a running peer has not
// printed its first line yet the silence may last `first` instead (a program
// built with a sanitizer takes long to start; 0: the same as `quiet`). Empty
// when `done` came to hold, else that message (the header stays free of the
// test framework, which the window runs cannot include after X11's macros).
inline std::string awaitLines(const std::vector<Peer*>& peers, const std::string& what,
                              const std::function<bool()>& done, std::chrono::milliseconds quiet,
                              std::chrono::milliseconds cap,
                              std::chrono::milliseconds first = std::chrono::milliseconds(0)) {
  const auto start = std::chrono::steady_clock::now();
  auto heard = start;
  size_t seen = 0;
  for (;;) {
    size_t now = 0;
    bool starting = false;
    bool running = false;
    for (Peer* peer : peers) {
      collect(*peer);
      now += peer->lines.size() + (peer->exited ? 1 : 0);
      // a peer never started prints nothing and is no program starting up
      starting = starting || (peer->pid > 0 && !peer->exited && peer->lines.empty());
      running = running || (peer->pid > 0 && !peer->exited);
    }
    if (done()) return {};
    const auto clock = std::chrono::steady_clock::now();
    if (now != seen) {
      seen = now;
      heard = clock;
    }
    const std::chrono::milliseconds allowed = starting && first > quiet ? first : quiet;
    const bool silent = clock - heard > allowed;
    if (!running || silent || clock - start > cap) {
      std::string failure =
          "gave up waiting for " + what + ": " +
          (!running ? std::string("every program has ended;")
                    : (silent ? "no program printed anything for " : "still not there after ") +
                          std::to_string(
                              std::chrono::duration_cast<std::chrono::seconds>(silent ? allowed : cap).count()) +
                          " s;");
      for (size_t i = 0; i < peers.size(); ++i)
        failure += " program " + std::to_string(i) + (peers[i]->exited ? " (ended)" : "") + " last printed \"" +
                   (peers[i]->lines.empty() ? std::string() : peers[i]->lines.back()) + "\";";
      return failure;
    }
    waitForOutput(peers);
  }
}

// Kills what still runs of the peers, reaps it and closes their pipes, at a
// test's end.
inline void endAll(const std::vector<Peer*>& peers) {
  for (Peer* peer : peers) {
    if (peer->pid > 0 && !peer->exited) {
      ::kill(peer->pid, SIGKILL);
      ::waitpid(peer->pid, nullptr, 0);
    }
    if (peer->output >= 0) ::close(peer->output);
    peer->output = -1;
  }
}

inline bool hasLine(const Peer& peer, const std::string& start) {
  for (const std::string& line : peer.lines)
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

// The first line that begins with `start`, or "".
inline std::string lineStarting(const Peer& peer, const std::string& start) {
  for (const std::string& line : peer.lines)
    if (line.rfind(start, 0) == 0) return line;
  return {};
}

}  // namespace childprocess
