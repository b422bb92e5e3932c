// The display state, screen creation, the block rule, sizes, the draw batch,
// presentation and its cadence (see display.h); the clock is in clock.cpp.
//
// The "graphics layer" of this back end is our own: the pages of
// displaypage.cpp hold every pixel, and a host (host.h) only opens the window
// and shows the finished page. The screen's width and height are the pages'
// size; the pages follow the window's client size after each presentation,
// between two frames, so a resize never tears a frame being drawn.
#include "platform/display.h"

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "common/numeric.h"
#include "platform/displaypage.h"
#include "platform/draw.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/responsive.h"
#include "platform/text.h"
#include "platform/theme.h"

int64_t ZIBGUI_NAV_LOGICAL_W = 2, ZIBGUI_NAV_LOGICAL_H = 2;
int64_t ZIBGUI_NAV_VIEW_W = 1, ZIBGUI_NAV_VIEW_H = 1;
int64_t ZIBGUI_NAV_OFFSET_X = 0, ZIBGUI_NAV_OFFSET_Y = 0;
// The view box; a width below 2 is the whole page.
static int64_t VIEWBOXX = 0, VIEWBOXY = 0, VIEWBOXW = 0, VIEWBOXH = 0;

void BACKEND_SETVIEWBOX(int64_t x, int64_t y, int64_t width, int64_t height) {
  VIEWBOXX = x;
  VIEWBOXY = y;
  VIEWBOXW = width;
  VIEWBOXH = height;
}
int64_t ZIBGUI_NAV_DISPLAY_SCALE = 100;
int64_t ZIBGUI_NAV_FULLSCREEN = 0;
int64_t ZIBGUI_NAV_TEXT_SCALE = 1;
int64_t ZIBGUI_NAV_CONTRAST = 0;
int64_t BACKEND_LAYOUTHEIGHT = 0;

int64_t BACKEND_HEADLESSACTIVE = BACKENDDISPLAYWINDOW;
int64_t BACKEND_REQUESTEDWIDTH = 0, BACKEND_REQUESTEDHEIGHT = 0;
int64_t BACKEND_WINDOWFLAGS = 0;
int64_t BACKEND_COLORDEPTH = 0;
int64_t BACKEND_RESIZABLE = 0, BACKEND_OPENGLACTIVE = 0, BACKEND_DOUBLEBUFFERACTIVE = 0;
int64_t BACKEND_GFXWORKPAGE = 0, BACKEND_GFXVISIBLEPAGE = 0;
int64_t BACKEND_SCREENACTIVE = 0;

int64_t BACKEND_FRAMELIMIT = 60;
double BACKEND_LASTPRESENTATIONCLOCK = 0.0;
int64_t BACKEND_GFX3DRAWBATCHDEPTH = 0;
int64_t BACKEND_GFX3BATCHSCREENWIDTH = 0, BACKEND_GFX3BATCHSCREENHEIGHT = 0, BACKEND_GFX3BATCHSCREENDEPTH = 0;
int64_t BACKEND_GFX3PIPELINEDFRAME = 0, BACKEND_GFX3PRESENTATIONPENDING = 0;
int64_t BACKEND_PAINTBATCHDEPTH = 0;
int64_t BACKEND_FRAMEVIEWPORTACTIVE = 0, BACKEND_FRAMEVIEWPORTVALID = 0;
int64_t BACKEND_FRAMEVIEWPORTWIDTH = 0, BACKEND_FRAMEVIEWPORTHEIGHT = 0;

static constexpr int64_t DISPLAY_LOGICALMIN = 2, DISPLAY_LOGICALMAX = 32767;
static constexpr int64_t DISPLAY_BATCHMAX = 2147483647;

// The 16-colour and 256-colour palettes loaded at screen creation.
static uint32_t DISPLAY_PALETTE[256];
static int64_t DISPLAY_PALETTEDEPTH = 0;
// Indexed pages are turned into colours here before they are shown.
static std::vector<uint32_t> DISPLAY_PRESENTSCRATCH;
// The host of the open screen (null in display mode -1 and when closed).
static const HOSTDRIVER* DISPLAY_HOST = nullptr;
// What the host was last given. A page equal to it is not handed over again:
// an idle screen then costs no upload and no present. Stale whenever the
// screen was opened or closed, or the window lost what it showed.
static std::vector<uint32_t> DISPLAY_SHOWN;
static int64_t DISPLAY_SHOWNW = 0, DISPLAY_SHOWNH = 0;
static bool DISPLAY_SHOWNSTALE = true;
// The window's title, handed to every window opened.
static std::string DISPLAY_TITLE;

static void applyTitle() {
  if (DISPLAY_HOST && DISPLAY_HOST->SETTITLE && !DISPLAY_TITLE.empty()) DISPLAY_HOST->SETTITLE(DISPLAY_TITLE.c_str());
}

void BACKEND_SETWINDOWTITLE(std::string_view title) {
  DISPLAY_TITLE.assign(title);
  applyTitle();
}

std::string BACKEND_WINDOWTITLE() { return DISPLAY_TITLE; }

