#include "rules/setup.h"
#include "rules/executorinternal.h"
