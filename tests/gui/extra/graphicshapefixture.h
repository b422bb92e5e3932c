// The graphic shape tests' fixture: the GUI fixture with the standard kinds,
// a clock that moves only when told, and small helpers that build a shape,
// record one drawing of it, and run frames against it.
#pragma once
#include <string>
#include <vector>

#include "gui/core/focus.h"
#include "gui/extra/graphicshape.h"
#include "gui/widgets/standardkinds.h"
#include "support/drawlog.h"
#include "support/guitest.h"

class GraphicShapeFixture : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    STANDARDWIDGETS_REGISTERKINDS();
    FAKECLOCK::STEP = 0;
  }
  void TearDown() override {
    FAKECLOCK::STEP = 0.00001;
    GuiTest::TearDown();
  }
  static GRAPHICSHAPEOPTIONS OPTIONS(int64_t kind) {
    GRAPHICSHAPEOPTIONS o{};
    GRAPHICSHAPE_DEFAULTOPTIONS(o, kind);
    return o;
  }
  static GRAPHICSHAPEDATA* D(WIDGET_STRUCT_* w) { return GRAPHICSHAPE_DATA(w); }
  // A registered shape at its place with its layout resolved.
  static WIDGET_STRUCT_* ADD(WIDGET_STRUCT_* w) {
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    GUI_ADDWIDGET(w);
    GUI_SYNCHRONIZELAYOUT();
    return w;
  }
  static WIDGET_STRUCT_* SHAPE(int64_t kind, int64_t x, int64_t y, int64_t w, int64_t h, std::string_view text = {}) {
    return ADD(GRAPHICSHAPE_CREATEWITHOPTIONS("shape", x, y, w, h, OPTIONS(kind), text));
  }
  // The drawing calls of one render of the widget.
  static std::vector<DRAWRECORDENTRY> RENDERLOG(WIDGET_STRUCT_* w) {
    DRAWRECORD_START();
    GRAPHICSHAPE_RENDER(w);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  // The drawing calls of one shape drawn without a widget.
  static std::vector<DRAWRECORDENTRY> OPTIONSLOG(const GRAPHICSHAPEOPTIONS& o, int64_t x, int64_t y, int64_t w,
                                                 int64_t h, std::string_view text = {},
                                                 const std::vector<int64_t>& xs = {},
                                                 const std::vector<int64_t>& ys = {}) {
    DRAWRECORD_START();
    GRAPHICSHAPE_RENDERWITHOPTIONS(x, y, w, h, o, text, static_cast<int64_t>(xs.size()), xs.data(),
                                   static_cast<int64_t>(xs.size()), ys.data(), static_cast<int64_t>(ys.size()));
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  static bool HAS(const std::vector<DRAWRECORDENTRY>& log, std::string_view call, std::vector<int64_t> args) {
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, call))
      if (e.ARGS == args) return true;
    return false;
  }
};
