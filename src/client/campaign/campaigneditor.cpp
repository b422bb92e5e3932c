// The campaign editor: its widgets, the draft and its saved state, the
// visibility rules, the layout and one frame of input (see campaigneditor.h).
#include "client/campaign/campaigneditor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "campaign/catalog.h"
#include "campaign/missiondesign.h"
#include "campaign/missionscript.h"
#include "campaign/playeredition.h"
#include "client/campaign/campaignscreenstate.h"
#include "client/clientshared.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/widgetaccess.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/core/button.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "maps/missionexport.h"
#include "platform/display.h"

namespace {

constexpr uint32_t TITLECOLOUR = 0xFF91D7FF, STATUSCOLOUR = 0xFFFFD788, TEXTCOLOUR = 0xFFCEDFEF;
constexpr int32_t SCRIPTINPUTLIMIT = static_cast<int32_t>(CAMPAIGNEDITSCRIPTLIMIT), FIELDINPUTLIMIT = 2048;
constexpr int64_t LISTROWHEIGHT = 34;
constexpr int64_t MISSIONSPERCAMPAIGN = 24;
constexpr int64_t PROFILESLOTS = 7, MISSIONSLOTS = 6;

constexpr std::string_view RULEHELP =
    "rule | trigger | policy | action | argument A | argument B | text | condition | argument | value";
constexpr std::string_view TITLEPREFIX = "Campaign Editor  /  ";
constexpr std::string_view TITLESEPARATOR = "  /  ";
constexpr std::string_view RULESCAPTION = "Mission rules", DETAILSCAPTION = "Mission details";
constexpr std::string_view BROWSECAPTION = "Browse campaigns", RETURNCAPTION = "Return to draft";

const char* const BUTTONCAPTIONS[CAMPAIGNEDITORBUTTONCOUNT] = {
    "Open selection",    "Save player edit",   "Mission rules", "Load rule template",      "Use bundled values",
    "Discard draft",     "Back",               "Export skirmish", "Save standalone mission", "Browse campaigns",
};

// What each slot shows of a profile and of a mission: its label, its record
// field, what the field holds and whether it is one line (the short fields)
// or several.
enum FIELDKIND : int64_t { REQUIREDTEXT, OPTIONALTEXT, MECHANICSMASK };
struct SLOTUSE {
  const char* LABEL;
  int64_t FIELD;
  const char* NAME;  // the field in a sentence: "The campaign name must ..."
  FIELDKIND KIND;
  bool ONELINE;
};
const SLOTUSE PROFILESLOT[CAMPAIGNEDITORSLOTCOUNT] = {
    {"Campaign name", 3, "campaign name", REQUIREDTEXT, true},
    {"Protagonist", 4, "protagonist", REQUIREDTEXT, true},
    {"Organization", 5, "organization", REQUIREDTEXT, true},
    {"Story title", 6, "story title", REQUIREDTEXT, true},
    {"Complexity label", 8, "complexity label", REQUIREDTEXT, true},
    {"Specialization", 9, "specialization", REQUIREDTEXT, false},
    {"Backstory", 10, "backstory", REQUIREDTEXT, false},
};
const SLOTUSE MISSIONSLOT[CAMPAIGNEDITORSLOTCOUNT] = {
    {"Mission title", 4, "mission title", REQUIREDTEXT, true},
    {"Story context", 5, "story context", REQUIREDTEXT, false},
    {"Briefing", 6, "briefing", REQUIREDTEXT, false},
    {"Mechanics mask (move = 1)", 9, "mechanics mask", MECHANICSMASK, true},
    {"Opening radio call", 12, "opening radio call", OPTIONALTEXT, false},
    {"Debrief after success", 11, "debrief after success", OPTIONALTEXT, false},
    {"", -1, "", OPTIONALTEXT, false},
};
// The longest mechanics mask typed: its highest value's digits.
constexpr int64_t MASKDIGITS = 3;
static_assert(CAMPAIGNMECHANICSMASKHIGHEST < 1000, "the mask's digits");

// The record fields that name things the rest of the editor shows.
constexpr int64_t PROFILENAMEFIELD = 3, MISSIONTITLEFIELD = 4, BRIEFINGFIELD = 6, FLEETFIELD = 7;
constexpr int64_t DEBRIEFFIELD = 11, RADIOFIELD = 12, BASEFIELDS = 11;

// The action buttons in their order on screen.
const int64_t ACTIONORDER[] = {1, 8, 7, 2, 3, 4, 5, 6};

bool draftOpen() { return CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION >= 0; }
bool missionDraft() { return draftOpen() && CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION >= 0; }
int64_t shownSlots() { return missionDraft() ? MISSIONSLOTS : PROFILESLOTS; }
const SLOTUSE& slotUse(int64_t slot) { return missionDraft() ? MISSIONSLOT[slot] : PROFILESLOT[slot]; }

// The most characters the slot's field takes: what the save accepts of it.
int64_t slotLimit(const SLOTUSE& use) {
  if (use.KIND == MECHANICSMASK) return MASKDIGITS;
  return missionDraft() ? CAMPAIGNMISSIONTEXTLIMIT[use.FIELD] : CAMPAIGNPROFILETEXTLIMIT[use.FIELD];
}

void add(WIDGET_STRUCT_*& slot, WIDGET_STRUCT_* w) {
  slot = w;
  CLIENTADDWIDGET(w);
}

WIDGET_STRUCT_* label(std::string_view id, std::string_view text, int64_t x, int64_t y, uint32_t colour) {
  return LABEL_CREATE(id, text, x, y, colour, 0);
}

// A list registered before its row height is set: a list that joins the
// keyboard navigation takes the navigation's row height on registration.
void list(WIDGET_STRUCT_*& slot, std::string_view id, int64_t x, int64_t y, int64_t w, int64_t h) {
  add(slot, LISTBOX_CREATE(id, x, y, w, h));
  if (slot) LISTBOX_SETROWHEIGHT(slot, LISTROWHEIGHT);
}

void textBox(WIDGET_STRUCT_*& slot, std::string_view id, int64_t w, int64_t h, bool wrap, int32_t limit) {
  add(slot, TEXTBOX_CREATE(id, "", 0, 0, w, h, 1, wrap ? 1 : 0, TEXTBOXSCROLLBARNEEDED));
  if (slot) (void)TEXTBOX_SETINPUTLIMIT(slot, limit);  // the box made just above
}

void setStatus(std::string_view text) {
  if (CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS)
    (void)LABEL_SETTEXT(CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS, text);  // the editor's own label
}

void setCaption(WIDGET_STRUCT_* button, std::string_view caption) {
  if (button && BUTTON_ISBUTTON(button)) (void)BUTTON_SETTEXT(button, caption);  // checked a button just before
}

// The box's text replaced, without undo history, the caret at the start.
void replaceText(WIDGET_STRUCT_* box, std::string_view text) {
  if (!box) return;
  (void)TEXTBOX_SETTEXT(box, text, true);  // refused only when the text cannot be allocated
  (void)TEXTBOX_SETSELECTIONRANGE(box, 0, 0);
}

std::string boxText(const WIDGET_STRUCT_* box) { return box ? TEXTBOX_GETTEXT(box) : std::string(); }

std::string listRow(const WIDGET_STRUCT_* w, int64_t row) {
  std::string text;
  if (w && !LISTBOX_GETITEM(w, row, &text)) text.clear();
  return text;
}

int64_t selectedRow(const WIDGET_STRUCT_* w) { return w ? LISTBOX_GETSELECTEDINDEX(w) : -1; }

// Field `index` of the slot's record as the player edition serves it, or
// false when it cannot be read.
bool recordField(int64_t faction, int64_t mission, int64_t index, std::string& field) {
  std::string line, script;
  if (!CAMPAIGNCATALOGEDITREAD(faction, mission, VDTRUE, line, script)) return false;
  std::string fields[CAMPAIGNEDITORFIELDCOUNT];
  CAMPAIGNEDITORSPLIT(line, fields, CAMPAIGNEDITORFIELDCOUNT);
  field = fields[index];
  return true;
}

// The slot's text as it goes into a record line: a line break typed into a
// field becomes a space, and the spaces at both ends go.
std::string fieldText(std::string_view typed) {
  std::string text;
  text.reserve(typed.size());
  for (const char c : typed) {
    if (c == '\r') continue;
    text += c == '\n' ? ' ' : c;
  }
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The fleet count of the record read as a number and rounded; 0 when it is
// none, which the export refuses.
int64_t fleetCount(std::string_view field) {
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  field.remove_prefix(first);
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || !std::isfinite(value) || std::fabs(value) > 1e9) return 0;
  return static_cast<int64_t>(std::llround(value));
}

std::string missionRow(int64_t mission, std::string_view title) {
  return std::to_string(mission + 1) + ". " + std::string(title);
}

// The first rule a shown field breaks, in the order the fields are shown,
// as the status says it; empty when the draft keeps every rule of its save.
std::string fieldRefusal(const std::string& line) {
  const int64_t mission = CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION;
  for (int64_t i = 0; i < shownSlots(); ++i) {
    const SLOTUSE& use = slotUse(i);
    if (CAMPAIGNEDITFIELDISVALID(mission, use.FIELD, CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[use.FIELD])) continue;
    const std::string field = std::string("The ") + use.NAME, limit = std::to_string(slotLimit(use));
    switch (use.KIND) {
      case REQUIREDTEXT: return field + " must be 1 to " + limit + " printable characters, without \"|\".";
      case OPTIONALTEXT: return field + " may be empty or up to " + limit + " printable characters, without \"|\".";
      case MECHANICSMASK:
        return field + " must be an odd number from 1 to " + std::to_string(CAMPAIGNMECHANICSMASKHIGHEST) +
               " (move = 1).";
    }
  }
  if (line.size() > CAMPAIGNCATALOGLINELIMIT)
    return "The texts of this record come to more than " + std::to_string(CAMPAIGNCATALOGLINELIMIT) +
           " characters together: shorten one of them.";
  return {};
}

void save() {
  const std::string line = CAMPAIGNEDITORRECORD();
  const std::string script = boxText(CAMPAIGNSCREEN.CAMPAIGNEDITORRULES);
  if (const std::string refusal = fieldRefusal(line); !refusal.empty()) {
    setStatus(CLIENTSAVEFAILURETEXT(CAMPAIGNEDITORSAVEREFUSED, refusal));
    return;
  }
  if (!script.empty()) {
    auto parsed = std::make_unique<MISSIONSCRIPT>();
    if (!MISSIONSCRIPTPARSE(*parsed, script) || parsed->RULECOUNT < 1) {
      setStatus(CAMPAIGNEDITORINVALIDRULES);
      return;
    }
  }
  // The fields' own faults were named above; any other cause is said as it
  // is.
  std::string reason;
  if (!CAMPAIGNCATALOGEDITSAVE(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION, CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION,
                               line, script, &reason)) {
    setStatus(reason.empty() ? std::string(CAMPAIGNEDITORSAVEFAILED)
                             : CLIENTSAVEFAILURETEXT(CAMPAIGNEDITORSAVEREFUSED, reason));
    return;
  }
  CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALRECORD = line;
  CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALSCRIPT = script;
  if (!missionDraft()) {
    (void)LISTBOX_SETITEM(
        CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS, CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION,
        CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[PROFILENAMEFIELD]);  // a row the list lacks stays missing
  } else if (CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION == CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEFACTION) {
    (void)LISTBOX_SETITEM(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION + 1,
                          missionRow(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION,
                                     CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[MISSIONTITLEFIELD]));
  }
  CAMPAIGNEDITORREFRESHTITLE();
  setStatus(CAMPAIGNEDITORSAVED);
}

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

void removeQuestion() {
  if (CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION)
    (void)GUI_REMOVEWIDGETPTR(CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION);  // a dialog closed already has nothing to remove
  CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION = nullptr;
  CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTIONBUTTON = -1;
}

}  // namespace

