// The operations tests' fixture: the menu fixture's client with the
// operations screen's widgets created on their own, removed afterwards.
#pragma once
#include "client/presentation/presentationstate.h"
#include "client/screens/menufixture.h"
#include "client/screens/operations.h"

class OperationsWidgetTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    PRESENTATION.CONTENTSELECTION = 1;
    ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 0, 32));
    GUI_INIT();
    OPERATIONSCREATEWIDGETS();
  }
  void TearDown() override {
    while (WIDGET_LIST_HEAD) (void)GUI_REMOVEWIDGETPTR(WIDGET_LIST_HEAD);  // the head of the list is always registered
    PRESENTATION.CAMPAIGNACTIVE = PRESENTATION.STANDALONEACTIVE = PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    MenuTest::TearDown();
  }
};
