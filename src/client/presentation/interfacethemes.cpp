/*
 * Turns the current screen and game state into two faction numbers, one for the shell and one for
 * the ship, and from them builds the two theme profiles. The shell faction comes from the menu
 * choice, the campaign, a majority count of ships or a team, depending on the screen; the ship
 * faction starts out equal to it and gives way to the acting ship's. The refresh compares both
 * with a remembered selection, then installs the theme and passes the profiles to the functions
 * that colour the widgets. Those functions find widgets by id and hold no state.
 */
#include "client/presentation/interfacethemes.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "campaign/factions.h"
#include "client/clientshared.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/shiplook.h"
#include "client/presentation/shiptheme.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/themeframe.h"
#include "platform/theme.h"
#include "ships/shipvisual.h"

namespace {

// The inputs that decide both profiles. SCREENNONE stands for nothing remembered, so a refresh for
// a real screen does not match it.
struct REMEMBERED {
  CLIENTSCREEN SCREEN = SCREENNONE;
  int64_t COMPATIBILITY = 0, SHELL = 0, SHIP = 0;
};
REMEMBERED remembered;

void colourAll(std::initializer_list<std::string_view> ids, uint32_t colour) {
  for (std::string_view id : ids) SETLABELCOLOR(id, colour);
}
void themeAll(std::initializer_list<std::string_view> ids, const INTERFACETHEMEPROFILE& profile) {
  for (std::string_view id : ids) CLIENTSETWIDGETTHEME(id, profile);
}

// Lets the active ships and starbases of a scenario vote by class letter. Other objects, such as
// planets, have no say.
int64_t worldMajority(const SCENARIOWORLDSTATE& world) {
  const int64_t count = world.OBJECTCOUNT;
  // An empty world has nothing to count, and a count above 30 is refused before the arrays are
  // indexed; both give the fallback faction.
  if (count < 1 || count > 30) return INTERFACETHEMEFALLBACKFACTION;
  int64_t counters[INTERFACETHEMECOUNTERS];
  INTERFACETHEMECLEARCOUNTS(counters);
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& object = world.WORLD.OBJECTS[i];
    if (object.ACTIVE && (object.KIND == WORLDKIND_SHIP || object.KIND == WORLDKIND_STARBASE))
      INTERFACETHEMECOUNTCLASS(counters, world.CLASSCHARS[i]);
  }
  return INTERFACETHEMESELECTMAJORITY(counters);
}

void countShip(int64_t (&counters)[INTERFACETHEMECOUNTERS], const GAMESTATE& match, int64_t i) {
  INTERFACETHEMECOUNTCLASS(counters, match.SHIPS[i].CLASSCHAR);
}

}  // namespace

void CLIENTINTERFACETHEMESFORGET() { remembered = REMEMBERED{}; }

int64_t CLIENTCAMPAIGNINTERFACEFACTION(int64_t faction) {
  // The mapping goes through the faction's class code. A result of 0 means the class has no visual
  // faction, and the fallback is used instead.
  const int64_t interfaceFaction = SHIPVISUALFACTIONFORCLASS(CAMPAIGNGETFACTIONCLASSCODE(faction));
  return interfaceFaction == 0 ? INTERFACETHEMEFALLBACKFACTION : interfaceFaction;
}

// Takes the first ship not run by a robot. The result 0 also covers a bad ship count and a match
// without such a ship, so it does not prove that a human ship was found.
int64_t CLIENTSINGLEPLAYERTEAM(const GAMESTATE& match) {
  if (match.SHIPCOUNT < 0 || match.SHIPCOUNT > GAMEMAXSHIPS) return 0;
  for (int64_t i = 0; i < match.SHIPCOUNT; ++i) {
    const CLONESHIP& ship = match.SHIPS[i];
    // The object index is checked against both the live count and the array size because it goes
    // straight into TEAM.
    if (ship.ROBOT == 0 && ship.WORLDOBJECT >= 0 && ship.WORLDOBJECT < match.WORLD.COUNT &&
        ship.WORLDOBJECT < GAMEMAXOBJECTS)
      return match.TEAM[ship.WORLDOBJECT];
  }
  return 0;
}

