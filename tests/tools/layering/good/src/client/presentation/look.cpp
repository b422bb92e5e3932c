#include "client/clientshared.h"
#include "gui/core/widget.h"
