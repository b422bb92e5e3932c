// The RTF viewer widget: creation, loading limits, the visual lines built
// for its width (wrapping, indents, alignment), the wheel and scroll clamp,
// the layout limits, and what it paints (frame, runs, bold, underline,
// colours, the error message).
#include <string>
#include <vector>

#include "gui/viewers/rtffixture.h"
#include "gui/widgets/scrollbar.h"
#include "platform/input.h"
#include "platform/text.h"
#include "support/drawlog.h"

namespace {

// Joins n copies of the unit; an n of 0 or less gives an empty string.
std::string repeatViewText(const std::string& unit, int64_t n) {
  std::string s;
  for (int64_t i = 0; i < n; ++i) s += unit;
  return s;
}

// The fragments' texts of one line.
std::string lineText(const RTFVIEWDATA* d, int64_t line) {
  // A fragment is a START and LENGTH into the shared DISPLAYTEXT, so the text is appended by count
  // and not up to a terminator. A line without fragments, such as an empty paragraph, gives "".
  std::string s;
  const RTFVIEWLINE& l = d->LINES[line];
  for (int64_t f = l.FIRSTFRAGMENT; f < l.FIRSTFRAGMENT + l.FRAGMENTCOUNT; ++f)
    s.append(d->DISPLAYTEXT + d->FRAGMENTS[f].START, static_cast<size_t>(d->FRAGMENTS[f].LENGTH));
  return s;
}

// Runs one fixture frame between start and stop and returns what it drew. The frame also builds a
// pending layout, so tests read LINES, RUNS and the bar's state after this call. Each caller gets
// its own vector and can hold the logs of two frames side by side.
std::vector<DRAWRECORDENTRY> viewFramePainting() {
  DRAWRECORD_START();
  GUIFIXTUREFRAME();
  DRAWRECORD_STOP();
  return DRAWRECORD_LOG();
}

// The fixture's viewer stands at 10,20 and is 300 by 200, the figures behind the coordinates in
// these tests. ACTIVATE and CANCELINPUT stay null because the viewer installs no handler for them.
TEST_F(RtfTest, CreationAndEveryFailedAllocation) {
  EXPECT_EQ(view->DESTROY, RTFVIEW_DESTROY);
  EXPECT_EQ(view->RENDER, RTFVIEW_RENDER);
  EXPECT_EQ(view->UPDATE, RTFVIEW_UPDATE);
  EXPECT_EQ(view->ACTIVATE, nullptr);
  EXPECT_EQ(view->CANCELINPUT, nullptr);
  const RTFVIEWDATA* d = data();
  EXPECT_EQ(d->MARGINLEFT, 4);
  EXPECT_EQ(d->MARGINTOP, 1);
  EXPECT_EQ(d->MARGINRIGHT, 4);
  EXPECT_EQ(d->MARGINBOTTOM, 1);
  EXPECT_EQ(d->PARAGRAPHCOUNT, 0);
  ASSERT_NE(d->SCROLLBAR, nullptr);
  EXPECT_EQ(GUITEXT_VIEW(d->SCROLLBAR->NAME), "doc_sb");
  // The bar lies inside the viewer against its right edge: 10 + 300 - 15 = 295.
  EXPECT_EQ(d->SCROLLBAR->X, 10 + 300 - 15);
  EXPECT_EQ(d->SCROLLBAR->WIDTH, 15);
  EXPECT_EQ(d->SCROLLBAR->HEIGHT, 200);

  // The helper reports through leak, which must still be -1 at the end, and returns how many
  // allocations it made fail. The first callable says whether a creation succeeded; the second
  // disposes of the viewer that did get made.
  int64_t leak = -1;
  WIDGET_STRUCT_* made = nullptr;
  const int64_t failures = GUIFIXTUREFAILEACHALLOCATION(
      [&] { return (made = RTFVIEW_CREATE("v", 0, 0, 100, 100)) != nullptr; },
      [&] {
        STANDARDWIDGETS_DISPOSE(made);
        made = nullptr;
      },
      leak);
  EXPECT_EQ(leak, -1);
  // The name, the widget, the data record, then the bar's name, widget and record.
  EXPECT_EQ(failures, 6);

  // Calls on no viewer are refused.
  EXPECT_FALSE(RTFVIEW_SETRTF(nullptr, "x"));
  EXPECT_FALSE(RTFVIEW_SETPLAINTEXT(nullptr, "x"));
  EXPECT_EQ(RTFVIEW_GETERROR(nullptr), "Invalid RTF viewer widget");
  // These four return nothing, so the check is that each of them comes back from a null viewer.
  RTFVIEW_SETMARGINS(nullptr, 1, 1, 1, 1);
  RTFVIEW_SETCOLORS(nullptr, 0, 0);
  RTFVIEW_UPDATE(nullptr);
  RTFVIEW_RENDER(nullptr);
}

// An empty document still has one visual line, but no fragment, so the frame draws the box and
// prints no text.
TEST_F(RtfTest, NewViewerShowsAnEmptyFramedBox) {
  show();
  const std::vector<DRAWRECORDENTRY> log = viewFramePainting();
  const RTFVIEWDATA* d = data();
  EXPECT_EQ(d->LINECOUNT, 1);
  EXPECT_EQ(d->FRAGMENTCOUNT, 0);
  EXPECT_EQ(d->SCROLLBAR->VISIBLE, 0);
  EXPECT_TRUE(DRAWLOGPRINTS(log).empty());
  const std::vector<DRAWRECORDENTRY> rects = DRAWLOGCALLS(log, "BACKEND_RECT");
  ASSERT_EQ(rects.size(), 2u);  // the fill and the outline: no scroll bar
  // The arguments are x, y, width, height, colour and a last value that is 1 for the fill and 0
  // for the outline. The fill comes first, or it would cover the outline.
  EXPECT_EQ(rects[0].ARGS, (std::vector<int64_t>{10, 20, 300, 200, THEME_GETCOLOR(2), 1}));
  EXPECT_EQ(rects[1].ARGS, (std::vector<int64_t>{10, 20, 300, 200, THEME_GETCOLOR(0), 0}));

  // One short line of plain text: one paragraph, one line, still no bar.
  ASSERT_TRUE(RTFVIEW_SETPLAINTEXT(view, "hello"));
  const std::vector<DRAWRECORDENTRY> shown = viewFramePainting();
  EXPECT_EQ(d->PARAGRAPHCOUNT, 1);
  EXPECT_EQ(d->LINECOUNT, 1);
  EXPECT_EQ(d->SCROLLBAR->VISIBLE, 0);
  const std::vector<DRAWRECORDENTRY> prints = DRAWLOGPRINTS(shown, "hello");
  ASSERT_EQ(prints.size(), 1u);
  // Text starts at the viewer's corner plus the left and top margins: 14 across and 21 down.
  EXPECT_EQ(prints[0].ARGS[0], 10 + 4);
  EXPECT_EQ(prints[0].ARGS[1], 20 + 1);
  EXPECT_EQ(static_cast<uint32_t>(prints[0].ARGS[2]), THEME_GETCOLOR(5));
}

// Text wraps in the width left by both side margins and the 15 pixels of the scroll bar. Those 15
// are taken off even when the text is short and the bar stays hidden, so the bar's coming and
// going does not change the wrapping.
TEST_F(RtfTest, WrappingBreaksWordsAndKeepsSpaces) {
  // 123 wide: a = 123 - 4 - 4 - 15 = 100, ten characters of the fixed face
  // at 100 % (22 half-points of its 11 points).
  view->WIDTH = 123;
  struct Case { const char* what; std::string text; std::vector<std::string> lines; };
  const Case cases[] = {
      {"a word wider than the room", repeatViewText("x", 25), {repeatViewText("x", 10), repeatViewText("x", 10), repeatViewText("x", 5)}},
      {"a space ending a line stays on it", "aaaaa bbbbb", {"aaaaa ", "bbbbb"}},
      {"a word that fits follows", "aaa bbb", {"aaa bbb"}},
      {"spaces beyond the room go to the next line", "aaaaaaaaa   b", {"aaaaaaaaa ", "  b"}},
      {"a long word after a short one starts a line", "ab " + repeatViewText("c", 12), {"ab ", repeatViewText("c", 10), "cc"}},
      {"an empty paragraph is one empty line", "a\n\nb", {"a", "", "b"}},
  };
  // With room for ten characters, "aaaaaaaaa   b" fills its first line with nine letters and one
  // space; the other two spaces open the next line. In the case with twelve c's, the word does not
  // fit in the seven places after "ab ", so it moves down whole and only then breaks into ten and
  // two.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The space after a control word only ends that word and is not text. The same holds for the
    // one after \par, so "a\n\nb" turns into three paragraphs without stray spaces.
    std::string rtf = "\\fs22 ";
    for (char ch : c.text) rtf += ch == '\n' ? std::string("\\par ") : std::string(1, ch);
    ASSERT_TRUE(RTFVIEW_SETRTF(view, rtf));
    ASSERT_TRUE(RTFVIEW_BUILDLAYOUT(view, data()));
    std::vector<std::string> lines;
    for (int64_t i = 0; i < data()->LINECOUNT; ++i) lines.push_back(lineText(data(), i));
    EXPECT_EQ(lines, c.lines);
    for (int64_t i = 0; i < data()->LINECOUNT; ++i) {
      // A trailing space counts in the width: "aaaaa " measures 60, not 50.
      EXPECT_EQ(data()->LINES[i].WIDTH, static_cast<int64_t>(lines[static_cast<size_t>(i)].size()) * 10);
      // Y counts from the top of the content, without the viewer's position or top margin.
      EXPECT_EQ(data()->LINES[i].Y, i * 14);  // 14 high at 100 %
    }
  }
  // Right-aligned, the line with its trailing space ends one space short.
  show();
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "\\qr\\fs22 aaaaa bbbbb"));
  const std::vector<DRAWRECORDENTRY> log = viewFramePainting();
  const std::vector<DRAWRECORDENTRY> first = DRAWLOGPRINTS(log, "aaaaa ");
  ASSERT_EQ(first.size(), 1u);
  // Six characters of 10 pixels make 60, and it is the space that touches the right edge at 114.
  // The last letter ends at 104.
  EXPECT_EQ(first[0].ARGS[0] + 60, 10 + 4 + 100);
  const std::vector<DRAWRECORDENTRY> second = DRAWLOGPRINTS(log, "bbbbb");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].ARGS[0] + 50, 10 + 4 + 100);
}

