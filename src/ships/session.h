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
#include <string>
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
[[nodiscard]] bool SESSIONENCODE(const GAMESTATE& state, std::vector<uint8_t>& bytes);

// Reads session bytes into a fresh state and, only when all of them were
// consumed and the state is valid, replaces `state` with it. False, with
// `state` untouched, otherwise (allocation failure included).
[[nodiscard]] bool SESSIONDECODE(GAMESTATE& state, const uint8_t* bytes, size_t size);

// Saves `state` under `path` through the shared temporary-file-and-rename
// helper: true only when the new file is in place. An empty path or an invalid
// state is refused before the file system is touched; a failed write leaves
// the earlier file as it was. When the file system refused the save,
// `message` (when given) holds the reason as a full sentence naming the path;
// it is left empty for a refused path or state.
[[nodiscard]] bool CLONESESSIONSAVE(const GAMESTATE& state, std::string_view path, std::string* message = nullptr);

// Loads the session file at `path` into `state`; true when the file was
// accepted and `state` replaced, false with `state` untouched otherwise.
// On false, `reason` (when given) says why in a few words without the path
// and without an end stop ("No such file or directory", "the file is
// damaged or is no saved session"), for a sentence that names the path.
[[nodiscard]] bool CLONESESSIONLOAD(GAMESTATE& state, std::string_view path, std::string* reason = nullptr);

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
// A length byte and the text; a text past 255 bytes cannot be stored whole
// and marks the writer LOST.
void SESSIONWRITETEXT(SESSIONWRITER& writer, std::string_view text);

// True when `count` bytes starting at `position` lie inside `size` (a count of
// 0 is readable at the very end).
[[nodiscard]] bool SESSIONCANREAD(size_t position, size_t count, size_t size);
[[nodiscard]] bool SESSIONREADLONG(SESSIONREADER& reader, int64_t& value);
[[nodiscard]] bool SESSIONREADMOVEMENTVALUE(SESSIONREADER& reader, int32_t& value);
// A double that is a number within -1e12..1e12 (SESSIONVALUEISFINITE).
[[nodiscard]] bool SESSIONREADDOUBLE(SESSIONREADER& reader, double& value);
// A text of at most `maximum` bytes; `text` views the reader's bytes.
[[nodiscard]] bool SESSIONREADTEXT(SESSIONREADER& reader, int64_t maximum, std::string_view& text);

// A copy of `text` that shares nothing with it: its bytes up to its length,
// NUL after them (the empty text for an empty one).
template <size_t N>
FIXEDTEXT<N> SESSIONCOPYTEXT(const FIXEDTEXT<N>& text);

// ---- Sections ---------------------------------------------------------------
// The readers of the file's sections, in file order. Each reads into a fresh
// state the caller zeroed and checks the ranges the file itself sets; the
// state as a whole is left to SESSIONGAMEISVALID. On a refusal the reader's
// POSITION stands at the start of what was refused (the field, or the
// fire-control record whose rules failed), so a caller can tell which check
// it was.

// The magic "MVS1" and the version byte 36.
[[nodiscard]] bool SESSIONREADHEADER(SESSIONREADER& reader);
// Phase, sub-turn, counts, the schedule of 1..30 participants and the 30
// operations records; the re-entry guard is set to 0.
[[nodiscard]] bool SESSIONREADOPERATIONSSTATE(SESSIONREADER& reader, GAMESTATE& state);
// The world count (0..30), each world object, then the interaction state.
[[nodiscard]] bool SESSIONREADWORLDSTATE(SESSIONREADER& reader, GAMESTATE& state);
// One world object record into slot `slot` (0..29).
[[nodiscard]] bool SESSIONREADWORLDOBJECT(SESSIONREADER& reader, GAMESTATE& state, int64_t slot);
[[nodiscard]] bool SESSIONREADDRONEPROJECTILE(SESSIONREADER& reader, DRONEPROJECTILERECORD& record);
[[nodiscard]] bool SESSIONREADPLASMAPROJECTILE(SESSIONREADER& reader, PLASMAPROJECTILERECORD& record);
[[nodiscard]] bool SESSIONREADENVIRONMENTALHAZARD(SESSIONREADER& reader, ENVIRONMENTALHAZARDRECORD& record);
// Reserved world slots (0..29), then each team's hailed object and choice.
[[nodiscard]] bool SESSIONREADINTERACTIONSTATE(SESSIONREADER& reader, GAMESTATE& state);
// Ship count (1..30), allocation and turn flags, rules mode (0..2), the two
// random words (0..65535 each), then every ship record.
[[nodiscard]] bool SESSIONREADPARTICIPANTS(SESSIONREADER& reader, GAMESTATE& state);

// ---- Ship records ---------------------------------------------------------

