// The operations screen's layout block: the movement panel, the widgets by
// the turn's state, the command bar, the dialogs on the map, the map drawn
// with its prompts, and the status lines (see operationsflow.h).
#include "client/screens/operationsflow.h"

#include "campaign/campaignwatch.h"
#include "client/clientstate.h"
#include "client/operations/commandslots.h"
#include "client/operations/criticalnotice.h"
#include "client/operations/departures.h"
#include "client/operations/dialogselect.h"
#include "client/operations/mapbar.h"
#include "client/operations/movementtargeting.h"
#include "client/operations/orderpath.h"
#include "client/screens/leavematch.h"
#include "client/presentation/shiptheme.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/textfit.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/operations.h"
#include "client/screens/operationsdialoginput.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"
#include "client/screens/operationsflowshared.h"

using namespace operationsflow;

static void keepShipLineClear() {
  const WIDGET_STRUCT_* movement = GUI_FINDWIDGET("ops_movement");
  WIDGET_STRUCT_* name = GUI_FINDWIDGET("ops_active_name");
  int64_t tw = 0, th = 0;
  if (!movement || !name || movement->Y != name->Y || name->X <= movement->X || !LABEL_GETTEXTSIZE(movement, &tw, &th) ||
      movement->X + tw + 12 <= name->X)
    return;
  // Moved right, the ship's line keeps its right end where its room ended.
  const int64_t shift = movement->X + tw + 12 - name->X;
  CLIENTPLACEFITTEDLABEL("ops_active_name", name->X + shift, name->Y, name->WIDTH > 0 ? name->WIDTH - shift : 0, 1);
}

void UPDATEOPERATIONSMOVEMENTPANEL(const GAMESTATE& game, bool turnopen) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (!turnopen || ship < 0 || ship >= game.SHIPCOUNT) {
    SETLABELCAPTION("ops_movement", "NO ACTIVE SHIP");
    SETLABELCOLOR("ops_movement", 0xFFEBB464);
    SETLABELCAPTION("ops_active_name", "");
    SETLABELCAPTION("ops_turn_speed", "");
    return;
  }
  SETLABELCAPTION("ops_active_name", "SHIP: " + game.SHIPS[ship].NAME.STR());
  SETLABELCAPTION("ops_turn_speed", "TURN: " + std::to_string(SIMULATIONGETORIGINALSUBTURNNUMBER(game)) +
                                        "  SPEED: " + std::to_string(game.SHIPS[ship].MOVEMENT.SPEED));
  if (!CLIENTLOCALCOMMANDSSHIP(game, ship)) {
    // Whose turn it is, in the panel's own capitals.
    const int64_t owner = CLIENTNETWORKSHIPSLOT(ship);
    const bool computer = owner < 0 || game.SHIPS[ship].ROBOT != 0;
    SETLABELCAPTION("ops_movement", computer ? "WAITING FOR THE COMPUTER"
                                             : "WAITING FOR PLAYER " + std::to_string(owner + 1));
    SETLABELCOLOR("ops_movement", 0xFFEBB464);
    keepShipLineClear();
    return;
  }
  // Ready only as far as the rules let the ship move this sub-turn, as Move
  // (M) finds it: a powered drive whose move is spent is not ready.
  int64_t impulse = 0, warp = 0;
  CLIENTGETMOVEMENTRANGES(game, impulse, warp);
  if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE) SETBUTTONCAPTION("move_control", "Cancel Move");
  else if (CLIENTUSESCAMPAIGNPACING() && !CAMPAIGNDRIVEREADY(game)) SETBUTTONCAPTION("move_control", "Next Move (M)");
  else SETBUTTONCAPTION("move_control", "Move (M)");
  // The first row that applies; a range query that gives nothing lets the
  // next row decide.
  std::string caption;
  uint32_t colour = 0xFFEBB464;
  int64_t range = 0;
  if (OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORCHOOSECONTACT &&
      GAMEGETACTIVETRACTORRANGE(game, range)) {
    caption = "TRACTOR RANGE " + std::to_string(range), colour = 0xFF6EDCEB;
  } else if (OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORCHOOSEDESTINATION) {
    caption = "TRACTOR DESTINATION 40", colour = 0xFF6EDCEB;
  } else if (OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != OPERATIONSTEAMNONE && GAMEGETACTIVETRANSPORTERRANGE(game, range)) {
    caption = "TEAM RANGE " + std::to_string(range), colour = 0xFF5ADCBE;
  } else if (OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE != OPERATIONSDEPLOYMENTNONE && GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(game, range)) {
    caption = "DEPLOY " + std::to_string(range) + "  STOCK " + std::to_string(game.SHIPS[ship].DEPLOYSTOCK);
  } else if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE) {
    caption = "SELECT DESTINATION", colour = CLIENTTHEMEACCENT(CLIENT.SHIPTHEMEPROFILE);
  } else if (impulse > 0 || warp > 0) {
    caption = "MOVEMENT READY", colour = 0xFF64FF8C;
  } else {
    caption = CLIENTPRESENTATIONTERM("MOVE UNAVAILABLE THIS SUBTURN", "NO MOVEMENT");
  }
  SETLABELCAPTION("ops_movement", caption);
  SETLABELCOLOR("ops_movement", colour);
  keepShipLineClear();
}

