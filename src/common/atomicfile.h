// Whole-file bytes: the one way this program saves a file, and the bounded
// read that loads one back.
//
// ATOMICFILEWRITE never leaves a half-written file under the caller's name,
// and a file that existed is there, whole, at every moment of the save. It
// writes the bytes to "<path>.tmp" beside the file (removing a stale one that
// an interrupted save left, so at most one is ever there), checks every
// write, flushes the data to the disk (fsync), keeps the previous file (if
// any) as "<path>.bak" (a hard link, or a copy where links are refused), and
// only then renames the temporary file over the old one in a single step. A
// path that is a symbolic link saves into the file the link names, as writing
// a file by its name does. A full disk, a folder that cannot be written, a
// missing folder or a crash before the rename leaves the old file exactly as
// it was; any failed step is reported as failure and the temporary file is
// removed. Every saver of the system goes through it.
//
// ATOMICFILEREAD reads a whole regular file and refuses one larger than the
// caller's limit, so a reader never allocates for a hostile size. A named
// pipe, a device or a folder is refused before it is opened for reading, so a
// load never waits on one.
//
// A saver that needs more says so with ATOMICFILEOPTIONS: a temporary file of
// its own, unique name (see below, created exclusively) instead of the fixed
// "<path>.tmp"; no backup, for files nobody goes back to (a screen
// snapshot) or whose old contents are not worth keeping; and a check of the
// temporary file, made after it is on disk and before it replaces anything,
// so that a file its own reader would refuse never takes the place of a good
// one.
//
// ATOMICFILEOPENREAD opens a regular file for positioned reads
// (ATOMICFILEREADAT), for archives read a piece at a time. Like the whole-file
// read it never waits on a pipe or a device.
//
// Beside "<path>.tmp", a save removes only names it can prove an earlier save
// of this file made: "<path>.tmp-" and sixteen lower-case hexadecimal digits
// (eight random, eight a check of those and the file's name), or the same
// with ".bak". A player's own "<path>.tmp-backup", "<path>.tmp-abc123" or
// "<path>.tmp.bak" is never touched. Something other than a file at the path
// or at "<path>.tmp" is named in the message with what to do about it.
//
// All are POSIX-only, take no lock and are meant for one thread at a time
// per path (two savers of one path would share its temporary name unless
// both ask for unique ones). Messages are full sentences naming the path, for
// the user.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes `size` bytes as the new contents of `path`. True when the new file is
// in place and on disk; false (message filled when given) otherwise, with any
// earlier file at `path` untouched. An empty path is refused without touching
// the file system.
[[nodiscard]] bool ATOMICFILEWRITE(std::string_view path, const uint8_t* bytes, size_t size, std::string* message = nullptr);

// Looks at the temporary file (by its path) before it replaces the saved one;
// false refuses the save. `context` is the caller's own.
using ATOMICFILECHECK = bool (*)(const std::string& temporaryPath, void* context);

struct ATOMICFILEOPTIONS {
  // Keep the file being replaced as "<path>.bak" (replacing an older backup).
  // Without it the old file is simply replaced and any ".bak" stays as it was.
  bool KEEPBACKUP = true;
  // Write to a new, exclusively created own temporary name instead of the
  // fixed "<path>.tmp", locked while the save runs. A stale "<path>.tmp" is
  // still removed first, and so is every own temporary no running save
  // holds, so saves killed on the way leave at most the one they were making.
  bool UNIQUETEMPORARY = false;
  // Called once the temporary file is written, flushed and closed; a refusal
  // fails the save with the message "The saved file did not read back: ".
  ATOMICFILECHECK CHECK = nullptr;
  void* CHECKCONTEXT = nullptr;
};

// The own temporary name a save of `path` makes when its random part is
// `random` (a test plants what a killed save would have left with it).
std::string ATOMICFILEOWNTEMPORARYNAME(std::string_view path, uint32_t random);

// ATOMICFILEWRITE with options; ATOMICFILEWRITE is this with the defaults.
[[nodiscard]] bool ATOMICFILEWRITEWITH(std::string_view path, const uint8_t* bytes, size_t size, const ATOMICFILEOPTIONS& options,
                         std::string* message = nullptr);

// Which step of a read failed, for callers that word their own messages:
// the path is empty or could not be opened (OPEN), is a folder, a pipe or a
// device (NOTAFILE), is larger than the limit (SIZE), or could not be read or
// changed while it was read (READ).
enum class ATOMICFILEREADFAILURE { NONE, OPEN, NOTAFILE, SIZE, READ };

// Reads the whole of `path` into `out`. False (message and failure filled when
// given, `out` unchanged) when the path is empty, is not a regular file,
// cannot be opened or read, or holds more than `limit` bytes.
[[nodiscard]] bool ATOMICFILEREAD(std::string_view path, size_t limit, std::vector<uint8_t>& out, std::string* message = nullptr,
                    ATOMICFILEREADFAILURE* failure = nullptr);

// A regular file open for positioned reads; SIZE is its size when opened.
struct ATOMICFILEREADER {
  int FD = -1;
  uint64_t SIZE = 0;
};

// Opens `path` without waiting (a pipe or a device is refused, NOTAFILE).
// False leaves `reader` closed.
[[nodiscard]] bool ATOMICFILEOPENREAD(std::string_view path, ATOMICFILEREADER& reader, std::string* message = nullptr,
                        ATOMICFILEREADFAILURE* failure = nullptr);

// Reads exactly `size` bytes at `offset`; false when the file cannot supply
// them all (past its end, a read error, or the reader not open).
[[nodiscard]] bool ATOMICFILEREADAT(const ATOMICFILEREADER& reader, uint64_t offset, size_t size, uint8_t* out);

// Reads at most `size` bytes at `offset`: the count read, 0 at the end of
// the file, -1 on a read error or with the reader not open. For a reader
// that takes a file a piece at a time and must tell its end from a failure.
int64_t ATOMICFILEREADPART(const ATOMICFILEREADER& reader, uint64_t offset, size_t size, uint8_t* out);

// Closes the reader; closing a closed one does nothing.
void ATOMICFILECLOSEREAD(ATOMICFILEREADER& reader);

// The steps ATOMICFILEWRITE can fail at, in the order it takes them: removing
// a stale temporary file, creating the temporary file, writing, flushing and
// closing it, keeping the backup as a hard link (LINK) or, where a link is
// refused, as a copy (COPY), and the final rename. Tests make a step fail
// through the hook below to show what a full disk, a folder without write
// permission or a file system without hard links leaves behind.
enum class ATOMICFILESTEP { REMOVESTALE, CREATE, WRITE, SYNC, CLOSE, LINK, COPY, RENAME };

// While a hook is set, each step asks it first. An answer of 0 lets the step
// run; any other answer is taken as the errno the system refused the step
// with (ENOSPC for a full disk, EACCES for a folder that cannot be written,
// EPERM for a refused hard link). nullptr removes the hook.
using ATOMICFILEFAULTHOOK = int (*)(ATOMICFILESTEP step);
void ATOMICFILESETFAULTHOOK(ATOMICFILEFAULTHOOK hook);

// While a write hook is set, every write of a save (the new file's and a
// backup copy's) asks it how many of the bytes still to go it may take: fewer
// is a short write, as a signal or a nearly full disk gives, and the rest
// follows in further writes; 0 is a write that takes nothing and reports no
// error, which fails the save. nullptr removes the hook.
using ATOMICFILEWRITEHOOK = size_t (*)(size_t remaining);
void ATOMICFILESETWRITEHOOK(ATOMICFILEWRITEHOOK hook);
