// The "D" line: one row per order rule and scene rule, each a single change
// to a valid line, expected to pass or fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "campaign/catalog.h"
#include "campaign/catalogparser.h"
#include "support/testcatalog.h"

namespace {

// One line to parse and its expected answer, -1 for accepted and 0 for refused. The pointers are
// not owned, so the text they name has to outlive the run.
struct Row {
  const char* what;
  const char* line;
  int64_t ok;
};

// A loaded version-4 catalog without designs: every mission is present and
// free for one.
std::unique_ptr<CAMPAIGNCONTENTCATALOG> missionsOnly() {
  auto catalog = std::make_unique<CAMPAIGNCONTENTCATALOG>();
  TESTCATALOGOPTIONS options;
  // Leaving the designs out matters because a mission that already has one refuses a second, and
  // the rows would then fail for that reason and not for the rule they name.
  options.DESIGNS = false;
  const std::string text = TESTCATALOGTEXT(options);
  // An EXPECT does not stop the caller. If the generated text failed to load, this is reported
  // first, and the rows that follow would fail as well for want of missions.
  EXPECT_EQ(CAMPAIGNCATALOGLOADBYTES(*catalog, reinterpret_cast<const uint8_t*>(text.data()), text.size()), -1);
  return catalog;
}

// Parses each row into one shared catalog and checks both the answer and what was stored. The
// second check catches a parser that refuses a line but has already marked its mission as
// designed.
void runRows(const Row* rows, size_t count) {
  auto catalog = missionsOnly();
  for (size_t i = 0; i < count; ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(std::string(r.what) + ": " + r.line);
    // A DESIGNID of 0 marks a free mission. Clearing them all before each row is needed because
    // most rows name the same few missions; without it the second valid line for mission 3 would
    // be refused as a duplicate.
    for (CAMPAIGNMISSIONDESIGN& d : catalog->DESIGNS) d.DESIGNID = 0;
    EXPECT_EQ(CAMPAIGNCATALOGPARSEDESIGN(*catalog, r.line), r.ok);
    int64_t stored = 0;
    // Counts over the whole table, not just the mission named in the line, so a design stored in
    // the wrong slot next to the right one is seen as well.
    for (const CAMPAIGNMISSIONDESIGN& d : catalog->DESIGNS) stored += d.DESIGNID != 0;
    // Any nonzero answer expects one stored design, so a row with -1 checks for exactly 1 and a
    // row with 0 for none.
    EXPECT_EQ(stored, r.ok ? 1 : 0) << "only a line that passes is stored";
  }
}

}  // namespace

// Ties the generator used by the other catalog tests to the parser. Nothing is cleared between
// lines here, so the loop also shows that the generator gives no mission two designs.
TEST(CatalogDesign, GeneratedDesignsPass) {
  auto catalog = missionsOnly();
  for (int64_t f = 0; f < 9; ++f)
    for (const std::string& line : TESTCATALOGDESIGNLINES(f)) EXPECT_EQ(CAMPAIGNCATALOGPARSEDESIGN(*catalog, line), -1) << line;
  // A second design for one mission is refused, as is one for a mission
  // that is not there.
  EXPECT_EQ(CAMPAIGNCATALOGPARSEDESIGN(*catalog, TESTCATALOGDESIGNLINE(0, 3)), 0);
  // The line is one the loop above has already accepted. With no missions loaded the same text is
  // refused, so the refusal comes from the catalog's contents and not from the line.
  auto empty = std::make_unique<CAMPAIGNCONTENTCATALOG>();
  EXPECT_EQ(CAMPAIGNCATALOGPARSEDESIGN(*empty, TESTCATALOGDESIGNLINE(0, 3)), 0);
}

