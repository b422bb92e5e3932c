#include <cstdint>
#include <SDL2/SDL.h>
#include <png.h>
