// Character references, UTF-8, the display-safe transliteration, white
// space and the document utilities of the HTML viewer.
#include "gui/viewers/htmltext.h"

#include <algorithm>
#include <cstring>

#include "common/ascii.h"
#include "common/plainforms.h"
#include "gui/viewers/codepages.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmlparse.h"
#include "imaging/rasterimage.h"

namespace {

constexpr int64_t MAXCODEPOINT = 0x10FFFF;
// The ";" of a reference may stand at most this many bytes after its "&".
constexpr size_t MAXREFERENCESPAN = 16;
// ... and of a named one at most this many: the longest standard name has 32
// letters.
constexpr size_t MAXNAMEDSPAN = 33;

struct NAMEDREFERENCE {
  const char* NAME;
  const char* TEXT;
};
// The viewer's own readings, lower case: spaces that collapse with the white
// space around them. Every other name reads as the standard's character, so
// that a reference and the same character written raw show the same plain
// form (a no-break space too, which the flow keeps from collapsing).
constexpr NAMEDREFERENCE NAMEDREFERENCES[] = {
    {"emsp", " "},
};

// The names HTML has always let stand without their semicolon (its first
// standard's Latin-1 and markup characters), as a browser still reads them
// in "&nbsp" and "&copy 2024"; sorted, lower case but for the few written
// upper case.
constexpr std::string_view LEGACYNAMES[] = {
    "AElig", "AMP", "Aacute", "Acirc", "Agrave", "Aring", "Atilde", "Auml", "COPY", "Ccedil", "ETH", "Eacute",
    "Ecirc", "Egrave", "Euml", "GT", "Iacute", "Icirc", "Igrave", "Iuml", "LT", "Ntilde", "Oacute", "Ocirc",
    "Ograve", "Oslash", "Otilde", "Ouml", "QUOT", "REG", "THORN", "Uacute", "Ucirc", "Ugrave", "Uuml", "Yacute",
    "aacute", "acirc", "acute", "aelig", "agrave", "amp", "aring", "atilde", "auml", "brvbar", "ccedil", "cedil",
    "cent", "copy", "curren", "deg", "divide", "eacute", "ecirc", "egrave", "eth", "euml", "frac12", "frac14",
    "frac34", "gt", "iacute", "icirc", "iexcl", "igrave", "iquest", "iuml", "laquo", "lt", "macr", "micro",
    "middot", "nbsp", "not", "ntilde", "oacute", "ocirc", "ograve", "ordf", "ordm", "oslash", "otilde", "ouml",
    "para", "plusmn", "pound", "quot", "raquo", "reg", "sect", "shy", "sup1", "sup2", "sup3", "szlig", "thorn",
    "times", "uacute", "ucirc", "ugrave", "uml", "uuml", "yacute", "yen", "yuml"};

bool isAlphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The text of a named reference (without its "&" and ";"): the viewer's
// own reading (by the lower-cased name, as they always were read), then the
// standard table as written, then the standard table in lower case; null
// for none.
const char* namedReplacement(std::string_view written) {
  if (written.empty() || written[0] == '#') return nullptr;
  std::string name(written);
  for (char& c : name) c = VDASCIILOWER(c);
  for (const NAMEDREFERENCE& r : NAMEDREFERENCES)
    if (name == r.NAME) return r.TEXT;
  const char* replacement = htmlStandardReference(written);
  return replacement ? replacement : htmlStandardReference(name);
}

// A reference at the "&" at amp that has no semicolon, read as a browser
// reads one: a numeric one up to its last digit ("&#169 2024"; and its
// semicolon, however many digits stand before it), a legacy
// name, the longest that fits ("&nbsp"), unless a letter, a digit or "="
// follows it (an address's "?a=1&copy=2" stays as written). The bytes it
// takes after the "&", its text appended to out; 0 for none.
size_t unterminatedReference(std::string_view text, size_t amp, std::string* out) {
  const std::string_view rest = text.substr(amp + 1);
  if (rest.starts_with("#")) {
    const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
    const size_t first = hex ? 2 : 1;
    size_t end = first;
    while (end < rest.size() &&
           ((rest[end] >= '0' && rest[end] <= '9') ||
            (hex && ((rest[end] >= 'a' && rest[end] <= 'f') || (rest[end] >= 'A' && rest[end] <= 'F')))))
      ++end;
    int64_t value = 0;
    if (end == first || (end < rest.size() && isAlphanumeric(rest[end])) ||
        !HTMLVIEW_PARSEUNSIGNED(rest.substr(first, end - first), hex ? 16 : 10, &value))
      return 0;
    out->append(HTMLVIEW_UTF8CODEPOINT(value));
    return end < rest.size() && rest[end] == ';' ? end + 1 : end;
  }
  size_t longest = 0;
  for (std::string_view name : LEGACYNAMES)
    if (name.size() > longest && rest.starts_with(name)) longest = name.size();
  if (longest == 0 || (longest < rest.size() && (isAlphanumeric(rest[longest]) || rest[longest] == '=')))
    return 0;
  const char* replacement = namedReplacement(rest.substr(0, longest));
  if (!replacement) return 0;
  out->append(replacement);
  return longest;
}

// What stands for a run of characters that have no plain form.
constexpr std::string_view UNSHOWN = "?";

// The printable ASCII bytes as one text, so that a byte's replacement is a
// view into it.
constexpr char PRINTABLE[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// One code point at pos in strict UTF-8; any malformed start is its byte
// alone.
int64_t decodeStrict(std::string_view t, size_t pos, size_t* length) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(t[pos + i]); };
  const size_t left = t.size() - pos;
  const unsigned char lead = b(0);
  *length = 1;
  if (lead < 0x80) return lead;
  if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && isContinuation(b(1))) {
    *length = 2;
    return ((lead & 0x1F) << 6) | (b(1) & 0x3F);
  }
  if (lead >= 0xE0 && lead <= 0xEF && left >= 3 && isContinuation(b(1)) && isContinuation(b(2)) &&
      !(lead == 0xE0 && b(1) < 0xA0) && !(lead == 0xED && b(1) > 0x9F)) {
    *length = 3;
    return ((lead & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  }
  if (lead >= 0xF0 && lead <= 0xF4 && left >= 4 && isContinuation(b(1)) && isContinuation(b(2)) &&
      isContinuation(b(3)) && !(lead == 0xF0 && b(1) < 0x90) && !(lead == 0xF4 && b(1) > 0x8F)) {
    *length = 4;
    return ((lead & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
  return lead;
}

bool isPrintable(char c) { return static_cast<unsigned char>(c) - 32u < 95u; }

// The end of the run of printable ASCII bytes from pos: eight bytes at a
// time while none of them is below 32 or above 126, then byte by byte.
size_t printableRun(const char* bytes, size_t pos, size_t size) {
  constexpr uint64_t ONES = 0x0101010101010101ull, HIGHS = 0x8080808080808080ull;
  while (pos + 8 <= size) {
    uint64_t word;
    std::memcpy(&word, bytes + pos, 8);
    // A byte below 32 borrows into its high bit; one above 126 carries into
    // it; a byte with its high bit set is above 126 already.
    const uint64_t below = (word - ONES * 32) & ~word & HIGHS;
    const uint64_t above = ((word + ONES) | word) & HIGHS;
    if ((below | above) != 0) break;
    pos += 8;
  }
  while (pos < size && isPrintable(bytes[pos])) ++pos;
  return pos;
}

// The display-safe form of a code point (true), or false for one that has
// none: printable ASCII and the three control bytes that lay text out as
// themselves, then the plain forms both viewers share.
bool displayForm(int64_t cp, std::string_view* form) {
  if (cp == 9 || cp == 10 || cp == 13) {
    *form = cp == 9 ? "\t" : cp == 10 ? "\n" : "\r";
    return true;
  }
  if (cp >= 32 && cp <= 126) {
    *form = std::string_view(PRINTABLE + (cp - 32), 1);
    return true;
  }
  return PLAINFORM_LOOKUP(cp, form);
}

}  // namespace

HTMLVIEWDATA* HTMLVIEW_DATA(const WIDGET_STRUCT_* w) { return w ? static_cast<HTMLVIEWDATA*>(w->DATA) : nullptr; }

void HTMLVIEW_SETERROR(HTMLVIEWDATA* d, std::string_view message) {
  if (d && d->LASTERROR.empty()) d->LASTERROR.assign(message);
}

namespace {

// One item freed, its image destroyed; the item after it.
HTMLVIEWITEM* freeItem(HTMLVIEWITEM* item) {
  HTMLVIEWITEM* next = item->NEXT;
  if (item->IMAGE) {
    RASTERIMAGE_DESTROY(item->IMAGE);
    item->IMAGE = nullptr;
  }
  delete item;
  return next;
}

// Items freed between two readings of the clock.
constexpr int64_t RETIREDBATCH = 256;

}  // namespace

void HTMLVIEW_DELETEITEMS(HTMLVIEWDATA* d) {
  if (!d) return;
  for (HTMLVIEWITEM* item = d->FIRSTITEM; item;) item = freeItem(item);
  d->FIRSTITEM = d->LASTITEM = nullptr;
  d->ITEMCOUNT = 0;
  for (HTMLVIEWITEM* item = d->RETIREDITEMS; item;) item = freeItem(item);
  d->RETIREDITEMS = nullptr;
}

void HTMLVIEW_RETIREITEMS(HTMLVIEWDATA* d) {
  if (!d || !d->FIRSTITEM) return;
  d->LASTITEM->NEXT = d->RETIREDITEMS;
  d->RETIREDITEMS = d->FIRSTITEM;
  d->FIRSTITEM = d->LASTITEM = nullptr;
  d->ITEMCOUNT = 0;
}

void HTMLVIEW_FREERETIREDITEMS(HTMLVIEWDATA* d, double start, double seconds) {
  if (!d || !d->RETIREDITEMS) return;
  // Before a batch has been timed, one is taken to cost a sixteenth of the
  // budget (some ten times what one does): a first batch begun just before
  // the end ran the step past its budget.
  double batchstart = HTMLVIEW_PARSEELAPSEDSECONDS(start), longest = seconds / 16;
  while (d->RETIREDITEMS) {
    if (!HTMLVIEW_ANOTHERPIECEFITS(batchstart, longest, seconds)) return;
    for (int64_t k = 0; k < RETIREDBATCH && d->RETIREDITEMS; ++k) d->RETIREDITEMS = freeItem(d->RETIREDITEMS);
    const double e = HTMLVIEW_PARSEELAPSEDSECONDS(start);
    longest = std::max(longest, e - batchstart);
    batchstart = e;
  }
}

void HTMLVIEW_APPENDPLAIN(HTMLVIEWDATA* d, std::string_view text) {
  if (d && !text.empty()) d->PLAINTEXT.append(text);
}

void HTMLVIEW_APPENDPLAINLINE(HTMLVIEWDATA* d) {
  if (d && !d->PLAINTEXT.empty() && d->PLAINTEXT.back() != '\n') d->PLAINTEXT.push_back('\n');
}

size_t HTMLVIEW_PLAINTRIMMEDLENGTH(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == ' ')) --end;
  return end;
}

std::string HTMLVIEW_TRIMPLAINEND(std::string_view text) {
  return std::string(text.substr(0, HTMLVIEW_PLAINTRIMMEDLENGTH(text)));
}

std::string HTMLVIEW_REPLACEALL(std::string_view text, std::string_view search, std::string_view replacement) {
  if (search.empty()) return std::string(text);
  std::string out;
  size_t pos = 0;
  for (size_t found; (found = text.find(search, pos)) != std::string_view::npos; pos = found + search.size()) {
    out.append(text.substr(pos, found - pos));
    out.append(replacement);
  }
  out.append(text.substr(pos));
  return out;
}

bool HTMLVIEW_ISWHITESPACE(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

int64_t HTMLVIEW_HEXDIGIT(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool HTMLVIEW_PARSEUNSIGNED(std::string_view text, int64_t base, int64_t* out) {
  if (text.empty()) return false;
  int64_t value = 0;
  for (char c : text) {
    const int64_t digit = HTMLVIEW_HEXDIGIT(c);
    if (digit < 0 || digit >= base) return false;
    if (value > (MAXCODEPOINT - digit) / base) return false;
    value = value * base + digit;
  }
  *out = value;
  return true;
}

std::string HTMLVIEW_UTF8CODEPOINT(int64_t cp) {
  std::string s;
  if (cp < 0 || cp > MAXCODEPOINT || (cp >= 0xD800 && cp <= 0xDFFF)) return "?";
  const auto u = static_cast<uint32_t>(cp);
  if (u < 0x80) {
    s.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (u >> 6)));
    s.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (u >> 12)));
    s.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (u >> 18)));
    s.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
  return s;
}