void CAMPAIGNEDITORCREATE() {
  add(CAMPAIGNSCREEN.CAMPAIGNEDITORTITLE, label("campaign_edit_title", "Campaign Editor", 25, 25, TITLECOLOUR));
  add(CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS, label("campaign_edit_status", "", 25, 635, STATUSCOLOUR));
  add(CAMPAIGNSCREEN.CAMPAIGNEDITORRULEHELP, label("campaign_edit_rule_help", RULEHELP, 0, 0, TEXTCOLOUR));
  add(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONSHEADING,
      label("campaign_edit_factions_heading", "Campaigns", 0, 0, TEXTCOLOUR));
  add(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONSHEADING,
      label("campaign_edit_missions_heading", "Profile and missions", 0, 0, TEXTCOLOUR));
  list(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS, "campaign_edit_factions", 25, 64, 260, 200);
  list(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, "campaign_edit_missions", 25, 300, 260, 315);
  textBox(CAMPAIGNSCREEN.CAMPAIGNEDITORRULES, "campaign_edit_rules", 500, 500, false, SCRIPTINPUTLIMIT);
  for (int64_t i = 0; i < CAMPAIGNEDITORSLOTCOUNT; ++i) {
    add(CAMPAIGNSCREEN.CAMPAIGNEDITORLABEL[i], label("campaign_edit_label_" + std::to_string(i), "", 0, 0, TEXTCOLOUR));
    textBox(CAMPAIGNSCREEN.CAMPAIGNEDITORFIELD[i], "campaign_edit_field_" + std::to_string(i), 400, 35, true,
            FIELDINPUTLIMIT);
  }
  for (int64_t n = 0; n < CAMPAIGNEDITORBUTTONCOUNT; ++n)
    add(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[n],
        BUTTON_CREATE("campaign_edit_button_" + std::to_string(n), BUTTONCAPTIONS[n], 0, 0, 100, 42, nullptr));
  // Escape takes Back, which asks first while the draft has unsaved changes.
  CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTION = nullptr;  // a question of an earlier start went with its widgets
  CAMPAIGNSCREEN.CAMPAIGNEDITORQUESTIONBUTTON = -1;
  CLIENTSETWAYBACK("campaign_edit_button_" + std::to_string(CAMPAIGNEDITORBACKBUTTON));
  CAMPAIGNEDITORSHOW(false, false, false);
}

