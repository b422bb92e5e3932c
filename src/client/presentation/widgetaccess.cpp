/*
 * Creates the screens' widgets and later changes them by looking each one up by id. Captions and
 * texts all pass through one guarded path, which checks the widget's kind before touching its
 * record and asks for a repaint only after a real change. Colours, bounds, wrapping and Tab order
 * are written straight to the widget that was found. The layout helpers build on the bounds
 * setter, and the row placement measures every caption before it places the first button. Pointers
 * are not kept between calls, so a widget may be removed and made again under the same id.
 */
#include "client/presentation/widgetaccess.h"

#include <algorithm>
#include <vector>

#include "gui/core/anchors.h"
#include "gui/core/button.h"
#include "gui/core/damage.h"
#include "gui/core/focus.h"
#include "gui/core/kinds.h"
#include "gui/core/widget.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/radiobox.h"
#include "gui/widgets/subwindow.h"
#include "gui/widgets/themeframe.h"
#include "gui/textbox/textbox.h"
#include "platform/text.h"

void CLIENTADDWIDGET(WIDGET_STRUCT_* w) {
  if (w) GUI_ADDWIDGET(w);
}

void CLIENTADDLABEL(std::string_view id, int64_t x, int64_t y, std::string_view text, uint32_t colour) {
  CLIENTADDWIDGET(LABEL_CREATE(id, text, x, y, colour, 0));
}

void CLIENTADDBUTTON(std::string_view id, int64_t x, int64_t y, int64_t width, int64_t height,
                     std::string_view caption) {
  CLIENTADDWIDGET(BUTTON_CREATE(id, caption, x, y, width, height, nullptr));
}

void CLIENTADDFIELD(std::string_view id, int64_t x, int64_t y, int64_t width, int64_t height, std::string_view text) {
  CLIENTADDWIDGET(TEXTBOX_CREATE(id, text, x, y, width, height, 0, 0, TEXTBOXSCROLLBARNEEDED));
}

void CLIENTADDFRAME(std::string_view id, int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour,
                    int64_t filled) {
  CLIENTADDWIDGET(THEMEFRAME_CREATE(id, x, y, width, height, colour, filled));
}

void CLIENTADDPANEL(std::string_view prefix, int64_t x, int64_t y, int64_t width, int64_t height, uint32_t fill,
                    uint32_t outline) {
  std::string id(prefix);
  id += "_fill";
  CLIENTADDFRAME(id, x, y, width, height, fill, -1);
  // Cutting back to the prefix lets one string serve both ids: "box_fill" becomes "box" and then
  // "box_border".
  id.resize(prefix.size());
  id += "_border";
  CLIENTADDFRAME(id, x, y, width, height, outline, 0);
}

// The first field of these kinds' records is their caption or text.
static bool beginsWithText(const WIDGET_STRUCT_* w) {
  return BUTTON_ISBUTTON(w) || LABEL_ISLABEL(w) || w->DESTROY == TEXTBOX_DESTROY || w->DESTROY == CHECKBOX_DESTROY ||
         w->DESTROY == RADIOBOX_DESTROY || SUBWINDOW_ISSUBWINDOW(w);
}

// The cast holds only because beginsWithText admits the kind first. A kind whose record starts
// with anything but a GUITEXT must stay out of that test, or the setters would overwrite its other
// fields. The pointer leads into the widget's own record, so it is used at once and not stored.
static GUITEXT* leadingText(std::string_view id) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !w->DATA || !beginsWithText(w)) return nullptr;
  return static_cast<GUITEXT*>(w->DATA);
}

// A changed caption damages the screen, so that a resting frame loop draws
// the next frame (the frame paints the whole screen; the rectangle would
// only be a guess before the layout is resolved).
static void replaceLeadingText(std::string_view id, std::string_view text) {
  GUITEXT* t = leadingText(id);
  // Equal text stops here, so a screen that sets the same caption every frame does not keep
  // invalidating itself.
  if (!t || GUITEXT_VIEW(*t) == text) return;
  if (GUITEXT_ASSIGN(*t, text)) GUI_INVALIDATEALL();
}

void SETBUTTONCAPTION(std::string_view id, std::string_view caption) { replaceLeadingText(id, caption); }
void SETLABELCAPTION(std::string_view id, std::string_view text) { replaceLeadingText(id, text); }
void SETTEXTBOXTEXT(std::string_view id, std::string_view text) { replaceLeadingText(id, text); }

std::string GETTEXTBOXTEXT(std::string_view id) {
  const GUITEXT* t = leadingText(id);
  return t ? std::string(GUITEXT_VIEW(*t)) : std::string();
}

