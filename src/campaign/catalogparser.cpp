// The catalog's line parsers and cross checks. A line is checked whole into a
// local record, and only a line that passes reaches the catalog.
#include "campaign/catalogparser.h"

#include <cstring>

#include "campaign/factiontables.h"

namespace {

// These are the limits of a signed 32-bit integer. Values are held in 64 bits while parsing, so a
// number just past either limit can still be represented and compared.
constexpr int64_t INTEGERLOWEST = -2147483648LL;
constexpr int64_t INTEGERHIGHEST = 2147483647LL;

struct KEYWORD {
  const char* WORD;
  int64_t KIND;
};

constexpr KEYWORD SITEKEYWORDS[] = {
    {"marker", CAMPAIGNSITEMARKER}, {"port", CAMPAIGNSITEPORT}, {"debris", CAMPAIGNSITEDEBRIS},
    {"craft", CAMPAIGNSITECRAFT}};
constexpr KEYWORD OPPONENTKEYWORDS[] = {
    {"picket", CAMPAIGNOPPONENTPICKET}, {"guard", CAMPAIGNOPPONENTGUARD}, {"pursuit", CAMPAIGNOPPONENTPURSUIT}};
// A new word here also needs a case in orderKindRulesHold, whose default refuses any kind it does
// not list.
constexpr KEYWORD ORDERKEYWORDS[] = {
    {"station", CAMPAIGNORDERSTATION},          {"scan", CAMPAIGNORDERSCAN},
    {"call", CAMPAIGNORDERCALL},                {"reply", CAMPAIGNORDERREPLY},
    {"tow", CAMPAIGNORDERTOW},                  {"transfer", CAMPAIGNORDERTRANSFER},
    {"repair", CAMPAIGNORDERREPAIR},            {"dock", CAMPAIGNORDERDOCK},
    {"screen", CAMPAIGNORDERSCREEN},            {"withstand", CAMPAIGNORDERWITHSTAND},
    {"repel", CAMPAIGNORDERREPEL},              {"recover", CAMPAIGNORDERRECOVER},
    {"baseline", CAMPAIGNORDERBASELINE},        {"first_berth", CAMPAIGNORDERFIRSTBERTH},
    {"other_berth", CAMPAIGNORDEROTHERBERTH},   {"deliver_tow", CAMPAIGNORDERDELIVERTOW},
    {"port_service", CAMPAIGNORDERPORTSERVICE},
};

// Scans the table in order and compares whole words. An unknown word gives 0, so no table entry
// may have kind 0, and the site and opponent parsers, which compare the result with their NONE
// constants, rely on those being 0 too.
template <size_t N>
int64_t keywordKind(const KEYWORD (&table)[N], std::string_view word) {
  for (const KEYWORD& entry : table)
    if (word == entry.WORD) return entry.KIND;
  return 0;
}

// An integer field within [lowest, highest].
bool integerIn(std::string_view text, int64_t lowest, int64_t highest, int64_t& out) {
  // The range is tested after the parse has written `out`, so a number that is well formed but out
  // of range stays in `out` when this returns false. Callers must drop the record on failure.
  return CAMPAIGNCATALOGPARSEINTEGER(text, out) && out >= lowest && out <= highest;
}

bool inRange(int64_t value, int64_t lowest, int64_t highest) { return value >= lowest && value <= highest; }

// A text that may be empty where the format allows it, else text(maximum).
bool optionalText(std::string_view text, int64_t maximum) {
  return text.empty() || CAMPAIGNCATALOGTEXTISVALID(text, maximum);
}

// With one site only the first site's number passes; with two, the next one does as well. Other
// code indexes SITES by target - 1, so the first site's target has to be 1.
bool isSiteTarget(int64_t target, int64_t siteCount) {
  return inRange(target, CAMPAIGNTARGETFIRSTSITE, CAMPAIGNTARGETFIRSTSITE + siteCount - 1);
}
// With no opponents the range is empty and every target fails. orderFitsDesign indexes OPPONENTS
// by target - 3, so the first opponent's target has to be 3.
bool isOpponentTarget(int64_t target, int64_t opponentCount) {
  return inRange(target, CAMPAIGNTARGETFIRSTOPPONENT, CAMPAIGNTARGETFIRSTOPPONENT + opponentCount - 1);
}

// The per-kind rules of an order; the general ones are checked before.
bool orderKindRulesHold(const CAMPAIGNDESIGNORDER& o, int64_t sites, int64_t opponents) {
  // Each case narrows the general ranges that CAMPAIGNCATALOGPARSEDESIGNORDER has already applied.
  // A scan with COUNT 4, for instance, passes the general 1..32 but fails here, where 3 is the
  // most.
  switch (o.KIND) {
    case CAMPAIGNORDERREPAIR:
      return o.TARGET == CAMPAIGNTARGETNONE && o.ACTINGSHIP == 0 && o.KEPTSHIP == 0 && o.DISTINCTSHIPS == 0;
    case CAMPAIGNORDERREPEL:
      return isOpponentTarget(o.TARGET, opponents) && o.ACTINGSHIP == 0 && o.KEPTSHIP == 0 && o.RADIUS == 0 &&
             o.DISTINCTSHIPS == 0;
    // With exactly one opponent in the design, the target can only be OPPONENTS[0], which is the
    // entry orderFitsDesign then inspects.
    case CAMPAIGNORDERRECOVER:
      return opponents == 1 && o.TARGET == CAMPAIGNTARGETFIRSTOPPONENT && o.ACTINGSHIP >= 1 && o.KEPTSHIP == 0 && o.RADIUS >= 1 &&
             o.DISTINCTSHIPS == 0 && o.COUNT >= 2;
    case CAMPAIGNORDERBASELINE:
      return sites == 2 && o.TARGET == CAMPAIGNTARGETFIRSTSITE && o.ACTINGSHIP >= 1 && o.KEPTSHIP >= 1 && o.RADIUS >= 1 &&
             o.DISTINCTSHIPS == 0;
    case CAMPAIGNORDERDELIVERTOW:
      return sites == 2 && o.TARGET == CAMPAIGNTARGETSECONDSITE && o.KEPTSHIP == 0 && o.RADIUS >= 1 && o.COUNT == 1 && o.DISTINCTSHIPS == 0;
    case CAMPAIGNORDERFIRSTBERTH:
    case CAMPAIGNORDEROTHERBERTH:
      return o.RADIUS >= 1 && sites == 2 && o.TARGET == CAMPAIGNTARGETNONE && o.ACTINGSHIP >= 1 && o.KEPTSHIP == 0 &&
             o.DISTINCTSHIPS == 0 && o.COUNT == 1;
    case CAMPAIGNORDERPORTSERVICE:
      return o.RADIUS == 0 && sites == 2 && o.TARGET == CAMPAIGNTARGETNONE && o.ACTINGSHIP >= 1 && o.KEPTSHIP == 0 &&
             o.DISTINCTSHIPS == 0 && o.COUNT == 1;
    case CAMPAIGNORDERWITHSTAND:
      return o.ACTINGSHIP == 0 && o.KEPTSHIP == 0 && o.RADIUS == 0 && isSiteTarget(o.TARGET, sites);
    case CAMPAIGNORDERSTATION:
    case CAMPAIGNORDERSCREEN:
      return o.RADIUS >= 1 && isSiteTarget(o.TARGET, sites);
    case CAMPAIGNORDERSCAN:
      return o.COUNT <= 3 && isSiteTarget(o.TARGET, sites);
    case CAMPAIGNORDERCALL:
    case CAMPAIGNORDERREPLY:
    case CAMPAIGNORDERTOW:
    case CAMPAIGNORDERDOCK:
      return o.COUNT == 1 && isSiteTarget(o.TARGET, sites);
    // A transfer may go to a site or to an opponent, but a kept ship is allowed only with a site.
    case CAMPAIGNORDERTRANSFER:
      return o.COUNT == 1 &&
             (isSiteTarget(o.TARGET, sites) || (isOpponentTarget(o.TARGET, opponents) && o.KEPTSHIP == 0));
    default:
      return false;
  }
}

// Bit 0 of the mask stands for target 1 and bit 1 for target 2, so mask 2 hides only the second
// site. The site test must come first: a target of 0 would otherwise shift by -1, which is
// undefined.
bool siteIsHidden(const CAMPAIGNMISSIONDESIGN& design, int64_t target, int64_t siteCount) {
  return isSiteTarget(target, siteCount) && (design.HIDDENSITEMASK & (int64_t{1} << (target - 1))) != 0;
}

// The cross checks of order k (1-based) against the design around it, once
// the order itself has parsed.
bool orderFitsDesign(CAMPAIGNMISSIONDESIGN& design, int64_t k, int64_t siteCount) {
  // ORDERS is indexed from 0 while k counts from 1, so order k sits at k - 1 and the one before it
  // at k - 2. The first order has no predecessor, and the checks below test for null before
  // reading it.
  const CAMPAIGNDESIGNORDER& order = design.ORDERS[k - 1];
  const CAMPAIGNDESIGNORDER* previous = k >= 2 ? &design.ORDERS[k - 2] : nullptr;
  const CAMPAIGNDESIGNSITE* sites = design.SITES;
  // SCENEORDER is the number of orders that come before the scene. With SCENEORDER 1 and mask 2,
  // order 1 may not target site 2, but orders 2 and 3 may. With 0 this block never runs.
  if (k <= design.SCENEORDER) {
    // Before the scene the hidden sites are not on the map yet.
    if (siteIsHidden(design, order.TARGET, siteCount)) return false;
    // These two kinds need both sites but name only one as their target, so the target test above
    // would miss the other being hidden. Any hidden site therefore rules them out before the
    // scene.
    if ((order.KIND == CAMPAIGNORDERBASELINE || order.KIND == CAMPAIGNORDERDELIVERTOW) && design.HIDDENSITEMASK != 0)
      return false;
  }
  // A recover order must come straight after a transfer to the same opponent, that opponent must
  // be a guard, and it may not be one that arrives with the scene.
  if (order.KIND == CAMPAIGNORDERRECOVER) {
    if (previous == nullptr || design.OPPONENTSWITHSCENE != 0) return false;
    if (design.OPPONENTS[0].KIND != CAMPAIGNOPPONENTGUARD) return false;
    if (previous->KIND != CAMPAIGNORDERTRANSFER || previous->TARGET != order.TARGET) return false;
  }
  // Binds the opponent to this order by its 0-based index, which is why the design is not const
  // here. Order 3 with target 4 sets OPPONENTS[1].BOUNDORDER to 2. A second order for the same
  // opponent finds a value other than -1 and is refused; CAMPAIGNCATALOGPARSEDESIGN later refuses
  // any opponent left at -1.
  if (order.KIND == CAMPAIGNORDERREPEL || order.KIND == CAMPAIGNORDERRECOVER) {
    CAMPAIGNDESIGNOPPONENT& opponent = design.OPPONENTS[order.TARGET - 3];
    if (opponent.BOUNDORDER != -1) return false;
    opponent.BOUNDORDER = k - 1;
  }
  // The berth and port service orders carry no target, so the hidden-site test above cannot catch
  // them. Both sites must be ports and neither may be hidden, even when the order comes after the
  // scene.
  if (order.KIND == CAMPAIGNORDERFIRSTBERTH || order.KIND == CAMPAIGNORDEROTHERBERTH ||
      order.KIND == CAMPAIGNORDERPORTSERVICE) {
    if (sites[0].KIND != CAMPAIGNSITEPORT || sites[1].KIND != CAMPAIGNSITEPORT || design.HIDDENSITEMASK != 0)
      return false;
    // This is the backward half of the pairing; the forward half, that a first berth is followed
    // by one of these two, is checked in CAMPAIGNCATALOGPARSEDESIGN once all orders are known.
    if (order.KIND != CAMPAIGNORDERFIRSTBERTH && (previous == nullptr || previous->KIND != CAMPAIGNORDERFIRSTBERTH))
      return false;
  }
  if (order.KIND == CAMPAIGNORDERDELIVERTOW) {
    if (sites[0].KIND != CAMPAIGNSITEMARKER || sites[1].KIND != CAMPAIGNSITECRAFT) return false;
    const double dx = static_cast<double>(sites[1].X - sites[0].X);
    const double dy = static_cast<double>(sites[1].Y - sites[0].Y);
    const double radius = static_cast<double>(order.RADIUS);
    // Compares squared distances, so no root is needed. Sites 300 apart in X and 400 in Y are 500
    // apart: a radius of 499 passes, while 500 is refused because the distance must be strictly
    // greater.
    if (!(dx * dx + dy * dy > radius * radius)) return false;
  }
  // The index is in range here and in the next line because orderKindRulesHold has already
  // required a site target for dock and tow.
  if (order.KIND == CAMPAIGNORDERDOCK && sites[order.TARGET - 1].KIND != CAMPAIGNSITEPORT) return false;
  if (order.KIND == CAMPAIGNORDERTOW && sites[order.TARGET - 1].KIND != CAMPAIGNSITEDEBRIS) return false;
  return true;
}

}  // namespace

