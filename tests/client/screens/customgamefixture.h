// The custom game tests' fixture: the GUI on the headless display, the client
// state at its start values, the screen's widgets made as start-up makes
// them, and a fake library behind the client seam's map readers: a map
// catalog of LIBRARYSIZE entries ("Map 0", ...), map files that read as the
// map tests' "RIDGE" map (or fail, for the paths the test marks unreadable),
// with entry MISSIONENTRY of version 2, and with the slots a map file may
// give its ships: none a robot (NOROBOTS) or every one (ALLROBOTS). The
// worlds, the preview and the inspection are the real ones; the screen's
// cues are heard through the sound layer's recording synthesizer.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/clientseam.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/cuerecorder.h"
#include "client/presentation/soundeffects.h"
#include "client/screens/customgame.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "maps/mapfixture.h"
#include "maps/maploader.h"
#include "platform/input.h"
#include "rules/world.h"
#include "support/guitest.h"

struct FAKELIBRARY {
  static inline int64_t LIBRARYSIZE = 0;
  static inline int64_t MISSIONENTRY = -1;
  static inline int64_t NOROBOTS = 0;   // every slot of the maps read is a human's
  static inline int64_t ALLROBOTS = 0;  // every ship of the maps read has a robot's slot
  static inline std::set<std::string> UNREADABLE;
  static inline std::vector<std::string> LOADED;
  static inline int64_t CATALOGLOADS = 0;

  static void RESET() {
    LIBRARYSIZE = 0;
    MISSIONENTRY = -1;
    NOROBOTS = 0;
    ALLROBOTS = 0;
    UNREADABLE.clear();
    LOADED.clear();
    CATALOGLOADS = 0;
    CUERECORDER::PLAYED.clear();
  }
  static std::string PATH(int64_t i) { return "maps/map" + std::to_string(i) + ".vdm"; }

  static int64_t LOADCATALOG(VARDANEMAPCATALOG& catalog) {
    ++CATALOGLOADS;
    catalog.COUNT = LIBRARYSIZE;
    for (int64_t i = 0; i < LIBRARYSIZE; ++i) {
      catalog.FILENAME[i] = "map" + std::to_string(i) + ".vdm";
      catalog.PATH[i] = PATH(i);
      catalog.MAPNAME[i] = "Map " + std::to_string(i);
      catalog.DESCRIPTION[i] = "Description " + std::to_string(i);
      catalog.OBJECTCOUNT[i] = 4;
      catalog.SLOTCOUNT[i] = 2;
    }
    return LIBRARYSIZE;
  }
  static bool LOADMAP(VARDANEMAPSTATE& map, std::string_view path) {
    if (UNREADABLE.count(std::string(path))) return false;
    LOADED.emplace_back(path);
    map = *MAPFIXTURE();
    for (int64_t i = 0; i < LIBRARYSIZE; ++i)
      if (PATH(i) == path) {
        map.NAME = "Map " + std::to_string(i);
        if (i == MISSIONENTRY) map.VERSION = VARDANEMAPVERSIONSTANDALONE;
      }
    // RIDGE seats ship 10 as a human and starbase 13 as a robot; ship 12
    // has no slot.
    if (NOROBOTS) map.SLOTCONTROLLER[1] = VARDANEMAPCONTROLLER_HUMAN;
    if (ALLROBOTS) {
      map.SLOTCONTROLLER[0] = VARDANEMAPCONTROLLER_ROBOT;
      map.SLOTCOUNT = 3;
      map.SLOTTEAM[2] = 1;
      map.SLOTCONTROLLER[2] = VARDANEMAPCONTROLLER_ROBOT;
      map.SLOTSTABLEID[2] = 12;
    }
    return true;
  }
  static void INSTALL() {
    CLIENTSEAM.VARDANEMAPCATALOGLOAD = LOADCATALOG;
    CLIENTSEAM.VARDANEMAPLOAD = LOADMAP;
  }
};

class CustomGameTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    CLIENTSTATESETSTARTVALUES();
    PRESENTATION.CONTENTSELECTION = 1;
    PRESENTATION.CLIENTSCENARIOCATALOG.COUNT = 0;
    FAKELIBRARY::RESET();
    FAKELIBRARY::INSTALL();
    CLIENTLAYOUTSCENARIOLIBRARYFORGET();
    SOUNDEFFECTSRESET();
    SOUNDEFFECTSSELECTSYNTHESIZER(&CUERECORDER::DRIVER);
    SOUNDEFFECTSINITIALIZE(true);
    CUSTOMGAMECREATEWIDGETS();
    CUSTOMGAMESHOWWIDGETS(false);  // a program that has not shown the screen yet
  }
  void TearDown() override {
    CLIENTSEAMRESET();
    CLIENTSTATESETSTARTVALUES();
    PRESENTATION.CLIENTSCENARIOCATALOG.COUNT = 0;
    FAKELIBRARY::RESET();
    SOUNDEFFECTSSELECTSYNTHESIZER(nullptr);
    SOUNDEFFECTSRESET();
    INPUT_RESETFORTEST();
    GuiTest::TearDown();
  }
  // The library of n maps entered as the main menu enters it.
  void enter(int64_t n) {
    FAKELIBRARY::LIBRARYSIZE = n;
    ENTERCUSTOMGAMEMENU(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, CLIENT.SELECTEDMAP,
                        CLIENT.CUSTOMGAMEWORLD, CLIENT.SELECTEDSCENARIOTITLE, CLIENT.CURRENTSCREEN,
                        CLIENT.SELECTEDSCENARIOINDEX);
  }
  bool select(int64_t index) {
    return CLIENTSELECTCUSTOMGAMESCENARIO(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, CLIENT.SELECTEDMAP,
                                          CLIENT.CUSTOMGAMEWORLD, CLIENT.SELECTEDSCENARIOTITLE,
                                          CLIENT.SELECTEDSCENARIOINDEX, index);
  }
  // One frame of the screen as the frame loop runs it: the prelude's show
  // calls, the presentation step and the input step.
  void frame() {
    CLIENT.FRAME = CLIENTFRAMEVALUES{};
    CUSTOMGAMESHOWWIDGETS(true);
    CUSTOMGAMEPRESENT();
    CUSTOMGAMEINPUT();
  }
  static void press(std::string_view id) {
    WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    ASSERT_NE(w, nullptr) << id;
    static_cast<BUTTONDATA*>(w->DATA)->CLICKED = -1;
  }
  static bool shown(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w && w->VISIBLE;
  }
  static bool enabled(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w && w->ENABLED;
  }
  static std::string text(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w ? std::string(GUITEXT_VIEW(*static_cast<GUITEXT*>(w->DATA))) : std::string("<none>");
  }
  static bool selected(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w && static_cast<BUTTONDATA*>(w->DATA)->SELECTED != 0;
  }
};
