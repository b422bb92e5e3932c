// Incremental line metrics: after an edit that stayed inside one line of a
// long unwrapped text, the metrics cache is patched in place instead of being
// rebuilt by a full pass. The line count, the gutter and the vertical bar
// cannot have changed; only the widest line, the stored length, the key and
// the row checkpoints behind the edit move. Each patch answers false when it
// cannot be sure, and the metrics pass then measures everything again: a
// refusal is never an error.
#include <algorithm>
#include <cstring>

#include "gui/textbox/textboxinternal.h"
#include "platform/bytes.h"
#include "platform/text.h"

namespace {

constexpr int64_t BLOCK = 4096;
constexpr int64_t MAXLINE = 4096;
constexpr int64_t TAILBYTES = 16;

bool isBreak(char c) { return c == '\n' || c == '\r'; }
int64_t len(std::string_view s) { return static_cast<int64_t>(s.size()); }
char at(std::string_view s, int64_t i) { return s[static_cast<size_t>(i)]; }

// A line that starts between a CR and its LF is empty; anything put there
// splits one break into two, and emptying a line between a CR and an LF
// joins two breaks into one: either changes the line count.
bool startsInsideCrLf(std::string_view s, int64_t linestart) {
  return linestart > 0 && linestart < len(s) && at(s, linestart - 1) == '\r' && at(s, linestart) == '\n';
}

bool hasCheckpoints(const TEXTBOXDATA* d) {
  return d->METRICSROWCOUNT >= 1 && d->METRICSROWCOUNT <= TEXTBOX_ROWCHECKPOINTS;
}

uint64_t readWord(std::string_view s, int64_t offset) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(at(s, offset + i));
  return v;
}

// Whether the bar decision of the last full pass still holds for the new
// widest line. Only mode 1 depends on the width; the vertical decision then
// follows from the horizontal one and the unchanged line count.
bool horizontalBarAgrees(const TEXTBOXDATA* d, int64_t widest) {
  if (d->HSCROLLBARMODE != TEXTBOXSCROLLBARNEEDED) return true;
  if (!d->OWNER) return false;
  return (TEXTBOX_CONTENTWIDTH(d->OWNER, d) < widest) == (d->METRICSHSHOWN != 0);
}

void moveCheckpointsAfter(TEXTBOXDATA* d, int64_t lineend, int64_t delta) {
  for (int64_t k = 0; k < d->METRICSROWCOUNT; ++k)
    if (d->METRICSROWSTART[k] > lineend) d->METRICSROWSTART[k] += delta;
}

// The highlighter states recorded after a line describe the text as it was:
// once the line changed they may no longer hold.
void forgetStatesAfter(TEXTBOXDATA* d, int64_t linestart) {
  for (int64_t k = 0; k < d->METRICSROWCOUNT; ++k)
    if (d->METRICSROWSTART[k] > linestart) d->ROWSTATEVALID[k] = 0;
}

// Makes the stored untracked key the new one, whose layout part is the
// same bytes and whose text differs from the stored text only in
// [from, oldend), which becomes visual[from, newend): the bytes after the
// edit move within the key's block instead of the whole text being copied.
bool replaceStoredText(TEXTBOXDATA* d, int64_t keypart, int64_t from, int64_t oldend, std::string_view visual,
                       int64_t newend) {
  GUITEXT& key = d->METRICSTEXT;
  const int64_t tail = key.LENGTH - keypart - oldend;
  const int64_t length = keypart + newend + tail;
  if (tail < 0 || from > oldend || from > newend || !GUITEXT_RESERVE(key, length)) return false;
  char* text = key.BYTES + keypart;
  std::memmove(text + newend, text + oldend, static_cast<size_t>(tail));
  std::memcpy(text + from, visual.data() + from, static_cast<size_t>(newend - from));
  key.BYTES[length] = 0;
  key.LENGTH = length;
  GUITEXT_TOUCH(key);
  return true;
}

// Stores the new key of a pass patched after the editing core's last edit:
// a tracked key differs in its last 16 bytes only and is rewritten in place.
bool storeKey(TEXTBOXDATA* d, std::string_view key, int64_t keypart, bool tracked) {
  if (!tracked)
    return replaceStoredText(d, keypart, d->LASTEDITPOSITION, d->LASTEDITPOSITION + d->LASTEDITREMOVED,
                             key.substr(static_cast<size_t>(keypart)), d->LASTEDITPOSITION + d->LASTEDITINSERTED);
  if (!ZIB_COPYBYTES(d->METRICSTEXT.BYTES + keypart, key.data() + keypart, TAILBYTES)) return false;
  GUITEXT_TOUCH(d->METRICSTEXT);
  return true;
}

}  // namespace

