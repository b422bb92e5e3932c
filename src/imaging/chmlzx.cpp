// LZX decoder: one reset interval per call (see chmlzx.h).
#include "imaging/chmlzx.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "imaging/chmlzxreference.h"

namespace {

CHMLZXFAULTHOOK faultHook = nullptr;

bool allocationRefused(CHMLZXALLOCATION allocation) { return faultHook != nullptr && faultHook(allocation); }

// The fixed messages, one per way a call can fail.
const char* const kNoData = "LZX reset interval has no compressed data";
const char* const kOutputLimit = "LZX reset interval exceeds the 4 MiB safety limit";
const char* const kWindowRange = "CHM LZX window size is outside the supported range";
const char* const kResetInterval = "invalid CHM LZX reset interval";
const char* const kNoState = "could not allocate LZX decoder state";
const char* const kNoWindow = "could not allocate the LZX history window";
const char* const kBitCount = "invalid LZX bit count";
const char* const kBitsEnded = "compressed LZX block ended before its header";
const char* const kEnsureCount = "invalid LZX bit buffer request";
const char* const kEnsureEnded = "compressed LZX block ended before alignment";
const char* const kRawEnded = "compressed LZX block ended in an uncompressed run";
const char* const kTreeSize = "invalid LZX Huffman tree size";
const char* const kCodeTooLong = "LZX Huffman code length exceeds 16 bits";
const char* const kTreeEmpty = "required LZX Huffman tree is empty";
const char* const kOversubscribed = "oversubscribed LZX Huffman tree";
const char* const kReadEmptyTree = "attempted to read an empty LZX tree";
const char* const kBadCode = "invalid LZX Huffman code";
const char* const kLengthRange = "invalid LZX code-length range";
const char* const kZeroRun = "LZX zero-length run exceeds its code table";
const char* const kLongZeroRun = "LZX long zero run exceeds its code table";
const char* const kRepeatRun = "LZX repeated code exceeds its code table";
const char* const kBlockType = "invalid LZX block type";
const char* const kEmptyBlock = "empty LZX block";
const char* const kRepeatedOffsets = "invalid repeated offsets in LZX block";
const char* const kSlotRange = "LZX match offset slot is out of range";
const char* const kNoLengthTree = "LZX match requires an empty length tree";
const char* const kDistance = "invalid LZX match distance";
const char* const kMatchBlock = "LZX match exceeds its current output block";
const char* const kMatchWindow = "LZX match crosses its history window boundary";
const char* const kRawLength = "invalid raw LZX block length";
const char* const kAlignByte = "missing LZX raw-block alignment byte";
const char* const kFrameRun = "invalid LZX frame run";
const char* const kRunShort = "LZX code did not fill its frame run";

constexpr int64_t kMaxWindowDistance = 4194304;

constexpr int64_t extraBits(int64_t slot) {
  if (slot <= 3) return 0;
  if (slot <= 35) return slot / 2 - 1;
  return 17;
}

// The sums for the 50 slots of the largest window, made at compile time; a
// match asks for one on every explicit distance.
struct PositionBases {
  int64_t value[51] = {};
  constexpr PositionBases() {
    for (int64_t slot = 1; slot <= 50; ++slot) value[slot] = value[slot - 1] + (int64_t{1} << extraBits(slot - 1));
  }
};
constexpr PositionBases kPositionBases;
constexpr int kFastBits = 10;

// A lookup from the next kFastBits bits to a code of at most that many bits:
// symbol in the low 10 bits, code length above; 0 where no such code starts.
struct FastTable {
  uint16_t entry[1 << kFastBits];
};

// One call: the decoder state, whether symbols may be looked up, and the
// lookups beside the four tables (in the state's table order).
struct DecoderCall {
  CHMLZXDECODER state;
  bool fast = false;
  // The rest of a match that ran on past the end of its frame: it is copied
  // at the start of the next frame, once this frame has been copied out
  // (with a 32 KiB window the two frames share the window's bytes).
  int64_t pendingLength = 0;
  int64_t pendingSource = 0;
  FastTable lookup[4];
};

FastTable* lookupOf(DecoderCall& call, const CHMLZXHUFFMANTABLE& table) {
  CHMLZXDECODER& s = call.state;
  if (&table == &s.PRETREE) return &call.lookup[0];
  if (&table == &s.MAINTREE) return &call.lookup[1];
  if (&table == &s.LENGTHTREE) return &call.lookup[2];
  return &call.lookup[3];
}

bool CHMLZX_SETERROR(DecoderCall* call, const char* text) {
  if (call != nullptr) call->state.ERRORTEXT = text;
  return false;
}

// Takes the next 16-bit word into the bit buffer, or the one zero word the
// end of the input allows.
bool refill(DecoderCall& call, int64_t wanted, const char* endedMessage) {
  CHMLZXDECODER& s = call.state;
  const int64_t size = s.INPUTSIZE;
  while (s.BITCOUNT < wanted) {
    uint32_t word = 0;
    if (s.INPUTPOS + 1 < size) {
      word = static_cast<uint32_t>(s.INPUT[s.INPUTPOS]) |
             (static_cast<uint32_t>(s.INPUT[s.INPUTPOS + 1]) << 8);
      s.INPUTPOS += 2;
    } else if (s.OVERRUN == 0) {
      s.OVERRUN = 2;
    } else {
      return CHMLZX_SETERROR(&call, endedMessage);
    }
    s.BITBUFFER |= word << (16 - s.BITCOUNT);
    s.BITCOUNT += 16;
  }
  return true;
}

bool CHMLZX_READBITS(DecoderCall& call, int64_t n, uint32_t& value) {
  CHMLZXDECODER& s = call.state;
  value = 0;
  if (n < 0 || n > 17) return CHMLZX_SETERROR(&call, kBitCount);
  if (n == 0) return true;
  if (s.BITCOUNT < n) {
    // One word settles it unless the input is at its end: the fast path
    // takes it here as refill would.
    if (call.fast && s.BITCOUNT + 16 >= n && s.INPUTPOS + 1 < s.INPUTSIZE) {
      const uint8_t* next = s.INPUT + s.INPUTPOS;
      s.BITBUFFER |= (static_cast<uint32_t>(next[0]) | (static_cast<uint32_t>(next[1]) << 8)) << (16 - s.BITCOUNT);
      s.INPUTPOS += 2;
      s.BITCOUNT += 16;
    } else if (!refill(call, n, kBitsEnded)) {
      return false;
    }
  }
  value = s.BITBUFFER >> (32 - n);
  s.BITBUFFER = static_cast<uint32_t>(static_cast<uint64_t>(s.BITBUFFER) << n);
  s.BITCOUNT -= n;
  return true;
}

bool CHMLZX_ENSUREBITS(DecoderCall& call, int64_t n) {
  if (n < 0 || n > 16) return CHMLZX_SETERROR(&call, kEnsureCount);
  return refill(call, n, kEnsureEnded);
}

bool CHMLZX_READRAWBYTE(DecoderCall& call, uint8_t& value) {
  CHMLZXDECODER& s = call.state;
  value = 0;
  if (s.INPUTPOS < 0 || s.INPUTPOS >= s.INPUTSIZE) return CHMLZX_SETERROR(&call, kRawEnded);
  value = s.INPUT[s.INPUTPOS];
  ++s.INPUTPOS;
  return true;
}

bool CHMLZX_READRAWU32(DecoderCall& call, uint32_t& value) {
  value = 0;
  for (int k = 0; k < 4; ++k) {
    uint8_t b = 0;
    if (!CHMLZX_READRAWBYTE(call, b)) return false;
    value |= static_cast<uint32_t>(b) << (8 * k);
  }
  return true;
}

// Fills the lookup beside a freshly built table: every code of at most
// kFastBits bits owns the entries that begin with it.
void buildLookup(DecoderCall& call, const CHMLZXHUFFMANTABLE& t) {
  FastTable& f = *lookupOf(call, t);
  std::memset(f.entry, 0, sizeof f.entry);
  if (t.EMPTY != 0) return;
  for (int64_t L = 1; L <= t.MAXLENGTH && L <= kFastBits; ++L) {
    for (int64_t k = 0; k < t.LENGTHCOUNTS[L]; ++k) {
      const int64_t code = t.FIRSTCODE[L] + k;
      const int64_t symbol = t.SORTEDSYMBOLS[t.FIRSTINDEX[L] + k];
      const int64_t first = code << (kFastBits - L);
      const int64_t count = int64_t{1} << (kFastBits - L);
      const auto value = static_cast<uint16_t>(symbol | (L << 10));
      for (int64_t e = 0; e < count; ++e) f.entry[first + e] = value;
    }
  }
}

bool CHMLZX_BUILDHUFFMAN(DecoderCall& call, CHMLZXHUFFMANTABLE& t, int64_t symbolCount, bool mayBeEmpty) {
  if (symbolCount < 1 || symbolCount > 1024) return CHMLZX_SETERROR(&call, kTreeSize);
  t.SYMBOLCOUNT = symbolCount;
  t.MAXLENGTH = 0;
  t.EMPTY = 0;
  for (int L = 0; L <= 16; ++L) t.LENGTHCOUNTS[L] = t.FIRSTINDEX[L] = t.FIRSTCODE[L] = 0;
  for (int64_t i = 0; i < symbolCount; ++i) {
    const int64_t L = t.LENGTHS[i];
    if (L > 16) return CHMLZX_SETERROR(&call, kCodeTooLong);
    if (L > 0) {
      ++t.LENGTHCOUNTS[L];
      if (L > t.MAXLENGTH) t.MAXLENGTH = L;
    }
  }
  if (t.MAXLENGTH == 0) {
    if (!mayBeEmpty) return CHMLZX_SETERROR(&call, kTreeEmpty);
    t.EMPTY = -1;
    if (call.fast) buildLookup(call, t);
    return true;
  }
  int64_t code = 0, k = 0;
  for (int64_t L = 1; L <= t.MAXLENGTH; ++L) {
    code = (code + t.LENGTHCOUNTS[L - 1]) * 2;
    if (t.LENGTHCOUNTS[L] + code > (int64_t{1} << L)) return CHMLZX_SETERROR(&call, kOversubscribed);
    t.FIRSTCODE[L] = static_cast<int32_t>(code);
    t.FIRSTINDEX[L] = k;
    if (call.fast) {
      k += t.LENGTHCOUNTS[L];
      continue;
    }
    for (int64_t i = 0; i < symbolCount; ++i)
      if (t.LENGTHS[i] == L) t.SORTEDSYMBOLS[k++] = i;
  }
  if (call.fast) {
    // The same order in one pass: each symbol goes to the next place of its
    // length, so within a length the symbols stay in increasing order.
    int64_t place[17] = {};
    for (int64_t L = 1; L <= t.MAXLENGTH; ++L) place[L] = t.FIRSTINDEX[L];
    for (int64_t i = 0; i < symbolCount; ++i)
      if (t.LENGTHS[i] != 0) t.SORTEDSYMBOLS[place[t.LENGTHS[i]]++] = i;
  }
  if (call.fast) buildLookup(call, t);
  return true;
}

// The literal walk: one bit per step against the canonical table, with the
// bit buffer held in locals while it lasts; an empty buffer takes its next
// word through refill, as CHMLZX_READBITS would, with its messages. A code
// of length L is one of that length when it lies in the L-bit codes' range
// from their first code on; below the first code the difference wraps to a
// large unsigned number, so one comparison tests both ends.
bool walkSymbol(DecoderCall& call, const CHMLZXHUFFMANTABLE& t, int64_t& symbol) {
  CHMLZXDECODER& s = call.state;
  uint32_t buffer = s.BITBUFFER;
  int64_t count = s.BITCOUNT;
  uint64_t code = 0;
  const int64_t longest = t.MAXLENGTH;
  for (int64_t L = 1; L <= longest; ++L) {
    if (count == 0) {
      s.BITBUFFER = buffer;
      s.BITCOUNT = count;
      if (!refill(call, 1, kBitsEnded)) return false;
      buffer = s.BITBUFFER;
      count = s.BITCOUNT;
    }
    code = code * 2 + (buffer >> 31);
    buffer <<= 1;
    --count;
    const uint64_t index = code - static_cast<uint64_t>(t.FIRSTCODE[L]);
    if (index < static_cast<uint64_t>(t.LENGTHCOUNTS[L])) {
      s.BITBUFFER = buffer;
      s.BITCOUNT = count;
      symbol = t.SORTEDSYMBOLS[t.FIRSTINDEX[L] + static_cast<int64_t>(index)];
      return true;
    }
  }
  s.BITBUFFER = buffer;
  s.BITCOUNT = count;
  return CHMLZX_SETERROR(&call, kBadCode);
}

// The symbol whose code the lookup settles from the next bits, consumed
// exactly as CHMLZX_DECODESYMBOL consumes it; false, with nothing changed,
// where the lookup does not settle it or the input is too near its end for
// the next word to be looked at (CHMLZX_DECODESYMBOL then decides). The
// table must not be empty.
inline bool lookupSymbol(CHMLZXDECODER& s, const FastTable& lookup, int64_t& symbol) {
  uint32_t bits = s.BITBUFFER;
  if (s.BITCOUNT < 16) {
    if (s.INPUTPOS + 1 >= s.INPUTSIZE) return false;
    const uint8_t* next = s.INPUT + s.INPUTPOS;
    bits |= (static_cast<uint32_t>(next[0]) | (static_cast<uint32_t>(next[1]) << 8)) << (16 - s.BITCOUNT);
  }
  const uint16_t e = lookup.entry[bits >> (32 - kFastBits)];
  if (e == 0) return false;
  const int64_t length = e >> 10;
  if (length > s.BITCOUNT) {
    s.INPUTPOS += 2;
    s.BITCOUNT += 16;
    s.BITBUFFER = bits;
  }
  s.BITBUFFER <<= length;
  s.BITCOUNT -= length;
  symbol = e & 1023;
  return true;
}

bool CHMLZX_DECODESYMBOL(DecoderCall& call, const CHMLZXHUFFMANTABLE& t, int64_t& symbol) {
  symbol = 0;
  if (t.EMPTY != 0) return CHMLZX_SETERROR(&call, kReadEmptyTree);
  if (call.fast) {
    // The next bits, looked at without consuming anything: the bits in
    // hand and below them the word the walk would take next (the zero word
    // when the input has ended and that word is still allowed). Where the
    // known bits do not settle the code, the walk decides, so every outcome
    // and message stays the walk's own.
    CHMLZXDECODER& s = call.state;
    uint32_t bits = s.BITBUFFER;
    int64_t known = s.BITCOUNT;
    int word = 0;  // 0 none looked at, 1 the next input word, 2 the zero word
    if (s.BITCOUNT < 16) {
      const int64_t size = s.INPUTSIZE;
      if (s.INPUTPOS + 1 < size) {
        const uint32_t next = static_cast<uint32_t>(s.INPUT[s.INPUTPOS]) |
                              (static_cast<uint32_t>(s.INPUT[s.INPUTPOS + 1]) << 8);
        bits |= next << (16 - s.BITCOUNT);
        word = 1;
        known += 16;
      } else if (s.OVERRUN == 0) {
        word = 2;
        known += 16;
      }
    }
    int64_t length = 0;
    if (known >= kFastBits) {
      const uint16_t e = lookupOf(call, t)->entry[bits >> (32 - kFastBits)];
      if (e != 0) {
        length = e >> 10;
        symbol = e & 1023;
      } else {
        // No code of kFastBits bits or fewer begins here: the longer ones,
        // as far as the known bits reach.
        for (int64_t L = kFastBits + 1; L <= t.MAXLENGTH && L <= known; ++L) {
          const int64_t code = bits >> (32 - L);
          if (t.LENGTHCOUNTS[L] >= 1 && code >= t.FIRSTCODE[L] && code - t.FIRSTCODE[L] < t.LENGTHCOUNTS[L]) {
            symbol = t.SORTEDSYMBOLS[t.FIRSTINDEX[L] + code - t.FIRSTCODE[L]];
            length = L;
            break;
          }
        }
      }
    }
    if (length > 0) {
      // Consume the code as the walk would: the word looked at is taken
      // only when the code reaches into it, exactly as a refill takes it.
      if (length > s.BITCOUNT) {
        if (word == 1) s.INPUTPOS += 2;
        if (word == 2) s.OVERRUN = 2;
        s.BITCOUNT += 16;
        s.BITBUFFER = bits;
      }
      s.BITBUFFER <<= length;
      s.BITCOUNT -= length;
      return true;
    }
    symbol = 0;
  }
  return walkSymbol(call, t, symbol);
}

bool CHMLZX_READLENGTHS(DecoderCall& call, CHMLZXHUFFMANTABLE& t, int64_t first, int64_t last) {
  CHMLZXDECODER& s = call.state;
  if (first < 0 || first > last || last > 1024) return CHMLZX_SETERROR(&call, kLengthRange);
  for (int k = 0; k < 20; ++k) {
    uint32_t v = 0;
    if (!CHMLZX_READBITS(call, 4, v)) return false;
    s.PRETREE.LENGTHS[k] = static_cast<uint8_t>(v);
  }
  if (!CHMLZX_BUILDHUFFMAN(call, s.PRETREE, 20, false)) return false;
  int64_t i = first;
  while (i < last) {
    int64_t z = 0;
    if (!CHMLZX_DECODESYMBOL(call, s.PRETREE, z)) return false;
    uint32_t extra = 0;
    if (z == 17) {
      if (!CHMLZX_READBITS(call, 4, extra)) return false;
      const int64_t n = 4 + extra;
      if (n > last - i) return CHMLZX_SETERROR(&call, kZeroRun);
      for (int64_t k = 0; k < n; ++k) t.LENGTHS[i++] = 0;
    } else if (z == 18) {
      if (!CHMLZX_READBITS(call, 5, extra)) return false;
      const int64_t n = 20 + extra;
      if (n > last - i) return CHMLZX_SETERROR(&call, kLongZeroRun);
      for (int64_t k = 0; k < n; ++k) t.LENGTHS[i++] = 0;
    } else if (z == 19) {
      if (!CHMLZX_READBITS(call, 1, extra)) return false;
      const int64_t n = 4 + extra;
      if (n > last - i) return CHMLZX_SETERROR(&call, kRepeatRun);
      int64_t z2 = 0;
      if (!CHMLZX_DECODESYMBOL(call, s.PRETREE, z2)) return false;
      int64_t v = t.LENGTHS[i] - z2 + 17;
      // Only a second symbol of 18 or 19 over a length of 0 or 1 goes
      // negative; the byte stored then is one the table build refuses.
      const uint8_t value = static_cast<uint8_t>(v >= 0 ? v % 17 : 256 + v);
      for (int64_t k = 0; k < n; ++k) t.LENGTHS[i++] = value;
    } else {
      t.LENGTHS[i] = static_cast<uint8_t>((t.LENGTHS[i] - z + 17) % 17);
      ++i;
    }
  }
  return true;
}

void CHMLZX_RESETSTREAMSTATE(DecoderCall& call) {
  CHMLZXDECODER& s = call.state;
  s.R0 = s.R1 = s.R2 = 1;
  s.BLOCKTYPE = s.BLOCKLENGTH = s.BLOCKREMAINING = s.HEADERREAD = s.E8ACTIVE = 0;
  s.E8SIZE = 0;
  s.PRETREE.EMPTY = s.MAINTREE.EMPTY = s.LENGTHTREE.EMPTY = s.ALIGNEDTREE.EMPTY = 0;
  std::memset(s.MAINTREE.LENGTHS, 0, static_cast<size_t>(s.MAINTREE.SYMBOLCOUNT));
  std::memset(s.LENGTHTREE.LENGTHS, 0, 249);
}

bool CHMLZX_READBLOCKHEADER(DecoderCall& call) {
  CHMLZXDECODER& s = call.state;
  uint32_t v = 0;
  if (!CHMLZX_READBITS(call, 3, v)) return false;
  s.BLOCKTYPE = v;
  if (s.BLOCKTYPE == 0 || s.BLOCKTYPE > 3) return CHMLZX_SETERROR(&call, kBlockType);
  uint32_t high = 0, low = 0;
  if (!CHMLZX_READBITS(call, 16, high) || !CHMLZX_READBITS(call, 8, low)) return false;
  s.BLOCKLENGTH = static_cast<int64_t>(high) * 256 + low;
  if (s.BLOCKLENGTH == 0) return CHMLZX_SETERROR(&call, kEmptyBlock);
  s.BLOCKREMAINING = s.BLOCKLENGTH;
  if (s.BLOCKTYPE == 2) {
    for (int k = 0; k < 8; ++k) {
      if (!CHMLZX_READBITS(call, 3, v)) return false;
      s.ALIGNEDTREE.LENGTHS[k] = static_cast<uint8_t>(v);
    }
    if (!CHMLZX_BUILDHUFFMAN(call, s.ALIGNEDTREE, 8, false)) return false;
  }
  if (s.BLOCKTYPE == 1 || s.BLOCKTYPE == 2) {
    if (!CHMLZX_READLENGTHS(call, s.MAINTREE, 0, 256)) return false;
    if (!CHMLZX_READLENGTHS(call, s.MAINTREE, 256, 256 + s.MATCHSYMBOLS)) return false;
    if (!CHMLZX_BUILDHUFFMAN(call, s.MAINTREE, 256 + s.MATCHSYMBOLS, false)) return false;
    if (s.MAINTREE.LENGTHS[0xE8] != 0) s.E8ACTIVE = -1;
    if (!CHMLZX_READLENGTHS(call, s.LENGTHTREE, 0, 249)) return false;
    return CHMLZX_BUILDHUFFMAN(call, s.LENGTHTREE, 249, true);
  }
  s.E8ACTIVE = -1;
  // A header that ends on a word boundary still skips one whole word, so
  // the raw fields always start after some padding.
  if (s.BITCOUNT == 0 && !CHMLZX_ENSUREBITS(call, 16)) return false;
  s.BITCOUNT = 0;
  s.BITBUFFER = 0;
  if (!CHMLZX_READRAWU32(call, s.R0) || !CHMLZX_READRAWU32(call, s.R1) || !CHMLZX_READRAWU32(call, s.R2))
    return false;
  if (s.R0 == 0 || s.R1 == 0 || s.R2 == 0) return CHMLZX_SETERROR(&call, kRepeatedOffsets);
  return true;
}

bool CHMLZX_READMATCHLENGTH(DecoderCall& call, int64_t header, int64_t& length) {
  length = 0;
  if (header < 7) {
    length = header + 2;
    return true;
  }
  if (call.state.LENGTHTREE.EMPTY != 0) return CHMLZX_SETERROR(&call, kNoLengthTree);
  int64_t symbol = 0;
  if (!(call.fast && lookupSymbol(call.state, call.lookup[2], symbol)) &&
      !CHMLZX_DECODESYMBOL(call, call.state.LENGTHTREE, symbol))
    return false;
  length = 7 + symbol + 2;
  return true;
}

bool CHMLZX_READMATCHOFFSET(DecoderCall& call, int64_t slot, int64_t& distance) {
  CHMLZXDECODER& s = call.state;
  distance = 0;
  if (slot == 0) {
    distance = s.R0;
    return true;
  }
  if (slot == 1) {
    distance = s.R1;
    std::swap(s.R0, s.R1);
    return true;
  }
  if (slot == 2) {
    distance = s.R2;
    std::swap(s.R0, s.R2);
    return true;
  }
  if (slot >= s.MATCHSYMBOLS / 8) return CHMLZX_SETERROR(&call, kSlotRange);
  const int64_t extra = extraBits(slot);
  int64_t d = (slot <= 50 ? kPositionBases.value[slot] : CHMLZX_POSITIONBASE(slot)) - 2;
  uint32_t v = 0;
  if (s.BLOCKTYPE == 2 && extra >= 3) {
    if (extra > 3) {
      if (!CHMLZX_READBITS(call, extra - 3, v)) return false;
      d += static_cast<int64_t>(v) * 8;
    }
    int64_t aligned = 0;
    if (!(call.fast && s.ALIGNEDTREE.EMPTY == 0 && lookupSymbol(s, call.lookup[3], aligned)) &&
        !CHMLZX_DECODESYMBOL(call, s.ALIGNEDTREE, aligned))
      return false;
    d += aligned;
  } else if (extra > 0) {
    if (!CHMLZX_READBITS(call, extra, v)) return false;
    d += v;
  }
  s.R2 = s.R1;
  s.R1 = s.R0;
  s.R0 = static_cast<uint32_t>(d);
  distance = d;
  return true;
}

// Copies sizeof(Word) to 2 x sizeof(Word) bytes as two pieces of a word
// each, the first at the start and the second at the end (they may
// overlap); both are read before either is written, as in a block move.
template <typename Word>
inline void copyPieces(uint8_t* to, const uint8_t* from, int64_t n) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - static_cast<int64_t>(sizeof tail), sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + n - static_cast<int64_t>(sizeof tail), &tail, sizeof tail);
}