static const uint8_t DISPLAY_CGA[16][3] = {
    {0, 0, 0},       {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},     {170, 0, 170},
    {170, 85, 0},    {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

static int64_t clampLogical(int64_t v) {
  return v < DISPLAY_LOGICALMIN ? DISPLAY_LOGICALMIN : (v > DISPLAY_LOGICALMAX ? DISPLAY_LOGICALMAX : v);
}

// The host that answers for the current display mode.
static const HOSTDRIVER* modeHost() {
  return BACKEND_HEADLESSACTIVE == BACKENDDISPLAYWINDOW ? HOST_WINDOWHOST() : &HOST_HEADLESS;
}

bool BACKEND_SETHOSTPOINTERVISIBLE(bool visible) {
  const HOSTDRIVER* host = modeHost();
  return host->SHOWPOINTER && host->SHOWPOINTER(visible);
}

static void waitRetrace() {
  if (DISPLAY_HOST && DISPLAY_HOST->WAITRETRACE) DISPLAY_HOST->WAITRETRACE();
}

// Flush, finish a pending presentation and clear both presentation flags: the
// first steps of opening, recreating and closing the screen.
static void settlePresentation() {
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  DISPLAY_SHOWNSTALE = true;
  if (BACKEND_GFX3PRESENTATIONPENDING) waitRetrace();
  BACKEND_GFX3PRESENTATIONPENDING = 0;
  BACKEND_GFX3PIPELINEDFRAME = 0;
}

// Applies the clip in force to the (possibly resized) pages.
static void reapplyClip() {
  if (BACKEND_CLIPDEPTH > 0) {
    const int64_t t = BACKEND_CLIPDEPTH - 1;
    BACKEND_NAVIGATIONCLIP(BACKEND_CLIPX1[t], BACKEND_CLIPY1[t], BACKEND_CLIPX2[t], BACKEND_CLIPY2[t]);
  } else {
    BACKEND_NAVIGATIONCLIP(0, 0, ZIBGUI_NAV_LOGICAL_W - 1, ZIBGUI_NAV_LOGICAL_H - 1);
  }
}

static bool plausibleClient(int64_t w, int64_t h) {
  return w >= 2 && h >= 2 && w <= 8192 && h <= 8192 && w * h <= 8388608;
}

static bool alreadyShown(const uint32_t* pixels, int64_t w, int64_t h) {
  return !DISPLAY_SHOWNSTALE && w == DISPLAY_SHOWNW && h == DISPLAY_SHOWNH &&
         std::memcmp(DISPLAY_SHOWN.data(), pixels, static_cast<size_t>(w * h) * sizeof(uint32_t)) == 0;
}

void BACKEND_INVALIDATEPRESENTATION() { DISPLAY_SHOWNSTALE = true; }

// The pages follow a resized window only after a presentation; until then
// the window's client size differs from them.
static bool clientSizeDiffers(int64_t w, int64_t h) {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW || !BACKEND_RESIZABLE || !DISPLAY_HOST->CLIENTSIZE) return false;
  int64_t cw = 0, ch = 0;
  return DISPLAY_HOST->CLIENTSIZE(&cw, &ch) && plausibleClient(cw, ch) && (cw != w || ch != h);
}

bool BACKEND_PRESENTATIONCURRENT() {
  if (!DISPLAY_HOST || !PAGE_ISOPEN() || DISPLAY_SHOWNSTALE) return false;
  int64_t w = 0, h = 0;
  PAGE_INFO(&w, &h, nullptr);
  return w == DISPLAY_SHOWNW && h == DISPLAY_SHOWNH && !clientSizeDiffers(w, h);
}

// Shows the visible page through the host (unless it shows that page
// already), then lets the pages follow the
// window's client size for the next frame.
static void presentVisible() {
  if (!DISPLAY_HOST || !PAGE_ISOPEN()) return;
  int64_t w = 0, h = 0, depth = 0;
  PAGE_INFO(&w, &h, &depth);
  const uint32_t* pixels = PAGE_VISIBLEPIXELS();
  if (depth <= 8) {
    DISPLAY_PRESENTSCRATCH.resize(static_cast<size_t>(w * h));
    for (size_t i = 0; i < DISPLAY_PRESENTSCRATCH.size(); ++i) DISPLAY_PRESENTSCRATCH[i] = BACKEND_PALETTECOLOR(pixels[i]);
    pixels = DISPLAY_PRESENTSCRATCH.data();
  }
  if (DISPLAY_HOST->PRESENT && !alreadyShown(pixels, w, h)) {
    if (DISPLAY_HOST->PRESENT(pixels, w, h)) {
      DISPLAY_SHOWN.assign(pixels, pixels + w * h);
      DISPLAY_SHOWNW = w;
      DISPLAY_SHOWNH = h;
      DISPLAY_SHOWNSTALE = false;
    } else {
      DISPLAY_SHOWNSTALE = true;
    }
  }
  if (clientSizeDiffers(w, h)) {
    int64_t cw = 0, ch = 0;
    DISPLAY_HOST->CLIENTSIZE(&cw, &ch);
    if (PAGE_RESIZE(cw, ch)) reapplyClip();
  }
}

bool BACKEND_ISSUPPORTEDCOLORDEPTH(int64_t depth) {
  return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 32;
}

void BACKEND_CONFIGUREINDEXEDPALETTE(int64_t depth) {
  if (depth == 1) {
    DISPLAY_PALETTE[0] = 0xFF000000u;
    DISPLAY_PALETTE[1] = 0xFFFFFFFFu;
  } else if (depth == 4) {
    for (int i = 0; i < 16; ++i)
      DISPLAY_PALETTE[i] = 0xFF000000u | (uint32_t(DISPLAY_CGA[i][0]) << 16) | (uint32_t(DISPLAY_CGA[i][1]) << 8) |
                           DISPLAY_CGA[i][2];
  } else if (depth == 8) {
    for (uint32_t i = 0; i < 216; ++i)
      DISPLAY_PALETTE[i] = 0xFF000000u | ((i / 36) * 51) << 16 | (((i / 6) % 6) * 51) << 8 | ((i % 6) * 51);
    for (uint32_t k = 0; k < 40; ++k) {
      const uint32_t v = k * 255 / 39;
      DISPLAY_PALETTE[216 + k] = 0xFF000000u | v << 16 | v << 8 | v;
    }
  } else {
    return;
  }
  DISPLAY_PALETTEDEPTH = depth;
}

void BACKEND_GET16COLORPALETTEENTRY(int64_t index, int64_t* red, int64_t* green, int64_t* blue) {
  // Entry 15 is white too, so the out-of-range answer costs nothing.
  const int64_t i = (index >= 0 && index <= 14) ? index : 15;
  *red = DISPLAY_CGA[i][0];
  *green = DISPLAY_CGA[i][1];
  *blue = DISPLAY_CGA[i][2];
}

uint32_t BACKEND_PALETTECOLOR(uint32_t word) {
  int64_t depth = 0;
  PAGE_INFO(nullptr, nullptr, &depth);
  if (depth > 8 || depth != DISPLAY_PALETTEDEPTH) return word;
  const uint32_t entries = depth == 1 ? 2u : (depth == 4 ? 16u : 256u);
  return word < entries ? DISPLAY_PALETTE[word] : 0xFF000000u;
}

void BACKEND_NAVIGATIONCREATE(int64_t* width, int64_t* height, int64_t* flags) {
  ZIBGUI_NAV_OFFSET_X = 0;
  ZIBGUI_NAV_OFFSET_Y = 0;
  BACKEND_SETVIEWBOX(0, 0, 0, 0);
  int64_t w = clampLogical(*width), h = clampLogical(*height);
  ZIBGUI_NAV_LOGICAL_W = w;
  ZIBGUI_NAV_LOGICAL_H = h;
  if (ZIBGUI_NAV_FULLSCREEN) *flags |= BACKENDWINDOWFULLSCREEN;
  const double scale = static_cast<double>(ZIBGUI_NAV_DISPLAY_SCALE);
  if (*flags & (BACKENDWINDOWFULLSCREEN | BACKENDWINDOWPHYSICALSIZE)) {
    // The given size is physical; the canvas comes from the display scale.
    ZIBGUI_NAV_LOGICAL_W = clampLogical(VDROUNDEVEN(100.0 * static_cast<double>(w) / scale));
    ZIBGUI_NAV_LOGICAL_H = clampLogical(VDROUNDEVEN(100.0 * static_cast<double>(h) / scale));
  } else {
    double d = scale / 100.0;
    int64_t dw = 0, dh = 0;
    const HOSTDRIVER* host = modeHost();
    if (host && host->DESKTOPSIZE && host->DESKTOPSIZE(&dw, &dh) && dw >= 1 && dh > 0) {
      const double fw = 0.94 * static_cast<double>(dw) / static_cast<double>(w);
      const double fh = 0.9 * static_cast<double>(dh) / static_cast<double>(h);
      if (fw < d) d = fw;
      if (fh < d) d = fh;
    }
    if (d <= 0.0) d = 1.0;
    w = VDROUNDEVEN(static_cast<double>(w) * d);
    h = VDROUNDEVEN(static_cast<double>(h) * d);
    if (w < 2) w = 2;
    if (h < 2) h = 2;
  }
  *width = w;
  *height = h;
  ZIBGUI_NAV_VIEW_W = w;
  ZIBGUI_NAV_VIEW_H = h;
}

void BACKEND_RECONCILESTARTUPRESIZE(int64_t width, int64_t height) {
  if (!DISPLAY_HOST || !DISPLAY_HOST->CLIENTSIZE) return;
  int64_t cw = 0, ch = 0;
  if (!DISPLAY_HOST->CLIENTSIZE(&cw, &ch)) return;
  if (cw == width && ch == height) return;
  if (!plausibleClient(cw, ch)) return;
  // The window manager gave the window another size than asked: the pages
  // take the size the window really has. A size the pages refuse leaves
  // them as they were, still drawn into the window.
  (void)PAGE_RESIZE(cw, ch);
}

bool BACKEND_CREATESCREEN(int64_t width, int64_t height, int64_t flags, int64_t depth, bool opengl) {
  if (width <= 0 || height <= 0) return false;
  settlePresentation();
  if (!BACKEND_ISSUPPORTEDCOLORDEPTH(depth)) return false;
  if (opengl && BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW) return false;
  // Our pages have no OpenGL form: an OpenGL screen is refused like a mode
  // the graphics layer cannot open, before anything is closed.
  if (opengl) return false;
  BACKEND_FRAMEVIEWPORTVALID = 0;
  if (BACKEND_HEADLESSACTIVE == BACKENDDISPLAYNOSCREEN) {
    if (DISPLAY_HOST && DISPLAY_HOST->CLOSE) DISPLAY_HOST->CLOSE();
    DISPLAY_HOST = nullptr;
    PAGE_CLOSE();
    BACKEND_GFXWORKPAGE = BACKEND_GFXVISIBLEPAGE = 0;
    BACKEND_DOUBLEBUFFERACTIVE = BACKEND_GFX3PRESENTATIONPENDING = BACKEND_GFX3PIPELINEDFRAME = 0;
    BACKEND_RESIZABLE = BACKEND_OPENGLACTIVE = 0;
    BACKEND_REQUESTEDWIDTH = width;
    BACKEND_REQUESTEDHEIGHT = height;
    BACKEND_WINDOWFLAGS = flags;
    BACKEND_COLORDEPTH = depth;
    BACKEND_CLIPDEPTH = 0;
    BACKEND_CLIPOVERFLOWDEPTH = 0;
    return true;
  }
  const HOSTDRIVER* host = modeHost();
  int64_t hostflags = 0;
  if (BACKEND_HEADLESSACTIVE == BACKENDDISPLAYWINDOW) {
    if (flags & BACKENDWINDOWRESIZABLE) hostflags |= HOST_RESIZABLE;
    if (flags & BACKENDWINDOWFULLSCREEN) hostflags |= HOST_FULLSCREEN;
  }
  if (DISPLAY_HOST && DISPLAY_HOST != host && DISPLAY_HOST->CLOSE) DISPLAY_HOST->CLOSE();
  DISPLAY_HOST = nullptr;
  if (!host->OPEN(width, height, hostflags) && !host->OPEN(width, height, hostflags | HOST_FIXEDMODE)) {
    PAGE_CLOSE();
    BACKEND_SCREENACTIVE = 0;
    return false;
  }
  if (!PAGE_OPEN(width, height, depth, 2)) {
    host->CLOSE();
    PAGE_CLOSE();
    BACKEND_SCREENACTIVE = 0;
    return false;
  }
  DISPLAY_HOST = host;
  applyTitle();
  PAGE_SELECT(1, 0);
  int64_t sw = 0, sh = 0, sd = 0;
  PAGE_INFO(&sw, &sh, &sd);
  if (BACKEND_HEADLESSACTIVE == BACKENDDISPLAYWINDOW && (flags & BACKENDWINDOWRESIZABLE) &&
      !(flags & BACKENDWINDOWFULLSCREEN))
    BACKEND_RECONCILESTARTUPRESIZE(sw, sh);
  BACKEND_GFXWORKPAGE = 1;
  BACKEND_GFXVISIBLEPAGE = 0;
  BACKEND_DOUBLEBUFFERACTIVE = -1;
  BACKEND_GFX3PRESENTATIONPENDING = BACKEND_GFX3PIPELINEDFRAME = 0;
  const bool resizable = (flags & BACKENDWINDOWRESIZABLE) != 0 || BACKEND_HEADLESSACTIVE == BACKENDDISPLAYNOWINDOW;
  BACKEND_RESIZABLE = resizable ? -1 : 0;
  BACKEND_REQUESTEDWIDTH = width;
  BACKEND_REQUESTEDHEIGHT = height;
  BACKEND_WINDOWFLAGS = resizable ? flags : (flags & ~BACKENDWINDOWRESIZABLE);
  BACKEND_COLORDEPTH = sd;
  BACKEND_OPENGLACTIVE = 0;
  BACKEND_CLIPDEPTH = 0;
  BACKEND_CLIPOVERFLOWDEPTH = 0;
  BACKEND_LASTPRESENTATIONCLOCK = 0.0;
  BACKEND_CONFIGUREINDEXEDPALETTE(sd);
  return true;
}

bool BACKEND_INIT(int64_t width, int64_t height, int64_t mode, int64_t flags, int64_t depth) {
  BACKEND_RESETPAINTBATCH();
  if (BACKEND_GFX3PRESENTATIONPENDING) waitRetrace();
  BACKEND_GFX3PRESENTATIONPENDING = 0;
  BACKEND_GFX3PIPELINEDFRAME = 0;
  BACKEND_DOUBLEBUFFERACTIVE = 0;
  BACKEND_LAYOUTHEIGHT = 0;
  BACKEND_FRAMEVIEWPORTACTIVE = 0;
  BACKEND_FRAMEVIEWPORTVALID = 0;
  const bool headless = mode == BACKENDDISPLAYNOSCREEN || mode == BACKENDDISPLAYNOWINDOW;
  BACKEND_HEADLESSACTIVE = headless ? mode : BACKENDDISPLAYWINDOW;
  BACKEND_GFXWORKPAGE = BACKEND_GFXVISIBLEPAGE = 0;
  BACKEND_RESIZABLE = 0;
  BACKEND_REQUESTEDWIDTH = width;
  BACKEND_REQUESTEDHEIGHT = height;
  BACKEND_WINDOWFLAGS = flags;
  BACKEND_COLORDEPTH = 0;
  BACKEND_OPENGLACTIVE = 0;
  BACKEND_NAVIGATIONCREATE(&width, &height, &flags);
  bool opened = BACKEND_CREATESCREEN(width, height, flags, depth, false);
  if (!opened) opened = BACKEND_CREATESCREEN(width, height, flags, 32, false);
  // Without a screen the program would run on unseen; the caller is told and
  // the start-up stops with its message instead.
  BACKEND_SCREENACTIVE = opened ? -1 : 0;
  FONT_INIT_POINTERS();
  THEME_INITCLASSIC();
  BACKEND_NAVIGATIONCLIP(0, 0, ZIBGUI_NAV_LOGICAL_W - 1, ZIBGUI_NAV_LOGICAL_H - 1);
  return opened;
}

bool BACKEND_WINDOWUNSEEN() {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW || BACKEND_SCREENACTIVE == 0 || !DISPLAY_HOST) return false;
  return DISPLAY_HOST->UNSEEN && DISPLAY_HOST->UNSEEN();
}

