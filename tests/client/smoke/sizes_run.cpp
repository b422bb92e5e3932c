// Every screen at every window size, in the real window under a virtual X
// server large enough for the largest: with the game's own content in a
// folder of its own, each screen is reached through its buttons at 1280 x
// 720 (the main menu, options, the lobby, the campaign editor, the custom
// game with a map of the longest name, the map inspection, the map editor, a
// custom match's energy and operations screens, the main menu telling of a
// campaign checkpoint that could not be written, a campaign's briefing,
// chart, energy screen, tactical screen with and without the movement
// prompt, and the debrief of its first mission), and then the window takes
// each size in turn: 1280 x 720, a phone upright (390 x 844) and on its side
// (844 x 390), 640 x 360, 1000 x 1000, 2560 x 1440, 1366 x 768, 1920 x 1080,
// 800 x 600, 1024 x 1366, 360 x 640, 3440 x 1440, 500 x 500, 3840 x 2160, a
// low wide 1150 x 480, the sizes new players played it at (1280 x 800,
// 1600 x 900, 768 x 1024, 412 x 915, 915 x 412, 2048 x 1152, 600 x 900,
// 1100 x 620, 1440 x 900) and the screen's own design size. Every name a
// player gives is at its limit in the widest letters: the first two
// campaigns' names (32, one word and several words), the first campaign's
// missions' titles (34 for the first, several words, the longest whose
// contact still takes the whole title; 32, one word, for the next), the
// callsign (24, several words), the long map's name (27, several words) and
// its objects' names (32, one word), and on the campaign's operations screen
// the ships' names (32, one word and several). On both operations screens
// every size also walks every tag mode and both grid states (the tag and
// grid buttons show their state whole), and opens the leave question (the
// custom match) or the status and the survey report (the campaign) over the
// map. At each size every caption fits its box, every text drawn fits its
// room (drawntext::faults), every control stands inside the window and the
// design block and over no other (screenlook::controlFaults), and the window
// shows the page the client presented, saved under
// out/screenshots/sizes_<screen>_<size>.ppm.
// Exit code 0 when all of that holds, 1 with a message otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "campaign/campaignstate.h"
#include "campaign/contentlibrary.h"
#include "campaign/missionruntime.h"
#include "client/client.h"
#include "client/clientstate.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/presentationstate.h"
#include "client/smoke/windowrun.h"
#include "client/operations/operationsstate.h"
#include "client/operations/sensorreport.h"
#include "client/presentation/textfit.h"
#include "client/presentation/widgetaccess.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/label.h"
#include "maps/maploader.h"
#include "maps/mapwriter.h"
#include "platform/text.h"

namespace {

using namespace windowrun;

// The names a player gives, each as long as the game takes it, in its
// widest letters.
constexpr const char* LONGMAPNAME = "WWWWW MMMMM WWWWW MMMMM WWW";
constexpr const char* LONGCAMPAIGNNAME = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
constexpr const char* LONGCAMPAIGNWORDS = "WWWWWWW MMMMMMM WWWWWWW MMMMMMMM";
// The longest title whose mission's contact ("<title> Docking Frame") still
// takes the whole title.
constexpr const char* LONGMISSIONTITLE = "WWWWWWW MMMMMMM WWWWWWW MMMMMMMMMM";
constexpr const char* LONGCALLSIGN = "WWWWWWWWWWWW MMMMMMMMMMM";
constexpr const char* LONGOBJECTNAME = "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM";

bool fitsAt(const std::string& name, int64_t width, int64_t height) {
  // The window stands in the screen's corner, so that the largest sizes lie
  // wholly on the screen the pixels are read from.
  xwindow::withWindow([](Display* display, Window window) { return XMoveWindow(display, window, 0, 0) != 0; });
  if (!sizeWindow(width, height)) return false;
  frames(4);
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  const std::string captions = screenlook::captionFaults();
  const std::string controls = screenlook::controlFaults();
  if (!captions.empty()) std::fprintf(stderr, "%s\n", captions.c_str());
  if (!controls.empty()) std::fprintf(stderr, "%s\n", controls.c_str());
  check(captions.empty(), captions);
  check(controls.empty(), controls);
  screenshot("sizes_" + name + "_" + shape, true);
  return true;
}

// The screen at every size, then back at 1280 x 720 on the same screen;
// `also` is asked at each size too.
template <class ALSO>
bool everySize(const std::string& name, CLIENTSCREEN screen, ALSO also) {
  if (!check(CLIENT.CURRENTSCREEN == screen, "The " + name + " screen was not reached (screen " +
                                                 std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)) + ")."))
    return false;
  frames(4);
  int64_t dw = 0, dh = 0;
  CLIENTLASTDESIGNSIZE(dw, dh);
  const int64_t sizes[][2] = {{1280, 720}, {390, 844},   {844, 390},   {640, 360},  {1000, 1000},
                              {2560, 1440}, {1366, 768},  {1920, 1080}, {800, 600},  {1024, 1366},
                              {360, 640},   {3440, 1440}, {500, 500},   {3840, 2160}, {1150, 480},
                              {1280, 800},  {1600, 900},  {768, 1024},  {412, 915},   {915, 412},
                              {2048, 1152}, {600, 900},   {1100, 620},  {1440, 900},  {dw, dh}};
  for (const auto& s : sizes) {
    if (!fitsAt(name, s[0], s[1]) || !also(std::to_string(s[0]) + "x" + std::to_string(s[1]))) return false;
    if (!check(CLIENT.CURRENTSCREEN == screen, "At " + std::to_string(s[0]) + "x" + std::to_string(s[1]) + " the " +
                                                   name + " screen was left."))
      return false;
  }
  if (!sizeWindow(1280, 720)) return false;
  frames(4);
  return true;
}

