/*
 * Places the widgets of the energy allocation screen for desktop, compact side by side, stacked
 * and paged phone windows. The fit step picks the narrow or wide design, and the measuring step
 * cuts the fitted rows into phone pages; their results come back in as `stacked` and `page` when
 * the screen is laid out. The allocation layout sets which widgets show, then places table,
 * summary, help and buttons, but skips the placing while the keys kept in the PREVIOUS values are
 * unchanged. Anything that disturbs the bounds between two equal layouts therefore needs those
 * keys forgotten first. The confirmation dialog keeps no keys and is placed at each call.
 */
#include "client/screens/energylayout.h"

#include <string>

#include "client/campaign/campaignpacing.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/energymodel.h"
#include "client/screens/energywidgets.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/text.h"

namespace {

// The last full layout's keys.
int64_t PREVIOUSWIDTH = 0, PREVIOUSHEIGHT = 0, PREVIOUSROWS = 0, PREVIOUSMISSION = 0, PREVIOUSSTACKED = 0,
        PREVIOUSPHONEBOTTOM = 0;

void placeLabel(const std::string& id, int64_t x, int64_t y) { SETWIDGETBOUNDS(id, x, y, 0, 0); }

int64_t textHeight() { return BACKEND_GETTEXTHEIGHTFONT(0); }

const char* const HEADINGS[5] = {"energy_system_heading", "energy_operational_heading", "energy_quantity_heading",
                                 "energy_required_heading", "energy_allocated_heading"};

}  // namespace

// The desktop layout needs the full 1280 by 720: exactly that size is not compact, while 1279 by
// 720 is. A stacked layout is compact at whatever size.
bool CLIENTENERGYCOMPACT(int64_t width, int64_t height, bool stacked) {
  return stacked || width < 1280 || height < 720;
}

// Measures both designs against the window and keeps the one that can be drawn at the larger
// scale. Both heights grow with the row count, so a change in the fitted rows can flip the choice
// at the same window size.
void CLIENTFITENERGYALLOCATION(int64_t width, int64_t height, int64_t rows, bool campaign, bool& narrow,
                               int64_t& designwidth, int64_t& designheight) {
  const int64_t table = rows * 34 + 55;
  const int64_t narrowheight = table + CLIENTENERGYFOOTERSPACE(campaign) + 96;
  // The floor matters up to 8 rows: 8 * 34 + 55 + 68 = 395 becomes 420, while 9 rows give 429 and
  // keep it.
  int64_t wideheight = table + 68;
  if (wideheight < 420) wideheight = 420;
  const double narrowscale = CLIENTLAYOUTFITSCALE(width, height, 520, narrowheight);
  const double widescale = CLIENTLAYOUTFITSCALE(width, height, 800, wideheight);
  // Equal scales are settled by shape, narrow below a width to height ratio of 9:8. At 1000 by
  // 900, 8000 < 8100 chooses narrow; at 1024 by 900, 8192 does not.
  narrow = narrowscale > widescale || (narrowscale == widescale && 8 * width < 9 * height);
  designwidth = narrow ? 520 : 800;
  designheight = narrow ? narrowheight : wideheight;
}

// Splits the fitted rows into pages of 48 unit slots. FIRSTROW and the requested first row count
// positions among the fitted rows, whereas VISIBLEROWS holds bits by row number, so the two must
// not be mixed.
void CLIENTMEASUREENERGYPHONEPAGE(int64_t height, int64_t fittedmask, bool campaign, int64_t requestedfirst,
                                  ENERGYPHONEPAGE& page) {
  page = ENERGYPHONEPAGE{};
  page.ROWCOUNT = CLIENTENERGYROWCOUNT(fittedmask);
  const int64_t room = height - (campaign ? 178 : 62) - 136;
  int64_t perpage = room / 48;
  // When the rows do not all fit, one slot is given up to the pager. At height 640 without a
  // campaign the room is 640 - 62 - 136 = 442, nine slots; twelve rows do not fit, so (442 - 48) /
  // 48 leaves eight to a page.
  if (perpage < page.ROWCOUNT) perpage = (room - 48) / 48;
  // At least one row per page, even in a window with no room: the page start and the page numbers
  // divide by this value.
  if (perpage < 1) perpage = 1;
  page.ROWSPERPAGE = perpage;
  int64_t first = requestedfirst;
  // The upper bound comes before the lower one, so that with no fitted rows the -1 it gives is
  // raised to 0.
  if (first > page.ROWCOUNT - 1) first = page.ROWCOUNT - 1;
  if (first < 0) first = 0;
  // Rounds down to the start of the page holding the requested row: with eight to a page, row 10
  // gives 10 / 8 * 8 = 8.
  page.FIRSTROW = first / perpage * perpage;
  int64_t position = 0, visible = 0;
  for (int64_t row = 0; row < ENERGYROWCOUNT && position < page.FIRSTROW + perpage; ++row) {
    // Rows not fitted take no position. With bits 0, 2 and 5 set, row 5 is at position 2.
    if (!(fittedmask & (int64_t{1} << row))) continue;
    if (position >= page.FIRSTROW) {
      page.VISIBLEROWS |= int64_t{1} << row;
      ++visible;
    }
    ++position;
  }
  // A paged table keeps its full height on a short last page, so the pager does not move when
  // pages turn: eight to a page gives 9 * 48 + 136 = 568, even with four rows showing.
  page.HEIGHT = (perpage < page.ROWCOUNT ? perpage + 1 : visible) * 48 + 136;
}

