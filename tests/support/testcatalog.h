// Test campaign catalogs, so that no test depends on the authored prose: the
// smallest valid catalogs of versions 2, 3 and 4 (nine factions, and the
// one-faction version 4), built as lines a test may change before joining
// them. The version-4 designs of every faction together use every order
// keyword, every site and opponent keyword, both scene forms (five and seven
// fields) and pickup watches, at missions 2..8, 12, 13, 14, 16 and 20. Every design names
// only ships its mission's fleet has, so every mission builds.
//
// Texts are plain: faction f has the key "faction-f", the campaign name
// "Campaign f"; mission m of faction f has the key "f<f>-m<m>" and the title
// "Mission f-m". Pure text, no campaign code: benchmarks use it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TESTCATALOGOPTIONS {
  int64_t VERSION = 4;       // 2, 3 or 4
  int64_t FACTIONS = 9;      // 9, or 1 for version 4
  bool DESIGNS = true;       // version 4 only
  size_t PADTO = 0;          // when above the natural size, briefings grow until the text has exactly this size
};

// The header line "VDCC|version|factions|24".
std::string TESTCATALOGHEADER(int64_t version, int64_t factions);
// Faction f's "P" line.
std::string TESTCATALOGPROFILELINE(int64_t faction);
// The "M" line of faction f, mission m: 13 fields, 11 for version 2.
std::string TESTCATALOGMISSIONLINE(int64_t faction, int64_t mission, int64_t version = 4);
// The "M" line of faction f, mission m (13 fields) grown in its texts to
// exactly `size` bytes (at most 2,432).
std::string TESTCATALOGMISSIONLINEOFSIZE(int64_t faction, int64_t mission, size_t size);
// The design lines of faction f, each right after the mission it designs
// would be valid; in mission order.
std::vector<std::string> TESTCATALOGDESIGNLINES(int64_t faction);
// The design line of faction f's mission m, or the empty text.
std::string TESTCATALOGDESIGNLINE(int64_t faction, int64_t mission);

// Every line in file order: header, then per faction its "P" line and each
// "M" line followed by its "D" line.
std::vector<std::string> TESTCATALOGLINES(const TESTCATALOGOPTIONS& options = {});
// Lines joined with a line feed after each.
std::string TESTCATALOGJOIN(const std::vector<std::string>& lines);
std::string TESTCATALOGTEXT(const TESTCATALOGOPTIONS& options = {});