// Copies 1 to 16 bytes as a block move would.
inline void copyShort(uint8_t* to, const uint8_t* from, int64_t n) {
  if (n == 1)
    to[0] = from[0];
  else if (n >= 8)
    copyPieces<uint64_t>(to, from, n);
  else if (n >= 4)
    copyPieces<uint32_t>(to, from, n);
  else
    copyPieces<uint16_t>(to, from, n);
}

// A match may run up to `spill` bytes past the end of the run (into the
// next frame, when the run ends its frame); never past the end of its block.
// Only its bytes up to the run's end are written here; the rest is left
// pending for the next frame.
bool CHMLZX_DECODERUN(DecoderCall& call, int64_t run, int64_t spill, int64_t& produced) {
  CHMLZXDECODER& s = call.state;
  produced = 0;
  uint8_t* const window = s.WINDOW;
  const int64_t size = s.WINDOWSIZE;
  // The main tree is looked up here without a call a symbol; what the
  // lookup leaves open goes to CHMLZX_DECODESYMBOL.
  const FastTable* mainLookup = call.fast && s.MAINTREE.EMPTY == 0 ? &call.lookup[1] : nullptr;
  while (run > 0) {
    int64_t symbol = 0;
    bool settled = false;
    if (mainLookup != nullptr) {
      // A stretch of literals with the bit state held in locals (the window's
      // stores cannot touch them), each consumed exactly as lookupSymbol
      // consumes it. It stops at a match symbol the lookup settles, taken
      // in the same way and kept in hand, and with the symbol left unread
      // where the lookup does not settle it or the input is too near its
      // end for the next word to be looked at.
      const uint16_t* const entries = mainLookup->entry;
      const uint8_t* const input = s.INPUT;
      const int64_t inputSize = s.INPUTSIZE;
      uint32_t buffer = s.BITBUFFER;
      int64_t count = s.BITCOUNT, at = s.INPUTPOS, position = s.WINDOWPOS, taken = 0;
      while (taken < run) {
        uint32_t bits = buffer;
        if (count < 16) {
          if (at + 1 >= inputSize) break;
          bits |= (static_cast<uint32_t>(input[at]) | (static_cast<uint32_t>(input[at + 1]) << 8)) << (16 - count);
        }
        const uint16_t e = entries[bits >> (32 - kFastBits)];
        if (e == 0) break;
        const int64_t length = e >> 10;
        if (length > count) {
          at += 2;
          count += 16;
          buffer = bits;
        }
        buffer <<= length;
        count -= length;
        if ((e & 1023) >= 256) {
          symbol = e & 1023;
          settled = true;
          break;
        }
        window[position] = static_cast<uint8_t>(e);
        if (++position == size) position = 0;
        ++taken;
      }
      s.BITBUFFER = buffer;
      s.BITCOUNT = count;
      s.INPUTPOS = at;
      s.WINDOWPOS = position;
      produced += taken;
      run -= taken;
      s.BLOCKREMAINING -= taken;
      if (run == 0) break;
    }
    if (!settled && (mainLookup == nullptr || !lookupSymbol(s, *mainLookup, symbol)) &&
        !CHMLZX_DECODESYMBOL(call, s.MAINTREE, symbol))
      return false;
    if (symbol < 256) {
      window[s.WINDOWPOS] = static_cast<uint8_t>(symbol);
      if (++s.WINDOWPOS == size) s.WINDOWPOS = 0;
      ++produced;
      --run;
      --s.BLOCKREMAINING;
      continue;
    }
    int64_t length = 0, distance = 0;
    if (!CHMLZX_READMATCHLENGTH(call, (symbol - 256) & 7, length)) return false;
    if (!CHMLZX_READMATCHOFFSET(call, (symbol - 256) >> 3, distance)) return false;
    if (distance < 1 || distance > size || distance > kMaxWindowDistance) return CHMLZX_SETERROR(&call, kDistance);
    if (length < 2 || length > run + spill || length > s.BLOCKREMAINING) return CHMLZX_SETERROR(&call, kMatchBlock);
    s.BLOCKREMAINING -= length;
    int64_t source = s.WINDOWPOS - distance;
    if (source < 0) source += size;
    if (length > run) {
      call.pendingLength = length - run;
      call.pendingSource = (source + run) % size;
      length = run;
    }
    if (s.WINDOWPOS + length > size) return CHMLZX_SETERROR(&call, kMatchWindow);
    if (call.fast && length <= 16 && source + length <= size && distance >= length) {
      // A short match (or the part of one this run keeps, as little as one
      // byte) that does not overlap itself: two pieces of a fixed size that
      // together cover it (they may overlap each other), without the cost
      // of a call.
      copyShort(window + s.WINDOWPOS, window + source, length);
    } else if (source + length <= size && (distance >= length || source >= s.WINDOWPOS)) {
      // No byte is read after it is written (or the source runs ahead of
      // the destination), so a block move gives the same bytes.
      std::memmove(window + s.WINDOWPOS, window + source, static_cast<size_t>(length));
    } else {
      // Overlapping or wrapping: byte by byte in increasing order, so an
      // overlapping match repeats its pattern.
      for (int64_t k = 0; k < length; ++k) {
        window[s.WINDOWPOS + k] = window[source];
        if (++source == size) source = 0;
      }
    }
    s.WINDOWPOS += length;
    if (s.WINDOWPOS == size) s.WINDOWPOS = 0;
    produced += length;
    run -= length;
  }
  return true;
}

