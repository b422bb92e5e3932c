// The LZX decoder with its symbols decoded one bit per step against the
// canonical tables and no lookup table: the literal method that the faster
// decoder of imaging/chmlzx.h must match byte for byte and message for
// message. For tests, the differential fuzz target and the benchmarks only.
#pragma once
#include "imaging/chmlzx.h"

// CHMLZX_DECOMPRESSRESET by the one-bit walk alone; same arguments, results
// and messages.
[[nodiscard]] bool CHMLZX_DECOMPRESSRESETREFERENCE(const uint8_t* bytes, size_t size, int64_t outputLength, int64_t windowBits,
                                     int64_t framesPerReset, std::vector<uint8_t>& out, std::string& error);
