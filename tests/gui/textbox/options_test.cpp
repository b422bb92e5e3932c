// The option setters and getters of the text box: their checks, clamps and
// what setting them does at once, with the painting on the recording log.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/widgets/label.h"
#include "gui/widgets/scrollbar.h"
#include "platform/theme.h"
#include "platform/host.h"
#include "platform/input.h"
#include "support/contrast.h"
#include "support/drawlog.h"
#include "textboxfixture.h"

namespace {

// Checks each option of the text box by calling its setter and reading back the getter, the stored
// fields or a recorded painting. MAKE alone is enough where only fields are read; PLACE also
// registers the box, which the tests with focus, frames or painting rely on. PAINT records a
// single render without running a frame, while TYPE sends text through a whole frame to the
// focused box. W and D are shared with the base fixture, and PLACED tells TearDown whether the
// registry owns the current box. Flags are stored as -1 or 0, whatever nonzero value is passed.
class TextBoxOptionsTest : public TextBoxFixture {
 protected:
  // Only compared with W and never followed, so it may outlast the box it points to.
  WIDGET_STRUCT_* PLACED = nullptr;
  // Registered at (10, 20); the registry frees it.
  void PLACE(std::string_view text, int64_t multiline = -1, int64_t width = 200, int64_t height = 100) {
    MAKE(text, multiline, 0, width, height);
    W->X = 10;
    W->Y = 20;
    GUI_ADDWIDGET(W);
    PLACED = W;
    // Runs after the box is added, because tests compare painted positions with ABSX and ABSY.
    GUI_SYNCHRONIZELAYOUT();
  }
  // W and D have to be cleared before the base TearDown runs, or a registered box would be
  // released twice. A box that only MAKE created differs from PLACED, so it stays in W for the
  // base fixture.
  void TearDown() override {
    // a placed box is freed with the registry (or by a hook), one only made here
    if (W == PLACED) W = nullptr, D = nullptr;
    TextBoxFixture::TearDown();
  }
  // Only drawing calls between start and stop are kept. The log is returned by value, so a test
  // can paint again and assign the new log over the old one.
  std::vector<DRAWRECORDENTRY> PAINT() {
    DRAWRECORD_START();
    TEXTBOX_RENDER(W);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  // The box must have the focus for the text to reach it. The mocked text is emptied after the
  // frame so that a later frame does not type it again.
  void TYPE(const std::string& text) {
    INPUT_MOCKTEXT(text);
    GUIFIXTUREFRAME();
    INPUT_MOCKTEXT("");
  }
};

TEST_F(TextBoxOptionsTest, InputLimitKeepsTheTextAndLimitsTyping) {
  PLACE("0123456789", 0);
  GUI_SETFOCUS(W);
  ASSERT_TRUE(TEXTBOX_SETINPUTLIMIT(W, 5));
  EXPECT_EQ(TEXT(), "0123456789") << "not shortened";
  EXPECT_EQ(TEXTBOX_GETINPUTLIMIT(W), 5);
  EXPECT_EQ(D->MAXTEXTBYTES, 5);
  // Ten bytes are already above the limit of 5, so there is no room for even one more.
  TYPE("x");
  EXPECT_EQ(TEXT(), "0123456789");
  ASSERT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 0, 5));
  TYPE("y");
  EXPECT_EQ(TEXT(), "0123456789") << "five bytes left over the selection: still not below 5";
  // Replacing 7 of the 10 bytes leaves "789", which is 3 bytes. The limit of 5 then has room for
  // 2, so "xy" goes in and "z" is dropped.
  ASSERT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 0, 7));
  TYPE("xyz");
  EXPECT_EQ(TEXT(), "xy789") << "three left: only two of the three fit";
}

TEST_F(TextBoxOptionsTest, LimitsAndTheSixtyFourBitCount) {
  // The count is passed as 64 bits but stored as 32. Keeping only the low half of 2^32 + 5 would
  // give 5, a tiny limit instead of a huge one, so the value has to be clamped before it is
  // narrowed.
  struct Case { const char* what; int64_t bytes; bool ok; int32_t stored; };
  const Case cases[] = {
      {"a plain count", 4096, true, 4096},
      {"2^31 is clamped to the widest 32-bit limit", int64_t{1} << 31, true, INT32_MAX},
      {"2^32 + 5 is clamped, not cut to 5", (int64_t{1} << 32) + 5, true, INT32_MAX},
      {"the largest count", INT64_MAX, true, INT32_MAX},
      {"a negative count counts as 0", -3, true, 0},
  };
  MAKE("abc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 17 is not the result of any case, so finding the expected value afterwards shows that the
    // call wrote it. Both fields are read because they must hold the same limit.
    ASSERT_TRUE(TEXTBOX_SETINPUTLIMIT(W, 17));
    EXPECT_EQ(TEXTBOX_SETMAXTEXTBYTES(W, c.bytes), c.ok);
    EXPECT_EQ(D->INPUTLIMIT, c.stored);
    EXPECT_EQ(D->MAXTEXTBYTES, c.stored);
  }
  // The two setters treat negatives differently: TEXTBOX_SETMAXTEXTBYTES takes -3 as 0, while this
  // one refuses and leaves the 0 stored by the last case.
  EXPECT_FALSE(TEXTBOX_SETINPUTLIMIT(W, -1));
  EXPECT_EQ(D->INPUTLIMIT, 0) << "a negative limit is refused";
  EXPECT_FALSE(TEXTBOX_SETMAXTEXTBYTES(nullptr, 5));
  // a new limit closes the open edit group
  ASSERT_TRUE(TEXTBOX_BEGINEDIT(W, 1));
  ASSERT_NE(D->EDITGROUPKIND, 0);
  // The limit is still 0 here, so this is no change and the edit group stays open; the 9 that
  // follows is a real change and closes it.
  ASSERT_TRUE(TEXTBOX_SETINPUTLIMIT(W, 0));
  EXPECT_NE(D->EDITGROUPKIND, 0) << "an unchanged limit keeps it";
  ASSERT_TRUE(TEXTBOX_SETINPUTLIMIT(W, 9));
  EXPECT_EQ(D->EDITGROUPKIND, 0);
}

