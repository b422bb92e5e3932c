// The lobby between separate programs on 127.0.0.1: one hosts, a second
// joins by its address and readies, the host starts the match and both reach
// it; a third scans 127.0.0.0/24 and finds the host, in the lobby and during
// the match, without a seat or a dialog; then the joined player is killed
// and the host is asked what becomes of the slot. A shared bridge: a host and
// two players on an exported standalone mission read the same briefing, the
// host plays the mission and its reports keep both players' matches and
// missions in step after every command until it ends alike on all three.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "campaign/reportfixture.h"
#include "maps/mapfixture.h"
#include "maps/mapwriter.h"
#include "maps/missionexport.h"
#include "multiplayer/nettest.h"
#include "support/childprocess.h"
#include "support/scratch.h"

namespace {

using childprocess::hasLine;
using childprocess::lineStarting;
using childprocess::Peer;

// Each step of the lobby takes the programs well under a second on
// loopback, and a running program prints a line at every stage: a wait fails
// once no program has printed for SILENCE, so a hung peer costs seconds, not
// the whole limit. A sanitized program's start on a machine busy with other
// tests has taken over 10 s before its first line ("started ROLE", printed
// once the program is up), so until each program has printed it STARTSILENCE
// holds instead; LIMIT ends a step that chatters on. A host that cannot
// listen says so and ends, and the wait with it.
constexpr std::chrono::seconds SILENCE{5};
constexpr std::chrono::seconds STARTSILENCE{60};
constexpr std::chrono::seconds LIMIT{60};

class LobbyProcesses : public ScratchTest {
 protected:
  int64_t port = nettest::freePort();
  Peer host, player, scanner, second;

