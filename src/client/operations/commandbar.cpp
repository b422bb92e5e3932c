// The operations screen's control panel, map rectangle and layout helpers
// (see commandbar.h).
#include "client/operations/commandbar.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "client/clientshared.h"
#include "client/operations/display.h"
#include "client/operations/mapcamera.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/textfit.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ships/interfacetheme.h"

namespace {

// The command grid's slots in the order visible commands fill it; the last,
// the mission chart, moves into the display row on a roomy phone.
// "ops_decide" shows only while another player's ship acts, when the
// commands before "return_simcon" are hidden: sixteen at most show at once.
constexpr int64_t COMMANDSLOTCOUNT = 17;
const char* const COMMANDSLOTS[COMMANDSLOTCOUNT] = {
    "move_control",  "pulser_control",  "disruptor_control", "damage_active",      "sensor_scan",
    "plasma_control", "repair_deflectors", "drone_control",  "photon_commit",      "tractor_control",
    "deploy_mine",   "deploy_countermeasure", "relinquish",  "skip_remaining",     "return_simcon",
    "ops_campaign_chart", "ops_decide",
};
constexpr const char* CHARTID = "ops_campaign_chart";

// The display row and, on the full bar, each button's design place along it.
struct DISPLAYPLACE {
  const char* ID;
  int64_t X, WIDTH;
};
constexpr int64_t DISPLAYBUTTONCOUNT = 5;
const DISPLAYPLACE DISPLAYBUTTONS[DISPLAYBUTTONCOUNT] = {
    {"ops_halt", 8, 86}, {"ops_tag", 102, 100}, {"ops_grid", 210, 100}, {"ops_status", 318, 110}, {"ops_save", 436, 122}};

// The captions a narrow bar shortens.
const struct {
  const char* LONG;
  const char* SHORT;
} SHORTCAPTIONS[] = {
    {"Transport Teams", "Transport"}, {"Deploy CM Pod", "Deploy CM"}, {"Drop EW Pod", "Drop EW"}, {"Repair Systems", "Repair"}};

// Where the three status lines stand over the commands, from the panel's top
// and (but on the full bar) from the foot of the display row; a negative x
// counts from the canvas's right edge. WRAP says which neighbour a line
// wraps short of.
enum : int64_t { STATUSFULL, STATUSPHONE, STATUSNARROW, STATUSTINY, STATUSCOMPACT, STATUSCOUNT };
enum : int64_t { WRAPNONE, WRAPPHONE, WRAPNARROW };
struct STATUSPLACES {
  int64_t MOVEMENTX, MOVEMENTY, NAMEX, NAMEY, SPEEDX, SPEEDY, COMMANDSTOP, WRAP;
};
const STATUSPLACES STATUSLINES[STATUSCOUNT] = {
    {574, 12, 800, 12, -230, 12, 40, WRAPNONE}, {8, 0, 8, 18, -128, 0, 36, WRAPPHONE},
    {8, 0, 240, 0, -128, 0, 18, WRAPNARROW},    {8, 0, 8, 18, 8, 36, 54, WRAPNONE},
    {8, 0, 8, 18, 240, 0, 36, WRAPNONE},
};

int64_t roundEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

std::string buttonCaption(const WIDGET_STRUCT_* w) {
  return BUTTON_ISBUTTON(w) ? std::string(BUTTON_GETTEXT(w)) : std::string();
}

std::string shortCaption(const std::string& caption) {
  for (const auto& s : SHORTCAPTIONS)
    if (caption == s.LONG) return s.SHORT;
  return caption;
}

}  // namespace

std::string CLIENTOPERATIONSTAGBUTTONCAPTION(int64_t tagmode, bool phone, bool campaign) {
  const std::string tag = OPERATIONSDISPLAYTAGCAPTION(tagmode);
  if (!phone) return tag;
  return campaign && tagmode == 0 ? "ID: Num" : "ID: " + tag.substr(8);
}

std::string CLIENTOPERATIONSCOMMANDNAME(int64_t slot) {
  return slot >= 0 && slot < COMMANDSLOTCOUNT ? COMMANDSLOTS[slot] : "";
}

bool CLIENTOPSSTACKED(int64_t width, int64_t height) { return width < 1280 && width < height; }
bool CLIENTOPSCOMPACT(int64_t width, int64_t height) { return width < 1280 || height < 720; }

int64_t CLIENTOPSMISSIONWIDTH(int64_t width, int64_t height) {
  if (!CLIENTOPSCOMPACT(width, height)) return 408;
  const int64_t half = width / 2 - 16;
  return half >= 1 && half <= 351 ? half : 352;
}

