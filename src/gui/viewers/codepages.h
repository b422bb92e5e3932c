// Single-byte code pages both document viewers decode: Windows-1250
// (Central European), Windows-1251 (Cyrillic), Windows-1252 (Western) and
// ISO-8859-2 (Central European, the Latin-2 of the standard), and the
// Symbol font's encoding for the RTF reader's fonts of it, each byte to
// its Unicode code point as the code page publishes it. A byte below 0x80 is
// ASCII in every one; a byte a page leaves undefined reads "?", except the
// five of Windows-1252, which stand for themselves; a page not listed reads
// "?" for every byte from 0x80 up, never a letter of another alphabet.
#pragma once
#include <cstdint>

constexpr int64_t CODEPAGE_WINDOWS1250 = 1250, CODEPAGE_WINDOWS1251 = 1251, CODEPAGE_WINDOWS1252 = 1252;
// Windows' number for ISO-8859-2.
constexpr int64_t CODEPAGE_ISO88592 = 28592;
// The Symbol font's own encoding (Windows' number for it): Greek letters in
// the places of the Latin ones, mathematical signs, arrows and the bullet
// (0xB7) in the upper half. Unlike the others it maps ASCII bytes too; a
// byte the font leaves empty reads "?".
constexpr int64_t CODEPAGE_SYMBOL = 42;
// The Wingdings picture font, as a word processor's list bullets use it:
// its circles, squares, diamonds, arrow and check mark; a space is a space,
// and every other byte, a picture the viewer cannot name, reads "?". (A
// number of no Windows code page: the font has none.)
constexpr int64_t CODEPAGE_WINGDINGS = -42;

// Whether the page is one of the four text pages (the Symbol font's is a
// font's, never a document's).
[[nodiscard]] bool CODEPAGE_ISDECODED(int64_t page);
// The code point of the byte (0..255) in the page.
int64_t CODEPAGE_DECODEBYTE(int64_t page, int64_t byte);
