// The drawing-call recording the tests above the platform read.
#include "platform/drawrecord.h"

#include "platform/draw.h"

// Keeps one log of the outermost drawing calls: a scope opened while recording is on raises a
// shared depth and lowers it on leaving, and an entry is added just when that depth was 0.
bool DRAWRECORD_ON = false;

static std::vector<DRAWRECORDENTRY> recordLog;
static int64_t recordDepth = 0;

void DRAWRECORD_START() {
  recordLog.clear();
  recordDepth = 0;
  DRAWRECORD_ON = true;
}

void DRAWRECORD_STOP() { DRAWRECORD_ON = false; }

const std::vector<DRAWRECORDENTRY>& DRAWRECORD_LOG() { return recordLog; }

bool DRAWRECORDSCOPE::ENTER(const char* call, std::initializer_list<int64_t> args, std::string_view text) {
  if (recordDepth++ == 0) {
    DRAWRECORDENTRY e{call, std::vector<int64_t>(args), std::string(text), 0, 0, 0, 0};
    BACKEND_GETCLIP(&e.CLIPX, &e.CLIPY, &e.CLIPWIDTH, &e.CLIPHEIGHT);
    recordLog.push_back(std::move(e));
  }
  return true;
}

void DRAWRECORDSCOPE::LEAVE() {
  // A restart inside an open scope zeroes the depth, so that scope's exit must not take it
  // negative.
  if (recordDepth > 0) --recordDepth;
}
