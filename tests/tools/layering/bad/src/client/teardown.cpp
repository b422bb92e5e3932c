#include "client/clienthooks.h"
// The root empties the table, fills a slot with nothing and asks whether a
// slot is filled: the table is total where it is called too.
void teardown() {
  CLIENTHOOK.OBSERVE = nullptr;
  CLIENTHOOK = CLIENTHOOKS{};
  if (CLIENTHOOK.MATCHWATCH) CLIENTHOOK.MATCHWATCH();
}