void OPERATIONSSHOWWIDGETS(bool current) {
  if (current) return;  // the layout block decides while the screen is current
  // A leave question outlives no match screen (the host ended the match
  // under it, say); it goes on asking from one match screen to another.
  if (!CLIENTLEAVEASKSON(CLIENT.CURRENTSCREEN)) CLIENTCLOSELEAVEQUESTION();
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  SETOPERATIONSACTIONWIDGETSACTIVE(false);
  SETOPERATIONSHALTWIDGETSACTIVE(false);
  SCREENSTATE.OPERATIONSCOMMANDCOUNT = 0;
  SCREENSTATE.OPERATIONSCAPTIONWIDTH = 0;
  PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT = 0;
  PRESENTATION.OPERATIONSLANDSCAPEMINIMUMHEIGHT = 0;
}

namespace operationsflow {

// The command bar's widgets for the frame's state: under a notice only the
// notice is refreshed, a completed turn or a decided match closes what the
// turn had open, else the sub-modes decide what shows and what is offered.
void commandWidgetsByState(const GAMESTATE& g, bool notice, bool turncomplete, bool over) {
  if (notice) {
    // Only the notice is refreshed; every command waits.
    commandButtonsOff();
    UPDATECRITICALNOTICEWIDGETS(g, CLIENTUSESORIGINALDATA(), CLIENT.SHIPTHEMEPROFILE);
  } else if (turncomplete) {
    OPERATIONSCLOSEDIALOGS();
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
    SETOPERATIONSACTIONWIDGETSACTIVE(false);
    SETCAMPAIGNACTIONWIDGETSACTIVE(false);
    SETMOVEMENTTARGETWIDGETSACTIVE(false);
    SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(false);
    SETOPERATIONSFEEDBACKWIDGETSACTIVE(false);
  } else if (over) {
    OPERATIONSCLOSEDIALOGS();
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
    SETOPERATIONSACTIONWIDGETSACTIVE(false);
  } else {
    UPDATEOPERATIONSCOMMANDWIDGETS(g);
    if (readGate().DIALOGOPEN) commandButtonsOff();
  }
}

// The movement target, confirmation and feedback prompts over the map, each
// shown only while the map is free for the acting ship and no prompt after
// it in this list is up.
void mapPrompts(bool free, int64_t impulseRange, int64_t moveRange) {
  const bool feedbackopen = OPERATIONSFEEDBACKISACTIVE(OPERATIONSSTATE.OPERATIONSFEEDBACK);
  const bool confirmationopen = OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
  if (free && OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE && !feedbackopen && !confirmationopen)
    UPDATEMOVEMENTTARGETWIDGETS(impulseRange, moveRange, CLIENTUSESORIGINALDATA(), CLIENT.SHIPTHEMEPROFILE,
                                OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT != 0);
  else SETMOVEMENTTARGETWIDGETSACTIVE(false);
  if (free && confirmationopen && !feedbackopen)
    UPDATEOPERATIONSCONFIRMATIONWIDGETS(OPERATIONSSTATE.OPERATIONSCONFIRMATION, CLIENTUSESORIGINALDATA(),
                                        CLIENT.SHIPTHEMEPROFILE);
  else SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(false);
  if (free && feedbackopen)
    UPDATEOPERATIONSFEEDBACKWIDGETS(OPERATIONSSTATE.OPERATIONSFEEDBACK, CLIENTUSESORIGINALDATA(),
                                    CLIENT.SHIPTHEMEPROFILE);
  else SETOPERATIONSFEEDBACKWIDGETSACTIVE(false);
}

// The status text in two lines at the map's foot.
void statusLines() {
  // Worked out again only when the text, the room or the face changes: the
  // status stands for many frames.
  static std::string text, first, second;
  static int64_t room = -1, face = -1;
  static bool shown = false;
  const int64_t now = OPERATIONSSTATE.OPERATIONSMAPWIDTH - 2 * CLIENTOPERATIONSSTATUSMARGIN;
  const bool phone = OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT != 0;
  if (CLIENTOPERATIONSSTATUSINHEADING(phone, OPERATIONSSTATE.OPERATIONSMAPHEIGHT)) return;
  if (now != room || BACKEND_GETTEXTHEIGHT() != face || text != OPERATIONSSTATE.OPERATIONSSTATUSTEXT) {
    room = now;
    face = BACKEND_GETTEXTHEIGHT();
    text = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
    shown = CLIENTOPERATIONSSTATUSLINES(text, phone, OPERATIONSSTATE.OPERATIONSMAPHEIGHT, room, first, second);
  }
  if (!shown) return;
  const int64_t bottom = OPERATIONSSTATE.OPERATIONSMAPTOP + OPERATIONSSTATE.OPERATIONSMAPHEIGHT;
  BACKEND_PRINT(CLIENTOPERATIONSSTATUSMARGIN, bottom - 66, 0xFFB4DCB4, first);
  if (!second.empty()) BACKEND_PRINT(CLIENTOPERATIONSSTATUSMARGIN, bottom - 48, 0xFFB4DCB4, second);
}

}  // namespace operationsflow

