// The campaign editor's input: one frame of its buttons and lists, the
// ways out of the draft and the question they ask while the draft holds
// unsaved changes (see campaigneditor.h).
#include "client/campaign/campaigneditor.h"

#include <string>

#include "campaign/catalog.h"
#include "campaign/missiondesign.h"
#include "maps/missionexport.h"
#include "client/campaign/campaigneditorinternal.h"
#include "client/campaign/campaignscreenstate.h"
#include "client/clientshared.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/listbox.h"

using namespace campaigneditor;

namespace {

int64_t selectedRow(const WIDGET_STRUCT_* w) { return w ? LISTBOX_GETSELECTEDINDEX(w) : -1; }

void toggleView() {
  CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES = CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES ? 0 : -1;
  setCaption(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORVIEWBUTTON],
             CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES ? DETAILSCAPTION : RULESCAPTION);
}

void loadTemplate() {
  if (!boxText(CAMPAIGNSCREEN.CAMPAIGNEDITORRULES).empty()) {
    setStatus(CAMPAIGNEDITORCLEARRULES);
    return;
  }
  std::string script;
  if (!CAMPAIGNMISSIONREADBUNDLEDSCRIPT(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION, script)) return;
  replaceText(CAMPAIGNSCREEN.CAMPAIGNEDITORRULES, script);
  setStatus(CAMPAIGNEDITORTEMPLATELOADED);
}

void exportMap(bool standalone) {
  if (CAMPAIGNEDITORDIRTY()) {
    setStatus(CAMPAIGNEDITORSAVEBEFOREEXPORT);
    return;
  }
  std::string fileName;
  std::string reason;
  if (!CAMPAIGNMISSIONEXPORTMAP(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION, CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION,
                                fleetCount(CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[FLEETFIELD]),
                                CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[MISSIONTITLEFIELD],
                                CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[BRIEFINGFIELD], fileName,
                                standalone ? VDTRUE : VDFALSE, &reason)) {
    setStatus(CLIENTSAVEFAILURETEXT(standalone ? CAMPAIGNEDITOREXPORTFAILED : CAMPAIGNEDITORSKIRMISHEXPORTFAILED,
                                    reason));
    return;
  }
  CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP = fileName;
  setStatus("Exported " + fileName + ". Open it in Custom Game or host it from Multiplayer.");
}

// The ways out of the draft: each leaves the editor or replaces the draft's
// fields and script, and asks first while the draft holds unsaved changes.
struct WAYOUT {
  int64_t BUTTON;
  std::string_view TITLE, LEAVE;
};
constexpr WAYOUT LEAVEEDITOR = {CAMPAIGNEDITORBACKBUTTON, "Leave the editor?", "Discard and leave"};
constexpr WAYOUT OPENRECORD = {CAMPAIGNEDITOROPENBUTTON, "Open another record?", "Discard and open"};
constexpr WAYOUT LOADBUNDLED = {CAMPAIGNEDITORBUNDLEDBUTTON, "Load the bundled values?", "Discard and load"};
constexpr WAYOUT DISCARDDRAFT = {CAMPAIGNEDITORDISCARDBUTTON, "Discard the draft?", "Discard draft"};
constexpr std::string_view QUESTIONID = "campaign_edit_question";
constexpr std::string_view QUESTIONMESSAGE = "Your changes to this draft have not been saved.";
constexpr std::string_view QUESTIONKEEP = "Keep editing";

// Takes the way out of the draft; true when it left the editor.
bool takeWayOut(int64_t button) {
  const int64_t faction = CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION,
                mission = CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION;
  switch (button) {
    case CAMPAIGNEDITORBACKBUTTON:
      CAMPAIGNEDITORSHOW(false, false, false);
      return true;
    case CAMPAIGNEDITOROPENBUTTON: {
      const int64_t selected = selectedRow(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS);
      // A record that cannot be read says so in the status line and keeps the draft.
      if (selected >= 0)
        (void)CAMPAIGNEDITORREADDRAFT(selected, selectedRow(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS) - 1, true);
      return false;
    }
    case CAMPAIGNEDITORBUNDLEDBUTTON:
      // Only a record that was read is announced as loaded: a failed read
      // keeps its own message.
      if (CAMPAIGNEDITORREADDRAFT(faction, mission, false)) setStatus(CAMPAIGNEDITORBUNDLEDLOADED);
      return false;
    case CAMPAIGNEDITORDISCARDBUTTON:
      (void)CAMPAIGNEDITORREADDRAFT(faction, mission, true);  // says its failure
      return false;
    default:
      return false;
  }
}

