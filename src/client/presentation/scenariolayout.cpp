// The custom game screen's layout for the current canvas: the regular
// desktop arrangement of the 1280 x 720 design, the compact one for smaller
// or portrait canvases, and the phone and short landscape arrangements.
#include <algorithm>

#include "client/presentation/layoutfit.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "platform/display.h"
#include "platform/text.h"

const std::string_view CLIENTSCENARIOACTIONIDS[7] = {
    "start_selected_scenario", "inspect_selected_map", "edit_selected_copy",
    "resume_session",          "open_editor",          "start_duel",
    "start_training"};

namespace {

struct LAYOUTCACHE {
  int64_t WIDTH = 0, HEIGHT = 0, ROWS = 0, PAGER = 0, ACTIONS = 0, PORTRAIT = 0, MODE = 0;
  bool operator==(const LAYOUTCACHE&) const = default;
};
LAYOUTCACHE lastPlacement;

std::string numbered(std::string_view prefix, int64_t i) { return std::string(prefix) + std::to_string(i); }

void place(const CLIENTRECT& r, std::string_view prefix) { CLIENTPLACEFRAME(prefix, r.X, r.Y, r.WIDTH, r.HEIGHT); }

}  // namespace

void CLIENTLAYOUTSCENARIOLIBRARYFORGET() { lastPlacement = LAYOUTCACHE{}; }

