// What every floor of the client may read: the screen ids, the rectangle
// record and the procedures that read no state.
//
// No state is kept here. Each floor of the client keeps its own in one
// record (client/presentation/presentationstate.h,
// client/operations/operationsstate.h, client/campaign/campaignscreenstate.h,
// client/screens/screenstate.h), and the client main program's state (CLIENT,
// client/clientstate.h) is reached only by the screens, the frame loop and
// start-up, which hand the floors below them what those need.
//
// Scalars are 64-bit. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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

// A screen's sentence for a failed save followed by the saver's reason, when
// the file system gave one ("The retry checkpoint could not be saved. Could
// not write build/…: No space left on device."); the sentence alone otherwise.
[[nodiscard]] std::string CLIENTSAVEFAILURETEXT(std::string_view sentence, const std::string& reason);
