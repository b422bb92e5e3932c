/*
 * Turns a mission's catalog design into concrete objectives and gives the runtime a validated
 * script. CAMPAIGNMISSIONAPPLYDESIGN must run before CAMPAIGNMISSIONBUILDSCRIPT, because the
 * script step copies the objective texts into its actions and takes the scene, hidden sites and
 * opponents from the runtime. Script text comes from the player's catalog entry or from a section
 * cut out of the bundle. It is then parsed, filled, extended by the reveal rule and validated
 * before it is stored.
 */
#include "campaign/missiondesign.h"

#include <memory>
#include <vector>

#include "campaign/catalog.h"
#include "campaign/contentlibrary.h"
#include "campaign/factions.h"
#include "campaign/standalone.h"
#include "common/atomicfile.h"
#include "common/textcut.h"

namespace {

// Serves both to build the marker a section opens with and to find the line that ends it.
constexpr std::string_view MARKERPREFIX = "# mission=";

std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The objective text of one design order, without the ship suffixes.
std::string orderText(int64_t order, const std::string& name, int64_t count, const std::string& site1,
                      const std::string& site2, int64_t nextOrder) {
  const std::string c = std::to_string(count);
  switch (order) {
    case CAMPAIGNORDERSTATION: return "Move inside the " + name + " circle";
    case CAMPAIGNORDERSCAN:
      return count > 1 ? "Take " + c + " readings at " + name : "Take a reading at " + name;
    case CAMPAIGNORDERCALL: return "Hail " + name;
    case CAMPAIGNORDERREPLY: return "Answer " + name;
    case CAMPAIGNORDERTOW: return "Take " + name + " in tow";
    case CAMPAIGNORDERTRANSFER: return "Send a shuttle to " + name;
    case CAMPAIGNORDERREPAIR: return "Restore " + c + " points of damaged equipment";
    case CAMPAIGNORDERDOCK: return "Dock at " + name;
    case CAMPAIGNORDERSCREEN:
      return count > 1 ? "Deploy " + c + " CM pods inside the " + name + " circle"
                       : "Deploy a CM pod inside the " + name + " circle";
    case CAMPAIGNORDERWITHSTAND: return "Hold in the " + name + " circle through " + c + " impacts";
    case CAMPAIGNORDERREPEL: return count == 1 ? "Land a hit on " + name : "Drive off " + name + " with " + c + " hits";
    case CAMPAIGNORDERRECOVER: return "Stay alongside " + name + " for " + c + " turn changes";
    case CAMPAIGNORDERBASELINE: return "Take simultaneous readings at " + name;
    case CAMPAIGNORDERFIRSTBERTH:
      // When port service comes next, the choice of berth also chooses that work, so the text must
      // explain both options before the player docks.
      if (nextOrder == CAMPAIGNORDERPORTSERVICE)
        return "Choose " + site1 + " for a reading or " + site2 + " for a shuttle. Dock";
      return "Dock at either " + site1 + " or " + site2;
    case CAMPAIGNORDEROTHERBERTH: return "Dock at the other quay";
    case CAMPAIGNORDERDELIVERTOW: return "Tow " + name + " inside the " + site1 + " circle";
    case CAMPAIGNORDERPORTSERVICE: return "Carry out the work at the chosen landing";
    default: return std::string();
  }
}

// Entry 0 is a filler so that the order number can index the table directly. A result of 0 means
// an unknown order, which makes CAMPAIGNMISSIONAPPLYDESIGN refuse the design.
int64_t orderEventKind(int64_t order) {
  static constexpr int64_t KINDS[18] = {0, 2, 6, 8, 9, 10, 11, 18, 19, 21, 12, 30, 5, 5, 19, 19, 28, 6};
  return order >= 1 && order <= 17 ? KINDS[order] : 0;
}

// The action text a placeholder or forced filling puts in place.
void fillAction(MISSIONSCRIPTACTION& action, const CAMPAIGNMISSIONRUNTIME& runtime,
                const CAMPAIGNMISSIONDEFINITION& definition, bool forced) {
  // A placeholder is replaced in any script; forced replaces the text of these three action kinds
  // whatever it says. A mission without a radio call uses its briefing. Texts are cut to the
  // script's limit in bytes.
  if (action.KIND == MISSIONACTIONDIALOGUE && (forced || action.TEXT == "@radio")) {
    action.TEXT = VDFIRSTBYTES(definition.RADIOCALL.empty() ? definition.BRIEFING : definition.RADIOCALL,
                             MISSIONSCRIPTMAXTEXT);
  } else if (action.KIND == MISSIONACTIONSETOBJECTIVE && (forced || action.TEXT == "@objective")) {
    // An action whose index names no objective keeps the text it had.
    if (action.A >= 0 && action.A < runtime.OBJECTIVECOUNT && action.A < CAMPAIGNMISSIONMAXOBJECTIVES)
      action.TEXT = VDFIRSTBYTES(runtime.OBJECTIVES[action.A].TEXT, MISSIONSCRIPTMAXTEXT);
  } else if (action.KIND == MISSIONACTIONCOMPLETE && (forced || action.TEXT == "@outcome")) {
    action.TEXT = VDFIRSTBYTES(definition.DEBRIEF, MISSIONSCRIPTMAXTEXT);
  }
}

}  // namespace

