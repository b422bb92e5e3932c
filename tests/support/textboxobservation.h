// The render observation's matcher, the damage procedures and the advance
// over caller bytes, shared by a property test and its fuzz target: a real
// observation of a box made from the input, broken by the input (bytes
// overwritten, length fields set to any value, cut, lengthened, put behind a
// prefix or replaced by the input itself), is handed to every procedure at
// random offsets. Nothing may be read outside the bytes (the sanitizers
// watch), a fresh observation must match and advance, an advanced one must
// match, and a refused advance must leave the bytes as they were.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/standardkinds.h"
#include "textboxproperty.h"

namespace textboxobservation {

inline int64_t word(textboxproperty::Reader& in) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | in.NEXT();
  return static_cast<int64_t>(v);
}

// Every offset the property writes at names a field inside the observation;
// false when one does not, as a changed layout would leave it.
inline bool putWord(std::string& s, int64_t at, int64_t v) {
  if (at < 0 || at + 8 > static_cast<int64_t>(s.size())) return false;
  for (int i = 0; i < 8; ++i) s[static_cast<size_t>(at + i)] = static_cast<char>(static_cast<uint64_t>(v) >> (8 * i));
  return true;
}

// Empty when the box gives none.
inline std::string observe(WIDGET_STRUCT_* w) {
  GUITEXT t{};
  std::string s;
  if (TEXTBOX_GETRENDEROBSERVATION(w, &t)) s.assign(GUITEXT_VIEW(t));
  GUITEXT_RELEASE(t);
  return s;
}

inline bool matches(WIDGET_STRUCT_* w, std::string_view s, int64_t offset) {
  GUITEXT t{};
  if (!s.empty() && !GUITEXT_ASSIGN(t, s)) return false;
  const bool r = TEXTBOX_RENDEROBSERVATIONMATCHES(w, &t, offset);
  GUITEXT_RELEASE(t);
  return r;
}

// Advances a copy; empty when the advance was refused (and the bytes kept).
inline std::string advance(WIDGET_STRUCT_* w, std::string_view s, std::string& fault) {
  GUITEXT t{};
  if (!s.empty() && !GUITEXT_ASSIGN(t, s)) return {};
  int64_t x = 0, y = 0, width = 0, height = 0;
  const bool done = TEXTBOX_ADVANCERENDEROBSERVATION(w, &t, &x, &y, &width, &height);
  std::string out(GUITEXT_VIEW(t));
  GUITEXT_RELEASE(t);
  if (!done && out != s) fault = "a refused advance changed the bytes";
  if (out.size() != s.size()) fault = "an advance changed the length";
  return done ? out : std::string();
}

}  // namespace textboxobservation

