#include "rules/records.h"
#include "neighbour.h"
#include "../common/numeric.h"
#include <common/numeric.h>
#include <vector>
#include /* the floor below */ "scenarioworld/scenarioworld.h"
