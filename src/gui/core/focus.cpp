// Focus, Tab order, the dialog keys, mnemonics, the focus cue and the caret
// blink.
#include "gui/core/focus.h"

#include <cmath>

#include "gui/core/coreinternal.h"
#include "gui/core/update.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/responsive.h"
#include "platform/text.h"
#include "platform/theme.h"

// Decides which widget has the keyboard and what the navigation keys do to it. Focus is held
// twice, in WIDGET_FOCUS and in the widget's HASFOCUS, and GUI_SETFOCUS keeps the two in step.
// Dialog keys and mnemonics work in two stages: a capture records the candidate with its registry
// id before the widgets run, and a dispatch afterwards acts only if the candidate still qualifies.
// Searches walk WIDGET_LIST_HEAD, so list order settles ties.
int64_t GUI_KEYBOARDFOCUSVISIBLE = 0;
WIDGET_STRUCT_* GUI_DRAWNFOCUS = nullptr;
int64_t GUI_DRAWNFOCUSID = 0;
uint64_t GUI_DRAWNNEWESTID = 0;

// The widget was registered before the last drawing: it has been seen.
static bool seenByLastDrawing(const WIDGET_STRUCT_* w) {
  // Relies on registry ids growing with each registration. An id of 0 or less counts as not seen.
  return w->REGISTRYID > 0 && static_cast<uint64_t>(w->REGISTRYID) <= GUI_DRAWNNEWESTID;
}

bool GUI_CANFOCUS(WIDGET_STRUCT_* w) { return w && w->FOCUSABLE && guiWidgetLive(w); }

void GUI_SETFOCUS(WIDGET_STRUCT_* w) {
  // Asking for a widget that cannot take focus clears the focus; it does not leave the old one in
  // place.
  if (w && !w->FOCUSABLE) w = nullptr;
  if (w == WIDGET_FOCUS) return;
  if (WIDGET_FOCUS) WIDGET_FOCUS->HASFOCUS = 0;
  WIDGET_FOCUS = w;
  if (w) w->HASFOCUS = -1;
  // Runs on each real change of focus, so moving to nothing or to a widget that wants no soft
  // keyboard turns it off.
  BACKEND_SETSOFTKEYBOARD(w && w->WANTSSOFTKEYBOARD);
}

WIDGET_STRUCT_* GUI_GETFOCUS() { return WIDGET_FOCUS; }

// Widgets with an explicit order come before those without, lower numbers first, and equal ones
// fall back to list index. Orders 5, 2 and none are visited as 2, 5, none. Distinct indexes leave
// no ties, which GUI_MOVEFOCUS needs to reach each widget.
bool GUI_TABORDERBEFORE(const WIDGET_STRUCT_* a, int64_t aindex, const WIDGET_STRUCT_* b, int64_t bindex) {
  if (!a || !b) return false;
  if (a->HASTABORDER && !b->HASTABORDER) return true;
  if (!a->HASTABORDER && b->HASTABORDER) return false;
  if (a->HASTABORDER && a->TABORDER != b->TABORDER) return a->TABORDER < b->TABORDER;
  return aindex < bindex;
}

