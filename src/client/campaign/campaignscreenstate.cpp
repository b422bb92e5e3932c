/*
 * Defines the one shared record of the campaign editor's state.
 */
#include "client/campaign/campaignscreenstate.h"

CLIENTCAMPAIGNSCREENSTATE CAMPAIGNSCREEN;
