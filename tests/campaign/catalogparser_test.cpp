/*
 * Tests the campaign catalog's text format from its smallest parts up to whole files. The first
 * tests call the integer, text, split, header, profile and mission parsers directly; the later
 * ones build a list of valid lines, alter it, join it and pass the bytes to the loader. The tested
 * parsers and the loader answer -1 for success and 0 for refusal, and the presence flags use the
 * same two values, so the tables compare numbers and not bools. Cases that must start clean get a
 * fresh catalog, because a record already present makes a second one for the same slot fail.
 */
#include "campaign/catalogparser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "campaign/catalog.h"
#include "support/testcatalog.h"

namespace {

// Initialization is what makes a catalog read as empty. Calling it again on a used catalog clears
// what counts as present but leaves old texts in place, as the last test shows.
std::unique_ptr<CAMPAIGNCONTENTCATALOG> emptyCatalog() {
  auto catalog = std::make_unique<CAMPAIGNCONTENTCATALOG>();
  CAMPAIGNCATALOGINITIALIZE(*catalog);
  return catalog;
}

// The length is passed explicitly, so the loader sees precisely the bytes of the string, including
// a missing line end or a stray CR at the end.
int64_t loadText(CAMPAIGNCONTENTCATALOG& catalog, const std::string& text) {
  return CAMPAIGNCATALOGLOADBYTES(catalog, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Returns the lines separately so a test can drop, move or edit one before joining them. Index 0
// is the header, 1 is faction 0's P line and 2 is its first M line; a D line directly follows the
// M line it belongs to.
std::vector<std::string> linesOf(int64_t version, int64_t factions = 9, bool designs = true) {
  TESTCATALOGOPTIONS options;
  options.VERSION = version;
  options.FACTIONS = factions;
  options.DESIGNS = designs;
  return TESTCATALOGLINES(options);
}

// Returns the first match. Prefixes should end in a bar, since "M|0|2" would also match mission
// 20. When nothing matches, the failure is recorded but the test runs on with index 0, the header
// line.
size_t indexOf(const std::vector<std::string>& lines, const std::string& prefix) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
  ADD_FAILURE() << "no line begins with " << prefix;
  return 0;
}

}  // namespace

TEST(CatalogParser, Integers) {
  struct Case { const char* text; int64_t ok, value; };
  // The accepted range is that of a signed 32-bit number, although the result is 64 bits wide.
  // Leading zeros do not count against it: 25 digits ending in 42 still give 42. The 23-digit
  // value would not fit 64 bits either, so the range has to be checked without relying on a
  // wrapped result.
  const Case cases[] = {
      {"0", -1, 0},           {"-0", -1, 0},           {"007", -1, 7},
      {"-12", -1, -12},       {"2147483647", -1, 2147483647LL}, {"-2147483648", -1, -2147483648LL},
      {"0000000000000000000000042", -1, 42},
      {"2147483648", 0, 0},   {"-2147483649", 0, 0},   {"99999999999999999999999", 0, 0},
      {" 1", 0, 0},           {"+1", 0, 0},            {"1 ", 0, 0},
      {"-", 0, 0},            {"", 0, 0},              {"1a", 0, 0},
      {"--1", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from 99 shows that a refused text also writes the output: it must become 0, not
    // keep the caller's old value.
    int64_t out = 99;
    EXPECT_EQ(CAMPAIGNCATALOGPARSEINTEGER(c.text, out), c.ok);
    EXPECT_EQ(out, c.value);
  }
}

TEST(CatalogParser, TextsSplitsAndTheDesignId) {
  EXPECT_EQ(CAMPAIGNCATALOGTEXTISVALID("abc", 3), -1);
  EXPECT_EQ(CAMPAIGNCATALOGTEXTISVALID("abcd", 3), 0);
  EXPECT_EQ(CAMPAIGNCATALOGTEXTISVALID("", 3), 0);
  EXPECT_EQ(CAMPAIGNCATALOGTEXTISVALID("a|b", 3), 0);
  EXPECT_EQ(CAMPAIGNCATALOGTEXTISVALID("a\tb", 3), 0);
  // The explicit length keeps the zero byte inside the string. Built from the literal alone, the
  // string would end at "a" and be accepted.
  EXPECT_EQ(CAMPAIGNCATALOGTEXTISVALID(std::string("a\0b", 3), 3), 0);
  // Three bytes at a limit of three, with a space in the middle and the tilde, the last printable
  // ASCII character. The next code, 0x7f, is refused below.
  EXPECT_EQ(CAMPAIGNCATALOGTEXTISVALID("~ }", 3), -1);
  EXPECT_EQ(CAMPAIGNCATALOGTEXTISVALID("\x7f", 3), 0);

  // A separator at either end of the line opens or closes an empty field:
  // the search's last position counts as a place to split like any other.
  struct Split { std::string_view text; int64_t n; int64_t ok; std::vector<std::string_view> fields; };
  // The field count must match exactly, and it is one more than the number of separators. "a|b|"
  // has two separators, so it splits into three fields, the last one empty, and fails when two are
  // asked for.
  const Split splits[] = {
      {"a||c", 3, -1, {"a", "", "c"}},
      {"a|b", 3, 0, {}},
      {"a|b|c|d", 3, 0, {}},
      {"", 1, -1, {""}},
      {"a|b|", 3, -1, {"a", "b", ""}},
      {"a|b|", 2, 0, {}},
      {"|a|b", 3, -1, {"", "a", "b"}},
      {"|", 2, -1, {"", ""}},
      {"|", 1, 0, {}},
      {"a~b~", 3, -1, {"a", "b", ""}},
  };
  for (const Split& c : splits) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" into " << c.n);
    // Four places are enough because no row asks for more than three fields. A row that asks for
    // more than four needs a larger array.
    std::string_view f[4];
    // A row that contains a tilde is split at tildes, any other at bars, so one row cannot test a
    // mix of both separators.
    const char separator = c.text.find('~') != std::string_view::npos ? '~' : '|';
    EXPECT_EQ(CAMPAIGNCATALOGSPLITLINE(c.text, f, c.n, separator), c.ok);
    // The fields are compared only after success; what a failed split leaves in the array is not
    // part of the contract tested here.
    if (c.ok) {
      EXPECT_EQ(std::vector<std::string_view>(f, f + c.n), c.fields);
    }
  }

