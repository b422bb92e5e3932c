#include "client/clientstate.h"
#include "client/campaign/pacing.h"