void CLIENTSETENERGYPAGERACTIVE(bool active) {
  const int64_t value = active ? -1 : 0;
  SETWIDGETACTIVE("energy_page_previous", value);
  SETWIDGETACTIVE("energy_page_next", value);
  SETWIDGETACTIVE("energy_page_status", value);
}

// Does nothing when one page holds all rows, and does not hide the pager then; that takes a call
// of CLIENTSETENERGYPAGERACTIVE with false.
void CLIENTLAYOUTENERGYPAGER(int64_t width, const ENERGYPHONEPAGE& page) {
  if (page.ROWSPERPAGE >= page.ROWCOUNT || page.ROWSPERPAGE < 1) return;
  // This is the slot right after the last row: for a height of 568 it is 512, which equals the
  // table's first row at 128 plus eight steps of 48.
  const int64_t y = page.HEIGHT - 56;
  SETWIDGETBOUNDS("energy_page_previous", 20, y, 96, 46);
  SETWIDGETBOUNDS("energy_page_next", width - 116, y, 96, 46);
  const int64_t number = page.FIRSTROW / page.ROWSPERPAGE + 1;
  // Rounds up, so a part page counts: 12 rows at eight to a page give (12 + 7) / 8 = 2. On page 2
  // the next button is then disabled.
  const int64_t pages = (page.ROWCOUNT + page.ROWSPERPAGE - 1) / page.ROWSPERPAGE;
  const std::string status = "Page " + std::to_string(number) + " of " + std::to_string(pages);
  SETLABELCAPTION("energy_page_status", status);
  placeLabel("energy_page_status", (width - BACKEND_GETTEXTWIDTH(status)) / 2, y + (46 - textHeight()) / 2);
  CLIENTSETENERGYPAGERACTIVE(true);
  SETWIDGETENABLED("energy_page_previous", number > 1 ? -1 : 0);
  SETWIDGETENABLED("energy_page_next", number < pages ? -1 : 0);
}

