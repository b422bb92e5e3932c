#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/chmlzx.h"
#include "imaging/chmlzxreference.h"
#include "imaging/lzxwriter.h"

using lzxtest::Encoder;

namespace {

struct Decoded {
  bool ok = false;
  std::vector<uint8_t> out;
  std::string error;
};

// One workspace for every decode of the program, so that each call through
// it follows whatever the test before left in it: other window sizes,
// longer outputs, failures half way.
CHMLZXWORKSPACE* sharedWorkspace() {
  static CHMLZXWORKSPACE* const workspace = CHMLZX_NEWWORKSPACE();
  return workspace;
}

// Decodes with the fast decoder, with the same through the shared workspace
// and with the one-bit reference; all three must give the same result,
// bytes and message.
Decoded decode(const std::vector<uint8_t>& in, int64_t outputLength, int64_t windowBits = 15,
               int64_t framesPerReset = 1) {
  Decoded fast, kept, slow;
  fast.ok = CHMLZX_DECOMPRESSRESET(in.data(), in.size(), outputLength, windowBits, framesPerReset, fast.out, fast.error);
  kept.ok = CHMLZX_DECOMPRESSRESETWITH(sharedWorkspace(), in.data(), in.size(), outputLength, windowBits,
                                       framesPerReset, kept.out, kept.error);
  slow.ok = CHMLZX_DECOMPRESSRESETREFERENCE(in.data(), in.size(), outputLength, windowBits, framesPerReset, slow.out,
                                            slow.error);
  EXPECT_EQ(fast.ok, slow.ok);
  EXPECT_EQ(fast.out, slow.out);
  EXPECT_EQ(fast.error, slow.error);
  EXPECT_EQ(kept.ok, fast.ok);
  EXPECT_EQ(kept.out, fast.out);
  EXPECT_EQ(kept.error, fast.error);
  if (fast.ok) {
    EXPECT_EQ(fast.out.size(), static_cast<size_t>(outputLength));
    EXPECT_EQ(fast.error, "");
  } else {
    EXPECT_TRUE(fast.out.empty());
    EXPECT_NE(fast.error, "");
  }
  return fast;
}

std::vector<uint8_t> sampleText(size_t n) {
  std::vector<uint8_t> v(n);
  uint32_t seed = 12345;
  const char* words[] = {"<p>", "the ", "deflector ", "hull ", "</p>\n", "phaser ", "warp ", "0x", "\xE8", "help "};
  size_t i = 0;
  while (i < n) {
    seed = seed * 1103515245u + 12345u;
    const char* w = words[(seed >> 16) % 10];
    for (const char* c = w; *c != 0 && i < n; ++c) v[i++] = static_cast<uint8_t>(*c);
    if ((seed >> 8) % 7 == 0 && i < n) v[i++] = static_cast<uint8_t>(seed >> 24);
  }
  return v;
}

// A verbatim block of `n` copies of `b`: one literal, then matches at the
// initial repeated distance 1.
void runOf(Encoder& e, uint8_t b, int64_t n) {
  e.literal(b);
  for (int64_t left = n - 1; left > 0;) {
    const int64_t m = left > 257 ? 257 : left;
    if (m == 1) {
      e.literal(b);
    } else {
      e.match(m, 1);
    }
    left -= m;
  }
}

// `n` copies of `b`, a verbatim block a frame.
std::vector<uint8_t> repeatStream(int64_t n, uint8_t b, int64_t windowBits) {
  Encoder e(windowBits);
  e.header(false);
  for (int64_t done = 0; done < n; done += 32768) {
    const int64_t frame = n - done < 32768 ? n - done : 32768;
    e.verbatim(static_cast<uint32_t>(frame));
    runOf(e, b, frame);
    e.frameEnd();
  }
  return e.finish();
}

std::vector<uint8_t> zerosStream(int64_t n) { return repeatStream(n, 0, 15); }

}  // namespace

TEST(ChmLzx, PositionSlotsAndBases) {
  const int64_t slots[][3] = {{15, 30, 496}, {16, 32, 512}, {17, 34, 528}, {18, 36, 544},
                              {19, 38, 560}, {20, 42, 592}, {21, 50, 656}};
  for (const auto& row : slots) {
    SCOPED_TRACE(row[0]);
    EXPECT_EQ(CHMLZX_POSITIONSLOTS(row[0]), row[1]);
    EXPECT_EQ(256 + 8 * CHMLZX_POSITIONSLOTS(row[0]), row[2]);
  }
  EXPECT_EQ(CHMLZX_POSITIONSLOTS(14), 0);
  const int64_t bases[] = {0, 1, 2, 3, 4, 6, 8, 12, 16};
  for (int64_t s = 0; s < 9; ++s) EXPECT_EQ(CHMLZX_POSITIONBASE(s), bases[s]) << "slot " << s;
  EXPECT_EQ(CHMLZX_POSITIONBASE(30), 32768);
  EXPECT_EQ(CHMLZX_POSITIONBASE(36), 262144);
  EXPECT_EQ(CHMLZX_POSITIONEXTRABITS(3), 0);
  EXPECT_EQ(CHMLZX_POSITIONEXTRABITS(4), 1);
  EXPECT_EQ(CHMLZX_POSITIONEXTRABITS(35), 16);
  EXPECT_EQ(CHMLZX_POSITIONEXTRABITS(36), 17);
  EXPECT_EQ(CHMLZX_POSITIONEXTRABITS(49), 17);
}

