// Temporary-file-and-rename saving and the bounded whole-file read.
#include "common/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static ATOMICFILEFAULTHOOK faultHook = nullptr;

void ATOMICFILESETFAULTHOOK(ATOMICFILEFAULTHOOK hook) { faultHook = hook; }

static ATOMICFILEWRITEHOOK writeHook = nullptr;

void ATOMICFILESETWRITEHOOK(ATOMICFILEWRITEHOOK hook) { writeHook = hook; }

// True when the test hook asks this step to fail; errno then holds the answer,
// so the message a user would see is the real one for that refusal.
static bool injectedFault(ATOMICFILESTEP step) {
  if (faultHook == nullptr) return false;
  const int error = faultHook(step);
  if (error == 0) return false;
  errno = error;
  return true;
}

// "<what><path>: <reason>." (no reason: "<what><path>.").
static void setReason(std::string* message, std::string_view what, std::string_view path, std::string_view reason) {
  if (message == nullptr) return;
  *message = std::string(what);
  message->append(path);
  if (!reason.empty()) {
    message->append(": ");
    message->append(reason);
  }
  message->append(".");
}

static void setMessage(std::string* message, std::string_view what, std::string_view path, int error) {
  setReason(message, what, path, error != 0 ? std::strerror(error) : "");
}

