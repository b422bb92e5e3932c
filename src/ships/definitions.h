// Built-in ship definitions: the characteristics of the four ship templates of
// this game and of the 24 earlier-game ship classes, looked up by code, and the
// setters from which a definition is assembled. A definition decides play:
// match setup turns it into the values of a ship and its device conditions.
// Lookups never fail in any other way than answering "unknown" (0).
#pragma once
#include <cstdint>
#include <string_view>

#include "common/fixedtext.h"
#include "rules/records.h"

// A template code such as "SVC-CUTTER" or an earlier-game class code; as long
// as the ship record's class code may be.
using SHIPDEFINITIONCODE = FIXEDTEXT<16>;

// One ship type. The 47 integers from MAINPOWER to PHOTONACCURACY follow one
// another in this order; INSTALLED and RELIABILITY are indexed by device kind
// 0..16 (0 warp, 1 impulse, 2 main power, 3 auxiliary power, 4 sensors,
// 5 tractor, 6 transporter, 7 deflector, 8 damage control, 9 hull, 10 the
// internal system, 11 pulser, 12 photon, 13 disruptor, 14 plasma, 15 drone,
// 16 signal masking). A new definition is all zero with an empty code.
struct SHIPDEFINITION {
  SHIPDEFINITIONCODE CODE;
  int64_t MAINPOWER = 0;
  int64_t AUXPOWER = 0;
  int64_t WARPSPEED = 0;
  int64_t WARPENERGY = 0;
  int64_t SENSORENERGY = 0;
  int64_t SENSORRADIUS = 0;
  int64_t SENSORRATING = 0;
  int64_t MASKINGENERGY = 0;
  int64_t MASKINGFACTOR = 0;
  int64_t MASKINGSTRENGTH = 0;
  int64_t IMPULSEENERGY = 0;
  int64_t IMPULSEMOVES = 0;
  int64_t DEFLECTORSTRENGTH = 0;
  int64_t DEFLECTORRESERVE = 0;
  int64_t DEFLECTORABSORPTION = 0;
  int64_t DAMCONENERGY = 0;
  int64_t DAMCONCAPACITY = 0;
  int64_t TRANSPORTERENERGY = 0;
  int64_t TRANSPORTERUSES = 0;
  int64_t TRANSPORTERCAPACITY = 0;
  int64_t TRACTORENERGY = 0;
  int64_t TRACTORSTEPS = 0;
  int64_t PULSERENERGY = 0;
  int64_t PULSERDAMAGE = 0;
  int64_t PULSERROUNDS = 0;
  int64_t DISRUPTORENERGY = 0;
  int64_t DISRUPTORDAMAGE = 0;
  int64_t DISRUPTORROUNDS = 0;
  int64_t DISRUPTORACCURACY = 0;
  int64_t DRONELOCK = 0;
  int64_t DRONEDAMAGE = 0;
  int64_t DRONESTRENGTH = 0;
  int64_t DRONERATE = 0;
  int64_t DRONESTORE = 0;
  int64_t DRONESPEED = 0;
  int64_t DRONERANGE = 0;
  int64_t PLASMAENERGY = 0;
  int64_t PLASMADAMAGE = 0;
  int64_t PLASMASTRENGTH = 0;
  int64_t PLASMACHARGES = 0;
  int64_t PLASMASTORE = 0;
  int64_t PLASMASPEED = 0;
  int64_t PLASMARANGE = 0;
  int64_t PHOTONENERGY = 0;
  int64_t PHOTONDAMAGE = 0;
  int64_t PHOTONROUNDS = 0;
  int64_t PHOTONACCURACY = 0;
  int64_t DEFINED = 0;  // -1 once filled from the table
  int64_t INSTALLED[GAMEDEVICEKINDS] = {};
  int64_t RELIABILITY[GAMEDEVICEKINDS] = {};
};

constexpr int SHIPDEFINITIONCOUNT = 28;

