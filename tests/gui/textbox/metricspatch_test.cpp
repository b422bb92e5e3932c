// The metrics cache patched in place after an edit inside one line, in the
// untracked form (the text kept in the key) and the tracked form (the
// source-change record), against the full pass it replaces.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/textboxpatch.h"
#include "textboxfixture.h"

namespace {

// Lines of `length` letters; line `wide` (when not -1) has `widelength`.
std::string lines(int64_t count, int64_t length, int64_t wide = -1, int64_t widelength = 0) {
  std::string t;
  for (int64_t i = 0; i < count; ++i) {
    t.append(static_cast<size_t>(i == wide ? widelength : length), static_cast<char>('a' + i % 26));
    t += '\n';
  }
  return t;
}

class MetricsPatchTest : public TextBoxFixture {
 public:
  TEXTBOXDATA* BOX() { return D; }
  WIDGET_STRUCT_* WIDGET() { return W; }
  void TRACK(bool on) {
    D->SEMANTICLOOKUP = 0;
    if (on) { EXPECT_TRUE(TEXTBOX_SETRENDEROBSERVATIONSERIALTRACKING(W, true)); }
  }
  // One metrics pass; true when it did not measure everything again (a full
  // pass clears this spare state byte, a patch never touches it).
  bool PASS() {
    D->ROWSTATEB[TEXTBOX_ROWCHECKPOINTS - 1] = 5;
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    const bool kept = D->ROWSTATEB[TEXTBOX_ROWCHECKPOINTS - 1] == 5;
    D->ROWSTATEB[TEXTBOX_ROWCHECKPOINTS - 1] = 0;
    return kept;
  }
  void TYPE(int64_t at, std::string_view text) {
    TEXTBOX_COLLAPSESELECTION(D, at);
    ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, text));
  }
  void ERASE(int64_t from, int64_t to) {
    TEXTBOX_COLLAPSESELECTION(D, from);
    TEXTBOX_EXTENDSELECTION(D, to);
    TEXTBOX_DELETESELECTION(D);
  }
  // The cache agrees with a full pass over the same text and settings.
  void EXPECTLIKEFULLPASS(bool tracked) {
    textboxpatch::Settings s;
    s.TRACKED = tracked;
    s.WIDTH = W->WIDTH;
    s.HMODE = D->HSCROLLBARMODE;
    s.SYNTAX = D->SYNTAXMODE == 1;
    s.WRAP = D->WORDWRAP != 0;
    WIDGET_STRUCT_* fw = textboxpatch::fullPassTwin(s, W);
    ASSERT_NE(fw, nullptr);
    EXPECT_EQ(textboxpatch::compare(W, fw), "");
    STANDARDWIDGETS_DISPOSE(fw);
  }
};

TEST_F(MetricsPatchTest, PrefixAndSuffixAcrossBlocks) {
  struct Case {
    int64_t length, diff;  // one byte differs at diff (-1: none)
    int64_t prefix, suffix;
  } cases[] = {
      {0, -1, 0, 0},          {1, 0, 0, 0},           {4095, -1, 4095, 0},    {4096, -1, 4096, 0},
      {4097, 4096, 4096, 0},  {10000, 0, 0, 9999},    {10000, 4095, 4095, 5904}, {10000, 4096, 4096, 5903},
      {10000, 8191, 8191, 1808}, {10000, 9999, 9999, 0}, {12288, 6000, 6000, 6287},
  };
  for (const Case& c : cases) {
    std::string a(static_cast<size_t>(c.length), 'q');
    for (int64_t i = 0; i < c.length; ++i) a[static_cast<size_t>(i)] = static_cast<char>('a' + i % 23);
    std::string b = a;
    if (c.diff >= 0) b[static_cast<size_t>(c.diff)] = '#';
    const int64_t p = TEXTBOX_MATCHINGPREFIXLENGTH(a, b, c.length);
    EXPECT_EQ(p, c.prefix) << c.length << " " << c.diff;
    EXPECT_EQ(TEXTBOX_MATCHINGSUFFIXLENGTH(a, b, c.length, c.length, c.length, p), c.diff < 0 ? 0 : c.suffix)
        << c.length << " " << c.diff;
  }
  // the suffix never reaches into the prefix: "aXa" against "aa"
  EXPECT_EQ(TEXTBOX_MATCHINGPREFIXLENGTH("aXa", "aa", 2), 1);
  EXPECT_EQ(TEXTBOX_MATCHINGSUFFIXLENGTH("aXa", "aa", 3, 2, 2, 1), 1);
  EXPECT_EQ(TEXTBOX_MATCHINGSUFFIXLENGTH("aaaa", "aaa", 4, 3, 3, 3), 0);
  // a limit beyond either length is held to the shorter
  EXPECT_EQ(TEXTBOX_MATCHINGPREFIXLENGTH("abc", "abd", 99), 2);
  EXPECT_EQ(TEXTBOX_MATCHINGPREFIXLENGTH("abc", "abc", -4), 0);
}

