// The game's own campaign content (OpenData's catalog and mission scripts)
// played from the main menu under a virtual X server (xvfb-run), through the
// real window with synthetic pointer events, once in each of three window
// shapes (1280 x 720, a phone held upright 390 x 844 and a short landscape
// 844 x 390): the menu lists the nine campaigns and tells the story of the
// first three; the first faction's academy mission and a field mission of
// each of the next two are flown from New Campaign through the briefing, the
// chart and the match to the debrief (the missions before a field mission
// are passed through their debriefs' Continue). In the label layouts every
// row shows the start of its text up to a word's end, and on the full canvas
// SITUATION and MISSION ORDERS show whole; in the reading layout
// the text box carries the texts whole. The menus, briefings, charts,
// matches and debriefs are saved as screenshots (binary PPM images) under
// out/screenshots, each compared with the page the client presented. Exit
// code 0 when every step holds, 1 with a message.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "campaign/contentlibrary.h"
#include "campaign/factions.h"
#include "client/campaign/reportlayout.h"
#include "client/client.h"
#include "client/clientstate.h"
#include "client/presentation/presentationstate.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "support/xwindow.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

constexpr int64_t FIELDMISSION = 6;  // the first mission of field work

bool clickButton(const char* id) { return click(id, true); }

std::string committed(const char* name) {
  std::ifstream in(std::string(VARDANE_OPENDATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder of the run's own with the game's own content installed.
bool installContent() {
  const std::filesystem::path folder = std::filesystem::current_path() / "content_run";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  const std::string catalog = committed("campaign_catalog.vdc");
  const std::string scripts = committed("campaign_scripts.vds");
  if (catalog.empty() || scripts.empty()) return false;
  const std::filesystem::path path(CONTENTLIBRARYCAMPAIGNCATALOGPATH());
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << catalog;
  std::ofstream(CONTENTLIBRARYCAMPAIGNSCRIPTPATH(), std::ios::binary) << scripts;
  return true;
}

// A row that shows the start of `text`, cut after a whole word (a cut
// third row ends with "..."), or the row is empty and the text short.
bool legibleStart(const std::string& row, const std::string& text) {
  std::string shown = row;
  if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "...") == 0) shown.resize(shown.size() - 3);
  if (shown.empty() || text.rfind(shown, 0) != 0) return false;
  return shown.size() == text.size() || text[shown.size()] == ' ' || shown.back() == ' ';
}

std::string reportText() {
  const WIDGET_STRUCT_* box = GUI_FINDWIDGET("campaign_report_text");
  return box ? TEXTBOX_GETTEXT(box) : "";
}

// The texts of a report: whole in the reading text box when it shows, their
// first rows legible in the label layouts otherwise.
void checkReport(const std::string& where, const std::string& prefix,
                 std::initializer_list<std::pair<const char*, std::string>> texts) {
  const bool reading = CLIENTCAMPAIGNREPORTTEXTVISIBLE();
  for (const auto& [row, text] : texts) {
    if (reading) {
      check(reportText().find(text) != std::string::npos, where + ": the reading text lacks \"" + text + "\".");
      continue;
    }
    check(legibleStart(caption(prefix + row), text),
          where + ": the row " + row + " reads \"" + caption(prefix + row) + "\" for \"" + text + "\".");
  }
}

// On the full canvas SITUATION and MISSION ORDERS show whole: the row holds
// the whole text, every wrapped row of it is drawn (none cut to "..."), and
// it ends above the heading below it.
void checkWholeInColumn(const std::string& where, const char* row, const std::string& text, const char* below) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(std::string("campaign_briefing_") + row);
  const WIDGET_STRUCT_* next = GUI_FINDWIDGET(std::string("campaign_briefing_") + below);
  if (!check(w && next && w->DATA && LABEL_ISLABEL(w), where + ": no row " + row + ".")) return;
  check(caption(std::string("campaign_briefing_") + row) == text,
        where + ": the row " + row + " reads \"" + caption(std::string("campaign_briefing_") + row) + "\".");
  LABELDATA& d = *static_cast<LABELDATA*>(w->DATA);
  const int64_t shown = LABEL_GETRENDEREDLINECOUNT(w);
  const int64_t cap = d.MAXLINES;
  d.MAXLINES = LABEL_MAXLINES;
  const int64_t needed = LABEL_GETRENDEREDLINECOUNT(w);
  d.MAXLINES = cap;
  check(shown == needed, where + ": the row " + row + " shows " + std::to_string(shown) + " of its " +
                             std::to_string(needed) + " lines.");
  int64_t tw = 0, th = 0;
  check(LABEL_GETTEXTSIZE(w, &tw, &th) && w->ABSY + th <= next->ABSY,
        where + ": the row " + row + " runs into the heading below it.");
}

