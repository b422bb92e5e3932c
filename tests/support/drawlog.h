// Filters over the drawing-call recording log that the painting tests share:
// the calls of one procedure, the printers' calls (of one text, or all), and
// the filled rectangles of one colour.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/drawrecord.h"

inline std::vector<DRAWRECORDENTRY> DRAWLOGCALLS(const std::vector<DRAWRECORDENTRY>& log, std::string_view call) {
  std::vector<DRAWRECORDENTRY> out;
  for (const DRAWRECORDENTRY& e : log)
    if (e.CALL == call) out.push_back(e);
  return out;
}

// Every BACKEND_PRINT* call; with a text, only those that printed it.
inline std::vector<DRAWRECORDENTRY> DRAWLOGPRINTS(const std::vector<DRAWRECORDENTRY>& log) {
  std::vector<DRAWRECORDENTRY> out;
  for (const DRAWRECORDENTRY& e : log)
    if (e.CALL.rfind("BACKEND_PRINT", 0) == 0) out.push_back(e);
  return out;
}
inline std::vector<DRAWRECORDENTRY> DRAWLOGPRINTS(const std::vector<DRAWRECORDENTRY>& log, std::string_view text) {
  std::vector<DRAWRECORDENTRY> out;
  for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(log))
    if (e.TEXT == text) out.push_back(e);
  return out;
}

// BACKEND_RECT calls that filled (argument 5 true) with that colour.
inline std::vector<DRAWRECORDENTRY> DRAWLOGFILLS(const std::vector<DRAWRECORDENTRY>& log, uint32_t colour) {
  std::vector<DRAWRECORDENTRY> out;
  for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_RECT"))
    if (static_cast<uint32_t>(e.ARGS[4]) == colour && e.ARGS[5] == 1) out.push_back(e);
  return out;
}
