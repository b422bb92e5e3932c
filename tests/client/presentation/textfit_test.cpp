/*
 * Checks the helpers that fit text into a given width: cutting a line with an ellipsis, captioning
 * a button, placing a label, counting wrapped lines and shortening a message while its cause stays
 * readable. Expected widths are mostly measured with the same font 0 that the helpers are given,
 * so the cases follow the font instead of fixed pixel counts. Widgets are created, added to the
 * GUI and then addressed by name, and the tests read the result back through the widget pointer. A
 * label has to be placed before its cause is fitted, because that call takes the room from the
 * label.
 */
#include "client/presentation/textfit.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/core/button.h"
#include "gui/widgets/label.h"
#include "platform/text.h"
#include "support/guitest.h"

namespace {

class TextFit : public GuiTest {
 protected:
  // Adding the widget to the GUI is what lets the helpers under test find it by name.
  static WIDGET_STRUCT_* add(WIDGET_STRUCT_* w) {
    EXPECT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    return w;
  }
  static bool endsWith(const std::string& text, const std::string& end) {
    // The length is compared first because the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
};

TEST_F(TextFit, OneLineIsWholeOrCutWithItsEllipsisInsideTheRoom) {
  const std::string name = "WWWWW MMMMM WWWWW MMMMM WW";
  const int64_t whole = BACKEND_GETTEXTWIDTHFONT(name, 0);
  struct Case {
    const char* what;
    int64_t room;
    bool cut;
  };
  // The rooms derive from the measured width, so the first and third cases sit on the two sides of
  // the limit: equal still fits, one pixel less does not.
  const Case cases[] = {
      {"a room as wide as the text keeps it whole", whole, false},
      {"a wider room keeps it whole", whole + 40, false},
      {"one pixel less cuts it", whole - 1, true},
      {"a narrow room keeps a few letters", whole / 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fitted = CLIENTFITLINE(name, c.room, 0);
    EXPECT_LE(BACKEND_GETTEXTWIDTHFONT(fitted, 0), c.room);
    if (!c.cut) {
      EXPECT_EQ(fitted, name);
      continue;
    }
    ASSERT_TRUE(endsWith(fitted, "..."));
    const std::string kept = fitted.substr(0, fitted.size() - 3);
    EXPECT_FALSE(kept.empty());
    // Compares just as many characters as were kept, so the part before the dots must be an
    // unchanged prefix.
    EXPECT_EQ(name.compare(0, kept.size(), kept), 0) << "the cut keeps the name's front";
  }
  // With no room at all even the ellipsis is left out.
  EXPECT_EQ(CLIENTFITLINE(name, 0, 0), "");
}

TEST_F(TextFit, AButtonCaptionFollowsTheButtonsWidth) {
  const std::string name = "First Launch of Juno (Skirmish)";
  WIDGET_STRUCT_* b = add(BUTTON_CREATE("row", "", 0, 0, 120, 30, nullptr));
  CLIENTFITBUTTONCAPTION("row", name);
  // Copied, because the next fit changes the button's caption.
  const std::string narrow(BUTTON_GETTEXT(b));
  EXPECT_TRUE(endsWith(narrow, "..."));
  // The caption's room is the button's width less the inset on both sides.
  EXPECT_LE(BACKEND_GETTEXTWIDTHFONT(narrow, 0), 120 - 2 * CLIENTBUTTONCAPTIONINSET);
  // Widened, the same call gives the name back whole: the cut is made from
  // the name each time, never from the last cut.
  b->WIDTH = BACKEND_GETTEXTWIDTHFONT(name, 0) + 2 * CLIENTBUTTONCAPTIONINSET;
  CLIENTFITBUTTONCAPTION("row", name);
  EXPECT_EQ(std::string(BUTTON_GETTEXT(b)), name);
  // A label is no button: nothing changes.
  WIDGET_STRUCT_* l = add(LABEL_CREATE("note", "Note", 0, 0, 0xFFFFFFFF, 0));
  l->WIDTH = 400;  // room enough for the name, were it a button
  CLIENTFITBUTTONCAPTION("note", name);
  EXPECT_EQ(LABEL_GETTEXT(l), "Note");
}

TEST_F(TextFit, ALabelsRoomNeverPassesTheCanvasEdge) {
  WIDGET_STRUCT_* l = add(LABEL_CREATE("notice", "", 0, 0, 0xFFFFFFFF, 0));
  struct Case {
    const char* what;
    int64_t x, room, lines, width;
  };
  // The canvas is 1280 wide. At x = 100 with no room given, 1280 - 100 - 16 leaves 1164. At x =
  // 1000 a room of 600 would end at 1600, so it is cut to 264. At x = 1279 the same sum gives -15,
  // and the least width of 8 applies.
  const Case cases[] = {
      {"a room of its own is kept", 100, 300, 2, 300},
      {"no room: to the edge less the left margin", 100, 0, 1, 1280 - 100 - 16},
      {"a margin under 16 is mirrored", 6, 0, 1, 1280 - 6 - 6},
      {"a room past the edge ends at the edge's margin", 1000, 600, 3, 1280 - 1000 - 16},
      {"a label at the edge still has a room", 1279, 0, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENTPLACEFITTEDLABEL("notice", c.x, 40, c.room, c.lines);
    // The cast holds because this widget came from LABEL_CREATE.
    const LABELDATA& d = *static_cast<const LABELDATA*>(l->DATA);
    EXPECT_EQ(l->X, c.x);
    EXPECT_EQ(l->Y, 40);
    EXPECT_EQ(l->WIDTH, c.width);
    EXPECT_NE(d.WORDWRAP, 0);
    EXPECT_EQ(d.MAXLINES, c.lines);
  }
}

TEST_F(TextFit, TheWrapCountIsTheLabelsOwn) {
  WIDGET_STRUCT_* l = add(LABEL_CREATE("probe", "", 0, 0, 0xFFFFFFFF, 0));
  // The texts cover a long path without spaces, ordinary words, a line break of its own and one
  // unbroken word wider than the rooms.
  const char* const texts[] = {
      "Could not save /home/player/.local/share/vardane/build/convoy.vdc: Read-only file system.",
      "Use Move to select a destination. Relinquish when the ship has done all it can this subturn.",
      "one line",
      "two\nlines",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
  };
  for (const int64_t room : {60, 140, 300}) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(text) + " at " + std::to_string(room));
      // The label is the reference for the count, so it gets the same room and LABEL_MAXLINES
      // rather than a small limit that could hide lines.
      LABEL_SETWORDWRAP(l, room, LABEL_MAXLINES);
      (void)LABEL_SETTEXT(l, text);
      EXPECT_EQ(CLIENTWRAPPEDLINECOUNT(text, room, 0), LABEL_GETRENDEREDLINECOUNT(l));
    }
  }
  // At the text's own width it is one line; a pixel less wraps the last word.
  const std::string words = "Hold position";
  const int64_t whole = BACKEND_GETTEXTWIDTHFONT(words, 0);
  EXPECT_EQ(CLIENTWRAPPEDLINECOUNT(words, whole, 0), 1);
  EXPECT_EQ(CLIENTWRAPPEDLINECOUNT(words, whole - 1, 0), 2);
}

TEST_F(TextFit, ACauseStaysWholeAtEveryRoom) {
  const std::string cause = ": Read-only file system.";
  const std::string message = "Could not save /home/player/.local/share/vardane/build/convoy.vdc" + cause;
  const int64_t whole = BACKEND_GETTEXTWIDTHFONT(message, 0);
  struct Case {
    const char* what;
    int64_t room, lines;
    bool unchanged, keepsFile;
  };
  // The last room is exactly as wide as the dots followed by the cause without its colon and
  // space, so nothing of the path can remain.
  const Case cases[] = {
      {"one line wide enough keeps it all", whole, 1, true, true},
      {"two lines that hold it keep it all", whole / 2 + 40, 2, true, true},
      {"one narrower line shortens the path, not the cause", whole * 2 / 3, 1, false, true},
      {"a phone's three lines", 180, 3, false, true},
      {"a very narrow line keeps only the cause", BACKEND_GETTEXTWIDTHFONT("..." + cause.substr(2), 0), 1, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fitted = CLIENTFITCAUSE(message, c.room, c.lines, 0);
    EXPECT_LE(CLIENTWRAPPEDLINECOUNT(fitted, c.room, 0), c.lines) << fitted;
    if (c.lines == 1) {
      EXPECT_LE(BACKEND_GETTEXTWIDTHFONT(fitted, 0), c.room) << fitted;
    }
    // The leading colon and space are skipped, since the narrowest case drops them.
    EXPECT_TRUE(endsWith(fitted, cause.substr(2))) << fitted;
    if (c.unchanged) {
      EXPECT_EQ(fitted, message);
      continue;
    }
    EXPECT_NE(fitted.find("..."), std::string::npos) << fitted;
    // The file name must survive directly before the cause in the middle cases and be gone in the
    // narrowest.
    EXPECT_EQ(fitted.find("convoy.vdc" + cause) != std::string::npos, c.keepsFile) << fitted;
  }
  // A message with no cause to keep is left to the label's own cut.
  EXPECT_EQ(CLIENTFITCAUSE("Could not open the restart dialog.", 40, 1, 0), "Could not open the restart dialog.");
}

TEST_F(TextFit, ALabelsCauseFollowsTheRoomItWasPlacedWith) {
  WIDGET_STRUCT_* l = add(LABEL_CREATE("main_campaign_status", "", 0, 0, 0xFFFFFFFF, 0));
  const std::string message = "Could not save /very/long/folder/of/the/player/build/vardane_campaign.vdc: a file stands "
                              "where a folder should be.";
  // The same label is narrowed step by step, with the full message passed again each time.
  for (const int64_t room : {800, 500, 360}) {
    SCOPED_TRACE(room);
    CLIENTPLACEFITTEDLABEL("main_campaign_status", 20, 500, room, 2);
    // No room or line count is passed here; both come from the placement on the line before, so
    // the order matters.
    CLIENTFITLABELCAUSE("main_campaign_status", message);
    const std::string shown = LABEL_GETTEXT(l);
    EXPECT_TRUE(endsWith(shown, "a file stands where a folder should be.")) << shown;
    EXPECT_LE(CLIENTWRAPPEDLINECOUNT(shown, room, 0), 2) << shown;
  }
}

}  // namespace