// Every way out of the draft passes here: a draft without unsaved changes
// goes at once, a dirty one is asked about first. True when the editor was
// left.
bool wayOut(const WAYOUT& way) {
  if (!CAMPAIGNEDITORDIRTY()) return takeWayOut(way.BUTTON);
  CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION =
      CLIENTCONFIRMLEAVE(QUESTIONID, way.TITLE, QUESTIONMESSAGE, QUESTIONKEEP, way.LEAVE);
  // A question that cannot be made keeps the draft and says how to go on.
  if (!CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION) setStatus(CAMPAIGNEDITORLEAVEDIRTY);
  CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTIONBUTTON = CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION ? way.BUTTON : -1;
  return false;
}

}  // namespace

void campaigneditor::removeQuestion() {
  if (CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION)
    (void)GUI_REMOVEWIDGETPTR(CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION);  // a dialog closed already has nothing to remove
  CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION = nullptr;
  CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTIONBUTTON = -1;
}

bool CAMPAIGNEDITORPRESSED(int64_t button) {
  return GUI_BUTTONPRESSED("campaign_edit_button_" + std::to_string(button));
}

bool CAMPAIGNEDITORUPDATE() {
  // An open question takes the editor's input until it is answered: a
  // button pressed meanwhile is spent, so that it does not act later.
  if (CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION) {
    for (int64_t n = 0; n < CAMPAIGNEDITORBUTTONCOUNT; ++n) (void)CAMPAIGNEDITORPRESSED(n);
    const int64_t answer = CONFIRMDIALOG_GETRESULTSTATE(CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION);
    if (answer == 0) return false;
    const int64_t button = CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTIONBUTTON;
    removeQuestion();
    return answer == 1 && takeWayOut(button);
  }
  if (CAMPAIGNEDITORPRESSED(CAMPAIGNEDITORBROWSEBUTTON)) {
    CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEONLY = CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEONLY ? 0 : -1;
    return false;
  }
  // Choosing a campaign shows its missions at once; the draft changes only
  // with Open selection.
  const int64_t faction = selectedRow(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS);
  if (faction >= 0 && faction != CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEFACTION) CAMPAIGNEDITORPOPULATEMISSIONS(faction);

  showBudgetWhileTyping();
  if (CAMPAIGNEDITORPRESSED(CAMPAIGNEDITORBACKBUTTON)) return wayOut(LEAVEEDITOR);
  if (CAMPAIGNEDITORPRESSED(CAMPAIGNEDITOROPENBUTTON)) return wayOut(OPENRECORD);
  if (CAMPAIGNEDITORPRESSED(CAMPAIGNEDITORSAVEBUTTON)) {
    save();
  } else if (CAMPAIGNEDITORPRESSED(CAMPAIGNEDITORVIEWBUTTON)) {
    toggleView();
  } else if (CAMPAIGNEDITORPRESSED(CAMPAIGNEDITORTEMPLATEBUTTON)) {
    loadTemplate();
  } else if (CAMPAIGNEDITORPRESSED(CAMPAIGNEDITORBUNDLEDBUTTON)) {
    (void)wayOut(LOADBUNDLED);  // stays in the editor
  } else if (CAMPAIGNEDITORPRESSED(CAMPAIGNEDITORDISCARDBUTTON)) {
    (void)wayOut(DISCARDDRAFT);  // stays in the editor
  } else if (CAMPAIGNEDITORPRESSED(CAMPAIGNEDITORSTANDALONEBUTTON)) {
    exportMap(true);
  } else if (CAMPAIGNEDITORPRESSED(CAMPAIGNEDITORSKIRMISHBUTTON)) {
    exportMap(false);
  }
  return false;
}
