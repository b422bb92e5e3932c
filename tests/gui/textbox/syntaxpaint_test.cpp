// Syntax painting on the recording log: the spans of a line and their
// classes, the colour settings, and a scrolled view painted from a row
// checkpoint the same as from the top of the text.
#include <cstring>
#include <string>
#include <vector>

#include "gui/core/themes.h"
#include "support/drawlog.h"
#include "textboxfixture.h"

namespace {

// Lies outside the range classColour gives for the 14 classes, so plain text cannot be mistaken
// for a class.
constexpr uint32_t TEXTCOLOUR = 0xFF0000EEu;
constexpr int64_t PLAIN = -1;  // a span in the text colour

// Each class gets a colour of its own, so a printed colour names its class.
uint32_t classColour(int64_t cls) { return 0xFF100000u + static_cast<uint32_t>(cls); }

// One printed piece of a line, with its class worked out from the colour it was printed in.
struct Span {
  std::string TEXT;
  int64_t CLASS;
  bool operator==(const Span& o) const { return TEXT == o.TEXT && CLASS == o.CLASS; }
};

// GoogleTest uses this to print a mismatch in the same form as the tables below, so a failing case
// can be compared by eye.
std::ostream& operator<<(std::ostream& os, const Span& s) { return os << "{\"" << s.TEXT << "\", " << s.CLASS << "}"; }

class TextBoxSyntaxPaintTest : public TextBoxFixture {
 protected:
  // Makes a multi-line box without wrapping and gives classes 0 to 13 their test colours. It
  // returns nothing because ASSERT_TRUE can only be used in a function returning void.
  void SYNTAXBOX(std::string_view text) {
    MAKE(text, -1, 0, 400, 200);
    ASSERT_TRUE(TEXTBOX_SETSYNTAXMODE(W, 1));
    for (int64_t c = 0; c < 14; ++c) ASSERT_TRUE(TEXTBOX_SETSYNTAXCOLOR(W, c, classColour(c)));
  }
  // The spans of one line (the box's whole text) painted from the state.
  std::vector<Span> SPANS(std::string_view line, int64_t& block, int64_t selstart = 0, int64_t selend = 0) {
    // The recording encloses just the one call, so the log holds this line's drawing and stays
    // readable after the function returns.
    DRAWRECORD_START();
    TEXTBOX_RENDERSYNTAXLINE(W, D, 0, 0, 0, line, TEXTCOLOUR, selstart, selend, block);
    DRAWRECORD_STOP();
    std::vector<Span> out;
    for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(DRAWRECORD_LOG())) {
      // The third argument of a print is its colour. Subtracting the colour of class 0 gives the
      // class back: 0xFF100009 - 0xFF100000 = 9.
      const uint32_t colour = static_cast<uint32_t>(e.ARGS[2]);
      out.push_back({e.TEXT, colour == TEXTCOLOUR ? PLAIN : static_cast<int64_t>(colour - classColour(0))});
    }
    return out;
  }
  // For lines that start outside a block comment and whose closing state does not matter to the
  // test.
  std::vector<Span> SPANS(std::string_view line) {
    int64_t block = 0;
    return SPANS(line, block);
  }
};

