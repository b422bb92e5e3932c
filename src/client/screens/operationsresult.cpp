// The operations screen's match result: its widgets, its words (a team's
// win named) and its layout (see operationsflow.h).
#include "client/screens/operationsflow.h"

#include <algorithm>

#include "client/clientstate.h"
#include "client/operations/commandslots.h"
#include "client/operations/departures.h"
#include "client/operations/dialogselect.h"
#include "client/presentation/widgetaccess.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/leavematch.h"
#include "client/screens/operations.h"
#include "platform/display.h"
#include "client/screens/operationsflowshared.h"

using namespace operationsflow;

void UPDATEMATCHRESULTWIDGETS(const GAMESTATE& game, GAMEMATCHOUTCOME& outcome, std::string& status) {
  // A decided match outranks the turn completion dialog: a last ship lost at
  // the end of a turn (a confirmed self-destruct) would otherwise offer to
  // continue a match that is over.
  outcome = GAMEGETMATCHOUTCOME(game);
  std::string detail;
  outcome = CLIENTMATCHRESULTTEXT(game, outcome, outcome == MATCHOUTCOME_ONETEAM ? GAMEGETMATCHWINNERSHIPINDEX(game) : -1, detail);
  if (outcome != MATCHOUTCOME_UNDECIDED) {
    SETLABELCAPTION("match_result_detail", detail);
    status = "Match complete.";
    // The result closes every question about the match it ends: the leave
    // and the self-destruct would no longer say what they do, and a joined
    // player's host has answered with it.
    CLIENTCLOSELEAVEQUESTION();
    CLIENT.SELFDESTRUCTPROMPTSHIP = -1;
    if (PRESENTATION.MULTIPLAYERMATCHACTIVE && !PRESENTATION.MULTIPLAYERHOSTROLE && CLIENTDEPARTUREDIALOGSHOWN())
      CLIENTDEPARTURESCLEAR();
  }
  SETMATCHRESULTWIDGETSACTIVE(outcome != MATCHOUTCOME_UNDECIDED);
  if (outcome != MATCHOUTCOME_UNDECIDED) CLIENTLAYOUTMATCHRESULT();
}

namespace operationsflow {

int64_t teamOf(const GAMESTATE& game, int64_t ship) {
  const int64_t object = game.SHIPS[ship].WORLDOBJECT;
  return object >= 0 && object < GAMEMAXOBJECTS ? game.TEAM[object] : -1;
}

// A network match won by a team of several players' ships is told as the
// team's: "Team 2 wins the match: Vega and Rigel. Combat score: 9." (the
// team's ships still in play and their scores together). False, with the detail left as
// it was, where one player's ships win alone.
bool teamWinText(const GAMESTATE& game, int64_t winner, std::string& detail) {
  const int64_t team = teamOf(game, winner);
  if (team < 0) return false;
  const int64_t ships = std::clamp<int64_t>(game.SHIPCOUNT, 0, GAMEMAXSHIPS);
  int64_t members[GAMEMAXSHIPS] = {};
  int64_t count = 0, firstslot = -1;
  bool several = false;
  for (int64_t ship = 0; ship < ships; ++ship) {
    // A ship out of play (a player removed, a ship lost) is no winner.
    if (teamOf(game, ship) != team || !GAMEISSHIPACTIVE(game, ship)) continue;
    members[count++] = ship;
    const int64_t slot = CLIENTNETWORKSHIPSLOT(ship);
    if (slot < 0) continue;
    if (firstslot < 0) firstslot = slot;
    else if (slot != firstslot) several = true;
  }
  if (!several) return false;
  std::string names;
  int64_t score = 0;
  for (int64_t i = 0; i < count; ++i) {
    if (i > 0) names += i + 1 == count ? " and " : ", ";
    names += game.SHIPS[members[i]].NAME.STR();
    score += GAMEGETCOMBATSCOREFORSHIP(game, members[i]);
  }
  detail = "Team " + std::to_string(team) + " wins the match: " + names + ". Combat score: " + std::to_string(score) + ".";
  return true;
}

}  // namespace operationsflow

GAMEMATCHOUTCOME CLIENTMATCHRESULTTEXT(const GAMESTATE& game, GAMEMATCHOUTCOME outcome, int64_t winner, std::string& detail) {
  if (outcome != MATCHOUTCOME_ONETEAM && outcome != MATCHOUTCOME_DRAW) return MATCHOUTCOME_UNDECIDED;
  if (outcome == MATCHOUTCOME_ONETEAM && winner >= 0 && winner < std::clamp<int64_t>(game.SHIPCOUNT, 0, GAMEMAXSHIPS)) {
    if (!teamWinText(game, winner, detail))
      detail = game.SHIPS[winner].NAME.STR() + " wins the match. Combat score: " +
               std::to_string(GAMEGETCOMBATSCOREFORSHIP(game, winner)) + ".";
    return MATCHOUTCOME_ONETEAM;
  }
  detail = "No active ship remains. The match is a draw.";
  return MATCHOUTCOME_DRAW;
}

// The rows of the match result's title and detail below its panel's top.
constexpr int64_t MATCHRESULTTITLEROW = 30, MATCHRESULTDETAILROW = 66;

void CLIENTLAYOUTMATCHRESULT() {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  if (W >= 1280 && H >= 720) {
    // The title and the detail stand centred in the panel, on their authored rows.
    CLIENTCENTRELABELOVER("match_result_title", "match_result_panel_fill", MATCHRESULTTITLEROW);
    CLIENTCENTRELABELOVER("match_result_detail", "match_result_panel_fill", MATCHRESULTDETAILROW);
    return;
  }
  int64_t x = 0, y = 0, w = 0;
  CLIENTPLACETACTICALPROMPT("match_result_panel", W, H, 0, 0, 0, 184, x, y, w);
  const int64_t L = x + 16, IW = w - 32;
  // Centred over the panel as on the full canvas and as the compact turn
  // completion's title is.
  CLIENTCENTRELABELOVER("match_result_title", "match_result_panel_fill", 18);
  CLIENTPLACEWRAPPEDLABEL("match_result_detail", L, y + 46, IW, 3);
  SETWIDGETBOUNDS("match_result_return", L, y + 120, IW, 46);
}
