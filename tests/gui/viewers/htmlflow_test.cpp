// The HTML flow layout: text items, words and their spaces, breaking,
// alignment, line ends and blocks, preformatted text, rules, images and
// their budget, cell boxes and the item limit. Widths come from the real
// regular face (font 1) as the platform measures it.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/viewers/htmllayout.h"
#include "gui/viewers/htmltext.h"
#include "imaging/rasterimage.h"
#include "platform/image.h"
#include "platform/text.h"
#include "gui/viewers/htmlfixture.h"
#include "support/scratch.h"

namespace {

class HtmlFlowTest : public HtmlLayoutTest {
 protected:
  // An empty document and a fresh layout state of the given flow width.
  void restart(int64_t edge) {
    HTMLVIEW_DELETEITEMS(doc.get());
    doc->PLAINTEXT.clear();
    s = std::make_unique<HTMLVIEWLAYOUTSTATE>();
    s->DOCUMENT = doc.get();
    s->RIGHTEDGE = edge;
    s->STYLE.FONT = 1;
    s->STYLE.SCALEX = s->STYLE.SCALEY = 1;
  }
  // A decoded image of the given size, as a handler would return it.
  static RASTERIMAGE* image(int64_t w, int64_t h) {
    BACKENDIMAGE* buffer = BACKEND_CREATEIMAGE(w, h, 0xFF336699u, 32);
    RASTERIMAGE* made = nullptr;
    std::string error;
    if (!buffer || !RASTERIMAGE_NEWRECORD(buffer, static_cast<int32_t>(w), static_cast<int32_t>(h), RASTERFORMAT_BMP,
                                          0, &made, &error))
      return nullptr;
    return made;
  }
};

TEST_F(HtmlFlowTest, EmptyTextAndWhiteSpace) {
  EXPECT_TRUE(HTMLVIEW_ADDTEXTITEM(*s, ""));
  EXPECT_TRUE(HTMLVIEW_ADDWORD(*s, ""));
  HTMLVIEW_LAYOUTNORMALTEXT(*s, " \t\n ", true);
  EXPECT_EQ(doc->ITEMCOUNT, 0);
  EXPECT_EQ(s->PENDINGSPACE, -1);
  EXPECT_EQ(s->PENY, 0);
  // An empty preformatted text adds nothing and leaves the line as it is.
  HTMLVIEW_LAYOUTPRETEXT(*s, "");
  EXPECT_EQ(doc->ITEMCOUNT, 0);
  EXPECT_EQ(s->PENY, 0);
}

TEST_F(HtmlFlowTest, WordsCarryTheirSpace) {
  HTMLVIEW_LAYOUTNORMALTEXT(*s, "a  b", true);
  const std::vector<const HTMLVIEWITEM*> all = items();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->TEXT, "a");
  EXPECT_EQ(all[1]->TEXT, " b");
  EXPECT_EQ(all[1]->X, all[0]->X + all[0]->WIDTH);
  EXPECT_EQ(all[1]->Y, 0);
  EXPECT_EQ(all[0]->FONT, 1);
  EXPECT_EQ(all[0]->COLOR, HTMLFIXTURESTYLE);
  EXPECT_EQ(all[0]->HEIGHT, BACKEND_GETTEXTHEIGHTSCALEDFONT(1, 1));
  EXPECT_EQ(doc->PLAINTEXT, "a b");
  // References are decoded and the text made display-safe on the way.
  HTMLVIEW_LAYOUTNORMALTEXT(*s, " caf&eacute;&amp;\xC3\xA9", true);
  EXPECT_EQ(texts().back(), " cafe&e");
}

TEST_F(HtmlFlowTest, AWordThatDoesNotFitAfterTheSpaceStartsTheNextLine) {
  s->RIGHTEDGE = width("aaa") + width(" ") + width("bbb") - 1;
  HTMLVIEW_LAYOUTNORMALTEXT(*s, "aaa bbb", true);
  const std::vector<const HTMLVIEWITEM*> all = items();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->TEXT, "bbb");
  EXPECT_EQ(all[1]->X, 0);
  EXPECT_EQ(all[1]->Y, all[0]->HEIGHT < 14 ? 14 : all[0]->HEIGHT);
  EXPECT_EQ(doc->PLAINTEXT, "aaa\nbbb");
  // Ending exactly at the right edge fits.
  HTMLVIEW_DELETEITEMS(doc.get());
  s = std::make_unique<HTMLVIEWLAYOUTSTATE>(HTMLVIEWLAYOUTSTATE{});
  s->DOCUMENT = doc.get();
  s->STYLE.FONT = s->STYLE.SCALEX = s->STYLE.SCALEY = 1;
  s->RIGHTEDGE = width("aaa") + width(" ") + width("bbb");
  HTMLVIEW_LAYOUTNORMALTEXT(*s, "aaa bbb", true);
  EXPECT_EQ(texts(), (std::vector<std::string>{"aaa", " bbb"}));
}

