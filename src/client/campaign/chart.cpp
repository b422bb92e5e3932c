// The mission chart; see chart.h.
#include "client/campaign/chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "campaign/catalogrecords.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace {

constexpr uint32_t FOOTERFILL = 0xFF141C2C, FOOTERBORDER = 0xFF5F7DA5, TITLETEXT = 0xFFB9DBF1,
                   ORDERTEXT = 0xFFE1E9F0, STATUSTEXT = 0xFFFFBB78;
constexpr const char* REOPENHINT = "You can reopen this chart from the power board.";
// This distance and the next only fill hint texts; changing them changes no reach or pull in play.
constexpr int64_t TRANSFERREACH = 600;
constexpr int64_t TOWFIELDPULL = 40;

void setActive(const char* id, bool shown) { SETWIDGETACTIVE(id, shown ? -1 : 0); }

// Under the default rounding mode halves go to the even neighbour: 12.5 gives 12 and 13.5 gives
// 14.
int64_t roundEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

int64_t objectsInUse(const GAMESTATE& match) { return std::clamp<int64_t>(match.WORLD.COUNT, 0, GAMEMAXOBJECTS); }

// The power hint of an order by what it counts.
const char* eventHint(int64_t eventkind) {
  // A null result means the event has no hint of its own, and the caller then keeps any hint it
  // already has from the order's kind.
  switch (eventkind) {
    case GAMEEVENT_TRACTORED: return nullptr;  // worded with its pull below
    case GAMEEVENT_MOVED: return "Power a drive for the approach.";
    case GAMEEVENT_REPAIRED:
    case GAMEEVENT_ENERGYALLOCATED: return "Power the repair crew for the logged damage.";
    case GAMEEVENT_TRAININGHAZARD: return "Power shields before entering the marked area.";
    case GAMEEVENT_SCANSTAGE:
    case GAMEEVENT_SCANCOMPLETE:
    case GAMEEVENT_HAIL:
    case GAMEEVENT_CHOICE: return "Power the survey array.";
    default: return nullptr;
  }
}

void appendSentence(std::string& text, const std::string& sentence) {
  if (!text.empty()) text += " ";
  text += sentence;
}

}  // namespace

void CLIENTCREATECAMPAIGNCHARTWIDGETS() {
  CLIENTADDPANEL("campaign_chart_footer", 0, 0, 0, 0, FOOTERFILL, FOOTERBORDER);
  CLIENTADDLABEL("campaign_chart_title", 0, 0, "Mission Chart", TITLETEXT);
  CLIENTADDLABEL("campaign_chart_order", 0, 0, "", ORDERTEXT);
  CLIENTADDLABEL("campaign_chart_range", 0, 0, "", ORDERTEXT);
  CLIENTADDLABEL("campaign_chart_status", 0, 0, "", STATUSTEXT);
  CLIENTADDLABEL("campaign_chart_radio", 0, 0, "", STATUSTEXT);
  CLIENTADDBUTTON("campaign_chart_launch", 0, 0, 0, 0, "Launch mission");
  CLIENTADDBUTTON("campaign_chart_power", 0, 0, 0, 0, "Set power");
  CLIENTADDBUTTON("campaign_chart_back", 0, 0, 0, 0, "Briefing");
}

void CLIENTSETCAMPAIGNCHARTWIDGETS(bool shown, bool frombriefing, bool fromoperations) {
  for (const char* id : {"campaign_chart_footer_fill", "campaign_chart_footer_border", "campaign_chart_title",
                         "campaign_chart_order", "campaign_chart_range", "campaign_chart_status"})
    setActive(id, shown);
  // The radio label is only hidden here. Showing it is left to the layout, which is told whether
  // to make room for it.
  if (!shown) setActive("campaign_chart_radio", false);
  setActive("campaign_chart_launch", shown && frombriefing);
  setActive("campaign_chart_power", shown && frombriefing);
  setActive("campaign_chart_back", shown);
  if (shown)
    SETBUTTONCAPTION("campaign_chart_back",
                     frombriefing ? "Briefing" : (fromoperations ? "Back to bridge" : "Back to power"));
}

