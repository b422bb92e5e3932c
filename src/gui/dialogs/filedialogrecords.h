// The file dialog's records: the dialog record held by the root widget's
// DATA, its table of listed files and folders, and the queue of folders a
// file search has still to visit. Every capacity is fixed here; the
// procedures that fill the records refuse to pass them. Texts are owned
// strings, so a record copies deeply and releases its texts when destroyed;
// a fresh record is all zeros and empty texts, and emptying a slot assigns
// a fresh record to it.
#pragma once
#include <cstdint>
#include <string>

#include "gui/core/widget.h"
#include "platform/input.h"

constexpr int64_t FILEDIALOGMAXENTRIES = 4095;
constexpr int64_t FILEDIALOGMAXNAMEBYTES = 1048576;
constexpr int64_t FILEDIALOGMAXPATHBYTES = 4096;
constexpr int64_t FILEDIALOGMAXQUEUE = 2048;
constexpr int64_t FILEDIALOGMAXSEARCHDEPTH = 32;
constexpr int64_t FILEDIALOGMAXSEARCHNAMES = 50000;
constexpr int64_t FILEDIALOGMAXSUPPORTPATHS = 16;
constexpr int64_t FILEDIALOGMAXHISTORY = 32;
constexpr int64_t FILEDIALOGMAXPLACES = 64;
constexpr int64_t FILEDIALOGMAXPLACENAMEBYTES = 80;
constexpr int64_t FILEDIALOGMAXSEARCHBYTES = 255;
constexpr int64_t FILEDIALOGMAXFILTERBYTES = 160;
constexpr int64_t FILEDIALOGMAXFILTERPATTERNS = 16;

// Dialog modes.
constexpr int64_t FILEDIALOGMODEOPEN = 0, FILEDIALOGMODESAVE = 1, FILEDIALOGMODESELECTFOLDER = 2;
// Sort columns.
constexpr int64_t FILEDIALOGSORTNAME = 0, FILEDIALOGSORTTYPE = 1, FILEDIALOGSORTSIZE = 2, FILEDIALOGSORTMODIFIED = 3;
// Attribute bits of an entry, as the directory listing gives them.
constexpr int64_t FILEDIALOGATTRIBUTEHIDDEN = 0x2, FILEDIALOGATTRIBUTEFOLDER = 0x10,
                  FILEDIALOGATTRIBUTEREPARSEPOINT = 0x400;
// What FILEDIALOG_SELECTEDENTRY answers besides an entry index.
constexpr int64_t FILEDIALOGPARENTROW = -1, FILEDIALOGNOSELECTION = -2;

// One listed file or folder.
struct FILEDIALOGENTRY {
  std::string NAME;
  std::string FULLPATH;       // a search result's path; empty in a folder listing
  std::string LOWERNAME;      // NAME with A-Z folded
  std::string TYPETEXT;       // "Folder", "File" or the extension and " file"
  std::string MODIFIEDTEXT;   // "yyyy-mm-dd hh:mm" or "-"
  std::string SIZETEXT;       // "-" until the details are read
  int64_t ATTRIBUTES = 0;
  double MODIFIED = 0.0;      // day serial; 0 or less without a date
  int64_t SIZE = 0;           // bytes; -1 until read or when unreadable
  int64_t DETAILSLOADED = 0;
};

// One folder waiting in the breadth-first search: depth 0 for a search root.
struct FILEDIALOGSEARCHDIRECTORY {
  std::string PATH;
  int64_t DEPTH = 0;
};

