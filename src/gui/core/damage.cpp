// Damage tracking and retained frames.
#include "gui/core/damage.h"

#include <algorithm>
#include <cstring>

#include "gui/core/cursor.h"
#include "gui/core/focus.h"
#include "gui/core/render.h"
#include "gui/core/themes.h"
#include "gui/core/update.h"
#include "gui/core/wide.h"
#include "platform/bytes.h"
#include "platform/display.h"
#include "platform/text.h"

// Works out which parts of the screen must be painted again. Callers mark areas directly, and
// GUI_PREPARERETAINEDFRAME adds what it finds by comparing the widgets, theme, screen size and
// mouse cursor with the values kept from the preparation before. A widget's state is compared as a
// byte key: a fixed-size prefix of clip, palette and state, then bytes from the widget's own
// observation procedure. The rectangles are then read with GUI_GETDAMAGERECT from index 0 upward.
// All of this lives in shared globals without a lock.
int64_t GUI_DAMAGE[GUI_DAMAGECAPACITY][4] = {};
int64_t GUI_DAMAGECOUNT = 0;
int64_t GUI_DAMAGEFULL = 0;
int64_t GUI_RETAINEDWIDTH = 0, GUI_RETAINEDHEIGHT = 0;
GUITEXT GUI_RETAINEDTHEME = {};
int64_t GUI_RETAINEDCURSORVALID = 0, GUI_RETAINEDCURSORX = 0, GUI_RETAINEDCURSORY = 0, GUI_RETAINEDCURSORSTYLE = 0;

// Leaves the list as it is; the next preparation replaces it with one screen-sized rectangle when
// it sees the flag.
void GUI_INVALIDATEALL() { GUI_DAMAGEFULL = -1; }

bool GUI_DAMAGEPENDING() { return GUI_DAMAGEFULL != 0 || GUI_DAMAGECOUNT > 0; }

void GUI_DISCARDDAMAGE() {
  GUI_DAMAGECOUNT = 0;
  GUI_DAMAGEFULL = 0;
}

void GUI_RESETDAMAGE() {
  GUI_DISCARDDAMAGE();
  // A remembered size of 0 by 0 differs from that of a non-empty screen, so the next preparation
  // damages everything.
  GUI_RETAINEDWIDTH = GUI_RETAINEDHEIGHT = 0;
  GUITEXT_RELEASE(GUI_RETAINEDTHEME);
  GUI_RETAINEDCURSORVALID = 0;
}

void GUI_INVALIDATERECT(int64_t x, int64_t y, int64_t width, int64_t height) {
  // The live size, not the frame's remembered one: a rectangle damaged in
  // the middle of a frame must not fix that frame's size before its layout
  // reads it.
  int64_t aw = 0, ah = 0;
  BACKEND_READVIEWPORTSIZE(&aw, &ah);
  GUIWIDE l = x, t = y, r = static_cast<GUIWIDE>(x) + width, b = static_cast<GUIWIDE>(y) + height;
  // A negative size reaches back from its start: x 10 with width -4 covers 6 to 10. A zero size is
  // widened to one pixel.
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (r == l) r = l + 1;
  if (b == t) b = t + 1;
  l = std::max<GUIWIDE>(l, 0);
  t = std::max<GUIWIDE>(t, 0);
  r = std::min<GUIWIDE>(r, aw);
  b = std::min<GUIWIDE>(b, ah);
  if (l >= r || t >= b) return;
  // Absorbs overlapping entries when one bounding box costs no more area than the two rectangles
  // apart. Rectangles that merely touch are not merged.
  for (int64_t i = 0; i < GUI_DAMAGECOUNT;) {
    const int64_t* e = GUI_DAMAGE[i];
    const GUIWIDE er = static_cast<GUIWIDE>(e[0]) + e[2], eb = static_cast<GUIWIDE>(e[1]) + e[3];
    const bool overlap = l < er && t < eb && r > e[0] && b > e[1];
    if (overlap) {
      const GUIWIDE bl = std::min<GUIWIDE>(l, e[0]), bt = std::min<GUIWIDE>(t, e[1]);
      const GUIWIDE br = std::max(r, er), bb = std::max(b, eb);
      const GUIWIDE entryarea = static_cast<GUIWIDE>(e[2]) * e[3];
      // With an entry 0,0,10,10, a new 5,0,10,10 gives a box of 150, and 100 >= 150 - 100 merges
      // them. A new 9,9,10,10 gives a box of 361, and 100 < 261 keeps both, overlapping at one
      // pixel.
      if (entryarea >= (br - bl) * (bb - bt) - (r - l) * (b - t)) {
        // The last entry fills the gap, since the order of the list carries no meaning.
        std::memcpy(GUI_DAMAGE[i], GUI_DAMAGE[GUI_DAMAGECOUNT - 1], sizeof GUI_DAMAGE[i]);
        GUI_DAMAGECOUNT -= 1;
        l = bl, t = bt, r = br, b = bb;
        // The grown rectangle may now overlap entries already passed, so the scan starts over. It
        // ends because each merge removes an entry.
        i = 0;
        continue;
      }
    }
    ++i;
  }
  // With no slot left the rectangle is not stored; the whole-screen flag covers it instead.
  if (GUI_DAMAGECOUNT >= GUI_DAMAGECAPACITY) {
    GUI_DAMAGEFULL = -1;
    return;
  }
  int64_t* n = GUI_DAMAGE[GUI_DAMAGECOUNT++];
  n[0] = GUI_NARROW(l);
  n[1] = GUI_NARROW(t);
  n[2] = GUI_NARROW(r - l);
  n[3] = GUI_NARROW(b - t);
}

