// The content libraries, their fixed paths and the content selection file.
#include "campaign/contentlibrary.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/atomicfile.h"

namespace {

constexpr const char* CONTENTLIBRARYORIGINALROOT = "Data";
constexpr const char* CONTENTLIBRARYOPENROOT = "OpenData";
constexpr const char* CONTENTLIBRARYMAGIC = "VDCO";
constexpr uint8_t CONTENTLIBRARYVERSION = 1;
constexpr size_t CONTENTLIBRARYSELECTIONSIZE = 6;
constexpr size_t CONTENTLIBRARYNAMELIMIT = 255;

// The read-back of a freshly written selection file: it must read as a valid
// file of the very kind that was saved.
bool selectionReadsBack(const std::string& temporaryPath, void* context) {
  const int64_t expected = *static_cast<const int64_t*>(context);
  int64_t kind = -1;
  return CONTENTLIBRARYREADSELECTIONFILE(kind, temporaryPath) && kind == expected;
}

}  // namespace

void CONTENTLIBRARYINITIALIZE(int64_t& kind) { kind = CONTENTLIBRARYDEFAULTKIND; }

int64_t CONTENTLIBRARYKINDISVALID(int64_t kind) { return kind == CONTENTLIBRARYEARLIER || kind == CONTENTLIBRARYOWN ? -1 : 0; }

std::string CONTENTLIBRARYDISPLAYNAME(int64_t kind) {
  if (kind == CONTENTLIBRARYEARLIER) return "Original Morvek Data";
  if (kind == CONTENTLIBRARYOWN) return "OpenData Release";
  return "Unavailable content";
}

std::string CONTENTLIBRARYROOT(int64_t kind) {
  if (kind == CONTENTLIBRARYEARLIER) return CONTENTLIBRARYORIGINALROOT;
  if (kind == CONTENTLIBRARYOWN) return CONTENTLIBRARYOPENROOT;
  return {};
}

std::string CONTENTLIBRARYORIGINALSCENARIOPATTERN() { return CONTENTLIBRARYJOINPATH(CONTENTLIBRARYORIGINALROOT, "*.MV"); }

std::string CONTENTLIBRARYCAMPAIGNCATALOGPATH() {
  return CONTENTLIBRARYJOINPATH(CONTENTLIBRARYOPENROOT, "campaign_catalog.vdc");
}

std::string CONTENTLIBRARYCAMPAIGNSCRIPTPATH() {
  return CONTENTLIBRARYJOINPATH(CONTENTLIBRARYOPENROOT, "campaign_scripts.vds");
}

std::string CONTENTLIBRARYOPENMAPDIRECTORY() { return CONTENTLIBRARYJOINPATH(CONTENTLIBRARYOPENROOT, "maps"); }

std::string CONTENTLIBRARYOPENMAPPATH(std::string_view name) {
  return CONTENTLIBRARYJOINPATH(CONTENTLIBRARYOPENMAPDIRECTORY(), name);
}

std::string CONTENTLIBRARYJOINPATH(std::string_view directory, std::string_view name) {
  if (name.empty()) return std::string(directory);
  if (directory.empty()) return std::string(name);
  std::string joined(directory);
  joined += '/';
  joined += name;
  return joined;
}

int64_t CONTENTLIBRARYHASDIRECTORYCHARACTER(std::string_view name) {
  return name.find_first_of("/\\:") != std::string_view::npos ? -1 : 0;
}

int64_t CONTENTLIBRARYFILEEXISTS(std::string_view path) {
  if (path.empty()) return 0;
  // Opening a folder for reading succeeds here, so an open proves nothing:
  // only a regular file is a file.
  struct stat info {};
  if (::stat(std::string(path).c_str(), &info) != 0) return 0;
  return S_ISREG(info.st_mode) ? -1 : 0;
}

