// Scenario world matches: every map source (the own map files, the
// compatibility editor's scenarios, the earlier game's scenario files) is
// first a SCENARIOWORLDSTATE; GAMEINITIALIZESCENARIO turns one into a match.
// Each ship or starbase object becomes a ship whose systems come from its
// embedded ship profile, else from the built-in definition of its template
// code, else from a fixed default profile. An earlier-game scenario saved in
// the middle of operations resumes at its saved sub-turn, with the saved
// allocations and the drones, plasma torpedoes, mines and pods in flight.
//
// Procedures return true on success. The building blocks leave their records
// as they were when they refuse; GAMEINITIALIZESCENARIO builds on a copy, so a
// refused scenario leaves the caller's match exactly as it was, and every
// match it hands over passes the session validator.
#pragma once
#include <cstdint>
#include <string_view>

#include "scenarioworld/scenarioworld.h"
#include "ships/definitions.h"
#include "ships/setup.h"

// ---- Scenario world matches -------------------------------------------------

// The whole setup (and, when the scenario allows it, the resumption). Refused
// for an object count outside 1..30 or unequal to the world's own count, a
// team outside 0..7, a scan profile outside 0..3, a ship whose class
// character is no faction letter, any ship the rules below refuse, a
// scenario with temporary records that cannot be resumed, or a match that
// the session file could not carry.
[[nodiscard]] bool GAMEINITIALIZESCENARIO(GAMESTATE& state, const SCENARIOWORLDSTATE& world);

// One ship for world object `slot` (a ship or starbase) as the next ship.
// Refused, with the match unchanged, when 30 ships are placed, the slot is
// outside the world or holds another kind, the name is empty or longer than a
// ship name, the class code is longer than 16 bytes, the class character is
// unknown, the embedded profile is invalid, or any bank, condition or
// movement setting is refused.
[[nodiscard]] bool GAMEADDSCENARIOSHIP(GAMESTATE& state, int64_t slot, std::string_view name, std::string_view templateCode,
                         int64_t robot, int64_t classChar, const SCENARIOSHIPPROFILE& profile, int64_t embedded);

// The working values a definition gives a scenario ship, each only when the
// device that gates it is installed (0 when it is not); with no definition
// every out-value is left as the caller's default.
void GAMEAPPLYSCENARIODEFINITION(bool hasDefinition, const SHIPDEFINITION& definition, int64_t& mainPower,
                                 int64_t& auxPower, int64_t& deflectorRequirement, int64_t& photonEnergy,
                                 int64_t& photonDamage, int64_t& photonAccuracy, int64_t& impulseEnergy,
                                 int64_t& transporterEnergy, int64_t& tractorEnergy, int64_t& pulserEnergy,
                                 int64_t& pulserDamage, int64_t& pulserRounds, int64_t& disruptorEnergy,
                                 int64_t& disruptorDamage, int64_t& disruptorRounds, int64_t& disruptorAccuracy,
                                 int64_t& plasmaEnergy, int64_t& plasmaCharges, int64_t& warpSpeed,
                                 int64_t& warpEnergy, int64_t& damconCapacity);

// The masking bank and record of a definition with signal masking installed
// (nothing to do without); refused for a masking energy below 1 or what the
// masking record refuses.
[[nodiscard]] bool GAMEINITIALIZESCENARIOSIGNALMASKING(CLONESHIP& ship, bool hasDefinition, const SHIPDEFINITION& definition);

// With a definition, makes each existing bank of the given indices (-1 is
// skipped) a measured bank of the definition's step and units.
[[nodiscard]] bool GAMECONFIGURESCENARIOMEASUREDBANKS(CLONESHIP& ship, const SHIPDEFINITION& definition, int64_t impulseBank,
                                        int64_t transporterBank, int64_t tractorBank, int64_t pulserBank,
                                        int64_t disruptorBank);

// The deflector, photon and damage-control banks, the fire controls, the
// deflector, movement and repair records, the device conditions (with the
// embedded profile's damage) and the repair roster.
[[nodiscard]] bool GAMEINITIALIZESCENARIOSHIPSYSTEMS(CLONESHIP& ship, bool hasDefinition, const SHIPDEFINITION& definition,
                                       const SCENARIOSHIPPROFILE& profile, int64_t embedded,
                                       int64_t deflectorRequirement, int64_t photonEnergy, int64_t damconCapacity,
                                       int64_t warpSpeed, int64_t deflectorReliability, int64_t damage);

// ---- Embedded ship profiles -------------------------------------------------
// The profile holds the earlier game's 232-byte ship record decoded. Its
// 16-bit fields are stored as their bits in int16_t; the units, a weapon's
// first value, and a launcher's payload damage and strength, units, speed and
// endurance are read here as the unsigned value of those bits (40000 stays
// 40000), the allocations and energy values as signed.

