#include "client/clienthooks.h"
void layoutPanel() {}
long panelWidth() { return 640; }
void installPanel() {
  CLIENTHOOK.LAYOUTPANEL = layoutPanel;
  CLIENTHOOK.PANELWIDTH = panelWidth;
}
// A slot filled with a lambda over two lines, and the table named in a
// comment (CLIENTHOOK.LAYOUTPANEL()), are no calls through it; a root
// procedure that does not reach the table is called directly.
void installAgain() {
  CLIENTHOOK.LAYOUTPANEL = [] {
    layoutPanel();
  };
  if (panelWidth() == 0) CLIENTFATALEXIT("no panel");
}