namespace {

// The width of a label's own text in its font and size; 0 without the label.
int64_t labelTextWidth(std::string_view id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !LABEL_ISLABEL(w)) return 0;
  const LABELDATA* d = static_cast<const LABELDATA*>(w->DATA);
  return LABEL_MEASURETEXTWIDTH(LABEL_GETTEXT(w), d->FONT, d->SCALEPERCENT);
}

// An objective label wrapped at the width (two lines at most) and its
// laid-out height; 0 for a missing or empty one.
int64_t objectiveHeight(int64_t index, int64_t textwidth) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(CLIENTROWID("campaign_objective_", index));
  if (!w || !LABEL_ISLABEL(w) || LABEL_GETTEXT(w).empty()) return 0;
  LABEL_SETWORDWRAP(w, textwidth, 2);
  int64_t width = 0, height = 0;
  if (!LABEL_GETTEXTSIZE(w, &width, &height)) return 0;
  return height;
}

}  // namespace

void CLIENTMEASUREOPSMISSION(int64_t width, int64_t height, OPERATIONSMISSIONMEASURE& layout,
                             int64_t phonewidth, int64_t landscapewidth) {
  // Only for a phone or a compact screen.
  if (!(phonewidth > 0 || CLIENTOPSCOMPACT(width, height))) return;
  const bool stacked = CLIENTOPSSTACKED(width, height);
  const int64_t basis = landscapewidth > 0 && landscapewidth < width ? landscapewidth : width;
  const bool phone = phonewidth > 0;
  layout.PHONE = phone ? -1 : 0;
  layout.OBJECTIVETOP = 45;
  layout.OBJECTIVEWIDTH = CLIENTOPSMISSIONWIDTH(basis, height) - 24;
  // The title beside the rank when both fit on one line.
  if (!phone && !stacked && landscapewidth > 0 &&
      labelTextWidth("campaign_mission_title") + labelTextWidth("campaign_rank") + 6 <= layout.OBJECTIVEWIDTH) {
    layout.RANKBESIDETITLE = -1;
    layout.OBJECTIVETOP = 30;
  }
  if (stacked) {
    layout.OBJECTIVETOP = 52;
    layout.OBJECTIVEWIDTH = width / 2 - 28;
  }
  if (phone) {
    layout.OBJECTIVETOP = 30;
    layout.OBJECTIVEWIDTH = (phonewidth - 52) / 2;
  }
  // The objectives; on a phone they pair up two to a row.
  int64_t cursor = layout.OBJECTIVETOP, rowheight = 0;
  for (int64_t i = 0; i < 4; ++i) {
    layout.OBJECTIVEOFFSET[i] = cursor - layout.OBJECTIVETOP;
    rowheight = std::max(rowheight, objectiveHeight(i, layout.OBJECTIVEWIDTH));
    if (!phone || i % 2 == 1) {
      if (rowheight > 0) cursor += rowheight + 2;
      rowheight = 0;
    }
  }
  // The mission actions below them.
  int64_t gap = 30;
  layout.ACTIONSTOP = cursor + 4;
  if (stacked) {
    layout.ACTIONSTOP = 43;
    gap = 46;
  }
  layout.PANELHEIGHT = std::max(layout.ACTIONSTOP + 2 * gap + 14, cursor + 8);
  if (phone) layout.PANELHEIGHT = cursor + 8;
}

