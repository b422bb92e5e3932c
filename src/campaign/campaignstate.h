// Campaign state and progress: one player's way through one faction's 24
// missions (the faction, the callsign, the mission to play next, the
// checkpoint a retry returns to, the rank tier, the missions done) and the
// three banks of values that mission scripts write: flags and counters, which
// carry over from mission to mission, and the objective states of the
// current mission.
//
// Truth values are -1 and 0. Every operation that answers false leaves the
// record as it was; counters saturate instead of overflowing. Nothing here
// shows a message.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr int64_t CAMPAIGNFLAGCOUNT = 64;
constexpr int64_t CAMPAIGNCOUNTERCOUNT = 32;
constexpr int64_t CAMPAIGNOBJECTIVESTATECOUNT = 32;
constexpr int64_t CAMPAIGNCALLSIGNLIMIT = 24;
constexpr int64_t CAMPAIGNCOUNTERLIMIT = 2147483647;

// Objective states.
enum : int64_t {
  CAMPAIGNOBJECTIVENEXT = 0,
  CAMPAIGNOBJECTIVEOPEN = 1,
  CAMPAIGNOBJECTIVEDONE = 2,
  CAMPAIGNOBJECTIVEFAILED = 3,
};

// A plain value: copies share nothing. A new record is all zero.
struct CAMPAIGNSTATE {
  int64_t FACTION = 0;
  std::string CALLSIGN;               // 1..24 bytes of code 32..126 once initialised
  int64_t CURRENTMISSION = 0;         // 0..23; 24 once the campaign is complete
  int64_t CHECKPOINTMISSION = 0;      // 0..23; 24 once the campaign is complete
  int64_t RANKTIER = 0;               // 0..5
  int64_t MISSIONDONE[24] = {};       // -1 once the mission is completed
  int64_t FLAGS[CAMPAIGNFLAGCOUNT] = {};
  int64_t COUNTERS[CAMPAIGNCOUNTERCOUNT] = {};   // within -2147483647..2147483647
  int64_t OBJECTIVES[CAMPAIGNOBJECTIVESTATECOUNT] = {};  // 0..3
};

// 1..24 bytes, each of code 32..126.
[[nodiscard]] int64_t CAMPAIGNVALIDCALLSIGN(std::string_view callsign);

// Starts a new campaign for a valid callsign and a faction whose profile and
// mission 0 are available.
[[nodiscard]] int64_t CAMPAIGNINITIALIZE(CAMPAIGNSTATE& state, std::string_view callsign, int64_t faction);

// The current mission lies beyond the last one.
[[nodiscard]] int64_t CAMPAIGNISCOMPLETE(const CAMPAIGNSTATE& state);

// Marks the current mission done and moves the current mission, the
// checkpoint and the rank on; after mission 23 both stand at 24, rank 5.
[[nodiscard]] int64_t CAMPAIGNCOMPLETECURRENTMISSION(CAMPAIGNSTATE& state);

// The checkpoint := the current mission (refused once complete); the current
// mission := the checkpoint (refused for a checkpoint outside 0..23).
[[nodiscard]] int64_t CAMPAIGNSETCHECKPOINT(CAMPAIGNSTATE& state);
[[nodiscard]] int64_t CAMPAIGNRETRYCHECKPOINT(CAMPAIGNSTATE& state);

// Script banks. A flag stores -1 for any non-zero value; a counter stays
// within -2147483647..2147483647; an objective state is 0..3.
[[nodiscard]] int64_t CAMPAIGNSETFLAG(CAMPAIGNSTATE& state, int64_t index, int64_t value);
int64_t CAMPAIGNGETFLAG(const CAMPAIGNSTATE& state, int64_t index, int64_t& value);
[[nodiscard]] int64_t CAMPAIGNADJUSTCOUNTER(CAMPAIGNSTATE& state, int64_t index, int64_t delta);
[[nodiscard]] int64_t CAMPAIGNSETOBJECTIVE(CAMPAIGNSTATE& state, int64_t index, int64_t value);
int64_t CAMPAIGNGETOBJECTIVE(const CAMPAIGNSTATE& state, int64_t index, int64_t& value);

// The rank tier a mission index brings (0 for every negative index, 5 from
// 23 on) and the caption of a tier ("Unknown Rank" outside 0..5).
int64_t CAMPAIGNGETMISSIONRANK(int64_t mission);
std::string CAMPAIGNGETRANKCAPTION(int64_t tier);

// The difficulty shown in briefings: the base from faction 0's campaign, and
// the faction's value grown by its tier; 0 when unavailable.
int64_t CAMPAIGNGETBASEMISSIONDIFFICULTY(int64_t mission);
int64_t CAMPAIGNGETMISSIONDIFFICULTYFORFACTION(int64_t faction, int64_t mission);
int64_t CAMPAIGNGETMISSIONDIFFICULTY(int64_t mission);