// Finds the first, last, next and previous tab stops in one walk without sorting, then picks one
// and wraps at the ends.
void GUI_MOVEFOCUS(bool backward) {
  WIDGET_STRUCT_* focus = nullptr;
  int64_t f = -1;
  int64_t index = 0;
  // The focus is looked up by address in the list, so one that is no longer there counts as no
  // focus. Its index is needed for the comparisons below.
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT, ++index)
    if (q == WIDGET_FOCUS) {
      focus = q;
      f = index;
      break;
    }
  WIDGET_STRUCT_* first = nullptr;
  WIDGET_STRUCT_* last = nullptr;
  WIDGET_STRUCT_* next = nullptr;
  WIDGET_STRUCT_* previous = nullptr;
  int64_t firsti = 0, lasti = 0, nexti = 0, previ = 0;
  index = 0;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT, ++index) {
    if (q->NOTABSTOP || !GUI_CANFOCUS(q)) continue;
    if (!first || GUI_TABORDERBEFORE(q, index, first, firsti)) first = q, firsti = index;
    if (!last || GUI_TABORDERBEFORE(last, lasti, q, index)) last = q, lasti = index;
    // The focused widget is skipped only after it was considered for first and last, so a sole tab
    // stop wraps to itself.
    if (!focus || q == focus) continue;
    // Keeps the nearest widget after the focus. With A and C unordered and B at order 1, the
    // sequence is B, A, C: from A next is C, and from C there is none, so B follows by wrapping.
    if (GUI_TABORDERBEFORE(focus, f, q, index) && (!next || GUI_TABORDERBEFORE(q, index, next, nexti)))
      next = q, nexti = index;
    if (GUI_TABORDERBEFORE(q, index, focus, f) && (!previous || GUI_TABORDERBEFORE(previous, previ, q, index)))
      previous = q, previ = index;
  }
  WIDGET_STRUCT_* result = nullptr;
  if (!first)
    result = nullptr;
  else if (!focus)
    result = backward ? last : first;
  else if (backward)
    result = previous ? previous : last;
  else
    result = next ? next : first;
  GUI_SETFOCUS(result);
}

void GUI_SETTABSTOP(WIDGET_STRUCT_* w, int64_t tabstop) {
  if (w) w->NOTABSTOP = tabstop ? 0 : -1;
}

bool GUI_GETTABSTOP(const WIDGET_STRUCT_* w) { return w && !w->NOTABSTOP; }

bool GUI_SETTABORDER(WIDGET_STRUCT_* w, int64_t order) {
  if (!w) return false;
  // Order 0 is a valid position; a negative order removes the widget from the ordered group.
  w->HASTABORDER = order >= 0 ? -1 : 0;
  w->TABORDER = order >= 0 ? order : 0;
  return true;
}

bool GUI_GETTABORDER(const WIDGET_STRUCT_* w, int64_t* order) {
  const bool set = w && w->HASTABORDER;
  if (order) *order = set ? w->TABORDER : 0;
  return set;
}

bool GUI_SETDEFAULTACTION(WIDGET_STRUCT_* w, int64_t value) {
  // A widget without an ACTIVATE procedure could not answer the key, so it is refused. Several
  // widgets may hold the role; the first ready one in the list wins.
  if (!w || !w->ACTIVATE) return false;
  w->DEFAULTACTION = value ? -1 : 0;
  return true;
}

bool GUI_GETDEFAULTACTION(const WIDGET_STRUCT_* w) { return w && w->DEFAULTACTION; }

bool GUI_SETCANCELACTION(WIDGET_STRUCT_* w, int64_t value) {
  if (!w || !w->ACTIVATE) return false;
  w->CANCELACTION = value ? -1 : 0;
  return true;
}

bool GUI_GETCANCELACTION(const WIDGET_STRUCT_* w) { return w && w->CANCELACTION; }

bool GUI_ISKEYBOARDNAVIGATIONACTIVE() { return GUI_KEYBOARDFOCUSVISIBLE != 0; }

bool GUI_KEYBOARDNAVIGATIONREQUESTED() {
  static constexpr int64_t keys[] = {GUI_KEYTAB,  GUI_KEYUP,     GUI_KEYDOWN,     GUI_KEYLEFT,
                                     GUI_KEYRIGHT, GUI_KEYHOME,  GUI_KEYEND,      GUI_KEYPAGEUP,
                                     GUI_KEYPAGEDOWN, GUI_KEYENTER, GUI_KEYSPACE, GUI_KEYALT};
  for (int64_t k : keys)
    if (INPUT_KEYPRESSEVENT(k)) return true;
  return false;
}

void GUI_UPDATEFOCUSCUEMODE(int64_t buttons) {
  // Reacts to the moment a button goes down, so GUI_PREVIOUSMOUSEBUTTONS must still hold the
  // earlier state. The key test comes second, so a key and a click together leave the cue on.
  if (buttons != 0 && GUI_PREVIOUSMOUSEBUTTONS == 0) GUI_KEYBOARDFOCUSVISIBLE = 0;
  if (GUI_KEYBOARDNAVIGATIONREQUESTED()) GUI_KEYBOARDFOCUSVISIBLE = -1;
}

