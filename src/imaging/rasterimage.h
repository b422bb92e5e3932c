// Raster images: the decoded-image record the picture box and the HTML viewer
// draw, and the two ways to get one, from a file or from image bytes in
// memory. BMP and PNG go to the graphics layer's own file loader (bytes in
// memory are staged in a scratch directory that belongs to the call); ICO,
// GIF and baseline JPEG are decoded here (rasterico.h, rastergif.h,
// rasterjpeg.h).
//
// Limits: at most 33,554,432 bytes of input and 4,096 pixels a side. Every
// operation that can fail empties its error text on entry and leaves one
// fixed message in it on failure; a failed load leaves the out record null
// and nothing allocated. Everything runs on the caller's thread and keeps no
// state between calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/atomicfile.h"

struct BACKENDIMAGE;

// Formats, as detection and the record number them.
enum : int64_t {
  RASTERFORMAT_NONE = 0,
  RASTERFORMAT_BMP = 1,
  RASTERFORMAT_PNG = 2,
  RASTERFORMAT_GIF = 3,
  RASTERFORMAT_JPEG = 4,
  RASTERFORMAT_ICO = 5,
};

constexpr int64_t RASTERIMAGE_MAXBYTES = 33554432;  // 32 MiB, from a file and from memory
constexpr int64_t RASTERIMAGE_MAXSIDE = 4096;

// A decoded image: 32-bit 0xAARRGGBB pixels, rows top to bottom, a fully
// transparent pixel 0. Made by the loaders, freed by RASTERIMAGE_DESTROY.
struct RASTERIMAGE {
  BACKENDIMAGE* IMAGE;   // owned by the record
  int32_t WIDTH;         // 1..4,096
  int32_t HEIGHT;        // 1..4,096
  int64_t FORMAT;        // RASTERFORMAT_BMP .. RASTERFORMAT_ICO
  int64_t TRANSPARENCY;  // -1 for PNG, ICO and a GIF with a transparent index; else 0
};

// The format of the bytes by their signature, 0 when none matches or the
// span is unusable (no bytes, or a count below 1).
int64_t RASTERIMAGE_DETECTFORMAT(const uint8_t* bytes, int64_t count);
// Frees the record and its image buffer; null is ignored.
void RASTERIMAGE_DESTROY(RASTERIMAGE* image);

// Reads and decodes the file at `path` (used as given; at most 32 MiB).
[[nodiscard]] bool RASTERIMAGE_LOADFILE(const std::string& path, RASTERIMAGE** image, std::string* error);
// The two halves of RASTERIMAGE_LOADFILE: the bounded read of the file (an
// empty path, a file that cannot be read, an empty one or one above 32 MiB
// is refused with the loader's message), then the decoding of its bytes.
[[nodiscard]] bool RASTERIMAGE_READFILEBYTES(const std::string& path, std::vector<uint8_t>& bytes, std::string* error);
// The same read a piece of 256 KiB at a time, for a caller with a frame's
// budget: each call reads pieces while half of `seconds` since the clock
// reading `start` is left, at least one, and with no time given
// (`seconds` 0 or less) all of them. False with the read's message when it
// is refused as above or the file grows while it is read (the reader is
// then closed); *done once every byte is in. The reader starts closed and
// is closed again when the bytes are all in; its holder closes it when it
// gives up early.
constexpr int64_t RASTERIMAGE_FILEPIECEBYTES = 262144;
struct RASTERFILEPIECES {
  ATOMICFILEREADER FILE;
  int64_t OPENED = 0;  // -1 once the file is open
  uint64_t READ = 0;   // bytes in so far
};
[[nodiscard]] bool RASTERIMAGE_READFILEPIECES(const std::string& path, RASTERFILEPIECES& pieces,
                                              std::vector<uint8_t>& bytes, double start, double seconds, bool* done,
                                              std::string* error);
[[nodiscard]] bool RASTERIMAGE_LOADFILEBYTES(const std::string& path, const std::vector<uint8_t>& bytes,
                                             RASTERIMAGE** image, std::string* error);

