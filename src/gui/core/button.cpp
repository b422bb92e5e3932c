// The push button.
#include "gui/core/button.h"

#include <algorithm>
#include <cmath>

#include "gui/core/fittext.h"
#include "gui/core/focus.h"
#include "gui/core/navigation.h"
#include "gui/core/owncolour.h"
#include "gui/core/themes.h"
#include "gui/core/update.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/theme.h"

// Implements a push button as a generic widget whose function pointers lead here and whose DATA
// holds a BUTTONDATA record. Each update turns the pointer state and, with focus, the keys into an
// activation, which sets CLICKED and runs the click handler; a program can use that handler or
// poll GUI_BUTTONPRESSED. Handlers may change or destroy the button, so the input code notes the
// registry id and frame serial beforehand and asks whether the button is still the key target
// before it goes on. Painting picks one of three looks from the same record, and the contrast
// functions at the end keep classic captions readable on their face.
int64_t BUTTON_KEY_EVENT_DEPTH = 0;

// Brings a caller's flag to the stored form: 0 stays 0, anything else, 1 or 7 alike, becomes -1.
static int64_t truth(int64_t v) { return v ? -1 : 0; }

// The destroy function doubles as the type tag, so a widget of another kind is refused before its
// DATA is read as a BUTTONDATA. A destroyed button fails as well, because its DATA is null.
bool BUTTON_ISBUTTON(const WIDGET_STRUCT_* w) { return w && w->DESTROY == BUTTON_DESTROY && w->DATA; }

static BUTTONDATA* dataOf(const WIDGET_STRUCT_* w) {
  return BUTTON_ISBUTTON(w) ? static_cast<BUTTONDATA*>(w->DATA) : nullptr;
}

// Returns null when the widget, the record or the caption cannot be made. All three are attempted
// before the one test, so a single branch releases whatever did succeed. Of the record, only the
// caption, ONCLICK and DEFAULTOUTLINE are set here; other fields start as GUI_ALLOCATE delivers
// them.
WIDGET_STRUCT_* BUTTON_CREATE(std::string_view name, std::string_view caption, int64_t x, int64_t y, int64_t width,
                              int64_t height, WIDGETPROC onclick) {
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width, height);
  auto* b = static_cast<BUTTONDATA*>(GUI_ALLOCATE(sizeof(BUTTONDATA)));
  const bool captioned = b && GUITEXT_ASSIGN(b->CAPTION, GUI_TRANSFORMTEXT(caption));
  if (!w || !b || !captioned) {
    if (b) GUITEXT_RELEASE(b->CAPTION);
    GUI_RELEASE(b);
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  w->VISIBLE = 1;
  w->ENABLED = 1;
  w->FOCUSABLE = -1;
  w->CONSUMESENTER = -1;
  w->RENDER = BUTTON_RENDER;
  w->UPDATE = BUTTON_UPDATE;
  w->ACTIVATE = BUTTON_ACTIVATE;
  w->CANCELINPUT = BUTTON_CANCELINPUT;
  w->DESTROY = BUTTON_DESTROY;
  w->DATA = b;
  b->ONCLICK = onclick;
  b->DEFAULTOUTLINE = -1;
  return w;
}

// Reading takes the click: a second call in the same frame gives false. If the parent walk meets a
// hidden or disabled widget, or the chain is too deep to follow, the click is discarded rather
// than kept until the button is usable again.
bool GUI_BUTTONPRESSED(std::string_view name) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(name);
  BUTTONDATA* b = dataOf(w);
  if (!b) return false;
  bool live = true;
  const GUIPARENTWALKEND end = GUI_WALKPARENTS(w, true, [&](WIDGET_STRUCT_* a) {
    live = a->VISIBLE && a->ENABLED;
    return !live;
  });
  if (!live || end == GUIWALK_TOODEEP) {
    b->CLICKED = 0;
    return false;
  }
  const bool clicked = b->CLICKED != 0;
  b->CLICKED = 0;
  return clicked;
}

