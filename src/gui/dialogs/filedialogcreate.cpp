// Building the file dialog: the window, its 28 controls, the places, the
// first layout and listing, the modal push; and the dialog's public getters
// and setters. Creation is all or nothing: a control that cannot be made
// refuses the whole dialog and frees what was made.
#include "common/ascii.h"
#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/guialloc.h"
#include "gui/dialogs/dialogparts.h"
#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/filedialoginternal.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/subwindow.h"
#include "gui/widgets/standardkinds.h"
#include "platform/display.h"
#include "platform/files.h"

namespace {

// Builds the file dialog as a tree, with a root widget that carries the record, a sub-window under
// it and the controls inside that, and gives a program the calls to read and adjust it. The
// convenience constructors end in FILEDIALOG_CREATEMODEATPATH, which fills the record first
// because the controls take their text from it, then makes and ties the controls, lists the folder
// and pushes the root as modal. Getters and setters that take the dialog find its record through
// the root and give a refusal or a neutral value when there is none. Setters that go through
// forceLayout spoil the remembered layout width, because an unchanged size would otherwise skip
// the layout.
constexpr uint32_t THEMECOLOUR = 0xFFFFFFFFu, CUEBANNERCOLOUR = 0xFF646464u;
constexpr int64_t MAXTITLEBYTES = 255, MAXSAVECAPTIONBYTES = 64, MAXEXTENSIONCHARS = 32;
constexpr std::string_view SUPPORTPREFIX = "Support: ";

// The lookup takes a plain pointer but only reads the root's DESTROY and DATA, so the cast changes
// nothing. The record comes back writable even for a const dialog, which lets getters and setters
// share this one path.
FILEDIALOGDATA* dialogRecord(const WIDGET_STRUCT_* dialog) {
  return fileDialogRecord(const_cast<WIDGET_STRUCT_*>(dialog));
}

std::string_view windowTitle(int64_t mode) {
  return mode == FILEDIALOGMODESAVE ? "Save File" : (mode == FILEDIALOGMODESELECTFOLDER ? "Select Folder" : "Open File");
}

// FILEDIALOG_LAYOUT returns early when width, height and top inset equal the remembered ones. The
// mark must therefore be a width no layout can have: both 0 and -1 serve, as the desktop layout is
// at least 360 wide and the touch layout at least 2.
void forceLayout(WIDGET_STRUCT_* dialog, FILEDIALOGDATA* d, int64_t mark) {
  d->LAYOUTWIDTH = mark;
  FILEDIALOG_LAYOUT(dialog);
}

// A string_view can carry zero bytes that would end the text early wherever it is read as a C
// string, so captions and titles with one are refused.
bool noZeroByte(std::string_view text) { return text.find('\0') == std::string_view::npos; }

// The controls in registration order, each with the field that holds it.
struct CONTROL {
  // A pointer to member, so that one table can drive making, freeing and parenting: d->*c.FIELD is
  // the slot in whichever record is at hand.
  WIDGET_STRUCT_* FILEDIALOGDATA::*FIELD;
  const char* SUFFIX;
};
// A control added here also needs its own branch in makeControl, whose last line serves any field
// it does not recognise as the save option's check box. The suffix is appended to the dialog's
// name, so a dialog named "pick" gets "pick_back", "pick_ok" and so on.
constexpr CONTROL CONTROLS[] = {
    {&FILEDIALOGDATA::BACKBUTTON, "_back"},          {&FILEDIALOGDATA::FORWARDBUTTON, "_forward"},
    {&FILEDIALOGDATA::UPBUTTON, "_up"},              {&FILEDIALOGDATA::REFRESHBUTTON, "_refresh"},
    {&FILEDIALOGDATA::FINDFILESBUTTON, "_find_files"}, {&FILEDIALOGDATA::SEARCHPATHSBUTTON, "_search_paths"},
    {&FILEDIALOGDATA::NEWFOLDERBUTTON, "_new"},      {&FILEDIALOGDATA::PATHBOX, "_path"},
    {&FILEDIALOGDATA::GOBUTTON, "_go"},              {&FILEDIALOGDATA::LIST, "_lst"},
    {&FILEDIALOGDATA::PLACESLABEL, "_places_label"}, {&FILEDIALOGDATA::PLACESLIST, "_places"},
    {&FILEDIALOGDATA::SEARCHLABEL, "_search_label"}, {&FILEDIALOGDATA::SEARCHBOX, "_search"},
    {&FILEDIALOGDATA::HIDDENCHECK, "_hidden"},       {&FILEDIALOGDATA::FILTERLABEL, "_filter_label"},
    {&FILEDIALOGDATA::FILTERBOX, "_filter"},         {&FILEDIALOGDATA::NAMELABEL, "_name_label"},
    {&FILEDIALOGDATA::NAMEBOX, "_name"},             {&FILEDIALOGDATA::STATUSLABEL, "_status"},
    {&FILEDIALOGDATA::OPENFOLDERBUTTON, "_enter"},   {&FILEDIALOGDATA::OKBUTTON, "_ok"},
    {&FILEDIALOGDATA::CANCELBUTTON, "_cancel"},      {&FILEDIALOGDATA::READONLYCHECK, "_read_only"},
    {&FILEDIALOGDATA::INITIALVIEWCHECK, "_initial_view"}, {&FILEDIALOGDATA::OPTIONSBUTTON, "_options"},
    {&FILEDIALOGDATA::PREVIEWCHECK, "_preview"},     {&FILEDIALOGDATA::SAVEOPTIONCHECK, "_save_option"},
};

// Picks the widget kind, caption and handler by comparing the field pointer with each known one.
// Every control starts at 0, 0, because the first FILEDIALOG_LAYOUT call gives it its place. The
// record must already hold FOLDER and MODE, which supply the path box's text and the OK button's
// caption. A null result tells the caller to give up the whole dialog.
WIDGET_STRUCT_* makeControl(WIDGET_STRUCT_* FILEDIALOGDATA::*field, const std::string& name, const FILEDIALOGDATA* d,
                            std::string_view filename) {
  const auto button = [&](std::string_view caption, int64_t width, WIDGETPROC handler) {
    return BUTTON_CREATE(name, caption, 0, 0, width, 26, handler);
  };
  const auto box = [&](std::string_view text, int64_t width, int64_t height) {
    return TEXTBOX_CREATE(name, text, 0, 0, width, height, 0, 0, TEXTBOXSCROLLBARNEEDED);
  };
  const auto label = [&](std::string_view text) { return LABEL_CREATE(name, text, 0, 0, THEMECOLOUR, 0); };
  if (field == &FILEDIALOGDATA::BACKBUTTON) return button("Back", 48, FILEDIALOG_ONHISTORY);
  if (field == &FILEDIALOGDATA::FORWARDBUTTON) return button("Next", 48, FILEDIALOG_ONHISTORY);
  if (field == &FILEDIALOGDATA::UPBUTTON) return button("Up", 48, FILEDIALOG_ONUP);
  if (field == &FILEDIALOGDATA::REFRESHBUTTON) return button("Refresh", 68, FILEDIALOG_ONREFRESH);
  if (field == &FILEDIALOGDATA::FINDFILESBUTTON) return button("Find File", 100, FILEDIALOG_ONFINDFILES);
  if (field == &FILEDIALOGDATA::SEARCHPATHSBUTTON) return button("Search Paths", 112, FILEDIALOG_ONSEARCHPATHS);
  if (field == &FILEDIALOGDATA::NEWFOLDERBUTTON) return button("New folder", 102, FILEDIALOG_ONNEWFOLDER);
  if (field == &FILEDIALOGDATA::PATHBOX) return box(d->FOLDER, 200, 26);
  if (field == &FILEDIALOGDATA::GOBUTTON) return button("Go", 48, FILEDIALOG_ONGO);
  if (field == &FILEDIALOGDATA::LIST) return LISTBOX_CREATE(name, 0, 0, 200, 160);
  if (field == &FILEDIALOGDATA::PLACESLABEL) return label("Places");
  if (field == &FILEDIALOGDATA::PLACESLIST) return LISTBOX_CREATE(name, 0, 0, 122, 160);
  if (field == &FILEDIALOGDATA::SEARCHLABEL) return label("Search");
  if (field == &FILEDIALOGDATA::SEARCHBOX) return box("", 200, 24);
  if (field == &FILEDIALOGDATA::HIDDENCHECK) return CHECKBOX_CREATE(name, "Show hidden", 0, 0, 0);
  if (field == &FILEDIALOGDATA::FILTERLABEL) return label("Filter");
  if (field == &FILEDIALOGDATA::FILTERBOX) return box("*", 132, 24);
  if (field == &FILEDIALOGDATA::NAMELABEL) return label("Name");
  // The suggested name is cut to the same number of bytes that the box later gets as its input
  // limit, so the starting text cannot exceed what could be typed.
  if (field == &FILEDIALOGDATA::NAMEBOX)
    return box(filename.substr(0, static_cast<size_t>(FILEDIALOGMAXPATHBYTES)), 200, 24);
  if (field == &FILEDIALOGDATA::STATUSLABEL) return label("");
  if (field == &FILEDIALOGDATA::OPENFOLDERBUTTON) return button("Open Folder", 112, FILEDIALOG_ONOPENFOLDER);
  if (field == &FILEDIALOGDATA::OKBUTTON) return button(fileDialogOkCaption(d->MODE), 82, FILEDIALOG_ONOK);
  if (field == &FILEDIALOGDATA::CANCELBUTTON) return button("Cancel", 86, FILEDIALOG_ONCANCEL);
  if (field == &FILEDIALOGDATA::READONLYCHECK) return CHECKBOX_CREATE(name, "Open read-only", 0, 0, 0);
  if (field == &FILEDIALOGDATA::INITIALVIEWCHECK) return CHECKBOX_CREATE(name, "Choose initial view", 0, 0, 0);
  if (field == &FILEDIALOGDATA::OPTIONSBUTTON) return button("Options", 82, FILEDIALOG_ONOPTIONS);
  if (field == &FILEDIALOGDATA::PREVIEWCHECK) return CHECKBOX_CREATE(name, "Preview", 0, 0, 0);
  // Reached only by SAVEOPTIONCHECK, the one table entry without a test above. The caption is a
  // default that FILEDIALOG_SETSAVEOPTION replaces before the box is shown.
  return CHECKBOX_CREATE(name, "Binary DXF", 0, 0, 0);
}

// Order matters because FILEDIALOG_ADDPLACE refuses a folder already listed: the first name wins.
// When the dialog starts in the working folder, that folder appears once, as "Starting folder",
// and the last call adds nothing.
void addPlaces(WIDGET_STRUCT_* dialog, FILEDIALOGDATA* d) {
  (void)FILEDIALOG_ADDPLACE(dialog, "Starting folder", d->FOLDER);
  const std::string home = SYSTEM_GETHOMEFOLDER();
  // Without a home folder the three joined paths below would have no base, so the whole group is
  // left out.
  if (!home.empty()) {
    (void)FILEDIALOG_ADDPLACE(dialog, "Home", home);
    for (const char* name : {"Desktop", "Documents", "Downloads"})
      (void)FILEDIALOG_ADDPLACE(dialog, name, FILEDIALOG_JOINPATH(home, name));
  }
  // A place that is missing, already listed or past the list's end is left
  // out. This host has no drive letters, so no drive places are probed.
  (void)FILEDIALOG_ADDPLACE(dialog, "Working folder", SYSTEM_GETCURRENTDIRECTORY());
}

}  // namespace