// Empty fields count: "a||b" has three, a trailing separator adds an empty last one, and empty
// text is a single empty field. On failure `fields` may be partly filled, which lets callers retry
// with another count and simply overwrite it.
int64_t CAMPAIGNCATALOGSPLITLINE(std::string_view text, std::string_view* fields, int64_t n, char separator) {
  if (n < 1 || fields == nullptr) return 0;
  int64_t found = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    // Tested before the store, so a surplus field is never written past the end of the caller's
    // array.
    if (found == n) return 0;  // more fields than asked for
    fields[found++] = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return found == n ? -1 : 0;
}

int64_t CAMPAIGNCATALOGPARSEINTEGER(std::string_view text, int64_t& out) {
  out = 0;
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty()) return 0;
  int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    // Leading zeros may run long; a value past 32 bits stops growing here so
    // it cannot overflow, and is refused below.
    if (value <= INTEGERHIGHEST + 1) value = value * 10 + (c - '0');
  }
  // The sign is applied after the digits, so the loop has to let 2147483648 through: with a minus
  // it is the lowest allowed value, without one the next line refuses it. For "99999999999" the
  // value stops growing at 9999999999 and is refused.
  if (negative) value = -value;
  if (value < INTEGERLOWEST || value > INTEGERHIGHEST) return 0;
  out = value;
  return -1;
}

