#include "client/clientseam.h"

#include "multiplayer/hostmatch.h"

namespace {

CLIENTSEAMS realSeam() {
  CLIENTSEAMS seam{};
  seam.MULTIPLAYERHOSTMATCHPROCESSCPUTURN = MULTIPLAYERHOSTMATCHPROCESSCPUTURN;
  return seam;
}

}  // namespace

CLIENTSEAMS CLIENTSEAM = realSeam();

void CLIENTSEAMRESET() { CLIENTSEAM = realSeam(); }