bool CLIENTOPERATIONSSTATUSINHEADING(bool phone, int64_t mapheight) { return phone || mapheight < 140; }

bool CLIENTOPERATIONSSTATUSLINES(const std::string& text, bool phone, int64_t mapheight, int64_t room,
                                 std::string& first, std::string& second) {
  first.clear();
  second.clear();
  if (CLIENTOPERATIONSSTATUSINHEADING(phone, mapheight) || text.empty()) return false;
  std::string lines[2];
  if (CLIENTFITCAUSELINES(text, room, 0, lines, 2) < 1) return false;
  first = std::move(lines[0]);
  second = std::move(lines[1]);
  return true;
}

namespace operationsflow {

// What the operations layout's steps share of one frame.
struct LAYOUTFRAME {
  bool TURNCOMPLETE = false, NOTICE = false, OVER = false;
  int64_t SHIP = -1;
  bool ACTING = false;
  int64_t IMPULSERANGE = 0, MOVERANGE = 0;
  bool playing() const { return !TURNCOMPLETE && !OVER; }
};

// The frame's facts, and what they settle before anything is laid out: the
// camera's limits, the match result, the command widgets, the dialogs, a
// movement targeting that can no longer go on.
LAYOUTFRAME layoutFacts(GAMESTATE& g) {
  LAYOUTFRAME fr;
  // The frame's contacts widen the bridge camera's limits and feed a pending fit.
  OPERATIONSSTATE.BRIDGECAMERA.MINCENTERX = OPERATIONSSTATE.BRIDGECAMERA.MINCENTERY = 0.0;
  OPERATIONSSTATE.BRIDGECAMERA.MAXCENTERX = OPERATIONSSTATE.BRIDGECAMERA.MAXCENTERY = 1.0;
  CLIENTRESETMAPFITBOUNDS(OPERATIONSSTATE.BRIDGECAMERA);
  fr.TURNCOMPLETE = g.TURNCOMPLETE != 0;
  fr.NOTICE = noticeQueued();
  const bool turncomplete = fr.TURNCOMPLETE, notice = fr.NOTICE;
  // The match result, outside campaigns, while nothing animates.
  if (!PRESENTATION.CAMPAIGNACTIVE) {
    if (OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0 || notice) SETMATCHRESULTWIDGETSACTIVE(false);
    else UPDATEMATCHRESULTWIDGETS(g, OPERATIONSSTATE.MATCHRESULTSHOWN, OPERATIONSSTATE.OPERATIONSSTATUSTEXT);
  }
  fr.OVER = OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED;
  const bool over = fr.OVER;
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(!turncomplete && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED);
  OPERATIONSCAMPAIGNPANELSTEP(g);
  const int64_t ship = fr.SHIP = activeShip();
  const bool acting = fr.ACTING = ship >= 0 && ship < g.SHIPCOUNT;
  commandWidgetsByState(g, notice, turncomplete, over);
  // The four dialogs: hidden under a notice, else the open one refreshed.
  if (!turncomplete && !over) OPERATIONSREFRESHDIALOGS(g, notice);
  // The acting ship's movement ranges; movement targeting for another ship
  // than the acting one, with no range at all, under a notice or once the
  // turn or match is over ends before anything is drawn.
  if (acting) CLIENTGETMOVEMENTRANGES(g, fr.IMPULSERANGE, fr.MOVERANGE);
  if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE &&
      (!acting || OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX != ship ||
       (fr.IMPULSERANGE == 0 && fr.MOVERANGE == 0) || notice || turncomplete || over))
    CLIENTCLEARMOVEMENTTARGETING();
  return fr;
}

