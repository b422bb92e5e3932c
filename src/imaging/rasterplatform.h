// What the raster decoders ask of the graphics layer and the file system,
// behind slots a test can replace: the buffer maker, the image query, the
// BMP and PNG file loader, the steps that stage bytes in a scratch file, and
// the whole staged load (a fuzz target swaps in an in-memory one so that no
// directory is made per input). Null slots use the real services.
#pragma once
#include <cstdint>
#include <string>

#include "platform/image.h"

struct RASTERIMAGE;

// The steps of a staged load a test can make fail.
enum class RASTERSTAGESTEP { CREATEDIRECTORY, CREATEFILE, WRITE, CLOSE, REMOVEFILE, REMOVEDIRECTORY };

struct RASTERPLATFORM {
  BACKENDIMAGE* (*CREATEIMAGE)(int64_t width, int64_t height, uint32_t fill, int64_t depth) = nullptr;
  int64_t (*QUERYIMAGE)(const BACKENDIMAGE* image, BACKENDIMAGEINFO* info) = nullptr;
  int64_t (*LOADIMAGEFILE)(const char* path, BACKENDIMAGE* image) = nullptr;
  // 0 lets the step run; any other answer is the errno it fails with.
  int (*FAULT)(RASTERSTAGESTEP step) = nullptr;
  bool (*LOADGFXMEMORY)(const uint8_t* bytes, int64_t count, int64_t format, RASTERIMAGE** image,
                        std::string* error) = nullptr;
};

// Replaces the slots (a default record puts the real services back).
void RASTERIMAGE_SETPLATFORM(const RASTERPLATFORM& platform);

// The services as the decoders call them.
BACKENDIMAGE* rasterCreateImage(int64_t width, int64_t height, uint32_t fill);
// A buffer whose pixels the caller writes every one of before the buffer is
// read or shown, and destroys on any failure: the graphics layer's unfilled
// image, or, where a test replaced the buffer maker, that maker's buffer
// filled with `fill`.
BACKENDIMAGE* rasterCreateUnfilledImage(int64_t width, int64_t height, uint32_t fill);
// The same whose memory comes in as it is first written (the graphics
// layer's untouched image), for a buffer written over several calls.
BACKENDIMAGE* rasterCreateUntouchedImage(int64_t width, int64_t height, uint32_t fill);
// The memory of such a buffer's first rows made present (the graphics
// layer's BACKEND_PRESENTIMAGEROWS, which 0 rows only asks); the rows now
// present, all of them for a buffer a test's maker made.
int64_t rasterPresentRows(BACKENDIMAGE* image, int64_t rows);
int64_t rasterQueryImage(const BACKENDIMAGE* image, BACKENDIMAGEINFO* info);
// Seconds since a reading of the clock, across midnight.
double rasterElapsedSince(double start);
int64_t rasterLoadImageFile(const char* path, BACKENDIMAGE* image);
int rasterStageFault(RASTERSTAGESTEP step);
// True while no test has replaced the buffer maker, the image query or the
// file loader.
bool rasterRealServices();
[[nodiscard]] bool rasterLoadGfxMemory(const uint8_t* bytes, int64_t count, int64_t format, RASTERIMAGE** image,
                         std::string* error);
// The image query the decoders make of a buffer they just created: status 0,
// 4 bytes per pixel, a pixel address, the expected size, a pitch of at least
// 4 x width and memory for every row. False when any answer is off.
[[nodiscard]] bool rasterQueryTarget(const BACKENDIMAGE* image, int64_t width, int64_t height, BACKENDIMAGEINFO* info);

