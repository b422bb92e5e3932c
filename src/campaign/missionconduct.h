// Conduct checks of a running campaign mission: the rules of engagement of
// each accepted command (protected contacts, friendly targets, sabotage of a
// friendly ship), the assets the assignment needs (sites, fleet ships, the
// ships an open order names), and the two ways a mission is failed with a
// message in the program's own words. They only ever move a mission into the
// failed state; a loss the player caused is always reported as misconduct
// rather than as the plain loss.
#pragma once
#include <cstdint>
#include <string_view>

#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"
#include "rules/rules.h"

// Misconduct kinds (CAMPAIGNMISSIONRUNTIME.MISCONDUCTKIND; 0 none). The first
// six blame a target of a volley: an own-team ship, a planet, a starbase, a
// needed site.
enum : int64_t {
  CAMPAIGNMISCONDUCTFRIENDLYSHIP = 1,     // a ship no open order needs
  CAMPAIGNMISCONDUCTNEEDEDSHIP = 2,       // a fleet ship or site ship still needed
  CAMPAIGNMISCONDUCTPLANET = 3,           // a planet, or terrain broken up
  CAMPAIGNMISCONDUCTSTARBASE = 4,
  CAMPAIGNMISCONDUCTCONTACT = 5,          // any other kind but a ship
  CAMPAIGNMISCONDUCTBOTHSIDES = 6,        // the volley also aimed at the other side
  CAMPAIGNMISCONDUCTSELFDESTRUCT = 7,     // a player ship self-destructed
  CAMPAIGNMISCONDUCTSELFDESTRUCTKILL = 8, // destroyed in a command with a self-destruct
  CAMPAIGNMISCONDUCTSABOTAGE = 9,         // a friendly ship sabotaged
  CAMPAIGNMISCONDUCTKILL = 10,            // destroyed by a player ship's weapons
  CAMPAIGNMISCONDUCTWEAPONSHOLD = 11,     // the hold over a protected contact broken
};

void CAMPAIGNFAILASSIGNMENT(CAMPAIGNMISSIONRUNTIME& runtime, std::string_view message);
// Kinds CAMPAIGNMISCONDUCTFRIENDLYSHIP..CAMPAIGNMISCONDUCTWEAPONSHOLD about
// world object 0..29; false (nothing changed) otherwise.
int64_t CAMPAIGNMISSIONFAILMISCONDUCT(CAMPAIGNMISSIONRUNTIME& runtime, const GAMESTATE& match, int64_t kind,
                                      int64_t object);
// Reads the accepted command from the batch's first event.
void CAMPAIGNCHECKATTACKORDERS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                               const GAMEEVENTBATCH& batch);
void CAMPAIGNCHECKREQUIREDASSETS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime,
                                 const CAMPAIGNSTATE& state);
int64_t CAMPAIGNREPORTPLAYERLOSS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime, int64_t object);
int64_t CAMPAIGNREPORTPLAYERFLEETLOSS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime, int64_t available);
int64_t CAMPAIGNSITESTILLNEEDED(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t site);
int64_t CAMPAIGNSHIPSTILLNEEDED(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t ship);
