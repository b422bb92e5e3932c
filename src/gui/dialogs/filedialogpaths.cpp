// The file dialog's path, name and filter rules, its record and root, the
// status line and the pending overwrite confirmation.
#include <new>

#include "common/ascii.h"
#include "gui/core/button.h"
#include "gui/core/guialloc.h"
#include "gui/dialogs/filedialog.h"
#include "gui/extra/wildcard.h"
#include "gui/widgets/label.h"
#include "platform/files.h"

namespace {

// The widgets FILEDIALOG_GETROOT looks at: the given one and 255 ancestors.
constexpr int64_t ROOTWALKLIMIT = 256;


// The reserved device names of the portable rules: the name upper-cased, cut
// at its first dot, trailing spaces removed.
bool isDeviceName(std::string_view name) {
  // The stem is all that decides, so an extension or spaces before the dot cannot hide a device
  // name: "nul .txt" is cut to "NUL " and trimmed to "NUL".
  std::string stem;
  for (const char c : name) {
    if (c == '.') break;
    stem.push_back(VDASCIIUPPER(c));
  }
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  // The length test makes the last character the whole number: "com1.log" matches as "COM1", while
  // "COM0" and "COM10" do not.
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
         stem[3] <= '9';
}

}  // namespace

// The cast matters where char is signed: the bytes of UTF-8 letters beyond ASCII would be negative
// there and count as control bytes. Byte 127 is not reported.
bool fileDialogHasControlByte(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 32) return true;
  return false;
}

FILEDIALOGDATA* FILEDIALOG_NEWRECORD() {
  void* block = GUI_ALLOCATE(sizeof(FILEDIALOGDATA));
  // The record holds strings, so its constructor has to run in the raw block before any field is
  // used.
  return block ? new (block) FILEDIALOGDATA() : nullptr;
}

void FILEDIALOG_RELEASERECORD(FILEDIALOGDATA* d) {
  if (!d) return;
  // GUI_RELEASE is given only the block; without this call the memory owned by the strings would
  // leak.
  d->~FILEDIALOGDATA();
  GUI_RELEASE(d);
}

// The controls are registered widgets of the root's subtree, removed with it
// by the GUI core; only the record is the dialog's own.
void FILEDIALOG_DESTROY(WIDGET_STRUCT_* root) {
  if (!root) return;
  FILEDIALOG_RELEASERECORD(static_cast<FILEDIALOGDATA*>(root->DATA));
  // With DATA cleared, FILEDIALOG_GETROOT no longer accepts this widget as a dialog root.
  root->DATA = nullptr;
}

// A root is known by its destroy procedure together with a live record. The step limit also ends
// the walk if the parent links form a ring.
WIDGET_STRUCT_* FILEDIALOG_GETROOT(WIDGET_STRUCT_* w) {
  for (int64_t n = 0; w && n < ROOTWALKLIMIT; ++n, w = w->PARENT)
    if (w->DESTROY == FILEDIALOG_DESTROY && w->DATA) return w;
  return nullptr;
}

int64_t FILEDIALOG_ROOTLENGTH(std::string_view path) { return SYSTEM_ROOTLENGTH(path); }

std::string FILEDIALOG_GETPARENTPATH(std::string_view path) { return SYSTEM_GETPARENTPATH(path); }

std::string FILEDIALOG_JOINPATH(std::string_view folder, std::string_view name) {
  return SYSTEM_JOINPATH(folder, name);
}

// Makes an absolute path by joining a relative text to the base, then rebuilding it part by part.
// Where "/" is the root, "../b//./c" on base "/a/x" becomes "/a/b/c". An empty result means the
// text was refused.
std::string FILEDIALOG_RESOLVEPATH(std::string_view text, std::string_view base) {
  if (text.empty() || static_cast<int64_t>(text.size()) > FILEDIALOGMAXPATHBYTES || fileDialogHasControlByte(text)) return {};
  std::string path = FILEDIALOG_ROOTLENGTH(text) == 0 ? FILEDIALOG_JOINPATH(base, text) : std::string(text);
  // Joining can lengthen a text that passed the first limit, so the joined path is measured again.
  if (static_cast<int64_t>(path.size()) > FILEDIALOGMAXPATHBYTES) return {};
  const size_t root = static_cast<size_t>(FILEDIALOG_ROOTLENGTH(path));
  std::string out = path.substr(0, root);
  size_t at = root;
  // A trailing slash gives one last empty part at the end of the path, which is skipped; setting
  // at to end + 1 then ends the loop.
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string_view part(path.data() + at, end - at);
    if (part == "..") {
      out = FILEDIALOG_GETPARENTPATH(out);
    } else if (!part.empty() && part != ".") {
      out = FILEDIALOG_JOINPATH(out, part);
    }
    at = end + 1;
  }
  return out;
}

bool FILEDIALOG_ISSAFEFILENAME(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (static_cast<int64_t>(name.size()) > FILEDIALOGMAXPATHBYTES || fileDialogHasControlByte(name)) return false;
  if (name.find_first_of("\\/:*?\"<>|") != std::string_view::npos) return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  // The device names are refused here whatever the platform.
  return !isDeviceName(name);
}

std::string FILEDIALOG_DISPLAYNAME(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return out;
}

// Empty patterns are ruled out before counting, so the patterns are one more than the semicolons:
// "*.png;*.jpg" has 2.
bool FILEDIALOG_ISSAFEFILTER(std::string_view filter) {
  if (filter.empty() || static_cast<int64_t>(filter.size()) > FILEDIALOGMAXFILTERBYTES) return false;
  if (fileDialogHasControlByte(filter) || filter.find_first_of("/\\:") != std::string_view::npos) return false;
  if (filter.front() == ';' || filter.back() == ';' || filter.find(";;") != std::string_view::npos) return false;
  int64_t patterns = 1;
  for (const char c : filter) patterns += c == ';';
  return patterns <= FILEDIALOGMAXFILTERPATTERNS;
}

// True at the first pattern that matches. An empty filter matches nothing, and an empty pattern
// ends the search with false even if a later one would match.
bool FILEDIALOG_FILTERMATCHES(std::string_view name, std::string_view filter) {
  size_t at = 0;
  for (int64_t n = 0; n < FILEDIALOGMAXFILTERPATTERNS && at < filter.size(); ++n) {
    size_t end = filter.find(';', at);
    if (end == std::string_view::npos) end = filter.size();
    const std::string_view pattern = filter.substr(at, end - at);
    if (pattern.empty()) return false;
    if (ZIBGUIINTERNAL_WILDCARDMATCHES(name, pattern)) return true;
    at = end + 1;
  }
  return false;
}

void FILEDIALOG_STATUS(FILEDIALOGDATA* d, std::string_view text) {
  if (d) (void)LABEL_SETTEXT(d->STATUSLABEL, text);  // the dialog's own label
}

void FILEDIALOG_CLEARREPLACE(FILEDIALOGDATA* d) {
  if (!d) return;
  d->REPLACEPATH.clear();
  // Only a save dialog has its caption put back; in the other modes the button is left alone.
  if (d->MODE == FILEDIALOGMODESAVE) (void)BUTTON_SETTEXT(d->OKBUTTON, "Save");  // the dialog's own button
}
