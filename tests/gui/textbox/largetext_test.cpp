// A long document edited and scrolled frame by frame keeps exactly what a box
// built from scratch on the same text shows: the cached and patched metrics,
// the row checkpoints and the stored key may save work, never change a result.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/textbox/textboxfixture.h"
#include "gui/widgets/scrollbar.h"
#include "platform/displaypage.h"
#include "platform/draw.h"
#include "platform/input.h"

namespace {

// Runs one box through a chain of edits, scrolls and mode switches and compares it after each step
// with a new box given the same text and state. frame() feeds input and updates, look() paints and
// copies out what can be observed, rebuilt() does the same for the new box, and expectSame()
// compares the two. The steps build on each other, so their order matters. Both boxes are painted
// at the same place and size, which makes their pixels comparable.
constexpr int64_t BOXW = 420, BOXH = 260;

// A wide first line, then lines of 63 letters: about 64 KiB, so the
// unwrapped box keeps row checkpoints.
std::string document() {
  // The first line takes 91 bytes with its break, so the next is short: its break falls at offset
  // 127. From there each line takes 64 bytes, and the text ends with a break at offset 65,535.
  std::string t(90, 'W');
  t += '\n';
  while (t.size() < 64 * 1024) t += (t.size() % 64 == 63) ? '\n' : static_cast<char>('a' + t.size() % 26);
  return t;
}

// Holds copies only, so it stays valid after the box it was read from is disposed of.
struct Seen {
  std::string text;
  int64_t caret, selstart, selend, anchor, scrollx, scrolly, lines, gutter, vshown, hshown, caretrow, firstrowstart;
  int64_t vvalue, vmaximum, hvalue, hmaximum;
  std::vector<int64_t> rowstarts;  // every 37th row, over the whole document
  std::vector<uint32_t> pixels;
};

// A missing bar gives -1, which keeps it distinct from a bar standing at 0.
int64_t barValue(WIDGET_STRUCT_* bar) { return bar ? static_cast<SCROLLBARDATA*>(bar->DATA)->VALUE : -1; }
int64_t barMaximum(WIDGET_STRUCT_* bar) { return bar ? static_cast<SCROLLBARDATA*>(bar->DATA)->MAXIMUM : -1; }

// Paints the box and reads back everything a player or a program sees of it.
Seen look(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  // Both boxes paint to the same page, so pixels left by the previous one must go before they can
  // hide a difference.
  BACKEND_CLEAR(0);
  // The paint comes before the reads, so the fields are compared as they stand after any layout
  // work done while painting.
  TEXTBOX_RENDER(w);
  Seen s;
  s.text = std::string(TEXTBOX_TEXT(d));
  s.caret = d->CARET, s.selstart = d->SELSTART, s.selend = d->SELEND, s.anchor = d->ANCHOR;
  s.scrollx = d->SCROLLX, s.scrolly = d->SCROLLY, s.lines = d->VISUALLINECOUNT, s.gutter = d->LINENUMBERGUTTERWIDTH;
  s.vshown = d->VSCROLLBARSHOWN, s.hshown = d->HSCROLLBARSHOWN;
  const std::string_view v = TEXTBOX_VISUALTEXT(d);
  const int64_t width = TEXTBOX_CONTENTWIDTH(w, d);
  s.caretrow = TEXTBOX_VISUALLINEFORPOSITION(v, d->CARET, d->WORDWRAP, width, d);
  int64_t start = -1, end = -1;
  if (!TEXTBOX_VISUALLINEBOUNDS(v, d->SCROLLY, d->WORDWRAP, width, start, end, d)) start = -1;
  s.firstrowstart = start;
  for (int64_t row = 0; row < d->VISUALLINECOUNT; row += 37) {
    if (!TEXTBOX_VISUALLINEBOUNDS(v, row, d->WORDWRAP, width, start, end, d)) start = -1;
    s.rowstarts.push_back(start);
    // Asks the reverse question, from a position to its row, so an error in either direction of
    // the row lookup shows up.
    s.rowstarts.push_back(TEXTBOX_VISUALLINEFORPOSITION(v, start + 3, d->WORDWRAP, width, d));
  }
  s.vvalue = barValue(d->VSCROLLBAR), s.vmaximum = barMaximum(d->VSCROLLBAR);
  s.hvalue = barValue(d->HSCROLLBAR), s.hmaximum = barMaximum(d->HSCROLLBAR);
  for (int64_t y = 0; y < BOXH; ++y)
    for (int64_t x = 0; x < BOXW; ++x) s.pixels.push_back(PAGE_GETPIXEL(x, y));
  // the comparison means something only when text was painted
  EXPECT_GT(std::count(s.pixels.begin(), s.pixels.end(), s.pixels[static_cast<size_t>(BOXW * 8 + 8)]),
            0);
  // At least one pixel must differ from the one at (8, 8), index 420 * 8 + 8 = 3368. Two blank
  // boxes would otherwise match.
  EXPECT_NE(std::count(s.pixels.begin(), s.pixels.end(), s.pixels[static_cast<size_t>(BOXW * 8 + 8)]),
            static_cast<std::ptrdiff_t>(s.pixels.size()));
  return s;
}

// A fresh box on the same text, options, caret, selection and scroll.
Seen rebuilt(const TEXTBOXDATA* from) {
  WIDGET_STRUCT_* w = TEXTBOX_CREATE("fresh", std::string(GUITEXT_VIEW(from->TEXT)), 0, 0, BOXW, BOXH, -1,
                                     from->WORDWRAP, 1);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  d->LINENUMBERS = from->LINENUMBERS;
  // The new box must use the same kind of key as the one it is compared with.
  if (from->OBSERVESERIALS) {
    EXPECT_TRUE(TEXTBOX_SETRENDEROBSERVATIONSERIALTRACKING(w, true));
  }
  // The fields are written directly, so no caret call can move the scroll position that is copied
  // along with them.
  d->CARET = from->CARET, d->SELSTART = from->SELSTART, d->SELEND = from->SELEND, d->ANCHOR = from->ANCHOR;
  d->CARETVIRTUAL = from->CARETVIRTUAL;
  d->SCROLLX = from->SCROLLX, d->SCROLLY = from->SCROLLY;
  Seen s = look(w);
  // The box is not the fixture's, so it is released here, after everything has been copied into s.
  STANDARDWIDGETS_DISPOSE(w);
  return s;
}

void expectSame(const Seen& a, const Seen& b) {
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.caret, b.caret);
  EXPECT_EQ(a.selstart, b.selstart);
  EXPECT_EQ(a.selend, b.selend);
  EXPECT_EQ(a.anchor, b.anchor);
  EXPECT_EQ(a.scrollx, b.scrollx);
  EXPECT_EQ(a.scrolly, b.scrolly);
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.gutter, b.gutter);
  EXPECT_EQ(a.vshown, b.vshown);
  EXPECT_EQ(a.hshown, b.hshown);
  EXPECT_EQ(a.caretrow, b.caretrow);
  EXPECT_EQ(a.firstrowstart, b.firstrowstart);
  EXPECT_EQ(a.rowstarts, b.rowstarts);
  EXPECT_EQ(a.vvalue, b.vvalue);
  EXPECT_EQ(a.vmaximum, b.vmaximum);
  EXPECT_EQ(a.hvalue, b.hvalue);
  EXPECT_EQ(a.hmaximum, b.hmaximum);
  // Compared as a plain bool, so a failure does not try to print vectors of 420 * 260 = 109,200
  // pixels.
  EXPECT_TRUE(a.pixels == b.pixels) << "the painted box differs";
}