void BACKEND_EXIT() {
  BACKEND_RESTORETERMINATIONSIGNALS();
  BACKEND_SETSOFTKEYBOARD(false);
  BACKEND_CLEARTEXTINPUTREGIONS();
  BACKEND_RESETPAINTBATCH();
  BACKEND_FRAMEVIEWPORTACTIVE = 0;
  BACKEND_FRAMEVIEWPORTVALID = 0;
  settlePresentation();
  PAGE_RESETCLIP();
  BACKEND_FONTSPANRELEASE();
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYNOSCREEN && DISPLAY_HOST && DISPLAY_HOST->CLOSE) DISPLAY_HOST->CLOSE();
  DISPLAY_HOST = nullptr;
  PAGE_CLOSE();
  BACKEND_CLEARFONTPACKS();
  BACKEND_DOUBLEBUFFERACTIVE = 0;
  BACKEND_GFXWORKPAGE = BACKEND_GFXVISIBLEPAGE = 0;
  BACKEND_RESIZABLE = 0;
  BACKEND_HEADLESSACTIVE = BACKENDDISPLAYWINDOW;
  BACKEND_COLORDEPTH = 0;
  BACKEND_OPENGLACTIVE = 0;
  BACKEND_SCREENACTIVE = 0;
  BACKEND_CLIPDEPTH = 0;
  BACKEND_CLIPOVERFLOWDEPTH = 0;
  BACKEND_LASTPRESENTATIONCLOCK = 0.0;
  BACKEND_GFX3PENDINGPOINTCOUNT = 0;
  BACKEND_GFX3DRAWBATCHDEPTH = 0;
  BACKEND_GFX3BATCHSCREENWIDTH = BACKEND_GFX3BATCHSCREENHEIGHT = BACKEND_GFX3BATCHSCREENDEPTH = 0;
}