TEST(ChmLzx, RoundTripsEveryWindowSize) {
  const std::vector<uint8_t> data = sampleText(100000);
  for (int64_t bits = 15; bits <= 21; ++bits) {
    SCOPED_TRACE(bits);
    const std::vector<uint8_t> stream = lzxtest::lzxCompressInterval(data.data(), data.size(), bits);
    EXPECT_LT(stream.size(), data.size());
    const Decoded d = decode(stream, static_cast<int64_t>(data.size()), bits, 4);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.out, data);
  }
}

namespace {

// Bytes 1, 2, 3 at the start and again `distance` bytes later, copied there
// by one match of three; zeros everywhere else, `n` bytes in all, a verbatim
// block a frame (the match must end within its frame).
std::vector<uint8_t> farMatchStream(int64_t windowBits, int64_t distance, int64_t n) {
  Encoder e(windowBits);
  e.header(false);
  for (int64_t start = 0; start < n; start += 32768) {
    const int64_t end = std::min<int64_t>(n, start + 32768);
    e.verbatim(static_cast<uint32_t>(end - start));
    int64_t at = start;
    if (start == 0) {
      for (uint8_t b = 1; b <= 3; ++b) e.literal(b);
      at = 3;
    }
    if (distance >= start && distance < end) {
      if (distance > at) runOf(e, 0, distance - at);
      e.match(3, static_cast<uint32_t>(distance));
      at = distance + 3;
    }
    if (end > at) runOf(e, 0, end - at);
    e.frameEnd();
  }
  return e.finish();
}

}  // namespace

// The farthest distance each window's slots can carry (a whole window back
// cannot be written), and a slot whose 17 extra bits are read in one go.
TEST(ChmLzx, FarthestMatchDistances) {
  struct Case {
    const char* what;
    int64_t windowBits, distance;
  };
  const Case cases[] = {
      {"the farthest of the 32 KiB window (slot 29)", 15, 32765},
      {"slot 36 with its 17 extra bits all set", 19, 393213},
      {"the farthest of the 2 MiB window (slot 49)", 21, 2097149},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t n = c.distance + 103;
    const Decoded d = decode(farMatchStream(c.windowBits, c.distance, n), n, c.windowBits, 128);
    ASSERT_TRUE(d.ok) << d.error;
    std::vector<uint8_t> expected(static_cast<size_t>(n), 0);
    for (int64_t k = 0; k < 3; ++k) {
      expected[static_cast<size_t>(k)] = static_cast<uint8_t>(k + 1);
      expected[static_cast<size_t>(c.distance + k)] = static_cast<uint8_t>(k + 1);
    }
    EXPECT_EQ(d.out, expected);
  }
}

TEST(ChmLzx, ArgumentBounds) {
  const std::vector<uint8_t> good = zerosStream(100);
  struct Case {
    const char* what;
    std::vector<uint8_t> in;
    int64_t out, bits, frames;
    const char* error;  // nullptr: success
  };
  const Case cases[] = {
      {"one byte of input", {0x00}, 100, 15, 1, "LZX reset interval has no compressed data"},
      {"no input", {}, 100, 15, 1, "LZX reset interval has no compressed data"},
      {"two bytes pass the input test", {0x00, 0x00}, 100, 15, 1, "invalid LZX block type"},
      {"output 0", good, 0, 15, 1, "LZX reset interval exceeds the 4 MiB safety limit"},
      {"output 4 MiB + 1", good, 4194305, 15, 1, "LZX reset interval exceeds the 4 MiB safety limit"},
      {"window bits 14", good, 100, 14, 1, "CHM LZX window size is outside the supported range"},
      {"window bits 22", good, 100, 22, 1, "CHM LZX window size is outside the supported range"},
      {"frames per reset 0", good, 100, 15, 0, "invalid CHM LZX reset interval"},
      {"frames per reset 129", good, 100, 15, 129, "invalid CHM LZX reset interval"},
      {"frames per reset 128", good, 100, 15, 128, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded d = decode(c.in, c.out, c.bits, c.frames);
    EXPECT_EQ(d.ok, c.error == nullptr);
    EXPECT_EQ(d.error, c.error == nullptr ? "" : c.error);
    if (d.ok) {
      EXPECT_EQ(d.out, std::vector<uint8_t>(100, 0));
    }
  }
}

namespace {
CHMLZXALLOCATION lzxRefusedAllocation = CHMLZXALLOCATION::STATE;
bool lzxRefuseOne(CHMLZXALLOCATION allocation) { return allocation == lzxRefusedAllocation; }
}  // namespace

// Memory refused for either allocation fails the call with its own message
// and no bytes; the next call, with memory again, decodes as before.
TEST(ChmLzx, RefusedAllocationsFailTheCall) {
  const std::vector<uint8_t> stream = zerosStream(100);
  struct Case {
    CHMLZXALLOCATION allocation;
    const char* error;
  };
  const Case cases[] = {{CHMLZXALLOCATION::STATE, "could not allocate LZX decoder state"},
                        {CHMLZXALLOCATION::WINDOW, "could not allocate the LZX history window"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    ASSERT_TRUE(decode(stream, 100, 15, 1).ok) << "the shared workspace holds a state and a window";
    lzxRefusedAllocation = c.allocation;
    CHMLZX_SETFAULTHOOK(lzxRefuseOne);
    const Decoded refused = decode(stream, 100, 15, 1);
    CHMLZX_SETFAULTHOOK(nullptr);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, c.error);
    const Decoded again = decode(stream, 100, 15, 1);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.out, std::vector<uint8_t>(100, 0));
  }
}

