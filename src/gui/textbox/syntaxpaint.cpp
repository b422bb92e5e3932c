// Syntax painting of Velmar source: the box's syntax mode and its fourteen
// colour classes, the class of every identifier, and the painting of one line
// as spans (comments, strings, numbers, directive words, identifiers and runs
// of other bytes), with the selection painted over them. A line begins with
// the block-comment state carried to it and hands on the state at its end; a
// string never outlives its line.
#include <algorithm>

#include "gui/textbox/dialectwalk.h"
#include "platform/draw.h"

namespace {

// Bounds the class numbers 0 to 13 of the enum below. Each number is at once an index into
// SYNTAXCOLORS, a bit of SYNTAXCOLORSET and an offset from THEMEFIRSTCLASS, so renumbering a class
// or adding one touches all three.
constexpr int64_t CLASSES = 14;
constexpr int64_t THEMETEXT = 4;
// Class cls takes theme word 33 + cls, so OBJECTVARIABLE (13) reads word 46. setCreationValues
// fills SYNTAXCOLORS from the same words.
constexpr int64_t THEMEFIRSTCLASS = 33;
constexpr int64_t THEMESELECTEDTEXT = 5;
constexpr int64_t THEMESELECTION = 6;

enum : int64_t {
  KEYWORD = 0,
  COMMENT = 1,
  STRING = 2,
  NUMBER = 3,
  DIRECTIVE = 4,
  TYPE = 5,
  COMMAND = 6,
  PROCEDURE = 7,
  MACRO = 8,
  IDENTIFIER = 9,
  CONSTANT = 10,
  MEMBER = 11,
  LABEL = 12,
  OBJECTVARIABLE = 13,
};

int64_t len(std::string_view s) { return static_cast<int64_t>(s.size()); }
char at(std::string_view s, int64_t i) { return s[static_cast<size_t>(i)]; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool identStart(char c) { return TEXTBOX_ISIDENTIFIERSTART(static_cast<unsigned char>(c)); }
bool identPart(char c) { return TEXTBOX_ISIDENTIFIERPART(static_cast<unsigned char>(c)); }

bool onlyBlanksBefore(std::string_view line, int64_t p) {
  for (int64_t i = 0; i < p; ++i)
    if (!isBlank(at(line, i))) return false;
  return true;
}

// Needs p inside the line. A lone & is no number: in "a & b" a blank follows it, while "&HFF"
// starts one.
bool numberPrefix(std::string_view line, int64_t p) {
  const char c = at(line, p);
  if (c >= '0' && c <= '9') return true;
  if (c != '&' || p + 1 >= len(line)) return false;
  const char k = at(line, p + 1);
  return k == 'h' || k == 'H' || k == 'b' || k == 'B' || k == 'o' || k == 'O';
}

// Whether one of the cases before the run of other bytes starts at p.
bool spanStartsAt(std::string_view line, int64_t p) {
  // These tests mirror the branches of TEXTBOX_RENDERSYNTAXLINE. A start known there but not here
  // would be swallowed by the preceding run and painted in the plain text colour.
  const char c = at(line, p);
  if (c == '\'' || c == '"') return true;
  if (c == '/' && p + 1 < len(line) && at(line, p + 1) == '\'') return true;
  if (c == '#' && onlyBlanksBefore(line, p)) return true;
  return identStart(c) || numberPrefix(line, p);
}

bool classOk(int64_t cls) { return cls >= 0 && cls < CLASSES; }

}  // namespace

bool TEXTBOX_SETSYNTAXMODE(WIDGET_STRUCT_* w, int64_t mode) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || (mode != TEXTBOXSYNTAXPLAIN && mode != TEXTBOXSYNTAXDIALECT)) return false;
  // Taken before SYNTAXMODE is overwritten, since only a real change into the dialect makes the
  // recorded metrics stale.
  const bool toSyntax = mode == TEXTBOXSYNTAXDIALECT && d->SYNTAXMODE != TEXTBOXSYNTAXDIALECT;
  d->SYNTAXMODE = mode;
  // The row checkpoints were measured without comment states: the next
  // metrics pass records them.
  if (toSyntax && TEXTBOX_CANCACHEVELMARCOMMENTSTATE(d)) d->METRICSVALID = 0;
  return true;
}

int64_t TEXTBOX_GETSYNTAXMODE(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d ? d->SYNTAXMODE : 0;
}

bool TEXTBOX_SETSYNTAXCOLOR(WIDGET_STRUCT_* w, int64_t cls, uint32_t colour) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || !classOk(cls)) return false;
  d->SYNTAXCOLORS[cls] = colour;
  // Without this bit the stored colour is ignored and TEXTBOX_GETSYNTAXCOLORVALUE keeps answering
  // from the theme.
  d->SYNTAXCOLORSET |= int64_t{1} << cls;
  return true;
}

