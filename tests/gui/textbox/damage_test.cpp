// Render damage of a text box: the rectangle to repaint between a kept
// observation and the present one, and advancing a kept observation.
#include <string>

#include "observationfixture.h"

namespace {

// Compares two observations of one box, byte strings taken before and after a change, and checks
// the rectangle the box asks to repaint. A test paints first, because painting records the caret's
// box in D, observes, makes its change, observes again and asks for the damage without a second
// painting. An answer of false means that no partial rectangle will do. The rectangles start at
// -7, so that outputs cleared to 0 can be told from outputs never written.
struct RECT {
  int64_t X = -7, Y = -7, W = -7, H = -7;
  bool operator==(const RECT& o) const { return X == o.X && Y == o.Y && W == o.W && H == o.H; }
};

// Lets a failed comparison print the four numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.X << ", " << r.Y << ", " << r.W << ", " << r.H << ")";
}

// Each line is 20 equal letters and a line feed, so row r, counted from 0, starts at offset 21 *
// r. Offset 25 is thus four bytes into row 1. The text has 210 bytes.
std::string tenLines() {
  std::string t;
  for (int i = 0; i < 10; ++i) t += std::string(20, static_cast<char>('a' + i)) + "\n";
  return t;
}

class DamageTest : public ObservationFixture {
 protected:
  // Painted at a fixed clock, so the caret rectangle is recorded.
  void PAINT() {
    FAKECLOCK::RESET(1000.25);
    TEXTBOX_RENDER(W);
  }
  // The caret is shown at a quarter past the second and hidden at three quarters. Observing at the
  // painting's clock time keeps the blink from adding a difference of its own.
  std::string AT025() {
    FAKECLOCK::RESET(1000.25);
    return OBSERVE();
  }
  bool ROWDAMAGE(const std::string& previous, const std::string& current, RECT& r) {
    return TEXTBOX_GETCURSORROWRENDERDAMAGE(W, previous, current, &r.X, &r.Y, &r.W, &r.H);
  }
  // What the last painting recorded, not where the caret is now: after a move without a new
  // painting this is still the old place.
  RECT CARETBOX() const { return {D->RENDERDAMAGEX, D->RENDERDAMAGEY, D->RENDERDAMAGEW, D->RENDERDAMAGEH}; }
  // The recorded caret box widened to the whole box: the same top and height, but from the left
  // edge across the full width.
  RECT BAND() const { return {W->ABSX, D->RENDERDAMAGEY, W->WIDTH, D->RENDERDAMAGEH}; }
  // The top of a shown row's caret box.
  int64_t ROWTOP(int64_t row) const {
    // The caret box begins 2 pixels above its row and is 4 higher than a line, so it reaches 2
    // pixels beyond the row on both sides.
    return W->ABSY + TEXTBOX_TEXTPADDING(D) + TEXTBOX_LINEHEIGHT(D) * (row - D->SCROLLY) - 2;
  }
  // A failed assertion here leaves only this helper; the test that called it goes on.
  void TRACK() { ASSERT_TRUE(TEXTBOX_SETRENDEROBSERVATIONSERIALTRACKING(W, true)); }
};

TEST_F(DamageTest, BlinkOnly) {
  PLACED(tenLines());
  FOCUS();
  TEXTBOX_COLLAPSESELECTION(D, 25);
  PAINT();
  const std::string shown = AT025();
  // Only the clock moves between the two observations, so the small caret box is the damage.
  FAKECLOCK::RESET(1000.75);
  const std::string hidden = OBSERVE();
  RECT r;
  ASSERT_TRUE(TEXTBOX_GETRENDERDAMAGE(W, shown, hidden, &r.X, &r.Y, &r.W, &r.H));
  EXPECT_EQ(r, CARETBOX());
  EXPECT_EQ(r.W, TEXTBOX_LINEHEIGHT(D) + 6);
  EXPECT_EQ(r.H, TEXTBOX_LINEHEIGHT(D) + 4);
  RECT g;
  // The row form gives the same small box for a blink and does not widen it to the full row.
  ASSERT_TRUE(ROWDAMAGE(shown, hidden, g));
  EXPECT_EQ(g, r);
  // scrolled so that the caret's row is not shown: the painting records no
  // caret box
  PLACED(std::string(200, '\n'), 100);
  FOCUS();
  TEXTBOX_COLLAPSESELECTION(D, 0);
  // The caret stays on row 0 while the view starts at row 50, so there is no recorded box to give
  // back and both calls answer false.
  D->SCROLLY = 50;
  PAINT();
  const std::string a = AT025();
  FAKECLOCK::RESET(1000.75);
  const std::string b = OBSERVE();
  EXPECT_FALSE(TEXTBOX_GETRENDERDAMAGE(W, a, b, &r.X, &r.Y, &r.W, &r.H));
  EXPECT_FALSE(ROWDAMAGE(a, b, r));
}

