// The confirm dialog: refusals, choice lists, layout, results, all-or-
// nothing creation and the game's two questions end to end.
#include "gui/widgets/confirmdialog.h"

#include <string>
#include <vector>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/widgets/label.h"
#include "gui/widgets/subwindow.h"
#include "platform/text.h"
#include "support/contrast.h"
#include "support/guitest.h"

namespace {

// Takes confirm dialogs from creation to answer: which options and choices are refused, where the
// window, message and buttons land, and how clicks, Enter and Escape become a result code. TWO
// builds the usual dialog, with Keep giving -1 and Quit giving 1. The result state is 0 until an
// answer comes, and the answered dialog remains until the test removes it with
// GUI_REMOVEWIDGETPTR. Escape counts only after a frame has drawn the dialog, so the order of
// frames matters. An empty WIDGET_LIST_HEAD is the usual proof that a refusal or a removal left no
// widget behind.
class ConfirmDialogTest : public GuiTest {
 protected:
  static CONFIRMDIALOGDATA* DATA(WIDGET_STRUCT_* w) { return static_cast<CONFIRMDIALOGDATA*>(w->DATA); }
  static WIDGET_STRUCT_* TWO(const CONFIRMDIALOGOPTIONS* options, std::string_view message = "Quit?") {
    // The third choice is empty and so left out. The final -1 is the cancel code, the same as
    // Keep's, so cancelling means keeping.
    return CONFIRMDIALOG_CREATECHOICESEX("q", "Title", message, 10, 10, options, "Keep", -1, "Quit", 1, "", 0, -1);
  }
  static std::string CAPTION(WIDGET_STRUCT_* button) {
    return std::string(GUITEXT_VIEW(*static_cast<GUITEXT*>(button->DATA)));
  }
  static int64_t WIDGETCOUNT() {
    int64_t n = 0;
    for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) ++n;
    return n;
  }
  static void CLICK(WIDGET_STRUCT_* w) {
    // Uses the absolute position, because a button's X and Y are relative to the window that holds
    // it. Press and release need a frame each.
    GUIFIXTUREPOINTERFRAME(w->ABSX + 5, w->ABSY + 5, 1);
    GUIFIXTUREPOINTERFRAME(w->ABSX + 5, w->ABSY + 5, 0);
  }
};

// The fill painted last under a point before the print at `at`.
uint32_t fillUnder(const std::vector<DRAWRECORDENTRY>& log, size_t at, int64_t x, int64_t y) {
  // Walks back from the entry before the print, so the first match is the topmost fill. The
  // decrement inside the test lets the unsigned index reach 0 without wrapping round.
  for (size_t i = at; i-- > 0;) {
    const DRAWRECORDENTRY& e = log[i];
    // Index 5 is the fill flag; outlines are skipped because they do not cover the point.
    if (e.CALL != "BACKEND_RECT" || e.ARGS.size() < 6 || !e.ARGS[5]) continue;
    const std::vector<int64_t>& a = e.ARGS;
    // The right and bottom edges are exclusive: a fill at 10 with width 5 covers 10 to 14.
    if (x >= a[0] && x < a[0] + a[2] && y >= a[1] && y < a[1] + a[3]) return static_cast<uint32_t>(a[4]);
  }
  return 0;
}

