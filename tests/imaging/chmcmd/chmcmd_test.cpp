// Archives made by an outside compiler (chmcmd) from the project of
// imaging/chmcmdproject.h, read by the reader and by two outside readers:
// chmlib's extract_chmLib (its output folder, made by the fixture) and
// libmspack's CHM decompressor. Every member must read byte-equal to both and
// to the project's own file, and the member lists must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/bytecodec.h"
#include "imaging/chmarchive.h"
#include "imaging/chmcmdproject.h"
#include "imaging/chmlzx.h"
#include "imaging/chmlzxreference.h"
#include "imaging/chmorders.h"
#include "imaging/mspackchm.h"
#include "support/scratch.h"

namespace {

const std::filesystem::path kFolder = VARDANE_CHMCMD_FIXTURE;

std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A reference's name as the reader lists it (its case kept, no leading "/").
std::string normalised(const std::string& name) {
  const size_t lead = name.find_first_not_of('/');
  EXPECT_NE(lead, std::string::npos) << name;
  return lead == std::string::npos ? std::string() : name.substr(lead);
}

// The names only one of two lists holds, for a failure message.
std::string onlyInOne(std::vector<std::string> x, std::vector<std::string> y) {
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  std::vector<std::string> d;
  std::set_symmetric_difference(x.begin(), x.end(), y.begin(), y.end(), std::back_inserter(d));
  std::string text;
  for (const std::string& n : d) text += " \"" + n + "\"";
  return d.empty() ? "same names, other order" : "only in one:" + text;
}

// The archive, made once per test program (the CTest fixture normally made
// it already), and opened once.
struct Fixture {
  std::string error;
  CHMARCHIVE* archive = nullptr;
  std::map<std::string, std::vector<uint8_t>> project;  // by archive name
  Fixture() {
    if (!std::filesystem::exists(kFolder / "ready") && !chmreal::makeFixture(kFolder, error)) return;
    archive = CHMARCHIVE_OPEN((kFolder / "help.chm").string(), error);
    for (chmreal::Member& m : chmreal::projectMembers()) project[m.name] = std::move(m.bytes);
  }
  ~Fixture() { CHMARCHIVE_CLOSE(archive); }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

class ChmcmdArchive : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(fixture().archive, nullptr) << fixture().error;
    a = fixture().archive;
  }
  CHMARCHIVE* a = nullptr;

  std::vector<uint8_t> read(const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(CHMARCHIVE_READFILE(a, name, bytes, error, CHMARCHIVEMAXREAD)) << name << ": " << error;
    return bytes;
  }
  std::vector<std::string> listed() const {
    std::vector<std::string> names;
    for (int64_t i = 0; i < a->MEMBERCOUNT; ++i) names.push_back(a->MEMBERS[i].NAME);
    return names;
  }
};

// The compiler's parameters, recorded, and the shape the project asked for:
// a member longer than one reset interval, members across interval
// boundaries, binary members and an empty one.
TEST_F(ChmcmdArchive, HasTheShapeAsked) {
  EXPECT_EQ(a->WINDOWBITS, 16);
  EXPECT_EQ(a->RESETINTERVAL, 65536);
  EXPECT_EQ(a->FRAMESPERRESET, 2);
  EXPECT_GE(a->MEMBERCOUNT, 3000);
  // One reset table entry per frame, and one more that marks the end.
  EXPECT_EQ(a->RESETCOUNT, (a->UNCOMPRESSEDLENGTH + 32767) / 32768 + 1);
  EXPECT_EQ(a->RESETTABLE[a->RESETCOUNT - 1], a->COMPRESSEDLENGTH);
  int crossing = 0, binary = 0;
  for (int64_t i = 0; i < a->MEMBERCOUNT; ++i) {
    const CHMARCHIVEENTRY& m = a->MEMBERS[i];
    if (m.SECTION == 1 && m.LENGTH > 0 && m.OFFSET / a->RESETINTERVAL != (m.OFFSET + m.LENGTH - 1) / a->RESETINTERVAL)
      ++crossing;
    if (m.NAME.rfind("bin/", 0) == 0) ++binary;
  }
  EXPECT_GE(crossing, 40);
  EXPECT_EQ(binary, 96);
  const int64_t big = CHMARCHIVE_FINDENTRY(a, "/big/manual.html");
  ASSERT_GE(big, 0);
  EXPECT_GT(a->MEMBERS[big].LENGTH, 10 * a->RESETINTERVAL);
  const int64_t empty = CHMARCHIVE_FINDENTRY(a, "/empty.txt");
  ASSERT_GE(empty, 0);
  EXPECT_EQ(a->MEMBERS[empty].LENGTH, 0);
  // No interval of these archives sets the E8 header bit (the first bit of
  // its first 16-bit word); the bit-writer's streams cover E8.
  std::vector<uint8_t> whole = fileBytes(kFolder / "help.chm");
  for (int64_t f = 0; f < a->RESETCOUNT - 1; f += a->FRAMESPERRESET) {
    const int64_t at = a->STREAMOFFSET + a->RESETTABLE[f];
    ASSERT_LT(at + 1, static_cast<int64_t>(whole.size()));
    EXPECT_EQ(whole[static_cast<size_t>(at + 1)] >> 7, 0) << "interval at frame " << f;
  }
}