bool GUI_CARETBLINKVISIBLE(double seconds) {
  // Written as a negated range so that NaN is refused too. The upper limit is 2^52, from which a
  // double has no fractional part left to blink with.
  if (!(seconds >= 0.0 && seconds < 4503599627370496.0)) return false;
  // Shown during the first half of each second: 3.25 is visible, 3.75 is not.
  return seconds - std::floor(seconds) < 0.5;
}

// A modal root takes precedence, then the window holding the focus, then the last visible and
// enabled window in the list. The result is null when none of these exists.
WIDGET_STRUCT_* GUI_DIALOGACTIONSCOPE() {
  if (WIDGET_MODAL_ROOT) return WIDGET_MODAL_ROOT;
  if (WIDGET_STRUCT_* owner = GUI_FINDOWNINGWINDOW(WIDGET_FOCUS)) return owner;
  WIDGET_STRUCT_* last = nullptr;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT)
    if (q->ISWINDOW && q->EFFECTIVEVISIBLE && q->EFFECTIVEENABLED) last = q;
  return last;
}

// The candidate may still be activated by its dialog key: a dialog opened
// since the last drawing has not been seen, and a key cannot answer it yet.
static bool actionReady(WIDGET_STRUCT_* w, bool wantdefault) {
  return (wantdefault ? w->DEFAULTACTION : w->CANCELACTION) && w->ACTIVATE && guiWidgetLive(w) &&
         seenByLastDrawing(w);
}

WIDGET_STRUCT_* GUI_FINDDIALOGACTION(bool wantdefault, WIDGET_STRUCT_* scope) {
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT)
    if (actionReady(q, wantdefault) && GUI_ISWITHINTREE(q, scope)) return q;
  return nullptr;
}

bool GUI_UNMODIFIEDKEYPRESS(int64_t scancode) {
  // A single press with Ctrl, Alt or Shift is enough to answer false, so Ctrl+Enter does not act
  // as Enter.
  return INPUT_KEYPRESSEVENT(scancode) && !INPUT_MODIFIEDKEYPRESSEVENT(scancode, GUI_MODCTRL) &&
         !INPUT_MODIFIEDKEYPRESSEVENT(scancode, GUI_MODALT) && !INPUT_MODIFIEDKEYPRESSEVENT(scancode, GUI_MODSHIFT);
}

void GUI_CAPTUREDIALOGACTIONS(WIDGET_STRUCT_* scope, WIDGET_STRUCT_* focused, GUIDIALOGCAPTURE* capture) {
  GUIDIALOGCAPTURE c{};
  c.SCOPE = scope;
  // The id is kept beside the pointer so that the dispatch can tell this widget from another one
  // later found at the same address.
  c.SCOPEID = scope ? scope->REGISTRYID : 0;
  c.ENTERCONSUMED = focused && focused->CONSUMESENTER ? -1 : 0;
  c.ESCAPECONSUMED = focused && focused->CONSUMESESCAPE ? -1 : 0;
  c.ENTERPLAIN = GUI_UNMODIFIEDKEYPRESS(GUI_KEYENTER) ? -1 : 0;
  c.ESCAPEPLAIN = GUI_UNMODIFIEDKEYPRESS(GUI_KEYESCAPE) ? -1 : 0;
  // No candidate is sought when the focused widget uses the key itself, as a field taking Enter
  // for a new line would.
  if (c.ENTERPLAIN && !c.ENTERCONSUMED) {
    c.DEFAULTCANDIDATE = GUI_FINDDIALOGACTION(true, scope);
    c.DEFAULTID = c.DEFAULTCANDIDATE ? c.DEFAULTCANDIDATE->REGISTRYID : 0;
  }
  if (c.ESCAPEPLAIN && !c.ESCAPECONSUMED) {
    c.CANCELCANDIDATE = GUI_FINDDIALOGACTION(false, scope);
    c.CANCELID = c.CANCELCANDIDATE ? c.CANCELCANDIDATE->REGISTRYID : 0;
  }
  *capture = c;
}

