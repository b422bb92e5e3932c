// The options screen: the content library cards, the sound switch, applying
// a library, and the screen's layout for every canvas (see mainmenu.h).
#include <algorithm>
#include <string>
#include <string_view>

#include "campaign/contentlibrary.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/presentation/textfit.h"
#include "client/screens/mainmenu.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "maps/mapcatalog.h"
#include "maps/mapfile.h"
#include "scenarioworld/scenarioworld.h"
#include "platform/display.h"
#include "platform/input.h"

// Runs the options screen, where the player picks one of two content libraries and switches sound
// effects on or off. A pressed card only records a pending choice, and applyLibrary then checks
// it, saves it and makes it the library in use. PRESENTATION holds both the pending and the
// current library, and the status line is worded by comparing them. The widgets must be created
// before they are shown or selected, and CLIENTLAYOUTOPTIONS gives them their final bounds,
// working again only when the canvas size changes.
const char* const OPTIONSWIDGETIDS[OPTIONSWIDGETCOUNT] = {
    "options_panel_fill",      "options_panel_border", "options_title",        "options_content_heading",
    "options_original",        "options_original_name", "options_original_detail", "options_open",
    "options_open_name",       "options_open_detail",  "options_audio_toggle", "options_status",
    "options_apply",           "options_back",
};

// The order in which the frame's show and hide list takes them.
static const char* const OPTIONSSHOWORDER[OPTIONSWIDGETCOUNT] = {
    "options_panel_fill", "options_panel_border", "options_title",           "options_content_heading",
    "options_original",   "options_original_name", "options_original_detail", "options_open",
    "options_open_name",  "options_open_detail",  "options_audio_toggle",    "options_apply",
    "options_back",       "options_status",
};


// Gives a library card's button its fixed flat colours; an id with no widget is passed over.
static void card(std::string_view id) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id))
    BUTTON_SETFLATSTYLE(w, 0xFF1C2B3F, 0xFFEBF0FA, 0xFF273C52, 0xFFEBF0FA, 0xFF24496B, 0xFFEBF0FA);
}

// The bounds given here are provisional, since CLIENTLAYOUTOPTIONS places each of these widgets
// again. The card buttons carry no caption of their own: their text is in the separate name and
// detail labels.
void OPTIONSCREATEWIDGETS() {
  CLIENTADDPANEL("options_panel", 180, 78, 920, 564, 0xFF141C2C, 0xFF5F7DA5);
  CLIENTADDLABEL("options_title", 224, 152, "OPTIONS", 0xFF96BEFF);
  CLIENTADDLABEL("options_content_heading", 224, 208, "CONTENT LIBRARY", 0xFFF5EBAA);
  CLIENTADDBUTTON("options_original", 0, 0, 0, 0, "");
  CLIENTADDLABEL("options_original_name", 0, 0, "Original Morvek Data", 0xFFEBF0FA);
  CLIENTADDLABEL("options_original_detail", 0, 0, "Classic scenarios from the Data folder.", 0xFFC3CDDC);
  CLIENTADDBUTTON("options_open", 0, 0, 0, 0, "");
  CLIENTADDLABEL("options_open_name", 0, 0, "OpenData", 0xFFEBF0FA);
  CLIENTADDLABEL("options_open_detail", 0, 0, "New campaigns, maps and factions.", 0xFFC3CDDC);
  card("options_original");
  card("options_open");
  CLIENTADDBUTTON("options_audio_toggle", 254, 420, 220, 38, "Sound effects: On");
  CLIENTADDLABEL("options_status", 254, 490, "", 0xFFFFDC78);
  CLIENTADDBUTTON("options_apply", 600, 548, 190, 44, "Apply Library");
  CLIENTADDBUTTON("options_back", 812, 548, 190, 44, "Back");
}

void SETOPTIONSWIDGETSACTIVE(bool flag) {
  for (const char* id : OPTIONSSHOWORDER) SETWIDGETACTIVE(id, flag ? -1 : 0);
}

// Marks a library as pending without saving or loading it. It also rewrites the status line, so a
// caller with its own message must set that message afterwards.
void CLIENTSELECTOPTIONSLIBRARY(int64_t kind) {
  PRESENTATION.PENDINGCONTENTLIBRARY = kind;
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET("options_original")) BUTTON_SETSELECTED(w, kind == CONTENTLIBRARYEARLIER ? -1 : 0);
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET("options_open")) BUTTON_SETSELECTED(w, kind == CONTENTLIBRARYOWN ? -1 : 0);
  const std::string name = CONTENTLIBRARYDISPLAYNAME(kind);
  CLIENTFITLABELCAUSE("options_status",
                  kind == PRESENTATION.CONTENTSELECTION ? "Current library: " + name : "Apply to switch to " + name);
}

