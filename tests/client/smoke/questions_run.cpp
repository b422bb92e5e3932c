// Every question and dialog of the game followed through the window shapes
// a player gives it, under a virtual X server large enough for the largest,
// through the real window: "Start over?" on the main menu, "Leave the
// editor?" and "Play without saving?" in the map editor, "Quit game?" over a
// match, and the operations screen's dialogs (the status, the sensor
// report, damage control, the transporter team, the halt, the earlier
// game's scenario exit and the turn completion) and the energy screen's
// self-destruct prompt; "Start over?" is also asked over each campaign, in
// its faction's theme. Each is opened at 1280 x 720, the window then
// resized through 844 x 390, 640 x 360, 1000 x 1000, 2560 x 1440 and
// 390 x 844: after each resize every part of the dialog that shows lies
// inside the window, a backdrop that covers the canvas covers the room a
// larger window shows around it too, and every settled frame shows only the
// screen's widgets and the open question (windowrun.h).
// After the last shape the dialog must still answer: a click on a choice,
// a key. Then two questions arriving together in a network match: the
// leave question open when a departure (or a joined player's "No answer")
// arrives, the quit question over the departure, Q over the departure;
// each time the question drawn on top is the one a click on the centre of
// each of its buttons answers. Last, Enter, Space and Escape pressed as
// each question that decides on a ship or ends a match opens (the leave
// questions, the quit question, the departure dialog, "No answer", the
// self-destruct prompt): the key answers nothing, the harmless choice is
// drawn focused or none is, read off the pixels. Screenshots (binary PPM) at 390 x 844 and 640 x 360 go under
// out/screenshots. Exit code 0 when every step holds, 1 with a message.
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "campaign/contentlibrary.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/damagecontrol.h"
#include "client/operations/departures.h"
#include "multiplayer/wire.h"
#include "client/operations/sensorreport.h"
#include "client/operations/statusdialog.h"
#include "client/operations/transporterteam.h"
#include "client/screens/energywidgets.h"
#include "client/screens/mainmenu.h"
#include "client/screens/operationsflow.h"
#include "client/smoke/testcontent.h"
#include "client/smoke/windowrun.h"
#include "gui/core/widget.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/themeframe.h"
#include "platform/theme.h"
#include "platform/displaypage.h"
#include "rules/rules.h"
#include "ships/setup.h"
#include "support/match_builder.h"

namespace {

using namespace windowrun;

struct SHAPE {
  int64_t WIDTH, HEIGHT;
};
// The last is the phone held upright, where a question placed once at
// 1280 x 720 stood wholly outside the window.
constexpr SHAPE SHAPES[] = {{844, 390}, {640, 360}, {1000, 1000}, {2560, 1440}, {390, 844}};

// "" when every shown part of the tree lies on the canvas, which the window
// shows whole; otherwise the first part that does not.
std::string outside(const WIDGET_STRUCT_* root) {
  const int64_t W = ZIBGUI_NAV_LOGICAL_W, H = ZIBGUI_NAV_LOGICAL_H;
  for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
    if (!w->EFFECTIVEVISIBLE || w->WIDTH <= 0 || w->HEIGHT <= 0 || !screenlook::withinTree(w, root)) continue;
    if (w->ABSX < 0 || w->ABSY < 0 || w->ABSX + w->WIDTH > W || w->ABSY + w->HEIGHT > H)
      return "\"" + std::string(GUITEXT_VIEW(w->NAME)) + "\" " + std::to_string(w->WIDTH) + " x " +
             std::to_string(w->HEIGHT) + " at " + std::to_string(w->ABSX) + "," + std::to_string(w->ABSY) +
             " leaves the " + std::to_string(W) + " x " + std::to_string(H) + " canvas";
  }
  return "";
}