// Activates a captured candidate when it, and its scope, are still what they
// were before the widgets ran.
static void activateCaptured(const GUIDIALOGCAPTURE& c, WIDGET_STRUCT_* candidate, int64_t id, bool wantdefault) {
  if (!GUI_ISSAMEREGISTEREDWIDGET(candidate, id)) return;
  if (c.SCOPE && (!GUI_ISSAMEREGISTEREDWIDGET(c.SCOPE, c.SCOPEID) || !GUI_ISWITHINTREE(candidate, c.SCOPE))) return;
  // Tested again because the widgets ran in between and may have disabled the candidate or taken
  // away its role.
  if (!actionReady(candidate, wantdefault)) return;
  candidate->ACTIVATE(candidate);
}

void GUI_DISPATCHDIALOGACTION(const GUIDIALOGCAPTURE& c) {
  if (c.ENTERPLAIN && !c.ENTERCONSUMED) {
    activateCaptured(c, c.DEFAULTCANDIDATE, c.DEFAULTID, true);
    // Enter goes first and ends the dispatch even if nothing was activated, so Enter and Escape
    // arriving together do not both act.
    return;
  }
  if (c.ESCAPEPLAIN && !c.ESCAPECONSUMED) activateCaptured(c, c.CANCELCANDIDATE, c.CANCELID, false);
}

void GUI_SETMNEMONIC(WIDGET_STRUCT_* w, int64_t scancode) {
  // A code outside 0 to 255 is stored as 0, which means no mnemonic.
  if (w) w->MNEMONIC = (scancode >= 0 && scancode <= 255) ? scancode : 0;
}

bool GUI_SETMNEMONICTARGET(WIDGET_STRUCT_* w, WIDGET_STRUCT_* target) {
  if (!GUI_ISWIDGETREGISTERED(w)) return false;
  // A null target is accepted and removes the link; the widget itself is not, since its own
  // activation covers that case.
  if (target && (target == w || !GUI_ISWIDGETREGISTERED(target))) return false;
  w->MNEMONICTARGET = target;
  return true;
}

WIDGET_STRUCT_* GUI_GETMNEMONICTARGET(WIDGET_STRUCT_* w) {
  if (!GUI_ISWIDGETREGISTERED(w)) return nullptr;
  // This getter also writes: a target that is no longer registered is cleared from the widget.
  if (w->MNEMONICTARGET && !GUI_ISWIDGETREGISTERED(w->MNEMONICTARGET)) w->MNEMONICTARGET = nullptr;
  return w->MNEMONICTARGET;
}

int64_t GUI_MNEMONICSCANCODE(int64_t c) {
  // Folds lower case to upper, so 's' becomes 'S', found at index 1 of the second row: 30 + 1 =
  // 31. Digits run from '1' at 2 to '9' at 10, with '0' after them at 11. Anything else gives 0.
  if (c >= 'a' && c <= 'z') c -= 32;
  if (c >= '1' && c <= '9') return c - '1' + 2;
  if (c == '0') return 11;
  // The keys of the US layout's three letter rows, each row left to right.
  static constexpr const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int64_t rowStart[] = {16, 30, 44};
  for (int64_t r = 0; r < 3; ++r)
    for (int64_t i = 0; rows[r][i]; ++i)
      if (rows[r][i] == c) return rowStart[r] + i;
  return 0;
}

// Strips the markers and reports the first usable one. "&Save && E&xit" gives "Save & Exit", code
// 31 and position 0; the later marker before x is dropped without effect.
bool GUI_PARSEMNEMONICCAPTION(std::string_view caption, std::string* display, int64_t* scancode, int64_t* position) {
  std::string out;
  int64_t code = 0, at = -1;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
      continue;
    }
    if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      ++i;
      continue;
    }
    // A marker before a character without a scan code is dropped and leaves code at 0, so a later
    // marker can still count. A marker at the very end is dropped too.
    if (code == 0 && i + 1 < caption.size()) {
      const int64_t key = GUI_MNEMONICSCANCODE(static_cast<unsigned char>(caption[i + 1]));
      if (key != 0) {
        code = key;
        // The marked character is not appended yet, so the current length is its byte offset in
        // the display text.
        at = static_cast<int64_t>(out.size());
      }
    }
  }
  if (display) *display = std::move(out);
  if (scancode) *scancode = code;
  if (position) *position = at;
  return code != 0;
}

