/*
 * Gives the energy and operations screens the look of one ship's faction. Each screen has a fixed
 * id list, built on first use, and its own cache of the widgets those ids name. An apply call
 * first themes the whole list through themeList, then sets the text colours of selected labels, so
 * those colours have the last word within the call. The cache is tied to the GUI registry's
 * serial, which lets repeated calls skip the lookups until a widget is registered or removed.
 */
#include "client/presentation/shiptheme.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "common/ascii.h"
#include "gui/core/themes.h"
#include "gui/core/widget.h"
#include "ships/shipvisual.h"

namespace {

using IDLIST = std::vector<std::string>;

// Copies each id into a string the list owns, so the finished list does not depend on the views
// passed in.
void addAll(std::initializer_list<std::string_view> ids, IDLIST& out) {
  for (std::string_view id : ids) out.emplace_back(id);
}

// Looks up by id on each call; unlike the themes, the colours do not go through the widget cache.
void colourAll(std::initializer_list<std::string_view> ids, uint32_t colour) {
  for (std::string_view id : ids) SETLABELCOLOR(id, colour);
}

// The widgets of a repeated row: prefix + n for n = 0..last, each row's
// prefixes in the listed order.
void addRows(std::initializer_list<std::string_view> prefixes, int last, IDLIST& out) {
  // The last row is included: last = 11 with five prefixes adds 12 * 5 = 60 ids, row 0 complete
  // before row 1 begins.
  for (int n = 0; n <= last; ++n)
    for (std::string_view prefix : prefixes) out.push_back(std::string(prefix) + std::to_string(n));
}

// The widgets a list's ids name, as the registry found them at SERIAL: the
// lists are applied every frame, and while nothing has joined or left the
// registry each id names the widget it named the frame before. Looked up
// afresh after any registration or removal, and for the rest of a pass in
// which one happens.
struct FOUNDWIDGETS {
  // Starting at 0 therefore never matches, and the first use is sure to look the widgets up.
  uint64_t SERIAL = 0;  // the registry serial is never 0
  std::vector<WIDGET_STRUCT_*> WIDGETS;
};

// Themes each widget in ids through the pointers kept in found, refreshing them first when they
// are out of date. WIDGETS runs parallel to ids, so entry i of one belongs to entry i of the
// other.
void themeList(const IDLIST& ids, FOUNDWIDGETS& found, const INTERFACETHEMEPROFILE& profile) {
  // The size test only catches a list of another length; it cannot tell two lists of equal length
  // apart, so a cache must stay with one list.
  if (found.SERIAL != GUI_REGISTRYMUTATIONSERIAL || found.WIDGETS.size() != ids.size()) {
    found.WIDGETS.clear();
    // An id without a widget still takes its place as a null entry. Leaving it out would shift
    // each later pointer onto the wrong id.
    for (const std::string& id : ids) found.WIDGETS.push_back(GUI_FINDWIDGET(id));
    found.SERIAL = GUI_REGISTRYMUTATIONSERIAL;
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    // Tested again for each widget because the registry may change during the pass, after which a
    // kept pointer could name a removed widget. If the serial goes from 12 to 13 after the second
    // widget, the third and later ones are found by id. The cache still holds 12, so the next call
    // refreshes it.
    if (found.SERIAL != GUI_REGISTRYMUTATIONSERIAL) {
      CLIENTSETWIDGETTHEME(ids[i], profile);
      continue;
    }
    if (WIDGET_STRUCT_* w = found.WIDGETS[i]) GUI_SETWIDGETTHEME(w, profile.THEME);
  }
}

// One cache for each list. Sharing one would force a fresh lookup whenever the two lists took
// turns.
FOUNDWIDGETS energyWidgets, operationsWidgets;

}  // namespace

// Finds the widget anew each time and keeps no pointer, which is why themeList can fall back on it
// once its cache is out of date.
void CLIENTSETWIDGETTHEME(std::string_view id, const INTERFACETHEMEPROFILE& profile) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) GUI_SETWIDGETTHEME(w, profile.THEME);
}

