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
#include "support/childprocess.h"

namespace {

// The host prints each command's sequence number, every client a line when
// it starts and one once it has joined, and every program its end, so a match that goes on is never
// silent for long: a wait fails once no program has printed for QUIET. A
// sanitized program's start on a busy machine can be silent for over 10 s:
// until every program has printed its first line, FIRSTLINE holds instead.
// The 100-turn match takes about a minute on a loaded machine and more under
// a sanitizer; CAP only ends a match that chatters for ever.
constexpr std::chrono::seconds QUIET{5};
constexpr std::chrono::seconds FIRSTLINE{60};
constexpr std::chrono::seconds CAP{900};
constexpr int64_t FRAMEBOUND = 20000;

using childprocess::hasLine;
using childprocess::Peer;

bool start(Peer& peer, const std::vector<std::string>& arguments) {
  return childprocess::start(peer, VARDANE_MATCHPEER, arguments);
}

std::string doneLine(const Peer& peer) { return childprocess::lineStarting(peer, "DONE "); }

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
  // Reads and reaps until `done` holds; a silent or endless wait fails,
  // naming `what`.
  ::testing::AssertionResult runUntil(const std::string& what, const std::function<bool()>& done) {
    const std::string failure = childprocess::awaitLines(all(), what, done, QUIET, CAP, FIRSTLINE);
    if (failure.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failure;
  }
  // Starts the host, waits for it to listen and starts the clients; a host
  // that cannot listen ends at once saying why, and the test with it.
  ::testing::AssertionResult startMatch(int64_t clientCount, int64_t ships, int64_t turns,
                                        const std::vector<std::string>& extra, int64_t corruptSlot = -1) {
    std::vector<std::string> hostArguments{"host", std::to_string(port), std::to_string(clientCount),
                                           std::to_string(ships), std::to_string(turns)};
    hostArguments.insert(hostArguments.end(), extra.begin(), extra.end());
    if (!start(host, hostArguments)) return ::testing::AssertionFailure() << "the host could not be started";
    const auto listening = runUntil("the host to listen", [&] { return hasLine(host, "LISTENING"); });
    if (!listening) return listening;
    clients.resize(static_cast<size_t>(clientCount));
    for (int64_t k = 0; k < clientCount; ++k) {
      std::vector<std::string> arguments{"client", std::to_string(port), std::to_string(k + 1), std::to_string(ships)};
      arguments.insert(arguments.end(), extra.begin(), extra.end());
      if (k + 1 == corruptSlot) arguments.push_back("corrupt");
      if (!start(clients[static_cast<size_t>(k)], arguments))
        return ::testing::AssertionFailure() << "client " << k + 1 << " could not be started";
    }
    return ::testing::AssertionSuccess();
  }
  bool allExited() {
    for (Peer* peer : all())
      if (!peer->exited) return false;
    return true;
  }
  // What a program printed, for the message of a failure about it.
  static std::string printed(const Peer& peer) {
    std::string out = " (status " + std::to_string(peer.status) + ", printed:";
    for (const std::string& line : peer.lines) out += " \"" + line + "\"";
    return out + ")";
  }
  // Every peer still running ended cleanly with the host's checksum and sequence.
  void expectSameEnd(const std::vector<size_t>& killed = {}) {
    ASSERT_TRUE(host.exited);
    EXPECT_TRUE(WIFEXITED(host.status) && WEXITSTATUS(host.status) == 0) << "the host" << printed(host);
    const std::vector<std::string> hostEnd = words(doneLine(host));
    ASSERT_EQ(hostEnd.size(), 5u);
    for (size_t k = 0; k < clients.size(); ++k) {
      if (std::find(killed.begin(), killed.end(), k) != killed.end()) continue;
      const Peer& client = clients[k];
      EXPECT_TRUE(WIFEXITED(client.status) && WEXITSTATUS(client.status) == 0) << "client " << k << printed(client);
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
  ASSERT_TRUE(startMatch(7, 8, 2, {}, 4));
  ASSERT_TRUE(runUntil("every program to end the match", [&] { return allExited(); }));
  expectSameEnd();
  // The client put out of step on purpose was brought back by snapshots.
  const std::vector<std::string> end = words(doneLine(clients[3]));
  ASSERT_EQ(end.size(), 5u) << "client 3" << printed(clients[3]);
  EXPECT_GE(std::stoll(end[3]), 1);
}

TEST_F(MultiProcess, SevenClientsOnAScenarioWorldEndInStep) {
  ASSERT_TRUE(startMatch(7, 8, 2, {"scenario"}));
  ASSERT_TRUE(runUntil("every program to end the match", [&] { return allExited(); }));
  expectSameEnd();
}

TEST_F(MultiProcess, AKilledClientStallsNobody) {
  ASSERT_TRUE(startMatch(3, 6, 6, {}));
  ASSERT_TRUE(runUntil("the 25th command", [&] { return hasLine(host, "SEQUENCE 25"); }));
  ::kill(clients[1].pid, SIGKILL);
  ASSERT_TRUE(runUntil("every program to end the match", [&] { return allExited(); }));
  expectSameEnd({1});
}

TEST_F(MultiProcess, AHundredTurnsWithCpuSlotsEndInStep) {
  ASSERT_TRUE(startMatch(1, 4, 100, {}));
  ASSERT_TRUE(runUntil("every program to end the match", [&] { return allExited(); }));
  expectSameEnd();
  const std::vector<std::string> end = words(doneLine(host));
  ASSERT_EQ(end.size(), 5u) << "the host" << printed(host);
  EXPECT_GT(std::stoll(end[2]), 100 * 3);  // every turn: the continue and at least three orders
}

}  // namespace