static WIDGET_STRUCT_* findLabel(std::string_view id) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && w->DATA && LABEL_ISLABEL(w) ? w : nullptr;
}

void SETLABELCOLOR(std::string_view id, uint32_t colour) {
  if (WIDGET_STRUCT_* w = findLabel(id)) static_cast<LABELDATA*>(w->DATA)->TEXTCOLOR = colour;
}

void SETWIDGETBOUNDS(std::string_view id, int64_t x, int64_t y, int64_t width, int64_t height) {
  if (width < 0 || height < 0) return;
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w) return;
  w->X = x;
  w->Y = y;
  w->WIDTH = width;
  w->HEIGHT = height;
}

void CLIENTPLACEWRAPPEDLABEL(std::string_view id, int64_t x, int64_t y, int64_t wrapwidth, int64_t maximumlines) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w) return;
  w->X = x;
  w->Y = y;
  if (w->DATA && LABEL_ISLABEL(w)) LABEL_SETWORDWRAP(w, wrapwidth, maximumlines);
}

int64_t CLIENTTABINREADINGORDER(const std::string_view* ids, int64_t count, int64_t first) {
  std::vector<WIDGET_STRUCT_*> found;
  for (int64_t i = 0; i < count; ++i)
    if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(ids[i])) found.push_back(w);
  // Rows are told apart by exact Y, so a button one pixel lower counts as a later row. Widgets at
  // the same position keep their order in ids. With first 5, widgets at (200,10), (20,40) and
  // (20,10) get 6, 7 and 5, and the answer is 8.
  std::stable_sort(found.begin(), found.end(), [](const WIDGET_STRUCT_* a, const WIDGET_STRUCT_* b) {
    return a->Y != b->Y ? a->Y < b->Y : a->X < b->X;
  });
  int64_t order = first;
  for (WIDGET_STRUCT_* w : found) (void)GUI_SETTABORDER(w, order++);  // found just above
  return order;
}

void CLIENTSETWAYBACK(std::string_view id, bool back) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) (void)GUI_SETCANCELACTION(w, back ? -1 : 0);  // a button: it activates
}

void CLIENTCENTRELABELOVER(std::string_view label, std::string_view panel, int64_t yoffset) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(label);
  const WIDGET_STRUCT_* box = GUI_FINDWIDGET(panel);
  if (!w || !box || !w->DATA || !LABEL_ISLABEL(w)) return;
  const int64_t room = box->WIDTH - 32;
  const int64_t width = BACKEND_GETTEXTWIDTH(LABEL_GETTEXT(w));
  // Each branch also resets the wrapping and alignment the other may have left, because the same
  // label can change between one line and two as its text or the panel changes.
  if (width <= room) {
    (void)LABEL_CLEARALIGNMENT(w);  // a label, checked above
    LABEL_SETWORDWRAP(w, 0, 1);
    // A panel at X 100 and 232 wide with a text of 150 puts the label at 100 + 82 / 2 = 141.
    w->X = box->X + (box->WIDTH - width) / 2;
  } else {
    // Each wrapped line is centred in the inner width as the single line is
    // in the panel.
    LABEL_SETWORDWRAP(w, room, 2);
    (void)LABEL_SETALIGNMENT(w, 1, 0);  // a label, checked above
    w->X = box->X + 16;
    // Two lines with 2 between them and none after the last: a text height of 16 gives 2 * 18 - 2
    // = 34.
    w->HEIGHT = 2 * (BACKEND_GETTEXTHEIGHT() + 2) - 2;
  }
  w->Y = box->Y + yoffset;
}

void CLIENTPLACEFRAME(std::string_view prefix, int64_t x, int64_t y, int64_t width, int64_t height) {
  std::string id(prefix);
  id += "_fill";
  SETWIDGETBOUNDS(id, x, y, width, height);
  id.resize(prefix.size());
  id += "_border";
  SETWIDGETBOUNDS(id, x, y, width, height);
}

std::string CLIENTROWID(std::string_view prefix, int64_t row) {
  std::string id(prefix);
  id += std::to_string(row);
  return id;
}

bool CLIENTDIALOGLAYOUTCHANGED(CLIENTDIALOGLAYOUT& laid, int64_t width, int64_t height, int64_t rows, int64_t stamp) {
  // A new record is all zeros, so the first real canvas counts as a change. The record is updated
  // before the caller lays anything out, so a caller that ignores a true answer will not get it
  // again for the same values.
  if (width == laid.WIDTH && height == laid.HEIGHT && rows == laid.ROWS && stamp == laid.STAMP) return false;
  laid = CLIENTDIALOGLAYOUT{width, height, rows, stamp};
  return true;
}

