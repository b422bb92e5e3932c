// The Velmar dialect's word classes: identifier bytes, the four word tables,
// the small per-line tests of the line painter, and the scanners that search
// the whole text for a definition of a name (macro, procedure, type, object
// variable). Only ASCII bytes carry meaning; nothing here keeps state between
// calls or changes the text. The scanners walk the text line by line and
// carry the block-comment state from one line start to the next, so one scan
// costs time linear in the text (the object-variable scanner adds one type
// scan per "AS" clause).
#include <algorithm>
#include <array>

#include <string>
#include <unordered_map>

#include "gui/textbox/dialectwalk.h"

namespace {

// Position matters, because textBoxVelmarTableWord hands entries out by index. The declared size
// must follow the list: with too few words the rest would be empty views.
constexpr std::array<std::string_view, 19> TYPEWORDS = {
    "ANY",    "BOOLEAN", "BYTE",  "DOUBLE",   "VLSTRING", "INTEGER", "LONG",
    "LONGINT", "OBJECT", "SINGLE", "SHORT",   "STRING",   "UBYTE",   "UINTEGER",
    "ULONG",  "ULONGINT", "USHORT", "WSTRING", "ZSTRING"};

// The tables overlap: OBJECT is also a type word and ERROR also a command. A caller that wants one
// class per word has to choose the order in which it asks.
constexpr std::array<std::string_view, 74> KEYWORDS = {
    "ABSTRACT", "ALIAS",     "AND",      "ANDALSO",    "AS",       "ASM",      "BASE",     "BYDESC",
    "BYREF",    "BYVAL",     "CASE",     "CLASS",      "COMMON",   "CONSTRUCTOR", "CONTINUE", "DATA",
    "DECLARE",  "DESTRUCTOR", "DIM",     "DO",         "ELSE",     "ELSEIF",   "END",      "ENUM",
    "ERROR",    "EXIT",      "EXTERN",   "FOR",        "FUNCTION", "GOSUB",    "GOTO",     "IF",
    "IMPLEMENTS", "IMPORT",  "INHERITS", "LET",        "LIB",      "LOOP",     "MOD",      "NAMESPACE",
    "NEXT",     "NOT",       "OBJECT",   "OF",         "ON",       "OPERATOR", "OPTION",   "OR",
    "ORELSE",   "OVERRIDE",  "PRIVATE",  "PROPERTY",   "PUBLIC",   "REDIM",    "RESUME",   "RETURN",
    "SCOPE",    "SELECT",    "SHARED",   "STATIC",     "STEP",     "SUB",      "SWAP",     "THEN",
    "TO",       "TYPE",      "UNION",    "UNTIL",      "USING",    "VIRTUAL",  "WEND",     "WHILE",
    "WITH",     "XOR"};

constexpr std::array<std::string_view, 103> COMMANDS = {
    "ABS",     "ACOS",   "ASC",     "ASIN",      "ATAN",    "ATN",     "BEEP",   "CALLOCATE", "CBYTE",
    "CBOOL",   "CDBL",   "CINT",    "CLNG",      "COSH",    "CSNG",    "CSHORT", "CSRLIN",    "CUBYTE",
    "CUINT",   "CULONG", "CULONGINT", "CUSHORT", "CVD",     "CVI",     "CVL",    "CVS",       "CHDIR",
    "CHDRIVE", "CHR",    "CIRCLE",  "CLEAR",     "CLOSE",   "CLS",     "COLOR",  "COMMAND",   "COS",
    "DATE",    "ENVIRON", "EOF",    "ERASE",     "ERR",     "ERROR",   "EXP",    "FILES",     "FIX",
    "FRE",     "GET",    "HEX",     "INKEY",     "INP",     "INPUT",   "INSTR",  "INT",       "KILL",
    "LBOUND",  "LEFT",   "LEN",     "LINE",      "LOC",     "LOCATE",  "LOG",    "LPRINT",    "LTRIM",
    "MKDIR",   "MID",    "NAME",    "OCT",       "OPEN",    "PAINT",   "PEEK",   "PLAY",      "POKE",
    "POS",     "PRINT",  "PSET",    "PUT",       "RANDOMIZE", "RMDIR", "RIGHT",  "RINSTR",    "RND",
    "RTRIM",   "SCREEN", "SETMEM",  "SGN",       "SHELL",   "SIN",     "SLEEP",  "SOUND",     "SPACE",
    "SQR",     "STR",    "TAN",     "TIME",      "TIMER",   "UBOUND",  "VAL",    "VARPTR",    "VIEW",
    "VPOS",    "WIDTH",  "WINDOW",  "WRITE"};

constexpr std::array<std::string_view, 5> CONSTANTS = {"FALSE", "TRUE", "NULL", "NOTHING", "PI"};

// These words and the type-defining ones below are all keywords as well; the scanners use them to
// know that a name may follow.
constexpr std::array<std::string_view, 6> PROCEDUREWORDS = {"SUB",         "FUNCTION",   "PROPERTY",
                                                            "CONSTRUCTOR", "DESTRUCTOR", "OPERATOR"};
constexpr std::array<std::string_view, 4> TYPEDEFININGWORDS = {"TYPE", "CLASS", "ENUM", "UNION"};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isBreak(char c) { return c == '\n' || c == '\r'; }
int64_t len(std::string_view s) { return static_cast<int64_t>(s.size()); }
char at(std::string_view s, int64_t i) { return s[static_cast<size_t>(i)]; }
// The cast hands over the byte as 0 to 255 instead of sign-extending it; values from 128 up are
// not identifier parts.
bool part(char c) { return TEXTBOX_ISIDENTIFIERPART(static_cast<unsigned char>(c)); }

// Independent of the locale and one byte for one byte, so an upper-case copy keeps its length.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCopy(std::string_view word) {
  std::string u(word);
  for (char& c : u) c = upper(c);
  return u;
}

