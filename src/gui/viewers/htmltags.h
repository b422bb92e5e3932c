// The HTML tag scanner: where a tag that starts at a "<" ends, and its inner
// text split into a lower-case name, the attribute text and the closing and
// self-closing flags. Every reader of tags (the parse driver, the stylesheet
// loader, the element skippers, the table look-ahead) uses this one pair,
// so a tag is recognised the same way everywhere. Finding the "<" and
// recognising comments is the caller's.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The 1-based position of the ">" that ends the tag whose "<" stands at the
// 1-based position start; quotes of either kind hide a ">". 0 when the
// source ends first (an unterminated quote runs to the end).
int64_t HTMLVIEW_FINDTAGEND(std::string_view source, int64_t start);
// Splits the inner text (the bytes between "<" and ">"), which it trims of
// spaces: name lower case, up to the first white space or "/"; attributes
// the rest, untrimmed; flags -1 or 0.
void HTMLVIEW_TAGINFO(std::string& text, std::string& name, std::string& attributes, int64_t& closing,
                      int64_t& selfclosing);
