// The plain-form table both document viewers share.
#include "common/plainforms.h"

namespace {

// Answers two questions about a code point from tables fixed when the program is built: which
// ASCII text replaces it, and whether it is a letter. A lookup first tries two dense blocks that
// lead from a code point straight to a row number of the table, and searches the same table by
// halves for code points outside them. The blocks are computed from the table, so a new row
// reaches both paths, provided it keeps the ascending order the search depends on. The letter
// ranges are a separate list, which the header's PLAINFORM_DROPSMARK consults when a combining
// mark arrives. Nothing here changes at run time.
struct PLAINFORM {
  // Both ends belong to the row: {192, 197} covers six code points, and a row for a single
  // character has FIRST equal to LAST.
  int64_t FIRST, LAST;
  std::string_view TEXT;  // its length known as the program is built
};
// Ascending, non-overlapping, at most four bytes a form. 128..159 are the
// Windows-1252 characters that a byte outside UTF-8 stands for when a page
// written in that code page reads it as its own code point (a continuation
// byte of a broken UTF-8 sequence reads the same way: 0x80 shows as "EUR"
// there too, which is still more of a clue than "?"). A box-drawing
// character keeps its column: its lines are "-" and "|", its corners, tees
// and crossings "+". The generic currency sign is "$", which stood in its
// place in ASCII's first international form.
constexpr PLAINFORM PLAINFORMS[] = {
    {128, 128, "EUR"}, {130, 130, ","}, {131, 131, "f"}, {132, 132, "\""}, {133, 133, "..."}, {136, 136, "^"},
    {138, 138, "S"}, {139, 139, "<"}, {140, 140, "OE"}, {142, 142, "Z"}, {145, 146, "'"}, {147, 148, "\""},
    {149, 149, "*"}, {150, 151, "-"}, {152, 152, "~"}, {153, 153, "(TM)"}, {154, 154, "s"}, {155, 155, ">"},
    {156, 156, "oe"}, {158, 158, "z"}, {159, 159, "Y"}, {160, 160, " "}, {161, 161, "!"}, {162, 162, "cent"},
    {163, 163, "GBP"}, {164, 164, "$"}, {165, 165, "YEN"}, {166, 166, "|"}, {167, 167, "S"}, {169, 169, "(c)"}, {171, 171, "<<"}, {173, 173, ""},
    {174, 174, "(R)"}, {176, 176, " deg"}, {177, 177, "+/-"}, {178, 178, "2"}, {179, 179, "3"}, {180, 180, "'"},
    {181, 181, "u"}, {182, 182, ""}, {183, 183, "*"}, {185, 185, "1"}, {187, 187, ">>"}, {188, 188, "1/4"},
    {189, 189, "1/2"}, {190, 190, "3/4"}, {191, 191, "?"}, {192, 197, "A"}, {198, 198, "AE"}, {199, 199, "C"},
    {200, 203, "E"}, {204, 207, "I"}, {208, 208, "D"}, {209, 209, "N"}, {210, 214, "O"}, {215, 215, "x"},
    {216, 216, "O"}, {217, 220, "U"}, {221, 221, "Y"}, {222, 222, "TH"}, {223, 223, "ss"}, {224, 229, "a"},
    {230, 230, "ae"}, {231, 231, "c"}, {232, 235, "e"}, {236, 239, "i"}, {240, 240, "d"}, {241, 241, "n"},
    {242, 246, "o"}, {247, 247, "/"}, {248, 248, "o"}, {249, 252, "u"}, {253, 253, "y"}, {254, 254, "th"},
    {255, 255, "y"}, {0x0100, 0x0100, "A"}, {0x0101, 0x0101, "a"}, {0x0102, 0x0102, "A"}, {0x0103, 0x0103, "a"},
    {0x0104, 0x0104, "A"}, {0x0105, 0x0105, "a"}, {0x0106, 0x0106, "C"}, {0x0107, 0x0107, "c"}, {0x0108, 0x0108, "C"},
    {0x0109, 0x0109, "c"}, {0x010A, 0x010A, "C"}, {0x010B, 0x010B, "c"}, {0x010C, 0x010C, "C"}, {0x010D, 0x010D, "c"},
    {0x010E, 0x010E, "D"}, {0x010F, 0x010F, "d"}, {0x0110, 0x0110, "D"}, {0x0111, 0x0111, "d"}, {0x0112, 0x0112, "E"},
    {0x0113, 0x0113, "e"}, {0x0114, 0x0114, "E"}, {0x0115, 0x0115, "e"}, {0x0116, 0x0116, "E"}, {0x0117, 0x0117, "e"},
    {0x0118, 0x0118, "E"}, {0x0119, 0x0119, "e"}, {0x011A, 0x011A, "E"}, {0x011B, 0x011B, "e"}, {0x011C, 0x011C, "G"},
    {0x011D, 0x011D, "g"}, {0x011E, 0x011E, "G"}, {0x011F, 0x011F, "g"}, {0x0120, 0x0120, "G"}, {0x0121, 0x0121, "g"},
    {0x0122, 0x0122, "G"}, {0x0123, 0x0123, "g"}, {0x0124, 0x0124, "H"}, {0x0125, 0x0125, "h"}, {0x0126, 0x0126, "H"},
    {0x0127, 0x0127, "h"}, {0x0128, 0x0128, "I"}, {0x0129, 0x0129, "i"}, {0x012A, 0x012A, "I"}, {0x012B, 0x012B, "i"},
    {0x012C, 0x012C, "I"}, {0x012D, 0x012D, "i"}, {0x012E, 0x012E, "I"}, {0x012F, 0x012F, "i"}, {0x0130, 0x0130, "I"},
    {0x0131, 0x0131, "i"}, {0x0132, 0x0132, "IJ"}, {0x0133, 0x0133, "ij"}, {0x0134, 0x0134, "J"},
    {0x0135, 0x0135, "j"}, {0x0136, 0x0136, "K"}, {0x0137, 0x0137, "k"}, {0x0138, 0x0138, "k"}, {0x0139, 0x0139, "L"},
    {0x013A, 0x013A, "l"}, {0x013B, 0x013B, "L"}, {0x013C, 0x013C, "l"}, {0x013D, 0x013D, "L"}, {0x013E, 0x013E, "l"},
    {0x013F, 0x013F, "L"}, {0x0140, 0x0140, "l"}, {0x0141, 0x0141, "L"}, {0x0142, 0x0142, "l"}, {0x0143, 0x0143, "N"},
    {0x0144, 0x0144, "n"}, {0x0145, 0x0145, "N"}, {0x0146, 0x0146, "n"}, {0x0147, 0x0147, "N"}, {0x0148, 0x0148, "n"},
    {0x0149, 0x0149, "'n"}, {0x014A, 0x014A, "N"}, {0x014B, 0x014B, "n"}, {0x014C, 0x014C, "O"},
    {0x014D, 0x014D, "o"}, {0x014E, 0x014E, "O"}, {0x014F, 0x014F, "o"}, {0x0150, 0x0150, "O"}, {0x0151, 0x0151, "o"},
    {0x0152, 0x0152, "OE"}, {0x0153, 0x0153, "oe"}, {0x0154, 0x0154, "R"}, {0x0155, 0x0155, "r"},
    {0x0156, 0x0156, "R"}, {0x0157, 0x0157, "r"}, {0x0158, 0x0158, "R"}, {0x0159, 0x0159, "r"}, {0x015A, 0x015A, "S"},
    {0x015B, 0x015B, "s"}, {0x015C, 0x015C, "S"}, {0x015D, 0x015D, "s"}, {0x015E, 0x015E, "S"}, {0x015F, 0x015F, "s"},
    {0x0160, 0x0160, "S"}, {0x0161, 0x0161, "s"}, {0x0162, 0x0162, "T"}, {0x0163, 0x0163, "t"}, {0x0164, 0x0164, "T"},
    {0x0165, 0x0165, "t"}, {0x0166, 0x0166, "T"}, {0x0167, 0x0167, "t"}, {0x0168, 0x0168, "U"}, {0x0169, 0x0169, "u"},
    {0x016A, 0x016A, "U"}, {0x016B, 0x016B, "u"}, {0x016C, 0x016C, "U"}, {0x016D, 0x016D, "u"}, {0x016E, 0x016E, "U"},
    {0x016F, 0x016F, "u"}, {0x0170, 0x0170, "U"}, {0x0171, 0x0171, "u"}, {0x0172, 0x0172, "U"}, {0x0173, 0x0173, "u"},
    {0x0174, 0x0174, "W"}, {0x0175, 0x0175, "w"}, {0x0176, 0x0176, "Y"}, {0x0177, 0x0177, "y"}, {0x0178, 0x0178, "Y"},
    {0x0179, 0x0179, "Z"}, {0x017A, 0x017A, "z"}, {0x017B, 0x017B, "Z"}, {0x017C, 0x017C, "z"}, {0x017D, 0x017D, "Z"},
    {0x017E, 0x017E, "z"}, {0x017F, 0x017F, "s"}, {0x0192, 0x0192, "f"}, {0x0261, 0x0261, "g"}, {0x02C2, 0x02C2, "<"},
    {0x02C3, 0x02C3, ">"}, {0x02C4, 0x02C4, "^"}, {0x02C5, 0x02C5, "v"}, {0x02C6, 0x02C6, "^"}, {0x02DC, 0x02DC, "~"},
    {0x03C0, 0x03C0, "pi"}, {0x2000, 0x200A, " "}, {0x200B, 0x200F, ""}, {0x2010, 0x2015, "-"}, {0x2018, 0x2019, "'"},
    {0x201A, 0x201A, ","}, {0x201B, 0x201B, "'"}, {0x201C, 0x201D, "\""}, {0x201E, 0x201F, "\""},
    {0x2022, 0x2023, "*"}, {0x2026, 0x2026, "..."}, {0x2028, 0x2029, " "}, {0x202F, 0x202F, " "},
    {0x2032, 0x2032, "'"}, {0x2033, 0x2033, "\""}, {0x2039, 0x2039, "<"}, {0x203A, 0x203A, ">"},
    {0x2043, 0x2043, "-"}, {0x2044, 0x2044, "/"}, {0x204B, 0x204B, ""}, {0x205F, 0x205F, " "}, {0x2060, 0x2064, ""},
    {0x2066, 0x2069, ""}, {0x20AC, 0x20AC, "EUR"}, {0x2116, 0x2116, "No."}, {0x2122, 0x2122, "(TM)"}, {0x2126, 0x2126, "Ohm"},
    {0x212A, 0x212A, "K"}, {0x212B, 0x212B, "A"}, {0x2153, 0x2153, "1/3"},
    {0x2154, 0x2154, "2/3"}, {0x215B, 0x215B, "1/8"}, {0x215C, 0x215C, "3/8"}, {0x215D, 0x215D, "5/8"},
    {0x215E, 0x215E, "7/8"}, {0x2190, 0x2190, "<-"}, {0x2191, 0x2191, "^"}, {0x2192, 0x2192, "->"},
    {0x2193, 0x2193, "v"}, {0x2194, 0x2194, "<->"}, {0x2197, 0x2197, "->"}, {0x21A9, 0x21A9, "<-"},
    {0x21AA, 0x21AA, "->"}, {0x21D0, 0x21D0, "<="}, {0x21D2, 0x21D2, "=>"}, {0x21D4, 0x21D4, "<=>"},
    {0x2212, 0x2212, "-"}, {0x2215, 0x2215, "/"}, {0x2217, 0x2217, "*"}, {0x2219, 0x2219, "*"},
    {0x221E, 0x221E, "inf"}, {0x2248, 0x2248, "~"}, {0x2260, 0x2260, "!="}, {0x2264, 0x2264, "<="},
    {0x2265, 0x2265, ">="}, {0x2500, 0x2501, "-"}, {0x2502, 0x2503, "|"}, {0x2504, 0x2505, "-"},
    {0x2506, 0x2507, "|"}, {0x2508, 0x2509, "-"}, {0x250A, 0x250B, "|"}, {0x250C, 0x254B, "+"}, {0x254C, 0x254D, "-"},
    {0x254E, 0x254F, "|"}, {0x2550, 0x2550, "="}, {0x2551, 0x2551, "|"}, {0x2552, 0x2570, "+"}, {0x2571, 0x2571, "/"},
    {0x2572, 0x2572, "\\"}, {0x2573, 0x2573, "X"}, {0x2574, 0x2574, "-"}, {0x2575, 0x2575, "|"},
    {0x2576, 0x2576, "-"}, {0x2577, 0x2577, "|"}, {0x2578, 0x2578, "-"}, {0x2579, 0x2579, "|"}, {0x257A, 0x257A, "-"},
    {0x257B, 0x257B, "|"}, {0x257C, 0x257C, "-"}, {0x257D, 0x257D, "|"}, {0x257E, 0x257E, "-"}, {0x257F, 0x257F, "|"},
    {0x25AA, 0x25AA, "*"}, {0x25B2, 0x25B2, "^"}, {0x25B6, 0x25B6, ">"}, {0x25BA, 0x25BA, ">"}, {0x25BC, 0x25BC, "v"},
    {0x25C0, 0x25C0, "<"}, {0x25C4, 0x25C4, "<"}, {0x25C6, 0x25C7, "*"}, {0x25CF, 0x25CF, "*"},
    {0x25E6, 0x25E6, "*"}, {0x2666, 0x2666, "*"},
    {0x2713, 0x2714, "yes"}, {0x2717, 0x2718, "no"}, {0x3000, 0x3000, " "}, {0x3003, 0x3003, "\""},
    {0xFB00, 0xFB00, "ff"}, {0xFB01, 0xFB01, "fi"}, {0xFB02, 0xFB02, "fl"}, {0xFB03, 0xFB03, "ffi"},
    {0xFB04, 0xFB04, "ffl"}, {0xFB05, 0xFB06, "st"}, {0xFE0E, 0xFE0F, ""}, {0xFEFF, 0xFEFF, ""},
};

// A bare range with both ends included, for questions that need a yes or no and no text.
struct CODERANGE {
  int64_t FIRST, LAST;
};
// The letters a mark may sit on: ASCII's, then the Latin, Greek and Cyrillic
// blocks and their extensions (bar the two signs of Latin-1).
constexpr CODERANGE LETTERS[] = {{'A', 'Z'},         {'a', 'z'},         {0x00C0, 0x00D6}, {0x00D8, 0x00F6},
                                 {0x00F8, 0x024F},   {0x0370, 0x03FF},   {0x0400, 0x052F}, {0x1E00, 0x1FFF}};

// Taken from the array itself, so that rows can be added without a count to keep in step. It has
// to stay below 32768, as DirectRows stores row numbers in 16 bits.
constexpr size_t ROWCOUNT = sizeof(PLAINFORMS) / sizeof(PLAINFORMS[0]);

// The rows of the blocks most text beyond ASCII draws on (Latin-1 with the
// Windows-1252 bytes and Latin Extended-A; general punctuation and the
// currency signs), indexed by code point and made from the table as the
// program is built: a character there needs no search. -1 for none.
template <int64_t First, int64_t Size>
struct DirectRows {
  // ROWS[i] holds the row number for code point First + i. A row number rather than the text keeps
  // an entry at two bytes, and the text stays in one place.
  int16_t ROWS[Size];
  constexpr DirectRows() : ROWS() {
    // The filler has to be negative because 0 is a real row: code point 128 maps to row 0, while
    // 129, which no row names, keeps -1.
    for (int64_t i = 0; i < Size; ++i) ROWS[i] = -1;
    // Each row is spread over the code points it covers, and those outside the block are skipped,
    // so a row may reach over a block's edge. Row {192, 197} writes its number into six entries,
    // ROWS[64] to ROWS[69] of the block that starts at 0x80. If rows overlapped, the later one
    // would win here while the search might stop at the other, so the two paths could disagree.
    for (size_t row = 0; row < ROWCOUNT; ++row)
      for (int64_t cp = PLAINFORMS[row].FIRST; cp <= PLAINFORMS[row].LAST; ++cp)
        if (cp >= First && cp < First + Size) ROWS[cp - First] = int16_t(row);
  }
};
// Covers 0x80 to 0x17F, 256 entries.
constexpr DirectRows<0x80, 0x100> LATINROWS;
// Covers 0x2000 to 0x20AF, just far enough to take in the euro sign at 0x20AC, which is entry 172
// of 176.
constexpr DirectRows<0x2000, 0xB0> PUNCTUATIONROWS;

// Gives blocks of different template sizes one common shape, so that a single loop can try them.
// ROWS points at constant data that lasts as long as the program.
struct DIRECTBLOCK {
  int64_t FIRST, SIZE;
  const int16_t* ROWS;
};
// The start and size repeat the template arguments above and must change together with them: a
// larger SIZE here would let a lookup read past the end of ROWS, and a different FIRST would fetch
// the wrong row.
constexpr DIRECTBLOCK DIRECTBLOCKS[] = {{0x80, 0x100, LATINROWS.ROWS}, {0x2000, 0xB0, PUNCTUATIONROWS.ROWS}};

// Tries the ranges one after another, so their order does not matter here, unlike in the table of
// plain forms. An empty list gives false.
bool inRanges(int64_t cp, const CODERANGE* ranges, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (cp >= ranges[i].FIRST && cp <= ranges[i].LAST) return true;
  return false;
}

}  // namespace

