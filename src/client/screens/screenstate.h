// The screens' state, one record (SCREENSTATE): the screen the campaign
// chart returns to, the network discovery and the host's adapters the lobby
// shows, the operations screen's remembered command bar values and its save
// line, the main menu's campaign panel, the lobby's team field and page, the
// energy screen's armed keys, the map editor's filled fields and the line a
// campaign mission's leave left for the main menu. Only the screens and the
// client main program (frame loop, start-up) reach it.
//
// A constructed record holds every load value; start-up gives the fields it
// starts afresh their start values (client/clientstate.h,
// CLIENTSTATESETSTARTVALUES). Truth values are -1 and 0. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "client/clientshared.h"
#include "multiplayer/adapters.h"
#include "multiplayer/discovery.h"

// The map editor's typed text fields: the map's name and description and the
// selected object's name.
constexpr int64_t CLIENTEDITORTEXTFIELDS = 3;

struct CLIENTSCREENSTATE {
  CLIENTSCREEN CAMPAIGNCHARTRETURNSCREEN = SCREENMAINMENU;  // the screen the campaign chart returns to
  MULTIPLAYERDISCOVERYSCAN MULTIPLAYERDISCOVERY;
  MULTIPLAYERADAPTERCATALOG MULTIPLAYERADAPTERS;

  // The remembered command bar values (reset whenever another screen is current).
  int64_t OPERATIONSCOMMANDCOUNT = 0;
  int64_t OPERATIONSCAPTIONWIDTH = 0;
  // The line of the last save made while the halt or the turn completion
  // dialog is open, which the dialog shows until it closes, or by the scenario
  // exit's question; empty otherwise. A save's line still held when the screen
  // is left for the custom game (OPERATIONSRETURNTOCUSTOMGAME) is shown there.
  std::string OPERATIONSSAVENOTICE;
  // True when that line tells of a save that failed.
  bool OPERATIONSSAVEFAILED = false;

  // The main menu's campaign panel.
  int64_t CAMPAIGNMENUHASSAVE = 0;             // a save exists for the selected campaign
  int64_t CAMPAIGNMENUNEEDSREFRESH = 0;        // the next selection update refills the panel
  int64_t CAMPAIGNMENUPREVIOUSSELECTION = -1;  // the faction last applied, -1 at start

  // The lobby: the slot whose team field the host was typing in at the last
  // frame, and the slot of the player's own row the page last turned to
  // (-1 for none).
  int64_t LOBBYTEAMTYPEDIN = -1;
  int64_t LOBBYPAGEDTO = -1;
  // When the host's worker last turned a connection away to make room, on
  // the steady clock (0: never): a newcomer's own line does not cover it.
  int64_t LOBBYTURNEDAWAYMS = 0;

  // The energy screen's keys: Escape or Q leaves, and D decides on the player
  // waited on, only after a frame on the screen in which the key was not held.
  int64_t ENERGYLEAVEARMED = 0;
  int64_t ENERGYDECIDEARMED = 0;
  // The map editor's name, description and object name as they were last
  // filled from the map, so that what the player typed since is told apart.
  std::string EDITORFILLEDTEXT[CLIENTEDITORTEXTFIELDS];
  // What the save on the way out of a campaign's mission said, which the
  // main menu shows once the mission is left.
  std::string CAMPAIGNLEAVELINE;
};

extern CLIENTSCREENSTATE SCREENSTATE;
