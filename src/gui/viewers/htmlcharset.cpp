// The character set an HTML document declares, and its bytes decoded from
// the single-byte sets the viewers have tables for or from UTF-16.
#include <algorithm>
#include <string>
#include <string_view>

#include "common/ascii.h"
#include "gui/viewers/codepages.h"
#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlelements.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmltags.h"
#include "gui/viewers/htmltext.h"

namespace {

constexpr std::string_view METATAG = "<meta";
constexpr std::string_view XMLDECLARATION = "<?xml";
// Elements whose content is text, not tags: a "<meta" inside a script's
// string or a style's comment declares nothing.
constexpr std::string_view RAWTEXTTAGS[] = {"<script", "<style", "<title", "<textarea"};

struct CHARSETNAME {
  std::string_view NAME;
  int64_t PAGE;
};
// The labels browsers accept for the sets the viewer decodes, lower case.
// ASCII and Latin-1 are read as Windows-1252, their superset, as browsers
// read them; a UTF-16 label inside a page whose bytes are ASCII (its
// declaration could be read) names UTF-8, as browsers take it.
constexpr CHARSETNAME CHARSETNAMES[] = {
    {"utf-8", HTMLVIEW_CHARSETASIS},
    {"utf8", HTMLVIEW_CHARSETASIS},
    {"unicode-1-1-utf-8", HTMLVIEW_CHARSETASIS},
    {"unicode11utf8", HTMLVIEW_CHARSETASIS},
    {"unicode20utf8", HTMLVIEW_CHARSETASIS},
    {"x-unicode20utf8", HTMLVIEW_CHARSETASIS},
    {"utf-16", HTMLVIEW_CHARSETASIS},
    {"utf-16le", HTMLVIEW_CHARSETASIS},
    {"utf-16be", HTMLVIEW_CHARSETASIS},
    {"unicode", HTMLVIEW_CHARSETASIS},
    {"unicodefeff", HTMLVIEW_CHARSETASIS},
    {"unicodefffe", HTMLVIEW_CHARSETASIS},
    {"csunicode", HTMLVIEW_CHARSETASIS},
    {"ucs-2", HTMLVIEW_CHARSETASIS},
    {"iso-10646-ucs-2", HTMLVIEW_CHARSETASIS},
    {"windows-1252", CODEPAGE_WINDOWS1252},
    {"cp1252", CODEPAGE_WINDOWS1252},
    {"x-cp1252", CODEPAGE_WINDOWS1252},
    {"iso-8859-1", CODEPAGE_WINDOWS1252},
    {"iso8859-1", CODEPAGE_WINDOWS1252},
    {"iso88591", CODEPAGE_WINDOWS1252},
    {"iso_8859-1", CODEPAGE_WINDOWS1252},
    {"iso_8859-1:1987", CODEPAGE_WINDOWS1252},
    {"iso-ir-100", CODEPAGE_WINDOWS1252},
    {"csisolatin1", CODEPAGE_WINDOWS1252},
    {"latin1", CODEPAGE_WINDOWS1252},
    {"l1", CODEPAGE_WINDOWS1252},
    {"ibm819", CODEPAGE_WINDOWS1252},
    {"cp819", CODEPAGE_WINDOWS1252},
    {"us-ascii", CODEPAGE_WINDOWS1252},
    {"ascii", CODEPAGE_WINDOWS1252},
    {"ansi_x3.4-1968", CODEPAGE_WINDOWS1252},
    {"windows-1250", CODEPAGE_WINDOWS1250},
    {"cp1250", CODEPAGE_WINDOWS1250},
    {"x-cp1250", CODEPAGE_WINDOWS1250},
    {"windows-1251", CODEPAGE_WINDOWS1251},
    {"cp1251", CODEPAGE_WINDOWS1251},
    {"x-cp1251", CODEPAGE_WINDOWS1251},
    {"iso-8859-2", CODEPAGE_ISO88592},
    {"iso8859-2", CODEPAGE_ISO88592},
    {"iso88592", CODEPAGE_ISO88592},
    {"iso_8859-2", CODEPAGE_ISO88592},
    {"iso_8859-2:1987", CODEPAGE_ISO88592},
    {"iso-ir-101", CODEPAGE_ISO88592},
    {"csisolatin2", CODEPAGE_ISO88592},
    {"latin2", CODEPAGE_ISO88592},
    {"l2", CODEPAGE_ISO88592},
};

// Whether the tag (lower case, with its "<") begins at k, in any case, and
// ends its name there.
bool tagAt(std::string_view html, size_t k, std::string_view tag) {
  if (html.size() - k < tag.size()) return false;
  for (size_t same = 1; same < tag.size(); ++same)
    if (VDASCIILOWER(html[k + same]) != tag[same]) return false;
  const size_t after = k + tag.size();
  return after == html.size() || HTMLVIEW_ISWHITESPACE(html[after]) || html[after] == '/' || html[after] == '>';
}

// Where the text of a raw text element opened at k ends (its end tag's
// "<", found as the parse finds it), the end of the page when it has none,
// or npos when no such element opens at k.
size_t rawTextEnd(std::string_view html, size_t k) {
  for (const std::string_view tag : RAWTEXTTAGS) {
    if (!tagAt(html, k, tag)) continue;
    const int64_t close = HTMLVIEW_FINDRAWCLOSINGTAG(html, static_cast<int64_t>(k) + 2, tag.substr(1));
    return close > 0 ? static_cast<size_t>(close) - 1 : html.size();
  }
  return std::string_view::npos;
}

// The next meta tag from `from` on, or npos: comments, every other tag with
// what its quotes hold, declarations (a "<!x ...>" is a comment to its
// first ">") and the text of scripts, styles, titles and text areas are
// passed over. A meta after the body's start tag counts: a browser that
// meets one there reads the page again in its set.
size_t nextMeta(std::string_view html, size_t from) {
  for (size_t k = HTMLVIEW_FINDMARKUP(html, from); k != std::string_view::npos;
       k = HTMLVIEW_FINDMARKUP(html, k + 1)) {
    if (HTMLVIEW_OPENSCOMMENT(html, k)) {
      const size_t close = HTMLVIEW_COMMENTEND(html, k);
      if (close == std::string_view::npos) return std::string_view::npos;
      k = close - 1;
      continue;
    }
    if (tagAt(html, k, METATAG)) return k;
    const size_t raw = rawTextEnd(html, k);
    if (raw == html.size()) return std::string_view::npos;
    if (raw != std::string_view::npos) {
      k = raw;
      continue;
    }
    const int64_t end = HTMLVIEW_FINDTAGEND(html, static_cast<int64_t>(k) + 1);
    if (end <= 0) return std::string_view::npos;
    k = static_cast<size_t>(end) - 1;
  }
  return std::string_view::npos;
}

// A label as the encoding standard reads one: lower case, from its first
// byte that is not white space up to "/", ";", a quote or white space
// ("utf-8/" of a self-closed meta, "utf-8;" of a content type).
std::string charsetLabel(std::string_view value) {
  const std::string lowered = htmlLowered(value);
  size_t i = 0;
  while (i < lowered.size() && HTMLVIEW_ISWHITESPACE(lowered[i])) ++i;
  const size_t start = i;
  while (i < lowered.size() && lowered[i] != ';' && lowered[i] != '/' && lowered[i] != '"' && lowered[i] != '\'' &&
         !HTMLVIEW_ISWHITESPACE(lowered[i]))
    ++i;
  return lowered.substr(start, i - start);
}

// The charset of a content type ("text/html; charset=windows-1251"), or empty.
std::string contentCharset(std::string_view content) {
  const std::string lowered = htmlLowered(content);
  const size_t at = lowered.find("charset");
  if (at == std::string::npos) return std::string();
  size_t i = at + 7;
  while (i < lowered.size() && HTMLVIEW_ISWHITESPACE(lowered[i])) ++i;
  if (i >= lowered.size() || lowered[i] != '=') return std::string();
  ++i;
  while (i < lowered.size() && (HTMLVIEW_ISWHITESPACE(lowered[i]) || lowered[i] == '"' || lowered[i] == '\'')) ++i;
  return charsetLabel(std::string_view(lowered).substr(i));
}

// The page of a declared name; HTMLVIEW_CHARSETUNKNOWN with the name kept
// for one the viewer cannot decode.
int64_t pageOf(const std::string& declared, std::string* name) {
  for (const CHARSETNAME& c : CHARSETNAMES)
    if (declared == c.NAME) return c.PAGE;
  *name = HTMLVIEW_DISPLAYSAFETEXT(declared.substr(0, HTMLVIEW_MAXCHARSETNAME));
  return HTMLVIEW_CHARSETUNKNOWN;
}

}  // namespace

