// The lobby screen's frame over real TCP on loopback: a host in this
// program, peers as client workers of their own, the join, the ready
// update, the start of a training match, a LAN scan against the host, and
// the host's decision on a departed player.
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "lastmatch.h"
#include "lobbyfixture.h"
#include "../campaign/reportfixture.h"
#include "campaign/standalone.h"
#include "client/campaign/sharedbridge.h"
#include "client/operations/departures.h"
#include "client/presentation/shiplook.h"
#include "client/screens/mainmenu.h"
#include "client/screens/operationsflow.h"
#include "gui/core/focus.h"
#include "maps/mapwriter.h"
#include "maps/missionexport.h"
#include "multiplayer/checksum.h"
#include "multiplayer/disconnect.h"
#include "multiplayer/discovery.h"
#include "multiplayer/eventpayload.h"
#include "multiplayer/nettest.h"
#include "multiplayer/snapshot.h"
#include "multiplayer/wire.h"
#include "ships/session.h"

namespace {

// A player's program, as far as the host can tell: a client worker.
struct LOBBYPEER {
  MULTIPLAYERNETWORKWORKER worker;
  MULTIPLAYERLOBBYSTATE lobby;

  LOBBYPEER() { MULTIPLAYERNETWORKWORKERINITIALIZE(worker); }
  ~LOBBYPEER() { MULTIPLAYERNETWORKWORKERSTOP(worker); }
  bool connect(int64_t port) {
    return MULTIPLAYERNETWORKWORKERSTARTCLIENT(worker, "127.0.0.1", port) &&
           nettest::waitFor([&] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(worker) > 0; });
  }
  bool send(NETWIREKIND kind, const std::vector<uint8_t>& payload) {
    return MULTIPLAYERNETWORKWORKERSEND(worker, kind, -1, payload);
  }
  bool join() {
    const std::string request = "discovery host=Vardane Command slots=8";
    return send(NETWIREKINDDISCOVERY, std::vector<uint8_t>(request.begin(), request.end()));
  }
  bool sendLobby(const MULTIPLAYERLOBBYSTATE& copy) {
    std::vector<uint8_t> payload;
    return MULTIPLAYERLOBBYENCODE(copy, payload) && send(NETWIREKINDLOBBY, payload);
  }
  void stop() { MULTIPLAYERNETWORKWORKERSTOP(worker); }
};

bool sameLobby(const MULTIPLAYERLOBBYSTATE& a, const MULTIPLAYERLOBBYSTATE& b) {
  std::vector<uint8_t> x, y;
  return MULTIPLAYERLOBBYENCODE(a, x) && MULTIPLAYERLOBBYENCODE(b, y) && x == y;
}

class LobbyScreen : public LobbyTest {
 protected:
  int64_t port = 0;

  void SetUp() override {
    LobbyTest::SetUp();
    ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
    ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
    frame();
  }
  // Frames until the condition holds (bounded; only a hang reaches the limit).
  bool pump(const std::function<bool()>& done) {
    return nettest::waitFor([&] {
      frame();
      return done();
    });
  }
  void host() {
    port = nettest::freePort();
    SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
    SETTEXTBOXTEXT("multiplayer_port", std::to_string(port));
    click("multiplayer_host_button");
    ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.mode, MULTIPLAYERWORKERHOST);
    ASSERT_TRUE(nettest::waitFor([] { return OPERATIONSSTATE.MULTIPLAYERWORKER.listening != 0; }));
    EXPECT_EQ(text("multiplayer_status"), "Host worker started on 127.0.0.1:" + std::to_string(port) + ".");
  }
  // The player on `slot` readies, as its Ready button sends it.
  void ready(LOBBYPEER& peer, int64_t slot) {
    MULTIPLAYERLOBBYSTATE copy = peer.lobby;
    ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(copy, slot, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
    ASSERT_TRUE(peer.sendLobby(copy));
    ASSERT_TRUE(pump([slot] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[slot] != 0; }));
  }
  // Two players take slots 1 and 2 and ready.
  void seatTwo(LOBBYPEER& second, LOBBYPEER& third) {
    joinPeer(second, 1);
    joinPeer(third, 2);
    ready(second, 1);
    ready(third, 2);
  }
  // The host starts a training match with the two players seated.
  void startWithTwo(LOBBYPEER& second, LOBBYPEER& third) {
    host();
    seatTwo(second, third);
    click("multiplayer_start_button");
    ASSERT_NE(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0) << text("multiplayer_status");
  }
  // The next message of `kind` the peer receives that `holds`; false when
  // none came within the bound.
  static bool heard(LOBBYPEER& peer, NETWIREKIND kind,
                    const std::function<bool(const MULTIPLAYERQUEUEMESSAGE&)>& holds) {
    return nettest::waitFor([&] {
      MULTIPLAYERQUEUEMESSAGE message;
      return MULTIPLAYERNETWORKWORKERPOLL(peer.worker, message) && message.kind == kind && holds(message);
    });
  }
  // The peer's player leaves: its program closes and the host hears of it.
  static bool departs(LOBBYPEER& peer, int64_t index) {
    peer.stop();
    return nettest::waitFor([index] {
      MULTIPLAYERQUEUEMESSAGE m;
      return MULTIPLAYERNETWORKWORKERPOLL(OPERATIONSSTATE.MULTIPLAYERWORKER, m) &&
             m.kind == QUEUECONTROLPEERDISCONNECTED && m.peer == index;
    });
  }
  // `count` plain connections that say nothing, each held by the host.
  void holdConnections(std::vector<int>& held, int count) {
    for (int i = 0; i < count; ++i) {
      held.push_back(nettest::rawConnect("127.0.0.1", port));
      ASSERT_GE(held.back(), 0);
    }
    const int64_t all = static_cast<int64_t>(held.size());
    ASSERT_TRUE(pump([all] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER) == all; }));
  }
  // A peer that joins and is turned away: true once the host's refusal
  // came, its words in `reason`.
  bool refusedJoin(LOBBYPEER& peer, std::string& reason) {
    if (!peer.connect(port) || !peer.join()) return false;
    return pump([&] {
      MULTIPLAYERQUEUEMESSAGE m;
      while (MULTIPLAYERNETWORKWORKERPOLL(peer.worker, m))
        if (m.kind == NETWIREKINDDISCOVERY) (void)MULTIPLAYERDISCOVERYDECODEREFUSAL(m.payload, reason);
      return !reason.empty();
    });
  }
  // A peer that joins and has its slot; its copy of the lobby received.
  void joinPeer(LOBBYPEER& peer, int64_t slot) {
    ASSERT_TRUE(peer.connect(port));
    ASSERT_TRUE(peer.join());
    ASSERT_TRUE(pump([&] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[slot] != 0; }));
    MULTIPLAYERQUEUEMESSAGE message;
    ASSERT_TRUE(nettest::waitFor([&] {
      return MULTIPLAYERNETWORKWORKERPOLL(peer.worker, message) && message.kind == NETWIREKINDLOBBY;
    }));
    ASSERT_TRUE(MULTIPLAYERLOBBYDECODE(message.payload, peer.lobby));
    EXPECT_EQ(peer.lobby.ASSIGNEDSLOT, slot);
  }
};

TEST_F(LobbyScreen, JoinReadyAndStartATrainingMatch) {
  host();
  EXPECT_TRUE(enabled("multiplayer_start_button"));
  EXPECT_FALSE(enabled("multiplayer_ready_button"));
  LOBBYPEER peer;
  joinPeer(peer, 1);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTCONTROLLER[1], MULTIPLAYERLOBBYHUMAN);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTTEAM[1], 1);
  EXPECT_TRUE(MULTIPLAYERRADIOSELECTED(slot(1, "_human")));
  EXPECT_EQ(text("multiplayer_connection"), "Connection: active");
  EXPECT_EQ(text("multiplayer_role"), "Role: Host");
  // Not ready yet: the start is refused.
  click("multiplayer_start_button");
  EXPECT_EQ(text("multiplayer_status"), "Every human player must be ready before starting.");
  // The player readies, as its Ready button sends it.
  MULTIPLAYERLOBBYSTATE ready = peer.lobby;
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(ready, 1, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
  ASSERT_TRUE(peer.sendLobby(ready));
  ASSERT_TRUE(pump([] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[1] != 0; }));
  EXPECT_TRUE(MULTIPLAYERCHECKBOXCHECKED(slot(1, "_ready")));
  EXPECT_EQ(text("multiplayer_status"), "Player readiness updated.");
  OPERATIONSSTATE.MATCHTITLE = "Twin Fleets";  // the last match's
  click("multiplayer_start_button");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS) << "the training match opens on the screen its phase needs";
  EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "Training") << "the match is headed as its own";
  EXPECT_NE(CLIENT.MATCHFROMLOBBY, 0) << "leaving it leads back to Multiplayer";
  EXPECT_NE(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  EXPECT_EQ(PRESENTATION.HOSTMATCH.STATE.SHIPCOUNT, 2);
  EXPECT_TRUE(MULTIPLAYERHOSTMATCHPEERISPLAYER(PRESENTATION.HOSTMATCH, 0));
  EXPECT_EQ(PRESENTATION.HOSTMATCH.PEERSLOT[0], 1);
  // The peer hears the start with its own slot.
  MULTIPLAYERQUEUEMESSAGE message;
  MULTIPLAYERLOBBYSTATE begun;
  ASSERT_TRUE(nettest::waitFor([&] {
    return MULTIPLAYERNETWORKWORKERPOLL(peer.worker, message) && message.kind == NETWIREKINDLOBBY &&
           MULTIPLAYERLOBBYDECODE(message.payload, begun) && begun.STARTED;
  }));
  EXPECT_EQ(begun.ASSIGNEDSLOT, 1);
  EXPECT_EQ(MULTIPLAYERLOBBYACTIVESLOTCOUNT(begun), 2);
}

