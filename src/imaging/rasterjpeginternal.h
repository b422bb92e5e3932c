// Inside the JPEG decoder: the one-step Huffman lookup and the literal
// methods kept beside the fast ones. The lookup settles codes of up to
// HUFFMANLOOKUPBITS bits from the bits in hand, fetching a byte only where the bit-at-a-time
// walk would fetch it, and leaves longer codes to the walk itself, so both
// read the same bytes and fail at the same points. The reference mode runs
// the walk and the literal transform (every cosine evaluated where it is
// used), for the tests and the differential fuzz target.
#pragma once
#include <cstdint>
#include <string>

#include "imaging/rasterjpeg.h"

// The leading bits a lookup is indexed by. Most codes and their value bits
// of a photograph's coefficients lie within 11 bits; the tables of two
// components' classes stay within the first-level cache.
constexpr int HUFFMANLOOKUPBITS = 11;
constexpr uint32_t HUFFMANLOOKUPSIZE = uint32_t(1) << HUFFMANLOOKUPBITS;

// A code and the value bits after it, settled from the same leading bits
// where both lie within them.
// TOTAL comes first: it is what the next lookup waits for, and in the low
// byte of the entry it is taken without a shift.
struct HuffmanValue {
  uint8_t TOTAL;  // the code's length plus its value bits; 0: not within the lookup's bits
  uint8_t SYMBOL;
  int16_t VALUE;  // the extended value of those bits
};

struct HuffmanLookup {
  uint8_t LENGTH[HUFFMANLOOKUPSIZE];  // the walk's match length for these bits, 0 for none
  uint8_t SYMBOL[HUFFMANLOOKUPSIZE];
  bool FAILS[HUFFMANLOOKUPSIZE];      // the walk matches a code whose symbol is not there
  // For a DC table a symbol is its difference's bit count (0 to 16); for an
  // AC table the low four bits of a symbol that is not 0 or F0 (a run and a
  // coefficient) are its coefficient's bit count, and 0 (the end of the
  // block) and F0 (sixteen zeros) are settled with no value bits (VALUE 0);
  // other symbols (a run without a coefficient) are never settled.
  HuffmanValue WITHVALUE[HUFFMANLOOKUPSIZE];
};

// tableClass: 0 DC, 1 AC.
void buildHuffmanLookup(const RASTERJPEGHUFFMANTABLE* table, int64_t tableClass, HuffmanLookup* lookup);
// RASTERJPEG_DECODEBLOCK with lookups (null: the walk); on success `nonzero`
// has bit i set for each coefficient i that is not 0.
[[nodiscard]] bool decodeBlockUsing(RASTERJPEGENTROPYREADER* reader, const RASTERJPEGHUFFMANTABLE* dc,
                      const RASTERJPEGHUFFMANTABLE* ac, const HuffmanLookup* dcLookup, const HuffmanLookup* acLookup,
                      const uint16_t quantisation[4][64], int64_t table, int64_t* predictor, int32_t coefficients[64],
                      uint64_t* nonzero, std::string* error);
// The fast block decoder's reader state carried from block to block within
// a restart interval: bits it has taken ahead of the lazy reader stay in hand.
// carryBits takes it up from a reader; storeCarriedBits gives the reader the
// lazy reader's state (the bytes taken ahead given back), as it must be at a
// restart and at the end of the scan. decodeBlockCarried is decodeBlockUsing
// with lookups, leaving the bits in hand in `carried` on success; on a
// failure the reader has the lazy reader's state. It writes only the
// coefficients it decodes: `coefficients` must be all 0 when it is called
// (clearing the nonzero ones after a block keeps it so).
struct CarriedBits {
  int64_t POSITION;
  int64_t COUNT;
  uint64_t BUFFER;  // the COUNT bits in hand at its top, the next highest, zeros below
};
void carryBits(const RASTERJPEGENTROPYREADER* reader, CarriedBits* carried);
void storeCarriedBits(const CarriedBits* carried, RASTERJPEGENTROPYREADER* reader);
[[nodiscard]] bool decodeBlockCarried(RASTERJPEGENTROPYREADER* reader, CarriedBits* carried, const RASTERJPEGHUFFMANTABLE* dc,
                        const RASTERJPEGHUFFMANTABLE* ac, const HuffmanLookup* dcLookup, const HuffmanLookup* acLookup,
                        const uint16_t* quantisation, int64_t* predictor, int32_t coefficients[64], uint64_t* nonzero,
                        std::string* error);
// One MCU row of an interleaved scan on the fast path: each block of each
// MCU decoded by decodeBlockCarried and transformed into its plane, with the
// restart markers between MCUs. A block of the first MCU of the row goes to
// TARGET, the same block of the next MCU STEP bytes further on.
struct McuBlock {
  const RASTERJPEGHUFFMANTABLE* DC;
  const RASTERJPEGHUFFMANTABLE* AC;
  const HuffmanLookup* DCLOOKUP;
  const HuffmanLookup* ACLOOKUP;
  const uint16_t* QUANT;
  int64_t EVERYSTEPNONZERO;  // -1 when no step of QUANT is 0
  int64_t* PREDICTOR;
  uint8_t* TARGET;
  int64_t STEP, STRIDE;
  int64_t COMPONENT;  // its component in frame order (0 Y, 1 Cb, 2 Cr)
};
struct McuScan {
  int64_t RESTARTINTERVAL;  // 0: none
  int64_t TOTAL;            // MCUs in the scan
  int64_t MCUS;             // MCUs decoded so far
  int64_t RESTARTS;         // restart markers taken so far
  int64_t PREDICTORS[4];
};
enum class McuRowResult { DONE, BLOCKFAILED, RESTARTFAILED };
// BLOCKFAILED has the block's message in `error`; on either failure the
// reader has the lazy reader's state, as decodeBlockCarried leaves it.
// `coefficients` must be all 0 and is left so.
McuRowResult decodeMcuRowCarried(RASTERJPEGENTROPYREADER* reader, CarriedBits* carried, const McuBlock* blocks,
                                 int64_t blockCount, int64_t across, McuScan* scan, int32_t coefficients[64],
                                 std::string* error);