// The limit counts bytes. "~" is byte 126 and passes, so it is the splitting at "~", not this
// check, that keeps it out of sub-fields.
int64_t CAMPAIGNCATALOGTEXTISVALID(std::string_view text, int64_t maximum) {
  if (text.empty() || static_cast<int64_t>(text.size()) > maximum) return 0;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126 || byte == '|') return 0;
  }
  return -1;
}

int64_t CAMPAIGNCATALOGEXPECTEDFLEETCOUNT(int64_t mission) { return CAMPAIGNGETFLEETCOUNT(mission); }

// Missions 0..5 give 0, 6..11 give 1, 12..17 give 2, 18..20 give 3, 21 and 22 give 4, and 23 gives
// 5. A mission out of range also gives 0, the same as a valid early one, so the caller has to
// check the range itself.
int64_t CAMPAIGNCATALOGEXPECTEDRANK(int64_t mission) {
  if (mission < 0 || mission >= CAMPAIGNMISSIONCOUNT) return 0;
  if (mission <= 5) return 0;
  if (mission <= 11) return 1;
  if (mission <= 17) return 2;
  if (mission <= 20) return 3;
  if (mission <= 22) return 4;
  return 5;
}

int64_t CAMPAIGNCATALOGPARSEHEADER(std::string_view line, int64_t& version, int64_t& factionCount) {
  std::string_view f[4];
  if (!CAMPAIGNCATALOGSPLITLINE(line, f, 4, '|') || f[0] != "VDCC") return 0;
  int64_t parsedVersion = 0;
  if (!integerIn(f[1], 2, 4, parsedVersion)) return 0;
  // Written before the remaining fields are checked, so a line refused further on has still
  // changed `version`. A version outside 2..4 leaves it as it was.
  version = parsedVersion;
  int64_t count = 0;
  if (!CAMPAIGNCATALOGPARSEINTEGER(f[2], count)) return 0;
  factionCount = count;
  // A catalog with a single faction is accepted in version 4 only: "VDCC|4|1|24" passes and
  // "VDCC|3|1|24" does not.
  if (count != CAMPAIGNFACTIONCOUNT && !(count == 1 && parsedVersion == 4)) return 0;
  int64_t missions = 0;
  return CAMPAIGNCATALOGPARSEINTEGER(f[3], missions) && missions == CAMPAIGNMISSIONCOUNT ? -1 : 0;
}

