// The review sentences are typed here once, by faction, in the two columns of
// an undamaged and a damaged return.
#include "campaign/missionperformance.h"

#include <algorithm>

#include "campaign/catalogrecords.h"
#include "campaign/factions.h"

namespace {

// Caps each of the two deductions in the score. Both at their cap take 30 from 100, which is
// exactly LOWESTSCORE.
constexpr int64_t CAPPEDTERM = 15;
constexpr int64_t LOWESTSCORE = 70;
// Picks the undamaged sentence for runs without a faction row: missions up to 5 get the exercise
// text, later ones the roster text.
constexpr int64_t LASTTRAININGMISSION = 5;

// The table below is indexed by faction minus one, so its rows must stay in faction order.
struct REVIEWROW {
  const char* UNDAMAGED;
  const char* DAMAGED;
};

// Factions 1..8; faction 0 (and any other) has its own rule below.
constexpr REVIEWROW REVIEWSENTENCES[8] = {
    {"The watch took the ship back in good order.", "The armorers have marked the plates that took the load."},
    {"The watch has signed its name to the record.",
     "Enter the damage in the log. The next keeper will want both sides of this account."},
    {"The landing crew can put the patch kit away.",
     "Give the riggers a look at that wing before you take it up again."},
    {"The house ledger shows the ship returned without a damage claim.",
     "Get the damage witnessed before the yard starts work."},
    {"The listeners have finished their watch. The channel is yours again.",
     "Leave the circuit open for the people who took the hit. They'll want a word."},
    {"The shift came in with a sound hull. Sign off and get warm.",
     "Mark the hits in chalk. The next shift needs to know where to look."},
    {"My damage reading is zero. I checked again after docking.",
     "I have kept the damage readings with the result. Both belong in the record."},
    {"No damage on the books. There's berth money left for the next passage.",
     "Set aside the yard fee before anyone divides the proceeds."},
};
// The adaptive faction's undamaged sentence speaks of docking; a return
// without a dock checks again before signing off instead.
constexpr int64_t DOCKINGREVIEWFACTION = CAMPAIGNFACTIONADAPTIVE;
// Stands in for the table's sentence when the DOCKS counter is 0.
constexpr const char* REVIEWUNDOCKED = "My damage reading is zero. I checked again before signing off.";
constexpr const char* REVIEWTRAINING = "The instructor has signed off on this exercise.";
constexpr const char* REVIEWROSTER = "Ship back on the roster. Dispatch can reach you here.";
constexpr const char* REVIEWREPAIRED = "Damage control got to work before the watch ended.";
constexpr const char* REVIEWDAMAGED = "The ship took damage. Allow the next watch power for repairs.";
constexpr const char* REVIEWFAILED = "Check which objective was still open before you retry.";

// Keeps the loops and index checks below inside the objective arrays, even when the stored count
// is out of range.
int64_t objectivesInUse(const CAMPAIGNMISSIONRUNTIME& runtime) {
  return std::clamp<int64_t>(runtime.OBJECTIVECOUNT, 0, CAMPAIGNMISSIONMAXOBJECTIVES);
}

// The sum of REQUIRED over the objectives in use, of one event kind or (-1)
// of all.
int64_t requiredSum(const CAMPAIGNMISSIONRUNTIME& runtime, int64_t eventKind) {
  int64_t sum = 0;
  for (int64_t i = 0; i < objectivesInUse(runtime); ++i)
    if (eventKind < 0 || runtime.OBJECTIVES[i].EVENTKIND == eventKind) sum += runtime.OBJECTIVES[i].REQUIRED;
  return sum;
}

// The counter an event of this kind adds one to; nullptr when it counts
// nowhere (damage is added apart).
int64_t* counterOfKind(CAMPAIGNMISSIONPERFORMANCE& p, int64_t kind) {
  // The pointer leads into the caller's record, so it is good only as long as that record is. Tow
  // locks and tractor events share one counter.
  switch (kind) {
    case GAMEEVENT_COMMAND: return &p.ACCEPTED;
    case GAMEEVENT_MOVED: return &p.MOVES;
    case GAMEEVENT_CONTINUED: return &p.TURNCHANGES;
    case GAMEEVENT_ENERGYALLOCATED: return &p.ALLOCATIONS;
    case GAMEEVENT_SCANSTAGE: return &p.SCANSTAGES;
    case GAMEEVENT_HAIL: return &p.HAILS;
    case GAMEEVENT_CHOICE: return &p.CHOICES;
    case GAMEEVENT_TOWLOCK:
    case GAMEEVENT_TRACTORED: return &p.TOWS;
    case GAMEEVENT_TRANSFERLOCK: return &p.TRANSFERS;
    case GAMEEVENT_REPAIRED: return &p.REPAIRS;
    case GAMEEVENT_DOCKED: return &p.DOCKS;
    default: return nullptr;
  }
}

}  // namespace

