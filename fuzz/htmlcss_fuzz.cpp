// The CSS subset over arbitrary stylesheets: at most 128 rules, none empty,
// "*" or holding ":" or an upper-case letter; then every rule's selector is
// tested against an element and its declarations read, and lengths, the
// left padding and colours stay within their ranges. The input is split at
// its first NUL byte into the stylesheet and an element's attribute text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "gui/viewers/htmlcss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto d = std::make_unique<HTMLVIEWDATA>();
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t split = all.find('\0');
  const std::string_view sheet = all.substr(0, split);
  const std::string_view attributes = split == std::string_view::npos ? std::string_view() : all.substr(split + 1);
  const auto fail = [](const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  };
  HTMLVIEW_PARSESTYLESHEET(d.get(), sheet);
  if (d->CSSRULECOUNT < 0 || d->CSSRULECOUNT > HTMLVIEW_MAXCSSRULES) fail("too many rules");
  for (int64_t i = 0; i < d->CSSRULECOUNT; ++i) {
    const std::string& s = d->CSSRULES[i].SELECTOR;
    if (s.empty() || s == "*" || s.find(':') != std::string::npos) fail("a refused selector was stored");
    for (char c : s)
      if (c >= 'A' && c <= 'Z') fail("a selector is not lower case");
    (void)HTMLVIEW_CSSSELECTORMATCHES(s, "p", attributes);
    const std::string& block = d->CSSRULES[i].DECLARATIONS;
    for (const char* property : {"color", "background-color", "padding", "text-align", "font-size"}) {
      const std::string value = HTMLVIEW_GETCSSVALUE(block, property);
      const int64_t length = HTMLVIEW_CSSLENGTHPIXELS(value, 640, 13);
      if (length < 0 || length > HTMLVIEW_MAXCSSLENGTH) fail("a length out of range");
      uint32_t colour = 0;
      if (HTMLVIEW_PARSECOLOR(value, &colour) && (colour >> 24) != 0xFF) fail("a colour that is not opaque");
      const int64_t alignment = HTMLVIEW_PARSEALIGNMENT(value);
      if (alignment < 0 || alignment > 2) fail("an alignment out of range");
    }
    const int64_t padding = HTMLVIEW_CSSPADDINGLEFT(block, 640, 13);
    if (padding < 0 || padding > HTMLVIEW_MAXCSSLENGTH) fail("a padding out of range");
  }
  const int64_t length = HTMLVIEW_CSSLENGTHPIXELS(attributes, 640, 13);
  if (length < 0 || length > HTMLVIEW_MAXCSSLENGTH) fail("a length out of range");
  std::string value;
  if (HTMLVIEW_FINDATTRIBUTE(attributes, "class", &value) != HTMLVIEW_HASATTRIBUTE(attributes, "class"))
    fail("finding and having an attribute disagree");
  return 0;
}
