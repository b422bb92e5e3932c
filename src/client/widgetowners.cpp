#include "client/widgetowners.h"

#include <algorithm>
#include <iterator>

#include "client/clientshared.h"
#include "gui/core/widget.h"

namespace {

// The creation groups each screen is built from, besides its own making.
// The campaign side panel is made with the operations dialogs and stands on
// the energy screen too; the chart's widgets and the energy screen's stand on
// each other's screens;
// the campaign editor's widgets are made inside the main menu's group, by
// the editor's own creation, and marked as the editor's.
struct SCREENMAKERS {
  CLIENTSCREEN SCREEN;
  int64_t MAKERS[5];
  int64_t COUNT;
};

const SCREENMAKERS SCREENGROUPS[] = {
    {SCREENMAINMENU, {CLIENTCREATEMAINMENU}, 1},
    {SCREENOPTIONS, {CLIENTCREATEOPTIONS}, 1},
    {SCREENCUSTOMGAME, {CLIENTCREATECUSTOMGAME}, 1},
    {SCREENEDITOR, {CLIENTCREATEEDITOR}, 1},
    {SCREENMAPINSPECTION, {CLIENTCREATEMAPINSPECTION, CLIENTCREATEMAPBUTTONS}, 2},
    {SCREENENERGYALLOCATION,
     {CLIENTCREATEENERGY, CLIENTCREATECAMPAIGNCHART, CLIENTCREATEMAPBUTTONS, CLIENTCREATEOPERATIONSDIALOGS}, 4},
    {SCREENCAMPAIGNBRIEFING, {CLIENTCREATECAMPAIGNREPORT}, 1},
    {SCREENCAMPAIGNDEBRIEF, {CLIENTCREATECAMPAIGNREPORT}, 1},
    {SCREENCAMPAIGNCHART, {CLIENTCREATEENERGY, CLIENTCREATECAMPAIGNCHART}, 2},
    {SCREENOPERATIONS,
     {CLIENTCREATEOPERATIONS, CLIENTCREATEOPERATIONSDIALOGS, CLIENTCREATEMAPBUTTONS, CLIENTMAKERPROMPTS},
     4},
    {SCREENMULTIPLAYERLOBBY, {CLIENTCREATELOBBY}, 1},
    {SCREENCAMPAIGNEDITOR, {}, 0},
};

// The disconnect dialog asks about a player over whichever screen a network
// match shows, and only its own close hides it there.
constexpr CLIENTSCREEN NETWORKMATCHSCREENS[] = {SCREENMULTIPLAYERLOBBY, SCREENCAMPAIGNBRIEFING, SCREENCAMPAIGNCHART,
                                           SCREENENERGYALLOCATION, SCREENOPERATIONS,       SCREENCAMPAIGNDEBRIEF};

// Registry ids FIRST .. LAST were made by MAKER.
struct OWNERRUN {
  int64_t FIRST, LAST, MAKER;
};

OWNERRUN RUNS[CLIENTOWNERRUNCAPACITY];
int64_t RUNCOUNT = 0;
int64_t MARKEDTHROUGH = 0;  // the highest registry id marked or passed over

bool runHoldsWidget(const OWNERRUN& run) {
  for (const WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT)
    if (w->REGISTRYID >= run.FIRST && w->REGISTRYID <= run.LAST) return true;
  return false;
}

// Drops the runs whose widgets are all gone; the registry is walked only
// when the runs are full.
void makeRoom() {
  int64_t kept = 0;
  for (int64_t i = 0; i < RUNCOUNT; ++i)
    if (runHoldsWidget(RUNS[i])) RUNS[kept++] = RUNS[i];
  RUNCOUNT = kept;
}

// Hidden once an ancestor is: walked up to the top, as far as the GUI walks.
bool wouldShow(const WIDGET_STRUCT_* w) {
  int64_t depth = 0;
  for (const WIDGET_STRUCT_* at = w; at; at = at->PARENT) {
    if (!at->VISIBLE || ++depth > GUI_MAXPARENTWALK) return false;
  }
  return true;
}

bool ownedOn(CLIENTSCREEN screen, const WIDGET_STRUCT_* w) {
  const int64_t maker = CLIENTWIDGETMAKER(w);
  return maker == CLIENTMAKERNONE || CLIENTSCREENOWNS(screen, maker);
}

}  // namespace

void CLIENTRESETWIDGETOWNERS() {
  RUNCOUNT = 0;
  MARKEDTHROUGH = static_cast<int64_t>(GUI_NEXTREGISTRYID);
}

void CLIENTMARKNEWWIDGETS(int64_t maker) {
  const int64_t last = static_cast<int64_t>(GUI_NEXTREGISTRYID);
  // The registry starts its ids anew with the GUI.
  if (last < MARKEDTHROUGH) CLIENTRESETWIDGETOWNERS();
  if (last <= MARKEDTHROUGH) return;
  const int64_t first = MARKEDTHROUGH + 1;
  MARKEDTHROUGH = last;
  if (RUNCOUNT > 0 && RUNS[RUNCOUNT - 1].MAKER == maker && RUNS[RUNCOUNT - 1].LAST + 1 == first) {
    RUNS[RUNCOUNT - 1].LAST = last;
    return;
  }
  if (RUNCOUNT == CLIENTOWNERRUNCAPACITY) makeRoom();
  if (RUNCOUNT == CLIENTOWNERRUNCAPACITY) return;
  RUNS[RUNCOUNT++] = OWNERRUN{first, last, maker};
}

int64_t CLIENTWIDGETMAKER(const WIDGET_STRUCT_* w) {
  if (!w) return CLIENTMAKERNONE;
  // The runs are in id order: the last one that begins at or before the id.
  int64_t low = 0, high = RUNCOUNT;
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    if (RUNS[middle].FIRST <= w->REGISTRYID)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == 0 || RUNS[low - 1].LAST < w->REGISTRYID) return CLIENTMAKERNONE;
  return RUNS[low - 1].MAKER;
}

bool CLIENTSCREENOWNS(CLIENTSCREEN screen, int64_t maker) {
  if (maker == CLIENTMAKERFRAMELOOP || maker == CLIENTMAKEROFSCREEN(screen)) return true;
  if (maker == CLIENTCREATEDISCONNECT)
    return std::find(std::begin(NETWORKMATCHSCREENS), std::end(NETWORKMATCHSCREENS), screen) !=
           std::end(NETWORKMATCHSCREENS);
  for (const SCREENMAKERS& s : SCREENGROUPS) {
    if (s.SCREEN != screen) continue;
    for (int64_t i = 0; i < s.COUNT; ++i)
      if (s.MAKERS[i] == maker) return true;
  }
  return false;
}

void CLIENTSHOWONLYSCREENWIDGETS(CLIENTSCREEN screen) {
  // Chosen first and hidden after, so that a widget met before its backdrop
  // in the registry is not hidden by itself.
  WIDGET_STRUCT_* strays[256];
  int64_t count = 0;
  do {
    count = 0;
    for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w && count < 256; w = w->NEXT) {
      if (ownedOn(screen, w) || !wouldShow(w)) continue;
      bool outermost = true;
      int64_t depth = 0;
      for (const WIDGET_STRUCT_* at = w->PARENT; at && ++depth <= GUI_MAXPARENTWALK; at = at->PARENT)
        if (!ownedOn(screen, at)) outermost = false;
      if (outermost) strays[count++] = w;
    }
    for (int64_t i = 0; i < count; ++i) (void)GUI_SETVISIBLE(strays[i], 0);  // a widget of the registry walked above
  } while (count == 256);
}