// Equal ignoring the case of the letters a-z (one byte to one byte).
bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

template <size_t N>
bool inTable(const std::array<std::string_view, N>& table, std::string_view word) {
  if (word.empty()) return false;
  for (std::string_view entry : table)
    if (sameWord(entry, word)) return true;
  return false;
}

// The end of the run of identifier part bytes from i, within [i, limit).
int64_t runEnd(std::string_view text, int64_t i, int64_t limit) {
  while (i < limit && part(at(text, i))) ++i;
  return i;
}

int64_t skipBlanks(std::string_view text, int64_t i, int64_t limit) {
  while (i < limit && isBlank(at(text, i))) ++i;
  return i;
}

// The macro name a "#DEFINE" line defines, as [from, to); false for any
// other line.
bool macroNameOf(std::string_view text, int64_t linestart, int64_t lineend, int64_t& from, int64_t& to) {
  // For "  #define FOO 1" the '#' is at 2, the word ends at 9 and the name is [10, 13). The word
  // must touch the '#': "# define" yields an empty word and false.
  const int64_t i = skipBlanks(text, linestart, lineend);
  if (i >= lineend || at(text, i) != '#') return false;
  const int64_t wordEnd = runEnd(text, i + 1, lineend);
  if (!sameWord(text.substr(static_cast<size_t>(i + 1), static_cast<size_t>(wordEnd - i - 1)), "DEFINE"))
    return false;
  // The name may be empty: a bare "#DEFINE" still answers true, with from equal to to. Its first
  // byte may also be a digit.
  from = skipBlanks(text, wordEnd, lineend);
  to = runEnd(text, from, lineend);
  return true;
}

// Needs 0 <= from <= to and from within the text. A negative length would turn into a huge count
// and return the whole rest.
std::string_view slice(std::string_view text, int64_t from, int64_t to) {
  return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

int64_t lineEndFrom(std::string_view text, int64_t i) {
  while (i < len(text) && !isBreak(at(text, i))) ++i;
  return i;
}

int64_t nextLineStart(std::string_view text, int64_t lineend) {
  // One past the length, so that loops running while linestart <= len end. After a closing break
  // the result equals len, which is the empty last line.
  if (lineend >= len(text)) return len(text) + 1;
  // CR LF counts as one break, a lone CR or LF as one each.
  if (at(text, lineend) == '\r' && lineend + 1 < len(text) && at(text, lineend + 1) == '\n') return lineend + 2;
  return lineend + 1;
}

}  // namespace

bool TEXTBOX_ISIDENTIFIERSTART(uint64_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_';
}

