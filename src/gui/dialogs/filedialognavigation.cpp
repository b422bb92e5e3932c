// The file dialog's commands: moving between folders with a back-and-next
// history, the two searches, naming a new folder, and the OK and Cancel
// decisions of the three modes. Each handler finds its dialog through the
// parent chain of the widget that fired; none closes the dialog.
#include "common/ascii.h"
#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/dialogs/dialogparts.h"
#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/filedialoginternal.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/listbox.h"
#include "platform/files.h"
#include "platform/scancodes.h"

namespace {

using namespace filedialogtext;

// DATA is null when no dialog record is found, so handlers test it before they use either member.
struct DIALOG {
  WIDGET_STRUCT_* ROOT;
  FILEDIALOGDATA* DATA;
};

DIALOG dialogOf(WIDGET_STRUCT_* w) {
  WIDGET_STRUCT_* root = FILEDIALOG_GETROOT(w);
  return {root, fileDialogRecord(root)};
}

// Call it after the dialog has written to the box; a serial taken earlier would make that write
// look like typing.
void storeSerial(int64_t* seen, WIDGET_STRUCT_* box) { *seen = TEXTBOX_GETCHANGESERIAL(box); }

// What both searches do before they list anything: the lower-cased search
// text, results mode, an empty table and an empty name box, each serial
// stored at once so that no frame takes the change for the user's.
void beginSearch(FILEDIALOGDATA* d, std::string_view text, bool recursive) {
  // FILEDIALOG_ADDENTRY and the view test both compare against lower-cased names, so the text must
  // be stored in that form.
  d->SEARCHTEXT = fileDialogLowerCase(text);
  storeSerial(&d->SEARCHSERIAL, d->SEARCHBOX);
  d->SEARCHRESULTS = -1;
  d->SEARCHRECURSIVE = recursive ? -1 : 0;
  d->SEARCHVISITED = 0;
  d->SEARCHDEPTH = 0;
  d->SEARCHDIRECTORY.clear();
  for (int64_t i = 0; i < d->SEARCHQUEUECOUNT; ++i) d->SEARCHQUEUE[i] = FILEDIALOGSEARCHDIRECTORY();
  d->SEARCHQUEUECOUNT = 0;
  d->SEARCHQUEUEHEAD = 0;
  // This also clears the truncation flag, so it has to come before the first directory is queued.
  fileDialogEmptyTable(d);
  TEXTBOX_SETTEXT(d->NAMEBOX, "", true);
  storeSerial(&d->NAMESERIAL, d->NAMEBOX);
}

// The result of the enumeration is not looked at: a folder that cannot be read adds nothing and
// the search goes on.
void listSearchFolder(FILEDIALOGDATA* d, int64_t kinds) {
  ++d->LISTINGSERIAL;
  SYSTEM_ENUMERATEDIRECTORY(d->SEARCHDIRECTORY, kinds, FILEDIALOG_ADDENTRY, reinterpret_cast<int64_t>(d));
}

// The rebuild writes its own status text, so callers set the search's summary after this call.
void endSearch(WIDGET_STRUCT_* root, FILEDIALOGDATA* d) {
  d->SEARCHDIRECTORY.clear();
  (void)LISTBOX_SETSELECTEDINDEX(d->LIST, -1);  // -1 always clears the selection
  // The rebuild would otherwise carry a selection over by entry index, and an index from before
  // the search means another file now.
  d->SELECTEDENTRYSEEN = FILEDIALOGNOSELECTION;
  FILEDIALOG_REBUILDVIEW(root);
}

// The search box's text without its spaces, or the hint and the focus on
// the box when nothing is left.
bool searchText(FILEDIALOGDATA* d, std::string_view hint, std::string* text) {
  *text = std::string(dialogTrimSpaces(TEXTBOX_GETTEXT(d->SEARCHBOX)));
  if (!text->empty()) return true;
  FILEDIALOG_STATUS(d, hint);
  GUI_SETFOCUS(d->SEARCHBOX);
  return false;
}

// Only records the outcome; the path is stored before the state that announces it.
void accept(FILEDIALOGDATA* d, const std::string& path) {
  d->SELECTEDPATH = path;
  d->RESULTSTATE = GUI_DIALOGACCEPTED;
}

// A folder that cannot be listed is reported in the status line.
void navigateTo(WIDGET_STRUCT_* root, std::string path) { (void)FILEDIALOG_NAVIGATE(root, path, true); }

}  // namespace

