// The lobby's widgets and the bridge between them and the lobby record, the
// worker's peers and the LAN advertisement; see lobby.h.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "client/clientstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/disconnectdialog.h"
#include "client/screens/lobby.h"
#include "client/screens/lobbylayout.h"
#include "client/screens/mainmenu.h"
#include "client/presentation/widgetaccess.h"
#include "client/presentation/textfit.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/radiobox.h"
#include "gui/widgets/themeframe.h"
#include "multiplayer/adapters.h"
#include "multiplayer/discovery.h"
#include "multiplayer/seats.h"
#include "multiplayer/wire.h"

namespace {

// Each slot has a radio group of its own, this base plus the slot's index: slot 0 uses 800, slot 3
// uses 803. A number shared by two slots would tie their controller boxes together.
constexpr int64_t RADIOGROUPBASE = 800;
// Indexed by MULTIPLAYERLOBBYCONTROLLERNUMBER, so the order has to agree with the numbers that
// function gives; a moved entry would mark the wrong box.
constexpr std::string_view CONTROLLERCELLS[] = {"_closed", "_human", "_cpu"};
// Also the field's text when the widgets are made, and the same 0 that MULTIPLAYERREADLOBBYWIDGETS
// takes for a field without a number.
constexpr int64_t UNSETTEAMSHOWN = 0;
// The parts of a slot that can be switched on and off by the user's role; "_label" is left out and
// is shown or hidden by a line of its own.
constexpr std::string_view SLOTCELLS[] = {"_closed", "_human", "_cpu", "_team", "_ready"};
// Runs parallel to HEADINGX and HEADINGTEXT in CLIENTCREATELOBBYWIDGETS, whose loop counts to a
// fixed 6: a new column needs an entry in all three and a new count.
constexpr std::string_view COLUMNHEADINGS[] = {"multiplayer_slot_header",       "multiplayer_slot_header_closed",
                                               "multiplayer_slot_header_human", "multiplayer_slot_header_cpu",
                                               "multiplayer_slot_header_team",  "multiplayer_slot_header_ready"};
// Shown and hidden together, in this order.
constexpr std::string_view SCREENIDS[] = {
    "multiplayer_title",        "multiplayer_instructions",      "multiplayer_panel_fill",
    "multiplayer_panel_border", "multiplayer_slot_summary",      "multiplayer_authority_summary",
    "multiplayer_role",         "multiplayer_connection",        "multiplayer_host_label",
    "multiplayer_host",         "multiplayer_port_label",        "multiplayer_port",
    "multiplayer_map_label",    "multiplayer_map",               "multiplayer_host_button",
    "multiplayer_join_button",  "multiplayer_poll_button",       "multiplayer_scan_button",
    "multiplayer_back_button",  "multiplayer_start_button",      "multiplayer_ready_button",
    "multiplayer_status"};
constexpr std::string_view ENTRYSTATUS = "Choose Host or Join. Connected players appear in the lobby.";

// Colours of the design.
constexpr uint32_t PANELFILL = 0xFF141C2C, PANELBORDER = 0xFF5F7DA5, TITLE = 0xFFEBEBEB, INSTRUCTIONS = 0xFFCDCDCD,
                   HEADING = 0xFF96BEFF, FIELDLABEL = 0xFFDCDCDC, STATUS = 0xFFFFDC78, ROLE = 0xFFBEC3CD,
                   COLUMN = 0xFFB4CDE6, BACKDROP = 0xFF080E18, DIALOGFILL = 0xFF121826, DIALOGBORDER = 0xFF7D9BC3;


// The record of a radio box or check box with that id; none for a missing
// widget or one of another kind, whose record must not be read as this one.
RADIOBOXDATA* radioData(std::string_view id) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  // DESTROY serves as the type tag, since DATA is an untyped pointer: only a widget destroyed by
  // RADIOBOX_DESTROY has a RADIOBOXDATA behind it.
  if (!w || !w->DATA || w->DESTROY != RADIOBOX_DESTROY) return nullptr;
  return static_cast<RADIOBOXDATA*>(w->DATA);
}
CHECKBOXDATA* checkData(std::string_view id) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !w->DATA || w->DESTROY != CHECKBOX_DESTROY) return nullptr;
  return static_cast<CHECKBOXDATA*>(w->DATA);
}

// Stores -1 for any value other than 0, so a flag from the lobby record may have any non-zero
// form. A missing box is passed over.
void setChecked(std::string_view id, int64_t value) {
  if (CHECKBOXDATA* d = checkData(id)) d->CHECKED = value ? -1 : 0;
}