int64_t htmlDeclaredCharset(std::string_view html, std::string* name) {
  name->clear();
  // A byte order mark says what the bytes are whatever the page declares.
  if (html.substr(0, 3) == "\xEF\xBB\xBF") return HTMLVIEW_CHARSETASIS;
  if (html.substr(0, 2) == "\xFF\xFE") return HTMLVIEW_CHARSETUTF16LE;
  if (html.substr(0, 2) == "\xFE\xFF") return HTMLVIEW_CHARSETUTF16BE;
  // An XHTML page may name its encoding in its XML declaration.
  if (html.substr(0, XMLDECLARATION.size()) == XMLDECLARATION) {
    const int64_t close = HTMLVIEW_FINDTAGEND(html, 1);
    const size_t end = close > 0 ? static_cast<size_t>(close) - 1 : 0;
    if (end > XMLDECLARATION.size()) {
      std::string_view attributes = html.substr(XMLDECLARATION.size(), end - XMLDECLARATION.size());
      if (!attributes.empty() && attributes.back() == '?') attributes.remove_suffix(1);
      const std::string declared = charsetLabel(HTMLVIEW_GETATTRIBUTE(attributes, "encoding"));
      if (!declared.empty()) return pageOf(declared, name);
    }
  }
  for (size_t k = nextMeta(html, 0); k != std::string_view::npos; k = nextMeta(html, k + 1)) {
    const int64_t close = HTMLVIEW_FINDTAGEND(html, static_cast<int64_t>(k) + 1);
    if (close <= 0) break;
    const size_t after = k + METATAG.size();
    const std::string_view attributes = html.substr(after, static_cast<size_t>(close) - 1 - after);
    std::string declared;
    if (HTMLVIEW_FINDATTRIBUTE(attributes, "charset", &declared))
      declared = charsetLabel(declared);
    else if (htmlLowered(htmlTrimmed(HTMLVIEW_GETATTRIBUTE(attributes, "http-equiv"))) == "content-type")
      declared = contentCharset(HTMLVIEW_GETATTRIBUTE(attributes, "content"));
    if (!declared.empty()) return pageOf(declared, name);
  }
  return HTMLVIEW_CHARSETASIS;
}

