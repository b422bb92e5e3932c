// The captions and one-line status texts of the operations screen's weapon,
// scan and deployment commands, each in this game's own wording or the
// earlier game's, chosen by the content library in use at the call. Weapon
// kinds are the rules' (0 pulser, 1 disruptor, 2 photon torpedo, 3 drone,
// 4 plasma torpedo); any other kind gets the generic wording. Nothing here
// changes any state.
#pragma once
#include <cstdint>
#include <string>

#include "rules/rules.h"

std::string CLIENTWEAPONCAPTION(WEAPONKIND weapon);
std::string CLIENTWEAPONCANCELCAPTION(WEAPONKIND weapon);
std::string CLIENTWEAPONACTIVESTATUS(WEAPONKIND weapon);
std::string CLIENTWEAPONUNAVAILABLESTATUS(WEAPONKIND weapon);
// Armed rounds but no target the weapon can reach ("No target is within
// reach of the pulse cannons."), and one target it cannot ("Raider" + " is
// out of reach of the pulse cannons.").
std::string CLIENTWEAPONNOTARGETSTATUS(WEAPONKIND weapon);
std::string CLIENTWEAPONOUTOFREACHSTATUS(WEAPONKIND weapon, const std::string& target);
std::string CLIENTWEAPONCANCELLEDSTATUS(WEAPONKIND weapon);
// Why a ship's sensors see nothing, by the rules' sensor state
// (GAMEGETSHIPSENSORSTATE): "The survey array is not powered." and the like;
// empty for working sensors.
std::string CLIENTSENSORSTATESTATUS(SENSORSTATE state);
// Why the weapon may not fire at the target, by the rules' refusal
// (GAMEEVALUATEACTIVEWEAPONTARGET) and, for sensors that see nothing, their
// state: the sensors' own cause, the target out of reach, masked or covered.
// An allowed target, or a refusal with no target to name, gives
// "No target is close enough to that selection.".
std::string CLIENTWEAPONREFUSALSTATUS(WEAPONKIND weapon, int64_t refusal, SENSORSTATE sensors, const std::string& target);
// The round count in plain decimal, then the kind's text ("3 pulser shot(s)
// resolved.").
std::string CLIENTWEAPONRESOLVEDSTATUS(WEAPONKIND weapon, int64_t rounds);
std::string CLIENTSCANCAPTION();
std::string CLIENTSCANCANCELCAPTION();
std::string CLIENTSCANACTIVESTATUS();
std::string CLIENTSCANCANCELLEDSTATUS();
std::string CLIENTMINEDEPLOYMENTCAPTION();
std::string CLIENTCOUNTERMEASUREDEPLOYMENTCAPTION();
std::string CLIENTDEPLOYMENTCANCELCAPTION();
