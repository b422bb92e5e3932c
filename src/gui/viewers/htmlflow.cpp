// The HTML viewer's flow layout primitives.
#include <algorithm>
#include <cmath>
#include <new>

#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmllayout.h"
#include "gui/viewers/htmlpaths.h"
#include "gui/viewers/htmltext.h"
#include "imaging/rasterimage.h"
#include "platform/text.h"
#include "platform/theme.h"

namespace {

constexpr const char* ITEMLIMIT = "HTML layout reached the 65,536 item safety limit";
constexpr const char* IMAGELIMIT = "HTML images exceed the 33,554,432 pixel document safety limit";
constexpr const char* NOTEXTITEM = "unable to allocate an HTML layout item";
constexpr const char* NOIMAGEITEM = "unable to allocate an HTML image item";
constexpr const char* NORULEITEM = "unable to allocate an HTML rule item";
constexpr const char* NOCELLITEM = "unable to allocate an HTML table cell item";

// An empty line still advances by this much; so does a text item whose face
// reports no height.
constexpr int64_t MINIMUMLINE = 14;
constexpr int64_t RULEOFFSET = 4, RULEADVANCE = 10;
constexpr int64_t ROLEBORDER = 0;
constexpr int64_t PRETABSTOP = 8;
// The no-break spaces of UTF-8 text: U+00A0 and the narrow U+202F.
constexpr std::string_view NOBREAKSPACES[] = {"\xC2\xA0", "\xE2\x80\xAF"};
constexpr std::string_view SOFTHYPHEN = "\xC2\xAD";

void fail(HTMLVIEWLAYOUTSTATE& s, const char* message) {
  s.DOCUMENT->LAYOUTFAILED = -1;
  HTMLVIEW_SETERROR(s.DOCUMENT, message);
}

// A zeroed item of the kind appended to the list; null at the item limit or
// when memory runs out, with the document's failure recorded.
HTMLVIEWITEM* appendItem(HTMLVIEWLAYOUTSTATE& s, int64_t kind, const char* nomemory) {
  HTMLVIEWDATA* d = s.DOCUMENT;
  if (d->ITEMCOUNT >= HTMLVIEW_MAXITEMS) {
    fail(s, ITEMLIMIT);
    return nullptr;
  }
  auto* item = new (std::nothrow) HTMLVIEWITEM();
  if (!item) {
    fail(s, nomemory);
    return nullptr;
  }
  item->KIND = kind;
  if (d->LASTITEM)
    d->LASTITEM->NEXT = item;
  else
    d->FIRSTITEM = item;
  d->LASTITEM = item;
  ++d->ITEMCOUNT;
  return item;
}

}  // namespace

// Text without a no-break space or a soft hyphen (nearly all) goes through
// the step whole.
std::string htmlDisplaySafeKeepingNoBreak(std::string_view text) {
  struct KEPT { std::string_view CHARACTER; char MARKER; };
  static constexpr KEPT KEPTCHARACTERS[] = {
      {NOBREAKSPACES[0], HTMLVIEW_NOBREAK}, {NOBREAKSPACES[1], HTMLVIEW_NOBREAK}, {SOFTHYPHEN, HTMLVIEW_SOFTHYPHEN}};
  const auto next = [text](size_t from, size_t* length, char* marker) {
    size_t found = std::string_view::npos;
    for (const KEPT& k : KEPTCHARACTERS) {
      const size_t at = text.find(k.CHARACTER, from);
      if (at < found) {
        found = at;
        *length = k.CHARACTER.size();
        *marker = k.MARKER;
      }
    }
    return found;
  };
  size_t length = 0;
  char marker = 0;
  size_t at = next(0, &length, &marker);
  if (at == std::string_view::npos) return HTMLVIEW_DISPLAYSAFETEXT(text);
  std::string out;
  size_t from = 0;
  for (; at != std::string_view::npos; at = next(from, &length, &marker)) {
    out += HTMLVIEW_DISPLAYSAFETEXT(text.substr(from, at - from));
    out.push_back(marker);
    from = at + length;
  }
  out += HTMLVIEW_DISPLAYSAFETEXT(text.substr(from));
  return out;
}

