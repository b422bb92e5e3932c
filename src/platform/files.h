// File-system queries for the file dialog and the file lists: list a
// directory, test for a directory or for any path, read a file's size and
// modification date. "/" alone separates path parts and ends a directory
// path; "\" is an ordinary byte of a name, and there are no drive or share
// roots. Empty paths and paths holding a NUL
// byte are refused. No message is produced: failures read as false, -1
// sizes, 0 dates or 0 counts. Nothing is kept between calls.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A path with one value, copied whole; no procedure of the program uses it.
struct SYSTEMPATHQUERY {
  std::string PATH;
  int64_t VALUE = 0;
};
void SYSTEMPATHQUERY_COPY(const SYSTEMPATHQUERY& from, SYSTEMPATHQUERY* to);

// The attribute word of a listed entry: read-only when nobody may write it,
// hidden when its name begins with ".", directory for a directory (a link
// to one included), reparse point for a symbolic link of any kind, so that
// a walk down a tree can refuse to follow one; an entry with none of these
// gets the normal word alone. The system and archive bits of other hosts
// are never given.
constexpr int64_t SYSTEMATTRIBUTEREADONLY = 0x1;
constexpr int64_t SYSTEMATTRIBUTEHIDDEN = 0x2;
constexpr int64_t SYSTEMATTRIBUTEDIRECTORY = 0x10;
constexpr int64_t SYSTEMATTRIBUTENORMAL = 0x80;
constexpr int64_t SYSTEMATTRIBUTEREPARSEPOINT = 0x400;

// Called for each listed entry (name without directory, attribute word, the
// caller's value); non-zero stops the listing.
typedef int64_t (*DIRECTORYENTRYHANDLER)(const std::string& name, int64_t attributes, int64_t user);

// Lists the directory: kinds bit 0 files, bit 1 directories. The count of
// taken entries, "." and ".." included though the handler never gets them;
// -1 for an empty path, a path holding a NUL, a missing handler or a
// directory that cannot be opened; 0 for no kinds. Entries come in the
// host's order, unsorted.
int64_t SYSTEM_ENUMERATEDIRECTORY(const std::string& path, int64_t kinds, DIRECTORYENTRYHANDLER handler, int64_t user);
// Skips empty names, "." and ".."; otherwise the handler's result.
int64_t SYSTEM_EMITENTRY(const std::string& name, int64_t attributes, DIRECTORYENTRYHANDLER handler, int64_t user);
int64_t SYSTEM_ISDIRECTORY(const std::string& path);
// The path of `name` inside `directory`: the name alone for an empty
// directory, else the directory with one "/" (unless it already ends in
// "/") and the name. Nothing is trimmed or checked.
std::string SYSTEM_JOINPATH(std::string_view directory, std::string_view name);
// The length of the path's root: 1 when it begins with "/" (a leading "//"
// or more is the same root), else 0 for a relative path or the empty text.
int64_t SYSTEM_ROOTLENGTH(std::string_view path);
// The folder that holds the path: ending separators are dropped and then the
// last part; the root is its own parent, and a relative path of one part has
// the empty text as its parent. The file system is not asked.
std::string SYSTEM_GETPARENTPATH(std::string_view path);
// Creates one folder; its parent must exist already (no parents are made).
// False when the path is refused or the folder cannot be created, an
// existing one included.
[[nodiscard]] bool SYSTEM_CREATEDIRECTORY(const std::string& path);
// The process's current directory, or empty when it cannot be read.
std::string SYSTEM_GETCURRENTDIRECTORY();
// Makes `path` the process's current directory; false, unchanged, when it
// cannot be entered.
[[nodiscard]] bool SYSTEM_SETCURRENTDIRECTORY(const std::string& path);
// The running program's own file as the system names it (links resolved), or
// empty when the system does not say.
std::string SYSTEM_GETPROGRAMPATH();
// The user's home folder: the variable HOME, else USERPROFILE when HOME is
// unset or empty; empty when neither is set.
std::string SYSTEM_GETHOMEFOLDER();
int64_t SYSTEM_PATHEXISTS(const std::string& path);
// Size in bytes (0 for a directory) and the local modification time as a day
// serial: whole days since 30 December 1899, the time of day as the fraction.
// -1 and 0 when the path cannot be read.
void SYSTEM_GETFILEDETAILS(const std::string& path, int64_t* size, double* date);