namespace {

// What the bar works out for this canvas before it places anything.
struct BARLAYOUT {
  int64_t W, H;
  bool PHONE, NARROW, SHORTCAPTIONS, STACKED, COMPACTDISPLAY, CHARTINROW, CAMPAIGN;
  int64_t ROWHEIGHT, ROWPITCH, DISPLAYHEIGHT, DISPLAYPITCH;
  const char* VISIBLE[COMMANDSLOTCOUNT];
  int64_t VISIBLECOUNT, WIDEST;
  int64_t COLUMNS, COMMANDWIDTH, ROWS, DISPLAYCOLUMNS, DISPLAYWIDTH, DISPLAYROWS;
  int64_t STATUS;  // STATUS*
  int64_t BAND;    // the display rows and their margin, over the status lines
  int64_t COMMANDSTOP, PANELHEIGHT, PANELTOP;
};

// Only the commands the availability left visible take a place, in slot
// order; a narrow bar shortens their captions first.
void takeVisibleCommands(BARLAYOUT& b) {
  for (const char* id : COMMANDSLOTS) {
    if (b.CHARTINROW && std::string_view(id) == CHARTID) continue;
    WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    if (!w || !w->VISIBLE) continue;
    const std::string caption = buttonCaption(w);
    const std::string shortened = b.SHORTCAPTIONS ? shortCaption(caption) : caption;
    if (shortened != caption) SETBUTTONCAPTION(id, shortened);
    b.WIDEST = std::max(b.WIDEST, BACKEND_GETTEXTWIDTH(shortened));
    b.VISIBLE[b.VISIBLECOUNT++] = id;
  }
}

// As many columns (eight, four on a phone) as keep every command at its
// minimum width, and the display row's columns over them.
void sizeGrid(BARLAYOUT& b, int64_t commandcount, int64_t captionwidth, int64_t phonewidth,
              int64_t landscapewidth) {
  int64_t available = landscapewidth > 0 && landscapewidth < b.W ? landscapewidth : b.W;
  b.COLUMNS = 8;
  if (b.PHONE) {
    available = std::min(available, phonewidth);
    b.COLUMNS = 4;
  }
  // No button is narrower than the widest caption and its margins: a caption
  // wider than the button would run past both of its ends.
  int64_t minimumwidth = 104;
  if (b.SHORTCAPTIONS) {
    minimumwidth = captionwidth + 8;
    if (!b.PHONE) minimumwidth = std::max<int64_t>(minimumwidth, 88);
  } else {
    minimumwidth = std::max(minimumwidth, captionwidth + 8);
  }
  while (b.COLUMNS >= 2 && (available - b.COLUMNS * 6 - 10) / b.COLUMNS < minimumwidth) --b.COLUMNS;
  b.COMMANDWIDTH = std::max<int64_t>((b.W - b.COLUMNS * 6 - 10) / b.COLUMNS, 1);
  b.ROWS = (commandcount + b.COLUMNS - 1) / b.COLUMNS;
  // The phone's display row is one captioned row whatever its count.
  b.DISPLAYWIDTH = b.COMMANDWIDTH, b.DISPLAYCOLUMNS = DISPLAYBUTTONCOUNT, b.DISPLAYROWS = 1;
  if (b.COMPACTDISPLAY && !b.PHONE) {
    b.DISPLAYCOLUMNS = std::min(b.COLUMNS, DISPLAYBUTTONCOUNT);
    b.DISPLAYROWS = (DISPLAYBUTTONCOUNT + b.DISPLAYCOLUMNS - 1) / b.DISPLAYCOLUMNS;
  }
}

int64_t statusKind(const BARLAYOUT& b) {
  if (!b.COMPACTDISPLAY && !b.NARROW && b.W >= 1240) return STATUSFULL;
  if (b.PHONE) return STATUSPHONE;
  if (b.NARROW) return STATUSNARROW;
  return b.W < 460 ? STATUSTINY : STATUSCOMPACT;
}

// The panel: the status lines above the command rows, the rows shrunk on a
// canvas too low for them and the reserve of the next frame's fit, standing
// on the bottom edge.
void sizePanel(BARLAYOUT& b, int64_t missionpanelheight, int64_t landscapewidth) {
  b.STATUS = statusKind(b);
  b.BAND = b.STATUS == STATUSFULL ? 0 : b.DISPLAYPITCH * b.DISPLAYROWS + 7;
  b.COMMANDSTOP = b.BAND + STATUSLINES[b.STATUS].COMMANDSTOP;
  b.PANELHEIGHT = b.COMMANDSTOP + b.ROWS * b.ROWPITCH + 8;
  int64_t reserve = 0;
  if (b.PHONE) {
    reserve = 178 + (b.CAMPAIGN ? missionpanelheight + 16 : 0);
    PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT = reserve + b.PANELHEIGHT;
  } else if (landscapewidth > 0) {
    reserve = std::max<int64_t>(missionpanelheight + 8, 112) + 56;
    PRESENTATION.OPERATIONSLANDSCAPEMINIMUMHEIGHT = reserve + b.PANELHEIGHT;
  }
  if (reserve > 0 && b.H < b.PANELHEIGHT + reserve && b.ROWS > 0) {
    b.ROWHEIGHT = std::max((b.H - reserve - b.COMMANDSTOP - 8) / b.ROWS - 6, BACKEND_GETTEXTHEIGHT() + 6);
    b.ROWPITCH = b.ROWHEIGHT + 6;
    b.PANELHEIGHT = b.COMMANDSTOP + b.ROWS * b.ROWPITCH + 8;
  }
  // A large canvas keeps the panel at least 120 high.
  if (b.W >= 1240 && b.H >= 720) b.PANELHEIGHT = std::max<int64_t>(b.PANELHEIGHT, 120);
  b.PANELHEIGHT = std::min(b.PANELHEIGHT, b.H - 1);
  b.PANELTOP = b.H - b.PANELHEIGHT;
}

// The map takes what the panel and the mission panel leave, and the camera's
// centre stands in its middle; answers the map's bottom, where the prompts
// stand.
int64_t arrangeMap(const BARLAYOUT& b, int64_t missionpanelheight, bool maponly) {
  OPERATIONSSTATE.OPERATIONSMAPWIDTH = b.W;
  OPERATIONSSTATE.OPERATIONSMAPTOP = b.PHONE ? 66 : 56;
  int64_t mapbottom = b.PANELTOP;
  if (b.CAMPAIGN) {
    if (b.STACKED) mapbottom -= missionpanelheight + 16;
    else OPERATIONSSTATE.OPERATIONSMAPWIDTH -= CLIENTOPSMISSIONWIDTH(b.W, b.H) + 16;
  }
  OPERATIONSSTATE.OPERATIONSMAPHEIGHT = std::max<int64_t>(mapbottom - OPERATIONSSTATE.OPERATIONSMAPTOP, 1);
  if (maponly) {
    OPERATIONSSTATE.OPERATIONSMAPWIDTH = b.W;
    OPERATIONSSTATE.OPERATIONSMAPTOP = 28;
    mapbottom = b.H - 54;
    OPERATIONSSTATE.OPERATIONSMAPHEIGHT = std::max<int64_t>(b.H - 82, 1);
  }
  const double zoom = OPERATIONSSTATE.BRIDGECAMERA.ZOOM;
  OPERATIONSSTATE.OPERATIONSMAPXSCALE = zoom * (static_cast<double>(OPERATIONSSTATE.OPERATIONSMAPWIDTH) * 1.5 / 1280.0);
  OPERATIONSSTATE.OPERATIONSMAPYSCALE =
      zoom * (static_cast<double>(OPERATIONSSTATE.OPERATIONSMAPHEIGHT) * 0.75 / 600.0);
  OPERATIONSSTATE.OPERATIONSORIGINX = roundEven(static_cast<double>(OPERATIONSSTATE.OPERATIONSMAPWIDTH) *
                                                (0.5 - OPERATIONSSTATE.BRIDGECAMERA.CENTERX * zoom));
  OPERATIONSSTATE.OPERATIONSORIGINY = roundEven(static_cast<double>(OPERATIONSSTATE.OPERATIONSMAPTOP) +
                                                (0.5 - OPERATIONSSTATE.BRIDGECAMERA.CENTERY * zoom) *
                                                    static_cast<double>(OPERATIONSSTATE.OPERATIONSMAPHEIGHT));
  return mapbottom;
}

// The display row: on a phone one captioned row with the campaign's
// buttons, on a compact bar a grid of the command width, else the design
// places.
void placeDisplayRow(const BARLAYOUT& b) {
  const int64_t top = b.PANELTOP + 7;
  if (b.PHONE) {
    const char* row[DISPLAYBUTTONCOUNT + 2];
    int64_t n = 0;
    for (const DISPLAYPLACE& d : DISPLAYBUTTONS) row[n++] = d.ID;
    if (b.CAMPAIGN) row[n++] = "campaign_actions_toggle";
    if (b.CHARTINROW) row[n++] = CHARTID;
    CLIENTPLACECAPTIONEDROW(row, n, 8, top, b.W - 16, b.DISPLAYHEIGHT, 6);
  } else if (b.COMPACTDISPLAY) {
    for (int64_t i = 0; i < DISPLAYBUTTONCOUNT; ++i)
      SETWIDGETBOUNDS(DISPLAYBUTTONS[i].ID, (i % b.DISPLAYCOLUMNS) * (b.DISPLAYWIDTH + 6) + 8,
                      top + (i / b.DISPLAYCOLUMNS) * b.DISPLAYPITCH, b.DISPLAYWIDTH, b.DISPLAYHEIGHT);
  } else {
    for (const DISPLAYPLACE& d : DISPLAYBUTTONS) SETWIDGETBOUNDS(d.ID, d.X, top, d.WIDTH, b.DISPLAYHEIGHT);
  }
}

void placeStatusLines(const BARLAYOUT& b) {
  const STATUSPLACES& s = STATUSLINES[b.STATUS];
  const int64_t speedx = s.SPEEDX < 0 ? b.W + s.SPEEDX : s.SPEEDX;
  int64_t movementwrap = 0, namewrap = 0;
  if (s.WRAP == WRAPPHONE) {
    movementwrap = speedx - s.MOVEMENTX - 6;
    namewrap = b.W - s.NAMEX - 8;
  } else if (s.WRAP == WRAPNARROW) {
    movementwrap = s.NAMEX - s.MOVEMENTX - 6;
    namewrap = speedx - s.NAMEX - 6;
  } else {
    // Each line ends before the turn and speed where they share its row,
    // else at the panel's edge: a ship's name of thirty letters stays off
    // them. The ship's line makes way for a long movement line on its row
    // (and gives up as much of its room), so the movement line's room runs
    // past it.
    const auto roomFrom = [&](int64_t x, int64_t y) {
      return (s.SPEEDY == y && speedx > x ? speedx - 6 : b.W - 8) - x;
    };
    movementwrap = roomFrom(s.MOVEMENTX, s.MOVEMENTY);
    namewrap = roomFrom(s.NAMEX, s.NAMEY);
  }
  const int64_t top = b.PANELTOP + b.BAND;
  CLIENTPLACEFITTEDLABEL("ops_movement", s.MOVEMENTX, top + s.MOVEMENTY, movementwrap, 1);
  CLIENTPLACEFITTEDLABEL("ops_active_name", s.NAMEX, top + s.NAMEY, namewrap, 1);
  SETWIDGETBOUNDS("ops_turn_speed", speedx, top + s.SPEEDY, 0, 0);
}

// The command grid; hidden commands keep their bounds.
void placeCommandGrid(const BARLAYOUT& b, int64_t top) {
  for (int64_t i = 0; i < b.VISIBLECOUNT; ++i)
    SETWIDGETBOUNDS(b.VISIBLE[i], (i % b.COLUMNS) * (b.COMMANDWIDTH + 6) + 8, top + (i / b.COLUMNS) * b.ROWPITCH,
                    b.COMMANDWIDTH, b.ROWHEIGHT);
}

// On a short landscape map the movement prompt over the map's foot would
// cover the acting ship and its ring: while the ship is aimed, and the
// commands leave the rest of their first row free and tall enough, the
// prompt stands there, beside Cancel Move, and the whole map is left to aim
// on.
void placeMovementPromptBesideCommands(const BARLAYOUT& b, int64_t top, int64_t mapbottom) {
  constexpr int64_t PROMPTHEIGHT = 56, SHORTMAP = 4 * PROMPTHEIGHT;
  if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE == OPERATIONSMOVEMENTTARGETINGNONE || mapbottom - OPERATIONSSTATE.OPERATIONSMAPTOP >= SHORTMAP)
    return;
  if (b.VISIBLECOUNT >= b.COLUMNS || b.PANELTOP + b.PANELHEIGHT - 8 - top < PROMPTHEIGHT) return;
  const int64_t x = b.VISIBLECOUNT * (b.COMMANDWIDTH + 6) + 8, width = b.W - 8 - x;
  if (width < 200) return;
  CLIENTPLACEFRAME("movement_target_panel", x, top, width, PROMPTHEIGHT);
  SETWIDGETBOUNDS("movement_target_prompt", x + 16, top + 11, 0, 0);
  CLIENTPLACEFITTEDLABEL("movement_target_detail", x + 16, top + 33, width - 32, 1);
}

}  // namespace

