// The index of the names a text box's text defines (macros, types, object
// variables, procedures), so that the syntax painter's questions cost a hash
// and a short probe instead of a whole-text scan. It is built inside the
// first question after a change of the text and holds 256 names of 1 to 255
// bytes; a name that finds no slot makes the build incomplete, and questions
// the index cannot confirm then go to the scanners, so every answer is the
// scanners' answer.
#include <algorithm>
#include <string>

#include "gui/textbox/dialectwalk.h"

namespace {

constexpr int64_t SLOTS = TEXTBOX_SEMANTICSLOTS;
constexpr int64_t LONGESTNAME = 255;

std::string upperCopy(std::string_view word) { return textBoxVelmarUpper(word); }

std::string_view slice(std::string_view text, int64_t from, int64_t to) {
  return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

void clearSlots(TEXTBOXDATA* d) {
  for (int64_t i = 0; i < SLOTS; ++i) {
    GUITEXT_RELEASE(d->SEMANTICNAMES[i]);
    d->SEMANTICUSED[i] = 0;
    d->SEMANTICKINDS[i] = 0;
  }
  d->SEMANTICCOUNT = 0;
}

// The first run: macros on every line, then procedure names and the names
// after a type-defining word in the code.
struct FirstRun {
  TEXTBOXDATA* RECORD;
  std::string_view PREVIOUS;
};

void firstLine(void* context, std::string_view text, int64_t linestart, int64_t lineend) {
  FirstRun& r = *static_cast<FirstRun*>(context);
  r.PREVIOUS = {};
  int64_t from = 0, to = 0;
  if (textBoxVelmarMacroName(text, linestart, lineend, from, to) && to > from)
    TEXTBOX_SYNTAXINDEXADD(r.RECORD, slice(text, from, to), TEXTBOX_SEMANTICMACRO);
}

int64_t firstIdentifier(void* context, std::string_view text, int64_t lineend, int64_t start, int64_t end) {
  FirstRun& r = *static_cast<FirstRun*>(context);
  const std::string_view word = slice(text, start, end);
  if (textBoxVelmarIsTypeDefiningWord(r.PREVIOUS)) TEXTBOX_SYNTAXINDEXADD(r.RECORD, word, TEXTBOX_SEMANTICTYPE);
  r.PREVIOUS = word;
  int64_t from = 0, to = 0;
  if (!textBoxVelmarProcedureName(text, lineend, start, end, from, to)) return end;
  // The procedure name is the identifier the type scanner meets next, so it
  // becomes the previous identifier: after «SUB TYPE Foo» both find the
  // type Foo.
  const std::string_view name = slice(text, from, to);
  TEXTBOX_SYNTAXINDEXADD(r.RECORD, name, TEXTBOX_SEMANTICPROCEDURE);
  r.PREVIOUS = name;
  return to;
}

// The second run, once every type is known: object variables.
struct SecondRun {
  TEXTBOXDATA* RECORD;
  std::string_view W1, W2;
  bool CLAUSE;
};

void secondLine(void* context, std::string_view, int64_t, int64_t) {
  SecondRun& r = *static_cast<SecondRun*>(context);
  r.W1 = r.W2 = {};
  r.CLAUSE = false;
}

int64_t secondIdentifier(void* context, std::string_view text, int64_t, int64_t start, int64_t end) {
  SecondRun& r = *static_cast<SecondRun*>(context);
  const std::string_view word = slice(text, start, end);
  if (r.CLAUSE) {
    TEXTBOX_SYNTAXINDEXADD(r.RECORD, word, TEXTBOX_SEMANTICOBJECTVARIABLE);
    if (!textBoxVelmarSameWord(word, "PTR")) r.CLAUSE = false;
  }
  if (textBoxVelmarSameWord(r.W1, "AS") && TEXTBOX_SYNTAXINDEXHASKIND(r.RECORD, word, 2)) {
    if (!r.W2.empty()) TEXTBOX_SYNTAXINDEXADD(r.RECORD, r.W2, TEXTBOX_SEMANTICOBJECTVARIABLE);
    r.CLAUSE = true;
  }
  r.W2 = r.W1;
  r.W1 = word;
  return end;
}

void build(TEXTBOXDATA* d, std::string_view text, bool fromStart) {
  if (!d) return;
  clearSlots(d);
  d->SEMANTICCOMPLETE = -1;
  d->SEMANTICSERIAL = d->CHANGESERIAL;
  d->SEMANTICBUILT = 0;
  FirstRun first{d, {}};
  textBoxVelmarCodeWalk(text, TEXTBOXVELMARWALK{&first, firstLine, firstIdentifier}, fromStart);
  SecondRun second{d, {}, {}, false};
  textBoxVelmarCodeWalk(text, TEXTBOXVELMARWALK{&second, secondLine, secondIdentifier}, fromStart);
  d->SEMANTICBUILT = -1;
}

}  // namespace

int64_t textBoxSyntaxIndexHash(std::string_view upper) {
  uint32_t h = 0;
  for (char c : upper) h = (h ^ (h * 32) ^ static_cast<unsigned char>(c)) % 256;
  return static_cast<int64_t>(h);
}

bool TEXTBOX_SETSYNTAXSEMANTICLOOKUP(WIDGET_STRUCT_* w, int64_t on) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return false;
  const int64_t value = on ? -1 : 0;
  if (value == d->SEMANTICLOOKUP) return true;
  d->SEMANTICLOOKUP = value;
  d->SEMANTICBUILT = 0;
  d->SEMANTICCOMPLETE = 0;
  d->SEMANTICSERIAL = d->CHANGESERIAL;
  if (!value) clearSlots(d);
  return true;
}