int64_t CLIENTMULTIPLAYERINTERFACEFACTION(const GAMESTATE& match) {
  // Where the ships wear their sides' looks, the player's side is the
  // friendly one on every program, the host's and each joined player's.
  if (CLIENTSHIPLOOKTEAM() >= 0) return INTERFACETHEMEFACTIONFORCLASS(CLIENTFRIENDLOOKCLASS);
  int64_t counters[INTERFACETHEMECOUNTERS];
  INTERFACETHEMECLEARCOUNTS(counters);
  int64_t team = 0;
  const MULTIPLAYERAUTHORITYSTATE& authority = PRESENTATION.HOSTMATCH.AUTHORITY;
  // The ship count is clamped to the array, so a negative count gives no passes through the loop
  // below and an oversized one stops at GAMEMAXSHIPS.
  const int64_t ships = std::min<int64_t>(std::max<int64_t>(match.SHIPCOUNT, 0), GAMEMAXSHIPS);
  // Only a host with a running match has ship owners to count by. Slot 0 supplies the team, and
  // ships owned by any slot of that team are counted.
  if (PRESENTATION.MULTIPLAYERHOSTROLE && PRESENTATION.HOSTMATCH.INITIALIZED && authority.ACTIVE) {
    const int64_t slots = std::min<int64_t>(authority.SLOTCOUNT, MULTIPLAYERSEATS);
    if (slots > 0) team = authority.SLOTTEAM[0];
    for (int64_t i = 0; i < ships; ++i) {
      const int64_t slot = authority.SHIPOWNER[i];
      // The owner is checked against the slot range first, since it is used as an index into
      // SLOTTEAM.
      if (slot >= 0 && slot < slots && authority.SLOTTEAM[slot] == team) countShip(counters, match, i);
    }
  }
  // A client counts its side through the lobby's slots, which come with the
  // lobby: until then nothing is counted and the team's majority decides.
  const int64_t majority = INTERFACETHEMESELECTMAJORITY(counters);
  // The fallback faction can be a real winner or just the answer for an empty count. Its own
  // counter tells them apart: at zero nobody voted for it, so the team decides instead.
  if (majority == INTERFACETHEMEFALLBACKFACTION && counters[INTERFACETHEMEFALLBACKFACTION] == 0)
    return INTERFACETHEMEFACTIONFORTEAM(match, team);
  return majority;
}

int64_t CLIENTSHELLINTERFACEFACTION(CLIENTSCREEN screen, const GAMESTATE& match, const SCENARIOWORLDSTATE& world,
                                    int64_t menufaction) {
  switch (screen) {
    case SCREENMAINMENU:
      return CLIENTCAMPAIGNINTERFACEFACTION(menufaction);
    case SCREENCUSTOMGAME:
    case SCREENMAPINSPECTION:
      // Both screens show a scenario world rather than a running match, so the world's own ships
      // set the look.
      return worldMajority(world);
    case SCREENOPERATIONS:
    case SCREENENERGYALLOCATION:
      if (PRESENTATION.MULTIPLAYERMATCHACTIVE) return CLIENTMULTIPLAYERINTERFACEFACTION(match);
      return INTERFACETHEMEFACTIONFORTEAM(match, CLIENTSINGLEPLAYERTEAM(match));
    case SCREENCAMPAIGNBRIEFING:
    case SCREENCAMPAIGNDEBRIEF:
    case SCREENCAMPAIGNCHART:
      return CLIENTCAMPAIGNINTERFACEFACTION(PRESENTATION.PLAYERCAMPAIGN.FACTION);
    default:
      return INTERFACETHEMEFALLBACKFACTION;
  }
}

