// The update pass, pointer routing, bringing a window to the front and
// layout resolution.
#include "gui/core/update.h"

#include <utility>

#include "gui/core/anchors.h"
#include "gui/core/coreinternal.h"
#include "gui/core/cursor.h"
#include "gui/core/damage.h"
#include "gui/core/focus.h"
#include "gui/core/navigation.h"
#include "gui/core/render.h"
#include "gui/core/responsivewindows.h"
#include "gui/core/wide.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/responsive.h"

// Runs one update pass: it takes in input and viewport size, resolves the layout, routes the
// pointer, calls the widgets' UPDATE callbacks and then dispatches dialog and mnemonic actions.
// Hit tests and focus checks rely on the absolute positions and effective flags that
// GUI_RESOLVELAYOUT writes, so geometry changes need a resolution before them. The widget list is
// also the stacking order, and a later widget wins a hit test. Callbacks may remove widgets, so
// the chosen targets are remembered together with their registry ids, and raising a window during
// the walk is put off until the end of the pass.
int64_t GUI_PREVIOUSMOUSEBUTTONS = 0;
WIDGET_STRUCT_* GUI_LASTUPDATECURSORTARGET = nullptr;
// Guards the cursor target and pointer position kept from the last pass. Each layout resolution
// clears it, since widgets may have moved under the pointer.
int64_t GUI_LASTUPDATEPOINTERDETAILSVALID = 0;
int64_t GUI_LASTUPDATEPOINTERX = -1, GUI_LASTUPDATEPOINTERY = -1;
GUIINPUTROUTEPROC GUI_INPUTROUTEHANDLER = nullptr;
int64_t GUI_INPUTROUTECONTEXT = 0;
int64_t GUI_VIEWPORTWIDTH = 1, GUI_VIEWPORTHEIGHT = 1;
// Set between GUI_PREPAREUPDATEFRAME and the next update, which consumes it.
int64_t GUI_PREPAREDVIEWPORTVALID = 0;
int64_t GUI_PREPAREDVIEWPORTCHANGED = 0;
int64_t GUI_UPDATERESTARTCOUNT = 0;

// Coordinates are summed in the wide type and held to the int64 range, so extreme positions stick
// at the limit instead of wrapping to the other side.
static int64_t saturatingAdd(int64_t a, int64_t b) { return GUI_NARROW(GUIWIDE(a) + b); }
static int64_t saturatingSub(int64_t a, int64_t b) { return GUI_NARROW(GUIWIDE(a) - b); }

void GUI_INVALIDATEPOINTERDETAILSSNAPSHOT() { GUI_LASTUPDATEPOINTERDETAILSVALID = 0; }
void GUI_INVALIDATELASTUPDATEPOINTERDETAILS() { GUI_INVALIDATEPOINTERDETAILSSNAPSHOT(); }

// Tests the effective flags, so a change to VISIBLE or ENABLED counts here only after the layout
// has been resolved.
bool guiWidgetLive(WIDGET_STRUCT_* w) {
  return w && w->EFFECTIVEVISIBLE && w->EFFECTIVEENABLED && GUI_ISWITHINTREE(w, WIDGET_MODAL_ROOT);
}

// Lets a caller learn about a viewport change before the update itself. The answer is sticky: a
// second call before the update still reports a change seen by the first, because
// GUI_PREPAREDVIEWPORTCHANGED is folded into it.
bool GUI_PREPAREUPDATEFRAME() {
  BACKEND_POLLRESPONSIVEDISPLAY();
  const int64_t oldw = GUI_VIEWPORTWIDTH, oldh = GUI_VIEWPORTHEIGHT;
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  GUI_SETVIEWPORTSIZE(w, h);
  const bool changed = GUI_VIEWPORTWIDTH != oldw || GUI_VIEWPORTHEIGHT != oldh || GUI_PREPAREDVIEWPORTCHANGED;
  GUI_PREPAREDVIEWPORTCHANGED = changed ? -1 : 0;
  GUI_PREPAREDVIEWPORTVALID = -1;
  return changed;
}

