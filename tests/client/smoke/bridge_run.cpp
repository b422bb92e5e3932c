// A shared bridge played on screen by five copies of the game on 127.0.0.1,
// each in its own window under its own virtual X server and in its own
// folder (networkrun.h: this one program is the conductor and its players).
// The conductor exports the first mission of the first faction as a
// standalone mission map with the game's own export, from the game's own
// content, into every program's maps folder; the host (1366 x 768) hosts it
// from Multiplayer, four players (1024 x 768) join and ready, the host
// starts, and every program shows the mission briefing.
//
// On the briefing player 5 is killed: the host's "Connection lost" dialog
// is answered by a click on "Remove Player"; player 4 is killed, and the
// dialog is answered by keys, Tab until "Transfer to CPU" is drawn ringed in
// the window's pixels (the dark ring and the focus colour inside it, which
// the other choices do not show), then Enter. Each answer closes the
// dialog and says so on the host's status line, and the host's briefing
// goes on with both its buttons usable. Player 3's "Return to Multiplayer"
// asks "Leave the match?"; Escape keeps it on the briefing; asked again and
// answered Leave, it lands on Multiplayer with "You left the match. You are
// back in Multiplayer.", and the host is asked about player 3 and removes
// the player. The host then freezes (SIGSTOP, every connection's silence
// limit shortened to 1.5 s): its player is asked "No answer", Tab goes
// round the dialog's two choices, each ringed, to "Keep Waiting", and Enter
// keeps waiting; the host thawed (SIGCONT), both go on with no dialog
// coming back. Last the host's "Return to Multiplayer" asks "End the match
// for every player?"; Escape keeps the match, End Match ends it: the host
// lands on Multiplayer with "You ended the match for every player. You are
// back in Multiplayer." and player 2 on the main menu with "The host ended
// the match.".
//
// Then five programs again, into the mission: the host's Begin Mission,
// then each player's own (the host's begin sends nothing); on the
// allocation screen player 5 is killed and the host's dialog answered by a
// click, on the operations screen player 4 and the dialog answered by
// keys; the host skips the turn, Continue, and the shuttle's self-destruct
// brings every program to the mission review, where player 3 is killed
// and handed to the computer by a click. The host freezes on the review
// and is waited for as on the briefing. The review's "Return to
// Multiplayer" asks as the briefing's: the player leaves ("Leave the
// match?", kept by Escape, then Leave), the host removes it, and ends the
// match ("End the match for every player?").
//
// Every wait is bounded by a few seconds and fails naming what it awaited.
// Loopback only. Exit code 0 when every step holds.
#include <X11/Xlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "campaign/contentlibrary.h"
#include "campaign/factions.h"
#include "client/screens/leavequestion.h"
#include "client/smoke/networkrun.h"
#include "gui/core/focus.h"
#include "gui/core/themes.h"
#include "maps/missionexport.h"
#include "multiplayer/nettest.h"
#include "rules/rules.h"

namespace {

using namespace networkrun;

// ---- The player ----

constexpr const char* DIALOG = "multiplayer_disconnect_backdrop_fill";

bool onBriefing() { return CLIENT.CURRENTSCREEN == SCREENCAMPAIGNBRIEFING; }

std::string role() { return PRESENTATION.MULTIPLAYERHOSTROLE ? "host" : "player"; }

bool start(int64_t players) { return startMatch(players) && frameUntil(onBriefing, 5, "the host's mission briefing"); }

bool onMatchScreen() { return CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION || CLIENT.CURRENTSCREEN == SCREENOPERATIONS; }

// The screen shown, as a screenshot's name ends.
std::string screenWord() {
  switch (CLIENT.CURRENTSCREEN) {
    case SCREENCAMPAIGNBRIEFING: return "briefing";
    case SCREENCAMPAIGNDEBRIEF: return "review";
    case SCREENENERGYALLOCATION: return "energy";
    case SCREENOPERATIONS: return "operations";
    default: return "screen" + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN));
  }
}

