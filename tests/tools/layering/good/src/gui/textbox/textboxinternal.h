#pragma once
#include "gui/textbox/textbox.h"
