// The RTF and plain-text readers of the RTF viewer: one pass over the bytes
// with a stack of 64 saved group states, filling the viewer's visible text,
// paragraph, run, font and colour tables. The first error ends the read.
#include <cstring>
#include <iterator>
#include <new>

#include "common/ascii.h"
#include "gui/core/guialloc.h"
#include "gui/viewers/codepages.h"
#include "gui/viewers/rtfview.h"
#include "platform/text.h"

namespace {

// The reader's messages, word for word as the viewer shows them.
constexpr const char* NESTINGLIMIT = "The RTF document exceeds the group nesting limit";
constexpr const char* UNMATCHEDCLOSING = "The RTF document has an unmatched closing brace";
constexpr const char* UNMATCHEDOPENING = "The RTF document has an unmatched opening brace";
constexpr const char* BINARYCOUNT = "The RTF document has an invalid binary byte count";
constexpr const char* HEXEND = "The RTF document ends inside a hex escape";
constexpr const char* HEXINVALID = "The RTF document contains an invalid hex escape";
constexpr const char* FONTLIMIT = "The RTF document exceeds the font table limit";
constexpr const char* FONTNAMELIMIT = "The RTF document contains an overlong font name";
constexpr const char* COLORLIMIT = "The RTF document exceeds the color table limit";
constexpr const char* PARAGRAPHLIMIT = "The RTF document exceeds the paragraph limit";
constexpr const char* RUNLIMIT = "The RTF document exceeds the character-format run limit";
constexpr const char* OUTPUTLIMIT = "The visible RTF text exceeds the output limit";

constexpr int64_t REPLACEMENT = 0xFFFD;

// Destinations whose group shows nothing.
constexpr const char* DESTINATIONS[] = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr",
    "footer", "footerl", "footerr", "annotation", "datastore", "xmlopen", "xmlattrname", "xmlattrvalue",
    "listtable", "listoverridetable", "generator", "filetbl", "revtbl", "rsidtbl", "themedata",
    "colorschememapping", "latentstyles", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "nonshppict", "shppict",
    "fldinst",
    // What a writer of nested tables leaves for readers that show no nested
    // cells (a paragraph end that would break the outer row): this one does.
    "nonesttables"};

// Destinations this reader shows, which a writer may mark ignorable with
// "\*" for readers that do not know them: a field's result is the text the
// field shows (one word processor writes every hyperlink's so).
constexpr const char* SHOWNDESTINATIONS[] = {"fldrslt"};

bool shownDestination(std::string_view word) {
  for (const char* name : SHOWNDESTINATIONS)
    if (word == name) return true;
  return false;
}

// Font names that mark a monospace face, lower case.
constexpr const char* MONOSPACENAMES[] = {"consolas", "courier", "mono",  "cascadia",
                                          "terminal", "fixed",   "menlo", "lucida console"};