// A pixel is 15 twips, as 1,440 twips make 96 pixels. The first indent is added to the left one
// for the paragraph's first line only: 96 - 48 = 48. For \li100\fi-2000, 100 / 15 truncates to 6
// and the first line, which would fall far left of the edge, is held at 0.
TEST_F(RtfTest, IndentsInPixels) {
  struct Case { const char* what; std::string rtf; int64_t first, later, right; };
  const Case cases[] = {
      {"1,440 twips are 96 pixels", "\\li1440 ", 96, 96, 0},
      {"a first indent of -720 is 48 further left", "\\li1440\\fi-720 ", 48, 96, 0},
      {"never left of 0", "\\li100\\fi-2000 ", 0, 6, 0},
      {"a right indent", "\\ri1500 ", 0, 0, 100},
      {"negative indents are 0", "\\li-300\\ri-300 ", 0, 0, 0},
      {"truncated toward zero", "\\li29\\fi-14 ", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(RTFVIEW_SETRTF(view, c.rtf + repeatViewText("w ", 60)));
    ASSERT_TRUE(RTFVIEW_BUILDLAYOUT(view, data()));
    ASSERT_GE(data()->LINECOUNT, 2);
    EXPECT_EQ(data()->LINES[0].LEFTINDENT, c.first);
    EXPECT_EQ(data()->LINES[1].LEFTINDENT, c.later);
    EXPECT_EQ(data()->LINES[1].RIGHTINDENT, c.right);
  }
  show();
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "\\li1440 x"));
  const std::vector<DRAWRECORDENTRY> prints = DRAWLOGPRINTS(viewFramePainting(), "x");
  ASSERT_EQ(prints.size(), 1u);
  // The indent is added to the margin: 10 + 4 + 96 = 110.
  EXPECT_EQ(prints[0].ARGS[0], 10 + 4 + 96);
}

