#include "client/clienthooks.h"
void frameStep() {
  if (CLIENTHOOK.LAYOUTPANEL) CLIENTHOOK.LAYOUTPANEL();
}
