// The file dialog's two layouts and its per-frame work: the desktop layout,
// which follows the sub-window's size and drops columns and panels as it
// narrows; the touch layout of 44-pixel controls over most of the viewport;
// and the four update callbacks that notice the user's edits by comparing
// the controls' serials and counters with the values last seen.
#include "common/ascii.h"
#include "gui/core/anchors.h"
#include "gui/core/damage.h"
#include "gui/core/focus.h"
#include "gui/core/update.h"
#include "gui/dialogs/dialogparts.h"
#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/filedialoginternal.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/subwindow.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/scancodes.h"

namespace {

// Places the dialog's controls and turns what the user does to them into actions.
// FILEDIALOG_WINDOWUPDATE asks for a layout on every update, and the layout returns at once unless
// the size or top inset differs from the remembered values, so other code forces one by spoiling
// LAYOUTWIDTH. FILEDIALOG_UPDATE polls the text boxes, check boxes and lists, compares them with
// what the record last saw, and rebuilds, navigates or accepts accordingly. List rows point to
// entries by a stored number one higher than the entry's index, so that 0 can mean no entry. The
// touch mode swaps the layout and the update of two text boxes but keeps the same record.
constexpr int64_t TOUCHROW = 44, DETAILROW = 22, DETAILSPERFRAME = 8, HEADERHEIGHT = 20;
constexpr std::string_view INVALIDFILTER = "Invalid filter; the last valid filter remains active.";

// Null is accepted here and in show because the preview widget exists only after a program has set
// one.
void place(WIDGET_STRUCT_* w, int64_t x, int64_t y, int64_t width, int64_t height) {
  if (w) (void)GUI_SETBOUNDS(w, x, y, width, height);  // the dialog lays out only its own widgets
}

void show(WIDGET_STRUCT_* w, bool visible) {
  if (w) (void)GUI_SETVISIBLE(w, visible ? -1 : 0);  // the dialog lays out only its own widgets
}

// An index outside the table, such as -1 for no selection, counts as not a folder.
bool isFolderEntry(const FILEDIALOGDATA* d, int64_t entry) {
  return entry >= 0 && entry < d->ENTRYCOUNT && (d->ENTRIES[entry].ATTRIBUTES & FILEDIALOGATTRIBUTEFOLDER) != 0;
}

// Every row that holds an entry gets the text the current width asks for.
void renewRowTexts(FILEDIALOGDATA* d) {
  const int64_t rows = LISTBOX_GETITEMCOUNT(d->LIST);
  // A plain listing keeps row 0 for something other than an entry, so it is skipped; search
  // results begin at row 0. A stored value of 5 stands for ENTRIES[4].
  for (int64_t row = d->SEARCHRESULTS ? 0 : 1; row < rows; ++row) {
    int64_t value = 0;
    if (LISTBOX_GETITEMDATA(d->LIST, row, &value) && value >= 1 && value <= d->ENTRYCOUNT)
      (void)LISTBOX_SETITEM(d->LIST, row, FILEDIALOG_ROWTEXT(d, value - 1));  // the row exists: it was counted above
  }
}

// Only the column sorted by gets an arrow: " v" when descending, " ^" when ascending.
std::string columnTitle(const FILEDIALOGDATA* d, std::string_view title, int64_t column) {
  std::string out(title);
  if (d->SORTCOLUMN == column) out += d->SORTDESCENDING ? " v" : " ^";
  return out;
}

// The list's table columns go; the next LISTBOX_SETCOLUMN starts at 0 and
// the list shows no header until one is set.
void clearColumns(WIDGET_STRUCT_* list) {
  if (LISTBOXDATA* l = LISTBOX_DATA(list)) l->TABLECOLUMNCOUNT = 0;
}

// The name column takes what the fixed columns leave, less 16 pixels. At W = 720 without a preview
// the list is 566 wide and the name gets 566 - 16 - 218 - 84 = 248; at W = 560 the size column is
// gone, the list is 540 wide and the name gets 306. FILEDIALOG_LISTUPDATE relies on this order
// when it turns a clicked column into a sort key.
void setColumns(FILEDIALOGDATA* d, int64_t W, int64_t LW) {
  clearColumns(d->LIST);
  const bool typed = W >= 540, sized = W >= 700;
  const int64_t name = LW - 16 - (typed ? 92 + 126 : 0) - (sized ? 84 : 0);
  int64_t index = 0;
  LISTBOX_SETCOLUMN(d->LIST, index++, columnTitle(d, "Name", FILEDIALOGSORTNAME), name);
  if (typed) LISTBOX_SETCOLUMN(d->LIST, index++, columnTitle(d, "Type", FILEDIALOGSORTTYPE), 92);
  if (sized) LISTBOX_SETCOLUMN(d->LIST, index++, columnTitle(d, "Size", FILEDIALOGSORTSIZE), 84);
  if (typed) LISTBOX_SETCOLUMN(d->LIST, index++, columnTitle(d, "Modified", FILEDIALOGSORTMODIFIED), 126);
}

// Uses the widget's absolute position, so it must run after a layout that moved the preview, not
// before.
void invalidatePreview(const FILEDIALOGDATA* d) {
  const WIDGET_STRUCT_* p = d->PREVIEWWIDGET;
  if (p) GUI_INVALIDATERECT(p->ABSX, p->ABSY, p->WIDTH, p->HEIGHT);
}

// A viewport of 1 pixel or less in either direction is treated as not yet known, and the display's
// size is used instead.
void viewportSize(int64_t* width, int64_t* height) {
  GUI_GETVIEWPORTSIZE(width, height);
  if (*width <= 1 || *height <= 1) BACKEND_GETSIZE(width, height);
}

}  // namespace

