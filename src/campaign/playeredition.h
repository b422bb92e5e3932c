// The player edition: edited faction profiles and missions, and edited
// mission scripts, kept in player record files under "build", one file per
// record slot ("build/campaign-player-<faction>-<mission>.vdc", mission -1
// for the profile). A file holds one catalog record line, a line feed and the
// mission script (empty for a profile): 2..34,817 bytes. The catalog itself
// is never written.
//
// Saving checks the line against the catalog (an edit never changes a key),
// writes through the shared save helper (a unique temporary file beside the
// target, checked writes, fsync), reads the temporary file back before it
// replaces anything, and keeps the previous file as ".bak" only when that
// file was valid; an invalid old file is replaced and the older ".bak" left as
// it was. Reading falls back to the ".bak" when the main file is unusable.
//
// Lookups cache each slot once per reset (state 0 not looked up, 1 looked up
// with nothing valid, -1 an edited record held); switching the edition and
// every successful save reset the caches. Truth values are -1 and 0; no
// procedure shows a message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/catalogrecords.h"

constexpr size_t CAMPAIGNEDITSCRIPTLIMIT = 32768;
constexpr size_t CAMPAIGNEDITFILELIMIT = 34817;

extern int64_t PLAYEREDITION;
extern CAMPAIGNCONTENTCATALOG EDITEDCATALOG;
extern int64_t EDITEDPROFILES[CAMPAIGNFACTIONCOUNT];
extern int64_t EDITEDMISSIONS[CAMPAIGNCATALOGSLOTCOUNT];
extern std::string EDITEDSCRIPTS[CAMPAIGNCATALOGSLOTCOUNT];

// Switches the player edition (any non-zero value is on) and resets every cache.
void CAMPAIGNCATALOGUSEPLAYEREDITION(int64_t on);
int64_t CAMPAIGNCATALOGUSINGPLAYEREDITION();

// A faction below the installed faction count (which loads the catalog) and a
// mission -1..23.
[[nodiscard]] int64_t CAMPAIGNEDITSLOTISVALID(int64_t faction, int64_t mission);

// Whether `text` may stand in field `field` of a profile (mission -1) or
// mission line, by the rule the save checks it with: a free text within its
// limit of bytes 32..126 without "|" (a mission's debrief and radio call may
// also be empty), a mission's mechanics mask by its range; 0 for a field that
// holds no free text.
[[nodiscard]] int64_t CAMPAIGNEDITFIELDISVALID(int64_t mission, int64_t field, std::string_view text);

// "P|f|" or "M|f|m|".
std::string CAMPAIGNEDITPREFIX(int64_t faction, int64_t mission);

// "build/campaign-player-f-m.vdc".
std::string CAMPAIGNEDITPATH(int64_t faction, int64_t mission);

// The catalog's record of the slot rebuilt as a line (never an edited one);
// empty when the catalog has no such record.
std::string CAMPAIGNEDITBASERECORD(int64_t faction, int64_t mission);

// Checks a record line for the slot (its prefix and key must be the
// catalog's) and stores it in `catalog` on success.
[[nodiscard]] int64_t CAMPAIGNEDITPARSE(CAMPAIGNCONTENTCATALOG& catalog, int64_t faction, int64_t mission, std::string_view line);

// The bytes of a player record file: split at the first line feed (line and
// script are set once it is found, also when a later check refuses), checked,
// and the line parsed into `catalog`.
[[nodiscard]] int64_t CAMPAIGNEDITREADBYTES(CAMPAIGNCONTENTCATALOG& catalog, const uint8_t* bytes, size_t size, int64_t faction,
                              int64_t mission, std::string& line, std::string& script);

// Reads and checks one player record file (a regular file of 1..34,817 bytes).
[[nodiscard]] int64_t CAMPAIGNEDITREADFILE(CAMPAIGNCONTENTCATALOG& catalog, std::string_view path, int64_t faction,
                             int64_t mission, std::string& line, std::string& script);

// The slot's file, else its ".bak", read into EDITEDCATALOG.
[[nodiscard]] int64_t CAMPAIGNEDITLOAD(int64_t faction, int64_t mission, std::string& line, std::string& script);

// Fills the cache of a valid mission slot once per reset.
void CAMPAIGNEDITCACHEMISSION(int64_t faction, int64_t mission);

// The slot's line and script for the editor: the edited ones when asked for
// and readable, else the catalog's line and an empty script.
[[nodiscard]] int64_t CAMPAIGNCATALOGEDITREAD(int64_t faction, int64_t mission, int64_t useEdited, std::string& line,
                                std::string& script);

// Checks and writes the slot's player record file. A refusal that is not the
// draft's fault (the campaign content did not load, the folder could not be
// made, the file system refused the file) leaves its reason in `message`
// (when given); a draft that breaks a rule leaves it empty.
[[nodiscard]] int64_t CAMPAIGNCATALOGEDITSAVE(int64_t faction, int64_t mission, std::string_view line, std::string_view script,
                                              std::string* message = nullptr);

// The record field a diagnosis names for an edited mission's rules (its
// script); the other fields keep their record line numbers.
constexpr int64_t CAMPAIGNEDITRULESFIELD = 13;
using CAMPAIGNEDITSTARTPROC = bool (*)(void* context);

// Which edited field keeps faction `faction`'s mission `mission` from
// starting under the player edition: each edited field of the mission (its
// rules first) and of the faction's profile is given the catalog's value in
// turn, and the first with which `starts` succeeds is named, as the slot's
// mission (-1 for the profile) and its record field (or
// CAMPAIGNEDITRULESFIELD). Every field is put back as it was read. 0 (both
// -1) when the player edition is off, a standalone mission is open, or no
// single field is at fault.
[[nodiscard]] int64_t CAMPAIGNEDITFINDFAULT(int64_t faction, int64_t mission, CAMPAIGNEDITSTARTPROC starts,
                                            void* context, int64_t& faultMission, int64_t& faultField);

// "_" and eight upper-case hex digits naming the faction's edited scripts;
// empty when it has none or the player edition is off.
std::string CAMPAIGNCATALOGPLAYERRULESKEY(int64_t faction);