void GUI_SETVIEWPORTSIZE(int64_t width, int64_t height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (width == GUI_VIEWPORTWIDTH && height == GUI_VIEWPORTHEIGHT) return;
  GUI_VIEWPORTWIDTH = width;
  GUI_VIEWPORTHEIGHT = height;
  // Keeps a change made after the frame was prepared, so that another prepare call still reports
  // it.
  if (GUI_PREPAREDVIEWPORTVALID) GUI_PREPAREDVIEWPORTCHANGED = -1;
  GUI_APPLYREACTIVELAYOUT();
}

void GUI_GETVIEWPORTSIZE(int64_t* width, int64_t* height) {
  if (width) *width = GUI_VIEWPORTWIDTH;
  if (height) *height = GUI_VIEWPORTHEIGHT;
}

void GUI_SETINPUTROUTEHANDLER(GUIINPUTROUTEPROC handler, int64_t context) {
  GUI_INPUTROUTEHANDLER = handler;
  GUI_INPUTROUTECONTEXT = context;
}

// Each widget adds up its own parent chain, so parents need not come before their children in the
// list. A child at Y 50 in a parent at Y 100 scrolled by 30, with a pan of 20, gets 50 + 70 - 20 =
// 100.
void GUI_RESOLVELAYOUT() {
  GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  constexpr int64_t lowest = -2147483648LL;
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
    int64_t x = w->X, y = w->Y, visible = w->VISIBLE, enabled = w->ENABLED;
    int64_t ancestors = 0;
    GUI_WALKPARENTS(
        w, false,
        [&](WIDGET_STRUCT_* a) {
          x = saturatingAdd(x, a->X);
          y = saturatingAdd(y, saturatingSub(a->Y, a->SCROLLY));
          visible &= a->VISIBLE;
          enabled &= a->ENABLED;
          if (a->DISABLESDESCENDANTS) enabled = 0;
          return false;
        },
        &ancestors);
    // A chain that reaches the walk limit may have an incomplete sum, so the widget is treated as
    // hidden and disabled.
    if (ancestors >= GUI_MAXPARENTWALK) visible = enabled = 0;
    // The pan is taken off once per widget, after the walk; inside the walk it would count once
    // for each ancestor.
    y = saturatingSub(y, GUI_RESPONSIVEPANY);
    if (y < lowest) y = lowest;
    w->ABSX = x;
    w->ABSY = y;
    w->EFFECTIVEVISIBLE = visible;
    w->EFFECTIVEENABLED = enabled;
  }
  // This must follow the loop, because the regions are cut from the absolute positions of
  // ancestors as well.
  GUI_PUBLISHSOFTKEYBOARDREGIONS();
}

void GUI_SYNCHRONIZELAYOUT() { GUI_RESOLVELAYOUT(); }
void GUI_REFRESHLAYOUT() { GUI_RESOLVELAYOUT(); }

// The right and bottom edges are exclusive: a widget at 10 with width 5 covers 10 to 14. A
// negative size is turned round by swapping the edges, and a size of 0 contains no point.
bool GUI_POINTWITHINWIDGET(const WIDGET_STRUCT_* w, int64_t x, int64_t y) {
  if (!w) return false;
  int64_t left = w->ABSX, top = w->ABSY;
  int64_t right = saturatingAdd(left, w->WIDTH), bottom = saturatingAdd(top, w->HEIGHT);
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return left <= x && x < right && top <= y && y < bottom;
}

// The walk stops at the first clipping ancestor that excludes the point. Reaching the top is
// required too, so a chain that is too deep counts as a miss.
bool GUI_POINTWITHINPARENTCLIENTS(WIDGET_STRUCT_* w, int64_t x, int64_t y) {
  if (!w) return false;
  if (w->UNCLIPPED) return true;
  bool inside = true;
  const GUIPARENTWALKEND end = GUI_WALKPARENTS(w, false, [&](WIDGET_STRUCT_* a) {
    if (!a->CLIPCHILDREN) return false;
    const int64_t left = saturatingAdd(a->ABSX, a->CLIENTINSETS[0]);
    const int64_t top = saturatingAdd(a->ABSY, a->CLIENTINSETS[1]);
    const int64_t right = saturatingSub(saturatingAdd(a->ABSX, a->WIDTH), a->CLIENTINSETS[2]);
    const int64_t bottom = saturatingSub(saturatingAdd(a->ABSY, a->HEIGHT), a->CLIENTINSETS[3]);
    inside = left <= x && x < right && top <= y && y < bottom;
    return !inside;
  });
  return inside && end == GUIWALK_TOP;
}

