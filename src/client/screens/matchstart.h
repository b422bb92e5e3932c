// The match screens follow the match the client holds: the one procedure that
// starts a match from the custom game screen, the map editor or a campaign
// briefing, and the step that takes the client to the screen its match needs
// (allocation, or operations with its turn completion and match result)
// whenever the match moved under the screen shown: a host's answer, a
// peer's command, a continue pressed by another player, a robot turn.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "client/clientshared.h"
#include "rules/rules.h"

struct CLIENTNETWORKSTEPSCREEN;

// A match screen's network step (CLIENTNETWORKSTEP, with what the screen's
// step says and does): when the host is lost, the main menu is entered, where the step
// has left its reason. Gives the step's result.
int64_t CLIENTMATCHNETWORKSTEP(const CLIENTNETWORKSTEPSCREEN& screen);

// The match screen a match needs: operations while its turn is complete,
// in its operations phase or decided (a decided match outside a campaign
// shows its result there: nobody allocates for a match that is over),
// allocation otherwise.
[[nodiscard]] CLIENTSCREEN CLIENTMATCHSCREEN(const GAMESTATE& match);

// On the allocation or operations screen, enters the screen the client's
// match needs when it is not the one shown: every sub-mode reset, a
// self-destruct question dropped, and on leaving operations the effects and
// notices of the turn that ended dropped. True when the screen changed.
// Elsewhere (menus, reports, the chart) it does nothing.
bool CLIENTFOLLOWMATCH();

// The heading of a match on the training map, local or network.
constexpr std::string_view CLIENTTRAININGMATCHTITLE = "Training";

// Whose match is started, and so what of the last one it carries over.
enum : int64_t {
  CLIENTMATCHOWN = 0,      // this machine's own: any network match and campaign end first
  CLIENTMATCHMISSION = 1,  // a campaign mission: the campaign, and the network that shares its bridge, go on
  CLIENTMATCHNETWORK = 2,  // started in the lobby: its connection goes on, any campaign ends
};

// The one reset every match start goes through before it sets up its own
// match: nothing the last match left (its campaign or standalone mission
// and the network match unless `kind` carries them over, its departures,
// the save target and the baseline the leave compares with, the title, the
// status and notice lines, the result shown, the effects and notices, every
// sub-mode, the halt, the map view and the map cameras) is read by the
// next. The campaign side panel is hidden unless a mission goes on.
void CLIENTCLEARLASTMATCH(int64_t kind);

// Starts the match in the client's match record under `title`: the last
// match cleared (CLIENTCLEARLASTMATCH with `kind`), the screens that
// started it hidden, the campaign side panel shown only in a campaign, and
// the screen the match needs entered (operations when the match setup
// already began it, as on a map whose ships are all robots).
void CLIENTSTARTMATCH(const std::string& title, int64_t kind);