// "" when a dialog whose backdrop covers the canvas dims the whole window:
// the room a larger window shows around the canvas is in the backdrop's
// colour too. A transparent dialog, or a canvas that fills the window, has
// nothing to dim.
std::string bandsUndimmed(const WIDGET_STRUCT_* root) {
  const WIDGET_STRUCT_* cover = nullptr;
  for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT)
    if (w->EFFECTIVEVISIBLE && w->DESTROY == RECTWIDGET_DESTROY && w->DATA && screenlook::withinTree(w, root) &&
        w->ABSX <= 0 && w->ABSY <= 0 && w->ABSX + w->WIDTH >= ZIBGUI_NAV_LOGICAL_W &&
        w->ABSY + w->HEIGHT >= ZIBGUI_NAV_LOGICAL_H)
      cover = w;
  if (!cover) return "";
  // The page the client presented (a window this large may pass the
  // screen's edge, so the page is read rather than the screen).
  int64_t w = 0, h = 0, depth = 0;
  PAGE_INFO(&w, &h, &depth);
  const uint32_t* pixels = PAGE_VISIBLEPIXELS();
  if (!pixels || depth != 32) return "no page of 32 bits was presented";
  if (w <= ZIBGUI_NAV_LOGICAL_W && h <= ZIBGUI_NAV_LOGICAL_H) return "";
  const uint32_t want = static_cast<const RECTWIDGETDATA*>(cover->DATA)->COLOR & 0xFFFFFFu;
  for (const auto& [x, y] : {std::pair<int64_t, int64_t>{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
    const uint32_t got = pixels[static_cast<size_t>(y * w + x)] & 0xFFFFFFu;
    if (got != want) {
      char text[96];
      std::snprintf(text, sizeof text, "the window at %lld,%lld is %06X, not the backdrop's %06X",
                    static_cast<long long>(x), static_cast<long long>(y), got, want);
      return text;
    }
  }
  return "";
}

// The dialog (found by id each time: a question is made anew when asked
// again) taken through every shape: the tree under each of `roots`, a
// dialog of loose widgets naming each of its widgets. Back at 1280 x 720
// after.
bool throughShapes(const std::string& what, std::initializer_list<const char*> roots, const char* shot) {
  for (const SHAPE& s : SHAPES) {
    if (!sizeWindow(s.WIDTH, s.HEIGHT)) return false;
    frames(3);
    const std::string shape = std::to_string(s.WIDTH) + "x" + std::to_string(s.HEIGHT);
    for (const char* root : roots) {
      const WIDGET_STRUCT_* dialog = GUI_FINDWIDGET(root);
      if (!check(dialog && dialog->EFFECTIVEVISIBLE, what + ": \"" + root + "\" is not shown at " + shape + "."))
        return false;
      const std::string away = outside(dialog);
      if (!check(away.empty(), what + " at " + shape + ": " + away)) return false;
      const std::string bands = bandsUndimmed(dialog);
      if (!check(bands.empty(), what + " at " + shape + ": " + bands)) return false;
    }
    if (shape == "390x844" || shape == "640x360") screenshot(std::string("questions_") + shot + "_" + shape, true);
  }
  return failure.empty();
}

bool backToDesktop() { return sizeWindow(1280, 720) && (frames(3), true); }

bool startOver() {
  if (!click("main_new_campaign", true) || !on(SCREENCAMPAIGNBRIEFING, "New Campaign did not open the briefing"))
    return false;
  if (!click("campaign_briefing_return", true) || !on(SCREENMAINMENU, "Save and Main Menu did not leave"))
    return false;
  if (!click("main_new_campaign", true)) return false;
  frames(2);
  if (!check(CLIENT.RESTARTDIALOG != nullptr, "New Campaign over a save did not ask \"Start over?\".")) return false;
  if (!throughShapes("\"Start over?\"", {"career_restart"}, "start_over")) return false;
  if (!click("career_restart_choice_0", true)) return false;
  return check(CLIENT.RESTARTDIALOG == nullptr && CLIENT.CURRENTSCREEN == SCREENMAINMENU,
               "After the resizes a click on the keep choice did not answer \"Start over?\".") &&
         backToDesktop();
}

// "Start over?" asked over every campaign of the catalog, each in its
// faction's theme: every frame holds the question's texts to 4.5 : 1 against
// what is beneath them (windowrun.h), the title on its band and the message
// on the window's face included.
bool startOverInEveryTheme() {
  std::set<uint32_t> faces;
  for (int64_t campaign = 1; campaign < 9; ++campaign) {
    WIDGET_STRUCT_* list = GUI_FINDWIDGET("campaign_faction_list");
    if (!check(list && LISTBOX_SETSELECTEDINDEX(list, campaign), "Campaign " + std::to_string(campaign) +
                                                                     " could not be chosen."))
      return false;
    frames(3);
    if (!click("main_new_campaign", true) || !on(SCREENCAMPAIGNBRIEFING, "New Campaign did not open the briefing"))
      return false;
    if (!click("campaign_briefing_return", true) || !on(SCREENMAINMENU, "Save and Main Menu did not leave"))
      return false;
    if (!click("main_new_campaign", true)) return false;
    frames(3);
    if (!check(CLIENT.RESTARTDIALOG != nullptr,
               "New Campaign over campaign " + std::to_string(campaign) + "'s save did not ask \"Start over?\"."))
      return false;
    faces.insert(CURRENT_THEME.FACE);
    if (!click("career_restart_choice_0", true)) return false;
  }
  // The first campaign is taken up again, as the questions after this one
  // expect it.
  WIDGET_STRUCT_* list = GUI_FINDWIDGET("campaign_faction_list");
  if (!check(list && LISTBOX_SETSELECTEDINDEX(list, 0), "The first campaign could not be chosen again.")) return false;
  frames(3);
  if (!click("main_continue_campaign", true) || !on(SCREENCAMPAIGNBRIEFING, "Resume did not open the briefing"))
    return false;
  if (!click("campaign_briefing_return", true) || !on(SCREENMAINMENU, "Save and Main Menu did not leave"))
    return false;
  return check(faces.size() >= 5, "The campaigns' questions showed only " + std::to_string(faces.size()) +
                                      " themes.");
}

bool leaveTheEditor() {
  if (!click("main_custom_game", true) || !on(SCREENCUSTOMGAME, "No custom game screen")) return false;
  if (!click("open_editor", true) || !on(SCREENEDITOR, "The editor did not open")) return false;
  if (!editorPress("editor_add_ship", false, "Added the selected authored object")) return false;
  if (!click("editor_return", true)) return false;
  if (!throughShapes("\"Leave the editor?\"", {"editor_leave"}, "leave_editor")) return false;
  key(XK_Escape);
  if (!check(!shown("editor_leave_choice_0") && CLIENT.CURRENTSCREEN == SCREENEDITOR,
             "After the resizes Escape did not answer \"Leave the editor?\"."))
    return false;
  if (!backToDesktop() || !click("editor_play", true)) return false;
  if (!throughShapes("\"Play without saving?\"", {"editor_leave"}, "play_unsaved")) return false;
  if (!click("editor_leave_choice_0", true)) return false;
  if (!check(!shown("editor_leave_choice_0") && CLIENT.CURRENTSCREEN == SCREENEDITOR,
             "After the resizes a click did not answer \"Play without saving?\"."))
    return false;
  if (!backToDesktop() || !click("editor_return", true) || !click("editor_leave_choice_1", true)) return false;
  if (!on(SCREENCUSTOMGAME, "Discarding did not leave the editor")) return false;
  return click("exit", true) && on(SCREENMAINMENU, "Custom Game's Main Menu did not lead back");
}

bool quitTheMatch() {
  auto m = FIXTURECRUISERPAIRUNDERREPAIR();
  if (!check(m != nullptr, "The fixture match could not be set up.")) return false;
  OPERATIONSSTATE.CLIENTGAMESTATE = *m;
  enter();
  if (!on(SCREENOPERATIONS, "The fixture match did not open on the operations screen")) return false;

  if (!check(xwindow::sendCloseRequest(), "No game window took the close request.")) return false;
  frames(3);
  if (!check(CLIENT.QUITDIALOG != nullptr, "Closing the window over a match did not ask \"Quit game?\".")) return false;
  if (!throughShapes("\"Quit game?\"", {"client_quit"}, "quit")) return false;
  if (!click("client_quit_choice_0", true)) return false;
  if (!check(CLIENT.QUITDIALOG == nullptr && CLIENT.CLIENTRUNNING, "After the resizes \"Keep playing\" did not answer."))
    return false;
  if (!backToDesktop()) return false;

  // The backdrop dialogs of the operations screen.
  key(XK_F4);
  if (!check(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE != 0, "F4 did not open the status.")) return false;
  if (!throughShapes("The status", {"operations_status_backdrop"}, "status")) return false;
  key(XK_x);
  if (!check(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE == 0, "After the resizes a key did not close the status."))
    return false;
  if (!backToDesktop()) return false;

  if (!check(SENSORREPORTOPEN(OPERATIONSSTATE.CLIENTGAMESTATE, 1), "The sensor report did not open.")) return false;
  if (!throughShapes("The sensor report", {"sensor_report_backdrop"}, "sensor_report")) return false;
  key(XK_Escape);
  if (!check(OPERATIONSSTATE.SENSORREPORTMODALACTIVE == 0, "After the resizes Escape did not close the sensor report."))
    return false;
  if (!backToDesktop()) return false;

  if (!check(DAMAGECONTROLOPEN(OPERATIONSSTATE.CLIENTGAMESTATE, 0), "Damage control did not open.")) return false;
  if (!throughShapes("Damage control", {"damage_control_backdrop"}, "damage_control")) return false;
  int64_t row = -1;
  for (int64_t r = 0; r < 16; ++r)
    if (OPERATIONSSTATE.DAMAGECONTROLROWKINDS[r] == SENSORS) row = r;
  const std::string plus = "damage_control_plus_" + std::to_string(row);
  if (!check(row >= 0 && click(plus.c_str()), "After the resizes the sensors' plus could not be clicked.")) return false;
  if (!click("damage_control_commit", true)) return false;
  if (!check(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE == 0 &&
                 OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[0].CONDITION[SENSORS].DAMAGE == 39,
             "After the resizes the repair plan was not committed: " + OPERATIONSSTATE.OPERATIONSSTATUSTEXT))
    return false;
  if (!backToDesktop()) return false;

  if (!check(TRANSPORTERTEAMOPEN(OPERATIONSSTATE.CLIENTGAMESTATE), "The transporter team dialog did not open."))
    return false;
  if (!throughShapes("The transporter team", {"transporter_team_backdrop"}, "transporter_team")) return false;
  if (!click("transporter_team_sabotage", true)) return false;
  if (!check(OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE == 0,
             "After the resizes a click did not answer the transporter team."))
    return false;
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
  if (!backToDesktop()) return false;

  // The halt, over the map without a modal root.
  key(XK_F1);
  if (!check(OPERATIONSSTATE.OPERATIONSHALTED != 0, "F1 did not halt.")) return false;
  if (!throughShapes("The halt", {"ops_halt_backdrop_fill"}, "halt")) return false;
  if (!click("ops_halt_continue", true)) return false;
  if (!check(OPERATIONSSTATE.OPERATIONSHALTED == 0, "After the resizes Continue did not end the halt.")) return false;
  if (!backToDesktop()) return false;

  // The earlier game's scenario exit, asked by Q, answered by a click and
  // by a key after the resizes.
  const int64_t content = PRESENTATION.CONTENTSELECTION;
  PRESENTATION.CONTENTSELECTION = CONTENTLIBRARYEARLIER;
  static constexpr std::initializer_list<const char*> EXITIDS = {
      "scenario_exit_fill", "scenario_exit_border", "scenario_exit_title", "scenario_exit_yes", "scenario_exit_no"};
  for (const bool byKey : {false, true}) {
    key(XK_q);
    frames(2);
    if (!check(CLIENT.SCENARIOEXITSTEP == OPERATIONSEXITASKQUIT, "Q did not ask \"CONFIRM Quit game\".")) break;
    if (!throughShapes("The scenario exit", EXITIDS, byKey ? "scenario_exit_key" : "scenario_exit")) break;
    if (byKey)
      key(XK_n);
    else
      click("scenario_exit_no", true);
    frames(2);
    if (!check(CLIENT.SCENARIOEXITSTEP == OPERATIONSEXITCLOSED && !shown("scenario_exit_no"),
               std::string("After the resizes ") + (byKey ? "N" : "a click on NO") +
                   " did not answer the scenario exit."))
      break;
    if (!backToDesktop()) break;
  }
  PRESENTATION.CONTENTSELECTION = content;
  if (!failure.empty()) return false;

  // A robot-only match at its turn completion.
  if (!check(MATCHSETUPROBOTFLEET(OPERATIONSSTATE.CLIENTGAMESTATE, 2, 2, 7), "The robot fleet could not be set up."))
    return false;
  enter();
  frames(4);
  if (!check(shown("turn_continue"), "The turn completion is not shown.")) return false;
  if (!throughShapes("The turn completion", {"turn_backdrop_fill"}, "turn_complete")) return false;
  key(XK_c);
  return check(OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE == 0 && !shown("turn_continue"),
               "After the resizes C did not continue the match.");
}

// The training match on its energy screen; false (the failure kept) when
// it cannot be set up.
bool trainingOnEnergy() {
  if (!check(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE), "The training match could not be set up."))
    return false;
  PRESENTATION.CAMPAIGNACTIVE = 0;
  CLIENT.CURRENTSCREEN = SCREENENERGYALLOCATION;
  SETENERGYALLOCATIONWIDGETSACTIVE(true);
  frames(5);
  return true;
}

