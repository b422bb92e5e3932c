// How the HTML viewer resolves the paths a document names (image sources,
// linked stylesheets) against its base: POSIX paths, where "/" is the only
// separator and the only absolute start, and "\" is a name byte. Network
// paths ("//", "\\"), fragments ("#") and URIs are refused for images; a
// stylesheet may name a URI, and with a URI base resolves inside it. Pure
// string procedures: no file is touched. An empty result means refused.
#pragma once
#include <string>
#include <string_view>

// The text before the last "/"; "/" for a path at the root; empty without one.
std::string HTMLVIEW_PATHDIRECTORY(std::string_view path);
[[nodiscard]] bool HTMLVIEW_PATHISABSOLUTE(std::string_view path);
// A scheme is letters, digits, "+", "-" and "." before the first ":", but
// not a single drive letter.
[[nodiscard]] bool HTMLVIEW_PATHHASSCHEME(std::string_view path);
std::string HTMLVIEW_RESOLVEIMAGEPATH(std::string_view base, std::string_view source);
// With allowuribase, a base that has a scheme takes the path inside it.
std::string HTMLVIEW_RESOLVERESOURCEPATH(std::string_view base, std::string_view path, bool allowuribase);