void CLIENTLAYOUTSCENARIOLIBRARY(int64_t count, int64_t pagestart, CLIENTRECT& detail, CLIENTRECT& preview,
                                 int64_t& previewlines, bool portrait, int64_t mode, int64_t pagesize) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const int64_t h = BACKEND_GETTEXTHEIGHT();

  // The visible action set, in the fixed order.
  int64_t actionBits = 0, visible = 0;
  for (int64_t i = 0; i < 7; ++i) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(CLIENTSCENARIOACTIONIDS[i]);
    if (w && w->VISIBLE) {
      actionBits |= int64_t{1} << i;
      ++visible;
    }
  }

  const bool phone = mode == CLIENTLAYOUTPHONE, shortLandscape = mode == CLIENTLAYOUTSHORT;
  const bool compact = mode != CLIENTLAYOUTDESKTOP || portrait || W < 1280 || H < 720;
  const bool compactDesk = compact && mode == CLIENTLAYOUTDESKTOP;
  const bool pager = count > pagesize;

  // Geometry by variant.
  int64_t x0 = 24, t = 82, catalogWidth = 760, rowLeft = 36, rowWidth = 170, pitch = 34, rowHeight = 28;
  int64_t pagerTop = 310, pagerHeight = 28, firstRow = 118, headingTop = 94, rows = 6, catalogHeight = 258;
  // The count column stands 8 left of its design place: there "Slots /
  // Objects" ran into the catalog frame's right border.
  int64_t descriptionLeft = 220, countLeft = 692;
  if (compactDesk) {
    x0 = 12, t = 56;
    catalogWidth = W - 24 - (portrait ? 0 : 220);
    rowLeft = 24, rowWidth = 180;
    pitch = portrait ? 34 : 27, rowHeight = pitch - 4;
    pagerTop = 62, pagerHeight = 32;
    firstRow = pager ? 115 : 83;
    headingTop = firstRow - 15;
    rows = std::max<int64_t>(1, std::min<int64_t>(6, count - pagestart));
    catalogHeight = pitch * rows + firstRow - t + 16;
    descriptionLeft = 216, countLeft = x0 + catalogWidth - 93;
  } else if (phone) {
    x0 = 12, t = 62, catalogWidth = W - 24;
    rowLeft = 20, rowWidth = catalogWidth - 16, pitch = 48, rowHeight = 46;
    pagerTop = 70, pagerHeight = 46;
    firstRow = pager ? 120 : 95;
    // Without the pager the first row stands 9 pixels below the heading's
    // place, over its text: the heading rises to stand clear of the row.
    headingTop = pager ? 86 : firstRow - 20;
    rows = std::max<int64_t>(1, pager ? pagesize : count);
    catalogHeight = firstRow - t + 48 * rows + 8;
    descriptionLeft = 20, countLeft = W - 20;
  } else if (shortLandscape) {
    x0 = 12, t = 62, catalogWidth = (W - 256) / 2;
    rowLeft = 20, rowWidth = catalogWidth - 16, pitch = 48, rowHeight = 46;
    pagerTop = 92, pagerHeight = 46;
    firstRow = pager ? 146 : 92;
    headingTop = 70;
    rows = std::max<int64_t>(1, std::min(pagesize, count - pagestart));
    catalogHeight = H - 74;
  }

  // 2-4. Detail panel, map preview, action panel and the detail texts.
  CLIENTRECT action;
  int64_t columns = 1, buttonHeight = 34, buttonPitch = 38, firstButton = 33, inset = 12;
  int64_t selectedLine = 374, metadataLine = 402;
  int64_t headingX = 430, headingY = 430, firstLine = 458, linePitch = 24;
  previewlines = 9;
  bool stacked = false;
  if (!compact) {
    // Paged, the catalog shows five rows (the custom game's page) and the
    // paging buttons below them, inside the frame.
    if (pager) pagerTop = 298;
    detail = {24, 352, 760, 330};
    preview = {36, 444, 350, 204};
    action = {812, 82, 440, 600};
    inset = 28;
  } else if (compactDesk) {
    const int64_t top = t + catalogHeight + 12;
    detail = {x0, top, portrait ? W - 24 : catalogWidth, H - 12 - top};
    action = {x0 + catalogWidth + 12, t, 208, H - 12 - t};
    if (portrait) {
      const int64_t b = 40 + 44 * (std::max<int64_t>((visible + 1) / 2, 1) - 1) + 76;
      if (detail.HEIGHT >= b + 222) {
        stacked = true;
        detail.HEIGHT = std::min<int64_t>(detail.HEIGHT - b - 12, 440);
        action = {x0, detail.Y + detail.HEIGHT + 12, W - 24, b};
      } else {
        detail.WIDTH -= 220;
        action = {detail.X + detail.WIDTH + 12, detail.Y, 208, detail.HEIGHT};
      }
    }
    const int64_t detailBottom = detail.Y + detail.HEIGHT;
    preview = {detail.X + 12, detail.Y + 77, (detail.WIDTH - 36) / 2, detailBottom - 12 - (detail.Y + 77)};
    if (portrait && !stacked) {
      preview.WIDTH = detail.WIDTH - 24;
      preview.HEIGHT -= 92;
    }
    preview.HEIGHT = std::max<int64_t>(preview.HEIGHT, 1);
    if (portrait && !stacked) {
      headingX = preview.X;
      headingY = preview.Y + preview.HEIGHT + 6;
      firstLine = headingY + 18;
    } else {
      headingX = preview.X + preview.WIDTH + 12;
      headingY = preview.Y - 20;
      firstLine = preview.Y + 1;
    }
    linePitch = 17;
    previewlines = std::max<int64_t>(0, std::min<int64_t>(9, (detailBottom - 12 - firstLine) / 17));
    selectedLine = detail.Y + 10;
    metadataLine = detail.Y + 31;
    columns = stacked ? 2 : 1;
    buttonHeight = stacked ? 40 : 34;
    buttonPitch = stacked ? 44 : 38;
  } else if (phone) {
    const int64_t actionRows = std::max<int64_t>((visible + 2) / 3, 1);
    const int64_t a = (actionRows * 50 + 12) + 2 * h + 12;
    action = {12, H - 12 - a, W - 24, a};
    const int64_t top = t + catalogHeight + 8;
    detail = {12, top, W - 24, action.Y - 8 - top};
    selectedLine = detail.Y + 8;
    metadataLine = detail.Y + 26;
    const int64_t previewTop = metadataLine + 3 * h + 12;
    preview = {20, previewTop, W - 40, action.Y - 16 - previewTop};  // not clamped
    headingX = preview.X + preview.WIDTH - 94;
    headingY = preview.Y - 20;
    previewlines = 0;
    firstLine = preview.Y + 1;
    columns = 3, buttonHeight = 46, buttonPitch = 50, firstButton = 8, inset = 8;
  } else {
    detail = {x0 + catalogWidth + 12, 62, (W - 256) - catalogWidth, H - 74};
    const int64_t previewTop = 88 + 2 * h + 26;
    preview = {detail.X + 8, previewTop, detail.WIDTH - 16, H - 20 - previewTop};
    action = {detail.X + detail.WIDTH + 12, 62, 208, H - 74};
    selectedLine = detail.Y + 8;
    metadataLine = detail.Y + 26;
    headingX = preview.X + preview.WIDTH - 72;
    headingY = preview.Y - 20;
    previewlines = 0;
    firstLine = preview.Y + 1;
    columns = 2, buttonHeight = 46, buttonPitch = 54, firstButton = 8, inset = 8;
  }

  // Where the action detail text stands.
  int64_t detailOffset = 460;
  if (compactDesk) {
    const int64_t buttonRows = std::max<int64_t>(columns == 2 ? (visible + 1) / 2 : visible, 1);
    detailOffset = (buttonRows - 1) * buttonPitch + 33 + buttonHeight + 8;
  } else if (phone) {
    detailOffset = std::max<int64_t>((visible + 2) / 3, 1) * 50 + 12;
  } else if (shortLandscape) {
    detailOffset = ((visible + 1) / 2) * 54 + 8;
  }

  // Place only when something the placement depends on changed.
  const LAYOUTCACHE key = {W, H, rows, pager ? 1 : 0, actionBits, portrait ? 1 : 0, mode};
  if (key == lastPlacement) return;
  lastPlacement = key;

  place({x0, t, catalogWidth, catalogHeight}, "simcon_catalog_panel");
  place(detail, "simcon_detail_panel");
  place(action, "simcon_action_panel");

  const int64_t textX = compact ? rowLeft : 36;
  CLIENTPLACEWRAPPEDLABEL("simcon_title", textX, compact ? 16 : 32, phone || shortLandscape ? W - textX - 118 : 0, 1);
  CLIENTPLACEWRAPPEDLABEL("simcon_instructions", textX, compact ? 39 : 64, W - 2 * textX - 112, 1);
  if (phone || shortLandscape)
    SETWIDGETBOUNDS("exit", W - 110, 10, 98, 46);
  else if (compact)
    SETWIDGETBOUNDS("exit", W - 132, 12, 120, 42);
  else
    SETWIDGETBOUNDS("exit", W - 132, 28, 92, 36);

  SETWIDGETBOUNDS("simcon_available_heading", rowLeft, headingTop, 0, 0);
  SETWIDGETBOUNDS("simcon_description_heading", descriptionLeft, headingTop, 0, 0);
  SETWIDGETBOUNDS("simcon_objects_heading", countLeft, headingTop, 0, 0);
  for (int64_t i = 0; i < rows && i < 6; ++i) {
    const int64_t rowTop = firstRow + i * pitch;
    SETWIDGETBOUNDS(numbered("scenario_", i), rowLeft, rowTop, rowWidth, rowHeight);
    const int64_t textTop = rowTop + (portrait ? 11 : 6);
    CLIENTPLACEWRAPPEDLABEL(numbered("simcon_description_", i), descriptionLeft, textTop,
                            countLeft - descriptionLeft - 12, 1);
    SETWIDGETBOUNDS(numbered("simcon_object_count_", i), countLeft, textTop, 0, 0);
  }

  const int64_t catalogRight = x0 + catalogWidth;
  if (shortLandscape) {
    const int64_t half = (rowWidth - 8) / 2;
    SETWIDGETBOUNDS("simcon_prev_maps", rowLeft, pagerTop, half, pagerHeight);
    SETWIDGETBOUNDS("simcon_next_maps", rowLeft + half + 8, pagerTop, half, pagerHeight);
  } else if (phone) {
    SETWIDGETBOUNDS("simcon_prev_maps", catalogRight - 16 - 186, pagerTop, 90, pagerHeight);
    SETWIDGETBOUNDS("simcon_next_maps", catalogRight - 16 - 90, pagerTop, 90, pagerHeight);
  } else {
    SETWIDGETBOUNDS("simcon_prev_maps", catalogRight - 16 - 277, pagerTop, 135, pagerHeight);
    SETWIDGETBOUNDS("simcon_next_maps", catalogRight - 16 - 135, pagerTop, 135, pagerHeight);
  }

  CLIENTPLACEWRAPPEDLABEL("simcon_selected", preview.X, selectedLine, detail.WIDTH - 24, 1);
  CLIENTPLACEWRAPPEDLABEL("simcon_metadata", preview.X, metadataLine, detail.WIDTH - 24, compact ? 2 : 1);
  SETWIDGETBOUNDS("simcon_fixture_heading", preview.X, preview.Y - 22, 0, 0);
  const int64_t previewWrap = detail.X + detail.WIDTH - headingX - 12;
  CLIENTPLACEWRAPPEDLABEL("simcon_preview_heading", headingX, headingY, previewWrap, 1);
  for (int64_t j = 0; j < 9; ++j)
    CLIENTPLACEWRAPPEDLABEL(numbered("simcon_preview_object_", j), headingX, firstLine + j * linePitch, previewWrap, 1);

  SETWIDGETBOUNDS("simcon_action_heading", action.X + inset, action.Y + (compact ? 12 : 26), 0, 0);
  static const int64_t regularTops[7] = {148, 252, 202, 300, 350, 432, 486};
  int64_t n = 0;
  for (int64_t i = 0; i < 7; ++i) {
    if (!(actionBits & (int64_t{1} << i))) continue;
    int64_t left = action.X + inset, width = action.WIDTH - 2 * inset, top = 0, height = 0;
    if (!compact) {
      top = regularTops[i];
      height = (i == 2 || i == 4) ? 42 : 36;
    } else {
      top = action.Y + firstButton + (n / columns) * buttonPitch;
      height = buttonHeight;
      if (columns > 1) {
        width = (width - 8 * columns + 8) / columns;
        left += (n % columns) * (width + 8);
      }
    }
    SETWIDGETBOUNDS(CLIENTSCENARIOACTIONIDS[i], left, top, width, height);
    ++n;
  }
  CLIENTPLACEWRAPPEDLABEL("simcon_action_detail", action.X + inset, action.Y + detailOffset, action.WIDTH - 2 * inset,
                          2);
}