void FILEDIALOG_OWNCONTROL(WIDGET_STRUCT_* control, WIDGET_STRUCT_* parent) { dialogOwn(control, parent); }

// Returns the modal dialog, or null with nothing left registered. The order of the steps carries
// the design: record, controls, parents, limits, places, layout, listing, and only then
// registration, so that a half-built dialog is never on screen.
WIDGET_STRUCT_* FILEDIALOG_CREATEMODEATPATH(std::string_view name, int64_t x, int64_t y, std::string_view folder,
                                            std::string_view filename, int64_t mode) {
  if (mode < FILEDIALOGMODEOPEN || mode > FILEDIALOGMODESELECTFOLDER) return nullptr;
  WIDGET_STRUCT_* dialog = GUI_CREATENAMEDWIDGET(name, x, y, 0, 0);
  // A record is asked for only once the root exists; the test below then covers the failure of
  // either.
  FILEDIALOGDATA* d = dialog ? FILEDIALOG_NEWRECORD() : nullptr;
  if (!d) {
    STANDARDWIDGETS_DISPOSE(dialog);
    return nullptr;
  }
  // Flags in this dialog are 0 for off and -1 for on, here and in the record.
  dialog->VISIBLE = dialog->ENABLED = -1;
  dialog->DATA = d;
  dialog->UPDATE = FILEDIALOG_UPDATE;
  // More than a clean-up hook: fileDialogRecord recognises a dialog by this very pointer. Until it
  // and DATA are set, FILEDIALOG_ADDPLACE, FILEDIALOG_LAYOUT and the other helpers would treat the
  // root as a stranger and do nothing.
  dialog->DESTROY = FILEDIALOG_DESTROY;

  const std::string working = SYSTEM_GETCURRENTDIRECTORY();
  // A relative folder is taken from the working folder. One that does not resolve, or is not a
  // directory, is replaced by the working folder instead of failing the creation.
  d->FOLDER = FILEDIALOG_RESOLVEPATH(folder, working);
  if (d->FOLDER.empty() || !SYSTEM_ISDIRECTORY(d->FOLDER)) d->FOLDER = working;
  d->FILTER = "*";
  d->MODE = mode;
  d->CONFIRMOVERWRITE = -1;
  d->SELECTEDENTRYSEEN = FILEDIALOGNOSELECTION;
  // The history begins with the starting folder as its only entry, so there is nowhere to go back
  // or forward to; both buttons are disabled below for that reason.
  d->HISTORY[0] = d->FOLDER;
  d->HISTORYCOUNT = 1;

  int64_t W = 0, H = 0, width = 720, height = 480;
  // The preferred 720 by 480 shrinks to leave 16 pixels of the display free, but not below 360 by
  // 300, the minimum FILEDIALOG_LAYOUT enforces. A display 600 wide gives 584; one 300 wide would
  // give 284 and is raised to 360. A size of 0 means no shrinking.
  BACKEND_GETSIZE(&W, &H);
  if (W > 0 && width > W - 16) width = W - 16;
  if (H > 0 && height > H - 16) height = H - 16;
  if (width < 360) width = 360;
  if (height < 300) height = 300;
  // Moves the root back from the right and bottom edges, then the tests for negative values favour
  // the top left corner. With a display 1024 wide and width 720, an x of 500 becomes 304. On a
  // display narrower than the window the result is negative and ends at 0.
  if (x + width > W) dialog->X = W - width;
  if (y + height > H) dialog->Y = H - height;
  if (dialog->X < 0) dialog->X = 0;
  if (dialog->Y < 0) dialog->Y = 0;

  const std::string base(name);
  d->WINDOW = SUBWINDOW_CREATE(base + "_win", windowTitle(mode), 0, 0, width, height, -1);
  bool made = d->WINDOW != nullptr;
  for (const CONTROL& c : CONTROLS) {
    if (!made) break;
    // Stored in the record at once, so that the clean-up below can find each control made before a
    // failure.
    d->*c.FIELD = makeControl(c.FIELD, base + c.SUFFIX, d, filename);
    made = d->*c.FIELD != nullptr;
  }
  if (!made) {
    // Nothing has a parent yet, so each control is disposed of by itself. The root goes last
    // because the loop reads the other widgets out of the record it carries.
    for (const CONTROL& c : CONTROLS) STANDARDWIDGETS_DISPOSE(d->*c.FIELD);
    STANDARDWIDGETS_DISPOSE(d->WINDOW);
    STANDARDWIDGETS_DISPOSE(dialog);
    return nullptr;
  }

  WIDGET_STRUCT_* win = d->WINDOW;
  SUBWINDOW_SETDIALOGSTYLE(win);
  // The dialog's own widgets, all made above: no setter below can refuse them.
  (void)SUBWINDOW_SETBORDERSTYLE(win, SUBWINDOWBORDER_SIZABLE);
  (void)SUBWINDOW_SETMINBUTTON(win, 0);
  (void)SUBWINDOW_SETMAXBUTTON(win, 0);
  SUBWINDOW_SETMOVEPARENT(win, -1);
  SUBWINDOW_SETCLOSEHANDLER(win, FILEDIALOG_ONCANCEL);
  win->GLOBALKEYBOARD = -1;  // keys reach it while a control of the dialog has the focus
  // Replaces the sub-window's own update; FILEDIALOG_WINDOWUPDATE calls SUBWINDOW_UPDATE itself
  // before it looks at the shortcuts.
  win->UPDATE = FILEDIALOG_WINDOWUPDATE;
  FILEDIALOG_OWNCONTROL(win, dialog);

  // The list gets a wrapper too, which handles header clicks and touch scrolling and passes the
  // rest to LISTBOX_UPDATE.
  d->LIST->UPDATE = FILEDIALOG_LISTUPDATE;
  LISTBOX_SETROWHEIGHT(d->LIST, 22);
  LISTBOX_SETROWHEIGHT(d->PLACESLIST, 26);
  TEXTBOX_SETCUEBANNER(d->SEARCHBOX, "Find in this folder", CUEBANNERCOLOUR);
  for (const CONTROL& c : CONTROLS) FILEDIALOG_OWNCONTROL(d->*c.FIELD, win);
  // These depend on setters that can only be called once the dialog exists, so they start hidden.
  // The layout shows them when the record says they were offered.
  for (WIDGET_STRUCT_* hidden : {d->OPTIONSBUTTON, d->READONLYCHECK, d->INITIALVIEWCHECK, d->SAVEOPTIONCHECK,
                                 d->PREVIEWCHECK})
    (void)GUI_SETVISIBLE(hidden, 0);
  (void)GUI_SETVISIBLE(d->OPENFOLDERBUTTON, mode == FILEDIALOGMODESELECTFOLDER ? -1 : 0);

  (void)TEXTBOX_SETINPUTLIMIT(d->PATHBOX, FILEDIALOGMAXPATHBYTES);
  (void)TEXTBOX_SETINPUTLIMIT(d->NAMEBOX, FILEDIALOGMAXPATHBYTES);
  (void)TEXTBOX_SETINPUTLIMIT(d->SEARCHBOX, FILEDIALOGMAXSEARCHBYTES);
  (void)TEXTBOX_SETINPUTLIMIT(d->FILTERBOX, FILEDIALOGMAXFILTERBYTES);
  // In folder mode the name box is for display, since the choice is made by browsing.
  TEXTBOX_SETREADONLY(d->NAMEBOX, mode == FILEDIALOGMODESELECTFOLDER ? -1 : 0);
  for (WIDGET_STRUCT_* box : {d->PATHBOX, d->SEARCHBOX, d->FILTERBOX, d->NAMEBOX}) {
    TEXTBOX_SETKEYEVENTHANDLER(box, FILEDIALOG_TEXTKEY);
    box->CONSUMESENTER = -1;
  }
  (void)GUI_SETDEFAULTACTION(d->OKBUTTON, -1);
  (void)GUI_SETCANCELACTION(d->CANCELBUTTON, -1);
  (void)LABEL_SETCLIPTOBOUNDS(d->STATUSLABEL, -1);
  (void)LABEL_SETCLIPTOBOUNDS(d->PLACESLABEL, -1);
  (void)GUI_SETENABLED(d->BACKBUTTON, 0);
  (void)GUI_SETENABLED(d->FORWARDBUTTON, 0);
  // Serials are recorded here so that the first FILEDIALOG_UPDATE does not take the starting texts
  // for edits by the user.
  d->SEARCHSERIAL = TEXTBOX_GETCHANGESERIAL(d->SEARCHBOX);
  d->FILTERSERIAL = TEXTBOX_GETCHANGESERIAL(d->FILTERBOX);

  addPlaces(dialog, d);
  // Read after the places are in, so that only later activations of a place count as a wish to go
  // there.
  d->PLACEACTIVATIONSEEN = LISTBOX_GETACTIVATIONCOUNT(d->PLACESLIST);
  FILEDIALOG_LAYOUT(dialog);
  FILEDIALOG_REFRESH(dialog);
  // Taken after the first listing, so whatever happened to the name box up to this point is not
  // mistaken for typing, which would clear the list's selection.
  d->NAMESERIAL = TEXTBOX_GETCHANGESERIAL(d->NAMEBOX);

  GUI_ADDWIDGET(dialog);
  // The dialog is useful only as the modal root. If that is refused, the registration just made is
  // undone and the caller gets null, as for any other failure.
  if (!GUI_TRYSETMODALROOT(dialog)) {
    (void)GUI_REMOVEWIDGETPTR(dialog);  // registered just above
    return nullptr;
  }
  GUI_SETFOCUS(d->LIST);
  return dialog;
}

