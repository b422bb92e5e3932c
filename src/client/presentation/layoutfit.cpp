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

void operations(FIT& f, int64_t dialog, const CLIENTLAYOUTFITDESIGNS& designs, const CLIENTLAYOUTFITOUTPUTS& out) {
  const bool portrait = f.W < f.H;
  if (PRESENTATION.BRIDGEMAPONLY && dialog == 0) {
    f.take(380, 194);
    if (portrait) set(out.OPERATIONSPHONEWIDTH, f.W);
    return;
  }
  // The critical notice and the tactical halt are drawn over the map: they
  // keep the normal design.
  if (dialog != 0 && dialog != 2 && dialog != 3) {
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

}  // namespace

void CLIENTFITAUTHOREDLAYOUT(int64_t screen, int64_t dialog, bool selfdestructprompt, int64_t librarysize,
                             const CLIENTLAYOUTFITDESIGNS& designs, const CLIENTLAYOUTFITOUTPUTS& out) {
  int64_t W = 0, H = 0, depth = 0;
  BACKEND_GETDRAWSCREENINFO(&W, &H, &depth);
  if (W < 2 || H < 2) return;
  FIT f{W, H};
  const bool portrait = W < H;
  switch (screen) {
    case SCREENMAINMENU:
      if (CLIENTUSESORIGINALDATA()) {
        if (W > 603 || W * 430 >= H * 604)
          f.take(604, 237);
        else
          f.take(360, 430);
      } else if (!portrait) {
        f.take(900, 420);
      } else if (W > 599) {
        f.take(600, 690);
      } else {
        f.take(380, 640);
      }
      break;
    case SCREENCUSTOMGAME: {
      bool narrow = false;
      CLIENTFITSCENARIOLIBRARY(W, H, librarysize, narrow, f.dw, f.dh);
      set(out.CUSTOMGAMENARROW, narrow ? -1 : 0);
      if (W <= 519 && f.scale(380, 548) >= f.current()) {
        f.take(380, 548);
        set(out.CUSTOMGAMENARROW, -1);
        set(out.CUSTOMGAMEVARIANT, CLIENTLAYOUTPHONE);
      } else if (W >= H && W > 519 && (W < f.dw || H < f.dh) && f.scale(600, 340) >= f.current()) {
        f.take(600, 340);
        set(out.CUSTOMGAMENARROW, 0);
        set(out.CUSTOMGAMEVARIANT, CLIENTLAYOUTSHORT);
      }
      break;
    }
    case SCREENOPERATIONS:
      operations(f, dialog, designs, out);
      break;
    case SCREENEDITOR:
      editor(f, 570, 800, 820, 560, out.MAPEDITORPHONE);
      break;
    case SCREENENERGYALLOCATION:
      if (selfdestructprompt) {
        f.take(W < 532 ? 380 : 532, 216);
        break;
      }
      f.take(designs.ENERGYWIDTH, designs.ENERGYHEIGHT);
      set(out.ENERGYSTACKED, designs.ENERGYSTACKED);
      if (W <= 519 && f.scale(380, 430) >= f.current()) {
        f.take(380, 430);
        set(out.ENERGYSTACKED, -1);
        set(out.ENERGYPHONE, -1);
      }
      break;
    case SCREENMULTIPLAYERLOBBY:
      if (portrait)
        f.take(520, 650);
      else
        f.take(750, 420);
      if (W <= 519 && f.scale(380, 500) >= f.current()) {
        f.take(380, 500);
        set(out.LOBBYVARIANT, CLIENTLAYOUTPHONE);
      }
      // From the phone design on to the short one, when that fits no worse.
      if (W >= H && f.current() < 1.0 && f.scale(600, 340) >= f.current()) {
        f.take(600, 340);
        set(out.LOBBYVARIANT, CLIENTLAYOUTSHORT);
      }
      break;
    case SCREENCAMPAIGNBRIEFING:
    case SCREENCAMPAIGNDEBRIEF:
      if (CLIENTCAMPAIGNREADINGREPORT(W, H))
        f.take(380, 304);
      else if (W > H)
        f.take(860, 420);
      else
        f.take(560, 650);
      break;
    case SCREENOPTIONS:
      if (W > 519 || W * 304 >= H * 520)
        f.take(520, 240);
      else
        f.take(364, 304);
      break;
    case SCREENMAPINSPECTION:
    case SCREENCAMPAIGNCHART: {
      int64_t height = 264;
      if (screen == SCREENCAMPAIGNCHART && PRESENTATION.MISSIONRUNTIME.SCENEORDER > 0 &&
          CAMPAIGNMISSIONSCENEREVEALED(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN))
        height += 54;
      f.take(W <= 439 ? 380 : 440, height);
      break;
    }
    case SCREENCAMPAIGNEDITOR:
      editor(f, 560, 650, 800, 420, out.CAMPAIGNEDITORPHONE);
      break;
    default:
      break;
  }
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