// The status line of the screen shown, where a decision is said.
std::string statusLine() {
  switch (CLIENT.CURRENTSCREEN) {
    case SCREENCAMPAIGNBRIEFING: return caption("campaign_briefing_status");
    case SCREENCAMPAIGNDEBRIEF: return caption("campaign_debrief_status");
    case SCREENMULTIPLAYERLOBBY: return CLIENT.LOBBYSTATUSTEXT;
    default: return OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  }
}

// The screen's own way on, which a dialog over it would hold back.
bool wayOnUsable() {
  switch (CLIENT.CURRENTSCREEN) {
    case SCREENCAMPAIGNBRIEFING: return usable("campaign_briefing_begin") && usable("campaign_briefing_return");
    case SCREENCAMPAIGNDEBRIEF: return usable("campaign_debrief_continue");
    case SCREENENERGYALLOCATION: return usable("energy_begin_ops");
    case SCREENOPERATIONS: return usable("skip_remaining") || usable("turn_continue");
    default: return false;
  }
}

// The match going on on `screen`: no dialog over it, its way on usable.
bool goesOn(CLIENTSCREEN screen, const std::string& after) {
  return frameUntil(
      [screen] {
        return CLIENT.CURRENTSCREEN == screen && PRESENTATION.MULTIPLAYERMATCHACTIVE != 0 && !shown(DIALOG) &&
               wayOnUsable();
      },
      3, "the " + screenlook::screenName(screen) + " screen to go on with its way on usable after " + after);
}

// The departure dialog about player `peer` + 2, open and answerable.
bool dialogAbout(int64_t peer, std::string& title) {
  if (!frameUntil(
          [peer] {
            return OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == peer && usable("multiplayer_disconnect_remove");
          },
          5, "the host's dialog about player " + std::to_string(peer + 2)))
    return false;
  frames(3);
  title = caption("multiplayer_disconnect_title");
  return true;
}

// The window's pixel in the middle of a logical pixel of the canvas.
uint32_t pixelAt(const std::vector<uint32_t>& pixels, int64_t width, int64_t height, int64_t x, int64_t y) {
  double sx = 1, sy = 1;
  scale(sx, sy);
  const int64_t wx = static_cast<int64_t>((static_cast<double>(x) + 0.5) * sx) + ZIBGUI_NAV_OFFSET_X;
  const int64_t wy = static_cast<int64_t>((static_cast<double>(y) + 0.5) * sy) + ZIBGUI_NAV_OFFSET_Y;
  if (wx < 0 || wy < 0 || wx >= width || wy >= height) return 0xFF00FFu;
  return pixels[static_cast<size_t>(wy * width + wx)] & 0xFFFFFFu;
}

// Whether the window shows the focus ring round the widget: the dark ring
// two pixels inside its edge, the focus colour one inside that, along most
// of its top and left edges.
bool ringDrawn(const std::vector<uint32_t>& pixels, int64_t width, int64_t height, WIDGET_STRUCT_* w) {
  THEMECOLORS theme{};
  if (!GUI_GETEFFECTIVEWIDGETTHEME(w, &theme)) return false;
  const uint32_t focus = theme.HIGHLIGHT & 0xFFFFFFu;  // the theme's focus colour
  int64_t held = 0, tried = 0;
  for (int64_t x = w->ABSX + 6; x < w->ABSX + w->WIDTH - 6; ++x, ++tried)
    held += pixelAt(pixels, width, height, x, w->ABSY + 2) == 0 && pixelAt(pixels, width, height, x, w->ABSY + 3) == focus;
  for (int64_t y = w->ABSY + 6; y < w->ABSY + w->HEIGHT - 6; ++y, ++tried)
    held += pixelAt(pixels, width, height, w->ABSX + 2, y) == 0 && pixelAt(pixels, width, height, w->ABSX + 3, y) == focus;
  return tried > 0 && held * 10 >= tried * 9;
}

constexpr const char* CHOICES[] = {"multiplayer_disconnect_remove", "multiplayer_disconnect_cpu",
                                   "multiplayer_disconnect_end", "multiplayer_disconnect_wait"};