void CAMPAIGNEDITORDESTROY() {
  const auto remove = [](WIDGET_STRUCT_*& w) {
    if (w) (void)GUI_REMOVEWIDGETPTR(w);  // a widget already gone has nothing to remove
    w = nullptr;
  };
  for (WIDGET_STRUCT_** w : {&CAMPAIGNSCREEN.CAMPAIGNEDITORTITLE, &CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS,
                             &CAMPAIGNSCREEN.CAMPAIGNEDITORRULEHELP, &CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONSHEADING,
                             &CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONSHEADING, &CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS,
                             &CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, &CAMPAIGNSCREEN.CAMPAIGNEDITORRULES})
    remove(*w);
  for (int64_t i = 0; i < CAMPAIGNEDITORSLOTCOUNT; ++i) {
    remove(CAMPAIGNSCREEN.CAMPAIGNEDITORFIELD[i]);
    remove(CAMPAIGNSCREEN.CAMPAIGNEDITORLABEL[i]);
  }
  for (WIDGET_STRUCT_*& w : CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON) remove(w);
  removeQuestion();
}

void CAMPAIGNEDITOROPEN(int64_t faction) {
  removeQuestion();  // an opening starts on a draft of its own
  CAMPAIGNSCREEN.CAMPAIGNEDITOREXPORTEDMAP.clear();
  if (CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS) {
    LISTBOX_CLEAR(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS);
    const int64_t count = CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT();
    for (int64_t i = 0; i < count; ++i) {
      std::string row = "Campaign " + std::to_string(i + 1);
      std::string name;
      if (recordField(i, -1, PROFILENAMEFIELD, name)) row = name;
      (void)LISTBOX_ADDITEM(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS, row);  // nine rows fit the list's capacity
    }
    (void)LISTBOX_SETSELECTEDINDEX(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS,
                                   faction);  // a faction not installed selects nothing
  }
  CAMPAIGNEDITORPOPULATEMISSIONS(faction);
  (void)CAMPAIGNEDITORREADDRAFT(faction, -1, true);  // a failure is said in the status line
}