// The question's title and message read against the band and the face
// beneath them in the plain theme and in dark faction looks whose title
// band is bright (brown, green and blue, where a black message and a white
// title were 1.7 to 2.6 : 1).
TEST_F(ConfirmDialogTest, TitleAndMessageCanBeRead) {
  struct LOOK {
    const char* what;
    uint32_t face, text, highlight, highlighttext;
  } looks[] = {
      {"the plain theme", 0, 0, 0, 0},
      {"brown", 0xFF58281Cu, 0xFFFFEAD2u, 0xFFE15236u, 0xFFFFF8EBu},
      {"green", 0xFF1C4A39u, 0xFFE0FFEBu, 0xFF52E29Eu, 0xFFF6FFFAu},
      {"blue", 0xFF1C4868u, 0xFFE6F6FFu, 0xFF36AEE2u, 0xFFFFFFFFu},
  };
  for (const LOOK& look : looks) {
    SCOPED_TRACE(look.what);
    // Each look starts from the classic theme, so no colour of the previous look remains. A face
    // of 0 means the theme is used unchanged.
    THEME_INITCLASSIC();
    if (look.face) {
      THEMECOLORS t;
      THEME_GETCURRENT(t);
      t.FACE = look.face, t.TEXT = look.text, t.HIGHLIGHT = look.highlight, t.HIGHLIGHTTEXT = look.highlighttext;
      THEME_SETCURRENT(t);
    }
    CONFIRMDIALOGOPTIONS options;
    WIDGET_STRUCT_* d = TWO(&options, "It is not saved.");
    ASSERT_NE(d, nullptr);
    // No frame is run here, so the layout must be resolved by hand before painting.
    GUI_RESOLVELAYOUT();
    DRAWRECORD_START();
    GUI_RENDERALL();
    DRAWRECORD_STOP();
    const std::vector<DRAWRECORDENTRY> log = DRAWRECORD_LOG();
    int64_t seen = 0;
    for (size_t i = 0; i < log.size(); ++i) {
      const DRAWRECORDENTRY& e = log[i];
      // rfind at position 0 is a prefix test, which accepts each print call whose name starts this
      // way.
      if (e.CALL.rfind("BACKEND_PRINT", 0) != 0 || (e.TEXT != "Title" && e.TEXT != "It is not saved.")) continue;
      ++seen;
      // Samples 2 in from the text's origin, and only among fills painted before this print.
      const uint32_t fill = fillUnder(log, i, e.ARGS[0] + 2, e.ARGS[1] + 2);
      EXPECT_GE(TESTCONTRAST(static_cast<uint32_t>(e.ARGS[2]), fill), 4.5) << e.TEXT;
    }
    // Without this count the test would pass if neither text was printed.
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(d));
  }
  THEME_INITCLASSIC();
}

TEST_F(ConfirmDialogTest, OptionRefusals) {
  // Each entry departs from the defaults only in what its lambda sets, so the refusal can be
  // traced to that.
  const auto with = [](auto change) {
    CONFIRMDIALOGOPTIONS o;
    change(o);
    return o;
  };
  // The sizes lie one step outside their limits: 319 and 4097 around 320 to 4096, and 149 below
  // 150. Default choice 2 fails because TWO has only 0 and 1. An icon and an illustration exclude
  // each other, and 32 line feeds plus a letter make 33 lines.
  const std::vector<CONFIRMDIALOGOPTIONS> refused = {
      with([](auto& o) { o.WIDTH = 319; }),       with([](auto& o) { o.WIDTH = 4097; }),
      with([](auto& o) { o.MAXIMUMHEIGHT = 149; }), with([](auto& o) { o.ICONKIND = 5; }),
      with([](auto& o) { o.ICONKIND = -1; }),     with([](auto& o) { o.DEFAULTCHOICE = 2; }),
      with([](auto& o) {
        o.ICONKIND = 1;
        o.ILLUSTRATION = "ab";
      }),
      with([](auto& o) { o.ILLUSTRATION = "a\tb"; }), with([](auto& o) { o.ILLUSTRATION = "a\rb"; }),
      with([](auto& o) { o.ILLUSTRATION = std::string(32, '\n') + "x"; }),
      with([](auto& o) { o.ILLUSTRATION = "    "; }),
      // A final line feed counts an empty last line the label does not make.
      with([](auto& o) { o.ILLUSTRATION = "ab\n"; }),
  };
  for (const CONFIRMDIALOGOPTIONS& o : refused) {
    EXPECT_EQ(TWO(&o), nullptr) << o.WIDTH << " " << o.MAXIMUMHEIGHT << " " << o.ICONKIND << " " << o.ILLUSTRATION;
    // A refusal must not leave a half-built window or label in the list.
    EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
  }
  // 31 line feeds and a letter make 32 lines, one fewer than the refused illustration.
  EXPECT_EQ(CONFIRMDIALOG_ILLUSTRATIONLINECOUNT(std::string(31, '\n') + "x"), 32);
  // A carriage return with its line feed is one break, although a lone one in an illustration is
  // refused above.
  EXPECT_EQ(CONFIRMDIALOG_ILLUSTRATIONLINECOUNT("a\r\nb"), 2);
  EXPECT_EQ(CONFIRMDIALOG_ILLUSTRATIONLINECOUNT("ab\n"), 2);
  const CONFIRMDIALOGOPTIONS art = with([](auto& o) { o.ILLUSTRATION = "/\\\n\\/"; });
  WIDGET_STRUCT_* d = TWO(&art);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(CONFIRMDIALOG_GETILLUSTRATIONLABEL(d), nullptr);
  int64_t tw = 0, th = 0;
  ASSERT_TRUE(LABEL_GETTEXTSIZE(CONFIRMDIALOG_GETILLUSTRATIONLABEL(d), &tw, &th));
  // The margin is 16 and the illustration's box is its text plus 8. A text 20 wide would put the
  // message at 16 + 28 + 12 = 56.
  EXPECT_EQ(CONFIRMDIALOG_GETMESSAGELABEL(d)->X, 16 + (tw + 8) + 12);  // 12 right of the box
}

