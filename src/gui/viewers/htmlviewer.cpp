// The HTML viewer widget: creation and destruction, the frame's update
// (load step, reflow on resize, scroll bar, drag, wheel, links, keys), the
// painting of the items and the loading bar, anchors and links.
#include "gui/viewers/htmlviewer.h"

#include "gui/core/guialloc.h"
#include "gui/viewers/htmlinternal.h"
#include "gui/widgets/scrollbar.h"
#include "imaging/rasterimage.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/scancodes.h"
#include "platform/text.h"
#include "platform/theme.h"

namespace {

// Everything here works on the HTMLVIEWDATA record held in the widget's DATA, and the inputs meet
// in one field, SCROLLY. Each frame HTMLVIEW_UPDATE takes the scroll bar's value, adds drag, wheel
// and keys, then has HTMLVIEW_CLAMPSCROLL limit the result and hand it back to the bar.
// HTMLVIEW_RENDER paints the flat item list shifted up by SCROLLY, and HTMLVIEW_LINKAT hit-tests
// with the same origin and shift, so links answer where they are painted. Setters that affect the
// layout end in HTMLVIEW_REFLOW and return its result.
constexpr const char* NOTINITIALIZED = "HTML viewer is not initialized";

constexpr int64_t SCROLLBARWIDTH = 15;
constexpr int64_t DRAGTHRESHOLD = 6;
constexpr int64_t WHEELSTEP = 42;
constexpr int64_t LINESTEP = 14;
constexpr int64_t LOADINGBARHEIGHT = 18;
constexpr int64_t LOADINGFONT = 1;
constexpr int64_t ROLEBORDER = 0, ROLEWINDOW = 2, ROLETEXT = 5;
constexpr int64_t DEFAULTMARGIN = 8;
constexpr uint32_t DEFAULTLINKCOLOR = 0xFF1948AAu;
constexpr uint32_t DEFAULTCODEBACKGROUND = 0xFFE8EAEEu;

// The extra pixel keeps content clear of the one-pixel frame: a viewer at 100 with margin 8 starts
// its content at 109.
int64_t originX(const WIDGET_STRUCT_* w, const HTMLVIEWDATA* d) { return w->ABSX + d->MARGIN + 1; }
int64_t originY(const WIDGET_STRUCT_* w, const HTMLVIEWDATA* d) { return w->ABSY + d->MARGIN + 1; }
// The floor is 1 here but 24 in HTMLVIEW_CALCULATELAYOUTWIDTH. A viewer 50 wide with margin 8 is
// laid out 24 wide and clipped to 17, so very narrow viewers cut their content off.
int64_t contentWidth(const WIDGET_STRUCT_* w, const HTMLVIEWDATA* d) {
  const int64_t width = w->WIDTH - 2 * d->MARGIN - 17;
  return width < 1 ? 1 : width;
}
// Content 1000 high in a viewer 200 high with margin 8 has a viewport of 182 and scrolls to 818;
// content that fits gives 0.
int64_t maximumScroll(const WIDGET_STRUCT_* w, const HTMLVIEWDATA* d) {
  const int64_t maximum = d->CONTENTHEIGHT - HTMLVIEW_VIEWPORTHEIGHT(w);
  return maximum > 0 ? maximum : 0;
}

// Takes screen coordinates, already scrolled. Fills come before borders and text, because a later
// call paints over an earlier one.
void drawItem(const HTMLVIEWITEM& i, int64_t x, int64_t y) {
  switch (i.KIND) {
    case HTMLVIEW_ITEMCELL:
      BACKEND_RECT(x, y, i.WIDTH, i.HEIGHT, i.BACKGROUNDCOLOR, true);
      BACKEND_RECT(x, y, i.WIDTH, i.HEIGHT, i.COLOR, false);
      break;
    case HTMLVIEW_ITEMRULE: BACKEND_LINE(x, y, x + i.WIDTH, y, i.COLOR); break;
    case HTMLVIEW_ITEMIMAGE:
      if (i.IMAGE) BACKEND_DRAWIMAGE(x, y, i.IMAGE->IMAGE, i.IMAGE->TRANSPARENCY != 0, false);
      break;
    case HTMLVIEW_ITEMTEXT:
      // The background reaches one pixel beyond the text on each side, so it also covers a pixel
      // of whatever was painted next to it.
      if (i.TEXTBACKGROUND) BACKEND_RECT(x - 1, y - 1, i.WIDTH + 2, i.HEIGHT + 2, i.BACKGROUNDCOLOR, true);
      BACKEND_PRINTSCALEDFONT(x, y, i.COLOR, i.TEXT, i.FONT, i.SCALEX, i.SCALEY);
      if (i.UNDERLINE) BACKEND_LINE(x, y + i.HEIGHT - 1, x + i.WIDTH, y + i.HEIGHT - 1, i.COLOR);
      break;
    default: break;
  }
}

}  // namespace

