#pragma once
#include "common/numeric.h"
