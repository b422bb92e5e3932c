// The operations screen's frame: the per-frame state and panels (layout
// block), the input stage that keeps a match moving (one robot command a
// frame, the halt, the turn completion and match result dialogs, command
// shortcuts, the save and the command bar's enabled state), the three small
// dialogs, and entering the screen a loaded match needs. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "client/clientshared.h"
#include "client/operations/framevalues.h"
#include "client/operations/networkstep.h"
#include "client/operations/overmap.h"
#include "client/operations/prompts.h"

struct GAMESTATE;
struct INTERFACETHEMEPROFILE;

// What the stage's network step says and does beyond the shared road.
extern const CLIENTNETWORKSTEPSCREEN OPERATIONSNETWORKSTEP;
// Earlier-game content with neither a campaign nor a network match: the
// halt of the robot turn sequence.
[[nodiscard]] bool OPERATIONSROBOTHALTSTYLE();
// The tactical pause's own detail line (outside the robot-halt style).
constexpr const char* OPERATIONSHALTDETAIL = "Command input is paused. Choose how to proceed.";
void CONFIGUREOPERATIONSHALTWIDGETS(bool robotsequence, bool campaign);
// Evaluates the match's outcome (GAMEMATCHOUTCOME) and shows or hides the
// match result dialog.
void UPDATEMATCHRESULTWIDGETS(const GAMESTATE& game, GAMEMATCHOUTCOME& outcome, std::string& status);
// The result dialog's detail for an outcome and the winner the rules name:
// a winner outside the match's ships reads as a draw. Returns the outcome
// shown (MATCHOUTCOME_UNDECIDED with the detail left as it was).
GAMEMATCHOUTCOME CLIENTMATCHRESULTTEXT(const GAMESTATE& game, GAMEMATCHOUTCOME outcome, int64_t winner, std::string& detail);
void CLIENTLAYOUTMATCHRESULT();
// Puts the client into the screen the match needs and resets every sub-mode.
void ENTERLOADEDSESSIONSCREEN(const GAMESTATE& match, CLIENTSCREEN& currentscreen, int64_t& robotships,
                              WEAPONCONTROL& weaponmode, int64_t& scantargeting, int64_t& halted);
// A match whose result the operations screen shows: decided, outside a
// campaign (whose mission is decided by its orders and ends in its debrief).
[[nodiscard]] bool CLIENTMATCHSHOWSRESULT(const GAMESTATE& match);
// Every way from a match screen back to where the match was started: ends a
// network match's local side first; a match started in Multiplayer returns
// there and says what became of it; otherwise the custom game screen, where
// a save's line still held (SCREENSTATE.OPERATIONSSAVENOTICE) becomes the
// action line.
void OPERATIONSRETURNTOCUSTOMGAME();
// The steps of the scenario exit dialog: client/operations/overmap.h.
// The client's match is as saved: a match started or resumed, and every
// save of it, note it so; Q and "return_simcon" leave a custom match that
// has not changed since at once and ask about one that has.
void OPERATIONSNOTEMATCHSAVED();
// Saves a campaign's mission on the way out of it, as the checkpoint does,
// leaving its line in the status and the save notice: true when saved;
// false with the saver's reason (empty when it gave none), and false
// outside a campaign.
[[nodiscard]] bool OPERATIONSKEEPCAMPAIGN(std::string& reason);
// Forgets the save noted: the match counts as changed until the next is
// noted (a match about to be started).
void OPERATIONSFORGETMATCHSAVE();
// Forgets what a match's play leaves in the records: every sub-mode an order
// opened, the effects and notices still to be shown and the save line. A
// match started and a session loaded both begin without them.
void OPERATIONSCLEARPLAYMODES();
// Whether the client's match is as last noted saved (the leave's question).
[[nodiscard]] bool OPERATIONSMATCHASSAVED();
// Leaves the operations screen for the custom game screen: an open weapon
// control cancelled, every sub-mode, the halt and the exit dialog reset.
void OPERATIONSLEAVE();

// Where a waiting status text is shown: true on a phone layout or a map lower
// than 140 pixels, which have no room at the map's foot and show it in the
// map's heading instead; false where the two status lines below take it.
[[nodiscard]] bool CLIENTOPERATIONSSTATUSINHEADING(bool phone, int64_t mapheight);
// The two status lines at the foot of the map: false (nothing printed) where
// the status goes into the map's heading and for an empty text. The text is
// wrapped to `room` pixels as a label wraps, its cause kept whole (the
// client's one fitting rule).
[[nodiscard]] bool CLIENTOPERATIONSSTATUSLINES(const std::string& text, bool phone, int64_t mapheight, int64_t room,
                                               std::string& first, std::string& second);
// The room the status lines have: the map's width less the margin each side.
constexpr int64_t CLIENTOPERATIONSSTATUSMARGIN = 36;
// The movement panel's captions for the acting ship (or "NO ACTIVE SHIP").
void UPDATEOPERATIONSMOVEMENTPANEL(const GAMESTATE& game, bool turnopen);

// The frame's campaign side panel (shown, filled and measured in a
// campaign) or else the roster (filled, never shown).
void OPERATIONSCAMPAIGNPANELSTEP(const GAMESTATE& game);
// "ops_status", and in a campaign "ops_halt", captioned for the phone's
// campaign actions; the side panel laid out.
void OPERATIONSCAMPAIGNCAPTIONS();
// The end of a turn or match clears and hides both prompts and the
// commands; an open turn shows the panel and the mission actions; an open
// prompt disables the commands, the scenario exit dialog replaces them; the
// three panel headings give way to the map's heading.
void OPERATIONSTURNPANELS(bool over, bool turncomplete);

// The screen's blocks.
void OPERATIONSSHOWWIDGETS(bool current);
void OPERATIONSLAYOUTBLOCK();
void OPERATIONSINPUTSTAGE();
// True while nothing on the screen moves by itself: no tactical effect or
// critical notice plays, no map fit waits for a drawn frame's contacts, and
// the camera, the targeting modes, the prompts and the display switches are
// as they were when it was last asked (the frame loop asks once a frame).
bool OPERATIONSRESTS();

// Fill, colour and show the open prompt's widgets, or hide them when the
// prompt is closed (the earlier game's look with its wording).
void UPDATEOPERATIONSCONFIRMATIONWIDGETS(const OPERATIONSCONFIRMATIONSTATE& state, bool earlier,
                                         const INTERFACETHEMEPROFILE& profile);
void UPDATEOPERATIONSFEEDBACKWIDGETS(const OPERATIONSFEEDBACKSTATE& state, bool earlier,
                                     const INTERFACETHEMEPROFILE& profile);
// One frame of the open prompt's input (the feedback first); false when
// neither is open, and the free input runs instead.
[[nodiscard]] bool OPERATIONSPROMPTSINPUT();
// "relinquish" (OPERATIONSPROMPTRELINQUISH) or "skip_remaining"
// (OPERATIONSPROMPTSKIP): opens the confirmation for the acting ship, or says
// it is unavailable.
void OPERATIONSHANDOFFORDER(OPERATIONSCONFIRMATIONKIND kind);
