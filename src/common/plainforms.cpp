// The plain-form table both document viewers share.
#include "common/plainforms.h"

namespace {

struct PLAINFORM {
  int64_t FIRST, LAST;
  const char* TEXT;
};
// Ascending, non-overlapping, at most three bytes a form. 130..155 are the
// Windows-1252 punctuation that a byte outside UTF-8 stands for when a page
// reads it as its own code point (0x80 is left out: the lone continuation
// byte of a broken sequence reads as it too).
constexpr PLAINFORM PLAINFORMS[] = {
    {130, 130, ","},         {132, 132, "\""},        {133, 133, "..."},
    {139, 139, "<"},         {145, 146, "'"},         {147, 148, "\""},        {149, 149, "*"},
    {150, 151, "-"},         {155, 155, ">"},         {160, 160, " "},         {169, 169, "(c)"},
    {171, 171, "<<"},        {173, 173, ""},          {174, 174, "(R)"},       {182, 182, ""},
    {183, 183, "*"},         {187, 187, ">>"},        {192, 197, "A"},         {198, 198, "AE"},
    {199, 199, "C"},         {200, 203, "E"},         {204, 207, "I"},         {208, 208, "D"},
    {209, 209, "N"},         {210, 214, "O"},         {216, 216, "O"},         {217, 220, "U"},
    {221, 221, "Y"},         {222, 222, "TH"},        {223, 223, "ss"},        {224, 229, "a"},
    {230, 230, "ae"},        {231, 231, "c"},         {232, 235, "e"},         {236, 239, "i"},
    {240, 240, "d"},         {241, 241, "n"},         {242, 246, "o"},         {248, 248, "o"},
    {249, 252, "u"},         {253, 253, "y"},         {254, 254, "th"},        {255, 255, "y"},
    {0x0152, 0x0152, "OE"},  {0x0153, 0x0153, "oe"},  {0x0160, 0x0160, "S"},   {0x0161, 0x0161, "s"},
    {0x0178, 0x0178, "Y"},   {0x017D, 0x017D, "Z"},   {0x017E, 0x017E, "z"},   {0x0192, 0x0192, "f"},
    {0x02C6, 0x02C6, "^"},   {0x02DC, 0x02DC, "~"},   {0x2000, 0x200A, " "},   {0x200B, 0x200F, ""},
    {0x2010, 0x2015, "-"},   {0x2018, 0x2019, "'"},   {0x201A, 0x201A, ","},   {0x201B, 0x201B, "'"},
    {0x201C, 0x201D, "\""},  {0x201E, 0x201F, "\""},  {0x2022, 0x2023, "*"},   {0x2026, 0x2026, "..."},
    {0x2028, 0x2029, " "},   {0x202F, 0x202F, " "},   {0x2032, 0x2032, "'"},   {0x2033, 0x2033, "\""},
    {0x2039, 0x2039, "<"},   {0x203A, 0x203A, ">"},   {0x2043, 0x2043, "-"},   {0x2044, 0x2044, "/"},
    {0x204B, 0x204B, ""},    {0x205F, 0x205F, " "},   {0x2060, 0x2064, ""},    {0x2066, 0x2069, ""},
    {0x20AC, 0x20AC, "EUR"}, {0x2122, 0x2122, "TM"}, {0x2190, 0x2190, "<-"}, {0x2191, 0x2191, "^"},
    {0x2192, 0x2192, "->"},  {0x2193, 0x2193, "v"},   {0x2197, 0x2197, "->"},  {0x21D2, 0x21D2, "=>"},  {0x2212, 0x2212, "-"},
    {0x2219, 0x2219, "*"},   {0x2260, 0x2260, "!="},  {0x2264, 0x2264, "<="},  {0x2265, 0x2265, ">="},
    {0x25AA, 0x25AA, "*"},   {0x25CF, 0x25CF, "*"},   {0x25E6, 0x25E6, "*"},   {0x3000, 0x3000, " "},
    {0xFE0E, 0xFE0F, ""},    {0xFEFF, 0xFEFF, ""},
};

}  // namespace

bool PLAINFORM_LOOKUP(int64_t cp, std::string_view* out) {
  size_t low = 0, high = sizeof(PLAINFORMS) / sizeof(PLAINFORMS[0]);
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (cp < PLAINFORMS[mid].FIRST) {
      high = mid;
    } else if (cp > PLAINFORMS[mid].LAST) {
      low = mid + 1;
    } else {
      *out = PLAINFORMS[mid].TEXT;
      return true;
    }
  }
  return false;
}
