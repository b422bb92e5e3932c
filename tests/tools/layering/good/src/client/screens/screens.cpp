#include "client/clienthooks.h"
// The installer fills and reads the table: it is start-up's.
void installPanel();
void installScreens() {
  installPanel();
  CLIENTHOOK.LAYOUTPANEL = [] {};
  CLIENTHOOK.PANELWIDTH = [] { return 320L; };
}