// The directory that holds `path`, where the temporary file must live so the
// final rename stays on one file system and is atomic.
static std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a save of `path` must replace: `path` itself, or, when it is a
// symbolic link, the file the chain of links ends at (which need not exist
// yet). Renaming over the link itself would cut it and leave its target old.
// `linked` tells whether the failure came from a link rather than the path.
static bool followLinks(const std::string& path, std::string& target, bool& linked) {
  std::string current = path;
  linked = false;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      target = current;
      return errno == ENOENT;
    }
    if (!S_ISLNK(info.st_mode)) {
      target = current;
      return true;
    }
    linked = true;
    char buffer[4096];
    const ssize_t n = ::readlink(current.c_str(), buffer, sizeof buffer);
    if (n < 0) return false;
    if (static_cast<size_t>(n) == sizeof buffer) {
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string link(buffer, static_cast<size_t>(n));
    current = link.front() == '/' ? link : directoryOf(current) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// True when something stands at `path`; errno is kept for the caller's message.
static bool present(const std::string& path) {
  const int error = errno;
  struct stat info {};
  const bool there = ::lstat(path.c_str(), &info) == 0;
  errno = error;
  return there;
}

static bool writeAll(int fd, const uint8_t* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    size_t asked = size - done;
    if (writeHook != nullptr) asked = std::min(asked, writeHook(asked));
    const ssize_t n = asked == 0 ? 0 : ::write(fd, bytes + done, asked);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;  // a write that makes no progress would loop for ever
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable. Some file systems cannot sync a directory
// (EINVAL); the file's own data is already on disk then, so that is no error.
static bool syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

// Copies the file at `from` to the new file `to`, for file systems that refuse
// hard links. A copy cut short is removed, so a backup is whole or absent.
static bool copyFile(const std::string& from, const std::string& to) {
  if (injectedFault(ATOMICFILESTEP::COPY)) return false;
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    errno = error;
    return false;
  }
  bool ok = true;
  uint8_t buffer[16384];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!writeAll(out, buffer, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  if (ok && ::fsync(out) != 0) ok = false;
  const int error = errno;
  if (::close(out) != 0 && ok) ok = false;
  ::close(in);
  if (!ok) {
    ::unlink(to.c_str());
    errno = error;
  }
  return ok;
}

// The names this program gives its own temporaries beside a file "<name>":
// "<name>.tmp-" and sixteen lower-case hexadecimal digits, eight chosen at
// random and eight that check them together with "<name>" itself, and the
// same with ".bak" for the backup a save is putting in place. No player's
// file is ever taken for one ("<name>.tmp-backup", "<name>.tmp-2024ab" or a
// name copied from another file's temporary fail the check), so a save
// removes only what it can prove an earlier save of this file made.
static constexpr size_t OWNDIGITS = 8;

static uint32_t ownCheck(std::string_view name, std::string_view random) {
  uint32_t hash = 2166136261u;
  auto mix = [&](std::string_view text) {
    for (const char c : text) {
      hash ^= static_cast<uint8_t>(c);
      hash *= 16777619u;
    }
  };
  mix(name);
  mix(std::string_view("\0", 1));
  mix(random);
  return hash;
}

static std::string hexDigits(uint32_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string text(OWNDIGITS, '0');
  for (size_t i = 0; i < OWNDIGITS; ++i) text[OWNDIGITS - 1 - i] = digits[(value >> (4 * i)) & 15u];
  return text;
}

// The base name of `path`: what follows its last "/".
static std::string_view baseName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string ATOMICFILEOWNTEMPORARYNAME(std::string_view path, uint32_t random) {
  const std::string part = hexDigits(random);
  return std::string(path) + ".tmp-" + part + hexDigits(ownCheck(baseName(path), part));
}

// A fresh own temporary name for `path`, its random part new each time.
static std::string ownTemporaryName(const std::string& path) {
  static std::atomic<uint32_t> counter{0};
  uint32_t random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
    random = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             static_cast<uint32_t>(::getpid()) * 2654435761u;
  return ATOMICFILEOWNTEMPORARYNAME(path, random ^ counter.fetch_add(0x9e3779b9u));
}

// Whether `rest` (what follows "<name>.tmp-") ends an own temporary name of
// the file called `name`, and whether it is the backup's.
static bool ownSuffix(std::string_view name, std::string_view rest, bool& backup) {
  backup = rest.size() == 2 * OWNDIGITS + 4 && rest.substr(2 * OWNDIGITS) == ".bak";
  if (rest.size() != 2 * OWNDIGITS && !backup) return false;
  for (size_t i = 0; i < 2 * OWNDIGITS; ++i) {
    const char c = rest[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return rest.substr(OWNDIGITS, OWNDIGITS) == hexDigits(ownCheck(name, rest.substr(0, OWNDIGITS)));
}

static bool sameFile(int fd, const std::string& name) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// A save killed on the way leaves its own temporary file (and perhaps the
// backup it was linking) beside `path`. A running save holds a lock on its
// unique temporary file until it is in place, so whatever own temporary of
// this file can be locked is left over and goes, its backup with it. This is
// tidying only: what cannot be removed stays for a later save, and no name
// this program would not make is touched.
static void removeStaleOwnTemporaries(const std::string& path) {
  const std::string directory = directoryOf(path);
  const std::string prefix = std::string(baseName(path)) + ".tmp-";
  std::vector<std::string> temporaries, backups;
  DIR* folder = ::opendir(directory.c_str());
  if (folder == nullptr) return;
  while (const dirent* found = ::readdir(folder)) {
    const std::string_view entry = found->d_name;
    bool backup = false;
    if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix) continue;
    if (!ownSuffix(baseName(path), entry.substr(prefix.size()), backup)) continue;
    (backup ? backups : temporaries).push_back(directory + "/" + std::string(entry));
  }
  ::closedir(folder);
  for (const std::string& name : temporaries) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, name)) {
      ::unlink((name + ".bak").c_str());
      ::unlink(name.c_str());
    }
    ::close(fd);
  }
  // A backup whose save is gone: its temporary was removed above or earlier.
  struct stat info {};
  for (const std::string& name : backups)
    if (::lstat(name.substr(0, name.size() - 4).c_str(), &info) != 0 && errno == ENOENT) ::unlink(name.c_str());
}

// Creates an own temporary name beside `path` and locks it, so no other
// save takes it for a left-over one. The lock lives on the open file, which
// `hold` keeps open until the save ends. -1 with errno set when no file
// could be made.
static int createUniqueTemporary(const std::string& path, std::string& temporary, int& hold) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string name = ownTemporaryName(path);
    // Created as any file the user creates would be (the umask applies).
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    int error = 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) error = errno;
    if (error == 0 && (hold = ::dup(fd)) < 0) error = errno;
    if (error != 0) {
      ::close(fd);
      ::unlink(name.c_str());
      errno = error;
      return -1;
    }
    // Another save tidying the folder between the creation and the lock may
    // have taken the name away: then try a fresh one.
    if (sameFile(fd, name)) {
      temporary = name;
      return fd;
    }
    ::close(hold);
    ::close(fd);
    hold = -1;
  }
  errno = EEXIST;
  return -1;
}

