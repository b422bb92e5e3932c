// The faction and mission lookups that read the catalog access; the contact
// roles are typed here once, as "|"-separated lists read by the same list
// reader as the fleet names.
#include "campaign/factions.h"

#include "campaign/catalog.h"
#include "campaign/playeredition.h"
#include "common/textcut.h"

namespace {

// Contact roles where the design names no site: the first contact of every
// mission, and the second contact of missions 9..23 (indexed from mission 9).
constexpr const char* CAMPAIGNFIRSTCONTACTROLES =
    "Docking Frame|Power Buoy|Survey Object|Distress Beacon|Disabled Craft|Telemetry Source|Patrol Marker|"
    "Accident Site|Silent Relay|First Community|Baseline Beacon|Civilian Convoy|Command Marker|Research Vessel|"
    "Station Module|Rescue Hub|Network Node|Relay Hub|Survey Zone|Rescue Zone|First Settlement|Forecast Array|"
    "Evacuation Hub|Control Nexus";
constexpr const char* CAMPAIGNSECONDCONTACTROLES =
    "Second Community|Signal Origin|Drone Control|Formation Marker|Orbital Sensor|Crew Shelter|Partner Delegation|"
    "Control Source|Evidence Vault|Escort Lane|Repair Zone|Second Settlement|Verification Beacon|Relay Chain|"
    "Cooperation Link";
constexpr int64_t CAMPAIGNSECONDCONTACTFROM = 9;
constexpr size_t CAMPAIGNCONTACTNAMELIMIT = 48;

// The design's name of site `contact` (0 or 1), or the empty text.
std::string designSiteName(int64_t faction, int64_t mission, int64_t contact) {
  CAMPAIGNMISSIONDESIGN design;
  if (!CAMPAIGNCATALOGMISSIONDESIGN(faction, mission, design)) return {};
  return design.SITES[contact].NAME;
}

}  // namespace

int64_t CAMPAIGNGETFACTIONPROFILE(int64_t faction, CAMPAIGNFACTIONPROFILE& profile) {
  if (!CAMPAIGNFACTIONISVALID(faction)) return 0;
  return CAMPAIGNCATALOGGETPRODUCTIONPROFILE(faction, profile);
}

std::string CAMPAIGNGETFACTIONNAME(int64_t faction) {
  CAMPAIGNFACTIONPROFILE profile;
  return CAMPAIGNGETFACTIONPROFILE(faction, profile) ? profile.CAMPAIGNNAME : "Unknown";
}

std::string CAMPAIGNGETFACTIONKEY(int64_t faction) {
  CAMPAIGNFACTIONPROFILE profile;
  return CAMPAIGNGETFACTIONPROFILE(faction, profile) ? profile.KEY : std::string();
}

int64_t CAMPAIGNGETFACTIONDIFFICULTYTIER(int64_t faction) {
  CAMPAIGNFACTIONPROFILE profile;
  if (!CAMPAIGNGETFACTIONPROFILE(faction, profile)) return 0;
  return profile.TIER >= 1 && profile.TIER <= 9 ? profile.TIER : 0;
}

std::string CAMPAIGNGETFACTIONCOMPLEXITYNAME(int64_t faction) {
  CAMPAIGNFACTIONPROFILE profile;
  return CAMPAIGNGETFACTIONPROFILE(faction, profile) ? profile.COMPLEXITYLABEL : std::string();
}

std::string CAMPAIGNGETSAVEPATH(int64_t faction) {
  const std::string key = CAMPAIGNGETFACTIONKEY(faction);
  if (key.empty()) return {};
  // Progress made under edited rules never shares a save with the catalog's.
  if (CAMPAIGNCATALOGUSINGPLAYEREDITION())
    return "build/vardane_player_campaign_" + key + CAMPAIGNCATALOGPLAYERRULESKEY(faction) + ".vdc";
  if (faction == CAMPAIGNFACTIONSERVICE) return "build/vardane_campaign.vdc";
  return "build/vardane_campaign_" + key + ".vdc";
}

int64_t CAMPAIGNGETMISSIONFORFACTION(int64_t faction, int64_t mission, CAMPAIGNMISSIONDEFINITION& definition) {
  if (!CAMPAIGNFACTIONISVALID(faction) || mission < 0 || mission >= CAMPAIGNMISSIONCOUNT) return 0;
  CAMPAIGNMISSIONDEFINITION found;
  if (!CAMPAIGNCATALOGGETPRODUCTIONMISSION(faction, mission, found)) return 0;
  // Every caller sees the doctrine's fleet, whatever the catalog line held.
  found.FLEETCOUNT = CAMPAIGNGETFLEETCOUNTFORFACTION(faction, mission);
  definition = found;
  return definition.FLEETCOUNT >= 1 ? -1 : 0;
}

