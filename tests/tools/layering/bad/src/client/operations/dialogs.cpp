// Codes that arrive by assignment, through a local or by a procedure's
// return, and are then written as numbers.
#include "client/operations/dialogs.h"
int64_t CLIENTCURRENTDIALOG(bool halted) {
  if (halted) return OPERATIONSDIALOGHALT;
  return OPERATIONSDIALOGNONE;
}
// Halt wins over the dialog passed in. Otherwise the status dialog maps to 3 and other codes pass
// through unchanged.
int64_t CLIENTDIALOGAFTER(int64_t dialog,
                          bool halted) {
  if (halted) return OPERATIONSDIALOGHALT;
  if (dialog == OPERATIONSDIALOGSTATUS) return 3;
  return dialog;
}
static int64_t fallback(bool halted) {
  if (halted) return OPERATIONSDIALOGHALT;
  if (!halted) return 0;
  return 2;
}
void start(FRAME& f, bool halted) {
  f.FRAMESTARTOPERATIONSDIALOG = OPERATIONSDIALOGHALT;
  int64_t shown = OPERATIONSDIALOGSTATUS;
  // CLIENTCURRENTDIALOG depends on halted alone, so the second call further down gives the same
  // code as this one.
  const int64_t now = CLIENTCURRENTDIALOG(halted);
  // Stored before the tests below, which read the code back from the record.
  f.LASTDIALOG = now;
  if (f.FRAMESTARTOPERATIONSDIALOG == 3) halt();
  if (shown != 2) hide();
  if (now == 3) halt();
  if (CLIENTCURRENTDIALOG(halted) == 3) halt();
  if (f.LASTDIALOG != 2) hide();
  if (f.PENDINGDIALOG == 2) hide();
  if (CLIENTDIALOGAFTER(now, halted) != 3) hide();
  if (fallback(halted) == 3) halt();
  f.LASTDIALOG = 3;
}
