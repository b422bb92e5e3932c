// The host match: the only authoritative copy of a network match. Every
// command, a peer's (NETWIREKINDCOMMAND), the host player's own order or a CPU
// slot's turn, goes the same way: the authority checks it, the rules apply it,
// and the host sends the event batch (NETWIREKINDEVENTS) and then its turn and
// checksum (NETWIREKINDCHECKSUMREPORT) to every peer. A peer whose checksum
// differs asks (NETWIREKINDCHECKSUMREQUEST) and gets the whole state as a
// snapshot (NETWIREKINDSNAPSHOT) followed by the checksum.
//
// Only a connection bound to an active slot is a player. Probes of a LAN scan
// and connections that arrive later are not: they are never bound until the
// lobby binds them. When a bound player's connection drops, its binding is
// held for the host's decision (which needs it) but answers for the index no
// more: commands and checksum requests on that index get code 3 until the
// lobby binds it again.
//
// Everything runs on the main thread under the run-time I/O lock.
#pragma once
#include <cstdint>
#include <vector>

#include "multiplayer/command.h"
#include "multiplayer/disconnect.h"
#include "multiplayer/queue.h"
#include "multiplayer/worker.h"
#include "rules/rules.h"
#include "scenarioworld/scenarioworld.h"

// Called after each accepted peer or host command with the state and its
// events; may add to the events (the campaign's mission progress). The slot
// always holds a procedure: a match is made (and reset) with
// MULTIPLAYERHOSTBATCHACCEPT, which takes the batch as it is, so no caller
// asks whether it is filled.
using MULTIPLAYERHOSTBATCHHOOK = bool (*)(GAMESTATE& state, GAMEEVENTBATCH& events);
bool MULTIPLAYERHOSTBATCHACCEPT(GAMESTATE& state, GAMEEVENTBATCH& events);

constexpr int64_t MULTIPLAYERSENDATTEMPTS = 2000;

// One answer given to a peer's checksum request: the next command's sequence
// when it was given and the checksum the peer gave of its own state (SENT -1
// once an answer was given).
struct MULTIPLAYERANSWEREDREQUEST {
  int64_t SENT = 0;
  int64_t SEQUENCE = 0;
  int64_t CHECKSUM = 0;
};

struct MULTIPLAYERHOSTMATCH {
  int64_t INITIALIZED = 0;
  GAMESTATE STATE;
  MULTIPLAYERAUTHORITYSTATE AUTHORITY;
  GAMEOBJECTIDENTITYTABLE IDENTITIES;
  int64_t LOCALSLOTASSIGNED = 0;
  int64_t PEERBOUND[MULTIPLAYERMAXPEERS] = {};
  int64_t PEERSLOT[MULTIPLAYERMAXPEERS] = {};
  int64_t SLOTCPU[MULTIPLAYERSEATS] = {};
  GAMEEVENTBATCH EVENTS;
  MULTIPLAYERHOSTBATCHHOOK BATCHHOOK = MULTIPLAYERHOSTBATCHACCEPT;
  GAMECOMMANDRESULT RESULT;
  // Set when a bound peer's connection dropped: the binding waits for the
  // host's decision and no longer answers for the index.
  int64_t PEERDEPARTED[MULTIPLAYERMAXPEERS] = {};
  // The answers the host gave each peer's checksum request, one book for the
  // snapshot of a copy that went astray and one for the report that answers
  // a copy that already matched. The same request again while the match is
  // still in that state is answered with nothing: a request of a few bytes
  // cannot buy the same answer over and over. A peer that went astray again
  // gives another checksum and is answered.
  MULTIPLAYERANSWEREDREQUEST SNAPSHOTANSWERED[MULTIPLAYERMAXPEERS] = {};
  MULTIPLAYERANSWEREDREQUEST REPORTANSWERED[MULTIPLAYERMAXPEERS] = {};
  // Set once every slot has its ships (MULTIPLAYERHOSTMATCHSTART): until
  // then no order is taken, or the players seated first would play a match
  // the others never see begin.
  int64_t STARTED = 0;
};