  void TearDown() override {
    CAMPAIGNCATALOGRESETFORTESTS();  // a test's exported mission read its catalog here
    for (Peer* peer : {&host, &player, &scanner, &second}) {
      if (peer->pid > 0 && !peer->exited) {
        ::kill(peer->pid, SIGKILL);
        ::waitpid(peer->pid, nullptr, 0);
      }
      if (peer->output >= 0) ::close(peer->output);
    }
    ScratchTest::TearDown();
  }
  // Reads and reaps until `done` holds; a step whose programs fall silent,
  // or that takes longer than the limit, fails, naming `what`.
  ::testing::AssertionResult runUntil(const std::string& what, const std::function<bool()>& done) {
    const std::string failure =
        childprocess::awaitLines({&host, &player, &scanner, &second}, what, done, SILENCE, LIMIT, STARTSILENCE);
    if (failure.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failure;
  }
  bool run(Peer& peer, const std::vector<std::string>& arguments) {
    return childprocess::start(peer, VARDANE_LOBBYPEER, arguments);
  }
  // A scan from a third program finds the host and leaves it undisturbed.
  void scanFindsTheHost() {
    scanner = Peer{};
    ASSERT_TRUE(run(scanner, {"scan", std::to_string(port)}));
    ASSERT_TRUE(runUntil("the scan to end", [&] { return scanner.exited; }));
    EXPECT_TRUE(WIFEXITED(scanner.status) && WEXITSTATUS(scanner.status) == 0);
    EXPECT_TRUE(hasLine(scanner, "found 127.0.0.1"));
    EXPECT_FALSE(hasLine(host, "dialog"));
  }
  void playUntilTheHostIsAsked(const std::vector<std::string>& hostArguments) {
    ASSERT_TRUE(run(host, hostArguments));
    ASSERT_TRUE(runUntil("the host to host", [&] { return hasLine(host, "hosting") || host.exited; }));
    ASSERT_TRUE(hasLine(host, "hosting")) << lineStarting(host, "host failed");
    scanFindsTheHost();
    ASSERT_TRUE(run(player, {"join", std::to_string(port)}));
    ASSERT_TRUE(runUntil("both programs to enter the match", [&] {
      return (hasLine(host, "screen ") && hasLine(player, "screen ")) || host.exited || player.exited;
    }));
    EXPECT_EQ(lineStarting(host, "screen "), lineStarting(player, "screen "));
    scanFindsTheHost();
    ::kill(player.pid, SIGKILL);
    ASSERT_TRUE(runUntil("the host to be asked about the slot", [&] { return host.exited; }));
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
  MAPFIXTURESETOBJECT(map->OBJECTS[2], 12, WORLDKIND_SHIP, 'K', 1, "Raptor", "KST-GUARD", 600, -100);
  map->SLOTSTABLEID[1] = 12;
  const std::vector<uint8_t> bytes = MAPFIXTUREBYTES(*map);
  ASSERT_FALSE(bytes.empty());
  std::filesystem::create_directories("OpenData/maps");
  std::ofstream("OpenData/maps/DUEL.VDM", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  playUntilTheHostIsAsked({"host", std::to_string(port), "duel"});
}

TEST_F(LobbyProcesses, AStandaloneMissionOnASharedBridge) {
  // The test catalog's faction 2, mission 2 (a scan and a repel order on a
  // design), exported with one more script rule: the watch is abandoned at
  // the first turn change, so the mission ends within a few commands.
  installReportCatalog(4);
  auto map = std::make_unique<VARDANEMAPSTATE>();
  std::string fileName;
  ASSERT_EQ(CAMPAIGNMISSIONBUILDEXPORT(2, 2, 1, "Bridge", "Bridge", fileName, *map, VDTRUE), VDTRUE);
  map->TRAILINGTEXT += "abandon|turn_changed|0|fail|0|0|The watch was abandoned.\n";
  std::filesystem::create_directories("OpenData/maps");
  ASSERT_TRUE(VARDANEMAPSAVE(*map, "OpenData/maps/" + fileName));
  const std::string name = fileName.substr(0, fileName.find('.'));
  ASSERT_TRUE(run(host, {"bridge-host", std::to_string(port), name}));
  ASSERT_TRUE(runUntil("the host to host", [&] { return hasLine(host, "hosting") || host.exited; }));
  ASSERT_TRUE(hasLine(host, "hosting")) << lineStarting(host, "bridge host failed");
  ASSERT_TRUE(run(player, {"bridge-join", std::to_string(port)}));
  ASSERT_TRUE(run(second, {"bridge-join", std::to_string(port)}));
  const auto everyone = [&](const std::string& start) {
    return hasLine(host, start) && hasLine(player, start) && hasLine(second, start);
  };
  const auto anyExited = [&] { return host.exited || player.exited || second.exited; };
  ASSERT_TRUE(runUntil("the briefing on all three", [&] { return everyone("briefing ") || anyExited(); }));
  ASSERT_TRUE(everyone("briefing "));
  EXPECT_EQ(lineStarting(player, "briefing "), lineStarting(host, "briefing "));
  EXPECT_EQ(lineStarting(second, "briefing "), lineStarting(host, "briefing "));
  EXPECT_NE(lineStarting(host, "briefing "), "briefing  |  | ");
  // Lock-step: the host gives its next command only once both players are
  // in step with the last.
  int64_t commands = 0;
  for (int64_t n = 1;; ++n) {
    const std::string command = "command " + std::to_string(n) + " ";
    ASSERT_TRUE(runUntil("the host's " + command, [&] { return hasLine(host, command) || hasLine(host, "ended ") || anyExited(); }));
    if (!hasLine(host, command)) break;
    ASSERT_TRUE(runUntil("both players' " + command, [&] { return (hasLine(player, command) && hasLine(second, command)) || anyExited(); }))
        << command;
    EXPECT_EQ(lineStarting(player, command), lineStarting(host, command));
    EXPECT_EQ(lineStarting(second, command), lineStarting(host, command));
    std::ofstream("bridge-ack-" + std::to_string(n)) << "\n";
    commands = n;
  }
  EXPECT_GE(commands, 3);  // the allocation, the sub-turns and the turn change
  ASSERT_TRUE(runUntil("the end on all three", [&] { return everyone("ended ") || anyExited(); }));
  const std::string ended = lineStarting(host, "ended ");
  EXPECT_EQ(ended.rfind("ended failed -1 succeeded 0", 0), 0u) << ended;
  EXPECT_NE(ended.find(" screen 7"), std::string::npos) << ended;
  EXPECT_EQ(lineStarting(player, "ended "), ended);
  EXPECT_EQ(lineStarting(second, "ended "), ended);
  std::ofstream("bridge-done") << "\n";
  ASSERT_TRUE(runUntil("all three to exit", [&] { return host.exited && player.exited && second.exited; }));
  for (const Peer* peer : {&host, &player, &second})
    EXPECT_TRUE(WIFEXITED(peer->status) && WEXITSTATUS(peer->status) == 0) << peer->status;
}

}  // namespace