// CLICKED works as a latch and is set before the handler runs, so a handler that activates its own
// button again does not recurse. The handler comes last because it may destroy the button, after
// which the record must not be touched.
void BUTTON_ACTIVATE(WIDGET_STRUCT_* w) {
  BUTTONDATA* b = dataOf(w);
  if (!b || b->CLICKED) return;
  b->CLICKED = -1;
  if (b->ONCLICK) b->ONCLICK(w);
}

// Going back to idle matters as much as dropping the click: a release counts only from the pressed
// state, so a press under way when input is cancelled fires nothing later.
void BUTTON_CANCELINPUT(WIDGET_STRUCT_* w) {
  BUTTONDATA* b = dataOf(w);
  if (!b) return;
  b->CLICKED = 0;
  b->POINTERSTATE = BUTTONPOINTERIDLE;
}

// The caption is released before the record that holds it. The null DATA makes a second call
// harmless and makes every dataOf on this widget return null.
void BUTTON_DESTROY(WIDGET_STRUCT_* w) {
  if (!w || !w->DATA) return;
  auto* b = static_cast<BUTTONDATA*>(w->DATA);
  GUITEXT_RELEASE(b->CAPTION);
  GUI_RELEASE(b);
  w->DATA = nullptr;
}

// False tells the caller to stop handling keys for this update. The depth counter is shared by all
// buttons, not kept per record.
bool BUTTON_KEYNOTIFICATIONS(WIDGET_STRUCT_* w, BUTTONDATA* record, bool keyup) {
  if (!record) return false;
  return CONTROL_KEYNOTIFICATIONS(w, record, keyup ? record->KEYUPHANDLER : record->KEYDOWNHANDLER, keyup,
                                  BUTTON_KEY_EVENT_DEPTH);
}

bool BUTTON_KEYTARGETISCURRENT(WIDGET_STRUCT_* w, const BUTTONDATA* record, int64_t registryid, int64_t frameserial) {
  return CONTROL_KEYTARGETISCURRENT(w, record, registryid, frameserial);
}

namespace {
struct SPECIALKEY {
  int64_t CHARACTER, SCANCODE;
};
constexpr SPECIALKEY SPECIALKEYS[4] = {
    {'\r', SCANCODE_ENTER}, {' ', SCANCODE_SPACE}, {'\b', SCANCODE_BACKSPACE}, {'\x1b', SCANCODE_ESCAPE}};
}  // namespace

// The last drawing showed the button with the focus ring.
static bool drawnFocused(const WIDGET_STRUCT_* w) {
  // The id is checked as well as the pointer, since an address can be reused by a later widget.
  return w == GUI_DRAWNFOCUS && GUI_ISSAMEREGISTEREDWIDGET(GUI_DRAWNFOCUS, GUI_DRAWNFOCUSID);
}

// Feeds each typed byte to the key press handler, which may replace or suppress it, and then lets
// Enter or Space press the button. False means a handler took away the target or the frame's
// input, and the caller must not touch the record again.
bool BUTTON_KEYPRESSINPUT(WIDGET_STRUCT_* w, BUTTONDATA* record) {
  if (!record) return false;
  const int64_t id = w->REGISTRYID;
  const int64_t serial = INPUT_FRAMESERIAL();
  std::string text = INPUT_POLLTEXTINPUT();
  // Adds a special key that was pressed but is absent from the typed text, so each reaches the
  // handler once: "a" with an Enter event becomes "a\r", while "\r" stays as it is.
  for (const SPECIALKEY& k : SPECIALKEYS)
    if (INPUT_KEYPRESSEVENT(k.SCANCODE) && text.find(static_cast<char>(k.CHARACTER)) == std::string::npos)
      text.push_back(static_cast<char>(k.CHARACTER));
  for (char c : text) {
    // The record is read again only while the button is still the key target.
    BUTTONKEYPRESSHANDLER handler = record->KEYPRESSHANDLER;
    if (!handler) break;
    // Through unsigned char, so that byte 0xE9 arrives as 233 and not as a negative number.
    const int64_t original = static_cast<unsigned char>(c);
    int64_t code = original;
    handler(w, &code);
    // A changed serial means the handler let another input frame begin, so the remaining text
    // belongs to the past.
    if (INPUT_FRAMESERIAL() != serial) return false;
    const bool current = BUTTON_KEYTARGETISCURRENT(w, record, id, serial);
    // When the handler changed the character or the button lost its place, the matching key event
    // is used up so that it does not act a second time elsewhere. A handler that turns 13 into 0
    // thereby swallows Enter. Ordinary characters have no entry in the table and nothing to use
    // up.
    if (!current || code != original)
      for (const SPECIALKEY& k : SPECIALKEYS)
        if (k.CHARACTER == original && !INPUT_CONSUMEKEYPRESSEVENT(k.SCANCODE)) return false;
    if (!current) return false;
    // Enter and Space press only a button drawn focused.
    if ((code == 13 || code == 32) && drawnFocused(w)) {
      // Opens the latch again, or BUTTON_ACTIVATE would ignore a second press in the same text:
      // "\r " activates twice.
      record->CLICKED = 0;
      BUTTON_ACTIVATE(w);
      if (!BUTTON_KEYTARGETISCURRENT(w, record, id, serial)) return false;
    }
  }
  return true;
}

