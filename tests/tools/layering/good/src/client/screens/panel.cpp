#include "client/clientstate.h"
#include "client/operations/screen.h"
#include "client/presentation/look.h"
#include "client/campaign/pacing.h"
