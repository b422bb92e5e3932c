// JPEG entropy decoding and the inverse transform: the block level of the
// baseline decoder. The lower readers only answer false; the block decoder
// words the failure.
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "imaging/rasterjpeg.h"
#include "imaging/rasterjpegcolour.h"
#include "imaging/rasterjpeginternal.h"
#include "imaging/rasterround.h"
#include "imaging/rastersimd.h"

namespace {

const char* const MESSAGE_DCCODE = "JPEG DC Huffman code is invalid";
const char* const MESSAGE_DCTRUNCATED = "JPEG DC coefficient is truncated";
const char* const MESSAGE_ACCODE = "JPEG AC Huffman code is invalid";
const char* const MESSAGE_ACNOBITS = "JPEG AC run has no coefficient bits";
const char* const MESSAGE_ACRUN = "JPEG AC run extends beyond one block";
const char* const MESSAGE_ACTRUNCATED = "JPEG AC coefficient is truncated";

bool fail(std::string* error, const char* message) {
  if (error) *error = message;
  return false;
}

int32_t saturate(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

uint8_t clampSample(double value) {
  if (value <= 0.0) return 0;
  if (value >= 255.0) return 255;
  return static_cast<uint8_t>(value);
}

// The sample of a block whose only coefficient is its DC: the value the full
// transform gives such a block, whose every sum then holds the one term
// C(0) x (C(0) x DC), so that a flat block and a textured block of the same
// level come out alike.
uint8_t dcOnlySample(int32_t dc) {
  const double c0 = 0.7071067811865476;
  return clampSample(rasterRoundEven(c0 * (c0 * double(dc)) / 4 + 128.0));
}

// cos(pi (2x + 1) u / 16) for x, u in 0..7, each by the same expression the
// transform is defined with, so a table entry equals the direct evaluation.
struct CosineTable {
  double VALUE[8][8];        // [x][u]
  double BYFREQUENCY[8][8];  // [u][x], the same values
  CosineTable() {
    const double pi = 3.141592653589793;
    for (int x = 0; x < 8; ++x)
      for (int u = 0; u < 8; ++u) BYFREQUENCY[u][x] = VALUE[x][u] = std::cos(pi * (2 * x + 1) * u / 16);
  }
};

}  // namespace

const uint8_t RASTERJPEG_ZIGZAG[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

int64_t RASTERJPEG_ENTROPYBYTE(RASTERJPEGENTROPYREADER* reader) {
  if (reader->POSITION >= reader->LENGTH) return -1;
  const uint8_t byte = reader->DATA[reader->POSITION++];
  if (byte != 0xFF) return byte;
  while (reader->POSITION < reader->LENGTH && reader->DATA[reader->POSITION] == 0xFF) ++reader->POSITION;
  if (reader->POSITION >= reader->LENGTH) return -1;
  const uint8_t next = reader->DATA[reader->POSITION++];
  if (next == 0x00) return 0xFF;
  reader->PENDINGMARKER = next;
  return -1;
}

bool RASTERJPEG_READBITS(RASTERJPEGENTROPYREADER* reader, int64_t n, uint32_t* value) {
  if (n > 16 || n < 0) return false;
  if (n == 0) {
    *value = 0;
    return true;
  }
  while (reader->BITCOUNT < n) {
    const int64_t byte = RASTERJPEG_ENTROPYBYTE(reader);
    if (byte < 0) return false;
    reader->BITBUFFER = (reader->BITBUFFER << 8) | uint32_t(byte);
    reader->BITCOUNT += 8;
  }
  reader->BITCOUNT -= n;
  *value = (reader->BITBUFFER >> reader->BITCOUNT) & ((1u << n) - 1);
  reader->BITBUFFER = reader->BITCOUNT == 0 ? 0 : reader->BITBUFFER & ((1u << reader->BITCOUNT) - 1);
  return true;
}

bool RASTERJPEG_DECODEHUFFMAN(RASTERJPEGENTROPYREADER* reader, const RASTERJPEGHUFFMANTABLE* table, int64_t* symbol) {
  if (!table || !table->DEFINED) return false;
  int64_t code = 0, first = 0, index = 0;
  for (int length = 1; length <= 16; ++length) {
    uint32_t bit = 0;
    if (!RASTERJPEG_READBITS(reader, 1, &bit)) return false;
    code = (code << 1) | bit;
    const int64_t n = table->COUNTS[length - 1];
    if (code >= first && code < first + n) {
      const int64_t at = index + code - first;
      if (at >= table->SYMBOLCOUNT) return false;
      *symbol = table->SYMBOLS[at];
      return true;
    }
    index += n;
    first = (first + n) * 2;
  }
  return false;
}

bool RASTERJPEG_RECEIVEEXTENDED(RASTERJPEGENTROPYREADER* reader, int64_t s, int64_t* value) {
  if (s == 0) {
    *value = 0;
    return true;
  }
  if (s > 16 || s < 0) return false;
  uint32_t v = 0;
  if (!RASTERJPEG_READBITS(reader, s, &v)) return false;
  *value = int64_t(v) < (int64_t(1) << (s - 1)) ? int64_t(v) - (int64_t(1) << s) + 1 : int64_t(v);
  return true;
}

void buildHuffmanLookup(const RASTERJPEGHUFFMANTABLE* table, int64_t tableClass, HuffmanLookup* lookup) {
  for (uint32_t bits = 0; bits < HUFFMANLOOKUPSIZE; ++bits) {
    lookup->LENGTH[bits] = 0;
    lookup->SYMBOL[bits] = 0;
    lookup->FAILS[bits] = false;
    lookup->WITHVALUE[bits] = HuffmanValue{0, 0, 0};
    int64_t code = 0, first = 0, index = 0;
    for (int length = 1; length <= HUFFMANLOOKUPBITS; ++length) {
      code = (code << 1) | ((bits >> (HUFFMANLOOKUPBITS - length)) & 1);
      const int64_t n = table->COUNTS[length - 1];
      if (code >= first && code < first + n) {
        const int64_t at = index + code - first;
        lookup->LENGTH[bits] = uint8_t(length);
        lookup->FAILS[bits] = at >= table->SYMBOLCOUNT;
        if (!lookup->FAILS[bits]) lookup->SYMBOL[bits] = table->SYMBOLS[at];
        break;
      }
      index += n;
      first = (first + n) * 2;
    }
    const int64_t length = lookup->LENGTH[bits];
    if (length == 0 || lookup->FAILS[bits]) continue;
    const int64_t symbol = lookup->SYMBOL[bits];
    int64_t valueBits = -1;
    if (tableClass == 0 && symbol <= 16) valueBits = symbol;
    if (tableClass == 1 && symbol % 16 != 0) valueBits = symbol % 16;
    if (tableClass == 1 && (symbol == 0 || symbol == 0xF0)) valueBits = 0;  // the end of the block, sixteen zeros
    if (valueBits < 0 || length + valueBits > HUFFMANLOOKUPBITS) continue;
    // RASTERJPEG_RECEIVEEXTENDED on the bits after the code.
    const int64_t v =
        valueBits == 0 ? 0 : int64_t(bits >> (HUFFMANLOOKUPBITS - length - valueBits)) & ((int64_t(1) << valueBits) - 1);
    const int64_t value =
        valueBits == 0 ? 0 : v < (int64_t(1) << (valueBits - 1)) ? v - (int64_t(1) << valueBits) + 1 : v;
    lookup->WITHVALUE[bits] = HuffmanValue{uint8_t(length + valueBits), uint8_t(symbol), int16_t(value)};
  }
}

static bool decodeHuffmanFast(RASTERJPEGENTROPYREADER* reader, const RASTERJPEGHUFFMANTABLE* table,
                              const HuffmanLookup* lookup, int64_t* symbol) {
  if (!lookup) return RASTERJPEG_DECODEHUFFMAN(reader, table, symbol);
  if (!table || !table->DEFINED) return false;
  for (;;) {
    const int64_t count = reader->BITCOUNT;
    const int64_t known = count < HUFFMANLOOKUPBITS ? count : HUFFMANLOOKUPBITS;
    const uint32_t top = known == 0 ? 0 : (reader->BITBUFFER >> (count - known)) & ((1u << known) - 1);
    const uint32_t bits = top << (HUFFMANLOOKUPBITS - known);
    const int64_t length = lookup->LENGTH[bits];
    if (length != 0 && length <= count) {
      if (lookup->FAILS[bits]) return false;
      reader->BITCOUNT = count - length;
      reader->BITBUFFER = reader->BITCOUNT == 0 ? 0 : reader->BITBUFFER & ((1u << reader->BITCOUNT) - 1);
      *symbol = lookup->SYMBOL[bits];
      return true;
    }
    // A code longer than the lookup's bits: the walk, from its first bit.
    if (count >= HUFFMANLOOKUPBITS) return RASTERJPEG_DECODEHUFFMAN(reader, table, symbol);
    // No code within the bits in hand: the walk would fetch the next byte now.
    const int64_t byte = RASTERJPEG_ENTROPYBYTE(reader);
    if (byte < 0) return false;
    reader->BITBUFFER = (reader->BITBUFFER << 8) | uint32_t(byte);
    reader->BITCOUNT += 8;
  }
}

namespace {

// Plain bytes ahead of the bits in hand (the top `count` bits of `buffer`,
// zeros below), up to 56 bits in hand, stopping before a 0xFF: the block
// decoder's refill, apart from its record so that its common step can run it
// on the state it keeps in registers.
inline __attribute__((always_inline)) void refillPlain(const uint8_t* data, int64_t length, int64_t& position,
                                                       int64_t& count, uint64_t& buffer) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (position + 8 <= length) {
    uint64_t word;
    std::memcpy(&word, data + position, 8);  // the next byte lowest
    // The lowest byte flagged in `found` is the first 0xFF (flags above it
    // may be false).
    const uint64_t inverted = ~word;
    const uint64_t found = (inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull;
    int64_t plain = found == 0 ? 8 : __builtin_ctzll(found) >> 3;
    word = __builtin_bswap64(word);  // the next byte on top
    const int64_t room = (64 - count) >> 3;
    if (plain > room) plain = room;
    if (plain == 0) return;
    // The plain bytes go below the bits in hand (count is at most 56 here),
    // the bytes after them left out.
    buffer |= (plain == 8 ? word : word & ~(~uint64_t(0) >> (plain * 8))) >> count;
    count += plain * 8;
    position += plain;
    return;
  }
#endif
  while (count <= 56 && position < length && data[position] != 0xFF) {
    buffer |= uint64_t(data[position++]) << (56 - count);
    count += 8;
  }
}

// The block decoder with the lookups and the reader's state held in locals:
// the same steps as the general one below (the same bytes fetched at the same
// moments, the same failures), with the bit reads, the byte fetch and the sign
// extension inline.
//
// It refills ahead: plain bytes (anything but 0xFF) are taken up to 56 bits
// in hand before they are needed; a 0xFF, the end of the data or a marker is
// only met by the lazy fetch, when the bits in hand fall short, exactly where
// the walk meets it. The lazy reader ends every successful step with fewer
// than 8 bits in hand, so whole bytes beyond that are bytes it has not fetched
// yet: `store` gives them back (they are plain bytes, one position each, taken
// after the last 0xFF), and the stored state is the lazy reader's. A failed
// fetch means both have taken every byte up to the same point, so the state
// is stored as it stands.
//
// Between the blocks of a restart interval the bits in hand, those taken
// ahead included, are carried (CarriedBits) rather than given back and taken
// again: the same holds of them at the start of a block as within one.
//
// The bits in hand stand at the top of the buffer, the next one highest, with
// zeros below them: the lookup's bits are the buffer's top bits, whatever the
// count (zeros past the last), and taking bits shifts them out, so that the
// next lookup waits only for the shift, not for the count.
struct LocalBits {
  RASTERJPEGENTROPYREADER* reader;
  const uint8_t* data;
  int64_t length, position, count;
  uint64_t buffer;  // the top `count` bits are the bits in hand, zeros below

  LocalBits(RASTERJPEGENTROPYREADER* r, const CarriedBits& carried)
      : reader(r), data(r->DATA), length(r->LENGTH), position(carried.POSITION), count(carried.COUNT),
        buffer(carried.BUFFER) {}
  void carry(CarriedBits* carried) const {
    carried->POSITION = position;
    carried->COUNT = count;
    carried->BUFFER = buffer;
  }
  // The next n bits (0 to 27) taken: the count is then what is in hand.
  inline __attribute__((always_inline)) void take(int64_t n) {
    buffer <<= n;
    count -= n;
  }
  // The reader's bits (its low `count` bits) at the top of a buffer.
  static uint64_t topAligned(uint64_t bits, int64_t n) { return n == 0 ? 0 : bits << (64 - n); }
  // The lazy reader's state after a step it completed (a code or value taken
  // in full).
  void store() {
    const int64_t ahead = count >> 3;
    position -= ahead;
    count -= ahead * 8;
    buffer = count == 0 ? 0 : buffer & ~(~uint64_t(0) >> count);
    storeAsIs();
  }
  // After a failed fetch: the lazy reader has taken the same bytes.
  void storeAsIs() {
    reader->POSITION = position;
    reader->BITCOUNT = count;
    reader->BITBUFFER = count == 0 ? 0 : uint32_t(buffer >> (64 - count));
  }
  void load() {
    position = reader->POSITION;
    count = reader->BITCOUNT;
    buffer = topAligned(reader->BITBUFFER, count);
  }
  // Plain bytes ahead, up to 56 bits in hand, stopping before a 0xFF.
  inline __attribute__((always_inline)) void refill() { refillPlain(data, length, position, count, buffer); }
  // RASTERJPEG_ENTROPYBYTE appended to the bits in hand; false as it answers -1.
  inline __attribute__((always_inline)) bool fetch() {
    if (position >= length) return false;
    uint32_t byte = data[position++];
    if (byte == 0xFF) {
      while (position < length && data[position] == 0xFF) ++position;
      if (position >= length) return false;
      const uint8_t next = data[position++];
      if (next != 0x00) {
        reader->PENDINGMARKER = next;
        return false;
      }
    }
    buffer |= uint64_t(byte) << (56 - count);
    count += 8;
    return true;
  }
  // RASTERJPEG_RECEIVEEXTENDED for 1 <= s <= 16.
  inline __attribute__((always_inline)) bool receive(int64_t s, int64_t* value) {
    if (count < s) {
      refill();
      while (count < s)
        if (!fetch()) {
          failure = -1;
          return false;
        }
    }
    const int64_t v = int64_t(buffer >> (64 - s));
    take(s);
    *value = v < (int64_t(1) << (s - 1)) ? v - (int64_t(1) << s) + 1 : v;
    return true;
  }
  // The lookup's next bits in hand, zeros past the last.
  inline __attribute__((always_inline)) uint32_t peek() const {
    return uint32_t(buffer >> (64 - HUFFMANLOOKUPBITS));
  }
  // decodeHuffmanFast on the local state.
  inline __attribute__((always_inline)) bool decode(const RASTERJPEGHUFFMANTABLE* table, const HuffmanLookup* lookup,
                                                    int64_t* symbol) {
    if (count < 16) refill();
    const int64_t startPosition = position, startCount = count;
    const uint64_t startBuffer = buffer;
    for (;;) {
      const uint32_t bits = peek();
      const int64_t codeLength = lookup->LENGTH[bits];
      if (codeLength != 0 && codeLength <= count) {
        if (lookup->FAILS[bits]) {
          take(codeLength);  // the walk has taken the code's bits
          return false;
        }
        take(codeLength);
        *symbol = lookup->SYMBOL[bits];
        return true;
      }
      if (count >= HUFFMANLOOKUPBITS) {
        // The walk starts where this step started, before any lazy fetch.
        position = startPosition;
        count = startCount;
        buffer = startBuffer;
        store();
        const bool ok = RASTERJPEG_DECODEHUFFMAN(reader, table, symbol);
        load();
        if (!ok) failure = -1;  // the walk left the lazy reader's state
        return ok;
      }
      if (!fetch()) {
        count = 0;  // the walk has taken every bit in hand, one at a time
        buffer = 0;
        failure = -1;
        return false;
      }
    }
  }
  // A failed fetch (-1): the state is stored as it stands; otherwise the
  // failure came after a completed step.
  int64_t failure = 0;
  void storeFailed() {
    if (failure < 0)
      storeAsIs();
    else
      store();
  }
};

// A lookup that settles nothing, for a table that is not there.
const HuffmanValue unsettled[HUFFMANLOOKUPSIZE] = {};

// On success the bits in hand are left in `carried`; on a failure the
// reader has the lazy reader's state. `everyStepNonzero`: no step of `q` is 0.
inline __attribute__((always_inline)) bool decodeBlockInline(
    RASTERJPEGENTROPYREADER* reader, CarriedBits* carried, const RASTERJPEGHUFFMANTABLE* dc,
    const RASTERJPEGHUFFMANTABLE* ac, const HuffmanLookup* dcLookup, const HuffmanLookup* acLookup, const uint16_t* q,
    bool everyStepNonzero, int64_t* predictor, int32_t coefficients[64], uint64_t* nonzero, std::string* error) {
  LocalBits bits(reader, *carried);
  int64_t t = 0, difference = 0;
  // Where a code and its value bits are all in hand, one lookup settles
  // both: the walk would take the same bits with no fetch between them.
  if (bits.count < 16) bits.refill();
  const HuffmanValue dcWhole = dcLookup->WITHVALUE[bits.peek()];
  if (dcWhole.TOTAL != 0 && dcWhole.TOTAL <= bits.count && dc->DEFINED) {
    bits.take(dcWhole.TOTAL);
    difference = dcWhole.VALUE;
  } else {
    if (!dc->DEFINED || !bits.decode(dc, dcLookup, &t) || t > 16) {
      bits.storeFailed();
      return fail(error, MESSAGE_DCCODE);
    }
    if (t != 0 && !bits.receive(t, &difference)) {
      bits.storeFailed();
      return fail(error, MESSAGE_DCTRUNCATED);
    }
  }
  *predictor += difference;
  coefficients[0] = saturate(*predictor * int64_t(q[0]));
  uint64_t mask = coefficients[0] != 0 ? 1 : 0;
  // Without its table no code is settled by the lookup: the walk refuses it.
  const HuffmanValue* const acTable = ac->DEFINED ? acLookup->WITHVALUE : unsettled;
  for (int64_t k = 1; k <= 63;) {
    if (bits.count < 16) bits.refill();
    const HuffmanValue acWhole = acTable[bits.peek()];
    if (__builtin_expect(acWhole.TOTAL != 0 && acWhole.TOTAL <= bits.count, 1)) {
      const int64_t valueBits = acWhole.SYMBOL % 16;
      if (valueBits == 0) {
        // The end of the block, or sixteen zeros (a run past the block ends it
        // as the loop's test does the walk's).
        bits.take(acWhole.TOTAL);
        if (acWhole.SYMBOL == 0) break;
        k += 16;
        continue;
      }
      k += acWhole.SYMBOL / 16;
      if (__builtin_expect(k > 63, 0)) {
        bits.take(acWhole.TOTAL - valueBits);  // the code taken, not its value bits
        bits.storeFailed();
        return fail(error, MESSAGE_ACRUN);
      }
      bits.take(acWhole.TOTAL);
      const int position = RASTERJPEG_ZIGZAG[k];
      // A value settled by the lookup has fewer bits than the lookup, so its
      // product with a 16-bit step lies inside the 32-bit range: no saturation.
      static_assert(HUFFMANLOOKUPBITS - 1 + 16 < 31, "a settled value times a step must fit 32 bits");
      coefficients[position] = int32_t(acWhole.VALUE) * int32_t(q[k]);
      mask |= uint64_t(1) << position;
      ++k;
      continue;
    }
    int64_t rs = 0, value = 0;
    if (!ac->DEFINED || !bits.decode(ac, acLookup, &rs)) {
      bits.storeFailed();
      return fail(error, MESSAGE_ACCODE);
    }
    if (rs == 0) break;
    if (rs == 0xF0) {
      k += 16;
      continue;
    }
    const int64_t s = rs % 16, r = rs / 16;
    if (s == 0) {
      bits.storeFailed();
      return fail(error, MESSAGE_ACNOBITS);
    }
    k += r;
    if (k > 63) {
      bits.storeFailed();
      return fail(error, MESSAGE_ACRUN);
    }
    if (!bits.receive(s, &value)) {
      bits.storeFailed();
      return fail(error, MESSAGE_ACTRUNCATED);
    }
    const int position = RASTERJPEG_ZIGZAG[k];
    coefficients[position] = saturate(value * int64_t(q[k]));
    mask |= uint64_t(1) << position;
    ++k;
  }
  // A decoded value is never 0, nor its product with a step that is not 0
  // (saturated or not): where a step is 0 its coefficients are taken out.
  if (!everyStepNonzero)
    for (uint64_t written = mask & ~uint64_t(1); written != 0; written &= written - 1)
      if (coefficients[__builtin_ctzll(written)] == 0) mask &= ~(uint64_t(1) << __builtin_ctzll(written));
  bits.carry(carried);
  *nonzero = mask;
  return true;
}

// The symbols settleLonger takes: a DC symbol is its difference's bit count,
// an AC symbol's low four bits its coefficient's.
enum LongerSymbol { DCSYMBOL, ACSYMBOL };

// A code within the lookup's bits whose value bits lie beyond them, all in
// hand: settled as the walk and RASTERJPEG_RECEIVEEXTENDED would take it
// (TOTAL the code's length and its value bits, the value extended). False,
// with `whole` untouched, for anything else: a code longer than the lookup, a
// code whose symbol is missing, bits not in hand, an AC symbol with no value
// bits (the end of the block and sixteen zeros are settled by the lookup
// itself), and values wider than a DC difference of 15 bits (one of 16 does
// not fit the entry) or an AC coefficient of 10, the widest of 8-bit
// samples, whose product with a 16-bit step then lies well inside the
// 32-bit range, as a settled value's does.
inline __attribute__((always_inline)) bool settleLonger(const HuffmanLookup* lookup, uint64_t buffer, int64_t count,
                                                        LongerSymbol kind, HuffmanValue* whole) {
  const uint32_t bits = uint32_t(buffer >> (64 - HUFFMANLOOKUPBITS));
  const int64_t length = lookup->LENGTH[bits];
  if (length == 0 || length > count || lookup->FAILS[bits]) return false;
  const int64_t symbol = lookup->SYMBOL[bits];
  const int64_t s = kind == DCSYMBOL ? symbol : symbol & 15;
  if (s == 0 || s > (kind == DCSYMBOL ? 15 : 10) || length + s > count) return false;
  const int64_t v = int64_t((buffer << length) >> (64 - s));
  const int64_t value = v < (int64_t(1) << (s - 1)) ? v - (int64_t(1) << s) + 1 : v;
  *whole = HuffmanValue{uint8_t(length + s), uint8_t(symbol), int16_t(value)};
  return true;
}

// The bits in hand and the nonzero mask as a block of the common kind
// (decodeCommonBlockInline) hands them to its AC steps and takes them back.
struct CommonBits {
  uint64_t BUFFER;
  int64_t COUNT, POSITION;
  uint64_t MASK;
};

// The AC codes of a block of the common kind, from its first: true when
// they are all taken, up to the end of the block or its last coefficient,
// each with its value bits settled by the lookup or by settleLonger, from
// plain bytes, and no run past the block; false, with `bits` as it was, at
// anything else. Apart from the block's DC and its bookkeeping, so that the
// state stays in registers: within them the compiler spilled it.
inline __attribute__((always_inline)) bool commonAcInline(const uint8_t* data, int64_t length,
                                                          const HuffmanLookup* lookup, const uint16_t* q,
                                                          int32_t coefficients[64], CommonBits* bits) {
  const HuffmanValue* const table = lookup->WITHVALUE;
  uint64_t buffer = bits->BUFFER, mask = bits->MASK;
  int64_t count = bits->COUNT, position = bits->POSITION;
  for (int64_t k = 1; k <= 63;) {
    if (count < 16) refillPlain(data, length, position, count, buffer);
    HuffmanValue entry = table[buffer >> (64 - HUFFMANLOOKUPBITS)];
    // TOTAL 0 (not settled) wraps to the largest value: one test for both.
    if (__builtin_expect(uint64_t(int64_t(entry.TOTAL) - 1) >= uint64_t(count), 0) &&
        !settleLonger(lookup, buffer, count, ACSYMBOL, &entry))
      return false;
    const int64_t total = entry.TOTAL, symbol = entry.SYMBOL;
    buffer <<= total;
    count -= total;
    if ((symbol & 15) == 0) {
      // The end of the block, or sixteen zeros (a run past the block ends it
      // as the loop's test does the walk's).
      if (symbol == 0) break;
      k += 16;
      continue;
    }
    k += symbol >> 4;
    if (__builtin_expect(k > 63, 0)) return false;
    // A value of at most 10 bits times a step needs no saturation.
    const int natural = RASTERJPEG_ZIGZAG[k];
    coefficients[natural] = int32_t(entry.VALUE) * int32_t(q[k]);
    mask |= uint64_t(1) << natural;
    ++k;
  }
  *bits = CommonBits{buffer, count, position, mask};
  return true;
}

__attribute__((noinline)) bool commonAc(const uint8_t* data, int64_t length, const HuffmanLookup* lookup,
                                        const uint16_t* q, int32_t coefficients[64], CommonBits* bits) {
  return commonAcInline(data, length, lookup, q, coefficients, bits);
}

#if defined(__x86_64__)
__attribute__((noinline, target("bmi,bmi2"))) bool commonAcShifting(const uint8_t* data, int64_t length,
                                                                   const HuffmanLookup* lookup, const uint16_t* q,
                                                                   int32_t coefficients[64], CommonBits* bits) {
  return commonAcInline(data, length, lookup, q, coefficients, bits);
}
#endif

// A block of the common kind: every code, the DC's and the AC's, settled
// with its value bits by the lookups (or settleLonger), taken from plain
// bytes, and no run past the block. Such a block is decoded here on the
// reader's state in registers, with no path for anything else; the answer
// is false, with nothing taken (the carried bits and the predictor as they
// were, and only coefficients written that the caller clears), for any
// other block, which decodeBlockInline then decodes from the same state.
// Where the lookups settle each code the steps and their order are
// decodeBlockInline's, so both give the same coefficients and leave the
// reader in the same state, but for the plain bytes each has taken ahead,
// which storing the reader gives back. `Shifting`: the caller has the bit
// manipulation sets.
template <bool Shifting>
inline __attribute__((always_inline)) bool decodeCommonBlockInline(const uint8_t* data, int64_t length,
                                                                   CarriedBits* carried, const McuBlock& block,
                                                                   int32_t coefficients[64], uint64_t* nonzero) {
  if (!block.DC->DEFINED || !block.AC->DEFINED) return false;
  const uint16_t* const q = block.QUANT;
  int64_t position = carried->POSITION, count = carried->COUNT;
  uint64_t buffer = carried->BUFFER;
  // As many plain bytes in hand as fit, whatever is in hand: most blocks
  // then need no refill among their codes, where no branch predicts it.
  refillPlain(data, length, position, count, buffer);
  HuffmanValue dc = block.DCLOOKUP->WITHVALUE[buffer >> (64 - HUFFMANLOOKUPBITS)];
  if (uint64_t(int64_t(dc.TOTAL) - 1) >= uint64_t(count) &&
      !settleLonger(block.DCLOOKUP, buffer, count, DCSYMBOL, &dc))
    return false;
  const int64_t predictor = *block.PREDICTOR + dc.VALUE;
  coefficients[0] = saturate(predictor * int64_t(q[0]));
  CommonBits bits{buffer << dc.TOTAL, count - dc.TOTAL, position, coefficients[0] != 0 ? uint64_t(1) : 0};
#if defined(__x86_64__)
  if (!(Shifting ? commonAcShifting : commonAc)(data, length, block.ACLOOKUP, q, coefficients, &bits)) return false;
#else
  if (!commonAc(data, length, block.ACLOOKUP, q, coefficients, &bits)) return false;
#endif
  uint64_t mask = bits.MASK;
  if (!block.EVERYSTEPNONZERO)
    for (uint64_t written = mask & ~uint64_t(1); written != 0; written &= written - 1)
      if (coefficients[__builtin_ctzll(written)] == 0) mask &= ~(uint64_t(1) << __builtin_ctzll(written));
  *block.PREDICTOR = predictor;
  carried->POSITION = bits.POSITION;
  carried->COUNT = bits.COUNT;
  carried->BUFFER = bits.BUFFER;
  *nonzero = mask;
  return true;
}

}  // namespace

void carryBits(const RASTERJPEGENTROPYREADER* reader, CarriedBits* carried) {
  carried->POSITION = reader->POSITION;
  carried->COUNT = reader->BITCOUNT;
  carried->BUFFER = LocalBits::topAligned(reader->BITBUFFER, reader->BITCOUNT);
}

void storeCarriedBits(const CarriedBits* carried, RASTERJPEGENTROPYREADER* reader) {
  LocalBits bits(reader, *carried);
  bits.store();
}

bool decodeBlockCarried(RASTERJPEGENTROPYREADER* reader, CarriedBits* carried, const RASTERJPEGHUFFMANTABLE* dc,
                        const RASTERJPEGHUFFMANTABLE* ac, const HuffmanLookup* dcLookup, const HuffmanLookup* acLookup,
                        const uint16_t* quantisation, int64_t* predictor, int32_t coefficients[64], uint64_t* nonzero,
                        std::string* error) {
  return decodeBlockInline(reader, carried, dc, ac, dcLookup, acLookup, quantisation, false, predictor, coefficients,
                           nonzero, error);
}

bool RASTERJPEG_DECODEBLOCK(RASTERJPEGENTROPYREADER* reader, const RASTERJPEGHUFFMANTABLE* dc,
                            const RASTERJPEGHUFFMANTABLE* ac, const uint16_t quantisation[4][64], int64_t table,
                            int64_t* predictor, int32_t coefficients[64], std::string* error) {
  uint64_t nonzero = 0;
  return decodeBlockUsing(reader, dc, ac, nullptr, nullptr, quantisation, table, predictor, coefficients, &nonzero,
                          error);
}

bool decodeBlockUsing(RASTERJPEGENTROPYREADER* reader, const RASTERJPEGHUFFMANTABLE* dc,
                      const RASTERJPEGHUFFMANTABLE* ac, const HuffmanLookup* dcLookup, const HuffmanLookup* acLookup,
                      const uint16_t quantisation[4][64], int64_t table, int64_t* predictor, int32_t coefficients[64],
                      uint64_t* nonzero, std::string* error) {
  for (int i = 0; i < 64; ++i) coefficients[i] = 0;
  const uint16_t* q = quantisation[table];
  if (dcLookup && acLookup && dc && ac) {
    CarriedBits carried;
    carryBits(reader, &carried);
    if (!decodeBlockInline(reader, &carried, dc, ac, dcLookup, acLookup, q, false, predictor, coefficients, nonzero,
                           error))
      return false;
    storeCarriedBits(&carried, reader);
    return true;
  }
  int64_t t = 0, difference = 0;
  if (!decodeHuffmanFast(reader, dc, dcLookup, &t) || t > 16) return fail(error, MESSAGE_DCCODE);
  if (!RASTERJPEG_RECEIVEEXTENDED(reader, t, &difference)) return fail(error, MESSAGE_DCTRUNCATED);
  *predictor += difference;
  coefficients[0] = saturate(*predictor * int64_t(q[0]));
  // Each position is written once at most (k only grows), so the mask ends
  // up with exactly the coefficients that are not 0.
  uint64_t mask = coefficients[0] != 0 ? 1 : 0;
  for (int64_t k = 1; k <= 63;) {
    int64_t rs = 0, value = 0;
    if (!decodeHuffmanFast(reader, ac, acLookup, &rs)) return fail(error, MESSAGE_ACCODE);
    if (rs == 0) break;
    if (rs == 0xF0) {
      k += 16;
      continue;
    }
    const int64_t s = rs % 16, r = rs / 16;
    if (s == 0) return fail(error, MESSAGE_ACNOBITS);
    k += r;
    if (k > 63) return fail(error, MESSAGE_ACRUN);
    if (!RASTERJPEG_RECEIVEEXTENDED(reader, s, &value)) return fail(error, MESSAGE_ACTRUNCATED);
    const int position = RASTERJPEG_ZIGZAG[k];
    coefficients[position] = saturate(value * int64_t(q[k]));
    mask |= uint64_t(coefficients[position] != 0) << position;
    ++k;
  }
  *nonzero = mask;
  return true;
}

bool RASTERJPEG_CONSUMERESTART(RASTERJPEGENTROPYREADER* reader, int64_t expected) {
  reader->BITBUFFER = 0;
  reader->BITCOUNT = 0;
  if (reader->PENDINGMARKER != 0) {
    const int64_t marker = reader->PENDINGMARKER;
    reader->PENDINGMARKER = 0;
    return marker == expected;
  }
  int64_t at = reader->POSITION;
  if (at >= reader->LENGTH || reader->DATA[at] != 0xFF) return false;
  while (at < reader->LENGTH && reader->DATA[at] == 0xFF) ++at;
  if (at >= reader->LENGTH) return false;
  const int64_t marker = reader->DATA[at++];
  reader->POSITION = at;
  return marker == expected;
}

void RASTERJPEG_INVERSEDCT(const int32_t coefficients[64], uint8_t samples[64]) {
  inverseDctInto(coefficients, samples, 8);
}

namespace {

// Rows of samples as vectors of doubles (a scalar operand stands for equal
// lanes): four lanes, a row in two parts, where the processor has at most
// AVX2 (the compiler does each four as two SSE2 pairs without it), and eight,
// a row in one, with AVX-512. Each lane takes exactly the operations the
// scalar transform gives its sample, in the same order (the build never fuses
// a multiply into an add), so the lanes' results are the scalar results.
typedef double Lanes __attribute__((vector_size(32)));
typedef double EightLanes __attribute__((vector_size(64)));
typedef int32_t FourInts __attribute__((vector_size(16)));
typedef uint8_t FourBytes __attribute__((vector_size(4)));

template <typename Row, int Parts>
struct LaneCosines {
  static constexpr int WIDTH = 8 / Parts;
  Row BYFREQUENCY[8][Parts];  // cos(pi (2x + 1) u / 16): [u][x / WIDTH], lanes x % WIDTH
  double QUARTER[8][8];       // the same cosines [y][v] over 4, each exactly
  LaneCosines() {
    const CosineTable table;
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 8; ++x) BYFREQUENCY[u][x / WIDTH][x % WIDTH] = table.BYFREQUENCY[u][x];
    for (int y = 0; y < 8; ++y)
      for (int v = 0; v < 8; ++v) QUARTER[y][v] = table.VALUE[y][v] * 0.25;
  }
};

// s / 4 + 128, given s / 4, rounded to the nearest integer (ties to even)
// and clamped, a part of a row at a time. The sums stay below 2^37
// in magnitude (64 terms of at most 2^31 times a cosine), far inside the
// range where adding and taking away 1.5 x 2^52 rounds, so rasterRoundEven's
// guard never applies. The rounded values are whole, so clamping them into
// 0..255 and truncating gives clampSample's answer.
template <typename Row>
inline __attribute__((always_inline)) void roundSamples(Row* quarterSum) {
  const double magic = 6755399441055744.0;
  const Row zero = Row{}, top = zero + 255.0;
  Row rounded = ((*quarterSum + 128.0) + magic) - magic;
  rounded = rounded > zero ? rounded : zero;
  *quarterSum = rounded < top ? rounded : top;
}

#if defined(__x86_64__)
// s / 4 + 128, given s / 4, for a narrowing that rounds as it converts: a
// conversion to whole numbers in the current rounding mode (to the nearest,
// ties to even, as the addition of roundSamples rounds) and saturating packs
// into bytes. A value above 256 is taken down to 256, which packs to 255 as
// the value would; one below the 32-bit range converts to the most negative
// number, which packs to 0, as every negative value does. So the bytes are
// roundSamples' bytes. The wide unit's minimum answers `sample < 256 ?
// sample : 256` exactly (NaN and zeros included), in one operation. Not
// forced inline: it takes the wide unit, which only the wide transform has,
// and is inlined there.
inline __attribute__((target("avx2"))) void capSamples(Lanes* quarterSum) {
  *quarterSum = Lanes(_mm256_min_pd(_mm256_add_pd(__m256d(*quarterSum), _mm256_set1_pd(128.0)), _mm256_set1_pd(256.0)));
}

// roundSamples in the AVX-512 lanes, in fewer steps with the same answers:
// rounding to the nearest whole number, ties to even, in one step (as the
// addition and subtraction of 1.5 x 2^52 round sums this small), and the
// clamps as the unit's maximum and minimum, which answer the second operand
// where the comparisons are false (a NaN, and -0 against +0, give 0), as
// the selections of roundSamples do.
inline __attribute__((target("avx512f,avx512vl"))) void roundSamplesWidest(EightLanes* quarterSum) {
  const __m512d rounded = _mm512_roundscale_pd(_mm512_add_pd(__m512d(*quarterSum), _mm512_set1_pd(128.0)),
                                               _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  *quarterSum = EightLanes(_mm512_min_pd(_mm512_max_pd(rounded, _mm512_setzero_pd()), _mm512_set1_pd(255.0)));
}

// A coefficient row's horizontal sums in the AVX-512 lanes: the row's
// values converted to doubles in one step (each exactly as one at a time),
// and each taken from its lane for all eight, so that every term is the
// product and every sum the sum the scalar row takes, in its order.
template <int Columns>
inline __attribute__((target("avx512f,avx512vl"))) void widestRowSums(const int32_t* row,
                                                                      const EightLanes (*byFrequency)[1],
                                                                      EightLanes* sums) {
  const double c0 = 0.7071067811865476;
  const __m512d values = _mm512_cvtepi32_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row)));
  __m512d sum = _mm512_set1_pd(0.0 + c0 * _mm512_cvtsd_f64(values));
#pragma GCC unroll 8
  for (int u = 1; u < Columns; ++u)
    sum = _mm512_add_pd(sum, _mm512_mul_pd(_mm512_permutexvar_pd(_mm512_set1_epi64(u), values),
                                           __m512d(byFrequency[u][0])));
  *sums = EightLanes(sum);
}
#endif