namespace {

bool itemLimitReached(HTMLVIEWLAYOUTSTATE& s) {
  if (s.DOCUMENT->ITEMCOUNT < HTMLVIEW_MAXITEMS) return false;
  fail(s, ITEMLIMIT);
  return true;
}

// Whether a piece laid out now goes on the word the last piece began: no
// white space and nothing else came between them, and that piece ended
// inside its word (a list marker is a word of its own).
bool continuesWord(const HTMLVIEWLAYOUTSTATE& s) {
  const HTMLVIEWDATA* d = s.DOCUMENT;
  if (s.PENDINGSPACE || !s.LINEHASCONTENT || !s.WORDFIRSTITEM || d->LASTITEM != s.WORDLASTITEM) return false;
  return s.WORDLASTITEM != s.LISTMARKER && s.WORDPLAINSTART <= d->PLAINTEXT.size();
}

// The last item begins a word at the offset of its text.
void startWord(HTMLVIEWLAYOUTSTATE& s, size_t offset) {
  HTMLVIEWDATA* d = s.DOCUMENT;
  s.WORDFIRSTITEM = d->LASTITEM;
  s.WORDLASTITEM = d->LASTITEM;
  s.WORDOFFSET = static_cast<int64_t>(offset);
  s.WORDSPACED = 0;
  s.WORDPLAINSTART = d->PLAINTEXT.size() - (d->LASTITEM->TEXT.size() - offset);
}

// The earlier pieces of the word at the pen, moved to the start of a new
// line; false when the word began its line, so that no break before it
// helps.
bool carryWord(HTMLVIEWLAYOUTSTATE& s) {
  HTMLVIEWDATA* d = s.DOCUMENT;
  HTMLVIEWITEM* first = s.WORDFIRSTITEM;
  HTMLVIEWITEM* before = nullptr;
  if (s.WORDOFFSET > 0 && static_cast<size_t>(s.WORDOFFSET) < first->TEXT.size()) {
    // The word begins inside its first item (preformatted text after its
    // spaces): the item is cut in two, and what stands before the word
    // stays on the line.
    if (d->ITEMCOUNT >= HTMLVIEW_MAXITEMS) return false;
    auto* tail = new (std::nothrow) HTMLVIEWITEM(*first);
    if (!tail) return false;
    const auto at = static_cast<size_t>(s.WORDOFFSET);
    tail->TEXT = first->TEXT.substr(at);
    first->TEXT.resize(at);
    first->WIDTH = BACKEND_GETTEXTWIDTHSCALEDFONT(first->TEXT, first->FONT, first->SCALEX);
    tail->WIDTH = BACKEND_GETTEXTWIDTHSCALEDFONT(tail->TEXT, tail->FONT, tail->SCALEX);
    tail->X = first->X + first->WIDTH;
    tail->NEXT = first->NEXT;
    first->NEXT = tail;
    if (d->LASTITEM == first) d->LASTITEM = tail;
    if (s.WORDLASTITEM == first) s.WORDLASTITEM = tail;
    ++d->ITEMCOUNT;
    before = first;
    first = tail;
  } else {
    before = s.LINEFIRSTITEM;
    while (before && before->NEXT != first) before = before->NEXT;
    if (!before) return false;
  }
  s.WORDOFFSET = 0;
  HTMLVIEWITEM* last = d->LASTITEM;
  // The line ends before the word: its height and its alignment are those
  // of what stays on it.
  before->NEXT = nullptr;
  d->LASTITEM = before;
  s.LINEHEIGHT = 0;
  for (const HTMLVIEWITEM* item = s.LINEFIRSTITEM; item; item = item->NEXT)
    if (item->HEIGHT > s.LINEHEIGHT) s.LINEHEIGHT = item->HEIGHT;
  std::string plain = d->PLAINTEXT.substr(s.WORDPLAINSTART);
  d->PLAINTEXT.resize(s.WORDPLAINSTART);
  // The space before the word is where the line breaks: it goes nowhere.
  if (s.WORDSPACED && !first->TEXT.empty() && first->TEXT[0] == ' ') {
    const int64_t space = BACKEND_GETTEXTWIDTHSCALEDFONT(" ", first->FONT, first->SCALEX);
    first->TEXT.erase(0, 1);
    first->WIDTH -= space;
    first->X += space;
    if (!plain.empty() && plain[0] == ' ') plain.erase(0, 1);
  }
  s.WORDSPACED = 0;
  const int64_t from = first->X, end = s.PENX;
  HTMLVIEW_NEXTLINE(s, 0);
  before->NEXT = first;
  d->LASTITEM = last;
  const int64_t shift = s.PENX - from;
  for (HTMLVIEWITEM* item = first; item; item = item->NEXT) {
    item->X += shift;
    item->Y = s.PENY;
    if (item->HEIGHT > s.LINEHEIGHT) s.LINEHEIGHT = item->HEIGHT;
  }
  s.PENX = end + shift;
  s.LINEFIRSTITEM = first;
  s.LINEHASCONTENT = -1;
  s.WORDFIRSTITEM = first;
  s.WORDPLAINSTART = d->PLAINTEXT.size();
  d->PLAINTEXT += plain;
  return true;
}


}  // namespace

