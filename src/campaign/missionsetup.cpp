/*
 * Builds the objectives and script of a campaign mission before play starts.
 * CAMPAIGNMISSIONINITIALIZE drives everything: it lays down the objectives authored for the
 * mission, adds a fleet objective to later missions, lets the faction's doctrine swap or enlarge
 * objectives, raises counts by the faction's difficulty tier, tops up mission 23 and then words
 * the objectives from the finished numbers. These steps edit the same CAMPAIGNMISSIONRUNTIME in
 * place, so their order matters. They answer -1 for success and 0 for failure, and a failure can
 * leave the runtime half built.
 */
#include "campaign/missionsetup.h"

#include "campaign/catalogrecords.h"
#include "campaign/factions.h"
#include "campaign/missiondesign.h"
#include "campaign/missionfault.h"

namespace {

// These codes are negative so that they cannot collide with object numbers or counts. ANY is also
// a legal final target and passes through resolveTarget unchanged; the two site codes must be
// resolved first, since CAMPAIGNMISSIONRECONFIGUREOBJECTIVE refuses a target below -1.
constexpr int64_t ANY = -1;
constexpr int64_t SITE1 = -2;   // world object F
constexpr int64_t SITE2 = -3;   // world object F + 1
// Only REPLACEMENT entries may use this code: CAMPAIGNMISSIONAUTHOROBJECTIVES passes REQUIRED on
// without resolving it.
constexpr int64_t FLEET = -4;   // the fleet count, as a required count or distinct ships

// TARGET may be ANY or a site code, which lets one row serve fleets of different sizes.
struct AUTHOREDOBJECTIVE {
  const char* ID;
  const char* TEXT;
  int64_t KIND;
  int64_t REQUIRED;
  int64_t TARGET;
};

// COUNT says how many of the three slots are real. A mission with two objectives pads the third
// with null strings, which the copying loop must not reach.
struct AUTHOREDMISSION {
  int64_t COUNT;
  AUTHOREDOBJECTIVE OBJECTIVES[3];
};

// The row number is the mission number, 0 to 23, so inserting or moving a row shifts missions.
// Slot positions matter too, because ACADEMY and CAMPAIGNMISSIONAPPLYFIELDDOCTRINE replace
// objectives by index. Rows 12 to 23 each fill exactly three slots, which leaves slot 3 for the
// fleet objective.
constexpr AUTHOREDMISSION AUTHORED[CAMPAIGNMISSIONCOUNT] = {
    {3, {{"academy.move", "Move the academy shuttle.", GAMEEVENT_MOVED, 1, ANY},
         {"academy.relinquish", "Relinquish the shuttle's turn.", GAMEEVENT_RELINQUISHED, 1, ANY},
         {"academy.dock", "Dock at the academy platform.", GAMEEVENT_DOCKED, 1, SITE1}}},
    {3, {{"academy.energy", "Allocate power to a system.", GAMEEVENT_ENERGYALLOCATED, 1, ANY},
         {"academy.repair", "Repair the fault.", GAMEEVENT_REPAIRED, 1, ANY},
         {"academy.move", "Move the shuttle under its own power.", GAMEEVENT_MOVED, 1, ANY}}},
    {2, {{"academy.scan", "Take three scan readings on the survey object.", GAMEEVENT_SCANSTAGE, 3, SITE1},
         {"academy.scan.complete", "Finish the survey scan.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {nullptr, nullptr, 0, 0, 0}}},
    {3, {{"academy.hail", "Hail the distress beacon.", GAMEEVENT_HAIL, 1, SITE1},
         {"academy.choice", "Answer the caller.", GAMEEVENT_CHOICE, 1, SITE1},
         {"academy.transfer", "Send a transfer shuttle to the beacon.", GAMEEVENT_TRANSFERLOCK, 1, SITE1}}},
    {3, {{"academy.scan", "Scan the disabled craft.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {"academy.tow", "Take the craft in tow.", GAMEEVENT_TOWLOCK, 1, SITE1},
         {"academy.transfer", "Send a shuttle for its crew.", GAMEEVENT_TRANSFERLOCK, 1, SITE1}}},
    {3, {{"academy.signal", "Scan the telemetry source.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {"academy.contact", "Answer the distress call.", GAMEEVENT_CHOICE, 1, SITE1},
         {"academy.rescue", "Transfer the tug crew to safety.", GAMEEVENT_TRANSFERLOCK, 1, SITE1}}},
    {2, {{"field.route", "Make two patrol moves.", GAMEEVENT_MOVED, 2, ANY},
         {"field.checkpoint", "Relinquish the patrol turn.", GAMEEVENT_RELINQUISHED, 1, ANY},
         {nullptr, nullptr, 0, 0, 0}}},
    {3, {{"harbor.scan", "Scan the accident site.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {"harbor.hail", "Hail harbor control.", GAMEEVENT_HAIL, 1, SITE1},
         {"harbor.transfer", "Shuttle the trapped workers out.", GAMEEVENT_TRANSFERLOCK, 1, SITE1}}},
    {3, {{"relay.scan", "Scan the silent relay.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {"relay.repair", "Repair a damaged ship system.", GAMEEVENT_REPAIRED, 1, ANY},
         {"relay.dock", "Dock at the relay service point.", GAMEEVENT_DOCKED, 1, SITE1}}},
    {3, {{"stories.scan", "Scan the first community's evidence.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {"stories.hail", "Hail the first community.", GAMEEVENT_HAIL, 1, SITE1},
         {"stories.choice", "Reply to the second community.", GAMEEVENT_CHOICE, 1, SITE2}}},
    {3, {{"baseline.move", "Fly three legs of the baseline.", GAMEEVENT_MOVED, 3, ANY},
         {"baseline.scan", "Scan the baseline beacon.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {"baseline.checkpoint", "Relinquish the survey turn.", GAMEEVENT_RELINQUISHED, 1, ANY}}},
    {3, {{"breakwater.hail", "Hail the civilian convoy.", GAMEEVENT_HAIL, 1, SITE1},
         {"breakwater.damage", "Hold through a hit to the shields.", GAMEEVENT_TRAININGHAZARD, 1, ANY},
         {"breakwater.repair", "Repair a damaged system.", GAMEEVENT_REPAIRED, 1, ANY}}},
    {3, {{"paired.move", "Make two moves on station.", GAMEEVENT_MOVED, 2, ANY},
         {"paired.transfer", "Send the line crew to the command marker.", GAMEEVENT_TRANSFERLOCK, 1, SITE1},
         {"paired.tow", "Take the craft at the formation marker in tow.", GAMEEVENT_TOWLOCK, 1, SITE2}}},
    {3, {{"orbit.scan.stage", "Take two readings at the research vessel.", GAMEEVENT_SCANSTAGE, 2, SITE1},
         {"orbit.scan.complete", "Finish scanning the vessel.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {"orbit.hail", "Hail the researchers.", GAMEEVENT_HAIL, 1, SITE1}}},
    {3, {{"station.move", "Make two moves alongside the station.", GAMEEVENT_MOVED, 2, ANY},
         {"station.tow", "Tow the crew shelter clear.", GAMEEVENT_TOWLOCK, 1, SITE2},
         {"station.transfer", "Shuttle the crew off the station module.", GAMEEVENT_TRANSFERLOCK, 1, SITE1}}},
    {3, {{"common.hail", "Hail the rescue hub.", GAMEEVENT_HAIL, 1, SITE1},
         {"common.choice", "Reply to the partner delegation.", GAMEEVENT_CHOICE, 1, SITE2},
         {"common.transfer", "Send the shuttle to the rescue hub.", GAMEEVENT_TRANSFERLOCK, 1, SITE1}}},
    {3, {{"wayline.scan.stage", "Take three readings at the network node.", GAMEEVENT_SCANSTAGE, 3, SITE1},
         {"wayline.hail", "Hail the keeper at the node.", GAMEEVENT_HAIL, 1, SITE1},
         {"wayline.choice", "Reply to the control source.", GAMEEVENT_CHOICE, 1, SITE2}}},
    {3, {{"passage.scan", "Scan the relay hub.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {"passage.damage", "Hold through a hit from its guard.", GAMEEVENT_TRAININGHAZARD, 1, ANY},
         {"passage.repair", "Repair the ship carrying the recorder.", GAMEEVENT_REPAIRED, 1, ANY}}},
    {3, {{"squadron.move", "Make four moves in the survey area.", GAMEEVENT_MOVED, 4, ANY},
         {"squadron.scan", "Scan the survey zone.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {"squadron.hail", "Hail the survey crew.", GAMEEVENT_HAIL, 1, SITE1}}},
    {3, {{"lanterns.scan", "Scan the rescue zone.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {"lanterns.hail", "Hail the rescue crew.", GAMEEVENT_HAIL, 1, SITE1},
         {"lanterns.transfer", "Send the transfer shuttle.", GAMEEVENT_TRANSFERLOCK, 1, SITE1}}},
    {3, {{"fault.hail", "Hail the first settlement.", GAMEEVENT_HAIL, 1, SITE1},
         {"fault.choice", "Reply to the second settlement.", GAMEEVENT_CHOICE, 1, SITE2},
         {"fault.damage", "Hold through a shield hit.", GAMEEVENT_TRAININGHAZARD, 1, ANY}}},
    {3, {{"dawn.scan.stage", "Take three readings at the forecast array.", GAMEEVENT_SCANSTAGE, 3, SITE1},
         {"dawn.hail", "Hail the array crew.", GAMEEVENT_HAIL, 1, SITE1},
         {"dawn.choice", "Reply to the verification beacon.", GAMEEVENT_CHOICE, 1, SITE2}}},
    {3, {{"hands.scan", "Scan the evacuation hub.", GAMEEVENT_SCANCOMPLETE, 1, SITE1},
         {"hands.transfer", "Shuttle the exposed crews aboard.", GAMEEVENT_TRANSFERLOCK, 1, SITE1},
         {"hands.repair", "Repair a damaged system.", GAMEEVENT_REPAIRED, 1, ANY}}},
    {3, {{"vardane.scan.stage", "Take three readings at the control nexus.", GAMEEVENT_SCANSTAGE, 3, SITE1},
         {"vardane.choice", "Reply on the cooperation link.", GAMEEVENT_CHOICE, 1, SITE2},
         {"vardane.repair", "Repair the ship before clearing the nexus.", GAMEEVENT_REPAIRED, 1, ANY}}},
};

// One replacement of an academy doctrine cell; index -1 ends the cell.
struct REPLACEMENT {
  // Zero-based slot. It has to be below the mission's OBJECTIVECOUNT or the setup fails; academy
  // mission 2 has slots 0 and 1 only.
  int64_t INDEX;
  int64_t KIND;
  int64_t REQUIRED;
  int64_t TARGET;
  // How many different ships the objective asks for; FLEET becomes the fleet count, and 0 makes no
  // such demand.
  int64_t DISTINCT;
};

// Each cell needs this terminator. Entries left out of an initializer are all zero, so they have
// INDEX 0 and kind 0, and reading on would reach a replacement that
// CAMPAIGNMISSIONRECONFIGUREOBJECTIVE refuses. With four entries, a cell holds at most three
// replacements.
constexpr REPLACEMENT END = {-1, 0, 0, 0, 0};

// ACADEMY[doctrine - 1][mission - 1]: the replacements of missions 1..5.
constexpr REPLACEMENT ACADEMY[8][5][4] = {
    // 1 anchor
    {{{0, GAMEEVENT_ENERGYALLOCATED, 2, ANY, 0}, {1, GAMEEVENT_REPAIRED, 2, ANY, 0}, END},
     {{0, GAMEEVENT_TRAININGHAZARD, 2, ANY, 0}, {1, GAMEEVENT_REPAIRED, 2, ANY, 0}, END},
     {END},
     {{0, GAMEEVENT_TRAININGHAZARD, 1, ANY, 0}, {2, GAMEEVENT_REPAIRED, 2, ANY, 0}, END},
     {{0, GAMEEVENT_TRAININGHAZARD, 2, ANY, 0}, {1, GAMEEVENT_REPAIRED, 2, ANY, 0}, {2, GAMEEVENT_TRANSFERLOCK, 1, SITE1, 0}, END}},
    // 2 evidence
    {{END},
     {END},
     {{0, GAMEEVENT_SCANSTAGE, 2, SITE1, 0}, {1, GAMEEVENT_SCANCOMPLETE, 1, SITE1, 0}, END},
     {{0, GAMEEVENT_SCANSTAGE, 2, SITE1, 0}, END},
     {{0, GAMEEVENT_SCANSTAGE, 3, SITE1, 0}, {1, GAMEEVENT_SCANCOMPLETE, 1, SITE1, 0}, {2, GAMEEVENT_CHOICE, 1, SITE1, 0}, END}},
    // 3 freewing
    {{{2, GAMEEVENT_MOVED, FLEET, ANY, FLEET}, END},
     {{0, GAMEEVENT_MOVED, FLEET, ANY, FLEET}, END},
     {{2, GAMEEVENT_MOVED, FLEET, ANY, FLEET}, END},
     {{0, GAMEEVENT_MOVED, FLEET, ANY, FLEET}, END},
     {{0, GAMEEVENT_MOVED, FLEET, ANY, FLEET}, END}},
    // 4 convoy
    {{END},
     {END},
     {END},
     {{1, GAMEEVENT_TRAININGHAZARD, 2, ANY, 0}, {2, GAMEEVENT_REPAIRED, 1, ANY, 0}, END},
     {{0, GAMEEVENT_HAIL, 1, SITE1, 0}, {1, GAMEEVENT_TRAININGHAZARD, 2, ANY, 0}, {2, GAMEEVENT_REPAIRED, 2, ANY, 0}, END}},
    // 5 consensus
    {{END},
     {END},
     {{1, GAMEEVENT_CHOICE, 1, SITE1, 0}, END},
     {{0, GAMEEVENT_HAIL, 1, SITE1, 0}, {1, GAMEEVENT_CHOICE, 1, SITE1, 0}, END},
     {{0, GAMEEVENT_HAIL, 1, SITE1, 0}, {1, GAMEEVENT_CHOICE, 1, SITE1, 0}, END}},
    // 6 endurance
    {{{0, GAMEEVENT_ENERGYALLOCATED, 2, ANY, 0}, {1, GAMEEVENT_REPAIRED, 2, ANY, 0}, END},
     {{0, GAMEEVENT_TRAININGHAZARD, 2, ANY, 0}, {1, GAMEEVENT_REPAIRED, 2, ANY, 0}, END},
     {{1, GAMEEVENT_TRANSFERLOCK, 1, SITE1, 0}, {2, GAMEEVENT_REPAIRED, 2, ANY, 0}, END},
     {{0, GAMEEVENT_TRAININGHAZARD, 2, ANY, 0}, {2, GAMEEVENT_REPAIRED, 2, ANY, 0}, END},
     {{0, GAMEEVENT_TRAININGHAZARD, 3, ANY, 0}, {1, GAMEEVENT_REPAIRED, 3, ANY, 0}, END}},
    // 7 adaptive
    {{{0, GAMEEVENT_ENERGYALLOCATED, 2, ANY, 0}, {1, GAMEEVENT_DEPLOYED, 1, ANY, 0}, END},
     {{1, GAMEEVENT_DEPLOYED, 1, ANY, 0}, END},
     {{0, GAMEEVENT_SCANSTAGE, 2, SITE1, 0}, {2, GAMEEVENT_DEPLOYED, 1, ANY, 0}, END},
     {{1, GAMEEVENT_DEPLOYED, 2, ANY, 0}, {2, GAMEEVENT_TOWLOCK, 1, SITE1, 0}, END},
     {{1, GAMEEVENT_DEPLOYED, 2, ANY, 0}, END}},
    // 8 combined
    {{{0, GAMEEVENT_ENERGYALLOCATED, 2, ANY, 0}, {1, GAMEEVENT_REPAIRED, 2, ANY, 0}, {2, GAMEEVENT_MOVED, 2, ANY, 0}, END},
     {END},
     {{1, GAMEEVENT_CHOICE, 1, SITE1, 0}, END},
     {END},
     {{1, GAMEEVENT_CHOICE, 1, SITE1, 0}, {2, GAMEEVENT_DEPLOYED, 2, ANY, 0}, END}},
};

// With a fleet of 3, SITE1 becomes object 3 and SITE2 object 4. FLEETCOUNT must therefore be set
// before any target is resolved.
int64_t resolveTarget(const CAMPAIGNMISSIONRUNTIME& runtime, int64_t code) {
  if (code == SITE1) return runtime.FLEETCOUNT;
  if (code == SITE2) return runtime.FLEETCOUNT + 1;
  return code;
}

int64_t resolveCount(const CAMPAIGNMISSIONRUNTIME& runtime, int64_t code) {
  return code == FLEET ? runtime.FLEETCOUNT : code;
}

// A freewing entry with FLEET as both REQUIRED and DISTINCT turns into 3 moves by 3 ships for a
// fleet of 3. The objective keeps its ID and its old text here; new text is left to the wording
// step.
int64_t applyReplacement(CAMPAIGNMISSIONRUNTIME& runtime, const REPLACEMENT& r) {
  return CAMPAIGNMISSIONRECONFIGUREOBJECTIVE(runtime, r.INDEX, r.KIND, resolveCount(runtime, r.REQUIRED),
                                             resolveTarget(runtime, r.TARGET), resolveCount(runtime, r.DISTINCT));
}

// The academy cell of one doctrine for the runtime's mission.
int64_t applyAcademyCell(CAMPAIGNMISSIONRUNTIME& runtime, int64_t doctrine) {
  // Mission 0 has no cell and keeps its authored objectives, which counts as success. The doctrine
  // must be within 1..8, as it picks the row directly.
  if (runtime.MISSION < 1 || runtime.MISSION > 5) return -1;
  // For example, endurance is row 6, and its mission 3 cell turns slot 1 from a reply into a
  // transfer and slot 2 from a transfer into two repairs, while slot 0 stays the authored hail.
  for (const REPLACEMENT& r : ACADEMY[doctrine - 1][runtime.MISSION - 1]) {
    if (r.INDEX < 0) break;
    if (applyReplacement(runtime, r) == 0) return 0;
  }
  return -1;
}

int64_t doctrineOf(const CAMPAIGNMISSIONRUNTIME& runtime) { return CAMPAIGNGETFACTIONDOCTRINE(runtime.FACTION); }

}  // namespace

int64_t CAMPAIGNMISSIONRECONFIGUREOBJECTIVE(CAMPAIGNMISSIONRUNTIME& runtime, int64_t index, int64_t eventKind,
                                            int64_t required, int64_t target, int64_t distinctShips) {
  // All checks come before the first write, so a refused change leaves the objective as it was.
  if (index < 0 || index >= runtime.OBJECTIVECOUNT || index >= CAMPAIGNMISSIONMAXOBJECTIVES) return 0;
  if (eventKind < 1 || required < 1 || required > 32 || target < -1) return 0;
  // Two actions cannot involve three different ships, so the required count may not be below the
  // number of ships.
  if (distinctShips < 0 || distinctShips > 5 || required < distinctShips) return 0;
  CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = runtime.OBJECTIVES[index];
  objective.EVENTKIND = eventKind;
  objective.REQUIRED = required;
  objective.TARGET = target;
  objective.DISTINCTSHIPS = distinctShips;
  return -1;
}

// Refuses instead of clamping: adding 3 to 30 returns 0 and leaves 30 in place. An amount of 0
// succeeds, which CAMPAIGNMISSIONAPPLYFACTIONCOMPLEXITY relies on for kinds that do not grow.
int64_t CAMPAIGNMISSIONINCREASEREQUIREDACTIONS(CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective, int64_t amount) {
  if (amount < 0 || objective.REQUIRED < 1 || objective.REQUIRED > 32 || objective.REQUIRED + amount > 32) return 0;
  objective.REQUIRED += amount;
  return -1;
}

// Copies the authored row into the runtime with no demand for different ships. The site targets
// are worked out here from FLEETCOUNT, so a later change of fleet size would leave them pointing
// at the wrong objects.
int64_t CAMPAIGNMISSIONAUTHOROBJECTIVES(CAMPAIGNMISSIONRUNTIME& runtime) {
  if (runtime.MISSION < 0 || runtime.MISSION >= CAMPAIGNMISSIONCOUNT) return 0;
  const AUTHOREDMISSION& authored = AUTHORED[runtime.MISSION];
  runtime.OBJECTIVECOUNT = authored.COUNT;
  for (int64_t i = 0; i < authored.COUNT; ++i) {
    const AUTHOREDOBJECTIVE& o = authored.OBJECTIVES[i];
    CAMPAIGNMISSIONSETOBJECTIVE(runtime, i, o.ID, o.TEXT, o.KIND, o.REQUIRED, resolveTarget(runtime, o.TARGET), 0);
  }
  return runtime.OBJECTIVECOUNT >= 1 ? -1 : 0;
}

// Gives missions 12 to 23 a fourth objective whose required count and ship count both equal the
// fleet size, so each ship has to move. A fleet of one gets none. Skipping is a success too, so
// the result is -1 in every case.
int64_t CAMPAIGNMISSIONAPPENDFLEETOBJECTIVE(CAMPAIGNMISSIONRUNTIME& runtime) {
  if (runtime.MISSION < 12 || runtime.MISSION > 23 || runtime.FLEETCOUNT == 1) return -1;
  // Set outright rather than incremented, which fits because the authored rows of these missions
  // fill slots 0 to 2.
  runtime.OBJECTIVECOUNT = 4;
  CAMPAIGNMISSIONSETOBJECTIVE(runtime, 3, "fleet.maneuver", "Move every ship at least once.", GAMEEVENT_MOVED,
                              runtime.FLEETCOUNT, -1, runtime.FLEETCOUNT);
  return -1;
}

// This function and the seven after it differ only in the row they pick. The constant minus 1 is
// the row of ACADEMY, so the constants' values and the table's order have to change together.
int64_t CAMPAIGNMISSIONAPPLYANCHORACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime) {
  return applyAcademyCell(runtime, CAMPAIGNDOCTRINEANCHOR);
}
int64_t CAMPAIGNMISSIONAPPLYEVIDENCEACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime) {
  return applyAcademyCell(runtime, CAMPAIGNDOCTRINEEVIDENCE);
}
int64_t CAMPAIGNMISSIONAPPLYFREEWINGACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime) {
  return applyAcademyCell(runtime, CAMPAIGNDOCTRINEFREEWING);
}
int64_t CAMPAIGNMISSIONAPPLYCONVOYACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime) {
  return applyAcademyCell(runtime, CAMPAIGNDOCTRINECONVOY);
}
int64_t CAMPAIGNMISSIONAPPLYCONSENSUSACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime) {
  return applyAcademyCell(runtime, CAMPAIGNDOCTRINECONSENSUS);
}
int64_t CAMPAIGNMISSIONAPPLYENDURANCEACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime) {
  return applyAcademyCell(runtime, CAMPAIGNDOCTRINEENDURANCE);
}
int64_t CAMPAIGNMISSIONAPPLYADAPTIVEACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime) {
  return applyAcademyCell(runtime, CAMPAIGNDOCTRINEADAPTIVE);
}
int64_t CAMPAIGNMISSIONAPPLYCOMBINEDACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime) {
  return applyAcademyCell(runtime, CAMPAIGNDOCTRINECOMBINED);
}

int64_t CAMPAIGNMISSIONAPPLYACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime) {
  switch (doctrineOf(runtime)) {
    case CAMPAIGNDOCTRINEANCHOR: return CAMPAIGNMISSIONAPPLYANCHORACADEMYDOCTRINE(runtime);
    case CAMPAIGNDOCTRINEEVIDENCE: return CAMPAIGNMISSIONAPPLYEVIDENCEACADEMYDOCTRINE(runtime);
    case CAMPAIGNDOCTRINEFREEWING: return CAMPAIGNMISSIONAPPLYFREEWINGACADEMYDOCTRINE(runtime);
    case CAMPAIGNDOCTRINECONVOY: return CAMPAIGNMISSIONAPPLYCONVOYACADEMYDOCTRINE(runtime);
    case CAMPAIGNDOCTRINECONSENSUS: return CAMPAIGNMISSIONAPPLYCONSENSUSACADEMYDOCTRINE(runtime);
    case CAMPAIGNDOCTRINEENDURANCE: return CAMPAIGNMISSIONAPPLYENDURANCEACADEMYDOCTRINE(runtime);
    case CAMPAIGNDOCTRINEADAPTIVE: return CAMPAIGNMISSIONAPPLYADAPTIVEACADEMYDOCTRINE(runtime);
    case CAMPAIGNDOCTRINECOMBINED: return CAMPAIGNMISSIONAPPLYCOMBINEDACADEMYDOCTRINE(runtime);
    // A faction whose doctrine has no row keeps the authored objectives.
    default: return -1;
  }
}

// Works in two passes. First come replacements for one doctrine in particular missions, then a
// loop changes objectives by their event kind. The loop sees the replaced kinds: endurance in
// mission 12 first gets one repair in slot 2, and the loop then raises it to 4.
int64_t CAMPAIGNMISSIONAPPLYFIELDDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime) {
  const int64_t doctrine = doctrineOf(runtime);
  const int64_t m = runtime.MISSION;
  const int64_t f = runtime.FLEETCOUNT;
  if (doctrine == CAMPAIGNDOCTRINEENDURANCE && m == 12) {
    if (applyReplacement(runtime, {1, GAMEEVENT_TOWLOCK, 1, SITE2, 0}) == 0) return 0;
    if (applyReplacement(runtime, {2, GAMEEVENT_REPAIRED, 1, ANY, 0}) == 0) return 0;
  }
  // Replaces all three authored objectives of mission 14, its tow and transfer included, so the
  // adaptive case in the loop finds nothing left to swap there.
  if (doctrine == CAMPAIGNDOCTRINEADAPTIVE && m == 14) {
    if (applyReplacement(runtime, {0, GAMEEVENT_SCANSTAGE, 3, SITE1, 3}) == 0) return 0;
    if (applyReplacement(runtime, {1, GAMEEVENT_HAIL, 1, SITE1, 0}) == 0) return 0;
    if (applyReplacement(runtime, {2, GAMEEVENT_CHOICE, 1, SITE1, 0}) == 0) return 0;
  }
  // Both missions author a repair in slot 2, which becomes a reply to the first site.
  if (doctrine == CAMPAIGNDOCTRINEADAPTIVE && (m == 22 || m == 23)) {
    if (applyReplacement(runtime, {2, GAMEEVENT_CHOICE, 1, SITE1, 0}) == 0) return 0;
  }
  const int64_t count = runtime.OBJECTIVECOUNT;
  for (int64_t i = 0; i < count && i < CAMPAIGNMISSIONMAXOBJECTIVES; ++i) {
    CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = runtime.OBJECTIVES[i];
    // Kept from before this pass's changes, so each test below judges the objective as the loop
    // found it.
    const int64_t kind = objective.EVENTKIND;
    int64_t ok = -1;
    switch (doctrine) {
      case CAMPAIGNDOCTRINEANCHOR:
        if (kind == GAMEEVENT_REPAIRED) ok = CAMPAIGNMISSIONINCREASEREQUIREDACTIONS(objective, 4);
        if (kind == GAMEEVENT_TRAININGHAZARD) ok = CAMPAIGNMISSIONINCREASEREQUIREDACTIONS(objective, 1);
        break;
      case CAMPAIGNDOCTRINEEVIDENCE:
        if (kind == GAMEEVENT_SCANSTAGE) {
          // The three readings are spread over as many ships as can share them: a fleet of 2 needs
          // both ships, a fleet of 5 needs three.
          const int64_t distinct = f < 3 ? f : 3;
          // The stored target is already an object number, so this calls the reconfiguring
          // function directly instead of going through the table codes.
          ok = CAMPAIGNMISSIONRECONFIGUREOBJECTIVE(runtime, i, GAMEEVENT_SCANSTAGE, 3, objective.TARGET, distinct);
        }
        break;
      case CAMPAIGNDOCTRINEFREEWING:
        if (kind == GAMEEVENT_MOVED) {
          // From mission 12 on, a move in the last slot is the appended fleet objective, and it
          // asks for one move more than there are ships: 4 moves by 3 ships for a fleet of 3.
          // Other moves ask for one per ship, even where the authored count was higher.
          const int64_t required = (i == count - 1 && m > 11) ? f + 1 : f;
          ok = CAMPAIGNMISSIONRECONFIGUREOBJECTIVE(runtime, i, GAMEEVENT_MOVED, required, objective.TARGET, f);
        }
        break;
      case CAMPAIGNDOCTRINECONVOY:
        if (kind == GAMEEVENT_TRAININGHAZARD) ok = CAMPAIGNMISSIONINCREASEREQUIREDACTIONS(objective, 2);
        break;
      case CAMPAIGNDOCTRINECONSENSUS:
        if (kind == GAMEEVENT_TRAININGHAZARD) ok = applyReplacement(runtime, {i, GAMEEVENT_CHOICE, 1, SITE1, 0});
        break;
      case CAMPAIGNDOCTRINEENDURANCE:
        if (kind == GAMEEVENT_REPAIRED) ok = CAMPAIGNMISSIONINCREASEREQUIREDACTIONS(objective, 3);
        if (kind == GAMEEVENT_TRAININGHAZARD) ok = CAMPAIGNMISSIONINCREASEREQUIREDACTIONS(objective, 2);
        break;
      case CAMPAIGNDOCTRINEADAPTIVE:
        // Even missions trade the tow and odd missions the transfer, so mission 12, which has
        // both, keeps its transfer, while mission 15 gives its transfer up for two pods.
        if ((kind == GAMEEVENT_TOWLOCK && m % 2 == 0) || (kind == GAMEEVENT_TRANSFERLOCK && m % 2 == 1)) ok = applyReplacement(runtime, {i, GAMEEVENT_DEPLOYED, 2, ANY, 0});
        break;
      case CAMPAIGNDOCTRINECOMBINED:
        // Among the field missions, 6 and 10 author such an objective.
        if (kind == GAMEEVENT_RELINQUISHED) ok = applyReplacement(runtime, {i, GAMEEVENT_DEPLOYED, 2, ANY, 0});
        break;
      default: break;
    }
    if (ok == 0) return 0;
  }
  return -1;
}

int64_t CAMPAIGNMISSIONAPPLYFACTIONDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime) {
  // The upper bound equals the largest ship count that CAMPAIGNMISSIONRECONFIGUREOBJECTIVE
  // accepts, so the fleet size can be used as a number of different ships.
  if (runtime.FLEETCOUNT < 1 || runtime.FLEETCOUNT > 5) return 0;
  if (runtime.MISSION <= 5) return CAMPAIGNMISSIONAPPLYACADEMYDOCTRINE(runtime);
  return CAMPAIGNMISSIONAPPLYFIELDDOCTRINE(runtime);
}

// Raises the required counts by the faction's tier. It has to follow the doctrine step, because
// the amount depends on the event kind that step leaves behind. At tier 7, c is 6, so field moves
// grow by 3, hazards and power changes by 2 and repairs by 3.
int64_t CAMPAIGNMISSIONAPPLYFACTIONCOMPLEXITY(CAMPAIGNMISSIONRUNTIME& runtime) {
  const int64_t tier = CAMPAIGNGETFACTIONDIFFICULTYTIER(runtime.FACTION);
  if (tier < 1 || tier > 9) return 0;
  const int64_t c = tier - 1;
  const int64_t m = runtime.MISSION;
  const int64_t doctrine = doctrineOf(runtime);
  const int64_t limit = CAMPAIGNACADEMYDEFENSELIMIT(runtime.FACTION, m);
  for (int64_t i = 0; i < runtime.OBJECTIVECOUNT && i < CAMPAIGNMISSIONMAXOBJECTIVES; ++i) {
    CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = runtime.OBJECTIVES[i];
    int64_t d = 0;
    switch (objective.EVENTKIND) {
      case GAMEEVENT_MOVED:
        // Academy missions add no moves for the tier, nor do the endurance and adaptive doctrines,
        // though their fleet objective can still grow below.
        d = (m >= 6 && doctrine != CAMPAIGNDOCTRINEENDURANCE && doctrine != CAMPAIGNDOCTRINEADAPTIVE) ? c / 2 : 0;
        // Slot 3 is the appended fleet objective. Missions 18 to 20 add 1 move and 21 to 23 add 2,
        // whatever the faction. Before that only the anchor faction gets extra moves: 1 in
        // missions 12 to 14 and 3 in 15 to 17, since the division drops its remainder before the
        // doubling.
        if (i == 3) {
          if (m > 17) d += (m - 18) / 3 + 1;
          else if (runtime.FACTION == CAMPAIGNFACTIONANCHOR) d += (m - 12) / 3 * 2 + 1;
        }
        break;
      case GAMEEVENT_TRAININGHAZARD:
      case GAMEEVENT_ENERGYALLOCATED: d = c / 3; break;
      case GAMEEVENT_REPAIRED: d = tier / 2; break;
      default: break;
    }
    if (CAMPAIGNMISSIONINCREASEREQUIREDACTIONS(objective, d) == 0) return 0;
    // Applied after the increase, so the cap also cuts hits that the doctrine added: a count of 4
    // under a limit of 2 ends as 2. A limit below 1 means no cap.
    if (limit >= 1 && objective.EVENTKIND == GAMEEVENT_TRAININGHAZARD && objective.REQUIRED > limit) objective.REQUIRED = limit;
  }
  return -1;
}

// Picks the objective that takes on the missing actions of mission 23. The answer is an index, so
// here 0 is a valid find and -1 means that nothing fits, unlike the success codes of the other
// steps.
int64_t CAMPAIGNMISSIONFINDDOCTRINEANCHOR(const CAMPAIGNMISSIONRUNTIME& runtime) {
  const int64_t doctrine = doctrineOf(runtime);
  const int64_t count = runtime.OBJECTIVECOUNT < CAMPAIGNMISSIONMAXOBJECTIVES ? runtime.OBJECTIVECOUNT
                                                                             : CAMPAIGNMISSIONMAXOBJECTIVES;
  if (doctrine == CAMPAIGNDOCTRINEANCHOR || doctrine == CAMPAIGNDOCTRINEENDURANCE) {
    for (int64_t i = 0; i < count; ++i)
      if (runtime.OBJECTIVES[i].EVENTKIND == GAMEEVENT_REPAIRED) return i;
    return -1;
  }
  // Searched from the end, so the fleet objective in slot 3 is found before an authored move.
  for (int64_t i = count - 1; i >= 0; --i)
    if (runtime.OBJECTIVES[i].EVENTKIND == GAMEEVENT_MOVED) return i;
  return -1;
}

// Makes the required counts of mission 23 add up to at least 12 at tier 1 and 2 more for each
// further tier, with the whole shortfall going to one objective. Take the anchor doctrine at tier
// 5 with three ships: 3 readings, 1 reply, 7 repairs and 7 moves make 18, the target is 20, so the
// repairs rise to 9. It must run after the complexity step, whose results it sums.
int64_t CAMPAIGNMISSIONENSUREFINALEWORKLOAD(CAMPAIGNMISSIONRUNTIME& runtime) {
  if (runtime.MISSION != 23) return -1;
  const int64_t b = CAMPAIGNGETFACTIONDIFFICULTYTIER(runtime.FACTION) - 1;
  if (b < 0) return 0;
  const int64_t target = 2 * b + 12;
  int64_t sum = 0;
  for (int64_t i = 0; i < runtime.OBJECTIVECOUNT && i < CAMPAIGNMISSIONMAXOBJECTIVES; ++i)
    sum += runtime.OBJECTIVES[i].REQUIRED;
  if (sum >= target) return -1;
  const int64_t anchor = CAMPAIGNMISSIONFINDDOCTRINEANCHOR(runtime);
  // A shortfall without an objective to carry it fails the setup.
  if (anchor < 0) return 0;
  return CAMPAIGNMISSIONINCREASEREQUIREDACTIONS(runtime.OBJECTIVES[anchor], target - sum);
}

// The two faction tests for missions 4 and 5 must come first, because the academy test after them
// covers those missions as well. The convoy faction is left out of that test and gets the last
// name even in the academy.
std::string CAMPAIGNMISSIONHAZARDNAME(const CAMPAIGNMISSIONRUNTIME& runtime) {
  const int64_t m = runtime.MISSION;
  if (runtime.FACTION == CAMPAIGNFACTIONENDURANCE && (m == 4 || m == 5)) return "Falling ice";
  if (runtime.FACTION == CAMPAIGNFACTIONANCHOR && (m == 4 || m == 5)) return "Flying debris";
  if (m >= 0 && m <= 5 && runtime.FACTION != CAMPAIGNFACTIONCONVOY) return "Test impacts";
  return "Guard fire";
}

// Replaces the objective texts with sentences made from the counts, targets and ship numbers found
// in the runtime, so a later change to any of these would leave the text out of step.
int64_t CAMPAIGNMISSIONAPPLYFACTIONOBJECTIVEWRITING(CAMPAIGNMISSIONRUNTIME& runtime) {
  for (int64_t i = 0; i < runtime.OBJECTIVECOUNT && i < CAMPAIGNMISSIONMAXOBJECTIVES; ++i) {
    CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = runtime.OBJECTIVES[i];
    const int64_t required = objective.REQUIRED;
    const std::string n = std::to_string(required);
    // Subtracting the fleet size turns an object number back into a contact index: with 3 ships,
    // target 4 is contact 1. Without a target the role is empty, so a kind whose sentence names
    // the role needs a site target, as the tables give it.
    const std::string role = objective.TARGET < 0 ? std::string()
                                                  : CAMPAIGNGETMISSIONCONTACTROLE(
                                                        runtime.MISSION, objective.TARGET - runtime.FLEETCOUNT,
                                                        runtime.FACTION);
    std::string text;
    switch (objective.EVENTKIND) {
      case GAMEEVENT_MOVED: text = required == 1 ? "Move the ship." : "Make " + n + " moves."; break;
      case GAMEEVENT_RELINQUISHED: text = "Relinquish the active ship's turn."; break;
      case GAMEEVENT_DOCKED: text = "Dock at the " + role + "."; break;
      case GAMEEVENT_ENERGYALLOCATED: text = required == 1 ? "Adjust the power board." : "Make " + n + " power adjustments."; break;
      case GAMEEVENT_REPAIRED:
        text = required == 1 ? "Restore one point of damaged equipment."
                             : "Restore " + n + " points of damaged equipment.";
        break;
      case GAMEEVENT_SCANSTAGE: text = "Scan the " + role + " in " + n + " stages."; break;
      case GAMEEVENT_SCANCOMPLETE: text = "Finish scanning the " + role + "."; break;
      case GAMEEVENT_HAIL: text = "Hail the " + role + "."; break;
      case GAMEEVENT_CHOICE: text = "Reply to the " + role + "."; break;
      case GAMEEVENT_TRANSFERLOCK: text = "Send a shuttle to the " + role + "."; break;
      case GAMEEVENT_TOWLOCK: text = "Take the " + role + " in tow."; break;
      case GAMEEVENT_TRAININGHAZARD: {
        // Hazard objectives are set up with target ANY, which leaves role empty, so the first
        // contact is looked up here by its index 0.
        const std::string near =
            CAMPAIGNMISSIONHAZARDNAME(runtime) + " near the " +
            CAMPAIGNGETMISSIONCONTACTROLE(runtime.MISSION, 0, runtime.FACTION) + ".";
        text = required == 1 ? near + " Take one hit inside the marked area."
                             : near + " Take " + n + " hits inside the marked area.";
        break;
      }
      case GAMEEVENT_DEPLOYED:
        text = required == 1 ? "Deploy a countermeasure pod." : "Deploy " + n + " countermeasure pods.";
        break;
      default: break;
    }
    // A kind without a sentence above keeps the text it already has.
    if (text.empty()) continue;
    // A freewing fleet objective for three ships in mission 12 at tier 1 reads "Make 4 moves. Use
    // 3 different ships."
    if (objective.DISTINCTSHIPS > 1) text += " Use " + std::to_string(objective.DISTINCTSHIPS) + " different ships.";
    objective.TEXT = text;
  }
  return -1;
}

// Sets up the campaign's current mission and refuses a request for another one. It changes both
// the runtime and the objective states in the campaign state, and a failure partway does not undo
// either.
int64_t CAMPAIGNMISSIONINITIALIZE(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, int64_t mission) {
  if (mission < 0 || mission >= CAMPAIGNMISSIONCOUNT || mission != state.CURRENTMISSION) return 0;
  CAMPAIGNMISSIONDEFINITION definition;
  // Looked up before the reset, so a failed lookup leaves the runtime as it was.
  if (CAMPAIGNGETMISSIONFORFACTION(state.FACTION, mission, definition) == 0) return 0;
  CAMPAIGNMISSIONRESETRUNTIME(runtime);
  // A refusal here comes after the reset but before the campaign state's objectives are touched.
  if (missionStepRefused(CAMPAIGNMISSIONSTEP::INITIALIZE)) return 0;
  runtime.FACTION = state.FACTION;
  runtime.MISSION = mission;
  // Needed before the objectives are authored, since site targets and fleet counts are derived
  // from it.
  runtime.FLEETCOUNT = definition.FLEETCOUNT;
  runtime.SITECOUNT = CAMPAIGNGETMISSIONSITECOUNT(state.FACTION, mission);
  for (int64_t& objective : state.OBJECTIVES) objective = CAMPAIGNOBJECTIVENEXT;
  if (CAMPAIGNMISSIONAUTHOROBJECTIVES(runtime) == 0) return 0;
  // The result can be ignored because this step returns -1 in every case.
  CAMPAIGNMISSIONAPPENDFLEETOBJECTIVE(runtime);
  if (CAMPAIGNMISSIONAPPLYFACTIONDOCTRINE(runtime) == 0) return 0;
  if (CAMPAIGNMISSIONAPPLYFACTIONCOMPLEXITY(runtime) == 0) return 0;
  if (CAMPAIGNMISSIONENSUREFINALEWORKLOAD(runtime) == 0) return 0;
  // Placed after the steps that change counts, so the numbers in the text are final. The service
  // faction keeps the authored wording in missions 0 to 17.
  if (state.FACTION != CAMPAIGNFACTIONSERVICE || mission > 17) CAMPAIGNMISSIONAPPLYFACTIONOBJECTIVEWRITING(runtime);
  if (CAMPAIGNMISSIONAPPLYDESIGN(runtime) == 0) return 0;
  if (CAMPAIGNMISSIONBUILDSCRIPT(runtime) == 0) return 0;
  // Clears what an earlier mission left behind, so its fired marks cannot keep rules of the new
  // script from firing.
  MISSIONSCRIPTRUNTIMEINITIALIZE(runtime.SCRIPTSTATE);
  return -1;
}
