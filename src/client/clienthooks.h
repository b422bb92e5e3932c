// Where the screens and dialogs plug into the client main program: one
// record of procedure slots (CLIENTHOOKS) that start-up, the frame loop and
// shutdown call at their fixed places. Each part that builds a screen or a
// dialog installs its procedures into the slots of its screen once, before
// start-up (CLIENTINSTALLSCREENS runs every part, CLIENTSCREENPARTS), and
// one part fills each slot. The table is made with a procedure in every slot
// that does nothing and answers "nothing open, nothing waiting"
// (CLIENTHOOKSEMPTY, clienthooks.cpp); a slot has no empty value, so no
// caller asks whether one is filled and the loop runs the same with or
// without the screens behind it.
//
// It is the screens' export table and nothing more: what start-up, the frame
// loop and shutdown call on the screens. Only they call a slot (a call takes
// the key they hold, CLIENTROOTKEY); a screen names the table only to fill
// its slots, and calls another screen directly; a floor below the screens
// never names it (the include rule refuses this header there, and the
// floors' own links have no table; the screens' link has no key). What
// start-up, the frame and shutdown need of a lower floor (the records' first
// state, the catalog, the dialogs' anchors, the command bar, the themes, the
// map's touches, the animation queues, what is open over the map, the
// disconnect dialog's layout, the nebula texture) they call directly, and
// what a test must replace of them stands in the seam (clientseam.h), as the
// campaign's saver does; a test sets the records a lower floor reads.
//
// A screen plugs in its frame:
//   SCREENS[id].SHOWWIDGETS(current)  shows its widget groups while it is the
//                                     current screen and hides them otherwise
//                                     (called every frame, for the screens and
//                                     in the order the frame prelude names;
//                                     whatever it forgets, the frame then
//                                     hides every widget the current screen
//                                     does not own, widgetowners.h);
//   SCREENS[id].LAYOUT()              lays out and draws it (only while current);
//   SCREENS[id].INPUT()               polls its buttons, lists and keys (only
//                                     while current, and not in a frame that
//                                     polled or opened the quit question, nor
//                                     after its layout changed the screen);
//   SCREENS[id].RESTS()               true while nothing on it moves by itself
//                                     (asked at the end of every frame while
//                                     current): the next frame, given no input
//                                     and nothing else changed, would draw the
//                                     page it drew last, so the loop need not
//                                     lay it out, draw or present it. As the
//                                     table is made: never, the screen is
//                                     drawn every frame;
//   SCREENS[id].QUITLOSS()            what closing the window would lose on it
//                                     (asked when the window is closed while
//                                     it is current; a plain campaign's
//                                     mission is saved first by the frame and
//                                     not asked). As the table is made:
//                                     nothing, the program ends at once;
// and its widgets: CREATEWIDGETS[group] at start-up in the creation order
// below, REMOVEWIDGETS[group] at shutdown in the removal order below.
//
// A modal dialog is hidden with CLIENTSETDIALOGACTIVE (or GUI_SETVISIBLE),
// never with SETWIDGETACTIVE alone: that leaves it on the modal-root stack,
// where it would still confine every click and key.
//
// OBSERVE is told the name of every step start-up, the frame and
// shutdown take, before it is taken: the tests record the order with it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "client/clientshared.h"
#include "client/operations/dialogselect.h"

// What closing the window would lose on a screen, as the quit question says
// it: the sentence (empty: nothing is lost, the program ends at once), and
// whether the player is editing there (-1: the button that stays says "Keep
// editing", 0: "Keep playing").
struct CLIENTQUITLOSS {
  std::string_view TEXT;
  int64_t EDITING = 0;
};

// The right to call a slot, which start-up, the frame and shutdown hold:
// only CLIENTROOTKEY makes one, and it is defined in start-up's file, which
// the screens are not linked with. A screen fills slots but cannot call one:
// it cannot make a key, nor copy one, and the procedure that makes it is a
// name the screens' own link does not find.
class CLIENTHOOKKEY {
 public:
  CLIENTHOOKKEY(const CLIENTHOOKKEY&) = delete;
  CLIENTHOOKKEY& operator=(const CLIENTHOOKKEY&) = delete;