// The same MCU row of a picture of three components whose chroma is sampled
// 1 x 1 and luma 1 block across and 1 or 2 down (4:4:4, 4:4:0), with each
// MCU's pixels made from its blocks as the transform leaves them, before any
// sample is stored: the pixels convertColourRow makes from the samples. Its
// ROWS (1 to 8 x lumaDown) pixel rows go to PIXELS, PITCH words apart, WIDTH
// pixels of them; the blocks are in scan order and are not stored in their
// planes; the coefficients are held in its own frame. Only with AVX-512
// (rasterJpegLanes() == 2), and there only where it is measured faster than
// the planes: with chroma at the luma's rate across, whose colour the
// planes' rows take in doubles too. Chroma at half the rate across, and a
// grey picture, go faster through the planes, by the single-precision
// transform and the whole-number colour.
struct McuPixels {
  uint32_t* PIXELS;
  int64_t PITCH, ROWS, WIDTH;
};
McuRowResult decodeMcuRowColour(RASTERJPEGENTROPYREADER* reader, CarriedBits* carried, const McuBlock* blocks,
                                int64_t lumaDown, int64_t across, McuScan* scan, const McuPixels* pixels,
                                std::string* error);
// RASTERJPEG_INVERSEDCT into rows `stride` bytes apart.
// The transform runs four samples side by side, with AVX2 where the processor
// has it and SSE2 pairs where not; both give the scalar transform's samples.
void inverseDctInto(const int32_t coefficients[64], uint8_t* samples, int64_t stride);
// The same, given the block's nonzero-coefficient mask (bit i for
// coefficient i) as the block decoder reports it.
void inverseDctMasked(const int32_t coefficients[64], uint64_t nonzero, uint8_t* samples, int64_t stride);
// The transform in single precision with a bound on its error, which the
// AVX2 and AVX-512 lanes try first where the processor has fused
// multiply-adds (each in its own lanes, with the same samples): true with
// the exact transform's samples where the bound promises them, false (the
// samples left unspecified) where it cannot, or without those instructions.
[[nodiscard]] bool inverseDctFloatChecked(const int32_t coefficients[64], uint64_t nonzero, uint8_t* samples,
                                          int64_t stride);
// The instruction sets the transform and the colour conversion take: 0 the
// portable forms (SSE2 pairs, scalar colour), 1 AVX2, 2 AVX-512. A decode
// takes the preferred lanes unless a test or a benchmark asks for others:
// AVX2 wherever the processor has it, AVX-512 too, since the AVX2 lanes
// hold the single-precision transform and the one-pass block decoder and
// were measured faster than the AVX-512 lanes on a processor with both.
// Asking for lanes the processor lacks answers false and changes nothing.
int rasterJpegWidestLanes();
int rasterJpegPreferredLanes();
[[nodiscard]] bool rasterJpegUseLanes(int level);
int rasterJpegLanes();
// The colour conversion of `count` pixels from three full-width sample rows
// into opaque pixel words, in the lanes chosen; colourLiteral is the formula
// evaluated as written, as the reference mode takes it.
void convertColourRow(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint32_t* out, int64_t count);
uint32_t colourLiteral(uint8_t luma, uint8_t cb, uint8_t cr);
// Two rows with the same chroma rows at once: convertColourRow's pixels.
void convertColourRows(const uint8_t* luma0, const uint8_t* luma1, const uint8_t* cb, const uint8_t* cr, uint32_t* out0,
                       uint32_t* out1, int64_t count);
// One row, or two (luma1 and out1 not null) with the same chroma rows, whose
// chroma is sampled at half the rate across: pixel x takes Cb and Cr sample
// x / 2, and is convertColourRow's pixel of those samples. `streaming`: the
// pixels may be written past the caches (with non-temporal stores, for a
// picture larger than they hold), the same pixels either way.
void convertColourRowsHalf(const uint8_t* luma0, const uint8_t* luma1, const uint8_t* cb, const uint8_t* cr,
                           uint32_t* out0, uint32_t* out1, int64_t count, bool streaming = false);
// The same for a grey picture: one sample a pixel in all three colours.
void convertGreyRow(const uint8_t* luma, uint32_t* out, int64_t count);
uint32_t greyLiteral(uint8_t luma);
void inverseDctLiteral(const int32_t coefficients[64], uint8_t samples[64]);
// The full formula on any block, a block of a DC alone included (which the
// decoder takes by its short path, and must give the same samples).
void inverseDctFormula(const int32_t coefficients[64], uint8_t samples[64]);
// On: RASTERJPEG_DECODE decodes by the literal methods alone.
void rasterJpegUseReference(bool on);
[[nodiscard]] bool rasterJpegReference();