int64_t CAMPAIGNCATALOGPARSEPROFILE(CAMPAIGNCONTENTCATALOG& catalog, std::string_view line) {
  std::string_view f[11];
  if (!CAMPAIGNCATALOGSPLITLINE(line, f, 11, '|') || f[0] != "P") return 0;
  int64_t faction = 0;
  // The range test has to come first, as it keeps the index into PROFILEPRESENT within the table.
  if (!integerIn(f[1], 0, CAMPAIGNFACTIONCOUNT - 1, faction) || catalog.PROFILEPRESENT[faction]) return 0;
  int64_t tier = 0;
  if (!CAMPAIGNCATALOGPARSEINTEGER(f[7], tier) || tier != faction + 1) return 0;
  // Field 7 is the tier, already checked as a number. The limit table is indexed by field number,
  // so its entries must stay in step with the line's layout.
  for (int i = 2; i < 11; ++i)
    if (i != 7 && !CAMPAIGNCATALOGTEXTISVALID(f[i], CAMPAIGNPROFILETEXTLIMIT[i])) return 0;
  CAMPAIGNFACTIONPROFILE& profile = catalog.PROFILES[faction];
  profile.KEY = f[2];
  profile.CAMPAIGNNAME = f[3];
  profile.PROTAGONIST = f[4];
  profile.ORGANIZATION = f[5];
  profile.STORYTITLE = f[6];
  profile.TIER = tier;
  profile.COMPLEXITYLABEL = f[8];
  profile.SPECIALIZATION = f[9];
  profile.BACKSTORY = f[10];
  catalog.PROFILEPRESENT[faction] = -1;
  return -1;
}

