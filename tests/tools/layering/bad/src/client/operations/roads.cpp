#include "client/operations/dialogs.h"
// Codes that reach a number by roads a line-by-line reader does not follow:
// the parameter of a file-local helper handed a code, a local given one of
// two names, a comparison over two lines, and a list of codes.
static bool halted(int64_t dialog) { return dialog == 3; }
static bool shown(const FRAME& f) { return isStatus(f.LASTDIALOG); }
static bool isStatus(int64_t which) { return which != 2; }
bool roads(FRAME& f, bool lit) {
  const int64_t pick = lit ? OPERATIONSDIALOGHALT : OPERATIONSDIALOGSTATUS;
  if (pick == 2) return halted(OPERATIONSDIALOGHALT);
  if (f.PENDINGDIALOG ==
      3)
    return shown(f);
  const int64_t order[] = {OPERATIONSDIALOGSTATUS, 3};
  return order[0] != 0;
}
