#pragma once
#include "common/numeric.h"
#include "maps/scenarioworld.h"
