// Visual lines (rows) of a text box: line breaks, word wrap, hidden lines and
// the row checkpoints of long unwrapped texts.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "gui/textbox/textboxinternal.h"
#include "platform/text.h"

namespace {

bool isBreak(char c) { return c == '\n' || c == '\r'; }
int64_t len(std::string_view s) { return static_cast<int64_t>(s.size()); }

// The first LF or CR at or after `from`, or the text's length. An unwrapped
// row ends only at a break, so its walk looks at eight bytes a step; on the
// way it notes, when asked, whether a byte of 0x80 and more comes before the
// break, which the widest line's walk would otherwise scan the row again to
// learn.
int64_t nextBreak(std::string_view text, int64_t from, bool* ascii) {
  const int64_t n = len(text);
  const char* bytes = text.data();
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  uint64_t seen = 0;
  int64_t i = from;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    const uint64_t lf = word ^ (ones * '\n'), cr = word ^ (ones * '\r');
    // a byte of lf or cr is zero where the text holds that break
    if ((((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs) break;
    seen |= word;
  }
  for (; i < n && !isBreak(bytes[i]); ++i) seen |= static_cast<unsigned char>(bytes[i]);
  if (ascii) *ascii = !(seen & highs);
  return i;
}

// The unwrapped row that starts at next, which moves past its break: false
// past the end. A text ending in a break has an empty last row.
bool unwrappedRow(std::string_view text, int64_t& next, int64_t& start, int64_t& end, bool* ascii) {
  const int64_t n = len(text);
  if (next < 0) next = 0;
  if (next > n) return false;
  start = next;
  end = nextBreak(text, next, ascii);
  if (end >= n) {
    next = n + 1;
  } else {
    next = end + 1;
    if (text[static_cast<size_t>(end)] == '\r' && next < n && text[static_cast<size_t>(next)] == '\n') ++next;
  }
  return true;
}

constexpr uint64_t ONES = 0x0101010101010101ull, HIGHS = 0x8080808080808080ull, LOWS = 0x7F7F7F7F7F7F7F7Full;

// The 0x80 bit set in exactly those bytes of a word that equal c (a byte of
// 0x80 and more never equals an ASCII c).
uint64_t bytesEqual(uint64_t word, char c) {
  const uint64_t x = word ^ (ONES * static_cast<unsigned char>(c));
  return ~(((x & LOWS) + LOWS) | x | LOWS);
}

uint64_t wordAt(std::string_view text, int64_t i) {
  uint64_t word;
  std::memcpy(&word, text.data() + i, 8);
  return word;
}

// The summed widths of the eight bytes of an ASCII word.
int64_t wordWidth(const int64_t* widths, uint64_t word) {
  int64_t sum = 0;
  for (int k = 0; k < 8; ++k) sum += widths[(word >> (8 * k)) & 0x7F];
  return sum;
}

// The widths of the characters at one font, size and font generation,
// measured one by one as a wrapped row and the widest line add them up: the
// single-byte ones all at once, the longer ones (and broken sequences) as
// they are met, each kept in a slot chosen by its bytes until another takes
// the slot. Any change of the fonts counts a new generation, and the next
// walk measures them again. Walks with a record and without one keep a table
// each, as they measure in different fonts.
constexpr int WIDESLOTS = 64;
struct CharacterWidths {
  int64_t GENERATION = -1, FONT = 0, PERCENT = 0;
  int64_t SCALE = 0, ZOOM = 0;  // the record's, whose percent PERCENT is
  int64_t WIDTH[128];
  int64_t WIDEST;  // the widest of the 128
  uint64_t WIDEKEY[WIDESLOTS];  // the bytes and length of the character held; 0 none
  int64_t WIDEWIDTH[WIDESLOTS];
};

CharacterWidths& widthsFor(const TEXTBOXDATA* d) {
  static CharacterWidths tables[2];
  CharacterWidths& table = tables[d != nullptr];
  const int64_t generation = BACKEND_GETFONTGENERATION(), font = d ? d->FONT : 0;
  // A wrapped walk asks once a row: the same scale and zoom give the same
  // percent, so only a change of them works it out again.
  const int64_t scale = d ? d->FONTSCALE : 100, zoom = d ? d->ZOOM : 100;
  if (table.GENERATION == generation && table.FONT == font && table.SCALE == scale && table.ZOOM == zoom) return table;
  const int64_t percent = TEXTBOX_FONTPERCENT(d);
  table.SCALE = scale;
  table.ZOOM = zoom;
  if (table.GENERATION != generation || table.FONT != font || table.PERCENT != percent) {
    table.GENERATION = generation;
    table.FONT = font;
    table.PERCENT = percent;
    table.WIDEST = 0;
    for (int c = 0; c < 128; ++c) {
      const char ch = static_cast<char>(c);
      table.WIDTH[c] = TEXTBOX_TEXTWIDTH(d, std::string_view(&ch, 1));
      table.WIDEST = std::max(table.WIDEST, table.WIDTH[c]);
    }
    std::fill(std::begin(table.WIDEKEY), std::end(table.WIDEKEY), uint64_t{0});
  }
  return table;
}

// The width of one character of two bytes and more, or of a broken
// sequence, as TEXTBOX_TEXTWIDTH measures it alone. The table is the
// walk's own, taken once a row rather than once a character.
int64_t wideWidth(CharacterWidths& table, const TEXTBOXDATA* d, std::string_view character) {
  if (character.size() > 4) return TEXTBOX_TEXTWIDTH(d, character);
  uint64_t key = static_cast<uint64_t>(character.size()) << 32;
  for (size_t k = 0; k < character.size(); ++k) key |= static_cast<uint64_t>(static_cast<unsigned char>(character[k])) << (8 * k);
  const auto slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 58);
  if (table.WIDEKEY[slot] != key) {
    table.WIDEWIDTH[slot] = TEXTBOX_TEXTWIDTH(d, character);
    table.WIDEKEY[slot] = key;
  }
  return table.WIDEWIDTH[slot];
}

struct Walk {
  int64_t NEXT = 0, LINE = 0, LINESTART = 0, ROW = 0;
  int64_t ROWLINESTART = 0;  // the shown row's line start, which the walks here do not need
};

// Starts a walk at the checkpoint at or before the row, when the
// checkpoints describe the text.
void startNear(const TEXTBOXDATA* d, std::string_view text, int64_t wrap, int64_t row, Walk& w) {
  if (wrap || !TEXTBOX_CANRESTOREROW(d, text)) return;
  TEXTBOX_RESTORERENDERROW(d, row, w.ROW, w.NEXT, w.LINE, w.LINESTART);
}

bool nextShown(std::string_view text, int64_t wrap, int64_t width, const TEXTBOXDATA* d, Walk& w, int64_t& start,
               int64_t& end, int64_t& rowline) {
  return TEXTBOX_NEXTVISIBLEVISUALLINE(text, w.NEXT, wrap, width, start, end, d, w.LINE, w.LINESTART, rowline,
                                       w.ROWLINESTART);
}

// Starts a wrapped walk at the wrapped-row checkpoint at or before the row
// or position, when those checkpoints describe the text.
void startNearWrapped(const TEXTBOXDATA* d, std::string_view text, int64_t width, int64_t value, bool byrow, Walk& w) {
  if (!textBoxWrapRowsDescribe(d, text, width)) return;
  const int64_t k = textBoxWrapCheckpointBefore(d, value, byrow);
  if (k < 0) return;
  w.ROW = d->WRAPROWINDEX[k];
  w.NEXT = w.LINESTART = d->WRAPROWSTART[k];
  w.LINE = d->WRAPROWLINE[k];
}

// The font state the single-byte widths of a wrapped row depend on.
int64_t fontGeneration() { return BACKEND_GETFONTGENERATION(); }

}  // namespace

bool TEXTBOX_NEXTVISUALLINE(std::string_view text, int64_t& next, int64_t wrap, int64_t width, int64_t& start,
                            int64_t& end, const TEXTBOXDATA* d) {
  if (!wrap) return unwrappedRow(text, next, start, end, nullptr);
  const int64_t n = len(text);
  if (next < 0) next = 0;
  const int64_t p = next;
  if (p > n) return false;
  start = p;
  if (p == n) {
    end = n;
    next = n + 1;
    return true;
  }
  const int64_t limit = std::max<int64_t>(width, 1);
  int64_t sum = 0, space = -1;
  int64_t i = p;
  CharacterWidths& table = widthsFor(d);
  const int64_t* widths = table.WIDTH;
  while (true) {
    if (i >= n) {
      end = n;
      next = n + 1;
      return true;
    }
    const char c = text[static_cast<size_t>(i)];
    if (isBreak(c)) {
      end = i;
      next = i + 1;
      if (c == '\r' && i + 1 < n && text[static_cast<size_t>(i + 1)] == '\n') ++next;
      return true;
    }
    // Eight plain ASCII bytes without a break that all fit are taken at
    // once, noting the last space among them; anything else goes byte by
    // byte below.
    if (i + 8 <= n) {
      const uint64_t word = wordAt(text, i);
      if (!(word & HIGHS) && !((bytesEqual(word, '\n') | bytesEqual(word, '\r')) & HIGHS)) {
        const int64_t add = wordWidth(widths, word);
        if (sum + add <= limit) {
          const uint64_t spaces = bytesEqual(word, ' ') & HIGHS;
          if (spaces) space = i + (63 - __builtin_clzll(spaces)) / 8;
          sum += add;
          i += 8;
          continue;
        }
      }
    }
    const bool ascii = static_cast<unsigned char>(c) < 0x80;
    const int64_t step = ascii ? 1 : std::max<int64_t>(1, TEXTBOX_UTF8LENGTHAT(text, i));
    sum += ascii ? widths[static_cast<unsigned char>(c)]
                 : wideWidth(table, d, text.substr(static_cast<size_t>(i), static_cast<size_t>(step)));
    if (c == ' ') space = i;
    if (sum > limit) {
      if (space < 0) {
        if (i > start) {
          end = next = i;
        } else {
          // a character wider than the row is a row of its own; at the end
          // of the text it is the last row
          end = next = i + step;
          if (next >= n) next = n + 1;
        }
      } else {
        end = space;
        next = space + 1;
      }
      return true;
    }
    i += step;
  }
}

bool TEXTBOX_NEXTVISIBLEVISUALLINE(std::string_view text, int64_t& next, int64_t wrap, int64_t width, int64_t& start,
                                   int64_t& end, const TEXTBOXDATA* d, int64_t& line, int64_t& linestart,
                                   int64_t& rowline, int64_t& rowlinestart) {
  const int64_t n = len(text);
  while (TEXTBOX_NEXTVISUALLINE(text, next, wrap, width, start, end, d)) {
    rowline = line;
    rowlinestart = linestart;
    if (end < n && isBreak(text[static_cast<size_t>(end)])) {
      ++line;
      linestart = next;
    }
    if (!d || !d->LINEVISIBILITYHANDLER || d->LINEVISIBILITYHANDLER(d->OWNER, rowline, rowlinestart) != 0)
      return true;
  }
  return false;
}

bool TEXTBOX_CANCACHEVELMARCOMMENTSTATE(const TEXTBOXDATA* d) {
  return d && d->MULTILINE && !d->WORDWRAP && d->SYNTAXMODE == TEXTBOXSYNTAXDIALECT && !d->TEXTDISPLAYHANDLER &&
         !d->TEXTCOLORHANDLER && !d->TEXTSTYLEHANDLER && !d->RENDERSTATEHANDLER && !d->LINEVISIBILITYHANDLER &&
         d->MASKCHAR == 0;
}

namespace {

// The width of the bytes start .. end - 1 of one unwrapped row: by the
// single-byte table for a text of 128 bytes and more, else measured whole.
int64_t rowWidth(std::string_view text, int64_t start, int64_t end, const TEXTBOXDATA* d, CharacterWidths* table) {
  if (!table) return TEXTBOX_TEXTWIDTH(d, text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
  const int64_t* widths = table->WIDTH;
  int64_t width = 0;
  for (int64_t i = start; i < end;) {
    if (end - i >= 8) {
      const uint64_t word = wordAt(text, i);
      if (!(word & HIGHS)) {
        width += wordWidth(widths, word);
        i += 8;
        continue;
      }
    }
    const unsigned char c = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
    if (c < 128) {
      width += widths[c];
      ++i;
    } else {
      const int64_t step = std::max<int64_t>(1, TEXTBOX_UTF8LENGTHAT(text, i));
      width += wideWidth(*table, d, text.substr(static_cast<size_t>(i), static_cast<size_t>(step)));
      i += step;
    }
  }
  return width;
}

CharacterWidths* widthTableFor(std::string_view text, const TEXTBOXDATA* d) {
  return len(text) >= 128 ? &widthsFor(d) : nullptr;
}

bool asciiOnly(std::string_view text, int64_t start, int64_t end) {
  uint64_t highs = 0;
  int64_t i = start;
  for (; end - i >= 8; i += 8) highs |= wordAt(text, i);
  for (; i < end; ++i) highs |= static_cast<unsigned char>(text[static_cast<size_t>(i)]);
  return !(highs & HIGHS);
}

// A bound on rowWidth's sum over the same characters: the widest
// single-byte width for each byte below 0x80, the measured width of each
// longer character (or broken sequence). Runs of single bytes are only
// counted, eight at a time up to the next byte of 0x80 and more.
int64_t rowWidthBound(std::string_view text, int64_t start, int64_t end, const TEXTBOXDATA* d, CharacterWidths& table) {
  int64_t bound = 0;
  for (int64_t i = start; i < end;) {
    if (end - i >= 8) {
      const uint64_t highs = wordAt(text, i) & HIGHS;
      const int64_t plain = highs ? __builtin_ctzll(highs) / 8 : 8;
      bound += plain * table.WIDEST;
      i += plain;
      if (!highs) continue;
    } else if (static_cast<unsigned char>(text[static_cast<size_t>(i)]) < 128) {
      bound += table.WIDEST;
      ++i;
      continue;
    }
    const int64_t step = std::max<int64_t>(1, TEXTBOX_UTF8LENGTHAT(text, i));
    bound += wideWidth(table, d, text.substr(static_cast<size_t>(i), static_cast<size_t>(step)));
    i += step;
  }
  return bound;
}

// The widest line of a walk, row by row, measured by the table when there
// is one. A row too short to pass the widest so far even were each single
// byte the widest of them is not summed: a page of short lines under one
// long one is summed only up to the long one, and a short row with longer
// characters only has those measured.
struct Widest {
  const TEXTBOXDATA* D;
  CharacterWidths* WIDTHS;
  int64_t CHARACTER = WIDTHS ? WIDTHS->WIDEST : 0;
  int64_t WIDTH = 0;
  // known: the walk has already learnt whether the row is ascii
  void row(std::string_view text, int64_t start, int64_t end, bool known, bool ascii) {
    if (WIDTHS && (end - start) * CHARACTER <= WIDTH &&
        ((known ? ascii : asciiOnly(text, start, end)) || rowWidthBound(text, start, end, D, *WIDTHS) <= WIDTH))
      return;
    WIDTH = std::max(WIDTH, rowWidth(text, start, end, D, WIDTHS));
  }
};

// The next unwrapped row of a walk. Rows that are all shown are the text's
// lines, found by their breaks alone, and known then says whether the row
// is ascii; else each line goes through the line-visibility handler.
bool nextUnwrappedRow(std::string_view text, const TEXTBOXDATA* d, Walk& w, int64_t& start, int64_t& end,
                      int64_t& rowline, bool& known, bool& ascii) {
  known = !(d && d->LINEVISIBILITYHANDLER);
  if (!known) return nextShown(text, 0, 1, d, w, start, end, rowline);
  if (!unwrappedRow(text, w.NEXT, start, end, &ascii)) return false;
  rowline = w.LINE;
  if (end < len(text)) {
    ++w.LINE;
    w.LINESTART = w.NEXT;
  }
  return true;
}

// The row checkpoints of a long unwrapped text, noted as a count passes
// them: the first row at or past each 1/31 of the text. The comment state
// is kept only at the checkpoints, so it is scanned from one checkpoint to
// the next in one range: rows with states are whole shown lines, and a
// range that crosses a break ends a string there as a row's own scan does.
// Nothing after the last checkpoint is scanned.
struct RowCheckpoints {
  TEXTBOXDATA* D = nullptr;
  bool BUILDING = false, STATES = false;
  int64_t SPACING = 0, BLOCK = 0, SCANNED = 0;
  // Where the first checkpoint is due: past every row when none is built.
  int64_t first() const { return BUILDING ? 0 : INT64_MAX; }
  // Notes the row that starts at `start` and answers where the next one is
  // due. Out of the counting loops, which only compare a row's start with
  // the answer: a walk meets at most 32 checkpoints.
  [[gnu::noinline]] int64_t note(std::string_view text, int64_t count, int64_t start, int64_t rowline) {
    if (D->METRICSROWCOUNT >= TEXTBOX_ROWCHECKPOINTS) return INT64_MAX;
    const int64_t k = D->METRICSROWCOUNT++;
    D->METRICSROWINDEX[k] = count;
    D->METRICSROWSTART[k] = start;
    D->METRICSROWLINE[k] = rowline;
    if (STATES) {
      int64_t instring = 0;
      BLOCK = TEXTBOX_VELMARSYNTAXSTATERANGE(text, SCANNED, start, BLOCK, instring);
      SCANNED = start;
      // a checkpoint starts a line, and no string outlives its line
      D->ROWSTATEA[k] = BLOCK ? 1 : 0;
      D->ROWSTATEB[k] = 0;
      D->ROWSTATEVALID[k] = 1;
    }
    return D->METRICSROWCOUNT < TEXTBOX_ROWCHECKPOINTS ? start + SPACING : INT64_MAX;
  }
};

// The count of shown rows, building the checkpoints when asked; with
// widest given also the widest line, as TEXTBOX_MAXIMUMLINEWIDTH measures
// it (wrapped rows only without a line-visibility handler, whose calls that
// walk makes line by line).
int64_t countRows(std::string_view text, int64_t wrap, int64_t width, TEXTBOXDATA* d, int64_t buildcheckpoints,
                  int64_t* widest) {
  RowCheckpoints marks;
  marks.D = d;
  if (buildcheckpoints && d) {
    d->METRICSROWCOUNT = 0;
    d->WRAPROWCOUNT = 0;
    std::fill(std::begin(d->ROWSTATEA), std::end(d->ROWSTATEA), int8_t{0});
    std::fill(std::begin(d->ROWSTATEB), std::end(d->ROWSTATEB), int8_t{0});
    std::fill(std::begin(d->ROWSTATEVALID), std::end(d->ROWSTATEVALID), int8_t{0});
    marks.BUILDING = !wrap && len(text) >= 4096;
    marks.SPACING = len(text) / 31 + 1;
    marks.STATES = marks.BUILDING && TEXTBOX_CANCACHEVELMARCOMMENTSTATE(d);
  }
  if (!wrap && !widest && !(d && d->LINEVISIBILITYHANDLER)) {
    // Unwrapped with every line shown, the rows are the lines: they are
    // counted from break to break in a loop of their own, which only the
    // checkpoints' rows leave.
    int64_t next = 0, start = 0, end = 0, line = 0, count = 0, due = marks.first();
    while (unwrappedRow(text, next, start, end, nullptr)) {
      if (start >= due) due = marks.note(text, count, start, line);
      if (end < len(text)) ++line;
      ++count;
    }
    return std::max<int64_t>(count, 1);
  }
  Widest wide{d, widest ? widthTableFor(text, d) : nullptr};
  // A long wrapped text gets its own checkpoints, at the first row of a
  // logical line about every 1/255 of the text.
  bool wrapBuilding = false;
  int64_t wrapSpacing = 0, wrapThreshold = 0;
  if (buildcheckpoints && d) {
    wrapBuilding = wrap && len(text) >= 4096 && !d->LINEVISIBILITYHANDLER;
    wrapSpacing = len(text) / (TEXTBOX_WRAPCHECKPOINTS - 1) + 1;
    if (wrapBuilding) {
      d->WRAPWIDTH = width;
      d->WRAPLENGTH = len(text);
      d->WRAPFONTGENERATION = fontGeneration();
      d->WRAPFONT = d->FONT;
      d->WRAPFONTPERCENT = TEXTBOX_FONTPERCENT(d);
    }
  }
  Walk w;
  int64_t start = 0, end = 0, rowline = 0, count = 0, due = marks.first();
  bool known = false, ascii = false;
  const auto nextRow = [&] {
    return wrap ? nextShown(text, wrap, width, d, w, start, end, rowline)
                : nextUnwrappedRow(text, d, w, start, end, rowline, known, ascii);
  };
  while (nextRow()) {
    if (wrapBuilding && start >= wrapThreshold && d->WRAPROWCOUNT < TEXTBOX_WRAPCHECKPOINTS &&
        (start == 0 || isBreak(text[static_cast<size_t>(start - 1)]))) {
      const int64_t k = d->WRAPROWCOUNT++;
      d->WRAPROWINDEX[k] = count;
      d->WRAPROWSTART[k] = start;
      d->WRAPROWLINE[k] = rowline;
      wrapThreshold = start + wrapSpacing;
    }
    if (start >= due) due = marks.note(text, count, start, rowline);
    if (widest && !wrap) {
      wide.row(text, start, end, known, ascii);
    } else if (widest && (end >= len(text) || isBreak(text[static_cast<size_t>(end)]))) {
      // a wrapped logical line is measured whole at its last row, as the
      // widest line's own walk measures it
      wide.row(text, w.ROWLINESTART, end, false, false);
    }
    ++count;
  }
  if (widest) *widest = wide.WIDTH;
  return std::max<int64_t>(count, 1);
}

}  // namespace

int64_t TEXTBOX_COUNTVISUALLINES(std::string_view text, int64_t wrap, int64_t width, TEXTBOXDATA* d,
                                 int64_t buildcheckpoints) {
  return countRows(text, wrap, width, d, buildcheckpoints, nullptr);
}

int64_t textBoxCountUnwrappedRows(std::string_view text, TEXTBOXDATA* d, int64_t buildcheckpoints, int64_t& widest) {
  return countRows(text, 0, 1, d, buildcheckpoints, &widest);
}

int64_t textBoxLineCount(std::string_view text) {
  const int64_t n = len(text);
  const auto at = [&](int64_t i) { return text[static_cast<size_t>(i)]; };
  const auto pairs = [&](int64_t i) { return at(i) == '\r' && i + 1 < n && at(i + 1) == '\n'; };
  // The gutter counts the lines of every text it shows, so they are counted
  // eight bytes at a time: a CR before an LF is its pair's one break, and
  // the LF counts it.
  int64_t lines = 1, i = 0;
  for (; n - i >= 8; i += 8) {
    const uint64_t word = wordAt(text, i);
    const uint64_t lf = bytesEqual(word, '\n') & HIGHS, cr = bytesEqual(word, '\r') & HIGHS;
    lines += std::popcount(lf) + std::popcount(cr & ~(lf >> 8));
    if ((cr >> 63) && pairs(i + 7)) --lines;
  }
  for (; i < n; ++i) lines += at(i) == '\n' || (at(i) == '\r' && !pairs(i));
  return lines;
}

int64_t textBoxCountWrappedRows(std::string_view text, int64_t width, TEXTBOXDATA* d, int64_t buildcheckpoints,
                                int64_t& widest) {
  return countRows(text, -1, width, d, buildcheckpoints, &widest);
}

void TEXTBOX_RESTORERENDERROW(const TEXTBOXDATA* d, int64_t row, int64_t& outrow, int64_t& next, int64_t& line,
                              int64_t& linestart) {
  if (!d || d->WORDWRAP || d->METRICSROWCOUNT < 1 || d->METRICSROWCOUNT > TEXTBOX_ROWCHECKPOINTS) return;
  for (int64_t k = d->METRICSROWCOUNT - 1; k >= 0; --k) {
    if (d->METRICSROWINDEX[k] <= row) {
      outrow = d->METRICSROWINDEX[k];
      next = linestart = d->METRICSROWSTART[k];
      line = d->METRICSROWLINE[k];
      return;
    }
  }
}

bool TEXTBOX_RESTORERENDERSYNTAXROW(const TEXTBOXDATA* d, int64_t row, int64_t& outrow, int64_t& next,
                                    int64_t& line, int64_t& linestart, int64_t& block, int64_t& instring) {
  if (!TEXTBOX_CANCACHEVELMARCOMMENTSTATE(d) || d->ROWSTATESERIAL != d->CHANGESERIAL || d->METRICSROWCOUNT < 1 ||
      d->METRICSROWCOUNT > TEXTBOX_ROWCHECKPOINTS)
    return false;
  for (int64_t k = d->METRICSROWCOUNT - 1; k >= 0; --k) {
    if (d->METRICSROWINDEX[k] <= row && d->ROWSTATEVALID[k]) {
      outrow = d->METRICSROWINDEX[k];
      next = linestart = d->METRICSROWSTART[k];
      line = d->METRICSROWLINE[k];
      block = d->ROWSTATEA[k] ? -1 : 0;
      instring = d->ROWSTATEB[k] ? -1 : 0;
      return true;
    }
  }
  return false;
}

bool TEXTBOX_CANRESTOREROW(const TEXTBOXDATA* d, std::string_view text) {
  if (!d || !d->METRICSVALID || d->WORDWRAP || d->METRICSROWCOUNT < 1 || d->METRICSROWCOUNT > TEXTBOX_ROWCHECKPOINTS)
    return false;
  if (len(text) != d->METRICSTEXTLENGTH || len(text) < 4096) return false;
  if (d->LINEVISIBILITYHANDLER != d->METRICSVISIBILITYHANDLER || d->METRICSSTATEHANDLER != d->METRICSSTATEHANDLERSEEN)
    return false;
  if (d->LINEVISIBILITYHANDLER) {
    if (d->METRICSSTATEHANDLER) {
      if (d->METRICSSTATEHANDLER(d->OWNER) != GUITEXT_VIEW(d->METRICSSTATE)) return false;
    } else if (!d->LINEVISIBILITYSTABLE || d->LAYOUTDIRTY) {
      return false;
    }
  }
  if (!d->OBSERVEDMETRICSTRACKED) {
    return textBoxMetricsKeyEndsWith(d, text);
  }
  return d->OBSERVESERIALS && d->ROWSTATESERIAL == d->CHANGESERIAL;
}

bool textBoxWrapRowsDescribe(const TEXTBOXDATA* d, std::string_view text, int64_t width) {
  if (!d || !d->METRICSVALID || !d->WORDWRAP || d->LINEVISIBILITYHANDLER || d->WRAPROWCOUNT < 1 ||
      d->WRAPROWCOUNT > TEXTBOX_WRAPCHECKPOINTS)
    return false;
  if (len(text) != d->WRAPLENGTH || len(text) != d->METRICSTEXTLENGTH || width != d->WRAPWIDTH) return false;
  if (d->WRAPFONTGENERATION != fontGeneration() || d->WRAPFONT != d->FONT || d->WRAPFONTPERCENT != TEXTBOX_FONTPERCENT(d))
    return false;
  return textBoxMetricsSawText(d, text);
}

int64_t textBoxWrapCheckpointBefore(const TEXTBOXDATA* d, int64_t value, bool byrow) {
  if (!d || d->WRAPROWCOUNT < 1 || d->WRAPROWCOUNT > TEXTBOX_WRAPCHECKPOINTS) return -1;
  const int64_t* keys = byrow ? d->WRAPROWINDEX : d->WRAPROWSTART;
  // the first checkpoint past the value, by halves: the keys ascend
  const int64_t* after = std::upper_bound(keys, keys + d->WRAPROWCOUNT, value);
  return after == keys ? -1 : (after - keys) - 1;
}

int64_t TEXTBOX_VISUALLINEATPOSITION(std::string_view text, int64_t position, int64_t wrap, int64_t width,
                                     int64_t& start, int64_t& end, int64_t& found, const TEXTBOXDATA* d) {
  start = end = found = 0;
  const int64_t p = TEXTBOX_CLAMPPOSITION(text, position);
  Walk w;
  if (!wrap && TEXTBOX_CANRESTOREROW(d, text)) {
    for (int64_t k = d->METRICSROWCOUNT - 1; k >= 0; --k) {
      if (d->METRICSROWSTART[k] <= p) {
        w.ROW = d->METRICSROWINDEX[k];
        w.NEXT = w.LINESTART = d->METRICSROWSTART[k];
        w.LINE = d->METRICSROWLINE[k];
        break;
      }
    }
  }
  if (wrap) startNearWrapped(d, text, width, p, false, w);
  int64_t s = 0, e = 0, rowline = 0, last = -1;
  while (nextShown(text, wrap, width, d, w, s, e, rowline)) {
    start = s;
    end = e;
    found = -1;
    last = w.ROW;
    if (e >= p) return w.ROW;
    ++w.ROW;
  }
  return std::max<int64_t>(last, 0);
}

int64_t TEXTBOX_VISUALLINEFORPOSITION(std::string_view text, int64_t position, int64_t wrap, int64_t width,
                                      const TEXTBOXDATA* d) {
  int64_t s = 0, e = 0, f = 0;
  return TEXTBOX_VISUALLINEATPOSITION(text, position, wrap, width, s, e, f, d);
}

bool TEXTBOX_VISUALLINEBOUNDS(std::string_view text, int64_t row, int64_t wrap, int64_t width, int64_t& start,
                              int64_t& end, const TEXTBOXDATA* d) {
  if (row < 0) row = 0;
  Walk w;
  startNear(d, text, wrap, row, w);
  if (wrap) startNearWrapped(d, text, width, row, true, w);
  int64_t rowline = 0;
  while (nextShown(text, wrap, width, d, w, start, end, rowline)) {
    if (w.ROW == row) return true;
    ++w.ROW;
  }
  return false;
}

int64_t TEXTBOX_VISIBLELINECOUNT(const WIDGET_STRUCT_* w, const TEXTBOXDATA* d) {
  if (!w) return 1;
  int64_t h = w->HEIGHT - TEXTBOX_SCALEDPADDING(d, 15);
  if (d && d->HSCROLLBARSHOWN) h -= 17;
  return std::max<int64_t>(1, h / TEXTBOX_LINEHEIGHT(d));
}

int64_t TEXTBOX_MAXIMUMLINEWIDTH(std::string_view text, const TEXTBOXDATA* d) {
  Widest wide{d, widthTableFor(text, d)};
  Walk w;
  int64_t start = 0, end = 0, rowline = 0;
  bool known = false, ascii = false;
  while (nextUnwrappedRow(text, d, w, start, end, rowline, known, ascii)) wide.row(text, start, end, known, ascii);
  return wide.WIDTH;
}
