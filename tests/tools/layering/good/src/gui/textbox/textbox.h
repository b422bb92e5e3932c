#pragma once
#include "gui/core/widget.h"
