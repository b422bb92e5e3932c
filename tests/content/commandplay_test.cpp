// The content check played by commands: every faction's every mission is
// flown on its match through the command executor, as a player would fly
// it. A driver reads the open objective and the match and issues the orders
// that meet it (allocations, moves into the circle, scans, hails and
// replies, tows and tractor moves, transfers, repairs, docks, pods, turns
// passed in the hazard area); the match runner gives the continue of every
// turn and the robot command of every robot sub-turn; every accepted
// command's events go through the campaign transaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/missionbridge.h"
#include "campaign/missionconduct.h"
#include "campaign/missionevents.h"
#include "campaign/missionperformance.h"
#include "contentplay.h"
#include "rules/executor.h"
#include "rules/hazards.h"
#include "rules/matchrun.h"
#include "rules/movement.h"

namespace {

constexpr int64_t PLAYCOMMANDLIMIT = 6000;  // commands one mission may take, robots' and continues included
constexpr int64_t PLAYSAVEEVERY = 50;       // commands between a save and a load

// The ship the runner asks a human command of; the hook only notes it, and
// the driver tries its orders on the match itself (a refused command leaves
// the match as it was).
bool noteHumanShip(const GAMESTATE&, int64_t ship, void* context, GAMECOMMAND&) {
  *static_cast<int64_t*>(context) = ship;
  return false;
}

struct Driver {
  Playing& p;
  MATCHRUN run;
  int64_t humanShip = -1;
  int64_t allocationsThisTurn[GAMEMAXSHIPS] = {};
  int64_t commands = 0;
  std::string lastRefusal;

  explicit Driver(Playing& playing) : p(playing) { MATCHRUNINITIALIZE(run, *p.match, noteHumanShip, &humanShip); }

  GAMECOMMAND order(GAMECOMMANDKIND kind, int64_t ship) const {
    GAMECOMMAND c;
    GAMECOMMANDINITIALIZE(c, kind);
    c.SEQUENCE = run.SEQUENCE;
    c.SHIP = ship;
    c.TARGET = -1;
    c.PHASE = PHASE_ANY;
    c.SLOT = p.match->TEAM[p.match->SHIPS[ship].WORLDOBJECT];
    return c;
  }

  // Applies a command and hands its events to the mission; false when the
  // executor refused it (the match is as it was).
  bool apply(const GAMECOMMAND& c) {
    GAMECOMMANDRESULT result;
    GAMEEVENTBATCH events;
    if (!GAMEAPPLYCOMMAND(*p.match, c, result, events, VDTRUE)) {
      lastRefusal = result.MESSAGE.STR();
      return false;
    }
    run.SEQUENCE += 1;
    ++commands;
    if (c.KIND == COMMAND_CONTINUE) {
      for (int64_t& n : allocationsThisTurn) n = 0;
    }
    EXPECT_EQ(CAMPAIGNMISSIONAPPLYEVENTSTOGAME(p.runtime, p.state, *p.match, events), -1)
        << "the transaction refused the events of command kind " << GAMECOMMANDKINDNUMBER(c.KIND);
    return true;
  }

  const WORLDOBJECT& objectOf(int64_t object) const { return p.match->WORLD.OBJECTS[object]; }
  const WORLDOBJECT& shipObject(int64_t ship) const { return objectOf(p.match->SHIPS[ship].WORLDOBJECT); }

  double distanceTo(int64_t ship, double x, double y) const {
    const WORLDOBJECT& own = shipObject(ship);
    return std::hypot(x - own.X, y - own.Y);
  }

  // A move of the acting ship toward (x, y), stopping `standoff` short, by
  // warp and else by impulse, as far as one action reaches.
  bool moveToward(int64_t ship, double x, double y, double standoff) {
    const WORLDOBJECT& own = shipObject(ship);
    const double dx = x - own.X;
    const double dy = y - own.Y;
    const double distance = std::hypot(dx, dy);
    if (distance <= standoff + 0.5) return false;
    for (const GAMECOMMANDKIND kind : {COMMAND_WARP, COMMAND_IMPULSE}) {
      int64_t reach = MOVEMENTMAXIMUMACTIONDISTANCE(p.match->SHIPS[ship].MOVEMENT);
      if (kind == COMMAND_IMPULSE && !GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(*p.match, reach)) reach = 0;
      if (reach < 4) continue;
      const double step = std::min(distance - standoff, static_cast<double>(reach) - 0.5);
      GAMECOMMAND c = order(kind, ship);
      c.X = std::floor(dx / distance * step);
      c.Y = std::floor(dy / distance * step);
      if (std::hypot(c.X, c.Y) < 4) continue;
      if (apply(c)) return true;
    }
    return false;
  }

