// The editor screen's frame without its drawing: the show and hide of the
// screen's widgets by id twice (the frame prelude and the presentation
// step), the selected object's line, the layout answered from its cache, the
// map transform and the object list brought up to date over 24 unchanged
// rows. Beside it the layout when it must place every widget, in each of its
// three layouts, which the cache spares an unchanged frame.
#include <benchmark/benchmark.h>

#include "benchclient.h"
#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/presentation/editorscreen.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/editor.h"
#include "maps/mapeditor.h"
#include "maps/mapinspection.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host.h"

namespace {

// The real program on the headless host, on the editor screen with a map of
// 24 objects (two ships and 22 survey worlds).
bool startOnTheEditor() {
  BENCHCLIENTINSTALL();
  CLIENTSTARTUP();
  PRESENTATION.CONTENTSELECTION = 1;
  if (!EDITORENTERNEW()) return false;
  while (CLIENT.MAPEDITOR.MAP.OBJECTCOUNT < 24)
    if (VARDANEMAPEDITORADDTERRAIN(CLIENT.MAPEDITOR, WORLDKIND_PLANET) < 0) return false;
  return true;
}

void stop() { BENCHCLIENTSTOP(); }

void BM_EditorFrame(benchmark::State& state) {
  if (!startOnTheEditor()) {
    state.SkipWithError("the editor could not be entered");
    stop();
    return;
  }
  VARDANEMAPEDITORSTATE& editor = CLIENT.MAPEDITOR;
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  CLIENTLAYOUTMAPEDITOR(true, false, false, f.EDITORMAPAREA);  // the first placement, outside the loop
  REFRESHEDITORSCENARIOLIST(true, editor, CLIENT.EDITORSCENARIO, editor.SELECTED);
  for (auto _ : state) {
    SETEDITORPRESENTATIONWIDGETSACTIVE(true);
    SETEDITORPRESENTATIONWIDGETSACTIVE(true);
    UPDATEOPENEDITORPROPERTYWIDGETS(editor);
    CLIENTLAYOUTMAPEDITOR(true, false, false, f.EDITORMAPAREA);
    benchmark::DoNotOptimize(BUILDEDITORMAPTRANSFORM(editor.MAP, true, f.EDITORMAPAREA, f.EDITORMAPTRANSFORM));
    REFRESHEDITORSCENARIOLIST(true, editor, CLIENT.EDITORSCENARIO, editor.SELECTED);
    benchmark::ClobberMemory();
  }
  stop();
}
BENCHMARK(BM_EditorFrame)->Unit(benchmark::kMicrosecond);

// 0 desktop (1280 x 720), 1 compact (820 x 560), 2 the phone's map page.
void BM_EditorLayoutForced(benchmark::State& state) {
  if (!startOnTheEditor()) {
    state.SkipWithError("the editor could not be entered");
    stop();
    return;
  }
  const int64_t mode = state.range(0);
  const int64_t w = mode == 0 ? 1280 : mode == 1 ? 820 : 380, h = mode == 0 ? 720 : mode == 1 ? 560 : 500;
  ZIBGUI_NAV_LOGICAL_W = w;
  ZIBGUI_NAV_LOGICAL_H = h;
  EDITORMAPRECT rectangle;
  for (auto _ : state) {
    CLIENTLAYOUTMAPEDITORFORGET();
    CLIENTLAYOUTMAPEDITOR(true, mode == 2, false, rectangle);
    benchmark::DoNotOptimize(rectangle);
  }
  stop();
}
BENCHMARK(BM_EditorLayoutForced)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
