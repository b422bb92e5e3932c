// The energy screen in the running client: the presentation of a real match,
// the plus and minus buttons, DONE, the self-destruct prompt.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/clientseam.h"
#include "client/clientshared.h"
#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/energylayout.h"
#include "client/screens/energymodel.h"
#include "client/screens/operationsflow.h"
#include "gui/core/button.h"
#include "gui/core/themes.h"
#include "gui/core/widget.h"
#include "energyfixture.h"
#include "leavequestion.h"

namespace {

using EnergyScreen = EnergyScreenTest;

TEST_F(EnergyScreen, TheTrainingShipIsShownWithItsRows) {
  startEnergy();
  PRESENTATION.CONTENTSELECTION = 1;
  enterMatch(false);
  // Each device worn by a different amount, so that every row's text is its own.
  CLONESHIP& worn =
      OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE)];
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) worn.CONDITION[CLIENTENERGYROWDEVICEKIND(row)].DAMAGE = row + 1;
  frame();
  const CLONESHIP& ship = allocating();
  EXPECT_EQ(text("energy_title"), "Vardane Command - Power Allocation");
  EXPECT_EQ(text("energy_subtitle"), "Balance available power across the ship before beginning operations.");
  EXPECT_EQ(text("energy_ship"), (ship.STARBASE ? "" : "Ship ") + ship.NAME.STR());
  EXPECT_EQ(text("energy_unallocated_value"), std::to_string(ship.ENERGY.AVAILABLE));
  EXPECT_EQ(text("energy_total_value"), std::to_string(ship.ENERGY.TOTAL));
  EXPECT_EQ(text("energy_main_value"), std::to_string(ship.MAINPOWER));
  EXPECT_EQ(text("energy_system_0"), "Maneuver drive");
  // The training ship has no warp and no plasma bank.
  EXPECT_EQ(text("energy_system_9"), "Transit drive (not required)");
  EXPECT_EQ(text("energy_system_10"), "Plasma launcher (not fitted)");
  EXPECT_EQ(text("energy_quantity_10"), "--");
  EXPECT_FALSE(shown("energy_plasma_plus"));
  EXPECT_TRUE(shown("energy_impulse_plus"));
  // At 1280 x 720 all twelve rows are shown, fitted or not.
  for (int r = 0; r < 12; ++r) EXPECT_TRUE(shown("energy_system_" + std::to_string(r))) << r;
  // Every row reads its own bank and device, not row 0's.
  std::set<std::string> operational;
  int64_t fitted = 0;
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
    const std::string r = std::to_string(row), stem = CLIENTENERGYWIDGETSTEM(row);
    SCOPED_TRACE(stem);
    const ENERGYROWFIELDS fields = CLIENTENERGYROWFIELDSOF(ship, row);
    if (!CLIENTENERGYBANKFITTED(ship.ENERGY, fields.BANK)) {
      EXPECT_EQ(text("energy_system_" + r), CLIENTENERGYROWNOTFITTEDCAPTION(row));
      EXPECT_FALSE(shown(stem + "_plus"));
      EXPECT_FALSE(shown(stem + "_minus"));
      continue;
    }
    EXPECT_EQ(text("energy_system_" + r), CLIENTENERGYROWCAPTION(row));
    EXPECT_EQ(text("energy_operational_" + r), CLIENTENERGYOPERATIONALTEXT(ship, CLIENTENERGYROWDEVICEKIND(row)));
    EXPECT_EQ(text("energy_quantity_" + r), CLIENTENERGYBANKQUANTITYTEXT(ship, fields.BANK, fields.QUANTITY));
    EXPECT_EQ(text("energy_allocated_" + r), std::to_string(ship.ENERGY.BANKS[fields.BANK].ALLOCATED));
    EXPECT_EQ(text("energy_required_" + r), CLIENTENERGYCOSTTEXT(fields.COST));
    EXPECT_TRUE(shown(stem + "_plus"));
    operational.insert(text("energy_operational_" + r));
    fitted += 1;
  }
  EXPECT_EQ(static_cast<int64_t>(operational.size()), fitted) << "no two fitted rows read alike";
  EXPECT_EQ(text("energy_destruct"), "Self-Destruct");
}

