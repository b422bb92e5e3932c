// The rank table and the difficulty formula are typed here once.
#include "campaign/campaignstate.h"

#include <bit>

#include "campaign/catalogrecords.h"
#include "campaign/factions.h"

namespace {

constexpr int64_t CAMPAIGNLASTMISSION = CAMPAIGNMISSIONCOUNT - 1;
// Also sizes both tables below: there is a caption for each of ranks 0..5, but no start for rank
// 0, which needs none.
constexpr int64_t CAMPAIGNTOPRANK = 5;

constexpr const char* CAMPAIGNRANKCAPTIONS[CAMPAIGNTOPRANK + 1] = {"Cadet",     "Ensign",  "Lieutenant",
                                                                    "Commander", "Captain", "Commodore"};

// The first mission index of ranks 1..5.
constexpr int64_t CAMPAIGNRANKSTART[CAMPAIGNTOPRANK] = {6, 12, 18, 21, 23};

// Refuses the value 24 that a completed campaign holds, since it is no index into the 24 missions.
bool missionIndexValid(int64_t mission) { return mission >= 0 && mission <= CAMPAIGNLASTMISSION; }

// The bonus of the campaign's stage for a mission 0..23.
int64_t stageBonus(int64_t mission) {
  // The steps begin at missions 6, 12, 18 and 21, like the ranks 1..4, but mission 23 brings no
  // further step although it brings rank 5.
  if (mission <= 5) return 0;
  if (mission <= 11) return 8;
  if (mission <= 17) return 20;
  if (mission <= 20) return 36;
  return 52;
}

}  // namespace

int64_t CAMPAIGNVALIDCALLSIGN(std::string_view callsign) {
  if (callsign.empty() || callsign.size() > static_cast<size_t>(CAMPAIGNCALLSIGNLIMIT)) return 0;
  for (const char c : callsign) {
    const auto code = static_cast<unsigned char>(c);
    // Keeps to printable ASCII, so an accented letter, stored as bytes above 127 in UTF-8, is
    // refused.
    if (code < 32 || code > 126) return 0;
  }
  return -1;
}

int64_t CAMPAIGNINITIALIZE(CAMPAIGNSTATE& state, std::string_view callsign, int64_t faction) {
  if (!CAMPAIGNVALIDCALLSIGN(callsign) || !CAMPAIGNFACTIONISVALID(faction)) return 0;
  CAMPAIGNFACTIONPROFILE profile;
  CAMPAIGNMISSIONDEFINITION first;
  // Both records are only probes: the lookups must succeed before the old state is wiped, and
  // their contents are not used.
  if (!CAMPAIGNGETFACTIONPROFILE(faction, profile) || !CAMPAIGNGETMISSIONFORFACTION(faction, 0, first)) return 0;
  state = CAMPAIGNSTATE{};
  state.FACTION = faction;
  state.CALLSIGN.assign(callsign);
  return -1;
}

int64_t CAMPAIGNISCOMPLETE(const CAMPAIGNSTATE& state) {
  return state.CURRENTMISSION > CAMPAIGNLASTMISSION ? -1 : 0;
}

// Completing mission 5 sets MISSIONDONE[5] to -1, moves the current mission and the checkpoint to
// 6 and raises the rank to 1. All refusals come before the first write.
int64_t CAMPAIGNCOMPLETECURRENTMISSION(CAMPAIGNSTATE& state) {
  if (CAMPAIGNISCOMPLETE(state)) return 0;
  CAMPAIGNMISSIONDEFINITION definition;
  if (!CAMPAIGNGETMISSIONFORFACTION(state.FACTION, state.CURRENTMISSION, definition)) return 0;
  state.MISSIONDONE[state.CURRENTMISSION] = -1;
  if (state.CURRENTMISSION < CAMPAIGNLASTMISSION) {
    state.CURRENTMISSION += 1;
    state.CHECKPOINTMISSION = state.CURRENTMISSION;
    state.RANKTIER = CAMPAIGNGETMISSIONRANK(state.CURRENTMISSION);
  } else {
    state.CURRENTMISSION = CAMPAIGNMISSIONCOUNT;
    state.CHECKPOINTMISSION = CAMPAIGNMISSIONCOUNT;
    state.RANKTIER = CAMPAIGNTOPRANK;
  }
  return -1;
}

int64_t CAMPAIGNSETCHECKPOINT(CAMPAIGNSTATE& state) {
  if (CAMPAIGNISCOMPLETE(state) || !missionIndexValid(state.CURRENTMISSION)) return 0;
  state.CHECKPOINTMISSION = state.CURRENTMISSION;
  return -1;
}

// Only the current mission goes back; rank, done marks, flags and counters stay. A completed
// campaign is refused, because its checkpoint is 24.
int64_t CAMPAIGNRETRYCHECKPOINT(CAMPAIGNSTATE& state) {
  if (!missionIndexValid(state.CHECKPOINTMISSION)) return 0;
  state.CURRENTMISSION = state.CHECKPOINTMISSION;
  return -1;
}

int64_t CAMPAIGNSETFLAG(CAMPAIGNSTATE& state, int64_t index, int64_t value) {
  if (index < 0 || index >= CAMPAIGNFLAGCOUNT) return 0;
  state.FLAGS[index] = value != 0 ? -1 : 0;
  return -1;
}