void CAMPAIGNMISSIONRESETPERFORMANCE(CAMPAIGNMISSIONPERFORMANCE& performance) {
  performance = CAMPAIGNMISSIONPERFORMANCE{};
}

int64_t CAMPAIGNMISSIONPERFORMANCEISVALID(const CAMPAIGNMISSIONPERFORMANCE& p) {
  const int64_t counters[] = {p.ACCEPTED,  p.MOVES, p.TURNCHANGES, p.ALLOCATIONS, p.SCANSTAGES, p.HAILS,
                              p.CHOICES,   p.TOWS,  p.TRANSFERS,   p.REPAIRS,     p.DOCKS,      p.DAMAGE};
  // A single counter outside 0 to the limit makes the whole record invalid.
  for (const int64_t value : counters)
    if (value < 0 || value > CAMPAIGNMISSIONPERFORMANCELIMIT) return 0;
  return -1;
}

// Amounts below 1 are ignored, so a counter never goes down. A counter of 999,998 given 5 has room
// for only 2 and stops at 1,000,000.
void CAMPAIGNMISSIONADDPERFORMANCEVALUE(int64_t& counter, int64_t amount) {
  if (amount < 1 || counter > CAMPAIGNMISSIONPERFORMANCELIMIT - 1) return;
  // Compared before adding, so a huge amount cannot overflow.
  counter = amount > CAMPAIGNMISSIONPERFORMANCELIMIT - counter ? CAMPAIGNMISSIONPERFORMANCELIMIT : counter + amount;
}

// The caller passes how many events at the front of the batch belong to the command. The number is
// checked against the array's size but not against batch.COUNT, so it must not exceed the filled
// part.
void CAMPAIGNMISSIONRECORDPERFORMANCE(CAMPAIGNMISSIONRUNTIME& runtime, const GAMEEVENTBATCH& batch, int64_t n) {
  if (n < 0 || n > GAMEMAXEVENTS) return;
  for (int64_t i = 0; i < n; ++i) {
    const GAMEEVENT& event = batch.EVENTS[i];
    // Hazard events add their damage, not one per event; a hit with damage 0 leaves the counter
    // alone.
    if (event.KIND == GAMEEVENT_TRAININGHAZARD || event.KIND == GAMEEVENT_LOCALHAZARDHIT) {
      CAMPAIGNMISSIONADDPERFORMANCEVALUE(runtime.PERFORMANCE.DAMAGE, event.VALUE1);
    } else if (int64_t* counter = counterOfKind(runtime.PERFORMANCE, event.KIND)) {
      CAMPAIGNMISSIONADDPERFORMANCEVALUE(*counter, 1);
    }
  }
}

