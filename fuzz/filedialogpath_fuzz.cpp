// The file dialog's path resolution over any typed text and base folder
// (the input is the text, a NUL byte and the base; the base is first made
// what the dialog's folder always is, a resolved absolute path, "/" when it
// resolves to nothing): the result is empty or absolute, at most 4,096
// bytes, holds no control byte and no empty, "." or ".." part, and resolves
// to itself again. The name and filter rules run over the same
// text: a safe name holds no separator or control byte and fits the limit,
// and a safe filter has at most 16 non-empty patterns in 160 bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gui/dialogs/filedialog.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void checkResolved(const std::string& out) {
  if (out.empty()) return;
  check(out[0] == '/' && out.size() <= 4096);
  for (const char c : out) check(static_cast<unsigned char>(c) >= 32);
  if (out == "/") return;
  check(out.back() != '/');
  size_t at = 1;
  while (at <= out.size()) {
    size_t end = out.find('/', at);
    if (end == std::string::npos) end = out.size();
    const std::string_view part(out.data() + at, end - at);
    check(!part.empty() && part != "." && part != "..");
    at = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string text(input.substr(0, split));
  std::string base = split == std::string_view::npos ? "" : std::string(input.substr(split + 1));
  base = FILEDIALOG_RESOLVEPATH(base, "/");
  if (base.empty()) base = "/";
  checkResolved(base);
  const std::string out = FILEDIALOG_RESOLVEPATH(text, base);
  checkResolved(out);
  if (!out.empty()) check(FILEDIALOG_RESOLVEPATH(out, "/") == out);
  if (FILEDIALOG_ISSAFEFILENAME(text)) {
    check(text.size() <= 4096 && text.find('/') == std::string::npos && text != "." && text != "..");
    for (const char c : text) check(static_cast<unsigned char>(c) >= 32);
  }
  if (FILEDIALOG_ISSAFEFILTER(text)) {
    check(!text.empty() && text.size() <= 160 && text.front() != ';' && text.back() != ';');
    int64_t patterns = 1;
    for (const char c : text) patterns += c == ';';
    check(patterns <= 16);
    (void)FILEDIALOG_FILTERMATCHES(base, text);
  }
  return 0;
}