// Kestrel fits all twelve banks; the starbase that allocates after it has no
// masking, warp or plasma bank. Those rows must read "--" and hide their
// buttons, not keep the cruiser's figures from the frame before.
TEST_F(EnergyScreen, ARowTheNextShipLacksKeepsNoneOfThePreviousShipsFigures) {
  startEnergy();
  enterCruiserMatch(true);
  OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[1].PULSERCOUNT = 3;  // the cruiser's reads 4
  frame();
  ASSERT_EQ(CLIENT.ENERGYSHIPINDEX, 0);
  const int64_t lacking[] = {2, 9, 10};
  for (const int64_t row : lacking) {
    const std::string r = std::to_string(row);
    SCOPED_TRACE(r);
    // The cruiser's own figures stand there first, so the test could see them stay.
    ASSERT_NE(text("energy_operational_" + r), "--");
    ASSERT_NE(text("energy_allocated_" + r), "--");
    ASSERT_NE(text("energy_required_" + r), "--");
    ASSERT_TRUE(shown(CLIENTENERGYWIDGETSTEM(row) + "_plus"));
  }
  OPERATIONSSTATE.CLIENTGAMESTATE.ALLOCATINGSHIP = 1;
  frame();
  ASSERT_EQ(CLIENT.ENERGYSHIPINDEX, 1);
  EXPECT_EQ(text("energy_ship"), "Anchorage");
  for (const int64_t row : lacking) {
    const std::string r = std::to_string(row), stem = CLIENTENERGYWIDGETSTEM(row);
    SCOPED_TRACE(r);
    EXPECT_EQ(text("energy_system_" + r), CLIENTENERGYROWNOTFITTEDCAPTION(row));
    for (const char* column : {"energy_operational_", "energy_quantity_", "energy_allocated_", "energy_required_"})
      EXPECT_EQ(text(column + r), "--") << column;
    EXPECT_FALSE(shown(stem + "_plus"));
    EXPECT_FALSE(shown(stem + "_minus"));
  }
  // A row the starbase does fit reads the starbase's figures.
  EXPECT_EQ(text("energy_allocated_0"), std::to_string(allocating().ENERGY.BANKS[allocating().IMPULSEBANK].ALLOCATED));
  EXPECT_EQ(text("energy_quantity_7"), "3");
}

TEST_F(EnergyScreen, TheEarlierGameWordsTheScreenItsOwnWay) {
  startEnergy();
  PRESENTATION.CONTENTSELECTION = 0;
  enterMatch(false);
  frame();
  EXPECT_EQ(text("energy_title"), "Morvek - Energy Allocation");
  EXPECT_EQ(text("energy_subtitle"), "Allocate available energy, then select DONE to begin operations.");
  EXPECT_EQ(text("energy_system_3"), "Deflectors");
  EXPECT_EQ(text("energy_system_9"), "Warp Drive (not required)");
}

TEST_F(EnergyScreen, PlusRaisesTheBankAndTheReserveFollows) {
  startEnergy();
  enterMatch(false);
  frame();
  const int64_t bank = allocating().IMPULSEBANK;
  const int64_t before = allocating().ENERGY.BANKS[bank].ALLOCATED;
  const int64_t available = allocating().ENERGY.AVAILABLE;
  ASSERT_TRUE(enabled("energy_impulse_plus"));
  click("energy_impulse_plus");
  EXPECT_GT(allocating().ENERGY.BANKS[bank].ALLOCATED, before);
  EXPECT_LT(allocating().ENERGY.AVAILABLE, available);
  frame();
  EXPECT_EQ(text("energy_allocated_0"), std::to_string(allocating().ENERGY.BANKS[bank].ALLOCATED));
  EXPECT_EQ(text("energy_unallocated_value"), std::to_string(allocating().ENERGY.AVAILABLE));
  click("energy_impulse_minus");
  EXPECT_EQ(allocating().ENERGY.BANKS[bank].ALLOCATED, before);
}

TEST_F(EnergyScreen, ABankAtItsLimitOffersNoPlusAndAClickSendsNothing) {
  startEnergy();
  enterMatch(false);
  frame();
  // Spend the whole reserve on the impulse bank.
  CLONESHIP& ship =
      OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE)];
  int guard = 0;
  while (ENERGYADJUSTCONFIGUREDBANK(ship.ENERGY, ship.IMPULSEBANK, 1) && ++guard < 1000) {
  }
  frame();
  EXPECT_FALSE(enabled("energy_impulse_plus"));
  const int64_t sequence = OPERATIONSSTATE.COMMANDSEQUENCE;
  const ENERGYPOOL before = ship.ENERGY;
  click("energy_impulse_plus");
  EXPECT_EQ(OPERATIONSSTATE.COMMANDSEQUENCE, sequence);
  EXPECT_EQ(ship.ENERGY.AVAILABLE, before.AVAILABLE);
}

