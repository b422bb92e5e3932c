// The HTML character layer over arbitrary bytes: references decoded, then
// made display-safe, give only the bytes 9, 10, 13 and 32..126, and the
// conversion changes nothing the second time; every question mark of the
// text stays where it stood, and between two of them the characters without
// a plain form never show as two "?" in a row (the inverted question mark
// shows as one, so text holding its byte is left out of that check); the
// same holds for the raw bytes, and collapsing white space leaves no run of
// it and none at the ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../tests/support/displaysafe.h"
#include "gui/viewers/htmltext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto fail = [](const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  };
  for (const std::string& text : {HTMLVIEW_DECODEENTITIES(input), std::string(input)}) {
    const std::string safe = HTMLVIEW_DISPLAYSAFETEXT(text);
    if (!DISPLAYSAFEONLY(safe)) fail("a byte outside the display-safe alphabet");
    if (HTMLVIEW_DISPLAYSAFETEXT(safe) != safe) fail("the conversion is not idempotent");
    std::string joined;
    for (size_t start = 0;;) {
      const size_t mark = text.find('?', start);
      const std::string_view piece = std::string_view(text).substr(start, mark == std::string::npos ? mark : mark - start);
      const std::string shown = HTMLVIEW_DISPLAYSAFETEXT(piece);
      if (piece.find('\xBF') == std::string_view::npos && shown.find("??") != std::string::npos)
        fail("two stand-ins in a row");
      joined += shown;
      if (mark == std::string::npos) break;
      joined += '?';
      start = mark + 1;
    }
    if (joined != safe) fail("a question mark of the text was lost or joined");
  }
  const std::string collapsed = HTMLVIEW_COLLAPSEWHITESPACE(input);
  if (!collapsed.empty() && (HTMLVIEW_ISWHITESPACE(collapsed.front()) || HTMLVIEW_ISWHITESPACE(collapsed.back())))
    fail("white space left at an end");
  for (size_t i = 0; i < collapsed.size(); ++i)
    if (HTMLVIEW_ISWHITESPACE(collapsed[i]) && (collapsed[i] != ' ' || HTMLVIEW_ISWHITESPACE(collapsed[i + 1])))
      fail("a run of white space is left");
  return 0;
}
