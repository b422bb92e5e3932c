// A test-side writer of compiled help archives: the ITSF header, header
// section 0, the ITSP directory header with PMGL listing chunks, and the
// content area with stored members and the LZX-compressed section (Content,
// ControlData, ResetTable, SpanInfo), the section compressed one reset
// interval at a time by the test-side LZX writer.
//
// Every field a test may want to break is at a known place: `at` gives the
// file offsets of the headers and the system members, and the builder's
// switches leave out, resize or add directory entries.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "imaging/lzxwriter.h"

namespace chmtest {

const char* const kContent = "::DataSpace/Storage/MSCompressed/Content";
const char* const kControl = "::DataSpace/Storage/MSCompressed/ControlData";
const char* const kReset =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";
const char* const kSpan = "::DataSpace/Storage/MSCompressed/SpanInfo";

struct Entry {
  std::string name;
  int64_t section = 0, offset = 0, length = 0;
};

inline void putU16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int k = 0; k < 4; ++k) b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}
inline void putU64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
  putU32(b, at, static_cast<uint32_t>(v));
  putU32(b, at + 4, static_cast<uint32_t>(v >> 32));
}
inline void putEncint(std::vector<uint8_t>& b, uint64_t v) {
  uint8_t groups[10];
  int n = 0;
  do {
    groups[n++] = static_cast<uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  for (int k = n - 1; k >= 0; --k) b.push_back(static_cast<uint8_t>(groups[k] | (k > 0 ? 0x80 : 0)));
}

// File offsets of what tests patch.
struct Layout {
  size_t itsp = 0, chunks = 0, content = 0, control = 0, reset = 0, span = 0, stream = 0;
  std::vector<size_t> frameStarts;  // offsets of every frame in the stream
  size_t compressedLength = 0;
  size_t section1Length = 0;
};

struct Archive {
  std::vector<uint8_t> bytes;
  Layout at;
};

struct Builder {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> stored, compressed;
  std::vector<Entry> extra;  // appended after the files, as they stand
  int64_t windowBits = 16;
  int64_t resetInterval = 65536;
  uint32_t controlVersion = 2;
  int64_t chunkSize = 4096;
  int64_t resetWidth = 8;
  int64_t section1Padding = 0;  // zero bytes after the compressed files
  int64_t contentPadding = 0;   // zero bytes at the end of the content area
  bool junkChunk = false;       // a PMGI chunk between two listing chunks
  bool resetEndMark = false;    // one more reset entry, the stream's end, as chmcmd writes
  std::set<std::string> omit;   // system members left out of the directory
  std::string listedFirst;      // a system member moved to the front of the listing
  std::map<std::string, int64_t> lengthOf;  // directory lengths that differ from the data

  Archive build() const {
    Archive out;
    // Section 1: the compressed files one after the other.
    std::vector<uint8_t> section1;
    std::vector<Entry> files;
    std::vector<uint8_t> storedArea;
    for (const auto& [name, data] : stored) {
      files.push_back({name, 0, static_cast<int64_t>(storedArea.size()), static_cast<int64_t>(data.size())});
      storedArea.insert(storedArea.end(), data.begin(), data.end());
    }
    for (const auto& [name, data] : compressed) {
      files.push_back({name, 1, static_cast<int64_t>(section1.size()), static_cast<int64_t>(data.size())});
      section1.insert(section1.end(), data.begin(), data.end());
    }
    section1.resize(section1.size() + static_cast<size_t>(section1Padding), 0);
    if (section1.empty()) section1.push_back(0);
    std::vector<uint8_t> stream;
    for (size_t pos = 0; pos < section1.size(); pos += static_cast<size_t>(resetInterval)) {
      const size_t n = std::min(section1.size() - pos, static_cast<size_t>(resetInterval));
      std::vector<size_t> starts;
      const std::vector<uint8_t> part = lzxtest::lzxCompressInterval(section1.data() + pos, n, windowBits, &starts);
      for (size_t s : starts) out.at.frameStarts.push_back(stream.size() + s);
      stream.insert(stream.end(), part.begin(), part.end());
    }
    out.at.compressedLength = stream.size();
    out.at.section1Length = section1.size();

    std::vector<uint8_t> control(28, 0);
    putU32(control, 0, 6);
    control[4] = 'L', control[5] = 'Z', control[6] = 'X', control[7] = 'C';
    putU32(control, 8, controlVersion);
    const uint32_t unit = controlVersion == 2 ? 32768 : 1;
    putU32(control, 12, static_cast<uint32_t>(resetInterval / unit));
    putU32(control, 16, static_cast<uint32_t>((int64_t{1} << windowBits) / unit));
    putU32(control, 20, 2);

    std::vector<uint8_t> reset(40, 0);
    putU32(reset, 0, 2);
    putU32(reset, 4, static_cast<uint32_t>(out.at.frameStarts.size() + (resetEndMark ? 1 : 0)));
    putU32(reset, 8, static_cast<uint32_t>(resetWidth));
    putU32(reset, 12, 40);
    putU64(reset, 16, section1.size());
    putU64(reset, 24, stream.size());
    putU32(reset, 32, 32768);
    for (size_t s : out.at.frameStarts) {
      if (resetWidth == 8)
        putU64(reset, reset.size(), s);
      else
        putU32(reset, reset.size(), static_cast<uint32_t>(s));
    }
    if (resetEndMark) {
      if (resetWidth == 8)
        putU64(reset, reset.size(), stream.size());
      else
        putU32(reset, reset.size(), static_cast<uint32_t>(stream.size()));
    }
    std::vector<uint8_t> span(8, 0);
    putU64(span, 0, section1.size());

    // The content area: stored files, the three small system members, then
    // the stream.
    std::vector<uint8_t> content = storedArea;
    std::vector<Entry> system;
    auto place = [&](const char* name, const std::vector<uint8_t>& data) {
      system.push_back({name, 0, static_cast<int64_t>(content.size()), static_cast<int64_t>(data.size())});
      content.insert(content.end(), data.begin(), data.end());
      return static_cast<size_t>(system.back().offset);
    };
    const size_t controlAt = place(kControl, control);
    const size_t resetAt = place(kReset, reset);
    const size_t spanAt = place(kSpan, span);
    const size_t streamAt = place(kContent, stream);
    content.resize(content.size() + static_cast<size_t>(contentPadding), 0);

    std::vector<Entry> directory;
    for (const Entry& e : system)
      if (omit.count(e.name) == 0) directory.insert(e.name == listedFirst ? directory.begin() : directory.end(), e);
    directory.push_back({"/", 0, 0, 0});
    directory.insert(directory.end(), files.begin(), files.end());
    directory.insert(directory.end(), extra.begin(), extra.end());
    for (Entry& e : directory) {
      auto found = lengthOf.find(e.name);
      if (found != lengthOf.end()) e.length = found->second;
    }

    // Listing chunks, filled in directory order.
    std::vector<std::vector<uint8_t>> chunks;
    std::vector<uint8_t> body;
    int count = 0;
    auto flush = [&]() {
      std::vector<uint8_t> c(static_cast<size_t>(chunkSize), 0);
      c[0] = 'P', c[1] = 'M', c[2] = 'G', c[3] = 'L';
      putU32(c, 4, static_cast<uint32_t>(chunkSize - 22 - static_cast<int64_t>(body.size())));
      std::copy(body.begin(), body.end(), c.begin() + 20);
      putU16(c, static_cast<size_t>(chunkSize - 2), static_cast<uint32_t>(count));
      chunks.push_back(c);
      body.clear();
      count = 0;
    };
    for (const Entry& e : directory) {
      std::vector<uint8_t> one;
      putEncint(one, e.name.size());
      one.insert(one.end(), e.name.begin(), e.name.end());
      putEncint(one, static_cast<uint64_t>(e.section));
      putEncint(one, static_cast<uint64_t>(e.offset));
      putEncint(one, static_cast<uint64_t>(e.length));
      if (20 + body.size() + one.size() > static_cast<size_t>(chunkSize - 2) || count + 1 > chunkSize / 4) flush();
      body.insert(body.end(), one.begin(), one.end());
      ++count;
    }
    flush();
    if (junkChunk) {
      std::vector<uint8_t> pmgi(static_cast<size_t>(chunkSize), 0xEE);
      pmgi[0] = 'P', pmgi[1] = 'M', pmgi[2] = 'G', pmgi[3] = 'I';
      if (chunks.size() < 2) {
        // A second listing chunk without entries, so that the PMGI chunk
        // lies between the first and the last.
        std::vector<uint8_t> empty(static_cast<size_t>(chunkSize), 0);
        empty[0] = 'P', empty[1] = 'M', empty[2] = 'G', empty[3] = 'L';
        chunks.push_back(empty);
      }
      chunks.insert(chunks.begin() + 1, pmgi);
    }

    std::vector<uint8_t>& f = out.bytes;
    f.assign(96, 0);
    f[0] = 'I', f[1] = 'T', f[2] = 'S', f[3] = 'F';
    putU32(f, 4, 3);
    putU32(f, 8, 96);
    putU32(f, 12, 1);
    f.resize(96 + 24, 0);  // header section 0
    const size_t itsp = f.size();
    const size_t sectionOne = 84 + chunks.size() * static_cast<size_t>(chunkSize);
    std::vector<uint8_t> h(84, 0);
    h[0] = 'I', h[1] = 'T', h[2] = 'S', h[3] = 'P';
    putU32(h, 4, 1);
    putU32(h, 8, 84);
    putU32(h, 12, 10);
    putU32(h, 16, static_cast<uint32_t>(chunkSize));
    putU32(h, 20, 2);
    putU32(h, 24, 1);
    putU32(h, 28, 0xFFFFFFFF);
    putU32(h, 32, 0);
    putU32(h, 36, static_cast<uint32_t>(chunks.size() - 1));
    putU32(h, 40, 0xFFFFFFFF);
    putU32(h, 44, static_cast<uint32_t>(chunks.size()));
    f.insert(f.end(), h.begin(), h.end());
    const size_t chunkStart = f.size();
    for (const auto& c : chunks) f.insert(f.end(), c.begin(), c.end());
    const size_t contentAt = f.size();
    f.insert(f.end(), content.begin(), content.end());
    putU64(f, 56, 96);
    putU64(f, 64, 24);
    putU64(f, 72, itsp);
    putU64(f, 80, sectionOne);
    putU64(f, 88, contentAt);
    out.at.itsp = itsp;
    out.at.chunks = chunkStart;
    out.at.content = contentAt;
    out.at.control = contentAt + controlAt;
    out.at.reset = contentAt + resetAt;
    out.at.span = contentAt + spanAt;
    out.at.stream = contentAt + streamAt;
    return out;
  }
};

}  // namespace chmtest
