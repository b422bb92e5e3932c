// The raster image record, format detection, the shared kit of the decoders
// and the two loading entry points.
#include "imaging/rasterimage.h"

#include <algorithm>
#include <new>
#include <vector>

#include "common/atomicfile.h"
#include "common/bytecodec.h"
#include "imaging/rasterico.h"
#include "imaging/rastergif.h"
#include "imaging/rasterjpeg.h"
#include "imaging/rasterplatform.h"
#include "platform/clock.h"

namespace {

// The two texts that end in a colon and a space get the path appended by readRefused.
const char* const MESSAGE_NOTPOSITIVE = "image dimensions must be positive";
const char* const MESSAGE_TOOLARGE = "image dimension exceeds the 4,096 pixel safety limit";
const char* const MESSAGE_NORECORD = "unable to allocate raster image metadata";
const char* const MESSAGE_BYTECOUNT = "image byte count is empty or exceeds the 32 MiB limit";
const char* const MESSAGE_SIGNATURE = "unrecognized raster image signature";
const char* const MESSAGE_EMPTYPATH = "image file path is empty";
const char* const MESSAGE_CANNOTOPEN = "cannot open image file: ";
const char* const MESSAGE_FILESIZE = "image file is empty or exceeds the 32 MiB limit";
const char* const MESSAGE_READFAILED = "failed while reading image file: ";

// Replacements for the graphics layer's services. A null slot means the real call, and the
// wrappers below look at it on each use, so a change takes effect at the next call.
RASTERPLATFORM platformSlots;

void setError(std::string* error, const char* message) {
  if (error) *error = message;
}

// Has no byte count of its own: the caller must know that `length` bytes are there.
bool matches(const uint8_t* bytes, const uint8_t* signature, int64_t length) {
  for (int64_t i = 0; i < length; ++i)
    if (bytes[i] != signature[i]) return false;
  return true;
}

}  // namespace

// Replaces all slots at once, so passing a RASTERPLATFORM whose slots are null brings the real
// services back.
void RASTERIMAGE_SETPLATFORM(const RASTERPLATFORM& platform) { platformSlots = platform; }

BACKENDIMAGE* rasterCreateImage(int64_t width, int64_t height, uint32_t fill) {
  return platformSlots.CREATEIMAGE ? platformSlots.CREATEIMAGE(width, height, fill, 32)
                                   : BACKEND_CREATEIMAGE(width, height, fill, 32);
}

// The fill reaches only a replaced CREATEIMAGE. The real call is given none, so a caller must not
// count on finding that colour in the pixels.
BACKENDIMAGE* rasterCreateUnfilledImage(int64_t width, int64_t height, uint32_t fill) {
  return platformSlots.CREATEIMAGE ? platformSlots.CREATEIMAGE(width, height, fill, 32)
                                   : BACKEND_CREATEUNFILLEDIMAGE(width, height);
}

// Shares the CREATEIMAGE slot with the two functions above, so a replacement cannot tell which of
// the three was asked for.
BACKENDIMAGE* rasterCreateUntouchedImage(int64_t width, int64_t height, uint32_t fill) {
  return platformSlots.CREATEIMAGE ? platformSlots.CREATEIMAGE(width, height, fill, 32)
                                   : BACKEND_CREATEUNTOUCHEDIMAGE(width, height);
}

// An image from a replaced CREATEIMAGE is not put to the graphics layer: its full height is
// reported whatever `rows` says, or 0 when the query fails.
int64_t rasterPresentRows(BACKENDIMAGE* image, int64_t rows) {
  if (!platformSlots.CREATEIMAGE) return BACKEND_PRESENTIMAGEROWS(image, rows);
  BACKENDIMAGEINFO info{};
  return rasterQueryImage(image, &info) == 0 ? info.HEIGHT : 0;
}

// Zero means success, and the callers here test for exactly that.
int64_t rasterQueryImage(const BACKENDIMAGE* image, BACKENDIMAGEINFO* info) {
  return platformSlots.QUERYIMAGE ? platformSlots.QUERYIMAGE(image, info) : IMAGE_QUERY(image, info);
}

int64_t rasterLoadImageFile(const char* path, BACKENDIMAGE* image) {
  return platformSlots.LOADIMAGEFILE ? platformSlots.LOADIMAGEFILE(path, image) : BACKEND_LOADIMAGEFILE(path, image);
}

// Looks at the three image services only; a FAULT or LOADGFXMEMORY slot does not change the
// answer.
bool rasterRealServices() {
  return !platformSlots.CREATEIMAGE && !platformSlots.QUERYIMAGE && !platformSlots.LOADIMAGEFILE;
}

