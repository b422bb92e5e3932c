// Transporter operations of the acting ship: the transporter's range, the
// choice of a ship to beam to, the deflector reserve a team must beam
// through, the hand-over of damage-control capacity to a friendly ship, and
// sabotage of a hostile ship with its roll bands, device sabotage and capture.
// Ships of this game's own rules decide friend and foe by team and capture by
// team; ships of the earlier game's classes capture by class character.
//
// Queries change nothing. Every state-changing procedure is all-or-nothing:
// a refusal (false, 0 or -1) leaves the match as it was at entry, random
// words included.
#pragma once
#include "rules/records.h"

// The most deflector reserve a team beams through: crews to a friend, a
// boarding party to a foe.
constexpr int64_t TRANSPORTERTRANSFERRESERVE = 9;
constexpr int64_t TRANSPORTERSABOTAGERESERVE = 5;

// A sabotage roll is 0..98, drawn by the executor and the robots alike.
constexpr int64_t SABOTAGEROLLBOUND = 99;

// Outcomes of one sabotage roll (0 is no outcome: the attempt was refused).
enum SABOTAGEOUTCOME : int64_t {
  SABOTAGE_NONE = 0,
  SABOTAGE_TEAMCAPTURED = 1,
  SABOTAGE_TEAMFAILED = 2,
  SABOTAGE_DISRUPTORS = 3,
  SABOTAGE_PHOTONS = 4,
  SABOTAGE_PLASMA = 5,
  SABOTAGE_DRONES = 6,
  SABOTAGE_PULSERS = 7,
  SABOTAGE_SENSORS = 8,
  SABOTAGE_WARP = 9,
  SABOTAGE_SHIPCAPTURED = 10,
};

// A distance a transporter reaches: at most 32767 before it is rounded, and
// no more than range once rounded (halves to even).
[[nodiscard]] bool TRANSPORTERREACHESDISTANCE(double distance, int64_t range);

// The acting ship's transporter range: its sensor accuracy less the
// transporter's damage percent of it (accuracy 90 at 25 % damage reaches 68).
// range is 0 and the result false outside operations, without an active
// acting ship, or when the transporter is unpowered, holds less than one
// action's cost or may not be used.
[[nodiscard]] bool GAMEGETACTIVETRANSPORTERRANGE(const GAMESTATE& game, int64_t& range);

// The acting ship sees the slot as a clear contact.
[[nodiscard]] bool GAMEACTIVETRANSPORTERHASCLEARCONTACT(const GAMESTATE& game, int64_t slot);

// The deflector reserve of a ship that a transporter must beam through: 0
// when its shields are suppressed, it has no deflector bank or the bank is
// unpowered. False (reserve 0) for a ship outside the match or a damaged bank.
[[nodiscard]] bool GAMEGETTRANSPORTERTARGETDEFLECTORRESERVE(const GAMESTATE& game, int64_t ship, int64_t& reserve);

// The active ship in the slot that the acting ship may beam to: within range,
// a clear contact, with reserve at most largestReserve, and (own-rules acting
// ship) friendly for relation 0 or hostile for relation 1. Its index, or -1.
int64_t GAMEGETACTIVETRANSPORTERTARGETSHIP(const GAMESTATE& game, int64_t slot, int64_t largestReserve,
                                           int64_t relation);

// The damage-control points a ship could hand over now, from its current
// allocation plus what it carries; false (capacity 0) when that cannot be
// computed.
[[nodiscard]] bool GAMEROBOTGETDAMCONTRANSFERCAPACITY(const CLONESHIP& ship, int64_t& capacity);

// The same for the acting ship, when its transporter has range.
[[nodiscard]] bool GAMEGETACTIVEDAMCONTRANSFERCAPACITY(const GAMESTATE& game, int64_t& capacity);

// Whether sabotage of a device kind finds something to hit: the warp drive,
// sensors, pulsers, photon tubes, disruptors and plasma tubes need their
// condition fitted and their bank (out bank) in the ship's pool; the drone
// racks have no bank (hasBank 0) and need drones fitted. bank starts at -1 and
// hasBank at -1; every other kind is never present.
[[nodiscard]] bool GAMETRANSPORTERSABOTAGEDEVICEISINSTALLED(const CLONESHIP& ship, int64_t kind, int64_t& bank, int64_t& hasBank);

// Wrecks one device (damage 100, its bank emptied, the warp drive also stops
// the ship). A device that is not there is passed over and reported done, as
// the earlier game did. False for a damage outside 0..100.
[[nodiscard]] bool GAMETRANSPORTERSABOTAGEDEVICE(CLONESHIP& ship, int64_t kind);

