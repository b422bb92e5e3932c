// The frame loop and the screen state machine of the client main program:
// one frame of the one loop every screen lives in (see client.h and
// clienthooks.h for where the screens plug in). The quit question is in
// quitquestion.cpp, the resting frame's basis in framerest.cpp
// (frameloopinternal.h what they share).
#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/contentlibrary.h"
#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/campaign/campaignscreenstate.h"
#include "client/frameloopinternal.h"
#include "client/operations/effectqueue.h"
#include "client/operations/mapcamera.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/overmap.h"
#include "client/presentation/disconnectdialog.h"
#include "client/presentation/presentationstate.h"
#include "client/widgetowners.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/interfacethemes.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/textfit.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/core/damage.h"
#include "gui/core/focus.h"
#include "gui/core/render.h"
#include "gui/core/update.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"

// The frame's sleep; a key press does not cut it short.
constexpr int64_t CLIENTFRAMESLEEPMS = 10;

using namespace frameloop;

// The layout and the input of the current screen go to the first screen of
// these lists that matches; input of any other value is the energy screen's.
static const CLIENTSCREEN LAYOUTORDER[] = {SCREENMAINMENU,        SCREENOPTIONS,          SCREENCAMPAIGNEDITOR,
                                      SCREENCAMPAIGNBRIEFING, SCREENCAMPAIGNDEBRIEF,  SCREENMULTIPLAYERLOBBY,
                                      SCREENCUSTOMGAME,      SCREENCAMPAIGNCHART,    SCREENMAPINSPECTION,
                                      SCREENOPERATIONS,      SCREENEDITOR,           SCREENENERGYALLOCATION};
static const CLIENTSCREEN INPUTORDER[] = {SCREENMAINMENU,         SCREENCAMPAIGNEDITOR,  SCREENOPTIONS,
                                     SCREENCAMPAIGNBRIEFING, SCREENCAMPAIGNCHART,   SCREENCAMPAIGNDEBRIEF,
                                     SCREENMULTIPLAYERLOBBY, SCREENCUSTOMGAME,      SCREENMAPINSPECTION,
                                     SCREENOPERATIONS,       SCREENEDITOR};
// The screens whose widget groups the prelude shows and hides, in its order.
static const CLIENTSCREEN SHOWORDER[] = {SCREENCUSTOMGAME,       SCREENCAMPAIGNCHART,    SCREENMAPINSPECTION,
                                    SCREENENERGYALLOCATION, SCREENEDITOR,           SCREENCAMPAIGNBRIEFING,
                                    SCREENCAMPAIGNDEBRIEF,  SCREENOPERATIONS};

// The steps the tests observe, named after the screen whose layout or input
// runs, in the order of the screen ids.
static const std::string_view LAYOUTSTEP[CLIENTSCREENCOUNT] = {
    "layout main menu",
    "layout custom game",
    "layout operations",
    "layout editor",
    "layout energy allocation",
    "layout multiplayer lobby",
    "layout campaign briefing",
    "layout campaign debrief",
    "layout options",
    "layout map inspection",
    "layout campaign editor",
    "layout campaign chart",
};
static const std::string_view INPUTSTEP[CLIENTSCREENCOUNT] = {
    "input main menu",
    "input custom game",
    "input operations",
    "input editor",
    "input energy allocation",
    "input multiplayer lobby",
    "input campaign briefing",
    "input campaign debrief",
    "input options",
    "input map inspection",
    "input campaign editor",
    "input campaign chart",
};

static OPERATIONSDIALOGKIND currentOperationsDialog() {
  return CLIENTHOOK.CURRENTOPERATIONSDIALOG(CLIENTROOTKEY(), OPERATIONSSTATE.OPERATIONSHALTED,
                                            OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE,
                                            OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED);
}

static bool sessionSaveExists() {
  // Only an ordinary file counts: a directory of that name is no save.
  return SYSTEM_PATHEXISTS(CLIENT.SESSIONSAVEPATH) != 0 && SYSTEM_ISDIRECTORY(CLIENT.SESSIONSAVEPATH) == 0;
}

// The map-only toggle is offered only on the operations screen with nothing
// open over the map; each test is made only when the ones before it held.
static bool mapViewToggleAvailable() {
  const CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS || f.FRAMESTARTOPERATIONSDIALOG != OPERATIONSDIALOGNONE) return false;
  const OPERATIONSGATE gate = overMap();
  return !gate.EXITING && CLIENT.QUITDIALOG == nullptr && !OPERATIONSSOMETHINGASKS(gate);
}

