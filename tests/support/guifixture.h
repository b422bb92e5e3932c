// The GUI's own test fixture, free of the test framework so that the
// benchmarks can use it too: fixed-advance font packs, an allocation guard,
// small fixture widget kinds with counters, and one frame run the way the
// client's loop runs it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/core/anchors.h"
#include "gui/core/focus.h"
#include "gui/core/guialloc.h"
#include "gui/core/kinds.h"
#include "gui/core/render.h"
#include "gui/core/themes.h"
#include "gui/core/update.h"
#include "gui/core/widget.h"
#include "../platform/fontpackbuilder.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/text.h"

// A font pack in which every printable glyph (32..126 and 160..255) advances
// by the same width and the line is 14 pixels high, loaded into the slot
// (slot 0 overrides face 0). Load it after BACKEND_INIT.
inline bool GUIFIXTURELOADFIXEDFONT(int64_t advance, int64_t slot = 0) {
  std::vector<PACKRECORD> glyphs;
  const auto add = [&](uint32_t from, uint32_t to) {
    for (uint32_t cp = from; cp <= to; ++cp)
      glyphs.push_back(PACKGLYPH(cp, static_cast<uint16_t>(advance - 1), 10, static_cast<uint16_t>(advance), 0, 10));
  };
  add(32, 126);
  add(160, 255);
  PACKHEADER header;
  header.LINEHEIGHT = 14;
  header.ASCENT = 11;
  const std::vector<uint8_t> bytes = PACKBYTES(glyphs, header);
  return BACKEND_LOADFONTPACKBYTES(slot, bytes.data(), static_cast<int64_t>(bytes.size()));
}

// The benchmarks' display: the headless host at 1280 x 720 opened once per
// process with the 10-pixel fixed font and the responsive display off, and
// an empty registry for every benchmark. False when the display cannot open.
inline bool GUIFIXTUREBENCHDISPLAY() {
  static bool open = false;
  if (!open) {
    HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
    if (!BACKEND_INIT(1280, 720, 0, 0, 32)) return false;
    GUI_INIT();
    if (!GUIFIXTURELOADFIXEDFONT(10)) return false;
    BACKEND_SETRESPONSIVEDISPLAY(false);
    open = true;
  }
  GUI_RESETFORTEST();
  return true;
}

// Lets the first n GUI allocations through and refuses every later one,
// counting them all; the hook is removed when the guard ends.
struct GUIFAILGUARD {
  static inline int64_t ALLOWED = 0;
  static inline int64_t ALLOCATIONS = 0;
  static bool HOOK() { return ++ALLOCATIONS <= ALLOWED; }
  explicit GUIFAILGUARD(int64_t succeedfirst) {
    ALLOWED = succeedfirst;
    ALLOCATIONS = 0;
    GUI_SETALLOCATIONHOOK(HOOK);
  }
  ~GUIFAILGUARD() { GUI_SETALLOCATIONHOOK(nullptr); }
  GUIFAILGUARD(const GUIFAILGUARD&) = delete;
  GUIFAILGUARD& operator=(const GUIFAILGUARD&) = delete;
};

// Runs `attempt` with its first 0, 1, 2, ... allocations let through until it
// succeeds. `attempt` builds under the guard and answers whether the whole
// creation succeeded; `dispose` then gives back whatever it made. Answers how
// many attempts failed before the first success, or -1 when one of them left
// a GUI block allocated or 64 attempts were not enough; `leak` names the
// first attempt that left a block behind (-1 when none did).
template <typename ATTEMPT, typename DISPOSE>
int64_t GUIFIXTUREFAILEACHALLOCATION(ATTEMPT attempt, DISPOSE dispose, int64_t& leak) {
  leak = -1;
  for (int64_t allowed = 0; allowed < 64; ++allowed) {
    const int64_t before = GUI_LIVEBLOCKS();
    bool made = false;
    {
      GUIFAILGUARD guard(allowed);
      made = attempt();
    }
    dispose();
    if (GUI_LIVEBLOCKS() != before) {
      leak = allowed;
      return -1;
    }
    if (made) return allowed;
  }
  return -1;
}

