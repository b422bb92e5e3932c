// The HTML tag scanner.
#include "gui/viewers/htmltags.h"

#include "common/ascii.h"
#include "gui/viewers/htmltext.h"

int64_t HTMLVIEW_FINDTAGEND(std::string_view source, int64_t start) {
  if (start < 1) return 0;
  char quote = 0;
  for (auto i = static_cast<size_t>(start); i < source.size(); ++i) {
    const char c = source[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return static_cast<int64_t>(i) + 1;
    }
  }
  return 0;
}

void HTMLVIEW_TAGINFO(std::string& text, std::string& name, std::string& attributes, int64_t& closing,
                      int64_t& selfclosing) {
  name.clear();
  attributes.clear();
  closing = selfclosing = 0;
  const auto trimSpaces = [&text] {
    size_t first = 0, end = text.size();
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    text = text.substr(first, end - first);
  };
  trimSpaces();
  if (text.empty()) return;
  if (text.front() == '/') {
    closing = -1;
    text.erase(0, 1);
    trimSpaces();
  }
  if (!text.empty() && text.back() == '/') {
    selfclosing = -1;
    text.pop_back();
    trimSpaces();
  }
  size_t end = 0;
  while (end < text.size() && !HTMLVIEW_ISWHITESPACE(text[end]) && text[end] != '/') ++end;
  name = text.substr(0, end);
  for (char& c : name) c = VDASCIILOWER(c);
  attributes = text.substr(end);
}
