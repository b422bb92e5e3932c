// The report screens' widgets and layouts; see reportlayout.h.
#include "client/campaign/reportlayout.h"

#include <algorithm>
#include <iterator>

#include "client/clientshared.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/text.h"

namespace {

constexpr CLIENTSCREEN BRIEFING = SCREENCAMPAIGNBRIEFING, DEBRIEF = SCREENCAMPAIGNDEBRIEF;

constexpr uint32_t PANELFILL = 0xFF141C2C, PANELBORDER = 0xFF5F7DA5, DETAILFILL = 0xFF1A2436,
                   DETAILBORDER = 0xFF46648A;
constexpr uint32_t HEADING = 0xFF96BEFF, MISSIONTEXT = 0xFFF5EBAA, STATUSTEXT = 0xFFFFDC78, PROGRESSTEXT = 0xFFB4C3D7,
                   ORDERSTEXT = 0xFFEBEBEB, OBJECTIVETEXT = 0xFFD2DCCD, NOTETEXT = 0xFFC8D2DC, RATINGTEXT = 0xFF78F5A0,
                   PLAINTEXT = 0xFFDCE1EB;

enum COLUMN : int64_t { MAINCOLUMN, DETAILCOLUMN, BESIDETITLE };

// One report label: its place in the compact layout (a detail row counts
// from the detail panel's top) and in the desktop layout, its creation
// caption and colour.
struct REPORTLABEL {
  const char* SUFFIX;
  int64_t COLUMN;
  int64_t COMPACTY, DESKTOPY;
  const char* CAPTION;
  uint32_t COLOUR;
};

const REPORTLABEL BRIEFINGLABELS[] = {
    {"title", MAINCOLUMN, 25, 82, "MISSION BRIEFING", HEADING},
    {"mission", MAINCOLUMN, 45, 112, "", MISSIONTEXT},
    {"progress", BESIDETITLE, 65, 112, "", PROGRESSTEXT},
    {"situation_heading", MAINCOLUMN, 91, 162, "SITUATION", HEADING},
    {"context_1", MAINCOLUMN, 111, 190, "", PLAINTEXT},
    {"context_2", MAINCOLUMN, 129, 214, "", PLAINTEXT},
    {"orders_heading", MAINCOLUMN, 151, 258, "MISSION ORDERS", HEADING},
    {"orders_1", MAINCOLUMN, 171, 286, "", ORDERSTEXT},
    {"orders_2", MAINCOLUMN, 189, 310, "", ORDERSTEXT},
    {"objectives_heading", MAINCOLUMN, 211, 358, "OBJECTIVES", HEADING},
    {"objective_0", MAINCOLUMN, 231, 386, "", OBJECTIVETEXT},
    {"objective_1", MAINCOLUMN, 249, 414, "", OBJECTIVETEXT},
    {"objective_2", MAINCOLUMN, 267, 442, "", OBJECTIVETEXT},
    {"objective_3", MAINCOLUMN, 285, 470, "", OBJECTIVETEXT},
    {"assignment_heading", DETAILCOLUMN, 12, 178, "COMMAND ASSIGNMENT", HEADING},
    {"officer", DETAILCOLUMN, 33, 210, "", ORDERSTEXT},
    {"fleet", DETAILCOLUMN, 51, 240, "", PLAINTEXT},
    {"difficulty", DETAILCOLUMN, 69, 270, "", PLAINTEXT},
    {"mechanics_heading", DETAILCOLUMN, 95, 320, "MISSION SYSTEMS", HEADING},
    {"mechanics_1", DETAILCOLUMN, 116, 350, "", PLAINTEXT},
    {"mechanics_2", DETAILCOLUMN, 134, 374, "", PLAINTEXT},
    {"note_heading", DETAILCOLUMN, 160, 424, "BEFORE LAUNCH", HEADING},
    {"note_1", DETAILCOLUMN, 181, 454, "", NOTETEXT},
    {"note_2", DETAILCOLUMN, 199, 478, "", NOTETEXT},
};

const REPORTLABEL DEBRIEFLABELS[] = {
    {"title", MAINCOLUMN, 25, 82, "MISSION DEBRIEF", HEADING},
    {"mission", MAINCOLUMN, 45, 112, "", MISSIONTEXT},
    {"rating", MAINCOLUMN, 71, 155, "", RATINGTEXT},
    {"score", MAINCOLUMN, 91, 184, "", PLAINTEXT},
    {"performance_heading", MAINCOLUMN, 123, 235, "PERFORMANCE RECORD", HEADING},
    {"objectives", MAINCOLUMN, 145, 265, "", PLAINTEXT},
    {"commands", MAINCOLUMN, 165, 295, "", PLAINTEXT},
    {"navigation", MAINCOLUMN, 185, 325, "", PLAINTEXT},
    {"science", MAINCOLUMN, 205, 355, "", PLAINTEXT},
    {"service", MAINCOLUMN, 225, 385, "", PLAINTEXT},
    {"damage", MAINCOLUMN, 245, 415, "", PLAINTEXT},
    {"review_heading", DETAILCOLUMN, 12, 178, "COMMAND REVIEW", HEADING},
    {"review_1", DETAILCOLUMN, 33, 210, "", PLAINTEXT},
    {"review_2", DETAILCOLUMN, 51, 234, "", PLAINTEXT},
    {"review_3", DETAILCOLUMN, 69, 258, "", PLAINTEXT},
    {"progress_heading", DETAILCOLUMN, 95, 286, "CAREER PROGRESSION", HEADING},
    {"progress_1", DETAILCOLUMN, 116, 318, "", PLAINTEXT},
    {"progress_2", DETAILCOLUMN, 134, 342, "", PLAINTEXT},
    {"next_heading", DETAILCOLUMN, 160, 394, "NEXT ASSIGNMENT", HEADING},
    {"next_1", DETAILCOLUMN, 181, 426, "", PLAINTEXT},
    {"next_2", DETAILCOLUMN, 199, 450, "", PLAINTEXT},
    {"next_3", DETAILCOLUMN, 217, 474, "", PLAINTEXT},
};

// One report button: its desktop x and width, and its creation caption.
struct REPORTBUTTON {
  const char* SUFFIX;
  int64_t DESKTOPX, DESKTOPWIDTH;
  const char* CAPTION;
};

const REPORTBUTTON BRIEFINGBUTTONS[] = {
    {"begin", 808, 150, "Begin Mission"},
    {"return", 974, 166, "Save and Main Menu"},
};
const REPORTBUTTON DEBRIEFBUTTONS[] = {
    {"continue", 124, 280, ""},
    {"retry", 420, 200, "Retry Mission"},
    {"exit", 636, 280, ""},
};

// The remembered layout pass.
struct LAYOUTMEMORY {
  int64_t WIDTH = 0, HEIGHT = 0;
  CLIENTSCREEN SCREEN = SCREENNONE;
  int64_t STANDALONE = 0;
};
LAYOUTMEMORY LAID;

const char* prefixOf(CLIENTSCREEN screen) { return screen == BRIEFING ? "campaign_briefing_" : "campaign_debrief_"; }

std::string idOf(CLIENTSCREEN screen, std::string_view suffix) { return prefixOf(screen) + std::string(suffix); }

template <size_t N>
std::pair<const REPORTLABEL*, size_t> span(const REPORTLABEL (&a)[N]) {
  return {a, N};
}

std::pair<const REPORTLABEL*, size_t> labelsOf(CLIENTSCREEN screen) {
  return screen == BRIEFING ? span(BRIEFINGLABELS) : span(DEBRIEFLABELS);
}

// The buttons the screen places in the reading and compact layouts: a
// standalone debrief offers only "continue".
int64_t buttonCount(CLIENTSCREEN screen) {
  if (screen == BRIEFING) return 2;
  return PRESENTATION.STANDALONEACTIVE ? 1 : 3;
}

const REPORTBUTTON* buttonsOf(CLIENTSCREEN screen) { return screen == BRIEFING ? BRIEFINGBUTTONS : DEBRIEFBUTTONS; }

void placeLabel(CLIENTSCREEN screen, const char* suffix, int64_t x, int64_t y) {
  SETWIDGETBOUNDS(idOf(screen, suffix), x, y, 0, 0);
}

// A row of the detail panel, placed just after the panel: it keeps to the
// panel's inside (a callsign or a mission's title at its limit ends in
// "..." there instead of running over the frame).
void placeDetailLabel(CLIENTSCREEN screen, const char* suffix, int64_t x, int64_t y) {
  const WIDGET_STRUCT_* fill = GUI_FINDWIDGET("campaign_report_detail_fill");
  const int64_t room = fill && fill->WIDTH > 0 ? fill->X + fill->WIDTH - x - 12 : 0;
  CLIENTPLACEWRAPPEDLABEL(idOf(screen, suffix), x, y, room, 1);
}

void noWrap(const std::string& id) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) LABEL_SETWORDWRAP(w, 0, 0);
}

