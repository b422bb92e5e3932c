// The main menu: its widgets, entering it, the content library's variant,
// the campaign list and story panel, and its per-frame blocks (see
// mainmenu.h).
#include "client/screens/mainmenu.h"

#include <string>
#include <string_view>

#include "campaign/campaignsave.h"
#include "campaign/catalog.h"
#include "campaign/contentlibrary.h"
#include "campaign/factions.h"
#include "campaign/missionbridge.h"
#include "campaign/playeredition.h"
#include "campaign/standalone.h"
#include "client/campaign/briefing.h"
#include "client/campaign/campaigneditor.h"
#include "client/campaign/missionprep.h"
#include "client/campaign/sidepanel.h"
#include "client/clienthooks.h"
#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/operations/departures.h"
#include "client/operations/availability.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/inspectionfooter.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/textfit.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/campaigneditorscreen.h"
#include "client/screens/campaignreport.h"
#include "client/screens/customgame.h"
#include "client/screens/matchstart.h"
#include "client/presentation/disconnectdialog.h"
#include "client/screens/lobby.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "multiplayer/discovery.h"
#include "multiplayer/worker.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/text.h"

// The order matters for removal: removeMainMenuHead takes entries 0 to 3, and removeMainMenuRest
// takes 4 to 7, then the campaign editor's widgets, then 8 onward. An entry inserted before
// "main_multiplayer" shifts those limits. The count must match too, since a list too short would
// end in null ids, which the loops over it turn into strings.
const char* const MAINMENUWIDGETIDS[MAINMENUWIDGETCOUNT] = {
    "main_campaign_panel_fill",  "main_campaign_panel_border", "vdc_title",
    "vdc_subtitle",              "main_new_campaign",          "main_continue_campaign",
    "main_campaign_editor",      "main_campaign_edition",      "main_multiplayer",
    "main_custom_game",          "main_exit",                  "main_audio_toggle",
    "main_options",              "campaign_callsign_label",    "campaign_callsign",
    "campaign_faction_label",    "campaign_faction_list",      "main_campaign_intro",
    "main_campaign_instruction", "main_campaign_arc",          "main_campaign_missions",
    "main_campaign_features",    "main_campaign_story",        "main_campaign_backstory_4",
    "main_campaign_backstory_5", "main_campaign_backstory_6",  "main_campaign_backstory_7",
    "main_campaign_backstory_8", "main_campaign_backstory_9",  "main_custom_game_heading",
    "main_custom_game_detail",   "main_campaign_status",       "main_original_heading",
    "main_original_library",     "main_original_scenarios",    "main_original_rules",
    "main_original_boundary",
};

// The nine story lines, top to bottom.
static const char* const STORYLINEIDS[9] = {
    "main_campaign_missions",    "main_campaign_features",    "main_campaign_story",
    "main_campaign_backstory_4", "main_campaign_backstory_5", "main_campaign_backstory_6",
    "main_campaign_backstory_7", "main_campaign_backstory_8", "main_campaign_backstory_9",
};

// The earlier game's data hides these.
static const char* const CAMPAIGNONLYIDS[] = {
    "main_new_campaign",       "main_continue_campaign",    "main_campaign_editor",
    "main_campaign_edition",   "main_multiplayer",          "campaign_callsign_label",
    "campaign_callsign",       "campaign_faction_label",    "campaign_faction_list",
    "main_campaign_intro",     "main_campaign_instruction", "main_campaign_arc",
    "main_campaign_missions",  "main_campaign_features",    "main_campaign_story",
    "main_campaign_backstory_4", "main_campaign_backstory_5", "main_campaign_backstory_6",
    "main_campaign_backstory_7", "main_campaign_backstory_8", "main_campaign_backstory_9",
    "main_custom_game_heading", "main_custom_game_detail",  "main_campaign_status",
};
// Part of MAINMENUWIDGETIDS as well, so showing the menu turns these on for either library;
// APPLYMAINMENUCONTENTLIBRARY then hides them again for the game's own content.
static const char* const ORIGINALMODEIDS[] = {"main_original_heading", "main_original_library",
                                              "main_original_scenarios", "main_original_rules",
                                              "main_original_boundary"};

// The custom game's widgets that entering the menu hides.
static const char* const CUSTOMGAMEIDS[] = {
    "simcon_title",      "simcon_instructions",     "exit",       "open_editor",    "edit_selected_copy",
    "start_selected_scenario", "start_duel",        "start_training", "resume_session", "inspect_selected_map",
};

// Used twice: as the placeholder of the empty field and as the name startCampaign takes when the
// field is blank, so the player gets the name the field was showing.
constexpr const char* DEFAULTCALLSIGN = "Wayfinder";

