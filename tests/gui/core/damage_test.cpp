#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/core/cursor.h"
#include "gui/core/damage.h"
#include "platform/display.h"
#include "support/guitest.h"

namespace {

using RECTS = std::vector<std::vector<int64_t>>;

class Damage : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    GUI_RESETDAMAGE();
  }
  // Every rectangle of the list, read out (which empties it).
  static RECTS readAll() {
    RECTS out;
    const int64_t n = GUI_DAMAGECOUNT;
    for (int64_t i = 0; i < n; ++i) {
      int64_t x, y, w, h;
      GUI_GETDAMAGERECT(i, &x, &y, &w, &h);
      out.push_back({x, y, w, h});
    }
    return out;
  }
  static void settle() {
    GUI_PREPARERETAINEDFRAME();
    readAll();
  }
};

TEST_F(Damage, RectanglesMergeOnlyWhenThatCostsNoArea) {
  struct Case {
    const char* what;
    RECTS added;
    RECTS expected;
  };
  const Case cases[] = {
      {"diagonal overlap stays apart", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 10, 10}, {5, 5, 10, 10}}},
      {"a half overlap merges", {{0, 0, 10, 10}, {0, 5, 10, 10}}, {{0, 0, 10, 15}}},
      {"touching rectangles stay apart", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 10, 10}, {10, 0, 10, 10}}},
      {"a negative width is normalised", {{20, 20, -10, 5}}, {{10, 20, 10, 5}}},
      {"a zero size becomes one pixel", {{3, 4, 0, 0}}, {{3, 4, 1, 1}}},
      {"off screen adds nothing", {{-50, -50, 10, 10}, {2000, 0, 5, 5}}, {}},
      {"ending at the left or top edge adds nothing", {{-10, 0, 10, 10}, {0, -10, 10, 10}}, {}},
      {"starting at the right or bottom edge adds nothing", {{1280, 0, 5, 5}, {0, 720, 5, 5}}, {}},
      {"the last column and row", {{1279, 719, 5, 5}}, {{1279, 719, 1, 1}}},
      {"clamped to the screen", {{1275, 715, 20, 20}}, {{1275, 715, 5, 5}}},
      {"a merge restarts the scan", {{0, 0, 10, 10}, {20, 0, 10, 10}, {0, 0, 30, 10}}, {{0, 0, 30, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETDAMAGE();
    for (const auto& r : c.added) GUI_INVALIDATERECT(r[0], r[1], r[2], r[3]);
    EXPECT_EQ(readAll(), c.expected);
    EXPECT_EQ(GUI_DAMAGECOUNT, 0);
  }
}

TEST_F(Damage, The65thRectangleDamagesTheWholeScreen) {
  for (int64_t i = 0; i < 64; ++i) GUI_INVALIDATERECT(i * 20, 0, 10, 10);
  EXPECT_EQ(GUI_DAMAGECOUNT, 64);
  EXPECT_EQ(GUI_DAMAGEFULL, 0);
  GUI_INVALIDATERECT(0, 100, 10, 10);
  EXPECT_EQ(GUI_DAMAGEFULL, -1);
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 1);
  EXPECT_EQ(readAll(), (RECTS{{0, 0, 1280, 720}}));
  EXPECT_EQ(GUI_DAMAGEFULL, 0);
}

TEST_F(Damage, ReadingEmptiesTheListAndOutOfRangeGivesZeros) {
  GUI_INVALIDATERECT(0, 0, 10, 10);
  GUI_INVALIDATERECT(100, 0, 10, 10);
  int64_t x = 9, y = 9, w = 9, h = 9;
  GUI_GETDAMAGERECT(2, &x, &y, &w, &h);
  EXPECT_EQ(x + y + w + h, 0);
  EXPECT_EQ(GUI_DAMAGECOUNT, 2);
  GUI_GETDAMAGERECT(-1, &x, &y, &w, &h);
  EXPECT_EQ(GUI_DAMAGECOUNT, 2);
  GUI_GETDAMAGERECT(0, &x, &y, &w, &h);
  EXPECT_EQ(GUI_DAMAGECOUNT, 2);
  GUI_GETDAMAGERECT(1, &x, &y, &w, &h);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(GUI_DAMAGECOUNT, 0);
}