// Chooses the factions, leaves early if nothing changed, builds the profiles and then applies
// them. The early return does not write shell or ship, so the caller has to pass the same two
// profiles on every call.
void CLIENTREFRESHINTERFACETHEMES(CLIENTSCREEN screen, const GAMESTATE& match, const SCENARIOWORLDSTATE& world,
                                  int64_t menufaction, INTERFACETHEMEPROFILE& shell, INTERFACETHEMEPROFILE& ship) {
  const int64_t shellFaction = CLIENTSHELLINTERFACEFACTION(screen, match, world, menufaction);
  const bool compatibility = CLIENTUSESORIGINALDATA() && screen != SCREENOPTIONS;
  int64_t shipFaction = shellFaction;
  if (!compatibility) {
    // A negative index means no ship is acting, and the ship panels then keep the shell's faction.
    int64_t acting = -1;
    if (screen == SCREENENERGYALLOCATION) acting = GAMEGETENERGYALLOCATIONSHIPINDEX(match);
    if (screen == SCREENOPERATIONS) acting = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
    if (acting >= 0) shipFaction = CLIENTSHIPLOOKFACTION(match, acting);
  }

  if (CLIENTUSESCAMPAIGNPACING()) {
    const REMEMBERED now = {screen, compatibility ? -1 : 0, shellFaction, shipFaction};
    // All four values must match. Changing screen alone forces a new application even when both
    // factions stay the same.
    if (now.SCREEN == remembered.SCREEN && now.COMPATIBILITY == remembered.COMPATIBILITY &&
        now.SHELL == remembered.SHELL && now.SHIP == remembered.SHIP)
      return;
    remembered = now;
  } else {
    // Clearing the screen is enough to make the next paced call rebuild, since the comparison
    // needs every field to match.
    remembered.SCREEN = SCREENNONE;
  }

  if (compatibility) {
    INTERFACETHEMEBUILDCOMPATIBILITYPROFILE(shell);
    ship = shell;
    THEME_SETCURRENT(shell.THEME);
  } else {
    // A faction the builder refuses is replaced by the fallback, so a usable shell profile exists
    // before its theme becomes the current one.
    if (!INTERFACETHEMEBUILDPROFILE(shellFaction, shell))
      (void)INTERFACETHEMEBUILDPROFILE(INTERFACETHEMEFALLBACKFACTION, shell);  // the fallback is a faction of 1..9
    THEME_SETCURRENT(shell.THEME);
    // The shell profile is complete by now, so it can stand in when the ship's faction is refused.
    if (!INTERFACETHEMEBUILDPROFILE(shipFaction, ship)) ship = shell;
  }
  // Counts applications, not calls: frames that returned early above are not included.
  ++PRESENTATION.CLIENTINTERFACETHEMEAPPLICATIONS;

  CLIENTAPPLYENERGYSHIPTHEME(ship);
  CLIENTAPPLYOPERATIONSSHIPTHEME(ship);
  CLIENTAPPLYOPERATIONSROSTERTHEME(shell);
  CLIENTAPPLYSHELLLABELTHEME(shell);
  CLIENTAPPLYSCENARIOMAPINSPECTIONTHEME(shell);
}

void CLIENTAPPLYOPERATIONSROSTERTHEME(const INTERFACETHEMEPROFILE& profile) {
  themeAll({"ops_roster_panel_fill", "ops_roster_panel_border", "ops_roster_heading", "ops_roster_summary",
            "ops_roster_footer"},
           profile);
  // The roster has eleven rows, 0 to 10, each with a name and a detail widget whose ids are built
  // from the row number.
  for (int n = 0; n <= 10; ++n) {
    CLIENTSETWIDGETTHEME("ops_roster_name_" + std::to_string(n), profile);
    CLIENTSETWIDGETTHEME("ops_roster_detail_" + std::to_string(n), profile);
  }
  SETLABELCOLOR("ops_roster_heading", profile.HEADINGTEXT);
  SETLABELCOLOR("ops_roster_summary", profile.BODYTEXT);
  SETLABELCOLOR("ops_roster_footer", profile.SECONDARYTEXT);
}

