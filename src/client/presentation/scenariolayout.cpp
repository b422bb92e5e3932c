// The custom game screen's layout for the current canvas: the regular
// desktop arrangement of the 1280 x 720 design, the compact one for smaller
// or portrait canvases, and the phone and short landscape arrangements. Each
// arrangement is a row of the tables below; the procedures under them only
// work out what follows the canvas, the entries and the visible actions.
#include <algorithm>

#include "client/presentation/layoutfit.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "platform/display.h"
#include "platform/text.h"

const std::string_view CLIENTSCENARIOACTIONIDS[CLIENTSCENARIOACTIONCOUNT] = {
    "start_selected_scenario", "inspect_selected_map", "edit_selected_copy",
    "resume_session",          "open_editor",          "start_duel",
    "start_training"};

namespace {

enum : int64_t { ARRANGEREGULAR, ARRANGECOMPACT, ARRANGEPHONE, ARRANGESHORT, ARRANGECOUNT };

// Where each arrangement puts the catalog, its rows, its pager and the
// screen's head. The catalog's width and height, the row width and the
// count column follow the canvas and the entries (catalogOf).
struct CATALOGPLACES {
  int64_t LEFT, TOP;
  int64_t ROWLEFT, PITCH, PORTRAITPITCH, ROWINSET;  // a row is ROWINSET less high than its pitch
  int64_t FIRSTROW, FIRSTROWPAGED;
  int64_t PAGERTOP, PAGERTOPPAGED, PAGERHEIGHT;
  int64_t DESCRIPTIONLEFT;
  int64_t TITLETOP, INSTRUCTIONSTOP, TITLEWRAPS;
  CLIENTRECT EXIT;  // its X counted from the canvas's right edge
};
const CATALOGPLACES CATALOGS[ARRANGECOUNT] = {
    // Paged, the regular catalog shows five rows (the custom game's page)
    // and the paging buttons below them, inside the frame.
    {24, 82, 36, 34, 34, 6, 118, 118, 310, 298, 28, 220, 32, 64, 0, {132, 28, 92, 36}},
    {12, 56, 24, 27, 34, 4, 83, 115, 62, 62, 32, 216, 16, 39, 0, {132, 12, 120, 42}},
    {12, 62, 20, 48, 48, 2, 95, 120, 70, 70, 46, 20, 16, 39, -1, {110, 10, 98, 46}},
    {12, 62, 20, 48, 48, 2, 92, 146, 92, 92, 46, 220, 16, 39, -1, {110, 10, 98, 46}},
};

// How the action buttons stand in the action panel: one column, two or
// three, from the panel's top. The regular arrangement keeps every button
// at its design place instead (REGULARACTIONS).
struct ACTIONGRID {
  int64_t COLUMNS, HEIGHT, PITCH, FIRST, INSET, HEADINGTOP;
};
enum : int64_t { GRIDREGULAR, GRIDCOMPACT, GRIDSTACKED, GRIDPHONE, GRIDSHORT, GRIDCOUNT };
const ACTIONGRID ACTIONGRIDS[GRIDCOUNT] = {
    {1, 34, 38, 33, 28, 26}, {1, 34, 38, 33, 12, 12}, {2, 40, 44, 33, 12, 12},
    {3, 46, 50, 8, 8, 12},   {2, 46, 54, 8, 8, 12},
};
struct DESIGNPLACE {
  int64_t TOP, HEIGHT;
};
const DESIGNPLACE REGULARACTIONS[CLIENTSCENARIOACTIONCOUNT] = {
    {148, 36}, {252, 36}, {202, 42}, {300, 36}, {350, 42}, {432, 36}, {486, 36},
};

// The pager's two buttons: from the catalog's right edge, or splitting the
// row width between them (SPLIT).
struct PAGERPLACES {
  int64_t PREVFROMRIGHT, NEXTFROMRIGHT, WIDTH, SPLIT;
};
const PAGERPLACES PAGERS[ARRANGECOUNT] = {
    {16 + 277, 16 + 135, 135, 0}, {16 + 277, 16 + 135, 135, 0}, {16 + 186, 16 + 90, 90, 0}, {0, 0, 0, -1}};

// The catalog as this canvas and these entries give it.
struct CATALOG {
  CLIENTRECT PANEL;
  int64_t ROWLEFT, ROWWIDTH, PITCH, ROWHEIGHT, FIRSTROW, HEADINGTOP, ROWS, PAGERTOP, DESCRIPTIONLEFT, COUNTLEFT;
};

// The detail panel, the map preview in it, the action panel and the texts
// the arrangement sets beside them.
struct DETAIL {
  CLIENTRECT PANEL, PREVIEW, ACTION;
  int64_t GRID, SELECTEDLINE, METADATALINE, HEADINGX, HEADINGY, FIRSTLINE, LINEPITCH, PREVIEWLINES, ACTIONDETAIL;
};

struct LAYOUTCACHE {
  int64_t WIDTH = 0, HEIGHT = 0, ROWS = 0, PAGER = 0, ACTIONS = 0, PORTRAIT = 0, MODE = 0;
  bool operator==(const LAYOUTCACHE&) const = default;
};
LAYOUTCACHE lastPlacement;

std::string numbered(std::string_view prefix, int64_t i) { return std::string(prefix) + std::to_string(i); }

void place(const CLIENTRECT& r, std::string_view prefix) { CLIENTPLACEFRAME(prefix, r.X, r.Y, r.WIDTH, r.HEIGHT); }

int64_t arrangementOf(int64_t mode, bool portrait, int64_t W, int64_t H) {
  if (mode == CLIENTLAYOUTPHONE) return ARRANGEPHONE;
  if (mode == CLIENTLAYOUTSHORT) return ARRANGESHORT;
  return portrait || W < 1280 || H < 720 ? ARRANGECOMPACT : ARRANGEREGULAR;
}

CATALOG catalogOf(int64_t arrangement, int64_t W, int64_t H, int64_t count, int64_t pagestart, int64_t pagesize,
                  bool pager, bool portrait) {
  const CATALOGPLACES& p = CATALOGS[arrangement];
  CATALOG c{};
  c.ROWLEFT = p.ROWLEFT;
  c.PITCH = portrait ? p.PORTRAITPITCH : p.PITCH;
  c.ROWHEIGHT = c.PITCH - p.ROWINSET;
  c.FIRSTROW = pager ? p.FIRSTROWPAGED : p.FIRSTROW;
  c.PAGERTOP = pager ? p.PAGERTOPPAGED : p.PAGERTOP;
  c.DESCRIPTIONLEFT = p.DESCRIPTIONLEFT;
  c.PANEL = {p.LEFT, p.TOP, 0, 0};
  const int64_t left = count - pagestart;
  switch (arrangement) {
    case ARRANGEREGULAR:
      c.PANEL.WIDTH = 760, c.PANEL.HEIGHT = 258;
      c.ROWWIDTH = 170, c.HEADINGTOP = 94, c.ROWS = CLIENTSCENARIOLISTROWS;
      // The count column stands 8 left of its design place: there "Slots /
      // Objects" ran into the catalog frame's right border.
      c.COUNTLEFT = 692;
      break;
    case ARRANGECOMPACT:
      c.PANEL.WIDTH = W - 24 - (portrait ? 0 : 220);
      c.ROWWIDTH = 180, c.HEADINGTOP = c.FIRSTROW - 15;
      c.ROWS = std::max<int64_t>(1, std::min(CLIENTSCENARIOLISTROWS, left));
      c.PANEL.HEIGHT = c.PITCH * c.ROWS + c.FIRSTROW - p.TOP + 16;
      c.COUNTLEFT = p.LEFT + c.PANEL.WIDTH - 93;
      break;
    case ARRANGEPHONE:
      c.PANEL.WIDTH = W - 24;
      c.ROWWIDTH = c.PANEL.WIDTH - 16;
      // Without the pager the first row stands 9 pixels below the heading's
      // place, over its text: the heading rises to stand clear of the row.
      c.HEADINGTOP = pager ? 86 : c.FIRSTROW - 20;
      c.ROWS = std::max<int64_t>(1, pager ? pagesize : count);
      c.PANEL.HEIGHT = c.FIRSTROW - p.TOP + c.PITCH * c.ROWS + 8;
      c.COUNTLEFT = W - 20;
      break;
    default:
      c.PANEL.WIDTH = (W - 256) / 2;
      c.ROWWIDTH = c.PANEL.WIDTH - 16;
      c.HEADINGTOP = 70;
      c.ROWS = std::max<int64_t>(1, std::min(pagesize, left));
      c.PANEL.HEIGHT = H - 74;
      // The short landscape shows no description or count column: the
      // hidden labels keep the regular columns.
      c.COUNTLEFT = 692;
      break;
  }
  return c;
}

// The compact arrangement's detail: under the catalog, the action panel
// beside it, or under the detail on a portrait canvas with room for both.
DETAIL compactDetail(const CATALOG& c, int64_t W, int64_t H, int64_t visible, bool portrait) {
  DETAIL d{};
  const CLIENTRECT& cat = c.PANEL;
  const int64_t top = cat.Y + cat.HEIGHT + 12;
  d.PANEL = {cat.X, top, portrait ? W - 24 : cat.WIDTH, H - 12 - top};
  d.ACTION = {cat.X + cat.WIDTH + 12, cat.Y, 208, H - 12 - cat.Y};
  d.GRID = GRIDCOMPACT;
  bool stacked = false;
  if (portrait) {
    const int64_t b = CLIENTSCENARIOACTIONHEIGHT((visible + 1) / 2, 44, 40);
    if (d.PANEL.HEIGHT >= b + 222) {
      stacked = true;
      d.GRID = GRIDSTACKED;
      d.PANEL.HEIGHT = std::min<int64_t>(d.PANEL.HEIGHT - b - 12, 440);
      d.ACTION = {cat.X, d.PANEL.Y + d.PANEL.HEIGHT + 12, W - 24, b};
    } else {
      d.PANEL.WIDTH -= 220;
      d.ACTION = {d.PANEL.X + d.PANEL.WIDTH + 12, d.PANEL.Y, 208, d.PANEL.HEIGHT};
    }
  }
  const int64_t bottom = d.PANEL.Y + d.PANEL.HEIGHT;
  d.PREVIEW = {d.PANEL.X + 12, d.PANEL.Y + 77, (d.PANEL.WIDTH - 36) / 2, bottom - 12 - (d.PANEL.Y + 77)};
  // A portrait detail without the actions under it lists the objects under
  // the preview; otherwise they stand beside it.
  const bool listUnder = portrait && !stacked;
  if (listUnder) {
    d.PREVIEW.WIDTH = d.PANEL.WIDTH - 24;
    d.PREVIEW.HEIGHT -= 92;
  }
  d.PREVIEW.HEIGHT = std::max<int64_t>(d.PREVIEW.HEIGHT, 1);
  if (listUnder) {
    d.HEADINGX = d.PREVIEW.X;
    d.HEADINGY = d.PREVIEW.Y + d.PREVIEW.HEIGHT + 6;
    d.FIRSTLINE = d.HEADINGY + 18;
  } else {
    d.HEADINGX = d.PREVIEW.X + d.PREVIEW.WIDTH + 12;
    d.HEADINGY = d.PREVIEW.Y - 20;
    d.FIRSTLINE = d.PREVIEW.Y + 1;
  }
  d.LINEPITCH = 17;
  d.PREVIEWLINES = std::max<int64_t>(0, std::min(CLIENTSCENARIOPREVIEWROWS, (bottom - 12 - d.FIRSTLINE) / 17));
  d.SELECTEDLINE = d.PANEL.Y + 10;
  d.METADATALINE = d.PANEL.Y + 31;
  const ACTIONGRID& g = ACTIONGRIDS[d.GRID];
  const int64_t buttonRows = std::max<int64_t>((visible + g.COLUMNS - 1) / g.COLUMNS, 1);
  d.ACTIONDETAIL = (buttonRows - 1) * g.PITCH + 33 + g.HEIGHT + 8;
  return d;
}

// The phone's detail: the actions along the bottom, three to a row, the
// detail between them and the catalog. Its preview is not clamped.
DETAIL phoneDetail(const CATALOG& c, int64_t W, int64_t H, int64_t visible, int64_t h) {
  DETAIL d{};
  const int64_t actionRows = std::max<int64_t>((visible + 2) / 3, 1);
  const int64_t a = (actionRows * 50 + 12) + 2 * h + 12;
  d.ACTION = {12, H - 12 - a, W - 24, a};
  const int64_t top = c.PANEL.Y + c.PANEL.HEIGHT + 8;
  d.PANEL = {12, top, W - 24, d.ACTION.Y - 8 - top};
  d.SELECTEDLINE = d.PANEL.Y + 8;
  d.METADATALINE = d.PANEL.Y + 26;
  const int64_t previewTop = d.METADATALINE + 3 * h + 12;
  d.PREVIEW = {20, previewTop, W - 40, d.ACTION.Y - 16 - previewTop};
  d.HEADINGX = d.PREVIEW.X + d.PREVIEW.WIDTH - 94;
  d.GRID = GRIDPHONE;
  d.ACTIONDETAIL = actionRows * 50 + 12;
  return d;
}

// The short landscape's detail: between the catalog and the action column.
DETAIL shortDetail(const CATALOG& c, int64_t W, int64_t H, int64_t visible, int64_t h) {
  DETAIL d{};
  d.PANEL = {c.PANEL.X + c.PANEL.WIDTH + 12, 62, (W - 256) - c.PANEL.WIDTH, H - 74};
  const int64_t previewTop = 88 + 2 * h + 26;
  d.PREVIEW = {d.PANEL.X + 8, previewTop, d.PANEL.WIDTH - 16, H - 20 - previewTop};
  d.ACTION = {d.PANEL.X + d.PANEL.WIDTH + 12, 62, 208, H - 74};
  d.SELECTEDLINE = d.PANEL.Y + 8;
  d.METADATALINE = d.PANEL.Y + 26;
  d.HEADINGX = d.PREVIEW.X + d.PREVIEW.WIDTH - 72;
  d.GRID = GRIDSHORT;
  d.ACTIONDETAIL = ((visible + 1) / 2) * 54 + 8;
  return d;
}

DETAIL detailOf(int64_t arrangement, const CATALOG& c, int64_t W, int64_t H, int64_t visible, bool portrait) {
  if (arrangement == ARRANGEREGULAR) {
    DETAIL d{};
    d.PANEL = {24, 352, 760, 330};
    d.PREVIEW = {36, 444, 350, 204};
    d.ACTION = {812, 82, 440, 600};
    d.GRID = GRIDREGULAR;
    d.SELECTEDLINE = 374, d.METADATALINE = 402;
    d.HEADINGX = 430, d.HEADINGY = 430, d.FIRSTLINE = 458, d.LINEPITCH = 24;
    d.PREVIEWLINES = CLIENTSCENARIOPREVIEWROWS;
    d.ACTIONDETAIL = 460;
    return d;
  }
  if (arrangement == ARRANGECOMPACT) return compactDetail(c, W, H, visible, portrait);
  const int64_t h = BACKEND_GETTEXTHEIGHT();
  DETAIL d = arrangement == ARRANGEPHONE ? phoneDetail(c, W, H, visible, h) : shortDetail(c, W, H, visible, h);
  // The phone and short landscape list no objects under their preview.
  d.HEADINGY = d.PREVIEW.Y - 20;
  d.FIRSTLINE = d.PREVIEW.Y + 1;
  d.LINEPITCH = 24;
  d.PREVIEWLINES = 0;
  return d;
}

void placeHead(int64_t arrangement, const CATALOG& c, int64_t W) {
  const CATALOGPLACES& p = CATALOGS[arrangement];
  const int64_t textX = c.ROWLEFT;
  CLIENTPLACEWRAPPEDLABEL("simcon_title", textX, p.TITLETOP, p.TITLEWRAPS ? W - textX - 118 : 0, 1);
  CLIENTPLACEWRAPPEDLABEL("simcon_instructions", textX, p.INSTRUCTIONSTOP, W - 2 * textX - 112, 1);
  SETWIDGETBOUNDS("exit", W - p.EXIT.X, p.EXIT.Y, p.EXIT.WIDTH, p.EXIT.HEIGHT);
}

void placeCatalog(int64_t arrangement, const CATALOG& c, bool portrait) {
  SETWIDGETBOUNDS("simcon_available_heading", c.ROWLEFT, c.HEADINGTOP, 0, 0);
  SETWIDGETBOUNDS("simcon_description_heading", c.DESCRIPTIONLEFT, c.HEADINGTOP, 0, 0);
  SETWIDGETBOUNDS("simcon_objects_heading", c.COUNTLEFT, c.HEADINGTOP, 0, 0);
  for (int64_t i = 0; i < std::min(c.ROWS, CLIENTSCENARIOLISTROWS); ++i) {
    const int64_t rowTop = c.FIRSTROW + i * c.PITCH;
    SETWIDGETBOUNDS(numbered("scenario_", i), c.ROWLEFT, rowTop, c.ROWWIDTH, c.ROWHEIGHT);
    const int64_t textTop = rowTop + (portrait ? 11 : 6);
    CLIENTPLACEWRAPPEDLABEL(numbered("simcon_description_", i), c.DESCRIPTIONLEFT, textTop,
                            c.COUNTLEFT - c.DESCRIPTIONLEFT - 12, 1);
    SETWIDGETBOUNDS(numbered("simcon_object_count_", i), c.COUNTLEFT, textTop, 0, 0);
  }
  const PAGERPLACES& pager = PAGERS[arrangement];
  const int64_t height = CATALOGS[arrangement].PAGERHEIGHT;
  if (pager.SPLIT) {
    const int64_t half = (c.ROWWIDTH - 8) / 2;
    SETWIDGETBOUNDS("simcon_prev_maps", c.ROWLEFT, c.PAGERTOP, half, height);
    SETWIDGETBOUNDS("simcon_next_maps", c.ROWLEFT + half + 8, c.PAGERTOP, half, height);
  } else {
    const int64_t right = c.PANEL.X + c.PANEL.WIDTH;
    SETWIDGETBOUNDS("simcon_prev_maps", right - pager.PREVFROMRIGHT, c.PAGERTOP, pager.WIDTH, height);
    SETWIDGETBOUNDS("simcon_next_maps", right - pager.NEXTFROMRIGHT, c.PAGERTOP, pager.WIDTH, height);
  }
}

void placeDetail(const DETAIL& d, bool compact) {
  CLIENTPLACEWRAPPEDLABEL("simcon_selected", d.PREVIEW.X, d.SELECTEDLINE, d.PANEL.WIDTH - 24, 1);
  CLIENTPLACEWRAPPEDLABEL("simcon_metadata", d.PREVIEW.X, d.METADATALINE, d.PANEL.WIDTH - 24, compact ? 2 : 1);
  SETWIDGETBOUNDS("simcon_fixture_heading", d.PREVIEW.X, d.PREVIEW.Y - 22, 0, 0);
  const int64_t previewWrap = d.PANEL.X + d.PANEL.WIDTH - d.HEADINGX - 12;
  CLIENTPLACEWRAPPEDLABEL("simcon_preview_heading", d.HEADINGX, d.HEADINGY, previewWrap, 1);
  for (int64_t j = 0; j < CLIENTSCENARIOPREVIEWROWS; ++j)
    CLIENTPLACEWRAPPEDLABEL(numbered("simcon_preview_object_", j), d.HEADINGX, d.FIRSTLINE + j * d.LINEPITCH,
                            previewWrap, 1);
}

// The visible actions in their fixed order: the regular arrangement at their
// design places, the others packed into the grid.
void placeActions(const DETAIL& d, int64_t actionBits) {
  const ACTIONGRID& g = ACTIONGRIDS[d.GRID];
  const CLIENTRECT& a = d.ACTION;
  SETWIDGETBOUNDS("simcon_action_heading", a.X + g.INSET, a.Y + g.HEADINGTOP, 0, 0);
  int64_t n = 0;
  for (int64_t i = 0; i < CLIENTSCENARIOACTIONCOUNT; ++i) {
    if (!(actionBits & (int64_t{1} << i))) continue;
    int64_t left = a.X + g.INSET, width = a.WIDTH - 2 * g.INSET;
    int64_t top = a.Y + g.FIRST + (n / g.COLUMNS) * g.PITCH, height = g.HEIGHT;
    if (d.GRID == GRIDREGULAR) {
      top = REGULARACTIONS[i].TOP;
      height = REGULARACTIONS[i].HEIGHT;
    } else if (g.COLUMNS > 1) {
      width = (width - 8 * g.COLUMNS + 8) / g.COLUMNS;
      left += (n % g.COLUMNS) * (width + 8);
    }
    SETWIDGETBOUNDS(CLIENTSCENARIOACTIONIDS[i], left, top, width, height);
    ++n;
  }
  CLIENTPLACEWRAPPEDLABEL("simcon_action_detail", a.X + g.INSET, a.Y + d.ACTIONDETAIL, a.WIDTH - 2 * g.INSET, 2);
}

}  // namespace