inline std::string TEXTBOXPROPERTYOBSERVATION(const uint8_t* data, size_t size) {
  using namespace textboxobservation;
  textboxproperty::Reader in{data, std::min<size_t>(size, 4096)};
  const uint8_t mode = in.NEXT();
  std::string text;
  for (int64_t k = in.NEXT() % 64; k > 0; --k) {
    const uint8_t b = in.NEXT();
    text += b % 9 == 0 ? '\n' : b % 13 == 0 ? '\r' : static_cast<char>('a' + b % 5 + (b % 7 == 0 ? '/' - 'a' : 0));
  }
  WIDGET_STRUCT_* w = TEXTBOX_CREATE("observed", text, 0, 0, 200, 100, -1, 0, 1);
  if (!w) return "no text box";
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  d->SEMANTICLOOKUP = mode & 1 ? -1 : 0;
  // Random steps may be refused: the property compares what follows.
  if (mode & 2) (void)TEXTBOX_SETRENDEROBSERVATIONSERIALTRACKING(w, true);
  // Random steps may be refused: the property compares what follows.
  if (mode & 4) (void)GUITEXT_ASSIGN(d->CUEBANNER, std::string(in.NEXT() % 20, 'c'));
  d->SYNTAXMODE = (mode >> 3) & 1;
  TEXTBOX_COLLAPSESELECTION(d, static_cast<int64_t>(in.NEXT()) % (d->TEXT.LENGTH + 1));
  // the caret box of a painting, as the input says
  d->RENDERDAMAGEX = in.NEXT();
  d->RENDERDAMAGEY = in.NEXT();
  d->RENDERDAMAGEW = in.NEXT() % 24;
  d->RENDERDAMAGEH = in.NEXT() % 24;
  std::string fault;
  const std::string fresh = observe(w);
  if (fresh.empty()) {
    STANDARDWIDGETS_DISPOSE(w);
    return "a box gave no observation";
  }
  if (!matches(w, fresh, 0)) fault = "a fresh observation does not match";
  if (fault.empty() && advance(w, fresh, fault) != fresh && fault.empty()) fault = "a fresh observation did not advance";
  // the box moves on a little
  const uint8_t change = in.NEXT() % 6;
  if (change == 1) TEXTBOX_COLLAPSESELECTION(d, static_cast<int64_t>(in.NEXT()) % (d->TEXT.LENGTH + 1));
  // Random steps may be refused: the property compares what follows.
  if (change == 2) (void)TEXTBOX_INSERTTEXT(d, std::string(1, static_cast<char>('a' + in.NEXT() % 3)));
  if (change == 3) d->ZOOM = 100 + in.NEXT();
  if (change == 4) TEXTBOX_EXTENDSELECTION(d, static_cast<int64_t>(in.NEXT()) % (d->TEXT.LENGTH + 1));
  if (change == 5) d->CHANGESERIAL += 1;
  const std::string now = observe(w);
  // the kept bytes, broken as the input says
  std::string kept = fresh;
  int64_t offset = 0;
  switch (in.NEXT() % 6) {
    case 0:
      kept.assign(reinterpret_cast<const char*>(data + in.AT), size - std::min(size, in.AT));
      in.AT = size;
      break;
    case 1:
      for (int64_t k = 1 + in.NEXT() % 4; k > 0; --k)
        kept[static_cast<size_t>(in.NEXT() * 7 % kept.size())] = static_cast<char>(in.NEXT());
      break;
    case 2: {
      const int64_t n = static_cast<int64_t>(kept.size());
      const int64_t at[] = {584, 592, 592 + d->CUEBANNER.LENGTH, n - 57, n - 49, n - 41, n - 33, 576, 568};
      if (!putWord(kept, at[in.NEXT() % 9], word(in))) fault = "a field offset lies outside the observation";
      break;
    }
    case 3:
      kept.resize(static_cast<size_t>(in.NEXT()) * 3 % (kept.size() + 64));
      break;
    case 4: {
      const std::string prefix(static_cast<size_t>(in.NEXT() % 40), 'p');
      kept = prefix + kept;
      offset = static_cast<int64_t>(prefix.size());
      break;
    }
    default:
      kept += std::string(static_cast<size_t>(1 + in.NEXT() % 16), '\0');
      break;
  }
  const int64_t offsets[] = {offset, 0, static_cast<int64_t>(kept.size()), static_cast<int64_t>(kept.size()) + 1, -1,
                             word(in), static_cast<int64_t>(in.NEXT())};
  for (int64_t o : offsets) matches(w, kept, o);
  int64_t x = 0, y = 0, width = 0, height = 0;
  using DAMAGE = bool (*)(WIDGET_STRUCT_*, std::string_view, std::string_view, int64_t*, int64_t*, int64_t*, int64_t*);
  for (DAMAGE proc : {TEXTBOX_GETRENDERDAMAGE, TEXTBOX_GETCURSORROWRENDERDAMAGE, TEXTBOX_GETSINGLELINEEDITRENDERDAMAGE,
                      TEXTBOX_GETTRACKEDSINGLELINEEDITRENDERDAMAGE}) {
    proc(w, kept, now, &x, &y, &width, &height);
    proc(w, now, kept, &x, &y, &width, &height);
    proc(w, kept, kept, &x, &y, &width, &height);
    proc(w, fresh, now, &x, &y, &width, &height);
  }
  // Read for the faults a wild argument could cause, not for the answer.
  (void)TEXTBOX_GETCARETMOVEMENTDAMAGE(w, word(in), word(in), &x, &y, &width, &height);
  (void)TEXTBOX_LINEHASBLOCKCOMMENTDELIMITER(kept, word(in), word(in));
  if (fault.empty()) {
    const std::string advanced = advance(w, std::string_view(kept).substr(static_cast<size_t>(
                                                std::min<int64_t>(offset, static_cast<int64_t>(kept.size())))),
                                         fault);
    if (fault.empty() && !advanced.empty() && !matches(w, advanced, 0)) fault = "an advanced observation does not match";
  }
  STANDARDWIDGETS_DISPOSE(w);
  return fault;
}