// The free room is 194 - 94 = 100 pixels, so the line starts 50 in, at x 64. A fixed face makes
// the line's width known beforehand.
TEST_F(RtfTest, CentredLineStartsHalfTheFreeRoomIn) {
  // A face 47 pixels wide, so that two characters make a 94-pixel line;
  // 11 pt at 22 half-points is 100 %.
  ASSERT_TRUE(GUIFIXTURELOADFIXEDFONT(47));
  view->WIDTH = 217;  // a = 217 - 4 - 4 - 15 = 194
  show();
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "\\qc\\fs22 ab"));
  const std::vector<DRAWRECORDENTRY> prints = DRAWLOGPRINTS(viewFramePainting(), "ab");
  // The width is read after the painted frame because that frame builds the layout.
  ASSERT_EQ(data()->LINES[0].WIDTH, 94);
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].ARGS[0], 10 + 4 + 50);
}

TEST_F(RtfTest, WheelScrollsThreeLinesAStep) {
  show();
  // 32 half-points of the 11-point fixed face are 145 %: lines 20 high.
  std::string rtf = "\\fs32 ";
  // Forty paragraphs of 20 pixels make at least 800 pixels of content, well over the height of the
  // viewer.
  for (int i = 0; i < 40; ++i) rtf += "line\\par ";
  ASSERT_TRUE(RTFVIEW_SETRTF(view, rtf));
  GUIFIXTUREFRAME();
  const RTFVIEWDATA* d = data();
  ASSERT_EQ(d->LINES[0].HEIGHT, 20);
  // The largest scroll is the content height less the visible height, which is the viewer's 200
  // minus the top and bottom margins of 1 each. The bar's PAGE is that same 198.
  const int64_t maximum = d->CONTENTHEIGHT - (200 - 2);
  // The maximum must lie above 360, twice the first scroll, or the clamp could hide a wrong step
  // in the checks that follow.
  ASSERT_GT(maximum, 360);
  EXPECT_EQ(d->SCROLLBAR->VISIBLE, -1);
  EXPECT_EQ(static_cast<SCROLLBARDATA*>(d->SCROLLBAR->DATA)->MAXIMUM, maximum);
  EXPECT_EQ(static_cast<SCROLLBARDATA*>(d->SCROLLBAR->DATA)->PAGE, 198);

  INPUT_MOCKMOUSE(50, 50, 0, -3);
  GUIFIXTUREFRAME();
  EXPECT_EQ(d->SCROLLY, 180);
  EXPECT_EQ(d->TOPLINE, 9);
  // The bar's VALUE follows the viewer's scroll position within the same frame.
  EXPECT_EQ(static_cast<SCROLLBARDATA*>(d->SCROLLBAR->DATA)->VALUE, 180);
  // Over the scroll bar the viewer's own wheel does nothing.
  INPUT_MOCKMOUSE(10 + 300 - 15, 50, 0, 0);
  // One frame passes with the pointer on the bar and the wheel still, so the pointer is already
  // there when the wheel turns.
  GUIFIXTUREFRAME();
  INPUT_MOCKMOUSE(10 + 300 - 15, 50, 0, -3);
  GUIFIXTUREFRAME();
  EXPECT_LT(d->SCROLLY, 180 + 180);  // the bar may step by its own rule, not the viewer's
  // Far down it stops at the maximum; a new document returns to the top.
  INPUT_MOCKMOUSE(50, 50, 0, -100);
  // A hundred steps ask for 6,000 pixels, far more than the content has, so the clamp decides the
  // result.
  GUIFIXTUREFRAME();
  EXPECT_EQ(d->SCROLLY, maximum);
  // The wheel goes back to 0 first, so that the next frame has no scrolling of its own to add.
  INPUT_MOCKMOUSE(50, 50, 0, 0);
  ASSERT_TRUE(RTFVIEW_SETPLAINTEXT(view, "x"));
  // Loading resets the scroll at once, before a frame runs. The bar hides only with the next
  // frame, when the short layout is known.
  EXPECT_EQ(d->SCROLLY, 0);
  GUIFIXTUREFRAME();
  EXPECT_EQ(d->SCROLLBAR->VISIBLE, 0);
}

