// The briefing's contents; see briefing.h.
#include "client/campaign/briefing.h"

#include <algorithm>
#include <string>

#include "campaign/factions.h"
#include "client/campaign/debrief.h"
#include "client/campaign/mechanicsummary.h"
#include "client/campaign/reportlayout.h"
#include "client/campaign/reportrows.h"
#include "client/clientshared.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/presentationstate.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "rules/rules.h"

using campaignrows::detailRoom;
using campaignrows::setCaption;
using campaignrows::setTwoRows;

namespace {

// The briefing's widgets in their show order; true for the detail group.
struct BRIEFINGWIDGET {
  const char* ID;
  bool DETAIL;
};
const BRIEFINGWIDGET BRIEFINGWIDGETS[] = {
    {"campaign_briefing_title", false},
    {"campaign_briefing_mission", false},
    {"campaign_briefing_progress", true},
    {"campaign_briefing_situation_heading", true},
    {"campaign_briefing_context_1", true},
    {"campaign_briefing_context_2", true},
    {"campaign_briefing_orders_heading", true},
    {"campaign_briefing_orders_1", true},
    {"campaign_briefing_orders_2", true},
    {"campaign_briefing_objectives_heading", true},
    {"campaign_briefing_objective_0", true},
    {"campaign_briefing_objective_1", true},
    {"campaign_briefing_objective_2", true},
    {"campaign_briefing_objective_3", true},
    {"campaign_briefing_assignment_heading", true},
    {"campaign_briefing_officer", true},
    {"campaign_briefing_fleet", true},
    {"campaign_briefing_difficulty", true},
    {"campaign_briefing_mechanics_heading", true},
    {"campaign_briefing_mechanics_1", true},
    {"campaign_briefing_mechanics_2", true},
    {"campaign_briefing_note_heading", true},
    {"campaign_briefing_note_1", true},
    {"campaign_briefing_note_2", true},
    {"campaign_briefing_status", false},
    {"campaign_briefing_begin", false},
    {"campaign_briefing_return", false},
};

const char* const OBJECTIVEROWS[4] = {"campaign_briefing_objective_0", "campaign_briefing_objective_1",
                                      "campaign_briefing_objective_2", "campaign_briefing_objective_3"};

constexpr const char* HELMFIRST = "Power a drive, then select Move.";
constexpr const char* HELMSECOND = "Choose a destination inside a ring.";
constexpr const char* SHIELDFIRST = "Engineering logged a shield fault.";
constexpr const char* SHIELDSECOND = "Early repairs count.";
constexpr const char* SHIELDWARNING = "Engineering logged a shield fault before this watch. Early repairs count.";
constexpr size_t RADIOCOMPARED = 192;  // the briefing's opening a dialogue may repeat

// The mission systems an objective's counted events bring into view.
int64_t mechanicBit(int64_t eventkind) {
  switch (eventkind) {
    case GAMEEVENT_SCANSTAGE:
    case GAMEEVENT_SCANCOMPLETE: return CAMPAIGNMECHANICSURVEY;
    case GAMEEVENT_HAIL:
    case GAMEEVENT_CHOICE: return CAMPAIGNMECHANICCOMMUNICATIONS;
    case GAMEEVENT_TRANSFERLOCK:
    case GAMEEVENT_DEPLOYED: return CAMPAIGNMECHANICCREWTRANSFER;
    case GAMEEVENT_TOWLOCK:
    case GAMEEVENT_TRACTORED: return CAMPAIGNMECHANICTOW;
    case GAMEEVENT_REPAIRED: return CAMPAIGNMECHANICDAMAGECONTROL;
    case GAMEEVENT_CAMPAIGNHITS: return CAMPAIGNMECHANICCOMBAT;
    default: return 0;
  }
}

int64_t objectivesInUse(const CAMPAIGNMISSIONRUNTIME& runtime) {
  return std::clamp<int64_t>(runtime.OBJECTIVECOUNT, 0, CAMPAIGNMISSIONMAXOBJECTIVES);
}

// The main column of a label layout, left of (or above) the detail panel:
// SITUATION and MISSION ORDERS are shown whole there, each wrapped to the
// column, and the rows below them move down as far as the text needs and the
// column has room. The reading layout shows the whole text in its box.
struct TEXTCOLUMN {
  int64_t X, WRAP;
  int64_t CONTEXTY, ORDERSHEADINGY, OBJECTIVESHEADINGY;  // the rows' places for short texts
  int64_t HEADINGGAP, ROWGAP;
  int64_t BOTTOM;  // the lowest the last objective row may end
};

// The full canvas's column, and the compact layout's: beside the detail
// panel (down to the status line) in a landscape window, above it in a
// portrait one, where the panel moves down below the column as far as its
// own rows allow.
TEXTCOLUMN textColumn(int64_t W, int64_t H) {
  if (W >= 1280 && H >= 720) return {(W - 1280) / 2 + 124, 640, 190, 258, 358, 28, 28, H - 138};
  if (H >= W) return {24, W - 48, 111, 151, 211, 20, 18, campaignreport::briefingColumnFloor(H)};
  return {24, (W - 356) - 24 - 16, 111, 151, 211, 20, 18, H - 98 - 6};
}

int64_t wrappedHeight(const char* id, int64_t wrap, int64_t lines) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w) return 0;
  LABEL_SETWORDWRAP(w, wrap, lines);
  int64_t width = 0, height = 0;
  (void)LABEL_GETTEXTSIZE(w, &width, &height);  // an empty text measures one row
  return height;
}