int64_t TEXTBOX_MATCHINGPREFIXLENGTH(std::string_view a, std::string_view b, int64_t limit) {
  limit = std::clamp<int64_t>(limit, 0, std::min(len(a), len(b)));
  int64_t done = 0;
  while (limit - done > BLOCK - 1 && ZIB_BYTESEQUAL(a.data() + done, b.data() + done, BLOCK)) done += BLOCK;
  int64_t lo = 0, hi = std::min(limit - done, BLOCK);
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo + 1) / 2;
    if (ZIB_BYTESEQUAL(a.data() + done, b.data() + done, mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return done + lo;
}

int64_t TEXTBOX_MATCHINGSUFFIXLENGTH(std::string_view a, std::string_view b, int64_t lengtha, int64_t lengthb,
                                     int64_t limit, int64_t prefix) {
  lengtha = std::clamp<int64_t>(lengtha, 0, len(a));
  lengthb = std::clamp<int64_t>(lengthb, 0, len(b));
  const int64_t allowance =
      std::clamp<int64_t>(std::clamp<int64_t>(limit, 0, std::min(lengtha, lengthb)) - std::max<int64_t>(prefix, 0), 0,
                          std::min(lengtha, lengthb));
  // the bytes compared end `done` bytes before each end
  const auto tail = [&](std::string_view s, int64_t length, int64_t done, int64_t count) {
    return s.data() + (length - done - count);
  };
  int64_t done = 0;
  while (allowance - done > BLOCK - 1 &&
         ZIB_BYTESEQUAL(tail(a, lengtha, done, BLOCK), tail(b, lengthb, done, BLOCK), BLOCK))
    done += BLOCK;
  int64_t lo = 0, hi = std::min(allowance - done, BLOCK);
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo + 1) / 2;
    if (ZIB_BYTESEQUAL(tail(a, lengtha, done, mid), tail(b, lengthb, done, mid), mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return done + lo;
}

bool TEXTBOX_CHANGEDRANGEHASNONEWLINES(std::string_view oldtext, std::string_view newtext, int64_t from,
                                       int64_t oldend, int64_t newend) {
  from = std::max<int64_t>(from, 0);
  const auto clean = [&](std::string_view s, int64_t end) {
    end = std::min(end, len(s));
    for (int64_t i = from; i < end; ++i)
      if (isBreak(at(s, i))) return false;
    return true;
  };
  return clean(oldtext, oldend) && clean(newtext, newend);
}

bool TEXTBOX_CHANGEDLINEISVISIBLE(const TEXTBOXDATA* d, std::string_view text, int64_t linestart) {
  if (!d || !d->LINEVISIBILITYHANDLER) return true;
  linestart = std::clamp<int64_t>(linestart, 0, len(text));
  int64_t from = 0, line = 0;
  if (hasCheckpoints(d)) {
    for (int64_t k = d->METRICSROWCOUNT - 1; k >= 0; --k) {
      if (d->METRICSROWSTART[k] <= linestart && d->METRICSROWSTART[k] >= 0) {
        from = d->METRICSROWSTART[k];
        line = d->METRICSROWLINE[k];
        break;
      }
    }
  }
  for (int64_t i = from; i < linestart; ++i) {
    const char c = at(text, i);
    if (c == '\n' || (c == '\r' && !(i + 1 < linestart && at(text, i + 1) == '\n'))) ++line;
  }
  return d->LINEVISIBILITYHANDLER(d->OWNER, line, linestart) != 0;
}

bool TEXTBOX_TRYUPDATELINEMETRICS(TEXTBOXDATA* d, std::string_view visual, std::string_view key) {
  if (!d || !d->METRICSVALID || d->WORDWRAP || !d->MULTILINE || !hasCheckpoints(d)) return false;
  if (d->LINEVISIBILITYHANDLER && !d->METRICSSTATEHANDLER) return false;
  const std::string_view stored = GUITEXT_VIEW(d->METRICSTEXT);
  if (stored == key) return false;
  const int64_t oldlength = d->METRICSTEXTLENGTH, newlength = len(visual);
  if (oldlength < 4096 || newlength < 4096 || len(stored) < oldlength || len(key) < newlength) return false;
  // the layout inputs before the text must be the same bytes
  const int64_t keypart = len(stored) - oldlength;
  if (len(key) - newlength != keypart || !ZIB_BYTESEQUAL(stored.data(), key.data(), keypart)) return false;
  const std::string_view old = stored.substr(static_cast<size_t>(keypart));
  const int64_t limit = std::min(oldlength, newlength);
  const int64_t p = TEXTBOX_MATCHINGPREFIXLENGTH(old, visual, limit);
  const int64_t s = TEXTBOX_MATCHINGSUFFIXLENGTH(old, visual, oldlength, newlength, limit, p);
  const int64_t oldend = oldlength - s, newend = newlength - s;
  if (p == oldlength && p == newlength) return false;
  if (!TEXTBOX_CHANGEDRANGEHASNONEWLINES(old, visual, p, oldend, newend)) return false;
  int64_t ls = p;
  while (ls > 0 && !isBreak(at(old, ls - 1))) --ls;
  int64_t oldlineend = oldend, newlineend = newend;
  while (oldlineend < oldlength && !isBreak(at(old, oldlineend))) ++oldlineend;
  while (newlineend < newlength && !isBreak(at(visual, newlineend))) ++newlineend;
  forgetStatesAfter(d, ls);
  if (startsInsideCrLf(old, ls) || startsInsideCrLf(visual, ls)) return false;
  if (!TEXTBOX_CHANGEDLINEISVISIBLE(d, old, ls)) return false;
  const int64_t oldwidth = TEXTBOX_TEXTWIDTH(d, old.substr(static_cast<size_t>(ls), static_cast<size_t>(oldlineend - ls)));
  const int64_t newwidth =
      TEXTBOX_TEXTWIDTH(d, visual.substr(static_cast<size_t>(ls), static_cast<size_t>(newlineend - ls)));
  // the widest line got narrower: only a full pass knows the new widest
  if (oldwidth >= d->METRICSMAXWIDTH && newwidth < oldwidth) return false;
  const int64_t widest = std::max(d->METRICSMAXWIDTH, newwidth);
  if (!horizontalBarAgrees(d, widest)) return false;
  if (!replaceStoredText(d, keypart, p, oldend, visual, newend)) return false;
  moveCheckpointsAfter(d, oldlineend, newlength - oldlength);
  d->METRICSTEXTLENGTH = newlength;
  d->METRICSMAXWIDTH = widest;
  d->OBSERVEDMETRICSTRACKED = 0;
  return true;
}

bool TEXTBOX_TRYUPDATETRACKEDLINEMETRICS(TEXTBOXDATA* d, std::string_view visual, std::string_view key) {
  if (!d || !d->METRICSVALID || !d->OBSERVEDMETRICSTRACKED || !d->OBSERVEDLINECONTEXT || d->WORDWRAP ||
      !d->MULTILINE || !hasCheckpoints(d))
    return false;
  if (d->LINEVISIBILITYHANDLER || d->TEXTDISPLAYHANDLER || d->TEXTCOLORHANDLER || d->TEXTSTYLEHANDLER ||
      d->TEXTINDICATORHANDLER || d->RENDERSTATEHANDLER || TEXTBOX_ISMASKED(d))
    return false;
  const std::string_view stored = GUITEXT_VIEW(d->METRICSTEXT);
  if (len(key) < TAILBYTES || len(key) != len(stored) || !ZIB_BYTESEQUAL(key.data(), stored.data(), len(key) - TAILBYTES))
    return false;
  // exactly the recorded edit lies between the cached pass and now
  const int64_t tail = len(stored) - TAILBYTES;
  if (readWord(stored, tail) != d->ROWSTATESERIAL ||
      readWord(stored, tail + 8) != static_cast<uint64_t>(d->METRICSTEXTLENGTH) ||
      d->OBSERVEDMETRICSSERIAL != d->ROWSTATESERIAL)
    return false;
  const int64_t oldlength = d->METRICSTEXTLENGTH, newlength = len(visual);
  const int64_t ls = d->OBSERVEDLINESTART, oldlineend = d->OBSERVEDLINEEND, oldwidth = d->OBSERVEDLINEWIDTH;
  if (oldlength < 0 || ls < 0 || oldlineend < 0 || oldwidth < 0) return false;
  if (ls > oldlineend || oldlineend > oldlength || oldlineend - ls > MAXLINE) return false;
  const int64_t newlineend = oldlineend + newlength - oldlength;
  if (newlineend < ls || newlineend > newlength) return false;
  if (ls > 0 && !isBreak(at(visual, ls - 1))) return false;
  if (newlineend < newlength && !isBreak(at(visual, newlineend))) return false;
  // the bytes around the line did not change, so the old line lay between
  // a CR and an LF when the new one does or when it was empty between them
  if (startsInsideCrLf(visual, ls)) return false;
  if (ls == oldlineend && ls > 0 && newlineend < newlength && at(visual, ls - 1) == '\r' &&
      at(visual, newlineend) == '\n')
    return false;
  const std::string_view line = visual.substr(static_cast<size_t>(ls), static_cast<size_t>(newlineend - ls));
  for (char c : line)
    if (isBreak(c)) return false;
  if (d->METRICSMAXWIDTH < 0 || d->METRICSMAXWIDTH < oldwidth) return false;
  const int64_t newwidth = TEXTBOX_TEXTWIDTH(d, line);
  if (newwidth < 0) return false;
  if (oldwidth > 0 && oldwidth == d->METRICSMAXWIDTH && newwidth < oldwidth) return false;
  const int64_t widest = std::max(d->METRICSMAXWIDTH, newwidth);
  if (!horizontalBarAgrees(d, widest)) return false;
  for (int64_t k = 0; k < d->METRICSROWCOUNT; ++k) {
    const int64_t start = d->METRICSROWSTART[k];
    if (start < 0 || start > oldlength) return false;
    if (start > oldlineend && (start + newlength - oldlength < 0 || start + newlength - oldlength > newlength))
      return false;
  }
  // The editing core tracks no edit that touches a comment delimiter, but a
  // quote or apostrophe typed before one on the same line still decides
  // whether it opens or closes a comment; without a delimiter on the line the
  // states after it cannot have changed.
  if (TEXTBOX_LINEHASBLOCKCOMMENTDELIMITER(line, 0, len(line))) forgetStatesAfter(d, ls);
  // only the serial and the length differ: the key is rewritten in place
  if (!ZIB_COPYBYTES(d->METRICSTEXT.BYTES + tail, key.data() + tail, TAILBYTES)) return false;
  GUITEXT_TOUCH(d->METRICSTEXT);
  moveCheckpointsAfter(d, oldlineend, newlength - oldlength);
  d->METRICSTEXTLENGTH = newlength;
  d->METRICSMAXWIDTH = widest;
  d->OBSERVEDMETRICSTRACKED = -1;
  return true;
}

bool textBoxTryUpdateEditedLine(WIDGET_STRUCT_* w, TEXTBOXDATA* d, std::string_view visual, std::string_view key) {
  if (!w || !d || !d->METRICSVALID || !d->MULTILINE) return false;
  if (d->LINEVISIBILITYHANDLER || d->METRICSSTATEHANDLER || d->TEXTDISPLAYHANDLER || TEXTBOX_ISMASKED(d)) return false;
  const bool wrapped = d->WORDWRAP != 0;
  const int64_t count = d->WRAPROWCOUNT;
  if (wrapped ? count < 1 || count > TEXTBOX_WRAPCHECKPOINTS : !hasCheckpoints(d)) return false;
  // exactly the editing core's last edit lies between the cached pass and
  // now: the text's stamps and the serials say so
  if (d->LASTEDITLINEWIDTH < 0 || d->LASTEDITSTAMPBEFORE == 0 || d->LASTEDITSTAMPBEFORE != d->METRICSSEENSTAMP ||
      d->LASTEDITSTAMPAFTER != d->TEXT.STAMP || d->LASTEDITSERIALBEFORE != d->ROWSTATESERIAL ||
      d->LASTEDITSERIALAFTER != d->CHANGESERIAL || visual.data() != d->TEXT.BYTES)
    return false;
  const int64_t oldlength = d->METRICSTEXTLENGTH, newlength = len(visual);
  const int64_t p = d->LASTEDITPOSITION, removed = d->LASTEDITREMOVED, inserted = d->LASTEDITINSERTED;
  const int64_t delta = inserted - removed;
  if (oldlength < 4096 || newlength < 4096 || (wrapped && d->WRAPLENGTH != oldlength) || oldlength + delta != newlength)
    return false;
  if (p < 0 || removed < 0 || inserted < 0 || p + inserted > newlength || p + removed > oldlength) return false;
  // the layout inputs before the text (or before the serial) must be the same bytes
  const std::string_view stored = GUITEXT_VIEW(d->METRICSTEXT);
  const bool tracked = d->OBSERVEDMETRICSTRACKED != 0;
  const int64_t keypart = tracked ? len(stored) - TAILBYTES : len(stored) - oldlength;
  if (keypart < 0 || (tracked ? len(key) != len(stored) : len(key) - newlength != keypart) ||
      !ZIB_BYTESEQUAL(stored.data(), key.data(), keypart))
    return false;
  // rows are wrapped at the width and font of the cached pass
  if (wrapped && (d->VSCROLLBARSHOWN != d->METRICSVSHOWN || d->LINENUMBERGUTTERWIDTH != d->METRICSGUTTERWIDTH ||
                  d->WRAPWIDTH != TEXTBOX_CONTENTWIDTH(w, d) || d->WRAPFONTGENERATION != BACKEND_GETFONTGENERATION() ||
                  d->WRAPFONT != d->FONT || d->WRAPFONTPERCENT != TEXTBOX_FONTPERCENT(d)))
    return false;
  // putting bytes between a CR and its LF splits one break into two
  if (p > 0 && p + inserted < newlength && at(visual, p - 1) == '\r' && at(visual, p + inserted) == '\n') return false;
  int64_t ls = p, newlineend = p + inserted;
  while (ls > 0 && !isBreak(at(visual, ls - 1)) && newlineend - ls <= MAXLINE) --ls;
  while (newlineend < newlength && !isBreak(at(visual, newlineend)) && newlineend - ls <= MAXLINE) ++newlineend;
  if (newlineend - ls > MAXLINE) return false;
  const int64_t oldlineend = newlineend - delta;
  for (int64_t i = p; i < p + inserted; ++i)
    if (isBreak(at(visual, i))) return false;
  const int64_t oldwidth = d->LASTEDITLINEWIDTH;
  const int64_t newwidth = TEXTBOX_TEXTWIDTH(d, visual.substr(static_cast<size_t>(ls), static_cast<size_t>(newlineend - ls)));
  if (newwidth < 0 || d->METRICSMAXWIDTH < oldwidth) return false;
  if (oldwidth > 0 && oldwidth == d->METRICSMAXWIDTH && newwidth < oldwidth) return false;
  const int64_t widest = std::max(d->METRICSMAXWIDTH, newwidth);
  if (!wrapped) {
    // every row is a logical line: the count stands, the checkpoints behind
    // the line move, and the comment states after it may no longer hold
    if (!horizontalBarAgrees(d, widest)) return false;
    for (int64_t k = 0; k < d->METRICSROWCOUNT; ++k)
      if (d->METRICSROWSTART[k] < 0 || d->METRICSROWSTART[k] > oldlength) return false;
    if (!storeKey(d, key, keypart, tracked)) return false;
    forgetStatesAfter(d, ls);
    moveCheckpointsAfter(d, oldlineend, delta);
    d->METRICSTEXTLENGTH = newlength;
    d->METRICSMAXWIDTH = widest;
    return true;
  }
  // the checkpoints around the line: from the last at or before its start
  // to the first after its end, whose rows are the old ones moved
  int64_t a = -1, b = count;
  for (int64_t k = 0; k < count; ++k) {
    if (d->WRAPROWSTART[k] <= ls) a = k;
    if (d->WRAPROWSTART[k] > oldlineend) {
      b = k;
      break;
    }
  }
  if (a < 0) return false;
  const int64_t target = b < count ? d->WRAPROWSTART[b] + delta : newlength + 1;
  int64_t next = d->WRAPROWSTART[a], start = 0, end = 0, rows = 0;
  while (next < target && TEXTBOX_NEXTVISUALLINE(visual, next, -1, d->WRAPWIDTH, start, end, d)) ++rows;
  if (b < count && next != target) return false;
  const int64_t oldrows = (b < count ? d->WRAPROWINDEX[b] : d->METRICSLINECOUNT) - d->WRAPROWINDEX[a];
  const int64_t total = std::max<int64_t>(1, d->METRICSLINECOUNT + rows - oldrows);
  // the vertical bar's decision must stand: mode 1 shows it when the rows
  // at the width without it are more than fit, and every logical line is
  // at least one row
  if (d->VSCROLLBARMODE == TEXTBOXSCROLLBARNEEDED) {
    const int64_t fit = TEXTBOX_VISIBLELINECOUNT(w, d);
    if (d->METRICSVSHOWN ? d->WRAPROWLINE[count - 1] + 1 <= fit : total > fit) return false;
  }
  if (!storeKey(d, key, keypart, tracked)) return false;
  for (int64_t k = b; k < count; ++k) {
    d->WRAPROWSTART[k] += delta;
    d->WRAPROWINDEX[k] += rows - oldrows;
  }
  d->WRAPLENGTH = newlength;
  d->METRICSTEXTLENGTH = newlength;
  d->METRICSMAXWIDTH = widest;
  d->METRICSLINECOUNT = total;
  return true;
}