// The rectangle of a block's coefficients that holds every one that is not
// 0 (bit 8v + u of `nonzero` for coefficient (v, u)): its first ROWS rows
// and first COLUMNS columns, 1 to 8 each.
struct CoefficientSpan {
  int ROWS, COLUMNS;
};

inline CoefficientSpan spanOf(uint64_t nonzero) {
  uint64_t columns = nonzero | nonzero >> 32;
  columns |= columns >> 16;
  columns = (columns | columns >> 8) & 0xFF;
  return CoefficientSpan{nonzero == 0 ? 1 : (63 - __builtin_clzll(nonzero)) / 8 + 1,
                         columns == 0 ? 1 : 32 - __builtin_clz(uint32_t(columns))};
}

// The transform of a block whose coefficients outside its first Rows rows
// and Columns columns are 0, for either width, its rounded rows left in
// `rounded`; the answer is their count, 1 (every row the same) or 8.
//
// A zero coefficient adds a zero product, which leaves a sum begun at +0
// exactly as it was (a sum of finite terms begun at +0 is never -0), and a
// row of zero coefficients gives a row of +0 whose products leave the
// vertical sums as they were. So the terms outside the span are left out and
// those inside it all taken, zero or not, without a branch for each; each sum
// still takes its terms in order, each term (C x F) x cos as defined. With
// the bounds known the sums stay in registers. `Capped`: the rows are left
// for a narrowing that rounds (capSamples), else rounded (roundSamples).
template <typename Row, int Parts, int Rows, int Columns, bool SideBySide, bool Capped = false>
inline __attribute__((always_inline)) int transformSpan(const int32_t coefficients[64],
                                                        const LaneCosines<Row, Parts>& cosine,
                                                        Row rounded[8][Parts]) {
  const double c0 = 0.7071067811865476;
  Row t[Rows][Parts];
#pragma GCC unroll 8
  for (int v = 0; v < Rows; ++v) {
    const int32_t* row = coefficients + v * 8;
#if defined(__x86_64__)
    if constexpr (std::is_same_v<Row, EightLanes>) {
      widestRowSums<Columns>(row, cosine.BYFREQUENCY, &t[v][0]);
      continue;
    }
#endif
    // Column 0 comes first, its cosines cos(0) = 1 exactly, so that its
    // term is C x F itself; the others' weight is 1, and 1 x F is F exactly.
    const double weighted = c0 * row[0];
    for (int p = 0; p < Parts; ++p) t[v][p] = Row{} + weighted;
#pragma GCC unroll 8
    for (int u = 1; u < Columns; ++u) {
      const double w = row[u];
      for (int p = 0; p < Parts; ++p) t[v][p] += w * cosine.BYFREQUENCY[u][p];
    }
  }
  // The vertical sums are taken over 4: scaling by a power of two is exact in
  // every product and sum (no value comes near the subnormal range), so each
  // is s / 4 exactly, and the cosines over 4 spare the division of each sum.
  // C x t does not depend on the output row, so it is taken once (1 x t is
  // t), and times the cosine of frequency 0, exactly 1, it is itself. So a
  // block without vertical frequencies has eight equal rows: one is computed.
  Row first[Parts];
  for (int p = 0; p < Parts; ++p) first[p] = (c0 * t[0][p]) * 0.25;
  constexpr int outputRows = Rows == 1 ? 1 : 8;
  // With the wide vector unit both parts of an output row are summed side by
  // side, so that each cosine is fetched once for the row; without it a part
  // is summed at a time (the extra registers would cost more than the
  // fetches). The sums and their order are the same either way.
  constexpr int Group = SideBySide ? Parts : 1;
#pragma GCC unroll 8
  for (int y = 0; y < outputRows; ++y)
    for (int p0 = 0; p0 < Parts; p0 += Group) {
      Row sum[Group];
#pragma GCC unroll 2
      for (int g = 0; g < Group; ++g) sum[g] = Row{} + first[p0 + g];
#pragma GCC unroll 8
      for (int v = 1; v < Rows; ++v) {
        const double weight = cosine.QUARTER[y][v];
#pragma GCC unroll 2
        for (int g = 0; g < Group; ++g) sum[g] += t[v][p0 + g] * weight;
      }
#pragma GCC unroll 2
      for (int g = 0; g < Group; ++g) {
        if constexpr (Capped)
          capSamples(&sum[g]);
#if defined(__x86_64__)
        else if constexpr (std::is_same_v<Row, EightLanes>)
          roundSamplesWidest(&sum[g]);
#endif
        else
          roundSamples(&sum[g]);
        rounded[y][p0 + g] = sum[g];
      }
    }
  return outputRows;
}

