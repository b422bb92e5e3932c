// The operations' state, one record (OPERATIONSSTATE): the match the
// operations screen plays and its status lines, modes and per-frame inputs,
// the map's rectangle, projection, cameras, plots and queues, the dialogs'
// modes, the departures of a network match, the campaign action that awaits
// a map target, the campaign's save path and the network worker. The
// operations are the lowest floor to read these; the campaign helpers and the
// screens above read and change them here as well, under the same names.
//
// A constructed record holds every load value; start-up gives the fields it
// starts afresh their start values (client/clientstate.h,
// CLIENTSTATESETSTARTVALUES), and the screens reset their own groups.
// Scalars are 64-bit; truth values are -1 and 0. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/operations/availability.h"
#include "client/operations/commandbar.h"
#include "client/operations/contacts.h"
#include "client/operations/display.h"
#include "client/operations/effectqueue.h"
#include "client/operations/framevalues.h"
#include "client/operations/mapcamera.h"
#include "client/operations/noticequeue.h"
#include "client/operations/prompts.h"
#include "client/operations/statusdialog.h"
#include "client/operations/statusreport.h"
#include "client/operations/tacticalmap.h"
#include "client/operations/terrain.h"
#include "multiplayer/lobby.h"
#include "multiplayer/worker.h"
#include "rules/rules.h"

// The departed peers waiting behind MULTIPLAYERDISCONNECTPEER for the host's
// decision, in the order they left (client/operations/departures.h).
constexpr int64_t MULTIPLAYERDEPARTURECAPACITY = 8;
struct MULTIPLAYERDEPARTUREQUEUE {
  int64_t COUNT = 0;
  int64_t PEERS[MULTIPLAYERDEPARTURECAPACITY] = {};
};

// The campaign action that awaits a map target (the main menu clears it on
// entry). A scoped type as wide as the field: no bytes carry an action.
enum class CAMPAIGNACTION : int64_t {
  CAMPAIGNACTIONNONE = 0,
  CAMPAIGNACTIONSCAN = 1,
  CAMPAIGNACTIONHAIL = 2,
  CAMPAIGNACTIONTOW = 3,
  CAMPAIGNACTIONTRANSFER = 4,
  CAMPAIGNACTIONDOCK = 5,
  CAMPAIGNACTIONREPLY = 6,  // a reply on the open channel
};
using enum CAMPAIGNACTION;
static_assert(sizeof(CAMPAIGNACTION) == sizeof(int64_t));

// The per-frame values of the operations screen the frame prelude starts
// afresh every frame and the layout fit sets.
// The player the host waits on now: whose ship allocates or acts, the stage
// of the match and the host's count of orders taken. Any change of them is
// an action, and the wait is counted again from it (SINCEMS, steady
// milliseconds). Waiting on nobody, the phase is PHASE_ANY.
struct OPERATIONSWAITEDON {
  int64_t PEER = -1, SHIP = -1;
  GAMEPHASE PHASE = PHASE_ANY;
  int64_t SUBTURN = -1, TURN = -1, SEQUENCE = -1;
  // Since when the player has been waited on (its turn began), and when the
  // host last kept waiting for it (0: never this turn): the host asks on its
  // own a whole limit after the later of the two, and always from the first.
  int64_t SINCEMS = 0;
  int64_t KEPTMS = 0;
};

