// Whole network matches between separate processes on 127.0.0.1: the
// headless match peer run as one host and several clients.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "nettest.h"

extern char** environ;

namespace {

// Generous: the 100-turn match takes about a minute on a loaded machine and
// more under a sanitizer; only a hang should reach it.
constexpr std::chrono::seconds LIMIT{900};
constexpr int64_t FRAMEBOUND = 20000;

struct Peer {
  pid_t pid = -1;
  int output = -1;
  std::string buffer;
  std::vector<std::string> lines;
  int status = -1;
  bool exited = false;
  bool closed = false;  // its output reached its end
};

bool start(Peer& peer, const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  std::vector<std::string> all{VARDANE_MATCHPEER};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int failed = ::posix_spawn(&peer.pid, VARDANE_MATCHPEER, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  peer.output = pipeEnds[0];
  ::fcntl(peer.output, F_SETFL, O_NONBLOCK);
  return failed == 0;
}

void readLines(Peer& peer) {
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

// Waits until a peer that still writes has printed something, and at most a
// few milliseconds, so that a peer's exit is reaped soon too.
void waitForOutput(const std::vector<Peer*>& peers) {
  std::vector<pollfd> waiting;
  for (const Peer* peer : peers)
    if (peer->output >= 0 && !peer->closed) waiting.push_back(pollfd{peer->output, POLLIN, 0});
  ::poll(waiting.data(), waiting.size(), 5);
}

bool hasLine(const Peer& peer, const std::string& start) {
  for (const std::string& line : peer.lines)
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

std::string doneLine(const Peer& peer) {
  for (const std::string& line : peer.lines)
    if (line.rfind("DONE ", 0) == 0) return line;
  return {};
}

// "DONE checksum sequence snapshots frames" -> its words.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

class MultiProcess : public ::testing::Test {
 protected:
  int64_t port = nettest::freePort();
  Peer host;
  std::vector<Peer> clients;

  void TearDown() override {
    for (Peer* peer : all())
      if (peer->pid > 0 && !peer->exited) {
        ::kill(peer->pid, SIGKILL);
        ::waitpid(peer->pid, nullptr, 0);
      }
    for (Peer* peer : all())
      if (peer->output >= 0) ::close(peer->output);
  }
  std::vector<Peer*> all() {
    std::vector<Peer*> out{&host};
    for (Peer& client : clients) out.push_back(&client);
    return out;
  }
  // Reads and reaps until `done` holds or the limit passes.
  bool runUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + LIMIT;
    while (std::chrono::steady_clock::now() < until) {
      for (Peer* peer : all()) {
        readLines(*peer);
        if (peer->pid > 0 && !peer->exited && ::waitpid(peer->pid, &peer->status, WNOHANG) == peer->pid) {
          peer->exited = true;
          readLines(*peer);
        }
      }
      if (done()) return true;
      waitForOutput(all());
    }
    return false;
  }
  void startMatch(int64_t clientCount, int64_t ships, int64_t turns, const std::vector<std::string>& extra,
                  int64_t corruptSlot = -1) {
    std::vector<std::string> hostArguments{"host", std::to_string(port), std::to_string(clientCount),
                                           std::to_string(ships), std::to_string(turns)};
    hostArguments.insert(hostArguments.end(), extra.begin(), extra.end());
    ASSERT_TRUE(start(host, hostArguments));
    ASSERT_TRUE(runUntil([&] { return hasLine(host, "LISTENING"); }));
    clients.resize(static_cast<size_t>(clientCount));
    for (int64_t k = 0; k < clientCount; ++k) {
      std::vector<std::string> arguments{"client", std::to_string(port), std::to_string(k + 1), std::to_string(ships)};
      arguments.insert(arguments.end(), extra.begin(), extra.end());
      if (k + 1 == corruptSlot) arguments.push_back("corrupt");
      ASSERT_TRUE(start(clients[static_cast<size_t>(k)], arguments));
    }
  }
  bool allExited() {
    for (Peer* peer : all())
      if (!peer->exited) return false;
    return true;
  }
  // Every peer still running ended cleanly with the host's checksum and sequence.
  void expectSameEnd(const std::vector<size_t>& killed = {}) {
    ASSERT_TRUE(host.exited);
    EXPECT_TRUE(WIFEXITED(host.status) && WEXITSTATUS(host.status) == 0) << host.status;
    const std::vector<std::string> hostEnd = words(doneLine(host));
    ASSERT_EQ(hostEnd.size(), 5u);
    for (size_t k = 0; k < clients.size(); ++k) {
      if (std::find(killed.begin(), killed.end(), k) != killed.end()) continue;
      const Peer& client = clients[k];
      EXPECT_TRUE(WIFEXITED(client.status) && WEXITSTATUS(client.status) == 0) << "client " << k;
      const std::vector<std::string> end = words(doneLine(client));
      ASSERT_EQ(end.size(), 5u) << "client " << k;
      // After every command the copy was back in step within a bounded
      // number of the client's own frames (far below the program's limit).
      EXPECT_LT(std::stoll(end[4]), FRAMEBOUND) << "client " << k;
      EXPECT_EQ(end[1], hostEnd[1]) << "client " << k << ": checksum";
      EXPECT_EQ(end[2], hostEnd[2]) << "client " << k << ": sequence";
    }
  }
};

TEST_F(MultiProcess, SevenClientsOnATrainingFleetEndInStep) {
  startMatch(7, 8, 2, {}, 4);
  ASSERT_TRUE(runUntil([&] { return allExited(); }));
  expectSameEnd();
  // The client put out of step on purpose was brought back by snapshots.
  EXPECT_GE(std::stoll(words(doneLine(clients[3]))[3]), 1);
}

TEST_F(MultiProcess, SevenClientsOnAScenarioWorldEndInStep) {
  startMatch(7, 8, 2, {"scenario"});
  ASSERT_TRUE(runUntil([&] { return allExited(); }));
  expectSameEnd();
}

TEST_F(MultiProcess, AKilledClientStallsNobody) {
  startMatch(3, 6, 6, {});
  ASSERT_TRUE(runUntil([&] { return hasLine(host, "SEQUENCE 25"); }));
  ::kill(clients[1].pid, SIGKILL);
  ASSERT_TRUE(runUntil([&] { return allExited(); }));
  expectSameEnd({1});
}

TEST_F(MultiProcess, AHundredTurnsWithCpuSlotsEndInStep) {
  startMatch(1, 4, 100, {});
  ASSERT_TRUE(runUntil([&] { return allExited(); }));
  expectSameEnd();
  const std::vector<std::string> end = words(doneLine(host));
  EXPECT_GT(std::stoll(end[2]), 100 * 3);  // every turn: the continue and at least three orders
}

}  // namespace
