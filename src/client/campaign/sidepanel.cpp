// The campaign side panel; see sidepanel.h.
#include "client/campaign/sidepanel.h"

#include <algorithm>
#include <string>

#include "campaign/factions.h"
#include "client/campaign/reportbutton.h"
#include "client/campaign/reportrows.h"
#include "client/clientshared.h"
#include "client/operations/energymetrics.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/text.h"

using campaignrows::setCaption;

namespace {

const char* const OBJECTIVELABELS[4] = {"campaign_objective_0", "campaign_objective_1", "campaign_objective_2",
                                        "campaign_objective_3"};
const char* const DETAILLABELS[4] = {"campaign_objective_detail_0", "campaign_objective_detail_1",
                                     "campaign_objective_detail_2", "campaign_objective_detail_3"};
// The action buttons in their placing order.
const char* const ACTIONBUTTONS[6] = {"campaign_scan",     "campaign_hail", "campaign_tow",
                                      "campaign_transfer", "campaign_dock", "campaign_reply"};

const char* stateWord(int64_t state) {
  switch (state) {
    case CAMPAIGNOBJECTIVENEXT: return "NEXT";
    case CAMPAIGNOBJECTIVEDONE: return "DONE";
    case CAMPAIGNOBJECTIVEFAILED: return "FAILED";
    default: return "OPEN";
  }
}

void setActive(std::initializer_list<const char*> ids, bool show) {
  for (const char* id : ids) SETWIDGETACTIVE(id, show ? -1 : 0);
}

int64_t labelTextWidth(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && LABEL_ISLABEL(w) ? BACKEND_GETTEXTWIDTH(LABEL_GETTEXT(w)) : 0;
}

// The room kept between the last row of actions and the panel's frame.
constexpr int64_t ACTIONMARGIN = 10;

// The panel's geometry, with the defaults of every screen.
struct PANELPLACES {
  int64_t PX = 0, PY = 0, PW = 0, PH = 0;
  int64_t CX = 0, TY = 0, RX = 0, RY = 0, TW = 0;
  int64_t OY = 0, OW = 0, OC = 1, RS = 0;
  int64_t AX = 0, AY = 0, AC = 2, G = 8, BW = 0, BH = 34, AR = 44;
  const char* HEADING = "MISSION ACTIONS";
};

void energyPlaces(PANELPLACES& p, int64_t rows, bool stacked, int64_t pageheight) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  p.PX = 760, p.PY = 360, p.PW = 480, p.PH = 332, p.CX = 784, p.TY = 384, p.RY = 408, p.OY = 440, p.RS = 34;
  if (rows < 0) {
    if (W > 1280) {
      p.PX += (W - 1280) / 2;
      p.CX += (W - 1280) / 2;
    }
    return;
  }
  p.RS = 29;
  if (stacked) {
    p.PX = 12;
    p.PY = CLIENTENERGYMISSIONTOP(H, rows);
    if (pageheight > 0) {
      p.PY = pageheight + 8;
      p.RS = 2 * BACKEND_GETTEXTHEIGHT() + 4;
    }
    p.PW = W - 24;
    p.PH = 108;
    p.OC = 2;
  } else {
    p.PW = 284;
    p.PX = W - 296;
    p.PY = 240;
    p.PH = H - 252;
  }
  p.CX = p.PX + 12;
  p.TY = p.PY + 10;
  p.RY = p.PY + 28;
  p.OY = p.PY + 48;
  p.OW = p.PW - 24;
  if (p.OC == 2) {
    // Two columns below the table: the rank moves beside the title.
    p.OW = (p.PW - 36) / 2;
    p.RX = p.CX + p.OW + 12;
    p.RY = p.TY;
    p.OY = p.PY + 34;
  }
}