// Without a FAULT slot every step gets 0.
int rasterStageFault(RASTERSTAGESTEP step) { return platformSlots.FAULT ? platformSlots.FAULT(step) : 0; }

bool rasterLoadGfxMemory(const uint8_t* bytes, int64_t count, int64_t format, RASTERIMAGE** image,
                         std::string* error) {
  if (platformSlots.LOADGFXMEMORY) return platformSlots.LOADGFXMEMORY(bytes, count, format, image, error);
  return RASTERIMAGE_LOADGFXMEMORY(bytes, count, format, image, error);
}

// Decoders call this before writing through the raw pixel pointer. It accepts only a
// 4-byte-per-pixel buffer of exactly the wanted size, and `info` is left alone on refusal.
bool rasterQueryTarget(const BACKENDIMAGE* image, int64_t width, int64_t height, BACKENDIMAGEINFO* info) {
  BACKENDIMAGEINFO answer{};
  if (rasterQueryImage(image, &answer) != 0) return false;
  if (answer.BYTESPERPIXEL != 4 || !answer.PIXELS) return false;
  if (answer.WIDTH != width || answer.HEIGHT != height) return false;
  // Rows may be longer than the pixels need, so writers step by PITCH: 256 x 256 needs a PITCH of
  // at least 1,024 and a SIZE of at least 262,144.
  if (answer.PITCH < 4 * width || answer.SIZE < answer.PITCH * height) return false;
  *info = answer;
  return true;
}

