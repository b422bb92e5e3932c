// Campaign fleet matches: the player's fleet of training ships reshaped by
// the faction's doctrine, the mission's one or two sites as contacts, the
// design's opponents as robot ships with the opponent class codes, and the
// static hazards of fourteen missions. The campaign is read only through the
// lookups the caller hands over. Built on a copy like every setup: a refused
// setup leaves the caller's match exactly as it was.
#include <string>

#include "rules/energy.h"
#include "rules/movement.h"
#include "rules/opponents.h"
#include "rules/world.h"
#include "ships/setup_campaignfleet.h"
#include "ships/setupcopy.h"

namespace {

// Builds a campaign match in one pass over a copy of the caller's state. Inputs are range-checked
// and the mission design fetched first. Fleet ships, sites, opponents and hazards are then added
// in that order, and the match is closed. Later steps compute ship and world indices from the
// fleet size, so the order of the adds matters. Each fleet ship starts as the fixed training ship
// and is reshaped through its doctrine row. Opponents keep the training ship's build apart from
// class code, photon damage, deploy stock and team.
constexpr int64_t CAMPAIGNFACTIONS = 9;
constexpr int64_t CAMPAIGNMISSIONS = 24;
constexpr int64_t CAMPAIGNMAXFLEET = 5;
// When the first opponent is bound to an order of this kind, the whole fleet's photon banks are
// prepared before play.
constexpr int64_t CAMPAIGNREPELORDER = 11;
// An opponent bound to an order of this kind gets the escort class code, whatever its own kind is.
constexpr int64_t CAMPAIGNRECOVERORDER = 12;
// Only these two opponent kinds choose a class code of their own; any other value falls back to
// the interceptor code.
constexpr int64_t OPPONENTPICKET = 1;
constexpr int64_t OPPONENTPURSUIT = 3;
constexpr int64_t SITEPORT = 2;
constexpr int64_t SITEDEBRIS = 3;
constexpr int64_t SITECRAFT = 4;
// The doctrines (the faction's index) whose ships differ by slot.
constexpr int64_t DOCTRINEANCHOR = 1;
constexpr int64_t DOCTRINEEVIDENCE = 2;
// The opponents' and the second site's class character.
constexpr int64_t OPPOSINGCLASSCHAR = 'K';

// Indexed by faction, so the row order is the faction numbering. CLASSCHAR marks the fleet's ships
// and the first site; PREFIX begins the class code.
struct FACTIONCODES {
  char CLASSCHAR;
  const char* PREFIX;
};
constexpr FACTIONCODES FACTIONCODETABLE[CAMPAIGNFACTIONS] = {
    {'F', "SVC"}, {'B', "BST"}, {'C', "CRN"}, {'G', "GAL"}, {'K', "KES"},
    {'O', "ORI"}, {'R', "RIM"}, {'X', "ANO"}, {'Z', "ZEP"},
};
constexpr const char* FLEETSLOTSUFFIXES[CAMPAIGNMAXFLEET] = {"-COMMAND", "-SURVEY", "-ESCORT", "-TENDER",
                                                             "-CARRIER"};

// One row per doctrine, in the field order below. An all-zero row stands for an unknown doctrine
// and is turned away by the range checks of the profile step.
struct DOCTRINEPROFILE {
  int64_t MAINPOWER, WARPSPEED, DEFLECTORRESERVE, DAMCONCAPACITY, PHOTONDAMAGE, PHOTONACCURACY,
      TRANSPORTERCAPACITY, SENSORRADIUS;
};
constexpr DOCTRINEPROFILE DOCTRINETABLE[CAMPAIGNFACTIONS] = {
    {15, 2, 100, 6, 16, 95, 6, 1000}, {20, 1, 170, 10, 20, 92, 4, 850}, {16, 2, 80, 5, 12, 90, 5, 1500},
    {11, 4, 60, 3, 10, 88, 3, 900},   {14, 3, 90, 4, 24, 98, 5, 1050},  {15, 2, 90, 5, 8, 90, 8, 1400},
    {18, 1, 140, 9, 14, 90, 4, 1100}, {13, 3, 70, 4, 10, 94, 12, 1600}, {17, 3, 110, 7, 18, 96, 7, 1250},
};

// COUNT says how many leading POSITIONS are real; the remaining pairs are zero-filled and must not
// be read as places.
struct STATICHAZARD {
  int64_t FACTION, MISSION;
  WORLDKIND KIND;
  int64_t COUNT;
  double POSITIONS[3][2];
};
// At most one row per faction and mission: the search stops at its first match, so a second row
// for the same pair would never be placed.
constexpr STATICHAZARD STATICHAZARDTABLE[] = {
    {0, 7, WORLDKIND_CORROSIVENEBULA, 3, {{245, 225}, {245, 365}, {225, 505}}},
    {0, 18, WORLDKIND_DAMPENINGNEBULA, 1, {{420, 355}}},
    {1, 7, WORLDKIND_CORROSIVENEBULA, 1, {{280, 245}}},
    {1, 20, WORLDKIND_BLACKHOLE, 1, {{575, 165}}},
    {2, 13, WORLDKIND_DAMPENINGNEBULA, 3, {{380, 330}, {520, 285}, {650, 210}}},
    {3, 7, WORLDKIND_CORROSIVENEBULA, 1, {{240, 215}}},
    {3, 13, WORLDKIND_BLACKHOLE, 1, {{605, 321}}},
    {4, 17, WORLDKIND_IONNEBULA, 3, {{465, 335}, {585, 275}, {710, 220}}},
    {5, 17, WORLDKIND_DAMPENINGNEBULA, 1, {{350, 365}}},
    {6, 17, WORLDKIND_CAUSTICNEBULA, 3, {{360, 350}, {480, 280}, {555, 165}}},
    {7, 13, WORLDKIND_IONNEBULA, 1, {{330, 305}}},
    {7, 21, WORLDKIND_QUANTUMSINGULARITY, 1, {{670, 560}}},
    {8, 17, WORLDKIND_IONNEBULA, 1, {{450, 335}}},
    {8, 22, WORLDKIND_QUANTUMSINGULARITY, 1, {{710, 555}}},
};

// A record with even one null lookup is refused up front, so the code after this check can call
// the pointers without testing them again.
bool lookupsComplete(const GAMECAMPAIGNLOOKUPS& l) {
  return l.FACTIONISVALID && l.FACTIONDOCTRINE && l.MISSIONSITECOUNT && l.FLEETSHIPNAME && l.CONTACTNAME &&
         l.MISSIONDESIGN;
}

// The row of a doctrine with its slot exceptions; all zero outside 0..8.
DOCTRINEPROFILE doctrineRow(int64_t doctrine, int64_t slot) {
  if (doctrine < 0 || doctrine >= CAMPAIGNFACTIONS) return DOCTRINEPROFILE{};
  DOCTRINEPROFILE row = DOCTRINETABLE[doctrine];
  // The fortress doctrine's lead ship carries more; the evidence doctrine's
  // survey ship sees further.
  if (doctrine == DOCTRINEANCHOR && slot == 0) {
    // The row is a local copy, so these exceptions never reach the shared table. Slot 0 of this
    // doctrine gets power 24 instead of 20 and reserve 200 instead of 170.
    row.MAINPOWER = 24;
    row.DEFLECTORRESERVE = 200;
    row.DAMCONCAPACITY = 12;
  }
  if (doctrine == DOCTRINEEVIDENCE && slot == 1) row.SENSORRADIUS = 1800;
  return row;
}

struct SITEPLACEMENT {
  WORLDKIND KIND;
  double X, Y;
};

// Where a site stands when the design does not name it.
SITEPLACEMENT defaultSite(int64_t site, int64_t mission) {
  // The second site stands at one fixed place; only its kind depends on the mission.
  if (site == 1) return {mission == 12 || mission == 14 ? WORLDKIND_ASTEROIDS : WORLDKIND_PLANET, 520.0, -20.0};
  SITEPLACEMENT p{WORLDKIND_PLANET, 360.0, 200.0};
  if (mission == 0 || mission == 8 || mission == 22) p.KIND = WORLDKIND_STARBASE;
  if (mission == 4 || mission == 14) p.KIND = WORLDKIND_ASTEROIDS;
  // Kind and place are chosen independently, so a mission may match both. Mission 8 is a starbase
  // at (750, 260), while mission 0 is a starbase at the common (360, 200).
  if (mission == 7 || mission == 8) p.X = 750.0, p.Y = 260.0;
  if (mission == 19 || mission == 22) p.X = 780.0, p.Y = 455.0;
  return p;
}

// The kind of the order bound to an opponent, 0 when it is bound to none.
int64_t boundOrderKind(const GAMECAMPAIGNDESIGN& design, const GAMECAMPAIGNDESIGNOPPONENT& opponent) {
  // The range test guards the index into the three ORDERKINDS, and turns -1, bound to none, into
  // kind 0.
  if (opponent.BOUNDORDER < 0 || opponent.BOUNDORDER > 2) return 0;
  return design.ORDERKINDS[opponent.BOUNDORDER];
}

// The displayed name comes from the contact lookup, and an empty one refuses the site. The
// design's own site name only tells whether the design places the site; if so, it replaces kind, X
// and Y together.
bool addSite(GAMESTATE& game, const GAMECAMPAIGNLOOKUPS& lookups, const GAMECAMPAIGNDESIGN& design, int64_t site,
             int64_t mission, int64_t faction, int64_t classChar) {
  const std::string name = lookups.CONTACTNAME(faction, mission, site);
  if (name.empty()) return false;
  SITEPLACEMENT p = defaultSite(site, mission);
  const GAMECAMPAIGNDESIGNSITE& named = design.SITES[site];
  if (!named.NAME.empty()) {
    p.KIND = GAMECAMPAIGNSITEWORLDKIND(named.KIND);
    p.X = static_cast<double>(named.X);
    p.Y = static_cast<double>(named.Y);
  }
  return GAMEADDCAMPAIGNCONTACT(game, name, p.KIND, p.X, p.Y, classChar);
}

// A whole-step photon bank for a fleet that must fire in full rounds; when
// the pool cannot pay for a round, the tractor's energy goes back to it.
bool prepareForRepel(CLONESHIP& ship) {
  ENERGYPOOL& pool = ship.ENERGY;
  if (!ENERGYCONFIGUREWHOLESTEPBANK(pool, ship.PHOTONBANK, ship.PHOTONENERGY)) return false;
  // Worked case: with 3 units available and a round costing 4, the test fails and the tractor bank
  // is emptied. If that bank held 1 unit, the pool is back at 4 and can pay for one round.
  if (pool.AVAILABLE >= ship.PHOTONENERGY) return true;
  if (ship.TRACTORBANK < 0 || ship.TRACTORBANK >= pool.BANKCOUNT) return false;
  // Assigning the negative of what the bank holds takes its allocation down to zero.
  return ENERGYASSIGN(pool, ship.TRACTORBANK, -pool.BANKS[ship.TRACTORBANK].ALLOCATED);
}

}  // namespace

