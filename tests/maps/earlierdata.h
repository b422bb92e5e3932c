// A test's own "Data" folder of generated earlier-game files: the test runs
// in its scratch folder, so the readers find the files by bare name there.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maps/earlierfile.h"
#include "support/earliergame.h"
#include "support/scratch.h"

class EarlierDataTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    EARLIERFILESETSOURCE(nullptr);
  }
  void TearDown() override {
    EARLIERFILESETSOURCE(nullptr);
    ScratchTest::TearDown();
  }
  // Writes the files into "Data" (created when missing).
  void writeData(const std::vector<EARLIERGAMEFIXTURE>& files) {
    std::string error;
    ASSERT_TRUE(EARLIERGAMEFIXTUREWRITE("Data", files, error)) << error;
  }
  void writeScenario(const std::string& file, const EARLIERGAMESCENARIO& scenario) {
    EARLIERGAMEFIXTURE f{file, "", {}};
    ASSERT_TRUE(EARLIERGAMESCENARIOBYTES(scenario, f.BYTES));
    writeData({f});
  }
};
