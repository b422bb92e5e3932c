// The editor screen's three layouts: desktop (fixed places on the design
// canvas), compact (map and controls side by side, or stacked in portrait,
// the lists along the bottom) and phone (a header, two page buttons, a
// footer, and the map page or the properties page between them).
#include "client/presentation/editorscreen.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "gui/widgets/listbox.h"
#include "platform/display.h"

namespace {

// What the desktop and compact layouts last placed for; the phone layout
// sets INVALIDATED so the next of them places again.
struct EDITORLAYOUTCACHE {
  // 0 while the other fields describe the placement on screen, -1 after a phone layout. A fresh
  // cache has width and height 0, so a canvas with a real size never matches it.
  int64_t INVALIDATED = 0;
  int64_t WIDTH = 0, HEIGHT = 0, OWN = 0;
};
EDITORLAYOUTCACHE cache;

void label(std::string_view id, int64_t x, int64_t y) { SETWIDGETBOUNDS(id, x, y, 0, 0); }
void setActive(std::string_view id, bool shown) { SETWIDGETACTIVE(id, shown ? -1 : 0); }
void rowHeight(std::string_view id, int64_t height) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) LISTBOX_SETROWHEIGHT(w, height);
}

// Filled row by row, three to a row. Saving, loading, playing and returning are absent because own
// content puts them in the separate footer row.
constexpr std::string_view OWNGRID[9] = {
    "editor_add_ship",         "editor_add_asteroid", "editor_remove",     "editor_cycle_template",
    "editor_cycle_controller", "editor_cycle_team",   "editor_cycle_tags", "editor_cycle_scan",
    "editor_move_east"};
// This mode has no footer row outside the phone layout, so the grid itself holds save, load, play
// and return.
constexpr std::string_view COMPATIBILITYGRID[9] = {
    "editor_add_ship", "editor_cycle_controller", "editor_remove",  "editor_move_east", "editor_save",
    "editor_load",     "editor_add_asteroid",     "editor_play",    "editor_return"};
constexpr std::string_view FOOTER[4] = {"editor_save", "editor_load", "editor_play", "editor_return"};
// The order matters: the phone properties page places only the first two for the compatibility
// editor and all six for own content.
constexpr std::string_view PHONEPROPERTIES[6] = {"editor_remove",    "editor_cycle_controller", "editor_cycle_template",
                                                 "editor_cycle_team", "editor_cycle_tags",       "editor_cycle_scan"};

}  // namespace

void CLIENTLAYOUTMAPEDITORFORGET() { cache = EDITORLAYOUTCACHE{}; }

// Three rows of label and field, then the selected object's line. The third field gives up
// applyWidth so that the apply button ends its row. With the desktop numbers (x 568, width 642,
// label 122, apply 170) the fields start at 690, the first two are 520 wide, and the third is 350
// wide and ends at 1040, where the button begins.
void CLIENTPLACEEDITORFIELDS(int64_t x, int64_t y, int64_t width, int64_t labelWidth, int64_t rowStep,
                             int64_t fieldHeight, int64_t applyWidth) {
  static constexpr std::string_view FIELDS[3] = {"editor_map_name", "editor_description", "editor_object_name"};
  for (int64_t i = 0; i < 3; ++i) {
    const int64_t rowY = y + i * rowStep;
    label(std::string(FIELDS[i]) + "_label", x, rowY + 8);
    const int64_t fieldWidth = width - labelWidth - (i == 2 ? applyWidth : 0);
    SETWIDGETBOUNDS(FIELDS[i], x + labelWidth, rowY, fieldWidth, fieldHeight);
  }
  SETWIDGETBOUNDS("editor_apply_text", x + width - applyWidth, y + 2 * rowStep, applyWidth, fieldHeight);
  CLIENTPLACEWRAPPEDLABEL("editor_selected_properties", x, y + 3 * rowStep, width, 1);
}

