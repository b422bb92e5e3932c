// The HTML viewer's document paths under the POSIX rule.
#include <gtest/gtest.h>

#include <string>

#include "gui/viewers/htmlpaths.h"

namespace {

// Checks, as tables of inputs and expected strings, how a document's path yields its base
// directory and how a page's references are joined to such a base. The directory found by the
// first step is the base of the second, a chain the last test runs end to end. Only returned
// strings and flags are compared, so the named files need not exist.
TEST(HtmlPaths, DirectoryAbsoluteAndScheme) {
  struct Case { const char* path; const char* directory; bool absolute, scheme; };
  const Case cases[] = {
      {"docs/guide/index.html", "docs/guide", false, false},
      {"index.html", "", false, false},
      {"/index.html", "/", true, false},
      {"/docs/index.html", "/docs", true, false},
      {"C:\\pages\\a.html", "", false, false},
      {"C:/x.png", "C:", false, false},
      {"\\\\server\\x", "", false, false},
      {"app://x", "app:/", false, true},
      {"mailto:x", "", false, true},
      {"a+b-c.d:x", "", false, true},
      {":x", "", false, false},
      {"a b:x", "", false, false},
      {"", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HTMLVIEW_PATHDIRECTORY(c.path), c.directory);
    EXPECT_EQ(HTMLVIEW_PATHISABSOLUTE(c.path), c.absolute);
    EXPECT_EQ(HTMLVIEW_PATHHASSCHEME(c.path), c.scheme);
  }
}

TEST(HtmlPaths, ImagesAndResources) {
  struct Case { const char* base; const char* source; const char* image; };
  // An empty result means there is no image to read, as for "?only", where nothing is left once
  // the query is cut. "%3F" is not decoded, so it does not start a query.
  const Case images[] = {
      {"docs", "", ""},
      {"docs", "#top", ""},
      {"docs", "//host/a.png", ""},
      {"docs", "\\\\host\\a.png", ""},
      {"docs", "http://x/a.png", ""},
      {"docs", "img/a.png", "docs/img/a.png"},
      {"docs/", "img/a.png", "docs/img/a.png"},
      {"docs", "/img/a.png", "/img/a.png"},
      {"docs", "  a.png\t", "docs/a.png"},
      {"", "a.png", "a.png"},
      {"docs", "C:/x.png", "docs/C:/x.png"},
      {"docs", "a\\b.png", "docs/a\\b.png"},
      // A query or a fragment names no part of the file.
      {"docs", "img/a.png?v=3", "docs/img/a.png"},
      {"docs", "sprites.png#small", "docs/sprites.png"},
      {"docs", "a.png?x#y", "docs/a.png"},
      {"docs", "?only", ""},
      {"docs", "a%3Fb.png", "docs/a%3Fb.png"},
  };
  for (const Case& c : images) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.source);
    EXPECT_EQ(HTMLVIEW_RESOLVEIMAGEPATH(c.base, c.source), c.image);
  }
  struct Resource { const char* base; const char* path; bool allow; const char* resolved; };
  const Resource resources[] = {
      {"app://docs/guide", "/css/site.css", true, "app://css/site.css"},
      {"app://docs/guide", "style.css", true, "app://docs/guide/style.css"},
      {"app://docs/guide/", "style.css", true, "app://docs/guide/style.css"},
      {"app://docs/guide", "///css/x.css", true, ""},
      {"app://docs/guide", "//css/x.css", true, ""},
      {"app://docs/guide", "//", true, ""},
      {"app:docs", "style.css", true, ""},
      {"app://docs/guide", "style.css", false, "app://docs/guide/style.css"},
      {"app://docs/guide", "/css/site.css", false, "/css/site.css"},
      {"docs", "res://x.css", false, "res://x.css"},
      {"docs", " ", true, ""},
      {"docs", "a.css", true, "docs/a.css"},
      // Nor inside a URI base: the query and the fragment are cut there too.
      {"app://docs/guide", "/css/site.css?v=2#top", true, "app://css/site.css"},
      {"app://docs/guide", "style.css#top", true, "app://docs/guide/style.css"},
      {"app://docs/guide", "?v=2", true, ""},
  };
  for (const Resource& c : resources) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.path);
    EXPECT_EQ(HTMLVIEW_RESOLVERESOURCEPATH(c.base, c.path, c.allow), c.resolved);
  }
}

// A document at the root: its relative images are read beside it, not from
// the working directory.
TEST(HtmlPaths, DocumentAtTheRoot) {
  const std::string base = HTMLVIEW_PATHDIRECTORY("/index.html");
  EXPECT_EQ(base, "/");
  // The base already ends in a slash, so no second one is added.
  EXPECT_EQ(HTMLVIEW_RESOLVEIMAGEPATH(base, "a.png"), "/a.png");
}

}  // namespace
