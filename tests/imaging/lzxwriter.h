// A test-side LZX writer, built from the format's own bit rules: bits go out
// most significant first into 16-bit little-endian words, codes are
// canonical (as in DEFLATE), code lengths travel as deltas through a pre-tree
// (runs 17, 18 and 19 on request), and a stream is its header (the E8 bit
// and size) followed by verbatim, aligned-offset and uncompressed blocks, the
// bits padded to a word at the end of every 32 KiB frame.
//
// The Encoder keeps the decoder's carried-over state (previous code lengths
// and the three repeated distances) so that every block can be written as
// the decoder will read it. lzxCompressInterval is a small greedy compressor
// over it, for seeds, round trips and benchmarks.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/chmlzx.h"

namespace lzxtest {

struct BitWriter {
  std::vector<uint8_t> bytes;
  uint32_t acc = 0;
  int count = 0;

  void bit(uint32_t b) {
    acc = (acc << 1) | (b & 1);
    if (++count == 16) {
      bytes.push_back(static_cast<uint8_t>(acc & 0xFF));
      bytes.push_back(static_cast<uint8_t>(acc >> 8));
      acc = 0;
      count = 0;
    }
  }
  void bits(uint32_t value, int n) {
    for (int k = n - 1; k >= 0; --k) bit(value >> k);
  }
  // Pads with zero bits up to the next word boundary (nothing when on one).
  void pad() {
    while (count != 0) bit(0);
  }
  bool aligned() const { return count == 0; }
  void raw(uint8_t b) { bytes.push_back(b); }
  void rawU32(uint32_t v) {
    for (int k = 0; k < 4; ++k) raw(static_cast<uint8_t>(v >> (8 * k)));
  }
};

// Canonical codes for a list of lengths (0 = no code).
inline std::vector<uint32_t> canonicalCodes(const std::vector<uint8_t>& lengths) {
  int counts[17] = {};
  for (uint8_t L : lengths)
    if (L > 0) ++counts[L];
  uint32_t next[17] = {};
  uint32_t code = 0;
  for (int L = 1; L <= 16; ++L) {
    code = (code + static_cast<uint32_t>(counts[L - 1])) << 1;
    next[L] = code;
  }
  std::vector<uint32_t> codes(lengths.size(), 0);
  for (size_t i = 0; i < lengths.size(); ++i)
    if (lengths[i] > 0) codes[i] = next[lengths[i]]++;
  return codes;
}

struct Tree {
  std::vector<uint8_t> lengths;
  std::vector<uint32_t> codes;
  void set(std::vector<uint8_t> l) {
    lengths = std::move(l);
    codes = canonicalCodes(lengths);
  }
};

struct Encoder {
  BitWriter w;
  int64_t windowBits = 15;
  int64_t mainSymbols = 496;
  std::vector<uint8_t> mainOld, lengthOld;
  Tree pre, mainTree, lengthTree, alignedTree;
  uint32_t r0 = 1, r1 = 1, r2 = 1;
  int blockType = 0;

  explicit Encoder(int64_t bits = 15) : windowBits(bits), mainSymbols(256 + 8 * CHMLZX_POSITIONSLOTS(bits)) {
    reset();
    // Every pre-tree written by default gives all 20 symbols 5-bit codes.
    pre.set(std::vector<uint8_t>(20, 5));
  }

  // What the decoder does at a reset interval boundary.
  void reset() {
    mainOld.assign(static_cast<size_t>(mainSymbols), 0);
    lengthOld.assign(249, 0);
    r0 = r1 = r2 = 1;
    blockType = 0;
  }

  void header(bool e8, int32_t size = 0) {
    w.bit(e8 ? 1 : 0);
    if (e8) {
      w.bits(static_cast<uint32_t>(size) >> 16, 16);
      w.bits(static_cast<uint32_t>(size) & 0xFFFF, 16);
    }
  }

