// One line of text fitted to a width in the default face: the text itself
// when it fits, else shortened at a character and ended with as much of
// "..." as fits. Whole characters are dropped (a stray byte counts as one),
// and the joined width is kept by taking off each dropped character, so one
// pass serves a text of any length. A width of 0 or less answers "".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

std::string GUI_FITTEXT(std::string_view text, int64_t width);