TEST_F(HtmlFlowTest, LongWordsAreCutOnePiecePerLine) {
  const std::string word(40, 'm');
  s->RIGHTEDGE = width(std::string(10, 'm'));
  HTMLVIEW_LAYOUTNORMALTEXT(*s, word, true);
  const std::vector<const HTMLVIEWITEM*> all = items();
  ASSERT_EQ(all.size(), 4u);
  int64_t y = 0;
  std::string joined;
  for (const HTMLVIEWITEM* i : all) {
    EXPECT_LE(i->X + i->WIDTH, s->RIGHTEDGE);
    EXPECT_EQ(i->X, 0);
    EXPECT_EQ(i->Y, y) << "one 14-row line under the piece before";
    y += 14;
    joined += i->TEXT;
  }
  EXPECT_EQ(joined, word);
  // Met on a line with content, the line ends first.
  HTMLVIEW_NEXTLINE(*s, 0);
  const int64_t top = s->PENY;
  HTMLVIEW_LAYOUTNORMALTEXT(*s, "ab " + word, true);
  const std::vector<const HTMLVIEWITEM*> more = items();
  ASSERT_GE(more.size(), 6u);
  EXPECT_EQ(more[4]->TEXT, "ab");
  EXPECT_EQ(more[4]->Y, top);
  EXPECT_EQ(more[5]->Y, top + 14);
  EXPECT_EQ(more[5]->X, 0);
  // Pieces given without a space between them are one word: one that
  // began the line and is longer than it is cut where the edge falls.
  HTMLVIEW_NEXTLINE(*s, 0);
  const int64_t next = s->PENY;
  s->RIGHTEDGE = width("aaa") + width("bbb") - 1;
  EXPECT_TRUE(HTMLVIEW_ADDWORD(*s, "aaa"));
  EXPECT_TRUE(HTMLVIEW_ADDWORD(*s, "bbb"));
  ASSERT_EQ(doc->LASTITEM->TEXT, "b");
  EXPECT_EQ(doc->LASTITEM->X, 0);
  EXPECT_EQ(doc->LASTITEM->Y, next + 14);
  const std::vector<const HTMLVIEWITEM*> cut = items();
  ASSERT_GE(cut.size(), 2u);
  EXPECT_EQ(cut[cut.size() - 2]->TEXT, "bb");
  EXPECT_EQ(cut[cut.size() - 2]->Y, next);
  // Text cut anywhere whose first byte does not fit after the line's text
  // starts the next line whole.
  s->RIGHTEDGE = s->PENX + width("m") - 1;
  EXPECT_TRUE(HTMLVIEW_ADDRAWFITTED(*s, "m"));
  ASSERT_EQ(doc->LASTITEM->TEXT, "m");
  EXPECT_EQ(doc->LASTITEM->X, 0);
  EXPECT_EQ(doc->LASTITEM->Y, next + 28);
}

TEST_F(HtmlFlowTest, AOneByteWordSticksOut) {
  s->RIGHTEDGE = 3;
  HTMLVIEW_LAYOUTNORMALTEXT(*s, "W", true);
  ASSERT_EQ(doc->ITEMCOUNT, 1);
  EXPECT_EQ(doc->FIRSTITEM->X, 0);
  EXPECT_GT(doc->FIRSTITEM->WIDTH, 3);
}

TEST_F(HtmlFlowTest, AlignmentMovesTheLineOnce) {
  struct Case { int64_t alignment, free, moved; };
  const Case cases[] = {{TEXTALIGNCENTRE, 7, 3}, {TEXTALIGNEND, 7, 7}, {TEXTALIGNSTART, 7, 0},
                        {TEXTALIGNCENTRE, 0, 0}, {TEXTALIGNEND, -5, 0}, {9, 7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment * 100 + c.free);
    HTMLVIEW_DELETEITEMS(doc.get());
    s->PENX = s->PENY = 0;
    s->LINEFIRSTITEM = nullptr;
    s->LINEHASCONTENT = 0;
    s->STYLE.ALIGNMENT = c.alignment;
    s->RIGHTEDGE = width("ab") + width(" cd") + c.free;
    EXPECT_TRUE(HTMLVIEW_ADDTEXTITEM(*s, "ab"));
    EXPECT_TRUE(HTMLVIEW_ADDTEXTITEM(*s, " cd"));
    HTMLVIEW_NEXTLINE(*s, 0);
    const std::vector<const HTMLVIEWITEM*> all = items();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->X, c.moved);
    EXPECT_EQ(all[1]->X, c.moved + width("ab"));
  }
}

TEST_F(HtmlFlowTest, LineEndsAndBlocks) {
  HTMLVIEW_NEXTLINE(*s, 0);
  EXPECT_EQ(s->PENY, 14);
  HTMLVIEW_NEXTLINE(*s, 3);
  EXPECT_EQ(s->PENY, 14 + 17);
  // A line of taller items advances by their height.
  s->STYLE.SCALEY = 2;
  const int64_t tall = BACKEND_GETTEXTHEIGHTSCALEDFONT(1, 2);
  ASSERT_GT(tall, 13);
  EXPECT_TRUE(HTMLVIEW_ADDTEXTITEM(*s, "x"));
  HTMLVIEW_NEXTLINE(*s, 0);
  EXPECT_EQ(s->PENY, 31 + tall);
  EXPECT_EQ(s->PENX, 0);
  EXPECT_EQ(s->LINEHEIGHT, 0);
  EXPECT_EQ(s->LINEFIRSTITEM, nullptr);

  auto fresh = std::make_unique<HTMLVIEWLAYOUTSTATE>();
  fresh->DOCUMENT = doc.get();
  fresh->RIGHTEDGE = 400;
  fresh->STYLE.LEFTEDGE = 20;
  HTMLVIEW_BEGINBLOCK(*fresh, 8);
  EXPECT_EQ(fresh->PENY, 0);  // nothing above the first block
  EXPECT_EQ(fresh->PENX, 20);
  doc->PLAINTEXT = "a";
  HTMLVIEW_ENDBLOCK(*fresh, 8);
  EXPECT_EQ(fresh->PENY, 8);
  EXPECT_EQ(doc->PLAINTEXT, "a\n");
  HTMLVIEW_BEGINBLOCK(*fresh, 8);
  EXPECT_EQ(fresh->PENY, 16);
  // A block met on a line with content ends that line first.
  EXPECT_TRUE(HTMLVIEW_ADDTEXTITEM(*fresh, "x"));
  HTMLVIEW_BEGINBLOCK(*fresh, 8);
  EXPECT_EQ(fresh->PENY, 16 + 14 + 8);
  EXPECT_EQ(fresh->LINEHASCONTENT, 0);
}