// Works out the desktop layout from the window's size, after raising it to at least 360 by 300.
// Does nothing for a widget that is not a file dialog, and hands over to the touch layout when
// that is on.
void FILEDIALOG_LAYOUT(WIDGET_STRUCT_* root) {
  FILEDIALOGDATA* d = fileDialogRecord(root);
  if (!d || !d->WINDOW) return;
  if (d->TOUCHLAYOUT) {
    FILEDIALOG_LAYOUTTOUCH(root);
    return;
  }
  WIDGET_STRUCT_* win = d->WINDOW;
  const int64_t T = SUBWINDOW_GETCLIENTTOPINSET(win) + 8;
  // The dialog's own window.
  if (win->WIDTH < 360 || win->HEIGHT < 300)
    (void)GUI_SETBOUNDS(win, win->X, win->Y, win->WIDTH < 360 ? 360 : win->WIDTH, win->HEIGHT < 300 ? 300 : win->HEIGHT);
  const int64_t W = win->WIDTH, H = win->HEIGHT;
  // The usual way out, since this runs on every window update. The top inset is compared too,
  // because a change of window style can move the client area without resizing the window.
  if (W == d->LAYOUTWIDTH && H == d->LAYOUTHEIGHT && T == d->LAYOUTTOP) return;
  d->LAYOUTWIDTH = W;
  d->LAYOUTHEIGHT = H;
  d->LAYOUTTOP = T;

  const bool open = d->MODE == FILEDIALOGMODEOPEN;
  // From 600 pixels on, the places panel takes 134 and the list starts at 144; below that the
  // panel is dropped and the list starts at 10.
  const int64_t P = W >= 600 ? 134 : 0, L = P + 10;
  const bool preview = d->PREVIEWWIDGET && d->PREVIEWON && open && W >= 660;
  const int64_t V = preview ? 244 : 0, G = preview ? 10 : 0;
  // Y is the list's top and B the top of the search row, counted from the bottom. With H = 480 and
  // T = 38, Y = 108, BH = 246 and B = 362, so the list ends at 354 and 8 pixels stay free above
  // the search row.
  const int64_t LW = W - L - V - G - 10, Y = T + 70, BH = H - Y - 126, B = H - 118;

  place(d->BACKBUTTON, 10, T, 48, 26);
  place(d->FORWARDBUTTON, 62, T, 48, 26);
  place(d->UPBUTTON, 114, T, 48, 26);
  place(d->REFRESHBUTTON, 166, T, 68, 26);
  place(d->FINDFILESBUTTON, 244, T, 100, 26);
  show(d->FINDFILESBUTTON, open && W >= 480);
  place(d->SEARCHPATHSBUTTON, 350, T, 112, 26);
  show(d->SEARCHPATHSBUTTON, open && W >= 480 && d->SUPPORTPATHCOUNT > 0);
  // Unlike the preview itself, the check box does not depend on PREVIEWON; otherwise a preview
  // switched off could not be switched on again.
  const bool previewcheck = d->PREVIEWWIDGET && open && W >= 660;
  if (previewcheck) place(d->PREVIEWCHECK, 468, T + 3, 128, 20);
  show(d->PREVIEWCHECK, previewcheck);
  place(d->OPTIONSBUTTON, W - 278, H - 36, 82, 26);
  show(d->OPTIONSBUTTON, d->MODE != FILEDIALOGMODESELECTFOLDER && d->MODE >= 0 && d->SHOWOPTIONSBUTTON);
  place(d->NEWFOLDERBUTTON, W - 112, T, 102, 26);
  place(d->PATHBOX, 10, T + 34, W - 74, 26);
  place(d->GOBUTTON, W - 58, T + 34, 48, 26);
  place(d->PLACESLABEL, 10, Y, 122, 20);
  show(d->PLACESLABEL, P != 0);
  place(d->PLACESLIST, 10, Y + 24, 122, BH - 24);
  show(d->PLACESLIST, P != 0);
  place(d->LIST, L, Y, LW, BH);
  if (preview) place(d->PREVIEWWIDGET, L + LW + 10, Y, 244, BH);
  // Called even when there is no preview widget or the panel has no room, so that a narrowed
  // window hides a preview shown before.
  show(d->PREVIEWWIDGET, preview);
  place(d->SEARCHLABEL, 10, B + 5, 54, 20);
  place(d->SEARCHBOX, 66, B, W - 232, 24);
  place(d->HIDDENCHECK, W - 156, B + 3, 146, 20);
  place(d->FILTERLABEL, 10, B + 34, 54, 20);
  place(d->FILTERBOX, 66, B + 29, 132, 24);
  place(d->NAMELABEL, 208, B + 34, 48, 20);
  place(d->NAMEBOX, 258, B + 29, W - 268, 24);
  place(d->OPENFOLDERBUTTON, 10, H - 36, 112, 26);
  place(d->OKBUTTON, W - 186, H - 36, 82, 26);
  place(d->CANCELBUTTON, W - 96, H - 36, 86, 26);

  // The option row shares its line with the status label, which starts
  // after whichever options are shown.
  const bool readonly = open && d->SHOWREADONLYOPTION, initialview = open && d->SHOWINITIALVIEWOPTION;
  // Save and open are different modes, so the save option and the read-only option can use the
  // same spot at the left.
  const bool saveoption = d->MODE == FILEDIALOGMODESAVE && d->SHOWSAVEOPTION;
  show(d->READONLYCHECK, readonly);
  show(d->INITIALVIEWCHECK, initialview);
  show(d->SAVEOPTIONCHECK, saveoption);
  int64_t S = 10;
  if (saveoption) {
    place(d->SAVEOPTIONCHECK, 10, B + 59, 142, 20);
    S = 160;
  } else if (readonly) {
    place(d->READONLYCHECK, 10, B + 59, 142, 20);
    S = 160;
  }
  if (initialview) {
    // Moves to the left edge when the read-only option is absent. The status label then starts 8
    // pixels after the last box: 10 + 174 + 8 = 192, or 160 + 174 + 8 = 342 when both are shown.
    place(d->INITIALVIEWCHECK, d->SHOWREADONLYOPTION ? 160 : 10, B + 59, 174, 20);
    S = d->SHOWREADONLYOPTION ? 342 : 192;
  }
  place(d->STATUSLABEL, S, B + 59, W - S - 10, 20);

  setColumns(d, W, LW);
  // Rows already in the list keep the text made for the old width, so they are rewritten once the
  // new width and columns are set.
  renewRowTexts(d);
  GUI_REFRESHLAYOUT();
}