int64_t GAMECAMPAIGNFACTIONCLASSCODE(int64_t faction) {
  if (faction < 0 || faction >= CAMPAIGNFACTIONS) return 0;
  return FACTIONCODETABLE[faction].CLASSCHAR;
}

std::string GAMECAMPAIGNFLEETASSETCODE(int64_t mission, int64_t slot, int64_t faction) {
  if (faction < 0 || faction >= CAMPAIGNFACTIONS) return {};
  const char* suffix = "-CUTTER";
  // Missions up to 5 use the shuttle, 6 to 11 the cutter, and from 12 on the slot decides. Faction
  // 1, mission 13, slot 1 gives "BST-SURVEY"; a slot outside 0..4 keeps the cutter.
  if (mission <= 5)
    suffix = "-SHUTTLE";
  else if (mission >= 12 && slot >= 0 && slot < CAMPAIGNMAXFLEET)
    suffix = FLEETSLOTSUFFIXES[slot];
  return std::string(FACTIONCODETABLE[faction].PREFIX) + suffix;
}

WORLDKIND GAMECAMPAIGNSITEWORLDKIND(int64_t siteKind) {
  switch (siteKind) {
    case SITEPORT: return WORLDKIND_STARBASE;
    case SITEDEBRIS: return WORLDKIND_ASTEROIDS;
    case SITECRAFT: return WORLDKIND_SHIP;
    default: return WORLDKIND_PLANET;
  }
}