// What stands where a file is wanted, for the message that says so.
static const char* kindOfThing(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something that is not a file";
}

bool ATOMICFILEWRITE(std::string_view path, const uint8_t* bytes, size_t size, std::string* message) {
  return ATOMICFILEWRITEWITH(path, bytes, size, ATOMICFILEOPTIONS{}, message);
}

bool ATOMICFILEWRITEWITH(std::string_view pathView, const uint8_t* bytes, size_t size, const ATOMICFILEOPTIONS& options,
                         std::string* message) {
  if (pathView.empty()) {
    setMessage(message, "The file name is empty", "", 0);
    return false;
  }
  if (bytes == nullptr && size != 0) {
    setMessage(message, "Nothing to save to ", pathView, 0);
    return false;
  }
  const std::string named(pathView);
  std::string path;
  bool linked = false;
  if (!followLinks(named, path, linked)) {
    // A file where a folder of the path should be is the common case, and it
    // is no link's fault.
    if (errno == ENOTDIR)
      setReason(message, "Could not save ", path, "a file stands where a folder should be");
    else if (linked)
      setMessage(message, "Could not follow the link ", named, errno);
    else
      setMessage(message, "Could not look at ", path, errno);
    return false;
  }
  struct stat existing {};
  const bool replacing = ::lstat(path.c_str(), &existing) == 0;
  if (!replacing && errno != ENOENT) {
    setMessage(message, "Could not look at ", path, errno);
    return false;
  }
  if (replacing && !S_ISREG(existing.st_mode)) {
    setReason(message, "Could not save ", path,
              std::string(kindOfThing(existing.st_mode)) + " of that name is in the way. Move or rename it");
    return false;
  }
  const std::string backup = path + ".bak";
  const std::string fixedTemporary = path + ".tmp";
  std::string temporary = fixedTemporary;
  // Something other than a file under the temporary's name, or under the
  // backup's where this save keeps one, is no save's leftover: the player is
  // told what it is and what to do, before anything is written.
  const auto inTheWay = [&](const std::string& name) {
    struct stat blocking {};
    if (::lstat(name.c_str(), &blocking) != 0 || S_ISREG(blocking.st_mode) || S_ISLNK(blocking.st_mode)) return false;
    setReason(message, "Could not save ", path,
              std::string(kindOfThing(blocking.st_mode)) + " named " + name + " is in the way. Move or rename it");
    return true;
  };
  if (inTheWay(fixedTemporary) || (replacing && options.KEEPBACKUP && inTheWay(backup))) return false;

  // One fixed temporary name per file: what an interrupted save left there is
  // removed first, so no more than one temporary file is ever left behind.
  // A saver with unique names removes it too, as an earlier version of the
  // program may have left it.
  // A read-only file system refuses the removal of a file that is not there
  // at all; then nothing stale is in the way, and the creation below says
  // what really stops the save.
  if ((injectedFault(ATOMICFILESTEP::REMOVESTALE) || ::unlink(fixedTemporary.c_str()) != 0) && errno != ENOENT &&
      present(fixedTemporary)) {
    setMessage(message, "Could not remove the temporary file an earlier save left beside ", path, errno);
    return false;
  }
  // What interrupted saves left under their own names, and of the backups
  // they were putting in place.
  removeStaleOwnTemporaries(path);
  int fd = -1;
  int hold = -1;
  if (!injectedFault(ATOMICFILESTEP::CREATE)) {
    if (options.UNIQUETEMPORARY)
      fd = createUniqueTemporary(path, temporary, hold);
    else
      fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  }
  if (fd < 0) {
    const int error = errno;
    // Short, the file and the reason only: a narrow window's status line
    // keeps no more than the start of a long sentence.
    if (error == EACCES || error == EPERM || error == EROFS)
      setMessage(message, "Could not save ", path, error);
    else if (error == ENOENT)
      setReason(message, "Could not save ", path, "its folder is missing");
    else
      setMessage(message, "Could not create a file beside ", path, error);
    return false;
  }
  // From here on every failure removes the temporary file, so a failed save
  // leaves the directory as it found it. The backup is linked under an own
  // name too, so that what a save cut short leaves of it is proven its own.
  const std::string backupTemporary = (options.UNIQUETEMPORARY ? temporary : ownTemporaryName(path)) + ".bak";
  auto release = [&]() {
    if (hold >= 0) ::close(hold);
    hold = -1;
  };
  auto fail = [&](std::string_view what, bool open) {
    const int error = errno;
    if (open) ::close(fd);
    ::unlink(backupTemporary.c_str());
    ::unlink(temporary.c_str());
    release();
    setMessage(message, what, path, error);
    return false;
  };
  if (injectedFault(ATOMICFILESTEP::WRITE) || !writeAll(fd, bytes, size)) return fail("Could not write ", true);
  if (injectedFault(ATOMICFILESTEP::SYNC) || ::fsync(fd) != 0) return fail("Could not flush ", true);
  // The new file keeps the permissions the old one had; a first save gets
  // those of any file the user creates (the umask applied at creation).
  if (replacing && ::fchmod(fd, existing.st_mode & 07777) != 0) return fail("Could not set the permissions of ", true);
  if (injectedFault(ATOMICFILESTEP::CLOSE)) return fail("Could not close ", true);
  if (::close(fd) != 0) return fail("Could not close ", false);
  if (options.CHECK != nullptr && !options.CHECK(temporary, options.CHECKCONTEXT)) {
    errno = 0;
    return fail("The saved file did not read back: ", false);
  }

  bool renameAsked = false;
  if (replacing && options.KEEPBACKUP) {
    // The new file and the old one trade names in one step, and the old one,
    // now under the temporary name, becomes the backup: the file, a backup and
    // no more than the one temporary file stand at every moment. A file
    // system that refuses hard links refuses the trade too.
    const bool linksRefused = injectedFault(ATOMICFILESTEP::LINK);
    if (!linksRefused) {
      renameAsked = true;
      if (injectedFault(ATOMICFILESTEP::RENAME)) return fail("Could not move the new file into place at ", false);
      if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        if (::rename(temporary.c_str(), backup.c_str()) != 0) {
          const int error = errno;
          // Trade back, so a failed save leaves both files as they were.
          if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
            errno = error;
            return fail("Could not keep a backup of ", false);
          }
          ::unlink(temporary.c_str());  // the new file stands; the older backup stays
        }
        release();
        if (!syncDirectory(directoryOf(path))) {
          setMessage(message, "Could not flush the directory of ", path, errno);
          return false;
        }
        return true;
      }
      if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return fail("Could not move the new file into place at ", false);
    }
    // Without the trade the earlier file is linked (or copied) under a
    // temporary name and renamed over the old backup, so a backup once made is
    // there at every moment; the one rename below then replaces the file.
    if (linksRefused || ::link(path.c_str(), backupTemporary.c_str()) != 0) {
      if (!copyFile(path, backupTemporary)) return fail("Could not keep a backup of ", false);
    }
    if (::rename(backupTemporary.c_str(), backup.c_str()) != 0) return fail("Could not keep a backup of ", false);
    // A save cut off after its backup was in place left the backup and the
    // file as one file; renaming a link over itself does nothing, so the
    // temporary name is removed by hand.
    ::unlink(backupTemporary.c_str());
  }
  if (!renameAsked && injectedFault(ATOMICFILESTEP::RENAME))
    return fail("Could not move the new file into place at ", false);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("Could not move the new file into place at ", false);
  release();
  if (!syncDirectory(directoryOf(path))) {
    setMessage(message, "Could not flush the directory of ", path, errno);
    return false;
  }
  return true;
}