bool TEXTBOX_GETSYNTAXCOLOR(const WIDGET_STRUCT_* w, int64_t cls, uint32_t& colour) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  colour = 0;
  // The cast turns a negative class into a huge number, so one comparison refuses both ends of the
  // range. The caller's colour is then already 0.
  if (!d || static_cast<uint64_t>(cls) >= static_cast<uint64_t>(CLASSES)) return false;
  colour = TEXTBOX_GETSYNTAXCOLORVALUE(d, cls);
  return true;
}

bool TEXTBOX_CLEARSYNTAXCOLOR(WIDGET_STRUCT_* w, int64_t cls) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || !classOk(cls)) return false;
  // The colour stays in SYNTAXCOLORS but is no longer read; the class follows the theme again.
  d->SYNTAXCOLORSET &= ~(int64_t{1} << cls);
  return true;
}

// The theme is read at each call, so a change of theme reaches every class that has no colour of
// its own.
uint32_t TEXTBOX_GETSYNTAXCOLORVALUE(const TEXTBOXDATA* d, int64_t cls) {
  if (!d) return textBoxThemeWord(THEMETEXT);
  if (!classOk(cls)) return textBoxThemeWord(THEMETEXT);
  if ((d->SYNTAXCOLORSET >> cls) & 1) return d->SYNTAXCOLORS[cls];
  return textBoxThemeWord(THEMEFIRSTCLASS + cls);
}

// The first test that matches wins, so the order of the tests is the rule of precedence. The
// record is not const because a semantic question may rebuild the index after a change of the
// text.
int64_t TEXTBOX_CLASSIFYVELMARIDENTIFIER(TEXTBOXDATA* d, std::string_view line, int64_t start, int64_t end,
                                         std::string_view word) {
  if (!d) return IDENTIFIER;
  start = std::clamp<int64_t>(start, 0, len(line));
  end = std::clamp<int64_t>(end, start, len(line));
  if (TEXTBOX_ISVELMARMACRODEFINITION(line, start) || TEXTBOX_HASVELMARSEMANTICKIND(d, word, TEXTBOX_SEMANTICMACRO))
    return MACRO;
  const int64_t after = TEXTBOX_VELMARNEXTSIGNIFICANT(line, end);
  if (onlyBlanksBefore(line, start) && after == ':') return LABEL;
  // Comes before the command, constant and index tests, so x in "p.x" or "p->x" stays a member
  // even if the text also defines a type x.
  if ((start >= 1 && at(line, start - 1) == '.') ||
      (start >= 2 && at(line, start - 2) == '-' && at(line, start - 1) == '>'))
    return MEMBER;
  if (TEXTBOX_ISVELMARCOMMAND(word)) return COMMAND;
  if (TEXTBOX_ISVELMARCONSTANT(word)) return CONSTANT;
  if (TEXTBOX_HASVELMARSEMANTICKIND(d, word, TEXTBOX_SEMANTICTYPE)) return TYPE;
  if (TEXTBOX_HASVELMARSEMANTICKIND(d, word, TEXTBOX_SEMANTICOBJECTVARIABLE)) return OBJECTVARIABLE;
  if (TEXTBOX_HASVELMARSEMANTICKIND(d, word, TEXTBOX_SEMANTICPROCEDURE)) return PROCEDURE;
  // With the semantic lookup off or the name unknown, only the line itself is left to go by: the
  // identifier before the word, then an opening parenthesis after it.
  const std::string previous = TEXTBOX_VELMARPREVIOUSIDENTIFIER(line, start);
  if (textBoxVelmarIsProcedureWord(previous)) return PROCEDURE;
  if (textBoxVelmarIsTypeDefiningWord(previous)) return TYPE;
  if (after == '(') return PROCEDURE;
  return IDENTIFIER;
}

// Moves x past the drawn text, so that consecutive parts join without a gap.
void TEXTBOX_DRAWTEXTPART(const TEXTBOXDATA* d, int64_t& x, int64_t y, std::string_view text, uint32_t colour) {
  if (!d || text.empty()) return;
  TEXTBOX_PRINTSTYLED(d, x, y, colour, text, d->TEXTSTYLE);
  x += TEXTBOX_TEXTWIDTH(d, text);
}

