// What the window runs see on the screen: the window's pixels read off the X
// server compared with the page the client presented, and every widget that
// shows checked against the screen it belongs to.
//
// Which screen a widget belongs to is learnt from the client's own hooks, not
// from lists of ids: after CLIENTINSTALLSCREENS the creation groups, the
// tactical prompts' creation, the campaign editor's creation (made inside the
// main menu's group) and every screen's show, layout and input slots are
// wrapped so that each widget the registry gains is marked with the step
// that made it. A screen may show the widgets of its own hooks and of the
// creation groups it is built from (the client's CLIENTSCREENOWNS); the quit
// and restart questions may stand over any screen. A widget made anywhere
// else, or by another screen's step, that shows is a fault.
//
// The pixel comparison reads the window's rectangle off the root window, as
// the platform's window smoke test does: only the X server knows what the
// window really shows, the host's own read-back draws the page once more.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/screens/mainmenu.h"
#include "client/widgetowners.h"
#include "gui/core/button.h"
#include "gui/core/kinds.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/themeframe.h"
#include "platform/display.h"
#include "platform/text.h"
#include "platform/displaypage.h"
#include "support/xwindow.h"

namespace screenlook {

// The makers a widget is marked with, as the client names them: a creation
// group, the tactical prompts, or one screen's own hooks. Which makers a
// screen is built from is the client's own table (CLIENTSCREENOWNS); the
// marks here are the run's own, taken from the hooks that ran.
constexpr int64_t MADEBYPROMPTS = CLIENTMAKERPROMPTS;
constexpr int64_t MADEBYSCREEN = CLIENTMAKERSCREEN;  // + the screen's id

inline const char* const GROUPNAMES[CLIENTCREATEGROUPS] = {
    "the main menu group",       "the options group",         "the campaign report group",
    "the lobby group",           "the disconnect group",      "the custom game group",
    "the map inspection group",  "the operations group",      "the operations dialogs group",
    "the editor group",          "the energy group",          "the map buttons group",
};

inline const char* const SCREENNAMES[CLIENTSCREENCOUNT] = {
    "main menu",          "custom game",       "operations", "editor",
    "energy allocation",  "multiplayer lobby", "campaign briefing", "campaign debrief",
    "options",            "map inspection",    "campaign editor",   "campaign chart",
};

inline std::string makerName(int64_t maker) {
  if (maker >= 0 && maker < CLIENTCREATEGROUPS) return GROUPNAMES[maker];
  if (maker == MADEBYPROMPTS) return "the tactical prompts";
  if (maker >= MADEBYSCREEN && maker < MADEBYSCREEN + CLIENTSCREENCOUNT)
    return std::string("the ") + SCREENNAMES[maker - MADEBYSCREEN] + " screen's hooks";
  return "no screen's step";
}

inline std::string screenName(CLIENTSCREEN screen) {
  return CLIENTSCREENISSCREEN(screen) ? SCREENNAMES[CLIENTSCREENINDEX(screen)]
                                      : "screen " + std::to_string(CLIENTSCREENNUMBER(screen));
}

// Registry id -> maker, for every widget made by a wrapped step.
inline std::map<int64_t, int64_t> madeBy;

inline CLIENTHOOKS installed = CLIENTHOOKSEMPTY();

// Runs the step and marks every widget it added to the registry that a
// step run inside it has not marked already.
template <class STEP>
auto marked(int64_t maker, STEP step) {
  const uint64_t before = GUI_NEXTREGISTRYID;
  struct Mark {
    uint64_t before;
    int64_t maker;
    ~Mark() {
      if (GUI_NEXTREGISTRYID == before) return;
      for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT)
        if (static_cast<uint64_t>(w->REGISTRYID) > before) madeBy.try_emplace(w->REGISTRYID, maker);
    }
  } mark{before, maker};
  return step();
}