TEST_F(MetricsPatchTest, ChangedRangeAndLineVisibility) {
  EXPECT_TRUE(TEXTBOX_CHANGEDRANGEHASNONEWLINES("ab\ncd", "abX\ncd", 2, 2, 3));
  EXPECT_FALSE(TEXTBOX_CHANGEDRANGEHASNONEWLINES("ab\ncd", "abcd", 2, 3, 2));
  EXPECT_FALSE(TEXTBOX_CHANGEDRANGEHASNONEWLINES("abcd", "ab\rcd", 2, 2, 3));
  ASSERT_NE(MAKE("a\nb\r\nc\rd"), nullptr);
  EXPECT_TRUE(TEXTBOX_CHANGEDLINEISVISIBLE(D, TEXT(), 5));
  D->LINEVISIBILITYHANDLER = textboxpatch::hideEverySeventh;
  // CR LF counts once: "d" is logical line 3, hidden
  EXPECT_FALSE(TEXTBOX_CHANGEDLINEISVISIBLE(D, TEXT(), 7));
  EXPECT_TRUE(TEXTBOX_CHANGEDLINEISVISIBLE(D, TEXT(), 5));
}

// Typing into a line of 10,000 bytes: checkpoints after the line move by one,
// their rows and logical lines stay, and the cache is what a full pass gives.
TEST_F(MetricsPatchTest, TypingIntoALinePatches) {
  for (bool tracked : {false, true}) {
    ASSERT_NE(MAKE(lines(100, 99), -1, 0, 300, 200), nullptr);
    TRACK(tracked);
    ASSERT_EQ(D->TEXT.LENGTH, 10000);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    ASSERT_GE(D->METRICSROWCOUNT, 2);
    std::vector<int64_t> index(D->METRICSROWINDEX, D->METRICSROWINDEX + D->METRICSROWCOUNT);
    std::vector<int64_t> start(D->METRICSROWSTART, D->METRICSROWSTART + D->METRICSROWCOUNT);
    std::vector<int64_t> line(D->METRICSROWLINE, D->METRICSROWLINE + D->METRICSROWCOUNT);
    TYPE(50 * 100 + 10, "x");
    EXPECT_TRUE(PASS()) << tracked;
    EXPECT_EQ(D->METRICSTEXTLENGTH, 10001);
    EXPECT_EQ(D->OBSERVEDMETRICSTRACKED, tracked ? -1 : 0);
    ASSERT_EQ(D->METRICSROWCOUNT, static_cast<int64_t>(start.size()));
    int64_t moved = 0;
    for (size_t k = 0; k < start.size(); ++k) {
      EXPECT_EQ(D->METRICSROWSTART[k], start[k] + (start[k] > 50 * 100 + 99 ? 1 : 0)) << k;
      EXPECT_EQ(D->METRICSROWINDEX[k], index[k]) << k;
      EXPECT_EQ(D->METRICSROWLINE[k], line[k]) << k;
      moved += start[k] > 50 * 100 + 99;
    }
    EXPECT_GT(moved, 0);
    EXPECTLIKEFULLPASS(tracked);
    // the next keystroke patches again
    TYPE(50 * 100 + 11, "y");
    EXPECT_TRUE(PASS()) << tracked;
    EXPECTLIKEFULLPASS(tracked);
  }
}