class LargeText : public TextBoxFixture {
 protected:
  // One frame of the box: the update with the given typed text, then a paint.
  void frame(const std::string& typed) {
    D->ACTIVE = 1;
    // The text must be in place before INPUT_UPDATE takes its snapshot, and is emptied afterwards
    // so that the next frame does not type it again.
    INPUT_MOCKTEXT(typed);
    INPUT_UPDATE();
    TEXTBOX_UPDATE(W);
    INPUT_MOCKTEXT("");
  }
};

TEST_F(LargeText, EveryStepMatchesABoxBuiltFromScratch) {
  struct Step {
    const char* what;
    // A null act means the step only types. The lambdas capture nothing, which lets them convert
    // to this function pointer.
    void (*act)(WIDGET_STRUCT_* w, TEXTBOXDATA* d);
    const char* typed;
  };
  const Step steps[] = {
      {"caret to the middle", [](WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
         TEXTBOX_COLLAPSESELECTION(d, d->TEXT.LENGTH / 2);
         TEXTBOX_ENSURECURSORVISIBLE(w, d);
       }, ""},
      {"type a character", nullptr, "x"},
      {"type three more", nullptr, "yz!"},
      {"delete one before the caret", [](WIDGET_STRUCT_*, TEXTBOXDATA* d) {
         TEXTBOX_EXTENDSELECTION(d, d->CARET - 1);
         TEXTBOX_DELETESELECTION(d);
       }, ""},
      {"paste lines", [](WIDGET_STRUCT_*, TEXTBOXDATA* d) { EXPECT_TRUE(TEXTBOX_INSERTTEXT(d, "pasted\nacross\nlines")); }, ""},
      {"type into the widest line", [](WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
         TEXTBOX_COLLAPSESELECTION(d, 40);
         TEXTBOX_ENSURECURSORVISIBLE(w, d);
       }, "wider"},
      {"delete from the widest line", [](WIDGET_STRUCT_*, TEXTBOXDATA* d) {
         // The step before left the caret at 40 + 5 = 45, so this removes bytes 42 to 44 of the
         // widest line, and its cached width has to shrink.
         TEXTBOX_EXTENDSELECTION(d, d->CARET - 3);
         TEXTBOX_DELETESELECTION(d);
       }, ""},
      {"select across rows", [](WIDGET_STRUCT_*, TEXTBOXDATA* d) {
         // The range spans 400 bytes over lines of 64, so it covers whole rows as well as partial
         // ones.
         TEXTBOX_COLLAPSESELECTION(d, 300);
         TEXTBOX_EXTENDSELECTION(d, 700);
       }, ""},
      {"scroll a page down", [](WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
         // The scroll is set without a range check, and the following frame and paint have to cope
         // with it.
         d->SCROLLY += TEXTBOX_VISIBLELINECOUNT(w, d);
       }, ""},
      {"scroll far down", [](WIDGET_STRUCT_*, TEXTBOXDATA* d) { d->SCROLLY += 600; }, ""},
      {"wrap the text", [](WIDGET_STRUCT_*, TEXTBOXDATA* d) {
         d->WORDWRAP = -1;
         // WORDWRAP is written directly, so the layout must be marked dirty by hand or the cached
         // rows of the unwrapped text could stay in use.
         d->LAYOUTDIRTY = -1;
       }, ""},
      {"type while wrapped", [](WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
         // Typing 5,000 bytes before the end changes a row deep in the wrapped text, far from the
         // start of any row count.
         TEXTBOX_COLLAPSESELECTION(d, d->TEXT.LENGTH - 5000);
         TEXTBOX_ENSURECURSORVISIBLE(w, d);
       }, "wrapped typing"},
      {"scroll a page up while wrapped", [](WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
         d->SCROLLY -= TEXTBOX_VISIBLELINECOUNT(w, d);
       }, ""},
      {"unwrap and show line numbers", [](WIDGET_STRUCT_*, TEXTBOXDATA* d) {
         d->WORDWRAP = 0;
         d->LINENUMBERS = -1;
         d->LAYOUTDIRTY = -1;
       }, ""},
      {"type at the end", [](WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
         TEXTBOX_COLLAPSESELECTION(d, d->TEXT.LENGTH);
         TEXTBOX_ENSURECURSORVISIBLE(w, d);
       }, "end"},
  };
  // Each pass starts from a new document, since the steps of the first one have changed the text
  // and the options.
  for (const bool tracked : {false, true}) {
    SCOPED_TRACE(tracked ? "tracked key" : "untracked key");
    MAKE(document(), -1, 0, BOXW, BOXH);
    if (tracked) {
      ASSERT_TRUE(TEXTBOX_SETRENDEROBSERVATIONSERIALTRACKING(W, true));
    }
    frame("");
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      if (s.act) s.act(W, D);
      frame(s.typed);
      const Seen now = look(W);
      // The driven box is painted before its state is copied, so a scroll position corrected by
      // the update or paint reaches the new box in its final form.
      expectSame(now, rebuilt(D));
      // a second frame with nothing new changes nothing either
      frame("");
      // With no input this frame can run on cached results, which must still give the same picture
      // and values.
      expectSame(look(W), now);
    }
  }
}

}  // namespace
