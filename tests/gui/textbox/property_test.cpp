// The model layer's properties on random bytes (the fuzz targets run the
// same checks on the fuzzer's inputs).
#include <random>
#include <string>

#include "support/textboxproperty.h"
#include "textboxfixture.h"

namespace {

class TextBoxPropertyTest : public TextBoxFixture {
 protected:
  // Bytes weighted toward the interesting ones: UTF-8 leads, continuations,
  // breaks and spaces.
  static std::string BYTES(std::mt19937& rng, size_t n) {
    static const unsigned char pool[] = {'a', 'b', ' ', '\n', '\r', 0x80, 0xBF, 0xC3, 0xA9, 0xE0, 0xED, 0xA0,
                                         0xF0, 0xF4, 0x90, 0x8F, 0xFF, 0xC0, 'x', '\''};
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(rng() % 3 ? pool[rng() % sizeof pool] : rng());
    return s;
  }
  template <typename RUN>
  void ROUNDS(RUN run, int rounds, size_t maxlen) {
    std::mt19937 rng(2027);
    for (int round = 0; round < rounds; ++round) {
      const std::string bytes = BYTES(rng, rng() % maxlen);
      const std::string fault = run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ASSERT_EQ(fault, "") << "round " << round;
    }
  }
};

TEST_F(TextBoxPropertyTest, BoundariesOnRandomBytes) { ROUNDS(TEXTBOXPROPERTYBOUNDARIES, 3000, 40); }
TEST_F(TextBoxPropertyTest, EditsAgreeWithTheModel) { ROUNDS(TEXTBOXPROPERTYEDITS, 800, 400); }
TEST_F(TextBoxPropertyTest, RowsCoverTheText) { ROUNDS(TEXTBOXPROPERTYROWS, 3000, 60); }

}  // namespace
