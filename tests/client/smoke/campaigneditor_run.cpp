// The campaign editor from the main menu, under a virtual X server
// (xvfb-run), through the real window with synthetic pointer events, once in
// each of three window shapes (1280 x 720, a phone held upright 390 x 844 and
// a short landscape 844 x 390), with the test catalog and script bundle
// installed as OpenData in the run's own scratch folder: the main menu's
// "Campaign Editor" opens the chosen campaign's profile, whose name field
// holds a name at its limit on one row that scrolls sideways, and whose
// changed draft asks before Back or Discard draft loses it; a mission is chosen
// in the lists (on the phone behind "Browse campaigns") and opened, its title
// changed and saved into the player edition, and the mission exported as a
// standalone mission map; "Back" leads to the main menu with the map named in
// the lobby's map field; Custom Game lists the exported map, which starts the
// edited mission alone under the callsign "Bridge", from its briefing through
// the match to its debrief and back to Custom Game. The editor, the briefing, the match and the
// debrief are saved as screenshots (binary PPM images) under out/screenshots,
// each compared with the page the client presented, and on every settled
// frame no widget of another screen shows. Exit code 0 when every step
// holds, 1 with a message.
#include <algorithm>
#include <filesystem>
#include <string>

#include "client/campaign/campaigneditor.h"
#include "client/campaign/campaignscreenstate.h"
#include "client/client.h"
#include "client/clientstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/confirmdialog.h"
#include "platform/drawrecord.h"
#include "support/xwindow.h"
#include "client/smoke/drawntext.h"
#include "client/smoke/testcontent.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

constexpr int64_t FACTION = 0;
constexpr int64_t MISSION = 1;  // the academy's second mission: a campaign fleet of its own
constexpr const char* TITLE = "Window Watch";
constexpr const char* EXPORTED = "CM0102.VDM";

bool clickButton(const char* id) { return click(id, true); }

std::string editorStatus() { return caption("campaign_edit_status"); }

// A click on row `row` of the list, as the user's pointer gives it.
bool clickRow(const char* list, int64_t row) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(list);
  int64_t x = 0, y = 0, width = 0, height = 0;
  if (!check(w && w->EFFECTIVEVISIBLE && LISTBOX_GETITEMBOUNDS(w, row, &x, &y, &width, &height),
             std::string("The list ") + list + " shows no row " + std::to_string(row) + "."))
    return false;
  clickAt(x + width / 2, y + height / 2);
  return check(LISTBOX_GETSELECTEDINDEX(w) == row, std::string("A click did not select row ") + std::to_string(row) +
                                                       " of " + list + ".");
}

// The mission opened from the lists, through "Browse campaigns" where the
// draft stands in their place.
bool openMission(const std::string& shape) {
  const bool browse = shown("campaign_edit_button_9");
  if (browse) {
    if (!clickButton("campaign_edit_button_9")) return false;
    check(caption("campaign_edit_button_9") == "Return to draft",
          "Browsing, the switch reads \"" + caption("campaign_edit_button_9") + "\".");
    check(!shown("campaign_edit_field_0"), "The draft's fields show beside the lists.");
    screenshot("campaigneditor_" + shape + "_browsing", true);
  }
  if (!clickRow("campaign_edit_missions", MISSION + 1)) return false;
  if (!clickButton("campaign_edit_button_0")) return false;
  frames(2);
  return check(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION == FACTION &&
                   CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION == MISSION,
               "Open selection did not open the mission (" + editorStatus() + ").") &&
         check(!browse || shown("campaign_edit_field_0"), "Opening a record did not return to the draft.");
}

// The open question's choice clicked where it shows; false when no question
// shows.
bool clickChoice(const char* question, int64_t choice) {
  WIDGET_STRUCT_* dialog = GUI_FINDWIDGET(question);
  const WIDGET_STRUCT_* button = dialog ? CONFIRMDIALOG_GETACTIONBUTTON(dialog, choice) : nullptr;
  if (!check(button && button->EFFECTIVEVISIBLE, std::string("No question \"") + question + "\" shows."))
    return false;
  clickAt(button->ABSX + button->WIDTH / 2, button->ABSY + button->HEIGHT / 2);
  frames(2);
  return true;
}

