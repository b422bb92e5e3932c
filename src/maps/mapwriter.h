// The map writer: the rules a map must meet to be saved, the serialiser of
// the map file layout (mapfile.h) and the crash-safe save.
//
// A save checks the rules, serialises the map (setting its HASH), and hands
// the bytes to the shared saver: they go to a new, exclusively created
// "<path>.tmp-XXXXXX" beside the file (a leftover "<path>.tmp" of an older
// save is removed first), are flushed to the disk and read back as a map
// file, which must match the map on hash, counts and name, before the one
// rename puts them in place. The previous file stays as "<path>.bak"
// (replacing an older one); a save to a new path makes none. At every moment
// the path holds the old map or the new one, and a failed save leaves the old
// one as it was and no temporary file behind.
//
// No procedure shows a message: the editor screens word what the user sees,
// and a save the file system refused hands them its reason, a full sentence
// naming the path.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "maps/mapfile.h"

constexpr size_t VARDANEMAPMAXPATH = 1024;
constexpr int64_t VARDANEMAPSAVEMAXOBJECTS = 24;  // six world slots stay free for transient objects

// True when the map meets every save rule.
[[nodiscard]] bool VARDANEMAPVALIDATEFORSAVE(const VARDANEMAPSTATE& map);

// Builds the file bytes; on success stores the file's hash in map.HASH.
[[nodiscard]] bool VARDANEMAPWRITERSERIALIZE(VARDANEMAPSTATE& map, std::vector<uint8_t>& bytes);

// The whole save; true when the new file is in place. map.HASH is updated as
// soon as serialisation succeeds, also when a later step fails. When the file
// system refused the save, `message` (when given) holds the reason; it is left
// empty when the map or the path broke a save rule.
[[nodiscard]] bool VARDANEMAPSAVE(VARDANEMAPSTATE& map, std::string_view path, std::string* message = nullptr);

// False for an empty path; true when afterwards no file is at the path.
[[nodiscard]] bool VARDANEMAPWRITERREMOVEOWNEDFILE(std::string_view path);

// Renames `from` to a free `to`; false with both untouched when either path is
// empty, `from` is no file or something is already at `to`.
[[nodiscard]] bool VARDANEMAPWRITERMOVEOWNEDFILE(std::string_view from, std::string_view to);

// At most `maximum` bytes, each 32..126, and not empty when `required`.
[[nodiscard]] bool VARDANEMAPWRITERTEXTVALID(std::string_view text, int64_t maximum, bool required);

// Index of the first object with that stable id, or -1.
int64_t VARDANEMAPWRITEROBJECTINDEX(const VARDANEMAPSTATE& map, int64_t stableId);

// FNV-1a of every byte.
uint32_t VARDANEMAPWRITERHASH(std::span<const uint8_t> bytes);

// Appenders, low byte first; a signed value goes as its two's complement.
void VARDANEMAPWRITERAPPENDU8(std::vector<uint8_t>& bytes, int64_t value);
void VARDANEMAPWRITERAPPENDU16(std::vector<uint8_t>& bytes, int64_t value);
void VARDANEMAPWRITERAPPENDU32(std::vector<uint8_t>& bytes, uint32_t value);
void VARDANEMAPWRITERAPPENDI32(std::vector<uint8_t>& bytes, int64_t value);
// The text's bytes, then spaces up to the width; a longer text goes whole.
void VARDANEMAPWRITERAPPENDTEXT(std::vector<uint8_t>& bytes, std::string_view text, size_t width);
// The two or four bytes of a value, not appended.
std::string VARDANEMAPWRITERU16TEXT(int64_t value);
std::string VARDANEMAPWRITERU32TEXT(uint32_t value);