// Makes the menu's widgets at their authored places. The campaign headings and story lines start
// empty and get their text from UPDATEMAINCAMPAIGNSELECTION. A widget added here must also be
// listed in MAINMENUWIDGETIDS, or it will be neither hidden nor removed with the menu.
void MAINMENUCREATEWIDGETS() {
  CLIENTADDPANEL("main_campaign_panel", 520, 180, 620, 390, 0xFF141C2C, 0xFF5F7DA5);
  CLIENTADDLABEL("vdc_title", 96, 82, "Vardane Command", 0xFFEBEBEB);
  CLIENTADDLABEL("vdc_subtitle", 96, 124, "Exploration, rescue, and command", 0xFFAFCDEB);
  CLIENTADDBUTTON("main_new_campaign", 96, 220, 360, 42, "New Campaign");
  CLIENTADDBUTTON("main_continue_campaign", 96, 274, 360, 42, "Continue Campaign");
  CLIENTADDBUTTON("main_campaign_editor", 96, 626, 174, 42, "Campaign Editor");
  CLIENTADDBUTTON("main_campaign_edition", 282, 626, 174, 42, "Edition: Bundled");
  CLIENTADDBUTTON("main_multiplayer", 96, 328, 360, 42, "Multiplayer");
  CLIENTADDBUTTON("main_custom_game", 96, 400, 360, 42, "Custom Game");
  CLIENTADDBUTTON("main_exit", 96, 454, 360, 42, "Exit");
  CLIENTADDBUTTON("main_audio_toggle", 96, 500, 174, 28, "Sound effects: On");
  CLIENTADDBUTTON("main_options", 282, 500, 174, 28, "Options");
  CLIENTADDLABEL("campaign_callsign_label", 96, 540, "Callsign (optional)", 0xFFCDD7E1);
  // Starts with the callsign kept in CLIENT, which startCampaign stores, so the name is still
  // there when the widgets are made anew.
  if (WIDGET_STRUCT_* box = TEXTBOX_CREATE("campaign_callsign", CLIENT.CAMPAIGNCALLSIGN, 96, 568, 360, 34, 0, 0,
                                           TEXTBOXSCROLLBARNEEDED)) {
    (void)TEXTBOX_SETPLACEHOLDER(box, DEFAULTCALLSIGN);  // the box made just above
    // The field stops where a campaign's callsign does, so that what it
    // shows is what Start takes.
    (void)TEXTBOX_SETMAXTEXTBYTES(box, CAMPAIGNCALLSIGNLIMIT);  // the same box
    GUI_ADDWIDGET(box);
  }
  CLIENTADDLABEL("campaign_faction_label", 548, 194, "Choose a campaign", 0xFF96BEFF);
  if (WIDGET_STRUCT_* list = LISTBOX_CREATE("campaign_faction_list", 548, 218, 236, 162)) {
    // Registered first: a list that joins keyboard navigation takes the
    // navigation's row height, which the menu's own replaces.
    GUI_ADDWIDGET(list);
    LISTBOX_SETROWHEIGHT(list, 46);
  }
  // Comes after the list and the edition button, both of which it looks up by id; the first
  // campaign's row is selected.
  CLIENTREFRESHCAMPAIGNLIST(0);
  CAMPAIGNEDITORSCREENCREATEWIDGETS();
  CLIENTADDLABEL("main_campaign_intro", 812, 220, "", 0xFFBEDCFF);
  CLIENTADDLABEL("main_campaign_instruction", 812, 250, "", 0xFFD7D7D7);
  CLIENTADDLABEL("main_campaign_arc", 812, 294, "", 0xFF96BEFF);
  // Nine rows 24 apart, from 318 down to 510. CLIENTUPDATECAMPAIGNBACKSTORY may move them when the
  // headings above wrap.
  for (int64_t i = 0; i < 9; ++i) CLIENTADDLABEL(STORYLINEIDS[i], 812, 318 + 24 * i, "", 0xFFDCDCDC);
  CLIENTADDLABEL("main_custom_game_heading", 558, 478, "Custom Game", 0xFF96BEFF);
  CLIENTADDLABEL("main_custom_game_detail", 558, 510, "Scenario tools remain available from the separate mode.",
                 0xFFC8C8C8);
  CLIENTADDLABEL("main_campaign_status", 520, 594, "", 0xFFFFDC78);
  CLIENTADDLABEL("main_original_heading", 558, 224, "ORIGINAL DATA MODE", 0xFF96BEFF);
  CLIENTADDLABEL("main_original_library", 558, 270, "Scenarios and ships from the installed Data folder.", 0xFFE1E1E1);
  CLIENTADDLABEL("main_original_scenarios", 558, 306, "Play six classic scenarios in Scenario Control.", 0xFFCDD7E1);
  CLIENTADDLABEL("main_original_rules", 558, 342, "Original rules, terminology and pacing.", 0xFFCDD7E1);
  CLIENTADDLABEL("main_original_boundary", 558, 378, "Switch libraries in Options to play OpenData campaigns.",
                 0xFFBECDDC);
}

// Keeps the buttons of features this build does not offer hidden, even when the whole menu is
// shown.
static bool interimHidden(std::string_view id) {
  return (!MAINMENUOFFERSCAMPAIGNEDITOR && id == "main_campaign_editor") ||
         (!MAINMENUOFFERSMULTIPLAYER && id == "main_multiplayer");
}

// Showing turns on the widgets of both content libraries at once, so APPLYMAINMENUCONTENTLIBRARY
// has to follow to hide those that do not belong, as it does in ENTERMAINMENU.
void SETMAINMENUWIDGETSACTIVE(bool flag) {
  for (const char* id : MAINMENUWIDGETIDS) SETWIDGETACTIVE(id, flag && !interimHidden(id) ? -1 : 0);
}

static void setEnabled(std::string_view id, bool enabled) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) (void)GUI_SETENABLED(w, enabled ? -1 : 0);  // found just before
}

