// A file dialog for the tests of its records, paths, listing and commands:
// a root holding a fresh record and the controls those procedures touch,
// registered the way a dialog registers them (children without renaming,
// the root last), over a scratch folder. It starts as a new dialog starts:
// filter "*", overwrite confirmation on, the start folder as the only
// history slot, the folder listed.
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
    root = GUI_CREATENAMEDWIDGET("fd", 0, 0, 0, 0);
    ASSERT_NE(root, nullptr);
    d = FILEDIALOG_NEWRECORD();
    ASSERT_NE(d, nullptr);
    root->VISIBLE = root->ENABLED = -1;
    root->DESTROY = FILEDIALOG_DESTROY;
    root->DATA = d;
    d->MODE = mode;
    d->FOLDER = folder;
    d->FILTER = "*";
    d->CONFIRMOVERWRITE = -1;
    d->HISTORY[0] = folder;
    d->HISTORYCOUNT = 1;
    d->LAYOUTWIDTH = width;
    d->LIST = child(LISTBOX_CREATE("fd_list", 0, 0, 500, 300));
    d->PATHBOX = box("fd_path");
    d->SEARCHBOX = box("fd_search");
    d->FILTERBOX = box("fd_filter");
    d->NAMEBOX = box("fd_name");
    d->STATUSLABEL = child(LABEL_CREATE("fd_status", "", 0, 0, 0, 0));
    const std::string okcaption = mode == FILEDIALOGMODESAVE ? "Save" : mode == FILEDIALOGMODESELECTFOLDER ? "Select" : "Open";
    d->OKBUTTON = button("fd_ok", okcaption, FILEDIALOG_ONOK);
    d->CANCELBUTTON = button("fd_cancel", "Cancel", FILEDIALOG_ONCANCEL);
    d->BACKBUTTON = button("fd_back", "Back", FILEDIALOG_ONHISTORY);
    d->FORWARDBUTTON = button("fd_next", "Next", FILEDIALOG_ONHISTORY);
    d->UPBUTTON = button("fd_up", "Up", FILEDIALOG_ONUP);
    d->GOBUTTON = button("fd_go", "Go", FILEDIALOG_ONGO);
    d->REFRESHBUTTON = button("fd_refresh", "Refresh", FILEDIALOG_ONREFRESH);
    d->NEWFOLDERBUTTON = button("fd_newfolder", "New folder", FILEDIALOG_ONNEWFOLDER);
    d->FINDFILESBUTTON = button("fd_find", "Find File", FILEDIALOG_ONFINDFILES);
    d->SEARCHPATHSBUTTON = button("fd_searchpaths", "Search Paths", FILEDIALOG_ONSEARCHPATHS);
    d->OPENFOLDERBUTTON = button("fd_openfolder", "Open Folder", FILEDIALOG_ONOPENFOLDER);
    d->OPTIONSBUTTON = button("fd_options", "Options", FILEDIALOG_ONOPTIONS);
    TEXTBOX_SETREADONLY(d->NAMEBOX, mode == FILEDIALOGMODESELECTFOLDER ? -1 : 0);
    GUI_ADDWIDGET(root);
    GUI_SETENABLED(d->BACKBUTTON, 0);
    GUI_SETENABLED(d->FORWARDBUTTON, 0);
    FILEDIALOG_REFRESH(root);
    d->SEARCHSERIAL = TEXTBOX_GETCHANGESERIAL(d->SEARCHBOX);
    d->FILTERSERIAL = TEXTBOX_GETCHANGESERIAL(d->FILTERBOX);
    d->NAMESERIAL = TEXTBOX_GETCHANGESERIAL(d->NAMEBOX);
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

 private:
  WIDGET_STRUCT_* child(WIDGET_STRUCT_* w) {
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    GUI_ADDGENERATEDWIDGET(w);
    GUI_SETPARENT(w, root);
    return w;
  }
  WIDGET_STRUCT_* box(const std::string& name) {
    WIDGET_STRUCT_* w = child(TEXTBOX_CREATE(name, "", 0, 0, 200, 20, 0, 0, 0));
    if (w) TEXTBOX_SETKEYEVENTHANDLER(w, FILEDIALOG_TEXTKEY);
    return w;
  }
  WIDGET_STRUCT_* button(const std::string& name, const std::string& caption, WIDGETPROC handler) {
    return child(BUTTON_CREATE(name, caption, 0, 0, 80, 24, handler));
  }
};