double CLIENTLAYOUTFITSCALE(int64_t width, int64_t height, int64_t designwidth, int64_t designheight) {
  const double sx = static_cast<double>(width) / static_cast<double>(designwidth);
  const double sy = static_cast<double>(height) / static_cast<double>(designheight);
  // The tighter direction decides: an 800 by 600 window against a 1600 by 900 design gives
  // min(0.5, 0.67, 1.0) = 0.5. The design sizes are divisors and must be above 0.
  return std::min({sx, sy, 1.0});
}

void CLIENTANCHORWIDGET(std::string_view id, int64_t anchors) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) GUI_SETANCHORS(w, anchors);
}

int64_t CLIENTCUTLENGTH(std::string_view text, int64_t maxbytes) {
  const int64_t size = static_cast<int64_t>(text.size());
  if (maxbytes <= 0) return 0;
  if (maxbytes >= size) return size;
  int64_t kept = 0;
  // The loop ends only because each read moves next forward. For "a", a two-byte character and "b"
  // with maxbytes 2, the first read ends at 1 and the second at 3, which is past the limit, so 1
  // byte is kept.
  for (int64_t at = 0; at < size;) {
    int64_t next = at;
    BACKEND_READUTF8CODEPOINT(text, &next);
    if (next > maxbytes) break;
    kept = at = next;
  }
  return kept;
}

std::string CLIENTCUTTEXT(std::string_view text, int64_t maxbytes) {
  return std::string(text.substr(0, static_cast<size_t>(CLIENTCUTLENGTH(text, maxbytes))));
}

namespace {

// The room a row's button needs: its caption inside the border, with
// `margin` to spare.
int64_t captionNeed(std::string_view id, int64_t margin) {
  // An id that names no button still claims 4 plus the margin, so it keeps a narrow place in the
  // row.
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return (w && BUTTON_ISBUTTON(w) ? BACKEND_GETTEXTWIDTH(BUTTON_GETTEXT(w)) : 0) + 4 + margin;
}

}  // namespace

void CLIENTPLACECAPTIONEDROW(const char* const* ids, int64_t count, int64_t x, int64_t y, int64_t width, int64_t height,
                             int64_t gap) {
  if (count < 1) return;
  const int64_t room = width - gap * (count - 1);
  std::vector<int64_t> widths(static_cast<size_t>(count), 0);
  // One more than the room forces the first pass, so the widths are measured even when the room is
  // negative.
  int64_t needed = room + 1;
  // Tries margins 4, 2 and 0 and stops at the first that fits. Captions of 92 and 94 in a room of
  // 200 need 202 with margin 4 but 198 with margin 2.
  for (int64_t margin = 4; margin >= 0 && needed > room; margin -= 2) {
    needed = 0;
    for (int64_t i = 0; i < count; ++i) needed += widths[static_cast<size_t>(i)] = captionNeed(ids[i], margin);
  }
  if (needed > room) {
    // The captions cannot all fit: those that fit the fair share keep their
    // width and stay whole, and the rest share what is left, so that one
    // long caption does not cut every other ("ID: ..." beside "Grid...").
    std::vector<int64_t> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    int64_t left = room, level = 1;
    // Walks from the narrowest need upwards; each one that fits the current share leaves more for
    // the others. Needs of 30, 100 and 120 in a room of 181 give a share of 60, then 151 / 2 = 75,
    // where 100 no longer fits, so the level is 75. The floor of 1 keeps widths positive when
    // there is hardly any room, and the row then runs past its width.
    for (int64_t i = 0; i < count; ++i) {
      level = std::max<int64_t>(left / (count - i), 1);
      if (sorted[static_cast<size_t>(i)] > level) break;
      left -= sorted[static_cast<size_t>(i)];
    }
    int64_t rest = room;
    for (int64_t& w : widths) rest -= w = std::min(w, level);
    // Hands the pixels lost in the division to the buttons at the level, from the left: in that
    // example 30 + 75 + 75 leaves 1, and the widths become 30, 76 and 75.
    for (int64_t i = 0; i < count && rest > 0; ++i)
      if (widths[static_cast<size_t>(i)] == level) widths[static_cast<size_t>(i)] += 1, rest -= 1;
  } else {
    const int64_t spare = room - needed;
    // The first buttons take the remainder: a spare of 7 over three buttons adds 3, 2 and 2.
    for (int64_t i = 0; i < count; ++i) widths[static_cast<size_t>(i)] += spare / count + (i < spare % count ? 1 : 0);
  }
  for (int64_t i = 0; i < count; ++i) {
    SETWIDGETBOUNDS(ids[i], x, y, widths[static_cast<size_t>(i)], height);
    x += widths[static_cast<size_t>(i)] + gap;
  }
}