// The main menu is entered first and its widgets are then hidden, so SCREENOPTIONS has to be set
// after that call to be the screen that stands. Selecting the library in use drops a pending
// choice left from an earlier visit.
void ENTEROPTIONSMENU(CLIENTSCREEN& currentscreen) {
  ENTERMAINMENU(currentscreen);
  currentscreen = SCREENOPTIONS;
  SETMAINMENUWIDGETSACTIVE(false);
  SETOPTIONSWIDGETSACTIVE(true);
  CLIENTSELECTOPTIONSLIBRARY(PRESENTATION.CONTENTSELECTION);
  SETBUTTONCAPTION("options_audio_toggle", SOUNDEFFECTSISENABLED() ? "Sound effects: On" : "Sound effects: Off");
}

// Places a card's button and its two labels, whose ids are the card's id with a suffix. The text
// is inset 12 on both sides, hence the width less 24, and the detail moves up from 29 to 25 on the
// short card of height 56.
void CLIENTPLACEOPTIONSLIBRARY(std::string_view id, int64_t x, int64_t y, int64_t width, int64_t height) {
  SETWIDGETBOUNDS(id, x, y, width, height);
  std::string part(id);
  part += "_name";
  SETWIDGETBOUNDS(part, x + 12, y + 7, 0, 0);
  // Cuts "_name" off again, so that "_detail" is added to the bare card id.
  part.resize(id.size());
  part += "_detail";
  CLIENTPLACEWRAPPEDLABEL(part, x + 12, y + (height == 56 ? 25 : 29), width - 24, 2);
}

// The last canvas the layout placed for.
static int64_t OPTIONSLAYOUTW = 0, OPTIONSLAYOUTH = 0;

// Forgets the last canvas, so the next CLIENTLAYOUTOPTIONS places everything again even at an
// unchanged size.
void OPTIONSLAYOUTRESET() { OPTIONSLAYOUTW = OPTIONSLAYOUTH = 0; }

static void placeButtons(int64_t applyx, int64_t backx, int64_t y, int64_t width, int64_t height) {
  SETWIDGETBOUNDS("options_apply", applyx, y, width, height);
  SETWIDGETBOUNDS("options_back", backx, y, width, height);
}

void CLIENTLAYOUTOPTIONS() {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  if (W == OPTIONSLAYOUTW && H == OPTIONSLAYOUTH) return;
  OPTIONSLAYOUTW = W;
  OPTIONSLAYOUTH = H;

  // The full panel needs both dimensions; a 1280 by 700 canvas takes the compact form below. Only
  // the horizontal position follows the canvas: at a width of 1600, P is 340, and Apply stands at
  // 760 and Back at 972.
  if (W >= 1280 && H >= 720) {
    const int64_t P = (W - 1280) / 2 + 180;
    CLIENTPLACEFRAME("options_panel", P, 78, 920, 564);
    SETWIDGETBOUNDS("options_title", P + 44, 152, 0, 0);
    SETWIDGETBOUNDS("options_content_heading", P + 44, 208, 0, 0);
    CLIENTPLACEOPTIONSLIBRARY("options_original", P + 74, 254, 772, 66);
    CLIENTPLACEOPTIONSLIBRARY("options_open", P + 74, 338, 772, 66);
    SETWIDGETBOUNDS("options_audio_toggle", P + 74, 426, 220, 46);
    CLIENTPLACEWRAPPEDLABEL("options_status", P + 74, 490, 772, 2);
    placeButtons(P + 420, P + 632, 548, 190, 44);
    return;
  }

  const int64_t PW = std::min<int64_t>(W - 24, 720);
  const int64_t PX = (W - PW) / 2;
  const int64_t X = PX + 16;
  const int64_t CW = PW - 32;
  // Two buttons and a gap of 8 share the column, up to 190 each. On a canvas 360 wide, PW is 336,
  // X is 28 and CW is 304, so each button is 148 wide, with Apply at 28 and Back at 184, ending at
  // the column's right edge of 332.
  const int64_t BW = std::min<int64_t>((CW - 8) / 2, 190);
  const int64_t backx = PX + PW - BW - 16;
  const int64_t applyx = backx - BW - 8;

  // The single column first, then two columns, then the short form.
  int64_t titlex = X, titley = 12, headingx = X, headingy = 36;
  int64_t cardw = CW, cardh = 66;
  int64_t card1x = X, card1y = 58, card2x = X, card2y = 132;
  int64_t togglex = X, toggley = 208, togglew = 220;
  int64_t statusx = X, statusy = 263, statusw = CW;
  int64_t buttonsy = 296, panelh = 352;
  const bool twoColumns = W > 519;
  if (twoColumns) {
    // At a width of 800 the column is 688, so each card is 340 wide and the second starts at 404.
    // The toggle and the status line then share the row below.
    cardw = (CW - 8) / 2;
    card2x = X + cardw + 8;
    card2y = 58;
    toggley = 134;
    statusx = card2x;
    statusy = 139;
    statusw = cardw;
    buttonsy = 190;
    panelh = 246;
  }
  // The short form is taken when fewer than 24 units would be left around the panel: below a
  // height of 376 for one column, or 270 for two. It tests the panel height chosen above, so it
  // must follow the column choice.
  if (H < panelh + 24) {
    headingx = X + 90;
    headingy = 12;
    cardh = 56;
    card1y = 40;
    card2y = twoColumns ? 40 : 104;
    // The rows below hang from the second card: its height of 56 and a gap of 8 make 64. In one
    // column the toggle is at 168 and the buttons at 222, ending at 268 in a panel of 280.
    toggley = card2y + 64;
    togglew = 136;
    statusx = X + 144;
    statusy = toggley + 8;
    statusw = PX + PW - (X + 144) - 16;
    buttonsy = toggley + 54;
    panelh = twoColumns ? 216 : 280;
  }
  const int64_t PY = (H - panelh) / 2;
  CLIENTPLACEFRAME("options_panel", PX, PY, PW, panelh);
  SETWIDGETBOUNDS("options_title", titlex, PY + titley, 0, 0);
  SETWIDGETBOUNDS("options_content_heading", headingx, PY + headingy, 0, 0);
  CLIENTPLACEOPTIONSLIBRARY("options_original", card1x, PY + card1y, cardw, cardh);
  CLIENTPLACEOPTIONSLIBRARY("options_open", card2x, PY + card2y, cardw, cardh);
  SETWIDGETBOUNDS("options_audio_toggle", togglex, PY + toggley, togglew, 46);
  CLIENTPLACEWRAPPEDLABEL("options_status", statusx, PY + statusy, statusw, 2);
  placeButtons(applyx, backx, PY + buttonsy, BW, 46);
}

