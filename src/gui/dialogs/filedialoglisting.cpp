// The file dialog's listing: the enumeration callback that fills the entry
// table (and feeds a search's queue), the lazily read sizes and dates, the
// row texts, the folders-first sort and the rebuild of the list's rows.
#include <cmath>
#include <cstdio>

#include "common/ascii.h"
#include "gui/dialogs/dialogparts.h"
#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/filedialoginternal.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/listbox.h"
#include "platform/files.h"

namespace {

// Shared by the whole program rather than kept per dialog. While it is null,
// FILEDIALOG_LOADDETAILS asks SYSTEM_GETFILEDETAILS instead.
FILEDIALOGDETAILSSOURCE detailsSource = nullptr;

// 30 December 1899, day 0 of the serial, is 25,569 days before 1970.
constexpr int64_t SERIALOFEPOCH = 25569;

bool isFolder(const FILEDIALOGENTRY& e) { return (e.ATTRIBUTES & FILEDIALOGATTRIBUTEFOLDER) != 0; }

// A name is hidden by its attribute or by a leading dot, and SHOWHIDDEN overrides both. A
// recursive search applies the same test before it enters a folder.
bool isVisible(const FILEDIALOGDATA* d, std::string_view name, int64_t attributes) {
  return d->SHOWHIDDEN || ((attributes & FILEDIALOGATTRIBUTEHIDDEN) == 0 && (name.empty() || name[0] != '.'));
}

// The part after the last dot decides, so "a.tar.gz" is typed by "gz". A leading dot (".profile")
// or a trailing one ("notes.") leaves no extension and gives plain "File".
std::string typeText(std::string_view name, bool folder) {
  if (folder) return "Folder";
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return "File";
  std::string out = VDUPPER(name.substr(dot + 1));
  out += " file";
  return out;
}

std::string sizeText(int64_t size) {
  if (size < 1024) return std::to_string(size) + " B";
  static const char* const units[] = {"KiB", "MiB", "GiB", "TiB"};
  double value = static_cast<double>(size);
  int64_t divisions = 0;
  // A size of 1024 or more divides at least once, so divisions - 1 is a valid index below. For
  // example, 1536 becomes 1.5 KiB. The cap of 4 keeps larger sizes in TiB instead of running past
  // the table.
  while (value >= 1024.0 && divisions < 4) {
    value /= 1024.0;
    ++divisions;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.1f %s", value, units[divisions - 1]);
  return text;
}

// Civil date of a day count from 1970-01-01 (proleptic Gregorian).
void civilFromDays(int64_t z, int64_t* y, int64_t* m, int64_t* d) {
  // Moves day 0 to 1 March of year 0, so that the leap day falls at the end of the counted year.
  // Traced for z = 0: 719468 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which is
  // 1970-01-01.
  z += 719468;
  // An era is 400 years, or 146097 days. Division truncates toward zero, so a negative z is
  // shifted first to round down: -1 belongs to era -1, not era 0.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March here, so 0 is March and 10 is January. January and February therefore
  // belong to the next civil year, which the last line adds.
  const int64_t mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = yoe + era * 400 + (*m <= 2);
}

std::string modifiedText(double serial) {
  // The negated test also catches NaN. The upper bound keeps the product with 86400 far inside
  // int64_t, and 0.0 is what an entry without a known date carries.
  if (!(serial > 0.0) || serial > 3.0e6) return "-";
  // Whole seconds first, so that 23:59:59.9 does not read as 24:00.
  const int64_t seconds = static_cast<int64_t>(std::floor(serial * 86400.0 + 0.5));
  // Serial 45292.5 splits into day 45292 and 43200 seconds; 45292 - 25569 is day 19723 from 1970,
  // so the text is 2024-01-01 12:00.
  const int64_t days = seconds / 86400, inday = seconds % 86400;
  int64_t y = 0, m = 0, dd = 0;
  civilFromDays(days - SERIALOFEPOCH, &y, &m, &dd);
  char text[96];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(dd), static_cast<long long>(inday / 3600),
                static_cast<long long>(inday % 3600 / 60));
  return text;
}

// Byte-wise three-way comparison.
int compareText(const std::string& a, const std::string& b) { return a < b ? -1 : (b < a ? 1 : 0); }

template <typename T>
int compareValue(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// SEARCHTEXT has to be lower case already, because it is looked up in LOWERNAME. It narrows an
// ordinary listing as well as search results. Folders skip the filter patterns, so they stay
// reachable whatever the filter is.
bool passesView(const FILEDIALOGDATA* d, const FILEDIALOGENTRY& e) {
  if (!isVisible(d, e.NAME, e.ATTRIBUTES)) return false;
  if (!d->SEARCHTEXT.empty() && e.LOWERNAME.find(d->SEARCHTEXT) == std::string::npos) return false;
  return isFolder(e) || FILEDIALOG_FILTERMATCHES(e.NAME, d->FILTER);
}

void fillEntry(FILEDIALOGENTRY& e, const std::string& name, std::string fullpath, int64_t attributes, bool folder) {
  // The slot may have held another file, so it is reset first; no size, date or loaded flag of the
  // former entry survives.
  e = FILEDIALOGENTRY();
  e.NAME = name;
  e.FULLPATH = std::move(fullpath);
  e.LOWERNAME = fileDialogLowerCase(name);
  e.ATTRIBUTES = attributes;
  // -1 stands for an unknown size and sorts before an empty file's 0 until the details are read.
  e.SIZE = -1;
  e.SIZETEXT = "-";
  e.TYPETEXT = typeText(name, folder);
}

// A folder's listing whose table is full still takes every sub-folder, each
// in the place of the file taken last, so that every sub-folder can be
// entered; the files kept are the first ones met. False when the listing
// may stop: no file is left to give way.
bool takeFolderInPlaceOfFile(FILEDIALOGDATA* d, const std::string& name, int64_t attributes, bool folder) {
  int64_t last = d->ENTRYCOUNT - 1;
  // A file is dropped, but the listing goes on because a sub-folder may still follow it.
  if (!folder) return true;
  while (last >= 0 && isFolder(d->ENTRIES[last])) --last;
  if (last < 0) return false;
  const int64_t freed = static_cast<int64_t>(d->ENTRIES[last].NAME.size());
  const int64_t bytes = static_cast<int64_t>(name.size());
  // When the swap would break the byte limit the table stays as it is, and the listing goes on,
  // since a later folder with a shorter name may still fit.
  if (d->NAMEBYTES - freed + bytes > FILEDIALOGMAXNAMEBYTES) return true;
  fillEntry(d->ENTRIES[last], name, std::string(), attributes, folder);
  // Only the difference is added, because the entry count stays the same and the replaced name's
  // bytes are given back.
  d->NAMEBYTES += bytes - freed;
  return true;
}

}  // namespace

void FILEDIALOG_SETDETAILSSOURCE(FILEDIALOGDETAILSSOURCE source) { detailsSource = source; }

std::string fileDialogLowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = VDASCIILOWER(c);
  return out;
}

