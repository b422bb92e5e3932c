// The combo box in the frame cycle: the key-handler wrapper, the pointer and
// wheel, the edit field, the type-ahead of the list-only style, the keys
// that open, close and move through the list, and where the list is placed.
//
// A user choice or edit calls the application's change procedure, which may
// remove the box (closing its dialog, say). Every such call is the last
// thing done to the record; after it the update goes on only while the
// widget is still the same registered widget holding the same record.
#include <string>

#include "gui/core/focus.h"
#include "gui/extra/combobox.h"
#include "gui/extra/comboboxinternal.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"

namespace {

// The most rows one update scrolls, in either direction; as a list holds at most 256 items, this
// still reaches from end to end.
constexpr int64_t WHEELLIMIT = 256;
// The longest pause between two keystrokes that still extend the same type-ahead prefix.
constexpr double TYPEAHEADSECONDS = 1.0;

bool pressed(int64_t scancode) { return INPUT_KEYPRESSEVENT(scancode) != 0; }
bool isItem(const COMBOBOXDATA* d, int64_t index) { return index >= 0 && index < d->ITEMCOUNT; }
// SIMPLESTYLE is tested first because style 1 has EDITABLE set as well.
int64_t styleOf(const COMBOBOXDATA* d) { return d->SIMPLESTYLE ? 1 : (d->EDITABLE ? 0 : 2); }

// Whether the update may go on after a call-out.
bool stillOurs(WIDGET_STRUCT_* w, int64_t id, const COMBOBOXDATA* d) {
  // The registry is asked before DATA is read, since w may no longer exist. The id tells this
  // widget from a later one at the same address.
  return GUI_ISSAMEREGISTEREDWIDGET(w, id) && w->DATA == d;
}

// A call-out happened and the box or its record is gone.
bool lost(bool calledout, WIDGET_STRUCT_* w, int64_t id, const COMBOBOXDATA* d) {
  return calledout && !stillOurs(w, id, d);
}

void caretToEnd(COMBOBOXDATA* d) { d->CARET = d->EDITTEXT.LENGTH; }

}  // namespace

// The rows and one pixel above and below them: 4 rows give 4 * 18 + 2 = 74.
int64_t COMBOBOX_POPUPHEIGHT(const COMBOBOXDATA* d, const WIDGET_STRUCT_* w) {
  return COMBOBOX_VISIBLEROWS(d, w) * COMBOBOX_ROWHEIGHT + 2;
}

// Places the list under the field, or above it when it would pass the screen's bottom and fits
// above. On a screen 600 high, a field at 560 of height 24 with a list of 74 would end at 658, so
// the list starts at 486. If neither side fits it stays below.
int64_t COMBOBOX_POPUPTOP(const WIDGET_STRUCT_* w, const COMBOBOXDATA* d) {
  const int64_t height = COMBOBOX_POPUPHEIGHT(d, w);
  int64_t screenwidth = 0, screenheight = 0;
  BACKEND_GETSIZE(&screenwidth, &screenheight);
  const int64_t below = w->ABSY + w->HEIGHT;
  if (below + height > screenheight && w->ABSY - height >= 0) return w->ABSY - height;
  return below;
}

// Answers an item index or one of the negative targets. The right and bottom edges are outside,
// and the list of a closed box is not looked at.
int64_t COMBOBOX_POINTERTARGET(const WIDGET_STRUCT_* w, const COMBOBOXDATA* d, int64_t x, int64_t y) {
  const bool inside = x >= w->ABSX && x < w->ABSX + w->WIDTH && y >= w->ABSY && y < w->ABSY + w->HEIGHT;
  const int64_t rows = COMBOBOX_VISIBLEROWS(d, w);
  if (d->SIMPLESTYLE) {
    if (!inside) return COMBOBOXTARGET_NONE;
    if (y < w->ABSY + COMBOBOX_ROWHEIGHT) return COMBOBOXTARGET_EDIT;
    // Rows start at pixel 19, so pixel 18 belongs to nothing. At 55 pixels below the top the
    // offset is 36 / 18 = 2, the third row shown.
    if (rows >= 1 && y >= w->ABSY + 19) {
      const int64_t offset = (y - w->ABSY - 19) / COMBOBOX_ROWHEIGHT;
      if (offset < rows && d->TOPINDEX + offset < d->ITEMCOUNT) return d->TOPINDEX + offset;
    }
    return COMBOBOXTARGET_NONE;
  }
  if (inside) {
    // In style 0 the rightmost 18 pixels are the button; in style 2 the whole field is.
    if (d->EDITABLE && x < w->ABSX + w->WIDTH - COMBOBOX_BUTTONWIDTH) return COMBOBOXTARGET_EDIT;
    return COMBOBOXTARGET_BUTTON;
  }
  if (!d->ISOPEN) return COMBOBOXTARGET_NONE;
  const int64_t top = COMBOBOX_POPUPTOP(w, d);
  // The list's border pixels give no target. With the list at 100, a pointer at 137 is in row (137
  // - 101) / 18 = 2 of those shown.
  if (x >= w->ABSX && x < w->ABSX + w->WIDTH && y >= top + 1 && y < top + 1 + COMBOBOX_ROWHEIGHT * rows) {
    const int64_t row = d->TOPINDEX + (y - top - 1) / COMBOBOX_ROWHEIGHT;
    if (row < d->ITEMCOUNT) return row;
  }
  return COMBOBOXTARGET_NONE;
}