void GUI_RENDERMNEMONICUNDERLINE(const WIDGET_STRUCT_* w, std::string_view text, int64_t x, int64_t y,
                                 int64_t height) {
  // The line is drawn at row height - 3, so a lower box would put it above its own top.
  if (!w || w->MNEMONIC == 0 || text.empty() || height < 3) return;
  for (size_t i = 0; i < text.size(); ++i) {
    // Matches by scan code, so either case of the letter qualifies, and the first match is the one
    // underlined.
    if (GUI_MNEMONICSCANCODE(static_cast<unsigned char>(text[i])) != w->MNEMONIC) continue;
    const int64_t x0 = x + BACKEND_GETTEXTWIDTH(text.substr(0, i));
    const int64_t w1 = BACKEND_GETTEXTWIDTH(text.substr(i, 1));
    if (w1 < 1) return;
    BACKEND_LINE(x0, y + height - 3, x0 + w1 - 1, y + height - 3, THEME_GETCLASSICCOLOR(0));
    return;
  }
}

WIDGET_STRUCT_* GUI_FINDMNEMONICSOURCE(WIDGET_STRUCT_** target) {
  if (target) *target = nullptr;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) {
    // The search goes on past widgets that fail a test, so several may share a letter as long as
    // one is usable.
    if (q->MNEMONIC == 0 || !guiWidgetLive(q) || !INPUT_ALTSHORTCUTPRESSED(q->MNEMONIC)) continue;
    WIDGET_STRUCT_* t = GUI_GETMNEMONICTARGET(q);
    // A widget with a target passes the focus on and need not be focusable itself, but both must
    // belong to the same window. Without a target it must be able to take focus and activate.
    const bool source = t ? GUI_CANFOCUS(t) && GUI_FINDOWNINGWINDOW(t) == GUI_FINDOWNINGWINDOW(q)
                          : q->ACTIVATE && GUI_CANFOCUS(q);
    if (source) {
      if (target) *target = t;
      return q;
    }
  }
  return nullptr;
}

void guiCaptureMnemonic(GUIMNEMONICCAPTURE* capture) {
  GUIMNEMONICCAPTURE c{};
  c.SOURCE = GUI_FINDMNEMONICSOURCE(&c.TARGET);
  c.SOURCEID = c.SOURCE ? c.SOURCE->REGISTRYID : 0;
  c.MNEMONIC = c.SOURCE ? c.SOURCE->MNEMONIC : 0;
  c.TARGETID = c.TARGET ? c.TARGET->REGISTRYID : 0;
  *capture = c;
}

void guiDispatchMnemonic(const GUIMNEMONICCAPTURE& c) {
  WIDGET_STRUCT_* source = c.SOURCE;
  // Repeats the tests of the capture, because the widgets ran in between and may have removed,
  // hidden or relabelled the source.
  if (!source || !GUI_ISSAMEREGISTEREDWIDGET(source, c.SOURCEID) || source->MNEMONIC != c.MNEMONIC ||
      !guiWidgetLive(source) || !INPUT_ALTSHORTCUTPRESSED(source->MNEMONIC))
    return;
  if (c.TARGET) {
    WIDGET_STRUCT_* t = c.TARGET;
    if (GUI_ISSAMEREGISTEREDWIDGET(t, c.TARGETID) && source->MNEMONICTARGET == t && GUI_CANFOCUS(t) &&
        GUI_FINDOWNINGWINDOW(t) == GUI_FINDOWNINGWINDOW(source)) {
      GUI_KEYBOARDFOCUSVISIBLE = -1;
      GUI_SETFOCUS(t);
    }
    // A captured target that no longer qualifies ends the matter; the source is not activated in
    // its place.
    return;
  }
  // Requires that the source still has no target, as when it was captured. Focus moves before
  // ACTIVATE runs, so the procedure sees the source focused.
  if (!source->MNEMONICTARGET && source->ACTIVATE && GUI_CANFOCUS(source)) {
    GUI_KEYBOARDFOCUSVISIBLE = -1;
    GUI_SETFOCUS(source);
    source->ACTIVATE(source);
  }
}
