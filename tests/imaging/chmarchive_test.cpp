/*
 * Builds CHM archives in memory, writes them to a scratch directory, opens them through the
 * CHMARCHIVE functions and checks members, error messages and caching against the bytes that went
 * in. The fixture installs a seam of counting wrappers around open, read, close and decode, so a
 * test can state how often the file was touched as well as what came back. The counters and the
 * switch that makes opens fail are globals, reset before each fixture test. A typical test fills a
 * Builder, builds it, sometimes overwrites fields at the offsets the build reports, then opens,
 * reads and closes. Refusals are pinned to their exact message, so the order of the reader's
 * checks is tested too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/atomicfile.h"
#include "imaging/chmarchive.h"
#include "imaging/chmlzx.h"
#include "imaging/chmorders.h"
#include "imaging/chmwriter.h"
#include "support/scratch.h"

using chmtest::Builder;
using chmtest::Entry;

namespace {

// The same length and seed give the same bytes on every run, so a test can call this again for the
// expected data instead of keeping a copy. A shorter length with the same seed gives a prefix of
// the longer result.
std::vector<uint8_t> pattern(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) {
    // The arithmetic is unsigned and wraps modulo 2^32, which is well defined. The top four bits
    // then choose the kind of byte: values 0 to 11 of 16, about three in four, take a letter from
    // the 16-character phrase, and the rest take bits 20 to 27 of the seed. Since i % 16 stops at
    // 15, the phrase's terminator is never picked.
    seed = seed * 1664525u + 1013904223u;
    // Mostly text-like with repeats, so the compressor finds matches.
    v[i] = (seed >> 28) < 12 ? static_cast<uint8_t>("<html>help page "[i % 16]) : static_cast<uint8_t>(seed >> 20);
  }
  return v;
}

std::vector<uint8_t> text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Counts the opens, closes and decodes of the reader, and the positioned
// reads it makes, while forwarding to the real ones.
struct Counts {
  // An open is counted when it is attempted and a close when it is called, so the two totals match
  // only if every attempted open succeeded and was closed again.
  int opens = 0, closes = 0, decodes = 0;
  std::vector<std::pair<uint64_t, size_t>> reads;
};
Counts counts;
bool failOpens = false;  // every open fails, as when the file went away

// The count goes up before the outcome is known, so a refused open still shows in it. While
// failOpens is set, the && stops before the real open and the reader is left as it came in.
bool countedOpen(const std::string& path, ATOMICFILEREADER& reader) {
  ++counts.opens;
  return !failOpens && ATOMICFILEOPENREAD(path, reader, nullptr, nullptr);
}
// Offset and size are noted before the read runs, so a failed read is recorded as well.
// IntervalBoundsFromTheResetTable uses these pairs to check exactly which compressed bytes were
// asked for.
bool countedRead(const ATOMICFILEREADER& reader, uint64_t offset, size_t size, uint8_t* out) {
  counts.reads.emplace_back(offset, size);
  return ATOMICFILEREADAT(reader, offset, size, out);
}
void countedClose(ATOMICFILEREADER& reader) {
  ++counts.closes;
  ATOMICFILECLOSEREAD(reader);
}
// Counts attempts, not successes: a stream the decoder rejects adds one as well. A test that
// compares the count after a failure must therefore take its starting value after that failure.
bool countedDecode(const uint8_t* bytes, size_t size, int64_t out, int64_t bits, int64_t frames,
                   std::vector<uint8_t>& decoded, std::string& error) {
  ++counts.decodes;
  return CHMLZX_DECOMPRESSRESET(bytes, size, out, bits, frames, decoded, error);
}
const CHMARCHIVESEAM countingSeam{countedOpen, countedRead, countedClose, countedDecode};

class ChmArchive : public ScratchTest {
 protected:
  // The counters are globals and outlive the fixture object, so they are cleared here; otherwise a
  // test would start with the totals of the one before it. The scratch directory is set up first.
  void SetUp() override {
    ScratchTest::SetUp();
    counts = Counts{};
    failOpens = false;
    CHMARCHIVE_SETSEAM(&countingSeam);
  }
  // Undoes SetUp in reverse. Tests that install a seam of their own may leave it in place, because
  // this call returns the archive code to its default functions.
  void TearDown() override {
    CHMARCHIVE_SETSEAM(nullptr);
    ScratchTest::TearDown();
  }

  // Files share one default name, and trunc replaces the previous content, so a second call
  // changes the file under an archive that is already open. ReadsRecoverFromFailures depends on
  // that to cut a file short and restore it. The stream is closed by its destructor when the
  // function returns, so the bytes are flushed before the caller opens the path.
  std::string write(const std::vector<uint8_t>& bytes, const std::string& name = "help.chm") {
    const std::string path = scratchPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Opens; on failure returns null with the message.
  CHMARCHIVE* open(const std::vector<uint8_t>& bytes, std::string& error) { return CHMARCHIVE_OPEN(write(bytes), error); }
};

// One stored file and three compressed ones, one of them empty. With the four system members an
// archive built from this lists 8 members, the number other tests start from. The compressed files
// hold 18 + 5,000 + 0 = 5,018 bytes, which fits in a single frame of 32,768.
Builder smallBuilder() {
  Builder b;
  b.stored.push_back({"/logo.bin", pattern(300, 1)});
  b.compressed.push_back({"/Index.htm", text("<html>index</html>")});
  b.compressed.push_back({"/pages/one.htm", pattern(5000, 2)});
  b.compressed.push_back({"/empty.txt", {}});
  return b;
}

}  // namespace

// Covers ordinary, empty and one-byte members in both sections, plus one member that needs several
// intervals, then checks how the functions answer a bad index and a null handle.
TEST_F(ChmArchive, ReadsEveryMember) {
  Builder b;
  b.resetInterval = 65536;
  b.windowBits = 16;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> all;
  b.stored.push_back({"/stored/a.bin", pattern(1000, 7)});
  b.stored.push_back({"/stored/empty", {}});
  b.stored.push_back({"/stored/one", {0xA5}});
  // The lengths grow by 997, so the pages start and end at uneven places and some cross an
  // interval boundary. Together they take 40 * 3,000 + 997 * 780 = 897,660 bytes, so the 200,000
  // bytes that follow touch intervals 13 to 16 of 65,536 bytes.
  for (int i = 0; i < 40; ++i) b.compressed.push_back({"/page" + std::to_string(i) + ".htm", pattern(3000 + 997 * i, 100 + i)});
  b.compressed.push_back({"/big.bin", pattern(200000, 9)});  // more than one interval
  b.compressed.push_back({"/empty.htm", {}});
  b.compressed.push_back({"/one.htm", {0x5A}});
  std::string error;
  CHMARCHIVE* a = open(b.build().bytes, error);
  ASSERT_NE(a, nullptr) << error;
  // The builder's settings come back through the archive's own header: a window of 65,536 bytes is
  // 2^16, and an interval of 65,536 bytes holds two frames of 32,768.
  EXPECT_EQ(a->WINDOWBITS, 16);
  EXPECT_EQ(a->RESETINTERVAL, 65536);
  EXPECT_EQ(a->FRAMESPERRESET, 2);
  // Four system members, the files; the "/" directory is not listed.
  EXPECT_EQ(CHMARCHIVE_MEMBERCOUNT(a), 4 + 3 + 43);
  // Both lists are read back by their original names, leading slash included. The read limit of 1
  // MiB lies above the longest member here, so it plays no part in the result.
  for (const auto* list : {&b.stored, &b.compressed}) {
    for (const auto& [name, data] : *list) {
      SCOPED_TRACE(name);
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(CHMARCHIVE_READFILE(a, name, bytes, error, 1 << 20)) << error;
      EXPECT_EQ(bytes, data);
      EXPECT_EQ(error, "");
    }
  }
  std::string name;
  int64_t section = 0;
  // Members are numbered in listing order: 0 to 3 are the system members, 4 to 6 the three stored
  // files, and 7 is the first compressed one. The reported name has lost its leading slash, and
  // the section tells stored (0) from compressed (1).
  ASSERT_TRUE(CHMARCHIVE_GETMEMBERINFO(a, 4, name, section));
  EXPECT_EQ(name, "stored/a.bin");
  EXPECT_EQ(section, 0);
  ASSERT_TRUE(CHMARCHIVE_GETMEMBERINFO(a, 7, name, section));
  EXPECT_EQ(name, "page0.htm");
  EXPECT_EQ(section, 1);
  // The count itself is the first index out of range. A refused index clears the name and sets the
  // section to -1, so the values of the previous successful call do not linger.
  EXPECT_FALSE(CHMARCHIVE_GETMEMBERINFO(a, CHMARCHIVE_MEMBERCOUNT(a), name, section));
  EXPECT_EQ(name, "");
  EXPECT_EQ(section, -1);
  EXPECT_FALSE(CHMARCHIVE_GETMEMBERINFO(a, -1, name, section));
  EXPECT_EQ(counts.opens, counts.closes);
  // Closing sets the caller's handle to null. Together with the harmless close of a null handle,
  // this lets the table-driven tests close once at the end of a row whether the open succeeded or
  // not.
  CHMARCHIVE_CLOSE(a);
  EXPECT_EQ(a, nullptr);
  CHMARCHIVE_CLOSE(a);  // a null handle is left alone
  EXPECT_EQ(CHMARCHIVE_MEMBERCOUNT(nullptr), 0);
  EXPECT_FALSE(CHMARCHIVE_GETMEMBERINFO(nullptr, 0, name, section));
  EXPECT_EQ(section, -1);
  EXPECT_FALSE(CHMARCHIVE_CONTAINS(nullptr, "index.htm"));
  // Starts non-empty to show that a failed read clears the output, even when there is no archive
  // to read from.
  std::vector<uint8_t> bytes = {1};
  EXPECT_FALSE(CHMARCHIVE_READFILE(nullptr, "x", bytes, error, 10));
  EXPECT_EQ(error, "CHM archive is not open");
  EXPECT_TRUE(bytes.empty());
}

// Needs no archive or file, so it is a plain TEST. It has a suite name of its own because
// GoogleTest does not allow TEST and TEST_F to share one.
TEST(ChmArchiveNames, Normalisation) {
  struct Case {
    const char* in;
    bool ok;
    const char* out;
  };
  // The rows show the order of the steps: trim spaces, turn backslashes into slashes, drop leading
  // slashes, lower ASCII letters. Only the front is stripped, so "//a\\B/./c//" keeps its "."
  // segment and its doubled slash at the end. A segment that is exactly ".." refuses the whole
  // name, while "..." is an ordinary name. A name with nothing left after stripping is refused
  // too.
  const Case cases[] = {
      {"/Index.HTM", true, "index.htm"},
      {"  \\INDEX.htm  ", true, "index.htm"},
      {"//a\\B/./c//", true, "a/b/./c//"},
      {"\tindex.htm", false, ""},  // only spaces are trimmed; a tab is below 32
      {"a/../b", false, ""},
      {"..", false, ""},
      {"a/..", false, ""},
      {"a/...", true, "a/..."},
      {"/", false, ""},
      {"   ", false, ""},
      {"\xC3\x89t\xC3\xA9.htm", true, "\xC3\x89t\xC3\xA9.htm"},  // bytes above 127 stay as they are
      {"x/", true, "x/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // A refusal must empty the output, not merely leave it alone; the old text would show if it
    // did not.
    std::string out = "stale";
    EXPECT_EQ(CHMARCHIVE_NORMALIZEMEMBERNAME(c.in, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
  std::string out;
  // The limit of 1,024 bytes applies after the leading slash is dropped: a slash and 1,024
  // letters, 1,025 bytes in all, pass, while a slash and 1,025 letters do not.
  EXPECT_TRUE(CHMARCHIVE_NORMALIZEMEMBERNAME(std::string(1024, 'a'), out));
  EXPECT_FALSE(CHMARCHIVE_NORMALIZEMEMBERNAME("/" + std::string(1025, 'a'), out));
  EXPECT_TRUE(CHMARCHIVE_NORMALIZEMEMBERNAME("/" + std::string(1024, 'a'), out));
}

// A reset table closed by an entry for the frame past the content (the
// stream's end, as chmcmd writes it): every interval, the last included,
// reads as before.
TEST_F(ChmArchive, ResetTableEndEntry) {
  Builder b;
  b.resetInterval = 65536;
  b.windowBits = 16;
  b.resetEndMark = true;
  b.compressed.push_back({"/a.htm", pattern(70000, 3)});
  b.compressed.push_back({"/b.htm", pattern(100000, 4)});  // ends in interval 2, the last
  std::string error;
  CHMARCHIVE* a = open(b.build().bytes, error);
  ASSERT_NE(a, nullptr) << error;
  // The content is 170,000 bytes. Dividing by 32,768 gives 5 full frames, a sixth holds the
  // remainder, and the end mark makes 7 entries, hence 5 + 2. The final entry must equal the
  // compressed length, since it marks where the stream stops.
  EXPECT_EQ(a->RESETCOUNT, 170000 / 32768 + 2);
  EXPECT_EQ(a->RESETTABLE[a->RESETCOUNT - 1], a->COMPRESSEDLENGTH);
  // The second file runs from 70,000 to 170,000 and so needs intervals 1 and 2. Interval 2 covers
  // frames 4 and 5, and its end is looked up at entry 6, the end mark itself.
  for (const auto& [name, data] : b.compressed) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CHMARCHIVE_READFILE(a, name, bytes, error, 1 << 20)) << error;
    EXPECT_EQ(bytes, data);
  }
  CHMARCHIVE_CLOSE(a);
}

TEST_F(ChmArchive, LookupAndNotFound) {
  std::string error;
  CHMARCHIVE* a = open(smallBuilder().build().bytes, error);
  ASSERT_NE(a, nullptr) << error;
  // Three spellings of one member: other case with a slash, no slash at all, and outer spaces with
  // a backslash. Contains and read must agree on each.
  for (const char* name : {"/Index.HTM", "index.htm", "  \\INDEX.htm  "}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(CHMARCHIVE_CONTAINS(a, name));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CHMARCHIVE_READFILE(a, name, bytes, error, 100)) << error;
    EXPECT_EQ(bytes, text("<html>index</html>"));
  }
  // Names that cannot be normalised count as absent; there is no separate error for them.
  EXPECT_FALSE(CHMARCHIVE_CONTAINS(a, "a/../b"));
  EXPECT_FALSE(CHMARCHIVE_CONTAINS(a, "/"));
  std::vector<uint8_t> bytes = {1, 2};
  EXPECT_FALSE(CHMARCHIVE_READFILE(a, "  /Missing.HTM", bytes, error, 100));
  // The message quotes the request as the caller gave it, with its spaces and capitals, not the
  // folded form used for the search. Two of the three spaces after the colon belong to the
  // request.
  EXPECT_EQ(error, "CHM member was not found:   /Missing.HTM");
  EXPECT_TRUE(bytes.empty());
  // The system members are listed under their folded names and readable.
  EXPECT_TRUE(CHMARCHIVE_CONTAINS(a, "::DataSpace/Storage/MSCompressed/ControlData"));
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "::DataSpace/Storage/MSCompressed/ControlData", bytes, error, 100));
  EXPECT_EQ(bytes.size(), 28u);
  CHMARCHIVE_CLOSE(a);
}

// Names listed twice and names that differ only by case: a request takes
// the first member in directory order whose name it is exactly, else the
// first whose name matches without case, as a scan of the list finds them.
TEST_F(ChmArchive, LookupTakesTheExactNameFirstThenTheFoldedOne) {
  // The extra entries follow the builder's own files in the listing. They are stored members that
  // all begin at offset 0 and overlap, which the reader accepts, so the length is what tells which
  // entry was found.
  Builder b = smallBuilder();
  for (const auto& [name, length] : std::vector<std::pair<std::string, int64_t>>{
           {"/dup.bin", 10}, {"/dup.bin", 20}, {"/DUP.bin", 30}, {"/Mixed.BIN", 40}, {"/pages/ONE.htm", 50}})
    b.extra.push_back({name, 0, 0, length});
  std::string error;
  CHMARCHIVE* a = open(b.build().bytes, error);
  ASSERT_NE(a, nullptr) << error;
  // A plain reference search to compare the real lookup with. The exact pass must go over the
  // whole list before the folded pass starts: in one combined loop "/DUP.bin" would stop at the
  // first "dup.bin", of length 10, instead of its own entry of length 30. Removing only slashes
  // for the exact name is enough because the requests below hold no spaces or backslashes. Each
  // return is an int64_t, as the deduced return type requires.
  auto scan = [a](const std::string& request) {
    std::string exact, folded;
    if (!CHMARCHIVE_NORMALIZEMEMBERNAME(request, folded)) return int64_t{-1};
    exact = request.substr(request.find_first_not_of('/'));
    for (int64_t i = 0; i < a->MEMBERCOUNT; ++i)
      if (a->MEMBERS[i].NAME == exact) return i;
    for (int64_t i = 0; i < a->MEMBERCOUNT; ++i)
      if (a->MEMBERS[i].FOLDED == folded) return i;
    return int64_t{-1};
  };
  struct Case { const char* request; int64_t length; };
  // "/Dup.bin" equals no listed name, so the first folded match, of length 10, is taken.
  // "/pages/ONE.htm" finds the later entry of 50 bytes because it is exact, while "/PAGES/one.htm"
  // falls back to the earlier one of 5,000. The second "/dup.bin", of length 20, cannot be reached
  // by name.
  const Case cases[] = {
      {"/dup.bin", 10}, {"/DUP.bin", 30}, {"/Dup.bin", 10}, {"/mixed.bin", 40}, {"/Mixed.BIN", 40},
      {"/pages/ONE.htm", 50}, {"/pages/one.htm", 5000}, {"/PAGES/one.htm", 5000}, {"/index.htm", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const int64_t found = CHMARCHIVE_FINDENTRY(a, c.request);
    EXPECT_EQ(found, scan(c.request));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CHMARCHIVE_READFILE(a, c.request, bytes, error, 1 << 20)) << error;
    EXPECT_EQ(static_cast<int64_t>(bytes.size()), c.length);
  }
  // A name that is only the beginning of a listed one does not match.
  EXPECT_EQ(CHMARCHIVE_FINDENTRY(a, "/dup.bi"), -1);
  CHMARCHIVE_CLOSE(a);
}

// 96 bytes is the smallest length that passes the first check; a file of zeros that long gets as
// far as the signature. Both refusals come after the file was opened, so both must close it.
TEST_F(ChmArchive, FileLengthBounds) {
  std::string error;
  EXPECT_EQ(open(std::vector<uint8_t>(95, 0), error), nullptr);
  EXPECT_EQ(error, "CHM archive length is outside the supported bounds");
  EXPECT_EQ(open(std::vector<uint8_t>(96, 0), error), nullptr);
  EXPECT_EQ(error, "File does not have an ITSF CHM signature");
  EXPECT_EQ(counts.opens, 2);
  EXPECT_EQ(counts.closes, 2);
  // 1 GiB and above, through a file that only says how long it is: exactly
  // 1 GiB passes the bound and fails at its first read.
  static int64_t hugeSize = 0;
  // The lambdas capture nothing and can still read hugeSize because it is static. FD is not a real
  // descriptor: the read fails without looking at it and the close does nothing. The decoder is
  // null because a failed first read ends the open long before anything is decoded.
  const CHMARCHIVESEAM huge{[](const std::string&, ATOMICFILEREADER& r) {
                              r.FD = 1000;
                              r.SIZE = static_cast<uint64_t>(hugeSize);
                              return true;
                            },
                            [](const ATOMICFILEREADER&, uint64_t, size_t, uint8_t*) { return false; },
                            [](ATOMICFILEREADER&) {}, nullptr};
  CHMARCHIVE_SETSEAM(&huge);
  // 1,073,741,824 is 2^30, the largest accepted length. The two messages tell the cases apart: one
  // comes from the failed read, the other from the length check before it.
  const std::pair<int64_t, const char*> sizes[] = {
      {1073741824, "Could not read the CHM archive"},
      {1073741825, "CHM archive length is outside the supported bounds"},
  };
  for (const auto& [size, message] : sizes) {
    SCOPED_TRACE(size);
    hugeSize = size;
    EXPECT_EQ(CHMARCHIVE_OPEN("huge.chm", error), nullptr);
    EXPECT_EQ(error, message);
  }
}

// Entries the directory leaves out: directories, refused names; and the
// 16,384 limit that counts only what is listed.
TEST_F(ChmArchive, DirectoryEntriesLeftOut) {
  // "/folder/" has length 0 and is left out, while "x/" has length 1 and is listed, so a slash at
  // the end does not by itself make an entry a directory. The other two have names that
  // normalisation refuses: a ".." segment and a byte below 32. The archive still opens, since such
  // entries are passed over and not treated as damage.
  Builder b = smallBuilder();
  b.extra.push_back({"/folder/", 0, 0, 0});
  b.extra.push_back({"x/", 0, 0, 1});
  b.extra.push_back({"/a/../b.htm", 0, 0, 1});
  b.extra.push_back({"/bad\x01name", 0, 0, 1});
  std::string error;
  CHMARCHIVE* a = open(b.build().bytes, error);
  ASSERT_NE(a, nullptr) << error;
  // 4 system members, 4 files, "x/".
  EXPECT_EQ(CHMARCHIVE_MEMBERCOUNT(a), 9);
  std::string name;
  int64_t section = 0;
  // Indexes 0 to 7 belong to the system members and the builder's files. The entries that were
  // left out take no number, so "x/" is 8 although it was not the first extra entry.
  ASSERT_TRUE(CHMARCHIVE_GETMEMBERINFO(a, 8, name, section));
  EXPECT_EQ(name, "x/");
  EXPECT_FALSE(CHMARCHIVE_CONTAINS(a, "folder/"));
  CHMARCHIVE_CLOSE(a);
}

TEST_F(ChmArchive, MemberLimit) {
  struct Case {
    const char* what;
    int64_t listed;        // entries listed, system members and files included
    const char* lastName;  // one more entry after them, or nullptr
    int64_t lastLength;
    const char* error;
  };
  // Once 16,384 members are listed, a directory entry is still passed over, but another entry is
  // an error even if its name would have been refused. The limit is thus tested after the
  // directory check and before the name check, and refused names go uncounted only while there is
  // room.
  const Case cases[] = {
      {"16,384 listed", 16384, nullptr, 0, nullptr},
      {"refused names do not count", 16384, "/a/../b", 1, "CHM directory exceeds the 16,384 member limit"},
      {"a directory after the limit is skipped", 16384, "/dir/", 0, nullptr},
      {"one more member", 16384, "/extra.htm", 1, "CHM directory exceeds the 16,384 member limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Builder b;
    b.compressed.push_back({"/one.htm", text("one")});
    // 4 system members and one file; refused names in between count nothing.
    for (int i = 0; i < 100; ++i) b.extra.push_back({"/skip/../" + std::to_string(i), 0, 0, 1});
    // Five members exist already, so numbering from 5 makes the last name m16383 when the list
    // reaches 16,384. Finding that name later shows that the final permitted entry was kept.
    for (int64_t i = 5; i < c.listed; ++i) b.extra.push_back({"/m" + std::to_string(i), 0, 0, 1});
    if (c.lastName != nullptr) b.extra.push_back({c.lastName, 0, 0, c.lastLength});
    std::string error;
    CHMARCHIVE* a = open(b.build().bytes, error);
    if (c.error == nullptr) {
      ASSERT_NE(a, nullptr) << error;
      EXPECT_EQ(CHMARCHIVE_MEMBERCOUNT(a), 16384);
      EXPECT_TRUE(CHMARCHIVE_CONTAINS(a, "m16383"));
    } else {
      EXPECT_EQ(a, nullptr);
      EXPECT_EQ(error, c.error);
    }
    CHMARCHIVE_CLOSE(a);
  }
}

// A chunk that is not a listing must be stepped over without ending the walk or adding members.
// The count stays at 8, and the last file of the builder is still found.
TEST_F(ChmArchive, NonListingChunkIsSkipped) {
  Builder b = smallBuilder();
  b.chunkSize = 256;  // the files spill into later chunks
  b.junkChunk = true;
  const chmtest::Archive built = b.build();
  std::string error;
  CHMARCHIVE* a = open(built.bytes, error);
  ASSERT_NE(a, nullptr) << error;
  EXPECT_EQ(a->CHUNKSIZE, 256);
  EXPECT_GE(a->CHUNKCOUNT, 3);
  EXPECT_EQ(CHMARCHIVE_MEMBERCOUNT(a), 8);
  EXPECT_TRUE(CHMARCHIVE_CONTAINS(a, "empty.txt"));
  CHMARCHIVE_CLOSE(a);
}

// A header that names chunk 1 as the first listing chunk while chunk 0 lists
// members too (as a common compiler writes it) loses none of them.
TEST_F(ChmArchive, ListingChunkBeforeTheNamedFirstIsRead) {
  Builder b = smallBuilder();
  b.chunkSize = 256;  // the files spill into later chunks
  chmtest::Archive built = b.build();
  std::string error;
  CHMARCHIVE* whole = open(built.bytes, error);
  ASSERT_NE(whole, nullptr) << error;
  // Chunk 1 has to be a listing chunk for the changed header to be valid: a first chunk above the
  // last one is refused when the archive is opened.
  ASSERT_GE(whole->LASTLISTINGCHUNK, 1);
  chmtest::putU32(built.bytes, built.at.itsp + 32, 1);
  // Writes over the file the first archive was opened from. That does no harm here, since from now
  // on only the member lists held in memory are compared.
  CHMARCHIVE* a = open(built.bytes, error);
  ASSERT_NE(a, nullptr) << error;
  // The field keeps the header's value of 1 although the walk starts earlier; the members of chunk
  // 0 are what would be missing if the walk trusted it.
  EXPECT_EQ(a->FIRSTLISTINGCHUNK, 1);
  ASSERT_EQ(a->MEMBERCOUNT, whole->MEMBERCOUNT);
  for (int64_t i = 0; i < a->MEMBERCOUNT; ++i) EXPECT_EQ(a->MEMBERS[i].NAME, whole->MEMBERS[i].NAME) << i;
  EXPECT_TRUE(CHMARCHIVE_CONTAINS(a, whole->MEMBERS[0].NAME));
  CHMARCHIVE_CLOSE(a);
  CHMARCHIVE_CLOSE(whole);
}

TEST_F(ChmArchive, ControlDataUnits) {
  struct Case {
    uint32_t version, interval, window;
    const char* error;
    int64_t resetInterval, windowBits;
  };
  // Version 2 counts in units of 32,768 bytes, so 2 means 65,536. Version 1 gives plain bytes, so
  // the same size is written as 65536, and a value of 2 would be an interval of two bytes, which
  // is refused.
  const Case cases[] = {
      {2, 2, 2, nullptr, 65536, 16},
      {1, 65536, 65536, nullptr, 65536, 16},
      {1, 2, 2, "CHM LZX reset interval exceeds the supported bounds", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version * 1000 + c.interval);
    Builder b = smallBuilder();
    b.resetInterval = 65536;
    b.windowBits = 16;
    chmtest::Archive built = b.build();
    // The three fields are overwritten in the finished archive, while the stream itself was
    // compressed for 65,536 in each row. The opening rows therefore describe that stream in two
    // ways.
    chmtest::putU32(built.bytes, built.at.control + 8, c.version);
    chmtest::putU32(built.bytes, built.at.control + 12, c.interval);
    chmtest::putU32(built.bytes, built.at.control + 16, c.window);
    std::string error;
    CHMARCHIVE* a = open(built.bytes, error);
    if (c.error == nullptr) {
      ASSERT_NE(a, nullptr) << error;
      EXPECT_EQ(a->RESETINTERVAL, c.resetInterval);
      EXPECT_EQ(a->WINDOWBITS, c.windowBits);
    } else {
      EXPECT_EQ(a, nullptr);
      EXPECT_EQ(error, c.error);
    }
    CHMARCHIVE_CLOSE(a);
  }
}

TEST_F(ChmArchive, ReadLimit) {
  std::string error;
  CHMARCHIVE* a = open(smallBuilder().build().bytes, error);
  ASSERT_NE(a, nullptr) << error;
  struct Case {
    const char* name;
    int64_t limit;
    const char* error;
  };
  // Two separate rules: the limit must lie between 0 and 67,108,864, both included, and the member
  // must not be longer than the limit. With a limit of 0 only an empty member can be read. The
  // 300-byte file passes at 300 and fails at 299. A limit out of range is refused even for an
  // 18-byte member.
  const Case cases[] = {
      {"empty.txt", 0, nullptr},
      {"index.htm", 0, "CHM member exceeds the requested read limit"},
      {"logo.bin", 299, "CHM member exceeds the requested read limit"},
      {"logo.bin", 300, nullptr},
      {"index.htm", 67108864, nullptr},
      {"index.htm", 67108865, "CHM member read limit is outside the supported bounds"},
      {"index.htm", -1, "CHM member read limit is outside the supported bounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
    // Holds a byte beforehand, so the check below proves that a refusal clears it.
    std::vector<uint8_t> bytes = {9};
    EXPECT_EQ(CHMARCHIVE_READFILE(a, c.name, bytes, error, c.limit), c.error == nullptr);
    EXPECT_EQ(error, c.error == nullptr ? "" : c.error);
    if (c.error != nullptr) {
      EXPECT_TRUE(bytes.empty());
    }
  }
  CHMARCHIVE_CLOSE(a);
}

// A member that starts in one interval and ends in the next decodes both and
// leaves the second cached; a later read inside it decodes nothing and,
// needing no byte of the file, does not open it; every other read opens and
// closes the file once.
// A stored member as long as the largest read is read whole: one that covers
// the content area from its start, the area padded out to hold it.
TEST_F(ChmArchive, AStoredMemberOfTheLargestReadIsRead) {
  // The extra entry starts at offset 0 and overlaps the members already stored there. The padding
  // makes the content area long enough to contain it; without that the open would refuse the entry
  // for exceeding section zero.
  Builder b = smallBuilder();
  b.extra.push_back({"/whole.bin", 0, 0, CHMARCHIVEMAXREAD});
  b.contentPadding = CHMARCHIVEMAXREAD;
  const chmtest::Archive built = b.build();
  std::string error;
  CHMARCHIVE* a = open(built.bytes, error);
  ASSERT_NE(a, nullptr) << error;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(CHMARCHIVE_READFILE(a, "whole.bin", bytes, error, CHMARCHIVEMAXREAD)) << error;
  const auto from = built.bytes.begin() + static_cast<std::ptrdiff_t>(built.at.content);
  // Compared as one truth value: a failure must not print 64 MiB.
  EXPECT_TRUE(bytes == std::vector<uint8_t>(from, from + CHMARCHIVEMAXREAD));
  CHMARCHIVE_CLOSE(a);
}

// With an interval of 32,768 bytes each interval is a single frame, so CACHEDFRAME has the same
// value as the interval's number. Offset 32,768 falls inside the second file, and the third lies
// wholly in interval 1.
TEST_F(ChmArchive, IntervalCache) {
  Builder b;
  b.resetInterval = 32768;
  b.windowBits = 15;
  const std::vector<uint8_t> first = pattern(30000, 3), spanning = pattern(10000, 4), inside = pattern(2000, 5);
  b.compressed.push_back({"/first.htm", first});
  b.compressed.push_back({"/spanning.htm", spanning});  // 30,000 .. 40,000
  b.compressed.push_back({"/inside.htm", inside});      // 40,000 .. 42,000
  std::string error;
  CHMARCHIVE* a = open(b.build().bytes, error);
  ASSERT_NE(a, nullptr) << error;
  // Opening reads the headers and the directory, then lets go of the file. No content has been
  // decoded and -1 says that no interval is cached.
  EXPECT_EQ(counts.opens, 1);
  EXPECT_EQ(counts.closes, 1);
  EXPECT_EQ(counts.decodes, 0);
  EXPECT_EQ(a->CACHEDFRAME, -1);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "spanning.htm", bytes, error, 1 << 20)) << error;
  EXPECT_EQ(bytes, spanning);
  // Intervals 0 and 1 are each decoded once, under a single open. Only the later one is kept,
  // which is why reading the first file further down has to decode again.
  EXPECT_EQ(counts.decodes, 2);
  EXPECT_EQ(a->CACHEDFRAME, 1);
  EXPECT_EQ(counts.opens, 2);
  EXPECT_EQ(counts.closes, 2);
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "inside.htm", bytes, error, 1 << 20)) << error;
  EXPECT_EQ(bytes, inside);
  EXPECT_EQ(counts.decodes, 2);
  EXPECT_EQ(counts.opens, 2);
  EXPECT_EQ(counts.closes, 2);
  // The cache answers even while the file cannot be opened.
  const int before = counts.opens;
  failOpens = true;
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "inside.htm", bytes, error, 1 << 20)) << error;
  EXPECT_EQ(bytes, inside);
  // This file lies in interval 0, which was replaced in the cache, so the file must be reopened
  // and the failure shows.
  EXPECT_FALSE(CHMARCHIVE_READFILE(a, "first.htm", bytes, error, 1 << 20));
  EXPECT_EQ(error, "Could not reopen CHM archive: " + a->PATH);
  EXPECT_TRUE(bytes.empty());
  failOpens = false;
  EXPECT_EQ(counts.opens, before + 1) << "only the read the cache cannot serve tried to open the file";
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "first.htm", bytes, error, 1 << 20)) << error;
  EXPECT_EQ(bytes, first);
  EXPECT_EQ(counts.decodes, 3);
  // Since the value was noted there were two attempts to open, one refused and one successful. A
  // refused open is not followed by a close, so the closes rise by one only.
  EXPECT_EQ(counts.opens, before + 2);
  EXPECT_EQ(counts.closes, before + 1);
  EXPECT_EQ(a->CACHEDFRAME, 0);
  CHMARCHIVE_CLOSE(a);
}

// Reading member after member through one archive, with the real decoder and
// its kept storage, in whatever order, gives what a freshly opened archive
// gives: members inside one interval, across two, over several, stored and
// empty ones, at two window and interval sizes.
TEST_F(ChmArchive, EveryOrderReadsWhatAFreshReaderReads) {
  // Takes the counting seam out, so the helper runs the archive code with its default functions.
  CHMARCHIVE_SETSEAM(nullptr);
  // Window bits and interval size for each round: one frame an interval, then two.
  const int64_t shapes[][2] = {{15, 32768}, {16, 65536}};
  for (const auto& [bits, interval] : shapes) {
    SCOPED_TRACE(bits);
    Builder b;
    b.windowBits = bits;
    b.resetInterval = interval;
    b.stored.push_back({"/stored.bin", pattern(700, 1)});
    b.compressed.push_back({"/empty.htm", {}});
    // The lengths vary between 200 and 9,199 bytes without a simple rhythm, so the files sit at
    // uneven offsets. The large file of 150,000 bytes needs at least five intervals of 32,768 or
    // three of 65,536, and the short files after it are read back from intervals beyond it.
    for (int i = 0; i < 60; ++i)
      b.compressed.push_back({"/p" + std::to_string(i) + ".htm", pattern(200 + static_cast<size_t>(i * 1733 % 9000), 40u + i)});
    b.compressed.push_back({"/big.bin", pattern(150000, 8)});
    for (int i = 0; i < 10; ++i) b.compressed.push_back({"/q" + std::to_string(i) + ".htm", pattern(3000, 90u + i)});
    chmorders::expectEveryOrderReadsAsFresh(write(b.build().bytes));
  }
}

// Four frames an interval: section-1 offset 300,000 lies in interval 2,
// whose compressed bytes run from reset entry 8 to entry 12, or to the end
// of the stream when the table has 12 entries or fewer.
TEST_F(ChmArchive, IntervalBoundsFromTheResetTable) {
  // 400,000 bytes make 13 frames, so entry 12 exists and ends interval 2. 393,216 is exactly 12
  // frames, numbered 0 to 11, so the interval is the last one and has to end at the compressed
  // length.
  for (int64_t section1 : {int64_t{400000}, int64_t{393216}}) {
    SCOPED_TRACE(section1);
    Builder b;
    b.resetInterval = 131072;
    b.windowBits = 17;
    b.compressed.push_back({"/head.bin", pattern(300000, 11)});
    b.compressed.push_back({"/tail.bin", pattern(static_cast<size_t>(section1 - 300000), 12)});
    const chmtest::Archive built = b.build();
    std::string error;
    CHMARCHIVE* a = open(built.bytes, error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_EQ(a->FRAMESPERRESET, 4);
    const size_t entries = built.at.frameStarts.size();
    EXPECT_EQ(a->RESETCOUNT, static_cast<int64_t>(entries));
    // Drops the reads made by the open, so the first recorded one is the first interval of the
    // member.
    counts.reads.clear();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CHMARCHIVE_READFILE(a, "tail.bin", bytes, error, 1 << 20)) << error;
    EXPECT_EQ(bytes, pattern(static_cast<size_t>(section1 - 300000), 12));
    // 300,000 / 131,072 gives interval 2, and two intervals of four frames put its start at entry
    // 8. In the longer archive the member goes on into interval 3; only the first read is checked
    // here.
    const size_t start = built.at.frameStarts[8];
    const size_t stop = entries > 12 ? built.at.frameStarts[12] : built.at.compressedLength;
    ASSERT_GE(counts.reads.size(), 1u);
    EXPECT_EQ(counts.reads[0].first, built.at.stream + start);
    EXPECT_EQ(counts.reads[0].second, stop - start);
    CHMARCHIVE_CLOSE(a);
  }
}

// One header, reset-table or entry field changed per row of a valid archive.
TEST_F(ChmArchive, OpenRefusals) {
  using chmtest::putU16;
  using chmtest::putU32;
  using chmtest::putU64;
  // A change to the builder, to the built bytes, or both.
  struct Patch {
    std::function<void(Builder&)> build;
    std::function<void(chmtest::Archive&)> bytes;
  };
  struct Case {
    const char* what;
    Patch patch;
    const char* error;
  };
  auto onBytes = [](std::function<void(chmtest::Archive&)> f) { return Patch{nullptr, std::move(f)}; };
  auto onBuild = [](std::function<void(Builder&)> f) { return Patch{std::move(f), nullptr}; };
  // Each row starts from an archive with one small compressed file, so the reset table has one
  // entry at offset 40 and claiming two is already too many. Rows set a value next to its bound
  // where they can: the directory header may be 84 to 4,096 bytes, for instance, so 83 and 4,097
  // are tried. A null message means the archive must open. A row must get past the earlier checks,
  // or another message would appear.
  const Case cases[] = {
      {"signature", onBytes([](chmtest::Archive& a) { a.bytes[0] = 'X'; }),
       "File does not have an ITSF CHM signature"},
      {"version 2", onBytes([](chmtest::Archive& a) { putU32(a.bytes, 4, 2); }),
       "Only version 3 CHM archives are supported"},
      // Every 32-bit field is read whole: a top byte alone makes it another number.
      {"version 3 with a top byte", onBytes([](chmtest::Archive& a) { putU32(a.bytes, 4, 0x01000003); }),
       "Only version 3 CHM archives are supported"},
      {"header length 95", onBytes([](chmtest::Archive& a) { putU32(a.bytes, 8, 95); }),
       "CHM ITSF header fields are invalid"},
      {"a 64-bit field with high bits", onBytes([](chmtest::Archive& a) { putU32(a.bytes, 60, 1); }),
       "CHM ITSF header fields are invalid"},
      {"a 64-bit field above 1 GiB", onBytes([](chmtest::Archive& a) { putU64(a.bytes, 88, 1073741825); }),
       "CHM ITSF header fields are invalid"},
      {"section 0 past the file",
       onBytes([](chmtest::Archive& a) { putU64(a.bytes, 56, a.bytes.size() + 1); }),
       "CHM ITSF sections exceed the archive file"},
      {"section 1 longer than the file",
       onBytes([](chmtest::Archive& a) { putU64(a.bytes, 80, a.bytes.size()); }),
       "CHM ITSF sections exceed the archive file"},
      {"section 1 of 83 bytes", onBytes([](chmtest::Archive& a) { putU64(a.bytes, 80, 83); }),
       "CHM ITSP directory header exceeds the archive file"},
      {"no ITSP", onBytes([](chmtest::Archive& a) { a.bytes[a.at.itsp] = 'X'; }),
       "CHM directory has no ITSP signature"},
      {"section 1 of 84 bytes, the file's last",
       onBytes([](chmtest::Archive& a) {
         // The section ends exactly where the file does, which is allowed, and is just long enough
         // for the directory header. The only thing wrong is that these bytes do not start with
         // the signature.
         putU64(a.bytes, 72, a.bytes.size() - 84);
         putU64(a.bytes, 80, 84);
       }),
       "CHM directory has no ITSP signature"},
      {"directory header 83", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.itsp + 8, 83); }),
       "CHM ITSP directory bounds are invalid"},
      {"directory header 4,097", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.itsp + 8, 4097); }),
       "CHM ITSP directory bounds are invalid"},
      {"chunk size 21", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.itsp + 16, 21); }),
       "CHM ITSP directory bounds are invalid"},
      {"chunk size 8,193", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.itsp + 16, 8193); }),
       "CHM ITSP directory bounds are invalid"},
      {"chunk count 0", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.itsp + 44, 0); }),
       "CHM ITSP directory bounds are invalid"},
      {"chunk count 100,001", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.itsp + 44, 100001); }),
       "CHM ITSP directory bounds are invalid"},
      // 100,000 is inside the bounds: only the file is too short for them.
      {"chunk count 100,000", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.itsp + 44, 100000); }),
       "CHM directory chunks exceed the archive file"},
      {"last chunk below the first", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.itsp + 32, 1); }),
       "CHM ITSP directory bounds are invalid"},
      {"last chunk at the count", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.itsp + 36, 1); }),
       "CHM ITSP directory bounds are invalid"},
      {"directory header beyond section 1",
       onBytes([](chmtest::Archive& a) {
         // 84 and 85 are each valid alone; the refusal comes from comparing them, as the directory
         // header would be one byte longer than the section holding it.
         putU64(a.bytes, 80, 84);
         putU32(a.bytes, a.at.itsp + 8, 85);
       }),
       "CHM ITSP header exceeds header section one"},
      {"chunks past the file", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.itsp + 44, 10000); }),
       "CHM directory chunks exceed the archive file"},
      {"one chunk more than the file holds",
       onBytes([](chmtest::Archive& a) {
         // Two little-endian bytes are enough because a chunk is at most 8,192 bytes. The division
         // gives the number of whole chunks from the start of the listing to the end of the file,
         // so one more is the smallest count that cannot fit.
         const size_t size = a.bytes[a.at.itsp + 16] | size_t{a.bytes[a.at.itsp + 17]} << 8;  // the chunk size
         const size_t fit = (a.bytes.size() - a.at.chunks) / size;
         putU32(a.bytes, a.at.itsp + 44, static_cast<uint32_t>(fit + 1));
       }),
       "CHM directory chunks exceed the archive file"},
      {"quick-reference area", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.chunks + 4, 4077); }),
       "CHM PMGL quick-reference area is invalid"},
      {"entry count", onBytes([](chmtest::Archive& a) { putU16(a.bytes, a.at.chunks + 4094, 1025); }),
       "CHM PMGL entry count exceeds the chunk size"},
      {"name length unreadable",
       onBytes([](chmtest::Archive& a) {
         // Entries begin 20 bytes into a chunk, each with its name length in groups of seven bits.
         // A set top bit says that another byte follows, so nine bytes of 0x81 never finish the
         // number.
         for (int k = 0; k < 9; ++k) a.bytes[a.at.chunks + 20 + static_cast<size_t>(k)] = 0x81;
       }),
       "CHM PMGL filename length is invalid"},
      // Nine bytes at most: a tenth, though the value is only 1, is refused.
      {"name length in ten bytes",
       onBytes([](chmtest::Archive& a) {
         // Nine groups of zero and then 1 would give a length of 1, a good value, so it is the
         // number of bytes that causes the refusal.
         for (int k = 0; k < 9; ++k) a.bytes[a.at.chunks + 20 + static_cast<size_t>(k)] = 0x80;
         a.bytes[a.at.chunks + 29] = 0x01;
       }),
       "CHM PMGL filename length is invalid"},
      {"name length 0", onBytes([](chmtest::Archive& a) { a.bytes[a.at.chunks + 20] = 0; }),
       "CHM PMGL filename exceeds its entry bounds"},
      {"name length 1,025",
       onBytes([](chmtest::Archive& a) {
         // 0x88 gives 8 and 0x01 gives 1, so the length is 8 * 128 + 1 = 1,025, one above the
         // longest name allowed.
         a.bytes[a.at.chunks + 20] = 0x88;
         a.bytes[a.at.chunks + 21] = 0x01;
       }),
       "CHM PMGL filename exceeds its entry bounds"},
      {"name past the chunk",
       Patch{[](Builder& b) { b.chunkSize = 256; },
             [](chmtest::Archive& a) {
               // The two bytes read as 1 * 128 + 112 = 240, which is a permitted name length.
               // Starting at 22 the name would end at 262. The chunk is made small for this row
               // because one of 4,096 bytes would have had room for it.
               a.bytes[a.at.chunks + 20] = 0x81;  // 240 bytes from offset 22: past 254
               a.bytes[a.at.chunks + 21] = 0x70;
             }},
       "CHM PMGL filename exceeds its entry bounds"},
      {"section 2", onBuild([](Builder& b) { b.extra.push_back({"/s2", 2, 0, 1}); }),
       "CHM PMGL member metadata is invalid"},
      {"length above 1 GiB", onBuild([](Builder& b) { b.extra.push_back({"/huge", 0, 0, 1073741825}); }),
       "CHM PMGL member metadata is invalid"},
      {"no entries", onBytes([](chmtest::Archive& a) { putU16(a.bytes, a.at.chunks + 4094, 0); }),
       "CHM directory contains no readable members"},
      {"stored member past the file",
       onBuild([](Builder& b) { b.extra.push_back({"/past", 0, 0, 100000000}); }),
       "CHM stored member exceeds section zero"},
      {"stored member offset past the file",
       onBuild([](Builder& b) { b.extra.push_back({"/past", 0, 100000000, 1}); }),
       "CHM stored member exceeds section zero"},
      {"compressed member past section 1",
       onBuild([](Builder& b) { b.extra.push_back({"/past", 1, 0, 100000}); }),
       "CHM compressed member exceeds the logical section"},
      {"compressed member offset past section 1",
       onBuild([](Builder& b) { b.extra.push_back({"/past", 1, 100000, 0}); }),
       "CHM compressed member exceeds the logical section"},
      // The compressed section's parameters.
      {"no Content", onBuild([](Builder& b) { b.omit.insert(chmtest::kContent); }),
       "CHM has no LZX compressed content stream"},
      {"empty Content", onBuild([](Builder& b) { b.lengthOf[chmtest::kContent] = 0; }),
       "CHM LZX compressed content stream is empty"},
      {"no ControlData", onBuild([](Builder& b) { b.omit.insert(chmtest::kControl); }),
       "CHM LZX ControlData is missing or has the wrong size"},
      {"ControlData of 27 bytes", onBuild([](Builder& b) { b.lengthOf[chmtest::kControl] = 27; }),
       "CHM LZX ControlData is missing or has the wrong size"},
      {"ControlData signature", onBytes([](chmtest::Archive& a) { a.bytes[a.at.control + 7] = 'X'; }),
       "CHM LZX ControlData has an invalid signature"},
      {"ControlData version 3", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.control + 8, 3); }),
       "CHM LZX ControlData version is unsupported"},
      {"reset interval 0", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.control + 12, 0); }),
       "CHM LZX reset interval exceeds the supported bounds"},
      {"reset interval 8 MiB", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.control + 12, 256); }),
       "CHM LZX reset interval exceeds the supported bounds"},
      {"reset interval not a multiple",
       onBytes([](chmtest::Archive& a) {
         // Version 1 makes the interval a byte count, so 40,000 can be written directly; it is
         // within range but no multiple of 32,768. The window is given in bytes as well to keep it
         // valid under that version.
         putU32(a.bytes, a.at.control + 8, 1);
         putU32(a.bytes, a.at.control + 12, 40000);
         putU32(a.bytes, a.at.control + 16, 65536);
       }),
       "CHM LZX reset interval exceeds the supported bounds"},
      {"window of 3 units", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.control + 16, 3); }),
       "CHM LZX window size is outside the supported range"},
      {"window of 128 units", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.control + 16, 128); }),
       "CHM LZX window size is outside the supported range"},
      {"no ResetTable nor SpanInfo",
       onBuild([](Builder& b) {
         // SpanInfo is looked at when the ResetTable is missing, so both have to go for this
         // message. The rows after it show that even a good SpanInfo does not let the archive
         // open; it only changes the reason given.
         b.omit.insert(chmtest::kReset);
         b.omit.insert(chmtest::kSpan);
       }),
       "CHM has no usable LZX ResetTable or SpanInfo"},
      {"no ResetTable, SpanInfo of 7 bytes",
       onBuild([](Builder& b) {
         // The length in SpanInfo is a 64-bit number, so 7 bytes cannot hold it.
         b.omit.insert(chmtest::kReset);
         b.lengthOf[chmtest::kSpan] = 7;
       }),
       "CHM has no usable LZX ResetTable or SpanInfo"},
      {"no ResetTable, SpanInfo of 0",
       Patch{[](Builder& b) { b.omit.insert(chmtest::kReset); },
             [](chmtest::Archive& a) { putU64(a.bytes, a.at.span, 0); }},
       "CHM SpanInfo contains an invalid length"},
      {"no ResetTable, a good SpanInfo", onBuild([](Builder& b) { b.omit.insert(chmtest::kReset); }),
       "CHM random access requires an LZX ResetTable"},
      // Each system member is found wherever the listing holds it.
      {"Content listed first", onBuild([](Builder& b) { b.listedFirst = chmtest::kContent; }), nullptr},
      {"ResetTable listed first", onBuild([](Builder& b) { b.listedFirst = chmtest::kReset; }), nullptr},
      {"no ResetTable, SpanInfo listed first",
       onBuild([](Builder& b) {
         b.omit.insert(chmtest::kReset);
         b.listedFirst = chmtest::kSpan;
       }),
       "CHM random access requires an LZX ResetTable"},
      {"no ResetTable, SpanInfo of 1",
       Patch{[](Builder& b) { b.omit.insert(chmtest::kReset); },
             [](chmtest::Archive& a) { putU64(a.bytes, a.at.span, 1); }},
       "CHM random access requires an LZX ResetTable"},
      {"reset interval 4 MiB", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.control + 12, 128); }), nullptr},
      {"ResetTable of 39 bytes", onBuild([](Builder& b) { b.lengthOf[chmtest::kReset] = 39; }),
       "CHM LZX ResetTable has an invalid size"},
      {"ResetTable above 1,000,000 bytes",
       onBuild([](Builder& b) {
         // The padding keeps the lengthened member inside the content area. Without it the general
         // check of stored members would refuse the archive first, and the size bound would not be
         // reached.
         b.lengthOf[chmtest::kReset] = 1000001;
         b.contentPadding = 1000100;
       }),
       "CHM LZX ResetTable has an invalid size"},
      // Both size bounds are inclusive: the next check has the last word.
      {"ResetTable of 40 bytes", onBuild([](Builder& b) { b.lengthOf[chmtest::kReset] = 40; }),
       "CHM LZX ResetTable directory is outside its member"},
      {"ResetTable of 1,000,000 bytes",
       onBuild([](Builder& b) {
         // Exactly the upper bound, and the table inside is still the valid one, so the longer
         // member is accepted.
         b.lengthOf[chmtest::kReset] = 1000000;
         b.contentPadding = 1000100;
       }),
       nullptr},
      {"frame size", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.reset + 32, 16384); }),
       "CHM LZX ResetTable uses an unsupported frame size"},
      {"frame size with a top byte",
       onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.reset + 32, 0x01008000); }),
       "CHM LZX ResetTable uses an unsupported frame size"},
      {"a 4-byte entry with a top byte",
       Patch{[](Builder& b) { b.resetWidth = 4; },
             [](chmtest::Archive& a) { putU32(a.bytes, a.at.reset + 40, 0x01000000); }},
       "CHM LZX ResetTable offsets are not increasing"},
      {"uncompressed length high bits", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.reset + 20, 1); }),
       "CHM LZX ResetTable contains an oversized length"},
      {"compressed length above 1 GiB",
       onBytes([](chmtest::Archive& a) { putU64(a.bytes, a.at.reset + 24, 1073741825); }),
       "CHM LZX ResetTable contains an oversized length"},
      {"uncompressed length of 1 GiB",
       onBytes([](chmtest::Archive& a) { putU64(a.bytes, a.at.reset + 16, 1073741824); }), nullptr},
      {"entry count 0", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.reset + 4, 0); }),
       "CHM LZX ResetTable directory is outside its member"},
      {"entry count 65,537", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.reset + 4, 65537); }),
       "CHM LZX ResetTable directory is outside its member"},
      {"entry width 5", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.reset + 8, 5); }),
       "CHM LZX ResetTable directory is outside its member"},
      {"entry offset past the member", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.reset + 12, 100); }),
       "CHM LZX ResetTable directory is outside its member"},
      {"more entries than the member holds",
       onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.reset + 4, 2); }),
       "CHM LZX ResetTable directory is outside its member"},
      {"uncompressed length 0", onBytes([](chmtest::Archive& a) { putU64(a.bytes, a.at.reset + 16, 0); }),
       "CHM LZX ResetTable lengths are inconsistent"},
      {"compressed length 0", onBytes([](chmtest::Archive& a) { putU64(a.bytes, a.at.reset + 24, 0); }),
       "CHM LZX ResetTable lengths are inconsistent"},
      {"compressed length beyond the stream",
       onBytes([](chmtest::Archive& a) { putU64(a.bytes, a.at.reset + 24, a.at.compressedLength + 1); }),
       "CHM LZX ResetTable lengths are inconsistent"},
      {"a compressed section of one byte", onBuild([](Builder& b) { b.compressed.clear(); }), nullptr},
      {"a 64-bit entry above 1 GiB", onBytes([](chmtest::Archive& a) { putU32(a.bytes, a.at.reset + 44, 1); }),
       "CHM LZX ResetTable offset is too large"},
      {"an entry at the compressed length",
       onBytes([](chmtest::Archive& a) { putU64(a.bytes, a.at.reset + 40, a.at.compressedLength); }),
       "CHM LZX ResetTable offsets are not increasing"},
      {"two reset entries alike",
       Patch{[](Builder& b) { b.compressed.push_back({"/long.htm", pattern(40000, 3)}); },
             [](chmtest::Archive& a) { putU64(a.bytes, a.at.reset + 48, 0); }},
       "CHM LZX ResetTable offsets are not increasing"},
      // The frame past the content may hold the stream's end, as compilers
      // write it; a frame inside the content may not (the row above).
      {"an end entry for the frame past the content", onBuild([](Builder& b) { b.resetEndMark = true; }), nullptr},
      {"a 4-byte end entry for the frame past the content",
       onBuild([](Builder& b) {
         // With 4-byte entries the end mark lies at offset 44 of the table, not 48, so this row
         // shows that it is found by the entry width.
         b.resetEndMark = true;
         b.resetWidth = 4;
       }),
       nullptr},
      {"an end entry above the compressed length",
       Patch{[](Builder& b) { b.resetEndMark = true; },
             [](chmtest::Archive& a) { putU64(a.bytes, a.at.reset + 48, a.at.compressedLength + 1); }},
       "CHM LZX ResetTable offsets are not increasing"},
      // The listing's first member is checked like the rest.
      {"the first member, stored, past the content",
       onBuild([](Builder& b) { b.lengthOf[chmtest::kControl] = INT64_C(1) << 29; }),
       "CHM stored member exceeds section zero"},
      {"the first entry need not be 0",
       onBytes([](chmtest::Archive& a) { putU64(a.bytes, a.at.reset + 40, 1); }), nullptr},
      // A plain-text member within bounds, as in a directory of stored files only.
      {"no storage members though every member is stored",
       onBuild([](Builder& b) {
         // The missing Content stream is reported although no member would need it: an archive is
         // not accepted on the strength of its stored files alone.
         b.compressed.clear();
         for (const char* n : {chmtest::kContent, chmtest::kControl, chmtest::kReset, chmtest::kSpan}) b.omit.insert(n);
       }),
       "CHM has no LZX compressed content stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Builder b = smallBuilder();
    // Keeps the 18-byte index page and drops the others before the row's own change, so a row may
    // still add files and with them more frames.
    b.compressed.resize(1);  // one frame: one reset entry
    // An empty std::function tests false, so the half of the patch a row does not use is skipped.
    // Changes to the builder have to come before build(), and byte changes after it.
    if (c.patch.build) c.patch.build(b);
    chmtest::Archive built = b.build();
    if (c.patch.bytes) c.patch.bytes(built);
    const int opens = counts.opens;
    std::string error;
    CHMARCHIVE* a = open(built.bytes, error);
    // Whether a row is accepted or refused, the file is opened once and closed again, so no early
    // return of the open may keep it.
    EXPECT_EQ(counts.closes, counts.opens);
    EXPECT_EQ(counts.opens, opens + 1);
    if (c.error == nullptr) {
      EXPECT_NE(a, nullptr) << error;
    } else {
      EXPECT_EQ(a, nullptr);
      EXPECT_EQ(error, c.error);
    }
    CHMARCHIVE_CLOSE(a);
  }
}

// A directory is turned away with the same message as a missing file, at the open, before anything
// is read from it. The empty path has a message of its own.
TEST_F(ChmArchive, PathRefusals) {
  std::string error = "stale";
  EXPECT_EQ(CHMARCHIVE_OPEN("", error), nullptr);
  EXPECT_EQ(error, "CHM archive path is empty");
  const std::string missing = scratchPath("missing.chm");
  EXPECT_EQ(CHMARCHIVE_OPEN(missing, error), nullptr);
  EXPECT_EQ(error, "Could not open CHM archive: " + missing);
  EXPECT_EQ(CHMARCHIVE_OPEN(scratchDir.string(), error), nullptr);
  EXPECT_EQ(error, "Could not open CHM archive: " + scratchDir.string());
}

// A path that names a pipe is refused at once instead of blocking the open
// (and the reopen of a member read) for ever.
TEST_F(ChmArchive, PipeIsRefusedWithoutWaiting) {
  // Opening a pipe for reading normally waits until a writer appears, and no writer exists here.
  // An open that waits would hang the test instead of failing it.
  const std::string fifo = scratchPath("pipe.chm");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  EXPECT_EQ(CHMARCHIVE_OPEN(fifo, error), nullptr);
  EXPECT_EQ(error, "Could not open CHM archive: " + fifo);

  const std::string path = write(smallBuilder().build().bytes, "moved.chm");
  CHMARCHIVE* a = CHMARCHIVE_OPEN(path, error);
  ASSERT_NE(a, nullptr) << error;
  // The archive keeps the path and no open file between calls. Replacing the name with a pipe
  // therefore changes what the next read finds, and the reopen needs the same protection as the
  // first open.
  ASSERT_EQ(::unlink(path.c_str()), 0);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::vector<uint8_t> bytes = {1};
  EXPECT_FALSE(CHMARCHIVE_READFILE(a, "index.htm", bytes, error, 100));
  EXPECT_EQ(error, "Could not reopen CHM archive: " + path);
  EXPECT_TRUE(bytes.empty());
  CHMARCHIVE_CLOSE(a);
}

namespace {
// Returning true refuses an allocation. Only the history window is refused, so the message
// expected below can name it.
bool chmRefuseWindow(CHMLZXALLOCATION allocation) { return allocation == CHMLZXALLOCATION::WINDOW; }
}  // namespace

// A decoder refused its memory fails the read with the decoder's message and
// caches nothing; the same read succeeds once memory is there.
TEST_F(ChmArchive, ARefusedDecoderWindowFailsOnlyThatRead) {
  std::string error;
  CHMARCHIVE* a = open(smallBuilder().build().bytes, error);
  ASSERT_NE(a, nullptr) << error;
  std::vector<uint8_t> bytes = {1};
  // Installed after the open, so it acts on the first decode the archive makes. The archive puts
  // its own words before the decoder's message, and both halves are checked.
  CHMLZX_SETFAULTHOOK(chmRefuseWindow);
  EXPECT_FALSE(CHMARCHIVE_READFILE(a, "index.htm", bytes, error, 1 << 20));
  EXPECT_EQ(error, "Could not decode CHM LZX reset interval: could not allocate the LZX history window");
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(a->CACHEDFRAME, -1);
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "logo.bin", bytes, error, 1 << 20)) << "a stored member needs no decoder";
  EXPECT_EQ(bytes, pattern(300, 1));
  CHMLZX_SETFAULTHOOK(nullptr);
  // With the hook gone the same request decodes from the beginning, since the failed attempt left
  // no interval behind that could be mistaken for a good one. A success also clears the error
  // text.
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "index.htm", bytes, error, 1 << 20)) << error;
  EXPECT_EQ(bytes, text("<html>index</html>"));
  EXPECT_EQ(error, "");
  EXPECT_EQ(counts.opens, counts.closes);
  CHMARCHIVE_CLOSE(a);
}

// Failed reads leave the archive usable and the previous cache in place.
TEST_F(ChmArchive, ReadsRecoverFromFailures) {
  Builder b;
  b.resetInterval = 32768;
  b.windowBits = 15;
  b.stored.push_back({"/plain.txt", text("plain")});
  // The first file fills interval 0 to its last byte, so the second begins exactly at interval 1
  // and damage there cannot touch the first.
  const std::vector<uint8_t> one = pattern(32768, 21), two = pattern(5000, 22);
  b.compressed.push_back({"/one.bin", one});
  b.compressed.push_back({"/two.bin", two});
  chmtest::Archive built = b.build();
  // Break the second interval's stream: its first byte gives block type 0.
  const size_t second = built.at.stream + built.at.frameStarts[1];
  // Zeroing two bytes clears the first 16 bits of the interval, which include the block type
  // whichever way the bytes are ordered. The table and the lengths stay valid, so the archive
  // opens and the damage appears only when this interval is decoded.
  built.bytes[second] = 0x00;
  built.bytes[second + 1] = 0x00;
  std::string error;
  CHMARCHIVE* a = open(built.bytes, error);
  ASSERT_NE(a, nullptr) << error;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "one.bin", bytes, error, 1 << 20)) << error;
  EXPECT_EQ(bytes, one);
  // The failed decode must not replace the cached interval 0. The next read of the first file
  // proves that it is intact: right bytes and no further decode.
  EXPECT_FALSE(CHMARCHIVE_READFILE(a, "two.bin", bytes, error, 1 << 20));
  EXPECT_EQ(error, "Could not decode CHM LZX reset interval: invalid LZX block type");
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(a->CACHEDFRAME, 0);
  const int decodes = counts.decodes;
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "one.bin", bytes, error, 1 << 20)) << error;
  EXPECT_EQ(bytes, one);
  EXPECT_EQ(counts.decodes, decodes);
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "plain.txt", bytes, error, 100)) << error;
  EXPECT_EQ(bytes, text("plain"));
  // A file cut short after the open: the stored read fails, nothing else.
  const std::string path = a->PATH;
  // Ends the file where the content area begins. Headers and directory are still there, but the
  // archive does not need them again: it finds the member in the list it has in memory and then
  // fails on the bytes themselves.
  std::vector<uint8_t> cut(built.bytes.begin(), built.bytes.begin() + static_cast<long>(built.at.content));
  write(cut);
  EXPECT_FALSE(CHMARCHIVE_READFILE(a, "plain.txt", bytes, error, 100));
  EXPECT_EQ(error, "Could not read the CHM archive");
  // The same handle works again as soon as the bytes are back. The failed read must have closed
  // the file too, or the totals compared below would differ.
  write(built.bytes);
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "plain.txt", bytes, error, 100)) << error;
  EXPECT_EQ(counts.opens, counts.closes);
  CHMARCHIVE_CLOSE(a);
}

TEST_F(ChmArchive, CompressedReadRefusals) {
  Builder b;
  b.resetInterval = 32768;
  b.windowBits = 15;
  const std::vector<uint8_t> one = pattern(32768, 31), two = pattern(5000, 32);
  b.compressed.push_back({"/one.bin", one});
  b.compressed.push_back({"/two.bin", two});
  chmtest::Archive built = b.build();
  ASSERT_EQ(built.at.frameStarts.size(), 2u);
  // Lowering the count hides the second entry and leaves the table valid, so the open still
  // succeeds. The gap shows only when a member beyond it is read: the second file starts at
  // 32,768, in interval 1, for which there is no entry.
  chmtest::putU32(built.bytes, built.at.reset + 4, 1);  // the table stops after the first interval
  std::string error;
  CHMARCHIVE* a = open(built.bytes, error);
  ASSERT_NE(a, nullptr) << error;
  std::vector<uint8_t> bytes = {1};
  EXPECT_FALSE(CHMARCHIVE_READFILE(a, "two.bin", bytes, error, 1 << 20));
  EXPECT_EQ(error, "CHM LZX ResetTable does not cover this member");
  EXPECT_TRUE(bytes.empty());
  // The first interval then runs to the end of the stream and still decodes.
  ASSERT_TRUE(CHMARCHIVE_READFILE(a, "one.bin", bytes, error, 1 << 20)) << error;
  EXPECT_EQ(bytes, one);

  // A decoder that returned less than asked for is not trusted.
  const CHMARCHIVESEAM shortDecode{countedOpen, countedRead, countedClose,
                                   [](const uint8_t* in, size_t size, int64_t out, int64_t bits, int64_t frames,
                                      std::vector<uint8_t>& decoded, std::string& message) {
                                     const bool ok = CHMLZX_DECOMPRESSRESET(in, size, out, bits, frames, decoded, message);
                                     if (ok) decoded.pop_back();
                                     return ok;
                                   }};
  CHMARCHIVE_SETSEAM(&shortDecode);
  // The read before this one cached interval 0. Without clearing it the cache would answer and the
  // short decoder would not be called.
  a->CACHEDFRAME = -1;
  EXPECT_FALSE(CHMARCHIVE_READFILE(a, "one.bin", bytes, error, 1 << 20));
  EXPECT_EQ(error, "CHM LZX reset interval did not produce member bytes");
  EXPECT_TRUE(bytes.empty());
  CHMARCHIVE_SETSEAM(&countingSeam);
  CHMARCHIVE_CLOSE(a);
}