// Opens in the working folder with no suggested name, in open mode.
WIDGET_STRUCT_* FILEDIALOG_CREATE(std::string_view name, int64_t x, int64_t y) {
  return FILEDIALOG_CREATEMODEATPATH(name, x, y, SYSTEM_GETCURRENTDIRECTORY(), "", FILEDIALOGMODEOPEN);
}

WIDGET_STRUCT_* FILEDIALOG_CREATEATPATH(std::string_view name, int64_t x, int64_t y, std::string_view folder) {
  return FILEDIALOG_CREATEMODEATPATH(name, x, y, folder, "", FILEDIALOGMODEOPEN);
}

WIDGET_STRUCT_* FILEDIALOG_CREATESAVEATPATH(std::string_view name, int64_t x, int64_t y, std::string_view folder,
                                            std::string_view filename) {
  return FILEDIALOG_CREATEMODEATPATH(name, x, y, folder, filename, FILEDIALOGMODESAVE);
}

WIDGET_STRUCT_* FILEDIALOG_CREATEFOLDERATPATH(std::string_view name, int64_t x, int64_t y, std::string_view folder) {
  return FILEDIALOG_CREATEMODEATPATH(name, x, y, folder, "", FILEDIALOGMODESELECTFOLDER);
}

// Anything that is not a file dialog reads as GUI_DIALOGOPEN, so a caller polling for a result
// cannot mistake a wrong widget for an accepted or cancelled one.
GUIDIALOGRESULT FILEDIALOG_GETRESULTSTATE(const WIDGET_STRUCT_* dialog) {
  const FILEDIALOGDATA* d = dialogRecord(dialog);
  return d ? d->RESULTSTATE : GUI_DIALOGOPEN;
}

