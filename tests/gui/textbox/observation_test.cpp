// The render observation of a text box and its matcher.
#include <random>
#include <string>

#include "gui/core/button.h"
#include "gui/core/damage.h"
#include "observationfixture.h"
#include "support/textboxobservation.h"

namespace {

class ObservationTest : public ObservationFixture {};

// Answers 1 for each line it is asked about. The layout test also needs its address, which the
// observation stores as a number.
int64_t shownLine(WIDGET_STRUCT_*, int64_t, int64_t) { return 1; }

TEST_F(ObservationTest, Lengths) {
  // The smallest length is a fixed head of 584 bytes, two 8-byte lengths (cue and text) and a tail
  // of 57 bytes, 657 together. Cue and text add their own bytes: "Search" with ten letters gives
  // 657 + 6 + 10 = 673. With serial tracking on, the text bytes are left out, so the same box
  // gives 663.
  struct Case {
    const char* cue;
    const char* text;
    bool tracked;
    size_t length;
  } cases[] = {
      {"", "", false, 657},       {"", "0123456789", true, 657},        {"", "0123456789", false, 667},
      {"Search", "", false, 663}, {"Search", "0123456789", true, 663}, {"Search", "0123456789", false, 673},
  };
  for (const Case& c : cases) {
    PLACED(c.text);
    // An empty cue passes whatever the assignment returns; only a cue with bytes in it must be
    // stored successfully.
    ASSERT_TRUE(GUITEXT_ASSIGN(D->CUEBANNER, c.cue) || !*c.cue);
    if (c.tracked) {
      ASSERT_TRUE(TEXTBOX_SETRENDEROBSERVATIONSERIALTRACKING(W, true));
    }
    EXPECT_EQ(OBSERVE().size(), c.length) << c.cue << "|" << c.text << "|" << c.tracked;
  }
}

TEST_F(ObservationTest, LayoutOfTheParts) {
  PLACED("hello\nworld");
  ASSERT_TRUE(GUITEXT_ASSIGN(D->CUEBANNER, "cue"));
  D->ZOOM = 150;
  // The top bit is set here and in the serial below, so a signed widening to 64 bits would give a
  // negative number and fail the comparison.
  D->SYNTAXCOLORS[13] = 0xFF00FF00u;
  D->CHANGESERIAL = 0xFFFFFFF0u;
  D->LINEVISIBILITYHANDLER = shownLine;
  D->BORDERSTYLE = 2;
  TEXTBOX_COLLAPSESELECTIONAT(D, 5, 0);
  TEXTBOX_EXTENDSELECTIONAT(D, 8, 0);
  D->CARETVIRTUAL = 2;
  const std::string s = OBSERVE();
  const int64_t e = static_cast<int64_t>(s.size());
  ASSERT_EQ(e, 657 + 3 + 11);
  // Offsets past the cue depend on its length: with three bytes from 592, the text length sits at
  // 595 and the text at 603. Fields behind the text are counted back from the end, where e - 57 is
  // 671 - 57 = 614, the first byte after the text.
  struct Case {
    const char* what;
    int64_t offset, value;
  } cases[] = {
      {"multi-line", 8, -1},
      {"last syntax colour, widened unsigned", 216, 0xFF00FF00ll},
      {"caret colour", 256, 0xFFFFFFFFll},
      {"zoom", 456, 150},
      {"line-visibility handler by address", 536, static_cast<int64_t>(reinterpret_cast<uintptr_t>(&shownLine))},
      {"border style", 552, 2},
      {"change serial, widened unsigned", 568, 0xFFFFFFF0ll},
      {"serial tracking", 576, 0},
      {"cue length", 584, 3},
      {"text length", 595, 11},
      {"length again", e - 57, 11},
      {"caret", e - 49, D->CARET},
      {"selection start", e - 41, D->SELSTART},
      {"selection end", e - 33, D->SELEND},
      {"caret's virtual columns", e - 25, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(AT(s, c.offset), c.value) << c.what;
  EXPECT_EQ(s.substr(592, 3), "cue");
  EXPECT_EQ(s.substr(603, 11), "hello\nworld");
  EXPECT_EQ(s.back(), 0) << "not focused: no caret drawn";
  // The header ends with the cue, 592 + 3 = 595, before the text length; the movement part is the
  // last 57 bytes. Neither holds the text.
  EXPECT_EQ(TEXTBOX_RENDEROBSERVATIONHEADER(W), s.substr(0, 595));
  EXPECT_EQ(TEXTBOX_RENDEROBSERVATIONMOVEMENT(D), s.substr(static_cast<size_t>(e - 57)));
}

TEST_F(ObservationTest, OnlyTheBlinkByteFollowsTheClock) {
  PLACED("abc");
  // Without focus the last byte would be 0 at both clock readings and the blink could not be seen.
  FOCUS();
  FAKECLOCK::RESET(1000.25);
  const std::string shown = OBSERVE();
  FAKECLOCK::RESET(1000.25);
  EXPECT_EQ(OBSERVE(), shown);
  FAKECLOCK::RESET(1000.75);
  const std::string hidden = OBSERVE();
  ASSERT_EQ(hidden.size(), shown.size());
  EXPECT_EQ(hidden.substr(0, hidden.size() - 1), shown.substr(0, shown.size() - 1));
  EXPECT_EQ(shown.back(), 1);
  EXPECT_EQ(hidden.back(), 0);
  // with the caret hidden by the option no phase is drawn
  D->CARETVISIBLE = 0;
  // Back in the phase that drew the caret above, so the 0 can only come from the option.
  FAKECLOCK::RESET(1000.25);
  EXPECT_EQ(OBSERVE().back(), 0);
}

TEST_F(ObservationTest, MatchingAKeptObservation) {
  PLACED("some text");
  FOCUS();
  FAKECLOCK::RESET(1000.25);
  const std::string kept = OBSERVE();
  FAKECLOCK::RESET(1000.25);
  EXPECT_TRUE(MATCHES(kept));
  D->ZOOM = 200;
  FAKECLOCK::RESET(1000.25);
  EXPECT_FALSE(MATCHES(kept)) << "taken before a zoom change";
  D->ZOOM = 100;
  TEXTBOX_COLLAPSESELECTION(D, 2);
  FAKECLOCK::RESET(1000.25);
  EXPECT_FALSE(MATCHES(kept)) << "taken before a caret move";
  // Puts the caret back at the end of the nine-byte text, where it was when the bytes were kept,
  // so that only the blink phase differs.
  TEXTBOX_COLLAPSESELECTION(D, 9);
  FAKECLOCK::RESET(1000.75);
  EXPECT_FALSE(MATCHES(kept)) << "the caret is no longer drawn";
  // inside a longer string: only when the observation runs to its end
  const std::string prefix = "retained prefix";
  // The prefix has 15 bytes, so only offset 15 meets the first kept byte; 14 and 16 are one byte
  // off. An offset equal to the size leaves nothing to compare and must also fail.
  struct Case {
    std::string bytes;
    int64_t offset;
    bool matches;
  } cases[] = {
      {prefix + kept, static_cast<int64_t>(prefix.size()), true},
      {prefix + kept, static_cast<int64_t>(prefix.size()) - 1, false},
      {prefix + kept, static_cast<int64_t>(prefix.size()) + 1, false},
      {prefix + kept + "x", static_cast<int64_t>(prefix.size()), false},
      {kept, 0, true},
      {kept, -1, false},
      {kept, static_cast<int64_t>(kept.size()) + 1, false},
      {kept, static_cast<int64_t>(kept.size()), false},
  };
  for (const Case& c : cases) {
    FAKECLOCK::RESET(1000.25);
    EXPECT_EQ(MATCHES(c.bytes, c.offset), c.matches) << c.bytes.size() << " at " << c.offset;
  }
  // the text itself counts unless serial tracking leaves it out
  WRITE("some test");
  // The new text is nine bytes long as well, so the length fields alone cannot tell the two apart.
  FAKECLOCK::RESET(1000.25);
  EXPECT_FALSE(MATCHES(kept));
}

// The kept bytes are the caller's: broken lengths answer false and nothing
// is read beyond them (the sanitizer build watches).
TEST_F(ObservationTest, BrokenKeptBytesAnswerFalse) {
  // Without a cue these 660 bytes hold the text length at 592, the text at 600 and the repeated
  // length at 603, which is 660 - 57.
  PLACED("abc");
  const std::string kept = OBSERVE();
  ASSERT_TRUE(MATCHES(kept));
  struct Case {
    const char* what;
    int64_t offset, value;
  } cases[] = {
      {"a huge cue length", 584, int64_t{1} << 62}, {"a negative cue length", 584, -1},
      {"a cue length past the end", 584, 12},       {"a huge text length", 592, int64_t{1} << 62},
      {"a negative text length", 592, -3},           {"a wrong length copy", 660 - 57, 4},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one field alone is broken.
    std::string broken = kept;
    SETAT(broken, c.offset, c.value);
    EXPECT_FALSE(MATCHES(broken)) << c.what;
  }
  // One byte fewer than the 657 that even an empty box without a cue takes.
  EXPECT_FALSE(MATCHES(kept.substr(0, 656)));
  EXPECT_FALSE(MATCHES(""));
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONMATCHES(W, nullptr, 0));
  // Borrows the bytes of kept, so it must not be released.
  GUITEXT bad{const_cast<char*>(kept.data()), -5, 0, 0};
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONMATCHES(W, &bad, 0));
  // Claims 700 bytes, more than the minimum, so a check of the length alone would let the null
  // pointer through.
  GUITEXT none{nullptr, 700, 0, 0};
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONMATCHES(W, &none, 0));
}

