// Font pack loading: which files are taken, which refused, and that a refusal
// leaves the slot exactly as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fontpackbuilder.h"
#include "platform/text.h"
#include "support/scratch.h"

namespace {

struct FontPacks : ScratchTest {
  // Packs live in global slots that outlast a test, so they are cleared both before and after each
  // one.
  void SetUp() override {
    ScratchTest::SetUp();
    FONT_INIT_POINTERS();
    BACKEND_CLEARFONTPACKS();
  }
  void TearDown() override {
    BACKEND_CLEARFONTPACKS();
    ScratchTest::TearDown();
  }
  // Each call overwrites the same scratch file, so a path returned earlier then names the newer
  // bytes. An empty vector gives a file of length zero, and the guard avoids handing fwrite a data
  // pointer that may be null.
  std::string WRITE(const std::vector<uint8_t>& bytes) {
    path = scratchPath("pack.zgf");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  std::string path;
};

// The smallest valid pack: a 20-byte header and one 14-byte record without coverage, 34 bytes. The
// count of -1 makes the builder write the real number of records, and 17, 13 and 11 are the line
// height, ascent and point size.
std::vector<uint8_t> SPACEPACK() { return PACKBYTES({PACKGLYPH(' ', 0, 0, 4)}, PACKHEADER{1, 20, -1, 17, 13, 11}); }

TEST_F(FontPacks, SmallestPackLoadsFromAFile) {
  const auto bytes = SPACEPACK();
  ASSERT_EQ(bytes.size(), 34u);
  const int64_t before = BACKEND_GETFONTGENERATION();
  ASSERT_TRUE(BACKEND_LOADFONTPACK(6, WRITE(bytes).c_str()));
  EXPECT_EQ(BACKEND_GETFONTGENERATION(), before + 1);
  EXPECT_TRUE(BACKEND_HASFONTPACK(6));
  EXPECT_TRUE(BACKEND_ISFONTAVAILABLE(6));
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONT(6), 17);
  EXPECT_EQ(BACKEND_GETFONTASCENT(6), 13);
  EXPECT_EQ(BACKEND_GETFONTPOINTSIZE(6), 11);
  int64_t a, bx, by;
  // A glyph without pixels is still a glyph: the pointer is not null and the advance of 4 moves
  // the pen, so two spaces measure 8.
  const FONTCHARDATA* g = BACKEND_GETFONTGLYPH(6, ' ', &a, &bx, &by);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->WIDTH, 0);
  EXPECT_EQ(g->HEIGHT, 0);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(BACKEND_GETTEXTWIDTHFONT("  ", 6), 8);
}

TEST_F(FontPacks, RefusedFiles) {
  auto header_only = SPACEPACK();
  // Keeps a header that promises one record but is followed by none.
  header_only.resize(20);
  auto trailing = SPACEPACK();
  trailing.push_back(0);
  auto badmagic = SPACEPACK();
  badmagic[3] = '2';
  auto truncated = PACKBYTES({PACKGLYPH('A', 2, 2, 3)});
  // The full pack is 20 + 14 + 4 = 38 bytes; one coverage byte less leaves the record incomplete.
  truncated.pop_back();
  struct Case { const char* what; std::vector<uint8_t> bytes; };
  // Rows that break a field's range keep the rest of the pack consistent, so that the named rule
  // is what refuses them. The glyph of width 256, for instance, does bring its 256 coverage bytes.
  const Case cases[] = {
      {"header alone", header_only},
      {"one byte more than the records", trailing},
      {"wrong magic", badmagic},
      {"coverage cut short", truncated},
      {"empty file", {}},
      {"duplicate code points", PACKBYTES({PACKGLYPH('A', 1, 1, 1), PACKGLYPH('A', 1, 1, 1)})},
      {"descending code points", PACKBYTES({PACKGLYPH('B', 1, 1, 1), PACKGLYPH('A', 1, 1, 1)})},
      {"C1 control", PACKBYTES({PACKGLYPH(0x80, 1, 1, 1)})},
      {"DEL", PACKBYTES({PACKGLYPH(127, 1, 1, 1)})},
      {"below space", PACKBYTES({PACKGLYPH(31, 1, 1, 1)})},
      {"surrogate", PACKBYTES({PACKGLYPH(0xD800, 1, 1, 1)})},
      {"above U+10FFFF", PACKBYTES({PACKGLYPH(0x110000, 1, 1, 1)})},
      {"width 256", PACKBYTES({PACKGLYPH(0xA0, 256, 1, 1)})},
      {"count larger than the records", PACKBYTES({PACKGLYPH('A', 1, 1, 1)}, PACKHEADER{1, 20, 2, 16, 12, 11})},
      {"count 0", PACKBYTES({}, PACKHEADER{1, 20, 0, 16, 12, 11})},
      {"version 2", PACKBYTES({PACKGLYPH('A', 1, 1, 1)}, PACKHEADER{2, 20, -1, 16, 12, 11})},
      {"header size 24", PACKBYTES({PACKGLYPH('A', 1, 1, 1)}, PACKHEADER{1, 24, -1, 16, 12, 11})},
      {"line height 0", PACKBYTES({PACKGLYPH('A', 1, 1, 1)}, PACKHEADER{1, 20, -1, 0, 12, 11})},
      {"line height 1025", PACKBYTES({PACKGLYPH('A', 1, 1, 1)}, PACKHEADER{1, 20, -1, 1025, 12, 11})},
      {"ascent 1025", PACKBYTES({PACKGLYPH('A', 1, 1, 1)}, PACKHEADER{1, 20, -1, 16, 1025, 11})},
      {"point size 0", PACKBYTES({PACKGLYPH('A', 1, 1, 1)}, PACKHEADER{1, 20, -1, 16, 12, 0})},
      {"point size 256", PACKBYTES({PACKGLYPH('A', 1, 1, 1)}, PACKHEADER{1, 20, -1, 16, 12, 256})},
  };
  // Slot 8 holds a pack throughout: every refusal must leave it whole.
  const auto old = PACKBYTES({PACKGLYPH('A', 2, 3, 5, 1, -1, 77)}, PACKHEADER{1, 20, -1, 19, 15, 9});
  ASSERT_TRUE(BACKEND_LOADFONTPACKBYTES(8, old.data(), static_cast<int64_t>(old.size())));
  FONTPACKSLOT kept;
  // Takes the slot's raw bytes, pointers included, so the comparison below also notices a slot
  // that was released and rebuilt with equal contents at another address.
  std::memcpy(&kept, &BACKEND_FONTPACKS[8], sizeof kept);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t before = BACKEND_GETFONTGENERATION();
    EXPECT_FALSE(BACKEND_LOADFONTPACK(8, WRITE(c.bytes).c_str()));
    // The generation rises on a refused load too, so a change in it does not prove that a pack was
    // installed.
    EXPECT_EQ(BACKEND_GETFONTGENERATION(), before + 1);
    EXPECT_EQ(std::memcmp(&kept, &BACKEND_FONTPACKS[8], sizeof kept), 0);
    int64_t a, bx, by;
    const FONTCHARDATA* g = BACKEND_GETFONTGLYPH(8, 'A', &a, &bx, &by);
    ASSERT_NE(g, nullptr);
    // Index 5 is the last byte of the 2 x 3 glyph, so the old pack's coverage must still be
    // readable up to its end.
    EXPECT_EQ(g->COVERAGE[5], 77);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(by, -1);
  }
  // The code point just above the C1 controls is accepted; its pack is 20 + 14 + 1 = 35 bytes.
  EXPECT_TRUE(BACKEND_LOADFONTPACKBYTES(9, PACKBYTES({PACKGLYPH(0xA0, 1, 1, 1)}).data(), 35));
}