// Fits titles, captions and visible widgets to the active library. For the game's own content it
// hides the original mode's lines but does not show the campaign widgets, so it relies on
// SETMAINMENUWIDGETSACTIVE(true) having run first.
void APPLYMAINMENUCONTENTLIBRARY() {
  BACKEND_SETWINDOWTITLE(CLIENTPRESENTATIONTITLE());
  if (CLIENTUSESORIGINALDATA()) {
    SETLABELCAPTION("vdc_title", "Morvek");
    SETLABELCAPTION("vdc_subtitle", "Version 1.3 data | compatibility mode");
    SETBUTTONCAPTION("main_custom_game", "Scenario Control");
    // This button and the next are not in the menu's own list; their captions are set here so that
    // they name the same place as the menu's button.
    SETBUTTONCAPTION("return_simcon", "Scenario Control");
    SETBUTTONCAPTION("match_result_return", "Scenario Control");
    for (const char* id : CAMPAIGNONLYIDS) SETWIDGETACTIVE(id, 0);
    for (const char* id : ORIGINALMODEIDS) SETWIDGETACTIVE(id, -1);
    // The button stays visible but cannot be pressed while the original data is not available.
    setEnabled("main_custom_game", CONTENTLIBRARYISAVAILABLE(0) != 0);
    return;
  }
  SETLABELCAPTION("vdc_title", "Vardane Command");
  SETLABELCAPTION("vdc_subtitle", "Exploration, rescue, and command");
  SETBUTTONCAPTION("main_custom_game", "Custom Game");
  SETBUTTONCAPTION("return_simcon", "Return to Custom Game");
  SETBUTTONCAPTION("match_result_return", "Return to Custom Game");
  for (const char* id : ORIGINALMODEIDS) SETWIDGETACTIVE(id, 0);
  // The heading and its detail are hidden for this library too, after SETMAINMENUWIDGETSACTIVE has
  // turned them on with the rest.
  SETWIDGETACTIVE("main_custom_game_heading", 0);
  SETWIDGETACTIVE("main_custom_game_detail", 0);
  setEnabled("main_new_campaign", CONTENTLIBRARYISAVAILABLE(CONTENTLIBRARYOWN) != 0);
}

// Passes through the main menu so that its clean-up closes the standalone mission, then goes on to
// the custom game screen.
void LEAVESTANDALONEMISSION(CLIENTSCREEN& currentscreen) {
  ENTERMAINMENU(currentscreen);
  // Works without force because ENTERMAINMENU has just set CAMPAIGNMENUNEEDSREFRESH; the save path
  // then names the selected campaign's file again.
  UPDATEMAINCAMPAIGNSELECTION(CLIENT.SELECTEDCAMPAIGN, OPERATIONSSTATE.CAMPAIGNSAVEPATH, false);
  OPERATIONSSTATE.MAINMENUSTATUSTEXT.clear();
  // Cleared here as well, because ENTERMAINMENU clears it only when a standalone mission was
  // active.
  PRESENTATION.CAMPAIGNACTIVE = 0;
  CLIENTENTERCUSTOMGAME();
}

static const char* soundCaption() { return SOUNDEFFECTSISENABLED() ? "Sound effects: On" : "Sound effects: Off"; }

// Ends what the previous screen left running, then sets the screen, then the widgets.
// ENTERMULTIPLAYERMENU and LEAVESTANDALONEMISSION use it as their first step and change the screen
// afterwards, so whatever is done here must suit them as well.
void ENTERMAINMENU(CLIENTSCREEN& currentscreen) {
  if (PRESENTATION.STANDALONEACTIVE) {
    CLIENTSEAM.CAMPAIGNCATALOGCLOSESTANDALONE();
    PRESENTATION.STANDALONEACTIVE = 0;
    PRESENTATION.CAMPAIGNACTIVE = 0;
    // Reads the match flag before the next line clears it; in the other order the network
    // connection would be kept.
    if (PRESENTATION.MULTIPLAYERMATCHACTIVE) CLIENTLEAVENETWORK();
    PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  }
  MULTIPLAYERDISCOVERYSCANSTOP(SCREENSTATE.MULTIPLAYERDISCOVERY);
  // No match is played from the menu (nor from the Multiplayer screen
  // entered through it): a departure left waiting by the match left behind
  // would hold the next lobby's controls for a decision nobody can make.
  CLIENTDEPARTURESCLEAR();
  CLIENTFITMAP(OPERATIONSSTATE.BRIDGECAMERA);
  CLIENTFITMAP(OPERATIONSSTATE.CHARTCAMERA);
  CLIENTFITMAP(OPERATIONSSTATE.INSPECTIONCAMERA);
  currentscreen = SCREENMAINMENU;
  // A save may have been written or changed since the menu was last seen, so the next selection
  // update reads the campaign again even though the same row is selected.
  SCREENSTATE.CAMPAIGNMENUNEEDSREFRESH = -1;
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
  SETCAMPAIGNWIDGETSACTIVE(false);
  SETCAMPAIGNREPORTWIDGETSACTIVE(false, false);
  // Must precede APPLYMAINMENUCONTENTLIBRARY, which only takes away from what this shows;
  // reversed, the other library's widgets would come back.
  SETMAINMENUWIDGETSACTIVE(true);
  SETOPTIONSWIDGETSACTIVE(false);
  APPLYMAINMENUCONTENTLIBRARY();
  SETBUTTONCAPTION("main_audio_toggle", soundCaption());
  setEnabled("main_continue_campaign", false);
  // With own content continue is offered only for a save: until a selection
  // update finds one (never, without a campaign catalog) it stays hidden, so
  // that it never covers the start button that takes its place.
  if (!CLIENTUSESORIGINALDATA() && !SCREENSTATE.CAMPAIGNMENUHASSAVE) SETWIDGETACTIVE("main_continue_campaign", 0);
  // The lobby is entered through this function too, so ENTERMULTIPLAYERMENU turns these on again
  // after the call.
  SETMULTIPLAYERWIDGETSACTIVE(false);
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(false);
  SETSCENARIOLISTACTIVE(PRESENTATION.CLIENTSCENARIOCATALOG, false);
  for (const char* id : CUSTOMGAMEIDS) SETWIDGETACTIVE(id, 0);
  SETSCENARIOMAPINSPECTIONWIDGETSACTIVE(false, CLIENTUSESORIGINALDATA());
}

