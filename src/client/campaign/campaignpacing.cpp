// Campaign pacing; see campaignpacing.h.
#include "client/campaign/campaignpacing.h"

#include "client/clientstate.h"

bool CLIENTUSESCAMPAIGNPACING() {
  return CAMPAIGNACTIVE != 0 && STANDALONEACTIVE == 0 && MULTIPLAYERMATCHACTIVE == 0;
}