TEST_F(ConfirmDialogTest, ChoiceListsAndCancelCodes) {
  // B has a caption but code 0, so it is left out, and C moves up to index 1.
  WIDGET_STRUCT_* d = CONFIRMDIALOG_CREATECHOICES("c", "T", "m", 0, 0, "A", 5, "B", 0, "C", 7, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(DATA(d)->COUNT, 2);
  EXPECT_EQ(GUITEXT_VIEW(CONFIRMDIALOG_GETACTIONBUTTON(d, 0)->NAME), "c_choice_0");
  // Names follow the place among the choices kept, not the place in the argument list.
  EXPECT_EQ(GUITEXT_VIEW(CONFIRMDIALOG_GETACTIONBUTTON(d, 1)->NAME), "c_choice_1");
  EXPECT_EQ(CAPTION(CONFIRMDIALOG_GETACTIONBUTTON(d, 1)), "C");
  EXPECT_EQ(DATA(d)->CODES[1], 7);
  EXPECT_EQ(CONFIRMDIALOG_GETACTIONBUTTON(d, -1), nullptr);
  EXPECT_EQ(CONFIRMDIALOG_GETACTIONBUTTON(d, 2), nullptr);
  // The cancel code was given as 0, so the last kept choice supplies it, here C's 7.
  EXPECT_EQ(DATA(d)->CANCELCODE, 7);
  // An Escape in the frame the dialog opens does not answer it: it has not
  // been seen. Once drawn, Escape gives the cancel code.
  GUIFIXTUREKEYFRAME(SCANCODE_ESCAPE);
  EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(d), 0);
  GUIFIXTUREKEYFRAME(SCANCODE_ESCAPE);
  EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(d), 7);
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(d));
  // The window's close button gives the cancel code and leaves it shown.
  d = CONFIRMDIALOG_CREATECHOICES("c", "T", "m", 0, 0, "A", 5, "B", 6, "", 0, 0);
  WIDGET_STRUCT_* win = CONFIRMDIALOG_GETWINDOW(d);
  int64_t bx = 0, by = 0;
  // Index 1 asks for the close button. Its position comes from the window, so the test does not
  // depend on the title bar's layout.
  ASSERT_TRUE(SUBWINDOW_GETTITLEBUTTONRECTANGLE(win, 1, &bx, &by));
  GUIFIXTUREPOINTERFRAME(bx + 5, by + 5, 1);
  GUIFIXTUREPOINTERFRAME(bx + 5, by + 5, 0);
  EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(d), 6);
  EXPECT_NE(win->VISIBLE, 0);
  // A later frame with the pointer elsewhere must not reset the answer.
  GUIFIXTUREPOINTERFRAME(-1, -1, 0);
  EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(d), 6);
  EXPECT_EQ(CONFIRMDIALOG_CREATECHOICES("e", "T", "m", 0, 0, "  ", 5, "B", 6, "", 0, 0), nullptr);
  // Code 0 on the first choice refuses the whole dialog, while on a later choice it only drops
  // that choice.
  EXPECT_EQ(CONFIRMDIALOG_CREATECHOICES("e", "T", "m", 0, 0, "A", 0, "B", 6, "", 0, 0), nullptr);
}

