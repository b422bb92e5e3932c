// The GUI tests' fixture: the headless display of the platform tests at
// 1280 x 720, the input doubles on and empty, the library started with the
// 10-pixel fixed font in face 0, and an empty registry and logs for every
// test. GUI_INIT switches the responsive display on, so every prepared
// frame makes the canvas the page size; a test of a scaled view switches it
// off again after GUI_INIT.
#pragma once
#include <gtest/gtest.h>

#include "support/headlessdisplay.h"
#include "platform/drawrecord.h"
#include "support/guifixture.h"

class GuiTest : public HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(1280, 720, 1280, 720);
    INPUT_RESETFORTEST();
    GUI_INIT();
    ASSERT_TRUE(GUIFIXTURELOADFIXEDFONT(10));
    GUI_RESETFORTEST();
    GUI_CLEARKINDS();
    GUIFIXTURECLEARLOGS();
    INPUT_MOCKMOUSE(-1, -1, 0, 0);
  }
  void TearDown() override {
    DRAWRECORD_STOP();
    GUI_SETALLOCATIONHOOK(nullptr);
    GUI_RESETFORTEST();
    GUI_CLEARKINDS();
    GUIFIXTURECLEARLOGS();
    HeadlessDisplay::TearDown();
  }
};
