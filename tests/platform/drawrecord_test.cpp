/*
 * Runs drawing calls on a headless 320 x 200 view and compares what the recorder logged with what
 * was asked for and with the pixels drawn. Recording happens only between DRAWRECORD_START and
 * DRAWRECORD_STOP, and the log stays readable after the stop. The fixture opens the view before
 * each test and stops the recorder after it, because a test may end while recording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headlessdisplay.h"
#include "platform/draw.h"
#include "platform/drawrecord.h"
#include "platform/text.h"

namespace {

class DrawRecord : public HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(320, 200, 320, 200);
  }
  void TearDown() override {
    DRAWRECORD_STOP();
    HeadlessDisplay::TearDown();
  }
};

std::vector<std::string> calls() {
  std::vector<std::string> names;
  for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG()) names.push_back(e.CALL);
  return names;
}

TEST_F(DrawRecord, LogsOnlyTheOutermostCallWithItsClip) {
  DRAWRECORD_START();
  BACKEND_CLEAR(0xFF000000u);
  BACKEND_SETCLIP(10, 20, 30, 40);
  BACKEND_RECT(1, 2, 3, 4, 0xFF00FF00u, true);
  BACKEND_PRINT(5, 6, 0xFFFFFFFFu, "hi");
  BACKEND_PRINTSTYLED(5, 6, 0xFFFFFFFFu, "bold", 1, 0);
  BACKEND_RESETCLIP();
  BACKEND_CURVE(0, 0, 5, 5, 10, 0, 0xFF0000FFu);
  DRAWRECORD_STOP();
  BACKEND_LINE(0, 0, 5, 5, 0xFFFFFFFFu);  // not recorded once stopped
  EXPECT_EQ(calls(), (std::vector<std::string>{"BACKEND_CLEAR", "BACKEND_SETCLIP", "BACKEND_RECT", "BACKEND_PRINT",
                                               "BACKEND_PRINTSTYLED", "BACKEND_RESETCLIP", "BACKEND_CURVE"}));
  // Entry 2 is the third call, the rectangle; its fill flag true is logged as the last argument,
  // 1.
  const DRAWRECORDENTRY& rect = DRAWRECORD_LOG()[2];
  EXPECT_EQ(rect.ARGS, (std::vector<int64_t>{1, 2, 3, 4, 0xFF00FF00LL, 1}));
  EXPECT_EQ((std::vector<int64_t>{rect.CLIPX, rect.CLIPY, rect.CLIPWIDTH, rect.CLIPHEIGHT}),
            (std::vector<int64_t>{10, 20, 30, 40}));
  EXPECT_EQ(DRAWRECORD_LOG()[3].TEXT, "hi");
  // The curve follows BACKEND_RESETCLIP, so its clip is the full view width again.
  EXPECT_EQ(DRAWRECORD_LOG()[6].CLIPWIDTH, 320);
  // Starting again empties the log.
  DRAWRECORD_START();
  EXPECT_TRUE(DRAWRECORD_LOG().empty());
}

TEST_F(DrawRecord, TheLogMeansWhatThePageShows) {
  BACKEND_CLEAR(0xFF000000u);
  DRAWRECORD_START();
  BACKEND_SETCLIP(10, 10, 5, 5);
  BACKEND_RECT(0, 0, 100, 100, 0xFF00FF00u, true);
  BACKEND_RESETCLIP();
  DRAWRECORD_STOP();
  ASSERT_EQ(DRAWRECORD_LOG().size(), 3u);
  // The clip keeps 5 x 5 = 25 pixels, columns 10 to 14, so column 15 still shows the clear colour.
  EXPECT_EQ(COUNT(0xFF00FF00u), 25);
  EXPECT_EQ(PIXEL(10, 10), 0xFF00FF00u);
  EXPECT_EQ(PIXEL(15, 10), 0xFF000000u);
}

}  // namespace
