// The lobby screen's three layouts; see lobbylayout.h.
#include "client/screens/lobbylayout.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "multiplayer/seats.h"
#include "platform/display.h"

namespace {

constexpr std::string_view SLOTHEADING = "multiplayer_slot_header";
// Suffixes of the six table columns, left to right. The empty one belongs to the heading over the
// row labels; a row's own label uses ROWLABEL instead, which is why the loops over slot widgets
// start at 1.
constexpr std::string_view COLUMNS[] = {"", "_closed", "_human", "_cpu", "_team", "_ready"};
constexpr int64_t TEAMCOLUMN = 4;
constexpr std::string_view ROWLABEL = "_label";
constexpr std::string_view ACTIONBUTTONS[] = {"multiplayer_host_button", "multiplayer_join_button",
                                              "multiplayer_scan_button", "multiplayer_poll_button"};
constexpr std::string_view LONGINSTRUCTIONS = "Enter a host address to join, or a /24 range to scan the LAN.";
constexpr std::string_view SHORTINSTRUCTIONS = "Enter a host address to join, or a /24 range to scan.";
constexpr std::string_view UNPAGEDSUMMARY = "Player slots";

// What the dispatcher laid out last.
struct LAYOUTCACHE {
  // The page is remembered by its first slot, so moving between slots of one page does not count
  // as a change.
  int64_t WIDTH = 0, HEIGHT = 0, MODE = 0, PAGESTART = 0;
};
LAYOUTCACHE laidOut;

std::string slotId(int64_t slot, std::string_view suffix) {
  return "multiplayer_slot_" + std::to_string(slot) + std::string(suffix);
}

// For labels and headings, which are placed by position with a width and height of 0.
void at(std::string_view id, int64_t x, int64_t y) { SETWIDGETBOUNDS(id, x, y, 0, 0); }

// A widget the screen never made is passed over.
void setVisible(const std::string& id, bool shown) { (void)GUI_SETVISIBLE(GUI_FINDWIDGET(id), shown ? -1 : 0); }

// The shape-dependent values of the desktop layout.
struct DESKTOPSHAPE {
  // Heights down the screen: S is the slot summary, HEADING the table headings, R the first slot
  // row and RH the row step, AUTHORITY the authority summary, M, A and P the map, address and port
  // fields, FH their height, B the action buttons and ROLE the role line. C is the number of
  // button columns. In the portrait shapes P equals M, since both fields share a row.
  int64_t S, HEADING, R, RH, AUTHORITY, M, A, P, FH, B, C, ROLE;
};

DESKTOPSHAPE desktopShape(bool portrait, bool compact, int64_t height) {
  if (!portrait && !compact) return {68, 91, 114, height >= 560 ? 39 : 33, 68, 91, 135, 179, 34, 225, 2, 329};
  if (!portrait) return {58, 78, 96, 28, 60, 82, 123, 164, 34, 206, 2, 306};
  if (!compact) return {273, 296, 319, 40, 68, 91, 135, 91, 40, 183, 4, 239};
  return {240, 260, 278, 33, 60, 82, 123, 82, 36, 166, 4, 215};
}

// Fills row by row with a gap of 8 between columns: with two columns, button 2 (scan) starts the
// second row. With four columns there is one row and rowstep has no effect.
void placeActionButtons(int64_t x, int64_t y, int64_t columns, int64_t width, int64_t rowstep, int64_t height) {
  for (int64_t k = 0; k < 4; ++k)
    SETWIDGETBOUNDS(ACTIONBUTTONS[k], x + (k % columns) * (width + 8), y + (k / columns) * rowstep, width, height);
}

void layoutDesktop(int64_t W, int64_t H) {
  const bool portrait = W < H;
  // The panel ends at F + 89. With eight rows that is 736 for the roomy portrait shape and 475 for
  // the roomy landscape one with 33-pixel rows, so each fits at its limit of 760 or 490. The
  // 39-pixel rows end at 523 and wait for a height of 560.
  const bool compact = portrait ? H < 760 : H < 490;
  const int64_t PW = std::min<int64_t>(W - 24, 960);
  const int64_t PX = (W - PW) / 2;
  const int64_t CX = PX + 16;
  const int64_t CW = PW - 32;
  // In landscape the form takes two fifths and the table the rest after a gap of 16. At W = 1280:
  // PW 960, CX 176, CW 928, L 371, and the table runs from 563 to 1104, the right edge of the
  // content.
  const int64_t L = portrait ? CW : CW * 2 / 5;
  const int64_t tableX = portrait ? CX : CX + L + 16;
  const int64_t tableW = portrait ? CW : CW - L - 16;
  const DESKTOPSHAPE s = desktopShape(portrait, compact, H);
  const int64_t F = s.R + MULTIPLAYERSEATS * s.RH + 8;

  CLIENTPLACEFRAME("multiplayer_panel", PX, 52, PW, F + 37);
  at("multiplayer_title", CX, 10);
  CLIENTPLACEWRAPPEDLABEL("multiplayer_instructions", CX, 30, CW, 1);
  at("multiplayer_authority_summary", CX, s.AUTHORITY);
  at("multiplayer_map_label", CX, s.M + 10);
  at("multiplayer_host_label", CX, s.A + 10);
  if (!portrait) {
    at("multiplayer_port_label", CX, s.P + 10);
    SETWIDGETBOUNDS("multiplayer_map", CX + 60, s.M, L - 60, s.FH);
    SETWIDGETBOUNDS("multiplayer_host", CX + 60, s.A, L - 60, s.FH);
    SETWIDGETBOUNDS("multiplayer_port", CX + 60, s.P, L - 60, s.FH);
  } else {
    // Map and port share a row.
    at("multiplayer_port_label", CX + L - 144, s.M + 10);
    SETWIDGETBOUNDS("multiplayer_map", CX + 60, s.M, L - 212, s.FH);
    SETWIDGETBOUNDS("multiplayer_host", CX + 60, s.A, L - 60, s.FH);
    SETWIDGETBOUNDS("multiplayer_port", CX + L - 84, s.M, 84, s.FH);
  }
  // The width is what remains after the gaps of 8 between C buttons: L = 371 and C = 2 give 181,
  // and 2 * 181 + 8 = 370 fits.
  placeActionButtons(CX, s.B, s.C, (L - 8 * s.C + 8) / s.C, 50, 42);
  at("multiplayer_role", CX, s.ROLE);
  at("multiplayer_connection", CX + 106, s.ROLE);
  at("multiplayer_slot_summary", tableX, s.S);
  CLIENTPLACELOBBYSLOTS(tableX, tableW, s.HEADING, s.R, s.RH, 0, MULTIPLAYERSEATS);
  CLIENTPLACELOBBYFOOTER(CX, F, CW, 42);
}

}  // namespace