TEST_F(TextBoxSyntaxPaintTest, SpansOfALine) {
  struct Case { const char* line; std::vector<Span> spans; };
  // The pairs show where context decides. A # starts a directive only as the first non-blank of a
  // line, and a name before a colon is a label only when it opens the line. A name before a
  // bracket, even after a space, is a call, and one after a dot or an arrow is a member. A block
  // comment gives two spans, the opener and then the rest up to and including the closer.
  const Case cases[] = {
      {"x = 1 ' note", {{"x", 9}, {" = ", PLAIN}, {"1", 3}, {" ", PLAIN}, {"' note", 1}}},
      {"a /' b '/ c", {{"a", 9}, {" ", PLAIN}, {"/'", 1}, {" b '/", 1}, {" ", PLAIN}, {"c", 9}}},
      {"x = \"a\"\"b\" y", {{"x", 9}, {" = ", PLAIN}, {"\"a\"\"b\"", 2}, {" ", PLAIN}, {"y", 9}}},
      {"#define FOO 1", {{"#define", 4}, {" ", PLAIN}, {"FOO", 8}, {" ", PLAIN}, {"1", 3}}},
      {"   #if X", {{"   ", PLAIN}, {"#if", 4}, {" ", PLAIN}, {"X", 9}}},
      {"x # y", {{"x", 9}, {" # ", PLAIN}, {"y", 9}}},
      {"&hFF", {{"&hFF", 3}}},
      {"&b101", {{"&b101", 3}}},
      {"&O17", {{"&O17", 3}}},
      {"10.5", {{"10.5", 3}}},
      {"12&", {{"12&", 3}}},
      {"x = &hFF", {{"x", 9}, {" = ", PLAIN}, {"&hFF", 3}}},
      {"&x", {{"&", PLAIN}, {"x", 9}}},
      {"Foo:", {{"Foo", 12}, {":", PLAIN}}},
      {"  Foo  :", {{"  ", PLAIN}, {"Foo", 12}, {"  :", PLAIN}}},
      {"x = Foo:", {{"x", 9}, {" = ", PLAIN}, {"Foo", 9}, {":", PLAIN}}},
      {"obj.item", {{"obj", 9}, {".", PLAIN}, {"item", 11}}},
      {"p->item", {{"p", 9}, {"->", PLAIN}, {"item", 11}}},
      {"PRINT", {{"PRINT", 6}}},
      {"ERROR", {{"ERROR", 0}}},
      {"OBJECT", {{"OBJECT", 5}}},
      {"string", {{"string", 5}}},
      {"TRUE", {{"TRUE", 10}}},
      {"Foo(1)", {{"Foo", 7}, {"(", PLAIN}, {"1", 3}, {")", PLAIN}}},
      {"Foo (1)", {{"Foo", 7}, {" (", PLAIN}, {"1", 3}, {")", PLAIN}}},
      {"SUB Foo", {{"SUB", 0}, {" ", PLAIN}, {"Foo", 7}}},
      {"TYPE Foo", {{"TYPE", 0}, {" ", PLAIN}, {"Foo", 5}}},
      {"x\xC3\xA9y", {{"x", 9}, {"\xC3\xA9", PLAIN}, {"y", 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SYNTAXBOX(c.line);
    int64_t block = 0;
    EXPECT_EQ(SPANS(c.line, block), c.spans);
    // No case may leave a comment open, not even the one with a block comment in mid-line.
    EXPECT_EQ(block, 0);
  }
}

TEST_F(TextBoxSyntaxPaintTest, DefinitionsOfTheTextColourIdentifiers) {
  struct Case { const char* text; const char* line; std::vector<Span> spans; };
  // The box holds the definition while a different line is painted, so the class can come only
  // from looking the name up in the box's text.
  const Case cases[] = {
      {"TYPE Point\nDIM p AS Point", "p = q", {{"p", 13}, {" = ", PLAIN}, {"q", 9}}},
      {"TYPE Point", "Point", {{"Point", 5}}},
      {"SUB Main", "Main", {{"Main", 7}}},
      {"#define MAX 10", "MAX", {{"MAX", 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SYNTAXBOX(c.text);
    EXPECT_EQ(SPANS(c.line), c.spans);
    ASSERT_TRUE(TEXTBOX_SETSYNTAXSEMANTICLOOKUP(W, 0));
    // With the lookup off the first name falls back to class 9, the plain identifier.
    EXPECT_EQ(SPANS(c.line).front().CLASS, 9);
  }
  // after a procedure or type keyword the class holds without the lookup
  SYNTAXBOX("");
  ASSERT_TRUE(TEXTBOX_SETSYNTAXSEMANTICLOOKUP(W, 0));
  EXPECT_EQ(SPANS("SUB Foo").back(), (Span{"Foo", 7}));
  EXPECT_EQ(SPANS("TYPE Foo").back(), (Span{"Foo", 5}));
}

TEST_F(TextBoxSyntaxPaintTest, BlockCommentStateAcrossLines) {
  SYNTAXBOX("");
  int64_t block = 0;
  EXPECT_EQ(SPANS("/' open", block), (std::vector<Span>{{"/'", 1}, {" open", 1}}));
  // The caller's variable carries the state from one line to the next: -1 inside a block comment,
  // 0 outside. Lines must therefore be painted in text order, each with the state the one before
  // it left.
  EXPECT_EQ(block, -1);
  EXPECT_EQ(SPANS("still '/ x", block), (std::vector<Span>{{"still '/", 1}, {" ", PLAIN}, {"x", 9}}));
  EXPECT_EQ(block, 0);
  // A line with no delimiter in it takes its colour from the incoming state alone and passes that
  // state on.
  block = -1;
  EXPECT_EQ(SPANS("no close", block), (std::vector<Span>{{"no close", 1}}));
  EXPECT_EQ(block, -1);
  block = 0;
  EXPECT_EQ(SPANS("/'/", block), (std::vector<Span>{{"/'", 1}, {"/", 1}}));
  EXPECT_EQ(block, -1);  // the opener's apostrophe does not close it
}

TEST_F(TextBoxSyntaxPaintTest, UnterminatedStringEndsWithItsLine) {
  SYNTAXBOX("");
  for (int64_t state : {0, -1}) {
    SCOPED_TRACE(state);
    int64_t block = 0;
    // The /' lies inside the string, so it opens no comment and the state below stays 0.
    EXPECT_EQ(SPANS("x = \"abc /' d", block), (std::vector<Span>{{"x", 9}, {" = ", PLAIN}, {"\"abc /' d", 2}}));
    EXPECT_EQ(block, 0);
    // the state scan agrees: the string does not swallow the next line's opener
    int64_t instring = state;
    // The nine bytes are the five of the first line with its newline and the four of /' x. Whether
    // the string flag comes in as 0 or -1, the newline ends the string, so the opener at byte 5
    // counts and the result is -1.
    EXPECT_EQ(TEXTBOX_VELMARSYNTAXSTATERANGE("\"abc\n/' x", 0, 9, 0, instring), -1);
    EXPECT_EQ(instring, 0);
  }
}

TEST_F(TextBoxSyntaxPaintTest, SelectionSplitsASpan) {
  SYNTAXBOX("abcdef");
  int64_t block = 0;
  // Bytes 2 to 4 are selected, which cuts the single identifier into ab, cd and ef. The spans are
  // read from the log below because SPANS would report the selected text's theme colour as a
  // meaningless class.
  SPANS("abcdef", block, 2, 4);
  const auto prints = DRAWLOGPRINTS(DRAWRECORD_LOG());
  ASSERT_EQ(prints.size(), 3u);
  const char* texts[] = {"ab", "cd", "ef"};
  // The selected part is printed in theme word 5 and loses its class colour; its background below
  // is theme word 6. The parts on either side keep class 9.
  const uint32_t colours[] = {classColour(9), textBoxThemeWord(5), classColour(9)};
  // Each part starts at the width of all the text before it, so a split line keeps its letters
  // where the unsplit one has them.
  const int64_t xs[] = {0, TEXTBOX_TEXTWIDTH(D, "ab"), TEXTBOX_TEXTWIDTH(D, "abcd")};  // end to end
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(prints[i].TEXT, texts[i]);
    EXPECT_EQ(static_cast<uint32_t>(prints[i].ARGS[2]), colours[i]);
    EXPECT_EQ(prints[i].ARGS[0], xs[i]);
  }
  const auto fills = DRAWLOGFILLS(DRAWRECORD_LOG(), textBoxThemeWord(6));
  // One fill only: from the end of ab, as wide as cd and one line high.
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].ARGS[0], TEXTBOX_TEXTWIDTH(D, "ab"));
  EXPECT_EQ(fills[0].ARGS[2], TEXTBOX_TEXTWIDTH(D, "cd"));
  EXPECT_EQ(fills[0].ARGS[3], TEXTBOX_LINEHEIGHT(D));
}

TEST_F(TextBoxSyntaxPaintTest, ModeAndColourSettings) {
  MAKE("x");
  EXPECT_EQ(TEXTBOX_GETSYNTAXMODE(W), 0);
  // The modes are 0 and 1. A refused value leaves the current mode in place, as the getter shows
  // next.
  EXPECT_FALSE(TEXTBOX_SETSYNTAXMODE(W, 2));
  EXPECT_FALSE(TEXTBOX_SETSYNTAXMODE(W, -1));
  EXPECT_EQ(TEXTBOX_GETSYNTAXMODE(W), 0);
  EXPECT_TRUE(TEXTBOX_SETSYNTAXMODE(W, 0));
  EXPECT_TRUE(TEXTBOX_SETSYNTAXMODE(W, 1));
  EXPECT_EQ(TEXTBOX_GETSYNTAXMODE(W), 1);
  EXPECT_FALSE(TEXTBOX_SETSYNTAXMODE(nullptr, 1));
  EXPECT_EQ(TEXTBOX_GETSYNTAXMODE(nullptr), 0);
  // The classes run from 0 to 13, so 14 is the first one past the end.
  for (int64_t cls : {14, -1, 64}) {
    SCOPED_TRACE(cls);
    // Starts at 7 so that the 0 read afterwards proves the getter writes its result even when it
    // refuses the class.
    uint32_t colour = 7;
    EXPECT_FALSE(TEXTBOX_SETSYNTAXCOLOR(W, cls, 0xFFFF0000u));
    EXPECT_FALSE(TEXTBOX_CLEARSYNTAXCOLOR(W, cls));
    EXPECT_FALSE(TEXTBOX_GETSYNTAXCOLOR(W, cls, colour));
    EXPECT_EQ(colour, 0u);
  }
  // None of the refused calls may have marked a class as having its own colour.
  EXPECT_EQ(D->SYNTAXCOLORSET, 0);
  EXPECT_EQ(TEXTBOX_GETSYNTAXCOLORVALUE(nullptr, 1), textBoxThemeWord(4));
}

TEST_F(TextBoxSyntaxPaintTest, OwnCommentColourHoldsWhateverTheTheme) {
  MAKE("' note");
  ASSERT_TRUE(TEXTBOX_SETSYNTAXMODE(W, 1));
  ASSERT_TRUE(TEXTBOX_SETSYNTAXCOLOR(W, 1, 0xFFFF0000u));
  // Overwrites the 32-bit word at index 34 of the theme, which is byte offset 34 * 4 = 136. It is
  // the word class 1 follows when the box has no colour of its own.
  auto setWord34 = [](uint32_t v) {
    std::memcpy(reinterpret_cast<unsigned char*>(&CURRENT_THEME) + 34 * 4, &v, sizeof v);
  };
  // The theme is global, so the word is kept here and put back at the end for the tests that run
  // after this one.
  const uint32_t saved = textBoxThemeWord(34);
  uint32_t colour = 0;
  // Two different theme values are tried, since with one alone a colour taken from the theme
  // earlier could pass by chance.
  for (uint32_t theme : {0xFF123456u, 0xFF654321u}) {
    setWord34(theme);
    EXPECT_TRUE(TEXTBOX_GETSYNTAXCOLOR(W, 1, colour));
    EXPECT_EQ(colour, 0xFFFF0000u);
  }
  // From here on the colour must follow the theme at once, both in the getter and in the painting,
  // without the box being made again.
  ASSERT_TRUE(TEXTBOX_CLEARSYNTAXCOLOR(W, 1));
  for (uint32_t theme : {0xFF123456u, 0xFF654321u}) {
    setWord34(theme);
    EXPECT_TRUE(TEXTBOX_GETSYNTAXCOLOR(W, 1, colour));
    EXPECT_EQ(colour, theme);
    int64_t block = 0;
    DRAWRECORD_START();
    TEXTBOX_RENDERSYNTAXLINE(W, D, 0, 0, 0, "' note", TEXTCOLOUR, 0, 0, block);
    DRAWRECORD_STOP();
    const auto prints = DRAWLOGPRINTS(DRAWRECORD_LOG());
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(prints[0].ARGS[2]), theme);
  }
  setWord34(saved);
}

TEST_F(TextBoxSyntaxPaintTest, ModeSwitchMakesTheMetricsRecordStates) {
  MAKE("x");
  // Marks the metrics as current by hand, so the 0 after the switch can come only from the mode
  // change. The metrics must run again because the block comment states at the row checkpoints are
  // recorded only in syntax mode.
  D->METRICSVALID = -1;
  ASSERT_TRUE(TEXTBOX_SETSYNTAXMODE(W, 1));
  EXPECT_EQ(D->METRICSVALID, 0);
  D->METRICSVALID = -1;
  std::vector<unsigned char> before(sizeof(TEXTBOXDATA));
  std::memcpy(before.data(), static_cast<const void*>(D), sizeof(TEXTBOXDATA));
  ASSERT_TRUE(TEXTBOX_SETSYNTAXMODE(W, 1));  // the mode it has: nothing changes
  EXPECT_EQ(std::memcmp(before.data(), static_cast<const void*>(D), sizeof(TEXTBOXDATA)), 0);
  MAKE("x", -1, -1);  // wrapped rows keep no comment states
  D->METRICSVALID = -1;
  ASSERT_TRUE(TEXTBOX_SETSYNTAXMODE(W, 1));
  // With no states to record, the mode change has no reason to discard the metrics of a wrapped
  // box.
  EXPECT_EQ(D->METRICSVALID, -1);
}

// Through the box's painting: the row goes to the syntax painting with the
// selection's text positions; a masked box is painted plainly.
TEST_F(TextBoxSyntaxPaintTest, RowsOfTheBoxPaintedBySyntax) {
  SYNTAXBOX("x\nabcdef");
  // The second line starts at byte 2, after x and the newline. Start 4 and length 2 therefore
  // select cd, the third and fourth letters of that line.
  ASSERT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 4, 2));
  DRAWRECORD_START();
  TEXTBOX_RENDER(W);
  DRAWRECORD_STOP();
  std::vector<std::string> texts;
  std::vector<uint32_t> colours;
  for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(DRAWRECORD_LOG())) {
    texts.push_back(e.TEXT);
    colours.push_back(static_cast<uint32_t>(e.ARGS[2]));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"x", "ab", "cd", "ef"}));
  EXPECT_EQ(colours, (std::vector<uint32_t>{classColour(9), classColour(9), textBoxThemeWord(5), classColour(9)}));
  // On a later line each span ends with its token, as on the first.
  SYNTAXBOX("x\na = 1");
  // The line now starts at byte 2 of the text, so a token end counted from the text start instead
  // of the line start would give wrong spans here, though not on the first line.
  DRAWRECORD_START();
  TEXTBOX_RENDER(W);
  DRAWRECORD_STOP();
  texts.clear();
  for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(DRAWRECORD_LOG())) texts.push_back(e.TEXT);
  EXPECT_EQ(texts, (std::vector<std::string>{"x", "a", " = ", "1"}));
  MAKE("abc", 0);  // masks are for one-line boxes
  ASSERT_TRUE(TEXTBOX_SETSYNTAXMODE(W, 1));
  // Only class 9 needs a colour, because xxx would be painted as an identifier.
  ASSERT_TRUE(TEXTBOX_SETSYNTAXCOLOR(W, 9, classColour(9)));
  ASSERT_TRUE(TEXTBOX_SETPASSWORDCHAR(W, 'x'));  // an identifier, were it painted by syntax
  DRAWRECORD_START();
  TEXTBOX_RENDER(W);
  DRAWRECORD_STOP();
  const auto masked = DRAWLOGPRINTS(DRAWRECORD_LOG(), "xxx");
  ASSERT_EQ(masked.size(), 1u);
  // One print of the whole mask in some other colour shows that the row did not go through the
  // syntax painting.
  EXPECT_NE(static_cast<uint32_t>(masked[0].ARGS[2]), classColour(9));
}

