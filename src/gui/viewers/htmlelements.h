// The HTML viewer's tag vocabulary: the dispatcher that applies every tag
// the parse driver does not route itself (blocks, headings, pre, lists,
// definition lists, inline formatting, images, frames, rules, breaks and
// embedded interactive content), named anchors (at most 4,096), and the
// skippers of raw-text and empty elements the driver uses. A start tag that
// HTML lets end a paragraph (a block, list, item, heading, rule, form ...)
// ends an open p first, unless a table cell opened after it; a block that
// begins a list item starts beside the item's marker. Lists and definition
// lists nest 16 levels deep ("HTML lists reached the 16-level nesting safety
// limit", "HTML definition lists reached the 16-level nesting safety
// limit"); a raw-text element without its end tag records "unterminated
// HTML " + its name in upper case + " element". Each limit sets the
// document's LAYOUTFAILED and the parse goes on. Positions are 1-based byte
// positions of the source; 0 is none.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/viewers/htmllayout.h"

void HTMLVIEW_HANDLETAG(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes, int64_t closing,
                        int64_t selfclosing);
// True when the tag is a semantic block (header, nav, section, ...) and was applied.
[[nodiscard]] bool HTMLVIEW_HANDLESEMANTICTAG(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes,
                                int64_t closing, int64_t selfclosing);
void HTMLVIEW_RECORDANCHOR(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes);
void HTMLVIEW_HANDLEIMAGETAG(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes);
// The display-safe label of a frame's link.
std::string HTMLVIEW_FRAMELABEL(std::string_view attributes, std::string_view fallback);
void HTMLVIEW_HANDLEFRAMETAG(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes);
void HTMLVIEW_HANDLEDEFINITIONTAG(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, int64_t closing);
// True, with the position past the end tag, when only white space stands
// before the element's end tag.
[[nodiscard]] bool HTMLVIEW_CONSUMEEMPTYCONTAINER(std::string_view source, int64_t& position, std::string_view tag);
// The position of the "<" of the element's end tag (any letter case, ">" or
// white space after the name), or 0.
int64_t HTMLVIEW_FINDRAWCLOSINGTAG(std::string_view source, int64_t start, std::string_view tag);
// Moves the position past the element's end tag, or past the source with
// the unterminated-element message.
void HTMLVIEW_SKIPELEMENTCONTENT(HTMLVIEWLAYOUTSTATE& s, std::string_view source, int64_t& position,
                                 std::string_view tag);