bool everySize(const std::string& name, CLIENTSCREEN screen) {
  return everySize(name, screen, [](const std::string&) { return true; });
}

// The button shows its whole caption: the state it names ("ID: Name",
// "Grid: Off") is not hidden behind "...".
bool wholeCaption(const char* id, const std::string& shape) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !w->EFFECTIVEVISIBLE || w->WIDTH <= 0) return true;
  const std::string whole(BUTTON_GETTEXT(w)), shown = BUTTON_SHOWNCAPTION(w);
  return check(shown == whole, "At " + shape + " \"" + id + "\" shows \"" + shown + "\" for \"" + whole + "\".");
}

// Every tag mode and both grid states at the size: the tag and grid buttons
// show the mode whole, and every frame's texts (the map's name tags among
// them) stay in their room; the map is left as it was (numbers, no grid).
bool everyDisplayMode(const std::string& shape) {
  for (int i = 0; i < 4; ++i) {
    key(XK_F2);
    if (!wholeCaption("ops_tag", shape)) return false;
  }
  for (int i = 0; i < 2; ++i) {
    key(XK_F3);
    if (!wholeCaption("ops_grid", shape)) return false;
  }
  return true;
}

// The leave question (Q) open over the match at the size: every frame's
// texts stay in their room (the heading above the map keeps clear of "Map
// view"); Escape keeps playing.
bool leaveQuestionAtSize(const std::string& shape) {
  key(XK_q);
  if (!check(GUI_FINDWIDGET("ops_leave_question") != nullptr, "At " + shape + " Q did not ask before leaving."))
    return false;
  frames(2);
  screenshot("sizes_leave_question_" + shape, true);
  key(XK_Escape);
  return check(GUI_FINDWIDGET("ops_leave_question") == nullptr && CLIENT.CURRENTSCREEN == SCREENOPERATIONS,
               "At " + shape + " Escape did not keep playing.");
}

// The names the fleet shows at their limit, one word and several: the
// status dialog (F4) shows them cut inside their room at the size, beside
// "Score: " and above the fleet's score column, and closes on a key; the
// survey report of the first ship shows its name inside its panel and
// closes on Escape.
bool dialogsAtSize(const std::string& shape) {
  key(XK_F4);
  if (!check(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE != 0, "At " + shape + " F4 did not open the status."))
    return false;
  frames(2);
  screenshot("sizes_status_" + shape, true);
  key(XK_x);
  if (!check(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE == 0, "At " + shape + " a key did not close the status."))
    return false;
  if (!check(SENSORREPORTOPEN(OPERATIONSSTATE.CLIENTGAMESTATE, 0), "At " + shape + " the survey report did not open."))
    return false;
  frames(3);
  screenshot("sizes_survey_report_" + shape, true);
  key(XK_Escape);
  return check(OPERATIONSSTATE.SENSORREPORTMODALACTIVE == 0, "At " + shape + " Escape did not close the report.");
}

