// A recording of drawing calls for the tests above the platform: while it is
// switched on, every primitive of draw.h and every printer of text.h appends
// its name, its arguments and the clip in force to one log. Only the
// outermost call is logged (BACKEND_CLEAR draws through BACKEND_RECT, and
// the printers call one another). Switched off it costs one test per call.
// Only the platform and the tests include this header.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct DRAWRECORDENTRY {
  std::string CALL;            // "BACKEND_RECT"
  std::vector<int64_t> ARGS;   // the integer arguments in order; colours as words, truths as 1 and 0
  std::string TEXT;            // the text of a printer, empty otherwise
  int64_t CLIPX, CLIPY, CLIPWIDTH, CLIPHEIGHT;  // BACKEND_GETCLIP at the call
};

extern bool DRAWRECORD_ON;

// Empties the log and starts recording; stops recording (the log stays).
void DRAWRECORD_START();
void DRAWRECORD_STOP();
const std::vector<DRAWRECORDENTRY>& DRAWRECORD_LOG();

// Placed first in each recorded procedure; it logs the call when it is the
// outermost one under way.
struct DRAWRECORDSCOPE {
  bool ENTERED;
  DRAWRECORDSCOPE(const char* call, std::initializer_list<int64_t> args, std::string_view text = {})
      : ENTERED(DRAWRECORD_ON && DRAWRECORDSCOPE::ENTER(call, args, text)) {}
  ~DRAWRECORDSCOPE() {
    if (ENTERED) LEAVE();
  }
  DRAWRECORDSCOPE(const DRAWRECORDSCOPE&) = delete;
  DRAWRECORDSCOPE& operator=(const DRAWRECORDSCOPE&) = delete;
  static bool ENTER(const char* call, std::initializer_list<int64_t> args, std::string_view text);
  static void LEAVE();
};
