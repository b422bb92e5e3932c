// The HTML viewer on what real pages hold and once read wrong: a
// highlighted code sample of the Debian Policy manual (one line per source
// line), the Debian Reference with its own stylesheet (a rule with a
// combinator centres nothing), the pilcrow of a Sphinx heading's permalink,
// and small documents for the rest: unquoted paths, named references,
// anchors on table cells and empty elements; the box-drawn diagram, the
// question marks and the print rules of the Node.js API pages, and a
// pattern of the Debian Policy's checklist; and small pages made the way
// man2html, Sphinx, Doxygen and gtk-doc write theirs (unclosed paragraphs in
// definition lists, contents lists, signatures, member headings, tabbed
// declarations). The Debian pages come from the
// packages tools/install-deps.sh installs, the Node.js ones from the nodejs
// package; a test whose page is missing says so and is skipped.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlparse.h"
#include "gui/viewers/htmlviewfixture.h"

namespace {

constexpr const char* POLICYCONTROLFIELDS = "/usr/share/doc/debian-policy/policy.html/ch-controlfields.html";
constexpr const char* REFERENCECHAPTER = "/usr/share/debian-reference/ch01.en.html";
constexpr const char* POLICYCHECKLIST = "/usr/share/doc/debian-policy/policy.html/upgrading-checklist.html";
constexpr const char* NODEURL = "/usr/share/doc/nodejs/api/url.html";
constexpr const char* NODEHTTP = "/usr/share/doc/nodejs/api/http.html";
constexpr const char* NODEFS = "/usr/share/doc/nodejs/api/fs.html";

// The text of every line of the document: items joined by their Y, in order.
std::map<int64_t, std::string> realFaultLines(const HTMLVIEWDATA* d) {
  std::map<int64_t, std::string> lines;
  for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT)
    if (i->KIND == HTMLVIEW_ITEMTEXT) lines[i->Y] += i->TEXT;
  return lines;
}

const HTMLVIEWITEM* realFaultItem(const HTMLVIEWDATA* d, const std::string& text) {
  for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT)
    if (i->TEXT == text) return i;
  return nullptr;
}

using HtmlRealFaults = HtmlViewTest;

// Every token of a highlighted sample is a run of text between two tags;
// the sample's lines are the source's lines.
TEST_F(HtmlRealFaults, HighlightedCodeKeepsItsLines) {
  if (!std::filesystem::exists(POLICYCONTROLFIELDS)) GTEST_SKIP() << POLICYCONTROLFIELDS << " is missing (tools/install-deps.sh)";
  ASSERT_TRUE(HTMLVIEW_LOADFILE(view, POLICYCONTROLFIELDS)) << HTMLVIEW_GETLOADERROR(view);
  const std::string& plain = data()->PLAINTEXT;
  EXPECT_NE(plain.find("\nPackage: libc6\n"), std::string::npos);
  EXPECT_EQ(plain.find("\nPackage\n:\n"), std::string::npos);
  const std::map<int64_t, std::string> lines = realFaultLines(data());
  const auto sample = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.second == "Package: libc6"; });
  EXPECT_NE(sample, lines.end());
}

// The Sphinx permalink after every heading is a pilcrow, which has no plain
// form: the heading reads without it, and without a "?".
TEST_F(HtmlRealFaults, HeadingsLoseTheirPermalinkPilcrow) {
  if (!std::filesystem::exists(POLICYCONTROLFIELDS)) GTEST_SKIP() << POLICYCONTROLFIELDS << " is missing (tools/install-deps.sh)";
  ASSERT_TRUE(HTMLVIEW_LOADFILE(view, POLICYCONTROLFIELDS)) << HTMLVIEW_GETLOADERROR(view);
  const std::string& plain = data()->PLAINTEXT;
  EXPECT_NE(plain.find("Syntax of control files\n"), std::string::npos);
  EXPECT_EQ(plain.find("control files?"), std::string::npos);
}