void CLIENTLAYOUTSCENARIOLIBRARYFORGET() { lastPlacement = LAYOUTCACHE{}; }

void CLIENTLAYOUTSCENARIOLIBRARY(int64_t count, int64_t pagestart, CLIENTRECT& detail, CLIENTRECT& preview,
                                 int64_t& previewlines, bool portrait, int64_t mode, int64_t pagesize) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  int64_t actionBits = 0, visible = 0;
  for (int64_t i = 0; i < CLIENTSCENARIOACTIONCOUNT; ++i) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(CLIENTSCENARIOACTIONIDS[i]);
    if (w && w->VISIBLE) {
      actionBits |= int64_t{1} << i;
      ++visible;
    }
  }
  const int64_t arrangement = arrangementOf(mode, portrait, W, H);
  const bool pager = count > pagesize;
  const CATALOG c = catalogOf(arrangement, W, H, count, pagestart, pagesize, pager, portrait);
  const DETAIL d = detailOf(arrangement, c, W, H, visible, portrait);
  detail = d.PANEL;
  preview = d.PREVIEW;
  previewlines = d.PREVIEWLINES;

  // Place only when something the placement depends on changed.
  const LAYOUTCACHE key = {W, H, c.ROWS, pager ? 1 : 0, actionBits, portrait ? 1 : 0, mode};
  if (key == lastPlacement) return;
  lastPlacement = key;
  place(c.PANEL, "simcon_catalog_panel");
  place(d.PANEL, "simcon_detail_panel");
  place(d.ACTION, "simcon_action_panel");
  placeHead(arrangement, c, W);
  placeCatalog(arrangement, c, portrait);
  placeDetail(d, arrangement != ARRANGEREGULAR);
  placeActions(d, actionBits);
}
