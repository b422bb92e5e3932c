// The mission chart on the fixture match (Vega and Rigel of team 0, Altair
// of team 1 at 60 units, asteroids, a starbase, an ion nebula): what the
// chart world shows, the order and range texts on the real labels, the
// footer's layout by window class, and the scale bar's drawing calls.
#include "client/campaign/chart.h"

#include <gtest/gtest.h>

#include "reportfixture.h"
#include "rules/rules.h"
#include "support/executor_fixture.h"

namespace {

// Checks what the mission chart shows, says and lays out. CLIENTBUILDCAMPAIGNCHART turns the match
// into a separate chart world, the captions are then set from that world, the runtime and the
// campaign state, and the layout places the widgets for the current canvas. The widgets must exist
// before a caption or a position can be read, so SetUp creates them first. The chart does not
// follow later changes to the match, so a test that alters what the sensors see builds it again.
class Chart : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    CLIENTCREATECAMPAIGNCHARTWIDGETS();
    match = FIXTUREEXECUTORMATCH();
    // -1 means that no object is protected; an object's index here would switch the range text to
    // holding the weapons.
    runtime.PROTECTEDOBJECT = -1;
  }
  std::unique_ptr<GAMESTATE> match;
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  SCENARIOWORLDSTATE chart;
};

TEST_F(Chart, WhatTheSensorsShow) {
  struct Case {
    const char* what;
    void (*setup)(GAMESTATE&);
    int64_t altair;  // the contact level of Altair (object 1)
    std::string name;
  };
  const Case cases[] = {
      {"an opponent within range is identified", [](GAMESTATE&) {}, CHARTCONTACTIDENTIFIED, "Altair"},
      {"a masked opponent within range stays off",
       [](GAMESTATE& g) { g.SHIPS[1].CONCEALED = -1; }, CHARTCONTACTNONE, ""},
      {"beyond every radius it is a Contact",
       [](GAMESTATE& g) { g.WORLD.OBJECTS[1].X = 5000; }, CHARTCONTACTUNIDENTIFIED, "Contact"},
      {"without an active team-0 ship nothing of the others shows",
       [](GAMESTATE& g) {
         // The same distance as in the row before, where Altair is still a Contact, so only the
         // missing observers explain the lower level.
         g.WORLD.OBJECTS[1].X = 5000;
         // A ship is kept both in the ship table and as a world object, and this case takes Vega
         // and Rigel out of both.
         g.SHIPS[0].DEFINED = g.SHIPS[2].DEFINED = 0;
         g.WORLD.OBJECTS[0].ACTIVE = g.WORLD.OBJECTS[2].ACTIVE = 0;
       },
       CHARTCONTACTNONE, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    match = FIXTUREEXECUTORMATCH();
    c.setup(*match);
    EXPECT_EQ(CLIENTCAMPAIGNCHARTCONTACT(*match, 1), c.altair);
    // The same chart object is filled again for each case, so an empty name also shows that the
    // earlier "Altair" was replaced.
    CLIENTBUILDCAMPAIGNCHART(*match, chart);
    // A hidden object keeps its place with ACTIVE at 0, so an index means the same object in the
    // match and in the chart.
    EXPECT_EQ(chart.OBJECTCOUNT, match->WORLD.COUNT);
    EXPECT_EQ(chart.WORLD.OBJECTS[1].ACTIVE != 0, c.altair != CHARTCONTACTNONE);
    EXPECT_EQ(chart.NAMES[1], c.name);
    if (c.altair == CHARTCONTACTUNIDENTIFIED) {
      EXPECT_EQ(chart.TEMPLATECODES[1], "") << "no class code for a contact";
      EXPECT_EQ(chart.HASTERRAINCELLS[1], 0);
      EXPECT_EQ(chart.CLASSCHARS[1], 0);
    }
    // The ion nebula is a static hazard: always identified.
    EXPECT_EQ(CLIENTCAMPAIGNCHARTCONTACT(*match, 5), CHARTCONTACTIDENTIFIED);
    // The spent asteroids are inactive.
    EXPECT_EQ(CLIENTCAMPAIGNCHARTCONTACT(*match, 7), CHARTCONTACTNONE);
  }
  // Team 0 objects show whoever observes.
  EXPECT_EQ(CLIENTCAMPAIGNCHARTCONTACT(*match, 4), CHARTCONTACTIDENTIFIED) << "the team-0 starbase";
  // An index past the world's objects gives no contact. The match is still the last case's,
  // without its team-0 ships.
  EXPECT_EQ(CLIENTCAMPAIGNCHARTCONTACT(*match, 99), CHARTCONTACTNONE);
}

TEST_F(Chart, TheTitleOrderAndRange) {
  // Built once for all cases: they change the orders and a ship's link to its world object, not
  // what the chart shows.
  CLIENTBUILDCAMPAIGNCHART(*match, chart);
  struct Case {
    const char* what;
    void (*setup)(CAMPAIGNMISSIONRUNTIME&, CAMPAIGNSTATE&);
    // -1 is no ship; -2 is this table's own mark for ship 0 with a broken link to its world
    // object, and is never passed on.
    int64_t ship;
    std::string title, order, range;
  };
  const Case cases[] = {
      {"no order, no ship", [](CAMPAIGNMISSIONRUNTIME&, CAMPAIGNSTATE&) {}, -1, "Mission Chart", "",
       "You can reopen this chart from the power board."},
      {"the last pickup watch", [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE&) { r.PICKUPWATCHES = 1; }, 0,
       "Mission Chart | Vega | Last watch for pickup", "", "You can reopen this chart from the power board."},
      {"three pickup watches", [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE&) { r.PICKUPWATCHES = 3; }, 0,
       "Mission Chart | Vega | 3 watches for pickup", "", "You can reopen this chart from the power board."},
      {"a scan order with its target's range",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE& s) {
         r.OBJECTIVECOUNT = 1;
         r.OBJECTIVES[0].TEXT = "Scan the raider";
         r.OBJECTIVES[0].EVENTKIND = GAMEEVENT_SCANSTAGE;
         r.OBJECTIVES[0].TARGET = 1;
         // An order needs both halves: its text, kind and target in the runtime, and its open
         // state in the campaign state at the same index.
         s.OBJECTIVES[0] = CAMPAIGNOBJECTIVEOPEN;
       },
       0, "Mission Chart | Vega", "Scan the raider", "Altair 60 units away. Power the survey array."},
      {"a tow without a circle has its reach",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE& s) {
         r.OBJECTIVECOUNT = 1;
         r.OBJECTIVES[0].TEXT = "Tow the rock";
         r.OBJECTIVES[0].EVENTKIND = GAMEEVENT_TOWLOCK;
         // Object 3 is the asteroids, 200 units away. The case sets no circle, so the text gives
         // the reach of 600 instead.
         r.OBJECTIVES[0].TARGET = 3;
         s.OBJECTIVES[0] = CAMPAIGNOBJECTIVEOPEN;
       },
       0, "Mission Chart | Vega", "Tow the rock", "Asteroids 200 units away. Reach 600."},
      {"a protected contact holds the weapons",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE&) { r.PROTECTEDOBJECT = 1; }, 0, "Mission Chart | Vega", "",
       "Weapons hold. Keep shields available."},
      {"a range from a ship outside the chart world is left out",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE& s) {
         // The same order as the scan case above; only the "Altair 60 units away." part drops out,
         // and the advice stays.
         r.OBJECTIVECOUNT = 1;
         r.OBJECTIVES[0].TEXT = "Scan the raider";
         r.OBJECTIVES[0].EVENTKIND = GAMEEVENT_SCANSTAGE;
         r.OBJECTIVES[0].TARGET = 1;
         s.OBJECTIVES[0] = CAMPAIGNOBJECTIVEOPEN;
       },
       -2, "Mission Chart | Vega", "Scan the raider", "Power the survey array."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runtime = CAMPAIGNMISSIONRUNTIME{};
    // The new runtime has lost the value from SetUp. This comes before the case's setup, since one
    // case sets a protected object itself.
    runtime.PROTECTEDOBJECT = -1;
    state = CAMPAIGNSTATE{};
    c.setup(runtime, state);
    int64_t ship = c.ship;
    const int64_t saved = match->SHIPS[0].WORLDOBJECT;
    if (ship == -2) {
      ship = 0;
      // Index 40 lies outside the chart world, so no distance can be measured from Vega.
      match->SHIPS[0].WORLDOBJECT = 40;
    }
    CLIENTSETCAMPAIGNCHARTORDERS(*match, chart, runtime, state, ship);
    // Restored before the checks, because the next cases use the same match.
    match->SHIPS[0].WORLDOBJECT = saved;
    EXPECT_EQ(caption("campaign_chart_title"), c.title);
    EXPECT_EQ(caption("campaign_chart_order"), c.order);
    EXPECT_EQ(caption("campaign_chart_range"), c.range);
  }
}

