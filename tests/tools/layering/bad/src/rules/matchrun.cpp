#include "rules/records.h"
#include "ships/setup.h"