int64_t CONTENTLIBRARYRESOLVEORIGINALFILE(std::string_view name, std::string& resolved) {
  resolved.clear();
  if (name.empty() || name.size() > CONTENTLIBRARYNAMELIMIT) return 0;
  if (CONTENTLIBRARYFILEEXISTS(name)) {
    resolved = std::string(name);
    return -1;
  }
  // A name with a folder part means that place and no other.
  if (CONTENTLIBRARYHASDIRECTORYCHARACTER(name)) return 0;
  const std::string joined = CONTENTLIBRARYJOINPATH(CONTENTLIBRARYORIGINALROOT, name);
  if (!CONTENTLIBRARYFILEEXISTS(joined)) return 0;
  resolved = joined;
  return -1;
}

// A folder holds content when either library's root is there: the own
// content's catalog, or the earlier game's "Data" folder.
static bool holdsContent(const std::string& folder) {
  struct stat info {};
  const std::string data = CONTENTLIBRARYJOINPATH(folder, CONTENTLIBRARYORIGINALROOT);
  return CONTENTLIBRARYFILEEXISTS(CONTENTLIBRARYJOINPATH(folder, CONTENTLIBRARYCAMPAIGNCATALOGPATH())) ||
         (::stat(data.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

std::string CONTENTLIBRARYFINDGAMEFOLDER(std::string_view working, std::string_view builtFor,
                                         std::string_view program) {
  if (working.empty()) return {};
  if (holdsContent(std::string(working))) return std::string(working);
  // The program's folder, then each one above it up to the root: a copy of
  // the game with its content beside it plays that content, not the tree it
  // was built in.
  std::string folder(program);
  for (size_t slash = folder.find_last_of('/'); slash != std::string::npos && slash > 0;
       slash = folder.find_last_of('/')) {
    folder.resize(slash);
    if (holdsContent(folder)) return folder;
  }
  if (!builtFor.empty() && holdsContent(std::string(builtFor))) return std::string(builtFor);
  return {};
}

int64_t CONTENTLIBRARYISAVAILABLE(int64_t kind) {
  if (kind == CONTENTLIBRARYOWN)
    return CONTENTLIBRARYFILEEXISTS(CONTENTLIBRARYCAMPAIGNCATALOGPATH()) &&
                   CONTENTLIBRARYFILEEXISTS(CONTENTLIBRARYCAMPAIGNSCRIPTPATH())
               ? -1
               : 0;
  if (kind != CONTENTLIBRARYEARLIER) return 0;
  DIR* directory = ::opendir(CONTENTLIBRARYORIGINALROOT);
  if (directory == nullptr) return 0;
  int64_t found = 0;
  while (const dirent* entry = ::readdir(directory)) {
    // The extension without regard to case, as the scenario list matches it:
    // a player's Data folder may come from a file system that ignores case.
    if (::fnmatch("*.MV", entry->d_name, FNM_CASEFOLD) != 0) continue;
    if (CONTENTLIBRARYFILEEXISTS(CONTENTLIBRARYJOINPATH(CONTENTLIBRARYORIGINALROOT, entry->d_name))) {
      found = -1;
      break;
    }
  }
  ::closedir(directory);
  return found;
}

int64_t CONTENTLIBRARYREADSELECTIONFILE(int64_t& kind, std::string_view path) {
  if (path.empty() || !CONTENTLIBRARYFILEEXISTS(path)) return 0;
  std::vector<uint8_t> bytes;
  // A longer file is refused before anything is read.
  if (!ATOMICFILEREAD(path, CONTENTLIBRARYSELECTIONSIZE, bytes)) return 0;
  if (bytes.size() != CONTENTLIBRARYSELECTIONSIZE) return 0;
  if (std::memcmp(bytes.data(), CONTENTLIBRARYMAGIC, 4) != 0 || bytes[4] != CONTENTLIBRARYVERSION || bytes[5] > 1)
    return 0;
  kind = bytes[5];
  return -1;
}

int64_t CONTENTLIBRARYLOADSELECTION(int64_t& kind, std::string_view path) {
  kind = CONTENTLIBRARYDEFAULTKIND;
  if (path.empty()) return 0;
  // The main file wins whenever it is valid, whatever the backup holds.
  if (CONTENTLIBRARYREADSELECTIONFILE(kind, path)) return -1;
  if (CONTENTLIBRARYREADSELECTIONFILE(kind, std::string(path) + ".bak")) return -1;
  kind = CONTENTLIBRARYDEFAULTKIND;
  return 0;
}

int64_t CONTENTLIBRARYSAVESELECTION(const int64_t& kind, std::string_view path, std::string* message) {
  if (message != nullptr) message->clear();
  if (!CONTENTLIBRARYKINDISVALID(kind) || path.empty()) return 0;
  const std::string backup = std::string(path) + ".bak";
  const bool replacing = CONTENTLIBRARYFILEEXISTS(path);
  const uint8_t bytes[CONTENTLIBRARYSELECTIONSIZE] = {'V', 'D', 'C', 'O', CONTENTLIBRARYVERSION,
                                                      static_cast<uint8_t>(kind)};
  int64_t expected = kind;
  ATOMICFILEOPTIONS options;
  options.KEEPBACKUP = true;
  options.CHECK = selectionReadsBack;
  options.CHECKCONTEXT = &expected;
  if (!ATOMICFILEWRITEWITH(path, bytes, sizeof bytes, options, message)) return 0;
  // The backup is the file this save replaced; with none replaced, a backup
  // of some earlier file would claim to be it. It goes only once the new file
  // is safely in place.
  // A backup that cannot be removed stays behind; the new file stands.
  if (!replacing) (void)CONTENTLIBRARYREMOVEOWNEDFILE(backup);
  return -1;
}

int64_t CONTENTLIBRARYREMOVEOWNEDFILE(std::string_view path) {
  if (path.empty()) return 0;
  if (!CONTENTLIBRARYFILEEXISTS(path)) return -1;
  const std::string name(path);
  if (::unlink(name.c_str()) != 0) return 0;
  return CONTENTLIBRARYFILEEXISTS(name) ? 0 : -1;
}

namespace {

CONTENTLIBRARYMOVEHOOK moveHook = nullptr;

// True when the hook refuses the step; errno then holds its answer.
bool moveRefused(CONTENTLIBRARYMOVESTEP step) {
  const int error = moveHook != nullptr ? moveHook(step) : 0;
  if (error != 0) errno = error;
  return error != 0;
}

}  // namespace

void CONTENTLIBRARYSETMOVEHOOK(CONTENTLIBRARYMOVEHOOK hook) { moveHook = hook; }

int64_t CONTENTLIBRARYMOVEOWNEDFILE(std::string_view source, std::string_view destination) {
  if (source.empty() || destination.empty()) return 0;
  if (!CONTENTLIBRARYFILEEXISTS(source) || CONTENTLIBRARYFILEEXISTS(destination)) return 0;
  const std::string from(source);
  const std::string to(destination);
  // rename() would replace a file that appeared at the destination since the
  // look above; these refuse to.
  if (moveRefused(CONTENTLIBRARYMOVESTEP::EXCLUSIVERENAME) ||
      ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return 0;
    // A file system without that rename: a hard link is refused just the same
    // when the destination exists.
    if (moveRefused(CONTENTLIBRARYMOVESTEP::LINK) || ::link(from.c_str(), to.c_str()) != 0) return 0;
    if (moveRefused(CONTENTLIBRARYMOVESTEP::UNLINK) || ::unlink(from.c_str()) != 0) {
      ::unlink(to.c_str());
      return 0;
    }
  }
  return !CONTENTLIBRARYFILEEXISTS(from) && CONTENTLIBRARYFILEEXISTS(to) ? -1 : 0;
}