static void backToMainMenu() {
  ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  UPDATEMAINCAMPAIGNSELECTION(CLIENT.SELECTEDCAMPAIGN, OPERATIONSSTATE.CAMPAIGNSAVEPATH, false);
}

static void applyLibrary() {
  const int64_t kind = PRESENTATION.PENDINGCONTENTLIBRARY;
  if (!CONTENTLIBRARYISAVAILABLE(kind)) {
    // The highlight goes back to the library in use: the refused one is not chosen.
    CLIENTSELECTOPTIONSLIBRARY(PRESENTATION.CONTENTSELECTION);
    // Written after the reselection, which would otherwise replace it with the current library's
    // line.
    CLIENTFITLABELCAUSE("options_status", "That content library is not installed.");
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return;
  }
  // The choice is saved before anything in memory changes. On failure the old library stays in use
  // and the pending choice stays marked, so Apply can be pressed again.
  if (std::string reason; !CONTENTLIBRARYSAVESELECTION(kind, CLIENT.CONTENTSELECTIONPATH, &reason)) {
    CLIENTFITLABELCAUSE("options_status", CLIENTSAVEFAILURETEXT("The selected library could not be saved.", reason));
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return;
  }
  PRESENTATION.CONTENTSELECTION = kind;
  CLIENTREFRESHSOUNDPRESENTATION();
  // The custom game's world and chosen scenario are cleared on every successful apply, even when
  // the library is the one already in use.
  SCENARIOWORLDINITIALIZE(CLIENT.CUSTOMGAMEWORLD);
  CLIENT.SELECTEDSCENARIOTITLE = "No scenario selected";
  CLIENT.SELECTEDSCENARIOINDEX = -1;
  if (kind == CONTENTLIBRARYOWN) {
    SCENARIOCATALOGINITIALIZE(PRESENTATION.CLIENTSCENARIOCATALOG);
  } else if (kind == CONTENTLIBRARYEARLIER) {
    VARDANEMAPCATALOGINITIALIZE(CLIENT.MAPCATALOG);
    VARDANEMAPINITIALIZE(CLIENT.SELECTEDMAP);
  }
  backToMainMenu();
  SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
}

// The cards are read before Apply, so a choice made in the same frame is the one applied. Leaving
// by Back or Escape saves nothing.
void OPTIONSINPUT() {
  if (GUI_BUTTONPRESSED("options_original"))
    CLIENTSELECTOPTIONSLIBRARY(CONTENTLIBRARYEARLIER);
  else if (GUI_BUTTONPRESSED("options_open"))
    CLIENTSELECTOPTIONSLIBRARY(CONTENTLIBRARYOWN);
  if (GUI_BUTTONPRESSED("options_audio_toggle")) MAINMENUTOGGLESOUND("options_audio_toggle");
  if (GUI_BUTTONPRESSED("options_apply")) applyLibrary();
  if (GUI_BUTTONPRESSED("options_back") || INPUT_KEYPRESSED(SCANCODE_ESCAPE)) {
    backToMainMenu();
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
  }
}