// The list is built by the first call and the same object is returned afterwards. Its order must
// stay fixed, since the widget cache matches ids by position; a new id belongs inside the builder,
// not in a later change to the list.
const std::vector<std::string>& CLIENTENERGYSHIPTHEMEIDS() {
  static const IDLIST ids = [] {
    IDLIST list;
    addAll({"energy_allocation_panel_fill", "energy_allocation_panel_border", "energy_summary_panel_fill",
            "energy_summary_panel_border", "energy_help_panel_fill", "energy_help_panel_border"},
           list);
    addAll({"energy_title", "energy_subtitle", "energy_ship", "energy_system_heading", "energy_operational_heading",
            "energy_quantity_heading", "energy_allocated_heading", "energy_required_heading",
            "energy_unallocated_label", "energy_unallocated_value"},
           list);
    addRows({"energy_system_", "energy_operational_", "energy_quantity_", "energy_allocated_", "energy_required_"}, 11,
            list);
    addAll({"energy_summary_heading", "energy_main_label", "energy_main_value", "energy_aux_label", "energy_aux_value",
            "energy_total_label", "energy_total_value", "energy_available_label", "energy_available_value",
            "energy_help_heading", "energy_help_detail"},
           list);
    // Each bank adds its plus button and then its minus button, as in energy_impulse_plus and
    // energy_impulse_minus, so the 12 banks give 24 ids.
    for (std::string_view bank : {"impulse", "transporter", "tractor", "pulser", "disruptor", "plasma", "deflector",
                                  "warp", "photon", "sensor", "masking", "damcon"}) {
      const std::string stem = "energy_" + std::string(bank);
      list.push_back(stem + "_plus");
      list.push_back(stem + "_minus");
    }
    addAll({"energy_begin_ops", "energy_mission_power", "energy_campaign_chart", "energy_destruct"}, list);
    addAll({"energy_confirm_fill", "energy_confirm_border", "energy_confirm_title", "energy_confirm_ship",
            "energy_destruct_yes", "energy_destruct_no"},
           list);
    return list;
  }();
  return ids;
}

// The heading colours cover the column, summary and help headings only; the row values and buttons
// get the widget theme and no separate colour here.
void CLIENTAPPLYENERGYSHIPTHEME(const INTERFACETHEMEPROFILE& profile) {
  themeList(CLIENTENERGYSHIPTHEMEIDS(), energyWidgets, profile);
  SETLABELCOLOR("energy_title", profile.HEADINGTEXT);
  SETLABELCOLOR("energy_subtitle", profile.SECONDARYTEXT);
  SETLABELCOLOR("energy_ship", CLIENTTHEMEACCENT(profile));
  colourAll({"energy_system_heading", "energy_operational_heading", "energy_quantity_heading",
             "energy_allocated_heading", "energy_required_heading", "energy_summary_heading", "energy_help_heading"},
            profile.HEADINGTEXT);
}