std::string htmlSignFontText(std::string_view text, int64_t page) {
  if (page == 0) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    size_t length = 1;
    const int64_t cp = decodeStrict(text, pos, &length);
    const std::string_view raw = text.substr(pos, length);
    pos += length;
    int64_t byte = -1;
    if (cp > 0x20 && cp <= 0xFF && cp != 0xA0 && cp != 0xAD) byte = cp;
    if (cp >= 0xF021 && cp <= 0xF0FF) byte = cp - 0xF000;
    if (byte < 0)
      out.append(raw);
    else
      out.append(HTMLVIEW_UTF8CODEPOINT(CODEPAGE_DECODEBYTE(page, byte)));
  }
  return out;
}

std::string HTMLVIEW_DECODEENTITIES(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t amp = text.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, amp - i));
    // A named reference may be as long as the longest standard name; a
    // numeric one keeps the shorter span.
    // Only the span is searched: a text of many "&" and no ";" stays linear.
    const size_t found = text.substr(amp + 1, MAXNAMEDSPAN).find(';');
    const size_t semicolon = found == std::string_view::npos ? found : amp + 1 + found;
    const size_t span = semicolon == std::string_view::npos ? 0 : semicolon - amp;
    bool decoded = false;
    if (semicolon != std::string_view::npos && !(span > MAXREFERENCESPAN && text[amp + 1] == '#')) {
      const std::string_view written = text.substr(amp + 1, semicolon - amp - 1);
      const char* replacement = namedReplacement(written);
      if (replacement) {
        out.append(replacement);
        decoded = true;
      } else if (!written.empty() && written[0] == '#') {
        const bool hex = written.size() >= 2 && (written[1] == 'x' || written[1] == 'X');
        int64_t value = 0;
        if (HTMLVIEW_PARSEUNSIGNED(written.substr(hex ? 2 : 1), hex ? 16 : 10, &value)) {
          out.append(HTMLVIEW_UTF8CODEPOINT(value));
          decoded = true;
        }
      }
      if (decoded) {
        i = semicolon + 1;
        continue;
      }
    }
    const size_t taken = unterminatedReference(text, amp, &out);
    if (taken > 0) {
      i = amp + 1 + taken;
    } else {
      out.push_back('&');
      i = amp + 1;
    }
  }
  return out;
}

