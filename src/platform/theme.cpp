// GUI colour themes (see theme.h).
#include "platform/theme.h"

// Keeps one global colour record and the code that fills and reads it. A preset is copied from a
// table row into CURRENT_THEME, and its classic slots, menu, title and panel colours are then
// computed from the base colours just written. A caller's own record goes in through
// THEME_SETCURRENT, which completes it by much the same rules. The record starts zeroed, so
// THEME_INITCLASSIC or another installer has to run before the colours mean anything. The two
// effect switches live outside the record, and a theme change leaves them alone.
THEMECOLORS CURRENT_THEME{};
int64_t THEME_CLASSIC_SHADOW = 0;
int64_t THEME_CLASSIC_THREE_D = -1;

// One preset's own columns; everything else is derived from them.
struct THEMEPRESET {
  // The preset rows are initialised by position, so reordering these fields means reordering every
  // row.
  uint32_t FACE, SHADOW, WINDOW, TEXT, HIGHLIGHTTEXT, HIGHLIGHT, BORDER;
  uint32_t SYNTAX[THEME_SYNTAXCLASSES];
};

// The row index is the mode number, so the rows must stay in the order of the THEMEMODE values.
static const THEMEPRESET THEME_PRESETS[3] = {
    // normal
    {0xFFD4D0C8, 0xFF808080, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF0054E3, 0xFF000000,
     {0xFF0000A0, 0xFF008000, 0xFF804000, 0xFF006060, 0xFF800080, 0xFF000080, 0xFF800000, 0xFF000080, 0xFFA000A0,
      0xFF004080, 0xFF804000, 0xFF006060, 0xFF800000, 0xFF0000A0}},
    // dark
    {0xFF2D2D30, 0xFF141414, 0xFF1E1E1E, 0xFFE6E6E6, 0xFFFFFFFF, 0xFF264F78, 0xFF5A5A5A,
     {0xFF569CD6, 0xFF57A64A, 0xFFD69D85, 0xFFB5CEA8, 0xFFC586C0, 0xFF4EC9B0, 0xFFDCDCAA, 0xFF4EC9B0, 0xFFC586C0,
      0xFFD4D4D4, 0xFFFFCB6B, 0xFF9CDCFE, 0xFFF0B478, 0xFF569CD6}},
    // black
    {0xFF000000, 0xFF202020, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFC0C0C0, 0xFFA0A0A0,
     {0xFF00FFFF, 0xFF00FF00, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF00FF80, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF,
      0xFFFFFFFF, 0xFFFFFF00, 0xFF00FF80, 0xFFFF8000, 0xFF8080FF}},
};

// Reads the base colours out of CURRENT_THEME, so these must be in place first. Any slot set
// through THEME_SETCLASSICCOLOR is overwritten.
static void THEME_RESETCLASSICCOLORS() {
  THEMECOLORS& t = CURRENT_THEME;
  const uint32_t slots[THEME_CLASSICSLOTS] = {t.TEXT, t.FACE, t.BORDER, t.TEXT, t.SHADOW, t.FACE,
                                              t.TEXT, t.HIGHLIGHT, t.HIGHLIGHTTEXT, t.FACE, t.TEXT};
  for (int64_t i = 0; i < THEME_CLASSICSLOTS; ++i) t.CLASSIC[i] = slots[i];
}

// The flat, menu and title colours a preset derives from its base colours.
static void deriveSurfaces(THEMECOLORS& t) {
  t.FLATFACE = t.WINDOW;
  t.MENUFACE = t.FACE;
  t.MENUTEXT = t.TEXT;
  t.MENUHIGHLIGHT = t.HIGHLIGHT;
  t.MENUHIGHLIGHTTEXT = t.HIGHLIGHTTEXT;
  t.MENUSEPARATOR = t.SHADOW;
  t.MENUDISABLEDTEXT = t.SHADOW;
  t.TITLEFACE = t.FACE;
  t.TITLETEXT = t.TEXT;
}

// Writes the preset of one mode (0 normal, 1 dark, 2 black) into the current
// theme; the three named presets below are its only callers.
static void applyPreset(int64_t mode) {
  // The index is not checked here; THEME_SETMODE has already turned unknown modes into 0.
  const THEMEPRESET& p = THEME_PRESETS[mode];
  THEMECOLORS& t = CURRENT_THEME;
  t.MODE = mode;
  t.FACE = p.FACE;
  t.SHADOW = p.SHADOW;
  t.WINDOW = p.WINDOW;
  t.TEXT = p.TEXT;
  t.HIGHLIGHTTEXT = p.HIGHLIGHTTEXT;
  t.HIGHLIGHT = p.HIGHLIGHT;
  t.BORDER = p.BORDER;
  for (int64_t i = 0; i < THEME_SYNTAXCLASSES; ++i) t.SYNTAX[i] = p.SYNTAX[i];
  // From here on values are derived from the fields assigned above. Together the two halves write
  // every field of the record, so nothing of the previous theme survives.
  THEME_RESETCLASSICCOLORS();
  deriveSurfaces(t);
  t.PANEL = t.FACE;
  t.EMPHASIS = t.HIGHLIGHT;
  t.TAG = 0;
  t.STYLE = THEMESTYLECLASSIC;
}