bool TEXTBOX_ISIDENTIFIERPART(uint64_t byte) { return TEXTBOX_ISIDENTIFIERSTART(byte) || (byte >= '0' && byte <= '9'); }

bool TEXTBOX_ISVELMARTYPE(std::string_view word) { return inTable(TYPEWORDS, word); }
bool TEXTBOX_ISVELMARKEYWORD(std::string_view word) { return inTable(KEYWORDS, word); }
bool TEXTBOX_ISVELMARCOMMAND(std::string_view word) { return inTable(COMMANDS, word); }
bool TEXTBOX_ISVELMARCONSTANT(std::string_view word) { return inTable(CONSTANTS, word); }

// An index or table number out of range gives an empty word, so a caller can step through a table
// until it gets one. The lambda is generic because each table has its own array type.
std::string_view textBoxVelmarTableWord(int64_t table, int64_t index) {
  auto pick = [index](const auto& words) {
    return index >= 0 && index < static_cast<int64_t>(words.size()) ? words[static_cast<size_t>(index)]
                                                                    : std::string_view();
  };
  switch (table) {
    case 0: return pick(TYPEWORDS);
    case 1: return pick(KEYWORDS);
    case 2: return pick(COMMANDS);
    case 3: return pick(CONSTANTS);
    default: return {};
  }
}

// The byte at position itself is not looked at. For "dim  abc" and position 5 it steps back over
// both blanks and returns "dim" in its original case. Another byte in between, such as a bracket,
// gives an empty result.
std::string TEXTBOX_VELMARPREVIOUSIDENTIFIER(std::string_view line, int64_t position) {
  int64_t i = std::min(position, len(line)) - 1;
  while (i >= 0 && isBlank(at(line, i))) --i;
  if (i < 0 || !part(at(line, i))) return {};
  const int64_t end = i + 1;
  while (i >= 0 && part(at(line, i))) --i;
  return std::string(slice(line, i + 1, end));
}

// Only spaces and tabs are skipped, so a line break is returned as a significant byte. Zero means
// that nothing follows.
int64_t TEXTBOX_VELMARNEXTSIGNIFICANT(std::string_view line, int64_t position) {
  if (position < 0) position = 0;
  const int64_t i = skipBlanks(line, position, len(line));
  return i < len(line) ? static_cast<unsigned char>(at(line, i)) : 0;
}

// True only for the offset of the name's first byte, which is 8 in "#DEFINE FOO"; text behind the
// first line break is ignored.
bool TEXTBOX_ISVELMARMACRODEFINITION(std::string_view line, int64_t position) {
  int64_t from = 0, to = 0;
  return macroNameOf(line, 0, lineEndFrom(line, 0), from, to) && position == from;
}

// Reports the identifiers that stand in code, line by line. With fromStart the comment state is
// worked out anew from byte 0 for each line, which costs quadratic time; otherwise it is carried
// along.
void textBoxVelmarCodeWalk(std::string_view text, const TEXTBOXVELMARWALK& walk, bool fromStart) {
  const int64_t n = len(text);
  int64_t block = 0;
  // The test includes n, so an empty text is still visited once as one empty line.
  for (int64_t linestart = 0; linestart <= n;) {
    const int64_t lineend = lineEndFrom(text, linestart);
    const int64_t following = nextLineStart(text, lineend);
    // A text that ends with a line break has no further empty line.
    if (linestart == n && n > 0 && isBreak(at(text, n - 1))) break;
    if (fromStart) block = TEXTBOX_VELMARBLOCKCOMMENTBEFORE(text, linestart, 0);
    // Called for lines inside a block comment too, and before their identifiers, so state kept per
    // line is reset in time.
    if (walk.ONLINE) walk.ONLINE(walk.CONTEXT, text, linestart, lineend);
    int64_t p = linestart;
    if (block) {
      // the closer cannot straddle the break, so the line alone is searched
      const size_t f = slice(text, linestart, lineend).find("'/");
      // Code may follow the closer, so scanning resumes behind its two bytes; without a closer the
      // whole line is skipped.
      p = f != std::string_view::npos ? linestart + static_cast<int64_t>(f) + 2 : lineend;
    }
    while (p < lineend) {
      const char b = at(text, p);
      // This also stops at the opener of a block comment, since its slash was stepped over just
      // before. Whether the comment reaches the next line is decided by the block state.
      if (b == '\'') break;
      if (b == '"') {
        p = textBoxVelmarStringEnd(text, p, lineend);
      } else if (TEXTBOX_ISIDENTIFIERSTART(static_cast<unsigned char>(b))) {
        const int64_t end = runEnd(text, p, lineend);
        // The callback steers the walk: a negative result ends it altogether, and a larger offset
        // skips ahead. Anything below end is raised to end, so the loop moves on in any case.
        const int64_t next = walk.ONIDENTIFIER ? walk.ONIDENTIFIER(walk.CONTEXT, text, lineend, p, end) : end;
        if (next < 0) return;
        p = std::max(next, end);
      } else {
        ++p;
      }
    }
    // The state at the next line start is the state carried over this line
    // and its break: a scan that starts at a line start starts outside any
    // string, so the pieces compose to the scan from byte 0.
    if (!fromStart) block = TEXTBOX_VELMARBLOCKCOMMENTRANGE(text, linestart, std::min(following, n), block);
    linestart = following;
  }
}