// The band runs from the upper of the two rows to the lower, whichever way the caret went: rows
// apart times the line height, plus one caret box. From row 4 to 6 that is 2 * 14 + 18 = 46
// pixels. Two rows apart still gives a band, three do not.
TEST_F(DamageTest, CaretMovesWithoutSelection) {
  const int64_t lh = 14;
  struct Case {
    const char* what;
    int64_t from, to;
    bool damaged;
    int64_t top, height;  // rows of the band, as caret-box tops; height in pixels
  } cases[] = {
      {"one character right", 25, 26, true, 1, lh + 4},
      {"to the line's start", 25, 21, true, 1, lh + 4},
      {"one row down", 4 * 21 + 3, 5 * 21 + 3, true, 4, lh + lh + 4},
      {"row 4 to row 6", 4 * 21 + 3, 6 * 21 + 3, true, 4, 2 * lh + lh + 4},
      {"row 6 to row 4", 6 * 21 + 3, 4 * 21 + 3, true, 4, 2 * lh + lh + 4},
      {"row 4 to row 7", 4 * 21 + 3, 7 * 21 + 3, false, 0, 0},
  };
  for (const Case& c : cases) {
    PLACED(tenLines());
    FOCUS();
    // The table is built before there is a box to ask, so its line height is a constant, and the
    // heights in it hold only while the two agree.
    ASSERT_EQ(TEXTBOX_LINEHEIGHT(D), lh);
    TEXTBOX_COLLAPSESELECTION(D, c.from);
    PAINT();
    const std::string before = AT025();
    // Moved but not painted again: the recorded box still marks the old row, which the band has to
    // cover along with the new one.
    TEXTBOX_COLLAPSESELECTION(D, c.to);
    const std::string after = AT025();
    RECT r;
    ASSERT_EQ(ROWDAMAGE(before, after, r), c.damaged) << c.what;
    if (c.damaged) {
      EXPECT_EQ(r, (RECT{W->ABSX, ROWTOP(c.top), W->WIDTH, c.height})) << c.what;
    }
  }
}

TEST_F(DamageTest, AnySelectionRepaintsEverything) {
  struct Case {
    const char* what;
    bool keptselection, boxselection, tracked;
  } cases[] = {
      {"kept with a selection", true, false, false},
      {"a selection now", false, true, false},
      {"tracked edit, kept with a selection", true, false, true},
  };
  for (const Case& c : cases) {
    PLACED(tenLines());
    FOCUS();
    if (c.tracked) {
      TRACK();
      TEXTBOX_UPDATESCROLLMETRICS(W, D);
    }
    TEXTBOX_COLLAPSESELECTION(D, 25);
    if (c.keptselection) TEXTBOX_EXTENDSELECTION(D, 27);
    PAINT();
    const std::string before = AT025();
    if (c.tracked) {
      ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "x"));
    } else {
      // Offset 47 lies in row 2, one row below the kept caret. Without a selection such a move
      // gives a band, so a refusal here comes from the selection.
      TEXTBOX_COLLAPSESELECTION(D, 47);
      if (c.boxselection) TEXTBOX_EXTENDSELECTION(D, 49);
    }
    RECT r;
    EXPECT_FALSE(ROWDAMAGE(before, AT025(), r)) << c.what;
  }
}