// Empty code, every integer, flag and percentage 0 (DEFINED included).
void SHIPDEFINITIONINITIALIZE(SHIPDEFINITION& definition);

// Initialises the definition, then looks the code up with blanks trimmed and
// upper-cased. 1 and the filled definition when it is one of the 28 built-in
// codes; 0 with the definition left initialised otherwise (note: 1, not -1).
[[nodiscard]] int64_t SHIPDEFINITIONFIND(std::string_view code, SHIPDEFINITION& definition);

// SHIPDEFINITIONFIND for a ship that is to play. A few earlier-game classes
// fit sensors but give them no values (energy, radius and rating all 0); such
// sensors count as not fitted, so the class starts sensorless instead of
// being refused. Match setup and the map checks both look codes up through
// this one procedure, so a map that passes its check can also start.
[[nodiscard]] int64_t SHIPDEFINITIONFINDFORPLAY(std::string_view code, SHIPDEFINITION& definition);

// The code of built-in entry 0..27 in lookup order; empty outside that range.
std::string_view SHIPDEFINITIONCODEAT(int64_t index);

// The setters each write only the fields they name. The two that take a code
// refuse (false, nothing written) a code longer than 16 bytes.

// Code and the core values; SENSORENERGY 1, SENSORRADIUS 300, SENSORRATING 90.
[[nodiscard]] bool SHIPDEFINITIONSETCOREGAMEPLAY(SHIPDEFINITION& definition, std::string_view code, int64_t mainPower,
                                   int64_t auxPower, int64_t warpSpeed, int64_t warpEnergy,
                                   int64_t deflectorStrength, int64_t deflectorReserve,
                                   int64_t deflectorAbsorption, int64_t damconCapacity, int64_t photonEnergy,
                                   int64_t photonDamage, int64_t photonRounds, int64_t photonAccuracy);

// reliability[0..12] for device kinds 0..12 and reliability[13] for kind 14;
// each of these kinds is installed when its percentage is above 0. DEFINED -1;
// kinds 13, 15 and 16 are left alone.
void SHIPDEFINITIONSETCONDITIONRELIABILITY(SHIPDEFINITION& definition, const int64_t (&reliability)[14]);

void SHIPDEFINITIONSETDISRUPTOR(SHIPDEFINITION& definition, int64_t energy, int64_t damage, int64_t rounds,
                                int64_t accuracy, int64_t reliability);
// Also DRONELOCK 0.
void SHIPDEFINITIONSETDRONE(SHIPDEFINITION& definition, int64_t damage, int64_t strength, int64_t rate,
                            int64_t store, int64_t speed, int64_t range, int64_t reliability);
void SHIPDEFINITIONSETPLASMA(SHIPDEFINITION& definition, int64_t energy, int64_t damage, int64_t strength,
                             int64_t charges, int64_t store, int64_t speed, int64_t range, int64_t reliability);
void SHIPDEFINITIONSETSIGNALMASKING(SHIPDEFINITION& definition, int64_t energy, int64_t factor, int64_t strength,
                                    int64_t reliability);

// The common shape of the four own templates: the core values with absorption
// 94, photon energy 3 and accuracy 92, the fixed utility values, the two
// pulser values and the templates' reliabilities (plasma installed at 90).
[[nodiscard]] bool SHIPDEFINITIONSETOPENPROFILE(SHIPDEFINITION& definition, std::string_view code, int64_t mainPower,
                                  int64_t auxPower, int64_t warpSpeed, int64_t warpEnergy,
                                  int64_t deflectorStrength, int64_t deflectorReserve, int64_t damconCapacity,
                                  int64_t pulserDamage, int64_t pulserRounds, int64_t photonDamage,
                                  int64_t photonRounds);

// Field-by-field equality (the code compared as text).
[[nodiscard]] bool SHIPDEFINITIONEQUAL(const SHIPDEFINITION& a, const SHIPDEFINITION& b);