// Empty until the dialog is accepted, even if the record already holds a path.
std::string FILEDIALOG_GETSELECTEDFILE(const WIDGET_STRUCT_* dialog) {
  const FILEDIALOGDATA* d = dialogRecord(dialog);
  return d && d->RESULTSTATE == GUI_DIALOGACCEPTED ? d->SELECTEDPATH : std::string();
}

// Accepts any widget from which FILEDIALOG_GETROOT reaches the dialog, so a preview widget can ask
// on its own behalf. Folders, no selection and modes other than open give an empty string.
std::string FILEDIALOG_GETHIGHLIGHTEDFILE(WIDGET_STRUCT_* w) {
  const FILEDIALOGDATA* d = fileDialogRecord(FILEDIALOG_GETROOT(w));
  if (!d || d->MODE != FILEDIALOGMODEOPEN) return {};
  // The selection as FILEDIALOG_UPDATE last saw it, not the list's present one. The range test
  // also guards against an index that a shorter listing has left behind.
  const int64_t i = d->SELECTEDENTRYSEEN;
  if (i < 0 || i >= d->ENTRYCOUNT || (d->ENTRIES[i].ATTRIBUTES & FILEDIALOGATTRIBUTEFOLDER) != 0) return {};
  const FILEDIALOGENTRY& e = d->ENTRIES[i];
  // Search results can come from different folders, so an entry's own full path takes precedence
  // there; a plain listing joins the current folder and the name.
  return d->SEARCHRESULTS && !e.FULLPATH.empty() ? e.FULLPATH : FILEDIALOG_JOINPATH(d->FOLDER, e.NAME);
}