// Every member the project lists is listed and reads as written, the
// fillers of directory chunk 0 included.
TEST_F(ChmcmdArchive, EveryProjectMemberReadsAsWritten) {
  for (const auto& [name, bytes] : fixture().project) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(CHMARCHIVE_CONTAINS(a, name));
    EXPECT_EQ(read(name), bytes);
  }
}

// The names the reader lists beyond a reference's list: those of directory
// chunk 0, which the references do not read (see the project), so only
// fillers and the compiler's own "#" and "$" members.
void expectOnlyChunkZeroExtra(const std::vector<std::string>& ours, const std::vector<std::string>& theirs) {
  const std::set<std::string> known(theirs.begin(), theirs.end());
  int extra = 0;
  for (const std::string& n : ours) {
    if (known.count(n) != 0) continue;
    ++extra;
    const std::string bare = n[0] == '/' ? n.substr(1) : n;
    EXPECT_TRUE(chmreal::isFiller("/" + bare) || bare[0] == '#' || bare[0] == '$') << n;
  }
  EXPECT_GT(extra, 0);
  for (const std::string& n : theirs) EXPECT_TRUE(std::find(ours.begin(), ours.end(), n) != ours.end()) << n;
}

// chmlib's extractor writes every listed "/" member that is not a folder,
// chunk 0's aside; the same names, the same bytes.
TEST_F(ChmcmdArchive, AgreesWithChmlib) {
  std::set<std::string> extracted;
  const std::filesystem::path root = kFolder / "chmlib";
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) extracted.insert(std::filesystem::relative(e.path(), root).generic_string());
  std::set<std::string> extractedNames;
  for (const std::string& n : extracted) extractedNames.insert(normalised(n));
  std::set<std::string> ours;
  for (const std::string& n : listed())
    if (n.rfind("::", 0) != 0 && n.back() != '/') ours.insert(n);
  expectOnlyChunkZeroExtra({ours.begin(), ours.end()}, {extractedNames.begin(), extractedNames.end()});
  for (const std::string& n : extracted) {
    SCOPED_TRACE(n);
    EXPECT_EQ(read(n), fileBytes(root / n));
  }
}

// libmspack lists the same members in the same order after those of chunk 0
// (its system list holds the "::" storage members) and extracts the same
// bytes; read here in
// reverse order, so that the reader's one-interval cache is left behind and
// refilled as often as it can be.
TEST_F(ChmcmdArchive, AgreesWithLibmspack) {
  chmreal::MspackChm reference((kFolder / "help-mspack.chm").string());
  ASSERT_TRUE(reference.ok());
  std::vector<std::string> theirs;
  std::vector<mschmd_file*> files = reference.members();
  for (mschmd_file* f : files) theirs.push_back("/" + normalised(f->filename));
  std::vector<std::string> ours, oursSystem;
  for (const std::string& n : listed()) {
    if (n.rfind("::", 0) == 0)
      oursSystem.push_back(n);
    else if (n != "/" && n.back() != '/')
      ours.push_back("/" + n);
  }
  ASSERT_GE(ours.size(), theirs.size());
  EXPECT_EQ(std::vector<std::string>(ours.end() - static_cast<std::ptrdiff_t>(theirs.size()), ours.end()), theirs)
      << onlyInOne(ours, theirs);
  expectOnlyChunkZeroExtra(ours, theirs);
  std::vector<std::string> theirSystem;
  for (mschmd_file* f : reference.members(true)) theirSystem.push_back(normalised(f->filename));
  std::sort(theirSystem.begin(), theirSystem.end());
  std::sort(oursSystem.begin(), oursSystem.end());
  std::vector<std::string> missing;
  std::set_difference(theirSystem.begin(), theirSystem.end(), oursSystem.begin(), oursSystem.end(),
                      std::back_inserter(missing));
  EXPECT_TRUE(missing.empty()) << missing.front();
  std::vector<uint8_t> expected;
  for (auto f = files.rbegin(); f != files.rend(); ++f) {
    SCOPED_TRACE((*f)->filename);
    ASSERT_TRUE(reference.extract(*f, expected));
    EXPECT_EQ(read((*f)->filename), expected);
  }
}