// The campaign editor's widgets are made inside the main menu's group by the
// editor screen's own step, which marks them as that screen's: for those the
// client's mark is taken.
template <int64_t G>
void createGroup() {
  marked(G, [] { installed.CREATEWIDGETS[G](CLIENTROOTKEY()); });
  if (G != CLIENTCREATEMAINMENU) return;
  for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT)
    if (CLIENTWIDGETMAKER(w) == CLIENTMAKEROFSCREEN(SCREENCAMPAIGNEDITOR))
      madeBy[w->REGISTRYID] = CLIENTMAKEROFSCREEN(SCREENCAMPAIGNEDITOR);
}
template <int64_t S>
void showScreen(bool current) {
  marked(MADEBYSCREEN + S, [current] { installed.SCREENS[S].SHOWWIDGETS(CLIENTROOTKEY(), current); });
}
template <int64_t S>
void layoutScreen() {
  marked(MADEBYSCREEN + S, [] { installed.SCREENS[S].LAYOUT(CLIENTROOTKEY()); });
}
template <int64_t S>
void inputScreen() {
  marked(MADEBYSCREEN + S, [] { installed.SCREENS[S].INPUT(CLIENTROOTKEY()); });
}
inline bool createPrompts() {
  return marked(MADEBYPROMPTS, [] { return installed.CREATETACTICALPROMPTS(CLIENTROOTKEY()); });
}

template <std::size_t... I>
void wrapSlots(std::index_sequence<I...>) {
  ((CLIENTHOOK.CREATEWIDGETS[I] = createGroup<I>), ...);
}
template <std::size_t... I>
void wrapScreens(std::index_sequence<I...>) {
  ((CLIENTHOOK.SCREENS[I].SHOWWIDGETS = showScreen<I>), ...);
  ((CLIENTHOOK.SCREENS[I].LAYOUT = layoutScreen<I>), ...);
  ((CLIENTHOOK.SCREENS[I].INPUT = inputScreen<I>), ...);
}

// Wraps the installed hooks so that every widget is marked with its maker;
// called after CLIENTINSTALLSCREENS and before start-up.
inline void watchMakers() {
  madeBy.clear();
  installed = CLIENTHOOK;
  wrapSlots(std::make_index_sequence<CLIENTCREATEGROUPS>{});
  wrapScreens(std::make_index_sequence<CLIENTSCREENCOUNT>{});
  CLIENTHOOK.CREATETACTICALPROMPTS = createPrompts;
}

inline bool withinTree(const WIDGET_STRUCT_* w, const WIDGET_STRUCT_* root) {
  return root && GUI_ISWIDGETWITHINTREE(const_cast<WIDGET_STRUCT_*>(w), const_cast<WIDGET_STRUCT_*>(root));
}

// "" when every widget that shows belongs to the current screen or to an
// open question; otherwise each stray widget with its maker and size.
inline std::string strayWidgets() {
  const CLIENTSCREEN screen = CLIENT.CURRENTSCREEN;
  if (!CLIENTSCREENISSCREEN(screen))
    return "The client is on no screen (" + std::to_string(CLIENTSCREENNUMBER(screen)) + ").";
  std::string strays;
  int64_t count = 0;
  for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
    // A label is drawn by its text and keeps a size of 0 x 0: every widget
    // shown counts, whatever its size.
    if (!w->EFFECTIVEVISIBLE) continue;
    if (withinTree(w, CLIENT.QUITDIALOG) || withinTree(w, CLIENT.RESTARTDIALOG)) continue;
    const auto found = madeBy.find(w->REGISTRYID);
    const int64_t maker = found == madeBy.end() ? -1 : found->second;
    if (maker >= 0 && CLIENTSCREENOWNS(screen, maker)) continue;
    if (++count > 12) continue;
    strays += "\n  \"" + std::string(GUITEXT_VIEW(w->NAME)) + "\" " + std::to_string(w->WIDTH) + " x " +
              std::to_string(w->HEIGHT) + " at " + std::to_string(w->ABSX) + "," + std::to_string(w->ABSY) +
              ", made by " + makerName(maker);
  }
  if (count == 0) return "";
  if (count > 12) strays += "\n  and " + std::to_string(count - 12) + " more";
  return "On the " + screenName(screen) + " screen " + std::to_string(count) +
         " widgets of no part of it show:" + strays;
}