// Margins are accepted or refused as a set, each from 0 to 512. A call with one value out of range
// must leave all four as they were, including those whose new value would be valid.
TEST_F(RtfTest, MarginsOutsideTheirRangeChangeNothing) {
  RTFVIEW_SETMARGINS(view, 7, 8, 9, 10);
  const RTFVIEWDATA* d = data();
  EXPECT_EQ((std::vector<int64_t>{d->MARGINLEFT, d->MARGINTOP, d->MARGINRIGHT, d->MARGINBOTTOM}),
            (std::vector<int64_t>{7, 8, 9, 10}));
  EXPECT_EQ(d->LAYOUTDIRTY, -1);
  // The build clears LAYOUTDIRTY, so a flag still at 0 after each refused call shows that no new
  // layout was asked for.
  ASSERT_TRUE(RTFVIEW_BUILDLAYOUT(view, data()));
  for (const std::vector<int64_t>& m : {std::vector<int64_t>{513, 0, 0, 0}, {0, 513, 0, 0}, {0, 0, 513, 0},
                                        {0, 0, 0, 513}, {-1, 0, 0, 0}}) {
    RTFVIEW_SETMARGINS(view, m[0], m[1], m[2], m[3]);
    EXPECT_EQ((std::vector<int64_t>{d->MARGINLEFT, d->MARGINTOP, d->MARGINRIGHT, d->MARGINBOTTOM}),
              (std::vector<int64_t>{7, 8, 9, 10}));
    EXPECT_EQ(d->LAYOUTDIRTY, 0);
  }
  // 512 is the last value allowed. It is more than this viewer's width of 300, so the range does
  // not depend on the widget's size.
  RTFVIEW_SETMARGINS(view, 512, 512, 0, 0);
  EXPECT_EQ(d->MARGINLEFT, 512);
}

