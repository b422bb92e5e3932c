// Fitting the current screen's design size to the window (see layoutfit.h).
#include "client/presentation/layoutfit.h"

#include <algorithm>
#include <cmath>

#include "campaign/missionruntime.h"
#include "client/clientshared.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "platform/display.h"
#include "platform/responsive.h"

static int64_t LASTDESIGNW = 1280, LASTDESIGNH = 720;

void CLIENTLASTDESIGNSIZE(int64_t& width, int64_t& height) {
  width = LASTDESIGNW;
  height = LASTDESIGNH;
}

bool CLIENTCAMPAIGNREADINGREPORT(int64_t width, int64_t height) {
  if (width > height) return width < 860 || height < 420;
  return width < 560 || height < 650;
}

void CLIENTDESIGNBLOCKSIZE(int64_t windowwidth, int64_t windowheight, int64_t& width, int64_t& height) {
  const bool portrait = windowwidth < windowheight;
  width = portrait ? CLIENTDESIGNHEIGHT : CLIENTDESIGNWIDTH;
  height = portrait ? CLIENTDESIGNWIDTH : CLIENTDESIGNHEIGHT;
}

namespace {

struct FIT {
  int64_t W, H;
  int64_t dw = 1280, dh = 720;
  double scale(int64_t a, int64_t b) const { return CLIENTLAYOUTFITSCALE(W, H, a, b); }
  double current() const { return scale(dw, dh); }
  void take(int64_t a, int64_t b) {
    dw = a;
    dh = b;
  }
};

void set(int64_t* output, int64_t value) {
  if (output) *output = value;
}

// The operations screen: the bridge map alone, a dialog with a canvas of its
// own, or the screen's design for the window's shape. The critical notice
// and the tactical halt are drawn over the map: they keep the normal design.
void operations(FIT& f, const CLIENTLAYOUTFITDESIGNS& designs, const CLIENTLAYOUTFITOUTPUTS& out) {
  const bool portrait = f.W < f.H;
  if (PRESENTATION.BRIDGEMAPONLY && designs.DIALOGOPEN == 0) {
    f.take(380, 194);
    if (portrait) set(out.OPERATIONSPHONEWIDTH, f.W);
    return;
  }
  if (designs.DIALOGSIZED != 0) {
    f.take(designs.DIALOGWIDTH, designs.DIALOGHEIGHT);
    return;
  }
  if (portrait && f.W > 559) {
    f.take(560, 720);
  } else if (portrait) {
    f.take(380, std::max<int64_t>(178, PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT));
    set(out.OPERATIONSPHONEWIDTH, std::max<int64_t>(f.W, 380));
  } else {
    f.take(600,
           PRESENTATION.OPERATIONSLANDSCAPEMINIMUMHEIGHT > 0 ? PRESENTATION.OPERATIONSLANDSCAPEMINIMUMHEIGHT : 340);
    set(out.OPERATIONSLANDSCAPEWIDTH, std::max<int64_t>(f.W, 600));
  }
}

// The two editors: a phone design only when it fits strictly better.
void editor(FIT& f, int64_t pw, int64_t ph, int64_t lw, int64_t lh, int64_t* phoneoutput) {
  if (f.W < f.H)
    f.take(pw, ph);
  else
    f.take(lw, lh);
  if (f.current() < 1.0 && f.scale(380, 500) > f.current()) {
    f.take(380, 500);
    set(phoneoutput, -1);
  }
}

void mainMenu(FIT& f) {
  if (CLIENTUSESORIGINALDATA()) {
    if (f.W > 603 || f.W * 430 >= f.H * 604)
      f.take(604, 237);
    else
      f.take(360, 430);
  } else if (f.W >= f.H) {
    f.take(900, 420);
  } else if (f.W > 599) {
    f.take(600, 690);
  } else {
    f.take(380, 640);
  }
}

// The library's own fit, then the phone or the short landscape design where
// either fits no worse.
void customGame(FIT& f, int64_t librarysize, const CLIENTLAYOUTFITOUTPUTS& out) {
  bool narrow = false;
  CLIENTFITSCENARIOLIBRARY(f.W, f.H, librarysize, narrow, f.dw, f.dh);
  set(out.CUSTOMGAMENARROW, narrow ? -1 : 0);
  if (f.W <= 519 && f.scale(380, 548) >= f.current()) {
    f.take(380, 548);
    set(out.CUSTOMGAMENARROW, -1);
    set(out.CUSTOMGAMEVARIANT, CLIENTLAYOUTPHONE);
  } else if (f.W >= f.H && f.W > 519 && (f.W < f.dw || f.H < f.dh) && f.scale(600, 340) >= f.current()) {
    f.take(600, 340);
    set(out.CUSTOMGAMENARROW, 0);
    set(out.CUSTOMGAMEVARIANT, CLIENTLAYOUTSHORT);
  }
}

// The self-destruct prompt has a design of its own; otherwise the design
// the ship's bank rows ask for, or the phone's where it fits no worse.
void energyAllocation(FIT& f, bool selfdestructprompt, const CLIENTLAYOUTFITDESIGNS& designs,
                      const CLIENTLAYOUTFITOUTPUTS& out) {
  if (selfdestructprompt) {
    f.take(f.W < 532 ? 380 : 532, 216);
    return;
  }
  f.take(designs.ENERGYWIDTH, designs.ENERGYHEIGHT);
  set(out.ENERGYSTACKED, designs.ENERGYSTACKED);
  if (f.W <= 519 && f.scale(380, 430) >= f.current()) {
    f.take(380, 430);
    set(out.ENERGYSTACKED, -1);
    set(out.ENERGYPHONE, -1);
  }
}

void lobby(FIT& f, const CLIENTLAYOUTFITOUTPUTS& out) {
  if (f.W < f.H)
    f.take(520, 650);
  else
    f.take(750, 420);
  if (f.W <= 519 && f.scale(380, 500) >= f.current()) {
    f.take(380, 500);
    set(out.LOBBYVARIANT, CLIENTLAYOUTPHONE);
  }
  // From the phone design on to the short one, when that fits no worse.
  if (f.W >= f.H && f.current() < 1.0 && f.scale(600, 340) >= f.current()) {
    f.take(600, 340);
    set(out.LOBBYVARIANT, CLIENTLAYOUTSHORT);
  }
}

void campaignReport(FIT& f) {
  if (CLIENTCAMPAIGNREADINGREPORT(f.W, f.H))
    f.take(380, 304);
  else if (f.W > f.H)
    f.take(860, 420);
  else
    f.take(560, 650);
}

void options(FIT& f) {
  if (f.W > 519 || f.W * 304 >= f.H * 520)
    f.take(520, 240);
  else
    f.take(364, 304);
}

// The chart grows by the scene's row once the mission's scene is revealed.
void inspection(FIT& f, CLIENTSCREEN screen) {
  int64_t height = 264;
  if (screen == SCREENCAMPAIGNCHART && PRESENTATION.MISSIONRUNTIME.SCENEORDER > 0 &&
      CAMPAIGNMISSIONSCENEREVEALED(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN))
    height += 54;
  f.take(f.W <= 439 ? 380 : 440, height);
}

void screenDesign(FIT& f, CLIENTSCREEN screen, bool selfdestructprompt, int64_t librarysize,
                  const CLIENTLAYOUTFITDESIGNS& designs, const CLIENTLAYOUTFITOUTPUTS& out) {
  switch (screen) {
    case SCREENMAINMENU: return mainMenu(f);
    case SCREENCUSTOMGAME: return customGame(f, librarysize, out);
    case SCREENOPERATIONS: return operations(f, designs, out);
    case SCREENEDITOR: return editor(f, 570, 800, 820, 560, out.MAPEDITORPHONE);
    case SCREENENERGYALLOCATION: return energyAllocation(f, selfdestructprompt, designs, out);
    case SCREENMULTIPLAYERLOBBY: return lobby(f, out);
    case SCREENCAMPAIGNBRIEFING:
    case SCREENCAMPAIGNDEBRIEF: return campaignReport(f);
    case SCREENOPTIONS: return options(f);
    case SCREENMAPINSPECTION:
    case SCREENCAMPAIGNCHART: return inspection(f, screen);
    case SCREENCAMPAIGNEDITOR: return editor(f, 560, 650, 800, 420, out.CAMPAIGNEDITORPHONE);
    default: return;
  }
}

}  // namespace

