// Helpers the text files of src/platform share; not for other folders.
#pragma once
#include <cstdint>

// A percentage clamped to the 25..900 the percentage printer and its
// measurements accept.
int64_t TEXT_CLAMPPERCENT(int64_t percent);