void CAMPAIGNEDITORPOPULATEMISSIONS(int64_t faction) {
  CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEFACTION = faction;
  if (!CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS) return;
  LISTBOX_CLEAR(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS);
  (void)LISTBOX_ADDITEM(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, "Campaign profile");
  for (int64_t m = 0; m < MISSIONSPERCAMPAIGN; ++m) {
    std::string title;
    (void)recordField(faction, m, MISSIONTITLEFIELD, title);  // an unreadable mission shows its number alone
    (void)LISTBOX_ADDITEM(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, missionRow(m, title));
  }
  (void)LISTBOX_SETSELECTEDINDEX(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, 0);
}

bool CAMPAIGNEDITORREADDRAFT(int64_t faction, int64_t mission, bool usesaved) {
  std::string line, script;
  if (!CAMPAIGNCATALOGEDITREAD(faction, mission, usesaved ? VDTRUE : VDFALSE, line, script)) {
    setStatus(CAMPAIGNEDITORREADFAILED);
    return false;
  }
  CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION = faction;
  CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION = mission;
  CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES = 0;
  CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEONLY = 0;
  CAMPAIGNEDITORSPLIT(line, CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD, CAMPAIGNEDITORFIELDCOUNT);
  for (int64_t i = 0; i < shownSlots(); ++i) {
    const SLOTUSE& use = slotUse(i);
    if (CAMPAIGNSCREEN.CAMPAIGNEDITORLABEL[i])
      (void)LABEL_SETTEXT(CAMPAIGNSCREEN.CAMPAIGNEDITORLABEL[i], use.LABEL);  // the editor's own labels
    if (WIDGET_STRUCT_* box = CAMPAIGNSCREEN.CAMPAIGNEDITORFIELD[i]) {
      // A short field is one line that scrolls sideways; each field takes
      // no more than its save accepts. Both are the editor's own boxes.
      (void)TEXTBOX_SETLINEMODE(box, use.ONELINE ? 0 : -1, -1);
      (void)TEXTBOX_SETINPUTLIMIT(box, static_cast<int32_t>(slotLimit(use)));
    }
    replaceText(CAMPAIGNSCREEN.CAMPAIGNEDITORFIELD[i], CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[use.FIELD]);
  }
  replaceText(CAMPAIGNSCREEN.CAMPAIGNEDITORRULES, script);
  if (usesaved) {
    CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALRECORD = line;
    CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALSCRIPT = script;
  }
  CAMPAIGNEDITORREFRESHTITLE();
  setStatus(CAMPAIGNEDITORSAVEDTOEDITION);
  setCaption(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORVIEWBUTTON], RULESCAPTION);
  return true;
}

