// The campaign catalog's line formats: the header ("VDCC|version|factions|24"),
// the profile ("P", 11 fields), mission ("M", 13 fields, or 11 in version 2)
// and design ("D", 11 or 12 fields, version 4 only) lines with their "~"
// sub-fields, every keyword, range and cross check, the design id hash and the
// completeness rule of a whole catalog.
//
// Every procedure works on bytes (never on C strings), returns -1 or 0 and
// shows no message. Keywords are compared exactly, letter case included. The
// three line parsers store nothing unless the whole line passes, and never
// replace a profile, mission or design already present (a caller that wants
// to replace one clears its present flag first).
#pragma once
#include <cstdint>
#include <string_view>

#include "campaign/catalogrecords.h"

// Largest catalog file (the longest line and the fields' limits are in
// catalogrecords.h).
constexpr size_t CAMPAIGNCATALOGFILELIMIT = 131072;

// Splits `text` at `separator` into exactly `n` fields (n >= 1, `fields`
// holds n); 0 for fewer or more. The fields view `text`.
int64_t CAMPAIGNCATALOGSPLITLINE(std::string_view text, std::string_view* fields, int64_t n, char separator);

// An optional "-" and one or more digits, nothing else, within 32 bits
// (leading zeros allowed); `out` is 0 on failure.
[[nodiscard]] int64_t CAMPAIGNCATALOGPARSEINTEGER(std::string_view text, int64_t& out);

// 1..maximum bytes, each in 32..126 and none of them "|".
[[nodiscard]] int64_t CAMPAIGNCATALOGTEXTISVALID(std::string_view text, int64_t maximum);

// The fleet count and rank tier a mission line must carry for mission 0..23.
int64_t CAMPAIGNCATALOGEXPECTEDFLEETCOUNT(int64_t mission);
int64_t CAMPAIGNCATALOGEXPECTEDRANK(int64_t mission);

// Checks the header line. The faction count is written once parsed, even when
// a later check of the line fails.
[[nodiscard]] int64_t CAMPAIGNCATALOGPARSEHEADER(std::string_view line, int64_t& version, int64_t& factionCount);

// A "P" line into the faction's profile slot.
[[nodiscard]] int64_t CAMPAIGNCATALOGPARSEPROFILE(CAMPAIGNCONTENTCATALOG& catalog, std::string_view line);

// An "M" line of `fieldCount` (13 or 11) fields into its slot; with
// `allowEmptyTail`, the debrief and radio call may each be empty.
[[nodiscard]] int64_t CAMPAIGNCATALOGPARSEMISSION(CAMPAIGNCONTENTCATALOG& catalog, std::string_view line, int64_t fieldCount,
                                    int64_t allowEmptyTail);

// One "~" sub-field each, into a record the caller provides (left partly
// written on failure). An empty site or order field is an absent one.
[[nodiscard]] int64_t CAMPAIGNCATALOGPARSEDESIGNSITE(std::string_view text, CAMPAIGNDESIGNSITE& site);
[[nodiscard]] int64_t CAMPAIGNCATALOGPARSEOPPONENT(std::string_view text, CAMPAIGNDESIGNOPPONENT& opponent);
[[nodiscard]] int64_t CAMPAIGNCATALOGPARSEDESIGNORDER(std::string_view text, CAMPAIGNDESIGNORDER& order, int64_t siteCount,
                                        int64_t shipLimit, int64_t opponentCount);
[[nodiscard]] int64_t CAMPAIGNCATALOGPARSESCENE(std::string_view text, CAMPAIGNMISSIONDESIGN& design, int64_t mission,
                                  int64_t fleetCount, int64_t siteCount, int64_t orderCount);

// A "D" line, checked against its mission already stored in `catalog`.
[[nodiscard]] int64_t CAMPAIGNCATALOGPARSEDESIGN(CAMPAIGNCONTENTCATALOG& catalog, std::string_view line);

// The design id of a "D" line: an odd 31-bit hash, never 0.
int64_t CAMPAIGNCATALOGDESIGNID(std::string_view line);

// Every installed faction has its profile and 24 missions; faction keys and
// mission keys are unique (exact bytes).
[[nodiscard]] int64_t CAMPAIGNCATALOGISCOMPLETE(const CAMPAIGNCONTENTCATALOG& catalog);
