#include "client/clienthooks.h"
// The panel a screen fills, laid out from the operations floor: a call up.
void showNotice() {
  if (CLIENTHOOK.LAYOUTPANEL) CLIENTHOOK.LAYOUTPANEL();
}
// A wrapper of the root's, called from below the screens.
void refreshNotice() { CLIENTREFRESH(); }
