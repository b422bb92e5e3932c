// Screen snapshot files: what the window shows, whole or a rectangle of it,
// saved as an uncompressed 24-bit BMP (a 54-byte header, rows bottom-up, each
// padded to a multiple of 4 bytes, pixels blue, green, red). The pixels are
// the shown page's physical pixels, so the file holds exactly what the user
// sees. Only 24- and 32-bit screens are saved, and files up to 512 MiB.
//
// The whole file is built in memory and saved through the one atomic saver
// without a backup: an existing snapshot is replaced whole or, when anything
// fails (a full disk among it), stays as it was, and the answer is false.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Saves the whole screen (the result is dropped).
void BACKEND_SAVESNAPSHOT(const char* path);
// Saves the physical rectangle (x, y, width, height); 0, 0, 0, 0 is the
// whole screen. True when the file was written. When the file system refused
// it, `message` (when given) holds the reason, a full sentence naming the
// path; a refused rectangle, screen or path leaves it empty.
[[nodiscard]] bool BACKEND_SAVESNAPSHOTREGION(const char* path, int64_t x, int64_t y, int64_t width, int64_t height,
                                              std::string* message = nullptr);

// Append to the file being built: one byte (the value's low 8 bits), or a
// 16- or 32-bit value least significant byte first.
void BACKEND_WRITEBMPBYTE(std::vector<uint8_t>& file, int64_t value);
void BACKEND_WRITEBMPU16(std::vector<uint8_t>& file, int64_t value);
void BACKEND_WRITEBMPU32(std::vector<uint8_t>& file, int64_t value);
