// The faction tables are typed here once, in faction order; each fleet-name
// row is one "|"-separated text, as the catalog's own lists are, so the same
// list reader serves both.
#include "campaign/factiontables.h"

namespace {

struct CAMPAIGNFACTIONROW {
  const char* DOCTRINENAME;
  char CLASSLETTER;
  const char* FLEETNAMES;
};

constexpr CAMPAIGNFACTIONROW CAMPAIGNFACTIONTABLE[CAMPAIGNFACTIONCOUNT] = {
    {"Service Fundamentals", 'F',
     "Academy Shuttle|Service Cutter|Command Ship|Survey Vessel|Escort Vessel|Service Tender|Flight Carrier"},
    {"Anchor Fortress", 'B', "Gate Shuttle|Bulwark Cutter|Keystone|Rampart|Watchtower|Mason Tender|Citadel Carrier"},
    {"Evidence Chain", 'C',
     "Marker Skiff|Archive Cutter|Witness|Reliquary|Procession Guard|Pilgrim Tender|Memory Ark"},
    {"Freewing Swarm", 'G',
     "Windskiff|Freewing Cutter|Current Rider|Stormwatch|Swift Scout|Mooring Tender|Sky Caravan"},
    {"Convoy Guard", 'K', "Talon Shuttle|Oath Cutter|Banner|Tracker|House Guard|Debt Tender|Convoy Crown"},
    {"Consensus Command", 'O',
     "Note Shuttle|Chorus Vessel|Cantor|Listener|Harmonist|Cadence Tender|Resonance Ark"},
    {"Endurance Line", 'R', "Ice Skiff|Survey Cutter|Borealis|Sounder|Iceguard|Thermal Tender|Winter Ark"},
    {"Adaptive Systems", 'X',
     "Mobile Probe|Field Node|Prime Vector|Observer|Constraint Node|Recovery Node|Lattice Carrier"},
    {"Combined Passage", 'Z',
     "Sail Skiff|Route Cutter|Sunward|Wake Reader|Passage Guard|Market Tender|Caravan Sail"},
};

// Fleet sizes by doctrine over the mission bands 0, 1-5, 6-11, 12-14, 15,
// 16-17, 18-20 and 21-23.
constexpr int64_t CAMPAIGNFLEETBANDSTART[8] = {0, 1, 6, 12, 15, 16, 18, 21};
constexpr int64_t CAMPAIGNFLEETCOUNTTABLE[CAMPAIGNFACTIONCOUNT][8] = {
    {1, 1, 1, 2, 3, 3, 4, 5}, {1, 1, 1, 2, 2, 2, 2, 2}, {1, 1, 2, 3, 3, 3, 4, 5},
    {1, 2, 3, 4, 4, 4, 5, 5}, {1, 1, 2, 3, 3, 3, 4, 5}, {1, 1, 1, 2, 2, 2, 3, 4},
    {1, 1, 1, 2, 2, 2, 3, 4}, {1, 1, 2, 3, 3, 3, 4, 5}, {1, 1, 2, 3, 4, 4, 5, 5},
};

}  // namespace

int64_t CAMPAIGNFACTIONISVALID(int64_t faction) {
  // Tested as unsigned, so every negative faction is out of range too.
  return static_cast<uint64_t>(faction) < static_cast<uint64_t>(CAMPAIGNFACTIONCOUNT) ? -1 : 0;
}

int64_t CAMPAIGNGETFACTIONDOCTRINE(int64_t faction) { return CAMPAIGNFACTIONISVALID(faction) ? faction : 0; }

std::string CAMPAIGNGETFACTIONDOCTRINENAME(int64_t faction) {
  return CAMPAIGNFACTIONTABLE[CAMPAIGNGETFACTIONDOCTRINE(faction)].DOCTRINENAME;
}

int64_t CAMPAIGNGETFACTIONCLASSCODE(int64_t faction) {
  if (!CAMPAIGNFACTIONISVALID(faction)) return 0;
  return static_cast<unsigned char>(CAMPAIGNFACTIONTABLE[faction].CLASSLETTER);
}

int64_t CAMPAIGNGETDOCTRINEFLEETCOUNT(int64_t faction, int64_t mission) {
  if (!CAMPAIGNFACTIONISVALID(faction) || mission < 0 || mission >= CAMPAIGNMISSIONCOUNT) return 0;
  int band = 0;
  while (band + 1 < 8 && mission >= CAMPAIGNFLEETBANDSTART[band + 1]) ++band;
  return CAMPAIGNFLEETCOUNTTABLE[CAMPAIGNGETFACTIONDOCTRINE(faction)][band];
}

int64_t CAMPAIGNGETFLEETCOUNT(int64_t mission) { return CAMPAIGNGETDOCTRINEFLEETCOUNT(0, mission); }

std::string CAMPAIGNGETFLEETSHIPNAME(int64_t mission, int64_t position, int64_t faction) {
  if (!CAMPAIGNFACTIONISVALID(faction)) return {};
  // The lead ship of the first missions has the band's own name (and so does
  // "any ship", a negative position); every other ship has the name its
  // fleet position has from mission 12 on, so that no two ships of one fleet
  // share a name and a wingman keeps its name.
  int64_t entry;
  if (mission <= 5 && position <= 0) {
    entry = 0;
  } else if (mission <= 11 && position <= 0) {
    entry = 1;
  } else {
    // A huge position must not overflow into a valid entry.
    if (position < 0 || position > 6) return {};
    entry = position + 2;
  }
  return CAMPAIGNDELIMITEDVALUE(CAMPAIGNFACTIONTABLE[faction].FLEETNAMES, entry);
}

std::string CAMPAIGNDELIMITEDVALUE(std::string_view text, int64_t index) {
  if (index < 0) return {};
  size_t start = 0;
  for (int64_t skipped = 0; skipped < index; ++skipped) {
    const size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) return {};
    start = bar + 1;
  }
  const size_t end = text.find('|', start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}
