// The HTML viewer on real pages: the first page of each of Debian's
// documentation packages that the layout tests read (tools/install-deps.sh
// installs them), loaded from its file with its linked stylesheets, sliced
// frame by frame through the GUI core to the commit, then a click on the
// first link on screen, which reaches the link handler and the link slot.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/viewers/htmldebianpages.h"
#include "gui/viewers/htmlpaths.h"
#include "gui/viewers/htmlviewfixture.h"
#include "platform/input.h"
#include "platform/display.h"
#include "platform/snapshot.h"

namespace {

// The first page of each folder that is installed.
std::vector<std::string> firstPages() {
  std::vector<std::string> pages;
  for (const std::string& page : debianPages()) {
    const std::string folder = std::filesystem::path(page).parent_path().string();
    if (pages.empty() || std::filesystem::path(pages.back()).parent_path().string() != folder) pages.push_back(page);
  }
  return pages;
}

// With VARDANE_SNAPSHOTS naming a folder, the committed page is saved there
// as a picture, for a person to look at.
void snapshot(const std::string& page, const char* size) {
  const char* folder = std::getenv("VARDANE_SNAPSHOTS");
  if (!folder || !*folder) return;
  GUIFIXTUREFRAME();
  BACKEND_FLIP(false);
  const std::string name = std::filesystem::path(page).stem().string() + "-" + size + ".bmp";
  BACKEND_SAVESNAPSHOT((std::filesystem::path(folder) / name).string().c_str());
}

using HtmlViewerDebian = HtmlViewTest;

TEST_F(HtmlViewerDebian, PagesLoadInSlicesAndTheirLinksActivate) {
  const std::vector<std::string> pages = firstPages();
  if (pages.empty()) GTEST_SKIP() << "Debian's documentation packages are not installed (tools/install-deps.sh)";
  view->WIDTH = 800;
  view->HEIGHT = 600;
  HTMLVIEW_SETLINKHANDLER(view, HTMLVIEWTESTRESOURCES::LINK, 0);
  show();
  GUIFIXTUREFRAME();
  int64_t styled = 0;
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    HTMLVIEWTESTRESOURCES::LINKS.clear();
    std::string text, error;
    ASSERT_TRUE(HTMLVIEW_READFILETEXT(page, &text, &error)) << error;
    const std::string expectedsheets = HTMLVIEW_LOADLINKEDSTYLESHEETS(data(), text, HTMLVIEW_PATHDIRECTORY(page));
    ASSERT_TRUE(HTMLVIEW_BEGINLOADFILE(view, page));
    int64_t frames = 0;
    while (HTMLVIEW_ISLOADING(view) && frames < 100000) {
      GUIFIXTUREPOINTERFRAME(-1, -1, 0);
      ++frames;
    }
    EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADED) << HTMLVIEW_GETLOADERROR(view);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(data()->SOURCE, text);
    EXPECT_EQ(data()->STYLESHEET, expectedsheets);
    if (!expectedsheets.empty()) ++styled;
    EXPECT_EQ(HTMLVIEW_GETBASEPATH(view), HTMLVIEW_PATHDIRECTORY(page));
    EXPECT_FALSE(HTMLVIEW_GETTITLE(view).empty());
    EXPECT_GT(data()->ITEMCOUNT, 10);
    snapshot(page, "desktop");
    // The first link wholly inside the viewport.
    const HTMLVIEWITEM* link = nullptr;
    const int64_t viewport = HTMLVIEW_VIEWPORTHEIGHT(view);
    for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i && !link; i = i->NEXT)
      if (!i->LINK.empty() && i->Y + i->HEIGHT < viewport && i->WIDTH > 2) link = i;
    ASSERT_NE(link, nullptr);
    const int64_t x = view->ABSX + 9 + link->X + link->WIDTH / 2, y = view->ABSY + 9 + link->Y + link->HEIGHT / 2;
    GUIFIXTUREPOINTERFRAME(x, y, 1);
    GUIFIXTUREPOINTERFRAME(x, y, 0);
    EXPECT_EQ(HTMLVIEWTESTRESOURCES::LINKS, std::vector<std::string>{link->LINK});
    std::string target;
    EXPECT_TRUE(HTMLVIEW_POPLINK(view, &target));
    EXPECT_EQ(target, link->LINK);
  }
  // The reference and the developers' guide link their stylesheets.
  EXPECT_GT(styled, 0);

  // A narrow window lays the last page out again at once.
  view->WIDTH = 320;
  GUIFIXTUREFRAME();
  EXPECT_EQ(data()->LAYOUTWIDTH, 320 - 2 * 8 - 17);
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADED);
  snapshot(pages.back(), "narrow");
}

}  // namespace