TEST_F(EnergyScreen, DoneOnADuelShowsTheSecondShipNext) {
  startEnergy();
  enterMatch(true);
  frame();
  const int64_t first = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
  click("energy_begin_ops");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Allocation sent. Waiting for host confirmation.");
  const int64_t second = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
  ASSERT_GE(second, 0);
  EXPECT_NE(second, first);
  frame();
  EXPECT_EQ(text("energy_ship"), "Ship " + OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[second].NAME.STR());
}

TEST_F(EnergyScreen, DoneThatBeginsOperationsSwitchesToScreenTwoInTheSameFrame) {
  startEnergy();
  enterMatch(false);
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEOPERATIONS] = CLIENTHOOKSEMPTY().CREATEWIDGETS[CLIENTCREATEOPERATIONS];
  frame();
  const WIDGET_STRUCT_* done = widget("energy_begin_ops");
  const int64_t x = done->ABSX + 10, y = done->ABSY + 10;
  INPUT_MOCKMOUSE(x, y, MOUSEBUTTON_PRIMARY, 0);
  frame();
  INPUT_MOCKMOUSE(x, y, 0, 0);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.PHASE, PHASE_OPERATIONS);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  // The widget set of the operations screen's entry.
  EXPECT_FALSE(visibleFlag("energy_begin_ops"));
  EXPECT_FALSE(visibleFlag("energy_destruct"));
  EXPECT_FALSE(visibleFlag("energy_impulse_plus"));
}

TEST_F(EnergyScreen, TheDestructButtonWithNoAllocatingShipOpensNothing) {
  startEnergy();
  enterMatch(false);
  frame();
  OPERATIONSSTATE.CLIENTGAMESTATE.PHASE = PHASE_OPERATIONS;  // nobody allocates in operations
  frame();
  EXPECT_EQ(text("energy_ship"), "No ship is awaiting allocation.");
  EXPECT_EQ(text("energy_allocated_0"), "--");
  EXPECT_EQ(text("energy_system_0"), "");
  EXPECT_EQ(text("energy_main_value"), "--");
  click("energy_destruct");
  EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1);
  EXPECT_FALSE(shown("energy_confirm_backdrop_fill"));
}

struct CancelCase {
  const char* what;
  int64_t keys[2];
};

class EnergyPromptCancel : public EnergyScreenTest, public ::testing::WithParamInterface<CancelCase> {};

// N, Escape, and N held with Y all cancel: the no test comes first.
TEST_P(EnergyPromptCancel, CancelsAndTheWidgetsReturnNextFrame) {
  startEnergy();
  enterMatch(false);
  frame();
  click("energy_destruct");
  ASSERT_GE(CLIENT.SELFDESTRUCTPROMPTSHIP, 0);
  frame();
  EXPECT_TRUE(shown("energy_confirm_backdrop_fill"));
  EXPECT_TRUE(GUI_ISMODALOPEN());
  EXPECT_EQ(text("energy_confirm_ship"), allocating().NAME.STR());
  EXPECT_FALSE(shown("energy_impulse_plus"));
  for (const int64_t key : GetParam().keys)
    if (key) INPUT_MOCKKEY(key, 1);
  frame();
  for (const int64_t key : GetParam().keys)
    if (key) INPUT_MOCKKEY(key, 0);
  EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1);
  EXPECT_EQ(allocating().SELFDESTRUCT, 0);
  EXPECT_FALSE(GUI_ISMODALOPEN());
  frame();
  EXPECT_TRUE(shown("energy_impulse_plus"));
  EXPECT_FALSE(shown("energy_confirm_backdrop_fill"));
  // The cancelled prompt left no modal root behind: a plus click reaches
  // its button.
  const int64_t sequence = OPERATIONSSTATE.COMMANDSEQUENCE;
  click("energy_impulse_plus");
  EXPECT_EQ(OPERATIONSSTATE.COMMANDSEQUENCE, sequence + 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, EnergyPromptCancel,
                         ::testing::Values(CancelCase{"N", {49, 0}}, CancelCase{"Escape", {1, 0}},
                                           CancelCase{"NandY", {49, 21}}),
                         [](const auto& c) { return std::string(c.param.what); });