// A short linear scan is enough, since PLAINFORM_DROPSMARK asks for combining marks alone. For "e"
// followed by U+0301 the base 0x65 lies in 'a' to 'z' and the mark drops out; after the digit "5"
// the answer is false and the mark is left to the caller. The multiplication sign 0x00D7 falls in
// the gap between 0x00D6 and 0x00D8.
bool PLAINFORM_ISLETTER(int64_t cp) { return inRanges(cp, LETTERS, sizeof(LETTERS) / sizeof(LETTERS[0])); }

// The result and the text are separate answers: true with an empty text means the character is to
// be left out, false means the table has no opinion. The text points at a string literal, so the
// caller may keep the view.
bool PLAINFORM_LOOKUP(int64_t cp, std::string_view* out) {
  for (const DIRECTBLOCK& block : DIRECTBLOCKS)
    if (cp >= block.FIRST && cp < block.FIRST + block.SIZE) {
      const int16_t row = block.ROWS[cp - block.FIRST];
      // The block was filled from the whole table, so -1 is final and a search would find nothing
      // more.
      if (row < 0) return false;
      *out = PLAINFORMS[row].TEXT;
      return true;
    }
  // The candidates are the rows from low up to, but not including, high. Each step drops the half
  // that cannot hold cp, which works because the rows ascend without overlapping.
  size_t low = 0, high = ROWCOUNT;
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (cp < PLAINFORMS[mid].FIRST) {
      high = mid;
    } else if (cp > PLAINFORMS[mid].LAST) {
      // The middle row itself is ruled out, so low moves past it; with low = mid a window of one
      // row would never shrink.
      low = mid + 1;
    } else {
      *out = PLAINFORMS[mid].TEXT;
      return true;
    }
  }
  // The window closed between two rows. U+2117, for example, lies after the row for 0x2116 and
  // before the one for 0x2122. ASCII and negative numbers end here too, as they lie below the
  // first row.
  return false;
}