  EXPECT_EQ(CAMPAIGNCATALOGDESIGNID("abc"), 193409669);
  EXPECT_EQ(CAMPAIGNCATALOGDESIGNID("abc"), 0x0B873285);
  EXPECT_EQ(CAMPAIGNCATALOGDESIGNID("") & 1, 1);
}

TEST(CatalogParser, MissionTables) {
  // Both tables are indexed by mission number from 0 to 23. Fleet count and rank do not step
  // together: at mission 6 the rank rises from 0 to 1 while the fleet count stays 1 until mission
  // 12. Mission lines that disagree with these values are refused in the line test below.
  const int64_t fleet[24] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5};
  const int64_t rank[24] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5};
  for (int64_t m = 0; m < 24; ++m) {
    EXPECT_EQ(CAMPAIGNCATALOGEXPECTEDFLEETCOUNT(m), fleet[m]) << m;
    EXPECT_EQ(CAMPAIGNCATALOGEXPECTEDRANK(m), rank[m]) << m;
  }
}

TEST(CatalogParser, Header) {
  struct Case { const char* line; int64_t ok, version, factions; };
  // Versions 2 to 4 are accepted with nine factions, and only version 4 also accepts one. A wrong
  // tag, field count or version leaves both outputs alone, while a bad faction or mission count is
  // found after they have been written.
  const Case cases[] = {
      {"VDCC|4|9|24", -1, 4, 9}, {"VDCC|4|1|24", -1, 4, 1}, {"VDCC|3|9|24", -1, 3, 9},
      {"VDCC|2|9|24", -1, 2, 9}, {"VDCC|04|9|024", -1, 4, 9},
      // The faction count is written even when the line then fails.
      {"VDCC|3|1|24", 0, 3, 1},  {"VDCC|4|9|23", 0, 4, 9}, {"VDCC|4|2|24", 0, 4, 2},
      {"VDCC|5|9|24", 0, -7, -7}, {"VDCC|1|9|24", 0, -7, -7}, {"vdcc|4|9|24", 0, -7, -7},
      {"VDCC|4|9|24|", 0, -7, -7}, {"VDCC|4|9", 0, -7, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // No row contains -7, so finding it afterwards proves that the parser did not write that
    // output.
    int64_t version = -7, factions = -7;
    EXPECT_EQ(CAMPAIGNCATALOGPARSEHEADER(c.line, version, factions), c.ok);
    EXPECT_EQ(version, c.version);
    EXPECT_EQ(factions, c.factions);
  }
}

TEST(CatalogParser, ProfileAndMissionLines) {
  struct Case { const char* what; std::string line; int64_t ok; };
  const std::string p3 = TESTCATALOGPROFILELINE(3);
  const std::string m0 = TESTCATALOGMISSIONLINE(0, 0);
  const std::string m6 = TESTCATALOGMISSIONLINE(0, 6);
  // Replaces the first occurrence only, so the searched text must be specific enough to hit the
  // intended field. If it is not found, replace throws std::out_of_range, and the test fails
  // instead of checking an unedited line.
  auto swap = [](std::string s, const std::string& from, const std::string& to) {
    return s.replace(s.find(from), from.size(), to);
  };
  // The numeric edits on mission lines rely on four neighbouring fields: fleet count, rank, mask
  // and training. Mission 0 has 1, 0, 1, -1 and mission 6 has 1, 1, 1, 0. Mask 511 sets bits 0 to
  // 8 and passes for faction 0; 2 and 512 both leave bit 0 clear and fail.
  const Case cases[] = {
      {"profile", p3, -1},
      {"profile tier 5 for faction 3", swap(p3, "|4|", "|5|"), 0},
      {"profile of faction 9", swap(TESTCATALOGPROFILELINE(8), "P|8|", "P|9|"), 0},
      {"profile key of 25 bytes", swap(p3, "faction-3", std::string(25, 'k')), 0},
      {"profile key of 24 bytes", swap(p3, "faction-3", std::string(24, 'k')), -1},
      {"profile with an empty text", swap(p3, "Story 3", ""), 0},
      // Each text of a profile at its limit and one byte past it.
      {"campaign name of 48", swap(p3, "Campaign 3", std::string(48, 'c')), -1},
      {"campaign name of 49", swap(p3, "Campaign 3", std::string(49, 'c')), 0},
      {"protagonist of 48", swap(p3, "Captain 3", std::string(48, 'p')), -1},
      {"protagonist of 49", swap(p3, "Captain 3", std::string(49, 'p')), 0},
      {"organization of 64", swap(p3, "Fleet Office 3", std::string(64, 'o')), -1},
      {"organization of 65", swap(p3, "Fleet Office 3", std::string(65, 'o')), 0},
      {"story title of 64", swap(p3, "Story 3", std::string(64, 's')), -1},
      {"story title of 65", swap(p3, "Story 3", std::string(65, 's')), 0},
      {"complexity label of 32", swap(p3, "Tier 4", std::string(32, 't')), -1},
      {"complexity label of 33", swap(p3, "Tier 4", std::string(33, 't')), 0},
      {"specialization of 160", swap(p3, "Specialist work 3", std::string(160, 'w')), -1},
      {"specialization of 161", swap(p3, "Specialist work 3", std::string(161, 'w')), 0},
      {"backstory of 768", swap(p3, "Backstory of faction 3", std::string(768, 'b')), -1},
      {"backstory of 769", swap(p3, "Backstory of faction 3", std::string(769, 'b')), 0},
      {"profile with 12 fields", p3 + "|x", 0},
      {"mission 0", m0, -1},
      {"mission 0 training 1", swap(m0, "|-1|", "|1|"), 0},
      {"mission 6 training -1", swap(m6, "|1|0|", "|1|-1|"), 0},
      {"mission 0 mask 2", swap(m0, "|1|-1|", "|2|-1|"), 0},
      {"mission 0 mask 512", swap(m0, "|1|-1|", "|512|-1|"), 0},
      {"mission 0 mask 511", swap(m0, "|1|-1|", "|511|-1|"), -1},
      {"mission 0 fleet 2", swap(m0, "|1|0|1|-1|", "|2|0|1|-1|"), 0},
      {"mission 6 rank 0", swap(m6, "|1|1|1|0|", "|1|0|1|0|"), 0},
      {"mission 24", swap(m0, "M|0|0|", "M|0|24|"), 0},
      {"mission 23, the last", TESTCATALOGMISSIONLINE(0, 23), -1},
      {"mission of faction 8, the last", TESTCATALOGMISSIONLINE(8, 0), -1},
      {"mission of faction 9", swap(TESTCATALOGMISSIONLINE(8, 0), "M|8|", "M|9|"), 0},
      {"mission with a 512-byte radio call", swap(m0, "Radio 0-0", std::string(512, 'r')), -1},
      {"mission with a 64-byte key", swap(m0, "f0-m0", std::string(64, 'k')), -1},
      {"mission with a 65-byte key", swap(m0, "f0-m0", std::string(65, 'k')), 0},
      {"mission with a 64-byte title", swap(m0, "Mission 0-0", std::string(64, 't')), -1},
      {"mission with a 65-byte title", swap(m0, "Mission 0-0", std::string(65, 't')), 0},
      {"mission with a 512-byte context", swap(m0, "Context 0-0", std::string(512, 'c')), -1},
      {"mission with a 513-byte context", swap(m0, "Context 0-0", std::string(513, 'c')), 0},
      {"mission with a 768-byte briefing", swap(m0, "Briefing 0-0", std::string(768, 'b')), -1},
      {"mission with a 769-byte briefing", swap(m0, "Briefing 0-0", std::string(769, 'b')), 0},
      {"mission with an empty debrief", swap(m0, "Debrief 0-0", ""), 0},
      {"mission with a 513-byte radio call", swap(m0, "Radio 0-0", std::string(513, 'r')), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new catalog for each row, since several valid rows describe the same profile or mission
    // and the second would be refused as already present.
    auto catalog = emptyCatalog();
    // The line's first letter chooses the parser. Mission lines are read in the strict form: 13
    // fields, with the last argument 0, so an empty debrief is refused.
    const bool profile = c.line[0] == 'P';
    const int64_t ok = profile ? CAMPAIGNCATALOGPARSEPROFILE(*catalog, c.line)
                               : CAMPAIGNCATALOGPARSEMISSION(*catalog, c.line, 13, 0);
    EXPECT_EQ(ok, c.ok);
    // Flags are -1 or 0, so OR-ing them gives -1 as soon as one record is present and 0 when there
    // is none. That is the same pair of values as the parser's answer and can be compared with it
    // directly.
    int64_t present = 0;
    for (int64_t f = 0; f < 9; ++f) present |= catalog->PROFILEPRESENT[f];
    for (int64_t s = 0; s < CAMPAIGNCATALOGSLOTCOUNT; ++s) present |= catalog->MISSIONPRESENT[s];
    EXPECT_EQ(present, c.ok) << "a refused line stores nothing";
  }
  // A present record is never replaced.
  auto catalog = emptyCatalog();
  // An assertion that stops the test, because the refusal that follows means nothing unless the
  // first profile was stored.
  ASSERT_EQ(CAMPAIGNCATALOGPARSEPROFILE(*catalog, p3), -1);
  EXPECT_EQ(CAMPAIGNCATALOGPARSEPROFILE(*catalog, swap(p3, "Campaign 3", "Other")), 0);
  EXPECT_EQ(catalog->PROFILES[3].CAMPAIGNNAME, "Campaign 3");
  // The edited form: empty tails allowed; eleven fields store empty tails.
  EXPECT_EQ(CAMPAIGNCATALOGPARSEMISSION(*catalog, swap(swap(m0, "Debrief 0-0", ""), "Radio 0-0", ""), 13, -1), -1);
  EXPECT_EQ(catalog->MISSIONS[0].DEBRIEF, "");
  // The edited form's tails keep their 512-byte limit.
  const std::string m3 = TESTCATALOGMISSIONLINE(0, 3);
  // The line that is too long must come first. It stores nothing, so slot 3 is still free for the
  // 512-byte line; in the other order it would be refused for the occupied slot whatever its
  // length.
  EXPECT_EQ(CAMPAIGNCATALOGPARSEMISSION(*catalog, swap(m3, "Radio 0-3", std::string(513, 'r')), 13, -1), 0);
  EXPECT_EQ(CAMPAIGNCATALOGPARSEMISSION(*catalog, swap(m3, "Radio 0-3", std::string(512, 'r')), 13, -1), -1);
  // The third argument selects the version 2 form of the line, which has 11 fields and no debrief
  // or radio call.
  const std::string m11 = TESTCATALOGMISSIONLINE(0, 1, 2);
  EXPECT_EQ(CAMPAIGNCATALOGPARSEMISSION(*catalog, m11, 11, 0), -1);
  EXPECT_EQ(catalog->MISSIONS[1].RADIOCALL, "");
  EXPECT_EQ(catalog->MISSIONS[1].TITLE, "Mission 0-1");
  // A 13-field line offered as an 11-field one. Mission 2's slot is still empty, so the refusal
  // comes from the field count and not from a record already there.
  EXPECT_EQ(CAMPAIGNCATALOGPARSEMISSION(*catalog, TESTCATALOGMISSIONLINE(0, 2), 11, 0), 0);
}

// Whole files through the loader: what a catalog must be as a file.
TEST(CatalogFile, WholeFileRules) {
  const std::vector<std::string> v4 = linesOf(4);
  // A refused file must leave the faction count at 0, even if its header was valid, which is why
  // such rows expect 0 and 0.
  struct Case { const char* what; std::string text; int64_t ok, factions; };
  std::vector<Case> cases;
  cases.push_back({"version 4, nine factions", TESTCATALOGJOIN(v4), -1, 9});
  cases.push_back({"version 4, one faction", TESTCATALOGJOIN(linesOf(4, 1)), -1, 1});
  cases.push_back({"version 3", TESTCATALOGJOIN(linesOf(3)), -1, 9});
  cases.push_back({"version 2", TESTCATALOGJOIN(linesOf(2)), -1, 9});
  {
    std::string crlf;
    for (const std::string& line : v4) crlf += line + "\r\n";
    cases.push_back({"CR before each LF", crlf, -1, 9});
  }
  {
    std::string text = TESTCATALOGJOIN(v4);
    // The joined text ends with a line feed, so this removes only the last line's end. For the
    // same reason, the "\n" added in the next case makes an empty line.
    text.pop_back();
    cases.push_back({"no line end after the last line", text, -1, 9});
    cases.push_back({"a blank line at the end", TESTCATALOGJOIN(v4) + "\n", 0, 0});
    cases.push_back({"a CR without its LF at the end", TESTCATALOGJOIN(v4) + "\r", 0, 0});
  }
  {
    std::vector<std::string> lines = v4;
    lines.insert(lines.begin() + 5, "");
    cases.push_back({"a blank line inside", TESTCATALOGJOIN(lines), 0, 0});
  }
  for (const size_t size : {size_t{2048}, size_t{2049}}) {
    std::vector<std::string> lines = v4;
    lines[indexOf(lines, "M|0|7|")] = TESTCATALOGMISSIONLINEOFSIZE(0, 7, size);
    // Checks the helper's own result, so that a line of the wrong size cannot make the 2,048-byte
    // limit appear to move.
    EXPECT_EQ(TESTCATALOGMISSIONLINEOFSIZE(0, 7, size).size(), size);
    cases.push_back({size == 2048 ? "a line of 2,048 bytes" : "a line of 2,049 bytes", TESTCATALOGJOIN(lines),
                     size == 2048 ? -1 : 0, size == 2048 ? 9 : 0});
  }
  {
    std::vector<std::string> lines = linesOf(2);
    lines[indexOf(lines, "M|4|4|")] = TESTCATALOGMISSIONLINE(4, 4, 4);
    cases.push_back({"version 2 with a 13-field M line", TESTCATALOGJOIN(lines), 0, 0});
    lines = linesOf(3);
    lines[indexOf(lines, "M|4|4|")] = TESTCATALOGMISSIONLINE(4, 4, 2);
    cases.push_back({"version 3 with an 11-field M line", TESTCATALOGJOIN(lines), 0, 0});
    lines = linesOf(3);
    // The design goes directly after its M line, where version 4 would take it, so that its
    // position is not the reason for the refusal.
    lines.insert(lines.begin() + static_cast<long>(indexOf(lines, "M|0|3|")) + 1, TESTCATALOGDESIGNLINE(0, 3));
    cases.push_back({"version 3 with a valid D line", TESTCATALOGJOIN(lines), 0, 0});
    lines = linesOf(3);
    lines[0] = "VDCC|3|1|24";
    // Keeps the header, one P line and 24 M lines, 1 + 1 + 24 = 26, so the body agrees with the
    // header's count of one faction.
    lines.resize(26);
    cases.push_back({"version 3 with one faction", TESTCATALOGJOIN(lines), 0, 0});
    lines = linesOf(4);
    lines[0] = "VDCC|4|9|23";
    cases.push_back({"23 missions per faction", TESTCATALOGJOIN(lines), 0, 0});
  }
  {
    std::vector<std::string> lines = linesOf(4, 1);
    lines.push_back(TESTCATALOGPROFILELINE(1));
    cases.push_back({"a valid line too many for the count", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    lines.push_back(v4[1]);
    cases.push_back({"a duplicate P line", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    lines.push_back(v4[2]);
    cases.push_back({"a duplicate M line", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    const size_t d = indexOf(lines, "D|0|3|");
    // The line is appended before the original is erased, so the number of lines stays the same
    // and only the order changes. The index d is used again below, on fresh copies of the version
    // 4 lines.
    lines.push_back(lines[d]);
    lines.erase(lines.begin() + static_cast<long>(d));
    cases.push_back({"a D line after the end, still after its M line", TESTCATALOGJOIN(lines), -1, 9});
    // A design that breaks a rule fails the catalog wherever it stands, the
    // last line too, where no line is left unread to give the count away.
    lines = v4;
    std::string broken = lines[d];
    // Replaces the seven letters of the keyword and keeps what follows, so the field becomes
    // "patrol~1" while the line still belongs to faction 0's mission 3.
    broken.replace(broken.find("station~1"), 7, "patrol");
    lines[d] = broken;
    cases.push_back({"a broken D line in its place", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    // The valid design is taken out first. Otherwise the broken one would be an extra line and a
    // second design for the same mission.
    lines.erase(lines.begin() + static_cast<long>(d));
    lines.push_back(broken);
    cases.push_back({"a broken D line as the last line", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    const size_t m3 = indexOf(lines, "M|0|3|");
    std::swap(lines[m3], lines[m3 + 1]);
    cases.push_back({"a D line before its M line", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    lines.erase(lines.begin() + static_cast<long>(indexOf(lines, "M|5|9|")));
    // One line out and one in, so a check that merely counted lines would not notice the missing
    // mission.
    lines.push_back(TESTCATALOGMISSIONLINE(5, 8, 4));
    cases.push_back({"a mission missing, another doubled", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    // The prefix "P|4|" takes four characters, so the key begins at position 4, and "faction-4" is
    // nine characters long.
    lines[indexOf(lines, "P|4|")].replace(4, 9, "faction-3");
    cases.push_back({"two factions with one key", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    lines[indexOf(lines, "P|4|")].replace(4, 9, "FACTION-3");
    cases.push_back({"keys that differ in letter case", TESTCATALOGJOIN(lines), -1, 9});
    lines = v4;
    std::string& m = lines[indexOf(lines, "M|6|2|")];
    m.replace(m.find("f6-m2"), 5, "f1-m9");
    cases.push_back({"two missions with one key", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    // This pair of neighbours and the first-and-last pairs below mark the ends of the key
    // comparison: a search that skipped the next slot or stopped before the last one would let a
    // duplicate through.
    std::string& adjacent = lines[indexOf(lines, "M|0|4|")];
    adjacent.replace(adjacent.find("f0-m4"), 5, "f0-m3");
    cases.push_back({"two adjacent mission slots with one key", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    std::string& last = lines[indexOf(lines, "M|8|23|")];
    last.replace(last.find("f8-m23"), 6, "f0-m0");
    cases.push_back({"the last mission slot with the first one's key", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    lines[indexOf(lines, "P|8|")].replace(4, 9, "faction-0");
    cases.push_back({"the last faction with the first one's key", TESTCATALOGJOIN(lines), 0, 0});
    lines = v4;
    lines.push_back("X|junk");
    // Faction 0's P line makes room for the unknown line, which keeps the number of lines
    // unchanged.
    lines.erase(lines.begin() + 1);
    cases.push_back({"an unknown line kind", TESTCATALOGJOIN(lines), 0, 0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto catalog = emptyCatalog();
    EXPECT_EQ(loadText(*catalog, c.text), c.ok);
    EXPECT_EQ(catalog->LOADED, c.ok);
    EXPECT_EQ(catalog->FACTIONCOUNT, c.factions);
    if (c.ok) {
      EXPECT_EQ(catalog->PROFILEPRESENT[0], -1);
      // Tells the two accepted sizes apart: with one faction, the second profile must be absent.
      EXPECT_EQ(catalog->PROFILEPRESENT[1], c.factions == 9 ? -1 : 0);
    } else {
      // Many refused files fail only after a large part has been read, some on their last line, so
      // this also checks that missions already stored are withdrawn.
      int64_t present = 0;
      for (int64_t s = 0; s < CAMPAIGNCATALOGSLOTCOUNT; ++s) present |= catalog->MISSIONPRESENT[s];
      EXPECT_EQ(present, 0) << "a refused catalog is cleared";
    }
  }
}

TEST(CatalogFile, VersionsAndDesignsAsStored) {
  auto catalog = emptyCatalog();
  ASSERT_EQ(loadText(*catalog, TESTCATALOGTEXT()), -1);
  // Faction 2's mission 16: a guard bound to the recover order, a hidden
  // second site and a scene after the first order.
  const CAMPAIGNMISSIONDESIGN& d = catalog->DESIGNS[CAMPAIGNCATALOGSLOT(2, 16)];
  EXPECT_EQ(d.LINE, TESTCATALOGDESIGNLINE(2, 16));
  EXPECT_EQ(d.DESIGNID, CAMPAIGNCATALOGDESIGNID(d.LINE));
  EXPECT_EQ(d.OPPONENTCOUNT, 1);
  EXPECT_EQ(d.OPPONENTS[0].KIND, CAMPAIGNOPPONENTGUARD);
  EXPECT_EQ(d.OPPONENTS[0].DEPLOYABLES, 2);
  EXPECT_EQ(d.OPPONENTS[0].BOUNDORDER, 2);
  EXPECT_EQ(d.OPPONENTS[1].NAME, "");
  EXPECT_EQ(d.OPPONENTS[1].BOUNDORDER, 0) << "an unused opponent stays zero-filled";
  EXPECT_EQ(d.ORDERS[2].KIND, CAMPAIGNORDERRECOVER);
  EXPECT_EQ(d.ORDERS[2].COUNT, 2);
  EXPECT_EQ(d.ORDERS[2].RADIUS, 100);
  EXPECT_EQ(d.SCENEORDER, 1);
  EXPECT_EQ(d.HIDDENSITEMASK, 2);
  EXPECT_EQ(d.SCENETEXT, "A second contact appears");
  const CAMPAIGNMISSIONDESIGN& p = catalog->DESIGNS[CAMPAIGNCATALOGSLOT(0, 14)];
  EXPECT_EQ(p.PICKUPWATCHES, 4);
  EXPECT_EQ(p.PICKUPEXPIRYTEXT, "The pickup window closed");
  const CAMPAIGNMISSIONDESIGN& one = catalog->DESIGNS[CAMPAIGNCATALOGSLOT(0, 3)];
  EXPECT_EQ(one.SITES[1].NAME, "");
  EXPECT_EQ(one.SITES[1].X, 0);
  EXPECT_EQ(one.SITES[1].KIND, 0);
  EXPECT_EQ(catalog->DESIGNS[CAMPAIGNCATALOGSLOT(0, 2)].OPPONENTS[0].DEPLOYABLES, 6);
  EXPECT_EQ(catalog->DESIGNS[CAMPAIGNCATALOGSLOT(0, 7)].OPPONENTS[0].DEPLOYABLES, -1);
  // An id of 0 means that the mission has no design. The loops below depend on this to tell used
  // entries from unused ones.
  EXPECT_EQ(catalog->DESIGNS[CAMPAIGNCATALOGSLOT(0, 0)].DESIGNID, 0);

  // Every order keyword appears in the generated designs.
  bool seen[18] = {};
  for (const CAMPAIGNMISSIONDESIGN& design : catalog->DESIGNS)
    if (design.DESIGNID != 0)
      for (const CAMPAIGNDESIGNORDER& order : design.ORDERS) seen[order.KIND] = true;
  for (int kind = 1; kind <= 17; ++kind) EXPECT_TRUE(seen[kind]) << kind;

  // Clearing: the old texts stay but read as absent.
  CAMPAIGNCATALOGINITIALIZE(*catalog);
  EXPECT_EQ(catalog->MISSIONS[5].TITLE, "Mission 0-5");
  CAMPAIGNMISSIONDEFINITION definition;
  // A marker that shows the getter leaves the caller's record alone when it answers 0, even though
  // the old title is still in the array.
  definition.TITLE = "untouched";
  EXPECT_EQ(CAMPAIGNCATALOGGETMISSION(*catalog, 0, 5, definition), 0);
  EXPECT_EQ(definition.TITLE, "untouched");

  // Version 2 lines keep empty debriefs.
  ASSERT_EQ(loadText(*catalog, TESTCATALOGJOIN(linesOf(2))), -1);
  EXPECT_EQ(catalog->MISSIONS[3].DEBRIEF, "");
  EXPECT_EQ(catalog->MISSIONS[3].RADIOCALL, "");
  for (const CAMPAIGNMISSIONDESIGN& design : catalog->DESIGNS) EXPECT_EQ(design.DESIGNID, 0);
}