  // The ship is not yet well inside the objective's circle (none: never).
  bool outsideCircle(int64_t ship, int64_t site, int64_t radius) const {
    if (site < 0 || radius <= 0) return false;
    return distanceTo(ship, objectOf(site).X, objectOf(site).Y) > static_cast<double>(radius) - 2;
  }

  // A short move that counts as a move wherever the ship is.
  bool anyMove(int64_t ship) {
    const WORLDOBJECT& own = shipObject(ship);
    const double x = own.X < 500 ? own.X + 30 : own.X - 30;
    return moveToward(ship, x, own.Y, 0);
  }

  bool act(GAMECOMMANDKIND kind, int64_t ship, int64_t target, int64_t value1 = 0, int64_t value2 = 0) {
    GAMECOMMAND c = order(kind, ship);
    c.TARGET = target;
    c.VALUE1 = value1;
    c.VALUE2 = value2;
    return apply(c);
  }

  // The bank an open objective of this event kind draws on, or -1.
  static int64_t bankFor(const CLONESHIP& s, int64_t kind) {
    switch (kind) {
      case GAMEEVENT_SCANSTAGE: case GAMEEVENT_SCANCOMPLETE: case GAMEEVENT_HAIL: case GAMEEVENT_CHOICE:
        return s.SENSORBANK;
      case GAMEEVENT_TOWLOCK: case GAMEEVENT_TRACTORED: return s.TRACTORBANK;
      case GAMEEVENT_TRANSFERLOCK: case GAMEEVENT_DEPLOYED: return s.TRANSPORTERBANK;
      case GAMEEVENT_REPAIRED: return s.DAMCONBANK;
      case GAMEEVENT_TRAININGHAZARD: return s.DEFLECTORBANK;
      case GAMEEVENT_CAMPAIGNHITS: return s.PULSERBANK;
      default: return -1;
    }
  }

  // One step up on the bank; false when the rules refuse it.
  bool raise(int64_t ship, int64_t bank) {
    const CLONESHIP& s = p.match->SHIPS[ship];
    if (bank < 0 || bank >= s.ENERGY.BANKCOUNT) return false;
    GAMECOMMAND c = order(COMMAND_ALLOCATE, ship);
    c.VALUE1 = bank;
    c.VALUE2 = 1;
    return apply(c);
  }

  // The allocating ship powers what the open objectives need (those banks
  // well, the drives and the rest a step each), one step a command, then
  // finishes; a power objective takes its steps on any bank with room.
  void allocate(int64_t ship) {
    const CLONESHIP& s = p.match->SHIPS[ship];
    int64_t& steps = allocationsThisTurn[ship];
    while (steps < 24) {
      const int64_t n = steps++;
      std::vector<int64_t> wanted;
      for (int64_t i = 0; i < p.runtime.OBJECTIVECOUNT; ++i) {
        if (p.state.OBJECTIVES[i] != 1) continue;
        const int64_t kind = p.runtime.OBJECTIVES[i].EVENTKIND;
        if (kind == GAMEEVENT_ENERGYALLOCATED) wanted.push_back(-2);
        if (bankFor(s, kind) >= 0) wanted.push_back(bankFor(s, kind));
        if (kind == GAMEEVENT_CAMPAIGNHITS) wanted.push_back(s.PHOTONBANK);
        if (kind == GAMEEVENT_CAMPAIGNHITS || kind == GAMEEVENT_TRAININGHAZARD) wanted.push_back(s.DEFLECTORBANK);
      }
      const int64_t everyBank[] = {s.WARPBANK, s.IMPULSEBANK, s.SENSORBANK, s.TRANSPORTERBANK, s.TRACTORBANK,
                                   s.DAMCONBANK, s.DEFLECTORBANK};
      if (n < 8) {
        // The wanted banks first, several steps each.
        for (const int64_t bank : wanted) {
          if (bank == -2) {
            for (const int64_t any : everyBank)
              if (raise(ship, any)) return;
          } else if (raise(ship, bank)) {
            return;
          }
        }
        continue;
      }
      const int64_t bank = everyBank[(n - 8) % 7];
      if (bank >= 0 && bank < s.ENERGY.BANKCOUNT && s.ENERGY.BANKS[bank].ALLOCATED == 0 && raise(ship, bank)) return;
    }
    ASSERT_TRUE(apply(order(COMMAND_FINISHALLOCATION, ship))) << "allocation cannot finish: " << lastRefusal;
  }

