// Leaving a match: the one decision every way out of a match goes through
// (Escape and Q on the allocation and operations screens, the command bar's
// return, the halt's exit, the turn completion's exit, the match result's
// return, Escape or Q, closing the window, and a shared bridge's briefing
// and mission review returns). It asks where something
// would be lost: a local match changed since its last save ("Leave the
// match? It is not saved."), the host of a network match ("End the match for
// every player?") and a joined player ("Leave the match?"); a saved match,
// a decided match leaves at once; a standalone mission, which keeps no
// save, asks while it is undecided ("Leave the mission?"). A campaign's mission is saved on every way out, as
// closing the window saves it, and asks only when that save fails, saying
// why; it leads back to the main menu, which tells of the save. The earlier game's
// command bar return keeps its own two questions (quit, then save). A
// network match leads back to the Multiplayer screen it was started from,
// where the player is told what became of the match. A campaign mission
// hosted over the network (a shared bridge) is a network match first: its
// briefing's and review's returns ask and lead as any network match's do.
// The decision also gives each return its caption. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "client/clientshared.h"
#include "client/clienthooks.h"

// The match as the leave reads it. The leave's codes are scoped types as
// wide as the fields that held them; none is ever a number: no file or
// message carries one.
enum class CLIENTLEAVEKIND : int64_t {
  LEAVEMATCHLOCAL = 0,    // solo or hot-seat, own content
  LEAVEMATCHEARLIER = 1,  // solo or hot-seat, the earlier game's content
  LEAVEMATCHCAMPAIGN = 2,
  LEAVEMATCHMISSION = 3,  // a standalone campaign mission
  LEAVEMATCHHOST = 4,     // this program hosts a network match
  LEAVEMATCHJOINED = 5,   // this program joined a network match
  LEAVEMATCHBRIDGEHOST = 6,    // this program hosts a standalone mission's shared bridge
  LEAVEMATCHBRIDGEJOINED = 7,  // this program joined a shared bridge
};
using enum CLIENTLEAVEKIND;
static_assert(sizeof(CLIENTLEAVEKIND) == sizeof(int64_t));
constexpr int64_t LEAVEMATCHKINDS = 8;

// The ways out of a match.
enum class CLIENTLEAVEWAY : int64_t {
  LEAVEWAYCOMMAND = 0,    // the command bar's return, or Q, on operations
  LEAVEWAYKEY = 1,        // Escape or Q on the allocation screen
  LEAVEWAYHALT = 2,       // the halt's exit (E or its button)
  LEAVEWAYTURNEXIT = 3,   // the turn completion's exit (E or its button)
  LEAVEWAYRESULT = 4,     // the match result's return, Escape or Q
  LEAVEWAYWINDOW = 5,     // closing the window (the quit question)
  LEAVEWAYBRIEFING = 6,   // the mission briefing's return
  LEAVEWAYREVIEW = 7,     // the mission review's return or continue
};
using enum CLIENTLEAVEWAY;
static_assert(sizeof(CLIENTLEAVEWAY) == sizeof(int64_t));
constexpr int64_t LEAVEWAYS = 8;

// What the decision asks for.
enum class CLIENTLEAVESTEP : int64_t {
  LEAVEATONCE = 0,        // nothing is lost: leave now
  LEAVEASK = 1,           // ask the question below first
  LEAVESCENARIOEXIT = 2,  // the earlier game's scenario exit dialog asks
  LEAVEKEEPCAMPAIGN = 3,  // the campaign is saved first; only a failed save asks
};
using enum CLIENTLEAVESTEP;
static_assert(sizeof(CLIENTLEAVESTEP) == sizeof(int64_t));

// Where leaving leads.
enum class CLIENTLEAVEPLACE : int64_t {
  LEAVETOCUSTOMGAME = 0,   // the Custom Game screen the match was started from
  LEAVETOMISSIONS = 1,     // Custom Game, where a standalone mission is replayed
  LEAVETOMAINMENU = 2,     // the main menu, which tells of the campaign's save
  LEAVETOMULTIPLAYER = 3,  // the Multiplayer screen, which tells what became of the match
};
using enum CLIENTLEAVEPLACE;
static_assert(sizeof(CLIENTLEAVEPLACE) == sizeof(int64_t));

// A return's caption, whole and for a narrow layout.
struct CLIENTLEAVECAPTION {
  std::string_view LONG, SHORT;
};