// All eight slots show from a height of 648, where each row gets (648 - 392) / 8 = 32 pixels.
// Below that, rows are 40 high and the list is paged: 640 gives 5 to a page, 500 gives 2. Lower
// heights count as 500, as in CLIENTLAYOUTPHONELOBBY, and the two must agree or the rows would run
// into the footer.
int64_t CLIENTLOBBYPHONEPAGESIZE(int64_t height) {
  const int64_t h = std::max<int64_t>(height, 500);
  if (h - 392 > 255) return MULTIPLAYERSEATS;
  return std::max<int64_t>((h - 420) / 40, 1);
}

// 212 is the first paged row at 120, the footer's 84 from the bottom and 8 to spare; rows are 42
// high. A height of 390 gives 4 slots, 548 or more gives all eight, and the lower bound of 1 keeps
// the page division in the dispatcher valid.
int64_t CLIENTLOBBYSHORTPAGESIZE(int64_t height) { return std::clamp<int64_t>((height - 212) / 42, 1, MULTIPLAYERSEATS); }

void CLIENTPLACELOBBYSLOTS(int64_t x, int64_t width, int64_t headingy, int64_t firstrowy, int64_t rowheight,
                           int64_t firstslot, int64_t count) {
  const int64_t CWD = width / 6;
  for (int64_t c = 0; c < 6; ++c) at(std::string(SLOTHEADING) + std::string(COLUMNS[c]), x + c * CWD, headingy);
  for (int64_t j = 0; j < MULTIPLAYERSEATS; ++j) {
    // Rows off the page are hidden on each call, so turning a page leaves none of the old one
    // behind. A count that runs past the last slot is harmless: 5 from slot 5 shows slots 5 to 7.
    const bool shown = firstslot <= j && j < firstslot + count;
    setVisible(slotId(j, ROWLABEL), shown);
    for (int64_t c = 1; c < 6; ++c) setVisible(slotId(j, COLUMNS[c]), shown);
    if (!shown) continue;
    const int64_t rowy = firstrowy + (j - firstslot) * rowheight;
    at(slotId(j, ROWLABEL), x, rowy + 6);
    for (int64_t c = 1; c < 6; ++c)
      SETWIDGETBOUNDS(slotId(j, COLUMNS[c]), x + c * CWD, c == TEAMCOLUMN ? rowy : rowy + 6, CWD - 8, rowheight - 3);
  }
}

