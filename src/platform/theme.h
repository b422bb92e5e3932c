// GUI colour themes: the THEMECOLORS record every renderer paints from, the
// process-wide CURRENT_THEME, the three presets (normal, dark, black), the
// rules that complete a theme from its base colours, the eleven classic
// slots with two classic effect switches, and the fixed light dialog theme.
// The record is flat and always copied whole; nothing here fails visibly (an
// unknown preset is the normal one, an unknown role or slot reads TEXT).
#pragma once
#include <cstdint>

constexpr int64_t THEME_CLASSICSLOTS = 11;
constexpr int64_t THEME_SYNTAXCLASSES = 14;

// The look of a theme's widgets: the classic raised look or the flat look
// of the dialog theme.
enum : int64_t { THEMESTYLECLASSIC = 0, THEMESTYLEFLAT = 1 };

struct THEMECOLORS {
  uint32_t FACE;
  uint32_t FLATFACE;
  uint32_t SHADOW;
  uint32_t WINDOW;
  uint32_t TEXT;
  uint32_t HIGHLIGHTTEXT;
  uint32_t HIGHLIGHT;
  uint32_t BORDER;
  uint32_t PANEL;
  uint32_t EMPHASIS;
  int64_t TAG;
  uint32_t MENUFACE;
  uint32_t MENUTEXT;
  uint32_t MENUHIGHLIGHT;
  uint32_t MENUHIGHLIGHTTEXT;
  uint32_t MENUSEPARATOR;
  uint32_t MENUDISABLEDTEXT;
  int64_t STYLE;  // a THEMESTYLE look
  uint32_t TITLEFACE;
  uint32_t TITLETEXT;
  uint32_t CLASSIC[THEME_CLASSICSLOTS];
  uint32_t SYNTAX[THEME_SYNTAXCLASSES];
  int64_t MODE;   // a THEMEMODE preset
};

extern THEMECOLORS CURRENT_THEME;
extern int64_t THEME_CLASSIC_SHADOW;
extern int64_t THEME_CLASSIC_THREE_D;

void THEME_INITCLASSIC();
// The theme presets THEME_SETMODE installs (any other mode installs the normal one).
enum : int64_t { THEMEMODENORMAL = 0, THEMEMODEDARK = 1, THEMEMODEBLACK = 2 };
void THEME_SETMODE(int64_t mode);
int64_t THEME_GETMODE();
void THEME_SETCURRENT(const THEMECOLORS& theme);
void THEME_GETCURRENT(THEMECOLORS& theme);
void THEME_INITDIALOG(THEMECOLORS& theme);
uint32_t THEME_GETCOLOR(int64_t role);
uint32_t THEME_GETCLASSICCOLOR(int64_t slot);
[[nodiscard]] bool THEME_SETCLASSICCOLOR(int64_t slot, uint32_t colour);
void THEME_SETCLASSICEFFECTS(int64_t shadow, int64_t threed);
[[nodiscard]] bool THEME_GETCLASSICSHADOW();
[[nodiscard]] bool THEME_GETCLASSICTHREED();