// The ways out of a match, as the procedures they end in: the leave (Q,
// the command bar's return, the halt's and the turn completion's exits),
// the match result's return, and the main menu entered under the match.
void leaveLastMatchBy(int64_t way) {
  if (way == 0) OPERATIONSLEAVE();
  else if (way == 1) OPERATIONSRETURNTOCUSTOMGAME();
  else ENTERMAINMENU(CLIENT.CURRENTSCREEN);
}
constexpr int64_t LEAVEWAYCOUNT = 3;

// A match hosted from Multiplayer after any kind of match, left by any way
// out, is the network match it is: none of the last match's campaign,
// mission, title, lines, notices, departures, modes or map view.
TEST_F(LobbyScreen, AHostedMatchStartsCleanAfterEveryKindOfMatch) {
  for (int64_t first = 0; first < LASTMATCH::KINDS; ++first) {
    for (int64_t way = 0; way < LEAVEWAYCOUNT; ++way) {
      SCOPED_TRACE(std::string("hosted after ") + LASTMATCH::NAME(first) + " left by way " + std::to_string(way));
      ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
      CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
      LASTMATCH::LEAVEBEHIND(first);
      leaveLastMatchBy(way);
      MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);  // what a network match left has ended
      PRESENTATION.CONTENTSELECTION = 1;
      ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
      frame();
      LOBBYPEER peer;
      host();
      joinPeer(peer, 1);
      ready(peer, 1);
      click("multiplayer_start_button");
      ASSERT_NE(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0) << text("multiplayer_status");
      LASTMATCH::NONEOF(LASTMATCH::HOSTED, "Training", OPERATIONSSTATE.OPERATIONSSTATUSTEXT);
      EXPECT_NE(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "The last match's status line.");
      MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
      PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = 0;
      if (HasFailure()) return;  // one combination's faults are enough to read
    }
  }
}

// On the training fleet each ship takes its slot's lobby team, so the match
// is decided only when one team is left; a team the match cannot hold holds
// the start. The host's own row is marked.
TEST_F(LobbyScreen, TheTrainingFleetTakesTheLobbysTeams) {
  host();
  frame();
  EXPECT_EQ(text(slot(0, "_label")), "You (1)");
  EXPECT_EQ(text(slot(1, "_label")), "Slot 2");
  auto second = std::make_unique<LOBBYPEER>();
  auto third = std::make_unique<LOBBYPEER>();
  seatTwo(*second, *third);
  SETTEXTBOXTEXT(slot(0, "_team"), "2");
  SETTEXTBOXTEXT(slot(1, "_team"), "8");
  SETTEXTBOXTEXT(slot(2, "_team"), "2");
  frame();
  click("multiplayer_start_button");
  EXPECT_EQ(text("multiplayer_status"), "Every active slot's team must be 0 to 7 before starting.");
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
  SETTEXTBOXTEXT(slot(1, "_team"), "1");
  frame();
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Match ended by the host.";  // the last match's last word
  click("multiplayer_start_button");
  ASSERT_NE(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0) << text("multiplayer_status");
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "") << "the new match starts with the last one's status line";
  const GAMESTATE& g = PRESENTATION.HOSTMATCH.STATE;
  ASSERT_EQ(g.SHIPCOUNT, 3);
  const int64_t teams[] = {2, 1, 2};
  for (int64_t ship = 0; ship < 3; ++ship) EXPECT_EQ(g.TEAM[g.SHIPS[ship].WORLDOBJECT], teams[ship]) << ship;
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.TEAM[g.SHIPS[1].WORLDOBJECT], 1) << "the screen's copy has the teams too";
  EXPECT_EQ(GAMEGETMATCHOUTCOME(g), MATCHOUTCOME_UNDECIDED);
  // A ship of team 2 out: teams 1 and 2 are left. The only ship of team 1
  // out: team 2 has won.
  auto played = std::make_unique<GAMESTATE>(g);
  ASSERT_TRUE(GAMEDEACTIVATESHIP(*played, 2));
  EXPECT_EQ(GAMEGETMATCHOUTCOME(*played), MATCHOUTCOME_UNDECIDED);
  *played = g;
  ASSERT_TRUE(GAMEDEACTIVATESHIP(*played, 1));
  EXPECT_EQ(GAMEGETMATCHOUTCOME(*played), MATCHOUTCOME_ONETEAM);
}

// The host's decisions during a match reach the other players at once: the
// departure and then the decision in the lobby, and the host's checksum of
// the decided match, after which a player's copy asks for the host's state.
TEST_F(LobbyScreen, TheHostsDecisionsReachThePlayers) {
  auto second = std::make_unique<LOBBYPEER>();
  auto third = std::make_unique<LOBBYPEER>();
  startWithTwo(*second, *third);
  ASSERT_EQ(PRESENTATION.HOSTMATCH.STATE.PHASE, PHASE_OPERATIONS);
  const auto lobbyWith = [](const std::function<bool(const MULTIPLAYERLOBBYSTATE&)>& holds) {
    return [holds](const MULTIPLAYERQUEUEMESSAGE& m) {
      MULTIPLAYERLOBBYSTATE l;
      return MULTIPLAYERLOBBYDECODE(m.payload, l) && holds(l);
    };
  };
  const auto reportOf = [](uint32_t checksum) {
    return [checksum](const MULTIPLAYERQUEUEMESSAGE& m) {
      MULTIPLAYERCHECKSUMREPORT r;
      return MULTIPLAYERCHECKSUMREPORTDECODE(m.payload, r) && r.CHECKSUM == checksum;
    };
  };
  ASSERT_TRUE(heard(*third, NETWIREKINDLOBBY, lobbyWith([](const MULTIPLAYERLOBBYSTATE& l) { return l.STARTED != 0; })));
  const uint32_t before = MULTIPLAYERGAMECHECKSUM(PRESENTATION.HOSTMATCH.STATE);
  ASSERT_TRUE(departs(*second, 0)) << "the host never heard of the departure";
  ASSERT_TRUE(CLIENTHOSTPEERDEPARTED(PRESENTATION.HOSTMATCH, 0));
  EXPECT_TRUE(heard(*third, NETWIREKINDLOBBY, lobbyWith([](const MULTIPLAYERLOBBYSTATE& l) {
    return l.SLOTCONTROLLER[1] == MULTIPLAYERLOBBYHUMAN && !l.SLOTCONNECTED[1] && l.SLOTCONNECTED[2];
  }))) << "the player was never told of the departure";
  EXPECT_FALSE(CLIENTHOSTPEERDEPARTED(PRESENTATION.HOSTMATCH, 0)) << "a departure is noted once";
  ASSERT_EQ(CLIENTNOTEDEPARTURE(0), CLIENTDEPARTUREASKED);
  ASSERT_TRUE(APPLYMULTIPLAYERDISCONNECTDECISION(MULTIPLAYERDECISIONREMOVE));
  const uint32_t after = MULTIPLAYERGAMECHECKSUM(PRESENTATION.HOSTMATCH.STATE);
  ASSERT_NE(after, before);
  EXPECT_FALSE(GAMEISSHIPACTIVE(PRESENTATION.HOSTMATCH.STATE, 1));
  EXPECT_TRUE(heard(*third, NETWIREKINDLOBBY,
                    lobbyWith([](const MULTIPLAYERLOBBYSTATE& l) { return l.SLOTACTIVE[1] == 0 && l.STARTED; })))
      << "the player was never told of the removal";
  EXPECT_TRUE(heard(*third, NETWIREKINDCHECKSUMREPORT, reportOf(after))) << "the decided match's checksum never came";
  (void)CLIENTDEPARTUREDECIDED();
  // The player's copy differs and asks: the host's state comes back.
  MULTIPLAYERCHECKSUMREPORT stale{1, before};
  std::vector<uint8_t> request;
  ASSERT_TRUE(MULTIPLAYERCHECKSUMREPORTENCODE(stale, request));
  ASSERT_TRUE(third->send(NETWIREKINDCHECKSUMREQUEST, request));
  MULTIPLAYERQUEUEMESSAGE asked;
  ASSERT_TRUE(nettest::waitFor([&] {
    return MULTIPLAYERNETWORKWORKERPOLL(OPERATIONSSTATE.MULTIPLAYERWORKER, asked) &&
           asked.kind == NETWIREKINDCHECKSUMREQUEST;
  }));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(PRESENTATION.HOSTMATCH, OPERATIONSSTATE.MULTIPLAYERWORKER, asked));
  auto copy = std::make_unique<GAMESTATE>();
  EXPECT_TRUE(heard(*third, NETWIREKINDSNAPSHOT, [&](const MULTIPLAYERQUEUEMESSAGE& m) {
    return MULTIPLAYERSNAPSHOTDECODE(m.payload, *copy);
  }));
  EXPECT_EQ(MULTIPLAYERGAMECHECKSUM(*copy), after);
  // Handed to the computer: the same road.
  ASSERT_TRUE(departs(*third, 1));
  ASSERT_TRUE(CLIENTHOSTPEERDEPARTED(PRESENTATION.HOSTMATCH, 1));
  ASSERT_EQ(CLIENTNOTEDEPARTURE(1), CLIENTDEPARTUREASKED);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[2], 0);
  ASSERT_TRUE(APPLYMULTIPLAYERDISCONNECTDECISION(MULTIPLAYERDECISIONCPU));
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTCONTROLLER[2], MULTIPLAYERLOBBYCPU);
  EXPECT_NE(PRESENTATION.HOSTMATCH.STATE.SHIPS[2].ROBOT, 0);
}