TEST_F(Damage, AMovedCursorDamagesItsOldAndNewBox) {
  EXPECT_TRUE(GUI_SETMOUSECURSOROVERRIDE(1));
  INPUT_MOCKMOUSE(100, 100, 0, 0);
  INPUT_UPDATE();
  settle();
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 0);  // nothing moved
  INPUT_MOCKMOUSE(400, 300, 0, 0);
  INPUT_UPDATE();
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 2);
  EXPECT_EQ(readAll(), (RECTS{{100, 100, 32, 28}, {400, 300, 32, 28}}));
  // The host pointer again: only the old box.
  EXPECT_TRUE(GUI_SETMOUSECURSOROVERRIDE(-1));
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 1);
  EXPECT_EQ(readAll(), (RECTS{{400, 300, 32, 28}}));
}

TEST_F(Damage, KeySizes) {
  int64_t block[46];
  GUI_RETAINEDFILLPALETTE(CURRENT_THEME, block);
  EXPECT_EQ(block[0], CURRENT_THEME.FACE);
  EXPECT_EQ(block[45], CURRENT_THEME.MODE);
  EXPECT_EQ(GUI_RETAINEDPALETTEKEY(CURRENT_THEME).size(), 368u);
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 0, 0, 10, 10);
  EXPECT_EQ(GUI_RETAINEDPREFIXKEY(w, nullptr, 0, 0, 10, 10).size(), 64u);
  EXPECT_EQ(GUI_RETAINEDPREFIXKEY(w, &CURRENT_THEME, 0, 0, 10, 10).size(), 432u);
  const std::string key = GUI_RETAINEDPREFIXKEY(w, nullptr, 7, 0, 10, 10);
  EXPECT_EQ(key[0], 7);  // little-endian values
  EXPECT_EQ(key[1], 0);
  // Hidden, the widget (which paints without an observation) damages
  // nothing itself: only the theme decides the frames below.
  w->VISIBLE = 0;
  settle();
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 0);
  EXPECT_EQ(GUI_RETAINEDTHEME.LENGTH, 392);
  EXPECT_TRUE(GUI_RETAINEDTHEMEMATCHES(GUI_RETAINEDTHEME));
  CURRENT_THEME.FACE ^= 1;
  EXPECT_FALSE(GUI_RETAINEDTHEMEMATCHES(GUI_RETAINEDTHEME));
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 1);  // a theme change damages everything
  EXPECT_EQ(readAll(), (RECTS{{0, 0, 1280, 720}}));
  CURRENT_THEME.FACE ^= 1;
}

// A widget that describes what it paints, with a matcher and a damage hook.
struct OBSERVED {
  static inline std::string TEXT = "a";
  static inline int64_t MATCHES = 0;
  static inline bool HOOK = false;
  static bool OBSERVE(WIDGET_STRUCT_*, GUITEXT* out) { return GUITEXT_ASSIGN(*out, TEXT); }
  static bool MATCH(WIDGET_STRUCT_*, const GUITEXT* key, int64_t prefix) {
    ++MATCHES;
    return GUITEXT_VIEW(*key).substr(static_cast<size_t>(prefix)) == TEXT;
  }
  static bool DAMAGEHOOK(WIDGET_STRUCT_* w, const GUITEXT*, const GUITEXT*, int64_t* x, int64_t* y, int64_t* width,
                         int64_t* height) {
    if (!HOOK) return false;
    *x = w->ABSX;
    *y = w->ABSY;
    *width = 2;
    *height = 2;
    return true;
  }
};