bool BACKEND_NAVIGATIONBOUNDS(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t* px1, int64_t* py1, int64_t* px2,
                              int64_t* py2) {
  const int64_t lw = ZIBGUI_NAV_LOGICAL_W, lh = ZIBGUI_NAV_LOGICAL_H;
  const int64_t vw = ZIBGUI_NAV_VIEW_W, vh = ZIBGUI_NAV_VIEW_H;
  if (vw < 2 || vh < 2 || lw < 2 || lh < 2) return false;
  if (x2 < x1 || y2 < y1 || x2 < 0 || y2 < 0 || x1 >= lw || y1 >= lh) return false;
  if (x2 > lw - 1) x2 = lw - 1;
  if (y2 > lh - 1) y2 = lh - 1;
  const double sx = static_cast<double>(vw) / static_cast<double>(lw);
  const double sy = static_cast<double>(vh) / static_cast<double>(lh);
  const int64_t a = static_cast<int64_t>(std::floor(static_cast<double>(x1 > 0 ? x1 : 0) * sx)) + ZIBGUI_NAV_OFFSET_X;
  const int64_t b = static_cast<int64_t>(std::floor(static_cast<double>(y1 > 0 ? y1 : 0) * sy)) + ZIBGUI_NAV_OFFSET_Y;
  int64_t c = static_cast<int64_t>(std::floor(static_cast<double>(x2 + 1) * sx)) + ZIBGUI_NAV_OFFSET_X - 1;
  int64_t d = static_cast<int64_t>(std::floor(static_cast<double>(y2 + 1) * sy)) + ZIBGUI_NAV_OFFSET_Y - 1;
  if (c > ZIBGUI_NAV_OFFSET_X + vw - 1) c = ZIBGUI_NAV_OFFSET_X + vw - 1;
  if (d > ZIBGUI_NAV_OFFSET_Y + vh - 1) d = ZIBGUI_NAV_OFFSET_Y + vh - 1;
  *px1 = a;
  *py1 = b;
  *px2 = c;
  *py2 = d;
  return c >= a && d >= b;
}