// An edit within one line repaints that row alone unless it can reach other rows. A line feed
// moves the rows below, and a slash next to an apostrophe makes a block comment delimiter, which
// can change how later rows look. Without tracking the pair is refused even with syntax mode 0;
// with tracking it is refused in mode 1 and allowed in mode 0.
TEST_F(DamageTest, EditInsideTheCaretsLine) {
  struct Case {
    const char* what;
    const char* text;
    bool tracked;
    int64_t syntax, at;
    const char* typed;
    bool damaged;
  } cases[] = {
      {"a letter mid-line", "abc def\nnext line\n", false, 0, 3, "x", true},
      {"an apostrophe right after a slash", "abc/def\nnext line\n", false, 0, 4, "'", false},
      {"a slash right before an apostrophe", "abc'def\nnext line\n", false, 0, 3, "/", false},
      {"a line feed", "abc def\nnext line\n", false, 0, 3, "\n", false},
      {"tracked: a letter mid-line", "abc def\nnext line\n", true, 0, 3, "x", true},
      {"tracked: an apostrophe after a slash, plain mode", "abc/def\nnext line\n", true, 0, 4, "'", true},
      {"tracked: an apostrophe after a slash, dialect mode", "abc/def\nnext line\n", true, 1, 4, "'", false},
      {"tracked: a line feed", "abc def\nnext line\n", true, 0, 3, "\n", false},
  };
  for (const Case& c : cases) {
    PLACED(c.text);
    FOCUS();
    D->SYNTAXMODE = c.syntax;
    if (c.tracked) TRACK();
    // The typed byte goes in at this offset. In "abc/def" the slash is at 3, so an apostrophe put
    // in at 4 stands right behind it.
    TEXTBOX_COLLAPSESELECTION(D, c.at);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    PAINT();
    const std::string before = AT025();
    ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, c.typed));
    RECT r;
    ASSERT_EQ(ROWDAMAGE(before, AT025(), r), c.damaged) << c.what;
    if (c.damaged) {
      EXPECT_EQ(r, BAND()) << c.what;
    }
  }
}

// Text put between a CR and its LF splits the break: the rows below move.
TEST_F(DamageTest, AnEditBetweenCrAndLfRepaintsEverything) {
  PLACED("abc\r\ndef");
  FOCUS();
  // Offset 4 lies between the CR at 3 and the LF. The setter does not stop there, so all four
  // fields are written directly, and to the same value, to leave no selection.
  D->SELSTART = D->SELEND = D->CARET = D->ANCHOR = 4;
  PAINT();
  const std::string before = AT025();
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "x"));
  RECT r;
  EXPECT_FALSE(ROWDAMAGE(before, AT025(), r));
}

// With tracking on, the damage is for exactly one edit between the two observations. The pairs
// before and one, and one and two, are a single edit apart; before and two are two apart, and two
// with itself none.
TEST_F(DamageTest, TrackedEditChecksTheSerials) {
  PLACED(tenLines());
  FOCUS();
  TRACK();
  TEXTBOX_COLLAPSESELECTION(D, 25);
  PAINT();
  const std::string before = AT025();
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "x"));
  const std::string one = AT025();
  RECT r;
  EXPECT_TRUE(TEXTBOX_GETTRACKEDSINGLELINEEDITRENDERDAMAGE(W, before, one, &r.X, &r.Y, &r.W, &r.H));
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "y"));
  const std::string two = AT025();
  EXPECT_FALSE(TEXTBOX_GETTRACKEDSINGLELINEEDITRENDERDAMAGE(W, before, two, &r.X, &r.Y, &r.W, &r.H))
      << "two edits lie between them";
  EXPECT_TRUE(TEXTBOX_GETTRACKEDSINGLELINEEDITRENDERDAMAGE(W, one, two, &r.X, &r.Y, &r.W, &r.H));
  EXPECT_FALSE(TEXTBOX_GETTRACKEDSINGLELINEEDITRENDERDAMAGE(W, two, two, &r.X, &r.Y, &r.W, &r.H)) << "no edit";
}

// These handlers give fixed answers and do nothing else. The test below needs them only to be set,
// since a set handler alone must make the damage answer false.
uint32_t blackText(std::string_view, int64_t, int64_t&) { return 0xFF000000u; }
int64_t plainStyle(std::string_view, int64_t, int64_t&, TEXTBOXTEXTSTYLE&) { return 0; }
int64_t noIndicator(WIDGET_STRUCT_*, int64_t, uint32_t&, int64_t&, int64_t&) { return 0; }
int64_t noFoldBox(WIDGET_STRUCT_*, int64_t, int64_t) { return 0; }
int64_t noRenderState(WIDGET_STRUCT_*, int64_t, int64_t&, int64_t&) { return 0; }
int64_t keepByte(std::string_view, int64_t, int64_t&) { return 256; }
int64_t everyLineShown(WIDGET_STRUCT_*, int64_t, int64_t) { return 1; }