// Sets one group of coordinates per layout, then runs the same placing code for all. Rows in
// `mask` are packed from the first slot without gaps, so on a phone page the mask must hold just
// that page's rows, or they run past its height.
void CLIENTLAYOUTENERGYTABLE(int64_t width, int64_t height, bool stacked, bool compact, int64_t xoffset, int64_t mask,
                             bool campaign, const ENERGYPHONEPAGE* page) {
  const int64_t rows = CLIENTENERGYROWCOUNT(mask);
  int64_t panelx = 0, top = 0, panelwidth = 0, tableheight = 0, step = 0, firsty = 0, headingy = 0;
  int64_t bw = 0, bh = 0, textoffset = 0, systemx = 0, operationalx = 0, quantityx = 0, requiredx = 0;
  int64_t allocatedx = 0, minusx = 0, plusx = 0, wrap = 0, shipy = 104, shipwrap = 0, secondline = 0;
  if (page) {
    panelx = 12, top = 96, panelwidth = width - 24, tableheight = page->HEIGHT - 96, step = 48, firsty = 128;
    bw = 46, bh = 46, textoffset = (46 - textHeight()) / 2;
    systemx = 20, operationalx = 20, quantityx = 79, requiredx = 144;
    // The name starts at 20 and wraps at width - 168, which keeps it 8 clear of the minus button.
    // The values go on a second line below it, as one line has no room for all columns.
    allocatedx = width - 106, minusx = width - 160, plusx = width - 66, wrap = width - 188;
    shipwrap = width - 40, secondline = 25;
  } else if (compact) {
    top = CLIENTENERGYTABLETOP(stacked);
    panelx = 12, panelwidth = stacked ? width - 24 : width - 320;
    step = CLIENTENERGYROWSTEP(height, stacked, rows, campaign);
    tableheight = CLIENTENERGYTABLEHEIGHT(rows, step);
    firsty = top + 47, headingy = top + 27;
    bw = 52, bh = step - 4, textoffset = (bh - textHeight()) / 2;
    // Columns are measured back from the panel's right edge, so spare width goes to the system
    // names. Stacked at width 600, right is 576, plus starts at 524 and minus at 414, leaving 58
    // between the buttons for the allocated amount.
    const int64_t right = panelx + panelwidth - 12;
    plusx = right - bw, minusx = plusx - bw - 58;
    systemx = 24, operationalx = minusx - 136, quantityx = minusx - 87, requiredx = minusx - 42;
    allocatedx = minusx + bw + 8, shipy = top + 8;
  } else {
    panelx = xoffset + 36, top = 88, panelwidth = 700, tableheight = 510, step = 31, firsty = 174, headingy = 124;
    bw = 44, bh = 28, textoffset = 8;
    systemx = xoffset + 60, operationalx = xoffset + 310, quantityx = xoffset + 382, requiredx = xoffset + 442;
    allocatedx = xoffset + 606, minusx = xoffset + 530, plusx = xoffset + 650;
  }
  CLIENTPLACEFRAME("energy_allocation_panel", panelx, top, panelwidth, tableheight);
  if (page)
    CLIENTPLACEWRAPPEDLABEL("energy_ship", systemx, shipy, shipwrap, 1);
  else
    placeLabel("energy_ship", systemx, shipy);
  const int64_t columnx[5] = {systemx, operationalx, quantityx, requiredx, allocatedx};
  for (int64_t c = 0; c < 5; ++c) placeLabel(HEADINGS[c], columnx[c], headingy);
  placeLabel("energy_unallocated_label", systemx, 148);
  placeLabel("energy_unallocated_value", operationalx, 148);
  int64_t y = firsty;
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
    if (!(mask & (int64_t{1} << row))) continue;
    const std::string r = std::to_string(row);
    const int64_t valuey = page ? y + secondline : y + textoffset;
    CLIENTPLACEWRAPPEDLABEL("energy_system_" + r, systemx, page ? y + 4 : y + textoffset, wrap, 1);
    placeLabel("energy_operational_" + r, operationalx, valuey);
    placeLabel("energy_quantity_" + r, quantityx, valuey);
    placeLabel("energy_required_" + r, requiredx, valuey);
    placeLabel("energy_allocated_" + r, allocatedx, y + textoffset);
    const std::string stem = CLIENTENERGYWIDGETSTEM(row);
    SETWIDGETBOUNDS(stem + "_minus", minusx, y, bw, bh);
    SETWIDGETBOUNDS(stem + "_plus", plusx, y, bw, bh);
    y += step;
  }
}