// The copy libmspack reads differs from the archive in the header's second
// identifier only.
TEST_F(ChmcmdArchive, LibmspackCopyDiffersInOneHeaderField) {
  const std::vector<uint8_t> original = fileBytes(kFolder / "help.chm");
  std::vector<uint8_t> copy = fileBytes(kFolder / "help-mspack.chm");
  ASSERT_EQ(copy.size(), original.size());
  EXPECT_NE(copy, original);
  std::copy(original.begin() + 0x28, original.begin() + 0x38, copy.begin() + 0x28);
  EXPECT_EQ(copy, original);
}

// Every reset interval decodes alike by the decoder and by the one-bit
// reference, the short interval at the content end included.
TEST_F(ChmcmdArchive, FastAndReferenceDecodersAgreeOnEveryInterval) {
  const std::vector<uint8_t> whole = fileBytes(kFolder / "help.chm");
  std::vector<uint8_t> fast, literal;
  std::string fastError, literalError;
  int64_t total = 0;
  for (int64_t f = 0; f * 32768 < a->UNCOMPRESSEDLENGTH; f += a->FRAMESPERRESET) {
    SCOPED_TRACE(f);
    const int64_t start = a->RESETTABLE[f];
    const int64_t stop = f + a->FRAMESPERRESET < a->RESETCOUNT ? a->RESETTABLE[f + a->FRAMESPERRESET] : a->COMPRESSEDLENGTH;
    const int64_t out = std::min(a->RESETINTERVAL, a->UNCOMPRESSEDLENGTH - f * 32768);
    const uint8_t* bytes = whole.data() + a->STREAMOFFSET + start;
    const bool ok = CHMLZX_DECOMPRESSRESET(bytes, static_cast<size_t>(stop - start), out, a->WINDOWBITS,
                                           (out + 32767) / 32768, fast, fastError);
    EXPECT_TRUE(ok) << fastError;
    EXPECT_EQ(CHMLZX_DECOMPRESSRESETREFERENCE(bytes, static_cast<size_t>(stop - start), out, a->WINDOWBITS,
                                              (out + 32767) / 32768, literal, literalError),
              ok);
    EXPECT_EQ(fast, literal);
    EXPECT_EQ(fastError, literalError);
    total += static_cast<int64_t>(fast.size());
  }
  EXPECT_EQ(total, a->UNCOMPRESSEDLENGTH);
}

// Reading member after member through one archive, in whatever order, gives
// the project's bytes, and what a freshly opened archive gives for the
// compiler's own members: the 3,000 members cross intervals in every
// direction, and the big page spans twenty of them.
TEST_F(ChmcmdArchive, EveryOrderReadsWhatAFreshReaderReads) {
  std::map<std::string, std::vector<uint8_t>> known;
  for (const auto& [name, bytes] : fixture().project) known[normalised(name)] = bytes;
  chmorders::expectEveryOrderReadsAsFresh((kFolder / "help.chm").string(), known);
}

// A help project of 418 pages with no fillers, compiled in the test's own
// folder. The compiler names chunk 1 as the first listing chunk although
// chunk 0 lists members too; the index page, a 2 MiB page and a 93 KiB page
// sort into chunk 0, and every page is listed and reads as written.
class ChmcmdManyPages : public ScratchTest {};