// The window shows the ring round the choice drawn focused, and round no
// other choice of the dialog; false (the failure kept) at a stop where no
// choice holds the focus (Enter there would do nothing the player sees).
bool ringedInPixels(const std::string& after) {
  WIDGET_STRUCT_* focused = GUI_DRAWNFOCUS;
  bool isChoice = false;
  for (const char* id : CHOICES) isChoice = isChoice || (focused && GUI_FINDWIDGET(id) == focused);
  if (!check(isChoice, after + " the focus is on no choice of the dialog.")) return false;
  std::vector<uint32_t> pixels;
  int64_t width = 0, height = 0;
  const std::string mismatch = screenlook::windowMatchesPage(pixels, width, height);
  if (!check(mismatch.empty(), "The focused dialog: " + mismatch)) return false;
  const std::string name = caption(std::string(GUITEXT_VIEW(focused->NAME)));
  if (!check(ringDrawn(pixels, width, height, focused), after + " the window draws no ring round \"" + name + "\"."))
    return false;
  for (const char* other : CHOICES) {
    WIDGET_STRUCT_* w = GUI_FINDWIDGET(other);
    if (w != focused && w && w->EFFECTIVEVISIBLE &&
        !check(!ringDrawn(pixels, width, height, w), after + " the window rings \"" + caption(other) + "\" as well."))
      return false;
  }
  return true;
}

// Tab (at least `atLeast` times) until the choice `button` is the one
// drawn focused, every stop on the way a choice drawn ringed in the
// window's pixels.
bool tabTo(const char* button, int atLeast = 0) {
  WIDGET_STRUCT_* target = GUI_FINDWIDGET(button);
  if (!check(target != nullptr, std::string("No choice \"") + button + "\".")) return false;
  for (int i = 0; i < 8 && (i < atLeast || GUI_DRAWNFOCUS != target); ++i) {
    if (!key(XK_Tab, true)) return false;
    frames(2);
    if (!ringedInPixels("After Tab " + std::to_string(i + 1))) return false;
  }
  return check(GUI_DRAWNFOCUS == target, std::string("Tab did not reach \"") + button + "\" within 8 presses.") &&
         ringedInPixels(std::string("On \"") + caption(button) + "\"");
}

// The host's dialog about player `peer` + 2 answered with `button`, by a
// click or by keys; the dialog closes, the decision's line shows on the
// screen under it, and the match goes on there. The reply's words: the dialog's title.
std::string decide(const std::string& button, int64_t peer, bool keys, const std::string& shot) {
  std::string title;
  const CLIENTSCREEN screen = CLIENT.CURRENTSCREEN;
  const std::string name = shot + "_" + screenWord();
  if (!dialogAbout(peer, title)) return reply(false);
  if (!keys) {
    screenshot(name);
    click(button.c_str(), true);
  } else {
    if (!tabTo(button.c_str())) return reply(false);
    screenshot(name);
    key(XK_Return, true);
  }
  if (!check(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER != peer,
             button + " did not settle player " + std::to_string(peer + 2) + ": \"" + statusLine() + "\"."))
    return reply(false);
  if (!goesOn(screen, button)) return reply(false);
  return failure.empty() ? "ok " + title + " | " + statusLine() : reply(false);
}

// The report's return: the briefing's, or the review's continue.
const char* reportReturn() {
  return CLIENT.CURRENTSCREEN == SCREENCAMPAIGNDEBRIEF ? "campaign_debrief_continue" : "campaign_briefing_return";
}

// The report's "Return to Multiplayer" pressed: it asks `title` first.
bool askToReturn(const std::string& title) {
  const char* back = reportReturn();
  if (!check(caption(back) == "Return to Multiplayer",
             "The " + screenWord() + "'s return reads \"" + caption(back) + "\"."))
    return false;
  click(back, true);
  return frameUntil([&title] { return LEAVEQUESTION::TITLE() == title && LEAVEQUESTION::CHOICE(1); }, 3,
                    "the question \"" + title + "\"");
}

