// What the client's screenshot runs under the virtual X server share: the
// game's window found by its title, and a frame saved as a binary PPM image.
#pragma once
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The first window below parent titled title, depth first; 0 when none.
inline Window SMOKEFINDWINDOW(Display* display, Window parent, const char* title) {
  Window root = 0, up = 0, found = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (std::strcmp(name, title) == 0) found = children[i];
      XFree(name);
    }
    if (!found) found = SMOKEFINDWINDOW(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

// The ARGB pixels, w x h, as a binary PPM; false when the file cannot be written.
inline bool SMOKESAVEPPM(const std::string& path, const std::vector<uint32_t>& pixels, int64_t w, int64_t h) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fprintf(file, "P6\n%lld %lld\n255\n", static_cast<long long>(w), static_cast<long long>(h)) > 0;
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  for (int64_t y = 0; ok && y < h; ++y) {
    for (int64_t x = 0; x < w; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y * w + x)];
      row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(p >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(p >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(p);
    }
    ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
  }
  return std::fclose(file) == 0 && ok;
}