static bool hitsAt(WIDGET_STRUCT_* w, int64_t x, int64_t y) {
  return GUI_POINTWITHINWIDGET(w, x, y) && GUI_POINTWITHINPARENTCLIENTS(w, x, y);
}

// The loop does not stop at the first hit: the last match in the list is the one in front.
WIDGET_STRUCT_* GUI_FINDTOPMOSTWINDOWAT(int64_t x, int64_t y) {
  WIDGET_STRUCT_* top = nullptr;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT)
    if (q->ISWINDOW && guiWidgetLive(q) && hitsAt(q, x, y)) top = q;
  return top;
}

// Finds both targets in one walk, with the last match winning. A widget counts only if its owning
// window is the topmost one at the point, so widgets of a covered window are not reached; where no
// window lies, just widgets without an owning window qualify. POINTEREVERYWHERE skips the window
// and bounds tests. The pointer target must be enabled and have an UPDATE callback, while a
// disabled widget can still supply the cursor.
void GUI_FINDTOPMOSTPOINTERTARGETS(int64_t x, int64_t y, WIDGET_STRUCT_** pointer, WIDGET_STRUCT_** cursor,
                                   bool wantpointer, bool wantcursor) {
  if (pointer) *pointer = nullptr;
  if (cursor) *cursor = nullptr;
  wantpointer = wantpointer && pointer;
  wantcursor = wantcursor && cursor;
  if (!wantpointer && !wantcursor) return;
  WIDGET_STRUCT_* top = GUI_FINDTOPMOSTWINDOWAT(x, y);
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) {
    if (!q->EFFECTIVEVISIBLE || !GUI_ISWITHINTREE(q, WIDGET_MODAL_ROOT)) continue;
    if (!q->POINTEREVERYWHERE && (GUI_FINDOWNINGWINDOW(q) != top || !hitsAt(q, x, y))) continue;
    const bool hookSays = !q->HITTEST || q->HITTEST(q, x, y);
    if (wantpointer && q->UPDATE && q->EFFECTIVEENABLED && hookSays) *pointer = q;
    if (wantcursor && hookSays) *cursor = q;
  }
}

WIDGET_STRUCT_* GUI_FINDTOPMOSTPOINTERWIDGET(int64_t x, int64_t y) {
  WIDGET_STRUCT_* target = nullptr;
  GUI_FINDTOPMOSTPOINTERTARGETS(x, y, &target, nullptr, true, false);
  return target;
}

WIDGET_STRUCT_* GUI_FINDTOPMOSTCURSORWIDGET(int64_t x, int64_t y) {
  WIDGET_STRUCT_* target = nullptr;
  GUI_FINDTOPMOSTPOINTERTARGETS(x, y, nullptr, &target, false, true);
  return target;
}

// With a scope the widget must lie in that tree; without one, only widgets outside every window
// qualify. The last match wins.
WIDGET_STRUCT_* GUI_FINDGLOBALKEYBOARDWIDGET(WIDGET_STRUCT_* scope) {
  WIDGET_STRUCT_* found = nullptr;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) {
    if (!q->GLOBALKEYBOARD || !q->UPDATE || !guiWidgetLive(q)) continue;
    if (scope ? GUI_ISWITHINTREE(q, scope) : GUI_FINDOWNINGWINDOW(q) == nullptr) found = q;
  }
  return found;
}

bool GUI_ISPOINTERTARGET(const WIDGET_STRUCT_* w) { return w && w == WIDGET_LAST_POINTER_TARGET; }

bool GUI_ISPOINTERTARGETAT(const WIDGET_STRUCT_* w, int64_t x, int64_t y) {
  return w && GUI_FINDTOPMOSTPOINTERWIDGET(x, y) == w;
}

static std::string nameOf(const WIDGET_STRUCT_* w) { return w ? std::string(GUITEXT_VIEW(w->NAME)) : std::string(); }

std::string GUI_GETPOINTERWIDGETNAMEAT(int64_t x, int64_t y) {
  GUI_RESOLVELAYOUT();
  return nameOf(GUI_FINDTOPMOSTPOINTERWIDGET(x, y));
}

