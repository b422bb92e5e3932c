// The map inspection's selection step: how the list keys of the custom game
// screen and of the inspection move through a library of entries.
#pragma once
#include <cstdint>

// The new index: -1 when count < 1; 0 when index is outside 0..count-1;
// unchanged for step 0; the first entry for step -2 or below, the last for 2
// or above; one back or one on for -1 and 1, held within the list (no wrap).
int64_t SCENARIOMAPINSPECTIONMOVESELECTION(int64_t index, int64_t count, int64_t step);