// A call through a workspace starts from a zero-filled window whatever the
// call before wrote there: a match at the very start reaches back into the
// window, where a fresh call finds zeros. decode() compares the call through
// the workspace with the fresh ones.
TEST(ChmLzx, AWorkspaceWindowIsZeroAgainAtEveryCall) {
  struct Case {
    const char* what;
    std::vector<uint8_t> before;  // decoded first, through the workspace
    int64_t beforeLength, beforeBits;
    int64_t bits;
    uint32_t distance;  // of the 200-byte match that opens the next call
  };
  const std::vector<uint8_t> partOfTheWindow = repeatStream(40000, 0x42, 16);
  std::vector<uint8_t> cutShort = partOfTheWindow;
  cutShort.resize(cutShort.size() / 2);
  const Case cases[] = {
      {"the call before filled the whole window", repeatStream(32768, 0x41, 15), 32768, 15, 15, 1},
      {"the call before wrote the first 40,000 bytes of 65,536", partOfTheWindow, 40000, 16, 16, 65536 - 30000},
      {"the call before had a window of another size", repeatStream(65536, 0x43, 16), 65536, 16, 15, 1},
      {"the call before failed half way", cutShort, 40000, 16, 16, 65536 - 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded before = decode(c.before, c.beforeLength, c.beforeBits, 2);
    EXPECT_EQ(before.ok, c.before != cutShort);
    Encoder e(c.bits);
    e.header(false);
    e.verbatim(200);
    e.match(200, c.distance);
    const std::vector<uint8_t> probe = e.finish();
    const Decoded d = decode(probe, 200, c.bits, 1);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.out, std::vector<uint8_t>(200, 0));
  }
  // A refused window fails the call through a workspace that holds one, and
  // the next call has its zero-filled window again.
  ASSERT_TRUE(decode(repeatStream(32768, 0x44, 15), 32768, 15, 1).ok);
  std::vector<uint8_t> out;
  std::string error;
  lzxRefusedAllocation = CHMLZXALLOCATION::WINDOW;
  CHMLZX_SETFAULTHOOK(lzxRefuseOne);
  const std::vector<uint8_t> probe = [] {
    Encoder e(15);
    e.header(false);
    e.verbatim(200);
    e.match(200, 1);
    return e.finish();
  }();
  EXPECT_FALSE(CHMLZX_DECOMPRESSRESETWITH(sharedWorkspace(), probe.data(), probe.size(), 200, 15, 1, out, error));
  CHMLZX_SETFAULTHOOK(nullptr);
  EXPECT_EQ(error, "could not allocate the LZX history window");
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(CHMLZX_DECOMPRESSRESETWITH(sharedWorkspace(), probe.data(), probe.size(), 200, 15, 1, out, error))
      << error;
  EXPECT_EQ(out, std::vector<uint8_t>(200, 0));
}

TEST(ChmLzx, FourMebibytesAccepted) {
  const Decoded d = decode(zerosStream(4194304), 4194304, 15, 128);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.out, std::vector<uint8_t>(4194304, 0));
}

// 40,000 bytes are a frame of 32,768 and one of 7,232; the E8 pass of the
// second frame counts its positions from 32,768.
TEST(ChmLzx, ShortLastFrameAndItsE8Position) {
  std::vector<uint8_t> data(40000, 0x20);
  const uint8_t call[] = {0xE8, 0x40, 0x9C, 0x00, 0x00};  // 40,000
  for (int k = 0; k < 5; ++k) data[32768 + k] = call[k];
  Encoder e(16);
  e.header(true, 1000000);
  e.uncompressed(data);
  const Decoded d = decode(e.finish(), 40000, 16, 2);
  ASSERT_TRUE(d.ok) << d.error;
  std::vector<uint8_t> expected = data;
  const int32_t translated = 40000 - 32768;  // 7,232
  for (int k = 0; k < 4; ++k) expected[32769 + k] = static_cast<uint8_t>(translated >> (8 * k));
  EXPECT_EQ(d.out, expected);
}