WIDGET_STRUCT_* HTMLVIEW_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width, height);
  if (!w) return nullptr;
  HTMLVIEWDATA* d = htmlNewRecord();
  // The bar is only tried once the record exists, so the single test of bar below catches both
  // failures.
  WIDGET_STRUCT_* bar = d ? SCROLLBAR_CREATEPRIVATE(name, x, y, width, height, SCROLLBARWIDTH) : nullptr;
  if (!bar) {
    htmlFreeRecord(d);
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  w->VISIBLE = -1;
  w->ENABLED = -1;
  w->FOCUSABLE = -1;
  w->RENDER = HTMLVIEW_RENDER;
  w->UPDATE = HTMLVIEW_UPDATE;
  w->DESTROY = HTMLVIEW_DESTROY;
  w->DATA = d;
  d->SCROLLBAR = bar;
  d->MARGIN = DEFAULTMARGIN;
  d->BACKGROUNDCOLOR = THEME_GETCOLOR(ROLEWINDOW);
  d->TEXTCOLOR = THEME_GETCOLOR(ROLETEXT);
  d->LINKCOLOR = DEFAULTLINKCOLOR;
  d->CODEBACKGROUNDCOLOR = DEFAULTCODEBACKGROUND;
  // Painting uses the DOCUMENT colours, so they need values before any document has been loaded.
  d->DOCUMENTBACKGROUNDCOLOR = d->BACKGROUNDCOLOR;
  d->DOCUMENTTEXTCOLOR = d->TEXTCOLOR;
  d->DOCUMENTLINKCOLOR = d->LINKCOLOR;
  d->CONTENTHEIGHT = 1;
  (void)HTMLVIEW_REFLOW(w);  // the empty document cannot fail
  // Set after the reflow, which can write the load state, so that a new viewer starts idle.
  d->LOADSTATE = HTMLVIEW_LOADIDLE;
  d->LOADPROGRESS = 0;
  return w;
}

void HTMLVIEW_DESTROY(WIDGET_STRUCT_* w) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return;
  HTMLVIEWLOADCONTEXT* c = d->LOADCONTEXT;
  // Detached first, so the record never points at a context that is being destroyed.
  d->LOADCONTEXT = nullptr;
  HTMLVIEW_DESTROYLOADCONTEXT(c);
  SCROLLBAR_DISPOSEPRIVATE(&d->SCROLLBAR);
  htmlFreeRecord(d);
  // With DATA null, a second destroy or a late call finds no record and returns.
  w->DATA = nullptr;
}

// Empties the document but keeps the base path, the colours and the handlers, so the viewer can be
// loaded again without being set up anew.
void HTMLVIEW_CLEAR(WIDGET_STRUCT_* w) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return;
  // Comes first, so that the load fields reset below keep their idle values whatever the
  // cancelling writes.
  HTMLVIEW_CANCELLOAD(w);
  d->SOURCE.clear();
  d->TITLE.clear();
  d->PLAINTEXT.clear();
  d->LASTERROR.clear();
  d->ACTIVATEDLINK.clear();
  d->PRESSEDLINK.clear();
  d->STYLESHEET.clear();
  d->CSSRULECOUNT = 0;
  d->SCROLLY = 0;
  d->ANCHORCOUNT = 0;
  // The viewport is at least 1 high, so a height of 1 leaves nothing to scroll.
  d->CONTENTHEIGHT = 1;
  d->LOADERROR.clear();
  d->LOADSTATE = HTMLVIEW_LOADIDLE;
  d->LOADPROGRESS = 0;
  HTMLVIEW_DELETEITEMS(d);
  HTMLVIEW_CLAMPSCROLL(w);
}