static void setFailure(ATOMICFILEREADFAILURE* failure, ATOMICFILEREADFAILURE what) {
  if (failure != nullptr) *failure = what;
}

bool ATOMICFILEOPENREAD(std::string_view pathView, ATOMICFILEREADER& reader, std::string* message,
                        ATOMICFILEREADFAILURE* failure) {
  reader = ATOMICFILEREADER{};
  setFailure(failure, ATOMICFILEREADFAILURE::NONE);
  if (pathView.empty()) {
    setFailure(failure, ATOMICFILEREADFAILURE::OPEN);
    setMessage(message, "The file name is empty", "", 0);
    return false;
  }
  const std::string path(pathView);
  // Opening a named pipe for reading waits for a writer, and a device may
  // never end: only a regular file is opened, and the open itself does not
  // wait in case the path changes between the look and the open.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    setFailure(failure, ATOMICFILEREADFAILURE::OPEN);
    setMessage(message, "Could not open ", path, errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    setFailure(failure, ATOMICFILEREADFAILURE::NOTAFILE);
    setMessage(message, "This is not a file that can be loaded: ", path, 0);
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    setFailure(failure, ATOMICFILEREADFAILURE::OPEN);
    setMessage(message, "Could not open ", path, errno);
    return false;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
    const int error = S_ISREG(info.st_mode) ? errno : 0;
    ::close(fd);
    setFailure(failure, ATOMICFILEREADFAILURE::NOTAFILE);
    setMessage(message, "This is not a file that can be loaded: ", path, error);
    return false;
  }
  reader.FD = fd;
  reader.SIZE = static_cast<uint64_t>(info.st_size);
  return true;
}

