#include <cstdint>
#include <SDL2/SDL.h>
