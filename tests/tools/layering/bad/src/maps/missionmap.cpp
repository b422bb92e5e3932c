#include "campaign/catalog.h"
#include "campaign/missionconduct.h"