// At 10 pixels a character, 27 take 270 of the 277 pixels and a 28th would not fit, so 135
// characters make five lines and the whole text about 10,000. Its 272,000 bytes stay below the
// input limit, so loading succeeds and only the layout fails.
TEST_F(RtfTest, LayoutLimitsShowTheirMessage) {
  // 2,000 paragraphs of five 27-character lines each: a = 300 - 23 = 277.
  std::string text;
  for (int i = 0; i < 2000; ++i) text += repeatViewText("x", 135) + "\n";
  ASSERT_TRUE(RTFVIEW_SETPLAINTEXT(view, text));
  EXPECT_FALSE(RTFVIEW_BUILDLAYOUT(view, data()));
  EXPECT_EQ(RTFVIEW_GETERROR(view), "The RTF document exceeds the visual line limit");
  // The build stops with the line count at the limit and does not go past it.
  EXPECT_EQ(data()->LINECOUNT, RTFVIEW_MAXLINES);
  // Every later build fails until a new document loads.
  EXPECT_FALSE(RTFVIEW_BUILDLAYOUT(view, data()));
  show();
  const std::vector<DRAWRECORDENTRY> log = viewFramePainting();
  const std::vector<DRAWRECORDENTRY> prints = DRAWLOGPRINTS(log);
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].TEXT, "The RTF document exceeds the visual line limit");
  // The message stands 4 pixels inside the box both ways, 10 + 4 and 20 + 4, and is clipped 2
  // pixels inside it. Document text starts only 1 pixel down.
  EXPECT_EQ(prints[0].ARGS[0], 14);
  EXPECT_EQ(prints[0].ARGS[1], 24);
  EXPECT_EQ(prints[0].CLIPX, 12);
  EXPECT_EQ(prints[0].CLIPY, 22);
  EXPECT_EQ(DRAWLOGCALLS(log, "BACKEND_RECT").size(), 1u);  // the fill: no outline, no bar
  ASSERT_TRUE(RTFVIEW_SETPLAINTEXT(view, "ok"));
  // A new load clears the error, which lets the layout be built again.
  EXPECT_EQ(RTFVIEW_GETERROR(view), "");
  EXPECT_TRUE(RTFVIEW_BUILDLAYOUT(view, data()));
}

