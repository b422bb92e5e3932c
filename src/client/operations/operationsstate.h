// The operations' program-wide variables and the fields of the client state
// that the operations read and change.
//
// The variables (the network match's departures, the campaign action that
// awaits a map target and the three map cameras) belong to the operations;
// the screens above read and set them as well. They hold their load values
// until start-up or a screen changes them.
//
// OPERATIONSCLIENT names the few fields of the client main program's state
// (CLIENT, client/clientstate.h) that the operations map, its targeting, the
// network step and the departures work on, and no others: each is a reference
// to the field of CLIENT of the same name, so a screen that sets CLIENT.X
// and the operations that read OPERATIONSCLIENT.X see one value.
//
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "client/operations/mapcamera.h"
#include "rules/rules.h"

extern int64_t MULTIPLAYERDISCONNECTPEER;  // -1 none
// The departed peers waiting behind MULTIPLAYERDISCONNECTPEER for the host's
// decision, in the order they left (client/operations/departures.h).
constexpr int64_t MULTIPLAYERDEPARTURECAPACITY = 8;
struct MULTIPLAYERDEPARTUREQUEUE {
  int64_t COUNT = 0;
  int64_t PEERS[MULTIPLAYERDEPARTURECAPACITY] = {};
};
extern MULTIPLAYERDEPARTUREQUEUE MULTIPLAYERDEPARTURES;

extern CLIENTMAPCAMERA BRIDGECAMERA;     // the operations map
extern CLIENTMAPCAMERA CHARTCAMERA;      // the campaign mission chart
extern CLIENTMAPCAMERA INSPECTIONCAMERA; // the map inspection

// The campaign action that awaits a map target (the main menu clears it on
// entry).
enum CAMPAIGNACTION : int64_t {
  CAMPAIGNACTIONNONE = 0,
  CAMPAIGNACTIONSCAN = 1,
  CAMPAIGNACTIONHAIL = 2,
  CAMPAIGNACTIONTOW = 3,
  CAMPAIGNACTIONTRANSFER = 4,
  CAMPAIGNACTIONDOCK = 5,
  CAMPAIGNACTIONREPLY = 6,  // a reply on the open channel
};
extern int64_t CAMPAIGNACTIONMODE;

// The per-frame values of the client state the operations read (the frame
// prelude and the layout fit set them).
struct CLIENTOPERATIONSFRAMEFIELDS {
  const int64_t& FRAMESTARTCAMPAIGNACTIONS;
  const int64_t& MAPVIEWTOGGLEAVAILABLE;
  const int64_t& MAPONLYVIEW;
  const int64_t& OPERATIONSPHONELAYOUT;
};

// The fields of the client state the operations work on; those they only
// read are const.
struct CLIENTOPERATIONSFIELDS {
  GAMESTATE& CLIENTGAMESTATE;
  std::string& OPERATIONSSTATUSTEXT;
  std::string& MAINMENUSTATUSTEXT;
  const std::string& MATCHTITLE;
  int64_t& COMMANDSEQUENCE;
  int64_t& SCANTARGETING;
  const int64_t& WEAPONCONTROLMODE;
  const int64_t& OPERATIONSHALTED;
  const int64_t& MATCHRESULTSHOWN;
  const int64_t& MOUSERIGHTWASDOWN;
  CLIENTOPERATIONSFRAMEFIELDS FRAME;
};
extern const CLIENTOPERATIONSFIELDS OPERATIONSCLIENT;
