// The push button: the kind the core defines itself, through which nearly
// every command of the game arrives. A screen creates its buttons once,
// registers them and polls each once per frame with GUI_BUTTONPRESSED,
// which answers the click latch once and clears it. A button is activated
// by the pointer (press and release inside), by Enter or Space while
// focused, by its key-press handler and by the GUI's activate calls (dialog
// keys, mnemonics, navigation). It paints flat, rounded (when the theme asks
// for flat dialogs) or bevelled, the bevelled caption coloured for contrast.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/controlkeys.h"
#include "gui/core/widget.h"

using BUTTONKEYPRESSHANDLER = void (*)(WIDGET_STRUCT_* w, int64_t* character);

// BUTTONDATA.POINTERSTATE: where the pointer is against the button.
enum : int64_t { BUTTONPOINTERIDLE = 0, BUTTONPOINTEROVER = 1, BUTTONPOINTERPRESSED = 2 };

// What a button shows: its caption, or a chevron up or down in its place.
enum : int64_t { BUTTONARROW_UP = -1, BUTTONARROW_NONE = 0, BUTTONARROW_DOWN = 1 };

struct BUTTONDATA {
  GUITEXT CAPTION;  // first, so that caption procedures elsewhere can write it
  int64_t CLICKED;
  int64_t POINTERSTATE;  // BUTTONPOINTER*
  int64_t FLAT;
  int64_t SELECTED;
  int64_t ISDEFAULT;
  int64_t ARROW;  // a BUTTONARROW
  // Text normal, face normal, text hover, face hover, text active, face active.
  uint32_t FLATCOLORS[6];
  int64_t HASBACKGROUND;
  uint32_t BACKGROUND;
  WIDGETPROC ONCLICK;
  int64_t DEFAULTOUTLINE;
  BUTTONKEYPRESSHANDLER KEYPRESSHANDLER;
  CONTROLKEYHANDLER KEYDOWNHANDLER;
  CONTROLKEYHANDLER KEYUPHANDLER;
};

extern int64_t BUTTON_KEY_EVENT_DEPTH;

// The air a cut caption keeps each side of it inside the button.
constexpr int64_t BUTTONCAPTIONINSET = 6;

WIDGET_STRUCT_* BUTTON_CREATE(std::string_view name, std::string_view caption, int64_t x, int64_t y, int64_t width,
                              int64_t height, WIDGETPROC onclick);
[[nodiscard]] bool GUI_BUTTONPRESSED(std::string_view name);
// A widget is a button exactly when its destroy callback is BUTTON_DESTROY.
[[nodiscard]] bool BUTTON_ISBUTTON(const WIDGET_STRUCT_* w);

void BUTTON_UPDATE(WIDGET_STRUCT_* w);
void BUTTON_RENDER(WIDGET_STRUCT_* w);
void BUTTON_ACTIVATE(WIDGET_STRUCT_* w);
void BUTTON_CANCELINPUT(WIDGET_STRUCT_* w);
void BUTTON_DESTROY(WIDGET_STRUCT_* w);
void BUTTON_RENDERCONTENT(WIDGET_STRUCT_* w, uint32_t colour, int64_t alpha);
[[nodiscard]] bool BUTTON_KEYNOTIFICATIONS(WIDGET_STRUCT_* w, BUTTONDATA* record, bool keyup);
[[nodiscard]] bool BUTTON_KEYTARGETISCURRENT(WIDGET_STRUCT_* w, const BUTTONDATA* record, int64_t registryid, int64_t frameserial);
[[nodiscard]] bool BUTTON_KEYPRESSINPUT(WIDGET_STRUCT_* w, BUTTONDATA* record);

// Setters and getters. Every one of them acts on buttons only: another
// kind's record is never written.
[[nodiscard]] bool BUTTON_SETTEXT(WIDGET_STRUCT_* w, std::string_view text);
std::string_view BUTTON_GETTEXT(const WIDGET_STRUCT_* w);
// The caption as the button paints it: whole while it stays clear of the
// frame (its width at most the button's less 4), else cut at a character and
// ended with "..." within the button's width less an inset each side. What a
// caller sets is kept whole in the record; a caller that wants another cut
// (a short form of its own) sets that instead.
std::string BUTTON_SHOWNCAPTION(const WIDGET_STRUCT_* w);
void BUTTON_SETFLATSTYLE(WIDGET_STRUCT_* w, uint32_t face, uint32_t text, uint32_t hoverface, uint32_t hovertext,
                         uint32_t activeface, uint32_t activetext);
void BUTTON_SETSELECTED(WIDGET_STRUCT_* w, int64_t flag);
void BUTTON_SETDEFAULT(WIDGET_STRUCT_* w, int64_t flag);
void BUTTON_SETDEFAULTOUTLINE(WIDGET_STRUCT_* w, int64_t flag);
void BUTTON_SETARROW(WIDGET_STRUCT_* w, int64_t direction);
[[nodiscard]] bool BUTTON_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool BUTTON_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool BUTTON_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
[[nodiscard]] bool BUTTON_SETKEYPRESSHANDLER(WIDGET_STRUCT_* w, BUTTONKEYPRESSHANDLER handler);
[[nodiscard]] bool BUTTON_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler);
[[nodiscard]] bool BUTTON_SETKEYUPHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler);

// Colour contrast by relative luminance (the alpha byte is ignored).
double BUTTON_LINEARCOLORCHANNEL(int64_t c);
double BUTTON_RELATIVELUMINANCE(uint32_t colour);
int64_t BUTTON_COLORCHANNELFROMLINEAR(double v);
double BUTTON_LUMINANCECONTRAST(double a, double b);
uint32_t BUTTON_READABLETEXTCOLOR(uint32_t text, uint32_t face);
uint32_t BUTTON_READABLEDISABLEDTEXTCOLOR(uint32_t text, uint32_t face);
