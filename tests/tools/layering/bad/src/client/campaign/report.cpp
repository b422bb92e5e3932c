#include "client/clientshared.h"
#include "client/clientstate.h"
