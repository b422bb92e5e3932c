// The HTML tag scanner: where a tag that starts at a "<" ends, and its inner
// text split into a lower-case name, the attribute text and the closing and
// self-closing flags. Every reader of tags (the parse driver, the stylesheet
// loader, the element skippers, the table look-ahead) uses this one pair,
// so a tag is recognised the same way everywhere. Finding the "<" and
// recognising comments is the caller's. The kind of a tag name is what the
// parse driver and the tag dispatcher do with it: one look-up in a table
// hashed without collisions when it is built, whatever the name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Whether the "<" at the 0-based position lt opens markup: a letter, "/",
// "!" or "?" follows it. Any other "<" ("a < b", "i<=n", a "<" at the end)
// is text, as a browser reads it.
bool HTMLVIEW_OPENSMARKUP(std::string_view source, size_t lt);
// The 0-based position of the next "<" from `from` on that opens markup,
// or npos.
size_t HTMLVIEW_FINDMARKUP(std::string_view source, size_t from);
// Whether a comment opens at the 0-based position lt ("<!--").
[[nodiscard]] bool HTMLVIEW_OPENSCOMMENT(std::string_view source, size_t lt);
// The 0-based position just past the comment that opens at lt, or npos
// when the source ends inside it. A comment ends at its first "-->" or
// "--!>", and "<!-->" and "<!--->" are whole empty comments, as a browser
// reads them (a conditional comment's "<!--<![endif]-->" among them).
size_t HTMLVIEW_COMMENTEND(std::string_view source, size_t lt);
// The 1-based position of the ">" that ends the tag whose "<" stands at the
// 1-based position start, or 0 when the source ends first. A quote hides a
// ">" only where it opens an attribute's value (after its "=", as a browser
// reads a tag): a value whose closing quote is missing runs to the next
// quote, and the stray quote it leaves over opens nothing. A declaration
// ("<!"), a processing instruction ("<?") and an end tag that starts with
// no letter end at the first ">", quotes or not.
int64_t HTMLVIEW_FINDTAGEND(std::string_view source, int64_t start);
// Splits the inner text (the bytes between "<" and ">"), which it trims of
// spaces: name lower case, up to the first white space or "/"; attributes
// the rest, untrimmed; flags -1 or 0.
void HTMLVIEW_TAGINFO(std::string& text, std::string& name, std::string& attributes, int64_t& closing,
                      int64_t& selfclosing);

// What the engine does with a tag, by its lower-case name; HTMLVIEW_TAGOTHER
// for every name it gives no meaning.
enum : int64_t {
  HTMLVIEW_TAGOTHER,
  HTMLVIEW_TAGSCRIPT,
  HTMLVIEW_TAGSTYLE,
  HTMLVIEW_TAGTEMPLATE,
  HTMLVIEW_TAGSVG,
  HTMLVIEW_TAGHEAD,
  HTMLVIEW_TAGTITLE,
  HTMLVIEW_TAGBODY,
  HTMLVIEW_TAGDIV,
  HTMLVIEW_TAGTABLE,
  HTMLVIEW_TAGTABLESECTION,  // thead, tbody, tfoot, caption, colgroup, col
  HTMLVIEW_TAGTABLEROW,      // tr
  HTMLVIEW_TAGTABLECELL,     // td, th
  HTMLVIEW_TAGIMAGE,
  HTMLVIEW_TAGBREAK,
  HTMLVIEW_TAGRULE,
  HTMLVIEW_TAGFRAME,     // frame, iframe
  HTMLVIEW_TAGEMBEDDED,  // canvas, object, embed
  HTMLVIEW_TAGBLOCK,     // p, center, blockquote, h1 to h6, pre
  HTMLVIEW_TAGLIST,      // ul, ol
  HTMLVIEW_TAGLISTITEM,  // li
  HTMLVIEW_TAGDEFINITION,  // dl, dt, dd
  HTMLVIEW_TAGSEMANTIC,    // header, main, section, article, aside, footer, nav, details, figure, address, figcaption, summary
  HTMLVIEW_TAGINLINE,      // the elements that flow within the line: b, strong, a, span and the rest
};
int64_t HTMLVIEW_TAGKIND(std::string_view name);