// Typed text at the caret, then Backspace or Delete, then the caret keys
// while the list is closed. True when it called out.
bool COMBOBOX_EDITTEXTINPUT(WIDGET_STRUCT_* w, COMBOBOXDATA* d) {
  // The caret is brought into the text first because substr throws for a start past the end.
  if (d->CARET < 0) d->CARET = 0;
  if (d->CARET > d->EDITTEXT.LENGTH) d->CARET = d->EDITTEXT.LENGTH;
  const std::string typed = COMBOBOX_FILTEREDITTEXT(INPUT_PEEKTEXTINPUT());
  const std::string_view text = GUITEXT_VIEW(d->EDITTEXT);
  const size_t caret = static_cast<size_t>(d->CARET);
  // Typed text that would pass the budget is dropped whole, not cut.
  if (!typed.empty() && d->EDITTEXT.LENGTH + static_cast<int64_t>(typed.size()) <= COMBOBOX_TEXTBUDGET) {
    // With abcd and the caret at 2, typing X gives abXcd and a caret at 3. The new text is built
    // apart because the old view points into EDITTEXT, which the notification replaces.
    std::string edited(text.substr(0, caret));
    edited += typed;
    edited += text.substr(caret);
    const int64_t id = w->REGISTRYID;
    if (COMBOBOX_NOTIFYEDITTEXT(w, d, edited, static_cast<int64_t>(caret + typed.size())) && !stillOurs(w, id, d))
      return true;
  }
  // Read again, since the typed text or the change procedure may have replaced both text and
  // caret.
  const std::string_view now = GUITEXT_VIEW(d->EDITTEXT);
  const size_t at = static_cast<size_t>(d->CARET);
  if (pressed(SCANCODE_BACKSPACE)) {
    if (at == 0) return false;
    std::string edited(now.substr(0, at - 1));
    edited += now.substr(at);
    return COMBOBOX_NOTIFYEDITTEXT(w, d, edited, static_cast<int64_t>(at - 1));
  }
  if (pressed(SCANCODE_DELETE)) {
    if (at >= now.size()) return false;
    std::string edited(now.substr(0, at));
    edited += now.substr(at + 1);
    return COMBOBOX_NOTIFYEDITTEXT(w, d, edited, static_cast<int64_t>(at));
  }
  // While the drop-down list is open the caret stays put, and the list keys are left to
  // COMBOBOX_UPDATEBODY.
  if (d->ISOPEN) return false;
  if (pressed(SCANCODE_LEFT)) {
    if (d->CARET > 0) d->CARET -= 1;
  } else if (pressed(SCANCODE_RIGHT)) {
    if (d->CARET < d->EDITTEXT.LENGTH) d->CARET += 1;
  } else if (pressed(SCANCODE_HOME)) {
    d->CARET = 0;
  } else if (pressed(SCANCODE_END)) {
    caretToEnd(d);
  }
  return false;
}