// Three rows share this cue. Their changed versions differ from "Name" in the first letter only,
// so the length stays the same and just the bytes can tell.
void withCue(WIDGET_STRUCT_* w, TEXTBOXDATA*) { TEXTBOX_SETCUEBANNER(w, "Name", 0xFF808080u); }

// A tracked edit's damage answers false when any one of its conditions fails,
// each set alone on a box whose single-line edit gives the caret's band
// otherwise: the box's settings before it is painted and observed, so that
// both observations agree with the box, and with the edit taken as recorded;
// the edit's record and the kept length copies after.
TEST_F(DamageTest, TrackedEditRefusesEachConditionAlone) {
  using Before = void (*)(WIDGET_STRUCT_* w, TEXTBOXDATA* d);
  using After = void (*)(TEXTBOXDATA* d, std::string& previous, std::string& current);
  // A row's first function changes the box before it is painted and observed, its second the kept
  // bytes or the box after the edit. Either may be null. The flag marks a setting that still gives
  // the band.
  struct Case {
    const char* what;
    Before before;
    After after;
    bool damages = false;  // a setting the edit's band allows
  } cases[] = {
      {"nothing changed: the caret's band", nullptr, nullptr},
      {"a cue banner the box and both observations hold", withCue, nullptr, true},
      {"the kept observation's first field differs", nullptr,
       [](TEXTBOXDATA*, std::string& previous, std::string&) { SETAT(previous, 0, AT(previous, 0) + 1); }},
      {"the kept observation's last field, after the serials, differs", nullptr,
       [](TEXTBOXDATA*, std::string& previous, std::string&) {
         const int64_t last = TEXTBOX_OBSERVATIONFIELDBYTES - 8;
         SETAT(previous, last, AT(previous, last) + 1);
       }},
      {"the kept cue differs from the present one", withCue,
       [](TEXTBOXDATA*, std::string& previous, std::string&) {
         previous[static_cast<size_t>(TEXTBOX_OBSERVATIONFIELDBYTES + 8)] = 'Z';
       }},
      {"the box's cue differs from both observations", withCue,
       [](TEXTBOXDATA* d, std::string&, std::string&) { ASSERT_TRUE(GUITEXT_ASSIGN(d->CUEBANNER, "Zame")); }},
      {"word wrap", [](WIDGET_STRUCT_*, TEXTBOXDATA* d) { d->WORDWRAP = -1; }, nullptr},
      {"a shown horizontal bar",
       [](WIDGET_STRUCT_* w, TEXTBOXDATA*) { TEXTBOX_SETHORIZONTALSCROLLBAR(w, TEXTBOXSCROLLBARALWAYS); }, nullptr},
      {"a display handler", [](WIDGET_STRUCT_* w, TEXTBOXDATA*) { TEXTBOX_SETTEXTDISPLAYHANDLER(w, keepByte); }, nullptr},
      {"a colour handler", [](WIDGET_STRUCT_* w, TEXTBOXDATA*) { TEXTBOX_SETTEXTCOLORHANDLER(w, blackText); }, nullptr},
      {"a style handler", [](WIDGET_STRUCT_* w, TEXTBOXDATA*) { TEXTBOX_SETTEXTSTYLEHANDLER(w, plainStyle); }, nullptr},
      {"an indicator handler",
       [](WIDGET_STRUCT_* w, TEXTBOXDATA*) { TEXTBOX_SETTEXTINDICATORHANDLER(w, noIndicator); }, nullptr},
      {"a fold handler", [](WIDGET_STRUCT_* w, TEXTBOXDATA*) { TEXTBOX_SETFOLDGUTTER(w, 12, noFoldBox, nullptr); },
       nullptr},
      {"a line visibility handler",
       [](WIDGET_STRUCT_* w, TEXTBOXDATA*) { TEXTBOX_SETLINEVISIBILITYHANDLER(w, everyLineShown); }, nullptr},
      {"a render state handler",
       [](WIDGET_STRUCT_* w, TEXTBOXDATA*) { TEXTBOX_SETRENDERSTATEHANDLER(w, noRenderState); }, nullptr},
      {"the semantic lookup", [](WIDGET_STRUCT_*, TEXTBOXDATA* d) { d->SEMANTICLOOKUP = -1; }, nullptr},
      {"a mask", [](WIDGET_STRUCT_*, TEXTBOXDATA* d) { d->MASKCHAR = '*'; }, nullptr},
      {"a syntax mode past the dialect", [](WIDGET_STRUCT_*, TEXTBOXDATA* d) { d->SYNTAXMODE = 2; }, nullptr},
      {"no recorded edit", nullptr, [](TEXTBOXDATA* d, std::string&, std::string&) { d->OBSERVEDSINGLELINEEDIT = 0; }},
      {"serial tracking off", nullptr, [](TEXTBOXDATA* d, std::string&, std::string&) { d->OBSERVESERIALS = 0; }},
      {"the kept length copy differs", nullptr,
       [](TEXTBOXDATA*, std::string& previous, std::string&) {
         const int64_t at = static_cast<int64_t>(previous.size()) - TEXTBOX_OBSERVATIONMOVEMENTBYTES;
         SETAT(previous, at, AT(previous, at) + 1);
       }},
      {"the present length copy differs", nullptr,
       [](TEXTBOXDATA*, std::string&, std::string& current) {
         const int64_t at = static_cast<int64_t>(current.size()) - TEXTBOX_OBSERVATIONMOVEMENTBYTES;
         SETAT(current, at, AT(current, at) - 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PLACED(tenLines());
    FOCUS();
    // Run before the painting and both observations: set later, the setting would make the
    // observations differ, and that difference could cause the refusal instead.
    if (c.before) c.before(W, D);
    TRACK();
    TEXTBOX_COLLAPSESELECTION(D, 25);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    PAINT();
    // Not const, because the row's second function may write into both strings.
    std::string before = AT025();
    ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "x"));
    // The edit is taken as recorded, so that the setting alone is what the
    // damage has to refuse (the editing step records none in some of them).
    D->OBSERVEDSINGLELINEEDIT = -1;
    std::string after = AT025();
    if (c.after) c.after(D, before, after);
    RECT r;
    const bool damaged = TEXTBOX_GETTRACKEDSINGLELINEEDITRENDERDAMAGE(W, before, after, &r.X, &r.Y, &r.W, &r.H);
    // A band is due for the row that changes nothing and for the one flagged as allowed; all other
    // rows must be refused.
    const bool plain = (!c.before && !c.after) || c.damages;
    EXPECT_EQ(damaged, plain);
    if (plain) {
      EXPECT_EQ(r, BAND());
    }
  }
}

// Advancing brings a kept observation up to the box's present state in place and gives the
// rectangle for the difference. Settings and caret moves can be taken over this way, a changed
// text cannot. The kept bytes belong to the test, which releases them at its end.
TEST_F(DamageTest, AdvancingAKeptObservation) {
  PLACED(tenLines());
  FOCUS();
  TEXTBOX_COLLAPSESELECTION(D, 25);
  PAINT();
  GUITEXT kept{};
  ASSERT_TRUE(GUITEXT_ASSIGN(kept, AT025()));
  // a zoom change: the fields block is replaced, the extent left to the caller
  D->ZOOM = 150;
  RECT r;
  FAKECLOCK::RESET(1000.25);
  ASSERT_TRUE(TEXTBOX_ADVANCERENDEROBSERVATION(W, &kept, &r.X, &r.Y, &r.W, &r.H));
  // Success with an empty rectangle: the bytes are up to date, but the caller has to choose what
  // to repaint.
  EXPECT_EQ(r, (RECT{0, 0, 0, 0}));
  FAKECLOCK::RESET(1000.25);
  EXPECT_TRUE(TEXTBOX_RENDEROBSERVATIONMATCHES(W, &kept, 0));
  // a caret move within the line: the caret row's band, and the kept
  // observation then matches the box
  D->ZOOM = 100;
  // Painted again because the band below is made from the caret box recorded at this zoom.
  PAINT();
  ASSERT_TRUE(GUITEXT_ASSIGN(kept, AT025()));
  TEXTBOX_COLLAPSESELECTION(D, 27);
  // The clock moves to the hidden half as well, so this advance takes over a caret move and a
  // blink at once. The last byte, 0 below, is the blink state.
  FAKECLOCK::RESET(1000.75);
  ASSERT_TRUE(TEXTBOX_ADVANCERENDEROBSERVATION(W, &kept, &r.X, &r.Y, &r.W, &r.H));
  EXPECT_EQ(r, BAND());
  FAKECLOCK::RESET(1000.75);
  EXPECT_TRUE(TEXTBOX_RENDEROBSERVATIONMATCHES(W, &kept, 0));
  EXPECT_EQ(kept.BYTES[kept.LENGTH - 1], 0);
  // a changed text cannot be advanced, in either form
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "x"));
  // A copy of the bytes before the refused call, to show that a refusal does not leave them half
  // advanced.
  const std::string stale(GUITEXT_VIEW(kept));
  EXPECT_FALSE(TEXTBOX_ADVANCERENDEROBSERVATION(W, &kept, &r.X, &r.Y, &r.W, &r.H));
  EXPECT_EQ(GUITEXT_VIEW(kept), stale) << "left as it was";
  // With tracking on, a changed text is noticed by its length or its serial. An advance with
  // nothing changed is shown to work first, so that the refusals after it have one cause each.
  TRACK();
  ASSERT_TRUE(GUITEXT_ASSIGN(kept, AT025()));
  ASSERT_TRUE(TEXTBOX_ADVANCERENDEROBSERVATION(W, &kept, &r.X, &r.Y, &r.W, &r.H));
  WRITE(std::string(GUITEXT_VIEW(D->TEXT)) + "z");
  EXPECT_FALSE(TEXTBOX_ADVANCERENDEROBSERVATION(W, &kept, &r.X, &r.Y, &r.W, &r.H)) << "another length";
  ASSERT_TRUE(GUITEXT_ASSIGN(kept, AT025()));
  // The text and its length stay as they are; the serial alone has to cause this refusal.
  D->CHANGESERIAL += 1;
  EXPECT_FALSE(TEXTBOX_ADVANCERENDEROBSERVATION(W, &kept, &r.X, &r.Y, &r.W, &r.H)) << "another serial";
  GUITEXT_RELEASE(kept);
}

