#include <SDL.h>
#include "common/numeric.h"