void BACKEND_NAVIGATIONCLIP(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  int64_t w = 0, h = 0;
  PAGE_INFO(&w, &h, nullptr);
  if (w < 2 || h < 2) return;
  const bool boxed = VIEWBOXW >= 2 && VIEWBOXH >= 2 && VIEWBOXX >= 0 && VIEWBOXY >= 0 && VIEWBOXX + VIEWBOXW <= w &&
                     VIEWBOXY + VIEWBOXH <= h;
  ZIBGUI_NAV_OFFSET_X = boxed ? VIEWBOXX : 0;
  ZIBGUI_NAV_OFFSET_Y = boxed ? VIEWBOXY : 0;
  ZIBGUI_NAV_VIEW_W = boxed ? VIEWBOXW : w;
  ZIBGUI_NAV_VIEW_H = boxed ? VIEWBOXH : h;
  const int64_t pageRight = w - 1, pageBottom = h - 1;
  w = ZIBGUI_NAV_VIEW_W;
  h = ZIBGUI_NAV_VIEW_H;
  const double sx = static_cast<double>(w) / static_cast<double>(ZIBGUI_NAV_LOGICAL_W);
  const double sy = static_cast<double>(h) / static_cast<double>(ZIBGUI_NAV_LOGICAL_H);
  // The clip rectangles come from the clip stack and are inside the canvas;
  // the clamps below keep any other caller's numbers in range as well.
  auto mapped = [](int64_t v, double s, int64_t offset) {
    const double r = std::floor(static_cast<double>(v) * s) + static_cast<double>(offset);
    return r < -1e15 ? int64_t{-1000000000000000} : (r > 1e15 ? int64_t{1000000000000000} : static_cast<int64_t>(r));
  };
  int64_t px1 = mapped(x1, sx, ZIBGUI_NAV_OFFSET_X), py1 = mapped(y1, sy, ZIBGUI_NAV_OFFSET_Y);
  int64_t px2 = mapped(x2 < DISPLAY_LOGICALMAX * 2 ? x2 + 1 : x2, sx, ZIBGUI_NAV_OFFSET_X) - 1;
  int64_t py2 = mapped(y2 < DISPLAY_LOGICALMAX * 2 ? y2 + 1 : y2, sy, ZIBGUI_NAV_OFFSET_Y) - 1;
  const int64_t left = ZIBGUI_NAV_OFFSET_X, top = ZIBGUI_NAV_OFFSET_Y;
  const int64_t right = std::min(left + w - 1, pageRight), bottom = std::min(top + h - 1, pageBottom);
  px1 = px1 < left ? left : (px1 > right ? right : px1);
  py1 = py1 < top ? top : (py1 > bottom ? bottom : py1);
  if (px2 > right) px2 = right;
  if (py2 > bottom) py2 = bottom;
  if (px2 < px1) px2 = px1;
  if (py2 < py1) py2 = py1;
  PAGE_SETCLIP(px1, py1, px2, py2);
}