void CLIENTSETLOBBYPAGERACTIVE(bool active) {
  SETWIDGETACTIVE("multiplayer_slots_previous", active ? -1 : 0);
  SETWIDGETACTIVE("multiplayer_slots_next", active ? -1 : 0);
}

// Without paging the buttons are switched off and the plain caption sits at y. With paging the
// caption drops 15 to stand beside the 46-pixel buttons, and a button is disabled when there is no
// page on its side.
void CLIENTPLACELOBBYPAGER(int64_t pagestart, int64_t pagesize, int64_t summaryx, int64_t rightedge, int64_t y,
                           int64_t buttonwidth) {
  const bool paging = pagesize < MULTIPLAYERSEATS;
  CLIENTSETLOBBYPAGERACTIVE(paging);
  std::string caption(UNPAGEDSUMMARY);
  int64_t summaryy = y;
  if (paging) {
    // The last page may be short: a start of 5 with 5 to a page is capped at 8 and reads "Slots
    // 6-8 of 8", which disables the next button.
    const int64_t last = std::min<int64_t>(pagestart + pagesize, MULTIPLAYERSEATS);
    caption = "Slots " + std::to_string(pagestart + 1) + "-" + std::to_string(last) + " of " + std::to_string(MULTIPLAYERSEATS);
    summaryy = y + 15;
    SETWIDGETBOUNDS("multiplayer_slots_previous", rightedge - 2 * buttonwidth - 8, y, buttonwidth, 46);
    SETWIDGETBOUNDS("multiplayer_slots_next", rightedge - buttonwidth, y, buttonwidth, 46);
    SETWIDGETENABLED("multiplayer_slots_previous", pagestart > 0 ? -1 : 0);
    SETWIDGETENABLED("multiplayer_slots_next", last < MULTIPLAYERSEATS ? -1 : 0);
  }
  SETLABELCAPTION("multiplayer_slot_summary", caption);
  at("multiplayer_slot_summary", summaryx, summaryy);
}

void CLIENTPLACELOBBYFOOTER(int64_t x, int64_t y, int64_t width, int64_t buttonheight) {
  // Three equal buttons with two gaps of 8; the division may leave up to two pixels unused at the
  // right.
  const int64_t FW = (width - 16) / 3;
  SETWIDGETBOUNDS("multiplayer_start_button", x, y, FW, buttonheight);
  SETWIDGETBOUNDS("multiplayer_ready_button", x + FW + 8, y, FW, buttonheight);
  SETWIDGETBOUNDS("multiplayer_back_button", x + 2 * FW + 16, y, FW, buttonheight);
  CLIENTPLACEWRAPPEDLABEL("multiplayer_status", x, y + buttonheight + 8, width, 2);
}

void CLIENTLAYOUTPHONELOBBY(int64_t W, int64_t H, int64_t pagestart, int64_t pagesize) {
  // The footer is measured from the bottom of this height, so a screen under 500 is laid out as if
  // it were 500 high instead of pushing the footer into the table.
  const int64_t h = std::max<int64_t>(H, 500);
  CLIENTPLACEFRAME("multiplayer_panel", 12, 50, W - 24, h - 62);
  at("multiplayer_title", 20, 10);
  SETLABELCAPTION("multiplayer_instructions", SHORTINSTRUCTIONS);
  CLIENTPLACEWRAPPEDLABEL("multiplayer_instructions", 20, 30, W - 40, 1);
  // Clear of the panel's inner frame line (50 + 3).
  at("multiplayer_authority_summary", 20, 57);
  at("multiplayer_map_label", 20, 87);
  at("multiplayer_port_label", W - 150, 87);
  at("multiplayer_host_label", 20, 136);
  SETWIDGETBOUNDS("multiplayer_map", 62, 73, W - 220, 44);
  SETWIDGETBOUNDS("multiplayer_port", W - 94, 73, 74, 44);
  SETWIDGETBOUNDS("multiplayer_host", 84, 122, W - 104, 44);
  placeActionButtons(20, 172, 4, (W - 64) / 4, 0, 46);
  at("multiplayer_role", 20, 226);
  at("multiplayer_connection", 126, 226);
  CLIENTPLACELOBBYPAGER(pagestart, pagesize, 20, W - 20, 246, 94);
  // A paged table starts lower, at 296, because the pager's buttons reach down to 246 + 46 = 292.
  // Unpaged rows share the free height and stop growing at 46, reached at a height of 760.
  if (pagesize < MULTIPLAYERSEATS)
    CLIENTPLACELOBBYSLOTS(20, W - 40, 296, 318, 40, pagestart, pagesize);
  else
    CLIENTPLACELOBBYSLOTS(20, W - 40, 264, 286, std::min<int64_t>((h - 392) / 8, 46), pagestart, pagesize);
  CLIENTPLACELOBBYFOOTER(20, h - 98, W - 40, 46);
}