void CLIENTPLACEEDITORBUTTONS(bool own, int64_t x, int64_t y, int64_t buttonWidth, int64_t gap, int64_t rowStep,
                              int64_t buttonHeight, int64_t footerY, int64_t footerWidth, int64_t footerGap) {
  const std::string_view* grid = own ? OWNGRID : COMPATIBILITYGRID;
  for (int64_t k = 0; k < 9; ++k)
    SETWIDGETBOUNDS(grid[k], x + (k % 3) * (buttonWidth + gap), y + (k / 3) * rowStep, buttonWidth, buttonHeight);
  // The compatibility grid already holds these four buttons, so placing the footer would move them
  // out of it.
  if (!own) return;
  for (int64_t j = 0; j < 4; ++j)
    SETWIDGETBOUNDS(FOOTER[j], x + j * (footerWidth + footerGap), footerY, footerWidth, buttonHeight);
}

// Places one of two pages between shared page buttons and footer. Apart from the page buttons it
// only switches widgets off, so the widgets of the page to be shown must already be active. On a
// canvas 360 wide, iw is 336 and the footer buttons are 78 wide at 12, 98, 184 and 270, ending at
// 348, which leaves the same margin of 12 on the right.
void CLIENTPLACEPHONEMAPEDITOR(bool own, bool propertiesPage, int64_t W, int64_t H, EDITORMAPRECT& rectangle) {
  const int64_t iw = W - 24, F = H - 54;
  CLIENTPLACEWRAPPEDLABEL("editor_title", 12, 10, iw, 1);
  CLIENTPLACEWRAPPEDLABEL("editor_instructions", 12, 28, iw, 1);
  CLIENTPLACEWRAPPEDLABEL("editor_status_summary", 12, 46, iw, 1);
  CLIENTPLACEWRAPPEDLABEL("editor_status", 12, 64, iw, 2);

  const int64_t pageWidth = (W - 32) / 2;
  SETWIDGETBOUNDS("editor_phone_map", 12, 96, pageWidth, 42);
  SETWIDGETBOUNDS("editor_phone_properties", pageWidth + 20, 96, pageWidth, 42);
  setActive("editor_phone_map", true);
  setActive("editor_phone_properties", true);
  // The button of the page already shown is disabled, so only the other page can be chosen.
  SETWIDGETENABLED("editor_phone_map", propertiesPage ? -1 : 0);
  SETWIDGETENABLED("editor_phone_properties", propertiesPage ? 0 : -1);

  const int64_t w4 = (iw - 24) / 4;
  for (int64_t j = 0; j < 4; ++j) SETWIDGETBOUNDS(FOOTER[j], 12 + j * (w4 + 8), F, w4, 42);
  SETBUTTONCAPTION("editor_return", own ? "Back" : "Discard");
  setActive("editor_controls_heading", false);

  if (propertiesPage) {
    for (std::string_view id : {"editor_roster_panel_fill", "editor_roster_panel_border", "editor_palette_heading",
                                "editor_scenario_heading", "editor_palette_list", "editor_scenario_list",
                                "editor_add_ship", "editor_add_asteroid", "editor_move_east"})
      setActive(id, false);
    // This page has no map, and an empty rectangle tells the caller so; LEFT and TOP keep what the
    // caller set.
    rectangle.WIDTH = 0;
    rectangle.HEIGHT = 0;
    CLIENTPLACEFRAME("editor_panel", 12, 146, iw, F - 154);
    CLIENTPLACEEDITORFIELDS(20, 154, iw - 16, 83, 38, 34, 79);
    // The fields helper has just put this label at the same spot (154 + 3 * 38 = 268) with 1 as
    // the last argument; this call must follow it for the 2 to hold.
    CLIENTPLACEWRAPPEDLABEL("editor_selected_properties", 20, 268, iw - 16, 2);
    const int64_t w2 = (iw - 24) / 2;
    const int64_t placed = own ? 6 : 2;
    // Two columns in rows 47 apart: six buttons end at 434, and the panel ends at H - 62, so own
    // content needs a canvas at least 496 high to keep them inside it.
    for (int64_t k = 0; k < placed; ++k)
      SETWIDGETBOUNDS(PHONEPROPERTIES[k], 20 + (k % 2) * (w2 + 8), 298 + (k / 2) * 47, w2, 42);
    return;
  }

  for (std::string_view id : {"editor_panel_fill", "editor_panel_border", "editor_map_name_label", "editor_map_name",
                              "editor_description_label", "editor_description", "editor_object_name_label",
                              "editor_object_name", "editor_apply_text", "editor_selected_properties"})
    setActive(id, false);
  for (std::string_view id : PHONEPROPERTIES) setActive(id, false);
  // The map page is worked out from the bottom up: the button row, the lists above it, and the map
  // takes what remains. At H 640, F is 586, B 536, lh 121 and ly 407, so the map is 253 high and
  // ends at 399, 8 above the lists.
  const int64_t B = F - 50;
  int64_t lh = (H - 500) / 6 + 98;
  if (lh > 150) lh = 150;
  const int64_t ly = B - lh - 8;
  rectangle.LEFT = 12;
  rectangle.TOP = 146;
  rectangle.WIDTH = iw;
  rectangle.HEIGHT = ly - 154;
  CLIENTPLACEFRAME("editor_roster_panel", 12, ly, iw, lh);
  const int64_t w = (iw - 24) / 2;
  label("editor_palette_heading", 20, ly + 6);
  label("editor_scenario_heading", w + 28, ly + 6);
  SETWIDGETBOUNDS("editor_palette_list", 20, ly + 24, w, lh - 29);
  SETWIDGETBOUNDS("editor_scenario_list", w + 28, ly + 24, w, lh - 29);
  rowHeight("editor_palette_list", 32);
  rowHeight("editor_scenario_list", 32);
  const int64_t w3 = (iw - 16) / 3;
  static constexpr std::string_view ROW[3] = {"editor_add_ship", "editor_add_asteroid", "editor_move_east"};
  for (int64_t k = 0; k < 3; ++k) SETWIDGETBOUNDS(ROW[k], 12 + k * (w3 + 8), B, w3, 42);
}