TEST_F(ObservationTest, NotATextBox) {
  GUITEXT t{};
  EXPECT_FALSE(TEXTBOX_GETRENDEROBSERVATION(nullptr, &t));
  // A real widget of another kind, so a null check is not enough to turn it away.
  WIDGET_STRUCT_* button = BUTTON_CREATE("b", "OK", 0, 0, 50, 20, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(TEXTBOX_GETRENDEROBSERVATION(button, &t));
  EXPECT_EQ(t.LENGTH, 0);
  EXPECT_EQ(TEXTBOX_RENDEROBSERVATIONHEADER(button), "");
  EXPECT_EQ(TEXTBOX_RENDEROBSERVATIONMOVEMENT(nullptr), "");
  PLACED("abc");
  // A genuine observation of a text box, so the refusals below come from the widget passed and not
  // from the bytes.
  const std::string kept = OBSERVE();
  GUITEXT k{};
  ASSERT_TRUE(GUITEXT_ASSIGN(k, kept));
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONMATCHES(button, &k, 0));
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONMATCHES(nullptr, &k, 0));
  GUITEXT_RELEASE(k);
  STANDARDWIDGETS_DISPOSE(button);
}

bool refuseAll() { return false; }

TEST_F(ObservationTest, WithoutRoomForTheHeadEverythingIsRepainted) {
  PLACED("abc");
  // Clears earlier damage, so that the full-damage flag checked at the end must come from the
  // refused calls.
  GUI_RESETDAMAGE();
  GUITEXT t{};
  GUI_SETALLOCATIONHOOK(refuseAll);
  EXPECT_EQ(TEXTBOX_RENDEROBSERVATIONHEADER(W), "");
  EXPECT_FALSE(TEXTBOX_GETRENDEROBSERVATION(W, &t));
  // The hook is removed before the remaining checks, so that it does not stay in force for later
  // allocations.
  GUI_SETALLOCATIONHOOK(nullptr);
  EXPECT_EQ(t.LENGTH, 0);
  EXPECT_NE(GUI_DAMAGEFULL, 0);
}

// Broken kept bytes at random offsets, as the fuzz target feeds them.
TEST_F(ObservationTest, RandomBytesAndOffsets) {
  // A fixed seed gives the same bytes on each run, so a failing round number can be reproduced.
  // Inputs are 8 to 127 bytes long.
  std::mt19937 rng(2024);
  for (int round = 0; round < 1500; ++round) {
    std::string bytes(static_cast<size_t>(8 + rng() % 120), '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    const std::string fault =
        TEXTBOXPROPERTYOBSERVATION(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // The property returns a description of the fault, empty when it holds; the first failing
    // round ends the test.
    ASSERT_EQ(fault, "") << "round " << round;
  }
}

}  // namespace