static void THEME_APPLYNORMAL() { applyPreset(0); }
static void THEME_APPLYDARK() { applyPreset(1); }
static void THEME_APPLYBLACK() { applyPreset(2); }

void THEME_INITCLASSIC() {
  THEME_CLASSIC_SHADOW = 0;
  THEME_CLASSIC_THREE_D = -1;
  THEME_SETMODE(THEMEMODENORMAL);
}

void THEME_SETMODE(int64_t mode) {
  if (mode == THEMEMODEDARK) THEME_APPLYDARK();
  else if (mode == THEMEMODEBLACK) THEME_APPLYBLACK();
  else THEME_APPLYNORMAL();
}

int64_t THEME_GETMODE() {
  const int64_t mode = CURRENT_THEME.MODE;
  // THEME_SETCURRENT stores a caller's MODE unchecked, so a record with MODE 7 is reported here as
  // 0, normal.
  return mode >= THEMEMODENORMAL && mode <= THEMEMODEBLACK ? mode : THEMEMODENORMAL;
}

void THEME_SETCURRENT(const THEMECOLORS& theme) {
  CURRENT_THEME = theme;
  THEMECOLORS& t = CURRENT_THEME;
  // Zero means not given. Opaque black is 0xFF000000, so a deliberate black is kept.
  if (t.PANEL == 0) t.PANEL = t.FACE;
  if (t.EMPHASIS == 0) t.EMPHASIS = t.HIGHLIGHT;
  // The CLASSIC entries of the caller's record are not kept, even when it came from
  // THEME_GETCURRENT.
  THEME_RESETCLASSICCOLORS();
  // A record naming only its base colours gets the classic surfaces; one that
  // names any of them is taken as the caller made it.
  if (t.FLATFACE == 0 && t.MENUFACE == 0 && t.TITLEFACE == 0) deriveSurfaces(t);
}

void THEME_GETCURRENT(THEMECOLORS& theme) { theme = CURRENT_THEME; }

void THEME_INITDIALOG(THEMECOLORS& theme) {
  // Fills only the caller's record. PANEL, EMPHASIS, TAG, CLASSIC, SYNTAX and MODE are not set
  // below and keep the current theme's values.
  theme = CURRENT_THEME;
  theme.FACE = 0xFFF0F0F0;
  theme.FLATFACE = theme.WINDOW = theme.MENUFACE = 0xFFFFFFFF;
  theme.SHADOW = theme.MENUSEPARATOR = theme.MENUDISABLEDTEXT = 0xFF808791;
  theme.TEXT = theme.MENUTEXT = theme.TITLETEXT = 0xFF000000;
  theme.HIGHLIGHTTEXT = theme.MENUHIGHLIGHTTEXT = 0xFFFFFFFF;
  theme.HIGHLIGHT = theme.MENUHIGHLIGHT = 0xFF0078D7;
  theme.BORDER = 0xFFB4B4B4;
  theme.STYLE = THEMESTYLEFLAT;
  theme.TITLEFACE = 0xFFF3F3F3;
}

uint32_t THEME_GETCOLOR(int64_t role) {
  switch (role) {
    case 0: return CURRENT_THEME.BORDER;
    case 1: return CURRENT_THEME.FACE;
    case 2: return CURRENT_THEME.WINDOW;
    case 3: return CURRENT_THEME.HIGHLIGHT;
    case 4: return CURRENT_THEME.HIGHLIGHTTEXT;
    default: return CURRENT_THEME.TEXT;
  }
}

uint32_t THEME_GETCLASSICCOLOR(int64_t slot) {
  return slot >= 0 && slot < THEME_CLASSICSLOTS ? CURRENT_THEME.CLASSIC[slot] : CURRENT_THEME.TEXT;
}

bool THEME_SETCLASSICCOLOR(int64_t slot, uint32_t colour) {
  if (slot < 0 || slot >= THEME_CLASSICSLOTS) return false;
  CURRENT_THEME.CLASSIC[slot] = colour;
  return true;
}

void THEME_SETCLASSICEFFECTS(int64_t shadow, int64_t threed) {
  // Any nonzero argument is stored as -1, so 5 and 1 both become -1.
  THEME_CLASSIC_SHADOW = shadow != 0 ? -1 : 0;
  THEME_CLASSIC_THREE_D = threed != 0 ? -1 : 0;
}

bool THEME_GETCLASSICSHADOW() { return THEME_CLASSIC_SHADOW != 0; }
bool THEME_GETCLASSICTHREED() { return THEME_CLASSIC_THREE_D != 0; }