// ---- Captions ----
//
// What a player reads must fit where it is drawn: every shown button's
// caption, measured in the face buttons draw in, fits inside the button's
// border; every shown label's text, measured in its own face, fits the
// label's width when it has one (a wrapped or sized label) and the canvas
// otherwise; no two shown labels' texts cover each other, and no label covers
// a button's caption. A list's rows in view fit the list, a row too long
// ending in "..." as the list cuts it (a row the list would cut mid-letter
// is a fault); a check box's caption fits beside its box; a one-line field
// not being typed in shows its text whole. A text cut to fit ends in the
// program's ellipsis, which the label's own cut adds.

// A label's text as it is drawn: its rectangle on the canvas.
struct TEXTRECT {
  int64_t X = 0, Y = 0, WIDTH = 0, HEIGHT = 0;
};

inline bool labelTextRect(const WIDGET_STRUCT_* w, TEXTRECT& r) {
  if (!LABEL_ISLABEL(w) || !w->DATA) return false;
  const LABELDATA& d = *static_cast<const LABELDATA*>(w->DATA);
  if (d.TEXT.LENGTH == 0) return false;
  int64_t tw = 0, th = 0;
  if (!LABEL_GETTEXTSIZE(w, &tw, &th) || tw <= 0 || th <= 0) return false;
  r = TEXTRECT{w->ABSX, w->ABSY, tw, th};
  if (d.ALIGNED && w->WIDTH > 0) {
    if (d.HALIGN == 1) r.X += (w->WIDTH - tw) / 2;
    if (d.HALIGN == 2) r.X += w->WIDTH - tw;
  }
  if (d.ALIGNED && w->HEIGHT > 0) {
    if (d.VALIGN == 1) r.Y += (w->HEIGHT - th) / 2;
    if (d.VALIGN == 2) r.Y += w->HEIGHT - th;
  }
  return true;
}

inline std::string quoted(const WIDGET_STRUCT_* w, std::string_view text) {
  return "\"" + std::string(GUITEXT_VIEW(w->NAME)) + "\" (\"" + std::string(text) + "\")";
}

inline bool meets(const TEXTRECT& a, int64_t x, int64_t y, int64_t w, int64_t h) {
  return a.X < x + w && x < a.X + a.WIDTH && a.Y < y + h && y < a.Y + a.HEIGHT;
}

// The shown widgets in the order they are painted: those outside every
// window first, then those in a window, each part in list order.
inline std::vector<const WIDGET_STRUCT_*> paintOrder() {
  std::vector<const WIDGET_STRUCT_*> order;
  for (const bool windowed : {false, true})
    for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT)
      if (w->EFFECTIVEVISIBLE && (GUI_FINDOWNINGWINDOW(w) != nullptr) == windowed) order.push_back(w);
  return order;
}

// An opaque box (a filled rectangle or themed frame, or a window) painted
// over the rectangle after the widget at `index` hides what lies beneath:
// the dialogs over a screen, not the transparent layers that hold them.
inline bool paintsOpaque(const WIDGET_STRUCT_* q) {
  if (q->ISWINDOW) return true;
  if (q->RENDER == RECTWIDGET_RENDER && q->DATA) {
    const RECTWIDGETDATA& d = *static_cast<const RECTWIDGETDATA*>(q->DATA);
    return d.FILLED != 0 && (d.COLOR >> 24) == 0xFF;
  }
  if (q->RENDER == THEMEFRAME_RENDER && q->DATA) {
    const THEMEFRAMEDATA& d = *static_cast<const THEMEFRAMEDATA*>(q->DATA);
    return d.FILLED != 0 && (d.COLOR >> 24) == 0xFF;
  }
  return false;
}

inline bool coveredAfter(const std::vector<const WIDGET_STRUCT_*>& order, size_t index, const TEXTRECT& r) {
  for (size_t k = index + 1; k < order.size(); ++k) {
    const WIDGET_STRUCT_* q = order[k];
    if (paintsOpaque(q) && meets(r, q->ABSX, q->ABSY, q->WIDTH, q->HEIGHT)) return true;
  }
  return false;
}

