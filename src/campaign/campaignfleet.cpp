#include "campaign/campaignfleet.h"

#include "campaign/catalog.h"
#include "campaign/factions.h"

namespace {

// The part of a catalog design that match setup reads.
int64_t missionDesignForSetup(int64_t faction, int64_t mission, GAMECAMPAIGNDESIGN& out) {
  CAMPAIGNMISSIONDESIGN design;
  if (!CAMPAIGNCATALOGMISSIONDESIGN(faction, mission, design)) return 0;
  GAMECAMPAIGNDESIGN setup;
  setup.OPPONENTCOUNT = design.OPPONENTCOUNT;
  setup.SOLOSHIP = design.SOLOSHIP;
  setup.HIDDENSITEMASK = design.HIDDENSITEMASK;
  setup.OPPONENTSWITHSCENE = design.OPPONENTSWITHSCENE;
  for (int k = 0; k < 2; ++k) {
    const CAMPAIGNDESIGNSITE& site = design.SITES[k];
    setup.SITES[k] = {site.NAME, site.X, site.Y, site.KIND};
    const CAMPAIGNDESIGNOPPONENT& o = design.OPPONENTS[k];
    setup.OPPONENTS[k] = {o.NAME, o.X, o.Y, o.PHOTONSTRENGTH, o.DEPLOYABLES, o.KIND, o.BOUNDORDER};
  }
  for (int i = 0; i < 3; ++i) setup.ORDERKINDS[i] = design.ORDERS[i].KIND;
  out = setup;
  return -1;
}

GAMECAMPAIGNLOOKUPS realLookups() {
  GAMECAMPAIGNLOOKUPS lookups;
  lookups.FACTIONISVALID = CAMPAIGNFACTIONISVALID;
  lookups.FACTIONDOCTRINE = CAMPAIGNGETFACTIONDOCTRINE;
  lookups.MISSIONSITECOUNT = CAMPAIGNGETMISSIONSITECOUNT;
  lookups.FLEETSHIPNAME = CAMPAIGNGETFLEETSHIPNAME;
  lookups.CONTACTNAME = CAMPAIGNGETMISSIONCONTACTNAME;
  lookups.MISSIONDESIGN = missionDesignForSetup;
  return lookups;
}

}  // namespace

const GAMECAMPAIGNLOOKUPS& CAMPAIGNFLEETLOOKUPS() {
  static const GAMECAMPAIGNLOOKUPS lookups = realLookups();
  return lookups;
}

bool GAMEINITIALIZECAMPAIGNFLEET(GAMESTATE& state, int64_t fleetCount, int64_t mission, int64_t faction,
                                 bool includeOpponents) {
  return GAMEINITIALIZECAMPAIGNFLEET(state, fleetCount, mission, faction, includeOpponents, CAMPAIGNFLEETLOOKUPS());
}