// A long text whose lines above the view hold an unterminated string and a
// block comment opened on the next line: painted from a row checkpoint it
// shows the same spans as painted from row 0.
class TextBoxSyntaxCheckpointTest : public TextBoxSyntaxPaintTest {
 protected:
  static std::string TEXT() {
    std::string t = "x = \"abc\n/' x\n";
    for (int i = 0; i < 300; ++i) t += "PRINT i" + std::to_string(i) + " ' in the comment\n";
    t += "'/ SUB Foo(a AS INTEGER)\n";
    for (int i = 0; i < 300; ++i) t += "y = &h" + std::to_string(i) + " /' c '/ \"s\"\"t\" z\n";
    return t;
  }
  std::vector<DRAWRECORDENTRY> PAINT() {
    DRAWRECORD_START();
    TEXTBOX_RENDER(W);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  // The size is asserted first, so the loop cannot read past the end of the shorter log.
  static void EXPECTSAMELOG(const std::vector<DRAWRECORDENTRY>& a, const std::vector<DRAWRECORDENTRY>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(a[i].CALL, b[i].CALL);
      EXPECT_EQ(a[i].ARGS, b[i].ARGS);
      EXPECT_EQ(a[i].TEXT, b[i].TEXT);
    }
  }
  // Drops only the comment states. The row checkpoints stay, but syntax painting cannot start from
  // one whose state is unknown.
  void INVALIDATESTATES() {
    for (int64_t k = 0; k < TEXTBOX_ROWCHECKPOINTS; ++k) D->ROWSTATEVALID[k] = 0;
  }
};