// The transforms of every span, one table for each group of lanes, indexed
// by 8 (ROWS - 1) + COLUMNS - 1.
template <typename Row, int Parts>
using SpanTransform = int (*)(const int32_t*, const LaneCosines<Row, Parts>&, Row (*)[Parts]);

template <typename Lanes, typename Row, int Parts, size_t... I>
constexpr std::array<SpanTransform<Row, Parts>, 64> spanTable(std::index_sequence<I...>) {
  return {{&Lanes::template run<int(I / 8) + 1, int(I % 8) + 1>...}};
}

// The cosines of each group of lanes, made as the program starts (nothing
// decodes before then): a table made on first use would put its guard and
// its making into every block's transform.
template <typename Row, int Parts>
struct SpanCosines {
  static const LaneCosines<Row, Parts> VALUES;
};
template <typename Row, int Parts>
const LaneCosines<Row, Parts> SpanCosines<Row, Parts>::VALUES;

template <typename Lanes, typename Row, int Parts>
inline __attribute__((always_inline)) int transformBySpan(const int32_t coefficients[64], uint64_t nonzero,
                                                          Row rounded[8][Parts]) {
  static constexpr std::array<SpanTransform<Row, Parts>, 64> table =
      spanTable<Lanes, Row, Parts>(std::make_index_sequence<64>());
  const LaneCosines<Row, Parts>& cosine = SpanCosines<Row, Parts>::VALUES;
  const CoefficientSpan span = spanOf(nonzero);
  return table[size_t(8 * (span.ROWS - 1) + span.COLUMNS - 1)](coefficients, cosine, rounded);
}