void operationsPlaces(PANELPLACES& p, const OPERATIONSMISSIONMEASURE* m) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  p.PX = OPERATIONSSTATE.OPERATIONSMAPWIDTH + 8, p.PY = OPERATIONSSTATE.OPERATIONSMAPTOP,
  p.PW = CLIENTOPSMISSIONWIDTH(W, H), p.PH = 330;
  p.CX = p.PX + 16, p.TY = p.PY + 14, p.RY = p.PY + 36, p.OY = p.PY + 60, p.RS = 31;
  p.AX = p.PX + 16, p.AY = p.PY + 206;
  if (m && m->OBJECTIVEWIDTH > 0) {
    const bool narrow = CLIENTOPSSTACKED(W, H) || m->PHONE;
    if (narrow) {
      // Below the map, the actions in its right half.
      p.PX = 8;
      p.PY = OPERATIONSSTATE.OPERATIONSMAPTOP + OPERATIONSSTATE.OPERATIONSMAPHEIGHT + 8;
      p.PW = W - 16;
      p.BH = 46;
      p.AX = p.PX + p.PW / 2 + 4;
    } else {
      p.BH = 30;
      p.AX = p.PX + 12;
      p.HEADING = "";
    }
    p.PH = m->PANELHEIGHT;
    p.CX = p.PX + 12, p.TY = p.PY + 10, p.RY = p.PY + 28, p.OY = p.PY + m->OBJECTIVETOP;
    p.OW = m->OBJECTIVEWIDTH;
    p.AY = p.PY + m->ACTIONSTOP;
    p.AC = 3, p.G = 6, p.AR = p.BH + 6;
    if (m->PHONE || m->RANKBESIDETITLE) {
      p.RX = p.PX + p.PW - labelTextWidth("campaign_rank") - 12;
      p.RY = p.TY;
      p.TW = p.RX - p.CX - 6;
    }
    if (m->PHONE) {
      // The actions pop up above the panel, never above the map's top.
      p.OC = 2;
      p.AX = p.CX;
      p.HEADING = "";
      const int64_t FH = 2 * p.BH + p.G + 16;
      int64_t FY = p.PY - FH - 8;
      if (FY < OPERATIONSSTATE.OPERATIONSMAPTOP) FY = OPERATIONSSTATE.OPERATIONSMAPTOP;
      CLIENTPLACEFRAME("campaign_phone_actions", p.PX, FY, p.PW, FH);
      p.AY = FY + 8;
    }
  }
  p.BW = (p.PX + p.PW - p.AX - p.G * (p.AC - 1) - 16) / p.AC;
  // The panel holds its last row of actions inside its frame, clear of the
  // frame's line, whatever the rows and their pitch come to.
  const int64_t rows = (6 + p.AC - 1) / p.AC;
  const int64_t actionsBottom = p.AY + (rows - 1) * p.AR + p.BH + ACTIONMARGIN;
  if (!(m && m->PHONE) && actionsBottom > p.PY + p.PH) p.PH = actionsBottom - p.PY;
}

// The pixels an objective's row has where it is split over two labels (the
// desktop panels of the operations and energy screens): the inner width of
// the narrower panel, taken from the places the layout gives them rather
// than from the widgets, which the screen before may still have placed, so
// that no row is split for a panel it does not stand in.
int64_t objectiveRoom() {
  int64_t room = 0;
  for (const bool energy : {false, true}) {
    PANELPLACES p;
    if (energy)
      energyPlaces(p, -1, false, 0);
    else
      operationsPlaces(p, nullptr);
    const int64_t inner = p.OW > 0 ? p.OW : p.PW - 2 * (p.CX - p.PX);
    room = room == 0 ? inner : std::min(room, inner);
  }
  return room;
}

}  // namespace

void UPDATECAMPAIGNOBJECTIVEWIDGETS(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, bool single) {
  if (!runtime.ACTIVE) return;
  CAMPAIGNMISSIONDEFINITION definition;
  if (!CAMPAIGNGETMISSIONFORFACTION(state.FACTION, runtime.MISSION, definition)) return;
  setCaption("campaign_mission_title", "Mission " + std::to_string(runtime.MISSION + 1) + ": " + definition.TITLE);
  setCaption("campaign_rank", "Rank: " + CAMPAIGNGETRANKCAPTION(state.RANKTIER));
  for (int64_t n = 0; n < 4; ++n) {
    std::string row;
    CAMPAIGNMISSIONOBJECTIVEDEFINITION objective;
    int64_t progress = 0, objectivestate = 0;
    if (CAMPAIGNMISSIONORDERVISIBLE(runtime, state, n) &&
        CAMPAIGNMISSIONGETOBJECTIVE(runtime, state, n, objective, progress, objectivestate))
      row = std::to_string(n + 1) + ". " + stateWord(objectivestate) + " " + std::to_string(progress) + "/" +
            std::to_string(objective.REQUIRED) + " " + objective.TEXT;
    if (single) {
      setCaption(OBJECTIVELABELS[n], row);
      setCaption(DETAILLABELS[n], "");
    } else {
      campaignrows::setTwoRows(OBJECTIVELABELS[n], DETAILLABELS[n], row, objectiveRoom());
    }
  }
}

