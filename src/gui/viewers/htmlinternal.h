// Small readers the HTML engine's files share: trimming of the HTML
// white-space set, ASCII lower case, the leading decimal number of a value,
// read the same way in every locale; and the two steps of the style stack
// and the tag vocabulary that the parse driver takes too (is an element
// open, end an open paragraph).
#pragma once
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/ascii.h"
#include "gui/viewers/htmllayout.h"
#include "gui/viewers/htmltext.h"

inline std::string_view htmlTrimmed(std::string_view s) {
  size_t first = 0, end = s.size();
  while (first < end && HTMLVIEW_ISWHITESPACE(s[first])) ++first;
  while (end > first && HTMLVIEW_ISWHITESPACE(s[end - 1])) --end;
  return s.substr(first, end - first);
}

// The UTF-8 of a standard named character reference (the name without "&"
// and ";", case as written), or null for a name the standard does not list.
const char* htmlStandardReference(std::string_view name);

// A viewer record made through the GUI allocator (so a test can fail it),
// constructed empty; null when the allocation fails. The free deletes the
// record's items but leaves its scroll bar and load context to the caller.
// Defined with the loader.
HTMLVIEWDATA* htmlNewRecord();
void htmlFreeRecord(HTMLVIEWDATA* d);

// Only A..Z change: names and selectors compare the same in every locale.
inline std::string htmlLowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = VDASCIILOWER(c);
  return out;
}

// The decimal number a text starts with (after white space and an optional
// "+"), 0 when it starts with none; never infinite or not a number.
inline double htmlLeadingNumber(std::string_view text) {
  text = htmlTrimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || !(text.front() == '-' || text.front() == '.' || (text.front() >= '0' && text.front() <= '9')))
    return 0;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return result.ec == std::errc() && std::isfinite(value) ? value : 0;
}

// Whether an element of the tag is open, its frame (or its refused push)
// newer than every frame named in boundaries. Defined with the style stack.
bool htmlStyleOpenWithin(const HTMLVIEWLAYOUTSTATE& s, std::string_view tag,
                         std::initializer_list<std::string_view> boundaries);

// An open paragraph ended, as a start tag that HTML lets end it does: the
// paragraph's block end and pop, unless no p is open outside the innermost
// table cell. Defined with the tag vocabulary.
void htmlCloseParagraph(HTMLVIEWLAYOUTSTATE& s);
// The left edge set `pixels` in from `base`, as an element's indent or
// left padding sets it: at most half the room from base to the right edge,
// so that deep nesting or an indent of 1000% still leaves its words a line
// to be read on, and never within 8 pixels of the right edge. The pen
// follows the edge unless the line already holds a list marker before it.
void htmlIndentFrom(HTMLVIEWLAYOUTSTATE& s, int64_t base, int64_t pixels);

// The text with each "%" and two hexadecimal digits read as the byte they
// name (a link's fragment or a file name written percent-encoded, UTF-8
// once decoded); any other "%" stays as written. Defined with the paths.
std::string htmlPercentDecoded(std::string_view text);

// The file a document names: the path as written when it is there, else
// its percent-decoded form when that is ("my%20image.png"), else the path
// as written. Defined with the paths.
std::string htmlDocumentFile(const std::string& path);

// Whether the tag is a form control that is a box of its own (a button, a
// list or its option, a text area). Defined with the tag vocabulary.
bool htmlIsControlBox(std::string_view tag);

// What stands for a no-break space between the display-safe step and the
// words: no white space, so that it neither collapses nor breaks a line.
constexpr char HTMLVIEW_NOBREAK = '\x01';

// What stands for a soft hyphen (U+00AD) there: a place the word may break,
// drawn as a hyphen only where it does.
constexpr char HTMLVIEW_SOFTHYPHEN = '\x02';

// The display-safe form of the text with each no-break space (U+00A0,
// U+202F) kept as HTMLVIEW_NOBREAK and each soft hyphen as
// HTMLVIEW_SOFTHYPHEN. Defined with the flow layout.
std::string htmlDisplaySafeKeepingNoBreak(std::string_view text);

// The text as a font of signs (the Symbol or Wingdings code page of
// codepages.h) shows it: a character of one byte's value, and the
// private-use copy of one (U+F0B7), becomes the sign the font draws for that
// byte ("·" in Symbol a bullet, "§" in Wingdings a square); spaces, no-break
// spaces and soft hyphens stay. Page 0 leaves the text as it is. Defined
// with the character layer.
std::string htmlSignFontText(std::string_view text, int64_t page);

// The character set a document is written in: its byte order mark, its
// XML declaration, or the first meta element that names one, in the head
// or the body (a charset attribute, or the content of an http-equiv
// content-type, the label ending at "/", ";" or white space; comments,
// declarations, other tags' values and the text of scripts and styles
// declare nothing). One of the code pages of codepages.h to decode it
// from, HTMLVIEW_CHARSETUTF16LE or HTMLVIEW_CHARSETUTF16BE for a page that
// begins with a UTF-16 byte order mark, HTMLVIEW_CHARSETASIS for UTF-8 or
// for no declaration, or HTMLVIEW_CHARSETUNKNOWN with the name as declared
// (display safe, at most 40 bytes) for a set the viewer cannot decode.
// Defined with the character sets.
constexpr int64_t HTMLVIEW_CHARSETASIS = 0, HTMLVIEW_CHARSETUNKNOWN = -1, HTMLVIEW_CHARSETUTF16LE = -2,
                  HTMLVIEW_CHARSETUTF16BE = -3;
constexpr size_t HTMLVIEW_MAXCHARSETNAME = 40;
int64_t htmlDeclaredCharset(std::string_view html, std::string* name);
// The document's bytes decoded from the code page into UTF-8.
std::string htmlDecodeCodePage(std::string_view html, int64_t page);
// The document's bytes after its two-byte order mark decoded from UTF-16 in
// the byte order given into UTF-8; a lone surrogate and a last odd byte
// read "?".
std::string htmlDecodeUtf16(std::string_view html, bool bigendian);