// Sizes the window from the viewport, not from its own present size, and centres it. Below 480
// pixels of height the row of navigation buttons and the name label are given up to leave room for
// the list.
void FILEDIALOG_LAYOUTTOUCH(WIDGET_STRUCT_* root) {
  FILEDIALOGDATA* d = fileDialogRecord(root);
  if (!d || !d->WINDOW) return;
  int64_t VW = 0, VH = 0;
  viewportSize(&VW, &VH);
  // Leaves 8 pixels on each side up to a maximum of 640 by 720. A viewport of 800 by 600 gives a
  // window of 640 by 584 at 80, 8. The lower bound of 2 keeps the size positive on a tiny
  // viewport.
  int64_t TW = VW - 16 > 640 ? 640 : VW - 16, TH = VH - 16 > 720 ? 720 : VH - 16;
  if (TW < 2) TW = 2;
  if (TH < 2) TH = 2;
  // The window's position below is in viewport coordinates, so the root must sit at the origin,
  // without anchors that could move it. This comes before the early return, so the window is
  // centred again even if only the viewport has changed.
  root->X = root->Y = root->ABSX = root->ABSY = 0;
  root->ANCHORS = 0;
  root->ANCHORSSET = 0;
  WIDGET_STRUCT_* win = d->WINDOW;
  (void)GUI_SETBOUNDS(win, (VW - TW) / 2, (VH - TH) / 2, TW, TH);  // the dialog's own window
  win->FITTED = 0;
  win->SCROLLY = 0;
  win->CONTENTHEIGHT = TH;
  const int64_t T = SUBWINDOW_GETCLIENTTOPINSET(win) + 8;
  if (TW == d->LAYOUTWIDTH && TH == d->LAYOUTHEIGHT && T == d->LAYOUTTOP) return;
  d->LAYOUTWIDTH = TW;
  d->LAYOUTHEIGHT = TH;
  d->LAYOUTTOP = T;

  const bool shortwindow = TH < 480;
  // A full window has the button row at T and the path row 56 lower, which is 44 for the control
  // and 12 for the gap. A short window puts the path row at T itself.
  const int64_t PY = T + (shortwindow ? 0 : 56), LY = PY + 56;
  place(d->BACKBUTTON, 10, T, 72, 44);
  place(d->UPBUTTON, 90, T, 56, 44);
  place(d->NEWFOLDERBUTTON, 154, T, TW - 164, 44);
  for (WIDGET_STRUCT_* w : {d->BACKBUTTON, d->UPBUTTON, d->NEWFOLDERBUTTON}) show(w, !shortwindow);
  show(d->FORWARDBUTTON, false);
  show(d->REFRESHBUTTON, false);
  place(d->PATHBOX, 10, PY, TW - 84, 44);
  place(d->GOBUTTON, TW - 66, PY, 56, 44);
  for (WIDGET_STRUCT_* w : {d->PLACESLIST, d->PLACESLABEL, d->SEARCHBOX, d->SEARCHLABEL, d->FILTERBOX, d->FILTERLABEL,
                            d->HIDDENCHECK})
    show(w, false);
  // The subtracted height is what the name, status and button rows need. With TH = 720 and T = 38,
  // LY = 150 and LH = 398, so the list ends at 548, 8 pixels above the name label at 556.
  int64_t LH = TH - (shortwindow ? 140 : 172) - LY;
  // A list that cannot show one full 44-pixel row is hidden; its height is then kept at 1 or more
  // for the bounds.
  show(d->LIST, LH > 43);
  if (LH < 1) LH = 1;
  place(d->LIST, 10, LY, TW - 20, LH);
  LISTBOX_SETROWHEIGHT(d->LIST, TOUCHROW);
  // With no columns set the list shows no header, so the space belongs to the rows and a touch at
  // the top hits a row, not a sort title.
  clearColumns(d->LIST);
  renewRowTexts(d);
  place(d->NAMELABEL, 10, TH - 164, TW - 20, 20);
  show(d->NAMELABEL, !shortwindow);
  place(d->NAMEBOX, 10, shortwindow ? TH - 108 : TH - 144, TW - 20, 44);
  place(d->STATUSLABEL, 10, shortwindow ? TH - 136 : TH - 92, TW - 20, 20);
  // Three equal buttons with 8 pixels between them and about 10 at the edges. For TW = 640 each is
  // 201 wide, at 10, 219 and 428; the division's remainder adds to the right margin.
  const int64_t BW = (TW - 36) / 3;
  place(d->OPENFOLDERBUTTON, 10, TH - 56, BW, 44);
  place(d->OKBUTTON, BW + 18, TH - 56, BW, 44);
  place(d->CANCELBUTTON, 2 * BW + 26, TH - 56, BW, 44);
  GUI_REFRESHLAYOUT();
}