std::string_view HTMLVIEW_DISPLAYCODEPOINT(int64_t cp) {
  std::string_view form;
  return displayForm(cp, &form) ? form : UNSHOWN;
}

std::string HTMLVIEW_DISPLAYSAFETEXT(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A question mark of the text is a character like any other; only the
  // stand-ins of characters without a plain form join into one.
  bool unshown = false;
  // The last character that was not a combining mark (-1 before the first):
  // a mark after a letter drops out, the letter being its plain form.
  int64_t base = -1;
  const char* const bytes = text.data();
  const size_t size = text.size();
  size_t pos = 0;
  while (pos < size) {
    // A run of printable ASCII, the common case, goes straight through.
    const size_t run = printableRun(bytes, pos, size);
    if (run > pos) {
      out.append(bytes + pos, run - pos);
      unshown = false;
      base = static_cast<unsigned char>(bytes[run - 1]);
      pos = run;
      if (pos == size) break;
    }
    size_t length = 1;
    const int64_t cp = decodeStrict(text, pos, &length);
    pos += length;
    if (PLAINFORM_DROPSMARK(cp, &base)) continue;
    std::string_view form;
    if (displayForm(cp, &form)) {
      out.append(form);
      // A mark that drops out leaves the run it stands in as it was.
      if (!form.empty()) unshown = false;
    } else if (!unshown) {
      out.append(UNSHOWN);
      unshown = true;
    }
  }
  return out;
}

std::string HTMLVIEW_COLLAPSEWHITESPACE(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pending = false;
  for (char c : text) {
    if (HTMLVIEW_ISWHITESPACE(c)) {
      pending = true;
      continue;
    }
    if (pending && !out.empty()) out.push_back(' ');
    pending = false;
    out.push_back(c);
  }
  return out;
}
