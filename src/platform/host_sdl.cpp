// The SDL host: one resizable window, its renderer and one streaming texture
// the size of the page. Presenting uploads the page into the texture, copies
// it to the window one to one and shows it. The window is not a high-density
// drawable, so window, pointer and page units are all the same pixels.
//
// Pacing is the display's own cadence, so the renderer is made without
// vertical sync and the retrace wait has nothing left to do. Window metrics
// and the on-screen keyboard are not reported (a desktop has neither worth
// asking about): the density factor stays 1 and no keyboard cuts the canvas.
#include <SDL.h>

#include <string>

#include "platform/host.h"

static SDL_Window* SDLHOST_WINDOW = nullptr;
static SDL_Renderer* SDLHOST_RENDERER = nullptr;
static SDL_Texture* SDLHOST_TEXTURE = nullptr;
static int64_t SDLHOST_TEXTUREW = 0, SDLHOST_TEXTUREH = 0;
static bool SDLHOST_VIDEO = false;
static std::string SDLHOST_DRIVERWISH;
static std::string SDLHOST_RENDERERNAME;
static const HOSTDRIVER* SDLHOST_WINDOWHOST = &HOST_SDL;

void HOST_SELECTWINDOWHOST(const HOSTDRIVER* host) { SDLHOST_WINDOWHOST = host ? host : &HOST_SDL; }
const HOSTDRIVER* HOST_WINDOWHOST() { return SDLHOST_WINDOWHOST; }

void HOST_SETRENDERDRIVER(const char* name) { SDLHOST_DRIVERWISH = name ? name : ""; }
const char* HOST_RENDERDRIVER() { return SDLHOST_DRIVERWISH.c_str(); }
const char* HOST_SDLRENDERERNAME() { return SDLHOST_RENDERERNAME.c_str(); }

static bool sdlHostVideo() {
  // The program watches the termination signals itself (BACKEND_INIT): SDL
  // would turn them into a close request, which asks before quitting.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!SDLHOST_VIDEO) SDLHOST_VIDEO = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return SDLHOST_VIDEO;
}

static void sdlHostDropWindow() {
  if (SDLHOST_TEXTURE) SDL_DestroyTexture(SDLHOST_TEXTURE);
  if (SDLHOST_RENDERER) SDL_DestroyRenderer(SDLHOST_RENDERER);
  if (SDLHOST_WINDOW) SDL_DestroyWindow(SDLHOST_WINDOW);
  SDLHOST_TEXTURE = nullptr;
  SDLHOST_RENDERER = nullptr;
  SDLHOST_WINDOW = nullptr;
  SDLHOST_TEXTUREW = SDLHOST_TEXTUREH = 0;
  SDLHOST_RENDERERNAME.clear();
}

static void sdlHostClose() {
  sdlHostDropWindow();
  if (SDLHOST_VIDEO) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDLHOST_VIDEO = false;
  // Once no part of SDL is in use, its helpers (the session bus link among
  // them) are released too.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// The renderer of that name alone, or nullptr: asked by name, SDL would go
// on to every other driver when the named one is missing or fails.
static SDL_Renderer* sdlHostRendererNamed(SDL_Window* window, const char* name) {
  const int drivers = SDL_GetNumRenderDrivers();
  for (int i = 0; i < drivers; ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && SDL_strcasecmp(info.name, name) == 0)
      return SDL_CreateRenderer(window, i, 0);
  }
  return nullptr;
}

// The renderer the driver wish names; when there is no wish or it cannot be
// had, the software renderer, and SDL's own choice only when even that fails:
// a missing driver never costs the window. The page is drawn in memory and
// shown one to one, so a graphics context buys nothing, and where the system
// has no graphics card its emulated one costs the first frame a sixth of a
// second to start. The software renderer draws into the window's own
// shared-memory image, not into a texture of yet another renderer.
static SDL_Renderer* sdlHostMakeRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = nullptr;
  if (!SDLHOST_DRIVERWISH.empty()) renderer = sdlHostRendererNamed(window, SDLHOST_DRIVERWISH.c_str());
  if (!renderer) renderer = sdlHostRendererNamed(window, "software");
  if (!renderer) {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "", SDL_HINT_OVERRIDE);
    renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }
  return renderer;
}

static bool sdlHostTexture(int64_t width, int64_t height) {
  if (SDLHOST_TEXTURE && SDLHOST_TEXTUREW == width && SDLHOST_TEXTUREH == height) return true;
  if (SDLHOST_TEXTURE) SDL_DestroyTexture(SDLHOST_TEXTURE);
  SDLHOST_TEXTURE = SDL_CreateTexture(SDLHOST_RENDERER, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      static_cast<int>(width), static_cast<int>(height));
  SDLHOST_TEXTUREW = SDLHOST_TEXTURE ? width : 0;
  SDLHOST_TEXTUREH = SDLHOST_TEXTURE ? height : 0;
  // The page's alpha byte is not transparency: every pixel is shown as it is.
  if (SDLHOST_TEXTURE) SDL_SetTextureBlendMode(SDLHOST_TEXTURE, SDL_BLENDMODE_NONE);
  return SDLHOST_TEXTURE != nullptr;
}

