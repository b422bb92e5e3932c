/*
 * Checks the theme colours that are kept in the global CURRENT_THEME and the rules that fill them.
 * A preset is chosen by mode, or a THEMECOLORS is installed whole, and the remaining colours are
 * then derived from the base ones unless the caller supplied surfaces of its own. The tests write
 * the same global, so each installs the theme it needs before it reads one, and none relies on
 * what an earlier test left. The getters are also tried with modes, roles and slots out of range,
 * and the dialog theme is built over a preset without changing it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/theme.h"

// The three theme presets (normal, dark, black): their base colours and their
// fourteen syntax colours, typed once more here so that a slip in either copy
// shows.
struct PRESETROW { uint32_t face, shadow, window, text, hitext, highlight, border; uint32_t syntax[14]; };
// The row index is the mode: 0 normal, 1 dark, 2 black. Rows are filled by position, so a new
// field in PRESETROW must go in at the same place in all three.
static const PRESETROW EXPECTED[3] = {
    {0xFFD4D0C8, 0xFF808080, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF0054E3, 0xFF000000,
     {0xFF0000A0, 0xFF008000, 0xFF804000, 0xFF006060, 0xFF800080, 0xFF000080, 0xFF800000, 0xFF000080, 0xFFA000A0,
      0xFF004080, 0xFF804000, 0xFF006060, 0xFF800000, 0xFF0000A0}},
    {0xFF2D2D30, 0xFF141414, 0xFF1E1E1E, 0xFFE6E6E6, 0xFFFFFFFF, 0xFF264F78, 0xFF5A5A5A,
     {0xFF569CD6, 0xFF57A64A, 0xFFD69D85, 0xFFB5CEA8, 0xFFC586C0, 0xFF4EC9B0, 0xFFDCDCAA, 0xFF4EC9B0, 0xFFC586C0,
      0xFFD4D4D4, 0xFFFFCB6B, 0xFF9CDCFE, 0xFFF0B478, 0xFF569CD6}},
    {0xFF000000, 0xFF202020, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFC0C0C0, 0xFFA0A0A0,
     {0xFF00FFFF, 0xFF00FF00, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF00FF80, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF,
      0xFFFFFFFF, 0xFFFFFF00, 0xFF00FF80, 0xFFFF8000, 0xFF8080FF}},
};

static void EXPECTPRESET(const THEMECOLORS& t, int64_t mode) {
  // The mode indexes the table unchecked, so callers pass the mode that must result, 0 to 2, and
  // not the one they asked for.
  const PRESETROW& p = EXPECTED[mode];
  EXPECT_EQ(t.MODE, mode);
  EXPECT_EQ(t.FACE, p.face);
  EXPECT_EQ(t.SHADOW, p.shadow);
  EXPECT_EQ(t.WINDOW, p.window);
  EXPECT_EQ(t.TEXT, p.text);
  EXPECT_EQ(t.HIGHLIGHTTEXT, p.hitext);
  EXPECT_EQ(t.HIGHLIGHT, p.highlight);
  EXPECT_EQ(t.BORDER, p.border);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(t.SYNTAX[i], p.syntax[i]) << "syntax " << i;
  // From here on nothing has a column in the table: each colour must equal one of the seven base
  // colours, and TAG and STYLE must be 0.
  EXPECT_EQ(t.FLATFACE, p.window);
  EXPECT_EQ(t.PANEL, p.face);
  EXPECT_EQ(t.EMPHASIS, p.highlight);
  EXPECT_EQ(t.TAG, 0);
  EXPECT_EQ(t.STYLE, 0);
  EXPECT_EQ(t.MENUFACE, p.face);
  EXPECT_EQ(t.MENUTEXT, p.text);
  EXPECT_EQ(t.MENUHIGHLIGHT, p.highlight);
  EXPECT_EQ(t.MENUHIGHLIGHTTEXT, p.hitext);
  EXPECT_EQ(t.MENUSEPARATOR, p.shadow);
  EXPECT_EQ(t.MENUDISABLEDTEXT, p.shadow);
  EXPECT_EQ(t.TITLEFACE, p.face);
  EXPECT_EQ(t.TITLETEXT, p.text);
  // The position is the slot number. In mode 1, slot 4 must be the shadow 0xFF141414 and slot 7
  // the highlight 0xFF264F78.
  const uint32_t slots[11] = {p.text, p.face, p.border, p.text, p.shadow, p.face, p.text, p.highlight, p.hitext, p.face, p.text};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(t.CLASSIC[i], slots[i]) << "slot " << i;
}

// Modes outside 0 to 2 fall back to the normal preset, so 5 and -1 both give mode 0.
TEST(Theme, PresetsExactly) {
  struct Case { int64_t asked, mode; };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // Whatever was installed before leaves no trace.
    std::memset(&CURRENT_THEME, 0x5A, sizeof CURRENT_THEME);
    THEME_SETMODE(c.asked);
    EXPECTPRESET(CURRENT_THEME, c.mode);
    EXPECT_EQ(THEME_GETMODE(), c.mode);
  }
}

TEST(Theme, InitClassicResetsTheEffects) {
  // Any nonzero argument should count as on: the 2 is stored as -1, which the test reads straight
  // from the variable.
  THEME_SETCLASSICEFFECTS(2, 0);
  EXPECT_TRUE(THEME_GETCLASSICSHADOW());
  EXPECT_FALSE(THEME_GETCLASSICTHREED());
  EXPECT_EQ(THEME_CLASSIC_SHADOW, -1);
  // Starting from dark shows that the reset also brings back preset 0, not just the two effects.
  THEME_SETMODE(1);
  THEME_INITCLASSIC();
  EXPECT_FALSE(THEME_GETCLASSICSHADOW());
  EXPECT_TRUE(THEME_GETCLASSICTHREED());
  EXPECTPRESET(CURRENT_THEME, 0);
}

TEST(Theme, InstallingBaseColoursDerivesTheRest) {
  // Black goes in first so that colours left over from it would show. Its syntax colours are
  // nonzero, while those of the theme installed next are all 0 and must stay so.
  THEME_SETMODE(2);
  THEMECOLORS t{};
  t.FACE = 0xFF112233;
  t.SHADOW = 0xFF223344;
  t.WINDOW = 0xFF334455;
  t.TEXT = 0xFF445566;
  t.HIGHLIGHTTEXT = 0xFF556677;
  t.HIGHLIGHT = 0xFF667788;
  t.BORDER = 0xFF778899;
  t.CLASSIC[3] = 0xFF010101;  // overwritten by the derivation
  // TAG takes no part in the derivation and must come through as given.
  t.TAG = 4;
  THEME_SETCURRENT(t);
  const THEMECOLORS& c = CURRENT_THEME;
  EXPECT_EQ(c.PANEL, t.FACE);
  EXPECT_EQ(c.EMPHASIS, t.HIGHLIGHT);
  EXPECT_EQ(c.FLATFACE, t.WINDOW);
  EXPECT_EQ(c.MENUFACE, t.FACE);
  EXPECT_EQ(c.MENUTEXT, t.TEXT);
  EXPECT_EQ(c.MENUHIGHLIGHT, t.HIGHLIGHT);
  EXPECT_EQ(c.MENUHIGHLIGHTTEXT, t.HIGHLIGHTTEXT);
  EXPECT_EQ(c.MENUSEPARATOR, t.SHADOW);
  EXPECT_EQ(c.MENUDISABLEDTEXT, t.SHADOW);
  EXPECT_EQ(c.TITLEFACE, t.FACE);
  EXPECT_EQ(c.TITLETEXT, t.TEXT);
  EXPECT_EQ(c.CLASSIC[3], t.TEXT);
  EXPECT_EQ(c.CLASSIC[7], t.HIGHLIGHT);
  EXPECT_EQ(c.STYLE, 0);
  EXPECT_EQ(c.TAG, 4);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(c.SYNTAX[i], 0u);
}

// One nonzero surface among FLATFACE, MENUFACE and TITLEFACE stops the derivation for all of them.
// The other two stay 0, and so do MENUTEXT and TITLETEXT, although TEXT is set.
TEST(Theme, SurfacesAreKeptWhenAnyIsGiven) {
  struct Case { const char* what; uint32_t flat, menu, title; };
  const Case cases[] = {{"flat face only", 0xFF0000FF, 0, 0}, {"menu face only", 0, 0xFF00FF00, 0}, {"title face only", 0, 0, 0xFFFF0000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    THEMECOLORS t{};
    t.FACE = 0xFF112233;
    t.TEXT = 0xFF445566;
    t.FLATFACE = c.flat;
    t.MENUFACE = c.menu;
    t.TITLEFACE = c.title;
    THEME_SETCURRENT(t);
    EXPECT_EQ(CURRENT_THEME.FLATFACE, c.flat);
    EXPECT_EQ(CURRENT_THEME.MENUFACE, c.menu);
    EXPECT_EQ(CURRENT_THEME.TITLEFACE, c.title);
    EXPECT_EQ(CURRENT_THEME.MENUTEXT, 0u);
    EXPECT_EQ(CURRENT_THEME.TITLETEXT, 0u);
  }
}

TEST(Theme, ModeIsTakenAsGivenButReadInRange) {
  THEMECOLORS t{};
  t.MODE = 7;
  THEME_SETCURRENT(t);
  // The stored 7 is out of range and reads as 0, yet the copy taken below still holds 7.
  EXPECT_EQ(THEME_GETMODE(), 0);
  THEMECOLORS out{};
  THEME_GETCURRENT(out);
  EXPECT_EQ(out.MODE, 7);
  EXPECT_EQ(std::memcmp(&out, &CURRENT_THEME, sizeof out), 0);
}

TEST(Theme, RolesAndSlots) {
  THEME_SETMODE(0);
  struct Case { int64_t role; uint32_t colour; };
  // Roles outside the range, here 9 and -3, give the text colour, black in this preset.
  const Case roles[] = {{0, 0xFF000000}, {1, 0xFFD4D0C8}, {2, 0xFFFFFFFF}, {3, 0xFF0054E3},
                        {4, 0xFFFFFFFF}, {5, 0xFF000000}, {9, 0xFF000000}, {-3, 0xFF000000}};
  for (const Case& c : roles) EXPECT_EQ(THEME_GETCOLOR(c.role), c.colour) << c.role;
  THEME_SETMODE(1);
  // Slots run from 0 to 10. Reading outside them gives the text colour, while writing there
  // returns false and must leave every byte of the theme as it was.
  EXPECT_EQ(THEME_GETCLASSICCOLOR(11), CURRENT_THEME.TEXT);
  EXPECT_EQ(THEME_GETCLASSICCOLOR(-1), CURRENT_THEME.TEXT);
  EXPECT_EQ(THEME_GETCLASSICCOLOR(2), CURRENT_THEME.BORDER);
  const THEMECOLORS before = CURRENT_THEME;
  EXPECT_FALSE(THEME_SETCLASSICCOLOR(11, 0xFF123456));
  EXPECT_EQ(std::memcmp(&before, &CURRENT_THEME, sizeof before), 0);
  EXPECT_TRUE(THEME_SETCLASSICCOLOR(3, 0xFF123456));
  EXPECT_EQ(THEME_GETCLASSICCOLOR(3), 0xFF123456u);
  // This theme already has its surfaces filled in, so the classic slots are derived again even
  // when the surfaces are kept.
  THEME_SETCURRENT(CURRENT_THEME);  // the next installation re-derives the slot
  EXPECT_EQ(THEME_GETCLASSICCOLOR(3), CURRENT_THEME.TEXT);
}

TEST(Theme, DialogThemeOverDark) {
  THEME_SETMODE(1);
  const THEMECOLORS dark = CURRENT_THEME;
  // The target starts zeroed, so the dark values found in it below can only have come from the
  // current theme.
  THEMECOLORS d{};
  THEME_INITDIALOG(d);
  EXPECT_EQ(d.FACE, 0xFFF0F0F0u);
  EXPECT_EQ(d.FLATFACE, 0xFFFFFFFFu);
  EXPECT_EQ(d.WINDOW, 0xFFFFFFFFu);
  EXPECT_EQ(d.MENUFACE, 0xFFFFFFFFu);
  EXPECT_EQ(d.SHADOW, 0xFF808791u);
  EXPECT_EQ(d.MENUSEPARATOR, 0xFF808791u);
  EXPECT_EQ(d.MENUDISABLEDTEXT, 0xFF808791u);
  EXPECT_EQ(d.TEXT, 0xFF000000u);
  EXPECT_EQ(d.MENUTEXT, 0xFF000000u);
  EXPECT_EQ(d.TITLETEXT, 0xFF000000u);
  EXPECT_EQ(d.HIGHLIGHTTEXT, 0xFFFFFFFFu);
  EXPECT_EQ(d.MENUHIGHLIGHTTEXT, 0xFFFFFFFFu);
  EXPECT_EQ(d.HIGHLIGHT, 0xFF0078D7u);
  EXPECT_EQ(d.MENUHIGHLIGHT, 0xFF0078D7u);
  EXPECT_EQ(d.BORDER, 0xFFB4B4B4u);
  EXPECT_EQ(d.STYLE, 1);
  EXPECT_EQ(d.TITLEFACE, 0xFFF3F3F3u);
  // The dark theme's own classic slots, syntax colours and the rest stay.
  EXPECT_EQ(std::memcmp(d.CLASSIC, dark.CLASSIC, sizeof d.CLASSIC), 0);
  EXPECT_EQ(std::memcmp(d.SYNTAX, dark.SYNTAX, sizeof d.SYNTAX), 0);
  EXPECT_EQ(d.PANEL, dark.PANEL);
  EXPECT_EQ(d.EMPHASIS, dark.EMPHASIS);
  EXPECT_EQ(d.MODE, 1);
  EXPECT_EQ(std::memcmp(&dark, &CURRENT_THEME, sizeof dark), 0);  // the current theme is untouched
}
