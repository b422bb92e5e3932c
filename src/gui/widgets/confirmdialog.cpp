// The confirm dialog: building, the choice and cancel procedures, the icon.
#include "gui/widgets/confirmdialog.h"

#include <algorithm>
#include <string>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/guialloc.h"
#include "gui/widgets/label.h"
#include "gui/widgets/standardkinds.h"
#include "gui/widgets/subwindow.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace {

// The message and position limits, and the limit on illustration bytes at creation, are tested
// where options are given; a dialog made without options does not go through them.
constexpr int64_t MAXILLUSTRATIONBYTES = 2048, MAXILLUSTRATIONLINES = 32, MAXMESSAGEBYTES = 16384;
constexpr int64_t POSITIONLIMIT = 1000000;

// The record behind a dialog, or null for any widget that fails the kind test. The accessors and
// callbacks go through here, so a wrong or destroyed widget gets a neutral answer instead of a bad
// cast.
CONFIRMDIALOGDATA* dataOf(const WIDGET_STRUCT_* w) {
  return CONFIRMDIALOG_ISCONFIRMDIALOG(w) ? static_cast<CONFIRMDIALOGDATA*>(w->DATA) : nullptr;
}

// Strips spaces but not tabs or line feeds. The result points into the caller's text, so it lasts
// no longer than that text does.
std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void CONFIRMDIALOG_FREECHILD(WIDGET_STRUCT_* w) { STANDARDWIDGETS_DISPOSE(w); }

// Undoes a half-built dialog. It counts on slots not yet filled being null, and it may run only
// before the children are registered, because it frees them directly without telling the GUI core.
// The children go before the record, since the record holds the pointers to them.
void CONFIRMDIALOG_FREEUNREGISTERED(WIDGET_STRUCT_* dialog, CONFIRMDIALOGDATA* d) {
  if (d) {
    for (WIDGET_STRUCT_* b : d->BUTTONS) CONFIRMDIALOG_FREECHILD(b);
    CONFIRMDIALOG_FREECHILD(d->ICON);
    CONFIRMDIALOG_FREECHILD(d->ILLUSTRATION);
    CONFIRMDIALOG_FREECHILD(d->MESSAGE);
    CONFIRMDIALOG_FREECHILD(d->WINDOW);
    GUI_RELEASE(d);
  }
  if (dialog) {
    dialog->DATA = nullptr;
    GUITEXT_RELEASE(dialog->NAME);
    GUI_RELEASE(dialog);
  }
}

// Optional parts such as the icon may be absent, so a null child is skipped. The child is
// registered first and then hung under its parent.
void attach(WIDGET_STRUCT_* child, WIDGET_STRUCT_* parent) {
  if (!child) return;
  GUI_ADDGENERATEDWIDGET(child);
  GUI_SETPARENT(child, parent);
}

// A choice as the caller gave it. The caption is a view into the caller's text and serves during
// creation only.
struct CHOICE {
  std::string_view CAPTION;
  int64_t CODE;
};

// The choices on their row 46 above the window's foot: centred, or at the
// right in the confirm form, each at the width it was made with, 8 apart.
void placeChoices(const CONFIRMDIALOGDATA* d, int64_t width, int64_t height) {
  // Starting at -8 cancels the gap added after the last button. Two buttons of 88 give -8 + 96 +
  // 96 = 184; in a window 400 wide the confirm form starts at 400 - 184 - 16 = 200, the centred
  // form at (400 - 184) / 2 = 108.
  int64_t row = -8;
  for (int64_t i = 0; i < d->COUNT; ++i) row += d->BUTTONS[i]->WIDTH + 8;
  int64_t bx = d->CONFIRMFORM ? width - row - 16 : (width - row) / 2;
  for (int64_t i = 0; i < d->COUNT; ++i) {
    d->BUTTONS[i]->X = bx;
    d->BUTTONS[i]->Y = height - 46;
    bx += d->BUTTONS[i]->WIDTH + 8;
  }
}

// The height a wrapped message of `lines` lines takes.
int64_t messageHeight(int64_t lines) { return std::max<int64_t>((BACKEND_GETTEXTHEIGHT() + 2) * lines, 32); }

}  // namespace

// The destroy callback serves as the type tag. DATA is required too, so a dialog whose record has
// been released no longer counts as one.
bool CONFIRMDIALOG_ISCONFIRMDIALOG(const WIDGET_STRUCT_* w) {
  return w && w->DESTROY == CONFIRMDIALOG_DESTROY && w->DATA;
}

