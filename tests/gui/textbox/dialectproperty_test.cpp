// The dialect highlighter's property on random bytes (the fuzz target runs
// the same checks on the fuzzer's inputs): the name index answers what the
// scanners answer, the carried and the scanned builds agree, and the line
// painting ends each line in the state the state scan finds.
#include <random>
#include <string>

#include "support/textboxdialectproperty.h"
#include "textboxfixture.h"

namespace {

class TextBoxDialectPropertyTest : public TextBoxFixture {};

TEST_F(TextBoxDialectPropertyTest, IndexAnswersWhatTheScannersAnswer) {
  std::mt19937 rng(2029);
  for (int round = 0; round < 400; ++round) {
    // now and then enough fresh names to overflow the index
    const size_t n = rng() % (round % 10 == 0 ? 1200 : 120);
    std::string bytes;
    for (size_t i = 0; i < n; ++i)
      bytes += static_cast<char>(round % 10 == 0 && i % 3 == 0 ? 0xF0 | (rng() & 0x0F) : rng());
    const std::string fault =
        TEXTBOXPROPERTYSEMANTICINDEX(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_EQ(fault, "") << "round " << round << ": " << TEXTBOXDIALECTTEXT(
                                reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
}

// The overflowing rounds above do overflow: 300 fresh procedure names.
TEST_F(TextBoxDialectPropertyTest, GeneratorReachesAFullIndex) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) {
    bytes += '\0';  // "SUB "
    bytes += static_cast<char>(0xF0 | (i / 256));
    bytes += static_cast<char>(i % 256);
    bytes += static_cast<char>(22);  // a line break
  }
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  EXPECT_EQ(TEXTBOXPROPERTYSEMANTICINDEX(data, bytes.size()), "");
  MAKE(TEXTBOXDIALECTTEXT(data, bytes.size()));
  TEXTBOX_SYNTAXINDEXBUILD(D, TEXTBOX_TEXT(D));
  EXPECT_EQ(D->SEMANTICCOMPLETE, 0);
}

}  // namespace
