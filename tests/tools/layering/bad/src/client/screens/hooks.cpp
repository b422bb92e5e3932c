/*
 * Installs this screen's functions in two hook slots; until installPanel runs, calls through
 * CLIENTHOOK do not reach them.
 */
#include "client/clienthooks.h"
#include "client/operations/dialogs.h"
void layoutPanel() {}
long currentDialog() { return OPERATIONSDIALOGHALT; }
void installPanel() {
  CLIENTHOOK.LAYOUTPANEL = layoutPanel;
  CLIENTHOOK.CURRENTOPERATIONSDIALOG = currentDialog;
}
