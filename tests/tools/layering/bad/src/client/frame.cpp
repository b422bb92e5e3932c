#include "client/clienthooks.h"
#include "client/operations/dialogs.h"
// A code that comes back through a slot's result, directly, through the
// root's own reader of it, and through a field the frame fills from it.
long currentOperationsDialog() { return CLIENTHOOK.CURRENTOPERATIONSDIALOG(); }
void frameStart(FRAME& f) {
  f.STARTDIALOG = CLIENTHOOK.CURRENTOPERATIONSDIALOG();
  if (currentOperationsDialog() == 3) halt();
  if (CLIENTHOOK.CURRENTOPERATIONSDIALOG() != 2 || f.STARTDIALOG == 3) hide();
}