void HTMLVIEW_UPDATE(WIDGET_STRUCT_* w) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d || !w->ENABLED) return;
  // A load's step, or the freeing of the items a load replaced.
  if (d->LOADSTATE == HTMLVIEW_LOADING || d->RETIREDITEMS) HTMLVIEW_UPDATELOAD(w, HTMLVIEW_FRAMEBUDGETMS);
  // The width is compared every frame, so a resize needs no notification. While a load runs the
  // reflow waits, and the first frame after it catches up.
  if (d->LOADSTATE != HTMLVIEW_LOADING && HTMLVIEW_CALCULATELAYOUTWIDTH(w, d) != d->LAYOUTWIDTH)
    (void)HTMLVIEW_REFLOW(w);  // a failure is recorded in the load state
  // The bar is not registered, so nothing else moves it: it is placed at the right edge each frame
  // before its own update tests the pointer.
  if (WIDGET_STRUCT_* bar = d->SCROLLBAR) {
    bar->ABSX = w->ABSX + w->WIDTH - SCROLLBARWIDTH;
    bar->ABSY = w->ABSY;
    bar->WIDTH = SCROLLBARWIDTH;
    bar->HEIGHT = w->HEIGHT;
    bar->ENABLED = w->ENABLED;
    if (bar->UPDATE) bar->UPDATE(bar);
    // Read before the other inputs, which then add to the bar's position. A SCROLLY changed
    // without HTMLVIEW_CLAMPSCROLL would be overwritten here on the next frame.
    if (bar->DATA) d->SCROLLY = static_cast<SCROLLBARDATA*>(bar->DATA)->VALUE;
  }
  const int64_t x = INPUT_MOUSEX(), y = INPUT_MOUSEY();
  const bool held = (INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) != 0;
  const int64_t wheel = INPUT_MOUSEWHEEL();
  const int64_t viewport = HTMLVIEW_VIEWPORTHEIGHT(w);
  const int64_t maximum = maximumScroll(w, d);
  const bool dragged = INPUT_UPDATEVERTICALSCROLLGESTURE(&d->GESTURE, originX(w, d), originY(w, d),
                                                         w->WIDTH - 2 * d->MARGIN - 17, viewport, &d->SCROLLY,
                                                         maximum, DRAGTHRESHOLD) != 0;
  // The strip under the scroll bar is left out. A wheel value of 1 moves the content by -42,
  // towards the top.
  if (wheel != 0 && x >= w->ABSX && x < w->ABSX + w->WIDTH - SCROLLBARWIDTH && y >= w->ABSY &&
      y < w->ABSY + w->HEIGHT)
    INPUT_APPLYVERTICALSCROLLDELTA(&d->GESTURE, &d->SCROLLY, -WHEELSTEP * wheel, maximum);
  // Once a press has become a scroll, its release must not open the link it began on.
  if (dragged) d->PRESSEDLINK.clear();
  const std::string under = HTMLVIEW_LINKAT(w, x, y);
  const bool washeld = d->POINTERDOWN != 0;
  std::string activate;
  // Only the change of the button counts. A press off any link stores an empty string, so sliding
  // onto a link and releasing there opens nothing.
  if (held && !washeld) {
    d->PRESSEDLINK = under;
  } else if (!held && washeld) {
    if (!d->PRESSEDLINK.empty() && d->PRESSEDLINK == under) activate = under;
    d->PRESSEDLINK.clear();
  }
  d->POINTERDOWN = held ? -1 : 0;
  // Without focus the held keys are forgotten, so a key still down when focus returns counts as
  // newly pressed.
  if (w->HASFOCUS)
    HTMLVIEW_UPDATEKEYBOARD(d, viewport);
  else
    d->KEYSHELD = 0;
  // The keys move SCROLLY without limits; this brings it into range and passes it to the bar for
  // the next frame to read.
  HTMLVIEW_CLAMPSCROLL(w);
  // The link handler runs last: it may close the window holding the viewer,
  // and then nothing of this frame may touch the record again.
  if (!activate.empty()) HTMLVIEW_ACTIVATELINK(w, activate);
}