// A caller whose layout is current passes resolved as true. That saves the resolution and also
// keeps the snapshot of the last pass, which a resolution would void.
void GUI_GETPOINTERDETAILSAT(int64_t x, int64_t y, std::string* name, int64_t* style, bool resolved) {
  if (name) name->clear();
  if (style) *style = 0;
  if (!resolved) GUI_RESOLVELAYOUT();
  WIDGET_STRUCT_* pointer = nullptr;
  WIDGET_STRUCT_* cursor = nullptr;
  GUI_FINDTOPMOSTPOINTERTARGETS(x, y, &pointer, &cursor, true, GUI_SOFTWAREMOUSECURSORENABLED != 0);
  if (name) *name = nameOf(pointer);
  if (style && x >= 0 && y >= 0) *style = GUI_MOUSECURSORSTYLEFORWIDGET(cursor);
}

// Answers from the last pass without a new hit test. False means the snapshot no longer holds, and
// the outputs are then empty and 0.
bool GUI_GETLASTUPDATEPOINTERDETAILS(std::string* name, int64_t* style) {
  if (name) name->clear();
  if (style) *style = 0;
  if (!GUI_LASTUPDATEPOINTERDETAILSVALID) return false;
  if (name) *name = nameOf(WIDGET_LAST_POINTER_TARGET);
  if (style && GUI_LASTUPDATEPOINTERX >= 0 && GUI_LASTUPDATEPOINTERY >= 0)
    *style = GUI_MOUSECURSORSTYLEFORWIDGET(GUI_LASTUPDATECURSORTARGET);
  return true;
}

// The capturing widget may have been removed, so the registry is asked before its name is read.
std::string GUI_GETPOINTERCAPTURENAME() {
  return GUI_ISWIDGETREGISTERED(WIDGET_POINTER_CAPTURE) ? nameOf(WIDGET_POINTER_CAPTURE) : std::string();
}

void GUI_BRINGTOFRONT(WIDGET_STRUCT_* w) {
  WIDGET_STRUCT_* root = GUI_FINDSTACKROOT(w);
  if (!root) return;
  // Relinking the list during the walk would make it skip or repeat widgets, so only the root is
  // noted. A later request in the same walk replaces an earlier one.
  if (GUI_UPDATEINPROGRESS) {
    GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
    WIDGET_PENDING_FRONT = root;
    return;
  }
  // The tree needs moving only if some outsider comes after one of its members. If all members
  // already stand at the end, nothing is relinked or repainted.
  bool seenMember = false, behind = false;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q && !behind; q = q->NEXT) {
    const bool member = GUI_ISWITHINTREE(q, root);
    if (member)
      seenMember = true;
    else if (seenMember)
      behind = true;
  }
  if (!behind) return;
  GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  int64_t px = 0, py = 0, pw = 0, ph = 0;
  if (root->RENDEROBSERVATION && GUI_GETRETAINEDPAINTBOUNDS(root, &px, &py, &pw, &ph)) {
    GUI_INVALIDATERECT(px, py, pw, ph);
    if (root->RETAINEDVISIBLE)
      GUI_INVALIDATERECT(root->RETAINEDPAINTX, root->RETAINEDPAINTY, root->RETAINEDPAINTWIDTH,
                         root->RETAINEDPAINTHEIGHT);
  } else {
    GUI_INVALIDATEALL();
  }
  WIDGET_STRUCT_* outsideHead = nullptr;
  WIDGET_STRUCT_* outsideTail = nullptr;
  WIDGET_STRUCT_* memberHead = nullptr;
  WIDGET_STRUCT_* memberTail = nullptr;
  // Splits the list in two while keeping the order within each part, so the stacking inside the
  // window survives. With R and r as members, the list R, A, r, B becomes A, B, R, r.
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q;) {
    WIDGET_STRUCT_* next = q->NEXT;
    q->NEXT = nullptr;
    WIDGET_STRUCT_*& head = GUI_ISWITHINTREE(q, root) ? memberHead : outsideHead;
    WIDGET_STRUCT_*& tail = (&head == &memberHead) ? memberTail : outsideTail;
    if (tail)
      tail->NEXT = q;
    else
      head = q;
    tail = q;
    q = next;
  }
  // There is at least one widget of each group: a member lay before an
  // outsider.
  outsideTail->NEXT = memberHead;
  WIDGET_LIST_HEAD = outsideHead;
  WIDGET_LIST_TAIL = memberTail;
  GUI_FORGETNAMEINDEX();
}