 private:
  CLIENTHOOKKEY() = default;
  friend CLIENTHOOKKEY CLIENTROOTKEY();
};
CLIENTHOOKKEY CLIENTROOTKEY();

// A slot of the table: a procedure, and never nothing. It is made only from
// a procedure or a lambda without captures, neither of which can be null;
// it has no empty value to be made with, given or cleared to (`{}`,
// `nullptr`), it is no truth value, and it hands its procedure to nobody but
// a call with the key. So a table cannot be made with a slot left out, no
// slot can be emptied, and no caller can ask whether a slot is filled: the
// compiler refuses each. Nor can the table be cleared with memset: its slots
// are copied by an assignment of their own, so it is no plain bytes, which
// the compiler says (and -Werror refuses).
template <typename SIGNATURE>
class CLIENTHOOKSLOT;
template <typename RESULT, typename... ARGUMENTS>
class CLIENTHOOKSLOT<RESULT(ARGUMENTS...)> {
 public:
  CLIENTHOOKSLOT() = delete;
  CLIENTHOOKSLOT(std::nullptr_t) = delete;
  CLIENTHOOKSLOT(RESULT (&procedure)(ARGUMENTS...)) : PROCEDURE(&procedure) {}
  template <typename LAMBDA>
    requires(std::is_class_v<LAMBDA> && std::is_convertible_v<LAMBDA, RESULT (*)(ARGUMENTS...)>)
  CLIENTHOOKSLOT(LAMBDA lambda) : PROCEDURE(lambda) {}
  CLIENTHOOKSLOT(const CLIENTHOOKSLOT&) = default;
  // Written out, so that the table is no plain bytes that memset could clear.
  CLIENTHOOKSLOT& operator=(const CLIENTHOOKSLOT& other) {
    PROCEDURE = other.PROCEDURE;
    return *this;
  }
  RESULT operator()(const CLIENTHOOKKEY&, ARGUMENTS... arguments) const { return PROCEDURE(arguments...); }
  // Whether two slots hold the same procedure (the tests ask which slots a
  // screen has filled).
  friend bool operator==(const CLIENTHOOKSLOT&, const CLIENTHOOKSLOT&) = default;

 private:
  RESULT (*PROCEDURE)(ARGUMENTS...);
};

struct CLIENTSCREENHOOKS {
  CLIENTHOOKSLOT<void(bool current)> SHOWWIDGETS;
  CLIENTHOOKSLOT<void()> LAYOUT;
  CLIENTHOOKSLOT<void()> INPUT;
  CLIENTHOOKSLOT<bool()> RESTS;
  CLIENTHOOKSLOT<CLIENTQUITLOSS()> QUITLOSS;
};

// Widget creation groups, in start-up's order.
enum : int64_t {
  CLIENTCREATEMAINMENU = 0,      // title, campaign panel, callsign field, faction list, campaign editor
  CLIENTCREATEOPTIONS,
  CLIENTCREATECAMPAIGNREPORT,    // briefing and debrief with the report text
  CLIENTCREATELOBBY,             // with eight player slot rows
  CLIENTCREATEDISCONNECT,        // the multiplayer disconnect dialog
  CLIENTCREATECUSTOMGAME,        // six list rows, nine preview objects and "exit"
  CLIENTCREATEMAPINSPECTION,
  CLIENTCREATEOPERATIONS,        // panels, weapon and action controls, turn completion dialog
  CLIENTCREATEOPERATIONSDIALOGS, // campaign side panel, status, sensor report, transporter team, damage control
  CLIENTCREATEEDITOR,
  CLIENTCREATEENERGY,            // twelve rows
  CLIENTCREATECAMPAIGNCHART,
  CLIENTCREATEMAPBUTTONS,        // map buttons, self-destruct, scenario exit, match result, backdrops
  CLIENTCREATEGROUPS
};