void HTMLVIEW_RENDER(WIDGET_STRUCT_* w) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return;
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, d->DOCUMENTBACKGROUNDCOLOR, true);
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, THEME_GETCOLOR(ROLEBORDER), false);
  const int64_t ox = originX(w, d), oy = originY(w, d);
  const int64_t width = contentWidth(w, d), viewport = HTMLVIEW_VIEWPORTHEIGHT(w);
  BACKEND_SETCLIP(ox, oy, width, viewport);
  // List order is paint order: an item later in the list covers an earlier one, so a cell has to
  // precede its content.
  for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT) {
    const int64_t x = ox + i->X, y = oy + i->Y - d->SCROLLY;
    // Skips items wholly outside the viewport; those partly inside are drawn whole and trimmed by
    // the clip. With the origin at 109 and SCROLLY 450, an item at Y 500 lands at 159.
    if (y + i->HEIGHT >= oy && y < oy + viewport) drawItem(*i, x, y);
  }
  BACKEND_RESETCLIP();
  if (d->LOADSTATE == HTMLVIEW_LOADING) {
    int64_t top = oy + viewport - LOADINGBARHEIGHT;
    // In a viewport under 18 pixels high the loading bar would start above the content, so it is
    // held at the top.
    if (top < oy) top = oy;
    BACKEND_RECT(ox, top, width, LOADINGBARHEIGHT, d->CODEBACKGROUNDCOLOR, true);
    BACKEND_RECT(ox, top, width, LOADINGBARHEIGHT, THEME_GETCOLOR(ROLEBORDER), false);
    BACKEND_PRINTFONT(ox + 4, top + 2, d->TEXTCOLOR, "Loading " + std::to_string(d->LOADPROGRESS) + "%",
                      LOADINGFONT);
  }
  // Gives the bar the current range and value just before it paints, since the content height may
  // have changed since the last update.
  HTMLVIEW_CLAMPSCROLL(w);
  if (d->SCROLLBAR && d->SCROLLBAR->RENDER) d->SCROLLBAR->RENDER(d->SCROLLBAR);
}

// The new colours stay stored even when the reflow fails and false is returned.
bool HTMLVIEW_SETCOLORS(WIDGET_STRUCT_* w, uint32_t background, uint32_t text, uint32_t link) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  d->BACKGROUNDCOLOR = background;
  d->TEXTCOLOR = text;
  d->LINKCOLOR = link;
  return HTMLVIEW_REFLOW(w);
}

bool HTMLVIEW_SETBASEPATH(WIDGET_STRUCT_* w, std::string_view path) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  d->BASEPATH.assign(htmlTrimmed(path));
  return HTMLVIEW_REFLOW(w);
}

std::string HTMLVIEW_GETBASEPATH(const WIDGET_STRUCT_* w) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  return d ? d->BASEPATH : std::string();
}

// Needs no reflow: the handler is only read when a link is activated.
void HTMLVIEW_SETLINKHANDLER(WIDGET_STRUCT_* w, HTMLVIEWLINKHANDLER handler, int64_t userdata) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return;
  d->LINKHANDLER = handler;
  d->LINKHANDLERDATA = userdata;
}

bool HTMLVIEW_SETIMAGEHANDLER(WIDGET_STRUCT_* w, HTMLVIEWIMAGEHANDLER handler, int64_t userdata) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  d->IMAGEHANDLER = handler;
  d->IMAGEHANDLERDATA = userdata;
  return HTMLVIEW_REFLOW(w);
}

