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
// Both are POSIX-only, take no lock and are meant for one thread at a time
// per path (two savers of one path would share its temporary name). Messages
// are full sentences naming the path, for the user.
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
bool ATOMICFILEWRITE(std::string_view path, const uint8_t* bytes, size_t size, std::string* message = nullptr);

// Reads the whole of `path` into `out`. False (message filled when given, `out`
// unchanged) when the path is empty, is not a regular file, cannot be opened
// or read, or holds more than `limit` bytes.
bool ATOMICFILEREAD(std::string_view path, size_t limit, std::vector<uint8_t>& out, std::string* message = nullptr);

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