// Counts what the player did towards the mission. Accepted commands, turn changes and energy
// allocations are left out, so they never lower the score.
int64_t CAMPAIGNMISSIONGETACTIONCOUNT(const CAMPAIGNMISSIONRUNTIME& runtime) {
  const CAMPAIGNMISSIONPERFORMANCE& p = runtime.PERFORMANCE;
  return p.MOVES + p.SCANSTAGES + p.HAILS + p.CHOICES + p.TOWS + p.TRANSFERS + p.REPAIRS + p.DOCKS;
}

int64_t CAMPAIGNMISSIONGETEXCESSDAMAGE(const CAMPAIGNMISSIONRUNTIME& runtime) {
  // Objectives that require hazard hits make some damage unavoidable, so 3 points are allowed for
  // each required hit. With 2 required the allowance is 6, and damage of 8 leaves an excess of 2.
  const int64_t allowance = 3 * requiredSum(runtime, GAMEEVENT_TRAININGHAZARD);
  const int64_t damage = runtime.PERFORMANCE.DAMAGE;
  return damage > allowance ? damage - allowance : 0;
}

// Starts at 100 and takes off one point per action beyond the expected number and three per point
// of excess damage. With REQUIRED summing to 5, 19 actions are expected; 25 actions and an excess
// of 2 give 100 - 6 - 6 = 88.
int64_t CAMPAIGNMISSIONGETPERFORMANCESCORE(const CAMPAIGNMISSIONRUNTIME& runtime) {
  // Only a mission that succeeded and did not fail is rated; 0 cannot arise otherwise, because
  // rated scores start at 70.
  if (runtime.SUCCEEDED == 0 || runtime.FAILED != 0) return 0;
  const int64_t expected = 3 * requiredSum(runtime, -1) + 4;
  const int64_t extra = std::clamp<int64_t>(CAMPAIGNMISSIONGETACTIONCOUNT(runtime) - expected, 0, CAPPEDTERM);
  // The cap is reached at an excess of 5; more damage than that costs nothing further.
  const int64_t harm = std::min<int64_t>(3 * CAMPAIGNMISSIONGETEXCESSDAMAGE(runtime), CAPPEDTERM);
  return std::max<int64_t>(LOWESTSCORE, 100 - extra - harm);
}

std::string CAMPAIGNMISSIONGETPERFORMANCERATING(const CAMPAIGNMISSIONRUNTIME& runtime) {
  const int64_t score = CAMPAIGNMISSIONGETPERFORMANCESCORE(runtime);
  if (score >= 95) return "Exemplary";
  if (score >= 85) return "Commendable";
  // Any rated score is at least 70, so this covers 70 to 84 and leaves the last answer to unrated
  // missions.
  if (score >= 1) return "Mission Standard";
  return "Not Rated";
}

// Failure is looked at first, then damage, then the undamaged variants. Success is not checked, so
// a mission still running gets a sentence too.
std::string CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(const CAMPAIGNMISSIONRUNTIME& runtime) {
  if (runtime.FAILED != 0) {
    const MISSIONSCRIPTRUNTIME& run = runtime.SCRIPTSTATE;
    // The script's own text explains a failure best, but it is used only when the script is marked
    // failed and left some text. The expired pickup watch sets both for this reason.
    if (run.FAILED != 0 && !run.DIALOGUE.empty()) return run.DIALOGUE;
    return REVIEWFAILED;
  }
  const bool damaged = runtime.PERFORMANCE.DAMAGE > 0;
  // The range check guards the table index below; any faction outside it falls through to the
  // general sentences.
  if (runtime.FACTION >= CAMPAIGNFACTIONANCHOR && runtime.FACTION < CAMPAIGNFACTIONCOUNT) {
    const REVIEWROW& row = REVIEWSENTENCES[runtime.FACTION - 1];
    if (damaged) return row.DAMAGED;
    if (runtime.FACTION == DOCKINGREVIEWFACTION && runtime.PERFORMANCE.DOCKS == 0) return REVIEWUNDOCKED;
    return row.UNDAMAGED;
  }
  // Repairs matter only for factions without a row, and only when there was damage.
  if (damaged) return runtime.PERFORMANCE.REPAIRS > 0 ? REVIEWREPAIRED : REVIEWDAMAGED;
  return runtime.MISSION <= LASTTRAININGMISSION ? REVIEWTRAINING : REVIEWROSTER;
}