bool CHMLZX_DECODEUNCOMPRESSEDRUN(DecoderCall& call, int64_t n) {
  CHMLZXDECODER& s = call.state;
  if (n < 0 || n > s.BLOCKREMAINING) return CHMLZX_SETERROR(&call, kRawLength);
  for (int64_t k = 0; k < n; ++k) {
    uint8_t b = 0;
    if (!CHMLZX_READRAWBYTE(call, b)) return false;
    s.WINDOW[s.WINDOWPOS] = b;
    if (++s.WINDOWPOS == s.WINDOWSIZE) s.WINDOWPOS = 0;
  }
  s.BLOCKREMAINING -= n;
  return true;
}

// `spill` is how far a match of this frame's last run may run on past the
// frame's end: into the next frame, or to the 32 KiB end of the content's
// short last frame; 0 when the next frame resets the stream.
bool CHMLZX_DECODEFRAME(DecoderCall& call, uint8_t* output, int64_t offset, int64_t frameLength, int64_t frameIndex,
                        int64_t spill) {
  CHMLZXDECODER& s = call.state;
  const int64_t start = s.WINDOWPOS;
  if (s.HEADERREAD == 0) {
    uint32_t bit = 0;
    if (!CHMLZX_READBITS(call, 1, bit)) return false;
    if (bit == 1) {
      uint32_t high = 0, low = 0;
      if (!CHMLZX_READBITS(call, 16, high) || !CHMLZX_READBITS(call, 16, low)) return false;
      s.E8SIZE = static_cast<int32_t>((high << 16) | low);
    }
    s.HEADERREAD = -1;
  }
  // A match that ran on from the frame before goes on here; its bytes are
  // taken off this frame's run (and past the content's end, dropped).
  int64_t remaining = frameLength;
  if (call.pendingLength > 0) {
    const int64_t n = call.pendingLength < frameLength ? call.pendingLength : frameLength;
    for (int64_t k = 0; k < n; ++k) {
      s.WINDOW[s.WINDOWPOS] = s.WINDOW[call.pendingSource];
      if (++s.WINDOWPOS == s.WINDOWSIZE) s.WINDOWPOS = 0;
      if (++call.pendingSource == s.WINDOWSIZE) call.pendingSource = 0;
    }
    call.pendingLength = 0;
    remaining -= n;
  }
  while (remaining > 0) {
    if (s.BLOCKREMAINING == 0) {
      if (s.BLOCKTYPE == 3 && (s.BLOCKLENGTH & 1) != 0) {
        uint8_t pad = 0;
        if (!CHMLZX_READRAWBYTE(call, pad)) return CHMLZX_SETERROR(&call, kAlignByte);
      }
      if (!CHMLZX_READBLOCKHEADER(call)) return false;
    }
    const int64_t run = s.BLOCKREMAINING < remaining ? s.BLOCKREMAINING : remaining;
    if (run < 1) return CHMLZX_SETERROR(&call, kFrameRun);
    if (s.BLOCKTYPE == 3) {
      if (!CHMLZX_DECODEUNCOMPRESSEDRUN(call, run)) return false;
    } else {
      // Only a run that ends the frame may let its last match run on.
      int64_t produced = 0;
      if (!CHMLZX_DECODERUN(call, run, run == remaining ? spill : 0, produced)) return false;
      if (produced != run) return CHMLZX_SETERROR(&call, kRunShort);
    }
    remaining -= run;
  }
  // The next frame starts on a 16-bit word of the input.
  if (s.BITCOUNT > 0) {
    if (!CHMLZX_ENSUREBITS(call, 16)) return false;
    const int64_t drop = s.BITCOUNT % 16;
    s.BITBUFFER = static_cast<uint32_t>(static_cast<uint64_t>(s.BITBUFFER) << drop);
    s.BITCOUNT -= drop;
  }
  const int64_t first = frameLength < s.WINDOWSIZE - start ? frameLength : s.WINDOWSIZE - start;
  std::memcpy(output + offset, s.WINDOW + start, static_cast<size_t>(first));
  if (first < frameLength) std::memcpy(output + offset + first, s.WINDOW, static_cast<size_t>(frameLength - first));
  if (s.E8ACTIVE != 0 && frameIndex < 32768) CHMLZX_APPLYE8(output, offset, frameLength, frameIndex, s.E8SIZE);
  return true;
}

}  // namespace