// The energy screen's self-destruct prompt, answered by a key and by a click
// after the resizes.
bool selfDestruct() {
  SETMAINMENUWIDGETSACTIVE(false);
  if (!trainingOnEnergy()) return false;
  for (const bool byKey : {true, false}) {
    if (!check(click("energy_destruct", true) && CLIENT.SELFDESTRUCTPROMPTSHIP >= 0,
               "The self-destruct button did not ask to confirm."))
      return false;
    if (!throughShapes("The self-destruct prompt", {"energy_confirm_backdrop_fill"},
                       byKey ? "self_destruct_key" : "self_destruct"))
      return false;
    if (byKey)
      key(XK_n);
    else if (!click("energy_destruct_no", true))
      return false;
    frames(2);
    if (!check(CLIENT.SELFDESTRUCTPROMPTSHIP < 0 && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION,
               std::string("After the resizes ") + (byKey ? "N" : "a click on NO") +
                   " did not answer the self-destruct prompt."))
      return false;
    if (!backToDesktop()) return false;
  }
  return true;
}

// The hosted match's departure dialog over the leave question, the quit
// question over the dialog, Q over it, and a joined player's "No answer"
// over its leave question: each click lands on the question on top.
bool twoQuestions() {
  auto m = FIXTURECRUISERPAIRUNDERREPAIR();
  if (!check(m != nullptr, "The fixture match could not be set up.")) return false;
  OPERATIONSSTATE.CLIENTGAMESTATE = *m;
  enter();
  if (!on(SCREENOPERATIONS, "The fixture match did not open on the operations screen")) return false;
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = -1;
  key(XK_q);
  if (!check(shown("ops_leave_question_choice_0"), "Q did not ask \"End the match for every player?\".")) return false;
  // A player leaves while the host reads the question: the question closes
  // and the departure asks, on top and taking the clicks.
  if (!check(CLIENTNOTEDEPARTURE(0) == CLIENTDEPARTUREASKED, "The departure was not asked about.")) return false;
  frames(3);
  if (!check(!shown("ops_leave_question_choice_0") && shown("multiplayer_disconnect_cpu"),
             "The departure did not replace the leave question."))
    return false;
  // Q over the departure asks nothing.
  key(XK_q);
  if (!check(!shown("ops_leave_question_choice_0"), "Q opened the leave question over the departure dialog."))
    return false;
  // The quit question over the departure takes the clicks: its keep choice
  // closes it and the departure is asked about still.
  if (!check(xwindow::sendCloseRequest(), "No game window took the close request.")) return false;
  frames(3);
  if (!check(CLIENT.QUITDIALOG != nullptr && click("client_quit_choice_0", true),
             "Closing the window over the departure did not ask \"Quit game?\"."))
    return false;
  if (!check(CLIENT.QUITDIALOG == nullptr && CLIENT.CLIENTRUNNING && OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == 0 &&
                 shown("multiplayer_disconnect_cpu"),
             "\"Keep playing\" over the departure did not answer the quit question alone."))
    return false;
  // Each of the departure's own buttons acts on a click at its centre:
  // the transfer is tried (the fixture's lobby refuses it, said in the
  // dialog), then the end leaves the match.
  if (!click("multiplayer_disconnect_cpu", true)) return false;
  if (!check(caption("multiplayer_disconnect_detail").find("could not be transferred") != std::string::npos,
             "A click on \"Transfer to CPU\" did not act: \"" + caption("multiplayer_disconnect_detail") + "\"."))
    return false;
  if (!click("multiplayer_disconnect_end", true)) return false;
  if (!check(CLIENT.CURRENTSCREEN != SCREENOPERATIONS && !shown("multiplayer_disconnect_end") &&
                 PRESENTATION.MULTIPLAYERMATCHACTIVE == 0,
             "A click on \"End Match\" did not end the match."))
    return false;
  // On the energy screen: the self-destruct prompt open when a departure
  // arrives; the departure is on top and takes the keys and clicks (N and a
  // click where the prompt's NO lies leave the prompt as it was), and Q over
  // it asks nothing.
  if (!trainingOnEnergy()) return false;
  if (!check(click("energy_destruct", true) && CLIENT.SELFDESTRUCTPROMPTSHIP >= 0,
             "The self-destruct button did not ask to confirm."))
    return false;
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = -1;
  if (!check(CLIENTNOTEDEPARTURE(0) == CLIENTDEPARTUREASKED, "The departure was not asked about on the energy screen."))
    return false;
  frames(3);
  const WIDGET_STRUCT_* no = GUI_FINDWIDGET("energy_destruct_no");
  if (!check(no != nullptr && shown("multiplayer_disconnect_end"), "The departure did not show over the prompt."))
    return false;
  key(XK_n);
  clickAt(no->ABSX + no->WIDTH / 2, no->ABSY + no->HEIGHT / 2);
  key(XK_q);
  if (!check(CLIENT.SELFDESTRUCTPROMPTSHIP >= 0 && !shown("ops_leave_question_choice_0") &&
                 OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == 0,
             "A key or click meant for the departure answered the prompt under it, or Q asked over it."))
    return false;
  if (!click("multiplayer_disconnect_end", true)) return false;
  if (!check(CLIENT.CURRENTSCREEN != SCREENENERGYALLOCATION && PRESENTATION.MULTIPLAYERMATCHACTIVE == 0,
             "A click on \"End Match\" over the prompt did not end the match."))
    return false;
  CLIENT.SELFDESTRUCTPROMPTSHIP = -1;
  SETENERGYCONFIRMATIONWIDGETSACTIVE(false);
  // A joined player's leave question, then its host falls silent.
  OPERATIONSSTATE.CLIENTGAMESTATE = *m;
  enter();
  if (!on(SCREENOPERATIONS, "The fixture match did not open again")) return false;
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  key(XK_q);
  if (!check(shown("ops_leave_question_choice_0"), "Q did not ask \"Leave the match?\".")) return false;
  std::vector<uint8_t> seconds;
  NETWIREAPPENDU32(seconds, 31);
  if (!check(CLIENTSILENCEHEARD(MULTIPLAYERQUEUEMESSAGE{QUEUECONTROLPEERSILENT, -1, seconds}),
             "The host's silence was not taken."))
    return false;
  frames(3);
  if (!check(!shown("ops_leave_question_choice_0") && shown("multiplayer_disconnect_wait"),
             "\"No answer\" did not replace the leave question."))
    return false;
  if (!click("multiplayer_disconnect_wait", true)) return false;
  if (!check(!shown("multiplayer_disconnect_wait") && CLIENT.CURRENTSCREEN == SCREENOPERATIONS &&
                 OPERATIONSSTATE.OPERATIONSSTATUSTEXT == "Waiting for the host.",
             "A click on \"Keep Waiting\" did not answer \"No answer\"."))
    return false;
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  return true;
}