// The departure dialog's state (client/operations/departures.h).
struct OPERATIONSDEPARTURESTATE {
  // Since when (steady milliseconds) each peer asked about (or waiting to
  // be) for its silence has been silent, by the worker's last word, so that
  // the dialog counts the seconds on while it is open; 0 for a peer asked
  // about because its connection closed, or not asked about at all. For a
  // joined player, the same of its host while the dialog asks about it.
  int64_t SILENTSINCEMS[MULTIPLAYERMAXPEERS] = {};
  int64_t HOSTSILENTSINCEMS = 0;
  // Since when each peer the host kept waiting for while it was silent has
  // been silent: its silence goes on, unasked, until the worker hears it
  // again (0) or tells of it again. The host's own "Decide" asks about it
  // with the silence's whole length.
  int64_t KEPTSILENTSINCEMS[MULTIPLAYERMAXPEERS] = {};
  // A joined player kept waiting for its silent host (-1) until the host is
  // heard again or falls silent again: its line then says so.
  int64_t HOSTKEPTWAITING = 0;
  // Since when each peer asked about (or waiting to be) because it took no
  // action on its own turn has not acted; 0 when that is not why.
  int64_t IDLESINCEMS[MULTIPLAYERMAXPEERS] = {};
  // Each peer asked about because the host dropped it when it stopped
  // reading (-1), not because its connection closed by itself.
  int64_t STUCK[MULTIPLAYERMAXPEERS] = {};
  OPERATIONSWAITEDON WAITEDON;
  int64_t NOACTIONLIMITMS = MULTIPLAYERNOACTIONLIMITMS;
  // The reason the last decision on the peer asked about was refused; empty
  // when none was.
  std::string REFUSAL;
  // What a joined player last heard of each slot that started the match
  // with a player in it (departures.cpp's seat codes).
  int64_t SEATSHEARD[MULTIPLAYERSEATS] = {};
  // What the host has just decided, dropped when the match moves on; the
  // departures it still decides on; the two told together. The slots
  // decided on since the line last moved on, each told once, so that
  // decisions heard one after another in one stage are all named.
  std::string DECIDEDPART, WAITINGPART, NOTICE;
  std::vector<int64_t> DECIDEDCOMPUTER, DECIDEDREMOVED;
  // The match's stage (its phase, and whether the turn has ended) when the
  // decision was heard. The decision is told until the match reaches
  // another stage: the computer often plays a ship handed to it at once, and
  // its move alone would take the line away before the player could read it.
  GAMEPHASE DECIDEDPHASE = PHASE_ALLOCATION;
  int64_t DECIDEDTURNEND = 0;
};

struct CLIENTOPERATIONSFRAMEFIELDS {
  int64_t FRAMESTARTCAMPAIGNACTIONS = 0;
  int64_t MAPVIEWTOGGLEAVAILABLE = 0;
  int64_t MAPONLYVIEW = 0;
  int64_t OPERATIONSPHONELAYOUT = 0;
};

// What the screens draw by of the operations' scalars: a frame rests only
// while the whole record is as the last laid-out frame found it, so a value a
// screen draws by belongs here. Scalars only.
struct CLIENTOPERATIONSDRAWNVALUES {
  int64_t COMMANDSEQUENCE = 0;
  int64_t SCANTARGETING = 0;
  WEAPONCONTROL WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
  int64_t OPERATIONSHALTED = 0;
  GAMEMATCHOUTCOME MATCHRESULTSHOWN = MATCHOUTCOME_UNDECIDED;  // the outcome shown: none, a winner, a draw
  int64_t MULTIPLAYERDISCONNECTPEER = -1;  // -1 none
  bool operator==(const CLIENTOPERATIONSDRAWNVALUES&) const = default;
};

struct CLIENTOPERATIONSSTATE : CLIENTOPERATIONSDRAWNVALUES {
  // The match on the operations screen, its title and the screens' status
  // lines; the client main program starts them afresh with its own state.
  GAMESTATE CLIENTGAMESTATE;
  std::string OPERATIONSSTATUSTEXT;
  std::string MAINMENUSTATUSTEXT;
  std::string MATCHTITLE = "Training";
  int64_t MOUSERIGHTWASDOWN = 0;
  CLIENTOPERATIONSFRAMEFIELDS FRAME;

  std::string CAMPAIGNSAVEPATH;
  MULTIPLAYERNETWORKWORKER MULTIPLAYERWORKER;
  MULTIPLAYERDEPARTUREQUEUE MULTIPLAYERDEPARTURES;
  OPERATIONSDEPARTURESTATE DEPARTURESTATE;
  CAMPAIGNACTION CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;

  CLIENTMAPCAMERA BRIDGECAMERA;      // the operations map
  CLIENTMAPCAMERA CHARTCAMERA;       // the campaign mission chart
  CLIENTMAPCAMERA INSPECTIONCAMERA;  // the map inspection
  CLIENTMAPGESTURE GESTURE{};