int64_t HTMLVIEW_TEXTWIDTH(const HTMLVIEWLAYOUTSTYLE& style, std::string_view text) {
  return BACKEND_GETTEXTWIDTHSCALEDFONT(text, style.FONT, style.SCALEX);
}

int64_t HTMLVIEW_TEXTHEIGHT(const HTMLVIEWLAYOUTSTYLE& style) {
  return BACKEND_GETTEXTHEIGHTSCALEDFONT(style.FONT, style.SCALEY);
}

bool HTMLVIEW_ADDTEXTITEM(HTMLVIEWLAYOUTSTATE& s, std::string_view text) {
  if (text.empty()) return true;
  HTMLVIEWITEM* item = appendItem(s, HTMLVIEW_ITEMTEXT, NOTEXTITEM);
  if (!item) return false;
  const HTMLVIEWLAYOUTSTYLE& st = s.STYLE;
  const int64_t height = HTMLVIEW_TEXTHEIGHT(st);
  item->X = s.PENX;
  item->Y = s.PENY;
  item->WIDTH = HTMLVIEW_TEXTWIDTH(st, text);
  item->HEIGHT = height < 1 ? MINIMUMLINE : height;
  item->FONT = st.FONT;
  item->SCALEX = st.SCALEX;
  item->SCALEY = st.SCALEY;
  item->UNDERLINE = st.UNDERLINE;
  item->TEXTBACKGROUND = st.TEXTBACKGROUND;
  item->COLOR = st.COLOR;
  item->BACKGROUNDCOLOR = st.BACKGROUNDCOLOR;
  item->LINK = st.LINK;
  item->TEXT.assign(text);
  if (!s.LINEFIRSTITEM) s.LINEFIRSTITEM = item;
  s.PENX += item->WIDTH;
  if (item->HEIGHT > s.LINEHEIGHT) s.LINEHEIGHT = item->HEIGHT;
  s.LINEHASCONTENT = -1;
  HTMLVIEW_APPENDPLAIN(s.DOCUMENT, text);
  return true;
}

void HTMLVIEW_ALIGNCURRENTLINE(HTMLVIEWLAYOUTSTATE& s) {
  if (!s.LINEFIRSTITEM || s.STYLE.ALIGNMENT == TEXTALIGNSTART) return;
  const int64_t available = s.RIGHTEDGE - s.STYLE.LEFTEDGE;
  const int64_t used = s.PENX - s.STYLE.LEFTEDGE;
  if (used >= available) return;
  const int64_t free = available - used;
  const int64_t offset = s.STYLE.ALIGNMENT == TEXTALIGNCENTRE ? free / 2 : s.STYLE.ALIGNMENT == TEXTALIGNEND ? free : 0;
  // The line's items are the last ones of the list, from its first on.
  for (HTMLVIEWITEM* item = s.LINEFIRSTITEM; item; item = item->NEXT) item->X += offset;
}