// Rules for the three orders of a design. General limits come first: the count runs from 1 to 32,
// the ship numbers stop below 6, and the kept ship must differ from the acting one and needs a
// radius. Then each keyword adds its own demands on target, count, radius and neighbouring orders.
// A refused row usually differs from an accepted one in a single value, so when a rule changes,
// its accepted partner should be looked at too.
TEST(CatalogDesign, OrderRules) {
  // A line has eleven fields split by bars: D, faction, mission, variant, two sites, two opponents
  // and three orders; a scene may follow as the twelfth. An order reads keyword, count, target,
  // acting ship, kept ship, radius, distinct ships. Targets 1 and 2 are the sites, 3 and 4 the
  // opponents, and 0 is none. So recover~2~3~1~0~100~0 means count 2, the first opponent, acting
  // ship 1, no kept ship, radius 100. In the row with 6 distinct ships the count is 7, so that the
  // count cannot be the cause of the refusal.
  const Row rows[] = {
      {"valid", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0|scan~2~1~0~0~0~0|call~1~1~0~0~0~0", -1},
      {"count 0", "D|0|3|0|B~100~200~marker||||station~0~1~0~0~50~0||", 0},
      {"count 33", "D|0|3|0|B~100~200~marker||||station~33~1~0~0~50~0||", 0},
      {"count 32", "D|0|3|0|B~100~200~marker||||station~32~1~0~0~50~0||", -1},
      {"acting ship 6", "D|0|3|0|B~100~200~marker||||station~1~1~6~0~50~0||", 0},
      {"kept ship 6", "D|0|3|0|B~100~200~marker||||station~1~1~0~6~50~0||", 0},
      {"radius 601", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~601~0||", 0},
      {"distinct ships above count", "D|0|3|0|B~100~200~marker||||screen~2~1~0~0~80~3||", 0},
      {"distinct ships 6", "D|0|3|0|B~100~200~marker||||screen~7~1~0~0~80~6||", 0},
      {"kept ship is the acting ship", "D|0|3|0|B~100~200~marker||||station~1~1~2~2~50~0||", 0},
      {"kept ship without a radius", "D|0|3|0|B~100~200~marker||||scan~1~1~0~1~0~0||", 0},
      {"kept ship with a radius", "D|0|3|0|B~100~200~marker||||scan~1~1~0~1~10~0||", -1},
      {"acting ship and distinct ships", "D|0|3|0|B~100~200~marker||||screen~2~1~1~0~80~2||", 0},
      {"an unknown keyword", "D|0|3|0|B~100~200~marker||||patrol~1~1~0~0~50~0||", 0},
      {"a keyword in capitals", "D|0|3|0|B~100~200~marker||||Station~1~1~0~0~50~0||", 0},
      {"six sub-fields", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50||", 0},
      {"repair with a radius", "D|0|3|0|B~100~200~marker||||repair~4~0~0~0~100~0||", -1},
      {"repair with a target", "D|0|3|0|B~100~200~marker||||repair~4~1~0~0~0~0||", 0},
      {"repair with an acting ship", "D|0|3|0|B~100~200~marker||||repair~4~0~1~0~0~0||", 0},
      {"repel", "D|0|7|0|O~500~240~marker||R~800~100~8~picket||repel~1~3~0~0~0~0||", -1},
      {"repel of opponent 2 with one", "D|0|7|0|O~500~240~marker||R~800~100~8~picket||repel~1~4~0~0~0~0||", 0},
      {"repel with a radius", "D|0|7|0|O~500~240~marker||R~800~100~8~picket||repel~1~3~0~0~10~0||", 0},
      {"repel with an acting ship", "D|0|7|0|O~500~240~marker||R~800~100~8~picket||repel~1~3~1~0~0~0||", 0},
      {"one opponent repelled twice",
       "D|0|7|0|O~500~240~marker||R~800~100~8~picket||repel~1~3~0~0~0~0|repel~1~3~0~0~0~0|", 0},
      {"recover", "D|0|16|0|A~300~200~marker|B~700~250~marker|G~600~200~6~guard||station~1~1~0~0~40~0|"
                  "transfer~1~3~0~0~0~0|recover~2~3~1~0~100~0", -1},
      {"recover with two opponents",
       "D|0|16|0|A~300~200~marker|B~700~250~marker|G~600~200~6~guard|H~600~300~6~guard|repel~1~4~0~0~0~0|"
       "transfer~1~3~0~0~0~0|recover~2~3~1~0~100~0", 0},
      {"recover count 1", "D|0|16|0|A~300~200~marker|B~700~250~marker|G~600~200~6~guard||station~1~1~0~0~40~0|"
                          "transfer~1~3~0~0~0~0|recover~1~3~1~0~100~0", 0},
      {"recover without a radius", "D|0|16|0|A~300~200~marker|B~700~250~marker|G~600~200~6~guard||"
                                   "station~1~1~0~0~40~0|transfer~1~3~0~0~0~0|recover~2~3~1~0~0~0", 0},
      {"recover without an acting ship", "D|0|16|0|A~300~200~marker|B~700~250~marker|G~600~200~6~guard||"
                                         "station~1~1~0~0~40~0|transfer~1~3~0~0~0~0|recover~2~3~0~0~100~0", 0},
      {"recover as the first order", "D|0|16|0|A~300~200~marker|B~700~250~marker|G~600~200~6~guard||"
                                     "recover~2~3~1~0~100~0||", 0},
      {"recover of a picket", "D|0|16|0|A~300~200~marker|B~700~250~marker|G~600~200~6~picket||"
                              "station~1~1~0~0~40~0|transfer~1~3~0~0~0~0|recover~2~3~1~0~100~0", 0},
      {"recover after a call", "D|0|16|0|A~300~200~marker|B~700~250~marker|G~600~200~6~guard||"
                               "transfer~1~3~0~0~0~0|call~1~1~0~0~0~0|recover~2~3~1~0~100~0", 0},
      {"recover after a transfer to a site", "D|0|16|0|A~300~200~marker|B~700~250~marker|G~600~200~6~guard||"
                                             "station~1~1~0~0~40~0|transfer~1~1~0~0~0~0|recover~2~3~1~0~100~0", 0},
      {"transfer to an opponent without a recover",
       "D|0|16|0|A~300~200~marker|B~700~250~marker|G~600~200~6~guard||repel~1~3~0~0~0~0|transfer~1~3~0~0~0~0|", 0},
      {"transfer to an opponent with a kept ship",
       "D|0|16|0|A~300~200~marker|B~700~250~marker|G~600~200~6~guard||station~1~1~0~0~40~0|"
       "transfer~1~3~1~2~10~0|recover~2~3~1~0~100~0", 0},
      {"transfer count 2", "D|0|3|0|B~100~200~marker||||transfer~2~1~0~0~0~0||", 0},
      {"baseline", "D|0|10|0|A~100~100~marker|B~700~400~craft|||baseline~1~1~1~2~40~0||", -1},
      {"baseline with one site", "D|0|3|0|B~100~200~marker||||baseline~1~1~1~2~40~0||", 0},
      {"baseline at site 2", "D|0|10|0|A~100~100~marker|B~700~400~craft|||baseline~1~2~1~2~40~0||", 0},
      {"baseline without a kept ship", "D|0|10|0|A~100~100~marker|B~700~400~craft|||baseline~1~1~1~0~40~0||", 0},
      {"baseline without an acting ship", "D|0|10|0|A~100~100~marker|B~700~400~craft|||baseline~1~1~0~2~40~0||", 0},
      {"deliver_tow", "D|0|10|0|A~0~0~marker|B~300~400~craft|||deliver_tow~1~2~0~0~499~0||", -1},
      {"deliver_tow at the exact distance", "D|0|10|0|A~0~0~marker|B~300~400~craft|||deliver_tow~1~2~0~0~500~0||",
       0},
      {"deliver_tow to site 1", "D|0|10|0|A~0~0~marker|B~300~400~craft|||deliver_tow~1~1~0~0~100~0||", 0},
      {"deliver_tow count 2", "D|0|10|0|A~0~0~marker|B~300~400~craft|||deliver_tow~2~2~0~0~100~0||", 0},
      {"deliver_tow without a radius", "D|0|10|0|A~0~0~marker|B~300~400~craft|||deliver_tow~1~2~0~0~0~0||", 0},
      {"deliver_tow from a port", "D|0|10|0|A~0~0~port|B~300~400~craft|||deliver_tow~1~2~0~0~100~0||", 0},
      {"deliver_tow to debris", "D|0|10|0|A~0~0~marker|B~300~400~debris|||deliver_tow~1~2~0~0~100~0||", 0},
      {"berths", "D|0|13|0|A~200~200~port|B~800~200~port|||first_berth~1~0~1~0~40~0|other_berth~1~0~2~0~40~0|", -1},
      {"first_berth then port_service",
       "D|0|13|0|A~200~200~port|B~800~200~port|||first_berth~1~0~1~0~40~0|port_service~1~0~1~0~0~0|", -1},
      {"first_berth alone", "D|0|13|0|A~200~200~port|B~800~200~port|||first_berth~1~0~1~0~40~0||", 0},
      {"other_berth first", "D|0|13|0|A~200~200~port|B~800~200~port|||other_berth~1~0~1~0~40~0||", 0},
      {"port_service after a call",
       "D|0|13|0|A~200~200~port|B~800~200~port|||call~1~1~0~0~0~0|port_service~1~0~1~0~0~0|", 0},
      {"first_berth at a marker",
       "D|0|13|0|A~200~200~marker|B~800~200~port|||first_berth~1~0~1~0~40~0|other_berth~1~0~2~0~40~0|", 0},
      {"first_berth without a radius",
       "D|0|13|0|A~200~200~port|B~800~200~port|||first_berth~1~0~1~0~0~0|other_berth~1~0~2~0~40~0|", 0},
      {"first_berth with a target",
       "D|0|13|0|A~200~200~port|B~800~200~port|||first_berth~1~1~1~0~40~0|other_berth~1~0~2~0~40~0|", 0},
      {"first_berth without an acting ship",
       "D|0|13|0|A~200~200~port|B~800~200~port|||first_berth~1~0~0~0~40~0|other_berth~1~0~2~0~40~0|", 0},
      {"first_berth count 2",
       "D|0|13|0|A~200~200~port|B~800~200~port|||first_berth~2~0~1~0~40~0|other_berth~1~0~2~0~40~0|", 0},
      {"port_service with a radius",
       "D|0|13|0|A~200~200~port|B~800~200~port|||first_berth~1~0~1~0~40~0|port_service~1~0~1~0~5~0|", 0},
      {"berths with one site", "D|0|3|0|A~200~200~port||||first_berth~1~0~1~0~40~0|other_berth~1~0~2~0~40~0|", 0},
      {"withstand", "D|0|3|0|B~100~200~marker||||withstand~3~1~0~0~0~0||", -1},
      {"withstand with a radius", "D|0|3|0|B~100~200~marker||||withstand~3~1~0~0~5~0||", 0},
      {"withstand without a target", "D|0|3|0|B~100~200~marker||||withstand~3~0~0~0~0~0||", 0},
      {"station without a radius", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~0~0||", 0},
      {"station at site 2 of one", "D|0|3|0|B~100~200~marker||||station~1~2~0~0~50~0||", 0},
      {"screen without a radius", "D|0|3|0|B~100~200~marker||||screen~1~1~0~0~0~0||", 0},
      {"scan count 4", "D|0|3|0|B~100~200~marker||||scan~4~1~0~0~0~0||", 0},
      {"call count 2", "D|0|3|0|B~100~200~marker||||call~2~1~0~0~0~0||", 0},
      {"reply count 2", "D|0|3|0|B~100~200~marker||||reply~2~1~0~0~0~0||", 0},
      {"tow of debris", "D|0|3|0|W~100~200~debris||||tow~1~1~0~0~0~0||", -1},
      {"tow of a marker", "D|0|3|0|B~100~200~marker||||tow~1~1~0~0~0~0||", 0},
      {"tow count 2", "D|0|3|0|W~100~200~debris||||tow~2~1~0~0~0~0||", 0},
      {"dock at a port", "D|0|3|0|H~100~200~port||||dock~1~1~0~0~0~0||", -1},
      {"dock at a marker", "D|0|3|0|B~100~200~marker||||dock~1~1~0~0~0~0||", 0},
      {"dock count 2", "D|0|3|0|H~100~200~port||||dock~2~1~0~0~0~0||", 0},
      {"mission 2 with a third order", "D|0|2|0|B~100~200~marker||||station~1~1~0~0~50~0|scan~2~1~0~0~0~0|"
                                       "call~1~1~0~0~0~0", 0},
      {"mission 6 with a third order", "D|0|6|0|B~100~200~marker||||station~1~1~0~0~50~0|scan~2~1~0~0~0~0|"
                                       "call~1~1~0~0~0~0", 0},
      {"mission 2 with two orders", "D|0|2|0|B~100~200~marker||||station~1~1~0~0~50~0|scan~2~1~0~0~0~0|", -1},
      {"orders with gaps", "D|0|3|0|B~100~200~marker||||||call~1~1~0~0~0~0", -1},
      {"no orders at all", "D|0|3|0|B~100~200~marker|||||||", -1},
  };
  // Several rows above depend on more than one field. For deliver_tow the sites at 0,0 and 300,400
  // lie 500 apart; radius 499 passes and 500 does not, so the goal may not already reach the
  // start. A recover has to be the third order, directly after a transfer to the same guard, with
  // no second opponent. A first_berth needs other_berth or port_service after it and a port at
  // both sites. Missions 2 and 6 take two orders, while mission 3 takes three, and an empty order
  // between others is allowed.
  runRows(rows, std::size(rows));
}

// Rules for the parts around the orders: the number of fields, faction and variant, sites,
// opponents, and the optional scene field. Many of them link two parts. An opponent has to be the
// target of some order, and with two opponents both must be; an opponent may not stand in the
// second place while the first is empty. Variant 2 needs two sites at mission 3 but accepts one at
// mission 9. A row that tests such a link therefore keeps the rest of the line valid.
TEST(CatalogDesign, SitesOpponentsAndScenes) {
  // The scene field reads solo ship, scene order, hidden mask, opponents-with-scene flag and text,
  // optionally followed by pickup watches and expiry text. That makes five or seven parts; six are
  // refused. In 0~1~2~0~Site two appears there is no solo ship, the scene comes after order 1, and
  // mask 2 hides the second site. Mask bit 1 stands for the first site, so 3 hides both, and 4
  // names a site that does not exist. A scene order of 0 means no scene, and then neither a mask
  // nor a text may be given.
  const Row rows[] = {
      {"twelve fields with an empty scene", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0|||", -1},
      {"thirteen fields", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0||||", 0},
      {"ten fields", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0|", 0},
      {"faction 9", "D|9|3|0|B~100~200~marker||||station~1~1~0~0~50~0||", 0},
      {"faction 8", "D|8|3|0|B~100~200~marker||||station~1~1~0~0~50~0||", -1},
      {"variant 4", "D|0|3|4|A~1~1~marker|B~2~2~marker|||station~1~1~0~0~50~0||", 0},
      {"variant 2 with one site", "D|0|3|2|B~100~200~marker||||station~1~1~0~0~50~0||", 0},
      {"variant 2 with two sites", "D|0|3|2|A~1~1~marker|B~2~2~marker|||station~1~1~0~0~50~0||", -1},
      {"variant 2 with one site from mission 9", "D|0|9|2|A~1~1~marker||||station~1~1~0~0~50~0||", -1},
      {"site x 1001", "D|0|3|0|B~1001~200~marker||||station~1~1~0~0~50~0||", 0},
      {"site y 481", "D|0|3|0|B~100~481~marker||||station~1~1~0~0~50~0||", 0},
      {"site y 480", "D|0|3|0|B~100~480~marker||||station~1~1~0~0~50~0||", -1},
      {"site kind in capitals", "D|0|3|0|B~100~200~Marker||||station~1~1~0~0~50~0||", 0},
      {"site name of 49 bytes",
       "D|0|3|0|xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx~100~200~marker||||station~1~1~0~0~50~0||", 0},
      {"site with three sub-fields", "D|0|3|0|B~100~200||||station~1~1~0~0~50~0||", 0},
      {"opponent only in field 7", "D|0|7|0|O~500~240~marker|||R~800~100~8~picket|repel~1~3~0~0~0~0||", 0},
      {"opponent bound to no order", "D|0|7|0|O~500~240~marker||R~800~100~8~picket||withstand~3~1~0~0~0~0||", 0},
      {"second opponent bound to no order",
       "D|0|7|0|O~500~240~marker||R~800~100~8~picket|S~1~1~8~picket|repel~1~3~0~0~0~0||", 0},
      {"photon strength 1", "D|0|7|0|O~500~240~marker||R~800~100~1~picket||repel~1~3~0~0~0~0||", 0},
      {"photon strength 19", "D|0|7|0|O~500~240~marker||R~800~100~19~picket||repel~1~3~0~0~0~0||", 0},
      {"deployables 7", "D|0|7|0|O~500~240~marker||R~800~100~8~picket~7||repel~1~3~0~0~0~0||", 0},
      {"deployables 0", "D|0|7|0|O~500~240~marker||R~800~100~8~picket~0||repel~1~3~0~0~0~0||", -1},
      {"opponent with seven sub-fields", "D|0|7|0|O~500~240~marker||R~800~100~8~picket~0~0||repel~1~3~0~0~0~0||", 0},
      {"scene", "D|0|16|0|A~300~200~marker|B~700~250~marker|||station~1~1~0~0~40~0|call~1~2~0~0~0~0|"
                "reply~1~2~0~0~0~0|0~1~2~0~Site two appears", -1},
      {"scene with an empty order", "D|0|16|0|A~300~200~marker|B~700~250~marker|||station~1~1~0~0~40~0||"
                                    "reply~1~2~0~0~0~0|0~1~2~0~Site two appears", 0},
      {"a hidden site targeted before the scene",
       "D|0|16|0|A~300~200~marker|B~700~250~marker|||station~1~2~0~0~40~0|call~1~2~0~0~0~0|"
       "reply~1~2~0~0~0~0|0~1~2~0~Site two appears", 0},
      {"baseline before the scene while a site is hidden",
       "D|0|16|0|A~300~200~marker|B~700~250~craft|||baseline~1~1~1~2~40~0|call~1~2~0~0~0~0|"
       "reply~1~2~0~0~0~0|0~1~2~0~Site two appears", 0},
      {"baseline after the scene while a site is hidden",
       "D|0|16|0|A~300~200~marker|B~700~250~craft|||call~1~1~0~0~0~0|baseline~1~1~1~2~40~0|"
       "reply~1~2~0~0~0~0|0~1~2~0~Site two appears", -1},
      {"berths with a hidden site",
       "D|0|16|0|A~300~200~port|B~700~250~port|||call~1~1~0~0~0~0|first_berth~1~0~1~0~40~0|"
       "other_berth~1~0~2~0~40~0|0~1~2~0~Site two appears", 0},
      {"scene order 3 of 3", "D|0|16|0|A~300~200~marker|B~700~250~marker|||station~1~1~0~0~40~0|"
                             "call~1~2~0~0~0~0|reply~1~2~0~0~0~0|0~3~0~0~Late", 0},
      {"scene order 2 of 3", "D|0|16|0|A~300~200~marker|B~700~250~marker|||station~1~1~0~0~40~0|"
                             "call~1~2~0~0~0~0|reply~1~2~0~0~0~0|0~2~0~0~Late", -1},
      {"scene order 2 of 2", "D|0|2|0|B~100~200~marker||||station~1~1~0~0~50~0|scan~2~1~0~0~0~0||0~2~0~0~Late", 0},
      {"hidden mask 3 with two sites", "D|0|16|0|A~300~200~marker|B~700~250~marker|G~1~1~6~guard||repel~1~3~0~0~0~0|"
                                       "call~1~1~0~0~0~0|reply~1~2~0~0~0~0|0~1~3~0~Both sites appear", -1},
      {"hidden mask 4 with two sites", "D|0|16|0|A~300~200~marker|B~700~250~marker|||station~1~1~0~0~40~0|"
                                       "call~1~2~0~0~0~0|reply~1~2~0~0~0~0|0~1~4~0~Site two appears", 0},
      {"hidden mask 2 with one site", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0|scan~2~1~0~0~0~0|"
                                      "call~1~1~0~0~0~0|0~1~2~0~Hidden", 0},
      {"a hidden site without a name", "D|0|16|0|A~300~200~marker||||station~1~1~0~0~40~0|call~1~1~0~0~0~0|"
                                       "reply~1~1~0~0~0~0|0~1~2~0~Hidden", 0},
      {"opponents-with-scene 2", "D|0|16|0|A~300~200~marker|B~700~250~marker|||station~1~1~0~0~40~0|"
                                 "call~1~2~0~0~0~0|reply~1~2~0~0~0~0|0~1~0~2~Text", 0},
      {"opponents-with-scene without opponents", "D|0|16|0|A~300~200~marker|B~700~250~marker|||"
                                                 "station~1~1~0~0~40~0|call~1~2~0~0~0~0|reply~1~2~0~0~0~0|"
                                                 "0~1~0~1~Text", 0},
      {"opponents-with-scene bound before the scene",
       "D|0|16|0|A~300~200~marker|B~700~250~marker|G~1~1~6~guard||repel~1~3~0~0~0~0|call~1~2~0~0~0~0|"
       "reply~1~2~0~0~0~0|0~1~0~1~Text", 0},
      {"opponents-with-scene bound after the scene",
       "D|0|16|0|A~300~200~marker|B~700~250~marker|G~1~1~6~guard||call~1~2~0~0~0~0|repel~1~3~0~0~0~0|"
       "reply~1~2~0~0~0~0|0~1~0~1~Text", -1},
      {"opponents-with-scene of a picket",
       "D|0|16|0|A~300~200~marker|B~700~250~marker|G~1~1~6~picket||call~1~2~0~0~0~0|repel~1~3~0~0~0~0|"
       "reply~1~2~0~0~0~0|0~1~0~1~Text", 0},
      {"no scene but a mask", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0|||0~0~1~0~", 0},
      {"no scene but a text", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0|||0~0~0~0~Text", 0},
      {"a scene without a text", "D|0|16|0|A~300~200~marker|B~700~250~marker|||station~1~1~0~0~40~0|"
                                 "call~1~2~0~0~0~0|reply~1~2~0~0~0~0|0~1~0~0~", 0},
      {"six scene sub-fields", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0|||0~0~0~0~~4", 0},
      {"pickup watches", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0||transfer~1~1~0~0~0~0|0~0~0~0~~32~Gone",
       -1},
      {"pickup watches 33", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0||transfer~1~1~0~0~0~0|"
                            "0~0~0~0~~33~Gone", 0},
      {"pickup watches 0", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0||transfer~1~1~0~0~0~0|0~0~0~0~~0~Gone",
       0},
      {"pickup without an expiry text", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0||transfer~1~1~0~0~0~0|"
                                        "0~0~0~0~~4~", 0},
      {"pickup with a call last", "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0||call~1~1~0~0~0~0|"
                                  "0~0~0~0~~4~Gone", 0},
      {"pickup on mission 2", "D|0|2|0|B~100~200~marker||||station~1~1~0~0~50~0|transfer~1~1~0~0~0~0||"
                              "0~0~0~0~~4~Gone", 0},
      {"solo ship", "D|0|16|0|A~1~1~marker|B~2~2~marker|||station~1~1~1~0~40~0|call~1~2~0~0~0~0|"
                    "reply~1~2~0~0~0~0|3~0~0~0~", -1},
      {"solo ship past the fleet", "D|0|16|0|A~1~1~marker|B~2~2~marker|||station~1~1~1~0~40~0|call~1~2~0~0~0~0|"
                                   "reply~1~2~0~0~0~0|4~0~0~0~", 0},
      {"solo ship before mission 12", "D|0|11|0|A~1~1~marker|B~2~2~marker|||station~1~1~1~0~40~0|"
                                      "call~1~2~0~0~0~0|reply~1~2~0~0~0~0|1~0~0~0~", 0},
      {"solo ship from mission 12", "D|0|12|0|A~1~1~marker|B~2~2~marker|||station~1~1~1~0~40~0|"
                                    "call~1~2~0~0~0~0|reply~1~2~0~0~0~0|1~0~0~0~", -1},
      {"solo ship with an empty order", "D|0|16|0|A~1~1~marker|B~2~2~marker|||station~1~1~1~0~40~0||"
                                        "reply~1~2~0~0~0~0|3~0~0~0~", 0},
      {"solo first ship with an empty order", "D|0|16|0|A~1~1~marker|B~2~2~marker|||station~1~1~1~0~40~0||"
                                              "reply~1~2~0~0~0~0|1~0~0~0~", 0},
      {"solo ship limits the acting ship to 1", "D|0|16|0|A~1~1~marker|B~2~2~marker|||station~1~1~2~0~40~0|"
                                                "call~1~2~0~0~0~0|reply~1~2~0~0~0~0|3~0~0~0~", 0},
  };
  // The scene rows turn on what is visible when. An order up to the scene order may not use a
  // hidden site, so with scene order 1 the second order may already call site 2. The scene also
  // needs an order after it: 2 of 3 passes, 3 of 3 and 2 of 2 do not. A pickup takes 1 to 32
  // watches and needs a transfer as the third order. A solo ship is accepted from mission 12, must
  // be within the fleet, needs all three orders, and limits the acting ship to 1.
  runRows(rows, std::size(rows));

  // The scene's text and the pickup's expiry text take 192 bytes, not 193.
  const std::string text192(192, 't'), text193(193, 't');
  // Stops right after the separator that opens the text, so whatever is appended becomes the scene
  // text and nothing else in the line varies.
  const std::string scene = "D|0|16|0|A~300~200~marker|B~700~250~marker|||station~1~1~0~0~40~0|call~1~2~0~0~0~0|"
                            "reply~1~2~0~0~0~0|0~1~2~0~";
  // Here the scene text stays empty and the pickup lasts 4 watches; the appended text lands in the
  // seventh part, the expiry text. The two limits are thus tested apart.
  const std::string pickup = "D|0|3|0|B~100~200~marker||||station~1~1~0~0~50~0||transfer~1~1~0~0~0~0|0~0~0~0~~4~";
  // The joined lines are kept in a named array because a Row holds plain pointers. Taking c_str()
  // from a temporary string would leave the pointer dangling before the rows run.
  const std::string texts[] = {scene + text192, scene + text193, pickup + text192, pickup + text193};
  const Row lengths[] = {
      {"a scene text of 192 bytes", texts[0].c_str(), -1},
      {"a scene text of 193 bytes", texts[1].c_str(), 0},
      {"an expiry text of 192 bytes", texts[2].c_str(), -1},
      {"an expiry text of 193 bytes", texts[3].c_str(), 0},
  };
  runRows(lengths, std::size(lengths));
}

// A site and an opponent sub-field read alone: both ends of every range,
// the kinds by their keywords, and a refusal leaves the record empty.
TEST(CatalogDesign, SiteAndOpponentFields) {
  // One name at the limit of 48 bytes and one just past it; both are used for a site and for an
  // opponent, which share the limit.
  const std::string name48(48, 'n');
  const std::string name49(49, 'n');
  // A site has exactly four parts: name, x, y and kind. Coordinates run from 0 to 1000 and from 0
  // to 480 with both ends included, which the two corner rows show. The refused rows step one past
  // each end, leave the name empty, use a kind that is not known, or add a fifth part.
  const Row sites[] = {
      {"the corner 0,0", "A~0~0~marker", -1},
      {"the corner 1000,480", "A~1000~480~craft", -1},
      {"x -1", "A~-1~0~marker", 0},
      {"x 1001", "A~1001~0~marker", 0},
      {"y -1", "A~0~-1~marker", 0},
      {"y 481", "A~0~481~marker", 0},
      {"a port", "A~5~5~port", -1},
      {"debris", "A~5~5~debris", -1},
      {"an unknown kind", "A~5~5~buoy", 0},
      {"an empty name", "~5~5~marker", 0},
      {"five sub-fields", "A~5~5~marker~1", 0},
  };
  for (const Row& r : sites) {
    SCOPED_TRACE(r.what);
    // A new record for each row: a name left over from an accepted row would make the check after
    // a refusal fail.
    CAMPAIGNDESIGNSITE site;
    EXPECT_EQ(CAMPAIGNCATALOGPARSEDESIGNSITE(r.line, site), r.ok);
    // The name serves as the sign that something was written. It must be filled after success and
    // still empty after a refusal, even when the name part was good and a later part was not.
    EXPECT_EQ(site.NAME.empty(), r.ok == 0);
  }
  CAMPAIGNDESIGNSITE named;
  EXPECT_EQ(CAMPAIGNCATALOGPARSEDESIGNSITE(name48 + "~1~2~port", named), -1);
  EXPECT_EQ(named.NAME, name48);
  // x and y are given different values, so a swap of the two would be noticed.
  EXPECT_EQ(named.X, 1);
  EXPECT_EQ(named.Y, 2);
  EXPECT_EQ(named.KIND, CAMPAIGNSITEPORT);
  // The record still holds the accepted site from before, so only the answer is checked here, not
  // the contents.
  EXPECT_EQ(CAMPAIGNCATALOGPARSEDESIGNSITE(name49 + "~1~2~port", named), 0);

  // An opponent has five parts, name, x, y, photon strength and kind, and an optional sixth for
  // deployables. Strength runs from 2 to 18 and deployables from 0 to 6, both ends included.
  // Unlike in the whole-line tests, no order has to name the opponent, because the part is parsed
  // alone.
  const Row opponents[] = {
      {"the corner 0,0 at strength 2", "R~0~0~2~picket", -1},
      {"the corner 1000,480 at strength 18", "R~1000~480~18~guard", -1},
      {"x -1", "R~-1~0~8~picket", 0},
      {"x 1001", "R~1001~0~8~picket", 0},
      {"y -1", "R~0~-1~8~picket", 0},
      {"y 481", "R~0~481~8~picket", 0},
      {"strength 1", "R~0~0~1~picket", 0},
      {"strength 19", "R~0~0~19~picket", 0},
      {"pursuit", "R~0~0~8~pursuit", -1},
      {"an unknown kind", "R~0~0~8~patrol", 0},
      {"deployables 0", "R~0~0~8~picket~0", -1},
      {"deployables 6", "R~0~0~8~picket~6", -1},
      {"deployables -1", "R~0~0~8~picket~-1", 0},
      {"deployables 7", "R~0~0~8~picket~7", 0},
      {"an empty name", "~0~0~8~picket", 0},
      {"four sub-fields", "R~0~0~8", 0},
  };
  // Pursuit is accepted here as a third kind beside picket and guard; patrol, which looks much
  // like one, is refused.
  for (const Row& r : opponents) {
    SCOPED_TRACE(r.what);
    CAMPAIGNDESIGNOPPONENT opponent;
    EXPECT_EQ(CAMPAIGNCATALOGPARSEOPPONENT(r.line, opponent), r.ok);
    EXPECT_EQ(opponent.NAME.empty(), r.ok == 0);
  }
  // This record is used for three parses in a row, so each check below reads what the latest
  // accepted parse left in it.
  CAMPAIGNDESIGNOPPONENT read;
  EXPECT_EQ(CAMPAIGNCATALOGPARSEOPPONENT(name48 + "~3~4~5~guard", read), -1);
  EXPECT_EQ(read.NAME, name48);
  EXPECT_EQ(read.PHOTONSTRENGTH, 5);
  EXPECT_EQ(read.KIND, CAMPAIGNOPPONENTGUARD);
  EXPECT_EQ(read.DEPLOYABLES, -1) << "without the sixth sub-field the ship keeps its own";
  // The same record held -1 a moment ago; reading 4 now shows that the sixth part was really
  // stored. The value -1 is kept apart from 0, which is itself an accepted number of deployables.
  EXPECT_EQ(CAMPAIGNCATALOGPARSEOPPONENT("R~3~4~5~guard~4", read), -1);
  EXPECT_EQ(read.DEPLOYABLES, 4);
  // The other parts match the accepted line with the 48-byte name, so the one extra byte is the
  // only cause of the refusal.
  EXPECT_EQ(CAMPAIGNCATALOGPARSEOPPONENT(name49 + "~3~4~5~guard", read), 0);
}