  // The operations screen's input stage of this frame (client/operations/framevalues.h).
  OPERATIONSFRAMEVALUES OPERATIONSFRAME{};

  // The map targeting's modes (client/operations/availability.h).
  OPERATIONSDEPLOYMENTSUBMODE OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
  OPERATIONSTEAMSUBMODE OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
  OPERATIONSTRACTORSUBMODE OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
  int64_t OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
  OPERATIONSMOVEMENTTARGETINGSUBMODE OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
  int64_t OPERATIONSMOVEMENTTARGETSHIPINDEX = -1;
  // The team points the transporter team dialog hands to the team's click.
  int64_t OPERATIONSTRANSPORTERTEAMPOINTS = 0;

  // The tactical map rectangle (its left edge is always 0) and projection: a
  // world point is drawn at origin + round(world x scale) per axis.
  int64_t OPERATIONSMAPTOP = 0;
  int64_t OPERATIONSMAPWIDTH = 1280;
  int64_t OPERATIONSMAPHEIGHT = 600;
  double OPERATIONSMAPXSCALE = 1.5;
  double OPERATIONSMAPYSCALE = 0.75;
  int64_t OPERATIONSORIGINX = 0;
  int64_t OPERATIONSORIGINY = 0;
  OPERATIONSMISSIONMEASURE OPERATIONSMISSIONPANELMEASURE{};
  OPERATIONSMOVEMENTCLOSEUPRECORD OPERATIONSMOVEMENTCLOSEUP{};

  // What the map drew this frame, cleared before it is drawn, and the
  // rectangles the contacts' labels keep clear of, emptied and filled once a
  // frame.
  OPERATIONSMAPPLOT MAPSHIPPLOTS[GAMEMAXSHIPS] = {};
  OPERATIONSMAPPLOT MAPOBJECTPLOTS[GAMEMAXOBJECTS] = {};
  OPERATIONSRESERVEDRECTANGLETABLE MAPRESERVEDRECTANGLES{};
  OPERATIONSRESERVEDRECTANGLETABLE OPERATIONSRESERVEDRECTANGLES{};
  OPERATIONSTACTICALEFFECTQUEUE OPERATIONSTACTICALEFFECTS{};
  OPERATIONSCRITICALNOTICEQUEUE OPERATIONSCRITICALNOTICES{};
  OPERATIONSDISPLAYSTATE OPERATIONSDISPLAY{};
  CLIENTNEBULATEXTUREKEYRECORD CLIENTNEBULATEXTUREKEY{};
  BACKENDIMAGE* CLIENTNEBULATEXTURE = nullptr;

  // The prompts and the dialogs over the map.
  OPERATIONSCONFIRMATIONSTATE OPERATIONSCONFIRMATION{};
  OPERATIONSFEEDBACKSTATE OPERATIONSFEEDBACK{};
  OPERATIONSSTATUSREPORTRECORD OPERATIONSSTATUSREPORT{};  // the one report the status dialog shows
  int64_t OPERATIONSSTATUSMODALACTIVE = 0;                 // -1 while open
  OPERATIONSSTATUSRETURN OPERATIONSSTATUSRETURNMODE = OPERATIONSSTATUSRETURNOPERATIONS;
  int64_t OPERATIONSSTATUSDISMISSARMED = 0;                // -1 once any key may close it
  GAMESENSORREPORT SENSORREPORTSTATE{};
  int64_t SENSORREPORTMODALACTIVE = 0;  // -1 while open
  int64_t DAMAGECONTROLMODALACTIVE = 0;  // -1 while open
  int64_t DAMAGECONTROLSHIPINDEX = -1;   // -1 none
  GAMEREPAIRPLAN DAMAGECONTROLPLAN{};
  int64_t DAMAGECONTROLROWKINDS[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // -1 a row without a device
  int64_t DAMAGECONTROLRESUMEINPUTBLOCKED = 0;  // -1 until all input is released
  int64_t TRANSPORTERTEAMMODALACTIVE = 0;       // -1 while open
};

extern CLIENTOPERATIONSSTATE OPERATIONSSTATE;