std::string CAMPAIGNEDITORRECORD() {
  for (int64_t i = 0; i < shownSlots(); ++i) {
    const int64_t field = CAMPAIGNEDITORFIELDINDEX(i);
    if (field >= 0)
      CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[field] = fieldText(boxText(CAMPAIGNSCREEN.CAMPAIGNEDITORFIELD[i]));
  }
  std::string line = CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[0];
  for (int64_t i = 1; i < BASEFIELDS; ++i) line += "|" + CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[i];
  if (missionDraft() && (!CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[DEBRIEFFIELD].empty() ||
                         !CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[RADIOFIELD].empty()))
    line += "|" + CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[DEBRIEFFIELD] + "|" +
            CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[RADIOFIELD];
  return line;
}

bool CAMPAIGNEDITORDIRTY() {
  if (!draftOpen()) return false;
  return CAMPAIGNEDITORRECORD() != CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALRECORD ||
         boxText(CAMPAIGNSCREEN.CAMPAIGNEDITORRULES) != CAMPAIGNSCREEN.CAMPAIGNEDITORINITIALSCRIPT;
}

void CAMPAIGNEDITORREFRESHTITLE() {
  if (!CAMPAIGNSCREEN.CAMPAIGNEDITORTITLE) return;
  std::string title = std::string(TITLEPREFIX) +
                      listRow(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS, CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION);
  if (missionDraft())
    title += std::string(TITLESEPARATOR) + missionRow(CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION,
                                                      CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[MISSIONTITLEFIELD]);
  (void)LABEL_SETTEXT(CAMPAIGNSCREEN.CAMPAIGNEDITORTITLE, title);  // the editor's own label
}

std::string CAMPAIGNEDITORFIELDLABEL(int64_t mission, int64_t field) {
  if (mission >= 0 && field == CAMPAIGNEDITRULESFIELD) return std::string(RULESCAPTION);
  for (const SLOTUSE& use : mission < 0 ? PROFILESLOT : MISSIONSLOT)
    if (use.FIELD >= 0 && use.FIELD == field) return use.LABEL;
  return {};
}

