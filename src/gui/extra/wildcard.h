// The wildcard matcher of the file lists and the file dialog's filter: "*"
// matches any run of bytes, "?" exactly one byte, every other byte itself,
// with the letters A-Z and a-z taken as equal (bytes 128-255 compare as they
// are, so a UTF-8 character is two or more bytes to "?"). "*.*" alone matches
// every name, one without a dot too. There are no character classes and no
// escapes; a "*" of the pattern is a wildcard even against a "*" in the name.
// The walk keeps one backtrack point and never recurses, so it takes
// at most name length x pattern length steps and no memory.
#pragma once
#include <cstdint>
#include <string_view>

// Patterns longer than this are refused.
constexpr int64_t WILDCARDMAXPATTERNBYTES = 1024;

// True when the whole name matches the whole pattern. An empty pattern, or
// one longer than 1,024 bytes, matches nothing. A ";" is an ordinary byte:
// splitting a pattern list is the caller's business.
[[nodiscard]] bool ZIBGUIINTERNAL_WILDCARDMATCHES(std::string_view name, std::string_view pattern);
