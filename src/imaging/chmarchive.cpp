// Compiled help archive reader (see chmarchive.h).
#include "imaging/chmarchive.h"

#include <sanitizer/asan_interface.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include "common/ascii.h"
#include "common/bytecodec.h"
#include "imaging/chmlzx.h"

namespace {

// The ceiling for the file, for each 64-bit field and for each variable-length number. With every
// operand at or below it, the sums of offsets and lengths below stay far inside 64 bits.
constexpr int64_t kGiB = 1073741824;
// The size of the file header that readArchive fetches in one read.
constexpr int64_t kMinFile = 96;
// Applies to the raw name in a directory chunk and again to a normalised name, so a lookup is held
// to the same length.
constexpr int64_t kMaxName = 1024;
// 128 frames of 32768 bytes, the most that one decode has to produce.
constexpr int64_t kMaxInterval = 4194304;
// The sizes of the LZX ControlData and SpanInfo entries.
constexpr int64_t kControlDataBytes = 28;
constexpr int64_t kSpanInfoBytes = 8;

// Open and its header checks.
const char* const kEmptyPath = "CHM archive path is empty";
const char* const kCannotOpen = "Could not open CHM archive: ";
const char* const kNoState = "Could not allocate CHM archive state";
const char* const kFileLength = "CHM archive length is outside the supported bounds";
const char* const kNoItsf = "File does not have an ITSF CHM signature";
const char* const kVersion = "Only version 3 CHM archives are supported";
const char* const kItsfFields = "CHM ITSF header fields are invalid";
const char* const kSections = "CHM ITSF sections exceed the archive file";
const char* const kItspShort = "CHM ITSP directory header exceeds the archive file";
const char* const kNoItsp = "CHM directory has no ITSP signature";
const char* const kItspBounds = "CHM ITSP directory bounds are invalid";
const char* const kItspHeader = "CHM ITSP header exceeds header section one";
const char* const kChunks = "CHM directory chunks exceed the archive file";
const char* const kQuickRef = "CHM PMGL quick-reference area is invalid";
const char* const kEntryCount = "CHM PMGL entry count exceeds the chunk size";
const char* const kNameLength = "CHM PMGL filename length is invalid";
const char* const kNameBounds = "CHM PMGL filename exceeds its entry bounds";
const char* const kMetadata = "CHM PMGL member metadata is invalid";
const char* const kTooMany = "CHM directory exceeds the 16,384 member limit";
const char* const kNoMembers = "CHM directory contains no readable members";
const char* const kStoredOutside = "CHM stored member exceeds section zero";
const char* const kCompressedOutside = "CHM compressed member exceeds the logical section";
const char* const kStreamOutside = "CHM compressed content exceeds the archive file";
// The compressed section's parameters.
const char* const kNoContent = "CHM has no LZX compressed content stream";
const char* const kEmptyContent = "CHM LZX compressed content stream is empty";
const char* const kControlSize = "CHM LZX ControlData is missing or has the wrong size";
const char* const kControlSignature = "CHM LZX ControlData has an invalid signature";
const char* const kControlVersion = "CHM LZX ControlData version is unsupported";
const char* const kResetBounds = "CHM LZX reset interval exceeds the supported bounds";
const char* const kWindowRange = "CHM LZX window size is outside the supported range";
const char* const kNoResetOrSpan = "CHM has no usable LZX ResetTable or SpanInfo";
const char* const kSpanLength = "CHM SpanInfo contains an invalid length";
const char* const kNeedResetTable = "CHM random access requires an LZX ResetTable";
const char* const kResetSize = "CHM LZX ResetTable has an invalid size";
const char* const kFrameSize = "CHM LZX ResetTable uses an unsupported frame size";
const char* const kOversizedLength = "CHM LZX ResetTable contains an oversized length";
const char* const kResetDirectory = "CHM LZX ResetTable directory is outside its member";
const char* const kInconsistent = "CHM LZX ResetTable lengths are inconsistent";
const char* const kTooLarge = "CHM uncompressed content exceeds the 1 GiB limit";
const char* const kOffsetTooLarge = "CHM LZX ResetTable offset is too large";
const char* const kNotIncreasing = "CHM LZX ResetTable offsets are not increasing";
// Reads.
const char* const kReadOutside = "CHM read is outside the archive file";
const char* const kReadFailed = "Could not read the CHM archive";
const char* const kNotOpen = "CHM archive is not open";
const char* const kLimit = "CHM member read limit is outside the supported bounds";
const char* const kNotFound = "CHM member was not found: ";
const char* const kOverLimit = "CHM member exceeds the requested read limit";
const char* const kCannotReopen = "Could not reopen CHM archive: ";
const char* const kStoredBounds = "Stored CHM member exceeds the supported bounds";
const char* const kCompressedBounds = "Compressed CHM member exceeds the supported bounds";
const char* const kNoResetTable = "CHM archive has no random-access LZX reset table";
const char* const kNotCovered = "CHM LZX ResetTable does not cover this member";
const char* const kBadInterval = "CHM LZX compressed reset interval is invalid";
const char* const kDecodeFailed = "Could not decode CHM LZX reset interval: ";
const char* const kNoMemberBytes = "CHM LZX reset interval did not produce member bytes";

// The system members are found by these names through the folded index, so their letter case in
// the archive does not matter.
const char* const kContentName = "::DataSpace/Storage/MSCompressed/Content";
const char* const kControlName = "::DataSpace/Storage/MSCompressed/ControlData";
const char* const kResetName =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";
const char* const kSpanName = "::DataSpace/Storage/MSCompressed/SpanInfo";

// Replacement procedures for file access and decoding; each one left null falls back to the real
// one. The pointer is not owned and has no locking, so it must be set while no other thread uses
// an archive.
const CHMARCHIVESEAM* gSeam = nullptr;

bool realOpen(const std::string& path, ATOMICFILEREADER& reader) {
  return ATOMICFILEOPENREAD(path, reader, nullptr, nullptr);
}

// The reader is reset first, so neither the real nor a replaced open sees values left from an
// earlier use.
bool openFile(const std::string& path, ATOMICFILEREADER& reader) {
  reader = ATOMICFILEREADER{};
  if (gSeam != nullptr && gSeam->OPEN != nullptr) return gSeam->OPEN(path, reader);
  return realOpen(path, reader);
}

bool readFileAt(const ATOMICFILEREADER& reader, uint64_t offset, size_t size, uint8_t* out) {
  if (gSeam != nullptr && gSeam->READAT != nullptr) return gSeam->READAT(reader, offset, size, out);
  return ATOMICFILEREADAT(reader, offset, size, out);
}

void closeFile(ATOMICFILEREADER& reader) {
  // A replaced close is not relied on to reset the reader, so that is done here.
  if (gSeam != nullptr && gSeam->CLOSE != nullptr) {
    gSeam->CLOSE(reader);
    reader = ATOMICFILEREADER{};
    return;
  }
  ATOMICFILECLOSEREAD(reader);
}

// The real decoder works in the archive's workspace, made at the first
// decode; where memory for it is refused it decodes without one.
bool decodeInterval(CHMARCHIVE& a, const std::vector<uint8_t>& in, int64_t out, int64_t frames,
                    std::vector<uint8_t>& decoded, std::string& error) {
  // A replaced decoder gets no workspace, and none is made for it.
  if (gSeam != nullptr && gSeam->DECODE != nullptr)
    return gSeam->DECODE(in.data(), in.size(), out, a.WINDOWBITS, frames, decoded, error);
  if (a.LZXWORKSPACE == nullptr) a.LZXWORKSPACE = CHMLZX_NEWWORKSPACE();
  return CHMLZX_DECOMPRESSRESETWITH(a.LZXWORKSPACE, in.data(), in.size(), out, a.WINDOWBITS, frames, decoded, error);
}

// Closes the file however the open or the read ends.
struct FileCloser {
  // Holds a reference, so the closer must be declared after its reader: it is then destroyed
  // first, while the reader still exists.
  ATOMICFILEREADER& reader;
  ~FileCloser() { closeFile(reader); }
};

// Answers false so that a check can set its message and leave in one statement.
bool fail(std::string& error, const char* text) {
  error = text;
  return false;
}

// `n` little-endian bytes at `offset`; bytes past the end read as 0.
uint32_t readLittle(const std::vector<uint8_t>& b, int64_t offset, int n) {
  // The field starts as zeros and only bytes inside the buffer are filled in, which is what makes
  // a short buffer read as 0. It holds 4 bytes, so n must not exceed 4. The bytes 02 01 with n = 2
  // give 258.
  uint8_t field[4] = {};
  for (int k = 0; k < n; ++k) {
    const int64_t at = offset + k;
    if (at >= 0 && at < static_cast<int64_t>(b.size())) field[k] = b[static_cast<size_t>(at)];
  }
  return static_cast<uint32_t>(BYTECODECLOADLE(field, n));
}

uint32_t CHMARCHIVE_READU16(const std::vector<uint8_t>& b, int64_t offset) { return readLittle(b, offset, 2); }

uint32_t CHMARCHIVE_READU32(const std::vector<uint8_t>& b, int64_t offset) { return readLittle(b, offset, 4); }

// Unlike the 16-bit and 32-bit reads, this one fails when the 8 bytes are not all there. It also
// refuses values above 1 GiB, so the result always fits the signed type; on failure the value is
// 0.
bool CHMARCHIVE_READU64(const std::vector<uint8_t>& b, int64_t offset, int64_t& value) {
  value = 0;
  uint64_t field = 0;
  if (offset < 0 || !BYTECODECPEEKLE(b.data(), b.size(), static_cast<size_t>(offset), 8, field)) return false;
  if (field > static_cast<uint64_t>(kGiB)) return false;
  value = static_cast<int64_t>(field);
  return true;
}

// The one bounds check that every read of the file passes. It compares the count with what is left
// after the position, so no sum can overflow. A count of 0 succeeds without touching the file,
// even at its very end, but still needs an open reader.
bool CHMARCHIVE_READAT(const ATOMICFILEREADER& reader, int64_t fileSize, int64_t position, int64_t count,
                       std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  if (reader.FD < 0 || count < 0 || position < 0 || position > fileSize || count > fileSize - position)
    return fail(error, kReadOutside);
  if (count == 0) return true;
  out.resize(static_cast<size_t>(count));
  if (!readFileAt(reader, static_cast<uint64_t>(position), static_cast<size_t>(count), out.data())) {
    out.clear();
    return fail(error, kReadFailed);
  }
  return true;
}

// Reads a number stored in groups of 7 bits, highest group first, where a set top bit means that
// another byte follows: 81 00 gives 1 * 128 + 0 = 128. The limit is exclusive. The position moves
// on past each byte read, also when the call fails, so a caller must not go on from it after
// false.
bool CHMARCHIVE_READENCINT(const std::vector<uint8_t>& b, int64_t& pos, int64_t limit, int64_t& value) {
  value = 0;
  for (int k = 0; k < 9; ++k) {
    if (pos >= limit || pos < 0 || pos >= static_cast<int64_t>(b.size())) return false;
    const uint8_t byte = b[static_cast<size_t>(pos++)];
    value = value * 128 + (byte & 0x7F);
    // Tested after every byte, so the value is at most 1 GiB before the next multiplication and
    // cannot overflow.
    if (value > kGiB) return false;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

// A member name as it is listed and looked up: spaces trimmed at both ends,
// "\" read as "/", leading "/" removed; its case is kept. False for an empty
// or overlong result, a ".." component or a control byte.
bool normaliseName(const std::string& name, std::string& normalised) {
  // The result is cleared before the name is read, so the two must be different strings. After
  // false it stays empty.
  normalised.clear();
  size_t b = 0, e = name.size();
  while (b < e && name[b] == ' ') ++b;
  while (e > b && name[e - 1] == ' ') --e;
  // The trimming comes before the slashes are treated: " \docs\a.htm " becomes "docs/a.htm".
  std::string s = name.substr(b, e - b);
  for (char& c : s)
    if (c == '\\') c = '/';
  size_t lead = 0;
  while (lead < s.size() && s[lead] == '/') ++lead;
  s.erase(0, lead);
  if (s.empty() || static_cast<int64_t>(s.size()) > kMaxName) return false;
  // Compares whole components, so "a/../b" is refused while "a..b" is kept. The loop runs up to
  // and including the string's length, so the last component is looked at as well.
  size_t start = 0;
  while (start <= s.size()) {
    size_t slash = s.find('/', start);
    if (slash == std::string::npos) slash = s.size();
    if (s.compare(start, slash - start, "..") == 0) return false;
    start = slash + 1;
  }
  for (char c : s)
    if (static_cast<unsigned char>(c) < 32) return false;
  normalised = std::move(s);
  return true;
}

// A-Z folded to a-z, whatever the locale.
std::string foldedName(const std::string& name) {
  // Only single bytes change, so the folded name has the same length as the original.
  std::string out(name);
  for (char& c : out) c = VDASCIILOWER(c);
  return out;
}

// The first slot of a name's probe (64-bit FNV-1a).
size_t indexSlot(const std::string& name) {
  // The hash covers the name's bytes as they are, so the name must already be in the form the
  // index was built with. The mask stands in for a modulus, which needs CHMARCHIVEINDEXSLOTS to be
  // a power of two.
  uint64_t hash = 14695981039346656037u;
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211u;
  return static_cast<size_t>(hash) & static_cast<size_t>(CHMARCHIVEINDEXSLOTS - 1);
}

// Enters every listed member in both indices, in directory order.
void buildIndices(CHMARCHIVE& a) {
  // Each insertion goes from the name's first slot to the next free one, wrapping at the end. The
  // loops stop only at a free slot, so the indices must start out zeroed and have more slots than
  // there are members. Equal names are all entered; the earlier member lies earlier in the probe
  // and so is found first.
  for (int64_t i = 0; i < a.MEMBERCOUNT; ++i) {
    for (size_t k = indexSlot(a.MEMBERS[i].NAME); ; k = (k + 1) & (CHMARCHIVEINDEXSLOTS - 1))
      if (a.NAMEINDEX[k] == 0) {
        // A slot holds the member's index plus 1, so member 0 is stored as 1 and 0 can mean a free
        // slot.
        a.NAMEINDEX[k] = static_cast<int32_t>(i + 1);
        break;
      }
    for (size_t k = indexSlot(a.MEMBERS[i].FOLDED); ; k = (k + 1) & (CHMARCHIVEINDEXSLOTS - 1))
      if (a.FOLDEDINDEX[k] == 0) {
        a.FOLDEDINDEX[k] = static_cast<int32_t>(i + 1);
        break;
      }
  }
}

// The first member in directory order whose NAME (folded: FOLDED) is the
// name and, with `storedOnly`, that lies in section 0; -1 for none.
int64_t findIndexed(const CHMARCHIVE& a, const std::string& name, bool folded, bool storedOnly) {
  // The name must be normalised already, and folded for the folded index. The probe passes over
  // other names that share its slots and, with storedOnly, over compressed members of the same
  // name; a free slot proves there is no match.
  const int32_t* index = folded ? a.FOLDEDINDEX : a.NAMEINDEX;
  for (size_t k = indexSlot(name); index[k] != 0; k = (k + 1) & (CHMARCHIVEINDEXSLOTS - 1)) {
    const CHMARCHIVEENTRY& e = a.MEMBERS[index[k] - 1];
    if ((folded ? e.FOLDED : e.NAME) == name && (!storedOnly || e.SECTION == 0)) return index[k] - 1;
  }
  return -1;
}

// Looks only among stored members, because these are read before the compressed section can be
// decoded. The name is folded but not normalised, so it must be given in its listed form.
int64_t CHMARCHIVE_FINDRAWSYSTEMENTRY(const CHMARCHIVE& a, const char* name) {
  return findIndexed(a, foldedName(name), true, true);
}

// A stored member's offset counts from CONTENTOFFSET. That offset is not checked when it is read
// from the header: if it lies past the end of the file, the difference here is negative and every
// member fails, even an empty one.
bool insideContent(const CHMARCHIVE& a, const CHMARCHIVEENTRY& e) {
  return e.OFFSET >= 0 && e.LENGTH >= 0 && e.OFFSET <= a.FILESIZE - a.CONTENTOFFSET &&
         e.LENGTH <= a.FILESIZE - a.CONTENTOFFSET - e.OFFSET;
}

// Offsets here count in the uncompressed data, so the answer means something only once
// CHMARCHIVE_LOADRESETTABLE has set UNCOMPRESSEDLENGTH.
bool insideSectionOne(const CHMARCHIVE& a, const CHMARCHIVEENTRY& e) {
  return e.OFFSET >= 0 && e.LENGTH >= 0 && e.OFFSET <= a.UNCOMPRESSEDLENGTH &&
         e.LENGTH <= a.UNCOMPRESSEDLENGTH - e.OFFSET;
}

bool CHMARCHIVE_READSTOREDENTRY(const CHMARCHIVE& a, const ATOMICFILEREADER& reader, int64_t index,
                                std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  if (index < 0 || index >= a.MEMBERCOUNT) return false;
  const CHMARCHIVEENTRY& e = a.MEMBERS[index];
  // Checked on every read, so the method does not depend on how far the open has got. An empty
  // member then succeeds without a read.
  if (e.SECTION != 0 || e.LENGTH > CHMARCHIVEMAXREAD || !insideContent(a, e)) return fail(error, kStoredBounds);
  if (e.LENGTH == 0) return true;
  return CHMARCHIVE_READAT(reader, a.FILESIZE, a.CONTENTOFFSET + e.OFFSET, e.LENGTH, bytes, error);
}

// Finds the compressed stream, then its parameters, then the table of interval starts, and fills
// the record as it goes. It needs the indices built and uses only stored members. A failure leaves
// the record half filled, which is harmless only because CHMARCHIVE_OPEN then throws the record
// away.
bool CHMARCHIVE_LOADRESETTABLE(CHMARCHIVE& a, const ATOMICFILEREADER& reader, std::string& error) {
  const int64_t content = CHMARCHIVE_FINDRAWSYSTEMENTRY(a, kContentName);
  if (content < 0) return fail(error, kNoContent);
  if (a.MEMBERS[content].LENGTH <= 0) return fail(error, kEmptyContent);
  // Turned into a position in the file here, so later reads add only a table entry: content at
  // 4096 and a member offset of 512 give 4608.
  a.STREAMOFFSET = a.CONTENTOFFSET + a.MEMBERS[content].OFFSET;
  a.STREAMLENGTH = a.MEMBERS[content].LENGTH;

  const int64_t control = CHMARCHIVE_FINDRAWSYSTEMENTRY(a, kControlName);
  if (control < 0 || a.MEMBERS[control].LENGTH != kControlDataBytes) return fail(error, kControlSize);
  std::vector<uint8_t> bytes;
  if (!CHMARCHIVE_READSTOREDENTRY(a, reader, control, bytes, error)) return false;
  // The signature stands after the first 4 bytes, which are not examined.
  if (bytes.size() != kControlDataBytes || std::memcmp(bytes.data() + 4, "LZXC", 4) != 0)
    return fail(error, kControlSignature);
  int64_t interval = CHMARCHIVE_READU32(bytes, 12);
  int64_t window = CHMARCHIVE_READU32(bytes, 16);
  const uint32_t version = CHMARCHIVE_READU32(bytes, 8);
  // Version 2 counts both sizes in units of 32768 bytes, version 1 in bytes: an interval of 2
  // becomes 65536. The product of a 32-bit value and 32768 fits the 64-bit type.
  if (version == 2) {
    interval *= 32768;
    window *= 32768;
  } else if (version != 1) {
    return fail(error, kControlVersion);
  }
  // The interval must be a whole number of frames, or the division that gives FRAMESPERRESET would
  // lose a remainder and pick wrong table entries.
  if (interval < 32768 || interval % 32768 != 0 || interval > kMaxInterval) return fail(error, kResetBounds);
  a.WINDOWBITS = 0;
  // Accepts only exact powers of two from 32768 (15 bits) to 2097152 (21 bits); 65536 gives 16.
  // Anything else leaves 0, which the next check refuses.
  for (int64_t bits = 15; bits <= 21; ++bits)
    if (window == (int64_t{1} << bits)) a.WINDOWBITS = bits;
  if (a.WINDOWBITS == 0) return fail(error, kWindowRange);
  a.RESETINTERVAL = interval;
  a.FRAMESPERRESET = interval / 32768;

  const int64_t reset = CHMARCHIVE_FINDRAWSYSTEMENTRY(a, kResetName);
  if (reset < 0) {
    // Without a reset table no interval can be found on its own; SpanInfo
    // only decides which message says so.
    const int64_t span = CHMARCHIVE_FINDRAWSYSTEMENTRY(a, kSpanName);
    if (span < 0 || a.MEMBERS[span].LENGTH != kSpanInfoBytes) return fail(error, kNoResetOrSpan);
    if (!CHMARCHIVE_READSTOREDENTRY(a, reader, span, bytes, error)) return false;
    int64_t length = 0;
    if (!CHMARCHIVE_READU64(bytes, 0, length) || length < 1) return fail(error, kSpanLength);
    return fail(error, kNeedResetTable);
  }
  const int64_t memberLength = a.MEMBERS[reset].LENGTH;
  // The lower bound covers every header field read below, the upper one keeps the read small.
  if (memberLength < 40 || memberLength > 1000000) return fail(error, kResetSize);
  if (!CHMARCHIVE_READSTOREDENTRY(a, reader, reset, bytes, error)) return false;
  // The table has one entry per frame, and all the arithmetic here and in the member read takes a
  // frame as 32768 bytes.
  if (CHMARCHIVE_READU32(bytes, 32) != 32768) return fail(error, kFrameSize);
  a.RESETCOUNT = CHMARCHIVE_READU32(bytes, 4);
  a.RESETWIDTH = CHMARCHIVE_READU32(bytes, 8);
  int64_t uncompressed = 0, compressed = 0;
  if (!CHMARCHIVE_READU64(bytes, 16, uncompressed) || !CHMARCHIVE_READU64(bytes, 24, compressed))
    return fail(error, kOversizedLength);
  const int64_t entryOffset = CHMARCHIVE_READU32(bytes, 12);
  // The width is checked before it divides. The division counts the whole entries that fit after
  // the offset: a member of 56 bytes with entries from 40 and a width of 8 holds 2.
  if (a.RESETCOUNT < 1 || a.RESETCOUNT > CHMARCHIVEMAXRESETENTRIES || (a.RESETWIDTH != 4 && a.RESETWIDTH != 8) ||
      entryOffset > memberLength || (memberLength - entryOffset) / a.RESETWIDTH < a.RESETCOUNT)
    return fail(error, kResetDirectory);
  // The stream member may be longer than the compressed length. COMPRESSEDLENGTH, not the member's
  // length, then ends the last interval.
  if (uncompressed < 1 || compressed < 1 || a.STREAMLENGTH < compressed) return fail(error, kInconsistent);
  if (uncompressed > kGiB) return fail(error, kTooLarge);
  a.UNCOMPRESSEDLENGTH = uncompressed;
  a.COMPRESSEDLENGTH = compressed;
  for (int64_t i = 0; i < a.RESETCOUNT; ++i) {
    const int64_t at = entryOffset + i * a.RESETWIDTH;
    int64_t value = 0;
    if (a.RESETWIDTH == 4) {
      value = CHMARCHIVE_READU32(bytes, at);
    } else if (!CHMARCHIVE_READU64(bytes, at, value)) {
      return fail(error, kOffsetTooLarge);
    }
    // Compilers may close the table with one more entry, for the frame just
    // past the content, that marks the end of the stream: such an entry may
    // equal the compressed length (no interval starts there).
    const int64_t end = i * 32768 >= uncompressed ? compressed + 1 : compressed;
    // Strictly rising offsets mean that no two entries share a start. With 65536 uncompressed and
    // 9000 compressed bytes, entries 0 and 1 must lie below 9000, while entry 2, at 2 * 32768, may
    // be 9000 itself.
    if (value < 0 || value >= end || (i > 0 && value <= a.RESETTABLE[i - 1])) return fail(error, kNotIncreasing);
    a.RESETTABLE[i] = value;
  }
  return true;
}

// Everything an open reads once the record is allocated and the file open:
// the file header, the directory header and the directory chunks, each field
// checked before it is used.
bool readArchive(CHMARCHIVE& a, const ATOMICFILEREADER& reader, std::string& error) {
  // Works in a fixed order, since each step rests on the one before: header, directory, indices,
  // stored members, reset table, compressed members. CHMARCHIVE_OPEN must have set FILESIZE.
  if (a.FILESIZE < kMinFile || a.FILESIZE > kGiB) return fail(error, kFileLength);
  std::vector<uint8_t> head;
  if (!CHMARCHIVE_READAT(reader, a.FILESIZE, 0, 96, head, error)) return false;
  if (std::memcmp(head.data(), "ITSF", 4) != 0) return fail(error, kNoItsf);
  if (CHMARCHIVE_READU32(head, 4) != 3) return fail(error, kVersion);
  int64_t field[5] = {};
  bool valid = CHMARCHIVE_READU32(head, 8) >= 96;
  // The read stands before the test of the flag, so all five fields are read even after one has
  // failed. They start at bytes 56, 64, 72, 80 and 88 and so end with the 96-byte header.
  for (int k = 0; k < 5; ++k) valid = CHMARCHIVE_READU64(head, 56 + 8 * k, field[k]) && valid;
  if (!valid) return fail(error, kItsfFields);
  const int64_t section0 = field[0], section0Length = field[1], section1 = field[2], section1Length = field[3];
  // Each length is compared with the room left after its offset, and only once that offset is
  // known to lie in the file.
  if (section0 > a.FILESIZE || section0Length > a.FILESIZE - section0 || section1 > a.FILESIZE ||
      section1Length > a.FILESIZE - section1)
    return fail(error, kSections);
  if (section1Length < 84 || a.FILESIZE - section1 < 84) return fail(error, kItspShort);
  // Stored as read; insideContent later refuses the stored members if this lies past the end of
  // the file.
  a.CONTENTOFFSET = field[4];
  std::vector<uint8_t> itsp;
  if (!CHMARCHIVE_READAT(reader, a.FILESIZE, section1, 84, itsp, error)) return false;
  if (std::memcmp(itsp.data(), "ITSP", 4) != 0) return fail(error, kNoItsp);
  const int64_t headerLength = CHMARCHIVE_READU32(itsp, 8);
  const int64_t chunkSize = CHMARCHIVE_READU32(itsp, 16);
  const int64_t first = CHMARCHIVE_READU32(itsp, 32);
  const int64_t last = CHMARCHIVE_READU32(itsp, 36);
  const int64_t chunkCount = CHMARCHIVE_READU32(itsp, 44);
  // 22 bytes is the least a chunk needs: a 20-byte header and the 2-byte entry count at its end.
  // The upper limits keep chunkCount * chunkSize at or below 819200000.
  if (headerLength < 84 || headerLength > 4096 || chunkSize < 22 || chunkSize > 8192 || chunkCount < 1 ||
      chunkCount > 100000 || last < first || last >= chunkCount)
    return fail(error, kItspBounds);
  if (headerLength > section1Length) return fail(error, kItspHeader);
  const int64_t chunks = section1 + headerLength;
  if (chunks > a.FILESIZE || chunkCount * chunkSize > a.FILESIZE - chunks) return fail(error, kChunks);
  a.CHUNKSIZE = chunkSize;
  a.CHUNKCOUNT = chunkCount;
  a.FIRSTLISTINGCHUNK = first;
  a.LASTLISTINGCHUNK = last;

  // The walk starts at chunk 0, not at the first listing chunk the header
  // names: a common compiler names chunk 1 while chunk 0 lists members too
  // (its back link is -1), and the members it holds would otherwise be lost.
  // Index chunks before the first listing one are skipped like any other
  // chunk that is not a listing chunk.
  std::vector<uint8_t> chunk;
  for (int64_t c = 0; c <= last; ++c) {
    if (!CHMARCHIVE_READAT(reader, a.FILESIZE, chunks + c * chunkSize, chunkSize, chunk, error)) return false;
    if (std::memcmp(chunk.data(), "PMGL", 4) != 0) continue;
    // This length is only checked. The walk over the entries is bounded by the chunk's last two
    // bytes instead.
    if (CHMARCHIVE_READU32(chunk, 4) > chunkSize - 20) return fail(error, kQuickRef);
    const int64_t entries = CHMARCHIVE_READU16(chunk, chunkSize - 2);
    // An entry takes at least 5 bytes: one for the name's length, one for the name and three for
    // the numbers. The limit therefore turns away no chunk whose entries could all fit.
    if (entries > chunkSize / 4) return fail(error, kEntryCount);
    const int64_t limit = chunkSize - 2;
    int64_t pos = 20;
    for (int64_t k = 0; k < entries; ++k) {
      int64_t nameLength = 0;
      // An entry is a name length, the name, then section, offset and length. There is no entry
      // size to skip by, so one bad number makes the rest of the chunk unreadable and fails the
      // open.
      if (!CHMARCHIVE_READENCINT(chunk, pos, limit, nameLength)) return fail(error, kNameLength);
      if (nameLength < 1 || nameLength > kMaxName || nameLength > limit - pos) return fail(error, kNameBounds);
      const std::string name(reinterpret_cast<const char*>(chunk.data() + pos), static_cast<size_t>(nameLength));
      pos += nameLength;
      int64_t section = 0, offset = 0, length = 0;
      if (!CHMARCHIVE_READENCINT(chunk, pos, limit, section) || !CHMARCHIVE_READENCINT(chunk, pos, limit, offset) ||
          !CHMARCHIVE_READENCINT(chunk, pos, limit, length) || section > 1 || length > kGiB)
        return fail(error, kMetadata);
      // A directory entry has no data and a name ending in a slash. It is passed over before the
      // member limit is tested, so it does not count towards it.
      if (offset == 0 && length == 0 && name.back() == '/') continue;
      if (a.MEMBERCOUNT >= CHMARCHIVEMAXMEMBERS) return fail(error, kTooMany);
      std::string normalised;
      // A name that cannot be normalised is left out without failing the open; the count has not
      // moved yet, so no gap arises in the list.
      if (!normaliseName(name, normalised)) continue;
      CHMARCHIVEENTRY& e = a.MEMBERS[a.MEMBERCOUNT++];
      // The folded name has to be made first, because the next line moves the normalised one away.
      e.FOLDED = foldedName(normalised);
      e.NAME = std::move(normalised);
      e.SECTION = section;
      e.OFFSET = offset;
      e.LENGTH = length;
    }
  }
  if (a.MEMBERCOUNT == 0) return fail(error, kNoMembers);
  // Must come before the reset table is loaded, which finds its members through the folded index.
  buildIndices(a);
  // The stored members are checked before any of them is read. The compressed ones have to wait
  // until the reset table has given the uncompressed length.
  for (int64_t i = 0; i < a.MEMBERCOUNT; ++i)
    if (a.MEMBERS[i].SECTION == 0 && !insideContent(a, a.MEMBERS[i])) return fail(error, kStoredOutside);
  if (!CHMARCHIVE_LOADRESETTABLE(a, reader, error)) return false;
  for (int64_t i = 0; i < a.MEMBERCOUNT; ++i)
    if (a.MEMBERS[i].SECTION == 1 && !insideSectionOne(a, a.MEMBERS[i])) return fail(error, kCompressedOutside);
  // Checked against the compressed length, so every interval start and end in the table lies
  // inside the file.
  if (a.STREAMOFFSET < a.CONTENTOFFSET || a.STREAMOFFSET + a.COMPRESSEDLENGTH > a.FILESIZE)
    return fail(error, kStreamOutside);
  return true;
}

bool CHMARCHIVE_READCOMPRESSEDMEMBER(CHMARCHIVE& a, const ATOMICFILEREADER& reader, const CHMARCHIVEENTRY& e,
                                     std::vector<uint8_t>& bytes, std::string& error) {
  // Decoding can begin only where the compressor was reset, so a member is put together from whole
  // intervals: each one it touches is decoded, or taken from the cache, and the member's part is
  // copied out. On failure no partial bytes are left.
  bytes.clear();
  if (e.SECTION != 1 || e.LENGTH < 0 || e.LENGTH > CHMARCHIVEMAXREAD || e.OFFSET < 0 || !insideSectionOne(a, e))
    return fail(error, kCompressedBounds);
  if (e.LENGTH == 0) return true;
  if (a.RESETCOUNT < 1) return fail(error, kNoResetTable);
  // The spans are copied in increasing order, each right after the one
  // before, so the bytes grow by appending (no zero fill first).
  bytes.reserve(static_cast<size_t>(e.LENGTH));
  const int64_t end = e.OFFSET + e.LENGTH;
  // Goes back to the start of the interval that holds the first byte: offset 100000 with intervals
  // of 65536 starts at 65536.
  int64_t pos = e.OFFSET - e.OFFSET % a.RESETINTERVAL;
  while (pos < end) {
    // The table counts frames, not intervals. With 2 frames per interval, position 131072 is
    // interval 2 and its entry is number 4.
    const int64_t frame = (pos / a.RESETINTERVAL) * a.FRAMESPERRESET;
    if (frame >= a.RESETCOUNT) return bytes.clear(), fail(error, kNotCovered);
    const int64_t intervalEnd = pos + a.RESETINTERVAL < a.UNCOMPRESSEDLENGTH ? pos + a.RESETINTERVAL
                                                                             : a.UNCOMPRESSEDLENGTH;
    if (a.CACHEDFRAME != frame) {
      const int64_t start = a.RESETTABLE[frame];
      const int64_t stop =
          frame + a.FRAMESPERRESET < a.RESETCOUNT ? a.RESETTABLE[frame + a.FRAMESPERRESET] : a.COMPRESSEDLENGTH;
      // An interval ends where the next one starts, and the last one ends with the compressed
      // data. An empty or oversized range is refused before a buffer is sized from it.
      if (stop <= start || stop - start > CHMARCHIVEMAXREAD) return bytes.clear(), fail(error, kBadInterval);
      if (!CHMARCHIVE_READAT(reader, a.FILESIZE, a.STREAMOFFSET + start, stop - start, a.INTERVALBYTES, error))
        return bytes.clear(), false;
      // The last interval may be shorter than the rest. Its frames are rounded up: 40000 bytes
      // make 2 frames.
      const int64_t out = intervalEnd - pos;
      std::string decodeError;
      // Decodes into the spare buffer, so a failed decode leaves CACHEDINTERVAL and CACHEDFRAME
      // still matching each other.
      if (!decodeInterval(a, a.INTERVALBYTES, out, (out + 32767) / 32768, a.DECODEDSPARE, decodeError)) {
        error = std::string(kDecodeFailed) + decodeError;
        bytes.clear();
        return false;
      }
      // The interval cached until now keeps its storage for the next decode.
      a.CACHEDINTERVAL.swap(a.DECODEDSPARE);
      // Set only after the swap, so the number never names an interval that is not in the cache.
      a.CACHEDFRAME = frame;
    }
    // Cuts the member to this interval. For offset 100000, length 50000 and intervals of 65536,
    // the first pass copies 31072 bytes from position 34464 of its interval and the second copies
    // 18928 from the start of the next.
    const int64_t copyStart = e.OFFSET > pos ? e.OFFSET : pos;
    const int64_t copyEnd = end < intervalEnd ? end : intervalEnd;
    // Also catches a decoder that reported success but gave fewer bytes than the copy needs.
    if (copyEnd < copyStart || static_cast<int64_t>(a.CACHEDINTERVAL.size()) < copyEnd - pos)
      return bytes.clear(), fail(error, kNoMemberBytes);
    const uint8_t* span = a.CACHEDINTERVAL.data() + (copyStart - pos);
    bytes.insert(bytes.end(), span, span + (copyEnd - copyStart));
    pos = intervalEnd;
  }
  return true;
}

// True when a compressed member lies wholly inside the cached interval, so
// that reading it needs no byte of the file.
bool servedByCache(const CHMARCHIVE& a, const CHMARCHIVEENTRY& e) {
  // The interval is tested before it divides below. An empty member answers false and takes the
  // ordinary path; a false answer costs only an open of the file.
  if (e.SECTION != 1 || a.CACHEDFRAME < 0 || a.RESETINTERVAL < 1 || e.OFFSET < 0 || e.LENGTH < 1 ||
      !insideSectionOne(a, e))
    return false;
  const int64_t start = e.OFFSET - e.OFFSET % a.RESETINTERVAL;
  // Both conditions are needed: the member must start in the cached interval and must not run on
  // into the next. With intervals of 65536, offset 60000 and length 10000 ends at 70000 and so is
  // not served.
  return (start / a.RESETINTERVAL) * a.FRAMESPERRESET == a.CACHEDFRAME && e.OFFSET + e.LENGTH <= start + a.RESETINTERVAL;
}

}  // namespace

// Only the pointer is kept, so the table must outlive its use. Null brings back the real
// procedures.
void CHMARCHIVE_SETSEAM(const CHMARCHIVESEAM* seam) { gSeam = seam; }

// Gives one common form for names that differ in letter case, slash style or outer spaces. After
// false the result is empty.
bool CHMARCHIVE_NORMALIZEMEMBERNAME(const std::string& name, std::string& normalised) {
  if (!normaliseName(name, normalised)) return false;
  normalised = foldedName(normalised);
  return true;
}

// An exact match in letter case wins over a folded one. If "Index.htm" and "index.htm" are both
// listed, each is found by its own spelling, while "INDEX.HTM" gives whichever is listed first.
// Answers -1 for a null archive, a refused name or no match.
int64_t CHMARCHIVE_FINDENTRY(const CHMARCHIVE* archive, const std::string& name) {
  if (archive == nullptr) return -1;
  std::string normalised;
  if (!normaliseName(name, normalised)) return -1;
  const int64_t exact = findIndexed(*archive, normalised, false, false);
  return exact >= 0 ? exact : findIndexed(*archive, foldedName(normalised), true, false);
}

namespace {

// The record of the archive closed last waits for the next open: a record is
// over a megabyte of fixed tables, and under the address sanitizer every
// allocation that large is mapped afresh and unmapped again (the help archive
// fuzz target spent half its time faulting in new pages). While it waits the
// storage is poisoned, so a use after close is still reported there.
std::atomic<void*> gSpareRecord{nullptr};

// The workspace goes first, while its pointer can still be read from the record. The destructor
// then frees what the strings and buffers hold, and only the bare storage is left to keep or free.
void releaseRecord(CHMARCHIVE* record) {
  if (record == nullptr) return;
  CHMLZX_RELEASEWORKSPACE(record->LZXWORKSPACE);
  record->~CHMARCHIVE();
  void* none = nullptr;
  // Succeeds only if no record is waiting, so at most one is kept. Otherwise the storage alone is
  // freed: a plain delete would run the destructor a second time.
  if (gSpareRecord.compare_exchange_strong(none, record)) {
    ASAN_POISON_MEMORY_REGION(record, sizeof(CHMARCHIVE));
    return;
  }
  ::operator delete(record);
}

// Lets a failed open give its record back the same way as a close, through releaseRecord.
struct RecordReleaser {
  void operator()(CHMARCHIVE* record) const { releaseRecord(record); }
};

CHMARCHIVE* newRecord() {
  // The exchange empties the slot in the same step, so two threads that open at once cannot both
  // get the waiting record.
  if (void* storage = gSpareRecord.exchange(nullptr)) {
    // Must come before the constructor, which writes into the storage.
    ASAN_UNPOISON_MEMORY_REGION(storage, sizeof(CHMARCHIVE));
    // releaseRecord has already ended the old object's life, so a new one is built in its place
    // instead of the old one being reused.
    return new (storage) CHMARCHIVE();
  }
  // Answers null when memory is short, which CHMARCHIVE_OPEN turns into a message.
  return new (std::nothrow) CHMARCHIVE();
}

}  // namespace

// Reads and checks the whole directory, then closes the file: the archive keeps the path, not a
// handle. Answers null with a message on failure. The caller owns the result and gives it back
// through CHMARCHIVE_CLOSE.
CHMARCHIVE* CHMARCHIVE_OPEN(const std::string& path, std::string& error) {
  error.clear();
  if (path.empty()) return fail(error, kEmptyPath), nullptr;
  ATOMICFILEREADER reader;
  if (!openFile(path, reader)) {
    error = std::string(kCannotOpen) + path;
    return nullptr;
  }
  // Declared before the record, so on a failed open the record is released first and the file
  // closed after it.
  FileCloser closer{reader};
  std::unique_ptr<CHMARCHIVE, RecordReleaser> archive(newRecord());
  if (!archive) return fail(error, kNoState), nullptr;
  archive->PATH = path;
  // A size beyond the signed range would turn negative in the cast. It is capped instead, and
  // readArchive then refuses it as too long.
  archive->FILESIZE = reader.SIZE > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(reader.SIZE);
  // Frame 0 is a real interval, so only a negative number can stand for an empty cache.
  archive->CACHEDFRAME = -1;
  if (!readArchive(*archive, reader, error)) return nullptr;
  return archive.release();
}

// Takes the pointer by reference to clear it, so closing twice through the same variable does
// nothing the second time.
void CHMARCHIVE_CLOSE(CHMARCHIVE*& archive) {
  releaseRecord(archive);
  archive = nullptr;
}

// Finds the member, holds its unpacked length against the limit before any file access, then reads
// it by its section. A compressed read changes the archive's cache and buffers, so two threads
// must not read from one archive at the same time.
bool CHMARCHIVE_READFILE(CHMARCHIVE* archive, const std::string& name, std::vector<uint8_t>& bytes,
                         std::string& error, int64_t limit) {
  bytes.clear();
  error.clear();
  if (archive == nullptr) return fail(error, kNotOpen);
  if (limit < 0 || limit > CHMARCHIVEMAXREAD) return fail(error, kLimit);
  const int64_t index = CHMARCHIVE_FINDENTRY(archive, name);
  if (index < 0) {
    error = std::string(kNotFound) + name;
    return false;
  }
  const CHMARCHIVEENTRY& e = archive->MEMBERS[index];
  if (e.LENGTH > limit) return fail(error, kOverLimit);
  if (servedByCache(*archive, e)) {
    // No byte of the file is needed: the compressed read copies from the
    // cached interval and never reaches the closed reader.
    ATOMICFILEREADER none;
    const bool ok = CHMARCHIVE_READCOMPRESSEDMEMBER(*archive, none, e, bytes, error);
    if (!ok) bytes.clear();
    return ok;
  }
  ATOMICFILEREADER reader;
  // Opened for this one read, and closed by FileCloser on every way out.
  if (!openFile(archive->PATH, reader)) {
    error = std::string(kCannotReopen) + archive->PATH;
    return false;
  }
  FileCloser closer{reader};
  const bool ok = e.SECTION == 1 ? CHMARCHIVE_READCOMPRESSEDMEMBER(*archive, reader, e, bytes, error)
                                 : CHMARCHIVE_READSTOREDENTRY(*archive, reader, index, bytes, error);
  // A caller therefore gets either the whole member or no bytes.
  if (!ok) bytes.clear();
  return ok;
}

bool CHMARCHIVE_CONTAINS(const CHMARCHIVE* archive, const std::string& name) {
  return CHMARCHIVE_FINDENTRY(archive, name) >= 0;
}

// A null archive counts as empty, so a loop over the members needs no check of its own.
int64_t CHMARCHIVE_MEMBERCOUNT(const CHMARCHIVE* archive) { return archive == nullptr ? 0 : archive->MEMBERCOUNT; }

// Indices run in directory order from 0 to the member count less 1. Both results are reset first,
// so a refused index gives an empty name and section -1. The name comes in its listed letter case,
// not folded.
bool CHMARCHIVE_GETMEMBERINFO(const CHMARCHIVE* archive, int64_t index, std::string& name, int64_t& section) {
  name.clear();
  section = -1;
  if (archive == nullptr || index < 0 || index >= archive->MEMBERCOUNT) return false;
  name = archive->MEMBERS[index].NAME;
  section = archive->MEMBERS[index].SECTION;
  return true;
}