void CLIENTLAYOUTCAMPAIGNCHART(CLIENTRECT& map, bool frombriefing, bool radio) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  // Low, wide areas stack the buttons on the right. At 800 by 350 without radio the footer takes
  // 150, the map ends at 200, and the labels run from 12 to 634, 12 short of the buttons at 646,
  // whose last one ends at 336.
  const bool compact = H <= 359 && W > 559;
  const int64_t footer = (compact ? 150 : 176) + (radio ? 54 : 0);
  const int64_t M = H - footer;
  map = CLIENTRECT{0, 0, W, M};
  int64_t bx[3] = {}, by[3] = {}, bw = 0, bh = 0, labels = 0;
  if (compact) {
    bw = 142, bh = 38, labels = W - 178;
    for (int i = 0; i < 3; ++i) bx[i] = W - 154, by[i] = M + 12 + 43 * i;
  } else {
    // A row of three with gaps of 12: width 360 gives buttons 104 wide at 12, 128 and 244, ending
    // 12 before the edge. From width 600 on they stay at 184.
    bw = std::min<int64_t>((W - 48) / 3, 184), bh = 44, labels = W - 24;
    for (int i = 0; i < 3; ++i) bx[i] = 12 + i * (bw + 12), by[i] = H - 56;
  }
  CLIENTPLACEFRAME("campaign_chart_footer", 0, M, W, footer);
  CLIENTPLACEWRAPPEDLABEL("campaign_chart_title", 12, M + 9, labels, 1);
  CLIENTPLACEWRAPPEDLABEL("campaign_chart_order", 12, M + 30, labels, 2);
  CLIENTPLACEWRAPPEDLABEL("campaign_chart_range", 12, M + 66, labels, 2);
  CLIENTPLACEWRAPPEDLABEL("campaign_chart_status", 12, M + 102, labels, 1);
  setActive("campaign_chart_radio", radio);
  // In the compact form this starts below the last button, which ends 136 under the footer's top,
  // so it may use the full width. Otherwise it takes the 54 units that open up above the button
  // row.
  if (radio) CLIENTPLACEWRAPPEDLABEL("campaign_chart_radio", 12, M + (compact ? 150 : 120), W - 24, 3);
  SETWIDGETBOUNDS("campaign_chart_launch", bx[0], by[0], bw, bh);
  SETWIDGETBOUNDS("campaign_chart_power", bx[1], by[1], bw, bh);
  // Outside the briefing launch and power are hidden, so Back takes the first slot in place of the
  // third.
  const int back = frombriefing ? 2 : 0;
  SETWIDGETBOUNDS("campaign_chart_back", bx[back], by[back], bw, bh);
}

int64_t CLIENTCAMPAIGNCHARTCONTACT(const GAMESTATE& match, int64_t object) {
  if (object < 0 || object >= objectsInUse(match)) return CHARTCONTACTNONE;
  const WORLDOBJECT& o = match.WORLD.OBJECTS[object];
  if (!o.ACTIVE || o.KIND == WORLDKIND_PROJECTILE) return CHARTCONTACTNONE;
  // Settled before any sensor test, so these show even when no team-0 ship is observing.
  if (match.TEAM[object] == 0 || WORLDSTATICHAZARDRADIUS(o.KIND) > 0) return CHARTCONTACTIDENTIFIED;
  const int64_t ships = std::clamp<int64_t>(match.SHIPCOUNT, 0, GAMEMAXSHIPS);
  // Stays 0 for an object that is no ship's, so only a ship can count as concealed.
  int64_t concealed = 0;
  for (int64_t s = 0; s < ships; ++s)
    if (match.SHIPS[s].WORLDOBJECT == object) {
      concealed = GAMESHIPCONCEALSMAPICON(match, s) ? -1 : 0;
      break;
    }
  // Keeps the best level over the observers: one ship sensing the object clearly settles it at 2
  // at once, while one merely out of reach leaves 1 and the search goes on. Other sensor results
  // leave the level unchanged.
  int64_t level = CHARTCONTACTNONE;
  for (int64_t s = 0; s < ships; ++s) {
    const int64_t seen = match.SHIPS[s].WORLDOBJECT;
    if (!GAMEISSHIPACTIVE(match, s) || seen < 0 || seen >= objectsInUse(match) || match.TEAM[seen] != 0) continue;
    const double distance = WORLDDISTANCE(match.WORLD.OBJECTS[seen], o);
    const int64_t c = SENSOREVALUATECONTACT(distance, GAMEGETSHIPSENSORRADIUS(match, s), concealed);
    if (c == CONTACT_CLEAR) return CHARTCONTACTIDENTIFIED;
    if (c == CONTACT_BEYOND) level = CHARTCONTACTUNIDENTIFIED;
  }
  return level;
}