int64_t CAMPAIGNMISSIONBUNDLESECTION(std::string_view bundle, int64_t mission, std::string& text) {
  text.clear();
  if (mission < 0 || mission >= CAMPAIGNMISSIONCOUNT) return 0;
  const std::string marker = std::string(MARKERPREFIX) + std::to_string(mission);
  size_t line = 0;
  while (line < bundle.size()) {
    const size_t feed = bundle.find('\n', line);
    const size_t end = feed == std::string_view::npos ? bundle.size() : feed;
    // The whole trimmed line is compared, so looking for mission 1 does not stop at the marker of
    // mission 12.
    if (trimSpaces(bundle.substr(line, end - line)) == marker) {
      // A marker without a line feed, or whose line feed ends the file, opens no section.
      if (feed == std::string_view::npos || feed + 1 == bundle.size()) return 0;
      const size_t start = feed + 1;
      size_t stop = bundle.size();
      // The end test looks at line starts without trimming, so an indented marker does not close a
      // section. In "# mission=1\nA\n# mission=2\nB", the section of mission 1 starts at byte 12
      // and stops at 14, giving "A\n". Two markers in a row give an empty section that is still
      // reported as found.
      for (size_t at = start; at < bundle.size();) {
        if (bundle.substr(at, MARKERPREFIX.size()) == MARKERPREFIX) {
          stop = at;
          break;
        }
        const size_t next = bundle.find('\n', at);
        if (next == std::string_view::npos) break;
        at = next + 1;
      }
      text.assign(bundle.substr(start, stop - start));
      return -1;
    }
    if (feed == std::string_view::npos) break;
    line = feed + 1;
  }
  return 0;
}

