// The viewers' single-byte code pages: the edges of each table, the bytes a
// page leaves undefined, and a page no table covers.
#include "gui/viewers/codepages.h"

#include <gtest/gtest.h>

namespace {

// Runs CODEPAGE_DECODEBYTE over rows of page, byte and expected code point, then asks
// CODEPAGE_ISDECODED about six pages. The rows sit where one way of answering gives way to
// another: a byte that stands for itself, one looked up, one left undefined and one out of range.
// The two functions are checked apart because they answer different questions: Symbol bytes
// decode, yet the Symbol page is not reported as decoded. No state passes between the rows.
TEST(CodePages, BytesAsThePagesPublishThem) {
  // The byte is an int64_t so that a row can pass 0x100, which must give '?' and not wrap round to
  // byte 0. As '?' is also the real character 0x3F, the result alone does not tell a caller that
  // decoding failed.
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
      // The Symbol font maps ASCII bytes too.
      {"the Symbol font's space", CODEPAGE_SYMBOL, 0x20, 0x20},
      {"the Symbol font's for all", CODEPAGE_SYMBOL, 0x22, 0x2200},
      {"the Symbol font's capital alpha", CODEPAGE_SYMBOL, 0x41, 0x0391},
      {"the Symbol font's zeta, its last letter", CODEPAGE_SYMBOL, 0x7A, 0x03B6},
      {"the Symbol font's similar to", CODEPAGE_SYMBOL, 0x7E, 0x223C},
      {"the Symbol font's empty byte", CODEPAGE_SYMBOL, 0x80, '?'},
      {"the Symbol font's euro", CODEPAGE_SYMBOL, 0xA0, 0x20AC},
      {"the Symbol font's bullet", CODEPAGE_SYMBOL, 0xB7, 0x2022},
      {"the Symbol font's not an element of", CODEPAGE_SYMBOL, 0xCF, 0x2209},
      {"the Symbol font's integral", CODEPAGE_SYMBOL, 0xF2, 0x222B},
      {"the Symbol font's last sign", CODEPAGE_SYMBOL, 0xFE, 0x23AD},
      {"the Symbol font's last byte is empty", CODEPAGE_SYMBOL, 0xFF, '?'},
      // The Wingdings bullets a word processor's gallery offers.
      {"the Wingdings square bullet", CODEPAGE_WINGDINGS, 0xA7, 0x25AA},
      {"the Wingdings round bullet", CODEPAGE_WINGDINGS, 0x6C, 0x25CF},
      {"the Wingdings arrow bullet", CODEPAGE_WINGDINGS, 0xD8, 0x27A2},
      {"the Wingdings check mark", CODEPAGE_WINGDINGS, 0xFC, 0x2713},
      {"the Wingdings space", CODEPAGE_WINGDINGS, 0x20, 0x20},
      {"a Wingdings picture without a name", CODEPAGE_WINGDINGS, 0x41, '?'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CODEPAGE_DECODEBYTE(c.page, c.byte), c.codepoint);
  }
  for (int64_t page : {CODEPAGE_WINDOWS1250, CODEPAGE_WINDOWS1251, CODEPAGE_WINDOWS1252, CODEPAGE_ISO88592})
    EXPECT_TRUE(CODEPAGE_ISDECODED(page)) << page;
  // The same page gave '?' for 0xE1 above, so for 1253 both functions agree.
  EXPECT_FALSE(CODEPAGE_ISDECODED(1253));
  // A false answer does not mean that every byte comes back as '?': Symbol's 0x41 gave 0x0391
  // above.
  EXPECT_FALSE(CODEPAGE_ISDECODED(CODEPAGE_SYMBOL));
}

}  // namespace
