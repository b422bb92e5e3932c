#include "client/operations/transporterteam.h"

int64_t TRANSPORTERTEAMMODALACTIVE = 0;

bool TRANSPORTERTEAMOPEN(const GAMESTATE&) { return false; }
void TRANSPORTERTEAMCLOSE() { TRANSPORTERTEAMMODALACTIVE = 0; }