void SETCAMPAIGNWIDGETLAYOUT(CLIENTSCREEN screen, const OPERATIONSMISSIONMEASURE* measure, int64_t energyrows,
                             bool energystacked, int64_t energypageheight) {
  const bool energy = screen == SCREENENERGYALLOCATION;
  PANELPLACES p;
  if (energy)
    energyPlaces(p, energyrows, energystacked, energypageheight);
  else
    operationsPlaces(p, measure);
  SETWIDGETBOUNDS("campaign_panel_fill", p.PX, p.PY, p.PW, p.PH);
  SETWIDGETBOUNDS("campaign_panel_border", p.PX, p.PY, p.PW, p.PH);
  // Without a measured column the texts take the panel's inside: a wrap of
  // 0 would let a long title run on to the canvas's edge, over the frame.
  if (p.OW == 0) p.OW = p.PW - 2 * (p.CX - p.PX);
  if (p.TW == 0) p.TW = p.OW;
  CLIENTPLACEWRAPPEDLABEL("campaign_mission_title", p.CX, p.TY, p.TW, 1);
  if (p.RX == 0) p.RX = p.CX;
  SETWIDGETBOUNDS("campaign_rank", p.RX, p.RY, 0, 0);
  const bool measured = !energy && measure && measure->OBJECTIVEWIDTH > 0;
  for (int64_t n = 0; n < 4; ++n) {
    const int64_t offset = measured ? measure->OBJECTIVEOFFSET[n] : (n / p.OC) * p.RS;
    const int64_t x = (n % p.OC) * (p.OW + 12) + p.CX;
    CLIENTPLACEWRAPPEDLABEL(OBJECTIVELABELS[n], x, p.OY + offset, p.OW, 2);
    SETWIDGETBOUNDS(DETAILLABELS[n], x, p.OY + offset + 14, 0, 0);
  }
  if (energy) return;  // the energy screen shows no actions
  SETLABELCAPTION("campaign_actions_heading", p.HEADING);
  SETWIDGETBOUNDS("campaign_actions_heading", p.AX, p.AY - 24, 0, 0);
  for (int64_t j = 0; j < 6; ++j)
    SETWIDGETBOUNDS(ACTIONBUTTONS[j], p.AX + (j % p.AC) * (p.BW + p.G), p.AY + (j / p.AC) * p.AR, p.BW, p.BH);
  // The longest caption takes its short form where three narrow columns
  // leave it no room.
  CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("campaign_transfer", "Transfer Crew", "Transfer");
}

void SETCAMPAIGNOBJECTIVEWIDGETSACTIVE(bool show) {
  setActive({"campaign_panel_fill", "campaign_panel_border", "campaign_mission_title", "campaign_rank"}, show);
  for (int64_t n = 0; n < 4; ++n) {
    SETWIDGETACTIVE(OBJECTIVELABELS[n], show ? -1 : 0);
    SETWIDGETACTIVE(DETAILLABELS[n], show ? -1 : 0);
  }
}

void SETCAMPAIGNACTIONWIDGETSACTIVE(bool show) {
  if (show) SETBUTTONCAPTION("campaign_reply", CLIENTUSESCAMPAIGNPACING() ? "Reply" : "Reply to Target");
  setActive({"campaign_actions_heading", "campaign_scan", "campaign_hail", "campaign_reply", "campaign_tow",
             "campaign_transfer", "campaign_dock"},
            show);
}

void SETCAMPAIGNACTIONWIDGETSENABLED(bool enable) {
  for (const char* id : {"campaign_actions_toggle", "campaign_scan", "campaign_hail", "campaign_reply", "campaign_tow",
                         "campaign_transfer", "campaign_dock"})
    SETWIDGETENABLED(id, enable ? -1 : 0);
}

void SETCAMPAIGNWIDGETSACTIVE(bool show) {
  SETCAMPAIGNOBJECTIVEWIDGETSACTIVE(show);
  SETCAMPAIGNACTIONWIDGETSACTIVE(show);
}
