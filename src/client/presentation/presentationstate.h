// The presentation's state, one record (PRESENTATION): the content kinds,
// the map-only view of the operations screen and the operations layouts'
// smallest heights, the count of interface-theme applications, the earlier
// game's scenario catalog, and the campaign and network match records with
// their flags, which the presentation is the lowest floor to read (the ship
// looks, the themes and the layout fit ask for them). The operations, the
// campaign helpers and the screens above read and change them here as well.
//
// A constructed record holds every load value; start-up gives the fields
// their start values (client/clientstate.h, CLIENTSTATESETSTARTVALUES).
// Scalars are 64-bit; truth values are -1 and 0. Main thread only.
#pragma once
#include <cstdint>

#include "campaign/campaignstate.h"
#include "campaign/contentlibrary.h"
#include "campaign/missionruntime.h"
#include "maps/scenariocatalog.h"
#include "multiplayer/clientmatch.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/lobby.h"

// What the screens draw by of the presentation's state: a frame rests only
// while the whole record is as the last laid-out frame found it, so a value a
// screen draws by belongs here. Scalars only.
struct CLIENTPRESENTATIONDRAWNVALUES {
  int64_t BRIDGEMAPONLY = 0;
  int64_t CAMPAIGNACTIVE = 0;
  bool operator==(const CLIENTPRESENTATIONDRAWNVALUES&) const = default;
};

struct CLIENTPRESENTATIONSTATE : CLIENTPRESENTATIONDRAWNVALUES {
  int64_t CONTENTSELECTION = CONTENTLIBRARYEARLIER;       // the kind in use: CONTENTLIBRARYEARLIER or CONTENTLIBRARYOWN
  int64_t PENDINGCONTENTLIBRARY = CONTENTLIBRARYEARLIER;  // the kind the options screen shows as chosen
  int64_t OPERATIONSPHONEMINIMUMHEIGHT = 0;
  int64_t OPERATIONSLANDSCAPEMINIMUMHEIGHT = 0;
  // How many times the themes were rebuilt and applied since start (a frame
  // that changed nothing under campaign pacing does not count).
  int64_t CLIENTINTERFACETHEMEAPPLICATIONS = 0;
  SCENARIOCATALOG CLIENTSCENARIOCATALOG;         // the earlier game's scenario files of the library

  int64_t STANDALONEACTIVE = 0;
  int64_t MULTIPLAYERMATCHACTIVE = 0;
  int64_t MULTIPLAYERHOSTROLE = 0;
  CAMPAIGNSTATE PLAYERCAMPAIGN;  // the player's campaign
  CAMPAIGNMISSIONRUNTIME MISSIONRUNTIME;
  MULTIPLAYERHOSTMATCH HOSTMATCH;
  MULTIPLAYERCLIENTMATCH CLIENTMATCH;
  MULTIPLAYERLOBBYSTATE MULTIPLAYERLOBBY;
};

extern CLIENTPRESENTATIONSTATE PRESENTATION;

// Whether the client paces a running campaign mission itself (see
// client/campaign/campaignpacing.h): true exactly when CAMPAIGNACTIVE is set
// and neither STANDALONEACTIVE nor MULTIPLAYERMATCHACTIVE is. It lives with
// the flags it reads, so that the presentation and the operations ask it
// without reaching up into the campaign screens' helpers.
[[nodiscard]] bool CLIENTUSESCAMPAIGNPACING();
