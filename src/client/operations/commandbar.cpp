// The operations screen's control panel, map rectangle and layout helpers
// (see commandbar.h).
#include "client/operations/commandbar.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "client/clientshared.h"
#include "client/operations/display.h"
#include "client/operations/mapcamera.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ships/interfacetheme.h"

int64_t OPERATIONSMAPTOP = 0;
int64_t OPERATIONSMAPWIDTH = 1280;
int64_t OPERATIONSMAPHEIGHT = 600;
double OPERATIONSMAPXSCALE = 1.5;
double OPERATIONSMAPYSCALE = 0.75;
int64_t OPERATIONSORIGINX = 0;
int64_t OPERATIONSORIGINY = 0;
OPERATIONSMISSIONMEASURE OPERATIONSMISSIONPANELMEASURE = {};
OPERATIONSMOVEMENTCLOSEUPRECORD OPERATIONSMOVEMENTCLOSEUP = {};

namespace {

const char* const COMMANDSLOTS[16] = {
    "move_control",  "pulser_control",  "disruptor_control", "damage_active",      "sensor_scan",
    "plasma_control", "repair_deflectors", "drone_control",  "photon_commit",      "tractor_control",
    "deploy_mine",   "deploy_countermeasure", "relinquish",  "skip_remaining",     "return_simcon",
    "ops_campaign_chart",
};
const char* const DISPLAYBUTTONS[5] = {"ops_halt", "ops_tag", "ops_grid", "ops_status", "ops_save"};

int64_t roundEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

std::string buttonCaption(const WIDGET_STRUCT_* w) {
  return BUTTON_ISBUTTON(w) ? std::string(BUTTON_GETTEXT(w)) : std::string();
}

std::string shortCaption(const std::string& caption) {
  if (caption == "Transport Teams") return "Transport";
  if (caption == "Deploy CM Pod") return "Deploy CM";
  if (caption == "Drop EW Pod") return "Drop EW";
  if (caption == "Repair Systems") return "Repair";
  return caption;
}

}  // namespace

std::string CLIENTOPERATIONSTAGBUTTONCAPTION(int64_t tagmode, bool phone, bool campaign) {
  const std::string tag = OPERATIONSDISPLAYTAGCAPTION(tagmode);
  if (!phone) return tag;
  return campaign && tagmode == 0 ? "ID: Num" : "ID: " + tag.substr(8);
}