// The places where a fixed layout keeps two texts closer than their line
// boxes, each with its reason; their letters do not touch. Every other
// shown label, button caption, list row, check box and field fits its box
// on every screen the window runs reach, in each window shape: this table
// is the whole list of what a fixed place or text is let off.
struct CAPTIONEXCEPTION {
  const char* FIRST;
  const char* SECOND;
  const char* REASON;
};
inline const CAPTIONEXCEPTION CAPTIONEXCEPTIONS[] = {
    {"vdc_title", "vdc_subtitle",
     "The main menu's title and subtitle stand at fixed places (14 and 32 on a phone, 18 and 41 on a tall canvas, "
     "24 and 48 on a landscape one) with the title at 135 %: the title's line box, which holds room for "
     "descenders, reaches past the subtitle's top, while \"Vardane Command\" and \"Morvek\" have none."},
};

inline bool excepted(const WIDGET_STRUCT_* a, const WIDGET_STRUCT_* b) {
  const std::string_view x = GUITEXT_VIEW(a->NAME), y = GUITEXT_VIEW(b->NAME);
  for (const CAPTIONEXCEPTION& e : CAPTIONEXCEPTIONS)
    if ((x == e.FIRST && y == e.SECOND) || (x == e.SECOND && y == e.FIRST)) return true;
  return false;
}

// A list's rows in view, as the list draws them: a plain row too long for
// the list is drawn cut, ending in "...", and so is each cell of a row of
// two columns (name, tab, value) too long for its column; a scaled row of
// two columns is drawn as two texts, each of which must fit its column;
// every row's text must fit its row's height. Drop-down, check, navigation,
// table and many-column lists draw their rows otherwise and are passed over.
template <class FAULT>
void listRowFaults(const WIDGET_STRUCT_* w, FAULT& fault) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || d->DROPDOWN || d->CHECKLIST || d->NAVIGATIONSTYLE || d->TABLECOLUMNCOUNT >= 1 || d->COLUMNCOUNT >= 1) return;
  const int64_t rows = LISTBOX_ROWSPERCOLUMN(w, d), rh = LISTBOX_ROWHEIGHT(d);
  const bool scaled = d->TEXTSCALE == 1 || d->TEXTSCALE == 2;
  const int64_t room = w->WIDTH - LISTBOX_SCROLLBARSIZE - 1 - d->TEXTINSET;
  const auto width = [&](std::string_view text) {
    return scaled ? BACKEND_GETTEXTWIDTH(text) * d->TEXTSCALE : BACKEND_GETTEXTWIDTH(text);
  };
  const int64_t th = BACKEND_GETTEXTHEIGHTFONT(0) * (scaled ? d->TEXTSCALE : 1);
  for (int64_t i = 0; i < rows && d->TOPINDEX + i < d->COUNT; ++i) {
    const std::string_view text = GUITEXT_VIEW(d->ITEMS[d->TOPINDEX + i]);
    if (text.empty()) continue;
    const std::string row = "the list \"" + std::string(GUITEXT_VIEW(w->NAME)) + "\" row \"" + std::string(text) + "\"";
    if (th + 2 > rh) fault(row + " is " + std::to_string(th) + " high in a row of " + std::to_string(rh));
    const size_t tab = text.find('\t');
    if (tab != std::string_view::npos && d->RIGHTCOLUMN >= 0) {
      // A plain-scale cell too long for its part is drawn cut with "..."
      // (the drawn texts are held to their room); a scaled one is not cut.
      if (!scaled) continue;
      const int64_t left = width(text.substr(0, tab)), right = width(text.substr(tab + 1));
      if (d->TEXTINSET + left > d->RIGHTCOLUMN - 4)
        fault(row + ": its first column is " + std::to_string(left) + " wide, the room " +
              std::to_string(d->RIGHTCOLUMN - 4 - d->TEXTINSET));
      if (d->RIGHTCOLUMN + right > w->WIDTH - LISTBOX_SCROLLBARSIZE - 1)
        fault(row + ": its second column is " + std::to_string(right) + " wide, the room " +
              std::to_string(w->WIDTH - LISTBOX_SCROLLBARSIZE - 1 - d->RIGHTCOLUMN));
      continue;
    }
    const int64_t tw = width(text);
    if (tw <= room) continue;
    // Only a plain-scale row is cut with the ellipsis; any other is cut off
    // mid-letter at the list's edge.
    if (scaled || room <= 0) {
      fault(row + " is " + std::to_string(tw) + " wide, the room " + std::to_string(room) + ", cut without \"...\"");
      continue;
    }
    const std::string drawn = LABEL_ELLIPSIZETEXT(text, room, 0, 100);
    if (drawn.size() < 3 || drawn.compare(drawn.size() - 3, 3, "...") != 0 || width(drawn) > room)
      fault(row + " is drawn as \"" + drawn + "\"");
  }
}

