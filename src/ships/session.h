// Session files: the one byte form of a whole match. The client saves and
// resumes a match with it, the campaign save embeds its bytes and the
// multiplayer host sends them as snapshots; nothing else serialises a
// GAMESTATE.
//
// The form is a flat little-endian sequence without tags or padding: the
// magic "MVS1", the version byte 36, then the operations, world and
// participants sections, each repeated group preceded by its count. Longs are
// 4 bytes (two's complement), doubles 8 bytes (IEEE binary64), texts a length
// byte and that many bytes. A file is valid only when it is consumed exactly
// and the match it describes passes SESSIONGAMEISVALID; every other input is
// refused with false and changes nothing. The largest valid file stays below
// 128 KB, which is also the most a load will read.
//
// Truth values follow the rules engine: procedures return true/false, and the
// flags inside the records are -1/0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "rules/records.h"

constexpr uint8_t SESSIONMAGIC[4] = {'M', 'V', 'S', '1'};
constexpr uint8_t SESSIONVERSION = 36;
constexpr size_t SESSIONHEADERBYTES = 5;
constexpr size_t SESSIONMAXBYTES = 128 * 1024;

// The fixed path under which the client keeps a match that is not part of a campaign.
constexpr std::string_view SESSIONDEFAULTPATH = "build/morvek_session.mvs";

// ---- Whole matches --------------------------------------------------------

// Appends the session bytes of `state` to `bytes`. False, with `bytes` as it
// was, when the state fails SESSIONGAMEISVALID or holds a value that a 4-byte
// long cannot carry (it would come back different, so it is not written).
bool SESSIONENCODE(const GAMESTATE& state, std::vector<uint8_t>& bytes);

// Reads session bytes into a fresh state and, only when all of them were
// consumed and the state is valid, replaces `state` with it. False, with
// `state` untouched, otherwise (allocation failure included).
bool SESSIONDECODE(GAMESTATE& state, const uint8_t* bytes, size_t size);

// Saves `state` under `path` through the shared temporary-file-and-rename
// helper: true only when the new file is in place. An empty path or an invalid
// state is refused before the file system is touched; a failed write leaves
// the earlier file as it was.
bool CLONESESSIONSAVE(const GAMESTATE& state, std::string_view path);

// Loads the session file at `path` into `state`; true when the file was
// accepted and `state` replaced, false with `state` untouched otherwise.
bool CLONESESSIONLOAD(GAMESTATE& state, std::string_view path);

// Makes `live` a copy of `loaded`. Texts are stored inline in the records, so
// the copy shares nothing with `loaded`.
void SESSIONREPLACEGAMESTATE(GAMESTATE& live, const GAMESTATE& loaded);

// ---- Primitives -----------------------------------------------------------

// Appends to a byte buffer. LOST is set once a value did not fit its 4-byte
// long; the encoder then refuses the whole match.
struct SESSIONWRITER {
  std::vector<uint8_t>* BYTES = nullptr;
  bool LOST = false;
};

// A bounded view of outside bytes: every read checks that its bytes lie
// inside SIZE before it touches them, and POSITION advances past what it took.
struct SESSIONREADER {
  const uint8_t* BYTES = nullptr;
  size_t SIZE = 0;
  size_t POSITION = 0;
};

void SESSIONWRITELONG(SESSIONWRITER& writer, int64_t value);
void SESSIONWRITEDOUBLE(SESSIONWRITER& writer, double value);
template <size_t N>
void SESSIONWRITETEXT(SESSIONWRITER& writer, const FIXEDTEXT<N>& text);
void SESSIONWRITETEXTBYTES(SESSIONWRITER& writer, std::string_view text);