  // A volley at an opponent: the plan opened, rounds put on it, committed;
  // a plan the weapon cannot fill is cancelled.
  bool fire(int64_t ship, int64_t target) {
    for (const WEAPONKIND weapon : {WEAPONKIND{WEAPON_PULSER}, WEAPONKIND{WEAPON_PHOTON}}) {
      GAMECOMMAND c = order(COMMAND_WEAPON, ship);
      c.VALUE1 = WEAPONKINDNUMBER(weapon);
      c.TARGET = target;
      c.VALUE2 = WEAPONACTION_BEGIN;
      if (!apply(c)) continue;
      int64_t rounds = 0;
      c.VALUE2 = WEAPONACTION_ALLOCATE;
      while (rounds < 8 && apply(c)) ++rounds;
      c.VALUE2 = rounds > 0 ? WEAPONACTION_COMMIT : WEAPONACTION_CANCEL;
      if (apply(c) && rounds > 0) return true;
    }
    return false;
  }

  // The site a ship must reach for objective i, or -1.
  int64_t siteFor(const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o) const {
    if (o.ORDERKIND == CAMPAIGNORDERFIRSTBERTH || o.ORDERKIND == CAMPAIGNORDERPORTSERVICE) return p.runtime.FLEETCOUNT;
    if (o.ORDERKIND == CAMPAIGNORDEROTHERBERTH) return o.TARGET >= 0 ? o.TARGET : p.runtime.FLEETCOUNT + 1;
    if (o.EVENTKIND == 12) return CAMPAIGNMISSIONACTIVEHAZARDSITE(p.runtime, p.state);
    return o.TARGET;
  }