void CLIENTBUILDCAMPAIGNCHART(const GAMESTATE& match, SCENARIOWORLDSTATE& chart) {
  SCENARIOWORLDINITIALIZE(chart);
  // Copies the whole world so that an object has the same index in the match and in the chart; the
  // targets of orders are looked up by it later.
  chart.WORLD = match.WORLD;
  const int64_t count = objectsInUse(match);
  chart.OBJECTCOUNT = count;
  for (int64_t i = 0; i < count; ++i) {
    const int64_t level = CLIENTCAMPAIGNCHARTCONTACT(match, i);
    if (!SENSORSHOWSMAPICON(level)) {
      // Switched off rather than removed, which keeps the indexes of the others.
      chart.WORLD.OBJECTS[i].ACTIVE = 0;
      continue;
    }
    chart.TEAMS[i] = match.TEAM[i];
    // Stops at the team and a neutral name, so class character, terrain and ship code are not
    // filled in for a contact that is out of sensor range.
    if (level == CHARTCONTACTUNIDENTIFIED) {
      chart.NAMES[i] = "Contact";
      continue;
    }
    chart.NAMES[i] = GAMEGETWORLDOBJECTTARGETNAME(match, i);
    if (match.CLASSCHAR[i] > 0) chart.CLASSCHARS[i] = static_cast<uint8_t>(match.CLASSCHAR[i]);
    std::copy(std::begin(match.TERRAIN[i].CELLS), std::end(match.TERRAIN[i].CELLS), chart.TERRAINCELLS[i]);
    chart.HASTERRAINCELLS[i] = match.TERRAIN[i].STATE != TERRAINSTATENONE ? -1 : 0;
  }
  const int64_t ships = std::clamp<int64_t>(match.SHIPCOUNT, 0, GAMEMAXSHIPS);
  for (int64_t s = 0; s < ships; ++s) {
    const int64_t o = match.SHIPS[s].WORLDOBJECT;
    // A class character is copied above only for identified objects, so this test also keeps out
    // the ship code of an unidentified contact.
    if (o >= 0 && o < count && chart.CLASSCHARS[o] != 0) chart.TEMPLATECODES[o] = match.SHIPS[s].CLASSCODE.STR();
  }
}