// Counts lines as line feeds plus one, and answers 0 for text that may not be shown. "ab\ncd"
// gives 2 and "ab\n" also gives 2, its last line being empty; text of nothing but spaces and line
// breaks gives 0.
int64_t CONFIRMDIALOG_ILLUSTRATIONLINECOUNT(std::string_view text) {
  if (text.empty() || static_cast<int64_t>(text.size()) > MAXILLUSTRATIONBYTES) return 0;
  int64_t lines = 1;
  bool visible = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++lines;
    } else if (c == '\r') {
      // A carriage return is accepted as the first half of a CR LF pair and adds no line itself;
      // the line feed after it does the counting.
      if (i + 1 >= text.size() || text[i + 1] != '\n') return 0;
    } else if (c >= 33 && c <= 126) {
      visible = true;
    } else if (c != ' ') {
      return 0;  // a zero byte, a tab, any other control or a byte above 126
    }
    if (lines > MAXILLUSTRATIONLINES) return 0;
  }
  return visible ? lines : 0;
}

WIDGET_STRUCT_* CONFIRMDIALOG_CREATECONFIGURED(std::string_view name, std::string_view title, std::string_view message,
                                               int64_t x, int64_t y, std::string_view caption1, int64_t code1,
                                               std::string_view caption2, int64_t code2, std::string_view caption3,
                                               int64_t code3, int64_t cancelcode, int64_t confirmform,
                                               const CONFIRMDIALOGOPTIONS* options) {
  const std::string base(name);
  WIDGET_STRUCT_* dialog = GUI_CREATENAMEDWIDGET(name, x, y, 0, 0);
  // The code below sets neither RESULT nor the unused child slots, so it depends on the record
  // arriving zeroed: 0 means no answer yet and null means no such child.
  auto* d = dialog ? static_cast<CONFIRMDIALOGDATA*>(GUI_ALLOCATE(sizeof(CONFIRMDIALOGDATA))) : nullptr;
  // The way out for failures before registration. It captures by reference, so it frees whatever
  // has been built by the time it is called.
  const auto refuse = [&]() -> WIDGET_STRUCT_* {
    CONFIRMDIALOG_FREEUNREGISTERED(dialog, d);
    return nullptr;
  };
  if (!dialog || !d) return refuse();

  CHOICE choices[3];
  int64_t count = 0;
  const CHOICE given[3] = {{trimSpaces(caption1), code1}, {trimSpaces(caption2), code2}, {trimSpaces(caption3), code3}};
  // The first choice is mandatory, which also guarantees that count is at least 1 for the lookups
  // of the last and the default choice.
  if (given[0].CAPTION.empty() || given[0].CODE == 0) return refuse();
  // Choices without a caption or with code 0 are dropped and the rest move up. With the second one
  // blank, the third becomes index 1, and DEFAULTCHOICE and the button indices refer to this
  // shortened list.
  for (const CHOICE& c : given)
    if (!c.CAPTION.empty() && c.CODE != 0) choices[count++] = c;
  // A cancel code of 0 would look like no answer to a polling caller, so the last kept choice
  // stands in: codes 1 and 2 give 2.
  if (cancelcode == 0) cancelcode = choices[count - 1].CODE;

  int64_t W = 400, H = 150, defaultchoice = 0, MX = 16, lines = 0;
  if (options) {
    const std::string& art = options->ILLUSTRATION;
    if (static_cast<int64_t>(art.size()) > MAXILLUSTRATIONBYTES) return refuse();
    if (!art.empty()) lines = CONFIRMDIALOG_ILLUSTRATIONLINECOUNT(art);
    // Everything is checked before any child is made. An illustration and an icon exclude each
    // other, as both take the space left of the message.
    if (options->WIDTH < 320 || options->WIDTH > 4096 || options->MAXIMUMHEIGHT < 150 ||
        options->MAXIMUMHEIGHT > 4096 || options->ICONKIND < CONFIRMICONNONE ||
        options->ICONKIND > CONFIRMICONINFORMATION ||
        options->DEFAULTCHOICE < 0 || options->DEFAULTCHOICE > count - 1 ||
        (!art.empty() && (lines == 0 || options->ICONKIND != CONFIRMICONNONE)) ||
        static_cast<int64_t>(message.size()) > MAXMESSAGEBYTES || x < -POSITIONLIMIT || x > POSITIONLIMIT ||
        y < -POSITIONLIMIT || y > POSITIONLIMIT)
      return refuse();
    W = options->WIDTH;
    defaultchoice = options->DEFAULTCHOICE;
    // The icon covers 16 to 48, so the message starts at 60, leaving a gap of 12.
    if (options->ICONKIND != CONFIRMICONNONE) MX = 60;
  }

  dialog->VISIBLE = 1;
  dialog->ENABLED = 1;
  dialog->EFFECTIVEVISIBLE = 1;
  dialog->EFFECTIVEENABLED = 1;
  dialog->UPDATEMARK = 0;
  dialog->DESTROY = CONFIRMDIALOG_DESTROY;
  dialog->DATA = d;
  d->CANCELCODE = cancelcode;
  d->COUNT = count;

  d->WINDOW = SUBWINDOW_CREATE(base + "_window", title, 0, 0, W, H, -1);
  if (d->WINDOW) SUBWINDOW_SETMOVEPARENT(d->WINDOW, -1);
  // The message is painted in the theme's text colour, the colour the theme
  // chose to read against the window's face it stands on (a literal black
  // would vanish on a dark face).
  d->MESSAGE = LABEL_CREATE(base + "_message", message, MX, 38, 0xFFFFFFFFu, 0);
  if (!d->WINDOW || !d->MESSAGE) return refuse();

  int64_t th = 0;
  if (options && lines > 0) {
    d->ILLUSTRATION = LABEL_CREATE(base + "_illustration", options->ILLUSTRATION, 16, 38, 0, 0);
    if (!d->ILLUSTRATION || !LABEL_SETBORDERSTYLE(d->ILLUSTRATION, 1)) return refuse();
    // The first wrap is a trial at the widest size allowed. If the rendered line count differs
    // from the counted one, some line was broken and the drawing would be spoilt.
    LABEL_SETWORDWRAP(d->ILLUSTRATION, W - 160, MAXILLUSTRATIONLINES);
    // No illustration line may wrap; an illustration ending in a line feed
    // counts an empty last line the label does not make, and is refused.
    if (LABEL_GETRENDEREDLINECOUNT(d->ILLUSTRATION) != lines) return refuse();
    int64_t tw = 0;
    if (!LABEL_GETTEXTSIZE(d->ILLUSTRATION, &tw, &th)) return refuse();
    const int64_t IW = tw + 8;
    if (IW > W - 160) return refuse();
    LABEL_SETWORDWRAP(d->ILLUSTRATION, IW, MAXILLUSTRATIONLINES);
    d->ILLUSTRATION->HEIGHT = th;
    // The message starts 12 right of the illustration, which itself starts at 16. In a window 400
    // wide, an illustration of IW 200 puts the message at 228 and leaves it 400 - 228 - 16 = 156,
    // above the minimum of 128.
    MX = IW + 28;
    if (W - MX - 16 < 128) return refuse();
    d->MESSAGE->X = MX;
    LABEL_SETWORDWRAP(d->MESSAGE, W - MX - 16, 0);
  }

  if (options) {
    // The dialog's own window, made above.
    (void)SUBWINDOW_SETMINBUTTON(d->WINDOW, 0);
    (void)SUBWINDOW_SETMAXBUTTON(d->WINDOW, 0);
    (void)SUBWINDOW_SETBORDERSTYLE(d->WINDOW, SUBWINDOWBORDER_SINGLE);
    // The height can be worked out only after wrapping, because the line count depends on the
    // width left beside the icon or illustration.
    LABEL_SETWORDWRAP(d->MESSAGE, W - MX - 16, 0);
    const int64_t n = LABEL_GETRENDEREDLINECOUNT(d->MESSAGE);
    const int64_t MH = messageHeight(n);
    const int64_t CH = std::max(MH, th);
    // The 100 covers 38 above the content and 62 below it. Content 80 high gives 180: it ends at
    // 118 and the buttons start at 180 - 46 = 134. Content of 32 would give 132 and is raised to
    // 150.
    H = std::max<int64_t>(CH + 100, 150);
    if (n > 255 || H > options->MAXIMUMHEIGHT) return refuse();
    d->WINDOW->HEIGHT = H;
    d->MESSAGE->HEIGHT = MH;
    if (d->ILLUSTRATION) d->ILLUSTRATION->HEIGHT = CH;
    if (options->ICONKIND != CONFIRMICONNONE) {
      WIDGET_STRUCT_* icon = GUI_CREATENAMEDWIDGET(base + "_icon", 16, 38, 32, 32);
      auto* record = icon ? static_cast<CONFIRMDIALOGICON*>(GUI_ALLOCATE(sizeof(CONFIRMDIALOGICON))) : nullptr;
      // The icon is not in the dialog's record yet, so refuse() would miss it; it has to be
      // released here first.
      if (!record) {
        if (icon) GUITEXT_RELEASE(icon->NAME);
        GUI_RELEASE(icon);
        return refuse();
      }
      record->KIND = options->ICONKIND;
      icon->VISIBLE = -1;
      icon->ENABLED = -1;
      icon->RENDER = CONFIRMDIALOG_RENDERICON;
      icon->DESTROY = CONFIRMDIALOG_DESTROYICON;
      icon->DATA = record;
      d->ICON = icon;
    }
  }

  // Closing the window by its own control thus answers the cancel code, even when no button
  // carries that code.
  SUBWINDOW_SETCLOSEHANDLER(d->WINDOW, CONFIRMDIALOG_ONCANCEL);
  // Buttons are 88 wide, or as wide as a longer caption needs ("Quit
  // without saving"), 8 apart.
  int64_t widths[3] = {88, 88, 88};
  // A caption 120 wide gets a button of 136, while one of 72 or less stays at 88.
  for (int64_t i = 0; i < count; ++i) widths[i] = std::max<int64_t>(88, BACKEND_GETTEXTWIDTH(choices[i].CAPTION) + 16);
  d->CONFIRMFORM = confirmform ? -1 : 0;
  // Zero marks a dialog made without options, which CONFIRMDIALOG_SETWIDTH refuses to lay out
  // again.
  d->MAXIMUMHEIGHT = options ? options->MAXIMUMHEIGHT : 0;
  for (int64_t i = 0; i < count; ++i) {
    const std::string bname =
        confirmform ? base + (i == 0 ? "_confirm" : "_cancel") : base + "_choice_" + std::to_string(i);
    d->BUTTONS[i] = BUTTON_CREATE(bname, choices[i].CAPTION, 0, 0, widths[i], 28, CONFIRMDIALOG_ONCHOICE);
    if (!d->BUTTONS[i]) return refuse();
    // Button and code share an index; CONFIRMDIALOG_ONCHOICE finds the code through the button's
    // place.
    d->CODES[i] = choices[i].CODE;
  }
  // Placing waits until all buttons exist, since the row's start depends on their total width, and
  // on CONFIRMFORM being set above.
  placeChoices(d, W, H);

  // From here on the children are registered: a refusal removes the tree.
  GUI_ADDGENERATEDWIDGET(d->WINDOW);
  GUI_ADDGENERATEDWIDGET(d->MESSAGE);
  // The window hangs under the dialog and the other parts under the window. CONFIRMDIALOG_GETROOT
  // climbs this chain from a pressed button to the dialog.
  GUI_SETPARENT(d->WINDOW, dialog);
  GUI_SETPARENT(d->MESSAGE, d->WINDOW);
  attach(d->ILLUSTRATION, d->WINDOW);
  attach(d->ICON, d->WINDOW);
  for (int64_t i = 0; i < count; ++i) attach(d->BUTTONS[i], d->WINDOW);

  (void)GUI_SETDEFAULTACTION(d->BUTTONS[defaultchoice], -1);  // the dialog's own buttons, made above
  if (confirmform) BUTTON_SETDEFAULTOUTLINE(d->BUTTONS[defaultchoice], 0);
  for (int64_t i = 0; i < count; ++i)
    if (d->CODES[i] == cancelcode) (void)GUI_SETCANCELACTION(d->BUTTONS[i], -1);  // the dialog's own buttons, made above

  GUI_ADDWIDGET(dialog);
  if (!GUI_ISWIDGETREGISTERED(dialog)) {
    // Its unique name could not be stored: the registered children go with
    // the window's tree, the rest is freed here.
    WIDGET_STRUCT_* window = d->WINDOW;
    // The window is detached first so that its removal leaves the dialog out of it. The local
    // pointer is needed because the record is freed below.
    GUI_SETPARENT(window, nullptr);
    (void)GUI_REMOVEWIDGETPTR(window);  // registered just above
    GUI_RELEASE(d);
    dialog->DATA = nullptr;
    GUITEXT_RELEASE(dialog->NAME);
    GUI_RELEASE(dialog);
    return nullptr;
  }
  // By now the dialog is registered with its whole tree, so the core's removal is used here and
  // not refuse().
  if (!GUI_TRYSETMODALROOT(dialog)) {
    (void)GUI_REMOVEWIDGETPTR(dialog);  // registered just above
    return nullptr;
  }
  // Without options the focus is left where it was.
  if (options) GUI_SETFOCUS(d->BUTTONS[defaultchoice]);
  return dialog;
}

