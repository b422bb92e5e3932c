// What other subsystems may call of the rules engine: the match records and
// the shared codes, the command executor (the one way a screen, the campaign
// or a peer changes a match), the event batch, the snapshot of a whole match,
// and the queries the screens read; and the few changes the campaign makes to
// a match itself after a command (taking an opponent out of play, the deflector
// damage of a local hazard, the terrain of an object a mission spawns), and the
// acting participant and first allocation a network match steps through. Match
// setup and the session file build states directly and take rules/setup.h
// besides.
//
// Every other header of src/rules, src/weapons and src/robots is the rules'
// own. A procedure that only the rules call among themselves, and that could
// change a match past the executor, is declared in an internal header of its
// folder, named *internal.h, whose first line says who may include it.
#pragma once
#include "robots/relationships.h"
#include "rules/commands.h"
#include "rules/energy.h"  // the energy screen tries a bank step on a copy of the pool
#include "rules/executor.h"
#include "rules/gamestate.h"
#include "rules/hazards.h"
#include "rules/identity.h"
#include "rules/mines.h"
#include "rules/movement.h"
#include "rules/opponents.h"
#include "rules/random.h"
#include "rules/records.h"
#include "rules/removal.h"
#include "rules/schedule.h"  // the acting participant, which the network match asks
#include "rules/score.h"
#include "rules/sensors.h"
#include "rules/status.h"
#include "rules/terrain.h"
#include "rules/transporter.h"
#include "rules/tractor.h"  // the operations screen asks what the acting ship may tow
#include "rules/turncycle.h"  // a network match advances through its first allocation
#include "rules/world.h"
#include "weapons/deflectors.h"
#include "weapons/devices.h"
// Fire control begun and cancelled directly, outside campaigns and network
// matches, and the rounds each weapon has ready.
#include "weapons/firecontrol.h"
#include "weapons/targeting.h"
