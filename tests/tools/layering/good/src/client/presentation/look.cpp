#include "client/clientstate.h"
#include "gui/core/widget.h"