void CLIENTARRANGEOPERATIONSCOMMANDBAR(int64_t& commandcount, bool layouthold, int64_t& captionwidth,
                                       int64_t missionpanelheight, int64_t phonewidth, int64_t tagmode,
                                       int64_t landscapewidth, bool maponly) {
  BARLAYOUT b{};
  BACKEND_GETSIZE(&b.W, &b.H);
  if (b.W < 1 || b.H < 2) return;
  b.PHONE = phonewidth > 0;
  b.NARROW = landscapewidth > 0 && landscapewidth < 1240;
  b.SHORTCAPTIONS = b.PHONE || (landscapewidth > 0 && landscapewidth < 800);
  b.STACKED = b.PHONE || CLIENTOPSSTACKED(b.W, b.H);
  b.COMPACTDISPLAY = b.STACKED || b.W < 566;
  const bool pacing = CLIENTUSESCAMPAIGNPACING();
  b.CHARTINROW = b.PHONE && pacing && b.W - 16 > 357;
  b.CAMPAIGN = PRESENTATION.CAMPAIGNACTIVE != 0;
  // Captions that depend only on the layout and the pacing.
  SETBUTTONCAPTION(CHARTID, b.CHARTINROW ? "Chart" : "Mission chart");
  SETBUTTONCAPTION("skip_remaining", pacing ? "End Watch" : b.SHORTCAPTIONS ? "Skip Rest" : "Skip Remaining");
  // A stacked bar has taller rows.
  b.ROWHEIGHT = b.STACKED ? 46 : 28;
  b.ROWPITCH = b.ROWHEIGHT + 6;
  b.DISPLAYHEIGHT = b.STACKED ? 46 : 26;
  b.DISPLAYPITCH = b.DISPLAYHEIGHT + 6;
  takeVisibleCommands(b);
  // While the layout holds, the bar keeps the room of the most commands seen
  // and the widest caption, so that it does not jump as commands come and go.
  commandcount = layouthold ? std::max(commandcount, b.VISIBLECOUNT) : b.VISIBLECOUNT;
  captionwidth = layouthold ? std::max(captionwidth, b.WIDEST) : b.WIDEST;
  sizeGrid(b, commandcount, captionwidth, phonewidth, landscapewidth);
  SETBUTTONCAPTION("ops_tag", CLIENTOPERATIONSTAGBUTTONCAPTION(tagmode, b.PHONE, b.CAMPAIGN));
  // In a campaign the button keeps the campaign's checkpoint, as the halt's
  // does, not a session.
  SETBUTTONCAPTION("ops_save", b.PHONE ? "Save" : b.CAMPAIGN ? "Checkpoint" : "Save Session");
  sizePanel(b, missionpanelheight, landscapewidth);
  const int64_t mapbottom = arrangeMap(b, missionpanelheight, maponly);
  CLIENTPLACEOPERATIONSPROMPTS(OPERATIONSSTATE.OPERATIONSMAPWIDTH, mapbottom, b.STACKED, b.PHONE);
  const int64_t commandstop = b.PANELTOP + b.COMMANDSTOP;
  if (b.PHONE) {
    const int64_t x = b.COMMANDWIDTH + 14;
    CLIENTPLACEPHONEMOVEMENTPROMPT(x, commandstop, b.W - x - 8, b.ROWHEIGHT);
  }
  CLIENTPLACEFRAME("ops_control_panel", 0, b.PANELTOP, b.W, b.PANELHEIGHT);
  placeDisplayRow(b);
  placeStatusLines(b);
  placeCommandGrid(b, commandstop);
  if (!b.PHONE && landscapewidth > 0) placeMovementPromptBesideCommands(b, commandstop, mapbottom);
}