bool ATOMICFILEREADAT(const ATOMICFILEREADER& reader, uint64_t offset, size_t size, uint8_t* out) {
  if (reader.FD < 0) return false;
  if (size == 0) return true;
  if (out == nullptr || offset > static_cast<uint64_t>(INT64_MAX) - size) return false;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(reader.FD, out + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;  // past the end of the file
    done += static_cast<size_t>(n);
  }
  return true;
}

int64_t ATOMICFILEREADPART(const ATOMICFILEREADER& reader, uint64_t offset, size_t size, uint8_t* out) {
  if (reader.FD < 0 || (size > 0 && out == nullptr)) return -1;
  if (size == 0) return 0;
  if (offset > static_cast<uint64_t>(INT64_MAX) - size) return -1;
  for (;;) {
    const ssize_t n = ::pread(reader.FD, out, size, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<int64_t>(n);
    if (errno != EINTR) return -1;
  }
}

void ATOMICFILECLOSEREAD(ATOMICFILEREADER& reader) {
  if (reader.FD >= 0) ::close(reader.FD);
  reader = ATOMICFILEREADER{};
}

bool ATOMICFILEREAD(std::string_view pathView, size_t limit, std::vector<uint8_t>& out, std::string* message,
                    ATOMICFILEREADFAILURE* failure) {
  ATOMICFILEREADER reader;
  if (!ATOMICFILEOPENREAD(pathView, reader, message, failure)) return false;
  const std::string path(pathView);
  if (reader.SIZE > limit) {
    ATOMICFILECLOSEREAD(reader);
    setFailure(failure, ATOMICFILEREADFAILURE::SIZE);
    setMessage(message, "The file is too large: ", path, 0);
    return false;
  }
  // Ask for one byte more than the file holds, so that a file growing under
  // us is refused instead of being cut short.
  std::vector<uint8_t> bytes(static_cast<size_t>(reader.SIZE) + 1);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(reader.FD, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ATOMICFILECLOSEREAD(reader);
      setFailure(failure, ATOMICFILEREADFAILURE::READ);
      setMessage(message, "Could not read ", path, error);
      return false;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ATOMICFILECLOSEREAD(reader);
  if (done == bytes.size()) {
    setFailure(failure, ATOMICFILEREADFAILURE::READ);
    setMessage(message, "The file changed while it was being read: ", path, 0);
    return false;
  }
  bytes.resize(done);
  out.swap(bytes);
  return true;
}