// Switches the mode and lays out at once. Asking for the mode already in force does nothing, so
// the window is not moved back to the centre for it.
void FILEDIALOG_SETTOUCHLAYOUT(WIDGET_STRUCT_* dialog, bool on) {
  FILEDIALOGDATA* d = fileDialogRecord(dialog);
  if (!d || (d->TOUCHLAYOUT != 0) == on) return;
  d->TOUCHLAYOUT = on ? -1 : 0;
  // The two layouts share the remembered size, so it is spoiled to keep the new one from being
  // skipped when the sizes happen to match.
  d->LAYOUTWIDTH = 0;
  d->TOUCHPRESSEDBOX = nullptr;
  d->TOUCHFOCUSBOX = nullptr;
  // Only the name and path boxes stay visible in the touch layout, so only they need the update
  // that selects the whole text on a first tap.
  for (WIDGET_STRUCT_* box : {d->NAMEBOX, d->PATHBOX})
    if (box) box->UPDATE = on ? FILEDIALOG_TOUCHTEXTUPDATE : TEXTBOX_UPDATE;
  if (!on) {
    // The desktop layout places these but does not show them, so what the touch layout hid has to
    // be shown here. Controls that depend on width or mode are left to the layout.
    for (WIDGET_STRUCT_* w : {d->BACKBUTTON, d->FORWARDBUTTON, d->UPBUTTON, d->REFRESHBUTTON, d->NEWFOLDERBUTTON,
                              d->SEARCHBOX, d->SEARCHLABEL, d->FILTERBOX, d->FILTERLABEL, d->HIDDENCHECK,
                              d->NAMELABEL, d->LIST})
      show(w, true);
    LISTBOX_SETROWHEIGHT(d->LIST, 20);
    if (WIDGET_STRUCT_* win = d->WINDOW) {
      win->FITTED = win->SCROLLY = win->CONTENTHEIGHT = 0;
      int64_t VW = 0, VH = 0;
      GUI_GETVIEWPORTSIZE(&VW, &VH);
      (void)GUI_SETBOUNDS(win, (VW - 720) / 2, (VH - 480) / 2, 720, 480);  // the dialog's own window
    }
  }
  FILEDIALOG_LAYOUT(dialog);
}