// A click is a release inside after a press seen inside: held gives PRESSED in one update,
// released gives OVER and an activation in a later one. Leaving the button resets to idle, so a
// release outside does nothing. Keys follow only with focus, in the order down, press, up, each
// step able to end the rest.
void BUTTON_UPDATE(WIDGET_STRUCT_* w) {
  BUTTONDATA* b = dataOf(w);
  if (!b) return;
  const int64_t x = INPUT_MOUSEX(), y = INPUT_MOUSEY(), buttons = INPUT_MOUSEBUTTONS();
  // A click that nobody read lasts until the next update, no longer.
  b->CLICKED = 0;
  const bool inside = GUI_POINTWITHINWIDGET(w, x, y);
  if (!inside) {
    b->POINTERSTATE = BUTTONPOINTERIDLE;
  } else if (buttons & MOUSEBUTTON_PRIMARY) {
    b->POINTERSTATE = BUTTONPOINTERPRESSED;
  } else if (b->POINTERSTATE == BUTTONPOINTERPRESSED) {
    // The state moves on before the activation, and the return follows it at once, because the
    // click handler may have destroyed the record.
    b->POINTERSTATE = BUTTONPOINTEROVER;
    BUTTON_ACTIVATE(w);
    return;
  } else {
    b->POINTERSTATE = BUTTONPOINTEROVER;
  }
  if (!w->HASFOCUS || b->CLICKED) return;
  const int64_t id = w->REGISTRYID;
  const int64_t serial = INPUT_FRAMESERIAL();
  if (!BUTTON_KEYNOTIFICATIONS(w, b, false)) return;
  // A key press handler takes over Enter and Space completely; the plain test below serves buttons
  // without one.
  if (b->KEYPRESSHANDLER) {
    if (!BUTTON_KEYPRESSINPUT(w, b)) return;
  } else if ((INPUT_KEYPRESSEVENT(SCANCODE_ENTER) || INPUT_KEYPRESSEVENT(SCANCODE_SPACE)) && drawnFocused(w)) {
    // Only a button drawn focused: a focus given but not yet shown (a
    // question just opened, the focus cue off since a click) presses nothing.
    BUTTON_ACTIVATE(w);
    if (!BUTTON_KEYTARGETISCURRENT(w, b, id, serial)) return;
  }
  (void)BUTTON_KEYNOTIFICATIONS(w, b, true);  // the last notification: nothing follows that it could stop
}

// Painting.