struct PortableLanes {
  static constexpr bool CAPPED = false;
  template <int Rows, int Columns>
  static int run(const int32_t* coefficients, const LaneCosines<Lanes, 2>& cosine, Lanes (*rounded)[2]) {
    return transformSpan<Lanes, 2, Rows, Columns, false>(coefficients, cosine, rounded);
  }
};

// A row part's four values as whole numbers: rounded ones (roundSamples)
// exactly, capped ones (capSamples) rounded in the conversion. Not forced
// inline: the capped form takes the wide unit, which only the wide
// transform's caller has, and is inlined there.
template <bool Capped>
inline FourInts wordsOf(const Lanes& rows) {
  return __builtin_convertvector(rows, FourInts);
}

#if defined(__x86_64__)
template <>
inline __attribute__((target("avx2"))) FourInts wordsOf<true>(const Lanes& rows) {
  return FourInts(_mm256_cvtpd_epi32(__m256d(rows)));
}
#endif

// Four values as bytes (saturated: within 0..255 they stay as they are).
template <bool Capped>
inline __attribute__((always_inline)) void storeFour(const Lanes& rows, uint8_t* samples) {
  const FourInts words = wordsOf<Capped>(rows);
#if defined(__x86_64__)
  // Two saturating packs (SSE2), which leave such values as they are.
  const __m128i packed = _mm_packs_epi32(__m128i(words), __m128i(words));
  const int32_t four = _mm_cvtsi128_si32(_mm_packus_epi16(packed, packed));
  std::memcpy(samples, &four, 4);
#else
  const FourBytes bytes = __builtin_convertvector(words, FourBytes);
  std::memcpy(samples, &bytes, 4);
#endif
}

