/*
 * Gives the header's extern screen record its one definition, default-constructed at static
 * initialization.
 */
#include "client/screens/screenstate.h"

CLIENTSCREENSTATE SCREENSTATE;
