// The map inspection's selection step: how the list keys of the custom game
// screen and of the inspection move through a library of entries.
#pragma once
#include <cstdint>

// The new index: -1 when count < 1; 0 when index is outside 0..count-1;
// unchanged for step 0; the first entry for step -2 or below, the last for 2
// or above; one back or one on for -1 and 1, held within the list (no wrap).
int64_t SCENARIOMAPINSPECTIONMOVESELECTION(int64_t index, int64_t count, int64_t step);

// How the map inspection fits a scenario world into a view rectangle: a world
// point (x, y) lies at LEFT + OFFSETX + SCALE * (x - WORLDMINX),
// TOP + OFFSETY + SCALE * (y - WORLDMINY). A reset transform is all zeros.
struct SCENARIOMAPINSPECTIONTRANSFORM {
  int64_t LEFT = 0, TOP = 0, WIDTH = 0, HEIGHT = 0;
  double WORLDMINX = 0, WORLDMINY = 0, OFFSETX = 0, OFFSETY = 0, SCALE = 0;
};