void HTMLVIEW_SETRESOURCEHANDLER(WIDGET_STRUCT_* w, HTMLVIEWRESOURCEHANDLER handler, int64_t userdata) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return;
  d->RESOURCEHANDLER = handler;
  d->RESOURCEHANDLERDATA = userdata;
}

std::string HTMLVIEW_GETTITLE(const WIDGET_STRUCT_* w) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  return d ? d->TITLE : std::string();
}

std::string HTMLVIEW_GETPLAINTEXT(const WIDGET_STRUCT_* w) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  return d ? d->PLAINTEXT : std::string();
}

// A missing record gives a message of its own, so an empty result means that the viewer exists and
// has no error recorded.
std::string HTMLVIEW_GETLASTERROR(const WIDGET_STRUCT_* w) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  return d ? d->LASTERROR : std::string(NOTINITIALIZED);
}

int64_t HTMLVIEW_GETCONTENTHEIGHT(const WIDGET_STRUCT_* w) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  return d ? d->CONTENTHEIGHT : 0;
}

int64_t HTMLVIEW_GETSCROLL(const WIDGET_STRUCT_* w) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  return d ? d->SCROLLY : 0;
}

// Any value is accepted: a negative one goes to the top, one beyond the end to the last full
// viewport.
void HTMLVIEW_SETSCROLL(WIDGET_STRUCT_* w, int64_t y) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return;
  d->SCROLLY = y;
  HTMLVIEW_CLAMPSCROLL(w);
}

bool HTMLVIEW_GOTOANCHOR(WIDGET_STRUCT_* w, std::string_view name) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return false;
  // An id that matches as written wins over one that differs only in letter
  // case ("#def_HEAD" beside "head", "Timeout" beside "timeout"); the
  // case-blind match serves a link written in another case than its target.
  // A fragment is tried as written, then percent-decoded: a generator writes
  // href="#add(int%5B%5D,int)" for the id "add(int[],int)".
  const std::string written(name);
  const std::string decoded = written.find('%') != std::string::npos ? htmlPercentDecoded(written) : std::string();
  // Returns the first match in recording order, so the earliest of duplicate names wins. An empty
  // name never matches, which leaves a bare "#" to the code for the top.
  const auto find = [d](const std::string& wanted, bool exact) {
    const std::string lowered = exact ? wanted : htmlLowered(wanted);
    for (int64_t i = 0; !wanted.empty() && i < d->ANCHORCOUNT; ++i) {
      const std::string_view anchor = HTMLVIEW_ANCHORNAME(*d, i);
      if (exact ? anchor == wanted : htmlLowered(anchor) == lowered) return i;
    }
    return int64_t{-1};
  };
  int64_t found = -1;
  // Both spellings are tried exactly before either is tried without regard to case, so an exact
  // match of the decoded name beats a loose match of the written one.
  for (const bool exact : {true, false}) {
    if (found < 0) found = find(written, exact);
    if (found < 0 && !decoded.empty()) found = find(decoded, exact);
  }
  if (found >= 0) {
    // An anchor near the end cannot reach the top of the view: at Y 950 with a maximum of 818, the
    // scroll stops at 818.
    d->SCROLLY = d->ANCHORS[found].Y;
    HTMLVIEW_CLAMPSCROLL(w);
    return true;
  }
  // A bare "#" names the top of the page, and so does "#top" where no
  // element is called that, as in every browser ("Back to top").
  if (!written.empty() && htmlLowered(written) != "top") return false;
  d->SCROLLY = 0;
  HTMLVIEW_CLAMPSCROLL(w);
  return true;
}

// The target must not be null, since it is cleared before the widget is checked.
bool HTMLVIEW_POPLINK(WIDGET_STRUCT_* w, std::string* target) {
  target->clear();
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d || d->ACTIVATEDLINK.empty()) return false;
  *target = d->ACTIVATEDLINK;
  d->ACTIVATEDLINK.clear();
  return true;
}

