// The HTML viewer's current style and its stack: the 64 saved styles that
// tags push and pop, the CSS properties the viewer honours (colour,
// background, weight, decoration, white space, monospaced family, text
// alignment, left padding: a block's moves its left edge, an inline
// element's moves the pen on from where it stands), stylesheet rules and
// inline styles applied to an element in that order, the own effects of the
// inline formatting tags, and the body's colours. A full stack refuses the
// push with "HTML nesting reached the 64-level style safety limit" and sets
// the document's LAYOUTFAILED; the parse goes on, and the refused push's end
// tag is refused in its turn, never popping an older frame, while it still
// undoes what the element changed (64 such pushes keep their styles; past
// them an end tag only matches). Main thread only.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/viewers/htmllayout.h"

void HTMLVIEW_PUSHSTYLE(HTMLVIEWLAYOUTSTATE& s, std::string_view tag);
// Back to the style saved by the newest frame of the tag, dropping it and
// every frame above it; nothing when no frame has that name. The tag's
// newest push refused at the limit is matched first: back to the style it
// found, no frame popped.
void HTMLVIEW_POPSTYLE(HTMLVIEWLAYOUTSTATE& s, std::string_view tag);
// The declarations read into what they ask of a style (an empty block asks
// nothing); a stylesheet's rules are read so once, when they are stored.
void HTMLVIEW_READCSSEFFECT(std::string_view declarations, HTMLVIEWCSSEFFECT* effect);
void HTMLVIEW_APPLYCSSDECLARATIONS(HTMLVIEWLAYOUTSTATE& s, std::string_view declarations, std::string_view tag);
void HTMLVIEW_APPLYSTYLESHEET(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes);
// The style attribute of a block (p, div, a heading, a semantic element);
// HTMLVIEW_OPENSTYLEDTAG applies an inline element's own.
void HTMLVIEW_APPLYINLINESTYLE(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes);
// Push, the tag's own effect, the stylesheet, then the inline style.
void HTMLVIEW_OPENSTYLEDTAG(HTMLVIEWLAYOUTSTATE& s, std::string_view tag, std::string_view attributes);
void HTMLVIEW_HANDLEBODY(HTMLVIEWLAYOUTSTATE& s, std::string_view attributes);