static bool sdlHostOpen(int64_t width, int64_t height, int64_t flags) {
  // The video subsystem stays up from the desktop query on: starting it
  // again (and the session bus link with it) would cost the first frame.
  sdlHostDropWindow();
  if (width < 1 || height < 1 || width > 32767 || height > 32767 || !sdlHostVideo()) return false;
  Uint32 windowflags = SDL_WINDOW_SHOWN;
  if (flags & HOST_RESIZABLE) windowflags |= SDL_WINDOW_RESIZABLE;
  if (flags & HOST_FULLSCREEN) windowflags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDLHOST_WINDOW = SDL_CreateWindow("Vardane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(width),
                                    static_cast<int>(height), windowflags);
  if (!SDLHOST_WINDOW) {
    sdlHostClose();
    return false;
  }
  SDLHOST_RENDERER = sdlHostMakeRenderer(SDLHOST_WINDOW);
  if (!SDLHOST_RENDERER || !sdlHostTexture(width, height)) {
    sdlHostClose();
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(SDLHOST_RENDERER, &info) == 0 && info.name) SDLHOST_RENDERERNAME = info.name;
  return true;
}

static bool sdlHostDesktopSize(int64_t* width, int64_t* height) {
  if (!sdlHostVideo()) return false;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  *width = mode.w;
  *height = mode.h;
  return true;
}

static bool sdlHostClientSize(int64_t* width, int64_t* height) {
  if (!SDLHOST_WINDOW) return false;
  // Pumping moves the system's events into SDL's queue (the input code still
  // reads them there) and brings the window's size up to date.
  SDL_PumpEvents();
  int w = 0, h = 0;
  SDL_GetWindowSize(SDLHOST_WINDOW, &w, &h);
  *width = w;
  *height = h;
  return true;
}

static bool sdlHostDraw() {
  if (SDL_RenderClear(SDLHOST_RENDERER) != 0) return false;
  return SDL_RenderCopy(SDLHOST_RENDERER, SDLHOST_TEXTURE, nullptr, nullptr) == 0;
}

static bool sdlHostPresent(const uint32_t* pixels, int64_t width, int64_t height) {
  if (!SDLHOST_RENDERER || !pixels || !sdlHostTexture(width, height)) return false;
  if (SDL_UpdateTexture(SDLHOST_TEXTURE, nullptr, pixels, static_cast<int>(width * 4)) != 0) return false;
  if (!sdlHostDraw()) return false;
  SDL_RenderPresent(SDLHOST_RENDERER);
  return true;
}

static void sdlHostWaitRetrace() {}

static bool sdlHostMetrics(int64_t*, int64_t*, int64_t*, int64_t*) { return false; }
static bool sdlHostKeyboardState(int64_t*, int64_t*, int64_t*, int64_t*) { return false; }
static int64_t sdlHostKeyboardMode() { return 0; }
// SDL's keyboard request also switches its text events, which the input code
// owns; a desktop has no on-screen keyboard to show, so nothing is sent.
static void sdlHostShowKeyboard(bool) {}

static bool sdlHostReadback(uint32_t* pixels, int64_t width, int64_t height) {
  if (!SDLHOST_RENDERER || !SDLHOST_TEXTURE || width != SDLHOST_TEXTUREW || height != SDLHOST_TEXTUREH) return false;
  // The last uploaded page drawn once more into the renderer's target, read
  // before anything else is drawn there.
  if (!sdlHostDraw()) return false;
  SDL_Rect all{0, 0, static_cast<int>(width), static_cast<int>(height)};
  return SDL_RenderReadPixels(SDLHOST_RENDERER, &all, SDL_PIXELFORMAT_ARGB8888, pixels, static_cast<int>(width * 4)) == 0;
}

// SDL reports nothing back from a raise or a maximise: both only ask.
static bool sdlHostRaise() {
  if (!SDLHOST_WINDOW) return false;
  if (SDL_GetWindowFlags(SDLHOST_WINDOW) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(SDLHOST_WINDOW);
  SDL_RaiseWindow(SDLHOST_WINDOW);
  return true;
}

static bool sdlHostMaximize() {
  if (!SDLHOST_WINDOW) return false;
  SDL_MaximizeWindow(SDLHOST_WINDOW);
  return true;
}

// SDL places no on-screen keyboard by published regions: the reports are dropped.
static bool sdlHostShowPointer(bool show) { return SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE) >= 0; }

static void sdlHostSetTitle(const char* title) {
  if (SDLHOST_WINDOW) SDL_SetWindowTitle(SDLHOST_WINDOW, title);
}

bool HOST_DRIVERSHOWSNOTHING(const char* driver, const char* chosen) {
  if (chosen && chosen[0] != '\0') return false;
  if (!driver) return false;
  return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}

// Without a display SDL falls back to its off-screen driver and every window
// "opens": the program would then run with nothing on any screen.
static bool sdlHostUnseen() {
  if (!SDLHOST_WINDOW) return false;
  return HOST_DRIVERSHOWSNOTHING(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"));
}

const HOSTDRIVER HOST_SDL = {
    "sdl",             sdlHostOpen,          sdlHostClose,        sdlHostDesktopSize,
    sdlHostClientSize, sdlHostPresent,       sdlHostWaitRetrace,  sdlHostMetrics,
    sdlHostKeyboardState, sdlHostKeyboardMode, sdlHostShowKeyboard, sdlHostReadback,
    sdlHostRaise,      sdlHostMaximize,      nullptr,             nullptr,
    sdlHostShowPointer, sdlHostSetTitle,  sdlHostUnseen,
};