// Visibility and the pager are set at every call, ahead of the early return, so they hold even
// when the placing is skipped.
void CLIENTLAYOUTENERGYALLOCATION(int64_t mask, bool campaign, bool stacked, const ENERGYPHONEPAGE* page) {
  int64_t width = 0, height = 0;
  BACKEND_GETSIZE(&width, &height);
  const bool compact = page != nullptr || CLIENTENERGYCOMPACT(width, height, stacked);
  const int64_t wide = compact ? 0 : -1;
  for (const char* id : {"energy_unallocated_label", "energy_unallocated_value", "energy_help_panel_fill",
                         "energy_help_panel_border", "energy_help_heading", "energy_help_detail"})
    SETWIDGETACTIVE(id, wide);
  SETWIDGETACTIVE("energy_summary_heading", stacked ? 0 : -1);
  if (page) {
    for (const char* id : HEADINGS) SETWIDGETACTIVE(id, 0);
    CLIENTLAYOUTENERGYPAGER(width, *page);
  }
  const int64_t pagebottom = page ? page->HEIGHT : 0;
  // The mask and the page height are keys as well as the window size, since a different set of
  // rows or a switch to or from the phone page moves widgets in an unchanged window.
  if (width == PREVIOUSWIDTH && height == PREVIOUSHEIGHT && mask == PREVIOUSROWS &&
      (campaign ? 1 : 0) == PREVIOUSMISSION && (stacked ? 1 : 0) == PREVIOUSSTACKED &&
      pagebottom == PREVIOUSPHONEBOTTOM)
    return;
  PREVIOUSWIDTH = width, PREVIOUSHEIGHT = height, PREVIOUSROWS = mask;
  PREVIOUSMISSION = campaign ? 1 : 0, PREVIOUSSTACKED = stacked ? 1 : 0, PREVIOUSPHONEBOTTOM = pagebottom;

  // Centres the 1280 wide desktop design: a width of 1600 shifts it by 160. Narrower windows get
  // no negative shift.
  const int64_t off = width > 1280 ? (width - 1280) / 2 : 0;
  CLIENTLAYOUTENERGYTABLE(width, height, stacked, compact, off, mask, campaign, page);

  // 0 desktop, 1 compact side by side, 2 stacked (and phone).
  const int64_t variant = !compact ? 0 : (stacked || page) ? 2 : 1;
  int64_t px = 0, py = 0, pw = 0, ph = 0, buttony = 0, buttonh = 0, firstx = 0, buttonw = 0, secondx = 0;
  if (variant == 0) {
    placeLabel("energy_title", off + 36, 28);
    CLIENTPLACEWRAPPEDLABEL("energy_subtitle", off + 36, 54, 0, 1);
    px = off + 760, py = 88, pw = 480, ph = 258;
    buttony = 270, buttonh = 44, firstx = off + 784, buttonw = 200, secondx = off + 1010;
  } else {
    placeLabel("energy_title", 12, 10);
    CLIENTPLACEWRAPPEDLABEL("energy_subtitle", 12, 30, page ? width - 24 : 0, 1);
    if (variant == 1)
      px = width - 296, py = 56, pw = 284, ph = 176, buttony = 174, buttonh = 46, firstx = width - 284, buttonw = 124;
    else
      px = 12, py = 51, pw = width - 24, ph = 37, buttony = height - 58, buttonh = 46, firstx = 12,
      buttonw = (width - 36) / 2;
    // Stacked at width 400, each button is (400 - 36) / 2 = 182 wide and the second starts at 206,
    // ending at 388, 12 short of the edge.
    secondx = firstx + buttonw + 12;
  }
  CLIENTPLACEFRAME("energy_summary_panel", px, py, pw, ph);
  if (variant == 0) placeLabel("energy_summary_heading", px + 24, py + 24);
  if (variant == 1) placeLabel("energy_summary_heading", px + 24, py + 10);
  static const char* const SUMMARY[4][2] = {{"energy_main_label", "energy_main_value"},
                                            {"energy_aux_label", "energy_aux_value"},
                                            {"energy_total_label", "energy_total_value"},
                                            {"energy_available_label", "energy_available_value"}};
  // Desktop and side by side stack the four totals downwards; the stacked layout puts them on one
  // line in quarters. At width 400 the panel is 376 wide and the labels start 88 apart, at 24,
  // 112, 200 and 288.
  for (int64_t k = 0; k < 4; ++k) {
    int64_t lx = 0, ly = 0, vx = 0;
    if (variant == 0)
      lx = px + 24, ly = py + 60 + 28 * k, vx = px + 350;
    else if (variant == 1)
      lx = px + 24, ly = py + 32 + 20 * k, vx = px + pw - 54;
    else
      lx = px + 12 + (pw - 24) / 4 * k, ly = py + 11, vx = lx + (page ? 44 : 52);
    placeLabel(SUMMARY[k][0], lx, ly);
    placeLabel(SUMMARY[k][1], vx, ly);
  }
  CLIENTPLACEFRAME("energy_help_panel", off + 36, 620, 700, 64);
  placeLabel("energy_help_heading", off + 60, 634);
  placeLabel("energy_help_detail", off + 60, 652);
  if (!CLIENTUSESCAMPAIGNPACING()) {
    SETWIDGETBOUNDS("energy_begin_ops", firstx, buttony, buttonw, buttonh);
    SETWIDGETBOUNDS("energy_destruct", secondx, buttony, buttonw, buttonh);
    // Shares its bounds with the destruct button, so the two must not be active together.
    SETWIDGETBOUNDS("energy_decide", secondx, buttony, buttonw, buttonh);
  } else {
    // The four share the two buttons' room by what their captions need.
    static const char* const ROW[4] = {"energy_begin_ops", "energy_mission_power", "energy_campaign_chart",
                                       "energy_destruct"};
    CLIENTPLACECAPTIONEDROW(ROW, 4, firstx, buttony, secondx + buttonw - firstx, buttonh, 6);
  }
  CLIENTENERGYTABINREADINGORDER();
}

