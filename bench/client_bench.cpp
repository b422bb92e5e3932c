// The client main program: the frame prelude that runs before every frame's
// layout (the per-frame resets and the show and hide of widgets by id are its
// hot path), the whole frame beside it (sleep excluded, the flip presenting on
// the headless host), and start-up from nothing to the main menu. The
// registry holds every widget the screens built so far create, and in the
// "Full" variants also 1,000 buttons standing in for the twelve screens'
// widgets, so that the by-id lookups meet a registry of the size the game
// will have. The campaign report screens' contents and the mission power
// plan close the file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "benchclient.h"
#include "campaign/campaignwatch.h"
#include "campaign/catalog.h"
#include "client/campaign/briefing.h"
#include "client/campaign/campaigneditor.h"
#include "client/campaign/chart.h"
#include "client/campaign/debrief.h"
#include "client/campaign/reportlayout.h"
#include "client/campaign/sidepanel.h"
#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/crowdedeffects.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/interfacethemes.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/shiptheme.h"
#include "client/operations/contacts.h"
#include "client/operations/shipsymbol.h"
#include "client/operations/tacticaleffects.h"
#include "client/operations/terrain.h"
#include "client/operations/tacticalmap.h"
#include "client/operations/display.h"
#include "client/operations/commandbar.h"
#include "client/screens/energyscreen.h"
#include "client/screens/matchstart.h"
#include "client/screens/energywidgets.h"
#include "gui/core/button.h"
#include "gui/core/damage.h"
#include "gui/core/themes.h"
#include "gui/widgets/label.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/theme.h"
#include "rules/energy.h"
#include "rules/rules.h"
#include "rules/schedule.h"
#include "rules/scheduleinternal.h"
#include "ships/setup.h"
#include "support/match_builder.h"
#include "support/testcatalog.h"

namespace {

// The 1,000 buttons of the "Full" variants, all hidden but the first 80.
void standInWidgets() {
  for (int i = 0; i < 1000; ++i) {
    WIDGET_STRUCT_* w = BUTTON_CREATE("screen_widget_" + std::to_string(i), "Widget", (i % 20) * 60,
                                      (i / 20 % 12) * 60, 56, 40, nullptr);
    if (!w) return;
    w->VISIBLE = i < 80 ? -1 : 0;
    GUI_ADDWIDGET(w);
  }
}

void start(bool full) {
  BENCHCLIENTINSTALL();
  if (full) CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEMAPBUTTONS] = standInWidgets;
  CLIENTSTARTUP();
  BACKEND_SETFRAMELIMIT(0);
}

void stop() { BENCHCLIENTSTOP(); }

void BM_FramePrelude(benchmark::State& state) {
  start(state.range(0) != 0);
  for (auto _ : state) {
    CLIENTFRAMEPRELUDE();
    BACKEND_ENDDRAWBATCH();
  }
  state.counters["widgets"] = static_cast<double>(state.range(0) ? 1000 : 0);
  stop();
}
BENCHMARK(BM_FramePrelude)->Arg(0)->Arg(1)->Iterations(10000);

// A frame that is laid out, drawn and presented: damage to the whole screen
// keeps the loop from resting on a frame that would change nothing.
void drawnFrame() {
  GUI_INVALIDATEALL();
  CLIENTRUNFRAME();
}

void BM_FrameWithoutSleep(benchmark::State& state) {
  start(state.range(0) != 0);
  for (auto _ : state) drawnFrame();
  stop();
}
BENCHMARK(BM_FrameWithoutSleep)->Arg(0)->Arg(1)->Iterations(1000);

// A second of frames (40 at the loop's pace) on a screen nobody touches:
// range(0) picks the screen (0 the main menu, 1 the energy screen of a
// training match, 2 its operations screen with the human ship acting), and
// range(1) 0 leaves it idle, while 1 is the baseline of frames that each
// change something (the pointer moves every frame; on the main menu the left
// button is held down and the pointer moves on and off the Options button,
// which shows itself pressed and raised in turn, so that every page differs;
// it is never released over it, so it does not act). The counters give the
// frames drawn, the frames that rested (neither drawn nor presented) and the
// pages handed to the host per second of play; the time is what a second of
// those frames costs with the sleeps and the cadence taken out.
bool idleScreen(int64_t screen) {
  if (screen == 0) return true;
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  if (!GAMEINITIALIZETRAINING(g)) return false;
  PRESENTATION.CAMPAIGNACTIVE = 0;
  CLIENTSTARTMATCH("Training", CLIENTMATCHOWN);
  if (screen == 1) return CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION;
  if (!OPERATIONSBEGIN(g.OPERATIONS, g)) return false;
  CLIENTFOLLOWMATCH();
  // The robot ships act first, one command a frame, until the human's turn.
  for (int i = 0; i < 64; ++i) CLIENTRUNFRAME();
  return CLIENT.CURRENTSCREEN == SCREENOPERATIONS;
}