TEST_F(ConfirmDialogTest, ButtonRows) {
  // Buttons are 88 wide and 8 apart in a 400-wide window. Two take 184, so the row starts at (400
  // - 184) / 2 = 108 and the next stands at 204. The confirm form aligns right instead: 296 + 88 =
  // 384, which leaves a margin of 16.
  struct Case {
    int64_t count;
    bool confirm;
    std::vector<int64_t> xs;
  };
  for (const Case& c : {Case{1, false, {156}}, Case{2, false, {108, 204}}, Case{3, false, {60, 156, 252}},
                        Case{2, true, {200, 296}}}) {
    // The loop reuses the name d, so each case starts from an empty GUI.
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* d =
        c.confirm ? CONFIRMDIALOG_CREATE("d", "T", "m", 0, 0, "Go")
                  : CONFIRMDIALOG_CREATECHOICES("d", "T", "m", 0, 0, "A", 1, c.count > 1 ? "B" : "", 2,
                                                c.count > 2 ? "C" : "", 3, 0);
    ASSERT_NE(d, nullptr);
    std::vector<int64_t> xs;
    for (int64_t i = 0; i < c.count; ++i) xs.push_back(CONFIRMDIALOG_GETACTIONBUTTON(d, i)->X);
    EXPECT_EQ(xs, c.xs) << c.count << (c.confirm ? " confirm" : "");
    // The row starts 46 above the bottom of the lowest window, 150 high.
    EXPECT_EQ(CONFIRMDIALOG_GETACTIONBUTTON(d, 0)->Y, 150 - 46);
  }
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* d = CONFIRMDIALOG_CREATE("d", "T", "m", 0, 0, "   ");
  ASSERT_NE(d, nullptr);
  // A blank confirm caption is replaced by a default and does not refuse the dialog, unlike a
  // blank first choice.
  EXPECT_EQ(CAPTION(CONFIRMDIALOG_GETACTIONBUTTON(d, 0)), "Discard");
  EXPECT_EQ(GUITEXT_VIEW(CONFIRMDIALOG_GETACTIONBUTTON(d, 0)->NAME), "d_confirm");
  EXPECT_EQ(GUITEXT_VIEW(CONFIRMDIALOG_GETACTIONBUTTON(d, 1)->NAME), "d_cancel");
}

// A caption longer than the 88-wide button widens its button to hold it,
// the row still centred and 8 apart; short captions keep 88.
TEST_F(ConfirmDialogTest, ALongCaptionWidensItsButton) {
  const std::string longer = "Quit without saving";
  WIDGET_STRUCT_* d = CONFIRMDIALOG_CREATECHOICES("d", "T", "m", 0, 0, "Keep playing", -1, longer, 1, "", 0, 0);
  ASSERT_NE(d, nullptr);
  const WIDGET_STRUCT_* keep = CONFIRMDIALOG_GETACTIONBUTTON(d, 0);
  const WIDGET_STRUCT_* quit = CONFIRMDIALOG_GETACTIONBUTTON(d, 1);
  const int64_t need = BACKEND_GETTEXTWIDTH(longer) + 16;
  // Guards the test itself: with a narrower font the caption would fit into 88 and nothing would
  // be widened.
  ASSERT_GT(need, 88) << "the caption must be one the old width cut";
  EXPECT_EQ(keep->WIDTH, std::max<int64_t>(88, BACKEND_GETTEXTWIDTH("Keep playing") + 16));
  EXPECT_EQ(quit->WIDTH, need);
  EXPECT_EQ(quit->X, keep->X + keep->WIDTH + 8);
  // The row is centred by its real total. Widths of 112 and 168 would make a row of 288, starting
  // at 56.
  EXPECT_EQ(keep->X, (400 - (keep->WIDTH + 8 + quit->WIDTH)) / 2);
}