// Positions count from the start of the whole text, and linestart turns them into offsets in the
// line. With linestart 100, a span 105 to 112 and a selection 108 to 110, it draws bytes 5 to 8 in
// colour, 8 to 10 as selected and 10 to 12 in colour.
void TEXTBOX_RENDERTEXTSPAN(const TEXTBOXDATA* d, int64_t& x, int64_t y, std::string_view line, int64_t linestart,
                            int64_t from, int64_t to, uint32_t colour, int64_t selstart, int64_t selend) {
  if (!d || from >= to) return;
  const int64_t a = std::max<int64_t>(from - linestart, 0);
  const int64_t z = std::min<int64_t>(to - linestart, len(line));
  if (a >= z) return;
  auto bytes = [&](int64_t f, int64_t t) {
    f = std::clamp<int64_t>(f, a, z);
    t = std::clamp<int64_t>(t, f, z);
    return line.substr(static_cast<size_t>(f), static_cast<size_t>(t - f));
  };
  const int64_t s = std::max(selstart, from);
  const int64_t t = std::min(selend, to);
  // No overlap, which includes an empty selection: the span is one piece.
  if (s >= t) {
    TEXTBOX_DRAWTEXTPART(d, x, y, bytes(a, z), colour);
    return;
  }
  if (from < s) TEXTBOX_DRAWTEXTPART(d, x, y, bytes(a, a + (s - from)), colour);
  const std::string_view selected = bytes(s - linestart, t - linestart);
  const int64_t width = TEXTBOX_TEXTWIDTH(d, selected);
  // Filled before the text is drawn, or it would cover the letters.
  if (width > 0) BACKEND_RECT(x, y, width, TEXTBOX_LINEHEIGHT(d), textBoxThemeWord(THEMESELECTION), true);
  TEXTBOX_DRAWTEXTPART(d, x, y, selected, textBoxThemeWord(THEMESELECTEDTEXT));
  if (t < to) TEXTBOX_DRAWTEXTPART(d, x, y, bytes(t - linestart, to - linestart), colour);
}

void TEXTBOX_RENDERSYNTAXLINE(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t x, int64_t y, int64_t linestart,
                              std::string_view line, uint32_t textcolour, int64_t selstart, int64_t selend,
                              int64_t& block) {
  if (!w || !d) return;
  const int64_t n = len(line);
  int64_t p = 0;
  // Paints from p up to z and moves p there. The loop ends only because each branch passes a z
  // beyond p.
  auto paint = [&](int64_t z, uint32_t colour) {
    TEXTBOX_RENDERTEXTSPAN(d, x, y, line, linestart, linestart + p, linestart + z, colour, selstart, selend);
    p = z;
  };
  auto classColour = [&](int64_t cls) { return TEXTBOX_GETSYNTAXCOLORVALUE(d, cls); };
  while (p < n) {
    const char c = at(line, p);
    if (block) {
      // The closing mark belongs to the comment, and the rest of the line is then scanned as code.
      const size_t f = line.find("'/", static_cast<size_t>(p));
      if (f == std::string_view::npos) {
        paint(n, classColour(COMMENT));
        return;
      }
      paint(static_cast<int64_t>(f) + 2, classColour(COMMENT));
      block = 0;
    } else if (c == '\'') {
      paint(n, classColour(COMMENT));
      return;
    } else if (c == '/' && p + 1 < n && at(line, p + 1) == '\'') {
      // Both opening bytes are passed before the search for the end, so in "/'/" the quote cannot
      // also close the comment. TEXTBOX_VELMARSYNTAXSTATERANGE steps the same way.
      block = -1;
      paint(p + 2, classColour(COMMENT));
    } else if (c == '"') {
      paint(textBoxVelmarStringEnd(line, p, n), classColour(STRING));
    } else if (c == '#' && onlyBlanksBefore(line, p)) {
      int64_t q = p + 1;
      while (q < n && identPart(at(line, q))) ++q;
      paint(q, classColour(DIRECTIVE));
    } else if (identStart(c)) {
      int64_t q = p;
      while (q < n && identPart(at(line, q))) ++q;
      // Built-in types and keywords are settled first and never reach the classifier, so they keep
      // their class even after a dot.
      const std::string_view word = line.substr(static_cast<size_t>(p), static_cast<size_t>(q - p));
      int64_t cls = IDENTIFIER;
      if (TEXTBOX_ISVELMARTYPE(word))
        cls = TYPE;
      else if (TEXTBOX_ISVELMARKEYWORD(word))
        cls = KEYWORD;
      else
        cls = TEXTBOX_CLASSIFYVELMARIDENTIFIER(d, line, p, q, word);
      paint(q, classColour(cls));
    } else if (numberPrefix(line, p)) {
      // Takes prefix, digits, point and suffix as one span, as in "&HFF&" or "1.5".
      int64_t q = p + 1;
      while (q < n && (identPart(at(line, q)) || at(line, q) == '.' || at(line, q) == '&')) ++q;
      paint(q, classColour(NUMBER));
    } else {
      // The byte at p was refused by every branch above, so the run takes it untested. In "x = 10"
      // the three bytes " = " become one span.
      int64_t q = p + 1;
      while (q < n && !spanStartsAt(line, q)) ++q;
      paint(q, textcolour);
    }
  }
}
