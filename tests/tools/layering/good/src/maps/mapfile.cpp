#include "scenarioworld/scenarioworld.h"
#include "ships/setup.h"