TEST_F(MetricsPatchTest, WhatIsPatchedAndWhatIsRefused) {
  const std::string plain = lines(100, 99);
  const std::string widest = lines(100, 99, 10, 150);  // line 10 starts at 1000
  const std::string narrow = lines(410, 9);             // 90-pixel lines
  struct Case {
    const char* what;
    std::string text;
    int64_t wrap, width, hmode;
    std::function<void(MetricsPatchTest&)> edit;
    bool patched;
  } cases[] = {
      {"4,095 bytes never have checkpoints", std::string(4000, 'a') + "\n" + std::string(94, 'b'), 0, 300, 0,
       [](MetricsPatchTest& t) { t.TYPE(10, "x"); }, false},
      // the line patch refuses it; the wrapped-row checkpoints patch it
      {"a wrapped text", plain, -1, 300, 0, [](MetricsPatchTest& t) { t.TYPE(10, "x"); }, true},
      {"deleting from the widest line", widest, 0, 300, 0, [](MetricsPatchTest& t) { t.ERASE(1010, 1011); }, false},
      {"deleting from another line", widest, 0, 300, 0, [](MetricsPatchTest& t) { t.ERASE(2010, 2011); }, true},
      {"a line just narrower than the content", narrow, 0, 200, 1,
       [](MetricsPatchTest& t) { t.TYPE(55, "1234567"); }, true},
      {"a line wider than the content with the bar hidden", narrow, 0, 200, 1,
       [](MetricsPatchTest& t) { t.TYPE(55, "12345678"); }, false},
      {"an inserted LF", plain, 0, 300, 0, [](MetricsPatchTest& t) { t.TYPE(510, "\n"); }, false},
      {"a deleted LF", plain, 0, 300, 0, [](MetricsPatchTest& t) { t.ERASE(599, 600); }, false},
      {"a zoom change", plain, 0, 300, 0,
       [](MetricsPatchTest& t) {
         t.BOX()->ZOOM = 150;
         t.TYPE(510, "x");
       },
       false},
      {"a font change", plain, 0, 300, 0,
       [](MetricsPatchTest& t) {
         t.BOX()->FONT = 1;
         t.TYPE(510, "x");
       },
       false},
      {"a size change", plain, 0, 300, 0,
       [](MetricsPatchTest& t) {
         t.WIDGET()->WIDTH = 320;
         t.TYPE(510, "x");
       },
       false},
  };
  for (const Case& c : cases) {
    for (bool tracked : {false, true}) {
      ASSERT_NE(MAKE(c.text, -1, c.wrap, c.width, 200), nullptr);
      D->HSCROLLBARMODE = c.hmode;
      TRACK(tracked);
      TEXTBOX_UPDATESCROLLMETRICS(W, D);
      EXPECT_EQ(D->HSCROLLBARSHOWN, 0) << c.what;
      c.edit(*this);
      EXPECT_EQ(PASS(), c.patched) << c.what << (tracked ? ", tracked" : ", untracked");
      EXPECTLIKEFULLPASS(tracked);
    }
  }
}

// Text put between a CR and its LF splits one break into two; emptying the
// bytes between a CR and an LF joins two into one. Both change the line count.
TEST_F(MetricsPatchTest, EditsBetweenCrAndLfAreRefused) {
  std::string split = lines(60, 99);
  split.replace(1099, 1, "\r\n");  // line 10 ends in CR LF
  std::string join = lines(60, 99);
  join.replace(1099, 1, "\rx\n");  // a line of one letter between a CR and an LF
  for (bool tracked : {false, true}) {
    ASSERT_NE(MAKE(split, -1, 0, 300, 200), nullptr);
    TRACK(tracked);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    const int64_t rows = D->VISUALLINECOUNT;
    D->SELSTART = D->SELEND = D->CARET = D->ANCHOR = 1100;  // between the CR and the LF
    ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "y"));
    EXPECT_FALSE(PASS());
    EXPECT_EQ(D->VISUALLINECOUNT, rows + 1);
    EXPECTLIKEFULLPASS(tracked);

    ASSERT_NE(MAKE(join, -1, 0, 300, 200), nullptr);
    TRACK(tracked);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    const int64_t before = D->VISUALLINECOUNT;
    ERASE(1100, 1101);
    // the editing core does not offer the join as a single-line edit
    EXPECT_EQ(D->OBSERVEDSINGLELINEEDIT, 0);
    EXPECT_FALSE(PASS());
    EXPECT_EQ(D->VISUALLINECOUNT, before - 1);
    EXPECTLIKEFULLPASS(tracked);
    ERASE(50, 51);
    EXPECT_EQ(D->OBSERVEDSINGLELINEEDIT, tracked ? -1 : 0) << "a letter elsewhere is";
  }
}