void CLIENTPLACEOPERATIONSPROMPTS(int64_t mapwidth, int64_t mapbottom, bool stacked, bool phone) {
  const int64_t m = stacked ? 8 : 54;
  const int64_t e = phone ? BACKEND_GETTEXTHEIGHT() + 2 : 0;
  const int64_t p = stacked ? e + 90 : e + 72;
  const int64_t b = stacked ? 46 : 28;
  const int64_t c = stacked ? mapbottom - p - 4 : mapbottom - 86;
  CLIENTPLACEFRAME("movement_target_panel", m, mapbottom - 70, mapwidth - 2 * m, 56);
  SETWIDGETBOUNDS("movement_target_prompt", m + 16, mapbottom - 59, 0, 0);
  // Each line of a prompt keeps inside its panel, whatever the command's
  // words.
  CLIENTPLACEFITTEDLABEL("movement_target_detail", m + 16, mapbottom - 37, mapwidth - 2 * m - 32, 1);
  CLIENTPLACEFRAME("ops_confirmation_panel", 30, c, mapwidth - 60, p);
  CLIENTPLACEFITTEDLABEL("ops_confirmation_prompt", 46, c + 12, mapwidth - 92, 2);
  SETWIDGETBOUNDS("ops_confirmation_yes", 46, c + e + 36, 106, b);
  SETWIDGETBOUNDS("ops_confirmation_no", mapwidth - 152, c + e + 36, 106, b);
  CLIENTPLACEFRAME("ops_feedback_panel", 10, mapbottom - 64, mapwidth - 20, 54);
  CLIENTPLACEFITTEDLABEL("ops_feedback_message", 24, mapbottom - 55, mapwidth - 48, 1);
  CLIENTPLACEFITTEDLABEL("ops_feedback_footer", 24, mapbottom - 33, mapwidth - 48, 1);
}

