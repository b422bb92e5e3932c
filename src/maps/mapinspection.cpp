#include "maps/mapinspection.h"

int64_t SCENARIOMAPINSPECTIONMOVESELECTION(int64_t index, int64_t count, int64_t step) {
  if (count < 1) return -1;
  if (index < 0 || index >= count) return 0;
  if (step == 0) return index;
  if (step <= -2) return 0;
  if (step >= 2) return count - 1;
  const int64_t moved = index + step;
  if (moved < 0) return 0;
  if (moved >= count) return count - 1;
  return moved;
}
