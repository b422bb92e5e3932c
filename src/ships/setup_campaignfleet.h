// Campaign fleet matches: a campaign mission's match built from the
// faction, the mission, the fleet size and the mission's authored design.
// Match setup does not read the campaign itself: the campaign hands it one
// record of its lookups, filled with the real ones by the campaign library
// (campaign/campaignfleet.h) and with fakes by tests.
#pragma once
#include <cstdint>
#include <string>

#include "ships/setup.h"

// What the fleet setup reads of a mission's authored design. A new record is
// all zero, which stands for no design: unnamed sites, no opponents.
struct GAMECAMPAIGNDESIGNSITE {
  std::string NAME;  // empty: the site keeps its default placement
  int64_t X = 0;
  int64_t Y = 0;
  int64_t KIND = 0;  // the catalog's site kind, CAMPAIGNSITE* of the campaign records
};
struct GAMECAMPAIGNDESIGNOPPONENT {
  std::string NAME;
  int64_t X = 0;
  int64_t Y = 0;
  int64_t PHOTONDAMAGE = 0;         // 2..18
  int64_t TRANSPORTERCAPACITY = 0;  // mines and pods to deploy, 0..6; -1 keeps the ship's own
  int64_t KIND = 0;                 // the catalog's opponent kind, CAMPAIGNOPPONENT*
  int64_t BOUNDORDER = 0;           // 0..2, the order aimed at it; -1 none
};
struct GAMECAMPAIGNDESIGN {
  int64_t OPPONENTCOUNT = 0;       // 0..2
  int64_t SOLOSHIP = 0;            // with a fleet of one, that ship is fleet slot SOLOSHIP - 1
  int64_t HIDDENSITEMASK = 0;      // bit k: site k starts inactive
  int64_t OPPONENTSWITHSCENE = 0;  // non-zero: every opponent an escort on the player's team
  GAMECAMPAIGNDESIGNSITE SITES[2];
  GAMECAMPAIGNDESIGNOPPONENT OPPONENTS[2];
  int64_t ORDERKINDS[3] = {};      // the kind 1..17 of each order, 0 none
};

// The campaign's six lookups. Truth values are -1 and 0; the design lookup
// leaves the record untouched and answers 0 when the mission has no design.
struct GAMECAMPAIGNLOOKUPS {
  int64_t (*FACTIONISVALID)(int64_t faction) = nullptr;
  int64_t (*FACTIONDOCTRINE)(int64_t faction) = nullptr;
  int64_t (*MISSIONSITECOUNT)(int64_t faction, int64_t mission) = nullptr;
  std::string (*FLEETSHIPNAME)(int64_t mission, int64_t slot, int64_t faction) = nullptr;
  GAMECAMPAIGNCONTACTNAMEPROC CONTACTNAME = nullptr;
  int64_t (*MISSIONDESIGN)(int64_t faction, int64_t mission, GAMECAMPAIGNDESIGN& design) = nullptr;
};

// The faction's class character (0 for an unknown faction) and the class code
// of a fleet ship ("SVC-SHUTTLE", "BST-COMMAND", ...; empty for an unknown
// faction).
int64_t GAMECAMPAIGNFACTIONCLASSCODE(int64_t faction);
std::string GAMECAMPAIGNFLEETASSETCODE(int64_t mission, int64_t slot, int64_t faction);
// The world kind of a design site kind: port a starbase, debris an asteroid,
// craft a ship-kind object without a ship, anything else a planet.
WORLDKIND GAMECAMPAIGNSITEWORLDKIND(int64_t siteKind);
// Reshapes one ship by the faction's doctrine for fleet slot 0..4. Refused,
// with the ship unchanged, for a bad slot or faction or a change the ship's
// energy cannot take.
[[nodiscard]] bool GAMEAPPLYCAMPAIGNDOCTRINESHIPPROFILE(CLONESHIP& ship, int64_t faction, int64_t slot,
                                          const GAMECAMPAIGNLOOKUPS& lookups);
// The static hazards of fourteen missions, added as contacts; true also when
// the mission has none. Refused when the world has no room.
[[nodiscard]] bool GAMEADDCAMPAIGNSTATICHAZARDS(GAMESTATE& state, int64_t faction, int64_t mission);
// The match of a campaign mission: fleet ships 0..F-1 (world objects 0..F-1),
// then the one or two sites, then the design's opponents (ships F + j), then
// the static hazards. Refused, with the caller's state unchanged, for a
// fleet outside 1..5, a mission outside 0..23, a faction outside 0..8,
// missing lookups, or any step that fails.
[[nodiscard]] bool GAMEINITIALIZECAMPAIGNFLEET(GAMESTATE& state, int64_t fleetCount, int64_t mission, int64_t faction,
                                 bool includeOpponents, const GAMECAMPAIGNLOOKUPS& lookups);
