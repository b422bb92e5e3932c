// Help archive speed, beside the outside readers where there is one:
// - BM_LzxDecode: every reset interval of the largest member of an archive
//   made by chmcmd (a 1.25 MiB page), by the decoder, by the one-bit
//   reference decoder it must match, and libmspack extracting the same
//   member; BM_LzxDecodeWriter*: a 1 MiB member of the test compressor.
// - BM_ChmReadAll: opening the 3,000-member chmcmd archive and reading every
//   member, beside chmlib (chm_open, chm_enumerate, chm_retrieve_object);
//   BM_ChmReadAllWriter: the same on an archive of the test-side writer.
// - BM_ChmFind: a member lookup among 16,384.
#include <benchmark/benchmark.h>
#include <chm_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/chmarchive.h"
#include "imaging/chmcmdproject.h"
#include "imaging/chmlzx.h"
#include "imaging/chmlzxreference.h"
#include "imaging/chmwriter.h"
#include "imaging/mspackchm.h"

namespace {

// Builds repeatable help-like text: the same n and seed give the same bytes, so runs can be
// compared. A 32-bit generator, which wraps around at overflow, picks words from a short list; the
// many repeats give the compressor matches to find. The result is exactly n bytes long, with the
// last word cut short if need be, and empty for n = 0.
std::vector<uint8_t> helpText(size_t n, uint32_t seed) {
  static const char* const words[] = {"<p>", "the ", "deflector ", "takes ", "the hit ", "before ", "hull ",
                                      "</p>\n", "<a href=\"page", ".htm\">", "warp ", "phaser "};
  std::vector<uint8_t> v;
  v.reserve(n);
  while (v.size() < n) {
    seed = seed * 1103515245u + 12345u;
    // The word comes from the upper bits because the low bits of such a generator repeat in very
    // short cycles.
    const char* w = words[(seed >> 16) % 12];
    for (const char* c = w; *c != 0 && v.size() < n; ++c) v.push_back(static_cast<uint8_t>(*c));
    // About one word in five is followed by a digit, which breaks up the repeats. The size is
    // tested again because the word may just have filled the buffer.
    if ((seed >> 8) % 5 == 0 && v.size() < n) v.push_back(static_cast<uint8_t>('0' + (seed >> 24) % 10));
  }
  return v;
}

// The two vectors run in step: streams[i] expands to lengths[i] bytes, and total is the sum of the
// lengths, used for the throughput figure.
struct Intervals {
  std::vector<std::vector<uint8_t>> streams;
  std::vector<int64_t> lengths;
  int64_t total = 0;
};

// Compresses the sample on the first call and keeps it, so both decoders get identical input and
// the slow compression stays outside the timed loops.
const Intervals& bigMember() {
  static const Intervals made = [] {
    Intervals m;
    const std::vector<uint8_t> data = helpText(1 << 20, 7);
    const size_t interval = 262144;
    // Each interval is compressed on its own and can be decoded without the one before it.
    // 1,048,576 bytes make four full intervals of 262,144; the min matters only if the size stops
    // being a multiple of the interval.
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

// The decoder is a template argument, so both run through exactly the same loop and must share
// this signature.
template <bool (*DECODE)(const uint8_t*, size_t, int64_t, int64_t, int64_t, std::vector<uint8_t>&, std::string&)>
void decodeAll(benchmark::State& state) {
  const Intervals& m = bigMember();
  std::vector<uint8_t> out;
  std::string error;
  for (auto _ : state) {
    for (size_t i = 0; i < m.streams.size(); ++i) {
      // Rounds up to whole 32,768-byte frames: 262,144 bytes give 8, and one byte more would give
      // 9.
      const int64_t frames = (m.lengths[i] + 32767) / 32768;
      if (!DECODE(m.streams[i].data(), m.streams[i].size(), m.lengths[i], 16, frames, out, error)) {
        state.SkipWithError(error.c_str());
        // SkipWithError does not end a range-for loop by itself, so the function has to leave it.
        return;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  // Counts expanded bytes, not compressed ones, so the rate is output per second.
  state.SetBytesProcessed(state.iterations() * m.total);
}

void BM_LzxDecodeWriter(benchmark::State& state) { decodeAll<CHMLZX_DECOMPRESSRESET>(state); }
void BM_LzxDecodeWriterReference(benchmark::State& state) { decodeAll<CHMLZX_DECOMPRESSRESETREFERENCE>(state); }
BENCHMARK(BM_LzxDecodeWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzxDecodeWriterReference)->Unit(benchmark::kMillisecond);

// The chmcmd archive, made once in the temporary folder and removed at exit;
// with its bytes in memory and the reset intervals of its largest member.
struct ChmcmdArchive {
  std::filesystem::path folder;
  std::string error;
  std::vector<uint8_t> file;
  std::string biggest;
  int64_t biggestLength = 0;
  std::vector<std::vector<uint8_t>> streams;  // the compressed intervals that hold it
  std::vector<int64_t> lengths;               // and what each expands to
  int64_t windowBits = 0;
  std::vector<std::string> names;  // every member, in directory order
  // A failed step returns early and leaves streams empty, which is the sign the benchmarks test
  // before using anything else here. The object still counts as constructed, so its destructor
  // removes whatever the fixture had written.
  ChmcmdArchive() {
    // The process id keeps two runs at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("vardane-chmcmd-bench-" + std::to_string(::getpid()));
    if (!chmreal::makeFixture(folder, error)) return;
    CHMARCHIVE* a = CHMARCHIVE_OPEN((folder / "help.chm").string(), error);
    if (a == nullptr) return;
    {
      std::ifstream in(folder / "help.chm", std::ios::binary);
      file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int64_t big = 0;
    for (int64_t i = 0; i < a->MEMBERCOUNT; ++i) {
      names.push_back(a->MEMBERS[i].NAME);
      // Only members of section 1 can replace the starting choice, as the interval arithmetic
      // below needs an offset into the uncompressed stream. Among equal lengths the first one
      // stays.
      if (a->MEMBERS[i].SECTION == 1 && a->MEMBERS[i].LENGTH > a->MEMBERS[big].LENGTH) big = i;
    }
    // The slash is added because this name is later compared with the file names libmspack lists.
    biggest = "/" + a->MEMBERS[big].NAME;
    biggestLength = a->MEMBERS[big].LENGTH;
    windowBits = a->WINDOWBITS;
    const int64_t first = a->MEMBERS[big].OFFSET / a->RESETINTERVAL;
    // The last byte is at offset + length - 1. With an interval of 65,536, a member at offset 0 of
    // 131,072 bytes needs intervals 0 and 1; without the -1 the division would also ask for
    // interval 2.
    const int64_t last = (a->MEMBERS[big].OFFSET + a->MEMBERS[big].LENGTH - 1) / a->RESETINTERVAL;
    for (int64_t k = first; k <= last; ++k) {
      // The reset table is indexed by frame, not by interval. With 2 frames per reset, interval 3
      // starts at entry 6 and stops where entry 8 starts.
      const int64_t frame = k * a->FRAMESPERRESET;
      const int64_t start = a->RESETTABLE[frame];
      // The final interval has no following entry, so it runs to the end of the compressed data.
      const int64_t stop = frame + a->FRAMESPERRESET < a->RESETCOUNT ? a->RESETTABLE[frame + a->FRAMESPERRESET]
                                                                     : a->COMPRESSEDLENGTH;
      const uint8_t* at = file.data() + a->STREAMOFFSET;
      // Table offsets count from the start of the compressed stream, not of the file. The bytes
      // are copied, so they outlast the archive closed below.
      streams.emplace_back(at + start, at + stop);
      // The stream's final interval may be shorter than the rest, and the decoder must be told its
      // true length.
      lengths.push_back(std::min(a->RESETINTERVAL, a->UNCOMPRESSEDLENGTH - k * a->RESETINTERVAL));
    }
    CHMARCHIVE_CLOSE(a);
  }
  ~ChmcmdArchive() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(folder, ec);
  }
  std::string path() const { return (folder / "help.chm").string(); }
};

// Built on first use and shared by the benchmarks that read it, so its cost falls outside their
// timed loops.
const ChmcmdArchive& chmcmdArchive() {
  static const ChmcmdArchive made;
  return made;
}

// Bytes are counted as the member's length for all three, though the
// decoder expands whole intervals (a little more than the member).
template <bool (*DECODE)(const uint8_t*, size_t, int64_t, int64_t, int64_t, std::vector<uint8_t>&, std::string&)>
void decodeBiggest(benchmark::State& state) {
  const ChmcmdArchive& m = chmcmdArchive();
  if (m.streams.empty()) {
    state.SkipWithError(m.error.c_str());
    return;
  }
  std::vector<uint8_t> out;
  std::string error;
  for (auto _ : state) {
    for (size_t i = 0; i < m.streams.size(); ++i) {
      if (!DECODE(m.streams[i].data(), m.streams[i].size(), m.lengths[i], m.windowBits, (m.lengths[i] + 32767) / 32768,
                  out, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * m.biggestLength);
}

void BM_LzxDecode(benchmark::State& state) { decodeBiggest<CHMLZX_DECOMPRESSRESET>(state); }
void BM_LzxDecodeReference(benchmark::State& state) { decodeBiggest<CHMLZX_DECOMPRESSRESETREFERENCE>(state); }

// libmspack extracting the same member from the archive file into memory.
void BM_LzxDecodeLibmspack(benchmark::State& state) {
  const ChmcmdArchive& m = chmcmdArchive();
  if (m.streams.empty()) {
    state.SkipWithError(m.error.c_str());
    return;
  }
  // Opened before the loop, so only the extraction is timed.
  chmreal::MspackChm reference((m.folder / "help-mspack.chm").string());
  mschmd_file* member = nullptr;
  for (mschmd_file* f : reference.members())
    if (m.biggest == f->filename) member = f;
  if (member == nullptr) {
    state.SkipWithError("libmspack does not list the member");
    return;
  }
  std::vector<uint8_t> out;
  for (auto _ : state) {
    if (!reference.extract(member, out)) {
      state.SkipWithError("libmspack could not extract the member");
      return;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * m.biggestLength);
}
BENCHMARK(BM_LzxDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzxDecodeReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzxDecodeLibmspack)->Unit(benchmark::kMillisecond);

// An archive written once to the temporary folder, removed at exit.
struct TempArchive {
  std::string path;
  std::vector<std::string> names;
  // The stream closes when the constructor ends, so the file is fully written before anything
  // opens it. The names are collected in the order stored, compressed, extra.
  TempArchive(const chmtest::Builder& b, const std::string& stem) {
    path = (std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + ".chm")).string();
    const chmtest::Archive a = b.build();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(a.bytes.data()), static_cast<std::streamsize>(a.bytes.size()));
    for (const auto& s : b.stored) names.push_back(s.first);
    for (const auto& s : b.compressed) names.push_back(s.first);
    for (const auto& e : b.extra) names.push_back(e.name);
  }
  // Each object deletes its file, so a copy would take the archive away from the original when it
  // went out of scope.
  ~TempArchive() { std::remove(path.c_str()); }
};

// Opens the archive and reads every member of `names`, once per iteration.
void readEveryMember(benchmark::State& state, const std::string& path, const std::vector<std::string>& names) {
  std::vector<uint8_t> bytes;
  std::string error;
  int64_t read = 0;
  for (auto _ : state) {
    // Opening and closing are inside the loop and are part of the measured time.
    CHMARCHIVE* a = CHMARCHIVE_OPEN(path, error);
    if (a == nullptr) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (const std::string& name : names) {
      if (!CHMARCHIVE_READFILE(a, name, bytes, error, CHMARCHIVEMAXREAD)) {
        state.SkipWithError(error.c_str());
        CHMARCHIVE_CLOSE(a);
        return;
      }
      read += static_cast<int64_t>(bytes.size());
    }
    CHMARCHIVE_CLOSE(a);
  }
  // Already summed over all iterations, so it is not multiplied by them, unlike the item count
  // below.
  state.SetBytesProcessed(read);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

void BM_ChmReadAll(benchmark::State& state) {
  const ChmcmdArchive& m = chmcmdArchive();
  if (m.streams.empty()) {
    state.SkipWithError(m.error.c_str());
    return;
  }
  readEveryMember(state, m.path(), m.names);
}
BENCHMARK(BM_ChmReadAll)->Unit(benchmark::kMillisecond);

// Passed to chmlib's callback as its context. The counters keep growing over all iterations, and
// bytes is reused from member to member.
struct ChmlibRead {
  std::vector<uint8_t> bytes;
  int64_t read = 0;
  int64_t members = 0;
  bool failed = false;
};

int chmlibReadOne(chmFile* h, chmUnitInfo* ui, void* context) {
  ChmlibRead& r = *static_cast<ChmlibRead*>(context);
  const size_t n = std::strlen(ui->path);
  // The length test comes first so that an empty path never reads before its first character.
  if (n > 0 && ui->path[n - 1] == '/') return CHM_ENUMERATOR_CONTINUE;  // a folder
  r.bytes.resize(static_cast<size_t>(ui->length));
  // An empty member needs no retrieval but is still counted. A short read counts as a failure.
  if (ui->length > 0 &&
      chm_retrieve_object(h, ui, r.bytes.data(), 0, static_cast<LONGINT64>(ui->length)) !=
          static_cast<LONGINT64>(ui->length)) {
    // The flag carries the failure out, since the caller does not look at what chm_enumerate
    // returns.
    r.failed = true;
    return CHM_ENUMERATOR_FAILURE;
  }
  r.read += static_cast<int64_t>(ui->length);
  ++r.members;
  return CHM_ENUMERATOR_CONTINUE;
}

// chmlib opening the same archive and reading every member it enumerates.
void BM_ChmReadAllChmlib(benchmark::State& state) {
  const ChmcmdArchive& m = chmcmdArchive();
  if (m.streams.empty()) {
    state.SkipWithError(m.error.c_str());
    return;
  }
  ChmlibRead r;
  for (auto _ : state) {
    chmFile* h = chm_open(m.path().c_str());
    if (h == nullptr) {
      state.SkipWithError("chmlib could not open the archive");
      return;
    }
    chm_enumerate(h, CHM_ENUMERATE_ALL, chmlibReadOne, &r);
    // Closed before the flag is tested, so the handle is released on both paths.
    chm_close(h);
    if (r.failed) {
      state.SkipWithError("chmlib could not read a member");
      return;
    }
  }
  state.SetBytesProcessed(r.read);
  state.SetItemsProcessed(r.members);
}
BENCHMARK(BM_ChmReadAllChmlib)->Unit(benchmark::kMillisecond);

void BM_ChmReadAllWriter(benchmark::State& state) {
  static const TempArchive archive = [] {
    chmtest::Builder b;
    b.resetInterval = 65536;
    b.windowBits = 16;
    for (int i = 0; i < 3000; ++i) {
      const std::string name = "/help/page" + std::to_string(i) + (i % 10 == 0 ? ".bin" : ".htm");
      // Sizes run from 200 to 200 + 36 * 97 = 3,692 bytes, and the index as seed gives each page
      // its own text. Page 50 has 50 % 37 = 13, so 1,461 bytes.
      const std::vector<uint8_t> data = helpText(200 + static_cast<size_t>(i % 37) * 97, static_cast<uint32_t>(i));
      // One page in 50 is stored uncompressed: 60 of the 3,000, leaving 2,940 compressed.
      if (i % 50 == 0)
        b.stored.push_back({name, data});
      else
        b.compressed.push_back({name, data});
    }
    // Returned as an unnamed value, so it is built directly in the static; copying a named local
    // would delete the file at once.
    return TempArchive(b, "vardane-chm-readall");
  }();
  readEveryMember(state, archive.path, archive.names);
}
BENCHMARK(BM_ChmReadAllWriter)->Unit(benchmark::kMillisecond);

void BM_ChmFind(benchmark::State& state) {
  static const TempArchive archive = [] {
    chmtest::Builder b;
    b.compressed.push_back({"/first.htm", helpText(100, 1)});
    // Adds 16,379 names with no content of their own, to make the directory large while the
    // archive stays quick to write.
    for (int i = 5; i < 16384; ++i) b.extra.push_back({"/topics/t" + std::to_string(i) + ".htm", 0, 0, 1});
    return TempArchive(b, "vardane-chm-find");
  }();
  std::string error;
  CHMARCHIVE* a = CHMARCHIVE_OPEN(archive.path, error);
  if (a == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Four kinds of lookup: an exact name, one in another letter case, one with a backslash and no
  // leading slash, and one that was never added.
  const std::string wanted[] = {"/first.htm", "/TOPICS/t8000.HTM", "topics\\t16383.htm", "/missing.htm"};
  for (auto _ : state)
    for (const std::string& w : wanted) benchmark::DoNotOptimize(CHMARCHIVE_FINDENTRY(a, w));
  // The 4 is the number of names in wanted and has to change with it.
  state.SetItemsProcessed(state.iterations() * 4);
  CHMARCHIVE_CLOSE(a);
}
BENCHMARK(BM_ChmFind);

}  // namespace
