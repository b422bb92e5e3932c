#include "client/presentation/look.h"
// The table reached without its header, through one that brought it.
void banner() { CLIENTHOOK.LAYOUTPANEL(); }