static void campaignActionPanel() {
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  if (f.FRAMESTARTSCREEN == SCREENOPERATIONS && OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT &&
      PRESENTATION.CAMPAIGNACTIVE && !OPERATIONSSTATE.FRAME.MAPONLYVIEW)
    f.CAMPAIGNACTIONSAVAILABLE =
        OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE == 0 && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED
            ? -1
            : 0;
  const OPERATIONSGATE gate = overMap();
  if (!f.CAMPAIGNACTIONSAVAILABLE || gate.HALTED || OPERATIONSSOMETHINGASKS(gate)) CLIENT.CAMPAIGNACTIONSOPEN = 0;
  OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = CLIENT.CAMPAIGNACTIONSOPEN;
  SETWIDGETACTIVE("campaign_actions_toggle", f.CAMPAIGNACTIONSAVAILABLE ? -1 : 0);
  SETWIDGETACTIVE("campaign_phone_actions_fill", OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS ? -1 : 0);
  SETWIDGETACTIVE("campaign_phone_actions_border", OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS ? -1 : 0);
  SETBUTTONCAPTION("campaign_actions_toggle", CLIENT.CAMPAIGNACTIONSOPEN ? "Close" : "Actions");
}

// Each screen's groups shown or hidden by the screen, then the one rule
// that holds whatever a screen's own hiding forgot: only the current
// screen's widgets show.
static void showScreenWidgets() {
  for (const CLIENTSCREEN screen : SHOWORDER) {
    CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(screen)].SHOWWIDGETS(CLIENTROOTKEY(), CLIENT.CURRENTSCREEN == screen);
    CLIENTMARKNEWWIDGETS(CLIENTMAKEROFSCREEN(screen));
  }
  // The map screens show these again while they draw.
  SETWIDGETACTIVE("ops_map_view", 0);
  SETWIDGETACTIVE("map_fit", 0);
  CLIENTSHOWONLYSCREENWIDGETS(CLIENT.CURRENTSCREEN);
}

// The match result is shown only over the operations map, whose layout
// evaluates it; every other screen closes it.
static void matchResult() {
  if (CLIENT.CURRENTSCREEN == SCREENOPERATIONS) return;
  OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_UNDECIDED;
  CLIENTSETDIALOGACTIVE("match_result_backdrop_fill", false);
}

static void runLayout() {
  for (const CLIENTSCREEN screen : LAYOUTORDER) {
    if (CLIENT.CURRENTSCREEN != screen) continue;
    observe(LAYOUTSTEP[CLIENTSCREENINDEX(screen)]);
    CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(screen)].LAYOUT(CLIENTROOTKEY());
    CLIENTMARKNEWWIDGETS(CLIENTMAKEROFSCREEN(screen));
    return;
  }
}

// Only one block runs: the screen is read once for the dispatch.
static void runInput() {
  CLIENTSCREEN chosen = SCREENENERGYALLOCATION;
  const CLIENTSCREEN screen = CLIENT.CURRENTSCREEN;
  for (const CLIENTSCREEN candidate : INPUTORDER)
    if (screen == candidate) {
      chosen = candidate;
      break;
    }
  observe(INPUTSTEP[CLIENTSCREENINDEX(chosen)]);
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(chosen)].INPUT(CLIENTROOTKEY());
  CLIENTMARKNEWWIDGETS(CLIENTMAKEROFSCREEN(chosen));
}

// The departure dialog answers itself whatever screen it stands over; a
// choice that leaves the match takes the client to another screen, whose
// input must not run against this one's layout.
static void answerThenInput() {
  const CLIENTSCREEN screen = CLIENT.CURRENTSCREEN;
  observe("departure dialog");
  CLIENTHOOK.DEPARTUREDIALOG(CLIENTROOTKEY());
  if (CLIENT.CURRENTSCREEN == screen) runInput();
}

