// The operations screen tests' fixture: the menus' fixture with the client
// started and on the operations screen over the match a test fixture sets
// up, after one frame, and a recorder in place of the order path that keeps
// every command, answers with the accept flag and, when a status text is
// given, leaves it as the order's status. Tearing down closes the prompts
// and dialogs, zeroes the targeting sub-modes and the session flags, and puts
// the order path back.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/clienthooks.h"
#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/capture.h"
#include "client/operations/damagecontrol.h"
#include "client/operations/maptargeting.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/prompts.h"
#include "client/operations/transporterteam.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/menufixture.h"
#include "client/screens/operations.h"
#include "client/operations/overmap.h"
#include "client/screens/operationsdialoginput.h"
#include "platform/input.h"
#include "rules/rules.h"

// Every ship's allocation finished through the rules, the match in its
// operations phase: a match the rules could hold, with its acting ship.
inline ::testing::AssertionResult OPERATIONSFIXTUREBEGINOPERATIONS(GAMESTATE& g) {
  for (int64_t i = 0; i < g.SHIPCOUNT && g.PHASE == PHASE_ALLOCATION; ++i) {
    GAMECOMMAND finish;
    GAMECOMMANDINITIALIZE(finish, COMMAND_FINISHALLOCATION);
    finish.SHIP = g.ALLOCATINGSHIP;
    finish.PHASE = PHASE_ALLOCATION;
    GAMECOMMANDRESULT result;
    GAMEEVENTBATCH events;
    if (!GAMEAPPLYCOMMAND(g, finish, result, events, 0)) return ::testing::AssertionFailure() << result.MESSAGE.STR();
  }
  if (g.PHASE != PHASE_OPERATIONS) return ::testing::AssertionFailure() << "the allocation did not end";
  return ::testing::AssertionSuccess();
}

class OperationsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    PRESENTATION.CONTENTSELECTION = 1;
    CLIENTINSTALLSCREENS();
    MENUFAKES::INSTALL();
    beforeStart();
    startClient();
    SENT.clear();
    RECORDERTEXT.clear();
    RECORDERACCEPTS = true;
    if (recordsCommands()) CLIENTSEAM.ORDERPATHSEND = record;
    setUpMatch();
    if (HasFatalFailure()) return;
    CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
    frame();
    afterFirstFrame();
    CUERECORDER::PLAYED.clear();
  }
  void TearDown() override {
    OPERATIONSCLOSEDIALOGS();
    TRANSPORTERTEAMCLOSE();
    DAMAGECONTROLCLOSE();
    CLIENTSEAMRESET();
    OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
    OPERATIONSSTATE.SCANTARGETING = 0;
    OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = 0;
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
    OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = -1;
    OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
    OPERATIONSFEEDBACKINITIALIZE(OPERATIONSSTATE.OPERATIONSFEEDBACK);
    OPERATIONSPRESENTATIONQUEUESCLEAR();
    PRESENTATION.CAMPAIGNACTIVE = PRESENTATION.STANDALONEACTIVE = PRESENTATION.MULTIPLAYERMATCHACTIVE =
        PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    PRESENTATION.CONTENTSELECTION = 1;
    MenuTest::TearDown();
  }

  // The match on OPERATIONSSTATE.CLIENTGAMESTATE, set up once the client has started
  // and the recorder is in place.
  virtual void setUpMatch() = 0;
  // Before the client starts, and after the first frame on the screen.
  virtual void beforeStart() {}
  virtual void afterFirstFrame() {}
  // Whether the recorder takes the orders from the start; a fixture whose
  // tests choose the path themselves answers false.
  virtual bool recordsCommands() const { return true; }

  static inline std::vector<ORDERPATHORDER> SENT;
  static inline std::string RECORDERTEXT;
  static inline bool RECORDERACCEPTS = true;
  // An accepted weapon commit fired one round, as the executor would count.
  static bool record(const ORDERPATHORDER& c, std::string& status, const ORDERPATHBOOKS& books) {
    SENT.push_back(c);
    if (!RECORDERTEXT.empty()) status = RECORDERTEXT;
    if (RECORDERACCEPTS && books.ROUNDS != nullptr && c.KIND == COMMAND_WEAPON && c.VALUE2 == WEAPONACTION_COMMIT)
      *books.ROUNDS = 1;
    return RECORDERACCEPTS;
  }

  static const std::string& status() { return OPERATIONSSTATE.OPERATIONSSTATUSTEXT; }
  static GAMESTATE& game() { return OPERATIONSSTATE.CLIENTGAMESTATE; }
  // One frame with the key held; it is released for the next.
  void key(int64_t scancode) {
    INPUT_MOCKKEY(scancode, 1);
    frame();
    INPUT_MOCKKEY(scancode, 0);
  }
};
