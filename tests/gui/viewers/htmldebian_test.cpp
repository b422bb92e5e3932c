// The HTML engine on real pages: the HTML documentation that Debian's
// debian-reference-en, debian-policy and developers-reference packages
// install (tools/install-deps.sh installs them), laid out with their linked
// stylesheets at 640 and 1,200 pixels without a limit error and without a
// word drawn over another, and read word for word beside an independent
// extraction by Python's html.parser (tools/htmltext.py beside this test,
// which writes the list markers a reader is shown), made display-safe by the
// viewer's own conversion. The known differences: the bracketed labels of
// images the viewer cannot show, runs of "?" across two text runs, and where
// white space falls (see firstDifference). The Node.js API pages, where they
// are installed, are laid out the same way without a word over another.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmldebianpages.h"
#include "gui/viewers/htmlload.h"
#include "gui/viewers/htmlparse.h"
#include "gui/viewers/htmltext.h"
#include "support/guitest.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string pythonText(const std::string& page) {
  const std::string script = std::string(VARDANE_VIEWERS_DATA_DIR) + "/../tools/htmltext.py";
  const std::string command = "python3 '" + script + "' '" + page + "'";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}


// The first place where the viewer's text and the reference differ, both
// read without white space once the viewer's markers and image labels are
// taken out; empty when none. White space is left out of the comparison
// because the viewer places it by its own rules: a line end between two
// pieces of a word that do not fit together (a word broken in a narrow cell,
// or glued to the next element at a line's end) reads as a space, and em,
// cite and adjacent links get a space before them.
// Runs of "?" as one: the display-safe conversion joins the stand-ins of
// characters without a plain form within one text run, and the viewer
// converts each run between two tags on its own.
std::string oneQuestionMark(const std::string& w) {
  std::string out;
  for (char c : w)
    if (!(c == '?' && !out.empty() && out.back() == '?')) out.push_back(c);
  return out;
}

std::string firstDifference(const std::vector<std::string>& ourwords, const std::vector<std::string>& theirs) {
  std::string b;
  for (const std::string& w : theirs) b += w;
  b = oneQuestionMark(b);
  std::vector<std::string> ours;
  for (const std::string& w : ourwords) ours.push_back(oneQuestionMark(w));
  size_t k = 0;
  const auto matchesAt = [&](size_t i) { return i < ours.size() && b.compare(k, ours[i].size(), ours[i]) == 0; };
  for (size_t i = 0; i < ours.size(); ++i) {
    // The "?" ending the text so far stands for this word's first as well.
    if (k > 0 && b[k - 1] == '?' && ours[i][0] == '?') ours[i].erase(0, 1);
    if (ours[i].empty()) continue;
    const std::string& w = ours[i];
    if (matchesAt(i)) {
      k += w.size();
      continue;
    }
    if (w[0] == '[') {
      while (i < ours.size() && ours[i].back() != ']') ++i;
      continue;
    }
    std::string mine;
    for (size_t n = i; n < ours.size() && n < i + 8; ++n) mine += ours[n] + " ";
    return "byte " + std::to_string(k) + ": ours \"" + mine + "\", reference \"" + b.substr(k, 60) + "\"";
  }
  return k == b.size() ? "" : "the reference goes on: \"" + b.substr(k, 60) + "\"";
}

// The page laid out at the width with its linked stylesheets, as the viewer
// loads it; its items are the caller's to delete.
std::unique_ptr<HTMLVIEWDATA> laidOut(const std::string& page, const std::string& source, int64_t width) {
  auto d = std::make_unique<HTMLVIEWDATA>();
  d->SOURCE = source;
  d->BASEPATH = std::filesystem::path(page).parent_path().string();
  HTMLVIEW_PARSESTYLESHEET(d.get(), HTMLVIEW_LOADLINKEDSTYLESHEETS(d.get(), source, d->BASEPATH));
  HTMLVIEW_PARSEANDLAYOUT(d.get(), width);
  EXPECT_EQ(d->LAYOUTFAILED, 0) << width << ": " << d->LASTERROR;
  EXPECT_GT(d->ITEMCOUNT, 0);
  EXPECT_EQ(overlappingItems(d.get()), "") << width;
  return d;
}

using HtmlDebianPages = GuiTest;

TEST_F(HtmlDebianPages, LaidOutAndReadLikeTheReference) {
  const std::vector<std::string> pages = debianPages();
  if (pages.empty()) GTEST_SKIP() << "Debian's documentation packages are not installed (tools/install-deps.sh)";
  FAKECLOCK::STEP = 0;
  int64_t compared = 0;
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    const std::string source = readFile(page);
    if (static_cast<int64_t>(source.size()) > HTMLVIEW_MAXSOURCE) continue;
    for (int64_t width : {640, 1200}) {
      const std::unique_ptr<HTMLVIEWDATA> d = laidOut(page, source, width);
      if (width == 640) {
        const std::vector<std::string> theirs = words(HTMLVIEW_DISPLAYSAFETEXT(pythonText(page)));
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(firstDifference(words(d->PLAINTEXT), theirs), "");
        ++compared;
      }
      HTMLVIEW_DELETEITEMS(d.get());
    }
  }
  EXPECT_GE(compared, 30);  // 33 pages in the packages of Debian 12
}

// Their style sheet pads every inline code, which once sent the pen back to
// the line's start and drew the code over the words before it.
TEST_F(HtmlDebianPages, NodeApiPagesDrawNoWordOverAnother) {
  const std::vector<std::string> pages = nodeApiPages();
  if (pages.empty()) GTEST_SKIP() << HTMLNODEAPIFOLDER << " is missing (the nodejs package)";
  FAKECLOCK::STEP = 0;
  int64_t laidout = 0;
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    const std::string source = readFile(page);
    if (static_cast<int64_t>(source.size()) > HTMLVIEW_MAXSOURCE) continue;
    const std::unique_ptr<HTMLVIEWDATA> d = laidOut(page, source, 640);
    EXPECT_GT(d->CSSRULECOUNT, 0);
    HTMLVIEW_DELETEITEMS(d.get());
    ++laidout;
  }
  EXPECT_GE(laidout, 60);  // 64 of the 65 pages of Node.js 20.20; all.html is above the source limit
}

}  // namespace
