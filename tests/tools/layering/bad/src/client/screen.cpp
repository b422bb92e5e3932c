#include "rules/rules.h"
#include "rules/movement.h"