// The host's own end of a running match reaches the players before their
// connections close, whether it ends the match on a departure or leaves it:
// the lobby no longer started, then the closed connection.
TEST_F(LobbyScreen, TheHostsEndReachesThePlayersBeforeTheConnectionCloses) {
  struct Case {
    const char* what;
    bool onDeparture;
  };
  const Case cases[] = {{"End Match on a departure", true}, {"the host leaves the match", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto second = std::make_unique<LOBBYPEER>();
    auto third = std::make_unique<LOBBYPEER>();
    startWithTwo(*second, *third);
    ASSERT_TRUE(heard(*third, NETWIREKINDLOBBY, [](const MULTIPLAYERQUEUEMESSAGE& m) {
      MULTIPLAYERLOBBYSTATE l;
      return MULTIPLAYERLOBBYDECODE(m.payload, l) && l.STARTED != 0;
    }));
    if (c.onDeparture) {
      ASSERT_TRUE(departs(*second, 0));
      ASSERT_TRUE(CLIENTHOSTPEERDEPARTED(PRESENTATION.HOSTMATCH, 0));
      ASSERT_EQ(CLIENTNOTEDEPARTURE(0), CLIENTDEPARTUREASKED);
      ASSERT_TRUE(APPLYMULTIPLAYERDISCONNECTDECISION(MULTIPLAYERDECISIONEND));
    } else {
      CLIENTLEAVENETWORK();
    }
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
    // In the order they came: the lobby that ended the match, then the end
    // of the connection, with nothing but the host's routine state between.
    int64_t endedAt = -1, closedAt = -1, seen = 0;
    EXPECT_TRUE(nettest::waitFor([&] {
      MULTIPLAYERQUEUEMESSAGE m;
      if (!MULTIPLAYERNETWORKWORKERPOLL(third->worker, m)) return false;
      ++seen;
      MULTIPLAYERLOBBYSTATE l;
      if (m.kind == NETWIREKINDLOBBY && MULTIPLAYERLOBBYDECODE(m.payload, l) && l.STARTED == 0 && endedAt < 0)
        endedAt = seen;
      if (m.kind == QUEUECONTROLPEERDISCONNECTED) closedAt = seen;
      return closedAt > 0;
    })) << "the connection never closed";
    EXPECT_GT(endedAt, 0) << "the player was never told that the host ended the match";
    EXPECT_LT(endedAt, closedAt);
    CLIENTDEPARTURESCLEAR();
    PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
    frame();
  }
}

// A host that cannot listen, or a join that cannot connect, says why and
// leaves the lobby offline.
TEST_F(LobbyScreen, AFailedHostOrJoinSaysWhy) {
  MULTIPLAYERNETWORKWORKER holder;
  MULTIPLAYERNETWORKWORKERINITIALIZE(holder);
  const int64_t taken = nettest::freePort();
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(holder, "127.0.0.1", taken));
  ASSERT_TRUE(nettest::waitFor([&] { return holder.listening != 0; }));
  const int64_t unused = nettest::freePort();
  // A listener that accepts nothing, its backlog already filled: a further
  // connection is never answered, as on a host whose every place is held.
  const int64_t deaf = nettest::freePort();
  const int listener = nettest::rawListen("127.0.0.1", deaf, 0);
  ASSERT_GE(listener, 0);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) fillers.push_back(nettest::rawConnectStart("127.0.0.1", deaf));
  struct Case {
    const char* what;
    const char* button;
    std::string address;
    int64_t port;
    std::string status;
  };
  const Case cases[] = {
      {"a port another program listens on", "multiplayer_host_button", "127.0.0.1", taken,
       "Could not start the native TCP host worker. Port " + std::to_string(taken) + " is already in use."},
      {"an address of another machine", "multiplayer_host_button", "192.0.2.1", unused,
       "Could not start the native TCP host worker. That address is not one of this machine's."},
      {"a join where no host listens", "multiplayer_join_button", "127.0.0.1", unused,
       "Could not join. No host is listening at 127.0.0.1:" + std::to_string(unused) +
           ". Check the address and port."},
      {"a join the host never answers", "multiplayer_join_button", "127.0.0.1", deaf,
       "Could not join. The host at 127.0.0.1:" + std::to_string(deaf) +
           " did not answer: it may be busy. Join again in a few seconds, or check the address and port."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SETTEXTBOXTEXT("multiplayer_host", c.address);
    SETTEXTBOXTEXT("multiplayer_port", std::to_string(c.port));
    SETTEXTBOXTEXT("multiplayer_map", "RIDGE_DUEL");
    SETTEXTBOXTEXT(slot(3, "_team"), "2");
    click(c.button);
    EXPECT_TRUE(pump([&] { return text("multiplayer_status") == c.status; })) << text("multiplayer_status");
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERHOSTROLE, 0);
    frame();
    EXPECT_EQ(text("multiplayer_role"), "Role: Offline");
    if (std::string_view(c.button) == "multiplayer_host_button") {
      EXPECT_EQ(text("multiplayer_map"), "RIDGE_DUEL") << "the map asked for stays";
    }
    // The lobby starts again: every team field at its first default.
    for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i) EXPECT_EQ(text(slot(i, "_team")), "0") << "slot " << i + 1;
    EXPECT_EQ(text("multiplayer_status"), c.status);
  }
  MULTIPLAYERNETWORKWORKERSTOP(holder);
  for (const int filler : fillers) ::close(filler);
  ::close(listener);
}

// A human slot that nobody joined is not ready, whatever the host ticks,
// and holds the start with what it lacks: the host match would have a ship
// nobody plays.
TEST_F(LobbyScreen, AnUnjoinedHumanSlotHoldsTheStart) {
  // Offline, the slots a new host would start with: nobody has joined them.
  click(slot(1, "_human"));
  click(slot(1, "_ready"));
  frame();
  EXPECT_TRUE(MULTIPLAYERRADIOSELECTED(slot(1, "_human")));
  EXPECT_FALSE(MULTIPLAYERCHECKBOXCHECKED(slot(1, "_ready"))) << "offline, an empty slot shows not ready";
  EXPECT_TRUE(MULTIPLAYERCHECKBOXCHECKED(slot(0, "_ready"))) << "the player's own slot stays ready";
  for (const bool tick : {true, false}) {
    SCOPED_TRACE(tick ? "the host ticks its box" : "its box left alone");
    host();
    click(slot(1, "_human"));
    ASSERT_TRUE(MULTIPLAYERRADIOSELECTED(slot(1, "_human")));
    if (tick) click(slot(1, "_ready"));
    frame();
    EXPECT_FALSE(MULTIPLAYERCHECKBOXCHECKED(slot(1, "_ready"))) << "an empty slot shows not ready";
    EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTCONTROLLER[1], MULTIPLAYERLOBBYHUMAN);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[1], 0);
    EXPECT_TRUE(MULTIPLAYERCHECKBOXCHECKED(slot(0, "_ready"))) << "the host's own slot stays ready";
    click("multiplayer_start_button");
    EXPECT_EQ(text("multiplayer_status"), "Every human slot needs a joined player before starting.");
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
    EXPECT_EQ(PRESENTATION.HOSTMATCH.STARTED, VDFALSE);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.STARTED, 0);
  }
}

// A peer's copy is trusted for its sender's ready flag alone.
TEST_F(LobbyScreen, AForgedCopyChangesNothingElse) {
  host();
  LOBBYPEER peer;
  joinPeer(peer, 1);
  struct Case {
    const char* what;
    void (*forge)(MULTIPLAYERLOBBYSTATE&);
  };
  const Case cases[] = {
      {"another slot made ready and human",
       [](MULTIPLAYERLOBBYSTATE& l) { (void)MULTIPLAYERLOBBYSETSLOT(l, 3, MULTIPLAYERLOBBYHUMAN, 2, -1, -1, 0); }},
      {"the host unreadied", [](MULTIPLAYERLOBBYSTATE& l) { l.SLOTREADY[0] = 0; }},
      {"the host's slot given to the CPU",
       [](MULTIPLAYERLOBBYSTATE& l) { (void)MULTIPLAYERLOBBYSETSLOT(l, 0, MULTIPLAYERLOBBYCPU, 4, -1, 0, 0); }},
      {"its own team and controller",
       [](MULTIPLAYERLOBBYSTATE& l) { (void)MULTIPLAYERLOBBYSETSLOT(l, 1, MULTIPLAYERLOBBYCPU, 7, 0, 0, 30); }},
      {"another map",
       [](MULTIPLAYERLOBBYSTATE& l) {
         (void)MULTIPLAYERLOBBYSETMAPNAME(l, "RIDGE");
         l.MAPHASH = 77;
       }},
      {"the match started", [](MULTIPLAYERLOBBYSTATE& l) { l.STARTED = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = std::make_unique<MULTIPLAYERLOBBYSTATE>(PRESENTATION.MULTIPLAYERLOBBY);
    MULTIPLAYERLOBBYSTATE forged = peer.lobby;
    c.forge(forged);
    ASSERT_TRUE(peer.sendLobby(forged));
    // Then a copy that turns its own ready flag over: once the host shows
    // it, the forged copy before it was taken.
    MULTIPLAYERLOBBYSTATE marker = peer.lobby;
    marker.SLOTREADY[1] = before->SLOTREADY[1] != 0 ? 0 : -1;
    ASSERT_TRUE(peer.sendLobby(marker));
    ASSERT_TRUE(pump([&] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[1] == marker.SLOTREADY[1]; }));
    MULTIPLAYERLOBBYSTATE expected = *before;
    expected.SLOTREADY[1] = marker.SLOTREADY[1];
    EXPECT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, expected));
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
  }
  // A connection that never joined is no player: its copy changes nothing.
  LOBBYPEER stranger;
  ASSERT_TRUE(stranger.connect(port));
  const auto before = std::make_unique<MULTIPLAYERLOBBYSTATE>(PRESENTATION.MULTIPLAYERLOBBY);
  MULTIPLAYERLOBBYSTATE forged = peer.lobby;
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(forged, 2, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
  ASSERT_TRUE(stranger.sendLobby(forged));
  ASSERT_TRUE(pump([] { return CLIENT.LOBBYSTATUSTEXT == "The player lobby update was invalid."; }));
  EXPECT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, *before));
}

