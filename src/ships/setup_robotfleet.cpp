// Robot fleet matches: the headless program's robot-only match, built from the
// multiplayer fleet and handed to the robots from its first continue on.
#include "ships/setup.h"

void MATCHSETUPAWAITFIRSTTURN(GAMESTATE& state, uint32_t seed) {
  ORIGINALRANDOMSEEDWORDS(state.RANDOMWORDS, seed & 0xFFFF, seed >> 16);
  state.ALLOCATINGSHIP = -1;
  // A completed turn has nobody acting; left at the schedule's first
  // participant, the state would not be one the session file can carry.
  state.OPERATIONS.ACTIVEPARTICIPANT = -1;
  state.TURNCOMPLETE = VDTRUE;
}

bool MATCHSETUPROBOTFLEET(GAMESTATE& state, int64_t ships, int64_t teams, uint32_t seed) {
  if (ships < 2 || ships > GAMEMAXSHIPS || teams < 2 || teams > GAMEMAXTEAMS) return false;
  // The fleet setup works on a copy and refuses without touching the caller's
  // match; nothing after it can fail.
  if (!GAMEINITIALIZEMULTIPLAYERFLEET(state, ships)) return false;
  for (int64_t i = 0; i < state.SHIPCOUNT; ++i) {
    state.SHIPS[i].ROBOT = VDTRUE;
    state.TEAM[state.SHIPS[i].WORLDOBJECT] = static_cast<uint8_t>(i % teams);
  }
  MATCHSETUPAWAITFIRSTTURN(state, seed);
  return true;
}
