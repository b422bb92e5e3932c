#include "scenarioworld/scenarioworld.h"