// The rows go first because their data refers to entries by index. The truncation flag is cleared
// too, so this must run before anything of the new listing can set it.
void fileDialogEmptyTable(FILEDIALOGDATA* d) {
  LISTBOX_CLEAR(d->LIST);
  for (int64_t i = 0; i < d->ENTRYCOUNT; ++i) d->ENTRIES[i] = FILEDIALOGENTRY();
  d->ENTRYCOUNT = 0;
  d->NAMEBYTES = 0;
  d->VIEWCOUNT = 0;
  d->LISTINGTRUNCATED = 0;
}

// SEARCHTEXT is left alone, so a refresh of the folder keeps narrowing its rows;
// FILEDIALOG_NAVIGATE is what clears it.
void fileDialogLeaveSearch(FILEDIALOGDATA* d) {
  d->SEARCHRESULTS = 0;
  d->SEARCHDIRECTORY.clear();
  d->SEARCHVISITED = 0;
}

// False means only that the queue is full, which also marks the listing truncated. An empty,
// overlong or already queued path is skipped and still returns true, so callers carry on.
bool FILEDIALOG_QUEUESEARCHDIRECTORY(FILEDIALOGDATA* d, std::string_view path, int64_t depth) {
  if (!d || path.empty() || static_cast<int64_t>(path.size()) > FILEDIALOGMAXPATHBYTES) return true;
  // Directories already listed stay in the array behind SEARCHQUEUEHEAD, so a folder reached by
  // two routes is searched once.
  for (int64_t i = 0; i < d->SEARCHQUEUECOUNT; ++i)
    if (d->SEARCHQUEUE[i].PATH == path) return true;
  if (d->SEARCHQUEUECOUNT >= FILEDIALOGMAXQUEUE) {
    d->LISTINGTRUNCATED = -1;
    return false;
  }
  d->SEARCHQUEUE[d->SEARCHQUEUECOUNT].PATH = path;
  d->SEARCHQUEUE[d->SEARCHQUEUECOUNT].DEPTH = depth;
  ++d->SEARCHQUEUECOUNT;
  return true;
}