void setActive(std::string_view id, bool active) { SETWIDGETACTIVE(id, active ? -1 : 0); }
void setEnabled(std::string_view id, bool enabled) { SETWIDGETENABLED(id, enabled ? -1 : 0); }

// Changes the letters a to z only. Other bytes, those of multi-byte characters among them, pass
// through as they are.
std::string upperCased(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

// The slot counts from 0, one less than the number on the label: slot 2 with "_team" gives
// "multiplayer_slot_2_team", which the player sees as Slot 3. The form must stay the same as the
// prefix built in CLIENTCREATELOBBYWIDGETS, or the lookups find nothing.
std::string CLIENTLOBBYSLOTID(int64_t slot, std::string_view suffix) {
  return "multiplayer_slot_" + std::to_string(slot) + std::string(suffix);
}

// A missing widget, or one that is no radio box, reads as not selected, so callers need no check
// of their own.
bool MULTIPLAYERRADIOSELECTED(std::string_view id) {
  const RADIOBOXDATA* d = radioData(id);
  return d && d->SELECTED != 0;
}

bool MULTIPLAYERCHECKBOXCHECKED(std::string_view id) {
  const CHECKBOXDATA* d = checkData(id);
  return d && d->CHECKED != 0;
}

// Writes this one box and does not clear the others of its group; a caller that moves a selection
// has to write all of them, as MULTIPLAYERAPPLYLOBBYWIDGETS does.
void MULTIPLAYERSETRADIOSELECTED(std::string_view id, int64_t value) {
  if (RADIOBOXDATA* d = radioData(id)) d->SELECTED = value;
}

// Reads leading blanks, one optional sign, digits and an optional fraction, and ignores whatever
// follows: "  12abc" gives 12, "-3.7" gives -4. Text without a single digit, such as "", "-" or
// ".", gives the fallback.
int64_t CLIENTLOBBYLEADINGNUMBER(std::string_view text, int64_t fallback) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // The increment inside the comparison steps past the sign, whichever it is; a second sign then
  // stops the digit loop and leads to the fallback.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Gathered as a double so that a very long run of digits cannot overflow an integer before the
  // limit below is applied.
  double value = 0.0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true)
    value = value * 10.0 + (text[i] - '0');
  // Digits on either side of the point are enough: "5." gives 5, and ".7" gives 1 after rounding.
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10.0, digits = true)
      value += (text[i] - '0') * scale;
  }
  if (!digits) return fallback;
  // Beyond any team or port: a long run of digits stays a plain large number.
  if (value > 1e15) value = 1e15;
  // In the default rounding mode "2.5" gives 2 and "3.5" gives 4. The limit above keeps the result
  // well inside int64_t, so the cast that follows is defined.
  const double rounded = std::nearbyint(negative ? -value : value);  // halves to even
  return static_cast<int64_t>(rounded);
}

void MULTIPLAYERSHOWLOBBYTEAM(const MULTIPLAYERLOBBYSTATE& lobby, int64_t slot) {
  if (slot < 0 || slot >= MULTIPLAYERSEATS) return;
  // A slot never set, or freed, holds team -1, which reads back as team 0:
  // its field shows that, as on the screen's first entry.
  const int64_t team = lobby.SLOTTEAM[slot] < 0 ? UNSETTEAMSHOWN : lobby.SLOTTEAM[slot];
  // Writes the field's text only; the record keeps its -1 until the widgets are read back.
  SETTEXTBOXTEXT(CLIENTLOBBYSLOTID(slot, "_team"), std::to_string(team));
}

// Copies the record into the widgets, the opposite direction to MULTIPLAYERREADLOBBYWIDGETS.
// Whatever the user has typed or ticked but not yet had read is overwritten.
void MULTIPLAYERAPPLYLOBBYWIDGETS(const MULTIPLAYERLOBBYSTATE& lobby) {
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i) {
    // All three boxes are written, not just the chosen one: a CPU slot stores 0 for open, 0 for
    // human and 1 for CPU, which clears the box that was selected before.
    for (const MULTIPLAYERLOBBYCONTROLLER controller :
         {MULTIPLAYERLOBBYOPEN, MULTIPLAYERLOBBYHUMAN, MULTIPLAYERLOBBYCPU})
      MULTIPLAYERSETRADIOSELECTED(CLIENTLOBBYSLOTID(i, CONTROLLERCELLS[MULTIPLAYERLOBBYCONTROLLERNUMBER(controller)]),
                                  lobby.SLOTCONTROLLER[i] == controller ? 1 : 0);
    MULTIPLAYERSHOWLOBBYTEAM(lobby, i);
    setChecked(CLIENTLOBBYSLOTID(i, "_ready"), lobby.SLOTREADY[i]);
  }
  SETTEXTBOXTEXT("multiplayer_map", lobby.MAPNAME);
}