// The named characters and the code points they stand for.
struct NAMEDCHARACTER {
  const char* WORD;
  int64_t CODEPOINT;
};
constexpr NAMEDCHARACTER NAMEDCHARACTERS[] = {{"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022},
                                              {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C},
                                              {"rdblquote", 0x201D}};

// Code pages: "the document's" for a font of the default character set,
// and one the reader cannot read.
constexpr int64_t CODEPAGEDOCUMENT = 0, CODEPAGEUNKNOWN = -1;
constexpr int64_t CP1250 = CODEPAGE_WINDOWS1250, CP1251 = CODEPAGE_WINDOWS1251, CP1252 = CODEPAGE_WINDOWS1252;

struct CHARSETPAGE {
  int64_t CHARSET, CODEPAGE;
};
// A font's \fcharset and the code page of its bytes; a character set not
// listed is one the reader cannot read. The symbol set keeps the document's
// (the bullets of its picture fonts read near enough as Windows-1252's),
// but for the Symbol font itself, whose bytes are read as its own.
constexpr CHARSETPAGE CHARSETPAGES[] = {
    {0, CP1252}, {1, CODEPAGEDOCUMENT}, {2, CODEPAGEDOCUMENT}, {204, CP1251}, {238, CP1250}};

struct READER {
  RTFVIEWDATA* D;
  RTFVIEWPARSERSTATE STATE;
  RTFVIEWPARSERSTATE SAVED[RTFVIEW_MAXGROUPDEPTH];
  int64_t SAVEDCOUNT;
  int64_t CODEPAGE;   // the document's (\ansicpg): 1250, 1251, 1252 or unknown
  int64_t CELLBREAK;  // a paragraph ended inside a table cell: a space before the cell's next character
  // A paragraph number group (\pn) being read: the group depth it is read
  // at (0 when none), its style, start and the texts before and after the
  // number (the depth of the one being read, 0 when none); and the number
  // the paragraph after a numbered one continues with.
  int64_t NUMBERDEPTH;
  int64_t NUMBERSTYLE;
  int64_t NUMBERSTART;
  int64_t NUMBERTEXTDEPTH;
  int64_t NUMBERTEXTAFTER;
  std::string NUMBERBEFORE, NUMBERAFTER;
  int64_t CONTINUESAT;  // the paragraph after the one last numbered (0 none)
  int64_t NEXTNUMBER;
  int64_t NUMBERFONT;  // the font of the number's texts (\pnf), -1 the paragraph's
  // The code page of the font last asked for, kept until the font table
  // changes: a text's every byte asks it.
  int64_t PAGEFONT, PAGEOFFONT;
};

// The ways a \pn group numbers its paragraph.
constexpr int64_t NUMBERDECIMAL = 0, NUMBERUPPERLETTER = 1, NUMBERLOWERLETTER = 2, NUMBERUPPERROMAN = 3,
                  NUMBERLOWERROMAN = 4, NUMBERBULLET = 5, NUMBERNONE = 6;
constexpr size_t MAXNUMBERTEXT = 32;

bool RTFVIEW_ISALPHA(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool RTFVIEW_ISDIGIT(unsigned char c) { return c >= '0' && c <= '9'; }
int64_t RTFVIEW_HEXVALUE(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The first message of a read is the one kept.
bool RTFVIEW_SETERROR(RTFVIEWDATA* d, const char* message) {
  if (d->ERRORTEXT.empty()) d->ERRORTEXT = message;
  return false;
}

bool RTFVIEW_ISDESTINATION(std::string_view word) {
  for (const char* name : DESTINATIONS)
    if (word == name) return true;
  return false;
}

int64_t RTFVIEW_FONTNUMBERINDEX(const RTFVIEWDATA* d, int64_t number) {
  for (int64_t i = 0; i < d->FONTCOUNT; ++i)
    if (d->FONTS[i].NUMBER == number) return i;
  return -1;
}

// The code page of a font's bytes: its own, or the document's.
int64_t fontPage(READER& r, int64_t number) {
  if (r.PAGEFONT != number) {
    const int64_t font = RTFVIEW_FONTNUMBERINDEX(r.D, number);
    r.PAGEOFFONT = font >= 0 ? r.D->FONTS[font].CODEPAGE : CODEPAGEDOCUMENT;
    r.PAGEFONT = number;
  }
  return r.PAGEOFFONT == CODEPAGEDOCUMENT ? r.CODEPAGE : r.PAGEOFFONT;
}

// Whether the page is a font's of signs, whose ASCII bytes are signs too.
bool isSignFont(int64_t page) { return page == CODEPAGE_SYMBOL || page == CODEPAGE_WINGDINGS; }

// The code point of a byte of text in a font's code page, or in the
// document's; "?" where the reader cannot read the page, never a letter of
// another alphabet. The fonts of signs map ASCII bytes too.
int64_t decodeByteInFont(READER& r, int64_t number, int64_t byte) {
  const int64_t page = fontPage(r, number);
  if (byte < 0x80 && !isSignFont(page)) return byte;
  return CODEPAGE_DECODEBYTE(page, byte);
}

int64_t decodeByte(READER& r, int64_t byte) { return decodeByteInFont(r, r.STATE.FONTNUMBER, byte); }

int64_t RTFVIEW_RESOLVEFONT(const RTFVIEWDATA* d, RTFVIEWPARSERSTATE& s) {
  if (s.RESOLVEDFONT >= 0) return s.RESOLVEDFONT;
  const int64_t index = RTFVIEW_FONTNUMBERINDEX(d, s.FONTNUMBER);
  const bool monospace = index >= 0 && d->FONTS[index].MONOSPACE;
  if (monospace && BACKEND_ISFONTAVAILABLE(BACKEND_MONOFONT))
    s.RESOLVEDFONT = BACKEND_MONOFONT;
  else if (monospace && BACKEND_ISFONTAVAILABLE(BACKEND_MONOALTFONT))
    s.RESOLVEDFONT = BACKEND_MONOALTFONT;
  else
    s.RESOLVEDFONT = s.BOLD ? 2 : 0;
  return s.RESOLVEDFONT;
}

// The UTF-8 bytes of a visible character, or none for a control character.
int64_t RTFVIEW_DISPLAYCHARACTER(int64_t cp, char out[4]) {
  if (cp < 32 || cp == 127) return 0;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
  const auto u = static_cast<uint32_t>(cp);
  if (u < 0x80) {
    out[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    out[0] = static_cast<char>(0xC0 | (u >> 6));
    out[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  if (u < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (u >> 18));
  out[1] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (u & 0x3F));
  return 4;
}

bool RTFVIEW_STARTPARAGRAPH(READER& r) {
  RTFVIEWDATA* d = r.D;
  if (d->PARAGRAPHCOUNT >= RTFVIEW_MAXPARAGRAPHS) return RTFVIEW_SETERROR(d, PARAGRAPHLIMIT);
  RTFVIEWPARAGRAPH& p = d->PARAGRAPHS[d->PARAGRAPHCOUNT++];
  const int64_t font = RTFVIEW_RESOLVEFONT(d, r.STATE);
  p = RTFVIEWPARAGRAPH{d->RUNCOUNT,           0, r.STATE.ALIGNMENT, r.STATE.LEFTINDENT, r.STATE.FIRSTINDENT,
                       r.STATE.RIGHTINDENT, font, RTFVIEW_FONTPERCENT(font, r.STATE.FONTSIZE)};
  return true;
}

void RTFVIEW_SYNCPARAGRAPH(READER& r) {
  RTFVIEWDATA* d = r.D;
  if (d->PARAGRAPHCOUNT < 1) return;
  RTFVIEWPARAGRAPH& p = d->PARAGRAPHS[d->PARAGRAPHCOUNT - 1];
  // A row's cells each bring their own alignment, which the one line of
  // the row cannot all keep: a row reads from the left.
  p.ALIGNMENT = r.STATE.INTABLE ? TEXTALIGNSTART : r.STATE.ALIGNMENT;
  p.LEFTINDENT = r.STATE.LEFTINDENT;
  p.FIRSTINDENT = r.STATE.FIRSTINDENT;
  p.RIGHTINDENT = r.STATE.RIGHTINDENT;
  if (p.RUNCOUNT == 0) {
    p.FONT = RTFVIEW_RESOLVEFONT(d, r.STATE);
    p.FONTPERCENT = RTFVIEW_FONTPERCENT(p.FONT, r.STATE.FONTSIZE);
  }
}

bool RTFVIEW_ENSUREDISPLAYCAPACITY(RTFVIEWDATA* d, int64_t extra) {
  const int64_t needed = d->DISPLAYLENGTH + extra;
  if (needed > RTFVIEW_MAXDISPLAY) return RTFVIEW_SETERROR(d, OUTPUTLIMIT);
  if (needed <= d->DISPLAYCAPACITY) return true;
  int64_t capacity = d->DISPLAYCAPACITY < 256 ? 256 : d->DISPLAYCAPACITY;
  while (capacity < needed) capacity *= 2;
  if (capacity > RTFVIEW_MAXDISPLAY) capacity = RTFVIEW_MAXDISPLAY;
  auto* grown = static_cast<char*>(GUI_ALLOCATE(static_cast<size_t>(capacity)));
  // Memory running out is reported as the output limit: the text cannot
  // grow any further either way.
  if (!grown) return RTFVIEW_SETERROR(d, OUTPUTLIMIT);
  if (d->DISPLAYLENGTH > 0) std::memcpy(grown, d->DISPLAYTEXT, static_cast<size_t>(d->DISPLAYLENGTH));
  GUI_RELEASE(d->DISPLAYTEXT);
  d->DISPLAYTEXT = grown;
  d->DISPLAYCAPACITY = capacity;
  return true;
}

bool RTFVIEW_APPENDCODEPOINT(READER& r, int64_t cp) {
  RTFVIEWDATA* d = r.D;
  RTFVIEWPARSERSTATE& s = r.STATE;
  if (!d->ERRORTEXT.empty()) return false;
  if (s.SKIPGROUP || s.HIDDEN) return true;
  if (d->PENDINGHIGHSURROGATE) {
    d->PENDINGHIGHSURROGATE = 0;
    if (!RTFVIEW_APPENDCODEPOINT(r, REPLACEMENT)) return false;
  }
  char bytes[4];
  const int64_t length = RTFVIEW_DISPLAYCHARACTER(cp, bytes);
  if (length == 0) return true;
  if (r.CELLBREAK) {
    // The paragraphs of one cell read as one text, a space apart.
    r.CELLBREAK = 0;
    if (cp != ' ' && d->DISPLAYLENGTH > 0 && d->DISPLAYTEXT[d->DISPLAYLENGTH - 1] != ' ' &&
        !RTFVIEW_APPENDCODEPOINT(r, ' '))
      return false;
  }
  if (d->PARAGRAPHCOUNT < 1 && !RTFVIEW_STARTPARAGRAPH(r)) return false;
  const int64_t font = RTFVIEW_RESOLVEFONT(d, s);
  const int64_t percent = RTFVIEW_FONTPERCENT(font, s.FONTSIZE);
  RTFVIEW_SYNCPARAGRAPH(r);
  uint32_t colour = 0;
  int64_t automatic = -1;
  if (s.COLORINDEX >= 0 && s.COLORINDEX < d->COLORCOUNT) {
    colour = d->COLORS[s.COLORINDEX].COLOR;
    automatic = d->COLORS[s.COLORINDEX].AUTOMATIC;
  }
  RTFVIEWPARAGRAPH& p = d->PARAGRAPHS[d->PARAGRAPHCOUNT - 1];
  RTFVIEWRUN* last = p.RUNCOUNT > 0 ? &d->RUNS[p.FIRSTRUN + p.RUNCOUNT - 1] : nullptr;
  const bool same = last && last->FONT == font && last->FONTPERCENT == percent && last->BOLD == s.BOLD &&
                    last->ITALIC == s.ITALIC && last->AUTOCOLOR == automatic && last->COLOR == colour &&
                    last->FONTNUMBER == s.FONTNUMBER && last->FONTSIZE == s.FONTSIZE &&
                    last->UNDERLINE == s.UNDERLINE;
  if (!same && d->RUNCOUNT >= RTFVIEW_MAXRUNS) return RTFVIEW_SETERROR(d, RUNLIMIT);
  if (!RTFVIEW_ENSUREDISPLAYCAPACITY(d, length)) return false;
  std::memcpy(d->DISPLAYTEXT + d->DISPLAYLENGTH, bytes, static_cast<size_t>(length));
  if (same) {
    last->LENGTH += length;
  } else {
    d->RUNS[d->RUNCOUNT++] = RTFVIEWRUN{d->DISPLAYLENGTH, length,       colour,     font,
                                        percent,          s.BOLD,       s.ITALIC,   automatic,
                                        s.UNDERLINE,      s.FONTNUMBER, s.FONTSIZE};
    ++p.RUNCOUNT;
  }
  d->DISPLAYLENGTH += length;
  return true;
}

bool RTFVIEW_APPENDUNICODE(READER& r, int64_t cp) {
  RTFVIEWDATA* d = r.D;
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    if (d->PENDINGHIGHSURROGATE) {
      d->PENDINGHIGHSURROGATE = 0;
      if (!RTFVIEW_APPENDCODEPOINT(r, REPLACEMENT)) return false;
    }
    d->PENDINGHIGHSURROGATE = cp;
    return true;
  }
  if (cp >= 0xDC00 && cp <= 0xDFFF) {
    const int64_t high = d->PENDINGHIGHSURROGATE;
    d->PENDINGHIGHSURROGATE = 0;
    return RTFVIEW_APPENDCODEPOINT(r, high ? 0x10000 + (high - 0xD800) * 1024 + (cp - 0xDC00) : REPLACEMENT);
  }
  return RTFVIEW_APPENDCODEPOINT(r, cp);
}

bool RTFVIEW_APPENDTAB(READER& r) {
  for (int i = 0; i < 4; ++i)
    if (!RTFVIEW_APPENDCODEPOINT(r, ' ')) return false;
  return true;
}

// A fallback character after a Unicode escape is consumed instead of shown.
bool consumeFallback(RTFVIEWPARSERSTATE& s) {
  if (s.PENDINGSKIP <= 0) return false;
  --s.PENDINGSKIP;
  return true;
}

bool RTFVIEW_STOREFONT(READER& r) {
  RTFVIEWDATA* d = r.D;
  RTFVIEWPARSERSTATE& s = r.STATE;
  if (s.ENTRYFONTNUMBER < 0) return true;
  int64_t index = RTFVIEW_FONTNUMBERINDEX(d, s.ENTRYFONTNUMBER);
  if (index < 0) {
    if (d->FONTCOUNT >= RTFVIEW_MAXFONTS) return RTFVIEW_SETERROR(d, FONTLIMIT);
    index = d->FONTCOUNT++;
  }
  const std::string& raw = s.ENTRYNAME;
  size_t first = 0, end = raw.size();
  while (first < end && raw[first] == ' ') ++first;
  while (end > first && raw[end - 1] == ' ') --end;
  RTFVIEWFONT& f = d->FONTS[index];
  f.NUMBER = s.ENTRYFONTNUMBER;
  f.NAME.assign(raw, first, end - first);
  std::string lower = f.NAME;
  for (char& c : lower) c = VDASCIILOWER(c);
  bool monospace = s.ENTRYMONOSPACE != 0;
  for (const char* name : MONOSPACENAMES)
    if (lower.find(name) != std::string::npos) monospace = true;
  f.MONOSPACE = monospace ? -1 : 0;
  // The Symbol and Wingdings fonts' bytes are their own signs, whatever
  // character set the writer gives them.
  f.CODEPAGE = lower == "symbol" ? CODEPAGE_SYMBOL : lower == "wingdings" ? CODEPAGE_WINGDINGS : s.ENTRYCODEPAGE;
  r.PAGEFONT = -1;
  s.ENTRYNAME.clear();
  s.ENTRYFONTNUMBER = -1;
  return true;
}

bool RTFVIEW_TABLECONTROL(READER& r, std::string_view word, int64_t parameter, bool hasparameter) {
  RTFVIEWPARSERSTATE& s = r.STATE;
  if (s.IGNORABLEPENDING) s.TABLEIGNORE = -1;
  if (s.TABLEIGNORE) return true;
  if (s.TABLEKIND == RTFVIEWTABLE_FONTS) {
    if (word == "f" && hasparameter && parameter >= 0 && parameter <= 65535) {
      s.ENTRYFONTNUMBER = parameter;
      s.ENTRYNAME.clear();
      s.ENTRYMONOSPACE = 0;
      s.ENTRYCODEPAGE = CODEPAGEDOCUMENT;
    } else if (word == "fmodern" || (word == "fprq" && hasparameter && parameter == 1)) {
      s.ENTRYMONOSPACE = -1;
    } else if (word == "fcharset" && hasparameter) {
      s.ENTRYCODEPAGE = CODEPAGEUNKNOWN;
      for (const CHARSETPAGE& c : CHARSETPAGES)
        if (c.CHARSET == parameter) s.ENTRYCODEPAGE = c.CODEPAGE;
    }
    return true;
  }
  const int64_t component = parameter < 0 ? 0 : parameter > 255 ? 255 : parameter;
  if (word == "red" || word == "green" || word == "blue") {
    (word == "red" ? s.ENTRYRED : word == "green" ? s.ENTRYGREEN : s.ENTRYBLUE) = component;
    s.ENTRYHASCOLOR = -1;
  }
  return true;
}

bool RTFVIEW_TABLECHARACTER(READER& r, unsigned char c) {
  RTFVIEWDATA* d = r.D;
  RTFVIEWPARSERSTATE& s = r.STATE;
  if (s.TABLEIGNORE) return true;
  if (s.TABLEKIND == RTFVIEWTABLE_FONTS) {
    if (c == ';') return RTFVIEW_STOREFONT(r);
    if (s.ENTRYFONTNUMBER >= 0 && c >= 32) {
      if (static_cast<int64_t>(s.ENTRYNAME.size()) >= RTFVIEW_MAXFONTNAME) return RTFVIEW_SETERROR(d, FONTNAMELIMIT);
      s.ENTRYNAME.push_back(static_cast<char>(c));
    }
    return true;
  }
  if (c != ';') return true;
  if (d->COLORCOUNT >= RTFVIEW_MAXCOLORS) return RTFVIEW_SETERROR(d, COLORLIMIT);
  d->COLORS[d->COLORCOUNT++] = RTFVIEWCOLOR{
      static_cast<uint32_t>(0xFF000000u + s.ENTRYRED * 65536 + s.ENTRYGREEN * 256 + s.ENTRYBLUE),
      s.ENTRYHASCOLOR ? 0 : -1};
  s.ENTRYRED = s.ENTRYGREEN = s.ENTRYBLUE = 0;
  s.ENTRYHASCOLOR = 0;
  return true;
}

// "on unless 0": no parameter, or any but 0, sets the flag.
int64_t onUnlessZero(int64_t parameter, bool hasparameter) { return !hasparameter || parameter != 0 ? -1 : 0; }

bool RTFVIEW_APPLYSTYLECONTROLWORD(READER& r, std::string_view word, int64_t parameter, bool hasparameter,
                                   bool* known) {
  RTFVIEWDATA* d = r.D;
  RTFVIEWPARSERSTATE& s = r.STATE;
  *known = true;
  if (word == "b") {
    s.BOLD = onUnlessZero(parameter, hasparameter);
    s.RESOLVEDFONT = -1;
  } else if (word == "i") {
    s.ITALIC = onUnlessZero(parameter, hasparameter);
  } else if (word == "ul") {
    s.UNDERLINE = onUnlessZero(parameter, hasparameter);
  } else if (word == "ulnone") {
    s.UNDERLINE = 0;
  } else if (word == "v") {
    s.HIDDEN = onUnlessZero(parameter, hasparameter);
  } else if (word == "f") {
    if (hasparameter && parameter >= 0) {
      s.FONTNUMBER = parameter;
      s.RESOLVEDFONT = -1;
    }
  } else if (word == "deff") {
    if (hasparameter && parameter >= 0) {
      d->DEFAULTFONT = parameter;
      s.FONTNUMBER = parameter;
      s.RESOLVEDFONT = -1;
    }
  } else if (word == "fs") {
    if (hasparameter) s.FONTSIZE = parameter < 8 ? 8 : parameter > 144 ? 144 : parameter;
  } else if (word == "cf") {
    s.COLORINDEX = hasparameter && parameter > 0 ? parameter : 0;
  } else if (word == "uc") {
    s.UNICODESKIP = !hasparameter || parameter < 0 ? 0 : parameter > 16 ? 16 : parameter;
  } else if (word == "plain") {
    s.BOLD = s.ITALIC = s.UNDERLINE = s.HIDDEN = 0;
    s.COLORINDEX = 0;
    s.FONTNUMBER = d->DEFAULTFONT;
    s.FONTSIZE = 24;
    s.RESOLVEDFONT = -1;
  } else {
    *known = false;
  }
  return true;
}

bool RTFVIEW_APPLYTEXTCONTROLWORD(READER& r, std::string_view word, int64_t parameter, bool hasparameter,
                                  bool* known) {
  RTFVIEWPARSERSTATE& s = r.STATE;
  *known = true;
  if (word == "u") {
    if (!hasparameter) return true;
    int64_t cp = parameter < 0 ? parameter + 65536 : parameter;
    if (cp < 0 || cp > 65535) cp = REPLACEMENT;
    // A word processor writes a sign of the Symbol or Wingdings font as the
    // private-use copy of its byte (U+F0B7 the Symbol bullet): in that font
    // it is the sign.
    if (cp >= 0xF020 && cp <= 0xF0FF && isSignFont(fontPage(r, s.FONTNUMBER)))
      cp = CODEPAGE_DECODEBYTE(fontPage(r, s.FONTNUMBER), cp - 0xF000);
    const bool ok = RTFVIEW_APPENDUNICODE(r, cp);
    s.PENDINGSKIP = s.UNICODESKIP;
    return ok;
  }
  // A table shows as its rows, one paragraph each, the cells apart by a tab:
  // without these a table ran into the paragraph after it. A paragraph end
  // inside a cell (a writer ends every cell's text with one) stays in the
  // cell, and so does a nested table's row.
  // \itap0 puts the paragraph outside every table, as Word writes after one.
  if (word == "intbl" || (word == "itap" && hasparameter)) {
    s.INTABLE = word == "intbl" || parameter > 0 ? -1 : 0;
    RTFVIEW_SYNCPARAGRAPH(r);
    return true;
  }
  const bool incell = s.INTABLE != 0;
  if ((word == "par" || word == "line" || word == "nestrow") && incell) {
    r.CELLBREAK = -1;
    return true;
  }
  // A section's end is its last paragraph's end too, as the format defines
  // it: a word processor ends a section's last line with \sect alone.
  if (word == "par" || word == "line" || word == "sect") return RTFVIEW_STARTPARAGRAPH(r);
  if (word == "cell" || word == "nestcell") {
    r.CELLBREAK = 0;
    return RTFVIEW_APPENDTAB(r);
  }
  if (word == "row" || word == "nestrow") {
    s.INTABLE = 0;
    r.CELLBREAK = 0;
    return RTFVIEW_STARTPARAGRAPH(r);
  }
  // The code page of the document's bytes: the three the reader knows, and
  // those it cannot read (a byte of theirs above 0x7F shows as "?").
  if (word == "ansi") {
    r.CODEPAGE = CP1252;
    return true;
  }
  if (word == "ansicpg" || word == "mac" || word == "pc" || word == "pca") {
    r.CODEPAGE = word == "ansicpg" && hasparameter && CODEPAGE_ISDECODED(parameter) ? parameter : CODEPAGEUNKNOWN;
    return true;
  }
  if (word == "tab") return consumeFallback(s) || RTFVIEW_APPENDTAB(r);
  for (const NAMEDCHARACTER& named : NAMEDCHARACTERS)
    if (word == named.WORD) return consumeFallback(s) || RTFVIEW_APPENDCODEPOINT(r, named.CODEPOINT);
  *known = false;
  return true;
}

bool RTFVIEW_APPLYPARAGRAPHCONTROLWORD(READER& r, std::string_view word, int64_t parameter, bool hasparameter,
                                       bool* known) {
  RTFVIEWPARSERSTATE& s = r.STATE;
  *known = true;
  if (word == "pard") {
    s.ALIGNMENT = s.LEFTINDENT = s.FIRSTINDENT = s.RIGHTINDENT = 0;
  } else if (word == "ql" || word == "qj") {
    s.ALIGNMENT = TEXTALIGNSTART;  // justified text is shown left-aligned
  } else if (word == "qc") {
    s.ALIGNMENT = TEXTALIGNCENTRE;
  } else if (word == "qr") {
    s.ALIGNMENT = TEXTALIGNEND;
  } else if (word == "li" || word == "fi" || word == "ri") {
    if (hasparameter) (word == "li" ? s.LEFTINDENT : word == "fi" ? s.FIRSTINDENT : s.RIGHTINDENT) = parameter;
  } else {
    *known = false;
    return true;
  }
  RTFVIEW_SYNCPARAGRAPH(r);
  return true;
}

bool RTFVIEW_APPLYCONTROLWORD(READER& r, std::string_view word, int64_t parameter, bool hasparameter) {
  bool known = false;
  if (!RTFVIEW_APPLYSTYLECONTROLWORD(r, word, parameter, hasparameter, &known)) return false;
  if (known) return true;
  if (!RTFVIEW_APPLYTEXTCONTROLWORD(r, word, parameter, hasparameter, &known)) return false;
  if (known) return true;
  // A word none of them knows is ignored with its parameter.
  return RTFVIEW_APPLYPARAGRAPHCONTROLWORD(r, word, parameter, hasparameter, &known);
}

// The word (lower case, at most its first 32 letters kept), its parameter
// and whether one was given; false when no letter follows.
bool RTFVIEW_READCONTROLWORD(std::string_view src, int64_t& pos, int64_t length, char* word, int64_t* wordlength,
                             int64_t* parameter, bool* hasparameter) {
  constexpr int64_t kept = 32;
  *wordlength = 0;
  *parameter = 0;
  *hasparameter = false;
  if (pos >= length || !RTFVIEW_ISALPHA(static_cast<unsigned char>(src[pos]))) return false;
  while (pos < length && RTFVIEW_ISALPHA(static_cast<unsigned char>(src[pos]))) {
    const char c = VDASCIILOWER(src[pos++]);
    // A word longer than any the reader knows stays unknown: its 33rd
    // letter makes it longer than the buffer compares.
    if (*wordlength <= kept) word[(*wordlength)++] = c;
  }
  bool negative = false;
  if (pos < length && src[pos] == '-') {
    negative = true;
    ++pos;
  }
  int64_t value = 0;
  while (pos < length && RTFVIEW_ISDIGIT(static_cast<unsigned char>(src[pos]))) {
    *hasparameter = true;
    if (value <= 999999) value = value * 10 + (src[pos] - '0');
    ++pos;
  }
  *parameter = negative ? -value : value;
  if (pos < length && src[pos] == ' ') ++pos;
  return true;
}

// A word of a \pn group: its style, start and the groups of its texts.
void numberControl(READER& r, std::string_view word, int64_t parameter, bool hasparameter) {
  struct STYLEWORD { std::string_view WORD; int64_t STYLE; };
  static constexpr STYLEWORD STYLEWORDS[] = {
      {"pndec", NUMBERDECIMAL},        {"pnucltr", NUMBERUPPERLETTER}, {"pnlcltr", NUMBERLOWERLETTER},
      {"pnucrm", NUMBERUPPERROMAN},    {"pnlcrm", NUMBERLOWERROMAN},   {"pnlvlblt", NUMBERBULLET},
      {"pnlvlcont", NUMBERNONE}};
  for (const STYLEWORD& w : STYLEWORDS)
    if (word == w.WORD) {
      r.NUMBERSTYLE = w.STYLE;
      return;
    }
  if (word == "pnstart" && hasparameter && parameter >= 0) {
    r.NUMBERSTART = parameter;
  } else if (word == "pnf" && hasparameter && parameter >= 0) {
    r.NUMBERFONT = parameter;
  } else if (word == "pntxtb" || word == "pntxta") {
    r.NUMBERTEXTDEPTH = r.SAVEDCOUNT;
    r.NUMBERTEXTAFTER = word == "pntxta" ? -1 : 0;
  }
}

// A number in letters (1 a, 26 z, 27 aa) or in roman numerals, lower case.
std::string letteredNumber(int64_t n) {
  std::string out;
  for (; n > 0; n = (n - 1) / 26) out.insert(out.begin(), static_cast<char>('a' + (n - 1) % 26));
  return out;
}
std::string romanNumber(int64_t n) {
  struct ROMAN { int64_t VALUE; const char* DIGITS; };
  static constexpr ROMAN ROMANS[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
                                     {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"},
                                     {1, "i"}};
  std::string out;
  if (n > 3999) return std::to_string(n);
  for (const ROMAN& d : ROMANS)
    for (; n >= d.VALUE; n -= d.VALUE) out += d.DIGITS;
  return out;
}

// Whether the last paragraph shows a number already: text that is not all
// white space. White space alone (one writer's list text is spaces and a
// tab) is taken back, so that the number stands where it would.
bool numberShown(RTFVIEWDATA* d) {
  if (d->PARAGRAPHCOUNT < 1) return false;
  RTFVIEWPARAGRAPH& p = d->PARAGRAPHS[d->PARAGRAPHCOUNT - 1];
  if (p.RUNCOUNT == 0) return false;
  const int64_t start = d->RUNS[p.FIRSTRUN].START;
  for (int64_t i = start; i < d->DISPLAYLENGTH; ++i)
    if (d->DISPLAYTEXT[i] != ' ') return true;
  d->DISPLAYLENGTH = start;
  d->RUNCOUNT = p.FIRSTRUN;
  p.RUNCOUNT = 0;
  return false;
}

// The number a \pn group gives its paragraph, shown before the paragraph's
// text (where none is shown yet: a writer that also gives the number as
// text has shown it), followed by a tab. A paragraph after a numbered one
// counts on; any other starts at the group's start.
bool showNumber(READER& r) {
  RTFVIEWDATA* d = r.D;
  if (r.NUMBERSTYLE == NUMBERNONE) return true;
  if (numberShown(d)) return true;
  const int64_t paragraph = d->PARAGRAPHCOUNT > 0 ? d->PARAGRAPHCOUNT - 1 : 0;
  std::string number;
  if (r.NUMBERSTYLE == NUMBERBULLET && r.NUMBERBEFORE.empty() && r.NUMBERAFTER.empty()) {
    if (!RTFVIEW_APPENDCODEPOINT(r, 0x2022)) return false;
  } else if (r.NUMBERSTYLE != NUMBERBULLET) {
    const bool counts = paragraph >= 1 && r.CONTINUESAT == paragraph;
    const int64_t n = counts ? r.NEXTNUMBER : r.NUMBERSTART;
    r.CONTINUESAT = paragraph + 1;
    r.NEXTNUMBER = n + 1;
    switch (r.NUMBERSTYLE) {
      case NUMBERUPPERLETTER:
      case NUMBERLOWERLETTER: number = letteredNumber(n); break;
      case NUMBERUPPERROMAN:
      case NUMBERLOWERROMAN: number = romanNumber(n); break;
      default: number = std::to_string(n); break;
    }
    if (r.NUMBERSTYLE == NUMBERUPPERLETTER || r.NUMBERSTYLE == NUMBERUPPERROMAN)
      for (char& c : number) c = VDASCIIUPPER(c);
  }
  // The texts are in the number's font (a bullet of the Symbol font), the
  // number itself in digits or letters of the paragraph's.
  const int64_t textfont = r.NUMBERFONT >= 0 ? r.NUMBERFONT : r.STATE.FONTNUMBER;
  for (const std::string* part : {&r.NUMBERBEFORE, &number, &r.NUMBERAFTER}) {
    const int64_t font = part == &number ? r.STATE.FONTNUMBER : textfont;
    for (const char c : *part)
      if (!RTFVIEW_APPENDCODEPOINT(r, decodeByteInFont(r, font, static_cast<unsigned char>(c)))) return false;
  }
  return RTFVIEW_APPENDTAB(r);
}

// A control word read, taken as its group's state takes it.
bool takeControlWord(READER& r, std::string_view word, int64_t parameter, bool hasparameter, int64_t& pos,
                     int64_t length) {
  RTFVIEWPARSERSTATE& s = r.STATE;
  bool ok = true;
  if (word == "bin" && hasparameter) {
    if (parameter < 0 || parameter > length - pos) return RTFVIEW_SETERROR(r.D, BINARYCOUNT);
    pos += parameter;
  } else if (!s.SKIPGROUP && (word == "fonttbl" || word == "colortbl")) {
    s.TABLEKIND = word == "fonttbl" ? RTFVIEWTABLE_FONTS : RTFVIEWTABLE_COLORS;
    s.SKIPGROUP = -1;
  } else if (s.TABLEKIND != RTFVIEWTABLE_NONE) {
    ok = RTFVIEW_TABLECONTROL(r, word, parameter, hasparameter);
  } else if (r.NUMBERDEPTH > 0) {
    numberControl(r, word, parameter, hasparameter);
  } else if (!s.SKIPGROUP && word == "pn") {
    // A paragraph number, as older writers give it (with "\*" or without):
    // read for its style and texts, shown as the paragraph's first text.
    s.SKIPGROUP = -1;
    r.NUMBERDEPTH = r.SAVEDCOUNT;
    r.NUMBERSTYLE = NUMBERDECIMAL;
    r.NUMBERSTART = 1;
    r.NUMBERTEXTDEPTH = 0;
    r.NUMBERFONT = -1;
    r.NUMBERBEFORE.clear();
    r.NUMBERAFTER.clear();
  } else if (!s.SKIPGROUP) {
    if ((s.IGNORABLEPENDING && !shownDestination(word)) || RTFVIEW_ISDESTINATION(word))
      s.SKIPGROUP = -1;
    else
      ok = RTFVIEW_APPLYCONTROLWORD(r, word, parameter, hasparameter);
  }
  s.IGNORABLEPENDING = 0;
  return ok;
}

bool RTFVIEW_PARSECONTROLWORD(READER& r, std::string_view src, int64_t& pos, int64_t length) {
  char buffer[33];
  int64_t wordlength = 0, parameter = 0;
  bool hasparameter = false;
  if (!RTFVIEW_READCONTROLWORD(src, pos, length, buffer, &wordlength, &parameter, &hasparameter)) return true;
  return takeControlWord(r, std::string_view(buffer, static_cast<size_t>(wordlength)), parameter, hasparameter,
                         pos, length);
}

bool RTFVIEW_PARSECONTROLSYMBOL(READER& r, std::string_view src, int64_t& pos, int64_t length) {
  RTFVIEWPARSERSTATE& s = r.STATE;
  const unsigned char c = static_cast<unsigned char>(src[pos++]);
  if (c == '*') {
    s.IGNORABLEPENDING = -1;
    return true;
  }
  // A backslash before a line break is a paragraph's end, as the format
  // defines it; one writer ends every line of its text so.
  if (c == '\n' || c == '\r') return takeControlWord(r, "par", 0, false, pos, length);
  s.IGNORABLEPENDING = 0;
  int64_t cp = -1;
  if (c == '\'') {
    if (length - pos < 2) return RTFVIEW_SETERROR(r.D, HEXEND);
    const int64_t high = RTFVIEW_HEXVALUE(static_cast<unsigned char>(src[pos]));
    const int64_t low = RTFVIEW_HEXVALUE(static_cast<unsigned char>(src[pos + 1]));
    if (high < 0 || low < 0) return RTFVIEW_SETERROR(r.D, HEXINVALID);
    pos += 2;
    if (r.NUMBERTEXTDEPTH > 0) {
      // A number's text keeps its bytes, decoded when it is shown.
      std::string& text = r.NUMBERTEXTAFTER ? r.NUMBERAFTER : r.NUMBERBEFORE;
      if (text.size() < MAXNUMBERTEXT) text.push_back(static_cast<char>(high * 16 + low));
      return true;
    }
    cp = decodeByte(r, high * 16 + low);
  } else if (c == '\\' || c == '{' || c == '}') {
    cp = c;
  } else if (c == '~') {
    cp = ' ';
  } else if (c == '_') {
    cp = '-';
  }
  if (cp < 0) return true;  // an optional hyphen, a line break, ...: ignored
  return consumeFallback(s) || RTFVIEW_APPENDCODEPOINT(r, cp);
}

bool RTFVIEW_PARSETEXTCHARACTER(READER& r, int64_t& pos, unsigned char c) {
  RTFVIEWPARSERSTATE& s = r.STATE;
  ++pos;
  s.IGNORABLEPENDING = 0;
  if (s.TABLEKIND != RTFVIEWTABLE_NONE) return RTFVIEW_TABLECHARACTER(r, c);
  if (r.NUMBERTEXTDEPTH > 0) {
    std::string& text = r.NUMBERTEXTAFTER ? r.NUMBERAFTER : r.NUMBERBEFORE;
    if (c >= 32 && text.size() < MAXNUMBERTEXT) text.push_back(static_cast<char>(c));
    return true;
  }
  if (consumeFallback(s) || s.SKIPGROUP || c == 0) return true;
  // A tab character in the text is a tab, as \tab is.
  if (c == '\t') return RTFVIEW_APPENDTAB(r);
  return RTFVIEW_APPENDCODEPOINT(r, decodeByte(r, c));
}

bool openGroup(READER& r) {
  if (r.SAVEDCOUNT >= RTFVIEW_MAXGROUPDEPTH) return RTFVIEW_SETERROR(r.D, NESTINGLIMIT);
  r.SAVED[r.SAVEDCOUNT++] = r.STATE;
  return true;
}

// Whether anything but line breaks (or the zero bytes some writers pad a
// file with) follows: a group that ends the document leaves its last
// paragraph as it was.
bool moreFollows(std::string_view rest) {
  for (char c : rest)
    if (c != '\r' && c != '\n' && c != '\0') return true;
  return false;
}

bool closeGroup(READER& r, std::string_view rest) {
  RTFVIEWDATA* d = r.D;
  if (r.SAVEDCOUNT < 1) return RTFVIEW_SETERROR(d, UNMATCHEDCLOSING);
  if (r.SAVEDCOUNT == 1 && d->PENDINGHIGHSURROGATE && !r.STATE.SKIPGROUP) {
    d->PENDINGHIGHSURROGATE = 0;
    if (!RTFVIEW_APPENDCODEPOINT(r, REPLACEMENT)) return false;
  }
  const bool wasintable = r.STATE.TABLEKIND != RTFVIEWTABLE_NONE;
  r.STATE = r.SAVED[--r.SAVEDCOUNT];
  if (r.NUMBERTEXTDEPTH > r.SAVEDCOUNT) r.NUMBERTEXTDEPTH = 0;
  if (r.NUMBERDEPTH > r.SAVEDCOUNT) {
    r.NUMBERDEPTH = 0;
    if (!showNumber(r)) return false;
  }
  // The font table is now known: fonts resolved before it must be worked
  // out again.
  if (wasintable && r.STATE.TABLEKIND == RTFVIEWTABLE_NONE) r.STATE.RESOLVEDFONT = -1;
  // The paragraph goes on in the restored state ("{\qc Title}\par" is not
  // centred), in a text without a header too, where the group's end leaves
  // no group open; only a group that ends the whole text leaves it be.
  if (r.SAVEDCOUNT > 0 || moreFollows(rest)) RTFVIEW_SYNCPARAGRAPH(r);
  return true;
}

// A reader is about 64 group states: too large for the stack of a fuzzing
// or sanitised build, so it lives on the heap for the one read.
struct READERHOLDER {
  READER* R;
  explicit READERHOLDER(RTFVIEWDATA* d) : R(new (std::nothrow) READER()) {
    if (R)
      R->D = d;
    else
      RTFVIEW_SETERROR(d, OUTPUTLIMIT);  // no memory for the read: nothing can be shown
  }
  ~READERHOLDER() { delete R; }
  READERHOLDER(const READERHOLDER&) = delete;
  READERHOLDER& operator=(const READERHOLDER&) = delete;
};

// The state a read starts in (regular, left-aligned, at the given size in
// half-points), and its first paragraph.
bool startRead(READERHOLDER& holder, int64_t halfpoints) {
  if (!holder.R) return false;
  READER& r = *holder.R;
  r.CODEPAGE = CP1252;
  r.PAGEFONT = -1;
  r.NUMBERFONT = -1;
  r.STATE.UNICODESKIP = 1;
  r.STATE.FONTSIZE = halfpoints;
  r.STATE.RESOLVEDFONT = -1;
  r.STATE.ENTRYFONTNUMBER = -1;
  return RTFVIEW_STARTPARAGRAPH(r);
}

}  // namespace

int64_t RTFVIEW_DECODECP1252(int64_t byte) { return CODEPAGE_DECODEBYTE(CP1252, byte); }

int64_t RTFVIEW_FONTPERCENT(int64_t font, int64_t halfpoints) {
  int64_t p = BACKEND_GETFONTPOINTSIZE(font);
  if (p < 1) p = 10;
  const int64_t percent = (halfpoints * 50 + p / 2) / p;
  return percent < 25 ? 25 : percent > 900 ? 900 : percent;
}

bool RTFVIEW_PARSERTF(RTFVIEWDATA* d, std::string_view source) {
  READERHOLDER holder(d);
  if (!startRead(holder, 24)) return false;
  READER& r = *holder.R;
  const auto length = static_cast<int64_t>(source.size());
  int64_t pos = 0;
  while (pos < length) {
    const auto c = static_cast<unsigned char>(source[pos]);
    bool ok = true;
    if (c == '{') {
      ok = openGroup(r);
      ++pos;
    } else if (c == '}') {
      ++pos;
      ok = closeGroup(r, source.substr(static_cast<size_t>(pos)));
    } else if (c == '\\') {
      ++pos;
      if (pos >= length) break;  // a lone backslash at the end
      if (RTFVIEW_ISALPHA(static_cast<unsigned char>(source[pos])))
        ok = RTFVIEW_PARSECONTROLWORD(r, source, pos, length);
      else
        ok = RTFVIEW_PARSECONTROLSYMBOL(r, source, pos, length);
    } else if (c == '\r' || c == '\n') {
      ++pos;
    } else {
      ok = RTFVIEW_PARSETEXTCHARACTER(r, pos, c);
    }
    if (!ok || !d->ERRORTEXT.empty()) return false;
  }
  if (r.SAVEDCOUNT > 0) return RTFVIEW_SETERROR(d, UNMATCHEDOPENING);
  // A high surrogate left at the end outside every group shows as U+FFFD,
  // as it does at the end of the outermost group.
  if (d->PENDINGHIGHSURROGATE && !r.STATE.SKIPGROUP) {
    d->PENDINGHIGHSURROGATE = 0;
    if (!RTFVIEW_APPENDCODEPOINT(r, REPLACEMENT)) return false;
  }
  return true;
}

bool RTFVIEW_PARSEPLAINTEXT(RTFVIEWDATA* d, std::string_view text) {
  READERHOLDER holder(d);
  if (!startRead(holder, 20)) return false;
  READER& r = *holder.R;
  const auto length = static_cast<int64_t>(text.size());
  int64_t pos = 0;
  while (pos < length) {
    const int64_t before = pos;
    const int64_t cp = BACKEND_READUTF8CODEPOINT(text, &pos);
    if (pos <= before) pos = before + 1;  // a zero byte reads as 0 without moving on
    bool ok = true;
    if (cp == '\r') {
      if (pos < length && text[pos] == '\n') ++pos;
      ok = RTFVIEW_STARTPARAGRAPH(r);
    } else if (cp == '\n') {
      ok = RTFVIEW_STARTPARAGRAPH(r);
    } else if (cp == '\t') {
      ok = RTFVIEW_APPENDTAB(r);
    } else if (cp != 0) {
      ok = RTFVIEW_APPENDCODEPOINT(r, cp);
    }
    if (!ok) return false;
  }
  return true;
}
