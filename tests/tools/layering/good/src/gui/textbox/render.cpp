#include "gui/textbox/textboxinternal.h"