// "" when every shown caption fits; otherwise the faults, one a line. What a
// dialog's panel covers is not read, and so not checked.
inline std::string captionFaults() {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  std::string faults;
  int64_t count = 0;
  const auto fault = [&](const std::string& what) {
    if (++count <= 8) faults += "\n  " + what;
  };
  std::vector<std::pair<const WIDGET_STRUCT_*, TEXTRECT>> texts, buttons;
  const std::vector<const WIDGET_STRUCT_*> order = paintOrder();
  for (size_t index = 0; index < order.size(); ++index) {
    const WIDGET_STRUCT_* w = order[index];
    const TEXTRECT own{w->ABSX, w->ABSY, std::max<int64_t>(w->WIDTH, 1), std::max<int64_t>(w->HEIGHT, 1)};
    if (BUTTON_ISBUTTON(w)) {
      if (coveredAfter(order, index, own)) continue;
      const std::string text = BUTTON_SHOWNCAPTION(w);
      const int64_t tw = BACKEND_GETTEXTWIDTHFONT(text, 0), th = BACKEND_GETTEXTHEIGHTFONT(0);
      if (!text.empty() && tw > w->WIDTH - 4)
        fault("the button " + quoted(w, text) + " is " + std::to_string(w->WIDTH) + " wide, its caption " +
              std::to_string(tw));
      // The caption stands centred in the button: it counts among the texts
      // no label may cover.
      if (!text.empty() && tw > 0)
        buttons.emplace_back(w, TEXTRECT{w->ABSX + (w->WIDTH - tw) / 2, w->ABSY + (w->HEIGHT - th) / 2, tw, th});
      continue;
    }
    if (LISTBOX_DATA(w)) {
      if (!coveredAfter(order, index, own)) listRowFaults(w, fault);
      continue;
    }
    if (w->RENDER == CHECKBOX_RENDER) {
      // The caption is drawn 16 to the right of the box's left edge.
      const std::string text = CHECKBOX_GETTEXT(w);
      const int64_t tw = BACKEND_GETTEXTWIDTHFONT(text, 0);
      if (!text.empty() && !coveredAfter(order, index, own) &&
          ((w->WIDTH > 0 && 16 + tw > w->WIDTH) || w->ABSX + 16 + tw > W))
        fault("the check box " + quoted(w, text) + " is " + std::to_string(w->WIDTH) + " wide, its caption " +
              std::to_string(tw) + " beside the box");
      continue;
    }
    if (const TEXTBOXDATA* t = TEXTBOX_DATA(w)) {
      // A one-line field holds its text on one row as tall as the text; a
      // text longer than the field scrolls sideways inside it.
      if (coveredAfter(order, index, own) || t->MULTILINE || w == WIDGET_FOCUS) continue;
      const std::string_view text = TEXTBOX_TEXT(t);
      const int64_t tw = BACKEND_GETTEXTWIDTHFONT(text, t->FONT), th = BACKEND_GETTEXTHEIGHTFONT(t->FONT);
      if (!text.empty() && th > w->HEIGHT)
        fault("the field " + quoted(w, text) + " is " + std::to_string(w->WIDTH) + " x " + std::to_string(w->HEIGHT) +
              ", its text " + std::to_string(tw) + " x " + std::to_string(th));
      continue;
    }
    TEXTRECT r;
    if (!labelTextRect(w, r) || coveredAfter(order, index, r)) continue;
    const std::string text = LABEL_GETTEXT(w);
    // A label's width bounds its text only where the label uses it: wrapped,
    // aligned, clipped or framed; a plain label is drawn by its text alone.
    const LABELDATA& d = *static_cast<const LABELDATA*>(w->DATA);
    const bool boxed = d.WORDWRAP != 0 || d.ALIGNED != 0 || d.CLIPTOBOUNDS != 0 || d.BORDERSTYLE != 0;
    if (boxed && r.WIDTH > w->WIDTH)
      fault("the label " + quoted(w, text) + " is " + std::to_string(w->WIDTH) + " wide, its text " +
            std::to_string(r.WIDTH));
    else if (!meets(r, 0, 0, W, H))
      continue;  // wholly off the canvas: nothing of it is seen
    else if (r.X < 0 || r.Y < 0 || r.X + r.WIDTH > W || r.Y + r.HEIGHT > H)
      fault("the label " + quoted(w, text) + " at " + std::to_string(r.X) + "," + std::to_string(r.Y) + " (" +
            std::to_string(r.WIDTH) + " x " + std::to_string(r.HEIGHT) + ") leaves the " + std::to_string(W) + " x " +
            std::to_string(H) + " canvas");
    texts.emplace_back(w, r);
  }
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const TEXTRECT& a = texts[i].second;
      const TEXTRECT& b = texts[j].second;
      if (meets(a, b.X, b.Y, b.WIDTH, b.HEIGHT) && !excepted(texts[i].first, texts[j].first))
        fault("the labels " + quoted(texts[i].first, LABEL_GETTEXT(texts[i].first)) + " and " +
              quoted(texts[j].first, LABEL_GETTEXT(texts[j].first)) + " overlap");
    }
  for (const auto& [label, a] : texts)
    for (const auto& [button, b] : buttons)
      if (meets(a, b.X, b.Y, b.WIDTH, b.HEIGHT) && !excepted(label, button) && !withinTree(label, button))
        fault("the label " + quoted(label, LABEL_GETTEXT(label)) + " covers the button " +
              quoted(button, BUTTON_GETTEXT(button)) + "'s caption");
  if (count == 0) return "";
  if (count > 8) faults += "\n  and " + std::to_string(count - 8) + " more";
  return "On the " + screenName(CLIENT.CURRENTSCREEN) + " screen at " + std::to_string(W) + " x " +
         std::to_string(H) + " " + std::to_string(count) + " captions do not fit:" + faults;
}

