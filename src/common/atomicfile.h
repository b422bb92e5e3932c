// Whole-file bytes: the one way this program saves a file, and the bounded
// read that loads one back.
//
// ATOMICFILEWRITE never leaves a half-written file under the caller's name.
// It writes the bytes to a temporary file in the same directory, checks every
// write, flushes the data to the disk (fsync), keeps the previous file (if
// any) as "<path>.bak" and only then renames the temporary file into place.
// A full disk, a missing directory or a crash before the rename leaves the
// old file exactly as it was; any failed step is reported as failure and the
// temporary file is removed. Every saver of the system goes through it.
//
// ATOMICFILEREAD reads a whole file and refuses one larger than the caller's
// limit, so a reader never allocates for a hostile size.
//
// Both are POSIX-only, take no lock and are meant for one thread at a time
// per path. Messages are full sentences naming the path, for the user.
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
// unchanged) when the path is empty, the file cannot be opened or read, or it
// holds more than `limit` bytes.
bool ATOMICFILEREAD(std::string_view path, size_t limit, std::vector<uint8_t>& out, std::string* message = nullptr);

// The steps ATOMICFILEWRITE can fail at. Tests make a step fail through the
// hook below to show what a full disk or a failed rename leaves behind.
enum class ATOMICFILESTEP { CREATE, WRITE, SYNC, CLOSE, BACKUP, RENAME };

// While a hook is set, each step asks it first and fails (as if the system had
// refused) when it answers true. nullptr removes the hook.
using ATOMICFILEFAULTHOOK = bool (*)(ATOMICFILESTEP step);
void ATOMICFILESETFAULTHOOK(ATOMICFILEFAULTHOOK hook);
