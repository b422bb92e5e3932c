#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "support/guiproperty.h"
#include "support/guitest.h"

namespace {

class RegistryProperty : public GuiTest {};

TEST_F(RegistryProperty, RandomWorkKeepsTheRegistrySound) {
  std::mt19937_64 random(20261215);
  size_t maxWidgets = 0;
  int64_t updates = 0, restarts = 0;
  for (int run = 0; run < 400; ++run) {
    std::vector<uint8_t> bytes(2000);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    const std::string fault = GUIPROPERTYRUN(bytes.data(), bytes.size());
    ASSERT_EQ(fault, "") << "run " << run;
    maxWidgets = std::max(maxWidgets, GUIPROPERTYSTATE::MOSTWIDGETS);
    updates += GUIPROPERTYSTATE::UPDATES;
    restarts += GUIPROPERTYSTATE::RESTARTS;
  }
  // The work must reach what it is meant to test: many widgets, many
  // callbacks and restarts of the walk.
  EXPECT_GE(maxWidgets, 20u);
  EXPECT_GE(updates, 1000);
  EXPECT_GE(restarts, 20);
}

}  // namespace