WIDGET_STRUCT_* FILEDIALOG_GETWINDOW(const WIDGET_STRUCT_* dialog) {
  const FILEDIALOGDATA* d = dialogRecord(dialog);
  return d ? d->WINDOW : nullptr;
}

// An option that is not offered counts as unchecked, whatever its check box holds.
bool FILEDIALOG_GETREADONLYOPTION(const WIDGET_STRUCT_* dialog) {
  const FILEDIALOGDATA* d = dialogRecord(dialog);
  return d && d->SHOWREADONLYOPTION && CHECKBOX_GETCHECKED(d->READONLYCHECK);
}

bool FILEDIALOG_GETINITIALVIEWOPTION(const WIDGET_STRUCT_* dialog) {
  const FILEDIALOGDATA* d = dialogRecord(dialog);
  return d && d->SHOWINITIALVIEWOPTION && CHECKBOX_GETCHECKED(d->INITIALVIEWCHECK);
}

bool FILEDIALOG_GETSAVEOPTION(const WIDGET_STRUCT_* dialog) {
  const FILEDIALOGDATA* d = dialogRecord(dialog);
  return d && d->MODE == FILEDIALOGMODESAVE && d->SHOWSAVEOPTION && CHECKBOX_GETCHECKED(d->SAVEOPTIONCHECK);
}