void BUTTON_RENDERCONTENT(WIDGET_STRUCT_* w, uint32_t colour, int64_t alpha) {
  BUTTONDATA* b = dataOf(w);
  if (!b) return;
  const int64_t x = w->ABSX, y = w->ABSY, width = w->WIDTH, height = w->HEIGHT;
  if (b->ARROW != BUTTONARROW_NONE) {
    // The arrow's value is used as a factor: 1 puts the ends at cy - 2 and the tip at cy + 2, a V
    // pointing down, and -1 turns it over.
    const int64_t a = b->ARROW, cx = x + width / 2, cy = y + height / 2;
    BACKEND_LINEEX(cx - 4, cy - 2 * a, cx, cy + 2 * a, colour, 1, alpha);
    BACKEND_LINEEX(cx, cy + 2 * a, cx + 4, cy - 2 * a, colour, 1, alpha);
    return;
  }
  const std::string caption = BUTTON_SHOWNCAPTION(w);
  BACKEND_PRINTALIGNEDALPHA(x, y, width, height, colour, caption, 0, 1, 1, alpha);
  // The underline call takes no alpha, so a faded caption goes without it. Its position repeats
  // the centring of the text: a caption 40 wide in a button 100 wide starts at x + 30.
  if (alpha == 255) {
    const int64_t th = BACKEND_GETTEXTHEIGHTFONT(0);
    GUI_RENDERMNEMONICUNDERLINE(w, caption, x + (width - BACKEND_GETTEXTWIDTH(caption)) / 2, y + (height - th) / 2,
                                th);
  }
}

void BUTTON_RENDER(WIDGET_STRUCT_* w) {
  BUTTONDATA* b = dataOf(w);
  if (!b) return;
  const int64_t x = w->ABSX, y = w->ABSY, width = w->WIDTH, height = w->HEIGHT;
  const THEMECOLORS& t = CURRENT_THEME;
  // The button's own flat colours come before any theme. Selection or focus outranks the pointer,
  // so hovering does not change a selected button.
  if (b->FLAT) {
    uint32_t text = b->FLATCOLORS[0], face = b->FLATCOLORS[1];
    if (b->SELECTED || GUI_SHOULDSHOWFOCUS(w)) {
      text = b->FLATCOLORS[4];
      face = b->FLATCOLORS[5];
    } else if (b->POINTERSTATE != BUTTONPOINTERIDLE) {
      text = b->FLATCOLORS[2];
      face = b->FLATCOLORS[3];
    }
    BACKEND_RECT(x, y, width, height, face, true);
    BACKEND_RECT(x, y, width, height, t.BORDER, false);
    BUTTON_RENDERCONTENT(w, text, 255);
    return;
  }
  if (t.STYLE == THEMESTYLEFLAT) {
    uint32_t face = t.FLATFACE, border = t.BORDER;
    if (w->ENABLED) {
      if (b->ISDEFAULT || w->HASFOCUS) border = t.HIGHLIGHT;
      if (b->POINTERSTATE == BUTTONPOINTEROVER) face = 0xFFE5F1FBu, border = t.HIGHLIGHT;
      if (b->POINTERSTATE == BUTTONPOINTERPRESSED) face = 0xFFCCE4F7u, border = t.HIGHLIGHT;
    } else {
      face = t.FACE;
    }
    BACKEND_ROUNDRECT(x, y, width, height, 3, face, true);
    BACKEND_ROUNDRECT(x, y, width, height, 3, border, false);
    BUTTON_RENDERCONTENT(w, t.TEXT, w->ENABLED ? 255 : 140);
    return;
  }
  const uint32_t face = b->HASBACKGROUND ? b->BACKGROUND : t.FACE;
  // The text is judged against the face really painted, so an own background cannot swallow the
  // caption.
  const uint32_t text = w->ENABLED ? BUTTON_READABLETEXTCOLOR(THEME_GETCLASSICCOLOR(3), face)
                                   : BUTTON_READABLEDISABLEDTEXTCOLOR(THEME_GETCLASSICCOLOR(4), face);
  uint32_t light = t.WINDOW, dark = t.SHADOW;
  // Light and dark change places to make the button look sunken.
  if (b->POINTERSTATE == BUTTONPOINTERPRESSED || b->SELECTED) std::swap(light, dark);
  BACKEND_RECT(x, y, width, height, t.BORDER, false);
  if (THEME_GETCLASSICTHREED()) {
    BACKEND_RECT(x + 1, y + 1, width - 2, height - 2, light, false);
    BACKEND_RECT(x + 1, y + 1, width - 3, height - 3, light, false);
    // The dark lines go over the bottom and right sides of the light frame and so must follow it:
    // at height 20 the frame's last row and the dark line are both y + 18.
    BACKEND_LINE(x + 1, y + height - 2, x + width - 2, y + height - 2, dark);
    BACKEND_LINE(x + width - 2, y + 1, x + width - 2, y + height - 2, dark);
  }
  BACKEND_RECT(x + 2, y + 2, width - 4, height - 4, face, true);
  if (w->DEFAULTACTION && b->DEFAULTOUTLINE && width > 8 && height > 8)
    BACKEND_RECT(x + 3, y + 3, width - 6, height - 6, t.BORDER, false);
  const std::string caption = BUTTON_SHOWNCAPTION(w);
  BACKEND_PRINTALIGNED(x, y, width, height, text, caption, 0, TEXTALIGNCENTRE, TEXTALIGNCENTRE);
  const int64_t th = BACKEND_GETTEXTHEIGHTFONT(0);
  GUI_RENDERMNEMONICUNDERLINE(w, caption, x + (width - BACKEND_GETTEXTWIDTH(caption)) / 2, y + (height - th) / 2, th);
}

