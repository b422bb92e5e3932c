#pragma once
#include "common/numeric.h"
#include "scenarioworld/scenarioworld.h"
