/*
 * Checks the helpers through which client screens create, place, caption and colour widgets by id,
 * together with the pure layout and text-cutting functions beside them. The fixture tests register
 * real widgets with the GUI, call a helper with an id, and then read the widget's own fields to
 * see what changed. Several tests carry one widget through a table of cases, so a case that must
 * change nothing expects the values the case before it left. The last two suites need no GUI and
 * call their functions directly.
 */
#include "client/presentation/widgetaccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/radiobox.h"
#include "gui/widgets/scrollbar.h"
#include "gui/widgets/subwindow.h"
#include "gui/widgets/themeframe.h"
#include "support/guitest.h"

namespace {

class WidgetAccess : public GuiTest {
 protected:
  // Registers the widget so that the helpers can find it by id, and hands the same pointer back so
  // that a test can read the fields those helpers write.
  static WIDGET_STRUCT_* add(WIDGET_STRUCT_* w) {
    EXPECT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    return w;
  }
  static std::string labelText(std::string_view id) { return LABEL_GETTEXT(GUI_FINDWIDGET(id)); }
};

// Every screen builds its widgets through these steps, so an argument taken
// in the wrong place (the text for the colour, y for x, a size swapped) would
// misplace or mislabel every screen at once.
TEST_F(WidgetAccess, CreationStepsRegisterEachKindAtItsRectangle) {
  // Within each call the coordinates and sizes all differ, such as 21, 22, 123 and 34, so swapping
  // any two of them fails at least one comparison below.
  CLIENTADDLABEL("made_label", 11, 12, "Heading", 0xFF102030);
  CLIENTADDBUTTON("made_button", 21, 22, 123, 34, "Press");
  CLIENTADDFIELD("made_field", 31, 32, 140, 28, "typed");
  // Made without the text argument, the field has to start empty; the table expects "" for it.
  CLIENTADDFIELD("made_empty_field", 41, 42, 150, 30);
  CLIENTADDFRAME("made_box", 51, 52, 160, 60, 0xFF405060, -1);
  CLIENTADDFRAME("made_outline", 61, 62, 170, 70, 0xFF708090, 0);
  // One panel call makes two widgets, named by the id with "_fill" and "_border" added, and both
  // take the same rectangle.
  CLIENTADDPANEL("made_panel", 71, 72, 180, 80, 0xFF111111, 0xFF222222);
  CLIENTADDWIDGET(nullptr);  // a widget the GUI could not create is passed over
  struct Case {
    const char* id;
    int64_t x, y, width, height;
    const char* text;
  };
  // A width of -1 skips the size comparison and a null text skips the text comparison.
  const Case cases[] = {
      {"made_label", 11, 12, -1, -1, "Heading"}  /* a label is as wide as its text */, {"made_button", 21, 22, 123, 34, "Press"},
      {"made_field", 31, 32, 140, 28, "typed"},  {"made_empty_field", 41, 42, 150, 30, ""},
      {"made_box", 51, 52, 160, 60, nullptr},    {"made_outline", 61, 62, 170, 70, nullptr},
      {"made_panel_fill", 71, 72, 180, 80, nullptr}, {"made_panel_border", 71, 72, 180, 80, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->X, c.x);
    EXPECT_EQ(w->Y, c.y);
    if (c.width >= 0) {
      EXPECT_EQ(w->WIDTH, c.width);
      EXPECT_EQ(w->HEIGHT, c.height);
    }
    if (c.text) {
      EXPECT_EQ(GETTEXTBOXTEXT(c.id), c.text);
    }
  }
  EXPECT_TRUE(LABEL_ISLABEL(GUI_FINDWIDGET("made_label")));
  uint32_t colour = 0;
  ASSERT_TRUE(LABEL_GETTEXTCOLOR(GUI_FINDWIDGET("made_label"), &colour));
  EXPECT_EQ(colour, 0xFF102030u);
  EXPECT_TRUE(BUTTON_ISBUTTON(GUI_FINDWIDGET("made_button")));
  // A text box is recognised by its DESTROY function, as the frames are further down.
  EXPECT_EQ(GUI_FINDWIDGET("made_field")->DESTROY, TEXTBOX_DESTROY);
  EXPECT_EQ(TEXTBOX_GETVERTICALSCROLLBARMODE(GUI_FINDWIDGET("made_field")), TEXTBOXSCROLLBARNEEDED);
  // Frames: the colour and the fill as given; the panel's fill is filled in
  // its colour and its border is the theme's outline.
  struct Frame {
    const char* id;
    uint32_t colour;
    int64_t filled;
  };
  const Frame frames[] = {{"made_box", 0xFF405060, -1},
                          {"made_outline", 0xFF708090, 0},
                          {"made_panel_fill", 0xFF111111, -1},
                          {"made_panel_border", 0xFF222222, 0}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.id);
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(f.id);
    // This has to hold before the cast below: DATA carries no type, and reading it as
    // THEMEFRAMEDATA is right only for a widget with the frame's DESTROY function.
    ASSERT_EQ(w->DESTROY, THEMEFRAME_DESTROY);
    const auto* data = static_cast<const THEMEFRAMEDATA*>(w->DATA);
    EXPECT_EQ(data->COLOR, f.colour);
    EXPECT_EQ(data->FILLED, f.filled);
  }
}

