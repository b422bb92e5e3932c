// The mission systems sentence, alone and split as the briefing splits it.
#include "client/campaign/mechanicsummary.h"

#include <gtest/gtest.h>

#include "client/operations/labelwrap.h"

// Turns a mask of mechanics into a comma-separated phrase, lowest bit first, then wraps the
// longest one into two label lines.
TEST(MechanicSummary, PhrasesInBitOrder) {
  struct Case {
    int64_t mask;
    std::string summary;
  };
  const Case cases[] = {
      {0, ""},
      {1, "Flight control"},
      {6, "power allocation, survey science"},
      {257, "Flight control, fleet command"},
      {512 + 8, "communications"},
      {1 + 64 + 128, "Flight control, damage control, limited combat"},
  };
  for (const Case& c : cases) EXPECT_EQ(CLIENTCAMPAIGNMECHANICSUMMARY(c.mask), c.summary) << c.mask;
}

TEST(MechanicSummary, AllNineSplitAtThirtyNine) {
  const std::string all = CLIENTCAMPAIGNMECHANICSUMMARY(511);
  EXPECT_EQ(all.size(), 142u);
  std::string first, second;
  CLIENTWRAPLABELTEXT(all, 39, first, second);
  // Adding " survey" would make 40.
  EXPECT_EQ(first, "Flight control, power allocation,");
  EXPECT_EQ(first.size(), 33u);
  // The three dots count towards the 39.
  EXPECT_EQ(second, "survey science, communications, crew...");
  EXPECT_EQ(second.size(), 39u);
}
