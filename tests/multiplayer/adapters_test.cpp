/*
 * Runs adapter detection on a list held by the test and then on the system's own, and checks the
 * address readers beneath it. The fixture installs a source function that hands over a global list
 * together with a global answer. Each catalog test fills those globals before it calls detect, and
 * TearDown puts the system's source back so that later tests don't read the handed list. The
 * remaining address tests need no source and call the reading, filtering and byte order functions
 * directly.
 */
#include "multiplayer/adapters.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "multiplayer/discovery.h"

namespace {

// The adapter list the catalog reads in these tests: texts only, no traffic.
std::vector<std::string> handedList;
// Kept apart from the list so that a test can hand over addresses together with a failed answer.
bool handedListAnswers = true;
// Fills the caller's list even when it answers false, which lets a test show that the addresses of
// a failed source are not used.
bool handedSource(std::vector<std::string>& addresses) {
  addresses = handedList;
  return handedListAnswers;
}

class Adapters : public ::testing::Test {
 protected:
  void SetUp() override { MULTIPLAYERADAPTERSETSOURCE(handedSource); }
  // The list itself is left as it is, since both tests of the fixture assign it before they
  // detect.
  void TearDown() override {
    MULTIPLAYERADAPTERSETSOURCE(nullptr);
    handedListAnswers = true;
  }
};

}  // namespace

