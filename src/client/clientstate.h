// The client main program's state: everything the screens, the frame loop
// and start-up keep for the whole run.
//
// CLIENT (one CLIENTSTATE record) holds what only the client main program
// reaches: the current screen, the records the screens work on, the
// selections, status lines and modes of every screen, and the per-frame
// values the frame prelude sets at the start of every frame (CLIENT.FRAME).
// A constructed CLIENTSTATE holds every start value, so start-up gives the
// state its start values by assigning a fresh record; screens of other parts
// get the fields they need as arguments, most of them by reference. The
// floors below the screens (presentation, operations, campaign helpers) do
// not include this header (tools/check-layering.sh refuses it).
//
// Each floor keeps its own state in one record of its own, reached from that
// floor and the floors above it: PRESENTATION
// (client/presentation/presentationstate.h: the content kinds, the campaign
// and network match records and their flags), OPERATIONSSTATE
// (client/operations/operationsstate.h: the match the operations screen
// plays, its status lines and modes, the map, the departures, the network
// worker), CAMPAIGNSCREEN (client/campaign/campaignscreenstate.h: the
// campaign editor's draft) and SCREENSTATE (client/screens/screenstate.h:
// the chart's return screen, the lobby's discovery, the main menu's campaign
// panel). This header includes all four, so that it still shows the whole.
//
// Scalars are 64-bit; truth values are -1 and 0; "none" is -1 for an index
// and null for a dialog handle. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "client/campaign/campaignscreenstate.h"
#include "client/clientshared.h"
#include "client/operations/dialogselect.h"
#include "client/operations/operationsstate.h"
#include "client/operations/overmap.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/screenstate.h"
#include "maps/clonepalette.h"
#include "maps/clonescenario.h"
#include "maps/mapcatalog.h"
#include "maps/mapeditor.h"
#include "maps/mapfile.h"
#include "maps/mapinspection.h"
#include "scenarioworld/scenarioworld.h"
#include "rules/rules.h"
#include "ships/interfacetheme.h"

struct WIDGET_STRUCT_;

// One page of the energy screen's phone table: the rows on it (a row mask),
// the position of its first row among the fitted rows (a multiple of the rows
// per page), the rows per page (1 or more), the number of fitted rows and the
// bottom edge of the table panel.
struct ENERGYPHONEPAGE {
  int64_t VISIBLEROWS = 0;
  int64_t FIRSTROW = 0;
  int64_t ROWSPERPAGE = 0;
  int64_t ROWCOUNT = 0;
  int64_t HEIGHT = 0;
};

// The values the frame prelude recomputes at the start of every frame; the
// screens read them later in the same frame. Constructed values are the ones
// the prelude starts each frame from.
struct CLIENTFRAMEVALUES {
  CLIENTSCREEN FRAMESTARTSCREEN = SCREENMAINMENU;
  int64_t FRAMESTARTSELECTION = -1;
  int64_t FRAMESTARTSELFDESTRUCTPROMPT = 0;
  OPERATIONSDIALOGKIND FRAMESTARTOPERATIONSDIALOG = OPERATIONSDIALOGNONE;
  int64_t CAMPAIGNACTIONSAVAILABLE = 0;
  int64_t OPERATIONSPHONEWIDTH = 0, OPERATIONSLANDSCAPEWIDTH = 0;
  int64_t ENERGYCOMPACTLAYOUT = 0, ENERGYPHONELAYOUT = 0;
  int64_t CUSTOMGAMECOMPACTLAYOUT = 0, CUSTOMGAMELAYOUTMODE = 0;  // CLIENTLAYOUT*
  int64_t CUSTOMGAMEROWSPERPAGE = 6;
  int64_t CUSTOMGAMEPAGESTART = 0;
  int64_t LOBBYLAYOUTMODE = 0;
  int64_t LOBBYPAGESIZE = 0;
  int64_t EDITORCOMPACTLAYOUT = 0;
  int64_t CAMPAIGNEDITORLAYOUTMODE = 0;
  CLIENTRECT MAPTOUCHAREA;
  CLIENTMAPCAMERA* MAPTOUCHCAMERA = nullptr;  // none, or one of the three map cameras
  // The touch reader's answer: the map owns the pointer, a tap, and where.
  int64_t MAPTOUCHRESULT = 0, MAPTOUCHTAP = 0, MAPTOUCHTAPX = 0, MAPTOUCHTAPY = 0;
  CLIENTRECT MOVEMENTCLOSEUP;
  EDITORMAPRECT EDITORMAPAREA;              // the editor's map area, from its layout
  ::EDITORMAPTRANSFORM EDITORMAPTRANSFORM;  // built from it after the layout
  ENERGYPHONEPAGE ENERGYPHONEPAGEMEASURE;
};