static std::string factionName(int64_t faction) {
  return CLIENTSEAM.CAMPAIGNGETFACTIONNAME(faction);
}

static bool usingPlayerEdition() {
  return CLIENTSEAM.CAMPAIGNCATALOGUSINGPLAYEREDITION();
}

// Fills the list so that a row's index is the faction's number, which UPDATEMAINCAMPAIGNSELECTION
// relies on; the number shown is one higher, so faction 0 appears as "1. " and its name. The story
// panel is not touched: a caller that has changed the catalog must update the selection itself.
void CLIENTREFRESHCAMPAIGNLIST(int64_t selected) {
  if (WIDGET_STRUCT_* list = GUI_FINDWIDGET("campaign_faction_list")) {
    LISTBOX_CLEAR(list);
    const int64_t count = CLIENTSEAM.CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT();
    // A full list shows the rows it holds.
    for (int64_t i = 0; i < count; ++i) (void)LISTBOX_ADDITEM(list, std::to_string(i + 1) + ". " + factionName(i));
    (void)LISTBOX_SETSELECTEDINDEX(list, selected);  // an index past the end leaves no row selected
  }
  SETBUTTONCAPTION("main_campaign_edition", usingPlayerEdition() ? "Edition: Player" : "Edition: Bundled");
}

// An ordinary file: a directory of that name is no save.
static bool ordinaryFileExists(const std::string& path) {
  return !path.empty() && SYSTEM_PATHEXISTS(path) != 0 && SYSTEM_ISDIRECTORY(path) == 0;
}

// Takes the selected row as the campaign and brings the caller's faction and save path, the story
// panel and the two campaign buttons into line with it. Without a list, a selected row or a
// readable profile it returns early and leaves all of them as they were.
void UPDATEMAINCAMPAIGNSELECTION(int64_t& faction, std::string& savepath, bool force) {
  WIDGET_STRUCT_* list = GUI_FINDWIDGET("campaign_faction_list");
  if (!list) return;
  const int64_t s = LISTBOX_GETSELECTEDINDEX(list);
  // Only rows 0 to 8 are accepted; a negative index means that no row is selected.
  if (s < 0 || s > 8) return;
  // Lets the function be called again and again at little cost: an unchanged row goes no further
  // unless the caller forces it or ENTERMAINMENU has asked for a refresh.
  if (s == SCREENSTATE.CAMPAIGNMENUPREVIOUSSELECTION && !force && !SCREENSTATE.CAMPAIGNMENUNEEDSREFRESH) return;
  CAMPAIGNFACTIONPROFILE profile;
  // Read before anything is stored, so a failure leaves the previous selection in place and the
  // next call tries again.
  if (!CLIENTSEAM.CAMPAIGNGETFACTIONPROFILE(s, profile)) return;
  // The menu's line spoke of the campaign picked before ("Campaign saved
  // before mission launch."): another campaign's pick clears it.
  if (SCREENSTATE.CAMPAIGNMENUPREVIOUSSELECTION >= 0 && s != SCREENSTATE.CAMPAIGNMENUPREVIOUSSELECTION)
    OPERATIONSSTATE.MAINMENUSTATUSTEXT.clear();
  SCREENSTATE.CAMPAIGNMENUPREVIOUSSELECTION = s;
  faction = s;
  savepath = CLIENTSEAM.CAMPAIGNGETSAVEPATH(s);
  SETLABELCAPTION("main_campaign_intro", profile.CAMPAIGNNAME + ": " + profile.STORYTITLE);
  SETLABELCAPTION("main_campaign_instruction", profile.PROTAGONIST + " | " + profile.ORGANIZATION);
  SETLABELCAPTION("main_campaign_arc", "Tier " + std::to_string(profile.TIER) + " | " + profile.COMPLEXITYLABEL +
                                           " | " + CAMPAIGNGETFACTIONDOCTRINENAME(s));
  // Has to follow the three headings set above, because their rendered line counts decide where
  // the story lines begin.
  CLIENTUPDATECAMPAIGNBACKSTORY(profile);
  SCREENSTATE.CAMPAIGNMENUNEEDSREFRESH = 0;
  // Kept as -1 or 0 so that it can be handed straight to SETWIDGETACTIVE below.
  SCREENSTATE.CAMPAIGNMENUHASSAVE = ordinaryFileExists(savepath) ? -1 : 0;
  // With a save present the button says "Start over", in step with the question MAINMENUINPUT asks
  // before the save is replaced.
  SETBUTTONCAPTION("main_new_campaign",
                   SCREENSTATE.CAMPAIGNMENUHASSAVE ? std::string("Start over") : "Start " + profile.CAMPAIGNNAME);
  SETBUTTONCAPTION("main_continue_campaign", "Resume " + profile.CAMPAIGNNAME);
  // With the original data the campaign buttons stay hidden, whether or not a save exists.
  if (!CLIENTUSESORIGINALDATA()) SETWIDGETACTIVE("main_continue_campaign", SCREENSTATE.CAMPAIGNMENUHASSAVE);
}

