#include "gui/textbox/textbox.h"
