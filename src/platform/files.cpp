// File-system queries over POSIX: opendir/readdir for listings, stat for
// attributes, sizes and dates.
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

// A path the host would read only up to its first NUL names another file.
bool usable(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, which puts a leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted to round down: -1 gives era -1
  // and year 399 within it.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day within the March-based year: 1 March gives 0, 1 January gives 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// 30 December 1899 is 25,569 days before 1 January 1970.
constexpr int64_t SERIALOFEPOCH = 25569;

}  // namespace

void SYSTEMPATHQUERY_COPY(const SYSTEMPATHQUERY& from, SYSTEMPATHQUERY* to) {
  if (to != nullptr && to != &from) *to = from;
}

int64_t SYSTEM_EMITENTRY(const std::string& name, int64_t attributes, DIRECTORYENTRYHANDLER handler, int64_t user) {
  // Returning 0 for the dot entries lets the listing go on; a handler's non-zero answer ends it.
  if (name.empty() || name == "." || name == ".." || handler == nullptr) return 0;
  return handler(name, attributes, user);
}

int64_t SYSTEM_ENUMERATEDIRECTORY(const std::string& path, int64_t kinds, DIRECTORYENTRYHANDLER handler, int64_t user) {
  if (!usable(path) || handler == nullptr) return -1;
  // Bit 1 asks for non-directories, bit 2 for directories. With neither, the answer is 0 even for
  // a folder that does not exist.
  if ((kinds & 3) == 0) return 0;
  size_t length = path.size();
  // One trailing slash is dropped, but the root "/" keeps its own.
  if (length > 1 && path[length - 1] == '/') --length;
  const std::string directory(path, 0, length);
  // A folder that cannot be opened (missing, not a folder, no permission)
  // answers -1: an empty one still counts its "." and "..".
  DIR* d = opendir(directory.c_str());
  if (d == nullptr) return -1;
  int64_t count = 0;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    struct stat st;
    // stat follows links, so a link to a directory lists as a directory;
    // lstat tells that it is a link at all.
    const std::string full = SYSTEM_JOINPATH(directory, name);
    struct stat own;
    const bool link = lstat(full.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    // A dangling link fails here, so it is listed among the non-directories with the link
    // attribute still set.
    const bool known = stat(full.c_str(), &st) == 0;
    const bool isdirectory = known && S_ISDIR(st.st_mode);
    const bool taken = isdirectory ? (kinds & 2) != 0 : (kinds & 1) != 0;
    if (!taken) continue;
    // Counted before the handler runs, so the total includes the dot entries it never receives and
    // the entry at which it stops.
    ++count;
    int64_t attributes = isdirectory ? SYSTEMATTRIBUTEDIRECTORY : 0;
    // Read-only means that no write bit is set for anyone (0444, not 0644), whatever the caller's
    // own rights.
    if (known && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= SYSTEMATTRIBUTEREADONLY;
    if (name[0] == '.') attributes |= SYSTEMATTRIBUTEHIDDEN;
    if (link) attributes |= SYSTEMATTRIBUTEREPARSEPOINT;
    // The normal attribute stands alone, never combined with another.
    if (attributes == 0) attributes = SYSTEMATTRIBUTENORMAL;
    if (SYSTEM_EMITENTRY(name, attributes, handler, user) != 0) break;
  }
  closedir(d);
  return count;
}

int64_t SYSTEM_ISDIRECTORY(const std::string& path) {
  struct stat st;
  if (!usable(path) || stat(path.c_str(), &st) != 0) return 0;
  return S_ISDIR(st.st_mode) ? -1 : 0;
}

std::string SYSTEM_JOINPATH(std::string_view directory, std::string_view name) {
  std::string out(directory);
  // An empty directory gets no slash, so the name stays relative instead of moving to the root.
  if (!out.empty() && out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

int64_t SYSTEM_ROOTLENGTH(std::string_view path) { return !path.empty() && path[0] == '/' ? 1 : 0; }

std::string SYSTEM_GETPARENTPATH(std::string_view path) {
  const size_t root = static_cast<size_t>(SYSTEM_ROOTLENGTH(path));
  while (path.size() > root && path.back() == '/') path.remove_suffix(1);
  const size_t last = path.rfind('/');
  // "/a/b/" gives "/a", "/a" gives "/", and a bare "a" gives an empty string.
  if (last == std::string_view::npos || last + 1 <= root) return std::string(path.substr(0, root));
  return std::string(path.substr(0, last));
}

// Creates one level only; a missing parent or an existing folder gives false.
bool SYSTEM_CREATEDIRECTORY(const std::string& path) { return usable(path) && mkdir(path.c_str(), 0777) == 0; }

std::string SYSTEM_GETCURRENTDIRECTORY() {
  char buffer[4097];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool SYSTEM_SETCURRENTDIRECTORY(const std::string& path) { return usable(path) && chdir(path.c_str()) == 0; }

std::string SYSTEM_GETPROGRAMPATH() {
  char buffer[4097];
  // readlink writes no terminating NUL, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string SYSTEM_GETHOMEFOLDER() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) home = std::getenv("USERPROFILE");
  return home ? std::string(home) : std::string();
}

int64_t SYSTEM_PATHEXISTS(const std::string& path) {
  struct stat st;
  if (!usable(path)) return 0;
  return stat(path.c_str(), &st) == 0 ? -1 : 0;
}

void SYSTEM_GETFILEDETAILS(const std::string& path, int64_t* size, double* date) {
  int64_t dummysize;
  double dummydate;
  if (size == nullptr) size = &dummysize;
  if (date == nullptr) date = &dummydate;
  *size = -1;
  *date = 0.0;
  struct stat st;
  // A failed query leaves size -1 and date 0, which tells a missing path from an empty file of
  // size 0.
  if (!usable(path) || stat(path.c_str(), &st) != 0) return;
  *size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  const time_t when = st.st_mtime;
  struct tm local;
  if (localtime_r(&when, &local) == nullptr) return;
  // tm_year counts from 1900 and tm_mon from 0. The serial is local time with the day's fraction
  // added: noon on 2 January 1970 gives 1 + 25569 + 0.5 = 25570.5.
  const int64_t days = daysFromCivil(int64_t{local.tm_year} + 1900, int64_t{local.tm_mon} + 1, local.tm_mday);
  const int64_t seconds = int64_t{local.tm_hour} * 3600 + int64_t{local.tm_min} * 60 + local.tm_sec;
  *date = static_cast<double>(days + SERIALOFEPOCH) + static_cast<double>(seconds) / 86400.0;
}