void GUI_GETDAMAGERECT(int64_t index, int64_t* x, int64_t* y, int64_t* width, int64_t* height) {
  int64_t* outs[4] = {x, y, width, height};
  for (int64_t* o : outs)
    if (o) *o = 0;
  if (index < 0 || index >= GUI_DAMAGECOUNT) return;
  for (int k = 0; k < 4; ++k)
    if (outs[k]) *outs[k] = GUI_DAMAGE[index][k];
  // Emptying here means the indexes must be read in ascending order: asking for the last one first
  // loses the others. Null outputs are skipped but still count as a read.
  if (index == GUI_DAMAGECOUNT - 1) GUI_DAMAGECOUNT = 0;
}

void GUI_SETRENDEROBSERVATIONMATCHER(WIDGET_STRUCT_* w, WIDGETMATCHERPROC matcher) {
  if (!w) return;
  w->RENDEROBSERVATIONMATCHER = matcher;
  // Remembers which observation procedure the matcher belongs to; prepareWidget ignores the
  // matcher once the widget has a different one.
  w->MATCHEROBSERVATION = w->RENDEROBSERVATION;
  w->RETAINEDVALID = 0;
}

// Keys.

static void appendValue(std::string& key, int64_t v) {
  unsigned char bytes[8];
  // Shifting an unsigned copy puts the low byte first on any host: 258 becomes 02 01 and six zero
  // bytes, and -1 becomes eight FF bytes.
  const uint64_t u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(u >> (8 * i));
  key.append(reinterpret_cast<const char*>(bytes), 8);
}

// Fills all 46 slots in a fixed order, which makes the 368 bytes of GUI_PALETTEKEYBYTES. A colour
// added here also changes the array sizes and the theme and themed prefix lengths.
void GUI_RETAINEDFILLPALETTE(const THEMECOLORS& t, int64_t block[46]) {
  int64_t n = 0;
  for (uint32_t c : {t.FACE, t.FLATFACE, t.SHADOW, t.WINDOW, t.TEXT, t.HIGHLIGHTTEXT, t.HIGHLIGHT, t.BORDER, t.PANEL,
                     t.EMPHASIS})
    block[n++] = c;
  block[n++] = t.TAG;
  for (uint32_t c : {t.MENUFACE, t.MENUTEXT, t.MENUHIGHLIGHT, t.MENUHIGHLIGHTTEXT, t.MENUSEPARATOR, t.MENUDISABLEDTEXT})
    block[n++] = c;
  block[n++] = t.STYLE;
  block[n++] = t.TITLEFACE;
  block[n++] = t.TITLETEXT;
  for (uint32_t c : t.CLASSIC) block[n++] = c;
  for (uint32_t c : t.SYNTAX) block[n++] = c;
  block[n++] = t.MODE;
}

