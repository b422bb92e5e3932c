// Fitting each screen's authored design size to the window: once a frame,
// before the GUI frame starts, the current screen's design size is chosen
// from the window's size (1280 x 720, or one of the screen's smaller
// portrait, phone or short layouts), the variant chosen is reported to the
// screen's layout through the outputs, and the back end's responsive minimum
// logical size becomes the smallest size of the window's aspect ratio that
// holds the whole design, so that a window too small for it shows all of it
// scaled down; the back end's responsive maximum becomes the design block
// (CLIENTDESIGNBLOCKSIZE), so that a window larger than it shows the block
// in its middle.
//
// The custom game's library fit lies on this floor and is called directly;
// the two designs only the floors above can work out (the energy screen's,
// from its ship's bank rows, and an operations dialog's smallest canvas)
// are passed in by the caller. Stateless apart from the back end's minimum
// and the last design chosen. Main thread only.
#pragma once
#include <cstdint>

#include "client/clientshared.h"

// The layouts a screen with variants (the custom game's scenario library,
// the lobby) is given in CUSTOMGAMEVARIANT and LOBBYVARIANT.
enum : int64_t { CLIENTLAYOUTDESKTOP = 0, CLIENTLAYOUTPHONE = 1, CLIENTLAYOUTSHORT = 2 };

// The nine layout-variant outputs; the caller zeroes them every frame and
// this procedure only ever sets them.
struct CLIENTLAYOUTFITOUTPUTS {
  int64_t* ENERGYSTACKED;
  int64_t* CUSTOMGAMENARROW;
  int64_t* OPERATIONSPHONEWIDTH;
  int64_t* OPERATIONSLANDSCAPEWIDTH;
  int64_t* ENERGYPHONE;
  int64_t* CUSTOMGAMEVARIANT;
  int64_t* LOBBYVARIANT;
  int64_t* MAPEDITORPHONE;
  int64_t* CAMPAIGNEDITORPHONE;
};

// The designs the floors above work out for this frame's window, asked for
// only on their own screen: the energy screen's base design from the
// allocating ship's bank rows, with its stacked layout (-1), and the current
// operations dialog: whether one is open (-1), whether it is laid out on a
// canvas of its own (-1; the critical notice and the tactical halt are drawn
// over the map and are not), and that canvas's smallest size. 1280 x 720
// and no dialog where nothing was asked.
struct CLIENTLAYOUTFITDESIGNS {
  int64_t ENERGYWIDTH = 1280, ENERGYHEIGHT = 720, ENERGYSTACKED = 0;
  int64_t DIALOGOPEN = 0, DIALOGSIZED = 0;
  int64_t DIALOGWIDTH = 1280, DIALOGHEIGHT = 720;
};

// True when the window is smaller than the campaign report's landscape
// (860 x 420) or portrait (560 x 650) design: the report is then read in its
// one-column reading layout.
[[nodiscard]] bool CLIENTCAMPAIGNREADINGREPORT(int64_t width, int64_t height);

// The design size the last call chose (1280 x 720 before the first): the
// size at which the current screen's layout is tried as authored.
void CLIENTLASTDESIGNSIZE(int64_t& width, int64_t& height);

// The design block: 1280 x 720 for a landscape window, 720 x 1280 for a
// portrait one. The canvas is never larger (the back end's responsive
// maximum, set by CLIENTFITAUTHOREDLAYOUT): a larger window shows the
// canvas in its middle at natural size, so every screen stands centred in
// it alike, each control beside the rest of its block.
constexpr int64_t CLIENTDESIGNWIDTH = 1280, CLIENTDESIGNHEIGHT = 720;
void CLIENTDESIGNBLOCKSIZE(int64_t windowwidth, int64_t windowheight, int64_t& width, int64_t& height);

void CLIENTFITAUTHOREDLAYOUT(CLIENTSCREEN screen, bool selfdestructprompt, int64_t librarysize,
                             const CLIENTLAYOUTFITDESIGNS& designs, const CLIENTLAYOUTFITOUTPUTS& outputs);
