// Inside the JPEG decoder: the one-step Huffman lookup and the literal
// methods kept beside the fast ones. The lookup settles codes of up to 9
// bits from the bits in hand, fetching a byte only where the bit-at-a-time
// walk would fetch it, and leaves longer codes to the walk itself, so both
// read the same bytes and fail at the same points. The reference mode runs
// the walk and the literal transform (every cosine evaluated where it is
// used), for the tests and the differential fuzz target.
#pragma once
#include <cstdint>
#include <string>

#include "imaging/rasterjpeg.h"

struct HuffmanLookup {
  uint8_t LENGTH[512];  // the walk's match length for these 9 bits, 0 for none
  uint8_t SYMBOL[512];
  bool FAILS[512];      // the walk matches a code whose symbol is not there
};

void buildHuffmanLookup(const RASTERJPEGHUFFMANTABLE* table, HuffmanLookup* lookup);
// RASTERJPEG_DECODEBLOCK with lookups (null: the walk); on success `nonzero`
// has bit i set for each coefficient i that is not 0.
bool decodeBlockUsing(RASTERJPEGENTROPYREADER* reader, const RASTERJPEGHUFFMANTABLE* dc,
                      const RASTERJPEGHUFFMANTABLE* ac, const HuffmanLookup* dcLookup, const HuffmanLookup* acLookup,
                      const uint16_t quantisation[4][64], int64_t table, int64_t* predictor, int32_t coefficients[64],
                      uint64_t* nonzero, std::string* error);
// RASTERJPEG_INVERSEDCT into rows `stride` bytes apart.
// The transform runs four samples side by side, with AVX2 where the processor
// has it and SSE2 pairs where not; both give the scalar transform's samples.
void inverseDctInto(const int32_t coefficients[64], uint8_t* samples, int64_t stride);
// The same, given the block's nonzero-coefficient mask (bit i for
// coefficient i) as the block decoder reports it.
void inverseDctMasked(const int32_t coefficients[64], uint64_t nonzero, uint8_t* samples, int64_t stride);
bool rasterJpegWideTransformAvailable();
// Off: the SSE2 form even where AVX2 is there; on: AVX2, false (and no
// change) when the processor has none.
bool rasterJpegUseWideTransform(bool on);
void inverseDctLiteral(const int32_t coefficients[64], uint8_t samples[64]);
// On: RASTERJPEG_DECODE decodes by the literal methods alone.
void rasterJpegUseReference(bool on);
bool rasterJpegReference();