// Reading the request consumes it: one click gives true once, and the next call gives false until
// the button is clicked again.
bool FILEDIALOG_OPTIONSREQUESTED(WIDGET_STRUCT_* dialog) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d || d->MODE == FILEDIALOGMODESELECTFOLDER || !d->SHOWOPTIONSBUTTON || !d->OPTIONSREQUESTED) return false;
  d->OPTIONSREQUESTED = 0;
  return true;
}

bool FILEDIALOG_SETTITLE(WIDGET_STRUCT_* dialog, std::string_view title) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d || title.empty() || static_cast<int64_t>(title.size()) > MAXTITLEBYTES || !noZeroByte(title)) return false;
  return SUBWINDOW_SETTITLE(d->WINDOW, title);
}

// No mark is needed here: if the style changes the client top inset, the layout notices it by
// comparing that inset with the remembered one.
void FILEDIALOG_SETDIALOGSTYLE(WIDGET_STRUCT_* dialog) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d) return;
  SUBWINDOW_SETDIALOGSTYLE(d->WINDOW);
  FILEDIALOG_LAYOUT(dialog);
}

// A null widget counts as success, here and in the four setters below, so a caller can colour an
// optional control without testing it first.
bool FILEDIALOG_SETLABELCOLORS(WIDGET_STRUCT_* w, uint32_t text, uint32_t background) {
  return !w || (LABEL_SETTEXTCOLORLITERAL(w, text) && LABEL_SETBACKGROUNDCOLOR(w, background));
}

bool FILEDIALOG_SETTEXTBOXCOLORS(WIDGET_STRUCT_* w, uint32_t text, uint32_t background) {
  return !w || (TEXTBOX_SETFOREGROUNDCOLOR(w, text) && TEXTBOX_SETBACKGROUNDCOLOR(w, background));
}

bool FILEDIALOG_SETLISTCOLORS(WIDGET_STRUCT_* w, uint32_t text, uint32_t background) {
  return !w || (LISTBOX_SETFOREGROUNDCOLOR(w, text) && LISTBOX_SETBACKGROUNDCOLOR(w, background));
}

bool FILEDIALOG_SETCHECKBOXCOLORS(WIDGET_STRUCT_* w, uint32_t text, uint32_t background) {
  return !w || (CHECKBOX_SETFOREGROUNDCOLOR(w, text) && CHECKBOX_SETBACKGROUNDCOLOR(w, background));
}

bool FILEDIALOG_SETBUTTONCOLOR(WIDGET_STRUCT_* w, uint32_t background) {
  return !w || BUTTON_SETBACKGROUNDCOLOR(w, background);
}

