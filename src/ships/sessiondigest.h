// Whole-match digests: a 64-bit FNV-1a over the session bytes of a match.
// The session file carries every field a match is, so equal digests mean the
// same match to the last bit (doubles are written by their bits), and a field
// added to the match is digested as soon as the session file carries it.
// The headless program prints it, and the golden replays and the seeded robot
// matches of the tests compare it turn by turn.
//
// A match the session writer refuses (one that fails SESSIONGAMEISVALID, or
// holds a value its 4-byte longs cannot carry) has no digest: every procedure
// here then returns false and leaves its out-parameter as it was. Such a
// match could not be saved or sent as a snapshot either, so the caller is
// told rather than handed a number that sees less than the whole match.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rules/records.h"

constexpr uint64_t SESSIONDIGESTBASIS = 14695981039346656037ull;
constexpr uint64_t SESSIONDIGESTPRIME = 1099511628211ull;

// The digest of a match, and of its parts, to say where two matches differ:
// MATCH covers everything the session writes before the ship records (turn
// state, schedule, world slots with their names, teams, scans, terrain,
// projectiles and hazards, hails and choices, the generator words); SHIPS[i]
// covers ship i's record alone.
struct SESSIONDIGESTRECORD {
  uint64_t WHOLE = 0;
  uint64_t MATCH = 0;
  int64_t SHIPCOUNT = 0;
  uint64_t SHIPS[GAMEMAXSHIPS] = {};
};

// Continues a 64-bit FNV-1a digest `digest` over `size` bytes.
uint64_t SESSIONDIGESTBYTES(uint64_t digest, const uint8_t* bytes, size_t size);

// The digest of `state`'s session bytes; false when the writer refuses it.
[[nodiscard]] bool SESSIONDIGEST(const GAMESTATE& state, uint64_t& digest);

// The whole digest and the digests of the parts; false when the writer
// refuses the state.
[[nodiscard]] bool SESSIONDIGESTPARTS(const GAMESTATE& state, SESSIONDIGESTRECORD& record);
