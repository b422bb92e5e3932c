// Factions and mission lookups: the one place where the rest of the system
// asks about a faction or one of its missions. The fixed tables (doctrines
// and their names, class codes, fleet sizes, fleet ship names) need no
// catalog and are factiontables.h, which this header brings along; the
// profile, the mission definition, the design and the contact roles come from
// the catalog access, with its precedence (standalone record, edited records,
// catalog). Every lookup answers a refused argument or a missing
// record with its neutral value (0, false, -1, the empty text, "Unknown" for
// a faction name) and shows nothing to the user.
//
// Argument order differs: the fleet ship name, contact role, combat order and
// combat target take the mission first and the faction last; all others take
// the faction first.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/catalogrecords.h"
#include "campaign/factiontables.h"

// The faction's profile from the catalog access; 0 for an invalid faction or
// a missing profile.
int64_t CAMPAIGNGETFACTIONPROFILE(int64_t faction, CAMPAIGNFACTIONPROFILE& profile);

// Fields of the profile: the campaign name ("Unknown" without a profile), the
// key, the difficulty tier (1..9, else 0) and the complexity label.
std::string CAMPAIGNGETFACTIONNAME(int64_t faction);
std::string CAMPAIGNGETFACTIONKEY(int64_t faction);
int64_t CAMPAIGNGETFACTIONDIFFICULTYTIER(int64_t faction);
std::string CAMPAIGNGETFACTIONCOMPLEXITYNAME(int64_t faction);

// The campaign save: "build/vardane_campaign.vdc" for faction 0,
// "build/vardane_campaign_<key>.vdc" for the others, and under the player
// edition "build/vardane_player_campaign_<key><rules key>.vdc" for all;
// empty without a key.
std::string CAMPAIGNGETSAVEPATH(int64_t faction);

// The mission's definition with the fleet count every caller sees; 0 when
// there is none or the mission cannot be flown (fleet count 0).
int64_t CAMPAIGNGETMISSIONFORFACTION(int64_t faction, int64_t mission, CAMPAIGNMISSIONDEFINITION& definition);
int64_t CAMPAIGNGETMISSION(int64_t mission, CAMPAIGNMISSIONDEFINITION& definition);

// The doctrine's fleet size, or for a design flown by one ship alone 1 when
// the fleet has that ship and 0 when it has not.
int64_t CAMPAIGNGETFLEETCOUNTFORFACTION(int64_t faction, int64_t mission);

// 2 from mission 9 on or when the design names a second site, else 1.
int64_t CAMPAIGNGETMISSIONSITECOUNT(int64_t faction, int64_t mission);

// The role of contact 0 or 1: the design's site name, else the fixed role.
std::string CAMPAIGNGETMISSIONCONTACTROLE(int64_t mission, int64_t contact, int64_t faction);

// The design's site name, else the mission title, a space and the role, at
// most 48 bytes: a longer title is cut to its words that fit, with "...". Its signature is the match setup's contact-name
// lookup, so it is passed there as is.
std::string CAMPAIGNGETMISSIONCONTACTNAME(int64_t faction, int64_t mission, int64_t contact);
// The same name made for a room of `limit` bytes (a map's names are
// shorter): the role kept whole and the title cut, once, from the whole
// title; a design's site name cut to its words that fit. Empty where the
// role leaves the title no room.
std::string CAMPAIGNMISSIONCONTACTNAMEWITHIN(int64_t faction, int64_t mission, int64_t contact, size_t limit);

// The index of the "repel" order the first opponent is bound to, with its
// count and the opponent's name; -1 (count 0, name empty) otherwise.
int64_t CAMPAIGNGETCOMBATORDER(int64_t mission, int64_t& count, std::string& name, int64_t faction);

// -1, or the base index plus the mission's site count: with the fleet size as
// the base, the world object number of the first opponent.
int64_t CAMPAIGNGETCOMBATTARGET(int64_t mission, int64_t base, int64_t faction);
