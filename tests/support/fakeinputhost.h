// A fake input host for the snapshot's and the client's tests: a queue of events, a pointer
// that can be present or absent, contacts, pads, typed characters, held keys
// and a clock, all set by the test. INPUTFAKEHOST_INSTALL puts it in place of
// the SDL host with everything empty; the fixture below does so for each test
// and brings the SDL host back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "support/headlessdisplay.h"
#include "platform/input.h"
#include "platform/inputhost.h"

struct INPUTFAKEHOST {
  bool screen = true;
  std::deque<INPUTHOSTEVENT> events;
  bool pointerpresent = false;
  INPUTHOSTPOINTER pointer{};
  int64_t polls = 0;
  int64_t width = 1280, height = 720;
  struct CONTACT {
    int64_t x, y, id;
    bool answers;
  };
  std::vector<CONTACT> contacts;
  bool padconnected[4] = {};
  INPUTHOSTPAD pads[4] = {};
  std::deque<std::string> typed;
  bool keys[256] = {};
  double clock = 1000.0;
};

inline INPUTFAKEHOST FAKEHOST;

inline void INPUTFAKEHOST_EVENT(INPUTEVENTKIND kind, int32_t a = 0, int32_t b = 0) {
  FAKEHOST.events.push_back(INPUTHOSTEVENT{kind, a, b});
}

inline void INPUTFAKEHOST_INSTALL() {
  FAKEHOST = INPUTFAKEHOST{};
  static const INPUTHOST host{
      [] { return FAKEHOST.screen ? int64_t{-1} : int64_t{0}; },
      [](INPUTHOSTEVENT* out) -> int64_t {
        if (FAKEHOST.events.empty()) return 0;
        *out = FAKEHOST.events.front();
        FAKEHOST.events.pop_front();
        return -1;
      },
      [](INPUTHOSTPOINTER* out) -> int64_t {
        ++FAKEHOST.polls;
        if (!FAKEHOST.pointerpresent) return 0;
        *out = FAKEHOST.pointer;
        return -1;
      },
      [](int64_t* w, int64_t* h) {
        *w = FAKEHOST.width;
        *h = FAKEHOST.height;
      },
      [] { return static_cast<int64_t>(FAKEHOST.contacts.size()); },
      [](int64_t i, int64_t* x, int64_t* y, int64_t* id) -> int64_t {
        if (i < 0 || i >= static_cast<int64_t>(FAKEHOST.contacts.size())) return 0;
        const INPUTFAKEHOST::CONTACT& c = FAKEHOST.contacts[static_cast<size_t>(i)];
        if (!c.answers) return 0;
        *x = c.x;
        *y = c.y;
        *id = c.id;
        return -1;
      },
      [](int64_t i, INPUTHOSTPAD* out) -> int64_t {
        if (i < 0 || i > 3 || !FAKEHOST.padconnected[i]) return 0;
        *out = FAKEHOST.pads[i];
        return -1;
      },
      [](char* out) -> int64_t {
        if (FAKEHOST.typed.empty()) return 0;
        const std::string t = FAKEHOST.typed.front();
        FAKEHOST.typed.pop_front();
        std::memcpy(out, t.data(), t.size() < 8 ? t.size() : 8);
        return static_cast<int64_t>(t.size() < 8 ? t.size() : 8);
      },
      [](int64_t code) -> int64_t { return (code >= 0 && code < 256 && FAKEHOST.keys[code]) ? -1 : 0; },
      [] { return FAKEHOST.clock; },
  };
  INPUT_SETHOST(&host);
}

// Each test starts from the test state with the fake host under it, over a
// headless 1280 x 720 display whose window pixels are its logical pixels;
// tests that drive the host's own events switch the doubles off with
// INPUT_LIVEFORTEST.
class InputFixture : public HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(1280, 720, 1280, 720);
    INPUTFAKEHOST_INSTALL();
    INPUT_RESETFORTEST();
  }
  void TearDown() override {
    INPUT_RESETFORTEST();
    INPUT_SETHOST(nullptr);
    HeadlessDisplay::TearDown();
  }
};