// ---- Controls ----
//
// What a player presses must be where it can be pressed and seen with its
// screen: every shown control (button, field, list, check box) that no
// dialog covers lies inside the canvas and over no other such control, and
// in the window it lies inside the design block: 1280 x 720 (720 x 1280 in
// a portrait window) at the window's scale, in the middle of the window in
// each direction where the window is larger, the whole window where it is
// not. A screen that spreads its controls over a larger window, or keeps
// them in its corner, fails here.

inline bool isControl(const WIDGET_STRUCT_* w) {
  return BUTTON_ISBUTTON(w) || LISTBOX_DATA(w) || w->RENDER == CHECKBOX_RENDER || TEXTBOX_DATA(w);
}

inline std::string describe(const WIDGET_STRUCT_* w) {
  return "\"" + std::string(GUITEXT_VIEW(w->NAME)) + "\" (" + std::to_string(w->WIDTH) + " x " +
         std::to_string(w->HEIGHT) + " at " + std::to_string(w->ABSX) + "," + std::to_string(w->ABSY) + ")";
}

// The design block in window pixels.
inline TEXTRECT designBlock(double sx, double sy) {
  int64_t pw = 0, ph = 0;
  BACKEND_GETDRAWABLESIZE(&pw, &ph);
  const bool portrait = pw < ph;
  const int64_t bw = std::min<int64_t>(pw, static_cast<int64_t>((portrait ? 720 : 1280) * sx + 0.5));
  const int64_t bh = std::min<int64_t>(ph, static_cast<int64_t>((portrait ? 1280 : 720) * sy + 0.5));
  return TEXTRECT{(pw - bw) / 2, (ph - bh) / 2, bw, bh};
}

