// The three dialogs drawn on the headless display, each view saved as a
// snapshot under the build tree's scratch folder (dialog-screenshots/) for a
// person to look at; each must paint its window and leave the screen beside
// it as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "filedialogfixture.h"
#include "gui/core/render.h"
#include "gui/dialogs/colordialog.h"
#include "gui/dialogs/inputdialog.h"
#include "platform/display.h"
#include "platform/displaypage.h"
#include "platform/snapshot.h"
#include "support/guifixture.h"

namespace {

class DialogScreenshots : public FileDialogTest {
 protected:
  // Saves the frame and checks that the window's rectangle holds a drawing
  // of several colours while a pixel outside it keeps the screen's colour.
  void shoot(const std::string& name, WIDGET_STRUCT_* window) {
    GUIFIXTUREFRAME();
    GUIFIXTUREFRAME();
    std::set<uint32_t> colours;
    for (int64_t y = window->ABSY; y < window->ABSY + window->HEIGHT; y += 3)
      for (int64_t x = window->ABSX; x < window->ABSX + window->WIDTH; x += 3) colours.insert(PIXEL(x, y));
    EXPECT_GT(colours.size(), 4u) << name;
    int64_t width = 0, height = 0;
    PAGE_INFO(&width, &height, nullptr);
    outside = PIXEL(width - 1, height - 1);
    // The snapshot holds the shown page: the drawn one is shown first.
    BACKEND_FLIP(false);
    const std::filesystem::path folder = std::filesystem::path(VARDANE_SCRATCH_ROOT) / "dialog-screenshots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    EXPECT_TRUE(BACKEND_SAVESNAPSHOTREGION((folder / (name + ".bmp")).string().c_str(), 0, 0, 0, 0));
  }
  uint32_t outside = 0;
};

TEST_F(DialogScreenshots, FileDialogViews) {
  makeFolder("documents");
  makeFile("notes.txt", "some notes");
  makeFile("report.md", "# report");
  struct Case { const char* name; int64_t vw, vh, width; bool touch; };
  const Case cases[] = {{"filedialog_720x480", 1280, 720, 720, false},
                        {"filedialog_480wide", 1280, 720, 480, false},
                        {"filedialog_touch_800x600", 800, 600, 0, true},
                        {"filedialog_touch_480x400", 480, 400, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display(c.vw, c.vh);
    WIDGET_STRUCT_* w = FILEDIALOG_CREATEATPATH("fd", 10, 10, base);
    ASSERT_NE(w, nullptr);
    FILEDIALOGDATA* data = static_cast<FILEDIALOGDATA*>(w->DATA);
    if (c.touch) {
      FILEDIALOG_SETTOUCHLAYOUT(w, true);
    } else {
      EXPECT_TRUE(GUI_SETBOUNDS(data->WINDOW, 0, 0, c.width, 480));
    }
    shoot(c.name, data->WINDOW);
    EXPECT_EQ(outside & 0xFFFFFFu, 0u) << "the screen beside the dialog stays black";
  }
}

TEST_F(DialogScreenshots, ColourAndInputDialogs) {
  WIDGET_STRUCT_* colour = COLORDIALOG_CREATE("pal", "", 20, 20, 12);
  ASSERT_NE(colour, nullptr);
  GUIFIXTUREFRAME();
  // The swatch of colour 12 is painted in its palette colour.
  WIDGET_STRUCT_* swatch = GUI_FINDWIDGET("pal_swatch_12");
  ASSERT_NE(swatch, nullptr);
  EXPECT_EQ(PIXEL(swatch->ABSX + 14, swatch->ABSY + 14) & 0xFFFFFFu, COLORDIALOG_GETCLASSICCOLOR(12) & 0xFFFFFFu);
  shoot("colordialog", static_cast<COLORDIALOGDATA*>(colour->DATA)->WINDOW);
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* input = INPUTDIALOG_CREATE("in", "Rename", "Name", "ship", "Class", "cruiser", "Keep", 1, "Lock", 0,
                                             20, 20, "Rename", "Notify", 1, "Copy");
  ASSERT_NE(input, nullptr);
  shoot("inputdialog", static_cast<INPUTDIALOGDATA*>(input->DATA)->WINDOW);
}

}  // namespace
