// The main menu's layout: the desktop, compact landscape (and its short
// form), portrait (its short and phone forms) and the compact arrangement of
// the earlier game's data, placed only when the canvas, the library or the
// save's existence changed (see mainmenu.h).
#include <algorithm>
#include <string>

#include "campaign/catalogrecords.h"
#include "client/clientseam.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/textfit.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/mainmenu.h"
#include "client/screens/screenstate.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "platform/display.h"
#include "platform/text.h"

// The inputs of the last placement; all 0 before the first.
static int64_t LAYOUTW = 0, LAYOUTH = 0, LAYOUTORIG = 0, LAYOUTSAVE = 0, LAYOUTNOTICE = 0;

void MAINMENULAYOUTRESET() { LAYOUTW = LAYOUTH = LAYOUTORIG = LAYOUTSAVE = LAYOUTNOTICE = 0; }

// The lines the menu's notice may take: a failed save names its file and its
// reason, and the reason must show at every size.
static constexpr int64_t NOTICELINESWIDE = 2, NOTICELINESPORTRAIT = 3;

static const char* const STORYLINES[9] = {
    "main_campaign_missions",    "main_campaign_features",    "main_campaign_story",
    "main_campaign_backstory_4", "main_campaign_backstory_5", "main_campaign_backstory_6",
    "main_campaign_backstory_7", "main_campaign_backstory_8", "main_campaign_backstory_9",
};

static const char* const ORIGINALLINES[4] = {"main_original_library", "main_original_scenarios",
                                             "main_original_rules", "main_original_boundary"};

static void setTitleScale(int64_t percent) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET("vdc_title")) LABEL_SETFONTSCALEPERCENT(w, percent);
}

void CLIENTLAYOUTCOMPACTORIGINALMENU(int64_t W, int64_t H) {
  const int64_t CW = std::min<int64_t>(W - 32, 800);
  const int64_t left = (W - CW) / 2;
  int64_t top, panelx, panelw, BW, panely, buttonsy;
  if (W <= 603) {
    top = (H - 430) / 2 + 16;
    panelx = left;
    panelw = CW;
    BW = CW;
    panely = top + 48;
    buttonsy = panely + 196;
  } else {
    top = (H - 237) / 2 + 16;
    BW = 236;
    panelx = left + BW + 16;
    panelw = CW - BW - 16;
    panely = top;
    buttonsy = top + 51;
  }
  SETWIDGETBOUNDS("vdc_title", left, top, 0, 0);
  SETWIDGETBOUNDS("vdc_subtitle", left, top + 22, 0, 0);
  CLIENTPLACEFRAME("main_campaign_panel", panelx, panely, panelw, 184);
  SETWIDGETBOUNDS("main_original_heading", panelx + 14, panely + 13, 0, 0);
  for (int64_t i = 0; i < 4; ++i)
    CLIENTPLACEWRAPPEDLABEL(ORIGINALLINES[i], panelx + 14, panely + 40 + 34 * i, panelw - 28, 2);
  const int64_t HW = (BW - 8) / 2;
  SETWIDGETBOUNDS("main_custom_game", left, buttonsy, BW, 46);
  SETWIDGETBOUNDS("main_audio_toggle", left, buttonsy + 54, HW, 46);
  SETWIDGETBOUNDS("main_options", left + HW + 8, buttonsy + 54, HW, 46);
  SETWIDGETBOUNDS("main_exit", left, buttonsy + 108, BW, 46);
}

