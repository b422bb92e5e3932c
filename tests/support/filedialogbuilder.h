// A file dialog built the way its creation builds one, for the tests and
// benchmarks of its records, listing and commands: a root holding a fresh
// record and the controls those procedures touch, the children registered
// without renaming and the root last. It starts as a new dialog starts:
// filter "*", overwrite confirmation on, the start folder as the only
// history slot, the folder listed, every serial stored. Free of the test
// framework; none when a control cannot be made.
#pragma once
#include <cstdint>
#include <string>

#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/dialogs/filedialog.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"

inline WIDGET_STRUCT_* FILEDIALOGTESTBUILD(const std::string& folder, int64_t mode, int64_t width) {
  WIDGET_STRUCT_* root = GUI_CREATENAMEDWIDGET("fd", 0, 0, 0, 0);
  FILEDIALOGDATA* d = root ? FILEDIALOG_NEWRECORD() : nullptr;
  if (!d) {
    if (root) GUI_DELETEWIDGET(root);
    return nullptr;
  }
  root->DESTROY = FILEDIALOG_DESTROY;
  root->DATA = d;
  bool made = true;
  const auto child = [&](WIDGET_STRUCT_* w) {
    made = made && w;
    if (!w) return w;
    GUI_ADDGENERATEDWIDGET(w);
    GUI_SETPARENT(w, root);
    return w;
  };
  const auto box = [&](const char* name) {
    WIDGET_STRUCT_* w = child(TEXTBOX_CREATE(name, "", 0, 0, 200, 20, 0, 0, 0));
    if (w) TEXTBOX_SETKEYEVENTHANDLER(w, FILEDIALOG_TEXTKEY);
    return w;
  };
  const auto button = [&](const char* name, const char* caption, WIDGETPROC handler) {
    return child(BUTTON_CREATE(name, caption, 0, 0, 80, 24, handler));
  };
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
  d->OKBUTTON = button("fd_ok", mode == FILEDIALOGMODESAVE ? "Save" : mode == FILEDIALOGMODESELECTFOLDER ? "Select" : "Open",
                       FILEDIALOG_ONOK);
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
  GUI_ADDWIDGET(root);
  if (!made) {
    (void)GUI_REMOVEWIDGETPTR(root);  // registered just above
    return nullptr;
  }
  TEXTBOX_SETREADONLY(d->NAMEBOX, mode == FILEDIALOGMODESELECTFOLDER ? -1 : 0);
  // The dialog's own buttons, made above.
  (void)GUI_SETENABLED(d->BACKBUTTON, 0);
  (void)GUI_SETENABLED(d->FORWARDBUTTON, 0);
  FILEDIALOG_REFRESH(root);
  d->SEARCHSERIAL = TEXTBOX_GETCHANGESERIAL(d->SEARCHBOX);
  d->FILTERSERIAL = TEXTBOX_GETCHANGESERIAL(d->FILTERBOX);
  d->NAMESERIAL = TEXTBOX_GETCHANGESERIAL(d->NAMEBOX);
  return root;
}