int64_t CAMPAIGNGETFLAG(const CAMPAIGNSTATE& state, int64_t index, int64_t& value) {
  if (index < 0 || index >= CAMPAIGNFLAGCOUNT) return 0;
  value = state.FLAGS[index];
  return -1;
}

int64_t CAMPAIGNADJUSTCOUNTER(CAMPAIGNSTATE& state, int64_t index, int64_t delta) {
  if (index < 0 || index >= CAMPAIGNCOUNTERCOUNT) return 0;
  // A counter loaded out of range is brought back within the limits as well;
  // the sum cannot overflow because both terms are held to 64 bits here.
  int64_t sum = 0;
  // A sum can overflow only when both terms have the same sign, so the sign of delta tells which
  // limit applies.
  if (__builtin_add_overflow(state.COUNTERS[index], delta, &sum))
    sum = delta > 0 ? CAMPAIGNCOUNTERLIMIT : -CAMPAIGNCOUNTERLIMIT;
  // A counter of 2147483000 raised by 1000 would be 2147484000 and stops at 2147483647. The limits
  // also keep counters within the 32 bits a save gives them.
  if (sum > CAMPAIGNCOUNTERLIMIT) sum = CAMPAIGNCOUNTERLIMIT;
  if (sum < -CAMPAIGNCOUNTERLIMIT) sum = -CAMPAIGNCOUNTERLIMIT;
  state.COUNTERS[index] = sum;
  return -1;
}

int64_t CAMPAIGNSETOBJECTIVE(CAMPAIGNSTATE& state, int64_t index, int64_t value) {
  if (index < 0 || index >= CAMPAIGNOBJECTIVESTATECOUNT) return 0;
  if (value < CAMPAIGNOBJECTIVENEXT || value > CAMPAIGNOBJECTIVEFAILED) return 0;
  state.OBJECTIVES[index] = value;
  return -1;
}

int64_t CAMPAIGNGETOBJECTIVE(const CAMPAIGNSTATE& state, int64_t index, int64_t& value) {
  if (index < 0 || index >= CAMPAIGNOBJECTIVESTATECOUNT) return 0;
  value = state.OBJECTIVES[index];
  return -1;
}

// Counts the rank starts already reached: mission 19 has passed 6, 12 and 18 but not 21, so the
// tier is 3. The bound on tier stops the walk at the end of the table.
int64_t CAMPAIGNGETMISSIONRANK(int64_t mission) {
  int64_t tier = 0;
  while (tier < CAMPAIGNTOPRANK && mission >= CAMPAIGNRANKSTART[tier]) ++tier;
  return tier;
}

std::string CAMPAIGNGETRANKCAPTION(int64_t tier) {
  if (tier < 0 || tier > CAMPAIGNTOPRANK) return "Unknown Rank";
  return CAMPAIGNRANKCAPTIONS[tier];
}

int64_t CAMPAIGNGETBASEMISSIONDIFFICULTY(int64_t mission) {
  if (!missionIndexValid(mission)) return 0;
  CAMPAIGNMISSIONDEFINITION definition;
  if (!CAMPAIGNGETMISSION(mission, definition)) return 0;
  // Counts the set bits among the lowest nine of the mask; higher bits add nothing.
  const int64_t mechanics = std::popcount(static_cast<uint64_t>(definition.MECHANICSMASK) & 0x1FFu);
  const int64_t fleet = CAMPAIGNGETDOCTRINEFLEETCOUNT(0, mission);
  // For mission 12 with a fleet of 2 and 3 mechanics: 120 + 24 + 3 + 20 + 10 = 177.
  return 10 * mission + 12 * fleet + mechanics + stageBonus(mission) + 10;
}

int64_t CAMPAIGNGETMISSIONDIFFICULTYFORFACTION(int64_t faction, int64_t mission) {
  if (!CAMPAIGNFACTIONISVALID(faction) || !missionIndexValid(mission)) return 0;
  CAMPAIGNMISSIONDEFINITION definition;
  if (!CAMPAIGNGETMISSIONFORFACTION(faction, mission, definition)) return 0;
  const int64_t base = CAMPAIGNGETBASEMISSIONDIFFICULTY(mission);
  const int64_t tier = CAMPAIGNGETFACTIONDIFFICULTYTIER(faction);
  // Zero means unavailable here, so it must not enter the formula as if it were a real value.
  if (base < 1 || tier < 1) return 0;
  // Even steps of six missions, 1 for 0..5 up to 4 for 18..23, unlike the bands of stageBonus.
  const int64_t stage = mission / 6 + 1;
  const int64_t fleet = CAMPAIGNGETDOCTRINEFLEETCOUNT(faction, mission);
  // Tier 1 gives the base unchanged. With base 177, mission 12 (stage 3), a fleet of 2 and tier 3,
  // the addition is 2 * (12 + 4 + 8) = 48, which makes 225.
  return base + (tier - 1) * (4 * stage + 2 * fleet + 8);
}

int64_t CAMPAIGNGETMISSIONDIFFICULTY(int64_t mission) { return CAMPAIGNGETMISSIONDIFFICULTYFORFACTION(0, mission); }