// The per-kind record of the fixture kinds. It begins with the radio-button
// fields so that the radio fixture kind is read as a radio button.
struct GUIFIXTUREDATA {
  GUIRADIOBOXFIELDS RADIO;
  int64_t UPDATES, CANCELS, ACTIVATIONS, RENDERS;
  int64_t LASTX, LASTY, LASTBUTTONS;  // the pointer as this widget's last update saw it
  int64_t SAWKEYS;                    // the keys were dispatched to it in its last update
  WIDGETPROC ONUPDATE;                // a test's own step, run inside the update
};

// Process-wide logs of the fixture kinds, emptied by GUIFIXTURECLEARLOGS.
struct GUIFIXTURELOG {
  static inline std::vector<std::string> UPDATES;  // names, in update order
  static inline std::vector<std::string> RENDERS;  // names, in paint order
  static inline std::vector<std::string> DESTROYS;
  static inline std::vector<std::string> CANCELS;
  static inline std::vector<std::string> ACTIVATIONS;
};
inline void GUIFIXTURECLEARLOGS() {
  GUIFIXTURELOG::UPDATES.clear();
  GUIFIXTURELOG::RENDERS.clear();
  GUIFIXTURELOG::DESTROYS.clear();
  GUIFIXTURELOG::CANCELS.clear();
  GUIFIXTURELOG::ACTIVATIONS.clear();
}

inline GUIFIXTUREDATA* GUIFIXTUREDATAOF(const WIDGET_STRUCT_* w) { return static_cast<GUIFIXTUREDATA*>(w->DATA); }
inline std::string GUIFIXTURENAME(const WIDGET_STRUCT_* w) { return std::string(GUITEXT_VIEW(w->NAME)); }

inline void GUIFIXTUREUPDATE(WIDGET_STRUCT_* w) {
  GUIFIXTUREDATA* d = GUIFIXTUREDATAOF(w);
  d->UPDATES += 1;
  d->LASTX = INPUT_MOUSEX();
  d->LASTY = INPUT_MOUSEY();
  d->LASTBUTTONS = INPUT_MOUSEBUTTONS();
  d->SAWKEYS = INPUT_KEYEVENTCOUNT() > 0 ? -1 : 0;
  GUIFIXTURELOG::UPDATES.push_back(GUIFIXTURENAME(w));
  if (d->ONUPDATE) d->ONUPDATE(w);
}
inline void GUIFIXTURECANCEL(WIDGET_STRUCT_* w) {
  GUIFIXTUREDATAOF(w)->CANCELS += 1;
  GUIFIXTURELOG::CANCELS.push_back(GUIFIXTURENAME(w));
}
inline void GUIFIXTUREACTIVATE(WIDGET_STRUCT_* w) {
  GUIFIXTUREDATAOF(w)->ACTIVATIONS += 1;
  GUIFIXTURELOG::ACTIVATIONS.push_back(GUIFIXTURENAME(w));
}
inline void GUIFIXTURERENDER(WIDGET_STRUCT_* w) {
  GUIFIXTUREDATAOF(w)->RENDERS += 1;
  GUIFIXTURELOG::RENDERS.push_back(GUIFIXTURENAME(w));
}
// The radio fixture kind paints a filled dot when selected, so that its
// procedure differs from the plain render in body as well as in address.
inline void GUIFIXTURERADIORENDER(WIDGET_STRUCT_* w) {
  GUIFIXTUREDATAOF(w)->RENDERS += 1;
  GUIFIXTURELOG::RENDERS.push_back("radio:" + GUIFIXTURENAME(w));
}
inline void GUIFIXTUREDESTROY(WIDGET_STRUCT_* w) {
  GUIFIXTURELOG::DESTROYS.push_back(GUIFIXTURENAME(w));
  GUI_RELEASE(w->DATA);
  w->DATA = nullptr;
}
// The empty callbacks the benchmarks use.
inline void GUIFIXTURENOTHING(WIDGET_STRUCT_*) {}
inline void GUIFIXTURENOTHINGDESTROY(WIDGET_STRUCT_* w) { GUI_RELEASE(w->DATA); }

