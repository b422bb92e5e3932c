// The critical notice dialog: the contact, the title in both wordings, the
// colours of the given profile for an unknown contact, and its layout on
// the design canvas and on smaller ones.
#include "client/operations/criticalnotice.h"

#include <gtest/gtest.h>

#include <string>

#include "client/clientstate.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/shiptheme.h"
#include "client/screens/operations.h"
#include "gui/widgets/label.h"
#include "client/screens/menufixture.h"
#include "ships/shipvisual.h"
#include "client/presentation/widgetaccess.h"
#include <cctype>
#include "ships/interfacetheme.h"
#include "ships/setup.h"

namespace {

// Each test picks its own canvas through create(), so SetUp stays the base fixture's. The notice
// queue is part of the global OPERATIONSSTATE and outlives a test, so it is emptied on both ends:
// a cue left behind would otherwise still be queued when the next test updates the widgets.
class CriticalNotice : public MenuTest {
 protected:
  // Returns void because the ASSERT macros return from the function they stand in. The order
  // matters: the display first, then the GUI on it, then the widgets.
  void create(int64_t width, int64_t height) {
    ASSERT_TRUE(BACKEND_INIT(width, height, 0, 0, 32));
    GUI_INIT();
    OPERATIONSCREATEWIDGETS();
    ASSERT_TRUE(GAMEINITIALIZETRAINING(match));
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  }
  // The widgets go before the base fixture's teardown. The list head is read again on every pass,
  // since each removal puts another widget there, until the list is empty.
  void TearDown() override {
    while (WIDGET_LIST_HEAD) EXPECT_TRUE(GUI_REMOVEWIDGETPTR(WIDGET_LIST_HEAD));
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
    MenuTest::TearDown();
  }
  // The cast is unchecked, so the id has to name an existing label and no other kind of widget.
  uint32_t colour(const char* label) { return static_cast<const LABELDATA*>(W(label)->DATA)->TEXTCOLOR; }
  GAMESTATE match;
};

TEST_F(CriticalNotice, ShipIndexOfAWorldObject) {
  create(1280, 720);
  const int64_t object = match.SHIPS[1].WORLDOBJECT;
  EXPECT_EQ(CLIENTCRITICALNOTICESHIPINDEX(match, object), 1);
  EXPECT_EQ(CLIENTCRITICALNOTICESHIPINDEX(match, -1), -1);
  EXPECT_EQ(CLIENTCRITICALNOTICESHIPINDEX(match, match.WORLD.COUNT), -1);
  // The world's first and last objects are looked up like any other.
  for (const int64_t edge : {int64_t{0}, match.WORLD.COUNT - 1}) {
    SCOPED_TRACE(edge);
    // Ship 1 is pointed at the edge object so that at least one ship names it, whatever the
    // training match put there.
    match.SHIPS[1].WORLDOBJECT = edge;
    int64_t first = -1;
    // Walking down and overwriting leaves the lowest ship index that names the object. If ships 0
    // and 1 both name object 0, first ends as 0, and the lookup has to agree.
    for (int64_t s = match.SHIPCOUNT - 1; s >= 0; --s)
      if (match.SHIPS[s].WORLDOBJECT == edge) first = s;
    EXPECT_EQ(CLIENTCRITICALNOTICESHIPINDEX(match, edge), first);
    // Without this, a lookup and a loop that both found nothing would agree on -1 and the check
    // above would prove nothing.
    EXPECT_GE(first, 0);
  }
  // One past the last is no object, even where a ship's record names it.
  match.SHIPS[1].WORLDOBJECT = match.WORLD.COUNT;
  // Ship 1 does name this index, so a plain search of the ships would answer 1. The -1 shows that
  // the object is held against the world's count as well.
  EXPECT_EQ(CLIENTCRITICALNOTICESHIPINDEX(match, match.WORLD.COUNT), -1);
}

TEST_F(CriticalNotice, TitleAndContactInBothWordings) {
  create(1280, 720);
  INTERFACETHEMEPROFILE given;
  ASSERT_TRUE(INTERFACETHEMEBUILDPROFILE(1, given));
  // Ship 0, in every match, is named as any other.
  for (const int64_t ship : {int64_t{1}, int64_t{0}}) {
    SCOPED_TRACE(testing::Message() << "ship " << ship);
    // Emptied in each round, so that the cue appended next is the only one queued and the captions
    // can come from no other ship.
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
    OPERATIONSCRITICALNOTICEAPPENDCUE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, CRITICALNOTICE_DEVICEHIT,
                                      match.SHIPS[ship].WORLDOBJECT, 2, 5, 0, 0, 100);
    UPDATECRITICALNOTICEWIDGETS(match, false, given);
    const int64_t faction = INTERFACETHEMEFACTIONFORSHIP(match, ship);
    std::string name(SHIPVISUALFACTIONNAME(faction));
    // toupper is undefined for negative values, which a plain char can hold, hence the step
    // through unsigned char.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(caption("ops_critical_title"), "CRITICAL DAMAGE // " + name);
    EXPECT_EQ(caption("ops_critical_ship"), "CONTACT: " + match.SHIPS[ship].NAME.STR());
    EXPECT_EQ(caption("ops_critical_footer"), "COMMAND INPUT PAUSED WHILE ALERT IS DISPLAYED");
  }
  // The cue for ship 0 is still queued, so only the flag differs from the last round: the title
  // drops the faction name and the footer changes.
  UPDATECRITICALNOTICEWIDGETS(match, true, given);
  EXPECT_EQ(caption("ops_critical_title"), "CRITICAL DAMAGE");
  EXPECT_EQ(caption("ops_critical_footer"), "COMMAND INPUT HELD FOR ORIGINAL ALERT TIMING");
  INTERFACETHEMEPROFILE old;
  INTERFACETHEMEBUILDCOMPATIBILITYPROFILE(old);
  // In this wording the title takes its accent from the compatibility profile, although the given
  // profile is still the one passed in.
  EXPECT_EQ(colour("ops_critical_title"), CLIENTTHEMEACCENT(old));
}

