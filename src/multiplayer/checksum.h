// The game checksum: one 32-bit number by which the host and its clients
// compare their copies of a match. FNV-1a's offset basis and prime, applied
// to whole 32-bit words: each value's low 32 bits (two's complement) are
// XORed in and the hash multiplied by 16,777,619.
//
// It reads, in the record order of GAMESTATE and CLONESHIP, the turn cycle,
// the operations schedule, the world, the interaction tables, terrain,
// projectiles, hazards and every ship in use; it leaves out the tactical
// effects, the critical notices and the campaign hit records, which a command
// gathers and the next one clears. Counts are clamped to 0..30 for the loops
// and mixed as they stand. Reals are mixed as their thousandfold value,
// rounded with halves to the even neighbour; every double has a defined
// integer (see MULTIPLAYERCHECKSUMSCALED), so a corrupt copy still hashes the
// same on every peer.
//
// Not the whole-match digest of the replay tests (SESSIONDIGEST): that one
// is 64-bit and reads the session bytes.
#pragma once
#include <cstdint>

#include "common/fixedtext.h"
#include "rules/rules.h"

constexpr uint32_t MULTIPLAYERCHECKSUMBASIS = 2166136261u;
constexpr uint32_t MULTIPLAYERCHECKSUMPRIME = 16777619u;

uint32_t MULTIPLAYERCHECKSUMMIX(uint32_t hash, int64_t value);
// value x 1,000 rounded, halves to even. Not a number gives 0; a value whose
// rounding lies beyond the 64-bit range gives the nearest end of it.
int64_t MULTIPLAYERCHECKSUMSCALED(double value);
// m = the smaller of limit and the text's length, then its first m bytes.
uint32_t MULTIPLAYERCHECKSUMMIXTEXT(uint32_t hash, const char* bytes, int64_t length, int64_t limit);
uint32_t MULTIPLAYERCHECKSUMMIXFIRECONTROL(uint32_t hash, const FIRECONTROLRECORD& record);
uint32_t MULTIPLAYERCHECKSUMMIXWORLDOBJECT(uint32_t hash, const GAMESTATE& state, int64_t object);
uint32_t MULTIPLAYERCHECKSUMMIXSHIP(uint32_t hash, const CLONESHIP& ship);
uint32_t MULTIPLAYERGAMECHECKSUM(const GAMESTATE& state);