// True when `count` bytes starting at `position` lie inside `size` (a count of
// 0 is readable at the very end).
bool SESSIONCANREAD(size_t position, size_t count, size_t size);
bool SESSIONREADLONG(SESSIONREADER& reader, int64_t& value);
// One long into each of the fields, in order; stops at the first that fails.
bool SESSIONREADLONGS(SESSIONREADER& reader, std::initializer_list<int64_t*> fields);
// A long that must lie in lo..hi; the position advances only when it does.
bool SESSIONREADLONGINRANGE(SESSIONREADER& reader, int64_t lo, int64_t hi, int64_t& value);
bool SESSIONREADMOVEMENTVALUE(SESSIONREADER& reader, int32_t& value);
// A double that is a number within -1e12..1e12 (SESSIONVALUEISFINITE).
bool SESSIONREADDOUBLE(SESSIONREADER& reader, double& value);
// A text of at most `maximum` bytes; `text` views the reader's bytes.
bool SESSIONREADTEXT(SESSIONREADER& reader, int64_t maximum, std::string_view& text);

// ---- Ship records ---------------------------------------------------------

// One ship: identity and device values, energy pool, operational state,
// device conditions, critical history, then the five fire controls (photon,
// pulser, disruptor, drone, plasma), each followed by its open flag.
void SESSIONWRITESHIP(SESSIONWRITER& writer, const CLONESHIP& ship);
// Rounds left, target count and the used target pairs; not the open flag.
void SESSIONWRITEFIRECONTROL(SESSIONWRITER& writer, const FIRECONTROLRECORD& record);
// Reads one ship record into `ship`, which the caller hands in zeroed; each
// fire control must pass SESSIONFIRECONTROLISVALID as soon as it is read.
bool SESSIONREADSHIP(SESSIONREADER& reader, CLONESHIP& ship);
bool SESSIONREADFIRECONTROL(SESSIONREADER& reader, FIRECONTROLRECORD& record);

// ---- Validation -----------------------------------------------------------
// Pure checks that stop at the first rule that fails. Together they are the
// definition of a consistent match state.

bool SESSIONBINARYFLAGISVALID(int64_t value);            // 0 or -1
bool SESSIONVALIDINDEX(int64_t value, int64_t count);    // -1 <= value < count
bool SESSIONVALUEISFINITE(double value);                 // a number within -1e12..1e12

bool SESSIONGAMEISVALID(const GAMESTATE& state);
bool SESSIONGAMEHEADERISVALID(const GAMESTATE& state);
bool SESSIONOPERATIONSSTATEISVALID(const GAMESTATE& state);
bool SESSIONQUEUEDORDERSAREVALID(const GAMESTATE& state);
bool SESSIONWORLDRECORDISVALID(const GAMESTATE& state, int64_t slot);
bool SESSIONSHIPISVALID(const CLONESHIP& ship, int64_t worldCount, int64_t shipCount);
bool SESSIONSHIPSTATICVALUESAREVALID(const CLONESHIP& ship);
bool SESSIONSHIPENERGYBANKINDICESAREVALID(const CLONESHIP& ship);
bool SESSIONSHIPOPERATIONALSTATEISVALID(const CLONESHIP& ship);
bool SESSIONFIRECONTROLSTATESAREEXCLUSIVE(const CLONESHIP& ship);
bool SESSIONENERGYISVALID(const ENERGYPOOL& pool);
bool SESSIONFIRECONTROLISVALID(const FIRECONTROLRECORD& record);
bool SESSIONSHIPAVAILABILITYISVALID(const GAMESTATE& state, int64_t ship);
bool SESSIONACTIVEFIRECONTROLTARGETSAREVALID(const GAMESTATE& state, int64_t ship);
// The drone, plasma and hazard records of world slot k against that slot.
bool SESSIONPROJECTILESAREVALID(const GAMESTATE& state, int64_t slot);

template <size_t N>
void SESSIONWRITETEXT(SESSIONWRITER& writer, const FIXEDTEXT<N>& text) {
  SESSIONWRITETEXTBYTES(writer, text.VIEW());
}