// Setters and getters.

bool BUTTON_SETTEXT(WIDGET_STRUCT_* w, std::string_view text) {
  BUTTONDATA* b = dataOf(w);
  return b && GUITEXT_ASSIGN(b->CAPTION, text);
}

std::string_view BUTTON_GETTEXT(const WIDGET_STRUCT_* w) {
  const BUTTONDATA* b = dataOf(w);
  return b ? GUITEXT_VIEW(b->CAPTION) : std::string_view();
}

// The stored caption stays whole and is fitted anew at each drawing, so widening the button brings
// the full text back. At width 80 a caption of 76 is shown complete; one of 77 is cut to 80 less
// both insets.
std::string BUTTON_SHOWNCAPTION(const WIDGET_STRUCT_* w) {
  const BUTTONDATA* b = dataOf(w);
  if (!b) return std::string();
  const std::string_view caption = GUITEXT_VIEW(b->CAPTION);
  // A caption is cut only when it would reach the frame; the cut leaves the
  // air of a caption inset each side, so "..." never touches the border.
  if (BACKEND_GETTEXTWIDTH(caption) <= w->WIDTH - 4) return std::string(caption);
  return GUI_FITTEXT(caption, w->WIDTH - 2 * BUTTONCAPTIONINSET);
}

void BUTTON_SETFLATSTYLE(WIDGET_STRUCT_* w, uint32_t face, uint32_t text, uint32_t hoverface, uint32_t hovertext,
                         uint32_t activeface, uint32_t activetext) {
  BUTTONDATA* b = dataOf(w);
  if (!b) return;
  b->FLAT = -1;
  // The parameters come face first, but the array is text first, in pairs for normal, hover and
  // active; BUTTON_RENDER reads it by these positions.
  const uint32_t colours[6] = {text, face, hovertext, hoverface, activetext, activeface};
  std::copy(colours, colours + 6, b->FLATCOLORS);
}

void BUTTON_SETSELECTED(WIDGET_STRUCT_* w, int64_t flag) {
  if (BUTTONDATA* b = dataOf(w)) b->SELECTED = truth(flag);
}

void BUTTON_SETDEFAULT(WIDGET_STRUCT_* w, int64_t flag) {
  BUTTONDATA* b = dataOf(w);
  if (!b) return;
  // Both flags are needed: the flat theme colours its border by ISDEFAULT, while the classic
  // outline asks for the widget's DEFAULTACTION.
  b->ISDEFAULT = truth(flag);
  w->DEFAULTACTION = truth(flag);
}

void BUTTON_SETDEFAULTOUTLINE(WIDGET_STRUCT_* w, int64_t flag) {
  if (BUTTONDATA* b = dataOf(w)) b->DEFAULTOUTLINE = truth(flag);
}

void BUTTON_SETARROW(WIDGET_STRUCT_* w, int64_t direction) {
  BUTTONDATA* b = dataOf(w);
  // A direction out of range is ignored, since the drawing multiplies by it.
  if (b && direction >= BUTTONARROW_UP && direction <= BUTTONARROW_DOWN) b->ARROW = direction;
}

bool BUTTON_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(dataOf(w), &BUTTONDATA::HASBACKGROUND, &BUTTONDATA::BACKGROUND, colour);
}

