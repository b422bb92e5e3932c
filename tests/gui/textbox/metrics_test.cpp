// Text metrics, styled drawing and the visual text.
#include <string>
#include <vector>

#include "platform/drawrecord.h"
#include "textboxfixture.h"

namespace {

// Checks the sizes a text box derives from its zoom and font scale, the drawing calls made for
// styled text, and the text it shows in place of the stored one. Expected widths rest on a fixed
// font of 10 pixels a character at 100 percent. Drawing is checked through a recorded log of
// backend calls, and the display handlers report through variables shared at namespace level,
// which tests clear before use.
class TextMetricsTest : public TextBoxFixture {};

TEST_F(TextMetricsTest, FontPercentLineHeightAndPadding) {
  struct Case {
    int64_t zoom, scale, percent;
  } cases[] = {{300, 300, 900}, {50, 50, 25}, {100, 100, 100}, {150, 100, 150}, {200, 300, 600}};
  ASSERT_NE(MAKE(""), nullptr);
  // The percentage is zoom times font scale over 100: 300 and 300 give 900, 50 and 50 give 25.
  for (const Case& c : cases) {
    D->ZOOM = c.zoom;
    D->FONTSCALE = c.scale;
    EXPECT_EQ(TEXTBOX_FONTPERCENT(D), c.percent) << c.zoom << " " << c.scale;
  }
  D->ZOOM = D->FONTSCALE = 100;
  EXPECT_EQ(TEXTBOX_LINEHEIGHT(D), 14);
  EXPECT_EQ(TEXTBOX_TEXTPADDING(D), 5);
  EXPECT_EQ(TEXTBOX_SCALEDPADDING(D, 15), 15);
  // A scaled padding never falls below one pixel here, even when 0 is asked for.
  EXPECT_EQ(TEXTBOX_SCALEDPADDING(D, 0), 1);
  D->ZOOM = 200;
  EXPECT_EQ(TEXTBOX_TEXTPADDING(D), 10);
  EXPECT_EQ(TEXTBOX_SCALEDPADDING(D, 15), 30);
  // The paddings round half up: 7.45 is 7 and 7.5 is 8.
  struct Padding { int64_t zoom, padding, scaled; };
  // At zoom 149, 5 becomes 7.45 and 15 becomes 22.35, giving 7 and 22; at 50 they become 2.5 and
  // 7.5, giving 3 and 8.
  for (const Padding& p : {Padding{149, 7, 22}, Padding{150, 8, 23}, Padding{50, 3, 8}}) {
    D->ZOOM = p.zoom;
    EXPECT_EQ(TEXTBOX_TEXTPADDING(D), p.padding) << p.zoom;
    EXPECT_EQ(TEXTBOX_SCALEDPADDING(D, 15), p.scaled) << p.zoom;
  }
  D->ZOOM = 50;
  // Both factors shrink the padding: 50 times 50 over 100 is 25 percent, and 5 at that size is
  // 1.25.
  D->FONTSCALE = 50;
  EXPECT_EQ(TEXTBOX_TEXTPADDING(D), 1);  // 25 %: 1.75 rounds down to 1
  D->ZOOM = D->FONTSCALE = 100;
  // null record: the unscaled defaults
  EXPECT_EQ(TEXTBOX_FONTPERCENT(nullptr), 100);
  EXPECT_EQ(TEXTBOX_LINEHEIGHT(nullptr), 14);
  EXPECT_EQ(TEXTBOX_TEXTPADDING(nullptr), 5);
  EXPECT_EQ(TEXTBOX_SCALEDPADDING(nullptr, 15), 15);
  EXPECT_EQ(TEXTBOX_TOTALGUTTERWIDTH(nullptr), 0);
  D->LINENUMBERGUTTERWIDTH = 19;
  D->FOLDGUTTERWIDTH = 12;
  EXPECT_EQ(TEXTBOX_TOTALGUTTERWIDTH(D), 31);
}

TEST_F(TextMetricsTest, SpacingFollowsTheZoomAlone) {
  ASSERT_NE(MAKE(""), nullptr);
  D->ZOOM = 50;
  D->LINESPACING = 0;
  for (int64_t scale : {50, 100, 300}) {
    D->FONTSCALE = scale;
    D->LINESPACING = 0;
    // Measured without spacing, so the font's own height cancels out. The 16 then adds 8 at zoom
    // 50, whatever the font scale.
    const int64_t base = TEXTBOX_LINEHEIGHT(D);
    D->LINESPACING = 16;
    EXPECT_EQ(TEXTBOX_LINEHEIGHT(D), base + 8) << scale;
  }
}

TEST_F(TextMetricsTest, TextWidthSumsTheCharacters) {
  ASSERT_NE(MAKE(""), nullptr);
  EXPECT_EQ(TEXTBOX_TEXTWIDTH(D, "abc"), 30);
  EXPECT_EQ(TEXTBOX_TEXTWIDTH(D, ""), 0);
  // Without a record the width is that of unscaled text.
  EXPECT_EQ(TEXTBOX_TEXTWIDTH(nullptr, "ab"), 20);
  D->ZOOM = 200;
  EXPECT_EQ(TEXTBOX_TEXTWIDTH(D, "abc"), 60);
}

int64_t lineCalls(const std::vector<DRAWRECORDENTRY>& log) {
  int64_t n = 0;
  for (const DRAWRECORDENTRY& e : log) n += e.CALL == "BACKEND_LINE";
  return n;
}

TEST_F(TextMetricsTest, BoldCopyAndRules) {
  ASSERT_NE(MAKE(""), nullptr);
  struct Case {
    int64_t zoom, offset;
  } cases[] = {{200, 2}, {150, 1}};
  for (const Case& c : cases) {
    D->ZOOM = c.zoom;
    DRAWRECORD_START();
    // Bit 1 prints the text a second time, shifted right by 2 pixels at zoom 200 and by 1 at 150.
    TEXTBOX_PRINTSTYLED(D, 10, 20, 0xFF000000u, "ab", 1 | 4 | 8);
    DRAWRECORD_STOP();
    const auto& log = DRAWRECORD_LOG();
    std::vector<int64_t> xs;
    for (const DRAWRECORDENTRY& e : log)
      if (e.CALL == "BACKEND_PRINTFONTPERCENT") xs.push_back(e.ARGS.at(0));
    ASSERT_EQ(xs.size(), 2u) << c.zoom;
    EXPECT_EQ(xs[0], 10);
    EXPECT_EQ(xs[1], 10 + c.offset);
    // One line for bit 4 and one for bit 8: the second print of bold text does not double them.
    EXPECT_EQ(lineCalls(log), 2);
  }
  // Each bit alone: only 4 underlines (at the line's foot less 2) and only 8
  // strikes through (at half its height).
  const int64_t h = TEXTBOX_LINEHEIGHT(D);
  struct Bit { int64_t style; std::vector<int64_t> ys; };
  for (const Bit& b : {Bit{1, {}}, Bit{2, {}}, Bit{4, {20 + h - 2}}, Bit{8, {20 + h / 2}}}) {
    DRAWRECORD_START();
    TEXTBOX_PRINTSTYLED(D, 10, 20, 0xFF000000u, "ab", b.style);
    DRAWRECORD_STOP();
    std::vector<int64_t> ys;
    for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
      if (e.CALL == "BACKEND_LINE") ys.push_back(e.ARGS.at(1));
    EXPECT_EQ(ys, b.ys) << b.style;
  }
  DRAWRECORD_START();
  // Empty text has no width to rule, so no line is drawn although both bits are set.
  TEXTBOX_PRINTSTYLED(D, 0, 0, 0xFF000000u, "", 4 | 8);
  DRAWRECORD_STOP();
  EXPECT_EQ(lineCalls(DRAWRECORD_LOG()), 0);
  DRAWRECORD_START();
  TEXTBOX_PRINTSTYLED(nullptr, 0, 0, 0xFF000000u, "ab", 4);
  DRAWRECORD_STOP();
  EXPECT_TRUE(DRAWRECORD_LOG().empty());
}

struct MetricsSeen {
  std::string LINE;
  int64_t INDEX, STATE;
};
// The handler has no context argument, so its calls are collected here; without a clear, entries
// of an earlier box would be counted too.
std::vector<MetricsSeen> SEEN;
int64_t ANSWER = -1;
int64_t recordingHandler(std::string_view line, int64_t index, int64_t& state) {
  // Recorded before the state is changed, so STATE is the value the call received.
  SEEN.push_back({std::string(line), index, state});
  if (line == "five") state = 5;
  if (line == "four") state = 4;
  return ANSWER;
}
int64_t upperHandler(std::string_view line, int64_t index, int64_t&) {
  const char c = line[static_cast<size_t>(index)];
  // An answer of -1 keeps the stored character; 'a' (97) becomes 'A' (65).
  return c >= 'a' && c <= 'z' ? c - 32 : -1;
}

TEST_F(TextMetricsTest, VisualTextWithAndWithoutTheHandler) {
  ASSERT_NE(MAKE(""), nullptr);
  SEEN.clear();
  TEXTBOX_SETTEXTDISPLAYHANDLER(W, recordingHandler);
  EXPECT_EQ(TEXTBOX_VISUALTEXT(D), "");
  EXPECT_TRUE(SEEN.empty());

  // Both answers lie outside the range of a byte, just below and just above it, and must leave the
  // character as it is.
  for (int64_t answer : {-1, 256}) {
    ASSERT_NE(MAKE("ab\r\nc"), nullptr);
    SEEN.clear();
    ANSWER = answer;
    // the setter's layout pass may build the display already: once either way
    TEXTBOX_SETTEXTDISPLAYHANDLER(W, recordingHandler);
    EXPECT_EQ(TEXTBOX_VISUALTEXT(D), "ab\r\nc");
    // One call for each of a, b and c: the CR and LF are not offered to the handler, and the index
    // starts again at 0 on the next line.
    ASSERT_EQ(SEEN.size(), 3u);
    EXPECT_EQ(SEEN[0].LINE, "ab");
    EXPECT_EQ(SEEN[0].INDEX, 0);
    EXPECT_EQ(SEEN[1].INDEX, 1);
    EXPECT_EQ(SEEN[2].LINE, "c");
    EXPECT_EQ(SEEN[2].INDEX, 0);
  }
  ANSWER = -1;

  ASSERT_NE(MAKE("five\nx\nfour\ny"), nullptr);
  SEEN.clear();
  TEXTBOX_SETTEXTDISPLAYHANDLER(W, recordingHandler);
  TEXTBOX_VISUALTEXT(D);
  std::vector<int64_t> startStates;
  for (const MetricsSeen& s : SEEN)
    if (s.INDEX == 0) startStates.push_back(s.STATE);
  // Line "x" starts at 0 although "five" left 5, while "y" receives the 4 left by "four": the 4 is
  // carried over a break and the 5 is not.
  EXPECT_EQ(startStates, (std::vector<int64_t>{0, 0, 0, 4}));

  ASSERT_NE(MAKE("ab\ncd"), nullptr);
  TEXTBOX_SETTEXTDISPLAYHANDLER(W, upperHandler);
  EXPECT_EQ(TEXTBOX_VISUALTEXT(D), "AB\nCD");
  // the cache is reused while serial and length stay, rebuilt after a change
  TEXTBOX_COLLAPSESELECTION(D, 5);
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "e"));
  EXPECT_EQ(TEXTBOX_VISUALTEXT(D), "AB\nCDE");
  // the mask wins over the handler
  D->MASKCHAR = 42;
  // Six stars for "ab\ncde": the line break is masked like the five letters.
  EXPECT_EQ(TEXTBOX_VISUALTEXT(D), "******");
}

}  // namespace
