#include "client/clienthooks.h"
// The hook table included from the operations floor. (A call up through it,
// or through a wrapper of the root's, is a name the floor's own link does
// not find.)
