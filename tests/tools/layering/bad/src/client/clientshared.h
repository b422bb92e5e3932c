#pragma once
#include "client/clienthooks.h"
// A wrapper in a root header, inline.
inline void CLIENTRELAYOUT() { CLIENTHOOK.LAYOUTPANEL(); }