  void preSymbol(int z) { w.bits(pre.codes[static_cast<size_t>(z)], pre.lengths[static_cast<size_t>(z)]); }
  void writePreTree() {
    for (uint8_t L : pre.lengths) w.bits(L, 4);
  }
  // The lengths first..last-1 as deltas against `old`, one pre-tree symbol
  // each (no runs).
  void lengthsDelta(std::vector<uint8_t>& old, const std::vector<uint8_t>& next, size_t first, size_t last) {
    writePreTree();
    for (size_t i = first; i < last; ++i) {
      preSymbol((old[i] - next[i] + 17) % 17);
      old[i] = next[i];
    }
  }

  void blockStart(int type, uint32_t length) {
    blockType = type;
    w.bits(static_cast<uint32_t>(type), 3);
    w.bits(length >> 8, 16);
    w.bits(length & 0xFF, 8);
  }

  // A verbatim (1) or aligned-offset (2) block header with the given trees.
  void treeBlock(int type, uint32_t length, const std::vector<uint8_t>& mainLengths,
                 const std::vector<uint8_t>& lengthLengths, const std::vector<uint8_t>& alignedLengths = {}) {
    blockStart(type, length);
    if (type == 2) {
      alignedTree.set(alignedLengths.empty() ? std::vector<uint8_t>(8, 3) : alignedLengths);
      for (uint8_t L : alignedTree.lengths) w.bits(L, 3);
    }
    mainTree.set(mainLengths);
    lengthTree.set(lengthLengths);
    lengthsDelta(mainOld, mainLengths, 0, 256);
    lengthsDelta(mainOld, mainLengths, 256, static_cast<size_t>(mainSymbols));
    lengthsDelta(lengthOld, lengthLengths, 0, 249);
  }

  std::vector<uint8_t> uniformMain() const { return std::vector<uint8_t>(static_cast<size_t>(mainSymbols), 10); }
  static std::vector<uint8_t> uniformLength() { return std::vector<uint8_t>(249, 8); }

  void verbatim(uint32_t length) { treeBlock(1, length, uniformMain(), uniformLength()); }
  void alignedBlock(uint32_t length) { treeBlock(2, length, uniformMain(), uniformLength()); }

  void mainSymbol(int64_t s) {
    w.bits(mainTree.codes[static_cast<size_t>(s)], mainTree.lengths[static_cast<size_t>(s)]);
  }
  void literal(uint8_t b) { mainSymbol(b); }

  // One literal or match as the block will carry it: main symbol, length
  // symbol (-1 for none), position slot (-1 for a literal) and extra value.
  struct Token {
    int64_t main = 0, lengthSymbol = -1, slot = -1;
    uint32_t extra = 0;
  };

  // A match of `length` bytes at `distance`, through a repeated distance
  // when one equals it; the repeated distances move as the decoder's will.
  Token matchToken(int64_t length, uint32_t distance) {
    Token t;
    const int64_t header = std::min<int64_t>(length - 2, 7);
    if (distance == r0) {
      t.slot = 0;
    } else if (distance == r1) {
      t.slot = 1;
      std::swap(r0, r1);
    } else if (distance == r2) {
      t.slot = 2;
      std::swap(r0, r2);
    } else {
      t.slot = 3;
      while (CHMLZX_POSITIONBASE(t.slot + 1) <= static_cast<int64_t>(distance) + 2) ++t.slot;
      t.extra = static_cast<uint32_t>(distance + 2 - CHMLZX_POSITIONBASE(t.slot));
      r2 = r1;
      r1 = r0;
      r0 = distance;
    }
    t.main = 256 + t.slot * 8 + header;
    if (header == 7) t.lengthSymbol = length - 9;
    return t;
  }