// The turn's own buttons, the halt box and the turn completion.
void turnWidgets(const GAMESTATE& g, const LAYOUTFRAME& fr) {
  const bool playing = fr.playing(), acting = fr.ACTING, notice = fr.NOTICE, turncomplete = fr.TURNCOMPLETE;
  const int64_t ship = fr.SHIP;
  // "relinquish" and "return_simcon" share a rectangle: never both. Another
  // player's ship is handed on by that player.
  const bool commanding = acting && CLIENTLOCALCOMMANDSSHIP(g, ship);
  setActive("relinquish", playing && commanding && OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE == OPERATIONSMOVEMENTTARGETINGNONE);
  setActive("skip_remaining", playing && commanding && OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE == OPERATIONSMOVEMENTTARGETINGNONE);
  setActive("return_simcon", playing && !commanding);
  // The host waiting on a player's orders may decide on that player.
  setActive("ops_decide", playing && acting && !commanding && PRESENTATION.MULTIPLAYERMATCHACTIVE &&
                              PRESENTATION.MULTIPLAYERHOSTROLE && CLIENTWAITEDPEER() >= 0);
  // The returns say where they lead.
  const std::string back = CLIENTMATCHRETURNCAPTION();
  SETBUTTONCAPTION("return_simcon", back);
  SETBUTTONCAPTION("match_result_return", back);
  // The halt dialog while halted and no notice waits.
  SETOPERATIONSHALTWIDGETSACTIVE(OPERATIONSSTATE.OPERATIONSHALTED && !notice);
  SETTURNCOMPLETIONWIDGETSACTIVE(turncomplete && !notice && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED);
  // A save's notice lasts as long as the halt or the turn completion it was
  // made in.
  if (!turncomplete && !OPERATIONSSTATE.OPERATIONSHALTED) SCREENSTATE.OPERATIONSSAVENOTICE.clear();
}

