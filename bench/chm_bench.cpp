// Help archive speed: LZX decoding of every reset interval of a 1 MiB member,
// by the decoder and by the one-bit reference decoder it must match; opening
// a 3,000-member archive and reading every member; and a member lookup among
// 16,384 (a scan in directory order). The archives and streams come from the
// test-side writers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/chmarchive.h"
#include "imaging/chmlzx.h"
#include "imaging/chmlzxreference.h"
#include "imaging/chmwriter.h"

namespace {

std::vector<uint8_t> helpText(size_t n, uint32_t seed) {
  static const char* const words[] = {"<p>", "the ", "deflector ", "takes ", "the hit ", "before ", "hull ",
                                      "</p>\n", "<a href=\"page", ".htm\">", "warp ", "phaser "};
  std::vector<uint8_t> v;
  v.reserve(n);
  while (v.size() < n) {
    seed = seed * 1103515245u + 12345u;
    const char* w = words[(seed >> 16) % 12];
    for (const char* c = w; *c != 0 && v.size() < n; ++c) v.push_back(static_cast<uint8_t>(*c));
    if ((seed >> 8) % 5 == 0 && v.size() < n) v.push_back(static_cast<uint8_t>('0' + (seed >> 24) % 10));
  }
  return v;
}

struct Intervals {
  std::vector<std::vector<uint8_t>> streams;
  std::vector<int64_t> lengths;
  int64_t total = 0;
};

const Intervals& bigMember() {
  static const Intervals made = [] {
    Intervals m;
    const std::vector<uint8_t> data = helpText(1 << 20, 7);
    const size_t interval = 262144;
    for (size_t pos = 0; pos < data.size(); pos += interval) {
      const size_t n = std::min(interval, data.size() - pos);
      m.streams.push_back(lzxtest::lzxCompressInterval(data.data() + pos, n, 16));
      m.lengths.push_back(static_cast<int64_t>(n));
      m.total += static_cast<int64_t>(n);
    }
    return m;
  }();
  return made;
}

template <bool (*DECODE)(const uint8_t*, size_t, int64_t, int64_t, int64_t, std::vector<uint8_t>&, std::string&)>
void decodeAll(benchmark::State& state) {
  const Intervals& m = bigMember();
  std::vector<uint8_t> out;
  std::string error;
  for (auto _ : state) {
    for (size_t i = 0; i < m.streams.size(); ++i) {
      const int64_t frames = (m.lengths[i] + 32767) / 32768;
      if (!DECODE(m.streams[i].data(), m.streams[i].size(), m.lengths[i], 16, frames, out, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * m.total);
}

void BM_LzxDecode(benchmark::State& state) { decodeAll<CHMLZX_DECOMPRESSRESET>(state); }
void BM_LzxDecodeReference(benchmark::State& state) { decodeAll<CHMLZX_DECOMPRESSRESETREFERENCE>(state); }
BENCHMARK(BM_LzxDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzxDecodeReference)->Unit(benchmark::kMillisecond);

// An archive written once to the temporary folder, removed at exit.
struct TempArchive {
  std::string path;
  std::vector<std::string> names;
  TempArchive(const chmtest::Builder& b, const std::string& stem) {
    path = (std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + ".chm")).string();
    const chmtest::Archive a = b.build();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(a.bytes.data()), static_cast<std::streamsize>(a.bytes.size()));
    for (const auto& s : b.stored) names.push_back(s.first);
    for (const auto& s : b.compressed) names.push_back(s.first);
    for (const auto& e : b.extra) names.push_back(e.name);
  }
  ~TempArchive() { std::remove(path.c_str()); }
};

void BM_ChmReadAll(benchmark::State& state) {
  static const TempArchive archive = [] {
    chmtest::Builder b;
    b.resetInterval = 65536;
    b.windowBits = 16;
    for (int i = 0; i < 3000; ++i) {
      const std::string name = "/help/page" + std::to_string(i) + (i % 10 == 0 ? ".bin" : ".htm");
      const std::vector<uint8_t> data = helpText(200 + static_cast<size_t>(i % 37) * 97, static_cast<uint32_t>(i));
      if (i % 50 == 0)
        b.stored.push_back({name, data});
      else
        b.compressed.push_back({name, data});
    }
    return TempArchive(b, "vardane-chm-readall");
  }();
  std::vector<uint8_t> bytes;
  std::string error;
  int64_t read = 0;
  for (auto _ : state) {
    CHMARCHIVE* a = CHMARCHIVE_OPEN(archive.path, error);
    if (a == nullptr) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (const std::string& name : archive.names) {
      if (!CHMARCHIVE_READFILE(a, name, bytes, error, 1 << 20)) {
        state.SkipWithError(error.c_str());
        CHMARCHIVE_CLOSE(a);
        return;
      }
      read += static_cast<int64_t>(bytes.size());
    }
    CHMARCHIVE_CLOSE(a);
  }
  state.SetBytesProcessed(read);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(archive.names.size()));
}
BENCHMARK(BM_ChmReadAll)->Unit(benchmark::kMillisecond);

void BM_ChmFind(benchmark::State& state) {
  static const TempArchive archive = [] {
    chmtest::Builder b;
    b.compressed.push_back({"/first.htm", helpText(100, 1)});
    for (int i = 5; i < 16384; ++i) b.extra.push_back({"/topics/t" + std::to_string(i) + ".htm", 0, 0, 1});
    return TempArchive(b, "vardane-chm-find");
  }();
  std::string error;
  CHMARCHIVE* a = CHMARCHIVE_OPEN(archive.path, error);
  if (a == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string wanted[] = {"/first.htm", "/TOPICS/t8000.HTM", "topics\\t16383.htm", "/missing.htm"};
  for (auto _ : state)
    for (const std::string& w : wanted) benchmark::DoNotOptimize(CHMARCHIVE_FINDENTRY(a, w));
  state.SetItemsProcessed(state.iterations() * 4);
  CHMARCHIVE_CLOSE(a);
}
BENCHMARK(BM_ChmFind);

}  // namespace