void CLIENTPLACEPHONEMOVEMENTPROMPT(int64_t x, int64_t y, int64_t width, int64_t height) {
  if (width <= 16) return;
  CLIENTPLACEFRAME("movement_target_panel", x, y, width, height);
  CLIENTPLACEWRAPPEDLABEL("movement_target_detail", x + 8, y + 8, width - 16, 2);
}

void CLIENTPLACEMOVEMENTCLOSEUP(OPERATIONSMOVEMENTCLOSEUPRECORD& closeup, double shipworldx, int64_t impulserange,
                                int64_t actionrange, int64_t rightclear) {
  const int64_t range = impulserange > 0 ? impulserange : actionrange;
  if (range < 1) return;
  const double r = static_cast<double>(range);
  if (r * OPERATIONSSTATE.OPERATIONSMAPXSCALE >= 18.0 && r * OPERATIONSSTATE.OPERATIONSMAPYSCALE >= 18.0) return;
  if (OPERATIONSSTATE.OPERATIONSMAPWIDTH < 312 || OPERATIONSSTATE.OPERATIONSMAPHEIGHT < 112) return;
  OPERATIONSMOVEMENTCLOSEUPRECORD c = {};
  const double shipx =
      static_cast<double>(OPERATIONSSTATE.OPERATIONSORIGINX) + shipworldx * OPERATIONSSTATE.OPERATIONSMAPXSCALE;
  const bool right = shipx < static_cast<double>(OPERATIONSSTATE.OPERATIONSMAPWIDTH) / 2.0;  // away from the ship
  // With the corner taken, a map wide enough keeps the inset at the top, just
  // left of the button (still in the half away from the ship); a narrower
  // one puts it below the button. At the top it stays clear of the prompts
  // that stand over the foot of a low map.
  const bool corner = right && rightclear > 0;
  const bool beside = corner && OPERATIONSSTATE.OPERATIONSMAPWIDTH >= 2 * (MAPFITBUTTONINSET + 150);
  const int64_t clear = corner && !beside ? rightclear : 0;
  c.WIDTH = 144;
  c.HEIGHT = std::min<int64_t>(OPERATIONSSTATE.OPERATIONSMAPHEIGHT - 12 - clear, 118);
  c.X = beside  ? OPERATIONSSTATE.OPERATIONSMAPWIDTH - MAPFITBUTTONINSET - 150
        : right ? OPERATIONSSTATE.OPERATIONSMAPWIDTH - 150
                : 6;
  c.Y = OPERATIONSSTATE.OPERATIONSMAPTOP + clear + 6;
  const int64_t line = BACKEND_GETTEXTHEIGHT();
  c.PLOTTOP = c.Y + line + 12;
  c.CENTREX = c.X + 72;
  const int64_t plotheight = c.HEIGHT - line - 12;
  const int64_t radius = std::min<int64_t>((plotheight - 12) / 2, 32);
  if (radius <= 0) return;
  c.CENTREY = c.PLOTTOP + plotheight / 2;
  c.SCALE = static_cast<double>(radius) / r;
  closeup = c;
}