// The caller's path is replaced by its resolved form, even on failure. Until the folder is known
// to exist, nothing but the status line changes, so a failed move keeps the folder, history and
// rows.
bool FILEDIALOG_NAVIGATE(WIDGET_STRUCT_* root, std::string& path, bool addtohistory) {
  FILEDIALOGDATA* d = fileDialogRecord(root);
  if (!d) return false;
  path = FILEDIALOG_RESOLVEPATH(path, d->FOLDER);
  if (path.empty() || !SYSTEM_ISDIRECTORY(path)) {
    FILEDIALOG_STATUS(d, NOTFOUND);
    return false;
  }
  // Going to the folder already shown adds no history step, though the listing is still read
  // again.
  if (addtohistory && path != d->FOLDER) {
    // Cuts off the entries ahead of the current one. With five entries and index 2 the count
    // becomes 3, the new path goes into slot 3 and the count ends at 4.
    d->HISTORYCOUNT = d->HISTORYINDEX + 1;
    if (d->HISTORYCOUNT == FILEDIALOGMAXHISTORY) {
      // With the history full the oldest entry drops out and the rest move down by one, which
      // frees the last slot for the new path.
      for (int64_t i = 1; i < FILEDIALOGMAXHISTORY; ++i) d->HISTORY[i - 1] = std::move(d->HISTORY[i]);
      d->HISTORYCOUNT = FILEDIALOGMAXHISTORY - 1;
    }
    d->HISTORY[d->HISTORYCOUNT] = path;
    d->HISTORYINDEX = d->HISTORYCOUNT;
    ++d->HISTORYCOUNT;
  }
  fileDialogLeaveSearch(d);
  d->FOLDER = path;
  // The old search text would go on narrowing the new folder's rows, so it is cleared before the
  // refresh builds them.
  d->SEARCHTEXT.clear();
  TEXTBOX_SETTEXT(d->SEARCHBOX, "", true);
  storeSerial(&d->SEARCHSERIAL, d->SEARCHBOX);
  FILEDIALOG_REFRESH(root);
  (void)GUI_SETENABLED(d->BACKBUTTON, d->HISTORYINDEX > 0 ? -1 : 0);  // the dialog's own buttons
  (void)GUI_SETENABLED(d->FORWARDBUTTON, d->HISTORYINDEX < d->HISTORYCOUNT - 1 ? -1 : 0);
  // Moves the focus to the rows, so the keyboard works on the new listing at once.
  GUI_SETFOCUS(d->LIST);
  return true;
}

void FILEDIALOG_ONGO(WIDGET_STRUCT_* w) {
  const DIALOG g = dialogOf(w);
  if (g.DATA) navigateTo(g.ROOT, TEXTBOX_GETTEXT(g.DATA->PATHBOX));
}

void FILEDIALOG_ONHISTORY(WIDGET_STRUCT_* button) {
  const DIALOG g = dialogOf(button);
  if (!g.DATA) return;
  FILEDIALOGDATA* d = g.DATA;
  // Any widget other than the Back button counts as a step forward.
  const int64_t target = d->HISTORYINDEX + (button == d->BACKBUTTON ? -1 : 1);
  if (target < 0 || target >= d->HISTORYCOUNT) return;
  // Checked before the index moves, so a folder that has vanished leaves the position in the
  // history as it was.
  if (!SYSTEM_ISDIRECTORY(d->HISTORY[target])) {
    FILEDIALOG_STATUS(d, HISTORYGONE);
    return;
  }
  // Set before navigating, because FILEDIALOG_NAVIGATE enables the two buttons from this index.
  d->HISTORYINDEX = target;
  // A copy is needed: FILEDIALOG_NAVIGATE writes the resolved path through its reference and would
  // otherwise change the history entry.
  std::string path = d->HISTORY[target];
  (void)FILEDIALOG_NAVIGATE(g.ROOT, path, false);  // a folder that cannot be listed is reported in the status line
}

