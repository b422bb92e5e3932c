// Start-up and shutdown of the client main program (see client.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "campaign/contentlibrary.h"
#include "campaign/factions.h"
#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/screenstate.h"
#include "client/widgetowners.h"
#include "client/operations/capture.h"
#include "client/operations/commandbar.h"
#include "client/operations/dialogselect.h"
#include "client/operations/display.h"
#include "client/operations/terrain.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/screens/lobby.h"
#include "gui/core/navigation.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/standardkinds.h"
#include "maps/clonepalette.h"
#include "maps/clonescenario.h"
#include "maps/mapcatalog.h"
#include "maps/mapfile.h"
#include "maps/scenariocatalog.h"
#include "scenarioworld/scenarioworld.h"
#include "multiplayer/adapters.h"
#include "multiplayer/discovery.h"
#include "multiplayer/worker.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/synth.h"

// The key to the hook table's slots, start-up's, the frame's and
// shutdown's: here, so that the screens' link does not find it.
CLIENTHOOKKEY CLIENTROOTKEY() { return CLIENTHOOKKEY(); }

// The logical display the game is designed for, in an ordinary resizable
// window of 32 bits.
constexpr int64_t CLIENTWINDOWFLAGS = BACKENDWINDOWRESIZABLE;
constexpr int64_t CLIENTCOLORDEPTH = 32;

static void observe(std::string_view step) { CLIENTHOOK.OBSERVE(CLIENTROOTKEY(), step); }

[[noreturn]] void CLIENTFATALEXIT(std::string_view message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::exit(1);
}

// The buttons of every screen that the start-up hides by id, in its order.
static const char* const STARTUPHIDDENIDS[] = {
    "move_control", "damage_active", "pulser_control", "plasma_control", "drone_control", "disruptor_control",
    "sensor_scan", "deploy_mine", "deploy_countermeasure", "tractor_control", "photon_commit", "repair_deflectors",
    "relinquish", "skip_remaining", "return_simcon", "editor_add_ship", "editor_add_asteroid", "editor_move_east",
    "editor_remove", "editor_save", "editor_load", "editor_return", "editor_play", "energy_impulse_plus",
    "energy_impulse_minus", "energy_transporter_plus", "energy_transporter_minus", "energy_tractor_plus",
    "energy_tractor_minus", "energy_pulser_plus", "energy_pulser_minus", "energy_plasma_plus", "energy_plasma_minus",
    "energy_deflector_plus", "energy_deflector_minus", "energy_photon_plus", "energy_photon_minus",
    "energy_sensor_plus", "energy_sensor_minus", "energy_masking_plus", "energy_masking_minus", "energy_damcon_plus",
    "energy_damcon_minus", "energy_begin_ops", "energy_destruct", "start_selected_scenario", "edit_selected_copy",
};

static void createWidgets() {
  for (int64_t group = 0; group < CLIENTCREATEGROUPS; ++group) {
    observe("create widgets");
    CLIENTHOOK.CREATEWIDGETS[group](CLIENTROOTKEY());
    CLIENTMARKNEWWIDGETS(group);
  }
}

// The content library and its selection, the earlier game's scenarios.
static void startContent() {
  observe("CONTENTLIBRARYINITIALIZE");
  CONTENTLIBRARYINITIALIZE(PRESENTATION.CONTENTSELECTION);
  observe("CONTENTLIBRARYLOADSELECTION");
  // A missing or unreadable selection file keeps the own content.
  (void)CONTENTLIBRARYLOADSELECTION(PRESENTATION.CONTENTSELECTION, CLIENT.CONTENTSELECTIONPATH);
  PRESENTATION.PENDINGCONTENTLIBRARY = PRESENTATION.CONTENTSELECTION;

  observe("CONTENTLIBRARYORIGINALSCENARIOPATTERN");
  CLIENT.ORIGINALSCENARIOPATTERN = CONTENTLIBRARYORIGINALSCENARIOPATTERN();
  OPERATIONSSTATE.MATCHTITLE = "Training";
  OPERATIONSSTATE.CAMPAIGNSAVEPATH = CAMPAIGNGETSAVEPATH(CLIENT.SELECTEDCAMPAIGN);

  observe("SCENARIOCATALOGINITIALIZE");
  SCENARIOCATALOGINITIALIZE(PRESENTATION.CLIENTSCENARIOCATALOG);
  if (CLIENTUSESORIGINALDATA()) {
    observe("SCENARIOCATALOGLOAD");
    // A failed load leaves the catalog empty, and the custom game screen
    // shows no earlier-game scenario.
    (void)SCENARIOCATALOGLOAD(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.ORIGINALSCENARIOPATTERN);
  }
}