// Exactly RTFVIEW_MAXINPUT bytes are still accepted and one more is refused, for both kinds of
// input. No frame runs here, so the layout limits play no part.
TEST_F(RtfTest, InputLimit) {
  struct Case { const char* what; bool rtf; int64_t size; bool ok; const char* message; };
  const Case cases[] = {
      {"1 MiB of RTF", true, RTFVIEW_MAXINPUT, true, ""},
      {"one byte more of RTF", true, RTFVIEW_MAXINPUT + 1, false, "The RTF document exceeds the 1 MiB input limit"},
      {"1 MiB of text", false, RTFVIEW_MAXINPUT, true, ""},
      {"one byte more of text", false, RTFVIEW_MAXINPUT + 1, false,
       "The text document exceeds the 1 MiB input limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with a loaded document, so anything a refused load left behind would show
    // in the counts below.
    ASSERT_TRUE(RTFVIEW_SETPLAINTEXT(view, "previous"));
    // Plain letters hold no control words, so the display text is as long as the input in RTF too.
    const std::string input(static_cast<size_t>(c.size), 'a');
    EXPECT_EQ(c.rtf ? RTFVIEW_SETRTF(view, input) : RTFVIEW_SETPLAINTEXT(view, input), c.ok);
    EXPECT_EQ(RTFVIEW_GETERROR(view), c.message);
    // ISRTF names the kind of the last load even when that load was refused.
    EXPECT_EQ(data()->ISRTF, c.rtf ? -1 : 0);
    // A refused text leaves nothing of the previous document.
    EXPECT_EQ(data()->PARAGRAPHCOUNT, c.ok ? 1 : 0);
    EXPECT_EQ(data()->DISPLAYLENGTH, c.ok ? c.size : 0);
  }
}

// Bold text in the regular family uses face 2 and is printed once. The Courier run keeps the
// monospace face 6, so its weight comes from a second print of the same text one pixel to the
// right.
TEST_F(RtfTest, BoldIsStruckTwiceOutsideTheBoldFace) {
  ASSERT_TRUE(GUIFIXTURELOADFIXEDFONT(10, 6));
  show();
  struct Case { const char* what; std::string rtf; int64_t font; size_t prints; };
  const Case cases[] = {
      {"bold in the bold face", "{\\b x}", 2, 1},
      {"bold in a monospace face", "{\\fonttbl{\\f1 Courier;}}\\f1{\\b x}", 6, 2},
      {"regular", "x", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(RTFVIEW_SETRTF(view, c.rtf));
    const std::vector<DRAWRECORDENTRY> prints = DRAWLOGPRINTS(viewFramePainting(), "x");
    ASSERT_EQ(prints.size(), c.prints);
    EXPECT_EQ(prints[0].ARGS[3], c.font);
    if (c.prints == 2) {
      EXPECT_EQ(prints[1].ARGS[0], prints[0].ARGS[0] + 1);
    }
  }
}

// The runs differ in size but stand on one baseline. The tallest ascent sets the line's, and each
// smaller run is moved down by the difference.
TEST_F(RtfTest, RunsShareTheBaselineItalicAndUnderline) {
  show();
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "{\\fs44 big}{\\i it}{\\ul un}"));
  const std::vector<DRAWRECORDENTRY> log = viewFramePainting();
  const RTFVIEWDATA* d = data();
  const RTFVIEWLINE& line = d->LINES[0];
  const int64_t ly = 20 + 1;
  // The same rounding as the layout's: the face's ascent times the percentage, with 50 added
  // before dividing by 100.
  const auto ascentOf = [](const RTFVIEWRUN& r) { return (r.FONTPERCENT * BACKEND_GETFONTASCENT(r.FONT) + 50) / 100; };
  EXPECT_EQ(line.ASCENT, ascentOf(d->RUNS[0]));
  const std::vector<DRAWRECORDENTRY> big = DRAWLOGPRINTS(log, "big");
  const std::vector<DRAWRECORDENTRY> it = DRAWLOGPRINTS(log, "it");
  const std::vector<DRAWRECORDENTRY> un = DRAWLOGPRINTS(log, "un");
  ASSERT_EQ(big.size(), 1u);
  ASSERT_EQ(it.size(), 1u);
  ASSERT_EQ(un.size(), 1u);
  // The big run's ascent is the line's own, so it starts right at the top of the line.
  EXPECT_EQ(big[0].ARGS[1], ly);
  EXPECT_EQ(it[0].CALL, "BACKEND_PRINTITALICFONTPERCENT");
  EXPECT_EQ(it[0].ARGS[1], ly + line.ASCENT - ascentOf(d->RUNS[1]));
  const int64_t bigwidth = BACKEND_GETTEXTWIDTHFONTPERCENT("big", d->RUNS[0].FONT, d->RUNS[0].FONTPERCENT);
  // Runs follow each other without a gap: the italic one starts where the measured width of "big"
  // ends.
  EXPECT_EQ(it[0].ARGS[0], 14 + bigwidth);
  const std::vector<DRAWRECORDENTRY> lines = DRAWLOGCALLS(log, "BACKEND_LINE");
  ASSERT_EQ(lines.size(), 1u);
  const int64_t unx = un[0].ARGS[0];
  const int64_t unwidth = BACKEND_GETTEXTWIDTHFONTPERCENT("un", d->RUNS[2].FONT, d->RUNS[2].FONTPERCENT);
  // The underline lies one pixel below the baseline and covers just its run. Its end point is part
  // of the line, hence the - 1.
  EXPECT_EQ(lines[0].ARGS, (std::vector<int64_t>{unx, ly + line.ASCENT + 1, unx + unwidth - 1, ly + line.ASCENT + 1,
                                                 static_cast<int64_t>(THEME_GETCOLOR(5))}));
}

// A scaled ascent of exactly half a pixel more rounds up: half the viewer
// face's 11-pixel ascent is 5.5, so the line's ascent is 6.
TEST_F(RtfTest, AHalfPixelOfAscentRoundsUp) {
  show();
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "{\\fs11 x}"));
  (void)viewFramePainting();
  const RTFVIEWDATA* d = data();
  // 11 half-points are half of the face's 11 points, so 50 %. Both values must hold for the tie to
  // arise: 50 * 11 + 50 = 600, and 600 / 100 = 6, where plain truncation would give 5.
  ASSERT_EQ(d->RUNS[0].FONTPERCENT, 50);
  ASSERT_EQ(BACKEND_GETFONTASCENT(d->RUNS[0].FONT), 11);
  EXPECT_EQ(d->LINES[0].ASCENT, 6);
}