TEST_F(TextBoxOptionsTest, ReadOnlyHidesTheKeyboardAndGivesTabBack) {
  PLACE("abc");
  // Tab is switched on first, so that read-only has something to take away and later to give back.
  ASSERT_TRUE(TEXTBOX_SETACCEPTSTAB(W, -1));
  EXPECT_EQ(W->CONSUMESTAB, -1);
  GUI_SETFOCUS(W);
  // Focusing the box may itself ask for the keyboard, so requests are counted from here and not
  // from zero.
  const int64_t requests = HEADLESS_HOST.KEYREQUESTS;
  TEXTBOX_SETREADONLY(W, 7);
  EXPECT_EQ(TEXTBOX_GETREADONLY(W), -1);
  EXPECT_EQ(W->WANTSSOFTKEYBOARD, 0);
  EXPECT_EQ(HEADLESS_HOST.KEYREQUESTS, requests + 1) << "hidden at once";
  EXPECT_EQ(HEADLESS_HOST.LASTKEYREQUEST, 0);
  EXPECT_EQ(W->CONSUMESTAB, 0);
  TYPE("x");
  EXPECT_EQ(TEXT(), "abc");
  TEXTBOX_SETREADONLY(W, 0);
  EXPECT_EQ(W->WANTSSOFTKEYBOARD, -1);
  EXPECT_EQ(HEADLESS_HOST.KEYREQUESTS, requests + 2) << "asked for again";
  EXPECT_EQ(HEADLESS_HOST.LASTKEYREQUEST, -1);
  // Read-only withdraws only CONSUMESTAB. The box's own acceptance of Tab survives, which is why
  // it comes back without another TEXTBOX_SETACCEPTSTAB.
  EXPECT_EQ(W->CONSUMESTAB, -1);
  // an unfocused box asks nothing of the host
  GUI_SETFOCUS(nullptr);
  // Counted again after the focus is gone, since losing it may send a request of its own.
  const int64_t unfocused = HEADLESS_HOST.KEYREQUESTS;
  TEXTBOX_SETREADONLY(W, -1);
  EXPECT_EQ(HEADLESS_HOST.KEYREQUESTS, unfocused);
  // turning read-only on closes the open edit group
  TEXTBOX_SETREADONLY(W, 0);
  // The box is writable again at this point, so the next call is a change from off to on, with a
  // group open for it to close.
  ASSERT_TRUE(TEXTBOX_BEGINEDIT(W, 1));
  TEXTBOX_SETREADONLY(W, -1);
  EXPECT_EQ(D->EDITGROUPKIND, 0);
}

TEST_F(TextBoxOptionsTest, ReadOnlyWithoutAWindowRequestsNothing) {
  BACKEND_EXIT();
  // The backend is restarted before PLACE, so the box is made and focused under the new mode.
  ASSERT_TRUE(BACKEND_INIT(1280, 720, -2, 0, 32));
  PLACE("abc");
  GUI_SETFOCUS(W);
  const int64_t requests = HEADLESS_HOST.KEYREQUESTS;
  TEXTBOX_SETREADONLY(W, -1);
  TEXTBOX_SETREADONLY(W, 0);
  EXPECT_EQ(HEADLESS_HOST.KEYREQUESTS, requests);
  // The widget still records that it wants the keyboard; only the request to the host is left out.
  EXPECT_EQ(W->WANTSSOFTKEYBOARD, -1);
}