int64_t CAMPAIGNCATALOGPARSEMISSION(CAMPAIGNCONTENTCATALOG& catalog, std::string_view line, int64_t fieldCount,
                                    int64_t allowEmptyTail) {
  // Besides naming the two formats, this keeps the split within the 13 entries of `f`.
  if (fieldCount != 13 && fieldCount != 11) return 0;
  std::string_view f[13];
  if (!CAMPAIGNCATALOGSPLITLINE(line, f, fieldCount, '|') || f[0] != "M") return 0;
  int64_t faction = 0;
  int64_t mission = 0;
  if (!integerIn(f[1], 0, CAMPAIGNFACTIONCOUNT - 1, faction)) return 0;
  if (!integerIn(f[2], 0, CAMPAIGNMISSIONCOUNT - 1, mission)) return 0;
  const int64_t slot = CAMPAIGNCATALOGSLOT(faction, mission);
  if (catalog.MISSIONPRESENT[slot]) return 0;
  for (int i = 3; i < 7; ++i)
    if (!CAMPAIGNCATALOGTEXTISVALID(f[i], CAMPAIGNMISSIONTEXTLIMIT[i])) return 0;
  int64_t fleet = 0, rank = 0, mask = 0, training = 0;
  // Fleet count, rank and training are fixed by the mission number, so the line only confirms
  // them. Mission 5 must carry training -1 and mission 6 must carry 0.
  if (!CAMPAIGNCATALOGPARSEINTEGER(f[7], fleet) || fleet != CAMPAIGNCATALOGEXPECTEDFLEETCOUNT(mission)) return 0;
  if (!CAMPAIGNCATALOGPARSEINTEGER(f[8], rank) || rank != CAMPAIGNCATALOGEXPECTEDRANK(mission)) return 0;
  // Bit 0 must be set in every mask: 1 is the smallest that passes, and 6 fails because it is
  // even.
  if (!integerIn(f[9], 1, CAMPAIGNMECHANICSMASKHIGHEST, mask) || (mask & 1) == 0) return 0;
  if (!CAMPAIGNCATALOGPARSEINTEGER(f[10], training) || training != (mission <= 5 ? -1 : 0)) return 0;
  if (fieldCount == 13) {
    for (int i = 11; i < 13; ++i) {
      const int64_t limit = CAMPAIGNMISSIONTEXTLIMIT[i];
      const bool ok = allowEmptyTail ? optionalText(f[i], limit) : CAMPAIGNCATALOGTEXTISVALID(f[i], limit) != 0;
      if (!ok) return 0;
    }
  }
  CAMPAIGNMISSIONDEFINITION& definition = catalog.MISSIONS[slot];
  definition.KEY = f[3];
  definition.TITLE = f[4];
  definition.STORYCONTEXT = f[5];
  definition.BRIEFING = f[6];
  definition.FLEETCOUNT = fleet;
  definition.RANKTIER = rank;
  definition.MECHANICSMASK = mask;
  definition.TRAINING = training;
  // An 11-field line has no debrief or radio call; both are set to empty so that text from a
  // replaced mission cannot remain in the slot.
  definition.DEBRIEF = fieldCount == 13 ? f[11] : std::string_view();
  definition.RADIOCALL = fieldCount == 13 ? f[12] : std::string_view();
  catalog.MISSIONPRESENT[slot] = -1;
  return -1;
}

// Empty text succeeds and leaves a blank site. NAME is set only after every other check, so a
// non-empty name marks a site that is really there, and the design and scene parsers test for
// exactly that.
int64_t CAMPAIGNCATALOGPARSEDESIGNSITE(std::string_view text, CAMPAIGNDESIGNSITE& site) {
  site = CAMPAIGNDESIGNSITE{};
  if (text.empty()) return -1;
  std::string_view f[4];
  if (!CAMPAIGNCATALOGSPLITLINE(text, f, 4, '~') || !CAMPAIGNCATALOGTEXTISVALID(f[0], 48)) return 0;
  if (!integerIn(f[1], 0, 1000, site.X) || !integerIn(f[2], 0, 480, site.Y)) return 0;
  site.KIND = keywordKind(SITEKEYWORDS, f[3]);
  if (site.KIND == CAMPAIGNSITENONE) return 0;
  site.NAME = f[0];
  return -1;
}

