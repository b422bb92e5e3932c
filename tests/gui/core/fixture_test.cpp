/*
 * Checks the fixture itself: a fixed font whose text width is characters times advance, and a
 * frame that leaves canvas and viewport at 1280 by 720.
 */
#include <gtest/gtest.h>

#include "support/guitest.h"

namespace {

class GuiFixture : public GuiTest {};

TEST_F(GuiFixture, FixedFontsMeasureEveryCharacterAlike) {
  struct Case {
    int64_t advance;
    const char* text;
    int64_t width;
  };
  const Case cases[] = {
      {10, "Save As", 70},
      {10, "\xc3\xa9t\xc3\xa9", 30},  // two-byte characters measure like one-byte ones
      {7, "Save As", 49},
      {7, "~ \xc2\xa0\xc3\xbf", 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(GUIFIXTURELOADFIXEDFONT(c.advance));
    // Widths count characters, not bytes: the last text has six bytes but four characters, so 4 *
    // 7 = 28.
    EXPECT_EQ(BACKEND_GETTEXTWIDTH(c.text), c.width);
    EXPECT_EQ(BACKEND_GETTEXTHEIGHT(), 14);
    EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONT(0), 14);
  }
}

TEST_F(GuiFixture, TheFrameKeepsTheCanvasAtThePageSize) {
  GUIFIXTUREFRAME();
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  EXPECT_EQ(GUI_VIEWPORTWIDTH, 1280);
  EXPECT_EQ(GUI_VIEWPORTHEIGHT, 720);
}

}  // namespace