bool CLIENTMOVEMENTCLOSEUPCONTAINS(const OPERATIONSMOVEMENTCLOSEUPRECORD& c, int64_t x, int64_t y) {
  return c.SCALE > 0 && c.X <= x && x < c.X + c.WIDTH && c.Y <= y && y < c.Y + c.HEIGHT;
}

void CLIENTDRAWMOVEMENTCLOSEUP(const OPERATIONSMOVEMENTCLOSEUPRECORD& c, int64_t impulserange, int64_t actionrange,
                               const INTERFACETHEMEPROFILE& profile) {
  if (!(c.SCALE > 0)) return;
  BACKEND_RECT(c.X, c.Y, c.WIDTH, c.HEIGHT, profile.MAPFILL, true);
  BACKEND_RECT(c.X, c.Y, c.WIDTH, c.HEIGHT, profile.THEME.BORDER, false);
  BACKEND_PRINT(c.X + 6, c.Y + 6, profile.HEADINGTEXT, "Move close-up");
  BACKEND_SETCLIP(c.X + 1, c.PLOTTOP, c.WIDTH - 2, c.Y + c.HEIGHT - c.PLOTTOP - 1);
  if (impulserange < actionrange) {
    const int64_t r = roundEven(static_cast<double>(actionrange) * c.SCALE);
    BACKEND_CIRCLE(c.CENTREX, c.CENTREY, r, 0xFF0E2C38, true);
    BACKEND_CIRCLE(c.CENTREX, c.CENTREY, r, 0xFF66DFFF, false);
  }
  if (impulserange > 0) {
    const int64_t r = roundEven(static_cast<double>(impulserange) * c.SCALE);
    BACKEND_CIRCLE(c.CENTREX, c.CENTREY, r, 0xFF382A14, true);
    BACKEND_CIRCLE(c.CENTREX, c.CENTREY, r, 0xFFFFCC66, false);
  }
  BACKEND_CIRCLE(c.CENTREX, c.CENTREY, 2, profile.BODYTEXT, true);
  BACKEND_RESETCLIP();
}

