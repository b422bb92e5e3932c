// The clipboard: host and local copy, the 2 MiB bound and the NUL cut. The
// SDL host's window opens under the dummy video driver, whose video keeps a
// clipboard of its own; closing the window takes the host clipboard away.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/clipboard.h"
#include "platform/host.h"

namespace {

void openHostWindow() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(HOST_SDL.OPEN(64, 48, 0));
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    openHostWindow();
    CLIPBOARD_SETHOSTENABLED(-1);
    CLIPBOARD_CLEARLOCAL();
  }
  void TearDown() override {
    CLIPBOARD_SETHOSTENABLED(-1);
    CLIPBOARD_CLEARLOCAL();
    HOST_SDL.CLOSE();
    unsetenv("SDL_VIDEODRIVER");
  }
};

TEST_F(Clipboard, LocalCopyWhileTheHostIsOffThenTheHostAgain) {
  CLIPBOARD_SETTEXT("from the host");
  CLIPBOARD_SETHOSTENABLED(0);
  CLIPBOARD_SETTEXT("local only");
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "local only");
  CLIPBOARD_SETHOSTCLIPBOARDENABLED(5);
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "from the host");
  CLIPBOARD_SETHOSTENABLED(0);
  CLIPBOARD_CLEARLOCAL();
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "");
}

TEST_F(Clipboard, LongTextIsCutTo2MiB) {
  const std::string big(3000000, 'x');
  EXPECT_EQ(CLIPBOARD_BOUNDEDTEXT(big).size(), 2097152u);
  EXPECT_EQ(CLIPBOARD_BOUNDEDTEXT("abc"), "abc");
  CLIPBOARD_SETTEXT(big);
  EXPECT_EQ(CLIPBOARD_GETTEXT().size(), 2097152u);
  CLIPBOARD_SETHOSTENABLED(0);
  EXPECT_EQ(CLIPBOARD_GETTEXT().size(), 2097152u);
}

TEST_F(Clipboard, TheHostTextEndsAtItsFirstNul) {
  const std::string withnul("before\0after", 12);
  CLIPBOARD_SETTEXT(withnul);
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "before");
  CLIPBOARD_SETHOSTENABLED(0);
  EXPECT_EQ(CLIPBOARD_GETTEXT(), withnul);  // the local copy keeps every byte
}

TEST_F(Clipboard, WithoutAHostClipboardTheLocalCopyCarries) {
  HOST_SDL.CLOSE();
  EXPECT_EQ(CLIPBOARD_WINDOWSOPEN(), 0);
  EXPECT_EQ(CLIPBOARD_WINDOWSSETTEXT("x"), 0);
  CLIPBOARD_SETTEXT("kept");
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "");  // the host is on but has nothing
  CLIPBOARD_SETHOSTENABLED(0);
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "kept");
  openHostWindow();
}

TEST_F(Clipboard, AsynchronousReadIsAlwaysReady) {
  EXPECT_EQ(CLIPBOARD_REQUESTTEXT(), 1);
  EXPECT_EQ(CLIPBOARD_POLLTEXT(), 1);
  CLIPBOARD_CANCELREAD();
  CLIPBOARD_INITIALIZE();
  CLIPBOARD_SETTEXT("still here");
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "still here");
}

}  // namespace
