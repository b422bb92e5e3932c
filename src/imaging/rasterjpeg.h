// The baseline JPEG decoder: baseline sequential files (SOF0, 8-bit samples,
// Huffman coding, one interleaved scan) of one grey or three colour
// components, decoded into opaque 32-bit pixels with nearest-neighbour
// chroma. Three components are YCbCr unless the file marks them as RGB (an
// Adobe segment with transform 0, or, without that segment, the component
// identifiers 'R', 'G', 'B'), which are taken as they are. Progressive,
// extended, lossless and arithmetic-coded files, separate component scans and
// four-component files are refused.
//
// The block machinery below it reads the entropy-coded data with its byte
// stuffing and markers, matches Huffman codes a bit at a time against the
// per-length counts, dequantises one 8 x 8 block and transforms it with
// cosines evaluated directly. The fast paths are held to these: a block's
// codes are matched by lookups, and where the processor has fused
// multiply-adds a block is transformed in single precision under a bound on
// its error, declining (for the exact transform) wherever a sample lies too
// near a rounding boundary for the bound to promise the same sample. A sample is the transform's value plus 128
// rounded to the nearest level (ties to even), as the standard reconstructs
// it; a block with only its DC takes a short path that gives the same
// samples the full transform gives it. The DC predictor and the dequantised products
// are 64-bit and each coefficient is saturated to the signed 32-bit range, so
// that a crafted 16-bit table cannot overflow them.
#pragma once
#include <cstdint>
#include <string>

struct RASTERIMAGE;

[[nodiscard]] bool RASTERJPEG_DECODE(const uint8_t* bytes, int64_t count, RASTERIMAGE** image, std::string* error);

// The same decode spread over calls, for a caller that has a frame's budget,
// an MCU row at a time. The begin takes the bytes, which must stay until the
// steps are destroyed (null when no memory is left for them); each step works
// until `seconds` have passed since the clock reading `start` (the first
// reads the markers and takes the pixel buffer, whose memory comes in as the
// rows are written; then each decodes at least one MCU row, and no further
// row where one more of the last one's length would overrun) and answers
// true once the outcome is known. The take
// hands the outcome over, the image to the caller: what RASTERJPEG_DECODE
// gives for the same bytes, its pixels and its error included; before the
// outcome is known it takes false with no error text. In the reference mode
// the first step decodes the whole file.
struct RASTERJPEGSTEPS;
RASTERJPEGSTEPS* RASTERJPEG_BEGINSTEPS(const uint8_t* bytes, int64_t count);
bool RASTERJPEG_STEP(RASTERJPEGSTEPS* steps, double start, double seconds);
[[nodiscard]] bool RASTERJPEG_TAKESTEPS(RASTERJPEGSTEPS* steps, RASTERIMAGE** image, std::string* error);
void RASTERJPEG_DESTROYSTEPS(RASTERJPEGSTEPS* steps);

// The standard zig-zag order: natural (row-major) position of each
// coefficient in file order.
extern const uint8_t RASTERJPEG_ZIGZAG[64];

struct RASTERJPEGENTROPYREADER {
  const uint8_t* DATA;
  int64_t LENGTH;
  int64_t POSITION;       // next byte to read
  uint32_t BITBUFFER;     // fetched bits not yet used, right-aligned
  int64_t BITCOUNT;       // valid bits in the buffer
  int64_t PENDINGMARKER;  // a marker met inside the data, 0 for none
};

struct RASTERJPEGHUFFMANTABLE {
  int64_t DEFINED;      // -1 once read
  int64_t SYMBOLCOUNT;  // 0..256
  uint8_t COUNTS[16];   // codes of length 1 to 16
  uint8_t SYMBOLS[256]; // in code order
};

// The next data byte, or -1 at the end of the data or at a marker.
int64_t RASTERJPEG_ENTROPYBYTE(RASTERJPEGENTROPYREADER* reader);
[[nodiscard]] bool RASTERJPEG_READBITS(RASTERJPEGENTROPYREADER* reader, int64_t n, uint32_t* value);
[[nodiscard]] bool RASTERJPEG_DECODEHUFFMAN(RASTERJPEGENTROPYREADER* reader, const RASTERJPEGHUFFMANTABLE* table, int64_t* symbol);
[[nodiscard]] bool RASTERJPEG_RECEIVEEXTENDED(RASTERJPEGENTROPYREADER* reader, int64_t s, int64_t* value);
// Decodes and dequantises one block into natural order.
[[nodiscard]] bool RASTERJPEG_DECODEBLOCK(RASTERJPEGENTROPYREADER* reader, const RASTERJPEGHUFFMANTABLE* dc,
                            const RASTERJPEGHUFFMANTABLE* ac, const uint16_t quantisation[4][64], int64_t table,
                            int64_t* predictor, int32_t coefficients[64], std::string* error);
[[nodiscard]] bool RASTERJPEG_CONSUMERESTART(RASTERJPEGENTROPYREADER* reader, int64_t expected);
void RASTERJPEG_INVERSEDCT(const int32_t coefficients[64], uint8_t samples[64]);