// Built once and returned by reference, like the energy list. It covers dialogs that may be closed
// at the time, so a new dialog needs its ids here to follow the ship's faction.
const std::vector<std::string>& CLIENTOPERATIONSSHIPTHEMEIDS() {
  static const IDLIST ids = [] {
    IDLIST list;
    addAll({"ops_control_panel_fill", "ops_control_panel_border", "ops_view_heading", "ops_ship_heading",
            "ops_action_heading", "ops_movement", "ops_active_name", "ops_turn_speed", "ops_tag", "ops_grid",
            "ops_status", "ops_halt", "ops_save"},
           list);
    addAll({"ops_halt_panel_fill", "ops_halt_panel_border", "ops_halt_title", "ops_halt_detail", "ops_halt_continue",
            "ops_halt_save", "ops_halt_exit"},
           list);
    addAll({"movement_target_panel_fill", "movement_target_panel_border", "movement_target_prompt",
            "movement_target_detail"},
           list);
    addAll({"ops_confirmation_panel_fill", "ops_confirmation_panel_border", "ops_confirmation_prompt",
            "ops_confirmation_yes", "ops_confirmation_no"},
           list);
    addAll({"ops_feedback_panel_fill", "ops_feedback_panel_border", "ops_feedback_message", "ops_feedback_footer"},
           list);
    addAll({"damage_active", "pulser_control", "plasma_control", "drone_control", "disruptor_control", "sensor_scan",
            "deploy_mine", "deploy_countermeasure", "tractor_control", "photon_commit", "repair_deflectors"},
           list);
    addAll({"transporter_team_panel_fill", "transporter_team_panel_border", "transporter_team_title",
            "transporter_team_ship", "transporter_team_range", "transporter_team_guidance",
            "transporter_team_points_label", "transporter_team_points", "transporter_team_damcon",
            "transporter_team_sabotage", "transporter_team_cancel"},
           list);
    addAll({"damage_control_panel_fill", "damage_control_panel_border", "damage_control_title", "damage_control_ship",
            "damage_control_budget", "damage_control_assigned", "damage_control_remaining",
            "damage_control_system_heading", "damage_control_condition_heading", "damage_control_assignment_heading",
            "damage_control_footer", "damage_control_commit", "damage_control_cancel"},
           list);
    // Rows 0 to 15 with five widgets each, 80 ids in all.
    addRows({"damage_control_name_", "damage_control_condition_", "damage_control_minus_", "damage_control_points_",
             "damage_control_plus_"},
            15, list);
    addAll({"move_control", "relinquish", "skip_remaining", "return_simcon"}, list);
    addAll(
        {"scenario_exit_fill", "scenario_exit_border", "scenario_exit_title", "scenario_exit_yes", "scenario_exit_no"},
        list);
    addAll({"campaign_scan", "campaign_hail", "campaign_reply", "campaign_tow", "campaign_transfer", "campaign_dock",
            "campaign_actions_toggle", "campaign_phone_actions_fill", "campaign_phone_actions_border"},
           list);
    return list;
  }();
  return ids;
}

// Themes the list, colours the labels by role and sets the ship heading last. The roles are
// heading, body text for values, muted for guidance and footer, and accent for the ship names in
// the two dialogs.
void CLIENTAPPLYOPERATIONSSHIPTHEME(const INTERFACETHEMEPROFILE& profile) {
  themeList(CLIENTOPERATIONSSHIPTHEMEIDS(), operationsWidgets, profile);
  const uint32_t heading = profile.HEADINGTEXT, text = profile.BODYTEXT, muted = profile.SECONDARYTEXT;
  const uint32_t accent = CLIENTTHEMEACCENT(profile);
  colourAll({"ops_view_heading", "ops_ship_heading", "ops_action_heading"}, heading);
  colourAll({"ops_active_name", "ops_turn_speed"}, text);
  SETLABELCOLOR("ops_halt_title", heading);
  SETLABELCOLOR("ops_halt_detail", text);
  SETLABELCOLOR("damage_control_title", heading);
  SETLABELCOLOR("damage_control_ship", accent);
  colourAll({"damage_control_budget", "damage_control_assigned", "damage_control_remaining"}, text);
  SETLABELCOLOR("damage_control_system_heading", heading);
  SETLABELCOLOR("transporter_team_title", heading);
  SETLABELCOLOR("transporter_team_ship", accent);
  SETLABELCOLOR("transporter_team_range", text);
  SETLABELCOLOR("transporter_team_guidance", muted);
  SETLABELCOLOR("transporter_team_points_label", heading);
  // The second column's headings of the two-column damage control layout take
  // only the colour.
  colourAll(
      {"damage_control_condition_heading", "damage_control_assignment_heading", "damage_control_second_system_heading",
       "damage_control_second_condition_heading", "damage_control_second_assignment_heading"},
      heading);
  SETLABELCOLOR("damage_control_footer", muted);

  // With the original data the heading names no faction. The caption is written on both paths, so
  // a faction name left by an earlier call does not linger.
  if (CLIENTUSESORIGINALDATA()) {
    SETLABELCAPTION("ops_ship_heading", "ACTIVE SHIP");
    return;
  }
  // The name comes from the same profile as the colours, so the heading and the look cannot
  // disagree about the faction.
  SETLABELCAPTION("ops_ship_heading", "ACTIVE SHIP // " + VDUPPER(SHIPVISUALFACTIONNAME(profile.FACTION)));
}
