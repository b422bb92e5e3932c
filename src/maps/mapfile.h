// Map files: an authored playing field of up to thirty objects and eight
// player slots, stored as a ".VDM" file (magic "VDM1", version 1 or 2). This
// file holds the records, the file hash and the reader: the bounded whole-file
// read and the parser that turns the bytes into a map or refuses them whole.
//
// Layout (offsets from 0, integers little-endian, n objects):
//   0 "VDM1" | 4 version u16 (1 or 2) | 6 object count u16 (1..30)
//   8 slot count u8 (1..8) | 9 reserved 0 | 10 hash u32 (non-zero)
//   14 name [32] | 46 description [32] | 78 eight slots of 4 bytes
//   110 n object records of 66 bytes | version 2 only: trailing text (>= 1 byte)
// A slot is team u8, controller u8 (0 none, 1 human, 2 robot), stable id
// u16; slots at and beyond the count are all zero. An object is stable id u16,
// kind u8, class code u8, team u8, tags u32, scan profile u8, x i32, y i32,
// name [32], template code [16].
//
// Text fields are cut before their first NUL byte and lose leading and
// trailing spaces (spaces only: a tab stays). The hash is the 32-bit FNV-1a of
// the whole file with the four hash bytes taken as 0.
//
// The parser checks the layout and the slot cross-references only; whether a
// text is printable or a template code names a known ship is a rule of saving
// (mapwriter.h), so a file can load without being savable. Every refusal is a
// plain false: the callers word the message. Nothing here keeps state.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "common/worldrecord.h"
#include <string_view>
#include <vector>

constexpr int64_t VARDANEMAPMAXOBJECTS = 30;
constexpr int64_t VARDANEMAPMAXSLOTS = 8;
constexpr size_t VARDANEMAPHEADERSIZE = 110;
constexpr size_t VARDANEMAPOBJECTSIZE = 66;
constexpr size_t VARDANEMAPMAXFILESIZE = 65536;
constexpr size_t VARDANEMAPTEXTWIDTH = 32;
constexpr size_t VARDANEMAPTEMPLATEWIDTH = 16;
constexpr uint32_t VARDANEMAPNONPARTICIPANTTAG = 0x80000000u;  // enters the world, never made a ship

enum VARDANEMAPCONTROLLER : int64_t {
  VARDANEMAPCONTROLLER_NONE = 0,
  VARDANEMAPCONTROLLER_HUMAN = 1,
  VARDANEMAPCONTROLLER_ROBOT = 2,
};

struct VARDANEMAPOBJECT {
  int64_t STABLEID = 0;  // 1..65,535, unique within the map
  WORLDKIND KIND = WORLDKIND_SHIP;
  uint8_t CLASSCODE = 0;
  uint8_t TEAM = 0;  // 0..7
  uint32_t TAGS = 0;
  uint8_t SCANPROFILE = 0;  // 0..3
  int64_t X = 0;
  int64_t Y = 0;
  std::string NAME;
  std::string TEMPLATECODE;  // required for ships and starbases
};

// The file's versions: the objects alone, or the objects followed by a
// standalone mission's text.
constexpr int64_t VARDANEMAPVERSIONPLAIN = 1, VARDANEMAPVERSIONSTANDALONE = 2;

struct VARDANEMAPSTATE {
  int64_t VERSION = 0;  // 0 in an empty state, else a VARDANEMAPVERSION*
  uint32_t HASH = 0;
  std::string NAME;
  std::string DESCRIPTION;
  std::string TRAILINGTEXT;  // opaque bytes behind the objects of a version 2 file
  int64_t OBJECTCOUNT = 0;
  int64_t SLOTCOUNT = 0;
  int64_t SLOTTEAM[VARDANEMAPMAXSLOTS] = {};  // -1 for a slot at or beyond the count
  int64_t SLOTCONTROLLER[VARDANEMAPMAXSLOTS] = {};
  int64_t SLOTSTABLEID[VARDANEMAPMAXSLOTS] = {};
  VARDANEMAPOBJECT OBJECTS[VARDANEMAPMAXOBJECTS];
};

// The empty map every reader starts from: version 0, no objects, no slots,
// every slot team -1.
void VARDANEMAPINITIALIZE(VARDANEMAPSTATE& map);

// Reads a whole map file of 110 to 65,536 bytes (a regular file only; a
// larger one is refused before anything is allocated). `out` is empty unless
// the call succeeds.
[[nodiscard]] bool VARDANEMAPREADFILE(std::string_view path, std::vector<uint8_t>& out);

// Fills `map` from the bytes; true when they are a valid map file. On false
// the map may hold what was read before the failing check: callers parse into
// a scratch state (VARDANEMAPLOADBYTES does).
[[nodiscard]] bool VARDANEMAPPARSE(VARDANEMAPSTATE& map, std::span<const uint8_t> bytes);

// FNV-1a of the bytes with positions 11 to 14 (the stored hash) taken as 0.
uint32_t VARDANEMAPHASH(std::span<const uint8_t> bytes);

// Byte readers at 1-based positions; false, with the value untouched, when a
// byte lies before position 1 or beyond the end.
[[nodiscard]] bool VARDANEMAPREADU8(std::span<const uint8_t> bytes, int64_t position, int64_t& value);
[[nodiscard]] bool VARDANEMAPREADU16(std::span<const uint8_t> bytes, int64_t position, int64_t& value);
[[nodiscard]] bool VARDANEMAPREADU32(std::span<const uint8_t> bytes, int64_t position, uint32_t& value);
[[nodiscard]] bool VARDANEMAPREADI32(std::span<const uint8_t> bytes, int64_t position, int64_t& value);

// A text field of `width` bytes at a 1-based position, cut before the first
// NUL and trimmed of spaces; `text` is emptied first.
[[nodiscard]] bool VARDANEMAPREADTEXT(std::span<const uint8_t> bytes, int64_t position, int64_t width, std::string& text);


// The three stages of the parse, in the order it runs them.
[[nodiscard]] bool VARDANEMAPPARSESLOTS(VARDANEMAPSTATE& map, std::span<const uint8_t> bytes);
[[nodiscard]] bool VARDANEMAPPARSEOBJECTS(VARDANEMAPSTATE& map, std::span<const uint8_t> bytes);
[[nodiscard]] bool VARDANEMAPVALIDATESLOTS(const VARDANEMAPSTATE& map);

// Spaces only are trimmed here, never tabs or line ends.
std::string_view VARDANEMAPTRIMSPACES(std::string_view text);