// A slot set to human cannot be ready while no one is connected to it. Only the tick changes here,
// not the record; closed and CPU slots keep theirs.
void MULTIPLAYERUNTICKUNJOINEDSLOTS(const MULTIPLAYERLOBBYSTATE& lobby) {
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i)
    if (MULTIPLAYERRADIOSELECTED(CLIENTLOBBYSLOTID(i, "_human")) && lobby.SLOTCONNECTED[i] == 0)
      setChecked(CLIENTLOBBYSLOTID(i, "_ready"), 0);
}

// Copies the widgets into the record. The connection flag and the slot's value have no widget, so
// they are handed back from the record unchanged.
void MULTIPLAYERREADLOBBYWIDGETS(MULTIPLAYERLOBBYSTATE& lobby) {
  // Has to come before the loop reads the ticks, or a human slot without a connected player would
  // enter the record as ready.
  MULTIPLAYERUNTICKUNJOINEDSLOTS(lobby);
  // A name the record refuses is replaced by the training map in the record alone; the text field
  // keeps what was typed.
  if (!MULTIPLAYERLOBBYSETMAPNAME(lobby, GETTEXTBOXTEXT("multiplayer_map")))
    (void)MULTIPLAYERLOBBYSETMAPNAME(lobby, MULTIPLAYERLOBBYTRAININGMAP);  // the built-in name always fits
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i) {
    // With neither the human nor the CPU box selected the slot counts as open, which is also the
    // outcome when the boxes do not exist.
    const MULTIPLAYERLOBBYCONTROLLER controller =
        MULTIPLAYERRADIOSELECTED(CLIENTLOBBYSLOTID(i, "_human")) ? MULTIPLAYERLOBBYHUMAN
        : MULTIPLAYERRADIOSELECTED(CLIENTLOBBYSLOTID(i, "_cpu")) ? MULTIPLAYERLOBBYCPU
                                                                 : MULTIPLAYERLOBBYOPEN;
    int64_t team = CLIENTLOBBYLEADINGNUMBER(GETTEXTBOXTEXT(CLIENTLOBBYSLOTID(i, "_team")), 0);
    // A team out of range becomes 0 and is not moved to the nearest limit: "-1" gives 0, and so
    // does one above MULTIPLAYERLOBBYTEAMLIMIT, while the limit itself is accepted.
    if (team < 0 || team > MULTIPLAYERLOBBYTEAMLIMIT) team = 0;
    const int64_t ready = MULTIPLAYERCHECKBOXCHECKED(CLIENTLOBBYSLOTID(i, "_ready")) ? -1 : 0;
    // A refused slot keeps what it had.
    (void)MULTIPLAYERLOBBYSETSLOT(lobby, i, controller, team, ready, lobby.SLOTCONNECTED[i], lobby.SLOTVALUE[i]);
  }
}

// Builds the advertisement from the map field as it stands on the screen, not from the lobby
// record, so it can be called before the widgets have been read.
void MULTIPLAYERCONFIGUREDISCOVERYADVERTISEMENT(MULTIPLAYERNETWORKWORKER& worker) {
  MULTIPLAYERDISCOVERYADVERTISEMENT advertisement;
  advertisement.version = MULTIPLAYERDISCOVERYVERSION;
  advertisement.count = MULTIPLAYERSEATS;
  advertisement.hostName = MULTIPLAYERLOBBYDEFAULTHOSTNAME;
  const std::string map = GETTEXTBOXTEXT("multiplayer_map");
  // An empty field advertises the training map's name, so the map name sent is not blank.
  advertisement.mapName = map.empty() ? std::string(MULTIPLAYERLOBBYTRAININGMAP) : upperCased(map);
  std::vector<uint8_t> payload;
  // An advertisement that cannot be encoded leaves the previous one.
  if (MULTIPLAYERDISCOVERYENCODE(advertisement, payload))
    (void)MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(worker, payload);
}