// The placements common to the two label layouts: every label of the
// screen's table at the main-column x or the detail column's.
void placeLabels(CLIENTSCREEN screen, int64_t mainx, int64_t detailx, int64_t detailtop, bool compact, int64_t offset) {
  const auto [labels, count] = labelsOf(screen);
  for (size_t i = 0; i < count; ++i) {
    const REPORTLABEL& l = labels[i];
    if (compact) {
      if (l.COLUMN == DETAILCOLUMN)
        placeDetailLabel(screen, l.SUFFIX, detailx, detailtop + l.COMPACTY);
      else
        placeLabel(screen, l.SUFFIX, mainx, l.COMPACTY);
    } else if (l.COLUMN == DETAILCOLUMN) {
      placeDetailLabel(screen, l.SUFFIX, detailx, l.DESKTOPY);
    } else if (l.COLUMN == BESIDETITLE) {
      placeLabel(screen, l.SUFFIX, offset + 994, l.DESKTOPY);
    } else {
      placeLabel(screen, l.SUFFIX, mainx, l.DESKTOPY);
    }
  }
}

// A row of equal buttons from x, `gap` apart.
void placeButtonRow(CLIENTSCREEN screen, int64_t x, int64_t y, int64_t width, int64_t height, int64_t gap) {
  const REPORTBUTTON* buttons = buttonsOf(screen);
  const int64_t n = buttonCount(screen);
  for (int64_t i = 0; i < n; ++i) SETWIDGETBOUNDS(idOf(screen, buttons[i].SUFFIX), x + i * (width + gap), y, width, height);
}