// Enumeration callback: data is the dialog record passed as an integer, 0 asks for the next name
// and 1 stops. SEARCHRESULTS picks the behaviour, so it must be set or cleared before the
// enumeration starts.
int64_t FILEDIALOG_ADDENTRY(const std::string& name, int64_t attributes, int64_t data) {
  auto* d = reinterpret_cast<FILEDIALOGDATA*>(data);
  if (!d) return 1;
  const bool folder = (attributes & FILEDIALOGATTRIBUTEFOLDER) != 0;
  std::string fullpath;
  if (d->SEARCHRESULTS) {
    // Each name met counts, whether it matches or not, so this bounds the work of a search and not
    // just its results.
    if (++d->SEARCHVISITED > FILEDIALOGMAXSEARCHNAMES) {
      d->LISTINGTRUNCATED = -1;
      return 1;
    }
    // During a search a folder is only queued and does not become an entry, so results hold files
    // alone.
    if (folder) {
      // A link is never followed, so a link loop cannot grow the search.
      if (!d->SEARCHRECURSIVE || (attributes & FILEDIALOGATTRIBUTEREPARSEPOINT) != 0 ||
          !isVisible(d, name, attributes))
        return 0;
      // SEARCHDEPTH belongs to the folder being listed, and its sub-folders would be one deeper.
      // Reaching the limit sets the truncation flag, which ends the whole Find File loop and not
      // just this branch.
      if (d->SEARCHDEPTH > FILEDIALOGMAXSEARCHDEPTH - 1) {
        d->LISTINGTRUNCATED = -1;
        return 1;
      }
      const std::string below = FILEDIALOG_JOINPATH(d->SEARCHDIRECTORY, name);
      if (static_cast<int64_t>(below.size()) > FILEDIALOGMAXPATHBYTES) return 0;
      return FILEDIALOG_QUEUESEARCHDIRECTORY(d, below, d->SEARCHDEPTH + 1) ? 0 : 1;
    }
    if (d->SEARCHTEXT.empty() || fileDialogLowerCase(name).find(d->SEARCHTEXT) == std::string::npos) return 0;
    fullpath = FILEDIALOG_JOINPATH(d->SEARCHDIRECTORY, name);
    if (static_cast<int64_t>(fullpath.size()) > FILEDIALOGMAXPATHBYTES) return 0;
  }
  // Counted before fillEntry moves fullpath away. In an ordinary listing fullpath is empty and
  // only the name counts.
  const int64_t bytes = static_cast<int64_t>(name.size() + fullpath.size());
  if (d->ENTRYCOUNT >= FILEDIALOGMAXENTRIES || d->NAMEBYTES + bytes > FILEDIALOGMAXNAMEBYTES) {
    d->LISTINGTRUNCATED = -1;
    // A full table ends a search, while a folder listing continues in order to swap files for
    // sub-folders.
    if (d->SEARCHRESULTS) return 1;
    return takeFolderInPlaceOfFile(d, name, attributes, folder) ? 0 : 1;
  }
  fillEntry(d->ENTRIES[d->ENTRYCOUNT], name, std::move(fullpath), attributes, folder);
  d->NAMEBYTES += bytes;
  ++d->ENTRYCOUNT;
  return 0;
}

// Search results carry their own full path. Other entries are joined to FOLDER, so their paths
// hold only while FOLDER is the folder that was listed.
std::string FILEDIALOG_ENTRYPATH(const FILEDIALOGDATA* d, int64_t index) {
  if (!d || index < 0 || index >= d->ENTRYCOUNT) return {};
  const FILEDIALOGENTRY& e = d->ENTRIES[index];
  return e.FULLPATH.empty() ? FILEDIALOG_JOINPATH(d->FOLDER, e.NAME) : e.FULLPATH;
}

void FILEDIALOG_LOADDETAILS(FILEDIALOGDATA* d, int64_t index) {
  if (!d || index < 0 || index >= d->ENTRYCOUNT || d->ENTRIES[index].DETAILSLOADED) return;
  FILEDIALOGENTRY& e = d->ENTRIES[index];
  // These values stand if the source fills in nothing, and both then show as "-".
  int64_t size = -1;
  double date = 0.0;
  (detailsSource ? detailsSource : SYSTEM_GETFILEDETAILS)(FILEDIALOG_ENTRYPATH(d, index), &size, &date);
  e.SIZE = size;
  e.MODIFIED = date;
  if (!isFolder(e) && size >= 0) e.SIZETEXT = sizeText(size);
  e.MODIFIEDTEXT = modifiedText(date);
  // Set whatever the source delivered, so an unreadable file is not asked about again until the
  // table is refilled.
  e.DETAILSLOADED = -1;
}