static void appendPalette(std::string& key, const THEMECOLORS& theme) {
  int64_t block[46];
  GUI_RETAINEDFILLPALETTE(theme, block);
  for (int64_t v : block) appendValue(key, v);
}

std::string GUI_RETAINEDPALETTEKEY(const THEMECOLORS& theme) {
  std::string key;
  appendPalette(key, theme);
  return key;
}

static std::string themeKey() {
  std::string key;
  // The font generation, the palette and two switches make 8 + 368 + 16 = 392 bytes, which must
  // stay equal to GUI_THEMEKEYBYTES.
  appendValue(key, BACKEND_GETFONTGENERATION());
  appendPalette(key, CURRENT_THEME);
  appendValue(key, THEME_GETCLASSICSHADOW() ? -1 : 0);
  appendValue(key, THEME_GETCLASSICTHREED() ? -1 : 0);
  return key;
}

bool GUI_RETAINEDTHEMEMATCHES(const GUITEXT& stored) {
  // The length is checked first so that the comparison stays inside the stored bytes.
  if (stored.LENGTH != GUI_THEMEKEYBYTES) return false;
  const std::string current = themeKey();
  return ZIB_BYTESEQUAL(stored.BYTES, current.data(), GUI_THEMEKEYBYTES);
}

void GUI_RETAINEDFILLPREFIX(WIDGET_STRUCT_* w, int64_t cx, int64_t cy, int64_t cw, int64_t ch, int64_t values[8]) {
  values[0] = cx;
  values[1] = cy;
  values[2] = cw;
  values[3] = ch;
  values[4] = w ? w->EFFECTIVEENABLED : 0;
  values[5] = w ? w->HASFOCUS : 0;
  values[6] = GUI_KEYBOARDFOCUSVISIBLE;
  // The address of the render procedure is part of the key, so swapping the procedure counts as a
  // change.
  values[7] = w ? static_cast<int64_t>(reinterpret_cast<intptr_t>(w->RENDER)) : 0;
}

std::string GUI_RETAINEDPREFIXKEY(WIDGET_STRUCT_* w, const THEMECOLORS* theme, int64_t cx, int64_t cy, int64_t cw,
                                  int64_t ch) {
  int64_t values[8];
  GUI_RETAINEDFILLPREFIX(w, cx, cy, cw, ch, values);
  std::string key;
  // The clip comes first, then the optional palette, then the state: 32 + 32 = 64 bytes without a
  // theme, 32 + 368 + 32 = 432 with one.
  for (int i = 0; i < 4; ++i) appendValue(key, values[i]);
  if (theme) appendPalette(key, *theme);
  for (int i = 4; i < 8; ++i) appendValue(key, values[i]);
  return key;
}

bool GUI_RETAINEDPREFIXMATCHES(WIDGET_STRUCT_* w, const THEMECOLORS* theme, int64_t cx, int64_t cy, int64_t cw,
                               int64_t ch, int64_t prefixlength) {
  // Compares just the start of the stored key; the observation bytes behind the prefix are left to
  // the widget's matcher.
  if (!w || prefixlength < 0 || w->RETAINEDOBSERVATION.LENGTH < prefixlength) return false;
  const std::string prefix = GUI_RETAINEDPREFIXKEY(w, theme, cx, cy, cw, ch);
  return static_cast<int64_t>(prefix.size()) == prefixlength &&
         ZIB_BYTESEQUAL(w->RETAINEDOBSERVATION.BYTES, prefix.data(), prefixlength);
}

// Preparing a frame.