int64_t TEXTBOX_GETSYNTAXSEMANTICLOOKUP(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d ? d->SEMANTICLOOKUP : 0;
}

int64_t TEXTBOX_SYNTAXINDEXFINDSLOT(const TEXTBOXDATA* d, std::string_view upper) {
  if (!d || upper.empty()) return -1;
  const int64_t h = textBoxSyntaxIndexHash(upper);
  for (int64_t k = 0; k < SLOTS; ++k) {
    const int64_t slot = (h + k) % SLOTS;
    if (!d->SEMANTICUSED[slot]) return -1;
    if (GUITEXT_VIEW(d->SEMANTICNAMES[slot]) == upper) return slot;
  }
  return -1;
}

bool TEXTBOX_SYNTAXINDEXHASKIND(const TEXTBOXDATA* d, std::string_view name, int64_t kinds) {
  if (!d || name.empty() || static_cast<int64_t>(name.size()) > LONGESTNAME) return false;
  const int64_t slot = TEXTBOX_SYNTAXINDEXFINDSLOT(d, upperCopy(name));
  return slot >= 0 && (d->SEMANTICKINDS[slot] & kinds) != 0;
}

void TEXTBOX_SYNTAXINDEXADD(TEXTBOXDATA* d, std::string_view name, int64_t kinds) {
  if (!d || name.empty()) return;
  // A name too long for a slot found none either: the build is incomplete,
  // so a question about it, or one that depends on it (a type of such a
  // name in an "AS" clause), goes to the scanners.
  if (static_cast<int64_t>(name.size()) > LONGESTNAME) {
    d->SEMANTICCOMPLETE = 0;
    return;
  }
  const std::string u = upperCopy(name);
  const int64_t h = textBoxSyntaxIndexHash(u);
  for (int64_t k = 0; k < SLOTS; ++k) {
    const int64_t slot = (h + k) % SLOTS;
    if (!d->SEMANTICUSED[slot]) {
      if (!GUITEXT_ASSIGN(d->SEMANTICNAMES[slot], u)) break;  // out of memory: dropped like a full index
      d->SEMANTICUSED[slot] = -1;
      d->SEMANTICKINDS[slot] = kinds;
      d->SEMANTICCOUNT += 1;
      return;
    }
    if (GUITEXT_VIEW(d->SEMANTICNAMES[slot]) == u) {
      d->SEMANTICKINDS[slot] |= kinds;
      return;
    }
  }
  d->SEMANTICCOMPLETE = 0;
}

bool TEXTBOX_SYNTAXINDEXTRYKIND(const TEXTBOXDATA* d, std::string_view name, int64_t kinds, int64_t& decided) {
  decided = 0;
  if (!d || name.empty() || static_cast<int64_t>(name.size()) > LONGESTNAME) return false;
  const int64_t slot = TEXTBOX_SYNTAXINDEXFINDSLOT(d, upperCopy(name));
  if (slot >= 0 && (d->SEMANTICKINDS[slot] & kinds) != 0) {
    decided = -1;
    return true;
  }
  decided = d->SEMANTICCOMPLETE ? -1 : 0;
  return false;
}

void TEXTBOX_SYNTAXINDEXBUILD(TEXTBOXDATA* d, std::string_view text) { build(d, text, false); }

void textBoxSyntaxIndexBuildFromStart(TEXTBOXDATA* d, std::string_view text) { build(d, text, true); }

bool TEXTBOX_HASVELMARSEMANTICKIND(TEXTBOXDATA* d, std::string_view name, int64_t kind) {
  if (!d || name.empty() || !d->SEMANTICLOOKUP) return false;
  if (kind != TEXTBOX_SEMANTICMACRO && kind != TEXTBOX_SEMANTICTYPE && kind != TEXTBOX_SEMANTICOBJECTVARIABLE &&
      kind != TEXTBOX_SEMANTICPROCEDURE)
    return false;
  if (!d->SEMANTICBUILT || d->SEMANTICSERIAL != d->CHANGESERIAL) TEXTBOX_SYNTAXINDEXBUILD(d, TEXTBOX_TEXT(d));
  int64_t decided = 0;
  const bool answer = TEXTBOX_SYNTAXINDEXTRYKIND(d, name, kind, decided);
  if (decided) return answer;
  switch (kind) {
    case TEXTBOX_SEMANTICMACRO: return TEXTBOX_ISVELMARMACRODEFINED(d, name);
    case TEXTBOX_SEMANTICTYPE: return TEXTBOX_ISVELMARDEFINEDTYPE(d, name);
    case TEXTBOX_SEMANTICOBJECTVARIABLE: return TEXTBOX_ISVELMAROBJECTVARIABLEDEFINED(d, name);
    default: return TEXTBOX_ISVELMARPROCEDUREDEFINED(d, name);
  }
}
