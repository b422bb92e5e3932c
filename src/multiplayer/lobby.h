// The lobby record: who hosts, which map is played, whether the match has
// started and, for each of the eight player slots, who controls it, on which
// team, and whether its player is ready and connected. The host owns the
// authoritative lobby and sends every connected peer a copy (NETWIREKINDLOBBY)
// in which ASSIGNEDSLOT names that peer's own slot; a peer's copy is trusted
// for its sender's ready flag alone.
//
// Slot 0 is the host's own; slot n (1..7) belongs to peer connection n - 1.
//
// The payload is exactly 143 bytes, positions 1-based, integers little-endian,
// booleans the byte 1 or 0, starting from 143 spaces:
//   1 version (2)      3 slot count (2)   5 map hash (4)   9 map tag (4)
//   13 host name (32, space-padded)       45 map name (32, space-padded)
//   77 started (1)     78 assigned slot (1; 255 for none)
//   79 + 8i slot i: active, controller, team (2; -1 is FF FF), ready,
//                   connected, value (2)
//   143 stays a space and is ignored when read.
// Setters refuse out-of-range input with false and change nothing; a decode
// that fails leaves the target holding the default lobby overwritten by the
// fields read before the failure (decode into a scratch record to keep one).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/codenumber.h"
#include "multiplayer/seats.h"

constexpr int64_t MULTIPLAYERLOBBYVERSIONNUMBER = 3;
constexpr int64_t MULTIPLAYERLOBBYPAYLOADBYTES = 143;
constexpr int64_t MULTIPLAYERLOBBYNAMELIMIT = 32;
constexpr int64_t MULTIPLAYERLOBBYTEAMLIMIT = 8;
constexpr int64_t MULTIPLAYERLOBBYVALUELIMIT = 30;
constexpr std::string_view MULTIPLAYERLOBBYDEFAULTHOSTNAME = "Vardane Command";
constexpr std::string_view MULTIPLAYERLOBBYTRAININGMAP = "TRAINING";

// Who controls a slot: nobody (the slot is open), a player or the computer.
// It becomes a number only in the lobby's bytes (the slot's controller
// byte), through MULTIPLAYERLOBBYCONTROLLERFROMNUMBER and
// MULTIPLAYERLOBBYCONTROLLERNUMBER.
enum class MULTIPLAYERLOBBYCONTROLLER : int64_t {
  MULTIPLAYERLOBBYOPEN = 0,
  MULTIPLAYERLOBBYHUMAN = 1,
  MULTIPLAYERLOBBYCPU = 2,
};
using enum MULTIPLAYERLOBBYCONTROLLER;
static_assert(sizeof(MULTIPLAYERLOBBYCONTROLLER) == sizeof(int64_t));
// The controller a number read from bytes stands for: false, controller
// untouched, for a number no controller has.
[[nodiscard]] constexpr bool MULTIPLAYERLOBBYCONTROLLERFROMNUMBER(int64_t number,
                                                                  MULTIPLAYERLOBBYCONTROLLER& controller) {
  return CODEFROMNUMBER(number, MULTIPLAYERLOBBYOPEN, MULTIPLAYERLOBBYCPU, controller);
}
// The number the lobby's bytes carry for a controller.
constexpr int64_t MULTIPLAYERLOBBYCONTROLLERNUMBER(MULTIPLAYERLOBBYCONTROLLER controller) {
  return CODENUMBER(controller);
}

struct MULTIPLAYERLOBBYSTATE {
  int64_t VERSION = 0;
  int64_t SLOTCOUNT = 0;
  uint32_t MAPHASH = 0;
  uint32_t MAPTAG = 0;
  int64_t STARTED = 0;
  int64_t ASSIGNEDSLOT = 0;
  std::string HOSTNAME;
  std::string MAPNAME;
  int64_t SLOTACTIVE[MULTIPLAYERSEATS] = {};
  MULTIPLAYERLOBBYCONTROLLER SLOTCONTROLLER[MULTIPLAYERSEATS] = {};
  int64_t SLOTTEAM[MULTIPLAYERSEATS] = {};
  int64_t SLOTREADY[MULTIPLAYERSEATS] = {};
  int64_t SLOTCONNECTED[MULTIPLAYERSEATS] = {};
  int64_t SLOTVALUE[MULTIPLAYERSEATS] = {};
};