// "" when every shown control stands inside the canvas and its design block
// and over no other; otherwise the faults, one a line.
inline std::string controlFaults() {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const double sx = static_cast<double>(ZIBGUI_NAV_VIEW_W) / static_cast<double>(std::max<int64_t>(ZIBGUI_NAV_LOGICAL_W, 1));
  const double sy = static_cast<double>(ZIBGUI_NAV_VIEW_H) / static_cast<double>(std::max<int64_t>(ZIBGUI_NAV_LOGICAL_H, 1));
  const TEXTRECT block = designBlock(sx, sy);
  std::string faults;
  int64_t count = 0;
  const auto fault = [&](const std::string& what) {
    if (++count <= 8) faults += "\n  " + what;
  };
  const std::vector<const WIDGET_STRUCT_*> order = paintOrder();
  std::vector<const WIDGET_STRUCT_*> controls;
  for (size_t index = 0; index < order.size(); ++index) {
    const WIDGET_STRUCT_* w = order[index];
    if (!isControl(w) || w->WIDTH <= 0 || w->HEIGHT <= 0) continue;
    // A control inside another (a list's own scroll buttons, a field's
    // parts) belongs to it and is read with it.
    bool nested = false;
    for (const WIDGET_STRUCT_* q : order)
      nested = nested || (q != w && isControl(q) && withinTree(w, q));
    if (nested) continue;
    const TEXTRECT r{w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT};
    if (coveredAfter(order, index, r)) continue;
    if (r.X < 0 || r.Y < 0 || r.X + r.WIDTH > W || r.Y + r.HEIGHT > H)
      fault(describe(w) + " leaves the " + std::to_string(W) + " x " + std::to_string(H) + " canvas");
    else {
      // In window pixels, a pixel's rounding allowed.
      const double left = static_cast<double>(ZIBGUI_NAV_OFFSET_X) + static_cast<double>(r.X) * sx;
      const double top = static_cast<double>(ZIBGUI_NAV_OFFSET_Y) + static_cast<double>(r.Y) * sy;
      const double right = left + static_cast<double>(r.WIDTH) * sx, bottom = top + static_cast<double>(r.HEIGHT) * sy;
      if (left < static_cast<double>(block.X) - 1 || top < static_cast<double>(block.Y) - 1 ||
          right > static_cast<double>(block.X + block.WIDTH) + 1 ||
          bottom > static_cast<double>(block.Y + block.HEIGHT) + 1)
        fault(describe(w) + " stands apart from the window's design block " + std::to_string(block.WIDTH) + " x " +
              std::to_string(block.HEIGHT) + " at " + std::to_string(block.X) + "," + std::to_string(block.Y));
    }
    controls.push_back(w);
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const WIDGET_STRUCT_* a = controls[i];
      const WIDGET_STRUCT_* b = controls[j];
      if (meets(TEXTRECT{a->ABSX, a->ABSY, a->WIDTH, a->HEIGHT}, b->ABSX, b->ABSY, b->WIDTH, b->HEIGHT))
        fault(describe(a) + " and " + describe(b) + " overlap");
    }
  if (count == 0) return "";
  if (count > 8) faults += "\n  and " + std::to_string(count - 8) + " more";
  return "On the " + screenName(CLIENT.CURRENTSCREEN) + " screen at " + std::to_string(W) + " x " +
         std::to_string(H) + " " + std::to_string(count) + " controls are out of place:" + faults;
}

// The window on the screen compared with the page the client presented last
// (see xwindow::matchPage); "" when every pixel matches.
inline std::string windowMatchesPage(std::vector<uint32_t>& shown, int64_t& width, int64_t& height) {
  int64_t depth = 0;
  PAGE_INFO(&width, &height, &depth);
  const uint32_t* page = PAGE_VISIBLEPIXELS();
  if (!page || width <= 0 || height <= 0) return "No page has been presented.";
  if (depth != 32) return "The page is " + std::to_string(depth) + " bits deep, not 32.";
  return xwindow::matchPage(page, width, height, shown);
}

}  // namespace screenlook