// Each row spoils one part of a good observation. The call must then refuse, leave the kept bytes
// alone and set its outputs to 0.
TEST_F(DamageTest, AdvancingRefusesBrokenBytes) {
  PLACED("abc");
  const std::string good = AT025();
  // The offsets hold for this box only. The fields end at 584 with the tracking flag last, at 576.
  // The cue's length follows, and as the cue is empty the text's length is at 592. The three bytes
  // of "abc" take 600 to 602, which puts the length copy at 603. An offset of -1 stands for the
  // last byte, the blink state.
  struct Case {
    const char* what;
    int64_t offset, value;
    int64_t cut;
  } cases[] = {
      {"serial tracking differs", 576, -1, 0}, {"a huge cue length", 584, int64_t{1} << 62, 0},
      {"a negative cue length", 584, -2, 0},   {"a huge text length", 592, int64_t{1} << 62, 0},
      {"a wrong length copy", 603, 9, 0},      {"a blink byte of 2", -1, 0, 0},
      {"too short", 0, 0, 4},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    if (c.offset >= 0 && !c.cut) SETAT(bytes, c.offset, c.value);
    if (c.offset < 0) bytes.back() = 2;
    if (c.cut) bytes.resize(bytes.size() - static_cast<size_t>(c.cut));
    GUITEXT kept{};
    ASSERT_TRUE(GUITEXT_ASSIGN(kept, bytes));
    RECT r;
    EXPECT_FALSE(TEXTBOX_ADVANCERENDEROBSERVATION(W, &kept, &r.X, &r.Y, &r.W, &r.H)) << c.what;
    EXPECT_EQ(GUITEXT_VIEW(kept), bytes) << c.what;
    EXPECT_EQ(r, (RECT{0, 0, 0, 0})) << c.what;
    GUITEXT_RELEASE(kept);
  }
  RECT r;
  EXPECT_FALSE(TEXTBOX_ADVANCERENDEROBSERVATION(W, nullptr, &r.X, &r.Y, &r.W, &r.H));
  // Null bytes with a length of 800: a length that is large enough does not make up for missing
  // bytes.
  GUITEXT bad{nullptr, 800, 0, 0};
  EXPECT_FALSE(TEXTBOX_ADVANCERENDEROBSERVATION(W, &bad, &r.X, &r.Y, &r.W, &r.H));
  EXPECT_FALSE(TEXTBOX_GETCURSORROWRENDERDAMAGE(nullptr, good, good, &r.X, &r.Y, &r.W, &r.H));
  EXPECT_FALSE(TEXTBOX_GETCURSORROWRENDERDAMAGE(W, good, good, nullptr, &r.Y, &r.W, &r.H));
}