TEST_F(ConfirmDialogTest, HeightsFollowTheMessage) {
  CONFIRMDIALOGOPTIONS o;
  WIDGET_STRUCT_* d = TWO(&o, "one line");
  ASSERT_NE(d, nullptr);
  // One line needs 16, raised to 32, plus 100 for the rest: 132, which the minimum lifts to 150.
  EXPECT_EQ(CONFIRMDIALOG_GETWINDOW(d)->HEIGHT, 150);
  EXPECT_EQ(GUI_GETFOCUS(), CONFIRMDIALOG_GETACTIONBUTTON(d, 0));
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(d));
  for (int64_t n : {2, 5, 10}) {
    std::string message;
    for (int64_t i = 0; i < n; ++i) message += (i ? "\n" : "") + std::string("line");
    d = TWO(&o, message);
    ASSERT_NE(d, nullptr);
    // Two lines give 132, raised to 150; five give 80 + 100 = 180; ten give 160 + 100 = 260.
    const int64_t expected = std::max<int64_t>(150, std::max<int64_t>(32, (14 + 2) * n) + 100);
    EXPECT_EQ(CONFIRMDIALOG_GETWINDOW(d)->HEIGHT, expected) << n;
    ASSERT_TRUE(GUI_REMOVEWIDGETPTR(d));
    // One less than the height needed must refuse the dialog. For two lines that is 149, itself an
    // invalid option, so the case is skipped.
    o.MAXIMUMHEIGHT = expected - 1;
    if (o.MAXIMUMHEIGHT >= 150) {
      EXPECT_EQ(TWO(&o, message), nullptr);
    }
    o.MAXIMUMHEIGHT = 600;
  }
  std::string longer(40, 'x');
  for (int i = 0; i < 20; ++i) longer += "\nmore";
  // Without options the layout is fixed: 21 lines neither raise the window nor refuse the dialog.
  d = TWO(nullptr, longer);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(CONFIRMDIALOG_GETWINDOW(d)->WIDTH, 400);
  EXPECT_EQ(CONFIRMDIALOG_GETWINDOW(d)->HEIGHT, 150);
}

TEST_F(ConfirmDialogTest, CreationIsAllOrNothing) {
  CONFIRMDIALOGOPTIONS o;
  o.ICONKIND = 2;
  // Allows one more allocation each round until creation succeeds, so it fails once at each
  // allocation on the way. The break on success is the only way out.
  for (int64_t allowed = 0;; ++allowed) {
    WIDGET_STRUCT_* d;
    {
      // The guard ends with this block, so the checks and the removal below can allocate freely.
      GUIFAILGUARD guard(allowed);
      d = TWO(&o);
    }
    if (d) {
      // Shows that several failure points were really passed before the first success.
      EXPECT_GT(allowed, 5);
      // The dialog became the modal root at the bottom of the stack; removing it must also end the
      // modal state.
      EXPECT_EQ(GUI_MODALROOTSTACKINDEX(d), 0);
      ASSERT_TRUE(GUI_REMOVEWIDGETPTR(d));
      EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
      EXPECT_FALSE(GUI_ISMODALOPEN());
      break;
    }
    EXPECT_EQ(WIDGET_LIST_HEAD, nullptr) << allowed;
  }
  // A full modal-root stack refuses the dialog and leaves nothing behind.
  std::vector<WIDGET_STRUCT_*> roots;
  for (int64_t i = 0; i < GUI_MODALROOTCAPACITY; ++i) {
    roots.push_back(GUIFIXTUREMAKE("r" + std::to_string(i), 0, 0, 1, 1));
    ASSERT_TRUE(GUI_TRYSETMODALROOT(roots.back()));
  }
  // The list already holds the root widgets here, so the counts are compared instead of expecting
  // an empty list.
  const int64_t before = WIDGETCOUNT();
  EXPECT_EQ(TWO(&o), nullptr);
  EXPECT_EQ(WIDGETCOUNT(), before);
}