static int64_t physicalToLogical(int64_t p, int64_t offset, int64_t view, int64_t logical) {
  if (view < 2 || logical < 2) return -1;
  if (p < offset) return -1;
  const int64_t q = p - offset;
  if (q >= view) return -1;
  return ((q + 1) * logical - 1) / view;
}

int64_t BACKEND_PHYSICALTOLOGICALX(int64_t p) {
  return physicalToLogical(p, ZIBGUI_NAV_OFFSET_X, ZIBGUI_NAV_VIEW_W, ZIBGUI_NAV_LOGICAL_W);
}
int64_t BACKEND_PHYSICALTOLOGICALY(int64_t p) {
  return physicalToLogical(p, ZIBGUI_NAV_OFFSET_Y, ZIBGUI_NAV_VIEW_H, ZIBGUI_NAV_LOGICAL_H);
}

void BACKEND_READVIEWPORTSIZE(int64_t* width, int64_t* height) {
  *width = ZIBGUI_NAV_LOGICAL_W;
  *height = ZIBGUI_NAV_LOGICAL_H;
  if (BACKEND_LAYOUTHEIGHT >= 1 && BACKEND_LAYOUTHEIGHT < ZIBGUI_NAV_LOGICAL_H) *height = BACKEND_LAYOUTHEIGHT;
}

void BACKEND_GETSIZE(int64_t* width, int64_t* height) {
  if (BACKEND_FRAMEVIEWPORTACTIVE) {
    if (!BACKEND_FRAMEVIEWPORTVALID) {
      BACKEND_READVIEWPORTSIZE(&BACKEND_FRAMEVIEWPORTWIDTH, &BACKEND_FRAMEVIEWPORTHEIGHT);
      BACKEND_FRAMEVIEWPORTVALID = -1;
    }
    *width = BACKEND_FRAMEVIEWPORTWIDTH;
    *height = BACKEND_FRAMEVIEWPORTHEIGHT;
    return;
  }
  BACKEND_READVIEWPORTSIZE(width, height);
}

void BACKEND_GETCANVASSIZE(int64_t* width, int64_t* height) {
  *width = ZIBGUI_NAV_LOGICAL_W;
  *height = ZIBGUI_NAV_LOGICAL_H;
}

void BACKEND_GETDRAWABLESIZE(int64_t* width, int64_t* height) {
  int64_t w = 0, h = 0;
  PAGE_INFO(&w, &h, nullptr);
  *width = (BACKEND_HEADLESSACTIVE == BACKENDDISPLAYNOSCREEN || w < 1) ? BACKEND_REQUESTEDWIDTH : w;
  *height = (BACKEND_HEADLESSACTIVE == BACKENDDISPLAYNOSCREEN || h < 1) ? BACKEND_REQUESTEDHEIGHT : h;
}