// A stream whose bits end on a word boundary with its last word all zero:
// a match early on sets the parity, zero literals fill the end.
TEST(ChmLzx, InputMayEndOneWordEarly) {
  for (int64_t zeros = 2; zeros < 40; ++zeros) {
    Encoder e(15);
    e.header(false);
    const int64_t total = 4 + 2 + zeros;
    e.verbatim(static_cast<uint32_t>(total));
    for (uint8_t b : {'a', 'b', 'c', 'd'}) e.literal(b);
    e.match(2, 2);  // slot 4: one extra bit
    for (int64_t k = 0; k < zeros; ++k) e.literal(0);
    if (!e.w.aligned()) continue;
    std::vector<uint8_t> stream = e.finish();
    ASSERT_EQ(stream[stream.size() - 1], 0);
    ASSERT_EQ(stream[stream.size() - 2], 0);
    std::vector<uint8_t> expected = {'a', 'b', 'c', 'd', 'c', 'd'};
    expected.resize(static_cast<size_t>(total), 0);
    Decoded d = decode(stream, total);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.out, expected);
    stream.resize(stream.size() - 2);
    d = decode(stream, total);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.out, expected);
    stream.resize(stream.size() - 2);
    d = decode(stream, total);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, "compressed LZX block ended before its header");
    return;
  }
  FAIL() << "no zero count ends the stream on a word boundary";
}

TEST(ChmLzx, OddUncompressedBlockSkipsOneByte) {
  struct Case {
    const char* what;
    std::vector<uint8_t> raw;
    bool writePad;
    bool ok;
  };
  const Case cases[] = {
      {"odd block, pad byte skipped", {'a', 'b', 'c'}, true, true},
      {"even block, nothing skipped", {'a', 'b', 'c', 'd'}, false, true},
      {"odd block without its pad byte", {'a', 'b', 'c'}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Encoder e(15);
    e.header(false);
    e.uncompressedStart(static_cast<uint32_t>(c.raw.size()));
    e.rawBytes(c.raw.data(), c.raw.size());
    if (c.writePad) e.w.raw(0xFF);  // any value: the byte is skipped
    e.verbatim(3);
    for (uint8_t b : {'x', 'y', 'z'}) e.literal(b);
    std::vector<uint8_t> expected = c.raw;
    for (uint8_t b : {'x', 'y', 'z'}) expected.push_back(b);
    const Decoded d = decode(e.finish(), static_cast<int64_t>(expected.size()));
    if (c.ok) {
      ASSERT_TRUE(d.ok) << d.error;
      EXPECT_EQ(d.out, expected);
    } else {
      EXPECT_TRUE(!d.ok || d.out != expected);
    }
  }
}

// A block header that ends exactly on a word boundary is followed by one
// whole padding word before the three distances.
TEST(ChmLzx, UncompressedHeaderOnWordBoundaryTakesAWholeWord) {
  for (int64_t n = 1; n < 40; ++n) {
    Encoder e(15);
    e.header(false);
    e.verbatim(static_cast<uint32_t>(n));
    for (int64_t k = 0; k < n; ++k) e.literal(static_cast<uint8_t>('a' + k % 26));
    if ((e.w.count + 27) % 16 != 0) continue;
    const std::vector<uint8_t> raw = {'r', 'a', 'w', '!'};
    e.uncompressedStart(4, 7, 8, 9);
    e.rawBytes(raw.data(), raw.size());
    // A match at R0 = 7 shows the distances were read from the right place.
    e.verbatim(3);
    e.match(3, 7);
    std::vector<uint8_t> expected;
    for (int64_t k = 0; k < n; ++k) expected.push_back(static_cast<uint8_t>('a' + k % 26));
    for (uint8_t b : raw) expected.push_back(b);
    for (int k = 0; k < 3; ++k) expected.push_back(expected[expected.size() - 7]);
    const Decoded d = decode(e.finish(), static_cast<int64_t>(expected.size()));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.out, expected);
    return;
  }
  FAIL() << "no literal count ends the header on a word boundary";
}

// A match may run on from the end of its frame into the next frame of the
// interval, as real compilers write them: the bytes it writes there are
// taken off that frame's run, and the stream realigns after the match. It
// may not run past its block, into a frame that resets the stream, or past
// the 32 KiB end of the content's last frame.
std::vector<uint8_t> matchAcrossTheFrame(int64_t lastLength, int64_t tail) {
  Encoder e(15);
  e.header(false);
  e.verbatim(static_cast<uint32_t>(32770 + tail));
  e.literal('x');  // the window's first byte, which the run-on must not overwrite
  e.literal('a');
  for (int k = 0; k < 127; ++k) e.match(257, 1);
  e.match(126, 1);        // 32,767 bytes so far
  e.match(lastLength, 1);  // ends lastLength - 1 bytes into the next frame
  e.frameEnd();
  runOf(e, 'b', tail);
  return e.finish();
}