// Stops at the first control that refuses a colour and leaves those before it recoloured, so false
// does not mean that nothing changed. The title bar takes the background colour first and the text
// colour second.
bool FILEDIALOG_SETCOLORS(WIDGET_STRUCT_* dialog, uint32_t text, uint32_t background) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d || !SUBWINDOW_SETCLIENTCOLOR(d->WINDOW, background) || !SUBWINDOW_SETTITLECOLORS(d->WINDOW, background, text))
    return false;
  for (WIDGET_STRUCT_* w : {d->NAMELABEL, d->FILTERLABEL, d->SEARCHLABEL, d->PLACESLABEL, d->STATUSLABEL})
    if (!FILEDIALOG_SETLABELCOLORS(w, text, background)) return false;
  for (WIDGET_STRUCT_* w : {d->PATHBOX, d->SEARCHBOX, d->FILTERBOX, d->NAMEBOX})
    if (!FILEDIALOG_SETTEXTBOXCOLORS(w, text, background)) return false;
  for (WIDGET_STRUCT_* w : {d->LIST, d->PLACESLIST})
    if (!FILEDIALOG_SETLISTCOLORS(w, text, background)) return false;
  if (!FILEDIALOG_SETCHECKBOXCOLORS(d->HIDDENCHECK, text, background)) return false;
  for (WIDGET_STRUCT_* w : {d->OKBUTTON, d->CANCELBUTTON, d->OPENFOLDERBUTTON, d->BACKBUTTON, d->FORWARDBUTTON,
                            d->UPBUTTON, d->GOBUTTON, d->REFRESHBUTTON, d->NEWFOLDERBUTTON})
    if (!FILEDIALOG_SETBUTTONCOLOR(w, background)) return false;
  return true;
}

// Stores the order, then needs both following calls: the layout rewrites the column titles with
// their arrow, and the rebuild puts the rows in the new order.
bool FILEDIALOG_SETSORT(WIDGET_STRUCT_* dialog, int64_t column, bool descending) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d || column < FILEDIALOGSORTNAME || column > FILEDIALOGSORTMODIFIED) return false;
  d->SORTCOLUMN = column;
  d->SORTDESCENDING = descending ? -1 : 0;
  forceLayout(dialog, d, 0);
  FILEDIALOG_REBUILDVIEW(dialog);
  return true;
}

// Accepts the extension with or without its dot and stores it with one: "txt" and ".txt" both
// become ".txt". An empty text removes the default. Only one leading dot is dropped and the rest
// must be letters, digits, "_" or "-", so "." and "tar.gz" are refused and the old value stays.
bool FILEDIALOG_SETDEFAULTEXTENSION(WIDGET_STRUCT_* dialog, std::string_view extension) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d) return false;
  if (!extension.empty()) {
    if (extension.front() == '.') extension.remove_prefix(1);
    // Measured after the dot is gone, so 32 characters plus a dot still pass.
    if (extension.empty() || static_cast<int64_t>(extension.size()) > MAXEXTENSIONCHARS) return false;
    for (const char c : extension) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-') return false;
    }
    d->DEFAULTEXTENSION = "." + std::string(extension);
  } else {
    d->DEFAULTEXTENSION.clear();
  }
  // A changed extension can make the typed name mean another file, so a pending replace
  // confirmation no longer applies.
  FILEDIALOG_CLEARREPLACE(d);
  return true;
}

void FILEDIALOG_SETCONFIRMOVERWRITE(WIDGET_STRUCT_* dialog, bool on) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d) return;
  d->CONFIRMOVERWRITE = on ? -1 : 0;
  FILEDIALOG_CLEARREPLACE(d);
}

namespace {

// Shared by the two options of open mode, which differ only in their record fields. Other modes
// are refused before anything changes.
bool offerOption(WIDGET_STRUCT_* dialog, int64_t FILEDIALOGDATA::*shown, WIDGET_STRUCT_* FILEDIALOGDATA::*check,
                 bool show) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d || d->MODE != FILEDIALOGMODEOPEN) return false;
  d->*shown = show ? -1 : 0;
  (void)GUI_SETVISIBLE(d->*check, show ? -1 : 0);  // the dialog's own check box
  // An option that is withdrawn loses its tick, so offering it again later starts unchecked.
  if (!show) (void)CHECKBOX_SETCHECKED(d->*check, 0);
  forceLayout(dialog, d, -1);
  return true;
}

}  // namespace

bool FILEDIALOG_SETREADONLYOPTION(WIDGET_STRUCT_* dialog, bool show) {
  return offerOption(dialog, &FILEDIALOGDATA::SHOWREADONLYOPTION, &FILEDIALOGDATA::READONLYCHECK, show);
}

bool FILEDIALOG_SETINITIALVIEWOPTION(WIDGET_STRUCT_* dialog, bool show) {
  return offerOption(dialog, &FILEDIALOGDATA::SHOWINITIALVIEWOPTION, &FILEDIALOGDATA::INITIALVIEWCHECK, show);
}

