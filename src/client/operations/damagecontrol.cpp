#include "client/operations/damagecontrol.h"

int64_t DAMAGECONTROLMODALACTIVE = 0;
int64_t DAMAGECONTROLSHIPINDEX = -1;
GAMEREPAIRPLAN DAMAGECONTROLPLAN;
int64_t DAMAGECONTROLROWKINDS[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int64_t DAMAGECONTROLRESUMEINPUTBLOCKED = 0;

bool DAMAGECONTROLOPEN(const GAMESTATE&, int64_t) { return false; }
void DAMAGECONTROLCLOSE() { DAMAGECONTROLMODALACTIVE = 0; }
int64_t CLIENTDAMAGECONTROLFEEDBACKKIND(int64_t availability) {
  return availability >= 3 && availability <= 5 ? availability - 2 : 0;
}