void HTMLVIEW_NEXTLINE(HTMLVIEWLAYOUTSTATE& s, int64_t extra) {
  HTMLVIEW_ALIGNCURRENTLINE(s);
  const int64_t height = s.LINEHEIGHT <= 13 ? MINIMUMLINE : s.LINEHEIGHT;
  s.PENY += height + extra;
  s.PENX = s.STYLE.LEFTEDGE;
  s.LINEHEIGHT = 0;
  s.LINEHASCONTENT = s.PENDINGSPACE = 0;
  s.LINEFIRSTITEM = nullptr;
  s.WORDFIRSTITEM = nullptr;
  s.WORDLASTITEM = nullptr;
  s.PRECOLUMN = 0;
  HTMLVIEWDATA* d = s.DOCUMENT;
  if (s.INTABLE && s.CELLOPEN) {
    // Inside a data cell a line end is a space of the cell's text.
    if (!d->PLAINTEXT.empty() && !HTMLVIEW_ISWHITESPACE(d->PLAINTEXT.back())) HTMLVIEW_APPENDPLAIN(d, " ");
  } else {
    HTMLVIEW_APPENDPLAINLINE(d);
  }
}

void HTMLVIEW_BEGINBLOCK(HTMLVIEWLAYOUTSTATE& s, int64_t spacing) {
  if (s.LINEHASCONTENT) HTMLVIEW_NEXTLINE(s, 0);
  // No space above the first block of the document.
  if (s.PENY > 0) s.PENY += spacing;
  s.PENX = s.STYLE.LEFTEDGE;
}

void HTMLVIEW_ENDBLOCK(HTMLVIEWLAYOUTSTATE& s, int64_t spacing) {
  if (s.LINEHASCONTENT) {
    HTMLVIEW_NEXTLINE(s, spacing);
  } else {
    s.PENY += spacing;
    HTMLVIEW_APPENDPLAINLINE(s.DOCUMENT);
  }
}

bool HTMLVIEW_ADDWORD(HTMLVIEWLAYOUTSTATE& s, std::string_view word) {
  if (word.empty()) return true;
  const bool continues = continuesWord(s);
  std::string piece(word);
  int64_t w = HTMLVIEW_TEXTWIDTH(s.STYLE, word);
  // A marker ends in its own space: the white space between an item's tag
  // and its text adds none.
  if (s.PENDINGSPACE && s.LINEHASCONTENT && !htmlLineHoldsOnlyMarker(s)) {
    const int64_t space = HTMLVIEW_TEXTWIDTH(s.STYLE, " ");
    if (s.PENX + space + w > s.RIGHTEDGE) {
      HTMLVIEW_NEXTLINE(s, 0);
    } else {
      piece.insert(0, 1, ' ');
      w += space;
    }
  }
  // A piece of a word that began the line is cut where the edge falls:
  // the word is longer than the line.
  bool cut = false;
  if (s.LINEHASCONTENT && s.PENX + w > s.RIGHTEDGE) {
    if (!continues) {
      HTMLVIEW_NEXTLINE(s, 0);
      piece.assign(word);
      w = HTMLVIEW_TEXTWIDTH(s.STYLE, word);
    } else if (!carryWord(s)) {
      cut = true;
    }
  }
  s.PENDINGSPACE = 0;
  const bool spaced = piece.size() > word.size();
  const bool fitted = cut || (s.PENX + w > s.RIGHTEDGE && word.size() > 1);
  if (!(fitted ? HTMLVIEW_ADDRAWFITTED(s, word) : HTMLVIEW_ADDTEXTITEM(s, piece))) return false;
  HTMLVIEWDATA* d = s.DOCUMENT;
  if (!continues || fitted) {
    startWord(s, 0);
    s.WORDSPACED = spaced && !fitted ? -1 : 0;
  }
  s.WORDLASTITEM = d->LASTITEM;
  return true;
}

