// The RTF reader on documents that LibreOffice Writer wrote (regenerate with
// tools/make-rtf-fixtures.sh tests/gui/viewers/data, which holds the HTML
// each was made from; LibreOffice 7.4 converted it with soffice --headless
// --convert-to rtf, then the RTF with --convert-to txt): every paragraph's
// words equal those of LibreOffice's own plain-text export of the same RTF,
// the styles document keeps its formats, and the tables document's rows are
// paragraphs.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/viewers/rtffixture.h"
#include "platform/text.h"

namespace {

std::string readRtfFixture(const std::string& name) {
  std::ifstream in(std::string(VARDANE_VIEWERS_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Words separated by single spaces; none at the ends.
std::string normalised(const std::string& text) {
  std::istringstream in(text);
  std::string word, out;
  while (in >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

std::vector<std::string> nonEmpty(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (!normalised(l).empty()) out.push_back(normalised(l));
  return out;
}

std::vector<std::string> exportedParagraphs(const std::string& name) {
  std::string text = readRtfFixture(name);
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // the export's byte-order mark
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return nonEmpty(lines);
}

TEST_F(RtfTest, ParagraphsMatchLibreOfficeText) {
  for (const char* name : {"styles", "languages", "long"}) {
    SCOPED_TRACE(name);
    const std::string rtf = readRtfFixture(std::string(name) + ".rtf");
    ASSERT_FALSE(rtf.empty());
    ASSERT_LE(static_cast<int64_t>(rtf.size()), RTFVIEW_MAXINPUT);
    ASSERT_TRUE(RTFVIEW_SETRTF(view, rtf)) << RTFVIEW_GETERROR(view);
    const std::vector<std::string> ours = nonEmpty(paragraphs());
    const std::vector<std::string> theirs = exportedParagraphs(std::string(name) + ".txt");
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size() && i < theirs.size(); ++i) ASSERT_EQ(ours[i], theirs[i]) << "paragraph " << i;
    // Near 1 MiB of text wraps into more lines than the viewer keeps.
    const bool longdocument = std::string(name) == "long";
    EXPECT_EQ(RTFVIEW_BUILDLAYOUT(view, data()), !longdocument);
    EXPECT_EQ(RTFVIEW_GETERROR(view), longdocument ? "The RTF document exceeds the visual line limit" : "");
  }
}

TEST_F(RtfTest, LibreOfficeFormatsAreKept) {
  ASSERT_TRUE(RTFVIEW_SETRTF(view, readRtfFixture("styles.rtf"))) << RTFVIEW_GETERROR(view);
  const RTFVIEWDATA* d = data();
  const auto runWith = [&](const std::string& text) -> const RTFVIEWRUN* {
    for (int64_t r = 0; r < d->RUNCOUNT; ++r)
      if (runText(r).find(text) != std::string::npos) return &d->RUNS[r];
    return nullptr;
  };
  const auto paragraphWith = [&](const std::string& text) -> const RTFVIEWPARAGRAPH* {
    const std::vector<std::string> all = paragraphs();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].find(text) != std::string::npos) return &d->PARAGRAPHS[i];
    return nullptr;
  };
  const RTFVIEWRUN* bold = runWith("flagship");
  const RTFVIEWRUN* italic = runWith("three escorts");
  const RTFVIEWRUN* underlined = runWith("underlined");
  const RTFVIEWRUN* red = runWith("Red alert");
  const RTFVIEWRUN* blue = runWith("Blue");
  const RTFVIEWRUN* mono = runWith("monospace gauge");
  const RTFVIEWRUN* plain = runWith("left dock");
  ASSERT_TRUE(bold && italic && underlined && red && blue && mono && plain);
  EXPECT_EQ(bold->BOLD, -1);
  EXPECT_EQ(plain->BOLD, 0);
  EXPECT_EQ(italic->ITALIC, -1);
  EXPECT_EQ(underlined->UNDERLINE, -1);
  EXPECT_EQ(red->AUTOCOLOR, 0);
  EXPECT_EQ(red->COLOR, 0xFFC00000u);
  EXPECT_EQ(blue->COLOR, 0xFF0000C0u);
  EXPECT_EQ(plain->AUTOCOLOR, -1);
  bool monospace = false;
  for (int64_t f = 0; f < d->FONTCOUNT; ++f)
    if (d->FONTS[f].NUMBER == mono->FONTNUMBER) monospace = d->FONTS[f].MONOSPACE != 0;
  EXPECT_TRUE(monospace);
  const RTFVIEWRUN* heading = runWith("Fleet report");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->FONTSIZE, 48);
  const RTFVIEWPARAGRAPH* centred = paragraphWith("centred line");
  const RTFVIEWPARAGRAPH* right = paragraphWith("signature");
  const RTFVIEWPARAGRAPH* indented = paragraphWith("one inch");
  const RTFVIEWPARAGRAPH* hanging = paragraphWith("hanging");
  ASSERT_TRUE(centred && right && indented && hanging);
  EXPECT_EQ(centred->ALIGNMENT, TEXTALIGNCENTRE);
  EXPECT_EQ(right->ALIGNMENT, TEXTALIGNEND);
  EXPECT_EQ(indented->LEFTINDENT, 1440);
  EXPECT_EQ(hanging->LEFTINDENT, 720);
  EXPECT_EQ(hanging->FIRSTINDENT, -360);
}

}  // namespace

namespace {

// A table LibreOffice wrote: each row is one paragraph of its cells, none
// runs into the heading after the table, the list's bullets and the
// typographic punctuation read as LibreOffice's text export has them, and
// the whole text has the export's words in its order.
TEST_F(RtfTest, LibreOfficeTableRowsAreParagraphs) {
  ASSERT_TRUE(RTFVIEW_SETRTF(view, readRtfFixture("tables.rtf"))) << RTFVIEW_GETERROR(view);
  const std::vector<std::string> ours = nonEmpty(paragraphs());
  const std::vector<std::string> expected = {
      "The table below lists the packages; see the manual for details.",
      "Package Version Notes",
      "dpkg\xE2\x80\x99s tools 1.21 It didn\xE2\x80\x99t change",
      "apt \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x94 dashed",
      "8.1. The locale",
      "\xE2\x80\xA2 First point",
      "\xE2\x80\xA2 Second point",
      "Syntax of control files\xC2\xB6 and \xC2\xA7 5.6 \xE2\x80\xA2 bullets"};
  EXPECT_EQ(ours, expected);
  std::string all, theirs;
  for (const std::string& p : ours) all += p + " ";
  for (const std::string& p : exportedParagraphs("tables.txt")) theirs += p + " ";
  EXPECT_EQ(normalised(all), normalised(theirs));
}

}  // namespace
