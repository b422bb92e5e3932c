#include "common/numeric.h"