// Start belongs to the host and Ready to everyone else, so at most one of the two is enabled.
// MULTIPLAYERHOSTROLE is read here, which means a change of role has to be stored before the call.
void SETMULTIPLAYERLOBBYCONTROLSENABLED(bool enabled) {
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i)
    for (const std::string_view cell : SLOTCELLS) setEnabled(CLIENTLOBBYSLOTID(i, cell), enabled);
  setEnabled("multiplayer_map", enabled);
  setEnabled("multiplayer_start_button", enabled && PRESENTATION.MULTIPLAYERHOSTROLE);
  setEnabled("multiplayer_ready_button", enabled && !PRESENTATION.MULTIPLAYERHOSTROLE);
}

void SETMULTIPLAYERWIDGETSACTIVE(bool active) {
  // Showing the screen does not turn the pager on here; hiding the screen must turn it off, since
  // the Previous and Next buttons are not among SCREENIDS.
  if (!active) CLIENTSETLOBBYPAGERACTIVE(false);
  for (const std::string_view id : SCREENIDS) setActive(id, active);
  for (const std::string_view id : COLUMNHEADINGS) setActive(id, active);
  // False in both directions: a dialog about a departed player does not stay up when the lobby is
  // shown or hidden.
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(false);
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i) {
    setActive(CLIENTLOBBYSLOTID(i, "_label"), active);
    for (const std::string_view cell : SLOTCELLS) setActive(CLIENTLOBBYSLOTID(i, cell), active);
  }
}

// Enters through the main menu for the sake of its tidying up, then turns the result into the
// lobby. The steps after the first undo what the menu has just shown.
void ENTERMULTIPLAYERMENU(CLIENTSCREEN& screen, std::string& status) {
  // Has to run before the match flag is cleared below: ENTERMAINMENU reads MULTIPLAYERMATCHACTIVE
  // to decide whether the network must be left.
  ENTERMAINMENU(screen);
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  screen = SCREENMULTIPLAYERLOBBY;
  SETMAINMENUWIDGETSACTIVE(false);
  SETMULTIPLAYERWIDGETSACTIVE(true);
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(false);
  // The host role was cleared above, so this leaves Ready enabled and Start disabled until a role
  // is taken.
  SETMULTIPLAYERLOBBYCONTROLSENABLED(true);
  if (MULTIPLAYERADAPTERDETECT(SCREENSTATE.MULTIPLAYERADAPTERS) && SCREENSTATE.MULTIPLAYERADAPTERS.count > 0 &&
      !SCREENSTATE.MULTIPLAYERADAPTERS.network.empty())
    SETTEXTBOXTEXT("multiplayer_host", SCREENSTATE.MULTIPLAYERADAPTERS.network);
  CLIENTRESETOFFLINELOBBY();
  status = ENTRYSTATUS;
  CLIENTFITLABELCAUSE("multiplayer_status", status);
}