namespace {

enum ARRANGEMENT { DESKTOP, COMPACT, SHORTLANDSCAPE, PORTRAIT };

struct MENUPARAMETERS {
  int64_t L, TITLEY, SUBTITLEY, CALLSIGNLABELY, CALLSIGNY, CALLSIGNH, CALLSIGNX, LW;
  int64_t PX, PY, PW, PH, FX, FY, FW, FH, DX, IY, A, S, HEADINGWRAP, STATUSY, STATUSWRAP, NX, BT, BS;
  int64_t OY;  // the compact landscape's block, centred down a taller canvas
};

// The desktop's places: the content panel right of the call sign, the
// earlier data's call sign below its lines.
MENUPARAMETERS desktopParameters(bool orig, int64_t o) {
  MENUPARAMETERS p{};
  p.L = o + 96;
  p.TITLEY = 82;
  p.SUBTITLEY = 124;
  p.CALLSIGNLABELY = orig ? 540 : 146;
  p.CALLSIGNY = orig ? 568 : 166;
  p.CALLSIGNH = orig ? 34 : 42;
  p.CALLSIGNX = p.L;
  p.LW = 360;
  p.PX = o + 520;
  p.PY = 180;
  p.PW = 620;
  p.PH = 390;
  p.FX = o + 548;
  p.FY = 218;
  p.FW = 236;
  p.FH = orig ? 162 : p.PY + p.PH - p.FY - 16;
  p.DX = o + 812;
  p.IY = 220;
  p.A = 74;
  p.S = 24;
  p.STATUSY = 594;
  p.STATUSWRAP = p.PW;
  p.NX = o + 558;
  return p;
}

// The compact and short landscapes: the panel fills the window beside a
// column of 246.
MENUPARAMETERS landscapeParameters(bool isShort, int64_t W, int64_t canvasH) {
  MENUPARAMETERS p{};
  // A canvas taller than the design block (a square window) keeps the
  // block's height, in its middle, as every other screen does.
  const int64_t H = std::min<int64_t>(canvasH, 720);
  p.OY = (canvasH - H) / 2;
  p.L = 24;
  p.TITLEY = isShort ? 16 : 24;
  p.SUBTITLEY = isShort ? 38 : 48;
  p.CALLSIGNLABELY = isShort ? 62 : 78;
  p.CALLSIGNY = isShort ? 80 : 98;
  p.CALLSIGNH = 38;
  p.CALLSIGNX = p.L;
  p.LW = 246;
  p.PX = p.L + 264;
  p.PY = p.TITLEY;
  p.PW = W - p.PX - p.L;
  p.PH = H - p.TITLEY - 48;
  p.FX = p.PX + 16;
  p.FY = p.TITLEY + 42;
  p.FW = 174;
  p.FH = H - p.TITLEY - 106;
  p.DX = p.PX + 206;
  p.IY = p.TITLEY + 42;
  p.A = 57;
  p.S = 20;
  p.STATUSY = H - 38;
  p.STATUSWRAP = p.PW;
  p.NX = p.PX + 16;
  for (int64_t* y : {&p.TITLEY, &p.SUBTITLEY, &p.CALLSIGNLABELY, &p.CALLSIGNY, &p.PY, &p.FY, &p.IY, &p.STATUSY}) *y += p.OY;
  return p;
}

// A phone's portrait: the panel across the window, the buttons below it.
void phoneParameters(MENUPARAMETERS& p, int64_t W, int64_t H, int64_t noticeroom) {
  p.L = 14;
  p.TITLEY = 14;
  p.SUBTITLEY = 32;
  p.CALLSIGNLABELY = 51;
  p.CALLSIGNY = 67;
  p.CALLSIGNH = 38;
  p.PX = 14;
  p.PY = 113;
  p.PW = W - 28;
  p.PH = std::min<int64_t>(H - 393, 400) - noticeroom;
  p.CALLSIGNX = p.L;
  p.LW = p.PW;
  p.FX = p.PX + 12;
  p.FY = p.PY + 33;
  p.FW = 134;
  p.FH = p.PH - 45;
  p.DX = p.PX + 156;
  p.IY = p.PY + 33;
  p.HEADINGWRAP = p.LW - 172;
  p.STATUSY = p.PY + p.PH + 6;
  p.STATUSWRAP = p.PW;
  p.BT = p.PY + p.PH + 24 + noticeroom;
  p.BS = 50;
}

// A taller portrait; a short one sets the call sign beside the title.
void tallParameters(MENUPARAMETERS& p, bool shortportrait, int64_t W, int64_t H, int64_t noticeroom) {
  p.L = 18;
  p.TITLEY = 18;
  p.SUBTITLEY = 41;
  p.CALLSIGNLABELY = shortportrait ? 18 : 68;
  p.CALLSIGNY = shortportrait ? 38 : 88;
  p.CALLSIGNH = 40;
  p.PX = 18;
  p.PY = shortportrait ? 90 : 144;
  p.PW = W - 36;
  p.PH = (shortportrait ? 300 : 320) + std::max<int64_t>(0, std::min<int64_t>(H - 800, 96)) - noticeroom;
  p.CALLSIGNX = shortportrait ? p.L + p.PW / 2 + 6 : p.L;
  p.LW = shortportrait ? p.PW - p.PW / 2 - 6 : 360;
  p.FX = p.PX + 14;
  p.FY = p.PY + 36;
  p.FW = 178;
  p.FH = p.PH - 50;
  p.DX = p.PX + 208;
  p.IY = p.PY + 36;
  p.STATUSY = p.PY + p.PH + 10;
  p.STATUSWRAP = p.PW;
  p.BT = p.PY + p.PH + 33 + noticeroom;
  p.BS = shortportrait ? 50 : 54;
}

MENUPARAMETERS parameters(ARRANGEMENT a, bool phone, bool shortportrait, bool orig, int64_t W, int64_t H, int64_t o,
                          bool notice) {
  switch (a) {
    case DESKTOP: return desktopParameters(orig, o);
    case COMPACT:
    case SHORTLANDSCAPE: return landscapeParameters(a == SHORTLANDSCAPE, W, H);
    case PORTRAIT: break;
  }
  MENUPARAMETERS p{};
  // Under a portrait panel the notice has one line; while it shows, the
  // panel gives up the rest of its lines.
  const int64_t noticeroom = notice ? (NOTICELINESPORTRAIT - 1) * (BACKEND_GETTEXTHEIGHT() + 2) : 0;
  if (phone)
    phoneParameters(p, W, H, noticeroom);
  else
    tallParameters(p, shortportrait, W, H, noticeroom);
  p.A = shortportrait ? 52 : 57;
  p.S = shortportrait ? 18 : 20;
  p.NX = 32;
  return p;
}

// The nine buttons in placement order.
const char* const BUTTONORDER[9] = {"main_new_campaign", "main_continue_campaign", "main_multiplayer",
                                    "main_custom_game",  "main_campaign_editor",   "main_campaign_edition",
                                    "main_audio_toggle", "main_options",           "main_exit"};

void placeButtons(ARRANGEMENT a, const MENUPARAMETERS& p, bool phone, bool orig, bool save, int64_t o) {
  const char* order[9];
  for (int64_t i = 0; i < 9; ++i) order[i] = BUTTONORDER[i];
  if (!orig && save) std::swap(order[0], order[1]);
  static const int64_t DESKTOPY[9] = {220, 274, 328, 400, 626, 626, 500, 500, 454};
  static const int64_t COMPACTY[9] = {150, 198, 246, 294, 390, 390, 438, 438, 342};
  static const int64_t SHORTY[9] = {128, 174, 220, 220, 266, 266, 312, 312, 358};
  for (int64_t i = 0; i < 9; ++i) {
    const std::string id = order[i];
    int64_t x = p.L, y = 0, w = 0, h = 0;
    switch (a) {
      case DESKTOP:
        y = DESKTOPY[i];
        if (orig && id == "main_custom_game") y = 220;
        if (orig && id == "main_exit") y = 274;
        w = 360;
        h = 42;
        if (i >= 4 && i <= 7) {
          w = 174;
          if (i % 2) x = o + 282;
        }
        if (i == 6 || i == 7) h = 28;
        break;
      case COMPACT:
      case SHORTLANDSCAPE: {
        y = (a == COMPACT ? COMPACTY[i] : SHORTY[i]) + p.OY;
        w = p.LW;
        h = 42;
        const int64_t firstHalved = a == COMPACT ? 4 : 2;
        if (i >= firstHalved && i <= 7) {
          w = (p.LW - 8) / 2;
          if (i % 2) x += w + 8;
        }
        break;
      }
      case PORTRAIT: {
        const int64_t CW = (p.PW - 10) / 2;
        y = p.BT + (i / 2) * p.BS;
        x = p.L + (i % 2) * (CW + 10);
        w = CW;
        h = 46;
        if (i == 0 && !save) w = p.PW;
        if (phone && id == "main_exit") w = p.PW;
        break;
      }
    }
    SETWIDGETBOUNDS(id, x, y, w, h);
  }
}

}  // namespace