std::string FILEDIALOG_ROWTEXT(const FILEDIALOGDATA* d, int64_t index) {
  if (!d || index < 0 || index >= d->ENTRYCOUNT) return {};
  const FILEDIALOGENTRY& e = d->ENTRIES[index];
  std::string text = FILEDIALOG_DISPLAYNAME(e.NAME);
  // Results from several folders can share a name, so the parent folder is shown behind it.
  if (!e.FULLPATH.empty()) text += " (" + FILEDIALOG_DISPLAYNAME(FILEDIALOG_GETPARENTPATH(e.FULLPATH)) + ")";
  if (isFolder(e)) text = "[" + text + "]";
  // Columns start at a width of 540 and the size column at 700; at 600 a row holds name, type and
  // date. The details are shown as they stand and are not loaded here.
  if (d->TOUCHLAYOUT || d->LAYOUTWIDTH <= 539) return text;
  text += "\t" + e.TYPETEXT + "\t";
  if (d->LAYOUTWIDTH > 699) text += e.SIZETEXT + "\t";
  return text + e.MODIFIEDTEXT;
}

// Neither the record nor the indices are checked. Equal entries give false, which is what stops
// the sort's inner loop.
bool FILEDIALOG_COMESAFTER(const FILEDIALOGDATA* d, int64_t a, int64_t b) {
  const FILEDIALOGENTRY& x = d->ENTRIES[a];
  const FILEDIALOGENTRY& y = d->ENTRIES[b];
  // Decided before the descending flip, so folders stay on top in both directions.
  if (isFolder(x) != isFolder(y)) return !isFolder(x);
  int order = 0;
  switch (d->SORTCOLUMN) {
    case FILEDIALOGSORTTYPE: order = compareText(x.TYPETEXT, y.TYPETEXT); break;
    case FILEDIALOGSORTSIZE: order = compareValue(x.SIZE, y.SIZE); break;
    case FILEDIALOGSORTMODIFIED: order = compareValue(x.MODIFIED, y.MODIFIED); break;
    default: break;
  }
  // Ties fall back to the lower-cased name and then to the exact bytes, so "A.txt" comes before
  // "a.txt". A descending sort reverses these ties as well.
  if (order == 0) order = compareText(x.LOWERNAME, y.LOWERNAME);
  if (order == 0) order = compareText(x.NAME, y.NAME);
  if (d->SORTDESCENDING) order = -order;
  return order > 0;
}

int64_t FILEDIALOG_SELECTEDENTRY(const FILEDIALOGDATA* d) {
  if (!d) return FILEDIALOGNOSELECTION;
  const int64_t row = LISTBOX_GETSELECTEDINDEX(d->LIST);
  int64_t value = 0;
  // Row data is the entry index plus 1, with 0 for the ".." row, so ENTRYCOUNT itself is a valid
  // value and ".." comes back as -1.
  if (row < 0 || !LISTBOX_GETITEMDATA(d->LIST, row, &value) || value < 0 || value > d->ENTRYCOUNT)
    return FILEDIALOGNOSELECTION;
  return value - 1;
}

