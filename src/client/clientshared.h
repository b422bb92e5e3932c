// What every floor of the client may read: the screen ids, the rectangle
// record, and the program-wide flags and records of the campaign and the
// network match that the presentation, the operations, the campaign helpers
// and the screens all read and change.
//
// The client main program's own state (CLIENT, client/clientstate.h) is not
// here: only the screens, the frame loop and start-up reach it, and they hand
// the floors below them what those need. The floors' own program-wide
// variables live with them (client/presentation/presentationstate.h,
// client/operations/operationsstate.h).
//
// Scalars are 64-bit; truth values are -1 and 0. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"
#include "multiplayer/adapters.h"
#include "multiplayer/clientmatch.h"
#include "multiplayer/discovery.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/lobby.h"
#include "multiplayer/worker.h"

// The screens, the values of CLIENT.CURRENTSCREEN.
enum : int64_t {
  SCREENMAINMENU = 0,
  SCREENCUSTOMGAME = 1,
  SCREENOPERATIONS = 2,
  SCREENEDITOR = 3,
  SCREENENERGYALLOCATION = 4,
  SCREENMULTIPLAYERLOBBY = 5,
  SCREENCAMPAIGNBRIEFING = 6,
  SCREENCAMPAIGNDEBRIEF = 7,
  SCREENOPTIONS = 8,
  SCREENMAPINSPECTION = 9,
  SCREENCAMPAIGNEDITOR = 10,
  SCREENCAMPAIGNCHART = 11,
};
constexpr int64_t CLIENTSCREENCOUNT = 12;

// A rectangle in logical pixels: x, y, width, height.
struct CLIENTRECT {
  int64_t X = 0, Y = 0, WIDTH = 0, HEIGHT = 0;
};

// Program-wide variables kept by the client for the other parts.
extern std::string CAMPAIGNSAVEPATH;
extern int64_t CAMPAIGNACTIVE;
extern int64_t STANDALONEACTIVE;
extern int64_t MULTIPLAYERMATCHACTIVE;
extern int64_t MULTIPLAYERHOSTROLE;

// Whether the client paces a running campaign mission itself (see
// client/campaign/campaignpacing.h): true exactly when CAMPAIGNACTIVE is set
// and neither STANDALONEACTIVE nor MULTIPLAYERMATCHACTIVE is. It lives with
// the flags it reads, so that the presentation and the operations ask it
// without reaching up into the campaign screens' helpers.
[[nodiscard]] bool CLIENTUSESCAMPAIGNPACING();

// A screen's sentence for a failed save followed by the saver's reason, when
// the file system gave one ("The retry checkpoint could not be saved. Could
// not write build/…: No space left on device."); the sentence alone otherwise.
[[nodiscard]] std::string CLIENTSAVEFAILURETEXT(std::string_view sentence, const std::string& reason);
extern CAMPAIGNSTATE CAMPAIGNSTATE_;       // the player's campaign (CAMPAIGNSTATE names the type)
extern CAMPAIGNMISSIONRUNTIME CAMPAIGNMISSIONRUNTIME_;
extern MULTIPLAYERNETWORKWORKER MULTIPLAYERWORKER;
extern MULTIPLAYERDISCOVERYSCAN MULTIPLAYERDISCOVERY;
extern MULTIPLAYERADAPTERCATALOG MULTIPLAYERADAPTERS;
extern MULTIPLAYERHOSTMATCH MULTIPLAYERHOSTMATCH_;
extern MULTIPLAYERCLIENTMATCH MULTIPLAYERCLIENTMATCH_;
extern MULTIPLAYERLOBBYSTATE MULTIPLAYERLOBBY;