// Selects a faction by a click on its row of the campaign list and checks
// the story panel tells that faction's story.
bool selectFaction(int64_t faction, const std::string& shape) {
  WIDGET_STRUCT_* list = GUI_FINDWIDGET("campaign_faction_list");
  int64_t x = 0, y = 0, w = 0, h = 0;
  if (!check(list && LISTBOX_GETITEMBOUNDS(list, faction, &x, &y, &w, &h),
             "The campaign list shows no row " + std::to_string(faction + 1) + "."))
    return false;
  clickAt(x + w / 2, y + h / 2);
  if (!check(LISTBOX_GETSELECTEDINDEX(list) == faction, "A click did not select campaign " +
                                                            std::to_string(faction + 1) + ".")) return false;
  CAMPAIGNFACTIONPROFILE profile;
  if (!check(CAMPAIGNGETFACTIONPROFILE(faction, profile) != 0, "No profile for the selected faction.")) return false;
  check(caption("main_campaign_intro") == profile.CAMPAIGNNAME + ": " + profile.STORYTITLE,
        "The story panel is headed \"" + caption("main_campaign_intro") + "\".");
  check(caption("main_campaign_arc") == "Tier " + std::to_string(faction + 1) + " | " + profile.COMPLEXITYLABEL + " | " +
                                           CAMPAIGNGETFACTIONDOCTRINENAME(faction),
        "The arc line reads \"" + caption("main_campaign_arc") + "\".");
  check(legibleStart(caption("main_campaign_missions"), profile.BACKSTORY),
        "The story begins \"" + caption("main_campaign_missions") + "\".");
  check(caption("main_new_campaign") == "Start " + profile.CAMPAIGNNAME,
        "New Campaign reads \"" + caption("main_new_campaign") + "\".");
  return screenshot("content_" + shape + "_menu_" + std::to_string(faction), true);
}

// From the briefing through the chart and the launch to the debrief of a
// completed mission; with `shots` each screen is checked and saved.
bool flyMission(int64_t faction, int64_t mission, const std::string& shape, bool shots) {
  const std::string name = "content_" + shape + "_" + std::to_string(faction) + "_" + std::to_string(mission);
  if (!on(SCREENCAMPAIGNBRIEFING, "No briefing for mission " + std::to_string(mission))) return false;
  CAMPAIGNMISSIONDEFINITION d;
  if (!check(CAMPAIGNGETMISSIONFORFACTION(faction, mission, d) != 0, "No definition for the mission.")) return false;
  check(caption("campaign_briefing_mission") == d.TITLE,
        "The briefing names \"" + caption("campaign_briefing_mission") + "\", not \"" + d.TITLE + "\".");
  if (shots) {
    checkReport(name + " briefing", "campaign_briefing_",
                {{"context_1", d.STORYCONTEXT}, {"orders_1", d.BRIEFING},
                 {"note_1", PRESENTATION.MISSIONRUNTIME.SCRIPTSTATE.DIALOGUE}});
    if (shape == "1280x720") {
      checkWholeInColumn(name + " briefing", "context_1", d.STORYCONTEXT, "orders_heading");
      checkWholeInColumn(name + " briefing", "orders_1", d.BRIEFING, "objectives_heading");
    }
    screenshot(name + "_briefing", true);
  }
  if (!clickButton("campaign_briefing_begin")) return false;
  if (!on(SCREENCAMPAIGNCHART, "Begin did not open the mission chart")) return false;
  if (shots) screenshot(name + "_chart", true);
  if (!clickButton("campaign_chart_launch")) return false;
  frames(6);
  check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION || CLIENT.CURRENTSCREEN == SCREENOPERATIONS,
        "Launch did not lead into the match.");
  check(caption("campaign_mission_title") == "Mission " + std::to_string(mission + 1) + ": " + d.TITLE,
        "The side panel reads \"" + caption("campaign_mission_title") + "\".");
  if (shots) screenshot(name + "_match", true);
  PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
  for (int64_t i = 0; i < PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT; ++i)
    PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i] = 2;
  if (!on(SCREENCAMPAIGNDEBRIEF, "A completed mission did not open its debrief")) return false;
  check(caption("campaign_debrief_title") == "MISSION DEBRIEF", "The debrief is headed otherwise.");
  check(caption("campaign_debrief_mission") == d.TITLE, "The debrief names \"" +
                                                            caption("campaign_debrief_mission") + "\".");
  if (shots) {
    checkReport(name + " debrief", "campaign_debrief_", {{"next_1", d.DEBRIEF}});
    screenshot(name + "_debrief", true);
  }
  return failure.empty();
}

// A new campaign of the faction, flown to its mission `upto` and through it.
bool playCampaign(int64_t faction, int64_t upto, const std::string& shape) {
  if (!selectFaction(faction, shape)) return false;
  if (!clickButton("main_new_campaign")) return false;
  for (int64_t m = 0; m <= upto; ++m) {
    if (!flyMission(faction, m, shape, m == upto)) return false;
    if (m < upto && !clickButton("campaign_debrief_continue")) return false;
  }
  return true;
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  std::filesystem::remove_all("build");
  if (!open(width, height)) return false;
  frames(5);
  const WIDGET_STRUCT_* list = GUI_FINDWIDGET("campaign_faction_list");
  if (!check(list && LISTBOX_GETITEMCOUNT(list) == 9, "The campaign list does not hold the nine campaigns."))
    return false;
  for (int64_t f = 0; f < 9; ++f) {
    std::string item;
    (void)LISTBOX_GETITEM(list, f, &item);  // a row that is missing reads empty, which the check below reports
    check(item == std::to_string(f + 1) + ". " + CAMPAIGNGETFACTIONNAME(f), "The list's row reads \"" + item + "\".");
  }
  for (int64_t f = 2; f >= 0; --f)
    if (!selectFaction(f, shape)) return false;
  if (!playCampaign(0, 0, shape) || !quit()) return false;
  for (int64_t f = 1; f <= 2; ++f) {
    if (!open(width, height)) return false;
    frames(5);
    if (!playCampaign(f, FIELDMISSION, shape) || !quit()) return false;
  }
  return true;
}

}  // namespace

int main() {
  if (!installContent()) {
    std::fprintf(stderr, "OpenData's campaign content cannot be read.\n");
    return 1;
  }
  return windowrun::runShapes(run, "the campaign content held from the main menu in all three window shapes", true);
}
