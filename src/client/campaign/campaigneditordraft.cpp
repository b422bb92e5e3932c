// The campaign editor's draft and its field rules: the record and the
// script read into the slots, the slots' texts made a record line again,
// the rules each shown field keeps, and the save of the draft to the
// player's edition (see campaigneditor.h).
#include "client/campaign/campaigneditor.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "campaign/catalog.h"
#include "campaign/missiondesign.h"
#include "campaign/missionscript.h"
#include "campaign/playeredition.h"
#include "client/campaign/campaigneditorinternal.h"
#include "client/campaign/campaignscreenstate.h"
#include "client/clientshared.h"
#include "client/presentation/textfit.h"
#include "gui/core/button.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"

using namespace campaigneditor;

namespace {

constexpr int64_t MISSIONSPERCAMPAIGN = 24;

constexpr std::string_view TITLEPREFIX = "Campaign Editor  /  ";
constexpr std::string_view TITLESEPARATOR = "  /  ";

// What each slot shows of a profile and of a mission: its label, its record
// field, what the field holds and whether it is one line (the short fields)
// or several.
enum FIELDKIND : int64_t { REQUIREDTEXT, OPTIONALTEXT, MECHANICSMASK };
struct SLOTUSE {
  const char* LABEL;
  int64_t FIELD;
  const char* NAME;  // the field in a sentence: "The campaign name must ..."
  const char* SHORT;  // the field in a list of lengths: "title 64, story 512"
  FIELDKIND KIND;
  bool ONELINE;
};
const SLOTUSE PROFILESLOT[CAMPAIGNEDITORSLOTCOUNT] = {
    {"Campaign name", 3, "campaign name", "name", REQUIREDTEXT, true},
    {"Protagonist", 4, "protagonist", "protagonist", REQUIREDTEXT, true},
    {"Organization", 5, "organization", "organization", REQUIREDTEXT, true},
    {"Story title", 6, "story title", "story title", REQUIREDTEXT, true},
    {"Complexity label", 8, "complexity label", "complexity", REQUIREDTEXT, true},
    {"Specialization", 9, "specialization", "specialization", REQUIREDTEXT, false},
    {"Backstory", 10, "backstory", "backstory", REQUIREDTEXT, false},
};
const SLOTUSE MISSIONSLOT[CAMPAIGNEDITORSLOTCOUNT] = {
    {"Mission title", 4, "mission title", "title", REQUIREDTEXT, true},
    {"Story context", 5, "story context", "story", REQUIREDTEXT, false},
    {"Briefing", 6, "briefing", "briefing", REQUIREDTEXT, false},
    {"Mechanics mask (move = 1)", 9, "mechanics mask", "mask", MECHANICSMASK, true},
    {"Opening radio call", 12, "opening radio call", "radio call", OPTIONALTEXT, false},
    {"Debrief after success", 11, "debrief after success", "debrief", OPTIONALTEXT, false},
    {"", -1, "", "", OPTIONALTEXT, false},
};
// The longest mechanics mask typed: its highest value's digits.
constexpr int64_t MASKDIGITS = 3;
static_assert(CAMPAIGNMECHANICSMASKHIGHEST < 1000, "the mask's digits");

const SLOTUSE& slotUse(int64_t slot) { return missionDraft() ? MISSIONSLOT[slot] : PROFILESLOT[slot]; }

// The most characters the slot's field takes: what the save accepts of it.
int64_t slotLimit(const SLOTUSE& use) {
  if (use.KIND == MECHANICSMASK) return MASKDIGITS;
  return missionDraft() ? CAMPAIGNMISSIONTEXTLIMIT[use.FIELD] : CAMPAIGNPROFILETEXTLIMIT[use.FIELD];
}

std::string listRow(const WIDGET_STRUCT_* w, int64_t row) {
  std::string text;
  if (w && !LISTBOX_GETITEM(w, row, &text)) text.clear();
  return text;
}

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

std::string missionRow(int64_t mission, std::string_view title) {
  return std::to_string(mission + 1) + ". " + std::string(title);
}

std::string budgetText(const std::string& line);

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
  if (line.size() > CAMPAIGNCATALOGLINELIMIT) return budgetText(line);
  return {};
}