void FILEDIALOG_ONUP(WIDGET_STRUCT_* w) {
  const DIALOG g = dialogOf(w);
  if (g.DATA) navigateTo(g.ROOT, FILEDIALOG_GETPARENTPATH(g.DATA->FOLDER));
}

void FILEDIALOG_ONOPENFOLDER(WIDGET_STRUCT_* w) {
  const DIALOG g = dialogOf(w);
  if (!g.DATA) return;
  const int64_t s = FILEDIALOG_SELECTEDENTRY(g.DATA);
  if (s == FILEDIALOGPARENTROW) {
    FILEDIALOG_ONUP(g.ROOT);
  } else if (s >= 0 && (g.DATA->ENTRIES[s].ATTRIBUTES & FILEDIALOGATTRIBUTEFOLDER) != 0) {
    // Joining to FOLDER is enough here, since folder entries come from ordinary listings; a search
    // queues folders and does not list them.
    navigateTo(g.ROOT, FILEDIALOG_JOINPATH(g.DATA->FOLDER, g.DATA->ENTRIES[s].NAME));
  }
}

void FILEDIALOG_ONREFRESH(WIDGET_STRUCT_* w) {
  const DIALOG g = dialogOf(w);
  if (!g.DATA) return;
  if (g.DATA->SEARCHRESULTS) FILEDIALOG_ONFINDFILES(g.ROOT);
  else FILEDIALOG_REFRESH(g.ROOT);
}

// Searches breadth first. The current folder, the support paths and the places are queued at depth
// 0, and each listing appends its sub-folders behind them through FILEDIALOG_ADDENTRY, until the
// queue runs dry or a limit is hit.
void FILEDIALOG_ONFINDFILES(WIDGET_STRUCT_* w) {
  const DIALOG g = dialogOf(w);
  FILEDIALOGDATA* d = g.DATA;
  if (!d || d->MODE != FILEDIALOGMODEOPEN) return;
  std::string text;
  if (!searchText(d, FINDHINT, &text)) return;
  beginSearch(d, text, true);
  if (!FILEDIALOG_QUEUESEARCHDIRECTORY(d, d->FOLDER, 0)) return;
  for (int64_t i = 0; i < d->SUPPORTPATHCOUNT; ++i) {
    const std::string& p = d->SUPPORTPATHS[i];
    // A full queue has set the truncation flag as well, so neither the loop over the places nor
    // the search loop will run.
    if (!p.empty() && SYSTEM_ISDIRECTORY(p) && !FILEDIALOG_QUEUESEARCHDIRECTORY(d, p, 0)) break;
  }
  for (int64_t i = 0; i < d->PLACECOUNT && !d->LISTINGTRUNCATED; ++i) {
    const std::string& p = d->PLACES[i];
    if (!p.empty() && SYSTEM_ISDIRECTORY(p) && !FILEDIALOG_QUEUESEARCHDIRECTORY(d, p, 0)) break;
  }
  int64_t locations = 0;
  while (d->SEARCHQUEUEHEAD < d->SEARCHQUEUECOUNT && !d->LISTINGTRUNCATED) {
    const FILEDIALOGSEARCHDIRECTORY& next = d->SEARCHQUEUE[d->SEARCHQUEUEHEAD++];
    // Path and depth are copied out before the listing starts, as it appends to this same queue.
    d->SEARCHDIRECTORY = next.PATH;
    d->SEARCHDEPTH = next.DEPTH;
    ++locations;
    listSearchFolder(d, 3);
  }
  endSearch(g.ROOT, d);
  // A limit takes precedence over the counts, even when results were found.
  if (d->LISTINGTRUNCATED) {
    FILEDIALOG_STATUS(d, FINDLIMIT);
  } else if (d->ENTRYCOUNT > 0) {
    // ENTRYCOUNT holds the matches stored and VIEWCOUNT those that also pass the filter and the
    // hidden-file test, so the number shown can be smaller than the number found.
    FILEDIALOG_STATUS(d, "Find File found " + std::to_string(d->VIEWCOUNT) + " result(s) in " +
                             std::to_string(locations) + " locations.");
  } else {
    FILEDIALOG_STATUS(d, "Find File found no matching files in " + std::to_string(locations) + " locations.");
  }
  GUI_SETFOCUS(d->LIST);
}