void CLIENTLAYOUTREADINGCAMPAIGNREPORT(CLIENTSCREEN screen, int64_t W, int64_t H) {
  const int64_t N = std::min<int64_t>(W - 24, 760);
  const int64_t L = (W - N) / 2;
  const int64_t X = L + 10;
  const int64_t C = N - 20;
  CLIENTPLACEFRAME("campaign_report_panel", L, 12, N, H - 24);
  placeLabel(screen, "title", X, 22);
  int64_t T = 0;
  if (W > 559) {
    CLIENTPLACEWRAPPEDLABEL(idOf(screen, "mission"), X + 150, 22, C - 150, 2);
    T = 58;
  } else {
    CLIENTPLACEWRAPPEDLABEL(idOf(screen, "mission"), X, 42, C, 2);
    T = 80;
  }
  SETWIDGETBOUNDS("campaign_report_text", X, T, C, (H - 104) - T - 6);
  CLIENTPLACEWRAPPEDLABEL(idOf(screen, "status"), X, H - 104, C, 2);
  const int64_t n = buttonCount(screen);
  int64_t B = (C - 6 * (n - 1)) / n;
  if (W > 559) B = std::min<int64_t>(B, 210);
  placeButtonRow(screen, X, H - 68, B, 46, 6);
}

// The compact layout's portrait detail panel: its top for short texts, the
// gap it keeps from the status line, and the room its rows need.
constexpr int64_t PORTRAITBRIEFINGDETAILTOP = 306, PORTRAITDEBRIEFDETAILTOP = 280, STATUSGAP = 6, DETAILROOM = 232;

