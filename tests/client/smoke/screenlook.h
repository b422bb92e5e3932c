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
// creation groups it is built from (SCREENGROUPS below); the quit and restart
// questions may stand over any screen. A widget made anywhere else, or by
// another screen's step, that shows is a fault.
//
// The pixel comparison reads the window's rectangle off the root window, as
// the platform's window smoke test does: only the X server knows what the
// window really shows, the host's own read-back draws the page once more.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/screens/mainmenu.h"
#include "gui/core/widget.h"
#include "platform/displaypage.h"
#include "support/xwindow.h"

namespace screenlook {

// The makers a widget is marked with: a creation group, the tactical
// prompts, or one screen's own hooks.
constexpr int64_t MADEBYPROMPTS = CLIENTCREATEGROUPS;
constexpr int64_t MADEBYSCREEN = CLIENTCREATEGROUPS + 1;  // + the screen's id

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

// The creation groups each built screen is made of, besides its own hooks.
struct SCREENMAKERS {
  int64_t SCREEN;
  std::vector<int64_t> MAKERS;
};
inline const SCREENMAKERS SCREENGROUPS[] = {
    {SCREENMAINMENU, {CLIENTCREATEMAINMENU}},
    {SCREENOPTIONS, {CLIENTCREATEOPTIONS}},
    {SCREENCUSTOMGAME, {CLIENTCREATECUSTOMGAME}},
    {SCREENEDITOR, {CLIENTCREATEEDITOR}},
    {SCREENMAPINSPECTION, {CLIENTCREATEMAPINSPECTION, CLIENTCREATEMAPBUTTONS}},
    // The campaign side panel is made with the operations dialogs and shows
    // on the energy screen too; the disconnect dialog stands over the lobby
    // and both match screens.
    {SCREENENERGYALLOCATION,
     {CLIENTCREATEENERGY, CLIENTCREATEMAPBUTTONS, CLIENTCREATEOPERATIONSDIALOGS, CLIENTCREATEDISCONNECT}},
    {SCREENCAMPAIGNBRIEFING, {CLIENTCREATECAMPAIGNREPORT}},
    {SCREENCAMPAIGNDEBRIEF, {CLIENTCREATECAMPAIGNREPORT}},
    // The chart's widgets are made with the energy screen's.
    {SCREENCAMPAIGNCHART, {CLIENTCREATEENERGY}},
    {SCREENOPERATIONS,
     {CLIENTCREATEOPERATIONS, CLIENTCREATEOPERATIONSDIALOGS, CLIENTCREATEMAPBUTTONS, MADEBYPROMPTS,
      CLIENTCREATEDISCONNECT}},
    {SCREENMULTIPLAYERLOBBY, {CLIENTCREATELOBBY, CLIENTCREATEDISCONNECT}},
    // The campaign editor's widgets are made inside the main menu's group,
    // by the editor's own creation, and marked as the editor's.
    {SCREENCAMPAIGNEDITOR, {}},
};

inline std::string makerName(int64_t maker) {
  if (maker >= 0 && maker < CLIENTCREATEGROUPS) return GROUPNAMES[maker];
  if (maker == MADEBYPROMPTS) return "the tactical prompts";
  if (maker >= MADEBYSCREEN && maker < MADEBYSCREEN + CLIENTSCREENCOUNT)
    return std::string("the ") + SCREENNAMES[maker - MADEBYSCREEN] + " screen's hooks";
  return "no screen's step";
}

inline std::string screenName(int64_t screen) {
  return screen >= 0 && screen < CLIENTSCREENCOUNT ? SCREENNAMES[screen] : "screen " + std::to_string(screen);
}

// Registry id -> maker, for every widget made by a wrapped step.
inline std::map<int64_t, int64_t> madeBy;

inline CLIENTHOOKS installed;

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

template <int64_t G>
void createGroup() {
  marked(G, [] {
    if (installed.CREATEWIDGETS[G]) installed.CREATEWIDGETS[G]();
  });
}
template <int64_t S>
void showScreen(bool current) {
  marked(MADEBYSCREEN + S, [current] { installed.SCREENS[S].SHOWWIDGETS(current); });
}
template <int64_t S>
void layoutScreen() {
  marked(MADEBYSCREEN + S, [] { installed.SCREENS[S].LAYOUT(); });
}
template <int64_t S>
void inputScreen() {
  marked(MADEBYSCREEN + S, [] { installed.SCREENS[S].INPUT(); });
}
inline bool createPrompts() { return marked(MADEBYPROMPTS, [] { return installed.CREATETACTICALPROMPTS(); }); }
inline void (*campaignEditorCreate)() = nullptr;
inline void createCampaignEditor() {
  marked(MADEBYSCREEN + SCREENCAMPAIGNEDITOR, [] { campaignEditorCreate(); });
}

template <std::size_t... I>
void wrapSlots(std::index_sequence<I...>) {
  ((CLIENTHOOK.CREATEWIDGETS[I] = installed.CREATEWIDGETS[I] ? createGroup<I> : nullptr), ...);
}
template <std::size_t... I>
void wrapScreens(std::index_sequence<I...>) {
  ((CLIENTHOOK.SCREENS[I].SHOWWIDGETS = installed.SCREENS[I].SHOWWIDGETS ? showScreen<I> : nullptr), ...);
  ((CLIENTHOOK.SCREENS[I].LAYOUT = installed.SCREENS[I].LAYOUT ? layoutScreen<I> : nullptr), ...);
  ((CLIENTHOOK.SCREENS[I].INPUT = installed.SCREENS[I].INPUT ? inputScreen<I> : nullptr), ...);
}

// Wraps the installed hooks so that every widget is marked with its maker;
// called after CLIENTINSTALLSCREENS and before start-up.
inline void watchMakers() {
  madeBy.clear();
  installed = CLIENTHOOK;
  wrapSlots(std::make_index_sequence<CLIENTCREATEGROUPS>{});
  wrapScreens(std::make_index_sequence<CLIENTSCREENCOUNT>{});
  if (installed.CREATETACTICALPROMPTS) CLIENTHOOK.CREATETACTICALPROMPTS = createPrompts;
  if (MAINMENUSERVICE.CAMPAIGNEDITORCREATE != createCampaignEditor) {
    campaignEditorCreate = MAINMENUSERVICE.CAMPAIGNEDITORCREATE;
    if (campaignEditorCreate) MAINMENUSERVICE.CAMPAIGNEDITORCREATE = createCampaignEditor;
  }
}

inline bool withinTree(const WIDGET_STRUCT_* w, const WIDGET_STRUCT_* root) {
  return root && GUI_ISWIDGETWITHINTREE(const_cast<WIDGET_STRUCT_*>(w), const_cast<WIDGET_STRUCT_*>(root));
}

// "" when every widget that shows belongs to the current screen or to an
// open question; otherwise each stray widget with its maker and size.
inline std::string strayWidgets() {
  const int64_t screen = CLIENT.CURRENTSCREEN;
  std::vector<int64_t> makers{MADEBYSCREEN + screen};
  bool known = false;
  for (const SCREENMAKERS& s : SCREENGROUPS)
    if (s.SCREEN == screen) {
      makers.insert(makers.end(), s.MAKERS.begin(), s.MAKERS.end());
      known = true;
    }
  if (!known) return "The " + screenName(screen) + " screen has no creation groups to check against.";
  std::string strays;
  int64_t count = 0;
  for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
    // A label is drawn by its text and keeps a size of 0 x 0: every widget
    // shown counts, whatever its size.
    if (!w->EFFECTIVEVISIBLE) continue;
    if (withinTree(w, CLIENT.QUITDIALOG) || withinTree(w, CLIENT.RESTARTDIALOG)) continue;
    const auto found = madeBy.find(w->REGISTRYID);
    const int64_t maker = found == madeBy.end() ? -1 : found->second;
    bool belongs = false;
    for (const int64_t m : makers) belongs = belongs || m == maker;
    if (belongs) continue;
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
