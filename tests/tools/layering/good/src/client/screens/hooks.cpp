#include "client/clienthooks.h"
void layoutPanel() {}
void installPanel() { CLIENTHOOK.LAYOUTPANEL = layoutPanel; }
// A slot filled with a lambda over two lines, and the table named in a
// comment (CLIENTHOOK.LAYOUTPANEL()), are no calls through it.
void installAgain() {
  CLIENTHOOK.LAYOUTPANEL = [] {
    layoutPanel();
  };
}