// The first call shows that this move gives a band. Each later one breaks a single condition: an
// offset past the 210 bytes, a negative one, word wrap, and no recorded caret box.
TEST_F(DamageTest, CaretMovementGuards) {
  PLACED(tenLines());
  FOCUS();
  TEXTBOX_COLLAPSESELECTION(D, 25);
  PAINT();
  RECT r;
  EXPECT_TRUE(TEXTBOX_GETCARETMOVEMENTDAMAGE(W, 25, 26, &r.X, &r.Y, &r.W, &r.H));
  EXPECT_FALSE(TEXTBOX_GETCARETMOVEMENTDAMAGE(W, 25, 999, &r.X, &r.Y, &r.W, &r.H));
  EXPECT_EQ(r, (RECT{0, 0, 0, 0})) << "outputs cleared first";
  EXPECT_FALSE(TEXTBOX_GETCARETMOVEMENTDAMAGE(W, -1, 26, &r.X, &r.Y, &r.W, &r.H));
  D->WORDWRAP = -1;
  EXPECT_FALSE(TEXTBOX_GETCARETMOVEMENTDAMAGE(W, 25, 26, &r.X, &r.Y, &r.W, &r.H));
  D->WORDWRAP = 0;
  // A height of 0 is what tells that the last painting recorded no caret box, so there is no place
  // to measure the band from.
  D->RENDERDAMAGEH = 0;
  EXPECT_FALSE(TEXTBOX_GETCARETMOVEMENTDAMAGE(W, 25, 26, &r.X, &r.Y, &r.W, &r.H));
}