  void writeToken(const Token& t) {
    mainSymbol(t.main);
    if (t.lengthSymbol >= 0) {
      const size_t symbol = static_cast<size_t>(t.lengthSymbol);
      w.bits(lengthTree.codes[symbol], lengthTree.lengths[symbol]);
    }
    if (t.slot >= 3) {
      const int extra = static_cast<int>(CHMLZX_POSITIONEXTRABITS(t.slot));
      if (blockType == 2 && extra >= 3) {
        if (extra > 3) w.bits(t.extra >> 3, extra - 3);
        const size_t a = t.extra & 7;
        w.bits(alignedTree.codes[a], alignedTree.lengths[a]);
      } else if (extra > 0) {
        w.bits(t.extra, extra);
      }
    }
  }

  void match(int64_t length, uint32_t distance) { writeToken(matchToken(length, distance)); }

  // An uncompressed block: header, padding to the word (a whole word when
  // the header ends on one), the three distances, the bytes, and one pad
  // byte after an odd length. `length` may exceed data when the block goes
  // on in a later call to rawBytes.
  void uncompressedStart(uint32_t length, uint32_t a = 1, uint32_t b = 1, uint32_t c = 1) {
    blockStart(3, length);
    if (w.aligned()) w.bits(0, 16);
    w.pad();
    w.rawU32(a);
    w.rawU32(b);
    w.rawU32(c);
    r0 = a;
    r1 = b;
    r2 = c;
  }
  void rawBytes(const uint8_t* data, size_t n) {
    for (size_t k = 0; k < n; ++k) w.raw(data[k]);
  }
  void uncompressed(const std::vector<uint8_t>& data, uint32_t a = 1, uint32_t b = 1, uint32_t c = 1) {
    uncompressedStart(static_cast<uint32_t>(data.size()), a, b, c);
    rawBytes(data.data(), data.size());
    if (data.size() % 2 == 1) w.raw(0);
  }

