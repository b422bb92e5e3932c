// Mission export: the scratch match of a campaign mission turned into an
// authored map and saved.
#include "maps/missionexport.h"

#include <cmath>
#include <memory>

#include "campaign/campaignfleet.h"
#include "campaign/catalog.h"
#include "campaign/contentlibrary.h"
#include "campaign/factions.h"
#include "campaign/missiondesign.h"
#include "campaign/missionscript.h"
#include "campaign/playeredition.h"
#include "campaign/standalone.h"
#include "common/textcut.h"
#include "maps/mapwriter.h"
#include "ships/definitions.h"
#include "ships/setup.h"

namespace {

constexpr int64_t EXPORTSKIRMISHMAXOBJECTS = 23;  // the rival patrol takes the 24th place the saver allows
constexpr int64_t EXPORTSKIRMISHMAXSHIPS = 7;     // and the 8th slot
constexpr const char* EXPORTSTANDALONEDESCRIPTION = "Standalone mission";
constexpr const char* EXPORTSTANDALONEPREFIX = "CM";
constexpr const char* EXPORTSKIRMISHPREFIX = "MS";
constexpr const char* EXPORTFILESUFFIX = ".VDM";
constexpr const char* EXPORTPLAINSHIPTEMPLATE = "SVC-CUTTER";
constexpr const char* EXPORTSTARBASETEMPLATE = "RIM-RELAY";
constexpr const char* EXPORTFACTION1TEMPLATE = "BST-TENDER";
constexpr const char* EXPORTFACTION4TEMPLATE = "KST-GUARD";
constexpr const char* EXPORTRIVALNAME = "Rival Patrol";
// A skirmish export is named apart from the standalone mission of the same
// title, which keeps the title as it stands; map texts are printable ASCII,
// so a cut ends in the three dots every cut caption ends in.
constexpr std::string_view EXPORTSKIRMISHSUFFIX = " (Skirmish)";
constexpr const char* EXPORTRIVALTEMPLATE = "KST-GUARD";
constexpr uint8_t EXPORTRIVALCLASS = 'K';
constexpr int64_t EXPORTRIVALX = 650;
constexpr int64_t EXPORTRIVALY = 400;
constexpr uint8_t EXPORTRIVALTEAM = 1;

CAMPAIGNMISSIONEXPORTSETUPHOOK setupHook = nullptr;

// Halves go to the even neighbour, so 100.5 and 101.5 land on 100 and 102.
int64_t roundHalfEven(double value) {
  const double down = std::floor(value);
  const double rest = value - down;
  if (rest < 0.5) return static_cast<int64_t>(down);
  if (rest > 0.5) return static_cast<int64_t>(down) + 1;
  const int64_t low = static_cast<int64_t>(down);
  return low % 2 == 0 ? low : low + 1;
}

std::string twoDigits(int64_t number) {
  const std::string text = "0" + std::to_string(number);
  return text.substr(text.size() - 2);
}

// A ship whose class is no built-in template still has to name one the map
// loader can build; each faction gets a plain ship of its own look.
std::string defaultTemplate(int64_t faction) {
  if (faction == CAMPAIGNFACTIONANCHOR) return EXPORTFACTION1TEMPLATE;
  if (faction == CAMPAIGNFACTIONCONVOY) return EXPORTFACTION4TEMPLATE;
  return EXPORTPLAINSHIPTEMPLATE;
}

// The standalone mission record of faction f's mission m as the player last
// saved it, or as the catalog has it with its default script and design.
bool buildRecord(int64_t faction, int64_t mission, std::string& record) {
  std::string profileLine, unusedScript, missionLine, script;
  if (!CAMPAIGNCATALOGEDITREAD(faction, -1, VDTRUE, profileLine, unusedScript)) return false;
  if (!CAMPAIGNCATALOGEDITREAD(faction, mission, VDTRUE, missionLine, script)) return false;
  std::string designPart;
  if (script.empty()) {
    if (!CAMPAIGNMISSIONREADBUNDLEDSCRIPT(mission, script)) return false;
    // An edited script was written without the catalog's design, which the
    // catalog access also withholds from such a mission: only the default
    // script travels with it.
    CAMPAIGNMISSIONDESIGN design;
    if (CAMPAIGNCATALOGMISSIONDESIGN(faction, mission, design)) designPart = design.LINE + "\n";
  }
  auto parsed = std::make_unique<MISSIONSCRIPT>();
  if (!MISSIONSCRIPTPARSE(*parsed, script) || parsed->RULECOUNT < 1) return false;
  record.clear();
  record += static_cast<char>(faction);
  record += static_cast<char>(mission);
  record += profileLine + "\n" + missionLine + "\n" + designPart + script;
  return true;
}

bool setUpMatch(GAMESTATE& match, int64_t faction, int64_t mission, int64_t fleetCount) {
  if (faction == CAMPAIGNFACTIONSERVICE && mission == 0)
    return GAMEINITIALIZEACADEMYSHUTTLE(match, CAMPAIGNFLEETLOOKUPS().CONTACTNAME);
  return GAMEINITIALIZECAMPAIGNFLEET(match, fleetCount, mission, faction, false);
}

// The mission's contact names as the match was given them and as the map
// names them: a map's name is shorter than a match's, and a name derived
// from the title keeps its role whole there too, cut once from the title.
struct CONTACTNAMES {
  std::string MATCH[2], MAP[2];
};

CONTACTNAMES contactNames(int64_t faction, int64_t mission) {
  CONTACTNAMES names;
  for (int64_t site = 0; site < 2; ++site) {
    names.MATCH[site] = CAMPAIGNGETMISSIONCONTACTNAME(faction, mission, site);
    names.MAP[site] = CAMPAIGNMISSIONCONTACTNAMEWITHIN(faction, mission, site, VARDANEMAPTEXTWIDTH);
  }
  return names;
}

// The map's name for an object of the match: a contact's made for the map,
// any other name cut to its words that fit, with "...".
std::string mapName(std::string_view name, const CONTACTNAMES& contacts) {
  for (int64_t site = 0; site < 2; ++site)
    if (!contacts.MATCH[site].empty() && name == contacts.MATCH[site] && !contacts.MAP[site].empty())
      return contacts.MAP[site];
  return VDWORDSTHATFIT(name, VARDANEMAPTEXTWIDTH);
}

// Every active world object in index order; its stable id is its world index
// plus one, so a ship can be found again by its index below.
void addWorldObjects(const GAMESTATE& match, const CONTACTNAMES& contacts, VARDANEMAPSTATE& map) {
  for (int64_t i = 0; i < match.WORLD.COUNT && i < GAMEMAXOBJECTS; ++i) {
    const WORLDOBJECT& w = match.WORLD.OBJECTS[i];
    if (w.ACTIVE == 0) continue;
    VARDANEMAPOBJECT& o = map.OBJECTS[map.OBJECTCOUNT++];
    o.STABLEID = i + 1;
    o.KIND = w.KIND;
    o.CLASSCODE = WORLDSTATICHAZARDRADIUS(w.KIND) != 0 ? 0 : static_cast<uint8_t>(match.CLASSCHAR[i] & 0xFF);
    o.TEAM = 0;
    o.TAGS = VARDANEMAPNONPARTICIPANTTAG;
    o.SCANPROFILE = match.SCANLIMIT[i];
    o.X = roundHalfEven(w.X);
    o.Y = roundHalfEven(w.Y);
    o.NAME = mapName(match.OBJECTNAME[i].VIEW(), contacts);
    if (w.KIND == WORLDKIND_SHIP)
      o.TEMPLATECODE = EXPORTPLAINSHIPTEMPLATE;
    else if (w.KIND == WORLDKIND_STARBASE)
      o.TEMPLATECODE = EXPORTSTARBASETEMPLATE;
  }
}

bool addShips(const GAMESTATE& match, int64_t faction, VARDANEMAPSTATE& map) {
  if (match.SHIPCOUNT < 0 || match.SHIPCOUNT > VARDANEMAPMAXSLOTS || match.SHIPCOUNT > GAMEMAXSHIPS) return false;
  for (int64_t j = 0; j < match.SHIPCOUNT; ++j) {
    const CLONESHIP& ship = match.SHIPS[j];
    const int64_t w = ship.WORLDOBJECT;
    // An inactive world object before the ship leaves a gap, and the ship's
    // object then sits at another map place than its world index.
    if (w < 0 || w >= map.OBJECTCOUNT || map.OBJECTS[w].STABLEID != w + 1) return false;
    VARDANEMAPOBJECT& o = map.OBJECTS[w];
    o.TAGS = 0;
    o.NAME = VDWORDSTHATFIT(ship.NAME.VIEW(), VARDANEMAPTEXTWIDTH);
    o.TEMPLATECODE = ship.CLASSCODE.STR();
    SHIPDEFINITION definition;
    if (SHIPDEFINITIONFIND(o.TEMPLATECODE, definition) != 1) o.TEMPLATECODE = defaultTemplate(faction);
    map.SLOTTEAM[j] = 0;
    map.SLOTCONTROLLER[j] = VARDANEMAPCONTROLLER_HUMAN;
    map.SLOTSTABLEID[j] = o.STABLEID;
  }
  return true;
}

void addRivalPatrol(VARDANEMAPSTATE& map, int64_t shipCount) {
  VARDANEMAPOBJECT& o = map.OBJECTS[map.OBJECTCOUNT];
  o = VARDANEMAPOBJECT{};
  o.STABLEID = map.OBJECTCOUNT + 1;
  o.KIND = WORLDKIND_SHIP;
  o.CLASSCODE = EXPORTRIVALCLASS;
  o.TEAM = EXPORTRIVALTEAM;
  o.X = EXPORTRIVALX;
  o.Y = EXPORTRIVALY;
  o.NAME = EXPORTRIVALNAME;
  o.TEMPLATECODE = EXPORTRIVALTEMPLATE;
  map.SLOTTEAM[shipCount] = EXPORTRIVALTEAM;
  map.SLOTCONTROLLER[shipCount] = VARDANEMAPCONTROLLER_ROBOT;
  map.SLOTSTABLEID[shipCount] = o.STABLEID;
  map.OBJECTCOUNT += 1;
  map.SLOTCOUNT = shipCount + 1;
}

// The set-up match of the mission as the player last saved it, with the
// record open only while the campaign lookups of the set-up and of the
// contact names need it. A standalone mission takes the record's fleet
// count; a skirmish keeps the one it is given, and is set up from the
// catalog as shipped only when the mission has no record to open.
bool setUpFromRecord(GAMESTATE& match, int64_t faction, int64_t mission, int64_t fleetCount, bool standalone,
                     std::string& record, CONTACTNAMES& contacts) {
  int64_t openFaction = 0, openMission = 0;
  const bool open = buildRecord(faction, mission, record) &&
                    CAMPAIGNCATALOGOPENSTANDALONE(record, openFaction, openMission);
  if (!open && standalone) return false;
  if (standalone) fleetCount = CAMPAIGNGETFLEETCOUNTFORFACTION(faction, mission);
  contacts = contactNames(faction, mission);
  return setUpMatch(match, faction, mission, fleetCount);
}

}  // namespace

