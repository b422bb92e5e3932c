// The HTML viewer's reading of attributes and of its CSS subset: the one
// attribute scanner every tag handler uses, the colour syntax of attributes
// and CSS, the stylesheet parser with its store of at most 128 simple
// selectors (rules beyond it, refused selectors among them every selector
// with a combinator, and stylesheets over 65,536 bytes are dropped
// silently), the selector test, the lookup of one property, lengths in
// pixels (0..1,024), the left padding and alignment.
//
// Trimming removes the HTML white-space set (space, tab, line feed, form
// feed, carriage return), so that the line breaks of joined stylesheets
// never stick to a selector. Numbers are read without the C library's
// locale. Nothing here reports an error.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/viewers/htmlview.h"

constexpr int64_t HTMLVIEW_MAXSTYLESHEET = 65536;
constexpr int64_t HTMLVIEW_MAXCSSLENGTH = 1024;

// True when the attribute occurs; its entity-decoded value (empty when it
// has none) in out, which is emptied first. The first occurrence wins.
[[nodiscard]] bool HTMLVIEW_FINDATTRIBUTE(std::string_view attributes, std::string_view name, std::string* out);
std::string HTMLVIEW_GETATTRIBUTE(std::string_view attributes, std::string_view name);
[[nodiscard]] bool HTMLVIEW_HASATTRIBUTE(std::string_view attributes, std::string_view name);
// A named colour, #rgb or #rrggbb; false with out untouched otherwise.
[[nodiscard]] bool HTMLVIEW_PARSECOLOR(std::string_view text, uint32_t* out);
// Replaces the document's stylesheet text and rules.
void HTMLVIEW_PARSESTYLESHEET(HTMLVIEWDATA* d, std::string_view stylesheet);
// Stores one rule of a single compound selector, unless refused (a selector
// with a combinator, a pseudo-class or "*" alone).
void HTMLVIEW_ADDCSSRULE(HTMLVIEWDATA* d, std::string_view selector, std::string_view declarations);
// A number for a selector's kind and name (without its "." or "#"), the
// same for the same two: an element's tag, id and classes are keyed so, and
// only a rule whose key is one of theirs can select it.
uint64_t HTMLVIEW_CSSSELECTORKEY(int64_t selects, std::string_view name);
[[nodiscard]] bool HTMLVIEW_CSSSELECTORMATCHES(std::string_view selector, std::string_view tag, std::string_view attributes);
// The trimmed value of the property's declaration that holds, or empty:
// the last one in the block, an important one over any that is not (its
// "!important" taken off).
std::string HTMLVIEW_GETCSSVALUE(std::string_view declarations, std::string_view property);
// A length in whole pixels, 0..1,024: a percentage of the containing
// width, and the viewport units (vw, vh, vmin, vmax) hundredths of it, em
// and rem of the face's size (ex and ch half of it), points, picas,
// inches, centimetres and millimetres converted; a bare number and any
// other unit are pixels. calc(), min(), max() and clamp() are worked out,
// nested and bracketed too; one the viewer cannot read is 0.
int64_t HTMLVIEW_CSSLENGTHPIXELS(std::string_view value, int64_t containing, int64_t em);
// The left indent a block declares: padding-left, else margin-left, else
// the left side of the padding shorthand, else the margin's (a calc() in a
// shorthand is one word); a longhand that its own shorthand follows in the
// block gives way to it. False, and 0, when it declares none.
// The same choice, the chosen length as written (a view into the block).
[[nodiscard]] bool HTMLVIEW_CSSLEFTINDENTVALUE(std::string_view declarations, std::string_view* value);
[[nodiscard]] bool HTMLVIEW_CSSLEFTINDENT(std::string_view declarations, int64_t containing, int64_t em,
                                          int64_t* pixels);
int64_t HTMLVIEW_CSSPADDINGLEFT(std::string_view declarations, int64_t containing, int64_t em);
// "center" 1, "right" 2, anything else 0.
int64_t HTMLVIEW_PARSEALIGNMENT(std::string_view text);