// Unlike Find File this looks only at files directly inside each support path; the queue stays
// empty and sub-folders are passed over.
void FILEDIALOG_ONSEARCHPATHS(WIDGET_STRUCT_* w) {
  const DIALOG g = dialogOf(w);
  FILEDIALOGDATA* d = g.DATA;
  if (!d || d->MODE != FILEDIALOGMODEOPEN) return;
  if (d->SUPPORTPATHCOUNT == 0) {
    FILEDIALOG_STATUS(d, SUPPORTUNSET);
    return;
  }
  std::string text;
  if (!searchText(d, SUPPORTHINT, &text)) return;
  beginSearch(d, text, false);
  int64_t paths = 0;
  for (int64_t i = 0; i < d->SUPPORTPATHCOUNT && !d->LISTINGTRUNCATED; ++i) {
    const std::string& p = d->SUPPORTPATHS[i];
    // Empty or missing paths are skipped and left out of the count in the summary.
    if (p.empty() || !SYSTEM_ISDIRECTORY(p)) continue;
    d->SEARCHDIRECTORY = p;
    ++paths;
    listSearchFolder(d, 1);
  }
  endSearch(g.ROOT, d);
  if (d->LISTINGTRUNCATED) {
    FILEDIALOG_STATUS(d, SUPPORTLIMIT);
  } else if (d->ENTRYCOUNT > 0) {
    FILEDIALOG_STATUS(d, "Search paths found " + std::to_string(d->VIEWCOUNT) + " result(s) in " +
                             std::to_string(paths) + " paths.");
  } else {
    FILEDIALOG_STATUS(d, "Search paths found no matching files in " + std::to_string(paths) + " paths.");
  }
  GUI_SETFOCUS(d->LIST);
}

// Only raises a request flag, and only while the dialog is still undecided.
void FILEDIALOG_ONOPTIONS(WIDGET_STRUCT_* w) {
  FILEDIALOGDATA* d = dialogOf(w).DATA;
  if (d && d->MODE != FILEDIALOGMODESELECTFOLDER && d->SHOWOPTIONSBUTTON && d->RESULTSTATE == GUI_DIALOGOPEN)
    d->OPTIONSREQUESTED = -1;
}

void FILEDIALOG_ONNEWFOLDER(WIDGET_STRUCT_* w) {
  const DIALOG g = dialogOf(w);
  FILEDIALOGDATA* d = g.DATA;
  if (!d) return;
  // The button has two roles: the first press starts naming, and the second confirms the name
  // exactly as OK does.
  if (d->NEWFOLDERMODE) {
    FILEDIALOG_ONOK(g.ROOT);
    return;
  }
  // Saved before the box is overwritten, so that FILEDIALOG_ENDNEWFOLDER can put it back after
  // success or cancelling.
  d->SAVEDNAME = TEXTBOX_GETTEXT(d->NAMEBOX);
  d->NEWFOLDERMODE = -1;
  // The box is read-only when a folder is being selected, so it has to be unlocked for typing.
  TEXTBOX_SETREADONLY(d->NAMEBOX, 0);
  TEXTBOX_SETTEXT(d->NAMEBOX, "New folder", true);
  // The dialog's own box and buttons.
  (void)TEXTBOX_SELECTALL(d->NAMEBOX);
  (void)BUTTON_SETTEXT(d->NEWFOLDERBUTTON, "Create");
  (void)BUTTON_SETTEXT(d->OKBUTTON, "Create");
  FILEDIALOG_STATUS(d, NEWFOLDERHINT);
  GUI_SETFOCUS(d->NAMEBOX);
}

void FILEDIALOG_ENDNEWFOLDER(FILEDIALOGDATA* d) {
  if (!d) return;
  d->NEWFOLDERMODE = 0;
  (void)BUTTON_SETTEXT(d->NEWFOLDERBUTTON, "New folder");  // the dialog's own buttons
  (void)BUTTON_SETTEXT(d->OKBUTTON, fileDialogOkCaption(d->MODE));
  TEXTBOX_SETREADONLY(d->NAMEBOX, d->MODE == FILEDIALOGMODESELECTFOLDER ? -1 : 0);
  TEXTBOX_SETTEXT(d->NAMEBOX, d->SAVEDNAME, true);
}