// Pointer routing of one pass: the widget that sees the pointer this frame.
static WIDGET_STRUCT_* routePointer(int64_t x, int64_t y, int64_t buttons, int64_t activity) {
  WIDGET_STRUCT_* target = nullptr;
  if (WIDGET_POINTER_CAPTURE) {
    // The pressed widget keeps the pointer until every button is up and sees
    // that release wherever it happens.
    target = WIDGET_POINTER_CAPTURE;
    if (buttons == 0) WIDGET_POINTER_CAPTURE = nullptr;
    return target;
  }
  // One hit test serves both the routing and the snapshot that GUI_GETLASTUPDATEPOINTERDETAILS
  // reads.
  if (activity == 2 && buttons == 0) {
    WIDGET_STRUCT_* cursor = nullptr;
    GUI_FINDTOPMOSTPOINTERTARGETS(x, y, &target, &cursor, true, GUI_SOFTWAREMOUSECURSORENABLED != 0);
    GUI_LASTUPDATECURSORTARGET = cursor;
    GUI_LASTUPDATEPOINTERDETAILSVALID = -1;
    GUI_LASTUPDATEPOINTERX = x;
    GUI_LASTUPDATEPOINTERY = y;
  } else {
    target = GUI_FINDTOPMOSTPOINTERWIDGET(x, y);
  }
  // This is the first press after all buttons were up. Raising the window changes the stacking, so
  // the layout is resolved and the hit test repeated before the capture is set. The raise takes
  // effect at once because the widget walk has not started yet.
  if (buttons != 0 && GUI_PREVIOUSMOUSEBUTTONS == 0) {
    if (target && GUI_FINDOWNINGWINDOW(target)) {
      GUI_BRINGTOFRONT(target);
      GUI_RESOLVELAYOUT();
      target = GUI_FINDTOPMOSTPOINTERWIDGET(x, y);
    }
    if (target) {
      WIDGET_POINTER_CAPTURE = target;
      if (target->FOCUSABLE) {
        // A tap beside a text field while its on-screen keyboard is up must
        // not take the keyboard away from it.
        const bool keepTextFocus = WIDGET_FOCUS && WIDGET_FOCUS->WANTSSOFTKEYBOARD && !target->WANTSSOFTKEYBOARD &&
                                   BACKEND_SOFTKEYBOARDACTIVE();
        if (!keepTextFocus) GUI_SETFOCUS(target);
        if (target->WANTSSOFTKEYBOARD) BACKEND_SETSOFTKEYBOARD(true);
      } else {
        // A press on a widget that cannot take focus clears the focus; a press that hits no widget
        // leaves it as it is.
        GUI_SETFOCUS(nullptr);
      }
    }
  } else if (buttons != 0 && GUI_PREVIOUSMOUSEBUTTONS != 0) {
    // A press that began outside every widget gives no widget the pointer
    // until all buttons are up.
    target = nullptr;
  }
  return target;
}

