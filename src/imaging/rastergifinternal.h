// Inside the GIF decoder: the reference mode runs the plain decompressor
// (strings walked onto a stack) in place of the one that writes
// each string straight into the output, for the tests and the differential
// fuzz target.
#pragma once

void rasterGifUseReference(bool on);
