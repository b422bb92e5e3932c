// The mission chart (SCREENCAMPAIGNCHART): the campaign's planning map under
// campaign pacing. Each frame the chart world is rebuilt from the match with
// only what the player's ships sense, the footer names the current order, the
// range to its target with a hint on how to power for it, and (once the hidden
// scene is revealed) the radio text; the map drawing draws the scale bar. The
// chart keeps no state of its own. Main thread only.
#pragma once
#include <cstdint>

#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"
#include "client/clientshared.h"
#include "scenarioworld/scenarioworld.h"
#include "rules/rules.h"

// Contact levels.
enum : int64_t { CHARTCONTACTNONE = 0, CHARTCONTACTUNIDENTIFIED = 1, CHARTCONTACTIDENTIFIED = 2 };

// The footer, its labels and buttons. The buttons that open the chart belong
// to the energy and operations screens, which make them.
void CLIENTCREATECAMPAIGNCHARTWIDGETS();
// Shows the footer while the chart is shown; launch and power only when it
// was opened from the briefing; the back button's caption by where it leads.
void CLIENTSETCAMPAIGNCHARTWIDGETS(bool shown, bool frombriefing, bool fromoperations);
// Places the footer and its widgets for the logical area and hands back the
// map rectangle above it.
void CLIENTLAYOUTCAMPAIGNCHART(CLIENTRECT& map, bool frombriefing, bool radio);
// 2 for the player's own objects and static hazards and for what a team-0
// ship senses within its radius, 1 for an unconcealed object beyond every
// radius while a team-0 ship observes, else 0 (inactive objects,
// projectiles, concealed ships).
int64_t CLIENTCAMPAIGNCHARTCONTACT(const GAMESTATE& match, int64_t object);
// The chart world: the match's objects, those not sensed made inactive, the
// unidentified named "Contact", the identified with their names, class
// characters, terrain and ship class codes.
void CLIENTBUILDCAMPAIGNCHART(const GAMESTATE& match, SCENARIOWORLDSTATE& chart);
// The title (with the ship and the pickup watches), the current order, the
// range and power hint, and the radio text. `ship` is -1 for none.
void CLIENTSETCAMPAIGNCHARTORDERS(const GAMESTATE& match, const SCENARIOWORLDSTATE& chart,
                                  const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t ship);
