#include "gui/core/widget.h"
#include "ships/setup.h"