void CLIENTLAYOUTSHORTLOBBY(int64_t W, int64_t H, int64_t pagestart, int64_t pagesize) {
  // Form on the left, table on the right, 12 apart. At W = 844: L is 321, the table starts at 353
  // and is 471 wide, ending at 824, which is W - 20.
  const int64_t L = (W - 40) * 2 / 5;
  const int64_t RX = L + 32;
  const int64_t RW = W - 52 - L;
  CLIENTPLACEFRAME("multiplayer_panel", 12, 43, W - 24, H - 48);
  at("multiplayer_title", 20, 10);
  CLIENTPLACEWRAPPEDLABEL("multiplayer_instructions", 20, 27, W - 40, 1);
  at("multiplayer_role", RX, 10);
  at("multiplayer_connection", RX + 91, 10);
  // The captions keep clear of the panel's inner frame line (43 + 3).
  at("multiplayer_map_label", 20, 50);
  at("multiplayer_port_label", L - 48, 50);
  SETWIDGETBOUNDS("multiplayer_map", 20, 66, L - 76, 38);
  SETWIDGETBOUNDS("multiplayer_port", L - 48, 66, 68, 38);
  at("multiplayer_host_label", 20, 120);
  SETWIDGETBOUNDS("multiplayer_host", 72, 107, L - 52, 38);
  placeActionButtons(20, 150, 2, (L - 8) / 2, 51, 46);
  CLIENTPLACELOBBYPAGER(pagestart, pagesize, RX, W - 20, 51, 84);
  // The pager's buttons end at 51 + 46 = 97, so paged headings go at 101 and rows at 120; without
  // them both move up by 21.
  const int64_t firstrow = pagesize == MULTIPLAYERSEATS ? 99 : 120;
  CLIENTPLACELOBBYSLOTS(RX, RW, firstrow - 19, firstrow, 42, pagestart, pagesize);
  CLIENTPLACELOBBYFOOTER(20, H - 84, W - 40, 46);
}

// Picks and runs the layout for the mode, and returns whether anything was placed. A negative
// firstslot forces a layout and opens the page holding ownslot. Both references are written back:
// pagesize for the mode and height, firstslot when it was negative or, on a paged list, past the
// last slot.
bool CLIENTLAYOUTMULTIPLAYERLOBBY(int64_t mode, int64_t& firstslot, int64_t& pagesize, int64_t ownslot) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const bool forced = firstslot < 0;
  if (forced) firstslot = std::max<int64_t>(ownslot, 0);
  pagesize = MULTIPLAYERSEATS;
  int64_t pagestart = 0;
  if (mode == CLIENTLAYOUTPHONE) pagesize = CLIENTLOBBYPHONEPAGESIZE(H);
  if (mode == CLIENTLAYOUTSHORT) pagesize = CLIENTLOBBYSHORTPAGESIZE(H);
  if (pagesize < MULTIPLAYERSEATS) {
    firstslot = std::min<int64_t>(firstslot, MULTIPLAYERSEATS - 1);
    // Rounds down to the start of the page: slot 6 with 5 to a page gives 5. firstslot itself
    // keeps the slot, so after a resize changes the page size the page shown still contains it.
    pagestart = firstslot / pagesize * pagesize;
  }
  if (!forced && W == laidOut.WIDTH && H == laidOut.HEIGHT && mode == laidOut.MODE && pagestart == laidOut.PAGESTART)
    return false;
  laidOut = LAYOUTCACHE{W, H, mode, pagestart};
  // The short layout has no place for this line, so it is switched off there and back on for the
  // others.
  SETWIDGETACTIVE("multiplayer_authority_summary", mode != CLIENTLAYOUTSHORT ? -1 : 0);
  if (mode == CLIENTLAYOUTPHONE) {
    CLIENTLAYOUTPHONELOBBY(W, H, pagestart, pagesize);
    return true;
  }
  SETLABELCAPTION("multiplayer_instructions", LONGINSTRUCTIONS);
  if (mode == CLIENTLAYOUTSHORT) {
    CLIENTLAYOUTSHORTLOBBY(W, H, pagestart, pagesize);
    return true;
  }
  // The desktop layout shows all eight slots and does not call the pager, so buttons and a "Slots
  // 1-4 of 8" caption left by a phone or short layout are cleared here.
  CLIENTSETLOBBYPAGERACTIVE(false);
  SETLABELCAPTION("multiplayer_slot_summary", UNPAGEDSUMMARY);
  layoutDesktop(W, H);
  return true;
}
