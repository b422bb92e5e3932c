// What a window run's screenshots show, held against the digests committed
// for the run (tests/client/smoke/digests/<run>.txt, one "name digest" line
// per screenshot): a screen that came out different fails the run, where the
// comparison with the presented page and the widget checks see nothing
// wrong, a burst that lost its core or a prompt moved by one pixel.
//
// The digest is a 64-bit FNV-1a hash of the window's size and of every
// pixel with each channel cut to its top five bits: a shade a step off
// mostly stays in its bucket, while any shape, glyph or position that
// changes shows. What legitimately varies
// between two runs of the same steps is left out: the caret of the focused
// text box (its blink follows the clock, which runs on with the processor's
// time) is painted over with one colour before hashing, and a screenshot
// whose line reads "varies" in place of a digest is not compared (a screen
// whose content comes from other programs' timing, said beside it); a run
// may also leave out widgets whose content it picks afresh (`leftOut`).
//
// VARDANE_RECORD_SCREENDIGESTS=1 in the environment records instead: the
// run writes the digest of each screenshot it takes into its file, keeping
// the "varies" lines, and fails nothing on them.
#pragma once
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/textbox/textboxinternal.h"
#include "platform/display.h"

namespace screendigest {

// A program built without a file of its own (the click-to-pixel
// measurement, which takes no screenshots) compares nothing.
#ifdef VARDANE_SCREENDIGESTS
inline const char* const BOOKPATH = VARDANE_SCREENDIGESTS;
#else
inline const char* const BOOKPATH = "";
#endif
constexpr uint32_t CHANNELMASK = 0xF8F8F8u;  // the top five bits of red, green and blue
constexpr uint32_t MASKCOLOUR = 0xFF00FFu;
inline const char* const VARIES = "varies";
inline const char* const HEADER = "# The digests of this window run's screenshots (tests/client/smoke/screendigest.h).";

// A logical rectangle as the window's pixels it covers, a pixel wider each
// way: [left, right) x [top, bottom).
struct BOX {
  int64_t left, top, right, bottom;
};
inline BOX windowBox(int64_t x, int64_t y, int64_t w, int64_t h) {
  const double sx = static_cast<double>(ZIBGUI_NAV_VIEW_W) / static_cast<double>(ZIBGUI_NAV_LOGICAL_W > 0 ? ZIBGUI_NAV_LOGICAL_W : 1);
  const double sy = static_cast<double>(ZIBGUI_NAV_VIEW_H) / static_cast<double>(ZIBGUI_NAV_LOGICAL_H > 0 ? ZIBGUI_NAV_LOGICAL_H : 1);
  return BOX{static_cast<int64_t>(std::floor(static_cast<double>(x) * sx)) + ZIBGUI_NAV_OFFSET_X - 1,
             static_cast<int64_t>(std::floor(static_cast<double>(y) * sy)) + ZIBGUI_NAV_OFFSET_Y - 1,
             static_cast<int64_t>(std::ceil(static_cast<double>(x + w) * sx)) + ZIBGUI_NAV_OFFSET_X + 1,
             static_cast<int64_t>(std::ceil(static_cast<double>(y + h) * sy)) + ZIBGUI_NAV_OFFSET_Y + 1};
}

// Widgets whose content a run cannot hold still (a port the run picked
// afresh): their rectangles are painted over as the caret's is.
inline std::set<std::string> leftOut;

// What is painted over: the caret of the focused text box, and every shown
// widget left out.
inline std::vector<BOX> masked() {
  std::vector<BOX> boxes;
  const WIDGET_STRUCT_* focus = WIDGET_FOCUS;
  const TEXTBOXDATA* d = focus && focus->EFFECTIVEVISIBLE ? TEXTBOX_DATA(focus) : nullptr;
  if (d && d->RENDERDAMAGEW > 0 && d->RENDERDAMAGEH > 0)
    boxes.push_back(windowBox(d->RENDERDAMAGEX, d->RENDERDAMAGEY, d->RENDERDAMAGEW, d->RENDERDAMAGEH));
  for (const std::string& id : leftOut) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    if (w && w->EFFECTIVEVISIBLE) boxes.push_back(windowBox(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT));
  }
  return boxes;
}