// Widget removal groups, in shutdown's order. The quit and restart
// questions are removed by handle between the two main menu groups; after the
// last group every widget still registered is removed as well.
enum : int64_t {
  CLIENTREMOVESCREENS = 0,        // custom game, inspection, operations, ... main menu up to "vdc_subtitle"
  CLIENTREMOVEMAINMENU,           // campaign buttons, the campaign editor, the rest of the main menu
  CLIENTREMOVEREST,               // options, report text, lobby, the custom game lists, "exit"
  CLIENTREMOVEGROUPS
};

struct CLIENTHOOKS {
  CLIENTSCREENHOOKS SCREENS[CLIENTSCREENCOUNT];

  // Start-up.
  CLIENTHOOKSLOT<void()> CREATEWIDGETS[CLIENTCREATEGROUPS];
  // False ends the program with "Could not create tactical prompt widgets."
  CLIENTHOOKSLOT<bool()> CREATETACTICALPROMPTS;
  CLIENTHOOKSLOT<void()> HIDESCREENGROUPS;  // the screens' SET...WIDGETSACTIVE(false) of the start-up hide list
  // Entering the main menu (start-up, "exit"); as the table is made, the
  // screen becomes the main menu and nothing else.
  CLIENTHOOKSLOT<void()> ENTERMAINMENU;
  CLIENTHOOKSLOT<void()> UPDATEMAINCAMPAIGNSELECTION;

  // The frame: which of the operations screen's dialogs is open, the
  // match watch, and the departure dialog's answer (its buttons, its keys)
  // over whichever screen is current, in every frame that runs the screen's
  // input, before it.
  CLIENTHOOKSLOT<OPERATIONSDIALOGKIND(int64_t halted, int64_t turncomplete, bool resultshown)> CURRENTOPERATIONSDIALOG;
  CLIENTHOOKSLOT<void()> MATCHWATCH;  // the campaign's end, and the screen every match needs
  CLIENTHOOKSLOT<void()> DEPARTUREDIALOG;

  // Shutdown.
  CLIENTHOOKSLOT<void()> REMOVEWIDGETS[CLIENTREMOVEGROUPS];

  // The tests' own (the program leaves it doing nothing).
  CLIENTHOOKSLOT<void(std::string_view step)> OBSERVE;
};

extern CLIENTHOOKS CLIENTHOOK;

// The table as it is made: every slot holds a procedure that does nothing
// (a screen that never rests and loses nothing, tactical prompts made, no
// operations dialog open; entering the main menu only makes it the screen).
// A test that installs only part of the game starts from it.
[[nodiscard]] CLIENTHOOKS CLIENTHOOKSEMPTY();

// Installs the hooks of every screen and dialog the program is built with
// (src/client/screens/screens.cpp, a line for each screen's part); the
// program runs it before start-up, the tests install only what they test.
void CLIENTINSTALLSCREENS();
// The parts it runs, in its order: each fills the slots of its own screens
// and dialogs, and no two fill the same slot.
inline constexpr int64_t CLIENTSCREENPARTCOUNT = 12;
extern void (*const CLIENTSCREENPARTS[CLIENTSCREENPARTCOUNT])();

// The frame loop's layout fit, which the frame calls directly: the layout fit
// of client/presentation/layoutfit.h with the designs of the allocation and
// operations screens, which those screens work out from the client's match,
// and the custom game library's size, its outputs the per-frame values of
// CLIENT.FRAME.
void CLIENTFITFRAMELAYOUT(CLIENTSCREEN screen, OPERATIONSDIALOGKIND dialog, int64_t selfdestructprompt);

// Start-up's and the frame's way into the main menu, through its slot; as
// the table is made (a test that installs no screens) the screen only
// becomes the main menu. A screen calls MAINMENUENTER (screens/mainmenu.h) instead.
void CLIENTENTERMAINMENU();

// Shows (visible and enabled) or hides (through GUI_SETVISIBLE, which also
// takes it and its subtree off the modal-root stack, then disabled) the
// dialog with the id; an id without a widget does nothing.
void CLIENTSETDIALOGACTIVE(std::string_view id, bool active);