// A scan of 127.0.0.0/24 finds the host and leaves no trace in its lobby.
TEST_F(LobbyScreen, ALanScanOpensNoSlotAndRaisesNoDialog) {
  host();
  LOBBYPEER peer;
  joinPeer(peer, 1);
  const auto before = std::make_unique<MULTIPLAYERLOBBYSTATE>(PRESENTATION.MULTIPLAYERLOBBY);
  auto scan = std::make_unique<MULTIPLAYERDISCOVERYSCAN>();
  MULTIPLAYERDISCOVERYINITIALIZE(*scan);
  ASSERT_TRUE(MULTIPLAYERDISCOVERYSCANSTART(*scan, "127.0.0.0/24", port));
  ASSERT_TRUE(pump([&] { return MULTIPLAYERDISCOVERYSCANCOMPLETE(*scan); }));
  // The probe's connect, request and end all reach the lobby.
  for (int i = 0; i < 50; ++i) frame();
  ASSERT_GE(MULTIPLAYERDISCOVERYSCANRESULTCOUNT(*scan), 1);
  MULTIPLAYERDISCOVERYRESULT result;
  ASSERT_TRUE(MULTIPLAYERDISCOVERYSCANGETRESULT(*scan, 0, result));
  EXPECT_EQ(result.address, "127.0.0.1");
  EXPECT_EQ(result.advertisement.mapName, "TRAINING");
  MULTIPLAYERDISCOVERYSCANSTOP(*scan);
  EXPECT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, *before));
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_FALSE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_TRUE(enabled("multiplayer_start_button"));
}

TEST_F(LobbyScreen, ADepartedPlayersSlotWaitsForTheHost) {
  host();
  auto first = std::make_unique<LOBBYPEER>();
  joinPeer(*first, 1);
  first->stop();
  ASSERT_TRUE(pump([] { return OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == 0; }));
  EXPECT_TRUE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_EQ(text("multiplayer_disconnect_detail"), "Player 2 disconnected. Choose what to do with their slot.");
  EXPECT_FALSE(enabled(slot(1, "_human")));
  EXPECT_EQ(text("multiplayer_status"), "A player disconnected. Host decision required.");
  // A newcomer is seated beside the departed player's slot, which keeps
  // what it held until the host decides.
  LOBBYPEER second;
  joinPeer(second, 2);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[1], -1);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTCONTROLLER[1], MULTIPLAYERLOBBYHUMAN);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 0);
  // The host frees the slot; the next newcomer takes it.
  click("multiplayer_disconnect_remove");
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_FALSE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTACTIVE[1], 0);
  EXPECT_TRUE(MULTIPLAYERRADIOSELECTED(slot(1, "_closed")));
  EXPECT_TRUE(enabled(slot(1, "_human")));
  EXPECT_EQ(text("multiplayer_status"), "Player removed. The slot is closed.");
  LOBBYPEER third;
  joinPeer(third, 1);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTCONTROLLER[1], MULTIPLAYERLOBBYHUMAN);
  EXPECT_NE(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(second.worker), 0);
}

// A seated player whose program stops answering in the lobby is told to the
// host there (the lobby asks nothing), and so is its answer once it plays
// on; a connection that never joined is not told.
TEST_F(LobbyScreen, ASeatedPlayerWhoStopsAnsweringIsToldToTheHost) {
  host();
  OPERATIONSSTATE.MULTIPLAYERWORKER.silenceLimitMs = 300;
  LOBBYPEER player;
  player.worker.silenceLimitMs = 300;
  joinPeer(player, 1);
  ASSERT_TRUE(pump([] { return CLIENT.LOBBYSTATUSTEXT.rfind("Player 2 has not answered for ", 0) == 0; }))
      << CLIENT.LOBBYSTATUSTEXT;
  EXPECT_EQ(CLIENT.LOBBYSTATUSTEXT.substr(CLIENT.LOBBYSTATUSTEXT.size() - 3), " s.");
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1) << "the lobby asks nothing";
  ASSERT_TRUE(pump([&] {
    MULTIPLAYERNETWORKWORKERALIVE(player.worker);  // its program plays on: its keep-alives come
    return CLIENT.LOBBYSTATUSTEXT == "Player 2 answered again.";
  })) << CLIENT.LOBBYSTATUSTEXT;
  // A connection that never joined stays untold.
  CLIENT.LOBBYSTATUSTEXT = "unchanged";
  LOBBYPEER passer;
  passer.worker.silenceLimitMs = 300;
  ASSERT_TRUE(passer.connect(port));
  for (int i = 0; i < 40; ++i) {
    MULTIPLAYERNETWORKWORKERALIVE(player.worker);
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(CLIENT.LOBBYSTATUSTEXT.find("has not answered"), std::string::npos) << CLIENT.LOBBYSTATUSTEXT;
}

// A player who presses Join again while connected: its old connection ends
// and a new one opens at once. The new one gets the lobby whatever the host
// does about the old, before its decision and after it.
TEST_F(LobbyScreen, APlayerWhoJoinsAgainGetsTheLobby) {
  // The host's decision on the old connection, if any, and what its slot
  // then holds.
  static const struct {
    const char* button;
    MULTIPLAYERLOBBYCONTROLLER controller;
  } DECISIONS[] = {
      {nullptr, MULTIPLAYERLOBBYHUMAN},
      {"multiplayer_disconnect_remove", MULTIPLAYERLOBBYOPEN},
      {"multiplayer_disconnect_cpu", MULTIPLAYERLOBBYCPU},
  };
  for (const auto& d : DECISIONS) {
    SCOPED_TRACE(d.button ? d.button : "no decision yet");
    host();
    LOBBYPEER player;
    joinPeer(player, 1);
    player.stop();
    ASSERT_TRUE(pump([] { return OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == 0; }));
    joinPeer(player, 2);
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 0);
    // What the host holds for the old connection reaches the new one, which
    // stays connected in its own slot and can ready there.
    if (d.button) {
      click(d.button);
      EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1) << text("multiplayer_status");
      ASSERT_TRUE(heard(player, NETWIREKINDLOBBY, [&](const MULTIPLAYERQUEUEMESSAGE& m) {
        return MULTIPLAYERLOBBYDECODE(m.payload, player.lobby) && player.lobby.SLOTCONTROLLER[1] == d.controller;
      }));
    }
    EXPECT_EQ(player.lobby.SLOTCONTROLLER[1], d.controller);
    EXPECT_EQ(player.lobby.ASSIGNEDSLOT, 2);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_NE(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(player.worker), 0);
    EXPECT_TRUE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(OPERATIONSSTATE.MULTIPLAYERWORKER, 1));
    ready(player, 2);
    // The dialog, still up without a decision, holds every other button.
    click(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER >= 0 ? "multiplayer_disconnect_end" : "multiplayer_back_button");
    ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
    ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
    frame();
  }
}

TEST_F(LobbyScreen, AConnectionThatNeverJoinedEndsUnnoticed) {
  host();
  const auto before = std::make_unique<MULTIPLAYERLOBBYSTATE>(PRESENTATION.MULTIPLAYERLOBBY);
  {
    LOBBYPEER passer;
    ASSERT_TRUE(passer.connect(port));
    ASSERT_TRUE(pump([] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER) == 1; }));
  }
  ASSERT_TRUE(pump([] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER) == 0; }));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_FALSE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, *before));
}

// A connection that never asks to join (a port check) is closed once the
// hello limit has passed, the host told so; connections that came and went
// without a word leave every seat as it was: seven of them, and the next
// player still takes slot 2.
TEST_F(LobbyScreen, ConnectionsThatNeverJoinLeaveNoSeatBehind) {
  host();
  const auto before = std::make_unique<MULTIPLAYERLOBBYSTATE>(PRESENTATION.MULTIPLAYERLOBBY);
  OPERATIONSSTATE.MULTIPLAYERWORKER.helloLimitMs = 100;
  {
    LOBBYPEER idle;
    ASSERT_TRUE(idle.connect(port));
    ASSERT_TRUE(pump([] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER) == 1; }));
    ASSERT_TRUE(pump([] { return text("multiplayer_status") == "A connection that never asked to join was closed."; }))
        << text("multiplayer_status");
    EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER), 0);
  }
  OPERATIONSSTATE.MULTIPLAYERWORKER.helloLimitMs = MULTIPLAYERHELLOLIMITMS;
  for (int knock = 0; knock < 7; ++knock) {
    SCOPED_TRACE(knock);
    LOBBYPEER passer;
    ASSERT_TRUE(passer.connect(port));
    ASSERT_TRUE(pump([] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER) == 1; }));
    passer.stop();
    ASSERT_TRUE(pump([] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER) == 0; }));
  }
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, *before));
  LOBBYPEER player;
  joinPeer(player, 1);
}

// With every seat taken, a join is told why it cannot be seated before its
// connection closes, and the host's status keeps what it refused.
TEST_F(LobbyScreen, AJoinBeyondTheSeatsIsToldTheLobbyIsFull) {
  host();
  std::vector<std::unique_ptr<LOBBYPEER>> seated;
  for (int64_t slotIndex = 1; slotIndex <= 7; ++slotIndex) {
    seated.push_back(std::make_unique<LOBBYPEER>());
    joinPeer(*seated.back(), slotIndex);
  }
  const auto before = std::make_unique<MULTIPLAYERLOBBYSTATE>(PRESENTATION.MULTIPLAYERLOBBY);
  LOBBYPEER extra;
  ASSERT_TRUE(extra.connect(port));
  ASSERT_TRUE(extra.join());
  // What the extra player's program hears, in order, until its connection
  // closes: the refusal's words first.
  std::vector<std::string> heardInOrder;
  ASSERT_TRUE(pump([&] {
    MULTIPLAYERQUEUEMESSAGE m;
    std::string reason;
    while (MULTIPLAYERNETWORKWORKERPOLL(extra.worker, m)) {
      if (m.kind == NETWIREKINDDISCOVERY && MULTIPLAYERDISCOVERYDECODEREFUSAL(m.payload, reason))
        heardInOrder.push_back(reason);
      if (m.kind == QUEUECONTROLPEERDISCONNECTED) heardInOrder.push_back("closed");
    }
    return !heardInOrder.empty() && heardInOrder.back() == "closed";
  }));
  EXPECT_EQ(heardInOrder, (std::vector<std::string>{"The lobby is full.", "closed"}));
  ASSERT_TRUE(pump([] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER) == 7; }));
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(text("multiplayer_status"), "The lobby is full. Extra peer refused.");
  EXPECT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, *before));
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
}