void CLIENTLAYOUTCOMPACTCAMPAIGNREPORT(CLIENTSCREEN screen, int64_t W, int64_t H) {
  const bool portrait = H >= W;
  CLIENTPLACEFRAME("campaign_report_panel", 12, 12, W - 24, H - 24);
  const int64_t DX = portrait ? 24 : W - 356;
  const int64_t DY = portrait ? (screen == BRIEFING ? PORTRAITBRIEFINGDETAILTOP : PORTRAITDEBRIEFDETAILTOP) : 62;
  const int64_t detailwidth = portrait ? W - 48 : 332;
  CLIENTPLACEFRAME("campaign_report_detail", DX, DY, detailwidth, (H - 98) - DY - STATUSGAP);
  placeLabels(screen, 24, DX + 12, DY, true, 0);
  // One line between the detail panel and the buttons, inside the frame.
  CLIENTPLACEWRAPPEDLABEL(idOf(screen, "status"), 24, H - 98, W - 48, 1);
  const int64_t n = buttonCount(screen);
  int64_t B = (W - 48 - 12 * (n - 1)) / n;
  if (!portrait) B = std::min<int64_t>(B, 210);
  placeButtonRow(screen, 24, H - 70, B, 46, 12);
}

}  // namespace

int64_t campaignreport::briefingColumnFloor(int64_t H) { return (H - 98) - STATUSGAP - DETAILROOM; }

void campaignreport::placeBriefingDetailBelow(int64_t bottom, int64_t W, int64_t H) {
  const int64_t top = std::max(PORTRAITBRIEFINGDETAILTOP, bottom + 3);
  CLIENTPLACEFRAME("campaign_report_detail", 24, top, W - 48, (H - 98) - top - STATUSGAP);
  for (const REPORTLABEL& l : BRIEFINGLABELS)
    if (l.COLUMN == DETAILCOLUMN) placeDetailLabel(BRIEFING, l.SUFFIX, 36, top + l.COMPACTY);
}

namespace {

// The desktop layout's detail panel.
constexpr int64_t DESKTOPDETAILTOP = 148, DESKTOPDETAILWIDTH = 376, DESKTOPDETAILHEIGHT = 404;

void layoutDesktop(CLIENTSCREEN screen, int64_t W, int64_t H) {
  const int64_t O = (W - 1280) / 2;
  CLIENTPLACEFRAME("campaign_report_panel", O + 84, 52, 1112, H - 104);
  CLIENTPLACEFRAME("campaign_report_detail", O + 780, DESKTOPDETAILTOP, DESKTOPDETAILWIDTH, DESKTOPDETAILHEIGHT);
  placeLabels(screen, O + 124, O + 808, 0, false, O);
  // The status keeps to the detail panel's inside, on as many lines as are
  // left below the panel's last row (two at least), raised so that the last
  // ends above its frame: a save's cause is said after the file.
  const int64_t pitch = BACKEND_GETTEXTHEIGHT() + 2, bottom = DESKTOPDETAILTOP + DESKTOPDETAILHEIGHT - 6;
  const int64_t lastRow = (screen == BRIEFING ? BRIEFINGLABELS[std::size(BRIEFINGLABELS) - 1].DESKTOPY
                                              : DEBRIEFLABELS[std::size(DEBRIEFLABELS) - 1].DESKTOPY) + pitch;
  const int64_t lines = std::max<int64_t>(2, (bottom - lastRow) / pitch);
  CLIENTPLACEWRAPPEDLABEL(idOf(screen, "status"), O + 808, bottom - (lines * pitch - 2),
                          DESKTOPDETAILWIDTH - 28 - 12, lines);
  // Every debrief button is placed, standalone or not: the show and hide
  // step decides which of them appear.
  const REPORTBUTTON* buttons = buttonsOf(screen);
  const int64_t n = screen == BRIEFING ? 2 : 3;
  for (int64_t i = 0; i < n; ++i)
    SETWIDGETBOUNDS(idOf(screen, buttons[i].SUFFIX), O + buttons[i].DESKTOPX, H - 130, buttons[i].DESKTOPWIDTH, 44);
}

void createScreen(CLIENTSCREEN screen) {
  const auto [labels, count] = labelsOf(screen);
  for (size_t i = 0; i < count; ++i) {
    const REPORTLABEL& l = labels[i];
    const int64_t x = l.COLUMN == DETAILCOLUMN ? 808 : (l.COLUMN == BESIDETITLE ? 994 : 124);
    CLIENTADDLABEL(idOf(screen, l.SUFFIX), x, l.DESKTOPY, l.CAPTION, l.COLOUR);
  }
  CLIENTADDLABEL(idOf(screen, "status"), 808, 530, "", STATUSTEXT);
  const REPORTBUTTON* buttons = buttonsOf(screen);
  const int64_t n = screen == BRIEFING ? 2 : 3;
  for (int64_t i = 0; i < n; ++i)
    CLIENTADDBUTTON(idOf(screen, buttons[i].SUFFIX), buttons[i].DESKTOPX, 590, buttons[i].DESKTOPWIDTH, 44,
                    buttons[i].CAPTION);
  // Escape saves and goes to the main menu, as the last button does.
  CLIENTSETWAYBACK(idOf(screen, buttons[n - 1].SUFFIX));
}

}  // namespace