// How much of the record line the draft's texts take: what is left of the
// line's limit, or by how much the record is over it and the fields that
// take it, each with its length, so that the player can choose which to
// shorten. The fields come last, where a status too long for its room is
// never cut.
std::string budgetText(const std::string& line) {
  const int64_t limit = static_cast<int64_t>(CAMPAIGNCATALOGLINELIMIT), used = static_cast<int64_t>(line.size());
  if (used <= limit)
    return "This record holds " + std::to_string(used) + " of its " + std::to_string(limit) + " characters; " +
           std::to_string(limit - used) + " left.";
  std::string fields;
  for (int64_t i = 0; i < shownSlots(); ++i) {
    const SLOTUSE& use = slotUse(i);
    const std::string& text = CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD[use.FIELD];
    if (use.KIND == MECHANICSMASK || text.empty()) continue;
    fields += (fields.empty() ? "" : ", ") + std::string(use.SHORT) + " " + std::to_string(text.size());
  }
  return "The texts are " + std::to_string(used - limit) + " characters over the " + std::to_string(limit) +
         " this record holds: " + fields + ".";
}

// The record line as the draft was last read or the budget last said: a
// line that differs from it in a later frame is the player's typing.
std::string BUDGETSEENLINE;

}  // namespace

bool campaigneditor::draftOpen() { return CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTFACTION >= 0; }
bool campaigneditor::missionDraft() { return draftOpen() && CAMPAIGNSCREEN.CAMPAIGNEDITORDRAFTMISSION >= 0; }
int64_t campaigneditor::shownSlots() { return missionDraft() ? MISSIONSLOTS : PROFILESLOTS; }

void campaigneditor::setStatus(std::string_view text) {
  if (CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS)
    CLIENTFITLABELCAUSE("campaign_edit_status", text);
}

void campaigneditor::setCaption(WIDGET_STRUCT_* button, std::string_view caption) {
  if (button && BUTTON_ISBUTTON(button)) (void)BUTTON_SETTEXT(button, caption);  // checked a button just before
}

// The box's text replaced, without undo history, the caret at the start.
void campaigneditor::replaceText(WIDGET_STRUCT_* box, std::string_view text) {
  if (!box) return;
  (void)TEXTBOX_SETTEXT(box, text, true);  // refused only when the text cannot be allocated
  (void)TEXTBOX_SETSELECTIONRANGE(box, 0, 0);
}

std::string campaigneditor::boxText(const WIDGET_STRUCT_* box) { return box ? TEXTBOX_GETTEXT(box) : std::string(); }

// The fleet count of the record read as a number and rounded; 0 when it is
// none, which the export refuses.
int64_t campaigneditor::fleetCount(std::string_view field) {
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  field.remove_prefix(first);
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || !std::isfinite(value) || std::fabs(value) > 1e9) return 0;
  return static_cast<int64_t>(std::llround(value));
}

void campaigneditor::save() {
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
  BUDGETSEENLINE = CAMPAIGNEDITORRECORD();
  CAMPAIGNEDITORREFRESHTITLE();
  setStatus(CAMPAIGNEDITORSAVEDTOEDITION);
  setCaption(CAMPAIGNSCREEN.CAMPAIGNEDITORBUTTON[CAMPAIGNEDITORVIEWBUTTON], RULESCAPTION);
  return true;
}

void campaigneditor::showBudgetWhileTyping() {
  if (!draftOpen() || CAMPAIGNSCREEN.CAMPAIGNEDITORSHOWRULES) return;
  const std::string line = CAMPAIGNEDITORRECORD();
  if (line == BUDGETSEENLINE) return;
  BUDGETSEENLINE = line;
  setStatus(budgetText(line));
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
