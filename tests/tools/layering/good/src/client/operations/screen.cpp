#include "gui/core/widget.h"
#include "ships/setup.h"
#include "rules/rules.h"