// The campaign name at its limit, of the widest letter and one word: its
// field holds it on one row and, typed at its end, scrolls sideways so that
// the end shows at the field's right edge. Then the ways out of the changed
// draft ask first: "Back" asks and "Keep editing", clicked where it shows,
// keeps the name; "Discard draft" asks and its own answer restores the
// profile.
bool longName(const std::string& shape) {
  const std::string name(48, 'W');
  SETTEXTBOXTEXT("campaign_edit_field_0", name);
  if (!click("campaign_edit_field_0", true)) return false;
  key(XK_End);
  // The frames record what they draw: the next one presented is read.
  const int64_t shown = CLIENT.FRAMESSHOWN;
  for (int i = 0; i < 120 && CLIENT.FRAMESSHOWN == shown; ++i) frames(1);
  check(CLIENT.FRAMESSHOWN != shown, "No frame was presented after the End key.");
  const WIDGET_STRUCT_* field = GUI_FINDWIDGET("campaign_edit_field_0");
  int64_t rows = 0, lastRow = -1, left = 1 << 30, right = -1;
  for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG()) {
    drawntext::BOX t;
    if (!drawntext::textBox(e, t) || e.TEXT.find('W') == std::string::npos) continue;
    const int64_t mx = t.X + t.WIDTH / 2, my = t.Y + t.HEIGHT / 2;
    if (my < field->ABSY || my >= field->ABSY + field->HEIGHT || mx < field->ABSX - t.WIDTH ||
        mx > field->ABSX + field->WIDTH + t.WIDTH)
      continue;
    if (t.Y != lastRow) ++rows;
    lastRow = t.Y;
    left = std::min(left, t.X);
    right = std::max(right, t.X + t.WIDTH);
  }
  check(rows == 1, "The 48-letter name is drawn on " + std::to_string(rows) + " rows of its one-line field.");
  check(left < field->ABSX, "The typed-at name does not scroll sideways (it starts at " + std::to_string(left) +
                                ", the field at " + std::to_string(field->ABSX) + ").");
  check(right <= field->ABSX + field->WIDTH && right >= field->ABSX + field->WIDTH - 24,
        "The name's end is not at the field's right edge (it ends at " + std::to_string(right) + ", the field at " +
            std::to_string(field->ABSX + field->WIDTH) + ").");
  screenshot("campaigneditor_" + shape + "_longname", true);

  if (!clickButton("campaign_edit_button_6") || !clickChoice("campaign_edit_question", 0)) return false;
  check(CLIENT.CURRENTSCREEN == SCREENCAMPAIGNEDITOR && GETTEXTBOXTEXT("campaign_edit_field_0") == name,
        "\"Keep editing\" did not keep the draft.");
  if (!clickButton("campaign_edit_button_5") || !clickChoice("campaign_edit_question", 1)) return false;
  return check(GETTEXTBOXTEXT("campaign_edit_field_0") == "Campaign 0" && !CAMPAIGNEDITORDIRTY(),
               "\"Discard draft\" left \"" + GETTEXTBOXTEXT("campaign_edit_field_0") + "\".");
}

// The title changed and saved, then the mission exported standalone.
bool editAndExport(const std::string& shape) {
  check(GETTEXTBOXTEXT("campaign_edit_field_0") == "Mission 0-1",
        "The title field reads \"" + GETTEXTBOXTEXT("campaign_edit_field_0") + "\".");
  SETTEXTBOXTEXT("campaign_edit_field_0", TITLE);
  frames(2);
  check(CAMPAIGNEDITORDIRTY(), "A changed title is not a change.");
  // Unsaved, the export is refused.
  if (!clickButton("campaign_edit_button_8")) return false;
  check(editorStatus() == "Save the player edit first so the file includes your changes.",
        "An unsaved export says \"" + editorStatus() + "\".");
  screenshot("campaigneditor_" + shape + "_edited", true);
  if (!clickButton("campaign_edit_button_1")) return false;
  check(editorStatus() == "Saved. Switch to the player edition at the main menu to play your changes.",
        "The save says \"" + editorStatus() + "\".");
  check(caption("campaign_edit_title") == std::string("Campaign Editor  /  Campaign 0  /  2. ") + TITLE,
        "The title reads \"" + caption("campaign_edit_title") + "\".");
  if (!clickButton("campaign_edit_button_8")) return false;
  check(editorStatus() == std::string("Exported ") + EXPORTED + ". Open it in Custom Game or host it from Multiplayer.",
        "The export says \"" + editorStatus() + "\".");
  check(std::filesystem::is_regular_file(std::string("OpenData/maps/") + EXPORTED), "No exported map file.");
  screenshot("campaigneditor_" + shape + "_exported", true);
  return failure.empty();
}

