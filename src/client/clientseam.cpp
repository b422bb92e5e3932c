#include "client/clientseam.h"

namespace {

CLIENTSEAMS realSeam() {
  CLIENTSEAMS seam{};
  return seam;
}

}  // namespace

CLIENTSEAMS CLIENTSEAM = realSeam();

void CLIENTSEAMRESET() { CLIENTSEAM = realSeam(); }