TEST_F(ConfirmDialogTest, TheGamesTwoQuestions) {
  int64_t sw = 0, sh = 0;
  GUI_GETVIEWPORTSIZE(&sw, &sh);
  // The expected positions below are worked out for this width.
  ASSERT_EQ(sw, 1280);
  CONFIRMDIALOGOPTIONS o;
  // min(1280 - 24, 440) = 440, so the wanted width wins here and a narrow viewport would shrink
  // it.
  o.WIDTH = std::min<int64_t>(sw - 24, 440);
  const auto open = [&]() {
    WIDGET_STRUCT_* d = CONFIRMDIALOG_CREATECHOICESEX("quit", "Quit", "Leave the running game?", (sw - o.WIDTH) / 2,
                                                      (sh - 180) / 2, &o, "Keep playing", -1, "Quit", 1, "", 0, -1);
    EXPECT_NE(d, nullptr);
    // One frame with the pointer outside draws the dialog, so a key in the next frame can answer
    // it.
    GUIFIXTUREPOINTERFRAME(-1, -1, 0);
    EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(d), 0);
    return d;
  };
  WIDGET_STRUCT_* d = open();
  EXPECT_EQ(d->X, (1280 - 440) / 2);
  // The keep choice holds the focus, but no ring is drawn yet: the first
  // Enter only shows it, and the second presses what it shows.
  EXPECT_EQ(GUI_GETFOCUS(), CONFIRMDIALOG_GETACTIONBUTTON(d, 0));
  GUIFIXTUREKEYFRAME(SCANCODE_ENTER);
  EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(d), 0);
  EXPECT_EQ(GUI_DRAWNFOCUS, CONFIRMDIALOG_GETACTIONBUTTON(d, 0)) << "drawn focused now";
  GUIFIXTUREKEYFRAME(SCANCODE_ENTER);
  // -1 is the keep choice's own code; a result of 0 would mean that nothing was answered.
  EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(d), -1);
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(d));
  d = open();
  // A click answers at once and, unlike Enter, needs no focus ring drawn first.
  CLICK(CONFIRMDIALOG_GETACTIONBUTTON(d, 1));
  EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(d), 1);
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(d));
  d = open();
  GUIFIXTUREKEYFRAME(SCANCODE_ESCAPE);  // Escape: the cancel code
  EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(d), -1);
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(d));
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
  EXPECT_FALSE(GUI_ISMODALOPEN());
}

