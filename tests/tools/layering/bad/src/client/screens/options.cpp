#include "client/clienthooks.h"
// A slot another part fills, filled again, and filled with nothing.
void installOptions() {
  CLIENTHOOK.LAYOUTPANEL = nullptr;
}
