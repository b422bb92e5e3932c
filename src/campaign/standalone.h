// The open standalone mission: one campaign mission carried in a map file as
// a standalone mission record (faction byte, mission byte, the faction's "P"
// line, a line feed, the mission's "M" line, a line feed, optionally its "D"
// line and a line feed, then the mission script). Opening checks the record
// against the installed catalog and makes it the one open standalone mission;
// while it is open the catalog lookups answer its faction and mission from it.
//
// A record arrives from outside (a map file, a network host): it is bytes
// that may hold zero bytes and is never read as a C string. A refused record
// changes nothing. Truth values are -1 and 0; no procedure shows a message.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/catalogrecords.h"

extern int64_t STANDALONEFACTION;  // -1 when no record is open
extern int64_t STANDALONEMISSION;  // -1 when no record is open
extern CAMPAIGNFACTIONPROFILE STANDALONEPROFILE;
extern CAMPAIGNMISSIONDEFINITION STANDALONEDEFINITION;
extern CAMPAIGNMISSIONDESIGN STANDALONEDESIGN;  // design id 0: the record has no design
extern std::string STANDALONESCRIPT;

// Opens a record, replacing any open one; faction and mission are written
// only on success.
[[nodiscard]] int64_t CAMPAIGNCATALOGOPENSTANDALONE(std::string_view record, int64_t& faction, int64_t& mission);

// Empties the slot.
void CAMPAIGNCATALOGCLOSESTANDALONE();

// The script to run in place of the default one: the open record's for its
// slot, else the slot's edited script under the player edition; 0 when there
// is none.
int64_t CAMPAIGNCATALOGPLAYERSCRIPT(int64_t faction, int64_t mission, std::string& script);