// Gives labels one of four roles: heading, body text, muted text or accent. A new label on a shell
// screen needs an entry here to follow the faction.
void CLIENTAPPLYSHELLLABELTHEME(const INTERFACETHEMEPROFILE& profile) {
  const uint32_t heading = profile.HEADINGTEXT, text = profile.BODYTEXT, muted = profile.SECONDARYTEXT;
  const uint32_t accent = CLIENTTHEMEACCENT(profile);
  // The destroy function identifies the widget's type. The check keeps the frame call from being
  // made on another kind of widget that carries this id.
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET("main_campaign_panel_fill"); w && w->DESTROY == THEMEFRAME_DESTROY)
    THEMEFRAME_SETCLASSICCOLOR(w, profile.THEME.PANEL);

  SETLABELCOLOR("vdc_title", heading);
  SETLABELCOLOR("vdc_subtitle", muted);
  SETLABELCOLOR("campaign_faction_label", heading);
  SETLABELCOLOR("main_campaign_intro", accent);
  colourAll({"main_campaign_arc", "main_custom_game_heading", "main_original_heading"}, heading);
  colourAll({"main_original_library", "main_original_scenarios", "main_original_rules"}, text);
  SETLABELCOLOR("main_original_boundary", muted);

  themeAll({"campaign_chart_footer_fill", "campaign_chart_footer_border", "ops_campaign_chart", "campaign_chart_launch",
            "campaign_chart_power", "campaign_chart_back"},
           profile);

  SETLABELCOLOR("campaign_chart_title", heading);
  colourAll({"campaign_chart_order", "campaign_chart_range"}, text);
  colourAll({"campaign_briefing_title", "campaign_briefing_situation_heading", "campaign_briefing_orders_heading",
             "campaign_briefing_objectives_heading", "campaign_briefing_assignment_heading",
             "campaign_briefing_mechanics_heading", "campaign_briefing_note_heading"},
            heading);
  colourAll({"campaign_debrief_title", "campaign_debrief_performance_heading", "campaign_debrief_review_heading",
             "campaign_debrief_progress_heading", "campaign_debrief_next_heading"},
            heading);

  // The same type check as for the panel above, here for a text box, whose border, surface and
  // text colours are set together.
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET("campaign_report_text"); w && w->DESTROY == TEXTBOX_DESTROY)
    TEXTBOX_SETSURFACECOLORS(w, profile.THEME.BORDER, profile.THEME.PANEL, text);

  SETLABELCOLOR("campaign_mission_title", accent);
  colourAll({"campaign_actions_heading", "multiplayer_title", "simcon_title"}, heading);
  SETLABELCOLOR("simcon_instructions", muted);
  colourAll({"simcon_available_heading", "simcon_description_heading", "simcon_objects_heading", "simcon_selected"},
            heading);
  SETLABELCOLOR("simcon_metadata", muted);
  colourAll({"simcon_preview_heading", "simcon_fixture_heading", "simcon_action_heading"}, heading);
  SETLABELCOLOR("simcon_action_detail", muted);
  SETLABELCOLOR("map_inspection_title", heading);
  SETLABELCOLOR("map_inspection_detail", text);
  SETLABELCOLOR("map_inspection_prompt", muted);
  colourAll({"editor_controls_heading", "editor_title"}, heading);
  colourAll({"editor_instructions", "editor_status"}, muted);
}

// The plain footer fill of the earlier game is not in this list, so the faction theme does not
// reach it; the border, prompt and return button are shared by both variants.
void CLIENTAPPLYSCENARIOMAPINSPECTIONTHEME(const INTERFACETHEMEPROFILE& profile) {
  themeAll({"map_inspection_authored_footer_fill", "map_inspection_footer_border", "map_inspection_title",
            "map_inspection_detail", "map_inspection_prompt", "map_inspection_return"},
           profile);
}
