// Properties of the text box's model layer over arbitrary bytes, shared by
// the property tests and the fuzz targets: the character procedures always
// answer boundaries and never read outside the text; random edits, selection
// moves, undo and redo agree with a plain byte-string model; rows are in
// order, cover every byte but dropped wrap spaces and breaks, and always end.
// The row property needs the 10-pixel fixed font in face 0.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/standardkinds.h"

// Empty when every check held, else what failed.
inline std::string TEXTBOXPROPERTYBOUNDARIES(const uint8_t* data, size_t size) {
  // the text sits alone in its own block, so a read past it is caught
  const std::string owned(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
  const std::string_view t(owned);
  const int64_t n = static_cast<int64_t>(t.size());
  // the boundaries, found by walking forward from 0
  std::string boundary(static_cast<size_t>(n + 1), 0);
  for (int64_t p = 0; p < n;) {
    boundary[static_cast<size_t>(p)] = 1;
    const int64_t step = TEXTBOX_UTF8LENGTHAT(t, p);
    if (step < 1 || step > 4 || p + step > n) return "character length out of range";
    p += step;
  }
  boundary[static_cast<size_t>(n)] = 1;
  for (int64_t p = -2; p <= n + 2; ++p) {
    const int64_t c = TEXTBOX_CLAMPCHARACTERPOSITION(t, p);
    const int64_t nx = TEXTBOX_NEXTCHARACTERPOSITION(t, p);
    const int64_t pv = TEXTBOX_PREVIOUSCHARACTERPOSITION(t, p);
    for (int64_t q : {c, nx, pv})
      if (q < 0 || q > n || !boundary[static_cast<size_t>(q)]) return "not a boundary at " + std::to_string(p);
    if (p >= 0 && p <= n && c > p) return "snapped forward";
    // c is a boundary of the text (checked above), so it lies in 0..n
    if (boundary[static_cast<size_t>(std::clamp<int64_t>(p, 0, n))] && c != std::clamp<int64_t>(p, 0, n))
      return "a boundary moved";
    if (c < n && nx <= c) return "next does not advance";
    if (c > 0 && pv >= c) return "previous does not retreat";
    if (c > 0 && TEXTBOX_NEXTCHARACTERPOSITION(t, pv) != c) return "next of previous at " + std::to_string(c);
    if (c < n && TEXTBOX_PREVIOUSCHARACTERPOSITION(t, nx) != c) return "previous of next at " + std::to_string(c);
  }
  return {};
}

namespace textboxproperty {
struct Reader {
  const uint8_t* DATA;
  size_t SIZE, AT = 0;
  bool MORE() const { return AT < SIZE; }
  uint8_t NEXT() { return AT < SIZE ? DATA[AT++] : 0; }
};
inline bool onBoundary(const TEXTBOXDATA* d, int64_t p) {
  return p >= 0 && p <= d->TEXT.LENGTH && TEXTBOX_CLAMPCHARACTERPOSITION(d, p) == p;
}
}  // namespace textboxproperty

inline std::string TEXTBOXPROPERTYEDITS(const uint8_t* data, size_t size) {
  using namespace textboxproperty;
  Reader in{data, std::min<size_t>(size, 8192)};
  WIDGET_STRUCT_* w = TEXTBOX_CREATE("prop", "", 0, 0, 200, 100, -1, 0, 1);
  if (!w) return "no text box";
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  d->INPUTLIMIT = in.NEXT() % 4 == 0 ? static_cast<int32_t>(in.NEXT() % 64) : 0;
  std::string model;
  std::deque<std::string> undo, redo;
  std::string fault;
  for (int64_t op = 0; in.MORE() && op < 400 && fault.empty(); ++op) {
    const uint32_t serial = d->CHANGESERIAL;
    const int64_t n = static_cast<int64_t>(model.size());
    const uint8_t kind = in.NEXT() % 6;
    uint32_t changes = 0;
    if (kind == 0 || kind == 1) {
      const int64_t s = TEXTBOX_CLAMPCHARACTERPOSITION(d, std::min(d->SELSTART, d->SELEND));
      const int64_t e = TEXTBOX_CLAMPCHARACTERPOSITION(d, std::max(d->SELSTART, d->SELEND));
      std::string ins;
      if (kind == 0)
        for (int64_t k = in.NEXT() % 8; k > 0; --k) ins += static_cast<char>(in.NEXT());
      // The text stays far below the history budget, so every edit begins
      // with a step to undo.
      if (TEXTBOX_BEGINEDIT(w, 0) != 1) {
        fault = "an edit did not begin at operation " + std::to_string(op);
        break;
      }
      undo.push_back(model);
      if (undo.size() > 16) undo.pop_front();
      redo.clear();
      if (kind == 0) {
        const int64_t result = n - (e - s) + static_cast<int64_t>(ins.size());
        const bool refused = ins.empty() || (d->INPUTLIMIT > 0 && result > d->INPUTLIMIT);
        const bool done = TEXTBOX_INSERTTEXT(d, ins);
        if (done == refused) fault = "insertion answered wrongly";
        if (done) {
          model = model.substr(0, static_cast<size_t>(s)) + ins + model.substr(static_cast<size_t>(e));
          changes = e > s ? 2 : 1;
          // after the inserted bytes, snapped back when they join the bytes
          // after them into one character
          if (d->CARET != TEXTBOX_CLAMPCHARACTERPOSITION(d, s + static_cast<int64_t>(ins.size())))
            fault = "caret not after the insertion";
        }
      } else {
        TEXTBOX_DELETESELECTION(d);
        if (e > s) {
          model.erase(static_cast<size_t>(s), static_cast<size_t>(e - s));
          changes = 1;
        }
      }
    } else if (kind == 2) {
      const int64_t a = n ? in.NEXT() % (n + 1) : 0, b = n ? in.NEXT() % (n + 1) : 0;
      TEXTBOX_COLLAPSESELECTION(d, a);
      TEXTBOX_EXTENDSELECTION(d, b);
    } else if (kind == 3 || kind == 4) {
      auto& from = kind == 3 ? undo : redo;
      auto& to = kind == 3 ? redo : undo;
      const bool expected = !from.empty();
      const bool done = (kind == 3 ? TEXTBOX_UNDO(w) : TEXTBOX_REDO(w)) == 1;
      if (done != expected) fault = "undo or redo answered wrongly";
      if (done) {
        // Undo and redo together hold at most the 16 steps an edit keeps.
        to.push_back(model);
        changes = from.back() != model ? 1 : 0;
        model = from.back();
        from.pop_back();
      }
    } else {
      TEXTBOX_COLLAPSESELECTION(d, n ? in.NEXT() % (n + 1) : 0);
    }
    if (!fault.empty()) break;
    if (TEXTBOX_TEXT(d) != model) fault = "text differs from the model";
    else if (d->CHANGESERIAL - serial != changes) fault = "serial advanced wrongly";
    else if (!onBoundary(d, d->CARET) || !onBoundary(d, d->SELSTART) || !onBoundary(d, d->SELEND) ||
             !onBoundary(d, d->ANCHOR) || d->SELSTART > d->SELEND)
      fault = "a position is off the text or off a boundary";
    else if (d->UNDOCOUNT != static_cast<int64_t>(undo.size()) || d->REDOCOUNT != static_cast<int64_t>(redo.size()))
      fault = "history depth differs";
    else {
      int64_t sum = 0;
      for (int64_t i = 0; i < d->UNDOCOUNT; ++i) sum += d->UNDOSTACK[i].TEXT.LENGTH;
      for (int64_t i = 0; i < d->REDOCOUNT; ++i) sum += d->REDOSTACK[i].TEXT.LENGTH;
      if (sum != d->HISTORYBYTES || sum > TEXTBOX_HISTORYBUDGET) fault = "history bytes wrong";
    }
    if (!fault.empty()) fault += " at operation " + std::to_string(op);
  }
  STANDARDWIDGETS_DISPOSE(w);
  return fault;
}

inline std::string TEXTBOXPROPERTYROWS(const uint8_t* data, size_t size) {
  if (size < 2) return {};
  const int64_t width = static_cast<int64_t>(static_cast<int8_t>(data[0])) * 2;
  const int64_t wrap = data[1] % 2 ? -1 : 0;
  const std::string owned(reinterpret_cast<const char*>(data + 2), std::min<size_t>(size - 2, 4096));
  const std::string_view t(owned);
  const int64_t n = static_cast<int64_t>(t.size());
  std::string covered(static_cast<size_t>(n), 0);
  int64_t next = 0, start = 0, end = 0, previousEnd = 0, rows = 0;
  while (TEXTBOX_NEXTVISUALLINE(t, next, wrap, width, start, end, nullptr)) {
    if (++rows > 2 * n + 2) return "rows do not end";
    if (start < previousEnd || end < start || end > n || next <= start) return "rows out of order";
    for (int64_t i = start; i < end; ++i) {
      if (covered[static_cast<size_t>(i)]) return "a byte in two rows";
      covered[static_cast<size_t>(i)] = 1;
    }
    previousEnd = end;
  }
  for (int64_t i = 0; i < n; ++i) {
    const char c = t[static_cast<size_t>(i)];
    if (!covered[static_cast<size_t>(i)] && c != '\n' && c != '\r' && !(wrap && c == ' '))
      return "byte " + std::to_string(i) + " in no row";
  }
  if (rows < 1) return "no row";
  return {};
}