// The lobby's own refusal: a decision about a peer it seats in no slot is
// refused and changes nothing, whichever decision it is.
TEST_F(LobbyScreen, ADecisionAboutAPeerTheLobbyDoesNotSeatIsRefused) {
  host();
  OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = 3;  // slot 4, open
  const auto lobby = std::make_unique<MULTIPLAYERLOBBYSTATE>(PRESENTATION.MULTIPLAYERLOBBY);
  const struct { MULTIPLAYERDECISION decision; const char* what; } decisions[] = {
      {MULTIPLAYERDECISIONREMOVE, "remove"}, {MULTIPLAYERDECISIONCPU, "computer"}, {MULTIPLAYERDECISIONEND, "end"}};
  for (const auto& [decision, what] : decisions) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(APPLYMULTIPLAYERDISCONNECTDECISION(decision));
    EXPECT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, *lobby));
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 3);
    EXPECT_NE(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0) << "the host still runs";
  }
}

// The host's decision during a match: a refused removal changes nothing, so
// the match can still be ended.
TEST_F(LobbyScreen, ARefusedDecisionLeavesEverythingForAnother) {
  host();
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(PRESENTATION.MULTIPLAYERLOBBY, 1, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(PRESENTATION.HOSTMATCH, 2));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(PRESENTATION.HOSTMATCH, 0, 1, 0));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(PRESENTATION.HOSTMATCH, 0, 1, 1, 1));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHNOTEPEERDISCONNECTED(PRESENTATION.HOSTMATCH, 0));
  ASSERT_TRUE(GAMEDEACTIVATESHIP(PRESENTATION.HOSTMATCH.STATE, 1));  // the player has no ship left in play
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = 0;
  const auto lobby = std::make_unique<MULTIPLAYERLOBBYSTATE>(PRESENTATION.MULTIPLAYERLOBBY);
  std::vector<uint8_t> state;
  ASSERT_TRUE(SESSIONENCODE(PRESENTATION.HOSTMATCH.STATE, state));
  EXPECT_FALSE(APPLYMULTIPLAYERDISCONNECTDECISION(MULTIPLAYERDECISIONREMOVE));
  EXPECT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, *lobby));
  std::vector<uint8_t> after;
  ASSERT_TRUE(SESSIONENCODE(PRESENTATION.HOSTMATCH.STATE, after));
  EXPECT_EQ(after, state);
  EXPECT_EQ(PRESENTATION.HOSTMATCH.PEERBOUND[0], VDTRUE);
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER.outbound), 0);  // no removal was queued
  EXPECT_NE(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
  EXPECT_TRUE(APPLYMULTIPLAYERDISCONNECTDECISION(MULTIPLAYERDECISIONEND));
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  EXPECT_EQ(PRESENTATION.HOSTMATCH.INITIALIZED, VDFALSE);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
}

}  // namespace

namespace {

// This program joins a host played by a host worker of the test's own.
class LobbyAsClient : public LobbyScreen {
 protected:
  MULTIPLAYERNETWORKWORKER hostWorker;
  int64_t peer = -1;

  void TearDown() override {
    MULTIPLAYERNETWORKWORKERSTOP(hostWorker);
    LobbyScreen::TearDown();
  }
  // Starts the host, clicks Join and waits for the join request to arrive.
  void joinHost() {
    port = nettest::freePort();
    MULTIPLAYERNETWORKWORKERINITIALIZE(hostWorker);
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(hostWorker, "127.0.0.1", port));
    ASSERT_TRUE(nettest::waitFor([&] { return hostWorker.listening != 0; })) << "waiting for the host to listen";
    SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
    SETTEXTBOXTEXT("multiplayer_port", std::to_string(port));
    click("multiplayer_join_button");
    // The click's frame may already have seen the connection on loopback.
    const std::string status = text("multiplayer_status");
    ASSERT_NE(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
    ASSERT_TRUE(status == "Client worker started. Waiting for the host lobby response." ||
                status == "Peer connected: 0")
        << status;
    MULTIPLAYERQUEUEMESSAGE message;
    ASSERT_TRUE(nettest::waitFor([&] {
      return MULTIPLAYERNETWORKWORKERPOLL(hostWorker, message) && message.kind == NETWIREKINDDISCOVERY;
    })) << "waiting for the join request";
  }
  void sendLobby(const std::vector<uint8_t>& payload) {
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(hostWorker, NETWIREKINDLOBBY, -1, payload));
  }
};

// A join while the host plays a match: this program is told why and is back
// where the lobby starts, offline.
TEST_F(LobbyAsClient, AJoinDuringAMatchIsRefusedAndTheLobbyStartsAgain) {
  const std::string reason = "A match is already running on this host.";
  port = nettest::freePort();
  MULTIPLAYERNETWORKWORKERINITIALIZE(hostWorker);
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(hostWorker, "127.0.0.1", port));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERREFUSEJOINS(hostWorker, reason));
  ASSERT_TRUE(nettest::waitFor([&] { return hostWorker.listening != 0; })) << "waiting for the host to listen";
  SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
  SETTEXTBOXTEXT("multiplayer_port", std::to_string(port));
  click("multiplayer_join_button");
  ASSERT_TRUE(pump([] { return OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted == 0; })) << "waiting for the refusal";
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
  EXPECT_EQ(text("multiplayer_status"), reason);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  MULTIPLAYERLOBBYSTATE start;
  MULTIPLAYERLOBBYINITIALIZE(start);
  EXPECT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, start));
  frame();
  EXPECT_EQ(text("multiplayer_role"), "Role: Offline");
  EXPECT_EQ(text("multiplayer_connection"), "Connection: waiting");
  EXPECT_TRUE(enabled("multiplayer_join_button"));
  EXPECT_TRUE(enabled(slot(1, "_human")));
  EXPECT_EQ(text("multiplayer_status"), reason);
}

// A player's program gives the training fleet the teams of the lobby that
// started it, as the host does; its own row is marked. A team no match can
// hold is refused.
TEST_F(LobbyAsClient, AStartedTrainingLobbyGivesTheHostsTeams) {
  joinHost();
  MULTIPLAYERLOBBYSTATE sent;
  MULTIPLAYERLOBBYINITIALIZE(sent);
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(sent, 0, MULTIPLAYERLOBBYHUMAN, 3, -1, -1, 0));
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(sent, 1, MULTIPLAYERLOBBYCPU, 8, 0, 0, 0));
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(sent, 2, MULTIPLAYERLOBBYHUMAN, 5, -1, -1, 0));
  ASSERT_TRUE(MULTIPLAYERLOBBYSETASSIGNEDSLOT(sent, 2));
  std::vector<uint8_t> payload;
  ASSERT_TRUE(MULTIPLAYERLOBBYENCODE(sent, payload));
  sendLobby(payload);
  ASSERT_TRUE(pump([] { return CLIENT.LOBBYSTATUSTEXT == "Lobby received: 3 slots."; }));
  frame();
  EXPECT_EQ(text(slot(2, "_label")), "You (3)");
  EXPECT_EQ(text(slot(0, "_label")), "Slot 1");
  sent.STARTED = -1;
  ASSERT_TRUE(MULTIPLAYERLOBBYENCODE(sent, payload));
  sendLobby(payload);
  ASSERT_TRUE(pump([] {
    return CLIENT.LOBBYSTATUSTEXT == "The client map could not be initialized or matched the lobby slots.";
  })) << "a team of 8 started a match";
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(sent, 1, MULTIPLAYERLOBBYCPU, 0, 0, 0, 0));
  ASSERT_TRUE(MULTIPLAYERLOBBYENCODE(sent, payload));
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Player 3 left; the host is deciding.";  // the last match's last word
  OPERATIONSSTATE.MATCHTITLE = "Ridge Duel";                                      // and its heading
  sendLobby(payload);
  ASSERT_TRUE(pump([] { return PRESENTATION.MULTIPLAYERMATCHACTIVE != 0; })) << CLIENT.LOBBYSTATUSTEXT;
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "") << "the new match starts with the last one's status line";
  EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "Training");
  EXPECT_NE(CLIENT.MATCHFROMLOBBY, 0);
  const GAMESTATE& g = PRESENTATION.CLIENTMATCH.STATE;
  ASSERT_EQ(g.SHIPCOUNT, 3);
  const int64_t teams[] = {3, 0, 5};
  for (int64_t ship = 0; ship < 3; ++ship) EXPECT_EQ(g.TEAM[g.SHIPS[ship].WORLDOBJECT], teams[ship]) << ship;
  // The host's fleet with the same teams holds the same match.
  auto hosted = std::make_unique<MULTIPLAYERHOSTMATCH>();
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*hosted, 3));
  for (int64_t ship = 0; ship < 3; ++ship)
    hosted->STATE.TEAM[hosted->STATE.SHIPS[ship].WORLDOBJECT] = static_cast<uint8_t>(teams[ship]);
  EXPECT_EQ(MULTIPLAYERGAMECHECKSUM(g), MULTIPLAYERGAMECHECKSUM(hosted->STATE));
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.TEAM[g.SHIPS[2].WORLDOBJECT], 5);
  // This player's ship alone is on team 5: it is the friend, the others foes.
  const int64_t looks[] = {CLIENTHOSTILELOOKCLASS, CLIENTHOSTILELOOKCLASS, CLIENTFRIENDLOOKCLASS};
  for (int64_t ship = 0; ship < 3; ++ship) EXPECT_EQ(CLIENTSHIPLOOKCLASS(g, ship), looks[ship]) << ship;
}

