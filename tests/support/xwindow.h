// What the window runs under a virtual X server share: finding the game's
// window by its title, the window manager's close request (what the close
// button sends), synthetic pointer and key events sent to the window, the
// window's pixels read off the screen and compared with a page, and saving a
// frame as a binary PPM screenshot.
#pragma once
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace xwindow {

// The titles the game gives its window: its first one, and the main menu's
// with either content library.
inline bool isGameTitle(const char* name) {
  return std::strcmp(name, "Vardane Command") == 0 || std::strcmp(name, "Morvek") == 0 ||
         std::strcmp(name, "Vardane") == 0;
}

inline Window findWindow(Display* display, Window parent) {
  Window root = 0, up = 0, found = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (isGameTitle(name)) found = children[i];
      XFree(name);
    }
    if (!found) found = findWindow(display, children[i]);
  }
  if (children) XFree(children);
  return found;
}

// Runs the action on the game's window; false when there is none.
template <class ACTION>
bool withWindow(ACTION action) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window window = findWindow(display, DefaultRootWindow(display));
  bool done = false;
  if (window) {
    done = action(display, window);
    XSync(display, False);
  }
  XCloseDisplay(display);
  return done;
}

// What the window's close button sends: the window manager's delete request.
inline bool sendCloseRequest() {
  return withWindow([](Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    return XSendEvent(display, window, False, NoEventMask, &event) != 0;
  });
}

inline bool resize(int64_t width, int64_t height) {
  return withWindow([&](Display* display, Window window) {
    return XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height)) != 0;
  });
}

// The pointer moved to (x, y) of the window, then the left button pressed
// (down true) or released there.
inline bool sendButton(int64_t x, int64_t y, bool down) {
  return withWindow([&](Display* display, Window window) {
    XEvent motion{};
    motion.xmotion.type = MotionNotify;
    motion.xmotion.display = display;
    motion.xmotion.window = window;
    motion.xmotion.root = DefaultRootWindow(display);
    motion.xmotion.x = static_cast<int>(x);
    motion.xmotion.y = static_cast<int>(y);
    motion.xmotion.same_screen = True;
    motion.xmotion.state = down ? 0 : Button1Mask;
    bool sent = XSendEvent(display, window, True, PointerMotionMask, &motion) != 0;
    XEvent button{};
    button.xbutton.type = down ? ButtonPress : ButtonRelease;
    button.xbutton.display = display;
    button.xbutton.window = window;
    button.xbutton.root = DefaultRootWindow(display);
    button.xbutton.x = static_cast<int>(x);
    button.xbutton.y = static_cast<int>(y);
    button.xbutton.button = Button1;
    button.xbutton.same_screen = True;
    button.xbutton.state = down ? 0 : Button1Mask;
    sent = XSendEvent(display, window, True, down ? ButtonPressMask : ButtonReleaseMask, &button) != 0 && sent;
    return sent;
  });
}

inline bool sendKey(KeySym key, bool down) {
  return withWindow([&](Display* display, Window window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XEvent event{};
    event.xkey.type = down ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = XKeysymToKeycode(display, key);
    event.xkey.same_screen = True;
    return XSendEvent(display, window, True, down ? KeyPressMask : KeyReleaseMask, &event) != 0;
  });
}

// One colour channel of an X pixel brought to 8 bits, whatever the visual's mask.
inline uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  const unsigned long top = mask >> shift;
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255u / top);
}

// The game's window as the X server shows it, read off the root window (so
// what really reached the screen, not what the renderer holds) as 0xRRGGBB
// words into `shown`, and compared with the width x height page of ARGB
// words. The renderer hands its frame over on a connection of its own, so the
// screen gets a moment (at most two seconds) to catch up before a difference
// counts. "" when every pixel matches, otherwise what differs; `shown` keeps
// the last picture read (empty when none could be).
inline std::string matchPage(const uint32_t* page, int64_t width, int64_t height, std::vector<uint32_t>& shown) {
  shown.clear();
  Display* display = XOpenDisplay(nullptr);
  if (!display) return "The X server could not be reached.";
  const Window root = DefaultRootWindow(display);
  const Window window = findWindow(display, root);
  XWindowAttributes shape{}, screen{};
  int left = 0, top = 0;
  Window child = 0;
  std::string problem;
  if (!window || !XGetWindowAttributes(display, window, &shape) ||
      !XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child) ||
      !XGetWindowAttributes(display, root, &screen)) {
    problem = "No game window is on the screen.";
  } else if (shape.width != width || shape.height != height || left < 0 || top < 0 || left + width > screen.width ||
             top + height > screen.height) {
    problem = "The window is " + std::to_string(shape.width) + " x " + std::to_string(shape.height) + " at " +
              std::to_string(left) + "," + std::to_string(top) + " on a " + std::to_string(screen.width) + " x " +
              std::to_string(screen.height) + " screen; the page is " + std::to_string(width) + " x " +
              std::to_string(height) + ".";
  }
  int64_t wrong = -1, firstX = 0, firstY = 0;
  uint32_t firstShown = 0, firstDrawn = 0;
  for (int attempt = 0; problem.empty() && attempt < 40 && wrong != 0; ++attempt) {
    if (attempt > 0) {
      timespec pause{0, 50 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    XSync(display, False);
    XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) continue;
    shown.assign(static_cast<size_t>(width * height), 0);
    wrong = 0;
    for (int64_t y = 0; y < height; ++y)
      for (int64_t x = 0; x < width; ++x) {
        const unsigned long p = XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
        const uint32_t rgb = channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                             channel(p, image->blue_mask);
        const uint32_t drawn = page[y * width + x] & 0xFFFFFFu;
        shown[static_cast<size_t>(y * width + x)] = rgb;
        if (rgb != drawn && wrong++ == 0) {
          firstX = x;
          firstY = y;
          firstShown = rgb;
          firstDrawn = drawn;
        }
      }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  if (!problem.empty()) return problem;
  if (wrong < 0) return "The window's pixels could not be read off the X server.";
  if (wrong == 0) return "";
  char first[96];
  std::snprintf(first, sizeof first, "; the first at %lld,%lld shows %06X, not %06X", static_cast<long long>(firstX),
                static_cast<long long>(firstY), firstShown, firstDrawn);
  return std::to_string(wrong) + " of " + std::to_string(width * height) + " pixels on the screen differ from the page" +
         first + ".";
}

inline bool savePpm(const std::string& path, const std::vector<uint32_t>& pixels, int64_t w, int64_t h) {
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

}  // namespace xwindow
