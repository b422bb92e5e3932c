// The last two steps of building a running mission: the mission's authored
// design rewrites the objectives order by order, and the mission is given its
// script (the player's own when it has a usable one, else the mission's
// section of the default script bundle), with its dialogue placeholders
// filled from the catalog and the rule that reveals the scene.
//
// The default script bundle ("campaign_scripts.vds" in the open-data folder)
// is a text of at most 65,536 bytes, one section a mission, each opened by a
// marker line "# mission=<m>" (spaces around it allowed, nothing else; a line
// ending in a carriage return does not match). A section runs from after its
// marker's line feed to just before the next line that begins with
// "# mission=", or to the end. The first marker of a mission counts. The
// bundle is read anew on every build.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/missionruntime.h"

constexpr int64_t CAMPAIGNSCRIPTBUNDLELIMIT = 65536;

// Mission m's section of the bundle; false (with the text empty) when m is
// outside 0..23, the bundle cannot be read, is empty or too large, or holds
// no section for m.
[[nodiscard]] int64_t CAMPAIGNMISSIONREADBUNDLEDSCRIPT(int64_t mission, std::string& text);
// The same over bundle bytes already in memory (no size check).
int64_t CAMPAIGNMISSIONBUNDLESECTION(std::string_view bundle, int64_t mission, std::string& text);

// The design step: with no design for the runtime's faction and mission it
// passes unchanged; a design whose orders reach past the objectives or name a
// ship past the fleet is refused with the runtime unchanged.
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYDESIGN(CAMPAIGNMISSIONRUNTIME& runtime);

// The script step; on success the runtime holds the built script. On a
// refusal the runtime's script is unchanged.
[[nodiscard]] int64_t CAMPAIGNMISSIONBUILDSCRIPT(CAMPAIGNMISSIONRUNTIME& runtime);

// Appends the rule "campaign.reveal" when the mission has a scene (nothing,
// and true, without one); false when the script cannot take it.
[[nodiscard]] int64_t CAMPAIGNMISSIONADDREVEAL(const CAMPAIGNMISSIONRUNTIME& runtime, MISSIONSCRIPT& script);
