// The earlier game's generator and its clock seeding.
#include "rules/random.h"

// Every draw steps the same two state words in place, so a result depends on the seed and on how
// many draws came before. The bounded draw goes through the plain step, and match seeding checks
// the game state before passing the clock on for range checks.
static constexpr uint32_t RANDOMMULTIPLIER = 134775813u;
static constexpr int64_t RANDOMLARGESTBOUND = 65535;

void ORIGINALRANDOMSEEDWORDS(RANDOMWORDS& state, int64_t low, int64_t high) {
  // Going through unsigned keeps negatives well defined: -1 is stored as 65535.
  state.LOW = static_cast<uint16_t>(static_cast<uint64_t>(low) & 0xFFFFu);
  state.HIGH = static_cast<uint16_t>(static_cast<uint64_t>(high) & 0xFFFFu);
}

bool ORIGINALRANDOMSEEDDOSCLOCK(RANDOMWORDS& state, int64_t hour, int64_t minute, int64_t second,
                                int64_t hundredths) {
  if (hour < 0 || hour > 23) return false;
  if (minute < 0 || minute > 59) return false;
  if (second < 0 || second > 59) return false;
  if (hundredths < 0 || hundredths > 99) return false;
  // 13:45:30.25 gives LOW 3373 and HIGH 7705.
  state.LOW = static_cast<uint16_t>(hour * 256 + minute);
  state.HIGH = static_cast<uint16_t>(second * 256 + hundredths);
  return true;
}

uint32_t ORIGINALRANDOMNEXT(RANDOMWORDS& state) {
  // Zero words are a usable seed: the first step gives 1, the second 134775814.
  const uint32_t x = (static_cast<uint32_t>(state.HIGH) << 16) | state.LOW;
  const uint32_t next = x * RANDOMMULTIPLIER + 1u;  // unsigned: wraps modulo 2^32
  state.LOW = static_cast<uint16_t>(next & 0xFFFFu);
  state.HIGH = static_cast<uint16_t>(next >> 16);
  return next;
}

bool ORIGINALRANDOMNEXTBOUNDED(RANDOMWORDS& state, int64_t bound, int64_t& out) {
  if (bound < 1 || bound > RANDOMLARGESTBOUND) return false;
  // The product stays below 2^48; bound 6 with x = 2^31 yields 3.
  const uint64_t x = ORIGINALRANDOMNEXT(state);
  // The whole 32-bit value is scaled, never a remainder: the earlier game's draw.
  out = static_cast<int64_t>((static_cast<uint64_t>(bound) * x) >> 32);
  return true;
}

bool GAMESEEDRANDOMDOSCLOCK(GAMESTATE& game, int64_t hour, int64_t minute, int64_t second, int64_t hundredths) {
  if (game.PHASE != PHASE_ALLOCATION) return false;
  if (game.TURNCOMPLETE != 0) return false;
  // Clamping keeps the loop inside SHIPS when the count is out of range.
  const int64_t ships = game.SHIPCOUNT < 0 ? 0 : (game.SHIPCOUNT > GAMEMAXSHIPS ? GAMEMAXSHIPS : game.SHIPCOUNT);
  for (int64_t i = 0; i < ships; ++i)
    if (game.SHIPS[i].SELFDESTRUCT != 0) return false;
  return ORIGINALRANDOMSEEDDOSCLOCK(game.RANDOMWORDS, hour, minute, second, hundredths);
}