// The ships' names at their limit, the first one word, the rest several.
void lengthenShipNames() {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  for (int64_t i = 0; i < g.SHIPCOUNT && i < GAMEMAXSHIPS; ++i)
    (void)g.SHIPS[i].NAME.SET(i == 0 ? LONGCAMPAIGNNAME : LONGCAMPAIGNWORDS);
}


// The catalog with the first campaigns' names and the first campaign's
// missions' titles at their limits, as the campaign editor saves them: one
// word for the first campaign's name and the titles after its first (the
// debrief's next mission), several words for the second campaign's name and
// the first mission's title.
bool lengthenCatalog(const std::filesystem::path& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  std::string text, line, out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
  std::fclose(in);
  const auto field = [](std::string& row, size_t index, const std::string& value) {
    size_t from = 0;
    for (size_t i = 0; i < index && from != std::string::npos; ++i) from = row.find('|', from) + 1;
    const size_t to = row.find('|', from);
    if (from != 0 && to != std::string::npos) row.replace(from, to - from, value);
  };
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    line = text.substr(at, end - at);
    if (line.rfind("P|0|", 0) == 0) field(line, 3, LONGCAMPAIGNNAME);
    if (line.rfind("P|1|", 0) == 0) field(line, 3, LONGCAMPAIGNWORDS);
    if (line.rfind("M|0|0|", 0) == 0) field(line, 4, LONGMISSIONTITLE);
    else if (line.rfind("M|0|", 0) == 0) field(line, 4, LONGOBJECTNAME);
    out += line;
    if (end < text.size()) out += '\n';
    at = end + 1;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool written = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return (f ? std::fclose(f) == 0 : false) && written;
}

// The game's content with its names at their limits, and one map more whose
// name and objects' names are as long as the editor takes: its button must
// show it cut, not run over the next column.
bool installContent() {
  if (!windowrun::installContent(VARDANE_OPENDATA, CONTENTLIBRARYCAMPAIGNCATALOGPATH())) return false;
  if (!check(lengthenCatalog(CONTENTLIBRARYCAMPAIGNCATALOGPATH()), "The catalog could not be rewritten."))
    return false;
  VARDANEMAPSTATE map;
  if (!check(VARDANEMAPLOAD(map, "OpenData/maps/RIDGE_DUEL.VDM"), "The duel map could not be read.")) return false;
  map.NAME = LONGMAPNAME;
  for (int64_t i = 0; i < map.OBJECTCOUNT; ++i) map.OBJECTS[i].NAME = LONGOBJECTNAME;
  return check(VARDANEMAPSAVE(map, "OpenData/maps/AAA_LONG_NAME.VDM"), "The long-named map could not be written.");
}

// The cause of a save that fails where a file stands in place of the save
// folder.
constexpr std::string_view FAILEDSAVECAUSE = ": a file stands where a folder should be.";

// Makes the save folder a file, so that every save fails.
void blockSaveFolder() {
  std::error_code error;
  std::filesystem::remove_all("build", error);
  if (std::FILE* f = std::fopen("build", "w")) std::fclose(f);
}

// At the size, the label shows the failed save's cause whole: wrapped in a
// room of its own, on no more lines than it renders, so that nothing of it
// is cut; a line that starts inside `frame` (when one is named and shown)
// stays inside it.
bool causeShows(const char* id, const char* frame, const std::string& where, const std::string& shape) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  const std::string shown = caption(id);
  const int64_t lines = w ? LABEL_GETRENDEREDLINECOUNT(w) : 0;
  const WIDGET_STRUCT_* box = frame ? GUI_FINDWIDGET(frame) : nullptr;
  const bool within = box && box->EFFECTIVEVISIBLE && w && w->ABSY >= box->ABSY && w->ABSY < box->ABSY + box->HEIGHT &&
                      w->ABSX >= box->ABSX && w->ABSX < box->ABSX + box->WIDTH;
  const bool inside = !within || (w->ABSX + w->WIDTH <= box->ABSX + box->WIDTH &&
                                  w->ABSY + lines * (BACKEND_GETTEXTHEIGHT() + 2) <= box->ABSY + box->HEIGHT);
  return check(shown.size() > FAILEDSAVECAUSE.size() &&
                   shown.compare(shown.size() - FAILEDSAVECAUSE.size(), FAILEDSAVECAUSE.size(), FAILEDSAVECAUSE) == 0 &&
                   w && w->WIDTH > 0 && CLIENTWRAPPEDLINECOUNT(shown, w->WIDTH, 0) <= lines && inside,
               "At " + shape + " " + where + " shows the failed save as \"" + shown + "\" on " +
                   std::to_string(lines) + " lines" + (inside ? "." : ", outside its panel."));
}