TEST_F(TextBoxSyntaxCheckpointTest, ScrolledViewFromACheckpointEqualsFromRowZero) {
  // The first two positions lie inside the long comment and the last two after its closer, so both
  // states are restored. The view therefore begins with class 1 at 150 and 299, and with the
  // identifier y at 310 and 450.
  for (int64_t scrolly : {150, 299, 310, 450}) {
    SCOPED_TRACE(scrolly);
    SYNTAXBOX(TEXT());
    PAINT();  // the metrics pass records the checkpoints and their states
    D->SCROLLY = scrolly;
    int64_t row = 0, next = 0, line = 0, linestart = 0, block = 0, instring = 0;
    ASSERT_TRUE(TEXTBOX_RESTORERENDERSYNTAXROW(D, scrolly, row, next, line, linestart, block, instring));
    // Without this check a restore that always gave row 0 would pass, and both paintings below
    // would take the same path.
    ASSERT_GT(row, 0);
    // The state stored with the checkpoint must equal what a scan of all the text before it finds.
    EXPECT_EQ(block, TEXTBOX_VELMARBLOCKCOMMENTBEFORE(TEXTBOX_TEXT(D), next, 0));
    const auto fromCheckpoint = PAINT();
    const auto prints = DRAWLOGPRINTS(fromCheckpoint);
    ASSERT_FALSE(prints.empty());
    // the first rows in view are comment until the closer on line 302
    EXPECT_EQ(static_cast<uint32_t>(prints.front().ARGS[2]), classColour(scrolly < 302 ? 1 : 9));
    INVALIDATESTATES();
    // Confirms that no checkpoint can be used any more, so the second painting really walks down
    // from row 0.
    ASSERT_FALSE(TEXTBOX_RESTORERENDERSYNTAXROW(D, scrolly, row, next, line, linestart, block, instring));
    EXPECTSAMELOG(fromCheckpoint, PAINT());
  }
}