// Escape and Q leave the energy screen of a match outside a campaign by the
// one leave decision, as operations is left: an unsaved solo match and a
// network match ask first (each in its own words) and the answer "Leave"
// leads where the match came from; a saved solo match leaves at once; a
// campaign mission is saved on the way to the main menu and asks only when
// that save fails.
TEST_F(EnergyScreen, EscapeAndQLeaveByTheLeaveDecision) {
  struct Case {
    const char* what;
    int64_t key, campaign, network, host, saved;
    const char* title;  // empty: no question
    const char* text;
    CLIENTSCREEN screen;  // after the key, and after "Leave" where it asks
  };
  const Case cases[] = {
      {"Escape in a solo match not saved", SCANCODE_ESCAPE, 0, 0, 0, 0, "Leave the match?", "It is not saved.",
       SCREENCUSTOMGAME},
      {"Q in a solo match as saved", SCANCODE_Q, 0, 0, 0, -1, "", "", SCREENCUSTOMGAME},
      {"Q in a campaign mission, saved on the way", SCANCODE_Q, -1, 0, 0, -1, "", "", SCREENMAINMENU},
      {"Escape in a campaign mission whose save fails", SCANCODE_ESCAPE, -1, 0, 0, 0, "Leave the mission?",
       "Your current watch could not be saved. Could not write build/energy.vdc: No space left on device.",
       SCREENMAINMENU},
      {"Escape on the host of a network match", SCANCODE_ESCAPE, 0, -1, -1, -1, "End the match for every player?",
       "Every other player's match ends with it.", SCREENMULTIPLAYERLOBBY},
      {"Q on a joined program", SCANCODE_Q, 0, -1, 0, -1, "Leave the match?",
       "The other players play on without you.", SCREENMULTIPLAYERLOBBY},
      {"another key", SCANCODE_W, 0, 0, 0, 0, "", "", SCREENENERGYALLOCATION},
  };
  const auto title = [] { return LEAVEQUESTION::TITLE(); };
  const auto answer = [&](int64_t choice) {
    ASSERT_NE(LEAVEQUESTION::CHOICE(choice), nullptr);
    frame();
    const WIDGET_STRUCT_* b = LEAVEQUESTION::CHOICE(choice);
    ASSERT_NE(b, nullptr);
    clickAt(b->ABSX + b->WIDTH / 2, b->ABSY + b->HEIGHT / 2);
  };
  // A campaign's checkpoint is made or refused as `saved` says.
  static bool campaignSaves = false;
  static int64_t campaignSaved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startEnergy();
    enterMatch(false);
    campaignSaves = c.saved != 0;
    campaignSaved = 0;
    CLIENTSEAM.CAMPAIGNSAVERUNTIME = [](const CAMPAIGNSTATE&, const GAMESTATE&, const CAMPAIGNMISSIONRUNTIME&,
                                        std::string_view, std::string* message) -> int64_t {
      ++campaignSaved;
      if (message) *message = campaignSaves ? "" : "Could not write build/energy.vdc: No space left on device.";
      return campaignSaves ? -1 : 0;
    };
    if (c.saved) OPERATIONSNOTEMATCHSAVED();
    else OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[0].DEPLOYSTOCK += 1;
    frame();
    PRESENTATION.CAMPAIGNACTIVE = c.campaign;
    PRESENTATION.MULTIPLAYERMATCHACTIVE = c.network;
    PRESENTATION.MULTIPLAYERHOSTROLE = c.host;
    CLIENT.MATCHFROMLOBBY = c.network;
    INPUT_MOCKKEY(c.key, 1);
    frame();
    INPUT_MOCKKEY(c.key, 0);
    EXPECT_EQ(title(), c.title);
    if (*c.title) {
      EXPECT_EQ(LEAVEQUESTION::TEXT(), c.text);
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION) << "nothing is left before the answer";
      // The allocation waits under the question.
      const int64_t sequence = OPERATIONSSTATE.COMMANDSEQUENCE;
      click("energy_begin_ops");
      EXPECT_EQ(OPERATIONSSTATE.COMMANDSEQUENCE, sequence);
      // Keep playing, then asked again and left.
      answer(0);
      EXPECT_EQ(title(), "");
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
      frame();
      INPUT_MOCKKEY(c.key, 1);
      frame();
      INPUT_MOCKKEY(c.key, 0);
      EXPECT_EQ(title(), c.title);
      answer(1);
    }
    EXPECT_EQ(CLIENT.CURRENTSCREEN, c.screen);
    EXPECT_EQ(campaignSaved, c.campaign ? (*c.title ? 2 : 1) : 0) << "a campaign is saved on each way out";
    EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, c.screen == SCREENENERGYALLOCATION ? c.network : 0);
    PRESENTATION.CAMPAIGNACTIVE = 0;
    PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    CLIENT.MATCHFROMLOBBY = 0;
    shutDown();
  }
  CLIENTSEAMRESET();
}