// A new campaign whose checkpoint cannot be written: the main menu's notice
// names the file and the cause, and the cause shows whole at every size.
bool failedSave() {
  blockSaveFolder();
  click("main_new_campaign", true);
  frames(3);
  const std::string notice = OPERATIONSSTATE.MAINMENUSTATUSTEXT;
  if (!check(CLIENT.CURRENTSCREEN == SCREENMAINMENU && notice.size() > FAILEDSAVECAUSE.size() &&
                 notice.compare(notice.size() - FAILEDSAVECAUSE.size(), FAILEDSAVECAUSE.size(), FAILEDSAVECAUSE) == 0,
             "A new campaign without its save folder says \"" + notice + "\"."))
    return false;
  if (!everySize("main_menu_failed_save", SCREENMAINMENU, [](const std::string& shape) {
        return causeShows("main_campaign_status", nullptr, "the main menu", shape);
      }))
    return false;
  std::error_code error;
  std::filesystem::remove("build", error);
  return true;
}

// The debrief's "Save and Main Menu" whose report cannot be saved: the player
// stays on the debrief, and its line says the whole cause at every size, in
// the detail panel where the panel stands beside the report.
bool failedReportSave() {
  blockSaveFolder();
  click("campaign_debrief_exit", true);
  frames(3);
  if (!check(CLIENT.CURRENTSCREEN == SCREENCAMPAIGNDEBRIEF, "A report that could not be saved left the debrief."))
    return false;
  const bool shown = everySize("debrief_failed_save", SCREENCAMPAIGNDEBRIEF, [](const std::string& shape) {
    return causeShows("campaign_debrief_status", "campaign_report_detail_border", "the debrief", shape);
  });
  std::error_code error;
  std::filesystem::remove("build", error);
  return shown;
}