void FILEDIALOG_REBUILDVIEW(WIDGET_STRUCT_* root) {
  FILEDIALOGDATA* d = fileDialogRecord(root);
  if (!d) return;
  // Read before the list is cleared. The selection is remembered as an entry index, so it survives
  // re-sorting and filtering but has no meaning once the table is refilled.
  const int64_t remembered = FILEDIALOG_SELECTEDENTRY(d);
  const bool needdetails = d->SORTCOLUMN == FILEDIALOGSORTSIZE || d->SORTCOLUMN == FILEDIALOGSORTMODIFIED;
  d->VIEWCOUNT = 0;
  for (int64_t i = 0; i < d->ENTRYCOUNT; ++i) {
    if (!passesView(d, d->ENTRIES[i])) continue;
    // Reading details costs a call per file, so it happens only when the sort needs them, and it
    // must be done before the sort compares them.
    if (needdetails) FILEDIALOG_LOADDETAILS(d, i);
    d->VIEWORDER[d->VIEWCOUNT++] = i;
  }
  // Shell sort on the indices; the entries themselves do not move. Five rows use gaps 2 and 1, and
  // the last pass with gap 1 is a full insertion sort.
  for (int64_t gap = d->VIEWCOUNT / 2; gap > 0; gap /= 2) {
    for (int64_t i = gap; i < d->VIEWCOUNT; ++i) {
      const int64_t moving = d->VIEWORDER[i];
      int64_t j = i;
      while (j >= gap && FILEDIALOG_COMESAFTER(d, d->VIEWORDER[j - gap], moving)) {
        d->VIEWORDER[j] = d->VIEWORDER[j - gap];
        j -= gap;
      }
      d->VIEWORDER[j] = moving;
    }
  }
  LISTBOX_CLEAR(d->LIST);
  // Search results come from many folders and have no common parent, so they get no ".." row.
  if (!d->SEARCHRESULTS && LISTBOX_ADDITEM(d->LIST, ".."))
    (void)LISTBOX_SETITEMDATA(d->LIST, LISTBOX_GETITEMCOUNT(d->LIST) - 1, 0);  // the row just added
  for (int64_t k = 0; k < d->VIEWCOUNT; ++k) {
    const int64_t index = d->VIEWORDER[k];
    if (!LISTBOX_ADDITEM(d->LIST, FILEDIALOG_ROWTEXT(d, index))) break;
    const int64_t row = LISTBOX_GETITEMCOUNT(d->LIST) - 1;
    (void)LISTBOX_SETITEMDATA(d->LIST, row, index + 1);  // the row just added
    if (index == remembered) (void)LISTBOX_SETSELECTEDINDEX(d->LIST, row);  // the row just added
  }
  // Stored after the rows and the selection are in place, so that the rebuild's own changes do not
  // pass for the user's.
  d->SELECTIONCHANGESEEN = LISTBOX_GETSELECTIONCHANGECOUNT(d->LIST);
  d->DOUBLEACTIVATIONSEEN = LISTBOX_GETDOUBLEACTIVATIONCOUNT(d->LIST);
  d->KEYBOARDACTIVATIONSEEN = LISTBOX_GETKEYBOARDACTIVATIONCOUNT(d->LIST);
  d->SELECTEDENTRYSEEN = FILEDIALOG_SELECTEDENTRY(d);
  std::string status = std::to_string(d->VIEWCOUNT) + std::string(filedialogtext::ITEMSSHOWN);
  if (d->VIEWCOUNT != d->ENTRYCOUNT) status += std::string(filedialogtext::OF) + std::to_string(d->ENTRYCOUNT);
  if (d->LISTINGTRUNCATED) status += filedialogtext::LIMITREACHED;
  if (d->VIEWCOUNT == 0) status += filedialogtext::NOMATCHES;
  FILEDIALOG_STATUS(d, status);
}

void FILEDIALOG_REFRESH(WIDGET_STRUCT_* root) {
  FILEDIALOGDATA* d = fileDialogRecord(root);
  if (!d) return;
  // Search mode has to be off before the enumeration, or FILEDIALOG_ADDENTRY would treat the names
  // as search candidates.
  fileDialogLeaveSearch(d);
  fileDialogEmptyTable(d);
  ++d->LISTINGSERIAL;
  const int64_t kinds = d->MODE == FILEDIALOGMODESELECTFOLDER ? 2 : 3;
  const int64_t listed = SYSTEM_ENUMERATEDIRECTORY(d->FOLDER, kinds, FILEDIALOG_ADDENTRY, reinterpret_cast<int64_t>(d));
  TEXTBOX_SETTEXT(d->PATHBOX, d->FOLDER, true);
  if (d->MODE == FILEDIALOGMODESELECTFOLDER) TEXTBOX_SETTEXT(d->NAMEBOX, d->FOLDER, true);
  FILEDIALOG_CLEARREPLACE(d);
  FILEDIALOG_REBUILDVIEW(root);
  // Written last, because FILEDIALOG_REBUILDVIEW sets the status line itself.
  if (listed < 0) FILEDIALOG_STATUS(d, filedialogtext::UNREADABLE);
}

bool FILEDIALOG_SETFILTER(WIDGET_STRUCT_* dialog, std::string_view patterns) {
  FILEDIALOGDATA* d = fileDialogRecord(dialog);
  if (!d) return false;
  patterns = dialogTrimSpaces(patterns);
  // A rejected filter leaves the old filter, its box and the rows untouched.
  if (!FILEDIALOG_ISSAFEFILTER(patterns)) return false;
  d->FILTER = patterns;
  TEXTBOX_SETTEXT(d->FILTERBOX, patterns, true);
  d->FILTERSERIAL = TEXTBOX_GETCHANGESERIAL(d->FILTERBOX);
  FILEDIALOG_REBUILDVIEW(dialog);
  return true;
}

// An empty result can mean an empty filter or a widget without a dialog record.
std::string FILEDIALOG_GETFILTER(const WIDGET_STRUCT_* dialog) {
  const FILEDIALOGDATA* d = fileDialogRecord(const_cast<WIDGET_STRUCT_*>(dialog));
  return d ? d->FILTER : std::string();
}