// Removes blanks only; tabs and line breaks stay. Text made up of blanks gives an empty string,
// which is how startCampaign recognises an unfilled callsign.
static std::string trimBlanks(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return std::string(text.substr(first, last - first));
}

// One character less, never inside a character.
static std::string shorter(std::string_view text) {
  // The empty case is handled first, since its size less one would pass a negative length.
  return text.empty() ? std::string() : CLIENTCUTTEXT(text, static_cast<int64_t>(text.size()) - 1);
}

// The next story line out of rest: the longest prefix that ends at a blank
// (or at the end) and fits, else the first word cut to what fits.
static std::string nextLine(std::string_view rest, int64_t width) {
  std::string best;
  for (size_t end = 1; end <= rest.size(); ++end) {
    // A prefix may end only where a blank follows or the text ends, so words are not split in this
    // loop.
    if (end < rest.size() && rest[end] != ' ') continue;
    const std::string candidate = CLIENTCUTTEXT(rest, static_cast<int64_t>(end));
    // A cut that came back shorter than asked does not end at this blank, so it is no candidate.
    if (candidate.size() != end) continue;
    // Prefixes only get longer from here, so the search ends at the first one too wide, and best
    // holds the last that fitted.
    if (BACKEND_GETTEXTWIDTH(candidate) > width) break;
    best = candidate;
  }
  if (!best.empty()) return best;
  // Reached when even the first word is wider than the line; that word alone is then cut from its
  // end.
  size_t wordEnd = rest.find(' ');
  if (wordEnd == std::string_view::npos) wordEnd = rest.size();
  std::string word(rest.substr(0, wordEnd));
  // Stops when one more cut would leave nothing, even if the remaining character is still too
  // wide. Text that begins with a word therefore gives a line that is not empty, and the caller
  // moves forward through it.
  while (CLIENTCUTLENGTH(word, static_cast<int64_t>(word.size()) - 1) > 0 && BACKEND_GETTEXTWIDTH(word) > width)
    word = shorter(word);
  return word;
}

// Joins the profile's two texts and spreads them over the nine story labels, line by line, within
// the panel. First it may move the labels to clear wrapped headings, then it finds how many fit,
// then it fills them.
void CLIENTUPDATECAMPAIGNBACKSTORY(const CAMPAIGNFACTIONPROFILE& profile) {
  WIDGET_STRUCT_* panel = GUI_FINDWIDGET("main_campaign_panel_fill");
  WIDGET_STRUCT_* first = GUI_FINDWIDGET("main_campaign_missions");
  if (!panel || !first) return;
  // The room from the lines' left edge to the panel's right edge, less a margin of 16. A panel at
  // 520 and 620 wide with lines at 812 leaves 520 + 620 - 812 - 16 = 312.
  const int64_t d = panel->X + panel->WIDTH - first->X - 16;
  if (d < 1) return;
  std::string r = trimBlanks(profile.BACKSTORY + " " + profile.SPECIALIZATION);
  // The story must end 8 above the panel's lower edge: a panel at 180 and 390 high gives 562.
  const int64_t bottom = panel->Y + panel->HEIGHT - 8;
  const int64_t h = BACKEND_GETTEXTHEIGHT();

  WIDGET_STRUCT_* intro = GUI_FINDWIDGET("main_campaign_intro");
  WIDGET_STRUCT_* instruction = GUI_FINDWIDGET("main_campaign_instruction");
  WIDGET_STRUCT_* arc = GUI_FINDWIDGET("main_campaign_arc");
  // Only an arrangement that lets the headings wrap stacks them by their
  // lines; one that keeps them to a line each (the desktop's, which only
  // gives them their room) keeps its authored rows.
  const bool headingswrap = intro && intro->WIDTH > 0 && LABEL_ISLABEL(intro) &&
                            static_cast<const LABELDATA*>(intro->DATA)->MAXLINES > 1;
  if (instruction && arc && headingswrap) {
    const int64_t step = h + 2;
    // Each heading is placed by the one above it, so the order is intro, instruction, arc. With a
    // text height of 16 the step is 18, and an intro at 220 that wraps to two lines puts the
    // instruction at 220 + 36 + 4 = 260.
    instruction->Y = intro->Y + LABEL_GETRENDEREDLINECOUNT(intro) * step + 4;
    arc->Y = instruction->Y + LABEL_GETRENDEREDLINECOUNT(instruction) * step + 4;
    const int64_t top = arc->Y + LABEL_GETRENDEREDLINECOUNT(arc) * step + 4;
    for (int64_t i = 0; i < 9; ++i)
      if (WIDGET_STRUCT_* line = GUI_FINDWIDGET(STORYLINEIDS[i])) line->Y = top + i * step;
  }

  // Searches upward for the lowest label whose full text height still ends above the bottom. If
  // none fits, last becomes -1 and the loop below only empties the labels.
  int64_t last = 8;
  while (last >= 0) {
    WIDGET_STRUCT_* line = GUI_FINDWIDGET(STORYLINEIDS[last]);
    if (line && bottom >= line->Y + h) break;
    --last;
  }
  // Goes through all nine labels, also those past the last that fits or past the end of the text,
  // so that no line of the campaign shown before remains.
  for (int64_t j = 0; j < 9; ++j) {
    std::string line;
    if (j <= last && !r.empty()) {
      line = nextLine(r, d);
      size_t next = line.size();
      while (next < r.size() && r[next] == ' ') ++next;
      // Takes off the line and the blanks after it. When a long word was cut, its remainder stays
      // at the front and continues on the next line.
      r.erase(0, next);
      // Text is left over but no label for it, so the last line is shortened until the three dots
      // fit beside it.
      if (j == last && !r.empty()) {
        while (!line.empty() && BACKEND_GETTEXTWIDTH(line + "...") > d) line = shorter(line);
        line += "...";
      }
    }
    SETLABELCAPTION(STORYLINEIDS[j], line);
  }
}