// The order of the checks matters: edits come first, since they can change the view or clear the
// selection, then the selection, then activations that act on it, and last the row details. Each
// check stores the new value before it acts, so one edit or click is handled once.
void FILEDIALOG_UPDATE(WIDGET_STRUCT_* root) {
  FILEDIALOGDATA* d = fileDialogRecord(root);
  if (!d || d->RESULTSTATE != GUI_DIALOGOPEN) return;
  const int64_t searchserial = TEXTBOX_GETCHANGESERIAL(d->SEARCHBOX);
  if (searchserial != d->SEARCHSERIAL) {
    d->SEARCHSERIAL = searchserial;
    // Folded once per edit, so the comparisons with entry names need not fold it again.
    d->SEARCHTEXT = fileDialogLowerCase(TEXTBOX_GETTEXT(d->SEARCHBOX));
    // Search results belong to the old text, so they are given up for a fresh listing. A plain
    // listing already holds its entries and only needs its view rebuilt.
    if (d->SEARCHRESULTS) FILEDIALOG_REFRESH(root);
    else FILEDIALOG_REBUILDVIEW(root);
  }
  const int64_t hidden = CHECKBOX_GETCHECKED(d->HIDDENCHECK) ? -1 : 0;
  if (hidden != d->SHOWHIDDEN) {
    d->SHOWHIDDEN = hidden;
    FILEDIALOG_REBUILDVIEW(root);
  }
  const int64_t filterserial = TEXTBOX_GETCHANGESERIAL(d->FILTERBOX);
  if (filterserial != d->FILTERSERIAL) {
    d->FILTERSERIAL = filterserial;
    const std::string text = TEXTBOX_GETTEXT(d->FILTERBOX);
    const std::string_view patterns = dialogTrimSpaces(text);
    // FILTER changes only when the new patterns pass, so a half-typed filter leaves the list as it
    // is and only the status line reports it.
    if (FILEDIALOG_ISSAFEFILTER(patterns)) {
      d->FILTER = patterns;
      FILEDIALOG_REBUILDVIEW(root);
    } else {
      FILEDIALOG_STATUS(d, INVALIDFILTER);
    }
  }
  const int64_t nameserial = TEXTBOX_GETCHANGESERIAL(d->NAMEBOX);
  // A typed name no longer refers to the file awaiting a replace confirmation nor to the selected
  // row, so both are dropped. This must precede the reading of the selection below; otherwise the
  // old row would still be seen as selected.
  if (nameserial != d->NAMESERIAL) {
    d->NAMESERIAL = nameserial;
    if (!d->REPLACEPATH.empty()) FILEDIALOG_CLEARREPLACE(d);
    // -1 always clears the selection
    if (d->MODE != FILEDIALOGMODESELECTFOLDER && !d->NEWFOLDERMODE) (void)LISTBOX_SETSELECTEDINDEX(d->LIST, -1);
  }
  const int64_t changes = LISTBOX_GETSELECTIONCHANGECOUNT(d->LIST);
  const int64_t E = FILEDIALOG_SELECTEDENTRY(d);
  // Both are compared because either can change alone: selecting the same row again raises the
  // count, and a rebuilt view can put another entry under the selection.
  if (changes != d->SELECTIONCHANGESEEN || E != d->SELECTEDENTRYSEEN) {
    d->SELECTIONCHANGESEEN = changes;
    d->SELECTEDENTRYSEEN = E;
    if (E >= 0 && !d->NEWFOLDERMODE && d->MODE != FILEDIALOGMODESELECTFOLDER && !isFolderEntry(d, E)) {
      const FILEDIALOGENTRY& e = d->ENTRIES[E];
      d->TOUCHFOCUSBOX = nullptr;
      // A search result may lie in another folder, so its full path goes into the box; a plain
      // entry needs only its name.
      TEXTBOX_SETTEXT(d->NAMEBOX, d->SEARCHRESULTS && !e.FULLPATH.empty() ? e.FULLPATH : e.NAME, true);
      // Takes note of the dialog's own writing. Without it the next update would read the new
      // serial as typing and clear the selection that has just filled the box.
      d->NAMESERIAL = TEXTBOX_GETCHANGESERIAL(d->NAMEBOX);
      if (!d->REPLACEPATH.empty()) FILEDIALOG_CLEARREPLACE(d);
    }
    invalidatePreview(d);
  }
  if (d->PREVIEWWIDGET) {
    const int64_t on = CHECKBOX_GETCHECKED(d->PREVIEWCHECK) ? -1 : 0;
    if (on != d->PREVIEWON) {
      d->PREVIEWON = on;
      // The window has kept its size, so the mark is needed for the list to give up or regain the
      // preview's space.
      d->LAYOUTWIDTH = -1;
      FILEDIALOG_LAYOUT(root);
      invalidatePreview(d);
    }
  }
  const int64_t doubles = LISTBOX_GETDOUBLEACTIVATIONCOUNT(d->LIST);
  const int64_t keys = LISTBOX_GETKEYBOARDACTIVATIONCOUNT(d->LIST);
  if (doubles != d->DOUBLEACTIVATIONSEEN || keys != d->KEYBOARDACTIVATIONSEEN) {
    d->DOUBLEACTIVATIONSEEN = doubles;
    d->KEYBOARDACTIVATIONSEEN = keys;
    // With no entry under the selection, or a folder, the activation opens; with a file it
    // accepts, as the OK button does.
    if (E < 0 || isFolderEntry(d, E)) FILEDIALOG_ONOPENFOLDER(d->LIST);
    else FILEDIALOG_ONOK(d->LIST);
    // The handler may have ended the dialog, so the record is looked up again and the rest is
    // skipped if there is none or it has a result.
    d = fileDialogRecord(root);
    if (!d || d->RESULTSTATE != GUI_DIALOGOPEN) return;
  }
  const int64_t places = LISTBOX_GETACTIVATIONCOUNT(d->PLACESLIST);
  if (places != d->PLACEACTIVATIONSEEN) {
    d->PLACEACTIVATIONSEEN = places;
    const int64_t I = LISTBOX_GETSELECTEDINDEX(d->PLACESLIST);
    if (I >= 0 && I < d->PLACECOUNT) {
      // A copy, so the path stays the same while the navigation changes the record.
      std::string path = d->PLACES[I];
      (void)FILEDIALOG_NAVIGATE(root, path, true);  // a folder that cannot be listed is reported in the status line
    }
  }
  // Sizes and dates of the rows in view, a few rows a frame.
  const int64_t top = LISTBOX_GETTOPINDEX(d->LIST);
  const int64_t rows = LISTBOX_GETITEMCOUNT(d->LIST);
  // Two rows more than fit, to cover partly visible ones: a list 330 high has 330 / 22 = 15, so
  // from top 0 the last row is 17. An empty list makes it -1 and the loop does not run.
  int64_t last = top + d->LIST->HEIGHT / DETAILROW + 2;
  if (last > rows - 1) last = rows - 1;
  int64_t loaded = 0;
  for (int64_t row = top < 0 ? 0 : top; row <= last && loaded < DETAILSPERFRAME; ++row) {
    int64_t value = 0;
    if (!LISTBOX_GETITEMDATA(d->LIST, row, &value) || value < 1 || value > d->ENTRYCOUNT) continue;
    // Rows already loaded do not count towards the 8 per frame, so the work moves down the view:
    // 20 new rows are complete after three frames.
    if (d->ENTRIES[value - 1].DETAILSLOADED) continue;
    FILEDIALOG_LOADDETAILS(d, value - 1);
    (void)LISTBOX_SETITEM(d->LIST, row, FILEDIALOG_ROWTEXT(d, value - 1));  // the row exists: it was counted above
    ++loaded;
  }
  // After this frame's own notes, so a letter a field refused is what it says.
  if (dialogFieldRefusedLetter(root)) FILEDIALOG_STATUS(d, TEXTBOXREFUSEDTYPINGTEXT);
  d->LASTFOCUS = GUI_GETFOCUS();
}