TEST_F(ChmcmdManyPages, EveryPageIsListedAndRead) {
  std::vector<chmreal::Member> members;
  members.push_back({"/atlas.html", chmreal::helpPage(2 * 1024 * 1024, 7, true)});
  members.push_back({"/briefing.html", chmreal::helpPage(93 * 1024, 8, true)});
  members.push_back({"/index.html", chmreal::helpPage(900, 1, true)});
  for (int i = 0; i < 415; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "/pages/p%04d.html", i);
    members.push_back({name, chmreal::helpPage(150 + static_cast<size_t>(i * 7919 % 1850), static_cast<uint32_t>(i + 10), true)});
  }
  std::string error;
  ASSERT_TRUE(chmreal::makeFixture(scratchDir / "archive", error, members)) << error;
  const std::string path = (scratchDir / "archive" / "help.chm").string();
  CHMARCHIVE* a = CHMARCHIVE_OPEN(path, error);
  ASSERT_NE(a, nullptr) << error;

  // The archive has the shape that hid members: chunk 0 is a listing chunk
  // before the one the header names first.
  ASSERT_GE(a->FIRSTLISTINGCHUNK, 1) << "the compiler now names chunk 0 first; the test no longer shows the fault";
  const std::vector<uint8_t> whole = fileBytes(path);
  auto u32At = [&whole](size_t at) {
    uint64_t v = 0;
    EXPECT_TRUE(BYTECODECPEEKLE(whole.data(), whole.size(), at, 4, v)) << at;
    return static_cast<size_t>(v);
  };
  const size_t chunk0 = u32At(72) + u32At(u32At(72) + 8);  // the directory, then its header's length
  ASSERT_LT(chunk0 + 4, whole.size());
  EXPECT_EQ(std::string(whole.begin() + static_cast<std::ptrdiff_t>(chunk0), whole.begin() + static_cast<std::ptrdiff_t>(chunk0 + 4)), "PMGL");

  EXPECT_GE(a->MEMBERCOUNT, static_cast<int64_t>(members.size()));
  // From the start, the middle and the end of the listing, then every page.
  for (const char* name : {"/atlas.html", "/index.html", "/pages/p0000.html", "/pages/p0207.html", "/pages/p0414.html"})
    EXPECT_TRUE(CHMARCHIVE_CONTAINS(a, name)) << name;
  std::vector<uint8_t> bytes;
  for (const chmreal::Member& m : members) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(CHMARCHIVE_READFILE(a, m.name, bytes, error, CHMARCHIVEMAXREAD)) << error;
    EXPECT_EQ(bytes, m.bytes);
  }
  CHMARCHIVE_CLOSE(a);
}

// Pages whose names differ only by case, as two real packages' manuals hold
// them, compiled in the test's own folder: each is listed under its own name
// and reads its own bytes; a request that matches no name exactly takes the
// first member, in directory order, whose name matches without case.
class ChmcmdCaseNames : public ScratchTest {};

TEST_F(ChmcmdCaseNames, NamesThatDifferOnlyByCaseAreBothListedAndRead) {
  const std::vector<chmreal::Member> members = {
      {"/FAQ.html", chmreal::helpPage(700, 31, true)},     {"/faq.html", chmreal::helpPage(900, 32, true)},
      {"/Index.html", chmreal::helpPage(1200, 33, true)},  {"/index.html", chmreal::helpPage(800, 34, true)},
      {"/Notes/ReadMe.txt", chmreal::helpPage(300, 35, false)},
  };
  std::string error;
  ASSERT_TRUE(chmreal::makeFixture(scratchDir / "archive", error, members)) << error;
  CHMARCHIVE* a = CHMARCHIVE_OPEN((scratchDir / "archive" / "help.chm").string(), error);
  ASSERT_NE(a, nullptr) << error;
  std::multiset<std::string> listed;
  for (int64_t i = 0; i < CHMARCHIVE_MEMBERCOUNT(a); ++i) {
    std::string name;
    int64_t section = 0;
    ASSERT_TRUE(CHMARCHIVE_GETMEMBERINFO(a, i, name, section));
    listed.insert(name);
  }
  std::vector<uint8_t> bytes;
  for (const chmreal::Member& m : members) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(listed.count(m.name.substr(1)), 1u);
    ASSERT_TRUE(CHMARCHIVE_READFILE(a, m.name, bytes, error, CHMARCHIVEMAXREAD)) << error;
    EXPECT_EQ(bytes, m.bytes);
  }
  // Requests without an exact match: the first of the folded matches.
  struct Case { const char* request; const char* first; const char* second; };
  const Case cases[] = {
      {"faq.HTML", "/FAQ.html", "/faq.html"},
      {"INDEX.HTML", "/Index.html", "/index.html"},
      {"\\notes\\readme.TXT", "/Notes/ReadMe.txt", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const int64_t found = CHMARCHIVE_FINDENTRY(a, c.request);
    const int64_t first = CHMARCHIVE_FINDENTRY(a, c.first);
    const int64_t second = c.second ? CHMARCHIVE_FINDENTRY(a, c.second) : first;
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(found, std::min(first, second));
    ASSERT_GE(found, 0);
    const auto member = std::find_if(members.begin(), members.end(), [&](const chmreal::Member& m) {
      return m.name.substr(1) == a->MEMBERS[found].NAME;
    });
    ASSERT_NE(member, members.end());
    ASSERT_TRUE(CHMARCHIVE_READFILE(a, c.request, bytes, error, CHMARCHIVEMAXREAD)) << error;
    EXPECT_EQ(bytes, member->bytes);
  }
  EXPECT_FALSE(CHMARCHIVE_CONTAINS(a, "faq.htm"));
  CHMARCHIVE_CLOSE(a);
}

}  // namespace
