// The HTML tag scanner over arbitrary sources: from every "<" (the first
// 256), the end found is 0 or a ">" after the start, and the tag's inner
// text splits into a lower-case name without white space or "/" and flags
// that are -1 or 0; every markup start found opens markup, and a comment
// ends at a ">" past its opening.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gui/viewers/htmltags.h"
#include "gui/viewers/htmltext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const auto fail = [](const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  };
  int64_t tags = 0;
  for (size_t i = source.find('<'); i != std::string_view::npos && tags < 256; i = source.find('<', i + 1), ++tags) {
    const auto start = static_cast<int64_t>(i) + 1;
    const int64_t end = HTMLVIEW_FINDTAGEND(source, start);
    if (end == 0) continue;
    if (end <= start || end > static_cast<int64_t>(size) || source[static_cast<size_t>(end - 1)] != '>')
      fail("the end is no > after the start");
    std::string text(source.substr(i + 1, static_cast<size_t>(end - start - 1)));
    std::string name, attributes;
    int64_t closing = 1, selfclosing = 1;
    HTMLVIEW_TAGINFO(text, name, attributes, closing, selfclosing);
    if ((closing != 0 && closing != -1) || (selfclosing != 0 && selfclosing != -1)) fail("a flag is no truth value");
    for (char c : name)
      if ((c >= 'A' && c <= 'Z') || c == '/' || HTMLVIEW_ISWHITESPACE(c)) fail("the name is not a lower-case word");
    if (name.size() + attributes.size() > text.size() + 1) fail("the parts are longer than the text");
  }
  // Markup opens only at a "<" before a letter, "/", "!" or "?", found from
  // any place on; a comment ends past its opening, inside the source.
  for (size_t from = 0, found = 0; from < size && found < 256; ++found) {
    const size_t lt = HTMLVIEW_FINDMARKUP(source, from);
    if (lt == std::string_view::npos) break;
    if (lt < from || !HTMLVIEW_OPENSMARKUP(source, lt)) fail("a markup start that opens no markup");
    const char next = source[lt + 1];
    if (!((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' || next == '!' || next == '?'))
      fail("markup opened before another byte");
    if (HTMLVIEW_OPENSCOMMENT(source, lt)) {
      const size_t end = HTMLVIEW_COMMENTEND(source, lt);
      if (end != std::string_view::npos && (end < lt + 5 || end > size || source[end - 1] != '>'))
        fail("a comment ends before its opening or past the source");
    }
    from = lt + 1;
  }
  return 0;
}