TEST_F(Chart, TheFooterByWindowClass) {
  struct Case {
    int64_t w, h;
    bool compact;
  };
  // Compact needs a width of at least 560 and a height below 360. The second and third sizes each
  // miss one limit by a single unit.
  for (const Case& c : {Case{560, 359, true}, Case{559, 359, false}, Case{560, 360, false}}) {
    canvas(c.w, c.h);
    CLIENTRECT map;
    CLIENTLAYOUTCAMPAIGNCHART(map, true, false);
    EXPECT_EQ(map.HEIGHT, c.h - (c.compact ? 150 : 176)) << c.w << " x " << c.h;
    // At 560 wide, compact gives 142; at 559, (559 - 48) / 3 is 170. The cap of 184 is reached
    // from a width of 600.
    EXPECT_EQ(bounds("campaign_chart_launch").WIDTH, c.compact ? 142 : std::min<int64_t>((c.w - 48) / 3, 184));
  }
  canvas(440, 700);
  CLIENTRECT map;
  CLIENTLAYOUTCAMPAIGNCHART(map, true, true);
  // (440 - 48) / 3 gives buttons 130 wide, and a gap of 12 puts their left edges at 12, 154 and
  // 296.
  EXPECT_EQ(bounds("campaign_chart_launch"), (REPORTRECT{12, 644, 130, 44}));
  EXPECT_EQ(bounds("campaign_chart_power"), (REPORTRECT{154, 644, 130, 44}));
  EXPECT_EQ(bounds("campaign_chart_back"), (REPORTRECT{296, 644, 130, 44}));
  EXPECT_EQ(map.HEIGHT, 700 - 176 - 54) << "the radio row";
  // The map is 700 - 176 - 54 = 470 high, so the fill starts where the map ends, and 470 + 230
  // reaches the window's foot.
  EXPECT_EQ(bounds("campaign_chart_footer_fill"), (REPORTRECT{0, 470, 440, 230}));
  // Opened from the energy screen: back takes the first place.
  CLIENTLAYOUTCAMPAIGNCHART(map, false, false);
  EXPECT_EQ(bounds("campaign_chart_back").X, 12);
  CLIENTSETCAMPAIGNCHARTWIDGETS(true, false, true);
  EXPECT_EQ(caption("campaign_chart_back"), "Back to bridge");
  EXPECT_FALSE(shown("campaign_chart_launch"));
  CLIENTSETCAMPAIGNCHARTWIDGETS(true, true, false);
  EXPECT_EQ(caption("campaign_chart_back"), "Briefing");
  EXPECT_TRUE(shown("campaign_chart_power"));
}