// debian-reference.css centres ".authorgroup div": neither that rule nor any
// other with a combinator is kept, and the chapter's text starts at the
// left edge.
TEST_F(HtmlRealFaults, ACombinatorRuleCentresNothing) {
  if (!std::filesystem::exists(REFERENCECHAPTER)) GTEST_SKIP() << REFERENCECHAPTER << " is missing (tools/install-deps.sh)";
  ASSERT_TRUE(HTMLVIEW_LOADFILE(view, REFERENCECHAPTER)) << HTMLVIEW_GETLOADERROR(view);
  ASSERT_GT(data()->CSSRULECOUNT, 0);
  for (int64_t r = 0; r < data()->CSSRULECOUNT; ++r) {
    const std::string& selector = data()->CSSRULES[r].SELECTOR;
    EXPECT_EQ(selector.find_first_of(" \t>+~"), std::string::npos) << selector;
    EXPECT_NE(selector, "div");
  }
  const HTMLVIEWITEM* contents = realFaultItem(data(), "Table");
  ASSERT_NE(contents, nullptr);
  EXPECT_LE(contents->X, 20);  // the contents list's own padding at most
  // No line of the chapter is moved off its left edge by centring: the
  // lines that begin at 0, or at the left edge of a table cell (a column
  // as wide as its widest word may start far to the right), are nearly all
  // of them.
  std::map<int64_t, int64_t> firstx;
  std::set<int64_t> celledges;
  for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i; i = i->NEXT) {
    if (i->KIND == HTMLVIEW_ITEMTEXT && !firstx.count(i->Y)) firstx[i->Y] = i->X;
    if (i->KIND == HTMLVIEW_ITEMCELL) celledges.insert(i->X + 4);
  }
  const auto all = static_cast<int64_t>(firstx.size());
  const auto atleft = std::count_if(firstx.begin(), firstx.end(), [&celledges](const auto& line) {
    return line.second <= 100 || celledges.count(line.second) > 0;
  });
  EXPECT_GT(all, 100);
  EXPECT_GT(atleft * 10, all * 9);
}

// The URL diagram of url.html is drawn with box-drawing characters in a
// pre: in their plain forms every row keeps the width of the frame, and the
// columns stand where they stood.
TEST_F(HtmlRealFaults, ABoxDrawnDiagramKeepsItsColumns) {
  if (!std::filesystem::exists(NODEURL)) GTEST_SKIP() << NODEURL << " is missing (the nodejs package)";
  view->WIDTH = 1200;
  ASSERT_TRUE(HTMLVIEW_LOADFILE(view, NODEURL)) << HTMLVIEW_GETLOADERROR(view);
  std::vector<std::string> rows;
  std::istringstream plain(data()->PLAINTEXT);
  for (std::string line; std::getline(plain, line);)
    if (!line.empty() && (line[0] == '+' || line[0] == '|')) rows.push_back(line);
  // The diagram's 16 framed rows, the line of the sample URL between them.
  ASSERT_EQ(rows.size(), 16u);
  for (const std::string& row : rows) EXPECT_EQ(row.size(), rows[0].size()) << row;
  EXPECT_EQ(rows[0], "+" + std::string(rows[0].size() - 2, '-') + "+");
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "| protocol |  |        auth         |          host          |           path            | hash  |"),
            rows.end());
}

// The file system page's table of copy constants, whose sheet pads code:
// at a phone's width and a window's, each constant keeps its last letter
// on its line.
TEST_F(HtmlRealFaults, APaddedCodeWordOfARealTableStaysWhole) {
  if (!std::filesystem::exists(NODEFS)) GTEST_SKIP() << NODEFS << " is missing (the nodejs package)";
  for (const int64_t width : {390, 640, 1280}) {
    SCOPED_TRACE(width);
    view->WIDTH = width;
    ASSERT_TRUE(HTMLVIEW_LOADFILE(view, NODEFS)) << HTMLVIEW_GETLOADERROR(view);
    int64_t whole = 0;
    for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i; i = i->NEXT) {
      if (i->TEXT.find("COPYFILE_") == std::string::npos) continue;
      EXPECT_TRUE(i->TEXT.find("COPYFILE_FICLONE_FORC") == std::string::npos ||
                  i->TEXT.find("COPYFILE_FICLONE_FORCE") != std::string::npos)
          << i->TEXT;
      if (i->TEXT == "COPYFILE_FICLONE_FORCE") ++whole;
    }
    EXPECT_GE(whole, 1);
  }
}

// A literal question mark is kept, two in a row too.
TEST_F(HtmlRealFaults, QuestionMarksOfRealPagesStay) {
  struct Case { const char* page; const char* text; };
  const Case cases[] = {
      {POLICYCHECKLIST, "/etc/rc?.d/[SK]??*"},
      {NODEHTTP, "process.env.HOST ?? 'localhost'"},
  };
  int64_t read = 0;
  view->WIDTH = 1200;  // the code samples' lines unbroken
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    if (!std::filesystem::exists(c.page)) continue;
    ASSERT_TRUE(HTMLVIEW_LOADFILE(view, c.page)) << HTMLVIEW_GETLOADERROR(view);
    EXPECT_NE(data()->PLAINTEXT.find(c.text), std::string::npos);
    ++read;
  }
  if (read == 0) GTEST_SKIP() << "neither page is installed (tools/install-deps.sh, the nodejs package)";
}