TEST_F(Damage, AnObservedWidgetIsDamagedOnlyWhenItChanges) {
  OBSERVED::TEXT = "a";
  OBSERVED::MATCHES = 0;
  OBSERVED::HOOK = false;
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 100, 100, 50, 20);
  w->RENDEROBSERVATION = OBSERVED::OBSERVE;
  GUI_SETRENDEROBSERVATIONMATCHER(w, OBSERVED::MATCH);
  settle();
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 0);
  EXPECT_GE(OBSERVED::MATCHES, 1);
  // An empty observation leaves a retained key exactly as long as its
  // prefix: the matcher still answers for it.
  OBSERVED::TEXT = "";
  settle();
  const int64_t asked = OBSERVED::MATCHES;
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 0);
  EXPECT_EQ(OBSERVED::MATCHES, asked + 1);
  OBSERVED::TEXT = "b";
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 1);
  EXPECT_EQ(readAll(), (RECTS{{100, 100, 50, 20}}));
  // Moved: the old and the new place.
  w->X = 300;
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 2);
  EXPECT_EQ(readAll(), (RECTS{{100, 100, 50, 20}, {300, 100, 50, 20}}));
  // The damage hook names the one rectangle that changed.
  w->RETAINEDDAMAGEHOOK = OBSERVED::DAMAGEHOOK;
  OBSERVED::HOOK = true;
  OBSERVED::TEXT = "c";
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 1);
  EXPECT_EQ(readAll(), (RECTS{{300, 100, 2, 2}}));
  // Hidden: its last paint bounds.
  EXPECT_TRUE(GUI_SETVISIBLE(w, 0));
  GUI_PREPARERETAINEDFRAME();
  EXPECT_EQ(readAll(), (RECTS{{300, 100, 50, 20}}));
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 0);
}

TEST_F(Damage, AKeyThatCannotBeStoredDamagesEverything) {
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 100, 100, 50, 20);
  w->RENDEROBSERVATION = OBSERVED::OBSERVE;
  OBSERVED::TEXT = "a";
  settle();
  OBSERVED::TEXT = "changed";
  {
    GUIFAILGUARD guard(0);
    EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 1);
  }
  EXPECT_EQ(readAll(), (RECTS{{0, 0, 1280, 720}}));
  EXPECT_EQ(w->RETAINEDOBSERVATION.LENGTH, 0);
  // The next frame stores it and settles.
  GUI_PREPARERETAINEDFRAME();
  readAll();
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 0);
}

TEST_F(Damage, AWidgetThatPaintsWithoutAnObservationDamagesEverything) {
  GUIFIXTUREMAKE("w", 100, 100, 50, 20);
  settle();
  EXPECT_EQ(GUI_PREPARERETAINEDFRAME(), 1);
  EXPECT_EQ(readAll(), (RECTS{{0, 0, 1280, 720}}));
}

// The frame loop asks whether anything was damaged since the frame it
// painted in full, and forgets the damage once it painted; the retained
// frame is kept.
TEST_F(Damage, PendingDamageAndItsDiscard) {
  struct Case { const char* what; void (*mark)(); bool pending; };
  const Case cases[] = {
      {"nothing marked", [] {}, false},
      {"a rectangle", [] { GUI_INVALIDATERECT(4, 4, 10, 10); }, true},
      {"the whole screen", [] { GUI_INVALIDATEALL(); }, true},
      {"a rectangle off the screen adds nothing", [] { GUI_INVALIDATERECT(-50, -50, 10, 10); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settle();
    const int64_t width = GUI_RETAINEDWIDTH;
    ASSERT_GT(width, 0);
    ASSERT_FALSE(GUI_DAMAGEPENDING());
    c.mark();
    EXPECT_EQ(GUI_DAMAGEPENDING(), c.pending);
    GUI_DISCARDDAMAGE();
    EXPECT_FALSE(GUI_DAMAGEPENDING());
    EXPECT_EQ(GUI_DAMAGECOUNT, 0);
    EXPECT_EQ(GUI_RETAINEDWIDTH, width) << "the retained frame stays";
  }
}

// A rectangle damaged inside a frame clips to the live size and leaves the
// frame's size to be read by the layout: a resize between the two is seen.
TEST_F(Damage, DamageInAFrameDoesNotFixTheFramesSize) {
  const int64_t W = ZIBGUI_NAV_LOGICAL_W, H = ZIBGUI_NAV_LOGICAL_H;
  ASSERT_GT(W, 100);
  // A frame whose size is not read yet (as after the screen was set again).
  BACKEND_BEGINFRAME();
  BACKEND_FRAMEVIEWPORTVALID = 0;
  GUI_INVALIDATERECT(W - 20, 4, 100, 10);
  const RECTS clipped = readAll();
  ZIBGUI_NAV_LOGICAL_W = W - 40;  // the window narrows before the layout reads its size
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  BACKEND_ENDFRAME();
  ZIBGUI_NAV_LOGICAL_W = W;
  EXPECT_EQ(clipped, (RECTS{{W - 20, 4, 20, 10}}));
  EXPECT_EQ(w, W - 40);
  EXPECT_EQ(h, H);
}

}  // namespace
