// The campaign editor (SCREENCAMPAIGNEDITOR): browse the installed campaigns
// and their missions, open one record as a draft (a faction's profile, or a
// mission with its script), edit its texts, its mechanics mask and its script,
// save it into the player edition, and export a saved mission draft as an
// authored map (a standalone mission or a skirmish). The catalog itself is
// never written; a save writes only the slot's player record file.
//
// The widgets ("campaign_edit_" ids) are made once at start-up and hidden
// except while the editor is on screen; each frame the layout shows and
// places them for the logical canvas and the update handles at most one
// button. Every failure is a sentence in the status label and leaves the
// draft and the saved files as they were: a refused save names the field and
// the rule it broke and keeps the draft dirty, a record that cannot be read
// keeps the previous draft open. Each field takes no more characters than its
// save accepts, and the short ones are one line. A dirty draft (its fields or
// script differ from what was last read or saved) refuses both exports, and
// every way out of it (Back and Escape, Open selection, Use bundled values,
// Discard draft) asks first; the question takes the editor's input until it
// is answered.
//
// Truth values in the state are -1 and 0. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"

constexpr int64_t CAMPAIGNEDITORFIELDCOUNT = 13;  // fields of a record line the draft holds
constexpr int64_t CAMPAIGNEDITORSLOTCOUNT = 7;    // text boxes of the field view
constexpr int64_t CAMPAIGNEDITORBUTTONCOUNT = 10;

// The buttons by role.
enum : int64_t {
  CAMPAIGNEDITOROPENBUTTON = 0,
  CAMPAIGNEDITORSAVEBUTTON = 1,
  CAMPAIGNEDITORVIEWBUTTON = 2,      // field view or script view of a mission draft
  CAMPAIGNEDITORTEMPLATEBUTTON = 3,
  CAMPAIGNEDITORBUNDLEDBUTTON = 4,
  CAMPAIGNEDITORDISCARDBUTTON = 5,
  CAMPAIGNEDITORBACKBUTTON = 6,
  CAMPAIGNEDITORSKIRMISHBUTTON = 7,
  CAMPAIGNEDITORSTANDALONEBUTTON = 8,
  CAMPAIGNEDITORBROWSEBUTTON = 9,    // narrow layouts: lists or draft
};

// The status texts.
constexpr std::string_view CAMPAIGNEDITORREADFAILED = "The campaign catalog could not be read.";
constexpr std::string_view CAMPAIGNEDITORSAVEDTOEDITION = "Edits are saved to the player edition.";
constexpr std::string_view CAMPAIGNEDITORLEAVEDIRTY = "Save or discard your draft before leaving this record.";
constexpr std::string_view CAMPAIGNEDITORINVALIDRULES =
    "Invalid mission rules. Check the rule fields or load the template.";
constexpr std::string_view CAMPAIGNEDITORSAVED =
    "Saved. Switch to the player edition at the main menu to play your changes.";
constexpr std::string_view CAMPAIGNEDITORSAVEFAILED =
    "Save failed. Check field lengths, the mechanics mask, and the player folder.";
constexpr std::string_view CAMPAIGNEDITORTEMPLATELOADED =
    "Template loaded into the draft. An empty rules field uses the bundled rules.";
constexpr std::string_view CAMPAIGNEDITORCLEARRULES = "Clear the rules field before loading a template.";
constexpr std::string_view CAMPAIGNEDITORBUNDLEDLOADED =
    "Bundled values loaded into the draft. Save to apply them to the player edition.";
constexpr std::string_view CAMPAIGNEDITORSAVEBEFOREEXPORT =
    "Save the player edit first so the file includes your changes.";
constexpr std::string_view CAMPAIGNEDITOREXPORTFAILED = "Could not save the standalone scenario in OpenData/maps.";
constexpr std::string_view CAMPAIGNEDITORSKIRMISHEXPORTFAILED = "Could not save the skirmish map in OpenData/maps.";
constexpr std::string_view CAMPAIGNEDITORSAVEREFUSED = "Save failed.";