// Each comparison comes after a count test because matches() does not check bounds. The signatures
// all differ in their first byte, so the order of the tests cannot change the result.
int64_t RASTERIMAGE_DETECTFORMAT(const uint8_t* bytes, int64_t count) {
  static const uint8_t png[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  static const uint8_t ico[4] = {0x00, 0x00, 0x01, 0x00};
  static const uint8_t gif[4] = {0x47, 0x49, 0x46, 0x38};
  static const uint8_t jpeg[3] = {0xFF, 0xD8, 0xFF};
  if (!bytes || count < 1) return RASTERFORMAT_NONE;
  if (count >= 8 && matches(bytes, png, 8)) return RASTERFORMAT_PNG;
  // An icon needs 6 bytes although 4 are compared, so a 5-byte input with the icon signature is
  // not recognised.
  if (count >= 6) {
    if (matches(bytes, ico, 4)) return RASTERFORMAT_ICO;
    if (matches(bytes, gif, 4) && (bytes[4] == 0x37 || bytes[4] == 0x39) && bytes[5] == 0x61) return RASTERFORMAT_GIF;
  }
  if (count >= 3 && matches(bytes, jpeg, 3)) return RASTERFORMAT_JPEG;
  // Two bytes decide, so any input that starts with BM goes to the BMP loader.
  if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return RASTERFORMAT_BMP;
  return RASTERFORMAT_NONE;
}

void RASTERIMAGE_DESTROY(RASTERIMAGE* image) {
  if (!image) return;
  // The buffer goes first, while the record still holds the pointer to it.
  if (image->IMAGE) BACKEND_DESTROYIMAGE(image->IMAGE);
  delete image;
}

bool RASTERIMAGE_VALIDATEDIMENSIONS(int64_t width, int64_t height, std::string* error) {
  // Tested before the upper limit, so 0 x 5,000 is reported as not positive. 4,096 passes and
  // 4,097 does not.
  if (width <= 0 || height <= 0) {
    setError(error, MESSAGE_NOTPOSITIVE);
    return false;
  }
  if (width > RASTERIMAGE_MAXSIDE || height > RASTERIMAGE_MAXSIDE) {
    setError(error, MESSAGE_TOOLARGE);
    return false;
  }
  return true;
}

// Owns `buffer` from the call on, whatever the outcome: the record keeps it or it is destroyed
// here. A caller that also freed it after a failure would free it twice.
bool RASTERIMAGE_NEWRECORD(BACKENDIMAGE* buffer, int32_t width, int32_t height, int64_t format,
                           int64_t transparency, RASTERIMAGE** image, std::string* error) {
  // The nothrow form gives null when memory runs out, so the failure can be reported through
  // `error` like the others.
  RASTERIMAGE* record = new (std::nothrow) RASTERIMAGE{};
  if (!record) {
    BACKEND_DESTROYIMAGE(buffer);
    *image = nullptr;
    setError(error, MESSAGE_NORECORD);
    return false;
  }
  record->IMAGE = buffer;
  record->WIDTH = width;
  record->HEIGHT = height;
  record->FORMAT = format;
  record->TRANSPARENCY = transparency;
  *image = record;
  return true;
}

// A field of `width` bytes at `position`; false, value unchanged, when it
// does not lie wholly inside the `count` bytes.
static bool readField(const uint8_t* bytes, int64_t count, int64_t position, int width, bool little, uint32_t* value) {
  // A negative number cast to size_t would turn into a huge one, so it is refused before the
  // casts.
  if (count < 0 || position < 0) return false;
  uint64_t field = 0;
  const bool ok = little ? BYTECODECPEEKLE(bytes, static_cast<size_t>(count), static_cast<size_t>(position), width, field)
                         : BYTECODECPEEKBE(bytes, static_cast<size_t>(count), static_cast<size_t>(position), width, field);
  // The readers below ask for 2 or 4 bytes, so the 64-bit field fits in 32 bits without loss.
  if (ok) *value = static_cast<uint32_t>(field);
  return ok;
}

// The bytes 34 12 in hex give 0x1234 here and 0x3412 in the big-endian reader.
bool RASTERIMAGE_READU16LE(const uint8_t* bytes, int64_t count, int64_t position, uint32_t* value) {
  return readField(bytes, count, position, 2, true, value);
}

bool RASTERIMAGE_READU16BE(const uint8_t* bytes, int64_t count, int64_t position, uint32_t* value) {
  return readField(bytes, count, position, 2, false, value);
}

bool RASTERIMAGE_READU32LE(const uint8_t* bytes, int64_t count, int64_t position, uint32_t* value) {
  return readField(bytes, count, position, 4, true, value);
}

bool RASTERIMAGE_READU32BE(const uint8_t* bytes, int64_t count, int64_t position, uint32_t* value) {
  return readField(bytes, count, position, 4, false, value);
}

// The out record is nulled and the error emptied before the first check, so every early return
// leaves both in a known state.
bool RASTERIMAGE_LOADMEMORY(const uint8_t* bytes, int64_t count, RASTERIMAGE** image, std::string* error) {
  *image = nullptr;
  if (error) error->clear();
  if (!bytes || count < 1 || count > RASTERIMAGE_MAXBYTES) {
    setError(error, MESSAGE_BYTECOUNT);
    return false;
  }
  // The signature alone picks the decoder. BMP and PNG go through rasterLoadGfxMemory, so a
  // replaced LOADGFXMEMORY can stand in for the staging.
  switch (RASTERIMAGE_DETECTFORMAT(bytes, count)) {
    case RASTERFORMAT_ICO: return RASTERICO_DECODE(bytes, count, image, error);
    case RASTERFORMAT_GIF: return RASTERGIF_DECODE(bytes, count, image, error);
    case RASTERFORMAT_JPEG: return RASTERJPEG_DECODE(bytes, count, image, error);
    case RASTERFORMAT_BMP: return rasterLoadGfxMemory(bytes, count, RASTERFORMAT_BMP, image, error);
    case RASTERFORMAT_PNG: return rasterLoadGfxMemory(bytes, count, RASTERFORMAT_PNG, image, error);
    default: setError(error, MESSAGE_SIGNATURE); return false;
  }
}

namespace {

// A refused read in the loader's words.
void readRefused(std::string* error, ATOMICFILEREADFAILURE failure, const std::string& path) {
  switch (failure) {
    case ATOMICFILEREADFAILURE::SIZE: setError(error, MESSAGE_FILESIZE); break;
    case ATOMICFILEREADFAILURE::READ: setError(error, (MESSAGE_READFAILED + path).c_str()); break;
    // Any failure other than SIZE or READ is reported as a file that cannot be opened.
    default: setError(error, (MESSAGE_CANNOTOPEN + path).c_str()); break;
  }
}

}  // namespace

bool RASTERIMAGE_READFILEBYTES(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
  // A path of spaces alone counts as empty; any other path is passed on untrimmed.
  if (path.find_first_not_of(' ') == std::string::npos) {
    setError(error, MESSAGE_EMPTYPATH);
    return false;
  }
  // The one bounded reader: a pipe or a device is refused without waiting,
  // and a size above the limit before anything is allocated.
  ATOMICFILEREADFAILURE failure = ATOMICFILEREADFAILURE::NONE;
  if (!ATOMICFILEREAD(path, static_cast<size_t>(RASTERIMAGE_MAXBYTES), bytes, nullptr, &failure)) {
    readRefused(error, failure, path);
    return false;
  }
  // A successful read can still give no bytes, and that is refused with the size message.
  if (bytes.empty()) {
    setError(error, MESSAGE_FILESIZE);
    return false;
  }
  return true;
}

// The caller passes the same `pieces` and `bytes` on each call, as they carry the progress. True
// with *done false means call again. After *done or a refusal OPENED stays -1 although the file is
// closed, so another read needs a fresh RASTERFILEPIECES.
bool RASTERIMAGE_READFILEPIECES(const std::string& path, RASTERFILEPIECES& pieces, std::vector<uint8_t>& bytes,
                                double start, double seconds, bool* done, std::string* error) {
  *done = false;
  if (!pieces.OPENED) {
    if (path.find_first_not_of(' ') == std::string::npos) {
      setError(error, MESSAGE_EMPTYPATH);
      return false;
    }
    ATOMICFILEREADFAILURE failure = ATOMICFILEREADFAILURE::NONE;
    if (!ATOMICFILEOPENREAD(path, pieces.FILE, nullptr, &failure)) {
      readRefused(error, failure, path);
      return false;
    }
    // The size is checked before OPENED is set, so the file has to be closed here.
    if (pieces.FILE.SIZE == 0 || pieces.FILE.SIZE > static_cast<uint64_t>(RASTERIMAGE_MAXBYTES)) {
      ATOMICFILECLOSEREAD(pieces.FILE);
      setError(error, MESSAGE_FILESIZE);
      return false;
    }
    pieces.OPENED = -1;
    pieces.READ = 0;
    bytes.clear();
  }
  const uint64_t size = pieces.FILE.SIZE;
  // The buffer grows a piece at a time, so that its fresh memory comes in
  // with the pieces rather than all in the first.
  for (bool first = true; pieces.READ < size; first = false) {
    // The first piece skips the clock, so each call makes progress even when its time is already
    // spent. With `seconds` at 0.016, no new piece starts once 0.008 has passed.
    if (!first && seconds > 0 && rasterElapsedSince(start) >= seconds / 2) return true;
    // A file of 600,000 bytes comes in pieces of 262,144, 262,144 and 75,712.
    const uint64_t piece = std::min<uint64_t>(size - pieces.READ, RASTERIMAGE_FILEPIECEBYTES);
    bytes.resize(static_cast<size_t>(pieces.READ + piece));
    const int64_t got = ATOMICFILEREADPART(pieces.FILE, pieces.READ, static_cast<size_t>(piece), bytes.data() + pieces.READ);
    if (got < 0) {
      ATOMICFILECLOSEREAD(pieces.FILE);
      readRefused(error, ATOMICFILEREADFAILURE::READ, path);
      return false;
    }
    // Advances by what was really read, so after a short read the next turn asks again from that
    // point.
    pieces.READ += static_cast<uint64_t>(got);
    if (got == 0) break;  // a file cut short since it was opened is read as it now stands
  }
  // Drops the part of the last piece that no read filled.
  bytes.resize(static_cast<size_t>(pieces.READ));
  // One byte more than the file held at its opening: a file growing under
  // the reader is refused rather than cut short.
  uint8_t beyond = 0;
  const int64_t more = ATOMICFILEREADPART(pieces.FILE, pieces.READ, 1, &beyond);
  ATOMICFILECLOSEREAD(pieces.FILE);
  // 1 means the file has grown and a negative answer means the read failed; both are refused. The
  // reader is closed before the test, so it is closed on either path.
  if (more != 0) {
    readRefused(error, ATOMICFILEREADFAILURE::READ, path);
    return false;
  }
  if (bytes.empty()) {
    setError(error, MESSAGE_FILESIZE);
    return false;
  }
  *done = true;
  return true;
}

// Clock readings start again at midnight: a start 10 seconds before it and a reading 5 seconds
// after it give 15. Only one midnight can be made up for, so spans must stay under a day.
double rasterElapsedSince(double start) {
  double now = BACKEND_CLOCK();
  if (start > now) now += BACKEND_DAYSECONDS;  // past midnight
  return now - start;
}

bool RASTERIMAGE_LOADFILEBYTES(const std::string& path, const std::vector<uint8_t>& bytes, RASTERIMAGE** image,
                               std::string* error) {
  const int64_t count = static_cast<int64_t>(bytes.size());
  const int64_t format = RASTERIMAGE_DETECTFORMAT(bytes.data(), count);
  // These two formats are loaded from the file already on disk; RASTERIMAGE_LOADMEMORY would stage
  // a second copy first. Empty bytes detect as no format and are refused there.
  if (format == RASTERFORMAT_BMP || format == RASTERFORMAT_PNG)
    return RASTERIMAGE_LOADGFXFILE(path, bytes.data(), count, format, image, error);
  return RASTERIMAGE_LOADMEMORY(bytes.data(), count, image, error);
}

bool RASTERIMAGE_LOADFILE(const std::string& path, RASTERIMAGE** image, std::string* error) {
  *image = nullptr;
  if (error) error->clear();
  std::vector<uint8_t> bytes;
  // A failed read has already set its message, and *image is still null from above.
  if (!RASTERIMAGE_READFILEBYTES(path, bytes, error)) return false;
  return RASTERIMAGE_LOADFILEBYTES(path, bytes, image, error);
}