int64_t wrappedLines(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w ? std::max<int64_t>(LABEL_GETRENDEREDLINECOUNT(w), 1) : 1;
}

// Places the two texts and the rows below them; the column's foot, where
// the last objective row ends.
int64_t wholeStoryAndOrders(const TEXTCOLUMN& c, const std::string& story, const std::string& orders) {
  setCaption("campaign_briefing_context_1", story);
  setCaption("campaign_briefing_context_2", "");
  setCaption("campaign_briefing_orders_1", orders);
  setCaption("campaign_briefing_orders_2", "");
  // Both texts whole when the column holds them; else the longer one gives
  // up a row at a time (its last row then ends in "...").
  int64_t storyLines = LABEL_MAXLINES, orderLines = LABEL_MAXLINES;
  (void)wrappedHeight("campaign_briefing_context_1", c.WRAP, storyLines);
  (void)wrappedHeight("campaign_briefing_orders_1", c.WRAP, orderLines);
  storyLines = wrappedLines("campaign_briefing_context_1");
  orderLines = wrappedLines("campaign_briefing_orders_1");
  int64_t ordersHeading = 0, objectivesHeading = 0, bottom = 0;
  for (;;) {
    ordersHeading = std::max(c.ORDERSHEADINGY, c.CONTEXTY +
                                                   wrappedHeight("campaign_briefing_context_1", c.WRAP, storyLines) +
                                                   c.HEADINGGAP);
    const int64_t ordersY = ordersHeading + c.HEADINGGAP;
    objectivesHeading = std::max(c.OBJECTIVESHEADINGY,
                                 ordersY + wrappedHeight("campaign_briefing_orders_1", c.WRAP, orderLines) + c.HEADINGGAP);
    bottom = objectivesHeading + c.HEADINGGAP + 4 * c.ROWGAP;
    if (bottom <= c.BOTTOM || (storyLines <= 2 && orderLines <= 2)) break;
    if (orderLines >= storyLines && orderLines > 2)
      --orderLines;
    else
      --storyLines;
  }
  CLIENTPLACEWRAPPEDLABEL("campaign_briefing_context_1", c.X, c.CONTEXTY, c.WRAP, storyLines);
  SETWIDGETBOUNDS("campaign_briefing_orders_heading", c.X, ordersHeading, 0, 0);
  CLIENTPLACEWRAPPEDLABEL("campaign_briefing_orders_1", c.X, ordersHeading + c.HEADINGGAP, c.WRAP, orderLines);
  SETWIDGETBOUNDS("campaign_briefing_objectives_heading", c.X, objectivesHeading, 0, 0);
  for (int64_t n = 0; n < 4; ++n)
    SETWIDGETBOUNDS(OBJECTIVEROWS[n], c.X, objectivesHeading + c.HEADINGGAP + n * c.ROWGAP, 0, 0);
  return bottom;
}

}  // namespace

