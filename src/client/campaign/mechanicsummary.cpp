// The mission systems sentence; see mechanicsummary.h.
#include "client/campaign/mechanicsummary.h"

namespace {

const char* const MECHANICPHRASES[CAMPAIGNMECHANICCOUNT] = {
    "Flight control, ",  "power allocation, ", "survey science, ", "communications, ", "crew transfer, ",
    "tow operations, ", "damage control, ",   "limited combat, ", "fleet command, ",
};

}  // namespace

std::string CLIENTCAMPAIGNMECHANICSUMMARY(int64_t mask) {
  std::string summary;
  for (int64_t bit = 0; bit < CAMPAIGNMECHANICCOUNT; ++bit)
    if (mask & (int64_t{1} << bit)) summary += MECHANICPHRASES[bit];
  // The last phrase's comma and space.
  if (summary.size() > 1) summary.resize(summary.size() - 2);
  return summary;
}