void CLIENTFITAUTHOREDLAYOUT(CLIENTSCREEN screen, bool selfdestructprompt, int64_t librarysize,
                             const CLIENTLAYOUTFITDESIGNS& designs, const CLIENTLAYOUTFITOUTPUTS& out) {
  int64_t W = 0, H = 0, depth = 0;
  BACKEND_GETDRAWSCREENINFO(&W, &H, &depth);
  if (W < 2 || H < 2) return;
  FIT f{W, H};
  screenDesign(f, screen, selfdestructprompt, librarysize, designs, out);
  LASTDESIGNW = f.dw;
  LASTDESIGNH = f.dh;
  // The smallest canvas of the window's aspect ratio that holds the design.
  double s = static_cast<double>(W) / static_cast<double>(f.dw);
  if (static_cast<double>(f.dh) > static_cast<double>(H) / s) s = static_cast<double>(H) / static_cast<double>(f.dh);
  int64_t mw = static_cast<int64_t>(std::nearbyint(static_cast<double>(W) / s));
  int64_t mh = static_cast<int64_t>(std::nearbyint(static_cast<double>(H) / s));
  // Every screen is authored for its block: a larger window shows the block
  // in its middle, the same for every screen, rather than each screen
  // spreading or cornering its controls over the extra room. Where the
  // window is larger than the block the minimum need not reach past it (it
  // only took the window's shape there), though never below the design.
  int64_t bw = 0, bh = 0;
  CLIENTDESIGNBLOCKSIZE(W, H, bw, bh);
  if (W > bw) mw = std::max(f.dw, std::min(mw, bw));
  if (H > bh) mh = std::max(f.dh, std::min(mh, bh));
  BACKEND_SETRESPONSIVEMINIMUMSIZE(mw, mh);
  BACKEND_SETRESPONSIVEMAXIMUMSIZE(bw, bh);
}