// Returns the offset behind the closing quote; a doubled quote belongs to the string. For "a""b"
// with its quotes, starting at 0, the pair at 2 and 3 is passed and the result is 6. An unclosed
// string runs to lineend.
int64_t textBoxVelmarStringEnd(std::string_view text, int64_t p, int64_t lineend) {
  int64_t q = p + 1;
  while (q < lineend) {
    if (at(text, q) != '"') {
      ++q;
    } else if (q + 1 < lineend && at(text, q + 1) == '"') {
      q += 2;
    } else {
      return q + 1;
    }
  }
  return lineend;
}

std::string textBoxVelmarUpper(std::string_view word) { return upperCopy(word); }

bool textBoxVelmarIsProcedureWord(std::string_view word) { return inTable(PROCEDUREWORDS, word); }
bool textBoxVelmarIsTypeDefiningWord(std::string_view word) { return inTable(TYPEDEFININGWORDS, word); }
bool textBoxVelmarSameWord(std::string_view a, std::string_view b) { return sameWord(a, b); }
bool textBoxVelmarMacroName(std::string_view text, int64_t linestart, int64_t lineend, int64_t& from, int64_t& to) {
  return macroNameOf(text, linestart, lineend, from, to);
}

// The name a procedure keyword at [start, end) introduces on its line, as
// [from, to); false when none follows.
bool textBoxVelmarProcedureName(std::string_view text, int64_t lineend, int64_t start, int64_t end, int64_t& from,
                                int64_t& to) {
  // In "SUB Foo(x)" the keyword [0, 3) gives the name [4, 7). An "END SUB" with nothing behind it
  // gives false, as does a keyword followed by an operator.
  if (!textBoxVelmarIsProcedureWord(slice(text, start, end))) return false;
  from = skipBlanks(text, end, lineend);
  if (from >= lineend || !TEXTBOX_ISIDENTIFIERSTART(static_cast<unsigned char>(at(text, from)))) return false;
  to = runEnd(text, from, lineend);
  return true;
}