bool HTMLVIEW_ADDRAWFITTED(HTMLVIEWLAYOUTSTATE& s, std::string_view text) {
  // The width of ASCII text is the sum of its characters' widths, so the
  // buffer's width grows by each byte's instead of being measured whole
  // for every byte (which made a long preformatted line cost the square of
  // its length). A byte outside ASCII may join the ones around it into one
  // character: from there on the buffer is measured whole, as it always was.
  std::string buffer;
  int64_t bufferwidth = 0;
  bool ascii = true;
  for (char c : text) {
    const int64_t w = HTMLVIEW_TEXTWIDTH(s.STYLE, std::string_view(&c, 1));
    if (s.PENX > s.STYLE.LEFTEDGE && s.PENX + w > s.RIGHTEDGE) {
      if (!buffer.empty()) {
        if (!HTMLVIEW_ADDTEXTITEM(s, buffer)) return false;
        buffer.clear();
        bufferwidth = 0;
        ascii = true;
      }
      HTMLVIEW_NEXTLINE(s, 0);
    }
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!buffer.empty()) {
      const int64_t joined = ascii ? bufferwidth + w : HTMLVIEW_TEXTWIDTH(s.STYLE, buffer + c);
      if (s.PENX + joined > s.RIGHTEDGE) {
        if (!HTMLVIEW_ADDTEXTITEM(s, buffer)) return false;
        buffer.clear();
        bufferwidth = 0;
        ascii = static_cast<unsigned char>(c) < 0x80;
        HTMLVIEW_NEXTLINE(s, 0);
      }
    }
    buffer.push_back(c);
    bufferwidth += w;
  }
  return buffer.empty() || HTMLVIEW_ADDTEXTITEM(s, buffer);
}

namespace {

// The width of a word's text from `from` on without its soft hyphens.
int64_t widthWithoutSoftHyphens(const HTMLVIEWLAYOUTSTATE& s, std::string_view word, size_t from) {
  std::string joined;
  for (size_t k = from; k < word.size(); ++k)
    if (word[k] != HTMLVIEW_SOFTHYPHEN) joined.push_back(word[k]);
  return HTMLVIEW_TEXTWIDTH(s.STYLE, joined);
}

// A word whose soft hyphens are where it may break: a piece that does not
// fit after the one before it goes to the next line, and the line it
// leaves ends in a hyphen. A break is taken only where its hyphen fits: a
// piece that would fit but leave no room for the hyphen after it, where the
// rest of the word does not fit either, goes to the next line itself (the
// word's first piece with the word). The plain text keeps the word without
// hyphens.
bool addHyphenatedWord(HTMLVIEWLAYOUTSTATE& s, std::string_view word) {
  size_t mark = word.find(HTMLVIEW_SOFTHYPHEN);
  if (mark == std::string_view::npos) return HTMLVIEW_ADDWORD(s, word);
  const int64_t hyphen = HTMLVIEW_TEXTWIDTH(s.STYLE, "-");
  // Whether a piece ending at a break opportunity, from the pen on (after
  // `space`), leaves the hyphen no room where the rest of the word from
  // the piece's start does not fit either.
  const auto hyphenWouldNotFit = [&](std::string_view piece, size_t from, int64_t space) {
    const int64_t pen = s.PENX + space;
    return pen + HTMLVIEW_TEXTWIDTH(s.STYLE, piece) + hyphen > s.RIGHTEDGE &&
           pen + widthWithoutSoftHyphens(s, word, from) > s.RIGHTEDGE;
  };
  if (s.LINEHASCONTENT && !continuesWord(s) && !htmlLineHoldsOnlyMarker(s)) {
    const int64_t space = s.PENDINGSPACE ? HTMLVIEW_TEXTWIDTH(s.STYLE, " ") : 0;
    if (hyphenWouldNotFit(word.substr(0, mark), 0, space)) HTMLVIEW_NEXTLINE(s, 0);
  }
  if (!HTMLVIEW_ADDWORD(s, word.substr(0, mark))) return false;
  while (mark != std::string_view::npos) {
    const size_t from = mark + 1;
    mark = word.find(HTMLVIEW_SOFTHYPHEN, from);
    const std::string_view piece = word.substr(from, mark == std::string_view::npos ? mark : mark - from);
    if (piece.empty()) continue;
    HTMLVIEWITEM* last = s.DOCUMENT->LASTITEM;
    const bool breaks = s.PENX + HTMLVIEW_TEXTWIDTH(s.STYLE, piece) > s.RIGHTEDGE ||
                        (mark != std::string_view::npos && hyphenWouldNotFit(piece, from, 0));
    if (s.LINEHASCONTENT && !s.PENDINGSPACE && breaks) {
      if (last && last == s.WORDLASTITEM && last->KIND == HTMLVIEW_ITEMTEXT && s.PENX + hyphen <= s.RIGHTEDGE) {
        last->TEXT += '-';
        const int64_t width = BACKEND_GETTEXTWIDTHSCALEDFONT(last->TEXT, last->FONT, last->SCALEX);
        s.PENX += width - last->WIDTH;
        last->WIDTH = width;
      }
      HTMLVIEW_NEXTLINE(s, 0);
    }
    // The word starts over at the break opportunity: a piece that does not
    // fit later carries only itself to the next line.
    s.WORDFIRSTITEM = nullptr;
    if (!HTMLVIEW_ADDWORD(s, piece)) return false;
  }
  return true;
}

}  // namespace

