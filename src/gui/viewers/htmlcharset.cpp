// The character set an HTML document declares, and its bytes decoded from
// the single-byte sets the viewers have tables for.
#include <algorithm>
#include <string>
#include <string_view>

#include "common/ascii.h"
#include "gui/viewers/codepages.h"
#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmltags.h"
#include "gui/viewers/htmltext.h"

namespace {

// A declaration stands at the top of a document: the search ends here, or
// at the body's start tag.
constexpr size_t PRESCAN = 4096;
constexpr std::string_view METATAG = "<meta";
constexpr std::string_view XMLDECLARATION = "<?xml";

struct CHARSETNAME {
  std::string_view NAME;
  int64_t PAGE;
};
// The names a page gives the sets, lower case. UTF-8, ASCII and Latin-1 are
// read as they always were: bytes in UTF-8 where they form it, any other
// byte as the Latin-1 (or Windows-1252) character of its value.
constexpr CHARSETNAME CHARSETNAMES[] = {
    {"utf-8", HTMLVIEW_CHARSETASIS},          {"utf8", HTMLVIEW_CHARSETASIS},
    {"unicode-1-1-utf-8", HTMLVIEW_CHARSETASIS}, {"us-ascii", HTMLVIEW_CHARSETASIS},
    {"ascii", HTMLVIEW_CHARSETASIS},          {"ansi_x3.4-1968", HTMLVIEW_CHARSETASIS},
    {"iso-8859-1", HTMLVIEW_CHARSETASIS},     {"iso8859-1", HTMLVIEW_CHARSETASIS},
    {"iso_8859-1", HTMLVIEW_CHARSETASIS},     {"latin1", HTMLVIEW_CHARSETASIS},
    {"l1", HTMLVIEW_CHARSETASIS},             {"windows-1252", HTMLVIEW_CHARSETASIS},
    {"cp1252", HTMLVIEW_CHARSETASIS},         {"x-cp1252", HTMLVIEW_CHARSETASIS},
    {"windows-1250", CODEPAGE_WINDOWS1250},   {"cp1250", CODEPAGE_WINDOWS1250},
    {"x-cp1250", CODEPAGE_WINDOWS1250},       {"windows-1251", CODEPAGE_WINDOWS1251},
    {"cp1251", CODEPAGE_WINDOWS1251},         {"x-cp1251", CODEPAGE_WINDOWS1251},
    {"iso-8859-2", CODEPAGE_ISO88592},        {"iso8859-2", CODEPAGE_ISO88592},
    {"iso_8859-2", CODEPAGE_ISO88592},        {"latin2", CODEPAGE_ISO88592},
    {"l2", CODEPAGE_ISO88592},
};

// The position of the next "<" that begins the tag (any case), or npos.
size_t findTag(std::string_view html, std::string_view tag, size_t from, size_t end) {
  for (size_t k = html.find('<', from); k != std::string_view::npos && k < end; k = html.find('<', k + 1)) {
    if (html.size() - k < tag.size()) return std::string_view::npos;
    size_t same = 1;
    while (same < tag.size() && VDASCIILOWER(html[k + same]) == tag[same]) ++same;
    const size_t after = k + tag.size();
    if (same == tag.size() && (after == html.size() || HTMLVIEW_ISWHITESPACE(html[after]) || html[after] == '/' ||
                               html[after] == '>'))
      return k;
  }
  return std::string_view::npos;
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
  const size_t start = i;
  while (i < lowered.size() && lowered[i] != ';' && lowered[i] != '"' && lowered[i] != '\'' &&
         !HTMLVIEW_ISWHITESPACE(lowered[i]))
    ++i;
  return lowered.substr(start, i - start);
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
  // A byte order mark says UTF-8 whatever the page declares.
  if (html.substr(0, 3) == "\xEF\xBB\xBF") return HTMLVIEW_CHARSETASIS;
  // An XHTML page may name its encoding in its XML declaration.
  if (html.substr(0, XMLDECLARATION.size()) == XMLDECLARATION) {
    const int64_t close = HTMLVIEW_FINDTAGEND(html, 1);
    const size_t end = close > 0 ? static_cast<size_t>(close) - 1 : 0;
    if (end > XMLDECLARATION.size()) {
      std::string_view attributes = html.substr(XMLDECLARATION.size(), end - XMLDECLARATION.size());
      if (!attributes.empty() && attributes.back() == '?') attributes.remove_suffix(1);
      const std::string declared = htmlLowered(htmlTrimmed(HTMLVIEW_GETATTRIBUTE(attributes, "encoding")));
      if (!declared.empty()) return pageOf(declared, name);
    }
  }
  size_t end = std::min(html.size(), PRESCAN);
  const size_t body = findTag(html, "<body", 0, end);
  if (body != std::string_view::npos) end = body;
  for (size_t k = findTag(html, METATAG, 0, end); k != std::string_view::npos;
       k = findTag(html, METATAG, k + 1, end)) {
    const int64_t close = HTMLVIEW_FINDTAGEND(html, static_cast<int64_t>(k) + 1);
    if (close <= 0) break;
    const size_t after = k + METATAG.size();
    const std::string_view attributes = html.substr(after, static_cast<size_t>(close) - 1 - after);
    std::string declared;
    if (HTMLVIEW_FINDATTRIBUTE(attributes, "charset", &declared))
      declared = htmlLowered(htmlTrimmed(declared));
    else if (htmlLowered(htmlTrimmed(HTMLVIEW_GETATTRIBUTE(attributes, "http-equiv"))) == "content-type")
      declared = contentCharset(HTMLVIEW_GETATTRIBUTE(attributes, "content"));
    if (!declared.empty()) return pageOf(declared, name);
  }
  return HTMLVIEW_CHARSETASIS;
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