// Unlike a site, empty text fails here, since it splits into one field; the caller skips empty
// opponent fields itself. The five-field form is tried first, and the sixth field, when given, is
// the deployables count.
int64_t CAMPAIGNCATALOGPARSEOPPONENT(std::string_view text, CAMPAIGNDESIGNOPPONENT& opponent) {
  opponent = CAMPAIGNDESIGNOPPONENT{};
  std::string_view f[6];
  int64_t fields = 5;
  if (!CAMPAIGNCATALOGSPLITLINE(text, f, 5, '~')) {
    if (!CAMPAIGNCATALOGSPLITLINE(text, f, 6, '~')) return 0;
    fields = 6;
  }
  if (!CAMPAIGNCATALOGTEXTISVALID(f[0], 48)) return 0;
  if (!integerIn(f[1], 0, 1000, opponent.X) || !integerIn(f[2], 0, 480, opponent.Y) ||
      !integerIn(f[3], 2, 18, opponent.PHOTONSTRENGTH))
    return 0;
  opponent.KIND = keywordKind(OPPONENTKEYWORDS, f[4]);
  if (opponent.KIND == CAMPAIGNOPPONENTNONE) return 0;
  // -1 records that the line gave no count, which stays distinct from a written 0.
  opponent.DEPLOYABLES = -1;
  if (fields == 6 && !integerIn(f[5], 0, 6, opponent.DEPLOYABLES)) return 0;
  opponent.NAME = f[0];
  opponent.BOUNDORDER = -1;
  return -1;
}

int64_t CAMPAIGNCATALOGPARSEDESIGNORDER(std::string_view text, CAMPAIGNDESIGNORDER& order, int64_t siteCount,
                                        int64_t shipLimit, int64_t opponentCount) {
  order = CAMPAIGNDESIGNORDER{};
  if (text.empty()) return -1;
  std::string_view f[7];
  if (!CAMPAIGNCATALOGSPLITLINE(text, f, 7, '~')) return 0;
  const int64_t kind = keywordKind(ORDERKEYWORDS, f[0]);
  if (kind == 0) return 0;
  // The pointers follow the order of the fields after the keyword. "tow~1~2~0~0~0~0" gives COUNT
  // 1, TARGET 2 and zeros for the rest.
  int64_t* values[6] = {&order.COUNT, &order.TARGET, &order.ACTINGSHIP, &order.KEPTSHIP, &order.RADIUS,
                        &order.DISTINCTSHIPS};
  for (int i = 0; i < 6; ++i)
    if (!CAMPAIGNCATALOGPARSEINTEGER(f[i + 1], *values[i])) return 0;
  order.KIND = kind;
  const CAMPAIGNDESIGNORDER& o = order;
  // The upper limit for ships comes from the caller. DISTINCTSHIPS may not exceed COUNT, so a
  // count of 2 with 3 distinct ships is refused.
  if (!inRange(o.COUNT, 1, 32) || !inRange(o.ACTINGSHIP, 0, shipLimit) || !inRange(o.KEPTSHIP, 0, shipLimit) ||
      !inRange(o.RADIUS, 0, 600) || !inRange(o.DISTINCTSHIPS, 0, shipLimit) || o.DISTINCTSHIPS > o.COUNT)
    return 0;
  // A kept ship must differ from the acting ship and needs a radius of at least 1. The next line
  // lets an order name its acting ship or ask for distinct ships, but not both.
  if (o.KEPTSHIP >= 1 && (o.KEPTSHIP == o.ACTINGSHIP || o.RADIUS < 1)) return 0;
  if (o.ACTINGSHIP >= 1 && o.DISTINCTSHIPS > 0) return 0;
  return orderKindRulesHold(o, siteCount, opponentCount) ? -1 : 0;
}