  // One order of the acting ship toward objective i; false when it has
  // nothing useful to do for it now.
  bool work(int64_t ship, int64_t i) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = p.runtime.OBJECTIVES[i];
    if (o.ACTINGSHIP >= 0 && o.ACTINGSHIP != ship) {
      // The kept ship holds its circle meanwhile.
      if (o.KEPTSHIP == ship) {
        const int64_t support = CAMPAIGNMISSIONSUPPORTSITE(p.runtime, o);
        if (support >= 0) return moveToward(ship, objectOf(support).X, objectOf(support).Y, 10);
      }
      return false;
    }
    const int64_t site = siteFor(o);
    const double standoff = o.RADIUS > 0 ? std::min<double>(10, o.RADIUS / 2.0) : 40;
    switch (o.EVENTKIND) {
      case GAMEEVENT_MOVED:
        if (o.ORDERKIND == CAMPAIGNORDERSTATION && site >= 0)
          return moveToward(ship, objectOf(site).X, objectOf(site).Y, standoff) || anyMove(ship);
        return anyMove(ship);
      case GAMEEVENT_RELINQUISHED:
        return false;  // the driver's closing relinquish meets it
      case GAMEEVENT_SCANSTAGE:
      case GAMEEVENT_SCANCOMPLETE: {
        if (outsideCircle(ship, site, o.RADIUS)) return moveToward(ship, objectOf(site).X, objectOf(site).Y, standoff);
        // Evidence from different ships: a ship that has given its reading
        // leaves the next stage to another while more ships are wanted.
        const int64_t evidence = p.runtime.EVIDENCE[i];
        if (o.DISTINCTSHIPS > 1 && (evidence >> ship & 1) != 0 && __builtin_popcountll(evidence) < o.DISTINCTSHIPS)
          return false;
        const int64_t team = p.match->TEAM[p.match->SHIPS[ship].WORLDOBJECT];
        const int64_t stage = GAMECOMMANDNEXTSCANSTAGE(*p.match, team, site);
        if (stage > 0 && act(COMMAND_SCAN, ship, site, stage)) return true;
        return site >= 0 && moveToward(ship, objectOf(site).X, objectOf(site).Y, standoff);
      }
      case GAMEEVENT_HAIL:
        return act(COMMAND_HAIL, ship, site, -1) || moveToward(ship, objectOf(site).X, objectOf(site).Y, standoff);
      case GAMEEVENT_CHOICE:
        if (act(COMMAND_HAIL, ship, site, 0)) return true;
        return act(COMMAND_HAIL, ship, site, -1) || moveToward(ship, objectOf(site).X, objectOf(site).Y, standoff);
      case GAMEEVENT_TOWLOCK:
        return act(COMMAND_TOW, ship, site) || moveToward(ship, objectOf(site).X, objectOf(site).Y, standoff);
      case GAMEEVENT_TRANSFERLOCK:
        return act(COMMAND_TRANSFER, ship, site) || moveToward(ship, objectOf(site).X, objectOf(site).Y, standoff);
      case GAMEEVENT_DOCKED:
        if (outsideCircle(ship, site, o.RADIUS)) return moveToward(ship, objectOf(site).X, objectOf(site).Y, standoff);
        return act(COMMAND_DOCK, ship, site) || moveToward(ship, objectOf(site).X, objectOf(site).Y, standoff);
      case GAMEEVENT_REPAIRED:
        for (int64_t points = 4; points >= 1; --points)
          if (act(COMMAND_REPAIR, ship, -1, points, REPAIR_DEFLECTORS)) return true;
        return false;
      case GAMEEVENT_DEPLOYED: {
        double x = shipObject(ship).X + 20;
        double y = shipObject(ship).Y;
        if (site >= 0) {
          if (outsideCircle(ship, site, o.RADIUS))
            return moveToward(ship, objectOf(site).X, objectOf(site).Y, standoff);
          x = objectOf(site).X + 5;
          y = objectOf(site).Y;
        }
        GAMECOMMAND c = order(COMMAND_DEPLOY, ship);
        c.VALUE1 = HAZARDKINDPOD;
        c.X = x;
        c.Y = y;
        return apply(c);
      }
      case GAMEEVENT_TRACTORED: {
        // Tow the craft into the first site's circle: take it in tow, then
        // pull it toward the site, staying within the field's reach.
        const int64_t craft = o.TARGET;
        const int64_t marker = p.runtime.FLEETCOUNT;
        if (p.match->TOWLOCK[craft] < 0 && act(COMMAND_TOW, ship, craft)) return true;
        GAMECOMMAND c = order(COMMAND_TRACTOR, ship);
        c.TARGET = craft;
        const double dx = objectOf(marker).X - objectOf(craft).X;
        const double dy = objectOf(marker).Y - objectOf(craft).Y;
        const double d = std::hypot(dx, dy);
        for (double step : {std::min(d - 20, 39.0), 20.0, 10.0}) {
          if (step < 1) break;
          c.X = objectOf(craft).X + dx / d * step;
          c.Y = objectOf(craft).Y + dy / d * step;
          if (apply(c)) return true;
        }
        // Out of the field's reach: close in on the craft.
        return moveToward(ship, objectOf(craft).X, objectOf(craft).Y, 0);
      }
      case GAMEEVENT_CAMPAIGNHITS:
        if (distanceTo(ship, objectOf(site).X, objectOf(site).Y) > 120)
          return moveToward(ship, objectOf(site).X, objectOf(site).Y, 80);
        return fire(ship, site);
      case GAMEEVENT_CONTINUED:
      case GAMEEVENT_TRAININGHAZARD:
        // Turn changes on station, or hits taken in the hazard area: be
        // there and let the turns pass.
        return site >= 0 && moveToward(ship, objectOf(site).X, objectOf(site).Y, standoff);
      default:
        return false;
    }
  }

  // The acting human ship's command: work on the first open objective it
  // can serve, then the fleet's move, then hand the sub-turn on.
  void operate(int64_t ship) {
    for (int64_t i = 0; i < p.runtime.OBJECTIVECOUNT; ++i) {
      if (p.state.OBJECTIVES[i] != 1) continue;
      if (work(ship, i)) return;
      if (::testing::Test::HasFatalFailure()) return;
    }
    if (apply(order(COMMAND_RELINQUISH, ship))) return;
    ASSERT_TRUE(apply(order(COMMAND_SKIP, ship))) << "the acting ship can do nothing: " << lastRefusal;
  }