void CLIENTCREATELOBBYWIDGETS() {
  CLIENTADDPANEL("multiplayer_panel", 160, 104, 960, 540, PANELFILL, PANELBORDER);
  CLIENTADDLABEL("multiplayer_title", 200, 62, "Vardane Command - Multiplayer", TITLE);
  CLIENTADDLABEL("multiplayer_instructions", 200, 86, "Enter a host address to join, or a /24 range to scan the LAN.",
                 INSTRUCTIONS);
  CLIENTADDLABEL("multiplayer_slot_summary", 620, 158, "Player slots", HEADING);
  // Made without size or place, and not listed in SCREENIDS, so SETMULTIPLAYERWIDGETSACTIVE does
  // not show them with the rest of the screen.
  CLIENTADDBUTTON("multiplayer_slots_previous", 0, 0, 0, 0, "Previous");
  CLIENTADDBUTTON("multiplayer_slots_next", 0, 0, 0, 0, "Next");
  CLIENTADDLABEL("multiplayer_authority_summary", 220, 158, "Connection", HEADING);
  CLIENTADDLABEL("multiplayer_host_label", 220, 252, "Address", FIELDLABEL);
  CLIENTADDFIELD("multiplayer_host", 300, 244, 280, 34, "127.0.0.1");
  CLIENTADDLABEL("multiplayer_port_label", 220, 302, "TCP port", FIELDLABEL);
  CLIENTADDFIELD("multiplayer_port", 300, 294, 280, 34, std::to_string(MULTIPLAYERDEFAULTPORT));
  CLIENTADDLABEL("multiplayer_map_label", 220, 202, "Map", FIELDLABEL);
  CLIENTADDFIELD("multiplayer_map", 300, 194, 280, 34, "TRAINING");
  CLIENTADDBUTTON("multiplayer_host_button", 220, 438, 150, 42, "Host");
  CLIENTADDBUTTON("multiplayer_join_button", 390, 438, 150, 42, "Join");
  CLIENTADDBUTTON("multiplayer_poll_button", 560, 438, 150, 42, "Poll Lobby");
  CLIENTADDBUTTON("multiplayer_scan_button", 730, 438, 150, 42, "Scan LAN");
  CLIENTADDBUTTON("multiplayer_back_button", 900, 506, 150, 42, "Back");
  CLIENTSETWAYBACK("multiplayer_back_button");
  CLIENTADDBUTTON("multiplayer_start_button", 220, 506, 150, 42, "Start Match");
  CLIENTADDBUTTON("multiplayer_ready_button", 390, 506, 150, 42, "Ready");
  CLIENTADDLABEL("multiplayer_status", 220, 580, "", STATUS);
  CLIENTADDLABEL("multiplayer_role", 220, 404, "Role: Offline", ROLE);
  CLIENTADDLABEL("multiplayer_connection", 390, 404, "Connection: waiting", ROLE);
  // From the second entry on, these are the x positions of the slot controls made in the loop
  // below; a column moves only if both are changed.
  static constexpr int64_t HEADINGX[] = {620, 662, 722, 782, 826, 876};
  static constexpr std::string_view HEADINGTEXT[] = {"Slot", "Closed", "Human", "CPU", "Team", "Ready"};
  for (int64_t c = 0; c < 6; ++c) CLIENTADDLABEL(COLUMNHEADINGS[c], HEADINGX[c], 188, HEADINGTEXT[c], COLUMN);
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i) {
    // The reference on the next line names this shared string, so nothing within the pass may
    // assign to it before the slot's last widget is made.
    CLIENT.SLOTWIDGETPREFIX = "multiplayer_slot_" + std::to_string(i);
    const std::string& prefix = CLIENT.SLOTWIDGETPREFIX;
    // Rows are 24 apart: slot 0 lies at 212, slot 3 at 284.
    const int64_t y = 212 + 24 * i;
    CLIENTADDLABEL(prefix + "_label", 620, y, "Slot " + std::to_string(i + 1), FIELDLABEL);
    // The closed box is the one made selected, so a new slot begins closed with exactly one box of
    // its group set.
    CLIENTADDWIDGET(RADIOBOX_CREATE(prefix + "_closed", "", 662, y, RADIOGROUPBASE + i, 1));
    CLIENTADDWIDGET(RADIOBOX_CREATE(prefix + "_human", "", 722, y, RADIOGROUPBASE + i, 0));
    CLIENTADDWIDGET(RADIOBOX_CREATE(prefix + "_cpu", "", 782, y, RADIOGROUPBASE + i, 0));
    // Starts 2 above the row's other widgets, at 210 for slot 0, because the field is a box 20
    // high around its text.
    CLIENTADDFIELD(prefix + "_team", 826, 210 + 24 * i, 42, 20, std::to_string(UNSETTEAMSHOWN));
    CLIENTADDWIDGET(CHECKBOX_CREATE(prefix + "_ready", "", 876, y, 0));
  }
}

void CLIENTCREATEDISCONNECTWIDGETS() {
  CLIENTADDWIDGET(RECTWIDGET_CREATE("multiplayer_disconnect_backdrop_fill", 0, 0, 1280, 720, BACKDROP, 1));
  CLIENTADDPANEL("multiplayer_disconnect_panel", 270, 288, 740, 144, DIALOGFILL, DIALOGBORDER);
  CLIENTADDLABEL("multiplayer_disconnect_title", 294, 304, "Connection lost", STATUS);
  CLIENTADDLABEL("multiplayer_disconnect_detail", 294, 332, "Choose what the host should do with the departed player.",
                 FIELDLABEL);
  // The three choices are 178 wide and 263 apart, at 288, 551 and 814, which leaves equal gaps of
  // 85.
  CLIENTADDBUTTON("multiplayer_disconnect_remove", 288, 368, 178, 34, "Remove Player");
  CLIENTADDBUTTON("multiplayer_disconnect_cpu", 551, 368, 178, 34, "Transfer to CPU");
  CLIENTADDBUTTON("multiplayer_disconnect_end", 814, 368, 178, 34, "End Match");
  // Shown only while the player asked about has fallen silent.
  CLIENTADDBUTTON("multiplayer_disconnect_wait", 814, 368, 178, 34, "Keep Waiting");
  // Keep Waiting occupies exactly the place of End Match, so the two must not be active together;
  // End Match has the place at first.
  SETWIDGETACTIVE("multiplayer_disconnect_wait", 0);
  CLIENTATTACHMULTIPLAYERDISCONNECT();
}