// The digest of the window's pixels as described above, in 16 hex digits.
inline std::string digest(const std::vector<uint32_t>& pixels, int64_t width, int64_t height) {
  const std::vector<BOX> boxes = masked();
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](uint64_t word) {
    for (int b = 0; b < 4; ++b) {
      hash ^= (word >> (8 * b)) & 0xFFu;
      hash *= 1099511628211ull;
    }
  };
  mix(static_cast<uint64_t>(width));
  mix(static_cast<uint64_t>(height));
  for (int64_t y = 0; y < height; ++y)
    for (int64_t x = 0; x < width; ++x) {
      bool hidden = false;
      for (const BOX& b : boxes) hidden = hidden || (x >= b.left && x < b.right && y >= b.top && y < b.bottom);
      mix(hidden ? MASKCOLOUR : pixels[static_cast<size_t>(y * width + x)] & CHANNELMASK);
    }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The run's file as name -> digest (or "varies"), in the order of the file.
struct BOOK {
  bool loaded = false;
  std::map<std::string, std::string> entries;
  std::map<std::string, std::string> notes;  // the comment lines above an entry, kept when it is written anew
  std::vector<std::string> order;
};
inline BOOK book;

inline void load() {
  if (book.loaded) return;
  book.loaded = true;
  std::ifstream in(BOOKPATH);
  std::string note;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(HEADER, 0) == 0) continue;
    if (!line.empty() && line[0] == '#') {
      note += line + "\n";
      continue;
    }
    // A name may hold spaces ("maps_Twin Fleets"): the digest is the last word.
    const size_t space = line.rfind(' ');
    if (space == std::string::npos || space == 0) continue;
    const std::string name = line.substr(0, space), value = line.substr(space + 1);
    book.notes[name] = note;
    note.clear();
    if (!book.entries.count(name)) book.order.push_back(name);
    book.entries[name] = value;
  }
}

inline bool recording() {
  const char* record = std::getenv("VARDANE_RECORD_SCREENDIGESTS");
  return record && *record && std::string(record) != "0";
}

// Writes the book back: the screenshots in the order they were first taken.
inline bool save() {
  std::ofstream out(BOOKPATH, std::ios::trunc);
  out << HEADER << "\n";
  for (const std::string& name : book.order) out << book.notes[name] << name << ' ' << book.entries[name] << '\n';
  return static_cast<bool>(out);
}

// "" when the screenshot `name` shows what was recorded for it (or is
// recorded now), else what differs.
inline std::string compare(const std::string& name, const std::vector<uint32_t>& pixels, int64_t width,
                           int64_t height) {
  if (*BOOKPATH == 0) return {};
  load();
  const std::string now = digest(pixels, width, height);
  if (recording()) {
    // The copies of the game that one run starts share its file: each entry
    // is written under a lock, into the file as it stands then. A screen said
    // to vary keeps its word; a shot taken twice keeps its last picture.
    const int lock = ::open(BOOKPATH, O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
      if (lock >= 0) ::close(lock);
      return std::string("The digests' file ") + BOOKPATH + " could not be locked.";
    }
    book = BOOK{};
    load();
    const auto held = book.entries.find(name);
    if (held == book.entries.end()) book.order.push_back(name);
    if (held == book.entries.end() || held->second != VARIES) book.entries[name] = now;
    const bool saved = save();
    ::close(lock);
    return saved ? std::string() : std::string("The digests could not be written to ") + BOOKPATH + ".";
  }
  const auto found = book.entries.find(name);
  if (found == book.entries.end())
    return "no digest is recorded for it in " + std::string(BOOKPATH) +
           " (a new screenshot: record with VARDANE_RECORD_SCREENDIGESTS=1)";
  if (found->second == VARIES || found->second == now) return {};
  return "the screen is not the one recorded: digest " + now + ", recorded " + found->second +
         " (a change meant: record with VARDANE_RECORD_SCREENDIGESTS=1)";
}

}  // namespace screendigest