void BM_IdleSecondPresents(benchmark::State& state) {
  start(false);
  const bool changing = state.range(1) != 0;
  if (!idleScreen(state.range(0))) {
    state.SkipWithError("the screen could not be entered");
    stop();
    return;
  }
  for (int i = 0; i < 3; ++i) CLIENTRUNFRAME();  // lays the screen out, so that its buttons have their places
  const WIDGET_STRUCT_* options = GUI_FINDWIDGET("main_options");
  const bool menu = state.range(0) == 0;
  if (changing && menu && (!options || !options->EFFECTIVEENABLED)) {
    state.SkipWithError("no enabled Options button on the main menu");
    stop();
    return;
  }
  uint64_t presents = 0, drawn = 0, rested = 0;
  for (auto _ : state) {
    const uint64_t before = HEADLESS_HOST.PRESENTS;
    const int64_t shown = CLIENT.FRAMESSHOWN, resting = CLIENT.FRAMESRESTED;
    for (int i = 0; i < 40; ++i) {
      if (changing && menu)
        INPUT_MOCKMOUSE(i % 2 == 0 ? options->ABSX + options->WIDTH / 2 : 700,
                        i % 2 == 0 ? options->ABSY + options->HEIGHT / 2 : 20, 1, 0);
      else if (changing)
        INPUT_MOCKMOUSE(i % 2 ? 640 : 641, 300, 0, 0);
      CLIENTRUNFRAME();
    }
    presents += HEADLESS_HOST.PRESENTS - before;
    drawn += static_cast<uint64_t>(CLIENT.FRAMESSHOWN - shown);
    rested += static_cast<uint64_t>(CLIENT.FRAMESRESTED - resting);
  }
  const double seconds = static_cast<double>(state.iterations());
  state.counters["presents_per_s"] = static_cast<double>(presents) / seconds;
  state.counters["drawn_per_s"] = static_cast<double>(drawn) / seconds;
  state.counters["rested_per_s"] = static_cast<double>(rested) / seconds;
  stop();
}
BENCHMARK(BM_IdleSecondPresents)
    ->ArgNames({"screen", "changing"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_StartupToMainMenu(benchmark::State& state) {
  for (auto _ : state) {
    start(state.range(0) != 0);
    state.PauseTiming();
    stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToMainMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);


// ---- Interface themes ------------------------------------------------------
//
// The themes are rebuilt and applied every frame outside campaign pacing:
// BM_RefreshInterfaceThemes runs the whole refresh on the operations screen
// of a training match, over a registry that holds a labelled widget for every
// id the theme lists name (about 330 widget themes and 85 label colours);
// BM_RefreshInterfaceThemesHashedBaseline gives the same widgets the same
// theme copies and colours through a hash table of the ids, which is the cost
// of the work itself without the by-id lookups.

std::vector<std::string> themedIds() {
  std::vector<std::string> ids = CLIENTENERGYSHIPTHEMEIDS();
  const auto& ops = CLIENTOPERATIONSSHIPTHEMEIDS();
  ids.insert(ids.end(), ops.begin(), ops.end());
  for (const char* id : {"ops_roster_panel_fill", "ops_roster_panel_border", "ops_roster_heading",
                         "ops_roster_summary", "ops_roster_footer"})
    ids.emplace_back(id);
  for (int n = 0; n <= 10; ++n) {
    ids.push_back("ops_roster_name_" + std::to_string(n));
    ids.push_back("ops_roster_detail_" + std::to_string(n));
  }
  for (const char* id : {"campaign_chart_footer_fill", "campaign_chart_footer_border", "ops_campaign_chart",
                         "campaign_chart_launch", "campaign_chart_power", "campaign_chart_back",
                         "map_inspection_authored_footer_fill", "map_inspection_footer_border",
                         "map_inspection_title", "map_inspection_detail", "map_inspection_prompt",
                         "map_inspection_return"})
    ids.emplace_back(id);
  return ids;
}

struct THEMEBENCH {
  std::unique_ptr<GAMESTATE> match = std::make_unique<GAMESTATE>();
  std::unique_ptr<SCENARIOWORLDSTATE> world = std::make_unique<SCENARIOWORLDSTATE>();
  std::vector<std::string> ids = themedIds();
  THEMEBENCH() {
    start(false);
    for (const std::string& id : ids) {
      if (GUI_FINDWIDGET(id)) continue;
      WIDGET_STRUCT_* w = LABEL_CREATE(id, "x", 0, 0, 0xFFFFFFFF, 0);
      if (w) GUI_ADDWIDGET(w);
    }
    if (!GAMEINITIALIZETRAINING(*match)) std::abort();  // a broken fixture is not measured
    match->PHASE = PHASE_OPERATIONS;
    match->OPERATIONS.PARTICIPANTCOUNT = match->SHIPCOUNT;
    for (int64_t i = 0; i < match->SHIPCOUNT; ++i) match->OPERATIONS.AVAILABLE[i] = -1;
    SCENARIOWORLDINITIALIZE(*world);
    PRESENTATION.CAMPAIGNACTIVE = 0;
  }
  ~THEMEBENCH() { stop(); }
};

void BM_RefreshInterfaceThemes(benchmark::State& state) {
  THEMEBENCH bench;
  INTERFACETHEMEPROFILE shell, ship;
  for (auto _ : state) CLIENTREFRESHINTERFACETHEMES(SCREENOPERATIONS, *bench.match, *bench.world, 0, shell, ship);
  state.counters["themed_ids"] = static_cast<double>(bench.ids.size());
  state.counters["frame_budget_share"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 2.5e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefreshInterfaceThemes)->Unit(benchmark::kMicrosecond);

void BM_RefreshInterfaceThemesHashedBaseline(benchmark::State& state) {
  THEMEBENCH bench;
  std::unordered_map<std::string, WIDGET_STRUCT_*> table;
  for (const std::string& id : bench.ids) table[id] = GUI_FINDWIDGET(id);
  INTERFACETHEMEPROFILE shell, ship;
  if (!INTERFACETHEMEBUILDPROFILE(3, shell) || !INTERFACETHEMEBUILDPROFILE(5, ship)) std::abort();  // a broken fixture is not measured
  int64_t labels = 0;
  for (auto _ : state) {
    // Factions 3 and 5 were built above; the loop measures building them again.
    (void)INTERFACETHEMEBUILDPROFILE(3, shell);
    (void)INTERFACETHEMEBUILDPROFILE(5, ship);
    THEME_SETCURRENT(shell.THEME);
    labels = 0;
    for (const std::string& id : bench.ids) {
      WIDGET_STRUCT_* w = table.find(id)->second;
      if (!w) continue;
      GUI_SETWIDGETTHEME(w, ship.THEME);
      if (labels < 85 && LABEL_ISLABEL(w)) {
        static_cast<LABELDATA*>(w->DATA)->TEXTCOLOR = ship.HEADINGTEXT;
        ++labels;
      }
    }
    benchmark::DoNotOptimize(labels);
  }
  state.counters["themed_ids"] = static_cast<double>(bench.ids.size());
}
BENCHMARK(BM_RefreshInterfaceThemesHashedBaseline)->Unit(benchmark::kMicrosecond);
// One energy screen frame (its presentation and its input, no press) for a
// ship with all twelve banks: about 80 captions, 24 trial steps on pool
// copies, the layout cached after the first frame. /0 at 1280 x 720, /1 on
// the paged phone table (380 x 430).
void BM_EnergyFrame(benchmark::State& state) {
  const bool phone = state.range(0) != 0;
  start(false);
  auto game = FIXTUREMATCH();
  const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 100, 100, "Kestrel");
  CLONESHIP& kestrel = game->SHIPS[ship];
  kestrel.PLASMABANK = ENERGYADDDEVICE(kestrel.ENERGY, 3);
  kestrel.MASKING.BANK = ENERGYADDDEVICE(kestrel.ENERGY, 2);
  FIXTUREBEGINOPERATIONS(*game);
  OPERATIONSSTATE.CLIENTGAMESTATE = *game;
  OPERATIONSSTATE.CLIENTGAMESTATE.PHASE = PHASE_ALLOCATION;
  OPERATIONSSTATE.CLIENTGAMESTATE.ALLOCATINGSHIP = ship;
  CLIENT.CURRENTSCREEN = SCREENENERGYALLOCATION;
  SETENERGYALLOCATIONWIDGETSACTIVE(true);
  CLIENT.FRAME.ENERGYPHONELAYOUT = phone ? -1 : 0;
  CLIENT.FRAME.ENERGYCOMPACTLAYOUT = phone ? -1 : 0;
  ZIBGUI_NAV_LOGICAL_W = phone ? 380 : 1280;
  ZIBGUI_NAV_LOGICAL_H = phone ? 430 : 720;
  for (auto _ : state) {
    CLIENTENERGYSCREENPRESENT();
    CLIENTENERGYSCREENINPUT();
  }
  stop();
}
BENCHMARK(BM_EnergyFrame)->Arg(0)->Arg(1);

// 30 ship symbols of the operations map (size 15), every faction and hull
// kind among them, a third with a shield up, one selected.
void BM_ShipSymbols(benchmark::State& state) {
  start(false);
  static const char* const codes[] = {"BA-1", "CA-2", "FR-3", "GA-4", "KE-5", "OR-6", "RI-7", "XA-8", "ZE-9", ""};
  for (auto _ : state) {
    for (int64_t i = 0; i < 30; ++i)
      SHIPVISUALDRAW(40 + (i % 10) * 60, 60 + (i / 10) * 60, 15, codes[i % 10], 0, i, i == 29, i % 3 == 0 ? 1 : 0,
                     false, i == 0);
    BACKEND_ENDDRAWBATCH();
  }
  state.SetItemsProcessed(state.iterations() * 30);
  stop();
}
BENCHMARK(BM_ShipSymbols)->Unit(benchmark::kMicrosecond);

// The operations screen alone, as a match started from a menu shows it:
// a frame drawn with another screen's widgets over it measures something else.
// Otherwise the benchmark is refused (which fails the benchmark step).
bool operationsAlone(benchmark::State& state) {
  const WIDGET_STRUCT_* menu = GUI_FINDWIDGET("main_custom_game");
  if (CLIENT.CURRENTSCREEN == SCREENOPERATIONS && !(menu && menu->EFFECTIVEVISIBLE)) return true;
  state.SkipWithError("the operations screen is not shown alone");
  return false;
}

// One operations frame at 1280 x 720 on a training match with the human ship
// acting: command availability, the command bar, the panels, the GUI render
// and the page upload (sleep excluded; the headless flip presents nothing).
void BM_OperationsFrame(benchmark::State& state) {
  start(false);
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  if (!GAMEINITIALIZETRAINING(g) || !OPERATIONSBEGIN(g.OPERATIONS, g)) {
    state.SkipWithError("the training match did not begin its operations");
    stop();
    return;
  }
  // Entered as the game enters it: the main menu's widgets put away.
  CLIENTSTARTMATCH("Training", CLIENTMATCHOWN);
  // The robot ships act first, one command a frame, until the human's turn.
  for (int i = 0; i < 64; ++i) CLIENTRUNFRAME();
  if (!operationsAlone(state)) {
    stop();
    return;
  }
  for (auto _ : state) drawnFrame();
  stop();
}
BENCHMARK(BM_OperationsFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// 30 of the earlier game's explosions at 400 particles each on the map.
void BM_TacticalEffects(benchmark::State& state) {
  start(false);
  auto game = std::make_unique<GAMESTATE>();
  for (int64_t i = 0; i < 30; ++i) {
    game->WORLD.OBJECTS[i].ACTIVE = -1;
    game->WORLD.OBJECTS[i].X = 50.0 + static_cast<double>(i % 10) * 100.0;
    game->WORLD.OBJECTS[i].Y = 80.0 + static_cast<double>(i / 10) * 150.0;
  }
  game->WORLD.COUNT = 30;
  OPERATIONSTACTICALEFFECTQUEUE queue;
  OPERATIONSTACTICALEFFECTINITIALIZE(queue);
  for (int64_t i = 0; i < 30; ++i)
    queue.EFFECTS[queue.COUNT++] =
        OPERATIONSTACTICALEFFECT{GAMEEFFECT_ORIGINALEXPLOSION, i, i, 100, 0, 0, static_cast<int32_t>(i * 7919),
                                 50, 120};
  OPERATIONSSTATE.OPERATIONSMAPTOP = 0, OPERATIONSSTATE.OPERATIONSMAPWIDTH = 1280,
  OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 544;
  OPERATIONSSTATE.OPERATIONSORIGINX = 0, OPERATIONSSTATE.OPERATIONSORIGINY = 0,
  OPERATIONSSTATE.OPERATIONSMAPXSCALE = 1.0, OPERATIONSSTATE.OPERATIONSMAPYSCALE = 1.0;
  const INTERFACETHEMEPROFILE profile;
  for (auto _ : state) {
    CLIENTDRAWTACTICALEFFECTS(*game, queue, profile);
    BACKEND_ENDDRAWBATCH();
  }
  state.SetItemsProcessed(state.iterations() * 30 * 400);
  stop();
}
BENCHMARK(BM_TacticalEffects)->Unit(benchmark::kMicrosecond);

// 60 tags placed among 90 reserved rectangles, the map crowded enough that
// most tags try many of their 54 candidates.
void BM_TagPlacement(benchmark::State& state) {
  start(false);
  OPERATIONSRESERVEDRECTANGLETABLE table;
  int64_t placed = 0;
  for (auto _ : state) {
    table.COUNT = 0;
    for (int64_t i = 0; i < 60; ++i) {
      const int64_t ax = 60 + (i % 10) * 110, ay = 60 + (i / 10) * 80;
      OPERATIONSRESERVELAYOUTRECTANGLE(table, ax - 21, ay - 21, ax + 21, ay + 21);
      if (i < 30) OPERATIONSRESERVELAYOUTRECTANGLE(table, ax - 33, ay - 37, ax - 21, ay - 21);
    }
    placed = 0;
    for (int64_t i = 0; i < 60; ++i) {
      std::string text = "Contact " + std::to_string(i);
      int64_t x = 0, y = 0;
      CLIENTPLACEMAPTAG(i, 60 + (i % 10) * 110, 60 + (i / 10) * 80, text, table, x, y, 0, 0, 1280, 544);
      placed += text.empty() ? 0 : 1;
    }
    benchmark::DoNotOptimize(placed);
  }
  state.counters["placed"] = static_cast<double>(placed);
  stop();
}
BENCHMARK(BM_TagPlacement)->Unit(benchmark::kMicrosecond);

// The nebula texture: built once for 1, 4 or 30 fields over a 1280 x 544 or
// 1920 x 1080 view (range(0) width, range(1) fields), and the frame cost of
// a continuous pan.
CLIENTNEBULATEXTUREKEYRECORD nebulaKey(int64_t width, int64_t height, int64_t fields) {
  CLIENTNEBULATEXTUREKEYRECORD key;
  key.SCALEX = key.SCALEY = 1;
  key.WIDTH = width;
  key.HEIGHT = height;
  for (int64_t i = 0; i < fields; ++i)
    key.FIELDS[key.FIELDCOUNT++] = CLIENTNEBULAFIELD{static_cast<double>((i * 397) % width),
                                                     static_cast<double>((i * 211) % height), 125, 0xFFC67CEB,
                                                     0xFF6133AE};
  return key;
}

void BM_NebulaTexture(benchmark::State& state) {
  start(false);
  const int64_t width = state.range(0), height = width == 1280 ? 544 : 1080;
  const CLIENTNEBULATEXTUREKEYRECORD key = nebulaKey(width, height, state.range(1));
  for (auto _ : state) {
    CLIENTRELEASENEBULATEXTURE();
    CLIENTBUILDNEBULATEXTURE(key);
    benchmark::DoNotOptimize(OPERATIONSSTATE.CLIENTNEBULATEXTURE);
  }
  CLIENTRELEASENEBULATEXTURE();
  state.SetItemsProcessed(state.iterations() * width * height);
  stop();
}
BENCHMARK(BM_NebulaTexture)->Args({1280, 1})->Args({1280, 4})->Args({1280, 30})->Args({1920, 1})->Args({1920, 4})
    ->Args({1920, 30})->Unit(benchmark::kMillisecond);

// A continuous pan over four nebulae, one pixel a frame: with range(0) 0
// every nebula stays inside the 1280 x 544 clip, so the pan carries the
// texture along and keeps it; with 1 the first nebula lies across the
// clip's left edge, its texture is clamped there and every frame rebuilds it
// (the cost of every pan before the texture was kept).
void BM_NebulaTexturePan(benchmark::State& state) {
  start(false);
  WORLD world;
  constexpr WORLDKIND nebulae[3] = {WORLDKIND_CORROSIVENEBULA, WORLDKIND_DAMPENINGNEBULA, WORLDKIND_IONNEBULA};
  for (int64_t i = 0; i < 4; ++i)
    world.OBJECTS[i] = WORLDOBJECT{-1, nebulae[i % 3], 200.0 + static_cast<double>(i) * 250.0, 270.0, 0, 0};
  if (state.range(0) != 0) world.OBJECTS[0].X = 40.0;
  world.COUNT = 4;
  CLIENTMAPVIEW view{0, 0, 1, 1};
  BACKEND_SETCLIP(0, 0, 1280, 544);
  for (auto _ : state) {
    view.ORIGINX = view.ORIGINX >= 50 ? 0 : view.ORIGINX + 1;
    CLIENTDRAWNEBULAFIELDS(world, view);
    BACKEND_ENDDRAWBATCH();
  }
  BACKEND_RESETCLIP();
  CLIENTRELEASENEBULATEXTURE();
  stop();
}
BENCHMARK(BM_NebulaTexturePan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 30 effects of the worst map and frame (on FIXTUREWORSTFRAMEMATCH's
// crowded match), every third an explosion of 400 particles.
void layCrowdedEffects() {
  FIXTURELAYCROWDEDEFFECTS(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
}

// The operations map's drawing alone (not the whole frame): the world's 30
// slots full (15 ships, four nebulae, rocks and planets), 30 effects with
// explosions of 400 particles among them, tags in name mode and the grid
// on, at a 1280 x 720 canvas with its 1280 x 544 map. The nebula texture is
// cached (the view does not move).
void BM_OperationsMapWorst(benchmark::State& state) {
  start(false);
  std::unique_ptr<GAMESTATE> game = FIXTUREWORSTFRAMEMATCH();
  FIXTUREBEGINOPERATIONS(*game);
  layCrowdedEffects();
  OPERATIONSSTATE.OPERATIONSMAPTOP = 0, OPERATIONSSTATE.OPERATIONSMAPWIDTH = 1280,
  OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 544;
  OPERATIONSSTATE.OPERATIONSORIGINX = 0, OPERATIONSSTATE.OPERATIONSORIGINY = 0,
  OPERATIONSSTATE.OPERATIONSMAPXSCALE = 0.5, OPERATIONSSTATE.OPERATIONSMAPYSCALE = 0.5;
  OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE = 1;
  OPERATIONSSTATE.OPERATIONSDISPLAY.GRID = 255;
  const INTERFACETHEMEPROFILE shell;
  for (auto _ : state) {
    OPERATIONSMAPDRAWTACTICALMAP(*game, shell, 0, 0, 0, false, false);
    BACKEND_ENDDRAWBATCH();
  }
  OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
  CLIENTRELEASENEBULATEXTURE();
  stop();
}
BENCHMARK(BM_OperationsMapWorst)->Unit(benchmark::kMicrosecond);

// One whole operations frame at its worst (layout, GUI render with the map,
// page upload; sleep excluded, the headless flip presents nothing): the
// world's 30 slots full (15 ships, a ship taking its own slot, and 15
// objects, four nebulae among them), 30 effects with explosions of 400
// particles among them, tags in name mode and the grid on, on a canvas of
// range(0) x range(1). The effects are laid again before every frame so that
// none runs out.
void BM_OperationsFrameWorst(benchmark::State& state) {
  start(false);
  const int64_t width = state.range(0), height = state.range(1);
  if (width != 1280) {
    BACKEND_EXIT();
    if (!BACKEND_INIT(width, height, 0, 0, 32)) {
      state.SkipWithError("no screen at that size");
      stop();
      return;
    }
  }
  std::unique_ptr<GAMESTATE> game = FIXTUREWORSTFRAMEMATCH();
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  g = *game;
  if (g.WORLD.COUNT != 30 || !FIXTUREBEGINOPERATIONS(g)) {
    state.SkipWithError("the crowded match did not begin its operations");
    stop();
    return;
  }
  CLIENTSTARTMATCH("Training", CLIENTMATCHOWN);
  OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE = 1;
  OPERATIONSSTATE.OPERATIONSDISPLAY.GRID = 255;
  // The screen's entry may set the display back; name tags and grid are laid
  // again with the effects.
  auto layEffects = [] {
    OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE = 1;
    OPERATIONSSTATE.OPERATIONSDISPLAY.GRID = 255;
    layCrowdedEffects();
  };
  // The first frames settle the map's view (its fit to the screen) and build
  // the nebulae's texture for it, which the frames after keep while the view
  // stays: they are not measured.
  for (int i = 0; i < 3; ++i) {
    layEffects();
    CLIENTRUNFRAME();
  }
  if (!operationsAlone(state)) {
    stop();
    return;
  }
  for (auto _ : state) {
    layEffects();
    CLIENTRUNFRAME();
  }
  state.counters["map_width"] = static_cast<double>(OPERATIONSSTATE.OPERATIONSMAPWIDTH);
  OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
  CLIENTRELEASENEBULATEXTURE();
  stop();
}
BENCHMARK(BM_OperationsFrameWorst)->Args({1280, 720})->Args({2560, 1440})->Unit(benchmark::kMicrosecond);

// The campaign screens' per-frame work: the briefing's and the debrief's
// contents on the real report widgets (the label layout, every caption
// already showing what the frame writes, as on every frame after the first),
// beside their peer, the show and hide of every report widget by id; and the
// mission power plan beside a plain copy of the energy pool it is worked out
// on. The figure: briefing and debrief together well under 0.5 ms
// per frame.
bool startReports() {
  start(false);
  CAMPAIGNCATALOGRESETFORTESTS();
  const std::string text = TESTCATALOGTEXT();
  if (!CAMPAIGNCATALOGLOADBYTES(PRODUCTIONCATALOG, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
    return false;
  PRODUCTIONCATALOGATTEMPTED = -1;
  ZIBGUI_NAV_LOGICAL_W = 1280;
  ZIBGUI_NAV_LOGICAL_H = 720;
  return true;
}

void stopReports() {
  stop();
  CAMPAIGNCATALOGRESETFORTESTS();
}

// A training mission with three orders, one done.
void mission(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state) {
  state.FACTION = 0;
  state.CALLSIGN = "Kite";
  state.RANKTIER = 1;
  runtime.MISSION = 4;
  runtime.OBJECTIVECOUNT = 3;
  runtime.PROTECTEDOBJECT = -1;
  const char* texts[] = {"Reach the survey buoy at the edge of the field", "Scan the derelict freighter twice",
                         "Tow the cargo pod back to the tender"};
  for (int64_t i = 0; i < 3; ++i) {
    runtime.OBJECTIVES[i].TEXT = texts[i];
    runtime.OBJECTIVES[i].EVENTKIND = GAMEEVENT_SCANSTAGE;
    state.OBJECTIVES[i] = i == 0 ? CAMPAIGNOBJECTIVEDONE : CAMPAIGNOBJECTIVEOPEN;
  }
}

void BM_UpdateBriefingWidgets(benchmark::State& state) {
  if (!startReports()) state.SkipWithError("the test catalog does not load");
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE campaign;
  mission(runtime, campaign);
  SETCAMPAIGNREPORTWIDGETSACTIVE(true, false);
  CLIENTLAYOUTCAMPAIGNREPORT(SCREENCAMPAIGNBRIEFING);
  UPDATECAMPAIGNBRIEFINGWIDGETS(runtime, campaign);
  for (auto _ : state) {
    CLIENTLAYOUTCAMPAIGNREPORT(SCREENCAMPAIGNBRIEFING);
    UPDATECAMPAIGNBRIEFINGWIDGETS(runtime, campaign);
    benchmark::ClobberMemory();
  }
  stopReports();
}
BENCHMARK(BM_UpdateBriefingWidgets);

void BM_UpdateDebriefWidgets(benchmark::State& state) {
  if (!startReports()) state.SkipWithError("the test catalog does not load");
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE campaign;
  mission(runtime, campaign);
  runtime.SUCCEEDED = -1;
  SETCAMPAIGNREPORTWIDGETSACTIVE(false, true);
  CLIENTLAYOUTCAMPAIGNREPORT(SCREENCAMPAIGNDEBRIEF);
  UPDATECAMPAIGNDEBRIEFWIDGETS(runtime, campaign);
  for (auto _ : state) {
    CLIENTLAYOUTCAMPAIGNREPORT(SCREENCAMPAIGNDEBRIEF);
    UPDATECAMPAIGNDEBRIEFWIDGETS(runtime, campaign);
    benchmark::ClobberMemory();
  }
  stopReports();
}
BENCHMARK(BM_UpdateDebriefWidgets);

// The peer of both: the show and hide of every report widget by id, which
// the frame runs on every report frame as well.
void BM_ShowReportWidgets(benchmark::State& state) {
  if (!startReports()) state.SkipWithError("the test catalog does not load");
  for (auto _ : state) {
    SETCAMPAIGNREPORTWIDGETSACTIVE(true, false);
    benchmark::ClobberMemory();
  }
  stopReports();
}
BENCHMARK(BM_ShowReportWidgets);

// The plan for a cruiser allocating with a hazard order open and a
// protected contact.
void BM_MissionPowerPlan(benchmark::State& state) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  if (!OPERATIONSINITIALIZE(game->OPERATIONS, game->SHIPCOUNT)) state.SkipWithError("no schedule");
  game->ALLOCATINGSHIP = 0;
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE campaign;
  runtime.OBJECTIVECOUNT = 1;
  runtime.OBJECTIVES[0].EVENTKIND = GAMEEVENT_TRAININGHAZARD;
  runtime.OBJECTIVES[0].REQUIRED = 2;
  campaign.OBJECTIVES[0] = CAMPAIGNOBJECTIVEOPEN;
  runtime.PROTECTEDOBJECT = 1;
  CAMPAIGNPOWERPLAN plan;
  CAMPAIGNBUILDPOWERPLAN(*game, runtime, campaign, plan);
  if (plan.COUNT == 0) state.SkipWithError("the fixture cruiser is not allocating");
  for (auto _ : state) {
    CAMPAIGNBUILDPOWERPLAN(*game, runtime, campaign, plan);
    benchmark::DoNotOptimize(plan);
  }
  state.counters["entries"] = static_cast<double>(plan.COUNT);
}
BENCHMARK(BM_MissionPowerPlan);

// The peer: the copy of the allocating ship's pool the plan starts from.
void BM_EnergyPoolCopy(benchmark::State& state) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  ENERGYPOOL copy;
  for (auto _ : state) {
    std::memcpy(&copy, &game->SHIPS[0].ENERGY, sizeof(ENERGYPOOL));
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_EnergyPoolCopy);


// The side panel of a compact operations screen on every frame: its texts
// (one label a row) and its placing from the frame's measure; beside it the
// report widgets' show and hide above.
void BM_SidePanelLayout(benchmark::State& state) {
  if (!startReports()) state.SkipWithError("the test catalog does not load");
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE campaign;
  mission(runtime, campaign);
  runtime.ACTIVE = -1;
  ZIBGUI_NAV_LOGICAL_W = 1000;
  ZIBGUI_NAV_LOGICAL_H = 600;
  OPERATIONSSTATE.OPERATIONSMAPTOP = 60;
  OPERATIONSSTATE.OPERATIONSMAPWIDTH = 600;
  OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 480;
  OPERATIONSMISSIONMEASURE measure{};
  for (auto _ : state) {
    measure = {};
    UPDATECAMPAIGNOBJECTIVEWIDGETS(runtime, campaign, true);
    CLIENTMEASUREOPSMISSION(1000, 600, measure, 0, 0);
    SETCAMPAIGNWIDGETLAYOUT(SCREENOPERATIONS, &measure, -1, false, 0);
    benchmark::ClobberMemory();
  }
  state.counters["panel_height"] = static_cast<double>(measure.PANELHEIGHT);
  stopReports();
}
BENCHMARK(BM_SidePanelLayout);


// The chart world and its texts on a full 30-object match, as each chart
// frame builds them; beside it the plain copy of the match's world it
// starts from.
void BM_BuildCampaignChart(benchmark::State& state) {
  if (!startReports()) state.SkipWithError("the test catalog does not load");
  auto game = FIXTURECROWDEDMATCH(0);
  if (!game || game->WORLD.COUNT != 30) state.SkipWithError("the crowded match was not built");
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE campaign;
  mission(runtime, campaign);
  runtime.OBJECTIVES[1].TARGET = 3;
  auto chart = std::make_unique<SCENARIOWORLDSTATE>();
  for (auto _ : state) {
    CLIENTBUILDCAMPAIGNCHART(*game, *chart);
    CLIENTSETCAMPAIGNCHARTORDERS(*game, *chart, runtime, campaign, 0);
    benchmark::ClobberMemory();
  }
  stopReports();
}
BENCHMARK(BM_BuildCampaignChart);

void BM_ChartWorldCopy(benchmark::State& state) {
  auto game = FIXTURECROWDEDMATCH(0);
  auto world = std::make_unique<WORLD>();
  for (auto _ : state) {
    std::memcpy(world.get(), &game->WORLD, sizeof(WORLD));
    benchmark::DoNotOptimize(*world);
  }
}
BENCHMARK(BM_ChartWorldCopy);

// The campaign editor's layout on every frame of its screen, with a mission
// draft in the field view: the visibility pass, the lists, the six fields and
// the action buttons placed for the canvas (800 x 420 the short landscape
// design, 1280 x 720 the desktop, 380 x 500 the phone). Beside it its peer,
// the visibility pass alone, which the layout runs first.
bool startEditor() {
  if (!startReports()) return false;
  CAMPAIGNEDITOROPEN(0);
  return CAMPAIGNEDITORREADDRAFT(0, 3, true);
}

void BM_CampaignEditorLayout(benchmark::State& state) {
  if (!startEditor()) state.SkipWithError("the test catalog's mission does not open");
  ZIBGUI_NAV_LOGICAL_W = state.range(0);
  ZIBGUI_NAV_LOGICAL_H = state.range(1);
  const bool phone = state.range(2) != 0;
  for (auto _ : state) {
    CAMPAIGNEDITORLAYOUT(phone);
    benchmark::ClobberMemory();
  }
  stopReports();
}
BENCHMARK(BM_CampaignEditorLayout)->Args({800, 420, 0})->Args({1280, 720, 0})->Args({380, 500, 1});

void BM_CampaignEditorShow(benchmark::State& state) {
  if (!startEditor()) state.SkipWithError("the test catalog's mission does not open");
  for (auto _ : state) {
    CAMPAIGNEDITORSHOW(true, false, false);
    benchmark::ClobberMemory();
  }
  stopReports();
}
BENCHMARK(BM_CampaignEditorShow);

}  // namespace