TEST_F(HtmlFlowTest, PreformattedText) {
  // Only line feeds end lines: the last line stays open for what follows.
  struct Case { const char* what; std::string text; std::vector<std::string> lines; int64_t advances; };
  const Case cases[] = {
      {"a tab moves to column 8", "a\tb", {"a       b"}, 0},
      {"a tab at the line's start is eight spaces", "\tb", {"        b"}, 0},
      {"a tab on a tab stop moves a whole stop", "12345678\tb", {"12345678        b"}, 0},
      {"a tab after seven columns moves one", "1234567\tb", {"1234567 b"}, 0},
      {"two tabs stop at 8 and 16", "ab\tc\td", {"ab      c       d"}, 0},
      {"a line feed starts the columns again", "abc\n\tx", {"abc", "        x"}, 1},
      {"CR LF ends one line", "x\r\ny", {"x", "y"}, 1},
      {"a final line feed ends the line", "x\n", {"x"}, 1},
      {"an empty line between two", "a\n\nb", {"a", "b"}, 2},
      {"spaces are kept", "  a  b", {"  a  b"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_DELETEITEMS(doc.get());
    doc->PLAINTEXT.clear();
    s->PENX = s->PENY = s->LINEHEIGHT = 0;
    s->LINEHASCONTENT = 0;
    s->LINEFIRSTITEM = nullptr;
    s->PRECOLUMN = 0;
    HTMLVIEW_LAYOUTPRETEXT(*s, c.text);
    EXPECT_EQ(texts(), c.lines);
    EXPECT_EQ(s->PENY, 14 * c.advances);  // the regular face is less than 14 high
  }
}

// A highlighted code sample is runs of text between tags: a tab's stop
// counts the columns of the whole source line, and a line broken at the
// right edge keeps them.
TEST_F(HtmlFlowTest, TabStopsCountTheWholeSourceLine) {
  struct Case { const char* what; std::vector<std::string> runs; int64_t right; std::vector<std::string> items; };
  const Case cases[] = {
      {"a tab after a highlighted token", {"int", "\tx;"}, 400, {"int", "     x;"}},
      {"two tokens before the tab", {"ab", "cd", "\te"}, 400, {"ab", "cd", "    e"}},
      {"a line feed between runs", {"abc\n", "\tx"}, 400, {"abc", "        x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_NEXTLINE(*s, 0);
    HTMLVIEW_DELETEITEMS(doc.get());
    s->RIGHTEDGE = c.right;
    for (const std::string& run : c.runs) HTMLVIEW_LAYOUTPRETEXT(*s, run);
    EXPECT_EQ(texts(), c.items);
  }
  // Wrapped at the edge, the line's columns go on: "abcdefgh" breaks after
  // four characters, and the tab after it still stops at column 16.
  HTMLVIEW_NEXTLINE(*s, 0);
  HTMLVIEW_DELETEITEMS(doc.get());
  s->RIGHTEDGE = width("abcd");
  HTMLVIEW_LAYOUTPRETEXT(*s, "abcdefgh");
  s->RIGHTEDGE = 400;
  HTMLVIEW_LAYOUTPRETEXT(*s, "\tx");
  EXPECT_EQ(texts(), (std::vector<std::string>{"abcd", "efgh", "        x"}));
}

// The way a text was broken before the buffer kept its width: the buffer
// and the next byte measured whole for every byte. The layout's faster
// breaking must place exactly the same items.
bool literalRawFitted(HTMLVIEWLAYOUTSTATE& s, std::string_view text) {
  std::string buffer;
  for (char c : text) {
    const int64_t w = HTMLVIEW_TEXTWIDTH(s.STYLE, std::string_view(&c, 1));
    if (s.PENX > s.STYLE.LEFTEDGE && s.PENX + w > s.RIGHTEDGE) {
      if (!buffer.empty()) {
        if (!HTMLVIEW_ADDTEXTITEM(s, buffer)) return false;
        buffer.clear();
      }
      HTMLVIEW_NEXTLINE(s, 0);
    }
    if (!buffer.empty() && s.PENX + HTMLVIEW_TEXTWIDTH(s.STYLE, buffer + c) > s.RIGHTEDGE) {
      if (!HTMLVIEW_ADDTEXTITEM(s, buffer)) return false;
      buffer.clear();
      HTMLVIEW_NEXTLINE(s, 0);
    }
    buffer.push_back(c);
  }
  return buffer.empty() || HTMLVIEW_ADDTEXTITEM(s, buffer);
}

TEST_F(HtmlFlowTest, BreakingAnywhereMatchesTheLiteralBreaking) {
  std::string code;
  for (int i = 0; i < 40; ++i) code += "if (x" + std::to_string(i) + " > 0) { y = x * 2; }  ";
  const std::string texts[] = {code, "a", "W", std::string(300, 'm'), "caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x94 \x97 \xF0\x9F\x98\x80 end",
                               "\xC3" "ab\xA9\xE2\x80" "x\x80\x80 tail"};
  for (int64_t right : {1, 7, 40, 133, 400}) {
    for (int64_t font : {0, 1, 2}) {
      for (const std::string& text : texts) {
        SCOPED_TRACE(std::to_string(right) + " " + std::to_string(font) + " " + text.substr(0, 20));
        std::string dumps[2];
        for (int k = 0; k < 2; ++k) {
          HTMLVIEW_DELETEITEMS(doc.get());
          doc->PLAINTEXT.clear();
          HTMLVIEWLAYOUTSTATE& t = *s;
          t.PENX = t.PENY = t.LINEHEIGHT = t.LINEHASCONTENT = 0;
          t.LINEFIRSTITEM = nullptr;
          t.STYLE.LEFTEDGE = 0;
          t.STYLE.FONT = font;
          t.RIGHTEDGE = right;
          EXPECT_TRUE(k == 0 ? HTMLVIEW_ADDRAWFITTED(t, text) : literalRawFitted(t, text));
          for (const HTMLVIEWITEM* i : items())
            dumps[k] += std::to_string(i->X) + "," + std::to_string(i->Y) + " " + std::to_string(i->WIDTH) + " " +
                        i->TEXT + "\n";
          dumps[k] += std::to_string(t.PENX) + "," + std::to_string(t.PENY) + " " + doc->PLAINTEXT;
        }
        EXPECT_EQ(dumps[0], dumps[1]);
      }
    }
  }
}

// A highlighted code line is a run of text between every two tags: the runs
// go on along one line until the source's own line feed.
TEST_F(HtmlFlowTest, PreformattedRunsShareTheirLine) {
  for (const char* run : {"Package", ":", " ", "libc6\n", "Depends", ":", " x"}) HTMLVIEW_LAYOUTPRETEXT(*s, run);
  const std::vector<const HTMLVIEWITEM*> all = items();
  ASSERT_EQ(all.size(), 7u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(all[i]->Y, 0) << i;
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(all[i]->X, all[i - 1]->X + all[i - 1]->WIDTH) << i;
  EXPECT_EQ(all[4]->Y, 14);
  EXPECT_EQ(all[4]->X, 0);
  EXPECT_EQ(all[6]->TEXT, " x");
  EXPECT_EQ(all[6]->X, all[5]->X + all[5]->WIDTH);
  EXPECT_EQ(doc->PLAINTEXT, "Package: libc6\nDepends: x");
}

// The white space before an inline element with its own white space (a
// code word of a book generator) goes before it, not after it.
TEST_F(HtmlFlowTest, PreformattedInlineTextTakesTheSpaceBeforeIt) {
  struct Case { const char* what; const char* html; const char* plain; };
  const Case cases[] = {
      {"a code word in a sentence", "<p>we call the <code style=\"white-space: pre-wrap\">Vec::new</code> function, "
       "of type <code style=\"white-space: pre-wrap\">i32</code>.</p>",
       "we call the Vec::new function, of type i32."},
      {"a span with white-space pre", "<p>a <span style=\"white-space:pre\">b  c</span> d</p>", "a b  c d"},
      {"no space in the source, none laid out", "<p>x<span style=\"white-space:pre\">y</span>z</p>", "xyz"},
      {"a pre block's first line starts at the edge", "<p>text</p><pre>  code</pre>", "text\n  code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart(400);
    run(c.html);
    EXPECT_EQ(HTMLVIEW_TRIMPLAINEND(doc->PLAINTEXT), c.plain);
  }
}

// Preformatted text too breaks at its spaces (those at the break go
// nowhere); only a run longer than the line is cut between characters.
TEST_F(HtmlFlowTest, PreformattedLinesBreakAtTheirSpaces) {
  s->RIGHTEDGE = width("aaa  bb");
  HTMLVIEW_LAYOUTPRETEXT(*s, "aaa  bbb");
  EXPECT_EQ(texts(), (std::vector<std::string>{"aaa  ", "bbb"}));
  EXPECT_EQ(items()[1]->X, 0);
  EXPECT_EQ(items()[1]->Y, 14);
  HTMLVIEW_NEXTLINE(*s, 0);
  HTMLVIEW_DELETEITEMS(doc.get());
  s->LINEFIRSTITEM = nullptr;
  s->RIGHTEDGE = width("mmm");
  HTMLVIEW_LAYOUTPRETEXT(*s, "mmmmm");
  EXPECT_EQ(texts(), (std::vector<std::string>{"mmm", "mm"}));
}

// A no-break space never collapses with the white space beside it and
// never breaks a line; written as a reference or raw, as U+00A0 or U+202F.
TEST_F(HtmlFlowTest, NoBreakSpacesStay) {
  struct Case { const char* what; const char* html; std::vector<std::string> items; const char* plain; };
  const Case cases[] = {
      {"two references are two spaces", "a&nbsp;&nbsp;b", {"a  b"}, "a  b"},
      {"between ordinary spaces", "x &nbsp; y", {"x", "  ", " y"}, "x   y"},
      {"raw UTF-8", "a\xC2\xA0\xC2\xA0" "b c\xE2\x80\xAF" "d", {"a  b", " c d"}, "a  b c d"},
      {"a numeric reference", "1&#160;000", {"1 000"}, "1 000"},
      {"one alone in an element", "<p>&nbsp;</p>", {" "}, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart(400);
    run(c.html);
    EXPECT_EQ(texts(), c.items);
    EXPECT_EQ(doc->PLAINTEXT.substr(0, std::string(c.plain).size()), c.plain);
  }
  // The words it joins move to the next line together.
  restart(width("x aaa bb"));
  run("x aaa&nbsp;bbb");
  EXPECT_EQ(texts(), (std::vector<std::string>{"x", "aaa bbb"}));
  EXPECT_EQ(items()[1]->X, 0);
  EXPECT_EQ(items()[1]->Y, 14);
}

// A left margin or padding in percent is of the flow area the element
// stands in, one in em of its face's height.
TEST_F(HtmlFlowTest, RelativeIndents) {
  const int64_t em = BACKEND_GETTEXTHEIGHTSCALEDFONT(1, 1);
  struct Case { const char* what; const char* html; int64_t x; };
  const Case cases[] = {
      {"a formatter's indent", "<p style=\"margin-left: 11%\">x</p>", 44},
      {"nested, of what the outer one leaves", "<div style=\"margin-left:10%\"><p style=\"padding-left:50%\">x</p></div>",
       40 + 180},
      {"in em", "<p style=\"padding-left: 2em\">x</p>", 2 * em},
      {"pixels stay pixels", "<p style=\"margin-left: 11px\">x</p>", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart(400);
    run(c.html);
    EXPECT_EQ(itemWith("x")->X, c.x);
  }
}

// A line breaks only at white space: the pieces of a word that inline
// markup splits ("un<em>believ</em>able", a bold letter inside a word) move
// to the next line together, at every width where the word fits a line.
TEST_F(HtmlFlowTest, AWordSplitByMarkupIsNeverBroken) {
  const std::string html = "<p>aa bb un<em>believ</em>able cc <b>d</b>ee<i>f</i> gg hh</p>";
  const std::vector<std::string> words = {"aa", "bb", "unbelievable", "cc", "deef", "gg", "hh"};
  const int64_t widest = BACKEND_GETTEXTWIDTHSCALEDFONT("unbelievable", BACKEND_ARIAL12BOLDFONT, 1);
  const int64_t whole = width("aa bb unbelievable cc deef gg hh") * 2;
  int64_t checked = 0;
  for (int64_t edge = widest; edge <= whole; ++edge) {
    SCOPED_TRACE(edge);
    restart(edge);
    run(html);
    std::map<int64_t, std::string> lines;
    int64_t previousy = -1, previousend = 0;
    for (const HTMLVIEWITEM* i : items()) {
      lines[i->Y] += i->TEXT;
      EXPECT_LE(i->X + i->WIDTH, edge) << i->TEXT;
      // Items of one line follow each other without a gap or an overlap.
      if (i->Y == previousy) {
        EXPECT_EQ(i->X, previousend) << i->TEXT;
      }
      previousy = i->Y;
      previousend = i->X + i->WIDTH;
    }
    std::vector<std::string> laid;
    for (const auto& [y, text] : lines) {
      std::istringstream in(text);
      for (std::string w; in >> w;) laid.push_back(w);
      EXPECT_NE(text.front(), ' ') << "a line never starts with the space it broke at";
    }
    EXPECT_EQ(laid, words);
    EXPECT_EQ(HTMLVIEW_COLLAPSEWHITESPACE(doc->PLAINTEXT), "aa bb unbelievable cc deef gg hh");
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

// In preformatted text too the runs of one word between tags (a synopsis's
// "(" and the linked type after it) move to the next line together; the
// spaces before the word stay where the line breaks.
TEST_F(HtmlFlowTest, PreformattedRunsOfOneWordMoveTogether) {
  restart(width("void f (type") - 1);
  HTMLVIEW_LAYOUTPRETEXT(*s, "void f (");
  HTMLVIEW_LAYOUTPRETEXT(*s, "type");
  HTMLVIEW_LAYOUTPRETEXT(*s, " x);");
  EXPECT_EQ(texts(), (std::vector<std::string>{"void f ", "(", "type", " x);"}));
  EXPECT_EQ(items()[1]->X, 0);
  EXPECT_EQ(items()[1]->Y, 14);
  EXPECT_EQ(items()[2]->X, items()[1]->WIDTH);
  EXPECT_EQ(items()[0]->WIDTH, width("void f "));
  EXPECT_EQ(doc->ITEMCOUNT, 4);
  // A flowing word after preformatted text it touches goes with it too.
  restart(width("ab cd") + width("ef") - 1);
  run("ab <span style=\"white-space:pre\">cd</span>ef");
  EXPECT_EQ(texts(), (std::vector<std::string>{"ab", " ", "cd", "ef"}));
  EXPECT_EQ(items()[2]->X, 0);
  EXPECT_EQ(items()[3]->Y, 14);
}

// A preformatted run that touches the word before it and is wider than the
// room even after that word moved to a new line is cut where the edge
// falls there: the word leads the new line, no piece lies past the edge,
// and every byte is kept in order.
TEST_F(HtmlFlowTest, APreformattedRunWiderThanTheRoomAfterTheCarriedWordIsCut) {
  const std::string run = "typetypetypetypetypetype";
  restart(width("void f (type") - 1);
  HTMLVIEW_LAYOUTPRETEXT(*s, "void f (");
  HTMLVIEW_LAYOUTPRETEXT(*s, run);
  const std::vector<const HTMLVIEWITEM*> placed = items();
  ASSERT_GE(placed.size(), 4u);
  EXPECT_EQ(placed[0]->TEXT, "void f ");
  EXPECT_EQ(placed[1]->TEXT, "(") << "the word before the run is carried";
  EXPECT_EQ(placed[1]->X, 0);
  EXPECT_EQ(placed[1]->Y, 14);
  EXPECT_EQ(placed[2]->X, placed[1]->WIDTH) << "the run's first piece follows the carried word";
  EXPECT_EQ(placed[2]->Y, 14);
  std::string joined;
  for (const HTMLVIEWITEM* i : placed) {
    EXPECT_LE(i->X + i->WIDTH, s->RIGHTEDGE) << i->TEXT;
    joined += i->TEXT;
  }
  EXPECT_EQ(joined, "void f (" + run);
}

// A word break opportunity lets the line break inside a word, without a
// space; the pieces keep together on one line where they fit.
TEST_F(HtmlFlowTest, AWordBreakOpportunityBreaksWithoutASpace) {
  restart(width("xx java.util."));
  run("xx java.<wbr>util.<wbr>List");
  EXPECT_EQ(texts(), (std::vector<std::string>{"xx", " java.", "util.", "List"}));
  EXPECT_EQ(items()[3]->X, 0);
  EXPECT_EQ(items()[3]->Y, 14);
  EXPECT_EQ(HTMLVIEW_TRIMPLAINEND(doc->PLAINTEXT), "xx java.util.\nList");
}

// A soft hyphen is where a long word may break: the line it leaves ends in
// a visible hyphen, a word that fits shows none, and the plain text keeps
// the word whole.
TEST_F(HtmlFlowTest, ASoftHyphenBreaksAWordWithAHyphen) {
  struct Case { const char* what; std::string edge; std::vector<std::string> lines; std::string plain; };
  const Case cases[] = {
      {"the word fits", "xx supercalifragilistic", {"xx supercalifragilistic"}, "xx supercalifragilistic"},
      {"one break", "xx supercali-", {"xx supercali-", "fragilistic"}, "xx supercali\nfragilistic"},
      {"a break at each hyphen", "super-", {"xx", "super-", "cali-", "fragi-", "listic"},
       "xx\nsuper\ncali\nfragi\nlistic"},
      // A break is taken only where its hyphen fits: the piece that would
      // leave it no room goes on with the next line.
      {"no room for the hyphen after a piece", "xx supercali", {"xx super-", "califragilistic"},
       "xx super\ncalifragilistic"},
      {"no room for the hyphen after the first piece", "xx super", {"xx", "super-", "califragi-", "listic"},
       "xx\nsuper\ncalifragi\nlistic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart(width(c.edge));
    run("xx super&shy;cali&shy;fragi\xC2\xADlistic");
    std::vector<std::string> lines;
    int64_t y = -1;
    for (const HTMLVIEWITEM* i : items()) {
      if (i->Y != y) lines.emplace_back();
      y = i->Y;
      lines.back() += i->TEXT;
      EXPECT_LE(i->X + i->WIDTH, s->RIGHTEDGE) << i->TEXT;
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(HTMLVIEW_TRIMPLAINEND(doc->PLAINTEXT), c.plain);
  }
}

// A word longer than its line is cut where the edge falls, its pieces in
// their own faces, none of them past the edge.
TEST_F(HtmlFlowTest, AWordLongerThanItsLineIsCutAtTheEdge) {
  s->RIGHTEDGE = width("unbel");
  run("<p>un<em>believ</em>able</p>");
  std::string joined;
  for (const HTMLVIEWITEM* i : items()) {
    EXPECT_LE(i->X + i->WIDTH, s->RIGHTEDGE) << i->TEXT;
    joined += i->TEXT;
  }
  EXPECT_EQ(joined, "unbelievable");
  // The first line is filled before the cut.
  EXPECT_EQ(items().front()->TEXT, "un");
  EXPECT_EQ(items()[1]->Y, 0);
}

TEST_F(HtmlFlowTest, ALineEndInADataCellIsASpace) {
  s->INTABLE = s->CELLOPEN = -1;
  EXPECT_TRUE(HTMLVIEW_ADDTEXTITEM(*s, "cell"));
  HTMLVIEW_NEXTLINE(*s, 0);
  EXPECT_EQ(doc->PLAINTEXT, "cell ");
  HTMLVIEW_NEXTLINE(*s, 0);
  EXPECT_EQ(doc->PLAINTEXT, "cell ");
  s->CELLOPEN = 0;
  HTMLVIEW_NEXTLINE(*s, 0);
  EXPECT_EQ(doc->PLAINTEXT, "cell \n");
}

TEST_F(HtmlFlowTest, RulesSpanTheFlowArea) {
  s->STYLE.LEFTEDGE = 20;
  EXPECT_TRUE(HTMLVIEW_ADDTEXTITEM(*s, "x"));
  HTMLVIEW_ADDRULE(*s);
  const HTMLVIEWITEM* rule = doc->LASTITEM;
  EXPECT_EQ(rule->KIND, HTMLVIEW_ITEMRULE);
  EXPECT_EQ(rule->X, 20);
  EXPECT_EQ(rule->Y, 14 + 4);
  EXPECT_EQ(rule->WIDTH, 380);
  EXPECT_EQ(rule->HEIGHT, 1);
  EXPECT_EQ(rule->COLOR, HTMLFIXTURETEXT);
  EXPECT_EQ(s->PENY, 24);
  s->RIGHTEDGE = 10;
  HTMLVIEW_ADDRULE(*s);
  EXPECT_EQ(doc->LASTITEM->WIDTH, 1);
}

struct HANDLERCALL {
  bool RESULT;
  int64_t WIDTH, HEIGHT;  // 0: no image
  int64_t CALLS;
};
HANDLERCALL HANDLER;
bool testHandler(const std::string&, int64_t userdata, RASTERIMAGE** out, std::string* error) {
  ++HANDLER.CALLS;
  EXPECT_EQ(userdata, 77);
  if (HANDLER.WIDTH > 0) {
    BACKENDIMAGE* buffer = BACKEND_CREATEIMAGE(HANDLER.WIDTH, HANDLER.HEIGHT, 0xFF000000u, 32);
    EXPECT_TRUE(RASTERIMAGE_NEWRECORD(buffer, static_cast<int32_t>(HANDLER.WIDTH),
                                      static_cast<int32_t>(HANDLER.HEIGHT), RASTERFORMAT_BMP, 0, out, error));
  }
  return HANDLER.RESULT;
}

TEST_F(HtmlFlowTest, ImagesThroughTheHandler) {
  doc->IMAGEHANDLER = testHandler;
  doc->IMAGEHANDLERDATA = 77;
  struct Case { const char* what; bool result; int64_t width, height; bool placed; int64_t placedwidth; };
  const Case cases[] = {
      {"true with an image: used", true, 50, 20, true, 50},
      {"ten pixels too wide: shrunk to the flow width", true, 410, 41, true, 400},
      {"true without an image: fails", true, 0, 0, false, 0},
      {"false with one left behind: destroyed, then no file", false, 30, 30, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HANDLER = {c.result, c.width, c.height, 0};
    const int32_t before = doc->ITEMCOUNT;
    EXPECT_TRUE(HTMLVIEW_ADDTEXTITEM(*s, "text"));
    const HTMLVIEWITEM* text = doc->LASTITEM;
    EXPECT_EQ(HTMLVIEW_ADDIMAGEITEM(*s, "missing-image.png", "Logo"), c.placed);
    EXPECT_EQ(HANDLER.CALLS, 1);
    EXPECT_EQ(doc->ITEMCOUNT, before + (c.placed ? 2 : 1));
    if (c.placed) {
      const HTMLVIEWITEM* item = doc->LASTITEM;
      EXPECT_EQ(item->KIND, HTMLVIEW_ITEMIMAGE);
      EXPECT_EQ(item->WIDTH, c.placedwidth);
      EXPECT_EQ(item->X, 0);
      EXPECT_EQ(item->Y, text->Y + 14) << "on the line under the text, 14 high at the least";
      EXPECT_EQ(item->TEXT, "Logo");
      EXPECT_EQ(s->PENX, c.placedwidth);
      EXPECT_EQ(doc->PLAINTEXT.substr(doc->PLAINTEXT.size() - 6), "[Logo]");
    }
    EXPECT_EQ(doc->LAYOUTFAILED, 0);
    HTMLVIEW_NEXTLINE(*s, 2);
  }
  ASSERT_EQ(items()[1]->HEIGHT, 20);
  EXPECT_EQ(items()[3]->HEIGHT, 40);  // the height shrinks with the width
  // An image tag ends its line 2 rows under the picture.
  HANDLER = {true, 50, 20, 0};
  const int64_t top = s->PENY;
  HTMLVIEW_HANDLETAG(*s, "img", " src=missing-image.png alt=Logo", 0, 0);
  ASSERT_EQ(doc->LASTITEM->KIND, HTMLVIEW_ITEMIMAGE);
  EXPECT_EQ(doc->LASTITEM->Y, top);
  EXPECT_EQ(s->PENY, top + 20 + 2);
  EXPECT_EQ(s->LINEHASCONTENT, 0);
}

TEST_F(HtmlFlowTest, ImageFilesThatCannotBeReadFailQuietly) {
  const std::filesystem::path folder = scratchFolderFor("HtmlFlow.unreadable");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string dir = folder.string();
  const std::string fifo = dir + "/pipe.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  doc->BASEPATH = dir;
  for (const char* source : {"pipe.png", "absent.png", "", "#x", "http://host/a.png", "//host/a.png"}) {
    SCOPED_TRACE(source);
    EXPECT_FALSE(HTMLVIEW_ADDIMAGEITEM(*s, source, "x"));
  }
  EXPECT_EQ(doc->ITEMCOUNT, 0);
  EXPECT_EQ(doc->LAYOUTFAILED, 0);
  EXPECT_EQ(doc->LASTERROR, "");
  std::filesystem::remove_all(folder);
}

// The smallest GIF: one white pixel.
const uint8_t ONEPIXELGIF[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                               '!', 0xF9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};

// Without a handler the source is read from the file it names beside the
// document; a file that cannot be read shows the image's label at once.
TEST_F(HtmlFlowTest, ImageFilesBesideTheDocument) {
  const std::filesystem::path folder = scratchFolderFor("HtmlFlow.files");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "img");
  {
    std::ofstream out(folder / "img" / "dot.gif", std::ios::binary);
    out.write(reinterpret_cast<const char*>(ONEPIXELGIF), sizeof ONEPIXELGIF);
  }
  ASSERT_EQ(mkfifo((folder / "img" / "pipe.gif").c_str(), 0600), 0);
  doc->BASEPATH = folder.string();
  EXPECT_TRUE(HTMLVIEW_ADDIMAGEITEM(*s, "img/dot.gif", "Dot"));
  ASSERT_EQ(doc->ITEMCOUNT, 1);
  EXPECT_EQ(doc->LASTITEM->KIND, HTMLVIEW_ITEMIMAGE);
  EXPECT_EQ(doc->LASTITEM->WIDTH, 1);
  EXPECT_EQ(doc->LASTITEM->HEIGHT, 1);
  EXPECT_EQ(doc->PLAINTEXT, "[Dot]");
  HTMLVIEW_NEXTLINE(*s, 0);
  HTMLVIEW_HANDLETAG(*s, "img", " src=img/pipe.gif alt=Pipe", 0, 0);
  EXPECT_EQ(doc->LASTITEM->KIND, HTMLVIEW_ITEMTEXT);
  EXPECT_EQ(doc->LASTITEM->TEXT, "[Pipe]");
  EXPECT_EQ(doc->LAYOUTFAILED, 0);
  std::filesystem::remove_all(folder);
}

// A source written percent-encoded names the file it decodes to; a file
// whose name holds the "%" as written is taken first.
TEST_F(HtmlFlowTest, PercentEncodedImageSources) {
  const std::filesystem::path folder = scratchFolderFor("HtmlFlow.percent");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const char* name : {"my image.gif", "caf\xC3\xA9.gif", "100%25.gif"}) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(ONEPIXELGIF), sizeof ONEPIXELGIF);
  }
  doc->BASEPATH = folder.string();
  struct Case { const char* what; const char* source; bool shown; };
  const Case cases[] = {
      {"a space", "my%20image.gif", true},
      {"UTF-8 bytes", "caf%C3%A9.gif", true},
      {"lower-case digits", "caf%c3%a9.gif", true},
      {"a name that holds the escape as written", "100%25.gif", true},
      {"an escape with one digit stays as written", "my%2image.gif", false},
      {"a decoded NUL is no name", "my%00image.gif", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HTMLVIEW_ADDIMAGEITEM(*s, c.source, "alt"), c.shown);
    HTMLVIEW_NEXTLINE(*s, 0);
  }
  std::filesystem::remove_all(folder);
}

TEST_F(HtmlFlowTest, ImagePixelBudget) {
  doc->IMAGEHANDLER = testHandler;
  doc->IMAGEHANDLERDATA = 77;
  s->IMAGEPIXELS = HTMLVIEW_MAXIMAGEPIXELS - 6;
  HANDLER = {true, 3, 2, 0};
  EXPECT_TRUE(HTMLVIEW_ADDIMAGEITEM(*s, "a", ""));  // uses the budget up exactly
  EXPECT_EQ(s->IMAGEPIXELS, HTMLVIEW_MAXIMAGEPIXELS);
  HANDLER = {true, 1, 1, 0};
  EXPECT_FALSE(HTMLVIEW_ADDIMAGEITEM(*s, "b", ""));
  EXPECT_EQ(doc->LAYOUTFAILED, -1);
  EXPECT_EQ(doc->LASTERROR, "HTML images exceed the 33,554,432 pixel document safety limit");
  EXPECT_EQ(doc->ITEMCOUNT, 1);
}

TEST_F(HtmlFlowTest, ItemLimit) {
  for (int64_t i = 0; i < HTMLVIEW_MAXITEMS; ++i) ASSERT_TRUE(HTMLVIEW_ADDTEXTITEM(*s, "x"));
  EXPECT_EQ(doc->LAYOUTFAILED, 0);
  EXPECT_FALSE(HTMLVIEW_ADDTEXTITEM(*s, "y"));
  EXPECT_EQ(doc->ITEMCOUNT, HTMLVIEW_MAXITEMS);
  EXPECT_EQ(doc->LAYOUTFAILED, -1);
  EXPECT_EQ(doc->LASTERROR, "HTML layout reached the 65,536 item safety limit");
  EXPECT_EQ(HTMLVIEW_ADDTABLECELLBOX(*s, 0, 0, 10, 0), nullptr);
  HTMLVIEW_ADDRULE(*s);
  EXPECT_EQ(doc->ITEMCOUNT, HTMLVIEW_MAXITEMS);
  EXPECT_EQ(doc->LASTITEM->TEXT, "x");
}

TEST_F(HtmlFlowTest, CellBoxesStayOutOfTheLine) {
  EXPECT_TRUE(HTMLVIEW_ADDTEXTITEM(*s, "x"));
  const int64_t penx = s->PENX;
  HTMLVIEWITEM* box = HTMLVIEW_ADDTABLECELLBOX(*s, 5, 6, 70, 0xFFABCDEFu);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->KIND, HTMLVIEW_ITEMCELL);
  EXPECT_EQ((std::vector<int64_t>{box->X, box->Y, box->WIDTH, box->HEIGHT}), (std::vector<int64_t>{5, 6, 70, 22}));
  EXPECT_EQ(box->COLOR, THEME_GETCOLOR(0));
  EXPECT_EQ(box->BACKGROUNDCOLOR, 0xFFABCDEFu);
  EXPECT_EQ(s->PENX, penx);
  EXPECT_EQ(s->LINEFIRSTITEM, doc->FIRSTITEM);
}

TEST(HtmlFlow, SmallPresentationImages) {
  struct Case { const char* attributes; bool small; };
  const Case cases[] = {{" width=32 height=32", true},   {" width=33 height=1", false},
                        {" width=32", false},            {" width=-1 height=5", false},
                        {" width=16px height=16px", true}, {" width='' height=3", false},
                        {" width=x height=3", true},     {" width=32.4 height=0", true},
                        {" width=32.6 height=0", false}, {" width=3 height=''", false},
                        {" width=3 height", false},      {" width=3 height=-1", false},
                        {" width=1 height=33", false}};
  for (const Case& c : cases) EXPECT_EQ(HTMLVIEW_ISSMALLPRESENTATIONIMAGE(c.attributes), c.small) << c.attributes;
}

}  // namespace
