// Which operations commands the player sees: the targeting sub-modes (at most
// one runs), the per-frame captions and visibility of the running sub-mode,
// and the per-frame availability from what the acting ship can do now. The
// frame calls the mode update, then the availability, before the command bar
// is arranged, which places only the commands left visible. Main thread only.
#pragma once
#include <cstdint>
#include <string_view>

#include "rules/rules.h"


// The targeting sub-modes, whose modes the operations' record keeps
// (OPERATIONSSTATE; weapon and scan targeting are the frame's own). Each is
// its NONE while it does not run. Scoped types as wide as the modes' fields:
// no bytes carry a sub-mode.
enum class OPERATIONSDEPLOYMENTSUBMODE : int64_t {
  OPERATIONSDEPLOYMENTNONE = 0,
  OPERATIONSDEPLOYMENTMINE = 1,
  OPERATIONSDEPLOYMENTPOD = 2,  // a countermeasure pod
};
using enum OPERATIONSDEPLOYMENTSUBMODE;
static_assert(sizeof(OPERATIONSDEPLOYMENTSUBMODE) == sizeof(int64_t));
enum class OPERATIONSTEAMSUBMODE : int64_t { OPERATIONSTEAMNONE = 0, OPERATIONSTEAMREPAIR = 1, OPERATIONSTEAMSABOTAGE = 2 };
using enum OPERATIONSTEAMSUBMODE;
static_assert(sizeof(OPERATIONSTEAMSUBMODE) == sizeof(int64_t));
enum class OPERATIONSTRACTORSUBMODE : int64_t {
  OPERATIONSTRACTORNONE = 0,
  OPERATIONSTRACTORCHOOSECONTACT = 1,
  OPERATIONSTRACTORCHOOSEDESTINATION = 2,
};
using enum OPERATIONSTRACTORSUBMODE;
static_assert(sizeof(OPERATIONSTRACTORSUBMODE) == sizeof(int64_t));
enum class OPERATIONSMOVEMENTTARGETINGSUBMODE : int64_t {
  OPERATIONSMOVEMENTTARGETINGNONE = 0,
  OPERATIONSMOVEMENTTARGETINGDESTINATION = 1,
};
using enum OPERATIONSMOVEMENTTARGETINGSUBMODE;
static_assert(sizeof(OPERATIONSMOVEMENTTARGETINGSUBMODE) == sizeof(int64_t));

// The command buttons (and, when hiding, "ops_campaign_chart").
void SETOPERATIONSACTIONWIDGETSACTIVE(bool flag);
// Enables or disables every command button but "ops_halt", "ops_save" and
// "return_simcon", which the turn flow enables one by one.
void SETOPERATIONSACTIONWIDGETSENABLED(bool flag);

// Captions, and only the running sub-mode's buttons left visible.
void UPDATEOPERATIONSMODEWIDGETVISIBILITY(WEAPONCONTROL weaponmode, bool scantargeting, OPERATIONSDEPLOYMENTSUBMODE deploymentmode,
                                          OPERATIONSTEAMSUBMODE transporterteammode, OPERATIONSTRACTORSUBMODE tractormode);
// Whether the command bar offers the button now: shown and enabled, as the
// two procedures here and the frame's enabled state left it. A command key
// acts only for a button the bar offers, as a click can.
[[nodiscard]] bool CLIENTCOMMANDBAROFFERS(std::string_view id);
// Shows each command the acting ship can use now; with no acting ship every
// command is hidden, during movement targeting only "move_control" shows,
// during any other sub-mode the mode visibility stands.
void UPDATEOPERATIONSCOMMANDAVAILABILITY(const GAMESTATE& match, WEAPONCONTROL weaponmode, bool scantargeting,
                                         OPERATIONSDEPLOYMENTSUBMODE deploymentmode, OPERATIONSTEAMSUBMODE transporterteammode, OPERATIONSTRACTORSUBMODE tractormode,
                                         OPERATIONSMOVEMENTTARGETINGSUBMODE movementtargeting);
// Both of the above for the operations' own sub-modes and the match.
void UPDATEOPERATIONSCOMMANDWIDGETS(const GAMESTATE& match);
