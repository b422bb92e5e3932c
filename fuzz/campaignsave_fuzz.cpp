// Outside bytes through the campaign save reader on a buffer: no crash, no
// sanitizer report; whatever it accepts passes the campaign state check and
// carries a match the session file accepts, and writing it again gives a
// save the reader accepts once more.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "campaign/campaignsave.h"
#include "campaigncatalog.h"
#include "ships/session.h"
#include "decodemark.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  installFuzzCatalog();
  CAMPAIGNSTATE campaign;
  campaign.RANKTIER = 77;  // a refusal must leave it
  auto game = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONPERSISTEDSTATE state;
  if (CAMPAIGNSAVEDECODE(data, size, campaign, *game, state) == 0) {
    check(campaign.RANKTIER == 77);
    return 0;
  }
  FUZZNOTEDECODED();
  check(CAMPAIGNSAVESTATEISVALID(campaign) != 0);
  check(SESSIONGAMEISVALID(*game));
  std::vector<uint8_t> again;
  check(CAMPAIGNSAVEENCODE(campaign, *game, state, again) != 0);
  CAMPAIGNSTATE reread;
  auto regame = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONPERSISTEDSTATE restate;
  check(CAMPAIGNSAVEDECODE(again.data(), again.size(), reread, *regame, restate) != 0);
  return 0;
}