// A match joined from Multiplayer after any kind of match, left by any way
// out, is the network match it is, as a hosted one is.
TEST_F(LobbyAsClient, AJoinedMatchStartsCleanAfterEveryKindOfMatch) {
  MULTIPLAYERLOBBYSTATE sent;
  MULTIPLAYERLOBBYINITIALIZE(sent);
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(sent, 0, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(sent, 1, MULTIPLAYERLOBBYHUMAN, 2, -1, -1, 0));
  ASSERT_TRUE(MULTIPLAYERLOBBYSETASSIGNEDSLOT(sent, 1));
  sent.STARTED = -1;
  std::vector<uint8_t> payload;
  ASSERT_TRUE(MULTIPLAYERLOBBYENCODE(sent, payload));
  for (int64_t first = 0; first < LASTMATCH::KINDS; ++first) {
    for (int64_t way = 0; way < LEAVEWAYCOUNT; ++way) {
      SCOPED_TRACE(std::string("joined after ") + LASTMATCH::NAME(first) + " left by way " + std::to_string(way));
      ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
      CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
      LASTMATCH::LEAVEBEHIND(first);
      leaveLastMatchBy(way);
      MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
      PRESENTATION.CONTENTSELECTION = 1;
      ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
      frame();
      joinHost();
      sendLobby(payload);
      ASSERT_TRUE(pump([] { return PRESENTATION.MULTIPLAYERMATCHACTIVE != 0; })) << CLIENT.LOBBYSTATUSTEXT;
      LASTMATCH::NONEOF(LASTMATCH::JOINED, "Training", "");
      MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
      MULTIPLAYERNETWORKWORKERSTOP(hostWorker);
      PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = 0;
      if (HasFailure()) return;
    }
  }
}

// A lobby the host sends that does not decode leaves the lobby shown as it
// was; the advertisement the host answers a join with changes nothing.
TEST_F(LobbyAsClient, ARefusedLobbyLeavesTheShownLobbyAlone) {
  joinHost();
  MULTIPLAYERLOBBYSTATE sent;
  MULTIPLAYERLOBBYINITIALIZE(sent);
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(sent, 0, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(sent, 1, MULTIPLAYERLOBBYHUMAN, 2, 0, -1, 0));
  ASSERT_TRUE(MULTIPLAYERLOBBYSETASSIGNEDSLOT(sent, 1));
  std::vector<uint8_t> payload;
  ASSERT_TRUE(MULTIPLAYERLOBBYENCODE(sent, payload));
  sendLobby(payload);
  ASSERT_TRUE(pump([] { return CLIENT.LOBBYSTATUSTEXT == "Lobby received: 2 slots."; })) << "waiting for the lobby";
  ASSERT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, sent));
  payload[78 + 8 * 2] = 1;  // an open slot claims to be active
  sendLobby(payload);
  ASSERT_TRUE(pump([] { return CLIENT.LOBBYSTATUSTEXT == "The received lobby state was invalid."; }))
      << "waiting for the refused lobby";
  EXPECT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, sent));
  EXPECT_TRUE(MULTIPLAYERRADIOSELECTED(slot(1, "_human")));
  EXPECT_NE(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
  std::vector<uint8_t> advertisement;
  MULTIPLAYERDISCOVERYADVERTISEMENT offer;
  offer.version = MULTIPLAYERDISCOVERYVERSION;
  offer.count = 8;
  offer.hostName = "Vardane Command";
  offer.mapName = "TRAINING";
  ASSERT_TRUE(MULTIPLAYERDISCOVERYENCODE(offer, advertisement));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(hostWorker, NETWIREKINDDISCOVERY, -1, advertisement));
  ASSERT_TRUE(pump([] { return MULTIPLAYERMESSAGEQUEUECOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound) == 0; }));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_NE(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
  EXPECT_TRUE(sameLobby(PRESENTATION.MULTIPLAYERLOBBY, sent));
}

// The host closes this program's connection (it refused it, or it went):
// nothing more comes on it, so the lobby goes offline and says why, and the
// next Join reaches the host again.
TEST_F(LobbyAsClient, AClosedConnectionLeavesTheLobbyOfflineForTheNextJoin) {
  joinHost();
  ASSERT_TRUE(nettest::waitFor([&] { return MULTIPLAYERNETWORKWORKERPEERCONNECTED(hostWorker, 0); }));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERREMOVEPEER(hostWorker, 0));
  ASSERT_TRUE(pump([] { return OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted == 0; })) << text("multiplayer_status");
  frame();  // the role is shown before the frame's input
  EXPECT_EQ(text("multiplayer_status"), "The connection to the host was closed. Press Join to connect again.");
  EXPECT_EQ(text("multiplayer_role"), "Role: Offline");
  EXPECT_TRUE(enabled("multiplayer_join_button"));
  click("multiplayer_join_button");
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(nettest::waitFor([&] {
    return MULTIPLAYERNETWORKWORKERPOLL(hostWorker, message) && message.kind == NETWIREKINDDISCOVERY;
  })) << "waiting for the second join request";
  ASSERT_TRUE(pump([] { return text("multiplayer_connection") == "Connection: active"; }));
}

// Back stops the worker: the lobby entered again is offline, whatever mode
// the stopped worker last had.
TEST_F(LobbyScreen, BackLeavesTheLobbyOffline) {
  host();
  click("multiplayer_back_button");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
  ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
  frame();
  EXPECT_EQ(text("multiplayer_role"), "Role: Offline");
  EXPECT_EQ(text("multiplayer_connection"), "Connection: waiting");
}

// A standalone mission map makes the match a shared bridge: its one ship
// serves both slots, and the start opens the mission's briefing; a record
// the installed catalog cannot serve refuses the map and starts nothing.
TEST_F(LobbyScreen, AStandaloneMissionMapStartsASharedBridge) {
  struct Case { const char* what; int64_t factions; bool started; const char* status; };
  const Case cases[] = {
      {"the catalog has the mission", 9, true, "Match started. Host authority is active."},
      {"the catalog lacks the mission's faction", 1, false, "The selected .VDM network map could not be loaded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    installReportCatalog(4);
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    ASSERT_EQ(CAMPAIGNMISSIONBUILDEXPORT(2, 5, 1, "Bridge", "Bridge", fileName, *map, VDTRUE), VDTRUE);
    ASSERT_EQ(map->SLOTCOUNT, 1);
    std::filesystem::create_directories("OpenData/maps");
    ASSERT_TRUE(VARDANEMAPSAVE(*map, "OpenData/maps/" + fileName));
    TESTCATALOGOPTIONS options;
    options.FACTIONS = c.factions;
    std::ofstream(CONTENTLIBRARYCAMPAIGNCATALOGPATH(), std::ios::binary | std::ios::trunc) << TESTCATALOGTEXT(options);
    CAMPAIGNCATALOGRESETFORTESTS();
    SETTEXTBOXTEXT("multiplayer_map", fileName.substr(0, fileName.find('.')));
    host();
    LOBBYPEER peer;
    joinPeer(peer, 1);
    MULTIPLAYERLOBBYSTATE ready = peer.lobby;
    ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(ready, 1, MULTIPLAYERLOBBYHUMAN, 0, -1, -1, 0));
    ASSERT_TRUE(peer.sendLobby(ready));
    ASSERT_TRUE(pump([] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[1] != 0; }));
    click("multiplayer_start_button");
    EXPECT_EQ(CLIENT.LOBBYSTATUSTEXT, c.status);
    EXPECT_EQ(CLIENT.CURRENTSCREEN, c.started ? SCREENCAMPAIGNBRIEFING : SCREENMULTIPLAYERLOBBY);
    EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, c.started ? VDTRUE : 0);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, c.started ? VDTRUE : 0);
    EXPECT_EQ(STANDALONEFACTION, c.started ? 2 : -1);
    if (c.started) {
      EXPECT_NE(PRESENTATION.HOSTMATCH.AUTHORITY.SHAREDBRIDGE, 0);
      EXPECT_EQ(PRESENTATION.HOSTMATCH.BATCHHOOK, &CLIENTHOSTMISSIONEVENTS);
      EXPECT_EQ(PRESENTATION.HOSTMATCH.IDENTITIES.COUNT, PRESENTATION.HOSTMATCH.STATE.WORLD.COUNT);
      EXPECT_TRUE(MULTIPLAYERHOSTMATCHPEERISPLAYER(PRESENTATION.HOSTMATCH, 0));
    }
    peer.stop();
    // The catalog and the mission belong to this row only.
    PRESENTATION.STANDALONEACTIVE = 0;
    PRESENTATION.CAMPAIGNACTIVE = 0;
    CAMPAIGNCATALOGRESETFORTESTS();
    TearDown();
    SetUp();
  }
}

}  // namespace