struct FILEDIALOGDATA {
  WIDGET_STRUCT_* WINDOW = nullptr;
  WIDGET_STRUCT_* LIST = nullptr;
  WIDGET_STRUCT_* OKBUTTON = nullptr;
  WIDGET_STRUCT_* CANCELBUTTON = nullptr;
  WIDGET_STRUCT_* NAMEBOX = nullptr;
  WIDGET_STRUCT_* OPENFOLDERBUTTON = nullptr;
  std::string FOLDER;
  std::string SELECTEDPATH;
  std::string FILTER;
  int64_t MODE = FILEDIALOGMODEOPEN;
  GUIDIALOGRESULT RESULTSTATE = GUI_DIALOGOPEN;
  int64_t TOUCHLAYOUT = 0;
  WIDGET_STRUCT_* TOUCHPRESSEDBOX = nullptr;
  WIDGET_STRUCT_* LASTFOCUS = nullptr;
  WIDGET_STRUCT_* TOUCHFOCUSBOX = nullptr;
  VERTICALSCROLLGESTURE TOUCHSCROLL = {};
  int64_t TOUCHSCROLLY = 0;
  WIDGET_STRUCT_* PATHBOX = nullptr;
  WIDGET_STRUCT_* SEARCHBOX = nullptr;
  WIDGET_STRUCT_* FILTERBOX = nullptr;
  WIDGET_STRUCT_* PLACESLIST = nullptr;
  WIDGET_STRUCT_* STATUSLABEL = nullptr;
  WIDGET_STRUCT_* BACKBUTTON = nullptr;
  WIDGET_STRUCT_* FORWARDBUTTON = nullptr;
  WIDGET_STRUCT_* UPBUTTON = nullptr;
  WIDGET_STRUCT_* GOBUTTON = nullptr;
  WIDGET_STRUCT_* REFRESHBUTTON = nullptr;
  WIDGET_STRUCT_* NEWFOLDERBUTTON = nullptr;
  WIDGET_STRUCT_* FINDFILESBUTTON = nullptr;
  WIDGET_STRUCT_* SEARCHPATHSBUTTON = nullptr;
  WIDGET_STRUCT_* OPTIONSBUTTON = nullptr;
  WIDGET_STRUCT_* HIDDENCHECK = nullptr;
  WIDGET_STRUCT_* READONLYCHECK = nullptr;
  WIDGET_STRUCT_* INITIALVIEWCHECK = nullptr;
  WIDGET_STRUCT_* SAVEOPTIONCHECK = nullptr;
  WIDGET_STRUCT_* PREVIEWCHECK = nullptr;
  WIDGET_STRUCT_* PREVIEWWIDGET = nullptr;
  WIDGET_STRUCT_* NAMELABEL = nullptr;
  WIDGET_STRUCT_* FILTERLABEL = nullptr;
  WIDGET_STRUCT_* SEARCHLABEL = nullptr;
  WIDGET_STRUCT_* PLACESLABEL = nullptr;
  FILEDIALOGENTRY ENTRIES[FILEDIALOGMAXENTRIES];
  int64_t VIEWORDER[FILEDIALOGMAXENTRIES] = {};
  int64_t ENTRYCOUNT = 0;
  int64_t NAMEBYTES = 0;
  int64_t LISTINGTRUNCATED = 0;
  int64_t VIEWCOUNT = 0;
  int64_t SORTCOLUMN = 0;
  int64_t SORTDESCENDING = 0;
  int64_t SHOWHIDDEN = 0;
  int64_t SHOWREADONLYOPTION = 0;
  int64_t SHOWINITIALVIEWOPTION = 0;
  int64_t SHOWSAVEOPTION = 0;
  int64_t PREVIEWON = 0;
  int64_t LAYOUTWIDTH = 0;
  int64_t LAYOUTHEIGHT = 0;
  int64_t LAYOUTTOP = 0;
  int64_t SELECTEDENTRYSEEN = 0;
  int64_t SELECTIONCHANGESEEN = 0;
  int64_t DOUBLEACTIVATIONSEEN = 0;
  int64_t KEYBOARDACTIVATIONSEEN = 0;
  int64_t PLACEACTIVATIONSEEN = 0;
  int64_t SEARCHSERIAL = 0;
  int64_t FILTERSERIAL = 0;
  int64_t NAMESERIAL = 0;
  std::string SEARCHTEXT;
  std::string SEARCHDIRECTORY;
  std::string REPLACEPATH;
  std::string DEFAULTEXTENSION;
  std::string SAVEDNAME;
  int64_t SEARCHRESULTS = 0;
  int64_t SEARCHVISITED = 0;
  FILEDIALOGSEARCHDIRECTORY SEARCHQUEUE[FILEDIALOGMAXQUEUE];
  int64_t SEARCHQUEUECOUNT = 0;
  int64_t SEARCHQUEUEHEAD = 0;
  int64_t SEARCHDEPTH = 0;
  int64_t SEARCHRECURSIVE = 0;
  std::string SUPPORTPATHS[FILEDIALOGMAXSUPPORTPATHS];
  int64_t SUPPORTPATHCOUNT = 0;
  int64_t CONFIRMOVERWRITE = 0;
  int64_t NEWFOLDERMODE = 0;
  int64_t LISTBUTTONDOWN = 0;
  int64_t SHOWOPTIONSBUTTON = 0;
  int64_t OPTIONSREQUESTED = 0;
  std::string HISTORY[FILEDIALOGMAXHISTORY];
  int64_t HISTORYCOUNT = 0;
  int64_t HISTORYINDEX = 0;
  std::string PLACES[FILEDIALOGMAXPLACES];
  int64_t PLACECOUNT = 0;
  int64_t LISTINGSERIAL = 0;
};

// A fresh dialog record in GUI memory, or none when memory is short; and its
// release, texts first. The creation procedure and the tests' dialogs take
// their records through these two.
FILEDIALOGDATA* FILEDIALOG_NEWRECORD();
void FILEDIALOG_RELEASERECORD(FILEDIALOGDATA* d);