// Every record's initial state: the operations display's, the network's,
// the worlds', the maps', the editors'.
static void startRecords() {
  observe("initialize records");
  OPERATIONSDISPLAYINITIALIZE(OPERATIONSSTATE.OPERATIONSDISPLAY);
  OPERATIONSPRESENTATIONQUEUESCLEAR();
  MULTIPLAYERNETWORKWORKERINITIALIZE(OPERATIONSSTATE.MULTIPLAYERWORKER);
  MULTIPLAYERDISCOVERYINITIALIZE(SCREENSTATE.MULTIPLAYERDISCOVERY);
  MULTIPLAYERADAPTERINITIALIZE(SCREENSTATE.MULTIPLAYERADAPTERS);
  SCENARIOWORLDINITIALIZE(CLIENT.CUSTOMGAMEWORLD);
  SCENARIOWORLDINITIALIZE(CLIENT.EDITORWORLD);
  SCENARIOWORLDINITIALIZE(CLIENT.NETWORKWORLD);
  VARDANEMAPCATALOGINITIALIZE(CLIENT.MAPCATALOG);
  VARDANEMAPINITIALIZE(CLIENT.SELECTEDMAP);
  // The editors and the inspection: a new map to edit, the overlay closed.
  SCENARIOMAPINSPECTIONINITIALIZE(CLIENT.MAPINSPECTION);
  VARDANEMAPEDITORINITIALIZE(CLIENT.MAPEDITOR);
  VARDANEMAPINITIALIZE(CLIENT.NETWORKMAP);
  CLONESCENARIOINITIALIZE(CLIENT.EDITORSCENARIO);
  CLONESCENARIOPALETTEINITIALIZE(CLIENT.EDITORPALETTE);
}

// The sound, then the window on the driver asked for.
static void startWindow() {
  observe("SOUNDEFFECTSINITIALIZE");
  SOUNDEFFECTSINITIALIZE(true);
  observe("CLIENTREFRESHSOUNDPRESENTATION");
  CLIENTREFRESHSOUNDPRESENTATION();

  // The graphics driver: an unset or empty variable asks for "vulkan"; a set
  // one is handed on as it stands, before any window exists.
  const char* const driver = BACKEND_STARTUPRENDERDRIVER(std::getenv("SDL_RENDER_DRIVER"));
  observe(std::string("BACKEND_SETRENDERDRIVER ") + driver);
  BACKEND_SETRENDERDRIVER(driver);

  observe("BACKEND_INIT");
  if (!BACKEND_INIT(CLIENTDESIGNWIDTH, CLIENTDESIGNHEIGHT, BACKENDDISPLAYWINDOW, CLIENTWINDOWFLAGS, CLIENTCOLORDEPTH))
    CLIENTFATALEXIT(CLIENTNOWINDOWMESSAGE);
  // A window nobody sees is no window: without this the game would run on
  // a machine without a display, unseen, until it was killed.
  if (BACKEND_WINDOWUNSEEN()) {
    BACKEND_EXIT();
    CLIENTFATALEXIT(CLIENTNOWINDOWMESSAGE);
  }
  // A logout or a kill is noted and taken by the frame loop, which saves a
  // campaign in play before the program ends.
  BACKEND_WATCHTERMINATIONSIGNALS();
}