bool BUTTON_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w) {
  BUTTONDATA* b = dataOf(w);
  if (!b) return false;
  b->HASBACKGROUND = 0;
  b->BACKGROUND = 0;
  return true;
}

bool BUTTON_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(dataOf(w), &BUTTONDATA::HASBACKGROUND, &BUTTONDATA::BACKGROUND, colour);
}

bool BUTTON_SETKEYPRESSHANDLER(WIDGET_STRUCT_* w, BUTTONKEYPRESSHANDLER handler) {
  BUTTONDATA* b = dataOf(w);
  if (!b) return false;
  b->KEYPRESSHANDLER = handler;
  return true;
}

bool BUTTON_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler) {
  BUTTONDATA* b = dataOf(w);
  if (!b) return false;
  b->KEYDOWNHANDLER = handler;
  return true;
}

bool BUTTON_SETKEYUPHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler) {
  BUTTONDATA* b = dataOf(w);
  if (!b) return false;
  b->KEYUPHANDLER = handler;
  return true;
}

// Contrast.

double BUTTON_LINEARCOLORCHANNEL(int64_t c) {
  // Undoes the sRGB curve after clamping to 0..255. Channel 10 (0.0392) takes the straight part
  // near black, channel 11 (0.0431) the power.
  const double v = static_cast<double>(std::clamp<int64_t>(c, 0, 255)) / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double BUTTON_RELATIVELUMINANCE(uint32_t colour) {
  return 0.2126 * BUTTON_LINEARCOLORCHANNEL((colour >> 16) & 0xFF) +
         0.7152 * BUTTON_LINEARCOLORCHANNEL((colour >> 8) & 0xFF) + 0.0722 * BUTTON_LINEARCOLORCHANNEL(colour & 0xFF);
}

// The inverse of BUTTON_LINEARCOLORCHANNEL, rounded to the nearest step: 0.5 gives 187.5 and a
// little, so 188.
int64_t BUTTON_COLORCHANNELFROMLINEAR(double v) {
  if (!(v >= 0.0)) v = 0.0;  // NaN too
  if (v > 1.0) v = 1.0;
  const double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
  return static_cast<int64_t>(std::floor(255.0 * s + 0.5));
}

// The order of the arguments does not matter. Black against white gives 1.05 / 0.05 = 21, equal
// luminances give 1, and the 0.05 keeps black from dividing by zero.
double BUTTON_LUMINANCECONTRAST(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Black answers at least as well as white.
static bool blackWins(double face) {
  // The balance tips at a face luminance of about 0.179, where both reach about 4.58; the better
  // of the two therefore meets the 4.5 asked for below on any face.
  return BUTTON_LUMINANCECONTRAST(0.0, face) >= BUTTON_LUMINANCECONTRAST(1.0, face);
}

uint32_t BUTTON_READABLETEXTCOLOR(uint32_t text, uint32_t face) {
  const double f = BUTTON_RELATIVELUMINANCE(face);
  if (BUTTON_LUMINANCECONTRAST(BUTTON_RELATIVELUMINANCE(text), f) >= 4.5) return text;
  return blackWins(f) ? 0xFF000000u : 0xFFFFFFFFu;
}

uint32_t BUTTON_READABLEDISABLEDTEXTCOLOR(uint32_t text, uint32_t face) {
  const double f = BUTTON_RELATIVELUMINANCE(face);
  if (BUTTON_LUMINANCECONTRAST(BUTTON_RELATIVELUMINANCE(text), f) >= 4.5) return text;
  // Solves the contrast formula for a grey at 5 to 1, darker or lighter than the face. A white
  // face gives 1.05 / 5 - 0.05 = 0.16, grey 111; a black one gives 0.2, grey 124. A target outside
  // 0..1 is clamped in the conversion.
  const double target = blackWins(f) ? (f + 0.05) / 5.0 - 0.05 : 5.0 * f + 0.2;
  const uint32_t g = static_cast<uint32_t>(BUTTON_COLORCHANNELFROMLINEAR(target)) & 0xFFu;
  // Rounding or clamping can cost contrast, so the grey is tested once more and gives way to black
  // or white if it falls under 4.5.
  return BUTTON_READABLETEXTCOLOR(0xFF000000u + g * 0x010101u, face);
}