// The Node.js style sheet ends with a print block that hides the side
// column and shrinks the headings: none of its rules is the screen's.
TEST_F(HtmlRealFaults, ThePrintBlockOfARealSheetStaysOffScreen) {
  if (!std::filesystem::exists(NODEURL)) GTEST_SKIP() << NODEURL << " is missing (the nodejs package)";
  ASSERT_TRUE(HTMLVIEW_LOADFILE(view, NODEURL)) << HTMLVIEW_GETLOADERROR(view);
  ASSERT_GT(data()->CSSRULECOUNT, 0);
  // What the print block gives these selectors; the screen's rules for
  // them say otherwise.
  const std::map<std::string, std::string> printonly = {
      {"#column2.interior", "display: none"}, {"html", "font-size: .75em"}, {"h1", "font-size: 2rem"}};
  int64_t sidecolumn = 0;
  for (int64_t r = 0; r < data()->CSSRULECOUNT; ++r) {
    const HTMLVIEWCSSRULE& rule = data()->CSSRULES[r];
    SCOPED_TRACE(rule.SELECTOR);
    if (rule.SELECTOR == "#column2.interior") ++sidecolumn;
    const auto print = printonly.find(rule.SELECTOR);
    if (print != printonly.end()) {
      EXPECT_EQ(rule.DECLARATIONS.find(print->second), std::string::npos);
    }
  }
  EXPECT_EQ(sidecolumn, 1);
}

TEST_F(HtmlRealFaults, UnquotedPathsKeepTheirSlashes) {
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<a href=docs/x.html>x</a> <a href=../up/index.html>up</a> <a href=/>root</a>"));
  std::vector<std::string> links;
  for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i; i = i->NEXT) links.push_back(i->LINK);
  // A "/" that ends the tag is its self-closing mark, never the value's: that
  // link ends at once and its text is no link.
  EXPECT_EQ(links, (std::vector<std::string>{"docs/x.html", "../up/index.html", ""}));
}

TEST_F(HtmlRealFaults, NamedReferencesOfTheStandardDecode) {
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>Caf&eacute; na&iuml;ve &rarr; Heading&para; &Eacute;t&eacute; &hellip;</p>"));
  EXPECT_EQ(data()->PLAINTEXT, "Cafe naive -> Heading Ete ...");
}

// An id on any element is an anchor, at the top of the line where its start
// tag stands: a data table's header cell (the index letters of a real
// manual), a row, a layout table's cell, an empty div.
TEST_F(HtmlRealFaults, AnIdOnAnyElementIsAnAnchor) {
  const std::string html =
      "<p>first</p><div id=empty></div>"
      "<table border=1 id=index><tr id=row-a><th id=Index_cp_letter-A>A</th><td>apt</td></tr>"
      "<tr><th id=Index_cp_letter-B>B</th><td>base</td></tr></table>"
      "<table><tr><td id=layoutcell>laid out</td></tr></table><p>last</p>";
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, html));
  std::map<std::string, int64_t> anchors;
  for (int64_t i = 0; i < data()->ANCHORCOUNT; ++i) anchors[std::string(HTMLVIEW_ANCHORNAME(*data(), i))] = data()->ANCHORS[i].Y;
  for (const char* name : {"empty", "index", "row-a", "Index_cp_letter-A", "Index_cp_letter-B", "layoutcell"})
    EXPECT_EQ(anchors.count(name), 1u) << name;
  EXPECT_GT(anchors["Index_cp_letter-B"], anchors["Index_cp_letter-A"]);
  EXPECT_GT(anchors["layoutcell"], anchors["Index_cp_letter-B"]);
  const HTMLVIEWITEM* apt = realFaultItem(data(), "apt");
  ASSERT_NE(apt, nullptr);
  EXPECT_LE(anchors["Index_cp_letter-A"], apt->Y);
  EXPECT_TRUE(HTMLVIEW_GOTOANCHOR(view, "Index_cp_letter-B"));
}