// The four-lane transform with its rows narrowed into the block; every row
// copied from the first where they are all the same.
template <typename FourLanes>
inline __attribute__((always_inline)) void transformFour(const int32_t coefficients[64], uint64_t nonzero,
                                                         uint8_t* samples, int64_t stride) {
  Lanes rounded[8][2];
  const int rows = transformBySpan<FourLanes, Lanes, 2>(coefficients, nonzero, rounded);
#if defined(__x86_64__)
  if (rows == 8) {
    // Two rows at a time: each row's halves packed into one row of 16-bit
    // values, and two such rows into the bytes of both (saturating packs,
    // which leave values within 0..255 as they are).
    for (int y = 0; y < 8; y += 2) {
      const __m128i upper = _mm_packs_epi32(__m128i(wordsOf<FourLanes::CAPPED>(rounded[y][0])),
                                            __m128i(wordsOf<FourLanes::CAPPED>(rounded[y][1])));
      const __m128i lower = _mm_packs_epi32(__m128i(wordsOf<FourLanes::CAPPED>(rounded[y + 1][0])),
                                            __m128i(wordsOf<FourLanes::CAPPED>(rounded[y + 1][1])));
      const __m128i bytes = _mm_packus_epi16(upper, lower);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + y * stride), bytes);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + (y + 1) * stride), _mm_unpackhi_epi64(bytes, bytes));
    }
    return;
  }
#endif
  for (int y = 0; y < rows; ++y) {
    storeFour<FourLanes::CAPPED>(rounded[y][0], samples + y * stride);
    storeFour<FourLanes::CAPPED>(rounded[y][1], samples + y * stride + 4);
  }
  if (rows == 1)
    for (int y = 1; y < 8; ++y) std::memcpy(samples + y * stride, samples, 8);
}

void transformPortable(const int32_t coefficients[64], uint64_t nonzero, uint8_t* samples, int64_t stride) {
  transformFour<PortableLanes>(coefficients, nonzero, samples, stride);
}

#if defined(__x86_64__)
struct WideLanes {
  static constexpr bool CAPPED = true;
  template <int Rows, int Columns>
  __attribute__((target("avx2"))) static int run(const int32_t* coefficients, const LaneCosines<Lanes, 2>& cosine,
                                                 Lanes (*rounded)[2]) {
    return transformSpan<Lanes, 2, Rows, Columns, true, true>(coefficients, cosine, rounded);
  }
};

struct WidestLanes {
  template <int Rows, int Columns>
  __attribute__((target("avx512f,avx512vl"))) static int run(const int32_t* coefficients,
                                                             const LaneCosines<EightLanes, 1>& cosine,
                                                             EightLanes (*rounded)[1]) {
    return transformSpan<EightLanes, 1, Rows, Columns, true>(coefficients, cosine, rounded);
  }
};

__attribute__((target("avx2"))) void transformWide(const int32_t coefficients[64], uint64_t nonzero,
                                                     uint8_t* samples, int64_t stride) {
  transformFour<WideLanes>(coefficients, nonzero, samples, stride);
}

// The transform in single precision, eight samples a vector, with fused
// multiply-adds, and a bound on how far its sums can lie from the exact
// transform's: where every sample lies further from a rounding boundary (a
// half) than the bound, both round it alike, and its samples are the exact
// transform's; where any does not, it declines and the exact transform runs.
//
// The bound. Let E be each sum taken exactly with the exact transform's
// double cosines (s / 4 + 128), and A the sum of the coefficients'
// magnitudes. Every cosine and weight is at most 1, and at most 1/4 in the
// vertical pass. Each horizontal sum here takes at most C + 2 roundings per
// term (its cosine and coefficient rounded to floats, at most C fused steps
// and sums, in whatever order its terms are added), so it
// lies within (C + 2) u of its row's magnitudes (u = 2^-24, the unit
// roundoff, taken over 1 - n u, which the slack below covers); each vertical
// sum starts at 128 and takes at most R + 1 roundings per term (in whatever
// order its terms are added, so long as none takes more), so it lies
// within (R + 1) u (128 + A / 4) of the exact sum of its rounded inputs, and
// those lie within (C + 2) u A / 4 of E. With R, C <= 8 the whole lies within
// (128 (R + 1) + 4.75 A) u of E. The exact transform's own sums lie within
// about 2^-50 (128 + A) of E. The margin taken, (130 (R + 1) + 4.8 A) u,
// covers both, A's own rounding as it is summed in floats, and the rounding
// of 0.5 less the margin, with room to spare. A sample is safe when its
// distance from the nearest whole number is below 0.5 less the margin: then
// the exact sum lies on the same side of every half, so both round to the
// same whole number, and clamp it alike. Sums beyond 2^23 are whole numbers
// here, but then A makes the margin exceed 0.5, so no sample is safe. A NaN
// never compares below, so it declines too.
struct FloatCosines {
  alignas(32) float BYFREQUENCY[8][8];  // [u][x]: C(u) cos(pi (2x + 1) u / 16), the exact transform's doubles rounded
  float QUARTER[8][8];                  // [y][v]: C(v) cos(pi (2y + 1) v / 16) / 4, the same
  // The same laid out for the AVX-512 lanes, two rows of samples a vector:
  // each frequency's row twice, and the vertical weights of rows 2p and
  // 2p + 1 each across eight lanes.
  alignas(64) float BYFREQUENCYTWICE[8][16];  // [u][x mod 8]
  alignas(64) float QUARTERPAIRS[4][8][16];   // [p][v]: QUARTER[2p][v] eight times, QUARTER[2p + 1][v] eight times
  // The weights of columns 0 to 3 for two rows a vector: each frequency's
  // first four, twice.
  alignas(32) float BYFREQUENCYHALVES[8][8];  // [u][x mod 4]
  FloatCosines() {
    const double c0 = 0.7071067811865476;
    const CosineTable table;
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 8; ++x) BYFREQUENCY[u][x] = float(u == 0 ? c0 : table.BYFREQUENCY[u][x]);
    for (int y = 0; y < 8; ++y)
      for (int v = 0; v < 8; ++v) QUARTER[y][v] = float(v == 0 ? c0 * 0.25 : table.VALUE[y][v] * 0.25);
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 16; ++x) BYFREQUENCYTWICE[u][x] = BYFREQUENCY[u][x % 8];
    for (int p = 0; p < 4; ++p)
      for (int v = 0; v < 8; ++v)
        for (int x = 0; x < 16; ++x) QUARTERPAIRS[p][v][x] = QUARTER[2 * p + x / 8][v];
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 8; ++x) BYFREQUENCYHALVES[u][x] = BYFREQUENCY[u][x % 4];
  }
};

// Made as the program starts, as the double cosines are (SpanCosines).
const FloatCosines floatCosines;

