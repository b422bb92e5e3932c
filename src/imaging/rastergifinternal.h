// Inside the GIF decoder: the reference mode runs the plain decompressor
// (strings walked onto a stack) in place of the one that writes
// each string straight into the output, and paints its indices row by row
// even where a frame's pixels could be decompressed straight into the
// canvas, for the tests and the differential fuzz target.
#pragma once

void rasterGifUseReference(bool on);