void SETCAMPAIGNBRIEFINGWIDGETSACTIVE(bool active, bool details) {
  for (const BRIEFINGWIDGET& w : BRIEFINGWIDGETS) SETWIDGETACTIVE(w.ID, (w.DETAIL ? details : active) ? -1 : 0);
}

void SETCAMPAIGNREPORTWIDGETSACTIVE(bool briefing, bool debrief) {
  const bool shown = briefing || debrief;
  bool reading = false;
  if (shown) {
    int64_t W = 0, H = 0;
    BACKEND_GETSIZE(&W, &H);
    reading = CLIENTCAMPAIGNREADINGREPORT(W, H);
  }
  const bool details = shown && !reading;
  SETCAMPAIGNBRIEFINGWIDGETSACTIVE(briefing, briefing && details);
  SETCAMPAIGNDEBRIEFWIDGETSACTIVE(debrief, debrief && details);
  SETWIDGETACTIVE("campaign_report_panel_fill", shown ? -1 : 0);
  SETWIDGETACTIVE("campaign_report_panel_border", shown ? -1 : 0);
  SETWIDGETACTIVE("campaign_report_detail_fill", details ? -1 : 0);
  SETWIDGETACTIVE("campaign_report_detail_border", details ? -1 : 0);
  SETWIDGETACTIVE("campaign_report_text", reading ? -1 : 0);
}

namespace {

// The objective rows keep their places: a closed order leaves its row empty
// rather than moving the later ones up. The listed orders, each on a line of
// its own, for the reading text.
std::string placeObjectiveRows(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, bool training) {
  std::string objectives;
  for (int64_t n = 0; n < 4; ++n) {
    std::string line;
    const bool listed = CAMPAIGNMISSIONORDERVISIBLE(runtime, state, n) &&
                        (training || state.OBJECTIVES[n] == CAMPAIGNOBJECTIVEOPEN);
    if (listed) {
      line = training ? std::to_string(n + 1) + ". " + runtime.OBJECTIVES[n].TEXT : runtime.OBJECTIVES[n].TEXT;
      objectives += "\n" + line;
    }
    setCaption(OBJECTIVEROWS[n], line);
  }
  return objectives;
}

// Before the hidden scene shows, only the systems of the orders up to it
// are named, so the summary gives nothing of the scene away.
std::string missionSystems(const CAMPAIGNMISSIONDEFINITION& definition, const CAMPAIGNMISSIONRUNTIME& runtime,
                           const CAMPAIGNSTATE& state, int64_t count) {
  int64_t mask = definition.MECHANICSMASK;
  if (!CAMPAIGNMISSIONSCENEREVEALED(runtime, state)) {
    mask &= CAMPAIGNMECHANICFLIGHT | CAMPAIGNMECHANICPOWER | CAMPAIGNMECHANICFLEET;
    const int64_t last = std::min<int64_t>(runtime.SCENEORDER, count);
    for (int64_t i = 0; i < last; ++i) mask |= mechanicBit(runtime.OBJECTIVES[i].EVENTKIND);
  }
  return CLIENTCAMPAIGNMECHANICSUMMARY(mask);
}

// A shown repair order means the shields start faulted: the mechanics rows
// say so instead of the systems. The warning for the reading text, or "".
std::string placeMechanicsRows(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t count,
                               const std::string& summary) {
  for (int64_t n = 0; n < count; ++n) {
    if (CAMPAIGNMISSIONORDERVISIBLE(runtime, state, n) && runtime.OBJECTIVES[n].EVENTKIND == GAMEEVENT_REPAIRED) {
      setCaption("campaign_briefing_mechanics_1", SHIELDFIRST);
      setCaption("campaign_briefing_mechanics_2", SHIELDSECOND);
      return SHIELDWARNING;
    }
  }
  setTwoRows("campaign_briefing_mechanics_1", "campaign_briefing_mechanics_2", summary,
             detailRoom("campaign_briefing_mechanics_1"));
  return "";
}

// A dialogue that only repeats the briefing's opening is no radio call. The
// note as the reading text gives it.
std::string placeNoteRows(const CAMPAIGNMISSIONDEFINITION& definition, const CAMPAIGNMISSIONRUNTIME& runtime) {
  const std::string& radio = runtime.SCRIPTSTATE.DIALOGUE;
  if (!radio.empty() && radio != definition.BRIEFING.substr(0, RADIOCOMPARED)) {
    setCaption("campaign_briefing_note_heading", "ON THE RADIO");
    setTwoRows("campaign_briefing_note_1", "campaign_briefing_note_2", radio, detailRoom("campaign_briefing_note_1"));
    return radio;
  }
  setCaption("campaign_briefing_note_heading", "AT THE HELM");
  setCaption("campaign_briefing_note_1", HELMFIRST);
  setCaption("campaign_briefing_note_2", HELMSECOND);
  return std::string(HELMFIRST) + " " + HELMSECOND;
}

}  // namespace