// Runs the sub-window's own update first, then checks that the dialog is still open, because
// closing the window can end it. The shortcuts form one chain, so one frame carries out at most
// one of them. Ctrl+H only turns the check box over; FILEDIALOG_UPDATE sees the difference and
// rebuilds the view.
void FILEDIALOG_WINDOWUPDATE(WIDGET_STRUCT_* window) {
  SUBWINDOW_UPDATE(window);
  WIDGET_STRUCT_* root = FILEDIALOG_GETROOT(window);
  FILEDIALOGDATA* d = fileDialogRecord(root);
  if (!d || d->RESULTSTATE != GUI_DIALOGOPEN) return;
  if (INPUT_EXACTMODIFIEDKEYPRESSEVENT(SCANCODE_L, GUI_MODCTRL)) {
    GUI_SETFOCUS(d->PATHBOX);
    (void)TEXTBOX_SELECTALL(d->PATHBOX);  // the dialog's own text box
  } else if (INPUT_EXACTMODIFIEDKEYPRESSEVENT(SCANCODE_F, GUI_MODCTRL)) {
    GUI_SETFOCUS(d->SEARCHBOX);
    (void)TEXTBOX_SELECTALL(d->SEARCHBOX);  // the dialog's own text box
  } else if (INPUT_EXACTMODIFIEDKEYPRESSEVENT(SCANCODE_H, GUI_MODCTRL)) {
    // The dialog's own check box.
    (void)CHECKBOX_SETCHECKED(d->HIDDENCHECK, CHECKBOX_GETCHECKED(d->HIDDENCHECK) ? 0 : -1);
  } else if (INPUT_EXACTMODIFIEDKEYPRESSEVENT(SCANCODE_LEFT, GUI_MODALT)) {
    FILEDIALOG_ONHISTORY(d->BACKBUTTON);
  } else if (INPUT_EXACTMODIFIEDKEYPRESSEVENT(SCANCODE_RIGHT, GUI_MODALT)) {
    FILEDIALOG_ONHISTORY(d->FORWARDBUTTON);
  } else if (INPUT_EXACTMODIFIEDKEYPRESSEVENT(SCANCODE_UP, GUI_MODALT)) {
    FILEDIALOG_ONUP(window);
  } else if (INPUT_EXACTMODIFIEDKEYPRESSEVENT(SCANCODE_F5, 0)) {
    FILEDIALOG_ONREFRESH(window);
  }
  // Asked for on every update while the dialog is open, which is how dragging the window's border
  // reaches the controls.
  FILEDIALOG_LAYOUT(root);
}