std::string htmlDecodeUtf16(std::string_view html, bool bigendian) {
  std::string out;
  out.reserve(html.size() + html.size() / 2);
  const auto unit = [html, bigendian](size_t at) {
    const auto first = static_cast<unsigned char>(html[at]), second = static_cast<unsigned char>(html[at + 1]);
    return bigendian ? (first << 8 | second) : (second << 8 | first);
  };
  // The byte order mark itself is not text.
  size_t at = 2;
  for (; at + 1 < html.size(); at += 2) {
    const int64_t high = unit(at);
    if (high >= 0xD800 && high <= 0xDBFF && at + 3 < html.size()) {
      const int64_t low = unit(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out += HTMLVIEW_UTF8CODEPOINT(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
        continue;
      }
    }
    // A lone surrogate encodes as "?".
    out += HTMLVIEW_UTF8CODEPOINT(static_cast<uint32_t>(high));
  }
  // A last odd byte is half a character.
  if (at < html.size()) out += '?';
  return out;
}

std::string htmlDecodeCodePage(std::string_view html, int64_t page) {
  std::string out;
  out.reserve(html.size() + html.size() / 2);
  for (char c : html) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      out.push_back(c);
    else
      out += HTMLVIEW_UTF8CODEPOINT(CODEPAGE_DECODEBYTE(page, byte));
  }
  return out;
}