void CAMPAIGNMISSIONEXPORTSETSETUPHOOK(CAMPAIGNMISSIONEXPORTSETUPHOOK hook) { setupHook = hook; }

int64_t CAMPAIGNMISSIONBUILDEXPORT(int64_t faction, int64_t mission, int64_t fleetCount, std::string_view mapName,
                                   std::string_view mapDescription, std::string& fileName, VARDANEMAPSTATE& map,
                                   int64_t standalone) {
  const bool isStandalone = standalone != 0;
  auto match = std::make_unique<GAMESTATE>();
  std::string record;
  CONTACTNAMES contacts;
  const bool ready = setUpFromRecord(*match, faction, mission, fleetCount, isStandalone, record, contacts);
  // The record answered the set-up's lookups; left open it would go on
  // answering for the slot after the export, so every way out closes it,
  // also a record the player had open before.
  CAMPAIGNCATALOGCLOSESTANDALONE();
  if (!ready) return VDFALSE;
  if (setupHook != nullptr) setupHook(*match);

  VARDANEMAPINITIALIZE(map);
  map.VERSION = VARDANEMAPVERSIONPLAIN;
  map.NAME = isStandalone ? VDWORDSTHATFIT(mapName, VARDANEMAPTEXTWIDTH)
                          : VDWORDSTHATFIT(mapName, VARDANEMAPTEXTWIDTH - EXPORTSKIRMISHSUFFIX.size()) +
                                std::string(EXPORTSKIRMISHSUFFIX);
  map.DESCRIPTION = VDWORDSTHATFIT(mapDescription, VARDANEMAPTEXTWIDTH);
  addWorldObjects(*match, contacts, map);
  if (!addShips(*match, faction, map)) return VDFALSE;
  fileName = std::string(isStandalone ? EXPORTSTANDALONEPREFIX : EXPORTSKIRMISHPREFIX) + twoDigits(faction + 1) +
             twoDigits(mission + 1) + EXPORTFILESUFFIX;
  if (isStandalone) {
    map.VERSION = VARDANEMAPVERSIONSTANDALONE;
    map.DESCRIPTION = EXPORTSTANDALONEDESCRIPTION;
    map.SLOTCOUNT = match->SHIPCOUNT;
    map.TRAILINGTEXT = record;
    return VDTRUE;
  }
  if (map.OBJECTCOUNT > EXPORTSKIRMISHMAXOBJECTS || match->SHIPCOUNT > EXPORTSKIRMISHMAXSHIPS) return VDFALSE;
  addRivalPatrol(map, match->SHIPCOUNT);
  return VDTRUE;
}

int64_t CAMPAIGNMISSIONEXPORTMAP(int64_t faction, int64_t mission, int64_t fleetCount, std::string_view mapName,
                                 std::string_view mapDescription, std::string& fileName, int64_t standalone,
                                 std::string* message) {
  if (message != nullptr) message->clear();
  auto map = std::make_unique<VARDANEMAPSTATE>();
  if (!CAMPAIGNMISSIONBUILDEXPORT(faction, mission, fleetCount, mapName, mapDescription, fileName, *map, standalone))
    return VDFALSE;
  return VARDANEMAPSAVE(*map, CONTENTLIBRARYOPENMAPPATH(fileName), message) ? VDTRUE : VDFALSE;
}