void HTMLVIEW_LAYOUTNORMALTEXT(HTMLVIEWLAYOUTSTATE& s, std::string_view text, bool decode) {
  std::string decoded = decode ? HTMLVIEW_DECODEENTITIES(text) : std::string(text);
  if (s.STYLE.SIGNFONT) decoded = htmlSignFontText(decoded, s.STYLE.SIGNFONT);
  const std::string safe = htmlDisplaySafeKeepingNoBreak(decoded);
  std::string word;
  size_t i = 0;
  while (i < safe.size()) {
    if (HTMLVIEW_ISWHITESPACE(safe[i])) {
      s.PENDINGSPACE = -1;
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < safe.size() && !HTMLVIEW_ISWHITESPACE(safe[i])) ++i;
    word.assign(safe, start, i - start);
    std::replace(word.begin(), word.end(), HTMLVIEW_NOBREAK, ' ');
    if (!addHyphenatedWord(s, word)) return;
  }
}

namespace {

// One source line of preformatted text from the pen on. It breaks at the
// right edge where its spaces are, as wrapped preformatted text does (the
// spaces at the break go nowhere); only a run longer than the line is cut
// between two characters.
bool addPreformattedLine(HTMLVIEWLAYOUTSTATE& s, std::string_view line) {
  HTMLVIEWDATA* d = s.DOCUMENT;
  // A first run with no space before it goes on the word that the text
  // before it ended in (a highlighted token of a code sample, "(" and a
  // linked type name): the two move to the next line together.
  bool joined = continuesWord(s);
  std::string buffer;
  int64_t width = 0;
  size_t wordat = std::string::npos;  // where the buffer's last word begins in it
  const auto flush = [&]() {
    if (buffer.empty()) return true;
    if (!HTMLVIEW_ADDTEXTITEM(s, buffer)) return false;
    if (buffer.back() == ' ')
      s.WORDFIRSTITEM = nullptr;
    else if (!(joined && wordat == 0))
      startWord(s, wordat);
    s.WORDLASTITEM = d->LASTITEM;
    joined = false;
    buffer.clear();
    width = 0;
    wordat = std::string::npos;
    return true;
  };
  const auto cut = [&](std::string_view run) {
    if (!HTMLVIEW_ADDRAWFITTED(s, run)) return false;
    startWord(s, 0);
    return true;
  };
  size_t i = 0;
  while (i < line.size()) {
    const bool spaces = line[i] == ' ';
    const size_t start = i;
    while (i < line.size() && (line[i] == ' ') == spaces) ++i;
    const std::string_view run = line.substr(start, i - start);
    const int64_t w = HTMLVIEW_TEXTWIDTH(s.STYLE, run);
    if (s.PENX + width + w <= s.RIGHTEDGE) {
      if (!spaces) wordat = buffer.size();
      buffer.append(run);
      width += w;
      continue;
    }
    if (!spaces && joined && start == 0) {
      // The word before moves with this run, or, where it began its line,
      // is cut where the edge falls.
      if (carryWord(s) && s.PENX + w <= s.RIGHTEDGE) {
        buffer.assign(run);
        width = w;
        wordat = 0;
        continue;
      }
      joined = false;
      if (!cut(run)) return false;
      continue;
    }
    if (!flush()) return false;
    if (s.PENX > s.STYLE.LEFTEDGE) HTMLVIEW_NEXTLINE(s, 0);
    if (spaces) continue;
    if (s.PENX + w > s.RIGHTEDGE) {
      if (!cut(run)) return false;
    } else {
      buffer.assign(run);
      width = w;
      wordat = 0;
    }
  }
  return flush();
}

}  // namespace