// The GUI, every screen's widgets, the prompts and the responsive layout.
static void startWidgets() {
  observe("GUI_INIT");
  GUI_INIT();
  STANDARDWIDGETS_REGISTERKINDS();
  TEXTBOX_REGISTERKIND();
  GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(false);

  CLIENTRESETWIDGETOWNERS();
  CLIENTRESETCONFIRMDIALOGS();
  createWidgets();

  observe("CLIENTADDTRANSPARENTDIALOG");
  if (!CLIENTHOOK.CREATETACTICALPROMPTS(CLIENTROOTKEY()))
    CLIENTFATALEXIT(CLIENTTACTICALPROMPTMESSAGE);
  CLIENTMARKNEWWIDGETS(CLIENTMAKERPROMPTS);
  observe("CLIENTCONFIGURERESPONSIVELAYOUT");
  CLIENTCONFIGURERESPONSIVELAYOUT();
  // The command bar's first arrangement, before any layout holds it.
  observe("CLIENTARRANGEOPERATIONSCOMMANDBAR");
  CLIENTARRANGEOPERATIONSCOMMANDBAR(CLIENT.COMMANDBARBUTTONCOUNT, false, CLIENT.COMMANDBARBUTTONWIDTH, 0, 0, 0, 0,
                                    false);

  observe("hide every screen");
  for (const char* id : STARTUPHIDDENIDS) SETWIDGETACTIVE(id, 0);
  CLIENTHOOK.HIDESCREENGROUPS(CLIENTROOTKEY());
}

// The main menu first, every other screen hidden.
static void startFirstScreen() {
  observe("ENTERMAINMENU");
  CLIENTENTERMAINMENU();
  observe("UPDATEMAINCAMPAIGNSELECTION");
  CLIENTHOOK.UPDATEMAINCAMPAIGNSELECTION(CLIENTROOTKEY());
  // Without its content the menu would only grey its buttons.
  if (!CONTENTLIBRARYISAVAILABLE(PRESENTATION.CONTENTSELECTION))
    OPERATIONSSTATE.MAINMENUSTATUSTEXT =
        CLIENTUSESORIGINALDATA() ? CLIENTNOORIGINALDATAMESSAGE : CLIENTNOCONTENTMESSAGE;

  observe("frame loop values");
  CLIENT.ENERGYPHONEPAGE = 0;
  CLIENT.ENERGYPHONEPAGEKEY = -1;
  CLIENT.LOBBYPAGEROW = -1;
  CLIENT.CAMPAIGNACTIONSOPEN = 0;
}

void CLIENTSTARTUP() {
  observe("runtime");
  // The records, strings and scalars with their start values.
  observe("construct records");
  CLIENTSTATESETSTARTVALUES();
  observe("start values");
  startContent();
  startRecords();
  startWindow();
  startWidgets();
  startFirstScreen();
}

// Removes every widget still registered, root by root (a removal takes the
// subtree with it).
static void removeRemainingWidgets() {
  while (WIDGET_LIST_HEAD) {
    WIDGET_STRUCT_* w = WIDGET_LIST_HEAD;
    while (w->PARENT && GUI_ISWIDGETREGISTERED(w->PARENT)) w = w->PARENT;
    if (!GUI_REMOVEWIDGETPTR(w)) break;
  }
}

