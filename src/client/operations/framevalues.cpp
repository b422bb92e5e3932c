// The operations frame's values (see framevalues.h).
#include "client/operations/framevalues.h"

OPERATIONSFRAMEVALUES OPERATIONSFRAME = {};
