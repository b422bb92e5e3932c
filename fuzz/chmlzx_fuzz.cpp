// Outside bytes through the LZX decoder: the first four bytes choose the
// window exponent, the frames per reset and the output length (at most three
// frames); the rest is the compressed interval. No crash, no sanitizer
// report; success gives exactly the length asked for and no message, failure
// an empty output and one of the decoder's own messages.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/chmlzx.h"

static bool knownMessage(const std::string& m) {
  static const char* const messages[] = {
      "LZX reset interval has no compressed data", "LZX reset interval exceeds the 4 MiB safety limit",
      "CHM LZX window size is outside the supported range", "invalid CHM LZX reset interval",
      "could not allocate LZX decoder state", "could not allocate the LZX history window", "invalid LZX bit count",
      "compressed LZX block ended before its header", "invalid LZX bit buffer request",
      "compressed LZX block ended before alignment", "compressed LZX block ended in an uncompressed run",
      "invalid LZX Huffman tree size", "LZX Huffman code length exceeds 16 bits", "required LZX Huffman tree is empty",
      "oversubscribed LZX Huffman tree", "attempted to read an empty LZX tree", "invalid LZX Huffman code",
      "invalid LZX code-length range", "LZX zero-length run exceeds its code table",
      "LZX long zero run exceeds its code table", "LZX repeated code exceeds its code table", "invalid LZX block type",
      "empty LZX block", "invalid repeated offsets in LZX block", "LZX match offset slot is out of range",
      "LZX match requires an empty length tree", "invalid LZX match distance",
      "LZX match exceeds its current output block", "LZX match crosses its history window boundary",
      "invalid raw LZX block length", "missing LZX raw-block alignment byte", "invalid LZX frame run",
      "LZX code did not fill its frame run"};
  for (const char* k : messages)
    if (m == k) return true;
  return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int64_t windowBits = 15 + data[0] % 7;
  const int64_t frames = 1 + data[1] % 4;
  const int64_t length = 1 + (static_cast<int64_t>(data[2]) | (static_cast<int64_t>(data[3]) << 8)) * 3 / 2;
  std::vector<uint8_t> out = {1, 2, 3};
  std::string error = "stale";
  const bool ok = CHMLZX_DECOMPRESSRESET(data + 4, size - 4, length, windowBits, frames, out, error);
  if (ok && (out.size() != static_cast<size_t>(length) || !error.empty())) std::abort();
  if (!ok && (!out.empty() || !knownMessage(error))) std::abort();
  return 0;
}