// What a caller keeps between calls (see chmlzx.h): the decoder state, built
// afresh in place at every call, and the history window with the number of
// its first bytes the call before may have written. A call writes its output
// into the window from position 0 on, one byte per byte of output, so it
// never writes more than min(output length, window size) bytes, and zeroing
// those again gives the zero-filled window of a fresh call.
struct CHMLZXWORKSPACE {
  std::unique_ptr<DecoderCall> call;
  std::unique_ptr<uint8_t[]> window;
  int64_t windowSize = 0;
  int64_t dirty = 0;
};

namespace {

// The decoder state of a call: the workspace's, made afresh, or one of the
// call's own (`own`); null when memory is refused.
DecoderCall* callState(CHMLZXWORKSPACE* kept, std::unique_ptr<DecoderCall>& own) {
  if (allocationRefused(CHMLZXALLOCATION::STATE)) return nullptr;
  if (kept == nullptr) {
    own.reset(new (std::nothrow) DecoderCall());
    return own.get();
  }
  if (kept->call) {
    kept->call->~DecoderCall();
    new (kept->call.get()) DecoderCall();
  } else {
    kept->call.reset(new (std::nothrow) DecoderCall());
  }
  return kept->call.get();
}

// The zero-filled history window of a call of `outputLength` bytes: the
// workspace's, zeroed where the call before wrote, or one of the call's own;
// null when memory is refused.
uint8_t* callWindow(CHMLZXWORKSPACE* kept, int64_t size, int64_t outputLength, std::unique_ptr<uint8_t[]>& own) {
  if (allocationRefused(CHMLZXALLOCATION::WINDOW)) return nullptr;
  if (kept == nullptr) {
    own.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
    return own.get();
  }
  if (kept->window && kept->windowSize == size) {
    std::memset(kept->window.get(), 0, static_cast<size_t>(kept->dirty));
  } else {
    kept->window.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
    kept->windowSize = kept->window ? size : 0;
  }
  kept->dirty = kept->window ? std::min(outputLength, size) : 0;
  return kept->window.get();
}

bool decompress(bool fast, CHMLZXWORKSPACE* kept, const uint8_t* bytes, size_t size, int64_t outputLength,
                int64_t windowBits, int64_t framesPerReset, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  error.clear();
  if (bytes == nullptr || size < 2) return error = kNoData, false;
  if (outputLength < 1 || outputLength > CHMLZXMAXOUTPUT) return error = kOutputLimit, false;
  if (windowBits < 15 || windowBits > 21) return error = kWindowRange, false;
  if (framesPerReset < 1 || framesPerReset > 128) return error = kResetInterval, false;
  std::unique_ptr<DecoderCall> ownCall;
  DecoderCall* const call = callState(kept, ownCall);
  if (call == nullptr) return error = kNoState, false;
  CHMLZXDECODER& s = call->state;
  call->fast = fast;
  s.WINDOWBITS = windowBits;
  s.WINDOWSIZE = int64_t{1} << windowBits;
  s.MATCHSYMBOLS = 8 * CHMLZX_POSITIONSLOTS(windowBits);
  s.FRAMESPERRESET = framesPerReset;
  s.INPUT = bytes;
  s.INPUTSIZE = static_cast<int64_t>(size);
  s.MAINTREE.SYMBOLCOUNT = 256 + s.MATCHSYMBOLS;
  std::unique_ptr<uint8_t[]> ownWindow;
  s.WINDOW = callWindow(kept, s.WINDOWSIZE, outputLength, ownWindow);
  if (s.WINDOW == nullptr) return error = kNoWindow, false;
  out.assign(static_cast<size_t>(outputLength), 0);
  for (int64_t i = 0; i * CHMLZXFRAMESIZE < outputLength; ++i) {
    if (i % framesPerReset == 0) CHMLZX_RESETSTREAMSTATE(*call);
    const int64_t left = outputLength - i * CHMLZXFRAMESIZE;
    const int64_t frameLength = left < CHMLZXFRAMESIZE ? left : CHMLZXFRAMESIZE;
    // A match may run on into the next frame of the call unless that frame
    // resets the stream. The short frame at the end of the content is
    // decoded as the whole 32 KiB frame the encoder saw: a match may run on
    // to that frame's end, and only the bytes asked for are kept.
    const bool last = left == frameLength;
    const int64_t spill = last ? CHMLZXFRAMESIZE - frameLength : (i + 1) % framesPerReset == 0 ? 0 : CHMLZXFRAMESIZE;
    if (!CHMLZX_DECODEFRAME(*call, out.data(), i * CHMLZXFRAMESIZE, frameLength, i, spill)) {
      error = s.ERRORTEXT;
      out.clear();
      out.shrink_to_fit();
      return false;
    }
  }
  return true;
}

}  // namespace