// A key as a question opens: the key that opens it (or nothing, for a
// question the program opens itself) and the one pressed with it reach the
// window together, so that both are read in the frame the question opens.
void together(std::initializer_list<KeySym> keys) {
  for (const KeySym k : keys) xwindow::sendKey(k, true);
  frames(1);
  for (const KeySym k : keys) xwindow::sendKey(k, false);
  frames(3);
}

// The page's pixel at a logical point, 0 when none was presented.
uint32_t pagePixel(int64_t x, int64_t y) {
  int64_t w = 0, h = 0, depth = 0;
  PAGE_INFO(&w, &h, &depth);
  const uint32_t* pixels = PAGE_VISIBLEPIXELS();
  if (!pixels || depth != 32 || x < 0 || y < 0 || x >= w || y >= h) return 0;
  return pixels[static_cast<size_t>(y * w + x)] & 0xFFFFFFu;
}

// Whether the button is drawn with the focus ring, read off the pixels: the
// ring's dark outer line two pixels inside the button's left edge, where an
// unfocused button shows its face.
bool drawnFocused(const char* id) {
  const WIDGET_STRUCT_* b = GUI_FINDWIDGET(id);
  if (!b || !b->EFFECTIVEVISIBLE) return false;
  const int64_t y = b->ABSY + b->HEIGHT / 2;
  return pagePixel(b->ABSX + 2, y) == 0x000000u && pagePixel(b->ABSX + 3, y) != 0x000000u;
}