// The block's first Rows rows converted to floats and kept, so that each
// coefficient is broadcast into every lane as it is loaded, ready for its
// products: where taking it from its converted row would be two shuffles,
// and converting it where it is broadcast a step more for each. The answer
// is the sum of their magnitudes, lane by lane.
template <int Rows>
inline __attribute__((always_inline, target("avx2"))) __m256 convertedRows(const int32_t* coefficients,
                                                                          float (*converted)[8]) {
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  __m256 total = _mm256_setzero_ps();
#pragma GCC unroll 8
  for (int v = 0; v < Rows; ++v) {
    const __m256 row = _mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(coefficients + v * 8)));
    _mm256_store_ps(converted[v], row);
    total = _mm256_add_ps(total, _mm256_and_ps(row, magnitude));
  }
  // Read back from memory: left to itself the compiler takes them from the
  // rows by the shuffles.
  asm volatile("" : : "m"(*converted) : "memory");
  return total;
}

// The bound's margin for Rows rows, given the magnitudes' lanes.
template <int Rows>
inline __attribute__((always_inline, target("avx2"))) float spanMargin(__m256 total) {
  __m128 a = _mm_add_ps(_mm256_castps256_ps128(total), _mm256_extractf128_ps(total, 1));
  a = _mm_add_ps(a, _mm_movehl_ps(a, a));
  a = _mm_add_ss(a, _mm_shuffle_ps(a, a, 1));
  return (130.0f * (Rows + 1) + 4.8f * _mm_cvtss_f32(a)) * 0x1p-24f;
}

// Whole values, converted exactly, saturated into bytes as the exact
// transform's are: below 0 gives 0, above 255 gives 255. Each pack works
// within the halves of the lanes; the last step puts each row's two halves
// together.
inline __attribute__((always_inline, target("avx2"))) void storeWholeRows(const __m256i words[8], uint8_t* samples,
                                                                          int64_t stride) {
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
#pragma GCC unroll 2
  for (int y = 0; y < 8; y += 4) {
    const __m256i upper = _mm256_packs_epi32(words[y], words[y + 1]);
    const __m256i lower = _mm256_packs_epi32(words[y + 2], words[y + 3]);
    const __m256i rows = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(upper, lower), order);
    const __m128i first = _mm256_castsi256_si128(rows), second = _mm256_extracti128_si256(rows, 1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + y * stride), first);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + (y + 1) * stride), _mm_unpackhi_epi64(first, first));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + (y + 2) * stride), second);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + (y + 3) * stride), _mm_unpackhi_epi64(second, second));
  }
}

// The horizontal sums of the block's first Rows rows (an even number), two
// rows a vector, into `t`. A row's columns x and 7 - x take the same
// products at an even frequency and their negations at an odd one (so are
// the single-precision cosines; the exact transform's lie a few units of
// their last place from so), so for two rows side by side the even and the
// odd sums of columns 0 to 3 are taken, each coefficient set across its
// row's four lanes by a shuffle, and their sum and difference (its lanes
// reversed) are the rows' eight sums: half the products of a sum for each
// sample, and the coefficients kept in registers. Each term takes at most
// C / 2 + 3 roundings (its cosine, its coefficient, the fused steps of its
// half and the last sum), within the bound's C + 2. The answer is the sum of
// the coefficients' magnitudes, lane by lane.
template <int Rows, int Columns>
inline __attribute__((always_inline, target("avx2,fma"))) __m256 pairedRowSums(const int32_t* coefficients,
                                                                               __m256* t) {
  static_assert(Rows % 2 == 0 && (Columns == 4 || Columns == 8), "rows in pairs, columns in halves");
  const FloatCosines& cosine = floatCosines;
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  __m256 total = _mm256_setzero_ps();
  // Columns 4h to 4h + 3 of rows v and v + 1, side by side.
  const auto quarter = [&](int v, int h) __attribute__((always_inline, target("avx2"))) {
    const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + v * 8 + 4 * h));
    const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + v * 8 + 8 + 4 * h));
    const __m256 pair = _mm256_cvtepi32_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(upper), lower, 1));
    total = _mm256_add_ps(total, _mm256_and_ps(pair, magnitude));
    return pair;
  };
#pragma GCC unroll 4
  for (int v = 0; v < Rows; v += 2) {
    const __m256 first = quarter(v, 0);
    __m256 even = _mm256_mul_ps(_mm256_permute_ps(first, 0x00), _mm256_load_ps(cosine.BYFREQUENCYHALVES[0]));
    __m256 odd = _mm256_mul_ps(_mm256_permute_ps(first, 0x55), _mm256_load_ps(cosine.BYFREQUENCYHALVES[1]));
    even = _mm256_fmadd_ps(_mm256_permute_ps(first, 0xAA), _mm256_load_ps(cosine.BYFREQUENCYHALVES[2]), even);
    odd = _mm256_fmadd_ps(_mm256_permute_ps(first, 0xFF), _mm256_load_ps(cosine.BYFREQUENCYHALVES[3]), odd);
    if constexpr (Columns == 8) {
      const __m256 second = quarter(v, 1);
      even = _mm256_fmadd_ps(_mm256_permute_ps(second, 0x00), _mm256_load_ps(cosine.BYFREQUENCYHALVES[4]), even);
      odd = _mm256_fmadd_ps(_mm256_permute_ps(second, 0x55), _mm256_load_ps(cosine.BYFREQUENCYHALVES[5]), odd);
      even = _mm256_fmadd_ps(_mm256_permute_ps(second, 0xAA), _mm256_load_ps(cosine.BYFREQUENCYHALVES[6]), even);
      odd = _mm256_fmadd_ps(_mm256_permute_ps(second, 0xFF), _mm256_load_ps(cosine.BYFREQUENCYHALVES[7]), odd);
    }
    // Columns 0 to 3 of both rows, then 7 down to 4 reversed into 4 to 7.
    const __m256 left = _mm256_add_ps(even, odd), right = _mm256_permute_ps(_mm256_sub_ps(even, odd), 0x1B);
    t[v] = _mm256_permute2f128_ps(left, right, 0x20);
    t[v + 1] = _mm256_permute2f128_ps(left, right, 0x31);
  }
  return total;
}