bool GAMEAPPLYCAMPAIGNDOCTRINESHIPPROFILE(CLONESHIP& ship, int64_t faction, int64_t slot,
                                          const GAMECAMPAIGNLOOKUPS& lookups) {
  if (!lookupsComplete(lookups)) return false;
  if (slot < 0 || slot >= CAMPAIGNMAXFLEET || !lookups.FACTIONISVALID(faction)) return false;
  const DOCTRINEPROFILE row = doctrineRow(lookups.FACTIONDOCTRINE(faction), slot);
  // These limits reject the all-zero row of an unknown doctrine as well as values outside the
  // ranges the ship is built for.
  if (row.MAINPOWER < 8 || row.WARPSPEED < 1 || row.WARPSPEED > 10 || row.DEFLECTORRESERVE == 0 ||
      row.DAMCONCAPACITY == 0 || row.PHOTONDAMAGE == 0 || row.PHOTONACCURACY < 1 || row.PHOTONACCURACY > 100 ||
      row.SENSORRADIUS <= 0)
    return false;
  // The change of main power falls on the unallocated energy alone, as filled banks keep what they
  // hold. A ship of power 15 taking a row of 11 has a difference of -4, so it is refused with
  // fewer than 4 units available.
  const int64_t difference = row.MAINPOWER - ship.MAINPOWER;
  if (ship.ENERGY.TOTAL + difference < 0 || ship.ENERGY.AVAILABLE + difference < 0) return false;
  // Reshaped on a copy: the bank and movement steps below may still refuse.
  CLONESHIP shaped = ship;
  shaped.MAINPOWER = row.MAINPOWER;
  shaped.ENERGY.TOTAL += difference;
  shaped.ENERGY.AVAILABLE += difference;
  shaped.DEFLECTORCOUNT = row.DEFLECTORRESERVE;
  shaped.DAMCONCAPACITY = row.DAMCONCAPACITY;
  shaped.PHOTONDAMAGE = row.PHOTONDAMAGE;
  shaped.PHOTONACCURACY = row.PHOTONACCURACY;
  shaped.DEPLOYSTOCK = row.TRANSPORTERCAPACITY;
  shaped.SENSORRADIUS = static_cast<double>(row.SENSORRADIUS);
  // The bank's limit has to follow the new capacity: one unit per step, as many steps as the
  // capacity. A capacity of 10 lets the bank hold 10 units.
  if (!ENERGYCONFIGURELIMITEDBANK(shaped.ENERGY, shaped.DAMCONBANK, 1, row.DAMCONCAPACITY)) return false;
  if (!MOVEMENTINITIALIZE(shaped.MOVEMENT, row.WARPSPEED)) return false;
  ship = shaped;
  return true;
}

