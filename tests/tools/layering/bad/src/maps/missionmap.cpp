#include "campaign/catalog.h"
#include "campaign/missionperformance.h"