template <int Rows, int Columns>
inline __attribute__((always_inline, target("avx2,fma"))) bool checkedFloatSpanInline(const int32_t* coefficients,
                                                                                     uint8_t* samples,
                                                                                     int64_t stride) {
  const FloatCosines& cosine = floatCosines;
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  if constexpr (Rows == 1) {
    // A block without vertical frequencies has eight equal rows: one is made.
    alignas(32) float converted[1][8];
    const __m256 rounding = _mm256_set1_ps(0.5f - spanMargin<Rows>(convertedRows<1>(coefficients, converted)));
    __m256 t = _mm256_mul_ps(_mm256_set1_ps(converted[0][0]), _mm256_load_ps(cosine.BYFREQUENCY[0]));
#pragma GCC unroll 8
    for (int u = 1; u < Columns; ++u)
      t = _mm256_fmadd_ps(_mm256_set1_ps(converted[0][u]), _mm256_load_ps(cosine.BYFREQUENCY[u]), t);
    const __m256 sum = _mm256_fmadd_ps(_mm256_set1_ps(cosine.QUARTER[0][0]), t, _mm256_set1_ps(128.0f));
    const __m256 rounded = _mm256_round_ps(sum, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256 farthest = _mm256_and_ps(_mm256_sub_ps(sum, rounded), magnitude);
    if (_mm256_movemask_ps(_mm256_cmp_ps(farthest, rounding, _CMP_LT_OQ)) != 0xFF) return false;
    const __m256i words = _mm256_cvttps_epi32(rounded);
    const __m128i shorts = _mm_packs_epi32(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    const __m128i bytes = _mm_packus_epi16(shorts, shorts);
    for (int y = 0; y < 8; ++y) _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + y * stride), bytes);
    return true;
  } else {
    __m256 t[Rows];
    const __m256 rounding = _mm256_set1_ps(0.5f - spanMargin<Rows>(pairedRowSums<Rows, Columns>(coefficients, t)));
    // Rows y and 7 - y by their even and odd frequencies: a weight of row
    // 7 - y is that of row y, negated at an odd frequency, so each pair of
    // rows takes the two sums once, and their sum and difference are the
    // rows: half the products of a sum for each row. Each term still takes
    // no more roundings than the bound counts (its weight, at most Rows / 2
    // fused steps and the last sum, against Rows + 1), and a weight of row
    // y, so mirrored, lies within a rounding of the exact transform's weight
    // of row 7 - y (whose cosine lies a few units of its last place from the
    // mirrored one's), far inside the margin's slack: the bound holds of
    // these sums too.
    __m256 rounded[8];
    __m256 farthest = _mm256_setzero_ps(), farthestLower = _mm256_setzero_ps();
#pragma GCC unroll 4
    for (int y = 0; y < 4; ++y) {
      __m256 even = _mm256_set1_ps(128.0f), odd = _mm256_mul_ps(_mm256_set1_ps(cosine.QUARTER[y][1]), t[1]);
#pragma GCC unroll 4
      for (int v = 0; v < Rows; v += 2) even = _mm256_fmadd_ps(_mm256_set1_ps(cosine.QUARTER[y][v]), t[v], even);
#pragma GCC unroll 4
      for (int v = 3; v < Rows; v += 2) odd = _mm256_fmadd_ps(_mm256_set1_ps(cosine.QUARTER[y][v]), t[v], odd);
      const __m256 upper = _mm256_add_ps(even, odd), lower = _mm256_sub_ps(even, odd);
      rounded[y] = _mm256_round_ps(upper, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
      rounded[7 - y] = _mm256_round_ps(lower, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
      farthest = _mm256_max_ps(farthest, _mm256_and_ps(_mm256_sub_ps(upper, rounded[y]), magnitude));
      farthestLower = _mm256_max_ps(farthestLower, _mm256_and_ps(_mm256_sub_ps(lower, rounded[7 - y]), magnitude));
    }
    const __m256 safe = _mm256_cmp_ps(_mm256_max_ps(farthest, farthestLower), rounding, _CMP_LT_OQ);
    if (_mm256_movemask_ps(safe) != 0xFF) return false;
    __m256i words[8];
#pragma GCC unroll 8
    for (int y = 0; y < 8; ++y) words[y] = _mm256_cvttps_epi32(rounded[y]);
    storeWholeRows(words, samples, stride);
    return true;
  }
}

template <int Rows, int Columns>
__attribute__((target("avx2,fma"))) bool checkedFloatSpan(const int32_t* coefficients, uint8_t* samples,
                                                         int64_t stride) {
  return checkedFloatSpanInline<Rows, Columns>(coefficients, samples, stride);
}

// checkedFloatSpan in the AVX-512 lanes, two rows of samples a vector: each
// of its sums takes its terms one by one, in their order, where
// checkedFloatSpan takes the even and the odd frequencies apart; the same
// bound holds of both, so where either answers, its samples are the exact
// transform's.
// A block without vertical frequencies makes its one row as
// checkedFloatSpan does.
template <int Rows, int Columns>
__attribute__((target("avx2,fma,avx512f,avx512vl"))) bool checkedFloatSpanWidest(const int32_t* coefficients,
                                                                                 uint8_t* samples, int64_t stride) {
  if constexpr (Rows == 1) {
    return checkedFloatSpanInline<Rows, Columns>(coefficients, samples, stride);
  } else {
    const FloatCosines& cosine = floatCosines;
    alignas(32) float converted[Rows][8];
    const __m256 total = convertedRows<Rows>(coefficients, converted);
    // Each row's horizontal sums in both halves of its vector.
    __m512 t[Rows];
#pragma GCC unroll 8
    for (int v = 0; v < Rows; ++v) {
      t[v] = _mm512_mul_ps(_mm512_set1_ps(converted[v][0]), _mm512_load_ps(cosine.BYFREQUENCYTWICE[0]));
#pragma GCC unroll 8
      for (int u = 1; u < Columns; ++u)
        t[v] = _mm512_fmadd_ps(_mm512_set1_ps(converted[v][u]), _mm512_load_ps(cosine.BYFREQUENCYTWICE[u]), t[v]);
    }
    __m512 rounded[4];
    __m512 farthest = _mm512_setzero_ps();
#pragma GCC unroll 4
    for (int p = 0; p < 4; ++p) {
      __m512 sum = _mm512_set1_ps(128.0f);
#pragma GCC unroll 8
      for (int v = 0; v < Rows; ++v) sum = _mm512_fmadd_ps(_mm512_load_ps(cosine.QUARTERPAIRS[p][v]), t[v], sum);
      rounded[p] = _mm512_roundscale_ps(sum, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
      farthest = _mm512_max_ps(farthest, _mm512_abs_ps(_mm512_sub_ps(sum, rounded[p])));
    }
    if (_mm512_cmp_ps_mask(farthest, _mm512_set1_ps(0.5f - spanMargin<Rows>(total)), _CMP_LT_OQ) != 0xFFFF)
      return false;
    // Each pair's rows apart.
    __m256i words[8];
#pragma GCC unroll 4
    for (int p = 0; p < 4; ++p) {
      const __m512i pair = _mm512_cvttps_epi32(rounded[p]);
      words[2 * p] = _mm512_castsi512_si256(pair);
      words[2 * p + 1] = _mm512_extracti64x4_epi64(pair, 1);
    }
    storeWholeRows(words, samples, stride);
    return true;
  }
}

using CheckedSpan = bool (*)(const int32_t*, uint8_t*, int64_t);

// Made as the program starts, as the cosines are: a value made on first use
// would put its guard into every block's transform.
// The processor's features asked after they are read, whatever runs first.
const bool floatTransformAvailableValue =
    (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));

inline bool floatTransformAvailable() { return floatTransformAvailableValue; }

// The checked transform of the block's span, in the AVX-512 lanes or the
// AVX2 ones. The span is taken up to 4 or 8 columns and 1, 4 or 8 rows: a
// bound for more terms than the block has holds for it too (each further
// term adds an exact zero product), and a choice among six transforms is
// foreseen where one among sixty-four was missed, which cost more than the
// products saved.
inline bool floatSpan(const int32_t coefficients[64], uint64_t nonzero, uint8_t* samples, int64_t stride,
                      bool widest) {
  static constexpr CheckedSpan table[2][6] = {
      {&checkedFloatSpan<1, 4>, &checkedFloatSpan<1, 8>, &checkedFloatSpan<4, 4>, &checkedFloatSpan<4, 8>,
       &checkedFloatSpan<8, 4>, &checkedFloatSpan<8, 8>},
      {&checkedFloatSpanWidest<1, 4>, &checkedFloatSpanWidest<1, 8>, &checkedFloatSpanWidest<4, 4>,
       &checkedFloatSpanWidest<4, 8>, &checkedFloatSpanWidest<8, 4>, &checkedFloatSpanWidest<8, 8>}};
  const CoefficientSpan span = spanOf(nonzero);
  const int down = span.ROWS < 2 ? 0 : span.ROWS <= 4 ? 1 : 2, across = span.COLUMNS <= 4 ? 0 : 1;
  return table[widest ? 1 : 0][2 * down + across](coefficients, samples, stride);
}

__attribute__((target("avx512f,avx512vl"))) void transformWidest(const int32_t coefficients[64], uint64_t nonzero,
                                                                 uint8_t* samples, int64_t stride) {
  EightLanes rounded[8][1];
  const int rows = transformBySpan<WidestLanes, EightLanes, 1>(coefficients, nonzero, rounded);
  // Whole values within 0..255: converted exactly, then narrowed to bytes.
  for (int y = 0; y < rows; ++y)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + y * stride),
                     _mm256_cvtepi32_epi8(_mm512_cvttpd_epi32(__m512d(rounded[y][0]))));
  if (rows == 1)
    for (int y = 1; y < 8; ++y) std::memcpy(samples + y * stride, samples, 8);
}

int widestAvailable() {
  // The widest lanes' entropy loop takes the bit manipulation sets too, and
  // their colour the byte and word instructions, which every processor with
  // AVX-512 has.
  static const int widest = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f")) &&
                                    __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw") &&
                                    __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")
                                ? 2
                            : __builtin_cpu_supports("avx2") ? 1
                                                             : 0;
  return widest;
}
#else
void transformWide(const int32_t coefficients[64], uint64_t nonzero, uint8_t* samples, int64_t stride) {
  transformFour<PortableLanes>(coefficients, nonzero, samples, stride);
}
int widestAvailable() { return 0; }
#endif

// -1: the lanes a decode takes by default, once asked.
int lanesChoice = -1;

}  // namespace

int rasterJpegWidestLanes() { return widestAvailable(); }

int rasterJpegPreferredLanes() { return widestAvailable() < 1 ? widestAvailable() : 1; }

bool rasterJpegUseLanes(int level) {
  if (level < 0 || level > widestAvailable()) return false;
  lanesChoice = level;
  return true;
}

int rasterJpegLanes() {
  if (lanesChoice < 0) lanesChoice = rasterJpegPreferredLanes();
  return lanesChoice;
}

void inverseDctInto(const int32_t coefficients[64], uint8_t* samples, int64_t stride) {
  uint64_t nonzero = 0;
  for (int i = 0; i < 64; ++i) nonzero |= uint64_t(coefficients[i] != 0) << i;
  inverseDctMasked(coefficients, nonzero, samples, stride);
}

bool inverseDctFloatChecked(const int32_t coefficients[64], uint64_t nonzero, uint8_t* samples, int64_t stride) {
#if defined(__x86_64__)
  return floatTransformAvailable() && floatSpan(coefficients, nonzero, samples, stride, rasterJpegLanes() == 2);
#else
  (void)coefficients;
  (void)nonzero;
  (void)samples;
  (void)stride;
  return false;
#endif
}

void inverseDctMasked(const int32_t coefficients[64], uint64_t nonzero, uint8_t* samples, int64_t stride) {
  if ((nonzero & ~uint64_t(1)) == 0) {
    const uint8_t sample = dcOnlySample(coefficients[0]);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) samples[y * stride + x] = sample;
    return;
  }
  const int lanes = rasterJpegLanes();
#if defined(__x86_64__)
  if (lanes >= 1 && floatTransformAvailable() && floatSpan(coefficients, nonzero, samples, stride, lanes == 2)) return;
  if (lanes == 2) return transformWidest(coefficients, nonzero, samples, stride);
#endif
  if (lanes == 1)
    transformWide(coefficients, nonzero, samples, stride);
  else
    transformPortable(coefficients, nonzero, samples, stride);
}

namespace {

// The block's coefficients back to 0 for the next: a few wide stores cost
// less than a store for each nonzero one and a loop whose end is not known.
// The stores are written out: left to the compiler, the clearing of 256 bytes
// becomes a string instruction that costs more to start than the stores.
inline __attribute__((always_inline)) void clearCoefficients(int32_t coefficients[64]) {
#if defined(__x86_64__)
  const __m128i zero = _mm_setzero_si128();
#pragma GCC unroll 16
  for (int i = 0; i < 64; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(coefficients + i), zero);
#else
  std::memset(coefficients, 0, 64 * sizeof(int32_t));
#endif
}

// The restart step between MCUs of the fast path.
inline McuRowResult afterMcu(RASTERJPEGENTROPYREADER* reader, CarriedBits* carried, McuScan* scan) {
  ++scan->MCUS;
  if (scan->RESTARTINTERVAL > 0 && scan->MCUS % scan->RESTARTINTERVAL == 0 && scan->MCUS < scan->TOTAL) {
    storeCarriedBits(carried, reader);
    if (!RASTERJPEG_CONSUMERESTART(reader, 0xD0 + scan->RESTARTS % 8)) return McuRowResult::RESTARTFAILED;
    carryBits(reader, carried);
    ++scan->RESTARTS;
    for (int64_t& p : scan->PREDICTORS) p = 0;
  }
  return McuRowResult::DONE;
}

}  // namespace