std::string CLIENTOPERATIONSCOMMANDNAME(int64_t slot) {
  return slot >= 0 && slot < 16 ? COMMANDSLOTS[slot] : "";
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

void CLIENTARRANGEOPERATIONSCOMMANDBAR(int64_t& commandcount, bool layouthold, int64_t& captionwidth,
                                       int64_t missionpanelheight, int64_t phonewidth, int64_t tagmode,
                                       int64_t landscapewidth, bool maponly) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  if (W < 1 || H < 2) return;
  const bool phone = phonewidth > 0;
  const bool narrow = landscapewidth > 0 && landscapewidth < 1240;
  const bool shortcaptions = phone || (landscapewidth > 0 && landscapewidth < 800);
  const bool stacked = phone || CLIENTOPSSTACKED(W, H);
  const bool compactdisplay = stacked || W < 566;
  const bool pacing = CLIENTUSESCAMPAIGNPACING();
  const bool chartinrow = phone && pacing && W - 16 > 357;
  const bool campaign = CAMPAIGNACTIVE != 0;
  // Captions that depend only on the layout and the pacing.
  SETBUTTONCAPTION("ops_campaign_chart", chartinrow ? "Chart" : "Mission chart");
  SETBUTTONCAPTION("skip_remaining", pacing ? "End Watch" : shortcaptions ? "Skip Rest" : "Skip Remaining");
  // A stacked bar has taller rows; a button is never narrower than this.
  int64_t rowheight = stacked ? 46 : 28;
  const int64_t displayheight = stacked ? 46 : 26;
  int64_t rowpitch = rowheight + 6;
  const int64_t displaypitch = displayheight + 6;
  int64_t minimumwidth = 104;
  // Only the commands the availability left visible take a place.
  const char* visible[16];
  int64_t visiblecount = 0, widest = 0;
  for (int64_t slot = 0; slot < 16; ++slot) {
    const char* id = COMMANDSLOTS[slot];
    if (chartinrow && slot == 15) continue;
    WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    if (!w || !w->VISIBLE) continue;
    const std::string caption = buttonCaption(w);
    const std::string shortened = shortcaptions ? shortCaption(caption) : caption;
    if (shortened != caption) SETBUTTONCAPTION(id, shortened);
    widest = std::max(widest, BACKEND_GETTEXTWIDTH(shortened));
    visible[visiblecount++] = id;
  }
  // While the layout holds, the bar keeps the room of the most commands seen,
  // so that it does not jump as commands come and go.
  commandcount = layouthold ? std::max(commandcount, visiblecount) : visiblecount;
  int64_t available = landscapewidth > 0 && landscapewidth < W ? landscapewidth : W;
  int64_t columns = 8;
  if (phone) {
    available = std::min(available, phonewidth);
    columns = 4;
  }
  // No button is narrower than the widest caption and its margins: a caption
  // wider than the button would run past both of its ends.
  captionwidth = layouthold ? std::max(captionwidth, widest) : widest;
  if (shortcaptions) {
    minimumwidth = captionwidth + 8;
    if (!phone) minimumwidth = std::max<int64_t>(minimumwidth, 88);
  } else {
    minimumwidth = std::max(minimumwidth, captionwidth + 8);
  }
  // As many columns as keep every button at its minimum width.
  while (columns >= 2 && (available - columns * 6 - 10) / columns < minimumwidth) --columns;
  const int64_t commandwidth = std::max<int64_t>((W - columns * 6 - 10) / columns, 1);
  const int64_t rows = (commandcount + columns - 1) / columns;
  int64_t displaywidth = commandwidth, displaycolumns = 5, displayrows = 1;
  if (compactdisplay) {
    displaycolumns = std::min<int64_t>(columns, 5);
    displayrows = (displaycolumns + 4) / displaycolumns;
  }
  if (phone) {
    displaycolumns = 5 + (campaign ? 1 : 0) + (chartinrow ? 1 : 0);
    displayrows = 1;
    displaywidth = (W - displaycolumns * 6 - 10) / displaycolumns;
  }
  SETBUTTONCAPTION("ops_tag", CLIENTOPERATIONSTAGBUTTONCAPTION(tagmode, phone, campaign));
  SETBUTTONCAPTION("ops_save", phone ? "Save" : "Save Session");
  // The status lines stand above the commands.
  int64_t commandsstart = 40;
  int64_t movementx = 574, movementy = 12, namex = 800, namey = 12, speedx = W - 230, speedy = 12;
  int64_t movementwrap = 0, namewrap = 0;
  if (compactdisplay || narrow || W < 1240) {
    const int64_t E = displaypitch * displayrows + 7;
    movementx = 8;
    movementy = E;
    if (phone) {
      namex = 8, namey = E + 18, speedx = W - 128, speedy = E, commandsstart = E + 36;
      movementwrap = speedx - movementx - 6;
      namewrap = W - namex - 8;
    } else if (narrow) {
      namex = 240, namey = E, speedx = W - 128, speedy = E, commandsstart = E + 18;
      movementwrap = namex - movementx - 6;
      namewrap = speedx - namex - 6;
    } else if (W < 460) {
      namex = 8, namey = E + 18, speedx = 8, speedy = E + 36, commandsstart = E + 54;
    } else {
      namex = 8, namey = E + 18, speedx = 240, speedy = E, commandsstart = E + 36;
    }
  }
  int64_t panelheight = commandsstart + rows * rowpitch + 8;
  // Reserve and the minimum heights of the next frame's fit.
  int64_t reserve = 0;
  if (phone) {
    reserve = 178 + (campaign ? missionpanelheight + 16 : 0);
    OPERATIONSPHONEMINIMUMHEIGHT = reserve + panelheight;
  } else if (landscapewidth > 0) {
    reserve = std::max<int64_t>(missionpanelheight + 8, 112) + 56;
    OPERATIONSLANDSCAPEMINIMUMHEIGHT = reserve + panelheight;
  }
  // Rows shrink on a canvas too low for the panel and the reserve.
  if (reserve > 0 && H < panelheight + reserve && rows > 0) {
    rowheight = std::max((H - reserve - commandsstart - 8) / rows - 6, BACKEND_GETTEXTHEIGHT() + 6);
    rowpitch = rowheight + 6;
    panelheight = commandsstart + rows * rowpitch + 8;
  }
  // A large canvas keeps the panel at least 120 high; it stands on the bottom.
  if (W >= 1240 && H >= 720) panelheight = std::max<int64_t>(panelheight, 120);
  panelheight = std::min(panelheight, H - 1);
  const int64_t paneltop = H - panelheight;
  // The map takes what the panel leaves.
  OPERATIONSMAPWIDTH = W;
  OPERATIONSMAPTOP = phone ? 66 : 56;
  int64_t mapbottom = paneltop;
  if (campaign) {
    if (stacked) mapbottom -= missionpanelheight + 16;
    else OPERATIONSMAPWIDTH -= CLIENTOPSMISSIONWIDTH(W, H) + 16;
  }
  OPERATIONSMAPHEIGHT = std::max<int64_t>(mapbottom - OPERATIONSMAPTOP, 1);
  if (maponly) {
    OPERATIONSMAPWIDTH = W;
    OPERATIONSMAPTOP = 28;
    mapbottom = H - 54;
    OPERATIONSMAPHEIGHT = std::max<int64_t>(H - 82, 1);
  }
  // Scale and origin: the camera's centre in the middle of the map.
  const double zoom = BRIDGECAMERA.ZOOM;
  OPERATIONSMAPXSCALE = zoom * (static_cast<double>(OPERATIONSMAPWIDTH) * 1.5 / 1280.0);
  OPERATIONSMAPYSCALE = zoom * (static_cast<double>(OPERATIONSMAPHEIGHT) * 0.75 / 600.0);
  OPERATIONSORIGINX = roundEven(static_cast<double>(OPERATIONSMAPWIDTH) * (0.5 - BRIDGECAMERA.CENTERX * zoom));
  OPERATIONSORIGINY = roundEven(static_cast<double>(OPERATIONSMAPTOP) +
                                (0.5 - BRIDGECAMERA.CENTERY * zoom) * static_cast<double>(OPERATIONSMAPHEIGHT));
  CLIENTPLACEOPERATIONSPROMPTS(OPERATIONSMAPWIDTH, mapbottom, stacked, phone);
  commandsstart += paneltop;
  if (phone) {
    const int64_t x = commandwidth + 14;
    CLIENTPLACEPHONEMOVEMENTPROMPT(x, commandsstart, W - x - 8, rowheight);
  }
  CLIENTPLACEFRAME("ops_control_panel", 0, paneltop, W, panelheight);
  if (phone) {
    std::vector<const char*> row(DISPLAYBUTTONS, DISPLAYBUTTONS + 5);
    if (campaign) row.push_back("campaign_actions_toggle");
    if (chartinrow) row.push_back("ops_campaign_chart");
    CLIENTPLACECAPTIONEDROW(row.data(), static_cast<int64_t>(row.size()), 8, paneltop + 7, W - 16, displayheight, 6);
  } else if (compactdisplay) {
    for (int64_t i = 0; i < 5; ++i)
      SETWIDGETBOUNDS(DISPLAYBUTTONS[i], (i % displaycolumns) * (displaywidth + 6) + 8,
                      paneltop + (i / displaycolumns) * displaypitch + 7, displaywidth, displayheight);
    if (chartinrow)
      SETWIDGETBOUNDS("ops_campaign_chart", (displaycolumns - 1) * (displaywidth + 6) + 8, paneltop + 7,
                      displaywidth, displayheight);
    if (phone && campaign)
      SETWIDGETBOUNDS("campaign_actions_toggle", displaywidth * 5 + 38, paneltop + 7, displaywidth, displayheight);
  } else {
    const int64_t fixed[5][2] = {{8, 86}, {102, 100}, {210, 100}, {318, 110}, {436, 122}};
    for (int64_t i = 0; i < 5; ++i) SETWIDGETBOUNDS(DISPLAYBUTTONS[i], fixed[i][0], paneltop + 7, fixed[i][1], 26);
  }
  CLIENTPLACEWRAPPEDLABEL("ops_movement", movementx, paneltop + movementy, movementwrap, 1);
  CLIENTPLACEWRAPPEDLABEL("ops_active_name", namex, paneltop + namey, namewrap, 1);
  SETWIDGETBOUNDS("ops_turn_speed", speedx, paneltop + speedy, 0, 0);
  // Command grid; hidden commands keep their bounds.
  for (int64_t i = 0; i < visiblecount; ++i)
    SETWIDGETBOUNDS(visible[i], (i % columns) * (commandwidth + 6) + 8, commandsstart + (i / columns) * rowpitch,
                    commandwidth, rowheight);
}