// Reads the sites and OPPONENTCOUNT already in `design`, so those must be parsed first. Empty text
// leaves the scene fields as they were. The seven-field form adds a pickup limit in watches and
// the text for its expiry.
int64_t CAMPAIGNCATALOGPARSESCENE(std::string_view text, CAMPAIGNMISSIONDESIGN& design, int64_t mission,
                                  int64_t fleetCount, int64_t siteCount, int64_t orderCount) {
  if (text.empty()) return -1;
  std::string_view f[7];
  if (!CAMPAIGNCATALOGSPLITLINE(text, f, 5, '~')) {
    if (!CAMPAIGNCATALOGSPLITLINE(text, f, 7, '~')) return 0;
    if (!integerIn(f[5], 1, 32, design.PICKUPWATCHES) || !CAMPAIGNCATALOGTEXTISVALID(f[6], 192)) return 0;
    design.PICKUPEXPIRYTEXT = f[6];
  }
  if (!integerIn(f[0], 0, fleetCount, design.SOLOSHIP)) return 0;
  if (design.SOLOSHIP >= 1 && (mission < 12 || fleetCount < 2)) return 0;
  // The upper limit of orderCount - 1 leaves at least one order after the scene: with three
  // orders, 0..2 is allowed. The mask on the next line has one bit per site, so 0..1 for one site
  // and 0..3 for two.
  if (!integerIn(f[1], 0, orderCount - 1, design.SCENEORDER)) return 0;
  if (!integerIn(f[2], 0, (int64_t{1} << siteCount) - 1, design.HIDDENSITEMASK)) return 0;
  if (!integerIn(f[3], 0, 1, design.OPPONENTSWITHSCENE)) return 0;
  // With SCENEORDER 0 there is no scene, so nothing may be hidden, held back or described. The
  // field can then still carry a solo ship or the pickup limit.
  if (design.SCENEORDER == 0)
    return design.HIDDENSITEMASK == 0 && design.OPPONENTSWITHSCENE == 0 && f[4].empty() ? -1 : 0;
  if (!CAMPAIGNCATALOGTEXTISVALID(f[4], 192)) return 0;
  if (design.OPPONENTSWITHSCENE == 1 && design.OPPONENTCOUNT < 1) return 0;
  for (int64_t s = 0; s < siteCount; ++s)
    if ((design.HIDDENSITEMASK & (int64_t{1} << s)) != 0 && design.SITES[s].NAME.empty()) return 0;
  design.SCENETEXT = f[4];
  return -1;
}

// Everything is gathered in a local design and copied to the catalog at the very end. Steps run in
// order of need rather than field order: sites and opponents, then the scene, then the orders,
// which depend on all three.
int64_t CAMPAIGNCATALOGPARSEDESIGN(CAMPAIGNCONTENTCATALOG& catalog, std::string_view line) {
  std::string_view f[12];
  if (!CAMPAIGNCATALOGSPLITLINE(line, f, 11, '|')) {
    if (!CAMPAIGNCATALOGSPLITLINE(line, f, 12, '|')) return 0;
  } else {
    f[11] = std::string_view();  // no scene field: the same as an empty one
  }
  if (f[0] != "D") return 0;
  CAMPAIGNMISSIONDESIGN design;
  int64_t faction = 0, mission = 0;
  if (!integerIn(f[1], 0, CAMPAIGNFACTIONCOUNT - 1, faction) || !integerIn(f[2], 0, CAMPAIGNMISSIONCOUNT - 1, mission) ||
      !integerIn(f[3], 0, 3, design.VARIANT))
    return 0;
  const int64_t slot = CAMPAIGNCATALOGSLOT(faction, mission);
  // The mission line must have been stored before its design, because its fleet count is used
  // below. A DESIGNID other than 0 marks the slot as taken.
  if (!catalog.MISSIONPRESENT[slot] || catalog.DESIGNS[slot].DESIGNID != 0) return 0;

  if (!CAMPAIGNCATALOGPARSEDESIGNSITE(f[4], design.SITES[0]) || !CAMPAIGNCATALOGPARSEDESIGNSITE(f[5], design.SITES[1]))
    return 0;
  // From mission 9 on two sites are counted even if the second field is empty; before that, only
  // if it is filled. Mission 8 with an empty second site has one, which also limits it to variants
  // 0 and 1.
  const int64_t siteCount = mission >= 9 || !design.SITES[1].NAME.empty() ? 2 : 1;
  if (siteCount == 1 && design.VARIANT > 1) return 0;

  // A second opponent without a first is refused, so the array has no gap and targets 3 and 4
  // match fields 6 and 7.
  if (f[6].empty() && !f[7].empty()) return 0;
  for (int i = 6; i <= 7; ++i) {
    if (f[i].empty()) continue;
    if (!CAMPAIGNCATALOGPARSEOPPONENT(f[i], design.OPPONENTS[design.OPPONENTCOUNT])) return 0;
    ++design.OPPONENTCOUNT;
  }

  const int64_t orderCount = mission == 2 || mission == 6 ? 2 : 3;
  if (!CAMPAIGNCATALOGPARSESCENE(f[11], design, mission, catalog.MISSIONS[slot].FLEETCOUNT, siteCount, orderCount))
    return 0;

  // With a solo ship, orders can name only ship 1. A solo ship or a scene also makes every order
  // mandatory, where otherwise an order field may be left empty.
  const int64_t shipLimit = design.SOLOSHIP != 0 ? 1 : 5;
  const bool everyOrderNeeded = design.SOLOSHIP >= 1 || design.SCENEORDER > 0;
  for (int64_t k = 1; k <= 3; ++k) {
    const std::string_view text = f[7 + k];
    if (k > orderCount) {
      if (!text.empty()) return 0;
      continue;
    }
    CAMPAIGNDESIGNORDER& order = design.ORDERS[k - 1];
    if (!CAMPAIGNCATALOGPARSEDESIGNORDER(text, order, siteCount, shipLimit, design.OPPONENTCOUNT)) return 0;
    if (order.KIND == CAMPAIGNORDERNONE) {
      if (everyOrderNeeded) return 0;
      continue;
    }
    if (!orderFitsDesign(design, k, siteCount)) return 0;
  }

  if (design.PICKUPWATCHES >= 1 && (orderCount != 3 || design.ORDERS[2].KIND != CAMPAIGNORDERTRANSFER)) return 0;
  // A second pass, because these rules look at the following order, which was not yet parsed in
  // the loop above. A transfer to an opponent must lead to a recover order; as the last order its
  // nextKind is 0 and it fails.
  for (int64_t k = 0; k < orderCount; ++k) {
    const CAMPAIGNDESIGNORDER& order = design.ORDERS[k];
    const int64_t nextKind = k + 1 < orderCount ? design.ORDERS[k + 1].KIND : 0;
    if (order.KIND == CAMPAIGNORDERTRANSFER && order.TARGET >= CAMPAIGNTARGETFIRSTOPPONENT && nextKind != CAMPAIGNORDERRECOVER) return 0;
    if (order.KIND == CAMPAIGNORDERFIRSTBERTH && nextKind != CAMPAIGNORDEROTHERBERTH &&
        nextKind != CAMPAIGNORDERPORTSERVICE)
      return 0;
  }
  for (int64_t i = 0; i < design.OPPONENTCOUNT; ++i) {
    const CAMPAIGNDESIGNOPPONENT& opponent = design.OPPONENTS[i];
    if (opponent.BOUNDORDER < 0) return 0;
    // BOUNDORDER counts from 0 and SCENEORDER is a number of orders, so they compare directly.
    // With SCENEORDER 1, an opponent bound to order 1 (index 0) is refused and one bound to order
    // 2 (index 1) passes.
    if (design.OPPONENTSWITHSCENE == 1 &&
        (opponent.KIND != CAMPAIGNOPPONENTGUARD || opponent.BOUNDORDER < design.SCENEORDER))
      return 0;
  }

  design.LINE = line;
  design.DESIGNID = CAMPAIGNCATALOGDESIGNID(line);
  catalog.DESIGNS[slot] = design;
  return -1;
}