int64_t CHMLZX_POSITIONEXTRABITS(int64_t slot) { return extraBits(slot); }

int64_t CHMLZX_POSITIONBASE(int64_t slot) {
  if (slot >= 0 && slot <= 50) return kPositionBases.value[slot];
  int64_t base = 0;
  for (int64_t j = 0; j < slot; ++j) base += int64_t{1} << CHMLZX_POSITIONEXTRABITS(j);
  return base;
}

int64_t CHMLZX_POSITIONSLOTS(int64_t windowBits) {
  static const int64_t slots[] = {30, 32, 34, 36, 38, 42, 50};
  if (windowBits < 15 || windowBits > 21) return 0;
  return slots[windowBits - 15];
}

void CHMLZX_APPLYE8(uint8_t* output, int64_t offset, int64_t frameLength, int64_t frameIndex, int32_t e8Size) {
  if (e8Size == 0 || frameLength <= 10) return;
  // The position counts from the start of the interval; the arithmetic is
  // done wide and the result kept to its low 32 bits, so a hostile
  // translation size cannot overflow it.
  int64_t position = frameIndex * CHMLZXFRAMESIZE;
  uint8_t* frame = output + offset;
  int64_t k = 0;
  while (k < frameLength - 10) {
    if (frame[k] != 0xE8) {
      ++k;
      ++position;
      continue;
    }
    const uint32_t raw = static_cast<uint32_t>(frame[k + 1]) | (static_cast<uint32_t>(frame[k + 2]) << 8) |
                         (static_cast<uint32_t>(frame[k + 3]) << 16) | (static_cast<uint32_t>(frame[k + 4]) << 24);
    const int64_t v = static_cast<int32_t>(raw);
    const int64_t here = static_cast<int32_t>(static_cast<uint32_t>(position));
    if (v >= -here && v < e8Size) {
      const uint32_t result = static_cast<uint32_t>(v >= 0 ? v - here : v + e8Size);
      for (int b = 0; b < 4; ++b) frame[k + 1 + b] = static_cast<uint8_t>(result >> (8 * b));
    }
    k += 5;
    position += 5;
  }
}