// CHECKBOX_SETTEXT stands last in the condition, so the caption is touched only after the mode and
// the text have passed. A tick is set only together with show; hiding the option clears it.
bool FILEDIALOG_SETSAVEOPTION(WIDGET_STRUCT_* dialog, std::string_view caption, bool show, bool checked) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d || d->MODE != FILEDIALOGMODESAVE || caption.empty() ||
      static_cast<int64_t>(caption.size()) > MAXSAVECAPTIONBYTES || !noZeroByte(caption) ||
      !CHECKBOX_SETTEXT(d->SAVEOPTIONCHECK, caption))
    return false;
  d->SHOWSAVEOPTION = show ? -1 : 0;
  (void)CHECKBOX_SETCHECKED(d->SAVEOPTIONCHECK, show && checked ? -1 : 0);  // the dialog's own check box
  forceLayout(dialog, d, -1);
  return true;
}

// Either way a click not yet collected by FILEDIALOG_OPTIONSREQUESTED is dropped.
bool FILEDIALOG_SETOPTIONSBUTTON(WIDGET_STRUCT_* dialog, bool show) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d || (d->MODE != FILEDIALOGMODEOPEN && d->MODE != FILEDIALOGMODESAVE)) return false;
  d->SHOWOPTIONSBUTTON = show ? -1 : 0;
  d->OPTIONSREQUESTED = 0;
  forceLayout(dialog, d, 0);
  return true;
}

// The preview can be set once. The same widget again is accepted without effect, and a different
// one is refused.
bool FILEDIALOG_SETPREVIEWWIDGET(WIDGET_STRUCT_* dialog, WIDGET_STRUCT_* widget) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d || d->MODE != FILEDIALOGMODEOPEN || !widget) return false;
  if (d->PREVIEWWIDGET) return d->PREVIEWWIDGET == widget;
  d->PREVIEWWIDGET = widget;
  FILEDIALOG_OWNCONTROL(widget, d->WINDOW);
  // Taken from the check box now, so the layout below already knows whether to give the preview
  // its panel.
  d->PREVIEWON = CHECKBOX_GETCHECKED(d->PREVIEWCHECK) ? -1 : 0;
  forceLayout(dialog, d, -1);
  return true;
}

// A relative path is taken from the folder currently shown. Missing folders, duplicates of a
// resolved path and places beyond the limit return false and leave the list as it was.
bool FILEDIALOG_ADDPLACE(WIDGET_STRUCT_* dialog, std::string_view name, std::string_view path) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d || d->PLACECOUNT >= FILEDIALOGMAXPLACES || name.empty() ||
      static_cast<int64_t>(name.size()) > FILEDIALOGMAXPLACENAMEBYTES)
    return false;
  const std::string resolved = FILEDIALOG_RESOLVEPATH(path, d->FOLDER);
  if (resolved.empty() || !SYSTEM_ISDIRECTORY(resolved)) return false;
  for (int64_t i = 0; i < d->PLACECOUNT; ++i)
    if (d->PLACES[i] == resolved) return false;
  // Row i of the list and PLACES[i] must stay the same place, since a click is turned into a path
  // by its row index. The path is therefore stored only after the list has taken the row.
  if (!LISTBOX_ADDITEM(d->PLACESLIST, FILEDIALOG_DISPLAYNAME(name))) return false;
  d->PLACES[d->PLACECOUNT++] = resolved;
  return true;
}

// Adds a folder for the support search and, if there is room, a matching place. The two are
// independent: a folder already among the places, or a full places list, still counts as a success
// here.
bool FILEDIALOG_ADDSUPPORTPATH(WIDGET_STRUCT_* dialog, std::string_view path) {
  FILEDIALOGDATA* d = dialogRecord(dialog);
  if (!d || d->MODE != FILEDIALOGMODEOPEN || d->SUPPORTPATHCOUNT >= FILEDIALOGMAXSUPPORTPATHS) return false;
  const std::string resolved = FILEDIALOG_RESOLVEPATH(path, d->FOLDER);
  if (resolved.empty() || !SYSTEM_ISDIRECTORY(resolved)) return false;
  for (int64_t i = 0; i < d->SUPPORTPATHCOUNT; ++i)
    if (d->SUPPORTPATHS[i] == resolved) return false;
  d->SUPPORTPATHS[d->SUPPORTPATHCOUNT++] = resolved;
  // The prefix takes 9 bytes of the name limit, and the folder's name is cut to the remainder;
  // otherwise FILEDIALOG_ADDPLACE would refuse a long one outright.
  const size_t room = static_cast<size_t>(FILEDIALOGMAXPLACENAMEBYTES) - SUPPORTPREFIX.size();
  (void)FILEDIALOG_ADDPLACE(dialog, std::string(SUPPORTPREFIX) + FILEDIALOG_DISPLAYNAME(resolved).substr(0, room),
                            resolved);
  // The first support path makes the Search Paths button appear, which only a layout that really
  // runs can do.
  forceLayout(dialog, d, -1);
  return true;
}