std::string CLIENTOPSTEXTPREFIX(std::string_view text, int64_t maximumwidth) {
  int64_t length = static_cast<int64_t>(text.size());
  while (length > 0) {
    const std::string part = CLIENTCUTTEXT(text, length);
    if (BACKEND_GETTEXTWIDTH(part) <= maximumwidth) return part;
    length = static_cast<int64_t>(part.size()) - 1;
  }
  return "";
}

OPERATIONSHEADINGLINES CLIENTFITOPERATIONSHEADING(std::string_view heading, std::string_view instruction,
                                                  int64_t width, bool phone) {
  OPERATIONSHEADINGLINES out = {};
  const int64_t margin = phone ? 12 : 36;
  const int64_t inner = width - 2 * margin;
  const int64_t e = BACKEND_GETTEXTWIDTH("...");
  if (e >= inner) return out;
  auto fit = [&](std::string_view text) {
    if (BACKEND_GETTEXTWIDTH(text) <= inner) return std::string(text);
    return CLIENTOPSTEXTPREFIX(text, inner - e) + "...";
  };
  out.DRAWN = true;
  out.HEADING = fit(heading);
  out.HEADINGX = margin;
  if (!phone) {
    out.HEADINGY = 16;
    out.LINE1 = fit(CLIENTFITCAUSE(instruction, inner, 1, 0));
    out.LINE1Y = 36;
    return out;
  }
  out.HEADINGY = 12;
  if (instruction.empty()) return out;
  // A message whose point is its cause keeps the cause whole on the phone's
  // two lines. They break at the last blank that fits, or, when what is left
  // would not fit the second line then, as a wrapped label breaks (after a
  // "/" or "-" as well).
  const std::string message = CLIENTFITCAUSE(instruction, inner, 2, 0);
  const auto split = [&](bool blanksOnly, std::string& first, std::string_view& rest) {
    rest = message;
    first = CLIENTOPSTEXTPREFIX(rest, inner);
    if (!blanksOnly) first = std::string(rest.substr(0, static_cast<size_t>(std::max<int64_t>(
                                                         1, LABEL_FITCHARACTERCOUNT(rest, inner, 0, 100)))));
    if (blanksOnly && first.size() < rest.size()) {
      const size_t blank = first.rfind(' ');
      if (blank != std::string::npos) first.erase(blank);
    }
    rest.remove_prefix(std::min(first.size(), rest.size()));
    while (!first.empty() && first.back() == ' ') first.pop_back();
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  };
  std::string first;
  std::string_view rest;
  split(true, first, rest);
  if (BACKEND_GETTEXTWIDTH(rest) > inner) split(false, first, rest);
  out.LINE1Y = 34;
  if (!rest.empty()) {
    out.LINE2 = fit(rest);
    out.LINE2Y = BACKEND_GETTEXTHEIGHT() + 36;
  }
  out.LINE1 = first;
  return out;
}

void CLIENTDRAWOPERATIONSHEADING(std::string_view heading, std::string_view instruction, int64_t width, bool phone,
                                 uint32_t headingcolour, uint32_t instructioncolour) {
  const OPERATIONSHEADINGLINES lines = CLIENTFITOPERATIONSHEADING(heading, instruction, width, phone);
  if (!lines.DRAWN) return;
  BACKEND_PRINT(lines.HEADINGX, lines.HEADINGY, headingcolour, lines.HEADING);
  if (!lines.LINE1.empty()) BACKEND_PRINT(lines.HEADINGX, lines.LINE1Y, instructioncolour, lines.LINE1);
  if (!lines.LINE2.empty()) BACKEND_PRINT(lines.HEADINGX, lines.LINE2Y, instructioncolour, lines.LINE2);
}