// A dialog laid out anew at another width: the message wraps to it, the
// window is as high as the lines need, the choices stand centred on the
// row; what cannot be laid out again is refused and changes nothing.
TEST_F(ConfirmDialogTest, SetWidthLaysTheDialogOutAnew) {
  const std::string words = "Your changes to this assignment have not been saved, and they will be lost.";
  CONFIRMDIALOGOPTIONS o;
  o.WIDTH = 440;
  WIDGET_STRUCT_* d = TWO(&o, words);
  ASSERT_NE(d, nullptr);
  // The window and label are fetched once: a new width moves and sizes these same widgets and does
  // not create others.
  WIDGET_STRUCT_* window = CONFIRMDIALOG_GETWINDOW(d);
  WIDGET_STRUCT_* label = CONFIRMDIALOG_GETMESSAGELABEL(d);
  const int64_t line = BACKEND_GETTEXTHEIGHT() + 2;
  struct Case {
    int64_t width;
    bool ok;
    int64_t wantwidth;
  };
  // The refused widths come right after 4096, so the window must still be 4096 wide after each of
  // them.
  const Case cases[] = {{320, true, 320}, {4096, true, 4096}, {319, false, 4096}, {4097, false, 4096},
                        {440, true, 440}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(CONFIRMDIALOG_SETWIDTH(d, c.width), c.ok);
    EXPECT_EQ(window->WIDTH, c.wantwidth);
    const int64_t lines = LABEL_GETRENDEREDLINECOUNT(label);
    EXPECT_EQ(label->WIDTH, c.wantwidth - 16 - 16) << "the message wraps to the window";
    // With a line of 16, four lines need 64 + 100 = 164, while one or two fall back to the minimum
    // of 150.
    EXPECT_EQ(window->HEIGHT, std::max<int64_t>(std::max<int64_t>(line * lines, 32) + 100, 150));
    const WIDGET_STRUCT_* keep = CONFIRMDIALOG_GETACTIONBUTTON(d, 0);
    const WIDGET_STRUCT_* quit = CONFIRMDIALOG_GETACTIONBUTTON(d, 1);
    const int64_t row = keep->WIDTH + 8 + quit->WIDTH;
    EXPECT_EQ(keep->X, (window->WIDTH - row) / 2);
    EXPECT_EQ(quit->X, keep->X + keep->WIDTH + 8);
    // The buttons move with the new bottom edge, so the height must be settled before they are
    // placed.
    EXPECT_EQ(keep->Y, window->HEIGHT - 46);
  }
  ASSERT_TRUE(CONFIRMDIALOG_SETWIDTH(d, 320));
  const int64_t narrow = LABEL_GETRENDEREDLINECOUNT(label);
  ASSERT_TRUE(CONFIRMDIALOG_SETWIDTH(d, 4096));
  // If both widths gave the same number of lines, the checks above would not show any wrapping.
  EXPECT_GT(narrow, LABEL_GETRENDEREDLINECOUNT(label)) << "the test's message must wrap at 320";
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(d));

  // A message that would pass the maximum height at the narrower width.
  o.MAXIMUMHEIGHT = 150;
  // A maximum of 150 leaves 50 for the message, three lines of 16. The text fits at 4096 but needs
  // more lines at 320.
  o.WIDTH = 4096;
  std::string tall;
  for (int i = 0; i < 6; ++i) tall += "word word word word word word ";
  d = TWO(&o, tall);
  ASSERT_NE(d, nullptr);
  window = CONFIRMDIALOG_GETWINDOW(d);
  const int64_t before[2] = {window->WIDTH, window->HEIGHT};
  EXPECT_FALSE(CONFIRMDIALOG_SETWIDTH(d, 320));
  EXPECT_EQ(window->WIDTH, before[0]);
  EXPECT_EQ(window->HEIGHT, before[1]);
  EXPECT_EQ(CONFIRMDIALOG_GETMESSAGELABEL(d)->WIDTH, 4096 - 32) << "the wrap goes back to the width kept";
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(d));

  // Made without options (a fixed layout) or with an illustration.
  d = CONFIRMDIALOG_CREATECHOICES("c", "T", "m", 0, 0, "A", 5, "B", 6, "", 0, 0);
  ASSERT_NE(d, nullptr);
  // 500 is within the permitted widths, so the refusal comes from how the dialog was made.
  EXPECT_FALSE(CONFIRMDIALOG_SETWIDTH(d, 500));
  EXPECT_EQ(CONFIRMDIALOG_GETWINDOW(d)->WIDTH, 400);
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(d));
  CONFIRMDIALOGOPTIONS art;
  art.ILLUSTRATION = "/\\\n\\/";
  d = TWO(&art);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(CONFIRMDIALOG_SETWIDTH(d, 500));
  EXPECT_EQ(CONFIRMDIALOG_GETWINDOW(d)->WIDTH, 400);
  EXPECT_FALSE(CONFIRMDIALOG_SETWIDTH(nullptr, 500));
}

}  // namespace