// Puts the column's name before each value, because the phone layout hides the headings. It adds
// to the caption already there, so captions must be set afresh before each call; a second call
// would give "Op Op ".
void CLIENTAPPLYPHONEENERGYROWS(int64_t mask) {
  static const char* const COLUMNS[3][2] = {
      {"energy_operational_", "Op "}, {"energy_quantity_", "Qty "}, {"energy_required_", "Cost "}};
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
    const std::string r = std::to_string(row);
    if (mask & (int64_t{1} << row)) {
      for (const auto& column : COLUMNS) {
        const std::string id = column[0] + r;
        SETLABELCAPTION(id, column[1] + LABEL_GETTEXT(GUI_FINDWIDGET(id)));
      }
      continue;
    }
    const std::string stem = CLIENTENERGYWIDGETSTEM(row);
    SETWIDGETACTIVE(stem + "_minus", 0);
    SETWIDGETACTIVE(stem + "_plus", 0);
  }
}

void CLIENTLAYOUTENERGYCONFIRMATION() {
  int64_t width = 0, height = 0;
  BACKEND_GETSIZE(&width, &height);
  const int64_t dx = (width - 1280) / 2;
  int64_t dy = (height - 720) / 2;
  SETWIDGETBOUNDS("energy_confirm_backdrop_fill", 0, 0, width, height);
  // Below a width of 532 the 500 wide frame no longer fits with 16 on each side, so the dialog
  // takes the window's width. At 400 the buttons are 164 wide, at 32 and 204, and end level with
  // the text at 368.
  if (width - 32 < 500) {
    const int64_t top = (height - 184) / 2;
    CLIENTPLACEFRAME("energy_confirm", 16, top, width - 32, 184);
    CLIENTPLACEWRAPPEDLABEL("energy_confirm_title", 32, top + 24, width - 64, 2);
    CLIENTPLACEWRAPPEDLABEL("energy_confirm_ship", 32, top + 64, width - 64, 2);
    const int64_t bw = (width - 72) / 2;
    SETWIDGETBOUNDS("energy_destruct_yes", 32, top + 122, bw, 46);
    SETWIDGETBOUNDS("energy_destruct_no", 40 + bw, top + 122, bw, 46);
    return;
  }
  int64_t buttonheight = 36;
  if (width < 1280 || height < 720) {
    // Cancels the 238 added below, which centres the frame itself: at height 600, dy is -30 and
    // the frame's top 208. The taller buttons still end inside it, at 360 of 392.
    dy = (height - 184) / 2 - 238;
    buttonheight = 46;
  }
  CLIENTPLACEFRAME("energy_confirm", dx + 390, dy + 238, 500, 184);
  CLIENTPLACEWRAPPEDLABEL("energy_confirm_title", dx + 462, dy + 272, 0, 0);
  CLIENTPLACEWRAPPEDLABEL("energy_confirm_ship", dx + 462, dy + 296, 0, 0);
  SETWIDGETBOUNDS("energy_destruct_yes", dx + 478, dy + 344, 124, buttonheight);
  SETWIDGETBOUNDS("energy_destruct_no", dx + 678, dy + 344, 124, buttonheight);
}

// Zeroes the keys, which no window with a real size matches, so the next allocation layout places
// everything again.
void CLIENTENERGYLAYOUTFORGET() {
  PREVIOUSWIDTH = PREVIOUSHEIGHT = PREVIOUSROWS = PREVIOUSMISSION = PREVIOUSSTACKED = PREVIOUSPHONEBOTTOM = 0;
}

// Works from the rows and campaign state of the current game, so the design has to be asked for
// again when either changes. The narrow choice is stored as the stacked flag, -1 or 0.
void CLIENTENERGYLAYOUTDESIGN(int64_t width, int64_t height, CLIENTLAYOUTFITDESIGNS& designs) {
  bool stacked = false;
  CLIENTFITENERGYALLOCATION(width, height,
                            CLIENTENERGYROWCOUNT(CLIENTENERGYALLOCATIONROWS(OPERATIONSSTATE.CLIENTGAMESTATE)),
                            PRESENTATION.CAMPAIGNACTIVE != 0, stacked, designs.ENERGYWIDTH, designs.ENERGYHEIGHT);
  designs.ENERGYSTACKED = stacked ? -1 : 0;
}