// Hides the operations widgets on each pass and fits the status text again, so a message that the
// input block has stored appears without that block touching the label.
void MAINMENULAYOUTBLOCK() {
  CLIENTLAYOUTMAINMENU(CLIENT.SELECTEDCAMPAIGN);
  SETOPERATIONSACTIONWIDGETSACTIVE(false);
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  CLIENTFITLABELCAUSE("main_campaign_status", OPERATIONSSTATE.MAINMENUSTATUSTEXT);
}

void MAINMENUTOGGLESOUND(std::string_view buttonid) {
  // The cue is played while sound is enabled in both directions: before switching off, and after
  // switching on. The other order would give no sound.
  if (SOUNDEFFECTSISENABLED()) {
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
    SOUNDEFFECTSSETENABLED(false);
    SETBUTTONCAPTION(buttonid, "Sound effects: Off");
  } else {
    SOUNDEFFECTSSETENABLED(true);
    SETBUTTONCAPTION(buttonid, "Sound effects: On");
    SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
  }
}

// A line break or the field separator of the system's text formats has no
// place in a callsign, even where the campaign's own check would let it by.
static bool callsignHasForbiddenByte(std::string_view callsign) {
  return callsign.find_first_of("\r\n|") != std::string_view::npos;
}

// Prepares a new campaign step by step and opens the briefing only when all of it has succeeded. A
// failing step leaves its message in the menu's status line and returns, so the player stays on
// the menu and CAMPAIGNACTIVE is not set here.
static void startCampaign() {
  std::string& status = OPERATIONSSTATE.MAINMENUSTATUSTEXT;
  CLIENTCLEARLASTMATCH(CLIENTMATCHOWN);
  CLIENT.CAMPAIGNCALLSIGN = GETTEXTBOXTEXT("campaign_callsign");
  // The trimmed text serves only for this test: a callsign with a letter in it keeps its outer
  // blanks.
  if (trimBlanks(CLIENT.CAMPAIGNCALLSIGN).empty()) CLIENT.CAMPAIGNCALLSIGN = DEFAULTCALLSIGN;
  // The forbidden bytes are tested first, so a refused callsign does not reach CAMPAIGNINITIALIZE
  // and leaves the campaign record as it was.
  if (callsignHasForbiddenByte(CLIENT.CAMPAIGNCALLSIGN) ||
      !CLIENTSEAM.CAMPAIGNINITIALIZE(PRESENTATION.PLAYERCAMPAIGN, CLIENT.CAMPAIGNCALLSIGN, CLIENT.SELECTEDCAMPAIGN)) {
    status = MAINMENUCALLSIGNREFUSED;
    return;
  }
  CAMPAIGNMISSIONDEFINITION mission;
  if (!CLIENTSEAM.CAMPAIGNGETMISSIONFORFACTION(PRESENTATION.PLAYERCAMPAIGN.FACTION,
                                               PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION, mission)) {
    status = "The selected campaign catalog could not be loaded.";
    return;
  }
  if (!CLIENTPREPARECAMPAIGNMISSION(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.PLAYERCAMPAIGN,
                                    PRESENTATION.MISSIONRUNTIME, CLIENT.MISSIONSTARTEVENTS)) {
    status = CLIENTCAMPAIGNMISSIONFAULTTEXT(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.PLAYERCAMPAIGN,
                                            "The selected campaign content could not be initialized.");
    return;
  }
  (void)CLIENTSEAM.SEEDGAMERANDOMFROMHOSTCLOCK(
      OPERATIONSSTATE.CLIENTGAMESTATE);  // a clock that cannot be read keeps the match's seed
  std::string reason;
  // The checkpoint is written before the briefing opens, so a campaign that has begun has a save
  // to resume. It follows the seeding above, so the game state handed to it is the one the mission
  // starts with.
  if (!CLIENTSEAM.CAMPAIGNSAVERUNTIME(PRESENTATION.PLAYERCAMPAIGN, OPERATIONSSTATE.CLIENTGAMESTATE,
                                      PRESENTATION.MISSIONRUNTIME, OPERATIONSSTATE.CAMPAIGNSAVEPATH, &reason)) {
    status = CLIENTSAVEFAILURETEXT("The campaign checkpoint could not be written.", reason);
    return;
  }
  status = "Starting " + factionName(PRESENTATION.PLAYERCAMPAIGN.FACTION) + " mission 1: " + mission.TITLE;
  PRESENTATION.CAMPAIGNACTIVE = -1;
  OPERATIONSSTATE.MATCHTITLE = mission.TITLE;
  ENTERCAMPAIGNREPORTSCREEN(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
  SOUNDEFFECTSPLAYCUE(SOUNDCUECOMPLETE);
}

// Loads the save over the current campaign, game state and mission runtime, then picks the screen
// from what was loaded: the debrief for a finished mission, the match itself if the briefing was
// already acknowledged, otherwise the briefing.
static void continueCampaign() {
  std::string& status = OPERATIONSSTATE.MAINMENUSTATUSTEXT;
  CLIENTCLEARLASTMATCH(CLIENTMATCHOWN);
  if (!CLIENTSEAM.CAMPAIGNLOADRUNTIME(PRESENTATION.PLAYERCAMPAIGN, OPERATIONSSTATE.CLIENTGAMESTATE,
                                      PRESENTATION.MISSIONRUNTIME, OPERATIONSSTATE.CAMPAIGNSAVEPATH)) {
    status = "The campaign save could not be loaded.";
    return;
  }
  // Asked before the mission is looked up, so that a finished campaign gets this message and not
  // the one about an invalid mission.
  if (CAMPAIGNISCOMPLETE(PRESENTATION.PLAYERCAMPAIGN)) {
    status = "The campaign is complete. Start a new campaign to replay the arc.";
    return;
  }
  CAMPAIGNMISSIONDEFINITION mission;
  if (!CLIENTSEAM.CAMPAIGNGETMISSIONFORFACTION(PRESENTATION.PLAYERCAMPAIGN.FACTION,
                                               PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION, mission)) {
    status = "The saved campaign mission is invalid.";
    return;
  }
  // The repairs and, below, the contacts are put in place before a screen is chosen, so each of
  // the three ways on starts from a complete mission state.
  if (!CAMPAIGNPREPAREMISSIONREPAIRS(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.MISSIONRUNTIME,
                                     PRESENTATION.PLAYERCAMPAIGN)) {
    status = "The saved mission's repair assignment could not be prepared.";
    return;
  }
  CAMPAIGNRESTOREAVAILABLECONTACTS(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.MISSIONRUNTIME,
                                   PRESENTATION.PLAYERCAMPAIGN);
  PRESENTATION.CAMPAIGNACTIVE = -1;
  OPERATIONSSTATE.MATCHTITLE = mission.TITLE;
  if (CAMPAIGNMISSIONISCOMPLETE(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN)) {
    // Marks the success before the debrief opens, as the mission was found complete from its
    // loaded state.
    PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
    ENTERCAMPAIGNREPORTSCREEN(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, SCREENCAMPAIGNDEBRIEF);
  } else if (PRESENTATION.MISSIONRUNTIME.BRIEFINGACKNOWLEDGED) {
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Resumed campaign mission: " + mission.TITLE;
    ENTERLOADEDSESSIONSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS,
                             OPERATIONSSTATE.WEAPONCONTROLMODE, OPERATIONSSTATE.SCANTARGETING,
                             OPERATIONSSTATE.OPERATIONSHALTED);
  } else {
    ENTERCAMPAIGNREPORTSCREEN(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
  }
  SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
}

// Handles the buttons pressed in this pass. The blocks are separate tests and not one chain; only
// the restart question and the New Campaign button exclude each other.
void MAINMENUINPUT() {
  if (GUI_BUTTONPRESSED("main_audio_toggle")) MAINMENUTOGGLESOUND("main_audio_toggle");

  // The menu's line told of the campaign as it was: another edition's
  // campaigns, or a visit to the editor that may change them, leave it
  // untrue.
  if (GUI_BUTTONPRESSED("main_campaign_edition")) {
    OPERATIONSSTATE.MAINMENUSTATUSTEXT.clear();
    // Switches to the edition not in use: 0 returns to the bundled campaigns, -1 selects the
    // player's.
    CLIENTSEAM.CAMPAIGNCATALOGUSEPLAYEREDITION(usingPlayerEdition() ? 0 : -1);
    CLIENTREFRESHCAMPAIGNLIST(CLIENT.SELECTEDCAMPAIGN);
    // Forced, because the same row number now stands for another edition's campaign and would
    // otherwise count as unchanged.
    UPDATEMAINCAMPAIGNSELECTION(CLIENT.SELECTEDCAMPAIGN, OPERATIONSSTATE.CAMPAIGNSAVEPATH, true);
  }

  if (GUI_BUTTONPRESSED("main_campaign_editor")) {
    OPERATIONSSTATE.MAINMENUSTATUSTEXT.clear();
    SETMAINMENUWIDGETSACTIVE(false);
    CAMPAIGNEDITOROPEN(CLIENT.SELECTEDCAMPAIGN);
    CLIENT.CURRENTSCREEN = SCREENCAMPAIGNEDITOR;
  }

  bool start = false;
  // While the question is open the New Campaign button is not looked at, so a second dialog cannot
  // be made over the first.
  if (CLIENT.RESTARTDIALOG) {
    const int64_t result = CONFIRMDIALOG_GETRESULTSTATE(CLIENT.RESTARTDIALOG);
    // A result of 0 means that no answer has been given yet, and the dialog is left for a later
    // pass. An answer of 1 starts over; another answer only closes the dialog and keeps the save.
    if (result != 0) {
      (void)GUI_REMOVEWIDGETPTR(CLIENT.RESTARTDIALOG);  // a dialog closed already has nothing to remove
      // Cleared at once, so that the next pass does not ask a removed dialog for its result and
      // the button works again.
      CLIENT.RESTARTDIALOG = nullptr;
      start = result == 1;
    }
  } else if (GUI_BUTTONPRESSED("main_new_campaign")) {
    // Looks at the disk again instead of trusting CAMPAIGNMENUHASSAVE, which dates from the last
    // selection update; a save made since then is still asked about before it is replaced.
    if (ordinaryFileExists(OPERATIONSSTATE.CAMPAIGNSAVEPATH)) {
      CLIENT.RESTARTDIALOG =
          CLIENTCONFIRMLEAVE("career_restart", "Start over?",
                             "Replace your saved " + factionName(CLIENT.SELECTEDCAMPAIGN) +
                                 " campaign and return to mission 1?",
                             "Keep campaign", "Start over");
      // Without a dialog nothing is started: the save is not replaced unless the player has
      // agreed.
      if (!CLIENT.RESTARTDIALOG) OPERATIONSSTATE.MAINMENUSTATUSTEXT = "Could not open the restart dialog.";
    } else {
      start = true;
    }
  }
  // Both routes meet here, the confirmed question and the press with no save to lose.
  if (start) startCampaign();

  if (GUI_BUTTONPRESSED("main_continue_campaign")) continueCampaign();

  if (GUI_BUTTONPRESSED("main_multiplayer")) {
    ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
    SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
  }
  if (GUI_BUTTONPRESSED("main_custom_game")) {
    OPERATIONSSTATE.MAINMENUSTATUSTEXT.clear();
    // The custom game is not part of a campaign, so the flag a campaign may have left set is
    // cleared before its screen is entered.
    PRESENTATION.CAMPAIGNACTIVE = 0;
    CLIENTENTERCUSTOMGAME();
    SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
  }
  if (GUI_BUTTONPRESSED("main_options")) {
    ENTEROPTIONSMENU(CLIENT.CURRENTSCREEN);
    SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
  }
  if (GUI_BUTTONPRESSED("main_exit")) {
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
    // Only lowers the running flag; the rest of this pass still completes.
    CLIENT.CLIENTRUNNING = 0;
  }
}

// Returns the menu to its state before any campaign was picked. The previous selection becomes -1,
// which no row has, so the first update reads its campaign even when that is row 0, and does not
// clear the status text as a change of campaign would.
void MAINMENURESET() {
  SCREENSTATE.CAMPAIGNMENUHASSAVE = 0;
  SCREENSTATE.CAMPAIGNMENUNEEDSREFRESH = 0;
  SCREENSTATE.CAMPAIGNMENUPREVIOUSSELECTION = -1;
  MAINMENULAYOUTRESET();
  OPTIONSLAYOUTRESET();
}

// Removes the entries from "from" up to but not including "to", so adjoining ranges can share a
// limit. Ids without a widget are skipped, which makes a second call harmless.
static void removeIds(const char* const* ids, int64_t from, int64_t to) {
  for (int64_t i = from; i < to; ++i)
    if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(ids[i])) (void)GUI_REMOVEWIDGETPTR(w);  // found just before
}