TEST(ChmLzx, MatchMayRunOnIntoTheNextFrame) {
  std::vector<uint8_t> expected(32770, 'a');
  expected[0] = 'x';
  expected.resize(40000, 'b');
  // With a 32 KiB window both frames share the window: the first frame is
  // copied out before the match goes on over its first bytes.
  const std::vector<uint8_t> stream = matchAcrossTheFrame(3, 40000 - 32770);
  const Decoded d = decode(stream, 40000, 15, 2);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.out, expected);
  // The next frame resets the stream: refused.
  const Decoded reset = decode(stream, 40000, 15, 1);
  EXPECT_FALSE(reset.ok);
  EXPECT_EQ(reset.error, "LZX match exceeds its current output block");
}

TEST(ChmLzx, TheContentsLastFrameRunsOnToItsWholeFrame) {
  // Content that ends one byte into the second frame: the match that ran
  // two bytes on is cut to the one byte asked for.
  {
    const Decoded d = decode(matchAcrossTheFrame(3, 0), 32769, 15, 2);
    ASSERT_TRUE(d.ok) << d.error;
    std::vector<uint8_t> expected(32769, 'a');
    expected[0] = 'x';
    EXPECT_EQ(d.out, expected);
  }
  // Content that ends with the first frame: no byte past its 32 KiB.
  {
    const Decoded d = decode(matchAcrossTheFrame(3, 0), 32768, 15, 2);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, "LZX match exceeds its current output block");
  }
  // A content of one short frame: a match may end at its 32 KiB end, not
  // one byte past it.
  for (const int64_t length : {108, 109}) {
    SCOPED_TRACE(length);
    Encoder e(15);
    e.header(false);
    e.verbatim(32768);
    runOf(e, 'a', 32660);
    e.match(length, 1);
    const Decoded d = decode(e.finish(), 32700, 15, 1);
    if (length == 109) {
      EXPECT_FALSE(d.ok);
      EXPECT_EQ(d.error, "LZX match exceeds its current output block");
      continue;
    }
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.out, std::vector<uint8_t>(32700, 'a'));
  }
}

TEST(ChmLzx, BlockMaySpanFrames) {
  Encoder e(15);
  e.header(false);
  e.verbatim(40000);
  runOf(e, 'a', 32768);
  e.frameEnd();
  runOf(e, 'b', 40000 - 32768);
  std::vector<uint8_t> expected(32768, 'a');
  expected.resize(40000, 'b');
  const Decoded d = decode(e.finish(), 40000, 15, 2);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.out, expected);
}

