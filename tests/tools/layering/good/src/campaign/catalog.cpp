#include "campaign/catalog.h"
#include "campaign/missionrecords.h"
