// The patched line metrics against a full pass, shared by the differential
// test and its fuzz target: random one-line (and some other) edits of texts
// of 4,096 bytes and more, unwrapped and wrapped, each followed by the box's
// metrics pass, which
// patches the cache when it can; a second box with the same settings and
// text then takes a full pass. Everything the metrics decide must agree; the
// row checkpoints may sit elsewhere (a full pass spaces them by the new
// length), so each one the patched box can still use must name the row, the
// logical line and the highlighter states that a walk from the start finds.
// Needs the 10-pixel fixed font in face 0.
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/standardkinds.h"
#include "textboxproperty.h"

namespace textboxpatch {

using textboxproperty::Reader;

// Lines 3, 10, 17, ... are folded away; foldedBefore counts those before a
// line, which the checkpoints' check takes instead of asking line by line.
inline bool foldHides(int64_t line) { return line % 7 == 3; }
inline int64_t foldedBefore(int64_t line) { return (line + 3) / 7; }
inline int64_t hideEverySeventh(WIDGET_STRUCT_*, int64_t line, int64_t) { return foldHides(line) ? 0 : 1; }
inline std::string steadyState(WIDGET_STRUCT_*) { return "folds"; }

struct Settings {
  bool TRACKED = false, SYNTAX = false, NUMBERS = false, FOLDS = false, WRAP = false;
  int64_t HMODE = 0, WIDTH = 300;
};

inline WIDGET_STRUCT_* makeBox(const Settings& s, std::string_view text) {
  WIDGET_STRUCT_* w = TEXTBOX_CREATE("patch", text, 0, 0, s.WIDTH, 200, -1, s.WRAP ? -1 : 0, 1);
  if (!w) return nullptr;
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  d->SEMANTICLOOKUP = 0;
  d->HSCROLLBARMODE = s.HMODE;
  d->SYNTAXMODE = s.SYNTAX ? 1 : 0;
  d->LINENUMBERS = s.NUMBERS ? -1 : 0;
  if (s.FOLDS) {
    d->LINEVISIBILITYHANDLER = hideEverySeventh;
    d->METRICSSTATEHANDLER = steadyState;
  }
  // Random steps may be refused: the property compares what follows.
  if (s.TRACKED) (void)TEXTBOX_SETRENDEROBSERVATIONSERIALTRACKING(w, true);
  return w;
}

// A second box with the box's settings, text, serial, selection and scroll,
// measured by a full pass; null when it cannot be made. A new box every
// time: a full pass that kept state from the pass before would agree with
// itself on a box measured step after step.
inline WIDGET_STRUCT_* fullPassTwin(const Settings& s, WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  WIDGET_STRUCT_* fw = makeBox(s, TEXTBOX_TEXT(d));
  if (!fw) return nullptr;
  fw->WIDTH = w->WIDTH;
  fw->HEIGHT = w->HEIGHT;
  TEXTBOXDATA* f = TEXTBOX_DATA(fw);
  f->CHANGESERIAL = d->CHANGESERIAL;
  f->FONT = d->FONT;
  f->ZOOM = d->ZOOM;
  f->CARET = d->CARET;
  f->SELSTART = d->SELSTART;
  f->SELEND = d->SELEND;
  f->SCROLLX = d->SCROLLX;
  f->SCROLLY = d->SCROLLY;
  TEXTBOX_UPDATESCROLLMETRICS(fw, f);
  return fw;
}

// Bytes that make lines of every kind: letters, a few wide, multi-byte and
// broken characters, the comment and string marks of the dialect, and breaks of
// all three forms.
inline char pick(uint8_t b) {
  static const char pool[] = "abcdefghij   WWmm\"\"''//\t";
  return pool[b % (sizeof pool - 1)];
}

// Every pass walks the whole text, so its length sets what an input costs:
// three texts in four stay within 512 bytes of the 4,096 where patching
// starts, one in four runs up to three times that, across the 4,096-byte
// blocks the patch compares its keys by.
inline std::string makeText(Reader& in) {
  const int64_t reach = in.NEXT();
  const int64_t target = 4096 + (reach < 192 ? (reach % 64) << 3 : (reach - 192) << 7);
  // A line of up to 60 characters of up to two bytes, and its break, may
  // pass the target: the text is written into room for that and cut to its
  // length, as a byte appended at a time cost a call for every byte.
  std::string t(static_cast<size_t>(target) + 128, '\0');
  char* const first = t.data();
  char* out = first;
  uint32_t seed = static_cast<uint32_t>(in.NEXT()) * 2654435761u + 1u;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  while (out - first < target) {
    const int64_t length = next() % 60;
    for (int64_t i = 0; i < length; ++i) {
      const uint8_t b = next();
      if (b == 7) {
        *out++ = '\xC3';
        *out++ = '\xA9';
      } else if (b == 8) {
        // a sequence cut short
        *out++ = '\xE2';
        *out++ = '\x82';
      } else if (b == 9) {
        *out++ = '\xFF';
      } else {
        *out++ = pick(b);
      }
    }
    const uint8_t br = next() % 16;
    if (br <= 1) *out++ = '\r';
    if (br != 1) *out++ = '\n';
  }
  t.resize(static_cast<size_t>(out - first));
  return t;
}

// The 0x80 bit of every byte of the word that equals c.
inline uint64_t bytesEqual(uint64_t word, char c) {
  constexpr uint64_t ones = 0x0101010101010101ull, lows = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t x = word ^ (ones * static_cast<unsigned char>(c));
  return ~(((x & lows) + lows) | x | lows);
}

// The line breaks among the bytes [from, to), counted eight bytes at a time
// and apart from the text box's own walks: an LF, a CR and a CR LF end one
// line each, the pair counted at its LF.
inline int64_t breaksIn(std::string_view v, int64_t from, int64_t to) {
  const char* bytes = v.data();
  const int64_t n = static_cast<int64_t>(v.size());
  const auto pairs = [&](int64_t i) { return bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n'; };
  int64_t count = 0, i = from;
  for (; to - i >= 8; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    const uint64_t lf = bytesEqual(word, '\n'), cr = bytesEqual(word, '\r');
    count += std::popcount(lf) + std::popcount(cr & ~(lf >> 8));
    if ((cr >> 63) && pairs(i + 7)) --count;
  }
  for (; i < to; ++i) count += bytes[i] == '\n' || (bytes[i] == '\r' && !pairs(i));
  return count;
}

// Each checkpoint the box can still use starts a shown line after the one
// before it, and names the row and the logical line the breaks before it
// give (less the folded lines), and the comment state before it: the state
// of one scan from the text's start, taken on from each checkpoint to the
// next as far as the last checkpoint that keeps a state.
inline std::string checkCheckpoints(TEXTBOXDATA* d, std::string_view v, int64_t) {
  if (!TEXTBOX_CANRESTOREROW(d, v)) return {};
  const int64_t n = static_cast<int64_t>(v.size());
  const bool folds = d->LINEVISIBILITYHANDLER != nullptr;
  int64_t lastState = -1;
  for (int64_t k = 0; k < d->METRICSROWCOUNT; ++k)
    if (d->ROWSTATEVALID[k]) lastState = k;
  int64_t counted = 0, line = 0, earliest = 0, block = 0, scanned = 0;
  for (int64_t k = 0; k < d->METRICSROWCOUNT; ++k) {
    const int64_t start = d->METRICSROWSTART[k];
    if (start > n) return "a checkpoint lies past the rows";
    const char before = start > 0 ? v[start - 1] : '\n';
    const bool linestart = (before == '\n' || before == '\r') && !(before == '\r' && start < n && v[start] == '\n');
    if (start < earliest || !linestart) return "a checkpoint is not at a shown row's start: " + std::to_string(start);
    line += breaksIn(v, counted, start);
    counted = start;
    if (folds && foldHides(line)) return "a checkpoint is not at a shown row's start: " + std::to_string(start);
    if (d->METRICSROWINDEX[k] != (folds ? line - foldedBefore(line) : line)) return "a checkpoint names the wrong row";
    if (d->METRICSROWLINE[k] != line) return "a checkpoint names the wrong logical line";
    if (k <= lastState) {
      int64_t instring = 0;
      block = TEXTBOX_VELMARSYNTAXSTATERANGE(v, scanned, start, block, instring);
      scanned = start;
    }
    if (d->ROWSTATEVALID[k] && ((d->ROWSTATEA[k] != 0) != (block != 0) || d->ROWSTATEB[k] != 0))
      return "a checkpoint keeps stale comment states";
    earliest = start + 1;
  }
  return {};
}

// Each wrapped-row checkpoint the box can use names a logical line's first
// row, with the row index and the logical line a walk from the start finds.
inline std::string checkWrapCheckpoints(TEXTBOXDATA* d, std::string_view v, int64_t width) {
  if (!textBoxWrapRowsDescribe(d, v, width)) return {};
  int64_t next = 0, line = 0, linestart = 0, row = 0, start = 0, end = 0, rowline = 0, rowlinestart = 0;
  int64_t k = 0;
  while (k < d->WRAPROWCOUNT &&
         TEXTBOX_NEXTVISIBLEVISUALLINE(v, next, -1, width, start, end, nullptr, line, linestart, rowline, rowlinestart)) {
    if (d->WRAPROWSTART[k] < start) return "a wrapped checkpoint is not at a row's start";
    if (d->WRAPROWSTART[k] == start) {
      if (start != rowlinestart) return "a wrapped checkpoint is not at a logical line's start";
      if (d->WRAPROWINDEX[k] != row) return "a wrapped checkpoint names the wrong row";
      if (d->WRAPROWLINE[k] != rowline) return "a wrapped checkpoint names the wrong logical line";
      ++k;
    }
    ++row;
  }
  if (k < d->WRAPROWCOUNT) return "a wrapped checkpoint lies past the rows";
  return {};
}

inline std::string compare(WIDGET_STRUCT_* pw, WIDGET_STRUCT_* fw) {
  TEXTBOXDATA* p = TEXTBOX_DATA(pw);
  TEXTBOXDATA* f = TEXTBOX_DATA(fw);
  const struct {
    const char* WHAT;
    int64_t A, B;
  } fields[] = {
      {"row count", p->VISUALLINECOUNT, f->VISUALLINECOUNT},
      {"gutter", p->LINENUMBERGUTTERWIDTH, f->LINENUMBERGUTTERWIDTH},
      {"vertical bar", p->VSCROLLBARSHOWN, f->VSCROLLBARSHOWN},
      {"horizontal bar", p->HSCROLLBARSHOWN, f->HSCROLLBARSHOWN},
      {"widest line", p->METRICSMAXWIDTH, f->METRICSMAXWIDTH},
      {"cached row count", p->METRICSLINECOUNT, f->METRICSLINECOUNT},
      {"cached bars", p->METRICSVSHOWN * 2 + p->METRICSHSHOWN, f->METRICSVSHOWN * 2 + f->METRICSHSHOWN},
      {"cached length", p->METRICSTEXTLENGTH, f->METRICSTEXTLENGTH},
      {"valid", p->METRICSVALID, f->METRICSVALID},
      {"key form", p->OBSERVEDMETRICSTRACKED, f->OBSERVEDMETRICSTRACKED},
      {"horizontal scroll", p->SCROLLX, f->SCROLLX},
      {"vertical scroll", p->SCROLLY, f->SCROLLY},
  };
  for (const auto& c : fields)
    if (c.A != c.B)
      return std::string(c.WHAT) + " differs: patched " + std::to_string(c.A) + ", full " + std::to_string(c.B);
  if (GUITEXT_VIEW(p->METRICSTEXT) != GUITEXT_VIEW(f->METRICSTEXT)) return "the metrics key differs";
  const std::string_view v = TEXTBOX_VISUALTEXT(p);
  const int64_t width = TEXTBOX_CONTENTWIDTH(pw, p);
  std::string fault = checkCheckpoints(p, v, width);
  if (fault.empty()) fault = checkWrapCheckpoints(p, v, width);
  if (!fault.empty()) return fault;
  // rows found through the checkpoints agree with the full pass's
  const int64_t n = static_cast<int64_t>(v.size());
  for (int64_t q : {int64_t{0}, n / 3, n / 2, n - 1, n}) {
    int64_t s1 = 0, e1 = 0, f1 = 0, s2 = 0, e2 = 0, f2 = 0;
    const int64_t r1 = TEXTBOX_VISUALLINEATPOSITION(v, q, p->WORDWRAP, width, s1, e1, f1, p);
    const int64_t r2 = TEXTBOX_VISUALLINEATPOSITION(TEXTBOX_VISUALTEXT(f), q, f->WORDWRAP, width, s2, e2, f2, f);
    if (r1 != r2 || s1 != s2 || e1 != e2) return "the row of position " + std::to_string(q) + " differs";
    int64_t bs1 = 0, be1 = 0, bs2 = 0, be2 = 0;
    if (TEXTBOX_VISUALLINEBOUNDS(v, r1 + 1, p->WORDWRAP, width, bs1, be1, p) !=
            TEXTBOX_VISUALLINEBOUNDS(TEXTBOX_VISUALTEXT(f), r1 + 1, f->WORDWRAP, width, bs2, be2, f) ||
        bs1 != bs2 || be1 != be2)
      return "the bounds of row " + std::to_string(r1 + 1) + " differ";
  }
  return {};
}

}  // namespace textboxpatch

// Empty when the patched cache agreed with a full pass after every edit,
// else what differed. patched counts the edits that were patched in place.
inline std::string TEXTBOXPROPERTYPATCH(const uint8_t* data, size_t size, int64_t* patched = nullptr) {
  using namespace textboxpatch;
  Reader in{data, std::min<size_t>(size, 4096)};
  const uint8_t mode = in.NEXT();
  Settings s;
  s.TRACKED = mode & 1;
  s.SYNTAX = mode & 2;
  s.NUMBERS = mode & 4;
  s.FOLDS = (mode & 0x18) == 0x18;
  s.WRAP = (mode & 0x18) == 0x10;
  s.HMODE = (mode >> 5) % 3;
  s.WIDTH = 200 + (in.NEXT() % 8) * 100;
  const std::string start = makeText(in);
  WIDGET_STRUCT_* w = makeBox(s, start);
  if (!w) return "no text box";
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  TEXTBOX_UPDATESCROLLMETRICS(w, d);
  std::string fault;
  for (int64_t step = 0; in.MORE() && step < 24 && fault.empty(); ++step) {
    const int64_t n = d->TEXT.LENGTH;
    const int64_t at = ((static_cast<int64_t>(in.NEXT()) << 8 | in.NEXT()) * 7) % (n + 1);
    const uint8_t kind = in.NEXT() % 10;
    TEXTBOX_COLLAPSESELECTION(d, at);
    if (kind <= 4) {
      std::string ins;
      for (int64_t k = 1 + in.NEXT() % 3; k > 0; --k) ins += pick(in.NEXT());
      (void)TEXTBOX_INSERTTEXT(d, ins);  // random steps may be refused: the property compares what follows
    } else if (kind <= 7) {
      TEXTBOX_EXTENDSELECTION(d, std::min(n, d->CARET + 1 + in.NEXT() % 3));
      TEXTBOX_DELETESELECTION(d);
    } else if (kind == 8) {
      // Random steps may be refused: the property compares what follows.
      (void)TEXTBOX_INSERTTEXT(d, in.NEXT() % 2 ? "\n" : "\r");
    } else {
      TEXTBOX_EXTENDSELECTION(d, std::max<int64_t>(0, d->CARET - 1 - in.NEXT() % 3));
      TEXTBOX_DELETESELECTION(d);
    }
    // a full pass clears this spare state byte, the patch never touches it
    d->ROWSTATEB[TEXTBOX_ROWCHECKPOINTS - 1] = 5;
    TEXTBOX_UPDATESCROLLMETRICS(w, d);
    if (patched && d->ROWSTATEB[TEXTBOX_ROWCHECKPOINTS - 1] == 5) ++*patched;
    d->ROWSTATEB[TEXTBOX_ROWCHECKPOINTS - 1] = 0;
    WIDGET_STRUCT_* fw = fullPassTwin(s, w);
    if (!fw) {
      fault = "no second text box";
      break;
    }
    fault = compare(w, fw);
    if (!fault.empty()) fault = "step " + std::to_string(step) + ": " + fault;
    STANDARDWIDGETS_DISPOSE(fw);
  }
  STANDARDWIDGETS_DISPOSE(w);
  return fault;
}

inline std::string TEXTBOXPROPERTYPATCHRUN(const uint8_t* data, size_t size) {
  return TEXTBOXPROPERTYPATCH(data, size, nullptr);
}
