// What the campaign editor's files share, internal to them: the draft and
// its field rules (campaigneditordraft.cpp), the layout and the widgets
// (campaigneditorlayout.cpp) and one frame of input (campaigneditor.cpp).
// Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct WIDGET_STRUCT_;

namespace campaigneditor {

constexpr int64_t PROFILESLOTS = 7, MISSIONSLOTS = 6;

constexpr std::string_view RULESCAPTION = "Mission rules", DETAILSCAPTION = "Mission details";

// The record fields that name things the rest of the editor shows.
constexpr int64_t PROFILENAMEFIELD = 3, MISSIONTITLEFIELD = 4, BRIEFINGFIELD = 6, FLEETFIELD = 7;
constexpr int64_t DEBRIEFFIELD = 11, RADIOFIELD = 12, BASEFIELDS = 11;

// The draft (campaigneditordraft.cpp): whether one is open, whether it is
// a mission's, and how many slots it shows.
bool draftOpen();
bool missionDraft();
int64_t shownSlots();

// The editor's own widgets written and read; a widget that is missing is
// left be (campaigneditordraft.cpp).
void setStatus(std::string_view text);
void setCaption(WIDGET_STRUCT_* button, std::string_view caption);
void replaceText(WIDGET_STRUCT_* box, std::string_view text);
std::string boxText(const WIDGET_STRUCT_* box);

// The fleet count of the record read as a number and rounded; 0 when it is
// none, which the export refuses (campaigneditordraft.cpp).
int64_t fleetCount(std::string_view field);

// The draft saved to the player's edition when every shown field keeps its
// rule, or the first rule it breaks said in the status line
// (campaigneditordraft.cpp).
void save();

// Once a frame: when the player's typing changed the record, the status
// says how much of the record's line is left, or by how much and in which
// fields it is over (campaigneditordraft.cpp).
void showBudgetWhileTyping();

// The open question about unsaved changes closed (campaigneditor.cpp).
void removeQuestion();

}  // namespace campaigneditor