struct CLIENTLEAVEDECISION {
  CLIENTLEAVESTEP STEP = LEAVEATONCE;
  // The question, for LEAVEASK; the window's way gives only the text, which
  // the quit question asks with its own title and buttons.
  std::string_view TITLE, TEXT, KEEP, LEAVE;
  CLIENTLEAVEPLACE LEADSTO = LEAVETOCUSTOMGAME;
  // What the way's button says (the command bar's return, the result's,
  // the briefing's and the review's).
  CLIENTLEAVECAPTION CAPTION;
};

// The decision for a kind of match, whether it is as saved and whether it
// is decided, and the way out taken. Pure: the table every way goes by.
[[nodiscard]] CLIENTLEAVEDECISION CLIENTDECIDELEAVE(CLIENTLEAVEKIND kind, bool saved, bool decided, CLIENTLEAVEWAY way);
// Where a kind of match leads and what its returns say.
[[nodiscard]] CLIENTLEAVEPLACE CLIENTLEAVEDESTINATION(CLIENTLEAVEKIND kind);
[[nodiscard]] CLIENTLEAVECAPTION CLIENTLEAVERETURNCAPTION(CLIENTLEAVEKIND kind);
// A network match of either kind, hosted or joined (its leave asks about the
// other players).
[[nodiscard]] bool CLIENTLEAVEKINDISNETWORK(CLIENTLEAVEKIND kind);
[[nodiscard]] bool CLIENTLEAVEKINDISHOST(CLIENTLEAVEKIND kind);

// The client's match as the decision reads it, now.
[[nodiscard]] CLIENTLEAVEKIND CLIENTLEAVEMATCHKIND();
[[nodiscard]] bool CLIENTLEAVEMATCHDECIDED();
// The decision for the client's match and a way out.
[[nodiscard]] CLIENTLEAVEDECISION CLIENTLEAVEDECISIONNOW(CLIENTLEAVEWAY way);

// A way out taken: opens the question where the decision asks (true: the
// caller stays and polls the answer); false when the caller leaves now, or
// (LEAVESCENARIOEXIT) opens its scenario exit dialog. A campaign's mission
// is saved here first (LEAVEKEEPCAMPAIGN): false once saved, true when the
// save failed and the question asks whether to leave without it. A question that
// cannot be made leaves, as the quit question's does.
[[nodiscard]] bool CLIENTASKBEFORELEAVING(CLIENTLEAVEWAY way);
// The same from a match screen's key or button, where a question asked is
// acknowledged by its cue: true when it asks (the caller stays and polls the
// answer), false when the caller leaves now.
[[nodiscard]] bool CLIENTLEAVEASKED(CLIENTLEAVEWAY way);

// The open question's answer, one frame: LEAVEQUESTIONNONE when none is
// open, LEAVEQUESTIONOPEN while it asks, LEAVEQUESTIONKEEP or
// LEAVEQUESTIONGO once answered (the question then closed).
enum class CLIENTLEAVEANSWER : int64_t { LEAVEQUESTIONNONE = 0, LEAVEQUESTIONOPEN = 1, LEAVEQUESTIONKEEP = 2, LEAVEQUESTIONGO = 3 };
using enum CLIENTLEAVEANSWER;
static_assert(sizeof(CLIENTLEAVEANSWER) == sizeof(int64_t));
CLIENTLEAVEANSWER CLIENTLEAVEQUESTIONSTEP();
// Closes the question without an answer (the screen left under it).
void CLIENTCLOSELEAVEQUESTION();
// A screen a way out of a match asks from (the allocation and operations
// screens, a mission's briefing and review): a question open there goes on
// asking when the match moves from one of them to another.
[[nodiscard]] bool CLIENTLEAVEASKSON(CLIENTSCREEN screen);

// The command bar's return and the match result's return, captioned for
// where they lead: the Multiplayer screen from a network match, the main
// menu (saving first) from a campaign's mission.
[[nodiscard]] std::string CLIENTMATCHRETURNCAPTION();

// What the Multiplayer screen tells a player who has just left a network
// match: the host ended it for every player, a joined player left it, or
// it was over.
[[nodiscard]] std::string_view CLIENTLEFTMATCHTEXT(CLIENTLEAVEKIND kind, bool decided);

// What closing the window loses on the allocation and operations screens
// (their SCREENS[id].QUITLOSS): the decision's text for the window's way,
// empty when nothing of the match would be lost.
[[nodiscard]] CLIENTQUITLOSS CLIENTMATCHQUITLOSS();
// What it loses on the briefing, the debrief and the chart outside a plain
// campaign (which the frame saves first): a network match's the decision's
// words for the window, any other session ends.
[[nodiscard]] CLIENTQUITLOSS CLIENTSESSIONQUITLOSS();
