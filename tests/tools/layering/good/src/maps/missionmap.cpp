#include "campaign/catalog.h"
#include "campaign/catalogrecords.h"
