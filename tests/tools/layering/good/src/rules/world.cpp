#include "rules/records.h"
#include "neighbour.h"
