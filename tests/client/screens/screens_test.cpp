// The program's own wiring: the screens installed as the program installs
// them (CLIENTINSTALLSCREENS), then the real start-up, on the headless host.
// Every hook of the client and every slot of the screens' service records is
// walked: a slot still empty (or at its do-nothing default) must belong to a
// screen that is not built yet, and a button of a built screen must reach the
// built procedure behind it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/clientfixture.h"
#include "client/operations/mapbar.h"
#include "client/operations/maptargeting.h"
#include "client/operations/operationsstate.h"
#include "client/operations/scenariomap.h"
#include "client/presentation/layoutfit.h"
#include "client/clientseam.h"
#include "client/screens/customgame.h"
#include "client/screens/mainmenu.h"
#include "client/screens/operationsflow.h"
#include "support/match_builder.h"
#include "rules/matchrun.h"
#include "rules/rules.h"
#include "ships/session.h"

namespace {

// Every record back to what the program starts with, before anything is
// installed; the other tests of this program install fakes in them.
void resetServices() {
  MAINMENURESET();
  CLIENTSEAMRESET();
}

class ProgramWiring : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    resetServices();
    CLIENTINSTALLSCREENS();
    CLIENTHOOK.OBSERVE = CLIENTSTEPLOG::RECORD;
    startClient();
  }
  void TearDown() override {
    ClientTest::TearDown();
    resetServices();
  }
};

// One slot of a record: its name and whether it still holds its inert
// default.
struct SLOT {
  std::string NAME;
  bool INERT;
};

using PROCEDURE = void (*)();
#define EMPTY(list, name, record, slot) list.push_back({name "." #slot, (record).slot == empty.slot})

// The client's hooks: 84 slots.
std::vector<SLOT> hookSlots() {
  static_assert(sizeof(CLIENTHOOKS) == 84 * sizeof(PROCEDURE), "a new hook slot: add it to the walk");
  static const char* const SCREENNAMES[CLIENTSCREENCOUNT] = {
      "MAINMENU", "CUSTOMGAME", "OPERATIONS", "EDITOR", "ENERGYALLOCATION", "MULTIPLAYERLOBBY",
      "CAMPAIGNBRIEFING", "CAMPAIGNDEBRIEF", "OPTIONS", "MAPINSPECTION", "CAMPAIGNEDITOR", "CAMPAIGNCHART"};
  static_assert(CLIENTSCREENCOUNT == 12);
  static const char* const CREATENAMES[CLIENTCREATEGROUPS] = {
      "MAINMENU", "OPTIONS", "CAMPAIGNREPORT", "LOBBY",  "DISCONNECT", "CUSTOMGAME", "MAPINSPECTION",
      "OPERATIONS", "OPERATIONSDIALOGS", "EDITOR", "ENERGY", "CAMPAIGNCHART", "MAPBUTTONS"};
  static_assert(CLIENTCREATEGROUPS == 13);
  static_assert(CLIENTREMOVEGROUPS == 3);
  const CLIENTHOOKS& h = CLIENTHOOK;
  // A slot at its default holds what the table is made with.
  const CLIENTHOOKS empty = CLIENTHOOKSEMPTY();
  std::vector<SLOT> slots;
  for (int64_t s = 0; s < CLIENTSCREENCOUNT; ++s) {
    const std::string screen = std::string("CLIENTHOOK.SCREENS[") + SCREENNAMES[s] + "].";
    slots.push_back({screen + "SHOWWIDGETS", h.SCREENS[s].SHOWWIDGETS == empty.SCREENS[s].SHOWWIDGETS});
    slots.push_back({screen + "LAYOUT", h.SCREENS[s].LAYOUT == empty.SCREENS[s].LAYOUT});
    slots.push_back({screen + "INPUT", h.SCREENS[s].INPUT == empty.SCREENS[s].INPUT});
    slots.push_back({screen + "RESTS", h.SCREENS[s].RESTS == empty.SCREENS[s].RESTS});
    slots.push_back({screen + "QUITLOSS", h.SCREENS[s].QUITLOSS == empty.SCREENS[s].QUITLOSS});
  }
  for (int64_t g = 0; g < CLIENTCREATEGROUPS; ++g)
    slots.push_back({std::string("CLIENTHOOK.CREATEWIDGETS[") + CREATENAMES[g] + "]", h.CREATEWIDGETS[g] == empty.CREATEWIDGETS[g]});
  EMPTY(slots, "CLIENTHOOK", h, CREATETACTICALPROMPTS);
  EMPTY(slots, "CLIENTHOOK", h, HIDESCREENGROUPS);
  EMPTY(slots, "CLIENTHOOK", h, ENTERMAINMENU);
  EMPTY(slots, "CLIENTHOOK", h, UPDATEMAINCAMPAIGNSELECTION);
  EMPTY(slots, "CLIENTHOOK", h, CURRENTOPERATIONSDIALOG);
  EMPTY(slots, "CLIENTHOOK", h, MATCHWATCH);
  EMPTY(slots, "CLIENTHOOK", h, DEPARTUREDIALOG);
  for (int64_t g = 0; g < CLIENTREMOVEGROUPS; ++g)
    slots.push_back({"CLIENTHOOK.REMOVEWIDGETS[" + std::to_string(g) + "]", h.REMOVEWIDGETS[g] == empty.REMOVEWIDGETS[g]});
  // OBSERVE is the tests' own: the program leaves it doing nothing.
  return slots;
}