int64_t BACKEND_GETCOLORDEPTH() {
  if (BACKEND_COLORDEPTH >= 1) return BACKEND_COLORDEPTH;
  int64_t depth = 0;
  PAGE_INFO(nullptr, nullptr, &depth);
  if (depth > 0) BACKEND_COLORDEPTH = depth;
  return depth > 0 ? depth : 0;
}

int64_t BACKEND_CURRENTCOLORDEPTH() { return BACKEND_GETCOLORDEPTH(); }

void BACKEND_GETDRAWSCREENINFO(int64_t* width, int64_t* height, int64_t* depth) {
  if (BACKEND_GFX3DRAWBATCHDEPTH > 0 && BACKEND_GFX3BATCHSCREENWIDTH > 0 && BACKEND_GFX3BATCHSCREENHEIGHT > 0 &&
      BACKEND_GFX3BATCHSCREENDEPTH > 0) {
    *width = BACKEND_GFX3BATCHSCREENWIDTH;
    *height = BACKEND_GFX3BATCHSCREENHEIGHT;
    *depth = BACKEND_GFX3BATCHSCREENDEPTH;
    return;
  }
  PAGE_INFO(width, height, depth);
}

void BACKEND_BEGINDRAWBATCH() {
  if (BACKEND_GFX3DRAWBATCHDEPTH == 0) {
    BACKEND_GFX3PIPELINEDFRAME = -1;
    PAGE_INFO(&BACKEND_GFX3BATCHSCREENWIDTH, &BACKEND_GFX3BATCHSCREENHEIGHT, &BACKEND_GFX3BATCHSCREENDEPTH);
  }
  if (BACKEND_GFX3DRAWBATCHDEPTH < DISPLAY_BATCHMAX) ++BACKEND_GFX3DRAWBATCHDEPTH;
}

void BACKEND_ENDDRAWBATCH() {
  if (BACKEND_GFX3DRAWBATCHDEPTH > 0) --BACKEND_GFX3DRAWBATCHDEPTH;
  if (BACKEND_GFX3DRAWBATCHDEPTH == 0) BACKEND_GFX3FLUSHPENDINGPOINTS();
}

void BACKEND_FLIP(bool pace) {
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  if (BACKEND_DOUBLEBUFFERACTIVE) {
    BACKEND_GFXVISIBLEPAGE = BACKEND_GFXWORKPAGE;
    BACKEND_GFXWORKPAGE = BACKEND_GFXWORKPAGE == 0 ? 1 : 0;
    PAGE_SELECT(BACKEND_GFXWORKPAGE, BACKEND_GFXVISIBLEPAGE);
    presentVisible();
    if (BACKEND_GFX3PIPELINEDFRAME) {
      BACKEND_GFX3PRESENTATIONPENDING = -1;
    } else if (pace) {
      waitRetrace();
      BACKEND_GFX3PRESENTATIONPENDING = 0;
    }
    BACKEND_GFX3PIPELINEDFRAME = 0;
    if (pace) BACKEND_WAITFORPRESENTATIONCADENCE();
    return;
  }
  // A single page (or none): what is drawn is what is shown.
  presentVisible();
  if (BACKEND_HEADLESSACTIVE == BACKENDDISPLAYWINDOW && BACKEND_FRAMELIMIT > 0 && pace) {
    BACKEND_SLEEPMS(0);
    BACKEND_GFX3PRESENTATIONPENDING = -1;
    BACKEND_GFX3PIPELINEDFRAME = 0;
    BACKEND_WAITFORPRESENTATIONCADENCE();
    return;
  }
  if (BACKEND_GFX3PRESENTATIONPENDING || pace) {
    waitRetrace();
    BACKEND_GFX3PRESENTATIONPENDING = 0;
  }
  BACKEND_GFX3PIPELINEDFRAME = 0;
  if (pace) BACKEND_WAITFORPRESENTATIONCADENCE();
}

void BACKEND_SYNCPRESENTATION() {
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  if (BACKEND_GFX3PRESENTATIONPENDING) {
    waitRetrace();
    BACKEND_GFX3PRESENTATIONPENDING = 0;
  }
  BACKEND_GFX3PIPELINEDFRAME = 0;
}

double BACKEND_PRESENTATIONELAPSEDSECONDS(double earlier, double later) {
  const double d = later - earlier;
  return d < 0.0 ? d + BACKEND_DAYSECONDS : d;
}

void BACKEND_WAITFORPRESENTATIONCADENCE() {
  if (BACKEND_FRAMELIMIT < 1) return;
  const double period = 1.0 / static_cast<double>(BACKEND_FRAMELIMIT);
  double now = BACKEND_CLOCK();
  if (BACKEND_LASTPRESENTATIONCLOCK <= 0.0) {
    BACKEND_LASTPRESENTATIONCLOCK = now;
    return;
  }
  const double last = BACKEND_LASTPRESENTATIONCLOCK;
  const double remaining = period - BACKEND_PRESENTATIONELAPSEDSECONDS(last, now);
  if (remaining > 0.001) {
    const double ms = std::floor(1000.0 * remaining - 1.0);
    if (ms > 0.0) BACKEND_SLEEPMS(static_cast<int64_t>(ms));
  }
  // The last millisecond is slept in short steps, not spun, so that the frame
  // is neither a tick late nor early and a resting screen costs no core.
  for (double left = period - BACKEND_PRESENTATIONELAPSEDSECONDS(last, now); left > 0.0;
       left = period - BACKEND_PRESENTATIONELAPSEDSECONDS(last, now)) {
    BACKEND_SLEEPMICROSECONDS(static_cast<int64_t>(std::ceil(left * 1e6)));
    now = BACKEND_CLOCK();
  }
  BACKEND_LASTPRESENTATIONCLOCK = now;
}

