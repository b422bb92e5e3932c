#include "maps/scenarioworld.h"
#include "ships/setup.h"