TEST_F(EnergyScreen, TheNoButtonCancelsToo) {
  startEnergy();
  enterMatch(false);
  frame();
  click("energy_destruct");
  frame();
  click("energy_destruct_no");
  EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1);
  EXPECT_FALSE(GUI_ISMODALOPEN());
}

// A screen change with the prompt open hides it off the energy screen, and
// the next screen's buttons take clicks.
TEST_F(EnergyScreen, LeavingWithThePromptOpenLeavesNoModalRoot) {
  static bool pressed;
  pressed = false;
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATECUSTOMGAME] = [] {
    GUI_ADDWIDGET(BUTTON_CREATE("start_training", "Training", 40, 40, 160, 40, nullptr));
  };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCUSTOMGAME)].INPUT = [] { pressed = pressed || GUI_BUTTONPRESSED("start_training"); };
  startEnergy();
  enterMatch(false);
  frame();
  click("energy_destruct");
  frame();
  ASSERT_TRUE(GUI_ISMODALOPEN());
  CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME;
  frame();
  EXPECT_FALSE(GUI_ISMODALOPEN());
  SETWIDGETACTIVE("start_training", -1);
  clickAt(100, 60);
  EXPECT_TRUE(pressed);
}

// Outside a campaign a confirmed self-destruct goes straight to the rules:
// the next human ship allocates (the duel), the batches are captured.
TEST_F(EnergyScreen, AConfirmedSelfDestructShowsTheNextShip) {
  startEnergy();
  enterMatch(true);
  frame();
  const int64_t first = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
  click("energy_destruct");
  frame();
  INPUT_MOCKKEY(SCANCODE_Y, 1);
  frame();
  INPUT_MOCKKEY(SCANCODE_Y, 0);
  EXPECT_EQ(CLIENT.SELFDESTRUCTRESULT, ALLOCATION_NEXTSHIP);
  EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1);
  EXPECT_NE(OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[first].SELFDESTRUCT, 0);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_NE(CLIENT.ENERGYWIDGETSRESHOW, 0);
  frame();
  const int64_t second = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
  EXPECT_NE(second, first);
  EXPECT_EQ(text("energy_ship"), "Ship " + OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[second].NAME.STR());
  EXPECT_TRUE(shown("energy_impulse_plus"));
}

TEST_F(EnergyScreen, AConfirmedSelfDestructOfTheLastShipEntersOperations) {
  startEnergy();
  enterMatch(false);
  frame();
  click("energy_destruct");
  frame();
  click("energy_destruct_yes");
  EXPECT_EQ(CLIENT.SELFDESTRUCTRESULT, ALLOCATION_OPERATIONS);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  EXPECT_FALSE(GUI_ISMODALOPEN());
}

TEST_F(EnergyScreen, ThePromptOnAPhoneIsNarrowAndCentred) {
  startEnergy();
  enterMatch(false);
  frame();
  click("energy_destruct");
  setCanvas(390, 844);
  CLIENTLAYOUTENERGYCONFIRMATION();
  const WIDGET_STRUCT_* panel = widget("energy_confirm_fill");
  EXPECT_EQ(panel->X, 16);
  EXPECT_EQ(panel->WIDTH, 390 - 32);
  EXPECT_EQ(panel->Y, (844 - 184) / 2);
  const WIDGET_STRUCT_* backdrop = widget("energy_confirm_backdrop_fill");
  EXPECT_EQ(backdrop->WIDTH, 390);
  EXPECT_EQ(backdrop->HEIGHT, 844);
  EXPECT_EQ(widget("energy_destruct_yes")->WIDTH, (390 - 72) / 2);
}

}  // namespace

namespace {

// Presses a button for the next input step, whatever its state.
void pressed(std::string_view id) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  ASSERT_NE(w, nullptr) << id;
  static_cast<BUTTONDATA*>(w->DATA)->CLICKED = -1;
}

// The face a button was given of its own, NOOWNFACE for none; and the
// panel colour of the button's theme.
constexpr uint64_t NOOWNFACE = 1ull << 32;
uint64_t ownFace(const std::string& id) {
  uint32_t colour = 0;
  return BUTTON_GETBACKGROUNDCOLOR(GUI_FINDWIDGET(id), &colour) ? colour : NOOWNFACE;
}
uint64_t panelOf(const std::string& id) {
  THEMECOLORS theme{};
  return GUI_GETEFFECTIVEWIDGETTHEME(GUI_FINDWIDGET(id), &theme) ? theme.PANEL : NOOWNFACE + 1;
}

