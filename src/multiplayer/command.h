// The command payload and the host authority. A client's order travels to
// the host as one fixed 78-byte payload (NETWIREKINDCOMMAND); the host passes
// every command, its own and the CPU slots' included, through the authority,
// which checks the slot, the turn, the stable identities, the sequence and
// the ship's owner before the rules executor sees the command.
//
// The host trusts nothing a peer sends beyond these checks: a command that
// came over a connection is applied through GAMEAPPLYCOMMANDFROMPEER, which
// never draws from the resolver words a peer chose; only commands the host
// builds itself (its player's orders, the CPU slots' turns) are applied as
// trusted, through GAMEAPPLYCOMMAND.
//
// Positions in the payload are 1-based, little-endian, as the wire helpers.
#pragma once
#include <cstdint>
#include <vector>

#include "multiplayer/seats.h"
#include "rules/rules.h"

constexpr int64_t MULTIPLAYERCOMMANDPAYLOADBYTES = 78;

struct MULTIPLAYERAUTHORITYSTATE {
  int64_t ACTIVE = 0;
  int64_t SHAREDBRIDGE = 0;
  int64_t TURN = 0;
  int64_t NEXTSEQUENCE = 0;
  int64_t SLOTCOUNT = 0;
  int64_t SLOTASSIGNED[MULTIPLAYERSEATS] = {};
  int64_t SLOTTEAM[MULTIPLAYERSEATS] = {};
  int64_t SHIPOWNER[GAMEMAXSHIPS] = {};
};

// Byte helpers of the match payloads: the low 16 or 32 bits, least
// significant byte first; reads at a 1-based position fail when the field
// does not fit.
void MULTIPLAYERAPPENDU16(std::vector<uint8_t>& payload, int64_t value);
void MULTIPLAYERAPPENDU32(std::vector<uint8_t>& payload, int64_t value);
[[nodiscard]] bool MULTIPLAYERREADU16(const std::vector<uint8_t>& payload, int64_t position, int64_t& out);
[[nodiscard]] bool MULTIPLAYERREADU32(const std::vector<uint8_t>& payload, int64_t position, int64_t& out);
// 32,768..65,535 -> -32,768..-1; other values unchanged.
int64_t MULTIPLAYERSIGNED16(int64_t word);
// The low 32 bits as two's complement.
int64_t MULTIPLAYERSIGNED32(int64_t word);
// A negative value v as v + 4,294,967,296; others unchanged.
int64_t MULTIPLAYERUNSIGNED32(int64_t value);
[[nodiscard]] bool MULTIPLAYERCOMMANDKINDVALID(int64_t kind);

// True and the 78-byte payload; false and an empty payload when a field is
// outside what its place can carry (a coordinate whose thousandfold value
// rounds, halves to even, outside 32 bits included).
[[nodiscard]] bool MULTIPLAYERCOMMANDENCODE(const GAMECOMMAND& command, int64_t turn, std::vector<uint8_t>& payload);
// True when the payload is well formed. The command is first reset (kind 0)
// and the turn set to -1; after a failure both are partly filled and must not
// be used.
[[nodiscard]] bool MULTIPLAYERCOMMANDDECODE(const std::vector<uint8_t>& payload, GAMECOMMAND& command, int64_t& turn);

// Active when turn is 0 or more; sequence 0; no shared bridge; no slot
// assigned (teams -1); no ship owned.
void MULTIPLAYERAUTHORITYINITIALIZE(MULTIPLAYERAUTHORITYSTATE& authority, int64_t turn);
// False unless active, slot 0..7, team 0..8, ship 0..29.
[[nodiscard]] bool MULTIPLAYERAUTHORITYASSIGNSHIP(MULTIPLAYERAUTHORITYSTATE& authority, int64_t slot, int64_t team, int64_t ship);

// The authority's answer to a self-destruct off a shared campaign bridge,
// which screens that do not offer one say in the same words.
inline constexpr const char* MULTIPLAYERSELFDESTRUCTREFUSEDTEXT = "Self-destruct orders require a shared campaign bridge.";

// The twelve checks, in order, then the executor. trusted (non-zero) only for
// a command the host built itself; a connection's command never is. True when
// the command was applied; NEXTSEQUENCE then rises by one. A refusal leaves
// the state, the identities and the sequence as they were, and fills the
// result's code and a message the player can be shown.
[[nodiscard]] bool MULTIPLAYERAUTHORITYAPPLYCOMMANDWITHIDENTITY(MULTIPLAYERAUTHORITYSTATE& authority, GAMESTATE& state,
                                                  const GAMEOBJECTIDENTITYTABLE& identities,
                                                  const std::vector<uint8_t>& payload, int64_t slot,
                                                  GAMECOMMANDRESULT& result, GAMEEVENTBATCH& batch,
                                                  int64_t trusted = VDFALSE);
// The same with identities 1..n for the state's world objects; result and
// batch cleared and false when that table cannot be built.
[[nodiscard]] bool MULTIPLAYERAUTHORITYAPPLYCOMMAND(MULTIPLAYERAUTHORITYSTATE& authority, GAMESTATE& state,
                                      const std::vector<uint8_t>& payload, int64_t slot, GAMECOMMANDRESULT& result,
                                      GAMEEVENTBATCH& batch, int64_t trusted = VDFALSE);