void CLIENTPLACEOPERATIONSPROMPTS(int64_t mapwidth, int64_t mapbottom, bool stacked, bool phone) {
  const int64_t m = stacked ? 8 : 54;
  const int64_t e = phone ? BACKEND_GETTEXTHEIGHT() + 2 : 0;
  const int64_t p = stacked ? e + 90 : e + 72;
  const int64_t b = stacked ? 46 : 28;
  const int64_t c = stacked ? mapbottom - p - 4 : mapbottom - 86;
  CLIENTPLACEFRAME("movement_target_panel", m, mapbottom - 70, mapwidth - 2 * m, 56);
  SETWIDGETBOUNDS("movement_target_prompt", m + 16, mapbottom - 59, 0, 0);
  CLIENTPLACEWRAPPEDLABEL("movement_target_detail", m + 16, mapbottom - 37, 0, 1);
  CLIENTPLACEFRAME("ops_confirmation_panel", 30, c, mapwidth - 60, p);
  CLIENTPLACEWRAPPEDLABEL("ops_confirmation_prompt", 46, c + 12, phone ? mapwidth - 92 : 0, 2);
  SETWIDGETBOUNDS("ops_confirmation_yes", 46, c + e + 36, 106, b);
  SETWIDGETBOUNDS("ops_confirmation_no", mapwidth - 152, c + e + 36, 106, b);
  CLIENTPLACEFRAME("ops_feedback_panel", 10, mapbottom - 64, mapwidth - 20, 54);
  SETWIDGETBOUNDS("ops_feedback_message", 24, mapbottom - 55, 0, 0);
  SETWIDGETBOUNDS("ops_feedback_footer", 24, mapbottom - 33, 0, 0);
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
  if (r * OPERATIONSMAPXSCALE >= 18.0 && r * OPERATIONSMAPYSCALE >= 18.0) return;
  if (OPERATIONSMAPWIDTH < 312 || OPERATIONSMAPHEIGHT < 112) return;
  OPERATIONSMOVEMENTCLOSEUPRECORD c = {};
  const double shipx = static_cast<double>(OPERATIONSORIGINX) + shipworldx * OPERATIONSMAPXSCALE;
  const bool right = shipx < static_cast<double>(OPERATIONSMAPWIDTH) / 2.0;  // away from the ship
  // With the corner taken, a map wide enough keeps the inset at the top, just
  // left of the button (still in the half away from the ship); a narrower
  // one puts it below the button. At the top it stays clear of the prompts
  // that stand over the foot of a low map.
  const bool corner = right && rightclear > 0;
  const bool beside = corner && OPERATIONSMAPWIDTH >= 2 * (MAPFITBUTTONINSET + 150);
  const int64_t clear = corner && !beside ? rightclear : 0;
  c.WIDTH = 144;
  c.HEIGHT = std::min<int64_t>(OPERATIONSMAPHEIGHT - 12 - clear, 118);
  c.X = beside ? OPERATIONSMAPWIDTH - MAPFITBUTTONINSET - 150 : right ? OPERATIONSMAPWIDTH - 150 : 6;
  c.Y = OPERATIONSMAPTOP + clear + 6;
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
    out.LINE1 = fit(instruction);
    out.LINE1Y = 36;
    return out;
  }
  out.HEADINGY = 12;
  if (instruction.empty()) return out;
  std::string first = CLIENTOPSTEXTPREFIX(instruction, inner);
  out.LINE1Y = 34;
  if (first.size() < instruction.size()) {
    const size_t blank = first.rfind(' ');
    if (blank != std::string::npos) {
      first.erase(blank);
      while (!first.empty() && first.back() == ' ') first.pop_back();
    }
    std::string_view rest = instruction.substr(first.size());
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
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