TEST_F(TextBoxOptionsTest, TabAcceptance) {
  // What the box accepts and what it consumes are separate answers: a read-only multi-line box
  // reports -1 for the first and 0 for the second.
  struct Case { const char* what; int64_t multiline, readonly, flag; bool ok; int64_t accepts, consumes; };
  const Case cases[] = {
      {"one-line box refuses", 0, 0, -1, false, 0, 0},
      {"one-line box may switch it off", 0, 0, 0, true, 0, 0},
      {"multi-line box takes Tab", -1, 0, 5, true, -1, -1},
      {"read-only multi-line box accepts but does not consume", -1, -1, -1, true, -1, 0},
      {"switched off", -1, 0, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MAKE("a", c.multiline);
    // Starts at -1 so that a case ending at 0 shows the setters cleared it, even where the request
    // for Tab is refused.
    W->CONSUMESTAB = -1;
    TEXTBOX_SETREADONLY(W, c.readonly);
    EXPECT_EQ(TEXTBOX_SETACCEPTSTAB(W, c.flag), c.ok);
    EXPECT_EQ(TEXTBOX_GETACCEPTSTAB(W), c.accepts);
    EXPECT_EQ(W->CONSUMESTAB, c.consumes);
  }
}

TEST_F(TextBoxOptionsTest, LineNumbersAndTheirGutter) {
  MAKE("a\nb", 0);
  // A stale width is planted to show that the refusal also resets the gutter to 0, so a one-line
  // box keeps no space for numbers.
  D->LINENUMBERGUTTERWIDTH = 30;
  EXPECT_FALSE(TEXTBOX_SETLINENUMBERS(W, -1)) << "one-line box";
  EXPECT_EQ(D->LINENUMBERS, 0);
  EXPECT_EQ(D->LINENUMBERGUTTERWIDTH, 0);
  MAKE("a\nb");
  EXPECT_TRUE(TEXTBOX_SETLINENUMBERS(W, 3));
  EXPECT_EQ(TEXTBOX_GETLINENUMBERS(W), -1);
  EXPECT_EQ(D->LINENUMBERGUTTERWIDTH, 19);

  struct Case { int64_t width; int64_t stored, numbers; };
  // A width of 0 or less turns the numbers off. A positive one is raised to at least 24 and held
  // to 176 here, which is 24 less than the box's width of 200: 10 becomes 24, 500 becomes 176, and
  // 24 and 100 stay as they are.
  const Case cases[] = {{10, 24, -1}, {500, 176, -1}, {0, 0, 0}, {-5, 0, 0}, {24, 24, -1}, {100, 100, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    MAKE("a\nb", -1, 0, 200);
    TEXTBOX_SETLINENUMBERGUTTER(W, c.width, 0xFF010203u, 0xFF040506u);
    // The colours are stored and the layout is marked in each case, also when the width switches
    // the numbers off.
    EXPECT_EQ(D->LINENUMBERGUTTERWIDTH, c.stored);
    EXPECT_EQ(D->LINENUMBERS, c.numbers);
    EXPECT_EQ(D->LINENUMBERCOLOR, 0xFF010203u);
    EXPECT_EQ(D->LINENUMBERBACKCOLOR, 0xFF040506u);
    EXPECT_EQ(D->LAYOUTDIRTY, -1);
  }
  MAKE("a");
  TEXTBOX_SETLINENUMBERTEXTSTYLE(W, 15);
  // The numbers' style does not keep 15, unlike the text's own style, which accepts it unchanged
  // in StylesAndRefusals.
  EXPECT_EQ(D->LINENUMBERTEXTSTYLE, 7);
  TEXTBOX_SETLINENUMBERVISIBILITY(W, 0);
  EXPECT_EQ(TEXTBOX_GETLINENUMBERVISIBILITY(W), 0);
  TEXTBOX_SETLINENUMBERVISIBILITY(W, 9);
  EXPECT_EQ(TEXTBOX_GETLINENUMBERVISIBILITY(W), -1);
}

TEST_F(TextBoxOptionsTest, ScrollBarModes) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line\n";
  MAKE(text);
  // The scroll metrics are worked out from the 40 lines before an offset is written by hand.
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  D->SCROLLY = 12;
  // Modes other than 0 and 2 are stored as 1: 7 does so here and -1 does for the horizontal bar
  // below. Turning the bar on keeps the offset of 12, but turning it off must reset it.
  TEXTBOX_SETVERTICALSCROLLBAR(W, 7);
  EXPECT_EQ(TEXTBOX_GETVERTICALSCROLLBARMODE(W), 1);
  EXPECT_EQ(D->SCROLLY, 12);
  EXPECT_EQ(D->VSCROLLBARSHOWN, -1);
  TEXTBOX_SETVERTICALSCROLLBAR(W, 0);
  EXPECT_EQ(D->SCROLLY, 0) << "back to the first line";
  EXPECT_EQ(D->VSCROLLBARSHOWN, 0);
  TEXTBOX_SETHORIZONTALSCROLLBAR(W, -1);
  EXPECT_EQ(TEXTBOX_GETHORIZONTALSCROLLBARMODE(W), 1);
  TEXTBOX_SETHORIZONTALSCROLLBAR(W, 2);
  EXPECT_EQ(TEXTBOX_GETHORIZONTALSCROLLBARMODE(W), 2);
  // Mode 2 shows the bar although each line is only four characters long.
  EXPECT_EQ(D->HSCROLLBARSHOWN, -1);
}

TEST_F(TextBoxOptionsTest, HighlightsAndRightEdge) {
  MAKE("a");
  struct Case { int64_t first, last, flag; int64_t on, storedFirst, storedLast; };
  // A range is kept only when the flag is on, the first line is not negative and the last is not
  // before it; a single line such as 3..3 counts. Otherwise both ends become -1. The cases share
  // one box, so 5..3 also shows that a refused range removes the valid 2..4 set just before it.
  const Case cases[] = {{2, 4, -1, -1, 2, 4}, {5, 3, -1, 0, -1, -1}, {2, 4, 0, 0, -1, -1},
                        {-1, 4, -1, 0, -1, -1}, {3, 3, 1, -1, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    TEXTBOX_SETLINERANGEHIGHLIGHT(W, c.first, c.last, c.flag);
    EXPECT_EQ(D->LINERANGEHIGHLIGHT, c.on);
    EXPECT_EQ(D->LINERANGEFIRST, c.storedFirst);
    EXPECT_EQ(D->LINERANGELAST, c.storedLast);
  }
  TEXTBOX_SETCURRENTLINEHIGHLIGHT(W, 2, 0xFF123456u);
  EXPECT_EQ(D->CURRENTLINEHIGHLIGHT, -1);
  EXPECT_EQ(D->CURRENTLINECOLOR, 0xFF123456u);
  TEXTBOX_SETINDENTGUIDES(W, 1, 0xFF654321u);
  EXPECT_EQ(D->INDENTGUIDES, -1);
  EXPECT_EQ(D->INDENTGUIDECOLOR, 0xFF654321u);
  // The column is clamped to 0..1024, so 5000 becomes 1024 and -3 becomes 0.
  for (auto [column, stored] : {std::pair<int64_t, int64_t>{80, 80}, {5000, 1024}, {-3, 0}}) {
    TEXTBOX_SETRIGHTEDGE(W, column, 0xFF0000AAu);
    EXPECT_EQ(D->RIGHTEDGECOLUMN, stored) << column;
  }
}

TEST_F(TextBoxOptionsTest, FontZoomAndSpacing) {
  // Each case names a setter and the field it writes, so one loop covers three ways of handling a
  // bad value: zoom is clamped, font scale and line spacing keep the old value, and the font falls
  // back to 0.
  struct Case { const char* what; void (*set)(WIDGET_STRUCT_*, int64_t); int64_t value; int64_t TEXTBOXDATA::*field;
                int64_t before, after; };
  const Case cases[] = {
      {"zoom 10 is clamped to 50", TEXTBOX_SETZOOMPERCENT, 10, &TEXTBOXDATA::ZOOM, 100, 50},
      {"zoom 1000 is clamped to 300", TEXTBOX_SETZOOMPERCENT, 1000, &TEXTBOXDATA::ZOOM, 100, 300},
      {"font scale 10 changes nothing", TEXTBOX_SETFONTSCALEPERCENT, 10, &TEXTBOXDATA::FONTSCALE, 100, 100},
      {"font scale 1000 changes nothing", TEXTBOX_SETFONTSCALEPERCENT, 1000, &TEXTBOXDATA::FONTSCALE, 100, 100},
      {"font scale 150", TEXTBOX_SETFONTSCALEPERCENT, 150, &TEXTBOXDATA::FONTSCALE, 100, 150},
      {"line spacing 17 changes nothing", TEXTBOX_SETLINESPACING, 17, &TEXTBOXDATA::LINESPACING, 3, 3},
      {"line spacing -1 changes nothing", TEXTBOX_SETLINESPACING, -1, &TEXTBOXDATA::LINESPACING, 3, 3},
      {"line spacing 16", TEXTBOX_SETLINESPACING, 16, &TEXTBOXDATA::LINESPACING, 3, 16},
      {"font 11 selects 0", TEXTBOX_SETFONT, 11, &TEXTBOXDATA::FONT, 3, 0},
      {"font -1 selects 0", TEXTBOX_SETFONT, -1, &TEXTBOXDATA::FONT, 3, 0},
      {"font 10", TEXTBOX_SETFONT, 10, &TEXTBOXDATA::FONT, 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MAKE("abc");
    // The starting value is written straight into the field, past the setter, and the dirty mark
    // is cleared afterwards so that only the call under test can set it.
    D->*c.field = c.before;
    D->LAYOUTDIRTY = 0;
    c.set(W, c.value);
    EXPECT_EQ(D->*c.field, c.after);
    // a changed value marks the layout; an unchanged one does no layout work
    EXPECT_EQ(D->LAYOUTDIRTY, c.before != c.after ? -1 : 0);
  }
  MAKE("abc");
  // Serves as a marker: the 0 survives as long as nobody recomputes the metrics. Zoom 100 leaves
  // it alone, so that is the zoom a new box starts with.
  D->METRICSVALID = 0;
  TEXTBOX_SETZOOMPERCENT(W, 100);
  EXPECT_EQ(D->METRICSVALID, 0) << "unchanged zoom: no metrics pass";
  TEXTBOX_SETZOOMPERCENT(W, 200);
  EXPECT_NE(D->METRICSVALID, 0) << "changed: the metrics are recomputed";
  EXPECT_EQ(TEXTBOX_LINEHEIGHT(D), BACKEND_GETTEXTHEIGHTFONTPERCENT(0, 200));
}

TEST_F(TextBoxOptionsTest, IndentBehaviour) {
  struct Case { int64_t width, tab; int64_t stored, usetab; };
  // A width of 0 or less selects 4 columns and the tab character too, even with the tab flag off,
  // as {0, 0} and {-4, 0} show. Widths above 16 are cut to 16, and there the flag decides about
  // the tab character.
  const Case cases[] = {{0, 0, 4, -1}, {20, 0, 16, 0}, {2, 1, 2, -1}, {-4, 0, 4, -1}, {8, 0, 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    MAKE("a");
    TEXTBOX_SETINDENTBEHAVIOR(W, c.width, 3, c.tab);
    EXPECT_EQ(D->INDENTWIDTH, c.stored);
    EXPECT_EQ(D->USETABCHARACTER, c.usetab);
    EXPECT_EQ(D->AUTOINDENT, -1);
    EXPECT_EQ(D->ACCEPTSTAB, -1) << "the box takes Tab";
    EXPECT_EQ(W->CONSUMESTAB, -1);
  }
  MAKE("a", 0);
  // The one-line box keeps its defaults for all four settings, although each argument asks for
  // something else.
  TEXTBOX_SETINDENTBEHAVIOR(W, 8, -1, -1);
  EXPECT_EQ(D->INDENTWIDTH, 4) << "a one-line box ignores it";
  EXPECT_EQ(D->USETABCHARACTER, 0);
  EXPECT_EQ(D->AUTOINDENT, 0);
  EXPECT_EQ(D->ACCEPTSTAB, 0);
}

TEST_F(TextBoxOptionsTest, CueBanner) {
  // The banner is cut to 256 bytes first and checked for breaks and NULs second. With 256 letters
  // and then a newline, the cut removes the newline and the letters are kept; in "find\r" the
  // break lies within the first 256 bytes and the whole banner is dropped.
  struct Case { const char* what; std::string text; std::string stored; };
  const Case cases[] = {
      {"300 bytes keep 256", std::string(300, 'c'), std::string(256, 'c')},
      {"a two-line banner becomes empty", "find\nfiles", ""},
      {"a carriage return too", "find\r", ""},
      {"a NUL too", std::string("a\0b", 3), ""},
      {"a break past byte 256 is cut away first", std::string(256, 'c') + "\n", std::string(256, 'c')},
      {"a plain banner", "Search", "Search"},
  };
  MAKE("", 0);
  // The box is reused, so a rejected banner has to replace the one before it with an empty text.
  // The colour is stored even then.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEXTBOX_SETCUEBANNER(W, c.text, 0xFF778899u);
    EXPECT_EQ(std::string(GUITEXT_VIEW(D->CUEBANNER)), c.stored);
    EXPECT_EQ(D->CUEBANNERCOLOR, 0xFF778899u);
  }
}

TEST_F(TextBoxOptionsTest, OwnAndSurfaceColours) {
  PLACE("x");
  // Starts at 1 to show that the getter writes 0 when the box has no colour of its own.
  uint32_t colour = 1;
  EXPECT_FALSE(TEXTBOX_GETBACKGROUNDCOLOR(W, &colour));
  EXPECT_EQ(colour, 0u);
  ASSERT_TRUE(TEXTBOX_SETBACKGROUNDCOLOR(W, 0xFF202020u));
  ASSERT_TRUE(TEXTBOX_SETFOREGROUNDCOLOR(W, 0xFF303030u));
  EXPECT_TRUE(TEXTBOX_GETBACKGROUNDCOLOR(W, &colour));
  EXPECT_EQ(colour, 0xFF202020u);
  EXPECT_TRUE(TEXTBOX_GETFOREGROUNDCOLOR(W, &colour));
  EXPECT_EQ(colour, 0xFF303030u);
  auto log = PAINT();
  EXPECT_EQ(DRAWLOGFILLS(log, 0xFF202020u).size(), 1u) << "the own background";
  // Argument 2 of a recorded print is its colour.
  EXPECT_EQ(DRAWLOGPRINTS(log, "x").at(0).ARGS[2], 0xFF303030);
  // a surface background wins over the own one
  TEXTBOX_SETSURFACECOLORS(W, 0xFF0000AAu, 0xFF00AA00u, 0xFFAA0000u);
  log = PAINT();
  EXPECT_TRUE(DRAWLOGFILLS(log, 0xFF202020u).empty());
  // The three surface colours are frame, background and text. The first call of the log is the
  // outline in the frame colour, the second the fill, whose argument 4 is its colour.
  EXPECT_EQ(log.at(0).ARGS, (std::vector<int64_t>{W->ABSX, W->ABSY, W->WIDTH, W->HEIGHT, 0xFF0000AA, 0}));
  EXPECT_EQ(log.at(1).ARGS[4], 0xFF00AA00);
  EXPECT_EQ(DRAWLOGPRINTS(log, "x").at(0).ARGS[2], 0xFFAA0000);
  // -1 removes an override; clearing an own colour keeps its value
  TEXTBOX_SETSURFACECOLORS(W, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
  ASSERT_TRUE(TEXTBOX_CLEARBACKGROUNDCOLOR(W));
  ASSERT_TRUE(TEXTBOX_CLEARFOREGROUNDCOLOR(W));
  EXPECT_FALSE(TEXTBOX_GETBACKGROUNDCOLOR(W, &colour));
  EXPECT_FALSE(TEXTBOX_GETFOREGROUNDCOLOR(W, &colour));
  EXPECT_EQ(D->BACKCOLOR, 0xFF202020u);
  EXPECT_EQ(D->FORECOLOR, 0xFF303030u);
  log = PAINT();
  // With the overrides and the own colours gone, the painting falls back to the theme: word 3 for
  // the field and word 4 for the text.
  EXPECT_EQ(log.at(1).ARGS[4], textBoxThemeWord(3));
  EXPECT_EQ(DRAWLOGPRINTS(log, "x").at(0).ARGS[2], textBoxThemeWord(4));
  // caret colour and the owned scroll bars' colours
  TEXTBOX_SETCARETCOLOR(W, 0xFF445566u);
  EXPECT_EQ(D->CARETCOLOR, 0xFF445566u);
  TEXTBOX_SETSCROLLBARCOLORS(W, 0xFF000001u, 0xFF000002u, 0xFF000003u);
  // The text box hands the colours on to both bars it owns, whether or not they are shown, and
  // OWNCOLORS marks them as set.
  for (WIDGET_STRUCT_* bar : {D->VSCROLLBAR, D->HSCROLLBAR}) {
    const auto* s = static_cast<const SCROLLBARDATA*>(bar->DATA);
    EXPECT_EQ(s->OWNCOLORS, -1);
    EXPECT_EQ(s->TRACKCOLOR, 0xFF000001u);
    EXPECT_EQ(s->THUMBCOLOR, 0xFF000002u);
    EXPECT_EQ(s->BORDERCOLOR, 0xFF000003u);
  }
}

TEST_F(TextBoxOptionsTest, StylesAndRefusals) {
  MAKE("a");
  EXPECT_TRUE(TEXTBOX_SETTEXTSTYLE(W, 15));
  EXPECT_EQ(TEXTBOX_GETTEXTSTYLE(W), 15);
  EXPECT_FALSE(TEXTBOX_SETTEXTSTYLE(W, 16));
  EXPECT_FALSE(TEXTBOX_SETTEXTSTYLE(W, -1));
  EXPECT_EQ(TEXTBOX_GETTEXTSTYLE(W), 15) << "unchanged";
  EXPECT_TRUE(TEXTBOX_SETBORDERSTYLE(W, 0));
  EXPECT_FALSE(TEXTBOX_SETBORDERSTYLE(W, 2));
  EXPECT_EQ(TEXTBOX_GETBORDERSTYLE(W), 0);
  // a widget that is not a text box changes nothing and answers false or 0
  WIDGET_STRUCT_* label = LABEL_CREATE("label", "caption", 0, 0, 0xFF000000u, 0);
  ASSERT_NE(label, nullptr);
  // A setter that took the label's DATA for a text box record would write into it, so the whole
  // record is copied here and compared byte by byte after the calls.
  std::vector<unsigned char> before(sizeof(LABELDATA));
  std::memcpy(before.data(), label->DATA, sizeof(LABELDATA));
  const WIDGET_STRUCT_ widgetBefore = *label;
  for (WIDGET_STRUCT_* w : {static_cast<WIDGET_STRUCT_*>(nullptr), label}) {
    EXPECT_FALSE(TEXTBOX_SETTEXTSTYLE(w, 1));
    EXPECT_FALSE(TEXTBOX_SETBORDERSTYLE(w, 0));
    EXPECT_FALSE(TEXTBOX_SETINPUTLIMIT(w, 5));
    EXPECT_FALSE(TEXTBOX_SETBACKGROUNDCOLOR(w, 1));
    EXPECT_FALSE(TEXTBOX_CLEARFOREGROUNDCOLOR(w));
    EXPECT_FALSE(TEXTBOX_SETACCEPTSTAB(w, -1));
    EXPECT_FALSE(TEXTBOX_SETLINENUMBERS(w, -1));
    TEXTBOX_SETREADONLY(w, -1);
    TEXTBOX_SETCUEBANNER(w, "x", 1);
    TEXTBOX_SETZOOMPERCENT(w, 200);
    TEXTBOX_CENTERPOSITION(w, 0);
    TEXTBOX_SETVIRTUALSPACE(w, -1);
    EXPECT_EQ(TEXTBOX_GETREADONLY(w), 0);
    EXPECT_EQ(TEXTBOX_GETINPUTLIMIT(w), 0);
  }
  EXPECT_EQ(std::memcmp(before.data(), label->DATA, sizeof(LABELDATA)), 0) << "the label's record is untouched";
  EXPECT_EQ(label->WANTSSOFTKEYBOARD, widgetBefore.WANTSSOFTKEYBOARD);
  EXPECT_EQ(label->CONSUMESTAB, widgetBefore.CONSUMESTAB);
  // The label was never added to the registry, so the test has to dispose of it itself.
  STANDARDWIDGETS_DISPOSE(label);
}

TEST_F(TextBoxOptionsTest, VirtualSpace) {
  MAKE("ab");
  TEXTBOX_SETVIRTUALSPACE(W, 3);
  EXPECT_EQ(D->VIRTUALSPACE, -1);
  // All four virtual columns get a value, so that switching the mode off has something to reset in
  // each.
  D->CARETVIRTUAL = D->SELSTARTVIRTUAL = D->SELENDVIRTUAL = D->ANCHORVIRTUAL = 4;
  D->LAYOUTDIRTY = 0;
  // The 3 given above was stored as -1, so this is the same setting and must not mark the layout.
  TEXTBOX_SETVIRTUALSPACE(W, -1);
  EXPECT_EQ(D->LAYOUTDIRTY, 0) << "unchanged: nothing happens";
  TEXTBOX_SETVIRTUALSPACE(W, 0);
  EXPECT_EQ(D->VIRTUALSPACE, 0);
  // One sum stands for five columns, including LASTCARETVIRTUAL, which this test does not set.
  EXPECT_EQ(D->CARETVIRTUAL + D->SELSTARTVIRTUAL + D->SELENDVIRTUAL + D->ANCHORVIRTUAL + D->LASTCARETVIRTUAL, 0);
  EXPECT_EQ(D->LAYOUTDIRTY, -1);
  D->CARETVIRTUAL = 2;
  TEXTBOX_CLEARVIRTUALSPACE(W);
  EXPECT_EQ(D->CARETVIRTUAL, 0);
  TEXTBOX_SETVIRTUALSPACE(W, -1);
  TEXTBOX_CLEARVIRTUALSPACE(W);
  EXPECT_EQ(D->VIRTUALSPACE, -1) << "clearing keeps the mode";
}

TEST_F(TextBoxOptionsTest, CentrePositionPutsTheCaretLineInTheMiddle) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "row " + std::to_string(i) + "\n";
  // (113 - 15) / 14 = 7 rows fit
  PLACE(text, -1, 200, 113);
  ASSERT_EQ(TEXTBOX_VISIBLELINECOUNT(W, D), 7);
  const int64_t caret = TEXTBOX_LINESTARTBYINDEX(D, 20) + 2;
  ASSERT_TRUE(TEXTBOX_SETCURSORPOSITION(W, caret, false));
  GUI_SETFOCUS(W);
  GUIFIXTUREFRAME();
  // With 7 rows visible, 7 / 2 = 3 rows belong above the caret's row, so the first row shown is 20
  // - 3 = 17 and the last is 23. Row 20 is then already in view, and the next update has no reason
  // to scroll.
  TEXTBOX_CENTERPOSITION(W, D->CARET);
  EXPECT_EQ(D->SCROLLY, 17) << "three rows above, three below";
  EXPECT_EQ(D->CARET, caret) << "the caret does not move";
  GUIFIXTUREFRAME();
  EXPECT_EQ(D->SCROLLY, 17) << "it stays after the next update";
  // a position out of view is centred, and the next update goes back to the caret
  TEXTBOX_CENTERPOSITION(W, TEXTBOX_LINESTARTBYINDEX(D, 2));
  // Row 2 would need a first row of 2 - 3 = -1, which is clamped to 0.
  EXPECT_EQ(D->SCROLLY, 0) << "clamped into the scrollable range";
  GUIFIXTUREFRAME();
  // The caret is still on row 20, and the frame must bring it back among the 7 rows from SCROLLY
  // to SCROLLY + 6.
  EXPECT_LE(D->SCROLLY, 20);
  EXPECT_GE(D->SCROLLY + 6, 20);
}

TEST_F(TextBoxOptionsTest, TheGameSettings) {
  // the campaign report: read-only, no caret, font 0 and two pixels more per line
  PLACE("Turn 4 report\nAll ships accounted for");
  TEXTBOX_SETREADONLY(W, -1);
  TEXTBOX_SETCARETVISIBLE(W, 0);
  TEXTBOX_SETFONT(W, 0);
  TEXTBOX_SETLINESPACING(W, 2);
  // The font's 14 pixels, as in the centring test, plus the 2 of extra spacing.
  EXPECT_EQ(TEXTBOX_LINEHEIGHT(D), 16);
  GUI_SETFOCUS(W);
  GUIFIXTUREFRAME();
  D->ACTIVE = -1;
  // A tenth into the second is the half in which a blinking caret is shown, so its absence can
  // only come from TEXTBOX_SETCARETVISIBLE.
  FAKECLOCK::RESET(2000.1);
  auto log = PAINT();
  EXPECT_TRUE(DRAWLOGPRINTS(log, "|").empty()) << "no caret";
  const auto second = DRAWLOGPRINTS(log, "All ships accounted for");
  ASSERT_EQ(second.size(), 1u);
  // The first row starts 5 pixels below the top of the box, and the second one line height of 16
  // further down.
  EXPECT_EQ(second[0].ARGS[1], W->ABSY + 5 + 16);
  TYPE("x");
  EXPECT_EQ(TEXT(), "Turn 4 report\nAll ships accounted for");
  // Removing the box frees it, so W and D are cleared before PLACE makes the next one.
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(W));
  W = nullptr;
  D = nullptr;

  // a faction theme's box: frame, background and text
  PLACE("Hail");
  TEXTBOX_SETSURFACECOLORS(W, 0xFF112233u, 0xFF445566u, 0xFF778899u);
  log = PAINT();
  EXPECT_EQ(log.at(0).ARGS, (std::vector<int64_t>{W->ABSX, W->ABSY, W->WIDTH, W->HEIGHT, 0xFF112233, 0}));
  EXPECT_EQ(log.at(1).ARGS,
            (std::vector<int64_t>{W->ABSX + 1, W->ABSY + 1, W->WIDTH - 2, W->HEIGHT - 2, 0xFF445566, 1}));
  EXPECT_EQ(DRAWLOGPRINTS(log, "Hail").at(0).ARGS[2], 0xFF778899);
}

}  // namespace

namespace {

// In a theme whose text and field colours are too close (the blue faction's
// light text and dark placeholder on its mid-blue field), the text and the
// placeholder read at 4.5 : 1 against the field.
TEST_F(TextBoxOptionsTest, ThemeTextAndPlaceholderReadAgainstTheField) {
  THEMECOLORS t;
  THEME_GETCURRENT(t);
  // The current theme is shared by all widgets, so it is kept here and put back at the end for the
  // tests that follow.
  const THEMECOLORS saved = t;
  t.WINDOW = 0xFF367CA4u, t.TEXT = 0xFFE6F6FFu, t.SHADOW = 0xFF0C2238u;
  THEME_SETCURRENT(t);
  PLACE("Hail");
  // Read after the theme is set, since the contrast is measured against the field of this theme.
  const uint32_t field = textBoxThemeWord(3);
  auto log = PAINT();
  ASSERT_EQ(DRAWLOGPRINTS(log, "Hail").size(), 1u);
  EXPECT_GE(TESTCONTRAST(static_cast<uint32_t>(DRAWLOGPRINTS(log, "Hail").at(0).ARGS[2]), field), 4.5);
  (void)TEXTBOX_SETTEXT(W, "", true);  // emptied for the placeholder; its answer is not what is held here
  ASSERT_TRUE(TEXTBOX_SETPLACEHOLDER(W, "Wayfinder"));
  // The placeholder is painted only while the box is empty and inactive, so the focus is taken
  // away before painting.
  GUI_SETFOCUS(nullptr);
  log = PAINT();
  ASSERT_EQ(DRAWLOGPRINTS(log, "Wayfinder").size(), 1u);
  EXPECT_GE(TESTCONTRAST(static_cast<uint32_t>(DRAWLOGPRINTS(log, "Wayfinder").at(0).ARGS[2]), field), 4.5);
  THEME_SETCURRENT(saved);
}

}  // namespace

namespace {

// The readable colour a paint keeps for its rows follows every change of
// the theme's text, the theme's field, the box's own fill and a surface
// fill between paints of one box: each row of each paint takes the colour
// read against the fill painted in that paint.
TEST_F(TextBoxOptionsTest, ReadableTextFollowsThemeAndFillBetweenPaints) {
  THEMECOLORS t;
  THEME_GETCURRENT(t);
  const THEMECOLORS saved = t;
  // The fills are 64 bits wide so that -1 can mean none without taking away a 32-bit colour.
  struct Step {
    uint32_t themeText, themeField;
    int64_t ownFill;      // -1: none
    int64_t surfaceFill;  // -1: none
    uint32_t painted;
  };
  const Step steps[] = {
      {0xFFE6F6FFu, 0xFFF0F0F0u, -1, -1, 0xFF000000u},          // light on light: black
      {0xFF202020u, 0xFFF0F0F0u, -1, -1, 0xFF202020u},          // the theme's text now reads: kept
      {0xFF202020u, 0xFF101010u, -1, -1, 0xFFFFFFFFu},          // the field darkened: white
      {0xFF202020u, 0xFF101010u, 0xFFF0F0F0, -1, 0xFF202020u},  // a light fill of the box's own
      {0xFF202020u, 0xFF101010u, 0xFFF0F0F0, 0xFF000000, 0xFFFFFFFFu},  // a black surface fill above it
      {0xFF202020u, 0xFF101010u, -1, -1, 0xFFFFFFFFu},                  // both cleared: the dark field
      {0xFFD0D0D0u, 0xFF101010u, -1, -1, 0xFFD0D0D0u},                  // a light theme text reads on it
  };
  // One box serves all the steps, because a colour left over from an earlier paint would only show
  // up if the box is kept.
  PLACE("Hail\nHold\nHeave");
  for (const Step& s : steps) {
    // From the third step to the fourth the theme stays the same and only the box's own fill
    // changes, from none to a light one: the painted text has to go from white back to the theme's
    // 0xFF202020.
    t.WINDOW = s.themeField, t.TEXT = s.themeText;
    THEME_SETCURRENT(t);
    if (s.ownFill >= 0)
      ASSERT_TRUE(TEXTBOX_SETBACKGROUNDCOLOR(W, static_cast<uint32_t>(s.ownFill)));
    else
      ASSERT_TRUE(TEXTBOX_CLEARBACKGROUNDCOLOR(W));
    // Frame and text stay without an override, so the text colour starts from the theme in each
    // step and only the fill varies. Passing no colour also removes the surface fill of the step
    // before.
    TEXTBOX_SETSURFACECOLORS(W, TEXTBOX_NOCOLOUR, s.surfaceFill >= 0 ? static_cast<uint32_t>(s.surfaceFill) : TEXTBOX_NOCOLOUR,
                             TEXTBOX_NOCOLOUR);
    const auto log = PAINT();
    // The rows are checked one by one, since a colour kept from the first row must also be right
    // for the others.
    for (const char* row : {"Hail", "Hold", "Heave"}) {
      const auto prints = DRAWLOGPRINTS(log, row);
      ASSERT_EQ(prints.size(), 1u) << row;
      EXPECT_EQ(static_cast<uint32_t>(prints[0].ARGS[2]), s.painted)
          << row << " in theme text " << std::hex << s.themeText << " on field " << s.themeField;
    }
  }
  THEME_SETCURRENT(saved);
}

}  // namespace