// The command bar, held while anything else has the player's attention.
void arrangeCommandBar(const LAYOUTFRAME& fr) {
  // The gate as the turn's widgets left it (they close the dialogs at the
  // turn's end).
  const OPERATIONSGATE gate = readGate();
  const bool hold = fr.TURNCOMPLETE || fr.OVER || gate.HALTED || gate.EXITING || OPERATIONSSOMETHINGASKS(gate) ||
                    OPERATIONSSTATE.WEAPONCONTROLMODE != WEAPONCONTROL_NONE || OPERATIONSSTATE.SCANTARGETING ||
                    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE != OPERATIONSDEPLOYMENTNONE || OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != OPERATIONSTEAMNONE ||
                    OPERATIONSSTATE.OPERATIONSTRACTORMODE != OPERATIONSTRACTORNONE || OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE ||
                    OPERATIONSSTATE.CAMPAIGNACTIONMODE != CAMPAIGNACTIONNONE;
  // Not while the phone's campaign action panel covers the map either.
  setActive("ops_campaign_chart",
            CLIENTUSESCAMPAIGNPACING() && !hold && !OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS);
  CLIENTARRANGEOPERATIONSCOMMANDBAR(SCREENSTATE.OPERATIONSCOMMANDCOUNT, hold, SCREENSTATE.OPERATIONSCAPTIONWIDTH,
                                    OPERATIONSSTATE.OPERATIONSMISSIONPANELMEASURE.PANELHEIGHT,
                                    CLIENT.FRAME.OPERATIONSPHONEWIDTH, OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE,
                                    CLIENT.FRAME.OPERATIONSLANDSCAPEWIDTH,
                                    PRESENTATION.BRIDGEMAPONLY && !gate.PROMPTOPEN);
  OPERATIONSCAMPAIGNCAPTIONS();
}

// The dialog on the map, laid out in the map the command bar left.
void mapDialogs(const LAYOUTFRAME& fr) {
  const bool notice = fr.NOTICE;
  // The halt while no notice waits, else the oldest critical notice while no
  // effect plays.
  if (OPERATIONSSTATE.OPERATIONSHALTED && !notice)
    CLIENTLAYOUTTACTICALPAUSE(!PRESENTATION.STANDALONEACTIVE, OPERATIONSSTATE.OPERATIONSMAPWIDTH,
                              OPERATIONSSTATE.OPERATIONSMAPTOP, OPERATIONSSTATE.OPERATIONSMAPHEIGHT);
  if (CLIENT.SCENARIOEXITSTEP == OPERATIONSEXITASKQUIT || CLIENT.SCENARIOEXITSTEP == OPERATIONSEXITASKSAVE)
    CLIENTLAYOUTSCENARIOEXIT();
  SETCRITICALNOTICEWIDGETSACTIVE(notice && OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT == 0);
  if (notice)
    CLIENTLAYOUTCRITICALNOTICE(OPERATIONSSTATE.OPERATIONSMAPWIDTH, OPERATIONSSTATE.OPERATIONSMAPTOP,
                               OPERATIONSSTATE.OPERATIONSMAPHEIGHT);
}

// What the map's drawing leaves for the end of the frame's layout: whether
// the status text waits to be shown in the status lines, and whether and how
// the map bar is laid out.
struct DRAWNMAP {
  bool STATUSPENDING = false;
  bool MAPBAR = false;   // the phone's campaign action panel does not cover the map
  bool MAPONLY = false;  // the map is shown alone, as the command bar laid it out
};