void CLIENTNOTEREFUSEDTYPING() {
  if (!INPUT_PEEKTEXTREFUSED()) return;
  const WIDGET_STRUCT_* focused = GUI_GETFOCUS();
  if (!focused || !TEXTBOX_DATA(focused) || TEXTBOX_GETREADONLY(focused)) return;
  switch (CLIENT.CURRENTSCREEN) {
    case SCREENMAINMENU: OPERATIONSSTATE.MAINMENUSTATUSTEXT = TEXTBOXREFUSEDTYPINGTEXT; break;
    case SCREENEDITOR: CLIENT.EDITORSTATUSTEXT = TEXTBOXREFUSEDTYPINGTEXT; break;
    case SCREENMULTIPLAYERLOBBY:
      // The lobby's line is written from its text only while a session runs.
      CLIENT.LOBBYSTATUSTEXT = TEXTBOXREFUSEDTYPINGTEXT;
      CLIENTFITLABELCAUSE("multiplayer_status", CLIENT.LOBBYSTATUSTEXT);
      break;
    case SCREENCAMPAIGNCHART: CLIENT.CAMPAIGNCHARTSTATUS = TEXTBOXREFUSEDTYPINGTEXT; break;
    case SCREENCAMPAIGNEDITOR:
      if (CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS) (void)LABEL_SETTEXT(CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS, TEXTBOXREFUSEDTYPINGTEXT);
      break;
    case SCREENOPERATIONS:
    case SCREENENERGYALLOCATION: OPERATIONSSTATE.OPERATIONSSTATUSTEXT = TEXTBOXREFUSEDTYPINGTEXT; break;
    default: break;
  }
}

static bool frameHeldStill() {
  const CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  if (CLIENT.CURRENTSCREEN != f.FRAMESTARTSCREEN) return false;
  switch (CLIENT.CURRENTSCREEN) {
    case SCREENCUSTOMGAME:
      return CLIENT.SELECTEDSCENARIOINDEX == f.FRAMESTARTSELECTION;
    case SCREENOPERATIONS:
      return currentOperationsDialog() == f.FRAMESTARTOPERATIONSDIALOG &&
             CLIENT.CAMPAIGNACTIONSOPEN == OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS;
    case SCREENENERGYALLOCATION:
      return (CLIENT.SELFDESTRUCTPROMPTSHIP >= 0 ? -1 : 0) == f.FRAMESTARTSELFDESTRUCTPROMPT;
    default:
      return true;
  }
}

// Every match is followed, local, network or campaign: a state that moved
// on under the screen shown takes the client to the screen it needs.
static void matchWatch() {
  if (CLIENT.CURRENTSCREEN != SCREENCAMPAIGNDEBRIEF) {
    observe("match watch");
    CLIENTHOOK.MATCHWATCH(CLIENTROOTKEY());
  }
}

void CLIENTFRAMEPRELUDE() {
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  observe("frame start");
  // Whatever was made between the frames belongs to the screen shown.
  CLIENTMARKNEWWIDGETS(CLIENTMAKEROFSCREEN(CLIENT.CURRENTSCREEN));
  f.FRAMESTARTSCREEN = CLIENT.CURRENTSCREEN;
  CLIENTRESETFRAMEVALUES(CLIENT);

  // The back end's pages are our own memory: there is no frame buffer to
  // lock around the drawing and the input handling.
  observe("BACKEND_BEGINDRAWBATCH");
  BACKEND_BEGINDRAWBATCH();

  f.FRAMESTARTOPERATIONSDIALOG = OPERATIONSDIALOGNONE;
  f.FRAMESTARTSELFDESTRUCTPROMPT = CLIENT.SELFDESTRUCTPROMPTSHIP >= 0 ? -1 : 0;
  if (CLIENT.CURRENTSCREEN == SCREENOPERATIONS) f.FRAMESTARTOPERATIONSDIALOG = currentOperationsDialog();

  observe("CLIENTFITAUTHOREDLAYOUT");
  CLIENTFITFRAMELAYOUT(CLIENT.CURRENTSCREEN, f.FRAMESTARTOPERATIONSDIALOG, f.FRAMESTARTSELFDESTRUCTPROMPT);

  OPERATIONSSTATE.FRAME.MAPVIEWTOGGLEAVAILABLE = mapViewToggleAvailable() ? -1 : 0;
  OPERATIONSSTATE.FRAME.MAPONLYVIEW =
      OPERATIONSSTATE.FRAME.MAPVIEWTOGGLEAVAILABLE && PRESENTATION.BRIDGEMAPONLY ? -1 : 0;
  OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT = f.OPERATIONSPHONEWIDTH > 0 ? -1 : 0;

  observe("GUI_PREPAREUPDATEFRAME");
  GUI_PREPAREUPDATEFRAME();

  campaignActionPanel();
  if (CLIENT.CURRENTSCREEN != SCREENEDITOR) CLIENT.EDITORSHOWSPROPERTIES = 0;

  // The on-entry test: every entry to the custom game screen looks for the
  // session save again.
  if (CLIENT.CURRENTSCREEN != CLIENT.LASTSEENSCREEN) {
    // The main menu's line tells of what led to it: once the menu is left,
    // the line is gone, so that every return to the menu says only what the
    // way back wrote (a campaign's save, the host ending the match) and a
    // menu without its content says so again.
    if (CLIENT.LASTSEENSCREEN == SCREENMAINMENU) OPERATIONSSTATE.MAINMENUSTATUSTEXT.clear();
    if (CLIENT.CURRENTSCREEN == SCREENMAINMENU && OPERATIONSSTATE.MAINMENUSTATUSTEXT.empty() &&
        !CONTENTLIBRARYISAVAILABLE(PRESENTATION.CONTENTSELECTION))
      OPERATIONSSTATE.MAINMENUSTATUSTEXT =
          CLIENTUSESORIGINALDATA() ? CLIENTNOORIGINALDATAMESSAGE : CLIENTNOCONTENTMESSAGE;
    CLIENT.LASTSEENSCREEN = CLIENT.CURRENTSCREEN;
    if (CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME) {
      observe("session save lookup");
      CLIENT.SESSIONSAVEEXISTS = sessionSaveExists() ? -1 : 0;
    }
  }

  matchWatch();
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS) {
    observe("OPERATIONSCLOSEDIALOGS");
    OPERATIONSCLOSEDIALOGS();
  }

  observe("CLIENTREFRESHINTERFACETHEMES");
  CLIENTREFRESHINTERFACETHEMES(CLIENT.CURRENTSCREEN, OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.CUSTOMGAMEWORLD,
                               CLIENT.SELECTEDCAMPAIGN, CLIENT.SHELLTHEMEPROFILE, CLIENT.SHIPTHEMEPROFILE);
  BACKEND_CLEAR(CLIENT.SHELLTHEMEPROFILE.BACKGROUND);

  matchResult();
  observe("show screen widgets");
  showScreenWidgets();
}