WIDGET_STRUCT_* CONFIRMDIALOG_CREATE(std::string_view name, std::string_view title, std::string_view message,
                                     int64_t x, int64_t y, std::string_view confirmcaption) {
  std::string_view caption = trimSpaces(confirmcaption);
  // A blank caption would make the mandatory first choice fail, so a default takes its place.
  if (caption.empty()) caption = "Discard";
  // Confirming answers 1; the Cancel button and closing the window both answer -1.
  return CONFIRMDIALOG_CREATECONFIGURED(name, title, message, x, y, caption, 1, "Cancel", -1, "", 0, -1, -1,
                                        nullptr);
}

WIDGET_STRUCT_* CONFIRMDIALOG_CREATECHOICES(std::string_view name, std::string_view title, std::string_view message,
                                            int64_t x, int64_t y, std::string_view caption1, int64_t code1,
                                            std::string_view caption2, int64_t code2, std::string_view caption3,
                                            int64_t code3, int64_t cancelcode) {
  return CONFIRMDIALOG_CREATECONFIGURED(name, title, message, x, y, caption1, code1, caption2, code2, caption3, code3,
                                        cancelcode, 0, nullptr);
}

WIDGET_STRUCT_* CONFIRMDIALOG_CREATECHOICESEX(std::string_view name, std::string_view title, std::string_view message,
                                              int64_t x, int64_t y, const CONFIRMDIALOGOPTIONS* options,
                                              std::string_view caption1, int64_t code1, std::string_view caption2,
                                              int64_t code2, std::string_view caption3, int64_t code3,
                                              int64_t cancelcode) {
  // Null options are accepted and give the same fixed layout as CONFIRMDIALOG_CREATECHOICES.
  return CONFIRMDIALOG_CREATECONFIGURED(name, title, message, x, y, caption1, code1, caption2, code2, caption3, code3,
                                        cancelcode, 0, options);
}