enum GUIFIXTUREKIND {
  GUIFIXTURE_PLAIN,      // update, cancel, activate, render: not focusable
  GUIFIXTURE_BUTTON,     // the push button's flags: focusable, consumes Enter
  GUIFIXTURE_TEXTFIELD,  // the single-line text box's flags: focusable, wants the soft keyboard
  GUIFIXTURE_LABEL,      // paints, no update callback: never the pointer target
  GUIFIXTURE_WINDOW,     // a window with update and render
  GUIFIXTURE_RADIO,      // a radio button through the kind seam
};

// Creates a fixture widget and registers it under the name; none when an
// allocation fails (nothing is registered then).
inline WIDGET_STRUCT_* GUIFIXTUREMAKE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                      WIDGET_STRUCT_* parent = nullptr, GUIFIXTUREKIND kind = GUIFIXTURE_PLAIN) {
  WIDGET_STRUCT_* w = GUI_CREATEWIDGETBASE();
  if (!w) return nullptr;
  w->DATA = GUI_ALLOCATE(sizeof(GUIFIXTUREDATA));
  if (!w->DATA || !GUI_SETWIDGETNAME(w, name)) {
    GUI_RELEASE(w->DATA);
    GUITEXT_RELEASE(w->NAME);
    GUI_RELEASE(w);
    return nullptr;
  }
  w->X = x;
  w->Y = y;
  w->WIDTH = width;
  w->HEIGHT = height;
  w->PARENT = parent;
  w->DESTROY = GUIFIXTUREDESTROY;
  w->RENDER = kind == GUIFIXTURE_RADIO ? GUIFIXTURERADIORENDER : GUIFIXTURERENDER;
  w->CANCELINPUT = GUIFIXTURECANCEL;
  w->ACTIVATE = GUIFIXTUREACTIVATE;
  if (kind != GUIFIXTURE_LABEL) w->UPDATE = GUIFIXTUREUPDATE;
  if (kind == GUIFIXTURE_BUTTON) w->FOCUSABLE = w->CONSUMESENTER = -1;
  if (kind == GUIFIXTURE_TEXTFIELD) w->FOCUSABLE = w->WANTSSOFTKEYBOARD = -1;
  if (kind == GUIFIXTURE_WINDOW) w->ISWINDOW = -1;
  GUI_ADDWIDGET(w);
  return w;
}

// The radio fixture kind is known to the core once this has run.
inline void GUIFIXTUREREGISTERRADIOKIND() {
  GUI_REGISTERSTANDARDKINDS(GUIFIXTURERADIORENDER, nullptr, nullptr, nullptr, nullptr);
}

// One frame the way the client's loop runs it.
inline void GUIFIXTUREFRAME() {
  GUI_PREPAREUPDATEFRAME();
  GUI_UPDATEALL(-1, 0, -1, 0);
  GUI_RENDERALL();
}

// A frame with the pointer at (x, y) holding the buttons.
inline void GUIFIXTUREPOINTERFRAME(int64_t x, int64_t y, int64_t buttons) {
  INPUT_MOCKMOUSE(x, y, buttons, 0);
  GUIFIXTUREFRAME();
}

// The focus given to `w` and drawn with its ring, as keyboard navigation
// leaves it: Enter and Space press only a button drawn focused.
inline void GUIFIXTURESHOWFOCUS(WIDGET_STRUCT_* w) {
  GUI_SETFOCUS(w);
  GUI_KEYBOARDFOCUSVISIBLE = -1;
  GUIFIXTUREFRAME();
}

// A frame in which the key is pressed with the modifier set.
inline void GUIFIXTUREKEYFRAME(int64_t scancode, int64_t modifiers = 0) {
  INPUT_MOCKKEYPRESS(scancode, modifiers);
  GUIFIXTUREFRAME();
}
