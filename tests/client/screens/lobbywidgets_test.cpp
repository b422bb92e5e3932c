// The lobby's widget bridge: the record into the slot widgets and back, the
// controls by role, the copies for the peers, the LAN advertisement, showing
// and hiding the screen and entering it.
#include "client/operations/departures.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "lobbyfixture.h"
#include "multiplayer/discovery.h"
#include "multiplayer/nettest.h"
#include "multiplayer/wire.h"

namespace {

using LobbyWidgets = LobbyTest;

// Gives a freshly initialized record with a single slot set, so the other slots keep what
// initialization left in them. The check is an EXPECT because GoogleTest's ASSERT macros need a
// function returning void; a refused slot is reported and the record is still returned.
MULTIPLAYERLOBBYSTATE lobbyWith(int64_t slot, MULTIPLAYERLOBBYCONTROLLER controller, int64_t team) {
  MULTIPLAYERLOBBYSTATE lobby;
  MULTIPLAYERLOBBYINITIALIZE(lobby);
  EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, slot, controller, team, -1, 0, 0));
  return lobby;
}

// Sends a record into the widgets and reads it back into a second, newly initialized record, so
// the values checked in back must have come through the widgets. The map goes in as "ridge" and
// shows as "RIDGE", in the field and in the record alike.
TEST_F(LobbyWidgets, ApplyThenReadBack) {
  MULTIPLAYERLOBBYSTATE lobby = lobbyWith(2, MULTIPLAYERLOBBYCPU, 5);
  ASSERT_TRUE(MULTIPLAYERLOBBYSETMAPNAME(lobby, "ridge"));
  MULTIPLAYERAPPLYLOBBYWIDGETS(lobby);
  EXPECT_TRUE(MULTIPLAYERRADIOSELECTED(slot(2, "_cpu")));
  EXPECT_FALSE(MULTIPLAYERRADIOSELECTED(slot(2, "_closed")));
  EXPECT_FALSE(MULTIPLAYERRADIOSELECTED(slot(2, "_human")));
  EXPECT_TRUE(MULTIPLAYERCHECKBOXCHECKED(slot(2, "_ready")));
  EXPECT_EQ(text(slot(2, "_team")), "5");
  EXPECT_EQ(text(slot(4, "_team")), "0");  // never set: the team it reads back as
  EXPECT_EQ(text("multiplayer_map"), "RIDGE");
  MULTIPLAYERLOBBYSTATE back;
  MULTIPLAYERLOBBYINITIALIZE(back);
  MULTIPLAYERREADLOBBYWIDGETS(back);
  EXPECT_EQ(back.SLOTCONTROLLER[2], MULTIPLAYERLOBBYCPU);
  EXPECT_EQ(back.SLOTTEAM[2], 5);
  EXPECT_EQ(back.SLOTREADY[2], -1);
  EXPECT_EQ(back.SLOTTEAM[4], 0);
  EXPECT_EQ(back.SLOTCOUNT, 8);    // every slot is written
  EXPECT_EQ(back.MAPNAME, "RIDGE");
}

TEST_F(LobbyWidgets, TeamAndMapTexts) {
  struct Case {
    const char* team;
    int64_t read;
  };
  // The text must lead with a number, and the team must then lie in range. Halves go to the even
  // neighbour, so "2.5" gives 2 and "3.5" gives 4. "8x" still gives 8, while "9" and "-1" fall
  // outside and give 0, the same answer as for text without a number.
  const Case cases[] = {{"2.5", 2}, {"3.5", 4}, {"9", 0}, {"abc", 0}, {"  7", 7}, {"-1", 0}, {"8x", 8}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.team);
    SETTEXTBOXTEXT(slot(1, "_team"), c.team);
    MULTIPLAYERLOBBYSTATE lobby;
    MULTIPLAYERLOBBYINITIALIZE(lobby);
    MULTIPLAYERREADLOBBYWIDGETS(lobby);
    EXPECT_EQ(lobby.SLOTTEAM[1], c.read);
  }
  struct MapCase {
    std::string field, read;
  };
  // An empty field, one of blanks alone and one of 33 characters all give the default name. Outer
  // blanks are trimmed here, unlike in the LAN advertisement, where " ridge" keeps its leading
  // blank.
  const MapCase maps[] = {{"", "TRAINING"}, {std::string(33, 'a'), "TRAINING"}, {"   ", "TRAINING"}, {" ridge ", "RIDGE"}};
  for (const MapCase& c : maps) {
    SCOPED_TRACE(c.field);
    SETTEXTBOXTEXT("multiplayer_map", c.field);
    MULTIPLAYERLOBBYSTATE lobby;
    MULTIPLAYERLOBBYINITIALIZE(lobby);
    MULTIPLAYERREADLOBBYWIDGETS(lobby);
    EXPECT_EQ(lobby.MAPNAME, c.read);
  }
}

