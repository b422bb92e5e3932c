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

#include "common/codenumber.h"

// The screens, the values of CLIENT.CURRENTSCREEN; SCREENNONE before the
// frame loop has seen one. A scoped type as wide as the fields: no file or
// message of the game carries a screen. A screen is a number only where it
// picks its row of a table of the screens (CLIENTSCREENINDEX) and where a
// line of text tells it (CLIENTSCREENNUMBER, CLIENTSCREENFROMNUMBER).
enum class CLIENTSCREEN : int64_t {
  SCREENNONE = -1,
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
using enum CLIENTSCREEN;
static_assert(sizeof(CLIENTSCREEN) == sizeof(int64_t));
constexpr int64_t CLIENTSCREENCOUNT = 12;
// The screen's row of a table of the twelve screens, 0 to 11; -1 for
// SCREENNONE, which has no row.
constexpr int64_t CLIENTSCREENINDEX(CLIENTSCREEN screen) { return static_cast<int64_t>(screen); }
// The screen a number -1 to 11 names: false, screen untouched, for any
// other number.
[[nodiscard]] constexpr bool CLIENTSCREENFROMNUMBER(int64_t number, CLIENTSCREEN& screen) {
  if (number < static_cast<int64_t>(SCREENNONE) || number >= CLIENTSCREENCOUNT) return false;
  screen = static_cast<CLIENTSCREEN>(number);
  return true;
}
// The number a line of text tells for a screen.
constexpr int64_t CLIENTSCREENNUMBER(CLIENTSCREEN screen) { return CODENUMBER(screen); }
// The twelve screens in the order of their rows, for a walk over them all.
constexpr CLIENTSCREEN CLIENTSCREENS[CLIENTSCREENCOUNT] = {
    SCREENMAINMENU,         SCREENCUSTOMGAME,       SCREENOPERATIONS,       SCREENEDITOR,
    SCREENENERGYALLOCATION, SCREENMULTIPLAYERLOBBY, SCREENCAMPAIGNBRIEFING, SCREENCAMPAIGNDEBRIEF,
    SCREENOPTIONS,          SCREENMAPINSPECTION,    SCREENCAMPAIGNEDITOR,   SCREENCAMPAIGNCHART,
};
// Whether the screen has a row in a table of the screens (any but SCREENNONE).
constexpr bool CLIENTSCREENISSCREEN(CLIENTSCREEN screen) {
  return CLIENTSCREENINDEX(screen) >= 0 && CLIENTSCREENINDEX(screen) < CLIENTSCREENCOUNT;
}

// A rectangle in logical pixels: x, y, width, height.
struct CLIENTRECT {
  int64_t X = 0, Y = 0, WIDTH = 0, HEIGHT = 0;
};

// A screen's sentence for a failed save followed by the saver's reason, when
// the file system gave one ("The retry checkpoint could not be saved. Could
// not write build/…: No space left on device."); the sentence alone otherwise.
[[nodiscard]] std::string CLIENTSAVEFAILURETEXT(std::string_view sentence, const std::string& reason);
