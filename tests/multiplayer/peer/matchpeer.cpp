// A headless network match peer for the multi-process tests: one host or
// one client on 127.0.0.1, playing scripted orders (finish allocation, then
// skip the turn) for its own ship and, on the host, robot turns for the CPU
// slots. Output lines on stdout: "SEQUENCE n" now and then on the host,
// "DONE <checksum> <next sequence> <snapshots> <frames>" at the end, frames
// being the most frames a client's copy stayed behind the host's report.
//
//   matchpeer host PORT CLIENTS SHIPS TURNS [scenario]
//   matchpeer client PORT SLOT SHIPS [scenario] [corrupt]
//
// Slot k (0 the host) plays ship k; the ships after the human ones belong to
// CPU slots. A client introduces itself with a kind-2 message holding its
// slot; the host ends the match with a kind-2 message holding 255.
// A worker that cannot start (a host that cannot listen, a client that never
// connects) makes the program print "START FAILED <what>: <why>" and exit 3.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <thread>

#include "common/netguard.h"
#include "multiplayer/checksum.h"
#include "multiplayer/clientmatch.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/tcpdevice.h"
#include "multiplayer/wire.h"
#include "rules/matchrun.h"
#include "ships/scenario_fixture.h"

namespace {

using CLOCK = std::chrono::steady_clock;
constexpr auto FRAME = std::chrono::milliseconds(1);
// A hang ends the program, never the test machine: past the tests' own
// last-resort bound, so that the test reports it first.
constexpr auto SAFETY = std::chrono::seconds(600);
// A listener opens, and a connect to one is answered, within moments; a
// start that has not happened by then will not.
constexpr auto STARTLIMIT = std::chrono::seconds(10);

// Says why the worker could not start and ends it; the program's status.
int startFailed(MULTIPLAYERNETWORKWORKER& worker, const std::string& what) {
  const int64_t error = worker.startError;
  const std::string why = error == 0                         ? "no answer within " + std::to_string(STARTLIMIT.count()) + " s"
                          : error == TCPDEVICEERRORPROTOCOL ? std::string("the address was not one the device can use")
                                                            : std::string(std::strerror(static_cast<int>(error)));
  std::printf("START FAILED %s: %s\n", what.c_str(), why.c_str());
  std::fflush(stdout);
  MULTIPLAYERNETWORKWORKERSTOP(worker);
  return 3;
}

// The scripted human: finish allocating, then skip the rest of the turn.
bool scripted(const GAMESTATE& game, int64_t, void*, GAMECOMMAND& command) {
  command.KIND = game.PHASE == PHASE_ALLOCATION ? COMMAND_FINISHALLOCATION : COMMAND_SKIP;
  return true;
}

std::unique_ptr<SCENARIOWORLDSTATE> scenarioWorld(int64_t ships) {
  auto world = SCENARIOFIXTUREWORLD();
  for (int64_t i = 0; i < ships; ++i) {
    const int64_t slot = SCENARIOFIXTUREADD(*world, WORLDKIND_SHIP, "Peer Ship " + std::to_string(i + 1),
                                            i % 2 == 0 ? "FFF" : "KFF", i % 2 == 0 ? 'F' : 'K', false, 0, 100,
                                            100 + 40.0 * static_cast<double>(i));
    world->STABLEIDS[slot] = 7001 + 13 * slot;
  }
  const int64_t rock = SCENARIOFIXTUREADD(*world, WORLDKIND_ASTEROIDS, "Drift", "", 'A', false, 0, 600, 600);
  world->STABLEIDS[rock] = 9999;
  return world;
}

struct Next {
  bool ok = false;
  bool human = false;
  GAMECOMMAND command;
};

Next nextCommand(const GAMESTATE& game) {
  Next next;
  MATCHRUN run;
  MATCHRUNINITIALIZE(run, game, scripted, nullptr);
  next.ok = MATCHNEXTCOMMAND(game, run, next.command, next.human);
  return next;
}

int runHost(int64_t port, int64_t clients, int64_t ships, int64_t turns, bool scenario) {
  MULTIPLAYERNETWORKWORKER worker;
  MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
  auto match = std::make_unique<MULTIPLAYERHOSTMATCH>();
  const bool set = scenario ? MULTIPLAYERHOSTMATCHINITIALIZESCENARIO(*match, *scenarioWorld(ships))
                            : MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*match, ships);
  if (!set || !MULTIPLAYERHOSTMATCHASSIGNLOCAL(*match, 0, 0, 0)) return 2;
  const int64_t cpuSlots = MULTIPLAYERSEATS - 1 - clients;
  for (int64_t ship = clients + 1; ship < ships; ++ship)
    if (cpuSlots <= 0 || !MULTIPLAYERHOSTMATCHASSIGNCPU(*match, clients + 1 + (ship - clients - 1) % cpuSlots, 0, ship))
      return 2;
  // The scripted clients introduce themselves with a kind-2 message, not
  // with the lobby's hello, so the host would close each of them as
  // ungreeted once the hello limit has passed: a match that outlasts it (one
  // under a sanitizer on a loaded machine) lost its players there. The limit
  // is put past the program's own last resort.
  worker.helloLimitMs = std::chrono::duration_cast<std::chrono::milliseconds>(SAFETY).count();
  const std::string where = "127.0.0.1:" + std::to_string(port);
  if (!MULTIPLAYERNETWORKWORKERSTARTHOST(worker, "127.0.0.1", port))
    return startFailed(worker, "the host worker for " + where + " could not be started");
  // The worker thread opens the listener, or ends with the reason it could
  // not; the clients are started once it listens.
  const auto startBy = CLOCK::now() + STARTLIMIT;
  while (worker.listening == 0 && worker.running != 0 && CLOCK::now() < startBy) std::this_thread::sleep_for(FRAME);
  if (worker.listening == 0) return startFailed(worker, "the host could not listen on " + where);
  std::printf("LISTENING\n");
  std::fflush(stdout);
  int64_t joined = 0;
  int64_t played = 0;  // turns begun
  int64_t reported = -1;
  bool over = false;
  // Orders that came before every player had joined: applied then, they
  // would reach only the players already there, and the others would wait
  // for the match forever. They are taken once all have joined.
  std::vector<MULTIPLAYERQUEUEMESSAGE> early;
  for (const auto giveUp = CLOCK::now() + SAFETY; CLOCK::now() < giveUp;) {
    MULTIPLAYERQUEUEMESSAGE message;
    // The last join starts the match: the host match takes no order before.
    if (joined >= clients && match->STARTED == 0 && !MULTIPLAYERHOSTMATCHSTART(*match)) return 2;
    if (joined >= clients && !early.empty()) {
      for (MULTIPLAYERQUEUEMESSAGE& held : early) (void)MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, held);
      early.clear();
    }
    while (MULTIPLAYERNETWORKWORKERPOLL(worker, message)) {
      if (message.kind == NETWIREKINDLOBBY && message.payload.size() == 1 && joined < clients) {
        const int64_t slot = message.payload[0];
        if (MULTIPLAYERHOSTMATCHASSIGNPEER(*match, message.peer, slot, 0, slot)) joined += 1;
        continue;
      }
      if (joined < clients && NETWIREVALIDMESSAGEKIND(message.kind)) {
        early.push_back(message);
        continue;
      }
      if (message.kind == QUEUECONTROLPEERDISCONNECTED) {
        // A player who left is played by the host's robot rules from now on.
        const int64_t slot = match->PEERSLOT[message.peer];
        if (MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, message)) match->SLOTCPU[slot] = VDTRUE;
        if (over && MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(worker) == 0) {
          std::printf("DONE %u %lld 0 0\n", MULTIPLAYERGAMECHECKSUM(match->STATE),
                      static_cast<long long>(match->AUTHORITY.NEXTSEQUENCE));
          MULTIPLAYERNETWORKWORKERSTOP(worker);
          return 0;
        }
        continue;
      }
      if (NETWIREVALIDMESSAGEKIND(message.kind)) (void)MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, message);
    }
    // Every command is told: the test reads a silence as a hang.
    if (match->AUTHORITY.NEXTSEQUENCE != reported) {
      reported = match->AUTHORITY.NEXTSEQUENCE;
      std::printf("SEQUENCE %lld\n", static_cast<long long>(match->AUTHORITY.NEXTSEQUENCE));
      std::fflush(stdout);
    }
    if (joined < clients || over) {
      if (over && MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(worker) == 0) break;
      std::this_thread::sleep_for(FRAME);
      continue;
    }
    const Next next = nextCommand(match->STATE);
    const bool decided = !next.ok && !next.human;
    if (decided || (next.ok && next.command.KIND == COMMAND_CONTINUE && played >= turns)) {
      over = true;
      // A lost end marker leaves the clients to run out their safety time,
      // which the test reads as a failure.
      (void)MULTIPLAYERHOSTMATCHSENDQUEUED(worker, NETWIREKINDLOBBY, -1, {255});
      continue;
    }
    if (!next.ok) {
      std::this_thread::sleep_for(FRAME);
      continue;
    }
    if (next.command.KIND == COMMAND_CONTINUE) {
      if (MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, next.command)) played += 1;
      continue;
    }
    if (next.command.KIND == COMMAND_ROBOT) {
      (void)MULTIPLAYERHOSTMATCHPROCESSCPUTURN(*match, worker);  // a refused order is part of play: the checksums at the end judge the match
      continue;
    }
    const int64_t owner = match->AUTHORITY.SHIPOWNER[next.command.SHIP];
    if (owner > 0 && match->SLOTCPU[owner] != 0 && match->STATE.PHASE == PHASE_OPERATIONS) {
      (void)MULTIPLAYERHOSTMATCHPROCESSCPUTURN(*match, worker);  // a departed player's ship, now the CPU's
      continue;
    }
    if (owner == 0 || (owner > 0 && match->SLOTCPU[owner] != 0)) {
      (void)MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, next.command);  // a refused order is part of play: the checksums at the end judge the match
      continue;
    }
    std::this_thread::sleep_for(FRAME);  // a client's turn to order
  }
  std::printf("DONE %u %lld 0 0\n", MULTIPLAYERGAMECHECKSUM(match->STATE),
              static_cast<long long>(match->AUTHORITY.NEXTSEQUENCE));
  MULTIPLAYERNETWORKWORKERSTOP(worker);
  return over ? 0 : 4;
}

