// LZX decoder for compiled help archives: decodes one reset interval at a
// time. The caller hands over the compressed bytes of the interval, the number
// of bytes it expands to (at most 4 MiB), the window exponent (15..21) and the
// number of 32 KiB frames between state resets (1..128); it gets exactly that
// many bytes back, or an empty result and one fixed message.
//
// Nothing survives a call: each one builds a fresh decoder state and a
// zero-filled history window of up to 2 MiB and releases both before it
// returns; a caller that decodes interval after interval may keep the two in
// a workspace instead (CHMLZX_DECOMPRESSRESETWITH), where every call builds
// the state afresh and zero-fills the window again, so the bytes and the
// messages are those of a call without one. The decoder is strict: every bound of the bit stream, the code
// tables, the blocks, the matches and the frames is tested, and the first
// violation ends the call. A match may run on from the end of its 32 KiB
// frame into the next frame of the same reset interval, as compilers write
// them (the bytes count towards that frame); never past its block, the
// interval or a reset; the short frame at the end of the content may be
// run on to its full 32 KiB, of which only the bytes asked for are kept.
// The E8 pass and the copy-out stay per frame.
//
// Symbols are decoded through a small lookup table where the bits in hand
// settle the code, and by the one-bit-at-a-time walk of the canonical table
// everywhere else; both give the same bytes and the same messages (the walk
// alone is kept for tests and benchmarks in imaging/chmlzxreference.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One canonical prefix-code table (codes assigned as in DEFLATE).
struct CHMLZXHUFFMANTABLE {
  int64_t SYMBOLCOUNT = 0;
  int64_t MAXLENGTH = 0;
  int64_t EMPTY = 0;
  uint8_t LENGTHS[1024] = {};
  int64_t LENGTHCOUNTS[17] = {};
  int64_t FIRSTINDEX[17] = {};
  int32_t FIRSTCODE[17] = {};
  int64_t SORTEDSYMBOLS[1024] = {};
};

// The state of one decoding call.
struct CHMLZXDECODER {
  const uint8_t* INPUT = nullptr;  // the caller's bytes, read in place
  int64_t INPUTSIZE = 0;
  int64_t INPUTPOS = 0;
  int64_t OVERRUN = 0;
  uint32_t BITBUFFER = 0;
  int64_t BITCOUNT = 0;
  uint8_t* WINDOW = nullptr;
  int64_t WINDOWBITS = 0;
  int64_t WINDOWSIZE = 0;
  int64_t MATCHSYMBOLS = 0;
  int64_t FRAMESPERRESET = 0;
  int64_t WINDOWPOS = 0;
  int64_t BLOCKTYPE = 0;
  int64_t BLOCKLENGTH = 0;
  int64_t BLOCKREMAINING = 0;
  int64_t HEADERREAD = 0;
  int64_t E8ACTIVE = 0;
  int32_t E8SIZE = 0;
  uint32_t R0 = 0, R1 = 0, R2 = 0;
  std::string ERRORTEXT;
  CHMLZXHUFFMANTABLE PRETREE, MAINTREE, LENGTHTREE, ALIGNEDTREE;
};

// Bytes of output in one frame, and the largest interval one call decodes.
constexpr int64_t CHMLZXFRAMESIZE = 32768;
constexpr int64_t CHMLZXMAXOUTPUT = 4194304;

// Decodes one reset interval of `size` compressed bytes into exactly
// `outputLength` bytes. False leaves `out` empty and one message in `error`.
// The bytes are read where they lie and must not be those of `out`.
[[nodiscard]] bool CHMLZX_DECOMPRESSRESET(const uint8_t* bytes, size_t size, int64_t outputLength, int64_t windowBits,
                            int64_t framesPerReset, std::vector<uint8_t>& out, std::string& error);

// A decoder state and a history window kept from one call to the next, so
// that decoding interval after interval allocates nothing once they are
// held (the window is made again when the window size changes). Made empty
// by CHMLZX_NEWWORKSPACE (null when memory is refused) and released, with what
// it holds, by CHMLZX_RELEASEWORKSPACE, which sets the handle to null and
// leaves a null one alone. One caller uses a workspace at a time.
struct CHMLZXWORKSPACE;
CHMLZXWORKSPACE* CHMLZX_NEWWORKSPACE();
void CHMLZX_RELEASEWORKSPACE(CHMLZXWORKSPACE*& workspace);

// CHMLZX_DECOMPRESSRESET with the state and the window of `workspace` (a null
// workspace: exactly CHMLZX_DECOMPRESSRESET); the same result, bytes and
// message for every input.
[[nodiscard]] bool CHMLZX_DECOMPRESSRESETWITH(CHMLZXWORKSPACE* workspace, const uint8_t* bytes, size_t size,
                                              int64_t outputLength, int64_t windowBits, int64_t framesPerReset,
                                              std::vector<uint8_t>& out, std::string& error);

// Extra bits and base distance of a position slot (pure functions of the
// slot number).
int64_t CHMLZX_POSITIONEXTRABITS(int64_t slot);
int64_t CHMLZX_POSITIONBASE(int64_t slot);

// Position slots of a window exponent 15..21, 0 for any other.
int64_t CHMLZX_POSITIONSLOTS(int64_t windowBits);

// The E8 call translation of one frame of `frameLength` bytes at `offset` in
// `output`; frame `frameIndex` of its interval. Frames of 10 bytes or fewer
// and an `e8Size` of 0 are left as they are; the last 10 bytes of a frame are
// never scanned.
void CHMLZX_APPLYE8(uint8_t* output, int64_t offset, int64_t frameLength, int64_t frameIndex, int32_t e8Size);

// The two allocations a call makes, its state and its history window (a
// call through a workspace asks for both just the same, whether or not the
// workspace already holds them). While a hook is set each asks it first, and
// an answer of true refuses it as a full memory would; tests show through it
// that a refused allocation fails the call with its message and leaves
// nothing behind. nullptr removes the hook.
enum class CHMLZXALLOCATION { STATE, WINDOW };
using CHMLZXFAULTHOOK = bool (*)(CHMLZXALLOCATION allocation);
void CHMLZX_SETFAULTHOOK(CHMLZXFAULTHOOK hook);