// The widget walk: every widget once, restarting from the head when a
// callback removed the widget it ran for.
static void walkWidgets(WIDGET_STRUCT_* target, int64_t targetid, WIDGET_STRUCT_* focused, int64_t focusedid,
                        WIDGET_STRUCT_* global, int64_t globalid) {
  GUI_UPDATEINPROGRESS = -1;
  GUI_UPDATERESTARTCOUNT = 0;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) q->UPDATEMARK = 0;
  WIDGET_STRUCT_* w = WIDGET_LIST_HEAD;
  while (w) {
    // After a restart the marks let the walk pass over widgets that have already had their turn,
    // so no callback runs twice in a pass.
    if (w->UPDATEMARK) {
      w = w->NEXT;
      continue;
    }
    w->UPDATEMARK = 1;
    // These are read before the callback, which may remove the widget. The id also tells a new
    // widget at the same address from the old one.
    const int64_t id = w->REGISTRYID;
    const uint64_t serial = GUI_REGISTRYMUTATIONSERIAL;
    const int64_t x = w->X, y = w->Y, width = w->WIDTH, height = w->HEIGHT;
    const int64_t visible = w->VISIBLE, enabled = w->ENABLED;
    if (guiWidgetLive(w)) {
      const bool pointer = w == target && id == targetid;
      const bool keyboard = (w == focused && id == focusedid) || (w == global && id == globalid);
      // Input is masked for each widget: the pointer is open to the target alone, and the keys to
      // the focused and the global keyboard widget. A matching address with another id gets
      // neither.
      INPUT_SETDISPATCHMASK(pointer ? -1 : 0, keyboard ? -1 : 0);
      if (w->UPDATE) w->UPDATE(w);
    } else if (w->CANCELINPUT) {
      w->CANCELINPUT(w);
    }
    // The serial is a quick first test, and the registry is searched only when it has changed. A
    // removed widget's NEXT cannot be followed, hence the restart from the head.
    if (GUI_REGISTRYMUTATIONSERIAL != serial && !GUI_ISSAMEREGISTEREDWIDGET(w, id)) {
      GUI_UPDATERESTARTCOUNT += 1;
      GUI_RESOLVELAYOUT();
      w = WIDGET_LIST_HEAD;
      continue;
    }
    // Resolving at once lets the widgets still to come in this walk see the new positions and
    // flags.
    if (w->X != x || w->Y != y || w->WIDTH != width || w->HEIGHT != height) {
      GUI_REBASEWIDGETLAYOUT(w);
      GUI_RESOLVELAYOUT();
    } else if (w->VISIBLE != visible || w->ENABLED != enabled) {
      GUI_RESOLVELAYOUT();
    }
    w = w->NEXT;
  }
  GUI_UPDATEINPROGRESS = 0;
}

// The id is stored with the pointer so that the walk can later tell whether it still means the
// same widget; it is 0 for none.
static WIDGET_STRUCT_* registeredOrNone(WIDGET_STRUCT_* w, int64_t* id) {
  *id = w ? w->REGISTRYID : 0;
  return w;
}

void GUI_UPDATEALL(int64_t a1, int64_t a2, int64_t useprepared, int64_t a4) {
  GUI_UPDATEALLWITHKEYBOARDLAYOUTSKIP(a1, a2, useprepared, a4, 0);
}

