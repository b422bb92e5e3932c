// The lobby between separate programs on 127.0.0.1: one hosts, a second
// joins by its address and readies, the host starts the match and both reach
// it; a third scans 127.0.0.0/24 and finds the host, in the lobby and during
// the match, without a seat or a dialog; then the joined player is killed
// and the host is asked what becomes of the slot.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "maps/mapfixture.h"
#include "multiplayer/nettest.h"
#include "support/childprocess.h"
#include "support/scratch.h"

namespace {

using childprocess::hasLine;
using childprocess::lineStarting;
using childprocess::Peer;

constexpr std::chrono::seconds LIMIT{120};

class LobbyProcesses : public ScratchTest {
 protected:
  int64_t port = nettest::freePort();
  Peer host, player, scanner;

  void TearDown() override {
    for (Peer* peer : {&host, &player, &scanner}) {
      if (peer->pid > 0 && !peer->exited) {
        ::kill(peer->pid, SIGKILL);
        ::waitpid(peer->pid, nullptr, 0);
      }
      if (peer->output >= 0) ::close(peer->output);
    }
    ScratchTest::TearDown();
  }
  bool runUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + LIMIT;
    while (std::chrono::steady_clock::now() < until) {
      for (Peer* peer : {&host, &player, &scanner}) childprocess::collect(*peer);
      if (done()) return true;
      childprocess::waitForOutput({&host, &player, &scanner});
    }
    return false;
  }
  bool run(Peer& peer, const std::vector<std::string>& arguments) {
    return childprocess::start(peer, VARDANE_LOBBYPEER, arguments);
  }
  // A scan from a third program finds the host and leaves it undisturbed.
  void scanFindsTheHost() {
    scanner = Peer{};
    ASSERT_TRUE(run(scanner, {"scan", std::to_string(port)}));
    ASSERT_TRUE(runUntil([&] { return scanner.exited; }));
    EXPECT_TRUE(WIFEXITED(scanner.status) && WEXITSTATUS(scanner.status) == 0);
    EXPECT_TRUE(hasLine(scanner, "found 127.0.0.1"));
    EXPECT_FALSE(hasLine(host, "dialog"));
  }
  void playUntilTheHostIsAsked(const std::vector<std::string>& hostArguments) {
    ASSERT_TRUE(run(host, hostArguments));
    ASSERT_TRUE(runUntil([&] { return hasLine(host, "hosting") || host.exited; }));
    ASSERT_TRUE(hasLine(host, "hosting"));
    scanFindsTheHost();
    ASSERT_TRUE(run(player, {"join", std::to_string(port)}));
    ASSERT_TRUE(runUntil([&] {
      return (hasLine(host, "screen ") && hasLine(player, "screen ")) || host.exited || player.exited;
    }));
    EXPECT_EQ(lineStarting(host, "screen "), lineStarting(player, "screen "));
    scanFindsTheHost();
    ::kill(player.pid, SIGKILL);
    ASSERT_TRUE(runUntil([&] { return host.exited; }));
    EXPECT_TRUE(WIFEXITED(host.status) && WEXITSTATUS(host.status) == 0) << host.status;
    EXPECT_EQ(lineStarting(host, "dialog "), "dialog Player 2 disconnected. Choose what to do with their slot.");
  }
};

TEST_F(LobbyProcesses, ATrainingMatch) {
  playUntilTheHostIsAsked({"host", std::to_string(port)});
  EXPECT_EQ(lineStarting(host, "screen "), "screen 2");
}

TEST_F(LobbyProcesses, AnAuthoredMapTravelsToThePlayer) {
  // Two ships: the host's, and the map's CPU slot that the player takes.
  auto map = MAPFIXTURE();
  map->NAME = "DUEL";
  map->OBJECTCOUNT = 3;
  MAPFIXTURESETOBJECT(map->OBJECTS[2], 12, 0, 'K', 1, "Raptor", "KST-GUARD", 600, -100);
  map->SLOTSTABLEID[1] = 12;
  const std::vector<uint8_t> bytes = MAPFIXTUREBYTES(*map);
  ASSERT_FALSE(bytes.empty());
  std::filesystem::create_directories("OpenData/maps");
  std::ofstream("OpenData/maps/DUEL.VDM", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  playUntilTheHostIsAsked({"host", std::to_string(port), "duel"});
}

}  // namespace
