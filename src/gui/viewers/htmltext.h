// The HTML viewer's character layer: character references, UTF-8 encoding,
// the display-safe conversion of any bytes into printable 7-bit ASCII
// (strict UTF-8 decoding, bytes outside a well-formed sequence read as
// Windows-1252 or Latin-1, then a transliteration table), the white-space
// rules, small number parsing, and the document utilities every HTML
// procedure shares (the viewer record, the first error, the item list, the
// plain-text rendition).
//
// Nothing here fails: malformed input degrades (a bad byte becomes a letter
// or "?", an unknown reference stays as written). Display-safe text holds
// only the bytes 9, 10, 13 and 32..126; a question mark of the text stays,
// and a run of characters without a plain form shows as one "?". A named
// reference reads as its character, which then shows the same plain form as
// the character written raw. No state of its own; main thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/viewers/htmlview.h"

// The widget's data as the viewer record; null for none.
HTMLVIEWDATA* HTMLVIEW_DATA(const WIDGET_STRUCT_* w);
// Keeps the message only while the document has no error yet.
void HTMLVIEW_SETERROR(HTMLVIEWDATA* d, std::string_view message);
// Frees every item, destroying its image, and empties the list; the
// retired items too.
void HTMLVIEW_DELETEITEMS(HTMLVIEWDATA* d);
// The list's items retired, the list emptied: a replaced document's items
// wait to be freed a batch at a time, so that the many thousands of a large
// page do not hold one step.
void HTMLVIEW_RETIREITEMS(HTMLVIEWDATA* d);
// Retired items freed, a batch at a time, while another batch fits
// (HTMLVIEW_ANOTHERPIECEFITS) before `seconds` have passed since the clock
// reading `start`.
void HTMLVIEW_FREERETIREDITEMS(HTMLVIEWDATA* d, double start, double seconds);
void HTMLVIEW_APPENDPLAIN(HTMLVIEWDATA* d, std::string_view text);
// One line feed, unless the plain text is empty or already ends with one.
void HTMLVIEW_APPENDPLAINLINE(HTMLVIEWDATA* d);
// Without its trailing line feeds, carriage returns and spaces (tabs stay).
std::string HTMLVIEW_TRIMPLAINEND(std::string_view text);
// The length of the text without what HTMLVIEW_TRIMPLAINEND takes off.
size_t HTMLVIEW_PLAINTRIMMEDLENGTH(std::string_view text);
// Every occurrence replaced, left to right, without overlaps.
std::string HTMLVIEW_REPLACEALL(std::string_view text, std::string_view search, std::string_view replacement);
// Space, tab, line feed, form feed and carriage return.
[[nodiscard]] bool HTMLVIEW_ISWHITESPACE(char c);
// 0..15 for a hexadecimal digit, -1 otherwise.
int64_t HTMLVIEW_HEXDIGIT(char c);
// Digits only, below the base (10 or 16), at most U+10FFFF; false with out
// untouched otherwise.
[[nodiscard]] bool HTMLVIEW_PARSEUNSIGNED(std::string_view text, int64_t base, int64_t* out);
// UTF-8 of a code point; "?" for a surrogate or a value above U+10FFFF.
std::string HTMLVIEW_UTF8CODEPOINT(int64_t cp);
std::string HTMLVIEW_DECODEENTITIES(std::string_view text);
// The display-safe replacement of one code point, 0 to 4 bytes ("?" for one
// without a plain form).
std::string_view HTMLVIEW_DISPLAYCODEPOINT(int64_t cp);
std::string HTMLVIEW_DISPLAYSAFETEXT(std::string_view text);
// Runs of white space become one space; none at either end.
std::string HTMLVIEW_COLLAPSEWHITESPACE(std::string_view text);