// Every allocation control of a ship the local player does not command
// (another slot's on the host; the host's on a joined player's program; a
// robot's never allocates on this screen) is drawn disabled beside the
// subtitle that says whose turn it is; a press that reaches the input step
// all the same (the ship changed hands in that frame), and Y on a
// self-destruct question asked before, are refused with the reason and
// change nothing.
TEST_F(EnergyScreen, EveryControlOfAShipTheLocalPlayerDoesNotCommandIsRefused) {
  struct Owner {
    const char* what;
    bool host;
    const char* waiting;
    const char* reason;
  };
  const Owner owners[] = {
      {"another slot's ship on the host", true, "Waiting for Player 2 to allocate.", "That ship belongs to Player 2."},
      {"the host's ship on a joined player's program", false, "Waiting for Player 1 to allocate.",
       "That ship belongs to Player 1."},
  };
  std::vector<std::string> controls = {"energy_begin_ops", "energy_destruct"};
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row)
    for (const char* side : {"_plus", "_minus"}) controls.push_back(CLIENTENERGYWIDGETSTEM(row) + side);
  for (const Owner& o : owners) {
    SCOPED_TRACE(o.what);
    startEnergy();
    enterCruiserMatch();
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = o.host ? -1 : 0;
    PRESENTATION.HOSTMATCH.INITIALIZED = o.host ? -1 : 0;
    PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[0] = 1;
    // A joined player's program knows the ships by the lobby it started with.
    PRESENTATION.CLIENTMATCH.INITIALIZED = o.host ? 0 : -1;
    PRESENTATION.CLIENTMATCH.LOCALSLOT = 1;
    for (int64_t slot = 0; slot < 2; ++slot)
      ASSERT_TRUE(
          MULTIPLAYERLOBBYSETSLOT(PRESENTATION.MULTIPLAYERLOBBY, slot, MULTIPLAYERLOBBYHUMAN, slot + 1, -1, -1, 0));
    frame();
    ASSERT_EQ(CLIENT.ENERGYSHIPINDEX, 0);
    EXPECT_EQ(text("energy_subtitle"), o.waiting);
    for (const std::string& id : controls) {
      SCOPED_TRACE(id);
      EXPECT_FALSE(enabled(id)) << "drawn disabled";
      EXPECT_EQ(ownFace(id), panelOf(id)) << "on the panel's colour, not the side's live face";
    }
    const auto before = std::make_unique<GAMESTATE>(OPERATIONSSTATE.CLIENTGAMESTATE);
    const int64_t sequence = OPERATIONSSTATE.COMMANDSEQUENCE;
    for (const std::string& id : controls) {
      SCOPED_TRACE(id);
      SETWIDGETENABLED(id, -1);
      pressed(id);
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
      CLIENTENERGYSCREENINPUT();
      EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, o.reason);
      EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1) << "no question opens";
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
    }
    // The self-destruct question, asked while the ship was the player's.
    CLIENT.SELFDESTRUCTPROMPTSHIP = 0;
    SETENERGYCONFIRMATIONWIDGETSACTIVE(true);
    INPUT_MOCKKEY(SCANCODE_Y, 1);
    INPUT_UPDATE();
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    CLIENTENERGYSCREENINPUT();
    INPUT_MOCKKEY(SCANCODE_Y, 0);
    INPUT_UPDATE();
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, o.reason);
    EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1) << "the question closes";
    EXPECT_EQ(OPERATIONSSTATE.COMMANDSEQUENCE, sequence);
    EXPECT_EQ(std::memcmp(static_cast<const void*>(before.get()), &OPERATIONSSTATE.CLIENTGAMESTATE, sizeof(GAMESTATE)),
              0);
    PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    PRESENTATION.HOSTMATCH.INITIALIZED = PRESENTATION.CLIENTMATCH.INITIALIZED = 0;
    PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[0] = 0;
    PRESENTATION.MULTIPLAYERLOBBY = MULTIPLAYERLOBBYSTATE{};
    // The ship the player commands again: its controls take their own face
    // back, those it cannot use now (a bank at zero has no minus) as well.
    frame();
    for (const std::string& id : controls) {
      SCOPED_TRACE(id);
      EXPECT_EQ(ownFace(id), NOOWNFACE);
    }
    shutDown();
  }
}

}  // namespace