void HTMLVIEW_LAYOUTPRETEXT(HTMLVIEWLAYOUTSTATE& s, std::string_view text) {
  std::string decoded = HTMLVIEW_DECODEENTITIES(text);
  if (s.STYLE.SIGNFONT) decoded = htmlSignFontText(decoded, s.STYLE.SIGNFONT);
  const std::string safe = HTMLVIEW_DISPLAYSAFETEXT(decoded);
  // Preformatted text inside a line (a code element with its own white
  // space) takes the space that the source had before it.
  if (s.PENDINGSPACE && s.LINEHASCONTENT && !htmlLineHoldsOnlyMarker(s) && !safe.empty()) {
    s.PENDINGSPACE = 0;
    if (!addPreformattedLine(s, " ")) return;
  }
  s.PENDINGSPACE = 0;
  size_t start = 0;
  while (true) {
    const size_t feed = safe.find('\n', start);
    const std::string_view raw =
        std::string_view(safe).substr(start, feed == std::string::npos ? std::string::npos : feed - start);
    // A tab moves to the next multiple of eight columns of the source line,
    // which may have begun in an earlier run of text (a highlighted token).
    std::string line;
    const int64_t column = s.PRECOLUMN;
    for (char c : raw) {
      if (c == '\t')
        line.append(static_cast<size_t>(PRETABSTOP - (column + static_cast<int64_t>(line.size())) % PRETABSTOP), ' ');
      else if (c != '\r')
        line.push_back(c);
    }
    if (!line.empty() && !addPreformattedLine(s, line)) return;
    // A line broken at the right edge keeps its source columns.
    s.PRECOLUMN = column + static_cast<int64_t>(line.size());
    // Only the source's own line ends end a line: a run of text between two
    // tags (a highlighted token of a code sample) goes on where the last
    // one stopped.
    if (feed == std::string::npos) return;
    HTMLVIEW_NEXTLINE(s, 0);
    start = feed + 1;
  }
}

HTMLVIEWIMAGEDECODE::~HTMLVIEWIMAGEDECODE() { RASTERIMAGE_DESTROYLOADJOB(JOB); }

void HTMLVIEW_RESETIMAGEDECODE(HTMLVIEWIMAGEDECODE& decode) {
  RASTERIMAGE_DESTROYLOADJOB(decode.JOB);
  decode.JOB = nullptr;
  decode.AT = 0;
  decode.PATH.clear();
}

void HTMLVIEW_ADDRULE(HTMLVIEWLAYOUTSTATE& s) {
  if (s.LINEHASCONTENT) HTMLVIEW_NEXTLINE(s, 0);
  HTMLVIEWITEM* rule = appendItem(s, HTMLVIEW_ITEMRULE, NORULEITEM);
  if (rule) {
    const int64_t width = s.RIGHTEDGE - s.STYLE.LEFTEDGE;
    rule->X = s.STYLE.LEFTEDGE;
    rule->Y = s.PENY + RULEOFFSET;
    rule->WIDTH = width < 1 ? 1 : width;
    rule->HEIGHT = 1;
    rule->COLOR = s.DOCUMENT->DOCUMENTTEXTCOLOR;
  }
  s.PENY += RULEADVANCE;
  HTMLVIEW_APPENDPLAINLINE(s.DOCUMENT);
}