void CLIENTCREATECAMPAIGNREPORTWIDGETS() {
  CLIENTADDPANEL("campaign_report_panel", 84, 52, 1112, 616, PANELFILL, PANELBORDER);
  CLIENTADDPANEL("campaign_report_detail", 780, 148, 376, 404, DETAILFILL, DETAILBORDER);
  CLIENTCREATECAMPAIGNREPORTTEXT();
  createScreen(BRIEFING);
  createScreen(DEBRIEF);
  // Laid out afresh on the first report frame, whatever the size.
  LAID = LAYOUTMEMORY{};
}

void CLIENTLAYOUTCAMPAIGNREPORT(CLIENTSCREEN screen) {
  if (screen != BRIEFING && screen != DEBRIEF) return;
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const LAYOUTMEMORY now{W, H, screen, PRESENTATION.STANDALONEACTIVE};
  if (now.WIDTH == LAID.WIDTH && now.HEIGHT == LAID.HEIGHT && now.SCREEN == LAID.SCREEN &&
      now.STANDALONE == LAID.STANDALONE)
    return;
  LAID = now;
  // Escape takes the debrief's last way out that shows: a standalone
  // mission's debrief hides "exit" and leaves by "continue".
  if (screen == DEBRIEF) {
    CLIENTSETWAYBACK(idOf(DEBRIEF, "exit"), PRESENTATION.STANDALONEACTIVE == 0);
    CLIENTSETWAYBACK(idOf(DEBRIEF, "continue"), PRESENTATION.STANDALONEACTIVE != 0);
  }
  if (CLIENTCAMPAIGNREADINGREPORT(W, H)) {
    CLIENTLAYOUTREADINGCAMPAIGNREPORT(screen, W, H);
    return;
  }
  // The reading layout wraps these two; the label layouts show one line.
  noWrap(idOf(screen, "mission"));
  noWrap(idOf(screen, "status"));
  if (W < 1280 || H < 720)
    CLIENTLAYOUTCOMPACTCAMPAIGNREPORT(screen, W, H);
  else
    layoutDesktop(screen, W, H);
}

void CLIENTCREATECAMPAIGNREPORTTEXT() {
  WIDGET_STRUCT_* box = TEXTBOX_CREATE("campaign_report_text", "", 0, 0, 0, 0, -1, -1, TEXTBOXSCROLLBARNEEDED);
  if (!box) return;
  TEXTBOX_SETREADONLY(box, -1);
  TEXTBOX_SETCARETVISIBLE(box, 0);
  TEXTBOX_SETFONT(box, 0);
  TEXTBOX_SETLINESPACING(box, 2);
  GUI_ADDWIDGET(box);
}

void CLIENTSETCAMPAIGNREPORTTEXT(std::string_view text) {
  WIDGET_STRUCT_* box = GUI_FINDWIDGET("campaign_report_text");
  if (!box || !TEXTBOX_DATA(box) || TEXTBOX_TEXTEQUALS(box, text)) return;
  TEXTBOX_SETTEXT(box, text, true);
  (void)TEXTBOX_SETCURSORPOSITION(box, 0, false);  // the report's own box
}

bool CLIENTCAMPAIGNREPORTTEXTVISIBLE() {
  const WIDGET_STRUCT_* box = GUI_FINDWIDGET("campaign_report_text");
  return box && box->VISIBLE;
}

std::string CLIENTCAMPAIGNREPORTCAPTION(std::string_view id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && LABEL_ISLABEL(w) ? LABEL_GETTEXT(w) : std::string();
}
