// The client's seam as the floors below the screens are linked on their own
// (see vardane_floor_link in CMakeLists.txt): the record they may call
// through, without the root's procedures that fill it in the program.
#include "client/clientseam.h"

CLIENTSEAMS CLIENTSEAM{};