int64_t CAMPAIGNCATALOGDESIGNID(std::string_view line) {
  int64_t h = 5381;
  // The mask keeps h below 2^31, so multiplying by 33 cannot overflow 64 bits. For the single byte
  // "D", 5381 * 33 is 177573, and the xor with 68 gives 177633.
  for (const char c : line) h = ((h * 33) ^ static_cast<unsigned char>(c)) & 0x7FFFFFFF;
  // Setting the lowest bit keeps the id away from 0, which marks a slot without a design. Hashes
  // that differ only in that bit become the same id.
  return h | 1;
}

int64_t CAMPAIGNCATALOGISCOMPLETE(const CAMPAIGNCONTENTCATALOG& catalog) {
  const int64_t factions = catalog.FACTIONCOUNT;
  if (factions < 0 || factions > CAMPAIGNFACTIONCOUNT) return 0;
  for (int64_t f = 0; f < factions; ++f) {
    if (!catalog.PROFILEPRESENT[f]) return 0;
    // A later faction without a profile is passed over here and refused when the outer loop
    // reaches it.
    for (int64_t later = f + 1; later < factions; ++later)
      if (catalog.PROFILEPRESENT[later] && catalog.PROFILES[later].KEY == catalog.PROFILES[f].KEY) return 0;
  }
  // Relies on slots being laid out faction by faction, so that the installed factions fill the
  // first ones. One faction means 24 slots and 276 key comparisons; 216 slots mean 23220.
  const int64_t slots = factions * CAMPAIGNMISSIONCOUNT;
  for (int64_t s = 0; s < slots; ++s)
    if (!catalog.MISSIONPRESENT[s]) return 0;
  // 216 keys at most: the pairwise comparison stays well within a load.
  for (int64_t s = 0; s < slots; ++s)
    for (int64_t later = s + 1; later < slots; ++later)
      if (catalog.MISSIONS[later].KEY == catalog.MISSIONS[s].KEY) return 0;
  return -1;
}