TEST_F(CriticalNotice, AnUnknownContactTakesTheGivenProfile) {
  create(1280, 720);
  // Three past the world's count is no object, so no ship can be found for the cue and no faction
  // can supply the colours.
  OPERATIONSCRITICALNOTICEAPPENDCUE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, CRITICALNOTICE_DEVICEHIT,
                                    match.WORLD.COUNT + 3, 2, 5, 0, 0, 100);
  INTERFACETHEMEPROFILE given;
  ASSERT_TRUE(INTERFACETHEMEBUILDPROFILE(5, given));
  UPDATECRITICALNOTICEWIDGETS(match, false, given);
  EXPECT_EQ(caption("ops_critical_ship"), "CONTACT: Unknown contact");
  // The four labels draw on four different parts of the profile: accent, heading, body and
  // secondary text.
  EXPECT_EQ(colour("ops_critical_title"), CLIENTTHEMEACCENT(given));
  EXPECT_EQ(colour("ops_critical_ship"), given.HEADINGTEXT);
  EXPECT_EQ(colour("ops_critical_message_1"), given.BODYTEXT);
  EXPECT_EQ(colour("ops_critical_footer"), given.SECONDARYTEXT);
}

TEST_F(CriticalNotice, AnEmptyQueueChangesNothing) {
  create(1280, 720);
  // A marker no notice would write: if it is still there after the update, the caption was left
  // alone.
  SETLABELCAPTION("ops_critical_ship", "kept");
  UPDATECRITICALNOTICEWIDGETS(match, false, INTERFACETHEMEPROFILE{});
  EXPECT_EQ(caption("ops_critical_ship"), "kept");
}

TEST_F(CriticalNotice, LayoutOnThreeCanvases) {
  create(1280, 720);
  CLIENTLAYOUTCRITICALNOTICE(1280, 0, 600);
  // The panel keeps 20 pixels on either side: 1280 - 2 * 20 = 1240.
  EXPECT_EQ(bounds("ops_critical_panel_fill"), (RECT{20, 246, 1240, 138}));
  EXPECT_EQ(static_cast<const LABELDATA*>(W("ops_critical_message_1")->DATA)->WORDWRAP, 0);
  // TearDown and SetUp are run by hand so that create() can start again at another size with no
  // widgets left over. They go in pairs, which leaves the framework's own TearDown matching the
  // last SetUp.
  TearDown();
  SetUp();
  create(1000, 600);
  CLIENTLAYOUTCRITICALNOTICE(1000, 0, 480);
  const RECT panel = bounds("ops_critical_panel_fill");
  EXPECT_EQ(panel.HEIGHT, 138);
  EXPECT_EQ(W("ops_critical_title")->Y, panel.Y + 14);
  EXPECT_EQ(W("ops_critical_footer")->Y, panel.Y + 112);
  TearDown();
  SetUp();
  create(400, 700);
  CLIENTLAYOUTCRITICALNOTICE(400, 0, 560);
  const RECT small = bounds("ops_critical_panel_fill");
  // The narrow canvas makes the panel 46 higher than the 138 above, and its lower labels may wrap
  // to two lines.
  EXPECT_EQ(small.HEIGHT, 184);
  const struct {
    const char* id;
    int64_t dy;  // below the panel's top
  } lower[] = {{"ops_critical_ship", 36},
               {"ops_critical_message_1", 72},
               {"ops_critical_message_2", 101},
               {"ops_critical_footer", 140}};
  for (const auto& l : lower) {
    const auto* d = static_cast<const LABELDATA*>(W(l.id)->DATA);
    EXPECT_EQ(d->WORDWRAP, -1) << l.id;
    EXPECT_EQ(d->MAXLINES, 2) << l.id;
    EXPECT_EQ(W(l.id)->X, small.X + 18) << l.id;
    EXPECT_EQ(W(l.id)->Y, small.Y + l.dy) << l.id;
    // The labels are inset 18 on the left and on the right, so they are 36 narrower than the
    // panel.
    EXPECT_EQ(W(l.id)->WIDTH, small.WIDTH - 36) << l.id;
  }
  EXPECT_EQ(W("ops_critical_title")->X, small.X + 18);
  EXPECT_EQ(W("ops_critical_title")->Y, small.Y + 14);
}

}  // namespace
