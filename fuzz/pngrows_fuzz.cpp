// A help page's image file, as a document may name it, through the load job
// that decodes a PNG a few rows a call, against the whole load of the same
// file: no crash, no sanitizer report, no leak; with no time allowed the job
// finishes within one call per row of every interlace pass (and one more to
// begin), and gives what the whole load gives: the same answer, the same
// message and on success the same size, format, transparency and pixels;
// its outcome is handed over once. The file is written to a scratch folder
// of the target's own, as a document's image is read from its folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "imaging/rasterimage.h"
#include "platform/clock.h"
#include "rasterfuzz.h"
#include "scratchfolder.h"

// A picture's rows come from the file, so the largest the loaders accept
// (4,096 rows, seven passes) bounds the calls a job may take.
constexpr int64_t MOSTCALLS = 2 + 4096 * 7;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  static const std::string path = FUZZSCRATCHFOLDER("pngrows") + "/page-image.png";
  if (!FUZZWRITEWHOLEFILE(path, data, size)) std::abort();
  RASTERIMAGE* whole = nullptr;
  std::string wholeError;
  const bool loaded = RASTERIMAGE_LOADFILE(path, &whole, &wholeError);

  RASTERLOADJOB* job = RASTERIMAGE_BEGINLOADJOB(path);
  if (job == nullptr) std::abort();
  int64_t calls = 1;
  while (!RASTERIMAGE_CONTINUELOADJOB(job, BACKEND_CLOCK(), 0))
    if (++calls > MOSTCALLS) std::abort();
  if (!RASTERIMAGE_LOADJOBREADY(job)) std::abort();
  RASTERIMAGE* image = nullptr;
  std::string error;
  const bool taken = RASTERIMAGE_TAKELOADJOB(job, &image, &error);
  RASTERIMAGE* again = reinterpret_cast<RASTERIMAGE*>(1);
  std::string againError = "stale";
  if (RASTERIMAGE_TAKELOADJOB(job, &again, &againError) || again != nullptr || !againError.empty()) std::abort();
  RASTERIMAGE_DESTROYLOADJOB(job);
  if (taken && (image->FORMAT != whole->FORMAT || image->TRANSPARENCY != whole->TRANSPARENCY ||
                image->WIDTH != whole->WIDTH || image->HEIGHT != whole->HEIGHT))
    std::abort();
  if (taken && calls > 2 + image->HEIGHT * 7) std::abort();
  rasterFuzzSame(taken, image, error, loaded, whole, wholeError, 0);
  return 0;
}