TEST_F(RtfTest, OwnColoursFollowSetColors) {
  show();
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "{\\colortbl;\\red255\\green0\\blue0;}auto\\cf1 red"));
  // The colours are set after the load, so text already in the viewer must take them up.
  RTFVIEW_SETCOLORS(view, 0xFF102030u, 0xFFA0B0C0u);
  // The widget's theme now points into the viewer's own record, so the pointer is good only as
  // long as that record lives.
  EXPECT_EQ(view->THEME, &data()->THEME);
  const std::vector<DRAWRECORDENTRY> log = viewFramePainting();
  EXPECT_EQ(DRAWLOGFILLS(log, 0xFF102030u).size(), 1u);
  const std::vector<DRAWRECORDENTRY> automatic = DRAWLOGPRINTS(log, "auto");
  const std::vector<DRAWRECORDENTRY> red = DRAWLOGPRINTS(log, "red");
  ASSERT_EQ(automatic.size(), 1u);
  ASSERT_EQ(red.size(), 1u);
  // Text without a colour of its own takes the text colour just set. \cf1 picks the table's second
  // entry, since the empty first one is the automatic colour, and that red stays as the document
  // gives it, with full alpha.
  EXPECT_EQ(static_cast<uint32_t>(automatic[0].ARGS[2]), 0xFFA0B0C0u);
  EXPECT_EQ(static_cast<uint32_t>(red[0].ARGS[2]), 0xFFFF0000u);
  EXPECT_EQ(data()->LAYOUTDIRTY, 0);
}

// The width cache must give what measuring each character alone gives, in
// a face of varied widths, beyond 32 font and size pairs, and for characters
// outside ASCII.
TEST_F(RtfTest, WidthCacheMatchesDirectMeasurement) {
  BACKEND_CLEARFONTPACKS();
  std::string rtf = "\\b ";
  // The sizes run from 8 to 86 half-points in steps of 2, forty in all, so they outnumber 32
  // pairs. \'e9 takes two bytes in the UTF-8 display text.
  for (int hp = 8; hp < 8 + 40 * 2; hp += 2) rtf += "\\fs" + std::to_string(hp) + " Wil\\'e9 mi.ij ";
  ASSERT_TRUE(RTFVIEW_SETRTF(view, rtf));
  RTFVIEWDATA* d = data();
  ASSERT_TRUE(RTFVIEW_BUILDLAYOUT(view, d));
  ASSERT_GT(d->LINECOUNT, 3);
  for (int64_t i = 0; i < d->LINECOUNT; ++i) {
    const RTFVIEWLINE& line = d->LINES[i];
    // The line's width is rebuilt from its characters one by one, each in the font and size of the
    // run its fragment belongs to. Trailing spaces count as well.
    int64_t sum = 0;
    for (int64_t f = line.FIRSTFRAGMENT; f < line.FIRSTFRAGMENT + line.FRAGMENTCOUNT; ++f) {
      const RTFVIEWRUN& run = d->RUNS[d->FRAGMENTS[f].RUN];
      const std::string_view text(d->DISPLAYTEXT + d->FRAGMENTS[f].START,
                                  static_cast<size_t>(d->FRAGMENTS[f].LENGTH));
      int64_t pos = 0;
      while (pos < static_cast<int64_t>(text.size())) {
        const int64_t start = pos;
        // Reading a code point moves pos past all its bytes, so the piece measured is one whole
        // character and not a single byte of it.
        BACKEND_READUTF8CODEPOINT(text, &pos);
        sum += BACKEND_GETTEXTWIDTHFONTPERCENT(text.substr(static_cast<size_t>(start),
                                                           static_cast<size_t>(pos - start)),
                                               run.FONT, run.FONTPERCENT);
      }
    }
    EXPECT_EQ(line.WIDTH, sum) << "line " << i;
  }
}

}  // namespace