#undef EMPTY

}  // namespace

TEST_F(ProgramWiring, OnlyTheSlotsOfScreensNotBuiltStayInert) {
  struct RECORD { std::vector<SLOT> slots; size_t count; };
  const RECORD records[] = {
      {hookSlots(), 84 - 1},  // all but OBSERVE
  };
  std::vector<std::string> inert;
  for (const RECORD& r : records) {
    EXPECT_EQ(r.slots.size(), r.count) << "the walk names every slot of " << (r.slots.empty() ? "" : r.slots[0].NAME);
    for (const SLOT& s : r.slots)
      if (s.INERT) inert.push_back(s.NAME);
  }
  // Each slot beside the screen that will fill it.
  struct WAITING { const char* slot; const char* screen; };
  const WAITING waiting[] = {
      {"CLIENTHOOK.SCREENS[MAINMENU].SHOWWIDGETS", "none: the frame shows no group of the menus; entering them does"},
      {"CLIENTHOOK.SCREENS[MAINMENU].QUITLOSS", "none: closing the window loses nothing here"},
      {"CLIENTHOOK.SCREENS[CUSTOMGAME].QUITLOSS", "none: closing the window loses nothing here"},
      {"CLIENTHOOK.SCREENS[MULTIPLAYERLOBBY].SHOWWIDGETS", "none: the frame shows no group of the lobby; entering it does"},
      {"CLIENTHOOK.SCREENS[MULTIPLAYERLOBBY].QUITLOSS", "none: closing the window loses nothing here"},
      {"CLIENTHOOK.SCREENS[CAMPAIGNBRIEFING].SHOWWIDGETS", "none: the debrief's slot shows both report screens"},
      {"CLIENTHOOK.SCREENS[OPTIONS].SHOWWIDGETS", "none: the frame shows no group of the menus; entering them does"},
      {"CLIENTHOOK.SCREENS[OPTIONS].QUITLOSS", "none: closing the window loses nothing here"},
      {"CLIENTHOOK.SCREENS[MAPINSPECTION].QUITLOSS", "none: closing the window loses nothing here"},
      {"CLIENTHOOK.SCREENS[CAMPAIGNEDITOR].SHOWWIDGETS",
       "none: the editor's layout shows its widgets each frame and leaving it hides them"},
  };
  std::vector<std::string> expected;
  for (const WAITING& w : waiting) expected.push_back(w.slot);
  EXPECT_EQ(inert, expected);
}

// One part fills each slot: each of the installer's parts, run alone on the
// table as it is made, fills only slots that no other part fills, and
// together they fill what the installer does.
TEST_F(ProgramWiring, EachSlotIsFilledByOnePart) {
  std::map<std::string, int64_t> filledBy;
  for (int64_t part = 0; part < CLIENTSCREENPARTCOUNT; ++part) {
    CLIENTHOOK = CLIENTHOOKSEMPTY();
    CLIENTSCREENPARTS[part]();
    size_t fills = 0;
    for (const SLOT& s : hookSlots()) {
      if (s.INERT) continue;
      ++fills;
      const auto [first, alone] = filledBy.emplace(s.NAME, part);
      EXPECT_TRUE(alone) << s.NAME << " is filled by part " << first->second << " and by part " << part;
    }
    EXPECT_GT(fills, 0u) << "part " << part << " fills no slot";
  }
  CLIENTHOOK = CLIENTHOOKSEMPTY();
  CLIENTINSTALLSCREENS();
  size_t installed = 0;
  for (const SLOT& s : hookSlots()) installed += s.INERT ? 0 : 1;
  EXPECT_EQ(installed, filledBy.size());
  CLIENTHOOK.OBSERVE = CLIENTSTEPLOG::RECORD;
}