// Version 3, no slots in use, both map words 0, not started, no assigned
// slot, "Vardane Command" on "TRAINING", every slot open with team -1.
void MULTIPLAYERLOBBYINITIALIZE(MULTIPLAYERLOBBYSTATE& lobby);
// 1..32 characters, stored as given.
[[nodiscard]] bool MULTIPLAYERLOBBYSETHOSTNAME(MULTIPLAYERLOBBYSTATE& lobby, std::string_view name);
// 1..32 characters, stored trimmed of spaces and upper-cased; a text of
// spaces alone is refused like any other and leaves the name as it was.
[[nodiscard]] bool MULTIPLAYERLOBBYSETMAPNAME(MULTIPLAYERLOBBYSTATE& lobby, std::string_view name);
// Slot 0..7, controller 0..2, team -1..8, ready and connected -1 or 0, value
// 0..30; the slot is active when its controller is not 0, and the slot count
// rises to cover it (it never falls).
[[nodiscard]] bool MULTIPLAYERLOBBYSETSLOT(MULTIPLAYERLOBBYSTATE& lobby, int64_t slot,
                                           MULTIPLAYERLOBBYCONTROLLER controller, int64_t team, int64_t ready,
                                           int64_t connected, int64_t value);
[[nodiscard]] bool MULTIPLAYERLOBBYSETASSIGNEDSLOT(MULTIPLAYERLOBBYSTATE& lobby, int64_t slot);
// Every field in its range, a slot active exactly when its controller is not
// open, and no active slot at or beyond the count.
bool MULTIPLAYERLOBBYSTATEVALID(const MULTIPLAYERLOBBYSTATE& lobby);
[[nodiscard]] bool MULTIPLAYERLOBBYCONTROLLERVALID(MULTIPLAYERLOBBYCONTROLLER controller);
// Valid, both map words equal, and every active human slot below the count
// ready (CPU and open slots need not be).
[[nodiscard]] bool MULTIPLAYERLOBBYREADY(const MULTIPLAYERLOBBYSTATE& lobby, uint32_t mapHash, uint32_t mapTag);
// The active slots below the count; 0 for an invalid lobby.
int64_t MULTIPLAYERLOBBYACTIVESLOTCOUNT(const MULTIPLAYERLOBBYSTATE& lobby);
// The 143-byte payload; false and an empty payload for an invalid lobby.
[[nodiscard]] bool MULTIPLAYERLOBBYENCODE(const MULTIPLAYERLOBBYSTATE& lobby, std::vector<uint8_t>& payload);
// True when the payload is well formed and the lobby it carries is valid.
[[nodiscard]] bool MULTIPLAYERLOBBYDECODE(const std::vector<uint8_t>& payload, MULTIPLAYERLOBBYSTATE& lobby);

// The codec's byte helpers at 1-based positions: the writers overwrite the
// low 16 or 32 bits, least significant byte first, and do nothing when the
// field does not fit; the readers fail when it does not.
void MULTIPLAYERLOBBYWRITEU16(std::vector<uint8_t>& payload, int64_t position, uint64_t value);
void MULTIPLAYERLOBBYWRITEU32(std::vector<uint8_t>& payload, int64_t position, uint64_t value);
[[nodiscard]] bool MULTIPLAYERLOBBYREADU16(const std::vector<uint8_t>& payload, int64_t position, uint32_t& value);
[[nodiscard]] bool MULTIPLAYERLOBBYREADU32(const std::vector<uint8_t>& payload, int64_t position, uint32_t& value);