// Profile entry numbers.
constexpr int64_t SCENARIOPROFILEWARP = 0;
constexpr int64_t SCENARIOPROFILEIMPULSE = 1;
constexpr int64_t SCENARIOPROFILEMAINPOWER = 2;
constexpr int64_t SCENARIOPROFILEAUXPOWER = 3;
constexpr int64_t SCENARIOPROFILESENSORS = 4;
constexpr int64_t SCENARIOPROFILEMASKING = 5;
constexpr int64_t SCENARIOPROFILETRACTOR = 6;
constexpr int64_t SCENARIOPROFILETRANSPORTER = 7;
constexpr int64_t SCENARIOPROFILEDEFLECTORS = 8;
constexpr int64_t SCENARIOPROFILEDAMCON = 9;
constexpr int64_t SCENARIOPROFILEHULL = 10;
constexpr int64_t SCENARIOPROFILEINTERNAL = 11;
constexpr int64_t SCENARIOPROFILEPULSERS = 0;
constexpr int64_t SCENARIOPROFILEPHOTONS = 1;
constexpr int64_t SCENARIOPROFILEDISRUPTORS = 2;

// The energy cost of a 16-bit energy value: -value below 0, else 0.
int64_t GAMESCENARIOPROFILEENERGYCOST(int64_t energy);

[[nodiscard]] bool GAMESCENARIOPROFILEISVALID(const SCENARIOSHIPPROFILE& profile);

// Resets the definition, then fills it from a valid profile with the class
// code trimmed and upper-cased. False for an invalid profile (the definition
// is then left empty) or a code longer than 16 bytes.
[[nodiscard]] bool GAMEBUILDEMBEDDEDSCENARIODEFINITION(const SCENARIOSHIPPROFILE& profile, std::string_view classCode,
                                         SHIPDEFINITION& definition);

// DEFINED, and INSTALLED and RELIABILITY of the 17 device kinds.
void GAMESCENARIOPROFILESETCONDITIONRELIABILITY(const SCENARIOSHIPPROFILE& profile, SHIPDEFINITION& definition);

// The device kind of system entry 0..11 or weapon entry 0..2; false with kind
// 0 for another entry.
[[nodiscard]] bool GAMESCENARIOPROFILECONDITIONKIND(int64_t entry, int64_t& kind);
[[nodiscard]] bool GAMESCENARIOPROFILEWEAPONCONDITIONKIND(int64_t entry, int64_t& kind);

// The damage byte of system entry 0..11, signed for the sensors and the
// internal system; false with damage 0 for another entry.
[[nodiscard]] bool GAMESCENARIOPROFILECONDITIONDAMAGE(const SCENARIOSHIPPROFILE& profile, int64_t entry, int64_t& damage);

// The profile's device damage onto a ship whose conditions were configured
// from its definition. The whole copy is refused (ship unchanged) at the first
// damage a condition cannot take, or a damage on a device the ship lacks.
[[nodiscard]] bool GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(CLONESHIP& ship, int64_t kind, int64_t damage);
[[nodiscard]] bool GAMEAPPLYEMBEDDEDSCENARIOCONDITIONDAMAGE(CLONESHIP& ship, const SCENARIOSHIPPROFILE& profile);

// The bank a system or weapon entry's allocation goes to (-1: none); false
// for an entry out of range.
[[nodiscard]] bool GAMEEMBEDDEDDEVICEALLOCATIONBANKINDEX(const CLONESHIP& ship, int64_t entry, int64_t& bank);
[[nodiscard]] bool GAMEEMBEDDEDWEAPONALLOCATIONBANKINDEX(const CLONESHIP& ship, int64_t entry, int64_t& bank);

// One saved allocation into one bank, held to the bank's mode; and all of a
// profile's allocations, after which the pool covers their sum. Refusals
// leave the ship unchanged.
[[nodiscard]] bool GAMEAPPLYEMBEDDEDALLOCATIONVALUE(CLONESHIP& ship, int64_t kind, int64_t bank, int64_t value);
[[nodiscard]] bool GAMEAPPLYEMBEDDEDSCENARIOALLOCATIONS(CLONESHIP& ship, const SCENARIOSHIPPROFILE& profile);

// ---- Resuming an earlier-game scenario's operations ------------------------

// True when the scenario was saved during operations at sub-turn 1..10 and
// every object's saved state is complete and fits its world kind (read from
// the match, so it is asked after the ships are built).
[[nodiscard]] bool GAMECANRESUMEORIGINALOPERATIONS(const GAMESTATE& state, const SCENARIOWORLDSTATE& world);

// True when any object 0 .. count-1 carries a temporary record.
[[nodiscard]] bool GAMESCENARIOHASTEMPORARYRECORDS(const SCENARIOWORLDSTATE& world);

// The temporary records as the match's drone, plasma torpedo and hazard
// records; refused, with the match as it was, at the first record that does
// not fit.
[[nodiscard]] bool GAMERESTORESCENARIOTEMPORARYRECORDS(GAMESTATE& state, const SCENARIOWORLDSTATE& world);