// Accepted only for the current mission while it is in play and undecided; a refusal leaves the
// flag untouched. Acknowledging twice does no harm.
int64_t CAMPAIGNMISSIONACKNOWLEDGEBRIEFING(CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state) {
  if (runtime.MISSION != state.CURRENTMISSION || runtime.ACTIVE == 0 || runtime.SUCCEEDED != 0 ||
      runtime.FAILED != 0)
    return 0;
  runtime.BRIEFINGACKNOWLEDGED = -1;
  return -1;
}

void CAMPAIGNMISSIONRECORDBERTH(CAMPAIGNMISSIONRUNTIME& runtime, int64_t objective, int64_t berth) {
  // With a fleet of 3, berth 3 gives 0 and berth 4 gives 1.
  const int64_t d = berth - runtime.FLEETCOUNT;
  // The last objective in use is refused as well, since there is no following one to aim.
  if (d < 0 || d > 1 || objective < 0 || objective + 1 >= objectivesInUse(runtime)) return;
  // Assigned rather than added, so a later choice replaces the earlier one. The value is 1 for the
  // first site and 2 for the second, the only two that CAMPAIGNMISSIONEVIDENCEVALID accepts once
  // there is progress.
  runtime.EVIDENCE[objective] = int64_t{1} << d;
  CAMPAIGNMISSIONOBJECTIVEDEFINITION& next = runtime.OBJECTIVES[objective + 1];
  std::string start;
  int64_t contact;
  // A port service follows the ship to the chosen berth, and the berth decides the work: a scan at
  // the first site, a transfer at the second. Any other following order is sent to the opposite
  // site, so choosing berth 4 with a fleet of 3 aims it at object 3.
  if (next.ORDERKIND == CAMPAIGNORDERPORTSERVICE) {
    next.TARGET = berth;
    next.EVENTKIND = d == 0 ? GAMEEVENT_SCANSTAGE : GAMEEVENT_TRANSFERLOCK;
    start = d == 0 ? "Read the instruments at " : "Send a shuttle to ";
    contact = d;
  } else {
    // The other berth: dock at the site not chosen.
    next.TARGET = runtime.FLEETCOUNT + (1 - d);
    start = "Dock at ";
    contact = 1 - d;
  }
  // The contact index was chosen along with TARGET, so the text names the same site the objective
  // now points to. Changing one without the other would mislead the player.
  next.TEXT = start + CAMPAIGNGETMISSIONCONTACTROLE(runtime.MISSION, contact, runtime.FACTION) + " with " +
              CAMPAIGNGETFLEETSHIPNAME(runtime.MISSION, next.ACTINGSHIP, runtime.FACTION) + ".";
}

// Checks that the evidence mask agrees with the kind of objective and its progress.
int64_t CAMPAIGNMISSIONEVIDENCEVALID(const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective, int64_t progress,
                                     int64_t mask) {
  if (objective.ORDERKIND == CAMPAIGNORDERFIRSTBERTH) {
    // A first berth needs exactly one recorded site once it has progress, and none before.
    if (progress > 0) return mask == 1 || mask == 2 ? -1 : 0;
    return mask == 0 ? -1 : 0;
  }
  // An empty mask passes here whatever the progress is.
  if (mask == 0) return -1;
  // The mask has one bit for each of ships 0 to 4, hence the upper limit of 31; ships 0 and 2 give
  // 5. Objectives that don't ask for distinct ships must have no bits set.
  return objective.DISTINCTSHIPS > 0 && mask >= 1 && mask <= 31 ? -1 : 0;
}
