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

#include "rules/rules.h"

struct CLIENTNETWORKSTEPTEXTS;

// A match screen's network step (CLIENTNETWORKSTEP, with the screen's
// texts): when the host is lost, the main menu is entered, where the step
// has left its reason. Gives the step's result.
int64_t CLIENTMATCHNETWORKSTEP(const CLIENTNETWORKSTEPTEXTS& texts);

// The match screen a match needs: operations while its turn is complete or
// in its operations phase (where a decided match shows its result),
// allocation otherwise.
[[nodiscard]] int64_t CLIENTMATCHSCREEN(const GAMESTATE& match);

// On the allocation or operations screen, enters the screen the client's
// match needs when it is not the one shown: every sub-mode reset, a
// self-destruct question dropped, and on leaving operations the effects and
// notices of the turn that ended dropped. True when the screen changed.
// Elsewhere (menus, reports, the chart) it does nothing.
bool CLIENTFOLLOWMATCH();

// The heading of a match on the training map, local or network.
constexpr std::string_view CLIENTTRAININGMATCHTITLE = "Training";

// Whose match is started.
enum : int64_t {
  CLIENTMATCHOWN = 0,      // this machine's own: any network match and campaign end first
  CLIENTMATCHMISSION = 1,  // a campaign mission: the campaign and a shared bridge go on
};

// Ends every match of another kind before a match of this machine's own
// (one started here or a resumed session): the campaign, a network match
// and its worker; the campaign side panel hidden.
void CLIENTLEAVEOTHERMATCHES();

// Starts the match in the client's match record under `title`: the
// screens that started it hidden, the campaign side panel shown only in a
// campaign, and the screen the match needs entered (operations when the
// match setup already began it, as on a map whose ships are all robots).
void CLIENTSTARTMATCH(const std::string& title, int64_t kind);
