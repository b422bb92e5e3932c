// A registered, focused text box whose render observations a test takes,
// keeps and compares; the clock is the display fixture's fake.
#pragma once
#include <string>

#include "gui/core/focus.h"
#include "textboxfixture.h"

class ObservationFixture : public TextBoxFixture {
 protected:
  // Registered at (10, 20), in place of the box before; the registry frees
  // it.
  TEXTBOXDATA* PLACED(std::string_view text, int64_t height = 200) {
    if (W && GUI_ISWIDGETREGISTERED(W)) { EXPECT_TRUE(GUI_REMOVEWIDGETPTR(W)); }
    W = nullptr;
    D = nullptr;
    MAKE(text, -1, 0, 200, height);
    W->X = 10;
    W->Y = 20;
    GUI_ADDWIDGET(W);
    GUI_SYNCHRONIZELAYOUT();
    D->SEMANTICLOOKUP = 0;
    return D;
  }
  void FOCUS() {
    GUI_SETFOCUS(W);
    D->ACTIVE = -1;
    ACTIVE_TEXTBOX = W;
  }
  std::string OBSERVE() {
    GUITEXT t{};
    EXPECT_TRUE(TEXTBOX_GETRENDEROBSERVATION(W, &t));
    std::string s(GUITEXT_VIEW(t));
    GUITEXT_RELEASE(t);
    return s;
  }
  bool MATCHES(const std::string& s, int64_t offset = 0) {
    GUITEXT t{};
    EXPECT_TRUE(GUITEXT_ASSIGN(t, s) || s.empty());
    const bool r = TEXTBOX_RENDEROBSERVATIONMATCHES(W, &t, offset);
    GUITEXT_RELEASE(t);
    return r;
  }
  // The 64-bit value at an offset of an observation.
  static int64_t AT(const std::string& s, int64_t offset) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[static_cast<size_t>(offset + i)]);
    return static_cast<int64_t>(v);
  }
  static void SETAT(std::string& s, int64_t offset, int64_t value) {
    for (int i = 0; i < 8; ++i) s[static_cast<size_t>(offset + i)] = static_cast<char>(static_cast<uint64_t>(value) >> (8 * i));
  }
  void TearDown() override {
    W = nullptr;  // freed with the registry
    D = nullptr;
    TextBoxFixture::TearDown();
  }
};