// Decides in a fixed order: a pending new folder, then folder selection, then rows that lead to
// another folder, then a file name to open or save. A dialog already decided ignores further
// calls.
void FILEDIALOG_ONOK(WIDGET_STRUCT_* w) {
  const DIALOG g = dialogOf(w);
  FILEDIALOGDATA* d = g.DATA;
  if (!d || d->RESULTSTATE != GUI_DIALOGOPEN) return;
  std::string text = TEXTBOX_GETTEXT(d->NAMEBOX);
  const int64_t serial = TEXTBOX_GETCHANGESERIAL(d->NAMEBOX);
  if (serial != d->NAMESERIAL) {
    // The user typed since the dialog last looked: a typed name wins over a
    // selected row, and a pending overwrite question no longer applies.
    d->NAMESERIAL = serial;
    if (!d->REPLACEPATH.empty()) FILEDIALOG_CLEARREPLACE(d);
    // -1 always clears the selection
    if (d->MODE != FILEDIALOGMODESELECTFOLDER && !d->NEWFOLDERMODE) (void)LISTBOX_SETSELECTEDINDEX(d->LIST, -1);
  }
  // Read after the typed-name check above, which may have just cleared the selection.
  const int64_t s = FILEDIALOG_SELECTEDENTRY(d);
  const bool folderrow = s >= 0 && (d->ENTRIES[s].ATTRIBUTES & FILEDIALOGATTRIBUTEFOLDER) != 0;

  if (d->NEWFOLDERMODE) {
    // Both failures leave naming mode on with the text in the box, so the user can correct it and
    // try again.
    if (!FILEDIALOG_ISSAFEFILENAME(text)) {
      FILEDIALOG_STATUS(d, BADFOLDERNAME);
      return;
    }
    const std::string path = FILEDIALOG_JOINPATH(d->FOLDER, text);
    if (static_cast<int64_t>(path.size()) > FILEDIALOGMAXPATHBYTES || !SYSTEM_CREATEDIRECTORY(path)) {
      FILEDIALOG_STATUS(d, CANNOTCREATE);
      return;
    }
    // Must come before the navigation: in folder selection the refresh writes the new folder into
    // the name box, and restoring the saved name afterwards would overwrite it.
    FILEDIALOG_ENDNEWFOLDER(d);
    navigateTo(g.ROOT, path);
    return;
  }

  if (d->MODE == FILEDIALOGMODESELECTFOLDER) {
    // The name box has no say here. The selected row decides, and with no folder row selected the
    // current folder is the answer.
    std::string candidate = d->FOLDER;
    if (s == FILEDIALOGPARENTROW) candidate = FILEDIALOG_GETPARENTPATH(d->FOLDER);
    else if (folderrow) candidate = FILEDIALOG_JOINPATH(d->FOLDER, d->ENTRIES[s].NAME);
    if (SYSTEM_ISDIRECTORY(candidate)) accept(d, candidate);
    else FILEDIALOG_STATUS(d, FOLDERGONE);
    return;
  }

  if (s == FILEDIALOGPARENTROW) {
    FILEDIALOG_ONUP(g.ROOT);
    return;
  }
  if (folderrow) {
    FILEDIALOG_ONOPENFOLDER(g.ROOT);
    return;
  }
  // The selected file is the choice when the list has the focus, the name
  // box is empty, or the box still holds what the selection put there.
  const bool chosen = s >= 0 && (GUI_GETFOCUS() == d->LIST || text.empty() ||
                                 (s == d->SELECTEDENTRYSEEN && serial == d->NAMESERIAL));
  // A search result is taken by its full path, because its bare name would be resolved against the
  // current folder and not the one it was found in.
  if (chosen) text = d->ENTRIES[s].FULLPATH.empty() ? d->ENTRIES[s].NAME : d->ENTRIES[s].FULLPATH;
  // A listed name may hold bytes no one can type (a line feed): the file
  // chosen from the list is then taken by its path as listed.
  const bool listedOnly = chosen && fileDialogHasControlByte(text);
  std::string path = listedOnly ? FILEDIALOG_ENTRYPATH(d, s) : FILEDIALOG_RESOLVEPATH(text, d->FOLDER);
  if (path.empty()) {
    FILEDIALOG_STATUS(d, ENTERNAME);
    return;
  }
  // A typed folder is entered and not accepted, so "sub" and Enter moves there.
  if (SYSTEM_ISDIRECTORY(path)) {
    navigateTo(g.ROOT, path);
    return;
  }
  const size_t slash = path.rfind('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  // A name taken from the list skips the name check because the file already exists under it. The
  // parent folder must exist in either case.
  if ((!listedOnly && !FILEDIALOG_ISSAFEFILENAME(last)) || !SYSTEM_ISDIRECTORY(FILEDIALOG_GETPARENTPATH(path))) {
    FILEDIALOG_STATUS(d, INVALIDNAME);
    return;
  }
  if (d->MODE == FILEDIALOGMODESAVE) {
    // With ".txt" as default, "plan" becomes "plan.txt" while "plan.v2" stays as typed. The
    // extension is appended as it stands, so it must bring its own dot.
    if (!d->DEFAULTEXTENSION.empty() && last.find('.') == std::string::npos) path += d->DEFAULTEXTENSION;
    // Measured again here because the added extension may have pushed the path over the limit.
    if (static_cast<int64_t>(path.size()) > FILEDIALOGMAXPATHBYTES) {
      FILEDIALOG_STATUS(d, TOOLONG);
      return;
    }
    // Repeated because the extension made a new name, and that one may belong to a folder.
    if (SYSTEM_ISDIRECTORY(path)) {
      navigateTo(g.ROOT, path);
      return;
    }
    // The first OK stores the path and asks; a second OK for the same path passes this test and
    // accepts. A different existing path raises the question anew.
    if (d->CONFIRMOVERWRITE && SYSTEM_PATHEXISTS(path) && path != d->REPLACEPATH) {
      d->REPLACEPATH = path;
      (void)BUTTON_SETTEXT(d->OKBUTTON, "Replace");  // the dialog's own button
      FILEDIALOG_STATUS(d, CONFIRMREPLACE);
      return;
    }
    accept(d, path);
    return;
  }
  // Opening requires something to exist at the path, while saving accepts a new name.
  if (SYSTEM_PATHEXISTS(path)) accept(d, path);
  else FILEDIALOG_STATUS(d, FILENOTFOUND);
}

void FILEDIALOG_ONCANCEL(WIDGET_STRUCT_* w) {
  const DIALOG g = dialogOf(w);
  if (!g.DATA) return;
  // While a folder is being named, Cancel ends only the naming and the dialog stays open. The
  // rebuild also replaces the naming hint in the status line.
  if (g.DATA->NEWFOLDERMODE) {
    FILEDIALOG_ENDNEWFOLDER(g.DATA);
    FILEDIALOG_REBUILDVIEW(g.ROOT);
  } else {
    g.DATA->RESULTSTATE = GUI_DIALOGCANCELLED;
  }
}

// Takes plain Enter only and returns 1 for it, while other keys or held modifiers return 0.
int64_t FILEDIALOG_TEXTKEY(WIDGET_STRUCT_* box, int64_t scancode, int64_t modifiers) {
  if (scancode != SCANCODE_ENTER || modifiers != 0) return 0;
  const DIALOG g = dialogOf(box);
  FILEDIALOGDATA* d = g.DATA;
  if (!d) return 0;
  if (box == d->PATHBOX) {
    FILEDIALOG_ONGO(box);
  } else if (box == d->FILTERBOX) {
    // A rejected filter keeps the previous one in force and shows the hint, with the typed text
    // left in the box.
    if (!FILEDIALOG_SETFILTER(g.ROOT, TEXTBOX_GETTEXT(box))) FILEDIALOG_STATUS(d, FILTERHINT);
  } else if (box == d->NAMEBOX) {
    FILEDIALOG_ONOK(box);
  } else if (box == d->SEARCHBOX) {
    // Enter in the search box does not start a search; it hands the focus to the rows.
    GUI_SETFOCUS(d->LIST);
  }
  return 1;
}