TEST_F(LobbyWidgets, AWidgetOfAnotherKindIsNeverReadAsARadioBox) {
  // The map field is a text box: its record is not a radio box's.
  MULTIPLAYERSETRADIOSELECTED("multiplayer_map", 1);
  EXPECT_FALSE(MULTIPLAYERRADIOSELECTED("multiplayer_map"));
  EXPECT_FALSE(MULTIPLAYERCHECKBOXCHECKED("multiplayer_map"));
  EXPECT_FALSE(MULTIPLAYERRADIOSELECTED("no_such_widget"));
  // The attempted radio selection must leave the text box's own contents as they were.
  EXPECT_EQ(text("multiplayer_map"), "TRAINING");
}

TEST_F(LobbyWidgets, ControlsByRole) {
  struct Case {
    const char* what;
    int64_t hostRole;
    bool enabledFlag, start, ready, slots;
  };
  // A role of -1 is the host and 0 covers both offline and client. Start belongs to the host and
  // Ready to the others, while the slot and map fields follow the enabled flag in either role.
  const Case cases[] = {
      {"host", -1, true, true, false, true},
      {"offline or client", 0, true, false, true, true},
      {"disabled as host", -1, false, false, false, false},
      {"disabled as client", 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.MULTIPLAYERHOSTROLE = c.hostRole;
    SETMULTIPLAYERLOBBYCONTROLSENABLED(c.enabledFlag);
    EXPECT_EQ(enabled("multiplayer_start_button"), c.start);
    EXPECT_EQ(enabled("multiplayer_ready_button"), c.ready);
    EXPECT_EQ(enabled(slot(7, "_team")), c.slots);
    EXPECT_EQ(enabled("multiplayer_map"), c.slots);
  }
}

TEST_F(LobbyWidgets, ShowingAndHidingTheScreen) {
  // The pager and the disconnect box are switched on first; otherwise finding them hidden
  // afterwards would prove nothing.
  SETWIDGETACTIVE("multiplayer_slots_next", -1);
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(true);
  SETMULTIPLAYERWIDGETSACTIVE(false);
  EXPECT_FALSE(visibleFlag("multiplayer_slots_next"));
  EXPECT_FALSE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_FALSE(visibleFlag("multiplayer_title"));
  EXPECT_FALSE(visibleFlag(slot(3, "_human")));
  // The box is up again before the lobby is shown, so the next check proves that showing the lobby
  // takes it down.
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(true);
  SETMULTIPLAYERWIDGETSACTIVE(true);
  EXPECT_FALSE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_FALSE(visibleFlag("multiplayer_slots_next"));  // the layout shows the pager
  for (int64_t i = 0; i < 8; ++i) EXPECT_TRUE(visibleFlag(slot(i, "_label")) && enabled(slot(i, "_ready"))) << i;
  EXPECT_TRUE(visibleFlag("multiplayer_slot_header_team"));
}

TEST_F(LobbyWidgets, EnteringFindsTheLocalRangeOrKeepsTheField) {
  struct Case {
    const char* what;
    std::vector<std::string> adapters;
    std::string field;
  };
  const Case cases[] = {
      {"loopback only: no usable adapter", {"127.0.0.1"}, "127.0.0.1"},
      {"a usable address gives its /24", {"127.0.0.1", "10.20.30.40"}, "10.20.30.0/24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
    LOBBYADAPTERS::LIST = c.adapters;
    // Starts as host so that the reset to 0 on entering can be seen, and with it Start disabled
    // and Ready enabled.
    PRESENTATION.MULTIPLAYERHOSTROLE = -1;
    ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERHOSTROLE, 0);
    EXPECT_EQ(text("multiplayer_host"), c.field);
    EXPECT_EQ(text("multiplayer_status"), "Choose Host or Join. Connected players appear in the lobby.");
    EXPECT_EQ(CLIENT.LOBBYSTATUSTEXT, text("multiplayer_status"));
    EXPECT_FALSE(enabled("multiplayer_start_button"));
    EXPECT_TRUE(enabled("multiplayer_ready_button"));
    EXPECT_TRUE(visibleFlag("multiplayer_panel_fill"));
  }
}

TEST_F(LobbyWidgets, TheAdvertisement) {
  const int64_t port = nettest::freePort();
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(OPERATIONSSTATE.MULTIPLAYERWORKER, "127.0.0.1", port));
  struct Case {
    const char* field;
    const char* map;
  };
  // Only the letters a to z change case. The characters ` and { sit directly before a and after z
  // in ASCII, so a range test that is off by one would alter them.
  const Case cases[] = {{"", "TRAINING"}, {"alpha", "ALPHA"}, {" ridge", " RIDGE"}, {"az`{Zz9", "AZ`{ZZ9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    SETTEXTBOXTEXT("multiplayer_map", c.field);
    MULTIPLAYERCONFIGUREDISCOVERYADVERTISEMENT(OPERATIONSSTATE.MULTIPLAYERWORKER);
    MULTIPLAYERDISCOVERYADVERTISEMENT advertisement;
    // The payload is decoded straight from the worker's field, so the test need not receive any
    // broadcast.
    ASSERT_TRUE(MULTIPLAYERDISCOVERYDECODE(OPERATIONSSTATE.MULTIPLAYERWORKER.discoveryPayload, advertisement));
    EXPECT_EQ(advertisement.mapName, c.map);
    EXPECT_EQ(advertisement.count, 8);
    EXPECT_EQ(advertisement.hostName, "Vardane Command");
  }
}

// Three peers on connections 0, 1 and 2 each receive their own slot.
TEST_F(LobbyWidgets, EachPeerGetsItsOwnSlot) {
  const int64_t port = nettest::freePort();
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(OPERATIONSSTATE.MULTIPLAYERWORKER, "127.0.0.1", port));
  // The raw connections below need an open port, so the test waits until the worker reports that
  // it is listening.
  ASSERT_TRUE(nettest::waitFor([] { return OPERATIONSSTATE.MULTIPLAYERWORKER.listening != 0; }));
  std::vector<int> peers;
  for (int i = 0; i < 3; ++i) {
    peers.push_back(nettest::rawConnect("127.0.0.1", port));
    // One at a time, so that connection i is peer i.
    ASSERT_TRUE(nettest::waitFor(
        [&] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER) == i + 1; }));
  }
  MULTIPLAYERLOBBYSTATE lobby = lobbyWith(1, MULTIPLAYERLOBBYHUMAN, 1);
  MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, lobby);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    std::string line;
    // Each copy travels as one line of hex text, unpacked in layers: line to bytes, bytes to wire
    // packet, packet payload to lobby record.
    ASSERT_TRUE(nettest::rawReadLine(peers[static_cast<size_t>(i)], line));
    std::vector<uint8_t> bytes;
    NETWIREPACKET packet;
    ASSERT_TRUE(MULTIPLAYERHEXDECODE(line, bytes) && NETWIREDECODE(bytes, packet));
    EXPECT_EQ(packet.kind, NETWIREKINDLOBBY);
    MULTIPLAYERLOBBYSTATE copy;
    ASSERT_TRUE(MULTIPLAYERLOBBYDECODE(packet.payload, copy));
    // Slots are given from 1 upward: connection 0 gets slot 1 and connection 2 gets slot 3. The
    // rest of the record is shared, as slot 1's controller shows.
    EXPECT_EQ(copy.ASSIGNEDSLOT, i + 1);
    EXPECT_EQ(copy.SLOTCONTROLLER[1], MULTIPLAYERLOBBYHUMAN);
  }
  for (int descriptor : peers) ::close(descriptor);
  // A client sends no copies.
  MULTIPLAYERNETWORKWORKER client;
  MULTIPLAYERNETWORKWORKERINITIALIZE(client);
  // The mode is set by hand and no connection is opened, so an empty outbound queue can only mean
  // that the send refused the role.
  client.mode = MULTIPLAYERWORKERCLIENT;
  MULTIPLAYERSENDLOBBYTOPEERS(client, lobby);
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(client.outbound), 0);
}

}  // namespace