// The way back to Multiplayer from the briefing or the review: asked, kept
// by Escape, asked again and answered by the question's leave, which lands
// on Multiplayer with `said` on its status line.
bool returnToMultiplayer(const std::string& title, const std::string& said) {
  const std::string who = role() + "_" + screenWord();  // the match's part, which leaving ends
  const CLIENTSCREEN screen = CLIENT.CURRENTSCREEN;
  if (!askToReturn(title)) return false;
  frames(3);
  screenshot("bridge_return_question_" + who);
  if (!key(XK_Escape, true)) return false;
  if (!frameUntil(
          [screen] {
            return LEAVEQUESTION::TITLE().empty() && CLIENT.CURRENTSCREEN == screen &&
                   PRESENTATION.MULTIPLAYERMATCHACTIVE != 0;
          },
          3, "Escape to keep the match on the " + screenWord()))
    return false;
  if (!askToReturn(title)) return false;
  const WIDGET_STRUCT_* leave = LEAVEQUESTION::CHOICE(1);
  clickAt(leave->ABSX + leave->WIDTH / 2, leave->ABSY + leave->HEIGHT / 2);
  if (!frameUntil([&said] { return CLIENT.CURRENTSCREEN == SCREENMULTIPLAYERLOBBY && CLIENT.LOBBYSTATUSTEXT == said; },
                  5, "the Multiplayer screen saying \"" + said + "\" (it says \"" + CLIENT.LOBBYSTATUSTEXT + "\")"))
    return false;
  frames(3);
  return screenshot("bridge_returned_" + who);
}

// A joined player's main menu once the host ended the match.
bool hostEnded() {
  if (!frameUntil(
          [] {
            return CLIENT.CURRENTSCREEN == SCREENMAINMENU &&
                   OPERATIONSSTATE.MAINMENUSTATUSTEXT == "The host ended the match.";
          },
          5, "the main menu's \"The host ended the match.\" (it says \"" + OPERATIONSSTATE.MAINMENUSTATUSTEXT + "\")"))
    return false;
  frames(3);
  return screenshot("bridge_host_ended_player");
}

// The host's Begin Mission: the bridge's first match screen.
bool begin() {
  if (!check(click("campaign_briefing_begin", true), "Begin Mission could not be clicked.")) return false;
  return frameUntil(onMatchScreen, 5, "the host's first screen of the mission");
}

// A joined player into the mission after the host: its own Begin Mission
// where its briefing still shows (the host's begin sends nothing; the
// crew's first order would take the briefing along).
bool follow() {
  if (onBriefing() && !check(click("campaign_briefing_begin", true), "Begin Mission could not be clicked.")) return false;
  return frameUntil(onMatchScreen, 5, "the joined player's first screen of the mission");
}

// A button of the match clicked, then the screen it leads to awaited.
bool pressTo(const char* id, CLIENTSCREEN screen, const std::string& what) {
  if (!frameUntil([id] { return usable(id); }, 5, std::string("\"") + id + "\" to be usable")) return false;
  click(id, true);
  return frameUntil([screen] { return CLIENT.CURRENTSCREEN == screen; }, 5, what);
}

// The acting ship's remaining moves skipped, confirmed, and the turn's
// Continue pressed: the next turn's allocation.
bool skipTurn() {
  if (!frameUntil([] { return usable("skip_remaining"); }, 5, "Skip Remaining")) return false;
  click("skip_remaining", true);
  if (!frameUntil([] { return usable("ops_confirmation_yes"); }, 3, "the skip's confirmation")) return false;
  click("ops_confirmation_yes", true);
  return pressTo("turn_continue", SCREENENERGYALLOCATION, "the next turn's allocation after Continue");
}

// The energy screen's self-destruct, confirmed: the mission review.
bool selfDestruct() {
  if (!check(click("energy_destruct", true) && usable("energy_destruct_yes"), "The self-destruct did not ask to confirm."))
    return false;
  click("energy_destruct_yes", true);
  return frameUntil([] { return CLIENT.CURRENTSCREEN == SCREENCAMPAIGNDEBRIEF; }, 5,
                    "the mission review after the self-destruct");
}