// A long wrapped text: a keystroke wraps again only the rows between the
// wrapped-row checkpoints around its line, and the cache still equals a
// full pass; what the wrapped patch cannot be sure of takes a full pass.
TEST_F(MetricsPatchTest, WrappedRowsArePatchedAroundTheEditedLine) {
  // 390-pixel lines, two rows each at 285 pixels; line 150 (from 6000) is
  // the widest, so that narrowing another line keeps the widest
  const std::string plain = lines(200, 39, 150, 45);
  const std::string few = lines(110, 39);     // 220 rows
  struct Case {
    const char* what;
    std::string text;
    int64_t height;
    std::function<void(MetricsPatchTest&)> edit;
    bool patched;
    int64_t rowchange;
  } cases[] = {
      {"a letter typed in the middle", plain, 200, [](MetricsPatchTest& t) { t.TYPE(4000 + 5, "x"); }, true, 0},
      {"a line grown by a third row", plain, 200,
       [](MetricsPatchTest& t) { t.TYPE(4000 + 5, std::string(20, 'w')); }, true, 1},
      {"a line cut to one row", plain, 200, [](MetricsPatchTest& t) { t.ERASE(4000 + 2, 4000 + 30); }, true, -1},
      {"the first line", plain, 200, [](MetricsPatchTest& t) { t.TYPE(3, "yy"); }, true, 0},
      {"the last line, after the last checkpoint", plain, 200,
       [](MetricsPatchTest& t) { t.TYPE(7990, std::string(25, 'w')); }, true, 1},
      {"a selection replaced inside a line", plain, 200,
       [](MetricsPatchTest& t) {
         t.BOX()->SELSTART = t.BOX()->ANCHOR = 4010;
         t.BOX()->SELEND = t.BOX()->CARET = 4015;
         ASSERT_TRUE(TEXTBOX_INSERTTEXT(t.BOX(), "Q"));
       },
       true, 0},
      {"an inserted LF", plain, 200, [](MetricsPatchTest& t) { t.TYPE(4005, "\n"); }, false, 1},
      {"a deleted LF", plain, 200, [](MetricsPatchTest& t) { t.ERASE(4039, 4040); }, false, -1},
      {"an outside write after the edit", plain, 200,
       [](MetricsPatchTest& t) {
         t.TYPE(4005, "x");
         std::string other = TEXTBOX_TEXT(t.BOX()).data();
         other[10] = '\n';
         EXPECT_TRUE(GUITEXT_ASSIGN(t.BOX()->TEXT, other));
       },
       false, 1},
      {"two edits since the pass", plain, 200,
       [](MetricsPatchTest& t) {
         t.TYPE(4005, "x");
         t.TYPE(6005, "y");
       },
       false, 0},
      {"the vertical bar would come", few, 14 * 220 + 15,
       [](MetricsPatchTest& t) { t.TYPE(5, std::string(25, 'w')); }, false, 1},
  };
  for (const Case& c : cases) {
    for (bool tracked : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (tracked ? ", tracked" : ", untracked"));
      ASSERT_NE(MAKE(c.text, -1, -1, 300, c.height), nullptr);
      TRACK(tracked);
      TEXTBOX_UPDATESCROLLMETRICS(W, D);
      ASSERT_GT(D->WRAPROWCOUNT, 1);
      const int64_t rows = D->VISUALLINECOUNT;
      c.edit(*this);
      EXPECT_FALSE(TEXTBOX_TRYUPDATELINEMETRICS(D, TEXTBOX_VISUALTEXT(D), TEXTBOX_VISUALTEXT(D)));
      EXPECT_EQ(PASS(), c.patched);
      EXPECT_EQ(D->VISUALLINECOUNT, rows + c.rowchange);
      EXPECTLIKEFULLPASS(tracked);
    }
  }
}

