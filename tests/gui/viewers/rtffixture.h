// The RTF viewer tests' fixture: the GUI fixture with one viewer made for
// every test, and readers of its model (each paragraph's visible text, the
// runs' texts).
#pragma once
#include <string>
#include <vector>

#include "gui/viewers/rtfview.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

class RtfTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    view = RTFVIEW_CREATE("doc", 10, 20, 300, 200);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (view && !registered) STANDARDWIDGETS_DISPOSE(view);
    GuiTest::TearDown();
  }
  RTFVIEWDATA* data() const { return RTFVIEW_DATA(view); }
  // Registers the viewer so that frames update and paint it.
  void show() {
    GUI_ADDWIDGET(view);
    registered = true;
  }
  std::string text(int64_t start, int64_t length) const {
    return std::string(data()->DISPLAYTEXT + start, static_cast<size_t>(length));
  }
  // The visible text of each paragraph.
  std::vector<std::string> paragraphs() const {
    std::vector<std::string> out;
    const RTFVIEWDATA* d = data();
    for (int64_t i = 0; i < d->PARAGRAPHCOUNT; ++i) {
      std::string s;
      const RTFVIEWPARAGRAPH& p = d->PARAGRAPHS[i];
      for (int64_t r = p.FIRSTRUN; r < p.FIRSTRUN + p.RUNCOUNT; ++r) s += text(d->RUNS[r].START, d->RUNS[r].LENGTH);
      out.push_back(s);
    }
    return out;
  }
  std::string runText(int64_t r) const { return text(data()->RUNS[r].START, data()->RUNS[r].LENGTH); }

  WIDGET_STRUCT_* view = nullptr;
  bool registered = false;
};