namespace {

// Two players leave one after the other: the first is asked about, the
// second waits its turn and is asked about in the same dialog once the
// first is decided; the lobby's controls come back after the last.
TEST_F(LobbyScreen, TwoDeparturesAreAskedAboutOneAfterTheOther) {
  host();
  auto first = std::make_unique<LOBBYPEER>();
  auto second = std::make_unique<LOBBYPEER>();
  joinPeer(*first, 1);
  joinPeer(*second, 2);
  first->stop();
  ASSERT_TRUE(pump([] { return OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == 0; }))
      << "the first departure was never asked about";
  second->stop();
  ASSERT_TRUE(pump([] { return OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT == 1; }))
      << "the second departure was never noted";
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 0);
  EXPECT_EQ(text("multiplayer_disconnect_detail"), "Player 2 disconnected. Choose what to do with their slot.");
  click("multiplayer_disconnect_remove");
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTACTIVE[1], 0);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1);
  EXPECT_TRUE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_EQ(text("multiplayer_disconnect_detail"), "Player 3 disconnected. Choose what to do with their slot.");
  EXPECT_FALSE(enabled(slot(3, "_human"))) << "the lobby waits for the last decision";
  click("multiplayer_disconnect_cpu");
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTCONTROLLER[2], MULTIPLAYERLOBBYCPU);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 0);
  EXPECT_FALSE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_TRUE(enabled(slot(3, "_human")));
  EXPECT_EQ(text("multiplayer_status"), "Player transferred to CPU control.");
}

// The cause lives with the departure: a player dropped because it stopped
// reading is asked about for that in the lobby, whether it is asked about
// at once or waits its turn behind another departure.
TEST_F(LobbyScreen, ADeparturesCauseIsSaidWhenItIsAskedAbout) {
  struct Case {
    const char* what;
    MULTIPLAYERGONEREASON firstCause, secondCause;
    const char* firstDetail;
    const char* secondDetail;
  };
  const Case cases[] = {
      {"the reader that stopped asked about at once", MULTIPLAYERGONESTUCK, MULTIPLAYERGONENONE,
       "Player 2 stopped reading and was disconnected. ", "Player 3 disconnected. "},
      {"the reader that stopped waits its turn", MULTIPLAYERGONENONE, MULTIPLAYERGONESTUCK, "Player 2 disconnected. ",
       "Player 3 stopped reading and was disconnected. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host();
    LOBBYPEER first, second;
    joinPeer(first, 1);
    joinPeer(second, 2);
    // As the worker reports the two connections it closed.
    const auto gone = [](MULTIPLAYERGONEREASON cause) {
      return cause == MULTIPLAYERGONENONE
                 ? std::vector<uint8_t>{}
                 : std::vector<uint8_t>{static_cast<uint8_t>(MULTIPLAYERGONEREASONNUMBER(cause))};
    };
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound, QUEUECONTROLPEERDISCONNECTED, 0,
                                            gone(c.firstCause)));
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound, QUEUECONTROLPEERDISCONNECTED, 1,
                                            gone(c.secondCause)));
    ASSERT_TRUE(pump([] { return OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT == 1; }));
    EXPECT_EQ(text("multiplayer_disconnect_detail").rfind(c.firstDetail, 0), 0u) << text("multiplayer_disconnect_detail");
    click("multiplayer_disconnect_cpu");
    ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1);
    EXPECT_EQ(text("multiplayer_disconnect_detail").rfind(c.secondDetail, 0), 0u)
        << text("multiplayer_disconnect_detail");
    click("multiplayer_disconnect_end");
    ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
    ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
    frame();
  }
}

// A seated player that repeats its unchanged Ready copy fast changes
// nothing: no other player is sent the lobby for a copy that changed
// nothing, each real change reaches them, a join and a leave beside the
// flood are taken while it goes on, and the flooder is not taken for gone.
// The flood runs until what it must not hold up has happened, so that no
// count of copies or frames decides the outcome on a busy machine.
TEST_F(LobbyScreen, ARepeatedReadyCopyIsNotAnsweredAndHoldsNobodyUp) {
  host();
  LOBBYPEER flooder, leaver, watcher;
  joinPeer(flooder, 1);
  joinPeer(leaver, 2);
  joinPeer(watcher, 3);
  ready(flooder, 1);
  MULTIPLAYERLOBBYSTATE copy = flooder.lobby;
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(copy, 1, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
  // What the watcher heard up to the flooder's Ready is passed over: it
  // arrives in order, so the lobby with the Ready in it is the last before
  // the flood.
  std::vector<std::vector<uint8_t>> watched;
  ASSERT_TRUE(nettest::waitFor("the watcher to hear the flooder's Ready", [&] {
    MULTIPLAYERQUEUEMESSAGE m;
    MULTIPLAYERLOBBYSTATE heard;
    if (!MULTIPLAYERNETWORKWORKERPOLL(watcher.worker, m) || m.kind != NETWIREKINDLOBBY) return false;
    if (!MULTIPLAYERLOBBYDECODE(m.payload, heard) || heard.SLOTREADY[1] == 0) return false;
    watched.push_back(m.payload);
    return true;
  }));
  const auto watch = [&] {
    MULTIPLAYERQUEUEMESSAGE m;
    while (MULTIPLAYERNETWORKWORKERPOLL(watcher.worker, m))
      if (m.kind == NETWIREKINDLOBBY) watched.push_back(m.payload);
  };
  int64_t sent = 0;
  const auto flood = [&] {
    for (int i = 0; i < 8; ++i)
      if (flooder.sendLobby(copy)) ++sent;
    watch();
  };
  // The flood goes on while a newcomer joins and another player leaves.
  LOBBYPEER newcomer;
  ASSERT_TRUE(newcomer.connect(port));
  ASSERT_TRUE(newcomer.join());
  leaver.stop();
  ASSERT_TRUE(nettest::waitFor("the newcomer's seat and the leave, the flood going on", [&] {
    flood();
    frame();
    return PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[4] != 0 && OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == 1;
  }));
  click("multiplayer_disconnect_remove");
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  ASSERT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTACTIVE[2], 0);
  // More of the flood after the removal, then a copy that changes the
  // ready flag: once the host shows it, every copy before it was read.
  const int64_t before = sent;
  ASSERT_TRUE(nettest::waitFor("the flood after the removal", [&] {
    flood();
    frame();
    return sent >= before + 64;
  }));
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(copy, 1, MULTIPLAYERLOBBYHUMAN, 1, 0, -1, 0));
  ASSERT_TRUE(flooder.sendLobby(copy));
  ASSERT_TRUE(pump([] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[1] == 0; }))
      << "the host never showed the flooder's change";
  MULTIPLAYERLOBBYSTATE last;
  ASSERT_TRUE(nettest::waitFor("the watcher to hear the change of the ready flag", [&] {
    watch();
    return MULTIPLAYERLOBBYDECODE(watched.back(), last) && last.SLOTREADY[1] == 0;
  }));
  // No unchanged copy: each lobby the watcher heard differs from the one
  // before it, however the changes fell into frames.
  size_t repeats = 0;
  for (size_t i = 1; i < watched.size(); ++i) repeats += watched[i] == watched[i - 1] ? 1 : 0;
  EXPECT_EQ(repeats, 0u) << "lobbies that repeat the one before, of the " << watched.size() << " the watcher heard";
  // Each change was shown: the newcomer's seat, the removal and the flag,
  // and the watcher ends with the lobby the host holds.
  EXPECT_NE(last.SLOTCONNECTED[4], 0);
  EXPECT_EQ(last.SLOTACTIVE[2], 0);
  last.ASSIGNEDSLOT = PRESENTATION.MULTIPLAYERLOBBY.ASSIGNEDSLOT;
  EXPECT_TRUE(sameLobby(last, PRESENTATION.MULTIPLAYERLOBBY)) << "the watcher holds another lobby than the host";
  // The flooder is still seated and connected, and nobody is asked about.
  EXPECT_NE(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(flooder.worker), 0);
  EXPECT_NE(PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[1], 0) << "the flooder was taken for gone";
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1) << "the flooder was taken for gone";
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 0);
}

// Connections that asked the LAN scan's question and stay hold no seat:
// each is answered and closed at once, the host told so, and the next
// player takes slot 2.
TEST_F(LobbyScreen, ScannersThatStayHoldNoSeat) {
  host();
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const int raw = nettest::rawConnect("127.0.0.1", port);
    ASSERT_GE(raw, 0);
    ASSERT_TRUE(nettest::rawSendAll(raw, nettest::packetLine(NETWIREKINDDISCOVERY, 0, {6, 0, 0, 0, 0}) + "\r\n"));
    // The worker answers and closes without the frame loop.
    std::string answer;
    ASSERT_TRUE(nettest::rawReadContentLine(raw, answer)) << "no answer";
    char byte = 0;
    EXPECT_EQ(nettest::rawReadByte(raw, byte), 0) << "the scanner that stayed was not closed";
    ::close(raw);
    ASSERT_TRUE(pump([] { return CLIENT.LOBBYSTATUSTEXT == "A LAN scan was answered and its connection closed."; }))
        << CLIENT.LOBBYSTATUSTEXT;
  }
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  LOBBYPEER player;
  joinPeer(player, 1);
}

// A join that can only take the index of a player the host is deciding on
// (every other is held) is told so in words before its connection closes.
TEST_F(LobbyScreen, AJoinOnADepartedPlayersIndexIsToldTheHostDecides) {
  host();
  {
    LOBBYPEER left;
    joinPeer(left, 1);
  }
  ASSERT_TRUE(pump([] { return OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == 0; }));
  std::vector<int> waiting;
  holdConnections(waiting, 7);
  LOBBYPEER late;
  std::string reason;
  ASSERT_TRUE(refusedJoin(late, reason)) << CLIENT.LOBBYSTATUSTEXT;
  EXPECT_EQ(reason, "The host decides on a player who left. Join again in a moment.");
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 0);
  for (int raw : waiting) ::close(raw);
}

