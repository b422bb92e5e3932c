// Ready-made list boxes filled from the file system: the sub-directories of
// a path, the files of a path that match one wildcard pattern or a
// ";"-separated list of them (optionally leaving out read-only, hidden,
// system or archive entries), and the drive letters of the host. They are
// plain list boxes: selection, scrolling, painting and the counters are the
// list box's own. A refresh collects the whole new content first, so every
// refusal (a status code below) leaves the list as it was; only memory
// running out while the list is filled empties it (code 4).
//
// Paths follow the platform's rule: "/" separates and ends path parts, "\"
// is a byte of a name, and there are no drive or share roots. Names are
// sorted by their A-Z-lower-cased bytes; names equal so keep the order in
// which the host listed them. At most 4,096 names and 4 MiB of their text
// are listed, the list box's own capacity.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"

// Refresh status codes.
constexpr int64_t FILESYSTEMLIST_DONE = 0;            // the list holds the new content
constexpr int64_t FILESYSTEMLIST_NOTALISTBOX = 1;     // null, no record, or another kind
constexpr int64_t FILESYSTEMLIST_UNUSABLEPATH = 2;    // blank, over 4,096 bytes, NUL "*" "?", no directory
constexpr int64_t FILESYSTEMLIST_UNSAFEPATTERN = 3;   // the pattern or one piece of a list
constexpr int64_t FILESYSTEMLIST_TOOMANY = 4;         // over 4,096 names or 4 MiB of them, or no memory
constexpr int64_t FILESYSTEMLIST_BADMASK = 5;         // a bit other than 1, 2, 4, 32, or negative

constexpr int64_t FILESYSTEMLIST_MAXPATHBYTES = 4096;
constexpr int64_t FILESYSTEMLIST_MAXNAMES = 4096;
constexpr int64_t FILESYSTEMLIST_MAXTOTALBYTES = 4194304;

// The names one refresh collects before they go into the list box.
struct FILESYSTEMLISTSNAPSHOT {
  std::string NAMES[FILESYSTEMLIST_MAXNAMES];
  int64_t COUNT = 0;
  int64_t TOTALBYTES = 0;
};

// Each makes a list box (null when that fails) and fills it once; the list
// is returned unregistered, and empty when the first fill was refused.
WIDGET_STRUCT_* DIRECTORYLISTBOX_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                        std::string_view path);
WIDGET_STRUCT_* FILELISTBOX_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                   std::string_view path, std::string_view pattern);
WIDGET_STRUCT_* DRIVELISTBOX_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height);

// The sub-directories of the path, "." and ".." never among them.
[[nodiscard]] int64_t DIRECTORYLISTBOX_TRYREFRESH(WIDGET_STRUCT_* w, std::string_view path);
bool DIRECTORYLISTBOX_REFRESH(WIDGET_STRUCT_* w, std::string_view path);
// The files of the path matching one pattern, used untrimmed; a ";" in it is
// an ordinary byte.
[[nodiscard]] int64_t FILELISTBOX_TRYREFRESH(WIDGET_STRUCT_* w, std::string_view path, std::string_view pattern);
bool FILELISTBOX_REFRESH(WIDGET_STRUCT_* w, std::string_view path, std::string_view pattern);
// The files matching any piece of a ";"-separated list, each piece trimmed
// of spaces; an empty piece is unsafe.
[[nodiscard]] int64_t FILELISTBOX_TRYREFRESHPATTERNS(WIDGET_STRUCT_* w, std::string_view path,
                                                     std::string_view patterns);
// ... leaving out the entries that carry any bit of the mask (read-only 1,
// hidden 2, system 4, archive 32; this host gives only the first two).
[[nodiscard]] int64_t FILELISTBOX_TRYREFRESHPATTERNSEXCLUDING(WIDGET_STRUCT_* w, std::string_view path,
                                                              std::string_view patterns, int64_t mask);

// Where the drive list learns the drives: the current directory, and whether
// the drive named by a letter and ":" exists. The host has no drives, so its
// table reports none; a test installs one of its own.
struct FILESYSTEMDRIVEPROBE {
  std::string (*CURRENTDIRECTORY)();
  bool (*DRIVEEXISTS)(std::string_view drive);
};
// Null restores the host's table.
void FILESYSTEMLISTBOX_SETDRIVEPROBE(const FILESYSTEMDRIVEPROBE* probe);
// Fills the list with the present drives ("A:" .. "Z:") and selects the
// current one, or row 0; false, the list untouched, when the widget is not a
// list box or no drive is present.
[[nodiscard]] bool DRIVELISTBOX_REFRESH(WIDGET_STRUCT_* w);
// Fills a combo box with the same drives and chooses the current one, or
// none; false, the box untouched, when the widget is not a combo box or no
// drive is present, and false with the box emptied when an item cannot be
// added.
[[nodiscard]] bool FILESYSTEMLISTBOX_LOADDRIVECOMBO(WIDGET_STRUCT_* w);

// The path of a name inside a directory: the platform's join.
std::string FILESYSTEMLISTBOX_JOINPATH(std::string_view directory, std::string_view name);
// Sorts the names by their lower-cased bytes, a prefix first, in the order
// of an insertion sort that moves an entry only past strictly greater keys:
// names equal so keep their order.
void FILESYSTEMLISTBOX_SORT(FILESYSTEMLISTSNAPSHOT& snapshot);
