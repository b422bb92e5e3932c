#include "client/operations/statusdialog.h"

#include "client/operations/statusreport.h"

int64_t OPERATIONSSTATUSMODALACTIVE = 0;
int64_t OPERATIONSSTATUSRETURNMODE = 0;
int64_t OPERATIONSSTATUSDISMISSARMED = 0;

bool OPERATIONSSTATUSOPEN(const GAMESTATE&, int64_t) { return false; }
void OPERATIONSSTATUSCLOSE() { OPERATIONSSTATUSMODALACTIVE = 0; }