TEST_F(Adapters, CatalogFromTheAdapterList) {
  struct Case { const char* what; std::vector<std::string> list; std::vector<std::string> listed; const char* network; };
  const Case cases[] = {
      {"only the usable one", {"0.0.0.0", "127.0.0.1", "169.254.10.20", "192.168.1.37"}, {"192.168.1.37"},
       "192.168.1.0/24"},
      {"a repeated address once", {"192.168.1.37", "192.168.1.37"}, {"192.168.1.37"}, "192.168.1.0/24"},
      {"the first gives the network", {"10.0.0.5", "192.168.1.37"}, {"10.0.0.5", "192.168.1.37"}, "10.0.0.0/24"},
      {"leading zeros read as decimal", {"192.168.001.010"}, {"192.168.001.010"}, "192.168.1.0/24"},
      {"eight at most",
       {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6", "10.0.0.7", "10.0.0.8", "10.0.0.9"},
       {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6", "10.0.0.7", "10.0.0.8"},
       "10.0.0.0/24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    handedList = c.list;
    MULTIPLAYERADAPTERCATALOG catalog;
    // A stale count of 3 shows that detect sets the count afresh instead of adding to what the
    // caller left.
    catalog.count = 3;
    EXPECT_TRUE(MULTIPLAYERADAPTERDETECT(catalog));
    ASSERT_EQ(catalog.count, static_cast<int64_t>(c.listed.size()));
    for (size_t i = 0; i < c.listed.size(); ++i) EXPECT_EQ(catalog.addresses[i], c.listed[i]);
    // Slots past the count must hold empty text: slots 1 to 7 for a one-address row, none for the
    // row that fills all eight.
    for (size_t i = c.listed.size(); i < 8; ++i) EXPECT_TRUE(catalog.addresses[i].empty());
    EXPECT_EQ(catalog.network, c.network);
  }
}

TEST_F(Adapters, NoAdapterGivesAnEmptyCatalog) {
  for (bool answers : {false, true}) {
    SCOPED_TRACE(answers);
    handedListAnswers = answers;
    handedList = answers ? std::vector<std::string>{"127.0.0.1"} : std::vector<std::string>{"10.0.0.1"};
    MULTIPLAYERADAPTERCATALOG catalog;
    catalog.count = 2;
    catalog.network = "x";
    EXPECT_FALSE(MULTIPLAYERADAPTERDETECT(catalog));
    EXPECT_EQ(catalog.count, 0);
    EXPECT_TRUE(catalog.network.empty());
    EXPECT_TRUE(catalog.addresses[0].empty());
  }
}

// The system's own list, read for real: loopback is up wherever these tests
// run, so 127.0.0.1 is in it, once, as the first address of its adapter.
// Every entry is a dotted quad, and the catalogue read with the system's
// source restored holds only usable addresses from that list.
TEST(AdapterSystem, TheSystemsListHoldsLoopbackAndFeedsTheCatalog) {
  // This test is outside the fixture, so it selects the system's source itself rather than rely on
  // an earlier TearDown.
  MULTIPLAYERADAPTERSETSOURCE(nullptr);
  std::vector<std::string> listed = {"10.0.0.9"};  // replaced, not added to
  ASSERT_TRUE(MULTIPLAYERADAPTERSYSTEMADDRESSES(listed));
  EXPECT_EQ(std::count(listed.begin(), listed.end(), std::string("127.0.0.1")), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), std::string("10.0.0.9")), 0);
  for (const std::string& address : listed) EXPECT_TRUE(MULTIPLAYERADAPTERISVALIDIPV4(address)) << address;
  MULTIPLAYERADAPTERCATALOG catalog;
  // A machine may have no usable address, so the result isn't fixed; it must only agree with
  // whether anything was listed.
  EXPECT_EQ(MULTIPLAYERADAPTERDETECT(catalog), catalog.count > 0);
  for (int64_t i = 0; i < catalog.count; ++i) {
    SCOPED_TRACE(catalog.addresses[i]);
    EXPECT_TRUE(MULTIPLAYERADAPTERADDRESSUSABLE(catalog.addresses[i]));
    EXPECT_NE(std::find(listed.begin(), listed.end(), catalog.addresses[i]), listed.end());
  }
}

TEST(AdapterAddress, UsableFilter) {
  struct Case { const char* address; bool usable; };
  const Case cases[] = {
      {"192.168.1.37", true},  {"192.168.1.255", false}, {"192.168.1.0", false}, {"224.0.0.1", false},
      {"198.51.100.7", false}, {"198.51.101.7", true},   {"192.0.2.5", false},   {"203.0.113.9", false},
      {"169.254.10.20", false}, {"169.1.1.1", false},    {"127.0.7.5", false},   {"0.1.2.3", false},
      {"223.255.255.254", true}, {"8.8.8.8", true},      {"not an address", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MULTIPLAYERADAPTERADDRESSUSABLE(c.address), c.usable) << c.address;
}

// One reader serves both the catalog and the scan.
TEST(AdapterAddress, StrictDottedQuad) {
  struct Case { const char* text; bool ok; int64_t a = 0, b = 0, c = 0, d = 0; };
  // A part takes one to three decimal digits up to 255. So 010 reads as 10 and not as octal 8,
  // while 0001 is refused for its fourth digit.
  const Case cases[] = {
      {"192.168.001.010", true, 192, 168, 1, 10}, {"0.0.0.0", true, 0, 0, 0, 0},
      {"255.255.255.255", true, 255, 255, 255, 255}, {"010.1.1.1", true, 10, 1, 1, 1},
      {"192.168.1", false},   {"192.168.1.2.3", false}, {"256.1.1.1", false}, {"1a.1.1.1", false},
      {"+1.1.1.1", false},    {"0a.1.1.1", false},      {"0x1.1.1.1", false}, {"1.1.1.1.", false},
      {".1.1.1", false},      {"1..1.1", false},        {"1.1.1.1 ", false},  {"0001.1.1.1", false},
      {"", false},            {"1.1.1.-1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t a = -7, b = -7, cc = -7, d = -7;
    ASSERT_EQ(MULTIPLAYERADAPTERREADIPV4(c.text, a, b, cc, d), c.ok);
    int64_t pa = -7, pb = -7, pc = -7, pd = -7;
    EXPECT_EQ(MULTIPLAYERDISCOVERYPARSEIPV4(c.text, pa, pb, pc, pd), c.ok);
    EXPECT_EQ(MULTIPLAYERADAPTERISVALIDIPV4(c.text), c.ok);
    // A refused text must leave the first output untouched. In 1..1.1 the first part is good, yet
    // it stays at -7, so it isn't handed out before the rest has been read.
    if (!c.ok) {
      EXPECT_EQ(a, -7);
      continue;
    }
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(cc, c.c);
    EXPECT_EQ(d, c.d);
  }
  std::string network = "x";
  EXPECT_TRUE(MULTIPLAYERADAPTERBUILDCIDR("192.168.001.010", network));
  EXPECT_EQ(network, "192.168.1.0/24");
  // The network still holds the earlier result here, so this shows that a failed build empties it.
  EXPECT_FALSE(MULTIPLAYERADAPTERBUILDCIDR("192.168.1", network));
  EXPECT_TRUE(network.empty());
}

// A part is read from a 1-based position within the text or just past it.
TEST(AdapterAddress, PartPositions) {
  const std::string_view text = "12.7";
  struct Case { int64_t position; bool ok; int64_t value, next; };
  // From 1 the reader takes 12 and steps over the dot to 4; from 4 it takes 7 and ends at 6, one
  // further than the end, as if a dot had followed. Positions 3 and 5 find an empty part, which
  // fails but still moves on by one. Positions 0, 6 and -1 are out of range and stay unchanged.
  const Case cases[] = {{1, true, 12, 4}, {4, true, 7, 6}, {3, false, 0, 4}, {5, false, 0, 6},
                        {0, false, 0, 0}, {6, false, 0, 6}, {-1, false, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    int64_t position = c.position, value = 0;
    EXPECT_EQ(MULTIPLAYERADAPTERPARSEPART(text, position, value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(position, c.next);
  }
}

TEST(AdapterAddress, ByteOrder) {
  // The swapped values expected from the host and network conversions below hold only on a
  // little-endian host, so that is checked first.
  EXPECT_FALSE(MULTIPLAYERADAPTERHOSTISBIGENDIAN());
  EXPECT_EQ(MULTIPLAYERADAPTERBYTESWAPU32(0x11223344u), 0x44332211u);
  EXPECT_EQ(MULTIPLAYERADAPTERBYTESWAPU16(0x1122), 0x2211);
  EXPECT_EQ(MULTIPLAYERADAPTERHOSTTONETWORKU32(0x7F000001u), 0x0100007Fu);
  EXPECT_EQ(MULTIPLAYERADAPTERNETWORKTOHOSTU32(0x0100007Fu), 0x7F000001u);
  // 27641 is 0x6BF9, whose two bytes change places.
  EXPECT_EQ(MULTIPLAYERADAPTERHOSTTONETWORKU16(27641), 0xF96B);
}