void CHMLZX_SETFAULTHOOK(CHMLZXFAULTHOOK hook) { faultHook = hook; }

bool CHMLZX_DECOMPRESSRESET(const uint8_t* bytes, size_t size, int64_t outputLength, int64_t windowBits,
                            int64_t framesPerReset, std::vector<uint8_t>& out, std::string& error) {
  return decompress(true, nullptr, bytes, size, outputLength, windowBits, framesPerReset, out, error);
}

CHMLZXWORKSPACE* CHMLZX_NEWWORKSPACE() { return new (std::nothrow) CHMLZXWORKSPACE(); }

void CHMLZX_RELEASEWORKSPACE(CHMLZXWORKSPACE*& workspace) {
  delete workspace;
  workspace = nullptr;
}

bool CHMLZX_DECOMPRESSRESETWITH(CHMLZXWORKSPACE* workspace, const uint8_t* bytes, size_t size, int64_t outputLength,
                                int64_t windowBits, int64_t framesPerReset, std::vector<uint8_t>& out,
                                std::string& error) {
  return decompress(true, workspace, bytes, size, outputLength, windowBits, framesPerReset, out, error);
}

bool CHMLZX_DECOMPRESSRESETREFERENCE(const uint8_t* bytes, size_t size, int64_t outputLength, int64_t windowBits,
                                     int64_t framesPerReset, std::vector<uint8_t>& out, std::string& error) {
  return decompress(false, nullptr, bytes, size, outputLength, windowBits, framesPerReset, out, error);
}