// While connections that have not joined hold every connection place, a
// join beyond them is told the host is busy, not that the lobby is full; at
// the hello limit they are closed, the host told so, and the next player
// takes slot 2.
TEST_F(LobbyScreen, ConnectionsThatHaveNotJoinedMakeTheHostBusyNotFull) {
  host();
  std::vector<int> waiting;
  holdConnections(waiting, 7);
  LOBBYPEER early;
  std::string reason;
  ASSERT_TRUE(refusedJoin(early, reason));
  EXPECT_EQ(reason, "Every connection is in use. Join again in a few seconds.");
  ASSERT_TRUE(pump([] {
    return CLIENT.LOBBYSTATUSTEXT == "Every connection was in use by peers that have not joined. Extra peer refused.";
  })) << CLIENT.LOBBYSTATUSTEXT;
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  OPERATIONSSTATE.MULTIPLAYERWORKER.helloLimitMs = 200;
  ASSERT_TRUE(pump([] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER) == 0; }));
  ASSERT_TRUE(pump([] { return CLIENT.LOBBYSTATUSTEXT == "A connection that never asked to join was closed."; }))
      << CLIENT.LOBBYSTATUSTEXT;
  for (int raw : waiting) ::close(raw);
  OPERATIONSSTATE.MULTIPLAYERWORKER.helloLimitMs = MULTIPLAYERHELLOLIMITMS;
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  LOBBYPEER player;
  joinPeer(player, 1);
}

// A player who joins the training map starts on team 1, unless the host
// gave the open slot a team before: that team stays. The field shows 0
// until the host sets one, so 0 is no setting of the host's.
TEST_F(LobbyScreen, AJoiningPlayerKeepsTheTeamTheHostGaveTheSlot) {
  struct Case {
    const char* what;
    const char* typed;  // nullptr: the field left as it was
    int64_t team;
  };
  const Case cases[] = {
      {"no team set", nullptr, 1},
      {"team 3 set", "3", 3},
      {"team 8 set", "8", 8},
      {"team 0 typed", "0", 1},
  };
  // Case i is slot i + 1, which the (i + 1)th player to join takes.
  constexpr int64_t N = std::size(cases);
  host();
  for (int64_t i = 0; i < N; ++i)
    if (cases[i].typed) SETTEXTBOXTEXT(slot(i + 1, "_team"), cases[i].typed);
  frame();
  LOBBYPEER peers[N];
  for (int64_t i = 0; i < N; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    joinPeer(peers[i], i + 1);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTTEAM[i + 1], c.team);
    EXPECT_EQ(peers[i].lobby.SLOTTEAM[i + 1], c.team) << "the player hears the team";
    EXPECT_EQ(text(slot(i + 1, "_team")), std::to_string(c.team));
  }
}

// A team field is read as it is typed; once the host leaves it, it shows the
// team the lobby took from it, so a team the lobby refuses does not stay on
// the host's screen. The field being typed in is left alone.
TEST_F(LobbyScreen, ALeftTeamFieldShowsTheTeamTaken) {
  struct Case {
    const char* typed;
    const char* shown;
    int64_t team;
  };
  const Case cases[] = {{"3", "3", 3}, {"42", "0", 0}, {"", "0", 0}, {"x", "0", 0}, {"2.5", "2", 2}};
  host();
  LOBBYPEER peer;
  joinPeer(peer, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    click(slot(1, "_team"));
    ASSERT_EQ(GUI_GETFOCUS(), GUI_FINDWIDGET(slot(1, "_team")));
    SETTEXTBOXTEXT(slot(1, "_team"), c.typed);
    frame();
    EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTTEAM[1], c.team) << "taken as typed";
    EXPECT_EQ(text(slot(1, "_team")), c.typed) << "not rewritten under the host's typing";
    click("multiplayer_map");
    EXPECT_EQ(text(slot(1, "_team")), c.shown);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTTEAM[1], c.team);
  }
}

// The host's own edits reach a joined player in the frame they are made,
// and Poll sends the lobby again instead of saying there is none.
TEST_F(LobbyScreen, TheHostsEditsReachThePlayersAtOnce) {
  host();
  LOBBYPEER peer;
  joinPeer(peer, 1);
  const auto lobbyHeard = [&](const std::function<bool(const MULTIPLAYERLOBBYSTATE&)>& holds) {
    return nettest::waitFor([&] {
      frame();
      MULTIPLAYERQUEUEMESSAGE message;
      MULTIPLAYERLOBBYSTATE heard;
      return MULTIPLAYERNETWORKWORKERPOLL(peer.worker, message) && message.kind == NETWIREKINDLOBBY &&
             MULTIPLAYERLOBBYDECODE(message.payload, heard) && holds(heard);
    });
  };
  click(slot(3, "_cpu"));
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTCONTROLLER[3], MULTIPLAYERLOBBYCPU);
  EXPECT_TRUE(lobbyHeard([](const MULTIPLAYERLOBBYSTATE& l) {
    return l.SLOTCONTROLLER[3] == MULTIPLAYERLOBBYCPU && l.ASSIGNEDSLOT == 1;
  })) << "the player never heard of the CPU slot";
  click("multiplayer_poll_button");
  EXPECT_EQ(text("multiplayer_status"), "Lobby sent to the connected players.");
  EXPECT_TRUE(lobbyHeard([](const MULTIPLAYERLOBBYSTATE& l) { return l.SLOTCONTROLLER[3] == MULTIPLAYERLOBBYCPU; }))
      << "Poll sent the player nothing";
  // An untouched lobby sends nothing of its own accord.
  for (int i = 0; i < 5; ++i) frame();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (int i = 0; i < 5; ++i) frame();
  MULTIPLAYERQUEUEMESSAGE message;
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPOLL(peer.worker, message)) << "a lobby went out with no edit";
}

// A port the network cannot have is refused before any worker starts, and
// the refusal says what a port must be.
TEST_F(LobbyScreen, APortAbove65535SaysTheRange) {
  struct Case { const char* what; const char* button; const char* port; const char* status; };
  const Case cases[] = {
      {"hosting on 65536", "multiplayer_host_button", "65536",
       "Could not start the native TCP host worker. The port must be 1 to 65535."},
      {"joining on 70000", "multiplayer_join_button", "70000",
       "Could not start the native TCP client worker. The port must be 1 to 65535."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
    SETTEXTBOXTEXT("multiplayer_port", c.port);
    click(c.button);
    EXPECT_EQ(text("multiplayer_status"), c.status);
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
    frame();
    EXPECT_EQ(text("multiplayer_role"), "Role: Offline");
  }
}

// After a match the screen entered offline shows the lobby a new host
// would start with: only the host's own slot, nobody ready, no team kept.
TEST_F(LobbyScreen, TheScreenEnteredAfterAMatchShowsANewLobby) {
  MULTIPLAYERLOBBYSTATE& lobby = PRESENTATION.MULTIPLAYERLOBBY;
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 1, MULTIPLAYERLOBBYHUMAN, 2, -1, -1, 0));
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 2, MULTIPLAYERLOBBYHUMAN, 3, -1, 0, 0));  // a removed player's
  MULTIPLAYERAPPLYLOBBYWIDGETS(lobby);
  ASSERT_TRUE(MULTIPLAYERRADIOSELECTED(slot(1, "_human")));
  ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
  frame();
  EXPECT_TRUE(MULTIPLAYERRADIOSELECTED(slot(0, "_human")));
  for (int64_t i = 1; i < MULTIPLAYERSEATS; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_TRUE(MULTIPLAYERRADIOSELECTED(slot(i, "_closed")));
    EXPECT_FALSE(MULTIPLAYERCHECKBOXCHECKED(slot(i, "_ready")));
    EXPECT_EQ(text(slot(i, "_team")), "0");
    EXPECT_EQ(lobby.SLOTCONNECTED[i], 0);
  }
  EXPECT_EQ(text("multiplayer_role"), "Role: Offline");
}

}  // namespace

// Escape goes back as Back does: the worker stops and the main menu shows.
TEST_F(LobbyScreen, EscapeGoesBackAsBackDoes) {
  host();
  INPUT_MOCKKEYPRESS(SCANCODE_ESCAPE, 0);
  frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted, 0);
}

// However many reports of connections that hold no seat wait in the inbound
// queue, a seated player's Ready behind them is taken in the next frame:
// the lobby spends no frame's message on them. The line says connections
// are being turned away, not that one more came, while that goes on.
TEST_F(LobbyScreen, ReportsOfConnectionsWithoutASeatHoldUpNoPlayersReady) {
  host();
  LOBBYPEER player;
  joinPeer(player, 1);
  for (int i = 0; i < 10; ++i) frame();  // whatever the join left
  MULTIPLAYERNETWORKWORKER& worker = OPERATIONSSTATE.MULTIPLAYERWORKER;
  const std::vector<uint8_t> crowded = {static_cast<uint8_t>(MULTIPLAYERGONEREASONNUMBER(MULTIPLAYERGONECROWDED))};
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(worker.inbound, QUEUECONTROLPEERCONNECTED, 5));
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(worker.inbound, QUEUECONTROLPEERDISCONNECTED, 5, crowded));
  }
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(worker.inbound, QUEUECONTROLPEERCONNECTED, 6));
  MULTIPLAYERLOBBYSTATE copy = player.lobby;
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(copy, 1, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
  ASSERT_TRUE(player.sendLobby(copy));
  ASSERT_TRUE(nettest::waitFor("the Ready to wait behind the reports", [&] {
    return MULTIPLAYERMESSAGEQUEUECOUNT(worker.inbound) == 62;
  }));
  frame();
  EXPECT_NE(PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[1], 0) << "the Ready still waits";
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(worker.inbound), 0);
  EXPECT_EQ(text("multiplayer_status"), "Player readiness updated.");
  // Only reports: the line keeps the closing over the next arrival.
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(worker.inbound, QUEUECONTROLPEERDISCONNECTED, 6, crowded));
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(worker.inbound, QUEUECONTROLPEERCONNECTED, 6));
  frame();
  EXPECT_EQ(text("multiplayer_status"),
            "Turning connections away: one that had not asked to join was closed to make room.");
  EXPECT_EQ(PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[7], 0) << "a report took a seat";
}
