// The fixed faction tables: which factions exist, their doctrines and the
// doctrines' names, the class letters, the fleet sizes by doctrine and
// mission and the names of the fleet ships, with the reader of the
// "|"-separated lists they are kept in. None of them needs the catalog, so
// the catalog's own parser and loader may ask them. Every lookup answers a
// refused argument with its neutral value (0, false, the empty text).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/catalogrecords.h"

// -1 for factions 0..8, else 0.
[[nodiscard]] int64_t CAMPAIGNFACTIONISVALID(int64_t faction);

// Doctrines: a faction's doctrine is its own index.
enum : int64_t {
  CAMPAIGNDOCTRINESERVICE = 0,  // changes no objective
  CAMPAIGNDOCTRINEANCHOR = 1,
  CAMPAIGNDOCTRINEEVIDENCE = 2,
  CAMPAIGNDOCTRINEFREEWING = 3,
  CAMPAIGNDOCTRINECONVOY = 4,
  CAMPAIGNDOCTRINECONSENSUS = 5,
  CAMPAIGNDOCTRINEENDURANCE = 6,
  CAMPAIGNDOCTRINEADAPTIVE = 7,
  CAMPAIGNDOCTRINECOMBINED = 8,
};

// The faction itself when valid, else CAMPAIGNDOCTRINESERVICE.
int64_t CAMPAIGNGETFACTIONDOCTRINE(int64_t faction);

// The doctrine name of the faction; an invalid faction has doctrine 0's name.
std::string CAMPAIGNGETFACTIONDOCTRINENAME(int64_t faction);

// The character code of the faction's upper-case class letter; 0 for any
// other value.
int64_t CAMPAIGNGETFACTIONCLASSCODE(int64_t faction);

// The fleet size of a faction's doctrine for mission 0..23; 0 for an invalid
// faction or mission. Doctrine 0's row is the base fleet size
// (CAMPAIGNGETFLEETCOUNT) that every catalog mission line must agree with.
int64_t CAMPAIGNGETDOCTRINEFLEETCOUNT(int64_t faction, int64_t mission);
int64_t CAMPAIGNGETFLEETCOUNT(int64_t mission);

// The name of a fleet ship (mission first, faction last): for the lead ship
// (position 0, or any negative position) the faction's first name for
// missions 0..5 and below, its second for missions 6..11; for every other
// ship, and for every ship from mission 12 on, the name at ship position + 2;
// empty for an invalid faction or a position past the list of seven.
std::string CAMPAIGNGETFLEETSHIPNAME(int64_t mission, int64_t position, int64_t faction);

// Item `index` (from 0) of a "|"-separated list; empty for a negative index or
// one past the last item. Empty items come back empty.
std::string CAMPAIGNDELIMITEDVALUE(std::string_view text, int64_t index);