int CLIENTSHUTDOWN() {
  observe("CLIENTRELEASENEBULATEXTURE");
  CLIENTRELEASENEBULATEXTURE();

  observe("remove widgets");
  CLIENTHOOK.REMOVEWIDGETS[CLIENTREMOVESCREENS](CLIENTROOTKEY());
  // The questions made while the program ran, by handle.
  if (CLIENT.QUITDIALOG) (void)GUI_REMOVEWIDGETPTR(CLIENT.QUITDIALOG);  // a dialog closed already has nothing to remove
  CLIENT.QUITDIALOG = nullptr;
  // A dialog closed already has nothing to remove.
  if (CLIENT.RESTARTDIALOG) (void)GUI_REMOVEWIDGETPTR(CLIENT.RESTARTDIALOG);
  CLIENT.RESTARTDIALOG = nullptr;
  CLIENTHOOK.REMOVEWIDGETS[CLIENTREMOVEMAINMENU](CLIENTROOTKEY());
  CLIENTHOOK.REMOVEWIDGETS[CLIENTREMOVEREST](CLIENTROOTKEY());
  // Whatever a screen left behind goes too: the registry is empty before
  // the display closes.
  removeRemainingWidgets();

  // The worker before the scan; each waits for its threads.
  observe("MULTIPLAYERNETWORKWORKERSTOP");
  CLIENTLEAVENETWORK();
  observe("MULTIPLAYERDISCOVERYSCANSTOP");
  MULTIPLAYERDISCOVERYSCANSTOP(SCREENSTATE.MULTIPLAYERDISCOVERY);

  observe("BACKEND_EXIT");
  BACKEND_EXIT();

  observe("release state");
  CLIENTSTATESETSTARTVALUES();
  return 0;
}

// Started from a folder without content, the game plays from the folder that
// has it (see CONTENTLIBRARYFINDGAMEFOLDER), and so reads its selection file
// and keeps its saves there too: one game, one set of saves, wherever it was
// started from. Where no folder has content it stays, and the main menu says so.
void CLIENTENTERGAMEFOLDER() {
#ifdef VARDANE_GAME_FOLDER
  const char* const builtFor = VARDANE_GAME_FOLDER;
#else
  const char* const builtFor = "";
#endif
  const std::string working = SYSTEM_GETCURRENTDIRECTORY();
  const std::string folder = CONTENTLIBRARYFINDGAMEFOLDER(working, builtFor, SYSTEM_GETPROGRAMPATH());
  if (!folder.empty() && folder != working) (void)SYSTEM_SETCURRENTDIRECTORY(folder);  // refused: stays, and says so
}

int CLIENTMAIN() {
  CLIENTINSTALLSCREENS();
  CLIENTENTERGAMEFOLDER();
  CLIENTSTARTUP();
  // The sound device waits for the first frame on screen: its probe can take
  // a tenth of a second, and the menu should not. Cues of the frames before
  // it are dropped, as with the sound off; the configuration the sound
  // effects set up is kept and serves the device.
  bool soundOpened = false;
  // The window system ends the process itself when its display is lost: the
  // process's end keeps a campaign's mission then, as a signal's does; only
  // an end from inside the loop, never the loop's own end.
  static const bool watched = std::atexit([] {
    if (CLIENT.FRAMELOOPRUNNING != 0) CLIENTKEEPCAMPAIGNONLOSTDISPLAY();
  }) == 0;
  (void)watched;  // without the watch the game plays on as before
  CLIENT.FRAMELOOPRUNNING = VDTRUE;
  while (CLIENT.CLIENTRUNNING) {
    CLIENTRUNFRAME();
    if (!soundOpened && CLIENT.FRAMESSHOWN > 0) {
      soundOpened = true;
      // No sound device is no failure: the cues stay silent.
      (void)SYNTH_OPENDEVICE();
    }
  }
  CLIENT.FRAMELOOPRUNNING = 0;
  const int status = CLIENTSHUTDOWN();
  SYNTH_CLOSEDEVICE();
  return status;
}

void CLIENTENTERMAINMENU() { CLIENTHOOK.ENTERMAINMENU(CLIENTROOTKEY()); }

void CLIENTSETDIALOGACTIVE(std::string_view id, bool active) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w) return;
  (void)GUI_SETVISIBLE(w, active ? -1 : 0);  // found just before
  (void)GUI_SETENABLED(w, active ? -1 : 0);
}