// What the screens draw by of the client's own scalars: a frame rests only
// while the whole record is as the last laid-out frame found it, so a value a
// screen draws by belongs here. Scalars and dialog handles only.
struct CLIENTDRAWNVALUES {
  CLIENTSCREEN CURRENTSCREEN = SCREENMAINMENU;
  int64_t SELECTEDCAMPAIGN = 0;
  int64_t SELECTEDSCENARIOINDEX = -1;
  int64_t SESSIONSAVEEXISTS = 0;
  WIDGET_STRUCT_* QUITDIALOG = nullptr;
  WIDGET_STRUCT_* RESTARTDIALOG = nullptr;
  int64_t MATCHHASROBOTSHIPS = 0;
  OPERATIONSEXITSTEP SCENARIOEXITSTEP = OPERATIONSEXITCLOSED;
  int64_t CAMPAIGNACTIONSOPEN = 0;
  int64_t ENERGYSHIPINDEX = 0;
  int64_t SELFDESTRUCTPROMPTSHIP = -1;
  GAMEALLOCATIONRESULT SELFDESTRUCTRESULT = ALLOCATION_REFUSED;  // what the confirmed self-destruct gave
  int64_t ENERGYWIDGETSRESHOW = 0;
  int64_t ENERGYFROMBRIEFING = 0;
  int64_t ENERGYPHONEPAGE = 0;
  int64_t ENERGYPHONEPAGEKEY = -1;
  int64_t LOBBYPAGEROW = -1;
  int64_t EDITORSELECTEDOBJECT = -1;
  int64_t EDITORPALETTEINDEX = 0;
  int64_t EDITORSHOWSPROPERTIES = 0;
  bool operator==(const CLIENTDRAWNVALUES&) const = default;
};

struct CLIENTSTATE : CLIENTDRAWNVALUES {
  // Records the screens work on.
  SCENARIOWORLDSTATE CUSTOMGAMEWORLD;
  SCENARIOWORLDSTATE EDITORWORLD;
  SCENARIOWORLDSTATE NETWORKWORLD;
  VARDANEMAPCATALOG MAPCATALOG;
  VARDANEMAPSTATE SELECTEDMAP;
  VARDANEMAPSTATE NETWORKMAP;
  std::string NETWORKMAPBYTES;
  CLONESCENARIO EDITORSCENARIO;        // the compatibility editor's scenario
  // The copy as it was last made, read or saved, with its file name: the
  // player's changes are what differs from it (a fresh start has none).
  CLONESCENARIO EDITORSCENARIOKEPT;
  std::string EDITORSCENARIONAMEKEPT = "CUSTOM";
  CLONESCENARIOPALETTE EDITORPALETTE;  // and the objects it can place
  INTERFACETHEMEPROFILE SHELLTHEMEPROFILE;
  INTERFACETHEMEPROFILE SHIPTHEMEPROFILE;
  GAMEEVENTBATCH MISSIONSTARTEVENTS;
  VARDANEMAPEDITORSTATE MAPEDITOR;  // the map editor's model; a new map from start-up on
  SCENARIOMAPINSPECTIONSTATE MAPINSPECTION;

  // Strings.
  std::string CONTENTSELECTIONPATH = "vardane.cfg";
  std::string ORIGINALSCENARIOPATTERN;  // from the content library at start-up
  std::string SELECTEDSCENARIOTITLE = "No scenario selected";
  std::string SESSIONSAVEPATH = "build/morvek_session.mvs";
  std::string EDITORSCENARIOPATH = "build/editor_scenario.mvc";
  std::string EDITORSCENARIONAME = "CUSTOM";
  std::string EDITORSTATUSTEXT = "New empty scenario";
  std::string EDITOROBJECTNAME;
  std::string EDITOROBJECTCODE;
  std::string CAMPAIGNCALLSIGN;
  std::string LOBBYSTATUSTEXT;
  std::string CAMPAIGNCHARTSTATUS;
  std::string SLOTWIDGETPREFIX;

  // Persistent scalars.
  int64_t CLIENTRUNNING = -1;
  // The frame loop runs: an end of the process from inside it (the window
  // system's on a lost display) keeps a campaign's mission, the loop's own end
  // does not.
  int64_t FRAMELOOPRUNNING = 0;
  int64_t FRAMESSHOWN = 0;  // frames the loop drew and flipped since start-up
  int64_t FRAMESRESTED = 0;  // frames that left the page shown as it was, neither drawn nor flipped
  int64_t RESTNEXTFRAME = 0;  // the last frame left nothing new to show (the frame loop's own)
  CLIENTSCREEN LASTSEENSCREEN = SCREENNONE;
  int64_t MATCHFROMLOBBY = 0;  // -1: the match was started in Multiplayer, and leaving it returns there
  int64_t COMMANDBARBUTTONCOUNT = 0;
  int64_t COMMANDBARBUTTONWIDTH = 0;
  int64_t CUSTOMGAMEPAGEKEYHELD = 0;
  int64_t MOUSELEFTWASDOWN = 0;

  CLIENTFRAMEVALUES FRAME;
};

// The client main program's state. Constructed with its start values.
extern CLIENTSTATE CLIENT;

// Gives the client state and the fields of the floors' records that start-up
// starts afresh their start values, as start-up does before it reads the
// content selection. The network records must be stopped first.
void CLIENTSTATESETSTARTVALUES();

// The per-frame resets of the frame prelude, in their order: the per-frame
// values start afresh, and the values that belong to one screen are reset
// while another screen is current at the start of the frame.
void CLIENTRESETFRAMEVALUES(CLIENTSTATE& state);