// A joined player's "No answer" about its frozen host, answered by keys:
// Tab round to "Keep Waiting", drawn ringed, then Enter; the reply's words:
// its title.
std::string keepWaiting() {
  const CLIENTSCREEN screen = CLIENT.CURRENTSCREEN;
  if (!frameUntil([] { return shown(DIALOG) && usable("multiplayer_disconnect_wait"); }, 10,
                  "the joined player's dialog about its silent host"))
    return reply(false);
  // Kept as it opens: its seconds count on while it asks, so a picture taken
  // later would say how busy the machine was.
  screenshot("bridge_no_answer_player_" + screenWord());
  frames(3);
  const std::string title = caption("multiplayer_disconnect_title");
  // It opens on "Keep Waiting"; Tab goes round its two choices and back.
  if (!ringedInPixels("Opened,") || !tabTo("multiplayer_disconnect_wait", 1)) return reply(false);
  // Enter takes Keep Waiting: the dialog closes on the screen it stood
  // over. It is looked for frame by frame while the key is down: with the
  // run's short silence limit a busy machine may let the frozen host's
  // silence be told again a moment later, which rightly asks again.
  if (!check(xwindow::sendKey(XK_Return, true), "The key could not reach the window.")) return reply(false);
  const bool closed = frameUntil([] { return !shown(DIALOG); }, 5, "the dialog to close on Keep Waiting");
  xwindow::sendKey(XK_Return, false);
  frames(1);
  if (!check(closed && CLIENT.CURRENTSCREEN == screen && PRESENTATION.MULTIPLAYERMATCHACTIVE != 0,
             "Keep Waiting did not keep the joined player on the " + screenlook::screenName(screen) + " screen."))
    return reply(false);
  return failure.empty() ? "ok " + title : reply(false);
}