// A manual page as man2html writes it: every paragraph a <P> without its
// end tag, inside definition lists (nested ones too), with bold terms and
// links. The page loads, its descriptions keep one indent to the end, no
// word lies beyond the right edge, and a link's text alone is the link.
TEST_F(HtmlRealFaults, AManualOfUnclosedParagraphsKeepsItsIndent) {
  std::string page =
      "<HTML><HEAD><TITLE>Manpage of BASH</TITLE>\n</HEAD><BODY>\n<H1>BASH</H1>\n"
      "Section: User Commands  (1)<BR>Updated: 2020 October 29<BR><A HREF=\"#index\">Index</A>\n<HR>\n\n"
      "<A NAME=\"lbAA\">&nbsp;</A>\n<H2>DESCRIPTION</H2>\n\n";
  // The paragraphs between the headings: each left open.
  for (int i = 0; i < 80; ++i)
    page += "<B>Bash</B>\n\nis an <B>sh</B>-compatible command language interpreter, part " + std::to_string(i) +
            ".\n<P>\n";
  page += "<A NAME=\"lbAB\">&nbsp;</A>\n<H2>OPTIONS</H2>\n\n<DL COMPACT>\n";
  constexpr int ENTRIES = 120;
  for (int i = 0; i < ENTRIES; ++i) {
    page += "<DT><B>-o" + std::to_string(i) + "</B>\n\n<DD>\nIf the\n<B>-c</B>\n\noption is present, read\n"
            "<I>command_string</I>.\n<P>\nSee <A HREF=\"#lbAB\">OPTIONS</A> above.\n<P>\n";
    if (i % 10 == 0)
      page += "<DL COMPACT>\n<DT><B>inner</B><DD>\nNested description.\n<P>\n</DL>\n<P>\n";
  }
  page += "</DL>\n<A NAME=\"index\">&nbsp;</A><H2>Index</H2>\n<DL>\n<DT><A HREF=\"#lbAB\">OPTIONS</A><DD>\n</DL>\n"
          "<HR>\nThis document was created by man2html.\n</BODY>\n</HTML>\n";
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, page)) << HTMLVIEW_GETLASTERROR(view);
  std::vector<int64_t> described, nested, interpreter;
  int64_t links = 0;
  const int64_t width = data()->LAYOUTWIDTH;
  for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i; i = i->NEXT) {
    if (i->KIND != HTMLVIEW_ITEMTEXT) continue;
    EXPECT_LE(i->X + i->WIDTH, width) << i->TEXT;
    if (i->TEXT == "If") described.push_back(i->X);
    if (i->TEXT == "Nested") nested.push_back(i->X);
    if (i->TEXT == "Bash") interpreter.push_back(i->X);
    if (!i->LINK.empty()) {
      ++links;
      EXPECT_TRUE(i->TEXT == "OPTIONS" || i->TEXT == " OPTIONS" || i->TEXT == "Index") << i->TEXT;
    }
  }
  ASSERT_EQ(described.size(), static_cast<size_t>(ENTRIES));
  ASSERT_EQ(nested.size(), static_cast<size_t>(ENTRIES / 10));
  for (int64_t x : described) EXPECT_EQ(x, 20);
  for (int64_t x : nested) EXPECT_EQ(x, 40);
  ASSERT_EQ(interpreter.size(), 80u);
  for (int64_t x : interpreter) EXPECT_EQ(x, 0);
  EXPECT_EQ(links, ENTRIES + 2);
  EXPECT_NE(data()->PLAINTEXT.find("This document was created by man2html."), std::string::npos);
}

// Sphinx's contents lists and CMake's: an item's link or paragraph stands
// beside its marker, inside a navigation element too.
TEST_F(HtmlRealFaults, SphinxContentsKeepMarkersBesideTheirEntries) {
  const std::string page =
      "<nav class=\"contents\" id=\"contents\" role=\"doc-toc\">\n<p class=\"topic-title\">Contents</p>\n"
      "<ul class=\"simple\">\n"
      "<li><p><a class=\"reference internal\" href=\"#synopsis\" id=\"id1\">Synopsis</a></p></li>\n"
      "<li><p><a class=\"reference internal\" href=\"#description\" id=\"id2\">Description</a></p>\n"
      "<ul>\n<li><p><a class=\"reference internal\" href=\"#options\" id=\"id3\">Options</a></p></li>\n</ul>\n</li>\n"
      "</ul>\n</nav>\n"
      "<div class=\"sphinxsidebar\" role=\"navigation\"><nav><h3><a href=\"index.html\">Table of Contents</a></h3>\n"
      "<ul>\n<li><a class=\"reference internal\" href=\"#\">Built-in Types</a><ul>\n"
      "<li><a class=\"reference internal\" href=\"#truth\">Truth Value Testing</a></li>\n"
      "<li><a class=\"reference internal\" href=\"#boolean\">Boolean Operations</a></li>\n</ul>\n</li>\n</ul>\n"
      "</nav></div>\n";
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, page)) << HTMLVIEW_GETLASTERROR(view);
  int64_t entries = 0;
  const HTMLVIEWITEM* before = nullptr;
  for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i; before = i, i = i->NEXT) {
    // The first word of each entry's link, past the heading's.
    if (i->LINK.empty() || i->LINK == "index.html" || (before && before->LINK == i->LINK)) continue;
    SCOPED_TRACE(i->TEXT);
    ++entries;
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->TEXT, "* ");
    EXPECT_EQ(before->Y, i->Y);
    EXPECT_EQ(before->X + before->WIDTH, i->X);
  }
  // Synopsis, Description, Options, Built-in, Truth, Boolean: the first
  // word of each entry.
  EXPECT_EQ(entries, 6);
}

