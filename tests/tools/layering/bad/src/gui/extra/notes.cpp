#include "gui/textbox/textbox.h"
#include "gui/textbox/textboxinternal.h"
