// The file-system list boxes: checks in a fixed order, one collection over
// the platform's listing, the sort, then the list box filled in one go.
#include "gui/extra/filesystemlistbox.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "common/ascii.h"
#include "gui/extra/combobox.h"
#include "gui/extra/wildcard.h"
#include "gui/widgets/listbox.h"
#include "platform/files.h"

namespace {

// Attribute bits an exclusion mask may hold.
constexpr int64_t EXCLUDABLEATTRIBUTES = 1 | 2 | 4 | 32;

std::string_view trimSpaces(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

bool holdsAny(std::string_view s, std::string_view bytes) { return s.find_first_of(bytes) != std::string_view::npos; }

constexpr std::string_view NULBYTE("\0", 1);

// The piece of a ";"-separated list that begins at `start`, trimmed of
// spaces; `start` moves past its separator, `more` turns false at the last.
std::string_view takePiece(std::string_view patterns, size_t& start, bool& more) {
  const size_t end = patterns.find(';', start);
  more = end != std::string_view::npos;
  const std::string_view piece = patterns.substr(start, more ? end - start : std::string_view::npos);
  start = more ? end + 1 : patterns.size();
  return trimSpaces(piece);
}

// What one listing collects into, and by which rule.
struct COLLECTION {
  FILESYSTEMLISTSNAPSHOT* SNAPSHOT;
  std::string_view PATTERNS;
  bool DIRECTORIES;
  bool LIST;
  int64_t MASK;
  bool OVERFLOWED;
};

std::string noCurrentDirectory() { return std::string(); }
bool noDrive(std::string_view) { return false; }
const FILESYSTEMDRIVEPROBE HOSTDRIVES = {noCurrentDirectory, noDrive};
const FILESYSTEMDRIVEPROBE* drives = &HOSTDRIVES;

}  // namespace

// A pattern can never name another directory or a drive.
static bool FILESYSTEMLISTBOX_ISSAFEPATTERN(std::string_view pattern) {
  if (trimSpaces(pattern).empty() || static_cast<int64_t>(pattern.size()) > WILDCARDMAXPATTERNBYTES) return false;
  return !holdsAny(pattern, NULBYTE) && !holdsAny(pattern, "/\\:");
}

static bool FILESYSTEMLISTBOX_MATCHESPATTERN(std::string_view name, std::string_view patterns, bool list) {
  if (!list) return ZIBGUIINTERNAL_WILDCARDMATCHES(name, patterns);
  size_t start = 0;
  bool more = true;
  while (more)
    if (ZIBGUIINTERNAL_WILDCARDMATCHES(name, takePiece(patterns, start, more))) return true;
  return false;
}

static int64_t collectEntry(const std::string& name, int64_t attributes, int64_t user) {
  COLLECTION& c = *reinterpret_cast<COLLECTION*>(user);
  if (((attributes & SYSTEMATTRIBUTEDIRECTORY) != 0) != c.DIRECTORIES) return 0;
  if ((attributes & c.MASK) != 0) return 0;
  if (!FILESYSTEMLISTBOX_MATCHESPATTERN(name, c.PATTERNS, c.LIST)) return 0;
  FILESYSTEMLISTSNAPSHOT& s = *c.SNAPSHOT;
  const int64_t length = static_cast<int64_t>(name.size());
  // An overflowed collection takes nothing more but lets the listing end.
  if (c.OVERFLOWED || s.COUNT >= FILESYSTEMLIST_MAXNAMES || s.TOTALBYTES + length > FILESYSTEMLIST_MAXTOTALBYTES) {
    c.OVERFLOWED = true;
    return 0;
  }
  s.NAMES[s.COUNT++] = name;
  s.TOTALBYTES += length;
  return 0;
}

static int64_t FILESYSTEMLISTBOX_APPENDMATCHES(COLLECTION& c, std::string_view path) {
  // Files and directories alike, every attribute: the rules above choose.
  SYSTEM_ENUMERATEDIRECTORY(std::string(path), 3, collectEntry, reinterpret_cast<int64_t>(&c));
  return c.OVERFLOWED ? FILESYSTEMLIST_TOOMANY : FILESYSTEMLIST_DONE;
}

std::string FILESYSTEMLISTBOX_JOINPATH(std::string_view directory, std::string_view name) {
  return SYSTEM_JOINPATH(directory, name);
}

// Lower-cased bytes compared as unsigned values, a prefix first.
static bool lowerBefore(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    const auto x = static_cast<unsigned char>(VDASCIILOWER(a[k])), y = static_cast<unsigned char>(VDASCIILOWER(b[k]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// A stable sort gives the order of an insertion sort that moves an entry
// only past strictly greater keys, in a few thousand comparisons where the
// insertion sort takes millions for a full folder. Without memory for the
// keys the insertion sort runs in place.
void FILESYSTEMLISTBOX_SORT(FILESYSTEMLISTSNAPSHOT& snapshot) {
  const int64_t count = snapshot.COUNT;
  if (count < 2) return;
  const auto size = static_cast<size_t>(count);
  std::unique_ptr<std::string[]> keys(new (std::nothrow) std::string[size]);
  std::unique_ptr<int64_t[]> order(new (std::nothrow) int64_t[size]);
  std::unique_ptr<std::string[]> sorted(new (std::nothrow) std::string[size]);
  if (!keys || !order || !sorted) {
    for (int64_t k = 1; k < count; ++k)
      for (int64_t j = k; j > 0 && lowerBefore(snapshot.NAMES[j], snapshot.NAMES[j - 1]); --j)
        std::swap(snapshot.NAMES[j], snapshot.NAMES[j - 1]);
    return;
  }
  for (int64_t k = 0; k < count; ++k) {
    keys[k] = snapshot.NAMES[k];
    for (char& ch : keys[k]) ch = VDASCIILOWER(ch);
    order[k] = k;
  }
  // std::string compares bytes as unsigned values, a prefix first.
  std::stable_sort(order.get(), order.get() + count, [&](int64_t a, int64_t b) { return keys[a] < keys[b]; });
  for (int64_t k = 0; k < count; ++k) sorted[k] = std::move(snapshot.NAMES[order[k]]);
  for (int64_t k = 0; k < count; ++k) snapshot.NAMES[k] = std::move(sorted[k]);
}

static int64_t FILESYSTEMLISTBOX_REFRESHMATCHES(WIDGET_STRUCT_* w, std::string_view path, std::string_view patterns,
                                                bool directories, bool list, int64_t mask) {
  if (LISTBOX_DATA(w) == nullptr) return FILESYSTEMLIST_NOTALISTBOX;
  if (trimSpaces(path).empty() || static_cast<int64_t>(path.size()) > FILESYSTEMLIST_MAXPATHBYTES ||
      holdsAny(path, NULBYTE) || holdsAny(path, "*?"))
    return FILESYSTEMLIST_UNUSABLEPATH;
  if (!FILESYSTEMLISTBOX_ISSAFEPATTERN(patterns)) return FILESYSTEMLIST_UNSAFEPATTERN;
  if (mask < 0 || (mask & ~EXCLUDABLEATTRIBUTES) != 0) return FILESYSTEMLIST_BADMASK;
  if (SYSTEM_ISDIRECTORY(std::string(path)) == 0) return FILESYSTEMLIST_UNUSABLEPATH;
  if (list) {
    // An empty piece, as in a doubled or trailing ";", is unsafe too.
    size_t start = 0;
    bool more = true;
    while (more)
      if (!FILESYSTEMLISTBOX_ISSAFEPATTERN(takePiece(patterns, start, more))) return FILESYSTEMLIST_UNSAFEPATTERN;
  }
  std::unique_ptr<FILESYSTEMLISTSNAPSHOT> snapshot(new (std::nothrow) FILESYSTEMLISTSNAPSHOT());
  if (!snapshot) return FILESYSTEMLIST_TOOMANY;
  COLLECTION c = {snapshot.get(), patterns, directories, list, mask, false};
  if (FILESYSTEMLISTBOX_APPENDMATCHES(c, path) != FILESYSTEMLIST_DONE) return FILESYSTEMLIST_TOOMANY;
  FILESYSTEMLISTBOX_SORT(*snapshot);
  LISTBOX_CLEAR(w);
  // The snapshot's limits are the list's own, so every name fits; only
  // memory running out for an item's copy stops the fill, and then the list
  // is left empty rather than holding part of the folder as if done.
  for (int64_t k = 0; k < snapshot->COUNT; ++k) {
    if (!LISTBOX_ADDITEM(w, snapshot->NAMES[k])) {
      LISTBOX_CLEAR(w);
      return FILESYSTEMLIST_TOOMANY;
    }
  }
  return FILESYSTEMLIST_DONE;
}

int64_t DIRECTORYLISTBOX_TRYREFRESH(WIDGET_STRUCT_* w, std::string_view path) {
  return FILESYSTEMLISTBOX_REFRESHMATCHES(w, path, "*.*", true, false, 0);
}
bool DIRECTORYLISTBOX_REFRESH(WIDGET_STRUCT_* w, std::string_view path) {
  return DIRECTORYLISTBOX_TRYREFRESH(w, path) == FILESYSTEMLIST_DONE;
}
int64_t FILELISTBOX_TRYREFRESH(WIDGET_STRUCT_* w, std::string_view path, std::string_view pattern) {
  return FILESYSTEMLISTBOX_REFRESHMATCHES(w, path, pattern, false, false, 0);
}
bool FILELISTBOX_REFRESH(WIDGET_STRUCT_* w, std::string_view path, std::string_view pattern) {
  return FILELISTBOX_TRYREFRESH(w, path, pattern) == FILESYSTEMLIST_DONE;
}
int64_t FILELISTBOX_TRYREFRESHPATTERNS(WIDGET_STRUCT_* w, std::string_view path, std::string_view patterns) {
  return FILESYSTEMLISTBOX_REFRESHMATCHES(w, path, patterns, false, true, 0);
}
int64_t FILELISTBOX_TRYREFRESHPATTERNSEXCLUDING(WIDGET_STRUCT_* w, std::string_view path, std::string_view patterns,
                                                int64_t mask) {
  return FILESYSTEMLISTBOX_REFRESHMATCHES(w, path, patterns, false, true, mask);
}

void FILESYSTEMLISTBOX_SETDRIVEPROBE(const FILESYSTEMDRIVEPROBE* probe) { drives = probe ? probe : &HOSTDRIVES; }

// The present drives in letter order, as "A:" .. "Z:"; `current` is the row
// of the current drive, or -1 when there is none (a share, say).
static int64_t presentDrives(std::string (&present)[26], int64_t& current) {
  const std::string cwd = drives->CURRENTDIRECTORY();
  std::string name;
  if (cwd.size() >= 2 && cwd[1] == ':') name = {VDASCIIUPPER(cwd[0]), ':'};
  int64_t count = 0;
  current = -1;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string drive = {letter, ':'};
    if (drive != name && !drives->DRIVEEXISTS(drive)) continue;
    if (drive == name) current = count;
    present[count++] = drive;
  }
  return count;
}

bool DRIVELISTBOX_REFRESH(WIDGET_STRUCT_* w) {
  if (LISTBOX_DATA(w) == nullptr) return false;
  std::string present[26];
  int64_t current = -1;
  const int64_t count = presentDrives(present, current);
  if (count == 0) return false;
  LISTBOX_CLEAR(w);
  for (int64_t k = 0; k < count; ++k) (void)LISTBOX_ADDITEM(w, present[k]);
  (void)LISTBOX_SETSELECTEDINDEX(w, current >= 0 ? current : 0);
  return true;
}

bool FILESYSTEMLISTBOX_LOADDRIVECOMBO(WIDGET_STRUCT_* w) {
  if (w == nullptr || w->DESTROY != COMBOBOX_DESTROY || w->DATA == nullptr) return false;
  std::string present[26];
  int64_t current = -1;
  const int64_t count = presentDrives(present, current);
  if (count == 0) return false;
  COMBOBOX_CLEAR(w);
  bool ok = true;
  for (int64_t k = 0; k < count && ok; ++k) ok = COMBOBOX_ADDITEM(w, present[k]);
  // Without a current drive the box has no choice.
  if (ok) ok = COMBOBOX_SETSELECTEDINDEX(w, current);
  if (!ok) COMBOBOX_CLEAR(w);
  return ok;
}

WIDGET_STRUCT_* DIRECTORYLISTBOX_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                        std::string_view path) {
  WIDGET_STRUCT_* w = LISTBOX_CREATE(name, x, y, width, height);
  if (w) (void)DIRECTORYLISTBOX_REFRESH(w, path);
  return w;
}
WIDGET_STRUCT_* FILELISTBOX_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                   std::string_view path, std::string_view pattern) {
  WIDGET_STRUCT_* w = LISTBOX_CREATE(name, x, y, width, height);
  if (w) (void)FILELISTBOX_REFRESH(w, path, pattern);
  return w;
}
WIDGET_STRUCT_* DRIVELISTBOX_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height) {
  WIDGET_STRUCT_* w = LISTBOX_CREATE(name, x, y, width, height);
  if (w) (void)DRIVELISTBOX_REFRESH(w);
  return w;
}
