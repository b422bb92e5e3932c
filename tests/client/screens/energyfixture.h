// The energy screen's tests: the client started with the energy screen and
// the shared dialogs installed, a real match on screen 4, clicks on widgets
// by id, and what a widget shows.
#pragma once
#include <string>
#include <string_view>

#include "../clientfixture.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/energyscreen.h"
#include "client/screens/energywidgets.h"
#include "gui/core/button.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "ships/setup.h"
#include "support/match_builder.h"

class EnergyScreenTest : public ClientTest {
 protected:
  void startEnergy() {
    CLIENTINSTALLENERGYSCREEN();
    startClient();
  }
  // A match begun the way the training and duel starts begin one.
  void enterMatch(bool duel) {
    ASSERT_TRUE(duel ? GAMEINITIALIZELOCALDUEL(OPERATIONSSTATE.CLIENTGAMESTATE)
                     : GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
    PRESENTATION.CAMPAIGNACTIVE = 0;
    CLIENT.CURRENTSCREEN = SCREENENERGYALLOCATION;
    SETENERGYALLOCATIONWIDGETSACTIVE(true);
  }
  // The fixture cruiser "Kestrel" (ship 0), given a plasma and a masking
  // bank so that all twelve rows are fitted, allocating on screen 4; with
  // withbase, the starbase "Anchorage" (ship 1) as well.
  void enterCruiserMatch(bool withbase = false) {
    auto game = FIXTUREMATCH();
    const int64_t cruiser = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 100, 100, "Kestrel");
    ASSERT_EQ(cruiser, 0);
    if (withbase) {
      ASSERT_EQ(FIXTUREADDSHIP(*game, FIXTURESHIP::STARBASE, 1, 400, 400, "Anchorage"), 1);
    }
    CLONESHIP& kestrel = game->SHIPS[cruiser];
    kestrel.PLASMABANK = ENERGYADDDEVICE(kestrel.ENERGY, 3);
    kestrel.PLASMACOUNT = 2;
    kestrel.PLASMAENERGY = 3;
    kestrel.MASKING.BANK = ENERGYADDDEVICE(kestrel.ENERGY, 2);
    kestrel.MASKING.STEP = 2;
    kestrel.MASKING.FACTOR = 5;
    ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*game));  // the schedule the rules check ships against
    OPERATIONSSTATE.CLIENTGAMESTATE = *game;
    OPERATIONSSTATE.CLIENTGAMESTATE.PHASE = PHASE_ALLOCATION;
    OPERATIONSSTATE.CLIENTGAMESTATE.ALLOCATINGSHIP = cruiser;
    CLIENT.CURRENTSCREEN = SCREENENERGYALLOCATION;
    SETENERGYALLOCATIONWIDGETSACTIVE(true);
  }
  static WIDGET_STRUCT_* widget(std::string_view id) { return GUI_FINDWIDGET(id); }
  static std::string text(std::string_view id) {
    const WIDGET_STRUCT_* w = widget(id);
    if (!w) return "<none>";
    if (LABEL_ISLABEL(w)) return LABEL_GETTEXT(w);
    return std::string(BUTTON_GETTEXT(w));
  }
  static bool shown(std::string_view id) {
    const WIDGET_STRUCT_* w = widget(id);
    return w && w->EFFECTIVEVISIBLE;
  }
  static bool visibleFlag(std::string_view id) {
    const WIDGET_STRUCT_* w = widget(id);
    return w && w->VISIBLE;
  }
  static bool enabled(std::string_view id) {
    const WIDGET_STRUCT_* w = widget(id);
    return w && w->ENABLED;
  }
  static void setCanvas(int64_t width, int64_t height) {
    ZIBGUI_NAV_LOGICAL_W = width;
    ZIBGUI_NAV_LOGICAL_H = height;
  }
  const CLONESHIP& allocating() const {
    return OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE)];
  }
};