int64_t CAMPAIGNMISSIONREADBUNDLEDSCRIPT(int64_t mission, std::string& text) {
  text.clear();
  if (mission < 0 || mission >= CAMPAIGNMISSIONCOUNT) return 0;
  std::vector<uint8_t> bytes;
  if (!ATOMICFILEREAD(CONTENTLIBRARYCAMPAIGNSCRIPTPATH(), CAMPAIGNSCRIPTBUNDLELIMIT, bytes)) return 0;
  if (bytes.empty()) return 0;
  // The view borrows from bytes, which is why the section is copied into text before this function
  // returns.
  const std::string_view bundle(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return CAMPAIGNMISSIONBUNDLESECTION(bundle, mission, text);
}

int64_t CAMPAIGNMISSIONAPPLYDESIGN(CAMPAIGNMISSIONRUNTIME& runtime) {
  auto design = std::make_unique<CAMPAIGNMISSIONDESIGN>();
  // A mission without a design, or with design id 0, is a success that leaves the runtime's
  // objectives as they are.
  if (CAMPAIGNCATALOGMISSIONDESIGN(runtime.FACTION, runtime.MISSION, *design) == 0 || design->DESIGNID == 0) return -1;
  const int64_t fleet = runtime.FLEETCOUNT;
  // Every order is checked before anything is written, so a refusal changes nothing.
  for (int64_t j = 0; j < 3; ++j) {
    const CAMPAIGNDESIGNORDER& order = design->ORDERS[j];
    if (order.KIND == CAMPAIGNORDERNONE) continue;
    // Order j rewrites objective j, so the mission must already have that objective.
    if (j >= runtime.OBJECTIVECOUNT || j >= CAMPAIGNMISSIONMAXOBJECTIVES) return 0;
    // Ship numbers in a design count from 1, with 0 for none, so a value equal to the fleet size
    // is still valid.
    if (order.ACTINGSHIP > fleet || order.KEPTSHIP > fleet || order.DISTINCTSHIPS > fleet) return 0;
    if (orderEventKind(order.KIND) == 0) return 0;
  }
  if (design->OPPONENTCOUNT < 0 || design->OPPONENTCOUNT > 2) return 0;

  runtime.DESIGNID = design->DESIGNID;
  runtime.SCENEORDER = design->SCENEORDER;
  runtime.HIDDENSITEMASK = design->HIDDENSITEMASK;
  runtime.OPPONENTSWITHSCENE = design->OPPONENTSWITHSCENE;
  runtime.SCENETEXT = design->SCENETEXT;
  runtime.PICKUPWATCHES = design->PICKUPWATCHES;
  runtime.PICKUPEXPIRYTEXT = design->PICKUPEXPIRYTEXT;
  runtime.VARIANT = design->VARIANT;
  runtime.OPPONENTCOUNT = design->OPPONENTCOUNT;
  // The count was checked against 2 above, which keeps this copy inside the design's opponents.
  for (int64_t o = 0; o < design->OPPONENTCOUNT; ++o) runtime.OPPONENTORDER[o] = design->OPPONENTS[o].BOUNDORDER;

  const std::string& site1 = design->SITES[0].NAME;
  const std::string& site2 = design->SITES[1].NAME;
  for (int64_t j = 0; j < 3; ++j) {
    const CAMPAIGNDESIGNORDER& order = design->ORDERS[j];
    if (order.KIND == CAMPAIGNORDERNONE) continue;
    int64_t target = -1;
    std::string name;
    // World objects are numbered fleet first, then sites, then opponents. With a fleet of 3 and 2
    // sites, the second site is object 4 and the second opponent is 3 + 2 + 1 = 6. The subtraction
    // needs the second target constant to be one above the first. An order with any other target
    // keeps -1 and an empty name.
    if (order.TARGET == CAMPAIGNTARGETFIRSTOPPONENT || order.TARGET == CAMPAIGNTARGETSECONDOPPONENT) {
      const int64_t opponent = order.TARGET - CAMPAIGNTARGETFIRSTOPPONENT;
      target = fleet + runtime.SITECOUNT + opponent;
      name = design->OPPONENTS[opponent].NAME;
    } else if (order.TARGET == CAMPAIGNTARGETFIRSTSITE || order.TARGET == CAMPAIGNTARGETSECONDSITE) {
      const int64_t site = order.TARGET - CAMPAIGNTARGETFIRSTSITE;
      target = fleet + site;
      name = CAMPAIGNGETMISSIONCONTACTROLE(runtime.MISSION, site, runtime.FACTION);
    }
    const int64_t nextOrder = j < 2 ? design->ORDERS[j + 1].KIND : 0;
    std::string text = orderText(order.KIND, name, order.COUNT, site1, site2, nextOrder);
    if (order.ACTINGSHIP > 0) {
      // SOLOSHIP changes only the ship named in the text; the ACTINGSHIP stored below still comes
      // from the order.
      const int64_t position = design->SOLOSHIP != 0 ? design->SOLOSHIP - 1 : order.ACTINGSHIP - 1;
      text += " with " + CAMPAIGNGETFLEETSHIPNAME(runtime.MISSION, position, runtime.FACTION);
    }
    text += ".";
    if (order.DISTINCTSHIPS > 1) text += " Use " + std::to_string(order.DISTINCTSHIPS) + " different ships.";
    if (order.KEPTSHIP > 0) {
      const std::string kept = CAMPAIGNGETFLEETSHIPNAME(runtime.MISSION, order.KEPTSHIP - 1, runtime.FACTION);
      // A baseline order keeps its second ship at the other site for COUNT turn changes, while the
      // other orders keep it inside the same circle.
      if (order.KIND == CAMPAIGNORDERBASELINE)
        text += " Keep " + kept + " at " + site2 + " for " + std::to_string(order.COUNT) + " turn changes.";
      else
        text += " Keep " + kept + " inside the circle.";
    }
    // Protecting the target of a recovery is what arms the weapons hold in
    // CAMPAIGNCHECKATTACKORDERS.
    if (order.KIND == CAMPAIGNORDERRECOVER) runtime.PROTECTEDOBJECT = target;
    // The objective keeps its id. It is copied first because the call below rewrites the slot it
    // is read from.
    const std::string id = runtime.OBJECTIVES[j].ID;
    CAMPAIGNMISSIONSETOBJECTIVE(runtime, j, id, text, orderEventKind(order.KIND), order.COUNT, target,
                                order.DISTINCTSHIPS);
    CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = runtime.OBJECTIVES[j];
    objective.ORDERKIND = order.KIND;
    // Ship numbers change from counting from 1 to counting from 0, so "none" becomes -1, which the
    // conduct checks skip.
    objective.ACTINGSHIP = order.ACTINGSHIP - 1;
    objective.KEPTSHIP = order.KEPTSHIP - 1;
    objective.RADIUS = order.RADIUS;
  }
  return -1;
}

int64_t CAMPAIGNMISSIONADDREVEAL(const CAMPAIGNMISSIONRUNTIME& runtime, MISSIONSCRIPT& script) {
  if (runtime.SCENEORDER == 0) return -1;
  // The rule is assembled on a copy, so a script that runs out of room halfway is left as it was.
  MISSIONSCRIPT trial = script;
  int64_t rule = -1;
  if (MISSIONSCRIPTADDRULE(trial, "campaign.reveal", MISSIONTRIGGEROBJECTIVECHANGED, MISSIONRULEONCE, rule) == 0)
    return 0;
  // SCENEORDER counts from 1, with 0 for no scene, so the condition watches objective SCENEORDER -
  // 1.
  if (MISSIONSCRIPTADDCONDITION(trial, rule, MISSIONCONDITIONOBJECTIVESTATE, runtime.SCENEORDER - 1, 2) == 0) return 0;
  if (MISSIONSCRIPTADDACTION(trial, rule, MISSIONACTIONDIALOGUE, 0, 0, runtime.SCENETEXT) == 0) return 0;
  for (int64_t k = 0; k < runtime.SITECOUNT; ++k) {
    // Only the hidden sites need activating. With a fleet of 3, 2 sites and a mask of 0b10, the
    // rule activates object 4.
    if ((runtime.HIDDENSITEMASK & (int64_t{1} << k)) == 0) continue;
    if (MISSIONSCRIPTADDACTION(trial, rule, MISSIONACTIONACTIVATEOBJECT, runtime.FLEETCOUNT + k, 0, "") == 0) return 0;
  }
  // Opponents tied to the scene change their relationship in the same rule, so they turn when the
  // hidden sites appear.
  if (runtime.OPPONENTSWITHSCENE != 0) {
    for (int64_t j = 0; j < runtime.OPPONENTCOUNT; ++j) {
      const int64_t object = runtime.FLEETCOUNT + runtime.SITECOUNT + j;
      if (MISSIONSCRIPTADDACTION(trial, rule, MISSIONACTIONCHANGERELATIONSHIP, object, 1, "") == 0) return 0;
    }
  }
  script = std::move(trial);
  return -1;
}

int64_t CAMPAIGNMISSIONBUILDSCRIPT(CAMPAIGNMISSIONRUNTIME& runtime) {
  CAMPAIGNMISSIONDEFINITION definition;
  if (CAMPAIGNGETMISSIONFORFACTION(runtime.FACTION, runtime.MISSION, definition) == 0) return 0;
  auto script = std::make_unique<MISSIONSCRIPT>();
  bool fromBundle = true;
  std::string text;
  // The player's script must parse and hold at least one rule. Otherwise the bundle is used, and a
  // failure there ends the build.
  if (CAMPAIGNCATALOGPLAYERSCRIPT(runtime.FACTION, runtime.MISSION, text) != 0 &&
      MISSIONSCRIPTPARSE(*script, text) != 0 && script->RULECOUNT >= 1) {
    fromBundle = false;
  }
  if (fromBundle) {
    // Starts afresh, whatever the attempt with the player's script left behind.
    MISSIONSCRIPTINITIALIZE(*script);
    if (CAMPAIGNMISSIONREADBUNDLEDSCRIPT(runtime.MISSION, text) == 0) return 0;
    if (MISSIONSCRIPTPARSE(*script, text) == 0 || script->RULECOUNT < 1) return 0;
  }
  // Bundle texts are overwritten wholesale only for a faction other than the service one whose
  // mission has no radio call. In a player's script just the placeholders are filled.
  const bool forced = fromBundle && definition.RADIOCALL.empty() && runtime.FACTION != CAMPAIGNFACTIONSERVICE;
  for (int64_t r = 0; r < script->RULECOUNT; ++r) {
    MISSIONSCRIPTRULE& rule = script->RULES[r];
    for (int64_t a = 0; a < rule.ACTIONCOUNT && a < MISSIONSCRIPTMAXACTIONS; ++a)
      fillAction(rule.ACTIONS[a], runtime, definition, forced);
  }
  // The reveal rule is added after the filling. Added earlier, its scene text would be a dialogue
  // action like any other, and a forced filling would replace it.
  if (CAMPAIGNMISSIONADDREVEAL(runtime, *script) == 0) return 0;
  if (MISSIONSCRIPTVALIDATE(*script) == 0) return 0;
  // The runtime gets the script only now, so a refusal at any step above leaves its old one in
  // place.
  MISSIONSCRIPTSHAREDSET(runtime.SCRIPT, *script);
  return -1;
}
