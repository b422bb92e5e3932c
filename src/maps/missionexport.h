// Mission export: a campaign mission written as an authored map in the
// open-data maps directory, either as a standalone mission ("CM" file, a
// version-2 map whose trailing text is the standalone mission record: the
// faction byte, the mission byte, the faction's "P" line, a line feed, the
// mission's "M" line, a line feed, optionally its "D" line and a line feed,
// then the script) or as a skirmish ("MS" file, a version-1 map with every
// ship of the mission a human ship on team 0 and one computer rival patrol on
// team 1).
//
// The mission's match is set up in a scratch match exactly as the campaign
// sets it up, without the design's opponents, and its active world objects
// and ships become the map's objects and slots; the map saver (mapwriter.h)
// then checks every save rule, so a match of more than 24 world objects does
// not export. An export leaves nothing behind but the file: the scratch match
// is discarded and a standalone export closes the open standalone mission,
// also one that was open before it. An earlier file of the same name is
// replaced only by a successful save.
//
// Truth values are -1 and 0; no procedure shows a message (the campaign
// editor words what the user sees).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "maps/mapfile.h"
#include "rules/rules.h"

// Fills the map and the file name ("CM" or "MS", then faction + 1 and
// mission + 1 as two digits each, then ".VDM") for faction f's mission m. The
// fleet count is the skirmish's; a standalone export takes the record's. The
// map is named after the mission (a skirmish's name ends in " (Skirmish)",
// so that the two exports of one mission read apart in a list), and a text
// longer than the map's 32 bytes ends after its last whole word with "...".
// 0 on any failure, with the map possibly partly filled.
[[nodiscard]] int64_t CAMPAIGNMISSIONBUILDEXPORT(int64_t faction, int64_t mission, int64_t fleetCount,
                                                 std::string_view mapName, std::string_view mapDescription,
                                                 std::string& fileName, VARDANEMAPSTATE& map, int64_t standalone);

// Builds the map and saves it at CONTENTLIBRARYOPENMAPPATH of the file name;
// the saver's result, 0 when the build fails. The file name is written also
// when the save fails, and a save the file system refused leaves its reason
// in `message` (when given; empty for any other failure).
[[nodiscard]] int64_t CAMPAIGNMISSIONEXPORTMAP(int64_t faction, int64_t mission, int64_t fleetCount,
                                               std::string_view mapName, std::string_view mapDescription,
                                               std::string& fileName, int64_t standalone,
                                               std::string* message = nullptr);

// While a hook is set, an export hands it the scratch match right after a
// successful set-up, before the map is written from it: tests shape matches
// no campaign mission makes (23 world objects, a ship out of order, a class
// code that is no built-in template). nullptr removes the hook.
using CAMPAIGNMISSIONEXPORTSETUPHOOK = void (*)(GAMESTATE& match);
void CAMPAIGNMISSIONEXPORTSETSETUPHOOK(CAMPAIGNMISSIONEXPORTSETUPHOOK hook);
