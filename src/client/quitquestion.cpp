// The quit question: a close request asks whether work on the screen shown
// may be lost (a campaign mission is saved first); a termination signal or
// a lost display ends the program as the quit does.
#include <cstdio>
#include <string>
#include <string_view>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/frameloopinternal.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/presentationstate.h"
#include "client/widgetowners.h"
#include "gui/core/widget.h"
#include "gui/widgets/confirmdialog.h"

using namespace frameloop;

// The quit question's own words; what it says is lost is each screen's
// (SCREENS[id].QUITLOSS).
constexpr std::string_view QUITDIALOGID = "client_quit";
constexpr std::string_view QUITTITLE = "Quit game?";
constexpr std::string_view QUITKEEP = "Keep playing";
constexpr std::string_view QUITLEAVE = "Quit";
constexpr std::string_view QUITUNSAVEDWATCH = "Your current watch could not be saved.";
constexpr std::string_view QUITWITHOUTSAVING = "Quit without saving";
constexpr std::string_view TERMINATIONUNSAVED = "Ended by a signal; the campaign could not be saved.";
constexpr std::string_view DISPLAYLOSTSAVED = "The display was lost; the campaign was saved.";
constexpr std::string_view DISPLAYLOSTUNSAVED = "The display was lost; the campaign could not be saved.";
constexpr std::string_view QUITKEEPEDITING = "Keep editing";

// The campaign saved as it stands; a failed save leaves the saver's reason
// (empty when the file system gave none).
static bool saveCampaign(std::string& reason) {
  reason.clear();
  return CLIENTSEAM.CAMPAIGNSAVERUNTIME(PRESENTATION.PLAYERCAMPAIGN, OPERATIONSSTATE.CLIENTGAMESTATE,
                                        PRESENTATION.MISSIONRUNTIME, OPERATIONSSTATE.CAMPAIGNSAVEPATH, &reason) != 0;
}

// The screens a match or a campaign mission is played on.
static bool matchScreenShown() {
  switch (CLIENT.CURRENTSCREEN) {
    case SCREENCAMPAIGNBRIEFING:
    case SCREENCAMPAIGNDEBRIEF:
    case SCREENCAMPAIGNCHART:
    case SCREENOPERATIONS:
    case SCREENENERGYALLOCATION:
      return true;
    default:
      return false;
  }
}

// A plain campaign's mission on the screen: the quit saves it first.
static bool campaignMissionShown() {
  return matchScreenShown() && PRESENTATION.CAMPAIGNACTIVE && !PRESENTATION.STANDALONEACTIVE &&
         !PRESENTATION.MULTIPLAYERMATCHACTIVE;
}

// What closing the window loses on the current screen, as the screen says.
static CLIENTQUITLOSS screenQuitLoss() {
  const CLIENTSCREEN id = CLIENT.CURRENTSCREEN;
  if (!CLIENTSCREENISSCREEN(id)) return {};
  return CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(id)].QUITLOSS(CLIENTROOTKEY());
}

// A termination signal ends the program as the quit does, without asking:
// a campaign mission is saved first. A save that fails cannot be helped
// any more, but the player is told on standard error what was not kept.
void frameloop::endOnTermination() {
  observe("termination");
  std::string reason;
  if (campaignMissionShown() && !saveCampaign(reason)) {
    const std::string said = CLIENTSAVEFAILURETEXT(TERMINATIONUNSAVED, reason);
    std::fprintf(stderr, "vardane: %s\n", said.c_str());
    std::fflush(stderr);
  }
  CLIENT.CLIENTRUNNING = 0;
}

void CLIENTKEEPCAMPAIGNONLOSTDISPLAY() {
  if (!CLIENT.CLIENTRUNNING || !campaignMissionShown()) return;
  observe("lost display");
  std::string reason;
  const bool saved = saveCampaign(reason);
  const std::string said =
      saved ? std::string(DISPLAYLOSTSAVED) : CLIENTSAVEFAILURETEXT(DISPLAYLOSTUNSAVED, reason);
  std::fprintf(stderr, "vardane: %s\n", said.c_str());
  std::fflush(stderr);
  // Once is enough: the process is ending.
  CLIENT.CLIENTRUNNING = 0;
}

// A close request: the question that work could be lost, or the end.
void frameloop::startQuitConfirmation() {
  observe("quit question");
  std::string_view text;
  std::string_view keep = QUITKEEP;
  std::string_view leave = QUITLEAVE;
  std::string unsaved;  // the failed save's sentence and reason
  if (campaignMissionShown()) {
    // A plain campaign is saved first; only a failed save asks, and says why
    // after its own sentence.
    if (std::string reason; !saveCampaign(reason)) {
      unsaved = CLIENTSAVEFAILURETEXT(QUITUNSAVEDWATCH, reason);
      text = unsaved;
      leave = QUITWITHOUTSAVING;
    }
  } else if (const CLIENTQUITLOSS loss = screenQuitLoss(); !loss.TEXT.empty()) {
    text = loss.TEXT;
    if (loss.EDITING) keep = QUITKEEPEDITING;
  }
  if (text.empty()) {
    CLIENT.CLIENTRUNNING = 0;
    return;
  }
  CLIENTMARKNEWWIDGETS(CLIENTMAKEROFSCREEN(CLIENT.CURRENTSCREEN));
  CLIENT.QUITDIALOG = CLIENTCONFIRMLEAVE(QUITDIALOGID, QUITTITLE, text, keep, leave);
  // A reason too long for the dialog to be made (a path of a thousand
  // characters) must not cost the question: it is asked with the sentence.
  if (!CLIENT.QUITDIALOG && !unsaved.empty() && unsaved != QUITUNSAVEDWATCH)
    CLIENT.QUITDIALOG = CLIENTCONFIRMLEAVE(QUITDIALOGID, QUITTITLE, QUITUNSAVEDWATCH, keep, leave);
  CLIENTMARKNEWWIDGETS(CLIENTMAKERFRAMELOOP);
}

void frameloop::pollQuitDialog() {
  observe("quit dialog");
  const int64_t result = CONFIRMDIALOG_GETRESULTSTATE(CLIENT.QUITDIALOG);
  if (result == 0) return;
  (void)GUI_REMOVEWIDGETPTR(CLIENT.QUITDIALOG);  // a dialog closed already has nothing to remove
  CLIENT.QUITDIALOG = nullptr;
  if (result == 1) CLIENT.CLIENTRUNNING = 0;
}
