#include "rules/records.h"
