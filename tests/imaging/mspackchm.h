// A small extractor over libmspack's CHM decompressor (its public API only),
// the second outside reference of the help archive tests and benchmark. The
// archive is read through stdio; every member is written into memory, never
// to disk.
#pragma once
#include <mspack.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace chmreal {

// What the decompressor opens: the archive (a stdio file) or the one member
// being written (into `sink`).
struct MspackFile {
  FILE* file = nullptr;
  std::vector<uint8_t>* sink = nullptr;
};

struct MspackSystem {
  mspack_system sys{};
  std::vector<uint8_t>* sink = nullptr;  // where the next write-open goes
};

inline mspack_file* mspackOpen(mspack_system* self, const char* filename, int mode) {
  MspackSystem* s = reinterpret_cast<MspackSystem*>(self);
  MspackFile* f = new MspackFile;
  if (mode == MSPACK_SYS_OPEN_READ) {
    f->file = std::fopen(filename, "rb");
    if (f->file == nullptr) {
      delete f;
      return nullptr;
    }
  } else if (mode == MSPACK_SYS_OPEN_WRITE && s->sink != nullptr) {
    f->sink = s->sink;
    f->sink->clear();
  } else {
    delete f;
    return nullptr;
  }
  return reinterpret_cast<mspack_file*>(f);
}

inline void mspackClose(mspack_file* file) {
  MspackFile* f = reinterpret_cast<MspackFile*>(file);
  if (f->file != nullptr) std::fclose(f->file);
  delete f;
}

inline int mspackRead(mspack_file* file, void* buffer, int bytes) {
  MspackFile* f = reinterpret_cast<MspackFile*>(file);
  if (f->file == nullptr || bytes < 0) return -1;
  const size_t n = std::fread(buffer, 1, static_cast<size_t>(bytes), f->file);
  return std::ferror(f->file) ? -1 : static_cast<int>(n);
}

inline int mspackWrite(mspack_file* file, void* buffer, int bytes) {
  MspackFile* f = reinterpret_cast<MspackFile*>(file);
  if (f->sink == nullptr || bytes < 0) return -1;
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  f->sink->insert(f->sink->end(), p, p + bytes);
  return bytes;
}

inline int mspackSeek(mspack_file* file, off_t offset, int mode) {
  MspackFile* f = reinterpret_cast<MspackFile*>(file);
  if (f->file == nullptr) return -1;
  const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
  return std::fseek(f->file, offset, whence) == 0 ? 0 : -1;
}

inline off_t mspackTell(mspack_file* file) {
  MspackFile* f = reinterpret_cast<MspackFile*>(file);
  return f->file != nullptr ? std::ftell(f->file) : static_cast<off_t>(f->sink->size());
}

inline void mspackMessage(mspack_file*, const char*, ...) {}
inline void* mspackAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
inline void mspackFree(void* p) { std::free(p); }
inline void mspackCopy(void* src, void* dest, size_t bytes) { std::memmove(dest, src, bytes); }

// One open archive in libmspack's decompressor.
class MspackChm {
 public:
  // libmspack keeps the path it was given, so the object keeps its own copy.
  explicit MspackChm(const std::string& path) : path_(path) {
    system_.sys.open = mspackOpen;
    system_.sys.close = mspackClose;
    system_.sys.read = mspackRead;
    system_.sys.write = mspackWrite;
    system_.sys.seek = mspackSeek;
    system_.sys.tell = mspackTell;
    system_.sys.message = mspackMessage;
    system_.sys.alloc = mspackAlloc;
    system_.sys.free = mspackFree;
    system_.sys.copy = mspackCopy;
    decompressor_ = mspack_create_chm_decompressor(&system_.sys);
    if (decompressor_ != nullptr) header_ = decompressor_->open(decompressor_, path_.c_str());
  }
  ~MspackChm() {
    if (header_ != nullptr) decompressor_->close(decompressor_, header_);
    if (decompressor_ != nullptr) mspack_destroy_chm_decompressor(decompressor_);
  }
  MspackChm(const MspackChm&) = delete;
  MspackChm& operator=(const MspackChm&) = delete;

  bool ok() const { return header_ != nullptr; }

  // The listed members (names with their leading "/" or "::"), in the
  // decompressor's order; `system` gives the "::" storage members instead.
  std::vector<mschmd_file*> members(bool system = false) const {
    std::vector<mschmd_file*> out;
    if (header_ == nullptr) return out;
    for (mschmd_file* f = system ? header_->sysfiles : header_->files; f != nullptr; f = f->next) out.push_back(f);
    return out;
  }

  // The whole member; false when the decompressor refuses it.
  bool extract(mschmd_file* file, std::vector<uint8_t>& bytes) {
    bytes.clear();
    system_.sink = &bytes;
    const int rc = decompressor_->extract(decompressor_, file, "member");
    system_.sink = nullptr;
    return rc == MSPACK_ERR_OK;
  }

 private:
  std::string path_;
  MspackSystem system_;
  mschm_decompressor* decompressor_ = nullptr;
  mschmd_header* header_ = nullptr;
};

}  // namespace chmreal