// Answers 0 until a choice or a close has been made. Creation drops choices with code 0 and
// replaces a zero cancel code, so 0 cannot be mistaken for an answer.
int64_t CONFIRMDIALOG_GETRESULTSTATE(const WIDGET_STRUCT_* dialog) {
  const CONFIRMDIALOGDATA* d = dataOf(dialog);
  return d ? d->RESULT : 0;
}

WIDGET_STRUCT_* CONFIRMDIALOG_GETACTIONBUTTON(const WIDGET_STRUCT_* dialog, int64_t index) {
  const CONFIRMDIALOGDATA* d = dataOf(dialog);
  return d && index >= 0 && index < d->COUNT && index < 3 ? d->BUTTONS[index] : nullptr;
}

WIDGET_STRUCT_* CONFIRMDIALOG_GETWINDOW(const WIDGET_STRUCT_* dialog) {
  const CONFIRMDIALOGDATA* d = dataOf(dialog);
  return d ? d->WINDOW : nullptr;
}

WIDGET_STRUCT_* CONFIRMDIALOG_GETMESSAGELABEL(const WIDGET_STRUCT_* dialog) {
  const CONFIRMDIALOGDATA* d = dataOf(dialog);
  return d ? d->MESSAGE : nullptr;
}

WIDGET_STRUCT_* CONFIRMDIALOG_GETILLUSTRATIONLABEL(const WIDGET_STRUCT_* dialog) {
  const CONFIRMDIALOGDATA* d = dataOf(dialog);
  return d ? d->ILLUSTRATION : nullptr;
}

