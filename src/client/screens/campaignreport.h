// The campaign report screens' entry and decisions: the briefing
// (SCREENCAMPAIGNBRIEFING) and the debrief (SCREENCAMPAIGNDEBRIEF) entered,
// the briefing's Begin (through the mission chart under campaign pacing) and
// Save and Main Menu, the debrief's Continue, Retry and Save and Main Menu,
// and the launch onto the energy allocation screen. A decision that changes
// progress works on copies of the campaign, the match and the running mission
// and takes them over only once the campaign save succeeded; a failure is a
// sentence in the screen's status label and changes nothing else. Main thread
// only.
#pragma once
#include <cstdint>
#include <string>

#include "client/clientshared.h"
#include "campaign/campaignstate.h"
#include "campaign/catalogrecords.h"
#include "campaign/missionruntime.h"
#include "client/operations/networkstep.h"
#include "client/presentation/scenariolibrary.h"
#include "rules/rules.h"

// Launches the prepared mission as a match of the campaign (a shared
// bridge's network match goes on): the screen the match needs, the side
// panel's objectives, no campaign action armed, the mission's title and
// ship 0 allocating.
void ENTERCAMPAIGNTRAININGSESSION(const CAMPAIGNMISSIONDEFINITION& definition);

// Shows the briefing (6) or the debrief (7) alone, its report text emptied
// and its status line cleared; the briefing's buttons captioned for pacing
// and standalone play. Any other kind does nothing.
void ENTERCAMPAIGNREPORTSCREEN(const SCENARIOCATALOG& scenarios, CLIENTSCREEN& currentscreen, CLIENTSCREEN kind);

// The briefing's buttons, once a frame; forced is the mission chart's launch.
void HANDLECAMPAIGNBRIEFINGINPUT(GAMESTATE& match, CAMPAIGNSTATE& state, CAMPAIGNMISSIONRUNTIME& runtime,
                                 const std::string& savepath, CLIENTSCREEN& currentscreen, int64_t& campaignactive,
                                 std::string& menustatus, bool forced);

// The debrief's buttons, once a frame.
void HANDLECAMPAIGNDEBRIEFINPUT(GAMESTATE& match, CAMPAIGNSTATE& state, CAMPAIGNMISSIONRUNTIME& runtime,
                                GAMEEVENTBATCH& startevents, const std::string& savepath,
                                const SCENARIOCATALOG& scenarios, CLIENTSCREEN& currentscreen, std::string& matchtitle,
                                int64_t& allocatingship, int64_t& campaignactive, std::string& menustatus);

// Installs the report screens' hooks: their widgets, show and hide, per-frame
// layout and contents, input and the frame's campaign watch.
void CLIENTINSTALLCAMPAIGNREPORTSCREENS();

// One network message on the briefing (peers' commands answered) or the
// debrief (only checksum requests) of a shared bridge, as the match screens
// take them: a client whose host is gone returns to the main menu with
// "Connection to the host was lost."; the host is asked about a departed
// player and its decision taken. After a message its side accepted, the
// client's match is that side's. Nothing outside a network match.
void CLIENTREPORTNETWORKSTEP(bool acceptCommands);
// What that step says (the briefing's words; the debrief answers no command).
extern const CLIENTNETWORKSTEPSCREEN CAMPAIGNREPORTNETWORKSTEP;
