// Damage tracking as the registry, the update pass and the themes report it:
// the whole screen, or one rectangle, must be painted again.
#pragma once
#include <cstdint>

void GUI_INVALIDATEALL();
void GUI_INVALIDATERECT(int64_t x, int64_t y, int64_t width, int64_t height);