// The exported map started from Custom Game, flown to its debrief.
bool playExport(const std::string& shape) {
  if (!clickButton("main_custom_game") || !on(SCREENCUSTOMGAME, "Custom Game did not open")) return false;
  check(caption("scenario_0") == TITLE, "The library's first row reads \"" + caption("scenario_0") + "\".");
  if (!clickButton("scenario_0")) return false;
  check(CLIENT.SELECTEDSCENARIOINDEX == 0 && CLIENT.SELECTEDMAP.VERSION == 2,
        "The exported map is not the selection, or not a standalone mission.");
  if (!clickButton("start_selected_scenario")) return false;
  if (!on(SCREENCAMPAIGNBRIEFING, "The exported map did not open its briefing")) return false;
  check(PRESENTATION.STANDALONEACTIVE != 0 && PRESENTATION.PLAYERCAMPAIGN.CALLSIGN == "Bridge",
        "The mission is not a standalone one.");
  check(caption("campaign_briefing_mission") == TITLE,
        "The briefing names \"" + caption("campaign_briefing_mission") + "\".");
  check(caption("campaign_briefing_return") == "Return to Custom Game", "The briefing's way back reads otherwise.");
  screenshot("campaigneditor_" + shape + "_briefing", true);

  if (!clickButton("campaign_briefing_begin")) return false;
  frames(6);
  check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION || CLIENT.CURRENTSCREEN == SCREENOPERATIONS,
        "Begin did not lead into the match.");
  check(caption("campaign_mission_title") == std::string("Mission 2: ") + TITLE,
        "The side panel reads \"" + caption("campaign_mission_title") + "\".");
  screenshot("campaigneditor_" + shape + "_match", true);

  PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
  for (int64_t i = 0; i < PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT; ++i)
    PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i] = 2;
  if (!on(SCREENCAMPAIGNDEBRIEF, "The completed mission did not open its debrief")) return false;
  check(caption("campaign_debrief_mission") == TITLE,
        "The debrief names \"" + caption("campaign_debrief_mission") + "\".");
  screenshot("campaigneditor_" + shape + "_debrief", true);
  // A standalone mission's debrief has one way on: back to Custom Game,
  // where it was started.
  check(caption("campaign_debrief_continue") == "Return to Custom Game",
        "The debrief's way on reads \"" + caption("campaign_debrief_continue") + "\".");
  if (!clickButton("campaign_debrief_continue")) return false;
  if (!on(SCREENCUSTOMGAME, "The debrief did not lead back to Custom Game")) return false;
  return check(PRESENTATION.STANDALONEACTIVE == 0 && PRESENTATION.CAMPAIGNACTIVE == 0,
               "Custom Game left the standalone mission running.");
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  std::filesystem::remove_all("build");
  std::filesystem::remove_all("OpenData/maps");
  std::filesystem::create_directories("OpenData/maps");
  if (!open(width, height)) return false;
  frames(5);
  if (!clickButton("main_campaign_editor")) return false;
  if (!on(SCREENCAMPAIGNEDITOR, "The main menu's button did not open the campaign editor")) return false;
  check(caption("campaign_edit_title") == "Campaign Editor  /  Campaign 0",
        "The editor opens on \"" + caption("campaign_edit_title") + "\".");
  check(editorStatus() == "Edits are saved to the player edition.", "The editor says \"" + editorStatus() + "\".");
  screenshot("campaigneditor_" + shape + "_profile", true);

  if (!longName(shape) || !openMission(shape) || !editAndExport(shape)) return false;
  if (!clickButton("campaign_edit_button_6")) return false;
  if (!on(SCREENMAINMENU, "Back did not lead to the main menu")) return false;
  check(GETTEXTBOXTEXT("multiplayer_map") == EXPORTED,
        "The lobby's map field reads \"" + GETTEXTBOXTEXT("multiplayer_map") + "\".");
  if (!playExport(shape)) return false;
  return quit();
}

}  // namespace

int main() {
  installTestContent("campaigneditor_run");
  return windowrun::runShapes(run, "the campaign editor's run held in all three window shapes", true);
}
