#include "client/clienthooks.h"
void layoutPanel() {}
void installPanel() { CLIENTHOOK.LAYOUTPANEL = layoutPanel; }