  // The end of a 32 KiB frame (or of the interval): bits padded to a word.
  void frameEnd() { w.pad(); }
  std::vector<uint8_t> finish() {
    w.pad();
    return w.bytes;
  }
};

// Code lengths of at most `maxLength` bits for the given symbol counts
// (Huffman's construction; the counts are halved until the longest code
// fits). Unused symbols get no code; a single used symbol gets 1 bit.
inline std::vector<uint8_t> huffmanLengths(std::vector<uint64_t> counts, int maxLength) {
  const size_t n = counts.size();
  for (;;) {
    std::vector<uint8_t> lengths(n, 0);
    struct Node {
      uint64_t weight;
      int64_t left, right;
    };
    std::vector<Node> nodes;
    std::vector<std::pair<uint64_t, int64_t>> heap;  // (weight, node), a min-heap
    for (size_t i = 0; i < n; ++i)
      if (counts[i] > 0) {
        nodes.push_back({counts[i], -1, static_cast<int64_t>(i)});
        heap.emplace_back(counts[i], static_cast<int64_t>(nodes.size() - 1));
      }
    if (heap.empty()) return lengths;
    if (heap.size() == 1) {
      lengths[static_cast<size_t>(nodes[0].right)] = 1;
      return lengths;
    }
    auto greater = [](const auto& a, const auto& b) { return a > b; };
    std::make_heap(heap.begin(), heap.end(), greater);
    while (heap.size() > 1) {
      std::pop_heap(heap.begin(), heap.end(), greater);
      const auto a = heap.back();
      heap.pop_back();
      std::pop_heap(heap.begin(), heap.end(), greater);
      const auto b = heap.back();
      heap.pop_back();
      nodes.push_back({a.first + b.first, a.second, b.second});
      heap.emplace_back(a.first + b.first, static_cast<int64_t>(nodes.size() - 1));
      std::push_heap(heap.begin(), heap.end(), greater);
    }
    int deepest = 0;
    std::vector<std::pair<int64_t, int>> stack = {{heap[0].second, 0}};
    while (!stack.empty()) {
      const auto [node, depth] = stack.back();
      stack.pop_back();
      const Node& x = nodes[static_cast<size_t>(node)];
      if (x.left < 0) {
        lengths[static_cast<size_t>(x.right)] = static_cast<uint8_t>(depth);
        deepest = std::max(deepest, depth);
      } else {
        stack.push_back({x.left, depth + 1});
        stack.push_back({x.right, depth + 1});
      }
    }
    if (deepest <= maxLength) return lengths;
    for (uint64_t& c : counts)
      if (c > 0) c = (c + 1) / 2;
  }
}

// One reset interval compressed greedily: a stream header without E8, then
// one block per frame (verbatim and aligned-offset in turn) with Huffman
// codes made from the frame's own symbols, matches found through a hash of
// three bytes and never crossing a frame's end. frameStarts receives the
// byte offset of every frame in the result.
inline std::vector<uint8_t> lzxCompressInterval(const uint8_t* data, size_t size, int64_t windowBits,
                                                std::vector<size_t>* frameStarts = nullptr) {
  Encoder e(windowBits);
  e.header(false);
  const size_t window = size_t{1} << windowBits;
  std::vector<int64_t> head(1 << 15, -1), prev(size, -1);
  auto hashAt = [&](size_t i) {
    return ((static_cast<uint32_t>(data[i]) << 10) ^ (static_cast<uint32_t>(data[i + 1]) << 5) ^ data[i + 2]) &
           0x7FFF;
  };
  auto insert = [&](size_t at) {
    if (at + 2 < size) {
      const uint32_t h = hashAt(at);
      prev[at] = head[h];
      head[h] = static_cast<int64_t>(at);
    }
  };
  std::vector<Encoder::Token> tokens;
  for (size_t frame = 0; frame * 32768 < size; ++frame) {
    if (frameStarts != nullptr) frameStarts->push_back(e.w.bytes.size());
    const size_t begin = frame * 32768;
    const size_t end = std::min(size, begin + 32768);
    tokens.clear();
    size_t i = begin;
    while (i < end) {
      size_t bestLength = 0, bestDistance = 0;
      if (i + 2 < end) {
        int64_t candidate = head[hashAt(i)];
        for (int tries = 0; candidate >= 0 && tries < 16; ++tries) {
          const size_t distance = i - static_cast<size_t>(candidate);
          if (distance >= window - 3) break;
          size_t L = 0;
          const size_t limit = std::min<size_t>(257, end - i);
          while (L < limit && data[static_cast<size_t>(candidate) + L] == data[i + L]) ++L;
          if (L > bestLength) {
            bestLength = L;
            bestDistance = distance;
          }
          candidate = prev[static_cast<size_t>(candidate)];
        }
      }
      if (bestLength >= 3) {
        tokens.push_back(e.matchToken(static_cast<int64_t>(bestLength), static_cast<uint32_t>(bestDistance)));
        for (size_t k = 0; k < bestLength; ++k) insert(i + k);
        i += bestLength;
      } else {
        Encoder::Token t;
        t.main = data[i];
        tokens.push_back(t);
        insert(i);
        ++i;
      }
    }
    const int type = frame % 2 == 0 ? 1 : 2;
    std::vector<uint64_t> mainCounts(static_cast<size_t>(e.mainSymbols), 0), lengthCounts(249, 0), alignedCounts(8, 0);
    for (const Encoder::Token& t : tokens) {
      ++mainCounts[static_cast<size_t>(t.main)];
      if (t.lengthSymbol >= 0) ++lengthCounts[static_cast<size_t>(t.lengthSymbol)];
      if (t.slot >= 3 && CHMLZX_POSITIONEXTRABITS(t.slot) >= 3) ++alignedCounts[t.extra & 7];
    }
    std::vector<uint8_t> aligned = huffmanLengths(alignedCounts, 7);
    if (std::all_of(aligned.begin(), aligned.end(), [](uint8_t L) { return L == 0; })) aligned.assign(8, 3);
    e.treeBlock(type, static_cast<uint32_t>(end - begin), huffmanLengths(mainCounts, 16),
                huffmanLengths(lengthCounts, 16), aligned);
    for (const Encoder::Token& t : tokens) e.writeToken(t);
    e.frameEnd();
  }
  return e.finish();
}

}  // namespace lzxtest
