// A player that stops answering without closing its connection, between
// separate programs on 127.0.0.1: a joined player is stopped (SIGSTOP, as a
// frozen program or a sleeping laptop is) and its host, with a silence limit
// of a second, is asked about it with the cause, keeps waiting, is asked
// again and hands the ship to the computer; the player, resumed, reads that
// it was removed and leaves. Then the other way round: a stopped host is
// told to its joined player, who leaves. A program whose frame loop alone
// hangs while its network thread runs on falls silent the same way, joined
// or hosting, and so does one that trickles a line that never ends; a
// player who keeps alive but never acts is asked about after the no-action
// limit, with its cause.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>

#include "multiplayer/nettest.h"
#include "support/childprocess.h"
#include "support/scratch.h"

namespace {

using childprocess::hasLine;
using childprocess::lineStarting;
using childprocess::Peer;

// A step on loopback takes well under a second; the one that waits for a
// silence takes its limit and a little more. A sanitized program's start on
// a busy machine may take many seconds before its first line.
constexpr std::chrono::seconds SILENTPEERQUIETSPAN{5};
constexpr std::chrono::seconds SILENTPEERFIRSTLINESPAN{60};
constexpr std::chrono::seconds SILENTPEERSTEPSPAN{60};
constexpr const char* SILENTPEERLIMITMS = "1000";
constexpr int64_t SILENTPEERLIMITSECONDS = 1;

// A silence dialog's line is `before`, the whole seconds of silence the
// worker measured, then `after`. The seconds are at least the limit, and at
// most the whole seconds from the stop until the line was read, with one
// limit more for the last keep-alive heard before the stop: a worker cycle
// delayed under load shows a larger count, which is still the rule.
::testing::AssertionResult silenceLine(const std::string& line, const std::string& before, const std::string& after,
                                       std::chrono::steady_clock::time_point stopped,
                                       std::chrono::steady_clock::time_point read) {
  if (line.size() < before.size() + after.size() || line.compare(0, before.size(), before) != 0 ||
      line.compare(line.size() - after.size(), after.size(), after) != 0)
    return ::testing::AssertionFailure() << "\"" << line << "\" is not \"" << before << "N" << after << "\"";
  const std::string count = line.substr(before.size(), line.size() - before.size() - after.size());
  if (count.empty() || count.size() > 6 || count.find_first_not_of("0123456789") != std::string::npos)
    return ::testing::AssertionFailure() << "\"" << count << "\" in \"" << line << "\" is not a count of seconds";
  const int64_t seconds = std::stoll(count);
  const int64_t most = std::chrono::duration_cast<std::chrono::seconds>(read - stopped).count() + SILENTPEERLIMITSECONDS;
  if (seconds < SILENTPEERLIMITSECONDS || seconds > most)
    return ::testing::AssertionFailure() << seconds << " s of silence in \"" << line << "\", outside "
                                         << SILENTPEERLIMITSECONDS << " to " << most << " s";
  return ::testing::AssertionSuccess();
}

class SilentProcesses : public ScratchTest {
 protected:
  int64_t port = nettest::freePort();
  Peer host, player;