void UPDATECAMPAIGNBRIEFINGWIDGETS(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state) {
  CAMPAIGNMISSIONDEFINITION definition;
  if (!CAMPAIGNGETMISSIONFORFACTION(state.FACTION, runtime.MISSION, definition)) return;
  CAMPAIGNFACTIONPROFILE profile;
  if (!CAMPAIGNGETFACTIONPROFILE(state.FACTION, profile)) return;

  setCaption("campaign_briefing_mission", definition.TITLE);
  setCaption("campaign_briefing_progress", PRESENTATION.STANDALONEACTIVE ? std::string("STANDALONE MISSION")
                                                            : "MISSION " + std::to_string(runtime.MISSION + 1) +
                                                                  " OF " + std::to_string(CAMPAIGNMISSIONCOUNT));
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  if (!CLIENTCAMPAIGNREADINGREPORT(W, H)) {
    const int64_t bottom = wholeStoryAndOrders(textColumn(W, H), definition.STORYCONTEXT, definition.BRIEFING);
    if (H >= W && (W < 1280 || H < 720)) campaignreport::placeBriefingDetailBelow(bottom, W, H);
  }
  const bool training = definition.TRAINING != 0;
  const char* objectivesheading = training ? "OBJECTIVES" : "STANDING ORDERS";
  setCaption("campaign_briefing_objectives_heading", objectivesheading);
  const std::string objectives = placeObjectiveRows(runtime, state, training);

  const std::string fleet = "Command assignment: " + std::to_string(definition.FLEETCOUNT) + " vessel" +
                            (definition.FLEETCOUNT == 1 ? "" : "s");
  setCaption("campaign_briefing_officer",
             CAMPAIGNGETRANKCAPTION(state.RANKTIER) + " " + profile.PROTAGONIST + " | Callsign " + state.CALLSIGN);
  setCaption("campaign_briefing_fleet", fleet);
  setCaption("campaign_briefing_difficulty",
             "Tier " + std::to_string(CAMPAIGNGETFACTIONDIFFICULTYTIER(state.FACTION)) + "/9 | " +
                 CAMPAIGNGETFACTIONDOCTRINENAME(state.FACTION) + " | Complexity " +
                 std::to_string(CAMPAIGNGETMISSIONDIFFICULTYFORFACTION(state.FACTION, runtime.MISSION)));

  const int64_t count = objectivesInUse(runtime);
  const std::string summary = missionSystems(definition, runtime, state, count);
  const std::string shieldwarning = placeMechanicsRows(runtime, state, count, summary);
  const std::string note = placeNoteRows(definition, runtime);

  if (!CLIENTCAMPAIGNREPORTTEXTVISIBLE()) return;
  std::string text;
  text += CLIENTCAMPAIGNREPORTCAPTION("campaign_briefing_progress") + "\n\n";
  text += "SITUATION\n" + definition.STORYCONTEXT + "\n\n";
  text += "MISSION ORDERS\n" + definition.BRIEFING + "\n\n";
  text += std::string(objectivesheading) + objectives + "\n\n";
  text += "COMMAND ASSIGNMENT\n" + CLIENTCAMPAIGNREPORTCAPTION("campaign_briefing_officer") + "\n" + fleet + "\n" +
          CLIENTCAMPAIGNREPORTCAPTION("campaign_briefing_difficulty") + "\n\n";
  text += "MISSION SYSTEMS\n" + summary;
  if (!shieldwarning.empty()) text += "\n" + shieldwarning;
  text += "\n\n";
  text += CLIENTCAMPAIGNREPORTCAPTION("campaign_briefing_note_heading") + "\n" + note;
  CLIENTSETCAMPAIGNREPORTTEXT(text);
}
