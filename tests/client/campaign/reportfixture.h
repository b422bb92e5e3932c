// The report screens' tests: the client started on the headless host (the
// default font, line height 14) with the report widgets created, a logical
// canvas of a chosen size, and readers of a widget's rectangle, caption and
// flags.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include <filesystem>
#include <fstream>

#include "../clientfixture.h"
#include "campaign/catalog.h"
#include "campaign/contentlibrary.h"
#include "client/campaign/reportlayout.h"
#include "client/presentation/presentationstate.h"
#include "support/testbundle.h"
#include "support/testcatalog.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"

struct REPORTRECT {
  int64_t X, Y, WIDTH, HEIGHT;
  bool operator==(const REPORTRECT&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const REPORTRECT& r) {
  return os << "(" << r.X << ", " << r.Y << ", " << r.WIDTH << ", " << r.HEIGHT << ")";
}

// The test catalog of that version as the content library's campaign
// catalog (missions carry a debrief from version 3 on), with the test
// script bundle beside it.
inline void installReportCatalog(int64_t version) {
  TESTCATALOGOPTIONS options;
  options.VERSION = version;
  const std::filesystem::path path(CONTENTLIBRARYCAMPAIGNCATALOGPATH());
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << TESTCATALOGTEXT(options);
  std::ofstream(CONTENTLIBRARYCAMPAIGNSCRIPTPATH(), std::ios::binary | std::ios::trunc) << TESTBUNDLETEXT();
  CAMPAIGNCATALOGRESETFORTESTS();
}

class ReportTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    CLIENTHOOK.CREATEWIDGETS[CLIENTCREATECAMPAIGNREPORT] = CLIENTCREATECAMPAIGNREPORTWIDGETS;
    startClient();
    CAMPAIGNCATALOGRESETFORTESTS();
  }
  void TearDown() override {
    PRESENTATION.STANDALONEACTIVE = 0;
    CAMPAIGNCATALOGRESETFORTESTS();
    ClientTest::TearDown();
  }
  static void installCatalog(int64_t version = 4) { installReportCatalog(version); }
  static void canvas(int64_t width, int64_t height) {
    ZIBGUI_NAV_LOGICAL_W = width;
    ZIBGUI_NAV_LOGICAL_H = height;
  }
  static REPORTRECT bounds(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    if (!w) return {-1, -1, -1, -1};
    return {w->X, w->Y, w->WIDTH, w->HEIGHT};
  }
  static std::string caption(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    if (!w) return "<none>";
    if (BUTTON_ISBUTTON(w)) return std::string(BUTTON_GETTEXT(w));
    if (LABEL_ISLABEL(w)) return LABEL_GETTEXT(w);
    return "<kind>";
  }
  static bool shown(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w && w->VISIBLE;
  }
  static bool enabled(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w && w->ENABLED;
  }
};
