// A faction look installed as the current theme: the builders write only the
// look's own colours, and installing the theme completes the rest.
#include <gtest/gtest.h>

#include "platform/theme.h"
#include "ships/interfacetheme.h"

TEST(InterfaceThemeInstall, FactionFiveCompletedByTheCurrentTheme) {
  THEMECOLORS saved;
  THEME_GETCURRENT(saved);
  INTERFACETHEMEPROFILE p;
  ASSERT_TRUE(INTERFACETHEMEBUILDPROFILE(5, p));
  THEME_SETCURRENT(p.THEME);
  THEMECOLORS now;
  THEME_GETCURRENT(now);
  EXPECT_EQ(now.MENUFACE, 0xFF6C3B13u);
  EXPECT_EQ(now.MENUHIGHLIGHT, 0xFFF28F24u);
  EXPECT_EQ(now.STYLE, 0);
  EXPECT_EQ(now.TAG, 5);
  EXPECT_EQ(now.FACE, 0xFF6C3B13u);
  EXPECT_EQ(now.TEXT, 0xFFFFECC4u);
  THEME_SETCURRENT(saved);
}