// The match goes on on the screen shown for a while: no dialog comes back.
bool staysOn(double seconds) {
  const CLIENTSCREEN screen = CLIENT.CURRENTSCREEN;
  if (!goesOn(screen, "the wait")) return false;
  const auto limit = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < limit) {
    frames(1);
    if (!check(!shown(DIALOG) && CLIENT.CURRENTSCREEN == screen && PRESENTATION.MULTIPLAYERMATCHACTIVE != 0,
               "A dialog or another screen came while the match went on: \"" + caption("multiplayer_disconnect_title") +
                   "\" on the " + screenlook::screenName(CLIENT.CURRENTSCREEN) + " screen."))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A failed command's frame kept for a look: out/screenshots/bridge_failed_<pid>.ppm.
std::string kept(const std::string& answer) {
  if (answer.rfind("fail", 0) != 0) return answer;
  std::vector<uint32_t> pixels;
  int64_t w = 0, h = 0;
  std::error_code error;
  std::filesystem::create_directories(VARDANE_SCREENSHOT_DIR, error);
  const std::string path = std::string(VARDANE_SCREENSHOT_DIR) + "/bridge_failed_" + std::to_string(::getpid()) + ".ppm";
  if (screenlook::windowMatchesPage(pixels, w, h).empty() && xwindow::savePpm(path, pixels, w, h))
    return answer + " (the frame: " + path + ")";
  return answer;
}

std::string perform(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  int64_t a = 0;
  std::string s, t;
  bool done = false;
  if (word == "pid") return "ok " + std::to_string(::getpid());
  if (word == "decideclick" && in >> s >> a >> t) return decide(s, a, false, t);
  if (word == "decidekeys" && in >> s >> a >> t) return decide(s, a, true, t);
  if (word == "keepwaiting") return keepWaiting();
  if (word == "host" && in >> a >> s) done = host(a, s);
  else if (word == "join" && in >> a) done = join(a);
  else if (word == "start" && in >> a) done = start(a);
  else if (word == "await") done = awaitStart(onBriefing, "the joined player's mission briefing");
  else if (word == "goeson") done = goesOn(CLIENT.CURRENTSCREEN, "the others' departures");
  else if (word == "leave") done = returnToMultiplayer("Leave the match?", "You left the match. You are back in Multiplayer.");
  else if (word == "end")
    done = returnToMultiplayer("End the match for every player?",
                               "You ended the match for every player. You are back in Multiplayer.");
  else if (word == "ended") done = hostEnded();
  else if (word == "silence" && in >> a) {
    OPERATIONSSTATE.MULTIPLAYERWORKER.silenceLimitMs = a;
    done = true;
  }
  else if (word == "begin") done = begin();
  else if (word == "follow") done = follow();
  else if (word == "done") done = pressTo("energy_begin_ops", SCREENOPERATIONS, "the operations screen after DONE");
  else if (word == "skip") done = skipTurn();
  else if (word == "destruct") done = selfDestruct();
  else if (word == "review")
    done = frameUntil([] { return CLIENT.CURRENTSCREEN == SCREENCAMPAIGNDEBRIEF; }, 5, "the joined player's mission review");
  else if (CLIENTSCREEN named = SCREENNONE; word == "on" && in >> a && CLIENTSCREENFROMNUMBER(a, named))
    done = frameUntil([named] { return CLIENT.CURRENTSCREEN == named; }, 5, "the " + screenlook::screenName(named) + " screen");
  else if (word == "stays" && in >> a) done = staysOn(static_cast<double>(a) / 1000.0);
  else if (word == "shot" && in >> s) done = screenshot(s);
  else if (word == "quit") done = leaveGame();
  else return "fail unknown command: " + line;
  return reply(done);
}

// ---- The conductor ----

constexpr int64_t MISSION = 0;  // the first faction's first mission

// The game's own campaign content where `folder`'s game reads it.
bool installContent(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder / "OpenData" / "maps", error);
  for (const char* file : {"campaign_catalog.vdc", "campaign_scripts.vds"})
    std::filesystem::copy_file(std::string(VARDANE_OPENDATA) + "/" + file, folder / "OpenData" / file,
                               std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}

// The first mission of the first faction exported as a standalone mission
// map, as the campaign editor's "Save standalone mission" does, from the
// game's own content in a folder of its own; the map's file name, empty
// (with the failure kept) when the export fails.
std::string exportMission(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  const bool installed = installContent(folder);
  const std::filesystem::path back = std::filesystem::current_path();
  std::string fileName;
  CAMPAIGNMISSIONDEFINITION mission;
  const bool exported = installed && ::chdir(folder.c_str()) == 0 && CAMPAIGNGETMISSIONFORFACTION(0, MISSION, mission) &&
                        CAMPAIGNMISSIONEXPORTMAP(0, MISSION, 0, mission.TITLE, mission.BRIEFING, fileName, VDTRUE);
  std::filesystem::current_path(back, error);
  if (!exported) fail("The first mission of the first faction did not export as a standalone mission.");
  return exported ? fileName : std::string();
}

// The game's own campaign content and the exported map where the player's
// game looks for them.
bool install(ROLE& r, const std::filesystem::path& folder, const std::filesystem::path& exported) {
  std::error_code error;
  std::filesystem::copy_file(exported, folder / "OpenData" / "maps" / exported.filename(),
                             std::filesystem::copy_options::overwrite_existing, error);
  return (!error && installContent(folder)) ||
         fail(r.NAME + ": the content and the exported mission could not be copied into its folder.");
}

// The host's answer to a departure: the dialog's title and, after "|", the
// status line of the screen under it once decided, as `title` and `said`.
bool decided(ROLE& host, const std::string& how, const std::string& button, int64_t peer, const std::string& title,
             const std::string& said) {
  std::vector<std::string> w;
  const std::string shot = "bridge_departure_" + std::to_string(peer + 2);
  if (!ask(host, how + " " + button + " " + std::to_string(peer) + " " + shot, w, 20)) return false;
  std::string got;
  for (const std::string& word : w) got += (got.empty() ? "" : " ") + word;
  const std::string want = title + " | " + said;
  return got == want ||
         fail("The host's dialog about player " + std::to_string(peer + 2) + " read \"" + got + "\", not \"" + want + "\".");
}

// How long a connection may say nothing before the other side asks: short,
// so that a frozen host is asked about within the run's few seconds.
constexpr int64_t SILENCEMS = 3000;

// The host stops answering (SIGSTOP): its player is asked "No answer" and
// keeps waiting; once the host runs again (SIGCONT) neither is asked
// anything more.
bool frozen(ROLE& host, ROLE& player) {
  ::kill(host.GAME, SIGSTOP);
  std::vector<std::string> words;
  const bool waited = ask(player, "keepwaiting", words, 20);
  ::kill(host.GAME, SIGCONT);
  std::string title;
  for (const std::string& w : words) title += (title.empty() ? "" : " ") + w;
  return waited &&
         (title == "No answer" || fail("The player's dialog about its frozen host read \"" + title + "\".")) &&
         ask(host, "stays 1000") && ask(player, "stays 1000");
}

// Five programs started in folders of their own under `root` with the
// exported map, the host hosting it and four players joined and ready, the
// match started: every program on the briefing. `silence` shortens every
// connection's silence limit first (0: the game's own); `lobbyShot` keeps
// the host's lobby as a screenshot before the start.
bool crew(std::vector<ROLE>& roles, const char* self, const std::filesystem::path& root,
          const std::filesystem::path& exported, int64_t silence, bool lobbyShot) {
  roles.assign(5, ROLE{});
  for (size_t i = 0; i < roles.size(); ++i) roles[i].NAME = i == 0 ? "host" : "player" + std::to_string(i + 1);
  const std::string map = exported.stem().string();
  const std::string shorter = silence > 0 ? "silence " + std::to_string(silence) : "";
  bool ok = true;
  for (ROLE& r : roles)
    ok = ok && launch(r, root / r.NAME, self,
                      [&r, &exported](const std::filesystem::path& folder) { return install(r, folder, exported); });
  const int64_t port = nettest::freePort();
  ROLE& host = roles[0];
  ok = ok && ask(host, "host " + std::to_string(port) + " " + map) && (shorter.empty() || ask(host, shorter));
  for (size_t i = 1; i < roles.size(); ++i)
    ok = ok && ask(roles[i], "join " + std::to_string(port)) && (shorter.empty() || ask(roles[i], shorter));
  ok = ok && (!lobbyShot || ask(host, "shot bridge_lobby_host")) && ask(host, "start " + std::to_string(roles.size()));
  for (size_t i = 1; i < roles.size(); ++i) ok = ok && ask(roles[i], "await");
  return ok;
}

// Every living program asked the same.
bool askAll(std::vector<ROLE>& roles, const std::string& command, bool joinedOnly = false) {
  for (size_t i = joinedOnly ? 1 : 0; i < roles.size(); ++i)
    if (roles[i].ALIVE && !ask(roles[i], command)) return false;
  return true;
}

bool finish(std::vector<ROLE>& roles, bool ok, const std::string& what) {
  std::printf("%s: %s\n", what.c_str(), ok ? "held" : conductorFailure.c_str());
  for (ROLE& r : roles) {
    if (r.ALIVE && ok) ok = ask(r, "quit", 20);
    if (r.ALIVE && !ok) killGame(r);
    reap(r);
  }
  return ok;
}

// The briefing: two departures, a joined player's return, the host's.
bool briefing(const char* self, const std::filesystem::path& root, const std::filesystem::path& exported) {
  std::vector<ROLE> roles;
  bool ok = crew(roles, self, root / "briefing", exported, SILENCEMS, true);
  ROLE& host = roles[0];
  for (ROLE& r : roles)
    if (ok) ok = ask(r, "shot bridge_briefing_" + r.NAME);
  // Two players gone without a word, each decided on over the briefing:
  // the first by a click, the second by keys.
  if (ok) killGame(roles[4]);
  ok = ok && decided(host, "decideclick", "multiplayer_disconnect_remove", 3, "Connection lost",
                     "Player removed. The slot is closed.");
  if (ok) killGame(roles[3]);
  ok = ok && decided(host, "decidekeys", "multiplayer_disconnect_cpu", 2, "Connection lost",
                     "Player transferred to CPU control.");
  ok = ok && askAll(roles, "goeson");
  // A joined player leaves by the briefing's return, asked first; the host
  // is asked about the player and removes it.
  ok = ok && ask(roles[2], "leave") &&
       decided(host, "decideclick", "multiplayer_disconnect_remove", 1, "Connection lost",
               "Player removed. The slot is closed.");
  // The host freezes on the briefing and is waited for; then it ends the
  // match by its return, asked first, and the player left is sent to the
  // main menu.
  ok = ok && ask(roles[1], "goeson") && frozen(host, roles[1]) && ask(host, "end") && ask(roles[1], "ended");
  return finish(roles, ok, "the briefing");
}

// Into the mission: a departure on its allocation screen (a click), one on
// its operations screen (keys), a turn played on, the shuttle's self-
// destruct, a departure on the review (a click), and the host frozen on
// the review: the player left is asked "No answer", keeps waiting by keys,
// and once the host is thawed both go on.
bool mission(const char* self, const std::filesystem::path& root, const std::filesystem::path& exported) {
  std::vector<ROLE> roles;
  bool ok = crew(roles, self, root / "mission", exported, SILENCEMS, false);
  ROLE& host = roles[0];
  ok = ok && ask(host, "begin") && askAll(roles, "follow", true) &&
       askAll(roles, "on " + std::to_string(CLIENTSCREENNUMBER(SCREENENERGYALLOCATION)));
  if (ok) killGame(roles[4]);
  ok = ok && decided(host, "decideclick", "multiplayer_disconnect_remove", 3, "Connection lost",
                     "Player removed. The slot is closed.") &&
       askAll(roles, "goeson");
  ok = ok && ask(host, "done") && askAll(roles, "on " + std::to_string(CLIENTSCREENNUMBER(SCREENOPERATIONS)), true);
  if (ok) killGame(roles[3]);
  ok = ok && decided(host, "decidekeys", "multiplayer_disconnect_remove", 2, "Connection lost",
                     "Player removed. The slot is closed.") &&
       askAll(roles, "goeson");
  ok = ok && ask(host, "skip") && askAll(roles, "on " + std::to_string(CLIENTSCREENNUMBER(SCREENENERGYALLOCATION)), true) &&
       ask(host, "destruct") && askAll(roles, "review", true);
  for (ROLE& r : roles)
    if (ok && r.ALIVE) ok = ask(r, "shot bridge_review_" + r.NAME);
  if (ok) killGame(roles[2]);
  ok = ok && decided(host, "decideclick", "multiplayer_disconnect_cpu", 1, "Connection lost",
                     "Player transferred to CPU control.") &&
       askAll(roles, "goeson");
  ok = ok && frozen(host, roles[1]);
  // The review's returns ask as the briefing's: the player leaves, the host
  // is asked about it and removes it, then ends the match.
  ok = ok && ask(roles[1], "leave") &&
       decided(host, "decideclick", "multiplayer_disconnect_remove", 0, "Connection lost",
               "Player removed. The slot is closed.") &&
       ask(host, "end");
  return finish(roles, ok, "the mission");
}

bool bridge(const char* self, const std::filesystem::path& root) {
  const std::string fileName = exportMission(root / "export");
  if (fileName.empty()) return false;
  const std::filesystem::path exported = root / "export" / CONTENTLIBRARYOPENMAPPATH(fileName);
  return briefing(self, root, exported) && mission(self, root, exported);
}

}  // namespace

int main(int argc, char** argv) {
  // The port is picked afresh each run and shows in its field.
  screendigest::leftOut.insert("multiplayer_port");
  if (argc == 3 && std::string(argv[1]) == "player") {
    const bool hosting = std::string(argv[2]) == "host";
    return player(argv[2], [](const std::string& line) { return kept(perform(line)); }, hosting ? 1366 : 1024, 768);
  }
  NETGUARDSETLOOPBACKONLY(true);
  ::signal(SIGPIPE, SIG_IGN);
  const std::filesystem::path root = std::filesystem::current_path() / ("bridge_run." + std::to_string(::getpid()));
  const std::string self = std::filesystem::absolute(argv[0]).string();
  if (!bridge(self.c_str(), root)) {
    std::fprintf(stderr, "%s\n", conductorFailure.c_str());
    return 1;
  }
  std::printf("five programs played a shared bridge's briefing through departures and both returns\n");
  return 0;
}