void BACKEND_SETFRAMELIMIT(int64_t fps) {
  if (fps < 0 || fps > 1000) return;
  BACKEND_FRAMELIMIT = fps;
  BACKEND_LASTPRESENTATIONCLOCK = 0.0;
}

bool BACKEND_WINDOWCLOSEREQUESTED() { return INPUT_TAKEWINDOWCLOSEREQUESTED() != 0; }

// A termination signal only raises this flag; the frame loop takes it.
static volatile std::sig_atomic_t BACKEND_TERMINATIONSIGNAL = 0;

extern "C" void backendNoteTermination(int) { BACKEND_TERMINATIONSIGNAL = 1; }

constexpr int BACKENDTERMINATIONSIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
// What each signal did before the watch, handed back when the screen closes.
static struct sigaction BACKEND_UNWATCHEDACTIONS[std::size(BACKENDTERMINATIONSIGNALS)];
static int64_t BACKEND_TERMINATIONWATCHED = 0;

void BACKEND_WATCHTERMINATIONSIGNALS() {
  if (BACKEND_TERMINATIONWATCHED != 0) return;
  struct sigaction action {};
  action.sa_handler = backendNoteTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(BACKENDTERMINATIONSIGNALS); ++i) {
    // A refusal keeps the default end, and the old action then stays as it is.
    if (sigaction(BACKENDTERMINATIONSIGNALS[i], &action, &BACKEND_UNWATCHEDACTIONS[i]) != 0) {
      BACKEND_UNWATCHEDACTIONS[i] = {};
      BACKEND_UNWATCHEDACTIONS[i].sa_handler = SIG_DFL;
    }
  }
  BACKEND_TERMINATIONWATCHED = -1;
}

void BACKEND_RESTORETERMINATIONSIGNALS() {
  if (BACKEND_TERMINATIONWATCHED == 0) return;
  for (size_t i = 0; i < std::size(BACKENDTERMINATIONSIGNALS); ++i)
    (void)sigaction(BACKENDTERMINATIONSIGNALS[i], &BACKEND_UNWATCHEDACTIONS[i], nullptr);  // nothing better to hand back
  BACKEND_TERMINATIONWATCHED = 0;
}

bool BACKEND_TAKETERMINATIONREQUEST() {
  if (BACKEND_TERMINATIONSIGNAL == 0) return false;
  BACKEND_TERMINATIONSIGNAL = 0;
  return true;
}

void BACKEND_BEGINFRAME() {
  if (BACKEND_FRAMEVIEWPORTACTIVE) return;
  BACKEND_FRAMEVIEWPORTACTIVE = -1;
  BACKEND_FRAMEVIEWPORTVALID = 0;
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
}

void BACKEND_ENDFRAME() {
  BACKEND_FRAMEVIEWPORTACTIVE = 0;
  BACKEND_FRAMEVIEWPORTVALID = 0;
}

// The pages are our own memory and need no lock against the host; the depth
// is kept so that nesting stays balanced for callers that count on it.
void BACKEND_BEGINPAINT() {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW || !PAGE_ISOPEN()) return;
  if (BACKEND_PAINTBATCHDEPTH < DISPLAY_BATCHMAX) ++BACKEND_PAINTBATCHDEPTH;
}

void BACKEND_ENDPAINT() {
  if (BACKEND_PAINTBATCHDEPTH >= 1) --BACKEND_PAINTBATCHDEPTH;
}

void BACKEND_RESETPAINTBATCH() { BACKEND_PAINTBATCHDEPTH = 0; }

void BACKEND_SETDISPLAYOPTIONS(bool fullscreen, int64_t scale) {
  ZIBGUI_NAV_FULLSCREEN = fullscreen ? -1 : 0;
  ZIBGUI_NAV_DISPLAY_SCALE = scale <= 49 ? 50 : (scale > 150 ? 150 : scale);
}

void BACKEND_SETTEXTSCALE(int64_t factor) { ZIBGUI_NAV_TEXT_SCALE = factor < 2 ? 1 : 2; }
int64_t BACKEND_GETTEXTSCALE() { return ZIBGUI_NAV_TEXT_SCALE; }
void BACKEND_SETHIGHCONTRAST(bool on) { ZIBGUI_NAV_CONTRAST = on ? -1 : 0; }

const char* BACKEND_STARTUPRENDERDRIVER(const char* variable) {
  return (variable && variable[0] != '\0') ? variable : "vulkan";
}

void BACKEND_SETRENDERDRIVER(const char* name) { HOST_SETRENDERDRIVER(name); }