namespace {
struct RECT4 {
  int64_t X, Y, W, H;
  bool operator==(const RECT4&) const = default;
};

void damage(const RECT4& r) { GUI_INVALIDATERECT(r.X, r.Y, r.W, r.H); }

// The widget's key, stored in place of the old one; a key that cannot be
// stored damages the whole screen and leaves the stored key empty.
void storeKey(WIDGET_STRUCT_* w, const std::string& key, int64_t prefixlength) {
  if (!GUITEXT_ASSIGN(w->RETAINEDOBSERVATION, key)) {
    GUITEXT_RELEASE(w->RETAINEDOBSERVATION);
    GUI_INVALIDATEALL();
    // A length of -1 equals neither prefix size, so the matcher is not tried against a key that
    // was not stored.
    prefixlength = -1;
  }
  w->RETAINEDKEYLENGTH = prefixlength;
}

// Compares one widget with its retained record, damages the difference, then rewrites the record.
// Layout must be resolved first, because the absolute position and effective visibility are read
// here.
void prepareWidget(WIDGET_STRUCT_* w, int64_t aw, int64_t ah) {
  const RECT4 rect{w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT};
  RECT4 paint = rect;
  bool hasbounds = false;
  const bool visible = w->EFFECTIVEVISIBLE != 0;
  int64_t cx = 0, cy = 0, cw = 0, ch = 0;
  const THEMECOLORS* theme = nullptr;
  int64_t prefixlength = GUI_PREFIXKEYBYTES;
  if (visible) {
    hasbounds = GUI_GETRETAINEDPAINTBOUNDS(w, &paint.X, &paint.Y, &paint.W, &paint.H);
    if (!hasbounds) paint = rect;
    // Without an observation procedure nothing tells whether the drawing changed, so a visible
    // widget of this kind damages the whole screen in each preparation.
    if (w->RENDER && !w->RENDEROBSERVATION) GUI_INVALIDATEALL();
    if (w->ISWINDOW && !hasbounds) GUI_INVALIDATEALL();
    (void)GUI_GETWIDGETRENDERCLIP(w, &cx, &cy, &cw, &ch, aw, ah);  // a widget without a clip keeps the empty one
    theme = GUI_FINDWIDGETTHEME(w);
    if (theme) prefixlength = GUI_THEMEDPREFIXKEYBYTES;
  }
  const bool sameplace = w->RETAINEDVALID && (w->RETAINEDVISIBLE != 0) == visible &&
                         RECT4{w->RETAINEDX, w->RETAINEDY, w->RETAINEDWIDTH, w->RETAINEDHEIGHT} == rect;
  bool matched = false;
  std::string key;
  int64_t keylength = prefixlength;
  if (!w->RENDEROBSERVATION) {
    key = GUI_RETAINEDPREFIXKEY(w, theme, cx, cy, cw, ch);
  } else {
    // The matcher is a shortcut that avoids building a new key. It runs only when the place, the
    // procedure pair and the whole prefix still agree, leaving it just the observation to judge.
    if (sameplace && w->RENDEROBSERVATIONMATCHER && w->MATCHEROBSERVATION == w->RENDEROBSERVATION &&
        w->RETAINEDKEYLENGTH == prefixlength && w->RETAINEDOBSERVATION.LENGTH >= prefixlength &&
        GUI_RETAINEDPREFIXMATCHES(w, theme, cx, cy, cw, ch, prefixlength))
      matched = w->RENDEROBSERVATIONMATCHER(w, &w->RETAINEDOBSERVATION, prefixlength);
    if (!matched) {
      key = GUI_RETAINEDPREFIXKEY(w, theme, cx, cy, cw, ch);
      if (static_cast<int64_t>(key.size()) < prefixlength) keylength = -1;
      GUITEXT observation{};
      if (w->RENDEROBSERVATION(w, &observation)) key.append(GUITEXT_VIEW(observation));
      GUITEXT_RELEASE(observation);
    }
  }
  const RECT4 oldpaint{w->RETAINEDPAINTX, w->RETAINEDPAINTY, w->RETAINEDPAINTWIDTH, w->RETAINEDPAINTHEIGHT};
  const bool keydiffers = !matched && GUITEXT_VIEW(w->RETAINEDOBSERVATION) != key;
  const bool changed = !sameplace || (w->RETAINEDHANDLERBOUNDS != 0) != hasbounds ||
                       (visible && !(oldpaint == paint)) || keydiffers || (visible && !w->RENDEROBSERVATION);
  if (changed) {
    RECT4 hook{};
    // The hook may narrow the damage to part of the widget, so it is asked only when place and
    // paint bounds are unchanged. It needs the old key, which is why storeKey comes later.
    const bool hooked = w->RETAINEDDAMAGEHOOK && !matched && sameplace && visible &&
                        (w->RETAINEDHANDLERBOUNDS != 0) == hasbounds && oldpaint == paint;
    GUITEXT newkey{};
    const bool reported = hooked && GUITEXT_ASSIGN(newkey, key) &&
                          w->RETAINEDDAMAGEHOOK(w, &w->RETAINEDOBSERVATION, &newkey, &hook.X, &hook.Y, &hook.W, &hook.H);
    GUITEXT_RELEASE(newkey);
    if (reported) {
      damage(hook);
    } else {
      // The old area is damaged as well as the new one, so that what the widget uncovered by
      // moving, shrinking or hiding is painted again.
      if (w->RETAINEDVALID && w->RETAINEDVISIBLE) damage(oldpaint);
      if (visible) damage(paint);
    }
    // After a match no new key was built, and the stored one is still right.
    if (!matched) storeKey(w, key, keylength);
  }
  w->RETAINEDVALID = -1;
  w->RETAINEDVISIBLE = visible ? -1 : 0;
  w->RETAINEDX = rect.X;
  w->RETAINEDY = rect.Y;
  w->RETAINEDWIDTH = rect.W;
  w->RETAINEDHEIGHT = rect.H;
  w->RETAINEDHANDLERBOUNDS = hasbounds ? -1 : 0;
  w->RETAINEDPAINTX = paint.X;
  w->RETAINEDPAINTY = paint.Y;
  w->RETAINEDPAINTWIDTH = paint.W;
  w->RETAINEDPAINTHEIGHT = paint.H;
}
}  // namespace

