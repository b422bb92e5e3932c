// The GUI reaches the rules by a path that climbs, includes a header from
// outside the tree, and asks for the next header of a name.
#include "../../rules/fleet.h"
#include "../../../outside.h"
#include_next <cstdint>