// Sphinx's signatures and Doxygen's member headings: no space the source
// does not have, and the member permalink in its plain form.
TEST_F(HtmlRealFaults, SignaturesAndMemberHeadingsReadAsWritten) {
  const std::string page =
      "<dl class=\"py method\">\n<dt class=\"sig sig-object py\" id=\"str.center\">\n"
      "<span class=\"sig-prename descclassname\"><span class=\"pre\">str.</span></span>"
      "<span class=\"sig-name descname\"><span class=\"pre\">center</span></span><span class=\"sig-paren\">(</span>"
      "<em class=\"sig-param\"><span class=\"n\"><span class=\"pre\">width</span></span></em>"
      "<span class=\"optional\">[</span>, <em class=\"sig-param\"><span class=\"n\"><span class=\"pre\">fillchar"
      "</span></span></em><span class=\"optional\">]</span><span class=\"sig-paren\">)</span>"
      "<a class=\"headerlink\" href=\"#str.center\" title=\"Link to this definition\">\xC2\xB6</a></dt>\n"
      "<dd><p>Return centered in a string of length <em>width</em>. See <cite>PEP 8</cite>, un<em>believ</em>able."
      "</p>\n</dd></dl>\n"
      "<h2 class=\"memtitle\"><span class=\"permalink\"><a href=\"#a3c8b\">&#9670;&#160;</a></span>xmlParseFile()"
      "</h2>\n<div class=\"memitem\">&sect; 5.6, 273.15&#8202;\xE2\x84\xAA, na\xC3\xAF" "ve e\xCC\x88</div>\n";
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, page)) << HTMLVIEW_GETLASTERROR(view);
  const std::string& plain = data()->PLAINTEXT;
  for (const char* text : {"str.center(width[, fillchar])\n", "length width. See PEP 8, unbelievable.",
                           "* xmlParseFile()\n", "# 5.6, 273.15 K, naive e"}) {
    EXPECT_NE(plain.find(text), std::string::npos) << text << "\n" << plain;
  }
  EXPECT_EQ(plain.find('?'), std::string::npos) << plain;
}

// gtk-doc's API pages align their declarations with tabs: in the plain text
// every tab stops at a multiple of eight columns of its source line.
TEST_F(HtmlRealFaults, ProgramListingsAlignAtTabStops) {
  view->WIDTH = 1200;
  const std::string page =
      "<pre class=\"programlisting\"><span class=\"returnvalue\">xmlDocPtr</span>\t"
      "<a class=\"link\" href=\"libxml2-parser.html#xmlParseFile\" title=\"xmlParseFile ()\">xmlParseFile</a>\t"
      "(<em class=\"parameter\"><code>const char * filename</code></em>);</pre>\n"
      "<pre class=\"programlisting\">struct _xmlNode {\n"
      "    void *\t_private\t: application data\n"
      "    <a href=\"#xmlElementType\">xmlElementType</a>\ttype\t: type number\n"
      "} xmlNode;</pre>\n"
      // A cell's listing starts its own columns, after one left open in the
      // cell before it.
      "<table border=1><tr><td><pre>ab</td><td><pre>\tx</td></tr></table>\n";
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, page)) << HTMLVIEW_GETLASTERROR(view);
  EXPECT_NE(realFaultItem(data(), "        x"), nullptr);
  const std::string& plain = data()->PLAINTEXT;
  for (const char* line : {"xmlDocPtr       xmlParseFile    (const char * filename);\n",
                           "\n    void *      _private        : application data\n",
                           "\n    xmlElementType      type    : type number\n"}) {
    EXPECT_NE(plain.find(line), std::string::npos) << line << "\n" << plain;
  }
}

}  // namespace
