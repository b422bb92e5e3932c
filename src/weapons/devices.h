// Device conditions: the 17 device kinds of a ship, each fitted or not, with
// a reliability and a damage percent, and what follows from them: the
// operational percent the energy, sensor, weapon, repair and status rules
// read, whether energy may be spent on a device, the arithmetic of one
// residual hit, and the mirror of every condition in the repair roster.
// Refusals are false (or result 0) and change nothing.
//
// Two boundary conventions live side by side on purpose: a device may be
// used while its damage is strictly below its reliability, while the weapon
// and sensor rules compare with <=. Do not unify them.
#pragma once
#include "rules/records.h"

// Device kinds: the numbers are used by the whole system.
enum DEVICEKIND : int64_t {
  WARPDRIVE = 0,
  IMPULSEENGINES = 1,
  MAINPOWER = 2,
  AUXILIARYPOWER = 3,
  SENSORS = 4,
  TRACTORBEAM = 5,
  TRANSPORTERS = 6,
  DEFLECTORS = 7,
  DAMAGECONTROL = 8,
  HULLSTRUCTURE = 9,
  CIC = 10,  // no device of its own: always fitted, never repaired, never on the roster
  PULSERS = 11,
  PHOTONTORPEDOES = 12,
  DISRUPTORS = 13,
  PLASMATORPEDOES = 14,
  DRONES = 15,
  SIGNALMASKING = 16,
};

constexpr int64_t DEVICEREPAIRORDERLENGTH = 16;

// Results of one residual hit.
enum DEVICEHITRESULT : int64_t {
  DEVICEHIT_REFUSED = 0,
  DEVICEHIT_DAMAGED = 1,
  DEVICEHIT_NOTFITTED = 2,
  DEVICEHIT_NODEVICE = 3,
};

[[nodiscard]] bool DEVICECONDITIONKINDISVALID(int64_t kind);
// Every kind but CIC.
[[nodiscard]] bool DEVICECONDITIONKINDISREPAIRABLE(int64_t kind);
// 80 for auxiliary power and damage control, 90 for the hull, 100 otherwise.
int64_t DEVICECONDITIONMAXIMUMDAMAGE(int64_t kind);
// Sensors and CIC hold a signed byte (-128..127); the rest 0..their maximum.
[[nodiscard]] bool DEVICECONDITIONDAMAGEISVALID(int64_t kind, int64_t damage);
// 100 - damage; clamped to 0..100 for sensors; CIC's is not clamped.
int64_t DEVICECONDITIONOPERATIONALPERCENT(int64_t kind, int64_t damage);
// The damage the hit and critical arithmetic reads: a sensor damage outside
// 0..100 (a pod's disruption can leave it there) counts as the nearest end,
// so the array reads as whole or wrecked instead of refusing every hit. Any
// other kind's damage is read as stored.
int64_t DEVICECONDITIONARITHMETICDAMAGE(int64_t kind, int64_t damage);

// Every entry not fitted, reliability 0, damage 0, roster slot -1.
void DEVICECONDITIONINITIALIZE(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS]);
// One kind from a ship definition: false for an invalid kind, a reliability
// outside 0..100 or a damage invalid for the kind (tested in that order).
[[nodiscard]] bool DEVICECONDITIONCONFIGURE(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t kind, int64_t fitted,
                              int64_t reliability, int64_t damage);
// out is the operational percent; false (out 0) for an invalid kind, a device
// not fitted or a damage invalid for its kind.
[[nodiscard]] bool DEVICECONDITIONGETOPERATIONALPERCENT(const DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t kind,
                                          int64_t& percent);

// May energy be spent on this device? Fitted: damage at least 0 and strictly
// below reliability. Not fitted: only on a ship not built from a ship
// definition, whose unfitted conditions do not mean a missing device. The two
// names are the robot allocation's and the transporter rules'; they agree.
[[nodiscard]] bool GAMEROBOTCONDITIONALLOWSALLOCATION(const CLONESHIP& ship, int64_t kind);
[[nodiscard]] bool GAMECONDITIONALLOWSUSE(const CLONESHIP& ship, int64_t kind);

// The kind at repair-order position 0..15 (false, kind 0, otherwise).
[[nodiscard]] bool DEVICECONDITIONGETREPAIRORDERKIND(int64_t position, int64_t& kind);
// The kind a residual target code 1..17 hits; false, kind 0, for the codes
// that hit no device (0, 5, 14) and anything outside 1..17.
[[nodiscard]] bool DEVICECONDITIONMAPRESIDUALTARGET(int64_t code, int64_t& kind);

// Damage after one residual hit: damage + (100 - reliability) + delta, kept
// within 0..maximum. Refused (out 0) unless damage 0..100, reliability
// 0..100, delta -5..4, maximum 0..100 and damage <= maximum.
[[nodiscard]] bool RESIDUALDAMAGECALCULATECONDITION(int64_t damage, int64_t reliability, int64_t delta, int64_t maximum,
                                      int64_t& out);
// CIC's damage after a hit, wrapped to a signed byte as the earlier game's
// counter did: 120 at reliability 90 becomes -126.
[[nodiscard]] bool RESIDUALDAMAGECALCULATECRITICALCIC(int64_t damage, int64_t reliability, int64_t delta, int64_t& out);
// The same calculation under its earlier name; no rule calls it.
[[nodiscard]] bool RESIDUALDAMAGECALCULATECOMMONDEVICE11(int64_t damage, int64_t reliability, int64_t delta, int64_t& out);

// One residual hit on a kind, on a target code, and on a secondary target
// code (2, 15, 16, 17), which goes to CIC when the device is already at 100.
// Results are DEVICEHITRESULT values. The roster is not synchronised here.
[[nodiscard]] int64_t DEVICECONDITIONAPPLYKIND(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t kind, int64_t delta);
[[nodiscard]] int64_t DEVICECONDITIONAPPLYRESIDUAL(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t code, int64_t delta);
[[nodiscard]] int64_t DEVICECONDITIONAPPLYSECONDARYRESIDUAL(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t code,
                                              int64_t delta, int64_t& kind);

// Writes every fitted repairable device's operational percent into its
// roster slot. False, with nothing written, when a fitted repairable kind has
// no slot inside the roster or any other kind has a slot.
[[nodiscard]] bool DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(const DEVICECONDITION (&conditions)[GAMEDEVICEKINDS],
                                            REPAIRRECORD& repair);
// The session-file check of a loaded ship's conditions and roster.
[[nodiscard]] bool DEVICECONDITIONSTATEISVALID(const DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], const REPAIRRECORD& repair);
