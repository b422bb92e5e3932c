#include "campaign/catalog.h"
#include "campaign/catalogparser.h"