// The first half of a frame that is drawn: what it is drawn from noted, the
// prelude, and the screen's layout.
static void layOutFrame(bool& layoutChangedScreen) {
  takeBasis();
  CLIENTFRAMEPRELUDE();
  const CLIENTSCREEN screenBeforeLayout = CLIENT.CURRENTSCREEN;
  runLayout();
  observe("CLIENTPLACECONFIRMDIALOGS");
  CLIENTPLACECONFIRMDIALOGS();
  // A layout that changed the screen ends this frame's screen handling: the
  // new screen's input must not run against the old screen's layout.
  layoutChangedScreen = CLIENT.CURRENTSCREEN != screenBeforeLayout;
  // The disconnect dialog is laid out wherever it can stand.
  if (CLIENTSCREENOWNS(CLIENT.CURRENTSCREEN, CLIENTCREATEDISCONNECT)) {
    observe("CLIENTLAYOUTMULTIPLAYERDISCONNECT");
    CLIENTLAYOUTMULTIPLAYERDISCONNECT();
  }
  // The prelude and the layout damage what they set again every frame; this
  // frame paints all of it. Damage from here on is for the next frame.
  GUI_DISCARDDAMAGE();
}

// The map's touches, read after the GUI's input pass, and its two buttons;
// the main menu's selection follows the list.
static void readMapButtons() {
  observe("map buttons");
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  const CLIENTMAPRECTANGLE area{f.MAPTOUCHAREA.X, f.MAPTOUCHAREA.Y, f.MAPTOUCHAREA.WIDTH, f.MAPTOUCHAREA.HEIGHT};
  f.MAPTOUCHRESULT = CLIENTREADMAPTOUCHES(f.MAPTOUCHCAMERA, area, &f.MAPTOUCHTAP, &f.MAPTOUCHTAPX, &f.MAPTOUCHTAPY);
  if (GUI_BUTTONPRESSED("map_fit") && f.MAPTOUCHCAMERA) CLIENTFITMAP(*f.MAPTOUCHCAMERA);
  if (GUI_BUTTONPRESSED("ops_map_view")) PRESENTATION.BRIDGEMAPONLY = PRESENTATION.BRIDGEMAPONLY ? 0 : -1;

  if (CLIENT.CURRENTSCREEN == SCREENMAINMENU) CLIENTHOOK.UPDATEMAINCAMPAIGNSELECTION(CLIENTROOTKEY());
}

