/*
 * One builder makes both the global table's first value and its reset value, so a reset overwrites
 * every slot a test has changed.
 */
#include "client/clientseam.h"

#include "campaign/campaignsave.h"
#include "multiplayer/clientmatch.h"
#include "multiplayer/hostmatch.h"

namespace {

CLIENTSEAMS realSeam() {
  CLIENTSEAMS seam{};
  // The name on the right is the free function, not the slot, and it converts to a pointer by
  // itself.
  seam.MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND = MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND;
  seam.MULTIPLAYERCLIENTMATCHSUBMITCOMMAND = MULTIPLAYERCLIENTMATCHSUBMITCOMMAND;
  seam.CAMPAIGNSAVERUNTIME = CAMPAIGNSAVERUNTIME;
  return seam;
}

}  // namespace

CLIENTSEAMS CLIENTSEAM = realSeam();

void CLIENTSEAMRESET() { CLIENTSEAM = realSeam(); }
