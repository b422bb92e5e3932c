#include "platform/theme.h"
#include "platform/draw.h"
