// A property of the dialect highlighter over arbitrary bytes, shared by the
// property test and the fuzz target. The bytes pick tokens of Velmar source
// (definition keywords, names, type clauses, strings, comments, breaks), so
// random input reads as dialect text. On that text:
// - the name index answers every question exactly as the whole-text
//   scanners do, for every identifier and macro name of the text and every
//   kind (1, 2, 4, 8), also when the index overflows;
// - the build that carries the block-comment state line by line stores the
//   same slots as the build that scans from byte 0 at every line start;
// - the line painting hands on, at each line end, the block-comment state
//   the state scan finds there, so strings and comments follow one rule.
// Needs a display with the 10-pixel font in face 0.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/textbox/dialectwalk.h"
#include "gui/widgets/standardkinds.h"

inline std::string TEXTBOXDIALECTTEXT(const uint8_t* data, size_t size) {
  static const char* const tokens[] = {
      "SUB ",   "FUNCTION ", "TYPE ",  "CLASS ", "ENUM ",   "UNION ",   "DIM ",   " AS ", "PTR ",  "#define ",
      "#DEFINE", "Point",    "p",      "q",      "Foo",     "foo",      "x",      "INTEGER", "END ", "OPERATOR ",
      " ",      "\t",        "\n",     "\r\n",   "\r",      ",",        "(",      ")",      ".",     "->",
      "'",      "/'",        "'/",     "\"",     "\"\"",    ":",        "&h1F",   "9y",     "#",     "a",
      "PROPERTY ", "CONSTRUCTOR ", "DESTRUCTOR ", "declare ", "_z", "/", "= ", "b",
  };
  constexpr size_t count = sizeof tokens / sizeof tokens[0];
  std::string text;
  for (size_t i = 0; i < size && text.size() < 4096; ++i) {
    const uint8_t b = data[i];
    if (b >= 0xF0 && i + 1 < size) {
      // a name of its own, so that enough names can overflow the index
      text += "N" + std::to_string(b & 0x0F) + "_" + std::to_string(data[++i]) + " ";
    } else if (b >= 0xE0) {
      text += static_cast<char>(b & 0x7F);
    } else {
      text += tokens[b % count];
    }
  }
  return text;
}

inline std::string TEXTBOXPROPERTYSEMANTICINDEX(const uint8_t* data, size_t size) {
  const std::string text = TEXTBOXDIALECTTEXT(data, size);
  WIDGET_STRUCT_* w = TEXTBOX_CREATE("dialect", text, 0, 0, 400, 200, -1, 0, 1);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return "no text box";
  std::string fault;
  const std::string_view t = TEXTBOX_TEXT(d);
  const int64_t n = static_cast<int64_t>(t.size());
  // the names to ask: every run of identifier part bytes in the text
  std::vector<std::string> names = {"POINT", "Q", "PTR", "N0_7"};
  for (int64_t i = 0; i < n;) {
    if (!TEXTBOX_ISIDENTIFIERPART(static_cast<unsigned char>(t[static_cast<size_t>(i)]))) {
      ++i;
      continue;
    }
    int64_t e = i;
    while (e < n && TEXTBOX_ISIDENTIFIERPART(static_cast<unsigned char>(t[static_cast<size_t>(e)]))) ++e;
    names.emplace_back(t.substr(static_cast<size_t>(i), static_cast<size_t>(e - i)));
    i = e;
  }
  bool (*const scanners[])(const TEXTBOXDATA*, std::string_view) = {
      TEXTBOX_ISVELMARMACRODEFINED, TEXTBOX_ISVELMARDEFINEDTYPE, TEXTBOX_ISVELMAROBJECTVARIABLEDEFINED,
      TEXTBOX_ISVELMARPROCEDUREDEFINED};
  const int64_t kinds[] = {1, 2, 4, 8};
  for (const std::string& name : names) {
    for (int k = 0; k < 4 && fault.empty(); ++k) {
      const bool indexed = TEXTBOX_HASVELMARSEMANTICKIND(d, name, kinds[k]);
      const bool scanned = scanners[k](d, name);
      if (indexed != scanned)
        fault = "kind " + std::to_string(kinds[k]) + " of " + name + ": index " + (indexed ? "true" : "false") +
                ", scanners " + (scanned ? "true" : "false");
    }
    if (!fault.empty()) break;
  }
  if (fault.empty()) {
    TEXTBOX_SYNTAXINDEXBUILD(d, t);
    std::vector<std::string> carried;
    for (int64_t i = 0; i < TEXTBOX_SEMANTICSLOTS; ++i)
      carried.push_back(std::string(GUITEXT_VIEW(d->SEMANTICNAMES[i])) + ":" + std::to_string(d->SEMANTICKINDS[i]));
    const int64_t complete = d->SEMANTICCOMPLETE;
    textBoxSyntaxIndexBuildFromStart(d, t);
    for (int64_t i = 0; i < TEXTBOX_SEMANTICSLOTS && fault.empty(); ++i)
      if (carried[static_cast<size_t>(i)] !=
          std::string(GUITEXT_VIEW(d->SEMANTICNAMES[i])) + ":" + std::to_string(d->SEMANTICKINDS[i]))
        fault = "slot " + std::to_string(i) + " differs between the carried and the scanned build";
    if (fault.empty() && complete != d->SEMANTICCOMPLETE) fault = "completeness differs between the builds";
  }
  // the painter's state at each line end against the state scan
  int64_t block = 0;
  for (int64_t start = 0; start <= n && fault.empty();) {
    int64_t end = start;
    while (end < n && t[static_cast<size_t>(end)] != '\n' && t[static_cast<size_t>(end)] != '\r') ++end;
    int64_t following = end + 1;
    if (end + 1 < n && t[static_cast<size_t>(end)] == '\r' && t[static_cast<size_t>(end + 1)] == '\n') ++following;
    TEXTBOX_RENDERSYNTAXLINE(w, d, 0, 0, start, t.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)),
                             0xFFFFFFFFu, 0, 0, block);
    const int64_t scanned = TEXTBOX_VELMARBLOCKCOMMENTBEFORE(t, std::min(following, n), 0);
    if ((block != 0) != (scanned != 0))
      fault = "block state after the line at " + std::to_string(start) + ": painter " + std::to_string(block) +
              ", state scan " + std::to_string(scanned);
    start = following;
  }
  STANDARDWIDGETS_DISPOSE(w);
  return fault;
}