bool run() {
  if (!enterRunFolder("sizes_run", "all") || !installContent()) return false;
  if (!open(1280, 720) || !on(SCREENMAINMENU, "Start-up did not enter the main menu.")) return false;
  if (!everySize("main_menu", SCREENMAINMENU)) return false;

  reach("main_options", SCREENOPTIONS);
  if (!everySize("options", SCREENOPTIONS)) return false;
  key(XK_Escape);
  if (CLIENT.CURRENTSCREEN != SCREENMAINMENU) reach("exit", SCREENMAINMENU);

  reach("main_multiplayer", SCREENMULTIPLAYERLOBBY);
  if (!everySize("lobby", SCREENMULTIPLAYERLOBBY)) return false;
  if (!reach("multiplayer_back_button", SCREENMAINMENU)) return check(false, "The lobby did not close.");

  reach("main_campaign_editor", SCREENCAMPAIGNEDITOR);
  if (!everySize("campaign_editor", SCREENCAMPAIGNEDITOR)) return false;
  if (!reach("campaign_edit_button_6", SCREENMAINMENU)) return check(false, "The campaign editor did not close.");

  reach("main_custom_game", SCREENCUSTOMGAME);
  bool listed = false;
  for (int64_t i = 0; i < CLIENT.MAPCATALOG.COUNT; ++i) listed = listed || CLIENT.MAPCATALOG.MAPNAME[i] == LONGMAPNAME;
  if (!check(listed, "The long-named map is not in the custom game's list.")) return false;
  // The long-named map is chosen, so that its name and its objects' names
  // show on the custom game and the map inspection.
  // (A row shows the name cut to its button, so its front is looked for.)
  bool chosen = false;
  for (int64_t page = 0; page < 4 && !chosen; ++page) {
    for (int64_t i = 0; i < 32 && !chosen; ++i) {
      const std::string row = "scenario_" + std::to_string(i);
      if (GUI_FINDWIDGET(row) && caption(row).rfind("WWWWW MMMMM", 0) == 0) chosen = click(row.c_str());
    }
    if (!chosen) click("simcon_next_maps");
  }
  if (!check(chosen, "The long-named map's row could not be chosen.")) return false;
  if (!everySize("custom_game", SCREENCUSTOMGAME)) return false;
  reach("inspect_selected_map", SCREENMAPINSPECTION);
  if (!everySize("map_inspection", SCREENMAPINSPECTION)) return false;
  key(XK_Escape);
  frames(3);
  reach("open_editor", SCREENEDITOR);
  if (!everySize("map_editor", SCREENEDITOR)) return false;
  if (!reach("editor_return", SCREENCUSTOMGAME) && !reach("editor_leave_choice_1", SCREENCUSTOMGAME))
    return check(false, "The map editor did not close.");
  reach("start_training", SCREENENERGYALLOCATION);
  if (!everySize("custom_energy", SCREENENERGYALLOCATION)) return false;
  reach("energy_begin_ops", SCREENOPERATIONS);
  if (!everySize("custom_operations", SCREENOPERATIONS, [](const std::string& shape) {
        return everyDisplayMode(shape) && leaveQuestionAtSize(shape);
      }))
    return false;

  key(XK_q);
  frames(3);
  // The allocation changed the match, so Q asks before it leaves it.
  if (const WIDGET_STRUCT_* question = GUI_FINDWIDGET("ops_leave_question")) {
    const WIDGET_STRUCT_* leave = CONFIRMDIALOG_GETACTIONBUTTON(question, 1);
    if (leave) clickAt(leave->ABSX + leave->WIDTH / 2, leave->ABSY + leave->HEIGHT / 2);
  }
  if (CLIENT.CURRENTSCREEN != SCREENMAINMENU) reach("exit", SCREENMAINMENU);
  if (!check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "The custom match did not lead back to the main menu."))
    return false;

  if (!failedSave()) return false;
  SETTEXTBOXTEXT("campaign_callsign", LONGCALLSIGN);
  reach("main_new_campaign", SCREENCAMPAIGNBRIEFING);
  if (!check(PRESENTATION.PLAYERCAMPAIGN.CALLSIGN == LONGCALLSIGN,
             "The new campaign's callsign is \"" + PRESENTATION.PLAYERCAMPAIGN.CALLSIGN + "\"."))
    return false;
  if (!everySize("briefing", SCREENCAMPAIGNBRIEFING)) return false;
  reach("campaign_briefing_begin", SCREENCAMPAIGNCHART);
  if (!everySize("chart", SCREENCAMPAIGNCHART)) return false;
  reach("campaign_chart_power", SCREENENERGYALLOCATION);
  if (!everySize("campaign_energy", SCREENENERGYALLOCATION)) return false;
  reach("energy_begin_ops", SCREENOPERATIONS);
  lengthenShipNames();
  if (!everySize("campaign_operations", SCREENOPERATIONS, [](const std::string& shape) {
        return everyDisplayMode(shape) && dialogsAtSize(shape);
      }))
    return false;
  // The movement prompt's lines stay inside its panel at every size. The
  // mission's pace offers the next move first ("Next Move (M)"), then the
  // move itself.
  for (int i = 0; i < 4 && OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE == OPERATIONSMOVEMENTTARGETINGNONE; ++i) {
    click("move_control");
    frames(10);
  }
  if (!check(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE, "The move button did not start movement targeting."))
    return false;
  if (!everySize("campaign_operations_move", SCREENOPERATIONS)) return false;
  key(XK_Escape);
  // The mission's orders done: its debrief.
  PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
  for (int64_t i = 0; i < PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT; ++i)
    PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i] = 2;
  frames(5);
  if (!everySize("debrief", SCREENCAMPAIGNDEBRIEF)) return false;
  if (!failedReportSave()) return false;
  return quit();
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const bool held = run();
  if (!held || !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    if (CLIENT.CLIENTRUNNING) CLIENTSHUTDOWN();
    return 1;
  }
  std::printf("Every screen holds its captions, texts and controls in place at every window size.\n");
  return 0;
}