void MULTIPLAYERHOSTMATCHRESET(MULTIPLAYERHOSTMATCH& match);
[[nodiscard]] bool MULTIPLAYERHOSTMATCHADVANCETOOPERATIONS(GAMESTATE& state);
[[nodiscard]] bool MULTIPLAYERHOSTMATCHINITIALIZETRAINING(MULTIPLAYERHOSTMATCH& match, int64_t shipCount);
[[nodiscard]] bool MULTIPLAYERHOSTMATCHINITIALIZESCENARIO(MULTIPLAYERHOSTMATCH& match, const SCENARIOWORLDSTATE& world);
[[nodiscard]] bool MULTIPLAYERHOSTMATCHASSIGNLOCAL(MULTIPLAYERHOSTMATCH& match, int64_t slot, int64_t team, int64_t ship);
[[nodiscard]] bool MULTIPLAYERHOSTMATCHASSIGNCPU(MULTIPLAYERHOSTMATCH& match, int64_t slot, int64_t team, int64_t ship);
[[nodiscard]] bool MULTIPLAYERHOSTMATCHASSIGNPEER(MULTIPLAYERHOSTMATCH& match, int64_t peer, int64_t slot, int64_t team,
                                    int64_t ship);
// The match begins once the lobby has seated everyone: true, and orders are
// taken from now on, when the match is initialised, the host's slot has its
// ship and, off a shared bridge, every ship of the match has an owner slot;
// false and nothing changed otherwise ("The match cannot start: a ship has no
// player." in RESULT for the last).
[[nodiscard]] bool MULTIPLAYERHOSTMATCHSTART(MULTIPLAYERHOSTMATCH& match);
[[nodiscard]] bool MULTIPLAYERHOSTMATCHRESOLVEOBJECTID(const MULTIPLAYERHOSTMATCH& match, int64_t identity, int64_t& index);

// A bound peer that has not departed: its messages reach the authority.
[[nodiscard]] bool MULTIPLAYERHOSTMATCHPEERISPLAYER(const MULTIPLAYERHOSTMATCH& match, int64_t peer);
// For a QUEUECONTROLPEERDISCONNECTED of `peer`: true when it concerns a
// connection bound to an active slot (the client shell then asks the host
// what to do); its binding is then held for that decision. False, and
// nothing changed, for an unbound or already departed connection.
[[nodiscard]] bool MULTIPLAYERHOSTMATCHNOTEPEERDISCONNECTED(MULTIPLAYERHOSTMATCH& match, int64_t peer);

// The host's decision on a departed peer (1 the slot freed, its active ships
// taken out of play, only in the operations phase; 2 its ships to the
// computer, the one allocating now excepted so that the host finishes that
// allocation; 3 the match ended), then the peer unbound. All or nothing:
// false, the match as it was, unless the match is initialised, the peer 0..6
// is bound to a slot and the decision can be carried out.
[[nodiscard]] bool MULTIPLAYERHOSTMATCHAPPLYDISCONNECTSTATE(MULTIPLAYERHOSTMATCH& match, int64_t peer,
                                                            MULTIPLAYERDECISION decision);

// The host's state changed outside a command (a departure decided): its
// turn and checksum (NETWIREKINDCHECKSUMREPORT) go to every peer, whose copies
// then differ and ask for the snapshot, the one road a player's copy follows
// the host by. False when the match is not initialised or the report could not
// be queued.
[[nodiscard]] bool MULTIPLAYERHOSTMATCHSENDSTATE(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker);

// One inbound message of kind NETWIREKINDCOMMAND or NETWIREKINDCHECKSUMREQUEST
// (a disconnect is noted as above and answers whether it concerns a player);
// true when handled completely.
[[nodiscard]] bool MULTIPLAYERHOSTMATCHPROCESSMESSAGE(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                        const MULTIPLAYERQUEUEMESSAGE& message);
[[nodiscard]] bool MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                             GAMECOMMAND command);
[[nodiscard]] bool MULTIPLAYERHOSTMATCHPROCESSCPUTURN(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker);
// Authority, hook, broadcast; the caller holds the run-time I/O lock.
// trusted (non-zero) only for commands the host built itself.
[[nodiscard]] bool MULTIPLAYERHOSTMATCHAPPLYPAYLOAD(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                      const std::vector<uint8_t>& payload, int64_t slot, int64_t trusted = VDFALSE);
// Up to 2,000 attempts 1 ms apart. During each wait every level of the
// run-time I/O lock this thread holds is given up, so the worker can drain
// the outbound queue, and taken back afterwards.
[[nodiscard]] bool MULTIPLAYERHOSTMATCHSENDQUEUED(MULTIPLAYERNETWORKWORKER& worker, NETWIREKIND kind, int64_t peer,
                                                  const std::vector<uint8_t>& payload);
