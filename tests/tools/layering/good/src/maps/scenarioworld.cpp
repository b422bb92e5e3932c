#include "maps/scenarioworld.h"