// A caret that moves to a row the box does not show asks for the whole box:
// a row wholly below its bottom edge and, scrolled, one wholly above its
// top.
TEST_F(DamageTest, ACaretMovedOutOfTheBoxRepaintsIt) {
  struct Case { const char* what; int64_t scroll, fromrow, torow; bool damaged; };
  const Case cases[] = {
      {"within the three rows shown", 0, 1, 2, true},
      {"to a row below the bottom", 0, 2, 4, false},
      {"to a row above the top", 3, 3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PLACED(tenLines());
    // Exactly three rows fit: 0 to 2 unscrolled, 3 to 5 when scrolled by 3. The refused moves are
    // two rows long, a distance that otherwise gives a band, so the row being out of view is the
    // cause.
    W->HEIGHT = 2 * TEXTBOX_TEXTPADDING(D) + 3 * TEXTBOX_LINEHEIGHT(D);
    FOCUS();
    D->SCROLLY = c.scroll;
    TEXTBOX_COLLAPSESELECTION(D, c.fromrow * 21 + 3);
    PAINT();
    // Makes sure the starting row is in view, since a missing caret box would be refused as well
    // and hide what the row is about.
    ASSERT_GT(D->RENDERDAMAGEH, 0) << "the caret's row is shown";
    RECT r;
    EXPECT_EQ(TEXTBOX_GETCARETMOVEMENTDAMAGE(W, c.fromrow * 21 + 3, c.torow * 21 + 3, &r.X, &r.Y, &r.W, &r.H),
              c.damaged);
  }
}

// The start is included and the end is not, and both bytes of the pair must lie between them. In
// "a/'b" the pair is at 1 and 2, so 1 to 3 just holds it, while 0 to 2 and 2 to 4 each cut it in
// half. An end past the text is clipped; a negative start or one behind the end finds nothing.
TEST(TextBoxDelimiter, PairsWhollyInsideTheRange) {
  struct Case {
    const char* bytes;
    int64_t from, to;
    bool found;
  } cases[] = {
      {"a/'b", 0, 4, true},  {"a'/b", 0, 4, true},  {"a/'b", 0, 2, false}, {"a/'b", 2, 4, false},
      {"a/'b", 1, 3, true},  {"a/ 'b", 0, 5, false}, {"a/'b", 0, 99, true}, {"a/'b", -1, 4, false},
      {"a/'b", 3, 2, false}, {"", 0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TEXTBOX_LINEHASBLOCKCOMMENTDELIMITER(c.bytes, c.from, c.to), c.found) << c.bytes << " " << c.from;
  // A default view has a null data pointer and length 0, so the end of 4 must be clipped before a
  // byte is read.
  EXPECT_FALSE(TEXTBOX_LINEHASBLOCKCOMMENTDELIMITER(std::string_view(), 0, 4));
}

}  // namespace