void CONFIRMDIALOG_SETDIALOGSTYLE(WIDGET_STRUCT_* dialog) {
  if (const CONFIRMDIALOGDATA* d = dataOf(dialog)) SUBWINDOW_SETDIALOGSTYLE(d->WINDOW);
}

bool CONFIRMDIALOG_SETWIDTH(WIDGET_STRUCT_* dialog, int64_t width) {
  CONFIRMDIALOGDATA* d = dataOf(dialog);
  if (!d || d->MAXIMUMHEIGHT == 0 || d->ILLUSTRATION || width < 320 || width > 4096) return false;
  WIDGET_STRUCT_* window = d->WINDOW;
  // An unchanged width succeeds before anything is touched.
  if (window->WIDTH == width) return true;
  const int64_t before = window->WIDTH, mx = d->MESSAGE->X;
  // The new wrap is tried on the real label, as that is how its lines are counted. With an icon
  // the message starts at 60, so a width of 500 wraps it at 424.
  LABEL_SETWORDWRAP(d->MESSAGE, width - mx - 16, 0);
  const int64_t n = LABEL_GETRENDEREDLINECOUNT(d->MESSAGE);
  const int64_t MH = messageHeight(n);
  const int64_t H = std::max<int64_t>(MH + 100, 150);
  if (n > 255 || H > d->MAXIMUMHEIGHT) {
    // Only the wrap has changed so far, so putting it back restores the dialog; window size,
    // message height and buttons are written after this test.
    LABEL_SETWORDWRAP(d->MESSAGE, before - mx - 16, 0);
    return false;
  }
  window->WIDTH = width;
  window->HEIGHT = H;
  d->MESSAGE->HEIGHT = MH;
  placeChoices(d, width, H);
  return true;
}

