// The HTML viewer's document paths.
#include "gui/viewers/htmlpaths.h"

#include "gui/viewers/htmlinternal.h"
#include "gui/viewers/htmltext.h"
#include "platform/files.h"

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A query or a fragment is no part of a file's name ("logo.png?v=2",
// "icons.png#small", "site.css?v=3"); a "?" or "#" in a name is written
// escaped.
std::string_view withoutQuery(std::string_view path) { return htmlTrimmed(path.substr(0, path.find_first_of("?#"))); }

}  // namespace

std::string HTMLVIEW_PATHDIRECTORY(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::string();
  // A document at the root keeps the root as its base: an empty base would
  // read its relative images from the working directory.
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

bool HTMLVIEW_PATHISABSOLUTE(std::string_view path) { return !path.empty() && path[0] == '/'; }

bool HTMLVIEW_PATHHASSCHEME(std::string_view path) {
  const size_t colon = path.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (colon == 1 && isLetter(path[0])) return false;  // a drive letter, not a scheme
  for (char c : path.substr(0, colon))
    if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  return true;
}

std::string HTMLVIEW_RESOLVEIMAGEPATH(std::string_view base, std::string_view source) {
  std::string_view s = htmlTrimmed(source);
  if (s.empty() || s[0] == '#') return std::string();
  s = withoutQuery(s);
  if (s.empty()) return std::string();
  if (s.size() > 1 && ((s[0] == '/' && s[1] == '/') || (s[0] == '\\' && s[1] == '\\'))) return std::string();
  if (HTMLVIEW_PATHHASSCHEME(s)) return std::string();
  if (HTMLVIEW_PATHISABSOLUTE(s) || base.empty()) return std::string(s);
  return SYSTEM_JOINPATH(base, s);
}

std::string HTMLVIEW_RESOLVERESOURCEPATH(std::string_view base, std::string_view path, bool allowuribase) {
  std::string_view p = htmlTrimmed(path);
  if (p.empty()) return std::string();
  if (HTMLVIEW_PATHHASSCHEME(p)) return std::string(p);
  if (allowuribase && HTMLVIEW_PATHHASSCHEME(base)) {
    p = withoutQuery(p);
    if (p.empty() || (p.size() > 1 && p[0] == '/' && p[1] == '/')) return std::string();
    const size_t separator = base.find("://");
    if (separator == std::string_view::npos) return std::string();
    if (p[0] == '/') {
      while (!p.empty() && p[0] == '/') p.remove_prefix(1);
      return std::string(base.substr(0, separator + 3)) + std::string(p);
    }
    return SYSTEM_JOINPATH(base, p);
  }
  return HTMLVIEW_RESOLVEIMAGEPATH(base, p);
}

std::string htmlPercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const int64_t high = text[i] == '%' && i + 2 < text.size() ? HTMLVIEW_HEXDIGIT(text[i + 1]) : -1;
    const int64_t low = high >= 0 ? HTMLVIEW_HEXDIGIT(text[i + 2]) : -1;
    if (low < 0) {
      out.push_back(text[i]);
      continue;
    }
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

std::string htmlDocumentFile(const std::string& path) {
  if (path.find('%') == std::string::npos || SYSTEM_PATHEXISTS(path)) return path;
  // A decoded NUL would end the name early at the system's interface.
  std::string decoded = htmlPercentDecoded(path);
  if (decoded.find('\0') != std::string::npos) return path;
  return SYSTEM_PATHEXISTS(decoded) ? decoded : path;
}