// The last literal (255) and the first match symbol (256: two bytes at the
// first repeated distance) side by side, with codes the lookup settles: the
// literal goes to the window and the match is taken as a match, within a
// stretch of literals, at the start of a block and at its end.
TEST(ChmLzx, TheLastLiteralAndTheFirstMatchSymbol) {
  constexpr int64_t kMatch = -1;  // a token of two bytes at distance 1
  struct Case {
    const char* what;
    std::vector<std::vector<int64_t>> blocks;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {"inside a stretch of literals", {{0xFF, kMatch, 0x41, kMatch}}, {0xFF, 0xFF, 0xFF, 0x41, 0x41, 0x41}},
      {"opening a block", {{0xFF}, {kMatch, 0x00}}, {0xFF, 0xFF, 0xFF, 0x00}},
      {"closing a block", {{0x41, 0xFF, kMatch}}, {0x41, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Encoder e(15);
    e.header(false);
    for (const std::vector<int64_t>& block : c.blocks) {
      int64_t length = 0;
      for (int64_t token : block) length += token == kMatch ? 2 : 1;
      e.verbatim(static_cast<uint32_t>(length));
      for (int64_t token : block) {
        if (token != kMatch) {
          e.literal(static_cast<uint8_t>(token));
          continue;
        }
        const Encoder::Token match = e.matchToken(2, 1);
        ASSERT_EQ(match.main, 256);
        e.writeToken(match);
      }
    }
    e.frameEnd();
    const Decoded d = decode(e.finish(), static_cast<int64_t>(c.expected.size()));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.out, c.expected);
  }
}

// Pre-tree run 18 with the value 31 writes 51 zero lengths; with 50 left
// it is refused. Runs 17 and 19 that overrun are refused with their own
// messages.
TEST(ChmLzx, PreTreeRuns) {
  // Main lengths 0..50 zero, the rest 10: literals from 51 up still decode.
  {
    Encoder e(15);
    e.header(false);
    e.blockStart(1, 2);
    std::vector<uint8_t> mainLengths = e.uniformMain();
    for (int i = 0; i < 51; ++i) mainLengths[static_cast<size_t>(i)] = 0;
    e.writePreTree();
    e.preSymbol(18);
    e.w.bits(31, 5);
    for (size_t i = 51; i < 256; ++i) e.preSymbol((0 - mainLengths[i] + 17) % 17);
    std::copy(mainLengths.begin(), mainLengths.begin() + 256, e.mainOld.begin());
    e.lengthsDelta(e.mainOld, mainLengths, 256, 496);
    e.lengthsDelta(e.lengthOld, Encoder::uniformLength(), 0, 249);
    e.mainTree.set(mainLengths);
    e.literal('A');
    e.literal('3');
    const Decoded d = decode(e.finish(), 2);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.out, (std::vector<uint8_t>{'A', '3'}));
  }
  // A run may end exactly at the end of its table; one entry more is refused.
  struct Case {
    const char* what;
    int deltasFirst;  // plain symbols before the run, in the length tree
    int symbol, extra, extraBits;
    const char* error;  // nullptr: the run is taken and the block decodes
  };
  const Case cases[] = {
      {"18 with 31 and 50 left", 199, 18, 31, 5, "LZX long zero run exceeds its code table"},
      {"17 with 5 and 4 left", 245, 17, 1, 4, "LZX zero-length run exceeds its code table"},
      {"19 with 5 and 4 left", 245, 19, 1, 1, "LZX repeated code exceeds its code table"},
      {"18 with 31 and 51 left", 198, 18, 31, 5, nullptr},
      {"17 with 4 and 4 left", 245, 17, 0, 4, nullptr},
      {"19 with 4 and 4 left", 245, 19, 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Encoder e(15);
    e.header(false);
    e.blockStart(1, 2);
    e.lengthsDelta(e.mainOld, e.uniformMain(), 0, 256);
    e.lengthsDelta(e.mainOld, e.uniformMain(), 256, 496);
    e.mainTree.set(e.uniformMain());
    e.writePreTree();
    for (int i = 0; i < c.deltasFirst; ++i) e.preSymbol(0);
    e.preSymbol(c.symbol);
    e.w.bits(static_cast<uint32_t>(c.extra), c.extraBits);
    // The repeat's second symbol, or the bits a refused run leaves unread;
    // the length tree ends all zero and the two literals need none of it.
    if (c.symbol == 19 || c.error != nullptr) e.preSymbol(0);
    e.literal('A');
    e.literal('3');
    const Decoded d = decode(e.finish(), 2);
    if (c.error == nullptr) {
      ASSERT_TRUE(d.ok) << d.error;
      EXPECT_EQ(d.out, (std::vector<uint8_t>{'A', '3'}));
    } else {
      EXPECT_FALSE(d.ok);
      EXPECT_EQ(d.error, c.error);
    }
  }
}

// E8 translation needs a header bit of 1 and either a main tree with a code
// for 0xE8 or an uncompressed block since the last reset. Frame 0 holds a
// call and is copied into frame 1 by matches; frame 1's blocks decide.
TEST(ChmLzx, E8WaitsForATreeWithItsCodeOrARawBlock) {
  std::vector<uint8_t> frame0(32768, 0x41);
  const uint8_t call[] = {0xE8, 0x10, 0x00, 0x00, 0x00};
  for (int k = 0; k < 5; ++k) frame0[100 + k] = call[k];
  struct Case {
    const char* what;
    int secondBlock;  // 0 none, 1 verbatim with an 0xE8 code, 3 uncompressed
    bool translated;
  };
  const Case cases[] = {
      {"only a tree without an 0xE8 code", 0, false},
      {"then a tree with an 0xE8 code", 1, true},
      {"then an uncompressed block", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Encoder e(16);
    e.header(false);
    e.uncompressed(frame0);
    e.frameEnd();
    e.reset();  // frames per reset 1
    e.header(true, 1000000);
    std::vector<uint8_t> noE8 = e.uniformMain();
    noE8[0xE8] = 0;
    const int64_t firstLength = c.secondBlock == 0 ? 32768 : 16384;
    e.treeBlock(1, static_cast<uint32_t>(firstLength), noE8, Encoder::uniformLength());
    e.match(257, 32768);
    for (int64_t done = 257; done < firstLength;) {
      const int64_t m = firstLength - done > 257 ? 257 : firstLength - done;
      e.match(m, 32768);
      done += m;
    }
    if (c.secondBlock == 1) {
      e.verbatim(16384);
      for (int64_t done = 0; done < 16384;) {
        const int64_t m = 16384 - done > 257 ? 257 : 16384 - done;
        e.match(m, 32768);
        done += m;
      }
    } else if (c.secondBlock == 3) {
      e.uncompressed(std::vector<uint8_t>(frame0.begin() + 16384, frame0.end()), 32768, 1, 1);
    }
    const Decoded d = decode(e.finish(), 65536, 16, 1);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_TRUE(std::equal(frame0.begin(), frame0.end(), d.out.begin())) << "frame 0 had no E8 size";
    std::vector<uint8_t> frame1(d.out.begin() + 32768, d.out.end());
    std::vector<uint8_t> expected = frame0;
    if (c.translated) {
      const int32_t v = 16 - (32768 + 100);
      for (int k = 0; k < 4; ++k) expected[101 + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
    }
    EXPECT_EQ(frame1, expected);
  }
}

TEST(ChmLzx, E8Translation) {
  struct Case {
    const char* what;
    int64_t length, at, frame;
    int32_t value, size;
    bool changed;
    int32_t result;
  };
  const Case cases[] = {
      {"the worked example", 1000, 100, 0, 16, 1000, true, -84},
      {"a negative value within reach", 1000, 100, 0, -50, 1000, true, 950},
      {"a value below minus the position", 1000, 100, 0, -101, 1000, false, 0},
      {"a value at the size", 1000, 100, 0, 1000, 1000, false, 0},
      {"the second frame counts from 32,768", 1000, 0, 1, 40000, 100000, true, 40000 - 32768},
      {"the last scanned offset", 11, 0, 1, 40000, 100000, true, 7232},
      {"the last 10 bytes are not scanned", 11, 1, 1, 40000, 100000, false, 0},
      {"a frame of 10 bytes is left alone", 10, 0, 1, 40000, 100000, false, 0},
      {"a size of 0 translates nothing", 1000, 100, 0, 16, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> frame(static_cast<size_t>(c.length), 0x00);
    frame[static_cast<size_t>(c.at)] = 0xE8;
    for (int k = 0; k < 4; ++k)
      frame[static_cast<size_t>(c.at + 1 + k)] = static_cast<uint8_t>(static_cast<uint32_t>(c.value) >> (8 * k));
    std::vector<uint8_t> expected = frame;
    if (c.changed)
      for (int k = 0; k < 4; ++k)
        expected[static_cast<size_t>(c.at + 1 + k)] = static_cast<uint8_t>(static_cast<uint32_t>(c.result) >> (8 * k));
    CHMLZX_APPLYE8(frame.data(), 0, c.length, c.frame, c.size);
    EXPECT_EQ(frame, expected);
  }
  // The example's bytes exactly, and the scan skipping the four bytes it read.
  std::vector<uint8_t> f(200, 0);
  const uint8_t in[] = {0xE8, 0x10, 0x00, 0x00, 0x00, 0xE8, 0x10, 0x00, 0x00, 0x00};
  std::copy(in, in + 10, f.begin() + 100);
  CHMLZX_APPLYE8(f.data(), 0, 200, 0, 1000);
  const uint8_t out[] = {0xE8, 0xAC, 0xFF, 0xFF, 0xFF, 0xE8, 0xA7, 0xFF, 0xFF, 0xFF};
  EXPECT_TRUE(std::equal(out, out + 10, f.begin() + 100));
}

// The main and length trees carry over between blocks as the delta base and
// go back to zero at a reset only.
TEST(ChmLzx, TreeLengthsCarryOverUntilAReset) {
  auto twoFrames = [](bool resetBetween) {
    Encoder e(15);
    e.header(false);
    e.verbatim(32768);
    runOf(e, 'p', 32768);
    e.frameEnd();
    if (resetBetween) {
      e.reset();
      e.header(false);
    }
    e.verbatim(100);  // the same trees: deltas of 0 unless reset
    runOf(e, 'q', 100);
    return e.finish();
  };
  std::vector<uint8_t> expected(32768, 'p');
  expected.resize(32868, 'q');
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset between the frames" : "one reset interval");
    const Decoded right = decode(twoFrames(reset), 32868, 15, reset ? 1 : 2);
    ASSERT_TRUE(right.ok) << right.error;
    EXPECT_EQ(right.out, expected);
    const Decoded wrong = decode(twoFrames(reset), 32868, 15, reset ? 2 : 1);
    EXPECT_TRUE(!wrong.ok || wrong.out != expected);
  }
}

// Each failure a stream can reach, from a minimal stream.
TEST(ChmLzx, FailureTable) {
  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
    int64_t out;
    const char* error;
  };
  std::vector<Case> cases;
  cases.push_back({"bits run out past the zero word", {0xFF, 0x1F}, 10, "compressed LZX block ended before its header"});
  {
    // The last word all zero and the bits ending inside it: without that
    // word the zero word supplies the bits, and nothing is left to align to.
    for (int zeros = 2; zeros < 40; ++zeros) {
      Encoder e(15);
      e.header(false);
      e.verbatim(static_cast<uint32_t>(1 + zeros));
      e.literal('a');
      for (int k = 0; k < zeros; ++k) e.literal(0);
      if (e.w.aligned()) continue;
      std::vector<uint8_t> s = e.finish();
      s.resize(s.size() - 2);
      cases.push_back({"frame end past the zero word", s, 1 + zeros, "compressed LZX block ended before alignment"});
      break;
    }
  }
  {
    Encoder e(15);
    e.header(false);
    e.uncompressedStart(10);
    e.rawBytes(reinterpret_cast<const uint8_t*>("abc"), 3);
    cases.push_back({"raw bytes run out", e.finish(), 10, "compressed LZX block ended in an uncompressed run"});
  }
  {
    Encoder e(15);
    e.header(false);
    e.uncompressed({'a', 'b', 'c'});
    std::vector<uint8_t> s = e.finish();
    s.pop_back();  // the pad byte
    cases.push_back({"odd raw block at the end of the input", s, 4, "missing LZX raw-block alignment byte"});
  }
  {
    Encoder e(15);
    e.header(false);
    e.blockStart(1, 2);
    e.writePreTree();
    e.preSymbol(19);
    e.w.bit(0);
    e.preSymbol(18);  // 0 - 18 + 17 < 0: a length the build refuses
    for (int i = 4; i < 256; ++i) e.preSymbol(7);
    e.lengthsDelta(e.mainOld, e.uniformMain(), 256, 496);
    e.lengthsDelta(e.lengthOld, Encoder::uniformLength(), 0, 249);
    cases.push_back({"a length above 16", e.finish(), 2, "LZX Huffman code length exceeds 16 bits"});
  }
  {
    Encoder e(15);
    e.header(false);
    e.blockStart(1, 2);
    for (int i = 0; i < 20; ++i) e.w.bits(0, 4);  // a pre-tree without codes
    cases.push_back({"empty pre-tree", e.finish(), 2, "required LZX Huffman tree is empty"});
  }
  {
    Encoder e(15);
    e.header(false);
    e.blockStart(1, 2);
    for (int i = 0; i < 20; ++i) e.w.bits(1, 4);
    cases.push_back({"oversubscribed pre-tree", e.finish(), 2, "oversubscribed LZX Huffman tree"});
  }
  {
    Encoder e(15);
    e.header(false);
    e.verbatim(2);
    e.w.bits(0x3FF, 10);  // no code of the 496 begins with ten ones
    cases.push_back({"no code", e.finish(), 2, "invalid LZX Huffman code"});
  }
  for (uint32_t type : {0u, 4u, 5u, 6u, 7u}) {
    Encoder e(15);
    e.header(false);
    e.w.bits(type, 3);
    e.w.bits(0x100, 16);
    e.w.bits(0, 8);
    cases.push_back({"block type", e.finish(), 2, "invalid LZX block type"});
  }
  {
    Encoder e(15);
    e.header(false);
    e.blockStart(1, 0);
    cases.push_back({"block length 0", e.finish(), 2, "empty LZX block"});
  }
  for (int which = 0; which < 3; ++which) {
    Encoder e(15);
    e.header(false);
    e.uncompressed({'a', 'b'}, which == 0 ? 0 : 1, which == 1 ? 0 : 1, which == 2 ? 0 : 1);
    cases.push_back({"a repeated distance of 0", e.finish(), 2, "invalid repeated offsets in LZX block"});
  }
  {
    Encoder e(15);
    e.header(false);
    e.treeBlock(1, 20, e.uniformMain(), std::vector<uint8_t>(249, 0));
    e.literal('a');
    e.match(12, 1);
    cases.push_back({"length header 7, no length tree", e.finish(), 20, "LZX match requires an empty length tree"});
  }
  {
    Encoder e(15);
    e.header(false);
    e.uncompressed({'a', 'b'}, 40000, 1, 1);
    e.verbatim(3);
    e.match(3, 40000);
    cases.push_back({"distance beyond the window", e.finish(), 5, "invalid LZX match distance"});
  }
  {
    Encoder e(15);
    e.header(false);
    e.verbatim(3);
    e.literal('a');
    e.match(3, 1);  // the block has two bytes left
    cases.push_back({"match longer than its block", e.finish(), 10, "LZX match exceeds its current output block"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded d = decode(c.stream, c.out);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, c.error);
  }
}

// Codes of every length 1 to 16, read at every point of the input's end:
// the lookup and the one-bit walk must agree however the bits run out.
TEST(ChmLzx, LongCodesAgreeAtTheEndOfTheInput) {
  Encoder probe(15);
  std::vector<uint8_t> lengths(static_cast<size_t>(probe.mainSymbols), 0);
  for (int L = 1; L <= 15; ++L) lengths[static_cast<size_t>('a' + L - 1)] = static_cast<uint8_t>(L);
  lengths['p'] = 16;
  lengths['q'] = 16;
  const std::string text = "qpponmlkjihgfedcbaqaqpa";
  Encoder e(15);
  e.header(false);
  e.treeBlock(1, static_cast<uint32_t>(text.size()), lengths, std::vector<uint8_t>(249, 0));
  for (char c : text) e.literal(static_cast<uint8_t>(c));
  const std::vector<uint8_t> stream = e.finish();
  const Decoded whole = decode(stream, static_cast<int64_t>(text.size()));
  ASSERT_TRUE(whole.ok) << whole.error;
  EXPECT_EQ(std::string(whole.out.begin(), whole.out.end()), text);
  int failures = 0;
  for (size_t cut = 2; cut <= 40 && cut < stream.size(); cut += 2) {
    SCOPED_TRACE(cut);
    const std::vector<uint8_t> shorter(stream.begin(), stream.end() - static_cast<long>(cut));
    failures += decode(shorter, static_cast<int64_t>(text.size())).ok ? 0 : 1;
  }
  EXPECT_GT(failures, 0);
}
