// The HTML viewer tests' fixture: the GUI fixture with one viewer (made for
// every test, 400 x 300 at 10, 20), a scratch folder for document and
// stylesheet files, a resource handler over an in-memory table that notes
// every path it is asked for, a link handler that notes each target, and
// readers of the item list.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gui/viewers/htmlviewer.h"
#include "gui/viewers/htmltext.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"
#include "support/scratch.h"

struct HTMLVIEWTESTRESOURCES {
  static inline std::map<std::string, std::string> TEXTS;
  static inline std::vector<std::string> ASKED;
  static inline std::vector<std::string> LINKS;
  static bool RESOURCE(const std::string& path, int64_t, std::string* text, std::string* error) {
    ASKED.push_back(path);
    const auto found = TEXTS.find(path);
    if (found == TEXTS.end()) {
      *error = "no such resource";
      return false;
    }
    *text = found->second;
    return true;
  }
  static void LINK(WIDGET_STRUCT_*, const std::string& target, int64_t) { LINKS.push_back(target); }
};

// The fake clock's own step between two readings.
constexpr double HTMLVIEWTESTCLOCKSTEP = 0.00001;

class HtmlViewTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    HTMLVIEWTESTRESOURCES::TEXTS.clear();
    HTMLVIEWTESTRESOURCES::ASKED.clear();
    HTMLVIEWTESTRESOURCES::LINKS.clear();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = scratchFolderFor(std::string("html.") + info->test_suite_name() + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    view = HTMLVIEW_CREATE("doc", 10, 20, 400, 300);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (view && !registered) STANDARDWIDGETS_DISPOSE(view);
    FAKECLOCK::STEP = HTMLVIEWTESTCLOCKSTEP;
    if (!HasFailure()) std::filesystem::remove_all(folder);
    GuiTest::TearDown();
  }
  HTMLVIEWDATA* data() const { return HTMLVIEW_DATA(view); }
  void show() {
    GUI_ADDWIDGET(view);
    registered = true;
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out << bytes;
    return path(name);
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i; i = i->NEXT) out.push_back(i->TEXT);
    return out;
  }
  // Steps of 4 ms until the load leaves state 1; the steps taken.
  int64_t finishLoad(int64_t limit = 100000) {
    int64_t steps = 0;
    while (HTMLVIEW_GETLOADSTATE(view) == HTMLVIEW_LOADING && steps < limit) {
      HTMLVIEW_UPDATELOAD(view, HTMLVIEW_FRAMEBUDGETMS);
      ++steps;
    }
    return steps;
  }
  void useResources() { HTMLVIEW_SETRESOURCEHANDLER(view, HTMLVIEWTESTRESOURCES::RESOURCE, 0); }

  std::filesystem::path folder;
  WIDGET_STRUCT_* view = nullptr;
  bool registered = false;
};
