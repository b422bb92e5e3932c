// Temporary-file-and-rename saving and the bounded whole-file read.
#include "common/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

static ATOMICFILEFAULTHOOK faultHook = nullptr;

void ATOMICFILESETFAULTHOOK(ATOMICFILEFAULTHOOK hook) { faultHook = hook; }

// True when the test hook asks this step to fail; errno then reads as a full
// disk so the message a user would see is the real one.
static bool injectedFault(ATOMICFILESTEP step) {
  if (faultHook == nullptr || !faultHook(step)) return false;
  errno = ENOSPC;
  return true;
}

static void setMessage(std::string* message, std::string_view what, std::string_view path, int error) {
  if (message == nullptr) return;
  *message = std::string(what);
  message->append(path);
  if (error != 0) {
    message->append(": ");
    message->append(std::strerror(error));
  }
  message->append(".");
}

// The directory that holds `path`, where the temporary file must live so the
// final rename stays on one file system and is atomic.
static std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

static bool writeAll(int fd, const uint8_t* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    if (injectedFault(ATOMICFILESTEP::WRITE)) return false;
    const ssize_t n = ::write(fd, bytes + done, size - done);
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

bool ATOMICFILEWRITE(std::string_view pathView, const uint8_t* bytes, size_t size, std::string* message) {
  if (pathView.empty()) {
    setMessage(message, "The file name is empty", "", 0);
    return false;
  }
  if (bytes == nullptr && size != 0) {
    setMessage(message, "Nothing to save to ", pathView, 0);
    return false;
  }
  const std::string path(pathView);
  const std::string backup = path + ".bak";

  std::string temporary = path + ".tmp-XXXXXX";
  int fd = -1;
  if (!injectedFault(ATOMICFILESTEP::CREATE)) fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    setMessage(message, "Could not create a file beside ", path, errno);
    return false;
  }
  // From here on every failure removes the temporary file, so a failed save
  // leaves the directory as it found it.
  auto fail = [&](std::string_view what, bool open) {
    const int error = errno;
    if (open) ::close(fd);
    ::unlink(temporary.c_str());
    setMessage(message, what, path, error);
    return false;
  };
  if (!writeAll(fd, bytes, size)) return fail("Could not write ", true);
  if (injectedFault(ATOMICFILESTEP::SYNC) || ::fsync(fd) != 0) return fail("Could not flush ", true);
  // mkstemp makes the file readable by its owner only; a save should carry
  // the usual permissions of a file the user creates.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0) return fail("Could not set the permissions of ", true);
  if (injectedFault(ATOMICFILESTEP::CLOSE)) return fail("Could not close ", true);
  if (::close(fd) != 0) return fail("Could not close ", false);

  // Keep the earlier file as the backup. A hard link leaves the earlier file
  // under its own name until the rename replaces it, so no moment exists in
  // which `path` is missing; where links are not supported it is moved aside
  // instead and moved back if the rename fails.
  struct stat existing {};
  bool movedAside = false;
  if (::lstat(path.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      errno = EISDIR;
      return fail("Could not replace ", false);
    }
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return fail("Could not remove the old backup of ", false);
    if (injectedFault(ATOMICFILESTEP::BACKUP)) return fail("Could not keep a backup of ", false);
    if (::link(path.c_str(), backup.c_str()) != 0) {
      if (::rename(path.c_str(), backup.c_str()) != 0) return fail("Could not keep a backup of ", false);
      movedAside = true;
    }
  } else if (errno != ENOENT) {
    return fail("Could not look at ", false);
  }

  if (injectedFault(ATOMICFILESTEP::RENAME) || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    if (movedAside) ::rename(backup.c_str(), path.c_str());
    errno = error;
    return fail("Could not move the new file into place at ", false);
  }
  if (!syncDirectory(directoryOf(path))) {
    setMessage(message, "Could not flush the directory of ", path, errno);
    return false;
  }
  return true;
}

bool ATOMICFILEREAD(std::string_view pathView, size_t limit, std::vector<uint8_t>& out, std::string* message) {
  if (pathView.empty()) {
    setMessage(message, "The file name is empty", "", 0);
    return false;
  }
  const std::string path(pathView);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    setMessage(message, "Could not open ", path, errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = errno;
    ::close(fd);
    setMessage(message, "Could not read ", path, S_ISREG(info.st_mode) ? error : 0);
    return false;
  }
  if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > limit) {
    ::close(fd);
    setMessage(message, "The file is too large: ", path, 0);
    return false;
  }
  // Ask for one byte more than the file holds, so that a file growing under
  // us is refused instead of being cut short.
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size) + 1);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      setMessage(message, "Could not read ", path, error);
      return false;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done == bytes.size()) {
    setMessage(message, "The file changed while it was being read: ", path, 0);
    return false;
  }
  bytes.resize(done);
  out.swap(bytes);
  return true;
}
