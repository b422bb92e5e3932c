// A test's own "Data" folder of generated earlier-game files: the test runs
// in its scratch folder, so the readers find the files by bare name there.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maps/earlierfile.h"
#include "support/earliergame.h"
#include "support/scratch.h"

// Field by field (the records hold padding that a byte comparison would read).
inline bool launchersEqual(const SCENARIOPROFILELAUNCHER& a, const SCENARIOPROFILELAUNCHER& b) {
  return a.INSTALLED == b.INSTALLED && a.ALLOCATED == b.ALLOCATED && a.ENERGY == b.ENERGY &&
         a.PAYLOADDAMAGE == b.PAYLOADDAMAGE && a.PAYLOADSTRENGTH == b.PAYLOADSTRENGTH && a.DAMAGE == b.DAMAGE &&
         a.RELIABILITY == b.RELIABILITY && a.UNITS == b.UNITS && a.CAPACITY == b.CAPACITY && a.SPEED == b.SPEED &&
         a.ENDURANCE == b.ENDURANCE;
}
inline bool profilesEqual(const SCENARIOSHIPPROFILE& a, const SCENARIOSHIPPROFILE& b) {
  for (int j = 0; j < SCENARIOPROFILEDEVICES; ++j) {
    const SCENARIOPROFILEDEVICE &x = a.DEVICES[j], &y = b.DEVICES[j];
    if (x.INSTALLED != y.INSTALLED || x.ALLOCATED != y.ALLOCATED || x.ENERGY != y.ENERGY || x.UNITS != y.UNITS ||
        x.DAMAGE != y.DAMAGE || x.RELIABILITY != y.RELIABILITY || x.RATING != y.RATING)
      return false;
  }
  for (int w = 0; w < SCENARIOPROFILEWEAPONS; ++w) {
    const SCENARIOPROFILEWEAPON &x = a.WEAPONS[w], &y = b.WEAPONS[w];
    if (x.INSTALLED != y.INSTALLED || x.ALLOCATED != y.ALLOCATED || x.ENERGY != y.ENERGY ||
        x.FIRSTVALUE != y.FIRSTVALUE || x.DAMAGE != y.DAMAGE || x.RELIABILITY != y.RELIABILITY ||
        x.UNITS != y.UNITS || x.SPARE != y.SPARE || x.PERCENT != y.PERCENT)
      return false;
  }
  return launchersEqual(a.PLASMA, b.PLASMA) && launchersEqual(a.SEEKER, b.SEEKER);
}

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