// One ship: identity and device values, energy pool, operational state,
// device conditions, critical history, then the five fire controls (photon,
// pulser, disruptor, drone, plasma), each followed by its open flag.
void SESSIONWRITESHIP(SESSIONWRITER& writer, const CLONESHIP& ship);
// Rounds left, target count and the used target pairs; not the open flag.
void SESSIONWRITEFIRECONTROL(SESSIONWRITER& writer, const FIRECONTROLRECORD& record);
// Reads one ship record into `ship`, which the caller hands in zeroed; each
// fire control must pass SESSIONFIRECONTROLISVALID as soon as it is read.
[[nodiscard]] bool SESSIONREADSHIP(SESSIONREADER& reader, CLONESHIP& ship);
// The parts of one ship record, in file order: name, class code, flags,
// sensors, masking and power; the sensor to disruptor banks and values; the
// drone values; plasma, warp, world object, deflector, photon and damage
// control; the energy pool (0..64 banks); deflector, movement, repair
// roster (0..64 entries of 0..100), device conditions and critical history;
// the five fire controls, each through SESSIONREADFIRECONTROL and its open
// flag and held to SESSIONFIRECONTROLISVALID.
[[nodiscard]] bool SESSIONREADSHIPIDENTITY(SESSIONREADER& reader, CLONESHIP& ship);
[[nodiscard]] bool SESSIONREADSHIPUTILITYBANKS(SESSIONREADER& reader, CLONESHIP& ship);
[[nodiscard]] bool SESSIONREADSHIPDRONE(SESSIONREADER& reader, CLONESHIP& ship);
[[nodiscard]] bool SESSIONREADSHIPCOMBATBANKS(SESSIONREADER& reader, CLONESHIP& ship);
[[nodiscard]] bool SESSIONREADSHIPENERGY(SESSIONREADER& reader, CLONESHIP& ship);
[[nodiscard]] bool SESSIONREADSHIPOPERATIONALSTATE(SESSIONREADER& reader, CLONESHIP& ship);
[[nodiscard]] bool SESSIONREADSHIPFIRECONTROL(SESSIONREADER& reader, CLONESHIP& ship);
// Rounds left, target count (0..30) and the used target pairs.
[[nodiscard]] bool SESSIONREADFIRECONTROL(SESSIONREADER& reader, FIRECONTROLRECORD& record);

// ---- Validation -----------------------------------------------------------
// Pure checks that stop at the first rule that fails. Together they are the
// definition of a consistent match state.

[[nodiscard]] bool SESSIONBINARYFLAGISVALID(int64_t value);            // 0 or -1
[[nodiscard]] bool SESSIONVALIDINDEX(int64_t value, int64_t count);    // -1 <= value < count
[[nodiscard]] bool SESSIONVALUEISFINITE(double value);                 // a number within -1e12..1e12

[[nodiscard]] bool SESSIONGAMEISVALID(const GAMESTATE& state);
[[nodiscard]] bool SESSIONGAMEHEADERISVALID(const GAMESTATE& state);
[[nodiscard]] bool SESSIONOPERATIONSSTATEISVALID(const GAMESTATE& state);
[[nodiscard]] bool SESSIONQUEUEDORDERSAREVALID(const GAMESTATE& state);
[[nodiscard]] bool SESSIONWORLDRECORDISVALID(const GAMESTATE& state, int64_t slot);
[[nodiscard]] bool SESSIONSHIPISVALID(const CLONESHIP& ship, int64_t worldCount, int64_t shipCount);
[[nodiscard]] bool SESSIONSHIPSTATICVALUESAREVALID(const CLONESHIP& ship);
[[nodiscard]] bool SESSIONSHIPENERGYBANKINDICESAREVALID(const CLONESHIP& ship);
[[nodiscard]] bool SESSIONSHIPOPERATIONALSTATEISVALID(const CLONESHIP& ship);
[[nodiscard]] bool SESSIONFIRECONTROLSTATESAREEXCLUSIVE(const CLONESHIP& ship);
[[nodiscard]] bool SESSIONENERGYISVALID(const ENERGYPOOL& pool);
[[nodiscard]] bool SESSIONFIRECONTROLISVALID(const FIRECONTROLRECORD& record);
[[nodiscard]] bool SESSIONSHIPAVAILABILITYISVALID(const GAMESTATE& state, int64_t ship);
[[nodiscard]] bool SESSIONACTIVEFIRECONTROLTARGETSAREVALID(const GAMESTATE& state, int64_t ship);

template <size_t N>
FIXEDTEXT<N> SESSIONCOPYTEXT(const FIXEDTEXT<N>& text) {
  FIXEDTEXT<N> copy;
  (void)copy.SET(text.VIEW());  // never longer than N: VIEW is clamped to the capacity
  return copy;
}
