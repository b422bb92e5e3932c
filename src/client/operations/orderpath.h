// The order path: every order of the energy and operations screens, every
// robot turn the client drives and every campaign pass reaches the rules
// through APPLYCLIENTCOMMAND. It fills one GAMECOMMAND, gives it resolver
// random words from the host clock when an earlier-game ship needs them, and
// sends it down one of three routes:
//   - locally, through the rules' executor (the trusted local door);
//   - on a network host, through the host match's authority, whose state is
//     then copied back;
//   - on a network client, only submitted: the host's answer arrives later
//     through the frame loop's network poll.
// It then writes the status line, plays the sound cue, feeds the command's
// events to the presentation queues, keeps the running campaign mission's
// books and advances the caller's sequence counter.
//
// A campaign mission and its match change as one transaction: when the
// mission cannot take a command the executor accepted, the match is put back
// as it was before the command, the command's effects and notices leave the
// queues again and the counter stays, so the refusal the player hears is true.
// A completed mission whose report cannot be saved still counts its command
// as applied (the debrief's own save tries again).
//
// The order leaves APPLYCLIENTCOMMAND through the client seam (CLIENTSEAM,
// its ORDERPATHSEND), and so do the host and client routes and the mission's
// checkpoint save; the running mission takes a command's events through the
// campaign transaction (campaign/missionbridge.h) directly.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"
#include "multiplayer/clientmatch.h"
#include "multiplayer/hostmatch.h"
#include "rules/rules.h"

// One order as the screen gives it to APPLYCLIENTCOMMAND and as it leaves
// for the rules, the host or the network, through the client seam's
// ORDERPATHSEND: what was ordered (a ship of -1 is the acting participant's,
// a target of -1 none), and the match and books it goes with. A test puts a
// recorder into the slot, which keeps the order and answers for it, and
// nothing reaches the rules, the network or the campaign.
struct ORDERPATHORDER {
  GAMECOMMANDKIND KIND = COMMAND_NONE;
  int64_t SHIP = -1;
  double X = 0, Y = 0;
  int64_t TARGET = -1, VALUE1 = 0, VALUE2 = 0;
};
struct ORDERPATHBOOKS {
  GAMESTATE& MATCH;
  int64_t& SEQUENCE;
  CAMPAIGNSTATE& CAMPAIGN;
  CAMPAIGNMISSIONRUNTIME& MISSION;
  const std::string& SAVEPATH;
  int64_t CAMPAIGNACTIVE;
  const GAMEREPAIRPLAN* PLAN;
  int64_t* ATTENTION;
  // The rounds an accepted weapon commit fired, where the command was
  // applied (the local and host routes; a joined player's program only
  // submits it and writes nothing); may be null.
  int64_t* ROUNDS = nullptr;
};
// The real way out (the seam's slot holds it): fills the command, refuses
// what the host would refuse, and takes one of the three routes above.
[[nodiscard]] bool ORDERPATHSEND(const ORDERPATHORDER& order, std::string& status, const ORDERPATHBOOKS& books);

// Sends one order on the caller's match, status line and counter; true when
// it was applied, accepted by the host authority or queued for the host. The
// campaign's books are the program's own: the player's campaign and the
// running mission (PRESENTATION), whether a campaign is active, and the
// campaign's save path (OPERATIONSSTATE). plan and attention may be null;
// attention (set to -1 or 0) is written only on the local route, and a
// caller that asks for it hears only the running mission's cues. rounds (set
// to 0 first) takes what an accepted weapon commit fired (ORDERPATHBOOKS).
[[nodiscard]] bool APPLYCLIENTCOMMAND(GAMESTATE& match, const ORDERPATHORDER& order, std::string& status,
                                      int64_t& sequence, const GAMEREPAIRPLAN* plan = nullptr,
                                      int64_t* attention = nullptr, int64_t* rounds = nullptr);
