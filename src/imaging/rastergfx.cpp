// BMP and PNG through the graphics layer's file loader: the buffer is sized
// from the file's header, and bytes in memory are staged in a transient file
// inside a scratch directory made for the call alone (mode 0700, created
// exclusively, the file inside it created exclusively and never through a
// link), both removed again on every path. The load job decodes a PNG file
// into its buffer a few rows a call, and a JPEG file an MCU row at a time.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <new>
#include <vector>

#include "imaging/rasterimage.h"
#include "imaging/rasterjpeg.h"
#include "imaging/rasterplatform.h"
#include "platform/clock.h"

namespace {

const char* const MESSAGE_BMPTRUNCATED = "BMP dimensions are truncated";
const char* const MESSAGE_BMPHEIGHT = "BMP height cannot be represented safely";
const char* const MESSAGE_BMPCOREHEADER =
    "BMP information header is shorter than 40 bytes (OS/2 core bitmaps are not supported)";
const char* const MESSAGE_PNGDIMENSIONS = "PNG dimensions are truncated or out of range";
const char* const MESSAGE_NOBUFFER = "the graphics layer could not allocate an image buffer";
const char* const MESSAGE_NOTDECODED = "the graphics layer could not decode the BMP or PNG file";
const char* const MESSAGE_NOSCRATCH = "no exclusive scratch directory could be made for the graphics layer's file loader";
const char* const MESSAGE_NOTWRITTEN = "the graphics layer's transient image file could not be written";
const char* const MESSAGE_NOTREMOVED = "the graphics layer's transient image file could not be removed";

constexpr size_t MAXBASELENGTH = 768;
constexpr int TRIESPERBASE = 256;

void setError(std::string* error, const char* message) {
  if (error) *error = message;
}

std::string trimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string scratchName(uint32_t stamp, int base, int attempt) {
  char name[64];
  std::snprintf(name, sizeof name, "zibgui-raster-%08X-%02X-%02X", stamp, static_cast<unsigned>(base),
                static_cast<unsigned>(attempt));
  return name;
}

// A step of the staging that the fault seam may refuse; true when it ran.
bool stepAllowed(RASTERSTAGESTEP step) {
  const int refused = rasterStageFault(step);
  if (refused != 0) errno = refused;
  return refused == 0;
}

bool writeAll(int fd, const uint8_t* bytes, int64_t count) {
  if (!stepAllowed(RASTERSTAGESTEP::WRITE)) return false;
  int64_t done = 0;
  while (done < count) {
    const ssize_t wrote = ::write(fd, bytes + done, static_cast<size_t>(count - done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += wrote;
  }
  return true;
}

bool removeFile(const std::string& path) {
  return stepAllowed(RASTERSTAGESTEP::REMOVEFILE) && ::unlink(path.c_str()) == 0;
}

bool removeDirectory(const std::string& path) {
  return stepAllowed(RASTERSTAGESTEP::REMOVEDIRECTORY) && ::rmdir(path.c_str()) == 0;
}

}  // namespace

namespace {

// The picture's size from its header (steps shared by the whole load and the
// load job); false with the loader's message.
bool gfxHeaderSize(const uint8_t* bytes, int64_t count, int64_t format, int64_t* width, int64_t* height,
                   std::string* error) {
  uint32_t w = 0, h = 0;
  if (format == RASTERFORMAT_BMP) {
    // The information header's size comes first: a smaller header (the OS/2
    // core header of 12 bytes keeps 16-bit dimensions at 18 and 20) puts
    // something else where the width and height are read below.
    uint32_t headerSize = 0;
    if (RASTERIMAGE_READU32LE(bytes, count, 14, &headerSize) && headerSize < 40) {
      setError(error, MESSAGE_BMPCOREHEADER);
      return false;
    }
    if (!RASTERIMAGE_READU32LE(bytes, count, 18, &w) || !RASTERIMAGE_READU32LE(bytes, count, 22, &h)) {
      setError(error, MESSAGE_BMPTRUNCATED);
      return false;
    }
    const int32_t signedHeight = static_cast<int32_t>(h);
    if (signedHeight == INT32_MIN) {
      setError(error, MESSAGE_BMPHEIGHT);
      return false;
    }
    *width = static_cast<int32_t>(w);
    *height = signedHeight < 0 ? -int64_t(signedHeight) : signedHeight;
  } else {
    if (count < 24 || !RASTERIMAGE_READU32BE(bytes, count, 16, &w) || !RASTERIMAGE_READU32BE(bytes, count, 20, &h) ||
        (w & 0x80000000u) || (h & 0x80000000u)) {
      setError(error, MESSAGE_PNGDIMENSIONS);
      return false;
    }
    *width = w;
    *height = h;
  }
  return RASTERIMAGE_VALIDATEDIMENSIONS(*width, *height, error);
}

// A loaded buffer in its record.
bool gfxRecord(BACKENDIMAGE* buffer, int64_t width, int64_t height, int64_t format, RASTERIMAGE** image,
               std::string* error) {
  // Every record holds a fully transparent pixel as 0; the graphics layer
  // keeps the colour a PNG stored under alpha 0.
  BACKENDIMAGEINFO info{};
  if (rasterQueryTarget(buffer, width, height, &info)) {
    for (int64_t y = 0; y < height; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(info.PIXELS + y * info.PITCH);
      for (int64_t x = 0; x < width; ++x)
        if ((row[x] >> 24) == 0) row[x] = 0;
    }
  }
  return RASTERIMAGE_NEWRECORD(buffer, static_cast<int32_t>(width), static_cast<int32_t>(height), format,
                               format == RASTERFORMAT_PNG ? -1 : 0, image, error);
}

}  // namespace

bool RASTERIMAGE_LOADGFXFILE(const std::string& path, const uint8_t* bytes, int64_t count, int64_t format,
                             RASTERIMAGE** image, std::string* error) {
  *image = nullptr;
  int64_t width = 0, height = 0;
  if (!gfxHeaderSize(bytes, count, format, &width, &height, error)) return false;
  BACKENDIMAGE* buffer = rasterCreateImage(width, height, 0);
  if (!buffer) {
    setError(error, MESSAGE_NOBUFFER);
    return false;
  }
  if (rasterLoadImageFile(path.c_str(), buffer) != 0) {
    BACKEND_DESTROYIMAGE(buffer);
    setError(error, MESSAGE_NOTDECODED);
    return false;
  }
  return gfxRecord(buffer, width, height, format, image, error);
}

struct RASTERLOADJOB {
  std::string PATH;
  RASTERFILEPIECES PIECES;     // the file's reading, open while pieces remain
  std::vector<uint8_t> BYTES;  // the file, read by the first calls
  BACKENDPNGREAD* READER;      // set while rows remain
  RASTERJPEGSTEPS* JPEG;       // a JPEG file's decode, set while it runs
  BACKENDIMAGE* BUFFER;        // the picture as far as it is decoded
  int64_t WIDTH, HEIGHT;
  int64_t FINISHED, TAKEN, LOADED;
  RASTERIMAGE* IMAGE;  // the outcome until it is taken
  std::string ERROR;
};

namespace {

void endRows(RASTERLOADJOB* job) {
  BACKEND_ENDPNGREAD(job->READER);
  job->READER = nullptr;
  RASTERJPEG_DESTROYSTEPS(job->JPEG);
  job->JPEG = nullptr;
  BACKEND_DESTROYIMAGE(job->BUFFER);
  job->BUFFER = nullptr;
}

void finishJob(RASTERLOADJOB* job, bool loaded) {
  job->LOADED = loaded ? -1 : 0;
  job->FINISHED = -1;
  job->BYTES = std::vector<uint8_t>();
}

// The call that has the file's last piece: its header checked as the whole
// load checks it, and an unfilled buffer the rows are decoded into (every
// pixel is written by the time the last row is in). False when the outcome
// is already known.
bool beginRows(RASTERLOADJOB* job) {
  std::string* error = &job->ERROR;
  const int64_t count = static_cast<int64_t>(job->BYTES.size());
  const int64_t format = RASTERIMAGE_DETECTFORMAT(job->BYTES.data(), count);
  if (format == RASTERFORMAT_JPEG) {
    // Decoded an MCU row at a time by the decoder itself, as the whole load
    // would decode it (the file's size is within the loader's limit).
    job->JPEG = RASTERJPEG_BEGINSTEPS(job->BYTES.data(), count);
    if (job->JPEG) return true;
  }
  if (!rasterRealServices() || format != RASTERFORMAT_PNG) {
    finishJob(job, RASTERIMAGE_LOADFILEBYTES(job->PATH, job->BYTES, &job->IMAGE, error));
    return false;
  }
  if (!gfxHeaderSize(job->BYTES.data(), count, RASTERFORMAT_PNG, &job->WIDTH, &job->HEIGHT, error)) {
    finishJob(job, false);
    return false;
  }
  job->BUFFER = rasterCreateUnfilledImage(job->WIDTH, job->HEIGHT, 0);
  if (!job->BUFFER) {
    setError(error, MESSAGE_NOBUFFER);
    finishJob(job, false);
    return false;
  }
  int64_t w = 0, h = 0;
  if (BACKEND_BEGINPNGREAD(job->BYTES.data(), count, &job->READER, &w, &h) != IMAGELOAD_OK || w != job->WIDTH ||
      h != job->HEIGHT) {
    endRows(job);
    setError(error, MESSAGE_NOTDECODED);
    finishJob(job, false);
    return false;
  }
  return true;
}

}  // namespace

RASTERLOADJOB* RASTERIMAGE_BEGINLOADJOB(const std::string& path) {
  RASTERLOADJOB* job = new (std::nothrow) RASTERLOADJOB{};
  if (job) job->PATH = path;
  return job;
}

bool RASTERIMAGE_CONTINUELOADJOB(RASTERLOADJOB* job, double start, double seconds) {
  if (!job) return true;
  if (job->FINISHED) return true;
  if (!job->READER && !job->JPEG) {
    bool read = false;
    if (!RASTERIMAGE_READFILEPIECES(job->PATH, job->PIECES, job->BYTES, start, seconds, &read, &job->ERROR)) {
      finishJob(job, false);
      return true;
    }
    if (!read) return false;
    if (!beginRows(job)) return true;
  }
  if (job->JPEG) {
    if (!RASTERJPEG_STEP(job->JPEG, start, seconds)) return false;
    const bool loaded = RASTERJPEG_TAKESTEPS(job->JPEG, &job->IMAGE, &job->ERROR);
    RASTERJPEG_DESTROYSTEPS(job->JPEG);
    job->JPEG = nullptr;
    finishJob(job, loaded);
    return true;
  }
  int64_t finished = 0;
  if (BACKEND_CONTINUEPNGREAD(job->READER, job->BUFFER, start, seconds, &finished) != IMAGELOAD_OK) {
    endRows(job);
    setError(&job->ERROR, MESSAGE_NOTDECODED);
    finishJob(job, false);
    return true;
  }
  if (!finished) return false;
  BACKEND_ENDPNGREAD(job->READER);
  job->READER = nullptr;
  BACKENDIMAGE* buffer = job->BUFFER;
  job->BUFFER = nullptr;
  finishJob(job, gfxRecord(buffer, job->WIDTH, job->HEIGHT, RASTERFORMAT_PNG, &job->IMAGE, &job->ERROR));
  return true;
}

bool RASTERIMAGE_LOADJOBREADY(const RASTERLOADJOB* job) { return job && job->FINISHED && !job->TAKEN; }

bool RASTERIMAGE_TAKELOADJOB(RASTERLOADJOB* job, RASTERIMAGE** image, std::string* error) {
  *image = nullptr;
  if (error) error->clear();
  if (!RASTERIMAGE_LOADJOBREADY(job)) return false;
  job->TAKEN = -1;
  if (error) *error = job->ERROR;
  *image = job->IMAGE;
  job->IMAGE = nullptr;
  return job->LOADED != 0;
}

void RASTERIMAGE_DESTROYLOADJOB(RASTERLOADJOB* job) {
  if (!job) return;
  ATOMICFILECLOSEREAD(job->PIECES.FILE);
  endRows(job);
  RASTERIMAGE_DESTROY(job->IMAGE);
  delete job;
}

std::string RASTERIMAGE_JOINPATH(const std::string& directory, const std::string& name) {
  const std::string base = trimSpaces(directory);
  if (base.empty()) return name;
  if (base.back() == '/') return base + name;
  return base + "/" + name;
}

bool RASTERIMAGE_CREATESCRATCHDIRECTORY(std::string* directory, std::string* error) {
  directory->clear();
  std::string bases[4];
  const char* variables[3] = {"TMPDIR", "TEMP", "TMP"};
  for (int i = 0; i < 3; ++i) {
    const char* value = std::getenv(variables[i]);
    if (value) bases[i] = value;
  }
  std::vector<char> current(4096);
  if (::getcwd(current.data(), current.size())) bases[3] = current.data();
  const double milliseconds = std::nearbyint(BACKEND_CLOCK() * 1000.0);
  const uint32_t stamp = static_cast<uint32_t>(static_cast<int64_t>(milliseconds) & 0x7FFFFFFF);
  for (int index = 0; index < 4; ++index) {
    const std::string base = trimSpaces(bases[index]);
    if (base.empty() || base.size() > MAXBASELENGTH) continue;
    for (int attempt = 0; attempt < TRIESPERBASE; ++attempt) {
      const std::string path = RASTERIMAGE_JOINPATH(base, scratchName(stamp, index, attempt));
      if (!stepAllowed(RASTERSTAGESTEP::CREATEDIRECTORY)) continue;
      // mkdir fails when the name exists, so a directory made here is ours.
      if (::mkdir(path.c_str(), 0700) == 0) {
        *directory = path;
        return true;
      }
    }
  }
  setError(error, MESSAGE_NOSCRATCH);
  return false;
}

bool RASTERIMAGE_LOADGFXMEMORY(const uint8_t* bytes, int64_t count, int64_t format, RASTERIMAGE** image,
                               std::string* error) {
  *image = nullptr;
  std::string directory;
  if (!RASTERIMAGE_CREATESCRATCHDIRECTORY(&directory, error)) return false;
  const std::string file = RASTERIMAGE_JOINPATH(directory, format == RASTERFORMAT_PNG ? "image.png" : "image.bmp");
  int fd = -1;
  if (stepAllowed(RASTERSTAGESTEP::CREATEFILE))
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool written = fd >= 0 && writeAll(fd, bytes, count);
  if (fd >= 0) {
    const bool closed = ::close(fd) == 0;
    written = written && stepAllowed(RASTERSTAGESTEP::CLOSE) && closed;
  }
  if (!written) {
    if (fd >= 0) removeFile(file);
    removeDirectory(directory);
    setError(error, MESSAGE_NOTWRITTEN);
    return false;
  }
  const bool loaded = RASTERIMAGE_LOADGFXFILE(file, bytes, count, format, image, error);
  const bool fileRemoved = removeFile(file);
  const bool directoryRemoved = removeDirectory(directory);
  if (!fileRemoved || !directoryRemoved) {
    RASTERIMAGE_DESTROY(*image);
    *image = nullptr;
    setError(error, MESSAGE_NOTREMOVED);
    return false;
  }
  return loaded;
}