// A file's decoding spread over calls, for a caller that has a frame's
// budget: each continue works for about `seconds` from the clock reading
// `start` and answers true once the outcome is known. The file is read in
// pieces first (RASTERIMAGE_READFILEPIECES); then a PNG file is decoded a
// few rows a call (a JPEG file an MCU row at a time, after a call that
// reads its markers and one that takes its buffer); every other file, and a
// PNG file while a test has replaced the graphics layer's services, is
// decoded whole by the call that reads its last piece. The outcome, the image's pixels included, is what RASTERIMAGE_LOADFILE
// gives for the same file. The take hands the outcome over once (the image
// to the caller); a job not finished, or taken already, takes false with no
// error text. Null when no memory is left for the job.
struct RASTERLOADJOB;
RASTERLOADJOB* RASTERIMAGE_BEGINLOADJOB(const std::string& path);
bool RASTERIMAGE_CONTINUELOADJOB(RASTERLOADJOB* job, double start, double seconds);
[[nodiscard]] bool RASTERIMAGE_TAKELOADJOB(RASTERLOADJOB* job, RASTERIMAGE** image, std::string* error);
// True once the job is finished and its outcome not yet taken.
bool RASTERIMAGE_LOADJOBREADY(const RASTERLOADJOB* job);
void RASTERIMAGE_DESTROYLOADJOB(RASTERLOADJOB* job);

// Decodes `count` image bytes.
[[nodiscard]] bool RASTERIMAGE_LOADMEMORY(const uint8_t* bytes, int64_t count, RASTERIMAGE** image, std::string* error);

// Fits the image into maxWidth x maxHeight in place, keeping its aspect ratio
// (a maximum of 0 or less sets no limit on that side). Without `enlarge`
// images are only reduced; `smooth` samples bilinearly, weighted by alpha.
// On failure the record is untouched.
[[nodiscard]] bool RASTERIMAGE_SCALETOFIT(RASTERIMAGE* image, int32_t maxWidth, int32_t maxHeight, std::string* error,
                            bool enlarge, bool smooth);

// The kit the decoders share.
// Both sides 1..4,096 (a side of 0 or less is reported first).
[[nodiscard]] bool RASTERIMAGE_VALIDATEDIMENSIONS(int64_t width, int64_t height, std::string* error);
// Wraps a finished image buffer in a new record; when the record cannot be
// made the buffer is destroyed, so the caller never has to.
[[nodiscard]] bool RASTERIMAGE_NEWRECORD(BACKENDIMAGE* buffer, int32_t width, int32_t height, int64_t format,
                           int64_t transparency, RASTERIMAGE** image, std::string* error);
// Bounded readers at a 0-based position; false (value untouched) unless the
// whole field lies within the count.
[[nodiscard]] bool RASTERIMAGE_READU16LE(const uint8_t* bytes, int64_t count, int64_t position, uint32_t* value);
[[nodiscard]] bool RASTERIMAGE_READU16BE(const uint8_t* bytes, int64_t count, int64_t position, uint32_t* value);
[[nodiscard]] bool RASTERIMAGE_READU32LE(const uint8_t* bytes, int64_t count, int64_t position, uint32_t* value);
[[nodiscard]] bool RASTERIMAGE_READU32BE(const uint8_t* bytes, int64_t count, int64_t position, uint32_t* value);

// BMP and PNG through the graphics layer. The file at `path` must hold
// `bytes` (already read, for the header); the loader refuses a picture whose
// size differs from the header's, so a file replaced in between is never
// written past the buffer.
[[nodiscard]] bool RASTERIMAGE_LOADGFXFILE(const std::string& path, const uint8_t* bytes, int64_t count, int64_t format,
                             RASTERIMAGE** image, std::string* error);
// The same bytes staged in a transient file inside a scratch directory made
// for this call, both removed again on every path.
[[nodiscard]] bool RASTERIMAGE_LOADGFXMEMORY(const uint8_t* bytes, int64_t count, int64_t format, RASTERIMAGE** image,
                               std::string* error);
// Makes "zibgui-raster-SSSSSSSS-BB-TT" (mode 0700, exclusively) under
// TMPDIR, TEMP, TMP or the current directory, in that order.
[[nodiscard]] bool RASTERIMAGE_CREATESCRATCHDIRECTORY(std::string* directory, std::string* error);
// The directory, trimmed of spaces, joined to the name with "/" (no second
// "/" when it already ends in one; an empty directory gives the name alone).
std::string RASTERIMAGE_JOINPATH(const std::string& directory, const std::string& name);

// The steps of smooth scaling: one output pixel from the four source pixels
// at (left, upper), (right, upper), (left, lower), (right, lower), weighted
// by the fractions and by each pixel's alpha; and one channel rounded and
// kept within 0..255.
uint32_t RASTERIMAGE_SMOOTHPIXEL(const uint32_t* upper, const uint32_t* lower, int64_t left, int64_t right,
                                 double fx, double fy);
uint32_t RASTERIMAGE_SCALEDCHANNEL(double value);