namespace {

// The training match's human: finishes allocating, then skips the rest of
// the turn (a match-runner hook).
bool finishThenSkip(const GAMESTATE& game, int64_t, void*, GAMECOMMAND& command) {
  command.KIND = game.PHASE == PHASE_ALLOCATION ? COMMAND_FINISHALLOCATION : COMMAND_SKIP;
  return true;
}

enum RESUMEDSTAGE { RESUMEDALLOCATION, RESUMEDOPERATIONS, RESUMEDTURNCOMPLETE };

// A training match played through the executor to the stage: as it starts
// (allocation), with its human ship to act in operations, or at the
// completion of its first turn; nullptr when the match never gets there.
std::unique_ptr<GAMESTATE> trainingAt(int64_t stage) {
  auto game = std::make_unique<GAMESTATE>();
  if (!GAMEINITIALIZETRAINING(*game)) return nullptr;
  MATCHRUN run;
  MATCHRUNINITIALIZE(run, *game, finishThenSkip, nullptr);
  GAMEEVENTBATCH events;
  const auto humanActs = [&game] {
    const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game);
    return game->PHASE == PHASE_OPERATIONS && game->TURNCOMPLETE == 0 && ship >= 0 && ship < game->SHIPCOUNT &&
           !game->SHIPS[ship].ROBOT;
  };
  if (stage == RESUMEDOPERATIONS)
    for (int n = 0; n < MATCHTURNCOMMANDLIMIT && !humanActs(); ++n)
      if (!MATCHRUNSTEP(*game, run, events)) return nullptr;
  if (stage == RESUMEDOPERATIONS && !humanActs()) return nullptr;
  if (stage == RESUMEDTURNCOMPLETE) {
    MATCHTURNREPORT report;
    if (!MATCHRUNTURN(*game, run, report) || game->TURNCOMPLETE == 0) return nullptr;
  }
  return game;
}

}  // namespace

// "Resume Saved Session" on the custom game screen loads the save and
// enters the screen its match names, through the built entry: every
// sub-mode and the halt cleared.
TEST_F(ProgramWiring, ResumeSavedSessionEntersTheScreenItsMatchNeeds) {
  struct Case { const char* what; int64_t stage; GAMEPHASE phase; bool turncomplete; CLIENTSCREEN screen; };
  const Case cases[] = {
      {"an allocation phase opens the energy screen", RESUMEDALLOCATION, PHASE_ALLOCATION, false,
       SCREENENERGYALLOCATION},
      {"an operations phase opens the operations screen", RESUMEDOPERATIONS, PHASE_OPERATIONS, false,
       SCREENOPERATIONS},
      // A completed turn already stands in the next allocation phase: its
      // dialog, not the phase, names the screen.
      {"a completed turn opens its dialog over the operations screen", RESUMEDTURNCOMPLETE, PHASE_ALLOCATION, true,
       SCREENOPERATIONS},
  };
  CLIENT.SESSIONSAVEPATH = "resumed.mvs";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<GAMESTATE> saved = trainingAt(c.stage);
    ASSERT_NE(saved, nullptr) << "the training match did not reach the stage";
    ASSERT_EQ(saved->PHASE, c.phase);
    ASSERT_EQ(saved->TURNCOMPLETE != 0, c.turncomplete);
    std::filesystem::remove(CLIENT.SESSIONSAVEPATH);
    ASSERT_TRUE(CLONESESSIONSAVE(*saved, CLIENT.SESSIONSAVEPATH));
    std::unique_ptr<GAMESTATE> restored = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(CLONESESSIONLOAD(*restored, CLIENT.SESSIONSAVEPATH));
    CLIENTENTERCUSTOMGAME();
    frame();
    ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
    OPERATIONSSTATE.OPERATIONSHALTED = -1;
    OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_DISRUPTOR;
    OPERATIONSSTATE.SCANTARGETING = -1;
    click("resume_session");
    EXPECT_EQ(CLIENT.CURRENTSCREEN, c.screen);
    EXPECT_TRUE(GAMESTATEEQUAL(OPERATIONSSTATE.CLIENTGAMESTATE, *restored));
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Resumed session: resumed.mvs");
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSHALTED, 0);
    EXPECT_EQ(OPERATIONSSTATE.SCANTARGETING, 0);
    EXPECT_EQ(OPERATIONSSTATE.WEAPONCONTROLMODE, WEAPONCONTROL_NONE);
    frame();
    const WIDGET_STRUCT_* dialog = GUI_FINDWIDGET("turn_continue");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->EFFECTIVEVISIBLE != 0, c.turncomplete) << "the turn completion dialog";
    const WIDGET_STRUCT_* resume = GUI_FINDWIDGET("resume_session");
    EXPECT_EQ(resume->EFFECTIVEVISIBLE, 0) << "the library's buttons are gone";
  }
}