int64_t CAMPAIGNGETMISSION(int64_t mission, CAMPAIGNMISSIONDEFINITION& definition) {
  return CAMPAIGNGETMISSIONFORFACTION(0, mission, definition);
}

int64_t CAMPAIGNGETFLEETCOUNTFORFACTION(int64_t faction, int64_t mission) {
  const int64_t count = CAMPAIGNGETDOCTRINEFLEETCOUNT(faction, mission);
  if (count <= 1) return count;
  CAMPAIGNMISSIONDESIGN design;
  if (!CAMPAIGNCATALOGMISSIONDESIGN(faction, mission, design) || design.SOLOSHIP == 0) return count;
  // One ship of the fleet flies the mission alone; a fleet too small to have
  // that ship cannot fly it.
  return count >= design.SOLOSHIP ? 1 : 0;
}

int64_t CAMPAIGNGETMISSIONSITECOUNT(int64_t faction, int64_t mission) {
  if (mission >= CAMPAIGNSECONDCONTACTFROM) return 2;
  if (mission < 0) return 1;
  return designSiteName(faction, mission, 1).empty() ? 1 : 2;
}

std::string CAMPAIGNGETMISSIONCONTACTROLE(int64_t mission, int64_t contact, int64_t faction) {
  if (mission < 0 || mission >= CAMPAIGNMISSIONCOUNT || contact < 0 || contact > 1) return {};
  std::string named = designSiteName(faction, mission, contact);
  if (!named.empty()) return named;
  if (contact == 0) return CAMPAIGNDELIMITEDVALUE(CAMPAIGNFIRSTCONTACTROLES, mission);
  if (mission < CAMPAIGNSECONDCONTACTFROM) return {};
  return CAMPAIGNDELIMITEDVALUE(CAMPAIGNSECONDCONTACTROLES, mission - CAMPAIGNSECONDCONTACTFROM);
}

std::string CAMPAIGNGETMISSIONCONTACTNAME(int64_t faction, int64_t mission, int64_t contact) {
  return CAMPAIGNMISSIONCONTACTNAMEWITHIN(faction, mission, contact, CAMPAIGNCONTACTNAMELIMIT);
}

std::string CAMPAIGNMISSIONCONTACTNAMEWITHIN(int64_t faction, int64_t mission, int64_t contact, size_t limit) {
  if (contact < 0 || contact > 1) return {};
  std::string named = designSiteName(faction, mission, contact);
  if (!named.empty()) return VDWORDSTHATFIT(named, limit);
  CAMPAIGNMISSIONDEFINITION definition;
  if (!CAMPAIGNGETMISSIONFORFACTION(faction, mission, definition)) return {};
  const std::string role = CAMPAIGNGETMISSIONCONTACTROLE(mission, contact, faction);
  if (role.empty() || role.size() + 1 >= limit) return {};
  // A title that leaves the role no room is cut by the rule of every derived
  // name, and the role stays whole: the orders and objectives call the
  // contact by its role, and the player's title of up to 64 characters must
  // still give a mission that starts.
  const size_t room = limit - 1 - role.size();
  return VDWORDSTHATFIT(definition.TITLE, room) + " " + role;
}

int64_t CAMPAIGNGETCOMBATORDER(int64_t mission, int64_t& count, std::string& name, int64_t faction) {
  count = 0;
  name.clear();
  CAMPAIGNMISSIONDESIGN design;
  if (!CAMPAIGNCATALOGMISSIONDESIGN(faction, mission, design) || design.OPPONENTCOUNT == 0) return -1;
  const int64_t bound = design.OPPONENTS[0].BOUNDORDER;
  if (bound < 0 || bound > 2 || design.ORDERS[bound].KIND != CAMPAIGNORDERREPEL) return -1;
  count = design.ORDERS[bound].COUNT;
  name = design.OPPONENTS[0].NAME;
  return bound;
}

int64_t CAMPAIGNGETCOMBATTARGET(int64_t mission, int64_t base, int64_t faction) {
  int64_t count = 0;
  std::string name;
  if (CAMPAIGNGETCOMBATORDER(mission, count, name, faction) < 0) return -1;
  return base + CAMPAIGNGETMISSIONSITECOUNT(faction, mission);
}