// The frame's input: the quit question's, the screen's, the exit button's;
// the mouse buttons kept for the next frame's edges.
static void takeInput(bool layoutChangedScreen) {
  // Exactly one of: a termination signal ends the loop, the open quit
  // question is polled, a close request opens it (or ends the loop), or the
  // screen's input runs. A close request while the question is open is
  // dropped.
  observe("BACKEND_WINDOWCLOSEREQUESTED");
  const bool closeRequested = BACKEND_WINDOWCLOSEREQUESTED();
  if (BACKEND_TAKETERMINATIONREQUEST())
    endOnTermination();
  else if (CLIENT.QUITDIALOG)
    pollQuitDialog();
  else if (closeRequested)
    startQuitConfirmation();
  else if (!layoutChangedScreen)
    answerThenInput();
  CLIENTNOTEREFUSEDTYPING();

  observe("exit");
  if (GUI_BUTTONPRESSED("exit")) {
    CLIENTENTERMAINMENU();
    CLIENTHOOK.UPDATEMAINCAMPAIGNSELECTION(CLIENTROOTKEY());
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
  }

  const int64_t buttons = INPUT_MOUSEBUTTONS();
  CLIENT.MOUSELEFTWASDOWN = (buttons & MOUSEBUTTON_PRIMARY) ? -1 : 0;
  OPERATIONSSTATE.MOUSERIGHTWASDOWN = (buttons & MOUSEBUTTON_SECONDARY) ? -1 : 0;
}

// A frame that changed what is shown is not presented: the next frame, laid
// out for the new state, is the first to be seen.
static void presentFrame(bool rests, bool held) {
  const bool rendered = held && !rests;
  if (rendered) {
    // A cause shown in a label is fitted to the room the frame's layout
    // gave it, whenever in the frame the message was set.
    CLIENTREFITLABELCAUSES();
    observe("GUI_RENDERALL");
    GUI_RENDERALL();
    CLIENTFILLBANDSUNDERBACKDROP();
    observe("BACKEND_FLIP");
    BACKEND_FLIP(true);
    ++CLIENT.FRAMESSHOWN;
  } else if (rests) {
    // Resting keeps the pace of the frames that present.
    observe("BACKEND_WAITFORPRESENTATIONCADENCE");
    BACKEND_WAITFORPRESENTATIONCADENCE();
    ++CLIENT.FRAMESRESTED;
  }
  observe("BACKEND_ENDDRAWBATCH");
  BACKEND_ENDDRAWBATCH();
  if (rendered) {
    observe("BACKEND_SYNCPRESENTATION");
    BACKEND_SYNCPRESENTATION();
  }
}

// An animation step changes what the next frame shows, the last one too;
// true when one was taken. The effects play first and the critical notices
// wait while any effect is left.
static bool advanceAnimation() {
  const OPERATIONSGATE gate = overMap();
  if (gate.EFFECTWAITING) {
    observe("OPERATIONSTACTICALEFFECTADVANCE");
    OPERATIONSTACTICALEFFECTADVANCE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
    return true;
  }
  if (gate.NOTICEWAITING) {
    observe("OPERATIONSCRITICALNOTICEADVANCE");
    OPERATIONSCRITICALNOTICEADVANCE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
    return true;
  }
  return false;
}

void CLIENTRUNFRAME() {
  // The network's keep-alive is this frame's word that the program plays on:
  // a frame loop that hangs falls silent to the other players, however long
  // the network thread runs.
  MULTIPLAYERNETWORKWORKERALIVE(OPERATIONSSTATE.MULTIPLAYERWORKER);
  // A resting frame keeps the values and the widgets the last laid-out
  // frame left: its input runs against the layout that is on the screen.
  const bool rests = frameMayRest();
  bool layoutChangedScreen = false;
  if (rests) {
    observe("frame rests");
    BACKEND_BEGINDRAWBATCH();
    // The mission is followed whether or not its screen is drawn; a screen
    // it leaves takes no input against the old screen's layout.
    const CLIENTSCREEN screenBeforeWatch = CLIENT.CURRENTSCREEN;
    matchWatch();
    layoutChangedScreen = CLIENT.CURRENTSCREEN != screenBeforeWatch;
  } else {
    layOutFrame(layoutChangedScreen);
  }

  observe("GUI_UPDATEALL");
  GUI_UPDATEALL(-1, 0, -1, 0);

  readMapButtons();
  takeInput(layoutChangedScreen);
  const bool held = frameHeldStill();
  presentFrame(rests, held);
  const bool animated = advanceAnimation();

  // Anything else made in this frame (a button's callback, the match watch)
  // belongs to the screen it left the client on.
  CLIENTMARKNEWWIDGETS(CLIENTMAKEROFSCREEN(CLIENT.CURRENTSCREEN));
  CLIENT.RESTNEXTFRAME = held && !animated && frameLeftNothingNew() ? -1 : 0;
  observe("BACKEND_SLEEPMS");
  BACKEND_SLEEPMS(CLIENTFRAMESLEEPMS);
}