TEST_F(TextBoxSyntaxCheckpointTest, CaretAboveTheCheckpointPaintsFromTheTop) {
  SYNTAXBOX(TEXT());
  PAINT();
  D->SCROLLY = 400;
  TEXTBOX_COLLAPSESELECTION(D, 3);
  const auto withCaretAbove = PAINT();
  TEXTBOX_COLLAPSESELECTION(D, static_cast<int64_t>(TEXT().size()));
  const auto withCaretBelow = PAINT();
  EXPECTSAMELOG(withCaretAbove, withCaretBelow);
}

// Plain rows start at the checkpoint too: the line-visibility hook is asked
// once per row walked, so it counts the rows.
int64_t ROWSASKED = 0;
// Returns -1 for every line, so counting the rows hides none of them.
int64_t countRows(WIDGET_STRUCT_*, int64_t, int64_t) {
  ++ROWSASKED;
  return -1;
}
// Gives the same answer each time, so nothing it reports can differ between one painting and the
// next.
std::string sameState(WIDGET_STRUCT_*) { return "same"; }

TEST_F(TextBoxSyntaxCheckpointTest, PlainRowsFromACheckpoint) {
  // Syntax mode is left off here, so the rows are painted plainly even though the text is the
  // same.
  MAKE(TEXT(), -1, 0, 400, 200);
  D->LINEVISIBILITYHANDLER = countRows;
  D->METRICSSTATEHANDLER = sameState;
  D->CURRENTLINEHIGHLIGHT = -1;
  D->CURRENTLINECOLOR = 0xFF223344u;
  // Records the metrics and checkpoints before the counting starts, so that their own walk over
  // the text is not counted.
  PAINT();
  ASSERT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, TEXTBOX_LINESTARTBYINDEX(D, 505) + 3, 10));
  D->SCROLLY = 500;
  ROWSASKED = 0;
  const auto fromCheckpoint = PAINT();
  const int64_t asked = ROWSASKED;
  // Row 500 is at the top of the view, so fewer than 100 rows asked means the walk cannot have
  // begun at row 0.
  EXPECT_LT(asked, 100);
  EXPECT_FALSE(DRAWLOGPRINTS(fromCheckpoint).empty());
  EXPECT_EQ(DRAWLOGFILLS(fromCheckpoint, textBoxThemeWord(6)).size(), 1u);
  D->METRICSROWCOUNT = 0;  // no checkpoints: from the top
  ROWSASKED = 0;
  EXPECTSAMELOG(fromCheckpoint, PAINT());
  // Without checkpoints the rows above the view are walked as well, which gives more than 500 for
  // the same drawing.
  EXPECT_GT(ROWSASKED, 500);
}

}  // namespace