// Frees the record alone. The children are widgets of their own in the registered tree and are not
// released here.
void CONFIRMDIALOG_DESTROY(WIDGET_STRUCT_* w) {
  if (!CONFIRMDIALOG_ISCONFIRMDIALOG(w)) return;
  GUI_RELEASE(w->DATA);
  w->DATA = nullptr;
}

// The step limit ends the climb even if the parent links form a loop. The widget reached then need
// not be a dialog, so callers pass it through dataOf.
WIDGET_STRUCT_* CONFIRMDIALOG_GETROOT(WIDGET_STRUCT_* w) {
  WIDGET_STRUCT_* at = w;
  for (int64_t n = 0; at && at->PARENT && n < GUI_MAXPARENTWALK; ++n) at = at->PARENT;
  return at;
}

// Records the code and leaves the dialog open, since the caller removes it after polling. A later
// press overwrites an earlier answer.
void CONFIRMDIALOG_ONCHOICE(WIDGET_STRUCT_* button) {
  CONFIRMDIALOGDATA* d = dataOf(CONFIRMDIALOG_GETROOT(button));
  if (!d || !button) return;
  for (int64_t i = 0; i < d->COUNT && i < 3; ++i)
    if (d->BUTTONS[i] == button) d->RESULT = d->CODES[i];
}

void CONFIRMDIALOG_ONCANCEL(WIDGET_STRUCT_* window) {
  if (CONFIRMDIALOGDATA* d = dataOf(CONFIRMDIALOG_GETROOT(window))) d->RESULT = d->CANCELCODE;
}

void CONFIRMDIALOG_RENDERICON(WIDGET_STRUCT_* w) {
  const auto* icon = w ? static_cast<const CONFIRMDIALOGICON*>(w->DATA) : nullptr;
  // The range test also protects the two tables below, which are indexed by kind minus one: a
  // warning, kind 3, uses entry 2.
  if (!icon || icon->KIND < CONFIRMICONERROR || icon->KIND > CONFIRMICONINFORMATION) return;
  static constexpr uint32_t FILL[4] = {0xFFB41818u, 0xFF2050A0u, 0xFFF0C020u, 0xFF2050A0u};
  static constexpr const char* GLYPH[4] = {"X", "?", "!", "i"};
  const int64_t k = icon->KIND - CONFIRMICONERROR;
  // The centre of the 32 x 32 icon; a radius of 15 keeps the circle inside it.
  const int64_t cx = w->ABSX + 16, cy = w->ABSY + 16;
  BACKEND_CIRCLE(cx, cy, 15, FILL[k], true);
  BACKEND_CIRCLE(cx, cy, 15, 0xFF202020u, false);
  BACKEND_PRINT(cx - BACKEND_GETTEXTWIDTH(GLYPH[k]) / 2, cy - BACKEND_GETTEXTHEIGHT() / 2,
                icon->KIND == CONFIRMICONWARNING ? 0xFF000000u : 0xFFFFFFFFu, GLYPH[k]);
}

void CONFIRMDIALOG_DESTROYICON(WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != CONFIRMDIALOG_DESTROYICON) return;
  GUI_RELEASE(w->DATA);
  w->DATA = nullptr;
}