void CLIENTLAYOUTMAINMENU(int64_t selectedfaction) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const int64_t orig = CLIENTUSESORIGINALDATA() ? -1 : 0;
  // Only a portrait layout gives the notice room of the panel's; the others
  // keep their places whether it shows or not.
  const bool tall = W < H && W < 1280;
  const int64_t notice = tall && !OPERATIONSSTATE.MAINMENUSTATUSTEXT.empty() ? -1 : 0;
  if (W == LAYOUTW && H == LAYOUTH && orig == LAYOUTORIG && SCREENSTATE.CAMPAIGNMENUHASSAVE == LAYOUTSAVE &&
      notice == LAYOUTNOTICE)
    return;
  LAYOUTNOTICE = notice;
  LAYOUTW = W;
  LAYOUTH = H;
  LAYOUTORIG = orig;
  LAYOUTSAVE = SCREENSTATE.CAMPAIGNMENUHASSAVE;
  if (orig && (W < 1280 || H < 720)) {
    CLIENTLAYOUTCOMPACTORIGINALMENU(W, H);
    return;
  }

  const bool portrait = W < H && W < 1280;
  const bool phone = portrait && W < 600;
  const bool compact = !portrait && (W < 1280 || H < 720);
  const bool isShort = compact && H < 510;
  const bool shortportrait = portrait && H <= 799;
  const ARRANGEMENT a = portrait ? PORTRAIT : (isShort ? SHORTLANDSCAPE : (compact ? COMPACT : DESKTOP));
  const int64_t o = a == DESKTOP ? (W - 1280) / 2 : 0;
  const MENUPARAMETERS p = parameters(a, phone, shortportrait, orig != 0, W, H, o, notice != 0);

  SETWIDGETBOUNDS("vdc_title", p.L, p.TITLEY, 0, 0);
  SETWIDGETBOUNDS("vdc_subtitle", p.L, p.SUBTITLEY, 0, 0);
  SETWIDGETBOUNDS("campaign_callsign_label", p.CALLSIGNX, p.CALLSIGNLABELY, 0, 0);
  SETWIDGETBOUNDS("campaign_callsign", p.CALLSIGNX, p.CALLSIGNY, p.LW, p.CALLSIGNH);
  CLIENTPLACEFRAME("main_campaign_panel", p.PX, p.PY, p.PW, p.PH);
  SETWIDGETBOUNDS("campaign_faction_label", p.FX, p.FY - 24, 0, 0);
  SETWIDGETBOUNDS("campaign_faction_list", p.FX, p.FY, p.FW, p.FH);
  // The campaign's texts name the campaign and its people: each keeps to
  // the panel beside the list, on the lines its arrangement gives it.
  const int64_t room = p.PX + p.PW - p.DX - 16;
  const int64_t headingwrap = p.HEADINGWRAP > 0 ? std::min(p.HEADINGWRAP, room) : room;
  const int64_t headinglines = p.HEADINGWRAP > 0 ? 2 : 1;
  CLIENTPLACEWRAPPEDLABEL("main_campaign_intro", p.DX, p.IY, headingwrap, headinglines);
  CLIENTPLACEWRAPPEDLABEL("main_campaign_instruction", p.DX, p.IY + 30, headingwrap, headinglines);
  CLIENTPLACEWRAPPEDLABEL("main_campaign_arc", p.DX, p.IY + p.A, headingwrap, headinglines);
  for (int64_t i = 0; i < 9; ++i) CLIENTPLACEWRAPPEDLABEL(STORYLINES[i], p.DX, p.IY + p.A + p.S * (i + 1), room, 1);
  CLIENTPLACEFITTEDLABEL("main_campaign_status", p.PX, p.STATUSY, p.STATUSWRAP,
                         a == PORTRAIT ? NOTICELINESPORTRAIT : NOTICELINESWIDE);
  SETWIDGETBOUNDS("main_custom_game_heading", p.NX, p.PY + p.PH - 82, 0, 0);
  SETWIDGETBOUNDS("main_custom_game_detail", p.NX, p.PY + p.PH - 50, 0, 0);
  if (orig) {
    SETWIDGETBOUNDS("main_original_heading", p.NX, 224, 0, 0);
    for (int64_t i = 0; i < 4; ++i)
      CLIENTPLACEWRAPPEDLABEL(ORIGINALLINES[i], p.NX, 270 + 36 * i, p.PX + p.PW - p.NX - 16, 2);
  }
  placeButtons(a, p, phone, orig != 0, SCREENSTATE.CAMPAIGNMENUHASSAVE != 0, o);
  // Tab goes as the menu reads, whichever arrangement placed it.
  static constexpr std::string_view READINGORDER[] = {
      "campaign_callsign", "campaign_faction_list", "main_new_campaign",  "main_continue_campaign",
      "main_multiplayer",  "main_custom_game",      "main_campaign_editor", "main_campaign_edition",
      "main_audio_toggle", "main_options",          "main_exit"};
  (void)CLIENTTABINREADINGORDER(READINGORDER, 11, 1);

  setTitleScale(orig ? 100 : (a == DESKTOP ? 180 : 135));

  if (WIDGET_STRUCT_* list = GUI_FINDWIDGET("campaign_faction_list")) {
    const int64_t selected = LISTBOX_GETSELECTEDINDEX(list);
    if (selected >= 0) (void)LISTBOX_SETSELECTEDINDEX(list, selected);  // an index past the end leaves no row selected
  }
  if (!orig) {
    CAMPAIGNFACTIONPROFILE profile;
    if (CLIENTSEAM.CAMPAIGNGETFACTIONPROFILE(selectedfaction, profile)) CLIENTUPDATECAMPAIGNBACKSTORY(profile);
  }
}