// Of the five arguments only useprepared has an effect.
void GUI_UPDATEALLWITHKEYBOARDLAYOUTSKIP(int64_t, int64_t, int64_t useprepared, int64_t, int64_t) {
  GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  GUI_LASTUPDATECURSORTARGET = nullptr;
  // A prepared frame has already polled the display and set the viewport, so both steps are
  // skipped. Asking for one without having prepared it falls back to the full path.
  const bool prepared = useprepared && GUI_PREPAREDVIEWPORTVALID;
  if (!prepared) BACKEND_POLLRESPONSIVEDISPLAY();
  INPUT_UPDATE();
  const int64_t activity = INPUT_FRAMEACTIVITYFLAGS();
  if (!prepared) {
    int64_t w = 0, h = 0;
    BACKEND_GETSIZE(&w, &h);
    GUI_SETVIEWPORTSIZE(w, h);
  }
  GUI_PREPAREDVIEWPORTVALID = 0;
  GUI_PREPAREDVIEWPORTCHANGED = 0;

  INPUT_SETDISPATCHMASK(-1, -1);
  const int64_t x = INPUT_MOUSEX(), y = INPUT_MOUSEY(), buttons = INPUT_MOUSEBUTTONS();
  GUI_UPDATEFOCUSCUEMODE(buttons);

  // Fitting comes before the resolution because it changes sizes and positions, and the focus step
  // comes after it because it reads ABSY. The second resolution is needed only if the pan or a
  // scroll changed.
  GUI_RESPONSIVEWINDOWSLAYOUT();
  GUI_RESOLVELAYOUT();
  if (GUI_RESPONSIVEFOCUSVISIBLE()) GUI_RESOLVELAYOUT();

  // Focus on a widget that can no longer hold it is dropped before input is routed. An open modal
  // root without any focus then has focus moved on its behalf.
  if (WIDGET_FOCUS && !GUI_CANFOCUS(WIDGET_FOCUS)) GUI_SETFOCUS(nullptr);
  if (WIDGET_MODAL_ROOT && !WIDGET_FOCUS) GUI_MOVEFOCUS(false);

  int64_t targetid = 0;
  WIDGET_STRUCT_* target = registeredOrNone(routePointer(x, y, buttons, activity), &targetid);
  WIDGET_LAST_POINTER_TARGET = target;

  // The pointer target is already fixed when the handler runs. The dispatch mask is opened again
  // afterwards, so the Tab test does not depend on what the handler left set.
  if (GUI_INPUTROUTEHANDLER) GUI_INPUTROUTEHANDLER(GUI_INPUTROUTECONTEXT);
  INPUT_SETDISPATCHMASK(-1, -1);

  if (INPUT_KEYPRESSEVENT(GUI_KEYTAB)) {
    const bool ctrl = INPUT_MODIFIEDKEYPRESSEVENT(GUI_KEYTAB, GUI_MODCTRL) != 0;
    const bool alt = INPUT_MODIFIEDKEYPRESSEVENT(GUI_KEYTAB, GUI_MODALT) != 0;
    const bool shift = INPUT_MODIFIEDKEYPRESSEVENT(GUI_KEYTAB, GUI_MODSHIFT) != 0;
    // A widget that consumes Tab keeps only the plain key. With Ctrl, Alt or Shift held, Tab still
    // moves the focus, so the keyboard can leave that widget.
    const bool stays = WIDGET_FOCUS && WIDGET_FOCUS->CONSUMESTAB && !ctrl && !alt && !shift;
    if (!stays) GUI_MOVEFOCUS(shift);
  }

  GUI_NAVIGATIONPREPARE();

  // The dialog, mnemonic and keyboard targets are settled before any callback runs, so a callback
  // that moves the focus does not redirect this frame's keys to another widget.
  GUIDIALOGCAPTURE dialog{};
  WIDGET_STRUCT_* scope = GUI_DIALOGACTIONSCOPE();
  int64_t globalid = 0, focusedid = 0;
  WIDGET_STRUCT_* global = registeredOrNone(GUI_FINDGLOBALKEYBOARDWIDGET(scope), &globalid);
  WIDGET_STRUCT_* focused = registeredOrNone(WIDGET_FOCUS, &focusedid);
  GUI_CAPTUREDIALOGACTIONS(scope, focused, &dialog);
  GUIMNEMONICCAPTURE mnemonic{};
  guiCaptureMnemonic(&mnemonic);

  walkWidgets(target, targetid, focused, focusedid, global, globalid);

  INPUT_SETDISPATCHMASK(-1, -1);
  // A callback may have hidden or disabled another widget (a dialog's
  // default button, a mnemonic's target): the walk resolves the layout only
  // for the widget whose own flags changed, so the effective flags the
  // dispatch tests are brought up to date first.
  if (dialog.DEFAULTCANDIDATE || dialog.CANCELCANDIDATE || mnemonic.SOURCE) GUI_RESOLVELAYOUT();
  GUI_DISPATCHDIALOGACTION(dialog);
  guiDispatchMnemonic(mnemonic);
  // A popup shown and focused by a callback still counts as hidden until the
  // layout is resolved: it keeps the focus it has just taken.
  if (WIDGET_FOCUS && !GUI_CANFOCUS(WIDGET_FOCUS)) GUI_REFRESHLAYOUT();
  if (WIDGET_FOCUS && !GUI_CANFOCUS(WIDGET_FOCUS)) GUI_SETFOCUS(nullptr);
  GUI_NAVIGATIONDISPATCH();
  // Stored after routing, which compares it with the current buttons to tell a new press from a
  // held one.
  GUI_PREVIOUSMOUSEBUTTONS = buttons;
  if (WIDGET_STRUCT_* front = WIDGET_PENDING_FRONT) {
    // Cleared first, and the walk is over, so GUI_BRINGTOFRONT now relinks the list instead of
    // noting the request again.
    WIDGET_PENDING_FRONT = nullptr;
    GUI_BRINGTOFRONT(front);
  }
}