namespace {

// Characters the face cannot draw are painted and measured in their plain
// forms; those it can draw, and the model's text, stay as written.
TEST_F(RtfTest, CharactersTheFaceLacksShowInTheirPlainForms) {
  show();
  struct Case { const char* what; std::string rtf, model, painted; };
  const auto times = [](std::string_view unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
  };
  const Case cases[] = {
      {"a typographic apostrophe", "dpkg\\rquote s", "dpkg\xE2\x80\x99s", "dpkg's"},
      {"double quotes", "\\ldblquote q\\rdblquote", "\xE2\x80\x9Cq\xE2\x80\x9D", "\"q\""},
      {"dashes", "a\\emdash b\\endash c", "a\xE2\x80\x94" "b\xE2\x80\x93" "c", "a-b-c"},
      {"a bullet", "\\bullet  item", "\xE2\x80\xA2 item", "* item"},
      {"an arrow", "a\\u8594?b", "a\xE2\x86\x92" "b", "a->b"},
      {"a zero-width space drops out", "a\\u8203?b", "a\xE2\x80\x8B" "b", "ab"},
      {"a letter outside Latin-1", "\\u339?uvre", "\xC5\x93uvre", "oeuvre"},
      {"Latin-1 letters are drawn as they are", "caf\\'e9", "caf\xC3\xA9", "caf\xC3\xA9"},
      // A private-use character outside the Symbol font: its bullet is a
      // bullet, an icon font's sign drops out.
      {"the Symbol font's private-use bullet", "\\u-3913? Apples", "\xEF\x82\xB7 Apples", "* Apples"},
      {"an icon font's private-use sign", "\\u-2048?Menu", "\xEF\xA0\x80Menu", "Menu"},
      {"a circled eleven", "\\u9322?", "\xE2\x91\xAA", "(11)"},
      {"a combining mark after a letter drops out", "ne\\u776?e", "ne\xCC\x88" "e", "nee"},
      {"two marks after an accented letter", "\\'e9\\u769?\\u803?t", "\xC3\xA9\xCC\x81\xCC\xA3t", "\xC3\xA9t"},
      // A letter carries at most 17 marks that drop: painting and measuring
      // agree on the 18th, which stays.
      {"17 marks after a letter", "a" + times("\\u776?", 17) + "b", "a" + times("\xCC\x88", 17) + "b", "ab"},
      {"18 marks after a letter", "a" + times("\\u776?", 18) + "b", "a" + times("\xCC\x88", 18) + "b",
       "a\xCC\x88" "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(RTFVIEW_SETRTF(view, c.rtf)) << RTFVIEW_GETERROR(view);
    EXPECT_EQ(paragraphs(), std::vector<std::string>{c.model});
    // The whole painted text must come as one print, so a replacement does not split the run.
    const std::vector<DRAWRECORDENTRY> prints = DRAWLOGPRINTS(viewFramePainting(), c.painted);
    ASSERT_EQ(prints.size(), 1u);
    const RTFVIEWRUN& run = data()->RUNS[0];
    // The width is that of the painted form, not of the model: "oeuvre" counts six letters where
    // the model has five. Were the two to differ, wrapping and alignment would no longer fit what
    // is drawn.
    EXPECT_EQ(data()->LINES[0].WIDTH, BACKEND_GETTEXTWIDTHFONTPERCENT(c.painted, run.FONT, run.FONTPERCENT));
  }
}

// A mark in a run of its own drops after the letter that ends the run
// before, in the paint as in the measure.
TEST_F(RtfTest, AMarkDropsAfterTheLetterOfThePreviousRun) {
  show();
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "ne{\\ul \\u776?}e")) << RTFVIEW_GETERROR(view);
  EXPECT_EQ(paragraphs(), std::vector<std::string>{"ne\xCC\x88" "e"});
  // The underlined mark sits between two plain pieces, which makes at least three runs. Without
  // that split the test would only repeat the case of a mark within one run.
  ASSERT_GE(data()->RUNCOUNT, 3);
  std::string painted;
  const std::vector<DRAWRECORDENTRY> log = viewFramePainting();
  // Each run is painted by itself, so the prints are joined in drawing order before comparing.
  for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(log)) painted += e.TEXT;
  EXPECT_EQ(painted, "nee");
  EXPECT_TRUE(DRAWLOGCALLS(log, "BACKEND_LINE").empty()) << "the underlined run shows nothing, so no underline";
  const RTFVIEWRUN& run = data()->RUNS[0];
  // Underlining changes neither face nor size, so the first run's font can measure the text of all
  // the runs together.
  EXPECT_EQ(data()->LINES[0].WIDTH, BACKEND_GETTEXTWIDTHFONTPERCENT("nee", run.FONT, run.FONTPERCENT));
}

}  // namespace
