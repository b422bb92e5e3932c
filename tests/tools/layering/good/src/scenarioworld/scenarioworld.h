#pragma once
#include <cstdint>

#include "common/numeric.h"