// Decides whether a press belongs to a touch scroll, to a column title or to the list box itself.
// The first two keep LISTBOX_UPDATE from running in that frame, so they do not also select a row.
void FILEDIALOG_LISTUPDATE(WIDGET_STRUCT_* list) {
  WIDGET_STRUCT_* root = FILEDIALOG_GETROOT(list);
  FILEDIALOGDATA* d = fileDialogRecord(root);
  if (!d) return;
  const int64_t pressed = (INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) ? -1 : 0;
  if (d->TOUCHLAYOUT && GUI_ISPOINTERTARGET(list)) {
    // Between gestures the pixel offset follows the list's top row, so a new drag starts from
    // wherever the list was last moved to.
    if (!d->TOUCHSCROLL.ACTIVE) d->TOUCHSCROLLY = LISTBOX_GETTOPINDEX(list) * TOUCHROW;
    // The furthest offset in pixels: 20 rows in a list 398 high give 20 * 44 - 398 = 482. A list
    // that fits gives a negative number, raised to 0.
    int64_t limit = LISTBOX_GETITEMCOUNT(list) * TOUCHROW - list->HEIGHT;
    if (limit < 0) limit = 0;
    if (INPUT_UPDATEVERTICALSCROLLGESTURE(&d->TOUCHSCROLL, list->ABSX, list->ABSY, list->WIDTH, list->HEIGHT,
                                          &d->TOUCHSCROLLY, limit, 8)) {
      // An index past the end is refused and the list stays.
      (void)LISTBOX_SETTOPINDEX(list, d->TOUCHSCROLLY / TOUCHROW);
      GUI_CANCELINPUT(list);
      return;
    }
  }
  const int64_t y = INPUT_MOUSEY();
  // LISTBUTTONDOWN holds the button's state from the previous update, so only the moment of
  // pressing counts. Without it, holding the button on a title would reverse the order on every
  // frame.
  if (!d->TOUCHLAYOUT && pressed && !d->LISTBUTTONDOWN && y >= list->ABSY && y < list->ABSY + HEADERHEIGHT) {
    const LISTBOXDATA* l = LISTBOX_DATA(list);
    const int64_t x = INPUT_MOUSEX();
    int64_t left = list->ABSX;
    const int64_t count = l ? l->TABLECOLUMNCOUNT : 0;
    for (int64_t i = 0; i < count; ++i) {
      if (x >= left && x < left + l->TABLECOLUMNWIDTHS[i]) {
        // Three columns are name, type and modified, so the last one, index 2, must be translated;
        // with one or four columns the index is already the sort key.
        const int64_t column = count == 3 && i == 2 ? FILEDIALOGSORTMODIFIED : i;
        // A column the dialog draws.
        (void)FILEDIALOG_SETSORT(root, column, column == d->SORTCOLUMN ? !d->SORTDESCENDING : false);
        break;
      }
      left += l->TABLECOLUMNWIDTHS[i];
    }
  } else {
    LISTBOX_UPDATE(list);
  }
  d->LISTBUTTONDOWN = pressed;
}