void CAMPAIGNEDITORSPLIT(std::string_view text, std::string* fields, int64_t count) {
  for (int64_t i = 0; i < count; ++i) fields[i].clear();
  int64_t at = 0;
  size_t start = 0;
  while (at < count) {
    const size_t bar = text.find('|', start);
    fields[at++] =
        std::string(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
}

int64_t CAMPAIGNEDITORFIELDINDEX(int64_t slot) {
  if (slot < 0 || slot >= CAMPAIGNEDITORSLOTCOUNT) return -1;
  return slotUse(slot).FIELD;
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

void CAMPAIGNEDITORVISIBILITY(WIDGET_STRUCT_* widget, bool value) {
  if (!widget) return;
  const int64_t flag = value ? -1 : 0;
  // An unregistered widget keeps its flags; the editor made all of its own.
  if ((widget->VISIBLE != 0) != value) (void)GUI_SETVISIBLE(widget, flag);
  if ((widget->ENABLED != 0) != value) (void)GUI_SETENABLED(widget, flag);
}

void CAMPAIGNEDITORSHOW(bool shown, bool narrow, bool browsing) {
  const bool lists = shown && (!narrow || browsing);
  const bool detail = shown && !browsing;
  const bool fields = detail && draftOpen() && !CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES;
  const bool script = detail && CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES;
  const bool mission = detail && missionDraft();
  for (WIDGET_STRUCT_* w : {CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONSHEADING, CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONSHEADING,
                            CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS, CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS,
                            CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITOROPENBUTTON]})
    CAMPAIGNEDITORVISIBILITY(w, lists);
  for (WIDGET_STRUCT_* w : {CAMPAIGNSCREEN.CAMPAIGNEDITORTITLE, CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS,
                            CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORBACKBUTTON]})
    CAMPAIGNEDITORVISIBILITY(w, shown);
  for (WIDGET_STRUCT_* w : {CAMPAIGNSCREEN.CAMPAIGNEDITORRULES, CAMPAIGNSCREEN.CAMPAIGNEDITORRULEHELP,
                            CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORTEMPLATEBUTTON]})
    CAMPAIGNEDITORVISIBILITY(w, script);
  for (const int64_t n : {CAMPAIGNEDITORSAVEBUTTON, CAMPAIGNEDITORBUNDLEDBUTTON, CAMPAIGNEDITORDISCARDBUTTON})
    CAMPAIGNEDITORVISIBILITY(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[n], detail);
  for (const int64_t n : {CAMPAIGNEDITORVIEWBUTTON, CAMPAIGNEDITORSKIRMISHBUTTON, CAMPAIGNEDITORSTANDALONEBUTTON})
    CAMPAIGNEDITORVISIBILITY(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[n], mission);
  CAMPAIGNEDITORVISIBILITY(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORBROWSEBUTTON], shown && narrow);
  for (int64_t i = 0; i < CAMPAIGNEDITORSLOTCOUNT; ++i) {
    const bool slot = fields && i < shownSlots();
    CAMPAIGNEDITORVISIBILITY(CAMPAIGNSCREEN.CAMPAIGNEDITORLABEL[i], slot);
    CAMPAIGNEDITORVISIBILITY(CAMPAIGNSCREEN.CAMPAIGNEDITORFIELD[i], slot);
  }
}

void CAMPAIGNEDITORPLACE(WIDGET_STRUCT_* widget, int64_t x, int64_t y, int64_t width, int64_t height) {
  // A canvas too small for the formulas gives no negative size; the widget
  // stays where it was, as SETWIDGETBOUNDS keeps it.
  if (!widget || width < 0 || height < 0) return;
  widget->X = x;
  widget->Y = y;
  widget->WIDTH = width;
  widget->HEIGHT = height;
}

void CAMPAIGNEDITORWRAP(WIDGET_STRUCT_* label, int64_t x, int64_t y, int64_t width, int64_t lines) {
  if (!label) return;
  label->X = x;
  label->Y = y;
  if (LABEL_ISLABEL(label)) LABEL_SETWORDWRAP(label, width, lines);
}

void CAMPAIGNEDITORPLACEFIELD(int64_t slot, int64_t x, int64_t y, int64_t width, int64_t height) {
  if (slot < 0 || slot >= CAMPAIGNEDITORSLOTCOUNT) return;
  CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORLABEL[slot], x, y, width, 1);
  CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORFIELD[slot], x, y + 18, width, height);
}