// Up to "vdc_subtitle" with the other screens; after the two questions the
// campaign buttons up to "main_campaign_edition", the campaign editor and the
// rest of the menu; the options with the rest.
static void removeMainMenuHead() { removeIds(MAINMENUWIDGETIDS, 0, 4); }
static void removeMainMenuRest() {
  removeIds(MAINMENUWIDGETIDS, 4, 8);
  CAMPAIGNEDITORDESTROY();
  removeIds(MAINMENUWIDGETIDS, 8, MAINMENUWIDGETCOUNT);
}
static void removeOptions() { removeIds(OPTIONSWIDGETIDS, 0, OPTIONSWIDGETCOUNT); }

// Gives the hook, which takes no argument, the client's current screen to work on.
void MAINMENUENTER() { ENTERMAINMENU(CLIENT.CURRENTSCREEN); }

// Connects the menu and the options screen to the client's hooks: making and removing widgets,
// entering the menu, and each screen's layout, input and rest blocks. The state is reset first, so
// nothing from an earlier run reaches the hooks.
void MAINMENUINSTALL() {
  MAINMENURESET();
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEMAINMENU] = MAINMENUCREATEWIDGETS;
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEOPTIONS] = OPTIONSCREATEWIDGETS;
  CLIENTHOOK.REMOVEWIDGETS[CLIENTREMOVESCREENS] = removeMainMenuHead;
  CLIENTHOOK.REMOVEWIDGETS[CLIENTREMOVEMAINMENU] = removeMainMenuRest;
  CLIENTHOOK.REMOVEWIDGETS[CLIENTREMOVEREST] = removeOptions;
  CLIENTHOOK.ENTERMAINMENU = MAINMENUENTER;
  // Passes the client's own selection and save path by reference, so the update writes straight
  // into them. It is not forced, so a call with the same row and no refresh pending changes
  // nothing.
  CLIENTHOOK.UPDATEMAINCAMPAIGNSELECTION = [] {
    UPDATEMAINCAMPAIGNSELECTION(CLIENT.SELECTEDCAMPAIGN, OPERATIONSSTATE.CAMPAIGNSAVEPATH, false);
  };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENMAINMENU)].LAYOUT = MAINMENULAYOUTBLOCK;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENMAINMENU)].INPUT = MAINMENUINPUT;
  // Nothing on the menu moves by itself (the callsign field's caret is the
  // frame loop's to watch).
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENMAINMENU)].RESTS = [] { return true; };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENOPTIONS)].LAYOUT = CLIENTLAYOUTOPTIONS;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENOPTIONS)].INPUT = OPTIONSINPUT;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENOPTIONS)].RESTS = [] { return true; };
}