namespace {

// State of one scan. NAME, W1 and W2 are views into the caller's name and the text, so both must
// outlive the scan. FOUND and TYPES last for the whole scan, the rest for one line.
struct Search {
  std::string_view NAME;
  const TEXTBOXDATA* RECORD = nullptr;
  bool FOUND = false;
  std::string_view W1, W2;  // previous identifiers on the line
  bool CLAUSE = false;      // just after "AS T" (and any "PTR" words)
  // the type answers of this scan, by upper-case name: the text does not
  // change during a scan, so each type is scanned for once
  std::unordered_map<std::string, bool> TYPES;
};

// Forgetting the previous words keeps a match from spanning a break: TYPE at the end of one line
// does not claim the first name of the next.
void resetLine(void* context, std::string_view, int64_t, int64_t) {
  Search& s = *static_cast<Search*>(context);
  s.W1 = s.W2 = {};
  s.CLAUSE = false;
}

int64_t procedureIdentifier(void* context, std::string_view text, int64_t lineend, int64_t start, int64_t end) {
  Search& s = *static_cast<Search*>(context);
  int64_t from = 0, to = 0;
  if (!textBoxVelmarProcedureName(text, lineend, start, end, from, to)) return end;
  if (sameWord(slice(text, from, to), s.NAME)) {
    s.FOUND = true;
    return -1;
  }
  // Resumes behind the name, so that a name which is itself a procedure keyword is not taken for
  // the start of another definition.
  return to;
}

int64_t typeIdentifier(void* context, std::string_view text, int64_t, int64_t start, int64_t end) {
  Search& s = *static_cast<Search*>(context);
  const std::string_view word = slice(text, start, end);
  // On the first identifier of a line W1 is empty, which no table contains, so a name standing
  // alone does not match.
  if (textBoxVelmarIsTypeDefiningWord(s.W1) && sameWord(word, s.NAME)) {
    s.FOUND = true;
    return -1;
  }
  s.W1 = word;
  return end;
}

bool definedType(Search& s, std::string_view r) {
  // The key is upper case, so "Foo" and "FOO" share one answer. The false is a placeholder until
  // the line below fills it. The nested scan has its own Search, so slot stays valid meanwhile.
  const auto [slot, fresh] = s.TYPES.try_emplace(upperCopy(r), false);
  if (fresh) slot->second = TEXTBOX_ISVELMARDEFINEDTYPE(s.RECORD, r);
  return slot->second;
}

// Knows two forms. In "DIM a AS Foo" the name is W2 by the time Foo arrives with AS in W1. In "DIM
// AS Foo PTR p" it follows the type, so CLAUSE stays set across PTR until p is compared.
int64_t objectIdentifier(void* context, std::string_view text, int64_t, int64_t start, int64_t end) {
  Search& s = *static_cast<Search*>(context);
  const std::string_view r = slice(text, start, end);
  if (s.CLAUSE) {
    if (sameWord(r, s.NAME)) {
      s.FOUND = true;
      return -1;
    }
    if (!sameWord(r, "PTR")) s.CLAUSE = false;
  }
  // Only types that the text itself defines count, so "a AS INTEGER" does not make a an object
  // variable.
  if (sameWord(s.W1, "AS") && definedType(s, r)) {
    if (sameWord(s.W2, s.NAME)) {
      s.FOUND = true;
      return -1;
    }
    s.CLAUSE = true;
  }
  s.W2 = s.W1;
  s.W1 = r;
  return end;
}

// Shared frame of the three walking scanners: they differ only in the callback. A null record or
// an empty name answers false without a scan.
bool searchText(const TEXTBOXDATA* d, std::string_view name,
                int64_t (*identifier)(void*, std::string_view, int64_t, int64_t, int64_t)) {
  if (!d || name.empty()) return false;
  Search s;
  s.NAME = name;
  s.RECORD = d;
  textBoxVelmarCodeWalk(TEXTBOX_TEXT(d), TEXTBOXVELMARWALK{&s, resetLine, identifier}, false);
  return s.FOUND;
}

}  // namespace

// Only the head of a line matters here, so it steps through the lines directly instead of using
// the code walk, and does not consult the block-comment state.
bool TEXTBOX_ISVELMARMACRODEFINED(const TEXTBOXDATA* d, std::string_view name) {
  if (!d || name.empty()) return false;
  const std::string_view text = TEXTBOX_TEXT(d);
  for (int64_t linestart = 0; linestart <= len(text);) {
    const int64_t lineend = lineEndFrom(text, linestart);
    int64_t from = 0, to = 0;
    if (macroNameOf(text, linestart, lineend, from, to) && sameWord(slice(text, from, to), name)) return true;
    linestart = nextLineStart(text, lineend);
  }
  return false;
}

bool TEXTBOX_ISVELMARPROCEDUREDEFINED(const TEXTBOXDATA* d, std::string_view name) {
  return searchText(d, name, procedureIdentifier);
}

// Also called from within an object-variable scan, through definedType, so it must not rely on
// state shared between scans.
bool TEXTBOX_ISVELMARDEFINEDTYPE(const TEXTBOXDATA* d, std::string_view name) {
  return searchText(d, name, typeIdentifier);
}

bool TEXTBOX_ISVELMAROBJECTVARIABLEDEFINED(const TEXTBOXDATA* d, std::string_view name) {
  return searchText(d, name, objectIdentifier);
}