// Makes and registers every widget, then hides them all.
void CAMPAIGNEDITORCREATE();
// Removes the widgets by handle (title, status, rule help, headings, lists,
// script field, then field and label of each slot, then the buttons).
void CAMPAIGNEDITORDESTROY();
// Fills the lists and opens the faction's profile as the draft.
void CAMPAIGNEDITOROPEN(int64_t faction);
// Shows the right widgets and places them for the logical canvas; `phone`
// is the layout fit's phone design.
void CAMPAIGNEDITORLAYOUT(bool phone);
// Handles at most one button of the frame, or the open question's answer;
// true when the editor was left with "Back" (every widget is then hidden).
bool CAMPAIGNEDITORUPDATE();
// A draft is open and its record line (from the fields) or its script
// differs from the last read or saved one, byte for byte.
[[nodiscard]] bool CAMPAIGNEDITORDIRTY();

// The visibility rules for the editor shown or not, in a narrow layout or
// not, with the lists shown in its place or not.
void CAMPAIGNEDITORSHOW(bool shown, bool narrow, bool browsing);
// Sets the widget's own visible and enabled flags to the value where they
// differ; nothing for a missing widget.
void CAMPAIGNEDITORVISIBILITY(WIDGET_STRUCT_* widget, bool value);
// Reads faction f's mission m (-1: the profile) into the draft: with
// `usesaved` the slot's player edit when there is one (and the draft's saved
// state becomes it), otherwise the catalog's record with an empty script
// (the saved state stays, so the draft is dirty where they differ). False,
// with only the status set, when the record cannot be read.
[[nodiscard]] bool CAMPAIGNEDITORREADDRAFT(int64_t faction, int64_t mission, bool usesaved);
// The mission list of faction f: "Campaign profile", then "n. " and the title
// of each of the 24 missions; row 0 selected.
void CAMPAIGNEDITORPOPULATEMISSIONS(int64_t faction);
// The record line made from the shown fields (each without carriage returns,
// its line feeds turned into spaces, trimmed of spaces), stored back into
// CAMPAIGNSCREEN.CAMPAIGNEDITORRECORDFIELD: fields 0..10, and for a mission draft the
// debrief and the radio call after them when either is not empty.
std::string CAMPAIGNEDITORRECORD();
// "Campaign Editor  /  " + the draft's campaign, and for a mission draft
// "  /  n. " + its title.
void CAMPAIGNEDITORREFRESHTITLE();
// Splits the text at each "|" into fields[0..count-1]; missing fields are
// empty and fields beyond count dropped.
void CAMPAIGNEDITORSPLIT(std::string_view text, std::string* fields, int64_t count);
// The label the editor shows for record field `field` of a profile (mission
// -1) or a mission, "Mission rules" for CAMPAIGNEDITRULESFIELD; empty for a
// field the editor does not show.
std::string CAMPAIGNEDITORFIELDLABEL(int64_t mission, int64_t field);
// The record field a slot shows for the open draft; -1 for none.
int64_t CAMPAIGNEDITORFIELDINDEX(int64_t slot);
// GUI_BUTTONPRESSED of "campaign_edit_button_" + number.
[[nodiscard]] bool CAMPAIGNEDITORPRESSED(int64_t button);
// Sets the widget's bounds; nothing for a missing widget or a negative size.
void CAMPAIGNEDITORPLACE(WIDGET_STRUCT_* widget, int64_t x, int64_t y, int64_t width, int64_t height);
// Moves the label and wraps it at the width with at most that many lines.
void CAMPAIGNEDITORWRAP(WIDGET_STRUCT_* label, int64_t x, int64_t y, int64_t width, int64_t lines);
// The slot's label at (x, y), one line of the width, its text box 18 below.
void CAMPAIGNEDITORPLACEFIELD(int64_t slot, int64_t x, int64_t y, int64_t width, int64_t height);
// Places the shown slots in the draft area; the bottom of the last one.
int64_t CAMPAIGNEDITORLAYOUTFIELDS(int64_t x, int64_t y, int64_t width, int64_t bottom);