namespace {

// One block of decodeMcuRowCarried's, apart from the MCU loop: the entropy
// loop then has every register to itself, and keeps its state in them.
__attribute__((noinline)) bool decodeMcuBlock(RASTERJPEGENTROPYREADER* reader, CarriedBits* carried,
                                              const McuBlock& block, int32_t coefficients[64], uint64_t* nonzero,
                                              std::string* error) {
  return decodeBlockInline(reader, carried, block.DC, block.AC, block.DCLOOKUP, block.ACLOOKUP, block.QUANT,
                           block.EVERYSTEPNONZERO != 0, block.PREDICTOR, coefficients, nonzero, error);
}

#if defined(__x86_64__)
// decodeMcuBlock with the bit manipulation sets, where the processor has them
// (every one with AVX-512 does): each variable shift a single step that
// leaves the flags and the count register alone. Apart from the MCU loop and
// the transform, as decodeMcuBlock is, so that the entropy loop keeps its
// state in registers.
__attribute__((noinline, target("bmi,bmi2"))) bool decodeMcuBlockShifting(RASTERJPEGENTROPYREADER* reader,
                                                                        CarriedBits* carried, const McuBlock& block,
                                                                        int32_t coefficients[64], uint64_t* nonzero,
                                                                        std::string* error) {
  return decodeBlockInline(reader, carried, block.DC, block.AC, block.DCLOOKUP, block.ACLOOKUP, block.QUANT,
                           block.EVERYSTEPNONZERO != 0, block.PREDICTOR, coefficients, nonzero, error);
}
#endif

// A block of the common kind by the short decoder; any other from the same
// state by the whole one, which words a failure.
template <bool Shifting>
inline __attribute__((always_inline)) bool decodeMcuBlockEither(RASTERJPEGENTROPYREADER* reader, CarriedBits* carried,
                                                                const McuBlock& block, int32_t coefficients[64],
                                                                uint64_t* nonzero, std::string* error) {
  if (decodeCommonBlockInline<Shifting>(reader->DATA, reader->LENGTH, carried, block, coefficients, nonzero))
    return true;
  clearCoefficients(coefficients);
#if defined(__x86_64__)
  return Shifting ? decodeMcuBlockShifting(reader, carried, block, coefficients, nonzero, error)
                  : decodeMcuBlock(reader, carried, block, coefficients, nonzero, error);
#else
  return decodeMcuBlock(reader, carried, block, coefficients, nonzero, error);
#endif
}

// The processor has the bit manipulation sets.
bool bitShiftsAvailable() {
#if defined(__x86_64__)
  static const bool available = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  return available;
#else
  return false;
#endif
}

// The MCU row, inlined into its two forms below.
template <bool Shifting>
inline __attribute__((always_inline)) McuRowResult mcuRowCarried(RASTERJPEGENTROPYREADER* reader,
                                                                 CarriedBits* carried, const McuBlock* blocks,
                                                                 int64_t blockCount, int64_t across, McuScan* scan,
                                                                 int32_t coefficients[64], std::string* error) {
  uint64_t nonzero = 0;
#if defined(__x86_64__)
  // inverseDctMasked's first choice for a block that is not its DC alone.
  const int lanes = rasterJpegLanes();
  const bool singlePrecision = lanes >= 1 && floatTransformAvailable();
#endif
  for (int64_t mx = 0; mx < across; ++mx) {
    for (int64_t b = 0; b < blockCount; ++b) {
      const McuBlock& block = blocks[b];
      if (!decodeMcuBlockEither<Shifting>(reader, carried, block, coefficients, &nonzero, error))
        return McuRowResult::BLOCKFAILED;
      // inverseDctMasked's choices taken here: the single-precision transform
      // where it may answer, and the exact one of its lanes where it declines.
      uint8_t* const samples = block.TARGET + mx * block.STEP;
#if defined(__x86_64__)
      if (singlePrecision && (nonzero & ~uint64_t(1)) != 0) {
        if (!floatSpan(coefficients, nonzero, samples, block.STRIDE, lanes == 2)) {
          if (lanes == 2)
            transformWidest(coefficients, nonzero, samples, block.STRIDE);
          else
            transformWide(coefficients, nonzero, samples, block.STRIDE);
        }
      } else
#endif
        inverseDctMasked(coefficients, nonzero, samples, block.STRIDE);
      clearCoefficients(coefficients);
    }
    const McuRowResult next = afterMcu(reader, carried, scan);
    if (next != McuRowResult::DONE) return next;
  }
  return McuRowResult::DONE;
}

// The MCU row in its two forms, each with the block decoder's common pass
// inlined in the instruction sets it may take: as a call of its own for each
// block the pass cost more than its work saved.
__attribute__((noinline)) McuRowResult mcuRowPlain(RASTERJPEGENTROPYREADER* reader, CarriedBits* carried,
                                                   const McuBlock* blocks, int64_t blockCount, int64_t across,
                                                   McuScan* scan, int32_t coefficients[64], std::string* error) {
  return mcuRowCarried<false>(reader, carried, blocks, blockCount, across, scan, coefficients, error);
}

#if defined(__x86_64__)
__attribute__((noinline, target("bmi,bmi2"))) McuRowResult mcuRowShifting(
    RASTERJPEGENTROPYREADER* reader, CarriedBits* carried, const McuBlock* blocks, int64_t blockCount, int64_t across,
    McuScan* scan, int32_t coefficients[64], std::string* error) {
  return mcuRowCarried<true>(reader, carried, blocks, blockCount, across, scan, coefficients, error);
}
#else
McuRowResult mcuRowShifting(RASTERJPEGENTROPYREADER* reader, CarriedBits* carried, const McuBlock* blocks,
                            int64_t blockCount, int64_t across, McuScan* scan, int32_t coefficients[64],
                            std::string* error) {
  return mcuRowPlain(reader, carried, blocks, blockCount, across, scan, coefficients, error);
}
#endif

}  // namespace

McuRowResult decodeMcuRowCarried(RASTERJPEGENTROPYREADER* reader, CarriedBits* carried, const McuBlock* blocks,
                                 int64_t blockCount, int64_t across, McuScan* scan, int32_t coefficients[64],
                                 std::string* error) {
  // The portable lanes keep the plain block decoder, so that both are run.
  return rasterJpegLanes() >= 1 && bitShiftsAvailable()
             ? mcuRowShifting(reader, carried, blocks, blockCount, across, scan, coefficients, error)
             : mcuRowPlain(reader, carried, blocks, blockCount, across, scan, coefficients, error);
}

#if defined(__x86_64__)
namespace {

// The block's eight rows of samples as the AVX-512 transform rounds them:
// whole doubles within 0..255, the values it narrows into bytes.
__attribute__((target("avx512f,avx512vl"))) inline void transformRowsWidest(const int32_t coefficients[64],
                                                                            uint64_t nonzero,
                                                                            EightLanes rows[8][1]) {
  if ((nonzero & ~uint64_t(1)) == 0) {
    // inverseDctMasked's DC-only sample.
    const __m512d sample = _mm512_set1_pd(double(dcOnlySample(coefficients[0])));
    for (int y = 0; y < 8; ++y) rows[y][0] = EightLanes(sample);
    return;
  }
  // The transform's rows straight into the block's, the first copied
  // where they are all the same.
  if (transformBySpan<WidestLanes, EightLanes, 1>(coefficients, nonzero, rows) == 1)
    for (int y = 1; y < 8; ++y) rows[y][0] = rows[0][0];
}

// The pixels of an MCU of 1 x Down luma blocks and one block of each chroma
// component, `rows` rows (pitch words apart) and `visible` columns of it:
// whole MCUs are stored without a mask, the shape known.
template <int Down>
__attribute__((target("avx512f,avx512vl"))) inline void mcuPixelsWidest(const EightLanes luma[2][8][1],
                                                                        const EightLanes chroma[2][8][1],
                                                                        uint32_t* out, int64_t pitch, int64_t rows,
                                                                        int64_t visible) {
  const bool whole = rows >= 8 * Down && visible >= 8;
  const __mmask8 columns = visible >= 8 ? __mmask8(0xFF) : __mmask8((1u << visible) - 1);
  for (int cy = 0; cy < 8; ++cy) {
    const ColourTermsAvx512 terms = colourTermsAvx512(__m512d(chroma[0][cy][0]), __m512d(chroma[1][cy][0]));
    for (int v = 0; v < Down; ++v) {
      const int y = cy * Down + v;
      if (!whole && y >= rows) break;
      const __m256i words = colourWordsAvx512(__m512d(luma[y / 8][y % 8][0]), terms);
      uint32_t* at = out + y * pitch;
      if (whole)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), words);
      else
        _mm256_mask_storeu_epi32(at, columns, words);
    }
  }
}

}  // namespace

__attribute__((target("avx512f,avx512vl,bmi,bmi2"))) McuRowResult decodeMcuRowColour(
    RASTERJPEGENTROPYREADER* reader, CarriedBits* carried, const McuBlock* blocks, int64_t lumaDown, int64_t across,
    McuScan* scan, const McuPixels* pixels, std::string* error) {
  // The block's coefficients in the frame: its address takes no register in
  // the entropy loop.
  alignas(64) int32_t coefficients[64] = {};
  const int64_t blockCount = lumaDown + 2;
  const int64_t pitch = pixels->PITCH, rows = pixels->ROWS;
  uint64_t nonzero = 0;
  for (int64_t mx = 0; mx < across; ++mx) {
    EightLanes luma[2][8][1], chroma[2][8][1];
    int64_t lumaBlocks = 0;
    for (int64_t b = 0; b < blockCount; ++b) {
      const McuBlock& block = blocks[b];
      if (!decodeMcuBlockEither<true>(reader, carried, block, coefficients, &nonzero, error))
        return McuRowResult::BLOCKFAILED;
      // A component's blocks come row by row within the MCU.
      transformRowsWidest(coefficients, nonzero, block.COMPONENT == 0 ? luma[lumaBlocks++] : chroma[block.COMPONENT - 1]);
      clearCoefficients(coefficients);
    }
    // The MCU's pixels; the last MCU of a row keeps only the picture's
    // columns, the last MCU row only its rows.
    uint32_t* out = pixels->PIXELS + mx * 8;
    const int64_t visible = pixels->WIDTH - mx * 8;
    if (lumaDown == 1)
      mcuPixelsWidest<1>(luma, chroma, out, pitch, rows, visible);
    else
      mcuPixelsWidest<2>(luma, chroma, out, pitch, rows, visible);
    const McuRowResult next = afterMcu(reader, carried, scan);
    if (next != McuRowResult::DONE) return next;
  }
  return McuRowResult::DONE;
}
#else
McuRowResult decodeMcuRowColour(RASTERJPEGENTROPYREADER*, CarriedBits*, const McuBlock*, int64_t, int64_t, McuScan*,
                                const McuPixels*, std::string*) {
  return McuRowResult::BLOCKFAILED;  // never asked for without AVX-512
}
#endif

void inverseDctLiteral(const int32_t coefficients[64], uint8_t samples[64]) {
  bool dcOnly = true;
  for (int i = 1; i < 64 && dcOnly; ++i) dcOnly = coefficients[i] == 0;
  if (dcOnly) {
    RASTERJPEG_INVERSEDCT(coefficients, samples);
    return;
  }
  inverseDctFormula(coefficients, samples);
}

void inverseDctFormula(const int32_t coefficients[64], uint8_t samples[64]) {
  const double pi = 3.141592653589793, c0 = 0.7071067811865476;
  double t[8][8];
  for (int v = 0; v < 8; ++v)
    for (int x = 0; x < 8; ++x) {
      double sum = 0.0;
      for (int u = 0; u < 8; ++u) sum += (u == 0 ? c0 : 1.0) * coefficients[v * 8 + u] * std::cos(pi * (2 * x + 1) * u / 16);
      t[v][x] = sum;
    }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      double s = 0.0;
      for (int v = 0; v < 8; ++v) s += (v == 0 ? c0 : 1.0) * t[v][x] * std::cos(pi * (2 * y + 1) * v / 16);
      samples[y * 8 + x] = clampSample(std::nearbyint(s / 4 + 128));
    }
}