// An order of a kind and a ship (-1 the acting participant) in the match the
// screens play, OPERATIONSSTATE.CLIENTGAMESTATE, its status line and counter
// written there: what the energy and operations screens send.
[[nodiscard]] bool APPLYOPERATIONSCOMMAND(GAMECOMMANDKIND kind, int64_t ship);
// One energy step (+1 or -1) on a bank slot of the ship.
[[nodiscard]] bool APPLYENERGYALLOCATIONCOMMAND(GAMESTATE& match, int64_t ship, int64_t bank, int64_t step, std::string& status,
                                  int64_t& sequence);
// One weapon plan action of the acting ship: 1 a round at the target, -1 one
// less, 2 begin fire control, 3 cancel it, 0 commit the volley. Every fire
// order takes this one road, in a match of one program too: the executor's
// checks, its command event, its clearing of what one command gathers, and
// the seam. rounds as for APPLYCLIENTCOMMAND.
[[nodiscard]] bool APPLYWEAPONPLANCOMMAND(GAMESTATE& match, WEAPONKIND weapon, int64_t target, int64_t action, std::string& status,
                            int64_t& sequence, int64_t* rounds = nullptr);
// A weapon's fire control begins or ends: the weapon plan command of that
// action, whose cue the order path plays (the fire-control cue, or the
// cancel's).
[[nodiscard]] bool BEGINSELECTEDWEAPONCONTROL(GAMESTATE& match, WEAPONKIND weapon, std::string& status, int64_t& sequence);
[[nodiscard]] bool CANCELSELECTEDWEAPONCONTROL(GAMESTATE& match, WEAPONKIND weapon, std::string& status, int64_t& sequence);
// Ends weapon targeting (cancelling the weapon of that control, by the
// rules' WEAPONKINDOFCONTROL) or else scan targeting; the weapon control
// mode is WEAPONCONTROL_NONE afterwards in every case.
void CLIENTCANCELTARGETINGORSCAN(GAMESTATE& match, WEAPONCONTROL& weaponmode, int64_t& scantargeting, std::string& status,
                                 int64_t& sequence);
// What the acting ship can do now; no side effects. The rounds are the
// weapon's armed rounds not yet given a target (0 with no acting ship).
int64_t CLIENTACTIVESHIPWEAPONROUNDS(const GAMESTATE& match, WEAPONKIND weapon);
[[nodiscard]] bool CLIENTACTIVESHIPCANFIREWEAPON(const GAMESTATE& match, WEAPONKIND weapon);
[[nodiscard]] bool CLIENTACTIVESHIPCANSCAN(const GAMESTATE& match);
[[nodiscard]] bool CLIENTACTIVESHIPCANTRACTOR(const GAMESTATE& match);

// The time of day as "hh:mm:ss" for a reading of the clock in seconds
// since midnight (the platform has the clock but no such text); empty
// outside one day.
std::string CLIENTTIMEOFDAYTEXT(double clock);
// Two generator words from a time text and the clock reading it was made
// from: hour x 256 + minute and second x 256 + hundredths (the fraction of
// the reading). False, words untouched, when the text is short or malformed,
// a field is out of range or the reading is not finite.
[[nodiscard]] bool CLIENTCLOCKTEXTRANDOMWORDS(const std::string& text, double clock, RANDOMWORDS& words);
// The same from one reading of the host clock and its text.
[[nodiscard]] bool CAPTUREHOSTCLOCKRANDOMSTATE(RANDOMWORDS& words);
// An earlier-game class ship's robot turn and pulser, disruptor or photon
// commit are resolved with host-clock words.
[[nodiscard]] bool CLIENTCOMMANDNEEDSRESOLVERRANDOMSEED(const GAMESTATE& match, GAMECOMMANDKIND kind, int64_t ship, int64_t value1,
                                          int64_t value2);
// Seeds a new match's generator from the host clock: the rules' answer, or
// false when the clock gives no words.
[[nodiscard]] bool SEEDGAMERANDOMFROMHOSTCLOCK(GAMESTATE& match);