// Leaving the chart hides every one of its widgets, the radio row the
// layout showed among them; showing it again brings back the footer but
// leaves the radio row to the next layout.
TEST_F(Chart, LeavingTheChartHidesEveryWidgetTheRadioRowToo) {
  const char* const ids[] = {"campaign_chart_footer_fill", "campaign_chart_footer_border", "campaign_chart_title",
                             "campaign_chart_order",       "campaign_chart_range",         "campaign_chart_status",
                             "campaign_chart_radio",       "campaign_chart_launch",        "campaign_chart_power",
                             "campaign_chart_back"};
  canvas(440, 700);
  CLIENTRECT map;
  CLIENTSETCAMPAIGNCHARTWIDGETS(true, true, false);
  // Comes after the widgets are set, since it is the layout's last argument that shows the radio
  // row.
  CLIENTLAYOUTCAMPAIGNCHART(map, true, true);
  for (const char* id : ids) EXPECT_TRUE(shown(id)) << "shown with the radio row: " << id;
  CLIENTSETCAMPAIGNCHARTWIDGETS(false, true, false);
  for (const char* id : ids) EXPECT_FALSE(shown(id)) << "left: " << id;
  CLIENTSETCAMPAIGNCHARTWIDGETS(true, true, false);
  EXPECT_TRUE(shown("campaign_chart_title"));
  EXPECT_FALSE(shown("campaign_chart_radio"));
}

}  // namespace
