// The file dialog's tests: a headless display, the standard kinds and the
// text box, a scratch folder, and the dialog of support/filedialogbuilder.h
// over it.
#pragma once
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/kinds.h"
#include "gui/dialogs/filedialog.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/standardkinds.h"
#include "platform/scancodes.h"
#include "support/filedialogbuilder.h"
#include "support/headlessdisplay.h"
#include "support/scratch.h"

class FileDialogTest : public HeadlessDisplayOn<ScratchTest> {
 protected:
  void SetUp() override {
    HeadlessDisplayOn<ScratchTest>::SetUp();
    if (HasFatalFailure()) return;
    OPENVIEW(1280, 720, 1280, 720);
    GUI_INIT();
    GUI_RESETFORTEST();
    GUI_CLEARKINDS();
    STANDARDWIDGETS_REGISTERKINDS();
    TEXTBOX_REGISTERKIND();
    base = scratchDir.string();
  }
  void TearDown() override {
    FILEDIALOG_SETDETAILSSOURCE(nullptr);
    GUI_RESETFORTEST();
    GUI_CLEARKINDS();
    HeadlessDisplayOn<ScratchTest>::TearDown();
  }

  // Builds the dialog over the folder in the mode, at a layout width.
  void open(const std::string& folder, int64_t mode = FILEDIALOGMODEOPEN, int64_t width = 720) {
    root = FILEDIALOGTESTBUILD(folder, mode, width);
    ASSERT_NE(root, nullptr);
    d = static_cast<FILEDIALOGDATA*>(root->DATA);
  }

  // Re-opens the display at a size, with a fresh registry.
  void display(int64_t width, int64_t height) {
    GUI_RESETFORTEST();
    BACKEND_EXIT();
    OPENVIEW(width, height, width, height);
    GUI_INIT();
    GUI_RESETFORTEST();
  }
  // What a user's typing does to a box: new text and a new change serial.
  static void type(WIDGET_STRUCT_* w, const std::string& text) { TEXTBOX_SETTEXT(w, text, false); }
  void enter(WIDGET_STRUCT_* box) { EXPECT_EQ(FILEDIALOG_TEXTKEY(box, SCANCODE_ENTER, 0), 1); }
  std::string status() const { return LABEL_GETTEXT(d->STATUSLABEL); }

  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (int64_t k = 0; k < LISTBOX_GETITEMCOUNT(d->LIST); ++k) {
      std::string text;
      EXPECT_TRUE(LISTBOX_GETITEM(d->LIST, k, &text));
      out.push_back(text);
    }
    return out;
  }
  // Selects the row that shows the text (whole row text), false when none does.
  bool selectRow(const std::string& text) {
    const std::vector<std::string> all = rows();
    for (size_t k = 0; k < all.size(); ++k)
      if (all[k] == text || all[k].substr(0, all[k].find('\t')) == text)
        return LISTBOX_SETSELECTEDINDEX(d->LIST, static_cast<int64_t>(k));
    return false;
  }

  // Files and folders below the scratch folder, by relative path.
  void makeFile(const std::string& relative, const std::string& bytes = "x") {
    std::ofstream(base + "/" + relative, std::ios::binary) << bytes;
  }
  void makeFolder(const std::string& relative) { ASSERT_EQ(mkdir((base + "/" + relative).c_str(), 0700), 0); }

  std::string base;
  WIDGET_STRUCT_* root = nullptr;
  FILEDIALOGDATA* d = nullptr;
};
