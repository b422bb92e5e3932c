#!/usr/bin/env python3
# Writes src/gui/viewers/htmlentities.cpp: the standard table of HTML named
# character references (the names that end with ";"), sorted by name for a
# binary search, each with the UTF-8 of the characters it stands for. The
# table comes from Python's own copy of the standard list
# (html.entities.html5), so a new Python that adds names regenerates it:
#   tools/make-html-entities.py > src/gui/viewers/htmlentities.cpp
import html.entities

def literal(text):
    out = []
    for b in text.encode("utf-8"):
        c = chr(b)
        if c == '"' or c == "\\":
            out.append("\\" + c)
        elif 32 <= b < 127 and c != "?":
            out.append(c)
        else:
            out.append("\\x%02X" % b)
    # A hexadecimal escape swallows a hexadecimal digit that follows it: the
    # string is cut into pieces after every escape.
    joined, previous = "", False
    for piece in out:
        if previous and not piece.startswith("\\"):
            joined += '" "'
        joined += piece
        previous = piece.startswith("\\x")
    return '"' + joined + '"'

names = sorted(k[:-1] for k in html.entities.html5 if k.endswith(";"))
print("// The standard named character references of HTML, sorted by name (byte")
print("// order) for a binary search. Written by tools/make-html-entities.py; do")
print("// not edit by hand.")
print('#include "gui/viewers/htmlinternal.h"')
print()
print("namespace {")
print()
print("struct STANDARDREFERENCE {")
print("  const char* NAME;")
print("  const char* TEXT;")
print("};")
print("constexpr STANDARDREFERENCE STANDARDREFERENCES[] = {")
for n in names:
    print("    {%s, %s}," % (literal(n), literal(html.entities.html5[n + ";"])))
print("};")
print()
print("}  // namespace")
print()
print("const char* htmlStandardReference(std::string_view name) {")
print("  size_t low = 0, high = sizeof(STANDARDREFERENCES) / sizeof(STANDARDREFERENCES[0]);")
print("  while (low < high) {")
print("    const size_t mid = (low + high) / 2;")
print("    const int order = name.compare(STANDARDREFERENCES[mid].NAME);")
print("    if (order == 0) return STANDARDREFERENCES[mid].TEXT;")
print("    if (order < 0)")
print("      high = mid;")
print("    else")
print("      low = mid + 1;")
print("  }")
print("  return nullptr;")
print("}")