// Every question that decides on a player's ship or ends a match, with
// Enter, Space and Escape pressed as it opens: the key answers nothing, the
// question opens with its harmless choice drawn focused (the pixels hold
// the ring) or with none, and a key pressed once it is drawn acts only on
// the choice drawn focused.
bool keysAsQuestionsOpen() {
  auto m = FIXTURECRUISERPAIRUNDERREPAIR();
  if (!check(m != nullptr, "The fixture match could not be set up.")) return false;
  const KeySym KEYS[] = {XK_Return, XK_space, XK_Escape};
  const auto name = [](KeySym k) { return std::string(k == XK_Return ? "Enter" : k == XK_space ? "Space" : "Escape"); };
  // The leave question of an unsaved match, and the host's and a joined
  // player's: Q and the key together.
  const struct {
    const char* what;
    bool network, host;
  } matches[] = {{"solo", false, false}, {"host", true, true}, {"joined", true, false}};
  for (const auto& match : matches) {
    for (const KeySym k : KEYS) {
      const std::string what = std::string(match.what) + ": Q and " + name(k) + " together";
      OPERATIONSSTATE.CLIENTGAMESTATE = *m;
      enter();
      PRESENTATION.MULTIPLAYERMATCHACTIVE = match.network ? -1 : 0;
      PRESENTATION.MULTIPLAYERHOSTROLE = match.host ? -1 : 0;
      frames(3);
      together({XK_q, k});
      if (!check(shown("ops_leave_question_choice_0") && CLIENT.CURRENTSCREEN == SCREENOPERATIONS,
                 what + ": the key answered the leave question as it opened."))
        return false;
      if (!check(drawnFocused("ops_leave_question_choice_0") && !drawnFocused("ops_leave_question_choice_1"),
                 what + ": the leave question did not open with \"Keep playing\" drawn focused."))
        return false;
      if (k == XK_Return) screenshot(std::string("questions_keys_leave_") + match.what);
      // Drawn, the same key keeps playing (Escape is the keep choice's too).
      key(k);
      if (!check(!shown("ops_leave_question_choice_0") && CLIENT.CURRENTSCREEN == SCREENOPERATIONS,
                 what + ": once drawn, the key did not keep playing."))
        return false;
    }
  }
  PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = 0;

  // The quit question: the close request and the key together.
  for (const KeySym k : KEYS) {
    const std::string what = "Closing the window and " + name(k) + " together";
    if (!check(xwindow::sendCloseRequest(), "No game window took the close request.")) return false;
    together({k});
    if (!check(CLIENT.QUITDIALOG != nullptr && CLIENT.CLIENTRUNNING, what + ": the quit question was answered."))
      return false;
    if (!check(drawnFocused("client_quit_choice_0"), what + ": \"Keep playing\" is not drawn focused.")) return false;
    key(k);
    if (!check(CLIENT.QUITDIALOG == nullptr && CLIENT.CLIENTRUNNING, what + ": once drawn, the key did not keep playing."))
      return false;
  }

  // The host's departure dialog (a closed connection: no choice is harmless)
  // and a joined player's "No answer" (Keep Waiting), opened by the program
  // with the key already on its way.
  for (const bool silence : {false, true}) {
    for (const KeySym k : KEYS) {
      const std::string what = std::string(silence ? "\"No answer\"" : "The departure dialog") + " and " + name(k);
      OPERATIONSSTATE.CLIENTGAMESTATE = *m;
      enter();
      PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
      PRESENTATION.MULTIPLAYERHOSTROLE = silence ? 0 : -1;
      frames(3);
      xwindow::sendKey(k, true);
      if (silence) {
        std::vector<uint8_t> seconds;
        NETWIREAPPENDU32(seconds, 31);
        if (!check(CLIENTSILENCEHEARD(MULTIPLAYERQUEUEMESSAGE{QUEUECONTROLPEERSILENT, -1, seconds}),
                   "The host's silence was not taken."))
          return false;
      } else if (!check(CLIENTNOTEDEPARTURE(0) == CLIENTDEPARTUREASKED, "The departure was not asked about.")) {
        return false;
      }
      frames(1);
      xwindow::sendKey(k, false);
      frames(3);
      if (!check(shown("multiplayer_disconnect_end") && CLIENT.CURRENTSCREEN == SCREENOPERATIONS &&
                     PRESENTATION.MULTIPLAYERMATCHACTIVE != 0 &&
                     (silence || OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == 0),
                 what + ": the key answered the dialog as it opened."))
        return false;
      const char* const decisions[] = {"multiplayer_disconnect_remove", "multiplayer_disconnect_cpu",
                                       "multiplayer_disconnect_end"};
      for (const char* id : decisions)
        if (!check(!drawnFocused(id), what + ": \"" + id + "\" is drawn focused as it opens.")) return false;
      if (!check(drawnFocused("multiplayer_disconnect_wait") == silence,
                 what + (silence ? ": \"Keep Waiting\" is not drawn focused." : ": a choice is drawn focused.")))
        return false;
      if (k == XK_Return) screenshot(silence ? "questions_keys_no_answer" : "questions_keys_departure");
      if (!silence) {
        // No choice is harmless: a second key decides nothing either.
        key(k);
        if (!check(shown("multiplayer_disconnect_end") && OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == 0 &&
                       PRESENTATION.MULTIPLAYERMATCHACTIVE != 0,
                   what + ": a second key decided on the player."))
          return false;
      }
      if (silence) {
        // Drawn, Enter and Space keep waiting; Escape answers nothing.
        key(k);
        if (!check(shown("multiplayer_disconnect_wait") == (k == XK_Escape) && CLIENT.CURRENTSCREEN == SCREENOPERATIONS,
                   what + ": once drawn, the key did not act on \"Keep Waiting\" alone."))
          return false;
      }
      CLIENTDEPARTURESCLEAR();
      PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = 0;
      frames(2);
    }
  }

  // The self-destruct prompt opens on NO: Enter, Space or Escape as it
  // opens destroy nothing.
  for (const KeySym k : KEYS) {
    const std::string what = "The self-destruct prompt and " + name(k);
    if (!trainingOnEnergy()) return false;
    const int64_t ship = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
    if (!check(click("energy_destruct", true) && CLIENT.SELFDESTRUCTPROMPTSHIP >= 0,
               "The self-destruct button did not ask to confirm."))
      return false;
    key(k);
    if (!check(!drawnFocused("energy_destruct_yes") && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION &&
                   GAMEISSHIPACTIVE(OPERATIONSSTATE.CLIENTGAMESTATE, ship),
               what + ": the key destroyed the ship or YES is drawn focused."))
      return false;
    CLIENT.SELFDESTRUCTPROMPTSHIP = -1;
    SETENERGYCONFIRMATIONWIDGETSACTIVE(false);
    frames(2);
  }
  return true;
}

int fail() {
  std::fprintf(stderr, "%s\n", failure.c_str());
  if (CLIENT.CLIENTRUNNING) CLIENTSHUTDOWN();
  return 1;
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  installTestContent("questions_run");
  std::filesystem::create_directories("OpenData/maps");
  if (!open(1280, 720)) return fail();
  frames(5);
  if (!startOver() || !startOverInEveryTheme() || !leaveTheEditor() || !quitTheMatch() || !selfDestruct() ||
      !twoQuestions() || !keysAsQuestionsOpen())
    return fail();
  CLIENTSHUTDOWN();
  std::printf("every question followed the window through the six shapes and answered\n");
  return 0;
}