int64_t CAMPAIGNEDITORLAYOUTFIELDS(int64_t x, int64_t y, int64_t width, int64_t bottom) {
  const int64_t h = (width - 10) / 2;
  const int64_t x2 = x + h + 10;
  const int64_t y2 = y + 60;
  if (!missionDraft()) {
    const int64_t third = (width - 20) / 3;
    for (int64_t i = 0; i < 3; ++i) CAMPAIGNEDITORPLACEFIELD(i, x + i * (third + 10), y, third, 34);
    CAMPAIGNEDITORPLACEFIELD(3, x, y2, h, 34);
    CAMPAIGNEDITORPLACEFIELD(4, x2, y2, h, 34);
    CAMPAIGNEDITORPLACEFIELD(5, x, y + 120, width, 46);
    const int64_t g = std::min<int64_t>(bottom - y - 212, 152);
    CAMPAIGNEDITORPLACEFIELD(6, x, y + 194, width, g);
    return y + 212 + g;
  }
  CAMPAIGNEDITORPLACEFIELD(0, x, y, h, 34);
  CAMPAIGNEDITORPLACEFIELD(3, x2, y, h, 34);
  const int64_t g = std::min<int64_t>((bottom - y - 106) / 2, 136);
  CAMPAIGNEDITORPLACEFIELD(1, x, y2, h, g);
  CAMPAIGNEDITORPLACEFIELD(2, x2, y2, h, g);
  const int64_t y3 = y + g + 88;
  CAMPAIGNEDITORPLACEFIELD(4, x, y3, h, g);
  CAMPAIGNEDITORPLACEFIELD(5, x2, y3, h, g);
  return y3 + g + 18;
}

void CAMPAIGNEDITORLAYOUT(bool phone) {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const bool narrow = phone || W < H;
  const bool isShort = !narrow && H < 520;
  const bool browsing = narrow && CAMPAIGNSCREEN.CAMPAIGNEDITORBROWSEONLY;
  CAMPAIGNEDITORSHOW(true, narrow, browsing);

  const int64_t A = W - 24;
  const int64_t top = phone ? 83 : narrow ? 95 : 66;
  int64_t x0 = 12, D = A, L = std::min<int64_t>(A / 4, 240);
  if (!narrow) {
    if (isShort) L = std::min<int64_t>(L, 168);
    x0 = L + 24;
    D = A - L - 12;
  }

  CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORTITLE, 12, 12, narrow ? A - 158 : A, narrow ? 2 : 1);
  CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS, 12, phone ? 52 : narrow ? 58 : 34, A, 2);
  if (narrow) {
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORBROWSEBUTTON], W - 162, 10, 150, 42);
    setCaption(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORBROWSEBUTTON],
               browsing ? RETURNCAPTION : BROWSECAPTION);
  }

  if (browsing) {
    const int64_t h = (A - 8) / 2;
    const int64_t listTop = top + 22;
    const int64_t listHeight = (H - 54) - listTop - 8;
    CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONSHEADING, 12, top, h, 1);
    CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONSHEADING, h + 20, top, h, 1);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS, 12, listTop, h, listHeight);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, h + 20, listTop, h, listHeight);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITOROPENBUTTON], 12, H - 54, h, 42);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORBACKBUTTON], h + 20, H - 54, h, 42);
    return;
  }

  if (!narrow) {
    const int64_t b = H - 54;
    const int64_t split = (b - top) / 3 + top;
    CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONSHEADING, 12, top, L, 1);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORFACTIONS, 12, top + 19, L, split - top - 27);
    CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONSHEADING, 12, split, L, 1);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORMISSIONS, 12, split + 19, L, b - split - 27);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITOROPENBUTTON], 12, b, L, 42);
  }

  int64_t k = 0;
  for (const int64_t n : ACTIONORDER)
    if (CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[n] && CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[n]->VISIBLE) ++k;
  const int64_t w = isShort ? 142 : 155;
  const int64_t p = std::max<int64_t>(std::min<int64_t>((D + 8) / (w + 8), k), 1);
  const int64_t r = (k + p - 1) / p;
  const int64_t c = (D - 8 * p + 8) / p;
  int64_t t = H - 50 * r - 4;
  const int64_t limit = t - 12;

  if (CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES) {
    CAMPAIGNEDITORWRAP(CAMPAIGNSCREEN.CAMPAIGNEDITORRULEHELP, x0, top, D, 2);
    CAMPAIGNEDITORPLACE(CAMPAIGNSCREEN.CAMPAIGNEDITORRULES, x0, top + 36, D, limit - top - 36);
  } else {
    const int64_t bottom = CAMPAIGNEDITORLAYOUTFIELDS(x0, top, D, limit);
    if (bottom < limit) t = bottom + 12;
  }

  int64_t n = 0;
  for (const int64_t b : ACTIONORDER) {
    WIDGET_STRUCT_* button = CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[b];
    if (!button || !button->VISIBLE) continue;
    CAMPAIGNEDITORPLACE(button, x0 + (n % p) * (c + 8), t + (n / p) * 50, c, 42);
    ++n;
  }
}
