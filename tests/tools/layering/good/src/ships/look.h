#include "platform/theme.h"
#include "rules/records.h"