// Folds A to Z only; other bytes, those of UTF-8 letters included, must match exactly.
unsigned char COMBOBOX_TYPEAHEADFOLDBYTE(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool COMBOBOX_TYPEAHEADMATCHES(std::string_view item, std::string_view prefix) {
  // An empty prefix matches nothing, so it can never pick an item.
  if (prefix.empty() || item.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (COMBOBOX_TYPEAHEADFOLDBYTE(static_cast<unsigned char>(item[i])) !=
        COMBOBOX_TYPEAHEADFOLDBYTE(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// Tries each item once from start and wraps: 5 items from 3 are tried as 3, 4, 0, 1, 2. A start
// past the last item, as when the search begins after it, becomes 0.
int64_t COMBOBOX_FINDTYPEAHEADITEM(const COMBOBOXDATA* d, std::string_view prefix, int64_t start) {
  if (start < 0 || start >= d->ITEMCOUNT) start = 0;
  for (int64_t k = 0; k < d->ITEMCOUNT; ++k) {
    const int64_t row = (start + k) % d->ITEMCOUNT;
    if (COMBOBOX_TYPEAHEADMATCHES(GUITEXT_VIEW(d->ITEMS[row]), prefix)) return row;
  }
  return -1;
}

// An open list only moves its highlight to the match; a closed one chooses
// it. The result says whether the choice called out.
bool typeAheadFound(WIDGET_STRUCT_* w, COMBOBOXDATA* d, int64_t match, bool* chose) {
  if (match < 0) return false;
  if (d->ISOPEN) {
    if (match != d->PENDINGINDEX) {
      d->PENDINGINDEX = match;
      COMBOBOX_REVEALPENDING(w, d);
    }
    return false;
  }
  // Landing on the item already selected is no choice, so nothing is counted or called.
  if (match == d->SELECTEDINDEX) return false;
  *chose = true;
  return COMBOBOX_NOTIFYSELECTION(w, d, match);
}

// Type-ahead of the list-only style. *chose says whether it chose an item;
// the result says whether it called out.
bool COMBOBOX_TYPEAHEADINPUT(WIDGET_STRUCT_* w, COMBOBOXDATA* d, bool* chose) {
  *chose = false;
  if (!w->HASFOCUS) {
    COMBOBOX_RESETTYPEAHEAD(d);
    return false;
  }
  std::string typed = COMBOBOX_FILTEREDITTEXT(INPUT_PEEKTEXTINPUT());
  if (typed.empty()) {
    // When no text came in, one of these keys ends the prefix, so the next letter begins a new
    // search.
    for (int64_t key : {SCANCODE_BACKSPACE, SCANCODE_LEFT, SCANCODE_RIGHT, SCANCODE_HOME, SCANCODE_END, SCANCODE_UP,
                        SCANCODE_DOWN, SCANCODE_ENTER, SCANCODE_ESCAPE, SCANCODE_SPACE})
      if (pressed(key)) {
        COMBOBOX_RESETTYPEAHEAD(d);
        break;
      }
    return false;
  }
  if (d->ITEMCOUNT == 0) {
    COMBOBOX_RESETTYPEAHEAD(d);
    return false;
  }
  if (static_cast<int64_t>(typed.size()) > COMBOBOX_TYPEAHEADBYTES) typed.resize(COMBOBOX_TYPEAHEADBYTES);
  const double now = BACKEND_CLOCK();
  double elapsed = now - d->TYPEAHEADTIME;
  // The difference is negative when the clock has started over at the end of a day; adding a day's
  // seconds gives the real pause.
  if (elapsed < 0) elapsed += BACKEND_DAYSECONDS;
  const bool continuing = d->TYPEAHEADACTIVE && elapsed >= 0 && elapsed <= TYPEAHEADSECONDS;
  std::string prefix = continuing ? std::string(GUITEXT_VIEW(d->TYPEAHEADTEXT)) : std::string();
  // The same single letter again, in either case, steps to the next match instead of searching for
  // a doubled letter.
  const bool repeat = continuing && typed.size() == 1 && prefix.size() == 1 &&
                      COMBOBOX_TYPEAHEADFOLDBYTE(static_cast<unsigned char>(typed[0])) ==
                          COMBOBOX_TYPEAHEADFOLDBYTE(static_cast<unsigned char>(prefix[0]));
  if (!repeat) {
    // A prefix that would grow beyond 256 bytes is dropped, and the search starts over with the
    // new text.
    if (static_cast<int64_t>(prefix.size() + typed.size()) > COMBOBOX_TYPEAHEADBYTES) prefix.clear();
    const bool extending = !prefix.empty();
    prefix += typed;
    if (static_cast<int64_t>(prefix.size()) > COMBOBOX_TYPEAHEADBYTES) prefix.resize(COMBOBOX_TYPEAHEADBYTES);
    if (!GUITEXT_ASSIGN(d->TYPEAHEADTEXT, prefix)) return false;
    d->TYPEAHEADTIME = now;
    d->TYPEAHEADACTIVE = -1;
    // The search starts from the highlight in an open list, else from the selection.
    const int64_t base = d->ISOPEN && isItem(d, d->PENDINGINDEX) ? d->PENDINGINDEX : d->SELECTEDINDEX;
    int64_t start = base + 1;
    // A longer prefix keeps the current item while it still matches. With Bar, Beta, Bell and none
    // selected, b finds Bar; e soon after makes be, which Bar fails, so the search from 0 finds
    // Beta.
    if (extending) start = isItem(d, base) && COMBOBOX_TYPEAHEADMATCHES(GUITEXT_VIEW(d->ITEMS[base]), prefix) ? base : 0;
    return typeAheadFound(w, d, COMBOBOX_FINDTYPEAHEADITEM(d, prefix, start), chose);
  }
  d->TYPEAHEADTIME = now;
  d->TYPEAHEADACTIVE = -1;
  const int64_t base = d->ISOPEN && isItem(d, d->PENDINGINDEX) ? d->PENDINGINDEX : d->SELECTEDINDEX;
  return typeAheadFound(w, d, COMBOBOX_FINDTYPEAHEADITEM(d, prefix, base + 1), chose);
}

// One update runs in a fixed order: wheel, pointer, then, with the focus, text or type-ahead,
// Escape, Enter or Space, and the list keys. A step that chooses an item ends the update; after an
// edit it goes on if the widget and record still stand.
void COMBOBOX_UPDATEBODY(WIDGET_STRUCT_* w) {
  auto* d = w && w->DESTROY == COMBOBOX_DESTROY ? static_cast<COMBOBOXDATA*>(w->DATA) : nullptr;
  if (!d) return;
  const int64_t id = w->REGISTRYID;
  if (!w->VISIBLE || !w->ENABLED) {
    COMBOBOX_CANCELINPUT(w);
    return;
  }
  const int64_t style = styleOf(d);
  if (style == 1) {
    d->PENDINGINDEX = d->SELECTEDINDEX;
    COMBOBOX_CLAMPSCROLL(w, d);
    COMBOBOX_REVEALPENDING(w, d);
  }
  if (!w->HASFOCUS) COMBOBOX_RESETTYPEAHEAD(d);
  const int64_t x = INPUT_MOUSEX(), y = INPUT_MOUSEY(), buttons = INPUT_MOUSEBUTTONS();
  // Taken before the wheel scrolls. It is an item index and not a place on the screen, so a list
  // scrolled between press and release can make the two differ.
  const int64_t target = COMBOBOX_POINTERTARGET(w, d, x, y);
  if (d->ISOPEN || style == 1) {
    int64_t wheel = INPUT_MOUSEWHEEL();
    if (wheel < -WHEELLIMIT) wheel = -WHEELLIMIT;
    if (wheel > WHEELLIMIT) wheel = WHEELLIMIT;
    // A positive wheel value scrolls towards the first item.
    d->TOPINDEX -= wheel;
    COMBOBOX_CLAMPSCROLL(w, d);
  }
  // A press is only remembered; the action comes on release and, in most cases, only over the same
  // target.
  if ((buttons & MOUSEBUTTON_PRIMARY) && !d->POINTERDOWN) {
    d->POINTERDOWN = -1;
    d->PRESSTARGET = target;
  } else if (!(buttons & MOUSEBUTTON_PRIMARY) && d->POINTERDOWN) {
    const int64_t p = d->PRESSTARGET;
    d->POINTERDOWN = 0;
    d->PRESSTARGET = COMBOBOXTARGET_NONE;
    int64_t choose = -1;
    if (style == 1) {
      if (p >= 0 && target == p) choose = p;
      if (p == COMBOBOXTARGET_EDIT && target == p) caretToEnd(d);
    } else if (d->ISOPEN) {
      if (p >= 0 && target == p) {
        // Closed before the choice is reported, because the change procedure may remove the
        // record.
        COMBOBOX_SETOPENSTATE(w, d, false);
        choose = p;
      } else if ((p == COMBOBOXTARGET_BUTTON && target == p) || p == COMBOBOXTARGET_NONE) {
        COMBOBOX_SETOPENSTATE(w, d, false);
      } else if (p == COMBOBOXTARGET_EDIT && target == p) {
        COMBOBOX_SETOPENSTATE(w, d, false);
        caretToEnd(d);
      }
    } else if (p == COMBOBOXTARGET_BUTTON && target == p) {
      COMBOBOX_OPENFORUSER(w, d);
    } else if (p == COMBOBOXTARGET_EDIT && target == p) {
      caretToEnd(d);
    }
    if (choose >= 0) {
      (void)COMBOBOX_NOTIFYSELECTION(w, d, choose);  // nothing of the record is touched after the call-out
      return;
    }
  }
  // The pointer works without the focus; what follows needs it.
  if (!w->HASFOCUS) return;
  if (style != 2) {
    if (lost(COMBOBOX_EDITTEXTINPUT(w, d), w, id, d)) return;
  } else {
    bool chose = false;
    const bool calledout = COMBOBOX_TYPEAHEADINPUT(w, d, &chose);
    // A type-ahead choice ends the update even without a call-out, so the same keystroke does not
    // also act below.
    if (chose || lost(calledout, w, id, d)) return;
  }
  if (pressed(SCANCODE_ESCAPE) && d->ISOPEN) {
    COMBOBOX_SETOPENSTATE(w, d, false);
    return;
  }
  // Space acts like Enter only in style 2, as the editable styles take it as text.
  if (pressed(SCANCODE_ENTER) || (style == 2 && pressed(SCANCODE_SPACE))) {
    if (style == 1) return;
    if (!d->ISOPEN) {
      COMBOBOX_OPENFORUSER(w, d);
      return;
    }
    // Read before closing, which puts PENDINGINDEX back to the selection.
    const int64_t row = d->PENDINGINDEX;
    COMBOBOX_SETOPENSTATE(w, d, false);
    if (row >= 0) (void)COMBOBOX_NOTIFYSELECTION(w, d, row);  // nothing of the record is touched after the call-out
    return;
  }
  if (d->ITEMCOUNT < 1) return;
  const int64_t last = d->ITEMCOUNT - 1;
  int64_t key = 0;
  // One key acts per update, the first pressed in this order.
  for (int64_t k : {SCANCODE_UP, SCANCODE_DOWN, SCANCODE_HOME, SCANCODE_END})
    if (pressed(k)) {
      key = k;
      break;
    }
  if (key == 0) return;
  // An open list moves its highlight alone, stopping at both ends; the selection waits for Enter
  // or a click.
  if (d->ISOPEN && style != 1) {
    if (key == SCANCODE_UP && d->PENDINGINDEX > 0) d->PENDINGINDEX -= 1;
    if (key == SCANCODE_DOWN && d->PENDINGINDEX < last) d->PENDINGINDEX += 1;
    if (key == SCANCODE_HOME) d->PENDINGINDEX = 0;
    if (key == SCANCODE_END) d->PENDINGINDEX = last;
    COMBOBOX_REVEALPENDING(w, d);
    return;
  }
  // A closed box or style 1 chooses at once. With nothing selected s is -1, so Down chooses item 0
  // and Up does nothing.
  const int64_t s = d->SELECTEDINDEX;
  int64_t choose = -1;
  if (key == SCANCODE_UP && s > 0) choose = s - 1;
  if (key == SCANCODE_DOWN && s < last) choose = s + 1;
  if (key == SCANCODE_HOME) choose = 0;
  if (key == SCANCODE_END) choose = last;
  if (choose >= 0) (void)COMBOBOX_NOTIFYSELECTION(w, d, choose);  // nothing of the record is touched after the call-out
}

void COMBOBOX_UPDATE(WIDGET_STRUCT_* w) {
  if (COMBOBOX_KEY_EVENT_DEPTH != 0 || !w || w->DESTROY != COMBOBOX_DESTROY || !w->DATA) return;
  auto* d = static_cast<COMBOBOXDATA*>(w->DATA);
  // The body is handed over to run together with the box's key handlers. The depth counter is one
  // for all combo boxes, so a handler that causes another update finds it refused above.
  CONTROL_UPDATEWITHKEYNOTIFICATIONS(w, d, d->KEYDOWNHANDLER, d->KEYUPHANDLER, COMBOBOX_KEY_EVENT_DEPTH,
                                     COMBOBOX_UPDATEBODY);
}

// Toggles the drop-down list; closing this way chooses nothing, and style 1 has nothing to toggle.
void COMBOBOX_ACTIVATE(WIDGET_STRUCT_* w) {
  auto* d = w && w->DESTROY == COMBOBOX_DESTROY ? static_cast<COMBOBOXDATA*>(w->DATA) : nullptr;
  if (!d || d->SIMPLESTYLE) return;
  if (d->ISOPEN)
    COMBOBOX_SETOPENSTATE(w, d, false);
  else
    COMBOBOX_OPENFORUSER(w, d);
}