// The tactical map and what takes its touches.
DRAWNMAP drawMap(const GAMESTATE& g, const LAYOUTFRAME& fr) {
  const bool playing = fr.playing(), notice = fr.NOTICE;
  // The tactical map, drawn in the rectangle and projection the command bar
  // fixed; its contacts feed the camera's limits and a pending fit.
  // The status text waits to be shown when nothing else speaks; on a phone
  // or a low map it goes into the map's heading instead of the status lines.
  const OPERATIONSGATE gate = readGate();
  const bool statuspending = playing && !gate.HALTED && !notice && !gate.PROMPTOPEN &&
                             OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE == OPERATIONSMOVEMENTTARGETINGNONE &&
                             !OPERATIONSSTATE.OPERATIONSSTATUSTEXT.empty();
  const bool statuscompact = CLIENTOPERATIONSSTATUSINHEADING(OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT != 0,
                                                              OPERATIONSSTATE.OPERATIONSMAPHEIGHT);
  OPERATIONSMAPDRAWTACTICALMAP(g, CLIENT.SHELLTHEMEPROFILE, fr.ACTING ? fr.SHIP : -1, fr.IMPULSERANGE, fr.MOVERANGE,
                               statuscompact, statuspending);
  // The operations map takes the frame's touches unless the phone action
  // panel covers it; after the map, the deferred fit and the map buttons.
  const CLIENTMAPRECTANGLE map{0, OPERATIONSSTATE.OPERATIONSMAPTOP, OPERATIONSSTATE.OPERATIONSMAPWIDTH,
                               OPERATIONSSTATE.OPERATIONSMAPHEIGHT};
  CLIENT.FRAME.MAPTOUCHAREA = CLIENTRECT{map.LEFT, map.TOP, map.WIDTH, map.HEIGHT};
  CLIENT.FRAME.MAPTOUCHCAMERA =
      OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS ? nullptr : &OPERATIONSSTATE.BRIDGECAMERA;
  DRAWNMAP drawn;
  drawn.STATUSPENDING = statuspending;
  if (!OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS) {
    CLIENTFITKNOWNMAPCONTACTS(OPERATIONSSTATE.BRIDGECAMERA, map);
    drawn.MAPBAR = true;
    drawn.MAPONLY = PRESENTATION.BRIDGEMAPONLY != 0 && !gate.PROMPTOPEN;
  }
  return drawn;
}

// The map bar, last of the frame's layout: the map shown alone hides the
// panels the turn's steps have shown by then, the campaign's among them.
void mapBar(const DRAWNMAP& drawn) {
  if (!drawn.MAPBAR) return;
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  if (drawn.MAPONLY) {
    SETCAMPAIGNOBJECTIVEWIDGETSACTIVE(false);
    SETCAMPAIGNACTIONWIDGETSACTIVE(false);
  }
  CLIENTLAYOUTMAPBAR(drawn.MAPONLY, W, H,
                     OPERATIONSSTATE.WEAPONCONTROLMODE != WEAPONCONTROL_NONE && INPUT_LASTDEVICE() == INPUTDEVICETOUCH);
}

}  // namespace operationsflow

void OPERATIONSLAYOUTBLOCK() {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const LAYOUTFRAME fr = layoutFacts(g);
  turnWidgets(g, fr);
  arrangeCommandBar(fr);
  mapDialogs(fr);
  const DRAWNMAP drawn = drawMap(g, fr);
  // The prompts over the map for the acting ship while nothing else holds
  // the map: the movement target prompt only while no other prompt is up.
  mapPrompts(fr.playing() && fr.ACTING && !fr.NOTICE && OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT == 0 &&
                 !OPERATIONSSTATE.OPERATIONSHALTED,
             fr.IMPULSERANGE, fr.MOVERANGE);
  // The panels: the movement panel, then the status lines at the map's foot.
  UPDATEOPERATIONSMOVEMENTPANEL(g, fr.playing());
  if (drawn.STATUSPENDING) statusLines();
  // The scenario exit dialog only while it asks, the command buttons giving
  // way to it; the end-of-turn states.
  OPERATIONSTURNPANELS(fr.OVER, fr.TURNCOMPLETE);
  mapBar(drawn);
}
