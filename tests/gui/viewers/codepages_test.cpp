// The viewers' single-byte code pages: the edges of each table, the bytes a
// page leaves undefined, and a page no table covers.
#include "gui/viewers/codepages.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePages, BytesAsThePagesPublishThem) {
  struct Case { const char* what; int64_t page, byte, codepoint; };
  const Case cases[] = {
      {"ASCII is itself in every page", CODEPAGE_ISO88592, 0x41, 0x41},
      {"Windows-1250's A with ogonek", CODEPAGE_WINDOWS1250, 0xA5, 0x0104},
      {"ISO-8859-2's A with ogonek", CODEPAGE_ISO88592, 0xA1, 0x0104},
      {"ISO-8859-2's caron", CODEPAGE_ISO88592, 0xB7, 0x02C7},
      {"ISO-8859-2's z with dot, the last of its own rows", CODEPAGE_ISO88592, 0xBF, 0x017C},
      {"ISO-8859-2 agrees with Windows-1250 from 0xC0", CODEPAGE_ISO88592, 0xC8, 0x010C},
      {"ISO-8859-2's last byte", CODEPAGE_ISO88592, 0xFF, 0x02D9},
      {"ISO-8859-2's control bytes are themselves", CODEPAGE_ISO88592, 0x9A, 0x9A},
      {"Windows-1251's last letter", CODEPAGE_WINDOWS1251, 0xFF, 0x044F},
      {"Windows-1251's undefined byte", CODEPAGE_WINDOWS1251, 0x98, '?'},
      {"Windows-1252's euro", CODEPAGE_WINDOWS1252, 0x80, 0x20AC},
      {"Windows-1252 above its table is Latin-1", CODEPAGE_WINDOWS1252, 0xE9, 0xE9},
      {"a page without a table", 1253, 0xE1, '?'},
      {"a byte out of range", CODEPAGE_WINDOWS1250, 0x100, '?'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CODEPAGE_DECODEBYTE(c.page, c.byte), c.codepoint);
  }
  for (int64_t page : {CODEPAGE_WINDOWS1250, CODEPAGE_WINDOWS1251, CODEPAGE_WINDOWS1252, CODEPAGE_ISO88592})
    EXPECT_TRUE(CODEPAGE_ISDECODED(page)) << page;
  EXPECT_FALSE(CODEPAGE_ISDECODED(1253));
}

}  // namespace