// Works out the map rectangle first and moves widgets only afterwards, when the cache shows that
// something changed. The phone layout skips the cache and places everything on each call.
void CLIENTLAYOUTMAPEDITOR(bool own, bool phone, bool propertiesPage, EDITORMAPRECT& rectangle) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const bool desktop = W >= 1280 && H >= 720;
  const bool portrait = W < H;
  // These are the desktop values; the compact layouts and the phone's map page overwrite them.
  rectangle.LEFT = 36;
  rectangle.TOP = 130;
  rectangle.WIDTH = 470;
  rectangle.HEIGHT = 390;
  if (phone) {
    // The phone layout moves the same widgets, so a later desktop or compact layout must place
    // them again even on an unchanged canvas.
    cache.INVALIDATED = -1;
    rectangle.PHONELAYOUT = -1;
    CLIENTPLACEPHONEMAPEDITOR(own, propertiesPage, W, H, rectangle);
    return;
  }
  rectangle.PHONELAYOUT = 0;
  setActive("editor_phone_map", false);
  setActive("editor_phone_properties", false);

  int64_t px = 540, py = 130, pw = 700, ph = 390, listTop = 544, listHeight = 140;
  const int64_t d = portrait ? 42 : 36;
  const int64_t e = portrait ? 37 : 29;
  // Offsets from the panel's top: b to the button grid, f to the footer row, while p is the height
  // the panel needs. Own content in landscape gives b 157, f 288 and p 336; without a footer row p
  // drops by d + 6 to 294. These must stay in step with the field and button placement at the end
  // of this function.
  const int64_t b = 3 * (e + 5) + 55;
  const int64_t f = b + 3 * (d + 6) + 5;
  const int64_t p = d + f + 12 - (own ? 0 : d + 6);
  if (!desktop) {
    rectangle.LEFT = 12;
    rectangle.TOP = 94;
    if (!portrait) {
      rectangle.WIDTH = (2 * W - 72) / 5;
      // The panel never gets lower than p. At H 600, 337 exceeds 336 and the lists keep 145; at H
      // 560 the 336 wins and the lists shrink to 106.
      rectangle.HEIGHT = H - 263 > p ? H - 263 : p;
      px = 12 + rectangle.WIDTH + 12;
      py = 94;
      pw = W - px - 12;
      ph = rectangle.HEIGHT;
      listTop = 94 + rectangle.HEIGHT + 12;
      listHeight = H - listTop - 12;
    } else {
      // Panel, map and lists stand one under the other, and the map takes the remaining height. At
      // H 1024 with own content the lists are held to 153, the panel ends at 478, and the map runs
      // from 490 for 357, so the lists start at 859 and end 12 above the canvas edge.
      listHeight = (H - 800) / 4 + 123;
      if (listHeight > 153) listHeight = 153;
      px = 12, py = 94, pw = W - 24, ph = p;
      rectangle.TOP = 94 + p + 12;
      rectangle.WIDTH = W - 24;
      rectangle.HEIGHT = H - rectangle.TOP - listHeight - 24;
      listTop = rectangle.TOP + rectangle.HEIGHT + 12;
    }
  }

  const int64_t mode = own ? 1 : 0;
  // Tested only after the rectangle is complete: returning earlier would hand a compact caller the
  // desktop rectangle.
  if (cache.INVALIDATED == 0 && cache.WIDTH == W && cache.HEIGHT == H && cache.OWN == mode) return;
  cache = EDITORLAYOUTCACHE{0, W, H, mode};

  CLIENTPLACEFRAME("editor_panel", px, py, pw, ph);
  SETBUTTONCAPTION("editor_return", own ? "Custom Game" : "Exit Without Saving");
  const int64_t x = rectangle.LEFT, wrap = W - 2 * rectangle.LEFT;
  CLIENTPLACEWRAPPEDLABEL("editor_title", x, desktop ? 32 : 10, wrap, 1);
  CLIENTPLACEWRAPPEDLABEL("editor_instructions", x, desktop ? 56 : 28, wrap, 1);
  CLIENTPLACEWRAPPEDLABEL("editor_status_summary", x, desktop ? 82 : 46, wrap, 1);
  CLIENTPLACEWRAPPEDLABEL("editor_status", x, desktop ? 106 : 65, wrap, desktop ? 1 : 2);

  const int64_t rx = desktop ? 36 : 12, rw = desktop ? 1204 : W - 24;
  CLIENTPLACEFRAME("editor_roster_panel", rx, listTop, rw, listHeight);
  // Desktop places are fixed numbers, so a canvas larger than 1280 x 720 does not spread the
  // controls.
  if (desktop) {
    label("editor_controls_heading", 568, 136);
    CLIENTPLACEEDITORFIELDS(568, 158, 642, 122, 38, 30, 170);
    CLIENTPLACEEDITORBUTTONS(own, 568, 286, 200, 16, 48, 42, 456, 144, 14);
    label("editor_palette_heading", 60, 558);
    label("editor_scenario_heading", 434, 558);
    SETWIDGETBOUNDS("editor_palette_list", 60, 580, 350, 88);
    SETWIDGETBOUNDS("editor_scenario_list", 434, 580, 782, 88);
    rowHeight("editor_palette_list", 16);
    rowHeight("editor_scenario_list", 16);
    return;
  }
  label("editor_controls_heading", px + 12, py + 10);
  CLIENTPLACEEDITORFIELDS(px + 12, py + 31, pw - 24, 88, e + 5, e, 98);
  // The 38 is two margins of 12 and two gaps of 7, the 45 two margins and three gaps. A panel 593
  // wide gets grid buttons of 185 and footer buttons of 137.
  CLIENTPLACEEDITORBUTTONS(own, px + 12, py + b, (pw - 38) / 3, 7, d + 6, d, py + f, (pw - 45) / 4, 7);
  const int64_t ry = listTop, rh = listHeight;
  // The palette gets five twelfths of the width and the object list the rest: with rw 1000 they
  // are 401 and 563 wide, 12 apart.
  const int64_t q = (rw - 36) * 5 / 12, s = rx + 12 + q + 12;
  label("editor_palette_heading", rx + 12, ry + 10);
  label("editor_scenario_heading", s, ry + 10);
  SETWIDGETBOUNDS("editor_palette_list", rx + 12, ry + 30, q, rh - 40);
  SETWIDGETBOUNDS("editor_scenario_list", s, ry + 30, rx + rw - s - 12, rh - 40);
  rowHeight("editor_palette_list", portrait ? 32 : 24);
  rowHeight("editor_scenario_list", portrait ? 32 : 24);
}