  // One command: the runner's continue or robot command, else the human's.
  void step() {
    GAMECOMMAND c;
    bool human = false;
    humanShip = -1;
    if (MATCHNEXTCOMMAND(*p.match, run, c, human)) {
      ASSERT_TRUE(apply(c)) << "the runner's command of kind " << GAMECOMMANDKINDNUMBER(c.KIND) << " was refused: " << lastRefusal;
      return;
    }
    ASSERT_TRUE(human && humanShip >= 0) << "the match cannot move on";
    if (p.match->PHASE == PHASE_ALLOCATION) {
      allocate(humanShip);
    } else {
      operate(humanShip);
    }
  }
};

// Flies one prepared mission to its debrief, saving the campaign and going
// on from the loaded save every `saveEvery` commands (0: never); the empty
// text when it got there, else what went wrong.
std::string flyByCommands(Playing& p, int64_t saveEvery, int64_t& used) {
  if (!CAMPAIGNPREPAREMISSIONREPAIRS(*p.match, p.runtime, p.state)) return "the repair work cannot be laid";
  Driver d(p);
  while (d.commands < PLAYCOMMANDLIMIT && p.runtime.SUCCEEDED == 0) {
    const int64_t before = d.commands;
    d.step();
    if (::testing::Test::HasFatalFailure()) return "the driver stopped";
    if (p.runtime.FAILED != 0) return "the mission failed: " + CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(p.runtime);
    if ((p.runtime.SUCCEEDED != 0 || p.runtime.SCRIPTSTATE.COMPLETE != 0) && !everyObjectiveDone(p))
      return "success or the script's complete while an objective is open";
    if (saveEvery > 0 && d.commands != before && d.commands % saveEvery == 0) {
      saveAndReload(p);
      if (::testing::Test::HasFatalFailure()) return "the save and load failed";
    }
  }
  used = d.commands;
  if (p.runtime.SUCCEEDED == -1) return {};
  std::string open;
  for (int64_t i = 0; i < p.runtime.OBJECTIVECOUNT; ++i)
    if (p.state.OBJECTIVES[i] != 2) open += " [" + p.runtime.OBJECTIVES[i].TEXT + "]";
  return "not complete after " + std::to_string(d.commands) + " commands; open:" + open;
}

}  // namespace

TEST_F(ContentTest, EveryMissionPlaysByCommands) {
  int64_t most = 0;
  forEveryMission([&most](Playing& p, int64_t, int64_t) {
    int64_t used = 0;
    EXPECT_EQ(flyByCommands(p, PLAYSAVEEVERY, used), "");
    most = std::max(most, used);
  });
  std::printf("the longest mission took %lld commands\n", static_cast<long long>(most));
}

// The first attempt is flown until an objective has made progress and then
// failed on purpose; the
// retry, from the campaign state the failure left and with every flag set
// as an earlier mission might leave them, is flown to its debrief.
TEST_F(ContentTest, EveryMissionFailsOnceAndCompletesItsRetry) {
  forEveryMission([](Playing& p, int64_t f, int64_t m) {
    ASSERT_EQ(CAMPAIGNPREPAREMISSIONREPAIRS(*p.match, p.runtime, p.state), -1);
    Driver d(p);
    auto underWay = [&p] {
      for (int64_t i = 0; i < p.runtime.OBJECTIVECOUNT; ++i)
        if (p.runtime.PROGRESS[i] > 0 || p.state.OBJECTIVES[i] == 2) return true;
      return false;
    };
    while (d.commands < PLAYCOMMANDLIMIT && !underWay() && p.runtime.SUCCEEDED == 0) {
      d.step();
      if (HasFatalFailure()) return;
    }
    ASSERT_EQ(p.runtime.SUCCEEDED, 0) << "the first attempt finished before it could be failed";
    CAMPAIGNFAILASSIGNMENT(p.runtime, "The check failed this attempt.");
    ASSERT_EQ(p.runtime.FAILED, -1);
    EXPECT_EQ(p.runtime.SUCCEEDED, 0);
    for (int64_t flag = 0; flag < 64; ++flag) ASSERT_EQ(CAMPAIGNSETFLAG(p.state, flag, 1), -1);
    Playing retry;
    retry.state = p.state;
    ASSERT_TRUE(prepare(retry, f, m));
    int64_t used = 0;
    EXPECT_EQ(flyByCommands(retry, 0, used), "");
  });
}
