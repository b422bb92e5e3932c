// Compiled help archives (ITSF version 3, LZX): opening, listing and reading
// named members.
//
// CHMARCHIVE_OPEN validates the headers, lists every member of the PMGL
// directory chunks into a fixed table with a normalised name, and loads the
// compressed section's control data and reset table; it closes the file
// before it returns. A member read opens the file again by its path, reads a
// stored member directly and a compressed one reset interval by reset
// interval through the LZX decoder, keeping the last decoded interval as a
// one-interval cache. Only the intervals that hold the member are decoded,
// and a member the cached interval holds whole is read without opening the
// file. Names are found through two hash indices built at open.
//
// The reader is defensive throughout: every length, offset and count is
// tested against the file and against fixed limits before it is used (files
// of 96 bytes to 1 GiB, 16,384 members, names of 1,024 bytes, reads of
// 64 MiB, a 4 MiB reset interval, 1 GiB of decompressed content). Every
// refusal empties the out bytes and leaves one fixed message; open never
// returns a partly built archive and a failed read leaves the archive usable.
// Files are opened through the bounded reader of common/atomicfile.h: a named
// pipe or a device is refused, never waited on. Member names are matched
// after normalisation (spaces trimmed, "\" read as "/", leading "/" removed,
// ".." refused): a member whose name is the request exactly wins, and only
// when none is does the first member whose name matches with A-Z folded to
// a-z (alike under every locale). Members are listed under their own names,
// so two that differ only by case are both listed and both read.
//
// One archive is used by one thread at a time; distinct archives share
// nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/atomicfile.h"

struct CHMLZXWORKSPACE;

constexpr int64_t CHMARCHIVEMAXMEMBERS = 16384;
constexpr int64_t CHMARCHIVEMAXRESETENTRIES = 65536;
constexpr int64_t CHMARCHIVEMAXREAD = 67108864;
// Slots of each name index: twice the member limit, a power of two.
constexpr int64_t CHMARCHIVEINDEXSLOTS = 32768;

// One listed member.
struct CHMARCHIVEENTRY {
  std::string NAME;    // normalised, its case kept
  std::string FOLDED;  // NAME with A-Z folded to a-z
  int64_t SECTION = 0;
  int64_t OFFSET = 0;
  int64_t LENGTH = 0;
};

// One open archive; allocated by CHMARCHIVE_OPEN, released by CHMARCHIVE_CLOSE.
struct CHMARCHIVE {
  std::string PATH;
  int64_t FILESIZE = 0;
  int64_t CONTENTOFFSET = 0;
  int64_t STREAMOFFSET = 0;
  int64_t STREAMLENGTH = 0;
  int64_t COMPRESSEDLENGTH = 0;
  int64_t UNCOMPRESSEDLENGTH = 0;
  int64_t CHUNKSIZE = 0;
  int64_t CHUNKCOUNT = 0;
  int64_t FIRSTLISTINGCHUNK = 0;
  int64_t LASTLISTINGCHUNK = 0;
  int64_t MEMBERCOUNT = 0;
  CHMARCHIVEENTRY MEMBERS[CHMARCHIVEMAXMEMBERS];
  // Open-addressed indices of NAME and FOLDED: member index + 1, 0 for a free
  // slot; members are entered in directory order, so the first one met along
  // a slot's probe is the first of its name in directory order.
  int32_t NAMEINDEX[CHMARCHIVEINDEXSLOTS] = {};
  int32_t FOLDEDINDEX[CHMARCHIVEINDEXSLOTS] = {};
  int64_t WINDOWBITS = 0;
  int64_t RESETINTERVAL = 0;
  int64_t FRAMESPERRESET = 0;
  int64_t RESETCOUNT = 0;
  int64_t RESETWIDTH = 0;
  int64_t RESETTABLE[CHMARCHIVEMAXRESETENTRIES] = {};
  std::vector<uint8_t> CACHEDINTERVAL;
  int64_t CACHEDFRAME = -1;
  // What compressed reads keep from one to the next, so that reading member
  // after member allocates nothing once it is held: the compressed bytes of
  // the interval read last, the storage the next decode fills before it
  // becomes the cache, and the decoder's state and window.
  std::vector<uint8_t> INTERVALBYTES;
  std::vector<uint8_t> DECODEDSPARE;
  CHMLZXWORKSPACE* LZXWORKSPACE = nullptr;
};

// Opens and validates the archive at `path` (opened as given, POSIX rules).
// Null on failure, with the message in `error`.
CHMARCHIVE* CHMARCHIVE_OPEN(const std::string& path, std::string& error);

// Releases the archive and sets the handle to null; a null handle is left
// alone.
void CHMARCHIVE_CLOSE(CHMARCHIVE*& archive);

// Reads the member `name` (looked up as CHMARCHIVE_FINDENTRY does) whole, refusing one
// longer than `limit` bytes (0..64 MiB). False leaves `bytes` empty.
[[nodiscard]] bool CHMARCHIVE_READFILE(CHMARCHIVE* archive, const std::string& name, std::vector<uint8_t>& bytes,
                         std::string& error, int64_t limit);

// True when CHMARCHIVE_FINDENTRY finds a member for the name.
[[nodiscard]] bool CHMARCHIVE_CONTAINS(const CHMARCHIVE* archive, const std::string& name);

// Members listed, 0 for a null archive.
int64_t CHMARCHIVE_MEMBERCOUNT(const CHMARCHIVE* archive);

// Name and section of member `index` (0-based, directory order); "" and -1
// with false for an index outside the list or a null archive.
[[nodiscard]] bool CHMARCHIVE_GETMEMBERINFO(const CHMARCHIVE* archive, int64_t index, std::string& name, int64_t& section);

// The normalised form of a member name, A-Z folded to a-z; false when the
// name is refused.
[[nodiscard]] bool CHMARCHIVE_NORMALIZEMEMBERNAME(const std::string& name, std::string& normalised);

// Index of the first member, in directory order, whose name is the
// normalised request exactly; when there is none, of the first whose folded
// name is the folded request; -1 when neither is listed (also for a null
// archive or a refused name).
int64_t CHMARCHIVE_FINDENTRY(const CHMARCHIVE* archive, const std::string& name);

// How the reader reaches files and the decoder. Tests and the fuzz target
// put a seam of their own in place (an in-memory file, counted opens and
// decodes); a null slot, or a null seam, means the real one.
struct CHMARCHIVESEAM {
  bool (*OPEN)(const std::string& path, ATOMICFILEREADER& reader) = nullptr;
  bool (*READAT)(const ATOMICFILEREADER& reader, uint64_t offset, size_t size, uint8_t* out) = nullptr;
  void (*CLOSE)(ATOMICFILEREADER& reader) = nullptr;
  bool (*DECODE)(const uint8_t* bytes, size_t size, int64_t outputLength, int64_t windowBits,
                 int64_t framesPerReset, std::vector<uint8_t>& out, std::string& error) = nullptr;
};
void CHMARCHIVE_SETSEAM(const CHMARCHIVESEAM* seam);
