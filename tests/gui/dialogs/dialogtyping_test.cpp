// A letter a dialog's field cannot take, typed through the input layer as
// the window system hands letters over: the text stays as it was and the
// dialog says what the field takes on its own line, where the player looks.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "filedialogfixture.h"
#include "gui/core/focus.h"
#include "gui/dialogs/inputdialog.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "platform/input.h"
#include "platform/inputhost.h"
#include "support/fakeinputhost.h"
#include "support/guifixture.h"

namespace {

// The file dialog's fixture with the fake input host under it, live.
class DialogTyping : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    if (HasFatalFailure()) return;
    INPUTFAKEHOST_INSTALL();
    INPUT_RESETFORTEST();
    INPUT_LIVEFORTEST();
  }
  void TearDown() override {
    INPUT_RESETFORTEST();
    INPUT_SETHOST(nullptr);
    FileDialogTest::TearDown();
  }
  // One frame with the letters typed, as the window system hands them over.
  static void typeFrame(std::deque<std::string> typed) {
    FAKEHOST.typed = std::move(typed);
    GUIFIXTUREFRAME();  // the frame takes the input itself
  }
  WIDGET_STRUCT_* openDialog(bool file, const std::string& name) {
    return file ? FILEDIALOG_CREATEATPATH(name, 20, 20, base)
                : INPUTDIALOG_CREATE(name, "Name", "First", "", "Second", "", "One", 0, "", 0, 20, 20, "OK",
                                     "Three", 0, "Skip");
  }
};

TEST_F(DialogTyping, AFieldSaysWhatItTakesInItsDialog) {
  struct Case {
    bool file;          // the file dialog, else the input dialog
    const char* field;  // the field's name after the dialog's
  };
  const Case cases[] = {{false, "_field_0"}, {false, "_field_1"}, {true, "_name"},
                        {true, "_filter"},   {true, "_search"},   {true, "_path"}};
  const char* letters[] = {"\xc3\xa9", "\xc3\x9f", "\xd0\x96"};  // é, ß, Cyrillic Zhe
  for (const Case& c : cases) {
    const std::string name = c.file ? "typing_file" : "typing_input";
    SCOPED_TRACE(name + c.field);
    WIDGET_STRUCT_* dialog = openDialog(c.file, name);
    ASSERT_NE(dialog, nullptr);
    WIDGET_STRUCT_* field = GUI_FINDWIDGET(name + c.field);
    WIDGET_STRUCT_* line = GUI_FINDWIDGET(name + "_status");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(line, nullptr);
    GUIFIXTUREFRAME();
    for (const char* letter : letters) {
      SCOPED_TRACE(letter);
      GUI_SETFOCUS(field);
      ASSERT_TRUE(TEXTBOX_SETTEXT(field, "Ab", true));
      typeFrame({});
      ASSERT_TRUE(LABEL_SETTEXT(line, ""));
      typeFrame({letter});
      EXPECT_EQ(TEXTBOX_GETTEXT(field), "Ab");
      EXPECT_EQ(LABEL_GETTEXT(line), TEXTBOXREFUSEDTYPINGTEXT);
      // A plain letter types and does not say it.
      ASSERT_TRUE(LABEL_SETTEXT(line, ""));
      typeFrame({"c"});
      EXPECT_EQ(TEXTBOX_GETTEXT(field), "Abc");
      EXPECT_NE(LABEL_GETTEXT(line), TEXTBOXREFUSEDTYPINGTEXT);
    }
    ASSERT_TRUE(GUI_REMOVEWIDGETPTR(dialog));
  }
}

// Only a field of the dialog that is typed into speaks: a read-only field, a
// button in focus or a field outside the dialog leaves its line as it was.
TEST_F(DialogTyping, OnlyTheDialogsOwnEditableFieldSpeaks) {
  for (const bool file : {false, true}) {
    SCOPED_TRACE(file ? "file dialog" : "input dialog");
    const std::string name = file ? "typing_file" : "typing_input";
    WIDGET_STRUCT_* dialog = openDialog(file, name);
    ASSERT_NE(dialog, nullptr);
    WIDGET_STRUCT_* line = GUI_FINDWIDGET(name + "_status");
    WIDGET_STRUCT_* field = GUI_FINDWIDGET(name + (file ? "_name" : "_field_0"));
    WIDGET_STRUCT_* button = GUI_FINDWIDGET(name + (file ? "_cancel" : "_accept"));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(button, nullptr);
    GUIFIXTUREFRAME();
    TEXTBOX_SETREADONLY(field, -1);
    GUI_SETFOCUS(field);
    ASSERT_TRUE(LABEL_SETTEXT(line, "kept"));
    typeFrame({"\xc3\xa9"});
    EXPECT_EQ(LABEL_GETTEXT(line), "kept") << "a read-only field";
    TEXTBOX_SETREADONLY(field, 0);
    GUI_SETFOCUS(button);
    typeFrame({"\xc3\xa9"});
    EXPECT_EQ(LABEL_GETTEXT(line), "kept") << "a button";
    ASSERT_TRUE(GUI_REMOVEWIDGETPTR(dialog));
  }
  // Two dialogs open: the one whose field is typed into says it, the other not.
  WIDGET_STRUCT_* input = openDialog(false, "typing_input");
  ASSERT_NE(input, nullptr);
  WIDGET_STRUCT_* file = openDialog(true, "typing_file");
  ASSERT_NE(file, nullptr);
  WIDGET_STRUCT_* inputline = GUI_FINDWIDGET("typing_input_status");
  WIDGET_STRUCT_* fileline = GUI_FINDWIDGET("typing_file_status");
  ASSERT_NE(inputline, nullptr);
  ASSERT_NE(fileline, nullptr);
  GUIFIXTUREFRAME();
  GUI_SETFOCUS(GUI_FINDWIDGET("typing_file_name"));
  ASSERT_TRUE(LABEL_SETTEXT(inputline, ""));
  ASSERT_TRUE(LABEL_SETTEXT(fileline, ""));
  typeFrame({"\xc3\xa9"});
  EXPECT_EQ(LABEL_GETTEXT(fileline), TEXTBOXREFUSEDTYPINGTEXT);
  EXPECT_EQ(LABEL_GETTEXT(inputline), "");
}

}  // namespace
