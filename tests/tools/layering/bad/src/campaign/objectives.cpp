#include "campaign/catalog.h"
bool done(const long* OBJECTIVES, long i) { return OBJECTIVES[i] == 2; }