int64_t GUI_PREPARERETAINEDFRAME() {
  int64_t aw = 0, ah = 0;
  BACKEND_GETSIZE(&aw, &ah);
  // Must come before the widget walk, which reads the positions that layout produces.
  GUI_RESOLVELAYOUT();
  bool themechanged = false;
  if (!GUI_RETAINEDTHEMEMATCHES(GUI_RETAINEDTHEME)) {
    const std::string key = themeKey();
    themechanged = GUITEXT_VIEW(GUI_RETAINEDTHEME) != key;
    if (!GUITEXT_ASSIGN(GUI_RETAINEDTHEME, key)) {
      GUITEXT_RELEASE(GUI_RETAINEDTHEME);
      GUI_INVALIDATEALL();
    }
  }
  if (aw != GUI_RETAINEDWIDTH || ah != GUI_RETAINEDHEIGHT || themechanged) GUI_INVALIDATEALL();
  GUI_RETAINEDWIDTH = aw;
  GUI_RETAINEDHEIGHT = ah;
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) prepareWidget(w, aw, ah);

  int64_t x = 0, y = 0;
  const int64_t style = GUI_RESOLVEMOUSECURSOR(&x, &y);
  if (!GUI_RETAINEDCURSORVALID || x != GUI_RETAINEDCURSORX || y != GUI_RETAINEDCURSORY ||
      style != GUI_RETAINEDCURSORSTYLE) {
    // A whole-screen repaint already covers both cursor boxes. Otherwise the old box is damaged to
    // erase the cursor and the new one to draw it, each only for a style above 0.
    if (!GUI_DAMAGEFULL) {
      if (GUI_RETAINEDCURSORVALID && GUI_RETAINEDCURSORSTYLE > 0)
        GUI_INVALIDATERECT(GUI_RETAINEDCURSORX, GUI_RETAINEDCURSORY, GUI_CURSORBOXWIDTH, GUI_CURSORBOXHEIGHT);
      if (style > 0) GUI_INVALIDATERECT(x, y, GUI_CURSORBOXWIDTH, GUI_CURSORBOXHEIGHT);
    }
    GUI_RETAINEDCURSORVALID = -1;
    GUI_RETAINEDCURSORX = x;
    GUI_RETAINEDCURSORY = y;
    GUI_RETAINEDCURSORSTYLE = style;
  }
  if (GUI_DAMAGEFULL) {
    GUI_DAMAGECOUNT = 1;
    GUI_DAMAGE[0][0] = 0;
    GUI_DAMAGE[0][1] = 0;
    GUI_DAMAGE[0][2] = aw;
    GUI_DAMAGE[0][3] = ah;
  }
  // The flag is now expressed as rectangle 0, so damage stays pending through the count until the
  // list is read or discarded.
  GUI_DAMAGEFULL = 0;
  return GUI_DAMAGECOUNT;
}
