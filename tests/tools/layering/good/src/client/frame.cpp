#include "client/clienthooks.h"
void frameStep() {
  CLIENTHOOK.LAYOUTPANEL();
  // a slot whose procedure returns a quantity
  if (CLIENTHOOK.PANELWIDTH() == 320) CLIENTHOOK.LAYOUTPANEL();
}