namespace {

// The number a lobby field leads with: spaces and one sign before it, a
// fraction rounded half to even, the fallback where no digit comes; the
// digits end where the field's text ends, even when more text follows it in
// memory.
TEST(LobbyLeadingNumber, TheDigitsTheFieldLeadsWith) {
  // These strings own the memory that two of the views below point into, so they must outlive the
  // table. A parser running past its view would read 65535 instead of 6553, and 2.51, which rounds
  // to 3, instead of 2.5, which rounds to 2.
  const std::string port = "65535", fraction = "2.51";
  struct Case { std::string_view text; int64_t number; };
  // A fraction without a whole part still counts as a number, so ".5" rounds to 0 and does not
  // take the fallback. Twenty nines exceed 64 bits and stop at 1000000000000000.
  const Case cases[] = {
      {"  42 players", 42},
      {"-7", -7},
      {"+3", 3},
      {"2.5", 2},
      {"3.5", 4},
      {"7a6", 7},  // only a full stop opens a fraction
      {"3 6", 3},
      {".5", 0},
      {"abc", 99},
      {"", 99},
      {"-", 99},
      {"99999999999999999999", 1000000000000000},
      {std::string_view(port).substr(0, 4), 6553},
      {std::string_view(fraction).substr(0, 3), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    // The fallback is 99 because no row's text leads with that number, which keeps a fallback
    // apart from a parsed result.
    EXPECT_EQ(CLIENTLOBBYLEADINGNUMBER(c.text, 99), c.number);
  }
}

}  // namespace