// With the horizontal bar shown the editing core tracks no edit (the
// source-change record stays empty), yet the editing core's own record of
// its last edit lets the pass patch the cache; a write through the record
// after the edit, or a second edit, takes a full pass.
TEST_F(MetricsPatchTest, UntrackedEditsPatchFromTheLastEditRecord) {
  const std::string wide = lines(100, 99, 10, 150);  // line 10 is wider than the box
  struct Case {
    const char* what;
    std::function<void(MetricsPatchTest&)> edit;
    bool patched;
  } cases[] = {
      {"a letter typed", [](MetricsPatchTest& t) { t.TYPE(5005, "x"); }, true},
      {"a letter deleted", [](MetricsPatchTest& t) { t.ERASE(5005, 5006); }, true},
      {"a write through the record after it",
       [](MetricsPatchTest& t) {
         t.TYPE(5005, "x");
         std::string other(TEXTBOX_TEXT(t.BOX()));
         other[3] = 'Z';
         EXPECT_TRUE(GUITEXT_ASSIGN(t.BOX()->TEXT, other));
       },
       false},
      {"two edits", [](MetricsPatchTest& t) { t.TYPE(5005, "x"); t.TYPE(7005, "y"); }, false},
  };
  for (const Case& c : cases) {
    for (bool tracked : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (tracked ? ", tracked" : ", untracked"));
      ASSERT_NE(MAKE(wide, -1, 0, 300, 200), nullptr);
      D->HSCROLLBARMODE = 1;
      TRACK(tracked);
      TEXTBOX_UPDATESCROLLMETRICS(W, D);
      ASSERT_EQ(D->HSCROLLBARSHOWN, -1);
      c.edit(*this);
      EXPECT_EQ(D->OBSERVEDSINGLELINEEDIT, 0);
      EXPECT_EQ(PASS(), c.patched);
      EXPECTLIKEFULLPASS(tracked);
    }
  }
}

// The comment states recorded at the checkpoints: the untracked patch drops
// those after the edited line; the tracked one keeps them unless the line
// holds a comment delimiter, whose meaning a quote or an apostrophe typed
// before it can change.
TEST_F(MetricsPatchTest, CommentStatesAfterTheEditedLine) {
  std::string t = lines(100, 99);
  t.replace(500, 9, "x /' open");    // line 5 opens a block comment
  t.replace(4000, 9, "shut '/ z");   // line 40 closes it
  struct Case {
    bool tracked;
    int64_t at;
    const char* typed;
    bool keepsstates;
  } cases[] = {
      {false, 1510, "k", false},  // untracked: dropped after any edited line
      {true, 1510, "k", true},    // tracked, a line without delimiter
      {true, 500, "'", false},    // the apostrophe turns the opener into a line comment
      {true, 500, "\"", false},   // a quote hides it in a string
  };
  for (const Case& c : cases) {
    ASSERT_NE(MAKE(t, -1, 0, 300, 200), nullptr);
    D->SYNTAXMODE = 1;
    TRACK(c.tracked);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    ASSERT_TRUE(TEXTBOX_CANCACHEVELMARCOMMENTSTATE(D));
    int64_t open = 0;
    for (int64_t k = 0; k < D->METRICSROWCOUNT; ++k) open += D->ROWSTATEA[k] != 0;
    ASSERT_GT(open, 0);
    TYPE(c.at, c.typed);
    EXPECT_TRUE(PASS()) << c.at << c.typed;
    int64_t valid = 0;
    for (int64_t k = 0; k < D->METRICSROWCOUNT; ++k) valid += D->METRICSROWSTART[k] > c.at && D->ROWSTATEVALID[k];
    EXPECT_EQ(valid > 0, c.keepsstates) << c.at << c.typed;
    EXPECT_EQ(textboxpatch::checkCheckpoints(D, TEXTBOX_VISUALTEXT(D), TEXTBOX_CONTENTWIDTH(W, D)), "")
        << c.at << c.typed;
  }
}

// Random one-line (and other) edits of texts of 4,096 bytes and more, both
// key forms: the patched cache equals a full pass (the fuzz target runs the
// same property on the fuzzer's inputs).
TEST_F(MetricsPatchTest, PatchedCacheEqualsAFullPass) {
  std::mt19937 rng(2029);
  int64_t patched = 0, steps = 0;
  for (int round = 0; round < 120; ++round) {
    std::string bytes(static_cast<size_t>(4 + rng() % 80), '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    bytes[0] = static_cast<char>(round);  // every combination of the settings
    steps += (static_cast<int64_t>(bytes.size()) - 4) / 4;
    const std::string fault =
        TEXTBOXPROPERTYPATCH(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &patched);
    ASSERT_EQ(fault, "") << "round " << round;
  }
  // most edits stay inside a line and are patched
  EXPECT_GT(patched * 3, steps) << patched << " of " << steps;
}

}  // namespace