TEST_F(FontPacks, BadSlotsAreRefusedWithoutOpeningTheFile) {
  // The file is a good pack: only the slot test can refuse it.
  for (int64_t slot : {5, 43, -1}) {
    const int64_t before = BACKEND_GETFONTGENERATION();
    EXPECT_FALSE(BACKEND_LOADFONTPACK(slot, WRITE(SPACEPACK()).c_str())) << slot;
    // Even a slot number that is refused outright raises the generation by one.
    EXPECT_EQ(BACKEND_GETFONTGENERATION(), before + 1);
  }
  EXPECT_FALSE(BACKEND_LOADFONTPACK(6, ""));
  EXPECT_FALSE(BACKEND_LOADFONTPACK(6, "/nonexistent/vardane.zgf"));
  EXPECT_FALSE(BACKEND_HASFONTPACK(5));
  EXPECT_FALSE(BACKEND_HASFONTPACK(6));
}

TEST_F(FontPacks, ClearEmptiesEverySlot) {
  const auto bytes = SPACEPACK();
  // Slot 42 is the highest that loads, since 43 is refused, and slot 5 is left out because it
  // takes no pack.
  for (int64_t slot : {0, 4, 7, 42}) ASSERT_TRUE(BACKEND_LOADFONTPACKBYTES(slot, bytes.data(), 34));
  const int64_t before = BACKEND_GETFONTGENERATION();
  BACKEND_CLEARFONTPACKS();
  EXPECT_EQ(BACKEND_GETFONTGENERATION(), before + 1);
  const FONTPACKSLOT empty = {};
  // A cleared slot must equal a zeroed one byte for byte, so no old pointer or count may remain.
  for (const FONTPACKSLOT& s : BACKEND_FONTPACKS) EXPECT_EQ(std::memcmp(&s, &empty, sizeof s), 0);
  // The pack in slot 0 had replaced face 0's line height with 17; clearing it brings back the
  // built-in 12.
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONT(0), 12);
}

TEST_F(FontPacks, ReadersAreLittleEndian) {
  // Low byte first: 34 12 reads as 0x1234, FF FF as -1 when signed, and 78 56 34 12 as 0x12345678.
  // Each read moves the position by its own size, 2 + 2 + 4 = 8.
  const uint8_t b[8] = {0x34, 0x12, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12};
  int64_t pos = 0;
  EXPECT_EQ(BACKEND_FONTPACKREADU16(b, &pos), 0x1234);
  EXPECT_EQ(BACKEND_FONTPACKREADS16(b, &pos), -1);
  EXPECT_EQ(BACKEND_FONTPACKREADU32(b, &pos), 0x12345678);
  EXPECT_EQ(pos, 8);
  // Reads the same two FF bytes again, this time unsigned, which gives 65535 rather than -1.
  pos = 2;
  EXPECT_EQ(BACKEND_FONTPACKREADU16(b, &pos), 0xFFFF);
}

}  // namespace