// Gives the touch text boxes a two-step behaviour: the first tap selects all the text so that
// typing replaces it, and a later tap in the same box places the caret as usual. TOUCHPRESSEDBOX
// marks the box of the press in progress, TOUCHFOCUSBOX the one whose first tap is over.
void FILEDIALOG_TOUCHTEXTUPDATE(WIDGET_STRUCT_* box) {
  FILEDIALOGDATA* d = fileDialogRecord(FILEDIALOG_GETROOT(box));
  if (!d) return;
  const bool down = (INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) != 0;
  if (down && GUI_ISPOINTERTARGET(box)) {
    if (box != d->TOUCHFOCUSBOX && !d->TOUCHPRESSEDBOX) {
      // A new press selects the whole text, which the box's own focus gain
      // would otherwise replace by a caret.
      d->TOUCHPRESSEDBOX = box;
      (void)TEXTBOX_CLEARHADFOCUS(box);  // the dialog's own text box
      TEXTBOX_UPDATE(box);
      (void)TEXTBOX_SELECTALL(box);
      return;
    }
    // While the first press is held the box is not updated, since it would treat the held button
    // as placing the caret and lose the selection.
    if (box == d->TOUCHPRESSEDBOX) return;
  }
  TEXTBOX_UPDATE(box);
  if (!down && box == d->TOUCHPRESSEDBOX) {
    d->TOUCHPRESSEDBOX = nullptr;
    // Counts as done only if the box really has the focus on release; otherwise the next tap
    // selects everything again.
    if (GUI_GETFOCUS() == box) d->TOUCHFOCUSBOX = box;
  }
}