std::string HTMLVIEW_LINKAT(const WIDGET_STRUCT_* w, int64_t x, int64_t y) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return std::string();
  const int64_t ox = originX(w, d), oy = originY(w, d);
  if (x < ox || x >= w->ABSX + w->WIDTH - d->MARGIN - SCROLLBARWIDTH || y < oy ||
      y >= w->ABSY + w->HEIGHT - d->MARGIN - 1)
    return std::string();
  // The first link item in list order that holds the point wins. Right and bottom edges are
  // exclusive, so items that touch never both claim a pixel.
  for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT) {
    if (i->LINK.empty()) continue;
    const int64_t left = ox + i->X, top = oy + i->Y - d->SCROLLY;
    if (x >= left && x < left + i->WIDTH && y >= top && y < top + i->HEIGHT) return i->LINK;
  }
  return std::string();
}

void HTMLVIEW_ACTIVATELINK(WIDGET_STRUCT_* w, const std::string& target) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d || target.empty()) return;
  // Stored before the handler runs, so the handler itself can pop it. A new activation replaces
  // one that was never popped.
  d->ACTIVATEDLINK = target;
  // The handler may free the viewer: nothing here reads the record after it.
  if (HTMLVIEWLINKHANDLER handler = d->LINKHANDLER) handler(w, target, d->LINKHANDLERDATA);
}

// Only sets bits, so the caller starts both words at 0 and gathers all the keys in them.
void HTMLVIEW_READKEYSTATE(int64_t scancode, int64_t bit, int64_t* held, int64_t* pressed) {
  if (INPUT_KEYPRESSED(scancode)) *held |= bit;
  if (INPUT_KEYPRESSEVENT(scancode)) *pressed |= bit;
}

// The press event catches a tap that began and ended between two frames; the comparison catches a
// key that is down now but was not before. With the bit in both held and previousheld and no
// event, the key does nothing.
bool HTMLVIEW_KEYACTIVATED(int64_t held, int64_t pressed, int64_t previousheld, int64_t bit) {
  return (pressed & bit) != 0 || ((held & bit) != 0 && (previousheld & bit) == 0);
}

void HTMLVIEW_UPDATEKEYBOARD(HTMLVIEWDATA* d, int64_t viewport) {
  if (!d) return;
  struct KEY { int64_t SCANCODE, BIT; };
  static constexpr KEY KEYS[] = {{SCANCODE_UP, HTMLVIEW_KEYUP},         {SCANCODE_DOWN, HTMLVIEW_KEYDOWN},
                                 {SCANCODE_HOME, HTMLVIEW_KEYHOME},     {SCANCODE_END, HTMLVIEW_KEYEND},
                                 {SCANCODE_PAGEUP, HTMLVIEW_KEYPAGEUP}, {SCANCODE_PAGEDOWN, HTMLVIEW_KEYPAGEDOWN}};
  int64_t held = 0, pressed = 0;
  for (const KEY& k : KEYS) HTMLVIEW_READKEYSTATE(k.SCANCODE, k.BIT, &held, &pressed);
  const auto acts = [&](int64_t bit) { return HTMLVIEW_KEYACTIVATED(held, pressed, d->KEYSHELD, bit); };
  if (acts(HTMLVIEW_KEYUP)) d->SCROLLY -= LINESTEP;
  if (acts(HTMLVIEW_KEYDOWN)) d->SCROLLY += LINESTEP;
  if (acts(HTMLVIEW_KEYHOME)) d->SCROLLY = 0;
  // Deliberately past the end: the caller's clamp turns it into the maximum scroll.
  if (acts(HTMLVIEW_KEYEND)) d->SCROLLY = d->CONTENTHEIGHT;
  if (acts(HTMLVIEW_KEYPAGEUP)) d->SCROLLY -= viewport;
  if (acts(HTMLVIEW_KEYPAGEDOWN)) d->SCROLLY += viewport;
  // Stored last, because the tests above compare against the previous frame's keys.
  d->KEYSHELD = held;
}