bool HTMLVIEW_ADDIMAGEITEM(HTMLVIEWLAYOUTSTATE& s, std::string_view source, std::string_view alternative) {
  HTMLVIEWDATA* d = s.DOCUMENT;
  RASTERIMAGE* image = nullptr;
  std::string error;
  if (d->IMAGEHANDLER) {
    const bool handled = d->IMAGEHANDLER(std::string(source), d->IMAGEHANDLERDATA, &image, &error);
    if (handled && !image) return false;
    if (!handled && image) {
      RASTERIMAGE_DESTROY(image);
      image = nullptr;
    }
  }
  if (!image) {
    const std::string path = htmlDocumentFile(HTMLVIEW_RESOLVEIMAGEPATH(d->BASEPATH, source));
    if (path.empty()) return false;
    HTMLVIEWIMAGEDECODE* decoded = s.DECODEDIMAGE;
    if (decoded && decoded->PATH == path && RASTERIMAGE_LOADJOBREADY(decoded->JOB)) {
      if (!RASTERIMAGE_TAKELOADJOB(decoded->JOB, &image, &error) || !image) return false;
    } else if (!RASTERIMAGE_LOADFILE(path, &image, &error) || !image) {
      return false;
    }
  }
  const int64_t room = s.RIGHTEDGE - s.STYLE.LEFTEDGE;
  const auto maxwidth = static_cast<int32_t>(room > INT32_MAX ? INT32_MAX : room < INT32_MIN ? INT32_MIN : room);
  if (!RASTERIMAGE_SCALETOFIT(image, maxwidth, 0, &error, false, false)) {
    RASTERIMAGE_DESTROY(image);
    return false;
  }
  const int64_t pixels = static_cast<int64_t>(image->WIDTH) * image->HEIGHT;
  if (s.IMAGEPIXELS > HTMLVIEW_MAXIMAGEPIXELS || HTMLVIEW_MAXIMAGEPIXELS - s.IMAGEPIXELS < pixels) {
    RASTERIMAGE_DESTROY(image);
    fail(s, IMAGELIMIT);
    return false;
  }
  if (itemLimitReached(s)) {
    RASTERIMAGE_DESTROY(image);
    return false;
  }
  // An image always starts a line of its own at the left edge.
  if (s.LINEHASCONTENT) HTMLVIEW_NEXTLINE(s, 0);
  HTMLVIEWITEM* item = appendItem(s, HTMLVIEW_ITEMIMAGE, NOIMAGEITEM);
  if (!item) {
    RASTERIMAGE_DESTROY(image);
    return false;
  }
  item->X = s.STYLE.LEFTEDGE;
  item->Y = s.PENY;
  item->WIDTH = image->WIDTH;
  item->HEIGHT = image->HEIGHT;
  item->TEXT.assign(alternative);
  item->LINK = s.STYLE.LINK;
  item->IMAGE = image;
  s.IMAGEPIXELS += pixels;
  s.LINEFIRSTITEM = item;
  s.PENX = s.STYLE.LEFTEDGE + item->WIDTH;
  s.LINEHEIGHT = item->HEIGHT;
  s.LINEHASCONTENT = -1;
  if (!alternative.empty()) HTMLVIEW_APPENDPLAIN(d, "[" + std::string(alternative) + "]");
  return true;
}

bool HTMLVIEW_ISSMALLPRESENTATIONIMAGE(std::string_view attributes) {
  std::string width, height;
  if (!HTMLVIEW_FINDATTRIBUTE(attributes, "width", &width) || width.empty()) return false;
  if (!HTMLVIEW_FINDATTRIBUTE(attributes, "height", &height) || height.empty()) return false;
  const double w = std::nearbyint(htmlLeadingNumber(width));
  const double h = std::nearbyint(htmlLeadingNumber(height));
  if (w < 0 || h < 0) return false;
  return w <= 32 && h <= 32;
}

HTMLVIEWITEM* HTMLVIEW_ADDTABLECELLBOX(HTMLVIEWLAYOUTSTATE& s, int64_t x, int64_t y, int64_t width, uint32_t fill) {
  HTMLVIEWITEM* box = appendItem(s, HTMLVIEW_ITEMCELL, NOCELLITEM);
  if (!box) return nullptr;
  box->X = x;
  box->Y = y;
  box->WIDTH = width;
  box->HEIGHT = HTMLVIEW_CELLBOXHEIGHT;
  box->COLOR = THEME_GETCOLOR(ROLEBORDER);
  box->BACKGROUNDCOLOR = fill;
  return box;
}