int runClient(int64_t port, int64_t slot, int64_t ships, bool scenario, bool corrupt) {
  MULTIPLAYERNETWORKWORKER worker;
  MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
  auto match = std::make_unique<MULTIPLAYERCLIENTMATCH>();
  const bool set = scenario ? MULTIPLAYERCLIENTMATCHINITIALIZESCENARIO(*match, slot, *scenarioWorld(ships))
                            : MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(*match, slot, ships);
  if (!set) return 2;
  // The test's limit for a program's first line ends here; from now on its
  // silence limit holds.
  std::printf("STARTED %lld\n", static_cast<long long>(slot));
  std::fflush(stdout);
  // The worker thread connects; a refused connect is reported as a
  // disconnect, and then the client tries again until its time is up.
  const std::string where = "127.0.0.1:" + std::to_string(port);
  bool connected = false;
  for (const auto startBy = CLOCK::now() + STARTLIMIT; !connected && CLOCK::now() < startBy;) {
    MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
    if (!MULTIPLAYERNETWORKWORKERSTARTCLIENT(worker, "127.0.0.1", port))
      return startFailed(worker, "the client worker for " + where + " could not be started");
    MULTIPLAYERQUEUEMESSAGE message;
    while (CLOCK::now() < startBy) {
      if (MULTIPLAYERNETWORKWORKERPOLL(worker, message)) {
        connected = message.kind == QUEUECONTROLPEERCONNECTED;
        break;
      }
      std::this_thread::sleep_for(FRAME);
    }
  }
  if (!connected) return startFailed(worker, "client " + std::to_string(slot) + " could not connect to " + where);
  if (!MULTIPLAYERNETWORKWORKERSEND(worker, NETWIREKINDLOBBY, -1, {static_cast<uint8_t>(slot)})) return 3;
  std::printf("JOINED %lld\n", static_cast<long long>(slot));
  std::fflush(stdout);
  bool over = false;
  bool corrupted = !corrupt;
  int64_t snapshots = 0;
  int64_t reports = 0;
  int64_t submittedFor = -1;
  int64_t waited = 0;
  int64_t outOfStepSince = -1;  // the frame the copy fell behind the host's last report
  int64_t longestBehind = 0;    // the most frames it stayed behind
  int64_t frame = 0;
  for (const auto giveUp = CLOCK::now() + SAFETY; CLOCK::now() < giveUp; ++frame) {
    MULTIPLAYERQUEUEMESSAGE message;
    while (MULTIPLAYERNETWORKWORKERPOLL(worker, message)) {
      if (message.kind == NETWIREKINDLOBBY && message.payload.size() == 1 && message.payload[0] == 255) over = true;
      if (message.kind == QUEUECONTROLPEERDISCONNECTED) return 5;
      if (message.kind == NETWIREKINDSNAPSHOT) snapshots += 1;
      if (message.kind == NETWIREKINDCHECKSUMREPORT) reports += 1;
      (void)MULTIPLAYERCLIENTMATCHPROCESSMESSAGE(*match, worker, message);  // a refused order is part of play: the checksums at the end judge the match
    }
    if (!corrupted && reports >= 3) {
      match->STATE.WORLD.OBJECTS[0].X += 7;  // out of step on purpose
      corrupted = true;
    }
    const uint32_t own = MULTIPLAYERGAMECHECKSUM(match->STATE);
    const bool inStep = match->SNAPSHOTPENDING == 0 && (match->REPORTTURN < 0 || own == match->REPORTCHECKSUM);
    if (!inStep && outOfStepSince < 0) outOfStepSince = frame;
    if (inStep && outOfStepSince >= 0) {
      if (frame - outOfStepSince > longestBehind) longestBehind = frame - outOfStepSince;
      outOfStepSince = -1;
    }
    if (over && inStep) {
      std::printf("DONE %u %lld %lld %lld\n", own, static_cast<long long>(match->NEXTSEQUENCE),
                  static_cast<long long>(snapshots), static_cast<long long>(longestBehind));
      std::fflush(stdout);
      MULTIPLAYERNETWORKWORKERSTOP(worker);
      return 0;
    }
    if (!over && inStep) {
      const Next next = nextCommand(match->STATE);
      // Orders once per sequence number, again when the host has not moved on for a while.
      if (next.ok && next.human && next.command.SHIP == slot &&
          (submittedFor != match->NEXTSEQUENCE || ++waited > 500)) {
        if (MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*match, worker, next.command.KIND, slot, 0, 0, -1, 0, 0, nullptr,
                                                nullptr)) {
          submittedFor = match->NEXTSEQUENCE;
          waited = 0;
        }
      }
    }
    std::this_thread::sleep_for(FRAME);
  }
  return 4;
}

}  // namespace

int main(int argc, char** argv) {
  NETGUARDSETLOOPBACKONLY(true);
  if (argc < 5 || (std::strcmp(argv[1], "host") == 0 && argc < 6)) {
    std::fprintf(stderr, "usage: matchpeer host PORT CLIENTS SHIPS TURNS [scenario] | client PORT SLOT SHIPS [scenario] [corrupt]\n");
    return 1;
  }
  const std::string role = argv[1];
  bool scenario = false;
  bool corrupt = false;
  for (int i = 5; i < argc; ++i) {
    scenario = scenario || std::strcmp(argv[i], "scenario") == 0;
    corrupt = corrupt || std::strcmp(argv[i], "corrupt") == 0;
  }
  const int64_t port = std::atoll(argv[2]);
  if (role == "host") return runHost(port, std::atoll(argv[3]), std::atoll(argv[4]), std::atoll(argv[5]), scenario);
  if (role == "client") return runClient(port, std::atoll(argv[3]), std::atoll(argv[4]), scenario, corrupt);
  return 1;
}