  void TearDown() override {
    for (Peer* peer : {&host, &player}) {
      if (peer->pid > 0 && !peer->exited) {
        ::kill(peer->pid, SIGCONT);
        ::kill(peer->pid, SIGKILL);
        ::waitpid(peer->pid, nullptr, 0);
      }
      if (peer->output >= 0) ::close(peer->output);
    }
    ScratchTest::TearDown();
  }
  ::testing::AssertionResult runUntil(const std::string& what, const std::function<bool()>& done) {
    const std::string failure =
        childprocess::awaitLines({&host, &player}, what, done, SILENTPEERQUIETSPAN, SILENTPEERSTEPSPAN, SILENTPEERFIRSTLINESPAN);
    if (failure.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failure;
  }
  bool run(Peer& peer, const std::vector<std::string>& arguments) {
    return childprocess::start(peer, VARDANE_LOBBYPEER, arguments);
  }
  // The player's program (`role`) hangs its frame loop in the match while
  // its network thread runs on: the host is asked about it for its silence,
  // keeps waiting, is asked again and decides.
  void hungPlayerIsAskedAbout(const char* role) {
    bothInTheMatch({"silent-host", std::to_string(port), SILENTPEERLIMITMS}, {role, std::to_string(port), SILENTPEERLIMITMS});
    ASSERT_TRUE(runUntil("the player to hang", [&] { return hasLine(player, "hung") || player.exited; }));
    const auto hung = std::chrono::steady_clock::now();
    ASSERT_TRUE(runUntil("the host to be asked about the hung player", [&] { return hasLine(host, "dialog ") || host.exited; }));
    EXPECT_TRUE(silenceLine(lineStarting(host, "dialog "), "dialog No answer | Player 2 has not answered for ",
                            " s. Choose what to do with their slot.", hung, std::chrono::steady_clock::now()));
    ASSERT_TRUE(runUntil("the host to be asked again and decide", [&] { return hasLine(host, "decided") || host.exited; }));
    EXPECT_TRUE(hasLine(host, "waited"));
  }
  void bothInTheMatch(const std::vector<std::string>& hostArguments, const std::vector<std::string>& playerArguments) {
    ASSERT_TRUE(run(host, hostArguments));
    ASSERT_TRUE(runUntil("the host to host", [&] { return hasLine(host, "hosting") || host.exited; }));
    ASSERT_TRUE(hasLine(host, "hosting"));
    ASSERT_TRUE(run(player, playerArguments));
    ASSERT_TRUE(runUntil("both programs to enter the match", [&] {
      return (hasLine(host, "screen ") && hasLine(player, "screen ")) || host.exited || player.exited;
    }));
    ASSERT_TRUE(hasLine(host, "screen ") && hasLine(player, "screen "));
  }
};

TEST_F(SilentProcesses, TheHostIsAskedAboutAStoppedPlayerWhoLearnsOnWakingThatItWasRemoved) {
  bothInTheMatch({"silent-host", std::to_string(port), SILENTPEERLIMITMS}, {"play", std::to_string(port), SILENTPEERLIMITMS});
  const auto stopped = std::chrono::steady_clock::now();
  ASSERT_EQ(::kill(player.pid, SIGSTOP), 0);
  ASSERT_TRUE(runUntil("the host to be asked about the silent player", [&] { return hasLine(host, "dialog ") || host.exited; }));
  EXPECT_TRUE(silenceLine(lineStarting(host, "dialog "), "dialog No answer | Player 2 has not answered for ",
                          " s. Choose what to do with their slot.", stopped, std::chrono::steady_clock::now()));
  ASSERT_TRUE(runUntil("the host to be asked again after waiting", [&] { return hasLine(host, "decided") || host.exited; }));
  EXPECT_TRUE(hasLine(host, "waited"));
  ASSERT_EQ(::kill(player.pid, SIGCONT), 0);
  ASSERT_TRUE(runUntil("the player to leave", [&] { return player.exited; }));
  EXPECT_TRUE(WIFEXITED(player.status) && WEXITSTATUS(player.status) == 0) << player.status;
  EXPECT_EQ(lineStarting(player, "lost "), "lost You were removed from the match; the computer has your ship.");
}

TEST_F(SilentProcesses, AJoinedPlayerIsToldOfAStoppedHostAndLeaves) {
  bothInTheMatch({"host", std::to_string(port), "", SILENTPEERLIMITMS}, {"silent-join", std::to_string(port), SILENTPEERLIMITMS});
  const auto stopped = std::chrono::steady_clock::now();
  ASSERT_EQ(::kill(host.pid, SIGSTOP), 0);
  ASSERT_TRUE(runUntil("the player to leave", [&] { return player.exited; }));
  const auto read = std::chrono::steady_clock::now();
  EXPECT_TRUE(WIFEXITED(player.status) && WEXITSTATUS(player.status) == 0) << player.status;
  EXPECT_TRUE(silenceLine(lineStarting(player, "dialog "), "dialog The host has not answered for ",
                          " s. Leave the match, or keep waiting.", stopped, read));
  EXPECT_EQ(lineStarting(player, "lost "), "lost You left the match: the host had stopped answering.");
}

TEST_F(SilentProcesses, APlayerWhoseFrameLoopHangsIsAskedAbout) { hungPlayerIsAskedAbout("hang-join"); }

TEST_F(SilentProcesses, APlayerWhoTricklesALineThatNeverEndsIsAskedAbout) { hungPlayerIsAskedAbout("trickle-join"); }

TEST_F(SilentProcesses, AJoinedPlayerIsToldOfAHostWhoseFrameLoopHangs) {
  bothInTheMatch({"hang-host", std::to_string(port), SILENTPEERLIMITMS}, {"silent-join", std::to_string(port), SILENTPEERLIMITMS});
  ASSERT_TRUE(runUntil("the host to hang", [&] { return hasLine(host, "hung") || host.exited; }));
  const auto hung = std::chrono::steady_clock::now();
  ASSERT_TRUE(runUntil("the player to leave", [&] { return player.exited; }));
  EXPECT_TRUE(WIFEXITED(player.status) && WEXITSTATUS(player.status) == 0) << player.status;
  EXPECT_TRUE(silenceLine(lineStarting(player, "dialog "), "dialog The host has not answered for ",
                          " s. Leave the match, or keep waiting.", hung, std::chrono::steady_clock::now()));
  EXPECT_EQ(lineStarting(player, "lost "), "lost You left the match: the host had stopped answering.");
}

TEST_F(SilentProcesses, APlayerWhoKeepsAliveButNeverActsIsAskedAboutAfterTheNoActionLimit) {
  // The player's program runs and keeps alive (the game's own silence limit
  // on both sides); it only never gives an order.
  bothInTheMatch({"silent-host", std::to_string(port), "30000", "1500"}, {"join", std::to_string(port)});
  ASSERT_TRUE(runUntil("the host to be asked about the idle player", [&] { return hasLine(host, "dialog ") || host.exited; }));
  EXPECT_EQ(lineStarting(host, "dialog ").substr(0, 52), "dialog No orders | Player 2 has not acted for 1 s. C");
  ASSERT_TRUE(runUntil("the host to be asked again and decide", [&] { return hasLine(host, "decided") || host.exited; }));
  EXPECT_TRUE(hasLine(host, "waited"));
}

}  // namespace