bool GAMEADDCAMPAIGNSTATICHAZARDS(GAMESTATE& state, int64_t faction, int64_t mission) {
  for (const STATICHAZARD& hazard : STATICHAZARDTABLE) {
    if (hazard.FACTION != faction || hazard.MISSION != mission) continue;
    const std::string_view name = WORLDSTATICHAZARDCAPTION(hazard.KIND);
    for (int64_t i = 0; i < hazard.COUNT; ++i)
      if (!GAMEADDCAMPAIGNCONTACT(state, name, hazard.KIND, hazard.POSITIONS[i][0], hazard.POSITIONS[i][1], -1))
        return false;
    return true;
  }
  return true;
}

bool GAMEINITIALIZECAMPAIGNFLEET(GAMESTATE& state, int64_t fleetCount, int64_t mission, int64_t faction,
                                 bool includeOpponents, const GAMECAMPAIGNLOOKUPS& lookups) {
  if (fleetCount < 1 || fleetCount > CAMPAIGNMAXFLEET || mission < 0 || mission >= CAMPAIGNMISSIONS ||
      faction < 0 || faction >= CAMPAIGNFACTIONS || !lookupsComplete(lookups))
    return false;
  GAMECAMPAIGNDESIGN design;
  // A mission without a design gets a blank one: default site places, no opponents, nothing
  // hidden.
  if (!lookups.MISSIONDESIGN(faction, mission, design)) design = GAMECAMPAIGNDESIGN{};
  // Dropping the opponents also switches off the repel preparation below, which needs at least
  // one. The design's sites and hidden mask still apply.
  if (!includeOpponents) design.OPPONENTCOUNT = 0;
  if (design.OPPONENTCOUNT < 0 || design.OPPONENTCOUNT > 2) return false;
  const int64_t classChar = GAMECAMPAIGNFACTIONCLASSCODE(faction);
  // Any answer other than 2 counts as one site.
  const int64_t siteCount = lookups.MISSIONSITECOUNT(faction, mission) == 2 ? 2 : 1;
  const bool repelFirst =
      design.OPPONENTCOUNT >= 1 && boundOrderKind(design, design.OPPONENTS[0]) == CAMPAIGNREPELORDER;
  const bool scene = design.OPPONENTSWITHSCENE != 0;

  return setUpOnCopy(state, [&](GAMESTATE& game) {
    // The second seed word numbers the mission across all factions: faction 2, mission 13 gives 2
    // * 24 + 13 = 61. The same mission therefore starts with the same seed words each time.
    MATCHSETUPPREAMBLE(game, faction, faction * CAMPAIGNMISSIONS + mission);
    for (int64_t i = 0; i < fleetCount; ++i) {
      // A lone ship may stand in for another fleet slot: SOLOSHIP 3 gives it slot 2, with that
      // slot's name, profile and class code. Its position still follows i, so it starts at (100,
      // 100).
      const int64_t slot = fleetCount == 1 && design.SOLOSHIP != 0 ? design.SOLOSHIP - 1 : i;
      const std::string name = lookups.FLEETSHIPNAME(mission, slot, faction);
      if (name.empty() || classChar == 0) return false;
      const double x = 100.0 + 120.0 * static_cast<double>(i);
      const double y = 100.0 + 60.0 * static_cast<double>(i);
      if (!GAMEADDTRAININGSHIP(game, name, x, y, false, classChar)) return false;
      // The preamble left no ships, so the ship just added has index i.
      CLONESHIP& ship = game.SHIPS[i];
      if (!GAMEAPPLYCAMPAIGNDOCTRINESHIPPROFILE(ship, faction, slot, lookups)) return false;
      if (!ship.CLASSCODE.SET(GAMECAMPAIGNFLEETASSETCODE(mission, slot, faction))) return false;
      // This has to follow the doctrine profile, which changes the available energy that the
      // preparation tests.
      if (repelFirst && !prepareForRepel(ship)) return false;
    }
    if (!addSite(game, lookups, design, 0, mission, faction, classChar)) return false;
    if (siteCount == 2 && !addSite(game, lookups, design, 1, mission, faction, OPPOSINGCLASSCHAR)) return false;
    for (int64_t j = 0; j < design.OPPONENTCOUNT; ++j) {
      const GAMECAMPAIGNDESIGNOPPONENT& opponent = design.OPPONENTS[j];
      if (!GAMEADDTRAININGSHIP(game, opponent.NAME, static_cast<double>(opponent.X),
                               static_cast<double>(opponent.Y), true, OPPOSINGCLASSCHAR))
        return false;
      // Sites take world slots but no ship numbers. With a fleet of 3 and one site, the first
      // opponent is ship 3 but world object 4, which is why the team below is set through
      // WORLDOBJECT.
      CLONESHIP& ship = game.SHIPS[fleetCount + j];
      std::string_view code = CAMPAIGNINTERCEPTORCODE;
      if (opponent.KIND == OPPONENTPICKET) code = CAMPAIGNPICKETCODE;
      if (opponent.KIND == OPPONENTPURSUIT) code = CAMPAIGNRAIDERCODE;
      // Tested last so that it overrides the code chosen by the opponent's kind.
      if (scene || boundOrderKind(design, opponent) == CAMPAIGNRECOVERORDER) code = CAMPAIGNESCORTCODE;
      if (!ship.CLASSCODE.SET(code)) return false;
      ship.PHOTONDAMAGE = opponent.PHOTONDAMAGE;
      if (opponent.TRANSPORTERCAPACITY >= 0) ship.DEPLOYSTOCK = opponent.TRANSPORTERCAPACITY;
      game.TEAM[ship.WORLDOBJECT] = scene ? 0 : 1;
    }
    if (!GAMEADDCAMPAIGNSTATICHAZARDS(game, faction, mission)) return false;
    for (int64_t k = 0; k < siteCount; ++k)
      if ((design.HIDDENSITEMASK >> k) & 1) game.WORLD.OBJECTS[fleetCount + k].ACTIVE = 0;
    return MATCHSETUPCLOSE(game);
  });
}
