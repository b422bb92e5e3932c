#include "gui/widgets/dial.h"
// A field, an argument place and an element met by a named code once, and
// then written with a number.
bool low(const DIAL& d) { return d.LEVEL == DIALLEVELLOW; }
bool high(const DIAL& d) { return d.LEVEL == 2 || d.LEVEL != 0; }
void raise(DIAL& d) { d.LEVEL = 2; }
void lower(DIAL& d) { (void)DIALSET(d, DIALLEVELLOW); }
void top(DIAL& d) { (void)DIALSET(d, 2); }
int64_t LIGHTS[3];
bool lit() { return LIGHTS[DIALLEVELHIGH] != 0 && LIGHTS[1] != 0; }
bool full(const DIAL& d) { return d.STOPS == DIALMAXSTOPS || d.STOPS + 1 > DIALMAXSTOPS; }