TEST_F(WidgetAccess, BoundsMoveAndSizeOrChangeNothing) {
  WIDGET_STRUCT_* w = add(BUTTON_CREATE("panel_button", "Go", 10, 20, 100, 40, nullptr));
  struct Case {
    const char* what;
    int64_t x, y, width, height;
    int64_t ex, ey, ew, eh;
  };
  // The cases share one button and depend on their order. Both refused rectangles expect 5, 6, 0,
  // 0, which is what the second case left behind.
  const Case cases[] = {
      {"an ordinary rectangle", 30, 40, 200, 50, 30, 40, 200, 50},
      {"0 x 0 moves the widget and empties its size", 5, 6, 0, 0, 5, 6, 0, 0},
      {"width -1 changes nothing, the position included", 90, 91, -1, 10, 5, 6, 0, 0},
      {"height -1 changes nothing", 90, 91, 10, -1, 5, 6, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SETWIDGETBOUNDS("panel_button", c.x, c.y, c.width, c.height);
    EXPECT_EQ(w->X, c.ex);
    EXPECT_EQ(w->Y, c.ey);
    EXPECT_EQ(w->WIDTH, c.ew);
    EXPECT_EQ(w->HEIGHT, c.eh);
  }
  // The lookup falls back to a case-insensitive match, and an unknown id is
  // no error.
  SETWIDGETBOUNDS("PANEL_BUTTON", 1, 2, 3, 4);
  EXPECT_EQ(w->X, 1);
  SETWIDGETBOUNDS("no_such_widget", 1, 2, 3, 4);
}

TEST_F(WidgetAccess, CaptionsAndTextsReachOnlyKindsThatBeginWithAText) {
  add(BUTTON_CREATE("a_button", "Button", 0, 0, 80, 30, nullptr));
  add(LABEL_CREATE("a_label", "Label", 0, 40, 0xFFFFFFFFu, 0));
  add(TEXTBOX_CREATE("a_textbox", "Text", 0, 80, 200, 24, 0, 0, 0));
  add(CHECKBOX_CREATE("a_checkbox", "Check", 0, 120, 0));
  add(RADIOBOX_CREATE("a_radio", "Radio", 0, 160, 1, 0));
  add(SUBWINDOW_CREATE("a_window", "Window", 300, 0, 200, 200, 0));
  WIDGET_STRUCT_* list = add(LISTBOX_CREATE("a_list", 600, 0, 200, 200));
  WIDGET_STRUCT_* bar = add(SCROLLBAR_CREATE("a_bar", 900, 0, 16, 200, 10, 1, -1));
  ASSERT_TRUE(LISTBOX_ADDITEM(list, "row"));
  struct Case {
    const char* what;
    const char* id;
    bool changes;
  };
  const Case cases[] = {
      {"push button", "a_button", true},   {"label", "a_label", true},   {"text box", "a_textbox", true},
      {"check box", "a_checkbox", true},   {"radio box", "a_radio", true}, {"sub-window", "a_window", true},
      {"list box is left alone", "a_list", false}, {"scroll bar is left alone", "a_bar", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list box and the scroll bar are compared with what they read before the calls, so the
    // first two checks hold them to "unchanged" rather than to a certain text.
    const std::string before = GETTEXTBOXTEXT(c.id);
    SETBUTTONCAPTION(c.id, "first");
    EXPECT_EQ(GETTEXTBOXTEXT(c.id), c.changes ? "first" : before);
    SETLABELCAPTION(c.id, "second");
    EXPECT_EQ(GETTEXTBOXTEXT(c.id), c.changes ? "second" : before);
    SETTEXTBOXTEXT(c.id, "third");
    // For the two kinds left alone this check is stricter than the two above: they must read as
    // the empty string, not merely as they did before.
    EXPECT_EQ(GETTEXTBOXTEXT(c.id), c.changes ? "third" : "");
  }
  // The list box and the scroll bar still work as they did.
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(list), 1);
  std::string row;
  ASSERT_TRUE(LISTBOX_GETITEM(list, 0, &row));
  EXPECT_EQ(row, "row");
  EXPECT_TRUE(SCROLLBAR_ISSCROLLBAR(bar));
  // SETBUTTONCAPTION on a label changes its text exactly as SETLABELCAPTION.
  SETBUTTONCAPTION("a_label", "Fleet Scores");
  EXPECT_EQ(labelText("a_label"), "Fleet Scores");
  EXPECT_EQ(GETTEXTBOXTEXT("no_such_widget"), "");
  SETLABELCAPTION("no_such_widget", "x");
}

TEST_F(WidgetAccess, TextBoxTextIsWrittenAlone) {
  WIDGET_STRUCT_* box = add(TEXTBOX_CREATE("host_address", "", 0, 0, 300, 24, 0, 0, 0));
  ASSERT_GE(TEXTBOX_SETTEXT(box, "abcdefghijklmnopqrstuvwxyz", true), 0);
  GUI_SETFOCUS(box);
  // Position 20 is valid in the 26 letters but lies beyond the five characters written next, which
  // sets up the caret check below.
  ASSERT_TRUE(TEXTBOX_SETCURSORPOSITION(box, 20, false));
  // Both values are taken before the write to show that SETTEXTBOXTEXT replaces the text without
  // counting as an edit: the change serial does not move and no undo step appears or goes.
  const uint32_t serial = TEXTBOX_GETCHANGESERIAL(box);
  const bool couldUndo = TEXTBOX_CANUNDO(box);
  SETTEXTBOXTEXT("host_address", "12345");
  EXPECT_EQ(TEXTBOX_GETTEXT(box), "12345");
  EXPECT_EQ(TEXTBOX_GETCHANGESERIAL(box), serial);
  EXPECT_EQ(TEXTBOX_CANUNDO(box), couldUndo);
  // The caret beyond the end reads as the end, and typing goes there.
  EXPECT_EQ(TEXTBOX_GETCURSORPOSITION(box), 5);
  ASSERT_TRUE(TEXTBOX_INSERTATSELECTION(box, "6"));
  EXPECT_EQ(TEXTBOX_GETTEXT(box), "123456");
}

TEST_F(WidgetAccess, LabelColourAndWrap) {
  // The two labels differ in the colour they are made with. The one made with 0xFFFFFFFF follows
  // its theme, with USETHEMECOLOR at -1, while the other reports a newly set colour through
  // LABEL_GETTEXTCOLOR.
  WIDGET_STRUCT_* themed = add(LABEL_CREATE("themed_label", "Status", 0, 0, 0xFFFFFFFFu, 0));
  WIDGET_STRUCT_* fixed = add(LABEL_CREATE("fixed_label", "Heading", 0, 20, 0xFF96BEFFu, 0));
  WIDGET_STRUCT_* button = add(BUTTON_CREATE("colour_button", "Go", 0, 40, 80, 30, nullptr));
  uint32_t colour = 0;
  SETLABELCOLOR("themed_label", 0xFFFFDC78u);
  SETLABELCOLOR("fixed_label", 0xFFFFDC78u);
  // The word is written, but the label made to follow its theme keeps
  // following it: the flag that decides is untouched.
  EXPECT_EQ(static_cast<LABELDATA*>(themed->DATA)->TEXTCOLOR, 0xFFFFDC78u);
  EXPECT_EQ(static_cast<LABELDATA*>(themed->DATA)->USETHEMECOLOR, -1);
  ASSERT_TRUE(LABEL_GETTEXTCOLOR(fixed, &colour));
  EXPECT_EQ(colour, 0xFFFFDC78u);
  const std::string buttonCaption(BUTTON_GETTEXT(button));
  // A button's data is laid out differently from a label's, so the colour must not be written into
  // it; the caption is checked to have survived.
  SETLABELCOLOR("colour_button", 0x12345678u);
  EXPECT_EQ(BUTTON_GETTEXT(button), buttonCaption);

  // No case asks for a height of 33, so finding it after each placement shows that
  // CLIENTPLACEWRAPPEDLABEL leaves HEIGHT alone.
  fixed->HEIGHT = 33;
  struct Case {
    const char* what;
    int64_t wrap, lines;
    int64_t wordwrap, maxlines, width;
  };
  // A line count of 2 is kept, while 0 and 300 both become 256. A wrap width of 0 turns wrapping
  // off and clears MAXLINES and WIDTH too, even though that case asks for 4 lines.
  const Case cases[] = {
      {"two lines at 300", 300, 2, -1, 2, 300},
      {"0 lines wraps with 256", 300, 0, -1, 256, 300},
      {"300 lines wraps with 256", 250, 300, -1, 256, 250},
      {"wrap width 0 stops wrapping", 0, 4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENTPLACEWRAPPEDLABEL("fixed_label", 14, 15, c.wrap, c.lines);
    const LABELDATA* d = static_cast<LABELDATA*>(fixed->DATA);
    EXPECT_EQ(fixed->X, 14);
    EXPECT_EQ(fixed->Y, 15);
    EXPECT_EQ(d->WORDWRAP, c.wordwrap);
    EXPECT_EQ(d->MAXLINES, c.maxlines);
    EXPECT_EQ(fixed->WIDTH, c.width);
    EXPECT_EQ(fixed->HEIGHT, 33);
  }
  // On a kind other than a label only the position moves.
  const int64_t width = button->WIDTH;
  CLIENTPLACEWRAPPEDLABEL("colour_button", 7, 8, 500, 2);
  EXPECT_EQ(button->X, 7);
  EXPECT_EQ(button->WIDTH, width);
}

TEST_F(WidgetAccess, FrameFitScaleAndAnchors) {
  WIDGET_STRUCT_* fill = add(THEMEFRAME_CREATE("options_panel_fill", 0, 0, 10, 10, 0xFF141C2Cu, -1));
  // Only the fill exists at this point, so the call must place the one half of the panel it finds
  // and pass over the missing border.
  CLIENTPLACEFRAME("options_panel", 180, 78, 920, 564);
  EXPECT_EQ(fill->X, 180);
  EXPECT_EQ(fill->Y, 78);
  EXPECT_EQ(fill->WIDTH, 920);
  EXPECT_EQ(fill->HEIGHT, 564);
  WIDGET_STRUCT_* border = add(THEMEFRAME_CREATE("options_panel_border", 0, 0, 10, 10, 0xFF5F7DA5u, 0));
  CLIENTPLACEFRAME("options_panel", 1, 2, 3, 4);
  // The new values add up to 1 + 2 + 3 + 4 = 10. As created the border added up to 0 + 0 + 10 + 10
  // = 20, so an untouched frame would fail here.
  EXPECT_EQ(border->X + border->Y + border->WIDTH + border->HEIGHT, 10);
  EXPECT_EQ(fill->X + fill->Y + fill->WIDTH + fill->HEIGHT, 10);
  // A negative width refuses the whole placement: X stays at the 1 of the call before and does not
  // become 9.
  CLIENTPLACEFRAME("options_panel", 9, 9, -1, 4);
  EXPECT_EQ(fill->X, 1);

  struct Fit {
    int64_t w, h, dw, dh;
    double expected;
  };
  // The scale is the smaller of w / dw and h / dh, and never more than 1. For 1024 x 600 that is
  // the smaller of 0.8 and 0.833, so 0.8; for 2560 x 1440 both ratios are 2, and the result is
  // still 1.
  const Fit fits[] = {{1280, 720, 1280, 720, 1.0}, {2560, 1440, 1280, 720, 1.0}, {640, 720, 1280, 720, 0.5},
                      {1280, 360, 1280, 720, 0.5}, {1024, 600, 1280, 720, 0.8}, {1280, 600, 1280, 720, 600.0 / 720.0}};
  for (const Fit& f : fits) EXPECT_DOUBLE_EQ(CLIENTLAYOUTFITSCALE(f.w, f.h, f.dw, f.dh), f.expected);

  CLIENTANCHORWIDGET("options_panel_fill", 15);
  EXPECT_EQ(fill->ANCHORS, 15);
  CLIENTANCHORWIDGET("no_such_widget", 15);
}

// A row of captioned buttons: each as wide as its caption needs when they
// all fit, the spare shared out; when they cannot all fit, the short ones
// still show whole and only the longest are cut, never every one of them.
TEST_F(WidgetAccess, ACaptionedRowCutsOnlyWhatCannotFit) {
  const char* const ids[] = {"row_pause", "row_tag", "row_grid", "row_status", "row_save", "row_actions"};
  const char* const captions[] = {"Pause", "ID: Config", "Grid: Off", "Status", "Save", "Actions"};
  // The 10 x 10 size only gets the buttons made; each case below places and sizes them anew.
  for (size_t i = 0; i < 6; ++i) CLIENTADDBUTTON(ids[i], 0, 0, 10, 10, captions[i]);
  int64_t needs[6], total = 0;
  // A button needs its caption's text width plus 4. With the five gaps of 6, total + 30 is
  // therefore the narrowest row that shows every caption whole.
  for (size_t i = 0; i < 6; ++i) total += needs[i] = BACKEND_GETTEXTWIDTH(captions[i]) + 4;
  int64_t sorted[6];
  std::copy(needs, needs + 6, sorted);
  std::sort(sorted, sorted + 6);
  // The cases that expect exactly one cut depend on this lead. While the shortfall is smaller than
  // the lead of the longest caption over the next, the longest alone can absorb it.
  ASSERT_GT(sorted[5] - sorted[4], 2) << "the longest caption stands out";
  struct Case {
    const char* what;
    int64_t width;  // the row's width, five gaps of 6 included
    int64_t cut;    // how many captions the row shows cut
  };
  // The last row leaves sorted[1], the second smallest need, as the equal share of each button.
  // How many captions are cut then depends on the text widths, so -1 skips that count.
  const Case cases[] = {
      {"room to spare", total + 30 + 60, 0},
      {"exactly enough", total + 30, 0},
      {"one pixel short", total + 30 - 1, 1},
      {"short by half the longest caption's lead", total + 30 - (sorted[5] - sorted[4]) / 2, 1},
      {"short by far", 6 * sorted[1] + 30, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENTPLACECAPTIONEDROW(ids, 6, 8, 20, c.width, 40, 6);
    int64_t x = 8, cut = 0;
    for (size_t i = 0; i < 6; ++i) {
      const WIDGET_STRUCT_* w = GUI_FINDWIDGET(ids[i]);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->X, x) << ids[i];
      EXPECT_EQ(w->Y, 20);
      EXPECT_EQ(w->HEIGHT, 40);
      x += w->WIDTH + 6;
      const bool whole = BUTTON_SHOWNCAPTION(w) == captions[i];
      if (!whole) ++cut;
      // However short the row, a caption within the fair share shows whole.
      if (needs[i] <= (c.width - 30) / 6) {
        EXPECT_TRUE(whole) << ids[i];
      }
    }
    // The loop added a gap after the last button as well; taking it off gives the row's right
    // edge, which must be exactly 8 plus the width.
    EXPECT_EQ(x - 6, 8 + c.width) << "the row fills its width";
    if (c.cut >= 0) {
      EXPECT_EQ(cut, c.cut);
    }
  }
}

TEST(ClientCutText, NeverEndsInsideASequence) {
  struct Case {
    const char* what;
    std::string text;
    int64_t limit;
    std::string expected;
  };
  // Limits count bytes, and a cut that falls inside a sequence moves back to its start. In
  // "Kr\xC3\xA4mer" a limit of 3 ends between the two bytes of the letter and gives "Kr", while 4
  // takes both. Bytes that form no complete sequence count singly, so they may be parted.
  const Case cases[] = {
      {"ASCII is cut at exactly the limit", "Operations", 4, "Oper"},
      {"a short text stays whole", "Duel", 10, "Duel"},
      {"the limit itself", "Duel", 4, "Duel"},
      {"zero", "Duel", 0, ""},
      {"one byte keeps the first letter", "Duel", 1, "D"},
      {"one byte of a two-byte letter keeps nothing", "\xC3\xA4ra", 1, ""},
      {"negative", "Duel", -3, ""},
      {"a cut inside a two-byte letter drops it", "Kr\xC3\xA4mer", 3, "Kr"},
      {"the two-byte letter fits", "Kr\xC3\xA4mer", 4, "Kr\xC3\xA4"},
      {"a cut inside a four-byte sequence", "ab\xF0\x9F\x9A\x80z", 5, "ab"},
      {"a stray continuation byte counts as one character", "a\x80\x80" "b", 2, "a\x80"},
      {"a truncated lead byte is one character", "ab\xE2\x82", 3, "ab\xE2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CLIENTCUTTEXT(c.text, c.limit), c.expected);
    // CLIENTCUTLENGTH must give the byte count of the very text CLIENTCUTTEXT returns, so that
    // callers can use either one for the same cut.
    EXPECT_EQ(CLIENTCUTLENGTH(c.text, c.limit), static_cast<int64_t>(c.expected.size()));
  }
}

TEST(ClientDialogLayout, RowIdsAndALayoutOnlyWhenSomethingChanged) {
  // The row number is appended to the prefix as it is, without padding.
  EXPECT_EQ(CLIENTROWID("sensor_report_name_", 3), "sensor_report_name_3");
  EXPECT_EQ(CLIENTROWID("damage_control_plus_", 15), "damage_control_plus_15");
  // Each step against the record the steps before it left.
  struct Step {
    const char* what;
    int64_t width, height, rows, stamp;
    bool changed;
  };
  const Step steps[] = {
      {"the first layout", 1000, 600, 12, 4, true},   {"an unchanged frame", 1000, 600, 12, 4, false},
      {"one pixel wider", 1001, 600, 12, 4, true},    {"one pixel lower", 1001, 599, 12, 4, true},
      {"a row more", 1001, 599, 13, 4, true},         {"a new anchor pass", 1001, 599, 13, 5, true},
      {"unchanged again", 1001, 599, 13, 5, false},
  };
  // One record runs through all the steps, so their order matters. Newly made, it must already
  // differ from the first step's numbers, or the first layout would be skipped.
  CLIENTDIALOGLAYOUT laid;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(CLIENTDIALOGLAYOUTCHANGED(laid, s.width, s.height, s.rows, s.stamp), s.changed);
    // The call stores the numbers it was given as well as comparing them. That is why the same
    // numbers passed again answer false.
    EXPECT_EQ(laid.WIDTH, s.width);
    EXPECT_EQ(laid.HEIGHT, s.height);
    EXPECT_EQ(laid.ROWS, s.rows);
    EXPECT_EQ(laid.STAMP, s.stamp);
  }
}

}  // namespace