void CLIENTSETCAMPAIGNCHARTORDERS(const GAMESTATE& match, const SCENARIOWORLDSTATE& chart,
                                  const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t ship) {
  const bool hasship = ship >= 0 && ship < std::clamp<int64_t>(match.SHIPCOUNT, 0, GAMEMAXSHIPS);
  std::string title = "Mission Chart";
  if (hasship) title += " | " + match.SHIPS[ship].NAME.STR();
  const int64_t watches = CAMPAIGNMISSIONPICKUPWATCHESLEFT(runtime, state);
  if (watches == 1) title += " | Last watch for pickup";
  if (watches > 1) title += " | " + std::to_string(watches) + " watches for pickup";
  SETLABELCAPTION("campaign_chart_title", title);

  const int64_t objects = std::clamp<int64_t>(chart.OBJECTCOUNT, 0, GAMEMAXOBJECTS);
  auto inChart = [&](int64_t o) { return o >= 0 && o < objects; };
  const int64_t count = std::clamp<int64_t>(runtime.OBJECTIVECOUNT, 0, CAMPAIGNMISSIONMAXOBJECTIVES);
  // Two separate finds among the visible orders: current is the first open one, target the first
  // undone one whose object lies in the chart. A current order without a target can thus still
  // show the range to another order's object.
  int64_t current = -1, target = -1;
  for (int64_t i = 0; i < count; ++i) {
    if (!CAMPAIGNMISSIONORDERVISIBLE(runtime, state, i) || state.OBJECTIVES[i] == CAMPAIGNOBJECTIVEDONE) continue;
    if (current < 0 && state.OBJECTIVES[i] == CAMPAIGNOBJECTIVEOPEN) current = i;
    if (target < 0 && inChart(runtime.OBJECTIVES[i].TARGET)) target = i;
  }
  std::string order, hint;
  if (current >= 0) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[current];
    order = o.TEXT;
    if (o.ORDERKIND == CAMPAIGNORDERRECOVER || o.ORDERKIND == CAMPAIGNORDERBASELINE)
      hint = "Breaking station restarts the count.";
    if (o.ORDERKIND == CAMPAIGNORDERFIRSTBERTH) hint = "Both landing circles are open. Dock inside either one.";
    // The current order's own target takes precedence, even one outside the chart; the range is
    // then left out.
    if (o.TARGET >= 0) target = current;
    // Comes last, so a hint by event replaces one by order kind.
    if (o.EVENTKIND == GAMEEVENT_TRACTORED)
      hint = "Tow Field Move shifts the load up to " + std::to_string(TOWFIELDPULL) + " units per pull.";
    else if (const char* h = eventHint(o.EVENTKIND))
      hint = h;
  }
  // The range is measured from the ship's world object in the chart world;
  // one outside it gives no range at all.
  const int64_t from = hasship ? match.SHIPS[ship].WORLDOBJECT : -1;
  if (hasship && inChart(from) && target >= 0) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& t = runtime.OBJECTIVES[target];
    // An object the ships do not sense is inactive in the chart world, so its distance is not
    // given away and the hint stands alone.
    if (inChart(t.TARGET) && chart.WORLD.OBJECTS[t.TARGET].ACTIVE) {
      const WORLDOBJECT& goal = chart.WORLD.OBJECTS[t.TARGET];
      // A distance of 412.6 to an unidentified object reads as Contact 413 units away.
      std::string range = chart.NAMES[t.TARGET] + " " +
                          std::to_string(roundEven(WORLDDISTANCE(chart.WORLD.OBJECTS[from], goal))) + " units away.";
      // Here FLEETCOUNT serves as the object index of the load, hence the range check on it. Both
      // the ship's distance to the goal and the load's are told.
      if (t.ORDERKIND == CAMPAIGNORDERDELIVERTOW && inChart(runtime.FLEETCOUNT)) {
        const int64_t load = runtime.FLEETCOUNT;
        range += " Load to " + chart.NAMES[load] + ": " +
                 std::to_string(roundEven(WORLDDISTANCE(goal, chart.WORLD.OBJECTS[load]))) + "." +
                 " Delivery radius " + std::to_string(t.RADIUS) + ".";
      } else if (t.RADIUS < 1 && (t.EVENTKIND == GAMEEVENT_TOWLOCK || t.EVENTKIND == GAMEEVENT_TRANSFERLOCK ||
                                  t.EVENTKIND == GAMEEVENT_DOCKED)) {
        range += " Reach " + std::to_string(TRANSFERREACH) + ".";
      } else if (t.RADIUS >= 1) {
        range += " Circle radius " + std::to_string(t.RADIUS) + ".";
      }
      if (!hint.empty()) range += " " + hint;
      hint = range;
    }
  }
  // A protected object replaces the advice on opponents altogether, so the call to hold weapons
  // and the call to ready missiles do not appear together.
  if (runtime.PROTECTEDOBJECT >= 0) {
    const int64_t p = runtime.PROTECTEDOBJECT;
    const bool hostile = inChart(p) && chart.WORLD.OBJECTS[p].ACTIVE && chart.TEAMS[p] != 0;
    appendSentence(hint, hostile ? "Weapons hold. Keep shields available." : "Weapons hold.");
  } else {
    const int64_t opponents = std::clamp<int64_t>(runtime.OPPONENTCOUNT, 0, 2);
    for (int64_t j = 0; j < opponents; ++j) {
      const int64_t k = runtime.OPPONENTORDER[j];
      if (k < 0 || k >= count || !CAMPAIGNMISSIONORDERVISIBLE(runtime, state, k)) continue;
      // Orders already met by their progress are skipped, and one remaining opponent is enough for
      // the sentence.
      if (runtime.PROGRESS[k] >= runtime.OBJECTIVES[k].REQUIRED) continue;
      appendSentence(hint, "Ready missiles and shields.");
      break;
    }
  }
  if (hint.empty()) hint = REOPENHINT;
  SETLABELCAPTION("campaign_chart_order", order);
  SETLABELCAPTION("campaign_chart_range", hint);
  SETLABELCAPTION("campaign_chart_radio",
                  CAMPAIGNMISSIONSCENEREVEALED(runtime, state) ? runtime.SCENETEXT : std::string());
}

